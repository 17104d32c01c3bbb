// One synchronous network calculation on generated trees (a source, a main
// line with 10 or 100 valves, a lateral of 10 or 50 outlets at each) beside
// EPANET solving the same network written as an INP file, its solve timed
// inside Node. The networks are placed with the tools, as a user would.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "data/Hydraulics.h"
#include "data/ObjConnected.h"
#include "data/Warnings.h"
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
  // The placing and the first calculation: seconds, and the peak resident
  // memory of the process from the host's start to the end of both (MB).
  double placeSeconds = 0;
  double calcSeconds = 0;
  double peakMB = 0;
};

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The peak resident memory is counted again from here on.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double PeakMemoryMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return -1;
}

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

// The tree placed with the tools as a user would: a source, a main line
// with a valve at every 3 m (each splitting it), from each valve a lateral
// with an outlet every 0.5 m (each splitting it): valves x (1 + outlets)
// pipes.
void PlaceTree(SNetwork& n, int valves, int outlets) {
  const double spacing = 3000, step = 500;
  UseTool(*n.host, u"IrrigationPOCTool", {{0, 0}});
  UseTool(*n.host, u"IrrigationPipeTool", {{0, 0}, {spacing * valves, 0}}, 1);
  for (int v = valves; v >= 1; --v) {
    const double x = spacing * v;
    UseTool(*n.host, u"IrrigationValveTool", {{x, 0}});
    UseTool(*n.host, u"IrrigationPipeTool", {{x, 0}, {x, step * outlets}}, 2);
    for (int o = outlets; o >= 1; --o) {
      KDObjectHandle outlet = UseTool(*n.host, u"IrrigationOutletTool", {{x, step * o}});
      ydhost::ModuleScope scope(*n.host, n.module);
      YDParametricObj params(outlet);
      params.SetParamReal("Flow", 10);
      params.SetParamReal("Input Pressure", 200);
    }
  }
}

// With sizes, the pipe catalogues are in place and every pipe carries a
// size table, so that the sizer can grow it.
SNetwork& Network(int valves, int outlets, bool sizes = false) {
  SNetwork& n = gNetwork;
  std::tuple<int, int, bool>& key = gNetworkKey;
  if (n.host && key == std::make_tuple(valves, outlets, sizes)) return n;
  ReleaseNetwork();
  key = {valves, outlets, sizes};
  ResetPeakMemory();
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
  const double placing = Now();
  PlaceTree(n, valves, outlets);
  n.placeSeconds = Now() - placing;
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
    const double calculating = Now();
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
    n.calcSeconds = Now() - calculating;
  }
  n.peakMB = PeakMemoryMB();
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

size_t PipeCount(SNetwork& n) {
  ydhost::ModuleScope scope(*n.host, n.module);
  Tools::CIrrigationCalc calc;
  size_t pipes = 0;
  for (const auto& p : calc.GetPieces()) pipes += p.kind == Tools::kPipe ? 1 : 0;
  return pipes;
}

// Placing the tree with the tools and its first calculation, from an empty
// document: the time per pipe (the benchmark's time), the peak resident
// memory of it all (counter "peak MB").
void BM_PlaceTree(benchmark::State& state) {
  double pipes = 0, peak = 0, calc = 0;
  for (auto _ : state) {
    ReleaseNetwork();
    SNetwork& n = Network(int(state.range(0)), int(state.range(1)));
    pipes = double(PipeCount(n));
    peak = n.peakMB;
    calc = n.calcSeconds;
    state.SetIterationTime(n.placeSeconds / pipes);
  }
  state.counters["pipes"] = pipes;
  state.counters["peak MB"] = peak;
  state.counters["first calculation per pipe"] = calc / pipes;
}

// One calculation of the placed tree as the menu runs it (parameters read,
// the passes, the results written and the changed objects regenerated),
// per pipe.
void BM_CalcTree(benchmark::State& state) {
  SNetwork& n = Network(int(state.range(0)), int(state.range(1)));
  const double pipes = double(PipeCount(n));
  size_t regenerated = 0, written = 0;
  for (auto _ : state) {
    n.host->Log().Clear();
    ydhost::ModuleScope scope(*n.host, n.module);
    const double t = Now();
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
    state.SetIterationTime((Now() - t) / pipes);
    regenerated += n.host->Log().Count("ISDK::ResetObject");
    for (const ydhost::CallRecord& call : n.host->Log().Records())
      written += call.name.find("SetField") != std::string::npos;
  }
  state.counters["pipes"] = pipes;
  // A run on the network the first calculation left: what it regenerated
  // and the record fields it wrote, per run (nothing changed, so none of
  // either).
  state.counters["regenerated per run"] = double(regenerated) / double(state.iterations());
  state.counters["fields written per run"] = double(written) / double(state.iterations());
}

// The calculation's passes alone, on the module's own arrays (parameters
// read before), per pipe; the results' one write to the records after them,
// per pipe (counter "write-back per pipe").
void BM_CalcPasses(benchmark::State& state) {
  SNetwork& n = Network(int(state.range(0)), int(state.range(1)));
  const double pipes = double(PipeCount(n));
  int32_t sweeps = 0;
  double written = 0;
  for (auto _ : state) {
    ydhost::ModuleScope scope(*n.host, n.module);
    Tools::CIrrigationCalc calc;
    calc.StoreParams();
    calc.ResetMinPipeSizes();
    const double t = Now();
    calc.RunPasses();
    const double passed = Now();
    calc.WriteResults();
    written += Now() - passed;
    state.SetIterationTime((passed - t) / pipes);
    sweeps = calc.GetLastSweepCount();
  }
  state.counters["pipes"] = pipes;
  state.counters["sweeps"] = sweeps;
  state.counters["write-back per pipe"] = written / double(state.iterations()) / pipes;
}

// The limit of a calculation: one plain walk over the same tree held in
// arrays, the flows summed upward and the pressures propagated downward with
// the same friction formula, per pipe.
void BM_PlainTreeWalk(benchmark::State& state) {
  SNetwork& n = Network(int(state.range(0)), int(state.range(1)));
  std::vector<size_t> order, parent;
  std::vector<double> demand, length, diameter, coefficient, rise;
  double pipes = 0;
  {
    ydhost::ModuleScope scope(*n.host, n.module);
    Tools::CIrrigationCalc calc;
    const auto& pieces = calc.GetPieces();
    const size_t count = pieces.size();
    parent.assign(count, Tools::CIrrigationCalc::kNone);
    demand.assign(count, 0);
    length = diameter = coefficient = rise = demand;
    std::vector<std::vector<size_t>> children(count);
    for (const auto& p : pieces) {
      YDParametricObj params(p.handle);
      if (p.kind == Tools::kOutlet) demand[p.index] = params.GetParamReal("Flow");
      if (p.kind == Tools::kPipe) {
        ++pipes;
        length[p.index] = params.GetParamReal("Length");
        diameter[p.index] = params.GetParamReal("Inside Diameter");
        coefficient[p.index] = params.GetParamReal("Pipe Coefficient");
        rise[p.index] = params.GetParamReal("Ending Elevation") - params.GetParamReal("Starting Elevation");
      }
      for (const auto* list : {&p.downstream, &p.attached})
        for (size_t c : *list) {
          parent[c] = p.index;
          children[p.index].push_back(c);
        }
    }
    for (const auto& p : pieces)
      if (p.parent == Tools::CIrrigationCalc::kNone && p.kind == Tools::kPOC) order.push_back(p.index);
    for (size_t i = 0; i < order.size(); ++i)
      for (size_t c : children[order[i]]) order.push_back(c);
  }
  std::vector<double> flow(order.size() ? parent.size() : 0), pressure(flow.size());
  for (auto _ : state) {
    const double t = Now();
    std::copy(demand.begin(), demand.end(), flow.begin());
    for (size_t k = order.size(); k-- > 1;) flow[parent[order[k]]] += flow[order[k]];
    pressure[order[0]] = 450;
    for (size_t k = 1; k < order.size(); ++k) {
      const size_t i = order[k];
      pressure[i] = pressure[parent[i]] - Data::CalcFrictionLoss(flow[i], diameter[i], length[i], coefficient[i]) +
                    Data::CalcElevationPressureChange(rise[i]);
    }
    benchmark::DoNotOptimize(pressure.data());
    state.SetIterationTime((Now() - t) / pipes);
  }
  state.counters["pipes"] = pipes;
  state.counters["reached"] = double(order.size());
}

// A network with a loop, a pipe of zero length and a pipe without a
// diameter: the calculation ends with its messages (counted) and its
// values finite. None of the three is a warning of the calculation (a loop
// is cut where the walk meets a piece it reached, a pipe without diameter
// has no loss and no velocity), so an outlet outside the network is placed
// too: its warnings show that the row counts what the calculation stores.
void BM_BadNetwork(benchmark::State& state) {
  ReleaseNetwork();
  SNetwork& n = gNetwork;
  gNetworkKey = {-1, -1, false};
  n.host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  n.module = n.host->Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  ydhost::Host& host = *n.host;
  {
    ydhost::ModuleScope scope(host, n.module);
    Data::CUnitsServiceRef units;
    units->GetAutoCalculation();
    units->SetAutoCalculation(false);
    units->SetAsyncCalculation(false);
  }
  UseTool(host, u"IrrigationPOCTool", {{0, 0}});
  UseTool(host, u"IrrigationPipeTool", {{0, 0}, {6000, 0}}, 1);
  UseTool(host, u"IrrigationValveTool", {{6000, 0}});
  UseTool(host, u"IrrigationPipeTool", {{6000, 0}, {6000, 3000}}, 2);
  KDObjectHandle bare = UseTool(host, u"IrrigationPipeTool", {{6000, 3000}, {9000, 3000}}, 2);
  UseTool(host, u"IrrigationPipeTool", {{9000, 3000}, {6000, 0}}, 2);
  UseTool(host, u"IrrigationPipeTool", {{9000, 3000}, {9000, 3000}}, 2);
  UseTool(host, u"IrrigationOutletTool", {{-50000, -50000}});
  for (auto [x, y] : {std::pair{6000.0, 3000.0}, std::pair{9000.0, 3000.0}}) {
    KDObjectHandle outlet = UseTool(host, u"IrrigationOutletTool", {{x, y}});
    ydhost::ModuleScope scope(host, n.module);
    YDParametricObj params(outlet);
    params.SetParamReal("Flow", 10);
    params.SetParamReal("Input Pressure", 200);
  }
  {
    ydhost::ModuleScope scope(host, n.module);
    YDParametricObj params(bare);
    params.SetParamBool("Min Pipe Size at Flow", false);
    params.SetParamReal("Inside Diameter", 0);
  }
  size_t warned = 0, codesStored = 0, finite = 0, pieces = 0;
  double seconds = 0;
  for (auto _ : state) {
    ydhost::ModuleScope scope(host, n.module);
    const double t = Now();
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
    seconds += Now() - t;
  }
  state.counters["seconds per calculation"] = seconds / double(state.iterations());
  {
    ydhost::ModuleScope scope(host, n.module);
    Tools::CIrrigationCalc calc;
    for (const auto& p : calc.GetPieces()) {
      ++pieces;
      std::vector<int32_t> codes;
      Data::GetObjectWarnings(p.handle, codes);
      warned += codes.empty() ? 0 : 1;
      codesStored += codes.size();
      finite += std::isfinite(YDParametricObj(p.handle).GetParamReal("Calc Flow")) ? 1 : 0;
    }
  }
  state.counters["pieces"] = double(pieces);
  state.counters["warned"] = double(warned);
  state.counters["warnings"] = double(codesStored);
  state.counters["finite"] = double(finite);
  ReleaseNetwork();
}

// The trees of 1,000 and 10,000 pipes, each placed once and used by the rows
// after it.
BENCHMARK(BM_PlaceTree)->Args({100, 9})->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcTree)->Args({100, 9})->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcPasses)->Args({100, 9})->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTreeWalk)->Args({100, 9})->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceTree)->Args({1000, 9})->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcTree)->Args({1000, 9})->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcPasses)->Args({1000, 9})->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTreeWalk)->Args({1000, 9})->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BadNetwork)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Sizer)->Args({10, 19})->Args({20, 24})->Args({20, 49})->Unit(benchmark::kMillisecond)->Iterations(1);
// The last two are the 1,000- and 10,000-pipe trees the per-pipe rows use.
BENCHMARK(BM_Calc_Ours)
    ->Args({10, 10})
    ->Args({10, 50})
    ->Args({100, 10})
    ->Args({100, 9})
    ->Args({1000, 9})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Calc_Epanet)
    ->Args({10, 10})
    ->Args({10, 50})
    ->Args({100, 10})
    ->Args({100, 9})
    ->Args({1000, 9})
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
