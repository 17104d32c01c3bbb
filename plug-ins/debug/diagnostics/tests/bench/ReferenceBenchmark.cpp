// Loading a reference of 10,000 items: the names only (the lazy load), and
// the load with every item read, against the host's XML parse of the same
// file (scripts/bench rows).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzResources.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "entry/DiagnosticsEntry.h"
#include "scriptreference/ItemsProvider.h"
#include "ydhost/Host.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "diagnostics"; }

namespace {

constexpr int kItems = 10000;

struct World {
  World() : host(YdFuzzResourceDir()) {
    module = host.Attach("referencebench", &Diagnostics::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    // The process id in the name keeps benchmark runs going on at the same time from writing each
    // other's file.
    path = std::filesystem::temp_directory_path() / ("reference-bench-" + std::to_string(::getpid()) + ".xml");
    // The stream is local, so it is flushed and closed when the constructor ends, before a
    // benchmark opens the file.
    std::ofstream out(path);
    out << "<YardscriptReference>";
    // Every item has two parameters, and i % 40 spreads the items over 40 categories of 250 each.
    for (int i = 0; i < kItems; ++i)
      out << "<Item><Name>Function" << i << "</Name><ChangedDate>2019:05:01T10:30:00</ChangedDate><Version>2400</Version>"
          << "<Category>Category " << i % 40 << "</Category><Type>Function</Type><ReturnType>REAL</ReturnType>"
          << "<Description>What function " << i << " does, at some length.</Description><ID>" << i << "</ID>"
          << "<Implemented>True</Implemented><Params><Param><Name>a</Name><Type>realMode</Type><Desc>first</Desc>"
          << "</Param><Param><Name>h</Name><Type>handleMode</Type></Param></Params></Item>";
    out << "</YardscriptReference>";
  }
  ~World() { std::filesystem::remove(path); }
  YCOMPtr<Yardlow::Filing::IFileIdentifier> File() {
    auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    file->Set(TXString(path.string()));
    return file;
  }
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::filesystem::path path;
};

// The first call attaches the module and writes the file. The benchmarks call it ahead of their
// loops, so that work is not timed.
World& TheWorld() {
  static World* world = new World;
  return *world;
}

// The provider is made anew in each pass, so no pass profits from items an earlier one has read.
// readAll adds the walk that asks each item for its parameter count.
void Load(benchmark::State& state, bool readAll) {
  World& w = TheWorld();
  for (auto _ : state) {
    YSFR::Data::CItemsProvider db;
    // File() returns a temporary smart pointer that ends with this statement. Detach takes the raw
    // pointer out of it, so the identifier is still there for SetFile and Load.
    Yardlow::Filing::IFileIdentifier* file = w.File().Detach();
    db.SetFile(file);
    if (!db.Load(nullptr)) state.SkipWithError("load failed");
    if (readAll)
      for (size_t i = 0; i < db.GetItemsCount(); ++i) benchmark::DoNotOptimize(db.GetItem(i).GetParamCount());
    benchmark::DoNotOptimize(db.GetItemsCount());
  }
}

void LoadNames(benchmark::State& state) { Load(state, false); }
void LoadAll(benchmark::State& state) { Load(state, true); }

void XmlParse(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    auto xml = QueryHostInterface<Yardlow::Filing::IXMLFile>(IID_IXMLFile);
    // No Detach is needed here, as the temporary from File() lives until the whole condition is
    // evaluated.
    if (xml->ReadFile(w.File().Get()) != 0) state.SkipWithError("parse failed");
  }
}

BENCHMARK(LoadNames)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(XmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
