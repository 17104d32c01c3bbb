// Weight tags: the joint records with their bind-time matrices, weights and
// items, the tag's joint list, its stored form and its joint tree.
#include <cstring>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/HyperFile.h"
#include "tessera/ItemTreeValue.h"
#include "tessera/Joints.h"
#include "tessera/ParamPath.h"
#include "tessera/WeightTag.h"

namespace Tessera {
namespace {

constexpr int32_t kErrWrite = -4;
// A set bit marks a tree node as a folder. Both pruning walks test it: a folder is entered and
// never deleted, while other nodes must resolve to a joint or item that is still present.
constexpr uint32_t kTreeFolder = 0x1000;
constexpr uint32_t kJointEntryFlags = 264;
// Equals kJointEntryFlags plus one extra bit (264 + 16 = 280), used when the joint's record
// carries kSelected.
constexpr uint32_t kSelectedJointEntryFlags = 280;
// Container id under which an inserted tree entry stores its kind: 1 for a joint, 2 for an item
// below a joint.
constexpr int32_t kEntryKind = 1000;

// Yields null both for a missing link and for a target that is not a BaseList2D, so callers need a
// single null check.
BaseList2D* Target(const BaseLink* link) { return link ? dynamic_cast<BaseList2D*>(link->GetTarget()) : nullptr; }

// A null source clears the destination, so a copy never keeps an old target. Only a null
// destination counts as failure.
bool CopyLink(const BaseLink* from, BaseLink* to, TransArray* trans) {
  if (!to) return false;
  if (from)
    from->CopyTo(to, &trans);
  else
    to->Clear();
  return true;
}

// A joint's current bind state from the scene: its bone frame and length,
// or for another object its global matrix and the distance to its first
// child of the same type.
bool CurrentBindState(BaseList2D* element, Matrix* matrix, double* length, const StoredJointMatrices* stored) {
  auto* object = dynamic_cast<BaseObject*>(element);
  // On a false return neither output has been written. ResetBindState relies on this to skip a
  // joint and keep its present bind state.
  if (!object) return false;
  if (object->GetType() == JointIds::kJoint) {
    auto* data = dynamic_cast<JointObjectData*>(object->GetNodeData());
    if (!data) return false;
    const JointPointerPair& p = data->GetFrameRecord();
    p.GetBoneFrame(p.LengthMode(), p.Axis(), matrix, length, stored);
    return true;
  }
  *matrix = object->GetGlobalMatrix();
  *length = 0;
  // Only the first child of the same type counts, and without one the length stays 0. An object at
  // the origin whose first such child sits at (3, 4, 0) gets length 5.
  for (BaseObject* c = object->GetDown(); c; c = c->GetNext()) {
    if (c->GetType() == object->GetType()) {
      *length = Length(c->GetGlobalMatrix().off - matrix->off);
      break;
    }
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Joint records

void WeightTagJoint::Init() {
  // Overwrites the link pointers without releasing them, so a record that already holds links must
  // go through Free first, as InitCopy does.
  jointLink = jointLink2 = nullptr;
  boneMatrix = boneMatrixInverse = jointMatrix = jointMatrixInverse = Matrix();
  flags = 0;
}

void WeightTagJoint::ReleaseEntries() { entries.Free(); }

void WeightTagJoint::Free() {
  BaseLink::Free(jointLink);
  BaseLink::Free(jointLink2);
  ReleaseEntries();
  points2.Free();
  weights.Free();
}

bool WeightTagJoint::EnsureLinks() {
  // Existing links are kept with their targets and only missing ones are allocated, so this can be
  // called before every use of the links.
  if (!jointLink) jointLink = BaseLink::Alloc();
  if (!jointLink2) jointLink2 = BaseLink::Alloc();
  return jointLink && jointLink2;
}

bool WeightTagJoint::InitCopy(const WeightTagJoint& other) {
  Free();
  Init();
  return CopyFrom(other, nullptr);
}

// The document argument is unused; the link alone supplies the target.
BaseList2D* WeightTagJoint::GetJoint(BaseDocument*) const { return Target(jointLink); }

JointLinkItem* WeightTagJoint::AppendItem() {
  JointLinkSlot* slot = entries.Append();
  if (!slot) return nullptr;
  slot->item = new JointLinkItem();
  if (!slot->item) {
    // Takes the empty slot back out, because Write, CopyFrom and the tree rebuild dereference each
    // slot's item without a null check.
    entries.RemoveAt(entries.GetCount() - 1);
    return nullptr;
  }
  slot->item->Init();
  return slot->item;
}

bool WeightTagJoint::SetJoint(BaseList2D* element) {
  if (!EnsureLinks()) return false;
  jointLink->SetTarget(element);
  auto* object = dynamic_cast<BaseObject*>(element);
  // A target that is not a BaseObject, null included, is still linked and reported as success, but
  // the matrices and the length keep their previous values.
  if (!object) return true;
  CurrentBindState(object, &boneMatrix, &boneLength, nullptr);
  // For a joint object the bone frame and the global matrix can differ, so both are stored, each
  // with its inverse. For other objects CurrentBindState already returned the global matrix, and
  // the two pairs are equal.
  jointMatrix = object->GetGlobalMatrix();
  jointMatrixInverse = MatrixInverse(jointMatrix);
  boneMatrixInverse = MatrixInverse(boneMatrix);
  return true;
}

bool WeightTagJoint::CopyFrom(const WeightTagJoint& s, TransArray* trans) {
  // Copied onto itself, freeing the destination first would free the very
  // records to be copied: the list is already its own copy.
  if (&s == this) return true;
  if (!EnsureLinks()) return false;
  if (s.jointLink2) CopyLink(s.jointLink2, jointLink2, trans);
  // A source that never had a joint link resets the bind data, weights, points and items here
  // instead of copying them. The second link has already been copied above.
  if (!s.jointLink) {
    boneMatrix = boneMatrixInverse = jointMatrix = jointMatrixInverse = Matrix();
    weights.Clear();
    flags = 0;
    boneLength = 0;
    value504 = -1;
    points2.Free();
    ReleaseEntries();
    return jointLink && jointLink2;
  }
  bool ok = CopyLink(s.jointLink, jointLink, trans) && s.weights.CopyTo(&weights);
  boneMatrix = s.boneMatrix;
  boneMatrixInverse = s.boneMatrixInverse;
  jointMatrix = s.jointMatrix;
  jointMatrixInverse = s.jointMatrixInverse;
  flags = s.flags;
  boneLength = s.boneLength;
  value504 = s.value504;
  ok = s.points2.CopyTo(&points2) && ok;
  // Items are appended one by one, so the old ones must go first or the list would hold both sets.
  // A failure part way leaves the items copied so far and returns false.
  ReleaseEntries();
  for (int32_t i = 0; ok && i < s.entries.GetCount(); ++i) {
    JointLinkItem* item = AppendItem();
    ok = item && item->CopyFrom(*s.entries.At(i)->item, trans);
  }
  return ok;
}

bool WeightTagJoint::Write(HyperFile* hf) {
  if (!EnsureLinks()) return false;
  // The order of these fields is the stored format, and Read must consume them in the same order.
  // The leading 0 is the value Read discards from level 1 on. The joint matrix is left out because
  // WriteJointMatrix stores it in a later pass.
  if (!hf->WriteInt32(0) || !jointLink->Write(hf) || !hf->WriteMatrix(boneMatrix) || !hf->WriteFloat(boneLength) ||
      !weights.Write(hf) || !hf->WriteInt32(flags) || !points2.Write(hf) || !hf->WriteInt32(entries.GetCount()))
    return false;
  for (int32_t i = 0; i < entries.GetCount(); ++i)
    if (!entries.At(i)->item->Write(hf)) return false;
  return true;
}

bool WeightTagJoint::WriteJointMatrix(HyperFile* hf) const {
  // The matrix and the second link travel in a chunk of their own. ReadJointMatrix checks the
  // chunk's id before taking its contents. A record without a second link fails here, but Write
  // has called EnsureLinks beforehand.
  return hf->WriteChunkStart(WeightTagIds::kJointMatrixChunk, 1) && hf->WriteMatrix(jointMatrix) && jointLink2 &&
         jointLink2->Write(hf) && hf->WriteChunkEnd();
}

bool WeightTagJoint::Read(HyperFile* hf, int32_t level) {
  if (!EnsureLinks()) return false;
  int32_t dropped = 0;
  // Level 0 data has no leading integer. Reading one there would shift every following field.
  if (level >= 1 && !hf->ReadInt32(&dropped)) return false;
  if (!jointLink->Read(hf) || !hf->ReadMatrix(&boneMatrix)) return false;
  // Inverses are not stored, so they are derived again after each matrix is read.
  boneMatrixInverse = MatrixInverse(boneMatrix);
  int32_t n = 0;
  if (!hf->ReadFloat(&boneLength) || !weights.Read(hf) || !hf->ReadInt32(&flags) || !points2.Read(hf) ||
      !hf->ReadInt32(&n))
    return false;
  // Each item takes at least its id, link and value in the stream.
  if (n < 0 || !hf->CountFits(n, 9)) return false;
  for (int32_t i = 0; i < n; ++i) {
    JointLinkItem* item = AppendItem();
    if (!item || !item->Read(hf)) return false;
  }
  // The joint matrix depends on the level: below 4 it is not stored and the bone matrix stands in,
  // at 4 it follows the items, and from 5 on it is left alone here because ReadJointMatrix fetches
  // it once all records are in.
  if (level == 4) {
    if (!hf->ReadMatrix(&jointMatrix)) return false;
    jointMatrixInverse = MatrixInverse(jointMatrix);
  } else if (level < 4) {
    jointMatrix = boneMatrix;
    jointMatrixInverse = boneMatrixInverse;
  }
  return true;
}

bool WeightTagJoint::ReadJointMatrix(HyperFile* hf, int32_t level) {
  // A stream with no chunk at this position is accepted as long as it reports no error, and the
  // record's joint matrix then stays as it was. A chunk with another id is a failure.
  if (!hf->NextIsChunkStart()) return hf->GetError() == 0;
  uint8_t tag = 0;
  int32_t id = 0, chunkLevel = 0;
  if (!hf->ReadChunkStart(&tag) || !hf->ReadChunkIds(&id, &chunkLevel)) return false;
  if (id != WeightTagIds::kJointMatrixChunk) return false;
  if (!hf->ReadMatrix(&jointMatrix)) return false;
  jointMatrixInverse = MatrixInverse(jointMatrix);
  // The second link is read only from level 6 on. At level 5 the matrix is the only field taken
  // from the chunk before it is closed.
  if (level >= 6) {
    if (!EnsureLinks() || !jointLink2->Read(hf)) return false;
  }
  return hf->SkipChunk();
}

int32_t WeightTagJoint::FindJointIndex(const BaseList2D* element, const WeightTagJointList* joints) {
  // The null test matters: a record whose link no longer resolves also gives null, so a null
  // element would match it. If several records name the same element, the lowest index wins.
  if (!joints || !element) return -1;
  for (int32_t i = 0; i < joints->GetCount(); ++i)
    if (Target(joints->At(i)->jointLink) == element) return i;
  return -1;
}

Matrix WeightTagJoint::GetStoredMatrix(BaseObject* element, const WeightTagJointList* joints) {
  if (!element) return Matrix();
  const int32_t i = FindJointIndex(element, joints);
  // An object with no record falls back to its current global matrix, which lets the parent
  // recursion end on objects outside the list.
  if (i < 0) return element->GetGlobalMatrix();
  const WeightTagJoint* record = joints->At(i);
  // A flagged record holds its matrix relative to the parent, so the parent's stored matrix is
  // multiplied in, recursively. With an unflagged parent stored at x = 10 and a flagged child at x
  // = 2, both unrotated and unscaled, the child comes out at x = 12.
  if ((record->flags & WeightTagIds::kRelativeToParent) && element->GetUp())
    return GetStoredMatrix(element->GetUp(), joints) * record->jointMatrix;
  return record->jointMatrix;
}

BaseList2D* WeightTagJoint::GetJointMatrix(const BaseLink* link, BaseDocument*, Matrix* matrix, double* length,
                                           bool skipFixed, const WeightTagJointList* joints) {
  *matrix = Matrix();
  *length = 0;
  auto* object = dynamic_cast<BaseObject*>(Target(link));
  if (!object) return nullptr;
  if (object->GetType() == JointIds::kJoint) {
    // With skipFixed a fixed-mode joint is reported as null, and the outputs hold the identity
    // matrix and length 0 set above.
    if (skipFixed && object->GetDataContainer()->GetInt32(JointIds::kLengthMode) == JointIds::kFixedMode)
      return nullptr;
    auto* data = dynamic_cast<JointObjectData*>(object->GetNodeData());
    if (data) {
      const JointPointerPair& p = data->GetFrameRecord();
      p.GetBoneFrame(p.LengthMode(), p.Axis(), matrix, length, joints);
    }
    return object;
  }
  *matrix = GetStoredMatrix(object, joints);
  // Same child rule as CurrentBindState, but measured between stored matrices, so the length
  // reflects the bind pose for recorded objects rather than their present positions.
  for (BaseObject* c = object->GetDown(); c; c = c->GetNext()) {
    if (c->GetType() == object->GetType()) {
      *length = Length(GetStoredMatrix(c, joints).off - matrix->off);
      break;
    }
  }
  return object;
}

// ---------------------------------------------------------------------------
// Joint list

WeightTagJoint* WeightTagJointList::Append() {
  WeightTagJointSlot* slot = slots_.Append();
  if (!slot) return nullptr;
  slot->joint = new WeightTagJoint();
  if (!slot->joint) {
    // Removes the slot again so that the list holds no slot without a record; loops over the list
    // use the records unchecked.
    slots_.RemoveAt(slots_.GetCount() - 1);
    return nullptr;
  }
  return slot->joint;
}

bool WeightTagJointList::Resize(int32_t n) {
  if (!slots_.Resize(n)) return false;
  for (int32_t i = 0; i < n; ++i) {
    WeightTagJointSlot* s = slots_.At(i);
    // Records already present are reused with their contents, and only empty slots get a new one.
    // CopyTo depends on that and overwrites each record afterwards.
    if (!s->joint && !(s->joint = new WeightTagJoint())) return false;
  }
  return true;
}

bool WeightTagJointList::FindStoredMatrix(const BaseList2D* object, Matrix* out) const {
  const int32_t i = WeightTagJoint::FindJointIndex(object, this);
  // On a miss the output is untouched. On a hit it receives the matrix as recorded, without the
  // parent product that GetStoredMatrix applies.
  if (i < 0) return false;
  *out = At(i)->jointMatrix;
  return true;
}

// ---------------------------------------------------------------------------
// Weight tag

BaseDocument* WeightTagData::Document(BaseDocument* doc) const {
  // A document passed in takes precedence; otherwise the node's own document is used, or null when
  // there is no node.
  return doc ? doc : (GetNode() ? GetNode()->GetDocument() : nullptr);
}

bool WeightTagData::Init(BaseList2D* node) {
  if (!node) return false;
  BaseContainer* c = node->GetDataContainer();
  c->SetFloat(2007, 1);
  // RebuildJointTree looks for this value in the container and returns without doing anything if
  // it is absent, so an empty tree is placed there at the start.
  GeData tree;
  if (!tree.InitCustomEmpty(ItemTreeValue::kTypeId)) return false;
  c->SetData(WeightTagIds::kTree, tree);
  return true;
}

WeightTagJoint* WeightTagData::SelectedJoint() const {
  WeightTagJoint* found = nullptr;
  for (int32_t i = 0; i < joints_.GetCount(); ++i) {
    WeightTagJoint* j = joints_.At(i);
    if (j->flags & WeightTagIds::kSelected) {
      // A second selected record makes the result ambiguous, so null is returned just as when none
      // is selected. The link parameter therefore works only with exactly one selected joint.
      if (found) return nullptr;
      found = j;
    }
  }
  return found;
}

bool WeightTagData::GetParameter(const ParamPath& id, GeData* out) {
  if (id.GetLevel(0).id != WeightTagIds::kSelectedLink) return false;
  if (!GetNode() || !out) return false;
  // The output is set to an empty link first, so with no single selected joint the call still
  // succeeds and returns a link without a target.
  BaseLink empty;
  out->SetLink(empty);
  if (WeightTagJoint* j = SelectedJoint(); j && j->jointLink2) out->SetLink(*j->jointLink2);
  return true;
}

bool WeightTagData::SetParameter(const ParamPath& id, const GeData& value) {
  if (id.GetLevel(0).id != WeightTagIds::kSelectedLink) return false;
  if (!GetNode()) return false;
  // Without a single selected joint the value is dropped, yet the parameter still counts as
  // handled. A value without a link clears the joint's second link.
  if (WeightTagJoint* j = SelectedJoint(); j && j->jointLink2) CopyLink(value.GetLink(), j->jointLink2, nullptr);
  return true;
}

bool WeightTagData::Write(HyperFile* hf) {
  bool ok = hf->WriteInt32(joints_.GetCount()) && hf->WriteMatrix(geometryMatrix_);
  for (int32_t i = 0; ok && i < joints_.GetCount(); ++i) ok = joints_.At(i)->Write(hf);
  // The joint matrices form a second pass after all records, in the same joint order. ReadData
  // pairs them with the records by position alone, so the two loops must not be merged.
  for (int32_t i = 0; ok && i < joints_.GetCount(); ++i) ok = joints_.At(i)->WriteJointMatrix(hf);
  if (!ok) hf->SetError(kErrWrite);
  return ok;
}

bool WeightTagData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  storedLevel_ = level;
  int32_t n = 0;
  if (!hf->ReadInt32(&n)) return false;
  if (level >= 1) {
    // Level 0 has no geometry matrix in the stream, and the members keep their current values.
    if (!hf->ReadMatrix(&geometryMatrix_)) return false;
    geometryMatrixInv_ = MatrixInverse(geometryMatrix_);
  }
  // Each record takes well over 16 bytes in the stream.
  if (n < 0 || !hf->CountFits(n, 16)) return false;
  for (int32_t i = 0; i < n; ++i) {
    WeightTagJoint* j = joints_.Append();
    if (!j || !j->Read(hf, level)) return false;
  }
  // Every record must have been read before this pass, since the matrix chunks follow the whole
  // list.
  if (level >= 5) {
    for (int32_t i = 0; i < joints_.GetCount(); ++i)
      if (!joints_.At(i)->ReadJointMatrix(hf, level)) return false;
  }
  return true;
}

bool WeightTagData::CopyTo(PrivateChunk* dest, int32_t, TransArray* trans) {
  // Copied onto itself, the joints would be released before being copied.
  if (dest == this) return true;
  auto* d = dynamic_cast<WeightTagData*>(dest);
  // The destination must be attached to a weight tag node. The check comes before any assignment,
  // so a refused copy leaves the destination unchanged.
  if (!d || !d->GetNode() || d->GetNode()->GetType() != WeightTagIds::kWeightTag) return false;
  d->geometryMatrix_ = geometryMatrix_;
  d->geometryMatrixInv_ = geometryMatrixInv_;
  if (joints_.GetCount() == 0) {
    d->joints_.Free();
    return true;
  }
  // Once the sizes match, each destination record is overwritten in place. A failure in the loop
  // leaves earlier joints copied and later ones as they were.
  if (!d->joints_.Resize(joints_.GetCount())) return false;
  for (int32_t i = 0; i < joints_.GetCount(); ++i)
    if (!d->joints_.At(i)->CopyFrom(*joints_.At(i), trans)) return false;
  return d->joints_.GetCount() == joints_.GetCount();
}

BaseObject* WeightTagData::GetJoint(int32_t i, BaseDocument* doc) const {
  const WeightTagJoint* j = joints_.At(i);
  return j ? dynamic_cast<BaseObject*>(j->GetJoint(Document(doc))) : nullptr;
}

int32_t WeightTagData::FindJoint(const BaseList2D* object, BaseDocument* doc) const {
  // GetJoint gives null for a joint whose link does not resolve, so searching for null would
  // otherwise return such a joint.
  if (!object) return -1;
  for (int32_t i = 0; i < joints_.GetCount(); ++i)
    if (GetJoint(i, doc) == object) return i;
  return -1;
}

int32_t WeightTagData::FindJointItem(int32_t i, const BaseList2D* object) const {
  const WeightTagJoint* j = joints_.At(i);
  if (!j || !object) return -1;
  for (int32_t k = 0; k < j->entries.GetCount(); ++k)
    if (Target(j->entries.At(k)->item->link) == object) return k;
  return -1;
}

int32_t WeightTagData::AddJoint(BaseObject* object) {
  auto* tag = dynamic_cast<BaseTag*>(GetNode());
  if (!tag || !object) return -1;
  // An object is listed once: adding it again returns its existing index and leaves the bind state
  // and weights alone.
  const int32_t existing = FindJoint(object, nullptr);
  if (existing >= 0) return existing;
  // The host's global matrix is captured only when the list is empty, so joints added later share
  // the geometry matrix taken with the first one.
  if (joints_.GetCount() == 0) {
    auto* host = dynamic_cast<BaseObject*>(tag->GetOwningObject());
    if (!host) return -1;
    geometryMatrix_ = host->GetGlobalMatrix();
    geometryMatrixInv_ = MatrixInverse(geometryMatrix_);
  }
  WeightTagJoint* j = joints_.Append();
  if (!j) return -1;
  if (!j->SetJoint(object)) {
    // Drops the record just appended, so a failed add does not leave a joint without a link in the
    // list.
    joints_.RemoveAt(joints_.GetCount() - 1);
    return -1;
  }
  RebuildAfterChange();
  return joints_.GetCount() - 1;
}

bool WeightTagData::RemoveJoint(BaseObject* object) {
  const int32_t i = FindJoint(object, nullptr);
  if (i < 0) return false;
  // Later joints move down by one, so indices held by a caller are stale: after removing joint 1
  // of 0, 1, 2, the former joint 2 is found at 1.
  joints_.RemoveAt(i);
  RebuildAfterChange();
  return true;
}

JointBindState WeightTagData::GetJointBindState(int32_t i) const {
  JointBindState s;
  // With no record at the index the caller receives a default-constructed state.
  if (const WeightTagJoint* j = joints_.At(i)) {
    s.bind = j->boneMatrix;
    s.bindInverse = j->boneMatrixInverse;
    s.second = j->jointMatrix;
    s.secondInverse = j->jointMatrixInverse;
    s.length = j->boneLength;
  }
  return s;
}

void WeightTagData::SetJointBindState(int32_t i, const JointBindState& s) {
  WeightTagJoint* j = joints_.At(i);
  if (!j) return;
  j->boneMatrix = s.bind;
  // The inverses are stored as given and not recomputed, so the caller must supply ones that match
  // the matrices.
  j->boneMatrixInverse = s.bindInverse;
  j->jointMatrix = s.second;
  j->jointMatrixInverse = s.secondInverse;
  j->boneLength = s.length;
}

void WeightTagData::ResetBindState(int32_t i) {
  for (int32_t k = 0; k < joints_.GetCount(); ++k) {
    // An index of -1 selects all joints.
    if (i != -1 && k != i) continue;
    WeightTagJoint* j = joints_.At(k);
    Matrix m;
    double length = 0;
    if (!CurrentBindState(GetJoint(k, nullptr), &m, &length, nullptr)) continue;
    // Only the bone matrix, its inverse and the length are refreshed. The joint matrix pair keeps
    // the values recorded earlier.
    j->boneMatrix = m;
    j->boneLength = length;
    j->boneMatrixInverse = MatrixInverse(m);
  }
}

double WeightTagData::GetWeight(int32_t i, int32_t point) const {
  const WeightTagJoint* j = joints_.At(i);
  return j ? j->weights.GetWeight(point) : 0;
}

bool WeightTagData::SetWeight(int32_t i, int32_t point, double weight) {
  WeightTagJoint* j = joints_.At(i);
  return j && j->weights.SetWeight(point, weight, false);
}

void WeightTagData::GetWeights(int32_t i, float* values, int32_t count) const {
  // Without a record the caller's array is not written at all, so it should hold sensible values
  // beforehand.
  if (const WeightTagJoint* j = joints_.At(i)) j->weights.GetWeights(values, count);
}

bool WeightTagData::SetWeights(int32_t i, const float* values, int32_t count) {
  WeightTagJoint* j = joints_.At(i);
  return j && j->weights.SetWeights(values, count);
}

int32_t WeightTagData::GetWeightCount(int32_t i) const {
  const WeightTagJoint* j = joints_.At(i);
  return j ? j->weights.GetWeightedCount() : 0;
}

void WeightTagData::GetWeightAtIndex(int32_t i, int32_t n, int32_t* point, double* weight) const {
  *point = -1;
  *weight = 0;
  if (const WeightTagJoint* j = joints_.At(i)) j->weights.GetNthWeight(n, point, weight);
}

bool WeightTagData::CopyJointWeights(WeightTagData* source, BaseDocument* doc, WeightTagData* destination,
                                     int32_t sourceIndex, int32_t destinationIndex, int32_t offset, int32_t count,
                                     TransArray* trans) {
  if (!destination || !destination->GetNode() || !source) return false;
  // Either index being -1 replaces the destination's whole joint list. Otherwise one existing
  // record is overwritten by another.
  if (sourceIndex == -1 || destinationIndex == -1) {
    destination->joints_.Free();
    for (int32_t i = 0; i < source->joints_.GetCount(); ++i) {
      // Joints that do not resolve are left out, so indices can differ afterwards: if source joint
      // 1 of 0, 1, 2 is unresolved, source joint 2 becomes destination joint 1.
      if (!source->GetJoint(i, doc)) continue;
      WeightTagJoint* j = destination->joints_.Append();
      if (!j || !j->CopyFrom(*source->joints_.At(i), trans) || !j->weights.ShiftAndResize(offset, count))
        return false;
    }
  } else {
    WeightTagJoint* from = source->joints_.At(sourceIndex);
    WeightTagJoint* to = destination->joints_.At(destinationIndex);
    if (!from || !to || !source->GetJoint(sourceIndex, doc)) return false;
    // CopyFrom transfers the complete record, including links, matrices and items, and not just
    // the weights. The offset and count are then applied to the copied weights.
    if (!to->CopyFrom(*from, trans) || !to->weights.ShiftAndResize(offset, count)) return false;
  }
  destination->RebuildAfterChange();
  return true;
}

void WeightTagData::RebuildAfterChange() {
  // Counts every rebuild, even one that finds no tree to update.
  ++changeCount_;
  RebuildJointTree();
}

void WeightTagData::RebuildJointTree() {
  BaseList2D* element = GetNode();
  auto* tree = element ? static_cast<ItemTreeValue*>(
                             element->GetDataContainer()->GetCustomData(WeightTagIds::kTree, ItemTreeValue::kTypeId))
                       : nullptr;
  if (!tree) return;
  tree->SetLinkTarget(element);
  auto resolved = [](const ItemTreeNode* n) { return Target(n->link); };

  // Children of a joint's entry stay when they are folders (pruned the same
  // way) or name one of that joint's items.
  auto pruneChildren = [&](auto& self, ItemTreeNode* parent, int32_t joint) -> void {
    for (ItemTreeNode* c = ItemTreeValue::GetFirstChild(parent); c;) {
      // The next node is fetched before the current one may be deleted, because a deleted node can
      // no longer lead to its sibling. The outer walk does the same.
      ItemTreeNode* next = ItemTreeValue::GetNext(c);
      if (c->flags & kTreeFolder)
        self(self, c, joint);
      else if (FindJointItem(joint, resolved(c)) < 0)
        tree->DeleteNode(&c);
      c = next;
    }
  };
  auto prune = [&](auto& self, ItemTreeNode* first) -> void {
    for (ItemTreeNode* n = first; n;) {
      ItemTreeNode* next = ItemTreeValue::GetNext(n);
      if (n->flags & kTreeFolder) {
        self(self, ItemTreeValue::GetFirstChild(n));
      } else {
        BaseList2D* object = resolved(n);
        // An entry whose link no longer resolves is treated like one whose object is not a joint
        // of this tag: both are deleted.
        const int32_t joint = object ? FindJoint(object, nullptr) : -1;
        if (joint < 0)
          tree->DeleteNode(&n);
        else
          pruneChildren(pruneChildren, n, joint);
      }
      n = next;
    }
  };
  // Pruning comes before insertion and leaves valid entries where they are, so the folders they
  // were sorted into survive a rebuild. The loop below then adds only what is missing.
  prune(prune, tree->GetFirst());

  for (int32_t i = 0; i < joints_.GetCount(); ++i) {
    BaseObject* object = GetJoint(i, nullptr);
    // An unresolved joint keeps its record but gets no entry, as there is no object to derive an
    // id from.
    if (!object) continue;
    WeightTagJoint* j = joints_.At(i);
    const uint64_t id = ElementIdentifierKey(object->GetGUID());
    // The id comes from the object's GUID, so the entry is found again wherever it sits in the
    // tree. The selection flag is applied only when an entry is created; one found here keeps its
    // flags.
    ItemTreeNode* entry = tree->FindById(id, nullptr);
    if (!entry) {
      BaseContainer values;
      values.SetInt32(kEntryKind, 1);
      GeData v;
      v.InitContainer(values);
      const uint32_t flags = (j->flags & WeightTagIds::kSelected) ? kSelectedJointEntryFlags : kJointEntryFlags;
      entry = tree->InsertItem(0, String(), object, v, flags, nullptr, nullptr);
      if (!entry) return;
      // The id must be stored on the new entry, or the next rebuild would not find it and would
      // insert a duplicate.
      entry->id = id;
    }
    for (int32_t k = 0; k < j->entries.GetCount(); ++k) {
      BaseList2D* item = Target(j->entries.At(k)->item->link);
      if (!item) continue;
      const uint64_t itemId = ElementIdentifierKey(item->GetGUID());
      // The search starts from this joint's entry, so an item shared by two joints can appear
      // under both.
      if (tree->FindById(itemId, entry)) continue;
      BaseContainer values;
      values.SetInt32(kEntryKind, 2);
      GeData v;
      v.InitContainer(values);
      ItemTreeNode* child = tree->InsertItem(0, String(), item, v, kJointEntryFlags, entry, nullptr);
      if (!child) break;
      child->id = itemId;
    }
  }
}

}  // namespace Tessera
