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

void kx_line_weight_text(int16_t weight, int16_t unit, TXString& out) {
  out.Clear();
  if (weight < 0) return;
  if (unit == 2) {
    out = TXString::FromInt64(weight);
  } else if (unit == 3) {
    const double v = kx_line_weight_to_points(weight, weight <= 255);
    const double shown = v > 0 ? v : 1.0;
    int a = 0, b = 1;
    if (kx_real_to_fraction(shown, a, b))
      kx_fraction_text(a, b, out);
    else
      out = Fixed("%.3f", shown);
  } else {
    out = Fixed("%.2f", kx_line_weight_to_mm(weight, weight <= 255));
  }
}

void kx_get_line_thickness_text(CallBackBlock* cb, int16_t t, TXString& out) {
  out.Clear();
  bool ok = false;
  int16_t u = kx_get_preference_short_ok(cb, 50, ok);
  if (!ok || u < 1 || u > 3) u = 1;
  TXString text, number;
  if (u == 1) kx_get_thickness_template_mm(cb, text);
  else if (u == 2) kx_get_thickness_template_mils(cb, text);
  else kx_get_thickness_template_points(cb, text);
  // Points show at least 1, a non-positive thickness too.
  kx_line_weight_text(u == 3 && t < 0 ? int16_t(0) : t, u, number);
  kx_insert_params(text, number);
  kx_use_locale_decimal_separator(cb, text);
  out = text;
}
