// The plant lists rebuilt from a document of 100 and 1,000 plant symbols
// (the update every plant tool set-up and Object Info change runs), against
// a plain std::sort of the same complete names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "PFLists.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

// BM_UpdateLists hands this function to Attach below, together with ModuleMain.
extern "C" __attribute__((visibility("default"))) int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "greenery"; }

namespace {

int ModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

// The trailing index keeps every name distinct even though the other parts repeat after 144 names.
// For example, i = 5 gives "Maple_6m_high_summer_1_1_5".
std::string Name(int i) {
  static const char* names[] = {"Rose", "Maple", "Birch", "Lavender"};
  static const char* seasons[] = {"spring", "summer", "autumn", "winter"};
  return std::string(names[i % 4]) + "_" + std::to_string(1 + i % 9) + "m_high_" + seasons[(i / 4) % 4] + "_1_1_" +
         std::to_string(i);
}

void BM_UpdateLists(benchmark::State& state) {
  ydhost::Host host(YD_RESOURCE_DIR);
  // The process id in the folder name keeps benchmark runs going on at the same time out of each
  // other's files.
  const auto roots = std::filesystem::temp_directory_path() / ("greenery-bench-" + std::to_string(::getpid()));
  ydhost::SetRoots(host, roots / "app", roots / "user");
  ydhost::Module* module = host.Attach("greenerybench", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ydhost::ModuleScope scope(host, module);
  KDObjectHandle made[1] = {};
  gSDK->CreateSymbolFolders(TXString("Plant Symbols"), made, 1);
  // The symbols are made before the timed loop, so the cost of building the document isn't
  // measured.
  for (int i = 0; i < state.range(0); ++i) {
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(Name(i).c_str()));
    gSDK->AddObjectToContainer(def, made[0]);
  }
  for (auto _ : state) {
    // A new context for each pass keeps members filled by one pass from helping the next; its
    // construction is part of the measured time.
    pflanzen_3d_fr context;
    benchmark::DoNotOptimize(context.update_lists().is_ok());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(roots);
}
BENCHMARK(BM_UpdateLists)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SortNames(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < state.range(0); ++i) names.push_back(Name(i));
  for (auto _ : state) {
    // Each pass needs its own unsorted copy, since sorting names in place would leave later passes
    // with sorted input. The copying is timed too.
    std::vector<std::string> copy = names;
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortNames)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
