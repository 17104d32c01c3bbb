// Crossings of a whole layout: every pipe searched on its own as its
// regeneration does, and the whole layout searched at once by a sweep over
// the pipes' boxes, beside CGAL's sweep of the same segments. Layouts of
// 1,000 to 10,000 straight pipes of random direction and a length of at most
// a tenth of the plan.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Surface_sweep_2_algorithms.h>

#include <memory>
#include <random>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/ObjConnected.h"
#include "network/Crossings.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;

struct Segment {
  double x0, y0, x1, y1;
};

// Laterals: n long pipes side by side along x (every one overlapping every
// other along x, few meeting), crossed by ten mains along y.
std::vector<Segment> Laterals(int64_t n) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> at(0, 100000), start(0, 5000);
  std::vector<Segment> out;
  for (int64_t i = 0; i < n; ++i) {
    const double x = start(random), y = at(random);
    out.push_back({x, y, x + 90000, y});
  }
  for (int i = 0; i < 10; ++i) out.push_back({10000.0 + 8000 * i, -100, 10000.0 + 8000 * i + 50, 100100});
  return out;
}

std::vector<Segment> Layout(int64_t n) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0, 100000), offset(-5000, 5000);
  std::vector<Segment> out;
  for (int64_t i = 0; i < n; ++i) {
    const double x = at(random), y = at(random);
    out.push_back({x, y, x + offset(random), y + offset(random)});
  }
  return out;
}

void BM_Crossings_Host(benchmark::State& state) {
  const std::vector<Segment> layout = Layout(state.range(0));
  ydhost::Host host(YD_RESOURCE_DIR);
  ydhost::Module* module = host.Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  std::vector<KDObjectHandle> pipes;
  for (const Segment& s : layout)
    pipes.push_back(ydhost::Extensions::Of(host).Tool().PlaceOnPath(u"IrrigationPipe", {{s.x0, s.y0, 0}, {s.x1, s.y1, 0}}));
  size_t crossings = 0;
  for (auto _ : state) {
    ydhost::ModuleScope scope(host, module);
    crossings = 0;
    for (KDObjectHandle h : pipes) {
      Irrigation::Data::CObjPipe pipe(h);
      crossings += Irrigation::Extensions::FindCrossings(pipe, nullptr).size();
    }
    state.PauseTiming();
    // The next round finds them again.
    for (KDObjectHandle h : pipes) Irrigation::Extensions::WriteCrossings(h, {});
    state.ResumeTiming();
  }
  state.counters["crossings"] = double(crossings);
  host.UnloadAll();
}

// The whole layout at once: the pairs whose boxes meet found by one sweep,
// then the same tests on those pairs.
void SweepOf(benchmark::State& state, const std::vector<Segment>& layout) {
  ydhost::Host host(YD_RESOURCE_DIR);
  ydhost::Module* module = host.Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  std::vector<KDObjectHandle> pipes;
  for (const Segment& s : layout)
    pipes.push_back(ydhost::Extensions::Of(host).Tool().PlaceOnPath(u"IrrigationPipe", {{s.x0, s.y0, 0}, {s.x1, s.y1, 0}}));
  size_t crossings = 0;
  for (auto _ : state) {
    ydhost::ModuleScope scope(host, module);
    state.PauseTiming();
    for (KDObjectHandle h : pipes) Irrigation::Extensions::WriteCrossings(h, {});
    state.ResumeTiming();
    Irrigation::Extensions::FindAllCrossings();
  }
  {
    ydhost::ModuleScope scope(host, module);
    crossings = 0;
    for (KDObjectHandle h : pipes)
      for (const auto& c : Irrigation::Extensions::ReadCrossings(h)) crossings += c.hidden ? 0 : 1;
  }
  state.counters["crossings"] = double(crossings);
  host.UnloadAll();
}

void BM_Crossings_Sweep(benchmark::State& state) { SweepOf(state, Layout(state.range(0))); }
void BM_Crossings_SweepLaterals(benchmark::State& state) { SweepOf(state, Laterals(state.range(0))); }

void CgalOf(benchmark::State& state, const std::vector<Segment>& layout) {
  std::vector<Kernel::Segment_2> segments;
  for (const Segment& s : layout) segments.emplace_back(Kernel::Point_2(s.x0, s.y0), Kernel::Point_2(s.x1, s.y1));
  size_t crossings = 0;
  for (auto _ : state) {
    std::vector<Kernel::Point_2> points;
    CGAL::compute_intersection_points(segments.begin(), segments.end(), std::back_inserter(points));
    crossings = points.size();
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["crossings"] = double(crossings);
}

void BM_Crossings_CGAL(benchmark::State& state) { CgalOf(state, Layout(state.range(0))); }
void BM_Crossings_CGALLaterals(benchmark::State& state) { CgalOf(state, Laterals(state.range(0))); }

BENCHMARK(BM_Crossings_Host)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Crossings_Sweep)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Crossings_CGAL)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Crossings_SweepLaterals)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Crossings_CGALLaterals)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
