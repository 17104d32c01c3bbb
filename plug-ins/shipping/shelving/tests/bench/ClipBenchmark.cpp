// Two star outlines of n vertices each, turned against each other, so every
// edge of one crosses edges of the other near the rim.
#include <benchmark/benchmark.h>

#include "BoostReference.h"
#include "PolygonClipping.h"

using namespace shelving_test;

namespace {

YDFC::Math::YDPolygon2D Ring(int n, double turn, double dx) {
  YDFC::Math::YDPolygon2D p;
  for (int i = 0; i < n; ++i) {
    // Even vertices lie at radius 100 and odd ones at 90, so n = 4 gives radii 100, 90, 100, 90.
    // An even n keeps the alternation across the closing edge.
    double a = turn + 2 * M_PI * i / n, r = i % 2 ? 90.0 : 100.0;
    p.AddVertex(dx + r * std::cos(a), r * std::sin(a));
  }
  return p;
}


void Ours(benchmark::State& state, bool difference) {
  int n = int(state.range(0));
  // The second ring is turned by half a vertex step, 45 degrees for n = 4, and moved 30 along x.
  // Both are built before the loop, so their construction is not timed.
  auto a = Ring(n, 0, 0), b = Ring(n, M_PI / n, 30);
  for (auto _ : state) {
    if (difference)
      benchmark::DoNotOptimize(Shelving::SubtractPolygon(a, b));
    else
      benchmark::DoNotOptimize(Shelving::IntersectPolygons(a, b));
  }
}

void Peer(benchmark::State& state, bool difference) {
  int n = int(state.range(0));
  auto a = ToBoost(Ring(n, 0, 0)), b = ToBoost(Ring(n, M_PI / n, 30));
  for (auto _ : state) {
    // Boost appends its result to the output, so each pass needs a fresh one or pieces would pile
    // up.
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

// Arg is the vertex count of each outline.
BENCHMARK(BM_Intersection_GPC)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Intersection_Boost)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Difference_GPC)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Difference_Boost)->Arg(4)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
