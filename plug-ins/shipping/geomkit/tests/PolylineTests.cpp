// The 3D polyline: loading with curves resolved, writing back with arc
// vertices, and arc fitting, checked by where the points land.
#include <cmath>

#include "GeomkitTestHost.h"
#include "mathutils/mathutils.h"

namespace {

using namespace MathUtils;

class PolylineTest : public GeomkitHostTest {};

CPolyline3D Corners(std::initializer_list<std::pair<double, double>> pts, bool closed = true) {
  CPolyline3D p;
  for (const auto& [x, y] : pts) p.AddVertex(tag3DPolylineVertex(Pt(x, y)));
  p.SetClosed(closed);
  return p;
}

TEST_F(PolylineTest, RecordsBoundsAndCopies) {
  const tag3DPolylineVertex v;
  EXPECT_EQ(v.kind, 0);
  EXPECT_EQ(v.centre.x, 1e100);
  EXPECT_EQ(v.target.y, 1e100);
  EXPECT_EQ(v.mergeListIndex, -1);
  CPolyline3D p;
  p.AddVertex(tag3DPolylineVertex(WorldPt3{1, 2, 3}));
  p.AddVertex(tag3DPolylineVertex(WorldPt3{-1, 5, 0}));
  EXPECT_EQ(p.GetMinX(), -1);
  EXPECT_EQ(p.GetMaxY(), 5);
  EXPECT_EQ(p.GetMinZ(), 0);
  EXPECT_EQ(p.GetVertexByNumber(2).point.x, -1);
  CPolyline3D q(p);
  q.ClearVertices();
  EXPECT_TRUE(q.IsClosed());
  EXPECT_EQ(q.GetMinX(), -1);  // bounds stay
  EXPECT_EQ(p.GetVertexCount(), 2u);
  p.Reverse();
  EXPECT_EQ(p.GetVertex(0).point.x, -1);
  // Two vertices make a line object; one makes none.
  KDObjectHandle line = Corners({{0, 0}, {10, 0}}, false).CreatePolyObject();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Vertices(line).size(), 2u);
  EXPECT_EQ(Corners({{0, 0}}, false).CreatePolyObject(), nullptr);
}

TEST_F(PolylineTest, ArcVerticesResolveIntoExplicitArcs) {
  // A corner of radius 2 at (10, 0) between (0, 0) and (10, 10).
  KDObjectHandle h = MakePolygon({{0, 0, 0, 0}, {10, 0, 3, 2}, {10, 10, 0, 0}}, false);
  CPolyline3D p;
  ASSERT_TRUE(p.SetFromObjectResolvingCurves(h));
  ASSERT_EQ(p.GetVertexCount(), 5u);  // corner, arc start, arc end, the far corner, and the last corner
  const auto arc = p.GetVertex(1);
  EXPECT_EQ(arc.kind, 3);
  EXPECT_NEAR(arc.point.x, 8, 1e-9);
  EXPECT_NEAR(arc.point.y, 0, 1e-9);
  EXPECT_NEAR(arc.centre.x, 8, 1e-9);
  EXPECT_NEAR(arc.centre.y, 2, 1e-9);
  EXPECT_NEAR(arc.radius, 2, 1e-9);
  EXPECT_NEAR(arc.startAngle, 270, 1e-9);
  EXPECT_NEAR(arc.sweep, 90, 1e-9);
  EXPECT_NEAR(p.GetVertex(2).point.x, 10, 1e-9);
  EXPECT_NEAR(p.GetVertex(2).point.y, 2, 1e-9);
  EXPECT_NEAR(p.GetVertex(3).point.y, 10, 1e-9);

  // A radius too large for the legs: the largest tangent arc (the shorter
  // leg, 5).
  KDObjectHandle big = MakePolygon({{0, 0, 0, 0}, {5, 0, 3, 50}, {5, 10, 0, 0}}, false);
  ASSERT_TRUE(p.SetFromObjectResolvingCurves(big));
  EXPECT_NEAR(p.GetVertex(1).point.x, 0, 1e-9);
  EXPECT_NEAR(p.GetVertex(1).radius, 5, 1e-9);
  EXPECT_NEAR(p.GetVertex(2).point.y, 5, 1e-9);

  // A negative radius makes a corner.
  KDObjectHandle neg = MakePolygon({{0, 0, 0, 0}, {10, 0, 3, -4}, {10, 10, 0, 0}}, false);
  ASSERT_TRUE(p.SetFromObjectResolvingCurves(neg));
  ASSERT_EQ(p.GetVertexCount(), 3u);
  EXPECT_EQ(p.GetVertex(1).kind, 0);
  EXPECT_EQ(p.GetVertex(1).point.x, 10);
}

TEST_F(PolylineTest, CurvesAreSampledAndCubicsPassThroughTheirVertex) {
  KDObjectHandle bez = MakePolygon({{0, 0, 0, 0}, {5, 10, 1, 0}, {10, 0, 0, 0}}, false);
  CPolyline3D p;
  ASSERT_TRUE(p.SetFromObjectResolvingCurves(bez));
  ASSERT_EQ(p.GetVertexCount(), 52u);
  // A, A, A (the replaced vertex and the first sample), then B(1/50) ...
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p.GetVertex(i).point.x, 0) << i;
  EXPECT_NEAR(p.GetVertex(26).point.y, 2 * 0.48 * 0.52 * 10, 1e-9);  // B(24/50)
  EXPECT_EQ(p.GetVertex(51).point.x, 10);
  KDObjectHandle cubic = MakePolygon({{0, 0, 0, 0}, {5, 10, 2, 0}, {10, 0, 0, 0}}, false);
  ASSERT_TRUE(p.SetFromObjectResolvingCurves(cubic));
  // The curve at t = 0.5 (sample 25 after the corner and its copy) passes
  // within 0.1 of the vertex.
  const auto mid = p.GetVertex(1 + 1 + 25);
  EXPECT_NEAR(mid.point.x, 5, 0.1);
  EXPECT_NEAR(mid.point.y, 10, 0.1);
  // Moving the control point by twice the miss puts the curve's middle on
  // the vertex at once: with corners on both sides nothing is left over.
  EXPECT_NEAR(mid.point.x, 5, 1e-9);
  EXPECT_NEAR(mid.point.y, 10, 1e-9);
}

// Coordinates whose spacing exceeds 0.1 can keep the curve's middle more
// than 0.1 from the vertex at every step; the walk still ends, with the
// middle on the vertex as near as such coordinates allow.
TEST_F(PolylineTest, CubicsFarOutStillResolve) {
  const double tx = 6714114753695926.0, ty = 640314382269973.0;
  KDObjectHandle far = MakePolygon(
      {{5231812103833013.0, 7412518562014903.0, 0, 0}, {tx, ty, 2, 0}, {7582302462868173.0, 5910995829313176.0, 0, 0}},
      false);
  CPolyline3D p;
  ASSERT_TRUE(p.SetFromObjectResolvingCurves(far));
  ASSERT_GT(p.GetVertexCount(), 3u);
  for (size_t i = 0; i < p.GetVertexCount(); ++i) EXPECT_TRUE(std::isfinite(p.GetVertex(i).point.y)) << i;
  const auto mid = p.GetVertex(1 + 1 + 25);
  EXPECT_NEAR(mid.point.x / tx, 1, 1e-12);
  EXPECT_NEAR(mid.point.y / ty, 1, 1e-12);
}

TEST_F(PolylineTest, ATurnedRectangleGivesItsFiveCornersRoundTheOutline) {
  // 20 wide, 10 high about (20, 5), turned a quarter: its corners at x 15
  // and 25, y -5 and 15.
  KDObjectHandle rect = JD_CreateRectangle(gHostCallBack, WorldRect{10, 10, 0, 30});
  JD_RotateObject(gHostCallBack, rect, Pt(20, 5), 90);
  CPolyline3D p;
  ASSERT_TRUE(p.SetFromObjectResolvingCurves(rect));
  ASSERT_EQ(p.GetVertexCount(), 5u);
  // Each step goes along one side: 20, 10, 20, 10 long, and the fifth record
  // is the first again.
  const double sides[4] = {20, 10, 20, 10};
  for (size_t i = 0; i < 4; ++i) {
    const auto a = p.GetVertex(i).point, b = p.GetVertex(i + 1).point;
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), sides[i], 1e-9) << i;
    EXPECT_EQ(p.GetVertex(i).kind, 0);
  }
  EXPECT_EQ(p.GetVertex(4).point.x, p.GetVertex(0).point.x);
  EXPECT_EQ(p.GetVertex(4).point.y, p.GetVertex(0).point.y);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(std::fabs(p.GetVertex(i).point.x - 20), 5, 1e-9) << i;
    EXPECT_NEAR(std::fabs(p.GetVertex(i).point.y - 5), 10, 1e-9) << i;
  }
}

TEST_F(PolylineTest, FitArcsMergesCollinearCornersAndStopsAtTheStrictBound) {
  CPolyline3D line = Corners({{0, 0}, {5, 0}, {10, 0}, {20, 0}}, false);
  line.FitArcs(0.01);
  // An open outline whose ends are apart gains a closing record equal to
  // its first point, height included.
  ASSERT_EQ(line.GetVertexCount(), 3u);
  EXPECT_EQ(line.GetVertex(1).point.x, 20);
  EXPECT_EQ(line.GetVertex(0).point.x, 0);
  EXPECT_EQ(line.GetVertex(2).point.x, 0);
  EXPECT_EQ(line.GetVertex(2).point.y, 0);
  EXPECT_EQ(line.GetVertex(2).kind, kVertexCorner);
  CPolyline3D raised;
  for (const WorldPt3& p : {WorldPt3{0, 0, 7}, WorldPt3{10, 0, 0}, WorldPt3{10, 10, 0}})
    raised.AddVertex(tag3DPolylineVertex(p));
  raised.SetClosed(false);
  raised.FitArcs(0.01);
  ASSERT_EQ(raised.GetVertexCount(), 4u);
  EXPECT_EQ(raised.GetVertex(3).point.z, 7);
  // Three corners on a circle become an arc: only its centre is put into
  // the plane, the record keeps its own height.
  CPolyline3D bend;
  bend.AddVertex(tag3DPolylineVertex(WorldPt3{20, -20, 0}));
  for (const double deg : {0.0, 10.0, 20.0})
    bend.AddVertex(tag3DPolylineVertex(
        WorldPt3{10 * std::cos(deg * kDegToRad), 10 * std::sin(deg * kDegToRad), deg == 0 ? 3.0 : 0.0}));
  bend.SetClosed(false);
  bend.FitArcs(0.001);
  ASSERT_GE(bend.GetVertexCount(), 3u);
  EXPECT_EQ(bend.GetVertex(1).kind, kVertexArc);
  EXPECT_EQ(bend.GetVertex(1).point.z, 3);
  EXPECT_EQ(bend.GetVertex(1).centre.z, 0);
  EXPECT_NEAR(bend.GetVertex(1).radius, 10, 1e-9);
  // Ends no farther apart than the tolerance get no closing record.
  CPolyline3D nearlyShut = Corners({{0, 0}, {10, 0}, {10, 10}, {0, 0.01}}, false);
  nearlyShut.FitArcs(0.01);
  EXPECT_EQ(nearlyShut.GetVertexCount(), 4u);

  // Chords of lengths 1 and 3 never become an arc.
  CPolyline3D uneven = Corners({{0, 0}, {1, 0.2}, {4, 0}}, false);
  uneven.FitArcs(0.001);
  EXPECT_EQ(uneven.GetVertexCount(), 4u);  // with the closing record
  EXPECT_EQ(uneven.GetVertex(1).kind, kVertexCorner);
  // A closed outline whose ends are apart gets the closing record.
  CPolyline3D tri = Corners({{0, 0}, {10, 0}, {10, 10}});
  tri.FitArcs(0.01);
  ASSERT_EQ(tri.GetVertexCount(), 4u);
  EXPECT_EQ(tri.GetVertex(3).point.x, 0);
  EXPECT_EQ(tri.GetVertex(3).point.y, 0);
  // A segment exactly as long as the tolerance stays.
  CPolyline3D shortSeg = Corners({{0, 0}, {10, 0}, {10, 0.5}, {20, 20}}, false);
  shortSeg.FitArcs(0.5);
  EXPECT_EQ(shortSeg.GetVertexCount(), 5u);  // with the closing record
  CPolyline3D empty;
  empty.FitArcs(1);
  EXPECT_EQ(empty.GetVertexCount(), 0u);
}

TEST_F(PolylineTest, FitArcsAdjacentArcSweepLimit) {
  // Two arcs on the circle of radius 10 about the origin, sweeps a and b,
  // after a first corner record: merged only when a + b is below 180.
  const struct {
    double a, b;
    size_t records;
  } cases[] = {{90, 80, 4}, {100, 90, 5}};  // each with its closing record
  for (const auto& c : cases) {
    CPolyline3D p;
    auto at = [](double deg) { return Pt(10 * std::cos(deg * kDegToRad), 10 * std::sin(deg * kDegToRad)); };
    p.AddVertex(tag3DPolylineVertex(Pt(20, -20)));
    for (double start : {0.0, c.a}) {
      tag3DPolylineVertex v(at(start), 3, 10);
      v.centre = WorldPt3{0, 0, 0};
      v.startAngle = start;
      v.sweep = start == 0 ? c.a : c.b;
      p.AddVertex(v);
    }
    p.AddVertex(tag3DPolylineVertex(at(c.a + c.b)));
    p.SetClosed(false);
    p.FitArcs(0.001);
    EXPECT_EQ(p.GetVertexCount(), c.records) << c.a << "+" << c.b;
  }
}

TEST_F(PolylineTest, FitArcsShortSegmentAfterAnArcBeforeAnotherKindEndsAtItsMiddle) {
  // The quarter arc about the origin ends at (0, 10); the segment from there
  // to (0.1, 10) is short. Its next record is a Bezier vertex, so the moved
  // point is the segment's middle, even though the circle the record carries
  // would touch the arc's circle at (0, 10).
  CPolyline3D p;
  p.AddVertex(tag3DPolylineVertex(Pt(20, 0)));
  tag3DPolylineVertex arc(Pt(10, 0), kVertexArc, 10);
  arc.centre = WorldPt3{0, 0, 0};
  arc.sweep = 90;
  p.AddVertex(arc);
  p.AddVertex(tag3DPolylineVertex(Pt(0, 10)));
  tag3DPolylineVertex bezier(Pt(0.1, 10), kVertexBezier, 10);
  bezier.centre = WorldPt3{0, 20, 0};
  p.AddVertex(bezier);
  p.AddVertex(tag3DPolylineVertex(Pt(0.1, 30)));
  p.SetClosed(false);
  p.FitArcs(0.5);
  ASSERT_EQ(p.GetVertexCount(), 5u);  // with the closing record
  EXPECT_NEAR(p.GetVertex(2).point.x, 0.05, 1e-12);
  EXPECT_NEAR(p.GetVertex(2).point.y, 10, 1e-12);
  // The arc now sweeps to the moved point.
  EXPECT_NEAR(p.GetVertex(1).sweep, std::atan2(10, 0.05) / kDegToRad, 1e-9);
}

TEST_F(PolylineTest, ArcPolylineOfASampledCircleStaysOnTheCircle) {
  // A circle of radius 100 sampled at 72 points, fitted with a tolerance
  // above the sampling error: a few arc vertices, each on the circle.
  std::vector<PolyVertex> pts;
  for (int i = 0; i < 72; ++i) {
    const double a = i * 5 * kDegToRad;
    pts.push_back({100 * std::cos(a) + 300, 100 * std::sin(a) - 50, 0, 0});
  }
  KDObjectHandle h = MakePolygon(pts, true);
  CPolyline3D p;
  ASSERT_TRUE(p.SetFromObjectResolvingCurves(h));
  p.FitArcs(0.5);
  size_t arcs = 0;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) {
    const auto v = p.GetVertex(i);
    EXPECT_NEAR(std::hypot(v.point.x - 300, v.point.y + 50), 100, 0.5) << i;
    if (v.kind != 3) continue;
    ++arcs;
    EXPECT_NEAR(v.radius, 100, 0.5);
    EXPECT_NEAR(v.centre.x, 300, 0.5);
    EXPECT_NEAR(v.centre.y, -50, 0.5);
    // The arc's middle lies on the circle too.
    const double m = (v.startAngle + v.sweep / 2) * kDegToRad;
    EXPECT_NEAR(std::hypot(v.centre.x + v.radius * std::cos(m) - 300, v.centre.y + v.radius * std::sin(m) + 50), 100,
                0.5);
  }
  EXPECT_GE(arcs, 2u);
  EXPECT_LT(p.GetVertexCount(), 12u);
  KDObjectHandle out = p.CreateArcPolyObject(true);
  const auto v = Vertices(out);
  size_t hostArcs = 0;
  for (const auto& x : v) hostArcs += x.kind == 3;
  EXPECT_EQ(hostArcs, arcs);
}

}  // namespace

namespace {

TEST_F(PolylineTest, LoadsHostVerticesUnchanged) {
  KDObjectHandle two = MakePolygon({{1, 2, 0, 0}, {5, 6, 0, 0}}, true);
  CPolyline3D p;
  ASSERT_TRUE(p.SetFromPolyObject(two));
  EXPECT_FALSE(p.IsClosed());  // two vertices are always open
  ASSERT_EQ(p.GetVertexCount(), 2u);
  EXPECT_EQ(p.GetMaxX(), 5);
  EXPECT_EQ(p.GetMinY(), 2);
  KDObjectHandle arc = MakePolygon({{0, 0, 0, 0}, {10, 0, 3, 4}, {10, 10, 0, 0}}, true);
  ASSERT_TRUE(p.SetFromPolyObject(arc));
  EXPECT_TRUE(p.IsClosed());
  EXPECT_EQ(p.GetVertex(1).kind, 3);
  EXPECT_EQ(p.GetVertex(1).radius, 4);
  EXPECT_EQ(p.GetVertex(1).point.x, 10);
  KDObjectHandle copy = p.CreatePolyObject();
  const auto v = Vertices(copy);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].kind, 3);
  EXPECT_EQ(v[1].radius, 4);
  EXPECT_TRUE(IsClosed(copy));
  KDObjectHandle one = MakePolygon({{1, 1, 0, 0}});
  EXPECT_FALSE(p.SetFromPolyObject(one));
  EXPECT_EQ(p.GetVertexCount(), 0u);
}

TEST_F(PolylineTest, PlaneHeightOfATiltedRing) {
  // The plane z = 2x + 3y + 1 through three corners.
  CPolygon3D ring;
  for (auto [x, y] : {std::pair<double, double>{0, 0}, {10, 0}, {10, 10}, {0, 10}})
    ring.AddVertex(WorldPt3{x, y, 2 * x + 3 * y + 1});
  EXPECT_NEAR(ring.GetZAt(Pt(4, 5)), 2 * 4 + 3 * 5 + 1, 1e-9);
  EXPECT_NEAR(ring.GetZAt(Pt(-1, 2)), 2 * -1 + 3 * 2 + 1, 1e-9);
  const WorldPt3 n = PlaneNormal(WorldPt3{0, 0, 0}, WorldPt3{1, 0, 0}, WorldPt3{0, 1, 0});
  EXPECT_NEAR(n.z, -1, 1e-12);  // (p3 - p1) x (p2 - p1)
  EXPECT_TRUE(ring.HasThreeDistinctVertices(0.5));
  CPolygon3D two;
  two.AddVertex(WorldPt3{0, 0, 0});
  two.AddVertex(WorldPt3{10, 0, 0});
  EXPECT_FALSE(two.HasThreeDistinctVertices(0.5));
  EXPECT_TRUE(ring.IsZDistinctFromFirst(0.5));  // heights 1, 21, 51, 31
  CPolygon3D line;
  for (double x : {0.0, 1.0, 2.0}) line.AddVertex(WorldPt3{x, x, 0});
  EXPECT_TRUE(line.IsCollinear(1e-9));
}

}  // namespace
