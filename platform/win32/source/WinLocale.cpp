// Locale items from ICU's number symbols of the user locale.
#include "Win32Locale.h"

#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cstring>
#include <string>

#include "Win32Text.h"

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
  char narrow[64];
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

LCID GetUserDefaultLCID() {
  uint32_t id = uloc_getLCID(YDWin32::UserLocale());
  return id ? LCID(id) : LCID(0x0409);
}
