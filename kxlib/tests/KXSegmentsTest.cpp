// The KX outline segment and segment list: arc end points and their
// reversal, directions, lengths, distances (a full circle by its sweep),
// the nearest point (on the circle inside the arc, the nearer end outside),
// the on-segment and inside tests, equality and the gap closing of a list.
#include <gtest/gtest.h>

#include <cmath>

#include "kx/kxhittests.h"
#include "kx/kxsegments.h"

namespace {

constexpr double kEps = 1e-9;

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x, p.y = y;
  return p;
}

segmentdaten Line(double x0, double y0, double x1, double y1) {
  segmentdaten s;
  s.kind = kx_segment_line;
  s.start_point = P(x0, y0), s.end_point = P(x1, y1);
  return s;
}

// An arc about (cx, cy) of radius r from start through sweep degrees.
segmentdaten Arc(double cx, double cy, double r, double start, double sweep, bool reversed = false) {
  segmentdaten s;
  s.kind = kx_segment_arc;
  s.top = cy + r, s.bottom = cy - r, s.left = cx - r, s.right = cx + r;
  s.start_angle = start, s.sweep = sweep, s.reversed = reversed;
  s.endpunkte_berechnen(s.start_point, s.end_point);
  return s;
}

#define EXPECT_PT(p, X, Y)         \
  do {                             \
    EXPECT_NEAR((p).x, (X), kEps); \
    EXPECT_NEAR((p).y, (Y), kEps); \
  } while (0)

TEST(KXSegments, EmptyRecordAndCurveRuns) {
  segmentdaten s;
  EXPECT_EQ(s.kind, kx_segment_line);
  EXPECT_EQ(s.start_angle, -9876.0);
  EXPECT_EQ(s.length, -9876.0);
  EXPECT_EQ(s.start_point.x, -9876.0);
  s.kind = kx_segment_bezier;
  s.laenge();
  EXPECT_EQ(s.length, -9876.0) << "a curve run has no length of its own";
  EXPECT_EQ(s.abstand(P(0, 0)), -1);
  EXPECT_EQ(s.abstand_oder_null(P(0, 0)), 0);
  EXPECT_EQ(s.laenge_zwischen(P(0, 0), P(1, 1)), -9876.0);
  EXPECT_FALSE(s.ist_geometrisch());
  EXPECT_EQ(s.radius(), 0);
}

TEST(KXSegments, ArcEndPointsDirectionsAndReversal) {
  segmentdaten a = Arc(10, 20, 5, 0, 90);
  EXPECT_PT(a.mittelpunkt(), 10, 20);
  EXPECT_NEAR(a.radius(), 5, kEps);
  EXPECT_PT(a.start_point, 15, 20);
  EXPECT_PT(a.end_point, 10, 25);
  EXPECT_NEAR(a.endwinkel(), 90, kEps);
  EXPECT_NEAR(a.startrichtung(), M_PI / 2, kEps);
  EXPECT_NEAR(a.richtung_an_punkt(P(10, 25)), M_PI, kEps);
  a.laenge();
  EXPECT_NEAR(a.length, 5 * M_PI / 2, kEps);
  // Reversed: the start is the counter-clockwise end; twice gives back the
  // points it had.
  a.umdrehen();
  EXPECT_TRUE(a.reversed);
  EXPECT_PT(a.start_point, 10, 25);
  EXPECT_PT(a.end_point, 15, 20);
  EXPECT_NEAR(a.startrichtung(), -M_PI / 2, kEps);
  EXPECT_NEAR(a.richtung_an_punkt(P(15, 20)), 3 * M_PI / 2, kEps);
  a.umdrehen();
  EXPECT_PT(a.start_point, 15, 20);
  EXPECT_PT(a.end_point, 10, 25);
  // End angles wrap once into [0, 360); a negative kind-3 sweep counts by
  // its size.
  EXPECT_NEAR(Arc(0, 0, 1, 300, 100).endwinkel(), 40, kEps);
  segmentdaten n = Arc(0, 0, 1, 300, 100);
  n.sweep = -100;
  EXPECT_NEAR(n.endwinkel(), 40, kEps);
}

// A circular arc stored with a negative sweep is the counterclockwise arc of
// that sweep's size: its end points, distances and hits are those of the
// same arc with the positive sweep.
TEST(KXSegments, ANegativeArcSweepCountsByItsSize) {
  segmentdaten n = Arc(0, 0, 10, 0, 90);
  n.sweep = -90;
  WorldPt s, e;
  n.endpunkte_berechnen(s, e);
  EXPECT_PT(s, 10, 0);
  EXPECT_PT(e, 0, 10);
  n.start_point = s, n.end_point = e;
  EXPECT_NEAR(n.abstand(P(20, 20)), std::sqrt(800.0) - 10, kEps) << "inside the counterclockwise range";
  EXPECT_NEAR(n.abstand(P(0, -20)), std::sqrt(500.0), kEps) << "the clockwise side is outside the arc";
  kanten_treffer hit;
  EXPECT_TRUE(n.punkt_auf_segment(0.01, P(10 / std::sqrt(2.0), 10 / std::sqrt(2.0)), hit));
  EXPECT_NEAR(hit.sweep, M_PI / 2, kEps);
  EXPECT_PT(hit.end_point, 0, 10);
  EXPECT_FALSE(n.punkt_auf_segment(0.01, P(10 / std::sqrt(2.0), -10 / std::sqrt(2.0)), hit));
  // An arc through a radius vertex keeps its sign: negative runs clockwise.
  segmentdaten r = n;
  r.kind = kx_segment_radius_arc;
  r.endpunkte_berechnen(s, e);
  EXPECT_PT(e, 0, -10);
}

TEST(KXSegments, LengthsAlongSegments) {
  segmentdaten l = Line(0, 0, 30, 40);
  l.laenge();
  EXPECT_NEAR(l.length, 50, kEps);
  EXPECT_NEAR(l.laenge_zwischen(P(0, 0), P(3, 4)), 5, kEps);
  segmentdaten a = Arc(0, 0, 10, 0, 180);
  EXPECT_NEAR(a.laenge_zwischen(P(10, 0), P(0, 10)), 10 * M_PI / 2, kEps);
  EXPECT_NEAR(a.laenge_zwischen(P(0, 10), P(10, 0)), 10 * 3 * M_PI / 2, kEps) << "counter-clockwise all the way";
  a.umdrehen();
  EXPECT_NEAR(a.laenge_zwischen(P(0, 10), P(10, 0)), 10 * M_PI / 2, kEps) << "clockwise when reversed";
}

TEST(KXSegments, DistancesAndNearestPoints) {
  struct Row {
    const char* name;
    segmentdaten s;
    WorldPt p;
    double distance;
    WorldPt nearest;
    bool atEnd;
  } rows[] = {
      {"line, foot inside", Line(0, 0, 100, 0), P(30, 20), 20, P(30, 0), false},
      {"line, beyond the end", Line(0, 0, 100, 0), P(130, 40), 50, P(100, 0), true},
      {"line, before the start", Line(0, 0, 100, 0), P(-30, -40), 50, P(0, 0), false},
      {"arc, inside its range", Arc(0, 0, 10, 0, 90), P(20, 20), std::sqrt(800.0) - 10,
       P(10 / std::sqrt(2.0), 10 / std::sqrt(2.0)), false},
      // On the circle but outside the arc: the nearer end, not the circle.
      {"arc, outside its range", Arc(0, 0, 10, 0, 90), P(0, -10), std::sqrt(200.0), P(10, 0), false},
      {"arc, nearer its end", Arc(0, 0, 10, 0, 90), P(-10, 1), std::sqrt(181.0), P(0, 10), true},
      // Just below the 0 degree direction, far from a short arc: its ends.
      {"arc, point just below 0 degrees", Arc(0, 0, 10, 90, 90), P(20, -0.0001), std::hypot(20.0, 10.0001), P(0, 10), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(row.s.abstand(row.p), row.distance, 1e-9);
    WorldPt r;
    EXPECT_EQ(row.s.naechster_punkt(row.p, r), row.atEnd);
    EXPECT_PT(r, row.nearest.x, row.nearest.y);
  }
  // A sweep of 359.99 or more is a full circle to the distance.
  segmentdaten full = Arc(0, 0, 10, 0, 359.995);
  EXPECT_NEAR(full.abstand(P(10.0, -0.0001)), 0, 1e-6);
  EXPECT_NEAR(full.abstand(P(0, -20)), 10, kEps);
}

TEST(KXSegments, OnSegmentAndInside) {
  kanten_treffer hit;
  segmentdaten a = Arc(0, 0, 10, 0, 90);
  EXPECT_TRUE(a.punkt_auf_segment(0.01, P(10 / std::sqrt(2.0), 10 / std::sqrt(2.0)), hit));
  EXPECT_NEAR(hit.radius, 10, kEps);
  EXPECT_NEAR(hit.sweep, M_PI / 2, kEps);
  EXPECT_FALSE(a.punkt_auf_segment(0.01, P(0, -10), hit)) << "on the circle, outside the arc";
  EXPECT_FALSE(a.punkt_auf_segment(0.01, P(7.2, 7.2), hit)) << "off the circle by more than the tolerance";
  // An arc across 0 degrees.
  segmentdaten b = Arc(0, 0, 10, 300, 120);
  EXPECT_TRUE(b.punkt_auf_segment(0.01, P(10, 0), hit));
  EXPECT_TRUE(b.punkt_auf_segment(0.01, P(10 * std::cos(M_PI / 6), 10 * std::sin(M_PI / 6)), hit));
  EXPECT_FALSE(b.punkt_auf_segment(0.01, P(-10, 0), hit));
  segmentdaten l = Line(0, 0, 100, 0);
  EXPECT_TRUE(l.punkt_auf_segment(0.5, P(50, 0.2), hit));
  EXPECT_PT(hit.end_point, 100, 0);
  EXPECT_FALSE(l.punkt_auf_segment(0.5, P(50, 2), hit));
  // Past an end the line is hit only within a third of the tolerance, and a
  // line of no length never.
  EXPECT_TRUE(l.punkt_auf_segment(0.6, P(100.15, 0.05), hit));
  EXPECT_FALSE(l.punkt_auf_segment(0.6, P(100.3, 0), hit));
  EXPECT_FALSE(l.punkt_auf_segment(0.6, P(-0.3, 0), hit));
  EXPECT_FALSE(Line(5, 5, 5, 5).punkt_auf_segment(0.6, P(5, 5), hit));
  // Inside: left of a line or on it; within an arc's circle unless reversed.
  EXPECT_TRUE(l.punkt_innen(P(50, 10)));
  EXPECT_TRUE(l.punkt_innen(P(150, 0)));
  EXPECT_FALSE(l.punkt_innen(P(50, -10)));
  EXPECT_TRUE(a.punkt_innen(P(1, 1)));
  a.umdrehen();
  EXPECT_FALSE(a.punkt_innen(P(1, 1)));
}

TEST(KXSegments, Equality) {
  segmentdaten l = Line(0, 0, 10, 0), m = Line(0, 5e-9, 10, 0), n = Line(0, 1e-6, 10, 0);
  EXPECT_TRUE(l.ist_gleich(&m));
  EXPECT_FALSE(l.ist_gleich(&n));
  EXPECT_FALSE(l.ist_gleich(nullptr));
  segmentdaten a = Arc(0, 0, 10, 0, 90), b = Arc(0, 0, 10, 0, 90), c = Arc(0, 0, 10, 0, 90.0001);
  EXPECT_TRUE(a.ist_gleich(&b));
  EXPECT_FALSE(a.ist_gleich(&c));
  EXPECT_FALSE(a.ist_gleich(&l));
  segmentdaten r1, r2;
  r1.kind = r2.kind = kx_segment_spline;
  r1.first_vertex = r2.first_vertex = 2, r1.last_vertex = 5, r2.last_vertex = 6;
  EXPECT_FALSE(r1.ist_gleich(&r2));
  r2.last_vertex = 5;
  EXPECT_TRUE(r1.ist_gleich(&r2));
}

TEST(KXSegments, GapClosing) {
  // Two records are never closed; three with one gap gain one line there;
  // two gaps two lines, each from the previous end to the next start.
  segmentdatenarray two;
  segmentdaten a = Line(0, 0, 10, 0), b = Line(20, 0, 30, 0), c = Line(30, 0, 30, 10), d = Line(40, 10, 40, 20);
  two.add_item(&a);
  two.add_item(&b);
  two.luecken_schliessen();
  EXPECT_EQ(two.size(), 2);
  segmentdatenarray three;
  three.add_item(&a);
  three.add_item(&b);
  three.add_item(&c);
  three.luecken_schliessen();
  ASSERT_EQ(three.size(), 4);
  EXPECT_PT(three.item_at(1)->start_point, 10, 0);
  EXPECT_PT(three.item_at(1)->end_point, 20, 0);
  EXPECT_EQ(three.item_at(1)->kind, kx_segment_line);
  EXPECT_EQ(three.item_at(1)->start_angle, -9876.0);
  three.add_item(&d);
  three.luecken_schliessen();
  ASSERT_EQ(three.size(), 6);
  EXPECT_PT(three.item_at(4)->start_point, 30, 10);
  EXPECT_PT(three.item_at(4)->end_point, 40, 10);
  three.reset();
  EXPECT_EQ(three.size(), 0);
  EXPECT_EQ(three.grow_step(), 100u);
}

}  // namespace
