// Arc geometry of host objects read back from the host: arcs with negative
// sweeps, snapped angles, ovals, quarter arcs by quadrant, round walls; the
// vertex buffer of an arc and the polyline made from it; the circular and
// curve tests.
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxarcs.h"
#include "kx/kxgeom2d.h"
#include "ydhost/Document.h"
#include "ydhost/KxGeometryObjects.h"

namespace kxtest {
namespace {

// Creates arcs, ovals, walls and polylines in the host and checks the geometry read back from
// them. A kx_arc_extent is filled from a host object first; the vertex buffer and the polyline are
// then built from that extent, so it has to be read before each build for a new shape. Angles are
// in degrees, counter-clockwise from the positive x axis, and boxes are written top, left, bottom,
// right. The last test asks about host objects directly, without an extent.
WorldPt P(double x, double y) { return kx_point(x, y); }

class KXArcsTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  // The angles are set after the arc is made: an arc is made running
  // counter-clockwise, while one whose angles are set later may run the
  // other way.
  KDObjectHandle Arc(double cx, double cy, double r, double start, double sweep) {
    // Centre (5, 2) and radius 10 give the box 12, -5, -8, 15; the angles 0 and 90 are replaced in
    // the next step.
    KDObjectHandle arc = JD_CreateArc(cb(), WorldRect{cy + r, cx - r, cy - r, cx + r}, 0, 90);
    JD_SetArcAngles(cb(), arc, start, sweep);
    return arc;
  }
};

TEST_F(KXArcsTest, ArcsAreReadCounterClockwise) {
  // 350 with a sweep of -30 ends at 320, so it is read as 320 with 30 and marked reversed.
  // 359.99995 snaps to 0, a sweep of 0.000003 becomes 0, and a start of -90 becomes 270.
  struct Case {
    double start, sweep;
    double wantStart, wantSweep;
    bool reversed;
  } cases[] = {{350, -30, 320, 30, true},   {30, 90, 30, 90, false}, {359.99995, 45, 0, 45, false},
               {10, 3e-6, 10, 0, false},    {-90, 90, 270, 90, false}};
  for (const Case& c : cases) {
    kx_arc_extent e;
    KDObjectHandle arc = Arc(5, 2, 10, c.start, c.sweep);
    double top = e.read_arc(cb(), arc);
    EXPECT_NEAR(e.start, c.wantStart, 1e-9) << c.start;
    EXPECT_NEAR(e.sweep, c.wantSweep, 1e-9) << c.start;
    EXPECT_EQ(e.reversed, c.reversed);
    EXPECT_NEAR(e.centre.x, 5, 1e-12);
    EXPECT_NEAR(e.radius_x, 10, 1e-12);
    // read_arc returns the top of the full circle's box, here 2 + 10.
    EXPECT_NEAR(top, 12, 1e-12);
    EXPECT_NEAR(e.full_box.left, -5, 1e-12);
    EXPECT_NEAR(e.start_rad, c.wantStart * kx_pi / 180, 1e-12);
  }
}

TEST_F(KXArcsTest, OvalsQuarterArcsAndRoundWalls) {
  kx_arc_extent e;
  // -9876 in start marks an extent that has not been filled.
  EXPECT_EQ(e.start, -9876);
  EXPECT_FALSE(e.is_defined());
  KDObjectHandle oval = JD_CreateOval(cb(), WorldRect{10, 0, 0, 40});
  e.read_object(cb(), oval);
  EXPECT_EQ(e.centre.x, 20);
  EXPECT_EQ(e.centre.y, 5);
  EXPECT_EQ(e.radius_x, 20);
  EXPECT_EQ(e.radius_y, 5);
  EXPECT_EQ(e.start, 14.441);
  EXPECT_EQ(e.sweep, 360);
  // For an oval the sweep in radians is 0 although the sweep in degrees is 360, so the two fields
  // cannot be used interchangeably.
  EXPECT_EQ(e.sweep_rad, 0);
  EXPECT_TRUE(e.is_full_circle());
  EXPECT_TRUE(e.is_defined());

  struct Quadrant {
    int16_t q;
    // The centre is the box corner opposite the bulge, and the radius is the whole side: quadrant
    // 2 starts at 90 around (10, 0).
    double start, cx, cy;
  } quadrants[] = {{1, 0, 0, 0}, {2, 90, 10, 0}, {3, 180, 10, 10}, {4, 270, 0, 10}};
  for (const Quadrant& q : quadrants) {
    kx_arc_extent a;
    a.read_object(cb(), ydhost::kx_geometry::CreateQuarterArc(WorldRect{10, 0, 0, 10}, q.q));
    EXPECT_EQ(a.start, q.start);
    EXPECT_EQ(a.sweep, 90);
    EXPECT_EQ(a.centre.x, q.cx);
    EXPECT_EQ(a.centre.y, q.cy);
    EXPECT_EQ(a.radius_x, 10);
  }
  kx_arc_extent odd;
  odd.read_object(cb(), ydhost::kx_geometry::CreateQuarterArc(WorldRect{10, 0, 0, 10}, 7));
  // An unknown quadrant leaves the extent undefined.
  EXPECT_EQ(odd.start, -9876);

  // A round wall from (10, 0) through (0, 10) to (-10, 0): the upper half.
  KDObjectHandle wall = JD_CreateRoundWall(cb(), P(10, 0), P(-10, 0), P(0, 10), 1);
  kx_arc_extent w;
  w.read_object(cb(), wall);
  EXPECT_NEAR(w.start, 0, 1e-9);
  EXPECT_NEAR(w.sweep, 180, 1e-9);
  EXPECT_FALSE(w.reversed);
  EXPECT_NEAR(w.radius_x, 10, 1e-9);
  // Through the lower half: the host reports the arc counter-clockwise,
  // from the wall's end.
  KDObjectHandle lower = JD_CreateRoundWall(cb(), P(10, 0), P(-10, 0), P(0, -10), 1);
  w.read_object(cb(), lower);
  EXPECT_NEAR(w.start, 180, 1e-9);
  EXPECT_NEAR(w.sweep, 180, 1e-9);
  EXPECT_NEAR(w.centre.y, 0, 1e-9);

  // Another type only clears reversed.
  w.read_object(cb(), JD_CreateLine(cb(), P(0, 0), P(1, 0)));
  EXPECT_FALSE(w.reversed);
  // The 180 is left over from the lower wall, so a reused extent still describes the previous
  // object here.
  EXPECT_NEAR(w.sweep, 180, 1e-9);
}

TEST_F(KXArcsTest, VerticesAndPolyline) {
  kx_arc_extent e;
  e.read_arc(cb(), Arc(0, 0, 10, 0, 90));
  kx_arc_vertices v;
  v.build(e, 1);
  // One start point, then an arc vertex and an end point for each of two 45-degree pieces: 1 + 2 *
  // 2.
  ASSERT_EQ(v.count(), 5);
  WorldPt p;
  int32_t type = -1;
  double radius = -1;
  v.get(0, p, type, radius);
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_EQ(type, 0);
  v.get(1, p, type, radius);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(radius, 10);
  // The arc vertex of a 45-degree piece: where the end tangents meet.
  EXPECT_NEAR(p.x, 10, 1e-9);
  // The tangent at (10, 0) is the line x = 10, which the bisector at 22.5 degrees meets at a
  // height of about 4.14.
  EXPECT_NEAR(p.y, 10 * std::tan(kx_pi / 8), 1e-9);
  v.get(4, p, type, radius);
  EXPECT_NEAR(p.y, 10, 1e-12);
  // An index past the end gives the last vertex: 13 answers as 4 does.
  v.get(13, p, type, radius);
  EXPECT_NEAR(p.y, 10, 1e-12);

  kx_arc_vertices back;
  // A direction of -1 lists the same vertices from the arc's end to its start.
  back.build(e, -1);
  back.get(0, p, type, radius);
  EXPECT_NEAR(p.y, 10, 1e-12);
  back.get(4, p, type, radius);
  EXPECT_NEAR(p.x, 10, 1e-12);

  e.read_arc(cb(), Arc(0, 0, 10, 0, 270));
  v.build(e, 0);
  EXPECT_EQ(v.count(), 9);
  kx_arc_extent circle;
  circle.read_oval(cb(), JD_CreateOval(cb(), WorldRect{5, -5, -5, 5}));
  v.build(circle, 1);
  // A full circle is not divided into pieces and gets a single vertex.
  EXPECT_EQ(v.count(), 1);

  e.read_arc(cb(), Arc(0, 0, 10, 0, 90));
  KDObjectHandle poly = kx_arc_to_polyline(cb(), e, 1);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(JD_GetPolyVertexCount(cb(), poly), 5);
  WorldPt q;
  int16_t t = 0;
  double r = 0;
  // The host counts vertices from 1, so its vertex 2 is the buffer's vertex 1.
  JD_GetPolyVertex(cb(), poly, 2, &q, &t, &r);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(r, 10);
  EXPECT_TRUE(JD_IsObjectSelected(cb(), poly));
}

TEST_F(KXArcsTest, CircularAndCurves) {
  EXPECT_TRUE(kx_object_is_circular(cb(), JD_CreateOval(cb(), WorldRect{10, 0, 0, 10})));
  EXPECT_FALSE(kx_object_is_circular(cb(), JD_CreateOval(cb(), WorldRect{10.0001, 0, 0, 10})));
  // A rounded rectangle is judged by its two corner radii, not by its 20 by 10 box.
  EXPECT_TRUE(kx_object_is_circular(cb(), ydhost::kx_geometry::CreateRoundRect(WorldRect{10, 0, 0, 20}, 2, 2)));
  EXPECT_FALSE(kx_object_is_circular(cb(), ydhost::kx_geometry::CreateRoundRect(WorldRect{10, 0, 0, 20}, 2, 3)));
  // Only the middle vertex varies; the corner vertices at both ends have type 0, so the answers
  // depend on the type passed in.
  auto polyline = [&](int32_t middleType) {
    KDObjectHandle h = ydhost::Document::HandleOf(host.Doc().NewObject(ydhost::kPolylineNode).id);
    JD_AddPolyVertex(cb(), h, P(0, 0), 0, 0, true);
    JD_AddPolyVertex(cb(), h, P(5, 5), middleType, 2, true);
    JD_AddPolyVertex(cb(), h, P(10, 0), 0, 0, true);
    return h;
  };
  EXPECT_TRUE(kx_object_is_circular(cb(), polyline(3)));
  EXPECT_TRUE(kx_object_is_circular(cb(), polyline(4)));
  // Type 1 counts as a curve but not as circular, which is where the two tests differ.
  EXPECT_FALSE(kx_object_is_circular(cb(), polyline(1)));
  EXPECT_TRUE(kx_object_has_curves(cb(), polyline(1)));
  EXPECT_TRUE(kx_object_has_curves(cb(), polyline(2)));
  EXPECT_FALSE(kx_object_has_curves(cb(), polyline(0)));
  EXPECT_FALSE(kx_object_is_circular(cb(), nullptr));
  EXPECT_FALSE(kx_object_has_curves(cb(), nullptr));
  EXPECT_FALSE(kx_object_has_curves(cb(), JD_CreateLine(cb(), P(0, 0), P(1, 0))));
  EXPECT_TRUE(kx_object_has_curves(cb(), Arc(0, 0, 3, 0, 45)));
}

}  // namespace
}  // namespace kxtest
