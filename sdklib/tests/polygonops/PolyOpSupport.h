// Polygons of the polygon-operation tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ydfc/math/YDPolygonOperation.h"

namespace polyoptest {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygonOperation;

inline YDPolygon2D Closed(const std::vector<YDPoint2D>& points) {
  YDPolygon2D p;
  p = points;  // a closed polygon of corners
  return p;
}
inline YDPolygon2D Open(const std::vector<YDPoint2D>& points) { return YDPolygon2D(points); }
inline YDPolygon2D Square(double x, double y, double size) {
  return Closed({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
}
// The area of a ring by the shoelace formula; a linked hole subtracts.
inline double Area(const YDPolygon2D& p) { return std::fabs(p.GetSignedArea()); }
inline double TotalArea(const std::vector<YDPolygon2D>& ps) {
  double a = 0;
  for (const YDPolygon2D& p : ps) a += Area(p);
  return a;
}
// Even-odd inside over all result rings.
inline bool InsideAny(const std::vector<YDPolygon2D>& ps, const YDPoint2D& q) {
  bool in = false;
  for (const YDPolygon2D& p : ps) {
    const size_t n = p.GetVertexCount();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const YDPoint2D& a = p.GetVertexAt(i);
      const YDPoint2D& b = p.GetVertexAt(j);
      if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
  }
  return in;
}

}  // namespace polyoptest
