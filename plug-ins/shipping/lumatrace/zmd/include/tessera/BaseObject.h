// Objects: scene elements with a place in space. An object keeps its
// transform (relative, frozen and absolute values with the matrices made
// from them), its children, its tags and the caches old files carry.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/Lists.h"
#include "tessera/Math.h"

namespace Tessera {

class BaseObject;

// The child list of an object: its members are objects.
class RootObject : public RootList2D {
 public:
  using RootList2D::RootList2D;
  // A new member of this list's kind for a type id (null: not accepted).
  virtual BaseList2D* AllocMember(int32_t type);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
};

struct ObjectColorProperties {
  int32_t colorMode = 0;
  Vector color{1, 1, 1};
  uint8_t colorFlag = 0;
};

namespace ObjectIds {
constexpr int32_t kTypePluginObject = 5154;
constexpr int32_t kClassObject = 5155;
constexpr int32_t kTypePolygonObject = 5100;
constexpr int32_t kTypeCameraObject = 5103;
constexpr int32_t kTypeNullObject = 5140;
constexpr int32_t kTypeProtectionTag = 5629;
constexpr int32_t kTypeTextureTag = 5616;
constexpr int32_t kCopyNoTags = 0x20000;
}  // namespace ObjectIds

namespace TransformFlags {
constexpr uint32_t kFrozenPosition = 2;
constexpr uint32_t kFrozenRotation = 4;
constexpr uint32_t kFrozenScale = 8;
constexpr uint32_t kAnyFrozen = kFrozenPosition | kFrozenRotation | kFrozenScale;
}  // namespace TransformFlags

class BaseObject : public BaseList4D {
 public:
  BaseObject();
  explicit BaseObject(int32_t type);
  ~BaseObject() override;
  BaseObject(const BaseObject&) = delete;
  BaseObject& operator=(const BaseObject&) = delete;

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetClassType() const override { return ObjectIds::kClassObject; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  int32_t GetRealType() const override;
  // Passes its arguments to the node data's NodeCheck; false without one.
  bool NodeDataCheck(int32_t kind, void* data, void* extra) const override;

  static void Free(BaseObject*& object);

  // Hierarchy.
  BaseObject* GetNext() const { return static_cast<BaseObject*>(GeListNode::GetNext()); }
  BaseObject* GetPrevious() const { return static_cast<BaseObject*>(GeListNode::GetPrevious()); }
  BaseObject* GetUp() const;
  BaseObject* GetDown() const { return static_cast<BaseObject*>(GetFirstChild()); }
  BaseObject* GetDownLast() const;
  BaseObject* GetLastChild() const { return GetDownLast(); }

  // Transform values.
  Vector GetRelativePosition() const { return relativePosition_; }
  Vector GetRelativeRotation() const { return relativeRotation_; }
  Vector GetRelativeScale() const { return relativeScale_; }
  Vector GetFrozenPosition() const { return frozenPosition_; }
  Vector GetFrozenRotation() const { return frozenRotation_; }
  Vector GetFrozenScale() const { return frozenScale_; }
  Vector GetAbsolutePosition() const { return absolutePosition_; }
  Vector GetAbsoluteRotation() const { return absoluteRotation_; }
  Vector GetAbsoluteScale() const { return absoluteScale_; }
  int32_t GetRotationOrder() const { return rotationOrder_; }
  uint32_t GetTransformFlags() const { return transformFlags_; }
  const Matrix& GetFrozenMatrixInverse() const { return frozenMatrixInv_; }

  bool SetRelativePosition(const Vector& v);
  bool SetRelativeRotation(const Vector& v);
  bool SetRelativeScale(const Vector& v);
  bool SetFrozenPosition(const Vector& v);
  bool SetFrozenRotation(const Vector& v);
  bool SetFrozenScale(const Vector& v);
  bool SetAbsolutePosition(const Vector& v);
  bool SetAbsoluteRotation(const Vector& v);
  bool SetAbsoluteScale(const Vector& v);
  bool SetRotationOrder(int32_t order);

  // Matrices.
  Matrix GetLocalMatrix();
  bool SetLocalMatrix(const Matrix& m);
  Matrix GetGlobalMatrix();
  bool SetGlobalMatrix(const Matrix& m);
  Matrix GetParentGlobalMatrix();
  Matrix GetLocalMatrixUnscaled() const;
  Matrix GetGlobalMatrixUnscaled();
  Matrix GetRelativeMatrix() const;
  Matrix GetRelativeMatrixUnscaled() const;
  Matrix GetFrozenMatrixUnscaled() const;
  bool SetRelativeMatrix(const Matrix& m);
  void CopyMatrixTo(BaseObject* dest) const;
  const Matrix& GetStoredMatrix() const { return storedMatrix_; }
  void SetStoredMatrix(const Matrix& m) { storedMatrix_ = m; }

  // Modes and colour.
  int32_t GetEditorMode() const { return editorMode_; }
  void SetEditorMode(int32_t mode) { editorMode_ = mode; }
  int32_t GetRenderMode() const { return renderMode_; }
  void SetRenderMode(int32_t mode) { renderMode_ = mode; }
  bool GetDeformMode() const;
  bool SetDeformMode(bool on);
  void GetColorProperties(ObjectColorProperties* out) const;
  void SetColorProperties(const ObjectColorProperties* in);

  // Tags.
  RootTag* GetTagList() { return &tags_; }
  BaseTag* GetFirstTag() const { return static_cast<BaseTag*>(tags_.GetFirst()); }
  void InsertTag(BaseTag* tag, BaseTag* pred = nullptr);
  void DeleteTag(int32_t type, int32_t nr = 0);

  // Caches of old files; the object owns them.
  BaseObject* GetDeformCache() const;
  BaseObject* GetCache() const;
  // Link paths step into the deform cache or the cache.
  BaseList2D* GetLinkCache(bool deform) const override { return deform ? GetDeformCache() : GetCache(); }
  void SetDeformCache(RootObject* list);
  void SetCache(RootObject* list);

  // The checksum of the geometry as the data container keeps it (1020800)
  // against the current geometry.
  bool IsGeometryDirty();
  // The complement of the running CRC-32 over the point and polygon arrays;
  // 0 for objects that are not polygon objects.
  int32_t ComputeGeometryChecksum();

  int32_t GetStoredType() const { return storedType_; }
  void SetStoredType(int32_t t) { storedType_ = t; }

 protected:
  // Advances the running checksum over the point array, then the polygon
  // array; objects without geometry leave it unchanged.
  virtual uint32_t UpdateGeometryChecksum(uint32_t running) const;
  bool IsProtected() const { return FindTag(ObjectIds::kTypeProtectionTag, 0) != nullptr; }

 private:
  bool HasFrozen() const { return (transformFlags_ & TransformFlags::kAnyFrozen) != 0; }
  void UpdateAbsolutePosition();
  void UpdateAbsoluteScale();
  void UpdateAbsoluteRotation();
  bool ReadTransformChunk(HyperFile* hf, int32_t level);
  bool ReadCacheList(HyperFile* hf, RootObject** list);
  bool ReadPluginChunk(HyperFile* hf, int32_t level);

  Matrix localMatrix_;
  uint8_t localMatrixDirty_ = 1;
  Vector relativePosition_{0, 0, 0};
  Vector relativeRotation_{0, 0, 0};
  Vector relativeScale_{1, 1, 1};
  Vector frozenPosition_{0, 0, 0};
  Vector frozenScale_{1, 1, 1};
  Vector frozenRotation_{0, 0, 0};
  Vector absoluteRotation_{0, 0, 0};
  Vector absolutePosition_{0, 0, 0};
  Vector absoluteScale_{1, 1, 1};
  Matrix frozenMatrix_;
  Matrix frozenMatrixInv_;
  uint32_t transformFlags_ = 0;
  int32_t rotationOrder_ = 6;
  Matrix rotMatrix_;
  Matrix storedMatrix_;
  RootTag tags_;
  int32_t editorMode_ = 2;
  int32_t renderMode_ = 2;
  int32_t disabled_ = 0;
  uint8_t colorFlag_ = 0;
  Vector color_{1, 1, 1};
  int32_t colorMode_ = 0;
  int32_t altColorMode_ = 0;
  Vector altColor_{0, 0, 0};
  RootObject* deformCache_ = nullptr;
  RootObject* cache_ = nullptr;
  int32_t storedType_ = ObjectIds::kTypePluginObject;
};

// A new object of the class its type id names (polygon objects, splines, or
// a plain object) with the node data its type carries, initialised; null
// when memory runs out or the node data does not initialise.
BaseObject* AllocListElementByType(int32_t type);

}  // namespace Tessera
