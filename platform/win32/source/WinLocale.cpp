// Locale items from ICU's number symbols of the user locale; the time of
// day in ICU's medium time style of that locale.
#include "Win32Locale.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cstring>
#include <string>

#include "Win32Text.h"

namespace {

// The units in the ANSI code page, zero-terminated, into the caller's
// buffer; size 0 answers the bytes needed.
int AnswerNarrow(const UChar* units, int32_t length, char* data, int size) {
  char narrow[256];
  int bytes = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const char16_t*>(units), length, narrow,
                                  int(sizeof(narrow)) - 1, nullptr, nullptr);
  if (bytes <= 0 && length > 0) return 0;
  narrow[bytes] = 0;
  int needed = bytes + 1;
  if (size == 0) return needed;
  if (!data || size < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, narrow, size_t(needed));
  return needed;
}

}  // namespace

int GetLocaleInfoA(LCID, LCTYPE type, char* data, int size) {
  UNumberFormatSymbol symbol;
  if (type == LOCALE_SDECIMAL)
    symbol = UNUM_DECIMAL_SEPARATOR_SYMBOL;
  else if (type == LOCALE_STHOUSAND)
    symbol = UNUM_GROUPING_SEPARATOR_SYMBOL;
  else {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, YDWin32::UserLocale(), nullptr, &status);
  if (U_FAILURE(status)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  UChar units[16];
  int32_t length = unum_getSymbol(format, symbol, units, 16, &status);
  unum_close(format);
  if (U_FAILURE(status) || length < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AnswerNarrow(units, length, data, size);
}

LCID GetUserDefaultLCID() {
  uint32_t id = uloc_getLCID(YDWin32::UserLocale());
  return id ? LCID(id) : LCID(0x0409);
}

uint16_t GetUserDefaultLangID() { return uint16_t(GetUserDefaultLCID() & 0xFFFF); }

// The lead-byte ranges of the four double-byte code pages.
int32_t IsDBCSLeadByte(uint8_t b) {
  switch (GetACP()) {
    case 932:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936:
    case 949:
    case 950:
      return b >= 0x81 && b <= 0xFE;
    default:
      return 0;
  }
}

int GetTimeFormatA(LCID, uint32_t flags, const SYSTEMTIME* time, const char* format, char* data, int size) {
  if (flags != 0 || format) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (!time || time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59 || time->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Only the time of day is written, so it is placed on a fixed day and
  // formatted in UTC, where no clock change can shift it.
  static const UChar kUtc[] = {'U', 'T', 'C', 0};
  const UDate at = ((time->wHour * 60.0 + time->wMinute) * 60.0 + time->wSecond) * 1000.0 + time->wMilliseconds;
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* formatter = udat_open(UDAT_MEDIUM, UDAT_NONE, YDWin32::UserLocale(), kUtc, -1, nullptr, 0, &status);
  UChar units[64];
  int32_t length = U_SUCCESS(status) ? udat_format(formatter, at, units, 64, nullptr, &status) : 0;
  if (formatter) udat_close(formatter);
  if (U_FAILURE(status) || length <= 0 || length >= 64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (int32_t i = 0; i < length; ++i)
    if (units[i] == 0x202F || units[i] == 0x00A0) units[i] = ' ';
  return AnswerNarrow(units, length, data, size);
}
