// One put-down onto each of 1,000 rectangles that carry an IFC entity, a
// property set and an ordinary record, with the default categories and
// records on: every group's host calls, the target's own IFC records kept,
// cleared and put back.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EyedropperState.h"
#include "ModuleLink.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "attrpicker"; }

namespace {

int BenchModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

// Members initialise in the order they are declared, so host has to stay above module, whose
// initialiser calls host->Attach. The constructor body runs after both and builds the drawing
// through them.
struct Drawing {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(ATTRPICKER_RESOURCE_DIR);
  ydhost::Module* module = host->Attach("attrpickerbench", &BenchModuleMain, &plugin_module_ver, &plugin_module_deinit);
  KDObjectHandle source = nullptr;
  std::vector<KDObjectHandle> targets;
  Drawing() {
    std::ostringstream out;
    ydhost::Session session(*host, out, ".", ".");
    for (const char* line : {"rect src 0 0 40 30", "attributes src colors 5 6 7 8 weight 70 fill 2 class Walls",
                             "record src Info Code integer 7", "record src IfcWall Name text Source"})
      session.RunLine(line);
    // Each target stands 50 further along x than the last: i = 3 gives t3 at x 250.
    for (int i = 0; i < 1000; ++i) {
      const std::string label = "t" + std::to_string(i), x = std::to_string(100 + 50 * i);
      for (const std::string& line : {"rect " + label + " " + x + " 0 " + x + " 30",
                                      "record " + label + " IfcSlab Name text Own",
                                      "record " + label + " Pset_SlabCommon Fire text F60",
                                      "record " + label + " Info Code integer 1"})
        session.RunLine(line);
      targets.push_back(ydhost::Extensions::Of(*host).named[label]);
    }
    source = ydhost::Extensions::Of(*host).named["src"];
  }
};

void BM_PutDown(benchmark::State& run) {
  // The benchmark library may call this function several times while it settles on an iteration
  // count; being static, the drawing is built once and shared by those calls. Targets are not
  // reset, so later passes meet what earlier ones put down.
  static Drawing d;
  ydhost::ModuleScope scope(*d.host, d.module);
  Attrpicker::EyedropperState state;
  Attrpicker::SetDefaults(state.current);
  Attrpicker::SetOn(state.current, Attrpicker::kOtherRecord, true);
  // Picked up before the loop, so only the put-downs are timed.
  Attrpicker::PickUpFromObject(d.source, state);
  for (auto _ : run)
    for (KDObjectHandle t : d.targets) Attrpicker::ApplyToObject(t, state, false);
  // The library multiplies the 1,000 targets by the iterations, divides by the measured time and
  // inverts: at 20 ms a pass the counter reads 20 microseconds.
  run.counters["time per put-down"] = benchmark::Counter(
      double(d.targets.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  Attrpicker::ReleaseEyedropperState(state);
}
BENCHMARK(BM_PutDown)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
