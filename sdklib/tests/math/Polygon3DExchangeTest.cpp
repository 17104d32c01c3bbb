// The 3D polygon against the 2D polygon (conversions, plan heights, boxes)
// and against the host's polygon-definition object and memory.
#include <gtest/gtest.h>

#include <cmath>

#include "HostFixture.h"
#include "ydfc/math/YDBox3D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydhost/PolygonDefinition.h"

using namespace YDFC::Math;

namespace {

// An open polygon with an arc radius and a Bezier vertex, which the 3D form does not carry through
// a conversion. The last vertex at x = -1 makes the left bound differ from the first vertex.
YDPolygon2D Curvy() {
  YDPolygon2D p;
  p.AddVertex(0, 0);
  p.AddVertex(4, 0, kVertexArc, 1.5);
  p.AddVertex(4, 3, kVertexBezier);
  p.AddVertex(-1, 3);
  p.SetClosed(false);
  return p;
}

YDPolygon3D Poly3(std::initializer_list<YDPoint3D> pts, bool closed = true) {
  // The braces matter: with parentheses this line would declare a function p taking a vector named
  // pts.
  YDPolygon3D p{std::vector<YDPoint3D>(pts)};
  p.SetClosed(closed);
  return p;
}

}  // namespace

TEST(Polygon3DAndPolygon2D, ConversionsKeepPointsAndTheClosedFlag) {
  const YDPolygon2D flat = Curvy();
  const YDPolygon3D lifted(flat, 2.5);
  ASSERT_EQ(lifted.GetVertexCount(), 4u);
  EXPECT_FALSE(lifted.IsClosed());
  EXPECT_TRUE(lifted.GetVertexAt(1) == YDPoint3D(4, 0, 2.5));
  EXPECT_TRUE(lifted.GetVertexAt(3) == YDPoint3D(-1, 3, 2.5));

  // The target starts open with one vertex off the ground, so four vertices, a closed flag and z =
  // 0 can come from the source alone.
  YDPolygon3D ground = Poly3({{9, 9, 9}}, false);
  YDPolygon2D closedFlat = flat;
  closedFlat.SetClosed(true);
  ground.SetFromPolygon2D(closedFlat);
  ASSERT_EQ(ground.GetVertexCount(), 4u);
  EXPECT_TRUE(ground.IsClosed());
  EXPECT_EQ(ground.GetVertexAt(2).z, 0);

  // Back to 2D: corners only, the old content gone, bounds refreshed.
  YDPolygon2D back;
  back.AddVertex(100, 100, kVertexCubic);
  lifted.GetPolygon2D(back);
  ASSERT_EQ(back.GetVertexCount(), 4u);
  EXPECT_FALSE(back.IsClosed());
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(back.GetVertexType(i), kVertexCorner) << i;
    EXPECT_EQ(back.GetArcRadius(i), 0) << i;
    EXPECT_EQ(back.GetVertexAt(i).x, flat.GetVertexAt(i).x) << i;
    EXPECT_EQ(back.GetVertexAt(i).y, flat.GetVertexAt(i).y) << i;
  }
  // The old vertex at (100, 100) would still stretch these bounds if they were not computed anew.
  EXPECT_EQ(back.GetBoundingBox().GetLeft(), -1);
  EXPECT_EQ(back.GetBoundingBox().GetRight(), 4);
  EXPECT_EQ(back.GetBoundingBox().GetTop(), 3);
}

TEST(Polygon3DAndPolygon2D, BoxOfAPlanPolygonAtAHeight) {
  YDBox3D box;
  box.Unite(Curvy(), 7);
  EXPECT_FALSE(box.IsEmpty());
  EXPECT_TRUE(box.GetMin() == YDPoint3D(-1, 0, 7));
  EXPECT_TRUE(box.GetMax() == YDPoint3D(4, 3, 7));
  // Had the height -3 been united without any vertex, the lowest z would have dropped from 7 to
  // -3.
  box.Unite(YDPolygon2D(), -3);
  EXPECT_EQ(box.GetMin().z, 7) << "an empty polygon adds nothing";
  YDBox3D fresh;
  // Likewise a box that starts empty must stay empty and not take on the height alone.
  fresh.Unite(YDPolygon2D(), 1);
  EXPECT_TRUE(fresh.IsEmpty());
}

namespace {

// The plane z = ax + by + c.
struct Tilt {
  double a, b, c;
  double At(double x, double y) const { return a * x + b * y + c; }
};

}  // namespace

// The expected value is the plane height less the probe's z: the second tilt at (4, 6, 1) gives 2
// + 1.5 + 3 - 1 = 5.5. Some probes lie outside the plan outline, where the plane is extended, and
// the closed flag must make no difference.
TEST(Polygon3DHeight, OverAPlaneItIsThePlaneHeightMinusZ) {
  const Tilt tilts[] = {{0, 0, 4}, {0.5, 0.25, 3}, {-1, 2, -7}};
  const double plan[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const double probes[][3] = {{4, 6, 1}, {0.1, 0.2, -3}, {12, 5, 0}, {-3, -4, 8}, {10, 10, 2}};
  for (const Tilt& t : tilts) {
    for (bool closed : {true, false}) {
      YDPolygon3D poly;
      for (const auto& xy : plan) poly.AddVertex(xy[0], xy[1], t.At(xy[0], xy[1]));
      poly.SetClosed(closed);
      for (const auto& q : probes)
        EXPECT_NEAR(poly.HeightOffsetAt(YDPoint3D(q[0], q[1], q[2])), t.At(q[0], q[1]) - q[2], 1e-9)
            << t.a << " " << t.b << " closed " << closed << " at " << q[0] << "," << q[1];
    }
  }
}

// The four vertices share no plane, so the answer depends on which edge is nearest. The third
// probe, at y = 4 and z = 1, gets 4 / 2 - 1 = 1.
TEST(Polygon3DHeight, AWarpedPolygonUsesThePlaneAtTheNearestEdge) {
  // Vertex 2 raised: the plane through the nearest edge and the vertex
  // before it (or two on, for the first edge) gives the height.
  const YDPolygon3D warped = Poly3({{0, 0, 0}, {10, 0, 0}, {10, 10, 5}, {0, 10, 0}});
  // Nearest edge 0 -> 1: the plane through vertices 0, 1, 2 is z = y / 2.
  EXPECT_NEAR(warped.HeightOffsetAt(YDPoint3D(5, 1, 0)), 0.5, 1e-12);
  // Nearest edge 3 -> 0: the plane through vertices 3, 0, 2 is z = x / 2.
  EXPECT_NEAR(warped.HeightOffsetAt(YDPoint3D(1, 5, 0)), 0.5, 1e-12);
  // Nearest edge 1 -> 2: the plane through 1, 2 and 0 is z = y / 2 again.
  EXPECT_NEAR(warped.HeightOffsetAt(YDPoint3D(9, 4, 1)), 1, 1e-12);
}

// Without an area in plan there is no plane to evaluate, and the result is the height of an edge
// over the point. Unlike the plane case, the point's z is not taken off: the ramp at x = 4 gives 5
// * 4 / 10 = 2 for a point at z = 1.
TEST(Polygon3DHeight, PathsAndVerticalPolygonsUseTheLowestEdgeOverThePoint) {
  const YDPolygon3D wall = Poly3({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  EXPECT_EQ(wall.HeightOffsetAt(YDPoint3D(5, 0, 3)), 0) << "the bottom edge, not reduced by z";
  const YDPolygon3D ramp = Poly3({{0, 0, 0}, {10, 0, 5}}, false);
  EXPECT_NEAR(ramp.HeightOffsetAt(YDPoint3D(4, 0, 1)), 2, 1e-12);
  // A result of 0 is therefore ambiguous: it stands for no edge over the point as well as for an
  // edge at height 0, as with the wall.
  EXPECT_EQ(ramp.HeightOffsetAt(YDPoint3D(4, 1, 1)), 0) << "off every edge";
  const YDPolygon3D stairs = Poly3({{0, 0, 8}, {10, 0, 8}, {10, 0, 2}, {0, 0, 2}});
  EXPECT_EQ(stairs.HeightOffsetAt(YDPoint3D(3, 0, 0)), 2) << "the lower of two edges over the point";
  EXPECT_EQ(YDPolygon3D().HeightOffsetAt(YDPoint3D(1, 2, 3)), 0);
  // The closing edge 2 -> 0 would be lower at x = 5 (height 4) but does not
  // count, even on a closed polygon.
  const YDPolygon3D fence = Poly3({{0, 0, 5}, {10, 0, 5}, {20, 0, 1}});
  EXPECT_EQ(fence.HeightOffsetAt(YDPoint3D(5, 0, 0)), 5);
}

// ---- host exchange ----

class Polygon3DHost : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // The count is taken after the base set-up, so the check in TearDown compares with that level
    // and not with zero.
    fLiveBefore = ydhost::LivePolygonDefinitions();
  }
  void TearDown() override {
    // The locals of the test body are gone by now, so a higher count means that a reference was
    // not released. The check runs before the base class takes the host down.
    EXPECT_EQ(ydhost::LivePolygonDefinitions(), fLiveBefore) << "a reference leaked";
    HostFixture::TearDown();
  }
  IPolyDefRef NewDefinition() {
    void* raw = nullptr;
    EXPECT_EQ(Host().Query(IID_IPolygonDefinition, &raw), 0);
    // The void pointer is first read as an IYDUnknown and then cast down, so that any offset
    // between base and derived class is applied.
    return IPolyDefRef(static_cast<IPolygonDefinition*>(static_cast<IYDUnknown*>(raw)));
  }
  size_t fLiveBefore = 0;
};

TEST_F(Polygon3DHost, ExportAndReadBack) {
  const YDPolygon3D source = Poly3({{0, 0, 1}, {4, 0, 2}, {4, 3, 3.5}}, false);
  IPolyDefRef host = NewDefinition();
  host->AddVertex3D(WorldPt3{9, 9, 9});  // replaced by the export
  // The export empties the reference it is given, so a second one is needed to look at the object
  // afterwards.
  IPolyDefRef kept = host;
  source.ExportToHostPoly(host);
  EXPECT_FALSE(host) << "the reference is consumed";
  uint32_t count = 0;
  kept->GetVertexCount(&count);
  ASSERT_EQ(count, 3u);
  WorldPt3 pt{};
  kept->GetVertex3D(2, &pt);
  EXPECT_EQ(pt.x, 4);
  EXPECT_EQ(pt.y, 3);
  EXPECT_EQ(pt.z, 3.5);
  // Starting from true shows that the host really writes the open flag.
  bool closed = true;
  kept->GetClosed(&closed);
  EXPECT_FALSE(closed);

  // Reading consumes its reference too, so a copy is handed over and kept stays usable for the
  // second round.
  IPolyDefRef reading = kept;
  YDPolygon3D back(reading);
  EXPECT_FALSE(reading);
  EXPECT_TRUE(back == source);
  EXPECT_FALSE(back.IsClosed());

  // Changing the flag on the host makes the assigned polygon differ from the first read, which
  // proves that the flag is taken from the host.
  kept->SetClosed(true);
  YDPolygon3D assigned;
  reading = kept;
  assigned = reading;
  EXPECT_FALSE(reading);
  EXPECT_TRUE(assigned == source);
  EXPECT_TRUE(assigned.IsClosed());
  // Two reads of three vertices make at least six calls; a lower bound leaves room for the direct
  // call above.
  EXPECT_GE(Host().Log().Count("IPolygonDefinition::GetVertex3D"), 6u);
}

TEST_F(Polygon3DHost, NullReferences) {
  // The polygon starts closed with two vertices, so the checks can tell what a null reference
  // clears from what it leaves.
  YDPolygon3D poly = Poly3({{1, 1, 1}, {2, 2, 2}}, true);
  IPolyDefRef none;
  poly.SetFromHostPoly(none);
  EXPECT_EQ(poly.GetVertexCount(), 0u);
  EXPECT_TRUE(poly.IsClosed()) << "the closed flag stays";
  YDPolygon3D fresh(none);
  EXPECT_EQ(fresh.GetVertexCount(), 0u);
  EXPECT_FALSE(fresh.IsClosed());
  poly.ExportToHostPoly(none);  // writes nothing, asks the host for nothing
  EXPECT_FALSE(none);
  // This test creates no definition itself, so a count of zero shows that the export did not query
  // for one.
  EXPECT_EQ(Host().Log().Count("QueryInterface IPolygonDefinition"), 0u);
}

TEST_F(Polygon3DHost, PointsIntoHostMemory) {
  const YDPolygon3D poly = Poly3({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  TXGenericArray<YDPoint3D> points;
  // The element added beforehand must vanish: GetPoints replaces the content and does not append.
  points.Append(YDPoint3D(-1, -1, -1));
  poly.GetPoints(points);
  ASSERT_EQ(points.GetSize(), 3u);
  EXPECT_EQ(points.Origin(), 1) << "the block comes from the host";
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(points[i] == poly.GetVertexAt(i)) << i;
  // An empty polygon empties the array and does not leave the three earlier points in it.
  YDPolygon3D().GetPoints(points);
  EXPECT_EQ(points.GetSize(), 0u);
}
