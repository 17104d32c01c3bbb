// Plane points and the small shapes the railing draws: rotations about a
// point and the regular octagon whose flats face the axes.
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
inline WorldPt Rotate(const WorldPt& p, const WorldPt& c, double degrees) {
  const double r = degrees * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
  return Pt(c.x + (p.x - c.x) * cs - (p.y - c.y) * sn, c.y + (p.x - c.x) * sn + (p.y - c.y) * cs);
}
// A regular octagon of the given width across flats about c, first vertex
// at 22.5 degrees, turned by rotation.
inline std::vector<WorldPt> Octagon(const WorldPt& c, double acrossFlats, double rotation = 0) {
  const double r = (acrossFlats / 2) * 100 / 92.36;
  std::vector<WorldPt> v;
  for (int i = 0; i < 8; ++i) {
    const double a = (22.5 + 45 * i) * M_PI / 180;
    v.push_back(Rotate(Pt(c.x + r * std::cos(a), c.y + r * std::sin(a)), c, rotation));
  }
  return v;
}

}  // namespace gz_shapes
