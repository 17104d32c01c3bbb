// Number texts with decimals, separators and the document's zero settings.
#include "kx/kxvalueformat.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/tools/StringConv.h"
#include "kx/kxconversions.h"
#include "kx/kxcoord.h"
#include "kx/kxhostvars.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxstrings.h"
#include "kx/kxunit.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

void ReplaceSeparators(TXString& text, char16_t separator) {
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) == u',' || text.GetAt(i) == u'.') text.SetAt(i, separator);
}

bool HostFlag(int16_t number) {
  uint8_t value = 0;
  return gSDK && gSDK->GetHostVariable(number, &value) && value != 0;
}

}  // namespace

void kx_format_real(double value, TXString& out, int16_t decimals, const int16_t& decimal) {
  out.Clear();
  if (kx_is_undefined(value)) return;
  if (decimals != 0)
    out = TXString::FromDouble(value, decimals, true);
  else if (value > -2147483647.0 && value < 2147483647.0)
    out = TXString::FromInt64(kx_round(value));
  else
    out = TXString::FromDouble(value, 0, true);
  ReplaceSeparators(out, char16_t(decimal));
}

void kx_format_number(double value, TXString& out, int16_t decimals, const int16_t& decimal) {
  kx_format_real(value, out, decimals, decimal);
}

void kx_strip_leading_zero(int16_t decimal, TXString& text) {
  auto c = char16_t(decimal);
  if (c == u' ') return;
  size_t first = (text.GetLength() > 0 && text.GetAt(size_t(0)) == u'-') ? 1 : 0;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t ch = text.GetAt(i);
    if (ch == c) {
      if (i > first) text.Delete(first, i - first);
      return;
    }
    if (ch != u'-' && ch != u'0') return;
  }
}

void kx_round_number_text(TXString& text, int32_t decimals, bool keepSuffix, bool leadingZero, bool trailingZeros) {
  char16_t separator = 0;
  TXString q = text;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    if (c == u',' || c == u'.') separator = c;
    if (c == u',') q.SetAt(i, u'.');
  }
  size_t m = 0;
  bool found = false;
  for (size_t i = q.GetLength(); i-- > 0;) {
    char16_t c = q.GetAt(i);
    if (IsDigit(c) || c == u'.') {
      m = i + 1;
      found = true;
      break;
    }
  }
  TXString numeric = found ? q.Left(m) : q;
  TXString suffix = found ? q.Mid(m) : TXString();
  if (separator == 0 || decimals > 19) {
    if (!keepSuffix && !suffix.IsEmpty()) text = text.Left(m);
    return;
  }
  double x = numeric.atof();
  TXString r;
  kx_format_real(x, r, int16_t(decimals), int16_t(separator));
  size_t len = r.GetLength();
  if (len >= 2 && r.GetAt(len - 1) == u'0') {
    size_t o = len - 1;
    while (o > 1 && r.GetAt(o - 1) == u'0') --o;
    bool keep = trailingZeros;
    for (size_t i = o + 1; !keep && i < numeric.GetLength(); ++i)
      if (numeric.GetAt(i) != u'0') keep = true;
    if (!keep) {
      char16_t before = r.GetAt(o - 1);
      r.Truncate(before == u'.' || before == u',' ? o - 1 : o);
    }
  }
  if (!leadingZero) kx_strip_leading_zero(int16_t(separator), r);
  ReplaceSeparators(r, separator);
  if (keepSuffix && !suffix.IsEmpty()) r += suffix;
  text = r;
}

void kx_round_number_text_doc(CallBackBlock*, TXString& text, int32_t decimals, bool keepSuffix) {
  kx_round_number_text(text, decimals, keepSuffix, HostFlag(164), HostFlag(165));
}

void kx_apply_number_display(CallBackBlock* cb, TXString& text, int16_t decimals, int16_t keepSuffix) {
  kx_round_number_text_doc(cb, text, decimals, keepSuffix != 0);
}

TXString kx_real_to_text(double value, int32_t decimals) {
  TXString text = TXString::FromDouble(value, 30, true);
  kx_use_locale_decimal_separator(gHostCallBack, text);
  kx_round_number_text(text, decimals, false, true, false);
  return text;
}

double kx_parse_number(const TXString& text) {
  TXString copy = text;
  if (copy.IsEmpty()) return -9876.0;
  int64_t first = -1, last = -1;
  for (size_t i = 0; i < copy.GetLength(); ++i)
    if (copy.GetAt(i) != u' ') {
      if (first < 0) first = int64_t(i);
      last = int64_t(i);
    }
  if (first < 0) return -9876.0;
  bool digit = false;
  for (int64_t i = first; i <= last; ++i) digit = digit || IsDigit(copy.GetAt(i));
  if (!digit) return -9876.0;
  for (size_t i = 0; i < copy.GetLength(); ++i)
    if (copy.GetAt(i) == u',') copy.SetAt(i, u'.');
  return copy.atof();
}

bool kx_is_expression(const TXString& text) {
  bool seenNonBlank = false;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    if (c == u'*' || c == u'+' || c == u'/' || c == u':') return true;
    if (c == u'-' && seenNonBlank) return true;
    if (c != u' ') seenNonBlank = true;
  }
  return false;
}

namespace {

// A typed length in host units (millimetres). An expression goes to the
// SDK's string converter; a text it cannot read (a feet-and-inches text such
// as 5'-6" looks like a difference) is handed to the dimension parser before
// it counts as unreadable, so that a failed read is never reported as a
// value (the converter's plain answer would be 0).
bool ReadDimension(CallBackBlock*, const TXString& text, double& value) {
  if (kx_is_expression(text)) {
    double v = 0;
    if (YDFC::Tools::YDStringConv(text).GetDimension(v)) {
      value = v;
      return true;
    }
  }
  double v = 0;
  if (!gSDK || !gSDK->ParseDimension(text, v)) return false;
  value = v;
  return true;
}

}  // namespace

bool kx_parse_dimension(CallBackBlock* doc, const TXString& text, double& out) {
  out = -9876.0;
  double value = 0;
  if (!ReadDimension(doc, text, value)) return false;
  out = kx_divide_by_1000(value);
  return true;
}

bool kx_parse_dimension_raw(CallBackBlock* doc, const TXString& text, double& out) {
  out = -9876.0;
  double value = 0;
  if (!ReadDimension(doc, text, value)) return false;
  out = value;
  return true;
}

void kx_format_scaled(const double& millimetres, TXString& out, int16_t decimals, const TXString& suffix,
                      const int16_t& decimal) {
  // The document units of one metre, as the host converts its length.
  const double perMetre = gSDK ? gSDK->LengthToDocumentUnits(1000.0) : 1000.0;
  kx_format_real(perMetre * millimetres * 0.001, out, decimals, decimal);
  if (!suffix.IsEmpty()) out += suffix;
}

void kx_format_length(CallBackBlock*, double value, TXString& out, bool useFirstPrecision) {
  out.Clear();
  if (!(kx_is_equal(value, 0) || value > 0)) return;
  kxunit units;
  units.load_document_units();
  if (useFirstPrecision) units.mirror_unit_settings();
  units.format_dimension(value, out);
}

void kx_format_area(CallBackBlock*, double value, TXString& out, bool useFirstPrecision) {
  out.Clear();
  if (value < 0) return;
  kxunit units;
  units.load_document_units();
  if (useFirstPrecision) units.mirror_unit_settings();
  units.select_area_unit();
  units.format_value(out, value, 11);
}

void kx_format_metres_choice(CallBackBlock* cb, double metres, bool first, TXString& out) {
  out.Clear();
  KXXCoord length;
  length.set_metres(metres);
  length.snap_integral();
  length.format(cb, first, out);
}
void kx_format_metres(CallBackBlock* cb, double metres, TXString& out) { kx_format_metres_choice(cb, metres, true, out); }
void kx_format_metres_second(CallBackBlock* cb, double metres, TXString& out) {
  kx_format_metres_choice(cb, metres, false, out);
}

namespace {

// Formats with some preferences changed for the while, each written (and
// put back) through the bracket of variable 9871.
void FormatWithPreferences(CallBackBlock* cb, double value, TXString& out,
                           std::initializer_list<std::pair<int16_t, int16_t>> pairs, bool always) {
  struct Changed {
    int16_t preference;
    int32_t old;
  };
  std::vector<Changed> changed;
  // Integers, -9876 when unreadable; read into a zeroed word, since the host
  // writes only the two low bytes of the precisions 162 and 169.
  auto integer = [cb](int16_t n) {
    bool ok = false;
    const int32_t v = kx_get_preference_int0_ok(cb, n, ok);
    return ok ? v : int32_t(-9876);
  };
  for (auto [first, second] : pairs) {
    const int32_t a = integer(first), b = integer(second);
    if (!always && a == b) continue;
    // The host keeps these as 32-bit numbers: read and written as such.
    kx_set_host_variable_int(gHostCallBack, first, b, true);
    changed.push_back({first, a});
  }
  out.Clear();
  if (gSDK) gSDK->FormatDimension(value, out);
  for (const Changed& c : changed) kx_set_host_variable_int(gHostCallBack, c.preference, c.old, true);
}

}  // namespace

void kx_format_dimension_alt_units(CallBackBlock* cb, double value, TXString& out) {
  FormatWithPreferences(cb, value, out, {{162, 169}, {171, 172}, {188, 189}}, false);
}

void kx_format_dimension_alt_dual(CallBackBlock* cb, double value, TXString& out) {
  FormatWithPreferences(cb, value, out, {{212, 219}, {221, 222}}, true);
}
