// The tags that hold the geometry of point, spline and polygon objects:
// points, polygons, spline segments and tangents, and the per-corner UVW
// coordinates and normals of polygons.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/Math.h"

namespace Tessera {

namespace GeometryTagIds {
constexpr int32_t kPoint = 5600;
constexpr int32_t kPolygon = 5604;
constexpr int32_t kPhong = 5612;
constexpr int32_t kTangent = 5617;
constexpr int32_t kUVW = 5671;
constexpr int32_t kSegment = 5672;
constexpr int32_t kNormal = 5711;
// The UVW tag's switch (parameter 1000).
constexpr int32_t kUVWFlag = 1000;
}  // namespace GeometryTagIds

// Four point indexes; a triangle repeats its third (c == d).
struct CPolygon {
  int32_t a = 0, b = 0, c = 0, d = 0;
};

struct Segment {
  int32_t count = 0;
  bool closed = false;
};

struct Tangent {
  Vector left, right;
};

// The four corners of one polygon's entry.
struct UVWCorners {
  Vector a, b, c, d;
  UVWCorners() = default;
  UVWCorners(const Vector& va, const Vector& vb, const Vector& vc, const Vector& vd) : a(va), b(vb), c(vc), d(vd) {}
  UVWCorners(const Vector& va, const Vector& vb, const Vector& vc) : a(va), b(vb), c(vc) {}
};
using NormalCorners = UVWCorners;

class PointTag : public BaseTag {
 public:
  PointTag() : BaseTag(GeometryTagIds::kPoint, -1) {}
  // One tag of this kind per object.
  int32_t GetInfo() const override { return 0; }
  ~PointTag() override;
  int32_t GetCount() const { return count_; }
  const Vector* GetPoints() const { return points_; }
  Vector* GetPointsWritable() { return points_; }
  bool Resize(int32_t count);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;

 private:
  Vector* points_ = nullptr;
  int32_t count_ = 0;
};

class PolygonTag : public BaseTag {
 public:
  PolygonTag() : BaseTag(GeometryTagIds::kPolygon, -1) {}
  // One tag of this kind per object.
  int32_t GetInfo() const override { return 0; }
  ~PolygonTag() override;
  int32_t GetCount() const { return count_; }
  const CPolygon* GetPolygons() const { return polygons_; }
  CPolygon* GetPolygonsWritable() { return polygons_; }
  // A count of 0 or less changes nothing.
  bool Resize(int32_t count);
  // Empties the tag (what a resize to 0 leaves in place).
  void Clear();
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;

 private:
  CPolygon* polygons_ = nullptr;
  int32_t count_ = 0;
};

class SegmentTag : public BaseTag {
 public:
  SegmentTag() : BaseTag(GeometryTagIds::kSegment, -1) {}
  // One tag of this kind per object.
  int32_t GetInfo() const override { return 0; }
  ~SegmentTag() override;
  int32_t GetCount() const { return count_; }
  const Segment* GetSegments() const { return segments_; }
  Segment* GetSegmentsWritable() { return segments_; }
  // False when both counts are below 1; a segment count of -1 keeps all.
  bool Resize(int32_t pointCount, int32_t segmentCount);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;

 private:
  Segment* segments_ = nullptr;
  int32_t count_ = 0;
};

class TangentTag : public BaseTag {
 public:
  TangentTag() : BaseTag(GeometryTagIds::kTangent, -1) {}
  // One tag of this kind per object.
  int32_t GetInfo() const override { return 0; }
  ~TangentTag() override;
  int32_t GetCount() const { return count_; }
  const Tangent* GetTangents() const { return tangents_; }
  Tangent* GetTangentsWritable() { return tangents_; }
  bool Resize(int32_t count);
  // A fresh zeroed block; the old tangents are not kept.
  bool Allocate(int32_t count);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;

 private:
  Tangent* tangents_ = nullptr;
  int32_t count_ = 0;
};

// Texture coordinates of the four corners of every polygon, each packed in
// two 32-bit words: u and v as floats when w is 0, else all three in a
// compressed form.
class UVWTag : public BaseTag {
 public:
  static constexpr int32_t kEntryWords = 8;
  UVWTag() : BaseTag(GeometryTagIds::kUVW, -1) {}
  ~UVWTag() override;
  int32_t GetEntryCount() const { return count_; }
  const uint32_t* GetEntries() const { return data_; }
  uint32_t* GetEntriesWritable() { return data_; }
  bool Resize(int32_t count);
  static void GetEntry(const uint32_t* data, int32_t index, UVWCorners* out);
  static void SetEntry(uint32_t* data, int32_t index, const UVWCorners& corners);
  static void CopyEntry(uint32_t* dest, int32_t destIndex, const uint32_t* source, int32_t sourceIndex);
  static void Pack(const Vector& uvw, uint32_t words[2]);
  static Vector Unpack(const uint32_t words[2]);

  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool GetFlag() const { return flag_; }

 private:
  void Replace(uint32_t* data, int32_t count);
  uint32_t* data_ = nullptr;
  int32_t count_ = 0;
  bool flag_ = false;
};

// Shading normals of the four corners of every polygon, each component
// stored as an int16 of the value times 32000.
class NormalTag : public BaseTag {
 public:
  static constexpr int32_t kEntryValues = 12;
  NormalTag() : BaseTag(GeometryTagIds::kNormal, -1) {}
  ~NormalTag() override;
  int32_t GetEntryCount() const { return count_; }
  const int16_t* GetEntries() const { return data_; }
  int16_t* GetEntriesWritable() { return data_; }
  bool Resize(int32_t count);
  static void GetEntry(const int16_t* data, int32_t index, NormalCorners* out);
  static void SetEntry(int16_t* data, int32_t index, const NormalCorners& corners);
  static void CopyEntry(int16_t* dest, int32_t destIndex, const int16_t* source, int32_t sourceIndex);

  bool CopyExtra(BaseTag* dest, int32_t flags, TransArray* trans) override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;

 private:
  int16_t* data_ = nullptr;
  int32_t count_ = 0;
};

}  // namespace Tessera
