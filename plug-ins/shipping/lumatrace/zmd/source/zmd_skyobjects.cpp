// The sky objects value: its elements, their stored form and the value's
// six operations.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tessera/BaseBitmap.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"
#include "tessera/SkyObjects.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The amount of an element stored before amounts were: single-precision 0.1.
constexpr double kDefaultAmount = static_cast<double>(0.1f);

// Expects lo <= hi. With 0 and 1, for example, 1.5 gives 1 and -0.2 gives 0.
double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A float parameter also takes an integer.
double FloatOf(const GeData& value) {
  return value.GetType() == kDataInt ? static_cast<double>(value.GetIntValue()) : value.GetFloat();
}

}  // namespace

// An element owns both its preview bitmap and the raw image block that ReadElement handed to it.
SkyObject::~SkyObject() {
  BaseBitmap::Free(preview);
  FreeMem(imageData);
  imageSize = 0;
}

// Every element returned here has a 20 by 20 preview. If that cannot be made the element is
// deleted again, so callers get either a complete element or null.
SkyObject* SkyObjects::AllocElement() {
  auto* e = HeapNew<SkyObject>();
  if (!e) return nullptr;
  e->preview = BaseBitmap::Alloc();
  if (!e->preview || e->preview->Init(20, 20, 24, 2, 0) != 1) {
    HeapDelete(e);
    return nullptr;
  }
  return e;
}

void SkyObjects::FreeElement(SkyObject** slot) {
  if (!slot) return;
  HeapDelete(*slot);
  *slot = nullptr;
}

// Builds a new element with its own preview and copies the picture into it, so the two share no
// bitmap. The raw imageData block is not copied; WriteElement can take the picture from the
// preview instead.
SkyObject* SkyObjects::CopyElement(const SkyObject* s, TransArray*) const {
  // The cast is needed because AllocElement is not const, although it changes nothing in the list.
  SkyObject* e = const_cast<SkyObjects*>(this)->AllocElement();
  if (!e) return nullptr;
  e->verticalAngle = s->verticalAngle;
  e->horizontalAngle = s->horizontalAngle;
  e->angularSize = s->angularSize;
  e->name = s->name;
  e->imageFile = s->imageFile;
  e->secondaryFile = s->secondaryFile;
  e->option = s->option;
  e->enabled = s->enabled;
  if (s->preview && e->preview) s->preview->CopyTo(e->preview);
  e->amount = s->amount;
  return e;
}

// The numbers must match exactly, without a tolerance. The preview, the raw image block and the id
// do not count.
bool SkyObjects::ElementsEqual(const SkyObject* a, const SkyObject* b) const {
  return a->verticalAngle == b->verticalAngle && a->horizontalAngle == b->horizontalAngle &&
         a->angularSize == b->angularSize && a->name == b->name && a->imageFile == b->imageFile &&
         a->secondaryFile == b->secondaryFile && a->option == b->option && a->enabled == b->enabled &&
         a->amount == b->amount;
}

// The order is the file format and must match ReadElement. Amount and secondary file stand last
// because they were added at levels 1 and 2, so a reader of an older level can stop before them.
bool SkyObjects::WriteElement(HyperFile* hf, const SkyObject* e) const {
  hf->WriteFloat(e->verticalAngle);
  hf->WriteFloat(e->horizontalAngle);
  hf->WriteFloat(e->angularSize);
  hf->WriteString(e->name);
  hf->WriteFilename(e->imageFile);
  hf->WriteBool(e->option);
  hf->WriteBool(e->enabled);
  // The block kept from reading has priority, then the preview's pixels. With neither, an empty
  // block is still written, because the reader expects one at this place.
  if (e->imageData && e->imageSize > 0) {
    hf->WriteMemory(e->imageData, e->imageSize);
  } else if (e->preview && e->preview->GetRawData() && e->preview->GetRawSize() > 0) {
    const int64_t n = e->preview->GetRawSize();
    auto* copy = static_cast<uint8_t*>(AllocMem(n));
    if (!copy) return false;
    std::memcpy(copy, e->preview->GetRawData(), static_cast<size_t>(n));
    hf->WriteMemory(copy, n);
    FreeMem(copy);
  } else {
    hf->WriteMemory(nullptr, 0);
  }
  hf->WriteFloat(e->amount);
  hf->WriteFilename(e->secondaryFile);
  return true;
}

// The level decides how much follows the image block: at 0 nothing, at 1 the amount, from 2 on the
// secondary file as well. Fields that are not in the stream get a default, so an element that is
// reused does not keep old values.
bool SkyObjects::ReadElement(HyperFile* hf, SkyObject* e, int32_t level) {
  hf->ReadFloat(&e->verticalAngle);
  hf->ReadFloat(&e->horizontalAngle);
  hf->ReadFloat(&e->angularSize);
  hf->ReadString(&e->name);
  hf->ReadFilename(&e->imageFile);
  hf->ReadBool(&e->option);
  hf->ReadBool(&e->enabled);
  void* block = nullptr;
  int64_t size = 0;
  if (!hf->ReadMemory(&block, &size)) return false;
  // The image size is a 32-bit count: a larger block is not this value's.
  if (size > INT32_MAX) {
    // The block has no owner yet at this point, so it is freed here before the element is refused.
    FreeMem(block);
    return false;
  }
  // The element takes over the new block, so its previous one has to go first.
  FreeMem(e->imageData);
  e->imageData = static_cast<uint8_t*>(block);
  e->imageSize = static_cast<int32_t>(size);
  if (e->preview && e->imageData && e->imageSize > 0) e->preview->SetRawData(e->imageData, e->imageSize);
  if (level >= 1)
    hf->ReadFloat(&e->amount);
  else
    e->amount = kDefaultAmount;
  if (level >= 2)
    hf->ReadFilename(&e->secondaryFile);
  else
    e->secondaryFile = FilePath();
  return true;
}

// Goes by the stored id and not by the position, so an id stays valid when elements before it are
// removed.
SkyObject* SkyObjects::FindElement(int32_t elementId) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (SkyObject* e = GetAt(i); e && e->id == elementId) return e;
  return nullptr;
}

// One number encodes both element and field. If there were 100 ids per element, an offset of 305
// would mean element 3, field 5. A field that is not listed still gives true for an existing
// element, but out and flags stay untouched.
bool SkyObjects::GetElementParameter(const ParamPath& path, GeData* out, int32_t* flags) const {
  const int32_t d = path.GetLevel(0).id - SkyObjectIds::kFirstParameter;
  SkyObject* e = FindElement(d / SkyObjectIds::kIdsPerElement);
  if (!e) return false;
  GeData value;
  switch (d % SkyObjectIds::kIdsPerElement) {
    case SkyObjectIds::kName: value.InitString(e->name); break;
    case SkyObjectIds::kHorizontalAngle: value.InitFloat(e->horizontalAngle); break;
    case SkyObjectIds::kVerticalAngle: value.InitFloat(e->verticalAngle); break;
    case SkyObjectIds::kAngularSize: value.InitFloat(e->angularSize); break;
    case SkyObjectIds::kAmount: value.InitFloat(e->amount); break;
    case SkyObjectIds::kEnabled: value.InitInt(e->enabled ? 1 : 0); break;
    default: return true;
  }
  if (out) *out = value;
  if (flags) *flags |= 2;
  return true;
}

// Splits the id as GetElementParameter does. Numbers outside the range are clamped and not
// refused: an amount of 1.5 is stored as 1, and a vertical angle beyond a quarter turn stops at
// it. Flag 2 is set only when a listed field was written.
bool SkyObjects::SetElementParameter(const ParamPath& path, const GeData& value, int32_t* flags) {
  const int32_t d = path.GetLevel(0).id - SkyObjectIds::kFirstParameter;
  SkyObject* e = FindElement(d / SkyObjectIds::kIdsPerElement);
  if (!e) return false;
  switch (d % SkyObjectIds::kIdsPerElement) {
    case SkyObjectIds::kName: e->name = value.GetString(); break;
    case SkyObjectIds::kHorizontalAngle: e->horizontalAngle = Clamp(FloatOf(value), -kPi, kPi); break;
    case SkyObjectIds::kVerticalAngle: e->verticalAngle = Clamp(FloatOf(value), -kPi / 2, kPi / 2); break;
    case SkyObjectIds::kAngularSize: e->angularSize = Clamp(FloatOf(value), 0, kPi); break;
    case SkyObjectIds::kAmount: e->amount = Clamp(FloatOf(value), 0, 1); break;
    case SkyObjectIds::kEnabled: e->enabled = value.GetIntValue() != 0; break;
    default: return true;
  }
  if (flags) *flags |= 2;
  return true;
}

namespace {

void* ValueCreate() { return HeapNew<SkyObjects>(); }
void ValueFree(void* p) {
  auto* v = static_cast<SkyObjects*>(p);
  HeapDelete(v);
}
bool ValueCopy(const void* s, void* d, TransArray* trans) {
  const auto* a = static_cast<const SkyObjects*>(s);
  auto* b = static_cast<SkyObjects*>(d);
  if (!a || !b) return false;
  a->CopyTo(b, trans, false);
  // Carried over separately from the elements, since ValueCompare treats a different nextId as a
  // difference.
  b->nextId = a->nextId;
  return true;
}
// Tells equal (0) from different (1) and gives no order, so it cannot be used for sorting. A null
// on either side counts as different.
int32_t ValueCompare(const void* x, const void* y) {
  const auto* a = static_cast<const SkyObjects*>(x);
  const auto* b = static_cast<const SkyObjects*>(y);
  if (!a || !b) return 1;
  return a->IsEqual(*b) && a->nextId == b->nextId ? 0 : 1;
}
// Elements first, then nextId; ValueRead relies on this order.
bool ValueWrite(const void* p, HyperFile* hf) {
  const auto* v = static_cast<const SkyObjects*>(p);
  if (!v->Write(hf, 2)) return false;
  return hf->WriteInt32(v->nextId);
}
bool ValueRead(void* p, HyperFile* hf, int32_t level) {
  auto* v = static_cast<SkyObjects*>(p);
  if (!v || !v->Read(hf, true)) return false;
  // Values of level 0 carry neither usable ids nor a nextId. The elements are numbered by
  // position: three of them get 0, 1 and 2, and nextId becomes 3. Reading a nextId here would take
  // bytes that belong to whatever follows.
  if (level < 1) {
    for (int32_t i = 0; i < v->GetCount(); ++i)
      if (SkyObject* e = v->GetAt(i)) e->id = i;
    v->nextId = v->GetCount();
    return true;
  }
  return hf->ReadInt32(&v->nextId);
}
bool ValueGetSub(const void* p, const ParamPath& path, GeData* out, int32_t* flags) {
  return p && static_cast<const SkyObjects*>(p)->GetElementParameter(path, out, flags);
}
bool ValueSetSub(void* p, const ParamPath& path, const GeData& value, int32_t* flags) {
  return p && static_cast<SkyObjects*>(p)->SetElementParameter(path, value, flags);
}

}  // namespace

CustomDataType SkyObjectsCustomType() {
  CustomDataType t = MakeCustomDataType(SkyObjectIds::kTypeId, 0, ValueCreate, ValueFree, ValueCopy, ValueCompare,
                                        ValueWrite, ValueRead);
  // The two access functions are not part of the MakeCustomDataType call and are set afterwards;
  // they make single fields of an element reachable by id.
  t.getSub = ValueGetSub;
  t.setSub = ValueSetSub;
  return t;
}

}  // namespace Tessera
