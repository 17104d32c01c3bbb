// Text alignment and line spacing.
#include "kx/kxtextlayout14.h"
#include "kx/kxvalueformat.h"

#include "kx/kxattr14.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrwalk.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"

namespace {

// Falls back to gHostCallBack when cb is null, so the routines that go through Cb can be called
// without a callback at hand.
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

constexpr const char* kAlignment = "RUZovededIzedodizu1/Strings/14513 kKXTextAlignmentPullDownMenuStrings.ydstrings";
constexpr const char* kAlignmentShort =
    "RUZovededIzedodizu1/Strings/14517 kKXTextAlignmentPullDownMenuStringsAbbreviated.ydstrings";
constexpr const char* kSpacing = "RUZovededIzedodizu1/Strings/14514 kKXTextLineSpacingPullDownMenuStrings.ydstrings";
constexpr const char* kSpacingShort =
    "RUZovededIzedodizu1/Strings/14515 kKXTextLineSpacingPullDownMenuStringsAbbreviated.ydstrings";
constexpr const char* kSpacingUnits =
    "RUZovededIzedodizu1/Strings/14516 kKXTextLineSpacingUnitPullDownMenuStrings.ydstrings";

// The number itself, in decimal, is the key into the string file: alignment 3 asks for key "3".
// Sixteen bytes hold the longest int32_t, which takes 11 characters plus the terminator.
void Numbered(CallBackBlock* cb, const char* file, int32_t n, TXString& out) {
  char key[16];
  std::snprintf(key, sizeof key, "%d", n);
  kx_get_string(Cb(cb), out, TXString(file), TXString(key));
}

kxerror NullRecord(const char* routine) { return kx_attribute_null_record(routine); }

// The null test comes first, so the type of a null handle is not asked for.
bool IsText(KDObjectHandle h) { return h && kx_object_type(h) == 10; }

}  // namespace

// ---------------------------------------------------------------- alignment
void text_adj_kram14::init() { alignment = 1, use = 0, value3 = 0, value4 = 0; }
void text_adj_kram14::init_used() {
  init();
  use = 1;
}
// Swaps 1 and 3 and leaves other values such as 2 or 4 alone, so a second call restores the first
// state.
int16_t text_adj_kram14::mirror() {
  if (alignment == 1)
    alignment = 3;
  else if (alignment == 3)
    alignment = 1;
  return alignment;
}
void text_adj_kram14::get_display_text(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  Numbered(cb, kAlignment, alignment, out);
}
void text_adj_kram14::get_short_text(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  Numbered(cb, kAlignmentShort, alignment, out);
}
void text_adj_kram14::read_from_object(KDObjectHandle h) {
  // The reset also sets use to 0, so what is read here has no effect in apply_to_object until the
  // caller sets use to 1.
  init();
  if (!IsText(h)) return;
  int16_t a = 0;
  gSDK->GetTextAlignment(h, a);
  // Zero or a negative answer from the host becomes 1, the same default that init sets.
  alignment = a > 0 ? a : 1;
}
void text_adj_kram14::apply_to_object(KDObjectHandle h) const {
  // Alignment 4 is not sent to an object: it is the value read_from_document puts in place of the
  // preference's 0.
  if (use == 1 && IsText(h) && alignment != 4) gSDK->SetTextAlignment(h, alignment);
}
void text_adj_kram14::apply_to_tree(KDObjectHandle h) const {
  if (!h) return;
  // Members are handled before their container. Objects that are not texts need no test here, as
  // apply_to_object skips them.
  for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) apply_to_tree(m);
  apply_to_object(h);
}
void text_adj_kram14::read_from_document(CallBackBlock* cb) {
  if (use != 1) return;
  const int16_t a = kx_get_preference_short(Cb(cb), 82);
  // The document stores 0 where this attribute holds 4. write_to_document maps it back, so the two
  // must be changed together.
  alignment = a == 0 ? 4 : a;
}
void text_adj_kram14::write_to_document(CallBackBlock*) const {
  if (use == 1) kx_set_host_variable_short(gHostCallBack, 82, alignment == 4 ? 0 : alignment, true);
}
kxerror text_adj_kram14::import_tag(const text_adj_kram* r) {
  // Resetting before the null test means that a failed import leaves the defaults, not the former
  // values. value4 is not part of the transfer and stays 0.
  init();
  if (!r) return NullRecord("text_adj_kram14::import_tag");
  alignment = r->alignment, use = r->value2, value3 = r->value3;
  return kxerror();
}
kxerror text_adj_kram14::export_tag(text_adj_kram* r) const {
  if (!r) return NullRecord("text_adj_kram14::export_tag");
  r->init();
  r->alignment = alignment, r->value2 = use, r->value3 = value3;
  return kxerror();
}

// ---- the records' side ----
void text_adj_kram::init_variant() {
  init();
  // import_tag takes value2 as use, so a record prepared here becomes an attribute that is
  // applied.
  value2 = 1;
}
// Records that differ in value2 or value3 still count as equal; a null record equals nothing.
bool text_adj_kram::equal(const text_adj_kram* o) const { return o && o->alignment == alignment; }
void text_adj_kram::copy_to(text_adj_kram14* out) const {
  if (out) out->import_tag(this);
}

void text_zabst_kram::menu_text(CallBackBlock* cb, TXString& out) const { menu_text_for(cb, kind, out); }
// Takes the entry k apart from the stored kind, so a menu line can be built for an entry that is
// not chosen. With k 4, spacing 1.5 and unit 2, the entry is followed by "[1.50", the unit's text
// and "]".
void text_zabst_kram::menu_text_for(CallBackBlock* cb, int16_t k, TXString& out) const {
  Numbered(cb, kSpacing, k, out);
  if (k == 4 && spacing > 0) {
    TXString v;
    value_text(cb, v);
    out += TXString("[");
    out += v;
    out += TXString("]");
  }
}
void text_zabst_kram::value_text(CallBackBlock* cb, TXString& out) const {
  char buf[64] = "";
  // -9876.0 marks a spacing without a value: the number stays empty and just the unit's text is
  // returned.
  if (spacing != -9876.0) {
    if (unit == 1)
      std::snprintf(buf, sizeof buf, "%d", kx_round(spacing));
    else if (unit == 2 || unit == 3)
      std::snprintf(buf, sizeof buf, "%.2f", spacing);
  }
  out = TXString(buf);
  TXString u;
  Numbered(cb, kSpacingUnits, unit, u);
  out += u;
}
int16_t text_zabst_kram::values(double& mm, double& inches, double& points) const {
  // The marker goes to all three outputs unconverted, so a caller can test whichever one it uses.
  if (spacing == -9876.0) {
    mm = inches = points = -9876.0;
    return -9876;
  }
  switch (unit) {
    case 1: {
      // Points are cut to a whole number before the conversion, so 12.9 gives the inches and
      // millimetres of 12.
      const int32_t pt = int32_t(spacing);
      const int32_t mils = kx_points_to_mils(pt);
      points = pt;
      inches = mils / 1000.0;
      mm = kx_mils_to_mm(kx_round(mils));
      return 1;
    }
    case 3: {
      mm = spacing;
      inches = kx_mm_to_mils(mm) / 1000.0;
      points = kx_mils_to_points(kx_round(kx_mm_to_mils(mm)));
      return 3;
    }
    case 2: {
      inches = spacing;
      // Millimetres and points are derived from whole mils: 0.1234 inch counts as 123 mils there,
      // while inches keeps 0.1234.
      const int32_t mils = kx_round(spacing * 1000.0);
      mm = kx_mils_to_mm(mils);
      points = kx_mils_to_points(mils);
      return int16_t(points);
    }
    default:
      return unit;
  }
}
// The three units all pass through inches: 0.5 with unit 2 gives 12.7 mm. An unknown unit gives 0.
double text_zabst_kram::mm(CallBackBlock*) const {
  double inches = 0;
  if (unit == 1)
    inches = kx_points_to_mils(int32_t(spacing)) / 1000.0;
  else if (unit == 3)
    inches = spacing / 25.4;
  else if (unit == 2)
    inches = spacing;
  // Without this test the marker would be scaled like a length and come out as -250850.4, which no
  // caller could recognise.
  if (unit == 2 && spacing == -9876.0) return -9876.0;
  return inches * 25.4;
}
bool text_zabst_kram::equal(CallBackBlock* cb, const text_zabst_kram& o) const {
  if (kind != o.kind) return false;
  if (kind != 0) return true;
  return std::fabs(mm(cb) - o.mm(cb)) < 1e-12;
}
void text_zabst_kram::copy_to(text_zabst_kram14* out) const {
  if (out) out->import_tag(this);
}

// ------------------------------------------------------------- line spacing
void text_zabst_kram14::init() {
  use = 0, kind = 1, value = -9876.0, unit = 1, reserved = 0;
}
void text_zabst_kram14::init_used() {
  init();
  use = 1;
}
bool text_zabst_kram14::equals(CallBackBlock* cb, const text_zabst_kram14* o) const {
  if (!o || o->kind != kind) return false;
  if (kind != 0) return true;
  return std::fabs(custom_distance(cb) - o->custom_distance(cb)) < 1e-12;
}
// Gives the distance in millimetres multiplied by the active layer's scale: 0.5 with unit 2 is
// 12.7 mm, and at a scale of 50 the result is 635. The result therefore changes with the active
// layer, not just with the fields.
double text_zabst_kram14::custom_distance(CallBackBlock* cb) const {
  double inches = 0;
  if (unit == 1)
    inches = kx_points_to_mils(int32_t(value)) / 1000.0;
  else if (unit == 2)
    inches = value;
  else if (unit == 3)
    inches = value / 25.4;
  double mm = kx_inch_to_mm(inches);
  return mm * kx_get_active_layer_scale(Cb(cb));
}
bool text_zabst_kram14::read_from_object(CallBackBlock*, KDObjectHandle h) {
  // Unlike the alignment's reader this one does not reset the fields, so the caller has to set use
  // to 1 beforehand, for instance with init_used.
  if (use != 1 || !IsText(h) || !gSDK) return false;
  int16_t code = -1;
  double distance = 0;
  if (!gSDK->GetTextSpacing(h, code, distance)) return false;
  if (code == 0) {
    // Host code 0 comes with a distance, which is kept in inches: 12.7 mm becomes value 0.5 with
    // unit 2.
    kind = 4, unit = 2;
    value = kx_mm_to_inch(distance);
    return true;
  }
  // Host codes 2 to 4 are kinds 1 to 3. Any other code returns false with the fields as they were.
  if (code < 2 || code > 4) return false;
  kind = int16_t(code - 1);
  return true;
}
void text_zabst_kram14::apply_to_object(CallBackBlock* cb, KDObjectHandle h) const {
  if (use != 1 || !IsText(h) || !gSDK) return;
  // The reverse of the mapping in read_from_object: kind 1 is sent as 2 and kind 3 as 4. A kind
  // outside 1 to 4 leaves the object unchanged.
  if (kind >= 1 && kind <= 3)
    gSDK->SetTextSpacing(h, int16_t(kind + 1), 0.0);
  else if (kind == 4)
    gSDK->SetTextSpacing(h, 0, custom_distance(cb));
}
void text_zabst_kram14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h) const {
  if (!h) return;
  for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) apply_to_tree(cb, m);
  apply_to_object(cb, h);
}
int16_t text_zabst_kram14::get_custom_values(double& mm, double& inches, int16_t& points) const {
  if (value == -9876.0) {
    mm = inches = -9876.0;
    points = -9876;
    return points;
  }
  if (unit == 1) {
    points = int16_t(int32_t(value));
    inches = kx_points_to_mils(points) / 1000.0;
    mm = kx_mils_to_mm(kx_round(inches * 1000.0));
  } else if (unit == 3) {
    mm = value;
    // The round trip through whole mils comes before the points, so points agree with the inches
    // returned here.
    inches = kx_mm_to_mils(mm) / 1000.0;
    points = int16_t(kx_mils_to_points(kx_round(inches * 1000.0)));
  } else {
    // Any unit other than 1 and 3 is taken as inches.
    inches = value;
    const int32_t mils = kx_round(value * 1000.0);
    mm = kx_mils_to_mm(mils);
    points = int16_t(kx_mils_to_points(mils));
  }
  return points;
}
void text_zabst_kram14::get_value_text(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  if (unit == 1)
    out = TXString::FromInt64(kx_round(value));
  else
    kx_format_real(value, out, 2, int16_t('.'));
  TXString u;
  Numbered(cb, kSpacingUnits, unit, u);
  out += u;
}
// For kind 4 the value replaces the menu entry, while get_display_text keeps the entry and adds
// the value in brackets.
void text_zabst_kram14::get_full_text(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  if (kind == 4)
    get_value_text(cb, out);
  else
    Numbered(cb, kSpacing, kind, out);
}
void text_zabst_kram14::get_short_text(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  if (kind == 4)
    get_value_text(cb, out);
  else
    Numbered(cb, kSpacingShort, kind, out);
}
void text_zabst_kram14::get_display_text(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  Numbered(cb, kSpacing, kind, out);
  if (kind == 4 && value > 0) {
    TXString v;
    get_value_text(cb, v);
    out += TXString("[");
    out += v;
    out += TXString("]");
  }
}
void text_zabst_kram14::get_display_text_for(CallBackBlock* cb, int16_t k, TXString& out) {
  // get_display_text reads the kind from the object, so it is swapped for the call and put back.
  // This is why the method cannot be const.
  const int16_t saved = kind;
  kind = k;
  get_display_text(cb, out);
  kind = saved;
}
kxerror text_zabst_kram14::import_tag(const text_zabst_kram* r) {
  init();
  if (!r) return NullRecord("text_zabst_kram14::import_tag");
  // The bytes go into a local record first, so the fields are not read through r, whose alignment
  // is not known here.
  text_zabst_kram c;
  std::memcpy(&c, r, sizeof c);
  use = c.value1, kind = c.kind, value = c.spacing, unit = c.unit, reserved = c.last;
  return kxerror();
}
kxerror text_zabst_kram14::export_tag(text_zabst_kram* r) const {
  if (!r) return NullRecord("text_zabst_kram14::export_tag");
  text_zabst_kram c;
  // The record is filled completely before it is copied, so nothing of the former contents of r
  // remains.
  c.init();
  c.value1 = use, c.kind = kind, c.spacing = value, c.unit = unit, c.last = reserved;
  std::memcpy(r, &c, sizeof c);
  return kxerror();
}
