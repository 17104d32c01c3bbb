// Joint objects: their node data with defaults, the bone-length parameter,
// the display geometry (a generated bone shape, or a custom mesh that
// follows the joint's frame, backed up while another shape is shown) and its
// stored form.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/GeometryTags.h"
#include "tessera/JointLinks.h"

namespace Tessera {

class BaseObject;

namespace JointIds {
constexpr int32_t kJoint = 1019362;
constexpr int32_t kAxis = 2002;
constexpr int32_t kDisplayKind = 2003;
constexpr int32_t kSize = 2004;
constexpr int32_t kAlternateSize = 2006;
constexpr int32_t kLength = 2007;
constexpr int32_t kLengthMode = 2008;
constexpr int32_t kSizeMode = 2009;
constexpr int32_t kAlternateSizeMode = 2010;
constexpr int32_t kCustomMesh = 4;
constexpr int32_t kFixedMode = 3;
}  // namespace JointIds

// The CRC-32 over an element's polygons (16 bytes each), points (24 bytes
// each), then the polygon and point counts as 4 little-endian bytes each.
uint32_t ComputeGeometryChecksum(const BaseObject* element);

class JointObjectData : public NodeData {
 public:
  ~JointObjectData() override;
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  void Free(BaseList2D*) override;
  bool Write(HyperFile* hf) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  int32_t GetChunkLevel() const override { return 5; }
  int32_t GetObjectType() const override { return 1001091; }

  // Shows the geometry the display kind asks for (after a parameter change).
  bool UpdateDisplayGeometry();

  const JointPointerPair& GetFrameRecord() const { return frame_; }
  int32_t GetReadLevel() const { return readLevel_; }
  int32_t GetChangeCount() const { return changes_; }
  int32_t GetSavedDisplayKind() const { return savedKind_; }
  uint32_t GetGeometryChecksum() const { return geometryChecksum_; }
  uint32_t GetTransformChecksum() const { return transformChecksum_; }
  const Matrix& GetFrameMatrix() const { return frameMatrix_; }
  double GetStoredLength() const { return length_; }
  int32_t GetBackupPointCount() const { return backupPointCount_; }
  int32_t GetBackupPolygonCount() const { return backupPolygonCount_; }
  int32_t GetCachedPointCount() const { return cachedCount_; }
  BaseLink* GetSecondLink() const { return secondLink_; }

 private:
  void ReleaseBackups();
  void ReleaseAll();
  BaseObject* Joint() const;
  // The frame matrix and length of the bone now, moved into the joint's
  // local frame: inverse(bone frame) times the joint's global matrix.
  void RecordFrame();
  bool ShowCustomMesh(BaseObject* joint);

  int32_t readLevel_ = 5;
  BaseLink* firstLink_ = nullptr;
  int32_t changes_ = 0;
  uint32_t geometryChecksum_ = 0xFFFFFFFFu;
  int32_t savedKind_ = 0;
  Vector* backupPoints_ = nullptr;
  CPolygon* backupPolygons_ = nullptr;
  Vector* cachedPoints_ = nullptr;
  int32_t cachedCount_ = 0;
  uint32_t transformChecksum_ = 0xFFFFFFFFu;
  Matrix frameMatrix_;
  double length_ = 0;
  int32_t backupPointCount_ = 0;
  int32_t backupPolygonCount_ = 0;
  JointPointerPair frame_;
  BaseLink* secondLink_ = nullptr;
};

}  // namespace Tessera
