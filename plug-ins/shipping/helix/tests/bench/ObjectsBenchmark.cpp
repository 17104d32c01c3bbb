// The regenerations that do the most work through the host: a helix of n
// turns (256 curve points a turn), a tapered extrusion of an n-cornered
// profile (the inset through Clipper, the closed mesh through CGAL), a drag
// of its top handle (the handle box over every vertex, the preview, the
// regeneration at the drop) and an
// image prop of crossed planes (the texture chain read, two planes textured
// and their mappings fitted).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "SessionFuzzing.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Meshes.h"
#include "ydhost/Session.h"

namespace {

ydhost::Host& TheHost() {
  static ydhost::Host* host = [] {
    auto* h = new ydhost::Host(YD_RESOURCE_DIR);
    std::string error;
    for (const char* name : {"helix", "taperextrude", "billboard"})
      if (!h->Load(std::string(YD_PLUGIN_DIR) + "/" + name + ".so", &error)) std::abort();
    return h;
  }();
  return *host;
}

void Run(const std::string& lines) { RunSessionLines(TheHost(), lines, YD_PLUGIN_DIR); }

KDObjectHandle Labelled(const char* label) { return ydhost::Extensions::Of(TheHost()).named[label]; }

void BM_Helix(benchmark::State& state) {
  Run("line rail 0 0 1000 0\npath-object Helix rail as h\nparam h Turns " + std::to_string(state.range(0)) + "\n");
  KDObjectHandle helix = Labelled("h");
  for (auto _ : state) benchmark::DoNotOptimize(ydhost::Extensions::Of(TheHost()).Recalculate(helix));
}
BENCHMARK(BM_Helix)->Arg(10)->Arg(100);

std::string Profile(int64_t corners) {
  std::string line = "poly3d p";
  for (int64_t i = 0; i < corners; ++i) {
    const double a = 2 * M_PI * double(i) / double(corners);
    line += " " + std::to_string(100 * std::cos(a)) + " " + std::to_string(100 * std::sin(a)) + " 0";
  }
  return line + "\n";
}

void BM_Taper(benchmark::State& state) {
  Run(Profile(state.range(0)) + "path-object Taperextrude - p as t\n");
  KDObjectHandle taper = Labelled("t");
  for (auto _ : state) benchmark::DoNotOptimize(ydhost::Extensions::Of(TheHost()).Recalculate(taper));
}
BENCHMARK(BM_Taper)->Arg(100)->Arg(1000);

void BM_TaperHandleDrag(benchmark::State& state) {
  Run(Profile(state.range(0)) + "path-object Taperextrude - p as t\nparam t Angle 0\nparam t Height 10\n");
  // The top centre dragged onto itself: the same height written each time.
  for (auto _ : state) Run("edit-handles t drag 3 0 0 10\n");
}
BENCHMARK(BM_TaperHandleDrag)->Arg(1000);

void BM_ImageProp(benchmark::State& state) {
  Run("place \"Image Prop\" 0 0 as prop\nparam prop \"Crossed Planes\" true \"Lock Aspect Ratio\" false Height 900 "
      "Width 400\npicture-texture prop 200 100\n");
  KDObjectHandle prop = Labelled("prop");
  for (auto _ : state) benchmark::DoNotOptimize(ydhost::Extensions::Of(TheHost()).Recalculate(prop));
}
BENCHMARK(BM_ImageProp);

}  // namespace

BENCHMARK_MAIN();
