// Texts of values in a stamp unit: the SIA notation, lengths, areas and
// volumes through the host's number formatting, signs, the blank before the
// unit mark, and lengths read back from a text.
#include <cmath>
#include <cstdlib>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxcustomunits.h"
#include "kx/kxlocale.h"
#include "kx/kxmeasures.h"
#include "kx/kxnumeric.h"
#include "kx/kxstampunit.h"
#include "kx/kxunit.h"
#include "kx/kxvalueformat.h"
#include "ydfc/tools/StringConv.h"

using YDFC::Tools::YDStringConv;

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kSquareMetresPerSquareInch = 0.00064516;

// The tolerance is absolute, so it suits values of everyday size in metres or millimetres; it does
// not grow with large operands.
bool Eq(double a, double b) { return std::fabs(a - b) < 1e-10; }
bool IsZero(double v) { return std::fabs(v) < 1e-10; }
// An empty text yields 0, which equals no sign character, so the sign tests below need no length
// check of their own.
char16_t First(const TXString& t) { return t.IsEmpty() ? char16_t(0) : t.GetAt(size_t(0)); }
TXString Int(int32_t v) { return TXString::FromInt64(v); }

}  // namespace

// ---- SIA notation ----

void kxse::sia_layout(bool& separatorPart, int32_t& superscriptDigits, int32_t& lowestExponent) const {
  // The default branch sets all three outputs as well, so the caller's starting values never
  // survive. For code 4 with d = 3 this gives one superscript digit, lowest exponent -3 and a
  // separator; with d = 0 it gives no superscript, exponent 0 and no separator, so only whole
  // metres are written.
  const int32_t d = decimals();
  int32_t digits = d;
  switch (effective_code()) {
    case 2:
      digits = d + 1, lowestExponent = -3 - d, separatorPart = true;
      break;
    case 4:
      digits = d - 2, lowestExponent = -d, separatorPart = d > 0;
      break;
    case 5:
      digits = d - 5, lowestExponent = 3 - d, separatorPart = d > 3;
      break;
    default:
      digits = d, lowestExponent = -2 - d, separatorPart = true;
      break;
  }
  // A negative count means the chosen decimals end before the superscript starts; code 4 with d =
  // 1 gives -1, which becomes 0.
  superscriptDigits = digits > 0 ? digits : 0;
}

// Writes the magnitude as metres and two centimetre digits in plain, with what lies below the
// centimetre in superscript, and puts the sign in front last. With code 4, d = 3 and a step of
// 0.001, the value 2.345 becomes plain 2.34 and superscript 5. Below one metre the variant keeps
// the leading zero: 0.125 is 0.12 with superscript 5, without the variant 12 with superscript 5.
void kxse::format_sia(CallBackBlock* cb, double v, bool variant, char16_t separator, TXString& plain,
                      TXString& superscript) const {
  plain.Clear();
  superscript.Clear();
  // rounding_step reads the same preference, so the step and the extra digit that r25 adds further
  // down must stay in agreement.
  const int16_t r = kx_get_preference_short(cb, 189);
  const bool r25 = r == 1;
  const double s = rounding_step(cb);
  const bool neg = v < -1e-10;
  const double value = v;
  // Rounding works on the magnitude, so halves of negative values move away from zero. The
  // original stays in value for the sign.
  if (neg) v = -v;
  // Rounded to the unit's step, halves going up.
  const double n = std::floor(v / s);
  double lo = n * s, hi = (n + 1) * s;
  // A value that already lies on a step is taken over unchanged, so the multiplication n * s adds
  // no noise to it.
  if (Eq(v, lo)) lo = v;
  if (Eq(v, hi)) hi = v;
  // Halves are told by the tolerance: the two distances of a value halfway
  // between two steps differ in their last bits only.
  const double up = std::fabs(hi - v), down = std::fabs(v - lo);
  const double x = up <= down || Eq(up, down) ? hi : lo;
  // Whole metres, centimetres and the rest below the centimetre.
  double W = std::floor(x);
  // Binary fractions can leave a whole metre just short: x = 2.9999999 has floor 2 and would
  // otherwise be split as 2 m and 99 cm.
  if (x - W > 0.99999) W += 1;
  if (Eq(W, x)) W = x;
  // W may just have been raised above x, which makes the difference slightly negative; the clamp
  // keeps the centimetres at zero.
  const double c = std::max(0.0, (x - W) * 100);
  double C = std::floor(c);
  if (c - C > 0.99999) {
    C += 1;
    if (C >= 99.9999) C = 0, W += 1;
  }
  // Taking over c itself makes the rest exactly zero for whole centimetres, so no stray
  // superscript digit appears.
  if (Eq(C, c)) C = c;
  const double rest = (c - C) * 10;
  int32_t K = kx_round(W);
  const int32_t J = kx_round(C);
  bool M = true;
  int32_t t = 0, H = -3;
  sia_layout(M, t, H);

  const bool showMetres = W >= 1.0 || variant;
  TXString m, q;
  bool decimetreDone = false;
  // The last place shown is the decimetre here, so one digit replaces the two centimetre digits.
  // With code 4, d = 1 and no quarter steps, 2.3 has J = 30 and L = 3, which gives 2.3. With
  // preference 1 and d = 0 the step is 2.5 units, and 2.5 still needs its one digit.
  if ((H == -1 && !r25) || (H == 0 && r25)) {
    const int32_t L = kx_round(J * 0.1);
    // Ten decimetres are a full metre: K takes the carry and q stays empty.
    if (L == 10) K += 1;
    decimetreDone = true;
    if (L >= 1 && L <= 9) {
      // Without metres a single digit would be misread as centimetres, so 0.3 without the variant
      // goes back to the centimetre path and is written as 30.
      if (K < 1 && !variant)
        decimetreDone = false;
      else
        q = Int(L);
    }
  }
  // After a metre part the centimetres need two digits: 2 m and 5 cm is 2.05, not 2.5.
  auto centimetres = [&] { return J == 0 ? TXString("00") : J < 10 ? TXString("0") + Int(J) : Int(J); };
  if (showMetres) {
    m = Int(K);
    if (!decimetreDone) q = centimetres();
  } else {
    // K can be 1 here although W is below 1.0, either through the decimetre carry or because W
    // took over an x that lies within the tolerance under 1.
    if (K > 0) m = Int(K);
    if (!decimetreDone) {
      if (K > 0)
        q = centimetres();
      else
        q = J == 0 ? TXString("0") : (J < 10 && variant) ? TXString("0") + Int(J) : Int(J);
    }
  }
  // With quarter steps and d = 1 the centimetres were written in full, so 2.25 keeps both digits
  // while 2.50 is cut to 2.5.
  if (H == -1 && !m.IsEmpty() && q.GetLength() == 2 && q.GetAt(size_t(1)) == u'0') q.Truncate(1);
  // A layout without a separator part still shows decimals when quarter steps produced some, as
  // with 2.5 at d = 0; otherwise only the metres are written.
  if (M || (!q.IsEmpty() && r25 && H < 1)) {
    if (m.IsEmpty())
      plain = q;
    else if (q.IsEmpty())
      plain = m;
    else
      plain = m + TXString(separator, 1) + q;
  } else {
    plain = m.IsEmpty() ? Int(K) : m;
  }
  if (t > 0 || (r25 && M)) {
    // Quarter steps end one decimal place later than the chosen decimals. With code 4, d = 2 and a
    // step of 0.025, t is 0 but k is 1, so 2.025 becomes 2.02 with superscript 5.
    const int32_t k = r25 ? t + 1 : t;
    if (k > 0) {
      double y = rest;
      int32_t z = 0;
      for (int32_t i = 1; i <= k - 1; ++i) {
        // Each pass moves one more digit in front of the point, and a y below 1 means that the
        // digit just passed was a zero which the integer would lose. With rest = 0.5 and k = 2, z
        // becomes 1 and y becomes 5, which gives 05.
        if (y < 1) z += 1;
        y *= 10;
        // Ends the scaling near the upper limit of int32_t, since y is turned into an integer
        // next.
        if (y >= 2e9) break;
      }
      const int32_t R = kx_round(y);
      if (R != kx_missing_value) {
        superscript = TXString(u'0', size_t(z)) + Int(R);
      } else {
        // When kx_round reports no usable integer, the digits come from the formatted number
        // instead, and the loop below takes out its decimal separator so that only digits remain.
        kx_format_real(rest, superscript, int16_t(k), int16_t(u'.'));
        for (size_t i = 0; i < superscript.GetLength(); ++i)
          if (superscript.GetAt(i) == u',' || superscript.GetAt(i) == u'.') {
            superscript.Delete(i, 1);
            break;
          }
      }
      // Zeros at the end are dropped, so 50 becomes 5, and a whole centimetre ends with an empty
      // superscript.
      size_t end = superscript.GetLength();
      while (end > 0 && superscript.GetAt(end - 1) == u'0') --end;
      superscript.Truncate(end);
    }
  }
  // Reached for instance when the decimetre branch found L = 0 and no metres are shown; the text
  // must not stay empty.
  if (plain.IsEmpty() && superscript.IsEmpty()) plain = "0";
  const char16_t c0 = First(plain);
  // The sign follows the value before rounding, not the digits in plain. Since plain was built
  // from the magnitude, a minus has to be added here and never removed.
  if (IsZero(value) && kx_has_flag(m_flags, kZeroSign)) {
    if (c0 != u'+' && c0 != u'-') plain.Insert(0, u'\u00B1');
  } else if (neg) {
    if (!kx_has_flag(m_flags, kNoMinus)) plain.Insert(0, u'-');
  } else if (kx_has_flag(m_flags, kPlusSign)) {
    plain.Insert(0, u'+');
  }
}

// Writes the SIA notation whether or not SIA is active for this unit; only the variant depends on
// the active state. An undefined value leaves both parts empty and is no error.
kxerror kxse::format_sia_parts(CallBackBlock* doc, double metres, se_string& out) const {
  kxerror result;
  out.m_text.Clear();
  out.m_hochgestellt.Clear();
  if (kx_is_undefined(metres)) return result;
  char16_t separator = u'.';
  kx_get_decimal_separator(separator);
  format_sia(doc, metres, sia_active() && kx_has_flag(m_flags, kSiaVariant), separator, out.m_text,
             out.m_hochgestellt);
  return result;
}

// ---- host formatting ----

kxerror kxse::format_length(CallBackBlock* doc, double metres, se_string& out) const {
  kxerror result;
  out.m_text.Clear();
  out.m_hochgestellt.Clear();
  if (kx_is_undefined(metres)) return result;
  // The order decides: document units win over SIA, and SIA wins over the host's number
  // formatting.
  if (kx_has_flag(m_flags, kDocumentUnits)) {
    out.m_text = YDStringConv(metres * 1000).GetLengthText();
  } else if (sia_active()) {
    // A record that comes in with a non-zero merker cannot take the SIA text and gets error 53
    // with a placeholder. Callers that reuse a record therefore reset the merker first, as
    // stamp_length_parts does.
    if (out.get_merker()) {
      result.set(kKXErrors, 53);
      out.m_text = "??? SIA ???";
    } else {
      char16_t separator = u'.';
      kx_get_decimal_separator(separator);
      format_sia(doc, metres, kx_has_flag(m_flags, kSiaVariant), separator, out.m_text, out.m_hochgestellt);
    }
  } else {
    result = format_length_host(doc, metres, out);
  }
  return result;
}

kxerror kxse::format_length_host(CallBackBlock*, double metres, se_string& out) const {
  kxerror result;
  out.m_text.Clear();
  out.m_hochgestellt.Clear();
  if (kx_is_undefined(metres)) return result;
  kxunit units;
  // A failed connection leaves the text empty with a good result; get_sondereinheiten_meter_cs and
  // its parts version rely on the empty text to choose their fallback.
  if (!units.connect()) return result;
  units.set_unit_kinds(host_length_kind(), host_area_kind(), host_volume_kind());
  apply_to_units(units, true);
  // Must follow apply_to_units, which writes the bare mark and would overwrite the one with the
  // blank.
  if (!kx_has_flag(m_flags, kDocumentUnits) && !sia_active() && m_show_unit && kx_has_flag(m_flags, kUnitSpace)) {
    TXString mark;
    units.get_unit_mark(mark);
    units.set_unit_mark(TXString(" ") + mark);
  }
  TXString text;
  // The host formats millimetres, hence the factor 1000; the units per inch set above turn them
  // into the stamp unit.
  units.format_dimension(metres * 1000, text);
  apply_sign(metres * 1000, text);
  out.m_text = text;
  return result;
}

// Only the plain part is handed out. In SIA notation 2.345 gives 2.34 here, and the superscript 5
// is available through format_length alone.
kxerror kxse::format_length_text(CallBackBlock* doc, double metres, TXString& out) const {
  se_string parts;
  kxerror result = format_length(doc, metres, parts);
  out = parts.m_text;
  return result;
}

kxerror kxse::format_length_mm(CallBackBlock* doc, double millimetres, se_string& out) const {
  // An undefined value returns before format_length can clear out, so the record keeps its former
  // content.
  if (kx_is_undefined(millimetres)) return kxerror();
  return format_length(doc, kx_divide_by_1000(millimetres), out);
}

kxerror kxse::format_length_mm_text(CallBackBlock* doc, double millimetres, TXString& out) const {
  se_string parts;
  kxerror result = format_length_mm(doc, millimetres, parts);
  out = parts.m_text;
  return result;
}

// An area or a volume already in the stamp unit, written by the host as a
// length in millimetres with the class's decimals and mark.
void kxse::format_quantity_host(double b, bool area, TXString& out) const {
  kxunit units;
  if (!units.connect()) return;
  units.set_unit_kinds(6, 6, 4);
  // The factors are not set because b has already been converted; setting them would scale the
  // value a second time.
  apply_to_units(units, false);
  if (area)
    units.select_area_unit();
  else
    units.select_volume_unit();
  if (!kx_has_flag(m_flags, kDocumentUnits) && !sia_active() && m_show_unit && kx_has_flag(m_flags, kUnitSpace)) {
    TXString mark;
    units.get_unit_mark(mark);
    units.set_unit_mark(TXString(" ") + mark);
    // The selected class has its own mark, so the blank goes into that one as well as into the
    // length mark.
    if (area) {
      units.get_area_unit_mark(mark);
      units.set_area_unit_mark(TXString(" ") + mark);
    } else {
      units.get_volume_unit_mark(mark);
      units.set_volume_unit_mark(TXString(" ") + mark);
    }
  }
  units.format_dimension(b, out);
  apply_sign(b, out);
}

kxerror kxse::format_area(CallBackBlock*, double a, TXString& out) const {
  out.Clear();
  if (kx_is_undefined(a)) return kxerror();
  if (kx_has_flag(m_flags, kDocumentUnits)) {
    out = YDStringConv(a * 1000000).GetAreaText(false);
    return kxerror();
  }
  // Square metres are turned into square inches and then into the unit. With f = 0.00064516 units
  // per square inch, 12.5 stays 12.5; a factor that is not positive passes the value on
  // unconverted.
  const double f = area_units_per_square_inch();
  format_quantity_host(f > 0 ? f * a / kSquareMetresPerSquareInch : a, true, out);
  return kxerror();
}

kxerror kxse::format_volume(CallBackBlock*, double c, TXString& out) const {
  out.Clear();
  if (kx_is_undefined(c)) return kxerror();
  format_quantity_host(volume_from_cubic_metres(c), false, out);
  return kxerror();
}

// Brings the sign of a host text in line with the flags. The first character is checked before
// each change, so a sign the host already wrote is not doubled: -5 stays -5, and with kNoMinus it
// becomes 5. Texts in document units are left as they are.
void kxse::apply_sign(double x, TXString& text) const {
  if (kx_has_flag(m_flags, kDocumentUnits)) return;
  const char16_t c0 = First(text);
  if (IsZero(x)) {
    if (kx_has_flag(m_flags, kZeroSign) && c0 != u'+' && c0 != u'-') text.Insert(0, u'\u00B1');
  } else if (x < 0) {
    if (!kx_has_flag(m_flags, kNoMinus)) {
      if (c0 != u'-') text.Insert(0, u'-');
    } else if (c0 == u'-') {
      text.Delete(0, 1);
    }
  } else {
    if (kx_has_flag(m_flags, kPlusSign)) {
      if (c0 != u'+') text.Insert(0, u'+');
    } else if (c0 == u'+') {
      text.Delete(0, 1);
    }
  }
}

void kxse::fix_unit_mark_space(TXString& text) const {
  if (kx_has_flag(m_flags, kDocumentUnits) || sia_active() || !m_show_unit) return;
  TXString mark;
  mark_text(mark);
  if (mark.IsEmpty()) return;
  const int64_t at = text.Find(mark);
  // Covers both a missing mark and a mark at the very start, where there is no character in front
  // to look at.
  if (at <= 0) return;
  const bool blank = text.GetAt(size_t(at - 1)) == u' ';
  if (kx_has_flag(m_flags, kUnitSpace) && !blank)
    text.Insert(size_t(at), u' ');
  else if (!kx_has_flag(m_flags, kUnitSpace) && blank)
    text.Delete(size_t(at - 1), 1);
}

// Takes digits, signs, a point or comma as decimal separator, and blanks, which are skipped. Empty
// input or any other character gives kx_missing_value, so callers must test for it before
// calculating.
double kxse::parse_length(const TXString& text) const {
  if (text.IsEmpty()) return kx_missing_value;
  TXString number = text;
  if (m_show_unit) {
    TXString name;
    length_name(name);
    // The length comparison comes first because the subtraction is unsigned and would wrap around
    // for a text shorter than the unit name. Only a name at the very end is cut off.
    if (!name.IsEmpty() && text.GetLength() >= name.GetLength() &&
        text.ReverseFind(name) == int64_t(text.GetLength() - name.GetLength()))
      number.Truncate(text.GetLength() - name.GetLength());
  }
  std::string kept;
  for (size_t i = 0; i < number.GetLength(); ++i) {
    const char16_t c = number.GetAt(i);
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.')
      kept += char(c);
    else if (c == u',')
      kept += '.';
    else if (c != u' ')
      return kx_missing_value;
  }
  if (kept.empty()) return kx_missing_value;
  // Converts from the unit to metres: with 2.54 units per inch, the text 250 gives 250 * 0.0254 /
  // 2.54 = 2.5.
  return std::atof(kept.c_str()) * kMetresPerInch / length_units_per_inch();
}

double kxse::parse_length_mm(CallBackBlock*, const TXString& text) const {
  const double metres = parse_length(text);
  // The missing value is passed on unscaled, because multiplied by 1000 it would no longer be
  // recognised.
  return kx_is_undefined(metres) ? metres : metres * 1000;
}

void kx_length_text_document(CallBackBlock*, double metres, TXString& out) {
  out = YDStringConv(metres * 1000).GetLengthText();
}

void kx_area_text_document(CallBackBlock*, double squareMetres, TXString& out) {
  out = YDStringConv(squareMetres * 1000000).GetAreaText(false);
}

// ---- stamp values with prefix, suffix and surcharge ----

namespace {

// A piece of plain text added to a composite text unless it would pass the
// composite's length limit.
void AddLimited(se_complex_string& out, const TXString& piece, kxerror& result) {
  // Once a step has failed, later pieces are skipped, so the first error is the one the caller
  // sees.
  if (result.failed() || piece.IsEmpty()) return;
  // A piece that does not fit is left out whole instead of being cut, and the limit goes into the
  // error as its parameter.
  if (out.length() + int32_t(piece.GetLength()) > kx_complex_string_limit) {
    result.set(kKXErrors, 59);
    result.add_param(int32_t(kx_complex_string_limit));
    return;
  }
  result = out.append_text(piece);
}

}  // namespace

kxerror kxse::stamp_length_complex(CallBackBlock* doc, const kx_stempelwert* value, se_complex_string& out) const {
  kxerror result;
  out.clear();
  if (!value) return result;
  // Works on a copy, since update changes the value and the caller's is const. The prefix and
  // suffix are emptied in the copy and added from the original as separate pieces around the
  // number, which keeps its superscript.
  kx_stempelwert shown = *value;
  shown.m_text_vorne.Clear();
  shown.m_text_hinten.Clear();
  shown.update(this, false);
  se_string parts;
  format_length(doc, shown.get_effective_si_value(), parts);
  AddLimited(out, value->m_text_vorne, result);
  if (result.is_ok()) result = out.append(&parts);
  AddLimited(out, value->m_text_hinten, result);
  return result;
}

// Gives the number alone, without prefix and suffix, and returns a good result even if the
// formatting reported an error.
kxerror kxse::stamp_length_parts(CallBackBlock* doc, const kx_stempelwert* value, se_string& out) const {
  out.set_merker(0);
  out.m_text.Clear();
  out.m_hochgestellt.Clear();
  if (!value) return kxerror();
  kx_stempelwert shown = *value;
  shown.m_text_vorne.Clear();
  shown.m_text_hinten.Clear();
  shown.update(this, false);
  format_length(doc, shown.get_effective_si_value(), out);
  return kxerror();
}

kxerror kxse::stamp_length_text(CallBackBlock* doc, kx_stempelwert* value, TXString& out) const {
  out.Clear();
  if (!value) return kxerror();
  // Updates the caller's value itself, unlike the two methods above, which work on a copy.
  value->update(this, false);
  TXString text;
  format_length_text(doc, value->get_effective_si_value(), text);
  out = value->m_text_vorne + text + value->m_text_hinten;
  return kxerror();
}

// Wraps a bare length in a temporary stamp value so that it takes the same path as a stored one.
kxerror kxse::length_complex_mm(CallBackBlock* doc, double millimetres, se_complex_string& out) const {
  kx_stempelwert value;
  flaeche_umfang_berechnen_parameter measured;
  measured.set_length(doc, millimetres, this);
  value.set_werte(measured);
  return stamp_length_complex(doc, &value, out);
}

kxerror kxse::length_complex(CallBackBlock* doc, double metres, se_complex_string& out) const {
  return length_complex_mm(doc, kx_scale_by_1000(metres), out);
}

kxerror kxse::stamp_area_parts(CallBackBlock* doc, kx_stempelwert* value, se_string& out) const {
  out.set_merker(0);
  out.m_text.Clear();
  out.m_hochgestellt.Clear();
  if (!value) return kxerror();
  value->update(this, true);
  TXString text;
  format_area(doc, value->get_effective_si_value(), text);
  // Areas have no superscript part, so prefix, number and suffix go together into the plain text.
  out.m_text = value->m_text_vorne + text + value->m_text_hinten;
  return kxerror();
}

kxerror kxse::stamp_area_text(CallBackBlock* doc, kx_stempelwert* value, TXString& out) const {
  se_string parts;
  stamp_area_parts(doc, value, parts);
  out = parts.m_text;
  return kxerror();
}

kxerror kxse::stamp_area_complex(CallBackBlock* doc, kx_stempelwert* value, se_complex_string& out) const {
  out.clear();
  se_string parts;
  stamp_area_parts(doc, value, parts);
  out.append(&parts);
  return kxerror();
}

kxerror kxse::area_complex(CallBackBlock* doc, double squareMetres, se_complex_string& out) const {
  kx_stempelwert value;
  value.set_area_m2(doc, squareMetres, this);
  return stamp_area_complex(doc, &value, out);
}

kxerror kxse::area_complex_mm2(CallBackBlock* doc, double squareMillimetres, se_complex_string& out) const {
  // An undefined area is passed on unscaled so that format_area still recognises it and leaves the
  // number empty.
  return area_complex(doc, kx_is_undefined(squareMillimetres) ? squareMillimetres : squareMillimetres * 1e-6, out);
}

// ---- texts by value kind ----

namespace {

kxerror UndefinedValue(const char* routine, const char* argument) {
  kxerror result;
  result.set(kKXFileErrors, 55);
  result.add_param(routine);
  result.add_param(argument);
  result.add_param("UNDEFINED");
  return result;
}

kxerror KindOutOfRange(int32_t kind) {
  kxerror result;
  result.set(kKXFileErrors, 66);
  result.add_param(kind);
  result.add_param(int32_t(1));
  result.add_param(int32_t(32));
  return result;
}

}  // namespace

kxerror get_sondereinheiten_meter_cs(CallBackBlock* doc, int32_t kind, double metres, TXString& out) {
  out.Clear();
  if (kx_is_undefined(metres)) {
    out = "???";
    return UndefinedValue("get_sondereinheiten_meter_cs", "wert_in_meter");
  }
  kxerror result;
  if (kind >= 1 && kind <= 32) {
    kxse unit;
    unit.reset();
    result = unit.get(doc, int16_t(kind));
    unit.format_length_text(doc, metres, out);
  } else {
    result = KindOutOfRange(kind);
  }
  if (out.IsEmpty() && gSDK) gSDK->FormatDimension(metres * 1000, out);
  return result;
}

kxerror get_sondereinheiten_meter_parts(CallBackBlock* doc, int32_t kind, double metres, se_string& out) {
  out.set_merker(0);
  out.m_text.Clear();
  out.m_hochgestellt.Clear();
  if (kx_is_undefined(metres)) {
    out.m_text = "???";
    return UndefinedValue("get_sondereinheiten_meter_cs", "wert_in_meter");
  }
  kxerror result;
  if (kind >= 1 && kind <= 32) {
    kxse unit;
    unit.reset();
    result = unit.get(doc, int16_t(kind));
    unit.format_length(doc, metres, out);
  } else {
    result = KindOutOfRange(kind);
  }
  // Only the plain part decides about the fallback.
  if (out.m_text.IsEmpty() && gSDK) gSDK->FormatDimension(metres * 1000, out.m_text);
  return result;
}

kxerror get_sondereinheiten_quadratmeter_cs(CallBackBlock* doc, int32_t kind, double squareMetres, TXString& out) {
  out.Clear();
  if (kx_is_undefined(squareMetres)) {
    out = "???";
    return UndefinedValue("get_sondereinheiten_quadratmeter_cs", "wert_in_quadratmeter");
  }
  kxerror result;
  if (kind >= 1 && kind <= 32) {
    kxse unit;
    unit.reset();
    result = unit.get(doc, int16_t(kind));
    unit.format_area(doc, squareMetres, out);
  } else {
    result = KindOutOfRange(kind);
  }
  // Here the fallback is written in square metres with a fixed mark, since FormatDimension, used
  // for lengths, has no place for an area.
  if (out.IsEmpty()) out = TXString::FromDouble(squareMetres, 3, true) + TXString(" m") + TXString(u"\u00B2");
  return result;
}
