// Texts of fill styles, old pen and fill types and line thicknesses.
#include "kx/kxstyletexts.h"

#include <cstdio>

#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxtextutils.h"

namespace {

constexpr const char* kFillStyles = "RUZovededIzedodizu1/Strings/14539 kKXFillstylePulldownMenuStrings.ydstrings";
constexpr const char* kOldTypes = "RUZovededIzedodizu1/Strings/14555 kKXPenOrFillTypesOld.ydstrings";
constexpr const char* kTemplates = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";

void NameOrNumber(CallBackBlock* cb, const char* file, int16_t n, TXString& out) {
  out.Clear();
  if (n >= 1 && n <= 8)
    kx_get_string_nr(cb, out, TXString(file), n);
  else
    out = TXString::FromInt64(n);
}

TXString Fixed(const char* format, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return TXString(buffer);
}

}  // namespace

void kx_get_fill_style_name(CallBackBlock* cb, int16_t style, TXString& out) {
  out.Clear();
  if (style >= 1 && style <= 8) kx_get_string_nr(cb, out, TXString(kFillStyles), style);
}

void kx_get_fill_style_text(CallBackBlock* cb, int16_t style, TXString& out) { NameOrNumber(cb, kFillStyles, style, out); }

void kx_get_old_pen_fill_type_text(CallBackBlock* cb, int16_t type, TXString& out) {
  NameOrNumber(cb, kOldTypes, type, out);
}

void kx_get_thickness_template_mm(CallBackBlock* cb, TXString& out) { kx_get_string_nr(cb, out, TXString(kTemplates), 29); }
void kx_get_thickness_template_mils(CallBackBlock* cb, TXString& out) {
  kx_get_string_nr(cb, out, TXString(kTemplates), 30);
}
void kx_get_thickness_template_points(CallBackBlock* cb, TXString& out) {
  kx_get_string_nr(cb, out, TXString(kTemplates), 31);
}

void kx_get_line_thickness_text(CallBackBlock* cb, int16_t t, TXString& out) {
  out.Clear();
  bool ok = false;
  int16_t u = kx_get_preference_short_ok(cb, 50, ok);
  if (!ok || u < 1 || u > 3) u = 1;
  TXString text, number;
  if (u == 1) {
    // Above 255 (unsigned) a thickness is mils, else the host converts it.
    const double v = kx_line_weight_to_mm(t, uint16_t(t) <= 255);
    kx_get_thickness_template_mm(cb, text);
    if (v >= 0) number = Fixed("%.2f", v);
  } else if (u == 2) {
    kx_get_thickness_template_mils(cb, text);
    if (t >= 0) number = TXString::FromInt64(t);
  } else {
    const double v = t <= 0 ? 0.0 : kx_line_weight_to_points(t, t <= 255);
    const double shown = v > 0 ? v : 1.0;
    kx_get_thickness_template_points(cb, text);
    int a = 0, b = 1;
    if (kx_real_to_fraction(shown, a, b))
      kx_fraction_text(a, b, number);
    else
      number = Fixed("%.3f", shown);
  }
  kx_insert_params(text, number);
  kx_use_locale_decimal_separator(cb, text);
  out = text;
}
