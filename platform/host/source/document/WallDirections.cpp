// The direction of a wall at a point: along a straight wall from its start
// to its end; along a round wall the tangent at the point's angle about the
// wall's centre, turned the way the wall runs from its start.
#include <cmath>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;

bool Direction(KDObjectHandle h, const WorldPt& point, WorldPt& out) {
  const Object* o = ObjOf(h, {kWallNode, kRoundWallNode});
  if (!o || o->verts.size() != 2) return false;
  const WorldPt &a = o->verts[0].pt, &b = o->verts[1].pt;
  if (o->type == kRoundWallNode && o->wall) {
    WorldPt c;
    double r = 0;
    if (!geom::Circumcircle(a, o->wall->through, b, c, r)) return false;
    auto angle = [&](const WorldPt& p) { return std::atan2(p.y - c.y, p.x - c.x); };
    auto ccw = [](double from, double to) { return std::fmod(to - from + 4 * M_PI, 2 * M_PI); };
    // Counter-clockwise when the point through the wall comes before its end.
    const double sign = ccw(angle(a), angle(o->wall->through)) <= ccw(angle(a), angle(b)) ? 1 : -1;
    const double t = angle(point);
    out.x = -std::sin(t) * sign;
    out.y = std::cos(t) * sign;
    return true;
  }
  const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
  if (l < 1e-12) return false;
  out.x = dx / l;
  out.y = dy / l;
  return true;
}

void InstallWallDirections(Host& host) { host.SDK().On<YDFC::SDKOps::GetWallDirectionAtPoint>(&Direction); }

HostPart partWallDirections("wall directions", &InstallWallDirections);

}  // namespace
}  // namespace ydhost
