// Heights from layers and story levels.
#include "kx/kxheightref.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "kx/kxchecks.h"
#include "kx/kxconversions.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxstringfiles.h"
#include "ydfc/objects/YDLayerObj.h"

namespace {

constexpr double kUndefined = -9876.0;
// While this is set, LayerOf answers with it for any object, so heights are measured as if the
// object lay there. It is shared by the module and stays until the setter is called with null.
KDObjectHandle gOverrideLayer = nullptr;

// A true result also proves that the SDK is present, which lets code behind this test use gSDK
// without checking it again.
bool IsLayer(KDObjectHandle h) { return h && gSDK && gSDK->GetObjectType(h) == 31; }
double Elevation(KDObjectHandle layer) { return YDFC::YDObjects::YDLayerObj(layer).GetElevation(); }
double Thickness(KDObjectHandle layer) { return YDFC::YDObjects::YDLayerObj(layer).GetThickness(); }
// Host millimetres to metres, the undefined marker kept.
double M(double hostValue) { return kx_divide_by_1000(hostValue); }
bool Defined(double v) { return !kx_is_undefined(v); }

// The object's layer: the override layer, else its owning container.
KDObjectHandle LayerOf(KDObjectHandle object) {
  return gOverrideLayer ? gOverrideLayer : kx_find_owning_container(gHostCallBack, object);
}

}  // namespace

KDObjectHandle kx_find_owning_container(CallBackBlock* cb, KDObjectHandle o) {
  // Climbs by parent, then group owner, then auxiliary owner, and stops at the first owner of type
  // 16, 31 or 122. The object itself is not tested, so a layer passed in does not find itself. The
  // result need not be a layer, hence the IsLayer tests in the callers.
  while (o) {
    KDObjectHandle p = JD_GetParentObject(gHostCallBack, o);
    if (!p) p = JD_GetGroupOwnerObject(gHostCallBack, o);
    if (!p) p = JD_GetAuxOwner(gHostCallBack, o);
    if (!p) return nullptr;
    int16_t type = gSDK ? gSDK->GetObjectType(p) : 0;
    if (type == 16 || type == 31 || type == 122) return p;
    o = p;
  }
  return nullptr;
}

// The elevation comes back in the host's millimetres, unlike the metres of the kx_hoehenbezug
// methods. An object whose container is not a layer gives 0.
double kx_layer_elevation(KDObjectHandle object) {
  KDObjectHandle layer = IsLayer(object) ? object : kx_find_owning_container(gHostCallBack, object);
  return IsLayer(layer) ? Elevation(layer) : 0;
}

void kx_set_height_override_layer(KDObjectHandle layer) { gOverrideLayer = layer; }
KDObjectHandle kx_height_override_layer() { return gOverrideLayer; }

void kx_hoehenbezug::reset() {
  m_kind = kLayerElevation;
  m_story_offset = 0;
  m_level.Clear();
  m_offset = 0;
}

// Copies what the height refers to but leaves m_offset alone, so the target keeps its own distance
// from the new reference.
void kx_hoehenbezug::copy_reference(const kx_hoehenbezug& other) {
  m_kind = other.m_kind;
  m_story_offset = other.m_story_offset;
  m_level = other.m_level;
}

bool kx_hoehenbezug::equals(const kx_hoehenbezug& other) const {
  // Kind, story and level must match exactly, while the offsets go through kx_is_equal instead of
  // a plain comparison.
  return m_kind == other.m_kind && m_story_offset == other.m_story_offset && m_level.Equal(other.m_level) &&
         kx_is_equal(m_offset, other.m_offset);
}

// The record holds the offset in millimetres and this class holds metres, so 2500 becomes 2.5 and
// to_host turns it back. A null record changes nothing.
void kx_hoehenbezug::from_host(const kx_story_bound* record) {
  if (!record) return;
  m_kind = int16_t(record->kind);
  m_story_offset = record->story_offset;
  m_level = record->level;
  m_offset = kx_divide_by_1000(record->offset);
}

void kx_hoehenbezug::to_host(kx_story_bound* record) const {
  if (!record) return;
  record->kind = m_kind;
  record->story_offset = int8_t(m_story_offset);
  record->level = m_level;
  record->offset = kx_scale_by_1000(m_offset);
}

KDObjectHandle kx_hoehenbezug::adjusted_story(KDObjectHandle layer, KDObjectHandle* story) const {
  KDObjectHandle s = layer && gSDK ? gSDK->GetStoryOfLayer(layer) : nullptr;
  // The layer's own story is handed out even when the shifted one does not exist, so a caller can
  // tell a layer without a story from a story without a neighbour.
  if (story) *story = s;
  if (!s) return nullptr;
  // Offsets other than -1, 0 and 1 have no story. A result that is not null implies that the SDK
  // is present, and the callers rely on that.
  switch (m_story_offset) {
    case -1:
      return gSDK->GetStoryBelow(s);
    case 1:
      return gSDK->GetStoryAbove(s);
    case 0:
      return s;
    default:
      return nullptr;
  }
}

// Returns metres without m_offset, or the undefined marker when the reference cannot be resolved.
// For a layer top, extra receives the thickness; for a story level, the distance from the layer's
// elevation to the result; otherwise it stays 0.
double kx_hoehenbezug::height_of_layer(const TXString& layerName, double* extra) const {
  double result = kUndefined;
  if (extra) *extra = 0;
  KDObjectHandle layer = gSDK ? gSDK->GetLayerByName(layerName) : nullptr;
  // Without a layer of that name, the container new objects go into; a
  // group being edited there is no layer and has no height.
  if (!layer && gSDK) layer = gSDK->GetCurrentContainer();
  if (!IsLayer(layer)) return result;
  const double a = M(Elevation(layer));
  if (m_kind == kLayerElevation) return a;
  if (m_kind == kLayerTop) {
    // With an elevation of 3000 mm and a thickness of 2500 mm the result is 5.5 and extra is 2.5.
    double e = M(Thickness(layer));
    if (extra) *extra = e;
    return e + a;
  }
  if (m_kind != kStoryLevel) return result;
  KDObjectHandle s = nullptr;
  KDObjectHandle f = adjusted_story(layer, &s);
  double h = 0, g = 0, m = 0;
  if (s) {
    h = gSDK->GetStoryElevation(s);
    g = M(h);
  }
  if (!f) return result;
  // The distance to the neighbouring story is taken as a positive number in both directions; the
  // sign comes back where it is applied below.
  if (m_story_offset == -1)
    m = M(h - gSDK->GetStoryElevation(f));
  else if (m_story_offset == 1)
    m = M(gSDK->GetStoryElevation(f) - h);
  // A layer that belongs to the level has its own elevation, which is used directly; the story
  // distances matter just for a level without a layer.
  if (KDObjectHandle k = gSDK->GetStoryLevelLayer(f, m_level)) {
    result = M(Elevation(k));
  } else {
    result = M(gSDK->GetStoryLevelElevation(f, m_level));
    // The level elevation counts from its story, so that story's elevation is added. With stories
    // at 3 and 6 m, offset 1 and a level at 0.5 m, g is 3 and m is 3, giving 6.5. The test comes
    // first because adding to the marker would hide it.
    if (Defined(result)) result += m_story_offset == -1 ? g - m : g + m;
  }
  if (Defined(result) && extra) *extra = result - a;
  return result;
}

double kx_hoehenbezug::height_with_offset(const TXString& layerName) const {
  double r = height_of_layer(layerName);
  // Both parts are tested before the sum, since a marker plus an offset would look like a real
  // height.
  if (kx_is_undefined(r) || kx_is_undefined(m_offset)) return kUndefined;
  return r + m_offset;
}

// Gives the distance in metres from the object's layer to the reference, m_offset included. For a
// layer top with a thickness of 2500 mm and an offset of 0.1 the result is 2.6. Where the
// reference cannot be resolved the answer is 0, not the undefined marker.
double kx_hoehenbezug::height_relative_to_object(KDObjectHandle object) const {
  if (!object) return 0;
  KDObjectHandle layer = LayerOf(object);
  if (!IsLayer(layer)) return 0;
  const double b = M(Elevation(layer));
  double d = 0;
  if (m_kind == kLayerElevation) {
    d = b;
  } else if (m_kind == kLayerTop) {
    d = b + M(Thickness(layer));
  } else if (m_kind == kStoryLevel) {
    KDObjectHandle s = nullptr;
    KDObjectHandle f = adjusted_story(layer, &s);
    if (!s || !f) return 0;
    KDObjectHandle k = gSDK->GetStoryLevelLayer(f, m_level);
    d = k ? M(Elevation(k)) : M(gSDK->GetStoryElevation(f));
  }
  return d + m_offset - b;
}

double kx_hoehenbezug::height_for_object(KDObjectHandle object, double* height, double* relative) const {
  // The optional outputs are zeroed before anything else, so they are defined on each way out. The
  // returned height is in metres and does not include m_offset.
  if (height) *height = 0;
  if (relative) *relative = 0;
  TXString name;
  KDObjectHandle b = nullptr, a = nullptr, layer = nullptr;
  if (object) {
    layer = LayerOf(object);
    if (m_kind == kLayerElevation || m_kind == kLayerTop) {
      if (layer) kx_get_object_name(gHostCallBack, layer, name);
    } else if (m_kind == kStoryLevel) {
      a = adjusted_story(layer, &b);
      if (KDObjectHandle k = a ? gSDK->GetStoryLevelLayer(a, m_level) : nullptr) kx_get_object_name(gHostCallBack, k, name);
    }
  }
  double d = 0;
  if (!name.IsEmpty()) {
    d = height_of_layer(name, height);
    if (relative && IsLayer(layer)) *relative = d - M(Elevation(layer));
    return d;
  }
  // Reached when no layer name was found. The layer kinds leave both stories null and so end here
  // with 0.
  if (!b || !a || !object) return 0;
  const double e = gSDK->GetStoryElevation(b), f = gSDK->GetStoryElevation(a);
  const double g = gSDK->GetStoryLevelElevation(a, m_level);
  const double x = m_story_offset == -1 || m_story_offset == 1 ? f - e : 0;
  d = (f + x + g) * 0.001;
  if (relative && IsLayer(layer)) *relative = d - M(Elevation(layer));
  return d;
}

// For the layer kinds r is the layer to be named; for a story level it is replaced by the layer of
// that level in the shifted story. When nothing is found, name keeps its old content, so callers
// should pass it in empty.
void kx_hoehenbezug::name_of(KDObjectHandle r, TXString& name, KDObjectHandle* story,
                             KDObjectHandle* adjustedStory) const {
  if (m_kind == kStoryLevel) {
    KDObjectHandle s = nullptr;
    KDObjectHandle a = adjusted_story(r, &s);
    if (story) *story = s;
    // Written just when a shifted story exists; both public callers set the output to null
    // beforehand.
    if (a && adjustedStory) *adjustedStory = a;
    r = a ? gSDK->GetStoryLevelLayer(a, m_level) : nullptr;
  } else if (m_kind != kLayerElevation && m_kind != kLayerTop) {
    return;
  }
  if (r) kx_get_object_name(gHostCallBack, r, name);
}

void kx_hoehenbezug::reference_layer_name(KDObjectHandle object, TXString& name, KDObjectHandle* story,
                                          KDObjectHandle* adjustedStory) const {
  if (story) *story = nullptr;
  if (adjustedStory) *adjustedStory = nullptr;
  if (!object) return;
  // The override layer applies here through LayerOf, whereas reference_layer_name_of_layer works
  // on exactly the layer it is given.
  name_of(LayerOf(object), name, story, adjustedStory);
}

void kx_hoehenbezug::reference_layer_name_of_layer(KDObjectHandle layer, TXString& name, KDObjectHandle* story,
                                                   KDObjectHandle* adjustedStory) const {
  if (story) *story = nullptr;
  if (adjustedStory) *adjustedStory = nullptr;
  if (!IsLayer(layer)) return;
  name_of(layer, name, story, adjustedStory);
}

// True also means that there was nothing to check: no object, another kind, no layer or an empty
// level name. On false, out tells the reason: out[0] is 1 when the layer's story or the shifted
// story is missing, out[1] is 1 when the story exists but has no level of that name.
bool kx_hoehenbezug::level_exists(KDObjectHandle object, bool flag, uint8_t out[2]) const {
  out[0] = out[1] = 0;
  if (!object || m_kind != kStoryLevel) return true;
  KDObjectHandle layer = LayerOf(object);
  if (!layer) return true;
  KDObjectHandle s = nullptr;
  KDObjectHandle a = adjusted_story(layer, &s);
  if (!s || !a) {
    out[0] = 1;
    return false;
  }
  if (m_level.IsEmpty()) return true;
  TXStringArray names;
  gSDK->GetStoryLevelNames(a, flag, names);
  for (size_t i = 0; i < names.GetSize(); ++i)
    if (names.GetAt(i).Equal(m_level)) return true;
  out[1] = 1;
  return false;
}

void kx_hoehenbezug::description(CallBackBlock* cb, TXString& out) const {
  const TXString file("Yardlow/Strings/700 ObjInfo Palette.ydstrings");
  TXString entry;
  // The layer elevation shows a fixed text, a level in the same story its bare name, and a level
  // in a neighbouring story its name with the direction in brackets: level "Slab" with offset 1
  // gives "Slab [", text 407 and "]". Other combinations leave out unchanged.
  if (m_kind == kLayerElevation) {
    kx_get_string(cb, out, file, TXString("410"));
  } else if (m_kind == kStoryLevel && m_story_offset == 0) {
    out = m_level;
  } else if (m_kind == kStoryLevel && (m_story_offset == -1 || m_story_offset == 1)) {
    kx_get_string(cb, entry, file, TXString(m_story_offset == -1 ? "408" : "407"));
    out = m_level;
    out += TXString(" [");
    out += entry;
    out += TXString("]");
  }
}
