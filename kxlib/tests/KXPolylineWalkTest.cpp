// The polyline walk: a fillet at an arc vertex between its lines, two arc
// vertices without radius meeting at the middle of their common leg, a
// radius vertex as an arc through it, the refusal of an open polyline that
// starts with an arc vertex, a polyline of curve vertices only, a closed
// polyline starting with a Bezier vertex walked from its first corner with a
// curve run at the end, and a NURBS curve walked through its polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxgeom2d.h"
#include "kx/kxoutline.h"
#include "ydhost/Document.h"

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

struct V {
  double x, y;
  int16_t kind = 0;
  double radius = 0;
};

class KXPolylineWalkTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  KDObjectHandle Polyline(std::initializer_list<V> pts, bool closed) {
    ydhost::Object& o = host.Doc().NewObject(ydhost::kPolylineNode);
    for (const V& v : pts) {
      ydhost::Vertex vertex;
      vertex.pt = kx_point(v.x, v.y);
      vertex.type = v.kind;
      vertex.radius = v.radius;
      o.verts.push_back(vertex);
    }
    o.closed = closed;
    return ydhost::Document::HandleOf(o.id);
  }
  std::vector<segmentdaten> Walk(KDObjectHandle h, kanten& k, bool& ok) {
    ok = set_obj(k, cb(), h, nullptr);
    std::vector<segmentdaten> out;
    for (int16_t i = 0; i < k.anzahl(); ++i) {
      segmentdaten s;
      if (k.segment_holen(i, s)) out.push_back(s);
    }
    return out;
  }
  static std::vector<segmentdaten> Arcs(const std::vector<segmentdaten>& s) {
    std::vector<segmentdaten> arcs;
    for (const auto& x : s)
      if (x.is_arc()) arcs.push_back(x);
    return arcs;
  }
};

TEST_F(KXPolylineWalkTest, ArcVertexFilletBetweenItsLines) {
  kanten k;
  bool ok = false;
  auto s = Walk(Polyline({{0, 0}, {10, 0, 3, 2}, {10, 10}, {0, 10}}, true), k, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].kind, kx_segment_line);
  EXPECT_PT(s[0].start_point, 0, 0);
  EXPECT_PT(s[0].end_point, 8, 0);
  EXPECT_EQ(s[1].kind, kx_segment_arc);
  EXPECT_PT(s[1].start_point, 8, 0);
  EXPECT_PT(s[1].end_point, 10, 2);
  EXPECT_PT(s[1].mittelpunkt(), 8, 2);
  EXPECT_PT(s[2].start_point, 10, 2);
  EXPECT_PT(s[2].end_point, 10, 10);
  EXPECT_PT(s[3].end_point, 0, 10);
  EXPECT_PT(s[4].start_point, 0, 10);
  EXPECT_PT_M(s[4].end_point, 0, 0, "the closing line back to the first corner");
  k.hilfsobjekte_loeschen(false, false);
}

TEST_F(KXPolylineWalkTest, TwoArcVerticesWithoutRadiusMeetAtTheirLegsMiddle) {
  kanten k;
  bool ok = false;
  auto s = Walk(Polyline({{0, 0}, {10, 0, 3, 0}, {10, 10, 3, 0}, {0, 10}}, false), k, ok);
  ASSERT_TRUE(ok);
  const std::vector<segmentdaten> arcs = Arcs(s);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_PT(arcs[0].start_point, 5, 0);
  EXPECT_PT(arcs[0].end_point, 10, 5);
  EXPECT_PT(arcs[1].start_point, 10, 5);
  EXPECT_PT(arcs[1].end_point, 5, 10);
  EXPECT_PT(s.back().end_point, 0, 10);
  k.hilfsobjekte_loeschen(false, false);
}

// Three arc vertices in a row with a short third leg: the middle fillet
// starts at the middle of the leg before it, not at its own end.
TEST_F(KXPolylineWalkTest, ThreeArcVerticesInARowKeepEveryFillet) {
  kanten k;
  bool ok = false;
  auto s = Walk(Polyline({{0, 0}, {10, 0, 3, 1}, {10, 10, 3, 1}, {6, 10, 3, 1}, {6, 20}}, false), k, ok);
  ASSERT_TRUE(ok);
  const std::vector<segmentdaten> arcs = Arcs(s);
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_PT(arcs[1].start_point, 10, 9);
  EXPECT_PT(arcs[1].end_point, 9, 10);
  EXPECT_PT(arcs[1].mittelpunkt(), 9, 9);
  k.hilfsobjekte_loeschen(false, false);
}

// Arc vertices alone do not send the polyline through a NURBS curve, even
// when the caller allows the conversion.
TEST_F(KXPolylineWalkTest, ArcVerticesAloneAreWalkedWithoutConversion) {
  kanten k;
  const kanten_genauigkeit option{true, 1.0};
  KDObjectHandle h = Polyline({{0, 0}, {10, 0, 3, 2}, {10, 10}, {0, 10}}, true);
  ASSERT_TRUE(set_obj(k, cb(), h, &option));
  EXPECT_EQ(k.m_discard, nullptr) << "no converted copy";
  ASSERT_EQ(k.anzahl(), 5);
  segmentdaten arc;
  ASSERT_TRUE(k.segment_holen(1, arc));
  EXPECT_EQ(arc.kind, kx_segment_arc);
  EXPECT_PT(arc.mittelpunkt(), 8, 2);
  k.hilfsobjekte_loeschen(false, false);
}

TEST_F(KXPolylineWalkTest, RadiusVertexGivesAnArcThroughIt) {
  kanten k;
  bool ok = false;
  auto s = Walk(Polyline({{0, 0}, {5, 5, 4, 0}, {10, 0}}, false), k, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].kind, kx_segment_radius_arc);
  EXPECT_PT(s[0].start_point, 0, 0);
  EXPECT_PT(s[0].end_point, 10, 0);
  EXPECT_PT(s[0].control_vertex, 5, 5);
  EXPECT_NEAR(s[0].start_angle, 180, kEps);
  EXPECT_NEAR(s[0].sweep, -180, kEps) << "clockwise over the top";
  EXPECT_TRUE(s[0].reversed);
  EXPECT_NEAR(s[0].top, 5, kEps);
  EXPECT_NEAR(s[0].left, 0, kEps);
  // Below the chord: counter-clockwise.
  kanten k2;
  s = Walk(Polyline({{0, 0}, {5, -5, 4, 0}, {10, 0}}, false), k2, ok);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].sweep, 180, kEps);
  EXPECT_FALSE(s[0].reversed);
}

// A closed polyline from a corner that ends with a radius vertex and an arc
// vertex both pending: the close makes the radius arc and the fillet.
TEST_F(KXPolylineWalkTest, ClosingMakesEveryPendingItem) {
  kanten k;
  bool ok = false;
  auto s = Walk(Polyline({{0, 0}, {10, 0}, {12, 5, 4, 0}, {10, 10, 3, 2}}, true), k, ok);
  ASSERT_TRUE(ok);
  int radiusArcs = 0, fillets = 0;
  for (const auto& x : s) {
    radiusArcs += x.kind == kx_segment_radius_arc;
    fillets += x.kind == kx_segment_arc;
  }
  EXPECT_EQ(radiusArcs, 1);
  EXPECT_EQ(fillets, 1);
  k.hilfsobjekte_loeschen(false, false);
}

// Starting at an arc vertex with a radius vertex still pending at the end:
// no closing line is drawn from that radius vertex.
TEST_F(KXPolylineWalkTest, NoClosingLineFromAPendingRadiusVertex) {
  kanten k;
  bool ok = false;
  auto s = Walk(Polyline({{0, 0, 3, 1}, {10, 0}, {10, 10}, {5, 12, 4, 0}}, true), k, ok);
  ASSERT_TRUE(ok);
  ASSERT_FALSE(s.empty());
  for (const auto& x : s) {
    const bool fromRadiusVertex = kx_distance_2d(x.start_point, kx_point(5, 12)) < kEps;
    EXPECT_FALSE(x.kind == kx_segment_line && fromRadiusVertex);
  }
  k.hilfsobjekte_loeschen(false, false);
}

TEST_F(KXPolylineWalkTest, HowAPolylineMayStart) {
  kanten k;
  bool ok = true;
  auto s = Walk(Polyline({{0, 0, 3, 1}, {10, 0}, {10, 10}}, false), k, ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(k.fehler().is_error(TXString(kKXMiscErrors), 34));
  EXPECT_TRUE(s.empty());

  kanten curves;
  s = Walk(Polyline({{0, 0, 1}, {10, 0, 1}, {10, 10, 1}}, true), curves, ok);
  EXPECT_TRUE(ok) << "only curve vertices: nothing to walk";
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(curves.m_only_curves);
}

TEST_F(KXPolylineWalkTest, ClosedPolylineStartingWithABezierStartsAtItsFirstCorner) {
  kanten k;
  bool ok = false;
  auto s = Walk(Polyline({{5, -2, 1}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true), k, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].kind, kx_segment_line);
  EXPECT_PT(s[0].start_point, 10, 0);
  EXPECT_PT(s[0].end_point, 10, 10);
  EXPECT_EQ(s[3].kind, kx_segment_bezier);
  EXPECT_PT(s[3].start_point, 0, 0);
  EXPECT_PT(s[3].end_point, 10, 0);
  EXPECT_EQ(s[3].first_vertex, 4);
  EXPECT_EQ(s[3].last_vertex, 1);
  // The run's vertices are those of the walked copy its indices count in:
  // (0, 0), the control point (5, -2), (10, 0).
  const WorldPt none = kx_point(-9876.0, -9876.0);
  kxerror e;
  KDObjectHandle run = polylinie_erzeugen_von_bis(k, 3, none, 3, none, e);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(JD_GetPolyVertexCount(cb(), run), 3);
  const double expected[3][2] = {{0, 0}, {5, -2}, {10, 0}};
  for (int16_t i = 1; i <= 3; ++i) {
    WorldPt p;
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(cb(), run, i, &p, &kind, &radius);
    EXPECT_PT(p, expected[i - 1][0], expected[i - 1][1]);
  }
  k.hilfsobjekte_loeschen(false, false);
}

TEST_F(KXPolylineWalkTest, NurbsCurveThroughItsPolyline) {
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(30, 40));
  KDObjectHandle nurbs = gSDK->ConvertToNURBS(line, true);
  ASSERT_NE(nurbs, nullptr);
  const size_t before = host.Doc().Size();
  kanten k;
  bool ok = false;
  auto s = Walk(nurbs, k, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_PT(s[0].start_point, 0, 0);
  EXPECT_PT(s[0].end_point, 30, 40);
  EXPECT_EQ(k.m_object, nurbs) << "the object is restored";
  EXPECT_LE(host.Doc().Size(), before + 1);
}

}  // namespace
}  // namespace kxtest
