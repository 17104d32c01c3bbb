// Fillets at an arc vertex: the automatic radius (tangent points at the
// shorter leg's length on both legs), a requested radius and one reduced to
// the largest that fits, collinear legs, the second construction's signed
// sweep, the fillet as an outline segment and points on it; and the
// polyline utilities on host polygons (first corner, appending without a
// repeated joint, repeated and closing vertices, finite coordinates).
#include <gtest/gtest.h>

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxfillets.h"
#include "kx/kxgeom2d.h"
#include "kx/kxsegments.h"

namespace kxtest {
namespace {

constexpr double kEps = 1e-9;

#define EXPECT_PT(p, X, Y)         \
  do {                             \
    EXPECT_NEAR((p).x, (X), kEps); \
    EXPECT_NEAR((p).y, (Y), kEps); \
  } while (0)

// The corner at the origin between a leg of 5 along +x and one of 3 along
// +y: the path A-V-C turns clockwise at V.
const WorldPt A = kx_point(5, 0), V = kx_point(0, 0), C = kx_point(0, 3);

TEST(KXFillets, AutomaticRequestedAndReducedRadius) {
  struct Row {
    const char* name;
    double radius, wantRadius;
    WorldPt centre;
  } rows[] = {
      {"automatic: the shorter leg's length on both", 0, 3, kx_point(3, 3)},
      {"requested", 1, 1, kx_point(1, 1)},
      {"too large: reduced to what fits", 10, 3, kx_point(3, 3)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorldPt centre;
    double r = row.radius, start = 0, sweep = 0;
    ASSERT_TRUE(ausrundung_berechnen(A, V, C, centre, r, start, sweep));
    EXPECT_NEAR(r, row.wantRadius, kEps);
    EXPECT_PT(centre, row.centre.x, row.centre.y);
    // The counter-clockwise arc from the C side (pi) to the A side (3 pi/2).
    EXPECT_NEAR(start, M_PI, kEps);
    EXPECT_NEAR(sweep, M_PI / 2, kEps);
  }
  // The mirrored corner (counter-clockwise turn): the arc runs from the A
  // side to the C side.
  WorldPt centre;
  double r = 1, start = 0, sweep = 0;
  ASSERT_TRUE(ausrundung_berechnen(C, V, A, centre, r, start, sweep));
  EXPECT_PT(centre, 1, 1);
  EXPECT_NEAR(start, M_PI, kEps);
  EXPECT_NEAR(sweep, M_PI / 2, kEps);
  // Collinear legs: no fillet, angles left undefined.
  EXPECT_FALSE(ausrundung_berechnen(A, V, kx_point(-3, 0), centre, r, start, sweep));
  EXPECT_EQ(start, -9876.0);
}

TEST(KXFillets, SecondConstructionGivesTheShorterSignedSweep) {
  struct Row {
    double radius, wantRadius;
    WorldPt centre;
  } rows[] = {{1, 1, kx_point(1, 1)}, {0, 3, kx_point(3, 3)}, {4, 3, kx_point(3, 3)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.radius);
    WorldPt centre;
    double r = row.radius, start = 0, sweep = 0;
    EXPECT_NEAR(ausrundung_mit_radius(A, V, C, centre, r, start, sweep), -90, 1e-9);
    EXPECT_NEAR(sweep, -90, 1e-9);
    EXPECT_NEAR(start, 270, 1e-9) << "degrees, from the tangent point on leg A";
    EXPECT_NEAR(r, row.wantRadius, kEps);
    EXPECT_PT(centre, row.centre.x, row.centre.y);
  }
}

TEST(KXFillets, FilletAsSegmentAndPointsOnIt) {
  segmentdaten s;
  double r = 1;
  ASSERT_TRUE(ausrundung_als_segment(A, V, r, C, s));
  EXPECT_EQ(s.kind, kx_segment_arc);
  EXPECT_TRUE(s.reversed);
  EXPECT_NEAR(s.start_angle, 180, kEps);
  EXPECT_NEAR(s.sweep, 90, kEps);
  EXPECT_NEAR(s.top, 2, kEps);
  EXPECT_NEAR(s.bottom, 0, kEps);
  EXPECT_NEAR(s.left, 0, kEps);
  EXPECT_NEAR(s.right, 2, kEps);
  EXPECT_PT(s.start_point, 1, 0);  // the outline enters from leg A
  EXPECT_PT(s.end_point, 0, 1);
  // Collinear: the line from V to C.
  double r2 = 1;
  ASSERT_TRUE(ausrundung_als_segment(A, V, r2, kx_point(-3, 0), s));
  EXPECT_EQ(s.kind, kx_segment_line);
  EXPECT_PT(s.start_point, 0, 0);
  EXPECT_PT(s.end_point, -3, 0);

  WorldPt centre;
  double start = 0, sweep = 0, r3 = 1;
  const double d = std::sqrt(0.5);
  EXPECT_TRUE(punkt_auf_ausrundung(kx_point(1 - d, 1 - d), A, V, C, r3, centre, start, sweep, 1e-6));
  EXPECT_FALSE(punkt_auf_ausrundung(kx_point(1 + d, 1 + d), A, V, C, r3, centre, start, sweep, 1e-6));
  EXPECT_FALSE(punkt_auf_ausrundung(kx_point(1 - 2 * d, 1 - 2 * d), A, V, C, r3, centre, start, sweep, 1e-6));

  EXPECT_TRUE(kreismittelpunkt_aus_tangenten(V, kx_point(1, 0), kx_point(0, 1), centre));
  EXPECT_PT(centre, 1, 1);
  EXPECT_FALSE(kreismittelpunkt_aus_tangenten(V, kx_point(1, 0), kx_point(2, 0), centre));
  EXPECT_TRUE(bogen_neben_kurve(3, 1));
  EXPECT_TRUE(bogen_neben_kurve(2, 3));
  EXPECT_FALSE(bogen_neben_kurve(3, 4));
  EXPECT_FALSE(bogen_neben_kurve(1, 2));
}

class KXPolylineUtilitiesTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  struct V {
    double x, y;
    int32_t kind;
  };
  KDObjectHandle Poly(std::initializer_list<V> vs, bool closed) {
    KDObjectHandle p = JD_CreatePolygon(cb());
    for (const V& v : vs) JD_AddPolyVertex(cb(), p, kx_point(v.x, v.y), v.kind, 0, false);
    JD_SetPolyClosed(cb(), p, closed);
    return p;
  }
  int16_t Count(KDObjectHandle p) { return JD_GetPolyVertexCount(cb(), p); }
  WorldPt At(KDObjectHandle p, int16_t i) {
    WorldPt q;
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(cb(), p, i, &q, &kind, &radius);
    return q;
  }
};

TEST_F(KXPolylineUtilitiesTest, FirstCornerAndFiniteCoordinates) {
  EXPECT_EQ(erster_eckpunkt(Poly({{0, 0, 3}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}}, false)), 3);
  EXPECT_EQ(erster_eckpunkt(Poly({{0, 0, 3}, {1, 0, 1}}, false)), -1);
  EXPECT_TRUE(polylinie_ist_endlich(Poly({{0, 0, 0}, {1e300, -1e-310, 0}}, false)));
  EXPECT_FALSE(polylinie_ist_endlich(nullptr));
}

TEST_F(KXPolylineUtilitiesTest, AppendWithoutRepeatingTheJoint) {
  KDObjectHandle a = Poly({{0, 0, 0}, {10, 0, 0}}, false);
  KDObjectHandle b = Poly({{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false);
  EXPECT_TRUE(append_poly(a, b).is_ok());
  ASSERT_EQ(Count(a), 4);
  EXPECT_PT(At(a, 3), 10, 10);
  // A joint of another kind is kept.
  KDObjectHandle c = Poly({{0, 10, 3}, {0, 20, 0}}, false);
  EXPECT_TRUE(append_poly(a, c).is_ok());
  EXPECT_EQ(Count(a), 6);
  const kxerror e = append_poly(a, nullptr);
  EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 55)) << Describe(e);
  EXPECT_EQ(Describe(append_poly(a, JD_CreateRectangle(cb(), WorldRect{1, 0, 0, 1}))).find("type = polyline/polygon") != std::string::npos, true);
}

TEST_F(KXPolylineUtilitiesTest, RepeatedVerticesGo) {
  // A repeat of the same kind and the closing repeat of the first go; two
  // coinciding vertices of different kinds stay.
  KDObjectHandle p = Poly({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 3}, {0, 0, 0}}, true);
  doppelte_punkte_entfernen(p);
  ASSERT_EQ(Count(p), 4);
  EXPECT_PT(At(p, 2), 10, 0);
  EXPECT_PT(At(p, 3), 10, 10);
  EXPECT_PT(At(p, 4), 10, 10);
  // A closed polygon whose vertices all repeat one point keeps that point:
  // its one vertex is no repeat of itself.
  KDObjectHandle q = Poly({{5, 5, 0}, {5, 5, 0}}, true);
  doppelte_punkte_entfernen(q);
  ASSERT_EQ(Count(q), 1);
  EXPECT_PT(At(q, 1), 5, 5);
  doppelte_punkte_entfernen(nullptr);
}

}  // namespace
}  // namespace kxtest
