// Font face, style and size of KX texts and the three as one font value.
#include "kx/kxfont14.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxattrsections.h"
#include "kx/kxconversions.h"
#include "kx/kxfileid.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxplatform.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxvaluetable.h"

namespace {
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
// The mark for a value not set. It is negative, so it fails Valid and also sets off the below-zero
// checks in the size getters. Results of real object variables are compared with it exactly.
constexpr double kUndefined = -9876.0;
constexpr int16_t kUndefinedShort = -9876;
constexpr int16_t kPluginNode = 86;
constexpr int16_t kGroupNode = 11;
constexpr int16_t kFontVariable = 28, kSizeVariable = 17, kStyleVariable = 19;
constexpr int16_t kDefaultFontVariable = 100, kDefaultStyleVariable = 58, kDefaultSizePreference = 57;
// Limits how many flagged characters one schriftstilkram14::apply_to_object call remembers and
// restores.
constexpr size_t kMaxKeptPositions = 500;
const char* const kSizeStrings = "RUZovededIzedodizu1/Strings/14523 kKXCustomTextSizeStrings.ydstrings";
const char* const kStyleStrings = "RUZovededIzedodizu1/Strings/14524 kKXTextstyleCombinationsWin.ydstrings";
const char* const kMiscStrings = "RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings";

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }
bool Valid(double v) { return v > 0; }
// The tolerance is absolute: 12 and 12.00000000001 count as the same size, 12 and 12.001 do not.
bool SameReal(double a, double b) { return std::fabs(a - b) < 1e-10; }
TXString DefaultFontName() {
  TXString n;
  kx_default_font_name(n);
  return n;
}

// The character range of a text object clamped to its length; false when
// nothing remains.
bool ClampRange(CallBackBlock* cb, KDObjectHandle h, int32_t& first, int32_t& last) {
  const int32_t n = gSDK ? gSDK->GetTextLength(h) : 0;
  // A last of -1 means up to the end. For a text of 5 characters, -1 to -1 becomes 0 to 4, and 2
  // to 9 becomes 2 to 4. An empty text gives last -1 and first 0, hence false.
  if (last >= n || last < 0) last = n - 1;
  if (first < 0) first = 0;
  return last >= first;
}
uint8_t CharStyle(KDObjectHandle h, int32_t i) {
  uint8_t s = 0;
  gSDK->GetTextCharStyle(h, i, s);
  return s;
}
TXString ReplacementName(const TXString& name) {
  TXString r;
  if (gSDK) gSDK->GetFontReplacementName(name, r);
  return r;
}
}  // namespace

// An empty name, an unknown font and a missing host all give the same negative mark, so callers
// only test for below zero.
int32_t kx_font_index_by_name(const TXString& name) {
  if (name.IsEmpty() || !gSDK) return kUndefinedShort;
  const int16_t i = gSDK->GetFontIndexByName(name);
  return i < 0 ? kUndefinedShort : i;
}

// An object without variable 800 is returned as it is, whether or not it is a text. For the others
// the result is the first text node inside, or null if there is none.
KDObjectHandle kx_text_object_of(KDObjectHandle h) {
  if (!h || !kx_object_variable_800(h)) return h;
  // Depth first through the plug-in object's members.
  std::vector<KDObjectHandle> stack;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) stack.push_back(m);
  // The stack is emptied from its back, so the members go in reversed: A, B, C are stored as C, B,
  // A and A is looked at first.
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    KDObjectHandle o = stack.back();
    stack.pop_back();
    if (TypeOf(o) == kx_text_node) return o;
    std::vector<KDObjectHandle> inner;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(o); m; m = gSDK->GetNextObject(m)) inner.push_back(m);
    // Again reversed, and on top of the waiting siblings, so everything inside this object is
    // searched before the next sibling.
    stack.insert(stack.end(), inner.rbegin(), inner.rend());
  }
  return nullptr;
}

// The scale comes from variable 1003 of the object that owns the outermost group, if that group is
// of kind 2. Every other case, including a scale of zero or less, gives 1.0, so the result can be
// used as a divisor.
double kx_container_text_scale(KDObjectHandle h) {
  if (!h || !gSDK) return 1.0;
  KDObjectHandle top = h;
  for (KDObjectHandle p = gSDK->GetParentObject(top); p; p = gSDK->GetParentObject(p)) top = p;
  if (TypeOf(top) != kGroupNode || !gSDK->IsGroupOfKind(top, 2)) return 1.0;
  KDObjectHandle owner = gSDK->GetGroupOwner(top);
  if (!owner) return 1.0;
  const double s = kx_get_object_variable_real(gHostCallBack, owner, 1003);
  return s > 0 ? s : 1.0;
}

// ---- face ----
void schriftartkram14::init() {
  use = 0, index = -1;
  name = DefaultFontName();
}
// A face that is unused or has no name falls back to the default font. The index is dropped first
// because get_index only looks it up while it is negative.
void schriftartkram14::resolve(CallBackBlock* cb) {
  if (use == 0 || name.IsEmpty()) name = DefaultFontName();
  index = -1;
  get_index(cb);
}
// Stricter than resolve: a name the host does not know is emptied, which makes resolve put the
// default font in its place. resolve alone would keep that name with a negative index.
int32_t schriftartkram14::normalise(CallBackBlock* cb) {
  if (kx_font_index_by_name(name) < 0) name = TXString();
  resolve(cb);
  return index;
}
// The index is cached once found. A failed lookup stores a negative value, so the next call tries
// again.
int32_t schriftartkram14::get_index(CallBackBlock*) {
  if (index < 0) index = kx_font_index_by_name(name);
  return index;
}
int32_t schriftartkram14::index_for_apply(CallBackBlock* cb) {
  if (index >= 0) return index;
  if (get_index(cb) >= 0) return index;
  // The replacement font is looked up on a copy. Neither name nor index takes it on, so the value
  // still asks for the font it was given.
  TXString copy = name;
  if (!gSDK) return index;
  if (!copy.IsEmpty() && gSDK->GetFontIndexByName(copy) < 0) {
    TXString r = ReplacementName(copy);
    if (!r.IsEmpty()) copy = r;
  }
  return gSDK->GetFontIndexByName(copy);
}
// Gives a replacement only for a name the host does not know; if there is none either, the
// original name comes back.
void schriftartkram14::get_resolved_name(TXString& out) const {
  out = name;
  if (name.IsEmpty() || kx_font_index_by_name(name) >= 0) return;
  TXString r = ReplacementName(name);
  if (!r.IsEmpty()) out = r;
}
bool schriftartkram14::equals(const schriftartkram14* o) const {
  // The flags are compared as on or off, so 1 and 2 agree. Two unused faces are equal whatever
  // their names are.
  if (!o || (use != 0) != (o->use != 0)) return false;
  if (use == 0) return true;
  return name.Equal(o->name);  // exactly, case included
}
void schriftartkram14::read_from_document(CallBackBlock* cb) {
  if (use) kx_get_host_variable_string(Cb(cb), kDefaultFontVariable, name);
}
void schriftartkram14::write_to_document(CallBackBlock* cb) const {
  if (!use || name.IsEmpty()) return;
  TXString resolved, current;
  get_resolved_name(resolved);
  kx_get_host_variable_string(Cb(cb), kDefaultFontVariable, current);
  // The document's font is set only if the name really differs from the present one.
  if (!resolved.Equal(current)) kx_set_host_variable_string(gHostCallBack, kDefaultFontVariable, resolved, false);
}
void schriftartkram14::read_from_object(CallBackBlock* cb, KDObjectHandle h, int32_t character) {
  if (!use || !h || !gSDK) return;
  if (kx_object_variable_800(h)) {
    const int16_t v = kx_get_object_variable_short(Cb(cb), h, kFontVariable);
    // An undefined variable is no failure: the code goes on to ask the text itself for the font at
    // the given character.
    if (v != kUndefinedShort) {
      name = TXString();
      gSDK->GetFontNameByIndex(v, name, true);
      // Name and index come from the same host index, so they match without another lookup.
      index = v;
      return;
    }
  }
  int16_t font = -1;
  gSDK->GetTextFont(kx_text_object_of(h), character, font);
  name = TXString();
  gSDK->GetFontNameByIndex(font, name, true);
  index = font;
}
void schriftartkram14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, int32_t first, int32_t last) {
  if (!use || !h) return;
  if (TypeOf(h) == kx_text_node) {
    if (!ClampRange(cb, h, first, last)) return;
    // The host call takes a start and a count: characters 2 to 4 are passed as 2 and 3.
    // index_for_apply may pick a replacement font here.
    gSDK->SetTextFont(h, first, last - first + 1, int16_t(index_for_apply(cb)));
  } else if (kx_object_variable_800(h)) {
    kx_set_object_variable_short(Cb(cb), h, kFontVariable, int16_t(index_for_apply(cb)));
  }
}
// The result only says whether the object has variable 800. With an undefined font variable it is
// still true and the face stays as it was. The use flag plays no part here, unlike in
// read_from_object.
bool schriftartkram14::read_from_plugin(KDObjectHandle h) {
  if (!kx_object_variable_800(h)) return false;
  const int16_t v = kx_get_object_variable_short(gHostCallBack, h, kFontVariable);
  if (v != kUndefinedShort) {
    index = v;
    name = TXString();
    gSDK->GetFontNameByIndex(v, name, true);
  }
  return true;
}
bool schriftartkram14::apply_to_plugin(KDObjectHandle h) {
  if (!kx_object_variable_800(h)) return false;
  kx_set_object_variable_short(gHostCallBack, h, kFontVariable, int16_t(index_for_apply(gHostCallBack)));
  return true;
}
void schriftartkram14::dump(CallBackBlock* cb, TXString& out) {
  // Dumping changes the value: a font unknown to the host is already replaced by the default when
  // the line is written.
  normalise(cb);
  char line[600];
  std::snprintf(line, sizeof line, "SA (%c) = <%s>", use ? 'J' : 'N', name.GetStdString().c_str());
  out = TXString(line);
}
kxerror schriftartkram14::import_tag(const schriftartkram* r) {
  // Setting the defaults before the null check means a failed import leaves a defined face behind,
  // not the former one.
  init();
  if (!r) return kx_attribute_null_record("schriftartkram14::import_tag");
  use = r->use;
  index = r->index;
  kx_pstring_to_string(r->name, name);
  // The record's index does not last: resolve looks it up again from the name, and an unused face
  // gets the default font's name.
  resolve(gHostCallBack);
  return kxerror();
}
kxerror schriftartkram14::export_tag(schriftartkram* r) {
  if (!r) return kx_attribute_null_record("schriftartkram14::export_tag");
  // The value itself is brought up to date before it is copied out, so name and index in the
  // record belong together. A caller that must keep its value unchanged has to export a copy.
  resolve(gHostCallBack);
  r->init();
  r->use = use;
  r->index = index;
  kx_to_pstring(name, r->name);
  return kxerror();
}

// ---- style ----
bool schriftstilkram14::equals(const schriftstilkram14* o) const {
  if (!o || (use != 0) != (o->use != 0)) return false;
  return use == 0 || style == o->style;
}
void schriftstilkram14::read_from_document(CallBackBlock*) {
  if (!use || !gSDK) return;
  uint8_t b = 0;
  if (gSDK->GetHostVariable(kDefaultStyleVariable, &b)) style = b;
}
void schriftstilkram14::write_to_document(CallBackBlock* cb) const {
  if (!use) return;
  // The document preference holds one byte, so only the low eight bits of the style are stored.
  const uint8_t b = uint8_t(style & 0xFF);
  JD_SetPreference(Cb(cb), kDefaultStyleVariable, &b);
}
void schriftstilkram14::read_from_object(CallBackBlock* cb, KDObjectHandle h, int32_t character) {
  if (!use || !h) return;
  if (kx_object_variable_800(h)) {
    // An unreadable variable reads as 63, which is taken as it is.
    style = kx_get_object_variable_char(Cb(cb), h, kStyleVariable);
    return;
  }
  uint8_t s = 0;
  JD_GetTextStyle(Cb(cb), kx_text_object_of(h), character, &s);
  style = s;
}
// Works on objects with variable 800, on text nodes and on type 63. In a text, walk can ask that
// characters carrying the flagged bit keep that bit while the rest of their style changes.
void schriftstilkram14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, int32_t first, int32_t last,
                                        const kx_walk_params* walk) const {
  if (!use || !h) return;
  if (kx_object_variable_800(h)) {
    kx_set_object_variable_byte(Cb(cb), h, kStyleVariable, uint8_t(style & 0xFF));
    return;
  }
  const int16_t type = TypeOf(h);
  if (type != kx_text_node && type != 63) return;
  if (!ClampRange(cb, h, first, last)) return;
  const uint8_t s = uint8_t(style & 0xFF);
  std::vector<int32_t> kept;
  // If the new style has the flagged bit itself, every character gets it and nothing needs
  // remembering. Otherwise the positions must be collected now, since the calls below overwrite
  // the styles they are read from.
  if (walk && walk->keep_flagged_style && !(s & kx_flagged_style_bit)) {
    for (int32_t i = first; i <= last && kept.size() < kMaxKeptPositions; ++i)
      if (CharStyle(h, i) & kx_flagged_style_bit) kept.push_back(i);
  }
  const int32_t count = last - first + 1;
  gSDK->SetTextStyle(h, first, count, 0);
  gSDK->SetTextStyle(h, first, count, s);
  // The remembered characters get the new style plus the flagged bit, so they differ from their
  // neighbours in that bit alone.
  for (int32_t i : kept) {
    gSDK->SetTextStyle(h, i, 1, 0);
    gSDK->SetTextStyle(h, i, 1, uint8_t(s | kx_flagged_style_bit));
  }
}
bool schriftstilkram14::read_from_plugin(KDObjectHandle h) {
  if (!kx_object_variable_800(h)) return false;
  style = kx_get_object_variable_char(gHostCallBack, h, kStyleVariable);
  return true;
}
bool schriftstilkram14::apply_to_plugin(KDObjectHandle h) const {
  if (!kx_object_variable_800(h)) return false;
  kx_set_object_variable_byte(gHostCallBack, h, kStyleVariable, uint8_t(style & 0xFF));
  return true;
}
void schriftstilkram14::get_display_text(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  const int16_t texts[] = {2, 3, 4};
  const uint16_t bits[] = {1, 2, 4};
  // Style 5 has bits 1 and 4 set and gives texts 2 and 4 with a blank between them. If none of the
  // three bits is set, text 1 is used.
  for (int i = 0; i < 3; ++i) {
    if (!(style & bits[i])) continue;
    TXString t;
    kx_get_string_nr(Cb(cb), t, TXString(kStyleStrings), texts[i]);
    if (!out.IsEmpty()) out += TXString(" ");
    out += t;
  }
  if (out.IsEmpty()) kx_get_string_nr(Cb(cb), out, TXString(kStyleStrings), 1);
}
kxerror schriftstilkram14::import_tag(const schriftstilkram* r) {
  init();
  if (!r) return kx_attribute_null_record("schriftstilkram14::import_tag");
  use = r->use;
  style = uint16_t(r->style);
  return kxerror();
}
kxerror schriftstilkram14::export_tag(schriftstilkram* r) const {
  if (!r) return kx_attribute_null_record("schriftstilkram14::export_tag");
  r->use = 0, r->style = 0;
  r->use = use;
  r->style = int16_t(style);
  return kxerror();
}

// ---- size ----
void schriftgroessekram14::init() {
  // A new size is 12 points; the other two units stay undefined until normalise or a getter works
  // them out.
  world = kUndefined, points = 12, mm = kUndefined, mode = kPoints, use = 0;
}
// Takes the field of one unit as the source and overwrites the other two. An unknown unit counts
// as points.
void schriftgroessekram14::compute_from(CallBackBlock* cb, int16_t unit) {
  if (unit != kMM && unit != kPoints && unit != kWorld) unit = kPoints;
  const double f = kx_get_length_scale();
  auto pointsFromMM = [&] {
    const double w = kx_mm_to_world(Cb(cb), mm);
    // Points are whole numbers, so they are only a rounded view of a size given in mm or world
    // units; the source field keeps its exact value.
    points = int16_t(kx_round(f * JD_WorldToPoints(Cb(cb), w)));
  };
  if (unit == kMM) {
    world = kx_mm_to_world(Cb(cb), mm);
    pointsFromMM();
  } else if (unit == kWorld) {
    // mm has to be set before the points, because pointsFromMM starts from it.
    mm = kx_world_to_mm(Cb(cb), world);
    pointsFromMM();
  } else {
    world = kx_points_to_world(Cb(cb), double(points));
    mm = kx_points_to_mm_via_world(Cb(cb), double(points));
  }
}
// Makes the three units agree. If all are valid, the one named by mode wins and the others are
// recomputed; if some are missing, they are derived from a valid one. With none valid only the
// mode is put right.
void schriftgroessekram14::normalise(CallBackBlock* cb) {
  const bool vw = Valid(world), vp = points > 0, vm = Valid(mm);
  if (mode != kMM && mode != kPoints && mode != kWorld) mode = vp ? kPoints : (vm ? kMM : (vw ? kWorld : kPoints));
  if (!vw && !vp && !vm) return;
  if (vw && vp && vm) {
    compute_from(cb, mode);
    return;
  }
  // The first valid value in the mode's own order is the source.
  static const int16_t orders[3][3] = {{kMM, kWorld, kPoints}, {kPoints, kWorld, kMM}, {kWorld, kMM, kPoints}};
  // The row is picked by mode - 1, so the table relies on the modes running from 1 to 3 in the
  // order mm, points, world. With mode points and only world valid, points is skipped and world
  // becomes the source.
  for (int16_t unit : orders[mode - 1]) {
    const bool valid = unit == kMM ? vm : (unit == kPoints ? vp : vw);
    if (valid) {
      compute_from(cb, unit);
      return;
    }
  }
}
// Only a negative world starts the computation. Code that sets one unit directly must therefore
// mark the others undefined, or the getters go on returning their old values.
double schriftgroessekram14::get_world(CallBackBlock* cb) {
  if (world < 0) normalise(cb);
  return world;
}
double schriftgroessekram14::get_mm(CallBackBlock* cb) {
  if (mm < 0) normalise(cb);
  return mm;
}
int16_t schriftgroessekram14::get_points(CallBackBlock* cb) {
  if (points < 0) normalise(cb);
  return points;
}
void schriftgroessekram14::scale_mm(CallBackBlock* cb, double factor) {
  if (mm < 0) normalise(cb);
  const int16_t kept = mode;
  mode = kMM;
  // With the other two undefined, mm is the only source normalise can use. The mode is switched
  // for the computation and then put back, so 4 mm times 2.5 becomes 10 mm while a size kept in
  // points stays in points mode.
  world = kUndefined, points = kUndefinedShort;
  mm = factor * mm;
  normalise(cb);
  mode = kept;
}
bool schriftgroessekram14::equals(const schriftgroessekram14* o) const {
  if (!o || (use != 0) != (o->use != 0)) return false;
  if (use == 0) return true;
  // Sizes in different modes are never equal, even if they come out the same on the page; within
  // one mode only that mode's field counts.
  if (mode != o->mode) return false;
  switch (mode) {
    case kPoints: return points == o->points;
    case kWorld: return SameReal(world, o->world);
    case kMM: return SameReal(mm, o->mm);
    default: return true;
  }
}
void schriftgroessekram14::read_from_document(CallBackBlock* cb) {
  if (!use) return;
  const int16_t kept = mode;
  // The preference is a world length, so the mode is kWorld while normalise derives the rest; the
  // caller's mode returns afterwards. If the preference cannot be read, all three units stay
  // undefined.
  mode = kWorld;
  world = kUndefined, mm = kUndefined, points = kUndefinedShort;
  double v = -99.0;
  world = JD_GetPreference(Cb(cb), kDefaultSizePreference, &v) ? v : kUndefined;
  normalise(cb);
  mode = kept;
}
void schriftgroessekram14::write_to_document(CallBackBlock* cb) {
  if (!use) return;
  double w = get_world(cb);
  KDObjectHandle container = gSDK ? gSDK->GetCurrentContainer() : nullptr;
  if (container && TypeOf(container) == kGroupNode && gSDK->IsGroupOfKind(container, 2)) {
    if (KDObjectHandle owner = gSDK->GetGroupOwner(container)) {
      const double s = kx_get_object_variable_real(Cb(cb), owner, 1003);
      // Inside such a group the preference is stored without the owner's scale: a size of 10 at
      // scale 4 is written as 2.5. Only the local copy is divided, the value keeps its size.
      if (s > 0) w /= s;
    }
  }
  JD_SetPreference(Cb(cb), kDefaultSizePreference, &w);
}
void schriftgroessekram14::read_from_object(CallBackBlock* cb, KDObjectHandle h, int32_t character) {
  if (!use) return;
  const int16_t kept = mode;
  world = kUndefined, mm = kUndefined, points = kUndefinedShort;
  mode = kWorld;
  // Without an object the size ends up undefined in all units, not with its former value; only the
  // mode is restored.
  if (!h) {
    mode = kept;
    return;
  }
  // An object without variable 800 and one whose size variable is undefined both lead to the
  // text's own size at the given character.
  const double v = kx_object_variable_800(h) ? kx_get_object_variable_real(Cb(cb), h, kSizeVariable) : kUndefined;
  if (v != kUndefined) {
    world = v;
  } else {
    double s = kUndefined;
    if (gSDK) gSDK->GetTextSize(kx_text_object_of(h), character, s);
    world = s;
  }
  points = kUndefinedShort, mm = kUndefined;
  normalise(cb);
  mode = kept;
}
void schriftgroessekram14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, int32_t first, int32_t last,
                                           const kx_walk_params* walk) {
  if (!h || !use) return;
  if (kx_object_variable_800(h)) {
    kx_set_object_variable_real(Cb(cb), h, kSizeVariable, get_world(cb));
    return;
  }
  if (TypeOf(h) == kPluginNode) return;
  if (!ClampRange(cb, h, first, last)) return;
  const double w = get_world(cb);
  // The size is set one character at a time here, so that flagged characters in the middle of the
  // range can be passed over.
  if (walk && walk->keep_flagged_size) {
    for (int32_t i = first; i <= last; ++i)
      if (!(CharStyle(h, i) & kx_flagged_style_bit)) gSDK->SetTextSize(h, i, 1, w);
    return;
  }
  gSDK->SetTextSize(h, first, last - first + 1, w);
}
bool schriftgroessekram14::read_from_plugin(KDObjectHandle h) {
  if (!kx_object_variable_800(h)) return false;
  const double v = kx_get_object_variable_real(gHostCallBack, h, kSizeVariable);
  // An undefined variable gives false and leaves the size untouched, whereas the face's
  // counterpart returns true in that case.
  if (v == kUndefined) return false;
  // No normalise here: the other two units are marked undefined, so get_mm and get_points derive
  // them from world when they are asked.
  world = v, points = kUndefinedShort, mm = kUndefined;
  return true;
}
bool schriftgroessekram14::apply_to_plugin(KDObjectHandle h) {
  if (!kx_object_variable_800(h)) return false;
  kx_set_object_variable_real(gHostCallBack, h, kSizeVariable, get_world(gHostCallBack));
  return true;
}
void schriftgroessekram14::dump(CallBackBlock* cb, TXString& out) {
  normalise(cb);
  const char* modeText = mode == kPoints ? "Pt" : (mode == kMM ? "mm" : (mode == kWorld ? "wc" : ""));
  const double w = get_world(cb), m = get_mm(cb);
  const int16_t p = get_points(cb);
  char line[300];
  std::snprintf(line, sizeof line, "SG (%c) = %d Pt (%.8f mm, %.10f WC, Modus = %s)", use ? 'J' : 'N', p, m, w,
                modeText);
  out = TXString(line);
}
void schriftgroessekram14::get_display_text(CallBackBlock* cb, TXString& out) {
  out = TXString();
  char value[64];
  TXString templ;
  if (mode == kMM) {
    std::snprintf(value, sizeof value, "%.1f", get_mm(cb));
    kx_get_string_nr(Cb(cb), templ, TXString(kSizeStrings), 5);
  } else {
    // Every mode but mm is shown in points, world sizes included. A size in mm gets one decimal,
    // so 3.527 appears as 3.5.
    std::snprintf(value, sizeof value, "%d", get_points(cb));
    kx_get_string_nr(Cb(cb), templ, TXString(kSizeStrings), 4);
  }
  kx_insert_params(templ, TXString(value));
  out = templ;
}
kxerror schriftgroessekram14::import_tag(const schriftgroessekram_tag* r) {
  init();
  if (!r) return kx_attribute_null_record("schriftgroessekram14::import_tag");
  world = r->wc, points = r->pt, mm = r->mm_value, mode = r->mode, use = r->use;
  // If the record's units disagree, the one named by its mode decides and the other two are
  // computed again from it.
  normalise(gHostCallBack);
  return kxerror();
}
kxerror schriftgroessekram14::export_tag(schriftgroessekram_tag* r) {
  if (!r) return kx_attribute_null_record("schriftgroessekram14::export_tag");
  // Normalising first fills in all units that can be derived, so the record does not depend on
  // which getters ran before. This changes the value as well.
  normalise(gHostCallBack);
  r->init();
  r->wc = world, r->pt = points, r->mm_value = mm, r->mode = mode, r->use = use;
  return kxerror();
}

// ---- the font as one value ----
void fontkram14::init() {
  face.init();
  style.init();
  size.init();
}
void fontkram14::init_all_used() {
  init();
  face.use = 1, style.use = 1, size.use = 1;
}
void fontkram14::set_used(uint8_t flag) {
  // The face is pickier than the other parts: a flag of 2 switches style and size on but leaves
  // the face off, while 1 switches on all three.
  face.use = flag == 1 ? 1 : 0;
  style.use = flag != 0 ? 1 : 0;
  size.use = flag != 0 ? 1 : 0;
}
bool fontkram14::equals(const fontkram14* o) const {
  return o && face.equals(&o->face) && style.equals(&o->style) && size.equals(&o->size);
}
void fontkram14::get_display_text(CallBackBlock* cb, TXString& out) {
  TXString faceName, sizeText, styleText, templ;
  face.get_resolved_name(faceName);
  size.get_display_text(cb, sizeText);
  style.get_display_text(cb, styleText);
  // Any style bit at all selects text 47, otherwise 48. Both templates are offered the face, size
  // and style texts in this order.
  kx_get_string_nr(Cb(cb), templ, TXString(kMiscStrings), style.style != 0 ? 47 : 48);
  kx_insert_params(templ, faceName, sizeText, styleText);
  out = templ;
}
void fontkram14::dump(CallBackBlock* cb, TXString& out) {
  TXString a, g;
  face.dump(cb, a);
  size.dump(cb, g);
  out = a + TXString(" ") + g + TXString(" ");
}
// The style holds nothing derived from other fields, so only face and size need bringing up to
// date.
void fontkram14::resolve(CallBackBlock* cb) {
  face.resolve(cb);
  size.normalise(cb);
}
void fontkram14::read_from_document(CallBackBlock* cb) {
  face.read_from_document(cb);
  style.read_from_document(cb);
  size.read_from_document(cb);
}
void fontkram14::write_to_document(CallBackBlock* cb) {
  face.write_to_document(cb);
  style.write_to_document(cb);
  size.write_to_document(cb);
}
void fontkram14::read_from_object(CallBackBlock* cb, KDObjectHandle h, int32_t character) {
  face.read_from_object(cb, h, character);
  style.read_from_object(cb, h, character);
  size.read_from_object(cb, h, character);
}
void fontkram14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, int32_t first, int32_t last,
                                 const kx_walk_params* walk) {
  // Plug-in objects keep their own font settings.
  if (!h || TypeOf(h) == kPluginNode) return;
  if (face.use && TypeOf(h) == kx_text_node) face.apply_to_object(cb, h, first, last);
  // The style is not limited to text nodes like its neighbours, because
  // schriftstilkram14::apply_to_object also accepts type 63 and checks its own use flag.
  style.apply_to_object(cb, h, first, last, walk);
  if (size.use && TypeOf(h) == kx_text_node) size.apply_to_object(cb, h, first, last, walk);
}
// Members are handled before the object that holds them, at every depth. The range -1 to -1 covers
// each text from its first to its last character.
void fontkram14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk) {
  if (!h || !gSDK) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) apply_to_tree(cb, m, walk);
  if (TypeOf(h) != 0) apply_to_object(cb, h, -1, -1, walk);
}
kxerror fontkram14::import_tag(const fontkram* r) {
  init();
  if (!r) return kx_attribute_null_record("fontkram14::import_tag");
  r->to_fontkram14(this);
  // The record's fields arrive as plain copies, so index and missing units are settled here, once
  // all three parts are in.
  resolve(gHostCallBack);
  return kxerror();
}
kxerror fontkram14::export_tag(fontkram* r) {
  if (!r) return kx_attribute_null_record("fontkram14::export_tag");
  resolve(gHostCallBack);
  // The parts are written one after the other until one fails; those before it are already in the
  // record then.
  kxerror e = face.export_tag(&r->face);
  if (e.is_ok()) e = size.export_tag(&r->size);
  if (e.is_ok()) e = style.export_tag(&r->style);
  return e;
}
// ---- the records' side ----
void schriftartkram::to_schriftartkram14(schriftartkram14* out) const {
  if (!out) return;
  // Plain copies without any font lookup: the index may not fit this host until the receiver
  // resolves the face, as fontkram14::import_tag does.
  out->init();
  out->use = use;
  out->index = index;
  kx_pstring_to_string(name, out->name);
}
void schriftstilkram::copy_to(schriftstilkram14* out) const {
  if (!out) return;
  out->use = use;
  out->style = uint16_t(style);
}
void schriftgroessekram_tag::to_schriftgroessekram14(schriftgroessekram14* out) const {
  if (!out) return;
  out->init();
  out->world = wc, out->points = pt, out->mm = mm_value, out->mode = mode, out->use = use;
}
void fontkram::to_fontkram14(fontkram14* out) const {
  if (!out) return;
  out->init();
  face.to_schriftartkram14(&out->face);
  style.copy_to(&out->style);
  size.to_schriftgroessekram14(&out->size);
}
void schriftkram_alt::init() {
  // Clearing the raw bytes is only allowed while the record holds nothing but plain data.
  std::memset(this, 0, sizeof *this);
  points = 12;
}
// Returns the place of the size in a range starting at 6 points: 12 gives 6 and 99 gives 93. A
// size outside 6 to 99, or no old record, gives -9876; with a record the size then becomes 12
// points.
int32_t fontkram::from_schriftkram_alt(CallBackBlock* cb, const schriftkram_alt* old) {
  if (!old) return -9876;
  // Copies as many bytes as the new name field has, so the old name field must not be shorter.
  std::memcpy(face.name, old->name, sizeof face.name);
  face.use = old->face_use;
  face.resolve(cb);
  style.style = old->style;
  style.use = old->style_use;
  const int16_t points = old->points;
  const bool taken = points >= 6 && points <= 99;
  size.pt = taken ? points : int16_t(12);
  // Marking wc and mm_value undefined, with mode 2 for points, leaves pt as the only source when
  // the size is normalised later.
  size.wc = -9876.0, size.mm_value = -9876.0, size.mode = 2;
  size.use = old->size_use;
  return taken ? points - 6 : -9876;
}

void fontkram14::import_old_record(const schriftkram_alt* r) {
  if (!r) return;
  kx_pstring_to_string(r->name, face.name);
  // Only exactly 1 counts as used for the face, while any nonzero value does for style and size. A
  // face that is not used takes the default font, whatever name the record holds.
  face.use = r->face_use == 1 ? 1 : 0;
  if (r->face_use != 1 || face.name.IsEmpty()) face.name = DefaultFontName();
  face.index = kx_font_index_by_name(face.name);
  style.style = uint16_t(r->style);
  style.use = r->style_use != 0 ? 1 : 0;
  const int16_t pt = r->points;
  size.points = pt >= 6 && pt <= 99 ? pt : 12;
  // As only points are valid, get_world and get_mm compute their values from them at first use.
  size.world = kUndefined, size.mm = kUndefined, size.mode = schriftgroessekram14::kPoints;
  size.use = r->size_use != 0 ? 1 : 0;
}

// The three parts' fields as they are, each in its own block; the face's
// index is looked up again at its next use.
void fontkram14::write_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  kx_datei_schreiben(file, TXString(">>Schriftattribute2>>"));
  face.write_text(cb, file, error);
  size.write_text(cb, file, error);
  style.write_text(cb, file, error);
  kx_datei_schreiben(file, TXString("<<Schriftattribute2<<"));
}
// The blocks go to their parts, which keep what a block does not give; any
// other line is an older font key. Resolved when no error is held.
void fontkram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  bool atEnd = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    const kxerror read = kx_read_line(file, line, atEnd);
    if (read.failed()) {
      error = read;
      break;
    }
    kx_trim_blanks(line);
    if (line == "<<Schriftattribute2<<") break;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) break;
    if (line == ">>Schriftart>>") {
      face.read_text(cb, file, error);
    } else if (line == ">>Schriftgroesse>>") {
      size.read_text(cb, file, error);
    } else if (line == ">>Schriftstil>>") {
      style.read_text(cb, file, error);
    } else if (!read_text_line(cb, line, error)) {
      // A line that read_text_line does not take ends the section; whether the font is still
      // resolved depends on the error it left.
      break;
    }
  }
  if (error.is_ok()) resolve(cb);
}
bool fontkram14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  // The working values start from the present font, so whatever the line does not set comes back
  // unchanged. If the line is refused, the font has not been touched.
  kx_old_font_values w;
  w.style = int16_t(style.style), w.points = size.points, w.world = size.world, w.mm = size.mm;
  w.style_use = style.use, w.size_use = size.use, w.face_use = face.use, w.name = face.name;
  if (!kx_read_old_font_line(w, line, error)) return false;
  // Taken as read: the caller's section resolves once it is complete.
  style.style = uint16_t(w.style), size.points = w.points, size.world = w.world, size.mm = w.mm;
  style.use = w.style_use, size.use = w.size_use, face.use = w.face_use;
  // A name set from the text keeps the face's index; the section brings it
  // up to date when it resolves.
  face.name = w.name;
  return true;
}

// ---- through the cursor ----
namespace {
// The order of the calls is the order of the fields in the data, and one function serves both
// reading and writing. Moving or adding a call changes the format for both directions.
void FaceFields(schriftartkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  io.transfer_si32(v.use, t, key, e);
  io.transfer_si32(v.index, t, key, e);
  io.transfer_string(v.name, t, key, kTXEncodingUTF8, e);
}
void SizeFields(schriftgroessekram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  io.transfer_f64(v.world, t, key, e);
  io.transfer_si16(v.points, t, key, e);
  io.transfer_f64(v.mm, t, key, e);
  io.transfer_si16(v.mode, t, key, e);
  io.transfer_si32(v.use, t, key, e);
}
void StyleFields(schriftstilkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  // The transfer works on a signed 16-bit number while the style is unsigned, so it goes through a
  // local. It is copied back only after a successful read; on writing the style is not touched.
  int16_t s = int16_t(v.style);
  io.transfer_si32(v.use, t, key, e);
  io.transfer_si16(s, t, key, e);
  if (io.reading() && e.is_ok()) v.style = uint16_t(s);
}
}  // namespace

// The font travels in one of two forms: as a single font record, or field by field when m_no_fk is
// set. Reader and writer must agree on that flag.
void kx_transfer(fontkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (!t.m_no_fk) {
    fontkram r{};
    r.init();
    if (!io.reading()) {
      // Exporting resolves and normalises the font, so a copy is exported and writing leaves v as
      // it was.
      fontkram14 copy = v;
      copy.export_tag(&r);
    }
    io.transfer_fk(r, t, e);
    // A failed read of the record leaves v untouched, unlike the field-by-field form below.
    if (io.reading() && e.is_ok()) v.import_tag(&r);
    return;
  }
  // The fields pass through a copy, so on writing v cannot change; on reading the copy is taken
  // over below.
  fontkram14 w = v;
  FaceFields(w.face, t, io, key, e);
  SizeFields(w.size, t, io, key, e);
  StyleFields(w.style, t, io, key, e);
  if (!io.reading()) return;
  // Members read before a failure stay in the value.
  v = w;
  if (e.is_ok()) v.resolve(gHostCallBack);
}
// A single part is stored as read, without a resolve afterwards; an error already held on entry
// means that nothing is transferred.
void kx_transfer(schriftartkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  FaceFields(v, t, io, key, e);
}
void kx_transfer(schriftstilkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  StyleFields(v, t, io, key, e);
}
void kx_transfer(schriftgroessekram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  SizeFields(v, t, io, key, e);
}
