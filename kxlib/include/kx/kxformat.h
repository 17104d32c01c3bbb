// Texts of the KX library made from printf-style formats through the SDK
// formatter (CFormatString): every conversion has its C meaning.
#pragma once

#include "CFormatString.h"
#include "TXString.h"

// The format expanded with the arguments in order.
template <class... A>
TXString& kx_format(TXString& out, const TXString& format, const A&... args) {
  CFormatString formatter(format);
  (formatter << ... << args);
  out = formatter.Format();
  return out;
}

// The same under the name the diagnostics use for their argument lists
// (a 16-bit number, a text, a 16-bit number, ...).
template <class... A>
TXString& kx_format_with(TXString& out, const TXString& format, const A&... args) {
  return kx_format(out, format, args...);
}

// One real number with a printf-style format ("%f" gives six decimals).
TXString& kx_format_real(TXString& out, const TXString& format, const double& value);

// The fixed argument lists of the KX small services.
TXString& kx_format_text_cstring(TXString& out, const TXString& format, const TXString& text, const char* cstring);
TXString& kx_format_text_short(TXString& out, const TXString& format, const TXString& text, int16_t value);
TXString& kx_format_texts_real_char(TXString& out, const TXString& format, const TXString& first,
                                    const TXString& second, double value, char character);
TXString& kx_format_three_int64(TXString& out, const TXString& format, int64_t a, int64_t b, int64_t c);
