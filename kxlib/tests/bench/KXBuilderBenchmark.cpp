// 1,000 primitives (polygons, extrudes with their profiles, texts) made
// through the object builder against the same objects made with the raw
// host routines, in one run; the ratio of the two times is the builder's
// own cost above the host's. Run by hand, not by ctest.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "kx/kxbuilder.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

extern "C" __attribute__((visibility("default"))) int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "kxbench"; }

namespace {

constexpr int kPrimitives = 1000;  // a third each of polygons, extrudes and texts

// Of its arguments only the callback block is used. It goes to ModuleInit, and the code below then
// reaches the host through gHostCallBack.
int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

struct Session {
  // The order counts: the module is attached, its scope is entered, and only then is the group
  // made, since that is already a call through gHostCallBack.
  Session() : host(YD_RESOURCE_DIR) {
    module = host.Attach("kxbench", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    container = JD_CreateGroup(gHostCallBack);
  }
  ~Session() {
    // Ends the scope before the modules are unloaded. Left to the member's own destruction, it
    // would end after this body and so after UnloadAll.
    scope.reset();
    host.UnloadAll();
  }
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  KDObjectHandle container = nullptr;
};

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

const WorldPt kSquare[4] = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};

void Builder(benchmark::State& state) {
  for (auto _ : state) {
    // Each iteration gets a new host and an empty group, made while the clock is stopped, so
    // objects of earlier iterations cannot slow later ones.
    state.PauseTiming();
    Session s;
    state.ResumeTiming();
    pio_erzeugen_par b;
    b.use_host_units();
    kxerror err;
    for (int i = 0; i < kPrimitives; ++i) {
      // Sets the unit squares 2 apart in x, so that they do not overlap: object 999 starts at
      // 1998. The raw version adds the same distance to its points as dx.
      b.set_origin(i * 2.0, 0, 0);
      switch (i % 3) {
        case 0:
          b.add_polygon(gHostCallBack, s.container, kSquare, 4, true, err);
          break;
        case 1:
          b.add_prism(gHostCallBack, s.container, kSquare, 4, 0, 1, true, err);
          break;
        default:
          b.add_text(gHostCallBack, s.container, P(0, 0), 1, TXString("Post"), err);
      }
    }
    benchmark::DoNotOptimize(err.is_ok());
  }
  // The rate is 1,000 times the iterations divided by the time, and kInvert turns it into the time
  // for one object: 5 ms per iteration would show as 5 microseconds.
  state.counters["per primitive"] =
      benchmark::Counter(double(kPrimitives), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RawRoutines(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Session s;
    state.ResumeTiming();
    CallBackBlock* cb = gHostCallBack;
    for (int i = 0; i < kPrimitives; ++i) {
      double dx = i * 2.0;
      auto polygon = [&](KDObjectHandle into) {
        KDObjectHandle p = JD_CreatePolygon(cb);
        JD_SetPolyClosed(cb, p, true);
        for (const WorldPt& q : kSquare) JD_AddPolyVertex(cb, p, P(q.x + dx, q.y), 0, 0, true);
        JD_SetPolyClosed(cb, p, true);
        JD_AddObjectToContainer(cb, p, into);
      };
      switch (i % 3) {
        case 0:
          polygon(s.container);
          break;
        case 1: {
          KDObjectHandle e = JD_CreateExtrude(cb, 0, 1);
          // The extrude goes into the group and the polygon then into the extrude, as its profile,
          // not beside it.
          JD_AddObjectToContainer(cb, e, s.container);
          polygon(e);
          break;
        }
        default: {
          KDObjectHandle t = JD_CreateText(cb, TXString("Post"), P(dx, 0), false, 0);
          JD_SetTextJustification(cb, t, 1);
          JD_SetTextVerticalAlignment(cb, t, 1);
          JD_AddObjectToContainer(cb, t, s.container);
        }
      }
    }
  }
  state.counters["per primitive"] =
      benchmark::Counter(double(kPrimitives), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both benchmarks run the same fixed number of iterations, so their times can be compared
// directly.
BENCHMARK(RawRoutines)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Builder)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
