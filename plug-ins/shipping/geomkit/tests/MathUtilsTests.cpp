// The module's own geometry functions and its 2D point, as tables of
// examples with the results they must land on.
#include <cmath>

#include "GeomkitTestHost.h"
#include "mathutils/mathutils.h"

namespace {

using namespace MathUtils;

class MathUtilsTest : public GeomkitHostTest {};

constexpr double kE = 1e-9;

TEST_F(MathUtilsTest, DirectionAngles) {
  const struct {
    WorldPt3 v;
    double angle;
  } cases[] = {{{0, 0, 0}, -90}, {{0, 1e-14, 0}, 90},  {{-1, 0, 0}, 180},  {{1, -1, 0}, -45},
               {{-1, 1, 0}, 135}, {{-1, -1, 0}, -135}, {{1, 0, 0}, 0},     {{0, -3, 0}, -90},
               {{3, 4, 0}, 53.13010235415598}, {{1, 0, 1}, 45}};
  for (const auto& c : cases) EXPECT_NEAR(VectorAngle(c.v), c.angle, kE) << c.v.x << "," << c.v.y << "," << c.v.z;
  EXPECT_NEAR(VectorAngleXY(WorldPt3{1, 0, 1}), 0, kE);
  EXPECT_NEAR(VectorAngle360(Pt(0, -1)), 270, kE);
  EXPECT_NEAR(LineDirection180(Pt(0, 0), Pt(0, 1)), 90, kE);
  EXPECT_NEAR(AngleAtVertex(Pt(1, 0), Pt(0, 0), Pt(0, -1)), -90, kE);
  EXPECT_NEAR(AngleAtVertex(Pt(1, 0), Pt(0, 0), Pt(-1, 0)), 180, kE);
  EXPECT_NEAR(AngleBetweenVectors({1, 0}, {0, 1}), 90, kE);
  EXPECT_NEAR(AngleFromVectorCCW({1, 0}, {0, -1}), 270, kE);
  EXPECT_NEAR(AngleFromVectorCCW({1, 0}, {0, 1}), 90, kE);
  EXPECT_NEAR(SegmentToLineAngle(Pt(0, 0), Pt(10, 0), Pt(0, 0), Pt(1, 1)), 45, 1e-6);
  EXPECT_EQ(SegmentToLineAngle(Pt(0, 0), Pt(10, 0), Pt(0, 0), Pt(10, 0.04)), 0);
}

TEST_F(MathUtilsTest, FramesFeetAndCircles) {
  const WorldPt3 r = ToRelativeCoords(WorldPt3{0, 1, 0}, WorldPt3{0, 0, 0}, WorldPt3{1, 0, 0});
  EXPECT_NEAR(r.x, 0, kE);
  EXPECT_NEAR(r.y, 1, kE);
  const WorldPt3 up = ToRelativeCoords(WorldPt3{0, 1, 0}, WorldPt3{0, 0, 0}, WorldPt3{0, 0, 1});
  EXPECT_NEAR(up.x, -1, kE);
  EXPECT_NEAR(up.y, 0, kE);
  const struct {
    WorldPt pt, a, b, foot;
  } feet[] = {{Pt(5, 5), Pt(0, 0), Pt(10, 0), Pt(5, 0)},
              {Pt(20, 5), Pt(0, 0), Pt(10, 0), Pt(20, 0)},
              {Pt(3, 7), Pt(2, 2), Pt(2, 2), Pt(2, 2)},
              {Pt(0, 10), Pt(0, 0), Pt(10, 10), Pt(5, 5)}};
  for (const auto& f : feet) {
    const WorldPt got = PerpendicularFoot(f.pt, f.a, f.b);
    EXPECT_NEAR(got.x, f.foot.x, kE);
    EXPECT_NEAR(got.y, f.foot.y, kE);
  }
  const WorldPt c = ClosestPointOnCircle(Pt(10, 10), Pt(0, 0), 5);
  EXPECT_NEAR(c.x, 5 / std::sqrt(2.0), kE);
  EXPECT_NEAR(c.y, 5 / std::sqrt(2.0), kE);
  const WorldPt centre = ClosestPointOnCircle(Pt(0, 0), Pt(0, 0), 5);  // the zero vector points down
  EXPECT_NEAR(centre.y, -5, kE);
  const WorldPt o = ThreePointCentre(Pt(0, 5), Pt(5, 0), Pt(0, -5));
  EXPECT_NEAR(o.x, 0, kE);
  EXPECT_NEAR(o.y, 0, kE);
}

TEST_F(MathUtilsTest, MembershipIsStrict) {
  const struct {
    WorldPt pt;
    double tol;
    bool on;
  } seg[] = {{Pt(5, 0), 0, false},      {Pt(5, 0), 1e-9, true},  {Pt(5, 0.1), 0.09, false},
             {Pt(5, 0.1), 0.1001, true}, {Pt(11, 0), 0.5, false}, {Pt(10, 0), 1e-9, true}};
  for (const auto& s : seg) EXPECT_EQ(IsPointOnSegment(s.pt, Pt(0, 0), Pt(10, 0), s.tol), s.on) << s.pt.x << "," << s.pt.y;
  EXPECT_TRUE(AreCollinear(Pt(0, 0), Pt(10, 0), Pt(5, 0), 1e-6));
  EXPECT_FALSE(AreCollinear(Pt(0, 0), Pt(10, 0), Pt(5, 1), 1e-6));
  // The quarter arc from 0 to 90 degrees of radius 10.
  const struct {
    WorldPt pt;
    double start, sweep, tol;
    bool on;
  } arcs[] = {{Pt(0, 10), 0, 90, 1e-6, true},       {Pt(0, 10), 0, 90, 0, false},
              {Pt(10, 0), 0, 90, 0.001, true},      {Pt(7.0710678118654755, 7.0710678118654755), 90, -90, 1e-6, true},
              {Pt(-10, 0), 0, 90, 0.001, false},   {Pt(0, -10), 270, 180, 0.001, true},
              {Pt(0, 10.5), 0, 90, 0.4, false}};
  for (const auto& a : arcs)
    EXPECT_EQ(IsPointOnArc(a.pt, Pt(0, 0), 10, a.start, a.sweep, a.tol), a.on) << a.pt.x << "," << a.pt.y << " " << a.start;
  EXPECT_TRUE(EqualWithinPercent(0, 0, 0));
  EXPECT_FALSE(EqualWithinPercent(100, 99, 1));
  EXPECT_TRUE(EqualWithinPercent(100, 99.5, 1));
}

TEST_F(MathUtilsTest, Intersections) {
  WorldPt p1 = Pt(7, 7), p2 = Pt(7, 7);
  ASSERT_TRUE(IntersectLineCircle(Pt(-10, 0), Pt(10, 0), Pt(0, 0), 5, &p1, &p2));
  EXPECT_NEAR(p1.x, 5, kE);
  EXPECT_NEAR(p2.x, -5, kE);
  ASSERT_TRUE(IntersectLineCircle(Pt(5, -10), Pt(5, 10), Pt(0, 0), 5, &p1, &p2));
  EXPECT_NEAR(p1.y, 0, kE);
  EXPECT_NEAR(p2.y, 0, kE);
  // A slanted line y = x against a circle off the origin, centre (10, 5),
  // radius 5: it crosses at (10, 10) and (5, 5), the larger x first.
  ASSERT_TRUE(IntersectLineCircle(Pt(0, 0), Pt(20, 20), Pt(10, 5), 5, &p1, &p2));
  EXPECT_NEAR(p1.x, 10, 1e-9);
  EXPECT_NEAR(p1.y, 10, 1e-9);
  EXPECT_NEAR(p2.x, 5, 1e-9);
  EXPECT_NEAR(p2.y, 5, 1e-9);
  // A vertical line just outside the circle: no tolerance in that case.
  p1 = Pt(7, 7);
  EXPECT_FALSE(IntersectLineCircle(Pt(5.0000000001, -10), Pt(5.0000000001, 10), Pt(0, 0), 5, &p1, &p2));
  EXPECT_EQ(p1.x, 7);
  EXPECT_FALSE(IntersectCircles(Pt(0, 0), Pt(0, 0), 1, 2, 1e-5, &p1, &p2));
  ASSERT_TRUE(IntersectCircles(Pt(0, 0), Pt(2, 0), 1, 1, 1e-5, &p1, &p2));
  EXPECT_NEAR(p1.x, 1, kE);
  EXPECT_NEAR(p2.x, 1, kE);
  ASSERT_TRUE(IntersectCircles(Pt(0, 0), Pt(6, 0), 5, 5, 1e-5, &p1, &p2));
  EXPECT_NEAR(p1.x, 3, kE);
  EXPECT_NEAR(p1.y, -4, kE);  // right of the direction from the first centre
  EXPECT_NEAR(p2.y, 4, kE);
  ASSERT_TRUE(IntersectCircles(Pt(0, 0), Pt(1, 0), 5, 2, 1e-5, &p1, &p2));  // nested: still two points
  // Centres exactly the tolerance apart are two centres, not one.
  ASSERT_TRUE(IntersectCircles(Pt(0, 0), Pt(0.5, 0), 1, 1, 0.5, &p1, &p2));
  EXPECT_NEAR(p1.x, 0.25, kE);
  EXPECT_NEAR(p1.y, -std::sqrt(0.9375), kE);
  // Apart by exactly the tolerance beyond touching: still met; the chord's
  // foot lies 1.25 from the first centre and the half-chord is 0.75.
  ASSERT_TRUE(IntersectCircles(Pt(0, 0), Pt(2.5, 0), 1, 1, 0.5, &p1, &p2));
  EXPECT_NEAR(p1.x, 1.25, kE);
  EXPECT_NEAR(p1.y, -0.75, kE);
  EXPECT_NEAR(p2.y, 0.75, kE);
  WorldPt3 o1{}, o2{};
  IntersectSegmentArc(Pt(-20, 5), Pt(20, 5), Pt(0, 0), 10, 0, 90, &o1, &o2);
  EXPECT_EQ(o1.z, 1);  // (8.66, 5) lies on the quarter
  EXPECT_EQ(o2.z, 0);  // (-8.66, 5) does not
  EXPECT_NEAR(o1.x, std::sqrt(75.0), kE);
  WorldPt x;
  EXPECT_TRUE(IntersectSegments(Pt(0, 0), Pt(10, 10), Pt(0, 10), Pt(10, 0), &x));
  EXPECT_NEAR(x.x, 5, kE);
  EXPECT_FALSE(IntersectSegments(Pt(0, 0), Pt(1, 1), Pt(0, 10), Pt(10, 0), &x));
  EXPECT_TRUE(IntersectLines(Pt(0, 0), Pt(1, 1), Pt(0, 10), Pt(10, 0), &x));
  EXPECT_FALSE(IntersectLines(Pt(0, 0), Pt(1, 0), Pt(0, 1), Pt(1, 1), &x));
}

TEST_F(MathUtilsTest, AreasLinesAndPlanes) {
  EXPECT_NEAR(TriangleSignedArea(Pt(0, 0), Pt(1, 0), Pt(0, 1)), 0.5, kE);
  EXPECT_NEAR(TriangleSignedArea(Pt(0, 0), Pt(0, 1), Pt(1, 0)), -0.5, kE);
  // Clockwise square of side 10: the edge terms sum to +100.
  const WorldPt sq[] = {Pt(0, 0), Pt(0, 10), Pt(10, 10), Pt(10, 0)};
  double sum = 0;
  for (int i = 0; i < 4; ++i) sum += EdgeAreaTerm(sq[i], sq[(i + 1) % 4]);
  EXPECT_NEAR(sum, 100, kE);
  int sign = 0;
  // A half circle of radius 1 over its diameter: pi/2.
  EXPECT_NEAR(ArcSegmentArea(Pt(1, 0), Pt(-1, 0), Pt(0, 0), 1, Pt(-1, 0), &sign), M_PI / 2, 1e-9);
  EXPECT_NEAR(ArcSegmentArea(Pt(1, 0), Pt(0, 1), Pt(0, 0), 1, Pt(0, 1), &sign), M_PI / 4 - 0.5, 1e-9);
  EXPECT_NEAR(LineXAtY(5, Pt(0, 0), Pt(10, 10)), 5, kE);
  EXPECT_NEAR(LineYAtX(4, Pt(0, 1), Pt(10, 21)), 9, kE);
  double angle = 0, dist = 0;
  LineNormalForm(Pt(0, -3), Pt(10, -3), &angle, &dist);
  EXPECT_NEAR(angle, 0, kE);
  EXPECT_NEAR(dist, -3, kE);
  LineNormalForm(Pt(4, 0), Pt(4, 10), &angle, &dist);
  EXPECT_NEAR(angle, 90, kE);
  EXPECT_NEAR(dist, 4, kE);
  const WorldPt3 n = PlaneNormal(WorldPt3{0, 0, 1}, WorldPt3{1, 0, 1}, WorldPt3{0, 1, 1});
  EXPECT_NEAR(std::fabs(n.z), 1, kE);
  EXPECT_NEAR(RayPlaneParameter(WorldPt3{3, 4, 0}, WorldPt3{0, 0, 1}, WorldPt3{0, 0, 2}, n), 2, kE);
  WorldPt u;
  UnitVector2D(Pt(3, 4), u);
  EXPECT_NEAR(u.x, 0.6, kE);
  UnitVector2D(Pt(1e-14, 0), u);
  EXPECT_EQ(u.x, 1e-14);
}

// Rounding can put the cosine of two parallel vectors a hair beyond 1, and
// Heron's product for the flat triangle of a half circle a hair below 0:
// the angle stays 0 or 180 and the half circle's area stays its area, never
// a value that is not a number.
TEST_F(MathUtilsTest, RoundingNeverLeavesTheDomainsOfAcosAndSqrt) {
  const XYPair u{-7.312715117751976, 6.9486747387446535};
  EXPECT_EQ(AngleBetweenVectors(u, u), 0);
  EXPECT_NEAR(AngleBetweenVectors(u, XYPair{-u.x, -u.y}), 180, 1e-9);
  int sign = 0;
  const WorldPt s = Pt(0.05595520137706145, 4.015719021714596), c = Pt(-1.092256118903972, 4.430800646815651),
                e = Pt(-2.2404674391850055, 4.8458822719167065);
  const double r = Distance(s, c);
  const double area = ArcSegmentArea(s, e, c, r, e, &sign);
  EXPECT_TRUE(std::isfinite(area));
  EXPECT_NEAR(area, M_PI * r * r / 2, 1e-9);
  unsigned seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) / double(1u << 31) * 20 - 10; };
  for (int i = 0; i < 2000; ++i) {
    const XYPair v{next(), next()};
    const double a = AngleBetweenVectors(v, v);
    ASSERT_TRUE(std::isfinite(a)) << v.x << "," << v.y;
    ASSERT_LT(a, 1e-5) << v.x << "," << v.y;
  }
}

TEST_F(MathUtilsTest, PointArithmeticAndClockwiseRotation) {
  CPoint2D p(1, 0);
  p.RotateAroundDeg(CPoint2D(0, 0), 90);
  EXPECT_NEAR(p.x, 0, kE);
  EXPECT_NEAR(p.y, -1, kE);
  p = CPoint2D(1, 0);
  p.RotateAroundDeg(CPoint2D(0, 0), -90);
  EXPECT_NEAR(p.y, 1, kE);
  CPoint2D q(3, 2);
  for (int i = 0; i < 5; ++i) q.RotateAroundDeg(CPoint2D(1, 1), 72);
  EXPECT_NEAR(q.x, 3, kE);
  EXPECT_NEAR(q.y, 2, kE);
  const CPoint2D a(3, 4);
  const WorldPt host = a;
  EXPECT_EQ(host.x, 3);
  EXPECT_EQ(host.y, 4);
  const CPoint2D m = -a;
  EXPECT_EQ(m.x, -3);
  EXPECT_EQ(m.y, -4);
  CPoint2D s = (a + CPoint2D(1, 1)) * 2 - CPoint2D(0, 10);
  s /= 2;
  EXPECT_EQ(s.x, 4);
  EXPECT_EQ(s.y, 0);
  EXPECT_TRUE(AreNearlyEqual(1e-14, 0));
  EXPECT_FALSE(AreNearlyEqual(1e-12, 0));
  EXPECT_TRUE(AreNearlyEqual(1e6, 1e6 + 1e-8));
  EXPECT_FALSE(AreNearlyEqual(1e6, 1e6 + 1e-6));
}

}  // namespace
