// Vector arithmetic on the host's plain point records, shared by the math
// sources that work on them directly.
#pragma once

#include <algorithm>
#include <cmath>

#include "HostTypes.h"
#include "ydfc/math/HostVector3.h"

namespace YDFC::Math::HostOps {

inline WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
inline WorldPt Add(const WorldPt& a, const WorldPt& b) { return Pt(a.x + b.x, a.y + b.y); }
inline WorldPt Sub(const WorldPt& a, const WorldPt& b) { return Pt(a.x - b.x, a.y - b.y); }
inline WorldPt Scale(const WorldPt& a, double s) { return Pt(a.x * s, a.y * s); }
inline double Dot(const WorldPt& a, const WorldPt& b) { return a.x * b.x + a.y * b.y; }
inline double Length(const WorldPt& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
// Unit length unless both components are within the module tolerance of 0.
inline WorldPt Unit(const WorldPt& v) {
  if (WorldPt::IsZero(v)) return v;
  return Scale(v, 1 / Length(v));
}

inline WorldPt3 Add(const WorldPt3& a, const WorldPt3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline WorldPt3 Sub(const WorldPt3& a, const WorldPt3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline WorldPt3 Scale(const WorldPt3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(const WorldPt3& a, const WorldPt3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline WorldPt3 Cross(const WorldPt3& a, const WorldPt3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline WorldPt3 Unit(const WorldPt3& v) {
  WorldPt3 u;
  HostVector3Normalized(v, u);
  return u;
}

// Widens a cube to hold a point.
inline void Extend(WorldCube& c, const WorldPt3& p) {
  c.maxX = std::max(c.maxX, p.x);
  c.maxY = std::max(c.maxY, p.y);
  c.maxZ = std::max(c.maxZ, p.z);
  c.minX = std::min(c.minX, p.x);
  c.minY = std::min(c.minY, p.y);
  c.minZ = std::min(c.minZ, p.z);
}
// The degenerate cube of one point.
inline WorldCube CubeAt(const WorldPt3& p) { return WorldCube{p.x, p.y, p.z, p.x, p.y, p.z}; }

}  // namespace YDFC::Math::HostOps
