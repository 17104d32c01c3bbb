// Closest points of two objects through the host, and random polygon pairs
// against GEOS.
#include <geos_c.h>

#include <cmath>
#include <random>

#include "ClosestPoints.h"
#include "GeomkitTestHost.h"
#include "HostRoutines.h"
#include "ydhost/Document.h"

namespace {

using namespace YDFC::ExtensionSupport;

class ClosestTest : public GeomkitHostTest {
 protected:
  struct Answer {
    bool written;
    WorldPt3 a, b;
    bool touching;
  };
  Answer Closest(KDObjectHandle h1, KDObjectHandle h2) {
    YDPluginLibraryArgTable t;
    Rec(t, 0).type = kArgHandle;
    Rec(t, 0).value.handle = h1;
    Rec(t, 1).type = kArgHandle;
    Rec(t, 1).value.handle = h2;
    Rec(t, 2).type = kArgVectorOut;
    Rec(t, 2).value.point3 = WorldPt3{1e100, 1e100, 1e100};
    Rec(t, 3).type = kArgVectorOut;
    Rec(t, 3).value.point3 = WorldPt3{1e100, 1e100, 1e100};
    Rec(t, 4).type = kArgBoolOut;
    Rec(t, 4).value.boolean = true;
    EXPECT_TRUE(Call("ClosestPoints", t));
    return {Rec(t, 2).value.point3.x != 1e100, Rec(t, 2).value.point3, Rec(t, 3).value.point3, Rec(t, 4).value.boolean};
  }
  KDObjectHandle Line(double x0, double y0, double x1, double y1) {
    return JD_CreateLine(gHostCallBack, WorldPt{y0, x0}, WorldPt{y1, x1});
  }
};

TEST_F(ClosestTest, LinesArcsAndObjectsOfTheExamples) {
  Answer crossing = Closest(Line(0, 0, 10, 10), Line(0, 10, 10, 0));
  ASSERT_TRUE(crossing.written);
  EXPECT_NEAR(crossing.a.x, 5, 1e-9);
  EXPECT_NEAR(crossing.b.y, 5, 1e-9);
  EXPECT_TRUE(crossing.touching);
  Answer parallel = Closest(Line(0, 0, 10, 0), Line(5, 1, 15, 1));
  ASSERT_TRUE(parallel.written);
  EXPECT_NEAR(parallel.a.x, 7.5, 1e-9);
  EXPECT_NEAR(parallel.a.y, 0, 1e-9);
  EXPECT_NEAR(parallel.b.x, 7.5, 1e-9);
  EXPECT_NEAR(parallel.b.y, 1, 1e-9);
  EXPECT_FALSE(parallel.touching);
  // A point against an arc whose nearest circle point lies outside its range.
  KDObjectHandle arc = JD_CreateArc(gHostCallBack, WorldRect{10, -10, -10, 10}, 0, 90);
  KDObjectHandle dot = MakePolygon({{-20, -1, 0, 0}, {-20, 1, 0, 0}}, false);
  Answer toArc = Closest(dot, arc);
  ASSERT_TRUE(toArc.written);
  EXPECT_NEAR(toArc.b.x, 0, 1e-9);  // the arc's end (0, 10) is the nearer end
  EXPECT_NEAR(toArc.b.y, 10, 1e-9);
  // Concentric arcs: distance 2 between (0, 10) and (0, 12).
  KDObjectHandle outer = JD_CreateArc(gHostCallBack, WorldRect{12, -12, -12, 12}, 45, 90);
  Answer rings = Closest(arc, outer);
  ASSERT_TRUE(rings.written);
  EXPECT_NEAR(std::hypot(rings.a.x - rings.b.x, rings.a.y - rings.b.y), 2, 1e-9);
  // Arcs facing each other across their centres' line, each meeting that
  // line once: the closest points are where they do, (5, 0) and (15, 0),
  // nearer than any end point.
  KDObjectHandle left = JD_CreateArc(gHostCallBack, WorldRect{5, -5, -5, 5}, 315, 90);
  KDObjectHandle right = JD_CreateArc(gHostCallBack, WorldRect{5, 15, -5, 25}, 135, 90);
  Answer facing = Closest(left, right);
  ASSERT_TRUE(facing.written);
  EXPECT_NEAR(facing.a.x, 5, 1e-9);
  EXPECT_NEAR(facing.a.y, 0, 1e-9);
  EXPECT_NEAR(facing.b.x, 15, 1e-9);
  EXPECT_NEAR(facing.b.y, 0, 1e-9);
  // A null object: nothing written.
  EXPECT_FALSE(Closest(arc, nullptr).written);
  // Groups give their members' elements.
  KDObjectHandle g = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, Line(100, 0, 100, 10), g);
  JD_AddObjectToContainer(gHostCallBack, Line(50, 0, 50, 10), g);
  Answer toGroup = Closest(Line(0, 5, 10, 5), g);
  ASSERT_TRUE(toGroup.written);
  EXPECT_NEAR(toGroup.a.x, 10, 1e-9);
  EXPECT_NEAR(toGroup.b.x, 50, 1e-9);
}

// The conversion resolution is 16 only for the call: a resolution the
// document has comes back as it was, and one it lacks stays unset.
TEST_F(ClosestTest, TheConversionResolutionIsRestoredOrLeftUnset) {
  auto& prefs = host->Doc().ChangeState().preferences;
  const std::vector<uint8_t> eight = {8, 0};
  prefs[55] = eight;
  ASSERT_TRUE(Closest(Line(0, 0, 10, 0), Line(0, 5, 10, 5)).written);
  EXPECT_EQ(host->Doc().State().preferences.at(55), eight);
  prefs.erase(55);
  ASSERT_TRUE(Closest(Line(0, 0, 10, 0), Line(0, 5, 10, 5)).written);
  EXPECT_EQ(host->Doc().State().preferences.count(55), 0u);
  violations.clear();  // the host reports the missing preference
}

TEST_F(ClosestTest, InchDocumentsAnswerInInches) {
  SetUnitsPerInch(1);
  Answer a = Closest(Line(0, 0, 254, 0), Line(127, 25.4, 127, 100));
  ASSERT_TRUE(a.written);
  // (5, 0) and (5, 1) inches, in whichever order the comparison met them.
  EXPECT_NEAR(a.a.x, 5, 1e-9);
  EXPECT_NEAR(a.b.x, 5, 1e-9);
  EXPECT_NEAR(std::min(a.a.y, a.b.y), 0, 1e-9);
  EXPECT_NEAR(std::max(a.a.y, a.b.y), 1, 1e-9);
}

TEST_F(ClosestTest, RandomPolygonsAgreeWithGeos) {
  GEOSContextHandle_t geos = GEOS_init_r();
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> c(-30, 30), off(-60, 60);
  for (int k = 0; k < 60; ++k) {
    std::vector<std::vector<PolyVertex>> rings(2);
    GEOSGeometry* geoms[2];
    for (int w = 0; w < 2; ++w) {
      const int n = 3 + (k + w) % 7;
      const double dx = w ? off(rng) : 0, dy = w ? off(rng) : 0;
      GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos, unsigned(n + 1), 2);
      for (int i = 0; i < n; ++i) {
        const double a = (i + 0.5) * 2 * M_PI / n, r = 5 + std::fabs(c(rng)) / 3;
        rings[w].push_back({dx + r * std::cos(a), dy + r * std::sin(a), 0, 0});
        GEOSCoordSeq_setXY_r(geos, seq, unsigned(i), rings[w].back().x, rings[w].back().y);
      }
      GEOSCoordSeq_setXY_r(geos, seq, unsigned(n), rings[w].front().x, rings[w].front().y);
      // The outlines, as lines: distance between boundaries.
      geoms[w] = GEOSGeom_createLineString_r(geos, seq);
    }
    Answer ours = Closest(MakePolygon(rings[0]), MakePolygon(rings[1]));
    ASSERT_TRUE(ours.written);
    double expected = 0;
    GEOSDistance_r(geos, geoms[0], geoms[1], &expected);
    EXPECT_NEAR(std::hypot(ours.a.x - ours.b.x, ours.a.y - ours.b.y), expected, 1e-9) << k;
    GEOSCoordSequence* nearest = GEOSNearestPoints_r(geos, geoms[0], geoms[1]);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    GEOSCoordSeq_getXY_r(geos, nearest, 0, &x0, &y0);
    GEOSCoordSeq_getXY_r(geos, nearest, 1, &x1, &y1);
    GEOSCoordSeq_destroy_r(geos, nearest);
    if (expected > 1e-6) {
      // A unique shortest connection: the same two points (in either order).
      const bool same = std::hypot(ours.a.x - x0, ours.a.y - y0) < 1e-9 && std::hypot(ours.b.x - x1, ours.b.y - y1) < 1e-9;
      const bool swapped =
          std::hypot(ours.a.x - x1, ours.a.y - y1) < 1e-9 && std::hypot(ours.b.x - x0, ours.b.y - y0) < 1e-9;
      EXPECT_TRUE(same || swapped) << k;
    }
    EXPECT_EQ(ours.touching, expected < 0.0001) << k;
    GEOSGeom_destroy_r(geos, geoms[0]);
    GEOSGeom_destroy_r(geos, geoms[1]);
  }
  GEOS_finish_r(geos);
}

}  // namespace

namespace {

TEST_F(ClosestTest, AnOpenPolygonHasNoClosingEdge) {
  // Open: the edge from (10, 0) back to (0, 0) is not there, so the nearest
  // point to a line below is on the vertical edges' ends, not y = 0.
  KDObjectHandle open = MakePolygon({{0, 0, 0, 0}, {0, 10, 0, 0}, {10, 10, 0, 0}, {10, 0, 0, 0}}, false);
  Answer a = Closest(open, Line(4, -3, 6, -3));
  ASSERT_TRUE(a.written);
  const double d = std::hypot(a.a.x - a.b.x, a.a.y - a.b.y);
  EXPECT_NEAR(d, std::hypot(4, 3), 1e-9);
  KDObjectHandle closed = MakePolygon({{0, 0, 0, 0}, {0, 10, 0, 0}, {10, 10, 0, 0}, {10, 0, 0, 0}}, true);
  Answer b = Closest(closed, Line(4, -3, 6, -3));
  EXPECT_NEAR(std::hypot(b.a.x - b.b.x, b.a.y - b.b.y), 3, 1e-9);
}

}  // namespace

namespace {

using Geomkit::SClosestResult;
using Geomkit::SDistanceElement;

SDistanceElement Segment(double x0, double y0, double x1, double y1) {
  SDistanceElement e;
  e.kind = 2;
  e.pt1 = WorldPt{y0, x0};
  e.pt2 = WorldPt{y1, x1};
  return e;
}
SDistanceElement Point(double x, double y) {
  SDistanceElement e;
  e.kind = 1;
  e.pt1 = WorldPt{y, x};
  return e;
}
SDistanceElement Arc(double cx, double cy, double r, double start, double sweep) {
  SDistanceElement e;
  e.kind = 3;
  e.pt1 = WorldPt{cy, cx};
  e.radius = r;
  e.startAngle = start;
  e.sweepAngle = sweep;
  return e;
}

// The outline of a wavy ring as n segments.
std::vector<SDistanceElement> WavyOutline(int n, double cx, double cy, double size) {
  std::vector<SDistanceElement> out;
  auto at = [&](int i, double& x, double& y) {
    const double a = 2 * M_PI * (i % n) / n, r = size * (1 + 0.1 * std::sin(7 * a));
    x = cx + r * std::cos(a), y = cy + r * std::sin(a);
  };
  for (int i = 0; i < n; ++i) {
    double x0, y0, x1, y1;
    at(i, x0, y0);
    at(i + 1, x1, y1);
    out.push_back(Segment(x0, y0, x1, y1));
  }
  return out;
}

// Points, segments and arcs anywhere in a square of side 2 * spread about
// (cx, cy), some switched off or of no kind the comparison knows.
std::vector<SDistanceElement> Soup(std::mt19937& rng, int n, double cx, double cy, double spread, double length) {
  std::uniform_real_distribution<double> at(-spread, spread), step(-length, length), angle(-360, 360);
  std::vector<SDistanceElement> out;
  for (int i = 0; i < n; ++i) {
    const double y = cy + at(rng);
    const double x = cx + at(rng);
    switch (i % 7) {
      case 0:
        out.push_back(Point(x, y));
        break;
      case 1: {
        const double r = std::fabs(step(rng)) + 0.01;
        const double start = angle(rng);
        out.push_back(Arc(x, y, r, start, angle(rng) / 2));
        break;
      }
      case 2: {
        SDistanceElement off = Segment(x, y, x + 1, y);
        off.kind = i % 2 ? 0 : 5;
        out.push_back(off);
        break;
      }
      default: {
        const double dy = step(rng);
        const double dx = step(rng);
        out.push_back(Segment(x, y, x + dx, y + dy));
      }
    }
  }
  return out;
}

// Many segments within a degree or so of horizontal, overlapping each
// other along their length: the overlap case of the segment comparison.
std::vector<SDistanceElement> Hatching(std::mt19937& rng, int n, double y0, double gap) {
  std::uniform_real_distribution<double> tilt(-0.03, 0.03), from(-20, 20), len(1, 8);
  std::vector<SDistanceElement> out;
  for (int i = 0; i < n; ++i) {
    const double l = len(rng), t = tilt(rng), x = from(rng);
    const double y = y0 + gap * (i % 5);
    out.push_back(Segment(x, y, x + l, y + t * l));
  }
  return out;
}

TEST_F(ClosestTest, PairsPassedOverNeverChangeTheResult) {
  // The walk that passes over pairs far apart ends with the result of the
  // walk over every pair, bit for bit: the same two points from the same
  // comparison, also where several pairs tie, cross or overlap.
  std::mt19937 rng(167);
  struct Case {
    const char* what;
    std::vector<SDistanceElement> first, second;
  };
  std::vector<Case> cases;
  for (double dx : {30.0, 21.0, 19.99, 12.0, 3.0, 0.0})
    cases.push_back({"rings apart, touching, crossing", WavyOutline(120, 0, 0, 10), WavyOutline(90, dx, 1, 10)});
  cases.push_back({"ring inside ring", WavyOutline(100, 0, 0, 10), WavyOutline(100, 0.5, 0, 5)});
  // The second list's first elements far away, its nearest last.
  auto farFirst = WavyOutline(80, 100, 0, 10);
  const auto nearLast = WavyOutline(80, 25, 0, 10);
  farFirst.insert(farFirst.end(), nearLast.begin(), nearLast.end());
  cases.push_back({"nearest last", WavyOutline(60, 0, 0, 10), farFirst});
  for (int k = 0; k < 6; ++k) {
    const double spread = 5 + 10 * k;
    cases.push_back({"soups", Soup(rng, 60 + 10 * k, 0, 0, spread, 3), Soup(rng, 50 + 15 * k, 4, -2, spread, 3)});
  }
  cases.push_back({"soups far apart", Soup(rng, 80, 0, 0, 10, 3), Soup(rng, 80, 40, 0, 10, 3)});
  cases.push_back({"soups far from the origin", Soup(rng, 80, 1e6, 1e6, 10, 3), Soup(rng, 80, 1e6 + 5, 1e6, 10, 3)});
  for (double gap : {0.0, 0.05, 0.5, 3.0})
    cases.push_back({"hatching", Hatching(rng, 60, 0, gap), Hatching(rng, 70, gap / 3 + 0.2, gap)});
  {
    // Concentric arcs, and a copy of every element of the first list.
    std::vector<SDistanceElement> a, b;
    for (int i = 0; i < 50; ++i) a.push_back(Arc(0, 0, 10 + 0.1 * i, 7.0 * i, 45));
    for (int i = 0; i < 40; ++i) b.push_back(Arc(0, 0, 12.05 + 0.1 * i, 11.0 * i, -60));
    cases.push_back({"concentric arcs", a, b});
    std::vector<SDistanceElement> copy = a;
    copy.insert(copy.begin(), Point(50, 50));
    cases.push_back({"copies", a, copy});
  }
  {
    // Every element switched off but a few at the end.
    auto a = WavyOutline(60, 0, 0, 10), b = WavyOutline(60, 25, 0, 10);
    for (size_t i = 0; i + 3 < a.size(); ++i) a[i].kind = 0;
    for (size_t i = 0; i + 5 < b.size(); ++i) b[i].kind = 0;
    cases.push_back({"switched off", a, b});
  }
  for (const Case& c : cases) {
    SClosestResult walked, every;
    Geomkit::CompareAllElements(c.first, c.second, walked);
    Geomkit::CompareEveryPair(c.first, c.second, every);
    EXPECT_EQ(walked.distance, every.distance) << c.what;
    EXPECT_EQ(walked.a.x, every.a.x) << c.what;
    EXPECT_EQ(walked.a.y, every.a.y) << c.what;
    EXPECT_EQ(walked.a.z, every.a.z) << c.what;
    EXPECT_EQ(walked.b.x, every.b.x) << c.what;
    EXPECT_EQ(walked.b.y, every.b.y) << c.what;
    EXPECT_EQ(walked.b.z, every.b.z) << c.what;
    EXPECT_GE(every.distance, 0) << c.what;
  }
}

}  // namespace

