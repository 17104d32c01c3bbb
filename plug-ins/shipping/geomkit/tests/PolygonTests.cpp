// The polygon ring and the booleans: the examples as tables, then random
// pairs against Clipper and Boost.Geometry.
#include <polyclipping/clipper.hpp>

// Exact floating intersection points (no rescaling to an integer grid).
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <cstdlib>
#include <random>

#include "GeomkitTestHost.h"
#include "mathutils/mathutils.h"

namespace {

using namespace MathUtils;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>;  // counter-clockwise rings
using BMulti = bg::model::multi_polygon<BPolygon>;

class PolygonTest : public GeomkitHostTest {};

CPolygon3D Ring(std::initializer_list<std::pair<double, double>> pts) {
  CPolygon3D p;
  for (const auto& [x, y] : pts) p.AddVertex(Pt(x, y));
  return p;
}

std::vector<std::pair<double, double>> Points(const CPolygon3D& p) {
  std::vector<std::pair<double, double>> out;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) out.emplace_back(p.GetVertex(i).x, p.GetVertex(i).y);
  return out;
}

const CPolygon3D kSquare = Ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}});

TEST_F(PolygonTest, RingBoundsAreaAndPointTests) {
  CPolygon3D sq = kSquare;
  EXPECT_DOUBLE_EQ(sq.GetSignedArea(), -100);
  EXPECT_TRUE(sq.IsClockwise());
  const struct {
    WorldPt pt;
    double tol;
    bool inside;
  } cases[] = {{Pt(5, 5), 0, true},       {Pt(15, 5), 0.001, false}, {Pt(10, 5), 0.001, true},
               {Pt(10, 5), 0, false},     {Pt(0, 0), 0.001, true},   {Pt(5, 10), 0.001, true},
               {Pt(5, -0.01), 0.001, false}, {Pt(-0.01, 5), 0.001, false}};
  for (const auto& c : cases) EXPECT_EQ(sq.IsPointInside(c.pt, c.tol), c.inside) << c.pt.x << "," << c.pt.y << " " << c.tol;
  EXPECT_TRUE(sq.IsPointOnBoundary(Pt(10, 5), 0.001));
  EXPECT_FALSE(sq.IsPointOnBoundary(Pt(5, 5), 0.001));
  // The closing edge of an open ring counts too.
  CPolygon3D open = kSquare;
  open.SetClosed(false);
  EXPECT_TRUE(open.IsPointInside(Pt(5, 0), 0.001));
  sq.Reverse();
  EXPECT_DOUBLE_EQ(sq.GetSignedArea(), 100);
  CPolygon3D five = Ring({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  five.Reverse();
  EXPECT_EQ(five.GetVertex(2).x, 2);
  EXPECT_EQ(five.GetVertex(0).x, 4);

  CPolygon3D zs;
  zs.AddVertex(WorldPt3{0, 0, 5});
  zs.AddVertex(Pt(3, 4));
  EXPECT_EQ(zs.GetMinZ(), 5);
  EXPECT_EQ(zs.GetMaxZ(), 5);
  EXPECT_EQ(zs.GetMaxX(), 3);

  CPolygon3D rot = kSquare;
  rot.RecalcBounds();
  rot.Rotate(90);
  EXPECT_NEAR(rot.GetMinX(), 0, 1e-9);
  EXPECT_NEAR(rot.GetMaxX(), 10, 1e-9);
  EXPECT_NEAR(rot.GetVertex(0).x, 10, 1e-9);  // (0,0) turns to (10,0) about (5,5)
  EXPECT_NEAR(rot.GetVertex(0).y, 0, 1e-9);

  CPolygon3D close;
  close.AddVertex(WorldPt3{0, 0, 0});
  close.AddVertex(WorldPt3{0.005, 0, 0});
  close.AddVertex(WorldPt3{1, 0, 0});
  close.RemoveCloseVertices(0.01);
  EXPECT_EQ(Points(close), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}}));
}

TEST_F(PolygonTest, LoadsAndWritesHostPolygons) {
  KDObjectHandle two = MakePolygon({{0, 0, 0, 0}, {5, 5, 0, 0}}, true);
  CPolygon3D p;
  ASSERT_TRUE(p.SetFromPolyObject(two));
  EXPECT_FALSE(p.IsClosed());
  KDObjectHandle one = MakePolygon({{1, 1, 0, 0}});
  EXPECT_FALSE(p.SetFromPolyObject(one));
  EXPECT_EQ(p.GetVertexCount(), 0u);
  KDObjectHandle arcs = MakePolygon({{0, 0, 0, 0}, {10, 0, 3, 4}, {10, 10, 0, 0}});
  ASSERT_TRUE(p.SetFromPolyObject(arcs));
  EXPECT_EQ(Points(p), (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(p.GetMaxX(), 10);
  KDObjectHandle back = p.CreatePolyObject(false);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(IsClosed(back));
  const auto v = Vertices(back);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].kind, 0);
  EXPECT_EQ(v[1].x, 10);
  CPolygon3D tiny;
  tiny.AddVertex(Pt(1, 1));
  EXPECT_EQ(tiny.CreatePolyObject(), nullptr);
}

TEST_F(PolygonTest, RandomInteriorPointHasABound) {
  CPolygon3D sq = kSquare;
  sq.RecalcBounds();
  std::srand(7);
  WorldPt p = Pt(-1, -1);
  ASSERT_TRUE(sq.GetRandomInteriorPoint(p, 0));
  EXPECT_TRUE(sq.IsPointInside(p, 0));
  // A ring without interior gives up instead of drawing for ever.
  CPolygon3D flat = Ring({{0, 0}, {10, 0}, {20, 0}});
  flat.RecalcBounds();
  flat.maxY = 10;
  p = Pt(-1, -1);
  EXPECT_FALSE(flat.GetRandomInteriorPoint(p, 0));
  EXPECT_EQ(p.x, -1);
}

// A cut drops the vertices between the first and the second crossing and
// puts the crossings in their place; a line through a vertex crosses both of
// its edges there, so it toggles twice and only that vertex gives way to the
// two crossings.
TEST_F(PolygonTest, CutWithSegmentDropsTheVerticesBetweenCrossings) {
  using Pts = std::vector<std::pair<double, double>>;
  const struct {
    WorldPt a, b;
    Pts expected;
  } cases[] = {
      {Pt(-1, 5), Pt(11, 5), {{0, 0}, {0, 5}, {10, 5}, {10, 0}}},
      {Pt(5, -1), Pt(5, 11), {{0, 0}, {0, 10}, {5, 10}, {5, 0}}},
      {Pt(-5, 15), Pt(5, 5), {{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}}},
      {Pt(20, 20), Pt(30, 30), {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
  };
  for (const auto& c : cases) {
    CPolygon3D p = kSquare;
    EXPECT_TRUE(p.CutWithSegment(c.a, c.b));
    const Pts got = Points(p);
    ASSERT_EQ(got.size(), c.expected.size()) << c.a.x << "," << c.a.y;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-9) << i;
      EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-9) << i;
    }
  }
  CPolygon3D empty;
  EXPECT_FALSE(empty.CutWithSegment(Pt(0, 0), Pt(1, 1)));
}

TEST_F(PolygonTest, BooleansOfTheExamples) {
  using Pts = std::vector<std::pair<double, double>>;
  const CPolygon3D b = Ring({{5, 5}, {5, 15}, {15, 15}, {15, 5}});
  const CPolygon3D bCcw = Ring({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  const CPolygon3D bar = Ring({{-5, 4}, {-5, 6}, {15, 6}, {15, 4}});
  // Over the top, from below the top edge: the walk starts at the crossing
  // whose successor is crossing 0.
  const CPolygon3D top = Ring({{-5, 2}, {15, 2}, {15, 15}, {-5, 15}});
  using Op = bool (*)(CPolygon3D&, const CPolygon3D&, const CPolygon3D&, double);
  const struct {
    const char* what;
    Op op;
    const CPolygon3D* b;
    Pts expected;
  } cases[] = {
      {"intersect", &IntersectPolygon3D, &b, {{5, 10}, {10, 10}, {10, 5}, {5, 5}}},
      {"unite", &UnitePolygon3D, &b, {{5, 10}, {5, 15}, {15, 15}, {15, 5}, {10, 5}, {10, 0}, {0, 0}, {0, 10}}},
      {"subtract", &SubtractPolygon3D, &b, {{0, 0}, {0, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 0}}},
      {"intersect ccw", &IntersectPolygon3D, &bCcw, {{5, 10}, {10, 10}, {10, 5}, {5, 5}}},
      {"unite ccw", &UnitePolygon3D, &bCcw, {{5, 10}, {5, 15}, {15, 15}, {15, 5}, {10, 5}, {10, 0}, {0, 0}, {0, 10}}},
      {"subtract ccw", &SubtractPolygon3D, &bCcw, {{0, 0}, {0, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 0}}},
      {"intersect bar", &IntersectPolygon3D, &bar, {{0, 6}, {10, 6}, {10, 4}, {0, 4}}},
      {"unite bar",
       &UnitePolygon3D,
       &bar,
       {{0, 6}, {0, 10}, {10, 10}, {10, 6}, {15, 6}, {15, 4}, {10, 4}, {10, 0}, {0, 0}, {0, 4}, {-5, 4}, {-5, 6}}},
      {"subtract bar", &SubtractPolygon3D, &bar, {{0, 0}, {0, 4}, {10, 4}, {10, 0}}},
      {"intersect top", &IntersectPolygon3D, &top, {{10, 2}, {0, 2}, {0, 10}, {10, 10}}},
      {"unite top", &UnitePolygon3D, &top, {{10, 2}, {10, 0}, {0, 0}, {0, 2}, {-5, 2}, {-5, 15}, {15, 15}, {15, 2}}},
  };
  for (const auto& c : cases) {
    CPolygon3D r;
    ASSERT_TRUE(c.op(r, kSquare, *c.b, 0.001)) << c.what;
    const Pts got = Points(r);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    // A reversed operand starts its chain elsewhere: the same ring, from
    // another vertex.
    const bool anyStart = std::string(c.what).find("ccw") != std::string::npos;
    bool matched = false;
    for (size_t shift = 0; shift < got.size() && !matched; ++shift) {
      if (shift > 0 && !anyStart) break;
      bool all = true;
      for (size_t i = 0; i < got.size(); ++i) {
        const auto& g = got[(i + shift) % got.size()];
        all = all && std::fabs(g.first - c.expected[i].first) < 1e-9 && std::fabs(g.second - c.expected[i].second) < 1e-9;
      }
      matched = all;
    }
    EXPECT_TRUE(matched) << c.what;
  }
  // Inside, disjoint, touching at a corner, empty: no result, untouched.
  const CPolygon3D none[] = {Ring({{2, 2}, {2, 4}, {4, 4}, {4, 2}}), Ring({{20, 20}, {20, 30}, {30, 30}, {30, 20}}),
                             Ring({{10, 10}, {10, 20}, {20, 20}, {20, 10}}), CPolygon3D()};
  for (const auto& other : none)
    for (Op op : {Op(&IntersectPolygon3D), Op(&UnitePolygon3D), Op(&SubtractPolygon3D)}) {
      CPolygon3D r = Ring({{1, 1}});
      EXPECT_FALSE(op(r, kSquare, other, 0.001));
      EXPECT_EQ(r.GetVertexCount(), 1u);
    }
}

// A comb of k teeth of width 1 and gap 1, pointing up from a spine below.
CPolygon3D Comb(int k, bool turned) {
  CPolygon3D comb;
  auto add = [&](double x, double y) { comb.AddVertex(turned ? Pt(y, x) : Pt(x, y)); };
  for (int i = 0; i < k; ++i) {
    add(i * 2, 0);
    add(i * 2, 30);
    add(i * 2 + 1, 30);
    add(i * 2 + 1, 0);
  }
  add(2 * k, -5);
  add(-1, -5);
  return comb;
}

TEST_F(PolygonTest, ManyCrossingsFitTheCrossingStore) {
  // Two combs at right angles: the 2k tooth sides of one cross the 2k of
  // the other, less those that meet at a side's end (crossings at edge ends
  // are never spliced in): (2k - 1)^2, more than the 2 x (n1 + n2) nodes a
  // store of fixed size would hold. Tooth sides that already hold crossings
  // in both chains meet again here, which is where a crossing needs a
  // successor of its own in each chain for the scan to end.
  const int k = 12;
  const CPolygon3D a = Comb(k, false), b = Comb(k, true);
  CPolygonOperation op;
  CPolygon3D r;
  ASSERT_TRUE(op.Intersect(r, a, b, 1e-9));
  EXPECT_EQ(op.GetCrossingCount(), size_t((2 * k - 1) * (2 * k - 1)));
  EXPECT_GT(op.GetCrossingCount(), 2 * (a.GetVertexCount() + b.GetVertexCount()));
  // The ring collected lies in both combs.
  ASSERT_GE(r.GetVertexCount(), 4u);
  for (size_t i = 0; i < r.GetVertexCount(); ++i) {
    EXPECT_TRUE(a.IsPointInside(r.GetVertex2D(i), 1e-6)) << i;
    EXPECT_TRUE(b.IsPointInside(r.GetVertex2D(i), 1e-6)) << i;
  }
}

TEST_F(PolygonTest, PathCrossingsAreInsertedInOrder) {
  CPolygon3D sq = kSquare;
  std::vector<CPolygon3D*> polys{&sq};
  std::vector<WorldPt> path{Pt(-5, 5), Pt(15, 5)};
  InsertPolygonCrossings(path, polys);
  ASSERT_EQ(path.size(), 4u);
  EXPECT_NEAR(path[1].x, 0, 1e-12);
  EXPECT_NEAR(path[2].x, 10, 1e-12);
  std::vector<WorldPt> ending{Pt(-5, 5), Pt(0, 5)};
  InsertPolygonCrossings(ending, polys);
  EXPECT_EQ(ending.size(), 2u);
}

// --- against Clipper and Boost.Geometry

BPolygon ToBoost(const CPolygon3D& p) {
  BPolygon b;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) bg::append(b.outer(), BPoint(p.GetVertex(i).x, p.GetVertex(i).y));
  bg::correct(b);
  return b;
}

double Area(const BMulti& m) { return bg::area(m); }

ClipperLib::Path ToClipper(const CPolygon3D& p, double scale) {
  ClipperLib::Path out;
  for (size_t i = 0; i < p.GetVertexCount(); ++i)
    out.emplace_back(ClipperLib::cInt(std::llround(p.GetVertex(i).x * scale)),
                     ClipperLib::cInt(std::llround(p.GetVertex(i).y * scale)));
  return out;
}

// A star-shaped random ring: vertices at increasing angles, random radii.
CPolygon3D RandomRing(std::mt19937& rng, double cx, double cy, int n) {
  std::uniform_real_distribution<double> radius(3, 10), jitter(-0.3, 0.3);
  CPolygon3D p;
  for (int i = 0; i < n; ++i) {
    const double a = (i + 0.5 + jitter(rng)) * 2 * M_PI / n;
    const double r = radius(rng);
    p.AddVertex(Pt(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
  return p;
}

TEST_F(PolygonTest, RandomPairsAgreeWithClipperAndBoostGeometry) {
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<double> offset(-8, 8);
  using Op = bool (*)(CPolygon3D&, const CPolygon3D&, const CPolygon3D&, double);
  const struct {
    Op op;
    ClipperLib::ClipType clip;
    const char* what;
  } ops[] = {{&IntersectPolygon3D, ClipperLib::ctIntersection, "intersect"},
             {&UnitePolygon3D, ClipperLib::ctUnion, "unite"},
             {&SubtractPolygon3D, ClipperLib::ctDifference, "subtract"}};
  int singleRing = 0, checked = 0;
  for (int pair = 0; pair < 150; ++pair) {
    const CPolygon3D a = RandomRing(rng, 0, 0, 5 + pair % 6);
    // The offsets drawn one after the other: as two arguments of one call
    // their order would be the compiler's.
    const double dy = offset(rng);
    const double dx = offset(rng);
    const CPolygon3D b = RandomRing(rng, dx, dy, 4 + pair % 5);
    const BPolygon ba = ToBoost(a), bb = ToBoost(b);
    for (const auto& o : ops) {
      CPolygon3D ours;
      const bool made = o.op(ours, a, b, 1e-9);
      BMulti truth;
      if (o.clip == ClipperLib::ctIntersection)
        bg::intersection(ba, bb, truth);
      else if (o.clip == ClipperLib::ctUnion)
        bg::union_(ba, bb, truth);
      else
        bg::difference(ba, bb, truth);
      // Clipper on the same pair, in integer units of 1e-6.
      const double scale = 1e6;
      ClipperLib::Clipper c;
      c.AddPath(ToClipper(a, scale), ClipperLib::ptSubject, true);
      c.AddPath(ToClipper(b, scale), ClipperLib::ptClip, true);
      ClipperLib::Paths solution;
      c.Execute(o.clip, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      double clipperArea = 0;
      for (const auto& path : solution) clipperArea += ClipperLib::Area(path) / (scale * scale);
      EXPECT_NEAR(clipperArea, Area(truth), 1e-4) << o.what << " pair " << pair;
      if (!made) continue;
      ++checked;
      BMulti mine;
      mine.push_back(ToBoost(ours));
      const double operands = bg::area(ba) + bg::area(bb);
      if (truth.size() == 1 && truth[0].inners().empty()) {
        ++singleRing;
        BMulti diff;
        bg::sym_difference(mine, truth, diff);
        EXPECT_LT(Area(diff), 1e-9 * operands) << o.what << " pair " << pair;
      } else {
        // Several pieces (or a hole): ours is one of the pieces.
        bool isPiece = false;
        for (const auto& piece : truth) {
          BMulti one{piece}, diff;
          bg::sym_difference(mine, one, diff);
          if (Area(diff) < 1e-9 * operands) isPiece = true;
        }
        if (!isPiece && o.clip == ClipperLib::ctUnion) {
          // A union with a hole: ours is its outer ring.
          BPolygon outer;
          outer.outer() = truth[0].outer();
          BMulti one{outer}, diff;
          bg::sym_difference(mine, one, diff);
          isPiece = truth.size() == 1 && Area(diff) < 1e-9 * operands;
        }
        EXPECT_TRUE(isPiece) << o.what << " pair " << pair;
      }
    }
  }
  EXPECT_GT(singleRing, 100);
  EXPECT_GT(checked, singleRing);
}

// --- the indexed searches against the full walks

// A wavy ring of n vertices about (cx, cy), as the benchmark's.
CPolygon3D WavyRing(int n, double cx, double cy) {
  CPolygon3D p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n, r = 10 + std::sin(7 * a);
    p.AddVertex(Pt(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
  return p;
}

// The ring with its vertices on a grid of step: repeated vertices, edges
// along each other and crossings through vertices.
CPolygon3D Snapped(const CPolygon3D& p, double step) {
  CPolygon3D out;
  for (size_t i = 0; i < p.GetVertexCount(); ++i)
    out.AddVertex(Pt(std::round(p.GetVertex(i).x / step) * step, std::round(p.GetVertex(i).y / step) * step));
  return out;
}

std::vector<std::pair<CPolygon3D, CPolygon3D>> LargePairs() {
  std::mt19937 rng(167);
  std::uniform_real_distribution<double> offset(-8, 8);
  std::vector<std::pair<CPolygon3D, CPolygon3D>> pairs;
  for (int k = 0; k < 12; ++k) {
    const CPolygon3D a = RandomRing(rng, 0, 0, 40 + 23 * k);
    const double dy = offset(rng);
    const double dx = offset(rng);
    const CPolygon3D b = RandomRing(rng, dx, dy, 35 + 31 * k);
    pairs.emplace_back(a, b);
    pairs.emplace_back(Snapped(a, 1), Snapped(b, 1));
  }
  pairs.emplace_back(WavyRing(500, 0, 0), WavyRing(500, 6, 1));
  pairs.emplace_back(WavyRing(200, 0, 0), WavyRing(300, 0.5, 0));
  // The same ring twice, and shifted along one of its own edges.
  pairs.emplace_back(WavyRing(120, 0, 0), WavyRing(120, 0, 0));
  pairs.emplace_back(Snapped(WavyRing(90, 0, 0), 2), Snapped(WavyRing(90, 2, 0), 2));
  pairs.emplace_back(Comb(12, false), Comb(12, true));
  return pairs;
}

TEST_F(PolygonTest, CrossingsAmongMeetingBoxesAreThoseOfEveryPair) {
  // The crossings found among the edge pairs whose boxes meet splice the
  // same nodes in the same order as the scan of every pair: the same rings,
  // bit for bit.
  using Run = bool (CPolygonOperation::*)(CPolygon3D&, CPolygon3D, CPolygon3D, double);
  const std::pair<Run, const char*> runs[] = {{&CPolygonOperation::Intersect, "intersect"},
                                              {&CPolygonOperation::Unite, "unite"},
                                              {&CPolygonOperation::Subtract, "subtract"}};
  int crossed = 0;
  const auto pairs = LargePairs();
  for (size_t k = 0; k < pairs.size(); ++k)
    for (const auto& [run, what] : runs)
      for (double tol : {1e-9, 0.01}) {
        const auto& [a, b] = pairs[k];
        CPolygonOperation indexed, every;
        every.SetEveryPair(true);
        CPolygon3D fast = Ring({{1, 1}}), full = Ring({{1, 1}});
        const bool madeFast = (indexed.*run)(fast, a, b, tol), madeFull = (every.*run)(full, a, b, tol);
        EXPECT_EQ(madeFast, madeFull) << what << " pair " << k;
        EXPECT_EQ(indexed.GetCrossingCount(), every.GetCrossingCount()) << what << " pair " << k;
        EXPECT_EQ(Points(fast), Points(full)) << what << " pair " << k << " tol " << tol;
        if (every.GetCrossingCount() > 0) ++crossed;
      }
  EXPECT_GT(crossed, 100);
}

TEST_F(PolygonTest, InsideTestByBandsAnswersAsTheFullWalk) {
  // Points of every kind: vertices and edge midpoints of the ring itself
  // (on the boundary), points just off them, the other ring's vertices and
  // points far outside, at tolerances of none, a little and much.
  std::mt19937 rng(1670);
  std::uniform_real_distribution<double> anywhere(-15, 15);
  int insides = 0, outsides = 0;
  const auto pairs = LargePairs();
  for (size_t k = 0; k < pairs.size(); ++k) {
    const auto& [ring, other] = pairs[k];
    std::vector<WorldPt> points;
    const size_t n = ring.GetVertexCount();
    for (size_t i = 0; i < n; ++i) {
      const WorldPt v = ring.GetVertex2D(i), w = ring.GetVertex2D((i + 1) % n);
      const WorldPt m = Pt((v.x + w.x) / 2, (v.y + w.y) / 2);
      for (const WorldPt& p : {v, m, Pt(m.x + 1e-7, m.y), Pt(m.x, m.y - 0.3), Pt(v.x, v.y + 1e-12)}) points.push_back(p);
    }
    for (size_t i = 0; i < other.GetVertexCount(); ++i) points.push_back(other.GetVertex2D(i));
    for (int i = 0; i < 200; ++i) {
      const double y = anywhere(rng);
      points.push_back(Pt(anywhere(rng), y));
    }
    points.push_back(Pt(0, 1e6));
    points.push_back(Pt(-1e6, 0));
    for (double tol : {0.0, 1e-9, 0.01, 0.5, -1.0}) {
      const CInsideTest test(ring, tol);
      for (const WorldPt& p : points) {
        const bool full = ring.IsPointInside(p, tol);
        ASSERT_EQ(test.IsPointInside(p), full) << "ring " << k << " at " << p.x << "," << p.y << " tol " << tol;
        (full ? insides : outsides)++;
      }
    }
  }
  EXPECT_GT(insides, 10000);
  EXPECT_GT(outsides, 10000);
}

}  // namespace
