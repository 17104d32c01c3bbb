/*
 * Turns up to three points into an arc or a strip and derives rotation, offset and outline from
 * the result. A Define call works through the whole point list again; with fewer points the later
 * fields keep their earlier values. Between calls the side of the sweep and the last usable
 * directions persist until Reset. The pattern has to be set before DefineStrip, which doubles
 * sizes and flips the strip by it. GetSprayOffset and GetStripOutline both build on GetRotation.
 */
#include "outlet/OutletCoverage.h"

#include <cmath>

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

namespace {

constexpr double kTolerance = 1e-13;

double Snapped(const std::function<double(double)>& snap, double value) { return snap ? snap(value) : value; }

double Cross(const YDPoint2D& a, const YDPoint2D& b) { return a.x * b.y - a.y * b.x; }
double Dot(const YDPoint2D& a, const YDPoint2D& b) { return a.x * b.x + a.y * b.y; }

YDPoint2D Unit(double degrees) {
  const double r = degrees * M_PI / 180;
  return YDPoint2D(std::cos(r), std::sin(r));
}

YDPoint2D Rotated(const YDPoint2D& p, double degrees) {
  const double r = degrees * M_PI / 180, c = std::cos(r), s = std::sin(r);
  return YDPoint2D(p.x * c - p.y * s, p.x * s + p.y * c);
}

}  // namespace

void COutletCoverage::Reset(double r) {
  centre = YDPoint2D(0, 0);
  radius = r;
  start = 0;
  sweep = 360;
  direction = YDPoint2D(1, 0);
  width = length = 0;
  farEnd = false;
  fSweepSign = 1;
  typedRadius.reset();
  typedStart.reset();
  typedSweep.reset();
  typedWidth.reset();
  typedLength.reset();
}

void COutletCoverage::DefineArc(const std::vector<YDPoint2D>& points, double defaultRadius,
                                const SCoverageSnap& snap) {
  if (points.empty()) return;
  centre = points[0];
  if (points.size() < 2) {
    radius = typedRadius ? *typedRadius : defaultRadius;
    return;
  }
  const YDPoint2D toStart = points[1] - centre;
  const double distance = toStart.Length();
  if (typedRadius)
    radius = *typedRadius;
  else
    radius = distance > kTolerance ? Snapped(snap.radius, distance) : defaultRadius;
  // With the second point on the centre there is no angle to read, so the start keeps its last
  // value.
  if (typedStart)
    start = *typedStart;
  else if (distance > kTolerance)
    start = toStart.GetAngle360();
  if (points.size() < 3) return;
  const YDPoint2D ray = Unit(start), toEnd = points[2] - centre;
  const double reach = toEnd.Length();
  if (reach > kTolerance) {
    // Ahead of the centre the side of the start ray chooses the direction;
    // behind it the chosen one stays, so that the sweep can pass 180.
    const double side = Cross(ray, toEnd);
    if (Dot(ray, toEnd) > 0 && std::fabs(side) > kTolerance * reach) fSweepSign = side > 0 ? 1 : -1;
    // Wrapped into one turn: a start of 350 and an end at 20 give -330, then 30. If the remembered
    // side is clockwise, the same end becomes 30 - 360 = -330.
    double ccw = toEnd.GetAngle360() - start;
    ccw -= 360 * std::floor(ccw / 360);
    double drawn = fSweepSign > 0 ? ccw : ccw - 360;
    if (std::fabs(drawn) >= 360) drawn = 0;
    // Less than a degree either way is the full circle.
    if (std::fabs(drawn) < 1) drawn = 360;
    // The snap sees only the size, so the sign is put back after it.
    const double size = Snapped(snap.sweep, std::fabs(drawn));
    sweep = drawn < 0 ? -size : size;
  }
  if (typedSweep) sweep = *typedSweep;
}

void COutletCoverage::DefineFixedArc(const std::vector<YDPoint2D>& points, double fixedSweep, double defaultRadius,
                                     const SCoverageSnap& snap) {
  if (points.empty()) return;
  centre = points[0];
  sweep = fixedSweep;
  radius = typedRadius ? *typedRadius : defaultRadius;
  if (points.size() < 2) return;
  const YDPoint2D toCursor = points[1] - centre;
  const double distance = toCursor.Length();
  if (distance <= kTolerance) return;
  // The cursor marks the middle: at 90 degrees with a sweep of 120 the arc runs from 30 to 150.
  start = toCursor.GetAngle360() - fixedSweep / 2;
  if (!typedRadius) radius = Snapped(snap.radius, distance);
}

void COutletCoverage::DefineStrip(const std::vector<YDPoint2D>& points, const SCoverageSnap& snap) {
  if (points.empty()) return;
  centre = points[0];
  // Cleared on each pass, since the flip below is decided afresh from the points.
  farEnd = false;
  if (points.size() < 2) return;
  const YDPoint2D toWidth = points[1] - centre;
  const double distance = toWidth.Length();
  if (distance > kTolerance) direction = toWidth / distance;
  // In these patterns the origin is the middle of the width edge, so a point 3 away means a width
  // of 6.
  const bool widthDoubled = fPattern == kStripSide || fPattern == kStripCenter;
  width = typedWidth ? std::fabs(*typedWidth) : Snapped(snap.width, widthDoubled ? 2 * distance : distance);
  if (points.size() < 3) return;
  // The perpendicular distance of the third point, positive on the right.
  const double across = -Cross(direction, points[2] - centre);
  const bool lengthDoubled = fPattern == kStripCenter || fPattern == kStripEnd;
  const double size = typedLength ? std::fabs(*typedLength)
                                  : std::fabs(Snapped(snap.length, std::fabs(lengthDoubled ? 2 * across : across)));
  length = across < 0 ? -size : size;
  // A left strip lies left of its width edge and a right one right of it:
  // with the cursor on the other side the edge is walked the other way.
  if ((fPattern == kStripLeft && length > 0) || (fPattern == kStripRight && length < 0)) {
    // For a left strip with direction (1, 0), width 6 and the cursor 4 below, the origin moves 6
    // along the edge, the direction becomes (-1, 0) and the length -4: the same rectangle, now on
    // the left.
    centre = centre + direction * width;
    direction = -direction;
    length = -length;
    farEnd = true;
  }
}

double COutletCoverage::GetRotation() const {
  if (IsStrip()) {
    double angle = direction.GetAngle360();
    // The rectangle in GetStripOutline rises from its width edge, so a strip on the right needs
    // half a turn. The sum can exceed 360.
    if (fPattern == kStripRight || (fPattern == kStripSide && length > 0)) angle += 180;
    return angle;
  }
  // A start of 90 with a sweep of -60 covers 30 to 90, so the rotation is 30.
  return sweep < 0 ? start + sweep : start;
}

YDPoint2D COutletCoverage::GetSprayOffset(double t) const {
  if (IsStrip()) return Unit(GetRotation() + 90) * t;
  const double size = std::fabs(sweep);
  const double half = std::sin(size / 2 * M_PI / 180);
  // At these sweeps the sine nears zero and the division below would blow up.
  if (size <= kTolerance || std::fabs(size - 360) <= kTolerance * 360 || std::fabs(half) <= kTolerance)
    return YDPoint2D(0, 0);
  // The shifted point lies t away from the lines of both edges: for a sweep of 90 and a t of 10 it
  // moves 10 / 0.7071, about 14.14.
  return Unit(GetRotation() + size / 2) * (t / std::fabs(half));
}

YDPolygon2D COutletCoverage::GetStripOutline(const YDPoint2D& at) const {
  YDPolygon2D outline;
  const double w = std::fabs(width), l = std::fabs(length);
  // The corner with the smallest x and y in the outlet's own frame, before the turn; a left strip
  // keeps (0, 0).
  YDPoint2D low(0, 0);
  switch (fPattern) {
    case kStripRight: low = YDPoint2D(-w, 0); break;
    case kStripSide: low = YDPoint2D(-w / 2, 0); break;
    case kStripCenter: low = YDPoint2D(-w / 2, -l / 2); break;
    case kStripEnd: low = YDPoint2D(0, -l / 2); break;
    default: break;
  }
  const double rotation = GetRotation();
  for (const YDPoint2D& corner : {low, low + YDPoint2D(w, 0), low + YDPoint2D(w, l), low + YDPoint2D(0, l)})
    outline.AddVertex(at + Rotated(corner, rotation));
  outline.SetClosed(true);
  return outline;
}

}  // namespace Irrigation::Extensions
