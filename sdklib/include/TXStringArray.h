// TXStringArray: a list of TXString whose element storage comes from the
// host memory partition, like the strings' own buffers.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "TXString.h"

class TXStringArray {
 public:
  using Storage = std::vector<TXString, TXStringAllocator<TXString>>;
  // Answers whether the first goes before the second.
  using Comparison = std::function<bool(const TXString&, const TXString&)>;

  TXStringArray() = default;
  explicit TXStringArray(size_t count);
  TXStringArray(std::initializer_list<TXString> list);
  TXStringArray(const TXStringArray& other);
  TXStringArray(TXStringArray&& other) noexcept;
  TXStringArray& operator=(const TXStringArray& other);
  TXStringArray& operator=(TXStringArray&& other) noexcept;
  TXStringArray& operator=(std::initializer_list<TXString> list);
  virtual ~TXStringArray() = default;

  void SetSize(size_t count);  // new elements are empty
  size_t GetSize() const { return fElements.size(); }
  bool IsEmpty() const { return fElements.empty(); }
  // An index at or past the end appends the string instead.
  void SetAt(size_t index, const TXString& text);
  // No range test: callers keep the index below the size.
  TXString& GetAt(size_t index) { return fElements[index]; }
  const TXString& GetAt(size_t index) const { return fElements[index]; }
  TXString& operator[](size_t index) { return fElements[index]; }
  const TXString& operator[](size_t index) const { return fElements[index]; }
  void Append(const TXString& text);
  void Append(const TXStringArray& other);
  void Prepend(const TXString& text);
  void Erase(size_t index, size_t count);
  void Clear();  // keeps the storage
  // Index of the first element equal to text, -1 when none: ignoring case
  // as == does, or unit by unit as Equal does.
  int64_t Find(const TXString& text, bool ignoreCase) const;
  // Unstable; an empty comparison sorts by the case-insensitive order.
  void Sort(Comparison comparison = {});

  Storage::iterator begin() { return fElements.begin(); }
  Storage::iterator end() { return fElements.end(); }
  Storage::const_iterator begin() const { return fElements.begin(); }
  Storage::const_iterator end() const { return fElements.end(); }
  Storage::const_iterator cbegin() const { return fElements.cbegin(); }
  Storage::const_iterator cend() const { return fElements.cend(); }

 private:
  Storage fElements;
};
