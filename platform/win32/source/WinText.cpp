/*
 * Converts text between code pages, UTF-8 and UTF-16, and compares, case-maps, normalizes and
 * classifies UTF-16 text, with ICU doing the work behind Win32 signatures. Conversions resolve the
 * code page, take a converter from a per-thread cache, and translate ICU's status into a count or
 * into zero plus a last-error code. Comparisons go through a per-thread collator that is replaced
 * when the locale setting changes, and the cached sort keys go with it. The last error,
 * converters, collator and scratch buffers are thread-local, while the case tables are built once
 * and shared read-only.
 */
#include "Win32Text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ucol.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The casts in U() below reinterpret char16_t buffers as UChar buffers in place, which needs equal
// unit sizes.
static_assert(sizeof(UChar) == sizeof(char16_t), "ICU units are 16-bit");

namespace {

// Most successful calls leave this alone, so it is meaningful only after a call that reported
// failure. IsNormalizedString is the exception and resets it.
thread_local uint32_t tLastError = ERROR_SUCCESS;

// Returns the zero that the int-returning functions use for failure, so a check can record its
// code and leave in one statement.
int Fail(uint32_t code) {
  tLastError = code;
  return 0;
}

const UChar* U(const char16_t* p) { return reinterpret_cast<const UChar*>(p); }
UChar* U(char16_t* p) { return reinterpret_cast<UChar*>(p); }

constexpr uint32_t kDefaultAnsiCodePage = 1252;
constexpr uint32_t kOemCodePage = 437;
constexpr uint32_t kMacCodePage = 10000;
constexpr const char* kDefaultLocale = "en_US";

// Turns the symbolic code pages into real numbers, so that the converter cache is keyed by the
// actual page. Other values, CP_UTF8 among them, pass through unchanged.
uint32_t ResolveCodePage(uint32_t codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return GetACP();
    case CP_OEMCP:
      return kOemCodePage;
    case CP_MACCP:
      return kMacCodePage;
    default:
      return codePage;
  }
}

// Converters are not thread-safe: each thread keeps its own, per code page.
struct ConverterCache {
  // Owns the converters. Callers of Converter() borrow the pointer and must not close it.
  std::unordered_map<uint32_t, UConverter*> open;
  // Pages for which no name could be opened. Remembering them spares the whole series of ucnv_open
  // attempts on the next request.
  std::unordered_map<uint32_t, bool> missing;
  ~ConverterCache() {
    for (auto& [cp, conv] : open) ucnv_close(conv);
  }
};
thread_local ConverterCache tConverters;

UConverter* OpenByName(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(name.c_str(), &status);
  if (U_FAILURE(status)) return nullptr;
  return conv;
}

// Finds or opens this thread's converter for a resolved code page, or returns null when ICU has
// none. Names are tried from the most specific to the most general and the first that opens wins,
// so the order decides which table a page gets.
UConverter* Converter(uint32_t codePage) {
  auto it = tConverters.open.find(codePage);
  if (it != tConverters.open.end()) return it->second;
  if (tConverters.missing.count(codePage)) return nullptr;
  UConverter* conv = nullptr;
  std::string n = std::to_string(codePage);
  if (codePage == kMacCodePage) conv = OpenByName("macintosh");
  if (!conv && codePage == 20127) conv = OpenByName("US-ASCII");
  // Page 28591 becomes ISO-8859-1 and 28605 becomes ISO-8859-15.
  if (!conv && codePage >= 28591 && codePage <= 28605) conv = OpenByName("ISO-8859-" + std::to_string(codePage - 28590));
  // Three-digit pages such as 437 try the ibm- name before the windows- one; 1252 skips this and
  // opens as windows-1252.
  if (!conv && codePage < 1000) conv = OpenByName("ibm-" + n);
  if (!conv) conv = OpenByName("windows-" + n);
  if (!conv) conv = OpenByName("ibm-" + n);
  if (!conv) conv = OpenByName("cp" + n);
  if (!conv) {
    tConverters.missing[codePage] = true;
    return nullptr;
  }
  // Unmappable characters take the default character; no best-fit guesses.
  ucnv_setFallback(conv, false);
  tConverters.open[codePage] = conv;
  return conv;
}

// Substitutes the caller's default character for every unit the code page
// cannot hold (unassigned, or an unpaired surrogate) and notes that it did.
struct DefaultCharContext {
  const char* bytes;
  int32_t length;
  bool used;
};

void SubstituteDefaultChar(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                           UConverterCallbackReason reason, UErrorCode* status) {
  // ICU also calls back when a converter is reset, closed or cloned. Nothing is being converted
  // then, so no bytes may be written and the used flag must stay as it is.
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  auto* ctx = static_cast<DefaultCharContext*>(const_cast<void*>(context));
  // The status arrives holding the conversion error. It has to be cleared, or the write below
  // would do nothing and the conversion would stop.
  ctx->used = true;
  *status = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, ctx->bytes, ctx->length, 0, status);
}

// True for a lead without a following trail, or a trail without a preceding lead. A lead as the
// last of the n units counts as unpaired, because units beyond n are not looked at.
bool HasUnpairedSurrogate(const char16_t* s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    char16_t c = s[i];
    if (U16_IS_LEAD(c)) {
      if (i + 1 < n && U16_IS_TRAIL(s[i + 1])) {
        ++i;
        continue;
      }
      return true;
    }
    if (U16_IS_TRAIL(c)) return true;
  }
  return false;
}

// Counts units before the terminator, so callers that also want the zero converted add one
// themselves.
int32_t WideLength(const char16_t* s) {
  int32_t n = 0;
  while (s[n]) ++n;
  return n;
}

// One collator per thread and locale; the case-insensitive one works on
// lower-cased copies so that width and kana differences still count, as they
// do when the system ignores only letter case.
struct CollatorCache {
  std::string locale;
  UCollator* collator = nullptr;
  // Scratch space for LowerCopy, kept to reuse the allocation. Two are needed because lstrcmpiW
  // holds both lower-cased texts at the same time.
  std::vector<char16_t> bufA, bufB;
  // The case-blind sort keys worked out with this collator, by text: the
  // same keys are ordered again at every regeneration of a model.
  // Looked up by the asked units as they are: a text asked again costs no
  // copy of it.
  struct UnitsHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view units) const { return std::hash<std::u16string_view>()(units); }
  };
  // Valid only for the current collator, so Collator() empties it on every change of locale. The
  // transparent hash and equality let find() take a string view without building a string.
  std::unordered_map<std::u16string, std::string, UnitsHash, std::equal_to<>> orderKeys;
  ~CollatorCache() {
    if (collator) ucol_close(collator);
  }
};
thread_local CollatorCache tCollator;

// Returns this thread's collator for the current locale setting and reopens it when the setting
// differs from the cached name. The pointer belongs to the cache and is good only until the next
// change of locale.
UCollator* Collator() {
  // Read at every comparison (a change of the setting takes effect at
  // once), compared in place: most comparisons find the collator they had.
  const char* set = std::getenv(YDWin32::kUserLocaleVariable);
  const char* locale = set && *set ? set : kDefaultLocale;
  if (tCollator.collator && tCollator.locale == locale) return tCollator.collator;
  if (tCollator.collator) ucol_close(tCollator.collator);
  // Sort keys made by different collators cannot be ordered against each other.
  tCollator.orderKeys.clear();
  UErrorCode status = U_ZERO_ERROR;
  tCollator.collator = ucol_open(locale, &status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    tCollator.collator = ucol_open("", &status);
  }
  // Tertiary strength tells accents, case and width apart. Ignoring case is therefore left to
  // lower-casing the texts beforehand, not to a weaker strength.
  ucol_setStrength(tCollator.collator, UCOL_TERTIARY);
  // Stores the requested name even when the fallback was opened, so a locale that cannot be opened
  // is not tried again at each comparison.
  tCollator.locale = locale;
  return tCollator.collator;
}

// Copies the text with its terminator and lower-cases everything before it. The returned pointer
// lives in buf and is overwritten by the next call with the same buffer.
const char16_t* LowerCopy(const char16_t* s, std::vector<char16_t>& buf) {
  int32_t n = WideLength(s);
  buf.assign(s, s + n + 1);
  CharLowerBuffW(buf.data(), uint32_t(n));
  return buf.data();
}

// Simple case mapping of every BMP unit, built once: a BMP character maps to
// a BMP character.
using CaseTable = std::vector<char16_t>;
// Each mapping function gets its own instantiation and so its own static table. The first call
// builds it, and C++ makes that initialization thread-safe.
template <UChar32 (*Map)(UChar32)>
const CaseTable& Table() {
  static const CaseTable table = [] {
    CaseTable t(0x10000);
    for (UChar32 c = 0; c < 0x10000; ++c) {
      UChar32 m = Map(c);
      // A mapping that left the BMP would not fit in one unit, so such a character would map to
      // itself.
      t[size_t(c)] = char16_t(m <= 0xFFFF ? m : c);
    }
    return t;
  }();
  return table;
}

// Maps exactly length units in place and does not stop at a zero. Simple case mapping keeps the
// length: U+00DF stays one unit in upper case instead of becoming two letters. Unpaired surrogates
// stay unchanged.
template <UChar32 (*Map)(UChar32)>
uint32_t MapCase(char16_t* text, uint32_t length) {
  if (!text) return 0;
  const char16_t* table = Table<Map>().data();
  for (uint32_t i = 0; i < length; ++i) {
    char16_t c = text[i];
    if (!U16_IS_SURROGATE(c)) {
      text[i] = table[c];
      continue;
    }
    if (U16_IS_LEAD(c) && i + 1 < length && U16_IS_TRAIL(text[i + 1])) {
      UChar32 m = Map(U16_GET_SUPPLEMENTARY(c, text[i + 1]));
      // The pair is rewritten only if the result needs two units as well, since the text cannot
      // shrink in place.
      if (U16_LENGTH(m) == 2) {
        text[i] = U16_LEAD(m);
        text[i + 1] = U16_TRAIL(m);
      }
      ++i;
    }
  }
  return length;
}

// Returns one of ICU's shared instances, which must not be closed, or null for an unknown form or
// when ICU cannot supply the data.
const UNormalizer2* Normalizer(NORM_FORM form) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* n = nullptr;
  switch (form) {
    case NormalizationC:
      n = unorm2_getNFCInstance(&status);
      break;
    case NormalizationD:
      n = unorm2_getNFDInstance(&status);
      break;
    case NormalizationKC:
      n = unorm2_getNFKCInstance(&status);
      break;
    case NormalizationKD:
      n = unorm2_getNFKDInstance(&status);
      break;
    default:
      return nullptr;
  }
  return U_SUCCESS(status) ? n : nullptr;
}

}  // namespace

uint32_t GetLastError() { return tLastError; }
void SetLastError(uint32_t code) { tLastError = code; }

// Reads the setting at each call. The whole value must be a decimal number from 1 to 65535; "1251"
// is taken, while "1251x", "0" and "70000" give the default.
uint32_t GetACP() {
  const char* v = std::getenv(YDWin32::kAnsiCodePageVariable);
  if (!v || !*v) return kDefaultAnsiCodePage;
  char* end = nullptr;
  unsigned long cp = std::strtoul(v, &end, 10);
  if (*end != 0 || cp == 0 || cp > 65535) return kDefaultAnsiCodePage;
  return uint32_t(cp);
}

namespace YDWin32 {
const char* UserLocale() {
  const char* v = std::getenv(YDWin32::kUserLocaleVariable);
  return v && *v ? v : kDefaultLocale;
}
// Finds out by really opening the converter, which then stays cached for the conversions. UTF-8
// needs none, as it is converted by separate ICU functions.
bool IsCodePageSupported(uint32_t codePage) {
  uint32_t cp = ResolveCodePage(codePage);
  return cp == CP_UTF8 || Converter(cp) != nullptr;
}
}  // namespace YDWin32

// Converts bytes to UTF-16 and returns the units written, or the units needed when dstUnits is 0.
// A srcBytes of -1 includes the terminator in the conversion and the count, so "abc" gives 4; an
// explicit length adds no terminator.
int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* src, int srcBytes, char16_t* dst,
                        int dstUnits) {
  if (!src || srcBytes == 0 || srcBytes < -1 || dstUnits < 0 || (dstUnits > 0 && !dst))
    return Fail(ERROR_INVALID_PARAMETER);
  uint32_t cp = ResolveCodePage(codePage);
  int32_t length = srcBytes == -1 ? int32_t(std::strlen(src)) + 1 : srcBytes;
  std::vector<char16_t> composite;

  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  if (cp == CP_UTF8) {
    if (flags & ~MB_ERR_INVALID_CHARS) return Fail(ERROR_INVALID_FLAGS);
    // Strict mode fails on malformed UTF-8; otherwise each malformed sequence becomes U+FFFD.
    if (flags & MB_ERR_INVALID_CHARS)
      u_strFromUTF8(U(dst), dstUnits, &written, src, length, &status);
    else
      u_strFromUTF8WithSub(U(dst), dstUnits, &written, src, length, 0xFFFD, nullptr, &status);
    if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    if (flags & ~(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS))
      return Fail(ERROR_INVALID_FLAGS);
    if ((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE)) return Fail(ERROR_INVALID_FLAGS);
    UConverter* conv = Converter(cp);
    if (!conv) return Fail(ERROR_INVALID_PARAMETER);
    UConverterToUCallback oldCb;
    const void* oldCtx;
    bool strict = flags & MB_ERR_INVALID_CHARS;
    // The stop callback makes ICU report bad bytes instead of substituting them. The converter is
    // cached, so the old callback is put back below, or later lenient calls on this thread would
    // be strict too.
    if (strict) ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, &oldCb, &oldCtx, &status);
    status = U_ZERO_ERROR;
    bool decompose = flags & MB_COMPOSITE;
    // Decomposition needs the complete converted text first, so it goes through a scratch buffer:
    // one call to measure, one to convert, then NFD into dst. Byte 0xE9 in page 1252 becomes
    // U+00E9 and then the two units U+0065 U+0301.
    if (decompose) {
      int32_t need = ucnv_toUChars(conv, nullptr, 0, src, length, &status);
      // Measuring without a buffer ends in an overflow status, and ICU functions return at once
      // when given a failed status.
      status = U_ZERO_ERROR;
      composite.resize(size_t(need) + 1);
      written = ucnv_toUChars(conv, U(composite.data()), need + 1, src, length, &status);
    } else {
      written = ucnv_toUChars(conv, U(dst), dstUnits, src, length, &status);
    }
    if (strict) {
      UErrorCode ignore = U_ZERO_ERROR;
      ucnv_setToUCallBack(conv, oldCb, oldCtx, nullptr, nullptr, &ignore);
    }
    // The truncated status means the input ended inside a multi-byte character.
    if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND || status == U_TRUNCATED_CHAR_FOUND)
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
    if (decompose && U_SUCCESS(status)) {
      const UNormalizer2* nfd = Normalizer(NormalizationD);
      status = U_ZERO_ERROR;
      written = unorm2_normalize(nfd, U(composite.data()), written, U(dst), dstUnits, &status);
    }
  }
  // An overflow is the normal outcome of a size query. The not-terminated warning means the output
  // filled dst exactly, which counts as success.
  if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) {
    if (dstUnits == 0) return written;
    if (status == U_BUFFER_OVERFLOW_ERROR) return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  if (U_FAILURE(status)) return Fail(ERROR_INVALID_PARAMETER);
  return written;
}

// Converts UTF-16 to bytes with the same length and size-query rules as MultiByteToWideChar. For
// other pages than UTF-8, what the page cannot hold is replaced by the default character, and
// usedDefaultChar tells whether that happened.
int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* src, int srcUnits, char* dst,
                        int dstBytes, const char* defaultChar, int* usedDefaultChar) {
  if (!src || srcUnits == 0 || srcUnits < -1 || dstBytes < 0 || (dstBytes > 0 && !dst))
    return Fail(ERROR_INVALID_PARAMETER);
  uint32_t cp = ResolveCodePage(codePage);
  int32_t length = srcUnits == -1 ? WideLength(src) + 1 : srcUnits;
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  if (cp == CP_UTF8) {
    // UTF-8 can encode every character, so a default character has no meaning there and asking for
    // one is an error.
    if (defaultChar || usedDefaultChar) return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~WC_ERR_INVALID_CHARS) return Fail(ERROR_INVALID_FLAGS);
    if (flags & WC_ERR_INVALID_CHARS)
      u_strToUTF8(dst, dstBytes, &written, U(src), length, &status);
    else
      u_strToUTF8WithSub(dst, dstBytes, &written, U(src), length, 0xFFFD, nullptr, &status);
    if (status == U_INVALID_CHAR_FOUND) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  } else {
    if (flags & ~(WC_NO_BEST_FIT_CHARS | WC_COMPOSITECHECK)) return Fail(ERROR_INVALID_FLAGS);
    UConverter* conv = Converter(cp);
    if (!conv) return Fail(ERROR_INVALID_PARAMETER);
    DefaultCharContext ctx{"?", 1, false};
    if (defaultChar && *defaultChar) {
      ctx.bytes = defaultChar;
      // A second byte of the default character counts only when the page has multi-byte
      // characters; a single-byte page takes just the first.
      ctx.length = ucnv_getMaxCharSize(conv) > 1 && defaultChar[1] ? 2 : 1;
    }
    UConverterFromUCallback oldCb;
    const void* oldCtx;
    ucnv_setFromUCallBack(conv, &SubstituteDefaultChar, &ctx, &oldCb, &oldCtx, &status);
    status = U_ZERO_ERROR;
    std::vector<char16_t> composed;
    const char16_t* from = src;
    if (flags & WC_COMPOSITECHECK) {
      // A base character and its marks become the precomposed character
      // where one exists, so the code page can hold it.
      UErrorCode nstatus = U_ZERO_ERROR;
      const UNormalizer2* nfc = Normalizer(NormalizationC);
      int32_t need = unorm2_normalize(nfc, U(src), length, nullptr, 0, &nstatus);
      nstatus = U_ZERO_ERROR;
      composed.resize(size_t(need) + 1);
      length = unorm2_normalize(nfc, U(src), length, U(composed.data()), need + 1, &nstatus);
      if (U_FAILURE(nstatus)) return Fail(ERROR_INVALID_PARAMETER);
      from = composed.data();
    }
    written = ucnv_fromUChars(conv, dst, dstBytes, U(from), length, &status);
    UErrorCode ignore = U_ZERO_ERROR;
    // Without this the cached converter would keep a pointer to ctx, which ends with this call.
    ucnv_setFromUCallBack(conv, oldCb, oldCtx, nullptr, nullptr, &ignore);
    if (usedDefaultChar) *usedDefaultChar = ctx.used ? 1 : 0;
  }
  if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING) {
    if (dstBytes == 0) return written;
    if (status == U_BUFFER_OVERFLOW_ERROR) return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  if (U_FAILURE(status)) return Fail(ERROR_INVALID_PARAMETER);
  return written;
}

// True when the texts are the same after simple lower-casing unit by unit;
// the collation of their lower-cased forms is then certainly equal.
bool SameLowered(const char16_t* a, const char16_t* b) {
  const char16_t* lower = Table<u_tolower>().data();
  for (;; ++a, ++b) {
    char16_t x = *a, y = *b;
    if (lower[x] == lower[y] && !U16_IS_SURROGATE(x)) {
      if (x == 0) return true;
      continue;
    }
    if (x != y) return false;  // a surrogate that differs
  }
}

// Orders null before any text and treats two nulls as equal. The quick check settles texts that
// differ at most in simple case without a collator or copies.
int lstrcmpiW(const char16_t* a, const char16_t* b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  if (SameLowered(a, b)) return 0;
  UCollator* coll = Collator();
  const char16_t* la = LowerCopy(a, tCollator.bufA);
  const char16_t* lb = LowerCopy(b, tCollator.bufB);
  return int(ucol_strcoll(coll, U(la), -1, U(lb), -1));
}

// The collator's sort key of the lower-cased copy lstrcmpiW collates: sort
// keys compare as bytes as the collator compares their texts. Texts that are
// the same but for case (lstrcmpiW's 0 before any collation) have the same
// lower-cased copy, so the same key.
static std::string OrderKeyOf(UCollator* coll, const char16_t* text) {
  const char16_t* lowered = LowerCopy(text, tCollator.bufA);
  std::string key(64, '\0');
  int32_t length = ucol_getSortKey(coll, U(lowered), -1, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
  // The returned length is the size needed, terminator included, even if the buffer was too small.
  // A length of 80 leads to a second call with 80 bytes and a key of 79.
  if (length > int32_t(key.size())) {
    key.assign(size_t(length), '\0');
    length = ucol_getSortKey(coll, U(lowered), -1, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
  }
  // The key's own terminating zero is left out.
  key.resize(length > 0 ? size_t(length - 1) : 0);
  return key;
}

// Comparing two of these strings orders their texts as lstrcmpiW would, as long as the locale did
// not change in between. Null gives an empty key.
std::string YDWin32::CaseBlindOrderKey(const char16_t* text) {
  if (!text) return std::string();
  UCollator* coll = Collator();
  // Bounds the memory by dropping everything at once. The check comes before the insertion, so the
  // map can reach 65537 entries.
  if (tCollator.orderKeys.size() > 65536) tCollator.orderKeys.clear();
  const std::u16string_view units(text);
  if (auto kept = tCollator.orderKeys.find(units); kept != tCollator.orderKeys.end()) return kept->second;
  return tCollator.orderKeys.emplace(std::u16string(units), OrderKeyOf(coll, text)).first->second;
}

int lstrcmpW(const char16_t* a, const char16_t* b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  return int(ucol_strcoll(Collator(), U(a), -1, U(b), -1));
}

uint32_t CharUpperBuffW(char16_t* text, uint32_t length) { return MapCase<u_toupper>(text, length); }
uint32_t CharLowerBuffW(char16_t* text, uint32_t length) { return MapCase<u_tolower>(text, length); }

// Zero can mean both "not normalized" and failure, so the last error is cleared on success and the
// caller tells them apart by it. With -1 the terminator is left out, unlike in NormalizeString.
int IsNormalizedString(NORM_FORM form, const char16_t* src, int srcLength) {
  const UNormalizer2* n = Normalizer(form);
  if (!n || !src || srcLength < -1) return Fail(ERROR_INVALID_PARAMETER);
  int32_t length = srcLength == -1 ? WideLength(src) : srcLength;
  if (HasUnpairedSurrogate(src, length)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  UErrorCode status = U_ZERO_ERROR;
  UBool yes = unorm2_isNormalized(n, U(src), length, &status);
  if (U_FAILURE(status)) return Fail(ERROR_INVALID_PARAMETER);
  tLastError = ERROR_SUCCESS;
  return yes ? 1 : 0;
}

// Measures first and writes only if the result fits. U+00E9 with its terminator takes 3 units in
// form D: a dstLength of 0 returns 3, and a dstLength of 2 returns -3 with
// ERROR_INSUFFICIENT_BUFFER.
int NormalizeString(NORM_FORM form, const char16_t* src, int srcLength, char16_t* dst, int dstLength) {
  const UNormalizer2* n = Normalizer(form);
  if (!n || !src || srcLength < -1 || srcLength == 0 || dstLength < 0 || (dstLength > 0 && !dst))
    return Fail(ERROR_INVALID_PARAMETER);
  int32_t length = srcLength == -1 ? WideLength(src) + 1 : srcLength;
  if (HasUnpairedSurrogate(src, length)) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  UErrorCode status = U_ZERO_ERROR;
  int32_t need = unorm2_normalize(n, U(src), length, nullptr, 0, &status);
  // Overflow is expected here, because no buffer was given.
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return Fail(ERROR_INVALID_PARAMETER);
  if (dstLength == 0) return need;
  if (need > dstLength) {
    tLastError = ERROR_INSUFFICIENT_BUFFER;
    return -need;
  }
  status = U_ZERO_ERROR;
  int32_t written = unorm2_normalize(n, U(src), length, U(dst), dstLength, &status);
  if (U_FAILURE(status)) return Fail(ERROR_INVALID_PARAMETER);
  return written;
}

// Writes one set of flags per unit, not per character, so each half of a surrogate pair is
// classified by itself. "A" gets C1_UPPER, C1_XDIGIT, C1_ALPHA and C1_DEFINED.
int GetStringTypeW(uint32_t infoType, const char16_t* src, int count, uint16_t* charTypes) {
  if (infoType != CT_CTYPE1 || !src || !charTypes || count == 0 || count < -1) return Fail(ERROR_INVALID_PARAMETER);
  int32_t length = count == -1 ? WideLength(src) + 1 : count;
  for (int32_t i = 0; i < length; ++i) {
    UChar32 c = src[i];
    uint16_t t = 0;
    int8_t cat = u_charType(c);
    if (u_isupper(c)) t |= C1_UPPER;
    if (u_islower(c)) t |= C1_LOWER;
    if (u_isdigit(c)) t |= C1_DIGIT;
    if (u_isUWhiteSpace(c)) t |= C1_SPACE;
    // u_ispunct covers only the punctuation categories, so symbols such as "+" and "$" are added
    // by category.
    if (u_ispunct(c) || cat == U_MATH_SYMBOL || cat == U_CURRENCY_SYMBOL || cat == U_MODIFIER_SYMBOL ||
        cat == U_OTHER_SYMBOL)
      t |= C1_PUNCT;
    if (cat == U_CONTROL_CHAR) t |= C1_CNTRL;
    if (u_isblank(c)) t |= C1_BLANK;
    if (u_isxdigit(c)) t |= C1_XDIGIT;
    if (u_isalpha(c)) t |= C1_ALPHA;
    if (u_isdefined(c)) t |= C1_DEFINED;
    charTypes[i] = t;
  }
  return 1;
}
