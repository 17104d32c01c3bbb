// The Windows text functions the SDK calls, for 16-bit UTF-16 units
// (char16_t). Code pages, case mapping, comparison and normalisation are done
// by ICU underneath. Two system settings that Windows keeps per machine are
// process-wide here: the ANSI code page (1252 unless the host sets another)
// and the user locale used by the linguistic comparison ("en_US").
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

// Code page identifiers.
inline constexpr uint32_t CP_ACP = 0;
inline constexpr uint32_t CP_OEMCP = 1;
inline constexpr uint32_t CP_MACCP = 2;
inline constexpr uint32_t CP_THREAD_ACP = 3;
inline constexpr uint32_t CP_UTF8 = 65001;

// MultiByteToWideChar flags.
inline constexpr uint32_t MB_PRECOMPOSED = 0x1;
inline constexpr uint32_t MB_COMPOSITE = 0x2;
inline constexpr uint32_t MB_USEGLYPHCHARS = 0x4;
inline constexpr uint32_t MB_ERR_INVALID_CHARS = 0x8;

// WideCharToMultiByte flags.
inline constexpr uint32_t WC_ERR_INVALID_CHARS = 0x80;
inline constexpr uint32_t WC_NO_BEST_FIT_CHARS = 0x400;
// Composes base characters and their combining marks before converting.
inline constexpr uint32_t WC_COMPOSITECHECK = 0x200;

// GetLastError codes these functions set.
inline constexpr uint32_t ERROR_SUCCESS = 0;
inline constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr uint32_t ERROR_INVALID_FLAGS = 1004;
inline constexpr uint32_t ERROR_NO_UNICODE_TRANSLATION = 1113;

// GetStringTypeW, CT_CTYPE1 classes.
inline constexpr uint32_t CT_CTYPE1 = 0x1;
inline constexpr uint16_t C1_UPPER = 0x0001;
inline constexpr uint16_t C1_LOWER = 0x0002;
inline constexpr uint16_t C1_DIGIT = 0x0004;
inline constexpr uint16_t C1_SPACE = 0x0008;
inline constexpr uint16_t C1_PUNCT = 0x0010;
inline constexpr uint16_t C1_CNTRL = 0x0020;
inline constexpr uint16_t C1_BLANK = 0x0040;
inline constexpr uint16_t C1_XDIGIT = 0x0080;
inline constexpr uint16_t C1_ALPHA = 0x0100;
inline constexpr uint16_t C1_DEFINED = 0x0200;

enum NORM_FORM : int32_t {
  NormalizationOther = 0,
  NormalizationC = 0x1,
  NormalizationD = 0x2,
  NormalizationKC = 0x5,
  NormalizationKD = 0x6,
};

// Narrow text of a code page to UTF-16. srcBytes -1: zero-terminated, the
// terminator included. dstUnits 0: answers the units needed. 0 on failure
// (GetLastError tells why). Invalid input becomes U+FFFD (UTF-8) or the code
// page's replacement unless MB_ERR_INVALID_CHARS is given.
int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* src, int srcBytes, char16_t* dst,
                        int dstUnits);

// UTF-16 to narrow text of a code page. Units the code page cannot hold become
// defaultChar (or the code page's own replacement when it is null), and
// *usedDefaultChar is set; no best-fit substitution is made. For UTF-8,
// defaultChar and usedDefaultChar must be null and unpaired surrogates become
// U+FFFD (EF BF BD) unless WC_ERR_INVALID_CHARS is given.
int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* src, int srcUnits, char* dst,
                        int dstBytes, const char* defaultChar, int* usedDefaultChar);

// Linguistic comparison that ignores letter case, in the user locale, of two
// zero-terminated texts: negative, 0 or positive. A null text sorts first.
int lstrcmpiW(const char16_t* a, const char16_t* b);
// The same comparison with case.
int lstrcmpW(const char16_t* a, const char16_t* b);

// Simple case mapping in place, unit by unit (surrogate pairs as one
// character); the length never changes. Answers the number of units handled.
uint32_t CharUpperBuffW(char16_t* text, uint32_t length);
uint32_t CharLowerBuffW(char16_t* text, uint32_t length);

// srcLength -1: zero-terminated.
int IsNormalizedString(NORM_FORM form, const char16_t* src, int srcLength);
// Answers the length written; dstLength 0 answers an estimate of the room
// needed; a room that is too small answers the negated estimate with
// ERROR_INSUFFICIENT_BUFFER; other failures answer 0.
int NormalizeString(NORM_FORM form, const char16_t* src, int srcLength, char16_t* dst, int dstLength);

// Character classes of count units (count -1: zero-terminated).
int GetStringTypeW(uint32_t infoType, const char16_t* src, int count, uint16_t* charTypes);

uint32_t GetACP();
uint32_t GetLastError();
void SetLastError(uint32_t code);

// Settings of the stand-in system. Both live in the process environment, so
// every module sees the value the host set, as every program on Windows sees
// the machine's; setting them needs no link to these functions.
namespace YDWin32 {
inline constexpr const char* kAnsiCodePageVariable = "YD_ANSI_CODEPAGE";
inline constexpr const char* kUserLocaleVariable = "YD_USER_LOCALE";
inline void SetAnsiCodePage(uint32_t codePage) {
  setenv(kAnsiCodePageVariable, std::to_string(codePage).c_str(), 1);
}
inline void SetUserLocale(const char* locale) {
  setenv(kUserLocaleVariable, locale && *locale ? locale : "en_US", 1);
}
const char* UserLocale();
// True when the code page is one the stand-in can convert.
bool IsCodePageSupported(uint32_t codePage);
// The key of a zero-terminated text in lstrcmpiW's order, in the user locale
// as set now: two keys compare as bytes (std::string's order) as lstrcmpiW
// compares their texts, equal keys where it answers 0. For ordering many
// comparisons of the same texts by one key each.
std::string CaseBlindOrderKey(const char16_t* text);
}  // namespace YDWin32
