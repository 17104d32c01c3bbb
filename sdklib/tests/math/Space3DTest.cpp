/*
 * Checks 3D points, the free triangle functions and lines against results small enough to work out
 * by hand, plus one randomised comparison with barycentric coordinates. The functions that can
 * fail return a bool and write their results through reference arguments, so the return value is
 * checked before the output is read. The tests share no fixture or state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ydfc/math/YDLine3D.h"
#include "ydfc/math/YDPoint3D.h"

using namespace YDFC::Math;

TEST(YDPoint3D, ArithmeticEqualityAndTwoDimensionalMixing) {
  // The two z gaps bracket the equality tolerance: 0.9e-7 still counts as equal, 1.1e-7 does not.
  EXPECT_TRUE(YDPoint3D(0, 0, 0) == YDPoint3D(0, 0, 0.9e-7));
  EXPECT_FALSE(YDPoint3D(0, 0, 0) == YDPoint3D(0, 0, 1.1e-7));
  EXPECT_TRUE(YDPoint3D(1, 2, 99) == YDPoint2D(1, 2)) << "plan comparison ignores z";
  YDPoint3D p(1, 2, 3);
  p = YDPoint2D(4, 5);
  EXPECT_EQ(p.z, 0);
  YDPoint3D q(1, 2, 3);
  q += YDPoint2D(1, 1);
  EXPECT_EQ(q.z, 3);
  EXPECT_EQ(q.x, 2);
  const YDPoint3D c = YDPoint3D(1, 0, 0).CrossProduct(YDPoint3D(0, 1, 0));
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.z, 1);
  const YDPoint3D staged(7, 8, 9);
  const WorldPt3* h = staged.AsHostPoint();
  EXPECT_EQ(h->x, 7);
  EXPECT_EQ(h->z, 9);
}

TEST(Triangle3D, AreasCircumcircleAndInradius) {
  EXPECT_EQ(SignedTriangleArea3D(0, 0, 0, 1, 0, 0, 0, 1, 0), 0.5);
  EXPECT_EQ(SignedTriangleArea3D(0, 0, 0, 0, 1, 0, 1, 0, 0), -0.5);
  // A 3-4-5 right triangle lifted to z = 5. Its circumcentre is the middle of the hypotenuse, (2,
  // 1.5, 5), with squared radius 2.5 * 2.5 = 6.25. The inradius is the area over half the
  // perimeter, 6 / 6 = 1, so the squared ratio is 6.25 / 1.
  const YDPoint3D a(0, 0, 5), b(4, 0, 5), c(0, 3, 5);
  EXPECT_EQ(TriangleArea3D(a, b, c), 6);
  YDPoint3D centre;
  double r2 = 0, in2 = 0, ratio = 0;
  ASSERT_TRUE(Circumcircle3D(a, b, c, centre, r2));
  EXPECT_NEAR(centre.x, 2, 1e-12);
  EXPECT_NEAR(centre.y, 1.5, 1e-12);
  EXPECT_NEAR(centre.z, 5, 1e-12);
  EXPECT_NEAR(r2, 6.25, 1e-12);
  ASSERT_TRUE(InradiusSquared3D(a, b, c, in2));
  EXPECT_NEAR(in2, 1, 1e-12);
  ASSERT_TRUE(RadiusRatioSquared3D(a, b, c, ratio));
  EXPECT_NEAR(ratio, 6.25, 1e-12);
  YDPoint3D untouched(9, 9, 9);
  // Collinear corners have no circumcircle, and on failure the centre passed in must keep its
  // value.
  EXPECT_FALSE(Circumcircle3D(YDPoint3D(0, 0, 0), YDPoint3D(1, 1, 1), YDPoint3D(2, 2, 2), untouched, r2));
  EXPECT_EQ(untouched.x, 9);
  EXPECT_TRUE(ArePointsCollinear3D(YDPoint3D(0, 0, 0), YDPoint3D(1, 1, 1), YDPoint3D(3, 3, 3), 1e-9));
  EXPECT_FALSE(ArePointsCollinear3D(YDPoint3D(0, 0, 0), YDPoint3D(1, 1, 1), YDPoint3D(3, 3, 4), 1e-3));
  YDLine3D side;
  // The longest side runs from the third corner back to the first, so the line starts at x = 5 and
  // ends at 0.
  LongestSide3D(side, YDPoint3D(0, 0, 0), YDPoint3D(1, 0, 0), YDPoint3D(5, 0, 0));
  EXPECT_EQ(side.GetStart().x, 5);
  EXPECT_EQ(side.GetEnd().x, 0);
}

TEST(Triangle3D, PointInPlaneAndTriangle) {
  const YDPoint3D o(0, 0, 0), u(1, 0, 0), v(0, 1, 0);
  EXPECT_TRUE(IsPointOnPlane3D(YDPoint3D(3, 4, 0), o, u, v, 1e-7, 1e-7));
  EXPECT_TRUE(IsPointOnPlane3D(YDPoint3D(0, 0, 1e-8), o, u, v, 1e-7, 1e-7)) << "at the plane point";
  EXPECT_FALSE(IsPointOnPlane3D(YDPoint3D(3, 4, 0.1), o, u, v, 1e-7, 1e-7));
  EXPECT_TRUE(IsPointOnPlaneNormal3D(YDPoint3D(3, 4, 0), o, YDPoint3D(0, 0, 1), 1e-7, 1e-7));

  const YDPoint3D a(0, 0, 0), b(10, 0, 0), c(0, 10, 0);
  struct Case {
    YDPoint3D p;
    bool in;
  } cases[] = {{{10, 0, 0}, true},       {{10.0 / 3, 10.0 / 3, 0}, true}, {{2, 2, 1}, false},
               {{5, 5, 0}, true},        {{6, 6, 0}, false},              {{5, 0, 0}, true},
               // On an edge where a dot product rounds to just below -1.
               {{7, 3, 0}, true}};
  for (const Case& k : cases)
    EXPECT_EQ(IsPointInTriangle3D(k.p, a, b, c, 1e-7, 1e-7), k.in) << k.p.x << "," << k.p.y << "," << k.p.z;
  // Collinear corners: the longest side decides.
  const YDPoint3D l0(0, 0, 0), l1(3, 0, 0), l2(10, 0, 0);
  // x = 7 lies outside the side from 0 to 3 but within the longest one from 0 to 10; x = 11 is
  // past both.
  EXPECT_TRUE(IsPointInTriangle3D(YDPoint3D(7, 0, 0), l0, l1, l2, 1e-7, 1e-7));
  EXPECT_FALSE(IsPointInTriangle3D(YDPoint3D(11, 0, 0), l0, l1, l2, 1e-7, 1e-7));
  // Coincident corners: only that point.
  EXPECT_TRUE(IsPointInTriangle3D(YDPoint3D(1, 1, 1), YDPoint3D(1, 1, 1), YDPoint3D(1, 1, 1), YDPoint3D(1, 1, 1),
                                  1e-7, 1e-7));
}

TEST(Triangle3D, PointInTriangleAgreesWithBarycentricCoordinates) {
  // The fixed seed repeats the run for one build, but the evaluation order of the d(gen) arguments
  // is unspecified, so another compiler may draw different triangles.
  std::mt19937 gen(21);
  std::uniform_real_distribution<double> d(-5, 5), w(-0.3, 1.3);
  for (int i = 0; i < 2000; ++i) {
    const YDPoint3D a(d(gen), d(gen), d(gen)), b(d(gen), d(gen), d(gen)), c(d(gen), d(gen), d(gen));
    if ((b - a).CrossProduct(c - a).Length() < 1) continue;
    const double s = w(gen), t = w(gen);
    // The weights of a, b and c are r, s and t, so p lies in the triangle's plane up to rounding
    // and is inside when the smallest weight is positive. With s = 0.5 and t = 0.7, r is -0.2 and
    // p is outside.
    const YDPoint3D p = a + (b - a) * s + (c - a) * t;
    const double r = 1 - s - t;
    const double margin = std::min({s, t, r});
    // Close to an edge, rounding or the tolerances could decide the answer, so such points are
    // skipped.
    if (std::fabs(margin) < 0.02) continue;
    EXPECT_EQ(IsPointInTriangle3D(p, a, b, c, 1e-7, 1e-7), margin > 0) << i;
  }
}

TEST(YDLine3D, PointOnSegmentInSpaceAndInPlan) {
  const YDLine3D l(YDPoint3D(0, 0, 0), YDPoint3D(10, 0, 0));
  struct Case {
    YDPoint3D p;
    bool on;
  } cases[] = {{{5, 0, 0}, true}, {{10, 0, 0}, true}, {{0, 0, 0}, true}, {{11, 0, 0}, false}, {{5, 1, 0}, false}};
  for (const Case& k : cases) EXPECT_EQ(l.IsPointOnSegment(k.p, 1e-7, 1e-7), k.on) << k.p.x << "," << k.p.y;
  const YDLine3D point(YDPoint3D(1, 1, 1), YDPoint3D(1, 1, 1));
  EXPECT_TRUE(point.IsPointOnSegment(YDPoint3D(1, 1, 1 + 1e-8), 1e-7, 1e-7));
  EXPECT_FALSE(point.IsPointOnSegment(YDPoint3D(1, 1, 1.1), 1e-7, 1e-7));

  // The last argument says whether the ends count. Heights matter despite the name: both ends of
  // this vertical line share one plan point, yet z = 2 is treated as an end and z = 5 as interior.
  const YDLine3D vertical(YDPoint3D(0, 0, 2), YDPoint3D(0, 0, 7));
  EXPECT_TRUE(vertical.IsPointOnSegmentInPlan(YDPoint3D(0, 0, 2), 1e-7, true));
  EXPECT_FALSE(vertical.IsPointOnSegmentInPlan(YDPoint3D(0, 0, 2), 1e-7, false));
  EXPECT_TRUE(vertical.IsPointOnSegmentInPlan(YDPoint3D(0, 0, 5), 1e-7, true));
  EXPECT_TRUE(vertical.IsPointOnSegmentInPlan(YDPoint3D(0, 0, 5), 1e-7, false));
  const YDLine3D ramp(YDPoint3D(0, 0, 0), YDPoint3D(10, 0, 10));
  EXPECT_TRUE(ramp.IsPointOnSegmentInPlan(YDPoint3D(4, 0, 4), 1e-7, false));
  EXPECT_FALSE(ramp.IsPointOnSegmentInPlan(YDPoint3D(4, 0, 5), 1e-7, true));
  EXPECT_FALSE(ramp.IsPointOnSegmentInPlan(YDPoint3D(10, 0, 10), 1e-7, false));
}

TEST(YDLine3D, MeasuresProjectionsAndHeights) {
  const YDLine3D l(YDPoint3D(0, 0, 0), YDPoint3D(10, 0, 0));
  YDPoint3D out;
  l.ProjectPoint(YDPoint3D(3, 4, 5), out);
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(out.y, 0);
  EXPECT_EQ(out.z, 0);
  const YDLine3D point(YDPoint3D(1, 2, 3), YDPoint3D(1, 2, 3));
  point.ProjectPoint(YDPoint3D(9, 9, 9), out);
  EXPECT_EQ(out.x, 1);
  EXPECT_EQ(l.DistanceToLine(YDPoint3D(3, 4, 0)), 4);
  EXPECT_DOUBLE_EQ(point.DistanceToLine(YDPoint3D(1, 2, 5)), 2) << "a zero-length line measures from its start";
  // The distance is signed and measured from the start in length units, so -2 lands behind it;
  // read as a fraction of the length 10 it would give -20.
  l.PointAtDistance(-2, out);
  EXPECT_EQ(out.x, -2);
  const YDLine3D ramp(YDPoint3D(0, 0, 0), YDPoint3D(10, 0, 10));
  // The point's own z of 99 is ignored, and x = 20 extrapolates beyond the end. A vertical line
  // has no single height over its plan point, so the z of its start is returned.
  EXPECT_EQ(ramp.HeightAtPoint(YDPoint3D(5, 0, 99)), 5);
  EXPECT_EQ(ramp.HeightAtPoint(YDPoint3D(20, 0, 0)), 20);
  EXPECT_EQ(YDLine3D(YDPoint3D(0, 0, 2), YDPoint3D(0, 0, 7)).HeightAtPoint(YDPoint3D(0, 0, 0)), 2);
  EXPECT_EQ(HeightAtPoint3D(0, 0, 10, 10, 0, 0, 5, 0), 5) << "descending";
  YDPoint2D mid;
  ramp.GetMidPoint2D(mid);
  EXPECT_EQ(mid.x, 5);
}

TEST(YDLine3D, IntersectLines) {
  const YDLine3D l(YDPoint3D(0, 0, 0), YDPoint3D(10, 0, 0));
  YDPoint3D pt;
  // Starts as true so that the first call has to clear it.
  bool parallel = true;
  EXPECT_TRUE(l.IntersectLines(YDLine3D(YDPoint3D(5, -5, 0), YDPoint3D(5, 5, 0)), pt, parallel, 1e-7, 1e-7));
  EXPECT_FALSE(parallel);
  EXPECT_NEAR(pt.x, 5, 1e-12);
  EXPECT_NEAR(pt.y, 0, 1e-12);
  EXPECT_FALSE(l.IntersectLines(YDLine3D(YDPoint3D(0, 1, 0), YDPoint3D(10, 1, 0)), pt, parallel, 1e-7, 1e-7));
  EXPECT_TRUE(parallel);
  EXPECT_FALSE(l.IntersectLines(YDLine3D(YDPoint3D(5, -5, 1), YDPoint3D(5, 5, 1)), pt, parallel, 1e-7, 1e-7));
  EXPECT_FALSE(parallel) << "skew";
  // Beyond the segments the lines still meet.
  EXPECT_TRUE(l.IntersectLines(YDLine3D(YDPoint3D(20, 3, 3), YDPoint3D(20, 4, 4)), pt, parallel, 1e-7, 1e-7));
  EXPECT_NEAR(pt.x, 20, 1e-12);
}
