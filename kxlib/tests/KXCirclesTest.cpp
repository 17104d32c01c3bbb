// Circle constructions and the point sets they fill: the tangency band,
// the order of the points, the degenerate refusals, and circle-circle cuts
// against CGAL's exact kernel on random circles.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include <cmath>
#include <random>

#include "kx/kxcircles.h"
#include "kx/kxgeom2d.h"

namespace {

WorldPt P(double x, double y) { return kx_point(x, y); }
bool IsUndefined(const WorldPt& p) { return p.x == -9876.0 && p.y == -9876.0; }

TEST(KXCircles, LineAndCircle) {
  struct Case {
    WorldPt a, b, c;
    double r;
    int count;
    WorldPt first, second;
  } cases[] = {
      // e = 3 lies within the band 3.01 +- 0.01505: a tangent.
      {P(-10, 0), P(10, 0), P(0, 3), 3.01, 1, P(0, 0), P(0, 0)},
      // Just outside the band: nothing.
      {P(-10, 0), P(10, 0), P(0, 3.1), 3.0, 0, P(0, 0), P(0, 0)},
      {P(-10, 0), P(10, 0), P(0, 0), 5, 2, P(5, 0), P(-5, 0)},
      {P(10, 0), P(-10, 0), P(0, 0), 5, 2, P(-5, 0), P(5, 0)},
      {P(3, -10), P(3, 10), P(0, 0), 5, 2, P(3, 4), P(3, -4)},
  };
  for (const Case& c : cases) {
    kx_point_pair pair;
    pair.first = pair.second = P(1e100, 1e100);
    kx_line_circle_intersection(c.a, c.b, c.c, c.r, pair);
    EXPECT_EQ(int(pair.first_valid) + int(pair.second_valid), c.count);
    if (c.count >= 1) {
      EXPECT_NEAR(pair.first.x, c.first.x, 1e-9);
      EXPECT_NEAR(pair.first.y, c.first.y, 1e-9);
    }
    if (c.count == 2) {
      EXPECT_NEAR(pair.second.x, c.second.x, 1e-9);
      EXPECT_NEAR(pair.second.y, c.second.y, 1e-9);
    }
  }
  // The set form orders from A's end and marks what lies on AB.
  kx_intersection_set s;
  kx_line_circle_intersection_set(P(10, 0), P(4, 0), P(0, 0), 5, &s);
  ASSERT_EQ(s.count(), 2);
  EXPECT_NEAR(s.points[0].x, 5, 1e-12);
  EXPECT_TRUE(s.on_segment[0]);
  EXPECT_NEAR(s.points[1].x, -5, 1e-12);
  EXPECT_FALSE(s.on_segment[1]);
  kx_line_circle_intersection_set(P(10, 0), P(4, 0), P(0, 0), 5, nullptr);
}

TEST(KXCircles, TwoCircles) {
  kx_point_pair pair;
  EXPECT_TRUE(kx_circle_circle_intersection(P(0, 0), 5, P(10, 0), 5, pair));
  EXPECT_TRUE(pair.first_valid);
  EXPECT_FALSE(pair.second_valid);
  EXPECT_NEAR(pair.first.x, 5, 1e-12);
  EXPECT_TRUE(IsUndefined(pair.second));

  ASSERT_TRUE(kx_circle_circle_intersection(P(0, 0), 5, P(8, 0), 5, pair));
  double g = std::acos(0.8);
  EXPECT_NEAR(pair.first.x, 5 * std::cos(g), 1e-12);
  EXPECT_NEAR(pair.first.y, 5 * std::sin(g), 1e-12);
  EXPECT_NEAR(pair.second.y, -5 * std::sin(g), 1e-12);

  // Internal tangency: two coincident points.
  ASSERT_TRUE(kx_circle_circle_intersection(P(0, 0), 5, P(2, 0), 3, pair));
  EXPECT_TRUE(pair.second_valid);
  EXPECT_NEAR(pair.first.x, 5, 1e-7);
  EXPECT_NEAR(pair.second.x, 5, 1e-7);

  struct Refused {
    WorldPt c1;
    double r1;
    WorldPt c2;
    double r2;
  } refused[] = {{P(0, 0), 5, P(0, 0), 5}, {P(0, 0), 0, P(3, 0), 5}, {P(0, 0), 5, P(3, 0), 0},
                 {P(0, 0), 1, P(10, 0), 1}, {P(0, 0), 1, P(1, 0), 5},  {P(0, 0), 5, P(1, 0), 1}};
  for (const Refused& c : refused) {
    EXPECT_FALSE(kx_circle_circle_intersection(c.c1, c.r1, c.c2, c.r2, pair));
    EXPECT_FALSE(pair.first_valid || pair.second_valid);
    EXPECT_TRUE(IsUndefined(pair.first));
  }
  kx_intersection_set s;
  EXPECT_FALSE(kx_circle_circle_intersection_set(P(0, 0), 1, P(10, 0), 1, nullptr));
  EXPECT_FALSE(kx_circle_circle_intersection_set(P(0, 0), 1, P(10, 0), 1, &s));
  EXPECT_EQ(s.count(), 0);
  EXPECT_TRUE(kx_circle_circle_intersection_set(P(0, 0), 5, P(8, 0), 5, &s));
  EXPECT_EQ(s.count(), 2);
}

// The exact cut of two circles: the foot on the centre line and the squared
// half chord are rational; only the final square root is rounded.
TEST(KXCircles, CircleCutsMatchCGALExactKernel) {
  using K = CGAL::Exact_predicates_exact_constructions_kernel;
  std::mt19937 gen(24);
  std::uniform_real_distribution<double> coord(-100, 100), radius(1, 80);
  int compared = 0;
  for (int i = 0; i < 2000; ++i) {
    WorldPt c1 = P(coord(gen), coord(gen)), c2 = P(coord(gen), coord(gen));
    double r1 = radius(gen), r2 = radius(gen);
    kx_point_pair pair;
    bool ok = kx_circle_circle_intersection(c1, r1, c2, r2, pair);
    K::Point_2 e1(c1.x, c1.y), e2(c2.x, c2.y);
    K::FT d2 = CGAL::squared_distance(e1, e2);
    K::FT a = (K::FT(r1) * r1 - K::FT(r2) * r2 + d2) / (2 * d2);  // along C1C2, as a fraction
    K::FT h2 = K::FT(r1) * r1 / d2 - a * a;                          // squared half chord / d2
    double h2d = CGAL::to_double(h2);
    if (std::fabs(h2d) < 1e-6) continue;  // near tangency: the band rules apply
    ASSERT_EQ(ok, h2d > 0) << i;
    if (!ok) continue;
    double fx = CGAL::to_double(e1.x() + a * (e2.x() - e1.x())), fy = CGAL::to_double(e1.y() + a * (e2.y() - e1.y()));
    double h = std::sqrt(h2d);
    double dx = c2.x - c1.x, dy = c2.y - c1.y;
    // First point at +g from the direction C1 -> C2: to the left.
    EXPECT_NEAR(pair.first.x, fx - h * dy, 1e-9 * 100);
    EXPECT_NEAR(pair.first.y, fy + h * dx, 1e-9 * 100);
    EXPECT_NEAR(pair.second.x, fx + h * dy, 1e-9 * 100);
    EXPECT_NEAR(pair.second.y, fy - h * dx, 1e-9 * 100);
    ++compared;
  }
  EXPECT_GT(compared, 500);
}

TEST(KXCircles, TangentsAndCircumcircle) {
  // A small circle touching a large one from inside, its radius a hair
  // above the distance to the centre of similitude: still touching, and the
  // touching point, not a non-number, is the answer.
  {
    WorldPt a1, a2, b1, b2;
    ASSERT_TRUE(kx_outer_tangents(P(0, 0), 1, P(2 - 1e-12, 0), 3, a1, a2, b1, b2));
    for (const WorldPt& p : {a1, a2, b1, b2}) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    EXPECT_NEAR(a1.x, -1, 1e-5);
    EXPECT_NEAR(a1.y, 0, 1e-5);
  }
  WorldPt t1, t2;
  EXPECT_EQ(kx_tangent_points(P(10, 0), P(0, 0), 5, t1, t2), 2);
  EXPECT_NEAR(t1.x, 2.5, 1e-12);
  EXPECT_NEAR(t1.y, -5 * std::sin(kx_pi / 3), 1e-12);
  EXPECT_NEAR(t2.y, 5 * std::sin(kx_pi / 3), 1e-12);
  EXPECT_EQ(kx_tangent_points(P(5, 0), P(0, 0), 5, t1, t2), 1);
  EXPECT_EQ(t1.x, 5);
  EXPECT_TRUE(IsUndefined(t2));
  EXPECT_EQ(kx_tangent_points(P(1, 0), P(0, 0), 5, t1, t2), 0);
  EXPECT_TRUE(IsUndefined(t1));

  WorldPt a1, a2, b1, b2;
  ASSERT_TRUE(kx_outer_tangents(P(0, 0), 2, P(10, 0), 2, a1, a2, b1, b2));
  EXPECT_NEAR(a1.y, 2, 1e-12);
  EXPECT_NEAR(a2.x, 10, 1e-12);
  EXPECT_NEAR(b1.y, -2, 1e-12);
  // Unequal radii: every touching point lies on its circle and the
  // tangent is perpendicular to both radii.
  ASSERT_TRUE(kx_outer_tangents(P(0, 0), 2, P(10, 0), 4, a1, a2, b1, b2));
  for (auto [p, q] : {std::pair{a1, a2}, std::pair{b1, b2}}) {
    EXPECT_NEAR(kx_distance_2d(p, P(0, 0)), 2, 1e-9);
    EXPECT_NEAR(kx_distance_2d(q, P(10, 0)), 4, 1e-9);
    EXPECT_NEAR((q.x - p.x) * p.x + (q.y - p.y) * p.y, 0, 1e-9);
  }
  EXPECT_FALSE(kx_outer_tangents(P(0, 0), 0, P(10, 0), 4, a1, a2, b1, b2));
  EXPECT_FALSE(kx_outer_tangents(P(0, 0), 2, P(0, 0), 4, a1, a2, b1, b2));
  // One circle inside the other: no outer tangent.
  EXPECT_FALSE(kx_outer_tangents(P(0, 0), 1, P(1, 0), 5, a1, a2, b1, b2));

  ASSERT_TRUE(kx_inner_tangents(P(0, 0), 2, P(10, 0), 3, a1, a2, b1, b2));
  for (auto [p, q] : {std::pair{a1, a2}, std::pair{b1, b2}}) {
    EXPECT_NEAR(kx_distance_2d(p, P(0, 0)), 2, 1e-9);
    EXPECT_NEAR(kx_distance_2d(q, P(10, 0)), 3, 1e-9);
    EXPECT_NEAR((q.x - p.x) * p.x + (q.y - p.y) * p.y, 0, 1e-9);
    // A crossing tangent passes between the circles: the ends on either side.
    EXPECT_LT(p.y * q.y, 0);
  }
  EXPECT_FALSE(kx_inner_tangents(P(0, 0), 5, P(8, 0), 5, a1, a2, b1, b2));
  EXPECT_TRUE(IsUndefined(a1));
  EXPECT_FALSE(kx_inner_tangents(P(0, 0), 5, P(10, 0), 5, a1, a2, b1, b2));

  WorldPt m;
  double r = 0;
  ASSERT_TRUE(kx_circumcircle(P(0, 0), P(4, 0), P(0, 3), m, r));
  EXPECT_NEAR(m.x, 2, 1e-9);
  EXPECT_NEAR(m.y, 1.5, 1e-9);
  EXPECT_NEAR(r, 2.5, 1e-9);
  EXPECT_FALSE(kx_circumcircle(P(0, 0), P(1, 1), P(2, 2), m, r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(IsUndefined(m));
}

TEST(KXCircles, BandChordMeasures) {
  double cut = 0, drop = 0, rise = 0;
  // A band of width 2 about r = 10, cut at x = -3.
  ASSERT_TRUE(kx_band_chord_measures(2, 10, 6, cut, drop, rise));
  double yi = std::sqrt(81.0 - 9), yo = std::sqrt(121.0 - 9), ym = std::sqrt(100.0 - 9);
  EXPECT_NEAR(cut, yo - yi, 1e-9);
  double my = (yi + yo) / 2;
  EXPECT_NEAR(drop, 10 - my, 1e-9);
  EXPECT_NEAR(rise, ym - my, 1e-9);
  // c >= 1.999 * (r - w/2) is refused and leaves cut = w.
  EXPECT_FALSE(kx_band_chord_measures(2, 10, 1.999 * 9, cut, drop, rise));
  EXPECT_EQ(cut, 2);
  EXPECT_EQ(drop, 0);
  EXPECT_FALSE(kx_band_chord_measures(0, 10, 6, cut, drop, rise));
  EXPECT_FALSE(kx_band_chord_measures(2, -1, 6, cut, drop, rise));
}

TEST(KXCircles, SetsCompactSortAndQuery) {
  kx_intersection_set s;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(IsUndefined(s.points[i]));
  s.points[1] = P(1, 1);
  s.valid[1] = true;
  s.on_segment[1] = true;
  s.points[3] = P(3, 3);
  s.valid[3] = true;
  s.compact();
  EXPECT_TRUE(s.valid[0] && s.valid[1] && !s.valid[2] && !s.valid[3]);
  EXPECT_EQ(s.points[0].x, 1);
  EXPECT_TRUE(s.on_segment[0]);
  EXPECT_EQ(s.points[1].x, 3);
  EXPECT_FALSE(s.on_segment[1]);

  // Along from (10, 10) towards (0, 0): (3, 3) first.
  s.sort_along(P(10, 10), P(0, 0));
  EXPECT_EQ(s.points[0].x, 3);
  EXPECT_FALSE(s.on_segment[0]);
  EXPECT_TRUE(s.on_segment[1]);
  s.points[2] = P(2, -5);
  s.valid[2] = true;
  s.sort_along(P(-10, 0), P(10, 0));
  EXPECT_EQ(s.points[0].x, 1);
  EXPECT_EQ(s.points[1].x, 2);
  EXPECT_EQ(s.points[2].x, 3);

  WorldPt out;
  EXPECT_EQ(s.nearest(P(2.9, 2.9)).x, 3);
  ASSERT_TRUE(s.lowest_y(out));
  EXPECT_EQ(out.y, -5);
  ASSERT_TRUE(s.highest_y(out));
  EXPECT_EQ(out.y, 3);
  ASSERT_TRUE(s.lowest_x(out));
  EXPECT_EQ(out.x, 1);
  ASSERT_TRUE(s.highest_x(out));
  EXPECT_EQ(out.x, 3);
  // Coordinates beyond the bounds 1e10 are never taken.
  kx_intersection_set far;
  far.points[0] = P(2e10, 0), far.valid[0] = true;
  far.points[1] = P(3e10, 0), far.valid[1] = true;
  EXPECT_FALSE(far.lowest_x(out));
  EXPECT_TRUE(IsUndefined(out));
  kx_intersection_set empty;
  EXPECT_FALSE(empty.lowest_y(out));
  EXPECT_TRUE(IsUndefined(empty.nearest(P(0, 0))));
  kx_point_pair pair;
  pair.second = P(4, 4);
  pair.second_valid = true;
  empty.assign(&pair);
  EXPECT_EQ(empty.count(), 1);
  EXPECT_EQ(empty.points[0].x, 4);
  ASSERT_TRUE(empty.highest_x(out));
  EXPECT_EQ(out.x, 4);
  empty.assign(nullptr);
  EXPECT_EQ(empty.count(), 0);
}

}  // namespace
