// Tolerant 3D intersections of segments with planes, segments and triangles.
#include <cmath>

#include "ydfc/math/YDBox3D.h"
#include "ydfc/math/YDLine3D.h"

namespace YDFC::Math {

namespace {

// The points are compared in a chain, so a and c may lie up to about twice eps apart.
bool IsPointTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double eps) {
  return MathUtils::IsNearlyEqual(a, b, eps) && MathUtils::IsNearlyEqual(b, c, eps);
}

// The cross product of two sides is twice the area, and its square is held against a fixed
// tolerance that doesn't depend on eps. Coincident corners pass too, so callers test
// IsPointTriangle first.
bool IsCollinearTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c) {
  return MathUtils::IsNearlyEqual((a - b).CrossProduct(c - b).LengthSquared(), 0, kCrossEpsilon3D);
}

// e is in units of the parameter, not a distance; a distance has to be divided by the segment's
// length first.
bool InUnitRange(double t, double e) {
  return MathUtils::IsGreaterOrNearlyEqual(t, 0, e) && MathUtils::IsLessOrNearlyEqual(t, 1, e);
}

// How a segment meets a plane: 0 misses, 1 crosses at t, 2 lies in it.
int SegmentPlaneCase(const YDPoint3D& s, const YDPoint3D& d, double length, const YDPoint3D& o, const YDPoint3D& u,
                     const YDPoint3D& v, double eps, double epsAngle, double& t) {
  // Only the start point is tested. That is enough for the two cases that use it, a segment of no
  // length and one parallel to the plane.
  const bool inPlane = IsPointOnPlane3D(s, o, u, v, eps, epsAngle);
  // Must come before the division by length below, and a segment this short has no usable
  // direction either.
  if (MathUtils::IsNearlyEqual(length, 0, eps)) return inPlane ? 2 : 0;
  const YDPoint3D n = u.CrossProduct(v);
  const double m = n.DotProduct(d);
  // A parallel segment has no single crossing, and dividing by m would blow up. It lies in the
  // plane or misses it, as its start does.
  if (MathUtils::IsNearlyEqual(m, 0, kCrossEpsilon3D)) return inPlane ? 2 : 0;
  // Solves n . (s + d * t - o) = 0 for t. With the plane z = 0, s at z = 2 and d falling by 4, m
  // is -4 and t is 0.5.
  t = -n.DotProduct(s - o) / m;
  // eps / length turns the distance tolerance into a parameter tolerance: eps 0.01 on a length of
  // 10 allows t from -0.001 to 1.001.
  return InUnitRange(t, eps / length) ? 1 : 0;
}

}  // namespace

// The caller supplies d = e - s and its length, and they must agree with s and e. A crossing is
// returned as a segment whose two ends are the same point; a segment in the plane is returned
// whole with coplanar set. On a miss, out is left alone.
bool IntersectSegmentPlane3D(const YDPoint3D& s, const YDPoint3D& e, const YDPoint3D& d, double length,
                             const YDPoint3D& o, const YDPoint3D& u, const YDPoint3D& v, YDLine3D& out,
                             bool& coplanar, double eps, double epsAngle) {
  coplanar = false;
  double t = 0;
  switch (SegmentPlaneCase(s, d, length, o, u, v, eps, epsAngle, t)) {
    case 2:
      coplanar = true;
      out.SetPoints(s, e);
      return true;
    case 1: {
      const YDPoint3D p = s + d * t;
      out.SetPoints(p, p);
      return true;
    }
    default:
      return false;
  }
}

bool SegmentHitsPlane3D(const YDPoint3D& s, const YDPoint3D& d, double length, const YDPoint3D& o,
                        const YDPoint3D& u, const YDPoint3D& v, double eps, double epsAngle) {
  double t = 0;
  return SegmentPlaneCase(s, d, length, o, u, v, eps, epsAngle, t) != 0;
}

// Hands over the segment's own direction and length, so the tolerance in SegmentPlaneCase is
// scaled by this segment.
bool YDLine3D::IntersectPlane(const YDPoint3D& o, const YDPoint3D& u, const YDPoint3D& v, YDLine3D& out,
                              bool& coplanar, double eps, double epsAngle) const {
  return IntersectSegmentPlane3D(fStart, fEnd, fEnd - fStart, GetLength(), o, u, v, out, coplanar, eps, epsAngle);
}

bool YDLine3D::HitsPlane(const YDPoint3D& o, const YDPoint3D& u, const YDPoint3D& v, double eps,
                         double epsAngle) const {
  return SegmentHitsPlane3D(fStart, fEnd - fStart, GetLength(), o, u, v, eps, epsAngle);
}

// Handles segments of no length first, then parallel ones, then the general crossing, since each
// later step divides by something that the earlier cases make zero. overlap is true when the
// answer comes from a point-like or parallel case and false for a proper crossing.
bool YDLine3D::IntersectSegment(const YDLine3D& other, YDLine3D& out, bool& overlap, double eps,
                                double epsAngle) const {
  overlap = false;
  const YDPoint3D &s1 = fStart, &e1 = fEnd, &s2 = other.fStart, &e2 = other.fEnd;
  const YDPoint3D d1 = e1 - s1, d2 = e2 - s2;
  const double l1 = d1.Length(), l2 = d2.Length();
  const bool point1 = MathUtils::IsNearlyEqual(l1, 0, eps), point2 = MathUtils::IsNearlyEqual(l2, 0, eps);
  if (point1 && point2) {
    if (!MathUtils::IsNearlyEqual(s1, s2, eps)) return false;
    out = other;
    overlap = true;
    return true;
  }
  // A point-like segment is its own intersection, provided it lies on the other one.
  if (point1) {
    if (!other.IsPointOnSegment(s1, eps, epsAngle)) return false;
    out = *this;
    overlap = true;
    return true;
  }
  if (point2) {
    if (!IsPointOnSegment(s2, eps, epsAngle)) return false;
    out = other;
    overlap = true;
    return true;
  }
  const YDPoint3D w = s2 - s1, n = d1.CrossProduct(d2);
  const double nn = n.LengthSquared();
  // The endpoints of a shared piece are endpoints of the inputs, so up to two of those that lie on
  // the other segment are collected. Parallel segments on different lines find none. For 0..10 and
  // 4..20 on one line, e1 = 10 is found before s2 = 4, so out can run against this segment's
  // direction.
  if (MathUtils::IsNearlyEqual(nn, 0, kCrossEpsilon3D)) {
    YDPoint3D found[2];
    int count = 0;
    if (other.IsPointOnSegment(s1, eps, epsAngle)) found[count++] = s1;
    if (other.IsPointOnSegment(e1, eps, epsAngle)) found[count++] = e1;
    // The duplicate test keeps a slot free for the real far end. For 4..10 and 4..7, s1 and s2 are
    // both 4; storing both would give 4..4 instead of 4..7.
    if (count < 2 && IsPointOnSegment(s2, eps, epsAngle) &&
        !(count == 1 && MathUtils::IsNearlyEqual(s2, found[0], eps)))
      found[count++] = s2;
    if (count < 2 && IsPointOnSegment(e2, eps, epsAngle)) found[count++] = e2;
    if (count == 0) return false;
    // With one point found, both indexes are 0 and out shrinks to that point, as when two segments
    // meet end to end.
    out.SetPoints(found[0], found[count - 1]);
    overlap = true;
    return true;
  }
  // Skew lines never meet: the vector between the starts must be perpendicular to the common
  // normal. Normalising both makes epsAngle a limit on direction, independent of the lengths.
  if (!MathUtils::IsNearlyEqual(w.GetNormalized().DotProduct(n.GetNormalized()), 0, epsAngle)) return false;
  // Comes from s1 + d1 * t1 = s2 + d2 * t2: a cross product with one direction removes its
  // unknown, and projecting on n isolates the other. With s1 = (0,0,0), d1 = (2,0,0), s2 =
  // (1,-1,0) and d2 = (0,2,0), nn is 16, t1 and t2 are 8 / 16 = 0.5, and the point is (1,0,0).
  const double t1 = w.CrossProduct(d2).DotProduct(n) / nn;
  const double t2 = w.CrossProduct(d1).DotProduct(n) / nn;
  if (!InUnitRange(t1, eps / l2) || !InUnitRange(t2, eps / l1)) return false;
  const YDPoint3D p = s1 + d1 * t1;
  out.SetPoints(p, p);
  return true;
}

// Answers yes or no by the same steps as IntersectSegment; a change to the decisions in one
// belongs in the other too.
bool YDLine3D::SegmentsIntersect(const YDLine3D& other, double eps, double epsAngle) const {
  const YDPoint3D &s1 = fStart, &e1 = fEnd, &s2 = other.fStart, &e2 = other.fEnd;
  const YDPoint3D d1 = e1 - s1, d2 = e2 - s2;
  const double l1 = d1.Length(), l2 = d2.Length();
  const bool point1 = MathUtils::IsNearlyEqual(l1, 0, eps), point2 = MathUtils::IsNearlyEqual(l2, 0, eps);
  if (point1 && point2) return MathUtils::IsNearlyEqual(s1, s2, eps);
  if (point1) return other.IsPointOnSegment(s1, eps, epsAngle);
  if (point2) return IsPointOnSegment(s2, eps, epsAngle);
  const YDPoint3D w = s2 - s1, n = d1.CrossProduct(d2);
  const double nn = n.LengthSquared();
  // Three endpoints are enough. If neither end of this segment lies on the other, an overlap means
  // the other lies wholly inside this one, and then s2 shows it.
  if (MathUtils::IsNearlyEqual(nn, 0, kCrossEpsilon3D))
    return other.IsPointOnSegment(s1, eps, epsAngle) || IsPointOnSegment(s2, eps, epsAngle) ||
           other.IsPointOnSegment(e1, eps, epsAngle);
  if (!MathUtils::IsNearlyEqual(w.GetNormalized().DotProduct(n.GetNormalized()), 0, epsAngle)) return false;
  const double t1 = w.CrossProduct(d2).DotProduct(n) / nn;
  const double t2 = w.CrossProduct(d1).DotProduct(n) / nn;
  return InUnitRange(t1, eps / l2) && InUnitRange(t2, eps / l1);
}

// out is meaningful only after true: a crossing of the plane outside the triangle has already been
// written there when the last test fails. flag marks results other than a plain crossing of the
// plane.
bool YDLine3D::IntersectTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, YDLine3D& out,
                                 bool& flag, double eps, double epsAngle) const {
  flag = false;
  if (IsPointTriangle(a, b, c, eps)) {
    if (!IsPointOnSegment(a, eps, epsAngle)) return false;
    out.SetPoints(a, a);
    flag = true;
    return true;
  }
  // Collinear corners give no plane normal, so the triangle is replaced by its longest side before
  // the plane test.
  if (IsCollinearTriangle(a, b, c)) {
    YDLine3D side;
    LongestSide3D(side, a, b, c);
    return IntersectSegment(side, out, flag, eps, epsAngle);
  }
  bool coplanar = false;
  if (!IntersectPlane(a, b - a, c - a, out, coplanar, eps, epsAngle)) return false;
  // out holds the whole segment at this point, and ClipToTriangle replaces it with the part inside
  // the triangle.
  if (coplanar) {
    flag = true;
    return ClipToTriangle(a, b, c, out, eps, epsAngle);
  }
  return IsPointInTriangle3D(out.GetStart(), a, b, c, eps, epsAngle);
}

// Follows the same cases as IntersectTriangle, but takes the yes-or-no functions where it can and
// keeps the plane crossing in a local.
bool YDLine3D::TouchesTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double eps,
                               double epsAngle) const {
  if (IsPointTriangle(a, b, c, eps)) return IsPointOnSegment(a, eps, epsAngle);
  if (IsCollinearTriangle(a, b, c)) {
    YDLine3D side;
    LongestSide3D(side, a, b, c);
    return SegmentsIntersect(side, eps, epsAngle);
  }
  YDLine3D hit;
  bool coplanar = false;
  if (!IntersectPlane(a, b - a, c - a, hit, coplanar, eps, epsAngle)) return false;
  if (!coplanar) return IsPointInTriangle3D(hit.GetStart(), a, b, c, eps, epsAngle);
  return CrossesTriangleInPlane(a, b, c, eps, epsAngle);
}

bool YDLine3D::ClipToTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, YDLine3D& out, double eps,
                              double epsAngle) const {
  const bool inS = IsPointInTriangle3D(fStart, a, b, c, eps, epsAngle);
  const bool inE = IsPointInTriangle3D(fEnd, a, b, c, eps, epsAngle);
  // A triangle is convex, so a segment with both ends inside lies inside as a whole.
  if (inS && inE) {
    out = *this;
    return true;
  }
  // With one end inside, a single boundary crossing completes the piece; with both outside, an
  // entry and an exit are needed.
  const int needed = (inS || inE) ? 1 : 2;
  YDPoint3D found[2];
  int count = 0;
  const YDLine3D edges[3] = {YDLine3D(a, b), YDLine3D(b, c), YDLine3D(c, a)};
  for (const YDLine3D& edge : edges) {
    if (count >= needed) break;
    YDLine3D hit;
    bool overlap = false;
    if (!IntersectSegment(edge, hit, overlap, eps, epsAngle)) continue;
    if (overlap) {
      // The segment runs along this edge: the shared piece is the answer.
      found[0] = hit.GetStart();
      // Both slots are overwritten, which drops a crossing found on an earlier edge.
      found[1] = hit.GetEnd();
      count = 2;
      break;
    }
    found[count++] = hit.GetStart();
  }
  if (count == 2) {
    out.SetPoints(found[0], found[1]);
    return true;
  }
  if (count == 1) {
    // The single crossing is joined to the end that lies inside. If neither does, the segment only
    // touches the triangle, and out is that one point.
    out.SetPoints(found[0], inS ? fStart : inE ? fEnd : found[0]);
    return true;
  }
  return false;
}

bool YDLine3D::CrossesTriangleInPlane(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double eps,
                                      double epsAngle) const {
  // A segment wholly inside may cross no edge, so the edge tests alone would miss it.
  if (IsInTriangle(a, b, c, eps, epsAngle)) return true;
  return SegmentsIntersect(YDLine3D(a, b), eps, epsAngle) || SegmentsIntersect(YDLine3D(b, c), eps, epsAngle) ||
         SegmentsIntersect(YDLine3D(c, a), eps, epsAngle);
}

bool YDLine3D::IsInTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double eps,
                            double epsAngle) const {
  return IsPointInTriangle3D(fStart, a, b, c, eps, epsAngle) && IsPointInTriangle3D(fEnd, a, b, c, eps, epsAngle);
}

// A cheap rejection before the exact tests. Boxes that overlap within eps prove nothing yet.
bool TriangleBoxesOverlap3D(const YDPoint3D& a1, const YDPoint3D& b1, const YDPoint3D& c1, const YDPoint3D& a2,
                            const YDPoint3D& b2, const YDPoint3D& c2, double eps) {
  YDBox3D first, second;
  first.Unite(a1);
  first.Unite(b1);
  first.Unite(c1);
  second.Unite(a2);
  second.Unite(b2);
  second.Unite(c2);
  return !first.IsDisjoint(second, eps);
}

namespace {

// The points where the edges of triangle 1 cross the plane of triangle 2
// (edges lying in that plane give none), at most two.
int EdgePlaneCrossings(const YDPoint3D t1[3], const YDPoint3D t2[3], YDPoint3D found[2], double eps,
                       double epsAngle) {
  int count = 0;
  // Stops at two points, which is all that found can hold.
  for (int i = 0; i < 3 && count < 2; ++i) {
    const YDLine3D edge(t1[i], t1[(i + 1) % 3]);
    YDLine3D hit;
    bool coplanar = false;
    if (edge.IntersectPlane(t2[0], t2[1] - t2[0], t2[2] - t2[0], hit, coplanar, eps, epsAngle) && !coplanar)
      found[count++] = hit.GetStart();
  }
  return count;
}

}  // namespace

// Degenerate triangles are reduced first, to a point or to their longest side, because the general
// part needs a plane for triangle 2. In the general case, the edges of triangle 1 are cut with
// that plane and the resulting segment is clipped to triangle 2. out counts only after true.
bool IntersectTriangles3D(const YDPoint3D& a1, const YDPoint3D& b1, const YDPoint3D& c1, const YDPoint3D& a2,
                          const YDPoint3D& b2, const YDPoint3D& c2, YDLine3D& out, double eps, double epsAngle) {
  if (!TriangleBoxesOverlap3D(a1, b1, c1, a2, b2, c2, eps)) return false;
  bool flag = false;
  YDLine3D side;
  // Triangle 2 may itself be degenerate here, and that is left to the function called.
  if (IsPointTriangle(a1, b1, c1, eps)) {
    if (!IsPointInTriangle3D(a1, a2, b2, c2, eps, epsAngle)) return false;
    out.SetPoints(a1, a1);
    return true;
  }
  if (IsCollinearTriangle(a1, b1, c1)) {
    LongestSide3D(side, a1, b1, c1);
    return side.IntersectTriangle(a2, b2, c2, out, flag, eps, epsAngle);
  }
  if (IsPointTriangle(a2, b2, c2, eps)) {
    if (!IsPointInTriangle3D(a2, a1, b1, c1, eps, epsAngle)) return false;
    out.SetPoints(a2, a2);
    return true;
  }
  if (IsCollinearTriangle(a2, b2, c2)) {
    LongestSide3D(side, a2, b2, c2);
    return side.IntersectTriangle(a1, b1, c1, out, flag, eps, epsAngle);
  }
  const YDPoint3D t1[3] = {a1, b1, c1}, t2[3] = {a2, b2, c2};
  YDPoint3D found[2];
  int count = EdgePlaneCrossings(t1, t2, found, eps, epsAngle);
  // No crossing means that triangle 1 misses the plane or lies in it. Its edges are then clipped
  // one after the other, and the first that gives a piece supplies out.
  if (count == 0) {
    for (int i = 0; i < 3; ++i)
      if (YDLine3D(t1[i], t1[(i + 1) % 3]).ClipToTriangle(a2, b2, c2, out, eps, epsAngle)) return true;
    return false;
  }
  // Two edges that share a corner on the plane both report that corner, so the pair is merged into
  // one point.
  if (count == 2 && MathUtils::IsNearlyEqual(found[0], found[1], eps)) count = 1;
  if (count == 1) {
    if (!IsPointInTriangle3D(found[0], a2, b2, c2, eps, epsAngle)) return false;
    out.SetPoints(found[0], found[0]);
    return true;
  }
  // With triangle 2 as (0,0,0), (4,0,0), (0,4,0) and triangle 1 as (1,1,-1), (1,1,1), (3,1,1), the
  // crossings are (1,1,0) and (2,1,0). Both are inside, so the whole piece is returned.
  return YDLine3D(found[0], found[1]).ClipToTriangle(a2, b2, c2, out, eps, epsAngle);
}

// Takes the same route as IntersectTriangles3D without building the shared segment. The order of
// the degenerate cases has to match, or the two could disagree on the same input.
bool TrianglesIntersect3D(const YDPoint3D& a1, const YDPoint3D& b1, const YDPoint3D& c1, const YDPoint3D& a2,
                          const YDPoint3D& b2, const YDPoint3D& c2, double eps, double epsAngle) {
  if (!TriangleBoxesOverlap3D(a1, b1, c1, a2, b2, c2, eps)) return false;
  YDLine3D side;
  if (IsPointTriangle(a1, b1, c1, eps)) return IsPointInTriangle3D(a1, a2, b2, c2, eps, epsAngle);
  if (IsCollinearTriangle(a1, b1, c1)) {
    LongestSide3D(side, a1, b1, c1);
    return side.TouchesTriangle(a2, b2, c2, eps, epsAngle);
  }
  if (IsPointTriangle(a2, b2, c2, eps)) return IsPointInTriangle3D(a2, a1, b1, c1, eps, epsAngle);
  if (IsCollinearTriangle(a2, b2, c2)) {
    LongestSide3D(side, a2, b2, c2);
    return side.TouchesTriangle(a1, b1, c1, eps, epsAngle);
  }
  const YDPoint3D t1[3] = {a1, b1, c1}, t2[3] = {a2, b2, c2};
  YDPoint3D found[2];
  int count = EdgePlaneCrossings(t1, t2, found, eps, epsAngle);
  // Covers triangle 1 lying in the plane of triangle 2 or missing it; one edge that touches
  // triangle 2 settles the answer.
  if (count == 0) {
    for (int i = 0; i < 3; ++i)
      if (YDLine3D(t1[i], t1[(i + 1) % 3]).CrossesTriangleInPlane(a2, b2, c2, eps, epsAngle)) return true;
    return false;
  }
  if (count == 2 && MathUtils::IsNearlyEqual(found[0], found[1], eps)) count = 1;
  if (count == 1) return IsPointInTriangle3D(found[0], a2, b2, c2, eps, epsAngle);
  // The two crossings span the part of triangle 1 in the plane of triangle 2, so the 3D question
  // becomes one of a segment against a triangle.
  return YDLine3D(found[0], found[1]).CrossesTriangleInPlane(a2, b2, c2, eps, epsAngle);
}

}  // namespace YDFC::Math
