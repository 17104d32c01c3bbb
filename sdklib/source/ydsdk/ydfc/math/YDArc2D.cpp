/*
 * Keeps a circular arc as centre, radius, start angle and signed sweep in degrees, with both end
 * points stored alongside. Each Set form fills all of these fields together, because the other
 * methods read angles or end points as suits them. A positive sweep runs counterclockwise and a
 * negative one clockwise. Turned makes the points along the arc, OnArc decides membership, and the
 * two polygon methods split the sweep into equal pieces.
 */
#include "ydfc/math/YDArc2D.h"

#include <cmath>

#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

void YDArc2D::Set(const YDPoint2D& center, double radius, double startAngle, double sweepAngle) {
  fCenter = center;
  // Whole turns are removed from the start angle, so -90 becomes 270 and 360 becomes 0. The sweep
  // is stored as given and may exceed a turn.
  double s = startAngle;
  while (s < 0) s += 360;
  while (MathUtils::IsGreaterOrNearlyEqual(s, 360, kEpsilon2D)) s -= 360;
  const double sr = s * kDegToRad, er = (s + sweepAngle) * kDegToRad;
  fStartPoint = center + YDPoint2D(std::cos(sr), std::sin(sr)) * radius;
  fEndPoint = center + YDPoint2D(std::cos(er), std::sin(er)) * radius;
  fRadius = radius;
  fStartAngle = s;
  fSweepAngle = sweepAngle;
}

void YDArc2D::Set(const YDPoint2D& start, const YDPoint2D& through, const YDPoint2D& end) {
  fStartPoint = start;
  fEndPoint = end;
  CircumcenterViaHost(fCenter, start, through, end);
  fRadius = fCenter.DistanceTo(fStartPoint);
  // The start angle and a first sweep must be stored before the IsPointOnArc call below, which
  // reads them along with centre and radius.
  fStartAngle = (start - fCenter).GetAngle360();
  const double e = (end - fCenter).GetAngle360();
  fSweepAngle = e - fStartAngle;
  if (e < fStartAngle) fSweepAngle += 360;
  // The first guess is the counterclockwise way from start to end. If through is not on it, the
  // arc runs the other way: start at 0, through at 270 and end at 180 degrees turn a sweep of 180
  // into -180.
  if (!IsPointOnArc(through, kEpsilon2D)) fSweepAngle -= 360;
}

void YDArc2D::GetCenterRadius(YDPoint2D& center, double& radius) const {
  center = fCenter;
  radius = fRadius;
}

void YDArc2D::Get(YDPoint2D& center, double& radius, double& startAngle, double& sweepAngle) const {
  center = fCenter;
  radius = fRadius;
  startAngle = fStartAngle;
  sweepAngle = fSweepAngle;
}

void YDArc2D::GetStartMidEnd(YDPoint2D& start, YDPoint2D& middle, YDPoint2D& end) const {
  start = fStartPoint;
  middle = GetMidPoint();
  end = fEndPoint;
}

// Carries the sign of the sweep, so a clockwise arc has a negative length.
double YDArc2D::GetArcLength() const { return fSweepAngle * kDegToRad * fRadius; }

// Takes the shorter way round from the start point, whatever the sweep, so the result is at most
// half the circumference.
double YDArc2D::ArcLengthToPoint(const YDPoint2D& pt) const {
  const double c = (pt - fCenter).GetNormalized().DotProduct((fStartPoint - fCenter).GetNormalized());
  return std::acos(c) * fRadius;
}

// The difference is not wrapped: a start at 350 and a point at 10 degrees give -340, not 20.
double YDArc2D::AngleToPointDeg(const YDPoint2D& pt) const {
  return (pt - fCenter).GetAngle360() - (fStartPoint - fCenter).GetAngle360();
}

YDPoint2D YDArc2D::GetMidPoint() const {
  const YDPoint2D v = fEndPoint - fStartPoint;
  const YDPoint2D n = YDPoint2D(-v.y, v.x).GetNormalized();
  // The chord's perpendicular through the centre meets the circle at two opposite points; the one
  // on the arc is its middle.
  const YDPoint2D c = fCenter + n * fRadius;
  if (IsPointOnArc(c, kEpsilon2D)) return c;
  return fCenter - n * fRadius;
}

// Positive radians turn counterclockwise, the opposite sense to YDPoint2D::RotateAroundRad.
YDPoint2D YDArc2D::Turned(const YDPoint2D& p, double radians) const {
  const double dx = p.x - fCenter.x, dy = p.y - fCenter.y;
  const double c = std::cos(radians), s = std::sin(radians);
  return fCenter + YDPoint2D(dx * c - dy * s, dx * s + dy * c);
}

YDPoint2D YDArc2D::PointAtLength(double length) const { return Turned(fStartPoint, length / fRadius); }

YDPoint2D YDArc2D::PointAtAngleDeg(double degrees) const { return Turned(fStartPoint, degrees * kDegToRad); }

YDPoint2D YDArc2D::ProjectOnCircle(const YDPoint2D& pt) const {
  // The centre itself has no direction to project along, so the start point stands in.
  if (pt.DistanceTo(fCenter) < kFineEpsilon) return fStartPoint;
  return fCenter + (pt - fCenter).GetNormalized() * fRadius;
}

YDPoint2D YDArc2D::ClosestPointOnArc(const YDPoint2D& pt) const {
  if (pt.DistanceTo(fCenter) < kFineEpsilon) return fStartPoint;
  // The angle from the start is wrapped to the side the sweep runs to. With start 350, sweep 40
  // and a point at 10 degrees, -340 becomes 20, which is within 40.
  double a = (pt - fCenter).GetAngle360() - fStartAngle;
  const double s = fSweepAngle;
  bool within;
  if (s >= 0) {
    if (a < 0) a += 360;
    within = a <= s;
  } else {
    if (a > 0) a -= 360;
    within = a >= s;
  }
  if (within) return fCenter + (pt - fCenter).GetNormalized() * fRadius;
  return pt.DistanceSquaredTo(fStartPoint) < pt.DistanceSquaredTo(fEndPoint) ? fStartPoint : fEndPoint;
}

double YDArc2D::DistanceToCircle(const YDPoint2D& pt) const { return pt.DistanceTo(ProjectOnCircle(pt)); }

bool YDArc2D::OnArc(const YDPoint2D& pt, double eps, double& a) const {
  // When this fails, a stays unset, so callers may read it only after a true result. Here eps is a
  // length; below it is applied to degrees.
  if (!MathUtils::IsNearlyEqual(fCenter.DistanceTo(pt), fRadius, eps)) return false;
  a = (pt - fCenter).GetAngle360() - fStartAngle;
  if (MathUtils::IsDefinitelyGreater(fSweepAngle, 0, eps)) {
    if (a < 0) a += 360;
    return MathUtils::IsGreaterOrNearlyEqual(a, 0, eps) && MathUtils::IsLessOrNearlyEqual(a, fSweepAngle, eps);
  }
  if (a > 0) a -= 360;
  return MathUtils::IsLessOrNearlyEqual(a, 0, eps) && MathUtils::IsGreaterOrNearlyEqual(a, fSweepAngle, eps);
}

bool YDArc2D::IsPointOnArc(const YDPoint2D& pt, double eps) const {
  double a;
  return OnArc(pt, eps, a);
}

bool YDArc2D::IsPointOnArc(const YDPoint2D& pt, double eps, double& length) const {
  double a;
  if (!OnArc(pt, eps, a)) return false;
  length = std::fabs(a * kDegToRad * fRadius);
  return true;
}

// The added one keeps each piece smaller than step and gives at least one piece: sweep 90 with
// step 30 makes four pieces of 22.5 degrees. Callers check first that step is positive.
size_t YDArc2D::PieceCount(double step) const { return size_t(std::fabs(fSweepAngle) / step) + 1; }

void YDArc2D::AddToPolygon(YDPolygon2D& polygon, double step) const {
  if (!(step > 0)) return;
  const size_t count = PieceCount(step);
  const double sweep = fSweepAngle * kDegToRad;
  // Distance from the centre to the tangents' crossing, over the radius.
  const double h = std::cos(fSweepAngle / double(count) * 0.5 * kDegToRad);
  polygon.AddVertex(fStartPoint, kVertexCorner, 0);
  YDPoint2D previous = fStartPoint;
  for (size_t k = 1; k <= count; ++k) {
    // The last piece ends on the stored end point, so rounding in Turned cannot leave the outline
    // short of it.
    const YDPoint2D next = k == count ? fEndPoint : Turned(fStartPoint, sweep * double(k) / double(count));
    const YDPoint2D bisector =
        ((previous - fCenter).GetNormalized() + (next - fCenter).GetNormalized()).GetNormalized();
    // The tangents at a piece's two ends cross on its bisector at radius / cos(half the piece). A
    // 45 degree piece has h = 0.924, so its arc vertex lies 1.082 radii from the centre.
    polygon.AddVertex(fCenter + bisector * (fRadius / h), kVertexArc, fRadius);
    polygon.AddVertex(next, kVertexCorner, 0);
    previous = next;
  }
}

// Adds plain corners on the arc, giving chords in place of arc vertices. Without ends, a single
// piece adds nothing.
void YDArc2D::AddToPolygonOpt(YDPolygon2D& polygon, bool withEnds, double step) const {
  if (!(step > 0)) return;
  const size_t count = PieceCount(step);
  const double sweep = fSweepAngle * kDegToRad;
  if (withEnds) polygon.AddVertex(fStartPoint, kVertexCorner, 0);
  for (size_t k = 1; k < count; ++k)
    polygon.AddVertex(Turned(fStartPoint, sweep * double(k) / double(count)), kVertexCorner, 0);
  if (withEnds) polygon.AddVertex(fEndPoint, kVertexCorner, 0);
}

}  // namespace YDFC::Math
