// The document freezer and the object inspector's tree (built and painted) over a document of
// 10,000 objects (scripts/bench rows). Freezing is set against the host's own
// JSON dump walk of the same document, which serialises every object as the
// freezer does; comparing and the inspector's tree have no peer doing their
// work, and their rows show their own times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "FuzzResources.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "entry/DiagnosticsEntry.h"
#include "objectinspector/ListViewDlg.h"
#include "ydfc/tools/documentfreezer/DocumentFreezer.h"
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "diagnostics"; }

namespace {

constexpr int kObjects = 10000;

struct World {
  World() : host(YdFuzzResourceDir()) {
    module = host.Attach("freezerbench", &Diagnostics::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    ydhost::Document& doc = host.Doc();
    for (int i = 0; i < kObjects; ++i) {
      ydhost::Object& o = doc.NewObject(i % 2 ? ydhost::kLineNode : ydhost::kPolylineNode);
      o.verts = {{WorldPt{double(i), 0}}, {WorldPt{double(i), 10}}, {WorldPt{double(i) + 5, 10}}};
      if (i % 2) o.verts.resize(2);
    }
    path = std::filesystem::temp_directory_path() / ("freezer-bench-" + std::to_string(::getpid()) + ".frz");
    file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    TXString p;
    p = path.string().c_str();
    file->Set(p);
  }
  ~World() { std::filesystem::remove(path); }
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::filesystem::path path;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
};

World& TheWorld() {
  static World* world = new World;
  return *world;
}

void Freeze(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) YDFC::Tools::CDocumentFreezer().Freeze(w.file.Get(), 1);
}
BENCHMARK(Freeze)->Unit(benchmark::kMillisecond);

void Compare(benchmark::State& state) {
  World& w = TheWorld();
  YDFC::Tools::CDocumentFreezer().Freeze(w.file.Get(), 1);
  for (auto _ : state) {
    int level = 0;
    if (!YDFC::Tools::CDocumentFreezer().Assert(w.file.Get(), level, nullptr)) state.SkipWithError("differs");
  }
}
BENCHMARK(Compare)->Unit(benchmark::kMillisecond);

void InspectorTree(benchmark::State& state) {
  TheWorld();
  for (auto _ : state) {
    DebugListView::UI::CListViewDlg dlg;
    // The layer's member list read in full, as opening it does.
    auto& layer = dlg.Rows().front().GetChild(1).GetChild(0);
    benchmark::DoNotOptimize(layer.GetChild(layer.GetChildCount() - 1).GetChildCount());
  }
}
BENCHMARK(InspectorTree)->Unit(benchmark::kMillisecond);

// One paint of the tree with the layer's 10,000 rows open: every shown row
// is laid out, the few in view drawn.
void InspectorPaint(benchmark::State& state) {
  World& w = TheWorld();
  DebugListView::UI::CListViewDlg dlg;
  auto& layer = dlg.Rows().front().GetChild(1).GetChild(0);
  auto& members = layer.GetChild(layer.GetChildCount() - 1);
  members.GetChildCount();
  const bool open = true;
  dlg.Rows().front().GetChild(1).SetChildrenVisible(false, &open);
  members.SetChildrenVisible(false, &open);
  ydhost::UIDialogScript script;
  script.match = "InspectorPaint";
  ydhost::UIStep paint;
  paint.verb = "call";
  bool painted = false;
  paint.call = [&](ydhost::UIDialog& d) {
    painted = true;
    for (auto _ : state) dlg.TreeList().RefreshControl();
    ydhost::UIExtra::Of(w.host).Offscreen().clear();
    const ydhost::UIControl* tree = d.Find(4);
    if (!tree || tree->scroll.contentHeight < kObjects * dlg.TreeList().GetRowHeight())
      state.SkipWithError("the rows were not laid out");
  };
  script.steps.push_back(paint);
  std::string error;
  ydhost::UIModel::ParseSteps("ok", script.steps, &error);
  ydhost::UIModel::Of(w.host).QueueScript(std::move(script));
  dlg.RunDialogLayout(TXString("InspectorPaint"));
  // A dialog that did not run (its layout not among the resources) measured
  // nothing: the row says so instead of the run aborting.
  if (!painted) state.SkipWithError("the inspector's dialog did not run (are the module's resources built?)");
}
BENCHMARK(InspectorPaint)->Unit(benchmark::kMillisecond);

void HostDumpJson(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) benchmark::DoNotOptimize(ydhost::DumpJson(w.host.Doc()).size());
}
BENCHMARK(HostDumpJson)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
