// A straight segment given by two points, as the offset, copies-along-a-path
// and symbols-in-a-wall tools measure against it: its unit direction and
// right normal, the length of a vector along it, a point's signed distance
// from its infinite line (positive to the right of A -> B in a y-up frame)
// and a parallel line object at a distance. A segment whose two points
// coincide within the module tolerance has no direction: every value
// derived from it is 0.
#pragma once

#include "HostTypes.h"

namespace YDFC::Math {

struct OffsetSegment {
  double ax = 0, ay = 0, bx = 0, by = 0;

  OffsetSegment() = default;
  OffsetSegment(const WorldPt& a, const WorldPt& b) : ax(a.x), ay(a.y), bx(b.x), by(b.y) {}

  bool IsDegenerate() const;
  WorldPt UnitDirection() const;
  WorldPt RightNormal() const;
  // u . v: the signed length of v along the segment.
  double Projection(const WorldPt& v) const;
  // n . (p - A).
  double SignedDistance(const WorldPt& p) const;
  // A new line from A + x n to B + x n with the attributes of attributeSource
  // (none when it is null); not inserted anywhere, the caller places it.
  KDObjectHandle CreateOffsetLine(CallBackBlock* cb, KDObjectHandle attributeSource, double x) const;
};
static_assert(sizeof(OffsetSegment) == 4 * sizeof(double), "a plain record of two points");

// The distance of p from the segment a-b and the foot of the perpendicular,
// the foot held to the segment's ends (the nearer end for a point beyond
// one; a itself for a segment of no length).
double PointSegmentDistance(const WorldPt& p, const WorldPt& a, const WorldPt& b, WorldPt& foot);

}  // namespace YDFC::Math
