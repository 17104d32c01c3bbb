// Shared pieces of the polygon tests: the host every test runs against (the
// three-point arcs ask it for their centres, the host exchange for its
// polygon-definition objects), polygon builders and point comparisons.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "ydfc/math/YDPolygon2D.h"
#include "ydhost/Host.h"

namespace YDFC::Math {
inline void PrintTo(const YDPoint2D& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace YDFC::Math

namespace polytest {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

// The host of the whole test program, in strict mode; this program is its
// module. Violations fail the running test.
ydhost::Host& TestHost();

struct V {
  double x, y;
  int32_t type = 0;
  double radius = 0;
};

inline YDPolygon2D Poly(std::initializer_list<V> vs, bool closed = true) {
  YDPolygon2D p;
  {
    YDPolygon2D::CLockForEdit lock(p);
    for (const V& v : vs) p.AddVertex(v.x, v.y, v.type, v.radius);
  }
  p.SetClosed(closed);
  return p;
}

inline YDPolygon2D PolyOf(const std::vector<YDPoint2D>& pts, bool closed = true) {
  YDPolygon2D p;
  {
    YDPolygon2D::CLockForEdit lock(p);
    for (const YDPoint2D& q : pts) p.AddVertex(q);
  }
  p.SetClosed(closed);
  return p;
}

inline std::vector<YDPoint2D> PointsOf(const YDPolygon2D& p) {
  std::vector<YDPoint2D> pts;
  p.GetPoints(pts);
  return pts;
}

MATCHER_P2(NearPoint, x, y, "") {
  return std::abs(arg.x - x) < 1e-6 && std::abs(arg.y - y) < 1e-6;
}

inline std::string Text(const YDPoint2D& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

inline ::testing::AssertionResult SamePoints(const std::vector<YDPoint2D>& got, std::initializer_list<V> want,
                                             double tol = 1e-6) {
  std::string all;
  for (const auto& p : got) all += Text(p) + " ";
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "got " << got.size() << " points: " << all;
  size_t i = 0;
  for (const V& w : want) {
    if (std::abs(got[i].x - w.x) > tol || std::abs(got[i].y - w.y) > tol)
      return ::testing::AssertionFailure() << "point " << i << " differs: " << all;
    ++i;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace polytest
