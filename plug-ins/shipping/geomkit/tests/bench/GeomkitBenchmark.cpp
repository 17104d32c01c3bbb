// The three polygon booleans at 10, 100, 1,000 and 10,000 vertices beside
// Clipper and Boost.Geometry on the same pairs, and ClosestPoints' element
// comparison at 100, 1,000 and 10,000 elements beside GEOS; the height at a
// plan point over a layer of 100 and 1,000 level 3D polygons.
#include <benchmark/benchmark.h>
#include <geos_c.h>
#include <polyclipping/clipper.hpp>

#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <memory>
#include <sstream>

#include "ClosestPoints.h"
#include "Elevation.h"
#include "HostRoutines.h"
#include "ModuleEntry.h"
#include "ModuleLink.h"
#include "mathutils/mathutils.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

// Passed by address to Attach in Host, so the host asks this program itself for the version the
// module would report.
extern "C" int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "geomkit"; }

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

// The module attached to a host, for the host's line intersection and
// allocator.
struct Host {
  // The steps build on each other: Attach needs the host, and the scope needs both host and
  // module. The members are declared in the same order, so on destruction the scope goes first and
  // the host last.
  Host() {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    module = host->Attach("geomkit", &Geomkit::ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
  }
  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
};
// Built on the first call and shared by the whole run. The benchmarks that need it call it before
// their timed loop, so attaching is not measured; the Clipper, Boost and GEOS ones do not call it.
Host& TheHost() {
  static Host h;
  return h;
}

// A wavy ring of n vertices about (cx, cy).
MathUtils::CPolygon3D Ring(int n, double cx, double cy) {
  MathUtils::CPolygon3D p;
  for (int i = 0; i < n; ++i) {
    // The radius runs between 9 and 11 in seven waves. Vertex 0 has a = 0 and r = 10, so it lies
    // at (cx + 10, cy).
    const double a = 2 * M_PI * i / n, r = 10 + std::sin(7 * a);
    p.AddVertex(MathUtils::Pt(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
  // The first vertex is not repeated at the end; whoever needs a closed outline wraps the index or
  // closes it.
  return p;
}

BPolygon Boost(const MathUtils::CPolygon3D& p) {
  BPolygon b;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) bg::append(b.outer(), BPoint(p.GetVertex(i).x, p.GetVertex(i).y));
  // Ring runs counter-clockwise and open, while this polygon type is clockwise and closed by
  // default; correct() reverses the ring and repeats its first point. The set operations below
  // need input in that form.
  bg::correct(b);
  return b;
}

ClipperLib::Path Clip(const MathUtils::CPolygon3D& p) {
  ClipperLib::Path out;
  // Clipper works on integers, so a unit becomes 1e6 steps: the vertex (10, 0) turns into
  // (10000000, 0). Rounding keeps each coordinate within half a step of the original.
  for (size_t i = 0; i < p.GetVertexCount(); ++i)
    out.emplace_back(ClipperLib::cInt(std::llround(p.GetVertex(i).x * 1e6)),
                     ClipperLib::cInt(std::llround(p.GetVertex(i).y * 1e6)));
  return out;
}

using Op = bool (*)(MathUtils::CPolygon3D&, const MathUtils::CPolygon3D&, const MathUtils::CPolygon3D&, double);

// Kind picks the operation: 0 intersection, 1 union, 2 difference. BM_Clipper and BM_Boost use the
// same numbering, and the names at registration rely on it.
template <int Kind>
void BM_Ours(benchmark::State& state) {
  TheHost();
  const Op ops[] = {&MathUtils::IntersectPolygon3D, &MathUtils::UnitePolygon3D, &MathUtils::SubtractPolygon3D};
  // The centres lie about 6.08 apart and the radii are between 9 and 11, so the rings overlap
  // while each keeps a part outside the other. None of the three operations gets a trivial case.
  const auto a = Ring(int(state.range(0)), 0, 0), b = Ring(int(state.range(0)), 6, 1);
  for (auto _ : state) {
    MathUtils::CPolygon3D r;
    benchmark::DoNotOptimize(ops[Kind](r, a, b, 1e-9));
  }
}

template <int Kind>
void BM_Clipper(benchmark::State& state) {
  const ClipperLib::ClipType types[] = {ClipperLib::ctIntersection, ClipperLib::ctUnion, ClipperLib::ctDifference};
  const auto a = Clip(Ring(int(state.range(0)), 0, 0)), b = Clip(Ring(int(state.range(0)), 6, 1));
  for (auto _ : state) {
    // A new Clipper for each pass, so adding the paths is timed along with Execute. The conversion
    // to integers is done above, outside the loop.
    ClipperLib::Clipper c;
    c.AddPath(a, ClipperLib::ptSubject, true);
    c.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(types[Kind], out);
    benchmark::DoNotOptimize(out.data());
  }
}

template <int Kind>
void BM_Boost(benchmark::State& state) {
  const auto a = Boost(Ring(int(state.range(0)), 0, 0)), b = Boost(Ring(int(state.range(0)), 6, 1));
  for (auto _ : state) {
    BMulti out;
    // A plain if on a constant: all three calls are compiled for every Kind, so each must accept
    // these argument types.
    if (Kind == 0)
      bg::intersection(a, b, out);
    else if (Kind == 1)
      bg::union_(a, b, out);
    else
      bg::difference(a, b, out);
    benchmark::DoNotOptimize(out.data());
  }
}

// The argument is the vertex count of one ring; at 10000 each operation takes in 20000 vertices.
BENCHMARK(BM_Ours<0>)->Name("IntersectOurs")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Clipper<0>)->Name("IntersectClipper")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Boost<0>)->Name("IntersectBoost")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Ours<1>)->Name("UniteOurs")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Clipper<1>)->Name("UniteClipper")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Boost<1>)->Name("UniteBoost")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Ours<2>)->Name("SubtractOurs")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Clipper<2>)->Name("SubtractClipper")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Boost<2>)->Name("SubtractBoost")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// Two outlines of n/2 segments each, apart: every pair compared, in order,
// as ClosestPoints compares them.
std::vector<Geomkit::SDistanceElement> Segments(int n, double dx) {
  std::vector<Geomkit::SDistanceElement> out;
  const auto r = Ring(n, dx, 0);
  for (size_t i = 0; i < r.GetVertexCount(); ++i) {
    Geomkit::SDistanceElement e;
    e.kind = 2;
    e.pt1 = r.GetVertex2D(i);
    // The index wraps, so n vertices give n segments: with n = 50, the last one joins vertex 49 to
    // vertex 0.
    e.pt2 = r.GetVertex2D((i + 1) % r.GetVertexCount());
    out.push_back(e);
  }
  return out;
}

void BM_ClosestOurs(benchmark::State& state) {
  TheHost();
  // The argument counts the elements of both outlines together: 100 gives 50 and 50, hence 2500
  // pairs, and 10000 gives 25 million. The shift of 30 leaves at least 8 between the outlines, as
  // neither reaches beyond 11 from its centre.
  const int n = int(state.range(0)) / 2;
  const auto a = Segments(n, 0), b = Segments(n, 30);
  for (auto _ : state) {
    Geomkit::SClosestResult r;
    Geomkit::CompareEveryPair(a, b, r);
    benchmark::DoNotOptimize(r.distance);
  }
}

void BM_ClosestGeos(benchmark::State& state) {
  GEOSContextHandle_t g = GEOS_init_r();
  const int n = int(state.range(0)) / 2;
  GEOSGeometry* lines[2];
  for (int w = 0; w < 2; ++w) {
    const auto r = Ring(n, w * 30.0, 0);
    // One coordinate more than vertices: i = n wraps to vertex 0 and closes the line, giving the
    // same n segments as Segments.
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(g, unsigned(n + 1), 2);
    for (int i = 0; i <= n; ++i)
      GEOSCoordSeq_setXY_r(g, s, unsigned(i), r.GetVertex(size_t(i % n)).x, r.GetVertex(size_t(i % n)).y);
    // The line string takes ownership of the sequence, so only the two lines are destroyed at the
    // end.
    lines[w] = GEOSGeom_createLineString_r(g, s);
  }
  for (auto _ : state) {
    // The caller owns the returned sequence. It is freed in each pass, so the time includes that,
    // and memory does not grow with the iteration count.
    GEOSCoordSequence* p = GEOSNearestPoints_r(g, lines[0], lines[1]);
    benchmark::DoNotOptimize(p);
    GEOSCoordSeq_destroy_r(g, p);
  }
  GEOSGeom_destroy_r(g, lines[0]);
  GEOSGeom_destroy_r(g, lines[1]);
  GEOS_finish_r(g);
}

// A layer of n unit squares in a row, each at its own height; the point lies
// over the last one, so every object's box is tested and one face met.
void BM_LayerZ(benchmark::State& state) {
  TheHost();
  const int n = int(state.range(0));
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  for (int i = 0; i < n; ++i) {
    KDObjectHandle p = JD_Create3DPolygon(gHostCallBack);
    // Square i covers x from 2i to 2i + 1 at height i, with a gap of one unit before the next.
    for (WorldPt3 q : {WorldPt3{2.0 * i, 0, double(i)}, WorldPt3{2.0 * i + 1, 0, double(i)},
                       WorldPt3{2.0 * i + 1, 1, double(i)}, WorldPt3{2.0 * i, 1, double(i)}})
      JD_Add3DPolyVertex(gHostCallBack, p, q, false);
  }
  double z = 0;
  for (auto _ : state) {
    // With n = 100 the point is (198.5, 0.5), inside square 99, which spans 198 to 199 at height
    // 99.
    bool found = Geomkit::GetLayerZ(layer, 2.0 * (n - 1) + 0.5, 0.5, z);
    benchmark::DoNotOptimize(found);
  }
  // The rate is n times the iterations over the elapsed time, then inverted: 100 objects, 1000
  // iterations and 0.5 s give 5 microseconds per object.
  state.counters["time per object"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // The successor is fetched before the delete, while the object still exists. The layer has to
  // end empty because the library may call this function several times, and BM_RoundWallZ takes
  // the layer's first object as its wall.
  for (KDObjectHandle o = JD_FirstMemberObject(gHostCallBack, layer); o;) {
    KDObjectHandle next = JD_NextObject(gHostCallBack, o);
    JD_DeleteObject(gHostCallBack, o, false);
    o = next;
  }
}

// The height over one round wall, a half circle of radius 1000 sloping
// along its arc: its faces are made, searched and deleted for each lookup.
void BM_RoundWallZ(benchmark::State& state) {
  Host& h = TheHost();
  std::ostringstream out;
  ydhost::Session session(*h.host, out, ".", ".");
  {
    // A scope without a module for the session's line only; the braces end it before the lookups
    // start.
    ydhost::ModuleScope asHost(*h.host, nullptr);
    session.RunLine("wall bench 1000 0 -1000 0 thickness 200 heights 2000 0 3000 0 through 0 1000");
  }
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle wall = JD_FirstMemberObject(gHostCallBack, layer);
  double z = 0;
  for (auto _ : state) {
    // (0, 1000) is the point the arc was drawn through, halfway along the half circle, so the
    // lookup lands on the wall.
    bool found = Geomkit::GetObjectZ(wall, 0, 1000, z);
    benchmark::DoNotOptimize(found);
  }
  state.counters["time per lookup"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // Removed so that a repeated call finds its own new wall as the first object of the layer.
  JD_DeleteObject(gHostCallBack, wall, false);
}

BENCHMARK(BM_LayerZ)->Name("LayerZ")->Arg(100)->Arg(1000);
BENCHMARK(BM_RoundWallZ)->Name("RoundWallZ");
BENCHMARK(BM_ClosestOurs)->Name("ClosestOurs")->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ClosestGeos)->Name("ClosestGeos")->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
