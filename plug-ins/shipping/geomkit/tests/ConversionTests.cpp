// Conversions of simple shapes and the revision cloud, through the host.
#include <cmath>

#include "GeomkitTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Platform.h"

namespace {

using namespace YDFC::ExtensionSupport;

// Cloud's billows depend on the clock, so a constant second makes two calls comparable.
std::time_t FixedClock() { return 1766131200; }

// Adds the fixed clock and wrappers for two routines. Both wrappers fill a fresh argument table,
// go through Call and read the answer from record 11.
class ConversionTest : public GeomkitHostTest {
 protected:
  void SetUp() override {
    GeomkitHostTest::SetUp();
    Geomkit::Platform::SetTimeSource(&FixedClock);
  }
  void TearDown() override {
    // Takes FixedClock out again, so that a later test in the same program does not inherit it.
    Geomkit::Platform::SetTimeSource(nullptr);
    GeomkitHostTest::TearDown();
  }
  // The record type is checked even when the answer is a null handle. The checks are EXPECT
  // because gtest's ASSERT macros cannot be used in a function that returns a value.
  KDObjectHandle Convert(KDObjectHandle h) {
    YDPluginLibraryArgTable t;
    t.GetArgument(0).SetHandle(h);
    EXPECT_TRUE(Call("ConvertToPolyline", t));
    EXPECT_EQ(Rec(t, 11).type, 25);
    return Rec(t, 11).value.handle;
  }
  KDObjectHandle Cloud(KDObjectHandle h, double rMin, double rMax, double hf, bool convex) {
    YDPluginLibraryArgTable t;
    t.GetArgument(0).SetHandle(h);
    t.GetArgument(1).SetReal(rMin);
    t.GetArgument(2).SetReal(rMax);
    t.GetArgument(3).SetReal(hf);
    t.GetArgument(4).SetBool(convex);
    t.GetArgument(5).SetBool(false);
    EXPECT_TRUE(Call("Cloud", t));
    return Rec(t, 11).value.handle;
  }
  // Searches the active layer's own list only; an object inside a group would count as gone.
  bool Alive(KDObjectHandle h) {
    for (KDObjectHandle o : LayerObjects())
      if (o == h) return true;
    return false;
  }
};

TEST_F(ConversionTest, ShapesToPolygons) {
  KDObjectHandle poly = MakePolygon({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}});
  // A polygon already is the wanted kind and comes back as the same handle, unlike the line below,
  // which is replaced and leaves the layer.
  EXPECT_EQ(Convert(poly), poly);
  EXPECT_EQ(Vertices(poly).size(), 3u);

  // WorldPt takes y before x, so WorldPt{2, 1} is read back as x 1, y 2.
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{2, 1}, WorldPt{4, 3});
  KDObjectHandle fromLine = Convert(line);
  ASSERT_NE(fromLine, nullptr);
  const auto lv = Vertices(fromLine);
  ASSERT_EQ(lv.size(), 2u);
  EXPECT_EQ(lv[0].x, 1);
  EXPECT_EQ(lv[0].y, 2);
  EXPECT_EQ(lv[1].x, 3);
  EXPECT_FALSE(IsClosed(fromLine));
  EXPECT_FALSE(Alive(line));

  // WorldRect runs top, left, bottom, right: centre (0, 10), radius 5. The polyline starts at the
  // left end (-5, 10), passes the top (0, 15) and reaches the right end (5, 10).
  KDObjectHandle circle = JD_CreateArc(gHostCallBack, WorldRect{15, -5, 5, 5}, 0, 360);
  KDObjectHandle fromCircle = Convert(circle);
  ASSERT_NE(fromCircle, nullptr);
  const auto cv = Vertices(fromCircle);
  ASSERT_EQ(cv.size(), 4u);
  EXPECT_TRUE(IsClosed(fromCircle));
  EXPECT_NEAR(cv[0].x, -5, 1e-9);
  EXPECT_NEAR(cv[0].y, 10, 1e-9);
  EXPECT_EQ(cv[1].kind, 4);
  EXPECT_NEAR(cv[1].y, 15, 1e-9);
  EXPECT_NEAR(cv[1].radius, 5, 1e-9);
  EXPECT_EQ(cv[2].kind, 0);
  EXPECT_NEAR(cv[2].x, 5, 1e-9);
  EXPECT_EQ(cv[3].kind, 4);

  KDObjectHandle quarter = JD_CreateArc(gHostCallBack, WorldRect{10, -10, -10, 10}, 0, 90);
  KDObjectHandle fromArc = Convert(quarter);
  const auto av = Vertices(fromArc);
  ASSERT_EQ(av.size(), 3u);
  EXPECT_FALSE(IsClosed(fromArc));
  EXPECT_NEAR(av[0].x, 10, 1e-9);
  // The middle vertex lies on the arc itself, at 45 degrees: 10 / sqrt(2) is about 7.07. A tangent
  // corner would have x = 10.
  EXPECT_NEAR(av[1].x, 10 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(av[2].y, 10, 1e-9);

  // A null handle and a group both give a null answer, while the call itself still succeeds.
  EXPECT_EQ(Convert(nullptr), nullptr);
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  EXPECT_EQ(Convert(group), nullptr);

  // ConvertToPolygon: a polygon from a copy; the source stays.
  KDObjectHandle rect = JD_CreateRectangle(gHostCallBack, WorldRect{10, 0, 0, 20});
  YDPluginLibraryArgTable t;
  t.GetArgument(0).SetHandle(rect);
  t.GetArgument(1).SetShort(8);
  ASSERT_TRUE(Call("ConvertToPolygon", t));
  KDObjectHandle p = Rec(t, 11).value.handle;
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, rect);
  EXPECT_TRUE(Alive(rect));
  EXPECT_EQ(gSDK->GetObjectType(p), 5);
  double maxX = -1e9;
  for (const auto& v : Vertices(p)) maxX = std::max(maxX, v.x);
  EXPECT_NEAR(maxX, 20, 1e-9);
}

TEST_F(ConversionTest, CloudBillowsFollowTheOutline) {
  KDObjectHandle square = MakePolygon({{0, 0, 0, 0}, {0, 100, 0, 0}, {100, 100, 0, 0}, {100, 0, 0, 0}});
  // Height factor 1: every billow is a half circle of chord 2r.
  KDObjectHandle c = Cloud(square, 5, 5, 1, true);
  ASSERT_NE(c, nullptr);
  const auto v = Vertices(c);
  // The outline is 400 long and a chord is 10, so about 40 billows are expected; 30 leaves room
  // for spacing.
  ASSERT_GT(v.size(), 30u);
  EXPECT_EQ(v[0].x, 0);
  EXPECT_EQ(v[0].y, 0);
  size_t corners = 0;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    // Only kind 0 vertices are billow ends; the arc vertices between them may leave the outline.
    if (v[i].kind != 0) continue;
    ++corners;
    // Billow ends lie on the square's outline.
    const double onEdge = std::min({std::fabs(v[i].x), std::fabs(v[i].x - 100), std::fabs(v[i].y), std::fabs(v[i].y - 100)});
    // For a point such as (100, 40) the four distances are 100, 0, 40 and 60, so the minimum is 0.
    EXPECT_LT(onEdge, 1e-6) << i;
  }
  EXPECT_GT(corners, 30u);
  for (const auto& x : v)
    if (x.kind == 3) EXPECT_GT(x.radius, 0);
  // A small square: fewer than four billows, the half-circle fallback.
  KDObjectHandle small = MakePolygon({{0, 0, 0, 0}, {0, 10, 0, 0}, {10, 10, 0, 0}, {10, 0, 0, 0}});
  // The whole outline is 40 long, less than the radius of 50 asked for.
  KDObjectHandle f = Cloud(small, 50, 50, 0.5, true);
  ASSERT_NE(f, nullptr);
  const auto fv = Vertices(f);
  ASSERT_GE(fv.size(), 4u);
  EXPECT_EQ(fv[1].kind, 3);
  // Too few vertices: nothing.
  EXPECT_EQ(Cloud(MakePolygon({{0, 0, 0, 0}, {5, 0, 0, 0}}), 1, 2, 0.5, true), nullptr);
  EXPECT_EQ(Cloud(nullptr, 1, 2, 0.5, true), nullptr);
  // The same second: the same billows.
  const auto again = Vertices(Cloud(square, 3, 8, 0.6, false));
  // The radius range is open here, 3 to 8, so equal results rest on the unchanged clock and on the
  // square surviving the first call.
  const auto twice = Vertices(Cloud(square, 3, 8, 0.6, false));
  // Must stop the test on a mismatch, since the loop indexes both lists by the first one's size.
  ASSERT_EQ(again.size(), twice.size());
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].x, twice[i].x);
}

}  // namespace
