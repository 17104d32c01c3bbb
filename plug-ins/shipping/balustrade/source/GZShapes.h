// Plane points and the small shapes the railing draws: points along a line,
// rotations about a point and the regular octagon whose flats face the axes.
#pragma once

#include <cmath>
#include <vector>

#include "HostTypes.h"

namespace gz_shapes {

inline WorldPt Pt(double x, double y) {
  WorldPt p;  // the record keeps y first
  p.x = x;
  p.y = y;
  return p;
}
inline double Dist(const WorldPt& a, const WorldPt& b) { return std::hypot(b.x - a.x, b.y - a.y); }
// The point d along the line from `from` towards `to` (behind `from` for a
// negative d): the KX segment extension; `from` itself when the two meet.
WorldPt Along(const WorldPt& from, const WorldPt& to, double d);
// p turned about c by the angle, counter-clockwise for a positive one.
WorldPt Rotate(const WorldPt& p, const WorldPt& c, double degrees);
// A new closed host polygon: the regular octagon of the given width across
// flats about c, its first vertex at 22.5 degrees, turned by rotation.
KDObjectHandle Octagon(const WorldPt& c, double acrossFlats, double rotation = 0);

}  // namespace gz_shapes
