// Volume builders, volume groups and Voronoi fractures (each with a private
// list of objects) and point generators.
#include "tessera/BaseContainer.h"
#include "tessera/BaseObject.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/ItemTreeValue.h"
#include "tessera/ObjectKinds.h"

namespace Tessera {
namespace {

// Stores an ItemTreeValue under id whose link target is the node itself. If the custom data cannot
// be fetched, the tree is still stored, just without a target; the only failure reported is that
// of InitCustomEmpty.
bool SetObjectTree(BaseList2D* node, int32_t id) {
  GeData tree;
  if (!tree.InitCustomEmpty(ItemTreeValue::kTypeId)) return false;
  if (auto* value = static_cast<ItemTreeValue*>(tree.GetCustomData())) value->SetLinkTarget(node);
  node->GetDataContainer()->SetData(id, tree);
  return true;
}

// A null list counts as a failed read, so PrepareList must have run before a list chunk can be
// read.
bool ReadList(HyperFile* hf, RootList2D* list) { return list && list->ReadNodeChunks(hf, true); }

}  // namespace

// Allocates the list on the first call and reuses it afterwards. Flushing makes a repeated Init
// start from an empty list instead of adding to the old one.
bool ObjectListData::PrepareList(BaseList2D* node) {
  if (!list_) list_ = AppAllocRootObject();
  if (!list_ || !node) return false;
  list_->SetOwner(node);
  list_->FlushAll();
  return true;
}

// A source without a list succeeds and copies nothing. Otherwise the destination needs a list of
// its own already, because none is allocated here.
bool ObjectListData::CopyList(const ObjectListData* dest, int32_t flags, TransArray* trans) const {
  if (!list_) return true;
  return dest->list_ && list_->CopyTo(dest->list_, flags, trans);
}

// ---------------------------------------------------------------------------
// Volume builder and group

bool VolumeBuilderData::Init(BaseList2D* node) {
  if (!PrepareList(node)) return false;
  BaseContainer* c = node->GetDataContainer();
  c->SetFloat(6000, 10);
  for (int32_t id : {6001, 6002, 6024, 6025}) c->SetInt32(id, 2);
  c->SetBool(6022, true);
  c->SetInt32(6020, 1);
  c->SetInt32(6021, 0);
  return SetObjectTree(node, 6016);
}

// Only id 6000 is handled, judged by the first path level. A value of exactly 0 is replaced, so
// this method never stores zero: 0 becomes 0.001, while 10 and negative values pass unchanged.
bool VolumeBuilderData::SetParameter(const ParamPath& id, const GeData& value) {
  if (id.GetLevel(0).id != 6000 || !GetNode()) return false;
  const double v = value.GetFloat();
  GetNode()->GetDataContainer()->SetFloat(6000, v == 0 ? 0.001 : v);
  return true;
}

// Level 0 data holds no object list, so nothing is read and the call succeeds; from level 1 on the
// list must be readable.
bool VolumeBuilderData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (!hf) return false;
  return level < 1 || ReadList(hf, list_);
}

bool VolumeBuilderData::Write(HyperFile* hf) { return !list_ || list_->WriteChunk(hf, ObjectKindIds::kObjectListChunk); }

bool VolumeBuilderData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<VolumeBuilderData*>(dest);
  return d && CopyList(d, flags, trans);
}

bool VolumeGroupData::Init(BaseList2D* node) {
  if (!PrepareList(node)) return false;
  return SetObjectTree(node, 6001);
}

// Here the list is read at every level, unlike in the volume builder, and only the switch after it
// depends on the level.
bool VolumeGroupData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (!GetNode() || !hf || !ReadList(hf, list_)) return false;
  // A stored switch may say that the rest of the chunk is to be passed
  // over: the element's chunk reader does that after every node data, so
  // skipping here as well would pass over the chunks that follow.
  if (level >= 1) {
    bool rest = false;
    if (!hf->ReadBool(&rest)) return false;
  }
  return true;
}

bool VolumeGroupData::Write(HyperFile* hf) {
  if (!GetNode() || !hf || !list_) return false;
  // The trailing false is the switch that ReadData expects after the list from level 1 on, so the
  // two writes must keep this order.
  return list_->WriteChunk(hf, ObjectKindIds::kObjectListChunk) && hf->WriteBool(false);
}

bool VolumeGroupData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<VolumeGroupData*>(dest);
  // The extra test of list_ makes a missing source list a failure; CopyList alone would accept it.
  return d && list_ && CopyList(d, flags, trans);
}

// ---------------------------------------------------------------------------
// Voronoi fracture

bool CloneryFractureVoronoiObject::Init(BaseList2D* node) {
  if (!PrepareList(node)) return false;
  flag_ = false;
  indicesPresent_ = false;
  indexCount_ = 0;
  if (!links_.Resize(kSlots)) return false;
  for (int32_t i = 0; i < kSlots; ++i) {
    LinkSlot* s = links_.At(i);
    // The link a slot already holds is released before a new one takes its place, so a second Init
    // does not leak it.
    BaseLink::Free(s->link);
    if (!(s->link = BaseLink::Alloc())) return false;
  }
  return true;
}

void CloneryFractureVoronoiObject::Free(BaseList2D*) {
  DeleteList();
  links_.Free();
}

// The order is list, flag, first six links, slot count, child positions, remaining links, closing
// switch. ReadData consumes them in the same order, one link per index, so it relies on Init
// having put a link into every slot.
bool CloneryFractureVoronoiObject::Write(HyperFile* hf) {
  BaseList2D* owner = GetNode();
  if (!owner || !hf || !list_) return false;
  if (!list_->WriteChunk(hf, ObjectKindIds::kObjectListChunk) || !hf->WriteBool(flag_)) return false;
  const int32_t n = links_.GetCount();
  for (int32_t i = 0; i < 6 && i < n; ++i)
    if (BaseLink* l = links_.At(i)->link; l && !l->Write(hf)) return false;
  if (!hf->WriteInt32(n)) return false;
  for (int32_t i = 0; i < n; ++i) {
    BaseLink* l = links_.At(i)->link;
    GeListNode* target = l ? l->GetTarget() : nullptr;
    // The position is the target's index among the owner's direct children: a target that is the
    // third child gives 2. An empty link, or a target that is not a direct child, gives -1.
    int32_t position = -1, k = 0;
    for (GeListNode* c = target ? owner->GetFirstChild() : nullptr; c; c = c->GetNext(), ++k)
      if (c == target) {
        position = k;
        break;
      }
    if (!hf->WriteInt32(position)) return false;
  }
  for (int32_t i = 6; i < n; ++i)
    if (BaseLink* l = links_.At(i)->link; l && !l->Write(hf)) return false;
  return hf->WriteBool(false);
}

// Each level adds to what is stored: the list from 1, the flag from 2, the positions from 4, the
// links past the sixth from 6 and the closing switch from 7. Below level 7 the result is false,
// though the members keep what was read.
bool CloneryFractureVoronoiObject::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (!GetNode() || !hf) return false;
  if (level >= 1) {
    if (!ReadList(hf, list_)) return false;
    flag_ = false;
  }
  if (level >= 2 && !hf->ReadBool(&flag_)) return false;
  // Level 4 is the exception: its data has no links between the flag and the count, so reading
  // them there would consume the positions.
  if (level == 3 || level >= 5) {
    for (int32_t i = 0; i < 6; ++i) {
      BaseLink dropped;
      // A link without a slot to go to is read into a temporary, which keeps the stream in step
      // for what follows.
      BaseLink* l = i < links_.GetCount() && links_.At(i)->link ? links_.At(i)->link : &dropped;
      if (!l->Read(hf)) return false;
    }
  }
  if (level >= 4) {
    indicesPresent_ = true;
    if (!hf->ReadInt32(&indexCount_) || !hf->CountFits(indexCount_, 5)) return false;
    for (int32_t i = 0; i < indexCount_; ++i) {
      int32_t v = 0;
      if (!hf->ReadInt32(&v)) return false;
      // A value that cannot be appended is dropped but has still been read, so the next read
      // starts at the right place. indexCount_ keeps the stored number, which the link loop below
      // needs.
      if (IndexSlot* s = indices_.Append()) s->value = v;
    }
  }
  if (level >= 6) {
    // The stored count, not the current number of slots, says how many links follow: a count of 8
    // means links 6 and 7, and a count of 6 or less means none.
    for (int32_t i = 6; i < indexCount_; ++i) {
      BaseLink dropped;
      BaseLink* l = i < links_.GetCount() && links_.At(i)->link ? links_.At(i)->link : &dropped;
      if (!l->Read(hf)) return false;
    }
  }
  // The rest of the chunk, whatever the switch says, is passed over by the
  // element's chunk reader (see the volume group).
  if (level >= 7) {
    bool rest = false;
    hf->ReadBool(&rest);
  }
  return level >= 7;
}

bool CloneryFractureVoronoiObject::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<CloneryFractureVoronoiObject*>(dest);
  if (!d || !CopyList(d, flags, trans)) return false;
  d->flag_ = flag_;
  // Links are filled in place, and only for slots that both sides have, so the destination must
  // already own its link objects.
  for (int32_t i = 0; i < links_.GetCount() && i < d->links_.GetCount(); ++i) {
    BaseLink* from = links_.At(i)->link;
    BaseLink* to = d->links_.At(i)->link;
    if (from && to) from->CopyTo(to, &trans);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Point generator

bool PointGenerator::Init(BaseList2D* node) {
  if (!node) return false;
  // -1 means that no mode has been chosen. SetParameter accepts only 1 and 2, so it can never
  // bring this state back.
  mode_ = -1;
  BaseContainer* c = node->GetDataContainer();
  c->SetInt32(6002, 1);
  c->SetBool(6009, true);
  c->SetBool(6038, false);
  c->SetVector(6012, Vector(0, 0, 0));
  c->SetVector(6013, Vector(1, 1, 1));
  c->SetVector(6014, Vector(0, 0, 0));
  // The float literal is widened to double, so the stored value is about 0.1599999964 and does not
  // compare equal to the double 0.16.
  c->SetFloat(6003, double(0.16f));
  const int32_t ints[][2] = {{6004, 1}, {6005, 2}, {6006, 2}, {6007, 20}, {6008, 12345}, {6022, 830}};
  for (const auto& r : ints) c->SetInt32(r[0], r[1]);
  c->SetFloat(6029, 1);
  c->SetFloat(6030, 1);
  c->SetBool(6031, true);
  const int32_t more[][2] = {{6033, 2}, {6035, 1}, {6036, 100}, {6019, 20}, {6020, 12345}};
  for (const auto& r : more) c->SetInt32(r[0], r[1]);
  c->SetFloat(6021, 0);
  c->SetBool(1036851, true);
  node->ChangeBit(82, 1);
  node->ChangeBit(63, 1);
  return true;
}

// The mode is handed over through out alone; the result is false whether or not out was filled.
bool PointGenerator::GetParameter(const ParamPath& id, GeData* out) {
  if (id.GetLevel(0).id == 5999 && out) *out = GeData(mode_);
  return false;
}

// Values other than 1 and 2 are ignored: setting 3 while the mode is 1 leaves it at 1. The result
// is false either way.
bool PointGenerator::SetParameter(const ParamPath& id, const GeData& value) {
  if (id.GetLevel(0).id == 5999) {
    const int32_t v = value.GetIntValue();
    if (v == 1 || v == 2) mode_ = v;
  }
  return false;
}

// The mode is taken as stored, without the check in SetParameter, because -1 has to survive saving
// and loading too.
bool PointGenerator::ReadData(HyperFile* hf, int32_t, int32_t) { return hf->ReadInt32(&mode_); }
bool PointGenerator::Write(HyperFile* hf) { return hf->WriteInt32(mode_); }

// A destination of another type is left alone and still counts as success, unlike in the
// list-based classes above.
bool PointGenerator::CopyTo(PrivateChunk* dest, int32_t, TransArray*) {
  if (auto* d = dynamic_cast<PointGenerator*>(dest)) d->mode_ = mode_;
  return true;
}

}  // namespace Tessera
