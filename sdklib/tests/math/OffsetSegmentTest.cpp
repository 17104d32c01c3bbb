// The segment geometry of the offset tools as one table: segments along and
// across the axes, slanted ones, degenerate ones; for each, the direction,
// the right normal, a point's projection and signed distance on either side,
// and the distance and foot of points before, along and beyond the segment.
// The offset line is made on the host stand-in and read back.
#include <gtest/gtest.h>

#include <cmath>

#include "HostFixture.h"
#include "HostRoutines.h"
#include "ydfc/math/OffsetSegment.h"
#include "ydhost/Document.h"

using YDFC::Math::OffsetSegment;
using YDFC::Math::PointSegmentDistance;

namespace {

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

void ExpectPoint(const WorldPt& got, double x, double y, const char* what) {
  EXPECT_NEAR(got.x, x, 1e-12) << what;
  EXPECT_NEAR(got.y, y, 1e-12) << what;
}

struct SegmentCase {
  const char* name;
  WorldPt a, b;
  WorldPt u, n;        // expected direction and right normal
  WorldPt p;           // a point
  double projection;   // of p taken as a vector
  double signedDist;   // of p from the line
};

const double kS = std::sqrt(0.5);

const SegmentCase kSegments[] = {
    {"along +x", P(0, 0), P(2, 0), P(1, 0), P(0, -1), P(1, -3), 1, 3},
    {"along +x, point left", P(0, 0), P(2, 0), P(1, 0), P(0, -1), P(1, 3), 1, -3},
    {"along -y", P(5, 5), P(5, -5), P(0, -1), P(-1, 0), P(2, 0), 0, 3},
    {"along -y, point right", P(5, 5), P(5, -5), P(0, -1), P(-1, 0), P(8, 1), -1, -3},
    {"slanted 45 degrees", P(1, 1), P(3, 3), P(kS, kS), P(kS, -kS), P(3, 1), 4 * kS, 2 * kS},
    {"slanted, point left", P(1, 1), P(3, 3), P(kS, kS), P(kS, -kS), P(1, 3), 4 * kS, -2 * kS},
    {"3-4-5 to the lower left", P(0, 0), P(-3, -4), P(-0.6, -0.8), P(-0.8, 0.6), P(-4, 3), -0.6 * -4 + -0.8 * 3,
     -0.8 * -4 + 0.6 * 3},
    {"degenerate", P(7, 7), P(7, 7), P(0, 0), P(0, 0), P(1, 2), 0, 0},
    {"degenerate within the tolerance", P(7, 7), P(7 + 5e-14, 7 - 5e-14), P(0, 0), P(0, 0), P(9, 9), 0, 0},
};

TEST(OffsetSegment, DirectionNormalProjectionAndSignedDistance) {
  for (const SegmentCase& c : kSegments) {
    SCOPED_TRACE(c.name);
    const OffsetSegment s(c.a, c.b);
    ExpectPoint(s.UnitDirection(), c.u.x, c.u.y, "direction");
    ExpectPoint(s.RightNormal(), c.n.x, c.n.y, "normal");
    EXPECT_NEAR(s.Projection(c.p), c.projection, 1e-12);
    EXPECT_NEAR(s.SignedDistance(c.p), c.signedDist, 1e-12);
  }
}

// A segment just longer than the tolerance still has a direction.
TEST(OffsetSegment, ASegmentBeyondTheToleranceHasADirection) {
  const OffsetSegment s(P(0, 0), P(0, 3e-13));
  EXPECT_FALSE(s.IsDegenerate());
  ExpectPoint(s.UnitDirection(), 0, 1, "direction");
  EXPECT_NEAR(s.SignedDistance(P(-2, 0)), -2, 1e-12);
}

struct DistanceCase {
  const char* name;
  WorldPt a, b, p;
  double distance;
  WorldPt foot;
};

const DistanceCase kDistances[] = {
    {"beside, right", P(0, 0), P(10, 0), P(4, -3), 3, P(4, 0)},
    {"beside, left", P(0, 0), P(10, 0), P(4, 3), 3, P(4, 0)},
    {"before the start", P(0, 0), P(10, 0), P(-3, 4), 5, P(0, 0)},
    {"beyond the end", P(0, 0), P(10, 0), P(13, -4), 5, P(10, 0)},
    {"slanted, beside", P(1, 1), P(5, 5), P(5, 1), std::sqrt(8.0), P(3, 3)},
    {"slanted, beyond the end", P(1, 1), P(5, 5), P(8, 9), 5, P(5, 5)},
    {"slanted, before the start", P(1, 1), P(5, 5), P(-2, -3), 5, P(1, 1)},
    {"on the segment", P(0, 0), P(0, 8), P(0, 2), 0, P(0, 2)},
    {"degenerate", P(2, 2), P(2, 2), P(5, 6), 5, P(2, 2)},
};

TEST(PointSegmentDistance, DistanceAndFoot) {
  for (const DistanceCase& c : kDistances) {
    SCOPED_TRACE(c.name);
    WorldPt foot = P(1e100, 1e100);
    EXPECT_NEAR(PointSegmentDistance(c.p, c.a, c.b, foot), c.distance, 1e-12);
    ExpectPoint(foot, c.foot.x, c.foot.y, "foot");
  }
}

class OffsetLineTest : public HostFixture {};

TEST_F(OffsetLineTest, TheOffsetLineLiesAtTheDistanceOnTheRight) {
  struct Case {
    WorldPt a, b;
    double x;
    WorldPt a2, b2;
  } cases[] = {
      {P(0, 0), P(10, 0), 2, P(0, -2), P(10, -2)},
      {P(0, 0), P(10, 0), -2, P(0, 2), P(10, 2)},
      {P(0, 0), P(0, 10), 3, P(3, 0), P(3, 10)},
      {P(0, 0), P(-3, -4), 5, P(-4, 3), P(-7, -1)},
      {P(4, 4), P(4, 4), 7, P(4, 4), P(4, 4)},  // degenerate: unmoved
  };
  for (const Case& c : cases) {
    KDObjectHandle source = JD_CreateLine(Block(), c.a, c.b);
    ASSERT_NE(source, nullptr);
    Host().Doc().Change(ydhost::Document::IdOf(source)).attrs.lineWeight = 7;
    const OffsetSegment s(c.a, c.b);
    KDObjectHandle line = s.CreateOffsetLine(Block(), source, c.x);
    ASSERT_NE(line, nullptr);
    WorldPt a, b;
    JD_GetEndPoints(Block(), line, &a, &b);
    ExpectPoint(a, c.a2.x, c.a2.y, "start");
    ExpectPoint(b, c.b2.x, c.b2.y, "end");
    EXPECT_EQ(Host().Doc().Get(line)->attrs.lineWeight, 7) << "the attributes of the source";
  }
}

}  // namespace
