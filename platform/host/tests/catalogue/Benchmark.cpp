// 100,000 polygons of 16 vertices made through the stubs, then walked and
// measured: host calls and time per object.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "HostRoutines.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace {

constexpr int kPolygons = 100000;
constexpr int kVertices = 16;

void CreateWalkMeasure(benchmark::State& state) {
  size_t calls = 0;
  double sum = 0;
  // The outline's offsets are worked out once: the loop times the host calls.
  WorldPt ring[kVertices];
  for (int k = 0; k < kVertices; ++k) {
    ring[k].x = 4 * std::cos(k * 2 * M_PI / kVertices);
    ring[k].y = 4 * std::sin(k * 2 * M_PI / kVertices);
  }
  for (auto _ : state) {
    state.PauseTiming();
    // The host is made and taken down outside the timed part.
    auto owned = std::make_unique<ydhost::Host>();
    ydhost::Host& host = *owned;
    CallBackBlock* cb = host.HostBlock();
    state.ResumeTiming();
    KDObjectHandle layer = JD_GetActiveLayer(cb);
    for (int i = 0; i < kPolygons; ++i) {
      KDObjectHandle p = JD_CreatePolygon(cb);
      double cx = (i % 1000) * 10.0, cy = (i / 1000) * 10.0;
      for (int k = 0; k < kVertices; ++k) {
        WorldPt pt;
        pt.x = cx + ring[k].x;
        pt.y = cy + ring[k].y;
        JD_AddPolyVertex(cb, p, pt, 0, 0, true);
      }
      JD_SetPolyClosed(cb, p, true);
    }
    for (KDObjectHandle h = JD_FirstMemberObject(cb, layer); h; h = JD_NextObject(cb, h)) {
      WorldRect box{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
      JD_GetObjectBounds(cb, h, &box);
      sum += box.right - box.left;
    }
    state.PauseTiming();
    calls = host.Log().Size();
    host.Log().Clear();
    owned.reset();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["host calls"] = double(calls);
  state.counters["calls per object"] = double(calls) / kPolygons;
  state.counters["time per object"] =
      benchmark::Counter(double(kPolygons), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(CreateWalkMeasure)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

extern "C" int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "CatalogueBenchmark"; }

BENCHMARK_MAIN();
