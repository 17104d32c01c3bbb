/*
 * Finds where two lines or segments in the plane cross, touch or overlap, and measures points
 * against a line or segment. Most of the crossing tests build a LinePair from the eight
 * coordinates, compare its determinant den with a tolerance, and only then divide to get t and u,
 * the fractions along the first and second line. The segment tests that look for overlap reject by
 * bounding box first. The variants differ in what counts as parallel and in which outputs they
 * leave unwritten, so a caller must pick by that contract and initialise its variables.
 */
#include "ydfc/math/LineIntersection2D.h"

#include <algorithm>
#include <cmath>

#include "ydfc/math/YDRectangle2D.h"

namespace YDFC::Math {

namespace {

// The common quantities of two lines p1->p2 and q1->q2.
struct LinePair {
  // Solves p1 + t*dp = q1 + u*dq by Cramer's rule. For p (0,0)->(4,0) and q (1,-1)->(1,3), dp is
  // (4,0), dq is (0,4), den is 16, and tn and un are both 4, so t = u = 0.25 and the crossing is
  // (1,0).
  double dpx, dpy, dqx, dqy;  // directions
  // Equals |dp|*|dq|*sin(angle), so it shrinks with the lengths as well as with the angle. The
  // division by it is left to the users of the struct, who must rule out zero first.
  double den;                 // dq.y*dp.x - dp.y*dq.x
  double tn, un;              // numerators of t (on p) and u (on q)

  LinePair(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    dpx = x2 - x1;
    dpy = y2 - y1;
    dqx = x4 - x3;
    dqy = y4 - y3;
    den = dqy * dpx - dpy * dqx;
    tn = (y1 - y3) * dqx - (x1 - x3) * dqy;
    un = (y1 - y3) * dpx - (x1 - x3) * dpy;
  }
};

// The tolerance is a fraction of the segment's length, not a distance: with eps 0.01 a segment 100
// long is extended by 1 at each end. Both comparisons are strict, so an eps of 0 excludes the ends
// themselves.
bool OnSegment(double param, double eps) { return param > -eps && param < 1 + eps; }

// The crossing of two lines already known not to be parallel, and where it
// lies on each within eps.
void CrossingAndFlags(const LinePair& k, double x1, double y1, double& x, double& y, bool& parallel, bool& atStart,
                      bool& atEnd, bool& onFirst, bool& onSecond, double eps) {
  // k.den must be non-zero here; both callers return early on their own parallel test.
  const double t = k.tn / k.den, u = k.un / k.den;
  parallel = false;
  x = x1 + t * k.dpx;
  y = y1 + t * k.dpy;
  onFirst = OnSegment(t, eps);
  onSecond = OnSegment(u, eps);
  // The start and end flags concern the first line only. A crossing near the start of the second
  // line shows up merely as onSecond.
  atStart = t > -eps && t < eps;
  atEnd = t > 1 - eps && t < 1 + eps;
}

}  // namespace

void IntersectLines2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                      YDPoint2D& pt, bool& parallel, bool& onFirst, bool& onSecond) {
  // Starting from pt's own coordinates keeps x and y defined, as the callee leaves them unwritten
  // for parallel lines; pt then keeps its old value.
  double x = pt.x, y = pt.y;
  IntersectLines2D(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, x, y, parallel, onFirst, onSecond, kEpsilon2D);
  if (!parallel) pt.SetXY(x, y);
}

void IntersectLines2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double& x, double& y, bool& parallel, bool& onFirst, bool& onSecond, double eps) {
  bool atStart, atEnd;
  IntersectLinesFlags2D(x1, y1, x2, y2, x3, y3, x4, y4, x, y, parallel, atStart, atEnd, onFirst, onSecond, eps);
}

void IntersectLinesFlags2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& x, double& y, bool& parallel, bool& atStart, bool& atEnd, bool& onFirst,
                           bool& onSecond, double eps) {
  const LinePair k(x1, y1, x2, y2, x3, y3, x4, y4);
  // Written as a negated comparison so that a NaN determinant also counts as parallel. The test
  // depends on length: two perpendicular lines given by points 0.01 apart have a den of only
  // 0.0001.
  if (!(std::fabs(k.den) > eps)) {
    parallel = true;
    atStart = atEnd = onFirst = onSecond = false;
    return;
  }
  CrossingAndFlags(k, x1, y1, x, y, parallel, atStart, atEnd, onFirst, onSecond, eps);
}

void IntersectLinesFlagsAngle2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4, double& x, double& y, bool& parallel, bool& atStart, bool& atEnd,
                                bool& onFirst, bool& onSecond, double eps, double angleEps) {
  const double lp2 = DistanceSquared2D(x1, y1, x2, y2), lq2 = DistanceSquared2D(x3, y3, x4, y4);
  // If either line's two points lie within eps of each other it has no usable direction, and the
  // function returns with its outputs, parallel included, as the caller passed them. Comparing
  // squares avoids the roots.
  if (!(lp2 > eps * eps) || !(lq2 > eps * eps)) return;
  const LinePair k(x1, y1, x2, y2, x3, y3, x4, y4);
  // Dividing by both lengths leaves the sine of the angle between the lines. For dp (2,0) and dq
  // (3,3), den is 6 and the lengths multiply to about 8.49, giving 0.707, the sine of 45 degrees.
  const double s = k.den / (std::sqrt(lp2) * std::sqrt(lq2));
  if (std::fabs(s) <= angleEps) {
    parallel = true;
    atStart = atEnd = onFirst = onSecond = false;
    return;
  }
  // The angle alone decides parallel here: short lines at a clear angle have
  // a small den and still cross.
  CrossingAndFlags(k, x1, y1, x, y, parallel, atStart, atEnd, onFirst, onSecond, eps);
}

// The crossing of the infinite lines is written to out even when it lies beyond the segments;
// withinBoth tells the two cases apart. For parallel lines out keeps its old value and withinBoth
// is false.
void IntersectSegments2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, const YDPoint2D& p4,
                         bool& withinBoth, bool& parallel, YDPoint2D& out, double eps) {
  const LinePair k(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y);
  withinBoth = false;
  parallel = std::fabs(k.den) < eps;
  if (parallel) return;
  const double t = k.tn / k.den, u = k.un / k.den;
  out = YDPoint2D(p1.x + t * k.dpx, p1.y + t * k.dpy);
  withinBoth = OnSegment(t, eps) && OnSegment(u, eps);
}

// Returns the raw fractions t and u so that the caller can apply its own limits. When parallel is
// set, x, y, t and u are not written.
void IntersectLineParams2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           bool& parallel, double& x, double& y, double& t, double& u, double eps) {
  const LinePair k(x1, y1, x2, y2, x3, y3, x4, y4);
  if (!(std::fabs(k.den) > eps)) {
    parallel = true;
    return;
  }
  parallel = false;
  t = k.tn / k.den;
  u = k.un / k.den;
  x = x1 + t * k.dpx;
  y = y1 + t * k.dpy;
}

// Tests whether the axis-aligned boxes around the two segments meet within eps. Taking min and max
// makes the order of the end points irrelevant. A true result is necessary for an intersection but
// does not prove one, as two diagonal segments can share a box without touching.
bool SegmentBoxesOverlap2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double eps) {
  return MathUtils::IsGreaterOrNearlyEqual(std::max(x3, x4), std::min(x1, x2), eps) &&
         MathUtils::IsGreaterOrNearlyEqual(std::max(x1, x2), std::min(x3, x4), eps) &&
         MathUtils::IsLessOrNearlyEqual(std::min(y3, y4), std::max(y1, y2), eps) &&
         MathUtils::IsLessOrNearlyEqual(std::min(y1, y2), std::max(y3, y4), eps);
}

bool SegmentBoxesOverlap2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                           double eps) {
  return SegmentBoxesOverlap2D(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, eps);
}

bool SegmentsIntersect2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                         double eps) {
  return SegmentsIntersect2D(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, eps);
}

bool SegmentsIntersect2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double eps) {
  if (!SegmentBoxesOverlap2D(x1, y1, x2, y2, x3, y3, x4, y4, eps)) return false;
  const LinePair k(x1, y1, x2, y2, x3, y3, x4, y4);
  // Parallel segments report no intersection, even when they lie on top of each other.
  if (std::fabs(k.den) <= eps) return false;
  const double t = k.tn / k.den, u = k.un / k.den;
  // Segments that merely share their start points do not count: (0,0)->(1,0) and (0,0)->(0,1) give
  // t = u = 0 and false. Meeting end to start gives t = 1, u = 0 and does count, so the direction
  // of the segments matters.
  if (std::fabs(t) <= eps && std::fabs(u) <= eps) return false;
  return OnSegment(t, eps) && OnSegment(u, eps);
}

bool IntersectSegmentsEps2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                            YDPoint2D& pt, bool& flag, double eps) {
  double x = pt.x, y = pt.y;
  const bool r = IntersectSegmentsEps2D(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, x, y, flag, eps);
  // When no crossing was computed, x and y still hold pt's own coordinates, so this writes the
  // same point back.
  pt.SetXY(x, y);
  return r;
}

// The flag has two meanings: with a false result it can mark parallel segments, and once a
// crossing is computed it says whether both segments start there. If the boxes do not overlap,
// flag, x and y are not written. The crossing is written even when it falls outside the segments.
bool IntersectSegmentsEps2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                            double& x, double& y, bool& flag, double eps) {
  if (!SegmentBoxesOverlap2D(x1, y1, x2, y2, x3, y3, x4, y4, eps)) return false;
  const LinePair k(x1, y1, x2, y2, x3, y3, x4, y4);
  if (std::fabs(k.den) <= eps) {
    flag = true;
    return false;
  }
  const double t = k.tn / k.den, u = k.un / k.den;
  x = x1 + t * k.dpx;
  y = y1 + t * k.dpy;
  flag = std::fabs(t) < eps && std::fabs(u) < eps;
  return OnSegment(t, eps) && OnSegment(u, eps);
}

void SegmentsCrossInterior2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                             bool& crosses, bool& parallel, YDPoint2D& pt, double eps) {
  parallel = false;
  // f - g is the same determinant as LinePair's den, and a and b below are its t and u. Comparing
  // f with g within eps is therefore the parallel test, and it keeps the divisor away from zero.
  const double f = (p1.y - p2.y) * (q2.x - q1.x), g = (p1.x - p2.x) * (q2.y - q1.y);
  if (MathUtils::IsNearlyEqual(f, g, eps)) {
    crosses = false;
    parallel = true;
    return;
  }
  double a = ((q2.x - q1.x) * (p1.y - q1.y) + (q1.y - q2.y) * (p1.x - q1.x)) / (f - g);
  double b = ((p1.y - p2.y) * (p1.x - q1.x) + (p2.x - p1.x) * (p1.y - q1.y)) / (f - g);
  if (p1.x == p2.x) {
    // A vertical first segment takes its exact x from p1, free of rounding. Once the point lies
    // within that segment a becomes 0.5, which passes the interior test below even at an end
    // point.
    pt.SetXY(p1.x, q1.y + b * (q2.y - q1.y));
    if (MathUtils::IsPointBetween(pt, p1, p2, eps)) a = 0.5;
  } else if (q1.x == q2.x) {
    pt.SetXY(q1.x, p1.y + a * (p2.y - p1.y));
    if (MathUtils::IsPointBetween(pt, q1, q2, eps)) b = 0.5;
  } else {
    pt = p1 + (p2 - p1) * a;
  }
  // Unlike OnSegment, this shrinks the range: a fraction must be at least eps and at most 1 - eps,
  // so contact near an end is not a crossing.
  auto inside = [eps](double v) { return MathUtils::IsDefinitelyGreater(v, 0, eps) && MathUtils::IsDefinitelyLess(v, 1, eps); };
  crosses = inside(a) && inside(b);
}

// Handles point-like segments, ordinary crossings and collinear overlap in that order. A contact
// at one point is returned as an overlap whose two ends are equal. The overlap argument is not
// written when the boxes are apart or no common point is found in the point-like and parallel
// cases.
void IntersectSegmentsFull2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& q1, const YDPoint2D& q2,
                             YDLine2D& overlap, bool& parallel, bool& onFirst, bool& onSecond, double eps,
                             double angleEps) {
  parallel = onFirst = onSecond = false;
  if (!SegmentBoxesOverlap2D(p1, p2, q1, q2, eps)) return;
  const YDPoint2D dp = p2 - p1, dq = q2 - q1;
  const double lp = dp.Length(), lq = dq.Length();
  const bool pPoint = MathUtils::IsNearlyEqual(lp, 0, eps);
  const bool qPoint = MathUtils::IsNearlyEqual(lq, 0, eps);
  auto found = [&](const YDPoint2D& a, const YDPoint2D& b) {
    parallel = onFirst = onSecond = true;
    overlap.SetPoints(a, b);
  };
  YDPoint2D c;
  // Segments shorter than eps are treated as points and settled before the division by lp * lq
  // below. A hit sets parallel as well as both flags.
  if (pPoint && !qPoint) {
    if (ClosestPointOnSegmentWithin(p1, q1, q2, c, eps)) found(c, c);
    return;
  }
  if (pPoint && qPoint) {
    if (MathUtils::IsNearlyEqual(p1, q1, eps)) found(p1, p1);
    return;
  }
  if (qPoint) {
    if (ClosestPointOnSegmentWithin(q1, p1, p2, c, eps)) found(c, c);
    return;
  }
  const LinePair k(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y);
  // The sine of the angle decides here, so short segments at a clear angle still go through the
  // crossing branch.
  if (std::fabs(k.den) / (lp * lq) > angleEps) {
    const double t = k.tn / k.den, u = k.un / k.den;
    c = p1 + dp * t;
    overlap.SetPoints(c, c);
    // Both widths come from the first segment's extents.
    const double ex = std::fabs(dp.x) > 1e-7 ? eps / std::fabs(dp.x) : eps;
    const double ey = std::fabs(dp.y) > 1e-7 ? eps / std::fabs(dp.y) : eps;
    onFirst = OnSegment(t, ex);
    onSecond = OnSegment(u, ey);
    return;
  }
  // Near-parallel segments: the overlap's ends are those end points that lie on the other segment.
  // With p from 0 to 4 and q from 2 to 6 on one axis, p2 gives 4 and q1 gives 2, so the overlap
  // runs from 4 to 2; its direction is not normalised.
  parallel = true;
  YDPoint2D ends[2];
  int n = 0;
  if (ClosestPointOnSegmentWithin(p1, q1, q2, c, eps)) ends[n++] = p1;
  if (ClosestPointOnSegmentWithin(p2, q1, q2, c, eps)) ends[n++] = p2;
  // If the segments only touch at a shared end, q1 may repeat the point already stored and is then
  // skipped.
  if (n < 2 && ClosestPointOnSegmentWithin(q1, p1, p2, c, eps) &&
      !(n == 1 && MathUtils::IsNearlyEqual(q1, ends[0], eps)))
    ends[n++] = q1;
  if (n < 2 && ClosestPointOnSegmentWithin(q2, p1, p2, c, eps)) ends[n++] = q2;
  // Parallel but apart: parallel stays true while both flags stay false.
  if (n == 0) return;
  overlap.SetPoints(ends[0], ends[n - 1]);
  onFirst = onSecond = true;
}

double DistancePointLine2D(double px, double py, double x1, double y1, double x2, double y2) {
  const double l2 = DistanceSquared2D(x1, y1, x2, y2);
  if (l2 < 1e-6) return 0;
  return std::fabs((y1 - py) * (x2 - x1) - (x1 - px) * (y2 - y1)) / std::sqrt(l2);
}

// The two line points must differ, since k divides by their squared distance. k is not clamped, so
// the foot may lie beyond either point.
void ProjectPointOnLine2D(double px, double py, double x1, double y1, double x2, double y2, double& x, double& y) {
  const double vx = x2 - x1, vy = y2 - y1;
  const double k = ((px - x1) * vx + (py - y1) * vy) / (vx * vx + vy * vy);
  x = x1 + vx * k;
  y = y1 + vy * k;
}

YDPoint2D ClosestPointOnSegment2D(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, double& distSquared) {
  const YDPoint2D v = b - a;
  const double fromA = v.DotProduct(p - a), fromB = v.DotProduct(p - b);
  // The foot lies inside the segment when p is ahead of a and behind b. If a equals b both
  // products are 0, so this branch and its division by zero length are skipped and b is returned.
  if (fromA >= 0 && fromB < 0) {
    const double k = fromA / v.LengthSquared();
    const YDPoint2D q = b * k + a * (1 - k);
    distSquared = p.DistanceSquaredTo(q);
    return q;
  }
  const double da = p.DistanceSquaredTo(a), db = p.DistanceSquaredTo(b);
  if (da < db) {
    distSquared = da;
    return a;
  }
  distSquared = db;
  return b;
}

bool ClosestPointOnSegmentWithin(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, YDPoint2D& out,
                                 double eps) {
  // Cheap rejection before the projection. It leaves out untouched, whereas a point that fails the
  // distance test below has already had its closest point written.
  if (!YDRectangle2D(a.x, b.x, a.y, b.y).IsPointInside(p, eps)) return false;
  double d2 = 0;
  out = ClosestPointOnSegment2D(p, a, b, d2);
  return d2 < eps * eps;
}

// The kind selects the shape: 2 is a ray from a through b, 3 is the segment, and other values mean
// the infinite line. The tolerance is inclusive and also extends the ends.
bool IsPointNearLine2D(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, double tol, int kind) {
  YDPoint2D v = b - a;
  const double l2 = v.LengthSquared();
  // A line shorter than about 0.032 is treated as the single point a, whatever the kind.
  if (l2 < 0.001) return tol >= p.DistanceTo(a);
  if (std::fabs(v.x) > 1e-13 || std::fabs(v.y) > 1e-13) v.Normalize();
  // With v normalised, r is the distance along the line from a, so it can be compared directly
  // with tol and the length.
  const double r = (p - a).DotProduct(v);
  if (kind == 2 && r < -tol) return false;
  if (kind == 3 && (r < -tol || r > std::sqrt(l2) + tol)) return false;
  return tol >= std::fabs((p.y - a.y) * v.x - (p.x - a.x) * v.y);
}

}  // namespace YDFC::Math
