/*
 * Checks the intersection of 3D segments with planes, other segments and triangles, and of two
 * triangles, first on hand-made cases and then on random crossings. The forms that build a result
 * write it into a YDLine3D, where a single point is stored as start equal to end, and a separate
 * flag tells coplanar or collinear contact from a real crossing. The yes-or-no forms are run on
 * similar input and should agree. Calls whose output is read afterwards stand in ASSERT_TRUE,
 * because after a miss the line could still hold an earlier result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ydfc/math/YDLine3D.h"

using namespace YDFC::Math;

namespace {

// Most calls below pass this value for both tolerances. A distance under 1e-7 counts as contact.
constexpr double kEps = 1e-7;
const YDPoint3D kO(0, 0, 0), kU(1, 0, 0), kV(0, 1, 0);

// Compares to 1e-9, finer than kEps, so a result that is merely within the contact tolerance does
// not pass.
void ExpectPoint(const YDPoint3D& p, double x, double y, double z, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
  EXPECT_NEAR(p.z, z, 1e-9) << what;
}

}  // namespace

TEST(Intersect3D, SegmentAgainstPlane) {
  YDLine3D out;
  // Preset to the opposite of the expected answer, so the check below shows that the call really
  // wrote it.
  bool coplanar = true;
  const YDLine3D crossing(YDPoint3D(0, 0, -1), YDPoint3D(0, 0, 1));
  ASSERT_TRUE(crossing.IntersectPlane(kO, kU, kV, out, coplanar, kEps, kEps));
  EXPECT_FALSE(coplanar);
  ExpectPoint(out.GetStart(), 0, 0, 0, "crossing");
  ExpectPoint(out.GetEnd(), 0, 0, 0, "a point is (P, P)");
  // The carrying line would meet the plane at z = 0, but the segment runs from z = 1 to 2 and
  // stops short of it.
  EXPECT_FALSE(YDLine3D(YDPoint3D(0, 0, 1), YDPoint3D(0, 0, 2)).IntersectPlane(kO, kU, kV, out, coplanar, kEps, kEps));
  // The start is 1e-8 above the plane, inside the tolerance, so it counts as a hit although the
  // segment leads away.
  EXPECT_TRUE(YDLine3D(YDPoint3D(0, 0, 1e-8), YDPoint3D(0, 0, 1)).HitsPlane(kO, kU, kV, kEps, kEps));
  // A segment lying in the plane is returned whole, with its direction kept.
  const YDLine3D lying(YDPoint3D(1, 1, 0), YDPoint3D(5, 2, 0));
  ASSERT_TRUE(lying.IntersectPlane(kO, kU, kV, out, coplanar, kEps, kEps));
  EXPECT_TRUE(coplanar);
  EXPECT_TRUE(out == lying);
  EXPECT_FALSE(YDLine3D(YDPoint3D(1, 1, 1), YDPoint3D(5, 2, 1)).HitsPlane(kO, kU, kV, kEps, kEps)) << "parallel";
  // This form takes a start, a direction and a length. With a zero direction and length 0 just the
  // start is left to test.
  EXPECT_TRUE(SegmentHitsPlane3D(YDPoint3D(1, 1, 0), YDPoint3D(0, 0, 0), 0, kO, kU, kV, kEps, kEps))
      << "a point segment in the plane";
}

TEST(Intersect3D, SegmentAgainstSegment) {
  const YDLine3D a(YDPoint3D(0, 0, 0), YDPoint3D(10, 0, 0));
  YDLine3D out;
  bool overlap = false;
  // The ends of this segment are tested first, so its end 10 is found before the other's start 5.
  // The output therefore need not run in the direction of either segment.
  ASSERT_TRUE(a.IntersectSegment(YDLine3D(YDPoint3D(5, 0, 0), YDPoint3D(15, 0, 0)), out, overlap, kEps, kEps));
  EXPECT_TRUE(overlap);
  ExpectPoint(out.GetStart(), 10, 0, 0, "found first");
  ExpectPoint(out.GetEnd(), 5, 0, 0, "found second");
  ASSERT_TRUE(a.IntersectSegment(YDLine3D(YDPoint3D(10, 0, 0), YDPoint3D(20, 0, 0)), out, overlap, kEps, kEps));
  // The flag says the segments share a line, not that the common part has any length: here they
  // share one point and it is still true.
  EXPECT_TRUE(overlap);
  ExpectPoint(out.GetStart(), 10, 0, 0, "touching");
  ExpectPoint(out.GetEnd(), 10, 0, 0, "touching");
  ASSERT_TRUE(a.IntersectSegment(YDLine3D(YDPoint3D(5, -5, 0), YDPoint3D(5, 5, 0)), out, overlap, kEps, kEps));
  EXPECT_FALSE(overlap);
  ExpectPoint(out.GetStart(), 5, 0, 0, "crossing");
  // Seen from above the two cross at x = 5, but they are 1 apart in z.
  EXPECT_FALSE(a.IntersectSegment(YDLine3D(YDPoint3D(5, -5, 1), YDPoint3D(5, 5, 1)), out, overlap, kEps, kEps));
  EXPECT_FALSE(a.IntersectSegment(YDLine3D(YDPoint3D(12, -5, 0), YDPoint3D(12, 5, 0)), out, overlap, kEps, kEps))
      << "the lines meet beyond the segment";
  EXPECT_FALSE(a.IntersectSegment(YDLine3D(YDPoint3D(0, 1, 0), YDPoint3D(10, 1, 0)), out, overlap, kEps, kEps));
  ASSERT_TRUE(a.IntersectSegment(YDLine3D(YDPoint3D(4, 0, 0), YDPoint3D(4, 0, 0)), out, overlap, kEps, kEps));
  EXPECT_TRUE(overlap) << "a point on the segment";

  EXPECT_TRUE(a.SegmentsIntersect(YDLine3D(YDPoint3D(5, -5, 0), YDPoint3D(5, 5, 0)), kEps, kEps));
  EXPECT_FALSE(a.SegmentsIntersect(YDLine3D(YDPoint3D(5, -5, 1), YDPoint3D(5, 5, 1)), kEps, kEps));
  EXPECT_TRUE(a.SegmentsIntersect(YDLine3D(YDPoint3D(-5, 0, 0), YDPoint3D(20, 0, 0)), kEps, kEps))
      << "parallel, this inside the other";
}

TEST(Intersect3D, SegmentAgainstTriangle) {
  // A right triangle in z = 0 whose long side is x + y = 10. The expected numbers below follow
  // from that side.
  const YDPoint3D a(0, 0, 0), b(10, 0, 0), c(0, 10, 0);
  YDLine3D out;
  bool flag = true;
  ASSERT_TRUE(YDLine3D(YDPoint3D(2, 2, -1), YDPoint3D(2, 2, 1)).IntersectTriangle(a, b, c, out, flag, kEps, kEps));
  EXPECT_FALSE(flag);
  ExpectPoint(out.GetStart(), 2, 2, 0, "piercing");
  EXPECT_FALSE(YDLine3D(YDPoint3D(20, 20, -1), YDPoint3D(20, 20, 1)).IntersectTriangle(a, b, c, out, flag, kEps, kEps));
  EXPECT_TRUE(YDLine3D(YDPoint3D(2, 2, -1), YDPoint3D(2, 2, 1)).TouchesTriangle(a, b, c, kEps, kEps));
  EXPECT_FALSE(YDLine3D(YDPoint3D(20, 20, -1), YDPoint3D(20, 20, 1)).TouchesTriangle(a, b, c, kEps, kEps));

  // In the plane: clipped to the triangle.
  const YDLine3D across(YDPoint3D(-5, 2, 0), YDPoint3D(15, 2, 0));
  ASSERT_TRUE(across.IntersectTriangle(a, b, c, out, flag, kEps, kEps));
  EXPECT_TRUE(flag);
  // Sorting the x values keeps this check independent of which end is found first. On y = 2 the
  // triangle reaches from x = 0 to x = 8.
  const double x0 = std::min(out.GetStart().x, out.GetEnd().x), x1 = std::max(out.GetStart().x, out.GetEnd().x);
  EXPECT_NEAR(x0, 0, 1e-9);
  EXPECT_NEAR(x1, 8, 1e-9);
  // The segment starts inside and leaves through the long side where 2 + y = 10, at (2, 8). The
  // order of the two points is part of what is checked.
  const YDLine3D halfIn(YDPoint3D(2, 2, 0), YDPoint3D(2, 20, 0));
  ASSERT_TRUE(halfIn.ClipToTriangle(a, b, c, out, kEps, kEps));
  ExpectPoint(out.GetStart(), 2, 8, 0, "the crossing first");
  ExpectPoint(out.GetEnd(), 2, 2, 0, "then the inner end");
  EXPECT_TRUE(YDLine3D(YDPoint3D(1, 1, 0), YDPoint3D(2, 2, 0)).IsInTriangle(a, b, c, kEps, kEps));
  EXPECT_TRUE(across.CrossesTriangleInPlane(a, b, c, kEps, kEps));
  // Both ends are in the triangle's plane, but the segment starts to the right of the corner (10,
  // 0, 0) and moves away.
  EXPECT_FALSE(YDLine3D(YDPoint3D(11, 0, 0), YDPoint3D(20, 5, 0)).CrossesTriangleInPlane(a, b, c, kEps, kEps));

  // Degenerate triangles fall back to their longest side or their point.
  const YDPoint3D p(5, 0, 0);
  // The longest side runs from 0 to 10. The hit at x = 5 lies beyond the middle corner 3, so using
  // the first side, 0 to 3, would miss it.
  ASSERT_TRUE(YDLine3D(YDPoint3D(5, -1, 0), YDPoint3D(5, 1, 0))
                  .IntersectTriangle(YDPoint3D(0, 0, 0), YDPoint3D(3, 0, 0), YDPoint3D(10, 0, 0), out, flag, kEps, kEps));
  ExpectPoint(out.GetStart(), 5, 0, 0, "collinear triangle");
  ASSERT_TRUE(YDLine3D(YDPoint3D(0, 0, 0), YDPoint3D(10, 0, 0)).IntersectTriangle(p, p, p, out, flag, kEps, kEps));
  EXPECT_TRUE(flag);
  ExpectPoint(out.GetStart(), 5, 0, 0, "point triangle");
}

TEST(Intersect3D, TriangleAgainstTriangle) {
  const YDPoint3D a1(0, 0, 0), b1(10, 0, 0), c1(0, 10, 0);
  // A vertical triangle through the first one along x = 2.
  const YDPoint3D a2(2, -5, -5), b2(2, 20, -5), c2(2, -5, 20);
  YDLine3D out;
  // At z = 0 the upright triangle covers y from -5 to 15, and along x = 2 the flat one covers 0 to
  // 8. The common part is the smaller range, 0 to 8.
  ASSERT_TRUE(IntersectTriangles3D(a1, b1, c1, a2, b2, c2, out, kEps, kEps));
  const double y0 = std::min(out.GetStart().y, out.GetEnd().y), y1 = std::max(out.GetStart().y, out.GetEnd().y);
  EXPECT_NEAR(out.GetStart().x, 2, 1e-9);
  EXPECT_NEAR(out.GetEnd().x, 2, 1e-9);
  EXPECT_NEAR(out.GetStart().z, 0, 1e-9);
  EXPECT_NEAR(y0, 0, 1e-9);
  EXPECT_NEAR(y1, 8, 1e-9);
  EXPECT_TRUE(TrianglesIntersect3D(a1, b1, c1, a2, b2, c2, kEps, kEps));
  // Raising a copy by 1 separates the boxes in z, so this quick test already rules out contact.
  EXPECT_FALSE(TriangleBoxesOverlap3D(a1, b1, c1, a1 + YDPoint3D(0, 0, 1), b1 + YDPoint3D(0, 0, 1),
                                      c1 + YDPoint3D(0, 0, 1), kEps));
  EXPECT_FALSE(IntersectTriangles3D(a1, b1, c1, a1 + YDPoint3D(0, 0, 1), b1 + YDPoint3D(0, 0, 1),
                                    c1 + YDPoint3D(0, 0, 1), out, kEps, kEps));
  // Coplanar and overlapping.
  EXPECT_TRUE(TrianglesIntersect3D(a1, b1, c1, YDPoint3D(1, 1, 0), YDPoint3D(30, 1, 0), YDPoint3D(1, 30, 0), kEps,
                                   kEps));
  // Boxes overlap but the triangles miss.
  EXPECT_FALSE(TrianglesIntersect3D(a1, b1, c1, YDPoint3D(9, 9, -1), YDPoint3D(9, 9, 1), YDPoint3D(12, 12, 0), kEps,
                                    kEps));
}

TEST(Intersect3D, CrossingPointsLieOnBothSegments) {
  // The fixed seed makes a failing index i repeatable with the same compiler and library.
  std::mt19937 gen(17);
  std::uniform_real_distribution<double> d(-10, 10);
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    // Two segments in a random plane through a common point.
    const YDPoint3D x(d(gen), d(gen), d(gen)), u(d(gen), d(gen), d(gen)), v(d(gen), d(gen), d(gen));
    // With s from -1 to 1, x lies at the fraction (1 + s) / 2 of its segment, between the ends. So
    // the true crossing point is known in advance without solving anything.
    const double s = d(gen) / 10, t = d(gen) / 10;
    const YDLine3D a(x - u * (1 + s), x + u * (1 - s)), b(x - v * (1 + t), x + v * (1 - t));
    // Nearly parallel or very short directions are left out, because there a tiny rounding error
    // moves the crossing point far.
    if (u.CrossProduct(v).Length() < 1) continue;
    YDLine3D out;
    bool overlap;
    ASSERT_TRUE(a.IntersectSegment(b, out, overlap, kEps, 1e-9)) << i;
    EXPECT_FALSE(overlap);
    // The allowed error grows with the distance of x from the origin, as rounding in its
    // coordinates does.
    EXPECT_LT(out.GetStart().DistanceTo(x), 1e-8 * (1 + x.Length())) << i;
    EXPECT_TRUE(a.SegmentsIntersect(b, kEps, 1e-9)) << i;
    ++hits;
  }
  // Makes sure the skip above did not leave the loop with too little to test.
  EXPECT_GT(hits, 1000);
}
