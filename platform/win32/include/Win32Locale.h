// The Windows locale queries the plug-ins call for the user's number and
// time formats, answered from the user locale of the stand-in system
// (Win32Text.h).
#pragma once

#include <cstdint>

using LCID = uint32_t;
using LCTYPE = uint32_t;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x000F;

// The text of one locale item in the ANSI code page, zero-terminated. size 0
// answers the bytes needed (terminator included); a buffer that is too small
// or an item the stand-in does not know answers 0.
int GetLocaleInfoA(LCID locale, LCTYPE type, char* data, int size);

// The identifier of the user locale (primary language in the low 10 bits,
// sublanguage in the next 6): ICU's identifier of the stand-in system's user
// locale; 0x0409 (English, United States) when ICU knows none for it.
LCID GetUserDefaultLCID();
// The user's language: the low 16 bits of the user locale's identifier.
uint16_t GetUserDefaultLangID();
// Whether a byte opens a two-byte character in the ANSI code page
// (Win32Text.h); false in every single-byte code page.
int32_t IsDBCSLeadByte(uint8_t byte);

// The system time record: 16-bit fields.
struct SYSTEMTIME {
  uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

// The time of day of the record in the locale's standard time format (hours,
// minutes and seconds, as ICU's medium time style of the user locale
// writes them; the narrow and no-break spaces it may use become plain
// blanks), in the ANSI code page, zero-terminated. Only flags 0 and no
// picture of its own are understood. size 0 answers the bytes needed; a
// buffer that is too small, a time outside the day or a null record
// answers 0.
int GetTimeFormatA(LCID locale, uint32_t flags, const SYSTEMTIME* time, const char* format, char* data, int size);
