// Centroids, points along outlines and points inside them, through the
// host, checked against Boost.Geometry.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <random>

#include "GeomkitTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace {

using namespace YDFC::ExtensionSupport;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;

// The helpers below call the module through an argument table: the arguments go in the records
// from 0 up, the answer comes back in record 11. Out arguments are filled with the caller's values
// before the call, so a test can tell whether a refused call wrote to them.
class MeasureTest : public GeomkitHostTest {
 protected:
  // x and y travel both ways: they seed records 1 and 2 and are read back whatever the answer.
  // Passing 7 and 8 and finding them again after false shows that nothing was written.
  bool Centroid(KDObjectHandle h, double& x, double& y) {
    YDPluginLibraryArgTable t;
    Rec(t, 0).type = kArgHandle;
    Rec(t, 0).value.handle = h;
    Rec(t, 1).type = kArgRealOut;
    Rec(t, 1).value.real = x;
    Rec(t, 2).type = kArgRealOut;
    Rec(t, 2).value.real = y;
    EXPECT_TRUE(Call("Centroid", t));
    EXPECT_EQ(Rec(t, 11).type, 16);
    x = Rec(t, 1).value.real;
    y = Rec(t, 2).value.real;
    return Rec(t, 11).value.boolean;
  }
  // Seeds the point and the tangent like Centroid does. The distance is in document units, not
  // always in millimetres.
  bool Along(KDObjectHandle h, double dist, WorldPt3& pt, WorldPt3& tangent) {
    YDPluginLibraryArgTable t;
    Rec(t, 0).type = kArgHandle;
    Rec(t, 0).value.handle = h;
    Rec(t, 1).type = kArgReal;
    Rec(t, 1).value.real = dist;
    Rec(t, 2).type = kArgVectorOut;
    Rec(t, 2).value.point3 = pt;
    Rec(t, 3).type = kArgVectorOut;
    Rec(t, 3).value.point3 = tangent;
    EXPECT_TRUE(Call("PointAlongPoly", t));
    pt = Rec(t, 2).value.point3;
    tangent = Rec(t, 3).value.point3;
    return Rec(t, 11).value.boolean;
  }
  // The point itself is the answer, with no flag for failure beside it, so callers have to judge
  // the coordinates.
  WorldPt3 Inside(KDObjectHandle h) {
    YDPluginLibraryArgTable t;
    Rec(t, 0).type = kArgHandle;
    Rec(t, 0).value.handle = h;
    EXPECT_TRUE(Call("GetPtInPoly", t));
    EXPECT_EQ(Rec(t, 11).type, 14);
    return Rec(t, 11).value.point3;
  }
  // Copies only x and y, so it suits straight-edged outlines alone. bg::correct closes the ring
  // and turns it to Boost's orientation, which lets callers pass either winding without repeating
  // the first vertex.
  static BPolygon Boost(const std::vector<PolyVertex>& v) {
    BPolygon b;
    for (const auto& p : v) bg::append(b.outer(), BPoint(p.x, p.y));
    bg::correct(b);
    return b;
  }
};

TEST_F(MeasureTest, CentroidsOfTheExamples) {
  // The second square is the first with its winding reversed: the sign of the area must cancel
  // out. The L is a 4 by 1 bar plus a 1 by 3 bar, so x = (4 * 2 + 3 * 0.5) / 7 = 19/14, and y is
  // the same by symmetry.
  const struct {
    std::vector<PolyVertex> pts;
    double x, y;
  } cases[] = {{{{0, 0, 0, 0}, {4, 0, 0, 0}, {4, 4, 0, 0}, {0, 4, 0, 0}}, 2, 2},
               {{{0, 0, 0, 0}, {0, 4, 0, 0}, {4, 4, 0, 0}, {4, 0, 0, 0}}, 2, 2},
               {{{0, 0, 0, 0}, {4, 0, 0, 0}, {4, 1, 0, 0}, {1, 1, 0, 0}, {1, 4, 0, 0}, {0, 4, 0, 0}}, 19.0 / 14, 19.0 / 14}};
  for (const auto& c : cases) {
    double x = -1, y = -1;
    ASSERT_TRUE(Centroid(MakePolygon(c.pts), x, y));
    EXPECT_NEAR(x, c.x, 1e-12);
    EXPECT_NEAR(y, c.y, 1e-12);
  }
  // No area: no centroid, the values stay (never a division by zero).
  double x = 7, y = 8;
  EXPECT_FALSE(Centroid(MakePolygon({{0, 0, 0, 0}, {5, 5, 0, 0}, {10, 10, 0, 0}}), x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  // An area too large for a double: no centroid either, where the division
  // would answer true with values that are not numbers.
  EXPECT_FALSE(Centroid(MakePolygon({{0, 0, 0, 0}, {1e300, 0, 0, 0}, {1e300, 1e300, 0, 0}}), x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{10, 10});
  EXPECT_FALSE(Centroid(line, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_FALSE(Centroid(nullptr, x, y));
  // WorldRect takes top, left, bottom, right and WorldPt takes y first. The pivot is therefore x
  // 20, y 10, the rectangle's own centre, and turning about it must leave the centroid there.
  KDObjectHandle rect = JD_CreateRectangle(gHostCallBack, WorldRect{20, 10, 0, 30});
  JD_RotateObject(gHostCallBack, rect, WorldPt{10, 20}, 30);
  ASSERT_TRUE(Centroid(rect, x, y));
  EXPECT_NEAR(x, 20, 1e-9);
  EXPECT_NEAR(y, 10, 1e-9);
  KDObjectHandle circle = JD_CreateArc(gHostCallBack, WorldRect{15, -5, 5, 5}, 0, 360);
  ASSERT_TRUE(Centroid(circle, x, y));
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 10, 1e-9);
  // A curve is weighed through the host's polygon of it; when the host makes
  // none, no centroid is found and the values stay.
  KDObjectHandle quarter = JD_CreateArc(gHostCallBack, WorldRect{15, -5, 5, 5}, 0, 90);
  // This success comes before the routine is replaced, so the false further down can only be due
  // to the missing polygon. It also overwrites x and y, which is why they are set to 7 and 8
  // again.
  ASSERT_TRUE(Centroid(quarter, x, y));
  host->Routines().Set<YDFC::Routines::Info::ConvertToPolygonRes>(
      [](KDObjectHandle, bool, int16_t) -> KDObjectHandle { return nullptr; });
  x = 7, y = 8;
  EXPECT_FALSE(Centroid(quarter, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST_F(MeasureTest, CentroidsAgreeWithBoostGeometry) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> r(2, 20), jitter(-0.3, 0.3);
  for (int k = 0; k < 40; ++k) {
    std::vector<PolyVertex> v;
    const int n = 3 + k % 9;
    for (int i = 0; i < n; ++i) {
      // The jitter of at most 0.3 keeps neighbouring corners at least 0.4 of a step apart in
      // angle. Their order around the centre never changes, and the outline cannot cross itself.
      const double a = -(i + 0.5 + jitter(rng)) * 2 * M_PI / n;  // either orientation
      const double rad = r(rng);
      v.push_back({100 + rad * std::cos(a), -40 + rad * std::sin(a), 0, 0});
    }
    if (k % 2) std::reverse(v.begin(), v.end());
    BPoint c;
    bg::centroid(Boost(v), c);
    double x = 0, y = 0;
    ASSERT_TRUE(Centroid(MakePolygon(v), x, y));
    EXPECT_NEAR(x, c.x(), 1e-9);
    EXPECT_NEAR(y, c.y(), 1e-9);
  }
}

TEST_F(MeasureTest, PointsAlongTheWalkedOutline) {
  KDObjectHandle open = MakePolygon({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}}, false);
  // The edges are 10, 10 and about 14.14 long, the last one leading back to the start although the
  // polygon is open. Distance 25 is thus 5 along that closing edge. At 10, exactly on a corner,
  // the tangent is still that of the edge ending there, and -3 extends the first edge backwards.
  const struct {
    double dist;
    double x, y, tx, ty;
  } cases[] = {{0, 0, 0, 1, 0},
               {10, 10, 0, 1, 0},
               {-3, -3, 0, 1, 0},
               {15, 10, 5, 0, 1},
               {25, 10 - 5 / std::sqrt(2.0), 10 - 5 / std::sqrt(2.0), -1 / std::sqrt(2.0), -1 / std::sqrt(2.0)}};
  for (const auto& c : cases) {
    WorldPt3 pt{9, 9, 9}, tan{9, 9, 9};
    ASSERT_TRUE(Along(open, c.dist, pt, tan)) << c.dist;
    EXPECT_NEAR(pt.x, c.x, 1e-9) << c.dist;
    EXPECT_NEAR(pt.y, c.y, 1e-9) << c.dist;
    EXPECT_EQ(pt.z, 0);
    EXPECT_NEAR(tan.x, c.tx, 1e-9) << c.dist;
    EXPECT_NEAR(tan.y, c.ty, 1e-9) << c.dist;
  }
  WorldPt3 pt{9, 9, 9}, tan{9, 9, 9};
  // The whole walk is about 34.14 long, closing edge included, so 40 lies past its end.
  EXPECT_FALSE(Along(open, 40, pt, tan));
  EXPECT_EQ(pt.x, 9);
  // In an inch document the distance and the point are in inches.
  SetUnitsPerInch(1);
  // The vertices stay in millimetres: 254 is 10 inches. A distance of 12 uses up the first edge
  // and goes 2 inches up the second.
  KDObjectHandle mm = MakePolygon({{0, 0, 0, 0}, {254, 0, 0, 0}, {254, 254, 0, 0}}, false);
  ASSERT_TRUE(Along(mm, 12, pt, tan));
  EXPECT_NEAR(pt.x, 10, 1e-9);
  EXPECT_NEAR(pt.y, 2, 1e-9);
}

TEST_F(MeasureTest, AlongAgreesWithBoostGeometryInterpolation) {
  using Line = bg::model::linestring<BPoint>;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> c(-50, 50);
  for (int k = 0; k < 20; ++k) {
    std::vector<PolyVertex> v;
    Line line;
    for (int i = 0; i < 6; ++i) {
      v.push_back({c(rng), c(rng), 0, 0});
      bg::append(line, BPoint(v.back().x, v.back().y));
    }
    // The polygon is walked back to its first vertex, so the reference line needs the closing edge
    // too. Without it the lengths, and every point on that last edge, would differ.
    bg::append(line, BPoint(v.front().x, v.front().y));
    const double len = bg::length(line);
    KDObjectHandle h = MakePolygon(v);
    for (double f : {0.1, 0.37, 0.5, 0.93}) {
      BPoint expected;
      bg::line_interpolate(line, f * len, expected);
      WorldPt3 pt{}, tan{};
      ASSERT_TRUE(Along(h, f * len, pt, tan));
      EXPECT_NEAR(pt.x, expected.x(), 1e-9);
      EXPECT_NEAR(pt.y, expected.y(), 1e-9);
      EXPECT_NEAR(std::hypot(tan.x, tan.y), 1, 1e-12);
    }
  }
}

TEST_F(MeasureTest, PointInsideSquareCShapeAndMovedOrigin) {
  const std::vector<PolyVertex> square{{0, 0, 0, 0}, {0, 10, 0, 0}, {10, 10, 0, 0}, {10, 0, 0, 0}};
  WorldPt3 p = Inside(MakePolygon(square));
  EXPECT_NEAR(p.x, 5, 1e-9);
  EXPECT_NEAR(p.y, 5, 1e-9);
  // A C whose centroid lies in its opening.
  const std::vector<PolyVertex> c{{0, 0, 0, 0},   {10, 0, 0, 0}, {10, 2, 0, 0}, {2, 2, 0, 0},
                                  {2, 8, 0, 0},   {10, 8, 0, 0}, {10, 10, 0, 0}, {0, 10, 0, 0}};
  const BPolygon bc = Boost(c);
  BPoint g;
  bg::centroid(bc, g);
  // Guards the premise: the centroid is at x = 212 / 52, about 4.08, and y = 5, inside the
  // opening. If it lay in the shape, answering the centroid would pass and the C would prove
  // nothing.
  ASSERT_FALSE(bg::within(g, bc));
  p = Inside(MakePolygon(c));
  // Many points would be right here, so only membership is tested; bg::within does not count the
  // boundary as inside.
  EXPECT_TRUE(bg::within(BPoint(p.x, p.y), bc)) << p.x << "," << p.y;
  // The user origin moved by (100, 0): 100 less in x.
  gSDK->SetUserOrigin(WorldPt{0, 100});
  // With y first, the origin set above is x 100, y 0, so the square's middle at 5 reads 5 - 100 =
  // -95 while y is unchanged.
  WorldPt3 q = Inside(MakePolygon(square));
  EXPECT_NEAR(q.x, -95, 1e-9);
  EXPECT_NEAR(q.y, 5, 1e-9);
}

}  // namespace
