// The crossing checks of the grade network update on 500 and 2,000 grades
// (a street network of short grades meeting end to end, some crossing),
// against a Boost.Geometry R-tree that finds the same crossing grades.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <random>
#include <vector>

#include "HBNetwork.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Point = bg::model::point<double, 2, bg::cs::cartesian>;
using Segment = bg::model::segment<Point>;
using Box = bg::model::box<Point>;

namespace {

// The fixed seed makes repeated calls with the same n return the same grades, so both benchmarks
// and the agreement check work on identical input.
std::vector<grade_segment> Network(size_t n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> step(-4000, 4000), place(0, 200000);
  std::vector<grade_segment> out;
  double x = 0, y = 0;
  for (size_t i = 0; i < n; ++i) {
    // Taken at i = 0, 10, 20 and so on, so 500 grades form 50 chains.
    if (i % 10 == 0) x = place(rng), y = place(rng);  // a new chain
    const double nx = x + step(rng), ny = y + step(rng);
    out.push_back(grade_segment{x, y, nx, ny});
    // The end is carried over unchanged, so the next grade starts at exactly equal coordinates,
    // which the == test in SharedEnd depends on.
    x = nx, y = ny;
  }
  return out;
}

bool SharedEnd(const grade_segment& a, const grade_segment& b) {
  auto same = [](double ax, double ay, double bx, double by) { return ax == bx && ay == by; };
  return same(a.x1, a.y1, b.x1, b.y1) || same(a.x1, a.y1, b.x2, b.y2) || same(a.x2, a.y2, b.x1, b.y1) ||
         same(a.x2, a.y2, b.x2, b.y2);
}

std::vector<bool> WithRTree(const std::vector<grade_segment>& grades) {
  std::vector<std::pair<Box, size_t>> boxes;
  for (size_t i = 0; i < grades.size(); ++i) {
    const auto& g = grades[i];
    // A grade may run in any direction, while Box expects its minimum corner first, hence the min
    // and max for each axis.
    boxes.emplace_back(Box(Point(std::min(g.x1, g.x2), std::min(g.y1, g.y2)), Point(std::max(g.x1, g.x2), std::max(g.y1, g.y2))), i);
  }
  bgi::rtree<std::pair<Box, size_t>, bgi::quadratic<16>> tree(boxes);
  std::vector<bool> out(grades.size(), false);
  std::vector<std::pair<Box, size_t>> hits;
  for (size_t i = 0; i < grades.size(); ++i) {
    hits.clear();
    tree.query(bgi::intersects(boxes[i].first), std::back_inserter(hits));
    const Segment a(Point(grades[i].x1, grades[i].y1), Point(grades[i].x2, grades[i].y2));
    for (const auto& [box, j] : hits) {
      // The query returns grade i itself and finds each pair from both sides; keeping only j > i
      // tests every pair once.
      if (j <= i) continue;
      const Segment b(Point(grades[j].x1, grades[j].y1), Point(grades[j].x2, grades[j].y2));
      if (!bg::intersects(a, b)) continue;
      // A common end point alone is allowed.
      std::vector<Point> at;
      bg::intersection(a, b, at);
      // Grades that share an end and also meet elsewhere give more than one point and still count
      // as crossing.
      if (SharedEnd(grades[i], grades[j]) && at.size() == 1) continue;
      out[i] = out[j] = true;
    }
  }
  return out;
}

void BM_Crossings_Ours(benchmark::State& state) {
  const auto grades = Network(size_t(state.range(0)));
  // Compared once ahead of the timed loop, so the check adds nothing to the measured time.
  if (grade_crossing_grades(grades) != WithRTree(grades)) state.SkipWithError("the two disagree");
  for (auto _ : state) benchmark::DoNotOptimize(grade_crossing_grades(grades));
}
void BM_Crossings_Boost(benchmark::State& state) {
  const auto grades = Network(size_t(state.range(0)));
  // The tree is built inside the loop, so the timing covers indexing as well as querying.
  for (auto _ : state) benchmark::DoNotOptimize(WithRTree(grades));
}

}  // namespace

BENCHMARK(BM_Crossings_Ours)->Arg(500)->Arg(2000);
BENCHMARK(BM_Crossings_Boost)->Arg(500)->Arg(2000);
BENCHMARK_MAIN();
