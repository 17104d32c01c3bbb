/*
 * Measures points and vectors against a directed segment from (ax, ay) to (bx, by) and creates a
 * parallel line object beside it. UnitDirection feeds RightNormal and Projection, and RightNormal
 * sets the sign convention shared by SignedDistance and CreateOffsetLine.
 */
#include "ydfc/math/OffsetSegment.h"

#include <cmath>

#include "HostRoutines.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ydfc/math/MathUtils.h"

namespace YDFC::Math {

namespace {
WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
}  // namespace

bool OffsetSegment::IsDegenerate() const {
  return std::fabs(bx - ax) <= kFineEpsilon && std::fabs(by - ay) <= kFineEpsilon;
}

WorldPt OffsetSegment::UnitDirection() const {
  // A zero direction avoids dividing by zero length; the normal, distances and offsets built on it
  // then become zero too.
  if (IsDegenerate()) return XY(0, 0);
  const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
  return XY(dx / len, dy / len);
}

WorldPt OffsetSegment::RightNormal() const {
  const WorldPt u = UnitDirection();
  return XY(u.y, -u.x);
}

double OffsetSegment::Projection(const WorldPt& v) const {
  const WorldPt u = UnitDirection();
  return u.x * v.x + u.y * v.y;
}

// Positive to the right of the direction of travel: for (0,0)->(10,0) the point (3,2) gives -2.
double OffsetSegment::SignedDistance(const WorldPt& p) const {
  const WorldPt n = RightNormal();
  return n.x * (p.x - ax) + n.y * (p.y - ay);
}

KDObjectHandle OffsetSegment::CreateOffsetLine(CallBackBlock* cb, KDObjectHandle attributeSource, double x) const {
  const WorldPt a = XY(ax, ay), b = XY(bx, by);
  KDObjectHandle line = JD_CreateLine(cb, a, b);
  if (!line) return nullptr;
  const WorldPt n = RightNormal();
  // The line is created on the segment itself and then moved, with positive x going right. If
  // creation fails, null is returned before this step.
  JD_SetEndPoints(cb, line, XY(ax + x * n.x, ay + x * n.y), XY(bx + x * n.x, by + x * n.y));
  if (attributeSource) CopyObjectAttributes(cb, attributeSource, line);
  return line;
}

double PointSegmentDistance(const WorldPt& p, const WorldPt& a, const WorldPt& b, WorldPt& foot) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  // Clamping keeps the foot on the segment: for (12,5) and (0,0)->(10,0), t drops from 1.2 to 1
  // and the foot is (10,0). Coinciding ends use a as the foot.
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  foot = XY(a.x + t * dx, a.y + t * dy);
  return std::hypot(p.x - foot.x, p.y - foot.y);
}

}  // namespace YDFC::Math
