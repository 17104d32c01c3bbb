// The polygon's hot paths side by side with Boost.Geometry on the same
// outlines of 10 to 100,000 vertices: signed area, point in polygon,
// self-intersection and curve flattening. Run by hand:
//   build/default/bin/sdk_polygon_benchmark --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "ydfc/math/YDPolygon2D.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BRing = bg::model::ring<BPoint, false, false>;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

constexpr double kPi = 3.141592653589793;

// A simple, star-shaped outline: a wavy circle of radius about 1000 with a
// little noise, counter-clockwise.
std::vector<YDPoint2D> Outline(int64_t n) {
  // The fixed seed makes the outline for a given n identical on every call, so both libraries are
  // timed on the same points.
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> noise(-0.02, 0.02);
  std::vector<YDPoint2D> pts;
  pts.reserve(size_t(n));
  for (int64_t i = 0; i < n; ++i) {
    const double a = 2 * kPi * double(i) / double(n);
    // The radius stays between 1000 * (1 - 0.3 - 0.02) = 680 and 1320. It is positive and the
    // angle rises with i, so the edges never cross. The angle stops short of a full turn, so the
    // first point is not repeated at the end.
    const double r = 1000 * (1 + 0.3 * std::sin(7 * a) + noise(rng));
    pts.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return pts;
}

// Every vertex gets the same type and a radius of 0; BM_Flatten_YD passes type 1 to turn them all
// into control points.
YDPolygon2D PolygonOf(const std::vector<YDPoint2D>& pts, int32_t type = 0) {
  YDPolygon2D p;
  YDPolygon2D::CLockForEdit lock(p);
  for (const YDPoint2D& q : pts) p.AddVertex(q, type, 0);
  return p;
}

// BRing is declared counter-clockwise and open, which is how Outline lays out its points, so they
// go in as they are, with no reversal and no closing point.
BRing RingOf(const std::vector<YDPoint2D>& pts) {
  BRing r;
  for (const YDPoint2D& q : pts) r.push_back(BPoint(q.x, q.y));
  return r;
}

std::vector<YDPoint2D> Queries() {
  std::mt19937 rng(7);
  // The square reaches past the outline's largest radius of 1320, so the queries fall both inside
  // and outside.
  std::uniform_real_distribution<double> u(-1400, 1400);
  std::vector<YDPoint2D> q;
  for (int i = 0; i < 256; ++i) q.emplace_back(u(rng), u(rng));
  return q;
}

void Sizes(benchmark::internal::Benchmark* b, int64_t largest) {
  // The largest size is included: 100000 gives the five sizes 10, 100, 1000, 10000 and 100000.
  for (int64_t n = 10; n <= largest; n *= 10) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
void UpTo100k(benchmark::internal::Benchmark* b) { Sizes(b, 100000); }
// Every edge is tested against every other one: quadratic.
void UpTo10k(benchmark::internal::Benchmark* b) { Sizes(b, 10000); }

// ---- signed area ----

void BM_Area_YD(benchmark::State& state) {
  const YDPolygon2D p = PolygonOf(Outline(state.range(0)));
  // The polygon is built before the loop, so only the area call is timed; DoNotOptimize keeps the
  // unused result from being dropped.
  for (auto _ : state) benchmark::DoNotOptimize(p.GetSignedArea());
  state.SetComplexityN(state.range(0));
}
void BM_Area_Boost(benchmark::State& state) {
  const BRing r = RingOf(Outline(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bg::area(r));
  state.SetComplexityN(state.range(0));
}
// Complexity() fits a growth curve to the timings, using the vertex count each run reports through
// SetComplexityN.
BENCHMARK(BM_Area_YD)->Apply(UpTo100k)->Complexity();
BENCHMARK(BM_Area_Boost)->Apply(UpTo100k)->Complexity();

// ---- point in polygon ----

void BM_PointInside_YD(benchmark::State& state) {
  const YDPolygon2D p = PolygonOf(Outline(state.range(0)));
  const auto q = Queries();
  size_t k = 0;
  // There are 256 queries, a power of two, so the mask wraps the index: after 255 comes 0 again.
  for (auto _ : state) benchmark::DoNotOptimize(p.IsPointInside(q[k++ & 255], 1e-7));
  state.SetComplexityN(state.range(0));
}
void BM_PointInsideExact_YD(benchmark::State& state) {
  const YDPolygon2D p = PolygonOf(Outline(state.range(0)));
  const auto q = Queries();
  size_t k = 0;
  for (auto _ : state) benchmark::DoNotOptimize(p.IsPointInsideExact(q[k++ & 255]));
  state.SetComplexityN(state.range(0));
}
void BM_PointInside_Boost(benchmark::State& state) {
  const BRing r = RingOf(Outline(state.range(0)));
  const auto q = Queries();
  size_t k = 0;
  for (auto _ : state) {
    const YDPoint2D& p = q[k++ & 255];
    // The conversion to BPoint is part of the timed work here. Points exactly on the boundary
    // count as outside for within.
    benchmark::DoNotOptimize(bg::within(BPoint(p.x, p.y), r));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PointInside_YD)->Apply(UpTo100k)->Complexity();
BENCHMARK(BM_PointInsideExact_YD)->Apply(UpTo100k)->Complexity();
BENCHMARK(BM_PointInside_Boost)->Apply(UpTo100k)->Complexity();

// ---- self-intersection of a simple outline (no early exit) ----

void BM_SelfIntersecting_YD(benchmark::State& state) {
  const YDPolygon2D p = PolygonOf(Outline(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.IsSelfIntersecting(false));
  state.SetComplexityN(state.range(0));
}
void BM_SelfIntersecting_Boost(benchmark::State& state) {
  const BRing r = RingOf(Outline(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bg::intersects(r));
  state.SetComplexityN(state.range(0));
}
// The sizes differ between the two: at 100,000 vertices there is only a Boost result.
BENCHMARK(BM_SelfIntersecting_YD)->Apply(UpTo10k)->Complexity();
BENCHMARK(BM_SelfIntersecting_Boost)->Apply(UpTo100k)->Complexity();

// ---- flattening: every vertex a Bezier control point, 16 pieces each (the
// settings of the curve-run cut), against Boost densifying the same outline
// to about as many points ----

void BM_Flatten_YD(benchmark::State& state) {
  const YDPolygon2D p = PolygonOf(Outline(state.range(0)), 1);
  size_t produced = 0;
  for (auto _ : state) {
    // A new output each pass keeps points from piling up across passes, and puts its allocation
    // and release into the timing.
    YDPolygon2D out;
    p.FlattenCurves(out, false, 4, 7.0, 4, {}, 8);
    produced = out.GetVertexCount();
    benchmark::DoNotOptimize(out);
  }
  state.counters["points"] = double(produced);
  state.SetComplexityN(state.range(0));
}
void BM_Densify_Boost(benchmark::State& state) {
  const auto pts = Outline(state.range(0));
  const BRing r = RingOf(pts);
  const double perimeter = bg::perimeter(r);
  // Densify cuts each edge into pieces no longer than the step, rounding up per edge: an edge of
  // 2.5 steps becomes 3 pieces. Ten vertices therefore give somewhat over 160 points, not exactly
  // 160.
  const double step = perimeter / (16.0 * double(pts.size()));
  size_t produced = 0;
  for (auto _ : state) {
    BRing out;
    bg::densify(r, out, step);
    produced = out.size();
    benchmark::DoNotOptimize(out);
  }
  // Reported so that the two output sizes can be checked against each other before comparing
  // times.
  state.counters["points"] = double(produced);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Flatten_YD)->Apply(UpTo100k)->Complexity();
BENCHMARK(BM_Densify_Boost)->Apply(UpTo100k)->Complexity();

}  // namespace

BENCHMARK_MAIN();
