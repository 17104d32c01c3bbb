// The Windows comparison and narrow case-mapping functions the SDK calls,
// over ICU collation: CompareStringW, CompareStringEx, StrCmpLogicalW,
// LCMapStringA and the runtime's _mbbtype for double-byte code pages.
#pragma once

#include <cstdint>

// Locale identifiers.
inline constexpr uint32_t LOCALE_USER_DEFAULT = 0x0400;
inline constexpr uint32_t LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr uint32_t LOCALE_INVARIANT = 0x007F;
// CompareStringEx: a null locale name is the user's default locale.
inline constexpr const char16_t* LOCALE_NAME_USER_DEFAULT = nullptr;
inline constexpr const char16_t LOCALE_NAME_INVARIANT[] = u"";
inline constexpr const char16_t LOCALE_NAME_SYSTEM_DEFAULT[] = u"!x-sys-default-locale";

// Comparison flags.
inline constexpr uint32_t NORM_IGNORECASE = 0x00000001;
inline constexpr uint32_t NORM_IGNORENONSPACE = 0x00000002;
inline constexpr uint32_t NORM_IGNORESYMBOLS = 0x00000004;
inline constexpr uint32_t SORT_DIGITSASNUMBERS = 0x00000008;
inline constexpr uint32_t LINGUISTIC_IGNORECASE = 0x00000010;
inline constexpr uint32_t LINGUISTIC_IGNOREDIACRITIC = 0x00000020;
inline constexpr uint32_t SORT_STRINGSORT = 0x00001000;
inline constexpr uint32_t NORM_IGNOREKANATYPE = 0x00010000;
inline constexpr uint32_t NORM_IGNOREWIDTH = 0x00020000;
inline constexpr uint32_t NORM_LINGUISTIC_CASING = 0x08000000;

// Comparison answers; 0 is a failure (GetLastError tells why).
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

// LCMapString flags.
inline constexpr uint32_t LCMAP_LOWERCASE = 0x00000100;
inline constexpr uint32_t LCMAP_UPPERCASE = 0x00000200;

// _mbbtype: the type argument tells what the byte before was.
inline constexpr int _MBC_SINGLE = 0;
inline constexpr int _MBC_LEAD = 1;
inline constexpr int _MBC_TRAIL = 2;
inline constexpr int _MBC_ILLEGAL = -1;

// Linguistic comparison of two texts (lengths -1: zero-terminated) in a
// locale: CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, 0 on bad input.
// Without SORT_STRINGSORT hyphens and apostrophes weigh least ("word sort").
int CompareStringW(uint32_t locale, uint32_t flags, const char16_t* a, int lengthA, const char16_t* b, int lengthB);
// The same by locale name ("en-US"); version, reserved and param must be null
// or 0.
int CompareStringEx(const char16_t* localeName, uint32_t flags, const char16_t* a, int lengthA, const char16_t* b,
                    int lengthB, void* version, void* reserved, intptr_t param);
// Case-insensitive order in which runs of digits compare as numbers:
// negative, 0 or positive. A null text sorts first.
int StrCmpLogicalW(const char16_t* a, const char16_t* b);
// Case mapping of narrow text of the ANSI code page; src and dst may be the
// same buffer. dstBytes 0 answers the bytes needed; 0 on failure.
int LCMapStringA(uint32_t locale, uint32_t flags, const char* src, int srcBytes, char* dst, int dstBytes);
// The kind of byte c on the ANSI code page, judged after a byte of kind type
// (_MBC_LEAD: c must be a trail byte). Single-byte code pages answer
// _MBC_SINGLE for every byte after a non-lead byte.
int _mbbtype(unsigned char c, int type);
