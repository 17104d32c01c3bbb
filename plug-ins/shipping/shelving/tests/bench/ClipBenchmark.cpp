// Two star outlines of n vertices each, turned against each other, so every
// edge of one crosses edges of the other near the rim.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/multi/geometries/multi_polygon.hpp>

#include <cmath>

#include "PolygonClipping.h"

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BMulti = bg::model::multi_polygon<BPolygon>;

namespace {

YDFC::Math::YDPolygon2D Star(int n, double turn, double dx) {
  YDFC::Math::YDPolygon2D p;
  for (int i = 0; i < n; ++i) {
    double a = turn + 2 * M_PI * i / n, r = i % 2 ? 90.0 : 100.0;
    p.AddVertex(dx + r * std::cos(a), r * std::sin(a));
  }
  return p;
}

BPolygon ToBoost(const YDFC::Math::YDPolygon2D& p) {
  BPolygon b;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) b.outer().push_back(BPoint(p.GetVertexAt(i).x, p.GetVertexAt(i).y));
  bg::correct(b);
  return b;
}

void Ours(benchmark::State& state, bool difference) {
  int n = int(state.range(0));
  auto a = Star(n, 0, 0), b = Star(n, M_PI / n, 30);
  for (auto _ : state) {
    if (difference)
      benchmark::DoNotOptimize(Shelving::SubtractPolygon(a, b));
    else
      benchmark::DoNotOptimize(Shelving::IntersectPolygons(a, b));
  }
}

void Peer(benchmark::State& state, bool difference) {
  int n = int(state.range(0));
  auto a = ToBoost(Star(n, 0, 0)), b = ToBoost(Star(n, M_PI / n, 30));
  for (auto _ : state) {
    BMulti out;
    if (difference)
      bg::difference(a, b, out);
    else
      bg::intersection(a, b, out);
    benchmark::DoNotOptimize(out);
  }
}

void BM_Intersection_GPC(benchmark::State& s) { Ours(s, false); }
void BM_Intersection_Boost(benchmark::State& s) { Peer(s, false); }
void BM_Difference_GPC(benchmark::State& s) { Ours(s, true); }
void BM_Difference_Boost(benchmark::State& s) { Peer(s, true); }

}  // namespace

BENCHMARK(BM_Intersection_GPC)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Intersection_Boost)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Difference_GPC)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Difference_Boost)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
