/*
 * Checks the 2D point and the free triangle functions built on it: the exchange of coordinates
 * with the host's point record, angles, rotations, segment tests, areas, circumcircles and
 * inradii. Most expected values are worked out by hand, while two tests draw random input from a
 * fixed seed and compare with atan2 or with a second circumcentre formula. The circumcentre is
 * also computed through the host, which needs the fixture for a working host and the global
 * callback set to null for the case without one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "HostFixture.h"
#include "ydfc/math/YDPoint2D.h"

using namespace YDFC::Math;

TEST(YDPoint2D, HostPointSwapsTheCoordinates) {
  WorldPt w;
  w.y = 2;
  w.x = 5;
  const YDPoint2D p(w);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 2);
  const WorldPt* h = p.AsHostPoint();
  EXPECT_EQ(h->y, 2);
  EXPECT_EQ(h->x, 5);
  // Comparing addresses pins the memory layout; the value checks above would pass with either
  // order of the fields.
  EXPECT_EQ(static_cast<const void*>(&h->y), static_cast<const void*>(h)) << "WorldPt stores y first";
}

// The point keeps its own two doubles and, right after them, a host record that AsHostPoint fills
// and returns by address. The test reads that record directly through a cast, because asking for
// it would refresh it and hide its state. The offset of two doubles therefore depends on the
// member order of YDPoint2D.
TEST(YDPoint2D, HostCopyIsResetByCopiesAndKeptByAssignment) {
  YDPoint2D a(1, 2);
  WorldPt* ha = a.AsHostPoint();
  YDPoint2D b(a);
  // The copy's staging record is unfilled until asked for.
  const WorldPt* hb = reinterpret_cast<const WorldPt*>(reinterpret_cast<const char*>(&b) + 2 * sizeof(double));
  EXPECT_EQ(hb->x, kUnsetValue);
  EXPECT_EQ(hb->y, kUnsetValue);
  YDPoint2D c(7, 8);
  c.AsHostPoint();
  // Assignment changes c to (3, 4) but its host record still holds 7, so a host pointer taken
  // earlier shows old coordinates until AsHostPoint is called again.
  c = YDPoint2D(3, 4);
  const WorldPt* hc = reinterpret_cast<const WorldPt*>(reinterpret_cast<const char*>(&c) + 2 * sizeof(double));
  EXPECT_EQ(hc->x, 7) << "assignment leaves the host copy";
  EXPECT_EQ(c.AsHostPoint()->x, 3) << "asking refreshes it";
  a.SetXY(9, 9);
  EXPECT_EQ(a.AsHostPoint(), ha) << "the address stays";
  // The earlier pointer sees the new value because the call above refilled the same record in
  // place.
  EXPECT_EQ(ha->x, 9);
}

// Results run from -180 to 180. A y of 1e-14 counts as horizontal, so (-1e-14, 1e-14) gives 180
// where atan2 would give 135; the sign of y still chooses between 180 and -180.
TEST(YDPoint2D, GetAngleDeg) {
  struct Case {
    double x, y, deg;
  } cases[] = {{1, 0, 0},      {0, 5, 90},        {0, -5, -90},      {-1, 0, 180},     {-1, -1, -135},
               {-1, 1, 135},   {1, -1, -45},      {0, 0, 0},         {1e-14, 0, 0},    {-1e-14, 1e-14, 180},
               {-1e-14, 0, 180}, {-1e-14, -1e-14, -180}};
  for (const Case& c : cases) EXPECT_NEAR(YDPoint2D(c.x, c.y).GetAngleDeg(), c.deg, 1e-12) << c.x << "," << c.y;
  // The same direction is -90 in the signed form, and adding a full turn gives 270.
  EXPECT_DOUBLE_EQ(YDPoint2D(0, -5).GetAngle360(), 270);
}

TEST(YDPoint2D, GetAngleDegAgreesWithAtan2) {
  // The fixed seed repeats the same sample on each run, so a failure can be reproduced.
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> d(-100, 100);
  for (int i = 0; i < 2000; ++i) {
    const YDPoint2D p(d(gen), d(gen));
    EXPECT_NEAR(p.GetAngleDeg(), std::atan2(p.y, p.x) * 180 / 3.14159265358979323846, 1e-9) << p.x << "," << p.y;
  }
}

TEST(YDPoint2D, EqualityUsesTheSquaredTolerance) {
  // The limit is 1e-7 on the distance, compared as squares: 0.9e-7 squared is 8.1e-15, below
  // 1e-14, while 1.1e-7 squared is 1.21e-14.
  EXPECT_TRUE(YDPoint2D(0, 0) == YDPoint2D(0.9e-7, 0));
  EXPECT_FALSE(YDPoint2D(0, 0) == YDPoint2D(1.1e-7, 0));
  EXPECT_TRUE(YDPoint2D(0, 0) != YDPoint2D(0, 1.1e-7));
  EXPECT_TRUE(YDPoint2D(0, 0).IsNear(YDPoint2D(0.3, 0.3), 0.5));
  // A distance equal to the tolerance is not near; 0.5 and its square are exact in binary, so
  // rounding plays no part.
  EXPECT_FALSE(YDPoint2D(0, 0).IsNear(YDPoint2D(0.5, 0), 0.5));
}

TEST(YDPoint2D, RotationsTurnClockwiseAndPerpendicularIsClockwise) {
  YDPoint2D p(1, 0);
  p.RotateAroundDeg(YDPoint2D(0, 0), 90);
  EXPECT_NEAR(p.x, 0, 1e-15);
  EXPECT_NEAR(p.y, -1, 1e-15);
  YDPoint2D q(2, 1);
  // Relative to the centre (1, 1) the point is (1, 0); a clockwise quarter turn makes it (0, -1),
  // and adding the centre back gives (1, 0).
  q.RotateAroundRad(YDPoint2D(1, 1), 3.14159265358979323846 / 2);
  EXPECT_NEAR(q.x, 1, 1e-15);
  EXPECT_NEAR(q.y, 0, 1e-15);
  const YDPoint2D perp = YDPoint2D(1, 0).Perpendicular();
  // The comparison is exact because a quarter turn can swap the coordinates and change one sign,
  // with no sine or cosine involved.
  EXPECT_EQ(perp.x, 0);
  EXPECT_EQ(perp.y, -1);
}

TEST(YDPoint2D, AngleBetweenAndNormalize) {
  EXPECT_EQ(YDPoint2D(0, 0).AngleBetweenDeg(YDPoint2D(1, 0)), 0);
  EXPECT_EQ(YDPoint2D(1, 0).AngleBetweenDeg(YDPoint2D(-1, 0)), 180);
  EXPECT_NEAR(YDPoint2D(1, 0).AngleBetweenDeg(YDPoint2D(1, 1)), 45, 1e-12);
  EXPECT_NEAR(AngleBetweenRad2D(YDPoint2D(0, 1), YDPoint2D(1, 0), true), 3.14159265358979323846 / 2, 1e-15);
  YDPoint2D z(0, 0);
  // Starting at -1 shows that the length is written even for the zero vector, which itself stays
  // zero instead of being divided by 0.
  double len = -1;
  z.Normalize(len);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(z.x, 0);
  const YDPoint2D n = YDPoint2D(3, 4).GetNormalized(len);
  EXPECT_EQ(len, 5);
  EXPECT_DOUBLE_EQ(n.x, 0.6);
}

TEST(YDPoint2D, RelativeToSegmentAndOnSegment) {
  YDPoint2D p(3, 2);
  // The point is replaced by its coordinates in the segment's frame. The offset from the start is
  // (2, 1) and the direction is (0, 1), so it lies 1 along and the cross product 0 * 1 - 1 * 2
  // puts it at -2 across.
  p.RelativeToSegment(YDPoint2D(1, 1), YDPoint2D(1, 11));
  EXPECT_NEAR(p.x, 1, 1e-12) << "along";
  EXPECT_NEAR(p.y, -2, 1e-12) << "right of the direction is negative";
  YDPoint2D a(1, 1);
  // A segment of zero length has no direction, and the result is (0, 0).
  a.RelativeToSegment(YDPoint2D(1, 1), YDPoint2D(1, 1));
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);

  const YDPoint2D s(0, 0), e(10, 0);
  EXPECT_TRUE(YDPoint2D(5, 1e-8).IsOnSegment(s, e, 1e-7));
  EXPECT_FALSE(YDPoint2D(10.5, 0).IsOnSegment(s, e, 1e-7));
  EXPECT_FALSE(YDPoint2D(5, 1e-6).IsOnSegment(s, e, 1e-7));
  EXPECT_TRUE(YDPoint2D(5, 5).IsOnSegmentBox(YDPoint2D(0, 0), YDPoint2D(10, 10), 1e-7));
  EXPECT_FALSE(YDPoint2D(5, 5.1).IsOnSegmentBox(YDPoint2D(0, 0), YDPoint2D(10, 10), 1e-7));
  EXPECT_TRUE(YDPoint2D(5, 0).IsOnSegmentBox(s, e, 1e-7)) << "a flat box falls back to IsOnSegment";
  // The point lies on the extended diagonal, so the box is what rejects it.
  EXPECT_FALSE(YDPoint2D(11, 11).IsOnSegmentBox(YDPoint2D(0, 0), YDPoint2D(10, 10), 1e-7));
}

TEST(Triangle2D, AreasTurnsAndSides) {
  const YDPoint2D a(0, 0), b(4, 0), c(0, 3);
  EXPECT_EQ(SignedTriangleArea2D(a, b, c), 6);
  EXPECT_EQ(SignedTriangleArea2D(a, c, b), -6);
  EXPECT_EQ(HeronArea(3, 4, 5), 6);
  // The sides break the triangle inequality: the half perimeter is 2.5, so the factor 2.5 - 3 is
  // negative and the root is NaN. Callers get no other sign of impossible sides.
  EXPECT_TRUE(std::isnan(HeronArea(1, 1, 3)));
  EXPECT_EQ(Distance2D(0, 0, 3, 4), 5);
  EXPECT_EQ(DistanceSquared2D(0, 0, 3, 4), 25);
  // Along an edge: from the end with the smaller value, whichever end it is;
  // an edge shorter than 1e-7 gives the smaller value.
  const struct {
    double x1, y1, v1, x2, y2, v2, px, py, expected;
  } along[] = {
      {0, 0, 10, 4, 0, 20, 1, 0, 12.5},
      {0, 0, 20, 4, 0, 10, 1, 0, 17.5},
      {0, 0, 5, 0, 8, 5, 0, 3, 5},
      {1, 1, 7, 1, 1 + 5e-8, 3, 1, 1, 3},
  };
  // In the second row the smaller value 10 sits at x = 4, three units from the point, which gives
  // 10 + 10 * 3 / 4 = 17.5.
  for (const auto& c : along)
    EXPECT_DOUBLE_EQ(InterpolateAlongEdge(c.x1, c.y1, c.v1, c.x2, c.y2, c.v2, YDPoint2D(c.px, c.py)), c.expected)
        << c.x1 << "," << c.y1 << " " << c.v1 << " -> " << c.x2 << "," << c.y2 << " " << c.v2;
  // The turn is judged with a tolerance: the cross product -1e-8 still counts as left, -1e-6 does
  // not.
  EXPECT_TRUE(IsLeftTurn2D(YDPoint2D(1, 0), YDPoint2D(1, -1e-8)));
  EXPECT_FALSE(IsLeftTurn2D(YDPoint2D(1, 0), YDPoint2D(1, -1e-6)));
  EXPECT_TRUE(IsLeftOfSegment2D(YDPoint2D(5, 0), a, b)) << "on the line counts as left";
  EXPECT_FALSE(IsLeftOfSegment2D(YDPoint2D(5, -1), a, b));
  EXPECT_TRUE(IsLeftOfDirection2D(YDPoint2D(5, 1), a, YDPoint2D(1, 0)));
  EXPECT_TRUE(ArePointsCollinear2D(YDPoint2D(0, 0), YDPoint2D(1, 1), YDPoint2D(3, 3), 1e-9));
  // Two equal points give a zero vector, which is collinear with whatever the third point is.
  EXPECT_TRUE(ArePointsCollinear2D(YDPoint2D(1, 1), YDPoint2D(1, 1), YDPoint2D(3, 7), 1e-9)) << "zero vector";
  EXPECT_FALSE(ArePointsCollinear2D(YDPoint2D(0, 0), YDPoint2D(1, 1), YDPoint2D(3, 3.1), 1e-3));
}

namespace {

// The circumcentre by intersecting two perpendicular bisectors, solved
// directly.
YDPoint2D BisectorCentre(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c) {
  // This divisor is four times the signed area, so collinear points divide by zero and the caller
  // has to filter them out. For (0, 0), (4, 0), (0, 3) it is 24, and the centre is (48 / 24, 36 /
  // 24) = (2, 1.5).
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  const double a2 = a.LengthSquared(), b2 = b.LengthSquared(), c2 = c.LengthSquared();
  return {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
          (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
}

}  // namespace

TEST(Triangle2D, CircumcircleAgreesWithTheBisectorFormula) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> d(-50, 50);
  for (int i = 0; i < 500; ++i) {
    const YDPoint2D a(d(gen), d(gen)), b(d(gen), d(gen)), c(d(gen), d(gen));
    // Thin triangles are skipped because both formulas lose accuracy as the area nears zero.
    if (std::fabs(SignedTriangleArea2D(a, b, c)) < 1) continue;
    YDPoint2D centre;
    double r2 = 0;
    ASSERT_TRUE(Circumcircle2D(a, b, c, centre, r2));
    const YDPoint2D want = BisectorCentre(a, b, c);
    // The allowed error grows with the coordinate, since the centre can lie far outside the range
    // of the points.
    EXPECT_NEAR(centre.x, want.x, 1e-6 * (1 + std::fabs(want.x)));
    EXPECT_NEAR(centre.y, want.y, 1e-6 * (1 + std::fabs(want.y)));
    EXPECT_NEAR(r2, want.DistanceSquaredTo(c), 1e-6 * (1 + r2));
    double w1, w2, w3;
    // The weights take the edge vectors in order around the triangle, not its corners.
    ASSERT_TRUE(CircumcenterWeights2D(b - a, c - b, a - c, w1, w2, w3));
    EXPECT_NEAR(w1 + w2 + w3, 1, 1e-9) << "barycentric weights sum to one";
  }
}

TEST(Triangle2D, DegenerateTrianglesAnswerFalseAndWriteNothing) {
  // The value 42 marks the outputs, so a write on the failing path would show.
  YDPoint2D centre(42, 42);
  double r2 = 42, ratio = 42;
  const YDPoint2D a(0, 0), b(1, 1), c(2, 2);
  EXPECT_FALSE(Circumcircle2D(a, b, c, centre, r2));
  EXPECT_FALSE(RadiusRatioSquared2D(a, b, c, ratio));
  EXPECT_EQ(centre.x, 42);
  EXPECT_EQ(r2, 42);
  EXPECT_EQ(ratio, 42);
  double in = 42;
  EXPECT_FALSE(InradiusSquaredFromSides(0, 0, 0, in));
  EXPECT_EQ(in, 42);
}

TEST(Triangle2D, InradiusAndRadiusRatio) {
  // The 3-4-5 right triangle: inradius 1, circumradius 2.5.
  const YDPoint2D a(0, 0), b(4, 0), c(0, 3);
  double r2 = 0, ratio = 0;
  ASSERT_TRUE(InradiusSquared2D(a, b, c, r2));
  EXPECT_NEAR(r2, 1, 1e-12);
  ASSERT_TRUE(RadiusRatioSquared2D(a, b, c, ratio));
  // The inradius is area over half perimeter, 6 / 6 = 1, so the squared ratio is 2.5 * 2.5 = 6.25.
  EXPECT_NEAR(ratio, 6.25, 1e-12);
}

using CircumcentreThroughHost = HostFixture;

TEST_F(CircumcentreThroughHost, TheHostIntersectsTheChordBisectors) {
  YDPoint2D centre;
  // All three points lie on the circle of radius 10 around the origin.
  CircumcenterViaHost(centre, YDPoint2D(-10, 0), YDPoint2D(-7.0710678118654755, -7.0710678118654755),
                      YDPoint2D(0, -10));
  EXPECT_NEAR(centre.x, 0, 1e-9);
  EXPECT_NEAR(centre.y, 0, 1e-9);
  CircumcenterViaHost(centre, YDPoint2D(0, 0), YDPoint2D(4, 0), YDPoint2D(0, 3));
  EXPECT_NEAR(centre.x, 2, 1e-12);
  EXPECT_NEAR(centre.y, 1.5, 1e-12);
  // Without the host's routine the centre stays at the origin.
  Host().Routines().Remove(212);
  // The centre still holds (2, 1.5) from the call before, so zeros here mean that the function
  // resets it first.
  CircumcenterViaHost(centre, YDPoint2D(0, 0), YDPoint2D(4, 0), YDPoint2D(0, 3));
  EXPECT_EQ(centre.x, 0);
  EXPECT_EQ(centre.y, 0);
}

TEST(CircumcentreWithoutHost, StaysAtTheOrigin) {
  CallBackBlock* saved = gHostCallBack;
  gHostCallBack = nullptr;
  YDPoint2D centre(5, 5);
  CircumcenterViaHost(centre, YDPoint2D(0, 0), YDPoint2D(4, 0), YDPoint2D(0, 3));
  // The global is put back before the checks, so later tests find the host again whatever the
  // checks report.
  gHostCallBack = saved;
  EXPECT_EQ(centre.x, 0);
  EXPECT_EQ(centre.y, 0);
}
