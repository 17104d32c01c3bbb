/*
 * Holds a circle as centre and radius and finds where it meets a line or another circle. Both
 * intersection methods write two points on success, equal or nearly so where the circle is just
 * touched, and leave the outputs alone when they return false.
 */
#include "ydfc/math/YDCircle2D.h"

#include <cmath>
#include <utility>

#include "HostVectorOps.h"

namespace YDFC::Math {

void YDCircle2D::Set(const YDPoint2D& center, double radius) {
  fCenter = center;
  fRadius = radius;
}

double YDCircle2D::SetThroughPoints(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3) {
  // The centre must come first, as the radius is measured from it to p1.
  CircumcenterViaHost(fCenter, p1, p2, p3);
  fRadius = fCenter.DistanceTo(p1);
  return fRadius;
}

void YDCircle2D::Get(YDPoint2D& center, double& radius) const {
  center = fCenter;
  radius = fRadius;
}

using HostOps::Pt;

// Treats the line as endless; crossings beyond its start or end are reported too.
bool YDCircle2D::IntersectLine(const YDLine2D& line, double eps, WorldPt& p1, WorldPt& p2) const {
  double x1 = line.GetStart().x, y1 = line.GetStart().y, x2 = line.GetEnd().x, y2 = line.GetEnd().y;
  double cx = fCenter.x, cy = fCenter.y;
  const double r = fRadius;
  if (std::fabs(x1 - x2) < eps) {
    double h = r * r - (x1 - cx) * (x1 - cx);
    if (h < 0) return false;
    if (h < eps) h = 0;
    const double s = std::sqrt(h);
    p1 = Pt(x1, cy + s);
    p2 = Pt(x2, cy - s);
    return true;
  }
  double m = (y2 - y1) / (x2 - x1);
  const bool steep = m < -(eps + 1) || m > eps + 1;
  if (steep) {
    // Solved with x and y exchanged, where the slope is below 1.
    std::swap(x1, y1);
    std::swap(x2, y2);
    std::swap(cx, cy);
    m = 1 / m;
  }
  // Computed after the exchange, so that intercept and slope belong to the same axes.
  const double k = y1 - m * x1;
  const double b = 2 * m * (k - cy) - 2 * cx;
  // Holds twice the quadratic coefficient, which is why the discriminant uses 2 * a2 and the roots
  // divide by a2. For y = 0 and radius 5 at the origin, disc is 100 and the roots are 5 and -5.
  const double a2 = 2 * (1 + m * m);
  const double c = (k - cy) * (k - cy) - r * r + cx * cx;
  double disc = b * b - 2 * a2 * c;
  if (disc <= -eps) return false;
  if (disc < eps) disc = 0;
  const double s = std::sqrt(disc);
  const double xa = (s - b) / a2, xb = (-b - s) / a2;
  const double ya = m * xa + k, yb = m * xb + k;
  if (steep) {
    p1 = Pt(ya, xa);
    p2 = Pt(yb, xb);
  } else {
    p1 = Pt(xa, ya);
    p2 = Pt(xb, yb);
  }
  return true;
}

bool YDCircle2D::IntersectCircle(const YDCircle2D& other, double eps, WorldPt& p1, WorldPt& p2) const {
  const YDPoint2D& c1 = fCenter;
  const YDPoint2D& c2 = other.fCenter;
  const double r1 = fRadius, r2 = other.fRadius;
  const double a = c1.DistanceTo(c2);
  // Circles with the same centre give no direction between centres, so even equal circles return
  // false.
  if (a < eps) return false;
  if (a - eps > r1 + r2) return false;
  // One circle inside the other without touching: no common point.
  if (a + eps < std::fabs(r1 - r2)) return false;
  const YDPoint2D dir = (c2 - c1).GetNormalized();
  if (MathUtils::IsNearlyEqual(a, r1 + r2, eps)) {
    const YDPoint2D t1 = c1 + dir * r1, t2 = c2 - dir * r2;
    // Within eps the two touch points may differ slightly, so their average is used for both
    // results.
    const YDPoint2D mid = (t1 + t2) / 2;
    p1 = *mid.AsHostPoint();
    p2 = p1;
    return true;
  }
  const double e = (r1 * r1 - r2 * r2 + a * a) / (2 * a);
  // The common chord crosses the centre line at distance e, and g is half its length: radii 5 and
  // 5 with centres 6 apart give 3 and 4. The absolute value covers e slightly above r1 near inner
  // contact.
  const double g = std::sqrt(std::fabs(r1 * r1 - e * e));
  const YDPoint2D m = c1 + dir * e;
  const YDPoint2D w = dir.Perpendicular() * g;
  // AsHostPoint points into the temporary sum, so the value is copied out within the same
  // statement.
  p1 = *(m + w).AsHostPoint();
  p2 = *(m - w).AsHostPoint();
  return true;
}

}  // namespace YDFC::Math
