// Blend layer stacks: the stack and its stored form, folder and shader
// layers, the eight effect records, and the custom value 1011131.
#include <cmath>
#include <cstring>

#include "tessera/BaseList2D.h"
#include "tessera/BlendLayers.h"
#include "tessera/DebugStop.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

const char kSource[] = "blendlayers";
// The smallest stored layer: kind, selected flag, empty name, id, mode.
constexpr int64_t kMinLayerBytes = 5 + 2 + 5 + 5 + 5;

// Kinds run from 1 to 10, so kind 1 gives "Folder" and kind 10 gives "Transform". The order of the
// names must follow the kind numbers, and a new kind has to extend both the array and the range
// test. Other kinds get an empty name.
const char* DefaultName(int32_t kind) {
  static const char* const kNames[] = {"Folder", "BlendShader", "B/C/G",  "HLS",     "Posterize",
                                       "Colorize", "Clamp",     "Clip",   "Distort", "Transform"};
  return kind >= 1 && kind <= 10 ? kNames[kind - 1] : "";
}

double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// ---------------------------------------------------------------------------
// The settings of the effect kinds

enum SettingType : char { kFloat = 'f', kInt = 'i', kBool = 'b', kVec = 'v', kGradient = 'g' };
// One setting of an effect. Its position in the settings array is its slot, the index shared by
// numbers_ and vectors_ in BlendEffect. The id serves GetParameter and SetParameter, while index
// serves the animated access, and the two need not run in the same order. The range lo to hi has
// an effect where clamped is true.
struct Setting {
  int16_t id;
  SettingType type;
  double def;
  int8_t index;  // animated index, -1 for none
  bool clamped;
  double lo, hi;
};
// Describes one effect kind completely, so that BlendEffect can construct, store, copy and animate
// each of them without code per kind. The order array lists setting ids in the sequence they take
// in the stream, with orderLevel parallel to it. An id in order must also occur in settings,
// because reading and writing index by the slot found for it without testing for -1.
struct EffectTable {
  int32_t kind;
  Setting settings[BlendEffect::kMaxSettings];
  int32_t settingCount;
  int16_t order[BlendEffect::kMaxSettings];
  int8_t orderLevel[BlendEffect::kMaxSettings];  // the stack level from which a value is stored
  int32_t orderCount;
};

// The sequence in order is the stored format, so changing it breaks the reading of existing data.
// Posterize shows that it is independent of the slots: 2001 is stored before 2000. A setting added
// later needs an orderLevel above the levels already written, as Colorize 2003 has with level 1
// and the two Transform vectors have with level 3.
const EffectTable kEffects[] = {
    {BlendIds::kBrightnessContrast,
     {{2000, kFloat, 0, 0, true, -1, 1}, {2001, kFloat, 0, 1, true, -1, 1}, {2002, kFloat, 1, 2, true, 0.1, 10}},
     3, {2000, 2001, 2002}, {0, 0, 0}, 3},
    {BlendIds::kHueSaturation,
     {{2000, kFloat, 0, 0, true, -180, 180},
      {2001, kFloat, 0, 1, true, -1, 1},
      {2002, kFloat, 0, 2, true, -1, 1},
      {2003, kBool, 0, 3, false, 0, 0}},
     4, {2000, 2001, 2002, 2003}, {0, 0, 0, 0}, 4},
    {BlendIds::kPosterize, {{2000, kInt, 5, 1, true, 1, 255}, {2001, kFloat, 0.1, 0, true, 0, 1}}, 2, {2001, 2000},
     {0, 0}, 2},
    {BlendIds::kColorize,
     {{2000, kInt, 0, 0, true, 0, 6},
      {2001, kGradient, 0, 1, false, 0, 0},
      {2002, kBool, 0, -1, false, 0, 0},
      {2003, kBool, 0, 2, false, 0, 0}},
     4, {2000, 2001, 2002, 2003}, {0, 0, 0, 1}, 4},
    {BlendIds::kClamp, {{2000, kFloat, 0, 0, true, 0, 1000}, {2001, kFloat, 1, 1, true, 0, 1000}}, 2, {2000, 2001},
     {0, 0}, 2},
    {BlendIds::kClip, {{2000, kFloat, 0, 0, true, 0, 1000}, {2001, kFloat, 1, 1, true, 0, 1000}}, 2, {2000, 2001},
     {0, 0}, 2},
    {BlendIds::kDistort,
     {{2000, kInt, 13, -1, false, 0, 0},
      {2001, kFloat, 0.1, 0, true, -1, 1},
      {2002, kFloat, 5, 1, true, 0, 20},
      {2003, kFloat, 1, 2, false, 0, 0},
      {2004, kFloat, 1, 3, false, 0, 0},
      {2005, kBool, 0, -1, false, 0, 0},
      {2006, kInt, 3, -1, false, 0, 0}},
     7, {2000, 2001, 2006, 2005, 2002, 2003, 2004}, {0, 0, 0, 0, 0, 0, 0}, 7},
    {BlendIds::kTransform,
     {{2000, kFloat, 0, 0, false, 0, 0},
      {2001, kBool, 0, 1, false, 0, 0},
      {2002, kBool, 0, 2, false, 0, 0},
      {2003, kVec, 1, 3, false, 0, 0},
      {2004, kVec, 0, 4, false, 0, 0}},
     5, {2000, 2001, 2002, 2003, 2004}, {0, 0, 0, 3, 3}, 5},
};

// Gives null for a kind without a table, such as the folder and the shader.
const EffectTable* TableOf(int32_t kind) {
  for (const EffectTable& t : kEffects)
    if (t.kind == kind) return &t;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The value type

void* ValueCreate() { return HeapNew<BlendLayersData>(); }
void ValueFree(void* p) {
  auto* d = static_cast<BlendLayersData*>(p);
  HeapDelete(d);
}
// The copy replaces the layers that the destination stack held, since the stack's CopyTo frees
// them first. The translation table is handed down to the layers, where the shader links use it.
bool ValueCopy(const void* s, void* d, TransArray* trans) {
  if (!s || !d) return false;
  const auto* a = static_cast<const BlendLayersData*>(s);
  auto* b = static_cast<BlendLayersData*>(d);
  b->setting = a->setting;
  a->stack.CopyTo(&b->stack, trans);
  return true;
}
// Zero means equal and 1 means different, the same convention as IsEqual and Compare below. A null
// on either side counts as different, even when both are null.
int32_t ValueCompare(const void* x, const void* y) {
  const auto* a = static_cast<const BlendLayersData*>(x);
  const auto* b = static_cast<const BlendLayersData*>(y);
  if (!a || !b || a->setting != b->setting) return 1;
  return a->stack.IsEqual(&b->stack);
}
bool ValueWrite(const void* p, HyperFile* hf) {
  const auto* d = static_cast<const BlendLayersData*>(p);
  return d->stack.Write(hf, BlendIds::kStackLevel) && hf->WriteInt32(d->setting);
}
// The level passed in is not needed here, because the stack carries its own level in its array
// header. A stream that ends after the stack is still accepted, and setting then keeps the value
// it had.
bool ValueRead(void* p, HyperFile* hf, int32_t) {
  auto* d = static_cast<BlendLayersData*>(p);
  if (!d->stack.Read(hf, true)) return false;
  int32_t setting = 0;
  if (hf->ReadInt32(&setting)) d->setting = setting;
  return true;
}
bool ValueGetSub(const void* p, const ParamPath& path, GeData* out, int32_t* flags) {
  return GetBlendSubParameter(static_cast<const BlendLayersData*>(p), path, out, flags);
}
bool ValueSetSub(void* p, const ParamPath& path, const GeData& value, int32_t* flags) {
  return SetBlendSubParameter(static_cast<BlendLayersData*>(p), path, value, flags);
}

}  // namespace

CustomDataType BlendLayersCustomType() {
  CustomDataType t = MakeCustomDataType(BlendIds::kValueType, 2, ValueCreate, ValueFree, ValueCopy, ValueCompare,
                                        ValueWrite, ValueRead);
  // These two hooks let a parameter path reach a single value inside a layer. They are set
  // separately because MakeCustomDataType takes just the basic functions.
  t.getSub = ValueGetSub;
  t.setSub = ValueSetSub;
  return t;
}

// ---------------------------------------------------------------------------
// Common layer

BlendLayer::BlendLayer(int32_t k) : name(DefaultName(k)), kind(k) {}

BlendLayer* BlendLayer::GetNext() const {
  if (!owner) return nullptr;
  return owner->GetLayer(owner->IndexOf(this) + 1);
}

// Copies what all kinds have in common. The owner is left alone, since the copy belongs to another
// stack, and the kind is left alone because the destination was already created with it. stateFlag
// is set rather than copied.
void BlendLayer::CopyCommon(BlendLayer* d) const {
  d->name = name;
  d->stateFlag = true;
  d->selected = selected;
  d->enabled = enabled;
  d->layerId = layerId;
  d->mode = mode;
}

// Returns 0 for equal and 1 for different. The kinds are part of the test, so an override that
// gets 0 from here may cast the other layer to its own class. The owner is not compared, which
// lets layers of two different stacks be equal.
int32_t BlendLayer::Compare(const BlendLayer* o) const {
  if (!o) return 1;
  return kind == o->kind && name == o->name && stateFlag == o->stateFlag && selected == o->selected &&
                 layerId == o->layerId && mode == o->mode && enabled == o->enabled
             ? 0
             : 1;
}

// A looser test than Compare: selection, mode, layer id and the enabled switch may differ. As with
// Compare, success proves equal kinds, and the overrides rely on that for their casts.
bool BlendLayer::IsSameStructure(const BlendLayer* o, int32_t) const { return o && o->kind == kind && o->name == name; }

// Ids 1000 to 1002 are common to the layer kinds. The classes below handle their own ids from 2000
// up and pass the rest on to here, so a result of false means that neither knew the id.
bool BlendLayer::GetParameter(int32_t id, GeData* out) const {
  switch (id) {
    case 1000: out->SetInt(enabled ? 1 : 0); return true;
    case 1001: out->SetInt(selected ? 1 : 0); return true;
    case 1002: out->SetInt(mode); return true;
    default: return false;
  }
}

bool BlendLayer::SetParameter(int32_t id, const GeData& value) {
  switch (id) {
    case 1000: enabled = value.GetIntValue() != 0; return true;
    case 1001: selected = value.GetIntValue() != 0; return true;
    case 1002: mode = value.GetIntValue(); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// The stack

BlendLayer* CBlendLayers::AllocElement() {
  // A layer cannot be made without knowing its kind, so this form reports a stop and yields null.
  // The form with a kind is the one to use.
  DebugStop(15, kSource);
  return nullptr;
}

BlendLayer* CBlendLayers::AllocElement(int32_t kind) {
  switch (kind) {
    case BlendIds::kFolder: return HeapNew<BlendFolder>();
    case BlendIds::kShader: {
      auto* s = HeapNew<BlendShader>();
      // A shader layer without its link is unusable, so a failed link allocation counts as a
      // failed layer. The return below depends on HeapDelete resetting the pointer it is given, so
      // that the caller sees null. The Colorize case works the same way.
      if (s && !s->shaderLink) HeapDelete(s);
      return s;
    }
    case BlendIds::kBrightnessContrast: return HeapNew<BlendEffectBC>();
    case BlendIds::kHueSaturation: return HeapNew<BlendEffectHSL>();
    case BlendIds::kPosterize: return HeapNew<BlendEffectPosterize>();
    case BlendIds::kColorize: {
      auto* c = HeapNew<BlendEffectColorize>();
      if (c && !c->IsValid()) HeapDelete(c);
      return c;
    }
    case BlendIds::kClamp: return HeapNew<BlendEffectClamp>();
    case BlendIds::kClip: return HeapNew<BlendEffectClip>();
    case BlendIds::kDistort: return HeapNew<BlendEffectDistorter>();
    case BlendIds::kTransform: return HeapNew<BlendEffectTransform>();
    default: DebugStop(62, kSource); return nullptr;
  }
}

// Takes the address of the slot so that the slot can be set to null after the layer is gone. An
// empty slot is accepted. The linked object of a shader layer is not deleted here, as that is the
// work of Release.
void CBlendLayers::FreeElement(BlendLayer** slot) {
  if (!slot) return;
  if (*slot) HeapDelete(*slot);
  *slot = nullptr;
}

// Searches this stack alone and does not enter folders. A layer inside a folder is therefore found
// through its owner, which is the folder's children stack.
int32_t CBlendLayers::IndexOf(const BlendLayer* layer) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (array_.Get(i) == layer) return i;
  return -1;
}

BlendLayer* CBlendLayers::AddLayer(int32_t kind, int32_t layerId, bool append) {
  // Without append the layer goes in at position 0, ahead of the existing ones.
  BlendLayer* l = append ? AddNew(kind) : InsertNew(kind, 0);
  if (!l) return nullptr;
  l->owner = this;
  l->stateFlag = true;
  // The id is what the animated parameter ids are decoded to, so it should be unique across the
  // whole tree, folders included. Nothing here checks that, and FindById returns the first match.
  l->layerId = layerId;
  l->mode = 0;
  return l;
}

BlendLayer* CBlendLayers::AddNew(int32_t kind) {
  BlendLayer* l = AllocElement(kind);
  if (!l) return nullptr;
  // A full array grows by one per cent of its count, at least 20 slots; a
  // failed growth reports its check there.
  BlendLayer** slot = array_.AppendSlot(-1, true);
  if (!slot) {
    // The new layer is not in the array yet, so it has to be freed here or it would be lost.
    FreeElement(&l);
    return nullptr;
  }
  *slot = l;
  l->owner = this;
  return l;
}

BlendLayer* CBlendLayers::InsertNew(int32_t kind, int32_t position) {
  BlendLayer* l = AllocElement(kind);
  if (!l) return nullptr;
  // Opens one slot at the position and moves the later layers back. The slot is filled after the
  // layer exists, so a failed allocation leaves the array as it was.
  BlendLayer** slot = array_.InsertSlots(position, 1, -1);
  if (!slot) {
    FreeElement(&l);
    return nullptr;
  }
  *slot = l;
  l->owner = this;
  return l;
}

bool CBlendLayers::InsertLayer(BlendLayer* layer, BlendLayer* reference, int32_t mode) {
  if (!layer) return false;
  // Mode 1 puts the layer inside the folder given as reference. The nested call has no reference,
  // so the layer becomes the first child and its owner is the folder's children stack, not this
  // one.
  if (mode == 1) {
    if (!reference || reference->kind != BlendIds::kFolder) return false;
    return static_cast<BlendFolder*>(reference)->children.InsertLayer(layer, nullptr, 2);
  }
  if (mode != 0 && mode != 2) return true;
  int32_t position = 0;
  bool found = true;
  if (reference) {
    const int32_t at = IndexOf(reference);
    found = at >= 0;
    // Mode 0 inserts in front of the reference and mode 2 behind it. With the reference at
    // position 3, the layer lands at 3 or at 4. Without a reference both modes insert at position
    // 0.
    position = mode == 0 ? at : at + 1;
  }
  if (found)
    if (BlendLayer** slot = array_.InsertSlots(position, 1, -1)) *slot = layer;
  layer->owner = this;
  return true;
}

void CBlendLayers::DetachLayer(BlendLayer* layer) {
  const int32_t at = IndexOf(layer);
  if (at < 0) {
    DebugStop(327, kSource);
    return;
  }
  // The slot goes but the layer stays alive, and responsibility for freeing it passes to the
  // caller. Clearing the owner afterwards keeps it from referring to a stack that no longer lists
  // it.
  array_.RemoveSlot(at, true);
  layer->owner = nullptr;
}

void CBlendLayers::DeleteLayer(BlendLayer* layer) {
  const int32_t at = layer ? IndexOf(layer) : -1;
  if (at < 0) return;
  // Release must run while the layer still exists, because a shader layer finds its linked object
  // through its own link. This is the difference from DeleteAt, which frees the layer but leaves
  // the linked object in place.
  layer->Release();
  FreeElement(array_.GetSlot(at));
  array_.RemoveSlot(at, true);
}

bool CBlendLayers::DeleteAt(int32_t index) {
  if (!array_.Get(index)) return false;
  FreeElement(array_.GetSlot(index));
  array_.RemoveSlot(index, true);
  return true;
}

// Searches depth first: a folder is tested before its children, and its children before the next
// layer of this stack. Should an id occur twice, the first one in that order is returned.
BlendLayer* CBlendLayers::FindById(int32_t id) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    BlendLayer* l = array_.Get(i);
    if (l->layerId == id) return l;
    if (l->kind == BlendIds::kFolder)
      if (BlendLayer* f = static_cast<BlendFolder*>(l)->children.FindById(id)) return f;
  }
  return nullptr;
}

// Clears the flag in this stack and, by recursion, in the stacks of all nested folders.
void CBlendLayers::ClearSelection() {
  for (int32_t i = 0; i < GetCount(); ++i) {
    BlendLayer* l = array_.Get(i);
    l->selected = false;
    if (l->kind == BlendIds::kFolder) static_cast<BlendFolder*>(l)->children.ClearSelection();
  }
}

BlendLayer* CBlendLayers::FindSelected() const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    BlendLayer* l = array_.Get(i);
    // A selected folder is returned itself, without looking at its children. With several layers
    // selected, the first in depth-first order wins.
    if (l->selected) return l;
    if (l->kind == BlendIds::kFolder)
      if (BlendLayer* f = static_cast<BlendFolder*>(l)->children.FindSelected()) return f;
  }
  return nullptr;
}

// Calls Release on the layers of this stack without removing them, so the layers themselves remain
// in the array.
void CBlendLayers::ReleaseAll() {
  for (int32_t i = 0; i < GetCount(); ++i) array_.Get(i)->Release();
}

bool CBlendLayers::CopyTo(CBlendLayers* dest, TransArray* trans) const {
  if (!dest) return false;
  // A stack copied onto itself would free its layers before reading them.
  if (dest == this) return true;
  dest->FreeAll();
  for (int32_t i = 0; i < GetCount(); ++i) {
    const BlendLayer* s = array_.Get(i);
    // Creating the new layer from the source's kind is what lets the CopyTo of each layer class
    // pass its kind test. The values set below are starting values, and CopyCommon then brings
    // over the source's own mode and id. On failure the destination keeps the layers copied so
    // far.
    BlendLayer* l = dest->AddNew(s->kind);
    if (!l) return false;
    l->owner = dest;
    l->stateFlag = true;
    l->layerId = s->layerId;
    l->mode = 0;
    if (!s->CopyTo(l, trans)) return false;
  }
  return dest->GetCount() == GetCount();
}

// Despite the name, 0 means equal and 1 means different, so the result must not be used as a plain
// truth value. Layers are compared in pairs by position, which makes the same layers in another
// order count as different.
int32_t CBlendLayers::IsEqual(const CBlendLayers* o) const {
  if (!o || o->GetCount() != GetCount()) return 1;
  for (int32_t i = 0; i < GetCount(); ++i) {
    const BlendLayer* a = array_.Get(i);
    const BlendLayer* b = o->array_.Get(i);
    if (!a || !b || a->Compare(b) != 0) return 1;
  }
  return 0;
}

// Returns true for a match, unlike IsEqual. The counts are compared first, so both arrays can be
// read with the same index.
bool CBlendLayers::IsSameStructure(const CBlendLayers* o, int32_t option) const {
  if (!o || o->GetCount() != GetCount()) return false;
  for (int32_t i = 0; i < GetCount(); ++i)
    if (!array_.Get(i)->IsSameStructure(o->array_.Get(i), option)) return false;
  return true;
}

// The order written here is a fixed format that ReadElement repeats: kind, selected, name, id,
// mode, the data of the kind, and last the enabled switch. The kind has to come first because the
// reader must create the right class before it can read the rest.
bool CBlendLayers::WriteElement(HyperFile* hf, const BlendLayer* l) const {
  if (!l || !hf->WriteInt32(l->kind) || !hf->WriteBool(l->selected) || !hf->WriteString(l->name) ||
      !hf->WriteInt32(l->layerId) || !hf->WriteInt32(l->mode) || !l->WriteData(hf))
    return false;
  hf->WriteBool(l->enabled);
  return true;
}

bool CBlendLayers::Write(HyperFile* hf, int32_t level) const {
  if (!hf->WriteArrayHeader(GetCount(), level)) return false;
  for (int32_t i = 0; i < GetCount(); ++i)
    if (!WriteElement(hf, array_.Get(i))) return false;
  return true;
}

// The layer is handed out as soon as it exists, before its data is read. When a later read fails,
// the caller therefore still gets the pointer and has to free it, as Read does.
bool CBlendLayers::ReadElement(HyperFile* hf, BlendLayer** out, int32_t level) {
  *out = nullptr;
  int32_t kind = 0;
  if (!hf->ReadInt32(&kind)) return false;
  // The range is tested before the call, so that a damaged kind is reported once by the stop below
  // and not also by the one in AllocElement.
  BlendLayer* l = kind >= 1 && kind <= 10 ? AllocElement(kind) : nullptr;
  if (!l) {
    DebugStop(196, kSource);
    return false;
  }
  *out = l;
  String name;
  bool ok = hf->ReadBool(&l->selected) && hf->ReadString(&name) && hf->ReadInt32(&l->layerId) &&
            hf->ReadInt32(&l->mode) && l->ReadData(hf, level);
  l->name = name;
  // Stacks stored below level 2 hold no enabled switch. Reading one there would consume the start
  // of the next layer, so such layers are simply switched on.
  if (level >= 2) {
    bool on = true;
    ok = hf->ReadBool(&on) && ok;
    l->enabled = on;
  } else {
    l->enabled = true;
  }
  l->stateFlag = true;
  l->owner = this;
  return ok;
}

bool CBlendLayers::Read(HyperFile* hf, bool replace) {
  // Stacks are read into new, empty stacks; freeing the layers as well keeps
  // a stack that does hold some from losing them.
  if (replace) FreeAll();
  int32_t n = 0, level = 0;
  // The level comes from the stream and governs how each layer of this stack is read. A stack
  // inside a folder has its own header and thus its own level.
  if (!hf->ReadArrayHeader(&n, &level)) return false;
  if (n == 0) return true;
  // Every stored layer takes some bytes: a count beyond the rest of the
  // stream is damage, not a reason to allocate.
  if (n < 0 || int64_t(n) > hf->GetRemaining() / kMinLayerBytes) {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  // Space is reserved when replacing, since the array is then empty and n is its final size.
  // Without replace the layers are added behind those already there.
  if (replace && !array_.Reserve(n, true)) return false;
  // Folders read their children through this same method, so a folder inside a folder recurses.
  // The stream counts the depth and can refuse to go deeper. After a successful entry the loop
  // ends through ok and not through a return, so that LeaveNesting is reached.
  if (!hf->EnterNesting()) return false;
  bool ok = true;
  for (int32_t i = 0; ok && i < n; ++i) {
    BlendLayer* l = nullptr;
    if (!ReadElement(hf, &l, level)) {
      FreeElement(&l);
      ok = false;
    } else if (!array_.Append(l, 20, true)) {
      // The growth failure is reported by the array; the layer read is not
      // left without an owner.
      FreeElement(&l);
      ok = false;
    }
  }
  hf->LeaveNesting();
  return ok;
}

// ---------------------------------------------------------------------------
// Folder

BlendFolder::BlendFolder() : BlendLayer(BlendIds::kFolder) { children.parentFolder = this; }

bool BlendFolder::CopyTo(BlendLayer* dest, TransArray* trans) const {
  if (!dest || dest->kind != BlendIds::kFolder) {
    DebugStop(639, kSource);
    return false;
  }
  auto* d = static_cast<BlendFolder*>(dest);
  // The children are copied first, so a failure there leaves the folder's own name, mode and
  // amount as they were. Nested folders are handled by the recursion between this method and the
  // stack's CopyTo.
  if (!children.CopyTo(&d->children, trans)) return false;
  CopyCommon(d);
  d->blendMode = blendMode;
  d->amount = amount;
  d->folderFlag = folderFlag;
  return true;
}

// The level of the surrounding stack is not needed, because these three values have no variants by
// level and the children carry a level of their own.
bool BlendFolder::ReadData(HyperFile* hf, int32_t) {
  bool ok = hf->ReadInt32(&blendMode) && hf->ReadFloat(&amount) && hf->ReadBool(&folderFlag);
  return ok && children.Read(hf, true);
}

bool BlendFolder::WriteData(HyperFile* hf) const {
  return hf->WriteInt32(blendMode) && hf->WriteFloat(amount) && hf->WriteBool(folderFlag) &&
         children.Write(hf, BlendIds::kStackLevel);
}

int32_t BlendFolder::Compare(const BlendLayer* other) const {
  if (BlendLayer::Compare(other)) return 1;
  const auto* o = static_cast<const BlendFolder*>(other);
  return blendMode != o->blendMode || amount != o->amount || folderFlag != o->folderFlag ||
                 children.IsEqual(&o->children)
             ? 1
             : 0;
}

bool BlendFolder::IsSameStructure(const BlendLayer* other, int32_t option) const {
  if (!BlendLayer::IsSameStructure(other, option)) return false;
  return children.IsSameStructure(&static_cast<const BlendFolder*>(other)->children, option);
}

bool BlendFolder::GetParameter(int32_t id, GeData* out) const {
  switch (id) {
    case 2000: out->SetInt(blendMode); return true;
    case 2001: out->SetFloat(amount); return true;
    case 2002: out->SetInt(folderFlag ? 1 : 0); return true;
    // Gives the first child, from which the others can be reached with GetNext. There is no
    // counterpart in SetParameter, so setting 2003 is answered with false.
    case 2003: out->SetPointer(children.GetLayer(0)); return true;
    default: return BlendLayer::GetParameter(id, out);
  }
}

bool BlendFolder::SetParameter(int32_t id, const GeData& value) {
  switch (id) {
    case 2000: blendMode = value.GetIntValue(); return true;
    case 2001: amount = value.GetFloat(); return true;
    case 2002: folderFlag = value.GetIntValue() != 0; return true;
    default: return BlendLayer::SetParameter(id, value);
  }
}

bool BlendFolder::GetAnimatedParameter(int32_t index, const ParamPath&, GeData* out, int32_t* flags) const {
  if (index != 0) return false;
  out->SetFloat(amount);
  if (flags) *flags |= 2;
  return true;
}

bool BlendFolder::SetAnimatedParameter(int32_t index, const ParamPath&, const GeData& value, int32_t* flags) {
  if (index != 0) return false;
  // The animated path limits the amount to 0 through 1, so 1.7 becomes 1. SetParameter and
  // ReadData take the value as it is, so code that reads amount cannot assume this range.
  amount = Clamp(value.GetFloat(), 0, 1);
  if (flags) *flags |= 2;
  return true;
}

// ---------------------------------------------------------------------------
// Shader layer

BlendShader::BlendShader() : BlendLayer(BlendIds::kShader) {
  // The default name is dropped because a shader layer shows the name of its linked object, which
  // GetName fetches.
  name = String();
  // The allocation can fail, and a constructor cannot report that. AllocElement checks the link
  // afterwards, and the methods here test it for null as well.
  shaderLink = BaseLink::Alloc();
}

BlendShader::~BlendShader() { BaseLink::Free(shaderLink); }

// Refreshes the stored name from the linked object before returning it, so the call changes the
// layer. IsSameStructure uses this stored name to notice that a linked object has been renamed.
// With a link but no usable target the name becomes "BlendShader".
void BlendShader::GetName(String* out) {
  if (shaderLink) {
    GeListNode* t = shaderLink->GetTarget();
    name = t && t->IsElement() ? static_cast<BaseList2D*>(t)->GetName() : String("BlendShader");
  }
  *out = name;
}

bool BlendShader::CopyTo(BlendLayer* dest, TransArray* trans) const {
  if (!dest || dest->kind != BlendIds::kShader) {
    DebugStop(837, kSource);
    return false;
  }
  auto* d = static_cast<BlendShader*>(dest);
  CopyCommon(d);
  d->blendMode = blendMode;
  d->amount = amount;
  // The link is copied into the one the destination already has, so both layers keep their own
  // link object. The translation table is passed on for resolving the target.
  if (shaderLink && d->shaderLink) shaderLink->CopyTo(d->shaderLink, &trans);
  d->auxIndex = auxIndex;
  return true;
}

bool BlendShader::ReadData(HyperFile* hf, int32_t) {
  return hf->ReadInt32(&blendMode) && hf->ReadFloat(&amount) && shaderLink && shaderLink->Read(hf);
}

bool BlendShader::WriteData(HyperFile* hf) const {
  if (!hf->WriteInt32(blendMode) || !hf->WriteFloat(amount)) return false;
  // A layer without a link writes an empty one, so that the stream keeps the layout ReadData
  // expects.
  return shaderLink ? shaderLink->Write(hf) : BaseLink().Write(hf);
}

int32_t BlendShader::Compare(const BlendLayer* other) const {
  if (BlendLayer::Compare(other)) return 1;
  const auto* o = static_cast<const BlendShader*>(other);
  if (blendMode != o->blendMode || amount != o->amount || auxIndex != o->auxIndex) return 1;
  const GeListNode* a = shaderLink ? shaderLink->GetTarget() : nullptr;
  const GeListNode* b = o->shaderLink ? o->shaderLink->GetTarget() : nullptr;
  // Two layers without a target are equal, and one with and one without are different. When both
  // have one, the contents of the two shaders are compared and not their addresses, so a stack and
  // its copy can be equal although they link to different objects.
  if (!a) return b ? 1 : 0;
  if (!b || !a->IsInstanceOf(5707) || !b->IsInstanceOf(5707)) return 1;
  return CompareShaderContainers(static_cast<const BaseList2D*>(a), static_cast<const BaseList2D*>(b)) ? 0 : 1;
}

bool BlendShader::IsSameStructure(const BlendLayer* other, int32_t option) const {
  if (!BlendLayer::IsSameStructure(other, option)) return false;
  const auto* o = static_cast<const BlendShader*>(other);
  const GeListNode* theirs = o->shaderLink ? o->shaderLink->GetTarget() : nullptr;
  // The base test has shown that both layers store the same name, so one name serves for both
  // checks. If either linked object was renamed since its layer last stored the name, the
  // structures count as different. A missing target is no difference.
  if (theirs && theirs->IsElement() && static_cast<const BaseList2D*>(theirs)->GetName() != name) return false;
  const GeListNode* mine = shaderLink ? shaderLink->GetTarget() : nullptr;
  return !mine || !mine->IsElement() || static_cast<const BaseList2D*>(mine)->GetName() == name;
}

bool BlendShader::GetParameter(int32_t id, GeData* out) const {
  switch (id) {
    case 2000: out->SetInt(blendMode); return true;
    case 2001: out->SetFloat(amount); return true;
    case 2002: out->SetPointer(shaderLink); return true;
    default: return BlendLayer::GetParameter(id, out);
  }
}

bool BlendShader::SetParameter(int32_t id, const GeData& value) {
  switch (id) {
    case 2000: blendMode = value.GetIntValue(); return true;
    case 2001: amount = value.GetFloat(); return true;
    default: return BlendLayer::SetParameter(id, value);
  }
}

bool BlendShader::GetAnimatedParameter(int32_t index, const ParamPath&, GeData* out, int32_t* flags) const {
  if (index != 0) return false;
  out->SetFloat(amount);
  if (flags) *flags |= 2;
  return true;
}

bool BlendShader::SetAnimatedParameter(int32_t index, const ParamPath&, const GeData& value, int32_t* flags) {
  if (index != 0) return false;
  amount = Clamp(value.GetFloat(), 0, 1);
  if (flags) *flags |= 2;
  return true;
}

// Deletes the object the link points to, not the link, which the destructor frees. The object is
// taken out of its list before it is deleted, so that the list keeps no reference to it. Without a
// link or target nothing happens.
void BlendShader::Release() {
  if (!shaderLink) return;
  GeListNode* t = shaderLink->GetTarget();
  if (!t || !t->IsElement()) return;
  auto* e = static_cast<BaseList2D*>(t);
  e->Remove();
  DeleteObj(e);
}

// ---------------------------------------------------------------------------
// Effects

BlendEffect::BlendEffect(int32_t k) : BlendLayer(k) {
  const EffectTable* t = TableOf(k);
  for (int32_t i = 0; t && i < t->settingCount; ++i) {
    const Setting& s = t->settings[i];
    if (s.type == kVec)
      vectors_[i] = Vector(s.def, s.def, s.def);
    else if (s.type == kGradient)
      gradient_ = GradientData::Alloc();
    else
      numbers_[i] = s.def;
  }
}

BlendEffect::~BlendEffect() { GradientData::Free(gradient_); }

// Turns a setting id into its position in the table, which is also its position in the value
// arrays. For Distort, id 2006 gives 6. An id the kind does not have gives -1.
int32_t BlendEffect::Slot(int32_t id) const {
  const EffectTable* t = TableOf(kind);
  for (int32_t i = 0; t && i < t->settingCount; ++i)
    if (t->settings[i].id == id) return i;
  return -1;
}

double BlendEffect::GetNumber(int32_t id) const {
  const int32_t i = Slot(id);
  return i >= 0 ? numbers_[i] : 0.0;
}

Vector BlendEffect::GetVectorSetting(int32_t id) const {
  const int32_t i = Slot(id);
  return i >= 0 ? vectors_[i] : Vector(0, 0, 0);
}

bool BlendEffect::CopyTo(BlendLayer* dest, TransArray*) const {
  // The slots mean something different for each kind, so values can be copied between layers of
  // the same kind alone.
  if (!dest || dest->kind != kind) return false;
  auto* d = static_cast<BlendEffect*>(dest);
  CopyCommon(d);
  std::memcpy(d->numbers_, numbers_, sizeof numbers_);
  for (int32_t i = 0; i < kMaxSettings; ++i) d->vectors_[i] = vectors_[i];
  // The contents go into the gradient the destination made in its own constructor, so the two
  // layers do not share one object.
  if (gradient_) return d->gradient_ && d->gradient_->CopyFrom(gradient_);
  return true;
}

bool BlendEffect::ReadData(HyperFile* hf, int32_t level) {
  const EffectTable* t = TableOf(kind);
  if (!t) return false;
  bool ok = true;
  for (int32_t o = 0; o < t->orderCount; ++o) {
    const int32_t i = Slot(t->order[o]);
    const Setting& s = t->settings[i];
    if (level < t->orderLevel[o]) {
      // A setting newer than the stored level is not in the stream and must be skipped. Switches
      // are set to off, while other types keep the default from the constructor. A Transform read
      // at level 2 thus has (1, 1, 1) for 2003 and (0, 0, 0) for 2004.
      if (s.type == kBool) numbers_[i] = 0;
      continue;
    }
    switch (s.type) {
      case kFloat: ok = hf->ReadFloat(&numbers_[i]) && ok; break;
      case kInt: {
        int32_t v = 0;
        if (hf->ReadInt32(&v)) numbers_[i] = v;
        else ok = false;
        break;
      }
      case kBool: {
        bool v = false;
        if (hf->ReadBool(&v)) numbers_[i] = v ? 1 : 0;
        else ok = false;
        break;
      }
      case kVec: ok = hf->ReadVector(&vectors_[i]) && ok; break;
      case kGradient: {
        BaseContainer c;
        // The gradient is stored as entry 1 of a container, matching WriteData. The type is
        // checked before the cast, because a container can hold data of another type under that
        // id.
        if (!hf->ReadContainer(&c, true)) return false;
        const GeData& v = c.GetData(1);
        if (v.GetType() != GradientData::kTypeId) return false;
        if (!gradient_ || !gradient_->CopyFrom(static_cast<const GradientData*>(v.GetCustomData()))) return false;
        break;
      }
    }
  }
  return ok;
}

bool BlendEffect::WriteData(HyperFile* hf) const {
  const EffectTable* t = TableOf(kind);
  if (!t) return false;
  // All settings are written, whatever their orderLevel, because stacks are stored with the
  // current level. The levels matter just for reading older data.
  for (int32_t o = 0; o < t->orderCount; ++o) {
    const int32_t i = Slot(t->order[o]);
    bool ok = true;
    switch (t->settings[i].type) {
      case kFloat: ok = hf->WriteFloat(numbers_[i]); break;
      case kInt: ok = hf->WriteInt32(static_cast<int32_t>(numbers_[i])); break;
      case kBool: ok = hf->WriteBool(numbers_[i] != 0); break;
      case kVec: ok = hf->WriteVector(vectors_[i]); break;
      case kGradient: {
        BaseContainer c;
        GeData v;
        v.InitCustom(GradientData::kTypeId, gradient_);
        c.SetData(1, v);
        ok = hf->WriteContainer(c);
        break;
      }
    }
    if (!ok) return false;
  }
  return true;
}

int32_t BlendEffect::Compare(const BlendLayer* other) const {
  if (BlendLayer::Compare(other)) return 1;
  const auto* o = static_cast<const BlendEffect*>(other);
  // Runs over all slots and not just those the kind uses. The comparison is exact, without
  // tolerance.
  for (int32_t i = 0; i < kMaxSettings; ++i)
    if (numbers_[i] != o->numbers_[i] || !(vectors_[i] == o->vectors_[i])) return 1;
  if (gradient_ || o->gradient_) return GradientData::Compare(gradient_, o->gradient_);
  return 0;
}

bool BlendEffect::IsSameStructure(const BlendLayer* other, int32_t option) const {
  if (!BlendLayer::IsSameStructure(other, option)) return false;
  // For Colorize the switch 2002 counts as structure, so two layers that differ in it do not
  // match. The remaining settings may differ for every kind.
  if (kind == BlendIds::kColorize) return GetNumber(2002) == static_cast<const BlendEffect*>(other)->GetNumber(2002);
  return true;
}

bool BlendEffect::GetParameter(int32_t id, GeData* out) const {
  const int32_t i = Slot(id);
  if (i < 0) return BlendLayer::GetParameter(id, out);
  // A valid slot proves that the kind has a table, so the pointer needs no test here.
  const Setting& s = TableOf(kind)->settings[i];
  switch (s.type) {
    case kFloat: out->SetFloat(numbers_[i]); break;
    case kInt:
    case kBool: out->SetInt(static_cast<int32_t>(numbers_[i])); break;
    case kVec: out->SetVector(vectors_[i]); break;
    case kGradient: out->InitCustom(GradientData::kTypeId, gradient_); break;
  }
  return true;
}

bool BlendEffect::SetParameter(int32_t id, const GeData& value) {
  const int32_t i = Slot(id);
  if (i < 0) return BlendLayer::SetParameter(id, value);
  const Setting& s = TableOf(kind)->settings[i];
  switch (s.type) {
    // Values set by id are not limited to the range in the table. The limits apply in
    // SetAnimatedParameter.
    case kFloat: numbers_[i] = value.GetFloat(); break;
    case kInt: numbers_[i] = value.GetIntValue(); break;
    case kBool: numbers_[i] = value.GetIntValue() != 0 ? 1 : 0; break;
    case kVec: vectors_[i] = value.GetVector(); break;
    case kGradient:
      if (value.GetType() != GradientData::kTypeId || !gradient_) return false;
      return gradient_->CopyFrom(static_cast<const GradientData*>(value.GetCustomData()));
  }
  return true;
}

bool BlendEffect::GetAnimatedParameter(int32_t index, const ParamPath& sub, GeData* out, int32_t* flags) const {
  const EffectTable* t = TableOf(kind);
  for (int32_t i = 0; t && i < t->settingCount; ++i) {
    const Setting& s = t->settings[i];
    // The search goes by animated index, not by id or slot. For Posterize index 0 is setting 2001
    // in slot 1, and index 1 is setting 2000 in slot 0.
    if (s.index != index) continue;
    switch (s.type) {
      case kFloat: out->SetFloat(numbers_[i]); break;
      case kInt:
      case kBool: out->SetInt(static_cast<int32_t>(numbers_[i])); break;
      case kVec: {
        const ParamLevel& l = sub.GetLevel(0);
        // A path that continues with a float level of id 1000, 1001 or 1002 asks for x, y or z
        // alone. Otherwise the whole vector is given.
        if (sub.GetCount() > 0 && l.dataType == kDataFloat && l.id >= 1000 && l.id <= 1002)
          out->SetFloat(l.id == 1000 ? vectors_[i].x : l.id == 1001 ? vectors_[i].y : vectors_[i].z);
        else
          out->SetVector(vectors_[i]);
        break;
      }
      case kGradient: {
        // The gradient's own sub-parameters are asked directly: a container
        // holding the gradient would not pass the path on, since its walk
        // stops at a custom value.
        int32_t ignored = 0;
        if (!gradient_ || !gradient_->GetDescParameter(sub, out, &ignored)) {
          DebugStop(1515, kSource);
          return false;
        }
        break;
      }
    }
    if (flags) *flags |= 2;
    return true;
  }
  return false;
}

bool BlendEffect::SetAnimatedParameter(int32_t index, const ParamPath& sub, const GeData& value, int32_t* flags) {
  const EffectTable* t = TableOf(kind);
  for (int32_t i = 0; t && i < t->settingCount; ++i) {
    const Setting& s = t->settings[i];
    if (s.index != index) continue;
    double lo = s.lo, hi = s.hi;
    // The hue ranges follow the absolute switch (2003) at the time of the call.
    if (kind == BlendIds::kHueSaturation && (index == 0 || index == 1) && GetNumber(2003) != 0) {
      // With the switch on, a hue of 400 is limited to 360, and with it off to 180. For index 1, a
      // value of -0.5 becomes 0 with the switch on and stays as it is with it off.
      lo = 0;
      hi = index == 0 ? 360 : 1;
    }
    switch (s.type) {
      case kFloat: numbers_[i] = s.clamped ? Clamp(value.GetFloat(), lo, hi) : value.GetFloat(); break;
      case kInt: {
        // Animation can deliver fractions for an integer setting. The value is limited first and
        // then cut to an integer, so for the Posterize setting 2000 an input of 7.9 gives 7, 0.4
        // gives 1 and 300 gives 255.
        const double v = value.GetType() == kDataFloat ? value.GetFloat() : value.GetIntValue();
        numbers_[i] = static_cast<int32_t>(s.clamped ? Clamp(v, lo, hi) : v);
        break;
      }
      case kBool: numbers_[i] = value.GetIntValue() != 0 ? 1 : 0; break;
      case kVec: {
        const ParamLevel& l = sub.GetLevel(0);
        if (sub.GetCount() > 0 && l.dataType == kDataFloat && l.id >= 1000 && l.id <= 1002) {
          // The reference lets a single component be replaced while the other two keep their
          // values, as needed when x, y and z have separate tracks.
          double& c = l.id == 1000 ? vectors_[i].x : l.id == 1001 ? vectors_[i].y : vectors_[i].z;
          c = value.GetFloat();
        } else {
          vectors_[i] = value.GetVector();
        }
        break;
      }
      case kGradient: {
        int32_t ignored = 0;
        if (!gradient_ || !gradient_->SetDescParameter(sub, value, &ignored)) {
          DebugStop(1547, kSource);
          return false;
        }
        break;
      }
    }
    if (flags) *flags |= 2;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Sub-parameters of the value

bool GetBlendSubParameter(const BlendLayersData* data, const ParamPath& path, GeData* out, int32_t* flags) {
  if (!data) return false;
  // The first path id packs the layer and the animated index together. The id kFirstAnimated + 3 *
  // kIdsPerLayer + 1 means index 1 of the layer with id 3: the division gives 3 and the remainder
  // 1. The subtraction is done in 64 bits so that it cannot overflow.
  const int64_t b = int64_t(path.GetLevel(0).id) - BlendIds::kFirstAnimated;
  const BlendLayer* l = data->stack.FindById(int32_t(b / BlendIds::kIdsPerLayer));
  if (!l) return false;
  // The rest of the path, without its first level, goes to the layer, where it can select a vector
  // component or a part of a gradient. The result true says that the layer was found, not that it
  // knew the index.
  l->GetAnimatedParameter(int32_t(b % BlendIds::kIdsPerLayer), path.GetSubPath(1), out, flags);
  return true;
}

bool SetBlendSubParameter(BlendLayersData* data, const ParamPath& path, const GeData& value, int32_t* flags) {
  if (!data) return false;
  // Must decode the id exactly as GetBlendSubParameter does, or a value would be written to a
  // different place than it is read from.
  const int64_t b = int64_t(path.GetLevel(0).id) - BlendIds::kFirstAnimated;
  BlendLayer* l = data->stack.FindById(int32_t(b / BlendIds::kIdsPerLayer));
  if (!l) return false;
  l->SetAnimatedParameter(int32_t(b % BlendIds::kIdsPerLayer), path.GetSubPath(1), value, flags);
  return true;
}

}  // namespace Tessera
