// One synchronous network calculation on generated trees (a source, a main
// line with 10 or 100 valves, a lateral of 10 or 50 outlets at each) beside
// EPANET solving the same network written as an INP file, its solve timed
// inside Node. The networks are placed with the tools, as a user would.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "calc/IrrigationCalc.h"
#include "calc/PipeSizer.h"
#include "data/DataPipe.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/UIToolState.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

namespace fs = std::filesystem;
using namespace Irrigation;
using YDFC::YDObjects::YDParametricObj;

constexpr double kKPaPerMetre = 9.794717541240146;

struct SNetwork {
  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::string inp;
};

KDObjectHandle UseTool(ydhost::Host& host, const char16_t* tool, const std::vector<std::pair<double, double>>& clicks,
                       int pipeType = 0) {
  ydhost::ToolSession& t = ydhost::Extensions::Of(host).Tool();
  t.Begin(std::u16string(tool));
  if (pipeType) t.Mode(1, pipeType);
  for (auto [x, y] : clicks) t.Click(WorldPt3{x, y, 0});
  KDObjectHandle made = nullptr;
  t.Complete(&made);
  t.End();
  return made;
}

std::string NodeAt(std::map<std::pair<long, long>, std::string>& nodes, double x, double y) {
  auto key = std::make_pair(std::lround(x), std::lround(y));
  auto it = nodes.find(key);
  if (it != nodes.end()) return it->second;
  std::string name = "N" + std::to_string(nodes.size() + 1);
  nodes[key] = name;
  return name;
}

// The calculated network as EPANET reads it: the source a reservoir at its
// output pressure, pipes of the chosen sizes, outlets as demands.
std::string WriteInp(ydhost::Host& host, ydhost::Module* module) {
  ydhost::ModuleScope scope(host, module);
  Tools::CIrrigationCalc calc;
  std::map<std::pair<long, long>, std::string> nodes;
  std::map<std::string, double> demand;
  std::ostringstream pipes, reservoirs;
  pipes.precision(12);
  reservoirs.precision(12);
  int index = 0;
  for (const auto& p : calc.GetPieces()) {
    YDParametricObj params(p.handle);
    if (p.kind == Tools::kPipe) {
      const auto a = p.connected->GetConnectionPoint(true), b = p.connected->GetConnectionPoint(false);
      pipes << "P" << ++index << " " << NodeAt(nodes, a.x, a.y) << " " << NodeAt(nodes, b.x, b.y) << " "
            << params.GetParamReal("Length") / 1000 << " " << params.GetParamReal("Inside Diameter") << " "
            << params.GetParamReal("Pipe Coefficient") << " 0 Open\n";
    } else if (p.kind == Tools::kPOC) {
      const auto a = p.connected->GetConnectionPoint(true);
      reservoirs << NodeAt(nodes, a.x, a.y) << " " << params.GetParamReal("Output Pressure") / kKPaPerMetre << "\n";
      demand[NodeAt(nodes, a.x, a.y)] = -1;
    } else if (p.kind == Tools::kOutlet) {
      const auto a = p.connected->GetConnectionPoint(true);
      demand[NodeAt(nodes, a.x, a.y)] += params.GetParamReal("Flow");
    }
  }
  std::ostringstream inp;
  inp.precision(12);
  inp << "[TITLE]\ngenerated\n[JUNCTIONS]\n";
  for (const auto& [key, name] : nodes)
    if (demand[name] >= 0) inp << name << " 0 " << demand[name] << "\n";
  inp << "[RESERVOIRS]\n" << reservoirs.str() << "[PIPES]\n" << pipes.str();
  inp << "[OPTIONS]\nUnits LPM\nHeadloss H-W\nAccuracy 0.0001\n[END]\n";
  return inp.str();
}

// One host at a time: the network asked for last; the INP texts stay.
std::map<std::pair<int, int>, std::string>& Inps() {
  static std::map<std::pair<int, int>, std::string> inps;
  return inps;
}

SNetwork gNetwork;
std::tuple<int, int, bool> gNetworkKey{-1, -1, false};

// Sizes 13 to 315 mm, inside diameters equal to the sizes.
std::string SizeTable() {
  std::string t = R"({"data":[)";
  bool first = true;
  for (double s : {13, 16, 20, 25, 32, 40, 50, 63, 75, 90, 110, 125, 160, 200, 250, 315}) {
    char row[128];
    std::snprintf(row, sizeof row, R"(%s{"Size":"%g","Avg ID":"%g","Pipe OD":"%g"})", first ? "" : ",", s, s, s + 4);
    t += row;
    first = false;
  }
  return t + "]}";
}

void ReleaseNetwork() {
  if (!gNetwork.host) return;
  gNetwork.host->UnloadAll();
  gNetwork.host.reset();
}

// With sizes, the pipe catalogues are in place and every pipe carries a
// size table, so that the sizer can grow it.
SNetwork& Network(int valves, int outlets, bool sizes = false) {
  SNetwork& n = gNetwork;
  std::tuple<int, int, bool>& key = gNetworkKey;
  if (n.host && key == std::make_tuple(valves, outlets, sizes)) return n;
  ReleaseNetwork();
  key = {valves, outlets, sizes};
  n.host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  n.module = n.host->Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  ydhost::Host& host = *n.host;
  if (sizes)
    for (const fs::directory_entry& folder : fs::directory_iterator(fs::path(YD_TEST_DATA_DIR) / "catalog")) {
      fs::path target = ydhost::StandardFolder(host, std::stoi(folder.path().filename().string()), false, u"");
      fs::create_directories(target);
      fs::copy(folder.path(), target, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }
  {
    ydhost::ModuleScope scope(host, n.module);
    Data::CUnitsServiceRef units;
    units->GetAutoCalculation();
    units->SetAutoCalculation(false);
    units->SetAsyncCalculation(false);
  }
  const double spacing = 3000, step = 500;
  UseTool(host, u"IrrigationPOCTool", {{0, 0}});
  UseTool(host, u"IrrigationPipeTool", {{0, 0}, {spacing * valves, 0}}, 1);
  for (int v = valves; v >= 1; --v) {
    const double x = spacing * v;
    UseTool(host, u"IrrigationValveTool", {{x, 0}});
    UseTool(host, u"IrrigationPipeTool", {{x, 0}, {x, step * outlets}}, 2);
    for (int o = outlets; o >= 1; --o) {
      KDObjectHandle outlet = UseTool(host, u"IrrigationOutletTool", {{x, step * o}});
      ydhost::ModuleScope scope(host, n.module);
      YDParametricObj params(outlet);
      params.SetParamReal("Flow", 10);
      params.SetParamReal("Input Pressure", 200);
    }
  }
  if (sizes) {
    ydhost::ModuleScope scope(host, n.module);
    const std::string table = SizeTable();
    Tools::CIrrigationCalc calc;
    for (const auto& p : calc.GetPieces()) {
      if (p.kind == Tools::kPipe) YDParametricObj(p.handle).SetParamString("Pipe Performance", TXString(table.c_str()));
      // A source low enough that the smallest sizes for the flows starve
      // the far outlets.
      if (p.kind == Tools::kPOC) YDParametricObj(p.handle).SetParamReal("Source Pressure", 204);
    }
    for (const auto& p : calc.GetPieces()) gSDK->ResetObject(p.handle);
  }
  {
    ydhost::ModuleScope scope(host, n.module);
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
  }
  n.inp = WriteInp(host, n.module);
  if (!sizes) Inps()[{valves, outlets}] = n.inp;
  return n;
}

// The pipe sizer from the minimum sizes on a network of about 200 to 1,000
// pipes: its time, and the iterations it needed (one pipe grows per pass).
void BM_Sizer(benchmark::State& state) {
  SNetwork& n = Network(int(state.range(0)), int(state.range(1)), true);
  int32_t iterations = 0, status = -1;
  size_t pipes = 0;
  for (auto _ : state) {
    ydhost::ModuleScope scope(*n.host, n.module);
    Tools::CIrrigationCalcPipeSizer sizer;
    sizer.SetDeviceSizing(false, false);
    sizer.StoreParams();
    sizer.Run();
    iterations = sizer.GetIterationCount();
    status = sizer.GetStatus();
    pipes = 0;
    for (const auto& p : sizer.GetPieces()) pipes += p.kind == Tools::kPipe ? 1 : 0;
    // Nothing is written back: every run starts from the same drawing.
  }
  {
    ydhost::ModuleScope scope(*n.host, n.module);
    Tools::CIrrigationCalc calc;
    // The drawing as the sizer found it: the source and the outlets' range.
    double lo = 1e9, hi = 0, src = 0;
    for (const auto& p : calc.GetPieces()) {
      YDParametricObj params(p.handle);
      if (p.kind == Tools::kOutlet) {
        lo = std::min(lo, params.GetParamReal("Calc Input Pressure"));
        hi = std::max(hi, params.GetParamReal("Calc Input Pressure"));
      }
      if (p.kind == Tools::kPOC) src = params.GetParamReal("Output Pressure");
    }
    state.counters["lowest"] = lo;
    state.counters["highest"] = hi;
    state.counters["source"] = src;
  }
  state.counters["iterations"] = iterations;
  state.counters["status"] = status;
  state.counters["pipes"] = double(pipes);
}

void BM_Calc_Ours(benchmark::State& state) {
  SNetwork& n = Network(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    ydhost::ModuleScope scope(*n.host, n.module);
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
  }
  ydhost::ModuleScope scope(*n.host, n.module);
  Tools::CIrrigationCalc calc;
  state.counters["pieces"] = double(calc.GetPieces().size());
}

// EPANET's hydraulic solve of the same network, timed inside Node.
void BM_Calc_Epanet(benchmark::State& state) {
  const std::pair<int, int> key{int(state.range(0)), int(state.range(1))};
  if (!Inps().count(key)) Network(key.first, key.second);
  const std::string inp = Inps()[key];
  fs::path dir = fs::path(YD_BINARY_DIR) / "sprinkler-epanet";
  fs::path source = fs::path(YD_TEST_DATA_DIR).parent_path() / "epanet";
  fs::create_directories(dir);
  for (const char* f : {"package.json", "package-lock.json", "timed.mjs"})
    fs::copy_file(source / f, dir / f, fs::copy_options::overwrite_existing);
  if (!fs::exists(dir / "node_modules" / "epanet-js") &&
      std::system(("cd '" + dir.string() + "' && npm ci --no-audit --no-fund >/dev/null 2>&1").c_str()) != 0) {
    state.SkipWithError("node and epanet-js are needed");
    return;
  }
  std::ofstream(dir / "generated.inp") << inp;
  for (auto _ : state) {
    FILE* p = popen(("cd '" + dir.string() + "' && node timed.mjs generated.inp 2>/dev/null").c_str(), "r");
    double ms = -1;
    if (p) {
      if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
      pclose(p);
    }
    if (ms < 0) {
      state.SkipWithError("EPANET did not solve");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
}

BENCHMARK(BM_Sizer)->Args({10, 19})->Args({20, 24})->Args({20, 49})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Calc_Ours)->Args({10, 10})->Args({10, 50})->Args({100, 10})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Calc_Epanet)
    ->Args({10, 10})
    ->Args({10, 50})
    ->Args({100, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The last network's host goes before the statics do.
  ReleaseNetwork();
  return 0;
}
