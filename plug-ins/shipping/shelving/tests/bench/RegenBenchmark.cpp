// A shelf's regeneration (shelving.so driven by the host stand-in) for grids
// of 1 x 1 to 20 x 20 columns and boxes, against creating as many extrudes
// directly through the SDK's extrude wrapper: the host's floor for the same
// number of solids.
#include <benchmark/benchmark.h>

#include <memory>

#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydhost/Document.h"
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
  }
  ~Fixture() {
    host->UnloadAll();
    host.reset();
  }
  size_t Solids() {
    size_t n = 0;
    auto& doc = host->Doc();
    for (ydhost::ObjectId id : doc.ListOf(doc.Get(shelf)->id, ydhost::ListKind::Members))
      n += doc.Find(id)->type == ydhost::kExtrudeNode;
    return n;
  }
};

void BM_ShelfRegeneration(benchmark::State& state) {
  Fixture f(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ydhost::Extensions::Of(*f.host).Recalculate(f.shelf));
  const double solids = double(f.Solids());
  state.counters["solids"] = solids;
  // The regeneration's time per solid made, to compare the grid sizes.
  state.counters["seconds per solid"] =
      benchmark::Counter(solids, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// As many extrudes as the shelf's regeneration makes, each deleted again as
// the regeneration deletes the shelf's old members.
void BM_DirectExtrudes(benchmark::State& state) {
  Fixture f(int(state.range(0)));
  ydhost::Extensions::Of(*f.host).Recalculate(f.shelf);
  const size_t n = f.Solids();
  YDPolygon2D profile;
  profile.AddVertex(0, 0), profile.AddVertex(300, 0), profile.AddVertex(300, 19), profile.AddVertex(0, 19);
  profile.SetClosed(true);
  auto& doc = f.host->Doc();
  for (auto _ : state) {
    std::vector<ydhost::ObjectId> made;
    for (size_t i = 0; i < n; ++i) made.push_back(ydhost::Document::IdOf(YDFC::YDObjects::YDExtrudeObj(profile, 0, 380).GetHandle()));
    for (ydhost::ObjectId id : made) doc.Delete(id);
  }
  state.counters["solids"] = double(n);
}

BENCHMARK(BM_ShelfRegeneration)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectExtrudes)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
