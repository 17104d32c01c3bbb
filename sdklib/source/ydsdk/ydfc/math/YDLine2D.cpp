/*
 * Represents a directed line from fStart to fEnd, read as an endless line by some methods and as a
 * bounded segment by others. RelativePoint turns a point into distance along the line and offset
 * to its left, and projection and segment distance build on that. Most intersection queries pass
 * the end points to shared free functions, with the overloads funnelling into one form.
 * CollinearPieces handles overlapping lines.
 */
#include "ydfc/math/YDLine2D.h"

#include <cmath>

#include "ydfc/math/LineIntersection2D.h"

namespace YDFC::Math {

void YDLine2D::GetPoints(YDPoint2D& start, YDPoint2D& end) const {
  start = fStart;
  end = fEnd;
}

void YDLine2D::SetPoints(const YDPoint2D& start, const YDPoint2D& end) {
  fStart = start;
  fEnd = end;
}

void YDLine2D::SetXY(double x1, double y1, double x2, double y2) {
  fStart.SetXY(x1, y1);
  fEnd.SetXY(x2, y2);
}

void YDLine2D::Reverse() {
  const YDPoint2D s = fStart;
  fStart = fEnd;
  fEnd = s;
}

YDLine2D& YDLine2D::operator+=(const YDPoint2D& v) {
  fStart += v;
  fEnd += v;
  return *this;
}

YDLine2D& YDLine2D::operator-=(const YDPoint2D& v) {
  fStart -= v;
  fEnd -= v;
  return *this;
}

// Scales about the origin, so the line moves as well as changing length.
YDLine2D& YDLine2D::operator*=(double s) {
  fStart *= s;
  fEnd *= s;
  return *this;
}

YDLine2D& YDLine2D::operator/=(double s) {
  fStart /= s;
  fEnd /= s;
  return *this;
}

void YDLine2D::RotateAroundDeg(const YDPoint2D& centre, double degrees) {
  fStart.RotateAroundDeg(centre, degrees);
  fEnd.RotateAroundDeg(centre, degrees);
}

void YDLine2D::RotateAroundRad(const YDPoint2D& centre, double radians) {
  fStart.RotateAroundRad(centre, radians);
  fEnd.RotateAroundRad(centre, radians);
}

// Both x values are passed first, then both y values, unsorted.
YDRectangle2D YDLine2D::GetBoundingBox() const { return YDRectangle2D(fStart.x, fEnd.x, fStart.y, fEnd.y); }

YDPoint2D YDLine2D::GetDirection() const { return (fEnd - fStart).GetNormalized(); }

// The pair a, b is the unit normal to the left of the direction, so a * x + b * y + c is a signed
// distance, positive on the left. For (0,2) to (5,2), c is -2 and the point (1,5) gives 3. A line
// of zero length gives three zeros.
void YDLine2D::GetLineEquation(double& a, double& b, double& c) const {
  const YDPoint2D d = GetDirection();
  a = -d.y;
  b = d.x;
  c = -(a * fStart.x + b * fStart.y);
}

YDPoint2D YDLine2D::RelativePoint(const YDPoint2D& pt) const {
  // RelativeToSegment overwrites the point it is called on, so it works on a copy.
  YDPoint2D r(pt);
  r.RelativeToSegment(fStart, fEnd);
  return r;
}

// Not limited to the segment: on (0,0) to (10,0), the point (12,3) projects to (12,0).
YDPoint2D YDLine2D::ProjectPoint(const YDPoint2D& pt) const { return fStart + GetDirection() * RelativePoint(pt).x; }

YDPoint2D YDLine2D::ClosestPointOnSegment(const YDPoint2D& pt) const {
  const double a = pt.DistanceTo(fStart), b = pt.DistanceTo(fEnd), l = GetLength();
  if (a <= l && b <= l) return ProjectPoint(pt);
  return a < b ? fStart : fEnd;
}

YDPoint2D YDLine2D::ClosestPointAndDistance(const YDPoint2D& pt, double& distSquared) const {
  return ClosestPointOnSegment2D(pt, fStart, fEnd, distSquared);
}

bool YDLine2D::ClosestPointWithin(const YDPoint2D& pt, YDPoint2D& out, double eps) const {
  return ClosestPointOnSegmentWithin(pt, fStart, fEnd, out, eps);
}

double YDLine2D::DistanceToLine(const YDPoint2D& pt) const {
  return DistancePointLine2D(pt.x, pt.y, fStart.x, fStart.y, fEnd.x, fEnd.y);
}

double YDLine2D::DistanceToSegment(const YDPoint2D& pt) const {
  // The distance along the line picks the nearest part: before the start, past the end or between.
  // On (0,0) to (10,0), the point (13,4) has r.x = 13, so its distance is 5, measured to the end.
  const YDPoint2D r = RelativePoint(pt);
  const double l = GetLength();
  if (r.x > l) return pt.DistanceTo(fEnd);
  if (r.x < 0) return pt.DistanceTo(fStart);
  return DistanceToLine(pt);
}

double YDLine2D::AngleToLineDeg(const YDLine2D& other) const {
  const double m = other.GetLength();
  // A line without length has no direction and would divide by zero below, so it counts as
  // parallel.
  if (std::fabs(m) <= 1e-13) return 0;
  const YDPoint2D p1 = ProjectPoint(other.fStart), p2 = ProjectPoint(other.fEnd);
  // Projected length over real length is the cosine, so the result lies between 0 and 90 degrees
  // and ignores which way the lines point. A line from (0,0) to (3,4) against the x axis gives
  // 0.6, about 53.13 degrees.
  double k = p1.DistanceTo(p2) / m;
  // Nearly parallel lines count as parallel.
  if (k + 1e-5 > 1) k = 1;
  return MathUtils::RadToDeg(std::acos(k));
}

bool YDLine2D::IsPointOnSegment(const YDPoint2D& pt, double eps) const { return pt.IsOnSegment(fStart, fEnd, eps); }

bool YDLine2D::IsNearEndPoint(const YDPoint2D& pt, double eps) const {
  return IsNearStart(pt, eps) || IsNearEnd(pt, eps);
}

bool YDLine2D::IsPointOnLeft(const YDPoint2D& pt) const { return IsLeftOfSegment2D(pt, fStart, fEnd); }

bool YDLine2D::AreOnSameSide(const YDPoint2D& p1, const YDPoint2D& p2) const {
  return AreOnSameSide(p1.x, p1.y, p2.x, p2.y);
}

bool YDLine2D::AreOnSameSide(double x1, double y1, double x2, double y2) const {
  double a, b, c;
  GetLineEquation(a, b, c);
  // A point exactly on the line counts with the left side.
  return (a * x1 + b * y1 + c >= 0) == (a * x2 + b * y2 + c >= 0);
}

bool YDLine2D::IntersectLines(const YDLine2D& other, YDPoint2D& pt) const {
  return IntersectLines(other.fStart, other.fEnd, pt);
}

bool YDLine2D::IntersectLines(const YDPoint2D& p, const YDPoint2D& q, YDPoint2D& pt) const {
  bool onBoth;
  return IntersectLines(p, q, pt, onBoth);
}

bool YDLine2D::IntersectLines(const YDLine2D& other, YDPoint2D& pt, bool& onBoth) const {
  return IntersectLines(other.fStart, other.fEnd, pt, onBoth);
}

// The other three overloads end up here. A true result says only that the lines are not parallel;
// whether the crossing lies on both segments is told by onBoth.
bool YDLine2D::IntersectLines(const YDPoint2D& p, const YDPoint2D& q, YDPoint2D& pt, bool& onBoth) const {
  bool parallel, onFirst, onSecond;
  IntersectLines2D(fStart, fEnd, p, q, pt, parallel, onFirst, onSecond);
  onBoth = onFirst && onSecond;
  return !parallel;
}

bool YDLine2D::IntersectSegments(const YDLine2D& other, YDPoint2D& pt) const {
  return IntersectSegments(other.fStart, other.fEnd, pt);
}

bool YDLine2D::IntersectSegments(const YDPoint2D& p, const YDPoint2D& q, YDPoint2D& pt) const {
  bool onBoth;
  // The order matters: onBoth is read only after the call has set it.
  return IntersectLines(p, q, pt, onBoth) && onBoth;
}

bool YDLine2D::SegmentsIntersect(const YDLine2D& other, double eps) const {
  return SegmentsIntersect2D(fStart, fEnd, other.fStart, other.fEnd, eps);
}

bool YDLine2D::SegmentsIntersect(const YDPoint2D& p, const YDPoint2D& q, double eps) const {
  return SegmentsIntersect2D(fStart, fEnd, p, q, eps);
}

bool YDLine2D::IntersectSegmentsEps(const YDLine2D& other, YDPoint2D& pt, bool& flag, double eps) const {
  return IntersectSegmentsEps2D(fStart, fEnd, other.fStart, other.fEnd, pt, flag, eps);
}

bool YDLine2D::CollinearPieces(const YDLine2D& other, std::vector<YDLine2D>& pieces) const {
  // Cleared first, so a false result always comes with an empty list.
  pieces.clear();
  const double cross = GetDirection().CrossProduct(other.GetDirection());
  // The cross product of unit directions is the sine of the angle, so about 0.57 degrees of
  // deviation passes. Lines running in opposite directions pass too.
  if (!MathUtils::IsNearlyEqual(cross, 0, 0.01)) return false;
  const YDLine2D& a = *this;
  const YDLine2D& b = other;
  const bool bs = b.fStart.IsOnSegment(a.fStart, a.fEnd, kEpsilon2D);
  const bool be = b.fEnd.IsOnSegment(a.fStart, a.fEnd, kEpsilon2D);
  const bool as = a.fStart.IsOnSegment(b.fStart, b.fEnd, kEpsilon2D);
  const bool ae = a.fEnd.IsOnSegment(b.fStart, b.fEnd, kEpsilon2D);
  // The other line lies wholly on this one, and the pieces are what remains of this line on either
  // side: 0 to 10 with 3 to 6 gives 0 to 3 and 6 to 10. This case must be tested first, because
  // shared end points would also satisfy the cases below.
  if (bs && be) {
    const double ts = a.RelativePoint(b.fStart).x, te = a.RelativePoint(b.fEnd).x;
    // Comparing positions along this line keeps the pieces in its direction even if the other line
    // runs backwards. A shared end point gives a piece of almost no length.
    if (te > ts) {
      pieces.emplace_back(a.fStart, b.fStart);
      pieces.emplace_back(b.fEnd, a.fEnd);
    } else {
      pieces.emplace_back(a.fStart, b.fEnd);
      pieces.emplace_back(b.fStart, a.fEnd);
    }
    return true;
  }
  // This line starts on the other one. It is returned whole if it also ends there; otherwise the
  // piece runs to the other line's end that lies on it, so 0 to 10 with -5 to 4 gives 0 to 4.
  if (as) {
    if (ae)
      pieces.push_back(a);
    else
      pieces.emplace_back(a.fStart, bs ? b.fStart : b.fEnd);
    return true;
  }
  if (ae) {
    pieces.emplace_back(bs ? b.fStart : b.fEnd, a.fEnd);
    return true;
  }
  return false;
}

}  // namespace YDFC::Math
