// One step of a 3D reshape drag (the size check reads the shelf into a
// complete furniture model and a validation model at every cursor move, then
// the wireframe preview is drawn) for grids of 1 x 1 to 20 x 20 columns and
// boxes, against one regeneration of the same shelf.
#include <benchmark/benchmark.h>

#include <memory>

#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "ModuleLink.h"
#include "Reshape3D.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "shelving"; }

namespace {

using namespace Shelving;

int BenchModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

// The access draws nothing and reports the first spot (the right face) as
// grabbed: the step measured is the module's own work.
struct QuietAccess : YDReshape3DAccess {
  bool DrawBox(const YDTransformMatrix&, double, double, double) override { return true; }
  void GetActiveHotSpot(YDFC::ExtensionSupport::CParametricHotSpot& spot) override { spot = GetSpot(0); }
};

struct Fixture {
  std::unique_ptr<ydhost::Host> host;
  KDObjectHandle shelf = nullptr;
  explicit Fixture(int grid) {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->Attach("shelving_bench", &BenchModuleMain, &plugin_module_ver, &plugin_module_deinit);
    host->Load(std::string(YD_PLUGIN_DIR) + "/shelving.so");
    shelf = ydhost::Extensions::Of(*host).PlaceParametric(u"RJ KX Shelf", WorldPt3{0, 0, 0}, 0);
    FurnitureModel model(grid * 300.0, grid * 300.0, 400);
    SectionModel& section = *model.GetSectionModel();
    section.SetColumnCount(grid);
    section.SetAllColumnWidths(300);
    for (int c = 0; c < grid; ++c) {
      section.SetBoxCount(c, grid);
      section.SetColumnBoxHeights(c, 300);
    }
    ShelfPluginObject<ShelfUniversalName> object(shelf);
    model.SaveToObject(object);
    ydhost::Extensions::Of(*host).Recalculate(shelf);
  }
  ~Fixture() {
    host->UnloadAll();
    host.reset();
  }
};

void BM_DragStep(benchmark::State& state) {
  const int grid = int(state.range(0));
  Fixture f(grid);
  ShelfReshape3DPresenter presenter;
  QuietAccess access;
  presenter.SetAccess(&access);
  presenter.Init(false, f.shelf, TXString("Width"), TXString("W"), TXString("Depth"), TXString("D"),
                 TXString("Height"), TXString("H"));
  // The right face grabbed; each step moves the cursor and tracks it.
  presenter.BeginDrag();
  if (!presenter.GetDrag()) state.SkipWithError("no drag");
  double x = grid * 300.0;
  for (auto _ : state) {
    x += 1;
    benchmark::DoNotOptimize(presenter.Track(YDPoint3D(x, 200, 150)));
  }
}

void BM_Regeneration(benchmark::State& state) {
  Fixture f(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ydhost::Extensions::Of(*f.host).Recalculate(f.shelf));
}

BENCHMARK(BM_DragStep)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regeneration)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
