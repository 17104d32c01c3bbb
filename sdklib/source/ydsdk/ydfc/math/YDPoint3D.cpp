/*
 * Gives a 3D point its compound arithmetic, lengths and normalisation, and builds plane, triangle
 * and circle queries on them. The queries treat differences of points as vectors and compare their
 * products with a tolerance from the caller or a fixed epsilon. The circle queries return false
 * for a degenerate triangle and then leave their outputs unwritten. The point-in-triangle test
 * first reduces a collapsed triangle to a point or a segment, because its angle sum needs a real
 * area.
 */
#include "ydfc/math/YDPoint3D.h"

#include <algorithm>
#include <cmath>

#include "ydfc/math/YDLine3D.h"

namespace YDFC::Math {

// Refreshes fHostPt from x, y and z on each call. The pointer leads into this object, so it lives
// no longer than the point, and a write through it does not reach x, y or z.
WorldPt3* YDPoint3D::AsHostPoint() {
  fHostPt = WorldPt3{x, y, z};
  return &fHostPt;
}

const WorldPt3* YDPoint3D::AsHostPoint() const {
  fHostPt = WorldPt3{x, y, z};
  return &fHostPt;
}

YDPoint3D& YDPoint3D::operator+=(const YDPoint3D& p) {
  x += p.x;
  y += p.y;
  z += p.z;
  return *this;
}

YDPoint3D& YDPoint3D::operator-=(const YDPoint3D& p) {
  x -= p.x;
  y -= p.y;
  z -= p.z;
  return *this;
}

YDPoint3D& YDPoint3D::operator*=(double s) {
  x *= s;
  y *= s;
  z *= s;
  return *this;
}

// There is no zero check here; Normalize tests the length before it divides.
YDPoint3D& YDPoint3D::operator/=(double s) {
  x /= s;
  y /= s;
  z /= s;
  return *this;
}

YDPoint3D& YDPoint3D::operator+=(const YDPoint2D& p) {
  x += p.x;
  y += p.y;
  return *this;
}

YDPoint3D& YDPoint3D::operator-=(const YDPoint2D& p) {
  x -= p.x;
  y -= p.y;
  return *this;
}

double YDPoint3D::Length() const { return std::sqrt(LengthSquared()); }

double YDPoint3D::DistanceTo(double px, double py, double pz) const {
  return std::sqrt(DistanceSquaredTo(px, py, pz));
}

double YDPoint3D::DistanceSquaredTo(double px, double py, double pz) const {
  const double dx = px - x, dy = py - y, dz = pz - z;
  return dx * dx + dy * dy + dz * dz;
}

// Compared in 2D, so z plays no part. The test is strict: with eps 0 even an identical point is
// not near.
bool YDPoint3D::IsNear(const YDPoint2D& p, double eps) const { return AsPoint2D().DistanceSquaredTo(p) < eps * eps; }

void YDPoint3D::Normalize() {
  double length;
  Normalize(length);
}

// length receives the value from before the scaling: (3, 0, 4) gives 5 and becomes (0.6, 0, 0.8).
// A zero vector stays zero, which the callers below rely on.
void YDPoint3D::Normalize(double& length) {
  length = Length();
  if (length > 0) *this /= length;
}

YDPoint3D YDPoint3D::GetNormalized() const {
  YDPoint3D p(*this);
  p.Normalize();
  return p;
}

YDPoint3D YDPoint3D::GetNormalized(double& length) const {
  YDPoint3D p(*this);
  p.Normalize(length);
  return p;
}

// The plane passes through q and is spanned by u and v, which must not be parallel: their zero
// cross product would stay zero and let every p pass for a positive angleEps.
bool IsPointOnPlane3D(const YDPoint3D& p, const YDPoint3D& q, const YDPoint3D& u, const YDPoint3D& v, double distEps,
                      double angleEps) {
  return IsPointOnPlaneNormal3D(p, q, u.CrossProduct(v).GetNormalized(), distEps, angleEps);
}

bool IsPointOnPlaneNormal3D(const YDPoint3D& p, const YDPoint3D& q, const YDPoint3D& n, double distEps,
                            double angleEps) {
  const YDPoint3D d = p - q;
  if (MathUtils::IsNearlyEqual(d.LengthSquared(), 0, distEps * distEps)) return true;
  // With a unit n this is the sine of the angle between d and the plane, so the height allowed
  // grows with the distance from q: at angleEps 0.01, a point 100 away may lie almost 1 off the
  // plane.
  return std::fabs(d.GetNormalized().DotProduct(n)) < angleEps;
}

namespace {

// acos of a dot product of unit vectors. Rounding can leave it a hair outside
// [-1, 1] (a point on an edge, such as (7, 3) on the hypotenuse of the unit
// triangle scaled by 10, gives -1.0000000000000002): the raw acos is then NaN
// and the point would be answered outside while its neighbours on the same
// edge are inside. Clamped, it is the limiting angle it means.
double UnitAcos(double c) { return std::acos(std::clamp(c, -1.0, 1.0)); }

}  // namespace

bool IsPointInTriangle3D(const YDPoint3D& p, const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c,
                         double distEps, double angleEps) {
  if (MathUtils::IsNearlyEqual(a, b, distEps) && MathUtils::IsNearlyEqual(b, c, distEps))
    return MathUtils::IsNearlyEqual(p, a, distEps);
  const YDPoint3D n = (a - b).CrossProduct(c - b);
  // Too little area for a usable angle sum, so the triangle counts as its longest side.
  if (n.LengthSquared() < kCrossEpsilon3D) {
    YDLine3D side;
    LongestSide3D(side, a, b, c);
    return side.IsPointOnSegment(p, distEps, angleEps);
  }
  const YDPoint3D ua = (a - p).GetNormalized(), ub = (b - p).GetNormalized(), uc = (c - p).GetNormalized();
  // Seen from a point inside, the corners span a full turn, as with 3 * 120 degrees at the centre
  // of an equilateral triangle. From outside, or off the plane, the sum is smaller.
  const double sum = UnitAcos(ub.DotProduct(uc)) + UnitAcos(ua.DotProduct(ub)) + UnitAcos(ua.DotProduct(uc));
  if (std::fabs(sum - kTwoPi) < angleEps) return true;
  // At a corner one direction is the zero vector, its two angles come out as 90 degrees each and
  // the sum misses the full turn, so corners need their own test.
  return MathUtils::IsNearlyEqual(p, a, distEps) || MathUtils::IsNearlyEqual(p, b, distEps) ||
         MathUtils::IsNearlyEqual(p, c, distEps);
}

double TriangleArea3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c) {
  return (b - a).CrossProduct(c - a).Length() / 2;
}

double SignedTriangleArea3D(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                            double z3) {
  const YDPoint3D p1(x1, y1, z1), p2(x2, y2, z2), p3(x3, y3, z3);
  const YDPoint3D n = (p2 - p1).CrossProduct(p3 - p1);
  const double area = n.Length() / 2;
  // The size is the full 3D area; z gives just the sign. (0,0,0), (1,0,0), (0,1,0) yields 0.5 and
  // the reverse order -0.5. A triangle standing upright, with n.z 0, counts as positive.
  return n.z < 0 ? -area : area;
}

bool Circumcircle3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, YDPoint3D& centre,
                    double& radiusSquared) {
  const double d1 = (c - a).DotProduct(b - a), d2 = (c - b).DotProduct(a - b), d3 = (a - c).DotProduct(b - c);
  // Equals the squared cross product of two sides, so it vanishes for collinear points. For (0,0),
  // (4,0), (0,3) at z 0, d1 to d3 are 0, 16 and 9, s is 144, the centre (2, 1.5) and the squared
  // radius 6.25.
  const double s = d1 * d2 + d1 * d3 + d2 * d3;
  if (std::fabs(s) < kEpsilon3D) return false;
  centre = (a * (d1 * (d2 + d3)) + b * (d2 * (d1 + d3)) + c * (d3 * (d1 + d2))) / (2 * s);
  radiusSquared = a.DistanceSquaredTo(centre);
  return true;
}

namespace {

// Half perimeter and squared inradius of a 3D triangle.
bool Inradius3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double& r2) {
  const double ab = a.DistanceTo(b), bc = b.DistanceTo(c), ca = c.DistanceTo(a);
  const double s = (ab + bc + ca) / 2;
  if (std::fabs(s) < kEpsilon3D) return false;
  // Heron's formula divided by s squared: sides 3, 4, 5 give s = 6 and 1 * 2 * 3 / 6 = 1.
  // Collinear points pass the check above and give about 0.
  r2 = (s - bc) * (s - ab) * (s - ca) / s;
  return true;
}

}  // namespace

bool InradiusSquared3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double& r2) {
  return Inradius3D(a, b, c, r2);
}

// Measures how far a triangle is from equilateral, which has the smallest ratio, 4. Sides 3, 4, 5
// give 6.25.
bool RadiusRatioSquared3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double& ratio) {
  YDPoint3D centre;
  double radiusSquared = 0, r2 = 0;
  if (!Circumcircle3D(a, b, c, centre, radiusSquared)) return false;
  if (!Inradius3D(a, b, c, r2)) return false;
  if (std::fabs(r2) < kEpsilon3D) return false;
  ratio = radiusSquared / r2;
  return true;
}

bool ArePointsCollinear3D(const YDPoint3D& p1, const YDPoint3D& p2, const YDPoint3D& p3, double eps) {
  // The sine of the angle at p2. If p1 or p3 coincides with p2, its zero vector makes the product
  // 0 and the points count as collinear for a positive eps.
  return (p1 - p2).GetNormalized().CrossProduct((p3 - p2).GetNormalized()).Length() < eps;
}

void LongestSide3D(YDLine3D& line, const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c) {
  const double ab = a.DistanceSquaredTo(b), bc = b.DistanceSquaredTo(c), ca = c.DistanceSquaredTo(a);
  // Strict comparisons hand a tie to the later side in the order ab, bc, ca.
  if (ab > bc && ab > ca)
    line.SetPoints(a, b);
  else if (bc > ca)
    line.SetPoints(b, c);
  else
    line.SetPoints(c, a);
}

}  // namespace YDFC::Math
