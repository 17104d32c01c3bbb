// Each routine called by name through the host on a small drawing, with the
// block filled as the host fills it.
#include <cmath>
#include <cstdlib>

#include "GeomkitTestHost.h"
#include "HostRoutines.h"
#include "Platform.h"
#include "Stippler.h"
#include "ydhost/Document.h"

namespace {

using namespace YDFC::ExtensionSupport;

// Fixture for calling routines by name. Each test fills numbered argument records from 0 up, runs
// Call, and reads the result from record 11, whose type tells which member of the value counts: 5
// a real, 14 a point, 16 a boolean, 25 a handle. Points a routine hands back besides its result
// are read from the record they were passed in.
class RoutineTest : public GeomkitHostTest {
 protected:
  // Marks the record as an output point and preloads it. A preset such as (7, 7, 7) lets a test
  // see afterwards which coordinates the routine wrote and whether it left the record alone.
  void VarPoint(YDPluginLibraryArgTable& t, int i, double x, double y, double z) {
    Rec(t, i).type = kArgVectorOut;
    Rec(t, i).value.point3 = WorldPt3{x, y, z};
  }
};

TEST_F(RoutineTest, NumbersAndComparisons) {
  // The tolerance bound is strict: Eq on 1 and 1 with tolerance 0 is false, and EqPercent on 100
  // and 99 with 1 percent is false while 99.5 passes. Two zeros are equal even at 0 percent. A NaN
  // operand makes Eq false whatever the tolerance, and Min then returns the other number.
  const struct {
    const char* name;
    double a, b, c;
    int16_t type;
    double real;
    bool boolean;
  } cases[] = {
      {"Min", 1, 2, 0, 5, 1, false},          {"Min", 2, 2, 0, 5, 2, false},
      {"Max", -1, -3, 0, 5, -1, false},       {"Min", NAN, 2, 0, 5, 2, false},
      {"Eq", 1, 1, 0, 16, 0, false},          {"Eq", 1, 1.05, 0.1, 16, 0, true},
      {"Eq", NAN, 1, 10, 16, 0, false},       {"EqPercent", 0, 0, 0, 16, 0, true},
      {"EqPercent", 100, 99, 1, 16, 0, false}, {"EqPercent", 100, 99.5, 1, 16, 0, true},
  };
  for (const auto& c : cases) {
    YDPluginLibraryArgTable t;
    Real(t, 0, c.a);
    Real(t, 1, c.b);
    Real(t, 2, c.c);
    ASSERT_TRUE(Call(c.name, t));
    EXPECT_EQ(Rec(t, 11).type, c.type) << c.name;
    // The result type picks the column to compare, so the real column means nothing for a boolean
    // row, and the boolean column nothing for a real one.
    if (c.type == 5)
      EXPECT_EQ(Rec(t, 11).value.real, c.real) << c.name << " " << c.a << " " << c.b;
    else
      EXPECT_EQ(Result(t), c.boolean) << c.name << " " << c.a << " " << c.b << " " << c.c;
  }
  YDPluginLibraryArgTable d;
  // Records 0 to 2 are the origin and 3 to 5 are (3, 4, 12), so the distance is the root of 9 + 16
  // + 144, which is exactly 13.
  for (int i = 0; i < 6; ++i) Real(d, i, double(i == 3 ? 3 : i == 4 ? 4 : i == 5 ? 12 : 0));
  ASSERT_TRUE(Call("Distance3D", d));
  EXPECT_EQ(Rec(d, 11).value.real, 13);
  // EqPt ignores height: points 50 apart in z are equal at 1e-9. The 2D and 3D forms compare a
  // distance with a strict bound: (3, 4) is 5 away, so tolerance 5 fails and 5.0001 passes; (1, 2,
  // 2) is 3 away and passes at 3.0001.
  const struct {
    const char* name;
    WorldPt3 a, b;
    double tol;
    bool equal;
  } pts[] = {{"EqPt", {1, 1, 0}, {1, 1, 50}, 1e-9, true},
             {"EqPt2D", {0, 0, 0}, {3, 4, 0}, 5, false},
             {"EqPt2D", {0, 0, 0}, {3, 4, 0}, 5.0001, true},
             {"EqPt3D", {1, 1, 0}, {1, 1, 50}, 1, false},
             {"EqPt3D", {0, 0, 0}, {1, 2, 2}, 3.0001, true}};
  for (const auto& p : pts) {
    YDPluginLibraryArgTable t;
    SetPoint(t, 0, p.a.x, p.a.y, p.a.z);
    SetPoint(t, 1, p.b.x, p.b.y, p.b.z);
    Real(t, 2, p.tol);
    ASSERT_TRUE(Call(p.name, t));
    EXPECT_EQ(Result(t), p.equal) << p.name << " " << p.tol;
  }
  YDPluginLibraryArgTable r;
  // Record 0 is the point, record 1 the origin of the axis and record 2 a point on it. From (2, 3)
  // towards (3, 3), the point (2, 4) lies 0 along the axis and 1 to its left, which gives (0, 1).
  SetPoint(r, 0, 2, 4, 0);
  SetPoint(r, 1, 2, 3, 0);
  SetPoint(r, 2, 3, 3, 0);
  ASSERT_TRUE(Call("RelativeCoords", r));
  EXPECT_EQ(Rec(r, 11).type, 14);
  EXPECT_NEAR(GetPoint(r, 11).x, 0, 1e-12);
  EXPECT_NEAR(GetPoint(r, 11).y, 1, 1e-12);
  // The axis now runs from (2, 3, 0) to (2, 3, 1) and has no direction in the plan. Only this
  // record changes, yet the expected result turns from (0, 1) to (-1, 0).
  SetPoint(r, 2, 2, 3, 1);  // the axis straight up: the 3D angle rule
  ASSERT_TRUE(Call("RelativeCoords", r));
  EXPECT_NEAR(GetPoint(r, 11).x, -1, 1e-12);
  EXPECT_NEAR(GetPoint(r, 11).y, 0, 1e-12);
}

TEST_F(RoutineTest, LinesAndCircles) {
  {
    YDPluginLibraryArgTable t;
    SetPoint(t, 0, -10, 0);
    SetPoint(t, 1, 10, 0);
    SetPoint(t, 2, 0, 0);
    // The line y = 0 cuts the circle of radius 5 at x = 5 and x = -5. The crossing nearer the
    // line's second point is expected first, in record 4.
    Real(t, 3, 5);
    VarPoint(t, 4, 7, 7, 7);
    VarPoint(t, 5, 7, 7, 7);
    ASSERT_TRUE(Call("LineCircleIntersect", t));
    EXPECT_TRUE(Result(t));
    EXPECT_NEAR(GetPoint(t, 4).x, 5, 1e-12);
    EXPECT_NEAR(GetPoint(t, 5).x, -5, 1e-12);
    EXPECT_EQ(GetPoint(t, 4).z, 7);  // only x and y are written
    // At y = 8 the line passes outside the radius of 5. Record 4 is preset again because the first
    // call overwrote it; a miss must leave it untouched.
    SetPoint(t, 0, -10, 8);
    SetPoint(t, 1, 10, 8);
    VarPoint(t, 4, 7, 7, 7);
    ASSERT_TRUE(Call("LineCircleIntersect", t));
    EXPECT_FALSE(Result(t));
    EXPECT_EQ(GetPoint(t, 4).x, 7);
  }
  {
    YDPluginLibraryArgTable t;
    SetPoint(t, 0, 0, 0);
    SetPoint(t, 1, 2, 0);
    // Centres 2 apart with radii 1 and 1 touch at one point, (1, 0), and both output records
    // receive it.
    Real(t, 2, 1);
    Real(t, 3, 1);
    VarPoint(t, 4, 0, 0, 0);
    VarPoint(t, 5, 0, 0, 0);
    ASSERT_TRUE(Call("CircleCircleInters", t));
    EXPECT_TRUE(Result(t));
    EXPECT_NEAR(GetPoint(t, 4).x, 1, 1e-12);
    EXPECT_NEAR(GetPoint(t, 5).x, 1, 1e-12);
    // With both centres at the origin the two equal circles coincide and have no single crossing
    // to report, so the result is false.
    SetPoint(t, 1, 0, 0);
    ASSERT_TRUE(Call("CircleCircleInters", t));
    EXPECT_FALSE(Result(t));
  }
  // The overlap of two lines: the farthest crossings of their bands.
  const struct {
    // Each line is widened by half the tolerance to every side. In the first row the boxes are x 0
    // to 10, y -0.05 to 0.05 and x 5 to 15, y -0.03 to 0.07; their outlines cross at (5, 0.05) and
    // (10, -0.03). In the second the bands end at 0.05 and begin at 0.95, so nothing meets. At
    // tolerance 2 they cross at (2, 1) and (8, 1).
    WorldPt3 a1, a2, b1, b2;
    double tol;
    bool overlap;
    WorldPt3 lap1, lap2;
  } laps[] = {{{0, 0, 0}, {10, 0, 0}, {5, 0.02, 0}, {15, 0.02, 0}, 0.1, true, {5, 0.05, 0}, {10, -0.03, 0}},
              {{0, 0, 0}, {10, 0, 0}, {2, 1, 0}, {8, 1, 0}, 0.1, false, {}, {}},
              {{0, 0, 0}, {10, 0, 0}, {2, 1, 0}, {8, 1, 0}, 2, true, {2, 1, 0}, {8, 1, 0}}};
  for (const auto& l : laps) {
    YDPluginLibraryArgTable t;
    SetPoint(t, 0, l.a1.x, l.a1.y);
    SetPoint(t, 1, l.a2.x, l.a2.y);
    SetPoint(t, 2, l.b1.x, l.b1.y);
    SetPoint(t, 3, l.b2.x, l.b2.y);
    VarPoint(t, 4, 9, 9, 9);
    VarPoint(t, 5, 9, 9, 9);
    Real(t, 6, l.tol);
    ASSERT_TRUE(Call("OverlapLineLine", t));
    ASSERT_EQ(Result(t), l.overlap) << l.tol;
    // Without an overlap the preset 9 must still be there, and the expected points of the row are
    // empty, so the remaining checks are skipped.
    if (!l.overlap) {
      EXPECT_EQ(GetPoint(t, 4).x, 9);
      continue;
    }
    EXPECT_NEAR(GetPoint(t, 4).x, l.lap1.x, 1e-9);
    EXPECT_NEAR(GetPoint(t, 4).y, l.lap1.y, 1e-9);
    EXPECT_EQ(GetPoint(t, 4).z, 0);
    EXPECT_NEAR(GetPoint(t, 5).x, l.lap2.x, 1e-9);
    EXPECT_NEAR(GetPoint(t, 5).y, l.lap2.y, 1e-9);
  }
  {
    // A line that meets the arc's circle only outside its range.
    YDPluginLibraryArgTable t;
    // The line y = -5 meets the circle of radius 10 at x of about 8.66 and -8.66, at the angles
    // 330 and 210. Neither lies in the arc's range of 0 to 90.
    SetPoint(t, 0, -20, -5);
    SetPoint(t, 1, 20, -5);
    SetPoint(t, 2, 0, 0);
    Real(t, 3, 10);
    Real(t, 4, 0);
    Real(t, 5, 90);
    VarPoint(t, 6, 0, 0, 0);
    VarPoint(t, 7, 0, 0, 0);
    Real(t, 8, 0.1);
    ASSERT_TRUE(Call("OverlapLineArc", t));
    EXPECT_FALSE(Result(t));
    // A chord line along the arc near its top: the band crosses the arc band.
    SetPoint(t, 0, -2, 10);
    // The line y = 10 touches the circle at (0, 10), which is the arc's end at 90 degrees. The arc
    // lies only on the side of positive x, hence the lower bound near 0 for the reported x.
    SetPoint(t, 1, 2, 10);
    ASSERT_TRUE(Call("OverlapLineArc", t));
    EXPECT_TRUE(Result(t));
    EXPECT_NEAR(GetPoint(t, 6).y, 10, 0.5);
    EXPECT_GE(GetPoint(t, 6).x, -0.01);
  }
  // PtPerpLine treats its line as endless: the foot of (20, 5) is (20, 0), beyond the end at x =
  // 10. In the last row (3, 2) is the centre because it lies 2 from each of (1, 2), (3, 4) and (3,
  // 0).
  const struct {
    const char* name;
    WorldPt3 a, b, c;
    double r;
    WorldPt3 expected;
  } points[] = {{"PtPerpLine", {5, 5, 0}, {0, 0, 0}, {10, 0, 0}, 0, {5, 0, 0}},
                {"PtPerpLine", {20, 5, 0}, {0, 0, 0}, {10, 0, 0}, 0, {20, 0, 0}},
                {"ThreePtCenter", {0, 5, 0}, {5, 0, 0}, {0, -5, 0}, 0, {0, 0, 0}},
                {"ThreePtCenter", {1, 2, 0}, {3, 4, 0}, {3, 0, 0}, 0, {3, 2, 0}}};
  for (const auto& p : points) {
    YDPluginLibraryArgTable t;
    SetPoint(t, 0, p.a.x, p.a.y);
    SetPoint(t, 1, p.b.x, p.b.y);
    SetPoint(t, 2, p.c.x, p.c.y);
    ASSERT_TRUE(Call(p.name, t));
    EXPECT_EQ(Rec(t, 11).type, 14);
    EXPECT_NEAR(GetPoint(t, 11).x, p.expected.x, 1e-9) << p.name;
    EXPECT_NEAR(GetPoint(t, 11).y, p.expected.y, 1e-9) << p.name;
    EXPECT_EQ(GetPoint(t, 11).z, 0);
  }
  YDPluginLibraryArgTable c;
  SetPoint(c, 0, 10, 10);
  SetPoint(c, 1, 0, 0);
  Real(c, 2, 5);
  ASSERT_TRUE(Call("PtPerpCircle", c));
  // The point (10, 10) is pulled towards the centre onto the radius 5, so each coordinate is 5
  // divided by the root of 2.
  EXPECT_NEAR(GetPoint(c, 11).x, 3.5355339059327378, 1e-9);
  YDPluginLibraryArgTable on;
  SetPoint(on, 0, 5, 0);
  SetPoint(on, 1, 0, 0);
  SetPoint(on, 2, 10, 0);
  // The point lies exactly on the line, at distance 0. The bound is strict, so tolerance 0 refuses
  // even that, and any positive tolerance is needed to accept it.
  Real(on, 3, 0);
  ASSERT_TRUE(Call("PtOnLine", on));
  EXPECT_FALSE(Result(on));
  Real(on, 3, 0.01);
  ASSERT_TRUE(Call("PtOnLine", on));
  EXPECT_TRUE(Result(on));
  YDPluginLibraryArgTable arc;
  // This point sits at 90 degrees, the very end of the arc's range, so the second call also shows
  // that the end belongs to the arc once the tolerance is positive.
  SetPoint(arc, 0, 0, 10);
  SetPoint(arc, 1, 0, 0);
  Real(arc, 2, 10);
  Real(arc, 3, 0);
  Real(arc, 4, 90);
  Real(arc, 5, 0);
  ASSERT_TRUE(Call("PtOnArc", arc));
  EXPECT_FALSE(Result(arc));
  Real(arc, 5, 1e-6);
  ASSERT_TRUE(Call("PtOnArc", arc));
  EXPECT_TRUE(Result(arc));
}

TEST_F(RoutineTest, RegularPolygonCorners) {
  // In mode 1 the given radius reaches the corners. In mode 2 it reaches the middles of the sides,
  // so the corners lie at radius / cos(pi / sides): about 14.14 for the square and 11.55 for the
  // hexagon.
  const struct {
    int16_t sides, mode;
    double r;  // distance of the corners
  } cases[] = {{4, 1, 10}, {4, 2, 10 / std::cos(M_PI / 4)}, {6, 2, 10 / std::cos(M_PI / 6)}};
  for (const auto& c : cases) {
    const size_t before = LayerObjects().size();
    YDPluginLibraryArgTable t;
    Real(t, 0, 100);
    Real(t, 1, -20);
    Real(t, 2, 10);
    Short(t, 3, c.sides);
    Short(t, 4, c.mode);
    ASSERT_TRUE(Call("RegularPolygon", t));
    const auto objects = LayerObjects();
    ASSERT_EQ(objects.size(), before + 1);
    const auto v = Vertices(objects.back());
    // The outline repeats its first corner as its last vertex, so a square has five vertices.
    ASSERT_EQ(v.size(), size_t(c.sides + 1));
    EXPECT_NEAR(v.front().x, 100, 1e-9);
    EXPECT_NEAR(v.front().y, -20 + c.r, 1e-9);
    EXPECT_NEAR(v.back().x, v.front().x, 1e-9);
    EXPECT_NEAR(v.back().y, v.front().y, 1e-9);
    for (size_t i = 1; i < v.size(); ++i) {
      EXPECT_NEAR(std::hypot(v[i].x - 100, v[i].y + 20), c.r, 1e-9);
      // Counter-clockwise from the top.
      const double a = std::atan2(v[i].y + 20, v[i].x - 100) * 180 / M_PI;
      // atan2 answers between -180 and 180 while the expected angle grows past 360, so the
      // difference is folded by whole turns. For the square's second step the expected angle is
      // 270 and atan2 gives -90; the difference of -360 folds to 0.
      EXPECT_NEAR(std::remainder(a - (90 + 360.0 * double(i) / c.sides), 360), 0, 1e-9);
    }
  }
  const size_t before = LayerObjects().size();
  // Fewer than three sides, or a mode other than 1 and 2, makes no object, yet the call itself
  // still succeeds.
  for (auto [sides, mode] : {std::pair<int16_t, int16_t>{2, 1}, {5, 3}, {5, 0}}) {
    YDPluginLibraryArgTable t;
    Real(t, 2, 10);
    Short(t, 3, sides);
    Short(t, 4, mode);
    ASSERT_TRUE(Call("RegularPolygon", t));
  }
  EXPECT_EQ(LayerObjects().size(), before);
}

TEST_F(RoutineTest, BooleansMakeNewClosedPolygons) {
  KDObjectHandle a = MakePolygon({{0, 0, 0, 0}, {0, 10, 0, 0}, {10, 10, 0, 0}, {10, 0, 0, 0}});
  KDObjectHandle b = MakePolygon({{5, 5, 0, 0}, {5, 15, 0, 0}, {15, 15, 0, 0}, {15, 5, 0, 0}});
  KDObjectHandle far = MakePolygon({{50, 50, 0, 0}, {50, 60, 0, 0}, {60, 60, 0, 0}});
  KDObjectHandle touching = MakePolygon({{10, 10, 0, 0}, {10, 20, 0, 0}, {20, 20, 0, 0}, {20, 10, 0, 0}});
  KDObjectHandle inside = MakePolygon({{2, 2, 0, 0}, {2, 4, 0, 0}, {4, 4, 0, 0}, {4, 2, 0, 0}});
  // A vertex count of 0 stands for a null result. The squares a and b share x 5 to 10, their union
  // has 8 corners, and a without b is an L with 6. Subtracting a polygon that is apart, or touches
  // only at the corner (10, 10), gives all of a. Subtracting one that lies inside would leave a
  // hole, and the result is null.
  const struct {
    const char* name;
    KDObjectHandle first, second;
    size_t vertices;
    double minX, maxX;
  } cases[] = {{"ClipPolygon", a, b, 4, 5, 10},     {"CombinePolygons", a, b, 8, 0, 15},
               {"SubtractPolygon", a, b, 6, 0, 10}, {"ClipPolygon", a, nullptr, 0, 0, 0},
               {"SubtractPolygon", a, far, 4, 0, 10},   {"SubtractPolygon", a, touching, 4, 0, 10},
               {"SubtractPolygon", a, inside, 0, 0, 0}, {"SubtractPolygon", inside, a, 0, 0, 0},
               {"SubtractPolygon", a, a, 0, 0, 0},      {"ClipPolygon", a, far, 0, 0, 0}};
  for (const auto& c : cases) {
    YDPluginLibraryArgTable t;
    Handle(t, 0, c.first);
    Handle(t, 1, c.second);
    Real(t, 2, 0.001);
    // Counted anew for every row, because polygons made by earlier rows stay on the layer.
    const size_t before = LayerObjects().size();
    ASSERT_TRUE(Call(c.name, t));
    EXPECT_EQ(Rec(t, 11).type, 25);
    KDObjectHandle made = Rec(t, 11).value.handle;
    if (c.vertices == 0) {
      EXPECT_EQ(made, nullptr) << c.name;
      EXPECT_EQ(LayerObjects().size(), before);
      continue;
    }
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_TRUE(IsClosed(made));
    const auto v = Vertices(made);
    ASSERT_EQ(v.size(), c.vertices) << c.name;
    double lo = 1e9, hi = -1e9;
    for (const auto& p : v) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    EXPECT_NEAR(lo, c.minX, 1e-9);
    EXPECT_NEAR(hi, c.maxX, 1e-9);
  }
  // The operands stay as they were.
  EXPECT_EQ(Vertices(a).size(), 4u);
  EXPECT_EQ(Vertices(b).front().x, 5);
}

TEST_F(RoutineTest, ArcPolylineOfADenseCircle) {
  std::vector<PolyVertex> pts;
  // Points 4 degrees apart on radius 50 leave chords that miss the circle by 50 * (1 - cos 2
  // degrees), about 0.03. That is far below the tolerance of 0.5, so runs of them can merge into
  // arcs.
  for (int i = 0; i < 90; ++i) {
    const double a = i * 4 * M_PI / 180;
    pts.push_back({50 * std::cos(a), 50 * std::sin(a), 0, 0});
  }
  KDObjectHandle circle = MakePolygon(pts);
  YDPluginLibraryArgTable t;
  Handle(t, 0, circle);
  Real(t, 1, 0.5);
  ASSERT_TRUE(Call("ConvertToArcPolyline", t));
  KDObjectHandle q = Rec(t, 11).value.handle;
  ASSERT_NE(q, nullptr);
  const auto v = Vertices(q);
  EXPECT_LT(v.size(), 20u);
  size_t arcs = 0;
  for (const auto& p : v)
    if (p.kind == 3) {
      ++arcs;
      EXPECT_NEAR(p.radius, 50, 0.5);
    } else {
      EXPECT_NEAR(std::hypot(p.x, p.y), 50, 0.5);
    }
  EXPECT_GE(arcs, 2u);
  EXPECT_EQ(Vertices(circle).size(), 90u);
  YDPluginLibraryArgTable none;
  // A null polygon is no failure of the call: the result still has the handle type and holds null.
  Handle(none, 0, nullptr);
  Real(none, 1, 0.5);
  ASSERT_TRUE(Call("ConvertToArcPolyline", none));
  EXPECT_EQ(Rec(none, 11).type, 25);
  EXPECT_EQ(Rec(none, 11).value.handle, nullptr);
}

}  // namespace

namespace {

// Gives the same time on every call, so that stipples depending on the current second come out
// alike. Only its constancy matters to the tests.
std::time_t FixedClock() { return 1766131200; }

// Adds the pinned clock and a one-line way to run the stipple routine. Tests that compare two runs
// shape by shape rely on the clock: without it a change of second between the runs could change
// the shapes.
class StippleTest : public RoutineTest {
 protected:
  void SetUp() override {
    RoutineTest::SetUp();
    Geomkit::Platform::SetTimeSource(&FixedClock);
  }
  void TearDown() override {
    // The time source outlives the fixture object, so FixedClock is taken out here before the base
    // class tears down, the reverse of the order in SetUp.
    Geomkit::Platform::SetTimeSource(nullptr);
    RoutineTest::TearDown();
  }
  // Fills records 0 to 8 in the order of the parameters and returns the handle from record 11,
  // which may be null. The checks use EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  KDObjectHandle Stipple(KDObjectHandle profile, int16_t type, int16_t density, int16_t clip, double minSize,
                         double maxSize, double minAspect, double maxAspect, bool rotate) {
    YDPluginLibraryArgTable t;
    Handle(t, 0, profile);
    Short(t, 1, type);
    Short(t, 2, density);
    Short(t, 3, clip);
    Real(t, 4, minSize);
    Real(t, 5, maxSize);
    Real(t, 6, minAspect);
    Real(t, 7, maxAspect);
    Rec(t, 8).type = kArgBool;
    Rec(t, 8).value.boolean = rotate;
    EXPECT_TRUE(Call("Stipple", t));
    EXPECT_EQ(Rec(t, 11).type, 25);
    return Rec(t, 11).value.handle;
  }
  WorldRect Bounds(KDObjectHandle h) {
    WorldRect r{};
    JD_GetObjectBounds(gHostCallBack, h, &r);
    return r;
  }
};

TEST_F(StippleTest, ShapesInsideTheProfileInMillimetreAndInchDocuments) {
  // The same 100 x 100 square; sizes 5 to 10 document units. In an inch
  // document those are 127 to 254 mm in a profile of 100 inches.
  for (double upi : {25.4, 1.0}) {
    // With 25.4 units per inch a document unit is 1 mm; with 1 unit per inch it is 25.4 mm. Host
    // coordinates stay in millimetres, so the square and all expected sizes are scaled by this
    // factor, while the sizes passed to the routine are not.
    SetUnitsPerInch(upi);
    const double unit = 25.4 / upi;
    KDObjectHandle square =
        MakePolygon({{0, 0, 0, 0}, {0, 100 * unit, 0, 0}, {100 * unit, 100 * unit, 0, 0}, {100 * unit, 0, 0, 0}});
    KDObjectHandle g = Stipple(square, 3, 20, 1, 5, 10, 1, 1, false);
    ASSERT_NE(g, nullptr);
    const auto shapes = Members(g);
    ASSERT_GT(shapes.size(), 3u) << upi;
    double area = 0;
    for (KDObjectHandle s : shapes) {
      const WorldRect b = Bounds(s);
      const double w = b.right - b.left, h = b.top - b.bottom;
      EXPECT_GE(w, 5 * unit - 1e-6) << upi;
      EXPECT_LE(w, 10 * unit + 1e-6) << upi;
      EXPECT_NEAR(w, h, 1e-6);  // aspect ratio 1
      EXPECT_GE(b.left, -1e-9);
      EXPECT_LE(b.right, 100 * unit + 1e-9);
      EXPECT_GE(b.bottom, -1e-9);
      EXPECT_LE(b.top, 100 * unit + 1e-9);
      // The box area equals the shape's area only because these are rectangles drawn without
      // rotation. Overlaps between shapes are counted twice.
      area += w * h;
    }
    // Covered at least the asked 20 percent, and not much more than one
    // shape beyond it.
    EXPECT_GE(area, 0.2 * 10000 * unit * unit);
    // In the millimetre run the sum must lie between 2000 and 2100: the target, plus at most one
    // largest shape of 10 x 10.
    EXPECT_LE(area, 0.2 * 10000 * unit * unit + 100 * unit * unit + 1e-6);
  }
}

// Without the units-per-inch preference the sizes are read as inches (the
// factor 1), unlike the module's other lengths, which then stay unchanged.
TEST_F(StippleTest, SizesAreInchesWhenTheUnitsCannotBeRead) {
  host->Doc().ChangeState().preferences.erase(152);
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {0, 1000, 0, 0}, {1000, 1000, 0, 0}, {1000, 0, 0, 0}});
  KDObjectHandle g = Stipple(square, 3, 10, 1, 2, 3, 1, 1, false);
  ASSERT_NE(g, nullptr);
  const auto shapes = Members(g);
  ASSERT_FALSE(shapes.empty());
  for (KDObjectHandle s : shapes) {
    const WorldRect b = Bounds(s);
    EXPECT_GE(b.right - b.left, 2 * 25.4 - 1e-6);
    EXPECT_LE(b.right - b.left, 3 * 25.4 + 1e-6);
  }
  violations.clear();  // the host reports the missing preference
}

TEST_F(StippleTest, KindsFallbackAndRepeatability) {
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {0, 50, 0, 0}, {50, 50, 0, 0}, {50, 0, 0, 0}});
  // Kind 7: an empty group.
  KDObjectHandle none = Stipple(square, 7, 20, 0, 2, 4, 1, 1, false);
  // An unknown kind gives a group without members, which differs from the null returned at the end
  // of this test for an unusable profile.
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(Members(none).empty());
  // Density 0: the one fallback shape, clipped (a polygon for a rectangle
  // kind that is cut, or its box when it lies inside).
  KDObjectHandle one = Stipple(square, 3, 0, 0, 2, 4, 1, 1, false);
  EXPECT_EQ(Members(one).size(), 1u);
  // Hexagons from shape type 65.
  KDObjectHandle hex = Stipple(square, 65, 10, 1, 4, 6, 1, 1, false);
  const auto hexes = Members(hex);
  ASSERT_FALSE(hexes.empty());
  for (KDObjectHandle h : hexes) EXPECT_EQ(Vertices(h).size(), 6u);
  // Equal sizes and aspect 1: circles as full arcs, whatever the rotation flag.
  KDObjectHandle circles = Stipple(square, 4, 10, 1, 4, 4, 1, 1, true);
  for (KDObjectHandle c : Members(circles)) {
    double start = -1, sweep = 0, rx = 0, ry = 0;
    WorldPt centre{};
    JD_GetArcInfo(gHostCallBack, c, &start, &sweep, &centre, &rx, &ry);
    EXPECT_EQ(sweep, 360);
    EXPECT_NEAR(rx, 2, 1e-9);
    EXPECT_GE(centre.x - 2, -1e-9);
    EXPECT_LE(centre.x + 2, 50 + 1e-9);
  }
  // Clipped ovals all come out as polygons inside the profile.
  KDObjectHandle cut = Stipple(square, 4, 20, 2, 6, 12, 0.5, 1, true);
  for (KDObjectHandle c : Members(cut)) {
    for (const auto& v : Vertices(c)) {
      EXPECT_GE(v.x, -1e-6);
      EXPECT_LE(v.x, 50 + 1e-6);
      EXPECT_GE(v.y, -1e-6);
      EXPECT_LE(v.y, 50 + 1e-6);
    }
  }
  // The same second, the same arguments: the same shapes.
  KDObjectHandle a = Stipple(square, 3, 20, 1, 2, 6, 0.5, 2, true);
  KDObjectHandle b = Stipple(square, 3, 20, 1, 2, 6, 0.5, 2, true);
  const auto ma = Members(a), mb = Members(b);
  ASSERT_EQ(ma.size(), mb.size());
  for (size_t i = 0; i < ma.size(); ++i) {
    EXPECT_EQ(Bounds(ma[i]).left, Bounds(mb[i]).left);
    EXPECT_EQ(Bounds(ma[i]).top, Bounds(mb[i]).top);
  }
  // Lines of size 0: none accepted, one zero-length fallback.
  KDObjectHandle lines = Stipple(square, 2, 20, 0, 0, 0, 1, 1, false);
  ASSERT_EQ(Members(lines).size(), 1u);
  // A profile of another kind: no group.
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{10, 10});
  EXPECT_EQ(Stipple(line, 3, 20, 0, 2, 4, 1, 1, false), nullptr);
  EXPECT_EQ(Stipple(nullptr, 3, 20, 0, 2, 4, 1, 1, false), nullptr);
}

// Three points on one line enclose no area, so no random point can fall inside. The search for one
// has to give up by itself; if it did not, this test would hang rather than fail.
TEST_F(StippleTest, AProfileWithoutInteriorEndsInsteadOfDrawingForEver) {
  KDObjectHandle flat = MakePolygon({{0, 0, 0, 0}, {10, 0, 0, 0}, {20, 0, 0, 0}});
  KDObjectHandle g = Stipple(flat, 3, 50, 1, 1, 2, 1, 1, false);
  ASSERT_NE(g, nullptr);
  // No shape passes the region test: only the untested fallback remains.
  EXPECT_LE(Members(g).size(), 1u);

}

}  // namespace

namespace {

TEST_F(StippleTest, PolygonVerticesWalkTheBorderCellsOfTheirBox) {
  // Each vertex lies in its own border cell of a w x h box (top-left corner
  // x0, y0 unknown), pushed outward by one cell from the box centre. With the
  // size fixed, every vertex bounds x0 and y0; all of them together must
  // leave some corner that fits them all.
  struct Row {
    int16_t type;
    int columns, rows;
    std::vector<std::pair<int, int>> cells;  // (column, row), rows counting down
  };
  // The cells run clockwise round the border, starting at the top left. The middle cell of the 3 x
  // 3 grid must stay out of the list: its offset from the box centre is 0, and the division by len
  // below would break.
  const Row table[] = {
      {55, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}},
      {65, 3, 2, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
      {85, 3, 3, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
      {105, 4, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
  };
  // Equal smallest and largest sizes together with aspect 1 fix the box at 6 x 6, which leaves
  // only its corner unknown.
  const double w = 6, h = 6;
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {0, 200, 0, 0}, {200, 200, 0, 0}, {200, 0, 0, 0}});
  for (const Row& row : table) {
    KDObjectHandle g = Stipple(square, row.type, 10, 1, w, w, 1, 1, false);
    ASSERT_NE(g, nullptr);
    const auto shapes = Members(g);
    ASSERT_GT(shapes.size(), 5u) << row.type;
    const double cw = w / row.columns, ch = h / row.rows;
    for (KDObjectHandle s : shapes) {
      const auto v = Vertices(s);
      ASSERT_EQ(v.size(), row.cells.size()) << row.type;
      // Every shape has a corner of its own, so the interval starts wide open for each one and is
      // narrowed by each vertex.
      double x0lo = -1e9, x0hi = 1e9, y0lo = -1e9, y0hi = 1e9;
      for (size_t k = 0; k < v.size(); ++k) {
        const auto [i, j] = row.cells[k];
        // The unit vector from the box centre to the cell centre, with y counted downward. For
        // type 55 the cells are 2 x 3; cell (0, 0) has the offset (-2, -1.5) and length 2.5, so
        // the vector is (-0.8, -0.6) and the vertex moves 1.6 to the left and 1.8 up.
        const double ex = cw / 2 + i * cw - w / 2, ey = ch / 2 + j * ch - h / 2, len = std::hypot(ex, ey);
        const double ux = ex / len, uy = ey / len;
        // x = x0 + (i + t) cw + ux cw and y = y0 - (j + t') ch - uy ch, t, t' in [0, 1].
        x0lo = std::max(x0lo, v[k].x - (i + 1 + ux) * cw);
        x0hi = std::min(x0hi, v[k].x - (i + ux) * cw);
        // The lower and upper ends swap roles compared with x, because rows count down while y
        // grows upward: t' = 0 gives the lowest possible y0 and t' = 1 the highest.
        y0lo = std::max(y0lo, v[k].y + (j + uy) * ch);
        y0hi = std::min(y0hi, v[k].y + (j + 1 + uy) * ch);
      }
      // An empty interval would mean that no single box corner explains all the vertices, for
      // example when they come in another order.
      EXPECT_LE(x0lo, x0hi + 1e-9) << row.type;
      EXPECT_LE(y0lo, y0hi + 1e-9) << row.type;
    }
  }
}

// A polygon try, like every try, first draws a point inside the profile;
// the outline is then built around a point of its own: the same seed gives
// the polygon that an interior point followed by the polygon's own drawing
// gives.
TEST_F(StippleTest, APolygonTryDrawsItsInteriorPointFirst) {
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {0, 200, 0, 0}, {200, 200, 0, 0}, {200, 0, 0, 0}});
  Geomkit::CStippler made, expected;
  // Both objects get the same settings and profile before the seed is set, so that nothing but the
  // drawing itself uses up random numbers.
  for (Geomkit::CStippler* s : {&made, &expected}) {
    s->Configure(55, 10, 0, 6, 6, 1, 1, false);
    ASSERT_TRUE(s->LoadProfile(square));
  }
  std::srand(11);
  const auto shape = made.MakeShape(1e12);
  ASSERT_NE(shape, nullptr);
  // The same seed restarts the sequence that MakeShape used.
  std::srand(11);
  WorldPt P{};
  // P is not used afterwards; the call is needed for the random numbers it consumes. Without it
  // the polygon below would be built from an earlier place in the sequence and would not match.
  ASSERT_TRUE(expected.GetProfile().GetRandomInteriorPoint(P, 0.0001));
  Geomkit::CPolyStipple poly;
  double w = 0, h = 0;
  expected.BuildRandomPolygon(poly, w, h);
  // A precondition of the comparison: a polygon smaller than half its box would not be the one
  // MakeShape kept. Another seed or shape type may break it.
  ASSERT_GE(poly.GetArea(), w * h / 2);  // the first try is taken
  // The cast is unchecked and holds only because type 55 makes a polygon stipple. The reference
  // points into shape, which must live until the loop has ended.
  const auto& got = static_cast<const Geomkit::CPolyStipple&>(*shape).outline;
  ASSERT_EQ(got.GetVertexCount(), poly.outline.GetVertexCount());
  for (size_t k = 0; k < got.GetVertexCount(); ++k) {
    EXPECT_DOUBLE_EQ(got.GetVertex(k).x, poly.outline.GetVertex(k).x) << k;
    EXPECT_DOUBLE_EQ(got.GetVertex(k).y, poly.outline.GetVertex(k).y) << k;
  }
}

// Clipped to the profile, every oval is a polygon, also the ones wholly
// inside, whose outline crosses nothing; an oval that holds the whole
// profile is cut down to the profile.
TEST_F(StippleTest, ClippedOvalsInsideAndAroundTheProfile) {
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {0, 100, 0, 0}, {100, 100, 0, 0}, {100, 0, 0, 0}});
  // The two calls differ only in the clip argument. With the clock pinned they place the same
  // ovals in the same order, so plain[i] and cut[i] describe one oval before and after clipping.
  const auto plain = Members(Stipple(square, 4, 5, 0, 2, 3, 1, 1, false));
  const auto cut = Members(Stipple(square, 4, 5, 2, 2, 3, 1, 1, false));
  ASSERT_GT(plain.size(), 3u);
  ASSERT_EQ(cut.size(), plain.size());
  size_t whole = 0;
  for (size_t i = 0; i < cut.size(); ++i) {
    EXPECT_EQ(gSDK->GetObjectType(cut[i]), 5);
    EXPECT_GT(Vertices(cut[i]).size(), 3u);
    const WorldRect a = Bounds(plain[i]), b = Bounds(cut[i]);
    // Only ovals clear of the border keep their extent, so the others are left out. The allowance
    // of 0.05 covers the polygon's straight sides, which may fall slightly short of the curve.
    if (a.left > 0 && a.right < 100 && a.bottom > 0 && a.top < 100) {
      ++whole;
      EXPECT_NEAR(b.left, a.left, 0.05);
      EXPECT_NEAR(b.right, a.right, 0.05);
      EXPECT_NEAR(b.top, a.top, 0.05);
      EXPECT_NEAR(b.bottom, a.bottom, 0.05);
    }
  }
  // Keeps the loop from passing without having compared a single whole oval.
  EXPECT_GT(whole, 0u);
  KDObjectHandle small = MakePolygon({{0, 0, 0, 0}, {0, 10, 0, 0}, {10, 10, 0, 0}, {10, 0, 0, 0}});
  // Density 0 gives just the one fallback shape. Its radius of 200 exceeds the square's diagonal
  // of about 14, so it covers the whole profile from any centre within it.
  const auto around = Members(Stipple(small, 4, 0, 2, 400, 400, 1, 1, false));
  ASSERT_EQ(around.size(), 1u);
  const WorldRect r = Bounds(around[0]);
  EXPECT_NEAR(r.left, 0, 1e-9);
  EXPECT_NEAR(r.right, 10, 1e-9);
  EXPECT_NEAR(r.bottom, 0, 1e-9);
  EXPECT_NEAR(r.top, 10, 1e-9);
}

// An oval or a rectangle is a profile too, read through its polygon.
TEST_F(StippleTest, TrianglesInAnOvalProfile) {
  // The rectangle lists top, left, bottom, right, so this oval is 80 wide and 40 high with its
  // lower left corner at the origin.
  KDObjectHandle oval = JD_CreateOval(gHostCallBack, WorldRect{40, 0, 0, 80});
  KDObjectHandle box = JD_CreateRectangle(gHostCallBack, WorldRect{40, 0, 0, 80});
  ASSERT_NE(Stipple(box, 35, 20, 1, 6, 10, 1, 1, false), nullptr);
  EXPECT_FALSE(Members(Stipple(box, 35, 20, 1, 6, 10, 1, 1, false)).empty());
  KDObjectHandle g = Stipple(oval, 35, 20, 1, 6, 10, 1, 1, false);
  ASSERT_NE(g, nullptr);
  const auto shapes = Members(g);
  ASSERT_FALSE(shapes.empty());
  for (KDObjectHandle s : shapes) {
    const auto v = Vertices(s);
    ASSERT_EQ(v.size(), 3u);
    double lo = 1e9, hi = -1e9, bottom = 1e9, top = -1e9;
    for (const auto& p : v) lo = std::min(lo, p.x), hi = std::max(hi, p.x), bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    // Half the cross product of two edges; the absolute value makes it independent of the
    // direction of the corners. A positive area rules out triangles whose corners coincide or lie
    // on one line.
    const double area = std::fabs((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y)) / 2;
    EXPECT_GT(area, 0);
    // Inside the oval's box.
    EXPECT_GE(lo, -1e-6);
    EXPECT_LE(hi, 80 + 1e-6);
    EXPECT_GE(bottom, -1e-6);
    EXPECT_LE(top, 40 + 1e-6);
  }
}

}  // namespace
