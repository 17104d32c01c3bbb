/*
 * Represents a directed line in space between two points and answers projection, distance,
 * membership and intersection queries with vector products. Projection, distance and intersection
 * treat it as endless, while the on-segment tests respect its ends. The plan methods drop z to
 * work in x and y, then use HeightAtPoint3D to compare heights.
 */
#include "ydfc/math/YDLine3D.h"

#include <algorithm>
#include <cmath>

namespace YDFC::Math {

void YDLine3D::GetPoints(YDPoint3D& start, YDPoint3D& end) const {
  start = fStart;
  end = fEnd;
}

void YDLine3D::SetPoints(const YDPoint3D& start, const YDPoint3D& end) {
  fStart = start;
  fEnd = end;
}

void YDLine3D::Reverse() {
  const YDPoint3D s = fStart;
  fStart = fEnd;
  fEnd = s;
}

YDLine3D& YDLine3D::operator+=(const YDPoint3D& v) {
  fStart += v;
  fEnd += v;
  return *this;
}

YDLine3D& YDLine3D::operator-=(const YDPoint3D& v) {
  fStart -= v;
  fEnd -= v;
  return *this;
}

YDLine3D& YDLine3D::operator*=(double s) {
  fStart *= s;
  fEnd *= s;
  return *this;
}

YDLine3D& YDLine3D::operator/=(double s) {
  fStart /= s;
  fEnd /= s;
  return *this;
}

void YDLine3D::GetDirection(YDPoint3D& out) const { out = (fEnd - fStart).GetNormalized(); }

void YDLine3D::GetMidPoint2D(YDPoint2D& out) const { out = ((fStart + fEnd) / 2).AsPoint2D(); }

void YDLine3D::PointAtDistance(double distance, YDPoint3D& out) const {
  YDPoint3D d;
  GetDirection(d);
  // The distance is measured in space from the start and is not clamped, so it can pass the end or
  // go behind the start.
  out = fStart + d * distance;
}

void YDLine3D::ProjectPoint(const YDPoint3D& p, YDPoint3D& out) const {
  const YDPoint3D d = fEnd - fStart;
  const double l2 = d.LengthSquared();
  // Guards the division below; a line without length projects everything onto its start.
  if (FineIsZero(l2)) {
    out = fStart;
    return;
  }
  // The quotient is the fraction along the line, found without a square root. On (0,0,0) to
  // (10,0,0), the point (4,3,0) gives 40 / 100 = 0.4. It is not limited to 0 and 1.
  out = fStart + d * ((p - fStart).DotProduct(d) / l2);
}

double YDLine3D::DistanceToLine(const YDPoint3D& p) const {
  const YDPoint3D d = fEnd - fStart;
  const double l = d.Length();
  if (l == 0) return p.DistanceTo(fStart);
  // The cross product's length is the area of a parallelogram on the line, and dividing by the
  // base leaves its height, which is the distance.
  return d.CrossProduct(fStart - p).Length() / l;
}

double YDLine3D::HeightAtPoint(const YDPoint3D& p) const {
  return HeightAtPoint3D(fStart.x, fStart.y, fStart.z, fEnd.x, fEnd.y, fEnd.z, p.x, p.y);
}

double HeightAtPoint3D(double x1, double y1, double z1, double x2, double y2, double z2, double px, double py) {
  // Plan distances carry no sign, so the point is expected between the two ends in plan.
  const double g = Distance2D(x1, y1, x2, y2), f = Distance2D(x1, y1, px, py);
  // A vertical line has no single height at its plan position; the lower end is used.
  if (g < kEpsilon2D) return std::min(z1, z2);
  // Both branches climb from the lower end. With a plan length of 8 and the point 2 from the
  // start, heights 2 to 6 give 3, and heights 6 to 2 give 5.
  if (z1 <= z2) return f / g * (z2 - z1) + z1;
  return (g - f) / g * (z1 - z2) + z2;
}

bool YDLine3D::IsNearStart(const YDPoint3D& p, double eps) const { return MathUtils::IsNearlyEqual(p, fStart, eps); }

bool YDLine3D::IsNearEnd(const YDPoint3D& p, double eps) const { return MathUtils::IsNearlyEqual(p, fEnd, eps); }

bool YDLine3D::IsPointOnSegment(const YDPoint3D& p, double eps, double epsAngle) const {
  const YDPoint3D d = fEnd - fStart;
  return IsPointOnSegment3D(p, fStart, fEnd, d, d.LengthSquared(), eps, epsAngle);
}

// The direction and lengthSquared arguments must belong to a and b; they are passed in, not
// derived here.
bool IsPointOnSegment3D(const YDPoint3D& p, const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& direction,
                        double lengthSquared, double eps, double epsAngle) {
  const double eps2 = eps * eps;
  if (MathUtils::IsNearlyEqual(lengthSquared, 0, eps2)) return MathUtils::IsNearlyEqual(p, a, eps);
  // Tested before the cosine, because p - a has no dependable direction when p is almost at a.
  if (MathUtils::IsNearlyEqual(p, a, eps)) return true;
  const double cosine = direction.GetNormalized().DotProduct((p - a).GetNormalized());
  // The tolerance epsAngle applies to the cosine, not to an angle. A point behind a has a cosine
  // near -1 and is rejected here.
  if (!MathUtils::IsNearlyEqual(cosine, 1, epsAngle)) return false;
  // Being no farther from either end than the full length rules out points past b.
  return MathUtils::IsLessOrNearlyEqual(p.DistanceSquaredTo(a), lengthSquared, eps2) &&
         MathUtils::IsLessOrNearlyEqual(p.DistanceSquaredTo(b), lengthSquared, eps2);
}

bool YDLine3D::IsPointOnSegmentInPlan(const YDPoint3D& p, double eps, bool includeEnds) const {
  const YDPoint2D s = fStart.AsPoint2D(), e = fEnd.AsPoint2D();
  if (!p.AsPoint2D().IsOnSegment(s, e, eps)) return false;
  // In plan a vertical line shrinks to a point, so membership is decided by the height range
  // alone.
  if (s.DistanceTo(e) < eps) {
    const double zmin = std::min(fStart.z, fEnd.z), zmax = std::max(fStart.z, fEnd.z);
    if (includeEnds)
      return MathUtils::IsGreaterOrNearlyEqual(p.z, zmin, eps) && MathUtils::IsLessOrNearlyEqual(p.z, zmax, eps);
    return MathUtils::IsDefinitelyGreater(p.z, zmin, eps) && MathUtils::IsDefinitelyLess(p.z, zmax, eps);
  }
  if (!includeEnds && IsNearEndPoint(p, eps)) return false;
  return MathUtils::IsNearlyEqual(p.z, HeightAtPoint(p), eps);
}

bool YDLine3D::IntersectLines(const YDLine3D& other, YDPoint3D& out, bool& parallel, double eps,
                              double epsAngle) const {
  // Preset so that a false result can be told apart: parallel is true for parallel lines and false
  // for skew ones.
  parallel = false;
  const YDPoint3D d1 = fEnd - fStart, d2 = other.fEnd - other.fStart;
  const YDPoint3D n = d1.CrossProduct(d2);
  const double nn = n.LengthSquared();
  // The squared cross product grows with both lengths, so a line of zero length also lands here.
  if (MathUtils::IsNearlyEqual(nn, 0, kCrossEpsilon3D)) {
    parallel = true;
    return false;
  }
  const YDPoint3D w = other.fStart - fStart;
  // Lines that meet share a plane, so the vector between their starts must be perpendicular to the
  // common normal.
  if (!MathUtils::IsNearlyEqual(w.GetNormalized().DotProduct(n.GetNormalized()), 0, epsAngle)) return false;
  // The fraction along this line, not limited to the segment. For (0,0,0) to (10,0,0) and (4,-2,0)
  // to (4,2,0) it is 640 / 1600 = 0.4, giving (4,0,0).
  const double t = w.CrossProduct(d2).DotProduct(n) / nn;
  out = fStart + d1 * t;
  return true;
}

}  // namespace YDFC::Math
