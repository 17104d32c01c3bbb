// The small 3D vector the host's own geometry computes with (sweeps, helixes,
// text along a path): sums, scaling, dot and cross products, length and
// direction.
#pragma once

#include <cmath>

#include "HostTypes.h"

namespace ydhost::vec3 {

struct V3 {
  double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Len(V3 a) { return std::sqrt(Dot(a, a)); }
// The direction of a; a zero vector stays zero.
inline V3 Unit(V3 a) {
  const double l = Len(a);
  return l > 0 ? a * (1 / l) : a;
}
inline V3 Of(const WorldPt3& p) { return {p.x, p.y, p.z}; }

}  // namespace ydhost::vec3
