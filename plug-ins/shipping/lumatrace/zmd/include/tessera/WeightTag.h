// Weight tags: per joint that deforms the tag's object, a record with the
// joint's matrices at bind time, its bone length, its point weights, a
// further point set and linked items; the tag keeps them in a list that its
// container mirrors as an item tree, and stores them in its node data.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/BitArrays.h"
#include "tessera/JointLinks.h"
#include "tessera/ObjectKinds.h"
#include "tessera/OwnedBlock.h"
#include "tessera/WeightMap.h"

namespace Tessera {

class BaseDocument;
class BaseObject;
class WeightTagJointList;

namespace WeightTagIds {
constexpr int32_t kWeightTag = ObjectKindIds::kWeightTag;
constexpr int32_t kJointMatrixChunk = 1021281;
constexpr int32_t kSelectedLink = 2008;
constexpr int32_t kTree = 2009;
// Joint flag bits.
constexpr int32_t kSelected = 1;
constexpr int32_t kRelativeToParent = 2;
}  // namespace WeightTagIds

// An owned joint link item that moves as the owned blocks move elements.
struct JointLinkSlot {
  JointLinkItem* item = nullptr;
  JointLinkSlot() = default;
  JointLinkSlot(const JointLinkSlot&) = delete;
  JointLinkSlot& operator=(const JointLinkSlot&) = delete;
  ~JointLinkSlot() { DeleteObj(item); }
  void TakeFrom(JointLinkSlot& o) {
    item = o.item;
    o.item = nullptr;
  }
};

class WeightTagJoint : public LibraryObject {
 public:
  WeightTagJoint() { Init(); }
  WeightTagJoint(const WeightTagJoint&) = delete;
  WeightTagJoint& operator=(const WeightTagJoint&) = delete;
  ~WeightTagJoint() { Free(); }

  void Init();
  void Free();
  bool InitCopy(const WeightTagJoint& other);
  bool Assign(const WeightTagJoint& other) { return CopyFrom(other, nullptr); }
  BaseList2D* GetJoint(BaseDocument* doc) const;
  bool SetJoint(BaseList2D* element);
  bool CopyFrom(const WeightTagJoint& source, TransArray* trans);
  bool Write(HyperFile* hf);
  bool WriteJointMatrix(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);
  bool ReadJointMatrix(HyperFile* hf, int32_t level);
  // Appends a link item; null when memory runs out.
  JointLinkItem* AppendItem();

  static int32_t FindJointIndex(const BaseList2D* element, const WeightTagJointList* joints);
  static Matrix GetStoredMatrix(BaseObject* element, const WeightTagJointList* joints);
  static BaseList2D* GetJointMatrix(const BaseLink* link, BaseDocument* doc, Matrix* matrix, double* length,
                                    bool skipFixed, const WeightTagJointList* joints);

  BaseLink* jointLink = nullptr;
  BaseLink* jointLink2 = nullptr;
  Matrix boneMatrix;
  Matrix boneMatrixInverse;
  Matrix jointMatrix;
  Matrix jointMatrixInverse;
  double boneLength = 0;
  WeightMap weights;
  int32_t value504 = -1;
  int32_t flags = 0;
  DynamicBitArray points2;
  OwnedBlock<JointLinkSlot> entries;

 private:
  bool EnsureLinks();
  void ReleaseEntries();
};

struct WeightTagJointSlot {
  WeightTagJoint* joint = nullptr;
  WeightTagJointSlot() = default;
  WeightTagJointSlot(const WeightTagJointSlot&) = delete;
  WeightTagJointSlot& operator=(const WeightTagJointSlot&) = delete;
  ~WeightTagJointSlot() { DeleteObj(joint); }
  void TakeFrom(WeightTagJointSlot& o) {
    joint = o.joint;
    o.joint = nullptr;
  }
};

// A weight tag's joints; their bind-time joint matrices stand for the
// joints' live matrices where bone routines are asked for them.
class WeightTagJointList : public StoredJointMatrices {
 public:
  int32_t GetCount() const { return slots_.GetCount(); }
  WeightTagJoint* At(int32_t i) const {
    const WeightTagJointSlot* s = slots_.At(i);
    return s ? s->joint : nullptr;
  }
  WeightTagJoint* Append();
  void RemoveAt(int32_t i) { slots_.RemoveAt(i); }
  // Sizes the list: surplus joints released, missing ones new.
  bool Resize(int32_t n);
  void Free() { slots_.Free(); }
  bool FindStoredMatrix(const BaseList2D* object, Matrix* out) const override;

 private:
  OwnedBlock<WeightTagJointSlot> slots_;
};

struct JointBindState {
  Matrix bind;
  Matrix bindInverse;
  Matrix second;
  Matrix secondInverse;
  double length = 0;
};

class WeightTagData : public NodeData {
 public:
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 6; }

  int32_t GetJointCount() const { return joints_.GetCount(); }
  WeightTagJoint* GetJointRecord(int32_t i) const { return joints_.At(i); }
  const WeightTagJointList& GetJoints() const { return joints_; }
  BaseObject* GetJoint(int32_t i, BaseDocument* doc) const;
  int32_t FindJoint(const BaseList2D* object, BaseDocument* doc) const;
  int32_t FindJointItem(int32_t i, const BaseList2D* object) const;
  int32_t AddJoint(BaseObject* object);
  bool RemoveJoint(BaseObject* object);
  JointBindState GetJointBindState(int32_t i) const;
  void SetJointBindState(int32_t i, const JointBindState& state);
  void ResetBindState(int32_t i);
  const Matrix& GetGeometryMatrix() const { return geometryMatrix_; }
  void SetGeometryMatrix(const Matrix& m) { geometryMatrix_ = m; }

  double GetWeight(int32_t i, int32_t point) const;
  bool SetWeight(int32_t i, int32_t point, double weight);
  void GetWeights(int32_t i, float* values, int32_t count) const;
  bool SetWeights(int32_t i, const float* values, int32_t count);
  int32_t GetWeightCount(int32_t i) const;
  void GetWeightAtIndex(int32_t i, int32_t n, int32_t* point, double* weight) const;

  static bool CopyJointWeights(WeightTagData* source, BaseDocument* doc, WeightTagData* destination,
                               int32_t sourceIndex, int32_t destinationIndex, int32_t offset, int32_t count,
                               TransArray* trans);
  void RebuildAfterChange();
  void RebuildJointTree();

  int32_t GetChangeCount() const { return changeCount_; }
  int32_t GetStoredLevel() const { return storedLevel_; }

 private:
  BaseDocument* Document(BaseDocument* doc) const;
  // The one joint with the selected flag, or null.
  WeightTagJoint* SelectedJoint() const;

  int32_t changeCount_ = 0;
  Matrix geometryMatrix_;
  Matrix geometryMatrixInv_;
  int32_t storedLevel_ = -1;
  WeightTagJointList joints_;
};

}  // namespace Tessera
