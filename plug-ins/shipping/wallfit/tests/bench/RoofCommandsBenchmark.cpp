// The roof commands through the host: a roof made by the roof command over
// an n-cornered outline (every edge record rebuilds the faces from the
// straight skeleton), n walls fitted under a hip roof, and n walls draped
// over a site model of 400 points, each run undone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace {

// The host is built on the first call and shared by each benchmark in the process, so plug-in
// loading is paid once. It is deliberately held by pointer and never deleted, so no host teardown
// runs at exit. A plug-in that fails to load aborts the process.
ydhost::Host& TheHost() {
  static ydhost::Host* host = [] {
    auto* h = new ydhost::Host(YD_RESOURCE_DIR);
    std::string error;
    for (const char* name : {"roofer", "wallfit"})
      if (!h->Load(std::string(YD_PLUGIN_DIR) + "/" + name + ".so", &error)) std::abort();
    return h;
  }();
  return *host;
}

// Each call opens a new session on the shared host and feeds it the script line by line. Names
// made in one call are selected in a later one, so a benchmark's setup must run before its timed
// loop. Aborting on a nonzero result keeps a failed command from being timed as a fast one.
void Run(const std::string& lines) {
  ydhost::Host& host = TheHost();
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, ".");
  ydhost::ModuleScope asHost(host, nullptr);
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line))
    if (session.RunLine(line) != 0) std::abort();
}

void BM_RoofOverOutline(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string poly = "poly outline";
  for (int64_t i = 0; i < n; ++i) {
    // The corners lie on an ellipse with half axes 20000 and 12000. With n = 50 they are 7.2
    // degrees apart, starting at (20000, 0); the first corner is not repeated at the end.
    const double a = 2 * M_PI * double(i) / double(n);
    poly += " " + std::to_string(20000 * std::cos(a)) + " " + std::to_string(12000 * std::sin(a));
  }
  Run(poly + "\n");
  for (auto _ : state) Run("select outline\ndialog-script for CreateRoof ok; ok\nmenu Roofer\nundo\n");
}
BENCHMARK(BM_RoofOverOutline)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FitWallsUnderHipRoof(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string setup =
      "rect base 0 0 40000 20000\nselect base\ndialog-script for CreateRoof ok; ok\nmenu Roofer\n";
  std::string select = "select";
  for (int64_t i = 0; i < n; ++i) {
    // For n = 10 the walls lie at y = 1000, 2800 and so on up to 17200, inside the 40000 by 20000
    // base.
    const double y = 1000 + 18000.0 * double(i) / double(n);
    setup += "wall w" + std::to_string(i) + " 1000 " + std::to_string(y) + " 39000 " + std::to_string(y) +
             " thickness 100 heights 100 -3000 100 -3000\n";
    select += " w" + std::to_string(i);
  }
  Run(setup);
  for (auto _ : state) Run(select + "\ndialog-script for FitWallsToObjects set 3 on; ok\nmenu Wallfit\nundo\n");
}
BENCHMARK(BM_FitWallsUnderHipRoof)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_DrapeWallsOnSiteModel(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::string setup = "dtm-model hills existing";
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      setup += " " + std::to_string(i * 2000) + " " + std::to_string(j * 1000) + " " +
               std::to_string(1000 * std::sin(i * 0.7) * std::cos(j * 0.5));
  setup += "\n";
  std::string select = "select";
  for (int64_t i = 0; i < n; ++i) {
    const double y = 500 + 18000.0 * double(i) / double(n);
    // The grid spans 38000 by 19000. With n = 50 the last wall runs from y = 18140 to 18640, so
    // the walls stay over the model.
    setup += "wall d" + std::to_string(i) + " 500 " + std::to_string(y) + " 37500 " + std::to_string(y + 500) +
             " thickness 100 heights 4000 -2000 4000 -2000\n";
    select += " d" + std::to_string(i);
  }
  Run(setup);
  for (auto _ : state)
    Run(select + "\ndialog-script for FitWallsToObjects set 8 on; set 15 on; ok\nmenu Wallfit\nundo\n");
}
BENCHMARK(BM_DrapeWallsOnSiteModel)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
