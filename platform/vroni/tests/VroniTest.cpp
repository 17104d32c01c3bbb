// The kit: offsets of shapes whose offsets are known in closed form, random
// combs and stars against Boost.Geometry's buffer and Clipper's offset, the
// medial axis of rectangles and convex polygons, and the failure paths.
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <boost/geometry.hpp>
#include <cmath>
#include <random>
#include <vector>

#include "vroni.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BRing = bg::model::ring<BPoint>;
using BPoly = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPoly>;

constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x, y;
};

struct KitPoint {
  int kind;
  double x, y, cx, cy;
  bool last;
};
using Curve = std::vector<KitPoint>;

void Receive(void* data, int kind, double x, double y, double cx, double cy) {
  auto* curves = static_cast<std::vector<Curve>*>(data);
  if (curves->empty() || (!curves->back().empty() && curves->back().back().last)) curves->emplace_back();
  curves->back().push_back({kind, x, y, cx, cy, Vroni::IsLastPointOfCurve()});
}

// Feeds rings (closed) or polylines (open) as the offset definition does.
void Feed(const std::vector<std::vector<Pt>>& shapes, const std::vector<bool>& closed) {
  Vroni::Reset();
  Vroni::PrepareInput();
  Vroni::Reserve(100, 100);
  for (size_t s = 0; s < shapes.size(); ++s) {
    const auto& pts = shapes[s];
    const int first = Vroni::AddPoint(pts[0].x, pts[0].y);
    int cur = first;
    for (size_t i = 1; i < pts.size(); ++i) Vroni::AddPointWithSegment(cur, pts[i].x, pts[i].y);
    if (closed[s] || pts.size() == 2) Vroni::AddSegment(cur, first);
  }
  Vroni::ComputeDiagram();
}

std::vector<Curve> Offset(double t) {
  std::vector<Curve> curves;
  Vroni::API_ComputeOff(t);
  Vroni::EnumerateOffsets(&Receive, &curves);
  Vroni::ReleaseOffsets();
  return curves;
}

double Dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

double SegDist(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, dd = dx * dx + dy * dy;
  double u = dd > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / dd : 0;
  u = std::clamp(u, 0.0, 1.0);
  return Dist(p.x, p.y, a.x + u * dx, a.y + u * dy);
}

double OutlineDist(Pt p, const std::vector<std::vector<Pt>>& shapes, const std::vector<bool>& closed) {
  double best = 1e300;
  for (size_t s = 0; s < shapes.size(); ++s) {
    const auto& r = shapes[s];
    const size_t n = r.size(), m = closed[s] ? n : n - 1;
    for (size_t i = 0; i < m; ++i) best = std::min(best, SegDist(p, r[i], r[(i + 1) % n]));
  }
  return best;
}

// The curve with its arcs cut into pieces of at most `step` radians.
std::vector<Pt> Tessellate(const Curve& c, double step) {
  std::vector<Pt> out;
  for (size_t i = 0; i < c.size(); ++i) {
    const KitPoint& p = c[i];
    out.push_back({p.x, p.y});
    if (p.kind != -1) continue;
    const KitPoint& q = c[(i + 1) % c.size()];
    const double r = Dist(p.x, p.y, p.cx, p.cy);
    const double a0 = std::atan2(p.y - p.cy, p.x - p.cx);
    double sweep = std::atan2(q.y - p.cy, q.x - p.cx) - a0;
    while (sweep <= 0) sweep += 2 * kPi;
    const int n = std::max(1, int(std::ceil(sweep / step)));
    for (int k = 1; k < n; ++k) {
      const double a = a0 + sweep * k / n;
      out.push_back({p.cx + r * std::cos(a), p.cy + r * std::sin(a)});
    }
  }
  return out;
}

double SignedArea(const std::vector<Pt>& r) {
  double a = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    const Pt& p = r[i];
    const Pt& q = r[(i + 1) % r.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

// Area of the region the curves bound: outer curves run counter-clockwise,
// holes clockwise.
double CurvesArea(const std::vector<Curve>& curves, double step) {
  double a = 0;
  for (const Curve& c : curves) a += SignedArea(Tessellate(c, step));
  return a;
}

double MaxOffsetError(const std::vector<Curve>& curves, double t, const std::vector<std::vector<Pt>>& shapes,
                      const std::vector<bool>& closed) {
  double worst = 0;
  for (const Curve& c : curves)
    for (const Pt& p : Tessellate(c, 0.05)) worst = std::max(worst, std::fabs(OutlineDist(p, shapes, closed) - t));
  return worst;
}

struct CurvesFixture : ::testing::Test {
  void TearDown() override {
    Vroni::Reset();
    Vroni::Release();
  }
};

using KitOffsets = CurvesFixture;

// Outward and inward at 1 about a square of side 10: the outer curve is the
// square grown by 1 with quarter circles of radius 1 about the corners, the
// inner one the square shrunk by 1 with sharp corners.
TEST_F(KitOffsets, SquareAtOneGivesArcsOutsideAndSharpCornersInside) {
  const std::vector<std::vector<Pt>> square = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  Feed(square, {true});
  ASSERT_FALSE(Vroni::ErrorFlag());
  EXPECT_GE(Vroni::LargestOffsetStep(), 5.0);
  const auto curves = Offset(1);
  ASSERT_EQ(curves.size(), 2u);
  const Curve* outer = nullptr;
  const Curve* inner = nullptr;
  for (const Curve& c : curves) (SignedArea(Tessellate(c, 0.01)) > 0 ? outer : inner) = &c;
  ASSERT_TRUE(outer && inner);
  // Outer: four straight pieces, four arcs about the corners.
  ASSERT_EQ(outer->size(), 8u);
  int arcs = 0;
  for (size_t i = 0; i < outer->size(); ++i) {
    const KitPoint& p = (*outer)[i];
    const KitPoint& q = (*outer)[(i + 1) % outer->size()];
    EXPECT_NEAR(OutlineDist({p.x, p.y}, square, {true}), 1.0, 1e-9);
    if (p.kind == -1) {
      ++arcs;
      // About a corner, from the end of one grown side to the start of the next.
      EXPECT_NEAR(std::fmod(std::fabs(p.cx), 10.0), 0.0, 1e-9);
      EXPECT_NEAR(std::fmod(std::fabs(p.cy), 10.0), 0.0, 1e-9);
      EXPECT_NEAR(Dist(p.x, p.y, p.cx, p.cy), 1.0, 1e-9);
      EXPECT_NEAR(Dist(q.x, q.y, p.cx, p.cy), 1.0, 1e-9);
      EXPECT_NEAR(Dist(p.x, p.y, q.x, q.y), std::sqrt(2.0), 1e-9);
    } else {
      EXPECT_EQ(p.kind, 0);
      EXPECT_NEAR(Dist(p.x, p.y, q.x, q.y), 10.0, 1e-9);
    }
  }
  EXPECT_EQ(arcs, 4);
  EXPECT_NEAR(CurvesArea({*outer}, 1e-4), 100 + 40 + kPi, 1e-6);
  EXPECT_TRUE(outer->back().last);
  // Inner: the corners (1,1), (9,1), (9,9), (1,9), straight pieces only.
  ASSERT_EQ(inner->size(), 4u);
  for (const KitPoint& p : *inner) {
    EXPECT_EQ(p.kind, 0);
    EXPECT_NEAR(std::min(std::fabs(p.x - 1), std::fabs(p.x - 9)), 0.0, 1e-9);
    EXPECT_NEAR(std::min(std::fabs(p.y - 1), std::fabs(p.y - 9)), 0.0, 1e-9);
  }
  EXPECT_NEAR(SignedArea(Tessellate(*inner, 1)), -64.0, 1e-9);
}

// Shapes whose offset areas are known: a regular hexagon outward (area +
// perimeter t + pi t^2) and inward (the hexagon of apothem a - t), an open
// line (a stadium), a lone point (a circle), a point beside a segment.
TEST_F(KitOffsets, OffsetAreasInClosedForm) {
  std::vector<Pt> hexagon;
  for (int k = 0; k < 6; ++k) hexagon.push_back({5 * std::cos(k * kPi / 3), 5 * std::sin(k * kPi / 3)});
  const double apothem = 5 * std::cos(kPi / 6), side = 5;
  auto hexArea = [&](double a) { return 6 * a * a * std::tan(kPi / 6); };
  struct Case {
    const char* what;
    std::vector<std::vector<Pt>> shapes;
    std::vector<bool> closed;
    double t;
    size_t curves;
    double area;
  };
  const Case cases[] = {
      {"hexagon at 0.5", {hexagon}, {true}, 0.5, 2u, hexArea(apothem) + 6 * side * 0.5 + kPi * 0.25 - hexArea(apothem - 0.5)},
      {"hexagon at 4.5", {hexagon}, {true}, 4.5, 1u, hexArea(apothem) + 6 * side * 4.5 + kPi * 4.5 * 4.5},
      {"open line at 2", {{{0, 0}, {10, 0}}}, {false}, 2, 1u, 40 + kPi * 4},
      {"open bent line at 1", {{{0, 0}, {10, 0}, {10, 10}}}, {false}, 1, 1u, 40 + kPi - (1 - kPi / 4)},
      {"lone point at 3", {{{2, 3}}}, {false}, 3, 1u, kPi * 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Feed(c.shapes, c.closed);
    ASSERT_FALSE(Vroni::ErrorFlag());
    const auto curves = Offset(c.t);
    ASSERT_EQ(curves.size(), c.curves);
    EXPECT_NEAR(CurvesArea(curves, 1e-4), c.area, 1e-5 * c.area);
    if (c.shapes[0].size() > 1) {
      EXPECT_LT(MaxOffsetError(curves, c.t, c.shapes, c.closed), 1e-9);
    }
  }
}

// Every arc runs counter-clockwise about its centre and every piece of a
// curve keeps the distance: checked on many levels of an L-shape with a
// reflex corner, where the inner curves turn about that corner.
TEST_F(KitOffsets, ReflexCornerArcsAndLevelsKeepTheirDistance) {
  const std::vector<std::vector<Pt>> ell = {{{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}};
  Feed(ell, {true});
  for (double t : {0.5, 1.0, 2.5, 4.0, 4.9, 7.0, 20.0}) {
    SCOPED_TRACE(t);
    const auto curves = Offset(t);
    ASSERT_GE(curves.size(), 1u);
    EXPECT_LT(MaxOffsetError(curves, t, ell, {true}), 1e-9);
    size_t reflexArcs = 0;
    for (const Curve& c : curves)
      for (size_t i = 0; i < c.size(); ++i)
        if (c[i].kind == -1) {
          const KitPoint& q = c[(i + 1) % c.size()];
          const double turn = (c[i].x - c[i].cx) * (q.y - c[i].cy) - (c[i].y - c[i].cy) * (q.x - c[i].cx);
          EXPECT_GE(turn, -1e-9);
          if (std::fabs(c[i].cx - 10) < 1e-8 && std::fabs(c[i].cy - 10) < 1e-8) ++reflexArcs;
        }
    // Inside, the curve turns about the reflex corner while it lies within 5.
    EXPECT_EQ(reflexArcs, t < 5 ? 1u : 0u);
    EXPECT_EQ(curves.size(), t < 5 ? 2u : 1u);
  }
  // Beyond half the arm width nothing remains inside.
  const auto outerOnly = Offset(6);
  ASSERT_EQ(outerOnly.size(), 1u);
  EXPECT_GT(CurvesArea(outerOnly, 0.01), 500);
}

BMulti Buffer(const std::vector<Pt>& ring, double t, bool closed, int pointsPerCircle) {
  bg::strategy::buffer::distance_symmetric<double> dist(t);
  bg::strategy::buffer::join_round join(pointsPerCircle);
  bg::strategy::buffer::end_round end(pointsPerCircle);
  bg::strategy::buffer::point_circle circle(pointsPerCircle);
  bg::strategy::buffer::side_straight side;
  BMulti out;
  if (closed) {
    BPoly poly;
    for (const Pt& p : ring) poly.outer().push_back({p.x, p.y});
    bg::correct(poly);
    bg::buffer(poly, out, dist, side, join, end, circle);
  } else {
    bg::model::linestring<BPoint> line;
    for (const Pt& p : ring) line.push_back({p.x, p.y});
    bg::buffer(line, out, dist, side, join, end, circle);
  }
  return out;
}

double ClipperArea(const std::vector<Pt>& ring, double t, double tolerance) {
  const double scale = 1e6;
  ClipperLib::Path path;
  for (const Pt& p : ring) path.push_back({ClipperLib::cInt(std::llround(p.x * scale)), ClipperLib::cInt(std::llround(p.y * scale))});
  ClipperLib::ClipperOffset off(2.0, tolerance * scale);
  off.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths out;
  off.Execute(out, t * scale);
  double a = 0;
  for (const auto& p : out) a += ClipperLib::Area(p);
  return a / (scale * scale);
}

// Random stars and combs (reflex corners, narrow gaps that close) offset both
// ways: the area within 1e-4 relative of Boost.Geometry's buffer and
// Clipper's offset at a fine tessellation, our curve points at distance t
// within 1e-9, and Boost's points within its chord error of our curves.
TEST_F(KitOffsets, RandomRingsAgreeWithBufferAndClipper) {
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<double> u(0, 1);
  for (int shape = 0; shape < 12; ++shape) {
    std::vector<Pt> ring;
    if (shape % 2 == 0) {
      const int n = 5 + shape;
      for (int k = 0; k < n; ++k) {
        const double r = (k % 2 ? 4 : 10) * (0.8 + 0.4 * u(rng));
        const double a = 2 * kPi * k / n;
        ring.push_back({r * std::cos(a), r * std::sin(a)});
      }
    } else {
      // A comb: teeth of width 1 and random height with gaps of 1.5 whose
      // floor lies at 1 above a base 2 thick.
      const int teeth = 2 + shape / 3;
      std::vector<double> h;
      for (int k = 0; k < teeth; ++k) h.push_back(4 + 3 * u(rng));
      const double last = 2.5 * (teeth - 1);
      ring.push_back({0, -1});
      ring.push_back({last + 1, -1});
      for (int k = teeth - 1; k >= 0; --k) {
        const double x = 2.5 * k;
        ring.push_back({x + 1, h[size_t(k)]});
        ring.push_back({x, h[size_t(k)]});
        if (k > 0) {
          ring.push_back({x, 1});
          ring.push_back({x - 1.5, 1});
        }
      }
    }
    for (double t : {0.3, 0.6, 1.7, -0.3, -0.6}) {
      SCOPED_TRACE(testing::Message() << "shape " << shape << " t " << t);
      Feed({ring}, {true});
      ASSERT_FALSE(Vroni::ErrorFlag());
      const auto curves = Offset(std::fabs(t));
      ASSERT_FALSE(curves.empty());
      EXPECT_LT(MaxOffsetError(curves, std::fabs(t), {ring}, {true}), 1e-9);
      // The grown ring for t > 0 is bounded by the counter-clockwise curves;
      // the shrunk ring for t < 0 by the clockwise ones inside it.
      double ours = 0;
      const double step = 2 * kPi / 4096;
      for (const Curve& c : curves) {
        const double a = SignedArea(Tessellate(c, step));
        if (t > 0 ? a > 0 : a < 0) ours += std::fabs(a);
      }
      const double boost = bg::area(Buffer(ring, t, true, 4096));
      EXPECT_NEAR(ours, std::fabs(boost), 1e-4 * std::fabs(boost));
      const double clipper = std::fabs(ClipperArea(ring, t, 1e-5));
      EXPECT_NEAR(ours, clipper, 1e-4 * clipper);
    }
  }
}

// An open polyline's curve runs down one side, round the end, back and round
// the start: against Boost.Geometry's buffer of the line with round ends.
TEST_F(KitOffsets, OpenPolylineAgainstLineBuffer) {
  const std::vector<Pt> line = {{0, 0}, {6, 1}, {8, 7}, {3, 9}, {2, 5}};
  Feed({line}, {false});
  for (double t : {0.25, 1.0, 3.0}) {
    SCOPED_TRACE(t);
    const auto curves = Offset(t);
    ASSERT_FALSE(curves.empty());
    EXPECT_LT(MaxOffsetError(curves, t, {line}, {false}), 1e-9);
    const double boost = bg::area(Buffer(line, t, false, 4096));
    EXPECT_NEAR(CurvesArea(curves, 2 * kPi / 4096), boost, 1e-4 * boost);
  }
}

// The kit's operations as one table of what each leaves behind.
TEST_F(KitOffsets, OperationsTable) {
  // Nothing at or below 1e-11, and nothing before a diagram.
  Vroni::Reset();
  EXPECT_EQ(Vroni::LargestOffsetStep(), 0.0);
  EXPECT_TRUE(Offset(1).empty());
  Feed({{{0, 0}, {4, 0}, {4, 2}, {0, 2}}}, {true});
  EXPECT_TRUE(Offset(1e-11).empty());
  EXPECT_FALSE(Offset(1e-9).empty());
  // The largest step follows the input's extent (half of 4, by 1024).
  EXPECT_DOUBLE_EQ(Vroni::LargestOffsetStep(), 2048.0);
  EXPECT_TRUE(Offset(3000).empty());
  EXPECT_EQ(Offset(2000).size(), 1u);
  // Release of offsets keeps the diagram.
  Vroni::API_ComputeOff(0.5);
  EXPECT_EQ(Vroni::OffsetCurveCount(), 2u);
  Vroni::ReleaseOffsets();
  EXPECT_EQ(Vroni::OffsetCurveCount(), 0u);
  EXPECT_EQ(Offset(0.5).size(), 2u);
  EXPECT_GT(Vroni::EdgeCount(), 0u);
  // Reset discards the diagram.
  Vroni::Reset();
  EXPECT_EQ(Vroni::EdgeCount(), 0u);
  EXPECT_TRUE(Offset(0.5).empty());
  // Indices of added points.
  Vroni::PrepareInput();
  EXPECT_EQ(Vroni::AddPoint(1, 1), 0);
  int cur = 0;
  Vroni::AddPointWithSegment(cur, 2, 2);
  EXPECT_EQ(cur, 1);
  EXPECT_EQ(Vroni::AddPoint(5, 5), 2);
  Vroni::ComputeDiagram();
  EXPECT_FALSE(Vroni::ErrorFlag());
  // A segment and a lone point: a stadium and a circle apart.
  EXPECT_EQ(Offset(0.5).size(), 2u);
}

// Bad input makes the diagram fail and leaves no curves; the flag stays until
// cleared, and the next input works.
TEST_F(KitOffsets, BadInputFailsAndTheNextInputWorks) {
  const double nan = std::nan(""), inf = INFINITY;
  const std::vector<std::vector<Pt>> bad[] = {
      {{{0, 0}, {nan, 1}, {1, 1}}},
      {{{0, 0}, {inf, 1}, {1, 1}}},
      {{{0, 0}, {2e12, 1}, {1, 1}}},
  };
  for (const auto& shapes : bad) {
    Feed(shapes, {true});
    EXPECT_TRUE(Vroni::ErrorFlag());
    EXPECT_TRUE(Offset(0.5).empty());
    Vroni::ComputeMedialAxis(0.1, 10, true);
    EXPECT_FALSE(Vroni::MedialAxisPresent());
    Vroni::ClearErrorFlag();
    EXPECT_FALSE(Vroni::ErrorFlag());
  }
  // A ring crossing itself again and again through repeated points (a
  // found input): where the split pieces meet off the grid the builder makes
  // a parabolic arc without ends, which is refused instead of traced.
  const std::vector<Pt> tangle = {{0.3125, 0},       {0, 0},         {530.0625, 594.0625}, {530.0625, 530.0625},
                                  {0.3125, 0},       {0, 0},         {594.0625, 594.0625}, {530.0625, 530.0625},
                                  {-1536, 0},        {0, 10},        {0, 0}};
  Feed({tangle}, {true});
  EXPECT_TRUE(Vroni::ErrorFlag());
  EXPECT_TRUE(Offset(1).empty());
  Vroni::ClearErrorFlag();
  // A segment index out of range fails too.
  Vroni::Reset();
  Vroni::PrepareInput();
  Vroni::AddPoint(0, 0);
  Vroni::AddSegment(0, 7);
  Vroni::ComputeDiagram();
  EXPECT_TRUE(Vroni::ErrorFlag());
  Vroni::ClearErrorFlag();
  Feed({{{0, 0}, {1, 0}, {1, 1}}}, {true});
  EXPECT_FALSE(Vroni::ErrorFlag());
  EXPECT_EQ(Offset(0.1).size(), 2u);
}

// Points within a hair of each other count as one point: a segment shorter
// than the grid goes and its end stays as a point site (a circle), and an
// extent too small to scale at all gives the same.
TEST_F(KitOffsets, PointsWithinAHairAreOnePoint) {
  for (double gap : {1e-12, 1e-310}) {
    SCOPED_TRACE(gap);
    Feed({{{3, 4}, {3 + gap, 4}}}, {false});
    ASSERT_FALSE(Vroni::ErrorFlag());
    const auto curves = Offset(2);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_NEAR(CurvesArea(curves, 1e-4), kPi * 4, 1e-6);
    for (const KitPoint& p : curves[0]) EXPECT_NEAR(Dist(p.x, p.y, 3, 4), 2, 1e-9);
  }
}

// One distance on both sides in memory is what the kit offers: any other
// choice of the offset call sets the error flag and makes nothing.
TEST_F(KitOffsets, OnlyOneDistanceOnBothSidesInMemory) {
  Feed({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, {true});
  ASSERT_FALSE(Vroni::ErrorFlag());
  std::vector<Curve> curves;
  Vroni::API_ComputeOff(1, 0, false, true, false);
  EXPECT_FALSE(Vroni::ErrorFlag());
  EXPECT_EQ(Vroni::OffsetCurveCount(), 2u);
  Vroni::ReleaseOffsets();
  const struct {
    double increment;
    bool automatic, bothSides, file;
  } refused[] = {{0.5, false, true, false}, {0, true, true, false}, {0, false, false, false}, {0, false, true, true}};
  for (const auto& r : refused) {
    Vroni::ClearErrorFlag();
    Vroni::API_ComputeOff(1, r.increment, r.automatic, r.bothSides, r.file);
    EXPECT_TRUE(Vroni::ErrorFlag());
    EXPECT_EQ(Vroni::OffsetCurveCount(), 0u);
  }
  Vroni::ClearErrorFlag();
}

// A curve point within 1e-6 of the next starts no arc: it is reported, as a
// corner (kind 0), and the point after it follows.
TEST_F(KitOffsets, APointAHairBeforeTheNextIsACorner) {
  Feed({{{0, 0}, {10, 0}, {10, 10}, {10, 10 + 4e-7}, {0, 10}}}, {true});
  ASSERT_FALSE(Vroni::ErrorFlag());
  const auto curves = Offset(1);
  size_t close = 0;
  for (const Curve& c : curves)
    for (size_t i = 0; i < c.size(); ++i) {
      const KitPoint& p = c[i];
      const KitPoint& q = c[(i + 1) % c.size()];
      if (Dist(p.x, p.y, q.x, q.y) > 1e-6) continue;
      ++close;
      EXPECT_EQ(p.kind, 0) << p.x << "," << p.y;
    }
  EXPECT_GT(close, 0u);
}

// Crossing, overlapping, repeated and zero-length segments reach the builder
// split and cleaned: a figure eight's offset is that of its two triangles'
// union, a doubled square that of the square.
TEST_F(KitOffsets, CrossingAndOverlappingSegmentsAreSplit) {
  const std::vector<Pt> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  Feed({bow}, {true});
  ASSERT_FALSE(Vroni::ErrorFlag());
  auto curves = Offset(1);
  EXPECT_LT(MaxOffsetError(curves, 1, {bow}, {true}), 1e-9);
  const double boost = bg::area(Buffer({{0, 0}, {5, 5}, {0, 10}}, 1, true, 4096)) * 2;
  // Outer curve of the union of the two triangles grown by 1 (they overlap
  // near the crossing) plus the holes: compare the outer curve only.
  double outer = 0;
  for (const Curve& c : curves) outer = std::max(outer, SignedArea(Tessellate(c, 2 * kPi / 4096)));
  EXPECT_GT(outer, 100.0);
  EXPECT_LT(outer, boost);
  const std::vector<Pt> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
  Feed({square}, {true});
  ASSERT_FALSE(Vroni::ErrorFlag());
  curves = Offset(1);
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_NEAR(CurvesArea(curves, 1e-4), 140 + kPi - 64, 1e-6);
}

// A kit call from inside the enumeration answers failure.
void Nested(void* data, int, double, double, double, double) {
  auto* seen = static_cast<std::vector<int>*>(data);
  seen->push_back(Vroni::AddPoint(1, 1));
  Vroni::ComputeDiagram();
  Vroni::Reset();
}

TEST_F(KitOffsets, NestedUseFails) {
  Feed({{{0, 0}, {4, 0}, {4, 4}}}, {true});
  Vroni::API_ComputeOff(0.5);
  std::vector<int> seen;
  Vroni::EnumerateOffsets(&Nested, &seen);
  ASSERT_FALSE(seen.empty());
  for (int index : seen) EXPECT_EQ(index, -1);
  EXPECT_TRUE(Vroni::ErrorFlag());
  // The reset inside did nothing: the curves are still there.
  EXPECT_EQ(Vroni::OffsetCurveCount(), 2u);
  Vroni::ClearErrorFlag();
}

struct Segment {
  double x0, y0, x1, y1;
};

std::vector<Segment> MarkedEdges() {
  std::vector<Segment> out;
  for (size_t i = 0; i < Vroni::EdgeCount(); ++i) {
    bool marked = false;
    Segment s{};
    ASSERT_TRUE(Vroni::Edge(i, marked, s.x0, s.y0, s.x1, s.y1)) << i, out;
    if (marked) out.push_back(s);
  }
  return out;
}

using KitMedialAxis = CurvesFixture;

// A rectangle's axis is its centre segment; the corner bisectors end on the
// corners and are not marked.
TEST_F(KitMedialAxis, RectangleGivesItsCentreSegment) {
  Feed({{{0, 0}, {100, 0}, {100, 40}, {0, 40}}}, {true});
  Vroni::ComputeMedialAxis(0.1, 10, true);
  ASSERT_TRUE(Vroni::MedialAxisPresent());
  const auto marked = MarkedEdges();
  ASSERT_EQ(marked.size(), 1u);
  const Segment& s = marked[0];
  EXPECT_NEAR(std::min(s.x0, s.x1), 20, 1e-6);
  EXPECT_NEAR(std::max(s.x0, s.x1), 80, 1e-6);
  EXPECT_NEAR(s.y0, 20, 1e-6);
  EXPECT_NEAR(s.y1, 20, 1e-6);
  // The corner bisectors are there, unmarked.
  size_t corners = 0;
  for (size_t i = 0; i < Vroni::EdgeCount(); ++i) {
    bool m;
    double x0, y0, x1, y1;
    Vroni::Edge(i, m, x0, y0, x1, y1);
    if (std::fabs(std::fabs(x1 - x0) - 20) < 1e-6 && std::fabs(std::fabs(y1 - y0) - 20) < 1e-6) {
      ++corners;
      EXPECT_FALSE(m);
    }
  }
  EXPECT_EQ(corners, 4u);
  Vroni::ClearMedialAxisMarks();
  EXPECT_FALSE(Vroni::MedialAxisPresent());
  EXPECT_TRUE(MarkedEdges().empty());
}

// The drop rules: a strip narrower than the distance keeps no axis (the
// two sides lie closer than 10), a nearly straight vertex's bisector is not
// marked (its sides subtend less than 0.1 rad), and inside only unless both
// sides are asked for.
TEST_F(KitMedialAxis, DropRules) {
  Feed({{{0, 0}, {100, 0}, {100, 8}, {0, 8}}}, {true});
  Vroni::ComputeMedialAxis(0.1, 10, true);
  EXPECT_TRUE(MarkedEdges().empty());
  Vroni::ComputeMedialAxis(0.1, 5, true);
  EXPECT_EQ(MarkedEdges().size(), 1u);
  // The centre line's nodes see their two sides straight across (pi): kept
  // for an angle just below that, gone for one above.
  Vroni::ComputeMedialAxis(3.1, 0, true);
  EXPECT_EQ(MarkedEdges().size(), 1u);
  Vroni::ComputeMedialAxis(3.2, 0, true);
  EXPECT_TRUE(MarkedEdges().empty());
  // A notch 2 wide and 1 deep in the bottom of a 100 x 60 box: the branch
  // that runs up from it between the notch's two corners goes with the
  // rules and stays without them.
  Feed({{{0, 0}, {49, 0}, {49, -1}, {51, -1}, {51, 0}, {100, 0}, {100, 60}, {0, 60}}}, {true});
  auto branch = [] {
    bool found = false;
    for (const Segment& s : MarkedEdges())
      found = found || (std::fabs(s.x0 - 50) < 1e-6 && std::fabs(s.x1 - 50) < 1e-6 && std::min(s.y0, s.y1) < 20);
    return found;
  };
  Vroni::ComputeMedialAxis(0.0, 0.0, true);
  EXPECT_TRUE(branch());
  Vroni::ComputeMedialAxis(0.1, 10, true);
  EXPECT_FALSE(branch());
  Vroni::ComputeMedialAxis(0.1, 0.0, true);
  const size_t angleOnly = MarkedEdges().size();
  Vroni::ComputeMedialAxis(3.0, 0.0, true);
  EXPECT_LT(MarkedEdges().size(), angleOnly);
  // A U shape: the notch between the arms has an axis outside.
  Feed({{{0, 0}, {100, 0}, {100, 100}, {70, 100}, {70, 30}, {30, 30}, {30, 100}, {0, 100}}}, {true});
  Vroni::ComputeMedialAxis(0.1, 10, true);
  const size_t both = MarkedEdges().size();
  Vroni::ComputeMedialAxis(0.1, 10, false);
  const auto inside = MarkedEdges();
  EXPECT_LT(inside.size(), both);
  for (const Segment& s : inside) {
    const double mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
    EXPECT_FALSE(mx > 30 && mx < 70 && my > 30) << mx << "," << my;
  }
}

// For random convex polygons every marked edge's ends are equidistant from
// their two nearest sides within 1e-6, and the inner nodes are those of the
// interior skeleton: for a convex polygon the medial axis and the straight
// skeleton coincide, so every node is equidistant from three sides.
TEST_F(KitMedialAxis, ConvexPolygonsEndsEquidistant) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  for (int shape = 0; shape < 20; ++shape) {
    const int n = 3 + shape % 7;
    std::vector<double> angles;
    for (int k = 0; k < n; ++k) angles.push_back(2 * kPi * u(rng));
    std::sort(angles.begin(), angles.end());
    std::vector<Pt> ring;
    for (double a : angles) ring.push_back({200 * std::cos(a), 120 * std::sin(a)});
    Feed({ring}, {true});
    ASSERT_FALSE(Vroni::ErrorFlag());
    Vroni::ComputeMedialAxis(0.1, 10, true);
    for (const Segment& s : MarkedEdges()) {
      for (Pt p : {Pt{s.x0, s.y0}, Pt{s.x1, s.y1}}) {
        std::vector<double> d;
        for (size_t i = 0; i < ring.size(); ++i) d.push_back(SegDist(p, ring[i], ring[(i + 1) % ring.size()]));
        std::sort(d.begin(), d.end());
        EXPECT_NEAR(d[0], d[1], 1e-6);
        EXPECT_NEAR(d[1], d[2], 1e-6) << "node not a skeleton node";
        EXPECT_GT(d[0], 1e-6);
      }
    }
  }
}

// Convex polygons against CGAL's interior straight skeleton, which for a
// convex polygon is its medial axis: without the drop rules every inner node
// of the skeleton ends a marked edge and every marked edge ends on inner
// nodes of it, within 1e-6; with them the marked ends are still skeleton
// nodes.
TEST_F(KitMedialAxis, ConvexPolygonsHaveTheInnerNodesOfTheStraightSkeleton) {
  using K = CGAL::Exact_predicates_inexact_constructions_kernel;
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0, 1);
  for (int shape = 0; shape < 20; ++shape) {
    SCOPED_TRACE(shape);
    const int n = 4 + shape % 6;
    std::vector<double> angles;
    for (int k = 0; k < n; ++k) angles.push_back(2 * kPi * (k + 0.2 + 0.6 * u(rng)) / n);
    std::vector<Pt> ring;
    CGAL::Polygon_2<K> polygon;
    for (double a : angles) {
      ring.push_back({300 * std::cos(a), 180 * std::sin(a)});
      polygon.push_back(K::Point_2(ring.back().x, ring.back().y));
    }
    ASSERT_TRUE(polygon.is_convex());
    ASSERT_TRUE(polygon.is_counterclockwise_oriented());
    auto skeleton = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(), polygon.vertices_end(), K());
    ASSERT_TRUE(skeleton);
    std::vector<Pt> inner;
    for (auto v = skeleton->vertices_begin(); v != skeleton->vertices_end(); ++v)
      if (v->is_skeleton()) inner.push_back({v->point().x(), v->point().y()});
    auto near = [](const std::vector<Pt>& set, Pt p) {
      for (const Pt& q : set)
        if (std::hypot(p.x - q.x, p.y - q.y) < 1e-6) return true;
      return false;
    };
    Feed({ring}, {true});
    ASSERT_FALSE(Vroni::ErrorFlag());
    for (const bool rules : {false, true}) {
      Vroni::ComputeMedialAxis(rules ? 0.1 : 0.0, rules ? 10 : 0.0, true);
      std::vector<Pt> ends;
      for (const Segment& e : MarkedEdges()) {
        for (Pt p : {Pt{e.x0, e.y0}, Pt{e.x1, e.y1}}) {
          EXPECT_TRUE(near(inner, p)) << "a marked end off the skeleton at " << p.x << ", " << p.y;
          ends.push_back(p);
        }
      }
      if (!rules)
        for (const Pt& q : inner) EXPECT_TRUE(near(ends, q)) << "a skeleton node without an edge at " << q.x << ", " << q.y;
    }
  }
}

}  // namespace
