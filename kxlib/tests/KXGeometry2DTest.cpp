// The plane predicates, angles and line constructions of the KX geometry:
// tables of the exact, touching, parallel and degenerate cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>

#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"

namespace {

// Checks the plane geometry, the number helpers and the comparators by calling free functions with
// literal arguments, mostly in tables that pair an input with its expected result. There is no
// fixture, and the cases share no state between them. Many results are compared exactly, which
// works because angles are written as multiples of the library's own constant, and because
// near-axis values are expected to snap. The limits on either side of a tolerance are tested in
// pairs, and -9876 is the value returned where no result exists.
constexpr double kPi = kx_pi;
WorldPt P(double x, double y) { return kx_point(x, y); }
// Both coordinates must hold the mark exactly. The library's own kx_point_is_undefined is content
// with one of them.
bool IsUndefined(const WorldPt& p) { return p.x == -9876.0 && p.y == -9876.0; }

TEST(KXPlane, ToleranceComparisonsAreStrictWhereTheRuleSaysSo) {
  // The tolerance is 1e-10 and the limit itself is already outside it. The 1e8 form works the same
  // way with 1e-8.
  EXPECT_TRUE(kx_is_zero(9.9e-11));
  EXPECT_FALSE(kx_is_zero(1e-10));
  EXPECT_FALSE(kx_is_zero(-1e-10));
  EXPECT_TRUE(kx_is_zero_1e8(9e-9));
  EXPECT_FALSE(kx_is_zero_1e8(1e-8));
  // A difference within the tolerance counts as equal, so neither less nor greater holds, while
  // both "or equal" forms do.
  EXPECT_FALSE(kx_is_less(1, 1 + 1e-11));
  EXPECT_TRUE(kx_is_less(1, 1 + 1e-9));
  EXPECT_TRUE(kx_is_less_or_equal(1 + 1e-11, 1));
  EXPECT_FALSE(kx_is_greater(1 + 1e-11, 1));
  EXPECT_TRUE(kx_is_greater_or_equal(1 - 1e-11, 1));
  // The two limits may come in either order and are included, but there is no tolerance: 1e-12
  // beyond 10 is already outside.
  EXPECT_TRUE(kx_is_between(5, 10, 0));
  EXPECT_TRUE(kx_is_between(10, 10, 0));
  EXPECT_FALSE(kx_is_between(10 + 1e-12, 10, 0));
  EXPECT_FALSE(kx_is_huge(1e100));
  EXPECT_TRUE(kx_is_huge(-1.1e100));
  // A tolerance of 0 does not ask for exact equality: 5e-11 still passes under the basic 1e-10
  // rule.
  EXPECT_TRUE(kx_is_equal_tol(1, 1 + 5e-11, 0));
  EXPECT_FALSE(kx_is_equal_tol(1, 1.0011, 1e-3));
  EXPECT_TRUE(kx_is_equal_tol(1, 1.0009, 1e-3));
}

TEST(KXPlane, PointEqualityTolerances) {
  // A tolerance of 5e-11 counts as zero, so the 1e-10 rule applies.
  EXPECT_TRUE(kx_points_equal_tol(P(0, 0), P(9e-11, 0), 5e-11));
  // 2e-10 is over the basic limit. In the next line a distance equal to a given tolerance fails
  // too, so that comparison is strict.
  EXPECT_FALSE(kx_points_equal_tol(P(0, 0), P(2e-10, 0), 5e-11));
  EXPECT_FALSE(kx_points_equal_tol(P(0, 0), P(0.001, 0), 1e-3));
  EXPECT_TRUE(kx_points_equal_2d(P(0, 0), P(9e-9, -9e-9)));
  EXPECT_FALSE(kx_points_equal_2d(P(0, 0), P(1e-8, 0)));
  // This form is finer than the 2d one: 1e-9 already separates the points, where
  // kx_points_equal_2d accepts 9e-9.
  EXPECT_FALSE(kx_points_equal(P(0, 0), P(1e-9, 0)));
  // The rectangle runs from 0 to 10 in both directions. Its edges and corners count as inside,
  // without tolerance.
  WorldRect r{10, 0, 0, 10};
  for (const WorldPt& p : {P(0, 5), P(10, 5), P(5, 0), P(5, 10), P(0, 0)}) EXPECT_TRUE(kx_point_in_rect(p, r));
  EXPECT_FALSE(kx_point_in_rect(P(10.0000001, 5), r));
  // A null rectangle contains nothing, even for a point that would lie in the one above.
  EXPECT_FALSE(kx_point_in_rect_checked(P(5, 5), nullptr));
}

TEST(KXPlane, DirectionAnglesTakeExactAxisValues) {
  struct Case {
    WorldPt b;
    double angle;
  } cases[] = {{P(5, 0), 0},       {P(-5, 0), kPi},         {P(0, 5), kPi / 2},
               {P(0, -5), 3 * kPi / 2}, {P(0, 0), 3 * kPi / 2}, {P(-1, -1), 5 * kPi / 4},
               {P(1, 1), kPi / 4}, {P(1, -1), 7 * kPi / 4}};
  for (const Case& c : cases) {
    double a = kx_direction_angle(P(0, 0), c.b);
    // Along an axis the angle must be exact, with no rounding left from an arc tangent. Diagonals
    // may be off by 1e-15. Two coinciding points fall under the exact cases and give 3 pi / 2.
    if (c.b.x == 0 || c.b.y == 0)
      EXPECT_EQ(a, c.angle) << c.b.x << "," << c.b.y;
    else
      EXPECT_NEAR(a, c.angle, 1e-15) << c.b.x << "," << c.b.y;
  }
  EXPECT_EQ(kx_direction_angle_deg_to(P(3, 3), P(3, 3)), 0);
  // Measures the direction from the second point to the first: seen from (5, 0), the origin lies
  // at 180 degrees. Coinciding points give 0 here, not 270.
  EXPECT_EQ(kx_direction_angle_deg_to(P(0, 0), P(5, 0)), 180);
  EXPECT_EQ(kx_direction_angle_deg_to(P(0, 0), P(0, 5)), 270);
  EXPECT_EQ(kx_direction_angle_deg_to(P(0, 5), P(0, 0)), 90);
}

// The corner angle from the direction to p round to the direction to n,
// above 0 and at most 360 either way round.
TEST(KXPlane, AngleBetweenAtACorner) {
  // For the first row p lies at 180 degrees and n at 90. Counter-clockwise from p to n is 270, and
  // starting from n it is 90. Equal directions give a full 360 and not 0.
  const struct {
    WorldPt p, n;
    bool fromP;
    double angle;
  } cases[] = {{P(-1, 0), P(0, 1), true, 270},  {P(-1, 0), P(0, 1), false, 90}, {P(0, 1), P(-1, 0), true, 90},
               {P(1, 0), P(1, 0), true, 360},   {P(1, 0), P(-1, 0), true, 180},  {P(1, 1), P(1, -1), true, 270},
               {P(1, -1), P(1, 1), true, 90}};
  for (const auto& c : cases)
    EXPECT_NEAR(kx_angle_between_deg(c.fromP, P(0, 0), c.p, c.n), c.angle, 1e-12)
        << c.p.x << "," << c.p.y << " " << c.n.x << "," << c.n.y << " " << c.fromP;
}

TEST(KXPlane, DegreeRadianConversions) {
  double v = 90.00000000001;
  // An input within the tolerance of a right angle is snapped first, so the result is exactly pi /
  // 2.
  EXPECT_EQ(kx_deg_to_rad(v), kPi / 2);
  // Angles are brought into one turn: -90 becomes 270 before the conversion.
  EXPECT_EQ(kx_deg_to_rad_value(-90), 270 * kPi / 180);
  // The second argument decides about full turns. With true 720 and 360 become 0, with false 720
  // is converted as it stands.
  EXPECT_EQ(kx_deg_to_rad_value(720, true), 0);
  EXPECT_EQ(kx_deg_to_rad_value(720, false), 720 * kPi / 180);
  EXPECT_EQ(kx_deg_to_rad_value(360, true), 0);
  EXPECT_EQ(kx_rad_to_deg_value(-kPi / 2), 270);
  EXPECT_EQ(kx_rad_to_deg_value(kPi), 180);
  EXPECT_EQ(kx_rad_to_deg_value(3 * kPi / 2), 270);
  // Huge and non-finite angles end instead of looping for ever.
  EXPECT_TRUE(std::isfinite(kx_deg_to_rad_value(1e300)));
  EXPECT_TRUE(std::isfinite(kx_rad_to_deg_value(INFINITY)));
  // Whole turns are removed but the sign stays: -725 + 720 is -5. The two ends are not alike,
  // since 360 becomes 0 while -360 is left.
  double n = -725;
  kx_normalize_deg_signed(n);
  EXPECT_EQ(n, -5);
  n = 360;
  kx_normalize_deg_signed(n);
  EXPECT_EQ(n, 0);
  n = -360;
  kx_normalize_deg_signed(n);
  EXPECT_EQ(n, -360);
  // Gives the shorter way round: 10 and 350 are 340 apart one way and 20 the other, so the result
  // does not exceed 180.
  EXPECT_EQ(kx_angle_difference_deg(10, 350), 20);
  EXPECT_EQ(kx_angle_difference_deg(0, 180), 180);
  EXPECT_EQ(kx_angle_difference_deg(0, 181), 179);
}

TEST(KXPlane, PolarPointsAndRotations) {
  WorldPt r;
  // 5e-11 beyond pi counts as pi, so the point lands on (1 - 2, 1) exactly.
  kx_polar_point_2d(P(1, 1), kPi + 5e-11, 2, r);
  EXPECT_EQ(r.x, -1);
  EXPECT_EQ(r.y, 1);
  // A full turn is not snapped: the plain cosine and sine are expected, including the tiny
  // rounding left in the sine.
  kx_polar_point_2d(P(0, 0), 2 * kPi, 1, r);
  EXPECT_EQ(r.x, std::cos(2 * kPi));
  EXPECT_EQ(r.y, std::sin(2 * kPi));
  WorldPt p = P(1, 0);
  kx_rotate_point_2d(P(0, 0), kPi / 2, p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 1);
  WorldPt q = P(1, 0);
  // A turn as small as 5e-9 is treated as none. Otherwise y would become 5e-9.
  kx_rotate_point_2d(P(0, 0), 5e-9, q);
  EXPECT_EQ(q.x, 1);
  EXPECT_EQ(q.y, 0);
}

TEST(KXPlane, AngularRanges) {
  EXPECT_FALSE(kx_angles_equal_rad(0.0005, 2 * kPi - 0.0005));
  // After taking off the full turn the angles are 0.0004 apart and count as equal. The pair before
  // lies 0.001 apart across the zero direction and does not.
  EXPECT_TRUE(kx_angles_equal_rad(0.0005, 2 * kPi + 0.0009));
  // Equal start and end directions mean a full circle, not an empty arc. For a quarter turn the
  // flag selects 90 or the remaining 270.
  EXPECT_EQ(kx_swept_angle_deg(true, P(0, 0), P(1, 0), P(1, 0)), 360);
  EXPECT_EQ(kx_swept_angle_deg(true, P(0, 0), P(1, 0), P(0, 1)), 90);
  EXPECT_EQ(kx_swept_angle_deg(false, P(0, 0), P(1, 0), P(0, 1)), 270);
  // Start, signed sweep, then the angle asked for. From 10 back by 90 the arc ends at 280, so 300
  // is inside, 10 is inside as the start, and 20 is not.
  EXPECT_TRUE(kx_angle_in_arc_deg(10, -90, 300));
  EXPECT_TRUE(kx_angle_in_arc_deg(10, -90, 10));
  EXPECT_FALSE(kx_angle_in_arc_deg(10, -90, 20));
  EXPECT_TRUE(kx_angle_in_arc_deg(100, 359.99, 50));
  // 100 + 359.98 ends at 99.98, so 99.99 falls into the small gap that is left.
  EXPECT_FALSE(kx_angle_in_arc_deg(100, 359.98, 99.99));
  // The interval runs from 350 through 0 to 20 and contains 5. Its starting end does not belong to
  // it, and with direction 0 the value 5 is outside.
  EXPECT_TRUE(kx_in_cyclic_interval(350, 5, 20));
  EXPECT_FALSE(kx_in_cyclic_interval(350, 350, 20));
  EXPECT_FALSE(kx_in_cyclic_interval_dir(350, 5, 20, 0));
  EXPECT_TRUE(kx_angles_perpendicular(kPi, kPi / 2));
  // First minus second, brought into one turn: 10 - 20 = -10 becomes 350.
  EXPECT_EQ(kx_angle_from_to_deg(10, 20), 350);
  double cs[2] = {0, -1};
  EXPECT_EQ(kx_unit_vector_angle_deg(cs), 270);
}

TEST(KXPlane, NormalisingAndAverages) {
  // A length of 3e-11 counts as zero: the function returns 0 and clears the vector. The nearly
  // form below leaves its tiny vector unchanged instead.
  WorldPt v = P(3e-11, 0);
  EXPECT_EQ(kx_normalize_2d(v), 0);
  EXPECT_EQ(v.x, 0);
  WorldPt w = P(1e-14, 1e-14);
  kx_normalize_2d_nearly(w);
  EXPECT_EQ(w.x, 1e-14);
  WorldPt u = P(3, 4);
  // The return value is the length before normalising, here 5, and the vector becomes (0.6, 0.8).
  EXPECT_EQ(kx_normalize_2d(u), 5);
  EXPECT_DOUBLE_EQ(u.x, 0.6);
  double t = 0;
  // Limits that coincide within the tolerance would mean dividing by almost nothing, so the
  // parameter is set to undefined.
  kx_inverse_lerp(5, 2, 2 + 5e-11, t);
  EXPECT_EQ(t, -9876.0);
  kx_inverse_lerp(5, 0, 10, t);
  EXPECT_EQ(t, 0.5);
  WorldPt r;
  // A parameter of 0 gives the second point, not the first.
  kx_lerp_point_2d(P(10, 10), P(0, 0), 0, r);
  EXPECT_EQ(r.x, 0);
  WorldPt undef = P(-9876, -9876), m;
  kx_average_defined_3(m, undef, undef, undef);
  EXPECT_TRUE(IsUndefined(m));
  // Undefined points are left out of the sum and the divisor alike: (0 + 4) / 2 = 2 and (0 + 2) /
  // 2 = 1, not divided by 4.
  kx_average_defined_4(m, P(0, 0), undef, P(4, 2), undef);
  EXPECT_EQ(m.x, 2);
  EXPECT_EQ(m.y, 1);
  kx_midpoint_defined(m, undef, P(3, 3));
  EXPECT_EQ(m.x, 3);
  EXPECT_EQ(kx_signed_distance_2d(P(0, 1), P(1, 0)), -std::sqrt(2.0));
}

TEST(KXLines, IntersectionTable) {
  // a and b span the first line, c and d the second. The lines are endless for the crossing point,
  // and within tells whether it lies on both segments. The third row meets at (10, 10), which is
  // outside its second segment.
  struct Case {
    WorldPt a, b, c, d;
    bool parallel, within;
    double x, y;
  } cases[] = {
      {P(0, 0), P(10, 0), P(5, -5), P(5, 5), false, true, 5, 0},
      {P(0, 0), P(10, 0), P(0, 1), P(10, 1), true, false, -9876, -9876},
      {P(0, 0), P(10, 10), P(20, 0), P(30, -10), false, false, 10, 10},
      // Touching at an end point counts as inside both.
      {P(0, 0), P(10, 0), P(10, 0), P(10, 5), false, true, 10, 0},
      // Collinear overlapping segments: equal slopes, no point.
      {P(0, 0), P(10, 0), P(5, 0), P(15, 0), true, false, -9876, -9876},
      // Degenerate first line.
      {P(1, 1), P(1, 1), P(0, 0), P(5, 5), true, false, -9876, -9876},
      // Both vertical.
      {P(1, 0), P(1, 5), P(2, 0), P(2, 5), true, false, -9876, -9876},
      // A steep line (slope 2e6) counts as vertical and snaps to its mean x.
      {P(0, 0), P(1e-6, 2), P(-5, 1), P(5, 1), false, true, 0.5e-6, 1},
  };
  for (const Case& k : cases) {
    // The outputs start with values that differ from many of the expected ones, so a result the
    // function fails to write shows up.
    bool parallel = false, within = true;
    WorldPt p = P(1, 1);
    kx_line_intersection_2d(k.a, k.b, k.c, k.d, parallel, within, p);
    EXPECT_EQ(parallel, k.parallel) << k.c.x << "," << k.c.y;
    EXPECT_EQ(within, k.within) << k.c.x << "," << k.c.y;
    EXPECT_EQ(p.x, k.x) << k.c.x << "," << k.c.y;
    EXPECT_EQ(p.y, k.y) << k.c.x << "," << k.c.y;
  }
  // An intersection beyond 1e100 is refused, never a huge or NaN point.
  bool parallel = false, within = false;
  WorldPt p;
  kx_line_intersection_2d(P(0, 0), P(1, 1e-95), P(0, 1), P(1, 1 + 2e-95), parallel, within, p);
  EXPECT_TRUE(parallel);
  EXPECT_TRUE(IsUndefined(p));
}

TEST(KXLines, PointRelations) {
  EXPECT_TRUE(kx_point_on_segment(P(5, 0), P(0, 0), P(10, 0)));
  EXPECT_FALSE(kx_point_on_segment(P(10.5, 0), P(0, 0), P(10, 0)));
  EXPECT_TRUE(kx_point_on_segment(P(5, 1e-11), P(0, 0), P(10, 0)));
  EXPECT_FALSE(kx_point_on_segment(P(5, 1e-9), P(0, 0), P(10, 0)));
  // Starts as the opposite of what is expected, so the function must set it.
  bool onLine = true;
  // Right is meant when walking from the first line point to the second: going along +x, the point
  // below is on the right. A point on the line is not right of it and sets onLine instead.
  EXPECT_TRUE(kx_point_right_of_line(P(5, -1), P(0, 0), P(10, 0), onLine));
  EXPECT_FALSE(onLine);
  EXPECT_FALSE(kx_point_right_of_line(P(5, 1), P(0, 0), P(10, 0), onLine));
  EXPECT_FALSE(onLine);
  EXPECT_FALSE(kx_point_right_of_line(P(5, 0), P(0, 0), P(10, 0), onLine));
  EXPECT_TRUE(onLine);
  WorldPt foot;
  bool left = false;
  EXPECT_DOUBLE_EQ(kx_distance_to_line(P(3, 4), P(0, 0), P(10, 0), foot, left), 4);
  EXPECT_TRUE(left);
  EXPECT_DOUBLE_EQ(foot.x, 3);
  EXPECT_DOUBLE_EQ(kx_distance_to_line(P(3, -4), P(0, 0), P(10, 0), foot, left), 4);
  EXPECT_FALSE(left);
  // Past the end the nearest point is the end itself: (13, 4) is 3 and 4 away from (10, 0), hence
  // 5. Beside the segment the perpendicular distance counts.
  EXPECT_DOUBLE_EQ(kx_distance_to_segment(P(13, 4), P(0, 0), P(10, 0)), 5);
  EXPECT_DOUBLE_EQ(kx_distance_to_segment(P(-3, -4), P(0, 0), P(10, 0)), 5);
  EXPECT_DOUBLE_EQ(kx_distance_to_segment(P(5, 2), P(0, 0), P(10, 0)), 2);
  // Two equal line points give no direction, so there is no foot and the output is undefined.
  kx_perpendicular_foot(foot, P(3, 3), P(1, 1), P(1, 1));
  EXPECT_TRUE(IsUndefined(foot));
  bool nearA = false;
  EXPECT_FALSE(kx_point_between(P(0, 0), P(-1, 0), P(10, 0), nearA));
  EXPECT_TRUE(nearA);
  // The segments lie on one line but leave a gap from 10 to 20, so collinear does not require them
  // to touch.
  EXPECT_TRUE(kx_segments_collinear(P(0, 0), P(10, 0), P(20, 0), P(30, 0)));
  EXPECT_FALSE(kx_segments_collinear(P(0, 0), P(10, 0), P(20, 1), P(30, 1)));
  EXPECT_TRUE(kx_vectors_parallel_2d(P(1, 1), P(-3, -3)));
}

TEST(KXLines, SegmentConstructions) {
  WorldPt a2, b2;
  // A positive distance moves the segment to the left of its direction, a negative one to the
  // right.
  ASSERT_TRUE(kx_offset_segment(P(0, 0), P(10, 0), 2, a2, b2));
  EXPECT_EQ(a2.x, 0);
  EXPECT_EQ(a2.y, 2);
  EXPECT_EQ(b2.x, 10);
  EXPECT_EQ(b2.y, 2);
  ASSERT_TRUE(kx_offset_segment(P(0, 0), P(10, 0), -2, a2, b2));
  EXPECT_EQ(a2.y, -2);
  // Without a direction the function returns false and marks the outputs undefined, so the result
  // of the previous call does not linger.
  EXPECT_FALSE(kx_offset_segment(P(1, 1), P(1, 1), 2, a2, b2));
  EXPECT_TRUE(IsUndefined(a2));
  kx_extend_segment(P(0, 0), P(10, 0), 1, 2, a2, b2);
  EXPECT_EQ(a2.x, -1);
  EXPECT_EQ(b2.x, 12);
  WorldPt a = P(0, 0), b = P(10, 0);
  kx_extend_segment(a, b, 1, a, b);  // outputs may be the inputs
  EXPECT_EQ(a.x, -1);
  EXPECT_EQ(b.x, 11);
  // Sloped: a run of 10 rising by 5 grows by 2 before and 4 after, the
  // heights going on along the slope; exactly along an axis; a segment
  // without a run stays level.
  struct Exact {
    // run is the length in the plane, without the height: a segment of 10 that rises by 5 returns
    // 10. In the third row the height climbs 10 over a run of 5, so extending by 5 adds another
    // 10. The last row has no run and is extended along x at a level height.
    WorldPt3 a, b;
    double before, after;
    WorldPt3 a2, b2;
    double run;
  } exact[] = {{{0, 0, 100}, {10, 0, 105}, 2, 4, {-2, 0, 99}, {14, 0, 107}, 10},
               {{0, 0, 105}, {0, -10, 100}, 2, 4, {0, 2, 106}, {0, -14, 98}, 10},
               {{0, 0, 0}, {3, 4, 10}, 5, 5, {-3, -4, -10}, {6, 8, 20}, 5},
               {{1, 1, 7}, {1, 1, 9}, 2, 3, {-1, 1, 7}, {4, 1, 9}, 0}};
  for (const Exact& e : exact) {
    WorldPt3 x2{}, y2{};
    EXPECT_DOUBLE_EQ(kx_extend_segment_exact(e.a, e.b, e.before, e.after, x2, y2), e.run);
    for (const auto& [got, want] : {std::pair{x2, e.a2}, std::pair{y2, e.b2}}) {
      EXPECT_NEAR(got.x, want.x, 1e-12);
      EXPECT_NEAR(got.y, want.y, 1e-12);
      EXPECT_NEAR(got.z, want.z, 1e-12);
    }
  }
  WorldPt3 x2{}, y2{};
  // A deviation of 1e-13 is taken as lying along the axis, and the outputs are put exactly on it.
  kx_extend_segment_exact({0, 0, 0}, {10, 1e-13, 0}, 1, 1, x2, y2);
  EXPECT_EQ(x2.y, 0) << "along the x axis exactly";
  EXPECT_EQ(y2.y, 0);
  // Outward: each end away from the middle; a point stays a point.
  kx_extend_segment_outward(P(10, 0), P(0, 0), 2, a2, b2);
  EXPECT_DOUBLE_EQ(a2.x, 12);
  EXPECT_DOUBLE_EQ(b2.x, -2);
  kx_extend_segment_outward(P(3, 4), P(3, 4), 2, a2, b2);
  EXPECT_EQ(a2.x, 3);
  EXPECT_EQ(b2.y, 4);
  // a and b still hold -1 and 11 from the in-place extension above. Each end moves in by 2, giving
  // 1 and 9.
  kx_shorten_segment_about_middle(a, b, 2);
  EXPECT_DOUBLE_EQ(a.x, 1);
  EXPECT_DOUBLE_EQ(b.x, 9);
  WorldPt p1, p2;
  EXPECT_FALSE(kx_perpendicular_bisector(P(1, 1), P(1, 1), p1, p2));
  // The two points lie 100 on either side of the middle (5, 0).
  ASSERT_TRUE(kx_perpendicular_bisector(P(0, 0), P(10, 0), p1, p2));
  EXPECT_EQ(p1.x, 5);
  EXPECT_EQ(p1.y, 100);
  EXPECT_EQ(p2.y, -100);
  double ca, cb, cc;
  // The coefficients belong to ca x + cb y + cc = 0: for the vertical line at x = 2 that is 1 x 2
  // - 2 = 0.
  kx_line_coefficients(P(2, 0), P(2, 5), ca, cb, cc);
  EXPECT_EQ(ca, 1);
  EXPECT_EQ(cc, -2);
  EXPECT_EQ(kx_line_y_at_x(P(0, 0), P(2, 4), 1), 2);
  // A vertical line has no single height, so the result is undefined even at the x where the line
  // stands.
  EXPECT_EQ(kx_line_y_at_x(P(1, 0), P(1, 4), 1), -9876);
  EXPECT_EQ(kx_line_y_from_coefficients(1, 0, 3, 2), -9876);
}

TEST(KXNumeric, RoundingAndFlags) {
  // 0.5 is added and the fraction cut off, so -0.6 becomes -0.1 and then 0, and -2.5 becomes -2. A
  // sum within about 1e-12 of the next whole number is lifted to it, one that is 1e-10 short is
  // not. Results beyond the accepted range give -9876.
  struct {
    double v;
    int32_t r;
  } rounds[] = {{0.499999999999, 1}, {0.4999999999, 0}, {-0.6, 0},          {2147483646.6, 2147483647},
                {2147483647.0, -9876}, {-2147483645.9, -2147483645}, {-2147483646.0, -9876}, {2.5, 3}, {-2.5, -2}};
  for (auto& c : rounds) EXPECT_EQ(kx_round(c.v), c.r) << c.v;
  // Truth of the low byte, in both forms.
  EXPECT_FALSE(kx_bool_from_int(int32_t(0x100)));
  // -255 is 0xFFFFFF01, whose low byte is 1. 0x100 above has a low byte of 0 and is false although
  // the number is not.
  EXPECT_TRUE(kx_bool_from_int(int32_t(-255)));
  EXPECT_FALSE(kx_bool_from_int(uint8_t(0)));
  EXPECT_TRUE(kx_bool_from_int(uint8_t(0x80)));
  // An undefined word counts as empty. Working on the bits of -9876 itself would bring in flags
  // nobody has set.
  int32_t word = -9876;
  EXPECT_EQ(kx_set_flags(word, 4, true), 4);
  word = -9876;
  EXPECT_EQ(kx_set_flags(word, 4, false), 0);
  // A mask of two bits of which only one is set: clearing removes that bit
  // and leaves the others (subtracting the mask would give 0b0011).
  word = 0b0101;
  EXPECT_EQ(kx_set_flags(word, 0b0110, false), 0b0001);
  // Two flags cleared at once with only the first set: the others stay and
  // the word stays readable (a subtraction would leave it negative).
  word = 2048 | 1;
  EXPECT_EQ(kx_set_flags(word, 2048 | 8192, false), 1);
  EXPECT_TRUE(kx_has_flag(word, 1));
  int16_t half = 0b0101;
  EXPECT_EQ(kx_set_short_flags(half, 0b0110, false), 0b0001);
  uint8_t low = 0x05;
  EXPECT_EQ(kx_set_byte_flags(low, 0x06, false), 0x01);
  // As a short this is negative, so it counts as undefined: its lowest bit is not reported as a
  // flag, and setting 2 starts from an empty word.
  int16_t s = int16_t(0x8001);
  EXPECT_FALSE(kx_has_short_flag(s, 1));
  EXPECT_EQ(kx_set_short_flags(s, 2, true), 2);
  // A byte has no sign, so 0xFF is an ordinary set of flags and just the two masked bits go: 0x7E.
  uint8_t byte = 0xFF;
  EXPECT_EQ(kx_set_byte_flags(byte, 0x81, false), 0x7E);
  EXPECT_FALSE(kx_has_flag(-1, 1));
  // Bits of a number: only the low byte counts, and a negative number keeps
  // its low bits.
  EXPECT_TRUE(kx_has_bits(9, 8));
  EXPECT_FALSE(kx_has_bits(9, 2));
  EXPECT_TRUE(kx_has_bits(-1, 1));
  EXPECT_FALSE(kx_has_bits(0x100, 0x100));
  EXPECT_EQ(kx_pow2(0), 1u);
  EXPECT_EQ(kx_pow2(10), 1024u);
  EXPECT_EQ(kx_pow2(31), 0x80000000u);
  // Exponents outside 0 to 31 give 0. The function has to catch them, since shifting a 32-bit
  // value by 32 or by a negative count is undefined in C++.
  EXPECT_EQ(kx_pow2(32), 0u);
  EXPECT_EQ(kx_pow2(-1), 0u);
  double v = -10;
  // The lower limit of -5 leaves -10 as it is, while the upper limit of 5 does act on 10. Equal
  // limits of 2 force the value to 2, but a pair of zeros leaves it alone.
  kx_clamp_real(v, -5, 5);
  EXPECT_EQ(v, -10);
  v = 10;
  kx_clamp_real(v, -5, 5);
  EXPECT_EQ(v, 5);
  v = 7;
  kx_clamp_real(v, 2, 2);
  EXPECT_EQ(v, 2);
  v = 7;
  kx_clamp_real(v, 0, 0);
  EXPECT_EQ(v, 7);
  int32_t i = 0;
  EXPECT_EQ(kx_clamp_int(i, 1, 10), 1);
  i = 12;
  EXPECT_EQ(kx_clamp_int(i, 1, 10), 10);
  // Turning from +x to +y is counter-clockwise. Swapping the last two points reverses the answer.
  EXPECT_FALSE(kx_is_clockwise(P(0, 0), P(1, 0), P(0, 1)));
  EXPECT_TRUE(kx_is_clockwise(P(0, 0), P(0, 1), P(1, 0)));
  EXPECT_TRUE(kx_is_undefined(-9876.00000000005));
  EXPECT_FALSE(kx_is_undefined(-9876.0000001));
  EXPECT_TRUE(kx_point_is_undefined(P(-9876.0, 5.0)));
  // The undefined mark passes through unscaled, so it can still be recognised afterwards.
  EXPECT_EQ(kx_scale_by_1000(-9876.0), -9876.0);
  EXPECT_EQ(kx_scale_by_1000(-9.876), -9876.0);
  EXPECT_EQ(kx_scale_by_1000(1.5), 1500.0);
  char dst[4] = {'a', 'b', 'c', 'd'};
  // The source comes first, unlike in the standard function. A null source copies nothing, and the
  // destination is still returned.
  EXPECT_EQ(kx_memmove(nullptr, dst, 2), dst);
  EXPECT_EQ(dst[0], 'a');
  uint8_t words[16];
  for (int k = 0; k < 16; ++k) words[k] = uint8_t(k);
  // Works on 16 bytes as four groups of four and reverses the bytes within each group. The order
  // of the groups stays.
  kx_swap_word_bytes(words);
  const uint8_t swapped[16] = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(words[k], swapped[k]) << k;
  int16_t values[5] = {1, 2, 3, 4, 5};
  // With an odd count the middle element keeps its place.
  kx_reverse_shorts(values, 5);
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[2], 3);
  EXPECT_EQ(values[4], 1);
  // Appending: below the capacity the value goes at the count; a full array
  // and a negative count leave both unchanged.
  const struct {
    int16_t count, expected_count;
    int16_t expected[3];
  } appends[] = {{0, 1, {9, 7, 7}}, {2, 3, {7, 7, 9}}, {3, 3, {7, 7, 7}}, {-1, -1, {7, 7, 7}}};
  for (const auto& a : appends) {
    // The 5 at either end is a guard around the three usable slots and reveals a write before or
    // after the array.
    int16_t store[5] = {5, 7, 7, 7, 5};
    int16_t count = a.count;
    // Capacity 3, value 9. Passing store + 1 leaves a guard element in front of what the function
    // sees as the start.
    kx_append_short(3, 9, store + 1, count);
    EXPECT_EQ(count, a.expected_count) << a.count;
    EXPECT_EQ(store[0], 5) << a.count;
    EXPECT_EQ(store[4], 5) << a.count;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(store[k + 1], a.expected[k]) << a.count << " " << k;
  }
}

}  // namespace

#include "kx/kxcompare.h"

namespace {

TEST(KXComparators, DirectionsAndSmallRecords) {
  EXPECT_EQ(kx_compare_reals(1.0, 1.0 + 1e-11, true), 0);
  EXPECT_EQ(kx_compare_reals(1.0, 2.0, true), -1);
  EXPECT_EQ(kx_compare_reals(1.0, 2.0, false), 1);
  // Ascending puts true before false, the reverse of the numeric order.
  EXPECT_EQ(kx_compare_bools(true, false, true), -1);
  EXPECT_EQ(kx_compare_bools(true, false, false), 1);
  EXPECT_EQ(kx_compare_bools(false, false, false), 0);
  EXPECT_EQ(kx_compare_ints(3, 2, true), 1);
  EXPECT_EQ(kx_compare_ints(3, 2, false), -1);
  // Digits are compared as numbers: 2 comes before 10, although the character 1 sorts before 2.
  EXPECT_LT(kx_compare_strings(TXString("item 2"), TXString("item 10"), true), 0);
  // An empty text goes after a filled one in ascending order, as it also does in the second text
  // form below.
  EXPECT_GT(kx_compare_strings(TXString(""), TXString("a"), true), 0);
  // Each comparator both ways round and in both directions.
  struct Case {
    const char* what;
    int ascending, descending;
  };
  // The results are computed while the table is built and matched to the expected pairs by
  // position, so a row added here needs its pair at the same place there. The row with the
  // smallest and largest integer would go wrong in a comparison by subtraction, which overflows.
  const Case cases[] = {
      {"bools false, true", kx_compare_bools(false, true, true), kx_compare_bools(false, true, false)},
      {"reals 2, 1", kx_compare_reals(2.0, 1.0, true), kx_compare_reals(2.0, 1.0, false)},
      {"reals 1e-9 apart", kx_compare_reals(1.0, 1.0 + 1e-9, true), kx_compare_reals(1.0, 1.0 + 1e-9, false)},
      {"ints 2, 3", kx_compare_ints(2, 3, true), kx_compare_ints(2, 3, false)},
      {"ints min, max", kx_compare_ints(INT32_MIN, INT32_MAX, true), kx_compare_ints(INT32_MIN, INT32_MAX, false)},
      {"texts item 10, item 2", kx_compare_strings(TXString("item 10"), TXString("item 2"), true),
       kx_compare_strings(TXString("item 10"), TXString("item 2"), false)},
      {"second text form", kx_compare_strings_2(TXString("a"), TXString(""), true),
       kx_compare_strings_2(TXString("a"), TXString(""), false)},
  };
  const int expected[][2] = {{1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {-1, 1}, {1, -1}, {-1, 1}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].ascending, expected[i][0]) << cases[i].what;
    EXPECT_EQ(cases[i].descending, expected[i][1]) << cases[i].what;
  }
  EXPECT_EQ(kx_compare_reals(1.0, 1.0 - 1e-11, false), 0);
  EXPECT_EQ(kx_compare_strings(TXString("abc"), TXString("abc"), false), 0);
  EXPECT_EQ(kx_yes_no_letter(true), u'J');
  EXPECT_EQ(kx_yes_no_letter(false), u'N');
  kx_int_point p;
  EXPECT_EQ(p.a, -9876);
  // 1 is 0x00000001 and reverses to 0x01000000 = 16777216. 256 is 0x00000100 and reverses to
  // 0x00010000 = 65536. Reversing twice restores both.
  p.a = 1, p.b = 256;
  p.reverse_bytes();
  EXPECT_EQ(p.a, 16777216);
  EXPECT_EQ(p.b, 65536);
  p.reverse_bytes();
  EXPECT_EQ(p.a, 1);
  EXPECT_EQ(p.b, 256);
  p.reset();
  EXPECT_EQ(p.b, -9876);
  kx_int_rect r;
  EXPECT_EQ(r.v[3], -9876);
  // -1 consists of four equal bytes and must come out unchanged, while 0x01020304 shows the
  // complete reversal.
  r.v[0] = 1, r.v[1] = 256, r.v[2] = 0x01020304, r.v[3] = -1;
  r.reverse_bytes();
  EXPECT_EQ(r.v[0], 16777216);
  EXPECT_EQ(r.v[1], 65536);
  EXPECT_EQ(r.v[2], 0x04030201);
  EXPECT_EQ(r.v[3], -1);
  r.v[2] = 2;
  r.reset();
  EXPECT_EQ(r.v[2], -9876);
}

}  // namespace
