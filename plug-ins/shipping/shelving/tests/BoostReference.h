// Boost.Geometry as the reference of the outline checks and the benchmark:
// its types on doubles without rescaling, the conversion of an SDK polygon,
// and star outlines whose edges cross each other's.
#pragma once

#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/multi/geometries/multi_polygon.hpp>

#include <cmath>

#include "ydfc/math/YDPolygon2D.h"

namespace shelving_test {
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BMulti = bg::model::multi_polygon<BPolygon>;

inline BPolygon ToBoost(const YDFC::Math::YDPolygon2D& p) {
  BPolygon b;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) b.outer().push_back(BPoint(p.GetVertexAt(i).x, p.GetVertexAt(i).y));
  bg::correct(b);
  return b;
}

// 2n vertices alternating between radii r0 and r1 about (cx, cy).
inline YDFC::Math::YDPolygon2D Star(int n, double cx, double cy, double r0, double r1, double turn) {
  YDFC::Math::YDPolygon2D p;
  for (int i = 0; i < 2 * n; ++i) {
    double a = turn + M_PI * i / n, r = i % 2 ? r1 : r0;
    p.AddVertex(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return p;
}
}  // namespace shelving_test
