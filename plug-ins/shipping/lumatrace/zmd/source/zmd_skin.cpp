// Skin objects: bind data with a copy of the points of every bound point
// object, rebuilt from the skin's object list.
#include <cstring>

#include "tessera/BaseObject.h"
#include "tessera/CustomData.h"
#include "tessera/HyperFile.h"
#include "tessera/LinkList.h"
#include "tessera/ObjectKinds.h"
#include "tessera/PolygonObject.h"

namespace Tessera {
namespace {

// Set on the stream by SkinObjectData::Write when an entry cannot be stored.
constexpr int32_t kErrWrite = -4;
// Parameter that holds the LinkListData: Init creates it and RebuildBindData reads the bound
// elements from it.
constexpr int32_t kObjectList = 2004;
constexpr int32_t kPointObjectClass = 5156;

// Elements sorted by address, without duplicates.
struct ElementSet {
  struct Slot {
    BaseList2D* e = nullptr;
    void TakeFrom(Slot& o) { e = o.e; }
  };
  OwnedBlock<Slot> items;
  // Scans for the first slot whose address is not lower, so a duplicate is found right there and
  // counts as success; false means that the append failed. Adding 20 to 10, 30 stops at slot 1,
  // appends a slot, moves 30 to slot 2 and stores 20 in slot 1.
  bool Add(BaseList2D* e) {
    int32_t at = 0;
    while (at < items.GetCount() && items.At(at)->e < e) ++at;
    if (at < items.GetCount() && items.At(at)->e == e) return true;
    if (!items.Append()) return false;
    for (int32_t k = items.GetCount() - 1; k > at; --k) items.At(k)->e = items.At(k - 1)->e;
    items.At(at)->e = e;
    return true;
  }
};

// An empty source is a success with a null block, so callers must take the point count from the
// block and not from n. False means that the allocation failed. The caller owns the block.
bool CopyPoints(const Vector* from, int32_t n, Vector** to) {
  *to = nullptr;
  if (n <= 0 || !from) return true;
  *to = static_cast<Vector*>(AllocMemClear(int64_t(n) * int64_t(sizeof(Vector))));
  if (!*to) return false;
  std::memcpy(static_cast<void*>(*to), from, sizeof(Vector) * size_t(n));
  return true;
}

}  // namespace

bool SkinObjectData::Init(BaseList2D* node) {
  if (!node) return false;
  BaseContainer* c = node->GetDataContainer();
  IntPairFlagData pair;
  pair.value0 = 4;
  pair.value1 = -1;
  GeData v;
  // The custom value is built before the first store, so a failure here leaves the container as it
  // was.
  if (!v.InitCustom(IntPairFlagData::kTypeId, &pair)) return false;
  c->SetData(2009, v);
  c->SetInt32(2000, 0);
  c->SetInt32(2001, 1);
  c->SetFloat(2002, 0.5);
  c->SetInt32(2005, 1);
  c->SetInt32(2007, 1);
  c->SetInt32(2008, 0);
  value_ = -1;
  GeData list;
  if (!list.InitCustomEmpty(LinkListData::kTypeId)) return false;
  node->SetParameter(ParamPath(kObjectList), list);
  // The list went in through the node's SetParameter, so its arrival is checked in the container,
  // where RebuildBindData will look for it.
  return c->GetCustomData(kObjectList, LinkListData::kTypeId) != nullptr;
}

// Stores the count, then u1, the link and the points of each entry, in the order ReadData takes
// them. The fields i1 and u2 are not stored. An entry without a link fails the whole write,
// because the reader expects a link for every counted entry.
bool SkinObjectData::Write(HyperFile* hf) {
  if (!hf->WriteInt32(entries_.GetCount())) return false;
  for (int32_t i = 0; i < entries_.GetCount(); ++i) {
    const SkinBindEntry* e = entries_.At(i);
    if (!e->record.link || !hf->WriteUInt32(e->record.u1) || !e->record.link->Write(hf) ||
        !hf->WriteVectors(e->points, e->pointCount)) {
      hf->SetError(kErrWrite);
      return false;
    }
  }
  return true;
}

// A level below 1 holds nothing to read. On a later failure the entries read so far stay in the
// array, and flag 2 is already set.
bool SkinObjectData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (level < 1) return true;
  int32_t n = 0;
  if (!hf->ReadInt32(&n) || !hf->CountFits(n, 9)) return false;
  flags_ |= 2;
  for (int32_t i = 0; i < n; ++i) {
    SkinBindEntry* e = entries_.Append();
    if (!e || !(e->record.link = BaseLink::Alloc())) return false;
    if (!hf->ReadUInt32(&e->record.u1) || !e->record.link->Read(hf)) return false;
    // Files above 11599 hold what Write stores now. Older ones hold a count, followed by an array
    // only when that count is not zero; reading an array after a zero would take the bytes of the
    // next entry. The number kept is the one the array reports.
    if (hf->GetFileVersion() > 11599) {
      if (!hf->ReadVectors(&e->points, &e->pointCount)) return false;
    } else {
      int32_t count = 0;
      if (!hf->ReadInt32(&count)) return false;
      if (count != 0) {
        Vector* block = nullptr;
        int32_t got = 0;
        if (!hf->ReadVectorArray(&block, &got)) return false;
        e->points = block;
        e->pointCount = block ? got : 0;
      }
    }
  }
  return true;
}

// The destination must belong to a skin node. Its entries are freed first, which is why a copy
// onto itself returns before that. A failure part way leaves the entries copied so far.
bool SkinObjectData::CopyTo(PrivateChunk* dest, int32_t, TransArray* trans) {
  if (dest == this) return true;
  auto* d = dynamic_cast<SkinObjectData*>(dest);
  if (!d || !d->GetNode() || d->GetNode()->GetType() != ObjectKindIds::kSkin) return false;
  d->entries_.Free();
  d->flags_ |= 1;
  d->value_ = -1;
  for (int32_t i = 0; i < entries_.GetCount(); ++i) {
    const SkinBindEntry* s = entries_.At(i);
    SkinBindEntry* t = d->entries_.Append();
    if (!t) return false;
    if (s->record.link) {
      if (!(t->record.link = BaseLink::Alloc())) return false;
      // With a translation table the link is routed through it and can end at the copied object;
      // without one it shares the source's target.
      s->record.link->CopyTo(t->record.link, &trans);
    }
    t->record.u1 = s->record.u1, t->record.i1 = s->record.i1, t->record.u2 = s->record.u2;
    if (!CopyPoints(s->points, s->pointCount, &t->points)) return false;
    // Count and block must agree, since RebuildBindData copies pointCount vectors out of the
    // block.
    t->pointCount = t->points ? s->pointCount : 0;
  }
  return true;
}

// A change of 2005 or 2006 triggers a rebuild when the container holds 0 for 2005 and true for
// 2006. The passed value is not looked at, and the result is false on every path.
bool SkinObjectData::SetParameter(const ParamPath& id, const GeData&) {
  const int32_t first = id.GetLevel(0).id;
  BaseContainer* c = GetNode() ? GetNode()->GetDataContainer() : nullptr;
  if ((first == 2005 || first == 2006) && c && c->GetInt32(2005) == 0 && c->GetBool(2006)) RebuildBindData();
  return false;
}

// Works in four passes: collect the objects from the list, drop entries that no longer fit, add
// entries for objects without one, then put the stored points back into the objects.
bool SkinObjectData::RebuildBindData() {
  BaseContainer* c = GetNode() ? GetNode()->GetDataContainer() : nullptr;
  auto* list = c ? static_cast<LinkListData*>(c->GetCustomData(kObjectList, LinkListData::kTypeId)) : nullptr;
  if (!list) return false;
  ElementSet objects, tags;
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    auto* e = dynamic_cast<BaseList2D*>(list->GetElement(i));
    bool ok = true;
    // A weight tag stands for the object that owns it. Listing both the tag and its object is
    // harmless, because the set keeps one of them.
    if (auto* tag = dynamic_cast<BaseTag*>(e)) {
      if (tag->GetType() == ObjectKindIds::kWeightTag && tag->GetOwningObject())
        ok = objects.Add(tag->GetOwningObject()) && tags.Add(tag);
    } else if (auto* object = dynamic_cast<BaseObject*>(e)) {
      ok = objects.Add(object);
      for (GeListNode* t = object->GetFirstTag(); ok && t; t = t->GetNext())
        if (static_cast<BaseTag*>(t)->GetType() == ObjectKindIds::kWeightTag) ok = tags.Add(static_cast<BaseTag*>(t));
    }
    if (!ok) {
      entries_.Free();
      return false;
    }
  }
  // With nothing collected the existing entries stay untouched.
  if (objects.items.GetCount() == 0) return true;
  auto pointObject = [](BaseList2D* e) -> PointObject* {
    return e && e->IsInstanceOf(kPointObjectClass) ? dynamic_cast<PointObject*>(e) : nullptr;
  };
  auto collected = [&](const BaseList2D* e) {
    for (int32_t k = 0; k < objects.items.GetCount(); ++k)
      if (objects.items.At(k)->e == e) return true;
    return false;
  };
  // Runs backwards because RemoveAt shifts the later entries down. An entry stored with 8 points
  // whose object now has 9 is unmatched: it loses its points, is removed for lacking them, and is
  // made anew in the next pass.
  for (int32_t i = entries_.GetCount() - 1; i >= 0; --i) {
    SkinBindEntry* e = entries_.At(i);
    auto* target = e->record.link ? dynamic_cast<BaseList2D*>(e->record.link->GetTarget()) : nullptr;
    PointObject* po = pointObject(target);
    const bool matched = target && collected(target) && po && po->GetPointCount() == e->pointCount;
    if (!matched) e->ReleasePoints();
    if (!e->points) entries_.RemoveAt(i);
  }
  for (int32_t k = 0; k < objects.items.GetCount(); ++k) {
    PointObject* po = pointObject(objects.items.At(k)->e);
    if (!po) continue;
    bool has = false;
    for (int32_t i = 0; i < entries_.GetCount() && !has; ++i)
      has = entries_.At(i)->record.link && entries_.At(i)->record.link->GetTarget() == po;
    // An object that kept its entry also keeps its older stored points; only a new entry takes the
    // object's present points.
    if (has) continue;
    SkinBindEntry* e = entries_.Append();
    if (!e || !(e->record.link = BaseLink::Alloc())) return false;
    e->record.link->SetTarget(po);
    e->record.i1 = po->ComputeGeometryChecksum();
    if (!CopyPoints(po->GetPoints(), po->GetPointCount(), &e->points)) return false;
    e->pointCount = e->points ? po->GetPointCount() : 0;
  }
  for (int32_t i = 0; i < entries_.GetCount(); ++i) {
    SkinBindEntry* e = entries_.At(i);
    PointObject* po = pointObject(e->record.link ? dynamic_cast<BaseList2D*>(e->record.link->GetTarget()) : nullptr);
    // The counts are compared again because the copy writes pointCount vectors into the object's
    // own array.
    if (po && e->points && po->GetPointCount() == e->pointCount && po->GetPointsWritable())
      std::memcpy(static_cast<void*>(po->GetPointsWritable()), e->points, sizeof(Vector) * size_t(e->pointCount));
  }
  return true;
}

}  // namespace Tessera
