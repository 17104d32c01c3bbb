// Hit tests at a point: the segment rule (a third of the tolerance beyond
// either end counts, a zero-length segment never hits), box sides with the
// nearer of two close sides, rectangle edges with the shortened ends of a
// rounded rectangle, polygon edges with the closing edge, vertices, the
// sector test of an ellipse with its second radius only in the steep
// directions, group members reported with their own type, wall outlines,
// nearest points and equality of hits, and the visible ends of a polyline
// edge beside an arc vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhittests.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/KxGeometryObjects.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

constexpr double kEps = 1e-9;

#define EXPECT_PT(p, X, Y)         \
  do {                             \
    EXPECT_NEAR((p).x, (X), kEps); \
    EXPECT_NEAR((p).y, (Y), kEps); \
  } while (0)
#define EXPECT_PT_M(p, X, Y, why)          \
  do {                                     \
    EXPECT_NEAR((p).x, (X), kEps) << (why); \
    EXPECT_NEAR((p).y, (Y), kEps) << (why); \
  } while (0)

class KXHitTestsTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
  void Run(const std::string& line) {
    if (!session) session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    EXPECT_EQ(session->RunLine(line), 0) << line << ": " << session->lastError;
  }
  KDObjectHandle Named(const std::string& label) { return ydhost::Extensions::Of(host).named.at(label); }
  struct V {
    double x, y;
    int32_t kind = 0;
    double radius = 0;
  };
  KDObjectHandle Poly(std::initializer_list<V> pts, bool closed) {
    KDObjectHandle p = JD_CreatePolygon(cb());
    for (const V& q : pts) JD_AddPolyVertex(cb(), p, kx_point(q.x, q.y), q.kind, q.radius, false);
    JD_SetPolyClosed(cb(), p, closed);
    return p;
  }
};

TEST_F(KXHitTestsTest, PointNearSegment) {
  const WorldPt a = kx_point(0, 0), b = kx_point(10, 0);
  struct Row {
    double x, y;
    bool want;
    const char* why;
  };
  const Row rows[] = {
      {5, 0.9, true, "beside the middle within the tolerance"},
      {5, 1.1, false, "beside the middle beyond the tolerance"},
      {10.3, 0, true, "beyond the end within a third of the tolerance"},
      {10.4, 0, false, "beyond the end by more than a third"},
      {-0.3, 0.1, true, "before the start within a third"},
      {-0.5, 0, false, "before the start by more than a third"},
  };
  for (const Row& r : rows) EXPECT_EQ(punkt_nahe_strecke(1.0, a, b, kx_point(r.x, r.y)), r.want) << r.why;
  EXPECT_FALSE(punkt_nahe_strecke(1.0, a, a, a)) << "a zero-length segment is never hit";
  EXPECT_TRUE(punkt_nahe_punkt(1.0, a, kx_point(0.6, 0.6)));
  EXPECT_FALSE(punkt_nahe_punkt(1.0, a, kx_point(1, 0))) << "the tolerance must exceed the distance";
}

TEST_F(KXHitTestsTest, BoxSides) {
  const WorldRect box{100, 0, 0, 200};  // top, left, bottom, right
  struct Row {
    double x, y;
    bool testSides;
    int16_t answer, side;
    const char* why;
  };
  const Row rows[] = {
      {100, 120, true, -9984, -9876, "outside the grown box"},
      {100, 99, false, -9983, -9876, "sides not tested"},
      {100, 99, true, 1, 1, "top"},
      {100, 1, true, 1, 3, "bottom"},
      {1, 50, true, 1, 4, "left"},
      {199, 50, true, 1, 2, "right"},
      {100, 50, true, 0, -9876, "inside, away from the sides"},
      {1, 99, true, 1, 1, "a corner goes to the top"},
      {-1.5, -1, true, 1, 3, "below and left of the corner: bottom"},
  };
  for (const Row& r : rows) {
    int16_t side = 0;
    EXPECT_EQ(rahmen_seite(box, kx_point(r.x, r.y), 2.0, r.testSides, side), r.answer) << r.why;
    EXPECT_EQ(side, r.side) << r.why;
  }
  // A box lower than twice the tolerance: the nearer of top and bottom.
  const WorldRect flat{3, 0, 0, 200};
  int16_t side = 0;
  EXPECT_EQ(rahmen_seite(flat, kx_point(100, 1.8), 2.0, true, side), 1);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(rahmen_seite(flat, kx_point(100, 1.2), 2.0, true, side), 1);
  EXPECT_EQ(side, 3);
  // Small in both directions: the nearer of the two nearer sides.
  const WorldRect small{3, 0, 0, 3};
  EXPECT_EQ(rahmen_seite(small, kx_point(0.2, 1.0), 2.9, true, side), 1);
  EXPECT_EQ(side, 4) << "left (0.2) is nearer than bottom (1.0)";
  EXPECT_EQ(rahmen_seite(small, kx_point(1.4, 0.1), 2.9, true, side), 1);
  EXPECT_EQ(side, 3) << "bottom (0.1) is nearer than left (1.4)";
}

TEST_F(KXHitTestsTest, RectangleEdgesAndVertices) {
  KDObjectHandle r = JD_CreateRectangle(cb(), WorldRect{20, 0, 0, 40});
  kanten_treffer hit;
  // Exactly at the top-left corner: the top side and vertex 1.
  ASSERT_TRUE(kante_an_punkt(r, 1.0, kx_point(0, 20), hit));
  EXPECT_EQ(hit.index, 1);
  EXPECT_PT(hit.start_point, 0, 20);
  EXPECT_PT(hit.end_point, 40, 20);
  EXPECT_FALSE(hit.ist_bogen());
  ASSERT_TRUE(ecke_an_punkt(r, kx_point(0, 20), hit));
  EXPECT_EQ(hit.index, 1);
  struct Row {
    double x, y;
    int16_t edge;
  };
  for (const Row& row : {Row{20, 20.5, 1}, Row{40.5, 10, 2}, Row{20, -0.5, 3}, Row{-0.5, 10, 4}}) {
    ASSERT_TRUE(kante_an_punkt(r, 1.0, kx_point(row.x, row.y), hit)) << row.edge;
    EXPECT_EQ(hit.index, row.edge);
  }
  ASSERT_TRUE(kante_an_punkt(r, 1.0, kx_point(40.5, 10), hit));
  EXPECT_PT(hit.start_point, 40, 20);
  EXPECT_PT(hit.end_point, 40, 0);
  EXPECT_FALSE(kante_an_punkt(r, 1.0, kx_point(20, 10), hit));
  EXPECT_EQ(hit.index, 0);
  for (const Row& row : {Row{40, 20, 2}, Row{40, 0, 3}, Row{0, 0, 4}}) {
    ASSERT_TRUE(ecke_an_punkt(r, kx_point(row.x, row.y), hit));
    EXPECT_EQ(hit.index, row.edge);
  }

  // A rounded rectangle is hit between the full corners but reports the
  // straight part of the side.
  KDObjectHandle rr = ydhost::kx_geometry::CreateRoundRect(WorldRect{30, 0, 0, 40}, 10, 6);
  ASSERT_TRUE(kante_an_punkt(rr, 1.0, kx_point(1, 30), hit));
  EXPECT_EQ(hit.index, 1);
  EXPECT_PT(hit.start_point, 5, 30);
  EXPECT_PT(hit.end_point, 35, 30);
  ASSERT_TRUE(kante_an_punkt(rr, 1.0, kx_point(40, 15), hit));
  EXPECT_EQ(hit.index, 2);
  EXPECT_PT(hit.start_point, 40, 27);
  EXPECT_PT(hit.end_point, 40, 3);
}

// A tolerance of 0 or less is the host's value 6 in the edge, box and wall
// tests, called on their own as through the object test.
TEST_F(KXHitTestsTest, NoToleranceTakesHostValueSix) {
  const double six = kx_host_pick_distance(cb(), 6);
  ASSERT_GT(six, 0);
  KDObjectHandle r = JD_CreateRectangle(cb(), WorldRect{20, 0, 0, 40});
  kanten_treffer hit;
  for (double t : {0.0, -1.0}) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(kante_an_punkt(r, t, kx_point(20, 20 + six / 2), hit));
    EXPECT_FALSE(kante_an_punkt(r, t, kx_point(20, 20 + six * 2), hit));
    int16_t side = 0;
    EXPECT_NE(rahmen_seite(WorldRect{20, 0, 0, 40}, kx_point(20, 20 + six / 2), t, false, side), -9984);
  }
  KDObjectHandle wall = JD_CreateWall(cb(), kx_point(0, 100), kx_point(1000, 100), 200);
  EXPECT_TRUE(wand_kante_an_punkt(wall, 0, kx_point(500, 200 + six / 2)));
  EXPECT_FALSE(wand_kante_an_punkt(wall, 0, kx_point(500, 200 + six * 2)));
}

TEST_F(KXHitTestsTest, PolygonEdgesAndTheClosingEdge) {
  KDObjectHandle p = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
  kanten_treffer hit;
  ASSERT_TRUE(kante_an_punkt(p, 1.0, kx_point(10.5, 5), hit));
  EXPECT_EQ(hit.index, 2);
  EXPECT_PT(hit.start_point, 10, 0);
  EXPECT_PT(hit.end_point, 10, 10);
  // The edge from the last vertex back to the first is tested even on an
  // open polygon; it runs from vertex n to vertex 1.
  ASSERT_TRUE(kante_an_punkt(p, 1.0, kx_point(-0.5, 5), hit));
  EXPECT_EQ(hit.index, 4);
  EXPECT_PT(hit.start_point, 0, 10);
  EXPECT_PT(hit.end_point, 0, 0);
  EXPECT_FALSE(kante_an_punkt(p, 1.0, kx_point(5, 5), hit));

  // Vertices within host value 5; a later matching corner replaces an
  // earlier one (two corners closer than the tolerance).
  const double t = kx_host_pick_distance(cb(), 5);
  ASSERT_GT(t, 0);
  KDObjectHandle q = Poly({{0, 0}, {20 * t, 0}, {20 * t, 0.5 * t}, {0, 20 * t}}, true);
  ASSERT_TRUE(ecke_an_punkt(q, kx_point(20.4 * t, 0.25 * t), hit));
  EXPECT_EQ(hit.index, 3);
  ASSERT_TRUE(ecke_an_punkt(q, kx_point(0.5 * t, 20 * t), hit));
  EXPECT_EQ(hit.index, 4);
  EXPECT_FALSE(ecke_an_punkt(q, kx_point(10 * t, 10 * t), hit));
  EXPECT_FALSE(ecke_an_punkt(q, kx_point(1.01 * t, 0), hit)) << "just beyond the tolerance";
  // An open polyline that starts with an arc vertex beside a Bezier vertex
  // cannot be taken apart; the copy made on the way is gone again.
  ydhost::Object& o = host.Doc().NewObject(ydhost::kPolylineNode);
  for (const V& v : {V{0, 0, 3, 0}, V{20 * t, 0, 1, 0}, V{20 * t, 20 * t}}) {
    ydhost::Vertex vertex;
    vertex.pt = kx_point(v.x, v.y), vertex.type = int16_t(v.kind), vertex.radius = v.radius;
    o.verts.push_back(vertex);
  }
  const KDObjectHandle open = ydhost::Document::HandleOf(o.id);
  const size_t before = host.Doc().Size();
  EXPECT_FALSE(ecke_an_punkt(open, kx_point(10 * t, 10 * t), hit));
  EXPECT_EQ(host.Doc().Size(), before) << "no helper object stays in the document";
}

TEST_F(KXHitTestsTest, ArcSectorAndRim) {
  // An ellipse 20 wide and 10 high: radius 10 towards the sides, 5 in the
  // steep directions only.
  kanten_treffer hit;
  const WorldPt c = kx_point(0, 0);
  EXPECT_TRUE(bogen_flaeche_an_punkt(c, 0, 360, 10, 5, kx_point(8, 4), hit)) << "26.6 degrees: radius 10";
  EXPECT_NEAR(hit.radius, 10, kEps);
  EXPECT_NEAR(hit.sweep, 2 * M_PI, 1e-9);
  EXPECT_FALSE(bogen_flaeche_an_punkt(c, 0, 360, 10, 5, kx_point(3, 6), hit)) << "63.4 degrees: radius 5";
  EXPECT_FALSE(hit.ist_bogen()) << "a miss leaves the reset values";
  EXPECT_TRUE(bogen_flaeche_an_punkt(c, 0, 360, 10, 5, kx_point(1, 4.5), hit));

  // A quarter arc from 90 degrees: inside only counter-clockwise from 90 to 180.
  EXPECT_TRUE(bogen_flaeche_an_punkt(c, 90, 90, 10, 10, kx_point(-3, 3), hit));
  EXPECT_NEAR(hit.start_angle, M_PI / 2, kEps);
  EXPECT_NEAR(hit.sweep, M_PI / 2, kEps);
  EXPECT_FALSE(bogen_flaeche_an_punkt(c, 90, 90, 10, 10, kx_point(3, 3), hit));
  EXPECT_FALSE(bogen_flaeche_an_punkt(c, 90, 90, 10, 10, kx_point(-3, -3), hit));
  // An arc across 0 degrees (from 300 for 120).
  EXPECT_TRUE(bogen_flaeche_an_punkt(c, 300, 120, 10, 10, kx_point(3, 0.5), hit));
  EXPECT_FALSE(bogen_flaeche_an_punkt(c, 300, 120, 10, 10, kx_point(-3, 0.5), hit));

  EXPECT_TRUE(bogenrand_an_punkt(c, 90, 90, 10, 10, kx_point(-7.2, 7.2), 0.5, hit));
  EXPECT_FALSE(bogenrand_an_punkt(c, 90, 90, 10, 10, kx_point(-3, 3), 0.5, hit)) << "inside is not the rim";

  KDObjectHandle arc = JD_CreateArc(cb(), WorldRect{10, -10, -10, 10}, 0, 90);
  ASSERT_TRUE(bogen_an_punkt(arc, kx_point(3, 3), hit));
  EXPECT_PT(hit.centre, 0, 0);
  EXPECT_NEAR(hit.radius, 10, kEps);
  EXPECT_TRUE(punkt_im_bogenwinkel(arc, kx_point(30, 30)));
  EXPECT_FALSE(punkt_im_bogenwinkel(arc, kx_point(-3, 3)));
  EXPECT_TRUE(punkt_im_bogenwinkel(JD_CreateOval(cb(), WorldRect{1, -1, -1, 1}), kx_point(50, -50)));

  // An oval 20 wide and 10 high round (30, 40): half its width across, half
  // its height in the steep directions, both measured from its own centre.
  KDObjectHandle oval = JD_CreateOval(cb(), WorldRect{45, 20, 35, 40});
  struct OvalRow {
    double x, y;
    bool inside;
    const char* why;
  };
  const OvalRow ovalRows[] = {
      {39.5, 40, true, "just inside the right end"},   {40.5, 40, false, "just beyond the right end"},
      {20.5, 40, true, "just inside the left end"},    {19.5, 40, false, "just beyond the left end"},
      {30, 44.5, true, "just inside the top"},         {30, 45.5, false, "just beyond the top"},
      {30, 35.5, true, "just inside the bottom"},      {30, 34.5, false, "just beyond the bottom"},
  };
  for (const OvalRow& r : ovalRows) {
    EXPECT_EQ(bogen_an_punkt(oval, kx_point(r.x, r.y), hit), r.inside) << r.why;
    if (!r.inside) continue;
    EXPECT_PT_M(hit.centre, 30, 40, r.why);
    EXPECT_NEAR(hit.radius, 10, kEps) << r.why;
    EXPECT_NEAR(hit.sweep, 2 * M_PI, kEps) << r.why;
  }
}

TEST_F(KXHitTestsTest, ObjectsByTypeAndGroupMembers) {
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(100, 0));
  kanten_treffer hit;
  ASSERT_TRUE(objekt_kante_an_punkt(line, 1.0, kx_point(50, 0.5), hit));
  EXPECT_EQ(hit.object, line);
  EXPECT_EQ(hit.object_type, 2);
  EXPECT_EQ(hit.index, 1);
  EXPECT_FALSE(objekt_kante_an_punkt(nullptr, 1.0, kx_point(0, 0), hit));

  KDObjectHandle locus = JD_CreateLocus(cb(), kx_point(500, 500));
  ASSERT_TRUE(objekt_kante_an_punkt(locus, 2.0, kx_point(501, 500), hit));
  EXPECT_PT(hit.centre, 500, 500);
  EXPECT_EQ(hit.object_type, 17);
  WorldPt near;
  treffer::naechster_punkt(hit, kx_point(900, 900), near);
  EXPECT_PT(near, 500, 500);

  KDObjectHandle wall = JD_CreateWall(cb(), kx_point(0, 1000), kx_point(400, 1000), 20);
  EXPECT_TRUE(objekt_kante_an_punkt(wall, 1.0, kx_point(200, 1010.5), hit)) << "left side";
  EXPECT_TRUE(objekt_kante_an_punkt(wall, 1.0, kx_point(400.5, 1005), hit)) << "end cap";
  EXPECT_FALSE(objekt_kante_an_punkt(wall, 1.0, kx_point(200, 1000), hit)) << "the axis is not an edge";
  EXPECT_TRUE(wand_kante_an_punkt(wall, 1.0, kx_point(-0.5, 995)));
  KDObjectHandle stub = JD_CreateWall(cb(), kx_point(0, 2000), kx_point(0, 2000), 20);
  EXPECT_TRUE(wand_kante_an_punkt(stub, 1.0, kx_point(5, 2000.5))) << "a wall without length keeps its caps";
  EXPECT_FALSE(wand_kante_an_punkt(stub, 1.0, kx_point(15, 2000)));

  // A quarter arc in its second quadrant: the box (0..10, 0..10) with its
  // centre at the lower right corner, from 90 to 180 degrees.
  KDObjectHandle quarter = ydhost::kx_geometry::CreateQuarterArc(WorldRect{10, 0, 0, 10}, 2);
  ASSERT_TRUE(objekt_kante_an_punkt(quarter, 1.0, kx_point(7, 3), hit));
  EXPECT_EQ(hit.object_type, 12);
  EXPECT_PT(hit.centre, 10, 0);
  EXPECT_NEAR(hit.radius, 10, kEps);
  EXPECT_NEAR(hit.start_angle, M_PI / 2, kEps);
  EXPECT_FALSE(objekt_kante_an_punkt(quarter, 1.0, kx_point(0.5, 4), hit)) << "beyond the radius";
  EXPECT_FALSE(objekt_kante_an_punkt(ydhost::kx_geometry::CreateQuarterArc(WorldRect{10, 0, 0, 10}, 7), 1.0,
                                     kx_point(7, 3), hit))
      << "no quadrant, no geometry";
}

TEST_F(KXHitTestsTest, AGroupReportsTheMemberHit) {
  Run("line l 0 0 100 0");
  Run("rect r 200 0 300 50");
  Run("group g l r");
  kanten_treffer hit;
  ASSERT_TRUE(objekt_kante_an_punkt(Named("g"), 1.0, kx_point(250, 50.5), hit));
  EXPECT_EQ(hit.object, Named("r"));
  EXPECT_EQ(hit.object_type, 3);
  EXPECT_EQ(hit.index, 1);
  ASSERT_TRUE(objekt_kante_an_punkt(Named("g"), 1.0, kx_point(50, -0.5), hit));
  EXPECT_EQ(hit.object, Named("l"));
  EXPECT_EQ(hit.object_type, 2);
  // Without a member hit the group's box decides, with the group as object.
  ASSERT_TRUE(objekt_kante_an_punkt(Named("g"), 1.0, kx_point(150, 49.5), hit));
  EXPECT_EQ(hit.object, Named("g"));
  EXPECT_EQ(hit.object_type, 11);
  EXPECT_FALSE(objekt_kante_an_punkt(Named("g"), 1.0, kx_point(150, 25), hit));
}

// Until a test finds an edge the hit's points are the KX undefined point,
// not the origin (an edge may well end at the origin).
TEST_F(KXHitTestsTest, AHitWithoutAnEdgeHasUndefinedPoints) {
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(100, 40));
  kanten_treffer fresh;
  for (const WorldPt* p : {&fresh.start_point, &fresh.end_point, &fresh.centre}) {
    EXPECT_EQ(p->x, -9876.0);
    EXPECT_EQ(p->y, -9876.0);
  }
  kanten_treffer hit;
  ASSERT_TRUE(objekt_kante_an_punkt(line, 1.0, kx_point(50, 20.2), hit));
  EXPECT_PT(hit.end_point, 100, 40);
  EXPECT_FALSE(kante_an_punkt(line, 1.0, kx_point(50, 60), hit)) << "a miss resets the geometry";
  for (const WorldPt* p : {&hit.start_point, &hit.end_point, &hit.centre}) {
    EXPECT_EQ(p->x, -9876.0);
    EXPECT_EQ(p->y, -9876.0);
  }
  EXPECT_EQ(hit.object, line) << "the geometric reset keeps the object";
  hit.centre = kx_point(3, 4);
  hit.zuruecksetzen();
  EXPECT_EQ(hit.centre.x, -9876.0);
  EXPECT_EQ(hit.object, nullptr);
}

TEST_F(KXHitTestsTest, NearestPointAndEquality) {
  kanten_treffer a, b;
  a.start_point = kx_point(0, 0), a.end_point = kx_point(10, 10);
  WorldPt p;
  treffer::naechster_punkt(a, kx_point(10, 0), p);
  EXPECT_PT(p, 5, 5);
  treffer::naechster_punkt(a, kx_point(30, 20), p);
  EXPECT_PT_M(p, 25, 25, "the foot on the infinite line, beyond the edge");
  b.start_point = kx_point(20, 20), b.end_point = kx_point(30, 30);
  EXPECT_TRUE(treffer::ist_gleich(a, &b)) << "the same line";
  b.end_point = kx_point(30, 31);
  EXPECT_FALSE(treffer::ist_gleich(a, &b));
  EXPECT_FALSE(treffer::ist_gleich(a, nullptr));

  kanten_treffer arc;
  arc.centre = kx_point(0, 0), arc.radius = 5, arc.start_angle = 0, arc.sweep = 1;
  treffer::naechster_punkt(arc, kx_point(0, -20), p);
  EXPECT_PT(p, 0, -5);
  EXPECT_FALSE(treffer::ist_gleich(arc, &a)) << "an arc is never a straight edge";
  kanten_treffer other = arc;
  other.start_angle = 2;
  EXPECT_TRUE(treffer::ist_gleich(arc, &other)) << "the same circle";
  other.radius = 5.1;
  EXPECT_FALSE(treffer::ist_gleich(arc, &other));
}

TEST_F(KXHitTestsTest, PolylineEdgeEndsBesideAnArcVertex) {
  // A closed square with an arc vertex of radius 2 at (10, 0): the edge from
  // (0, 0) ends at the fillet's tangent point (8, 0), the next edge starts
  // at (10, 2).
  KDObjectHandle p = Poly({{0, 0}, {10, 0, 3, 2}, {10, 10}, {0, 10}}, true);
  kanten_treffer hit;
  ASSERT_TRUE(polylinien_kante(p, 1, hit));
  EXPECT_PT(hit.start_point, 0, 0);
  EXPECT_PT(hit.end_point, 8, 0);
  ASSERT_TRUE(polylinien_kante(p, 2, hit));
  EXPECT_PT(hit.start_point, 10, 2);
  EXPECT_PT(hit.end_point, 10, 10);
  ASSERT_TRUE(polylinien_kante(p, 4, hit)) << "the last edge wraps to vertex 1";
  EXPECT_PT(hit.start_point, 0, 10);
  EXPECT_PT(hit.end_point, 0, 0);
  // A Bezier vertex end is the midpoint with a non-corner neighbour, else
  // the neighbour.
  KDObjectHandle q = Poly({{0, 0}, {10, 0, 1}, {20, 0, 1}, {30, 0}}, false);
  ASSERT_TRUE(polylinien_kante(q, 2, hit));
  EXPECT_PT(hit.start_point, 15, 0);
  EXPECT_PT(hit.end_point, 15, 0);
  EXPECT_FALSE(polylinien_kante(JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 1)), 1, hit));
}

}  // namespace
}  // namespace kxtest
