// The user's decimal separator.
#include "kx/kxlocale.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "Win32Locale.h"

void kx_get_decimal_separator(char16_t& out) {
  char buffer[4] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, int(sizeof(buffer))) > 0) {
    out = char16_t(int16_t(static_cast<signed char>(buffer[0])));
    return;
  }
  out = u',';
  if (!gSDK) return;
  double length = 14743146.0;
  for (int attempt = 0; attempt < 8; ++attempt, length *= 1.4) {
    TXString text;
    gSDK->FormatDimension(length, text);
    for (size_t i = text.GetLength(); i-- > 0;) {
      char16_t c = text.GetAt(i);
      if (c == u',' || c == u'.') {
        out = c;
        return;
      }
    }
  }
}

char16_t kx_decimal_separator() {
  char16_t separator = u',';
  kx_get_decimal_separator(separator);
  return separator;
}
