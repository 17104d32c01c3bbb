// The wall fitting: wall definitions and their reference lines, overlaps,
// surface searches, peaks and steps, the profile written to the wall, the
// fitting of walls under roofs made from outlines (checked against the
// planes of the faces and against Boost.Geometry crossings), and the
// command's dialog through the scripted user.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "FitRun.h"
#include "HostRoutines.h"
#include "HostWalls.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ModuleTestHost.h"
#include "Wallfit.h"
#include "WallDefinition.h"
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Wallfit"; }

using namespace FitWalls;
namespace bg = boost::geometry;

namespace {

constexpr double kTan30 = 0.57735026918962573;

struct Peak {
  double offset, height;
  bool top;
};

class WallfitTest : public ModuleTestHost {
 protected:
  WallfitTest() : ModuleTestHost("wallfittest", "wallfit.so") {}

  KDObjectHandle Wall(const std::string& label, const std::string& rest) {
    Session("wall " + label + " " + rest);
    return Labelled(label);
  }
  std::vector<Peak> Peaks(KDObjectHandle wall) {
    const ydhost::Object* o = host->Doc().Get(wall);
    std::vector<Peak> out;
    for (const auto& b : o->wall->breaks) {
      if (b.kind != 3) continue;
      double h = 0;
      std::memcpy(&h, b.data.data(), sizeof h);
      out.push_back(Peak{b.offset, h, b.data[8] != 0});
    }
    return out;
  }
  std::array<double, 4> Heights(KDObjectHandle wall) {
    const ydhost::Object* o = host->Doc().Get(wall);
    return {o->wall->heights[0], o->wall->heights[1], o->wall->heights[2], o->wall->heights[3]};
  }
  // A roof over a rectangle at one slope, its eaves at `eaves`, made as the
  // roof command makes it: the host's roof and one edge record per vertex.
  KDObjectHandle HipRoof(double x0, double y0, double x1, double y1, double slope, double eaves) {
    KDObjectHandle roof = JD_CreateRoof(gHostCallBack, true, 0, 100, 3, 0);
    const double pts[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const auto& p : pts) {
      RoofEdgeRequest r;
      r.roof = roof;
      r.edge.x = p[0], r.edge.y = p[1];
      r.edge.slopeAngle = slope;
      r.edge.run = 1000;
      r.edge.lowerHeight = eaves;
      EXPECT_TRUE(JD_HostRequest(gHostCallBack, 2015, &r, nullptr));
    }
    EXPECT_TRUE(JD_HostRequest(gHostCallBack, 3500, &roof, nullptr));
    return roof;
  }
  // A horizontal 3D polygon over a rectangle.
  KDObjectHandle Flat(double x0, double y0, double x1, double y1, double z) {
    KDObjectHandle poly = JD_Create3DPolygon(gHostCallBack);
    for (const auto& p : std::vector<std::array<double, 2>>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
      gSDK->Add3DVertex(poly, WorldPt3{p[0], p[1], z}, true);
    JD_SetPolyClosed(gHostCallBack, poly, true);
    return poly;
  }
  void FitTopsTo(KDObjectHandle layer, int32_t reference = 0) {
    const double offset = 0, segment = 500, tolerance = 0.02;
    FitSelectedWalls(layer, &offset, nullptr, false, &segment, &reference, &tolerance);
  }
  KDObjectHandle Layer() { return JD_GetActiveLayer(gHostCallBack); }
};

// The roof's faces as fitting polygons, from the host's conversion.
std::vector<CFitPolygon3D> FacesOf(KDObjectHandle roof) {
  std::vector<CFitPolygon3D> out;
  KDObjectHandle copy = gSDK->DuplicateObject(roof);
  KDObjectHandle group = gSDK->ConvertTo3DPolygons(copy, false);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    CFitPolygon3D p;
    JD_ForEach3DVertex(
        gHostCallBack, m,
        [](const WorldPt3& v, void* env) {
          static_cast<CFitPolygon3D*>(env)->AddVertex(YDPoint3D(v.x, v.y, v.z));
          return false;
        },
        &p);
    out.push_back(p);
  }
  gSDK->DeleteObject(group, false);
  return out;
}

// The crossings of a line with a round wall's circle, and which of them lie
// on its arc: a level, a sloped and an upright line, and one that misses.
TEST(WallfitArcs, ALineCrossesTheCircleWhereBothEquationsHold) {
  struct Row {
    YDPoint2D p1, p2, c;
    double r, start, sweep;
    int n;
    YDPoint2D a, b;
    bool onA, onB;
  };
  const double s24 = std::sqrt(24.0);
  const Row rows[] = {
      {{0, 1}, {10, 1}, {5, 0}, 5, 0, 180, 2, {5 + s24, 1}, {5 - s24, 1}, true, true},
      {{0, 0}, {10, 10}, {6, 2}, 4, 0, 90, 2, {6, 6}, {2, 2}, true, false},
      {{8, -10}, {8, 10}, {5, 0}, 5, 270, 90, 2, {8, 4}, {8, -4}, false, true},
      {{0, 20}, {10, 20}, {5, 0}, 5, 0, 360, 0, {0, 0}, {0, 0}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.c.x + row.c.y + row.r);
    YDPoint2D out[2];
    bool on[2] = {true, true};
    ASSERT_EQ(IntersectLineCircle(row.p1, row.p2, row.c, row.r, row.start, row.sweep, out, on), row.n);
    if (row.n == 0) continue;
    EXPECT_NEAR(out[0].x, row.a.x, 1e-9);
    EXPECT_NEAR(out[0].y, row.a.y, 1e-9);
    EXPECT_NEAR(out[1].x, row.b.x, 1e-9);
    EXPECT_NEAR(out[1].y, row.b.y, 1e-9);
    EXPECT_EQ(on[0], row.onA);
    EXPECT_EQ(on[1], row.onB);
  }
}

// The turning sense of an outline comes from its own vertices only: a
// corner dropped as collinear leaves the old last vertex in the vector's
// spare room, and reading it would turn the counter-clockwise triangle
// below into a clockwise one. Reversed, it is clockwise.
TEST(WallfitPolygon, TheTurningSenseReadsOnlyTheOutlinesVertices) {
  using FitWalls::CFitPolygon3D;
  CFitPolygon3D p;
  for (const YDPoint3D& v : {YDPoint3D(0, 0, 0), YDPoint3D(5, 0, 0), YDPoint3D(10, 0, 0), YDPoint3D(10, 10, 0)})
    p.AddVertex(v);
  p.RemoveNearVertices(0.01);
  ASSERT_EQ(p.GetVertexCount(), 3u);
  EXPECT_FALSE(p.IsClockwise());
  p.Reverse();
  EXPECT_TRUE(p.IsClockwise());
  // A degenerate outline (no area) counts as clockwise.
  CFitPolygon3D flat(YDPoint3D(0, 0, 0), YDPoint3D(5, 0, 0), YDPoint3D(10, 0, 0));
  EXPECT_TRUE(flat.IsClockwise());
}

TEST_F(WallfitTest, ReferenceLinesMoveTheEndsHalfTheThicknessToEitherSide) {
  KDObjectHandle straight = Wall("s", "1000 1000 5000 1000 thickness 200");
  // Round walls over (0, 1000), radius 1000: counter-clockwise from (1000, 0)
  // (the host's variable 570 set), and clockwise from (-1000, 0) (clear).
  KDObjectHandle roundSet = Wall("r1", "1000 0 -1000 0 through 0 1000 thickness 200");
  KDObjectHandle roundClear = Wall("r0", "-1000 0 1000 0 through 0 1000 thickness 200");
  struct Case {
    KDObjectHandle wall;
    int32_t line;
    double sx, sy, ex, ey;
  } cases[] = {
      // A straight wall along +x: its right-hand normal is -y.
      {straight, 0, 1000, 1000, 5000, 1000},
      {straight, 1, 1000, 1100, 5000, 1100},
      {straight, 2, 1000, 900, 5000, 900},
      // Set: line 1 moves towards the centre, 2 away from it; clear: the
      // other way round.
      {roundSet, 1, 900, 0, -900, 0},
      {roundSet, 2, 1100, 0, -1100, 0},
      {roundClear, 1, -1100, 0, 1100, 0},
      {roundClear, 2, -900, 0, 900, 0},
      {roundClear, 0, -1000, 0, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WallDefinition d(c.wall);
    PrepareWallDefinition(d, c.line);
    EXPECT_NEAR(d.start.x, c.sx, 1e-9);
    EXPECT_NEAR(d.start.y, c.sy, 1e-9);
    EXPECT_NEAR(d.end.x, c.ex, 1e-9);
    EXPECT_NEAR(d.end.y, c.ey, 1e-9);
  }
  WallDefinition r(roundSet);
  EXPECT_TRUE(r.isRound && r.roundSideFlag);
  EXPECT_FALSE(WallDefinition(roundClear).roundSideFlag);
  EXPECT_NEAR(r.radius, 1000, 1e-9);
  EXPECT_NEAR(r.GetLength(), 1000 * 3.14159265358979323846, 1e-6);
  // The offset of the start is 0; a point just clockwise of it lies nearly
  // a full circle away.
  WallPeak p;
  p.SetOffsetFromPoint(YDPoint2D(1000, -1e-3), r);
  EXPECT_NEAR(p.offset, 2 * 3.14159265358979323846 * 1000, 0.01);
  p.SetPointFromOffset(1000 * 3.14159265358979323846 / 2, r);
  EXPECT_NEAR(p.point.x, 0, 1e-9);
  EXPECT_NEAR(p.point.y, 1000, 1e-9);
}

TEST_F(WallfitTest, OverlapsAtAnLCornerReachPastTheJoinedEnd) {
  KDObjectHandle a = Wall("a", "0 0 4000 0 thickness 200");
  Wall("b", "0 0 0 3000 thickness 200");
  KDObjectHandle free = Wall("c", "0 5000 4000 5000 thickness 200");
  WallDefinition d(a);
  PrepareWallDefinition(d, 0);
  EXPECT_NEAR(d.startOverlap, -100, 1e-9);
  EXPECT_TRUE(d.startOverlapSet);
  EXPECT_NEAR(d.endOverlap, 0, 1e-9);
  EXPECT_FALSE(d.endOverlapSet);
  WallDefinition f(free);
  PrepareWallDefinition(f, 0);
  EXPECT_FALSE(f.startOverlapSet || f.endOverlapSet);
  // The point over the overlap: 100 before the start along the wall.
  const YDPoint2D before = PointOverOverlap(d, true, d.startOverlap);
  EXPECT_NEAR(before.x, -100, 1e-9);
  EXPECT_NEAR(before.y, 0, 1e-9);
}

TEST_F(WallfitTest, RoofFromAnOutlineIsTheClosedFormHipRoof) {
  // 10000 x 6000 at 30 degrees: ridge L - W = 4000 long, W/2 tan 30 high.
  KDObjectHandle roof = HipRoof(0, 0, 10000, 6000, 30, 2500);
  const std::vector<CFitPolygon3D> faces = FacesOf(roof);
  ASSERT_EQ(faces.size(), 4u);
  std::vector<YDPoint3D> top;
  for (const CFitPolygon3D& f : faces)
    for (const YDPoint3D& v : f.GetVertices())
      if (v.z > 2500 + 1) top.push_back(v);
  double minX = 1e9, maxX = -1e9;
  for (const YDPoint3D& v : top) {
    EXPECT_NEAR(v.y, 3000, 1e-6);
    EXPECT_NEAR(v.z, 2500 + 3000 * kTan30, 1e-6);
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
  }
  EXPECT_NEAR(minX, 3000, 1e-6);
  EXPECT_NEAR(maxX - minX, 4000, 1e-6);
  // Every face rises from its own edge: a point 1000 inside the south edge.
  for (const CFitPolygon3D& f : faces)
    if (f.Covers(YDPoint2D(5000, 1000), 1e-5)) {
      EXPECT_NEAR(f.HeightAt(YDPoint3D(5000, 1000, 0)), 2500 + 1000 * kTan30, 1e-9);
    }
}

TEST_F(WallfitTest, EdgeRecordsWithoutAPointOrWithNonFiniteValuesAreRefused) {
  KDObjectHandle roof = JD_CreateRoof(gHostCallBack, true, 0, 100, 3, 0);
  RoofEdgeRequest r;
  r.roof = roof;  // the record's point is still unset (1e100)
  EXPECT_FALSE(JD_HostRequest(gHostCallBack, 2015, &r, nullptr));
  r.edge.x = 0, r.edge.y = 0, r.edge.slopeAngle = std::nan("");
  EXPECT_FALSE(JD_HostRequest(gHostCallBack, 2015, &r, nullptr));
  r.edge.slopeAngle = 30, r.edge.lowerHeight = INFINITY;
  EXPECT_FALSE(JD_HostRequest(gHostCallBack, 2015, &r, nullptr));
  EXPECT_EQ(JD_GetPolyVertexCount(gHostCallBack, roof), 0);
  r.edge.lowerHeight = 0;
  EXPECT_TRUE(JD_HostRequest(gHostCallBack, 2015, &r, nullptr));
  EXPECT_EQ(JD_GetPolyVertexCount(gHostCallBack, roof), 1);
  // Too few corners for faces.
  EXPECT_FALSE(JD_HostRequest(gHostCallBack, 3500, &roof, nullptr));
}

TEST_F(WallfitTest, WallTopsFittedUnderAHipRoofFollowItsPlanesAndPeakAtTheHips) {
  KDObjectHandle roof = HipRoof(0, 0, 10000, 6000, 30, 2500);
  KDObjectHandle wall = Wall("w", "1000 1500 9000 1500 thickness 100 heights 3000 0 3000 0");
  Session("select w");
  FitTopsTo(Layer());
  const auto h = Heights(wall);
  // The ends 1000 from the west and east eaves; the bottom unchanged.
  EXPECT_NEAR(h[0], 2500 + 1000 * kTan30, 1e-9);
  EXPECT_NEAR(h[2], 2500 + 1000 * kTan30, 1e-9);
  EXPECT_EQ(h[1], 0);
  EXPECT_EQ(h[3], 0);
  // The peaks where the wall's path crosses the hips, as Boost.Geometry
  // finds the crossings of the path with the faces' outlines, at the height
  // of the south face there.
  using P = bg::model::d2::point_xy<double>;
  bg::model::linestring<P> path{P(1000, 1500), P(9000, 1500)};
  std::vector<double> crossings;
  for (const CFitPolygon3D& f : FacesOf(roof)) {
    bg::model::polygon<P> outline;
    for (const YDPoint3D& v : f.GetVertices()) bg::append(outline.outer(), P(v.x, v.y));
    bg::correct(outline);
    std::vector<P> pts;
    bg::intersection(path, bg::exterior_ring(outline), pts);
    for (const P& p : pts)
      if (p.x() > 1000 + 1e-6 && p.x() < 9000 - 1e-6) crossings.push_back(p.x() - 1000);
  }
  std::sort(crossings.begin(), crossings.end());
  crossings.erase(std::unique(crossings.begin(), crossings.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
                  crossings.end());
  const auto peaks = Peaks(wall);
  ASSERT_EQ(peaks.size(), crossings.size());
  ASSERT_EQ(peaks.size(), 2u);
  for (size_t i = 0; i < peaks.size(); ++i) {
    EXPECT_NEAR(peaks[i].offset, crossings[i], 1e-9);
    EXPECT_NEAR(peaks[i].height, 2500 + 1500 * kTan30, 1e-9);
    EXPECT_TRUE(peaks[i].top);
  }
  EXPECT_NEAR(peaks[0].offset, 500, 1e-9);
  // One undo event reverts the fit.
  ASSERT_TRUE(host->Doc().Undo());
  EXPECT_EQ(Heights(wall)[0], 3000);
  EXPECT_TRUE(Peaks(wall).empty());
}

TEST_F(WallfitTest, SurfaceSearchTakesTheLowestSurfaceAboveTheBaseAndTheBaseOnlyAlone) {
  std::vector<CFitPolygon3D> polygons;
  auto square = [](double z) {
    CFitPolygon3D p;
    for (const auto& v : std::vector<std::array<double, 2>>{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}})
      p.AddVertex(YDPoint3D(v[0], v[1], z));
    return p;
  };
  polygons.push_back(square(0));     // a slab at the wall's base
  polygons.push_back(square(3000));  // a flat roof
  polygons.push_back(square(3500));
  double h = 0;
  uint64_t index = 0;
  const double x = -1;  // a wall standing at 0
  ASSERT_TRUE(FindTopSurfaceHeight(YDPoint2D(500, 500), x, polygons, h, index, false));
  EXPECT_EQ(h, 3000);
  EXPECT_EQ(index, 1u);
  std::vector<CFitPolygon3D> slabOnly{square(0)};
  ASSERT_TRUE(FindTopSurfaceHeight(YDPoint2D(500, 500), x, slabOnly, h, index, false));
  EXPECT_EQ(h, 0);
  // Restricted to an index beyond the list: nothing.
  index = 7;
  EXPECT_FALSE(FindTopSurfaceHeight(YDPoint2D(500, 500), x, polygons, h, index, true));
  // Outside every polygon: nothing; the bottom search finds the slab under a
  // wall whose top is at 3000.
  EXPECT_FALSE(FindTopSurfaceHeight(YDPoint2D(1500, 500), x, polygons, h, index, false));
  ASSERT_TRUE(FindBottomSurfaceHeight(YDPoint2D(500, 500), 3001, polygons, h, index, false));
  EXPECT_EQ(h, 0);
  // A point on an edge is covered though not inside.
  EXPECT_FALSE(polygons[1].IsInsidePlan(YDPoint2D(1000, 500), 1e-5));
  EXPECT_TRUE(polygons[1].IsOnPlanBoundary(YDPoint2D(1000, 500), 1e-5));
}

TEST_F(WallfitTest, ASurfaceThatJumpsGivesAStepOfTwoBreaks) {
  // Two flat roofs meeting at x = 2000: 3000 towards the start, 3500 after.
  Flat(0, -500, 2000, 500, 3000);
  Flat(2000, -500, 4000, 500, 3500);
  KDObjectHandle wall = Wall("w", "500 0 3500 0 thickness 100 heights 2800 0 2800 0");
  Session("select w");
  FitTopsTo(Layer());
  const auto h = Heights(wall);
  EXPECT_NEAR(h[0], 3000, 1e-9);
  EXPECT_NEAR(h[2], 3500, 1e-9);
  const auto peaks = Peaks(wall);
  ASSERT_EQ(peaks.size(), 2u);
  // The higher side lies towards the end: at and after the step's offset.
  EXPECT_NEAR(peaks[0].offset, 1500, 1e-9);
  EXPECT_NEAR(peaks[0].height, 3000, 1e-9);
  EXPECT_NEAR(peaks[1].offset, 1500.001, 1e-9);
  EXPECT_NEAR(peaks[1].height, 3500, 1e-9);
}

TEST_F(WallfitTest, ApplyProfileDeletesOldPeaksAndKeepsTheOtherSidesAndKindTwoBounds) {
  // Three top peaks and a bottom peak; the top is fitted to a flat roof:
  // the old top peaks all go (deleting them in ascending order would leave
  // some), the bottom peak comes back with its height.
  KDObjectHandle wall = Wall("w", "0 0 4000 0 thickness 100 heights 3000 0 3000 0 peak top 1000 3200 peak top "
                                  "2000 3400 peak top 3000 3200 peak bottom 2500 -200");
  Flat(-500, -500, 4500, 500, 2800);
  // The top bound is bound to a level: its offsets stay.
  WallBoundRecord top, bottom;
  top.kind = 2;
  top.offset = 123;
  bottom.offset = -7;
  ASSERT_TRUE(gSDK->SetWallBounds(wall, bottom, top));
  Session("select w");
  FitTopsTo(Layer());
  const auto peaks = Peaks(wall);
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_FALSE(peaks[0].top);
  EXPECT_NEAR(peaks[0].offset, 2500, 1e-9);
  EXPECT_NEAR(peaks[0].height, -200, 1e-9);
  EXPECT_NEAR(Heights(wall)[0], 2800, 1e-9);
  EXPECT_NEAR(Heights(wall)[2], 2800, 1e-9);
  WallBoundRecord after;
  ASSERT_TRUE(gSDK->GetWallBound(wall, true, after));
  EXPECT_EQ(after.offset, 123);
  ASSERT_TRUE(gSDK->GetWallBound(wall, false, after));
  EXPECT_EQ(after.offset, -7);
}

TEST_F(WallfitTest, BoundsOfKindZeroFollowTheFittedHeights) {
  KDObjectHandle wall = Wall("w", "0 0 4000 0 thickness 100 heights 3000 0 3000 0");
  Flat(-500, -500, 4500, 500, 2600);
  Session("select w");
  FitTopsTo(Layer());
  EXPECT_NEAR(gSDK->GetWallBoundElevation(wall, true), 2600, 1e-9);
  EXPECT_NEAR(gSDK->GetWallBoundElevation(wall, false), 0, 1e-9);
}

TEST_F(WallfitTest, TheEndOfAJoinedWallIsExtrapolatedOverItsOverlap) {
  // A sloping surface rising along +x: z = 2000 + x / 2. Wall a starts at an
  // L-corner whose outline reaches 100 beyond it; the surface covers the
  // start (found there) but not the point 100 before it, so the start
  // height is extrapolated outward over the overlap along the profile.
  KDObjectHandle poly = JD_Create3DPolygon(gHostCallBack);
  for (const auto& v : std::vector<std::array<double, 2>>{{0, -500}, {4500, -500}, {4500, 500}, {0, 500}})
    gSDK->Add3DVertex(poly, WorldPt3{v[0], v[1], 2000 + v[0] / 2}, true);
  JD_SetPolyClosed(gHostCallBack, poly, true);
  KDObjectHandle a = Wall("a", "0 0 4000 0 thickness 200 heights 1000 0 1000 0");
  Wall("b", "0 0 0 -3000 thickness 200 heights 1000 0 1000 0");
  Session("select a");
  FitTopsTo(Layer());
  const auto h = Heights(a);
  // Found 2000 at the start, nothing 100 before it. The correction is the
  // rise of the line from the end (4000 at 4000) through the start over the
  // overlap, (4000 - 2000) * 100 / (4100 - 100) = 50, turned round because
  // the start's overlap flag is set, and taken off the start: 2050.
  EXPECT_NEAR(h[2], 4000, 1e-9);
  EXPECT_NEAR(h[0], 2050, 1e-9);
}

TEST_F(WallfitTest, WallsWithoutAPathAreLeftOut) {
  KDObjectHandle zero = Wall("z", "1000 1000 1000 1000 thickness 100 heights 3000 0 3000 0");
  Flat(0, 0, 2000, 2000, 2500);
  Session("select z");
  FitTopsTo(Layer());
  EXPECT_EQ(Heights(zero)[0], 3000);
  std::vector<WallDefinition> walls;
  CollectSelectedWalls(walls, 0);
  EXPECT_TRUE(walls.empty());
}

TEST_F(WallfitTest, HumanFiguresSiteModelsStairsAndSectionMarkersAreNotConverted) {
  struct Case {
    const char* name;
    bool excluded;
  } cases[] = {{"dtm6", true}, {"DTM6", true}, {"HumanFigure", true}, {"Stair", true}, {"HRX_ArchSection", true},
               {"Fence", false}, {"DTM7", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(JD_DefineCustomObject(gHostCallBack, TXString(c.name), 0), nullptr);
    KDObjectHandle o = JD_CreateCustomObject(gHostCallBack, TXString(c.name), WorldPt{0, 0}, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(IsExcludedParametric(o), c.excluded);
  }
  EXPECT_FALSE(IsExcludedParametric(Flat(0, 0, 10, 10, 0)));
}

TEST_F(WallfitTest, PeaksSortByBreakIndexWithinATenthAndPruneOnStraightSlopes) {
  WallPeak a, b, c;
  a.offset = 100.05, a.breakIndex = 3;
  b.offset = 100.0, b.breakIndex = 5;
  c.offset = 50, c.breakIndex = 9;
  std::vector<WallPeak> list{a, b, c};
  SortPeaksByOffset(list);
  EXPECT_EQ(list[0].breakIndex, 9);
  EXPECT_EQ(list[1].breakIndex, 3);  // 0.05 apart: by index
  EXPECT_EQ(list[2].breakIndex, 5);
  const double heights[4] = {1000, 0, 3000, 0};
  WallDefinition d = WallDefinition::Straight(YDPoint2D(0, 0), YDPoint2D(2000, 0), 100, heights);
  WallPeak onSlope, apex;
  onSlope.SetPointFromOffset(1000, d), onSlope.height = 2000, onSlope.removed = false;
  std::vector<WallPeak> n{onSlope};
  PrunePeaks(n, true, d);
  EXPECT_TRUE(n[0].removed);
  apex.SetPointFromOffset(1000, d), apex.height = 4000, apex.removed = false;
  d.topEndHeight = 1000;
  std::vector<WallPeak> m{apex};
  PrunePeaks(m, true, d);
  EXPECT_FALSE(m[0].removed);
}

TEST_F(WallfitTest, RidgeLinesOnlyWhereFacesOverlapInPlan) {
  KDObjectHandle roof = HipRoof(0, 0, 10000, 6000, 30, 2500);
  std::vector<RidgeLine> ridges;
  const auto faces = FacesOf(roof);
  BuildRidgeLines(ridges, faces);
  EXPECT_FALSE(ridges.empty());
  for (const RidgeLine& r : ridges) {
    // Each line lies on both planes: the two heights agree along it.
    const double z1 = faces[r.firstIndex].HeightAt(YDPoint3D(r.lineOnFirst.GetStart(), 0));
    const double z2 = faces[r.secondIndex].HeightAt(YDPoint3D(r.lineOnFirst.GetStart(), 0));
    EXPECT_NEAR(z1, z2, 1e-6);
  }
  // Two squares side by side touching along an edge: no overlap, no ridge.
  CFitPolygon3D p, q;
  for (const auto& v : std::vector<std::array<double, 3>>{{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 100}, {0, 1000, 100}})
    p.AddVertex(YDPoint3D(v[0], v[1], v[2]));
  for (const auto& v : std::vector<std::array<double, 3>>{{1000, 0, 0}, {2000, 0, 0}, {2000, 1000, 300}, {1000, 1000, 300}})
    q.AddVertex(YDPoint3D(v[0], v[1], v[2]));
  BuildRidgeLines(ridges, {p, q});
  EXPECT_TRUE(ridges.empty());
}

// The outlines overlap when an edge crosses another within 1e-5: a triangle
// whose tip stops 5e-6 short of a square's side counts, one 2e-5 short does
// not; neither tip lies inside the square.
TEST_F(WallfitTest, OutlinesOverlapWhereEdgesCrossWithinTheTolerance) {
  CFitPolygon3D square;
  for (const auto& v : std::vector<std::array<double, 2>>{{0, 0}, {10, 0}, {10, 10}, {0, 10}})
    square.AddVertex(YDPoint3D(v[0], v[1], 0));
  for (const double gap : {5e-6, 2e-5}) {
    SCOPED_TRACE(gap);
    CFitPolygon3D triangle;
    for (const auto& v : std::vector<std::array<double, 2>>{{10 + gap, 5}, {20, 0}, {20, 10}})
      triangle.AddVertex(YDPoint3D(v[0], v[1], 1));
    EXPECT_EQ(square.OverlapsInPlan(triangle, 1e-5), gap < 1e-5);
    EXPECT_EQ(triangle.OverlapsInPlan(square, 1e-5), gap < 1e-5);
  }
}

// ---- the command and its dialog ----

class WallfitCommandTest : public WallfitTest {
 protected:
  void SetUp() override {
    WallfitTest::SetUp();
    LoadPlugin();
  }
  std::string DialogDump() {
    sessionOutput.clear();
    Session("dialog-dump last");
    return sessionOutput;
  }
  void SetUnitsPerInch(double u) { ASSERT_TRUE(JD_SetPreference(gHostCallBack, 152, &u)); }
};

// The entry creates and deletes only its own class: a foreign id leaves the
// in/out object alone and answers 0; deleting something that is not the
// command answers 12 and frees nothing.
TEST_F(WallfitCommandTest, TheEntryCreatesAndDeletesOnlyItsOwnClass) {
  const YDIID foreign = YDIID::FromString("{74253F0F-AC9A-4411-9BC1-D388D4AD97D0}");
  IYDUnknown* object = nullptr;
  EXPECT_EQ(host->Entry(plugin, kYDActionCreate, foreign, object), 0);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(host->Entry(plugin, kYDActionCreate, Wallfit::kWallfitClass, object), 0);
  ASSERT_NE(object, nullptr);
  IYDUnknown* same = object;
  EXPECT_EQ(host->Entry(plugin, kYDActionDelete, foreign, same), 0);
  EXPECT_EQ(same, object);  // left alone; deleted below by its own class
  IYDUnknown* none = nullptr;
  EXPECT_EQ(host->Entry(plugin, kYDActionDelete, Wallfit::kWallfitClass, none), kYDEntryFailed);
  EXPECT_EQ(host->Entry(plugin, kYDActionDelete, Wallfit::kWallfitClass, object), 0);
}

TEST_F(WallfitCommandTest, DefaultSegmentLengthFollowsTheDocumentUnits) {
  struct Case {
    double unitsPerInch, expected;
  } cases[] = {{25.4, 500}, {1, 457.2}, {1.0 / 12, 457.2}, {2.54, 500},
               // No usable number of units per inch reads as 1.
               {0, 457.2}, {-25.4, 457.2}, {std::nan(""), 457.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unitsPerInch);
    SetUnitsPerInch(c.unitsPerInch);
    EXPECT_NEAR(Wallfit::DefaultSegmentLength(), c.expected, 1e-9);
  }
}

TEST_F(WallfitCommandTest, TheDialogFitsTheTopsAndCancelChangesNothing) {
  HipRoof(0, 0, 10000, 6000, 30, 2500);
  KDObjectHandle wall = Wall("w", "1000 1500 9000 1500 thickness 100 heights 3000 0 3000 0");
  Session("select w");
  const std::string before = ydhost::DumpJson(host->Doc());
  Session("dialog-script for FitWallsToObjects set 3 on; cancel");
  Session("menu Wallfit");
  EXPECT_EQ(ydhost::DumpJson(host->Doc()), before);
  Session("dialog-script for FitWallsToObjects set 3 on; ok");
  Session("menu Wallfit");
  EXPECT_NEAR(Heights(wall)[0], 2500 + 1000 * kTan30, 1e-9);
  EXPECT_EQ(Peaks(wall).size(), 2u);
}

TEST_F(WallfitCommandTest, BothSidesFittedNeverOfferTheSameLayer) {
  ASSERT_NE(JD_CreateLayer(gHostCallBack, TXString("Upper"), 1), nullptr);
  Wall("w", "0 0 4000 0 thickness 100 heights 3000 0 3000 0");
  Session("select w");
  auto line = [](const std::string& dump, const std::string& control) {
    const size_t at = dump.find("control " + control + " ");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  // Only the tops: the top pull-down offers both layers.
  Session("dialog-script for FitWallsToObjects set 3 on; cancel");
  Session("menu Wallfit");
  std::string dump = DialogDump();
  EXPECT_NE(line(dump, "5").find("\"Upper\""), std::string::npos) << dump;
  EXPECT_NE(line(dump, "5").find("\"Layer-1\""), std::string::npos) << dump;
  // Both sides: each layer in one pull-down only.
  Session("dialog-script for FitWallsToObjects set 3 on; set 8 on; cancel");
  Session("menu Wallfit");
  dump = DialogDump();
  const std::string top = line(dump, "5"), bottom = line(dump, "10");
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  for (const char* name : {"\"Upper\"", "\"Layer-1\""})
    EXPECT_FALSE(top.find(name) != std::string::npos && bottom.find(name) != std::string::npos) << top << "\n" << bottom;
  EXPECT_TRUE(top.find("\"Upper\"") != std::string::npos || top.find("\"Layer-1\"") != std::string::npos);
  EXPECT_TRUE(bottom.find("\"Upper\"") != std::string::npos || bottom.find("\"Layer-1\"") != std::string::npos);
}



// A curve (type 111) is converted twice: its closed outline at 3500 serves
// as the surface, and nothing of the conversions stays in the drawing.
TEST_F(WallfitTest, ACurveIsConvertedTwiceAndLeavesNothingBehind) {
  KDObjectHandle w = Wall("w", "0 0 4000 0 thickness 200 heights 3000 0 3000 0");
  ydhost::Object& curve = host->Doc().NewObject(ydhost::kPieceWiseNurbsCurveNode);
  ydhost::CurvePiece piece;
  for (const auto& p : std::vector<std::array<double, 2>>{{-500, -500}, {4500, -500}, {4500, 500}, {-500, 500}, {-500, -500}})
    piece.points.push_back(WorldPt3{p[0], p[1], 3500});
  curve.curve = std::make_shared<std::vector<ydhost::CurvePiece>>(std::vector<ydhost::CurvePiece>{piece});
  const ydhost::ObjectId curveId = curve.id;
  Session("select w");
  const size_t before = host->Doc().ListOf(host->Doc().Get(Layer())->id, ydhost::ListKind::Members).size();
  FitTopsTo(Layer());
  EXPECT_NEAR(Heights(w)[0], 3500, 1e-9);
  EXPECT_NEAR(Heights(w)[2], 3500, 1e-9);
  EXPECT_EQ(host->Doc().ListOf(host->Doc().Get(Layer())->id, ydhost::ListKind::Members).size(), before);
  EXPECT_NE(host->Doc().Find(curveId), nullptr);
  Session("undo");
  EXPECT_NEAR(Heights(w)[0], 3000, 1e-9);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A slab is converted to its top on its plane and its bottom its thickness
// lower, measured across the plane: t / cos(slope) straight down.
TEST_F(WallfitTest, SlabsConvertToTheirTopAndTheirBottomAcrossThePlane) {
  struct Case {
    std::string args;
    double x, y, top, bottom;  // heights at one corner
  } cases[] = {
      {"0 0 4000 0 4000 2000 0 2000 top 1000 thickness 200", 4000, 2000, 1000, 800},
      // 45 degrees rising towards +y from the axis along y = 0.
      {"0 0 4000 0 4000 2000 0 2000 top 1000 thickness 100 slope 1 1 axis 0 0 4000 0 up 0 2000", 4000, 2000, 3000,
       3000 - 100 * std::sqrt(2.0)},
      // 30 degrees rising towards -x from the axis along x = 4000.
      {"0 0 4000 0 4000 2000 0 2000 top 500 thickness 150 slope 1 1.7320508075688772 axis 4000 0 4000 2000 up 0 0",
       0, 0, 500 + 4000 * kTan30, 500 + 4000 * kTan30 - 150 / std::cos(std::acos(-1.0) / 6)},
  };
  for (const Case& c : cases) {
    Session("slab s " + c.args);
    KDObjectHandle group = gSDK->ConvertTo3DPolygons(gSDK->DuplicateObject(Labelled("s")), false);
    ASSERT_NE(group, nullptr) << c.args;
    std::vector<std::vector<WorldPt3>> polys;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m))
      polys.push_back(host->Doc().Get(m)->verts3);
    ASSERT_EQ(polys.size(), 2u) << c.args;
    for (size_t k = 0; k < 2; ++k) {
      ASSERT_EQ(polys[k].size(), 4u);
      bool found = false;
      for (const WorldPt3& p : polys[k])
        if (std::fabs(p.x - c.x) < 1e-9 && std::fabs(p.y - c.y) < 1e-9) {
          EXPECT_NEAR(p.z, k == 0 ? c.top : c.bottom, 1e-9) << c.args;
          found = true;
        }
      EXPECT_TRUE(found) << c.args;
    }
    gSDK->DeleteObject(group, false);
    gSDK->DeleteObject(Labelled("s"), false);
  }
}

// Wall bottoms fitted to a slab stand on its top; tops under a slab above
// reach its underside. The slab keeps its style, which the host reads back.
TEST_F(WallfitTest, WallsFitOntoASlabsTopAndUpToTheUndersideOfOneAbove) {
  KDObjectHandle w = Wall("w", "500 1000 3500 1000 thickness 200 heights 3000 0 3000 0");
  Session("slab floor -500 -500 4500 -500 4500 2500 -500 2500 top 300 thickness 300 style Concrete");
  Session("select w");
  const double offset = 0, segment = 500, tolerance = 0.02;
  const int32_t reference = 0;
  FitSelectedWalls(nullptr, &offset, Layer(), false, &segment, &reference, &tolerance);
  auto h = Heights(w);
  EXPECT_NEAR(h[1], 300, 1e-9);
  EXPECT_NEAR(h[3], 300, 1e-9);
  EXPECT_NEAR(h[0], 3000, 1e-9);
  const int32_t style = gSDK->GetSlabStyle(Labelled("floor"));
  ASSERT_GT(style, 0);
  EXPECT_TRUE(host->Doc().Find(ydhost::ObjectId(style))->name == u"Concrete");
  Session("undo");
  EXPECT_NEAR(Heights(w)[1], 0, 1e-9);

  // The floor would be the lowest surface above the base: it goes first.
  gSDK->DeleteObject(Labelled("floor"), false);
  Session("slab ceiling -500 -500 4500 -500 4500 2500 -500 2500 top 3200 thickness 250");
  FitTopsTo(Layer());
  h = Heights(w);
  EXPECT_NEAR(h[0], 2950, 1e-9);
  EXPECT_NEAR(h[2], 2950, 1e-9);
  EXPECT_EQ(gSDK->GetSlabStyle(Labelled("ceiling")), 0);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// ---------------------------------------------------------------------------
// Walls draped over a site model.

// A terrain of five points: a ridge from (5000, 0) to (5000, 6000) at 2000
// with the outer corners at 0 and 1000, and a hump at (3000, 4000).
constexpr const char* kTerrain =
    "dtm-model terrain existing 0 0 0 10000 0 1000 10000 6000 1000 0 6000 0 5000 3000 2000 3000 4500 1500";

class SiteModelTest : public WallfitTest {
 protected:
  void SetUp() override {
    WallfitTest::SetUp();
    Session(kTerrain);
  }
  double TerrainAt(double x, double y) {
    sessionOutput.clear();
    Session("dtm-height " + std::to_string(x) + " " + std::to_string(y));
    std::istringstream in(sessionOutput);
    std::string word;
    double px = 0, py = 0, h = 0;
    in >> word >> px >> py >> h;
    EXPECT_TRUE(in) << sessionOutput;
    return h;
  }
  void DrapeBottomsOn(KDObjectHandle layer, KDObjectHandle top = nullptr) {
    const double offset = 0, segment = 500, tolerance = 0.02;
    const int32_t reference = 0;
    FitSelectedWalls(top, &offset, layer, true, &segment, &reference, &tolerance);
  }
  // Where the segment crosses the edges of the model's triangles (its
  // members), by Boost.Geometry, as offsets from a.
  std::vector<double> EdgeCrossings(KDObjectHandle model, double ax, double ay, double bx, double by) {
    using P = bg::model::d2::point_xy<double>;
    bg::model::linestring<P> wall{{ax, ay}, {bx, by}};
    std::vector<double> out;
    for (ydhost::ObjectId id : host->Doc().ListOf(host->Doc().Get(model)->id, ydhost::ListKind::Members)) {
      const auto& v = host->Doc().Find(id)->verts3;
      for (size_t i = 0; i < v.size(); ++i) {
        bg::model::linestring<P> edge{{v[i].x, v[i].y}, {v[(i + 1) % v.size()].x, v[(i + 1) % v.size()].y}};
        std::vector<P> hits;
        bg::intersection(wall, edge, hits);
        for (const P& h : hits) {
          const double d = std::hypot(h.x() - ax, h.y() - ay);
          if (d < 1e-6 || std::hypot(h.x() - bx, h.y() - by) < 1e-6) continue;
          bool seen = false;
          for (double o : out) seen = seen || std::fabs(o - d) < 1e-6;
          if (!seen) out.push_back(d);
        }
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(SiteModelTest, ABottomFollowsTheTerrainWithAPeakAtEveryEdgeItCrosses) {
  // A grid of 5 x 3 points with uneven heights: its columns and rows are
  // triangle edges the wall must cross.
  std::string grid = "dtm-model terrain existing";
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 2; ++j)
      grid += " " + std::to_string(2500 * i) + " " + std::to_string(3000 * j) + " " +
              std::to_string(100 * i + 250 * j + 300 * ((i * j + i) % 3));
  Session(grid);
  KDObjectHandle w = Wall("w", "1000 1000 9000 5500 thickness 200 heights 4000 0 4000 0");
  Session("select w");
  DrapeBottomsOn(Layer());
  const auto h = Heights(w);
  EXPECT_NEAR(h[1], TerrainAt(1000, 1000), 1e-6);
  EXPECT_NEAR(h[3], TerrainAt(9000, 5500), 1e-6);
  EXPECT_DOUBLE_EQ(h[0], 4000);
  EXPECT_DOUBLE_EQ(h[2], 4000);
  const double length = std::hypot(8000, 4500);
  const std::vector<double> crossings = EdgeCrossings(Labelled("terrain"), 1000, 1000, 9000, 5500);
  ASSERT_GE(crossings.size(), 4u);
  std::vector<Peak> bottom;
  for (const Peak& p : Peaks(w))
    if (!p.top) bottom.push_back(p);
  ASSERT_EQ(bottom.size(), crossings.size());
  for (size_t i = 0; i < bottom.size(); ++i) {
    EXPECT_NEAR(bottom[i].offset, crossings[i], 1e-6) << i;
    const double t = bottom[i].offset / length;
    EXPECT_NEAR(bottom[i].height, TerrainAt(1000 + 8000 * t, 1000 + 4500 * t), 1e-6) << i;
  }
  // The bottom bound is the higher end.
  WallBoundRecord bound;
  ASSERT_TRUE(gSDK->GetWallBound(w, false, bound));
  EXPECT_EQ(bound.kind, 0);
  EXPECT_NEAR(bound.offset, std::max(h[1], h[3]), 1e-9);
}

TEST_F(SiteModelTest, ASlabAboveTheTerrainLiftsTheBottomWhereItCoversThePath) {
  KDObjectHandle w = Wall("w", "1000 3000 9000 3000 thickness 200 heights 5000 0 5000 0");
  // Terrain 1200 at the end; the slab covers the end at 1800.
  Flat(8000, 2000, 9500, 4000, 1800);
  Session("select w");
  DrapeBottomsOn(Layer());
  const auto h = Heights(w);
  EXPECT_NEAR(TerrainAt(9000, 3000), 1200, 1e-6);
  EXPECT_NEAR(h[3], 1800, 1e-6);
  EXPECT_NEAR(h[1], TerrainAt(1000, 3000), 1e-6);
  for (const Peak& p : Peaks(w))
    if (!p.top && p.offset < 7000 - 1e-6) EXPECT_NEAR(p.height, TerrainAt(1000 + p.offset, 3000), 1e-6);
}

TEST_F(SiteModelTest, WallsBelowTheTerrainOrBesideItTakeThePlainPasses) {
  // Entirely below the terrain's ridge, and beside the model: neither is
  // draped; with nothing else on the layer they keep their heights.
  KDObjectHandle buried = Wall("b", "4500 1000 4500 5000 thickness 200 heights 500 0 500 0");
  KDObjectHandle beside = Wall("o", "12000 0 15000 0 thickness 200 heights 3000 0 3000 0");
  Session("select b o");
  DrapeBottomsOn(Layer());
  EXPECT_EQ(Heights(buried), (std::array<double, 4>{500, 0, 500, 0}));
  EXPECT_EQ(Heights(beside), (std::array<double, 4>{3000, 0, 3000, 0}));
  EXPECT_TRUE(Peaks(buried).empty());
}

TEST_F(SiteModelTest, TheProposedSurfaceServesWhenTheModelsSettingsChooseIt) {
  Session("dtm-model terrain proposed 0 0 500 10000 0 500 10000 6000 500 0 6000 500");
  KDObjectHandle w = Wall("w", "1000 3000 9000 3000 thickness 200 heights 4000 0 4000 0");
  Session("select w");
  Session("dtm-fit terrain proposed");
  DrapeBottomsOn(Layer());
  auto h = Heights(w);
  EXPECT_NEAR(h[1], 500, 1e-9);
  EXPECT_NEAR(h[3], 500, 1e-9);
  Session("undo");
  Session("dtm-fit terrain existing");
  DrapeBottomsOn(Layer());
  h = Heights(w);
  EXPECT_NEAR(h[1], TerrainAt(1000, 3000), 1e-6);
}

TEST_F(SiteModelTest, TheTopsOfDrapedWallsAreFittedAndUndoRevertsBoth) {
  KDObjectHandle w = Wall("w", "2000 3000 8000 3000 thickness 200 heights 6000 0 6000 0");
  KDObjectHandle ground = Layer();
  KDObjectHandle upper = JD_CreateLayer(gHostCallBack, TXString("Roofs"), 1);
  ASSERT_NE(upper, nullptr);
  JD_SetActiveLayer(gHostCallBack, upper);
  KDObjectHandle flat = Flat(0, 0, 10000, 6000, 7000);
  ASSERT_EQ(host->Doc().Find(host->Doc().Get(flat)->links.owner), host->Doc().Get(upper));
  JD_SetActiveLayer(gHostCallBack, ground);
  Session("select w");
  const std::string before = ydhost::DumpJson(host->Doc());
  DrapeBottomsOn(ground, upper);
  const auto h = Heights(w);
  EXPECT_NEAR(h[0], 7000, 1e-6);
  EXPECT_NEAR(h[2], 7000, 1e-6);
  EXPECT_NEAR(h[1], TerrainAt(2000, 3000), 1e-6);
  Session("undo");
  EXPECT_EQ(ydhost::DumpJson(host->Doc()), before);
}


TEST_F(SiteModelTest, ARoundWallIsDrapedAlongItsArc) {
  // Counter-clockwise over (4000, 0), radius 3000: from (7000, 0) through
  // (4000, 3000) to (1000, 0), clipped by the model's hull at y = 0.
  KDObjectHandle w = Wall("r", "7000 0 1000 0 through 4000 3000 thickness 200 heights 4000 0 4000 0");
  Session("select r");
  DrapeBottomsOn(Layer());
  const auto h = Heights(w);
  EXPECT_NEAR(h[1], TerrainAt(7000, 0), 1e-6);
  EXPECT_NEAR(h[3], TerrainAt(1000, 0), 1e-6);
  std::vector<Peak> bottom;
  for (const Peak& p : Peaks(w))
    if (!p.top) bottom.push_back(p);
  ASSERT_FALSE(bottom.empty());
  // The draped path runs along the chords of the wall's path polygon; its
  // vertices are then moved onto the arc keeping their heights, so each
  // peak lies inside the arc at a height the terrain takes on the chords
  // (between its lowest and highest point there, 0 and 2000).
  double previous = 0;
  for (const Peak& p : bottom) {
    EXPECT_GT(p.offset, previous);
    EXPECT_LT(p.offset, 3000 * M_PI);
    EXPECT_GE(p.height, 0);
    EXPECT_LE(p.height, 2000);
    previous = p.offset;
  }
  EXPECT_GE(bottom.size(), 3u);
}


TEST_F(SiteModelTest, AnEndOutsideTheTerrainKeepsTheWallsOwnBottom) {
  // From x = -2000, outside the model, to the ridge: the start keeps the
  // wall's own bottom (300), the end takes the terrain's 2000, and the
  // terrain's edge at x = 0 is a peak at 0.
  KDObjectHandle w = Wall("w", "-2000 3000 5000 3000 thickness 200 heights 4000 300 4000 300");
  Session("select w");
  DrapeBottomsOn(Layer());
  const auto h = Heights(w);
  EXPECT_NEAR(h[1], 300, 1e-9);
  EXPECT_NEAR(h[3], 2000, 1e-6);
  bool edge = false;
  for (const Peak& p : Peaks(w))
    if (!p.top && std::fabs(p.offset - 2000) < 1e-6) edge = std::fabs(p.height) < 1e-6;
  EXPECT_TRUE(edge);
}

}  // namespace
