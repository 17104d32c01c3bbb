/*
 * Checks YDLine2D and the free 2D intersection routines: distances, sides, angles, transforms,
 * crossings, collinear overlaps and nearest points. Fixed cases pin down the edge behaviour, such
 * as shared ends, parallel lines, very short segments and which outputs stay untouched. Those
 * outputs are preset to marker values or to the opposite of the expected flag, so a missing or an
 * unwanted write shows up. Two random tests then compare the results with Boost.Geometry, through
 * small helpers that convert the points.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <cmath>
#include <random>

#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/YDLine2D.h"

using namespace YDFC::Math;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;

namespace {

BSegment Seg(const YDPoint2D& a, const YDPoint2D& b) { return BSegment(BPoint(a.x, a.y), BPoint(b.x, b.y)); }
// Gives the distance to the segment, not to its endless line, computed by Boost and so independent
// of the code under test.
double DistToSeg(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b) {
  return bg::distance(BPoint(p.x, p.y), Seg(a, b));
}

}  // namespace

TEST(YDLine2D, MeasuresAndLineEquation) {
  const YDLine2D l(0, 0, 10, 0);
  double a, b, c;
  // The coefficients are scaled to a unit normal: a segment of length 10 still gives b = 1, so a *
  // x + b * y + c is a signed distance. It is positive on the left of the direction.
  l.GetLineEquation(a, b, c);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 0);
  EXPECT_GT(a * 3 + b * 2 + c, 0) << "above the x axis is positive";
  // A zero-length line has no normal, and all three coefficients are 0 rather than the result of a
  // division by zero.
  YDLine2D(5, 5, 5, 5).GetLineEquation(a, b, c);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(l.GetLength(), 10);
  EXPECT_EQ(l.GetMidPoint().x, 5);
  EXPECT_EQ(YDLine2D(1, 1, 1, 1).GetDirection().x, 0);
  // The ends are given out of order in x. The box sorts them, and its top is the larger y.
  const YDRectangle2D box = YDLine2D(5, 1, 2, 8).GetBoundingBox();
  EXPECT_EQ(box.GetLeft(), 2);
  EXPECT_EQ(box.GetRight(), 5);
  EXPECT_EQ(box.GetTop(), 8);
  EXPECT_EQ(box.GetBottom(), 1);
}

TEST(YDLine2D, DistancesAndClosestPoints) {
  const YDLine2D l(0, 0, 10, 0);
  // Such a line counts as having no direction, and the result is 0 even though the point is more
  // than 7 away. Callers cannot read 0 as touching without knowing the length.
  EXPECT_EQ(YDLine2D(0, 0, 0.0005, 0).DistanceToLine(YDPoint2D(3, 7)), 0) << "shorter than 0.001";
  // The distance to the line ignores the ends, so (20, 3) is 3 away. The segment form measures to
  // the end (10, 0) from (13, 4): 3, 4, 5.
  EXPECT_DOUBLE_EQ(l.DistanceToLine(YDPoint2D(20, 3)), 3);
  EXPECT_DOUBLE_EQ(l.DistanceToSegment(YDPoint2D(13, 4)), 5);
  EXPECT_DOUBLE_EQ(l.DistanceToSegment(YDPoint2D(-3, 4)), 5);
  EXPECT_NEAR(l.DistanceToSegment(YDPoint2D(4, -2)), 2, 1e-12);
  // Both ends farther than the segment is long and equally far: the end.
  const YDPoint2D far = l.ClosestPointOnSegment(YDPoint2D(5, 100));
  EXPECT_EQ(far.x, 10);
  EXPECT_EQ(far.y, 0);
  // This point is 5 and about 6.7 from the ends, both less than the length 10, so it is projected
  // onto the segment instead of being moved to an end.
  const YDPoint2D near = l.ClosestPointOnSegment(YDPoint2D(4, 3));
  EXPECT_NEAR(near.x, 4, 1e-12);
  double d2 = 0;
  // For the same point (5, 100) this form gives the true foot (5, 0) and the squared distance 100
  // * 100. The two methods are not interchangeable.
  const YDPoint2D truePt = l.ClosestPointAndDistance(YDPoint2D(5, 100), d2);
  EXPECT_EQ(truePt.x, 5);
  EXPECT_EQ(d2, 10000);
  // Projection works on the endless line, so the foot may lie before the start, here at x = -3.
  const YDPoint2D proj = l.ProjectPoint(-3, 8);
  EXPECT_NEAR(proj.x, -3, 1e-12);
  EXPECT_NEAR(proj.y, 0, 1e-12);
}

TEST(YDLine2D, AnglesAndSides) {
  const YDLine2D l(0, 0, 10, 0);
  EXPECT_NEAR(l.AngleToLineDeg(YDLine2D(3, -1, 3, 5)), 90, 1e-12);
  // A tenth of a degree is reported as exactly 0, so very small angles are treated as parallel.
  const double t = 0.1 * 3.14159265358979323846 / 180;
  EXPECT_EQ(l.AngleToLineDeg(YDLine2D(0, 0, std::cos(t), std::sin(t))), 0);
  EXPECT_NEAR(l.AngleToLineDeg(YDLine2D(0, 0, 1, 1)), 45, 1e-9);
  EXPECT_EQ(l.AngleToLineDeg(YDLine2D(1, 1, 1, 1)), 0) << "zero-length other";
  // The two zero-length cases differ: 0 when the other line has no direction, 90 when this one has
  // none. Exchanging the lines can change the answer.
  EXPECT_NEAR(YDLine2D(2, 2, 2, 2).AngleToLineDeg(l), 90, 1e-12) << "zero-length this";
  // A point on the line itself counts as left, and for the same reason (5, 0) is on the same side
  // as (1, 1) below.
  EXPECT_TRUE(l.IsPointOnLeft(YDPoint2D(4, 0)));
  EXPECT_FALSE(l.IsPointOnLeft(YDPoint2D(4, -1)));
  EXPECT_TRUE(l.AreOnSameSide(YDPoint2D(1, 1), YDPoint2D(5, 0)));
  EXPECT_FALSE(l.AreOnSameSide(1, 1, 5, -1));
  // Without a direction there are no sides to separate the points, so the answer is true.
  EXPECT_TRUE(YDLine2D(1, 1, 1, 1).AreOnSameSide(YDPoint2D(0, 5), YDPoint2D(0, -5)));
  EXPECT_TRUE(l.IsNearEndPoint(YDPoint2D(10, 0.05), 0.1));
  // The point is on the segment but 5 away from both ends; nearness here concerns the ends alone.
  EXPECT_FALSE(l.IsNearEndPoint(YDPoint2D(5, 0), 0.1));
}

TEST(YDLine2D, TransformsKeepTheDirection) {
  YDLine2D l(1, 0, 2, 0);
  // The end (2, 0) turns to (0, -2). Reverse then makes that end the start.
  l.RotateAroundDeg(YDPoint2D(0, 0), 90);
  EXPECT_NEAR(l.GetEnd().y, -2, 1e-15) << "clockwise";
  l.Reverse();
  EXPECT_NEAR(l.GetStart().y, -2, 1e-15);
  const YDLine2D moved = YDLine2D(0, 0, 1, 1) + YDPoint2D(2, 3);
  EXPECT_EQ(moved.GetEnd().x, 3);
  EXPECT_EQ((moved * 2).GetStart().y, 6);
}

TEST(YDLine2D, Intersections) {
  const YDLine2D l(0, 0, 10, 0);
  // The marker (-1, -1) shows whether a call wrote the point. The next calls share pt, so their
  // order matters.
  YDPoint2D pt(-1, -1);
  EXPECT_FALSE(l.IntersectLines(YDLine2D(0, 1, 10, 1), pt)) << "parallel";
  EXPECT_EQ(pt.x, -1) << "untouched";
  // Lines that cross outside both segments: false, but the point is written.
  EXPECT_FALSE(l.IntersectSegments(YDLine2D(20, -5, 20, 5), pt));
  EXPECT_NEAR(pt.x, 20, 1e-12);
  // The line form returns true wherever the lines meet and reports through onBoth whether that is
  // on both segments. IntersectSegments puts both conditions into its return value.
  bool onBoth = true;
  EXPECT_TRUE(l.IntersectLines(YDPoint2D(20, -5), YDPoint2D(20, 5), pt, onBoth));
  EXPECT_FALSE(onBoth);
  EXPECT_TRUE(l.IntersectSegments(YDPoint2D(5, -5), YDPoint2D(5, 5), pt));
  EXPECT_NEAR(pt.x, 5, 1e-12);
}

TEST(YDLine2D, CollinearPieces) {
  const YDLine2D a(0, 0, 10, 0);
  std::vector<YDLine2D> pieces;
  // The result is what remains of a after b is cut out: 0 to 2 and 4 to 10. The direction of b
  // makes no difference, and the pieces keep the direction of a.
  for (const YDLine2D& b : {YDLine2D(2, 0, 4, 0), YDLine2D(4, 0, 2, 0)}) {
    ASSERT_TRUE(a.CollinearPieces(b, pieces));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].GetStart().x, 0);
    EXPECT_EQ(pieces[0].GetEnd().x, 2);
    EXPECT_EQ(pieces[1].GetStart().x, 4);
    EXPECT_EQ(pieces[1].GetEnd().x, 10);
  }
  // On failure the list is emptied; it still held two pieces from the loop.
  EXPECT_FALSE(a.CollinearPieces(YDLine2D(0, 0, 0, 5), pieces));
  EXPECT_TRUE(pieces.empty());
  EXPECT_FALSE(a.CollinearPieces(YDLine2D(12, 0, 15, 0), pieces)) << "collinear but apart";
  // Here b covers a entirely, yet one piece comes back, so a single piece does not prove that
  // something of a was left over.
  ASSERT_TRUE(a.CollinearPieces(YDLine2D(-5, 0, 20, 0), pieces));
  ASSERT_EQ(pieces.size(), 1u) << "inside the other: a copy";
  EXPECT_EQ(pieces[0].GetEnd().x, 10);
}

TEST(Intersection2D, ExamplesOfTheFreeRoutines) {
  YDPoint2D pt;
  bool parallel, onFirst, onSecond;
  IntersectLines2D(YDPoint2D(0, 0), YDPoint2D(2, 0), YDPoint2D(1, -1), YDPoint2D(1, 1), pt, parallel, onFirst,
                   onSecond);
  EXPECT_FALSE(parallel);
  EXPECT_TRUE(onFirst && onSecond);
  EXPECT_EQ(pt.x, 1);
  EXPECT_EQ(pt.y, 0);
  double x, y, t, u;
  // t and u are the fractions along the two segments. The crossing (1, 0) is halfway along both.
  IntersectLineParams2D(0, 0, 2, 0, 1, -1, 1, 1, parallel, x, y, t, u, 1e-9);
  EXPECT_EQ(t, 0.5);
  EXPECT_EQ(u, 0.5);

  // The crossing of two lines, and whether it lies on both segments.
  struct Crossing {
    // at is the expected point. The parallel row uses the marker (9, 9), because no point is
    // written there.
    YDPoint2D p1, p2, p3, p4;
    bool within, parallel;
    YDPoint2D at;
  };
  for (const Crossing& c : {
           Crossing{{0, 0}, {2, 0}, {1, -1}, {1, 1}, true, false, {1, 0}},
           Crossing{{0, 0}, {2, 0}, {3, -1}, {3, 1}, false, false, {3, 0}},    // beyond the first segment
           Crossing{{0, 0}, {2, 0}, {1, 0.5}, {1, 1}, false, false, {1, 0}},   // before the second
           Crossing{{0, 0}, {2, 0}, {2, -1}, {2, 1}, true, false, {2, 0}},     // at an end
           Crossing{{0, 0}, {2, 0}, {0, 1}, {2, 1.00001}, false, true, {9, 9}},  // cross terms apart by 2e-5
       }) {
    bool within = !c.within, par = !c.parallel;
    YDPoint2D at(9, 9);
    IntersectSegments2D(c.p1, c.p2, c.p3, c.p4, within, par, at, 1e-4);
    EXPECT_EQ(within, c.within) << c.p3.x;
    EXPECT_EQ(par, c.parallel) << c.p3.x;
    EXPECT_NEAR(at.x, c.at.x, 1e-12) << c.p3.x;
    EXPECT_NEAR(at.y, c.at.y, 1e-12) << c.p3.x;
  }

  EXPECT_FALSE(SegmentsIntersect2D(YDPoint2D(0, 0), YDPoint2D(1, 0), YDPoint2D(0, 0), YDPoint2D(0, 1), 1e-9))
      << "meeting at both starts";
  // Here the shared point is the end of the first segment and the start of the second, and it does
  // count. Reversing a segment can therefore change the answer at a shared end.
  EXPECT_TRUE(SegmentsIntersect2D(YDPoint2D(0, 0), YDPoint2D(1, 0), YDPoint2D(1, 0), YDPoint2D(1, 1), 1e-9));

  // The flag has to be preset by the caller, since segments with separate boxes leave it alone. It
  // is also set in two different cases, a shared start with a true return and a parallel overlap
  // with a false one, so it must be read together with the result.
  bool flag = false;
  EXPECT_TRUE(IntersectSegmentsEps2D(YDPoint2D(0, 0), YDPoint2D(1, 0), YDPoint2D(0, 0), YDPoint2D(0, 1), pt, flag,
                                     1e-9));
  EXPECT_TRUE(flag) << "shared start";
  flag = false;
  EXPECT_FALSE(IntersectSegmentsEps2D(YDPoint2D(0, 0), YDPoint2D(10, 0), YDPoint2D(5, 0), YDPoint2D(15, 0), pt,
                                      flag, 1e-9));
  EXPECT_TRUE(flag) << "parallel with overlapping boxes";
  flag = false;
  EXPECT_FALSE(IntersectSegmentsEps2D(YDPoint2D(0, 0), YDPoint2D(1, 0), YDPoint2D(5, 5), YDPoint2D(6, 6), pt, flag,
                                      1e-9));
  EXPECT_FALSE(flag) << "boxes apart: untouched";

  // In this form a meeting at an end is no crossing; the point has to lie inside both segments.
  bool crosses = true;
  SegmentsCrossInterior2D(YDPoint2D(0, 0), YDPoint2D(1, 0), YDPoint2D(1, 0), YDPoint2D(1, 1), crosses, parallel, pt,
                          1e-9);
  EXPECT_FALSE(crosses) << "meeting at an end";
  SegmentsCrossInterior2D(YDPoint2D(1, -1), YDPoint2D(1, 1), YDPoint2D(0, 0), YDPoint2D(2, 0), crosses, parallel, pt,
                          1e-9);
  EXPECT_TRUE(crosses);
  EXPECT_EQ(pt.x, 1);
  EXPECT_EQ(pt.y, 0);
  SegmentsCrossInterior2D(YDPoint2D(0, 0), YDPoint2D(2, 0), YDPoint2D(0, 1), YDPoint2D(2, 1), crosses, parallel, pt,
                          1e-9);
  EXPECT_TRUE(parallel);
  EXPECT_FALSE(crosses);
}

// The angle form decides parallel by the sine of the angle alone: two short
// segments at right angles cross although their den (0.0025) is below eps.
TEST(Intersection2D, TheAngleFormJudgesParallelByTheAngle) {
  // x and y of 99 mark a row where no point is written. In the last row the lines meet at (20, 0),
  // on the second segment but beyond the end of the first.
  struct Case {
    double x1, y1, x2, y2, x3, y3, x4, y4, eps, angleEps;
    bool parallel, onFirst, onSecond;
    double x, y;
  } cases[] = {
      {0, 0, 0.05, 0, 0.025, -0.025, 0.025, 0.025, 0.01, 0.1, false, true, true, 0.025, 0},
      {0, 0, 10, 0, 0, 1, 10, 1.5, 0.01, 0.1, true, false, false, 99, 99},  // sine 0.05
      {0, 0, 10, 0, 20, -5, 20, 5, 0.01, 0.1, false, false, true, 20, 0},
  };
  for (const Case& c : cases) {
    double x = 99, y = 99;
    // The end flags start as true and are expected to be false in all rows, including the parallel
    // one.
    bool parallel = !c.parallel, atStart = true, atEnd = true, onFirst = !c.onFirst, onSecond = !c.onSecond;
    IntersectLinesFlagsAngle2D(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y, parallel, atStart, atEnd, onFirst,
                               onSecond, c.eps, c.angleEps);
    EXPECT_EQ(parallel, c.parallel) << c.x2;
    EXPECT_EQ(onFirst, c.onFirst) << c.x2;
    EXPECT_EQ(onSecond, c.onSecond) << c.x2;
    EXPECT_NEAR(x, c.x, 1e-12) << c.x2;
    EXPECT_NEAR(y, c.y, 1e-12) << c.x2;
    EXPECT_FALSE(atStart || atEnd) << c.x2;
  }
  // A segment too short for eps leaves everything as it was.
  double x = 7, y = 7;
  // The first segment is 0.005 long against an eps of 0.01. Since the flags are not cleared in
  // that case, a caller sees whatever it passed in.
  bool parallel = true, atStart = true, atEnd = true, onFirst = true, onSecond = true;
  IntersectLinesFlagsAngle2D(0, 0, 0.005, 0, 0, -1, 0, 1, x, y, parallel, atStart, atEnd, onFirst, onSecond, 0.01, 0.1);
  EXPECT_TRUE(parallel && atStart && atEnd && onFirst && onSecond);
  EXPECT_EQ(x, 7);
}

TEST(Intersection2D, FullIntersectionGivesPointsAndOverlaps) {
  // a and b are the start and end of the reported overlap, in the order they are found; a single
  // common point appears twice. Point segments count as parallel and give that one point.
  struct Case {
    YDPoint2D p1, p2, q1, q2;
    bool parallel, onFirst;
    YDPoint2D a, b;
  } cases[] = {
      // The first segment's ends are collected first.
      {{0, 0}, {10, 0}, {5, 0}, {15, 0}, true, true, {10, 0}, {5, 0}},
      {{0, 0}, {10, 0}, {10, 0}, {20, 0}, true, true, {10, 0}, {10, 0}},
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, false, true, {5, 0}, {5, 0}},
      // A point segment on the other.
      {{3, 0}, {3, 0}, {0, 0}, {10, 0}, true, true, {3, 0}, {3, 0}},
      {{3, 0}, {3, 0}, {3, 0}, {3, 0}, true, true, {3, 0}, {3, 0}},
  };
  for (const Case& c : cases) {
    YDLine2D overlap;
    bool parallel, onFirst, onSecond;
    IntersectSegmentsFull2D(c.p1, c.p2, c.q1, c.q2, overlap, parallel, onFirst, onSecond, 1e-7, 1e-7);
    EXPECT_EQ(parallel, c.parallel) << c.q1.x;
    EXPECT_EQ(onFirst, c.onFirst) << c.q1.x;
    EXPECT_NEAR(overlap.GetStart().x, c.a.x, 1e-12) << c.q1.x;
    EXPECT_NEAR(overlap.GetEnd().x, c.b.x, 1e-12) << c.q1.x;
  }
  // With separate boxes the three flags are cleared but the line keeps its old value, so the flags
  // have to be checked before the line is used.
  YDLine2D untouched(9, 9, 9, 9);
  bool parallel = true, onFirst = true, onSecond = true;
  IntersectSegmentsFull2D(YDPoint2D(0, 0), YDPoint2D(1, 0), YDPoint2D(5, 5), YDPoint2D(6, 6), untouched, parallel,
                          onFirst, onSecond, 1e-7, 1e-7);
  EXPECT_FALSE(parallel || onFirst || onSecond);
  EXPECT_EQ(untouched.GetStart().x, 9);
}

TEST(Intersection2D, DistancesProjectionsAndNearness) {
  double d2 = 0;
  YDPoint2D c = ClosestPointOnSegment2D(YDPoint2D(15, 3), YDPoint2D(0, 0), YDPoint2D(10, 0), d2);
  EXPECT_EQ(c.x, 10);
  // The nearest point is the end (10, 0), and the result is squared: 5 * 5 + 3 * 3 = 34.
  EXPECT_EQ(d2, 34);
  c = ClosestPointOnSegment2D(YDPoint2D(0, 3), YDPoint2D(0, 0), YDPoint2D(10, 0), d2);
  EXPECT_EQ(c.x, 0) << "exactly above a: inside with k = 0";
  c = ClosestPointOnSegment2D(YDPoint2D(0, 3), YDPoint2D(2, 2), YDPoint2D(2, 2), d2);
  EXPECT_EQ(c.x, 2) << "a zero-length segment gives its end";
  YDPoint2D out(7, 7);
  // The box of the segment widened by 0.5 reaches up to y = 0.5, so the point at y = 1 is refused
  // before any output is written.
  EXPECT_FALSE(ClosestPointOnSegmentWithin(YDPoint2D(5, 1), YDPoint2D(0, 0), YDPoint2D(10, 0), out, 0.5));
  EXPECT_EQ(out.x, 7) << "outside the widened box: untouched";
  EXPECT_FALSE(ClosestPointOnSegmentWithin(YDPoint2D(5, 0.4), YDPoint2D(0, 0), YDPoint2D(10, 0), out, 0.3));
  EXPECT_TRUE(ClosestPointOnSegmentWithin(YDPoint2D(5, 0.2), YDPoint2D(0, 0), YDPoint2D(10, 0), out, 0.3));
  // The line is shorter than 0.001, so the answer is 0 wherever the point is.
  EXPECT_EQ(DistancePointLine2D(5, 5, 0, 0, 0.0005, 0), 0);
  // A line of exactly 0.001 (squared length 1e-6) is long enough.
  EXPECT_DOUBLE_EQ(DistancePointLine2D(0, 1, 0, 0, 0.001, 0), 1);
  EXPECT_DOUBLE_EQ(DistancePointLine2D(5, 5, 0, 0, 10, 0), 5);
  double x, y;
  // The foot on the diagonal is halfway between (3, 4) and its mirror image (4, 3).
  ProjectPointOnLine2D(3, 4, 0, 0, 10, 10, x, y);
  EXPECT_DOUBLE_EQ(x, 3.5);
  EXPECT_DOUBLE_EQ(y, 3.5);

  const YDPoint2D a(0, 0), b(10, 0);
  // The three kinds differ in where the line ends: kind 1 has no ends, kind 2 starts at a and goes
  // on past b, and kind 3 stops at both. So (12, 0) passes the first two and (-1, 0) just the
  // first, while 0.7 above the line is too far for all of them.
  struct Case {
    YDPoint2D p;
    bool kind1, kind2, kind3;
  } cases[] = {{{5, 0.4}, true, true, true},
               {{12, 0}, true, true, false},
               {{-1, 0}, true, false, false},
               {{5, 0.7}, false, false, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(IsPointNearLine2D(k.p, a, b, 0.5, 1), k.kind1) << k.p.x << "," << k.p.y;
    EXPECT_EQ(IsPointNearLine2D(k.p, a, b, 0.5, 2), k.kind2) << k.p.x << "," << k.p.y;
    EXPECT_EQ(IsPointNearLine2D(k.p, a, b, 0.5, 3), k.kind3) << k.p.x << "," << k.p.y;
  }
  // The segment is 0.01 long, below the tolerance of 0.5, so what counts is the distance of 0.3 to
  // its position.
  EXPECT_TRUE(IsPointNearLine2D(YDPoint2D(0.3, 0), a, YDPoint2D(0.01, 0), 0.5, 3)) << "a short segment is a point";
}

TEST(Intersection2D, SegmentIntersectionAgreesWithBoostGeometry) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> d(-10, 10);
  int crossings = 0;
  for (int i = 0; i < 5000; ++i) {
    const YDPoint2D p1(d(gen), d(gen)), p2(d(gen), d(gen)), q1(d(gen), d(gen)), q2(d(gen), d(gen));
    const YDLine2D l(p1, p2);
    YDPoint2D pt;
    const bool mine = l.IntersectSegments(q1, q2, pt);
    const bool boost = bg::intersects(Seg(p1, p2), Seg(q1, q2));
    // Near-touching cases can go either way by rounding; a clear answer must
    // agree.
    const double margin = std::min({DistToSeg(p1, q1, q2), DistToSeg(p2, q1, q2), DistToSeg(q1, p1, p2),
                                    DistToSeg(q2, p1, p2)});
    // The margin is the smallest distance from an end to the other segment. For segments that do
    // not cross it is the gap between them, and for crossing ones it tells how far the ends are
    // from spoiling the crossing.
    if (margin < 1e-6) continue;
    EXPECT_EQ(mine, boost) << i;
    if (mine) {
      ++crossings;
      // The point must lie on both segments, so a correct yes with a wrong position still fails.
      EXPECT_LT(DistToSeg(pt, p1, p2), 1e-9) << i;
      EXPECT_LT(DistToSeg(pt, q1, q2), 1e-9) << i;
      EXPECT_TRUE(SegmentsIntersect2D(p1, p2, q1, q2, 1e-9)) << i;
      // The margin keeps the ends away from the other segment, so the stricter interior form must
      // agree too and give the same point.
      bool crosses, parallel;
      YDPoint2D c;
      SegmentsCrossInterior2D(p1, p2, q1, q2, crosses, parallel, c, 1e-9);
      EXPECT_TRUE(crosses) << i;
      EXPECT_LT(c.DistanceTo(pt), 1e-9) << i;
    }
  }
  // Guards against a sample in which nearly everything was skipped or missed.
  EXPECT_GT(crossings, 500) << "the sample exercises crossings";
}

TEST(Intersection2D, ClosestPointAgreesWithBoostDistance) {
  std::mt19937 gen(9);
  std::uniform_real_distribution<double> d(-10, 10);
  for (int i = 0; i < 3000; ++i) {
    const YDPoint2D p(d(gen), d(gen)), a(d(gen), d(gen)), b(d(gen), d(gen));
    double d2 = 0;
    const YDPoint2D c = ClosestPointOnSegment2D(p, a, b, d2);
    const double want = DistToSeg(p, a, b);
    // The routine returns a squared distance, hence the root before comparing with Boost.
    EXPECT_NEAR(std::sqrt(d2), want, 1e-9) << i;
    // The point itself is tested as well, so a right distance with a point off the segment does
    // not pass.
    EXPECT_LT(DistToSeg(c, a, b), 1e-9) << i;
    // The member form is compared more loosely, to 1e-7 instead of 1e-9.
    EXPECT_NEAR(YDLine2D(a, b).DistanceToSegment(p), want, 1e-7) << i;
  }
}
