// The host's geometry routines: the intersection of two lines given by two
// points each.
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

void Install(Host& host) { host.Routines().Set<YDFC::Routines::Info::LineLineIntersection>(&LineLineIntersection); }

HostPart part("geometry", &Install);

}  // namespace
}  // namespace ydhost
