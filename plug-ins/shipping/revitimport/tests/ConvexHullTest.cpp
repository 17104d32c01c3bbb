// The convex hull against Boost.Geometry's convex_hull on random clouds
// (the same vertices, counter-clockwise from the smallest point), and the
// degenerate sets.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <random>

#include "revitimport/RevitConvexHull.h"

namespace {

using RevitImport::ComputeConvexHull;
using YDFC::Math::YDPoint2D;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;

// Plain pairs give the comparisons an exact equality on x and y, with no tolerance, so a hull must
// return its input coordinates unchanged and in the expected order.
std::vector<std::pair<double, double>> Pairs(const std::vector<YDPoint2D>& points) {
  std::vector<std::pair<double, double>> out;
  for (const YDPoint2D& p : points) out.emplace_back(p.x, p.y);
  return out;
}

TEST(RevitConvexHull, DegenerateSets) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> in, out;
  };
  // Expected hulls start at the smallest x, then the smallest y, and run counter-clockwise. Two
  // points give an empty hull, while three on one line give its two ends: (0,0), (2,2), (1,1)
  // becomes (0,0), (2,2).
  const Case cases[] = {
      {"none", {}, {}},
      {"two", {{0, 0}, {1, 1}}, {}},
      {"three collinear", {{0, 0}, {2, 2}, {1, 1}}, {{0, 0}, {2, 2}}},
      {"square and centre", {{1, 1}, {0, 0}, {0.5, 0.5}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"triangle below", {{0, 0}, {1, -1}, {2, 0}}, {{0, 0}, {1, -1}, {2, 0}}},
      {"point on an edge", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, {{0, 0}, {2, 0}, {1, 1}}},
      {"repeated points", {{0, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 0}}, {{0, 0}, {1, 0}, {0, 1}}},
      // A loop that crosses itself (a bow tie) gives its hull.
      {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
  };
  for (const Case& c : cases) {
    std::vector<YDPoint2D> in;
    for (const auto& [x, y] : c.in) in.emplace_back(x, y);
    EXPECT_EQ(Pairs(ComputeConvexHull(in)), c.out) << c.what;
  }
}

TEST(RevitConvexHull, SameAsBoostOnRandomClouds) {
  // The fixed seed repeats the same clouds on every run with the same standard library; the
  // distributions may differ between libraries.
  std::mt19937 random(17);
  for (int round = 0; round < 200; ++round) {
    std::uniform_int_distribution<int> count(3, 300);
    // Integer grids give many collinear and repeated points.
    bool grid = round % 2 == 0;
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    std::uniform_int_distribution<int> cell(-20, 20);
    std::vector<YDPoint2D> points;
    bg::model::multi_point<BPoint> cloud;
    // The count is drawn once, when the loop starts.
    for (int i = count(random); i > 0; --i) {
      // Separate declarators fix the order of the draws, x before y; as two arguments of one call
      // their order would be unspecified.
      double x = grid ? cell(random) : coordinate(random), y = grid ? cell(random) : coordinate(random);
      points.emplace_back(x, y);
      bg::append(cloud, BPoint(x, y));
    }
    std::vector<YDPoint2D> ours = ComputeConvexHull(points);
    bg::model::polygon<BPoint, false> hull;  // counter-clockwise
    bg::convex_hull(cloud, hull);
    std::vector<std::pair<double, double>> theirs;
    for (const BPoint& p : hull.outer()) theirs.emplace_back(p.x(), p.y());
    if (!theirs.empty()) theirs.pop_back();  // closed ring
    ASSERT_FALSE(theirs.empty());
    // From the smallest point, as ours starts.
    auto smallest = std::min_element(theirs.begin(), theirs.end());
    // Pairs order by x, then y. Rotating changes only the start, so a wrong direction still fails:
    // (2,0), (1,1), (0,0) becomes (0,0), (2,0), (1,1).
    std::rotate(theirs.begin(), smallest, theirs.end());
    // An even round number in a failure means a grid cloud, an odd one real coordinates.
    EXPECT_EQ(Pairs(ours), theirs) << "round " << round;
  }
}

}  // namespace
