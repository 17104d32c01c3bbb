/*
 * Turns numbers into text, cuts texts into lists and joins them again, and searches, merges and
 * cleans such lists. Number formatting goes either to the host through gSDK or to the C library
 * through Printed. The trailing-number functions rest on TrailingNumberStart, the unique-append
 * functions on ListContains. Nothing is kept here between calls: results come back by value or in
 * an argument, which some functions clear first and others add to.
 */
#include "TextUtils.h"

#include <cstdio>
#include <utility>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Trace.h"
#include "Win32Text.h"

namespace Shelving {
namespace {
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// The buffer holds the widest "%f" result: the largest double has 309 digits before the point, and
// sign, point and six decimals bring it to 317 characters.
TXString Printed(const char* format, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return TXString(text);
}
// The system comparison without case.
int CompareNoCase(const TXString& a, const TXString& b) { return lstrcmpiW(a.GetData(), b.GetData()); }
}  // namespace

// Without the host interface the result is an empty text, as in NumberToText.
TXString DimensionToText(double value) {
  TXString out;
  if (gSDK) gSDK->FormatDimension(value, out);
  return out;
}

TXString NumberToText(double value) {
  TXString out;
  if (gSDK) gSDK->NumberToText(1, value, out);
  return out;
}

// "%lf" prints just like "%f", with six decimals: 2.5 becomes "2.500000".
TXString RealToText(double value) { return Printed("%lf", value); }

// Strips the trailing zeros and then a separator left bare: 2.5 goes from "2.500000" to "2.5", and
// 3 from "3.000000" through "3." to "3".
void RealToShortText(double value, TXString& out) {
  out = Printed("%f", value);
  // A text without a separator, such as "inf", stays as printed. The comma counts too because the
  // C library's decimal point follows the locale.
  if (out.Find(TXString(".")) < 0 && out.Find(TXString(",")) < 0) return;
  while (!out.IsEmpty() && out.GetLast() == u'0') out.DeleteLast();
  if (!out.IsEmpty() && (out.GetLast() == u'.' || out.GetLast() == u',')) out.DeleteLast();
}

TXString IntToText(int64_t value) {
  // The longest int64_t text is 20 characters, sign included, so 32 leaves room for the
  // terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return TXString(text);
}

TXString QuoteIfEmpty(const TXString& text) { return text.IsEmpty() ? TXString("''") : text; }

// Digits with at most one point or comma pass: "12,5" does, "1.000,5" and "-3" do not. No digit is
// required, so an empty text passes as well.
bool IsNumeric(const TXString& text) {
  int separators = 0;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text[i];
    if (c == u'.' || c == u',')
      ++separators;
    else if (!IsDigit(c))
      return false;
  }
  return separators <= 1;
}

bool Contains(const TXString& text, const TXString& part) { return text.Find(part, 0, true) >= 0; }

// The length test comes first, so Left is not asked for more than the text has; EndsWith does the
// same from the other end. RemovePrefix and RemoveSuffix cut by length once these have matched.
bool StartsWith(const TXString& text, const TXString& prefix) {
  return prefix.GetLength() <= text.GetLength() && text.Left(prefix.GetLength()) == prefix;
}

bool EndsWith(const TXString& text, const TXString& suffix) {
  return suffix.GetLength() <= text.GetLength() && text.Right(suffix.GetLength()) == suffix;
}

void RemovePrefix(TXString& text, const TXString& prefix) {
  if (StartsWith(text, prefix)) text.Delete(0, prefix.GetLength());
}

void RemoveSuffix(TXString& text, const TXString& suffix) {
  if (EndsWith(text, suffix)) text.Truncate(text.GetLength() - suffix.GetLength());
}

int64_t FindText(const TXString& text, const char* part, size_t start, bool ignoreCase) {
  return text.Find(TXString(part), start, ignoreCase);
}

// With the separator "," the text "a,,b" gives "a" and "b", or "a", an empty piece and "b" when
// keepEmpty is set. An empty separator does not cut: the whole text becomes the one element.
RJTXStringArray Split(const TXString& text, const TXString& separator, bool ignoreCase, bool keepEmpty) {
  RJTXStringArray out;
  if (separator.IsEmpty()) {
    if (keepEmpty || !text.IsEmpty()) out.Append(text);
    return out;
  }
  size_t start = 0;
  for (;;) {
    int64_t at = text.Find(separator, start, ignoreCase);
    TXString piece = at < 0 ? text.Mid(start) : text.Mid(start, size_t(at) - start);
    if (keepEmpty || !piece.IsEmpty()) out.Append(piece);
    if (at < 0) break;
    start = size_t(at) + 1;
  }
  return out;
}

// Takes the separator before the text. The unnamed int has no part in the result; it only tells
// this overload from the other.
RJTXStringArray Split(const TXString& separator, const TXString& text, bool ignoreCase, bool keepEmpty, int) {
  return Split(text, separator, ignoreCase, keepEmpty);
}

// Cuts at the first character found in the set, removes that piece with its separator from the
// front, and starts over. This uses up the caller's text, which is empty on return. Empty pieces
// are dropped.
RJTXStringArray SplitAtAnyOf(TXString& text, const TXString& characters) {
  RJTXStringArray out;
  for (;;) {
    size_t cut = TXString::npos;
    for (size_t i = 0; i < text.GetLength() && cut == TXString::npos; ++i)
      for (size_t k = 0; k < characters.GetLength(); ++k)
        if (text[i] == characters[k]) {
          cut = i;
          break;
        }
    if (cut == TXString::npos) break;
    TXString piece = text.Left(cut);
    if (!piece.IsEmpty()) out.Append(piece);
    text.Delete(0, cut + 1);
  }
  if (!text.IsEmpty()) out.Append(text);
  text.Clear();
  return out;
}

// Ends a line at CR, LF or the pair CR LF. A break at the very end opens no further line, so "a"
// plus LF gives one element even with keepEmpty.
RJTXStringArray SplitLines(const TXString& text, bool keepEmpty) {
  RJTXStringArray out;
  TXString line;
  bool pending = false;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // Steps over the LF of a pair, which would otherwise count as a second, empty line.
      if (c == u'\r' && i + 1 < text.GetLength() && text[i + 1] == u'\n') ++i;
      if (keepEmpty || !line.IsEmpty()) out.Append(line);
      line.Clear();
      pending = false;
    } else {
      line += c;
      pending = true;
    }
  }
  if (pending) out.Append(line);
  return out;
}

// Cuts at the two characters backslash and n, not at a real line break. After ten cuts the
// remainder goes in whole, so the result has one to eleven elements.
RJTXStringArray SplitAtEscapedBreaks(const TXString& text) {
  RJTXStringArray out;
  TXString rest = text;
  for (int cuts = 0; cuts < 10; ++cuts) {
    int64_t at = rest.Find(TXString("\\n"));
    if (at < 0) break;
    out.Append(rest.Left(size_t(at)));
    rest.Delete(0, size_t(at) + 2);
  }
  out.Append(rest);
  return out;
}

// Index of the first digit of the run that ends the text: 5 for "Shelf12". Without such a run it
// is the length, which HasTrailingNumber tests for.
size_t TrailingNumberStart(const TXString& text) {
  size_t i = text.GetLength();
  while (i > 0 && IsDigit(text[i - 1])) --i;
  return i;
}

TXString StripTrailingNumber(const TXString& text) {
  size_t start = TrailingNumberStart(text);
  return start == 0 ? TXString() : text.Left(start);
}

TXString StripTrailingNumber(const char* text) { return StripTrailingNumber(TXString(text)); }

TXString TrailingDigits(const TXString& text) { return text.Mid(TrailingNumberStart(text)); }
int32_t TrailingNumber(const TXString& text) { return TrailingDigits(text).atoi(); }
bool HasTrailingNumber(const TXString& text) { return TrailingNumberStart(text) < text.GetLength(); }

// Target and source must be different lists, since the target is emptied before the source is
// read.
void AssignList(TXStringArray& target, const TXStringArray& source) {
  target.Clear();
  target.Append(source);
}

bool ListsEqual(const TXStringArray& a, const TXStringArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (size_t i = 0; i < a.GetSize(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool ListContains(const TXStringArray& list, const TXString& text) {
  for (const TXString& t : list)
    if (t == text) return true;
  return false;
}

bool ListContainsCompared(const TXStringArray& list, const TXString& text) {
  for (const TXString& t : list)
    if (CompareNoCase(t, text) == 0) return true;
  return false;
}

// Returns -1 when nothing matches or start is past the end. Passing the last result plus one
// continues the search.
int64_t FindElementContaining(const TXStringArray& list, const TXString& text, size_t start) {
  for (size_t i = start; i < list.GetSize(); ++i)
    if (list[i].Find(text) >= 0) return int64_t(i);
  return -1;
}

void AppendUnique(TXStringArray& list, const TXString& text) {
  if (!ListContains(list, text)) list.Append(text);
}

void AppendUniqueNonEmpty(TXStringArray& list, const TXString& text) {
  if (!text.IsEmpty()) AppendUnique(list, text);
}

// Each text is checked against the list as grown so far, so repeats within other are also added
// once.
void MergeUnique(TXStringArray& list, const TXStringArray& other) {
  for (const TXString& t : other) AppendUnique(list, t);
}

// Collects what second has and first lacks, and adds it to out without clearing out.
void ListDifference(const TXStringArray& first, const TXStringArray& second, TXStringArray& out) {
  for (const TXString& t : second)
    if (!ListContains(first, t)) out.Append(t);
}

void Prepend(TXStringArray& list, const TXString& text) { list.Prepend(text); }

void PrefixAll(TXStringArray& list, const TXString& prefix) {
  for (TXString& t : list) t = prefix + t;
}

void TrimAll(TXStringArray& list) {
  for (TXString& t : list) t.TrimLeft().TrimRight();
}

void RemoveDuplicates(TXStringArray& list) {
  // Runs from the last element down to index 1, so an erase shifts only elements already checked.
  // The earliest of equal texts stays: "a", "b", "a" becomes "a", "b".
  for (size_t i = list.GetSize(); i-- > 1;) {
    bool earlier = false;
    for (size_t k = 0; k < i && !earlier; ++k) earlier = list[k].Equal(list[i]);
    if (earlier) list.Erase(i, 1);
  }
}

// Unlike Split, keeps empty pieces between separators but drops an empty last one: "a,,b," gives
// "a", an empty text and "b". Neither text nor separator may be an element of list, which is
// cleared first.
void SplitInto(TXStringArray& list, const TXString& text, const TXString& separator) {
  list.Clear();
  if (separator.IsEmpty()) {
    if (!text.IsEmpty()) list.Append(text);
    return;
  }
  size_t start = 0;
  for (;;) {
    int64_t at = text.Find(separator, start, false);
    if (at < 0) break;
    list.Append(text.Mid(start, size_t(at) - start));
    start = size_t(at) + 1;
  }
  TXString last = start < text.GetLength() ? text.Mid(start) : TXString();
  if (!last.IsEmpty()) list.Append(last);
}

TXString Join(const TXStringArray& list, const TXString& separator) {
  return Join(list, separator, TXString(), TXString());
}

// Prefix and suffix go around each element, the separator only between them: "a" and "b" with ",
// ", "<" and ">" give "<a>, <b>".
TXString Join(const TXStringArray& list, const TXString& separator, const TXString& prefix, const TXString& suffix) {
  TXString out;
  for (size_t i = 0; i < list.GetSize(); ++i) {
    if (i) out += separator;
    out += prefix;
    out += list[i];
    out += suffix;
  }
  return out;
}

TXString GetAt(const TXStringArray& list, size_t index) { return list.GetAt(index); }
void SetAt(TXStringArray& list, size_t index, const char* text) { list.SetAt(index, TXString(text)); }
void Append(TXStringArray& list, const TXString& text) { list.Append(text); }
void Append(TXStringArray& list, const char* text) { list.Append(TXString(text)); }
void Append(TXStringArray& list, const TXStringArray& other) { list.Append(other); }
void Swap(TXStringArray& list, size_t a, size_t b) { std::swap(list.GetAt(a), list.GetAt(b)); }
size_t ListSize(const TXStringArray& list) { return list.GetSize(); }

// The angle brackets make empty elements and outer blanks visible in the trace.
void DumpList(const TXStringArray& list) {
  Trace(5, "%s", "RJTXStringArray contains:");
  for (const TXString& t : list) Trace(5, "<%s>", t.GetCharPtr());
}

}  // namespace Shelving
