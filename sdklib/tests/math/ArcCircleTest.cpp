#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "HostFixture.h"
#include "PointChecks.h"
#include "ydfc/math/PlanVectors.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDCircle2D.h"

using namespace YDFC::Math;

namespace {

}  // namespace

TEST(YDArc2D, CentreRadiusAngles) {
  const YDArc2D a(YDPoint2D(0, 0), 10, 180, 90);
  ExpectPt(a.GetStartPt(), -10, 0, 1e-12);
  ExpectPt(a.GetEndPt(), 0, -10, 1e-12);
  const YDArc2D b(YDPoint2D(0, 0), 10, 270, -90);
  ExpectPt(b.GetStartPt(), 0, -10, 1e-12);
  ExpectPt(b.GetEndPt(), -10, 0, 1e-12);
  struct Case {
    double in, out;
  } starts[] = {{-90, 270}, {720, 0}, {360 - 5e-8, -5e-8}, {359, 359}};
  for (const Case& c : starts) EXPECT_NEAR(YDArc2D(YDPoint2D(), 1, c.in, 10).GetStartAngle(), c.out, 1e-12) << c.in;
  EXPECT_EQ(YDArc2D(YDPoint2D(), 1, 0, 720).GetSweepAngle(), 720) << "stored as given";
  const YDArc2D circle(YDPoint2D(1, 1), 2);
  EXPECT_EQ(circle.GetSweepAngle(), 360);
  EXPECT_NEAR(YDArc2D(YDPoint2D(), 2, 90, -90).GetArcLength(), -kPiRef, 1e-15);
}

TEST(YDArc2D, PointsAlongAndNearTheArc) {
  const YDArc2D a(YDPoint2D(0, 0), 10, 0, 90);
  ExpectPt(a.GetMidPoint(), 10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 1e-12);
  ExpectPt(YDArc2D(YDPoint2D(0, 0), 10, 0, -90).GetMidPoint(), 10 * std::sqrt(0.5), -10 * std::sqrt(0.5), 1e-12);
  ExpectPt(a.PointAtLength(10 * kPiRef / 2), 0, 10, 1e-12);
  ExpectPt(a.PointAtAngleDeg(-90), 0, -10, 1e-12, "a negative angle turns clockwise");
  EXPECT_NEAR(a.ArcLengthToPoint(YDPoint2D(0, -5)), 10 * kPiRef / 2, 1e-12) << "unsigned";
  EXPECT_NEAR(a.AngleToPointDeg(YDPoint2D(0, -5)), 270, 1e-12);
  ExpectPt(a.ProjectOnCircle(YDPoint2D(3, 4)), 6, 8, 1e-12);
  ExpectPt(a.ProjectOnCircle(YDPoint2D(0, 0)), 10, 0, 0, "the centre projects to the start");
  EXPECT_NEAR(a.DistanceToCircle(YDPoint2D(3, 4)), 5, 1e-12);
  ExpectPt(a.ClosestPointOnArc(YDPoint2D(0, 0)), 10, 0, 0);
  ExpectPt(a.ClosestPointOnArc(YDPoint2D(20, 20)), 10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 1e-12);
  ExpectPt(a.ClosestPointOnArc(YDPoint2D(-5, -5)), 0, 10, 1e-12, "equal distance: the end point");
  ExpectPt(a.ClosestPointOnArc(YDPoint2D(5, -5)), 10, 0, 1e-12);
  YDPoint2D s, m, e;
  a.GetStartMidEnd(s, m, e);
  ExpectPt(m, 10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 1e-12);
}

TEST(YDArc2D, PointOnArcAcrossZero) {
  const YDArc2D a(YDPoint2D(0, 0), 4, 350, 20);
  const YDPoint2D p(4 * std::cos(5 * kPiRef / 180), 4 * std::sin(5 * kPiRef / 180));
  EXPECT_TRUE(a.IsPointOnArc(p, 1e-7));
  double length = -1;
  ASSERT_TRUE(a.IsPointOnArc(p, 1e-7, length));
  EXPECT_NEAR(length, 15 * kPiRef / 180 * 4, 1e-9);
  EXPECT_FALSE(a.IsPointOnArc(YDPoint2D(0, 4), 1e-7));
  EXPECT_FALSE(a.IsPointOnArc(p * 1.1, 1e-7)) << "off the circle";
  length = -1;
  EXPECT_FALSE(a.IsPointOnArc(YDPoint2D(0, 4), 1e-7, length));
  EXPECT_EQ(length, -1) << "not written on false";
  const YDArc2D cw(YDPoint2D(0, 0), 4, 10, -20);
  EXPECT_TRUE(cw.IsPointOnArc(YDPoint2D(4, 0), 1e-7));
  EXPECT_FALSE(cw.IsPointOnArc(YDPoint2D(0, 4), 1e-7));
}

using ArcThroughHost = HostFixture;

TEST_F(ArcThroughHost, ThreePointForm) {
  const double r = 10 * std::sqrt(0.5);
  const YDArc2D ccw(YDPoint2D(-10, 0), YDPoint2D(-r, -r), YDPoint2D(0, -10));
  ExpectPt(ccw.GetCenter(), 0, 0, 1e-9);
  EXPECT_NEAR(ccw.GetRadius(), 10, 1e-9);
  EXPECT_NEAR(ccw.GetStartAngle(), 180, 1e-9);
  EXPECT_NEAR(ccw.GetSweepAngle(), 90, 1e-9);
  EXPECT_EQ(ccw.GetStartPt().x, -10) << "the ends are exactly the points given";
  const YDArc2D cw(YDPoint2D(-10, 0), YDPoint2D(r, r), YDPoint2D(0, -10));
  EXPECT_NEAR(cw.GetSweepAngle(), -270, 1e-9);
  const YDArc2D closed(YDPoint2D(10, 0), YDPoint2D(-10, 0), YDPoint2D(10, 0));
  EXPECT_NEAR(closed.GetSweepAngle(), -360, 1e-9) << "coinciding ends";
  ExpectPt(closed.GetMidPoint(), 0, 0, 1e-9, "a full circle's middle is its centre");

  YDCircle2D c(YDPoint2D(0, 5), YDPoint2D(5, 0), YDPoint2D(0, -5));
  EXPECT_NEAR(c.GetRadius(), 5, 1e-12);
  YDCircle2D other;
  EXPECT_NEAR(other.SetThroughPoints(YDPoint2D(1, 1), YDPoint2D(3, 1), YDPoint2D(1, 3)), std::sqrt(2.0), 1e-12);
  YDPoint2D centre;
  other.GetCenter(centre);
  ExpectPt(centre, 2, 2, 1e-12);

  WorldPt centroid = P(9, 9);
  TriangleCentroidViaHost(centroid, Block(), P(0, 0), P(6, 0), P(0, 3));
  ExpectPt(centroid, 2, 1, 1e-12);
  TriangleCentroidViaHost(centroid, nullptr, P(0, 0), P(6, 0), P(0, 3));
  ExpectPt(centroid, 0, 0, 0, "without a host call-back");
}

TEST(YDCircle2D, LineIntersections) {
  const YDCircle2D unit(YDPoint2D(0, 0), 1);
  WorldPt p1 = P(1e100, 1e100), p2 = P(1e100, 1e100);
  ASSERT_TRUE(unit.IntersectLine(YDLine2D(-2, 0, 2, 0), 1e-7, p1, p2));
  ExpectPt(p1, 1, 0, 1e-12);
  ExpectPt(p2, -1, 0, 1e-12);
  ASSERT_TRUE(unit.IntersectLine(YDLine2D(0.5, -2, 0.5, 2), 1e-7, p1, p2));
  ExpectPt(p1, 0.5, std::sqrt(0.75), 1e-12);
  ExpectPt(p2, 0.5, -std::sqrt(0.75), 1e-12);
  EXPECT_FALSE(unit.IntersectLine(YDLine2D(-2, 2, 2, 2), 1e-7, p1, p2));
  ASSERT_TRUE(unit.IntersectLine(YDLine2D(-2, 1, 2, 1), 1e-7, p1, p2));
  ExpectPt(p1, 0, 1, 1e-12, "tangent");
  ExpectPt(p2, 0, 1, 1e-12, "tangent");
  ASSERT_TRUE(unit.IntersectLine(YDLine2D(0, -2, 0.1, 2), 1e-7, p1, p2));
  for (const WorldPt* p : {&p1, &p2}) {
    EXPECT_NEAR(p->x * p->x + p->y * p->y, 1, 1e-12) << "steep line: on the circle";
    EXPECT_NEAR(YDLine2D(0, -2, 0.1, 2).DistanceToLine(YDPoint2D(*p)), 0, 1e-12) << "and on the line";
  }
}

TEST(YDCircle2D, LineIntersectionsLieOnBoth) {
  std::mt19937 gen(91);
  std::uniform_real_distribution<double> d(-10, 10), rad(0.5, 8);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    const YDCircle2D c(YDPoint2D(d(gen), d(gen)), rad(gen));
    const YDLine2D l(d(gen), d(gen), d(gen), d(gen));
    if (l.GetLength() < 0.5) continue;
    YDPoint2D centre;
    c.GetCenter(centre);
    const double dist = l.DistanceToLine(centre);
    if (std::fabs(dist - c.GetRadius()) < 1e-3) continue;
    WorldPt p1, p2;
    const bool hit = c.IntersectLine(l, 1e-7, p1, p2);
    EXPECT_EQ(hit, dist < c.GetRadius()) << i;
    if (!hit) continue;
    ++hits;
    for (const WorldPt* p : {&p1, &p2}) {
      EXPECT_NEAR(YDPoint2D(*p).DistanceTo(centre), c.GetRadius(), 1e-7) << i;
      EXPECT_NEAR(l.DistanceToLine(YDPoint2D(*p)), 0, 1e-7) << i;
    }
  }
  EXPECT_GT(hits, 300);
}

TEST(YDCircle2D, CircleIntersections) {
  WorldPt p1, p2;
  ASSERT_TRUE(YDCircle2D(YDPoint2D(0, 0), 3).IntersectCircle(YDCircle2D(YDPoint2D(10, 0), 7), 1e-7, p1, p2));
  ExpectPt(p1, 3, 0, 1e-12, "touching");
  ExpectPt(p2, 3, 0, 1e-12, "touching");
  ASSERT_TRUE(YDCircle2D(YDPoint2D(0, 0), 6).IntersectCircle(YDCircle2D(YDPoint2D(10, 0), 6), 1e-7, p1, p2));
  ExpectPt(p1, 5, -std::sqrt(11.0), 1e-12, "right of the centre line");
  ExpectPt(p2, 5, std::sqrt(11.0), 1e-12);
  EXPECT_FALSE(YDCircle2D(YDPoint2D(0, 0), 6).IntersectCircle(YDCircle2D(YDPoint2D(0, 0), 3), 1e-7, p1, p2));
  EXPECT_FALSE(YDCircle2D(YDPoint2D(0, 0), 1).IntersectCircle(YDCircle2D(YDPoint2D(10, 0), 1), 1e-7, p1, p2));
  EXPECT_FALSE(YDCircle2D(YDPoint2D(0, 0), 10).IntersectCircle(YDCircle2D(YDPoint2D(1, 0), 2), 1e-7, p1, p2))
      << "one inside the other";
  ASSERT_TRUE(YDCircle2D(YDPoint2D(0, 0), 10).IntersectCircle(YDCircle2D(YDPoint2D(8, 0), 2), 1e-7, p1, p2));
  ExpectPt(p1, 10, 0, 1e-7, "touching from inside");
  YDCircle2D moved(YDPoint2D(1, 0), 2);
  moved.MoveBy(1, 1);
  moved.RotateAroundDeg(YDPoint2D(0, 0), 90);
  YDPoint2D c;
  moved.GetCenter(c);
  ExpectPt(c, 1, -2, 1e-12, "clockwise");
}

TEST(PlanVectors, AnglesAndQuadrants) {
  struct Case {
    double x, y, rad;
    int quadrant;
  } cases[] = {{0, -1, 3 * kPiRef / 2, 270}, {-1, 0, kPiRef, 180},    {1, -1, 7 * kPiRef / 4, 4}, {0, 0, 0, -1},
               {0, 5, kPiRef / 2, 90},       {-3, -4, kPiRef + std::atan(4.0 / 3), 3},        {1, 1, kPiRef / 4, 1},      {-1, 1, 3 * kPiRef / 4, 2}};
  for (const Case& c : cases) {
    EXPECT_NEAR(VectorAngleRadians(P(c.x, c.y)), c.rad, 1e-15) << c.x << "," << c.y;
    EXPECT_EQ(VectorQuadrant(P(c.x, c.y)), c.quadrant) << c.x << "," << c.y;
  }
  EXPECT_EQ(AtanAngle(P(0, 0)), 0);
  EXPECT_NEAR(AtanAngle(P(0, 2)), kPiRef / 2, 1e-15);
  EXPECT_NEAR(AtanAngle(P(-1, 1)), -kPiRef / 4, 1e-15);
  EXPECT_EQ(NormalizeAngleDegrees(0), 360);
  EXPECT_EQ(NormalizeAngleDegrees(-360), 0);
  EXPECT_EQ(NormalizeAngleDegrees(-90), 270);
  EXPECT_EQ(NormalizeAngleDegrees(370), 10);
  EXPECT_EQ(NormalizeAngleDegrees(-370), 350);
  EXPECT_NEAR(AngleBetweenVectors(P(1, 0), P(0, 3)), kPiRef / 2, 1e-15);
  EXPECT_NEAR(AngleBetweenVectors(P(1, 1), P(2, 2)), 0, 1e-7);
  const double a = 10, b = 350;
  EXPECT_NEAR(AngleBetweenDirectionsDeg(a, b), 20, 1e-12);
  WorldPt u;
  UnitVectorFromDegrees(u, 90);
  ExpectPt(u, 0, 1, 1e-15);
  UnitVectorFromRadians(u, kPiRef);
  ExpectPt(u, -1, 0, 1e-15);
}

TEST(PlanVectors, ProjectionsAndAreas) {
  EXPECT_TRUE(IsTurnClockwise(P(1, 0), P(0, -1)));
  EXPECT_FALSE(IsTurnClockwise(P(1, 0), P(0, 1)));
  EXPECT_TRUE(IsTurnClockwise(P(1, 0), P(2, 0))) << "collinear is not counter-clockwise";
  WorldPt out;
  UnitPerpendicular(out, P(0, 2));
  ExpectPt(out, -1, 0, 0, "turned +90");
  UnitPerpendicular(out, P(0, 0));
  ExpectPt(out, 0, 0, 0);
  EXPECT_EQ(ProjectionLength(P(3, 4), P(2, 0)), 3);
  EXPECT_EQ(ProjectionLength(P(3, 4), P(0, 0)), 0);
  ProjectVector(out, P(3, 4), P(0, 5));
  ExpectPt(out, 0, 4, 0);
  EXPECT_EQ(PerpendicularDistance(P(3, 4), P(1, 0)), 4) << "left is positive";
  EXPECT_EQ(PerpendicularDistance(P(3, -4), P(1, 0)), -4);
  PerpendicularComponent(out, P(3, 4), P(1, 0));
  ExpectPt(out, 0, 4, 0);
  EXPECT_EQ(HalfCrossProduct(P(0, 3), P(4, 0)), 6);
  EXPECT_DOUBLE_EQ(UnsignedTriangleArea2D(P(0, 0), P(4, 0), P(0, 3)), 6);
  EXPECT_DOUBLE_EQ(UnsignedTriangleArea2D(P(0, 0), P(0, 3), P(4, 0)), 6);
  MidPointWorldPt(out, P(0, 0), P(4, 2));
  ExpectPt(out, 2, 1, 0);
  PointAtRatio(out, 1, P(0, 0), 3, P(4, 0));
  ExpectPt(out, 3, 0, 0);
  PointAtRatio(out, 2, P(0, 0), 2, P(4, 0));
  ExpectPt(out, 2, 0, 0);
  PointAtRatio(out, 1, P(0, 0), -1, P(4, 0));
  ExpectPt(out, 2, 0, 0, "weights that cancel give the midpoint");
  EXPECT_EQ(MaxDistanceFromFirst(P(0, 0), P(3, 4), P(1, 0), P(0, 2)), 5);
}

TEST(PlanVectors, PointInShapes) {
  EXPECT_TRUE(IsPointInSegmentBox(P(1, 1), P(2, 0), P(0, 2)));
  EXPECT_TRUE(IsPointInSegmentBox(P(2, 0), P(2, 0), P(0, 2)));
  EXPECT_FALSE(IsPointInSegmentBox(P(2.1, 0), P(2, 0), P(0, 2)));
  const WorldRect r{1, -2, -1, 2};
  EXPECT_TRUE(IsPointInEllipseRect(P(0, 0), r, 0));
  EXPECT_TRUE(IsPointInEllipseRect(P(2, 0), r, 1e-12));
  EXPECT_FALSE(IsPointInEllipseRect(P(1.9, 0.9), r, 0));
  const WorldRect off{6, 8, 4, 12};  // centred on (10, 5), radii 2 and 1
  EXPECT_TRUE(IsPointInEllipseRect(P(10, 5), off, 0));
  EXPECT_TRUE(IsPointInEllipseRect(P(12, 5), off, 1e-12));
  EXPECT_FALSE(IsPointInEllipseRect(P(11.9, 5.9), off, 0));
  EXPECT_FALSE(IsPointInEllipseRect(P(0, 0), off, 0));
  EXPECT_TRUE(IsPointInTriangleBySides(P(0, 0), P(0, 0), P(4, 0), P(0, 4)));
  EXPECT_TRUE(IsPointInTriangleBySides(P(1, 1), P(0, 0), P(4, 0), P(0, 4)));
  EXPECT_FALSE(IsPointInTriangleBySides(P(3, 3), P(0, 0), P(4, 0), P(0, 4)));
  EXPECT_TRUE(IsPointInTriangleBySides(P(1, 1), P(0, 0), P(0, 4), P(4, 0))) << "either orientation";
  EXPECT_TRUE(WorldPt::IsZero(P(1e-13, -1e-13)));
  EXPECT_FALSE(WorldPt::IsZero(P(0, 2e-13)));
}
