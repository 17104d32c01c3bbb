// Reflection layers: the layer and its parameter block, the layer list and
// its custom value, and the material's layer manager.
#include <cmath>
#include <cstring>

#include "tessera/Animation.h"
#include "tessera/BaseLink.h"
#include "tessera/BaseList2D.h"
#include "tessera/DebugStop.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Material.h"
#include "tessera/NodePreview.h"
#include "tessera/ParamPath.h"
#include "tessera/Reflections.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

constexpr double kPi = 3.14159265358979323846;

enum Kind { kInt, kBool, kFloat, kVec, kLink };
// One default value: the offset is added to the layer's block base, and `kind` decides the stored
// type. Every value travels as a double, so a vector gets the same number in all three components
// and a link ignores it.
struct Default {
  int16_t offset;
  Kind kind;
  double value;
};

// Parameter defaults of a new layer, in the order they are stored; the model
// preset is applied after the first table.
const Default kDefaultsBeforePreset[] = {
    {16, kInt, 2},    {17, kInt, 0},    {20, kInt, 0},    {18, kBool, 0},   {19, kBool, 0},   {32, kFloat, 0},
    {33, kFloat, 0},  {34, kFloat, 0},  {35, kFloat, 0},  {36, kFloat, 1},  {37, kFloat, 0.2}, {40, kLink, 0},
    {41, kLink, 0},   {42, kLink, 0},   {43, kLink, 0},   {44, kLink, 0},   {45, kLink, 0},   {48, kFloat, 1},
    {49, kInt, 0},    {50, kInt, 0},    {51, kFloat, 0.2}, {52, kFloat, 1}, {53, kBool, 1},   {54, kBool, 0},
    {55, kBool, 0},   {56, kBool, 0},   {57, kBool, 0},   {58, kLink, 0},   {59, kLink, 0},   {65, kVec, 1},
    {66, kFloat, 1},  {68, kInt, 0},    {69, kFloat, 1},  {67, kLink, 0},   {81, kVec, 1},    {82, kFloat, 1},
    {84, kInt, 0},    {85, kFloat, 1},  {83, kLink, 0},   {97, kInt, 2},    {98, kFloat, 1},  {111, kFloat, 0},
    {99, kFloat, 0},  {100, kFloat, 0}, {101, kInt, 6},   {102, kInt, 0},   {103, kInt, 0},   {104, kInt, 0},
    {105, kFloat, kPi / 2}, {106, kFloat, 0.25}, {107, kFloat, 0}, {108, kLink, 0}, {109, kLink, 0},
    {110, kLink, 0},  {112, kFloat, 1}, {113, kFloat, 1}, {114, kFloat, 1}, {115, kFloat, 1}, {120, kLink, 0},
    {121, kLink, 0},  {122, kLink, 0},  {123, kLink, 0},  {128, kFloat, 1}, {129, kFloat, 1}, {130, kFloat, 1},
    {131, kFloat, 1}, {136, kLink, 0},  {137, kLink, 0},  {138, kLink, 0},  {139, kLink, 0},  {193, kInt, 0},
    {194, kInt, 5},   {195, kInt, 1},   {196, kFloat, 0}, {197, kFloat, 0.01}, {198, kFloat, 4}, {208, kFloat, 0},
    {209, kFloat, 1}, {210, kFloat, 1}, {211, kFloat, 0.5}, {216, kLink, 0}, {217, kLink, 0}, {218, kLink, 0},
    {219, kLink, 0},  {224, kFloat, 1}, {225, kFloat, 0.3}, {226, kFloat, 0.25}, {227, kFloat, 0.5},
    {228, kFloat, 0.1},
};
const Default kDefaultsAfterPreset[] = {
    {145, kInt, 0},    {146, kInt, 0},    {147, kInt, 0},    {148, kBool, 0},   {157, kBool, 0},  {149, kFloat, 1},
    {150, kFloat, 1.35}, {151, kFloat, 1.35}, {152, kFloat, 2}, {153, kLink, 0}, {154, kLink, 0}, {155, kLink, 0},
    {156, kLink, 0},   {177, kBool, 0},   {178, kFloat, 100}, {179, kFloat, 0}, {185, kVec, 0},  {180, kFloat, 8},
    {181, kFloat, 0.001}, {182, kVec, 0}, {183, kBool, 0},   {186, kFloat, 4},  {241, kInt, 0},  {242, kInt, 0},
    {244, kInt, 0},
};

// The offsets that copies and track removal walk.
const int16_t kParameterList[] = {
    16,  17,  18,  19,  20,  32,  33,  34,  35,  36,  37,  40,  41,  42,  43,  44,  45,  48,  49,  50,  51,
    52,  53,  54,  55,  56,  57,  58,  59,  65,  66,  67,  68,  69,  81,  82,  83,  84,  85,  97,  98,  111,
    99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 112, 113, 114, 115, 120, 121, 122, 123, 128,
    129, 130, 131, 136, 137, 138, 139, 145, 146, 147, 148, 157, 149, 150, 151, 152, 153, 154, 155, 156, 177,
    178, 179, 185, 180, 181, 182, 183, 193, 194, 195, 196, 197, 198, 208, 209, 210, 211, 216, 217, 218, 219,
    224, 225, 226, 227, 228, 232, 233, 234, 235, 236, 237, 238, 239, 241, 242, 243, 244,
};
// The link offsets of a layer block. Their order here is the order in which CollectLinks appends
// the linked elements.
const int16_t kLinkList[] = {40,  41,  42,  43,  58,  59,  44,  45,  67,  83,  153, 154, 155, 156, 108, 109, 110,
                             120, 121, 122, 123, 136, 137, 138, 139, 216, 217, 218, 219, 236, 237, 238, 239};

// The array names carry the first offset they fill: v196 goes to 196..198, v208 to 208..211 and
// v224 to 224..228. The colours pass through ConvertSrgb with direction 1 before ApplyModelPreset
// stores them at 232..235.
struct ModelPreset {
  int32_t model;
  double v196[3];
  double v208[4];
  double v224[5];
  Vector colours[4];
};
// Rows are addressed as preset - 1, and the row number is not the model number: preset 1 stores
// model 5 and preset 6 stores model 2.
const ModelPreset kModelPresets[6] = {
    {5, {0, 0.01, 4}, {0, 1, 1, 0.5}, {1, 0.3, 0.25, 0.5, 0.1},
     {{0.0076877, 0.0096096, 0.014735}, {0.13774, 0.13133, 0.16336}, {0.020799, 0.026346, 0.031893},
      {0.35359, 0.35359, 0.35359}}},
    {0, {0, 0.01, 4}, {0, 1, 1, 0.5}, {0.8, 0.1, 0.1, 0.1, 0.5},
     {{0.008, 0.016, 0.024}, {0.035, 0.047, 0.078}, {0.04, 0.078, 0.12}, {0.36, 0.47, 0.75}}},
    {1, {0, 0.01, 4}, {0, 1, 1, 0.5}, {0.5, 0.6, 0.5, 0.1, 0.15},
     {{0.008, 0.032, 0.008}, {0.035, 0.078, 0.047}, {0.086, 0.36, 0.25}, {0.57, 0.95, 0.68}}},
    {3, {0.5, 0.02, 7.2}, {0, 1, 1, 0.5}, {0.2, 0.75, 0.2, 0.2, 0.5},
     {{0.064, 0.032, 0.024}, {0.064, 0.032, 0.024}, {1, 0.5, 0.5}, {1, 0.25, 0.25}}},
    {4, {0.5, 0.04, 2}, {0, 1, 1, 0.5}, {0.4, 0.1, 0.3, 0.15, 0.05},
     {{0.024, 0.032, 0.064}, {0.024, 0.032, 0.064}, {0.375, 0.687, 0.94}, {0.125, 0.25, 0.5}}},
    {2, {0.5, 0.02, 1.6}, {0, 0.5, 0.5, 1}, {0.4, 0.1, 0, 0, 0.3},
     {{0.064, 0.016, 0.048}, {0.064, 0.016, 0.048}, {0.94, 0.25, 0.84}, {0.64, 0.25, 0.6}}},
};

// The stored type matters as much as the number, because copying and track removal later branch on
// GetType().
void StoreDefault(BaseContainer* c, int32_t base, const Default& d) {
  const int32_t id = base + d.offset;
  switch (d.kind) {
    case kInt: c->SetInt32(id, static_cast<int32_t>(d.value)); break;
    case kBool: c->SetBool(id, d.value != 0); break;
    case kFloat: c->SetFloat(id, d.value); break;
    case kVec: c->SetVector(id, Vector(d.value, d.value, d.value)); break;
    case kLink: {
      // An empty link is stored as a value of its own, so it replaces whatever link stood under
      // the id before.
      GeData v;
      v.SetLinkValue(BaseLink());
      c->SetData(id, v);
      break;
    }
  }
}

// Linear to sRGB for one component. Negative input comes back unchanged and values above 1 stay on
// the curve without clamping. Example: 0.5 becomes 1.055 * 0.5^(1/2.4) - 0.055, about 0.735.
double EncodeSrgb(double c) {
  if (c < 0) return c;
  if (c <= 0.0031308) return 12.92 * c;
  return 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}
// The inverse of EncodeSrgb: about 0.735 goes back to 0.5. The threshold 0.04045 is the encoder's
// 0.0031308 times 12.92, so both functions change branch at the same colour.
double DecodeSrgb(double c) {
  if (c <= 0) return c;
  if (c <= 0.04045) return c / 12.92;
  return std::pow((c + 0.055) / 1.055, 2.4);
}

// The decimal tail of `name` after `baseLength` characters, read as the
// library's string-to-integer conversion reads it.
int64_t NumberAfter(const String& name, int32_t baseLength) {
  // Characters after the base that are not digits are skipped, so "Layer 12" with a base length of
  // 6 gives 12, and so would "Layer no 12".
  const int32_t n = name.GetLength();
  int32_t i = baseLength;
  while (i < n && !(name.GetAt(i) >= u'0' && name.GetAt(i) <= u'9')) ++i;
  // A name without digits yields 0, which never collides in FreeNumber because counting starts at
  // 1 there.
  if (i >= n) return 0;
  // A minus counts only when it directly precedes the first digit and lies past the base: "Layer
  // -3" gives -3 and blocks no number.
  const bool negative = i > baseLength && name.GetAt(i - 1) == u'-';
  // The loop stops taking digits once v reaches 10^12, so a very long digit tail cannot overflow
  // the 64-bit value.
  int64_t v = 0;
  while (i < n && name.GetAt(i) >= u'0' && name.GetAt(i) <= u'9' && v < 1000000000000LL) v = v * 10 + (name.GetAt(i++) - u'0');
  return negative ? -v : v;
}

// Finds the smallest positive number that no layer name uses. A match raises the candidate, and
// since an earlier layer may hold the new candidate, passes repeat until one finds no match. With
// "Layer 2", "Layer 1" the first pass ends at 2, the second at 3, and the third confirms 3.
int32_t FreeNumber(const XReflectionLayers* list, int32_t baseLength) {
  int32_t number = 1;
  for (bool marked = true; marked;) {
    marked = false;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      const XReflectionLayer* l = list->GetLayer(i);
      // Only the length and the digits after `baseLength` are examined, not the base text itself,
      // so a layer with a different wording can occupy a number too. A name no longer than the
      // base is ignored, which covers a layer not yet named.
      if (l && l->name.GetLength() > baseLength && NumberAfter(l->name, baseLength) == number) {
        ++number;
        marked = true;
      }
    }
  }
  return number;
}

// Addresses one component of a vector parameter through a two-level path. The callers pass
// components 1000 to 1002.
ParamPath ComponentPath(int32_t id, int32_t component) {
  ParamLevel a, b;
  a.id = id;
  a.dataType = 3;
  b.id = component;
  b.dataType = 19;
  return ParamPath(a, b);
}

// Copies the tracks of parameter `srcId` of `src` onto parameter `dstId`,
// inserted into `dst`'s tracks; `reuse` looks for an existing destination
// track first, `scale` multiplies the copied keys.
void CopyParameterTracks(BaseList2D* src, BaseList2D* dst, BaseList2D* bindTo, int32_t srcId, int32_t dstId,
                         bool vector, bool reuse, bool scale, double factor) {
  auto copyOne = [&](const ParamPath& from, const ParamPath& to) {
    CTrack* source = src->FindTrack(from);
    if (!source) return;
    // With `reuse` an existing destination track is overwritten in place; without it each call
    // adds another track.
    CTrack* target = reuse ? dst->FindTrack(to) : nullptr;
    bool fresh = false;
    if (!target) {
      target = new CTrack();
      if (!target) return;
      fresh = true;
    }
    // After a failed copy only a track made here is deleted. A reused one still belongs to `dst`
    // and must stay.
    if (!source->CopyTo(target, 0, nullptr)) {
      if (fresh) DeleteObj(target);
      return;
    }
    // The scaling works on the copied keys, so the source track keeps its values.
    if (scale) {
      if (CCurve* curve = target->GetCurve(1, true)) {
        for (int32_t k = 0; k < curve->GetKeyCount(); ++k)
          if (CKey* key = curve->GetKey(k)) key->SetValue(curve, key->GetValue() * factor);
      }
    }
    // Binding comes after CopyTo, so whatever parameter the copy left in the track, it ends up
    // addressing `to`.
    target->InitForParam(bindTo, to);
    target->SetOwner(dst);
    // A reused track already sits in `dst`'s track list; inserting it again would link it twice.
    if (fresh) dst->InsertTrackSorted(target);
  };
  // A vector is animated through one track per component, each looked up on its own, so any of the
  // three may be absent.
  if (vector) {
    for (int32_t comp = 1000; comp <= 1002; ++comp) copyOne(ComponentPath(srcId, comp), ComponentPath(dstId, comp));
  } else {
    // The source track is looked up here first because its path supplies the data type for the
    // destination path. Without a track there is nothing to copy.
    CTrack* source = src->FindTrack(ParamPath(srcId));
    if (!source) return;
    ParamLevel l;
    l.id = dstId;
    l.dataType = source->GetParamId().GetLevel(0).dataType;
    copyOne(ParamPath(srcId), ParamPath(l));
  }
}

// Puts a clone of the element a link resolves to under `owner`'s shaders and
// answers a link value to the clone (false: the link resolved to nothing).
bool CloneLinked(const GeData& link, BaseList2D* owner, GeData* out) {
  // Each successful call adds a new clone; no earlier clone is searched for. On false `out` stays
  // unwritten, so callers must test the result before they use it.
  GeListNode* target = link.GetLinkTarget();
  if (!target) return false;
  // A material moves its layers into channels each time it is written, and
  // a clone made here lands under it: a link (from a file) to a material,
  // or to an element that holds the owner, would have every written clone
  // clone again without end. Such a link is not followed.
  if (target->IsInstanceOf(MaterialIds::kClassMaterial)) return false;
  // The walk starts at `owner` itself, so a link back to the owner is refused as well as one to
  // any of its parents.
  for (const GeListNode* up = owner; up; up = up->GetParent())
    if (up == target) return false;
  auto* clone = static_cast<BaseList2D*>(target->GetClone(0, nullptr));
  if (!clone) return false;
  // The clone is placed under the owner before the link is set, so the link refers to an element
  // that already has its place in the tree.
  owner->AppendShader(clone);
  BaseLink l;
  l.SetTarget(clone);
  out->SetLinkValue(l);
  return true;
}

// Finds the layer value inside a container, or null when the container is null or the parameter
// holds another type. Although the container is const, the result is mutable, and the manager
// edits layers in place through it.
iXRLayersDataType* LayersIn(const BaseContainer* c) {
  if (!c) return nullptr;
  const GeData& v = c->GetData(ReflectionIds::kLayersParam);
  if (v.GetType() != ReflectionIds::kLayersValueType) return nullptr;
  return static_cast<iXRLayersDataType*>(v.GetCustomData());
}

// ---------------------------------------------------------------------------
// The custom value

void* LayersCreate() { return HeapNew<iXRLayersDataType>(); }
void LayersFree(void* p) {
  auto* d = static_cast<iXRLayersDataType*>(p);
  HeapDelete(d);
}
// The four plain members are copied here because the list's CopyTo handles only layers. Without
// nextLayerId the copy could hand out ids that its copied layers already use. They are already
// written when the list copy reports failure.
bool LayersCopy(const void* s, void* d, TransArray*) {
  const auto* a = static_cast<const iXRLayersDataType*>(s);
  auto* b = static_cast<iXRLayersDataType*>(d);
  b->storedFlag = a->storedFlag;
  b->loaded = a->loaded;
  b->converted = a->converted;
  b->nextLayerId = a->nextLayerId;
  return a->list.CopyTo(&b->list, nullptr, false);
}
// Returns 0 for equal and 1 for different. IsEqual on the list follows the same convention despite
// its name.
int32_t LayersCompare(const void* x, const void* y) {
  const auto* a = static_cast<const iXRLayersDataType*>(x);
  const auto* b = static_cast<const iXRLayersDataType*>(y);
  if (a->storedFlag != b->storedFlag || a->loaded != b->loaded || a->converted != b->converted ||
      a->nextLayerId != b->nextLayerId)
    return 1;
  return a->list.IsEqual(&b->list);
}
// The order of the values is the format: list, flag, next id, two floats and a bool, read back in
// this order by iXRLayersDataType::Read. `loaded` and `converted` are not stored.
bool LayersWrite(const void* p, HyperFile* hf) {
  const auto* d = static_cast<const iXRLayersDataType*>(p);
  if (!d->list.Write(hf, ReflectionIds::kListLevel)) return false;
  hf->WriteBool(d->storedFlag != 0);
  hf->WriteInt32(d->nextLayerId);
  // Read consumes these three values and drops them. They still have to be written, or the reader
  // would meet other data in their place.
  hf->WriteFloat(1.0);
  hf->WriteFloat(1.0);
  hf->WriteBool(false);
  return true;
}
bool LayersRead(void* p, HyperFile* hf, int32_t level) {
  return iXRLayersDataType::Read(static_cast<iXRLayersDataType*>(p), hf, level);
}

}  // namespace

bool iXRLayersDataType::Read(iXRLayersDataType* d, HyperFile* hf, int32_t) {
  if (!d) return false;
  if (!d->list.ReadNew(hf, true)) return false;
  bool flag = true;
  // Each value is taken over only if its read succeeds; otherwise the member keeps what it had.
  if (hf->ReadBool(&flag)) d->storedFlag = flag ? 1 : 0;
  int32_t next = 0;
  if (hf->ReadInt32(&next)) d->nextLayerId = next;
  double ignored = 0;
  hf->ReadFloat(&ignored);
  hf->ReadFloat(&ignored);
  bool ignoredBool = false;
  hf->ReadBool(&ignoredBool);
  // Marks the layers as coming from storage. ConvertChannelsToLayers tests this and then leaves
  // the layers alone instead of building new ones from the channels.
  d->loaded = 1;
  return true;
}

CustomDataType ReflectionLayersCustomType() {
  return MakeCustomDataType(ReflectionIds::kLayersValueType, ReflectionIds::kListLevel, LayersCreate, LayersFree,
                            LayersCopy, LayersCompare, LayersWrite, LayersRead);
}

// ---------------------------------------------------------------------------
// Colour helpers

Vector ConvertSrgb(const Vector& c, int32_t direction) {
  // Direction 1 encodes to sRGB, 2 decodes, and any other value returns the colour unchanged.
  if (direction == 1) return Vector(EncodeSrgb(c.x), EncodeSrgb(c.y), EncodeSrgb(c.z));
  if (direction == 2) return Vector(DecodeSrgb(c.x), DecodeSrgb(c.y), DecodeSrgb(c.z));
  return c;
}

// Combines `t` with `s` per component, without clamping. With t = 1, s = 0.4 and k = 0.25, mode 0
// gives 0.55, mode 1 gives 0.65, mode 2 gives 0.9 and mode 3 gives 0.1. An unknown mode returns
// `s`. In mode 2 the factor weights `s`, in the other three it weights `t`.
Vector MixLayerColor(const Vector& t, const Vector& s, int32_t mode, double k) {
  auto mix = [&](double tc, double sc) {
    switch (mode) {
      case 0: return (1 - k) * sc + k * tc;
      case 1: return sc + k * tc;
      case 2: return tc - k * sc;
      case 3: return k * tc * sc;
      default: return sc;
    }
  };
  return Vector(mix(t.x, s.x), mix(t.y, s.y), mix(t.z, s.z));
}

// Presets count from 1, so preset 3 reads index 2 and gives 2.417. Zero and anything above 17 give
// 1.0; the bound must follow the table if entries are added.
double GetRefractionPresetIor(int32_t preset) {
  static const double kIor[] = {1.635, 1.345, 2.417, 1.605, 1.36,  1.51714, 1.605, 1.35,   1.47,
                                1.69,  1.575, 1.488, 1.757, 1.779, 1.33283, 1.31,  1.356};
  if (preset >= 1 && preset <= 17) return kIor[preset - 1];
  return 1.0;
}

// ---------------------------------------------------------------------------
// One layer

XReflectionLayer* XReflectionLayer::Alloc() { return HeapNew<XReflectionLayer>(); }

XReflectionLayer::~XReflectionLayer() {
  // The layer owns the links in its slots, so they go with it.
  for (LayerLinkSlot& slot : slots) slot.Free();
}

// Takes the pointer by reference and nulls it, which is how FreeElement also empties the array
// slot that held the layer.
void XReflectionLayer::Free(XReflectionLayer*& layer) {
  if (!layer) return;
  HeapDelete(layer);
  layer = nullptr;
}

// An unnamed layer gets a label from its id, offset by 3: id 4 reads "Layer 1". The label is not
// stored in `name`.
String XReflectionLayer::GetDisplayName() const {
  if (name.GetLength() > 0) return name;
  return String::Concat(String("Layer "), String::FromInt32(id - 3));
}

double XReflectionLayer::GetMaskBrightness(const BaseContainer* c) const {
  return c ? c->GetFloat(ReflectionLayerBlock(id) + 82, 0.0) : 0.0;
}

int32_t XReflectionLayer::GetBlendMode(const BaseContainer* c) const {
  return c ? c->GetInt32(ReflectionLayerBlock(id) + 20, 0) : 0;
}

// changeCount rises only when the active bit is among `bits`, and it does so even if that bit was
// already set.
void XReflectionLayer::SetFlags(uint32_t bits) {
  flags |= bits;
  if (bits & ReflectionIds::kFlagActive) ++changeCount;
}

void XReflectionLayer::ClearFlags(uint32_t bits) {
  flags &= ~bits;
  if (bits & ReflectionIds::kFlagActive) ++changeCount;
}

// Resets the marks and change counters, then fills the layer's parameter block. A null container
// is valid and stops after the counters; the list copy depends on that. `id` must be set
// beforehand, since the block base is computed from it.
bool XReflectionLayer::InitParameters(BaseDocument* doc, BaseContainer* c) {
  mark1 = mark2 = -1;
  changeCount = shapeChanges = changes106 = changesA = changesB = changes177 = presetChanges = 0;
  if (!c) return true;
  const int32_t base = ReflectionLayerBlock(id);
  for (const Default& d : kDefaultsBeforePreset) StoreDefault(c, base, d);
  for (int32_t i = 0; i < 4; ++i) c->SetVector(base + 232 + i, kModelPresets[0].colours[i]);
  for (int32_t i = 0; i < 4; ++i) StoreDefault(c, base, Default{static_cast<int16_t>(236 + i), kLink, 0});
  // Preset 1 overwrites the values stored above in the ranges it covers: 193 ends as 1 instead of
  // 0, and the colours at 232..235 end up encoded.
  ApplyModelPreset(c, doc, 1);
  for (const Default& d : kDefaultsAfterPreset) StoreDefault(c, base, d);
  return true;
}

// Loads a preset into the scratch members and slot factors, then stores those in the block. A
// preset outside 1 to 6 skips the loading, so the values from the last loaded preset are stored
// again under the given number.
void XReflectionLayer::ApplyModelPreset(BaseContainer* c, BaseDocument*, int32_t preset) {
  if (preset >= 1 && preset <= 6) {
    const ModelPreset& p = kModelPresets[preset - 1];
    scratchModel_ = p.model;
    std::memcpy(scratch196_, p.v196, sizeof scratch196_);
    for (int32_t i = 0; i < 4; ++i) slots[kPresetFactorSlot + i].factor = p.v208[i];
    std::memcpy(scratch224_, p.v224, sizeof scratch224_);
    for (int32_t i = 0; i < 4; ++i) scratchColours_[i] = p.colours[i];
  }
  Vector encoded[4];
  for (int32_t i = 0; i < 4; ++i) encoded[i] = ConvertSrgb(scratchColours_[i], 1);
  // Without a container the scratch members and factors are still updated; only the storing is
  // left out.
  if (!c) return;
  const int32_t base = ReflectionLayerBlock(id);
  // These writes go straight to the container and not through SetLayerParameter, which would treat
  // them as manual edits and put 193 back to 0.
  c->SetInt32(base + 193, preset);
  c->SetInt32(base + 194, scratchModel_);
  for (int32_t i = 0; i < 3; ++i) c->SetFloat(base + 196 + i, scratch196_[i]);
  for (int32_t i = 0; i < 4; ++i) c->SetFloat(base + 208 + i, slots[kPresetFactorSlot + i].factor);
  for (int32_t i = 0; i < 4; ++i) StoreDefault(c, base, Default{static_cast<int16_t>(216 + i), kLink, 0});
  for (int32_t i = 0; i < 5; ++i) c->SetFloat(base + 224 + i, scratch224_[i]);
  for (int32_t i = 0; i < 4; ++i) c->SetVector(base + 232 + i, encoded[i]);
  for (int32_t i = 0; i < 4; ++i) StoreDefault(c, base, Default{static_cast<int16_t>(236 + i), kLink, 0});
}

// All four reads run before any result is checked, and each value that arrived is kept even when
// the method returns false.
bool XReflectionLayer::Read(HyperFile* hf, int32_t level) {
  if (level < ReflectionIds::kListLevel) return false;
  String n;
  int32_t i = 0, f = 0, reserved = 0;
  const bool a = hf->ReadString(&n);
  const bool b = hf->ReadInt32(&i);
  const bool c = hf->ReadInt32(&f);
  const bool d = hf->ReadInt32(&reserved);
  if (a) name = n;
  if (b) id = i;
  if (c) flags = static_cast<uint32_t>(f);
  return a && b && c && d;
}

// Stores name, id, flags and a zero that Read takes into `reserved`. altName, the marks and the
// change counters are not saved.
bool XReflectionLayer::Write(HyperFile* hf) const {
  return hf->WriteString(name) && hf->WriteInt32(id) && hf->WriteInt32(static_cast<int32_t>(flags)) &&
         hf->WriteInt32(0);
}

// True means the layers differ. altName and the change counters take no part.
bool XReflectionLayer::Compare(const XReflectionLayer& o) const {
  return name != o.name || id != o.id || flags != o.flags || mark1 != o.mark1 || mark2 != o.mark2;
}

bool XReflectionLayer::CopyTo(XReflectionLayers* destList, XReflectionLayer* dest, BaseList2D* src, BaseList2D* dst,
                              bool copyId, bool copyNames, bool uniqueName, bool copyParameters) const {
  if (!dest) return false;
  // The id has to be copied before the parameters, because the destination block below is computed
  // from dest->id.
  if (copyId) dest->id = id;
  if (copyNames) {
    dest->name = name;
    dest->altName = altName;
    if (uniqueName && destList) {
      String base = name;
      // Trailing digits and spaces are cut so that numbering starts from the bare name: "Layer 1"
      // becomes "Layer", then "Layer " again, and with "Layer 1" taken in the destination list the
      // copy is called "Layer 2".
      int32_t len = base.GetLength();
      while (len > 0 && (base.GetAt(len - 1) == u' ' || (base.GetAt(len - 1) >= u'0' && base.GetAt(len - 1) <= u'9'))) --len;
      base = base.SubString(0, len);
      // A name made only of digits and spaces leaves an empty base, and the new name is then just
      // the number.
      if (len > 0) base = String::Concat(base, String(" "));
      const int32_t number = FreeNumber(destList, base.GetLength());
      dest->name = String::Concat(base, String::FromInt32(number));
      dest->altName = dest->name;
    }
  }
  dest->flags = flags;
  dest->mark1 = mark1;
  dest->mark2 = mark2;
  // Parameters live in the elements' containers, so copying them needs both elements. Without them
  // only the layer record is copied.
  if (copyParameters && src && dst) {
    for (int16_t offset : kParameterList)
      CopyParameter(src, dst, ReflectionLayerBlock(id), ReflectionLayerBlock(dest->id), offset);
  }
  return true;
}

// `a` and `b` are the source and destination block bases and `c` is the offset within them. A
// parameter the source lacks is skipped, leaving the destination's value.
void XReflectionLayer::CopyParameter(BaseList2D* src, BaseList2D* dst, int32_t a, int32_t b, int32_t c) {
  GeData v;
  if (!src->GetParameter(ParamPath(a + c), &v) || v.GetType() == kDataEmpty) return;
  // A linked element is cloned under `dst`, so the two elements do not share it. If the link
  // cannot be cloned, the destination keeps its value; tracks are not looked at for links.
  if (v.GetType() == kDataLink) {
    GeData clone;
    if (CloneLinked(v, dst, &clone)) dst->GetDataContainer()->SetData(b + c, clone);
    return;
  }
  dst->SetParameter(ParamPath(b + c), v);
  // Tracks are bound to the destination only if it is a material; for any other element they stay
  // bound to the source.
  BaseList2D* bindTo = dst->GetType() == MaterialIds::kTypeMaterial ? dst : src;
  CopyParameterTracks(src, dst, bindTo, a + c, b + c, v.GetType() == kDataVector, false, false, 1.0);
}

// The stored value's type decides which tracks are looked for, so this must run while the
// parameter is still in the container.
void XReflectionLayer::RemoveParameterTracks(BaseContainer* c, BaseList2D* material, int32_t pid) const {
  if (!c || !material) return;
  const GeData& v = c->GetData(pid);
  if (v.GetType() == kDataEmpty || v.GetType() == kDataLink) return;
  auto drop = [&](const ParamPath& p) {
    if (CTrack* t = material->FindTrack(p)) {
      t->Remove();
      DeleteObj(t);
    }
  };
  // A vector loses a track on the whole parameter as well as those on its three components.
  drop(ParamPath(pid));
  if (v.GetType() == kDataVector)
    for (int32_t comp = 1000; comp <= 1002; ++comp) drop(ComponentPath(pid, comp));
}

void XReflectionLayer::RemoveAllTracks(BaseContainer* c, BaseList2D* material) const {
  for (int16_t offset : kParameterList) RemoveParameterTracks(c, material, ReflectionLayerBlock(id) + offset);
}

void XReflectionLayer::CollectLinks(const BaseContainer* c, BaseDocument* doc, LinkedElements* out) const {
  for (int16_t offset : kLinkList) CollectLink(c, doc, out, offset);
}

// Only links that resolve in `doc` are appended. An element linked from two parameters appears
// twice.
void XReflectionLayer::CollectLink(const BaseContainer* c, BaseDocument* doc, LinkedElements* out,
                                   int32_t offset) const {
  if (!c || !out) return;
  const GeData& v = c->GetData(ReflectionLayerBlock(id) + offset);
  const BaseLink* link = v.GetType() == kDataLink ? v.GetLink() : nullptr;
  if (BaseList2D* element = link ? link->GetLink(doc, 0) : nullptr) out->Append(element);
}

// ---------------------------------------------------------------------------
// Gathered elements and link slots

LinkedElements::~LinkedElements() {
  // Frees the pointer array only, not the elements it points to.
  if (elements) FreeMem(elements);
}

// Appending zero elements succeeds, even with a null array; a negative count or a null array with
// a positive count fails.
bool LinkedElements::Append(BaseList2D* const* added, int64_t n) {
  if (n <= 0 || !added) return n == 0;
  if (count + n > capacity) {
    // Grows to one and a half times the needed size, rounded up to a multiple of 16: from 0 with
    // one element to 16, from 16 with one more to 32, as 17 * 3 / 2 = 25.
    int64_t grown = (capacity + n) * 3 / 2;
    if (grown % 16 != 0 || grown == 0) grown = (grown / 16 + 1) * 16;
    auto* block = static_cast<BaseList2D**>(AllocMemClear(grown * int64_t(sizeof(BaseList2D*))));
    // On failure the old block, count and capacity are untouched, so what was gathered so far
    // remains usable.
    if (!block) return false;
    if (elements) {
      std::memcpy(block, elements, size_t(count) * sizeof(BaseList2D*));
      FreeMem(elements);
    }
    elements = block;
    capacity = grown;
  }
  std::memcpy(elements + count, added, size_t(n) * sizeof(BaseList2D*));
  count += n;
  return true;
}

// Overwrites the link pointer without freeing it, so it is meant for a slot that holds no link;
// Free has to come first otherwise.
void LayerLinkSlot::Init() {
  link = nullptr;
  cached = nullptr;
  value = 0;
  factor = 1.0;
}

void LayerLinkSlot::Free() { BaseLink::Free(link); }

void LayerLinkSlot::Alloc(bool* ok, double f) {
  Free();
  link = BaseLink::Alloc();
  // `ok` is only ever lowered, never set to true, so one flag can collect the outcome of several
  // calls if the caller starts it as true.
  if (!link && ok) *ok = false;
  factor = f;
}

// Reads the factor first, then the link, in the order Write stores them. If the link fails, the
// new factor is already in place.
bool LayerLinkSlot::Read(HyperFile* hf) {
  double f = 1.0;
  if (!hf->ReadFloat(&f)) return false;
  factor = f;
  if (!link && !(link = BaseLink::Alloc())) return false;
  return link->Read(hf);
}

bool LayerLinkSlot::Write(HyperFile* hf) const {
  if (!hf->WriteFloat(factor)) return false;
  // A slot without a link writes an empty one, so that Read always finds a link after the factor.
  return link ? link->Write(hf) : BaseLink().Write(hf);
}

// Copies the slot in one of two ways: with `alias` the linked element is cloned under
// `destElement` and the copy links to that clone; otherwise the link itself is copied, using
// `trans`.
bool LayerLinkSlot::CopyTo(LayerLinkSlot* dest, TransArray* trans, BaseList2D* destElement, bool alias) const {
  if (!dest) return false;
  if (!dest->link) dest->link = BaseLink::Alloc();
  if (dest->link) {
    if (alias) {
      // Cleared before the clone is attempted, so a link that CloneLinked refuses leaves the
      // destination empty and not on its former target.
      dest->link->Clear();
      GeData linked, clone;
      if (link && destElement) {
        linked.SetLinkValue(*link);
        if (CloneLinked(linked, destElement, &clone)) dest->link->SetTarget(clone.GetLinkTarget());
      }
    } else if (link) {
      link->CopyTo(dest->link, &trans);
    } else {
      dest->link->Clear();
    }
  }
  // The cached element belonged to the destination's previous link and must not outlive it.
  dest->cached = nullptr;
  dest->value = value;
  dest->factor = factor;
  return true;
}

// `v` is the factor that counts as unset. The slot is set if its link resolves or its factor
// differs from `v`; NaN on either side also counts as set.
bool LayerLinkSlot::IsSet(double v) const {
  return GetTarget() != nullptr || factor != v || std::isnan(factor) || std::isnan(v);
}

// A value that is no link, or whose link resolves to nothing, empties the slot's link. Factor and
// value stay as they are.
void LayerLinkSlot::SetFromValue(const GeData& v) {
  if (!link && !(link = BaseLink::Alloc())) return;
  GeListNode* target = v.GetType() == kDataLink ? v.GetLinkTarget() : nullptr;
  if (target)
    link->SetTarget(target);
  else
    link->Clear();
}

BaseList2D* LayerLinkSlot::GetTarget() const { return link ? link->GetLink(nullptr, 0) : nullptr; }

// Returns 0 for equal. Two shaders are compared by content through CompareShaderContainers, so
// separate clones can match, and two unresolved links count as equal.
int32_t LayerLinkSlot::Compare(const LayerLinkSlot& o) const {
  const BaseList2D *a = GetTarget(), *b = o.GetTarget();
  const bool linksEqual =
      (!a && !b) || (a && b && a->IsInstanceOf(ShaderIds::kClassShader) && b->IsInstanceOf(ShaderIds::kClassShader) &&
                     CompareShaderContainers(a, b));
  return linksEqual && value == o.value && factor == o.factor ? 0 : 1;
}

// ---------------------------------------------------------------------------
// The layer list

void XReflectionLayers::FreeElement(XReflectionLayer** slot) {
  if (slot && *slot) XReflectionLayer::Free(*slot);
}

XReflectionLayer* XReflectionLayers::NewElement() { return XReflectionLayer::Alloc(); }

bool XReflectionLayers::WriteElement(HyperFile* hf, const XReflectionLayer* layer) const {
  return layer && layer->Write(hf);
}

bool XReflectionLayers::ReadNewElement(HyperFile* hf, XReflectionLayer** layer, int32_t level) {
  *layer = nullptr;
  *layer = NewElement();
  if (!*layer) return false;
  // The result only reports the failure: the layer is handed back in *layer with its owner set
  // either way.
  const bool ok = (*layer)->Read(hf, level);
  (*layer)->owner = this;
  return ok;
}

// Creates an empty record at the end of the list. Owner, id, name and parameters are left to the
// caller, as AddLayer does it.
XReflectionLayer* XReflectionLayers::AppendNewElement() {
  XReflectionLayer* layer = NewElement();
  if (!layer) return nullptr;
  XReflectionLayer** slot = array_.InsertSlots(-1, 1, 0);
  if (!slot) {
    DebugStop(1432, kDynArraySource);
    // No slot refers to the layer yet, so it would leak if it were not freed here.
    FreeElement(&layer);
    return nullptr;
  }
  *slot = layer;
  return layer;
}

XReflectionLayer* XReflectionLayers::InsertNewElement(int32_t position) {
  XReflectionLayer* layer = NewElement();
  if (!layer) return nullptr;
  XReflectionLayer** slot = array_.InsertSlots(position, 1, 0);
  if (!slot) {
    FreeElement(&layer);
    return nullptr;
  }
  *slot = layer;
  return layer;
}

// Adds a layer at the end or, with `append` false, at the front, which pushes existing indexes up
// by one. The caller supplies an unused id. A null container gives a layer without stored
// parameters.
XReflectionLayer* XReflectionLayers::AddLayer(BaseDocument* doc, BaseContainer* c, int32_t id, bool append) {
  XReflectionLayer* layer = append ? AppendNewElement() : InsertNewElement(0);
  if (!layer) return nullptr;
  const String base("Layer ");
  // The new layer is already in the list at this point but has no name yet, so it does not take a
  // number from itself.
  const int32_t number = FreeNumber(this, base.GetLength());
  layer->owner = this;
  // Must precede InitParameters, which derives the parameter block from the id.
  layer->id = id;
  layer->name = String::Concat(base, String::FromInt32(number));
  layer->InitParameters(doc, c);
  return layer;
}

// Frees the record and closes the gap, so later layers move down by one. Tracks are not touched;
// RemoveLayer deals with those.
bool XReflectionLayers::RemoveLayerAt(int32_t index) {
  XReflectionLayer** slot = array_.GetSlot(index);
  if (!slot || !*slot) return false;
  FreeElement(slot);
  return array_.RemoveSlot(index, true);
}

void XReflectionLayers::RemoveLayer(BaseList2D* material, BaseContainer* c, XReflectionLayer* layer, bool) {
  if (!layer) return;
  // Tracks go first, while the layer still supplies its block base. The block's values remain in
  // the container.
  layer->RemoveAllTracks(c, material);
  for (int32_t i = 0; i < GetCount(); ++i)
    if (GetLayer(i) == layer) {
      RemoveLayerAt(i);
      // `layer` points to freed memory from here on, so the search ends at once.
      return;
    }
}

XReflectionLayer* XReflectionLayers::FindTransparencyLayer() const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (XReflectionLayer* l = GetLayer(i); l && l->HasFlag(ReflectionIds::kFlagTransparency)) return l;
  return nullptr;
}

// The copy takes names, flags and marks; the parameters stay with the
// materials, which copy their containers themselves.
bool XReflectionLayers::CopyTo(CDynamicObjectArray* destination, TransArray*, bool) const {
  auto* dest = static_cast<XReflectionLayers*>(destination);
  if (!dest) return false;
  // Copied onto itself, freeing the destination first would free the very
  // records to be copied: the list is already its own copy.
  if (dest == this) return true;
  dest->FreeAll();
  for (int32_t i = 0; i < GetCount(); ++i) {
    const XReflectionLayer* from = GetLayer(i);
    if (!from) continue;
    // Null document and container create the bare record; appending keeps the source order. The
    // name AddLayer generates is replaced by the following CopyTo, which runs without unique
    // naming.
    XReflectionLayer* to = dest->AddLayer(nullptr, nullptr, from->id, true);
    if (!to || !from->CopyTo(dest, to, nullptr, nullptr, true, true, false, false)) return false;
  }
  // Null entries in the source are skipped, so their absence shows up here as a failed copy.
  return dest->GetCount() == GetCount();
}

// Returns 0 when both lists hold equal layers in the same order and 1 otherwise. A null entry on
// either side counts as a difference.
int32_t XReflectionLayers::IsEqual(const XReflectionLayers* o) const {
  if (!o || o->GetCount() != GetCount()) return 1;
  for (int32_t i = 0; i < GetCount(); ++i) {
    const XReflectionLayer *a = GetLayer(i), *b = o->GetLayer(i);
    if (!a || !b || a->Compare(*b)) return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The material's manager

iXRLayersDataType* MaterialReflections::GetData() const { return LayersIn(container_); }

// Has to run before the other methods are useful: it sets the material and container they work on,
// and they back out while these are null.
void MaterialReflections::InitDefaultLayers(Material* material) {
  material_ = material;
  container_ = material ? material->GetDataContainer() : nullptr;
  if (!container_) return;
  MakeDefaultLayers(false);
}

// Covers a container that arrived without a layer value: it gets the default layers, but settings
// already present are kept.
void MaterialReflections::EnsureLayerValue() {
  if (container_ && !GetData()) MakeDefaultLayers(true);
}

void MaterialReflections::MakeDefaultLayers(bool keepSettings) {
  GeData value;
  if (!value.InitCustomEmpty(ReflectionIds::kLayersValueType)) return;
  // Replaces any layer list already stored, so the new layers start from an empty value.
  container_->SetData(ReflectionIds::kLayersParam, value);
  // A container read from a file keeps the settings it brought.
  auto setting = [&](int32_t id, const GeData& v) {
    if (!keepSettings || container_->FindIndex(id) < 0) container_->SetData(id, v);
  };
  setting(33008, GeData(int32_t(0)));
  setting(33023, GeData(int32_t(0)));
  setting(32944, GeData(1.0));
  setting(32960, GeData(1.0));
  setting(32976, GeData(int32_t(0)));
  setting(33010, GeData(int32_t(2)));
  // Fetched back from the container because the layers must be added to the stored value, not to
  // the local one.
  iXRLayersDataType* d = GetData();
  Material* material = material_;
  if (!d) return;
  BaseDocument* doc = material->GetDocument();
  // Both layers are inserted at the front, so the specular layer added second ends at index 0 and
  // the transparency layer at index 1.
  if (XReflectionLayer* t = d->list.AddLayer(doc, container_, ++d->nextLayerId, false)) {
    t->name = String(" * Transparency *");
    t->SetFlags(ReflectionIds::kFlagTransparency);
    container_->SetFloat(ReflectionLayerBlock(t->id) + 37, 0.0);
  }
  if (XReflectionLayer* s = d->list.AddLayer(doc, container_, ++d->nextLayerId, false)) {
    s->name = String("Default Specular");
    const int32_t b = ReflectionLayerBlock(s->id);
    // These replace defaults that AddLayer has just stored: 16 changes from 2 to 1, 17 from 0 to
    // 3, 20 from 0 to 1, 32 from 0 to 0.5 and 36 from 1 to 0.
    container_->SetInt32(b + 16, 1);
    container_->SetInt32(b + 17, 3);
    container_->SetInt32(b + 20, 1);
    container_->SetFloat(b + 32, 0.5);
    container_->SetFloat(b + 36, 0.0);
  }
}

XReflectionLayer* MaterialReflections::AddLayer() {
  iXRLayersDataType* d = GetData();
  // The limit counts every list entry, the transparency layer included.
  if (!d || d->list.GetCount() >= ReflectionIds::kMaxLayers) return nullptr;
  // The counter only rises here, so the id of a removed layer is not handed out again.
  ++d->nextLayerId;
  return d->list.AddLayer(material_->GetDocument(), container_, d->nextLayerId, false);
}

XReflectionLayer* MaterialReflections::GetLayerById(int32_t id) const {
  iXRLayersDataType* d = GetData();
  if (!d) return nullptr;
  for (int32_t i = 0; i < d->list.GetCount(); ++i)
    if (XReflectionLayer* l = d->list.GetLayer(i); l && l->id == id) return l;
  return nullptr;
}

// The index counts only layers without the transparency flag. In a list of A, transparency, B,
// index 1 gives B, although B is at position 2 in the list.
XReflectionLayer* MaterialReflections::GetLayerByIndex(int32_t index) const {
  iXRLayersDataType* d = GetData();
  if (!d || index < 0) return nullptr;
  for (int32_t i = 0; i < d->list.GetCount(); ++i) {
    XReflectionLayer* l = d->list.GetLayer(i);
    if (l && !l->HasFlag(ReflectionIds::kFlagTransparency) && index-- == 0) return l;
  }
  return nullptr;
}

XReflectionLayer* MaterialReflections::GetTransparencyLayer() const {
  iXRLayersDataType* d = GetData();
  return d ? d->list.FindTransparencyLayer() : nullptr;
}

int32_t MaterialReflections::GetLayerCount() const {
  iXRLayersDataType* d = GetData();
  if (!d) return 0;
  // One entry is taken to be the transparency layer, so three entries count as two and a single
  // one as none.
  return d->list.GetCount() > 1 ? d->list.GetCount() - 1 : 0;
}

void MaterialReflections::RemoveLayerById(int32_t id) {
  XReflectionLayer* l = GetLayerById(id);
  // The transparency layer cannot be removed by id; by index it cannot be reached at all.
  if (l && !l->HasFlag(ReflectionIds::kFlagTransparency)) GetData()->list.RemoveLayer(material_, container_, l);
}

void MaterialReflections::RemoveLayerByIndex(int32_t index) {
  XReflectionLayer* l = GetLayerByIndex(index);
  if (l) GetData()->list.RemoveLayer(material_, container_, l);
}

// Removes layers until one is left. Each removal shifts the indexes, so the search starts over
// every time.
void MaterialReflections::RemoveAllLayers() {
  iXRLayersDataType* d = GetData();
  if (!d) return;
  while (d->list.GetCount() > 1) {
    XReflectionLayer* victim = nullptr;
    for (int32_t i = 0; i < d->list.GetCount() && !victim; ++i)
      if (XReflectionLayer* l = d->list.GetLayer(i); l && !l->HasFlag(ReflectionIds::kFlagTransparency)) victim = l;
    // If several transparency layers remain, the count stays above 1 with nothing to remove, and
    // without this the loop would not end.
    if (!victim) break;
    d->list.RemoveLayer(material_, container_, victim);
  }
}

void MaterialReflections::CollectLinks(LinkedElements* out) const {
  iXRLayersDataType* d = GetData();
  if (!d || !material_) return;
  BaseDocument* doc = material_->GetDocument();
  for (int32_t i = 0; i < d->list.GetCount(); ++i)
    if (const XReflectionLayer* l = d->list.GetLayer(i)) l->CollectLinks(container_, doc, out);
}

// Finds the layers with the strongest reflection (`r`) and specular (`s`) contribution. Both are
// positions in the full list, as GetLayer takes them, not GetLayerByIndex numbers, and -1 means
// none. The walk goes from the front, and `energy` holds what the layers so far let through.
XReflectionLayers* MaterialReflections::FindDominantLayers(int32_t* r, int32_t* s) const {
  *r = *s = -1;
  iXRLayersDataType* d = GetData();
  if (!d) return nullptr;
  const BaseContainer* c = container_;
  Vector energy(1, 1, 1);
  double br = 0, bs = 0;
  for (int32_t i = 0; i < d->list.GetCount(); ++i) {
    const XReflectionLayer* l = d->list.GetLayer(i);
    // Inactive layers are not candidates and do not dim the layers behind them either.
    if (!l || !l->HasFlag(ReflectionIds::kFlagActive) || l->HasFlag(ReflectionIds::kFlagTransparency)) continue;
    const int32_t b = ReflectionLayerBlock(l->id);
    Vector k = c->GetVector(b + 65) * c->GetFloat(b + 66);
    // With a texture linked, its colour is not evaluated; white stands in for it in the mix.
    if (c->GetLinkTarget(b + 67)) k = MixLayerColor(Vector(1, 1, 1), k, c->GetInt32(b + 68), c->GetFloat(b + 69));
    Vector m = c->GetVector(b + 81) * c->GetFloat(b + 82);
    if (c->GetLinkTarget(b + 83)) m = MixLayerColor(Vector(1, 1, 1), m, c->GetInt32(b + 84), c->GetFloat(b + 85));
    // Only blend mode 0 takes energy from the layers behind. Two such layers with a mask of 0.25
    // leave 0.75 and then 0.5625.
    const Vector next = c->GetInt32(b + 20) != 0
                            ? energy
                            : Vector((1 - m.x) * energy.x, (1 - m.y) * energy.y, (1 - m.z) * energy.z);
    const int32_t kind = c->GetInt32(b + 16);
    // Layers of these kinds dim what lies behind them but are never chosen themselves.
    if (kind == 7 || kind == 8 || kind == 9) {
      energy = next;
      continue;
    }
    const double tx = m.x * k.x * m.x * energy.x, ty = m.y * k.y * m.y * energy.y, tz = m.z * k.z * m.z * energy.z;
    const double t = std::fmax(tx, std::fmax(ty, tz));
    const double reflection = c->GetFloat(b + 36) * t, specular = c->GetFloat(b + 37) * t;
    // Updated only after `t` is computed, so a layer is not dimmed by its own mask.
    energy = next;
    // The strict comparison lets the front layer win a tie and keeps a layer with no contribution
    // from being chosen.
    if (reflection > br) {
      *r = i;
      br = reflection;
    }
    if (specular > bs) {
      *s = i;
      bs = specular;
    }
  }
  return &d->list;
}

// Copies parameter `s` of the material to `d` on the same material, together with its tracks.
// Links are cloned, or with `keepLinks` skipped so that `d` keeps its link. A missing source
// leaves `d` unchanged.
void MaterialReflections::MigrateParameter(int32_t s, int32_t d, bool keepLinks, bool scale, double x) {
  if (!material_ || !container_) return;
  GeData v;
  if (!material_->GetParameter(ParamPath(s), &v) || v.GetType() == kDataEmpty) return;
  if (v.GetType() == kDataLink) {
    GeData clone;
    if (!keepLinks && CloneLinked(v, material_, &clone)) container_->SetData(d, clone);
    return;
  }
  // Value and animation keys are scaled by the same factor: 0.8 with x = 0.5 becomes 0.4. Integer
  // and bool values are copied unscaled.
  if (scale && v.GetType() == kDataFloat) v.SetFloat(v.GetFloat() * x);
  if (scale && v.GetType() == kDataVector) v.SetVector(v.GetVector() * x);
  container_->SetData(d, v);
  // Source and destination are the same material, and exporting can repeat. Reusing the
  // destination track keeps each run from adding another one.
  CopyParameterTracks(material_, material_, material_, s, d, v.GetType() == kDataVector, true, scale, x);
}

// Builds reflection and specular layers from the old channel parameters. It runs once per value:
// stored or already converted layers take the short path, which only puts the channel states and
// links in order.
void MaterialReflections::ConvertChannelsToLayers(BaseContainer* c, bool postRead, int32_t version) {
  iXRLayersDataType* v = LayersIn(c);
  if (!v || !material_) return;
  // Offset 0 makes the id itself the target of StoreDefault.
  auto clearLink = [&](int32_t id) { StoreDefault(c, id, Default{0, kLink, 0}); };
  if (v->loaded == 1 || v->converted == 1) {
    clearLink(8004);
    clearLink(8008);
    material_->EnableChannel(8, 0);
    // 33009 holds the state of channel 3 plus one: 1 is off, 2 is on, and 0 means nothing was
    // recorded. Only a recorded off keeps the channel from being enabled.
    if (c->GetInt32(33009) != 1) material_->EnableChannel(3, 1);
    c->SetInt32(33009, (material_->IsChannelEnabled(3) ? 1 : 0) + 1);
    return;
  }
  if (postRead) {
    if (c->GetBool(33008)) return;
    // A reflection strength of 0 switches the channel off, so no reflection layer is built for it
    // below.
    if (c->GetFloat(2501) == 0) material_->EnableChannel(3, 0);
    material_->EnableChannel(8, 1);
  }
  c->SetBool(33008, false);
  // Set before any layer is made, so a further call takes the short path above.
  v->converted = 1;
  // In a default list the front entry is the specular layer; it gives way to the layers built from
  // the channels.
  if (XReflectionLayer* top = v->list.GetLayer(0)) v->list.RemoveLayer(material_, c, top);
  BaseDocument* doc = material_->GetDocument();
  XReflectionLayer* last = nullptr;
  // Turns a count into its base-2 logarithm, cut to one decimal: 64 gives 6.0, and 100 gives 6.6
  // from 6.64.
  auto lift = [&](int32_t raw) { return std::trunc(10 * std::log2(static_cast<double>(raw))) * 0.1; };
  if (material_->IsChannelEnabled(3)) {
    XReflectionLayer* l = v->list.AddLayer(doc, c, ++v->nextLayerId, false);
    if (!l) return;
    l->name = String("Default Reflection");
    const int32_t b = ReflectionLayerBlock(l->id);
    c->SetInt32(b + 16, 0);
    MigrateParameter(2500, b + 65, false, false, 1.0);
    MigrateParameter(8004, b + 67, false, false, 1.0);
    MigrateParameter(2501, b + 66, false, false, 1.0);
    MigrateParameter(2503, b + 68, false, false, 1.0);
    MigrateParameter(2502, b + 69, false, false, 1.0);
    MigrateParameter(8021, b + 32, false, false, 1.0);
    if (c->GetBool(8022) || (version >= 9410 && version <= 10810)) c->SetInt32(b + 17, 3);
    c->SetFloat(b + 48, c->GetBool(8110) ? 1.0 : 0.0);
    const double lo = lift(c->GetInt32(1132)), hi = lift(c->GetInt32(1133));
    const double current = c->GetFloat(b + 186);
    // Holds the layer's value between `lo` and `hi`: with the default of 4 and lo = 6 the result
    // is 6. If the limits cross, `lo` wins over a smaller current value.
    c->SetFloat(b + 186, lo > current ? lo : std::fmin(hi, current));
    // Only after MigrateParameter has cloned the linked element; clearing earlier would lose the
    // texture.
    clearLink(8004);
    // With 37 at 0 the layer has no specular share, so FindDominantLayers can pick it only for
    // reflection.
    c->SetFloat(b + 37, 0.0);
    last = l;
  }
  if (XReflectionLayer* t = GetLayerById(3)) {
    const int32_t b = ReflectionLayerBlock(t->id);
    c->SetInt32(b + 16, 0);
    MigrateParameter(8021, b + 32, false, false, 1.0);
    c->SetFloat(b + 48, c->GetBool(8110) ? 1.0 : 0.0);
    c->SetFloat(b + 37, 0.0);
  }
  if (material_->IsChannelEnabled(8)) {
    XReflectionLayer* l = v->list.AddLayer(doc, c, ++v->nextLayerId, false);
    if (!l) return;
    l->name = String("Default Specular");
    const int32_t b = ReflectionLayerBlock(l->id);
    c->SetInt32(b + 20, 1);
    // The two arrays are read in pairs, so an entry added to or moved in one needs the same in the
    // other, and the loop bound has to match.
    const int32_t from[] = {3100, 8008, 3101, 3103, 3102, 1016, 1137, 1139, 1017};
    const int32_t to[] = {65, 67, 66, 68, 69, 32, 33, 34, 37};
    for (int32_t i = 0; i < 9; ++i) MigrateParameter(from[i], b + to[i], false, false, 1.0);
    c->SetInt32(b + 16, c->GetInt32(1134) != 0 ? 1 : 10);
    // 1018 is split over two parameters: 0 gives 17 = 3, 1 gives 17 = 4 with 19 set, and 2 gives
    // 17 = 3 with 19 set. ExportLayersToChannels rebuilds the same three numbers.
    c->SetInt32(b + 17, c->GetInt32(1018) == 1 ? 4 : 3);
    if (c->GetInt32(1018) > 0) c->SetBool(b + 19, true);
    clearLink(8008);
    // The counterpart to the reflection layer: with 36 at 0 this one can be picked only for
    // specular.
    c->SetFloat(b + 36, 0.0);
    last = l;
  }
  // `last` is the layer added most recently, which sits at the front of the list because each was
  // inserted there.
  if (last) last->SetFlags(1 | 4);
  material_->EnableChannel(3, 1);
  material_->EnableChannel(8, 0);
}

// Writes the dominant reflection and specular layer back into the old channel parameters. It
// changes channel states, which RestoreChannelStates puts back afterwards. With `g`, channel 3 is
// switched off and the specular links are not cloned.
void MaterialReflections::ExportLayersToChannels(BaseContainer* c, bool g) {
  iXRLayersDataType* d = LayersIn(c);
  if (!d || !material_) return;
  // Recorded before the channels are changed below. A second export without a restore in between
  // would record the altered states.
  c->SetInt32(33009, (material_->IsChannelEnabled(3) ? 1 : 0) + 1);
  savedReflectionState_ = material_->IsChannelEnabled(3) ? 1 : 0;
  savedSpecularState_ = material_->IsChannelEnabled(8) ? 1 : 0;
  int32_t r = -1, s = -1;
  FindDominantLayers(&r, &s);
  if (r == -1 || g) {
    material_->EnableChannel(3, 0);
  } else {
    const XReflectionLayer* l = d->list.GetLayer(r);
    const int32_t b = ReflectionLayerBlock(l->id);
    MigrateParameter(b + 65, 2500, false, false, 1.0);
    // The channel has one strength where the layers have three factors: 66 at 0.8, 36 at 0.5 and
    // 32944 at 1.0 give 0.4.
    MigrateParameter(b + 66, 2501, false, true, c->GetFloat(b + 36) * c->GetFloat(32944));
    MigrateParameter(b + 68, 2503, false, false, 1.0);
    MigrateParameter(b + 69, 2502, false, false, 1.0);
    MigrateParameter(b + 67, 8004, false, false, 1.0);
    MigrateParameter(b + 32, 8021, false, false, 1.0);
    c->SetBool(8022, c->GetInt32(b + 17) == 3);
    c->SetBool(8110, c->GetFloat(b + 48) > 0.5);
  }
  if (s != -1) {
    const XReflectionLayer* l = d->list.GetLayer(s);
    const int32_t b = ReflectionLayerBlock(l->id);
    MigrateParameter(b + 65, 3100, g, false, 1.0);
    MigrateParameter(b + 66, 3101, g, true, c->GetFloat(32960));
    MigrateParameter(b + 68, 3103, g, false, 1.0);
    MigrateParameter(b + 69, 3102, g, false, 1.0);
    MigrateParameter(b + 67, 8008, g, false, 1.0);
    // A first value for all kinds; for kinds 1 and 10 it is replaced below, where 17 = 4 takes
    // precedence over 19.
    c->SetInt32(1018, c->GetBool(b + 19) ? 2 : 0);
    const int32_t kind = c->GetInt32(b + 16);
    MigrateParameter(b + 32, 1016, g, false, 1.0);
    MigrateParameter(b + 37, 1017, g, false, 1.0);
    if (kind == 1 || kind == 10) {
      MigrateParameter(b + 33, 1137, g, false, 1.0);
      MigrateParameter(b + 34, 1139, g, false, 1.0);
      c->SetInt32(1134, kind == 10 ? 0 : 1);
      c->SetInt32(1018, c->GetInt32(b + 17) == 4 ? 1 : c->GetBool(b + 19) ? 2 : 0);
    } else {
      c->SetFloat(1137, 0.0);
      c->SetFloat(1139, 0.0);
    }
  }
  // Channel 8 is switched on only if a specular layer was found and channel 3, which stands for
  // the layers as a whole, was on before the export.
  material_->EnableChannel(8, s != -1 && savedReflectionState_ ? 1 : 0);
}

// Uses the states saved by the last export, so it belongs directly after one.
void MaterialReflections::RestoreChannelStates() {
  if (!material_) return;
  material_->EnableChannel(3, savedReflectionState_);
  material_->EnableChannel(8, savedSpecularState_);
}

// Handles only the two offsets that need more than a container lookup, 183 and 3. An id that
// belongs to no layer is not an error: the result is true and `out` stays untouched.
bool MaterialReflections::GetLayerParameter(const ParamPath& path, GeData* out) {
  const int32_t pid = path.GetLevel(0).id;
  XReflectionLayer* l = GetLayerById(ReflectionLayerIdFromParam(pid));
  if (!l) return true;
  const int32_t offset = ReflectionLayerParamOffset(pid);
  if (offset == 183) out->SetInt(l->HasFlag(ReflectionIds::kFlagMirror183) ? 1 : 0);
  if (offset == 3 && container_) {
    // The layer's preview is made on demand and shown through the material.
    const int32_t at = ReflectionLayerParamBase(pid) + 3;
    // A value of another type under this id counts as absent and is replaced by a new preview.
    const bool existed = container_->GetData(at).GetType() == NodePreviewIds::kTypeId;
    if (!existed) {
      GeData fresh;
      if (!fresh.InitCustomEmpty(NodePreviewIds::kTypeId)) return false;
      container_->SetData(at, fresh);
    }
    *out = container_->GetData(at);
    auto* preview = static_cast<NodePreviewValue*>(out->GetCustomData());
    if (!preview) return false;
    // Set only on a new preview, so a display kind stored earlier survives. The scene, layer id
    // and source below are set on each call.
    if (!existed) preview->displayKind = 999;
    preview->sceneKind = 2002;
    preview->secondIndex = l->id;
    if (!preview->SetNodeSourceB(material_, l->changeCount)) return false;
  }
  return true;
}

// Updates what depends on a layer parameter when it changes. For an offset without special
// handling only counters rise; the value itself is not stored here.
bool MaterialReflections::SetLayerParameter(const ParamPath& path, const GeData& value) {
  const int32_t pid = path.GetLevel(0).id;
  XReflectionLayer* l = GetLayerById(ReflectionLayerIdFromParam(pid));
  if (!l || !container_) return true;
  const int32_t o = ReflectionLayerParamOffset(pid), b = ReflectionLayerParamBase(pid);
  ++l->changeCount;
  auto in = [o](int32_t lo, int32_t hi) { return o >= lo && o <= hi; };
  if (o == 3 && value.GetType() == NodePreviewIds::kTypeId)
    static_cast<const NodePreviewValue*>(value.GetCustomData())->CopySettingsInto(container_, b + 3);
  if (o == 16 || in(32, 34) || o == 36 || o == 37) ++l->shapeChanges;
  // 106 and 107 raise all three counters, the rest of 97..111 only changesA and changesB, and the
  // two ranges tested below raise one of these each.
  if (o == 106 || o == 107) {
    ++l->changes106;
    ++l->changesA;
    ++l->changesB;
  } else if (in(97, 105) || in(108, 111)) {
    ++l->changesA;
    ++l->changesB;
  }
  if (in(112, 115) || in(120, 123)) ++l->changesA;
  if (in(128, 131) || in(136, 139)) ++l->changesB;
  // Editing 150 to 152 by hand ends the choice made in 146. The direct container write matters:
  // setting 146 through this method would put 150 to 1.0.
  if (in(150, 152)) container_->SetInt32(b + 146, 0);
  if (in(177, 179) || o == 185) ++l->changes177;
  // 183 is mirrored in the layer's flags, and GetLayerParameter answers from there.
  if (o == 183) l->flags = value.GetBool() ? (l->flags | ReflectionIds::kFlagMirror183)
                                          : (l->flags & ~ReflectionIds::kFlagMirror183);
  const bool preset = in(193, 198) || in(208, 211) || in(216, 219) || in(224, 228);
  if (preset) ++l->presetChanges;
  if (o == 16) {
    const int32_t kind = value.GetIntValue();
    // Stored here already, so that 16 and the adjusted 17 agree as soon as this method returns.
    container_->SetInt32(b + 16, kind);
    const int32_t k17 = container_->GetInt32(b + 17);
    // Kinds 1 and 10 do not keep 0 or 2 in 17; both become 3, while other values stay.
    if ((kind == 1 || kind == 10) && (k17 == 0 || k17 == 2)) container_->SetInt32(b + 17, 3);
  }
  // Choosing an entry in 146 fills in its index of refraction: 3 stores 2.417, and 0 stores 1.0.
  if (o == 146) container_->SetFloat(b + 150, GetRefractionPresetIor(value.GetIntValue()));
  if (o == 193) {
    l->ApplyModelPreset(container_, material_->GetDocument(), value.GetIntValue());
    // Returning here keeps the preset number just stored; the check below would set it back to 0.
    return true;
  }
  // A manual change to any value a preset controls, including 232..239, sets the preset number to
  // 0, since the block no longer matches that preset.
  if ((preset || in(232, 239)) && container_->GetInt32(b + 193) != 0) container_->SetInt32(b + 193, 0);
  return true;
}

}  // namespace Tessera
