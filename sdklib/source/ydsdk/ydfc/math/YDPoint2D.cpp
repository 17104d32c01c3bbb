/*
 * Provides the point and vector arithmetic of the plane, along with free functions for areas, side
 * tests, interpolation and the circles of a triangle. A point keeps x and y plus a host-format
 * copy that AsHostPoint refreshes on demand. Angles are in degrees unless the name says Rad, and
 * many other methods rest on GetAngleDeg and Normalize. Functions that can fail on degenerate
 * triangles return false before writing their results.
 */
#include "ydfc/math/YDPoint2D.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ydfc/math/YDRectangle2D.h"

namespace YDFC::Math {

void YDPoint2D::SetFromAngleRad(double radians) {
  x = std::cos(radians);
  y = std::sin(radians);
}

void YDPoint2D::SetPolar(double degrees, double length) {
  x = length * std::cos(degrees * kDegToRad);
  y = length * std::sin(degrees * kDegToRad);
}

// The pointer leads into this object, so it lasts no longer than the object does. Writing through
// it leaves x and y unchanged, and the next call overwrites what was written.
WorldPt* YDPoint2D::AsHostPoint() {
  fHostPt.y = y;
  fHostPt.x = x;
  return &fHostPt;
}

const WorldPt* YDPoint2D::AsHostPoint() const {
  // Refreshed on each call, since changes to x and y do not update the host copy. Even this const
  // form writes to the object.
  fHostPt.y = y;
  fHostPt.x = x;
  return &fHostPt;
}

YDPoint2D& YDPoint2D::operator+=(const YDPoint2D& p) {
  x += p.x;
  y += p.y;
  return *this;
}

YDPoint2D& YDPoint2D::operator-=(const YDPoint2D& p) {
  x -= p.x;
  y -= p.y;
  return *this;
}

YDPoint2D& YDPoint2D::operator*=(double s) {
  x *= s;
  y *= s;
  return *this;
}

YDPoint2D& YDPoint2D::operator/=(double s) {
  x /= s;
  y /= s;
  return *this;
}

double YDPoint2D::Length() const { return std::sqrt(x * x + y * y); }

double YDPoint2D::DistanceTo(double px, double py) const { return std::sqrt(DistanceSquaredTo(px, py)); }

double YDPoint2D::DistanceSquaredTo(double px, double py) const {
  const double dx = px - x, dy = py - y;
  return dx * dx + dy * dy;
}

bool YDPoint2D::IsNear(const YDPoint2D& p, double eps) const { return DistanceSquaredTo(p) < eps * eps; }

// Equality means closer than kEpsilon2D, so it is not transitive: a may equal b and b equal c
// while a and c differ.
bool YDPoint2D::operator==(const YDPoint2D& p) const { return DistanceSquaredTo(p) < kEpsilon2D * kEpsilon2D; }

void YDPoint2D::Normalize() {
  double length;
  Normalize(length);
}

void YDPoint2D::Normalize(double& length) {
  length = Length();
  // A zero vector stays zero and reports length 0, which spares callers a division by zero but
  // means the result is not always a unit vector.
  if (length > 0) {
    x /= length;
    y /= length;
  }
}

YDPoint2D YDPoint2D::GetNormalized() const {
  YDPoint2D p(*this);
  p.Normalize();
  return p;
}

YDPoint2D YDPoint2D::GetNormalized(double& length) const {
  YDPoint2D p(*this);
  p.Normalize(length);
  return p;
}

// Turns the other vector clockwise by 90 degrees: (1,0) becomes (0,-1). The copies allow other to
// be this same object.
void YDPoint2D::SetPerpendicularOf(const YDPoint2D& other) {
  const double ox = other.x, oy = other.y;
  x = oy;
  y = -ox;
}

// Two texts differ on a vector shorter than 1e-13: the data tool's callers
// read "0 for such a vector", the point class's own algorithm keeps c = 1
// there and so answers 180 or -180 when x < 0 (0 only for x >= 0 or an
// exact zero). The point class defines it; its algorithm is kept.
double YDPoint2D::GetAngleDeg() const {
  // The result lies above -180 and up to 180 degrees, counterclockwise from the x axis.
  const double len = std::sqrt(x * x + y * y);
  double c = 1;
  if (len > 1e-13) {
    c = x / len;
    // A vertical vector is answered here because the formula below divides by c.
    if (c == 0) return y > 0 ? 90 : -90;
  }
  // The absolute value keeps rounding in c from giving the root a negative argument. For x < 0 the
  // cosine is negative, and so is base.
  const double base = std::atan(std::sqrt(std::fabs(1 - c * c)) / c) * kRadToDeg;
  if (x < 0) {
    // Shifts base into the left half plane: (-1,1) has base -45 and gives 135, while (-1,-1) gives
    // -135.
    double r = base;
    if (y > 0)
      r = base + 180;
    else if (y < 0)
      r = -(base + 180);
    // Reached with y = 0, where base is zero; the vector points along the negative x axis.
    if (r == 0) r = 180;
    return r;
  }
  return (x > 0 && y < 0) ? -base : base;
}

// Moves negative angles up a turn, so -90 becomes 270. YDArc2D measures its angles on this scale.
double YDPoint2D::GetAngle360() const {
  const double a = GetAngleDeg();
  return a < 0 ? a + 360 : a;
}

namespace {

// The cosine of the angle between two vectors; false when their length
// product is too small to give a direction.
bool AngleCosine(const YDPoint2D& a, const YDPoint2D& b, bool areUnit, double& c) {
  // Unit vectors have a length product of 1, so their lengths need not be computed.
  const double d = areUnit ? 1.0 : a.Length() * b.Length();
  if (!MathUtils::IsDefinitelyGreater(d, 0, kEpsilon2D)) return false;
  c = a.DotProduct(b) / d;
  return true;
}

}  // namespace

double YDPoint2D::AngleBetweenDeg(const YDPoint2D& other) const {
  double c = 0;
  // Rounding can push the cosine just past 1 or -1, where acos is undefined, so both limits are
  // answered directly. The angle has no sign, and a vector too short to have a direction gives 0.
  if (!AngleCosine(*this, other, false, c) || c >= 1) return 0;
  if (c <= -1) return 180;
  return std::acos(c) * kRadToDeg;
}

void YDPoint2D::RotateAroundDeg(const YDPoint2D& centre, double degrees) {
  RotateAroundRad(centre, degrees * kDegToRad);
}

// Positive angles turn clockwise with y upwards: (1,0) about the origin by 90 degrees becomes
// (0,-1).
void YDPoint2D::RotateAroundRad(const YDPoint2D& centre, double radians) {
  const double dx = x - centre.x, dy = y - centre.y;
  const double s = std::sin(radians), k = std::cos(radians);
  // Copied before x and y change, so the centre may be this very point.
  const double cx = centre.x, cy = centre.y;
  x = cx + k * dx + s * dy;
  y = cy - s * dx + k * dy;
}

// Replaces the point with its distance along a to b and its offset, positive on the left. For a =
// (0,0) and b = (0,10), the point (-2,3) becomes (3,2).
void YDPoint2D::RelativeToSegment(const YDPoint2D& a, const YDPoint2D& b) {
  const YDPoint2D v = *this - a;
  const YDPoint2D w = b - a;
  const double r = v.Length();
  const double t = (v.GetAngleDeg() - w.GetAngleDeg()) * kDegToRad;
  x = r * std::cos(t);
  y = r * std::sin(t);
}

bool YDPoint2D::IsOnSegment(const YDPoint2D& a, const YDPoint2D& b, double eps) const {
  // The detour through the point may exceed the segment's length by less than eps, which allows
  // about half of eps past either end.
  if (!(std::fabs(a.DistanceTo(b) - (a.DistanceTo(*this) + DistanceTo(b))) < eps)) return false;
  YDPoint2D rel(*this);
  rel.RelativeToSegment(a, b);
  // The detour test alone is weak near the middle: on a length of 10 with eps 0.001, a point 0.05
  // to the side adds only 0.0005. The sideways offset is therefore checked as well.
  return std::fabs(rel.y) < eps;
}

bool YDPoint2D::IsOnSegmentBox(const YDPoint2D& a, const YDPoint2D& b, double eps) const {
  const YDRectangle2D box(a.x, b.x, a.y, b.y);
  // A horizontal or vertical segment has a box with almost no width or height, so it takes the
  // distance-based test instead.
  if (MathUtils::IsNearlyEqual(box.GetWidth(), 0, eps) || MathUtils::IsNearlyEqual(box.GetHeight(), 0, eps))
    return IsOnSegment(a, b, eps);
  if (!box.IsPointInside(*this, eps)) return false;
  const double l2 = a.DistanceSquaredTo(b);
  if (!(l2 > eps * eps)) return false;
  // The cross product is the distance from the line times the segment length. Squaring it and
  // dividing by l2 gives the squared distance without a root.
  const double k = (a.y - y) * (b.x - a.x) - (b.y - a.y) * (a.x - x);
  return k * k / l2 < eps * eps;
}

double SignedTriangleArea2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3) {
  return SignedTriangleArea2D(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

double SignedTriangleArea2D(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Positive when the points run counterclockwise: (0,0), (1,0), (0,1) gives 0.5.
  return ((x1 * y2 + x2 * y3 + x3 * y1) - (y1 * x2 + y2 * x3 + y3 * x1)) / 2;
}

// The sides must be able to form a triangle, or the root gets a negative argument. Sides 3, 4 and
// 5 give s = 6 and area 6.
double HeronArea(double a, double b, double c) {
  const double s = (a + b + c) / 2;
  return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

double Distance2D(double x1, double y1, double x2, double y2) { return std::sqrt(DistanceSquared2D(x1, y1, x2, y2)); }

double DistanceSquared2D(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return dx * dx + dy * dy;
}

double InterpolateAlongEdge(double x1, double y1, double v1, double x2, double y2, double v2, const YDPoint2D& at) {
  const double h = std::hypot(x2 - x1, y2 - y1);
  // An edge this short cannot be divided by, so the smaller of the two values is returned.
  if (h < 1e-7) return std::min(v1, v2);
  const double d = std::hypot(at.x - x1, at.y - y1);
  // Both forms add to the smaller value. Values 2 and 6 on an edge of length 8 give 3 at distance
  // 2 from the first end. Distances have no sign, so the point is expected on the edge.
  return v1 <= v2 ? v1 + (v2 - v1) * d / h : v2 + (v1 - v2) * (h - d) / h;
}

// The sign with the 1e-7 tolerance is MathUtils::SignOf, the name the math
// utilities that define it give; some callers know it as SignEps, and the
// defining utilities' name holds.
bool IsLeftTurn2D(const YDPoint2D& a, const YDPoint2D& b) { return MathUtils::SignOf(a.CrossProduct(b)) > 0; }

bool IsLeftOfSegment2D(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b) {
  // Points on the line itself count as left, and if a and b coincide every point does.
  return (p.y - a.y) * (b.x - a.x) >= (b.y - a.y) * (p.x - a.x);
}

bool IsLeftOfDirection2D(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& d) {
  return (p.y - a.y) * d.x >= (p.x - a.x) * d.y;
}

bool ArePointsCollinear2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, double eps) {
  const YDPoint2D u = (p1 - p2).GetNormalized();
  const YDPoint2D v = (p3 - p2).GetNormalized();
  // The cross product of unit vectors is a sine, so eps does not depend on how far apart the
  // points are. If p2 coincides with a neighbour, the vector is zero and the points count as
  // collinear for a positive eps.
  return std::fabs(u.CrossProduct(v)) < eps;
}

double AngleBetweenRad2D(const YDPoint2D& a, const YDPoint2D& b, bool areUnit) {
  double c = 0;
  if (!AngleCosine(a, b, areUnit, c) || c >= 1) return 0;
  if (c <= -1) return kPi;
  return std::acos(c);
}

bool CircumcenterWeights2D(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c, double& w1, double& w2,
                           double& w3) {
  const double pAB = -a.DotProduct(b), pAC = -a.DotProduct(c), pBC = -b.DotProduct(c);
  const double s = pAB * pAC + pBC * pAC + pBC * pAB;
  // Stops before dividing by a vanishing sum and leaves the weights untouched. On success the
  // three weights add up to 1.
  if (std::fabs(s) < kEpsilon2D) return false;
  w1 = pAC * (pAB + pBC) / (2 * s);
  w2 = pAB * (pAC + pBC) / (2 * s);
  w3 = pBC * (pAC + pAB) / (2 * s);
  return true;
}

namespace {

// The three corner products of the circumcentre formula and their sum.
struct CircumTerms {
  double d1, d2, d3, s;
};

// Each d is the dot product of the two edges leaving one corner, zero at a right angle. Their sum
// of pairwise products, s, equals four times the squared area, so it vanishes for collinear
// points.
CircumTerms Circum2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3) {
  CircumTerms k;
  k.d1 = (p3 - p1).DotProduct(p2 - p1);
  k.d2 = (p3 - p2).DotProduct(p1 - p2);
  k.d3 = (p1 - p3).DotProduct(p2 - p3);
  k.s = k.d2 * k.d1 + k.d3 * k.d1 + k.d3 * k.d2;
  return k;
}

}  // namespace

bool Circumcircle2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, YDPoint2D& centre,
                    double& radiusSquared) {
  const CircumTerms k = Circum2D(p1, p2, p3);
  if (std::fabs(k.s) < kEpsilon2D) return false;
  // The centre is a weighted average of the corners. For (0,0), (4,0), (0,3) the terms are 0, 16
  // and 9, so s is 144, the centre is (2,1.5) and the squared radius 6.25.
  centre = (p1 * (k.d1 * k.d2 + k.d1 * k.d3) + p2 * (k.d2 * k.d1 + k.d2 * k.d3) + p3 * (k.d3 * k.d1 + k.d3 * k.d2)) /
           (2 * k.s);
  radiusSquared = p1.DistanceSquaredTo(centre);
  return true;
}

// Finds the centre where two perpendicular bisectors cross, using the host's line intersection.
// The points must not be collinear, as the bisectors would then be parallel.
void CircumcenterViaHost(YDPoint2D& centre, const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3) {
  // Each perpendicular bisector as its chord's midpoint and that point moved
  // along the chord turned by +90 degrees.
  const YDPoint2D v1 = p2 - p1, v2 = p3 - p2;
  const YDPoint2D m1 = (p1 + p2) / 2, m2 = (p2 + p3) / 2;
  const YDPoint2D n1 = m1 + YDPoint2D(-v1.y, v1.x), n2 = m2 + YDPoint2D(-v2.y, v2.x);
  WorldPt result{0, 0};
  bool flag1 = false, flag2 = false;
  JD_LineLineIntersection(gHostCallBack, *m1.AsHostPoint(), *n1.AsHostPoint(), *m2.AsHostPoint(), *n2.AsHostPoint(),
                          &flag1, &flag2, &result);
  centre.SetFromHostPoint(result);
}

bool InradiusSquaredFromSides(double a, double b, double c, double& r2) {
  const double s = (a + b + c) / 2;
  if (std::fabs(s) < kEpsilon2D) return false;
  // Sides 3, 4 and 5 have s = 6, so the result is 3 * 2 * 1 / 6 = 1.
  r2 = (s - a) * (s - b) * (s - c) / s;
  return true;
}

bool InradiusSquared2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, double& r2) {
  return InradiusSquaredFromSides(p1.DistanceTo(p2), p2.DistanceTo(p3), p3.DistanceTo(p1), r2);
}

// Measures how far a triangle is from equilateral: the ratio is 4 for equal sides and grows as the
// triangle gets thinner. Sides 3, 4 and 5 give 6.25 / 1 = 6.25.
bool RadiusRatioSquared2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, double& ratio) {
  YDPoint2D centre;
  double radiusSquared = 0;
  if (!Circumcircle2D(p1, p2, p3, centre, radiusSquared)) return false;
  double r2 = 0;
  if (!InradiusSquared2D(p1, p2, p3, r2)) return false;
  // Keeps the division away from zero. The limit is absolute, so a very small triangle of good
  // shape is refused too.
  if (!(r2 > kEpsilon2D)) return false;
  ratio = radiusSquared / r2;
  return true;
}

}  // namespace YDFC::Math
