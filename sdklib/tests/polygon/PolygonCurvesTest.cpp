// Curve flattening and the per-vertex expansion, offset and resampling, the
// corner runs, segment geometry, opening, joining and spike removal.
#include <cmath>

#include "PolygonTestSupport.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2DRoutines.h"

namespace polytest {
namespace {

using YDFC::Math::YDArc2D;
using SExt = YDPolygon2D::SExtVertex;
const double kPi = 3.141592653589793;

// A run of output vertices that belongs to one source vertex; the end is one past the last, so {1,
// 1, 2} is output vertex 1 alone. The comparison lets EXPECT_EQ check whole lists.
struct Range {
  size_t source, start, end;
  bool operator==(const Range& o) const { return source == o.source && start == o.start && end == o.end; }
};

YDPolygon2D Flatten(const YDPolygon2D& p, std::vector<Range>* ranges = nullptr) {
  YDPolygon2D out;
  YDPolygon2D::RangeCallback cb;
  // The callback stays empty unless ranges are asked for: FlattenCurves keeps repeated points once
  // it has one, so passing one every time would change the vertex counts checked elsewhere.
  if (ranges) cb = [ranges](size_t s, size_t a, size_t b) { ranges->push_back({s, a, b}); };
  p.FlattenCurves(out, false, 8, 0.5, 5, cb, 8);
  return out;
}

double DistanceToPath(const YDPolygon2D& path, const YDPoint2D& p) {
  double best = 1e300;
  // Written as i + 1 < count so that an empty path does not wrap below 0. The closing side is not
  // visited; flattened closed paths repeat their start, so none is missed. Fewer than two vertices
  // give 1e300, which fails a limit check.
  for (size_t i = 0; i + 1 < path.GetVertexCount(); ++i) {
    double d2 = 0;
    path.GetSegment(i).ClosestPointAndDistance(p, d2);
    best = std::min(best, std::sqrt(d2));
  }
  return best;
}

// ---- flattening ----

TEST(PolygonFlatten, CornersComeOutUnchangedAndClosedPathsRepeatTheirStart) {
  EXPECT_TRUE(SamePoints(PointsOf(Flatten(Poly({{0, 0}, {1, 0}, {1, 1}}))), {{0, 0}, {1, 0}, {1, 1}, {0, 0}}));
  YDPolygon2D open = Flatten(Poly({{0, 0}, {3, 4}}, false));
  EXPECT_TRUE(SamePoints(PointsOf(open), {{0, 0}, {3, 4}}));
  EXPECT_FALSE(open.IsClosed());

  YDPolygon2D tiny = Poly({{0, 0}}, false);
  YDPolygon2D out = Poly({{5, 5}, {6, 6}}, false);
  // The output goes in locked and filled and must come back empty, closed and unlocked: a path of
  // one vertex has nothing to flatten, but the old state of the output may not remain. The lock is
  // declared after the polygon, so it ends before the polygon does.
  YDPolygon2D::CLockForEdit lock(out);
  tiny.FlattenCurves(out, false, 8, 0.5, 5, {}, 8);
  EXPECT_EQ(out.GetVertexCount(), 0u);
  EXPECT_TRUE(out.IsClosed());
  EXPECT_FALSE(out.IsLocked());
}

TEST(PolygonFlatten, AStoredClosingPointClosesThePath) {
  // The last vertex repeats the first, so the path counts as closed though its flag says open. The
  // output starts from vertex 1 and repeats (1, 0) at its end, so (0, 0) appears once.
  YDPolygon2D p = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, false);
  YDPolygon2D out = Flatten(p);
  EXPECT_TRUE(out.IsClosed());
  EXPECT_TRUE(SamePoints(PointsOf(out), {{1, 0}, {1, 1}, {0, 0}, {1, 0}}));
}

TEST(PolygonFlatten, TheCallbackToldTheRangesOfEverySourceVertex) {
  std::vector<Range> ranges;
  YDPolygon2D out = Flatten(Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), &ranges);
  // The fifth range names source 0 a second time: it is the repeated start point that closes the
  // square, output vertex 4.
  const std::vector<Range> expected{{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {0, 4, 5}};
  EXPECT_EQ(ranges, expected);
  EXPECT_EQ(out.GetVertexCount(), 5u);

  // A curve's range starts at the point before it, which the curve starts
  // from; with a callback repeated points stay.
  ranges.clear();
  YDPolygon2D curve = Poly({{0, 0}, {1, 1, 1}, {2, 0}, {2, 0}}, false);
  YDPolygon2D flat;
  curve.FlattenCurves(flat, false, 2, 0.5, 5, [&](size_t s, size_t a, size_t b) { ranges.push_back({s, a, b}); },
                      8);
  // Depth 2 cuts the curve into 4 pieces. Its range 0 to 5 holds the start point and 4 new ones;
  // the point (2, 0) then comes three times, as the curve's end and for source vertices 2 and 3,
  // which makes 7.
  const std::vector<Range> curveRanges{{0, 0, 1}, {1, 0, 5}, {2, 5, 6}, {3, 6, 7}};
  EXPECT_EQ(ranges, curveRanges);
  EXPECT_EQ(flat.GetVertexCount(), 7u);
}

TEST(PolygonFlatten, ARoundedSquareHasTheAreaOfItsArcs) {
  // Every vertex an arc of radius 1: the legs meet at the side mid-points.
  YDPolygon2D p = Poly({{0, 0, 3, 1}, {4, 0, 3, 1}, {4, 4, 3, 1}, {0, 4, 3, 1}});
  YDPolygon2D out = Flatten(p);
  // Each rounded corner takes 1 - pi/4 off the square's 16, together 4 - pi; about 15.1416
  // remains. The tolerance covers the chords that replace the arcs.
  EXPECT_NEAR(out.GetSignedArea(), 16 - (4 - kPi), 1e-4);
  EXPECT_TRUE(out.IsClosed());
  for (const auto& v : out.GetVertices()) EXPECT_EQ(v.type, 0);
}

TEST(PolygonFlatten, BezierVerticesFollowTheirQuadraticCurve) {
  YDPolygon2D out = Flatten(Poly({{0, 0}, {1, 2, 1}, {2, 0}}, false));
  // Depth 8 gives 2^8 = 256 pieces and so 257 points, the curve's end and the corner (2, 0)
  // counting once. Point 128 is at half the parameter: (0, 0)/4 + (1, 2)/2 + (2, 0)/4 = (1, 1).
  ASSERT_EQ(out.GetVertexCount(), 257u);
  EXPECT_THAT(out.GetVertexAt(128), NearPoint(1, 1));
  EXPECT_THAT(out.GetVertexAt(256), NearPoint(2, 0));
}

TEST(PolygonFlatten, CubicVerticesPassThroughTheirPoints) {
  YDPolygon2D p = Poly({{0, 0, 2}, {4, 1, 2}, {5, 5, 2}, {1, 4, 2}});
  YDPolygon2D out;
  p.FlattenCurves(out, true, 8, 0.5, 60, {}, 8);
  for (size_t i = 0; i < p.GetVertexCount(); ++i)
    EXPECT_LT(DistanceToPath(out, p.GetVertexAt(i)), 1e-4) << "vertex " << i;
  EXPECT_EQ(out.GetVertexType(5), 2) << "marked curve points";
}

TEST(PolygonFlatten, RadiusVerticesBecomeArcPieces) {
  YDPolygon2D out = Flatten(Poly({{-1, 0}, {0, 1, 4}, {1, 0}}, false));
  int arcs = 0;
  for (const auto& v : out.GetVertices()) {
    // An arc piece's vertex is the corner its arc rounds off and may lie outside the circle, so
    // only its radius is checked; the plain vertices must lie on the unit circle itself.
    if (v.type == 3) {
      ++arcs;
      EXPECT_NEAR(v.arcRadius, 1, 1e-9);
    } else {
      EXPECT_NEAR(v.point.Length(), 1, 1e-9);
    }
  }
  EXPECT_EQ(arcs, 361) << "180 degrees at a 0.5 degree step";
}

// ---- expansion pieces ----

TEST(PolygonExpansion, BezierAndArcSubdivisionCounts) {
  YDPolygon2D out;
  // The start point is left to the caller, the end is added: depth 1 gives the point at half, (0,
  // 0)/4 + (2, 2)/2 + (4, 0)/4 = (2, 1), and then (4, 0).
  YDPolygon2D::AddBezierPoints(YDPoint2D(0, 0), YDPoint2D(2, 2), YDPoint2D(4, 0), 1, false, out);
  EXPECT_TRUE(SamePoints(PointsOf(out), {{2, 1}, {4, 0}}));
  out.Clear();
  YDPolygon2D::AddBezierPoints(YDPoint2D(0, 0), YDPoint2D(2, 2), YDPoint2D(4, 0), 4, true, out);
  EXPECT_EQ(out.GetVertexCount(), 16u);
  EXPECT_EQ(out.GetVertexType(0), 2);
  out.Clear();
  YDPolygon2D::AddBezierPoints(YDPoint2D(0, 0), YDPoint2D(2, 2), YDPoint2D(4, 0), 0, false, out);
  EXPECT_TRUE(SamePoints(PointsOf(out), {{4, 0}}));

  out.Clear();
  YDPolygon2D::AddArcPoints(0, 90, 8, YDPoint2D(0, 0), 2, out);
  // Arc points leave out both ends, so 2^8 pieces give 255 points and index 127 is the middle, at
  // 45 degrees.
  EXPECT_EQ(out.GetVertexCount(), 255u);
  for (const auto& v : out.GetVertices()) EXPECT_NEAR(v.point.Length(), 2, 1e-12);
  EXPECT_THAT(out.GetVertexAt(127), NearPoint(2 * std::sqrt(0.5), 2 * std::sqrt(0.5)));
  out.Clear();
  YDPolygon2D::AddArcPoints(0, 90, 1, YDPoint2D(0, 0), 1, out);
  EXPECT_EQ(out.GetVertexCount(), 1u);
  // A depth far past any drawing's need is held to 16: 2^16 pieces, not the
  // 2^40 that would exhaust memory. The polygon is locked as a caller adding
  // many points locks it: otherwise every point added recomputes the bounds
  // over all points before it.
  YDPolygon2D::CLockForEdit lock(out);
  out.Clear();
  YDPolygon2D::AddBezierPoints(YDPoint2D(0, 0), YDPoint2D(2, 2), YDPoint2D(4, 0), 40, false, out);
  EXPECT_EQ(out.GetVertexCount(), size_t(1) << 16);
  EXPECT_THAT(out.GetVertexAt(out.GetVertexCount() - 1), NearPoint(4, 0));
  out.Clear();
  YDPolygon2D::AddArcPoints(0, 90, 40, YDPoint2D(0, 0), 1, out);
  EXPECT_EQ(out.GetVertexCount(), (size_t(1) << 16) - 1);
  out.Clear();
  YDPolygon2D::AddBezierPoints(YDPoint2D(0, 0), YDPoint2D(2, 2), YDPoint2D(4, 0), 16, false, out);
  EXPECT_EQ(out.GetVertexCount(), size_t(1) << 16);
}

TEST(PolygonExpansion, FilletsAtARightAngle) {
  YDPoint2D s, e, c;
  double radius = 2, bearing = 0, sweep = 0;
  ASSERT_TRUE(YDPolygon2D::ComputeFillet(YDPoint2D(0, 10), YDPoint2D(0, 0), YDPoint2D(10, 0), s, e, c, radius, bearing,
                                         sweep));
  // At a right angle the tangent points lie as far from the corner as the radius, 2. Bearings run
  // clockwise from the y axis: from the centre (2, 2) the start (0, 2) is at 270, and the sweep of
  // -90 leads to 180, the end (2, 0).
  EXPECT_THAT(s, NearPoint(0, 2));
  EXPECT_THAT(e, NearPoint(2, 0));
  EXPECT_THAT(c, NearPoint(2, 2));
  EXPECT_DOUBLE_EQ(radius, 2);
  EXPECT_DOUBLE_EQ(bearing, 270);
  EXPECT_DOUBLE_EQ(sweep, -90);

  // Legs of equal length within 0.1%: the neighbours are the tangent points.
  radius = 0;
  ASSERT_TRUE(YDPolygon2D::ComputeFillet(YDPoint2D(0, 10), YDPoint2D(0, 0), YDPoint2D(10.005, 0), s, e, c, radius,
                                         bearing, sweep));
  EXPECT_THAT(s, NearPoint(0, 10));
  EXPECT_THAT(e, NearPoint(10.005, 0));
  // The radius is both read and written: the call above left its result in it, so it is set to 0
  // again to ask for the largest arc. The shorter leg, 4, then limits it.
  radius = 0;
  ASSERT_TRUE(YDPolygon2D::ComputeFillet(YDPoint2D(0, 4), YDPoint2D(0, 0), YDPoint2D(10, 0), s, e, c, radius, bearing,
                                         sweep));
  EXPECT_THAT(s, NearPoint(0, 4));
  EXPECT_THAT(e, NearPoint(4, 0));
  EXPECT_DOUBLE_EQ(radius, 4) << "radius 0 asks for the largest arc";

  YDPolygon2D out;
  EXPECT_FALSE(YDPolygon2D::ComputeFillet(YDPoint2D(0, 0), YDPoint2D(1, 0), YDPoint2D(2, 0), s, e, c, radius, bearing,
                                          sweep));
  EXPECT_FALSE(YDPolygon2D::AddFilletArc(YDPoint2D(0, 0), YDPoint2D(1, 0), YDPoint2D(2, 0), 1, out, 8));
  EXPECT_EQ(out.GetVertexCount(), 0u);

  ASSERT_TRUE(YDPolygon2D::AddFilletArc(YDPoint2D(0, 10), YDPoint2D(0, 0), YDPoint2D(10, 0), 2, out, 3));
  ASSERT_EQ(out.GetVertexCount(), 9u) << "start, 7 inner points, end";
  EXPECT_THAT(out.GetVertexAt(0), NearPoint(0, 2));
  EXPECT_THAT(out.GetVertexAt(4), NearPoint(2 - std::sqrt(2), 2 - std::sqrt(2)));
  EXPECT_THAT(out.GetVertexAt(8), NearPoint(2, 0));
}

TEST(PolygonExpansion, ArcVertexArcs) {
  YDArc2D arc;
  YDPolygon2D corner = Poly({{0, 10}, {0, 0, 3, 2}, {10, 0}}, false);
  ASSERT_TRUE(corner.GetArcVertexArc(1, arc));
  EXPECT_THAT(arc.GetStartPt(), NearPoint(0, 2));
  EXPECT_THAT(arc.GetEndPt(), NearPoint(2, 0));
  EXPECT_TRUE(arc.IsPointOnArc(YDPoint2D(2 - std::sqrt(2), 2 - std::sqrt(2)), 1e-7));
  EXPECT_NEAR(arc.GetRadius(), 2, 1e-9);

  corner.SetArcRadius(1, 0);
  ASSERT_TRUE(corner.GetArcVertexArc(1, arc));
  EXPECT_THAT(arc.GetStartPt(), NearPoint(0, 10));
  EXPECT_THAT(arc.GetEndPt(), NearPoint(10, 0));
  EXPECT_NEAR(arc.GetRadius(), 10, 1e-9);

  EXPECT_FALSE(corner.GetArcVertexArc(0, arc));
  // Straight legs leave nothing to round (the tangent of half the angle
  // would be 0 or without bound).
  EXPECT_FALSE(Poly({{0, 0}, {1, 0, 3, 1}, {2, 0}}, false).GetArcVertexArc(1, arc));
  EXPECT_FALSE(Poly({{0, 0}, {1, 0, 3, 1}, {0.5, 0}}, false).GetArcVertexArc(1, arc));
}

TEST(PolygonExpansion, SplineControlPoints) {
  std::vector<SExt> list(3);
  list[0].point = YDPoint2D(0, 0);
  list[1].type = 2;
  list[1].point = YDPoint2D(1, 1);
  list[2].point = YDPoint2D(2, 0);
  // The argument 0 leaves the second point equal to the first; 1 moves it away from the middle of
  // its neighbours by a third of its distance from there.
  YDPolygon2D::PrepareSplineControlPoints(list, 0);
  EXPECT_THAT(list[1].extPoint, NearPoint(1, 1));
  YDPolygon2D::PrepareSplineControlPoints(list, 1);
  // Corner neighbours reflect the control through themselves: (-1, -1) and
  // (3, -1), so Ev = (1, 1) + ((1, 1) - (1, -1)) / 3.
  EXPECT_THAT(list[1].extPoint, NearPoint(1, 5.0 / 3));
  YDPolygon2D::SwapSplinePoints(list);
  EXPECT_THAT(list[1].point, NearPoint(1, 5.0 / 3));
  EXPECT_THAT(list[1].extPoint, NearPoint(1, 1));

  std::vector<SExt> two(3);
  for (auto& v : two) v.type = 2;
  two[0].point = YDPoint2D(0, 0);
  two[1].point = YDPoint2D(3, 0);
  two[2].point = YDPoint2D(0, 3);
  // This is the same formula as above, P + (P - M) / 3 with M the middle of both neighbours,
  // written over 6. All entries are curves here, so the neighbours' points are used as they are,
  // also across the end of the list.
  YDPolygon2D::PrepareSplineControlPoints(two, 1);
  // Entry 2 first: (8 (0, 3) - (0, 0) - (3, 0)) / 6.
  EXPECT_THAT(two[2].extPoint, NearPoint(-0.5, 4));
}

TEST(PolygonExpansion, MaximalArcRadii) {
  YDPolygon2D p = Poly({{0, 10}, {0, 0, 3, 0}, {10, 0}, {10, 4, 3, 0.5}}, false);
  p.SetMaximalArcRadii();
  EXPECT_NEAR(p.GetArcRadius(1), 10, 1e-9);
  EXPECT_DOUBLE_EQ(p.GetArcRadius(3), 0.5) << "a radius already set stays";

  YDPolygon2D closed = Poly({{0, 0, 3, 0}, {4, 0}, {4, 4}, {0, 4}});
  // Vertex 0 finds its previous neighbour across the seam: the legs to (0, 4) and (4, 0) are both
  // 4 long.
  closed.SetMaximalArcRadii();
  EXPECT_NEAR(closed.GetArcRadius(0), 4, 1e-9);
}

// ---- offset and resampling ----

TEST(PolygonResample, OffsetMovesAlongTheBisectorNormal) {
  YDPolygon2D sq = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  YDPolygon2D in, out;
  // The distance is the way each vertex moves, not the gap between the edges: 1 along the diagonal
  // is sqrt(0.5) in x and y, so the sides move by about 0.707.
  sq.OffsetVertices(1, false, in);
  sq.OffsetVertices(1, true, out);
  EXPECT_THAT(in.GetVertexAt(0), NearPoint(std::sqrt(0.5), std::sqrt(0.5)));
  EXPECT_THAT(out.GetVertexAt(0), NearPoint(-std::sqrt(0.5), -std::sqrt(0.5)));
  EXPECT_THAT(out.GetVertexAt(2), NearPoint(2 + std::sqrt(0.5), 2 + std::sqrt(0.5)));
  EXPECT_TRUE(out.IsClosed());

  // A reversal has no bisector: the vertex moves away from the centroid.
  YDPolygon2D spike = Poly({{0, 0}, {4, 0}, {2, 0}}, false);
  spike.OffsetVertices(1, true, out);
  EXPECT_THAT(out.GetVertexAt(1), NearPoint(5, 0));
  EXPECT_FALSE(out.IsClosed());
}

TEST(PolygonResample, DensifyCutsLongEdges) {
  YDPolygon2D out;
  Poly({{0, 0}, {3, 0}}, false).Densify(out, 1);
  EXPECT_TRUE(SamePoints(PointsOf(out), {{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_FALSE(out.IsClosed());
  Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}}).Densify(out, 1);
  // The perimeter of 8 gives 8 points, and the start comes again as the ninth. Vertex 3 is one
  // step up the right side.
  EXPECT_EQ(out.GetVertexCount(), 9u);
  EXPECT_THAT(out.GetVertexAt(8), NearPoint(0, 0));
  EXPECT_THAT(out.GetVertexAt(3), NearPoint(2, 1));

  YDPolygon2D curve = Poly({{0, 0}, {1, 1, 1}, {2, 0}}, false);
  curve.Densify(out, 0);
  EXPECT_EQ(out, curve);
}

TEST(PolygonResample, ALengthTooSmallToMoveAPointEndsTheCutting) {
  // At 1e6 a step of 1e-12 is below the spacing of doubles: the walk would
  // not advance. Both walks give the segment up instead.
  YDPolygon2D far = Poly({{1e6, 1e6}, {1e6 + 1, 1e6}}, false);
  YDPolygon2D out;
  far.Densify(out, 1e-12);
  EXPECT_EQ(out.GetVertexCount(), 2u);
  far.ResampleByChord(out, 1e-12);
  EXPECT_GE(out.GetVertexCount(), 1u);
  EXPECT_LE(out.GetVertexCount(), 2u);
}

TEST(PolygonResample, ChordsDropTheRestOfThePath) {
  YDPolygon2D out;
  Poly({{0, 0}, {2.5, 0}}, false).ResampleByChord(out, 1);
  EXPECT_TRUE(SamePoints(PointsOf(out), {{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_TRUE(out.IsClosed());

  // Round a corner the chords keep their length.
  Poly({{0, 0}, {1.5, 0}, {1.5, 3}}, false).ResampleByChord(out, 1);
  ASSERT_EQ(out.GetVertexCount(), 5u);
  // From (1, 0) the next point is the one on the line x = 1.5 at distance 1: sqrt(1 - 0.25) up,
  // about 0.866. The steps then go up by 1 to 2.866, and the last 0.134 is dropped.
  EXPECT_THAT(out.GetVertexAt(2), NearPoint(1.5, std::sqrt(0.75)));
  for (size_t i = 1; i < out.GetVertexCount(); ++i)
    EXPECT_NEAR(out.GetVertexAt(i).DistanceTo(out.GetVertexAt(i - 1)), 1, 1e-9);
}

TEST(PolygonResample, FlattenAndResample) {
  YDPolygon2D curve = Poly({{-1, 0}, {0, 1, 4}, {1, 0}, {3, 0}}, false);
  YDPolygon2D plain, withCallback;
  curve.FlattenAndResample(plain, 0, false);
  // The comparison passes a callback that does nothing because repeated points stay only with one,
  // and FlattenAndResample with length 0 must give the same vertices.
  curve.FlattenCurves(withCallback, false, 8, 0.5, 5, [](size_t, size_t, size_t) {}, 8);
  EXPECT_EQ(plain, withCallback);

  YDPolygon2D curves, all;
  curve.FlattenAndResample(curves, 0.25, false);
  curve.FlattenAndResample(all, 0.25, true);
  EXPECT_FALSE(curves.IsClosed());
  EXPECT_LT(curves.GetVertexCount(), all.GetVertexCount()) << "straight edges are re-spaced too";
  EXPECT_THAT(curves.GetVertexAt(curves.GetVertexCount() - 1), NearPoint(3, 0));
}

// ---- corner runs ----

YDPolygon2D EightWithCorners1And5() {
  // Kind 0 is a corner, 1 a curve. The corners at 1 and 5 leave two curve runs, 2 to 4 and 6 to 0,
  // and the second crosses the seam.
  YDPolygon2D p;
  for (int i = 0; i < 8; ++i) {
    const double a = kPi / 4 * i;
    p.AddVertex(std::cos(a) * 4, std::sin(a) * 4, (i == 1 || i == 5) ? 0 : 1, 0);
  }
  return p;
}

TEST(PolygonCorners, SearchesAndRangesRunCyclically) {
  YDPolygon2D p = EightWithCorners1And5();
  size_t corner = 0;
  ASSERT_TRUE(p.FindPrevCornerIndex(7, corner));
  EXPECT_EQ(corner, 5u);
  ASSERT_TRUE(p.FindNextCornerIndex(7, corner));
  EXPECT_EQ(corner, 1u);

  YDPolygon2D range;
  ASSERT_TRUE(p.CopyVertexRange(6, 2, range));
  ASSERT_EQ(range.GetVertexCount(), 5u);
  EXPECT_EQ(range.GetVertexAt(0), p.GetVertexAt(6));
  EXPECT_EQ(range.GetVertexAt(4), p.GetVertexAt(2));
  EXPECT_FALSE(range.IsClosed());
  EXPECT_FALSE(p.CopyVertexRange(6, 8, range)) << "an index past the count is refused";
  EXPECT_EQ(range.GetVertexCount(), 0u);

  YDPolygon2D flat;
  size_t prev = 0, next = 0;
  ASSERT_TRUE(p.FlattenCurveRunAt(7, flat, prev, next));
  EXPECT_EQ(prev, 5u);
  EXPECT_EQ(next, 1u);
  EXPECT_FALSE(flat.IsClosed());
  EXPECT_EQ(flat.GetVertexAt(0), p.GetVertexAt(5));
  EXPECT_EQ(flat.GetVertexAt(flat.GetVertexCount() - 1), p.GetVertexAt(1));
}

TEST(PolygonCorners, AllCurvesOrOpenPolygons) {
  YDPolygon2D curves = Poly({{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}});
  size_t corner = 0;
  EXPECT_FALSE(curves.FindPrevCornerIndex(1, corner));
  EXPECT_EQ(corner, YDFC::Math::kNoIndex);
  EXPECT_FALSE(curves.FindNextCornerIndex(1, corner));
  YDPolygon2D flat;
  size_t prev = 0, next = 77;
  ASSERT_TRUE(curves.FlattenCurveRunAt(1, flat, prev, next));
  EXPECT_TRUE(flat.IsClosed()) << "the whole polygon";
  EXPECT_EQ(next, 77u) << "not written without a previous corner";

  YDPolygon2D open = Poly({{0, 0}, {1, 1, 1}, {2, 0}}, false);
  // Vertices 0 and 2 are corners, but these cyclic searches serve closed polygons only, so an open
  // one is refused.
  EXPECT_FALSE(open.FindPrevCornerIndex(1, corner));
  EXPECT_FALSE(open.CopyVertexRange(0, 2, flat));
  EXPECT_EQ(flat.GetVertexCount(), 0u);
  EXPECT_FALSE(open.FlattenCurveRunAt(1, flat, prev, next));
}

// ---- segments, opening, joining ----

TEST(PolygonSegments, SegmentGeometry) {
  YDFC::Math::YDLine2D line;
  YDArc2D arc;
  bool isArc = true, isLine = true;
  YDPolygon2D twins = Poly({{1, 1}, {1, 1}, {2, 2}});
  EXPECT_FALSE(twins.GetSegmentGeometry(0, line, arc, isArc, isLine, true));
  EXPECT_FALSE(isArc);
  EXPECT_FALSE(isLine);

  YDPolygon2D path = Poly({{0, 10}, {0, 0, 3, 2}, {10, 0}, {10, -5}}, false);
  ASSERT_TRUE(path.GetSegmentGeometry(0, line, arc, isArc, isLine, true));
  EXPECT_TRUE(isLine);
  EXPECT_THAT(line.GetEnd(), NearPoint(0, 2)) << "straight to where the arc starts";
  ASSERT_TRUE(path.GetSegmentGeometry(1, line, arc, isArc, isLine, true));
  EXPECT_TRUE(isArc);
  EXPECT_FALSE(isLine);
  EXPECT_THAT(arc.GetEndPt(), NearPoint(2, 0));
  ASSERT_TRUE(path.GetSegmentGeometry(2, line, arc, isArc, isLine, true));
  EXPECT_THAT(line.GetStart(), NearPoint(10, 0));
  EXPECT_FALSE(path.GetSegmentGeometry(3, line, arc, isArc, isLine, true)) << "the hidden closing segment";

  // Two arc vertices in a row: with chaining the straight piece between
  // the arcs comes with the first; without, the first arc alone.
  YDPolygon2D arcs = Poly({{0, 10}, {0, 0, 3, 2}, {10, 0, 3, 2}, {10, 10}}, false);
  ASSERT_TRUE(arcs.GetSegmentGeometry(1, line, arc, isArc, isLine, true));
  EXPECT_TRUE(isArc);
  EXPECT_TRUE(isLine);
  EXPECT_THAT(line.GetStart(), NearPoint(2, 0));
  // The second arc takes 2 off the leg as well, so the straight piece ends at 10 - 2 = 8.
  EXPECT_THAT(line.GetEnd(), NearPoint(8, 0));
  isLine = true;
  ASSERT_TRUE(arcs.GetSegmentGeometry(1, line, arc, isArc, isLine, false));
  EXPECT_TRUE(isArc);
  EXPECT_FALSE(isLine);

  YDPolygon2D tail = Poly({{0, 10}, {0, 0, 3, 2}, {10, 0}}, false);
  // Vertex 2 is the hidden last one, yet it gives a result: the rest of the leg, from the arc's
  // end at (2, 0) to the path's end, belongs to it. The last vertex of the path further up has no
  // arc before it and gives nothing.
  ASSERT_TRUE(tail.GetSegmentGeometry(2, line, arc, isArc, isLine, true));
  EXPECT_THAT(line.GetStart(), NearPoint(2, 0));
  EXPECT_THAT(line.GetEnd(), NearPoint(10, 0));

  // An open polyline's first vertex has no segment before it to curve: a
  // curve type there still starts the straight piece the drawing shows.
  YDPolygon2D arcFirst = Poly({{0, 0, 3, 2}, {10, 0}, {10, 10}}, false);
  isLine = false;
  ASSERT_TRUE(arcFirst.GetSegmentGeometry(0, line, arc, isArc, isLine, true));
  EXPECT_TRUE(isLine);
  EXPECT_FALSE(isArc);
  EXPECT_THAT(line.GetStart(), NearPoint(0, 0));
  EXPECT_THAT(line.GetEnd(), NearPoint(10, 0));

  // The tail after two arc vertices, the hidden last one an arc too, asked
  // without chaining: the arc before it is asked once, not back and forth.
  YDPolygon2D arcTail = Poly({{0, 10}, {0, 0, 3, 2}, {10, 0, 3, 2}, {10, 10, 3, 2}}, false);
  isLine = false;
  ASSERT_TRUE(arcTail.GetSegmentGeometry(3, line, arc, isArc, isLine, false));
  EXPECT_TRUE(isLine);
  EXPECT_THAT(line.GetStart(), NearPoint(10, 2));
  EXPECT_THAT(line.GetEnd(), NearPoint(10, 10));
}

TEST(PolygonSegments, OpeningAtCornersOnlyChangesTheFlag) {
  YDPolygon2D p = Poly({{0, 0}, {1, 0}, {1, 1}});
  p.MakeOpen();
  // Opening at corners hides the side from vertex 2 back to 0, so the path loses it; OpenPath
  // below keeps it with a fourth vertex.
  EXPECT_FALSE(p.IsClosed());
  EXPECT_FALSE(p.GetVertexVisible(2));
  EXPECT_EQ(p.GetVertexCount(), 3u);
}

// Opened as a path, a closed polygon keeps its closing side as the last
// edge: the first corner comes again at the end; an open one is left alone.
TEST(PolygonSegments, OpeningAsAPathKeepsTheClosingSide) {
  YDPolygon2D p = Poly({{0, 0}, {4, 0}, {4, 3}});
  p.OpenPath();
  EXPECT_FALSE(p.IsClosed());
  ASSERT_EQ(p.GetVertexCount(), 4u);
  EXPECT_THAT(p.GetVertexAt(3), NearPoint(0, 0));
  // The closing side from (4, 3) to (0, 0) is 5 long, so 4 + 3 + 5 = 12 shows that it is still
  // counted.
  EXPECT_NEAR(p.GetLength(), 12, 1e-9);
  p.OpenPath();
  EXPECT_EQ(p.GetVertexCount(), 4u);

  // A curved seam is flattened first: the path still ends where it began.
  YDPolygon2D c = Poly({{0, 0, 1}, {4, 0}, {4, 4}, {0, 4}});
  c.OpenPath();
  EXPECT_FALSE(c.IsClosed());
  ASSERT_GE(c.GetVertexCount(), 5u);
  EXPECT_THAT(c.GetVertexAt(c.GetVertexCount() - 1), NearPoint(c.GetVertexAt(0).x, c.GetVertexAt(0).y));
  for (size_t i = 0; i < c.GetVertexCount(); ++i) EXPECT_EQ(c.GetVertexType(i), 0);

  // Only the curve over the seam is flattened: the bulge at (6, 2) stays a
  // curve, and the path runs from the corner after the seam round to it.
  YDPolygon2D b = Poly({{0, 0, 1}, {4, 0}, {6, 2, 1}, {4, 4}, {0, 4}});
  // Measured before the opening, since OpenPath changes the polygon itself; both lengths are taken
  // from flattened paths, because a curve's control point does not lie on the curve.
  const double ring = Flatten(b).GetLength();
  b.OpenPath();
  EXPECT_FALSE(b.IsClosed());
  ASSERT_GE(b.GetVertexCount(), 6u);
  EXPECT_THAT(b.GetVertexAt(0), NearPoint(4, 0));
  EXPECT_THAT(b.GetVertexAt(b.GetVertexCount() - 1), NearPoint(4, 0));
  EXPECT_THAT(b.GetVertexAt(1), NearPoint(6, 2));
  EXPECT_EQ(b.GetVertexType(1), 1);
  EXPECT_NEAR(Flatten(b).GetLength(), ring, 1e-2);
}

TEST(PolygonSegments, OpeningInsideACurveCutsOutTheSeam) {
  // A corner square whose first vertex is a Bezier control point.
  YDPolygon2D p = Poly({{0, 0, 1}, {4, 0}, {4, 4}, {0, 4}});
  p.MakeOpen();
  EXPECT_FALSE(p.IsClosed());
  for (size_t i = 0; i < p.GetVertexCount(); ++i) EXPECT_TRUE(p.GetVertexVisible(i));
  // The curve runs from (0, 4) past (1, 1) to (4, 0). The path now starts at
  // the curve point nearest to vertex 0 and ends at the one nearest to the
  // last vertex, (0, 4) itself: the curve's first half is gone.
  const YDPoint2D first = p.GetVertexAt(0);
  // With the control point (0, 0) between (0, 4) and (4, 0), the middle of the curve is (0, 4)/4 +
  // (4, 0)/4 = (1, 1), the point nearest to vertex 0.
  EXPECT_NEAR(first.x, 1, 1e-2);
  EXPECT_NEAR(first.y, 1, 1e-2);
  EXPECT_THAT(p.GetVertexAt(p.GetVertexCount() - 1), NearPoint(0, 4));
  for (size_t i = 0; i < p.GetVertexCount(); ++i) EXPECT_EQ(p.GetVertexType(i), 0);
  const double curve = Flatten(Poly({{0, 4}, {0, 0, 1}, {4, 0}}, false)).GetLength();
  // By symmetry half the curve remains, and the two whole sides from (4, 0) over (4, 4) to (0, 4)
  // add 8.
  EXPECT_NEAR(p.GetLength(), curve / 2 + 8, 5e-3) << "the run is flattened coarsely, 16 pieces";
}

TEST(PolygonSegments, JoiningOpenPolylines) {
  YDPolygon2D abc = Poly({{0, 0}, {1, 0}, {2, 0}}, false);
  YDPolygon2D edc = Poly({{4, 0}, {3, 0}, {2, 0}}, false);
  YDPolygon2D joined = abc;
  // The two paths meet end to end, so the second is turned round before it is added, and the
  // shared (2, 0) is kept once.
  ASSERT_TRUE(joined.JoinOpenPolygon(edc, 1e-7, false));
  EXPECT_TRUE(SamePoints(PointsOf(joined), {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  EXPECT_FALSE(joined.IsClosed());
  EXPECT_DOUBLE_EQ(joined.GetBoundingBox().GetRight(), 4);

  YDPolygon2D kinds = Poly({{2, 0, 3, 1}, {3, 0}}, false);
  YDPolygon2D typed = abc;
  // With the last argument true, the arc kind on the second path's shared vertex, where the first
  // has a corner, prevents the joining and the polygon stays as it was; with false it is joined,
  // and 3 + 2 - 1 = 4 vertices remain.
  EXPECT_FALSE(typed.JoinOpenPolygon(kinds, 1e-7, true));
  EXPECT_EQ(typed.GetVertexCount(), 3u);
  EXPECT_TRUE(typed.JoinOpenPolygon(kinds, 1e-7, false));
  EXPECT_EQ(typed.GetVertexCount(), 4u);
  EXPECT_EQ(typed.GetVertexType(2), 0) << "the first polygon's shared vertex stays";

  YDPolygon2D front = Poly({{-2, 0}, {0, 0}}, false);
  YDPolygon2D atStart = abc;
  ASSERT_TRUE(atStart.JoinOpenPolygon(front, 1e-7, false));
  EXPECT_TRUE(SamePoints(PointsOf(atStart), {{-2, 0}, {0, 0}, {1, 0}, {2, 0}}));
  YDPolygon2D back = Poly({{0, 0}, {-2, 0}}, false);
  YDPolygon2D both = abc;
  // Both paths start at (0, 0), so here it is the first one that is turned round, and the second
  // follows as it is.
  ASSERT_TRUE(both.JoinOpenPolygon(back, 1e-7, false));
  EXPECT_TRUE(SamePoints(PointsOf(both), {{2, 0}, {1, 0}, {0, 0}, {-2, 0}}));

  YDPolygon2D closed = Poly({{2, 0}, {3, 0}, {3, 1}});
  EXPECT_FALSE(abc.JoinOpenPolygon(closed, 1e-7, false));
  YDPolygon2D empty;
  // Opened first, since the joining is meant for open polylines; an empty one then takes over the
  // other path whole.
  empty.SetClosed(false);
  ASSERT_TRUE(empty.JoinOpenPolygon(abc, 1e-7, false));
  EXPECT_EQ(empty, abc);
  YDPolygon2D apart = Poly({{9, 9}, {10, 10}}, false);
  EXPECT_FALSE(joined.JoinOpenPolygon(apart, 1e-7, false));
}

// ---- spikes ----

TEST(PolygonSpikes, ANeedleIsCutAway) {
  YDPolygon2D p = Poly({{0, 0}, {10, 0}, {10, 10}, {5.1, 10}, {5, 20}, {4.9, 10}, {0, 10}});
  // Half the width, 0.1, over the height of 10 makes an angle of about 1.15 degrees at (5, 20),
  // well under the 10 allowed. Without the needle the 10 by 10 square is left, area 100.
  p.RemoveSpikes(10, 1e-7, 1e-7);
  EXPECT_LE(p.GetBoundingBox().GetTop(), 10 + 1e-9);
  EXPECT_NEAR(std::fabs(p.GetSignedArea()), 100, 1e-6);
}

TEST(PolygonSpikes, AZeroAngleOnlyTakesLegsPointingTheSameWay) {
  YDPolygon2D p = Poly({{0, 0}, {10, 0}, {10, 10}, {5.1, 10}, {5, 20}, {4.9, 10}, {0, 10}});
  YDPolygon2D kept = p;
  kept.RemoveSpikes(0, 1e-7, 1e-7);
  EXPECT_EQ(kept, p);
  // The legs here run up and down the same line x = 5, so the angle at the tip is exactly 0.
  YDPolygon2D exact = Poly({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 20}, {5, 10}, {0, 10}});
  exact.RemoveSpikes(0, 1e-7, 1e-7);
  EXPECT_LE(exact.GetBoundingBox().GetTop(), 10 + 1e-9);
}

}  // namespace
}  // namespace polytest
