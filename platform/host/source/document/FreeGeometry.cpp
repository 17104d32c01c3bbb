// The host's geometry routines that compute without the document: the
// intersection of two lines, and of a line with an oval.
#include <cmath>

#include "ydhost/Host.h"

namespace ydhost {
namespace {

// Lines a1-a2 and b1-b2. flag1: the lines are parallel (or a line has no
// length), so there is no crossing and the point is left as it was. flag2:
// the crossing lies on both segments, ends included.
void LineLineIntersection(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2, bool* flag1,
                          bool* flag2, WorldPt* intersection) {
  const double ax = a2.x - a1.x, ay = a2.y - a1.y;
  const double bx = b2.x - b1.x, by = b2.y - b1.y;
  const double den = ax * by - ay * bx;
  const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
  const bool parallel = scale == 0 || std::fabs(den) <= 1e-12 * scale;
  if (flag1) *flag1 = parallel;
  if (parallel) {
    if (flag2) *flag2 = false;
    return;
  }
  const double wx = b1.x - a1.x, wy = b1.y - a1.y;
  const double t = (wx * by - wy * bx) / den;
  const double u = (wx * ay - wy * ax) / den;
  const double slack = 1e-9;
  if (flag2) *flag2 = t >= -slack && t <= 1 + slack && u >= -slack && u <= 1 + slack;
  if (intersection) {
    intersection->x = a1.x + t * ax;
    intersection->y = a1.y + t * ay;
  }
}

// Routine 213: the line through *a1 and *a2 against the oval inscribed in the
// WorldRect *a3, into the LineOvalResult *a4. Points come in the order of
// the line's direction; a tangent gives one point, a line without length or
// an oval without width or height none.
void LineOvalIntersection(void* a1, void* a2, void* a3, void* a4) {
  const auto& p1 = *static_cast<const WorldPt*>(a1);
  const auto& p2 = *static_cast<const WorldPt*>(a2);
  const auto& box = *static_cast<const WorldRect*>(a3);
  auto& out = *static_cast<LineOvalResult*>(a4);
  out.ok1 = out.ok2 = false;
  const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  const double rx = std::fabs(box.right - box.left) / 2, ry = std::fabs(box.top - box.bottom) / 2;
  if (rx == 0 || ry == 0) return;
  // In the oval's unit frame the oval is the unit circle.
  const double ux = (p1.x - cx) / rx, uy = (p1.y - cy) / ry;
  const double dx = (p2.x - p1.x) / rx, dy = (p2.y - p1.y) / ry;
  const double a = dx * dx + dy * dy;
  if (a == 0) return;
  const double b = 2 * (ux * dx + uy * dy), c = ux * ux + uy * uy - 1;
  const double disc = b * b - 4 * a * c;
  if (disc < -1e-12 * (b * b + std::fabs(4 * a * c))) return;
  const double s = std::sqrt(std::fmax(disc, 0.0));
  const double t1 = (-b - s) / (2 * a), t2 = (-b + s) / (2 * a);
  auto at = [&](double t) {
    WorldPt p;
    p.x = p1.x + t * (p2.x - p1.x);
    p.y = p1.y + t * (p2.y - p1.y);
    return p;
  };
  out.SetPoint1(at(t1));
  out.ok1 = true;
  if (s > 0) {
    out.SetPoint2(at(t2));
    out.ok2 = true;
  }
}

void InstallFreeGeometry(Host& host) {
  host.Routines().Set<YDFC::Routines::Info::LineLineIntersection>(&LineLineIntersection);
  host.Routines().Set<YDFC::Routines::Info::Routine213>(&LineOvalIntersection);
}

HostPart partFreeGeometry("geometry", &InstallFreeGeometry);

}  // namespace
}  // namespace ydhost
