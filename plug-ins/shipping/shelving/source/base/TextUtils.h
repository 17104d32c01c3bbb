// The module's string and string-list types and its text utilities. Every
// comparison ignores case unless its operation says otherwise: "equal" is
// the SDK's equality without case, "compare" the system's locale-aware
// comparison without case (lstrcmpiW).
#pragma once

#include <cstdint>
#include <map>

#include "TXString.h"
#include "TXStringArray.h"

namespace Shelving {

class RJTXString : public TXString {
 public:
  using TXString::TXString;
  RJTXString(const TXString& t) : TXString(t) {}
  ~RJTXString() override = default;
};

class RJTXStringArray : public TXStringArray {
 public:
  RJTXStringArray() = default;
  explicit RJTXStringArray(size_t capacity) { Reserve(capacity); }
  RJTXStringArray(const TXStringArray& other) : TXStringArray(other) {}
  RJTXStringArray(TXStringArray& other) : TXStringArray(other) {}
  RJTXStringArray(std::initializer_list<TXString> list) : TXStringArray(list) {}

 private:
  void Reserve(size_t) {}
};

// Texts and numbers.
TXString DimensionToText(double value);
TXString NumberToText(double value);
TXString RealToText(double value);
void RealToShortText(double value, TXString& out);
TXString IntToText(int64_t value);
TXString QuoteIfEmpty(const TXString& text);
bool IsNumeric(const TXString& text);
bool Contains(const TXString& text, const TXString& part);
bool StartsWith(const TXString& text, const TXString& prefix);
bool EndsWith(const TXString& text, const TXString& suffix);
void RemovePrefix(TXString& text, const TXString& prefix);
void RemoveSuffix(TXString& text, const TXString& suffix);
int64_t FindText(const TXString& text, const char* part, size_t start, bool ignoreCase);
RJTXStringArray Split(const TXString& text, const TXString& separator, bool ignoreCase = false, bool keepEmpty = false);
RJTXStringArray Split(const TXString& separator, const TXString& text, bool ignoreCase, bool keepEmpty, int);
RJTXStringArray SplitAtAnyOf(TXString& text, const TXString& characters);
RJTXStringArray SplitLines(const TXString& text, bool keepEmpty = false);
RJTXStringArray SplitAtEscapedBreaks(const TXString& text);
size_t TrailingNumberStart(const TXString& text);
TXString StripTrailingNumber(const TXString& text);
TXString StripTrailingNumber(const char* text);
TXString TrailingDigits(const TXString& text);
int32_t TrailingNumber(const TXString& text);
bool HasTrailingNumber(const TXString& text);

// Lists.
void AssignList(TXStringArray& target, const TXStringArray& source);
bool ListsEqual(const TXStringArray& a, const TXStringArray& b);
inline bool ListsDiffer(const TXStringArray& a, const TXStringArray& b) { return !ListsEqual(a, b); }
bool ListContains(const TXStringArray& list, const TXString& text);
bool ListContainsCompared(const TXStringArray& list, const TXString& text);
int64_t FindElementContaining(const TXStringArray& list, const TXString& text, size_t start = 0);
void AppendUnique(TXStringArray& list, const TXString& text);
void AppendUniqueNonEmpty(TXStringArray& list, const TXString& text);
void MergeUnique(TXStringArray& list, const TXStringArray& other);
void ListDifference(const TXStringArray& first, const TXStringArray& second, TXStringArray& out);
void Prepend(TXStringArray& list, const TXString& text);
void PrefixAll(TXStringArray& list, const TXString& prefix);
void TrimAll(TXStringArray& list);
void RemoveDuplicates(TXStringArray& list);
void SplitInto(TXStringArray& list, const TXString& text, const TXString& separator);
TXString Join(const TXStringArray& list, const TXString& separator);
TXString Join(const TXStringArray& list, const TXString& separator, const TXString& prefix, const TXString& suffix);
// Element access: a copy by index, assignment from a C text (an index at or
// past the end appends), appending a text, a C text or another list, the
// exchange of two elements, the size. Indexes are the caller's to keep in
// range.
TXString GetAt(const TXStringArray& list, size_t index);
void SetAt(TXStringArray& list, size_t index, const char* text);
void Append(TXStringArray& list, const TXString& text);
void Append(TXStringArray& list, const char* text);
void Append(TXStringArray& list, const TXStringArray& other);
void Swap(TXStringArray& list, size_t a, size_t b);
size_t ListSize(const TXStringArray& list);
void DumpList(const TXStringArray& list);

}  // namespace Shelving
