// The insertion parameters of a resource fill on an object (object
// variables 70 to 79 and 697) and in the document's defaults for new fills
// (one set of preferences per resource kind). The host always sees host
// units: a value held in metre mode is switched for the read or write and
// back afterwards.
#include <cmath>
#include <cstdlib>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrwalk.h"
#include "kx/kxhostvars.h"
#include "kx/kxnames.h"
#include "kx/kxobjattr14.h"

namespace {

constexpr int16_t kPluginNode = 86;
constexpr int32_t kHatch = 1, kImage = 2, kGradient = 3, kTile = 5;

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
bool ResourceKind(int32_t k) { return k == kHatch || k == kImage || k == kGradient || k == kTile; }

int16_t KindOfFill(CallBackBlock*, int32_t value) { return kx_get_fill_kind(value); }

// Expects the positive resource index. Callers negate the fill value first, so fill -42 is looked
// up as 42. Without a host the name stays empty.
TXString ResourceName(CallBackBlock*, int32_t index) {
  TXString name;
  if (gSDK) gSDK->GetNameByIndex(index, name);
  return name;
}

// Host units for the duration of one read or write.
struct HostUnits {
  verlauf14& v;
  bool metre;
  // The mode is remembered before it is switched off, and only a value that came in metre mode is
  // switched back by the destructor. It keeps a reference, so the value must outlive it.
  explicit HostUnits(verlauf14& value) : v(value), metre(value.is_metre_mode()) { v.set_metre_mode(false); }
  ~HostUnits() {
    if (metre) v.set_metre_mode(true);
  }
};

}  // namespace

// init() runs before the checks, so a null handle, a null own_only or a missing host leaves the
// initial state instead of old values. A fill of another kind ends with index, kind and an empty
// name, and kValid is not set here.
void verlauf14::read(CallBackBlock* cb, KDObjectHandle h, const bool* own_only) {
  init();
  if (!h || !own_only || !gSDK) return;
  index = fill_index = gSDK->GetFillPattern(h);
  kind = KindOfFill(cb, index);
  name = ResourceKind(kind) ? ResourceName(cb, -index) : TXString();
  if (!ResourceKind(kind)) return;
  x = kx_get_object_variable_real(cb, h, 70);
  y = kx_get_object_variable_real(cb, h, 71);
  i_length = kx_get_object_variable_real(cb, h, 72);
  j_length = kx_get_object_variable_real(cb, h, 73);
  angle = kx_get_object_variable_real(cb, h, 74);
  geometry = kx_get_object_variable_long(cb, h, 78);
  set(kRepeat, kx_get_object_variable_bool(cb, h, 75));
  set(kMirror, kx_get_object_variable_bool(cb, h, 76));
  set(kFlip, kx_get_object_variable_bool(cb, h, 77));
  set(kBit64, kx_get_object_variable_bool(cb, h, 697));
  set(kKeepRatio, kx_get_object_variable_bool(cb, h, 79));
  set(kValid, true);
}

// Writes the placement variables but not the fill pattern itself, which has to be set elsewhere.
// Nodes of type 86 are skipped when walk is null or its include_parametric is off.
void verlauf14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk) const {
  if (!h || !is_valid() || !gSDK) return;
  if (gSDK->GetObjectType(h) == kPluginNode && !(walk && walk->include_parametric)) return;
  if (!ResourceKind(kind)) return;
  // Switching units changes the value and this method is const, so the work is done on a copy.
  verlauf14 v = *this;
  v.set_metre_mode(false);
  const bool placed = kind != kGradient;  // hatches, images and tiles
  kx_set_object_variable_real(cb, h, 70, v.x);
  kx_set_object_variable_real(cb, h, 71, v.y);
  if (placed) {
    kx_set_object_variable_bool(cb, h, 79, v.has(kKeepRatio));
    kx_set_object_variable_real(cb, h, 73, v.j_length);
  }
  kx_set_object_variable_real(cb, h, 72, v.i_length);
  kx_set_object_variable_real(cb, h, 74, v.angle);
  if (kind == kGradient) kx_set_object_variable_long(cb, h, 78, v.geometry);
  kx_set_object_variable_bool(cb, h, 75, v.has(kRepeat));
  kx_set_object_variable_bool(cb, h, 76, v.has(kMirror));
  if (placed) kx_set_object_variable_bool(cb, h, 77, v.has(kFlip));
  if (kind == kHatch || kind == kTile) kx_set_object_variable_bool(cb, h, 697, v.has(kBit64));
}

// Members are handled before their parent, at each depth. An object of type 0 is not written
// itself but its members are still visited, and the same holds for a type 86 node that
// apply_to_object skips.
void verlauf14::apply_tree(CallBackBlock* cb, KDObjectHandle h, const kx_walk_params* walk) const {
  if (!h || !gSDK) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) apply_tree(cb, m, walk);
  if (gSDK->GetObjectType(h) != 0) apply_to_object(cb, h, walk);
}

// ---- document defaults ----
namespace {
// fill_index must be read first, since index and name are derived from it: -42 gives index -42 and
// the name of resource 42. The kind comes from the caller and is not derived from the fill again.
void Finish(CallBackBlock* cb, verlauf14& v, int16_t kind) {
  v.index = v.fill_index;
  v.name = ResourceName(cb, -v.index);
  v.set(verlauf14::kValid, true);
  v.kind = kind;
}
// Switches are written as longs, the fill index never positive.
void Switch(int16_t number, bool on) { kx_set_host_variable_long(gHostCallBack, number, on ? 1 : 0, true); }
// Both signs end in the negative form: 17 and -17 are stored as -17, and 0 stays 0.
int32_t Stored(int32_t fill) { return -std::abs(fill); }
}  // namespace

// Takes only the fill from the preferences; placement, angle and the switches other than kValid
// are not read here.
void verlauf14::read_default_hatch(CallBackBlock* cb) {
  HostUnits units(*this);
  fill_index = kx_get_preference_int(cb, 530);
  Finish(cb, *this, kHatch);
}
void verlauf14::read_default_image(CallBackBlock* cb) {
  HostUnits units(*this);
  fill_index = kx_get_preference_int(cb, 518);
  i_length = kx_get_preference_real(cb, 521);
  j_length = kx_get_preference_real(cb, 522);
  angle = kx_get_preference_real(cb, 523);
  set(kKeepRatio, kx_get_preference_bool(cb, 517));
  set(kRepeat, kx_get_preference_bool(cb, 524));
  set(kMirror, kx_get_preference_bool(cb, 526));
  set(kFlip, kx_get_preference_bool(cb, 527));
  Finish(cb, *this, kImage);
}
void verlauf14::read_default_gradient(CallBackBlock* cb) {
  HostUnits units(*this);
  fill_index = kx_get_preference_int(cb, 508);
  angle = kx_get_preference_real(cb, 512);
  set(kRepeat, kx_get_preference_bool(cb, 513));
  geometry = kx_get_preference_short(cb, 515);
  set(kMirror, kx_get_preference_bool(cb, 516));
  Finish(cb, *this, kGradient);
}
void verlauf14::read_default_tile(CallBackBlock* cb) {
  HostUnits units(*this);
  fill_index = kx_get_preference_int(cb, 1065);
  Finish(cb, *this, kTile);
}

void verlauf14::write_default_hatch(CallBackBlock*) const { kx_set_host_variable_int(gHostCallBack, 530, Stored(fill_index), true); }
void verlauf14::write_default_image(CallBackBlock*) const {
  verlauf14 v = *this;
  v.set_metre_mode(false);
  kx_set_host_variable_int(gHostCallBack, 518, Stored(v.fill_index), true);
  kx_set_host_variable_real(gHostCallBack, 521, v.i_length, true);
  kx_set_host_variable_real(gHostCallBack, 522, v.j_length, true);
  kx_set_host_variable_real(gHostCallBack, 523, v.angle, true);
  Switch(517, v.has(kKeepRatio));
  Switch(524, v.has(kRepeat));
  Switch(526, v.has(kMirror));
  Switch(527, v.has(kFlip));
}
// No length is among the written values, so unlike the image writer this one takes no copy in host
// units.
void verlauf14::write_default_gradient(CallBackBlock*) const {
  kx_set_host_variable_int(gHostCallBack, 508, Stored(fill_index), true);
  kx_set_host_variable_real(gHostCallBack, 512, angle, true);
  Switch(513, has(kRepeat));
  kx_set_host_variable_short(gHostCallBack, 515, int16_t(geometry), true);
  Switch(516, has(kMirror));
}
void verlauf14::write_default_tile(CallBackBlock*) const { kx_set_host_variable_int(gHostCallBack, 1065, Stored(fill_index), true); }

// The host's default fill only decides which reader runs. That reader takes fill_index from its
// own preference, and Finish then replaces index and name to match it. For other kinds, index,
// kind and an empty name are all that is set.
void verlauf14::read_default(CallBackBlock* cb) {
  index = JD_GetDefaultFillPattern(Cb(cb));
  kind = KindOfFill(cb, index);
  name = ResourceKind(kind) ? ResourceName(cb, -index) : TXString();
  switch (kind) {
    case kHatch: return read_default_hatch(cb);
    case kImage: return read_default_image(cb);
    case kGradient: return read_default_gradient(cb);
    case kTile: return read_default_tile(cb);
    default: return;
  }
}

// Returns true with nothing written for kinds without a resource, and false when the name is empty
// or not found, so a stored fill number alone is not enough.
bool verlauf14::apply_default(CallBackBlock* cb) {
  if (!ResourceKind(kind)) return true;
  int32_t found = 0;
  if (name.IsEmpty() || !gSDK || !gSDK->GetIndexByName(name, found) || found == 0) return false;
  // The fill written is the one the name finds in this document.
  index = found;
  // Resource 42 in this document becomes fill -42, whatever number the value held before.
  fill_index = -found;
  switch (kind) {
    case kHatch: write_default_hatch(cb); break;
    case kImage: write_default_image(cb); break;
    case kGradient: write_default_gradient(cb); break;
    default: write_default_tile(cb); break;
  }
  return true;
}
