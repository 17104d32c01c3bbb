// Arrowhead type, size, the marker of one line end and the pair.
#include "kx/kxarrow14.h"

#include <cstdio>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxklassenkram.h"
#include "kx/kxnumeric.h"

namespace {
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
bool Has(int32_t w, int32_t m) { return kx_has_flag(w, m); }
void Set(int32_t& w, int32_t m, bool on) { kx_set_flags(w, m, on); }

// Both parts' bits agree, and with both offered and by class nothing else
// counts.
template <class P>
int EqualFlags(const P& a, const P& b) {
  if (a.is_checked() != b.is_checked()) return 0;
  if (!a.is_checked()) return 1;
  if (a.by_class() != b.by_class() || a.class_possible() != b.class_possible()) return 0;
  if (a.by_class() && a.class_possible()) return 1;
  return -1;  // the values decide
}
}  // namespace

// ---- type ----
bool pfeilartkram14::is_checked() const { return Has(flags, kChecked); }
void pfeilartkram14::is_checked(bool on) { Set(flags, kChecked, on); }
bool pfeilartkram14::by_class() const { return Has(flags, kByClass); }
void pfeilartkram14::by_class(bool on) { Set(flags, kByClass, on); }
bool pfeilartkram14::class_possible() const { return Has(flags, kClassPossible); }
void pfeilartkram14::class_possible(bool on) { Set(flags, kClassPossible, on); }
void pfeilartkram14::set_art_normalised(int32_t a) {
  art = a;
  normalise();
}
void pfeilartkram14::normalise() {
  const int32_t k = art & 127;
  if (k == 3 || k == 4 || k == 5 || k == 10 || k == 12)
    art = (art & ~896) | 256;
  else if (k == 8 && (art & 896) == 0)
    art |= 256;
  if ((k == 5 || k == 8) && ((art & 24576) == 16384 || (art & 24576) == 24576)) art &= ~24576;
  if (k >= 2) {
    const int32_t f = art & 7168;
    if (f == 1024 || f == 2048 || f == 3072) art &= ~7168;
  }
}
bool pfeilartkram14::is_equal(const pfeilartkram14& o) const {
  const int e = EqualFlags(*this, o);
  return e >= 0 ? e == 1 : art == o.art;
}
void pfeilartkram14::from_record(const pfeilartkram* r) {
  init();
  if (!r) return;
  is_checked(r->Check != 0);
  class_possible(r->EC != 0);
  by_class(r->UC != 0);
  art = kx_arrow_kind_to_marker_style(r->Art);
  normalise();
}
void pfeilartkram14::to_record(pfeilartkram* r) const {
  if (!r) return;
  std::memset(r, 0, sizeof *r);
  r->Check = is_checked() ? 1 : 0;
  r->EC = class_possible() ? 1 : 0;
  r->UC = by_class() ? 1 : 0;
  r->Art = int16_t(kx_marker_style_to_arrow_kind(uint32_t(art)));
}

// ---- size ----
bool pfeilgroessekram14::is_checked() const { return Has(flags, kChecked); }
void pfeilgroessekram14::is_checked(bool on) { Set(flags, kChecked, on); }
bool pfeilgroessekram14::by_class() const { return Has(flags, kByClass); }
void pfeilgroessekram14::by_class(bool on) { Set(flags, kByClass, on); }
bool pfeilgroessekram14::class_possible() const { return Has(flags, kClassPossible); }
void pfeilgroessekram14::class_possible(bool on) { Set(flags, kClassPossible, on); }
int16_t pfeilgroessekram14::get_groesse_points() const {
  return int16_t(kx_mils_to_points(kx_round(kx_mm_to_mils(get_groesse_mm()))));
}
bool pfeilgroessekram14::is_equal(const pfeilgroessekram14& o) const {
  const int e = EqualFlags(*this, o);
  return e >= 0 ? e == 1 : kx_is_equal(groesse, o.groesse);
}
void pfeilgroessekram14::from_record(const pfeilgroessekram* r) {
  init();
  if (!r) return;
  is_checked(r->Check != 0);
  by_class(r->UC != 0);
  class_possible(r->EC != 0);
  double mm;
  std::memcpy(&mm, &r->size_mm, sizeof mm);
  const int16_t legacy = r->size_units;
  if (mm > 0)
    groesse = mm / 25.4;
  else if (legacy > 0)
    groesse = legacy / 16384.0;
  else
    groesse = 0;
}
void pfeilgroessekram14::to_record(pfeilgroessekram* r) const {
  if (!r) return;
  std::memset(r->reserved, 0, sizeof r->reserved);
  r->Check = is_checked() ? 1 : 0;
  r->EC = class_possible() ? 1 : 0;
  r->UC = by_class() ? 1 : 0;
  r->size_units = -1;
  const double mm = get_groesse_mm();
  std::memcpy(&r->size_mm, &mm, sizeof mm);
}

// ---- one marker ----
void pfeilkram14::init() {
  groesse_teil.init();
  art_teil.init();
  winkel = 45.0, breite = 0, dicken_basis = 0, dicke = 0, flags = 0;
}
void pfeilkram14::make_plausible() {
  art_teil.normalise();
  if (groesse_teil.get_groesse_mm() <= 0.0001) groesse_teil.groesse = 0.125;
  const int32_t k = get_kind();
  if ((k == 2 || k == 5 || k == 6 || k == 7 || k == 9 || k == 10 || k == 11) && breite <= 0.0001)
    breite = groesse_teil.groesse;
  const bool outside = winkel < 3 || winkel > 88;
  if ((k == 0 || k == 1 || k == 8) && outside) winkel = 15;
  if (k == 3 || k == 4) winkel = 45;
  if ((k == 6 || k == 7 || k == 9) && outside) winkel = 45;
}
void pfeilkram14::to_marker(SMarkerStyle* m) const {
  if (!m) return;
  m->style = int16_t(art_teil.art);
  m->angle = uint8_t(kx_round(winkel));
  m->size = groesse_teil.groesse;
  m->width = breite;
  m->thicknessBasis = uint8_t(dicken_basis);
  m->thickness = dicke;
}
void pfeilkram14::from_marker(const SMarkerStyle* m) {
  if (!m) return;
  art_teil.art = uint16_t(m->style);
  winkel = int8_t(m->angle);
  groesse_teil.groesse = m->size;
  breite = m->width;
  dicken_basis = m->thicknessBasis;
  dicke = m->thickness;
}
bool pfeilkram14::is_shown() const { return Has(flags, kShown); }
void pfeilkram14::set_shown(bool on) { Set(flags, kShown, on); }
namespace {
bool ShownAgree(const pfeilkram14& a, const pfeilkram14& b, const pfeilkram14_compare_options* options) {
  return (options && !options->compare_shown) || a.is_shown() == b.is_shown();
}
}  // namespace
bool pfeilkram14::is_equal_size(const pfeilkram14& o, const pfeilkram14_compare_options* options) const {
  return ShownAgree(*this, o, options) && groesse_teil.is_equal(o.groesse_teil);
}
bool pfeilkram14::is_equal_type(const pfeilkram14& o, const pfeilkram14_compare_options* options) const {
  return ShownAgree(*this, o, options) && art_teil.is_equal(o.art_teil);
}
bool pfeilkram14::is_equal(const pfeilkram14& o, const pfeilkram14_compare_options* options) const {
  return ShownAgree(*this, o, options) && groesse_teil.is_equal(o.groesse_teil) && art_teil.is_equal(o.art_teil) &&
         kx_is_equal(winkel, o.winkel) && kx_is_equal(breite, o.breite) && kx_is_equal(dicke, o.dicke) &&
         dicken_basis == o.dicken_basis;
}
void pfeilkram14::set_checked(bool on) {
  art_teil.is_checked(on);
  groesse_teil.is_checked(on);
}
void pfeilkram14::set_class_possible(bool on) {
  art_teil.class_possible(on);
  groesse_teil.class_possible(on);
}
void pfeilkram14::set_by_class(bool on) {
  art_teil.by_class(on);
  groesse_teil.by_class(on);
}

void pfeilkram14::read_from_control(CallBackBlock* cb, int32_t dialog, int32_t control) {
  (void)cb;
  if (dialog < 1 || control < 1 || !gSDK) return;
  const bool byClass = gSDK->GetAttributeByClass(dialog, control);
  if (!byClass) {
    SMarkerStyle m{};
    gSDK->GetMarkerPopupValue(dialog, control, m.style, m.angle, m.size, m.width, m.thicknessBasis, m.thickness);
    from_marker(&m);
  }
  set_by_class(byClass);
}
void pfeilkram14::write_to_control(CallBackBlock* cb, int32_t dialog, int32_t control) const {
  (void)cb;
  if (dialog < 1 || control < 1 || !gSDK) return;
  gSDK->SetAttributeByClass(dialog, control, by_class());
  if (by_class()) return;
  SMarkerStyle m{};
  to_marker(&m);  // the angle is rounded to the control's whole degrees
  gSDK->SetMarkerPopupValue(dialog, control, m.style, m.angle, m.size, m.width, m.thicknessBasis, m.thickness);
}

namespace {
int32_t ClassOrActive(CallBackBlock* cb, int32_t c) {
  return c >= 0 && JD_IsValidClassIndex(Cb(cb), c) ? c : JD_GetActiveClass(Cb(cb));
}
// How each arrowhead attribute exchanges its values with the host's marker
// record: the whole marker with its shown switch, or one aspect of it (the
// style word or the size), which is written back shown.
void Take(pfeilkram14& p, const SMarkerStyle& m, bool shown) {
  p.from_marker(&m);
  p.set_shown(shown);
}
void Take(pfeilartkram14& p, const SMarkerStyle& m, bool) { p.art = m.style; }
void Take(pfeilgroessekram14& p, const SMarkerStyle& m, bool) { p.groesse = m.size; }
void Put(const pfeilkram14& p, SMarkerStyle& m) { p.to_marker(&m); }
void Put(const pfeilartkram14& p, SMarkerStyle& m) { m.style = uint16_t(p.art); }
void Put(const pfeilgroessekram14& p, SMarkerStyle& m) { m.size = p.groesse; }
bool Shown(const pfeilkram14& p) { return p.is_shown(); }
template <class P>
bool Shown(const P&) {
  return true;
}
// A class gives a marker's six values only: the shown switch stays.
void TakeFromClass(pfeilkram14& p, const SMarkerStyle& m) {
  const bool shown = p.is_shown();
  p.from_marker(&m);
  p.set_shown(shown);
}
template <class P>
void TakeFromClass(P& p, const SMarkerStyle& m) {
  Take(p, m, false);
}
// The document's default markers and whether its arrowheads follow the
// class: the type and the combined attribute exchange them through the
// numbered routines. The size attribute writes them through the wide
// interface; it reads the start through the numbered routines and the end
// through the wide interface.
enum class DefaultUse { kRead, kApply };
template <class P>
void GetDefault(const P&, CallBackBlock* cb, bool start, SMarkerStyle& m, bool& shown, DefaultUse) {
  start ? JD_GetDefaultBeginningMarker(cb, &m, &shown) : JD_GetDefaultEndMarker(cb, &m, &shown);
}
template <class P>
void SetDefault(const P&, CallBackBlock* cb, bool start, const SMarkerStyle& m, bool shown) {
  start ? JD_SetDefaultBeginningMarker(cb, m, shown) : JD_SetDefaultEndMarker(cb, m, shown);
}
template <class P>
bool DefaultByClass(const P&, CallBackBlock* cb, bool) {
  return JD_GetDefaultArrowHeadsByClass(cb);
}
template <class P>
void SetDefaultByClass(const P&, CallBackBlock* cb) {
  JD_SetDefaultArrowHeadsByClass(cb);
}
void GetDefault(const pfeilgroessekram14&, CallBackBlock* cb, bool start, SMarkerStyle& m, bool& shown,
                DefaultUse use) {
  if (start && use == DefaultUse::kRead) {
    JD_GetDefaultBeginningMarker(cb, &m, &shown);
    return;
  }
  if (!gSDK) return;
  start ? gSDK->GetDefaultBeginningMarker(m, shown) : gSDK->GetDefaultEndMarker(m, shown);
}
void SetDefault(const pfeilgroessekram14&, CallBackBlock*, bool start, const SMarkerStyle& m, bool shown) {
  if (!gSDK) return;
  start ? gSDK->SetDefaultBeginningMarker(m, shown) : gSDK->SetDefaultEndMarker(m, shown);
}
bool DefaultByClass(const pfeilgroessekram14&, CallBackBlock* cb, bool start) {
  if (start) return JD_GetDefaultArrowHeadsByClass(cb);
  return gSDK && gSDK->GetDefaultArrowHeadsByClass();
}
void SetDefaultByClass(const pfeilgroessekram14&, CallBackBlock*) {
  if (gSDK) gSDK->SetDefaultArrowHeadsByClass();
}
void SetByClass(pfeilkram14& p, bool on) { p.set_by_class(on); }
template <class P>
void SetByClass(P& p, bool on) {
  p.by_class(on);
}

// start: the beginning marker, else the end marker.
template <class P>
void ReadMarker(P& p, CallBackBlock* cb, KDObjectHandle h, bool start) {
  if (!p.is_checked()) return;
  cb = Cb(cb);
  SMarkerStyle m{};
  bool shown = false;
  if (h)
    start ? JD_GetObjBeginningMarker(cb, h, &m, &shown) : JD_GetObjEndMarker(cb, h, &m, &shown);
  else
    GetDefault(p, cb, start, m, shown, DefaultUse::kRead);
  Take(p, m, shown);
  if (p.class_possible()) SetByClass(p, h ? JD_GetArrowHeadsByClass(cb, h) : DefaultByClass(p, cb, start));
}
template <class P>
void ReadClassMarker(P& p, CallBackBlock* cb, int32_t c, bool start) {
  if (!p.is_checked()) return;
  cb = Cb(cb);
  SMarkerStyle m{};
  const int32_t klass = ClassOrActive(cb, c);
  start ? JD_GetClassBeginningMarker(cb, klass, &m) : JD_GetClassEndMarker(cb, klass, &m);
  TakeFromClass(p, m);
  SetByClass(p, false);
}
template <class P>
void ApplyMarker(const P& p, CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk, bool start) {
  if (!p.is_checked()) return;
  cb = Cb(cb);
  SMarkerStyle m{};
  bool shown = false;
  if (!h) {
    GetDefault(p, cb, start, m, shown, DefaultUse::kApply);
    Put(p, m);
    SetDefault(p, cb, start, m, Shown(p));
    if (p.class_possible() && p.by_class()) SetDefaultByClass(p, cb);
    return;
  }
  if (kx_object_type(h) == 86 && !(walk && walk->include_parametric)) return;
  start ? JD_GetObjBeginningMarker(cb, h, &m, &shown) : JD_GetObjEndMarker(cb, h, &m, &shown);
  if (!p.by_class()) Put(p, m);
  start ? JD_SetObjBeginningMarker(cb, h, m, Shown(p)) : JD_SetObjEndMarker(cb, h, m, Shown(p));
  if (p.by_class()) JD_SetArrowHeadsByClass(cb, h);
}
template <class P>
void ApplyTree(const P& p, CallBackBlock* cb, KDObjectHandle h, bool start) {
  if (!h || !p.is_checked()) return;
  for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) ApplyTree(p, cb, m, start);
  if (kx_object_type(h) != 0) ApplyMarker(p, cb, h, nullptr, start);
}
}  // namespace

// The operations of the two aspects, one host exchange for all three kinds.
#define YD_ARROW_ASPECT_OPS(K)                                                                               \
  void K::read_start_from_class(CallBackBlock* cb, int32_t c) { ReadClassMarker(*this, cb, c, true); }      \
  void K::read_end_from_class(CallBackBlock* cb, int32_t c) { ReadClassMarker(*this, cb, c, false); }       \
  void K::read_start(CallBackBlock* cb, KDObjectHandle h) { ReadMarker(*this, cb, h, true); }               \
  void K::read_end(CallBackBlock* cb, KDObjectHandle h) { ReadMarker(*this, cb, h, false); }                \
  void K::apply_start(CallBackBlock* cb, KDObjectHandle h) const { ApplyMarker(*this, cb, h, nullptr, true); } \
  void K::apply_end(CallBackBlock* cb, KDObjectHandle h) const { ApplyMarker(*this, cb, h, nullptr, false); } \
  void K::apply_start_to_tree(CallBackBlock* cb, KDObjectHandle h) const { ApplyTree(*this, cb, h, true); }  \
  void K::apply_end_to_tree(CallBackBlock* cb, KDObjectHandle h) const { ApplyTree(*this, cb, h, false); }
YD_ARROW_ASPECT_OPS(pfeilartkram14)
YD_ARROW_ASPECT_OPS(pfeilgroessekram14)
#undef YD_ARROW_ASPECT_OPS

void pfeilartkram14::dump(char* out, size_t size) const {
  if (!out || !size) return;
  std::snprintf(out, size, "Art = %d, Checked = %d, EC = %d, UC = %d", int(art), is_checked() ? 1 : 0,
                class_possible() ? 1 : 0, by_class() ? 1 : 0);
}
void pfeilgroessekram14::dump(char* out, size_t size) const {
  if (!out || !size) return;
  std::snprintf(out, size, "Groesse[mm, Inch] = [%.25f, %.25f], Checked = %d, EC = %d, UC = %d", get_groesse_mm(),
                groesse, is_checked() ? 1 : 0, class_possible() ? 1 : 0, by_class() ? 1 : 0);
}

void pfeilkram14::read_start_from_class(CallBackBlock* cb, int32_t c) { ReadClassMarker(*this, cb, c, true); }
void pfeilkram14::read_end_from_class(CallBackBlock* cb, int32_t c) { ReadClassMarker(*this, cb, c, false); }
void pfeilkram14::read_start(CallBackBlock* cb, KDObjectHandle h) { ReadMarker(*this, cb, h, true); }
void pfeilkram14::read_end(CallBackBlock* cb, KDObjectHandle h) { ReadMarker(*this, cb, h, false); }
void pfeilkram14::apply_start(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk) const {
  ApplyMarker(*this, cb, h, walk, true);
}
void pfeilkram14::apply_end(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk) const {
  ApplyMarker(*this, cb, h, walk, false);
}
void pfeilkram14::apply_start_to_tree(CallBackBlock* cb, KDObjectHandle h) const { ApplyTree(*this, cb, h, true); }
void pfeilkram14::apply_end_to_tree(CallBackBlock* cb, KDObjectHandle h) const { ApplyTree(*this, cb, h, false); }
void pfeilkram14::set_start_by_class_from(CallBackBlock* cb, const klassenkram14* klasse,
                                          const kx_class_context* context, bool on) {
  set_by_class(on);
  if (!on && klasse && context && is_checked()) read_start_from_class(cb, context->class_for(Cb(cb), klasse));
}
void pfeilkram14::set_end_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context,
                                        bool on) {
  set_by_class(on);
  if (!on && klasse && context && is_checked()) read_end_from_class(cb, context->class_for(Cb(cb), klasse));
}
void pfeilkram14::from_record(const pfeilkram* r) {
  init();
  if (!r) return;
  pfeilgroessekram size;
  std::memcpy(&size, &r->size, sizeof size);
  pfeilartkram type;
  std::memcpy(&type, &r->type, sizeof type);
  groesse_teil.from_record(&size);
  art_teil.from_record(&type);
  std::memcpy(&winkel, &r->value3, sizeof winkel);
  const int16_t s1 = r->shown1, s2 = r->shown2;
  set_shown(s1 != 0 || s2 != 0);
  set_class_possible(art_teil.class_possible() || groesse_teil.class_possible());
  set_by_class(art_teil.by_class() || groesse_teil.by_class());
  set_checked(type.Check != 0);
  make_plausible();
}
void pfeilkram14::to_record(pfeilkram* r) const {
  if (!r) return;
  r->init();
  std::memcpy(&r->value3, &winkel, sizeof winkel);
  r->shown1 = r->shown2 = is_shown() ? 1 : 0;
  pfeilartkram type;
  art_teil.to_record(&type);
  std::memcpy(&r->type, &type, sizeof type);
  pfeilgroessekram size;
  std::memcpy(&size, &r->size, sizeof size);
  groesse_teil.to_record(&size);
  std::memcpy(&r->size, &size, sizeof size);
}

// ---- the pair ----
void pfeilkram14_paar::init() {
  anfang.init();
  anfang.set_class_possible(true);
  anfang.set_checked(true);
  ende = anfang;
}
void pfeilkram14_paar::set_all_checked(bool on) {
  anfang.set_checked(on);
  ende.set_checked(on);
}
void pfeilkram14_paar::read_default(CallBackBlock* cb) {
  anfang.read_start_default(cb);
  ende.read_end_default(cb);
}
void pfeilkram14_paar::apply_default(CallBackBlock* cb) const {
  anfang.apply_start_default(cb);
  ende.apply_end_default(cb);
}
void pfeilkram14_paar::read_from_object(CallBackBlock* cb, KDObjectHandle h) {
  if (!h) return;
  anfang.read_start(cb, h);
  ende.read_end(cb, h);
}
void pfeilkram14_paar::apply_to_object(CallBackBlock* cb, KDObjectHandle h) const {
  if (!h) return;
  anfang.apply_start(cb, h);
  ende.apply_end(cb, h);
}
void pfeilkram14_paar::make_plausible() {
  anfang.make_plausible();
  ende.make_plausible();
}
bool pfeilkram14_paar::is_equal(const pfeilkram14_paar* o) const {
  return o && ((anfang.is_equal(o->anfang) && ende.is_equal(o->ende)) ||
               (anfang.is_equal(o->ende) && ende.is_equal(o->anfang)));
}
bool pfeilkram14_paar::is_equal_type(const pfeilkram14_paar* o) const {
  return o && ((anfang.is_equal_type(o->anfang) && ende.is_equal_type(o->ende)) ||
               (anfang.is_equal_type(o->ende) && ende.is_equal_type(o->anfang)));
}
bool pfeilkram14_paar::is_equal_size(const pfeilkram14_paar* o) const {
  return o && ((anfang.is_equal_size(o->anfang) && ende.is_equal_size(o->ende)) ||
               (anfang.is_equal_size(o->ende) && ende.is_equal_size(o->anfang)));
}

void kx_reset_default_markers(CallBackBlock* cb) {
  pfeilkram14_paar pair;
  pair.set_all_checked(true);
  pair.apply_default(cb);
}
