// Field lists: field layers, their list head, and the custom value that
// holds a tree of them.
#include "tessera/FieldList.h"

#include "tessera/BaseFile.h"
#include "tessera/HyperFile.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

// The chunk an element's list of children is stored in.
constexpr int32_t kChildList = 110100;
// FieldlayerRootNode::Read skips a chunk with this id, which would otherwise be taken for the kind
// of a layer to create.
constexpr int32_t kNodeChunk = 110069;
constexpr int32_t kListHeadChunk = 110063;
// Every FieldLayer answers to this type in IsInstanceOf, whatever its own kind.
constexpr int32_t kElementBase = 110050;
// Flag bits an old field list's flags may not keep.
constexpr int32_t kOldFlagsCleared = 0x2 | 0x4 | 0x8 | 0x100;

// Null for a null node and for a node that is not a layer, so callers must test the result.
FieldLayer* AsLayer(GeListNode* n) { return dynamic_cast<FieldLayer*>(n); }

FieldLayer* ParentLayer(const FieldLayer* l) { return dynamic_cast<FieldLayer*>(l->GetParent()); }

// One step of two depth-first walks taken together; false when the trees
// part (one side has a next layer where the other has none).
bool StepTogether(FieldLayer** a, FieldLayer** b) {
  FieldLayer* ac = (*a)->GetFirstChildLayer();
  FieldLayer* bc = (*b)->GetFirstChildLayer();
  // The negations turn the pointers into "is there one", so this compares presence and not
  // identity.
  if (!ac != !bc) return false;
  if (ac) {
    *a = ac, *b = bc;
    return true;
  }
  // Neither side has a child, so both walks climb in step until an ancestor has a next layer. From
  // the last child of the first top layer, that leads to the second top layer.
  for (FieldLayer *x = *a, *y = *b; x && y; x = ParentLayer(x), y = ParentLayer(y)) {
    FieldLayer* xn = x->GetNextLayer();
    FieldLayer* yn = y->GetNextLayer();
    if (!xn != !yn) return false;
    if (xn) {
      *a = xn, *b = yn;
      return true;
    }
    // One walk has reached its top level while the other still has a parent: the depths differ.
    if (!ParentLayer(x) != !ParentLayer(y)) return false;
  }
  *a = *b = nullptr;
  // Both walks ended together. Null in both ends the caller's loop, and true tells this apart from
  // trees that part.
  return true;
}

// Compares the arrangement of two sibling lists and their children, not kinds or settings. Two
// empty lists have the same shape. FieldListData::CopyTo needs this answer before it changes
// anything in the target.
bool SameShape(FieldLayer* a, FieldLayer* b) {
  for (; a && b; a = a->GetNextLayer(), b = b->GetNextLayer())
    if (!SameShape(a->GetFirstChildLayer(), b->GetFirstChildLayer())) return false;
  return !a && !b;
}

// Deletes the layers whose flags carry kDroppedOnRead, at any depth. Children are searched only
// below nodes that stay.
void RemoveDropped(RootList2D* list) {
  if (!list) return;
  for (GeListNode* n = list->GetFirst(); n;) {
    // Taken before the node may be unlinked and deleted; afterwards its next pointer could no
    // longer be read.
    GeListNode* next = n->GetNext();
    FieldLayer* l = AsLayer(n);
    if (l && (l->GetLayerFlags() & FieldListIds::kDroppedOnRead)) {
      GeListNode::Unlink(n);
      DeleteObj(n);
    } else {
      RemoveDropped(n->GetChildList());
    }
    n = next;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Layers

FieldLayer::FieldLayer(int32_t kind) : PluginNode(kind) {
  // The child list is a FieldlayerRootNode so that child chunks reach its Read, which creates
  // layers from them.
  SetChildList(new FieldlayerRootNode(this));
  link_ = BaseLink::Alloc();
}

bool FieldLayer::IsInstanceOf(int32_t type) const {
  return type == GetType() || type == kElementBase || PluginNode::IsInstanceOf(type);
}

// The test behind both Differs and the in-place branch of FieldListData::CopyTo, which skips a
// layer when this returns true. A setting added to the class has to be added here too, or a change
// to it goes unnoticed by both.
bool FieldLayer::HasSameSettings(const FieldLayer& o) const {
  return mode_ == o.mode_ && mask_ == o.mask_ && weight_ == o.weight_ && setting_ == o.setting_ &&
         GetType() == o.GetType();
}

bool FieldLayer::Read(HyperFile* hf, int32_t id, int32_t level) {
  // Child layers are read as layers, not as plain plug-in nodes.
  if (id == kChildList && GetChildList()) return GetChildList()->Read(hf, id, level);
  if (PluginNode::Read(hf, id, level)) return true;
  // The base class has had its chance, so a chunk other than the layer's own is refused here, as
  // is a negative level.
  if (id != FieldListIds::kLayerChunk || level < 0) return false;
  bool ignored = false;
  // Write puts a false between mode and weight. It is read and thrown away to keep the stream in
  // step.
  if (!hf->ReadInt32(&mode_) || !hf->ReadBool(&ignored) || !hf->ReadFloat(&weight_) || !hf->ReadInt32(&setting_))
    return false;
  // Stored modes 5 and 10 become 32 and 33 at every level; other values stay as read.
  if (mode_ == 5) mode_ = 32;
  else if (mode_ == 10) mode_ = 33;
  // The level tells which fields follow: level 0 has neither mask nor layer flags, level 1 has the
  // mask, level 2 and up have both. A field that is not there keeps the value the layer already
  // had.
  if (level >= 1 && !hf->ReadInt32(&mask_)) return false;
  if (level >= 2 && !hf->ReadInt32(&layerFlags_)) return false;
  // Moves past whatever is left of the chunk, so a higher level with more fields at its end can
  // still be read.
  return hf->SkipChunk();
}

bool FieldLayer::Write(HyperFile* hf) {
  PluginNode::Write(hf);
  // The order must match Read: mode, the unused bool, weight, setting, mask, layer flags. The
  // chain stops at the first write that fails. Level 3 meets both level tests in Read.
  hf->WriteChunkStart(FieldListIds::kLayerChunk, 3) && hf->WriteInt32(mode_) && hf->WriteBool(false) &&
      hf->WriteFloat(weight_) && hf->WriteInt32(setting_) && hf->WriteInt32(mask_) &&
      hf->WriteInt32(layerFlags_) && hf->WriteChunkEnd();
  // Failures stay in the stream's error.
  return true;
}

bool FieldLayer::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (!PluginNode::CopyTo(dest, flags, trans)) return false;
  // A target of another class is refused, though the base class has already copied its part by
  // then.
  auto* d = dynamic_cast<FieldLayer*>(dest);
  if (!d) return false;
  d->mode_ = mode_;
  d->weight_ = weight_;
  d->setting_ = setting_;
  d->mask_ = mask_;
  d->layerFlags_ = layerFlags_;
  return true;
}

// Builds a new layer of the same kind, copies the settings, then clones the children one by one.
// The result is not in any list and belongs to the caller.
GeListNode* FieldLayer::GetClone(int32_t flags, TransArray* trans) {
  auto* n = Create(GetType());
  if (!n) return nullptr;
  // Children are held back from this copy because the loop below adds them; otherwise they would
  // arrive twice.
  if (!CopyTo(n, flags | kCopyNoChildren, trans)) {
    DeleteObj(n);
    return nullptr;
  }
  if (!(flags & kCopyNoChildren)) {
    for (GeListNode* c = GetFirstChild(); c; c = c->GetNext()) {
      // The flags are passed on unchanged, so each child clones its own children in the same way.
      GeListNode* clone = c->GetClone(flags, trans);
      if (!clone) {
        // One failed child gives up the whole clone, so a caller never gets a partial tree.
        DeleteObj(n);
        return nullptr;
      }
      GeListNode::InsertAsLastChild(clone, n);
    }
  }
  return n;
}

// ---------------------------------------------------------------------------
// List head

bool FieldlayerRootNode::Read(HyperFile* hf, int32_t id, int32_t level) {
  // The base class is asked first. An id it does not take, other than kNodeChunk, is used as the
  // kind of layer to create.
  if (RootPluginNode::Read(hf, id, level)) return true;
  if (id == kNodeChunk) return hf->SkipChunk();
  FieldLayer* layer = FieldLayer::Create(id);
  if (!layer) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  // The chunk's header has been read: the layer's chunks follow.
  if (!layer->ReadChunks(hf, true) || hf->GetError()) {
    // The layer is not in the list yet, so nothing else would delete it.
    DeleteObj(layer);
    return false;
  }
  InsertLast(layer);
  layer->SetDocument(hf->GetDocument());
  return true;
}

// Wraps the list in one kChildList chunk, with a chunk inside it per node. The inner chunk's id is
// the node's class type, which Read hands to FieldLayer::Create.
bool FieldlayerRootNode::Write(HyperFile* hf) {
  if (!hf->WriteChunkStart(kChildList, 0)) return false;
  for (GeListNode* m = GetFirst(); m; m = m->GetNext())
    if (!hf->WriteChunkStart(m->GetClassType(), 0) || !m->Write(hf) || !hf->WriteChunkEnd()) return false;
  return hf->WriteChunkEnd();
}

GeListNode* FieldlayerRootNode::GetClone(int32_t flags, TransArray* trans) {
  return CopyIntoFresh(this, new FieldlayerRootNode(), flags, trans);
}

// ---------------------------------------------------------------------------
// The value

FieldListData::FieldListData() : root_(new FieldlayerRootNode()) {}

// Copies in one of two ways. If both trees have the same shape, the target keeps its layer objects
// and only layers with other settings are overwritten; otherwise the whole tree is copied over.
// Two empty lists count as the same shape and skip the loop.
bool FieldListData::CopyTo(FieldListData* d, TransArray* trans) const {
  if (!root_ || !d || !d->root_) return false;
  FieldLayer* a = root_->GetFirstLayer();
  FieldLayer* b = d->root_->GetFirstLayer();
  if (SameShape(a, b)) {
    while (a && b) {
      // Copied without children, because the walk comes to each child on its own.
      if (!a->HasSameSettings(*b) && !a->CopyNodeTo(b, kCopyNoChildren, trans)) return false;
      if (!StepTogether(&a, &b)) return false;
    }
  } else if (!root_->CopyNodeTo(d->root_, 0, trans)) {
    return false;
  }
  // Set last, so a failed copy leaves the target's count and flags as they were, though some of
  // its layers may have changed.
  d->count = count;
  d->flags = flags;
  return true;
}

// A value without a list head differs from every other. The trees are walked together and the
// first difference in settings or shape ends the search; flags decide only when the trees match.
bool FieldListData::Differs(const FieldListData& o) const {
  if (!root_ || !o.root_) return true;
  FieldLayer* a = root_->GetFirstLayer();
  FieldLayer* b = o.root_->GetFirstLayer();
  if (!a != !b) return true;
  while (a && b) {
    if (!a->HasSameSettings(*b)) return true;
    if (!StepTogether(&a, &b)) return true;
  }
  return flags != o.flags;
}

// Tree, count, flags: Read takes them back in this order. The flags go out as 64 bits although the
// member is narrowed to 32 on reading.
bool FieldListData::Write(HyperFile* hf) const {
  return root_ && root_->WriteChunk(hf, kListHeadChunk) && hf->WriteInt32(count) && hf->WriteInt64(int64_t(flags));
}

// The level selects the layout. At level 1, for example, the tree is followed by one separate
// layer, an unsigned count and flags that lose some bits; from level 4 on it is the tree, a signed
// count and the flags as stored.
bool FieldListData::Read(HyperFile* hf, int32_t level) {
  if (!root_ || !root_->ReadNodeChunks(hf, true)) return false;
  if (level <= 1) {
    FieldLayer* extra = FieldLayer::Create(FieldListIds::kLegacyLayer);
    if (!extra) return false;
    if (!extra->ReadNodeChunks(hf, true)) {
      // Not in the list yet, so it has to be deleted here.
      DeleteObj(extra);
      return false;
    }
    root_->InsertLast(extra);
  }
  if (level <= 2) {
    uint32_t stored = 0;
    if (!hf->ReadUInt32(&stored)) return false;
    count = int32_t(stored);
  } else if (!hf->ReadInt32(&count)) {
    return false;
  }
  // Level 0 stores no flags, and the member keeps its value.
  if (level >= 1) {
    int64_t stored = 0;
    if (!hf->ReadInt64(&stored)) return false;
    // The cleared bits add up to 0x10E: stored flags of 0x10F become 0x1 at level 3 but stay 0x10F
    // at level 4.
    flags = level >= 4 ? int32_t(stored) : int32_t(stored) & ~kOldFlagsCleared;
  }
  // Runs after the separate layer has been added, so that layer is checked as well.
  RemoveDropped(root_);
  return true;
}

void FieldListData::FillDescriptionDefaults(BaseContainer* description) {
  description->SetInt32(21, 440000224);
  description->SetBool(1019921, false);
  description->SetBool(1019922, false);
  description->SetInt32(1019923, 201);
  for (int32_t id : {440000317, 440000336, 440000316, 440000318, 440000329}) description->SetBool(id, false);
}

// ---------------------------------------------------------------------------
// Registry row

namespace {

void* ListCreate() {
  auto* v = HeapNew<FieldListData>();
  // Without a list head the value could be neither read, written nor copied, so creation counts as
  // failed. Returning null here relies on HeapDelete clearing v.
  if (v && !v->GetRoot()) HeapDelete(v);
  return v;
}
void ListFree(void* p) {
  // The cast back to the real type is needed for the destructor to run.
  auto* v = static_cast<FieldListData*>(p);
  HeapDelete(v);
}
bool ListCopy(const void* s, void* d, TransArray* trans) {
  return s && d && static_cast<const FieldListData*>(s)->CopyTo(static_cast<FieldListData*>(d), trans);
}
// Gives 0 for equal and 1 for different, with no ordering. GeData::IsEqual tests for 0, so a
// missing value must not return it.
int32_t ListCompare(const void* a, const void* b) {
  if (!a || !b) return 1;
  return static_cast<const FieldListData*>(a)->Differs(*static_cast<const FieldListData*>(b)) ? 1 : 0;
}
bool ListWrite(const void* p, HyperFile* hf) { return static_cast<const FieldListData*>(p)->Write(hf); }
bool ListRead(void* p, HyperFile* hf, int32_t level) { return static_cast<FieldListData*>(p)->Read(hf, level); }

}  // namespace

const CustomDataType* FieldListCustomDataTypes(int32_t* count) {
  // Static, so the returned pointer stays valid after the call.
  static const CustomDataType types[] = {
      MakeCustomDataType(FieldListIds::kTypeId, 5, ListCreate, ListFree, ListCopy, ListCompare, ListWrite, ListRead),
  };
  *count = 1;
  return types;
}

}  // namespace Tessera
