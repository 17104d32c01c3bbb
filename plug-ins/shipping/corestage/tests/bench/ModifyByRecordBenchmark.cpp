// Modify by Record over a document of 10,000 plots through the host: the
// objects collected and coloured by value ranges (ten ranges) and by values
// (2,000 distinct values, each marked), each round inside an undo event that
// is then discarded.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "modifybyrecord/Operations.h"
#include "modifybyrecord/SelectionContext.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Document.h"
#include "../ImportWorld.h"

// Times two colouring operations against one shared document of plots. Each benchmark makes sure
// the world exists, fills a settings store, loads an operation from it and hands that operation to
// Run. Run repeats collect, set target and apply, and drops the changes after each round so that
// the next one meets the same plots.
extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Corestage"; }

namespace {

using namespace ModifyByRecord::Data;
using YDFC::YDObjects::kRecordKindOrdinary;

constexpr int kPlots = 10000, kValues = 2000;

struct World : corestagetest::ImportWorld {
  World()
      : ImportWorld(YD_BENCH_RESOURCE_DIR, "modify-bench",
                    std::filesystem::temp_directory_path() / ("modify-bench-" + std::to_string(::getpid()))) {
    YDFC::YDObjects::YDRecordFormatObj format(TXString("Plot"), kRecordKindOrdinary);
    format.AddFieldReal(TXString("Load"), 0);
    format.AddFieldText(TXString("Kind"), TXString());
    // Plots are unit squares in 100 columns and 100 rows: plot 250 spans 50 to 51 across and 2 to
    // 3 along the other axis. Its Load is 50 and its Kind "kind 250", a value it shares with four
    // other plots.
    for (int i = 0; i < kPlots; ++i) {
      ydhost::Object& o = host.Doc().NewObject(ydhost::kBoxNode);
      o.box = WorldRect{double(i % 100 + 1), double(i / 100), double(i % 100), double(i / 100 + 1)};
      YDFC::YDObjects::YDRecordObj record(format.GetHandle(), ydhost::Document::HandleOf(o.id), true,
                                          kRecordKindOrdinary);
      record.SetFieldReal(TXString("Load"), i % 100);
      record.SetFieldString(TXString("Kind"), TXString(("kind " + std::to_string(i % kValues)).c_str()));
    }
  }
};
World& TheWorld() {
  // Built on the first call and kept until exit, so its setup stays out of the timed loop and both
  // benchmarks use the same plots.
  static World world;
  return world;
}

SRecordChoice Plot() {
  SRecordChoice choice;
  choice.name = TXString("Plot");
  return choice;
}

// Collects and applies, undone after each round; the time per object.
void Run(benchmark::State& state, COperation& operation, const TXString& field) {
  CSelectionContext context;
  for (auto _ : state) {
    JD_BeginUndoEvent(gHostCallBack, 21);
    context.Collect(SProcessOptions{0, true, true});
    operation.SetTarget(context, Plot(), field);
    context.Apply(Plot(), field, &operation);
    // The discard runs with the clock stopped, so only collecting and applying, with opening the
    // undo event, are measured.
    state.PauseTiming();
    JD_UndoAndDiscardEvent(gHostCallBack);
    state.ResumeTiming();
  }
  // Rate and invert together give time divided by plots handled: a 20 ms round comes out as 2
  // microseconds per object.
  state.counters["time per object"] = benchmark::Counter(double(kPlots) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ColorByRanges_Host(benchmark::State& state) {
  TheWorld();
  CSavedSetData store;
  const TXString s("ColorRanges");
  store.SetInt(s, TXString("RangesCount"), 10);
  for (int i = 0; i < 10; ++i) {
    const std::string r = "Range_" + std::to_string(i);
    // Range 3 runs from 30 to 39.5. Loads are whole numbers from 0 to 99, so none falls in the
    // gaps and each range matches 1,000 plots.
    store.SetReal(s, TXString((r + "_LowerBound").c_str()), i * 10);
    store.SetBool(s, TXString((r + "_LowerBoundInfinite").c_str()), false);
    store.SetReal(s, TXString((r + "_UpperBound").c_str()), i * 10 + 9.5);
    store.SetBool(s, TXString((r + "_UpperBoundInfinite").c_str()), false);
    store.SetColor(s, TXString((r + "_Color").c_str()), YDFC::Tools::CRGBColor(uint8_t(i * 25), 0, 0));
  }
  COperationColorRanges operation(nullptr, &store, 42, 44, 45, 46, 47);
  operation.LoadSettings(false);
  Run(state, operation, TXString("Load"));
}

void BM_ColorByValues_Host(benchmark::State& state) {
  TheWorld();
  CSavedSetData store;
  // The key joins the format name and the field value, as in "Plot_kind 7_Apply", so it must
  // follow the Kind texts written in World.
  for (int i = 0; i < kValues; ++i)
    store.SetBool(TXString("ColorValues"), TXString(("Plot_kind " + std::to_string(i) + "_Apply").c_str()), true);
  COperationColorValue operation(nullptr, &store, 50, 52, 53);
  operation.LoadSettings(false);
  Run(state, operation, TXString("Kind"));
}

}  // namespace

BENCHMARK(BM_ColorByRanges_Host)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorByValues_Host)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
