/*
 * Works out line and circle geometry in the plan with slope and intercept algebra. UnitDirection
 * carries the direction tests, and Slope and Intercept have no true value for a vertical line, so
 * such lines take a branch of their own in the intersections. The line and circle cases come down
 * to SolveQuadratic, whose order of roots decides which crossing is p1, and they leave both points
 * untouched when there is no crossing.
 */
#include "Lines.h"

#include <cmath>

namespace Shelving {

namespace {
constexpr double kEps = RJCompare::kZeroTolerance;
constexpr double kTangentEps = 1e-5;
double Dot(const YDPoint2D& a, const YDPoint2D& b) { return a.x * b.x + a.y * b.y; }
}  // namespace

YDPoint2D RJLine2D::UnitDirection() const {
  const double dx = GetEnd().x - GetStart().x, dy = GetEnd().y - GetStart().y;
  if (RJCompare::IsZero(dx, kEps) && RJCompare::IsZero(dy, kEps)) return YDPoint2D(0, 0);
  const double length = std::hypot(dx, dy);
  return YDPoint2D(dx / length, dy / length);
}

// Tested on the unit direction, so the tolerance means the same for a short line as for a long
// one.
bool RJLine2D::IsVertical() const { return RJCompare::Equal(std::fabs(UnitDirection().y), 1.0, kEps); }
bool RJLine2D::IsHorizontal() const { return RJCompare::Equal(std::fabs(UnitDirection().x), 1.0, kEps); }

double RJLine2D::Slope() const {
  if (IsVertical()) return 0.0;
  return (GetEnd().y - GetStart().y) / (GetEnd().x - GetStart().x);
}

// A vertical line has its slope taken as 0 and would answer its start's y here, so rule out
// IsVertical before relying on the result.
double RJLine2D::Intercept() const { return GetStart().y - Slope() * GetStart().x; }

// Two unit vectors have a dot product of 1 or -1 when parallel, so unit must have length 1. A line
// that is a point has the zero direction and is parallel to nothing.
bool RJLine2D::IsParallelTo(const YDPoint2D& unit) const {
  return RJCompare::Equal(std::fabs(Dot(UnitDirection(), unit)), 1.0, kEps);
}
bool RJLine2D::IsParallelTo(const RJLine2D& other) const { return IsParallelTo(other.UnitDirection()); }
bool RJLine2D::HasSameDirection(const YDPoint2D& unit) const {
  return RJCompare::Equal(Dot(UnitDirection(), unit), 1.0, kEps);
}
bool RJLine2D::HasSameDirection(const RJLine2D& other) const { return HasSameDirection(other.UnitDirection()); }

// Both ends are tried in turn: a line that is this one reversed meets it at
// both ends, and then the second join (other's start) is the one answered.
bool RJLine2D::JoinPoint(const RJLine2D& other, YDPoint2D& point) const {
  bool joined = false;
  if (GetStart() == other.GetEnd()) {
    point = other.GetEnd();
    joined = true;
  }
  if (GetEnd() == other.GetStart()) {
    point = other.GetStart();
    joined = true;
  }
  return joined;
}

bool RJLine2D::IntersectInfinite(const RJLine2D& other, YDPoint2D& point) const {
  const bool vertical = IsVertical(), otherVertical = other.IsVertical();
  if (!vertical && !otherVertical) {
    // From m1 x + k1 = m2 x + k2, so the slopes must differ; Intersect sends parallel lines to
    // JoinPoint first. For y = x and y = 4 - x this gives x = 4 / 2 = 2.
    const double x = (other.Intercept() - Intercept()) / (Slope() - other.Slope());
    point = YDPoint2D(x, x * other.Slope() + other.Intercept());
  } else if (vertical && !otherVertical) {
    const double x = GetStart().x;
    point = YDPoint2D(x, other.Intercept() + other.Slope() * x);
  } else if (otherVertical && !vertical) {
    const double x = other.GetStart().x;
    point = YDPoint2D(x, Intercept() + Slope() * x);
  }
  return true;
}

bool RJLine2D::Intersect(const RJLine2D& other, YDPoint2D& point) const {
  if (IsParallelTo(other)) return JoinPoint(other, point);
  return IntersectInfinite(other, point);
}

void RJLine2D::Offset(double distance) {
  const YDPoint2D d = UnitDirection();
  // The direction turned a quarter clockwise: a line running along +x with distance 5 shifts by
  // (0, -5).
  const YDPoint2D shift(d.y * distance, -d.x * distance);
  SetPoints(GetStart() + shift, GetEnd() + shift);
}

RJLine2D RJLine2D::FromPointAndVector(const YDPoint2D& start, double factor, const YDPoint2D& vector) {
  return RJLine2D(start, YDPoint2D(start.x + vector.x * factor, start.y + vector.y * factor));
}

void RJLine2D::TransformBy(const YDTransformMatrix& matrix) {
  SetPoints(matrix.TransformPoint2D(GetStart()), matrix.TransformPoint2D(GetEnd()));
}

void RJLine2D::ScaleAboutMidpoint(double sx, double sy) {
  const YDPoint3D mid((GetStart().x + GetEnd().x) / 2, (GetStart().y + GetEnd().y) / 2, 0);
  RJTransformMatrix scale;
  scale.ScaleAboutPoint(mid, sx, sy, 0);
  TransformBy(scale);
}

RJCircle2D::RJCircle2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3) {
  // The centre is where the perpendicular bisectors of p1-p2 and p2-p3 cross. For (0,0), (2,0),
  // (2,2) they run through (1,0) along (0,2) and through (2,1) along (-2,0), meeting at (1,1).
  const YDPoint2D m12((p1.x + p2.x) / 2, (p1.y + p2.y) / 2), m23((p2.x + p3.x) / 2, (p2.y + p3.y) / 2);
  const YDPoint2D d12(p1.y - p2.y, -(p1.x - p2.x)), d23(p2.y - p3.y, -(p2.x - p3.x));
  YDLine2D first(m12, m12 + d12), second(m23, m23 + d23);
  YDPoint2D center(0, 0);
  if (!first.IntersectLines(second, center)) center = YDPoint2D(0, 0);
  SetCenter(center);
  SetRadius(center.DistanceTo(p1));
}

bool RJCircle2D::IntersectVerticalLine(const RJLine2D& line, YDPoint2D& p1, YDPoint2D& p2) const {
  const YDPoint2D c = Center();
  const double r = GetRadius(), x0 = line.GetStart().x;
  double y1 = 0, y2 = 0;
  // The circle's equation with x fixed at x0, as a quadratic in y; p1 gets the larger y. Radius 5
  // about the origin and x0 = 3 give 4 and -4.
  if (!SolveQuadratic(1, -2 * c.y, (x0 - c.x) * (x0 - c.x) + c.y * c.y - r * r, y1, y2)) return false;
  p1 = YDPoint2D(x0, y1);
  p2 = YDPoint2D(x0, y2);
  return true;
}

double RJCircle2D::IntersectNonVerticalLine(const RJLine2D& line, YDPoint2D& p1, YDPoint2D& p2) const {
  const YDPoint2D c = Center();
  const double r = GetRadius(), m = line.Slope(), k = line.Intercept();
  double x1 = 0, x2 = 0;
  // The circle's equation with y replaced by m x + k, as a quadratic in x; p1 gets the larger x,
  // which need not have the larger y.
  if (!SolveQuadratic(m * m + 1, 2 * m * (k - c.y) - 2 * c.x, c.x * c.x + (k - c.y) * (k - c.y) - r * r, x1, x2))
    return 0.0;
  p1 = YDPoint2D(x1, m * x1 + k);
  p2 = YDPoint2D(x2, m * x2 + k);
  return p1.y;
}

bool RJCircle2D::IntersectLine(const RJLine2D& line, YDPoint2D& p1, YDPoint2D& p2) const {
  if (line.IsVertical()) return IntersectVerticalLine(line, p1, p2);
  const YDPoint2D c = Center();
  const double r = GetRadius(), m = line.Slope(), k = line.Intercept();
  double x1 = 0, x2 = 0;
  // Whether the line meets the circle, not the y the branch answers (a
  // crossing at y = 0 is a crossing).
  if (!SolveQuadratic(m * m + 1, 2 * m * (k - c.y) - 2 * c.x, c.x * c.x + (k - c.y) * (k - c.y) - r * r, x1, x2))
    return false;
  IntersectNonVerticalLine(line, p1, p2);
  return true;
}

bool RJCircle2D::IsTangent(const RJLine2D& line) const {
  YDPoint2D p1, p2;
  if (!IntersectLine(line, p1, p2)) return false;
  // Touching means that both crossings fall together. With a = 1, a discriminant of 1e-10 already
  // spreads the roots by 1e-5, the tolerance used here.
  return RJCompare::Equal(p1.x, p2.x, kTangentEps) && RJCompare::Equal(p1.y, p2.y, kTangentEps) &&
         RJCompare::Equal(p1.DistanceTo(Center()), GetRadius(), kTangentEps);
}

bool RJCircle2D::Equals(const RJCircle2D& other) const {
  return RJCompare::Equal(GetRadius(), other.GetRadius(), kEps) && Center() == other.Center();
}

bool RJCircle2D::IntersectCircle(const RJCircle2D& other, double tolerance, YDPoint2D& p1, YDPoint2D& p2) const {
  YDCircle2D copy(*this);
  WorldPt a{}, b{};
  const bool met = copy.IntersectCircle(other, tolerance, a, b);
  // Both points are overwritten even when the circles do not meet.
  p1 = YDPoint2D(a);
  p2 = YDPoint2D(b);
  return met;
}

bool SolveQuadratic(double a, double b, double c, double& r1, double& r2) {
  r1 = r2 = 0;
  const double bb = b * b, ac4 = 4 * a * c;
  // A discriminant slightly below zero through rounding still counts as a double root; it is set
  // to 0 further down so that the square root stays defined.
  if (!(bb > ac4) && !RJCompare::Equal(bb, ac4, kEps)) return false;
  if (!RJCompare::IsPositive(a, kEps)) return false;
  double d = bb - ac4;
  if (d < 0 || RJCompare::IsZero(d, kEps)) d = 0;
  // For 1, -6, 5 the discriminant is 36 - 20 = 16, giving r1 = (4 + 6) / 2 = 5 and r2 = (6 - 4) /
  // 2 = 1.
  r1 = (std::sqrt(d) - b) / (2 * a);
  r2 = (-b - std::sqrt(d)) / (2 * a);
  return true;
}

}  // namespace Shelving
