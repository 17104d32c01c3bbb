// Point, spline and polygon objects: their geometry lives in tags, their
// selections and n-gons in the node data that objects of these types carry.
#pragma once

#include <cstdint>

#include "tessera/BaseObject.h"
#include "tessera/BaseSelect.h"
#include "tessera/GeometryTags.h"
#include "tessera/Ngons.h"
#include "tessera/PolygonNormals.h"

namespace Tessera {

namespace PointObjectIds {
constexpr int32_t kPointObject = 5156;
constexpr int32_t kSpline = 5101;
constexpr int32_t kPolygonObject = 5100;
constexpr int32_t kPolygonData = 1001091;
constexpr int32_t kNgonChunk = 110133;
// Copy flag: leave the destination's n-gons alone.
constexpr int32_t kCopyNoNgons = 0x800;
constexpr int32_t kMaxSplinePoints = 100000000;
}  // namespace PointObjectIds

class PointObjectData : public NodeData {
 public:
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetObjectType() const override { return PointObjectIds::kPointObject; }
  bool Resize(int32_t pointCount);
  BaseSelect* GetPointSelection() { return &points_[0]; }
  BaseSelect* GetPointSelection2() { return &points_[1]; }

 protected:
  static bool ReadSelection(HyperFile* hf, BaseSelect* selection);
  static bool WriteSelection(HyperFile* hf, int32_t id, const BaseSelect& selection);
  BaseObject* Owner() const;

 private:
  BaseSelect points_[2];
};

class PolygonObjectData : public PointObjectData {
 public:
  ~PolygonObjectData() override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetObjectType() const override { return PointObjectIds::kPolygonData; }
  // A negative count leaves that part alone.
  bool Resize(int32_t pointCount, int32_t polygonCount, int32_t ngonCount);
  // Selections 1 to 5 (the fifth holds the phong-break sides).
  BaseSelect* GetPolygonSelection(int32_t n) { return n >= 1 && n <= 5 ? &polygons_[n - 1] : nullptr; }
  // The n-gon list, made empty when missing (null when memory is short).
  NgonList* GetNgonStore();
  NgonList* PeekNgonStore() const { return ngons_; }

 private:
  BaseSelect polygons_[5];
  NgonList* ngons_ = nullptr;
};

// The node data the library makes for point objects (5101, 5108, 5137) and
// polygon objects (5100); null for other types, and when memory is short.
bool HasPointObjectData(int32_t type);
NodeData* AllocPointObjectData(int32_t type);

class PointObject : public BaseObject {
 public:
  PointObject() : PointObject(PointObjectIds::kPointObject) {}
  bool IsInstanceOf(int32_t type) const override;
  int32_t GetRealType() const override { return GetType(); }

  const Vector* GetPoints() const;
  Vector* GetPointsWritable();
  int32_t GetPointCount() const;
  bool ResizePoints(int32_t count);
  BaseSelect* GetPointSelection() const;
  BaseSelect* GetPointSelection2() const;

 protected:
  explicit PointObject(int32_t type);
  PointTag* GetPointTag() const;
};

class SplineObject : public PointObject {
 public:
  SplineObject();
  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;

  int32_t GetSplineKind() const;
  bool SetSplineKind(int32_t kind);
  int32_t GetSplineMode() const;
  void SetSplineMode(int32_t mode);
  bool GetSplineFlag() const;
  void SetSplineFlag(bool on);
  bool ResizeSpline(int32_t pointCount, int32_t segmentCount);
  const Segment* GetSegments() const;
  int32_t GetSegmentCount() const;
  const Tangent* GetTangents() const;
  int32_t GetTangentCount() const;
};

class PolygonObject : public PointObject {
 public:
  PolygonObject();
  bool IsInstanceOf(int32_t type) const override;
  int32_t GetRealType() const override { return PointObjectIds::kPolygonData; }

  const CPolygon* GetPolygons() const;
  CPolygon* GetPolygonsWritable();
  int32_t GetPolygonCount() const;
  bool ResizeMesh(int32_t pointCount, int32_t polygonCount) { return ResizeMesh(pointCount, polygonCount, -1); }
  bool ResizeMesh(int32_t pointCount, int32_t polygonCount, int32_t ngonCount);
  int32_t GetNgonCount() const;
  NgonList* GetMeshNgons();
  UVWTag* AddUVWTag();
  BaseSelect* GetPolygonSelection(int32_t n) const;
  // The five selection sets by name; the fifth holds the phong-break sides.
  BaseSelect* GetPolygonSelection1() const { return GetPolygonSelection(1); }
  BaseSelect* GetPolygonSelection2() const { return GetPolygonSelection(2); }
  BaseSelect* GetPolygonSelection3() const { return GetPolygonSelection(3); }
  BaseSelect* GetPolygonSelection4() const { return GetPolygonSelection(4); }
  BaseSelect* GetPolygonSelection5() const { return GetPolygonSelection(5); }
  // Four normals per polygon, or null (no phong tag, no polygons, no memory).
  Vector32* CalcCornerNormals() const;
  // The typed view of an object that is a polygon object; null for others:
  // a polygon view of another object would read its fields as a mesh.
  static PolygonObject* ToPolygonObject(BaseObject* object) { return dynamic_cast<PolygonObject*>(object); }
};

SplineObject* AllocSpline(int32_t pointCount, int32_t kind);
void FreeSpline(SplineObject*& spline);
PolygonObject* AllocPolygonObject(int32_t pointCount, int32_t polygonCount);
void FreePolygonObject(PolygonObject*& object);

}  // namespace Tessera
