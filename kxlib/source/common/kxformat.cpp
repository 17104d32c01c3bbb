/*
 * Forwards fixed argument lists to kx_format and returns the string reference it gives back, so a
 * result can be used directly in a larger expression; the one C string argument is replaced by an
 * empty string when it is null.
 */
#include "kx/kxformat.h"

TXString& kx_format_real(TXString& out, const TXString& format, const double& value) {
  return kx_format(out, format, value);
}

TXString& kx_format_text_cstring(TXString& out, const TXString& format, const TXString& text, const char* cstring) {
  return kx_format(out, format, text, cstring ? cstring : "");
}
TXString& kx_format_text_short(TXString& out, const TXString& format, const TXString& text, int16_t value) {
  return kx_format(out, format, text, value);
}
TXString& kx_format_texts_real_char(TXString& out, const TXString& format, const TXString& first,
                                    const TXString& second, double value, char character) {
  return kx_format(out, format, first, second, value, character);
}
TXString& kx_format_three_int64(TXString& out, const TXString& format, int64_t a, int64_t b, int64_t c) {
  return kx_format(out, format, a, b, c);
}
