// Offsets, the offset service and the medial axis through the host: where
// the loops land, which objects and groups answer, undo, and the failure
// paths.
#include <algorithm>
#include <cmath>
#include <limits>

#include "GeomkitTestHost.h"
#include "HostRoutines.h"
#include "IOffsetRoutine.h"
#include "ISDK.h"
#include "ModuleEntry.h"
#include "ModuleLink.h"
#include "Platform.h"
#include "offset/Offset.h"
#include "vroni.h"
#include "ydhost/Document.h"

namespace {

using namespace YDFC::ExtensionSupport;

double SegDist(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, dd = dx * dx + dy * dy;
  const double u = dd > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / dd, 0.0, 1.0) : 0;
  return std::hypot(px - (ax + u * dx), py - (ay + u * dy));
}

// Distance to the outline of the axis-parallel box [x0, x1] x [y0, y1].
double BoxDist(double px, double py, double x0, double y0, double x1, double y1) {
  return std::min({SegDist(px, py, x0, y0, x1, y0), SegDist(px, py, x1, y0, x1, y1), SegDist(px, py, x1, y1, x0, y1),
                   SegDist(px, py, x0, y1, x0, y0)});
}

class OffsetTest : public GeomkitHostTest {
 protected:
  void SetUp() override {
    GeomkitHostTest::SetUp();
    SetUnitsPerInch(25.4);
  }
  KDObjectHandle Square(double side = 100) {
    return MakePolygon({{0, 0, 0, 0}, {side, 0, 0, 0}, {side, side, 0, 0}, {0, side, 0, 0}});
  }
  KDObjectHandle OffsetPoly(KDObjectHandle h, double d, int16_t count, bool consolidate, bool sharp,
                            double tol = 0.001) {
    YDPluginLibraryArgTable t;
    t.GetArgument(0).SetHandle(h);
    t.GetArgument(1).SetReal(d);
    t.GetArgument(2).SetShort(count);
    t.GetArgument(3).SetBool(consolidate);
    t.GetArgument(4).SetBool(sharp);
    t.GetArgument(5).SetShort(16);
    t.GetArgument(6).SetReal(tol);
    EXPECT_TRUE(Call("OffsetPoly", t));
    EXPECT_EQ(Rec(t, 11).type, 25);
    return Rec(t, 11).value.handle;
  }
  bool OnLayer(KDObjectHandle h) {
    const auto objects = LayerObjects();
    return std::find(objects.begin(), objects.end(), h) != objects.end();
  }
  WorldRect Bounds(KDObjectHandle h) {
    WorldRect r{};
    JD_GetObjectBounds(gHostCallBack, h, &r);
    return r;
  }
  Yardlow::Geomkit::IOffsetRoutine* Service() {
    IYDUnknown* made = nullptr;
    EXPECT_EQ(Geomkit::ModuleMain(-4, nullptr, Yardlow::Geomkit::kOffsetRoutineIID, made, gHostCallBack), 0);
    service = made;
    return dynamic_cast<Yardlow::Geomkit::IOffsetRoutine*>(made);
  }
  void TearDown() override {
    if (service) EXPECT_EQ(Geomkit::ModuleMain(-5, nullptr, Yardlow::Geomkit::kOffsetRoutineIID, service, gHostCallBack), 0);
    GeomkitHostTest::TearDown();
  }
  IYDUnknown* service = nullptr;
};

// Outward by 10: the square grown by 10 with arcs of radius 10 about the
// corners (the arc vertex at the meeting of the tangents); with sharp corners
// the grown square's corners; inward a group holding the square shrunk by 10.
TEST_F(OffsetTest, SquareOutwardInwardAndSharp) {
  KDObjectHandle sq = Square();
  KDObjectHandle round = OffsetPoly(sq, 10, 1, false, false);
  ASSERT_NE(round, nullptr);
  EXPECT_TRUE(IsClosed(round));
  size_t arcs = 0;
  for (const PolyVertex& v : Vertices(round)) {
    if (v.kind == 3) {
      ++arcs;
      EXPECT_NEAR(v.radius, 10, 1e-9);
      EXPECT_NEAR(std::fabs(v.x - 50), 60, 1e-9);
      EXPECT_NEAR(std::fabs(v.y - 50), 60, 1e-9);
    } else {
      EXPECT_EQ(v.kind, 0);
      EXPECT_NEAR(BoxDist(v.x, v.y, 0, 0, 100, 100), 10, 1e-9) << v.x << "," << v.y;
      EXPECT_NEAR(std::max(std::fabs(v.x - 50), std::fabs(v.y - 50)), 60, 1e-9);
    }
  }
  EXPECT_EQ(arcs, 4u);

  KDObjectHandle sharp = OffsetPoly(sq, 10, 1, false, true);
  ASSERT_NE(sharp, nullptr);
  size_t corners = 0;
  for (const PolyVertex& v : Vertices(sharp)) {
    EXPECT_EQ(v.kind, 0);
    EXPECT_NEAR(std::max(std::fabs(v.x - 50), std::fabs(v.y - 50)), 60, 1e-9);
    if (std::fabs(std::fabs(v.x - 50) - 60) < 1e-9 && std::fabs(std::fabs(v.y - 50) - 60) < 1e-9) ++corners;
  }
  EXPECT_GE(corners, 4u);

  KDObjectHandle inner = OffsetPoly(sq, -10, 1, false, false);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(inner), 11);
  const auto members = Members(inner);
  ASSERT_EQ(members.size(), 1u);
  for (const PolyVertex& v : Vertices(members[0])) {
    EXPECT_EQ(v.kind, 0);
    EXPECT_NEAR(std::fabs(v.x - 50), 40, 1e-9);
    EXPECT_NEAR(std::fabs(v.y - 50), 40, 1e-9);
  }
  // Deeper than half the width: nothing.
  EXPECT_EQ(OffsetPoly(sq, -60, 1, false, false), nullptr);
}

// A tip sharper than 10 degrees turns the arc about it by more than 170
// degrees: the arc is split into two arc vertices, and both lie beyond the
// tip, on the side the arc turns to, with the middle of the arc between them.
TEST_F(OffsetTest, ASharpTipSplitsItsArcOnTheOutside) {
  KDObjectHandle tri = MakePolygon({{0, -5, 0, 0}, {100, 0, 0, 0}, {0, 5, 0, 0}});
  KDObjectHandle out = OffsetPoly(tri, 1, 1, false, false);
  ASSERT_NE(out, nullptr);
  std::vector<PolyVertex> tip;
  for (const PolyVertex& v : Vertices(out))
    if (v.kind == 3 && v.x > 50) tip.push_back(v);
  ASSERT_EQ(tip.size(), 2u);
  for (const PolyVertex& v : tip) {
    EXPECT_NEAR(v.radius, 1, 1e-9);
    // The half-arc vertex is a corner of the square about the tip's arc:
    // 1 beyond the tip along the axis, 1 to one side.
    EXPECT_NEAR(v.x, 100 + 1 * std::cos(std::atan2(5.0, 100.0)), 0.2) << v.x << "," << v.y;
    EXPECT_GT(v.x, 100.5) << v.x << "," << v.y;
    EXPECT_NEAR(std::fabs(v.y), 1, 0.2) << v.x << "," << v.y;
  }
  EXPECT_LT(tip[0].y * tip[1].y, 0);
}

// Levels, counts, the copy path and undo.
TEST_F(OffsetTest, LevelsCountsCopyAndUndo) {
  KDObjectHandle sq = Square();
  for (int16_t count : {3, -3}) {
    SCOPED_TRACE(count);
    KDObjectHandle outer = OffsetPoly(sq, 10, count, false, true);
    ASSERT_NE(outer, nullptr);
    const auto levels = Members(outer);
    ASSERT_EQ(levels.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      const WorldRect b = Bounds(levels[k]);
      EXPECT_NEAR(b.left, -10.0 * double(k + 1), 1e-9);
      EXPECT_NEAR(b.right, 100 + 10.0 * double(k + 1), 1e-9);
      EXPECT_NEAR(b.top, 100 + 10.0 * double(k + 1), 1e-9);
    }
  }
  // Three inward levels: one inner group inside the outer group.
  KDObjectHandle in3 = OffsetPoly(sq, -10, 3, false, false);
  ASSERT_NE(in3, nullptr);
  const auto outerMembers = Members(in3);
  ASSERT_EQ(outerMembers.size(), 1u);
  EXPECT_EQ(gSDK->GetObjectType(outerMembers[0]), 11);
  const auto innerLoops = Members(outerMembers[0]);
  ASSERT_EQ(innerLoops.size(), 3u);
  EXPECT_NEAR(Bounds(innerLoops[2]).left, 30, 1e-9);
  EXPECT_EQ(OffsetPoly(sq, 10, 0, false, false), nullptr);
  // A tolerance above the distance: an unchanged copy.
  KDObjectHandle copy = OffsetPoly(sq, 10, 1, false, false, 20);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, sq);
  const auto cv = Vertices(copy), sv = Vertices(sq);
  ASSERT_EQ(cv.size(), sv.size());
  for (size_t i = 0; i < cv.size(); ++i) EXPECT_EQ(cv[i].x, sv[i].x);
  EXPECT_EQ(OffsetPoly(sq, 0, 1, false, false, 0), nullptr);
  // Undo takes the offset away again.
  KDObjectHandle made = OffsetPoly(sq, 5, 1, false, false);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(OnLayer(made));
  Session("undo");
  EXPECT_FALSE(OnLayer(made));
  EXPECT_TRUE(OnLayer(sq));
}

// A distance beyond the kit's largest step (1024 times the input's half
// extent: 512 for a unit square) is offset in steps, each from the loops of
// the one before (their arcs as five points each): the bounds land where the
// whole distance puts them, every point within the chord error of the first
// step's arcs. Inwards the first step already leaves nothing.
TEST_F(OffsetTest, DistanceBeyondTheLargestStepIsSplit) {
  KDObjectHandle unit = Square(1);
  KDObjectHandle far = OffsetPoly(unit, 1500, 1, false, false);
  ASSERT_NE(far, nullptr);
  const WorldRect b = Bounds(far);
  EXPECT_NEAR(b.left, -1500, 1e-6);
  EXPECT_NEAR(b.right, 1501, 1e-6);
  EXPECT_NEAR(b.top, 1501, 1e-6);
  EXPECT_NEAR(b.bottom, -1500, 1e-6);
  auto* routine = Service();
  ASSERT_NE(routine, nullptr);
  Yardlow::Geomkit::OffsetPointList outer, inner;
  const Yardlow::Geomkit::OffsetPointList square = {WorldPt{0, 0}, WorldPt{0, 1}, WorldPt{1, 1}, WorldPt{1, 0}};
  ASSERT_EQ(routine->OffsetPoints(square, true, 1500, 1, false, false, 16, 0.001, outer, inner), 0);
  ASSERT_GT(outer.size(), 20u);
  const double sag = 512 * (1 - std::cos(9 * M_PI / 180));
  for (const WorldPt& p : outer) {
    const double d = BoxDist(p.x, p.y, 0, 0, 1, 1);
    EXPECT_LE(d, 1500 + 1e-6);
    EXPECT_GE(d, 1500 - sag - 1e-6);
  }
  EXPECT_TRUE(inner.empty());
  ASSERT_EQ(routine->OffsetPoints(square, true, -1500, 1, false, false, 16, 0.001, outer, inner), 0);
  EXPECT_TRUE(outer.empty());
  EXPECT_FALSE(inner.empty());
  // Distances the kit's coordinates cannot hold, or that are not numbers,
  // make nothing, and at once: split into steps, a short line offset by
  // 1e228 would grow fivefold in points a step and never finish.
  const Yardlow::Geomkit::OffsetPointList hair = {WorldPt{0, 7.20244e-319}, WorldPt{10, 0}};
  ASSERT_EQ(routine->OffsetPoints(hair, false, 1.137115673012615e+228, 1, false, false, 16, 0.06, outer, inner), 0);
  EXPECT_TRUE(outer.empty());
  const double inf = std::numeric_limits<double>::infinity();
  for (double d : {1e15, 1e300, inf, -inf, std::nan("")}) {
    EXPECT_EQ(OffsetPoly(unit, d, 1, false, false), nullptr) << d;
    outer = {WorldPt{7, 7}};
    inner = {WorldPt{7, 7}};
    EXPECT_EQ(routine->OffsetPoints(square, true, d, 1, false, false, 16, 0.001, outer, inner), 0) << d;
    EXPECT_TRUE(outer.empty()) << d;
    EXPECT_TRUE(inner.empty()) << d;
  }
}

// An open line's offset is one straight run along one side, without caps;
// the negative step runs along the other side. OffsetHandle writes its answer
// into its argument as well.
TEST_F(OffsetTest, OpenLineSidesAndOffsetHandle) {
  KDObjectHandle line = MakePolygon({{0, 0, 0, 0}, {100, 0, 0, 0}}, false);
  KDObjectHandle a = OffsetPoly(line, 5, 1, false, false);
  ASSERT_NE(a, nullptr);
  const auto va = Vertices(a);
  ASSERT_GE(va.size(), 2u);
  for (const PolyVertex& v : va) {
    EXPECT_EQ(v.kind, 0);
    EXPECT_NEAR(std::fabs(v.y), 5, 1e-9);
    EXPECT_GE(v.x, -1e-9);
    EXPECT_LE(v.x, 100 + 1e-9);
  }
  EXPECT_FALSE(IsClosed(a));
  KDObjectHandle b = OffsetPoly(line, -5, 1, false, false);
  ASSERT_NE(b, nullptr);
  const auto members = Members(b);
  ASSERT_EQ(members.size(), 1u);
  const auto vb = Vertices(members[0]);
  ASSERT_GE(vb.size(), 2u);
  for (const PolyVertex& v : vb) EXPECT_NEAR(v.y, -va[0].y, 1e-9);

  KDObjectHandle sq = Square(50);
  YDPluginLibraryArgTable t;
  t.GetArgument(0).SetHandle(sq);
  t.GetArgument(1).SetReal(4);
  t.GetArgument(2).SetBool(false);
  t.GetArgument(3).SetBool(true);
  ASSERT_TRUE(Call("OffsetHandle", t));
  KDObjectHandle h = Rec(t, 11).value.handle;
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(Rec(t, 0).value.handle, h);
  const WorldRect r = Bounds(h);
  EXPECT_NEAR(r.left, -4, 1e-9);
  EXPECT_NEAR(r.right, 54, 1e-9);
  // FilletSharpEdges: the grown square's corners, no arcs.
  size_t corners = 0;
  for (const PolyVertex& v : Vertices(h)) {
    EXPECT_EQ(v.kind, 0);
    corners += std::fabs(std::fabs(v.x - 25) - 29) < 1e-9 && std::fabs(std::fabs(v.y - 25) - 29) < 1e-9;
  }
  EXPECT_GE(corners, 4u);
}

// A polygon with an arc corner is offset through its polygonised form; a
// circle converted finely comes back consolidated as a few arc vertices of
// the grown radius, not as hundreds of corners.
TEST_F(OffsetTest, CurvedInputAndConsolidation) {
  KDObjectHandle p = MakePolygon({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 60, 3, 30}, {0, 60, 0, 0}});
  KDObjectHandle r = OffsetPoly(p, 5, 1, false, true);
  ASSERT_NE(r, nullptr);
  const WorldRect b = Bounds(r);
  EXPECT_NEAR(b.left, -5, 1e-6);
  EXPECT_NEAR(b.bottom, -5, 1e-6);
  EXPECT_NEAR(b.top, 65, 1e-6);
  EXPECT_NEAR(b.right, 105, 1e-6);

  auto* routine = Service();
  ASSERT_NE(routine, nullptr);
  KDObjectHandle circle = JD_CreateArc(gHostCallBack, WorldRect{50, -50, -50, 50}, 0, 360);
  KDObjectHandle plain = nullptr, fitted = nullptr;
  ASSERT_EQ(routine->OffsetObjectNoUndo(circle, 5, 1, false, false, 256, 0.01, &plain), 0);
  ASSERT_EQ(routine->OffsetObjectNoUndo(circle, 5, 1, true, false, 256, 0.01, &fitted), 0);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(fitted, nullptr);
  const auto pv = Vertices(plain), fv = Vertices(fitted);
  EXPECT_GT(pv.size(), 200u);
  EXPECT_LT(fv.size(), 12u);
  size_t arcs = 0;
  for (const PolyVertex& v : fv) {
    if (v.kind == 3) {
      ++arcs;
      EXPECT_NEAR(v.radius, 55, 0.05);
    } else {
      EXPECT_NEAR(std::hypot(v.x, v.y), 55, 0.05);
    }
  }
  EXPECT_GE(arcs, 1u);
}

// The service: point lists to both sides, counts, failure and recovery.
TEST_F(OffsetTest, ServiceOffsetPoints) {
  auto* routine = Service();
  ASSERT_NE(routine, nullptr);
  EXPECT_EQ(routine->AddRef(), 1u);
  EXPECT_EQ(routine->Release(), 0u);
  EXPECT_EQ(routine->Release(), 0u);
  using List = Yardlow::Geomkit::OffsetPointList;
  const List square = {WorldPt{0, 0}, WorldPt{0, 10}, WorldPt{10, 10}, WorldPt{10, 0}};
  List outer, inner;
  ASSERT_EQ(routine->OffsetPoints(square, true, 1, 1, false, false, 16, 0.001, outer, inner), 0);
  // Four corners as five points each, both ends of the four sides and the
  // closing point.
  EXPECT_EQ(outer.size(), 29u);
  for (const WorldPt& p : outer) EXPECT_NEAR(BoxDist(p.x, p.y, 0, 0, 10, 10), 1, 1e-9) << p.x << "," << p.y;
  ASSERT_EQ(inner.size(), 5u);
  for (const WorldPt& p : inner) {
    EXPECT_NEAR(std::fabs(p.x - 5), 4, 1e-9);
    EXPECT_NEAR(std::fabs(p.y - 5), 4, 1e-9);
  }
  // Restored corners: the grown square's corners.
  ASSERT_EQ(routine->OffsetPoints(square, true, 1, 1, false, true, 16, 0.001, outer, inner), 0);
  for (const WorldPt& p : outer) EXPECT_NEAR(std::max(std::fabs(p.x - 5), std::fabs(p.y - 5)), 6, 1e-9);
  // An open line: one side in each list.
  ASSERT_EQ(routine->OffsetPoints({WorldPt{0, 0}, WorldPt{0, 10}}, false, 2, 1, false, false, 16, 0.001, outer, inner),
            0);
  ASSERT_EQ(outer.size(), 2u);
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_NEAR(outer[0].y, -inner[0].y, 1e-9);
  EXPECT_NEAR(std::fabs(outer[0].y), 2, 1e-9);
  // Input the kit refuses: failure, then a normal call.
  const List bad = {WorldPt{0, 0}, WorldPt{std::nan(""), 1}, WorldPt{1, 1}};
  EXPECT_EQ(routine->OffsetPoints(bad, true, 1, 1, false, false, 16, 0.001, outer, inner), 1);
  EXPECT_TRUE(outer.empty());
  EXPECT_FALSE(Vroni::ErrorFlag());
  EXPECT_EQ(routine->OffsetPoints(square, true, 1, 1, false, false, 16, 0.001, outer, inner), 0);
  EXPECT_EQ(outer.size(), 29u);
}

// OffsetObject: no unit conversion, a negative count as its size.
TEST_F(OffsetTest, ServiceOffsetObject) {
  SetUnitsPerInch(1);
  auto* routine = Service();
  ASSERT_NE(routine, nullptr);
  KDObjectHandle sq = Square();
  KDObjectHandle made = nullptr;
  ASSERT_EQ(routine->OffsetObject(sq, 10, -2, false, true, 16, 0.001, &made), 0);
  ASSERT_NE(made, nullptr);
  const auto levels = Members(made);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_NEAR(Bounds(levels[1]).left, -20, 1e-9);
  KDObjectHandle quiet = nullptr;
  ASSERT_EQ(routine->OffsetObjectNoUndo(sq, -10, 1, false, false, 16, 0.001, &quiet), 0);
  ASSERT_NE(quiet, nullptr);
  EXPECT_NEAR(Bounds(Members(quiet)[0]).left, 10, 1e-9);
  ASSERT_EQ(routine->OffsetObject(nullptr, 10, 1, false, false, 16, 0.001, &made), 0);
  EXPECT_EQ(made, nullptr);
}

class MedialAxisTest : public OffsetTest {
 protected:
  KDObjectHandle Axis(KDObjectHandle h) {
    YDPluginLibraryArgTable t;
    t.GetArgument(0).SetHandle(h);
    EXPECT_TRUE(Call("PolyMedialAxis", t));
    EXPECT_EQ(Rec(t, 11).type, 25);
    return Rec(t, 11).value.handle;
  }
};

// A rectangle's axis is its centre segment; an L-shape's lines all lie
// inside, each end equidistant from its two nearest sides; two vertices give
// nothing; the host switch keeps the state it had.
TEST_F(MedialAxisTest, RectangleLShapeAndSwitch) {
  for (bool state : {true, false}) {
    JD_Routine174(gHostCallBack, state);
    KDObjectHandle rect = MakePolygon({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 40, 0, 0}, {0, 40, 0, 0}});
    KDObjectHandle g = Axis(rect);
    EXPECT_EQ(JD_Routine175(gHostCallBack), state);
    ASSERT_NE(g, nullptr);
    const auto lines = Members(g);
    ASSERT_EQ(lines.size(), 1u);
    WorldPt s = WorldPt{1e100, 1e100}, e = s;
    JD_GetEndPoints(gHostCallBack, lines[0], &s, &e);
    EXPECT_NEAR(std::min(s.x, e.x), 20, 1e-6);
    EXPECT_NEAR(std::max(s.x, e.x), 80, 1e-6);
    EXPECT_NEAR(s.y, 20, 1e-6);
    EXPECT_NEAR(e.y, 20, 1e-6);
  }
  const std::vector<std::pair<double, double>> ell = {{0, 0}, {300, 0}, {300, 100}, {100, 100}, {100, 300}, {0, 300}};
  std::vector<PolyVertex> pv;
  for (auto [x, y] : ell) pv.push_back({x, y, 0, 0});
  KDObjectHandle g = Axis(MakePolygon(pv));
  ASSERT_NE(g, nullptr);
  const auto lines = Members(g);
  EXPECT_GE(lines.size(), 3u);
  for (KDObjectHandle l : lines) {
    WorldPt s{}, e{};
    JD_GetEndPoints(gHostCallBack, l, &s, &e);
    for (const WorldPt& p : {s, e}) {
      std::vector<double> d;
      for (size_t i = 0; i < ell.size(); ++i) {
        const auto [ax, ay] = ell[i];
        const auto [bx, by] = ell[(i + 1) % ell.size()];
        d.push_back(SegDist(p.x, p.y, ax, ay, bx, by));
      }
      // The reflex corner is a site of its own.
      d.push_back(std::hypot(p.x - 100, p.y - 100));
      std::sort(d.begin(), d.end());
      EXPECT_GT(d[0], 1.0);
      EXPECT_NEAR(d[0], d[1], 1e-6) << p.x << "," << p.y;
    }
  }
  EXPECT_EQ(Axis(MakePolygon({{0, 0, 0, 0}, {5, 0, 0, 0}})), nullptr);
  EXPECT_EQ(Axis(nullptr), nullptr);
}

std::time_t FixedClock() { return 1766131200; }

class CloudTest : public OffsetTest {
 protected:
  void SetUp() override {
    OffsetTest::SetUp();
    Geomkit::Platform::SetTimeSource(&FixedClock);
  }
  void TearDown() override {
    Geomkit::Platform::SetTimeSource(nullptr);
    OffsetTest::TearDown();
  }
  KDObjectHandle Cloud(KDObjectHandle h, bool removeIntersections) {
    YDPluginLibraryArgTable t;
    t.GetArgument(0).SetHandle(h);
    t.GetArgument(1).SetReal(4);
    t.GetArgument(2).SetReal(9);
    t.GetArgument(3).SetReal(0.6);
    t.GetArgument(4).SetBool(true);
    t.GetArgument(5).SetBool(removeIntersections);
    EXPECT_TRUE(Call("Cloud", t));
    return Rec(t, 11).value.handle;
  }
};

// A repeated first vertex is deleted from the polygon the cloud is built on,
// and the cloud is the one of the polygon without it; with crossings removed the cloud is an
// offset by a hair of the raw one, which goes.
TEST_F(CloudTest, RepeatedFirstVertexAndRemovedIntersections) {
  KDObjectHandle plain = MakePolygon({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 80, 0, 0}, {0, 80, 0, 0}});
  KDObjectHandle doubled = MakePolygon({{0, 0, 0, 0}, {0, 0, 0, 0}, {100, 0, 0, 0}, {100, 80, 0, 0}, {0, 80, 0, 0}});
  const auto a = Vertices(Cloud(plain, false));
  const auto b = Vertices(Cloud(doubled, false));
  const auto left = Vertices(doubled);
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[0].x, 0);
  EXPECT_EQ(left[0].y, 0);
  EXPECT_EQ(left[1].x, 100);
  EXPECT_EQ(left[1].y, 0);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
  }
  const size_t before = LayerObjects().size();
  KDObjectHandle raw = Cloud(plain, false);
  const WorldRect rb = Bounds(raw);
  KDObjectHandle clean = Cloud(plain, true);
  ASSERT_NE(clean, nullptr);
  EXPECT_EQ(LayerObjects().size(), before + 2);
  // The raw cloud goes through its polygon at resolution 16, whose chords
  // lie within 0.2 of billows of radius 9 at most.
  const WorldRect cb = Bounds(clean);
  EXPECT_NEAR(cb.left, rb.left, 0.2);
  EXPECT_NEAR(cb.right, rb.right, 0.2);
  EXPECT_NEAR(cb.top, rb.top, 0.2);
  EXPECT_NEAR(cb.bottom, rb.bottom, 0.2);
}

}  // namespace

namespace {

using Geomkit::offset::CCornerRestoration;
using Geomkit::offset::COffsetPolyDef;
using Geomkit::offset::COffsetResult;
using Geomkit::offset::COffsetResultPoly;
using Geomkit::offset::OffsetVertex;

OffsetVertex Corner(double x, double y) { return OffsetVertex(x, y); }
OffsetVertex Arc(double x, double y, double r, WorldPt3 c, WorldPt3 s, WorldPt3 e, bool second = false) {
  OffsetVertex v(x, y);
  v.kind = 3;
  v.radius = r;
  v.arcCentre = c;
  v.arcStart = s;
  v.arcEnd = e;
  v.isSecondHalf = second;
  return v;
}

// The three passes on loops built by hand.
TEST_F(OffsetTest, ConsolidationPasses) {
  struct Case {
    const char* what;
    std::vector<OffsetVertex> in;
    size_t corners, arcs;
  };
  std::vector<OffsetVertex> circle12, circle4, drift;
  for (int k = 0; k <= 11; ++k) {
    const double a = k * 10 * M_PI / 180;
    circle12.push_back(Corner(10 * std::cos(a), 10 * std::sin(a)));
    // The turning angle grows by 3 degrees per step after the sixth point.
    const double b = (k * 10 + (k > 6 ? 3 * (k - 6) * (k - 5) / 2 : 0)) * M_PI / 180;
    drift.push_back(Corner(10 * std::cos(b), 10 * std::sin(b)));
  }
  for (int k = 0; k < 4; ++k) circle4.push_back(Corner(10 * std::cos(k * 0.2), 10 * std::sin(k * 0.2)));
  const Case cases[] = {
      {"flat arc goes",
       {Corner(0, 0), Arc(5, 0.0005, 100, {5, -100, 0}, {0, 0, 0}, {10, 0, 0}), Corner(10, 0), Corner(10, 10)},
       3, 0},
      {"a deep arc stays",
       {Corner(0, 0), Arc(5, 5, 5, {5, 0, 0}, {0, 0, 0}, {10, 0, 0}), Corner(10, 0), Corner(10, 10)},
       3, 1},
      {"four corners on a circle stay", circle4, 4, 0},
      {"twelve regular corners become one arc", circle12, 2, 1},
      {"a drifting run is cut where it drifts", drift, 7, 1},
      {"near corners merge", {Corner(0, 0), Corner(5, 0), Corner(5.0005, 0.0003), Corner(5, 7), Corner(0, 9)}, 4, 0},
      {"collinear middle goes", {Corner(0, 0), Corner(3, 0.0004), Corner(10, 0), Corner(10, 5)}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COffsetResultPoly loop;
    loop.vertices = c.in;
    loop.ConsolidateVertices(0.001, 7.5, false);
    size_t corners = 0, arcs = 0;
    for (const OffsetVertex& v : loop.vertices) (v.kind == 3 ? arcs : corners)++;
    EXPECT_EQ(corners, c.corners);
    EXPECT_EQ(arcs, c.arcs);
    if (std::string(c.what).rfind("twelve", 0) == 0) {
      const OffsetVertex& a = loop.vertices[1];
      EXPECT_NEAR(a.radius, 10, 1e-6);
      EXPECT_NEAR(a.arcCentre.x, 0, 1e-6);
      EXPECT_NEAR(a.arcCentre.y, 0, 1e-6);
      EXPECT_NEAR(a.arcEnd.x, circle12.back().point.x, 1e-12);
    }
    if (std::string(c.what).rfind("a drifting", 0) == 0) {
      // The arc ends where the turning starts to grow.
      EXPECT_EQ(loop.vertices[1].arcEnd.x, drift[6].point.x);
      EXPECT_EQ(loop.vertices[1].arcEnd.y, drift[6].point.y);
    }
  }
}

// A shape whose polygon the host cannot make is still a shape, an empty
// one: a group of a square and a polyline of one vertex holds two, and is
// multi-shape; the empty one sends nothing to the kit.
TEST_F(OffsetTest, AShapeWithoutAPolygonIsAnEmptyShape) {
  auto onePointPolyline = [&](double x, double y) {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Object& o = host->Doc().NewObject(ydhost::kPolylineNode);
    o.verts.push_back(ydhost::Vertex{WorldPt{y, x}});
    o.closed = false;
    return ydhost::Document::HandleOf(o.id);
  };
  KDObjectHandle lone = onePointPolyline(5, 5);
  ASSERT_EQ(gSDK->GetObjectType(lone), 21);
  ASSERT_EQ(JD_ConvertToPolygonRes(gHostCallBack, lone, true, 16), nullptr);
  COffsetPolyDef single;
  single.LoadObject(lone, 16);
  ASSERT_TRUE(single.HasShapes());
  EXPECT_EQ(single.GetPolygon(0).GetVertexCount(), 0u);
  KDObjectHandle g = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, MakePolygon({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}}), g);
  JD_AddObjectToContainer(gHostCallBack, onePointPolyline(50, 50), g);
  COffsetPolyDef both;
  both.LoadObject(g, 16);
  ASSERT_EQ(both.GetPolygonCount(), 2u);
  EXPECT_EQ(both.GetPolygon(0).GetVertexCount(), 4u);
  EXPECT_EQ(both.GetPolygon(1).GetVertexCount(), 0u);
  EXPECT_TRUE(both.IsMultiShape());
  KDObjectHandle r = OffsetPoly(g, 1, 1, false, false);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(r), 11);
}

// Restoration: one match with a corner angle in [30, 170] meets the offset
// edges; an ambiguous match or a sharper corner keeps the arc's tangent
// point; split arcs and the closing vertex are left alone.
TEST_F(OffsetTest, CornerRestorationCases) {
  const WorldPt3 c{0, 0, 0};
  auto square = [] {
    COffsetPolyDef d;
    d.LoadPoints({WorldPt{0, 0}, WorldPt{0, 10}, WorldPt{10, 10}, WorldPt{10, 0}}, true);
    return d;
  };
  // The outer arc about corner (0,0) of the square offset by 1: from (0,-1)
  // to (-1,0), tangents meeting at (-1,-1).
  const OffsetVertex arc = Arc(-1, -1, 1, c, {0, -1, 0}, {-1, 0, 0});
  {
    COffsetPolyDef d = square();
    CCornerRestoration r(d, 0.001);
    COffsetResult res;
    COffsetResultPoly loop;
    loop.vertices = {Corner(0, -1), arc, Corner(-1, 0), arc};
    res.AddLoop(loop);
    r.RestoreCorners(res);
    const auto& v = res.GetLoop(0).vertices;
    EXPECT_EQ(v[1].kind, 0);
    EXPECT_NEAR(v[1].point.x, -1, 1e-12);
    EXPECT_NEAR(v[1].point.y, -1, 1e-12);
    EXPECT_EQ(v[3].kind, 3);  // the closing vertex
  }
  {
    // Two shapes share the corner: ambiguous, a corner at the arc's own point.
    COffsetPolyDef d = square();
    d.LoadPoints({WorldPt{0, 0}, WorldPt{-5, -5}, WorldPt{0, -5}}, true);
    CCornerRestoration r(d, 0.001);
    COffsetResult res;
    COffsetResultPoly loop;
    OffsetVertex odd = arc;
    odd.point = WorldPt3{-2, -3, 0};
    loop.vertices = {Corner(0, -1), odd, Corner(-1, 0)};
    res.AddLoop(loop);
    r.RestoreCorners(res);
    EXPECT_EQ(res.GetLoop(0).vertices[1].kind, 0);
    EXPECT_EQ(res.GetLoop(0).vertices[1].point.x, -2);
  }
  {
    // A 20 degree corner: a corner at the arc's own point.
    COffsetPolyDef d;
    const double t = 20 * M_PI / 180;
    d.LoadPoints({WorldPt{0, 0}, WorldPt{0, 10}, WorldPt{10 * std::sin(t), 10 * std::cos(t)}}, true);
    CCornerRestoration r(d, 0.001);
    COffsetResult res;
    COffsetResultPoly loop;
    OffsetVertex odd = arc;
    odd.point = WorldPt3{-2, -3, 0};
    loop.vertices = {Corner(0, -1), odd, Corner(-1, 0)};
    res.AddLoop(loop);
    r.RestoreCorners(res);
    EXPECT_EQ(res.GetLoop(0).vertices[1].kind, 0);
    EXPECT_EQ(res.GetLoop(0).vertices[1].point.y, -3);
  }
  {
    // Split halves stay arcs.
    COffsetPolyDef d = square();
    CCornerRestoration r(d, 0.001);
    COffsetResult res;
    COffsetResultPoly loop;
    OffsetVertex second = arc;
    second.isSecondHalf = true;
    loop.vertices = {Corner(0, -1), arc, second, Corner(-1, 0)};
    res.AddLoop(loop);
    r.RestoreCorners(res);
    EXPECT_EQ(res.GetLoop(0).vertices[1].kind, 3);
    EXPECT_EQ(res.GetLoop(0).vertices[2].kind, 3);
  }
}

// Multi-shape input: a group of three squares offset outward once answers a
// group holding the three loops.
TEST_F(OffsetTest, GroupInputGivesAGroup) {
  KDObjectHandle g = JD_CreateGroup(gHostCallBack);
  for (int k = 0; k < 3; ++k) {
    KDObjectHandle s = MakePolygon({{k * 50.0, 0, 0, 0}, {k * 50.0 + 20, 0, 0, 0}, {k * 50.0 + 20, 20, 0, 0},
                                    {k * 50.0, 20, 0, 0}});
    JD_AddObjectToContainer(gHostCallBack, s, g);
  }
  // Outward only the loop of largest area is kept, the first of the three
  // equal ones: one square grown by 2, in a group as multi-shape input.
  KDObjectHandle r = OffsetPoly(g, 2, 1, false, true);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(r), 11);
  const auto loops = Members(r);
  ASSERT_EQ(loops.size(), 1u);
  const WorldRect b = Bounds(loops[0]);
  EXPECT_NEAR(b.right - b.left, 24, 1e-9);
  EXPECT_NEAR(b.top - b.bottom, 24, 1e-9);
  const double left = b.left;
  EXPECT_TRUE(std::fabs(left + 2) < 1e-9 || std::fabs(left - 48) < 1e-9 || std::fabs(left - 98) < 1e-9) << left;
  // Inward every loop but that largest one: the three squares shrunk by 2
  // and the other two grown ones.
  KDObjectHandle in = OffsetPoly(g, -2, 1, false, true);
  ASSERT_NE(in, nullptr);
  const auto inner = Members(in);
  ASSERT_EQ(inner.size(), 5u);
  size_t shrunk = 0, grown = 0;
  for (KDObjectHandle l : inner) {
    const WorldRect lb = Bounds(l);
    if (std::fabs(lb.right - lb.left - 16) < 1e-9) ++shrunk;
    if (std::fabs(lb.right - lb.left - 24) < 1e-9) {
      ++grown;
      EXPECT_GT(std::fabs(lb.left - left), 1) << "the largest loop is not among them";
    }
  }
  EXPECT_EQ(shrunk, 3u);
  EXPECT_EQ(grown, 2u);
  // A group of one polygon is multi-shape too: a group holding the loop.
  KDObjectHandle one = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, Square(10), one);
  KDObjectHandle single = OffsetPoly(one, 2, 1, false, true);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(single), 11);
  ASSERT_EQ(Members(single).size(), 1u);
  EXPECT_NEAR(Bounds(Members(single)[0]).left, -2, 1e-9);
}

// Polygonize: pieces no longer than the length along every edge with
// straight edges on, the source untouched; length 0 answers the host's
// polygon of a copy; other objects nothing.
TEST_F(OffsetTest, Polygonize) {
  KDObjectHandle p = MakePolygon({{0, 0, 0, 0}, {100, 0, 0, 0}, {100, 60, 3, 30}, {0, 60, 0, 0}});
  auto run = [&](KDObjectHandle h, double len, bool straight) {
    YDPluginLibraryArgTable t;
    t.GetArgument(0).SetHandle(h);
    t.GetArgument(1).SetReal(len);
    t.GetArgument(2).SetBool(straight);
    EXPECT_TRUE(Call("Polygonize", t));
    return Rec(t, 11).value.handle;
  };
  KDObjectHandle r = run(p, 7, true);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(OnLayer(r));
  // Every vertex a corner on the outline; the bottom edge cut into pieces
  // of 7 (the SDK's resampling leaves the straight edge after a curve whole).
  auto onBottom = [](const std::vector<PolyVertex>& vs) {
    size_t n = 0;
    for (const PolyVertex& x : vs) n += std::fabs(x.y) < 1e-9;
    return n;
  };
  const auto v = Vertices(r);
  for (const PolyVertex& x : v) {
    EXPECT_EQ(x.kind, 0);
    EXPECT_GE(x.x, -1e-9);
    EXPECT_LE(x.x, 100 + 1e-9);
  }
  EXPECT_EQ(onBottom(v), 16u);
  EXPECT_EQ(Vertices(p).size(), 4u);
  KDObjectHandle coarse = run(p, 7, false);
  ASSERT_NE(coarse, nullptr);
  EXPECT_EQ(onBottom(Vertices(coarse)), 2u);
  KDObjectHandle host = run(p, 0, true);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(host), 5);
  EXPECT_EQ(run(JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{1, 1}), 5, true), nullptr);
}

}  // namespace
