// Point, spline and polygon objects with their node data, selections and
// n-gons; corner normals by face, by smoothing and within a limit angle.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "MaterialSupport.h"
#include "tessera/BaseContainer.h"
#include "tessera/PolygonObject.h"
#include "tessera/TagKinds.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::Contains;
using tessera_test::ReadElement;
using tessera_test::WriteElement;

namespace {

Bytes ChunkStart(int32_t id, uint8_t level = 0) {
  return {1, uint8_t(uint32_t(id) >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id), 0, 0, 0, level};
}

void ExpectNear(const Vector32& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-6) << what;
  EXPECT_NEAR(v.y, y, 1e-6) << what;
  EXPECT_NEAR(v.z, z, 1e-6) << what;
}

// Two triangles along the x axis, one in the xy plane and one in the xz
// plane: 90 degrees between them.
// Rotated, the first triangle starts at point 1, so that the shared side is
// its closing side (c back to a).
PolygonObject* Hinge(bool rotated = false) {
  PolygonObject* o = AllocPolygonObject(4, 2);
  Vector* p = o->GetPointsWritable();
  p[1] = Vector(1, 0, 0);
  p[2] = Vector(0, 1, 0);
  p[3] = Vector(0, 0, 1);
  CPolygon* q = o->GetPolygonsWritable();
  q[0] = rotated ? CPolygon{1, 2, 0, 0} : CPolygon{0, 1, 2, 2};
  q[1] = {1, 0, 3, 3};
  return o;
}

BaseContainer* Phong(PolygonObject* o, bool limited, double degrees, bool breaks) {
  BaseTag* phong = o->CreateTag(GeometryTagIds::kPhong);
  BaseContainer* c = phong->GetDataContainer();
  c->SetBool(1001, limited);
  c->SetFloat(1002, degrees * M_PI / 180.0);
  c->SetBool(1003, breaks);
  return c;
}

}  // namespace

TEST(PolygonObjectTest, EachNamedPolygonSelectionIsStoredInItsOwnChunk) {
  PolygonObject* o = AllocPolygonObject(4, 2);
  ASSERT_NE(o, nullptr);
  using Getter = BaseSelect* (PolygonObject::*)() const;
  const std::pair<Getter, int32_t> sets[] = {{&PolygonObject::GetPolygonSelection1, 110119},
                                             {&PolygonObject::GetPolygonSelection2, 110120},
                                             {&PolygonObject::GetPolygonSelection3, 110128},
                                             {&PolygonObject::GetPolygonSelection4, 110129},
                                             {&PolygonObject::GetPolygonSelection5, 110132}};
  for (const auto& [get, chunk] : sets) {
    BaseSelect* set = (o->*get)();
    ASSERT_NE(set, nullptr) << chunk;
    const Bytes before = WriteElement(*o, 5100);
    EXPECT_FALSE(Contains(before, ChunkStart(chunk))) << chunk;
    set->Select(1);
    const Bytes after = WriteElement(*o, 5100);
    EXPECT_TRUE(Contains(after, ChunkStart(chunk))) << chunk;
    set->DeselectAll();
  }
  FreePolygonObject(o);
}

TEST(TesseraPointObjects, TypesAndInstances) {
  struct Case {
    BaseObject* o;
    int32_t type, real;
    bool is5156, is5101, is5100;
  } cases[] = {
      {new PointObject(), 5156, 5156, true, false, false},
      {new SplineObject(), 5101, 5101, true, true, false},
      {new PolygonObject(), 5100, 1001091, true, false, true},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.o->GetType(), c.type);
    EXPECT_EQ(c.o->GetRealType(), c.real);
    EXPECT_TRUE(c.o->IsInstanceOf(5155));
    EXPECT_EQ(c.o->IsInstanceOf(5156), c.is5156);
    EXPECT_EQ(c.o->IsInstanceOf(5101), c.is5101);
    EXPECT_EQ(c.o->IsInstanceOf(5100), c.is5100);
    EXPECT_FALSE(c.o->IsInstanceOf(5102));
    DeleteObj(c.o);
  }
  SplineObject s;
  const BaseContainer* c = s.GetDataContainer();
  EXPECT_EQ(c->GetInt32(1001), 3);
  EXPECT_EQ(c->GetInt32(1003), 8);
  EXPECT_DOUBLE_EQ(c->GetFloat(1004), 5 * M_PI / 180);
  EXPECT_EQ(c->GetFloat(1005), 5.0);
  // A bare point object carries no node data: its resizes fail.
  PointObject p;
  EXPECT_FALSE(p.ResizePoints(3));
  EXPECT_EQ(p.GetPointSelection(), nullptr);
}

TEST(TesseraSplines, KindsTangentsSegmentsAndNames) {
  EXPECT_EQ(AllocSpline(100000001, 0), nullptr);
  SplineObject* s = AllocSpline(0, 2);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->FindTag(GeometryTagIds::kTangent), nullptr);
  EXPECT_EQ(s->GetTangentCount(), 0);
  FreeSpline(s);
  EXPECT_EQ(s, nullptr);

  s = AllocSpline(2, 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetPointCount(), 2);
  EXPECT_EQ(s->GetTangentCount(), 2);
  EXPECT_EQ(s->GetSplineKind(), 0);  // fewer than three points
  ASSERT_TRUE(s->ResizeSpline(3, 0));
  EXPECT_EQ(s->GetSplineKind(), 2);
  EXPECT_EQ(s->GetTangentCount(), 3);
  ASSERT_TRUE(s->SetSplineKind(4));
  ASSERT_TRUE(s->ResizeSpline(1, 0));
  EXPECT_EQ(s->GetSplineKind(), 4);
  ASSERT_TRUE(s->SetSplineKind(3));
  EXPECT_EQ(s->FindTag(GeometryTagIds::kTangent), nullptr);
  ASSERT_TRUE(s->ResizeSpline(10, 2));
  EXPECT_EQ(s->GetSegmentCount(), 2);
  EXPECT_EQ(s->GetPointCount(), 10);
  ASSERT_TRUE(s->ResizeSpline(10, 0));
  EXPECT_EQ(s->FindTag(GeometryTagIds::kSegment), nullptr);
  EXPECT_EQ(s->GetSegments(), nullptr);
  s->SetSplineMode(1);
  s->SetSplineFlag(true);
  EXPECT_EQ(s->GetSplineMode(), 1);
  EXPECT_TRUE(s->GetSplineFlag());

  // Read without a name, a spline is called "Spline".
  SplineObject back;
  ASSERT_TRUE(ReadElement(WriteElement(*s, 5101), back));
  EXPECT_EQ(back.GetName(), String("Spline"));
  FreeSpline(s);
}

TEST(TesseraPolygonObjects, MeshResizeUVWsAndNgons) {
  PolygonObject* o = AllocPolygonObject(4, 1);
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(o->GetPointCount(), 4);
  ASSERT_EQ(o->GetPolygonCount(), 1);
  EXPECT_EQ(o->GetPoints()[3], Vector(0, 0, 0));
  EXPECT_EQ(o->GetPolygons()[0].d, 0);
  o->GetPolygonsWritable()[0] = {0, 1, 2, 3};
  UVWTag* uvw = o->AddUVWTag();
  ASSERT_NE(uvw, nullptr);
  EXPECT_EQ(uvw->GetEntryCount(), 1);
  UVWTag* second = o->AddUVWTag();
  ASSERT_NE(second, nullptr);
  BaseTag* normals = o->CreateTag(GeometryTagIds::kNormal);
  static_cast<NormalTag*>(normals)->Resize(1);
  ASSERT_TRUE(o->ResizeMesh(4, 2));
  EXPECT_EQ(o->GetPolygons()[0].d, 3);
  EXPECT_EQ(o->GetPolygons()[1].b, 0);
  EXPECT_EQ(uvw->GetEntryCount(), 2);
  EXPECT_EQ(second->GetEntryCount(), 2);
  EXPECT_EQ(static_cast<NormalTag*>(normals)->GetEntryCount(), 2);

  // Negative counts leave their part alone; no polygon tag and q = 0 ends
  // before the n-gons.
  PolygonObject* bare = new PolygonObject();
  EXPECT_TRUE(bare->ResizeMesh(-1, 0, 5));
  EXPECT_EQ(bare->GetNgonCount(), 0);
  EXPECT_TRUE(bare->ResizeMesh(10, -1, -1));
  EXPECT_EQ(bare->GetPointCount(), 10);
  EXPECT_EQ(bare->FindTag(GeometryTagIds::kPolygon), nullptr);
  EXPECT_TRUE(bare->ResizeMesh(-1, 3, 2));
  EXPECT_EQ(bare->GetNgonCount(), 2);
  EXPECT_TRUE(bare->ResizeMesh(-1, -1, 7));
  EXPECT_EQ(bare->GetNgonCount(), 2);  // an existing store is not resized
  EXPECT_TRUE(bare->ResizeMesh(-1, -1, 0));
  EXPECT_EQ(bare->GetNgonCount(), 0);
  ASSERT_NE(bare->GetMeshNgons(), nullptr);
  DeleteObj(bare);
  PolygonObject* freed = o;
  FreePolygonObject(freed);
  EXPECT_EQ(freed, nullptr);
}

// The plug-in chunk is none of the geometry data's chunks: it answers false
// for it, and the object's reader goes on (the mesh still loads).
TEST(TesseraPolygonObjects, ThePluginChunkIsNotTheGeometryDatas) {
  PointObjectData points;
  EXPECT_FALSE(points.ReadData(nullptr, 110064, 0));
  PolygonObjectData polygons;
  EXPECT_FALSE(polygons.ReadData(nullptr, 110064, 0));
}

TEST(TesseraPolygonObjects, SelectionsAndNgonsOnTheStreamAndInCopies) {
  PolygonObject* o = AllocPolygonObject(5, 2);
  o->GetPolygonsWritable()[1] = {1, 2, 3, 4};
  const Bytes empty = WriteElement(*o, 5100);
  for (int32_t id : {110117, 110118, 110119, 110120, 110128, 110129, 110132})
    EXPECT_FALSE(Contains(empty, ChunkStart(id))) << id;
  EXPECT_FALSE(Contains(empty, ChunkStart(110133, 1)));

  o->GetPointSelection()->Select(4);
  o->GetPointSelection2()->SelectAll(0, 2);
  o->GetPolygonSelection(1)->Select(1);
  o->GetPolygonSelection(5)->SelectAll(4, 6);
  NgonList* ngons = o->GetMeshNgons();
  const uint32_t edges[3] = {4, 5, 9};
  ASSERT_TRUE(ngons->Append(edges, 3));
  const Bytes full = WriteElement(*o, 5100);
  for (int32_t id : {110117, 110118, 110119, 110132}) EXPECT_TRUE(Contains(full, ChunkStart(id))) << id;
  EXPECT_TRUE(Contains(full, ChunkStart(110133, 1)));
  EXPECT_FALSE(Contains(full, ChunkStart(110120)));

  PolygonObject back;
  ASSERT_TRUE(ReadElement(full, back));
  EXPECT_EQ(back.GetPolygonCount(), 2);
  EXPECT_EQ(back.GetPolygons()[1].d, 4);
  EXPECT_TRUE(back.GetPointSelection()->IsSelected(4));
  EXPECT_TRUE(back.GetPointSelection2()->IsSelected(2));
  EXPECT_TRUE(back.GetPolygonSelection(5)->IsSelected(6));
  EXPECT_FALSE(back.GetPolygonSelection(5)->IsSelected(7));
  ASSERT_EQ(back.GetNgonCount(), 1);
  EXPECT_EQ(back.GetMeshNgons()->GetRecords()[0].count, 3);
  EXPECT_EQ(back.GetMeshNgons()->GetRecords()[0].entries[2], 9u);

  // Copies take the selections and n-gons, unless told to leave n-gons.
  PolygonObject copy;
  ASSERT_TRUE(o->CopyTo(&copy, 0, nullptr));
  EXPECT_TRUE(copy.GetPolygonSelection(1)->IsSelected(1));
  EXPECT_EQ(copy.GetNgonCount(), 1);
  auto* source = static_cast<PolygonObjectData*>(o->GetNodeData());
  PolygonObjectData kept;
  ASSERT_TRUE(kept.GetNgonStore()->Resize(3));
  ASSERT_TRUE(source->CopyTo(&kept, PointObjectIds::kCopyNoNgons, nullptr));
  EXPECT_EQ(kept.PeekNgonStore()->GetCount(), 3);
  EXPECT_TRUE(kept.GetPointSelection()->IsSelected(4));
  ASSERT_TRUE(source->CopyTo(&kept, 0, nullptr));
  EXPECT_EQ(kept.PeekNgonStore()->GetCount(), 1);

  // A selection chunk that holds only its end reads as empty.
  auto* data = static_cast<PolygonObjectData*>(back.GetNodeData());
  const Bytes endOnly = tessera_test::ElementStream(5100, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(110119, 0);
    hf.WriteChunkEnd();
  });
  ASSERT_TRUE(ReadElement(endOnly, back));
  EXPECT_EQ(data->GetPolygonSelection(1)->GetRangeCount(), 0);
  DeleteObj(o);
}

TEST(TesseraCornerNormals, FacesCornersAndTheSmoothPaths) {
  // No phong tag, no normals (even with a normal tag); no polygons, no faces.
  PolygonObject* o = Hinge();
  o->CreateTag(GeometryTagIds::kNormal);
  EXPECT_EQ(o->CalcCornerNormals(), nullptr);
  EXPECT_EQ(CalcFaceNormals(o->GetPoints(), o->GetPointCount(), o->GetPolygons(), 0), nullptr);
  DeleteObj(o);

  // A flat quadrangle smoothed everywhere: (0, 0, 1) at all four corners.
  PolygonObject* quad = AllocPolygonObject(4, 1);
  Vector* p = quad->GetPointsWritable();
  p[1] = Vector(1, 0, 0);
  p[2] = Vector(1, 1, 0);
  p[3] = Vector(0, 1, 0);
  quad->GetPolygonsWritable()[0] = {0, 1, 2, 3};
  Phong(quad, false, 0, false);
  Vector32* n = quad->CalcCornerNormals();
  ASSERT_NE(n, nullptr);
  for (int k = 0; k < 4; ++k) ExpectNear(n[k], 0, 0, 1, "quad corner");
  FreeMem(n);
  DeleteObj(quad);

  // Face normals: four in the single-precision block, the fifth in the tail;
  // a degenerate polygon gives (0, 0, 0); the closing vector is zero.
  const Vector pts[5] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 2, 0}};
  const CPolygon polys[5] = {{0, 1, 2, 2}, {0, 2, 3, 3}, {0, 0, 1, 1}, {0, 1, 4, 2}, {0, 3, 1, 1}};
  Vector32* f = CalcFaceNormals(pts, 5, polys, 5);
  ASSERT_NE(f, nullptr);
  ExpectNear(f[0], 0, 0, 1, "block triangle");
  ExpectNear(f[1], 1, 0, 0, "block triangle 2");
  ExpectNear(f[2], 0, 0, 0, "degenerate");
  ExpectNear(f[3], 0, 0, 1, "block quad");
  ExpectNear(f[4], 0, 1, 0, "tail triangle");
  ExpectNear(f[5], 0, 0, 0, "closing");
  FreeMem(f);

  // The point-to-corner index lists each point's corners from the highest
  // polygon down and leaves out polygons with a repeated index.
  int32_t start[6] = {}, corners[20] = {};
  BuildPointCorners(start, corners, 5, polys, 5);
  EXPECT_EQ(start[0], -1);
  // Point 0 is corner 0 of polygons 4, 3, 1, 0 (polygon 2 is degenerate).
  ASSERT_EQ(start[1] - start[0], 4);
  EXPECT_EQ(corners[start[0] + 1], 16);
  EXPECT_EQ(corners[start[0] + 2], 12);
  EXPECT_EQ(corners[start[0] + 4], 0);
  EXPECT_EQ(start[5] - start[4], 1);  // point 4: one corner, of polygon 3

  // A triangle's fourth corner stays zero in both smoothing paths; a
  // degenerate polygon adds to the smoothed points but gets nothing in the
  // angle path.
  Vector32* smooth = CalcSmoothNormals(5, polys, 5, f = CalcFaceNormals(pts, 5, polys, 5));
  ASSERT_NE(smooth, nullptr);
  ExpectNear(smooth[3], 0, 0, 0, "fourth corner");
  EXPECT_GT(std::fabs(smooth[8].x) + std::fabs(smooth[8].y) + std::fabs(smooth[8].z), 0.5f);
  Vector32* angle = CalcAngleNormals(5, polys, 5, f, 0.5f, nullptr);
  ASSERT_NE(angle, nullptr);
  for (int k = 8; k < 12; ++k) ExpectNear(angle[k], 0, 0, 0, "degenerate corner");
  ExpectNear(angle[3], 0, 0, 0, "fourth corner");
  FreeMem(smooth);
  FreeMem(angle);
  FreeMem(f);
  EXPECT_EQ(CalcAngleNormals(5, polys, 0, nullptr, 0.5f, nullptr), nullptr);
}

TEST(TesseraCornerNormals, PolygonsNamingUnknownPointsAreLeftOut) {
  // A polygon tag from a file may name points the object does not have.
  for (bool limited : {false, true}) {
    PolygonObject* o = Hinge();
    o->GetPolygonsWritable()[1] = {1, 0, 99, 99};
    Phong(o, limited, 91, false);
    Vector32* n = o->CalcCornerNormals();
    ASSERT_NE(n, nullptr);
    for (int k = 4; k < 8; ++k) ExpectNear(n[k], 0, 0, 0, "unknown point");
    ExpectNear(n[0], 0, 0, 1, "the other polygon alone");
    FreeMem(n);
    DeleteObj(o);
  }
}

TEST(TesseraCornerNormals, LimitAngleAndBreakSides) {
  const float r = float(1 / std::sqrt(2.0));
  // A break selection holds bit 4 * polygon + side; a triangle's closing
  // side is bit 3, so bit 2 of a triangle breaks nothing.
  struct Case {
    double degrees;
    int32_t breakBit;  // -1: none
    bool rotated;
    bool smoothed;
  } cases[] = {{89, -1, false, false}, {91, -1, false, true}, {91, 0, false, false},
               {91, 3, true, false},   {91, 2, true, true},   {91, 0, true, true}};
  for (const Case& c : cases) {
    PolygonObject* o = Hinge(c.rotated);
    Phong(o, true, c.degrees, true);
    if (c.breakBit >= 0) o->GetPolygonSelection(5)->Select(c.breakBit);
    Vector32* n = o->CalcCornerNormals();
    ASSERT_NE(n, nullptr);
    // Corners at the shared points 0 and 1: polygon 0 corners 0, 1 (0, 2
    // rotated) and polygon 1 corners 0, 1.
    const int sharedFirst[2] = {0, c.rotated ? 2 : 1};
    for (int corner : {sharedFirst[0], sharedFirst[1], 4, 5}) {
      if (c.smoothed) {
        ExpectNear(n[corner], 0, r, r, "smoothed");
      } else if (corner < 4) {
        ExpectNear(n[corner], 0, 0, 1, "own face");
      } else {
        ExpectNear(n[corner], 0, 1, 0, "own face");
      }
    }
    // The far corners keep their own faces either way.
    ExpectNear(n[c.rotated ? 1 : 2], 0, 0, 1, "far corner");
    ExpectNear(n[6], 0, 1, 0, "far corner");
    ExpectNear(n[3], 0, 0, 0, "fourth corner");
    FreeMem(n);
    DeleteObj(o);
  }
  // A normal tag wins over the phong settings.
  PolygonObject* o = Hinge();
  Phong(o, true, 91, false);
  auto* tag = static_cast<NormalTag*>(o->CreateTag(GeometryTagIds::kNormal));
  ASSERT_TRUE(tag->Resize(1));
  NormalTag::SetEntry(tag->GetEntriesWritable(), 0, NormalCorners(Vector(1, 0, 0), Vector(0, -1, 0), Vector(0, 0, 0.5)));
  Vector32* n = o->CalcCornerNormals();
  ASSERT_NE(n, nullptr);
  ExpectNear(n[0], 1, 0, 0, "tag");
  ExpectNear(n[1], 0, -1, 0, "tag");
  ExpectNear(n[2], 0, 0, 0.5f, "tag");
  ExpectNear(n[4], 0, 0, 0, "beyond the tag");
  FreeMem(n);
  DeleteObj(o);
}

TEST(TesseraPolygonObjects, AMeshWithEveryTagKindWritesBackByteForByte) {
  PolygonObject* o = Hinge();
  o->SetName(String("Hinge"));
  Phong(o, true, 60, true);
  UVWTag* uvw = o->AddUVWTag();
  uvw->SetName(String("UVW"));  // an unnamed one is named so when read
  UVWTag::SetEntry(uvw->GetEntriesWritable(), 1, UVWCorners(Vector(0.5, 0.25, 1), Vector(0.25, 0.75, 0), Vector()));
  auto* normals = static_cast<NormalTag*>(o->CreateTag(GeometryTagIds::kNormal));
  normals->Resize(2);
  NormalTag::SetEntry(normals->GetEntriesWritable(), 0, NormalCorners(Vector(0, 0, 1), Vector(0, 1, 0), Vector()));
  auto* map = static_cast<VertexMapTag*>(o->CreateTag(TagKindIds::kVertexMap));
  map->Resize(4);
  map->GetDataWritable()[3] = 0.5f;
  auto* colours = static_cast<VertexColorTag*>(o->CreateTag(TagKindIds::kVertexColor));
  colours->Resize(4, 16);
  colours->GetData()[5] = 0.25f;
  static_cast<SelectionTag*>(o->CreateTag(TagKindIds::kSelectionPoints))->GetSelection()->SelectAll(1, 2);
  o->CreateTag(TagKindIds::kDisplay);
  auto* comp = o->CreateTag(TagKindIds::kCompositing);
  comp->GetDataContainer()->SetInt32(1157, 4242);  // the clock, fixed for the comparison
  o->GetPolygonSelection(5)->Select(0);
  const int32_t both[2] = {0, 1}, outline[4] = {0, 1, 2, 3};
  ASSERT_EQ(o->GetMeshNgons()->BuildNgon(both, 2, outline, 4, o->GetPolygons(), 2, nullptr, 0, nullptr, 0), -1);
  const uint32_t codes[2] = {1, 5};
  o->GetMeshNgons()->Append(codes, 2);
  auto* plugin = o->CreateTag(1099998);  // a plug-in tag without a class: kept raw
  (void)plugin;

  const Bytes first = WriteElement(*o, 5100);
  PolygonObject back;
  ASSERT_TRUE(ReadElement(first, back));
  tessera_test::ExpectSameBytes(WriteElement(back, 5100), first);
  // The tree read back holds every kind with its data.
  EXPECT_EQ(back.GetName(), String("Hinge"));
  EXPECT_EQ(back.GetPolygons()[1].c, 3);
  ASSERT_NE(dynamic_cast<UVWTag*>(back.FindTag(GeometryTagIds::kUVW)), nullptr);
  EXPECT_EQ(std::memcmp(static_cast<UVWTag*>(back.FindTag(GeometryTagIds::kUVW))->GetEntries(), uvw->GetEntries(), 64), 0);
  EXPECT_EQ(static_cast<VertexMapTag*>(back.FindTag(TagKindIds::kVertexMap))->GetData()[3], 0.5f);
  EXPECT_EQ(static_cast<VertexColorTag*>(back.FindTag(TagKindIds::kVertexColor))->GetData()[5], 0.25f);
  EXPECT_TRUE(static_cast<SelectionTag*>(back.FindTag(TagKindIds::kSelectionPoints))->GetSelection()->IsSelected(2));
  EXPECT_TRUE(back.GetPolygonSelection(5)->IsSelected(0));
  EXPECT_EQ(back.GetNgonCount(), 1);
  EXPECT_NE(back.FindTag(1099998), nullptr);
  Vector32* a = o->CalcCornerNormals();
  Vector32* b = back.CalcCornerNormals();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::memcmp(a, b, 8 * sizeof(Vector32)), 0);
  FreeMem(a);
  FreeMem(b);
  DeleteObj(o);
}

TEST(TesseraCornerNormals, SmoothNormalsAgreeWithADoubleReference) {
  // A bumpy grid of quadrangles, smoothed everywhere: each corner's normal
  // is the normalised sum of the face normals at its point.
  const int32_t n = 9;
  PolygonObject* o = AllocPolygonObject((n + 1) * (n + 1), n * n);
  Vector* p = o->GetPointsWritable();
  for (int32_t y = 0; y <= n; ++y)
    for (int32_t x = 0; x <= n; ++x) p[y * (n + 1) + x] = Vector(x, y, 0.3 * std::sin(x * 1.3) * std::cos(y * 0.7));
  CPolygon* q = o->GetPolygonsWritable();
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      const int32_t i = y * (n + 1) + x;
      q[y * n + x] = {i, i + 1, i + n + 2, i + n + 1};
    }
  Phong(o, false, 0, false);
  Vector32* got = o->CalcCornerNormals();
  ASSERT_NE(got, nullptr);
  auto unit = [](Vector v) { return v * (1.0 / Length(v)); };
  std::vector<Vector> sums(size_t((n + 1) * (n + 1)));
  for (int32_t i = 0; i < n * n; ++i) {
    const Vector a = p[q[i].a], b = p[q[i].b], c = p[q[i].c], d = p[q[i].d];
    const Vector face = unit(unit(Cross(b - a, c - a)) + unit(Cross(c - a, d - a)));
    for (int32_t k : {q[i].a, q[i].b, q[i].c, q[i].d}) sums[size_t(k)] = sums[size_t(k)] + face;
  }
  double worst = 0;
  for (int32_t i = 0; i < n * n; ++i) {
    const int32_t corners[4] = {q[i].a, q[i].b, q[i].c, q[i].d};
    for (int32_t k = 0; k < 4; ++k) {
      const Vector want = unit(sums[size_t(corners[k])]);
      const Vector32& g = got[4 * i + k];
      const double dot = std::clamp(Dot(want, unit(Vector(g.x, g.y, g.z))), -1.0, 1.0);
      worst = std::max(worst, std::acos(dot));
    }
  }
  EXPECT_LT(worst, 1e-5);
  FreeMem(got);
  DeleteObj(o);
}

TEST(TesseraPointObjects, AllocationByTypeAndObjectsReadFromStreams) {
  struct Case {
    int32_t type, gotType, realType;
    bool nodeData;
  } cases[] = {{5100, 5100, 1001091, true}, {5137, 5101, 5101, true}, {5101, 5101, 5101, true},
               {1001091, 1001091, 1001091, false}, {999, 999, 5154, false}, {5154, 5154, 5154, false}};
  for (const Case& c : cases) {
    BaseObject* o = AllocListElementByType(c.type);
    ASSERT_NE(o, nullptr) << c.type;
    EXPECT_EQ(o->GetType(), c.gotType) << c.type;
    EXPECT_EQ(o->GetRealType(), c.realType) << c.type;
    EXPECT_EQ(o->GetNodeData() != nullptr, c.nodeData) << c.type;
    DeleteObj(o);
  }
  BaseObject* made = AllocListElementByType(5100);
  EXPECT_NE(dynamic_cast<PolygonObject*>(made), nullptr);
  DeleteObj(made);
  made = AllocListElementByType(999);
  EXPECT_EQ(PolygonObject::ToPolygonObject(made), nullptr);
  DeleteObj(made);

  // A list member stored under the polygon objects' real type (1001091)
  // comes back a polygon object of the class, and so does its clone.
  RootObject list;
  PolygonObject* mesh = Hinge();
  list.InsertLast(mesh);
  const Bytes stream = tessera_test::WriteStream(0, [&](HyperFile& hf) { list.Write(&hf); });
  tessera_test::ReadStream in(stream);
  ASSERT_TRUE(in.opened);
  RootObject back;
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
  ASSERT_TRUE(back.Read(&in.hf, id, level));
  auto* member = static_cast<BaseObject*>(back.GetFirst());
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->GetType(), 5100);
  EXPECT_EQ(member->GetRealType(), 1001091);
  ASSERT_NE(dynamic_cast<PolygonObjectData*>(member->GetNodeData()), nullptr);
  PolygonObject* read = PolygonObject::ToPolygonObject(member);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPolygonCount(), 2);
  EXPECT_EQ(read->GetPoints()[3], Vector(0, 0, 1));
  GeListNode* clone = read->GetClone(0, nullptr);
  auto* copy = dynamic_cast<PolygonObject*>(clone);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPolygons()[1].c, 3);
  DeleteObj(clone);
}
