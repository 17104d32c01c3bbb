// The logical text order: the order in which the system's shell lists file
// names, numbers inside the names compared by value.
#include "TextCompare.h"

#include <string>

#include "Win32Text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Compares the digit runs a[ia..ea) and b[ib..eb) by value.
int CompareNumbers(const std::u16string& a, size_t ia, size_t ea, const std::u16string& b, size_t ib, size_t eb) {
  while (ia + 1 < ea && a[ia] == u'0') ++ia;
  while (ib + 1 < eb && b[ib] == u'0') ++ib;
  if (ea - ia != eb - ib) return ea - ia < eb - ib ? -1 : 1;
  for (; ia < ea; ++ia, ++ib)
    if (a[ia] != b[ib]) return a[ia] < b[ib] ? -1 : 1;
  return 0;
}

int CompareRuns(const std::u16string& a, const std::u16string& b) { return Sign(lstrcmpiW(a.c_str(), b.c_str())); }

int Logical(const std::u16string& a, const std::u16string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    bool da = IsDigit(a[i]), db = IsDigit(b[j]);
    if (da && db) {
      size_t si = i, sj = j;
      while (i < a.size() && IsDigit(a[i])) ++i;
      while (j < b.size() && IsDigit(b[j])) ++j;
      if (int r = CompareNumbers(a, si, i, b, sj, j)) return r;
      continue;
    }
    if (da != db) {
      // A digit against another character: the locale's order of the two.
      return CompareRuns(a.substr(i, 1), b.substr(j, 1));
    }
    size_t si = i, sj = j;
    while (i < a.size() && !IsDigit(a[i])) ++i;
    while (j < b.size() && !IsDigit(b[j])) ++j;
    if (int r = CompareRuns(a.substr(si, i - si), b.substr(sj, j - sj))) return r;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::u16string Units(const TXString& text, bool neutralDashes) {
  std::u16string units(text.GetData(), text.GetLength());
  if (neutralDashes)
    for (char16_t& c : units)
      if (c == u'-' || c < 32) c = u'!';
  return units;
}

}  // namespace

int CompareTextLogical(const TXString& a, const TXString& b, bool neutralDashes) {
  if (a.IsEmpty() && b.IsEmpty()) return 0;
  if (a.IsEmpty()) return 1;
  if (b.IsEmpty()) return -1;
  return Logical(Units(a, neutralDashes), Units(b, neutralDashes));
}
