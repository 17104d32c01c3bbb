/*
 * Plane vector helpers on WorldPt: angles, projections, perpendiculars, triangle measures and
 * containment tests. Many of them first ask WorldPt::IsZero, which is tolerant, and return a fixed
 * value for a vector with no direction. UnitPerpendicular fixes the orientation, a quarter turn to
 * the left, and PerpendicularDistance, PerpendicularComponent and HalfCrossProduct inherit their
 * sign from it. Results often go into an out parameter passed first.
 */
#include "ydfc/math/PlanVectors.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "HostVectorOps.h"
#include "ydfc/math/MathUtils.h"

bool WorldPt::IsZero(const WorldPt& pt) { return YDFC::Math::FineIsZero(pt.x) && YDFC::Math::FineIsZero(pt.y); }

namespace YDFC::Math {

using namespace HostOps;

void UnitVectorFromDegrees(WorldPt& out, double degrees) { UnitVectorFromRadians(out, degrees * kDegToRad); }

void UnitVectorFromRadians(WorldPt& out, double radians) { out = Pt(std::cos(radians), std::sin(radians)); }

// Gives the slope angle from -pi/2 to pi/2, so opposite vectors such as (1,1) and (-1,-1) share
// one result. VectorAngleRadians tells them apart.
double AtanAngle(const WorldPt& v) {
  if (WorldPt::IsZero(v)) return 0;
  if (v.x == 0) return v.y > 0 ? kPi / 2 : -kPi / 2;
  return std::atan(v.y / v.x);
}

double VectorAngleRadians(const WorldPt& v) {
  if (WorldPt::IsZero(v)) return 0;
  if (v.x == 0) return v.y > 0 ? kPi / 2 : 3 * kPi / 2;
  if (v.y == 0) return v.x > 0 ? 0 : kPi;
  const double a = std::atan(v.y / v.x);
  // atan covers only the right half plane, so the other quadrants are shifted: (1,-1) gives -pi/4
  // + 2pi = 7pi/4, and (-1,-1) gives pi/4 + pi.
  if (v.x > 0) return v.y > 0 ? a : a + kTwoPi;
  return a + kPi;
}

// Two codings share the result: directions on an axis return their degrees (0, 90, 180, 270),
// others the quadrant number 1 to 4, and a zero vector -1.
int VectorQuadrant(const WorldPt& v) {
  if (WorldPt::IsZero(v)) return -1;
  if (v.x == 0) return v.y > 0 ? 90 : 270;
  if (v.y == 0) return v.x > 0 ? 0 : 180;
  if (v.x > 0) return v.y > 0 ? 1 : 4;
  return v.y > 0 ? 2 : 3;
}

double NormalizeAngleDegrees(double degrees) {
  // Beyond one turn the angle is first reduced modulo 360 (keeping its sign).
  if (std::fabs(degrees) > 360) degrees = std::fmod(degrees, 360.0);
  // Zero comes back as 360, not 0; -90 becomes 270 and 725 becomes 5.
  return degrees > 0 ? degrees : degrees + 360;
}

double AngleBetweenVectors(const WorldPt& u, const WorldPt& v) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN, hence the clamp. The angle is unsigned, from 0 to pi.
  return std::acos(std::clamp(Dot(Unit(u), Unit(v)), -1.0, 1.0));
}

double AngleBetweenDirectionsDeg(const double& a, const double& b) {
  WorldPt u, v;
  UnitVectorFromDegrees(u, a);
  UnitVectorFromDegrees(v, b);
  return AngleBetweenVectors(u, v) * kRadToDeg;
}

// True when b lies clockwise from a, and also when the two are parallel, because only a strictly
// positive cross product counts as a left turn.
bool IsTurnClockwise(const WorldPt& a, const WorldPt& b) {
  const WorldPt ua = Unit(a), ub = Unit(b);
  return !(ua.x * ub.y - ua.y * ub.x > 0);
}

void UnitPerpendicular(WorldPt& out, const WorldPt& v) {
  const WorldPt p = Pt(-v.y, v.x);
  if (WorldPt::IsZero(v)) {
    // A vector that counts as zero is turned but not scaled, which avoids dividing by a vanishing
    // length.
    out = p;
    return;
  }
  const double len = Length(v);
  out = Pt(p.x / len, p.y / len);
}

double ProjectionLength(const WorldPt& u, const WorldPt& v) {
  if (WorldPt::IsZero(v)) return 0;
  return Dot(u, Unit(v));
}

void ProjectVector(WorldPt& out, const WorldPt& u, const WorldPt& v) {
  if (WorldPt::IsZero(v)) {
    out = Pt(0, 0);
    return;
  }
  const WorldPt n = Unit(v);
  const double k = Dot(u, n);
  out = Pt(n.x * k, n.y * k);
}

double PerpendicularDistance(const WorldPt& u, const WorldPt& v) {
  if (WorldPt::IsZero(v)) return 0;
  WorldPt p;
  UnitPerpendicular(p, v);
  // Signed: positive when u points to the left of v. For u (1,3) and v (5,0) the perpendicular is
  // (0,1) and the result 3.
  return Dot(u, p);
}

void PerpendicularComponent(WorldPt& out, const WorldPt& u, const WorldPt& v) {
  if (WorldPt::IsZero(v)) {
    out = Pt(0, 0);
    return;
  }
  WorldPt p;
  UnitPerpendicular(p, v);
  const double d = PerpendicularDistance(u, v);
  out = Pt(p.x * d, p.y * d);
}

// The signed area of the triangle spanned by u and v, as half of base times height. It is positive
// when u lies to the left of v.
double HalfCrossProduct(const WorldPt& u, const WorldPt& v) {
  if (WorldPt::IsZero(v)) return 0;
  return 0.5 * Length(v) * PerpendicularDistance(u, v);
}

double UnsignedTriangleArea2D(const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  const WorldPt ab = Sub(b, a), bc = Sub(c, b);
  const double g = HalfCrossProduct(ab, bc);
  // g and the turn test use the same two sides, so a negative g is flipped. For (0,0), (4,0),
  // (4,3) g is -6 and the result 6.
  return IsTurnClockwise(bc, ab) ? -g : g;
}

void TriangleCentroidViaHost(WorldPt& out, CallBackBlock* cb, const WorldPt& a, const WorldPt& b,
                             const WorldPt& c) {
  out = Pt(0, 0);
  WorldPt midBC, midAC;
  MidPointWorldPt(midBC, b, c);
  MidPointWorldPt(midAC, a, c);
  bool flag1 = false, flag2 = false;
  // The medians of a triangle meet at its centroid, so two of them are enough.
  JD_LineLineIntersection(cb, a, midBC, b, midAC, &flag1, &flag2, &out);
}

void MidPointWorldPt(WorldPt& out, const WorldPt& a, const WorldPt& b) { out = Pt((a.x + b.x) / 2, (a.y + b.y) / 2); }

void PointAtRatio(WorldPt& out, double wa, const WorldPt& p1, double wb, const WorldPt& p2) {
  // Weights that cancel (1 and -1, say) would divide by zero and give a
  // point at infinity, or no number at all, which every caller would go on
  // drawing with: the midpoint stands in, as it does for equal weights.
  if (wa == wb || wa + wb == 0) {
    MidPointWorldPt(out, p1, p2);
    return;
  }
  // A larger wb pulls the point towards p2: weights 1 and 3 place it three quarters of the way
  // from p1. Weights of opposite sign place it outside the segment.
  const double k = wb / (wa + wb);
  out = Pt(p1.x + (p2.x - p1.x) * k, p1.y + (p2.y - p1.y) * k);
}

double MaxDistanceFromFirst(const WorldPt& p, const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  return std::max({Length(Sub(p, a)), Length(Sub(p, b)), Length(Sub(p, c))});
}

// Tests the box spanned by a and b, edges included and without tolerance; it does not check that p
// is on the line between them.
bool IsPointInSegmentBox(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  const bool inX = (a.x <= p.x && p.x <= b.x) || (b.x <= p.x && p.x <= a.x);
  const bool inY = (a.y <= p.y && p.y <= b.y) || (b.y <= p.y && p.y <= a.y);
  return inX && inY;
}

bool IsPointInEllipseRect(const WorldPt& p, const WorldRect& r, double tol) {
  double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  if (r.left > r.right || r.bottom > r.top) cx = cy = 0;
  const double rx = (r.right - r.left) / 2, ry = (r.top - r.bottom) / 2;
  const double dy = p.y - cy, dx = p.x - cx;
  // The tolerance applies to the normalised ellipse equation, not to a distance. With half-widths
  // 10 and 5 the point (10,0) gives 1 - 1 = 0 and passes at tol 0.
  return tol >= dy * dy / (ry * ry) + dx * dx / (rx * rx) - 1;
}

// The side is passed first and the offset to p second, so the values are not p's distances from
// the sides; only their signs are used. Comparing the signs with one another lets the corners run
// in either direction.
bool IsPointInTriangleBySides(const WorldPt& p, const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  const double s1 = PerpendicularDistance(Sub(b, a), Sub(p, a));
  const double s2 = PerpendicularDistance(Sub(c, b), Sub(p, b));
  const double s3 = PerpendicularDistance(Sub(a, c), Sub(p, c));
  return s1 * s2 >= 0 && s3 * s2 >= 0;
}

}  // namespace YDFC::Math
