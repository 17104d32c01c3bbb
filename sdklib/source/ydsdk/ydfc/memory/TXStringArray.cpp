/*
 * Keeps a resizable list of TXString values in one standard container, which the methods reshape
 * directly. Lookup and default ordering rely on TXString's own operators, and these compare
 * without regard to case. Positions past the end are tolerated by the editing calls instead of
 * being treated as errors.
 */
#include "TXStringArray.h"

#include <algorithm>

TXStringArray::TXStringArray(size_t count) : fElements(count) {}
TXStringArray::TXStringArray(std::initializer_list<TXString> list) : fElements(list) {}
TXStringArray::TXStringArray(const TXStringArray& other) : fElements(other.fElements) {}
TXStringArray::TXStringArray(TXStringArray&& other) noexcept : fElements(std::move(other.fElements)) {
  // A moved-from container is only guaranteed to be valid, not empty, so it is cleared to leave
  // the source with no elements.
  other.fElements.clear();
}

TXStringArray& TXStringArray::operator=(const TXStringArray& other) {
  if (this != &other) fElements = other.fElements;
  return *this;
}

TXStringArray& TXStringArray::operator=(TXStringArray&& other) noexcept {
  if (this != &other) {
    fElements.clear();
    fElements = std::move(other.fElements);
    other.fElements.clear();
  }
  return *this;
}

TXStringArray& TXStringArray::operator=(std::initializer_list<TXString> list) {
  fElements.assign(list);
  return *this;
}

void TXStringArray::SetSize(size_t count) { fElements.resize(count); }

// An index at or past the end appends, so the text lands at the old size: SetAt(9, t) on 3
// elements stores t at 3.
void TXStringArray::SetAt(size_t index, const TXString& text) {
  if (index < fElements.size())
    fElements[index] = text;
  else
    fElements.push_back(text);
}

void TXStringArray::Append(const TXString& text) { fElements.push_back(text); }

void TXStringArray::Append(const TXStringArray& other) {
  // Appending an array to itself appends each of its elements once.
  size_t n = other.fElements.size();
  // Room for both parts is made first, so a self-append does not move the elements while they are
  // being read.
  fElements.reserve(fElements.size() + n);
  for (size_t i = 0; i < n; ++i) fElements.push_back(other.fElements[i]);
}

void TXStringArray::Prepend(const TXString& text) { fElements.insert(fElements.begin(), text); }

void TXStringArray::Erase(size_t index, size_t count) {
  if (index >= fElements.size() || count == 0) return;
  // Capping count before the addition keeps the sum from wrapping. With 5 elements, index 3 and
  // the largest size_t, this gives min(5, 3 + 5) = 5, and elements 3 and 4 go.
  size_t last = std::min(fElements.size(), index + std::min(count, fElements.size()));
  fElements.erase(fElements.begin() + ptrdiff_t(index), fElements.begin() + ptrdiff_t(last));
}

void TXStringArray::Clear() { fElements.clear(); }

// TXString's == already ignores case, so the exact search has to call Equal. The first match wins,
// and -1 means none.
int64_t TXStringArray::Find(const TXString& text, bool ignoreCase) const {
  for (size_t i = 0; i < fElements.size(); ++i)
    if (ignoreCase ? fElements[i] == text : fElements[i].Equal(text)) return int64_t(i);
  return -1;
}

// Without a comparison the order ignores case. std::sort is not stable, so texts that compare
// equal may end in any order.
void TXStringArray::Sort(Comparison comparison) {
  if (comparison)
    std::sort(fElements.begin(), fElements.end(), std::move(comparison));
  else
    std::sort(fElements.begin(), fElements.end(), [](const TXString& a, const TXString& b) { return a < b; });
}
