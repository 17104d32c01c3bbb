// TXString comparison, search, substrings, transformations and numbers.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "TXString.h"
#include "Win32Text.h"
#include "ydsdk/ydfc/tools/WidePrint.h"

namespace {

TXWideString Lowered(const TXWideString& text) {
  TXWideString copy(text);
  if (!copy.empty()) CharLowerBuffW(copy.data(), uint32_t(copy.size()));
  return copy;
}

char16_t LoweredUnit(char16_t unit) {
  CharLowerBuffW(&unit, 1);
  return unit;
}

int64_t Found(size_t pos) { return pos == TXWideString::npos ? -1 : int64_t(pos); }

bool AllDigits(const char16_t* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return length > 0;
}

// Names are compared far more often than they differ only in case (records
// found by numbered names, keys looked up among their neighbours): equal
// units are equal, and two different runs of decimal digits differ in every
// collation, both without asking the collator.
bool SameNoCase(const char16_t* a, size_t lengthA, const char16_t* b, size_t lengthB) {
  if (lengthA != lengthB) return false;
  if (std::char_traits<char16_t>::compare(a, b, lengthA) == 0) return true;
  if (AllDigits(a, lengthA) && AllDigits(b, lengthB)) return false;
  return lstrcmpiW(a, b) == 0;
}

locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

}  // namespace

// --- comparison -----------------------------------------------------------

bool TXString::Equal(const TXString& other) const { return fWide == other.fWide; }
bool TXString::EqualNoCase(const TXString& other) const { return *this == other; }

int TXString::Compare(const TXString& other) const {
  int c = fWide.compare(other.fWide);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int TXString::CompareNoCase(const TXString& other) const { return lstrcmpiW(GetData(), other.GetData()); }

bool operator==(const TXString& a, const TXString& b) {
  return SameNoCase(a.GetData(), a.GetLength(), b.GetData(), b.GetLength());
}
bool operator==(const TXString& a, const char* b) {
  if (!b) return a.IsEmpty();
  TXString decoded(b, kTXEncodingUTF8);
  return a == decoded;
}
bool operator==(const char* a, const TXString& b) { return b == a; }
bool operator==(const TXString& a, const char16_t* b) {
  if (!b) return a.IsEmpty();
  return SameNoCase(a.GetData(), a.GetLength(), b, std::char_traits<char16_t>::length(b));
}
bool operator==(const char16_t* a, const TXString& b) { return b == a; }
bool operator!=(const TXString& a, const TXString& b) { return !(a == b); }
bool operator!=(const TXString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const TXString& b) { return !(b == a); }
bool operator!=(const TXString& a, const char16_t* b) { return !(a == b); }
bool operator!=(const char16_t* a, const TXString& b) { return !(b == a); }
bool operator<(const TXString& a, const TXString& b) { return lstrcmpiW(a.GetData(), b.GetData()) < 0; }
bool operator<=(const TXString& a, const TXString& b) { return lstrcmpiW(a.GetData(), b.GetData()) <= 0; }
bool operator>(const TXString& a, const TXString& b) { return lstrcmpiW(a.GetData(), b.GetData()) > 0; }
bool operator>=(const TXString& a, const TXString& b) { return lstrcmpiW(a.GetData(), b.GetData()) >= 0; }

// --- search ---------------------------------------------------------------

int64_t TXString::Find(const TXString& pattern, size_t start, bool ignoreCase) const {
  if (pattern.IsEmpty()) return -1;
  if (ignoreCase) return Found(Lowered(fWide).find(Lowered(pattern.fWide), start));
  return Found(fWide.find(pattern.fWide, start));
}

int64_t TXString::Find(char16_t unit, size_t start, bool ignoreCase) const {
  if (start >= fWide.size()) return -1;
  if (ignoreCase) return Found(Lowered(fWide).find(LoweredUnit(unit), start));
  return Found(fWide.find(unit, start));
}

int64_t TXString::Find(char c, size_t start, bool ignoreCase) const {
  return Find(char16_t(static_cast<unsigned char>(c)), start, ignoreCase);
}

int64_t TXString::ReverseFind(const TXString& pattern, size_t start, bool ignoreCase) const {
  if (pattern.IsEmpty() || pattern.GetLength() > fWide.size()) return -1;
  size_t from = std::min(start, fWide.size() - pattern.GetLength());
  if (ignoreCase) return Found(Lowered(fWide).rfind(Lowered(pattern.fWide), from));
  return Found(fWide.rfind(pattern.fWide, from));
}

int64_t TXString::ReverseFind(char16_t unit, size_t start, bool ignoreCase) const {
  if (fWide.empty()) return -1;
  size_t from = std::min(start, fWide.size() - 1);
  if (ignoreCase) return Found(Lowered(fWide).rfind(LoweredUnit(unit), from));
  return Found(fWide.rfind(unit, from));
}

int64_t TXString::ReverseFind(char c, size_t start, bool ignoreCase) const {
  return ReverseFind(char16_t(static_cast<unsigned char>(c)), start, ignoreCase);
}

int64_t TXString::FindOneOf(const TXString& set, size_t start) const {
  if (set.IsEmpty() || start >= fWide.size()) return -1;
  return Found(fWide.find_first_of(set.fWide, start));
}

int64_t TXString::ReverseFindOneOf(const TXString& set, size_t start) const {
  if (set.IsEmpty() || fWide.empty()) return -1;
  return Found(fWide.find_last_of(set.fWide, std::min(start, fWide.size() - 1)));
}

int64_t TXString::FindNotOneOf(const TXString& set, size_t start) const {
  if (start >= fWide.size()) return -1;
  return Found(fWide.find_first_not_of(set.fWide, start));
}

int64_t TXString::ReverseFindNotOneOf(const TXString& set, size_t start) const {
  if (fWide.empty()) return -1;
  return Found(fWide.find_last_not_of(set.fWide, std::min(start, fWide.size() - 1)));
}

// --- substrings -----------------------------------------------------------

TXString TXString::Mid(size_t start, size_t count) const {
  if (start >= fWide.size()) return TXString();
  TXString result(fWide.substr(start, std::min(count, fWide.size() - start)));
  result.DropLeadingLowSurrogate();
  result.DropTrailingHighSurrogate();
  return result;
}

// A cut through a character drops the half pair it leaves, so Left (and
// Mid, Right, Truncate) may answer one unit fewer than asked: half a pair is
// no character, and text holding one is corrupt wherever it is shown or
// stored.
TXString TXString::Left(size_t count) const {
  TXString result(fWide.substr(0, std::min(count, fWide.size())));
  result.DropTrailingHighSurrogate();
  return result;
}

TXString TXString::Right(size_t count) const {
  if (count >= fWide.size()) return *this;
  TXString result(fWide.substr(fWide.size() - count));
  result.DropLeadingLowSurrogate();
  return result;
}

TXString operator+(const TXString& a, const TXString& b) {
  TXString result(a);
  result += b;
  return result;
}
TXString operator+(const TXString& a, char16_t b) {
  TXString result(a);
  if (b) result += b;
  return result;
}
TXString operator+(char16_t a, const TXString& b) {
  TXString result(b);
  if (a) result.Insert(0, a);
  return result;
}
TXString operator+(const TXString& a, const char16_t* b) {
  TXString result(a);
  result += b;
  return result;
}
TXString operator+(const char16_t* a, const TXString& b) {
  TXString result(b);
  result.Insert(0, a);
  return result;
}

// --- transformations ------------------------------------------------------

TXString& TXString::MakeUpper() {
  if (!fWide.empty()) CharUpperBuffW(fWide.data(), uint32_t(fWide.size()));
  return *this;
}

TXString& TXString::MakeLower() {
  if (!fWide.empty()) CharLowerBuffW(fWide.data(), uint32_t(fWide.size()));
  return *this;
}

TXString& TXString::MakeReverse() {
  std::reverse(fWide.begin(), fWide.end());
  return *this;
}

namespace {
bool IsBlankOrTab(char16_t u) { return u == u' ' || u == u'\t'; }
}  // namespace

TXString& TXString::TrimLeft() {
  size_t n = 0;
  while (n < fWide.size() && IsBlankOrTab(fWide[n])) ++n;
  fWide.erase(0, n);
  return *this;
}

TXString& TXString::TrimRight() {
  size_t n = fWide.size();
  while (n > 0 && IsBlankOrTab(fWide[n - 1])) --n;
  fWide.resize(n);
  return *this;
}

TXString& TXString::Trim() {
  TrimLeft();
  return TrimRight();
}

TXString& TXString::Replace(const TXString& find, const TXString& replacement, bool ignoreCase) {
  // An empty find text matches nothing, as Find reports no match for it.
  if (find.IsEmpty()) return *this;
  const TXWideString what(find.fWide), with(replacement.fWide);
  if (!ignoreCase) {
    size_t pos = fWide.find(what, 0);
    while (pos != TXWideString::npos) {
      fWide.replace(pos, what.size(), with);
      pos = fWide.find(what, pos + with.size());
    }
    return *this;
  }
  // Matches are found in an unchanged lower-cased copy; each replacement
  // shifts the later positions in the real text.
  const TXWideString lowText = Lowered(fWide), lowWhat = Lowered(what);
  int64_t shift = 0;
  size_t pos = lowText.find(lowWhat, 0);
  while (pos != TXWideString::npos) {
    fWide.replace(size_t(int64_t(pos) + shift), what.size(), with);
    shift += int64_t(with.size()) - int64_t(what.size());
    pos = lowText.find(lowWhat, pos + what.size());
  }
  return *this;
}

namespace {
// Normalises in place. The room first tried is the current length (form C) or
// twice it (form D); when the normaliser needs more (a composition exclusion,
// a Hangul syllable) the room it asks for is given. On any other failure the
// text stays as it was.
void Normalize(TXWideString& text, NORM_FORM form) {
  if (text.empty() || text.size() >= size_t(INT_MAX / 4)) return;
  int length = int(text.size());
  if (IsNormalizedString(form, text.data(), length) == 1) return;
  TXWideString source(text);
  int room = form == NormalizationC ? length : 2 * length;
  text.assign(size_t(room), char16_t(0));
  int n = NormalizeString(form, source.data(), length, text.data(), room);
  if (n < 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    room = -n;
    text.assign(size_t(room), char16_t(0));
    n = NormalizeString(form, source.data(), length, text.data(), room);
  }
  if (n > 0)
    text.resize(size_t(n));
  else
    text.swap(source);
}
}  // namespace

TXString& TXString::NormalizeNFC() {
  Normalize(fWide, NormalizationC);
  return *this;
}

TXString& TXString::NormalizeNFD() {
  Normalize(fWide, NormalizationD);
  return *this;
}

// --- numbers --------------------------------------------------------------

int32_t TXString::atoi() const {
  // The system's atoi saturates at the 32-bit limits.
  long long v = std::strtoll(GetCharPtr(), nullptr, 10);
  return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

int64_t TXString::atol() const { return int64_t(atoi()); }

double TXString::atof() const { return strtod_l(GetCharPtr(), nullptr, CLocale()); }

bool TXString::ToDouble(double& out) const {
  const char* text = GetCharPtr();
  char* end = nullptr;
  errno = 0;
  double v = strtod_l(text, &end, CLocale());
  if (end == text || errno == ERANGE) return false;
  out = v;
  return true;
}

TXString& TXString::itoa(int64_t value) {
  fWide.clear();
  return *this << value;
}

TXString& TXString::ftoa(double value) { return *this = FromDouble(value); }
TXString& TXString::ftoa(double value, int precision) { return *this = FromDouble(value, precision, true); }

TXString TXString::FromInt64(int64_t value) {
  TXString result;
  result << value;
  return result;
}

TXString TXString::FromInt64Padded(int64_t value, int width, char16_t fill) {
  TXString digits = FromInt64(value);
  if (width > 0 && digits.GetLength() < size_t(width)) digits.Insert(0, TXString(fill, size_t(width) - digits.GetLength()));
  return digits;
}

TXString TXString::FromDouble(double value) { return YDFC::Text::PrintDouble(u"%f", value); }

// Two accounts differ: the GIS module's account of the framework names a
// constructor TXString(double, int, bool); the string class's own account,
// the class's own, has only this static FromDouble(double, int,
// bool) and no such constructor. The class's account holds.
TXString TXString::FromDouble(double value, int precision, bool fixed) {
  // The stream's fixed and general notations are the print's %f and %g.
  if (precision < 0) precision = 6;
  TXString spec(u"%.");
  spec << precision << (fixed ? u'f' : u'g');
  return YDFC::Text::PrintDouble(spec.GetData(), value);
}

bool TXString::IsWhitespace(char16_t unit) {
  uint16_t type = 0;
  return GetStringTypeW(CT_CTYPE1, &unit, 1, &type) && (type & C1_SPACE);
}

bool TXString::IsPunctuation(char16_t unit) {
  uint16_t type = 0;
  return GetStringTypeW(CT_CTYPE1, &unit, 1, &type) && (type & C1_PUNCT);
}
