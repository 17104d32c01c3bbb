// The outline object per object kind, as one table: a line and a wall (one
// line on the axis), a rectangle (four lines in the host's corner order,
// from the bottom left counter-clockwise, closed), a
// circle (four quarter arcs from 0 degrees), a rounded rectangle (sides and
// quarter arcs alternating from the left side), a polygon without its
// zero-length edge, an arc, a full circle marked closed; the refusals (no
// object, an unsupported type, an ellipse that would need the polyline
// walk) and the copy with its own empty list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxoutline.h"
#include "ydhost/Document.h"
#include "ydhost/KxGeometryObjects.h"

namespace kxtest {
namespace {

constexpr double kEps = 1e-9;

class KXOutlineTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  KDObjectHandle Polygon(std::initializer_list<std::pair<double, double>> pts, bool closed) {
    KDObjectHandle p = JD_CreatePolygon(cb());
    for (const auto& q : pts) JD_AddPolyVertex(cb(), p, kx_point(q.first, q.second), 0, 0, false);
    JD_SetPolyClosed(cb(), p, closed);
    return p;
  }
};

struct Seg {
  int32_t kind;
  double x0, y0, x1, y1;
  double start;  // arcs: start angle
};

TEST_F(KXOutlineTest, SegmentsPerObjectKind) {
  struct Row {
    const char* name;
    KDObjectHandle object;
    bool closed;
    std::vector<Seg> want;
  };
  const double s = 10 / std::sqrt(2.0);
  std::vector<Row> rows = {
      {"line", JD_CreateLine(cb(), kx_point(0, 0), kx_point(30, 40)), false, {{0, 0, 0, 30, 40, 0}}},
      {"wall", JD_CreateWall(cb(), kx_point(0, 0), kx_point(1000, 0), 200), false, {{0, 0, 0, 1000, 0, 0}}},
      {"rectangle",
       JD_CreateRectangle(cb(), WorldRect{20, 0, 0, 10}),
       true,
       {{0, 0, 0, 10, 0, 0}, {0, 10, 0, 10, 20, 0}, {0, 10, 20, 0, 20, 0}, {0, 0, 20, 0, 0, 0}}},
      {"circle",
       JD_CreateOval(cb(), WorldRect{10, -10, -10, 10}),
       true,
       {{3, 10, 0, 0, 10, 0}, {3, 0, 10, -10, 0, 90}, {3, -10, 0, 0, -10, 180}, {3, 0, -10, 10, 0, 270}}},
      {"rounded rectangle",
       ydhost::kx_geometry::CreateRoundRect(WorldRect{30, 0, 0, 40}, 10, 10),
       true,
       {{0, 0, 25, 0, 5, 0},
        {3, 0, 5, 5, 0, 180},
        {0, 5, 0, 35, 0, 0},
        {3, 35, 0, 40, 5, 270},
        {0, 40, 5, 40, 25, 0},
        {3, 40, 25, 35, 30, 0},
        {0, 35, 30, 5, 30, 0},
        {3, 5, 30, 0, 25, 90}}},
      {"polygon with a repeated vertex",
       Polygon({{0, 0}, {10, 0}, {10, 0}, {10, 10}}, false),
       false,
       {{0, 0, 0, 10, 0, 0}, {0, 10, 0, 10, 10, 0}}},
      {"closed polygon",
       Polygon({{0, 0}, {10, 0}, {0, 10}}, true),
       true,
       {{0, 0, 10, 0, 0, 0}, {0, 0, 0, 10, 0, 0}, {0, 10, 0, 0, 10, 0}}},
      {"arc", JD_CreateArc(cb(), WorldRect{10, -10, -10, 10}, 45, 90), false, {{3, s, s, -s, s, 45}}},
      {"full circle arc", JD_CreateArc(cb(), WorldRect{10, -10, -10, 10}, 0, 360), true, {{3, 10, 0, 10, 0, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    kanten k;
    ASSERT_TRUE(set_obj(k, cb(), row.object, nullptr)) << Describe(k.fehler());
    EXPECT_EQ(k.m_closed, row.closed);
    ASSERT_EQ(k.anzahl(), int16_t(row.want.size()));
    for (int16_t i = 0; i < k.anzahl(); ++i) {
      SCOPED_TRACE(i);
      segmentdaten seg;
      ASSERT_TRUE(k.segment_holen(i, seg));
      const Seg& w = row.want[size_t(i)];
      EXPECT_EQ(seg.kind, w.kind);
      EXPECT_NEAR(seg.start_point.x, w.x0, kEps);
      EXPECT_NEAR(seg.start_point.y, w.y0, kEps);
      EXPECT_NEAR(seg.end_point.x, w.x1, kEps);
      EXPECT_NEAR(seg.end_point.y, w.y1, kEps);
      if (w.kind == 3) EXPECT_NEAR(seg.start_angle, w.start, kEps);
    }
  }
}

TEST_F(KXOutlineTest, RefusalsAndCopies) {
  kanten none;
  EXPECT_FALSE(set_obj(none, cb(), nullptr, nullptr));
  EXPECT_TRUE(none.fehler().is_error(TXString(kKXMiscErrors), 35));
  // A text is not taken apart.
  KDObjectHandle text = JD_CreateLocus(cb(), kx_point(0, 0));
  kanten k1;
  EXPECT_FALSE(set_obj(k1, cb(), text, nullptr));
  EXPECT_TRUE(k1.fehler().is_error(TXString(kKXMiscErrors), 36));
  EXPECT_EQ(k1.anzahl(), 0);
  // An outline holding an error refuses until it is reset.
  EXPECT_FALSE(set_obj(k1, cb(), JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 0)), nullptr));
  k1.zuruecksetzen();
  EXPECT_TRUE(set_obj(k1, cb(), JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 0)), nullptr));
  kanten copy(k1);
  EXPECT_EQ(copy.m_object, k1.m_object);
  EXPECT_EQ(copy.anzahl(), 0) << "the copy's list is its own and empty";
  EXPECT_EQ(k1.anzahl(), 1);
  // Appending a line of zero length appends nothing and succeeds.
  EXPECT_TRUE(k1.linie_anhaengen(kx_point(5, 5), kx_point(5, 5)));
  EXPECT_EQ(k1.anzahl(), 1);
}


// ---- output and point questions ----

std::vector<WorldPt> Vertices(CallBackBlock* cb, KDObjectHandle p) {
  std::vector<WorldPt> out;
  const int16_t n = JD_GetPolyVertexCount(cb, p);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt q;
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(cb, p, i, &q, &kind, &radius);
    out.push_back(q);
  }
  return out;
}

TEST_F(KXOutlineTest, CuttingAtAPoint) {
  // A line cut at its middle: two pieces of two vertices meeting there.
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(100, 0));
  KDObjectHandle a = nullptr, b = nullptr;
  EXPECT_TRUE(objekt_an_punkt_zerschneiden(line, kx_point(50, 0), a, b, false, false).is_ok());
  ASSERT_TRUE(a && b);
  auto va = Vertices(cb(), a), vb = Vertices(cb(), b);
  ASSERT_EQ(va.size(), 2u);
  ASSERT_EQ(vb.size(), 2u);
  EXPECT_NEAR(va[0].x, 0, kEps);
  EXPECT_NEAR(va[1].x, 50, kEps);
  EXPECT_NEAR(vb[0].x, 50, kEps);
  EXPECT_NEAR(vb[1].x, 100, kEps);
  // Farther than 1e-7 from the outline: no pieces.
  const kxerror far = objekt_an_punkt_zerschneiden(line, kx_point(50, 1e-6), a, b, false, false);
  EXPECT_TRUE(far.is_error(TXString(kKXMiscErrors), 37));
  ASSERT_GE(far.params().count(), 1);
  TXString routine;
  far.params().get_string(0, routine);
  EXPECT_EQ(routine.GetStdString(), "objekt_an_punkt_zerschneiden");
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  // A rectangle cut at its corner (10, 0), on segments 0 and 1: the later
  // one is cut, so the second piece runs from the corner round to the start.
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{20, 0, 0, 10});
  EXPECT_TRUE(objekt_an_punkt_zerschneiden(rect, kx_point(10, 0), a, b, false, false).is_ok());
  vb = Vertices(cb(), b);
  ASSERT_EQ(vb.size(), 4u);
  EXPECT_NEAR(vb[0].x, 10, kEps);
  EXPECT_NEAR(vb[0].y, 0, kEps);
  EXPECT_NEAR(vb[3].x, 0, kEps);
  EXPECT_NEAR(vb[3].y, 0, kEps);
  // An arc cut at 45 degrees gives two arcs.
  KDObjectHandle arc = JD_CreateArc(cb(), WorldRect{10, -10, -10, 10}, 0, 90);
  const double d = 10 / std::sqrt(2.0);
  EXPECT_TRUE(objekt_an_punkt_zerschneiden(arc, kx_point(d, d), a, b, false, false).is_ok());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(gSDK->GetObjectType(a), 6);
  EXPECT_EQ(gSDK->GetObjectType(b), 6);
  double start = 0, sweep = 0, rx = 0, ry = 0;
  WorldPt c;
  JD_GetArcInfo(cb(), a, &start, &sweep, &c, &rx, &ry);
  EXPECT_NEAR(start, 0, 1e-9);
  EXPECT_NEAR(sweep, 45, 1e-9);
  EXPECT_NEAR(rx, 10, 1e-9);
  JD_GetArcInfo(cb(), b, &start, &sweep, &c, &rx, &ry);
  EXPECT_NEAR(start, 45, 1e-9);
  EXPECT_NEAR(sweep, 45, 1e-9);
}

TEST_F(KXOutlineTest, PolylinesNearestPointsAndHits) {
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{20, 0, 0, 10});
  kanten k;
  ASSERT_TRUE(set_obj(k, cb(), rect, nullptr));
  const WorldPt none = kx_point(-9876.0, -9876.0);
  kxerror e;
  // Indices beyond the list are clamped to the last record; a start after
  // the end is an error.
  KDObjectHandle whole = polylinie_erzeugen_von_bis(k, -1, none, 99, none, e);
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(Vertices(cb(), whole).size(), 5u);
  EXPECT_EQ(polylinie_erzeugen_von_bis(k, 3, none, 1, none, e), nullptr);
  EXPECT_TRUE(e.is_error(TXString(kKXErrors), 28));
  WorldPt n;
  EXPECT_NEAR(k.naechster_punkt(kx_point(15, 5), n), 5, kEps);
  EXPECT_NEAR(n.x, 10, kEps);
  EXPECT_NEAR(n.y, 5, kEps);
  EXPECT_NEAR(naechster_punkt_auf_objekt(kx_point(5, -3), rect, n), 3, kEps);
  EXPECT_NEAR(n.x, 5, kEps);
  EXPECT_NEAR(n.y, 0, kEps);
  EXPECT_EQ(naechster_punkt_auf_objekt(kx_point(0, 0), nullptr, n), -9876.0);
  kanten_treffer hit;
  ASSERT_TRUE(k.segment_an_punkt(1e-6, kx_point(10, 0), hit));
  EXPECT_NEAR(hit.start_point.x, 0, kEps) << "the first segment the corner lies on";
  EXPECT_FALSE(hit.ist_bogen()) << "a straight edge leaves the arc fields unset";
  EXPECT_FALSE(k.segment_an_punkt(1e-6, kx_point(5, 5), hit));
  // One object per segment: four lines.
  const size_t before = host.Doc().Size();
  objattrkram14 attributes;
  k.in_objekte_zerlegen(attributes, false, false);
  EXPECT_EQ(host.Doc().Size(), before + 4);
}

// An ellipse and an elliptical arc go through the polyline the host makes of
// them: closed for the ellipse, open for the arc, every piece's ends on the
// ellipse (half axes 20 and 10 about the origin), the pieces joined end to
// end, and the host's polyline gone afterwards with the outline's helpers.
TEST_F(KXOutlineTest, EllipsesAreWalkedAsTheirPolyline) {
  struct Row {
    bool arc;
  } rows[] = {{false}, {true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arc ? "arc" : "ellipse");
    KDObjectHandle h = row.arc ? JD_CreateArc(cb(), WorldRect{10, -20, -10, 20}, 0, 90)
                               : JD_CreateOval(cb(), WorldRect{10, -20, -10, 20});
    ASSERT_NE(h, nullptr);
    auto count = [this] {
      size_t n = 0;
      for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
        n += host.Doc().Find(id) != nullptr;
      return n;
    };
    const size_t before = count();
    kanten k;
    ASSERT_TRUE(set_obj(k, cb(), h, nullptr));
    EXPECT_TRUE(k.m_needs_conversion);
    EXPECT_EQ(k.m_object, h);
    // The host's polyline is gone; what the walk keeps of it goes with the
    // outline's own helpers.
    k.hilfsobjekte_loeschen(false, false);
    EXPECT_EQ(count(), before) << "the converted polyline is deleted";
    ASSERT_GT(k.anzahl(), 8);
    segmentdaten first, previous;
    for (int32_t i = 0; i < k.anzahl(); ++i) {
      segmentdaten seg;
      ASSERT_TRUE(k.segment_holen(i, seg));
      for (const WorldPt& p : {seg.start_point, seg.end_point})
        EXPECT_NEAR(p.x * p.x / 400 + p.y * p.y / 100, 1, 1e-9) << i;
      if (i) {
        EXPECT_NEAR(seg.start_point.x, previous.end_point.x, 1e-9);
        EXPECT_NEAR(seg.start_point.y, previous.end_point.y, 1e-9);
      } else {
        first = seg;
      }
      previous = seg;
    }
    const bool joined = std::fabs(previous.end_point.x - first.start_point.x) < 1e-9 &&
                        std::fabs(previous.end_point.y - first.start_point.y) < 1e-9;
    EXPECT_EQ(joined, !row.arc);
    if (row.arc) {
      // A quarter from +x to +y.
      EXPECT_NEAR(first.start_point.x, 20, 1e-9);
      EXPECT_NEAR(previous.end_point.y, 10, 1e-9);
    }
  }
}


// A rounded rectangle with unequal corner sizes is walked as its polyline
// too: pieces joined end to end, closed, every end inside the object's box.
TEST_F(KXOutlineTest, UnequalRoundedCornersAreWalkedAsTheirPolyline) {
  struct Row {
    const char* name;
    KDObjectHandle object;
    WorldRect box;
    bool closed;
  } rows[] = {
      {"rounded rectangle", ydhost::kx_geometry::CreateRoundRect(WorldRect{30, 0, 0, 40}, 12, 6),
       WorldRect{30, 0, 0, 40}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    kanten k;
    ASSERT_TRUE(set_obj(k, cb(), row.object, nullptr)) << Describe(k.fehler());
    EXPECT_TRUE(k.m_needs_conversion);
    EXPECT_EQ(k.m_object, row.object);
    ASSERT_GT(k.anzahl(), 2);
    segmentdaten first, previous;
    for (int32_t i = 0; i < k.anzahl(); ++i) {
      segmentdaten seg;
      ASSERT_TRUE(k.segment_holen(i, seg));
      for (const WorldPt& p : {seg.start_point, seg.end_point}) {
        EXPECT_GE(p.x, row.box.left - kEps) << i;
        EXPECT_LE(p.x, row.box.right + kEps) << i;
        EXPECT_GE(p.y, row.box.bottom - kEps) << i;
        EXPECT_LE(p.y, row.box.top + kEps) << i;
      }
      if (i) {
        EXPECT_NEAR(seg.start_point.x, previous.end_point.x, 1e-9) << i;
        EXPECT_NEAR(seg.start_point.y, previous.end_point.y, 1e-9) << i;
      } else {
        first = seg;
      }
      previous = seg;
    }
    const bool joined = std::fabs(previous.end_point.x - first.start_point.x) < 1e-9 &&
                        std::fabs(previous.end_point.y - first.start_point.y) < 1e-9;
    EXPECT_EQ(joined, row.closed);
  }
}

}  // namespace
}  // namespace kxtest
