// The KX geometry against its peers, in one run: triangulation by
// trapezoids and by ears (a host polygon: the ear method works on copies
// in the document) against CGAL's constrained Delaunay triangulation of the
// same outline (100, 1,000 and 9,999 vertices; by ears also a comb of 503
// and 2,003 vertices), Delaunay triangulation against
// CGAL's (10^3 and 10^4 points), and offsets of 10^4-vertex polylines
// against Clipper's miter offset. Run by hand (scripts/bench), not by ctest.
#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "../KXOutlines.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "kx/kxdelaunay.h"
#include "kx/kxgeom2d.h"
#include "kx/kxoffset.h"
#include "kx/kxtriangulate.h"
#include "ydhost/Host.h"

extern "C" __attribute__((visibility("default"))) int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "kxgeometrybench"; }

namespace {

int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

// A host with this program as its module, for the methods that work on
// host objects.
struct Session {
  Session() : host(YD_RESOURCE_DIR) {
    module = host.Attach("kxgeometrybench", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
  }
  ~Session() {
    scope.reset();
    host.UnloadAll();
  }
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
};

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

std::vector<WorldPt> Star(int n) { return kxtest::RandomStarOutline(n); }

std::vector<WorldPt3> Points(int n) {
  std::minstd_rand gen{uint32_t(n) * 7};
  std::uniform_real_distribution<double> coord(0, 1000);
  std::vector<WorldPt3> p;
  for (int i = 0; i < n; ++i) p.push_back({coord(gen), coord(gen), 0});
  std::qsort(p.data(), p.size(), sizeof(WorldPt3), &kx_compare_double);
  return p;
}

void BM_Trapezoids_KX(benchmark::State& state) {
  std::vector<WorldPt> outline = Star(int(state.range(0)));
  poly_triangulator tri;
  std::vector<std::array<int32_t, 3>> out;
  for (auto _ : state) {
    tri.triangulate_outline(outline.data(), int32_t(outline.size()), out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Trapezoids_KX)->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);

// The ear method on an outline, made a polygon of the document once.
void EarsOn(benchmark::State& state, const std::vector<WorldPt>& outline) {
  Session s;
  KDObjectHandle polygon = JD_CreatePolygon(gHostCallBack);
  for (const WorldPt& p : outline) JD_AddPolyVertex(gHostCallBack, polygon, p, 0, 0, true);
  JD_SetPolyClosed(gHostCallBack, polygon, true);
  poly_triangulator tri;
  for (auto _ : state) {
    int32_t ok = 0, bad = 0;
    tri.triangulate_by_ears(polygon, ok, bad);
    benchmark::DoNotOptimize(tri.triangles->size());
  }
}
void BM_Ears_KX(benchmark::State& state) { EarsOn(state, Star(int(state.range(0)))); }
// The star falls back to cutting quadrilaterals after a few ears: 9,999
// vertices take some 2 seconds, so one iteration.
BENCHMARK(BM_Ears_KX)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ears_KX)->Arg(9999)->Iterations(1)->Unit(benchmark::kMillisecond);

// A comb of n vertices: every cut is an ear, so this measures the ear
// loop itself.
std::vector<WorldPt> Comb(int n) { return kxtest::CombOutline((n - 3) / 4); }

void BM_EarsComb_KX(benchmark::State& state) { EarsOn(state, Comb(int(state.range(0)))); }
BENCHMARK(BM_EarsComb_KX)->Arg(503)->Arg(2003)->Unit(benchmark::kMillisecond);

// CGAL's constrained Delaunay triangulation of a closed outline.
void CdtOn(benchmark::State& state, const std::vector<WorldPt>& outline) {
  std::vector<K::Point_2> pts;
  for (const WorldPt& p : outline) pts.emplace_back(p.x, p.y);
  for (auto _ : state) {
    CGAL::Constrained_Delaunay_triangulation_2<K> cdt;
    cdt.insert_constraint(pts.begin(), pts.end(), true);
    benchmark::DoNotOptimize(cdt.number_of_faces());
  }
}
void BM_Comb_CGAL(benchmark::State& state) { CdtOn(state, Comb(int(state.range(0)))); }
BENCHMARK(BM_Comb_CGAL)->Arg(503)->Arg(2003)->Unit(benchmark::kMicrosecond);

void BM_Trapezoids_CGAL(benchmark::State& state) { CdtOn(state, Star(int(state.range(0)))); }
BENCHMARK(BM_Trapezoids_CGAL)->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);

void BM_Delaunay_KX(benchmark::State& state) {
  int n = int(state.range(0));
  std::vector<WorldPt3> pts = Points(n);
  pts.resize(pts.size() + 3);
  std::vector<kx_triangle_indices> tri(size_t(2 * n + 1));
  for (auto _ : state) {
    int32_t count = 0;
    kx_delaunay_triangulate(n, pts.data(), tri.data(), int32_t(tri.size()), count);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_Delaunay_KX)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Delaunay_CGAL(benchmark::State& state) {
  std::vector<WorldPt3> pts = Points(int(state.range(0)));
  std::vector<K::Point_2> input;
  for (const WorldPt3& p : pts) input.emplace_back(p.x, p.y);
  for (auto _ : state) {
    CGAL::Delaunay_triangulation_2<K> dt(input.begin(), input.end());
    benchmark::DoNotOptimize(dt.number_of_faces());
  }
}
BENCHMARK(BM_Delaunay_CGAL)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A wave of gentle turns, so that the miter corners stay near the line.
std::vector<WorldPt> Wave(int n) {
  std::vector<WorldPt> p;
  for (int i = 0; i < n; ++i) p.push_back(kx_point(i, 50 * std::sin(i * 0.01)));
  return p;
}

void BM_Offset_KX(benchmark::State& state) {
  std::vector<WorldPt> line = Wave(int(state.range(0)));
  std::vector<WorldPt> out(line.size());
  for (auto _ : state) {
    int32_t count = 0;
    wp_polyline_offset(line.data(), int32_t(line.size()), false, 0.5, out.data(), count);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_Offset_KX)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Offset_Clipper(benchmark::State& state) {
  std::vector<WorldPt> line = Wave(int(state.range(0)));
  ClipperLib::Path path;
  for (const WorldPt& p : line)
    path.push_back({ClipperLib::cInt(std::llround(p.x * 1e6)), ClipperLib::cInt(std::llround(p.y * 1e6))});
  for (auto _ : state) {
    ClipperLib::ClipperOffset offset(10.0);
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etOpenButt);
    ClipperLib::Paths result;
    offset.Execute(result, 0.5e6);
    benchmark::DoNotOptimize(result.size());
  }
}
BENCHMARK(BM_Offset_Clipper)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
