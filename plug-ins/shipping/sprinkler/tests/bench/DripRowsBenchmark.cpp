// The rows of a drip area: a comb-shaped bed of n teeth (concave, every row
// across it split into n segments) filled at a spacing that gives 1,000
// rows, beside Boost.Geometry clipping the same row lines by the same
// polygon.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <vector>

#include "drip/DripAreaRows.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;
using BLine = bg::model::linestring<BPoint>;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

constexpr double kWidth = 100000, kHeight = 50000, kRows = 1000;

// Teeth along x, each half a tooth wide, from y = 0 up to kHeight; the
// rows run along x through every tooth.
std::vector<YDPoint2D> Comb(int teeth) {
  std::vector<YDPoint2D> v;
  const double w = kWidth / teeth;
  v.push_back({0, -1000});
  v.push_back({kWidth, -1000});
  for (int i = teeth - 1; i >= 0; --i) {
    v.push_back({i * w + w * 0.75, kHeight});
    v.push_back({i * w + w * 0.25, kHeight});
    if (i > 0) {
      v.push_back({i * w + w * 0.25, 0});
      v.push_back({i * w - w * 0.25, 0});
    }
  }
  v.push_back({0, kHeight});
  return v;
}

void BM_DripRows_Ours(benchmark::State& state) {
  YDPolygon2D outline;
  for (const YDPoint2D& p : Comb(int(state.range(0)))) outline.AddVertex(p);
  outline.SetClosed(true);
  for (auto _ : state) {
    auto rows = Irrigation::Extensions::LayDripRowSegments(outline, {1, 1}, {1, 0}, kHeight / kRows);
    benchmark::DoNotOptimize(rows.data());
  }
}

void BM_DripRows_Boost(benchmark::State& state) {
  BPolygon area;
  for (const YDPoint2D& p : Comb(int(state.range(0)))) bg::append(area.outer(), BPoint(p.x, p.y));
  bg::correct(area);
  const double s = kHeight / kRows;
  for (auto _ : state) {
    std::vector<BLine> pieces;
    for (double y = 1 - 2 * s; y <= kHeight + s; y += s) {
      BLine line{BPoint(-1, y), BPoint(kWidth + 1, y)};
      std::vector<BLine> inside;
      bg::intersection(line, area, inside);
      pieces.insert(pieces.end(), inside.begin(), inside.end());
    }
    benchmark::DoNotOptimize(pieces.data());
  }
}

BENCHMARK(BM_DripRows_Ours)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DripRows_Boost)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
