// Point-in-polygon, line clipping, extents and offsets: the boundary and
// retry rules on tables, point tests against Boost.Geometry away from the
// boundary, and offsets of closed outlines against Clipper's miter offset.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "HostRoutines.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxoffset.h"
#include "kx/kxpolytests.h"

namespace {

// Small tables with hand-worked results fix the rules at edges and for degenerate input, while
// generated shapes compare the routines with independent libraries. The generators have fixed
// seeds, so a failing shape comes up again on the next run. Results come back through reference
// arguments or caller-supplied arrays, and several are preset to a wrong value so that a routine
// that leaves them unwritten is noticed. The clockwise check takes object handles and therefore
// runs in a fixture with the host.
WorldPt P(double x, double y) { return kx_point(x, y); }

// A point on the outline counts as inside and also sets the boundary flag. A point 1e-9 outside
// the left edge is neither, so a tolerance as wide as that would fail here.
TEST(KXPolygonTests, PointInSquare) {
  const WorldPt square[] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
  struct Case {
    WorldPt p;
    bool inside, boundary;
  } cases[] = {{P(5, 5), true, false},  {P(10, 5), true, true}, {P(0, 0), true, true},
               {P(15, 5), false, false}, {P(-1e-9, 5), false, false}, {P(5, 10), true, true},
               // The first ray from here runs exactly through the corner (10, 0).
               {P(10 - 333.0 / 100010 * 10, 10), true, true}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that never writes the flag fails.
    bool boundary = !c.boundary;
    EXPECT_EQ(kx_point_in_polygon(c.p, square, 4, boundary), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(boundary, c.boundary);
  }
  bool boundary = true;
  // Two points make no polygon: the result is false, and the flag, true until now, must be
  // cleared. A null array gives false too.
  EXPECT_FALSE(kx_point_in_polygon(P(1, 1), square, 2, boundary));
  EXPECT_FALSE(boundary);
  EXPECT_FALSE(kx_point_in_polygon(P(1, 1), nullptr, 4, boundary));
}

TEST(KXPolygonTests, RayThroughAVertexIsRetried) {
  // From (5, 5) the first ray heads for (343, -100000); place a vertex on it.
  WorldPt p = P(5, 5);
  // Puts the vertex at about (5.034, -5.0005), below the bottom corners, so the outline stays
  // simple and (5, 5) stays inside.
  double t = 0.0001;
  WorldPt v = P(p.x + t * (343 - p.x), p.y + t * (-100000 - p.y));
  const WorldPt poly[] = {P(0, 0), v, P(10, 0), P(10, 10), P(0, 10)};
  bool boundary = true;
  EXPECT_TRUE(kx_point_in_polygon(p, poly, 5, boundary));
  EXPECT_FALSE(boundary);
  // The notch cuts up from the bottom edge to its tip at (5, 4). The two test points lie straight
  // below and above that tip, so they differ by one crossing of the notch.
  const WorldPt notch[] = {P(0, 0), P(4, 0), P(5, 4), P(6, 0), P(10, 0), P(10, 10), P(0, 10)};
  // (5, 3) lies in the notch, outside.
  EXPECT_FALSE(kx_point_in_polygon(P(5, 3), notch, 7, boundary));
  EXPECT_TRUE(kx_point_in_polygon(P(5, 5), notch, 7, boundary));
}

TEST(KXPolygonTests, PointInPolygonMatchesBoostGeometry) {
  namespace bg = boost::geometry;
  using BPoint = bg::model::d2::point_xy<double>;
  using BPolygon = bg::model::polygon<BPoint, false>;
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int shape = 0; shape < 40; ++shape) {
    // A star: radii vary around the centre, so the outline is simple.
    int n = 5 + shape % 17;
    std::vector<WorldPt> pts;
    BPolygon poly;
    for (int i = 0; i < n; ++i) {
      // The angle rises steadily and the radius lies between 2 and 10, so the outline goes once
      // round the centre without crossing itself.
      double a = 2 * kx_pi * i / n, r = 2 + 8 * unit(gen);
      pts.push_back(P(r * std::cos(a), r * std::sin(a)));
      bg::append(poly.outer(), BPoint(pts.back().x, pts.back().y));
    }
    // Boost's polygon is closed by default and wants its first point repeated at the end;
    // kx_point_in_polygon gets the n points without the repeat.
    bg::append(poly.outer(), BPoint(pts[0].x, pts[0].y));
    bg::correct(poly);
    for (int k = 0; k < 200; ++k) {
      // The square from -12 to 12 reaches beyond the largest radius of 10, so some of the points
      // fall outside the star.
      WorldPt q = P(-12 + 24 * unit(gen), -12 + 24 * unit(gen));
      BPoint bq(q.x, q.y);
      if (bg::distance(bq, poly.outer()) < 1e-6) continue;
      bool boundary = false;
      EXPECT_EQ(kx_point_in_polygon(q, pts.data(), n, boundary), bg::within(bq, poly));
      EXPECT_FALSE(boundary);
    }
  }
}

// The two points stand for an endless line, not a segment: (0, 0) and (1, 1) come back as (0, 0)
// and (10, 10). The horizontal line comes back from left to right whichever way it was given,
// whereas a vertical one keeps its direction, so (5, 7) to (5, 1) ends at y = 0.
TEST(KXPolygonTests, ClipLineToRectangle) {
  struct Case {
    WorldPt a, b;
    bool ok;
    WorldPt p1, p2;
  } cases[] = {{P(-5, 5), P(20, 5), true, P(0, 5), P(10, 5)},
               {P(20, 5), P(-5, 5), true, P(0, 5), P(10, 5)},
               {P(0, 0), P(1, 1), true, P(0, 0), P(10, 10)},
               {P(5, 0), P(5, 1), true, P(5, 0), P(5, 10)},
               {P(5, 7), P(5, 1), true, P(5, 10), P(5, 0)},
               {P(11, 0), P(11, 1), false, P(11, 0), P(11, 1)},
               {P(0, 20), P(20, 21), false, P(0, 20), P(20, 21)},
               // Only the corner (10, 10) is touched.
               {P(0, 20), P(20, 0), false, P(0, 20), P(20, 0)}};
  for (const Case& c : cases) {
    // Copies, because the call overwrites its points. On a miss they must come back unchanged, as
    // the table's false rows expect.
    WorldPt p1 = c.a, p2 = c.b;
    EXPECT_EQ(kx_clip_line_to_rect(10, 10, 0, 0, p1, p2), c.ok);
    EXPECT_NEAR(p1.x, c.p1.x, 1e-9);
    EXPECT_NEAR(p1.y, c.p1.y, 1e-9);
    EXPECT_NEAR(p2.x, c.p2.x, 1e-9);
    EXPECT_NEAR(p2.y, c.p2.y, 1e-9);
  }
}

TEST(KXPolygonTests, ExtentsAndCorners) {
  double a, b, c, d;
  // Without points the result is an inverted box, minimum 1e100 and maximum -1e100, which any
  // ordinary point would then widen correctly. The order is smallest x, largest x, smallest y,
  // largest y.
  kx_points_bounds(nullptr, 3, a, b, c, d);
  EXPECT_EQ(a, 1e100);
  EXPECT_EQ(b, -1e100);
  EXPECT_EQ(c, 1e100);
  EXPECT_EQ(d, -1e100);
  const WorldPt pts[] = {P(3, -1), P(-2, 4), P(1, 1)};
  kx_points_bounds(pts, 3, a, b, c, d);
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(d, 4);
  WorldPt corners[4];
  // The rectangle's values are top 10, left 1, bottom 2 and right 5. The corners run from top left
  // through top right and bottom right to bottom left.
  kx_rect_corners(WorldRect{10, 1, 2, 5}, corners);
  EXPECT_EQ(corners[0].x, 1);
  EXPECT_EQ(corners[0].y, 10);
  EXPECT_EQ(corners[1].x, 5);
  EXPECT_EQ(corners[2].y, 2);
  EXPECT_EQ(corners[3].x, 1);
  EXPECT_EQ(corners[3].y, 2);
}

class KXPolygonHostTest : public kxtest::KXTest {};

// False is not proof of a counter-clockwise polygon: a null handle and a line object give it as
// well.
TEST_F(KXPolygonHostTest, ClockwiseFromTheFirstThreeVertices) {
  CallBackBlock* cb = gHostCallBack;
  auto poly = [&](std::initializer_list<WorldPt> pts) {
    KDObjectHandle h = JD_CreatePolygon(cb);
    for (const WorldPt& p : pts) JD_AddPolyVertex(cb, h, p, 0, 0, true);
    return h;
  };
  EXPECT_FALSE(kx_polygon_is_clockwise(cb, poly({P(0, 0), P(10, 0), P(0, 10)})));
  EXPECT_TRUE(kx_polygon_is_clockwise(cb, poly({P(0, 0), P(0, 10), P(10, 0)})));
  EXPECT_FALSE(kx_polygon_is_clockwise(cb, nullptr));
  EXPECT_FALSE(kx_polygon_is_clockwise(cb, JD_CreateLine(cb, P(0, 0), P(1, 1))));
}

TEST(KXOffsets, EdgeCases) {
  // The normal of an edge along +x lies at -pi/2, which is no exact angle:
  // its x part is cos(-pi/2), not 0; the other axis directions are exact.
  struct Edge {
    WorldPt a, b;
    double dx, dy;
  } edges[] = {{P(0, 0), P(10, 0), std::cos(-kx_pi / 2), -1},
               {P(0, 0), P(0, 10), 1, 0},
               {P(0, 0), P(-10, 0), 0, 1},
               {P(0, 0), P(0, -10), -1, 0}};
  // Each edge starts at the origin and the distance is 1, so the moved start point is the normal
  // itself and can be compared exactly.
  for (const Edge& e : edges) {
    WorldPt a2, b2;
    wp_segment_offset(e.a, e.b, 1, a2, b2);
    EXPECT_EQ(a2.x, e.dx) << e.b.x << " " << e.b.y;
    EXPECT_EQ(a2.y, e.dy) << e.b.x << " " << e.b.y;
  }
  const WorldPt open[] = {P(0, 0), P(10, 0), P(10, 10)};
  WorldPt out[4];
  int32_t n = -1;
  // The ends of an open line move at right angles to their own segment, while the corner goes to
  // where the two moved segments meet: y = -1 and x = 11 give (11, -1).
  wp_polyline_offset(open, 3, false, 1, out, n);
  ASSERT_EQ(n, 3);
  const WorldPt expectOpen[] = {P(0, -1), P(11, -1), P(11, 10)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(out[i].x, expectOpen[i].x, 1e-12);
    EXPECT_NEAR(out[i].y, expectOpen[i].y, 1e-12);
  }
  const WorldPt square[] = {P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
  // Right of the direction of travel is outside for a counter-clockwise outline, so it grows by 1
  // on each side.
  wp_polyline_offset(square, 4, true, 1, out, n);
  ASSERT_EQ(n, 4);
  const WorldPt grown[] = {P(-1, -1), P(11, -1), P(11, 11), P(-1, 11)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(out[i].x, grown[i].x, 1e-12);
    EXPECT_NEAR(out[i].y, grown[i].y, 1e-12);
  }
  const WorldPt clockwise[] = {P(0, 0), P(0, 10), P(10, 10), P(10, 0)};
  // The same square the other way round shrinks instead: (0, 0) moves to (1, 1) and (10, 10) to
  // (9, 9).
  wp_polyline_offset(clockwise, 4, true, 1, out, n);
  ASSERT_EQ(n, 4);
  EXPECT_NEAR(out[0].x, 1, 1e-12);
  EXPECT_NEAR(out[0].y, 1, 1e-12);
  EXPECT_NEAR(out[2].x, 9, 1e-12);
  const WorldPt collinear[] = {P(0, 0), P(5, 0), P(10, 0)};
  // The middle point lies on the straight line between its neighbours and gets no corner, so the
  // count falls to 2. Callers can't rely on getting as many points as they passed.
  wp_polyline_offset(collinear, 3, false, 2, out, n);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(out[1].x, 10, 1e-12);
  EXPECT_NEAR(out[1].y, -2, 1e-12);
  // At distance 0 the points are copied as they are, including the middle one that was dropped
  // above.
  wp_polyline_offset(collinear, 3, false, 0, out, n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(out[1].x, 5);
  // A single point has no direction to offset along, so the count is set to 0.
  wp_polyline_offset(collinear, 1, false, 3, out, n);
  EXPECT_EQ(n, 0);
  wp_polyline_offset(collinear, 2, false, 3, out, n);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(out[0].y, -3, 1e-12);
  // The segment offset is to the right; the line construction's to the left.
  WorldPt a2, b2, c2, d2;
  wp_segment_offset(P(0, 0), P(0, 10), 2, a2, b2);
  EXPECT_NEAR(a2.x, 2, 1e-12);
  EXPECT_NEAR(b2.y, 10, 1e-12);
  kx_offset_segment(P(0, 0), P(0, 10), 2, c2, d2);
  EXPECT_NEAR(c2.x, -2, 1e-12);
}

// Closed convex outlines offset outwards: every corner of the result is a
// corner of Clipper's miter offset (miter limit high enough to keep them).
TEST(KXOffsets, ConvexOutlinesMatchClipperMiter) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> unit(0, 1);
  // Clipper works on integers. At 1e8 units the grid is 1e-8 wide, well below the 1e-6 allowed at
  // the end, and the offset distance has to be scaled by the same factor.
  const double scale = 1e8;
  for (int shape = 0; shape < 30; ++shape) {
    int n = 5 + shape % 20;
    std::vector<WorldPt> pts;
    for (int i = 0; i < n; ++i) {
      // The shift is less than a third of a step, so the angles keep their order, and points on a
      // circle in order form a convex outline.
      double a = 2 * kx_pi * (i + 0.3 * unit(gen)) / n;
      pts.push_back(P(100 * std::cos(a), 100 * std::sin(a)));
    }
    // Counter-clockwise input grows for a positive distance.
    double d = 1 + 5 * unit(gen);
    std::vector<WorldPt> out(static_cast<size_t>(n));
    int32_t count = 0;
    wp_polyline_offset(pts.data(), n, true, d, out.data(), count);
    // Growing a convex outline loses no edge, so each corner must survive.
    ASSERT_EQ(count, n);

    ClipperLib::Path path;
    for (const WorldPt& p : pts) path.push_back({ClipperLib::cInt(std::llround(p.x * scale)),
                                                 ClipperLib::cInt(std::llround(p.y * scale))});
    ClipperLib::ClipperOffset offset(1000.0);
    offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offset.Execute(result, d * scale);
    ASSERT_EQ(result.size(), 1u);
    ASSERT_EQ(int(result[0].size()), n);
    for (const WorldPt& p : out) {
      // Clipper may start its path at another corner, so each point is matched with the nearest
      // one instead of by index.
      double best = 1e300;
      for (const ClipperLib::IntPoint& q : result[0])
        best = std::min(best, std::hypot(p.x - double(q.X) / scale, p.y - double(q.Y) / scale));
      EXPECT_LT(best, 1e-6);
    }
  }
}

}  // namespace
