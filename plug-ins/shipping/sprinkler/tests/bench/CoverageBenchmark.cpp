// The coverage split of a design zone: a zone of n x n sprays (circles of 64
// segments, each overlapping its neighbours) split into its regions by the
// host, beside Boost.Geometry's union of the same circles (the covered area
// alone, without the regions and their covering sets).
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydhost/Host.h"

// Both benchmarks build their input from the same circle generator before the timed loop, so only
// the geometry work is measured. The host row turns the circles and a square boundary into drawing
// objects and splits them through the SDK; the Boost row converts them to its own polygons and
// merges them one by one.
YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;
using BMulti = bg::model::multi_polygon<BPolygon>;
using YDFC::Math::YDPolygon2D;

// Spacing below twice the radius makes neighbours overlap, diagonal ones too (about 5657 against
// 6000), while circles two steps apart (8000) stay clear.
constexpr double kSpacing = 4000, kRadius = 3000;

std::vector<YDPolygon2D> Circles(int n) {
  std::vector<YDPolygon2D> out;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      YDPolygon2D c;
      // The 64 vertices stop one step short of the full turn; closing the polygon supplies the
      // last edge without a duplicate vertex.
      for (int k = 0; k < 64; ++k) {
        const double a = k * 2 * M_PI / 64;
        c.AddVertex(kSpacing * (i + 1) + kRadius * std::cos(a), kSpacing * (j + 1) + kRadius * std::sin(a));
      }
      c.SetClosed(true);
      out.push_back(c);
    }
  return out;
}

void BM_Coverage_Host(benchmark::State& state) {
  const int n = int(state.range(0));
  ydhost::Host host(YD_RESOURCE_DIR);
  ydhost::Module* module = host.Attach("sprinkler", &plugin_module_main, &plugin_module_ver, &plugin_module_deinit);
  ydhost::ModuleScope scope(host, module);
  YDPolygon2D zone;
  // One extra spacing keeps every circle inside the zone: for n = 3 the side is 16000 and the
  // circles span 1000 to 15000.
  const double side = kSpacing * (n + 1);
  zone.AddVertex(0, 0);
  zone.AddVertex(side, 0);
  zone.AddVertex(side, side);
  zone.AddVertex(0, side);
  zone.SetClosed(true);
  KDObjectHandle boundary = YDFC::YDObjects::YDPolygon2DObj(zone).GetHandle();
  std::vector<KDObjectHandle> coverages;
  for (const YDPolygon2D& c : Circles(n)) coverages.push_back(YDFC::YDObjects::YDPolygon2DObj(c).GetHandle());
  size_t regions = 0;
  for (auto _ : state) {
    Yardlow::CoverageRegions out;
    gSDK->ComputeCoverageRegions(boundary, coverages, out, nullptr, nullptr);
    regions = out.size();
    // Deleting the regions keeps them from piling up in the document between iterations; the
    // deletion is part of the measured time.
    for (const auto& r : out) gSDK->DeleteObject(r.region, false);
  }
  state.counters["regions"] = double(regions);
}

void BM_CoverageUnion_Boost(benchmark::State& state) {
  std::vector<BPolygon> circles;
  for (const YDPolygon2D& c : Circles(int(state.range(0)))) {
    BPolygon b;
    for (size_t i = 0; i < c.GetVertexCount(); ++i) bg::append(b.outer(), BPoint(c.GetVertexAt(i).x, c.GetVertexAt(i).y));
    // The ring type is counter-clockwise and closed, so this appends the missing closing point.
    bg::correct(b);
    circles.push_back(b);
  }
  double area = 0;
  for (auto _ : state) {
    BMulti all;
    for (const BPolygon& c : circles) {
      // The union goes to a separate output because its inputs must stay intact while it is built.
      BMulti next;
      bg::union_(all, c, next);
      all = std::move(next);
    }
    area = bg::area(all);
  }
  benchmark::DoNotOptimize(area);
}

BENCHMARK(BM_Coverage_Host)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoverageUnion_Boost)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
