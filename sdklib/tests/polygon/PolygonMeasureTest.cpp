// Transforms, signed area, lengths along the path, points at a distance and
// closest points.
#include <cmath>

#include "PolygonTestSupport.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace polytest {
namespace {

using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;

const double kPi = 3.141592653589793;

// The corners run counter-clockwise from the origin, so side 0 is the bottom, 1 the right, 2 the
// top and 3 the closing left side. The segment numbers and area signs expected below depend on
// this order.
YDPolygon2D Square(double side = 1) { return Poly({{0, 0}, {side, 0}, {side, side}, {0, side}}); }

// ---- transforms ----

TEST(PolygonTransform, RotationAboutTheBoundsCentreIsCounterClockwise) {
  // The bounds centre is (1, 1). Vertex 0 lies at offset (-1, -1) from it, which a quarter turn
  // takes to (1, -1), so it lands on (2, 0). Type and radius stay attached to their vertex index.
  YDPolygon2D p = Square(2);
  p.SetVertexType(1, 3);
  p.SetArcRadius(1, 0.25);
  p.RotateAroundCenterDeg(90);
  EXPECT_TRUE(SamePoints(PointsOf(p), {{2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1e-12));
  EXPECT_EQ(p.GetVertexType(1), 3);
  EXPECT_DOUBLE_EQ(p.GetArcRadius(1), 0.25);

  YDPolygon2D q = Poly({{1, 0}});
  q.RotateAroundDeg(YDPoint2D(0, 0), 90);
  EXPECT_THAT(q.GetVertexAt(0), NearPoint(0, 1));
}

TEST(PolygonTransform, MovesAndMatricesRecomputeTheBoundsEvenWhenLocked) {
  YDPolygon2D p = Square();
  {
    YDPolygon2D::CLockForEdit lock(p);
    // Bounds are read while the guard is alive, so these checks fail if MoveBy or TransformBy
    // leaves the refresh to the end of the lock.
    p.MoveBy(3, -1);
    EXPECT_DOUBLE_EQ(p.GetBoundingBox().GetLeft(), 3);
    EXPECT_DOUBLE_EQ(p.GetBoundingBox().GetBottom(), -1);

    // A matrix whose rows mix in z: the result's z is dropped, and the
    // offset's z does nothing.
    YDTransformMatrix m(YDPoint3D(0, 1, 5), YDPoint3D(-1, 0, 7), YDPoint3D(0, 0, 1), YDPoint3D(10, 20, 30), false);
    p.TransformBy(m);
    // The matrix's first two vectors are the images of the x and y axes. After the move vertex 0
    // is (3, -1), so x = 3*0 + (-1)*(-1) + 10 = 11 and y = 3*1 + (-1)*0 + 20 = 23.
    EXPECT_THAT(p.GetVertexAt(0), NearPoint(11, 23));
    EXPECT_DOUBLE_EQ(p.GetBoundingBox().GetLeft(), 10);
    EXPECT_DOUBLE_EQ(p.GetBoundingBox().GetTop(), 24);
  }
}

// Unlike MoveBy and TransformBy, TransformBy2D respects the lock: the vertices move at once, but
// the cached left edge stays 0 until the guard's scope ends and then reads 5.
TEST(PolygonTransform, PlanarTransformsLeaveLockedBoundsStale) {
  YDTransformMatrix shift(YDPoint3D(5, 5, 0));
  YDPolygon2D p = Square();
  {
    YDPolygon2D::CLockForEdit lock(p);
    p.TransformBy2D(shift);
    EXPECT_DOUBLE_EQ(p.GetBoundingBox().GetLeft(), 0);
  }
  EXPECT_DOUBLE_EQ(p.GetBoundingBox().GetLeft(), 5);
  p.InverseTransformBy(shift);
  EXPECT_TRUE(SamePoints(PointsOf(p), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1e-12));
  EXPECT_DOUBLE_EQ(p.GetBoundingBox().GetLeft(), 0);
}

// ---- area and lengths ----

TEST(PolygonMeasure, SignedAreaAndOrientation) {
  YDPolygon2D sq = Square();
  EXPECT_DOUBLE_EQ(sq.GetSignedArea(), 1);
  EXPECT_FALSE(sq.IsClockwise());
  sq.Reverse(false);
  EXPECT_DOUBLE_EQ(sq.GetSignedArea(), -1);
  EXPECT_TRUE(sq.IsClockwise());
  // Two vertices enclose nothing, so the result is 0 rather than an error.
  EXPECT_DOUBLE_EQ(Poly({{0, 0}, {1, 0}}).GetSignedArea(), 0);
  EXPECT_TRUE(Poly({{0, 0}, {1, 0}, {2, 0}}).IsClockwise()) << "area 0 counts as clockwise";
  // Far from the origin the fan of absolute triangle areas loses the area
  // (it gives 0 here, so clockwise); relative to the first vertex it holds.
  const double o = 1e8 + 0.3;
  // The same corners as the polygon, kept as plain points so that the fan of absolute triangles
  // can be summed next to GetSignedArea.
  const YDPoint2D corners[] = {{o, o}, {o + 1, o}, {o + 1, o + 1}, {o, o + 1}};
  const YDPolygon2D far = Poly({{o, o}, {o + 1, o}, {o + 1, o + 1}, {o, o + 1}});
  // Coordinates near 1e8 give products near 1e16, where neighbouring doubles are 2 apart, so an
  // area of 1 disappears in the rounding.
  const double absolute = SignedTriangleArea2D(corners[0], corners[1], corners[2]) +
                          SignedTriangleArea2D(corners[0], corners[2], corners[3]);
  EXPECT_NE(absolute, 1) << "the absolute form is what this guards against";
  // At this size o + 1 is still exact, so differences from the first vertex are exactly 0 or 1 and
  // the area comes out whole.
  EXPECT_DOUBLE_EQ(far.GetSignedArea(), 1);
  EXPECT_FALSE(far.IsClockwise());
}

// GetPerimeter adds the closing side only when the polygon is closed (4, then 3). GetLength leaves
// it out in both states.
TEST(PolygonMeasure, PerimeterFollowsTheClosedFlagLengthDoesNot) {
  YDPolygon2D sq = Square();
  EXPECT_DOUBLE_EQ(sq.GetPerimeter(), 4);
  EXPECT_DOUBLE_EQ(sq.GetLength(), 3);
  sq.SetClosed(false);
  EXPECT_DOUBLE_EQ(sq.GetPerimeter(), 3);
  EXPECT_DOUBLE_EQ(sq.GetLength(), 3);
  EXPECT_DOUBLE_EQ(YDPolygon2D().GetLength(), 0);
}

TEST(PolygonMeasure, ArcVerticesMeasureTheirThreePointArc) {
  // A type 3 vertex is a point the arc passes through. These three points lie on a circle of
  // radius 1 about (1, 0), giving a half circle of length pi, where the two chords would give only
  // 2.83.
  YDPolygon2D ccw = Poly({{0, 0}, {1, 1, 3}, {2, 0}}, false);
  EXPECT_NEAR(ccw.GetLength(), kPi, 1e-9);
  // Mirrored below the axis the arc turns the other way, and its length must stay positive.
  YDPolygon2D cw = Poly({{0, 0}, {1, -1, 3}, {2, 0}}, false);
  EXPECT_NEAR(cw.GetLength(), kPi, 1e-9);

  // One straight unit, a half circle of length pi, then three units down. The point (1, 1) is half
  // way round the arc, and a point off the path, such as (50, 50), yields the full length.
  YDPolygon2D longer = Poly({{-1, 0}, {0, 0}, {1, 1, 3}, {2, 0}, {2, -3}}, false);
  EXPECT_NEAR(longer.GetLength(), 1 + kPi + 3, 1e-9);
  EXPECT_NEAR(longer.GetLengthToPoint(YDPoint2D(1, 1), 1e-7), 1 + kPi / 2, 1e-9);
  EXPECT_NEAR(longer.GetLengthToPoint(YDPoint2D(2, -1), 1e-7), 1 + kPi + 1, 1e-9);
  EXPECT_NEAR(longer.GetLengthToPoint(YDPoint2D(50, 50), 1e-7), longer.GetLength(), 1e-9);
  EXPECT_NEAR(longer.GetLengthBetween(0, 1), 1, 1e-12);
  EXPECT_NEAR(longer.GetLengthBetween(1, 3), kPi, 1e-9);
  EXPECT_NEAR(longer.GetLengthBetween(1, 2), kPi, 1e-9) << "an arc at the end is measured whole";
  EXPECT_DOUBLE_EQ(longer.GetLengthBetween(3, 3), 0);
}

// One type 1 vertex makes every measure 0, even for a point on the straight stretch from (2, 0) to
// (3, 0).
TEST(PolygonMeasure, OtherCurveKindsAreNotMeasured) {
  YDPolygon2D bezier = Poly({{0, 0}, {1, 1, 1}, {2, 0}, {3, 0}}, false);
  EXPECT_DOUBLE_EQ(bezier.GetLength(), 0);
  EXPECT_DOUBLE_EQ(bezier.GetLengthToPoint(YDPoint2D(2.5, 0), 1e-7), 0);
  EXPECT_DOUBLE_EQ(bezier.GetLengthBetween(0, 3), 0);
}

TEST(PolygonMeasure, PointAtDistanceWalksTheFlattenedPath) {
  YDPolygon2D sq = Square();
  YDPoint2D pt;
  ptrdiff_t segment = 7;
  // Three sides use up 3, and the remaining 0.5 runs down the closing side from (0, 1) to (0,
  // 0.5).
  ASSERT_TRUE(sq.PointAtDistance(3.5, pt, segment));
  EXPECT_THAT(pt, NearPoint(0, 0.5));
  EXPECT_EQ(segment, 3) << "the closing side";
  ASSERT_TRUE(sq.PointAtDistance(0, pt));
  EXPECT_THAT(pt, NearPoint(0, 0));
  // A negative distance succeeds and extends the first side backwards past its start.
  ASSERT_TRUE(sq.PointAtDistance(-0.25, pt));
  EXPECT_THAT(pt, NearPoint(-0.25, 0));
  // The marker value shows that a distance beyond the perimeter of 4 leaves the point untouched,
  // while the segment is reset to -1.
  pt.SetXY(42, 42);
  EXPECT_FALSE(sq.PointAtDistance(4.5, pt, segment));
  EXPECT_THAT(pt, NearPoint(42, 42));
  EXPECT_EQ(segment, -1);

  // Half way round a semicircle of radius 1 through its arc vertex.
  YDPolygon2D arc = Poly({{-1, 0}, {0, 1, 4}, {1, 0}}, false);
  ASSERT_TRUE(arc.PointAtDistance(kPi / 2, pt));
  // The walk follows chords of the flattened arc, hence a tolerance far looser than for straight
  // sides.
  EXPECT_NEAR(pt.x, 0, 1e-3);
  EXPECT_NEAR(pt.y, 1, 1e-3);
}

TEST(PolygonMeasure, PointAndNormalAtDistance) {
  YDPolygon2D path = Poly({{0, 0}, {1, 0}, {1, 1}}, false);
  YDPoint2D pt, normal;
  ptrdiff_t segment = -1;
  ASSERT_TRUE(path.PointAndNormalAtDistance(0.5, pt, normal, &segment));
  EXPECT_THAT(pt, NearPoint(0.5, 0));
  // The normal points to the left of travel: going right it is (0, 1), going up it is (-1, 0).
  EXPECT_THAT(normal, NearPoint(0, 1));
  EXPECT_EQ(segment, 0);
  ASSERT_TRUE(path.PointAndNormalAtDistance(1, pt, normal));
  EXPECT_THAT(pt, NearPoint(1, 0));
  // Both side normals contribute: (0, 1) + (-1, 0) = (-1, 1). The length is the square root of 2,
  // so callers can't assume a unit vector at a corner.
  EXPECT_THAT(normal, NearPoint(-1, 1)) << "the miter vector of the corner";
  ASSERT_TRUE(path.PointAndNormalAtDistance(0, pt, normal));
  EXPECT_THAT(normal, NearPoint(0, 1)) << "the open start has no corner";
  ASSERT_TRUE(path.PointAndNormalAtDistance(2, pt, normal));
  EXPECT_THAT(normal, NearPoint(-1, 0)) << "the open end has no corner";
  EXPECT_FALSE(path.PointAndNormalAtDistance(2.5, pt, normal));

  YDPolygon2D closed = Square();
  ASSERT_TRUE(closed.PointAndNormalAtDistance(0, pt, normal));
  // The closing side runs down with normal (1, 0) and side 0 has (0, 1), which together give (1,
  // 1).
  EXPECT_THAT(normal, NearPoint(1, 1)) << "vertex 0 of a closed path is a corner";
  EXPECT_FALSE(Poly({{0, 0}, {1, 0, 1}, {2, 0}}, false).PointAndNormalAtDistance(0.5, pt, normal));
}

// ---- closest points ----

TEST(PolygonClosest, ThePathWithItsFirstSegmentWinningTies) {
  YDPolygon2D path = Poly({{0, 0}, {2, 0}, {2, 2}}, false);
  YDPoint2D r;
  double distance = -1;
  int32_t segment = -1;
  // The point is exactly 1 away from both segments, at (1, 0) and at (2, 1), so the result shows
  // which one wins.
  path.ClosestPointOnPath(r, YDPoint2D(1, 1), distance, segment);
  EXPECT_THAT(r, NearPoint(1, 0));
  EXPECT_DOUBLE_EQ(distance, 1);
  EXPECT_EQ(segment, 0);
  path.ClosestPointOnPath(r, YDPoint2D(3, 1.5), distance, segment);
  EXPECT_THAT(r, NearPoint(2, 1.5));
  EXPECT_EQ(segment, 1);
  path.ClosestPointOnPath(r, YDPoint2D(0, 0), distance, segment);
  EXPECT_DOUBLE_EQ(distance, 0);
  path.ClosestPointOnPath(r, YDPoint2D(-1, -1), distance, segment);
  EXPECT_THAT(r, NearPoint(0, 0)) << "a foot outside the segment gives the nearer end";

  YDPolygon2D empty;
  r.SetXY(5, 5);
  // With no vertices the result is overwritten with the origin, not left at (5, 5).
  empty.ClosestPointOnPath(r, YDPoint2D(1, 1), distance, segment);
  EXPECT_THAT(r, NearPoint(0, 0));
}

TEST(PolygonClosest, CurvesOnThePath) {
  YDPoint2D r;
  double distance = 0;
  int32_t segment = -1;
  YDPolygon2D radius = Poly({{0, 0}, {2, 0}, {3, 1, 4}, {4, 0}}, false);
  // The type 4 vertex (3, 1) is only 0.2 away, yet nothing from it onwards is considered, so the
  // end of segment 0 wins.
  radius.ClosestPointOnPath(r, YDPoint2D(3, 1.2), distance, segment);
  EXPECT_EQ(segment, 0) << "the radius vertex ends the search";
  EXPECT_THAT(r, NearPoint(2, 0));

  YDPolygon2D bezier = Poly({{0, 0}, {2, 2, 1}, {4, 0}}, false);
  // The chord from (0, 0) to (2, 2) passes within 0.85 of the point; the
  // segment ending at the Bezier vertex offers only its two ends.
  bezier.ClosestPointOnPath(r, YDPoint2D(0.3, 1.5), distance, segment);
  // The end (0, 0) is about 1.53 away and (2, 2) about 1.77, so the start is chosen.
  EXPECT_THAT(r, NearPoint(0, 0));
  EXPECT_EQ(segment, 0);

  YDPolygon2D arc = Poly({{-1, 0}, {0, 1, 3}, {1, 0}, {1, -2}}, false);
  // The arc lies on the unit circle about the origin, so the closest point is the radial
  // projection. The arc reports its starting index 0, and the straight piece after it is segment
  // 2.
  arc.ClosestPointOnPath(r, YDPoint2D(0.6, 0.6), distance, segment);
  EXPECT_NEAR(r.x, std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(r.y, std::sqrt(0.5), 1e-9);
  EXPECT_EQ(segment, 0);
  arc.ClosestPointOnPath(r, YDPoint2D(1.5, -1), distance, segment);
  EXPECT_EQ(segment, 2);
  EXPECT_THAT(r, NearPoint(1, -1));
}

TEST(PolygonClosest, PerpendicularFeetAndVertices) {
  YDPolygon2D path = Poly({{0, 0}, {2, 0}, {2, 2}}, false);
  double d2 = -1;
  int32_t segment = -1;
  YDPoint2D r;
  // The feet would be (3, 0) and (2, -1), both outside their segments, so there is no
  // perpendicular foot. The call below then falls back to the vertices.
  EXPECT_FALSE(path.ClosestPerpendicularFoot(YDPoint2D(3, -1), d2, segment, r));
  ASSERT_TRUE(path.ClosestPointOnEdgesOrVertex(YDPoint2D(3, -1), d2, segment, r));
  EXPECT_THAT(r, NearPoint(2, 0));
  EXPECT_EQ(segment, 1);
  ASSERT_TRUE(path.ClosestPointOnEdgesOrVertex(YDPoint2D(3, 3), d2, segment, r));
  EXPECT_THAT(r, NearPoint(2, 2));
  EXPECT_EQ(segment, 1) << "the last vertex reports the last segment";
  // A foot exactly on a segment's end still counts.
  ASSERT_TRUE(path.ClosestPerpendicularFoot(YDPoint2D(2, 0), d2, segment, r));
  EXPECT_DOUBLE_EQ(d2, 0);
  ASSERT_TRUE(path.ClosestPerpendicularFoot(YDPoint2D(1.5, 0.4), d2, segment, r));
  EXPECT_THAT(r, NearPoint(1.5, 0));
  // The value is the squared distance: 0.4 * 0.4 = 0.16.
  EXPECT_NEAR(d2, 0.16, 1e-12);

  ASSERT_TRUE(path.ClosestPointOnEdges(YDPoint2D(2.5, 1), d2, segment, r));
  EXPECT_THAT(r, NearPoint(2, 1));
  EXPECT_EQ(segment, 1);
  // A single vertex forms no edge, so the search fails.
  EXPECT_FALSE(Poly({{0, 0}}).ClosestPointOnEdges(YDPoint2D(1, 1), d2, segment, r));

  // Feet of one point, ranked by their distance from another.
  ASSERT_TRUE(path.PerpendicularFootNearest(YDPoint2D(1, 1), YDPoint2D(2, 2), d2, segment, r));
  // The feet of (1, 1) are (1, 0) and (2, 1), equally far from it. Measured from (2, 2) their
  // squared distances are 5 and 1, so the second is picked.
  EXPECT_THAT(r, NearPoint(2, 1));
  EXPECT_EQ(segment, 1);

  EXPECT_EQ(path.NearestVertexIndex(YDPoint2D(1.9, 0.3), d2), 1);
  // On an empty polygon NearestVertexIndex returns -1 and leaves the distance as it was.
  d2 = 42;
  EXPECT_EQ(YDPolygon2D().NearestVertexIndex(YDPoint2D(0, 0), d2), -1);
  EXPECT_DOUBLE_EQ(d2, 42);
  EXPECT_FALSE(YDPolygon2D().ClosestPointOnEdgesOrVertex(YDPoint2D(0, 0), d2, segment, r));
  EXPECT_EQ(segment, -1);
}

}  // namespace
}  // namespace polytest
