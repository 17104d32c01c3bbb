// Union, intersection and difference of N-vertex pairs (crossing, and one
// nested in the other) through YDPolygonOperation, Clipper directly (the same
// scale, no shortcuts, no hole linking) and Boost.Geometry.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <cmath>

#include "ModuleLink.h"
#include "ydfc/math/YDPolygonOperation.h"

// Times three polygon libraries on identical input, so their figures can be compared run by run.
// MakePair builds two wavy stars from the vertex count in state.range(0); PathOf and BoostOf turn
// them into each library's own types before the timing loop starts, so conversion is not timed.
// The three benchmark functions share the op numbering and the nested switch, and the macro at the
// end registers them under matching names.
YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "polygonopbenchmark"; }

namespace {

namespace bg = boost::geometry;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygonOperation;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;  // counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;

// A wavy star of n vertices around (cx, cy).
YDPolygon2D Star(size_t n, double cx, double cy, double r) {
  YDPolygon2D p;
  for (size_t i = 0; i < n; ++i) {
    double a = 2 * M_PI * double(i) / double(n);
    // Seven waves per turn keep the radius between 0.8r and 1.2r. It stays positive while the
    // angle only grows, so the outline never crosses itself and runs counter-clockwise.
    double radius = r * (1 + 0.2 * std::sin(7 * a));
    p.AddVertex(cx + radius * std::cos(a), cy + radius * std::sin(a));
  }
  p.SetClosed(true);
  return p;
}

struct Pair {
  YDPolygon2D a, b;
};
Pair MakePair(size_t n, bool nested) {
  // Nested: the inner star reaches at most 3.6 from its centre, which lies 0.58 off, so it stays
  // within 4.2 while the outer never comes closer than about 7.8. Crossing: the centres are 8.5
  // apart, so the outlines must cut each other.
  return nested ? Pair{Star(n, 0, 0, 10), Star(n, 0.5, 0.3, 3)} : Pair{Star(n, 0, 0, 10), Star(n, 8, 3, 10)};
}

// Clipper works on integers. The largest coordinate, about 20, becomes 2e11 and needs the 64-bit
// cInt.
ClipperLib::Path PathOf(const YDPolygon2D& p) {
  ClipperLib::Path out;
  for (size_t i = 0; i < p.GetVertexCount(); ++i)
    out.emplace_back(ClipperLib::cInt(std::llround(p.GetVertexAt(i).x * 1e10)),
                     ClipperLib::cInt(std::llround(p.GetVertexAt(i).y * 1e10)));
  return out;
}
BPolygon BoostOf(const YDPolygon2D& p) {
  BPolygon out;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) out.outer().push_back(BPoint(p.GetVertexAt(i).x, p.GetVertexAt(i).y));
  // The vertex loop does not repeat the first point, but BPolygon is a closed type; correct()
  // appends it.
  bg::correct(out);
  return out;
}

// op: 0 union, 1 intersection, 2 difference.
void Ours(benchmark::State& state, int op, bool nested) {
  Pair pair = MakePair(size_t(state.range(0)), nested);
  // The operation is given the address of pair.b, so pair has to outlive it.
  YDPolygonOperation operation(&pair.b);
  std::vector<YDPolygon2D> out;
  bool disjoint, inside;
  for (auto _ : state) {
    out.clear();
    if (op == 0) operation.UnionChecked(pair.a, out, disjoint, inside);
    if (op == 1) operation.IntersectChecked(pair.a, out, disjoint);
    if (op == 2) operation.SubtractChecked(pair.a, out, disjoint);
    benchmark::DoNotOptimize(out.data());
  }
}
void Clipper(benchmark::State& state, int op, bool nested) {
  Pair pair = MakePair(size_t(state.range(0)), nested);
  ClipperLib::Path a = PathOf(pair.a), b = PathOf(pair.b);
  // Indexed by op, so the order must match the numbering above and op must stay within 0 to 2.
  const ClipperLib::ClipType types[] = {ClipperLib::ctUnion, ClipperLib::ctIntersection, ClipperLib::ctDifference};
  for (auto _ : state) {
    ClipperLib::Clipper c;
    c.AddPath(a, ClipperLib::ptSubject, true);
    c.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    c.Execute(types[op], tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    benchmark::DoNotOptimize(tree.Total());
  }
}
void Boost(benchmark::State& state, int op, bool nested) {
  Pair pair = MakePair(size_t(state.range(0)), nested);
  BPolygon a = BoostOf(pair.a), b = BoostOf(pair.b);
  for (auto _ : state) {
    BMulti out;
    if (op == 0) bg::union_(a, b, out);
    if (op == 1) bg::intersection(a, b, out);
    if (op == 2) bg::difference(a, b, out);
    benchmark::DoNotOptimize(out.size());
  }
}

// Each use registers nine runs, three libraries at three sizes, with names such as
// Ours/union_crossing/256.
#define YD_POLYOP_BENCH(name, op, nested)                                                     \
  BENCHMARK_CAPTURE(Ours, name, op, nested)->Arg(16)->Arg(256)->Arg(4096);                    \
  BENCHMARK_CAPTURE(Clipper, name, op, nested)->Arg(16)->Arg(256)->Arg(4096);                 \
  BENCHMARK_CAPTURE(Boost, name, op, nested)->Arg(16)->Arg(256)->Arg(4096);
YD_POLYOP_BENCH(union_crossing, 0, false)
YD_POLYOP_BENCH(intersection_crossing, 1, false)
YD_POLYOP_BENCH(difference_crossing, 2, false)
YD_POLYOP_BENCH(union_nested, 0, true)
YD_POLYOP_BENCH(intersection_nested, 1, true)
YD_POLYOP_BENCH(difference_nested, 2, true)

}  // namespace

// Defines main(), so it has to stand outside the namespace.
BENCHMARK_MAIN();
