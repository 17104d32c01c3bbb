// The railing's regeneration through the host at 10, 100 and 1,000 path
// vertices (with and without the host's kept solid meshes), and the position step (posts every metre along the path)
// against Boost.Geometry's line_interpolate placing the same points.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <memory>
#include <vector>

#include "GZPositions.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Solids.h"

extern "C" __attribute__((visibility("default"))) int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "balustrade"; }

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;

int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}

// A zigzag path of n vertices, 1.5 m segments.
std::vector<std::pair<double, double>> Zigzag(int n) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < n; ++i) pts.emplace_back(1200.0 * i, (i % 2) * 900.0);
  return pts;
}

// The host keeps solids' meshes: emptied before each regeneration, only
// what one regeneration asks twice is reused; not emptied, an unchanged
// railing finds all its bodies kept; switched off, every mesh is computed at
// every request.
enum class Meshes { Kept, KeptWithin, Computed };

void Regenerate(benchmark::State& state, Meshes meshes) {
  ydhost::Host host(YD_RESOURCE_DIR);
  std::string error;
  ydhost::Module* plugin = host.Load(std::string(YD_PLUGIN_DIR) + "/balustrade.so", &error);
  if (!plugin) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<WorldPt3> pts;
  for (auto [x, y] : Zigzag(int(state.range(0)))) pts.push_back(WorldPt3{x, y, 0});
  ydhost::Extensions& ext = ydhost::Extensions::Of(host);
  KDObjectHandle h = ext.Tool().PlaceOnPath(u"balustrade", pts);
  const ydhost::SolidMeshCacheCounts before = ydhost::GetSolidMeshCacheCounts();
  for (auto _ : state) {
    if (meshes != Meshes::Kept) {
      state.PauseTiming();
      ydhost::SetSolidMeshCache(meshes == Meshes::KeptWithin);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(ext.Recalculate(h));
  }
  const ydhost::SolidMeshCacheCounts after = ydhost::GetSolidMeshCacheCounts();
  state.counters["mesh_hits"] =
      benchmark::Counter(double(after.hits - before.hits), benchmark::Counter::kAvgIterations);
  state.counters["mesh_misses"] =
      benchmark::Counter(double(after.misses - before.misses), benchmark::Counter::kAvgIterations);
  ydhost::SetSolidMeshCache(true);
}
void BM_Regenerate(benchmark::State& state) { Regenerate(state, Meshes::KeptWithin); }
void BM_RegenerateUncached(benchmark::State& state) { Regenerate(state, Meshes::Computed); }
// Regenerated again and again unchanged: every body's mesh is found kept.
void BM_RegenerateAgain(benchmark::State& state) { Regenerate(state, Meshes::Kept); }
// The solids a regeneration leaves in the railing (its members, and theirs
// down to the first object that is a solid: a solid's operands are part of
// its mesh).
void CollectSolids(const ydhost::Document& doc, ydhost::ObjectId owner, std::vector<ydhost::ObjectId>& solids) {
  for (ydhost::ObjectId id : doc.ListOf(owner, ydhost::ListKind::Members)) {
    std::vector<WorldPt3> vertices;
    std::vector<uint32_t> triangles;
    if (ydhost::SolidSurface(doc, id, vertices, triangles))
      solids.push_back(id);
    else
      CollectSolids(doc, id, solids);
  }
}

// The same solids made directly through the host, without the module: each
// solid the regeneration made copied (with its operands) and its mesh
// computed, the copies deleted again as a regeneration deletes the old
// members; meshes kept only within one round, as in BM_Regenerate.
void BM_DirectSolids(benchmark::State& state) {
  ydhost::Host host(YD_RESOURCE_DIR);
  std::string error;
  ydhost::Module* plugin = host.Load(std::string(YD_PLUGIN_DIR) + "/balustrade.so", &error);
  if (!plugin) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<WorldPt3> pts;
  for (auto [x, y] : Zigzag(int(state.range(0)))) pts.push_back(WorldPt3{x, y, 0});
  ydhost::Extensions& ext = ydhost::Extensions::Of(host);
  KDObjectHandle h = ext.Tool().PlaceOnPath(u"balustrade", pts);
  ext.Recalculate(h);
  ydhost::Document& doc = host.Doc();
  std::vector<ydhost::ObjectId> solids;
  CollectSolids(doc, ydhost::Document::IdOf(h), solids);
  size_t triangleCount = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ydhost::SetSolidMeshCache(true);
    state.ResumeTiming();
    std::vector<ydhost::ObjectId> made;
    triangleCount = 0;
    for (ydhost::ObjectId id : solids) {
      ydhost::Object* copy = doc.Duplicate(id);
      if (!copy) continue;
      made.push_back(copy->id);
      std::vector<WorldPt3> vertices;
      std::vector<uint32_t> triangles;
      ydhost::SolidSurface(doc, copy->id, vertices, triangles);
      triangleCount += triangles.size() / 3;
    }
    for (ydhost::ObjectId id : made) doc.Delete(id);
  }
  state.counters["solids"] = double(solids.size());
  state.counters["triangles"] = double(triangleCount);
}

BENCHMARK(BM_Regenerate)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSolids)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateAgain)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegenerateUncached)->Arg(10)->Arg(100)->Iterations(2)->Unit(benchmark::kMillisecond);

struct Module {
  Module() : host(YD_RESOURCE_DIR) {
    module = host.Attach("balustradebench", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
  }
  ydhost::Host host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
};

// Posts at a fixed 1 m from the path's start, the whole path one stretch,
// or (corners) walked segment by segment with a post at every corner.
void Positions(benchmark::State& state, bool corners) {
  Module m;
  gz_path path;
  for (auto [x, y] : Zigzag(int(state.range(0)))) {
    WorldPt p;
    p.x = x;
    p.y = y;
    path.pts.push_back(p);
    path.kinds.push_back(0);
  }
  gelaender_zaun s;
  s.flags &= ~(GZ_POSTS_AT_CORNERS | GZ_POST_PAIRS_AT_CORNERS | GZ_POST_AT_START | GZ_POST_AT_END);
  if (corners) s.flags |= GZ_POSTS_AT_CORNERS;
  s.m_pop_abst_pfosten = 2;
  s.m_et_abst_pfosten_fix = 1.0;
  s.m_et_durchmesser_rund_pfosten = 0;
  int posts = 0;
  for (auto _ : state) {
    tag_positionen_class l;
    kxerror e;
    gz_compute_posts(s, path, l, e);
    posts = l.count();
    benchmark::DoNotOptimize(posts);
  }
  state.counters["time per post"] =
      benchmark::Counter(double(posts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_Positions_Ours(benchmark::State& state) { Positions(state, false); }
void BM_Positions_OursCorners(benchmark::State& state) { Positions(state, true); }
BENCHMARK(BM_Positions_Ours)->Arg(100)->Arg(1000);
BENCHMARK(BM_Positions_OursCorners)->Arg(100)->Arg(1000);

void BM_Positions_Boost(benchmark::State& state) {
  bg::model::linestring<BPoint> line;
  for (auto [x, y] : Zigzag(int(state.range(0)))) line.push_back(BPoint(x, y));
  for (auto _ : state) {
    bg::model::multi_point<BPoint> points;
    bg::line_interpolate(line, 1000.0, points);
    benchmark::DoNotOptimize(points.size());
  }
}
BENCHMARK(BM_Positions_Boost)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
