// The fill attribute and the object attribute set.
#include "kx/kxobjattr14.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxchecks.h"
#include "kx/kxcompare.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhoststate.h"
#include "kx/kxhostvars.h"
#include "kx/kxnames.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"

namespace {

// A null host block is replaced by the module's global one, so the methods below can be called
// with nullptr, as the record conversions do.
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
// A negative index or a missing SDK answers false, so a class lookup that failed with -1 can be
// passed in without a test of its own. The host block is not used.
bool ValidClass(CallBackBlock*, int32_t index) { return index >= 0 && gSDK && gSDK->IsValidClass(index); }

kxerror NullRecord(const char* routine) { return kx_attribute_null_record(routine); }

// The document's resource of the name: its index and object type.
bool Resource(const TXString& name, int32_t& index, int16_t& type) {
  // Both outputs are written only after the name, the index and the handle have all been found. On
  // false the caller's own starting values stand, which is why callers set index and type to 0
  // first.
  if (name.IsEmpty() || !gSDK) return false;
  int32_t i = 0;
  if (!gSDK->GetIndexByName(name, i) || i <= 0) return false;
  KDObjectHandle h = JD_GetNamedObject(gHostCallBack, name);
  if (!h) return false;
  index = i;
  type = gSDK->GetObjectType(h);
  return true;
}

// These four kinds are backed by a named document resource. Callers treat every other number as a
// plain pattern whose value is in muster, so a new resource kind has to be added here as well as
// in the two type tables below.
bool ResourceKindOf(int32_t k) { return k == 1 || k == 2 || k == 3 || k == 5; }

}  // namespace

// --------------------------------------------------------------- verlauf14
void verlauf14::init() {
  index = fill_index = 0;
  name = TXString();
  kind = -23;
  flags = word2 = word3 = 0;
  geometry = 1;
  x = y = i_length = j_length = angle = 0;
}
bool verlauf14::has(int32_t bit) const { return kx_has_flag(flags, bit); }
void verlauf14::set(int32_t bit, bool on) { kx_set_flags(flags, bit, on); }
// Switching the mode rescales the two offsets and the two lengths along with the flag; the angle
// has no unit of length and stays. The early return matters: rescaling in a mode that is already
// set would shrink or grow the values a second time. For example, an x of 2500 becomes 2.5 when
// the mode goes on and 2500 again when it goes off.
void verlauf14::set_metre_mode(bool on) {
  if (is_metre_mode() == on) return;
  for (double* v : {&x, &y, &i_length, &j_length}) *v = on ? kx_scale_by_1000th(*v) : kx_scale_by_1000(*v);
  set(kMetreMode, on);
}
// Two parts are compared by content: index and fill_index are left out, so parts that differ only
// in those two numbers are equal. Integers and the name must match exactly, the five measures by
// kx_is_equal. A null partner is unequal.
bool verlauf14::equals(const verlauf14* o) const {
  if (!o || kind != o->kind || !name.Equal(o->name) || flags != o->flags || word2 != o->word2 || word3 != o->word3 ||
      geometry != o->geometry)
    return false;
  // The measures are compared as stored. Parts in different metre modes never get this far,
  // because their flags already differ.
  return kx_is_equal(x, o->x) && kx_is_equal(y, o->y) && kx_is_equal(i_length, o->i_length) &&
         kx_is_equal(j_length, o->j_length) && kx_is_equal(angle, o->angle);
}
void verlauf14::dump(TXString& out1, TXString& out2, TXString& out3) const {
  TXString kindName;
  kx_get_fill_kind_name(kind, kindName);
  const std::string n = name.GetStdString(), k = kindName.GetStdString();
  const auto bit = [&](int32_t b) { return has(b) ? 1 : 0; };
  // The name has no fixed limit here, so the buffer grows with both strings; the 200 extra
  // characters hold the fixed text and the two numbers.
  std::vector<char> line(n.size() + k.size() + 200);
  std::snprintf(line.data(), line.size(), "VL: FuellTyp = %s, index = %d, ind_fill = %d, Name = %s, Meter-Modus = %c",
                k.c_str(), index, fill_index, n.c_str(), char(kx_yes_no_letter(is_metre_mode())));
  out1 = TXString(line.data());
  // A fixed buffer is enough for ordinary numbers. With %.5f a huge double can print several
  // hundred digits, in which case snprintf cuts the line off and still terminates it.
  char buffer[600];
  std::snprintf(buffer, sizeof buffer, "VL: Valid = %d, Geom.-typ = %d; Repeat = %d, Mirr. = %d, Flip = %d, Maint.Rat. = %d",
                bit(kValid), geometry, bit(kRepeat), bit(kMirror), bit(kFlip), bit(kKeepRatio));
  out2 = TXString(buffer);
  // The angle is held in radians and turned into degrees for the text only.
  std::snprintf(buffer, sizeof buffer, "VL: xoff = %.5f, yoff = %.5f; i_len = %.5f, j_len = %.5f, angle = %.5f", x, y,
                i_length, j_length, kx_rad_to_deg_value(angle));
  out3 = TXString(buffer);
}
void verlauf14::import_tag(kxerror& out, const verlaufkram* r) {
  // The error is cleared and the part reset before the null test, so a null record leaves a
  // defined, freshly reset part together with the error.
  out = kxerror();
  init();
  if (!r) {
    out = NullRecord("verlauf14::import_tag");
    return;
  }
  init();
  r->to_verlauf14(this);
}

// ------------------------------------------------------------ musterkram14
bool musterkram14::has(int32_t mask) const { return kx_has_flag(flags, mask); }
void musterkram14::set(int32_t mask, bool on) { kx_set_flags(flags, mask, on); }

// Maps a resource kind to the object type its resource must have in the document. A result of 0
// means that no type is demanded; is_valid and get_display_name then accept whatever type the name
// has.
int16_t musterkram14::kind_object_type(int32_t kind) {
  switch (kind) {
    case kHatch: return 66;
    case kImage: return 119;
    case kGradient: return 120;
    case kTile: return 108;
    default: return 0;
  }
}
// The inverse of kind_object_type. Callers pass 0 when the resource's handle was not found, which
// ends in kKindError like an unknown type. A new kind must be entered in both switches, or a fill
// read from an object will not resolve again.
int32_t musterkram14::kind_of_object_type(int16_t type) {
  switch (type) {
    case 66: return kHatch;
    case 119: return kImage;
    case 120: return kGradient;
    case 108: return kTile;
    default: return kKindError;
  }
}

void musterkram14::init() {
  muster = 1;
  schraffurname = TXString();
  // The used switch is not among these bits, so a freshly reset fill is ignored by read and apply
  // until set_used is called. Tiles are allowed because their bit forbids and is left out here.
  flags = kHatchAllowed | kGradientAllowed | kImageAllowed | kClassPossible | kFillPattern;
  fuellart = kPattern;
  reserve_a = reserve_b = 0;
  verlauf.init();
}
void musterkram14::clear_verlauf() {
  set_has_verlauf(false);
  verlauf.init();
}
void musterkram14::set_verlauf(CallBackBlock*, const verlauf14* part) {
  // Null keeps the held parameters and their flag; clear_verlauf is the way to drop them.
  if (!part) return;
  verlauf = *part;
  set_has_verlauf(true);
}
// The held parameters are copied out even when the answer is false, so the return value decides
// whether they count. On true the kind is taken from the fill, which overrides whatever kind the
// part was stored with.
bool musterkram14::get_verlauf(CallBackBlock*, verlauf14* out) const {
  if (!out) return false;
  *out = verlauf;
  if (!(ResourceKindOf(fuellart) && has_verlauf())) return false;
  out->kind = int16_t(fuellart);
  return true;
}
bool musterkram14::get_verlauf_or_default(CallBackBlock* cb, verlauf14* out) const {
  if (get_verlauf(cb, out)) return true;
  // get_verlauf has already copied the held part into out, so it must be reset here, or the caller
  // would see parameters that do not apply.
  if (out) out->init();
  return false;
}
void musterkram14::init_used() {
  init();
  set_used(true), set_class_possible(true), set_fill_pattern(true);
  set_all_kinds_allowed(true);
}
// Three of the kinds have a bit that allows them and the tile a bit that forbids it, hence the
// inverted value for the last one. A flags word without the tile bit therefore permits tiles.
void musterkram14::set_all_kinds_allowed(bool on) {
  hatch_allowed(on), image_allowed(on), gradient_allowed(on);
  set(kTileForbidden, !on);
}
// Packs five switches into the low bits, independent of the bit positions used in flags. A used
// fill by class, with nothing else set, gives 1 + 8 = 9. The allowed kinds are not part of the
// word.
int32_t musterkram14::get_compact_flags() const {
  return (by_class() ? 1 : 0) | (class_possible() ? 2 : 0) | (is_fill_pattern() ? 4 : 0) | (is_used() ? 8 : 0) |
         (is_hatch_dummy() ? 16 : 0);
}
// Reads the word of get_compact_flags. Just these five switches change; kind, name, pattern and
// the allowed kinds keep their values.
void musterkram14::set_compact_flags(int32_t w) {
  set_by_class(kx_has_flag(w, 1));
  set_class_possible(kx_has_flag(w, 2));
  set_fill_pattern(kx_has_flag(w, 4));
  set_used(kx_has_flag(w, 8));
  set_hatch_dummy(kx_has_flag(w, 16));
}
void musterkram14::take_enable_flags(const musterkram14* o) {
  if (!o) return;
  // Copying mask by mask, rather than the whole word, leaves the target's used, by-class and hatch
  // placeholder switches alone.
  for (int32_t m : {kFillPattern, kHatchAllowed, kGradientAllowed, kImageAllowed, kTileForbidden, kClassPossible})
    set(m, o->has(m));
}
// Asking for the kind changes the fill: a pending hatch placeholder is answered as kHatch once and
// cleared, and the next call returns the stored kind. Code that only wants to look must test
// is_hatch_dummy and read fuellart instead.
int32_t musterkram14::get_kind() {
  if (is_hatch_dummy()) {
    set_hatch_dummy(false);
    return kHatch;
  }
  return fuellart;
}
void musterkram14::set_kind(int32_t kind) {
  // A number out of range is ignored before anything is touched, so the hatch placeholder survives
  // it as well.
  if (kind < 1 || kind > 5) return;
  set_hatch_dummy(false);
  fuellart = kind;
}
// The used switch is left as it is, so a used fill set to none actively writes pattern 0 to an
// object when applied. Clearing the by-class switch is needed for is_none to hold afterwards.
void musterkram14::set_none() {
  fuellart = kPattern, muster = 0;
  set_by_class(false);
}
// Following the class counts only where the class is offered. With by_class set but class_possible
// off, the stored kind decides, here and in is_plain.
bool musterkram14::is_resource_kind() const {
  if (by_class() && class_possible()) return false;
  return ResourceKindOf(fuellart);
}
bool musterkram14::is_plain() const {
  if (by_class() && class_possible()) return false;
  return !ResourceKindOf(fuellart);
}
bool musterkram14::is_none() const { return fuellart == kPattern && !by_class() && muster == 0; }

// Compares what the two fills would do, not each stored value: the tests run from the switches to
// the details and stop as soon as the rest no longer has an effect.
bool musterkram14::is_equal(const musterkram14* o) const {
  if (!o || is_fill_pattern() != o->is_fill_pattern() || is_used() != o->is_used()) return false;
  // Two unused fills are equal whatever pattern or name they still hold.
  if (!is_used()) return true;
  if (by_class() != o->by_class() || class_possible() != o->class_possible() ||
      object_flag_702() != o->object_flag_702())
    return false;
  // Both take their look from the class, so the kind, pattern and name left over from before do
  // not count.
  if (by_class() && class_possible()) return true;
  if (is_hatch_dummy() != o->is_hatch_dummy() || fuellart != o->fuellart) return false;
  if (!ResourceKindOf(fuellart)) return muster == o->muster;
  if (!schraffurname.Equal(o->schraffurname)) return false;
  // Insertion parameters are compared only when both sides have them; a fill without any equals
  // one that has some, as long as kind and name agree.
  if (!has_verlauf() || !o->has_verlauf()) return true;
  return verlauf.equals(&o->verlauf);
}
bool musterkram14::is_valid() const {
  // A fill that is unused, plain or by class needs no document resource and is therefore valid
  // without a lookup.
  if (by_class() || is_plain() || !is_used()) return true;
  int32_t index = 0;
  int16_t type = 0;
  if (!Resource(schraffurname, index, type)) return false;
  const int16_t want = kind_object_type(fuellart);
  return want == 0 || type == want;
}
// Gives the number the host expects: a plain pattern as itself, a resource as its negated index. A
// hatch whose name has index 42 gives -42. The index is looked up by name on each call rather than
// taken from muster, and a name the document does not know gives 0.
int32_t musterkram14::get_pattern_value() const {
  if (by_class()) return muster;
  if (is_resource_kind()) {
    int32_t index = 0;
    int16_t type = 0;
    return Resource(schraffurname, index, type) ? -index : 0;
  }
  return muster;
}
// Brings the fill into line with the current document, in this order: insertion parameters, hatch
// placeholder, plain fills, lookup by name, import. Afterwards a used resource fill has muster at
// its negated index, or, with importMissing, has become pattern 0 if no resource could be had.
void musterkram14::resolve(CallBackBlock*, bool importMissing) {
  // Runs before the used test, so an unused fill also leaves with insertion parameters set. Those
  // of a plain fill are replaced by the repeating default even if it held some.
  if (!ResourceKindOf(fuellart) || !has_verlauf()) {
    verlauf.init();
    verlauf.set(verlauf14::kRepeat, true);
    verlauf.set(verlauf14::kValid, true);
    set_has_verlauf(true);
  }
  // The placeholder becomes a real hatch here, before the plain test below would turn its kind
  // back into a pattern.
  if (is_hatch_dummy()) {
    fuellart = kHatch;
    set_hatch_dummy(false);
    set_all_kinds_allowed(true);
  }
  if (!is_used()) return;
  // The name and kind are dropped but muster and the by-class switch stay, so a plain pattern
  // keeps its number and a fill by class still follows its class.
  if (by_class() || is_plain()) {
    schraffurname = TXString();
    fuellart = kPattern;
    return;
  }
  int32_t index = 0;
  int16_t type = 0;
  // The type is compared too, since names are shared by all kinds of objects: an image resource
  // that happens to bear the hatch's name must not be taken for the hatch.
  if (Resource(schraffurname, index, type) && type == kind_object_type(fuellart)) {
    muster = -index;
    return;
  }
  // Without import the fill keeps its name and kind, so a later call can still find the resource;
  // muster then holds its former value.
  if (!importMissing) return;
  // A replacement resource of the kind under the wanted name; without one
  // the fill becomes plain.
  KDObjectHandle replacement = nullptr;
  switch (fuellart) {
    case kHatch: replacement = kx_import_hatch(schraffurname); break;
    case kImage: replacement = kx_import_image_fill(schraffurname); break;
    case kGradient: replacement = kx_import_gradient(schraffurname); break;
    case kTile: replacement = kx_import_tile(schraffurname); break;
    default: break;
  }
  // The import hands back an object, while muster needs an index, so the name is looked up a
  // second time.
  if (replacement && Resource(schraffurname, index, type)) {
    muster = -index;
    return;
  }
  // With the kind, name and number all reset, the fill answers true to is_none instead of pointing
  // at a resource that does not exist.
  schraffurname = TXString();
  fuellart = kPattern;
  muster = 0;
}

// Reads the fill of an object, or the document's default when h is null. A set ownOnly asks for
// the object's own value even where it follows its class; a null ownOnly reads nothing. An unused
// fill is left untouched.
void musterkram14::read(CallBackBlock* cb, KDObjectHandle h, const bool* ownOnly) {
  if (!is_used() || !ownOnly) return;
  cb = Cb(cb);
  const bool own = *ownOnly;
  int32_t value = 0;
  // When the set stands for a line style instead of a fill, only the number is taken over. The
  // class is asked when the object follows it and its own value was not demanded.
  if (!is_fill_pattern()) {
    int32_t klass = -1;
    if (class_possible() && (h ? gSDK->GetLineStyleByClass(h) : gSDK->GetDefaultLineStyleByClass()))
      klass = h ? JD_GetObjectClass(cb, h) : JD_GetActiveClass(cb);
    fuellart = kPattern;
    schraffurname = TXString();
    if (klass >= 0 && !own)
      value = gSDK->GetClassLineStyle(klass);
    else
      value = h ? gSDK->GetLineStyle(h) : gSDK->GetDefaultLineStyle();
    // A negative style leaves muster as it was; the kind and name have already been reset to
    // plain.
    if (value >= 0) muster = value;
    return;
  }
  object_flag_702(kx_get_solid_flag(h));
  bool klass = false;
  // With own set the by-class switch ends up off, so the fill read is a fixed copy of the object's
  // own value.
  if (class_possible() && !own) klass = h ? gSDK->GetFillByClass(h) : gSDK->GetDefaultFillByClass();
  set_by_class(klass);
  if (klass)
    value = gSDK->GetClassFillPattern(h ? JD_GetObjectClass(cb, h) : JD_GetActiveClass(cb));
  else
    value = h ? kx_get_fill_pattern_deep(cb, h) : gSDK->GetDefaultFillPattern();
  // A value of 0 or more is a plain pattern. An object of type 2 takes this way with negative
  // values too, so its number is never looked up as a resource.
  if (value >= 0 || (h && kx_object_type(h) == 2)) {
    fuellart = kPattern, muster = value;
    schraffurname = TXString();
    return;
  }
  TXString name;
  // The host reports a resource fill as a negated index, so -42 stands for the resource with index
  // 42. Its name is kept, because get_pattern_value and resolve find the index again from the
  // name.
  JD_InternalIndexToName(cb, -value, name);
  schraffurname = name;
  KDObjectHandle r = JD_HandleFromInternalIndex(cb, -value);
  // A resource that cannot be reached passes 0 and gets kKindError, which is_plain counts as
  // plain.
  fuellart = kind_of_object_type(r ? gSDK->GetObjectType(r) : 0);
  // The insertion parameters replace the held ones only when they read.
  verlauf14 placed;
  if (h)
    placed.read(cb, h, ownOnly);
  else
    placed.read_default(cb);
  if (placed.is_valid()) {
    verlauf = placed;
    set_has_verlauf(true);
  }
}
// Reads with the class taken into account, in contrast to a read of the object's own values.
void musterkram14::read_from_object(CallBackBlock* cb, KDObjectHandle h) {
  const bool own = false;
  read(cb, h, &own);
}
void musterkram14::read_from_class(CallBackBlock* cb, int32_t c) {
  // An invalid class leaves the fill entirely as it was, its by-class switch included.
  if (!ValidClass(cb, c)) return;
  // The class's value is copied into the fill, which from here on no longer follows the class.
  set_by_class(false);
  const int32_t value = is_fill_pattern() ? gSDK->GetClassFillPattern(c) : gSDK->GetClassLineStyle(c);
  if (value < 0) {
    JD_InternalIndexToName(Cb(cb), -value, schraffurname);
    KDObjectHandle r = JD_HandleFromInternalIndex(Cb(cb), -value);
    fuellart = kind_of_object_type(r ? gSDK->GetObjectType(r) : 0);
    return;
  }
  fuellart = kPattern, muster = value;
  schraffurname = TXString();
}
// Switching by-class off copies the class's present fill, so that the look stays the same when the
// link is cut. Switching it on only sets the flag; the stored values stay behind it.
void musterkram14::set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, bool on) {
  set_by_class(on);
  if (on || !klasse) return;
  read_from_class(cb, klasse->class_index_for(Cb(cb), true));
}
// Does the same as the form above, but lets the context choose which class is read. Without a
// context or class the flag changes and the values stay.
void musterkram14::set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context,
                                     bool on) {
  set_by_class(on);
  if (on || !klasse || !context) return;
  read_from_class(cb, context->class_for(cb, klasse));
}

// Writes the fill to an object, or to the document's defaults when h is null. Line-style use,
// by-class fills and fixed values are handled one after the other. The caller's walk record steers
// the descent and may be null.
void musterkram14::apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (!p.go_on()) return;
  if (h && kx_object_type(h) == 86 && !p.include_parametric) return;
  cb = Cb(cb);
  if (!is_fill_pattern()) {
    if (!is_used()) return;
    if (by_class()) {
      if (h)
        gSDK->SetLineStyleByClass(h);
      else
        gSDK->SetDefaultLineStyleByClass();
      return;
    }
    if (h)
      kx_set_line_style_tree(cb, h, get_pattern_value(), walk);
    else
      gSDK->SetDefaultLineStyle(int16_t(get_pattern_value()));
    return;
  }
  if (!is_used()) return;
  // The solid flag is written before the by-class branch, so it also reaches objects that follow
  // their class.
  kx_set_solid_flag(h, object_flag_702());
  if (by_class()) {
    if (!class_possible()) return;
    if (h) {
      gSDK->SetFillByClass(h);
    } else {
      gSDK->SetDefaultFillByClass();
    }
    return;
  }
  const int32_t value = get_pattern_value();
  const bool resource = is_resource_kind();
  // The insertion parameters that go with a resource fill, in host units.
  verlauf14 placed;
  // A copy is prepared, because the method is const and the held parameters must keep their own
  // unit. Metre mode is switched off on the copy, which scales its lengths back to what the host
  // takes.
  if (resource && has_verlauf()) {
    placed = verlauf;
    placed.kind = int16_t(fuellart);
    placed.set_metre_mode(false);
    placed.set_valid(true);
  } else if (fuellart == kImage) {
    // An image without parameters of its own is at least repeated rather than placed with an empty
    // part.
    placed.set_repeat(true);
  }
  if (h) {
    if (p.go_on()) {
      // The record may belong to the caller, so no_descent is changed for this object only and put
      // back below. Left at 1, it would stop the descent for the objects that follow.
      const uint8_t saved = p.no_descent;
      if (p.skip_members) p.no_descent = 1;
      const int16_t type = kx_object_type(h);
      // Members of a type 24 object are visited only when descend_into_extrudes is set; those of
      // other types are visited unless no_descent forbids it.
      if (!p.no_descent && type != 0 && (type != 24 || p.descend_into_extrudes))
        for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m))
          kx_set_fill_pattern_tree(cb, m, value, &p);
      // Objects of type 11, 15 and 34 get no fill themselves, though their members have just been
      // visited.
      if (type != 0 && type != 11 && type != 15 && type != 34) gSDK->SetFillPattern(h, value);
      p.no_descent = saved;
    }
    // The tree walk visits the members itself while skip_members is set.
    if (resource) {
      if (p.skip_members)
        placed.apply_to_object(cb, h, &p);
      else
        placed.apply_tree(cb, h, &p);
    }
    return;
  }
  if (resource) {
    // The default writers take the resource from fill_index, here the negated index that
    // get_pattern_value returned.
    placed.fill_index = value;
    switch (fuellart) {
      case kImage: placed.write_default_image(cb); break;
      case kGradient: placed.write_default_gradient(cb); break;
      case kTile: placed.write_default_tile(cb); break;
      default: placed.write_default_hatch(cb); break;
    }
  }
  // A different pattern is set first, so that the second call is a change of value in each case:
  // for 1 the default goes to 2 and then 1, for -42 it goes to 1 and then -42.
  gSDK->SetDefaultFillPattern(value == 1 ? 2 : 1);
  gSDK->SetDefaultFillPattern(value);
}
void musterkram14::apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool parametric) const {
  kx_walk_params p;
  p.apply_flag = applyFlag, p.include_parametric = parametric;
  apply(cb, h, &p);
}
// Visits the whole tree and calls apply once per object. A type 24 object is written before its
// members, so that they have the last word; other objects are written after theirs.
void musterkram14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (!h || !p.go_on()) return;
  const int16_t type = kx_object_type(h);
  if (type == 0) return;
  kx_walk_params self = p;
  // The walk here visits the members itself, so apply gets a copy that forbids descending. Without
  // it, deeper members would be written again from each level above them.
  self.no_descent = 1;
  if (type == 24) apply(cb, h, &self);
  const uint8_t saved = p.skip_members;
  // skip_members tells the calls below that the members are already being walked. It is restored
  // after the loop, because the record is shared with the caller.
  p.skip_members = 1;
  if (!p.no_descent && (type != 24 || p.descend_into_extrudes))
    for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) apply_to_tree(cb, m, &p);
  p.skip_members = saved;
  if (type != 24) apply(cb, h, &self);
}

// Positions run from 1 to 8, and by class wins over the kind. A plain pattern is split by number:
// 0 gives 1, patterns 1 and 2 give 2, and pattern 3 or higher gives 3.
int16_t musterkram14::get_menu_position() const {
  if (by_class()) return 8;
  switch (fuellart) {
    case kHatch: return 4;
    case kImage: return 7;
    case kGradient: return 6;
    case kTile: return 5;
    case kPattern: return muster == 0 ? 1 : (muster == 1 || muster == 2) ? 2 : 3;
    default: return 2;
  }
}
void musterkram14::set_menu_position(int16_t pos) {
  // Choosing the position the fill already has changes nothing. That keeps the exact pattern: a
  // fill with muster 2 stands at position 2 and would otherwise be reset to 1.
  if (pos < 1 || pos > 8 || pos == get_menu_position()) return;
  switch (pos) {
    case 1: fuellart = kPattern, muster = 0; break;
    case 2:
    case 3: set_kind(kPattern), muster = 1; break;
    case 4: set_kind(kHatch); break;
    case 5: set_kind(kTile); break;
    case 6: set_kind(kGradient); break;
    case 7: set_kind(kImage); break;
    default: break;
  }
  // Position 8 only sets the by-class switch and keeps kind and pattern behind it; each other
  // position clears the switch.
  set_by_class(pos == 8);
}
namespace {
void MenuText(CallBackBlock* cb, const char* file, int16_t pos, bool emptyOutside, TXString& out) {
  out = TXString();
  // A position outside the menu has no text. Depending on the caller the result is empty or the
  // bare number, for example "12".
  if (pos < 1 || pos > 8) {
    if (emptyOutside) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", pos);
    out = TXString(buf);
    return;
  }
  // The strings are keyed by the position written as decimal text, so position 4 looks up the key
  // "4".
  char key[8];
  std::snprintf(key, sizeof key, "%d", pos);
  kx_get_string(Cb(cb), out, TXString(file), TXString(key));
}
constexpr const char* kFillMenu = "RUZovededIzedodizu1/Strings/14539 kKXFillstylePulldownMenuStrings.ydstrings";
constexpr const char* kFillMenuOld = "RUZovededIzedodizu1/Strings/14555 kKXPenOrFillTypesOld.ydstrings";
}  // namespace
void musterkram14::get_menu_text(CallBackBlock* cb, TXString& out) const {
  MenuText(cb, kFillMenu, get_menu_position(), false, out);
}
void musterkram14::get_menu_text_short(CallBackBlock* cb, TXString& out) const {
  MenuText(cb, kFillMenu, get_menu_position(), true, out);
}
void musterkram14::get_menu_text_old(CallBackBlock* cb, TXString& out) const {
  MenuText(cb, kFillMenuOld, get_menu_position(), false, out);
}
// A name whose resource is missing or has the wrong type is shown between question marks, so
// "Brick" becomes "? Brick ?". The stored name itself does not change.
void musterkram14::get_display_name(TXString& out) const {
  int32_t index = 0;
  int16_t type = 0;
  if (Resource(schraffurname, index, type) &&
      (kind_object_type(fuellart) == 0 || type == kind_object_type(fuellart))) {
    out = schraffurname;
    return;
  }
  out = TXString("? ");
  out += schraffurname;
  out += TXString(" ?");
}

// Reads three bytes: the pattern number in the first two and the used switch in the third. Null
// gives the reset fill. The number is copied out by bytes, because the pointer need not be
// aligned.
void musterkram14::from_short_record(const uint8_t* r) {
  init();
  if (!r) return;
  int16_t v;
  std::memcpy(&v, r, 2);
  muster = v;
  set_used(r[2] != 0);
  fuellart = kPattern;
  set_hatch_dummy(false);
}
// Layout of the 47 bytes: used at 0, hatch or pattern at 1, pattern number at 2, name at 4 to 43,
// by class at 44, class offered at 45, fill pattern at 46. The fill is not resolved here.
void musterkram14::from_hatch_record(const uint8_t* r) {
  init();
  if (!r) return;
  set_used(r[0] != 0);
  int16_t v;
  std::memcpy(&v, r + 2, 2);
  muster = v;
  // One byte more than the stored 40, all zero, so a name that fills its field is still
  // terminated.
  char name[41] = {};
  std::memcpy(name, r + 4, 40);
  schraffurname = TXString(name);
  set_by_class(r[44] != 0);
  set_class_possible(r[45] != 0);
  set_fill_pattern(r[46] != 0);
  set_hatch_dummy(false);
  fuellart = r[1] ? kHatch : kPattern;
}
void musterkram9_tag::to_musterkram14(musterkram14* out) const {
  if (!out) return;
  out->init();
  int32_t word;
  std::memcpy(&word, &Flags, 4);
  // The whole flags word goes in first and the single switches after it, so where the two disagree
  // the record's separate bytes win. The reverse order would overwrite them.
  out->flags = word;
  out->set_by_class(UseCl != 0);
  out->set_class_possible(EnabCl != 0);
  out->set_fill_pattern(IsFP != 0);
  out->set_used(CH != 0);
  out->set_hatch_dummy(IsHatchDummy != 0);
  std::memcpy(&out->muster, &Pat8, 4);
  get_name(out->schraffurname);
  std::memcpy(&out->fuellart, &FuellArt, 4);
  std::memcpy(&out->reserve_a, &value1, 4);
  std::memcpy(&out->reserve_b, &value2, 4);
  verlauf14 v;
  if (get_verlauf_einfuegeparameter(nullptr, &v)) {
    out->verlauf = v;
    out->set_has_verlauf(true);
  }
}
// Conversion first, resolution second: the name must be in place before it can be looked up.
// Resolving may import a missing resource into the document, so reading a record can change the
// document.
void musterkram14::import_tag(kxerror& out, const musterkram9_tag* r) {
  out = kxerror();
  init();
  if (!r) {
    out = NullRecord("musterkram14::import_tag");
    return;
  }
  r->to_musterkram14(this);
  resolve(nullptr, true);
}
// Not const, because the fill is resolved before it is written. An unknown resource name may be
// imported or turn this fill into pattern 0, both here and in the record.
void musterkram14::export_tag(kxerror& out, musterkram9_tag* r) {
  out = kxerror();
  if (!r) {
    out = NullRecord("musterkram14::export_tag");
    return;
  }
  resolve(nullptr, true);
  r->init();
  r->UseCl = by_class() ? 1 : 0;
  r->EnabCl = class_possible() ? 1 : 0;
  r->IsFP = is_fill_pattern() ? 1 : 0;
  r->CH = is_used() ? 1 : 0;
  r->IsHatchDummy = is_hatch_dummy() ? 1 : 0;
  // The numbers are copied as bytes, so the record's fields need no particular alignment.
  const int32_t values[5] = {muster, flags, fuellart, reserve_a, reserve_b};
  std::memcpy(&r->Pat8, &values[0], 4);
  r->set_name(schraffurname);
  std::memcpy(&r->Flags, &values[1], 4);
  std::memcpy(&r->FuellArt, &values[2], 4);
  std::memcpy(&r->value1, &values[3], 4);
  std::memcpy(&r->value2, &values[4], 4);
  // resolve has just given even a plain fill default parameters, so the kind is tested as well to
  // keep those out of the record.
  if (ResourceKindOf(fuellart) && has_verlauf()) {
    verlauf14 v = verlauf;
    v.kind = int16_t(fuellart);
    // A record conversion takes no host: the module's stored one.
    r->set_verlauf_einfuegeparameter(gHostCallBack, &v);
  }
}
void musterkram14::dump(char* buffer, size_t size) const {
  if (buffer && size) buffer[0] = 0;
}

// -------------------------------------------------------------- attrkram14
void attrkram14::init() {
  stift.init();
  // The pen and the fill are the same type and are told apart by is_pen, which has to be set after
  // each init.
  stift.is_pen = 1;
  fuellung.init();
  fuellung.is_pen = 0;
  muster.init();
  muster.set_fill_pattern(true);
  linie.init();
  linie.set_used(true);
  flags = kFullLine;
  for (int32_t& r : reserve) r = 0;
}
void attrkram14::init_used() {
  init();
  stift.FGC = stift.BGC = fuellung.FGC = fuellung.BGC = 1;
  muster.set_used(true);
  linie.set_used(true);
  stift.uo1 = 1;
}
// With the full-line flag set, apply writes the whole line; without it, only the thickness part of
// the line.
void attrkram14::init_used_full_line() {
  init_used();
  set_full_line(true);
}
void attrkram14::init_used_thickness_only() {
  init_used();
  set_full_line(false);
}
void attrkram14::set_all_used(bool on) {
  stift.FGC = stift.BGC = fuellung.FGC = fuellung.BGC = on;
  muster.set_used(on);
  linie.set_used(on);
}
// The full-line flag and the reserve words are not compared, so sets that differ only there are
// equal.
bool attrkram14::is_equal(const attrkram14* o) const {
  return o && stift.equals(&o->stift) && fuellung.equals(&o->fuellung) && muster.is_equal(&o->muster) &&
         linie.equals(&o->linie);
}
// Colours need no resolution. The line is brought up to date once, and the pattern is looked up in
// the document, with an import if asked for.
void attrkram14::resolve(CallBackBlock* cb, bool importMissing) {
  linie.ensure_converted();
  muster.resolve(cb, importMissing);
}
void attrkram14::read_from_object(CallBackBlock* cb, KDObjectHandle h, bool ownOnly) {
  // Null is refused here, since the pattern's own read would take it as a request for the
  // document's defaults.
  if (!h) return;
  stift.read_pen(cb, h, &ownOnly);
  fuellung.read_fill(cb, h, &ownOnly);
  muster.read(cb, h, &ownOnly);
  linie.read(cb, h, ownOnly);
}
void attrkram14::read_from_object_with(CallBackBlock* cb, KDObjectHandle h, const bool* ownOnly) {
  if (ownOnly) read_from_object(cb, h, *ownOnly);
}
void attrkram14::apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (!p.go_on()) return;
  if (h && kx_object_type(h) == 86 && !p.include_parametric) return;
  stift.apply_pen(cb, h, &p);
  fuellung.apply_fill(cb, h, &p);
  muster.apply(cb, h, &p);
  // A set read from an attrkram9 record carries a thickness but no real line type, so only the
  // thickness is written and the object's line type is left alone.
  if (has_full_line())
    linie.apply(cb, h, &p);
  else
    linie.to_ldkram14().apply(cb, h, &p);
}
void attrkram14::apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag) const {
  kx_walk_params p;
  p.apply_flag = applyFlag;
  apply(cb, h, &p);
}
void attrkram14::apply_default(CallBackBlock* cb) const {
  kx_apply_pen_and_fill(cb, &stift, &fuellung, nullptr, true, nullptr);
  muster.apply_with(cb, nullptr, true, false);
  linie.apply_with(cb, nullptr, true, false);
}
// Members come before their parent, each written once. The shared record is marked with
// skip_members during the descent and restored before the parent's own copy is made.
void attrkram14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (!h || !p.go_on()) return;
  const int16_t type = kx_object_type(h);
  const uint8_t saved = p.skip_members;
  p.skip_members = 1;
  if (!p.no_descent && type != 0 && (type != 24 || p.descend_into_extrudes))
    for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) apply_to_tree(cb, m, &p);
  p.skip_members = saved;
  if (type == 0) return;
  kx_walk_params self = p;
  // Without this, the parts applied to the parent would descend into the members a second time.
  self.no_descent = 1;
  apply(cb, h, &self);
}
void attrkram14::set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, bool on) {
  stift.set_by_class(cb, nullptr, klasse, on);
  fuellung.set_by_class(cb, nullptr, klasse, on);
  muster.set_by_class_from(cb, klasse, on);
  linie.set_by_class_from(cb, klasse, on);
}
// Passes the same context to all four parts, so that they read from the same class when by-class
// is switched off.
void attrkram14::set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context,
                                   bool on) {
  stift.set_by_class(cb, context, klasse, on);
  fuellung.set_by_class(cb, context, klasse, on);
  muster.set_by_class_from(cb, klasse, context, on);
  linie.set_by_class_from(cb, klasse, context, on);
}
void attrkram14::copy_to_thickness_only(attrkram14* target) const {
  if (!target) return;
  *target = *this;
  // The line itself is copied whole; only the flag limits what apply writes from it.
  target->set_full_line(false);
}
namespace {
int16_t OldShort(const uint8_t* r, size_t at) {
  int16_t v;
  std::memcpy(&v, r + at, 2);
  return v;
}
void PutOldShort(uint8_t* r, size_t at, int16_t v) { std::memcpy(r + at, &v, 2); }
}  // namespace

// Layout: pen colours and switch at 0 to 4, fill at 6 to 10, pattern at 12 to 55, thickness at 56
// to 60. The set is not resolved here, so the caller has to do that before relying on resource
// indices.
void attrkram14::from_old_record(const uint8_t* r) {
  init();
  if (!r) return;
  linie.set_converted(false);
  stift.from_short_record({OldShort(r, 0), OldShort(r, 2), r[4]});
  stift.is_pen = 1;
  fuellung.from_short_record({OldShort(r, 6), OldShort(r, 8), r[10]});
  fuellung.is_pen = 0;
  // As the 47-byte hatch form: not by class, by class offered, a fill.
  uint8_t hatch[47] = {};
  // The old pattern block starts at byte 12 and matches the first 44 bytes of the hatch form: used
  // 12 to 0, kind 13 to 1, number 14 to 2, name 16 to 4. Byte 44 stays 0.
  hatch[0] = r[12], hatch[1] = r[13];
  std::memcpy(hatch + 2, r + 14, 2);
  std::memcpy(hatch + 4, r + 16, 40);
  hatch[45] = 1, hatch[46] = 1;
  muster.from_hatch_record(hatch);
  ldkram14 t;
  t.from_short_record({OldShort(r, 56), OldShort(r, 58), r[60]});
  linie.take_ldkram14(t);
  // Marks the thickness as still in the old numbering, so that resolve converts it through
  // ensure_converted.
  linie.set_converted(false);
}
// Layout: pen at 0, fill at 10, the 47-byte hatch form at 20 to 66, thickness at 68. A null record
// leaves the reset set.
void attrkram14::from_76_byte_record(const uint8_t* r) {
  init();
  if (!r) return;
  farbkram pen, fill;
  std::memcpy(&pen, r, sizeof pen);
  std::memcpy(&fill, r + 10, sizeof fill);
  stift.import_tag(&pen);
  fuellung.import_tag(&fill);
  muster.from_hatch_record(r + 20);
  ldkram thickness;
  std::memcpy(&thickness, r + 68, sizeof thickness);
  ldkram14 t;
  t.import_tag(&thickness);
  linie.take_ldkram14(t);
}
// Rebuilds the 76-byte form from the short one and hands it on, so that the conversion rules exist
// in one place. Null is passed on as well and ends in the reset set.
void attrkram14::from_oldest_record(const uint8_t* r) {
  if (!r) {
    from_76_byte_record(nullptr);
    return;
  }
  uint8_t wide[76] = {};
  farbkram pen, fill;
  pen.init_pen();
  pen.from_short(OldShort(r, 0), OldShort(r, 2), r[4]);
  pen.en_c = 1, pen.is_pen = 1;
  fill.init_fill();
  fill.from_short(OldShort(r, 6), OldShort(r, 8), r[10]);
  fill.en_c = 1;
  std::memcpy(wide, &pen, sizeof pen);
  std::memcpy(wide + 10, &fill, sizeof fill);
  // The set's pattern is its fill pattern; the oldest form stores no switch.
  wide[20] = r[14];
  // The pattern goes to 20 + 2 = 22, where the hatch form expects it, and byte 66 is its fill
  // switch at 20 + 46. The kind at byte 21 stays 0, which makes it a plain pattern.
  PutOldShort(wide, 22, OldShort(r, 12));
  wide[66] = 1;
  ldkram thickness;
  thickness.from_short(OldShort(r, 16), OldShort(r, 18), r[20]);
  std::memcpy(wide + 68, &thickness, sizeof thickness);
  from_76_byte_record(wide);
}
// The error is dropped: a null record simply leaves the reset set.
void attrkram14::from_attrkram9(const attrkram9* r) {
  init();
  kxerror ignored;
  import_tag(ignored, r);
}
void attrkram14::import_tag(kxerror& out, const attrkram9* r) {
  out = kxerror();
  init();
  if (!r) {
    out = NullRecord("attrkram14::import_tag");
    return;
  }
  r->to_attrkram14(this);
  // Resolves pattern and thickness together after all parts are in; the pattern may import a
  // missing resource into the document.
  resolve(nullptr, true);
}
void attrkram14::import_tag(kxerror& out, const attrkram10* r) {
  out = kxerror();
  init();
  if (!r) {
    out = NullRecord("attrkram14::import_tag");
    return;
  }
  r->to_attrkram14(this);
  resolve(nullptr, true);
}
// Writes the narrower record, which holds just the thickness of the line; its type is lost. The
// set is resolved first and may change by that. The first part that fails ends the export, and the
// parts after it keep the values from init.
void attrkram14::export_tag(kxerror& out, attrkram9* r) {
  out = kxerror();
  if (!r) {
    out = NullRecord("attrkram14::export_tag");
    return;
  }
  resolve(nullptr, true);
  r->init();
  out = stift.export_tag(&r->pen);
  if (out.is_ok()) out = fuellung.export_tag(&r->fill);
  if (out.is_ok()) muster.export_tag(out, &r->pattern);
  if (out.is_ok()) {
    ldkram14 t = linie.to_ldkram14();
    out = t.export_tag(&r->thickness);
  }
}
void attrkram14::export_tag(kxerror& out, attrkram10* r) {
  out = kxerror();
  if (!r) {
    out = NullRecord("attrkram14::export_tag");
    return;
  }
  r->init();
  resolve(nullptr, true);
  out = stift.export_tag(&r->pen);
  if (out.is_ok()) out = fuellung.export_tag(&r->fill);
  if (out.is_ok()) muster.export_tag(out, &r->pattern);
  if (out.is_ok()) linie.export_tag(out, &r->line);
  // The flags and reserve words are written even after a part has failed, so the error has to be
  // tested before the record is used.
  const int32_t values[5] = {flags, reserve[0], reserve[1], reserve[2], reserve[3]};
  std::memcpy(r->values, values, sizeof values);
}

// The composite records into their attribute sets. The pattern is taken
// without its own resolution: the set resolves all its parts at once.
void attrkram9::to_attrkram14(attrkram14* out) const {
  if (!out) return;
  out->init();
  out->stift.import_tag(&pen);
  out->fuellung.import_tag(&fill);
  pattern.to_musterkram14(&out->muster);
  // The thickness as stored: its renumbering is left to the set's
  // resolution, which does it once.
  ldkram14 t;
  thickness.to_ldkram14(&t);
  out->linie.take_ldkram14(t);
  // The narrow record has one by-class switch, for the thickness; it is applied to the type as
  // well, so that both follow the class or neither does.
  out->linie.set_type_by_class(t.is_by_class());
  out->linie.set_thickness_by_class(t.is_by_class());
  out->set_full_line(false);
}
void attrkram10::to_attrkram14(attrkram14* out) const {
  if (!out) return;
  out->init();
  out->stift.import_tag(&pen);
  out->fuellung.import_tag(&fill);
  pattern.to_musterkram14(&out->muster);
  // Renumbering the thickness is left to the set's resolution.
  linienkram l;
  std::memcpy(&l, &line, sizeof l);
  l.to_linienkram14(&out->linie);
  int32_t v[5];
  std::memcpy(v, values, sizeof v);
  out->flags = v[0];
  // The first stored word is the flags, so reserve word i comes from v[i + 1].
  for (int i = 0; i < 4; ++i) out->reserve[i] = v[i + 1];
  // Set after the stored flags have been copied, so it holds whatever the record says: this form
  // carries a whole line.
  out->set_full_line(true);
}
bool attrkram10::from_attrkram9(const attrkram9* source) {
  if (!source) return false;
  init();
  // Copies everything in front of the thickness as one block. This relies on both records having
  // pen, fill and pattern in the same order and layout; a change to one of them must be made in
  // both.
  std::memcpy(this, source, offsetof(attrkram9, thickness));
  ldkram14 t;
  ldkram thickness;
  std::memcpy(&thickness, &source->thickness, sizeof thickness);
  t.import_tag(&thickness);
  linienkram14 l;
  l.take_ldkram14(t);
  // The used switch is carried over separately, so that a thickness that was not in use does not
  // become an active line.
  l.set_used(t.is_used());
  kxerror ignored;
  // The export keeps the target's padding byte: starting from the line
  // init() gave keeps that byte 0 rather than whatever the stack held.
  linienkram stored = line;
  l.export_tag(ignored, &stored);
  std::memcpy(&line, &stored, sizeof line);
  return true;
}

void standardcluster_tag::to_standardcluster14(standardcluster14* out) const {
  if (!out) return;
  out->farbe.init();
  out->farbe.is_pen = 1, out->farbe.uo1 = 1;
  out->linie.init();
  out->klasse.init();
  farbkram f;
  std::memcpy(&f, &color, sizeof f);
  out->farbe.import_tag(&f);
  linienkram l{};
  // The line is fetched through get_line into a local record instead of being converted in place.
  get_line(l);
  l.to_linienkram14(&out->linie);
  kk k;
  std::memcpy(&k, &klasse, sizeof k);
  k.to_klassenkram14(&out->klasse);
  // The class record stores a name but no kind, and a freshly reset class
  // is the none class, whose name the cluster's resolution empties: every
  // stored class name would be lost on the way in. As a named class it
  // goes through the class's resolution, which looks the name up in the
  // document and makes a none, dimension or unknown name what it is.
  out->klasse.set_kind(3);
}

// ------------------------------------------------------- standardcluster14
void standardcluster14::init() {
  farbe.init();
  farbe.is_pen = 1, farbe.uo1 = 1;
  linie.init();
  klasse.init();
}
void standardcluster14::init_used() {
  init();
  // The back colour starts equal to the fore colour, so both halves of the pen agree before one is
  // chosen.
  farbe.BC = farbe.FC;
  farbe.FGC = farbe.BGC = farbe.en_c = farbe.is_pen = farbe.uo1 = 1;
  farbe.use_c = 0;
  linie.init_used();
  klasse.init();
  klasse.set_flags(klassenkram14::kUse | klassenkram14::kActiveOffered | klassenkram14::kAsObjectOffered |
                   klassenkram14::kAsObjectChosen | klassenkram14::kCreate);
}
bool standardcluster14::is_equal(const standardcluster14* o) const {
  return o && farbe.equals(&o->farbe) && linie.equals(&o->linie) && klasse.equals(&o->klasse);
}
// Import and export both run through here. The class name is checked against the document and the
// line is converted to current numbering.
void standardcluster14::resolve(CallBackBlock* cb) {
  klasse.normalise(Cb(cb));
  linie.ensure_converted();
  farbe.uo1 = 1;
}
void standardcluster14::read_default(CallBackBlock* cb) {
  farbe.read_pen_all(cb, nullptr);
  linie.read(cb, nullptr, false);
  klasse.set_flags(klasse.flags() | klassenkram14::kUse);
  klasse.set_class_index(Cb(cb), gSDK->GetActiveClass());
  // With an explicit class index just stored, the two choices for active class and class as object
  // are removed, since they would stand beside it.
  klasse.set_flags(klasse.flags() & ~(klassenkram14::kActiveChosen | klassenkram14::kAsObjectChosen));
}
void standardcluster14::apply_default(CallBackBlock* cb) const {
  farbe.apply_pen_with(cb, nullptr, true, false);
  linie.apply_with(cb, nullptr, true, false);
  if (!(klasse.flags() & klassenkram14::kUse)) return;
  const int32_t c = klasse.class_index_for(Cb(cb), true);
  // A negative index means that no class could be determined; the active class then stays.
  if (c >= 0) gSDK->SetActiveClass(c);
}
void standardcluster14::read_from_object(CallBackBlock* cb, KDObjectHandle h) {
  klasse.read_from_object(cb, h);
  farbe.read_pen_all(cb, h);
  linie.read(cb, h, false);
}
void standardcluster14::apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool parametric) const {
  // The class is assigned before the type 86 test, so such an object gets its class even when its
  // pen and line are skipped.
  klasse.apply_to_object(cb, h, nullptr);
  if (h && kx_object_type(h) == 86 && !parametric) return;
  farbe.apply_pen_with(cb, h, applyFlag, parametric);
  linie.apply_with(cb, h, applyFlag, parametric);
}
void standardcluster14::apply_to_tree_with(CallBackBlock* cb, KDObjectHandle h, bool parametric) const {
  if (!h) return;
  for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) apply_to_tree_with(cb, m, parametric);
  // An object of type 0 gets nothing itself, but its members have already been visited.
  if (kx_object_type(h) != 0) apply_with(cb, h, true, parametric);
}
void standardcluster14::apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  // Works on a copy with no_descent set, so that neither the caller's record nor the members are
  // affected; apply_to_tree does the walking.
  kx_walk_params self = walk ? *walk : kx_walk_params();
  self.no_descent = 1;
  if (!(h && kx_object_type(h) == 86 && !self.include_parametric)) {
    farbe.apply(cb, h, &self);
    linie.apply(cb, h, &self);
  }
  klasse_setzen_params params;
  params.init();
  klasse.apply_to_object(cb, h, &params);
}
void standardcluster14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!h) return;
  for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) {
    // Each member gets a fresh copy of the caller's record, so whatever one branch changes in it
    // does not reach its neighbours.
    kx_walk_params copy = walk ? *walk : kx_walk_params();
    apply_to_tree(cb, m, &copy);
  }
  if (kx_object_type(h) == 0) return;
  kx_walk_params copy = walk ? *walk : kx_walk_params();
  apply(cb, h, &copy);
}
void standardcluster14::set_all_used(bool on) {
  farbe.FGC = farbe.BGC = on;
  linie.set_used(on);
  klasse.set_flags(on ? klasse.flags() | klassenkram14::kUse : klasse.flags() & ~klassenkram14::kUse);
}
// The pen counts as used only when both of its colours are, while one use bit is enough for the
// class and for the line.
bool standardcluster14::any_used() const {
  return (klasse.flags() & klassenkram14::kUse) || linie.is_used() || (farbe.FGC && farbe.BGC);
}
bool standardcluster14::any_by_class() const {
  return farbe.use_c || linie.is_thickness_by_class() || linie.is_type_by_class();
}
// The order decides: by class gives 4 even for a line without thickness, then a thickness of 0 or
// less gives 1, and only a visible line is split into solid (2) and typed (3).
int standardcluster14::get_line_menu_position(CallBackBlock* cb) const {
  if (linie.is_class_allowed() && linie.is_type_by_class()) return 4;
  if (linie.get_mils(cb) <= 0) return 1;
  return linie.is_solid() ? 2 : 3;
}
// The counterpart of get_line_menu_position. withClassBit extends the by-class switch to the
// thickness for positions 1, 2 and 4. An unknown position changes nothing.
void standardcluster14::set_line_menu_position(CallBackBlock* cb, int position, bool withClassBit) {
  switch (position) {
    case 1:
      linie.set_ld(0), linie.set_ldm(-9876);
      linie.reset_to_solid();
      linie.set_type_by_class(false);
      if (withClassBit) linie.set_thickness_by_class(false);
      linie.set_dash(false);
      break;
    case 2:
      linie.reset_to_solid();
      linie.set_dash(false);
      // The thickness is held in either of two fields, and the one not in use gets -9876. A
      // positive ld is kept first, then a positive ldm; with neither, ld becomes 1 so that the
      // line is visible.
      if (linie.get_ld() > 0)
        linie.set_ldm(-9876);
      else if (linie.get_ldm() > 0)
        linie.set_ld(-9876);
      else
        linie.set_ldm(-9876), linie.set_ld(1);
      linie.set_type_by_class(false);
      if (withClassBit) linie.set_thickness_by_class(false);
      break;
    case 3:
      // A typed line needs a line type, so a solid one takes the document's first. A line that
      // already has a type keeps it.
      if (linie.is_solid()) linie.take_first_document_line_type();
      linie.set_dash(true);
      if (!withClassBit) linie.set_type_by_class(false);
      // Without a thickness the line would still be reported at position 1.
      if (linie.get_mils(cb) < 1) linie.set_ld(1);
      break;
    case 4:
      linie.set_dash(false);
      // Position 4 is reported only when by-class is both allowed and set, so the permission is
      // switched on together with it.
      linie.set_class_allowed(true);
      linie.set_type_by_class(true);
      if (withClassBit) linie.set_thickness_by_class(true);
      farbe.en_c = 1;
      break;
    default:
      break;
  }
}
kxerror standardcluster14::import_tag(const standardcluster_tag* r) {
  init();
  if (!r) return NullRecord("standardcluster14::import_tag");
  r->to_standardcluster14(this);
  resolve(nullptr);
  return kxerror();
}
// Each part is fetched from the reset record, filled and put back, so that what its export does
// not write keeps the value from init. The part that fails is still put back; those after it are
// not exported.
kxerror standardcluster14::export_tag(standardcluster_tag* r) {
  if (!r) return NullRecord("standardcluster14::export_tag");
  r->init();
  resolve(nullptr);
  farbkram f;
  std::memcpy(&f, &r->color, sizeof f);
  kxerror e = farbe.export_tag(&f);
  std::memcpy(&r->color, &f, sizeof f);
  if (e.failed()) return e;
  linienkram l{};
  r->get_line(l);
  linie.export_tag(e, &l);
  r->set_line(l);
  if (e.failed()) return e;
  kk k;
  std::memcpy(&k, &r->klasse, sizeof k);
  e = klasse.export_tag(&k);
  std::memcpy(&r->klasse, &k, sizeof k);
  return e;
}

// ------------------------------------------------------------ objattrkram14
namespace {
// Walls and round walls carry wall styles.
bool IsWall(KDObjectHandle h) {
  const int16_t type = h ? kx_object_type(h) : int16_t(0);
  return type == 68 || type == 89;
}
}  // namespace

void objattrkram14::init() {
  stift.init();
  stift.is_pen = 1;
  fuellung.init();
  fuellung.is_pen = 0;
  muster.init();
  muster.set_class_possible(true);
  muster.set_fill_pattern(true);
  klasse.init();
  linie.init();
  deckkraft.init();
  pfeil_anfang.init();
  pfeil_ende.init();
  skizzenstil.init();
  wandstil = 0;
  schrift.init();
  textur.init();
  verlauf.init();
  // Comes last, because the init of each part resets that part's own used switch.
  set_all_used(1);
}
void objattrkram14::init_red_pen(CallBackBlock* cb) {
  init();
  stift.FC = stift.BC = kx_color_to_table(cb, kx_rgb_to_color_index(cb, 65535, 16383, 16383));
  stift.BGC = stift.FGC;
  // Pattern 0 means no fill, which leaves only the coloured pen visible.
  muster.muster = 0;
}
// Switches the parts on or off without touching their values. The text receives the flag byte
// itself rather than a bool. The wall style and the insertion parameters have no switch here.
void objattrkram14::set_all_used(uint8_t flag) {
  const bool on = flag != 0;
  stift.FGC = stift.BGC = on;
  fuellung.FGC = fuellung.BGC = on;
  muster.set_used(on);
  klasse.set_flags(on ? klasse.flags() | klassenkram14::kUse : klasse.flags() & ~klassenkram14::kUse);
  linie.set_used(on);
  deckkraft.set_used(on);
  pfeil_anfang.set_checked(on);
  pfeil_ende.set_checked(on);
  kx_set_flags(skizzenstil.flags, kxsketchstyle14::kUsed, on);
  schrift.set_used(flag);
  textur.set_used(on);
}
// Pen, line, class and opacity keep their switches, so the set still changes the outline but
// leaves fill, text, texture, arrows and sketch style of an object alone.
void objattrkram14::clear_fill_and_text_used() {
  fuellung.FGC = fuellung.BGC = 0;
  muster.set_used(false);
  schrift.set_used(0);
  textur.set_used(false);
  pfeil_anfang.set_checked(false);
  pfeil_ende.set_checked(false);
  kx_set_flags(skizzenstil.flags, kxsketchstyle14::kUsed, false);
}
void objattrkram14::set_class_possible(bool on) {
  stift.en_c = fuellung.en_c = on;
  muster.set_class_possible(on);
  linie.set_class_allowed(on);
}

namespace {
void ReadOpacity(kx_opacity& o, bool object, KDObjectHandle h) {
  // An unused opacity keeps its value instead of being overwritten.
  if (!o.is_used()) return;
  if (object)
    o.read(nullptr, h);
  else
    o.read_default(nullptr);
}
}  // namespace

// With forceUsed false the switches set beforehand are respected, which kx_default_attr_guard
// relies on; with true all parts are switched on first.
void objattrkram14::read_from_document(CallBackBlock* cb, bool forceUsed) {
  if (forceUsed) set_all_used(1);
  stift.read_pen_all(cb, nullptr);
  fuellung.read_fill_all(cb, nullptr);
  // The colours are translated only when both were in use and so have just been read; translating
  // held ones would convert them again on each call.
  if (fuellung.FGC && fuellung.BGC) {
    fuellung.FC = kx_color_to_table(cb, fuellung.FC);
    fuellung.BC = kx_color_to_table(cb, fuellung.BC);
  }
  muster.read_default(cb);
  klasse.set_flags(klasse.flags() | klassenkram14::kUse);
  klasse.set_class_index(Cb(cb), gSDK->GetActiveClass());
  klasse.set_flags(klasse.flags() & ~(klassenkram14::kActiveChosen | klassenkram14::kAsObjectChosen));
  linie.read(cb, nullptr, false);
  schrift.read_from_document(cb);
  verlauf.read_default(cb);
  ReadOpacity(deckkraft, false, nullptr);
  pfeil_anfang.read_start_default(cb);
  pfeil_ende.read_end_default(cb);
  skizzenstil.read_from_document(cb);
  wandstil = 0;
  // The document keeps no default texture.
  if (textur.is_used()) textur.init();
}
void objattrkram14::write_to_document(CallBackBlock* cb) const {
  if (klasse.flags() & klassenkram14::kUse) {
    const int32_t c = klasse.class_index_for(Cb(cb), true);
    if (c >= 0) gSDK->SetActiveClass(c);
  }
  kx_apply_pen_and_fill(cb, stift, fuellung, nullptr, true, nullptr);
  muster.apply_with(cb, nullptr, true, false);
  linie.apply_with(cb, nullptr, true, false);
  // The font is written from a copy, since this method is const and the saved set stays as it was
  // read.
  fontkram14 font = schrift;
  font.write_to_document(cb);
  // Skipped entirely when the document knows no resource of its name.
  verlauf14 fillDefaults = verlauf;
  fillDefaults.apply_default(cb);
  skizzenstil.write_to_document(cb);
  pfeil_anfang.apply_start_default(cb);
  pfeil_ende.apply_end_default(cb);
  deckkraft.apply_default(cb);
  textur.apply_default(cb);
}
// The answer tells only whether the object is a wall with a wall style; false is normal for other
// objects and does not mean that reading failed. A style of 0 in wandstil stands for none.
bool objattrkram14::read_from_object(CallBackBlock* cb, KDObjectHandle h, bool ownOnly) {
  set_all_used(1);
  klasse.read_from_object(cb, h);
  stift.read_pen(cb, h, &ownOnly);
  fuellung.read_fill(cb, h, &ownOnly);
  muster.read(cb, h, &ownOnly);
  linie.read(cb, h, ownOnly);
  schrift.read_from_object(cb, h, 0);
  verlauf.read(cb, h, &ownOnly);
  skizzenstil.read_from_object(cb, h);
  pfeil_anfang.read_start(cb, h);
  pfeil_ende.read_end(cb, h);
  textur.read_from_object(cb, h);
  if (h) ReadOpacity(deckkraft, true, h);
  wandstil = 0;
  if (!IsWall(h) || !gSDK) return false;
  int32_t style = 0;
  const bool found = gSDK->GetWallStyle(h, style);
  wandstil = found ? style : 0;
  return found;
}
// The answer concerns the wall style alone: true when it was set or removed, false for an object
// that is no wall or a wall that had nothing to remove.
bool objattrkram14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool parametric) {
  klasse.apply_to_object(cb, h, nullptr);
  if (!h) return false;
  // Pen and fill are applied from copies, so the set's own colours are unchanged for the next
  // object.
  farbkram14 pen = stift, fill = fuellung;
  pen.apply_pen_with(cb, h, applyFlag, parametric);
  kx_walk_params walk;
  walk.apply_flag = applyFlag, walk.include_parametric = parametric;
  // The fill walks with a record of its own, so that its visit leaves the
  // record of the remaining members as prepared.
  kx_walk_params fillWalk = walk;
  fill.apply_fill(cb, h, &fillWalk);
  muster.apply_with(cb, h, applyFlag, parametric);
  // The hatch placeholder is consumed by applying once.
  if (muster.is_hatch_dummy())
    muster.set_hatch_dummy(false);
  else if (muster.fuellart == musterkram14::kGradient)
    verlauf.apply_to_object(cb, h, &walk);
  linie.apply_with(cb, h, applyFlag, parametric);
  fontkram14 font = schrift;
  font.apply_to_object(cb, h, -1, -1, nullptr);
  textur.apply(cb, h, &walk);
  skizzenstil.apply_to_object(cb, h, &walk);
  pfeil_anfang.apply_start(cb, h, &walk);
  pfeil_ende.apply_end(cb, h, &walk);
  if (deckkraft.is_used()) deckkraft.apply(cb, h);
  // A wall takes the set's wall style; a set without one removes the
  // wall's.
  if (!IsWall(h) || !gSDK) return false;
  if (wandstil != 0) return gSDK->SetWallStyle(h, wandstil, 0, 0);
  int32_t current = 0;
  // A wall without a style needs no clearing, so the call ends with false and the wall is left as
  // it is.
  if (!gSDK->GetWallStyle(h, current)) return false;
  return gSDK->ClearWallStyle(h);
}
void objattrkram14::get_wall_style_name(TXString& out) const {
  out.Clear();
  if (gSDK) gSDK->GetNameByIndex(wandstil, out);
}
void objattrkram14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h) {
  if (!h) return;
  // Members come first and are walked here, each through a full apply_to_object with its default
  // arguments; the parent follows, and so has the last word where its own apply reaches members.
  for (KDObjectHandle m = JD_FirstMemberObject(Cb(cb), h); m; m = JD_NextObject(Cb(cb), m)) apply_to_tree(cb, m);
  if (kx_object_type(h) != 0) apply_to_object(cb, h);
}
void objattrkram14::get_color_record(ColorRecord& out) const {
  out.fillFore = uint16_t(kx_color_to_table(nullptr, fuellung.FC));
  out.fillBack = uint16_t(kx_color_to_table(nullptr, fuellung.BC));
  out.penFore = uint16_t(kx_color_to_table(nullptr, stift.FC));
  out.penBack = uint16_t(kx_color_to_table(nullptr, stift.BC));
}
// Takes just pen, class and line, the same three parts a standardcluster14 holds; fill, text and
// the rest stay.
void objattrkram14::take_cluster_from(const objattrkram14* o) {
  if (!o) return;
  stift = o->stift;
  klasse = o->klasse;
  linie = o->linie;
}
void objattrkram14::get_line_thickness(CallBackBlock* cb, int16_t& index, int16_t& value) const {
  // Both results start at -1, so a lookup that gives nothing can be told from a thickness of 0.
  // The index is the line's own, while the value takes the class into account.
  index = value = -1;
  int32_t style = 0;
  linie.get_host_values_with_class(cb, &klasse, style, value);
  index = linie.get_ld();
}
// Gives the line's own weight unless the class is in use and the thickness follows it; then the
// class's weight replaces it.
int16_t objattrkram14::get_line_weight(CallBackBlock* cb) const {
  int16_t weight = linie.get_mils(cb);
  if (!(klasse.flags() & klassenkram14::kUse)) return weight;
  const int32_t c = klasse.class_index_for(Cb(cb), true);
  if (linie.is_thickness_by_class()) weight = JD_GetClassLineWeight(Cb(cb), c);
  // The class's line style is asked as well when the type follows the
  // class; the weight does not depend on it.
  if (linie.is_type_by_class() && gSDK) (void)gSDK->GetClassLineStyle(c);
  return weight;
}

// ---------------------------------------------------------- the guard
kx_default_attr_guard::kx_default_attr_guard(uint32_t mask, CallBackBlock* cb) : m_mask(mask), m_cb(cb) {
  const auto any = [&](uint32_t bits) { return (m_mask & bits) != 0; };
  m_saved.stift.FGC = m_saved.stift.BGC = any(256);
  m_saved.fuellung.FGC = m_saved.fuellung.BGC = any(512);
  m_saved.muster.set_used(any(2 | 4 | 8 | 16));
  const int32_t f = m_saved.klasse.flags();
  m_saved.klasse.set_flags(any(64 | 128) ? f | klassenkram14::kUse : f & ~klassenkram14::kUse);
  m_saved.linie.set_used(any(1));
  m_saved.pfeil_anfang.set_checked(any(1024));
  m_saved.pfeil_ende.set_checked(any(2048));
  kx_set_flags(m_saved.skizzenstil.flags, kxsketchstyle14::kUsed, false);  // never saved
  m_saved.deckkraft.set_used(any(65536 | 131072));
  m_saved.schrift.set_used(any(8192) ? 1 : 0);
  m_saved.textur.set_used(any(32));
  // The false is essential: true would switch every part on and discard the selection made above.
  m_saved.read_from_document(m_cb, false);
}
// Runs even after an explicit call of restore, so the saved defaults are then written a second
// time and undo changes made in between.
kx_default_attr_guard::~kx_default_attr_guard() { restore(); }
void kx_default_attr_guard::restore() const { m_saved.write_to_document(m_cb); }

// Replaces by-class line values with the fixed ones they stand for, for a target that has no class
// of its own to follow. A line that does not follow the class is copied unchanged.
void linienkram14::take_resolved_from_set(CallBackBlock* cb, const objattrkram14* set) {
  if (!set) return;
  *this = set->linie;
  if (!is_type_by_class() && !is_thickness_by_class()) return;
  int32_t style = 0;
  int16_t weight = 0;
  // Asked while the by-class switches are still on, since they decide whether the class is
  // consulted; only then are they cleared and the values stored as the line's own.
  get_host_values_with_class(cb, &set->klasse, style, weight);
  set_type_by_class(false);
  set_thickness_by_class(false);
  set_from_host_values(cb, style, weight);
}

// Pattern and fill stay as they are; only the pen and the line, already freed from the class, are
// taken over.
void attrkram14::take_from_attribute_set(const objattrkram14* set) {
  if (!set) return;
  stift = set->stift;
  linie.take_resolved_from_set(gHostCallBack, set);
}

void objattrkram14::from_attrkram14(const attrkram14* source) {
  init();
  if (!source) return;
  stift = source->stift;
  fuellung = source->fuellung;
  muster = source->muster;
  linie = source->linie;
  // An attrkram14 has no class, so the class goes back to its bare reset state, undoing the use
  // bit that init added through set_all_used.
  klasse.init();
}
// Only these four parts fit; class, opacity, arrows, text, texture, sketch and wall style are
// dropped. A line by class keeps its switches here, unlike in take_from_attribute_set, which
// resolves them.
void objattrkram14::to_attrkram14(attrkram14* out) const {
  if (!out) return;
  out->init();
  out->stift = stift;
  out->fuellung = fuellung;
  out->muster = muster;
  out->linie = linie;
}
