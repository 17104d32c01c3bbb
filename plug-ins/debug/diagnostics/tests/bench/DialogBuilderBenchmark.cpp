// The Dialog Builder's whole-layout walks over a layout of 200 controls in a
// chain of right and below relations: the traverser's snapshot, the
// arranger's placing, the test script's writing and its run by the host's
// Yardscript engine (scripts/bench rows; no peer, time per control).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "FuzzResources.h"
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/controls/DBControlObj.h"
#include "dialogbuilder/library/ControlArranger.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/ysexporter/ExportScripts.h"
#include "entry/DiagnosticsEntry.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/ScriptEngines.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "diagnostics"; }

namespace {

constexpr int kControls = 200;

struct World {
  World() : host(YdFuzzResourceDir()) {
    module = host.Attach("dialogbuilderbench", &Diagnostics::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    // Rows of ten controls: each names the next of its row on the right and
    // the first of a row names the first of the next row below.
    std::vector<YDFC::YDObjects::YDParametricObj> controls;
    for (int i = 0; i < kControls; ++i) {
      YDFC::YDObjects::YDParametricObj p(TXString(DialogBuilder::Controls::kControlObjectName),
                                         YDFC::Math::YDPoint2D(100.0 * (i % 10), -40.0 * (i / 10)), 0);
      p.SetParamTextValue(TXString("type"), TXString("kStaticText"));
      p.ResetObject();
      controls.push_back(p);
    }
    for (int i = 0; i < kControls; ++i) {
      auto uuid = [&](int k) { return controls[size_t(k)].GetParamTextValue(TXString("__UUID")); };
      if (i % 10 != 9) controls[size_t(i)].SetParamTextValue(TXString("__RightUUID"), uuid(i + 1));
      if (i % 10 == 0 && i + 10 < kControls) controls[size_t(i)].SetParamTextValue(TXString("__BottomUUID"), uuid(i + 10));
    }
    layer = JD_GetActiveLayer(gHostCallBack);
  }
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  KDObjectHandle layer = nullptr;
};

World& TheWorld() {
  static World* world = new World;
  return *world;
}

void Traverse(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    DialogBuilder::Library::CLayerTraverser traverser(w.layer);
    benchmark::DoNotOptimize(traverser.GetRootNode());
  }
  state.counters["time per control"] =
      benchmark::Counter(double(kControls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Traverse)->Unit(benchmark::kMillisecond);

// Placing, handles and the unlinked column, without the regeneration.
void Place(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    DialogBuilder::Library::CControlArranger arranger(w.layer);
    DialogBuilder::Library::ControlNode* root = arranger.GetTraverser().GetRootNode();
    YDFC::Math::YDRectangle2D box;
    arranger.PlaceNode(root, box);
    arranger.ComputeHandles(root);
    arranger.PlaceUnlinkedControls();
    benchmark::DoNotOptimize(box);
  }
  state.counters["time per control"] =
      benchmark::Counter(double(kControls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Place)->Unit(benchmark::kMillisecond);

// The whole test script of the layout: every statement writer's walk and the
// file, without the run.
void WriteTestScript(benchmark::State& state) {
  TheWorld();
  for (auto _ : state) DialogBuilder::Library::YSExporter::CExportTestScript().WriteTestScript(false);
  state.counters["time per control"] =
      benchmark::Counter(double(kControls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(WriteTestScript)->Unit(benchmark::kMillisecond);

// The host's Yardscript engine running that test script: parsing it,
// building the dialog of 200 controls and its run with the set-up handler.
void RunTestScript(benchmark::State& state) {
  World& w = TheWorld();
  DialogBuilder::Library::YSExporter::CExportTestScript().WriteTestScript(false);
  std::ifstream in(ydhost::StandardFolder(w.host, 2, true, u"") /
                   DialogBuilder::Library::YSExporter::CExportTestScript::kTestFileName);
  std::ostringstream text;
  text << in.rdbuf() << "\r\nRUN( RUN_DB6TestDialog );";
  const std::string script = text.str();
  for (auto _ : state) {
    std::string error;
    if (ydhost::RunYardscriptProgram(w.host, script, error) != 0) state.SkipWithError(error.c_str());
  }
  state.counters["time per control"] =
      benchmark::Counter(double(kControls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RunTestScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
