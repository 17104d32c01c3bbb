/*
 * Compares text by locale through ICU collation, and also changes letter case and classifies bytes
 * in the ANSI code page. The two CompareString entry points turn an LCID or a name into an ICU
 * locale and StrCmpLogicalW takes the user's; all three then meet in Compare. There the flags are
 * split: some configure a collator cached per thread, others rewrite the texts before the collator
 * sees them. A result of 0 means failure for the CompareString functions and LCMapStringA, with
 * Fail recording the reason.
 */
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Win32Compare.h"
#include "Win32Text.h"

namespace {

const UChar* U(const char16_t* p) { return reinterpret_cast<const UChar*>(p); }

int Fail(uint32_t code) {
  SetLastError(code);
  return 0;
}

constexpr uint32_t kCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS |
                                   LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC | SORT_STRINGSORT |
                                   NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH | NORM_LINGUISTIC_CASING;

// The flags that shape the collator; the others are applied to the texts.
constexpr uint32_t kCollatorFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS |
                                    LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC;

// One collator per thread, locale and flag set.
struct CollatorCache {
  // The cache owns the collators and closes them when the thread ends. Being per thread it needs
  // no lock, and callers of CollatorFor must not close what they get.
  std::map<std::pair<std::string, uint32_t>, UCollator*> open;
  ~CollatorCache() {
    for (auto& [key, c] : open) ucol_close(c);
  }
};
thread_local CollatorCache tCollators;

UCollator* CollatorFor(const std::string& locale, uint32_t flags) {
  // Masking comes before the lookup, so calls that differ only in flags applied to the texts share
  // one collator.
  flags &= kCollatorFlags;
  auto key = std::make_pair(locale, flags);
  auto it = tCollators.open.find(key);
  if (it != tCollators.open.end()) return it->second;
  UErrorCode status = U_ZERO_ERROR;
  UCollator* c = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) {
    // ICU calls return at once when the status already holds a failure, so it is reset before the
    // root collator is tried. The fallback is cached under the locale asked for.
    status = U_ZERO_ERROR;
    c = ucol_open("", &status);
    if (U_FAILURE(status)) return nullptr;
  }
  bool ignoreCase = flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE);
  bool ignoreMarks = flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC);
  // Strength sets which differences count. Primary compares base letters only, secondary adds
  // accents and tertiary adds case. Ignoring marks but not case needs primary plus the separate
  // case level, since no single strength gives that.
  if (ignoreMarks) {
    ucol_setStrength(c, UCOL_PRIMARY);
    // Letter case still counts unless it is ignored too.
    if (!ignoreCase) ucol_setAttribute(c, UCOL_CASE_LEVEL, UCOL_ON, &status);
  } else {
    ucol_setStrength(c, ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY);
  }
  if (flags & NORM_IGNORESYMBOLS) ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
  if (flags & SORT_DIGITSASNUMBERS) ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  tCollators.open[key] = c;
  return c;
}

std::string LocaleOfLcid(uint32_t lcid) {
  // The default identifiers and zero mean the user's locale, and so does an LCID that ICU does not
  // know. The invariant locale becomes the empty name, ICU's root.
  if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_SYSTEM_DEFAULT || lcid == 0) return YDWin32::UserLocale();
  if (lcid == LOCALE_INVARIANT) return "";
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(lcid, buffer, sizeof buffer, &status);
  return U_SUCCESS(status) ? std::string(buffer) : std::string(YDWin32::UserLocale());
}

// A null name is the user's locale and an empty one the root. Anything else is read as a language
// tag, so "de-DE" becomes "de_DE"; a non-ASCII name is refused.
bool LocaleOfName(const char16_t* name, std::string& out) {
  if (!name) {
    out = YDWin32::UserLocale();
    return true;
  }
  std::string tag;
  for (const char16_t* p = name; *p; ++p) {
    if (*p >= 0x80) return false;
    tag += char(*p);
  }
  if (tag.empty()) {
    out.clear();
    return true;
  }
  if (tag == "!x-sys-default-locale") {
    out = YDWin32::UserLocale();
    return true;
  }
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_forLanguageTag(tag.c_str(), buffer, sizeof buffer, nullptr, &status);
  // ICU can report success and yet produce an empty name for a tag it could not read. That would
  // silently select the root locale, so it counts as a failure.
  if (U_FAILURE(status) || !*buffer) return false;
  out = buffer;
  return true;
}

// The text as the comparison sees it: full-width forms folded to their
// plain counterparts and katakana to hiragana when those differences are
// ignored.
std::u16string Prepared(const char16_t* s, int length, uint32_t flags) {
  std::u16string t = length < 0 ? std::u16string(s) : std::u16string(s, size_t(length));
  for (char16_t& c : t) {
    if (flags & NORM_IGNOREWIDTH) {
      if (c >= 0xFF01 && c <= 0xFF5E)
        c = char16_t(c - 0xFEE0);
      else if (c == 0x3000)
        c = u' ';
    }
    if ((flags & NORM_IGNOREKANATYPE) && c >= 0x30A1 && c <= 0x30F6) c = char16_t(c - 0x60);
  }
  return t;
}

// Word sort: hyphens and apostrophes are left out first and decide only
// between texts that are otherwise equal.
std::u16string WithoutWordMarks(const std::u16string& s) {
  std::u16string t;
  for (char16_t c : s)
    if (c != u'-' && c != u'\'' && c != 0x2019 && c != 0x2010 && c != 0x2011) t += c;
  return t;
}

int Answer(UCollationResult r) {
  // The CSTR results are 1, 2 and 3, which keeps 0 free to mean failure.
  return r == UCOL_LESS ? CSTR_LESS_THAN : r == UCOL_EQUAL ? CSTR_EQUAL : CSTR_GREATER_THAN;
}

int Compare(const std::string& locale, uint32_t flags, const char16_t* a, int lengthA, const char16_t* b,
            int lengthB) {
  if (!a || !b || lengthA < -1 || lengthB < -1) return Fail(ERROR_INVALID_PARAMETER);
  if (flags & ~kCompareFlags) return Fail(ERROR_INVALID_FLAGS);
  UCollator* c = CollatorFor(locale, flags);
  if (!c) return Fail(ERROR_INVALID_PARAMETER);
  std::u16string x = Prepared(a, lengthA, flags), y = Prepared(b, lengthB, flags);
  if (!(flags & SORT_STRINGSORT)) {
    std::u16string wx = WithoutWordMarks(x), wy = WithoutWordMarks(y);
    UCollationResult r = ucol_strcoll(c, U(wx.data()), int32_t(wx.size()), U(wy.data()), int32_t(wy.size()));
    if (r != UCOL_EQUAL) return Answer(r);
    // Otherwise the text with more of them comes later.
    if (x.size() - wx.size() != y.size() - wy.size())
      return x.size() - wx.size() < y.size() - wy.size() ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  SetLastError(ERROR_SUCCESS);
  return Answer(ucol_strcoll(c, U(x.data()), int32_t(x.size()), U(y.data()), int32_t(y.size())));
}

// Lead and trail byte ranges of the double-byte code pages.
struct DbcsRanges {
  // Each pair is an inclusive range. A code page with a single lead range repeats it, so In can
  // test two ranges without a count.
  unsigned char lead[2][2];
  unsigned char trail[2][2];
};
const DbcsRanges* RangesOf(uint32_t codePage) {
  static const DbcsRanges shiftJis{{{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}};
  static const DbcsRanges gbk{{{0x81, 0xFE}, {0x81, 0xFE}}, {{0x40, 0x7E}, {0x80, 0xFE}}};
  static const DbcsRanges big5{{{0x81, 0xFE}, {0x81, 0xFE}}, {{0x40, 0x7E}, {0xA1, 0xFE}}};
  static const DbcsRanges korean{{{0x81, 0xFE}, {0x81, 0xFE}}, {{0x41, 0x5A}, {0x61, 0xFE}}};
  switch (codePage) {
    case 932: return &shiftJis;
    case 936: return &gbk;
    case 950: return &big5;
    case 949: return &korean;
    default: return nullptr;
  }
}
bool In(const unsigned char (&r)[2][2], unsigned char c) {
  return (c >= r[0][0] && c <= r[0][1]) || (c >= r[1][0] && c <= r[1][1]);
}

}  // namespace

int CompareStringW(uint32_t locale, uint32_t flags, const char16_t* a, int lengthA, const char16_t* b, int lengthB) {
  return Compare(LocaleOfLcid(locale), flags, a, lengthA, b, lengthB);
}

int CompareStringEx(const char16_t* localeName, uint32_t flags, const char16_t* a, int lengthA, const char16_t* b,
                    int lengthB, void* version, void* reserved, intptr_t param) {
  if (version || reserved || param) return Fail(ERROR_INVALID_PARAMETER);
  std::string locale;
  if (!LocaleOfName(localeName, locale)) return Fail(ERROR_INVALID_PARAMETER);
  return Compare(locale, flags, a, lengthA, b, lengthB);
}

int StrCmpLogicalW(const char16_t* a, const char16_t* b) {
  // Null sorts before any text, and two nulls are equal.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  // Digits compare as numbers, so "file2" comes before "file10". SORT_STRINGSORT makes hyphens and
  // apostrophes count from the start instead of only breaking ties.
  int r = Compare(YDWin32::UserLocale(), NORM_IGNORECASE | SORT_DIGITSASNUMBERS | SORT_STRINGSORT, a, -1, b, -1);
  return r == CSTR_LESS_THAN ? -1 : r == CSTR_EQUAL ? 0 : 1;
}

// Case is changed in UTF-16 because in a double-byte code page a trail byte can have the value of
// an ASCII letter and must not be altered alone. A dstBytes of 0 asks for the size needed.
int LCMapStringA(uint32_t locale, uint32_t flags, const char* src, int srcBytes, char* dst, int dstBytes) {
  (void)locale;
  if (!src || srcBytes == 0 || srcBytes < -1 || dstBytes < 0 || (dstBytes > 0 && !dst))
    return Fail(ERROR_INVALID_PARAMETER);
  bool upper = flags == LCMAP_UPPERCASE, lower = flags == LCMAP_LOWERCASE;
  if (!upper && !lower) return Fail(ERROR_INVALID_FLAGS);
  // With -1 the terminator is counted and converted too, so the result is terminated; with an
  // explicit length it is terminated only if the source bytes include it.
  int length = srcBytes == -1 ? int(std::strlen(src)) + 1 : srcBytes;
  int units = MultiByteToWideChar(CP_ACP, 0, src, length, nullptr, 0);
  if (units <= 0) return 0;
  std::vector<char16_t> wide(static_cast<size_t>(units));
  if (MultiByteToWideChar(CP_ACP, 0, src, length, wide.data(), units) != units) return 0;
  if (upper)
    CharUpperBuffW(wide.data(), uint32_t(units));
  else
    CharLowerBuffW(wide.data(), uint32_t(units));
  int need = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (need <= 0) return 0;
  if (dstBytes == 0) return need;
  // The mapped text can differ in byte length from the source, so the check uses the converted
  // size. Nothing is written to dst when it does not fit.
  if (need > dstBytes) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::vector<char> out(static_cast<size_t>(need));
  if (WideCharToMultiByte(CP_ACP, 0, wide.data(), units, out.data(), need, nullptr, nullptr) != need) return 0;
  std::memcpy(dst, out.data(), size_t(need));
  return need;
}

int _mbbtype(unsigned char c, int type) {
  const DbcsRanges* r = RangesOf(GetACP());
  // The type passed in describes the previous byte. In code page 932 the byte 0x41 is a trail byte
  // after a lead byte and a single byte elsewhere. In a code page without ranges, anything after a
  // lead byte is illegal.
  if (type == _MBC_LEAD) return r && In(r->trail, c) ? _MBC_TRAIL : _MBC_ILLEGAL;
  if (r && In(r->lead, c)) return _MBC_LEAD;
  return _MBC_SINGLE;
}
