// Offsets of wavy rings of 100, 1,000 and 10,000 vertices, one level and ten
// levels, beside Clipper's offset and Boost.Geometry's buffer at the same arc
// tolerance; the diagram alone beside a bare Boost.Polygon construction on
// the same grid. The counter "vertices" is the loop's vertex count after
// consolidation.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <boost/geometry.hpp>
#include <boost/polygon/polygon.hpp>
#include <boost/polygon/voronoi.hpp>
#include <cmath>
#include <memory>

#include "ModuleEntry.h"
#include "ModuleLink.h"
#include "offset/Offset.h"
#include "vroni.h"
#include "ydhost/Host.h"

extern "C" int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "geomkit"; }

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;
using namespace Geomkit::offset;

// From these two kCirclePoints comes to 50: acos(1 - 0.002) is about 0.06326, pi over that is
// about 49.7, and ceil rounds up.
constexpr double kDistance = 0.5, kTolerance = 0.001;
// Points per full circle of the peers at the chord error the consolidation
// tolerance allows for a radius of kDistance.
const int kCirclePoints = int(std::ceil(M_PI / std::acos(1 - kTolerance / kDistance)));

// Members are destroyed in reverse order, so the scope ends before the host it refers to.
struct Host {
  Host() {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    module = host->Attach("geomkit", &Geomkit::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
  }
  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
};
Host& TheHost() {
  static Host h;
  return h;
}

// Open and counter-clockwise about the origin, with radii from 9 to 11; the last point is not the
// first one again.
std::vector<WorldPt> Ring(int n) {
  std::vector<WorldPt> p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, r = 10 + std::sin(7 * a);
    p.push_back(MathUtils::Pt(r * std::cos(a), r * std::sin(a)));
  }
  return p;
}

// Each pass feeds the ring to the kit once and computes all levels from that one diagram, so ten
// levels do not cost ten insertions. The kit is reached through static calls and keeps its state
// between them, hence the Reset at the start of every pass.
void Ours(benchmark::State& state, int levels) {
  TheHost();
  COffsetPolyDef def;
  def.LoadPoints(Ring(int(state.range(0))), true);
  size_t vertices = 0;
  for (auto _ : state) {
    Vroni::Reset();
    def.SendToKit(kTolerance);
    for (int k = 1; k <= levels; ++k) {
      // A receiver for each level: its address travels through EnumerateOffsets to the callback,
      // so it has to outlive that call. The kit's offsets are released before Collect, which must
      // therefore work from what the callback gathered.
      COffsetRawOutputData receiver(&def, kTolerance);
      // Distances count from the original ring and not from the level before: k = 3 means 1.5.
      Vroni::API_ComputeOff(k * kDistance);
      Vroni::EnumerateOffsets(&COffsetRawOutputData::OnKitVertex, &receiver);
      Vroni::ReleaseOffsets();
      COffsetResult result;
      receiver.Collect(result, k * kDistance);
      result.Consolidate(kTolerance, 7.5 * kTolerance);
      // Only the first loop of a level is counted, and a level without loops keeps the earlier
      // value, so the counter shows the last level that produced one.
      if (result.GetLoopCount()) vertices = result.GetLoop(0).vertices.size();
    }
  }
  // Outside the timed loop; empties the shared kit for the benchmark that runs next.
  Vroni::Reset();
  Vroni::Release();
  state.counters["vertices"] = double(vertices);
}
void OffsetOurs(benchmark::State& s) { Ours(s, 1); }
void Offset10Ours(benchmark::State& s) { Ours(s, 10); }

void Clipper(benchmark::State& state, int levels) {
  const double scale = 1e6;
  ClipperLib::Path path;
  for (const WorldPt& p : Ring(int(state.range(0))))
    path.push_back({ClipperLib::cInt(std::llround(p.x * scale)), ClipperLib::cInt(std::llround(p.y * scale))});
  size_t vertices = 0;
  for (auto _ : state) {
    // The arc tolerance is in scaled units, 0.001 * 1e6 = 1000. The miter limit of 2.0 has no
    // effect on round joins.
    ClipperLib::ClipperOffset off(2.0, kTolerance * scale);
    off.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    for (int k = 1; k <= levels; ++k) {
      ClipperLib::Paths out;
      // The path is added once and each Execute starts from it again; level 1 asks for 500000
      // units.
      off.Execute(out, k * kDistance * scale);
      if (!out.empty()) vertices = out[0].size();
    }
  }
  state.counters["vertices"] = double(vertices);
}
void OffsetClipper(benchmark::State& s) { Clipper(s, 1); }
void Offset10Clipper(benchmark::State& s) { Clipper(s, 10); }

void Buffer(benchmark::State& state, int levels) {
  BPolygon poly;
  for (const WorldPt& p : Ring(int(state.range(0)))) bg::append(poly.outer(), BPoint(p.x, p.y));
  bg::correct(poly);
  size_t vertices = 0;
  for (auto _ : state) {
    for (int k = 1; k <= levels; ++k) {
      BMulti out;
      // Every level is a complete buffer of the original polygon; nothing carries over from one
      // level to the next.
      bg::buffer(poly, out, bg::strategy::buffer::distance_symmetric<double>(k * kDistance),
                 bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_round(kCirclePoints),
                 bg::strategy::buffer::end_round(kCirclePoints), bg::strategy::buffer::point_circle(kCirclePoints));
      // This ring type is closed, so the count includes the repeated first point, which Clipper's
      // paths do not have.
      if (!out.empty()) vertices = out[0].outer().size();
    }
  }
  state.counters["vertices"] = double(vertices);
}
void OffsetBoost(benchmark::State& s) { Buffer(s, 1); }
void Offset10Boost(benchmark::State& s) { Buffer(s, 10); }

// Times just the two calls that open each pass of Ours, so the difference between the two is the
// cost of the offsets themselves.
void DiagramOurs(benchmark::State& state) {
  TheHost();
  COffsetPolyDef def;
  def.LoadPoints(Ring(int(state.range(0))), true);
  for (auto _ : state) {
    Vroni::Reset();
    def.SendToKit(kTolerance);
  }
  Vroni::Reset();
  Vroni::Release();
}

void DiagramBoost(benchmark::State& state) {
  using IPoint = boost::polygon::point_data<int32_t>;
  using ISegment = boost::polygon::segment_data<int32_t>;
  const auto ring = Ring(int(state.range(0)));
  std::vector<ISegment> segs;
  // Maps the largest possible radius, 11, to 536870912, a quarter of the int32_t range, while
  // using a fine grid: x = 10 becomes 488064465.
  const double scale = 536870912.0 / 11;
  for (size_t i = 0; i < ring.size(); ++i) {
    const WorldPt& a = ring[i];
    const WorldPt& b = ring[(i + 1) % ring.size()];
    // Neighbouring segments round their shared vertex from the same values, so they meet in
    // exactly the same grid point. The construction requires input segments to touch at end points
    // only.
    segs.emplace_back(IPoint(int32_t(std::llround(a.x * scale)), int32_t(std::llround(a.y * scale))),
                      IPoint(int32_t(std::llround(b.x * scale)), int32_t(std::llround(b.y * scale))));
  }
  for (auto _ : state) {
    boost::polygon::voronoi_diagram<double> vd;
    boost::polygon::construct_voronoi(segs.begin(), segs.end(), &vd);
    benchmark::DoNotOptimize(vd.num_edges());
  }
}

}  // namespace

BENCHMARK(OffsetOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OffsetClipper)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OffsetBoost)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Offset10Ours)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Offset10Clipper)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Offset10Boost)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DiagramOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DiagramBoost)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
