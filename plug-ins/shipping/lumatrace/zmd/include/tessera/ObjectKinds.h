// Node data of clouds, cloud groups, level-of-detail objects, mesh
// deformers and instances: their defaults and the data that does not live
// in the parameter container.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/LinkArray.h"
#include "tessera/Math.h"
#include "tessera/OwnedBlock.h"

namespace Tessera {

// Keeps, for each object kind, the private data that lives beside its parameter container, behind
// the NodeData hooks. Init sets defaults, Write and ReadData carry private data through a
// HyperFile and CopyTo hands it to another node, so a new stored field usually touches all four.
// Owned memory is either a raw array with a count or an OwnedBlock that frees itself. Records in
// blocks move by TakeFrom, which must strip the source of what it owns, because the block destroys
// the source element right after the move.
class RangeData;

namespace ObjectKindIds {
constexpr int32_t kCloud = 1011196;
constexpr int32_t kCloudGroup = 1011194;
constexpr int32_t kLevelOfDetail = 431000174;
constexpr int32_t kMeshDeformer = 1024543;
constexpr int32_t kInstance = 5126;
constexpr int32_t kLinkRecordChunk = 1022430;
constexpr int32_t kVolumeBuilder = 1039859;
constexpr int32_t kVolumeGroup = 1039867;
constexpr int32_t kFracture = 1036557;
constexpr int32_t kPointGenerator = 1036448;
constexpr int32_t kObjectListChunk = 110063;
constexpr int32_t kSkin = 1019363;
constexpr int32_t kWeightTag = 1019365;
}  // namespace ObjectKindIds

// The grid is a raw buffer owned by this object, so a copied node needs a buffer of its own.
class CloudData : public NodeData {
 public:
  ~CloudData() override;
  // Says yes to type 0 and nothing else, so asking with the kind's own id, such as kCloud, gives
  // false.
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;

  // New cell counts; with `keep` the old grid is interpolated into the new.
  bool SetGridSize(int32_t countX, int32_t countY, int32_t countZ, bool keep);
  uint8_t* GetGrid() const { return grid_; }
  int64_t GetGridLength() const { return length_; }
  // Axis 0 is X and 1 is Y; any other number, negative ones included, gives the Z count.
  int32_t GetCount(int32_t axis) const { return axis == 0 ? countX_ : axis == 1 ? countY_ : countZ_; }
  int32_t GetExtraA() const { return extraA_; }
  int32_t GetExtraB() const { return extraB_; }
  bool GetFlag() const { return flag_; }

 private:
  void FreeGrid();
  uint8_t* grid_ = nullptr;
  int64_t length_ = 0;
  bool flag_ = false;
  int32_t countX_ = 0, countY_ = 0, countZ_ = 0;
  int32_t extraA_ = 0, extraB_ = 0;
};

class CloudGroupData : public NodeData {
 public:
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool flag = false;
};

// Write puts nothing in the stream and ReadData takes nothing, yet both report success, so a field
// added here is lost on save until both are changed together.
class LodObjectData : public NodeData {
 public:
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile*) override { return true; }
  bool ReadData(HyperFile*, int32_t, int32_t) override { return true; }
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  int32_t GetCurrentLevel() const;
  int32_t GetLevelCount() const;
  RangeData* GetTable(int32_t id = 1002) const;
};

// Owns its link. Move a record with TakeFrom and not by plain copy, or two destructors would free
// the same link.
struct MeshDeformerLink {
  BaseLink* link = nullptr;
  uint32_t u1 = 0xFFFFFFFFu;
  int64_t i1 = 0;
  uint32_t u2 = 0;
  ~MeshDeformerLink() { BaseLink::Free(link); }
  // The held link is freed before the other is taken, so `o` must be a different record. Clearing
  // o.link keeps its destructor from freeing the link that moved here.
  void TakeFrom(MeshDeformerLink& o) {
    BaseLink::Free(link);
    link = o.link;
    o.link = nullptr;
    u1 = o.u1, i1 = o.i1, u2 = o.u2;
  }
};

struct MeshDeformerEntry {
  MeshDeformerLink record;
  int32_t e1 = 0;
  int64_t e2 = -1;
  void TakeFrom(MeshDeformerEntry& o) {
    record.TakeFrom(o.record);
    e1 = o.e1, e2 = o.e2;
  }
};

struct MeshDeformerPair {
  int32_t index;
  float weight;
};

// Sparse weights: the dense values 0, 0.5, 0, 0.25 become the pairs (1, 0.5) and (3, 0.25) with
// count 2.
struct MeshDeformerWeightList {
  MeshDeformerPair* pairs = nullptr;
  int32_t count = 0;
  ~MeshDeformerWeightList() { Release(); }
  void Release() {
    if (pairs) FreeMem(pairs);
    pairs = nullptr;
    count = 0;
  }
  // Release comes first because the pointer is overwritten next, after which the old pairs could
  // no longer be reached.
  void TakeFrom(MeshDeformerWeightList& o) {
    Release();
    pairs = o.pairs, count = o.count;
    o.pairs = nullptr, o.count = 0;
  }
  // The pairs (i, values[i]) of every positive value, in index order.
  bool SetFromDense(const double* values, int32_t n);
  Vector Evaluate(const Vector* points, int32_t pointCount) const;
};

// Arrays of anchors are released with FreeMem and no destructor runs, so an anchor must not come
// to own memory.
struct MeshDeformerAnchor {
  int32_t a1;
  int32_t a2;
  float f1, f2, f3;
  double d;
  Vector v;
};

struct MeshDeformerLayer {
  double value = 1.0;
  MeshDeformerAnchor* anchors = nullptr;
  int32_t anchorCount = 0;
  OwnedBlock<MeshDeformerWeightList> lists;
  ~MeshDeformerLayer() {
    if (anchors) FreeMem(anchors);
  }
  // The lists are swapped, not freed: `o` leaves with this layer's old lists and frees them when
  // it is destroyed. During a block move the target is freshly built, so `o` gets an empty block.
  void TakeFrom(MeshDeformerLayer& o) {
    if (anchors) FreeMem(anchors);
    value = o.value, anchors = o.anchors, anchorCount = o.anchorCount;
    o.anchors = nullptr, o.anchorCount = 0;
    lists.Swap(o.lists);
  }
};

struct MeshDeformerBinding {
  int32_t b1 = 0;
  MeshDeformerLink record;
  OwnedBlock<MeshDeformerLayer> layers;
  Vector* points = nullptr;
  int32_t pointCount = 0;
  ~MeshDeformerBinding() {
    if (points) FreeMem(points);
  }
  // Moves only pointers and counts, whatever the size. The layers stay where they are in memory,
  // so a pointer to a layer outlives the move of its binding, while a pointer to the binding does
  // not.
  void TakeFrom(MeshDeformerBinding& o) {
    if (points) FreeMem(points);
    b1 = o.b1, points = o.points, pointCount = o.pointCount;
    o.points = nullptr, o.pointCount = 0;
    record.TakeFrom(o.record);
    layers.Swap(o.layers);
  }
};

class MeshDeformerObjectData : public NodeData {
 public:
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  int32_t GetChunkLevel() const override { return 2; }
  // Bytes held by points, weights and anchors.
  int64_t GetHeldBytes() const;

  // Hands out the block itself, so callers can grow it. Pointers from At or Append then go stale:
  // appending a ninth entry to a block of 8 moves all of them into one of 16 and frees the old
  // block.
  OwnedBlock<MeshDeformerEntry>& GetEntries() { return entries_; }
  OwnedBlock<MeshDeformerBinding>& GetBindings() { return bindings_; }
  uint32_t GetFlags() const { return flags_; }

 private:
  OwnedBlock<MeshDeformerEntry> entries_;
  OwnedBlock<MeshDeformerBinding> bindings_;
  uint32_t flags_ = 0;
};

// Matrices and vectors are separate arrays set by separate calls, so their counts may differ;
// check an index against the count of its own array.
class InstanceObjectData : public NodeData {
 public:
  ~InstanceObjectData() override { Release(); }
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  // Release runs here and again from the destructor, so it has to leave the pointers null.
  void Free(BaseList2D*) override { Release(); }
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  int32_t GetChunkLevel() const override { return 1; }

  bool SetMatrices(const Matrix* m, int64_t n);
  bool SetVectors(const Vector* v, int64_t n);
  int64_t GetInstanceCount() const { return matrixCount_; }
  int64_t GetVectorCount() const { return vectorCount_; }
  Matrix GetMatrix(int64_t i) const;
  Vector GetVector(int64_t i) const;
  // Only the counts go to 0; both buffers stay allocated.
  void ClearInstances() { matrixCount_ = vectorCount_ = 0; }
  BaseList2D* GetLinkedObject() const;
  void SetLinkedObject(BaseList2D* element);
  bool IsInstanceMode2() const;

 private:
  void Release();
  Matrix* matrices_ = nullptr;
  int64_t matrixCount_ = 0;
  Vector* vectors_ = nullptr;
  int64_t vectorCount_ = 0;
};

// Node data that keeps a private list of objects.
class ObjectListData : public NodeData {
 public:
  // A subclass may already have dropped the list in Free, so DeleteList must not leave a stale
  // pointer in list_.
  ~ObjectListData() override { DeleteObj(list_); }
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  RootList2D* GetObjectList() const { return list_; }

 protected:
  // Makes the list when there is none, owned by the element and emptied.
  bool PrepareList(BaseList2D* node);
  // `dest` is const, but const does not reach through list_: the list's contents may change, the
  // pointer may not. The destination's list therefore has to exist before this call.
  bool CopyList(const ObjectListData* dest, int32_t flags, TransArray* trans) const;
  void DeleteList() { DeleteObj(list_); }
  RootList2D* list_ = nullptr;
};

class VolumeBuilderData : public ObjectListData {
 public:
  bool Init(BaseList2D* node) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 1; }
};

// Drops its list in Free, before the destructor, so a list pointer taken earlier is dead after
// Free.
class VolumeGroupData : public ObjectListData {
 public:
  bool Init(BaseList2D* node) override;
  void Free(BaseList2D*) override { DeleteList(); }
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 1; }
};

// A number wrapped in a struct because OwnedBlock moves elements by TakeFrom; nothing is owned, so
// the source keeps its value.
struct IndexSlot {
  int32_t value = 0;
  void TakeFrom(IndexSlot& o) { value = o.value; }
};

class CloneryFractureVoronoiObject : public ObjectListData {
 public:
  static constexpr int32_t kSlots = 10;
  bool Init(BaseList2D* node) override;
  void Free(BaseList2D*) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetChunkLevel() const override { return 7; }

  LinkArray& GetLinks() { return links_; }
  // Appending grows the capacity 0, 16, 32, 64: from 16, (16 + 1) * 3 / 2 = 25 rounds up to 32.
  OwnedBlock<IndexSlot, BlockGrowth::kRecord>& GetIndices() { return indices_; }
  bool GetFlag() const { return flag_; }
  bool HasIndices() const { return indicesPresent_; }
  // Returns the stored number, not indices_.GetCount(); filling the block through GetIndices does
  // not change it.
  int32_t GetIndexCount() const { return indexCount_; }

 private:
  bool flag_ = false;
  // Kept apart from the block's count, so an empty index list can be told from none at all.
  bool indicesPresent_ = false;
  int32_t indexCount_ = 0;
  OwnedBlock<IndexSlot, BlockGrowth::kRecord> indices_;
  LinkArray links_;
};

class PointGenerator : public NodeData {
 public:
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  int32_t GetMode() const { return mode_; }

 private:
  // Starts at -1, which tells an unset mode from mode 0.
  int32_t mode_ = -1;
};

// One point object bound to a skin, with a copy of its points.
struct SkinBindEntry {
  MeshDeformerLink record;
  Vector* points = nullptr;
  int32_t pointCount = 0;
  ~SkinBindEntry() { ReleasePoints(); }
  void ReleasePoints() {
    if (points) FreeMem(points);
    points = nullptr;
    pointCount = 0;
  }
  void TakeFrom(SkinBindEntry& o) {
    ReleasePoints();
    record.TakeFrom(o.record);
    points = o.points, pointCount = o.pointCount;
    o.points = nullptr, o.pointCount = 0;
  }
};

class SkinObjectData : public NodeData {
 public:
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  int32_t GetChunkLevel() const override { return 1; }
  // Rebuilds the bind data from the skin's object list.
  bool RebuildBindData();

  OwnedBlock<SkinBindEntry>& GetEntries() { return entries_; }
  int32_t GetFlags() const { return flags_; }

 private:
  int32_t flags_ = 0;
  int32_t value_ = -1;
  // Each entry holds its own copy of the points, so memory grows with the point count of every
  // bound object.
  OwnedBlock<SkinBindEntry> entries_;
};

}  // namespace Tessera
