/*
 * Reads an arc object's bounds, angles, centre and radii once at construction, then answers offset
 * arcs and point distances from that copy.
 */
#include "ydfc/math/ArcObjectGeometry.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace YDFC::Math {

namespace {
constexpr int16_t kArcType = 6;
}

ArcObjectGeometry::ArcObjectGeometry(CallBackBlock* cb, KDObjectHandle arc) : fCB(cb), fArc(arc) {
  if (!arc || !gSDK || gSDK->GetObjectType(arc) != kArcType) return;
  JD_GetObjectBounds(cb, arc, &fBounds);
  JD_GetArcInfo(cb, arc, &fStart, &fSweep, &fCenter, &fRadiusX, &fRadiusY);
  fValid = true;
}

KDObjectHandle ArcObjectGeometry::OffsetArc(double x) const {
  const double rx = fRadiusX + x, ry = fRadiusY + x;
  // Negated so that a NaN radius fails too. An offset of -5 on a radius of 5 leaves 0 and gives no
  // arc.
  if (!fValid || !(rx > 0 && ry > 0)) return nullptr;
  const WorldRect box{fCenter.y + ry, fCenter.x - rx, fCenter.y - ry, fCenter.x + rx};
  return JD_CreateArc(fCB, box, fStart, fSweep);
}

double ArcObjectGeometry::SignedDistance(const WorldPt& point) const {
  return std::hypot(point.x - fCenter.x, point.y - fCenter.y) - fRadiusX;
}

}  // namespace YDFC::Math
