// 3D vectors, lines, planes, linear systems, the axis rotation and the 3D
// point lists of the KX geometry, with the solves and intersections checked
// against Eigen and CGAL's exact kernel on random and near-degenerate input.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <Eigen/Dense>

#include <cmath>
#include <random>

#include "kx/kxaxisrotation.h"
#include "kx/kxgeom2d.h"
#include "kx/kxgeom3d.h"
#include "kx/kxlines.h"
#include "kx/kxwp3array.h"

namespace {

using Exact = CGAL::Exact_predicates_exact_constructions_kernel;
WorldPt3 Q(double x, double y, double z) { return kx_point3(x, y, z); }
WorldPt P(double x, double y) { return kx_point(x, y); }
// Relative error for large values, absolute error below 1, because the divisor is at least 1:
// Rel(0, 1e-10) is 1e-10, not 1. A not-a-number on either side carries into the result, so an
// EXPECT_LT on it fails.
double Rel(double a, double b) { return std::fabs(a - b) / std::max(1.0, std::max(std::fabs(a), std::fabs(b))); }

TEST(KX3D, HorizontalPerpendicularAndCommonNormal) {
  struct {
    // Each entry holds an input v and the expected r. A vector with a plan part is turned a
    // quarter clockwise in plan and scaled to length 1, its height ignored: (3, 0, 1) gives (0,
    // -1, 0). A vertical one falls back to the x axis with the sign opposite to its z, and the
    // zero vector stays zero.
    WorldPt3 v, r;
  } perps[] = {{Q(0, 0, 5), Q(-1, 0, 0)}, {Q(0, 0, -5), Q(1, 0, 0)}, {Q(3, 0, 1), Q(0, -1, 0)},
               {Q(0, 2, 0), Q(1, 0, 0)},  {Q(0, 0, 0), Q(0, 0, 0)}};
  for (auto& c : perps) {
    WorldPt3 r;
    kx_horizontal_perpendicular(c.v, r);
    EXPECT_EQ(r.x, c.r.x);
    EXPECT_EQ(r.y, c.r.y);
    EXPECT_EQ(r.z, c.r.z);
  }
  WorldPt3 r;
  kx_horizontal_perpendicular(Q(1, 1, 0), r);
  EXPECT_NEAR(r.x, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(r.y, -std::sqrt(0.5), 1e-15);
  WorldPt3 n;
  kx_common_normal(Q(1, 0, 0), Q(0, 1, 0), n);
  EXPECT_EQ(n.z, 1);
  // Swapping the arguments flips a plain cross product to (0, 0, -1), yet z must still be 1: a
  // normal with a height part is turned to point upwards, whatever the argument order.
  kx_common_normal(Q(0, 1, 0), Q(1, 0, 0), n);
  EXPECT_EQ(n.z, 1);
  EXPECT_EQ(n.x, 0);
  // A horizontal normal keeps the sign of the first usable choice.
  kx_common_normal(Q(1, 0, 0), Q(0, 0, 1), n);
  EXPECT_EQ(n.x, 0);
  EXPECT_EQ(n.y, 1);
  EXPECT_EQ(n.z, 0);
  EXPECT_EQ(kx_distance_3d(Q(1, 2, 3), Q(1, 2, 7)), 4);
  EXPECT_EQ(kx_distance_3d(Q(0, 0, 0), Q(2, 3, 6)), 7);
  // The second vector is -2 times the first, so no single normal exists. The output must then be
  // overwritten with the undefined value -9876, not keep the (0, 1, 0) of the call before.
  kx_common_normal(Q(1, 2, 3), Q(-2, -4, -6), n);
  EXPECT_EQ(n.x, -9876);
  EXPECT_EQ(n.z, -9876);
}

TEST(KX3D, DeterminantsAndSolvers) {
  const double id4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(kx_det4(id4), 1);
  double x = 7, y = 8;
  bool solved = false;
  // The determinant is 1 * 4 - 2 * 2 = 0. The 7 and 8 set above are no solution of anything here,
  // so finding them again shows that a refused solve writes nothing.
  kx_solve2(1, 2, 2, 4, 1, 1, x, y, solved);  // singular
  EXPECT_FALSE(solved);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  // The flag is read as well as written: a call that finds it true returns without solving. It
  // must therefore be set back to false before each independent system, as is done below.
  solved = true;
  kx_solve2(1, 0, 0, 1, 3, 4, x, y, solved);  // already solved: nothing
  EXPECT_EQ(x, 7);
  solved = false;
  kx_solve2(2, 0, 0, 4, 6, 8, x, y, solved);
  EXPECT_TRUE(solved);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 2);
  // A not-a-number or infinite entry: unsolved, the variables untouched,
  // not solved with not-a-number answers.
  for (double bad : {std::nan(""), HUGE_VAL}) {
    solved = false;
    x = 7, y = 8;
    kx_solve2(bad, 0, 0, 1, 1, 1, x, y, solved);
    EXPECT_FALSE(solved) << bad;
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    const double m3[9] = {bad, 0, 0, 0, 1, 0, 0, 0, 1}, rhs[3] = {1, 1, 1};
    double x3[3] = {5, 5, 5};
    kx_solve3(m3, rhs, x3, solved);
    EXPECT_FALSE(solved) << bad;
    // The second row alone would give 1 for this unknown, since its entries are finite. The kept 5
    // shows that no partial answer is written.
    EXPECT_EQ(x3[1], 5);
  }

  // Random systems of three to five unknowns against Eigen's LU solve.
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> u(-10, 10);
  for (int n = 3; n <= 5; ++n)
    for (int trial = 0; trial < 200; ++trial) {
      Eigen::MatrixXd m(n, n);
      Eigen::VectorXd b(n);
      std::vector<double> cols(static_cast<size_t>(n * n)), rhs(static_cast<size_t>(n)), out(static_cast<size_t>(n));
      // The arrays are filled column by column: the entry in row r and column c sits at c * n + r,
      // so for n = 3 row 0 of column 1 is element 3. The chained assignment gives Eigen's matrix
      // the very same number, so both sides solve one system.
      for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) m(r, c) = cols[size_t(c * n + r)] = u(rng);
      for (int r = 0; r < n; ++r) b(r) = rhs[size_t(r)] = u(rng);
      bool ok = false;
      if (n == 3) kx_solve3(cols.data(), rhs.data(), out.data(), ok);
      if (n == 4) kx_solve4(cols.data(), rhs.data(), out.data(), ok);
      if (n == 5) kx_solve5(cols.data(), rhs.data(), out.data(), ok);
      double det = m.determinant();
      double ours = n == 3 ? kx_det3(cols.data()) : (n == 4 ? kx_det4(cols.data()) : kx_det5(cols.data()));
      EXPECT_LT(Rel(ours, det), 1e-9);
      // The determinants are compared for every trial before this point, but a nearly singular
      // system is left out of the checks on ok and on the answers.
      if (std::fabs(det) < 1e-3) continue;  // ill-conditioned: Cramer and LU part ways
      ASSERT_TRUE(ok);
      Eigen::VectorXd expect = m.partialPivLu().solve(b);
      for (int r = 0; r < n; ++r) EXPECT_LT(Rel(out[size_t(r)], expect(r)), 1e-9) << n << " " << trial;
    }
}

TEST(KX3D, LineIntersectionsAgainstTheExactKernel) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-100, 100);
  int checked = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    WorldPt a = P(u(rng), u(rng)), b = P(u(rng), u(rng)), c = P(u(rng), u(rng)), d = P(u(rng), u(rng));
    // Every fourth trial copies the direction of the first line with x stretched by 1e-7. The sine
    // of the angle between the lines is then about 5e-8 at most, so these 500 trials test the
    // parallel decision and stop at the sine limit below, before the coordinates are compared.
    if (trial % 4 == 0) d = P(c.x + (b.x - a.x) * (1 + 1e-7), c.y + (b.y - a.y));  // near parallel
    bool parallel = false, within = false;
    WorldPt p;
    kx_line_intersection_2d(a, b, c, d, parallel, within, p);
    Exact::Line_2 l1(Exact::Point_2(a.x, a.y), Exact::Point_2(b.x, b.y));
    Exact::Line_2 l2(Exact::Point_2(c.x, c.y), Exact::Point_2(d.x, d.y));
    auto result = CGAL::intersection(l1, l2);
    // The exact intersection is empty for parallel lines, a line for coinciding ones and a point
    // otherwise. The pointer form of boost::get gives null for the line, so a non-null pointer
    // means one single crossing point.
    const Exact::Point_2* exact = result ? boost::get<Exact::Point_2>(&*result) : nullptr;
    if (parallel) {
      EXPECT_FALSE(std::isnan(p.x));
      EXPECT_EQ(p.x, -9876.0);
      continue;
    }
    ASSERT_NE(exact, nullptr);
    double ex = CGAL::to_double(exact->x()), ey = CGAL::to_double(exact->y());
    // Cancellation in the slopes grows with the angle between the lines.
    double scale = std::max(1.0, std::max(std::fabs(ex), std::fabs(ey)));
    // Cross product of the two directions divided by both lengths, which is the sine of the angle
    // between the lines whatever the distance between their defining points.
    double sine = std::fabs((b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x)) /
                  (std::hypot(b.x - a.x, b.y - a.y) * std::hypot(d.x - c.x, d.y - c.y));
    if (sine < 1e-3) continue;
    EXPECT_LT(std::fabs(p.x - ex) / scale, 1e-9);
    EXPECT_LT(std::fabs(p.y - ey) / scale, 1e-9);
    ++checked;
  }
  // Guards against a test that passes by skipping. Of 2000 trials the 500 near-parallel ones can't
  // count, which leaves at most 1500, and more than 1000 of them must reach the comparison.
  EXPECT_GT(checked, 1000);
}

TEST(KX3D, LinePlaneAndPlanePlaneAgainstEigen) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-10, 10);
  for (int trial = 0; trial < 300; ++trial) {
    WorldPt3 p = Q(u(rng), u(rng), u(rng)), d = Q(u(rng), u(rng), u(rng));
    WorldPt3 o = Q(u(rng), u(rng), u(rng)), uu = Q(u(rng), u(rng), u(rng)), vv = Q(u(rng), u(rng), u(rng));
    // Both flags start as true, the opposite of what is expected, so the checks below also show
    // that the call sets them.
    bool parallel = true, inPlane = true;
    double t, pu, pv;
    WorldPt3 x;
    kx_line_plane_intersection(p, d, o, uu, vv, parallel, inPlane, t, pu, pv, x);
    Eigen::Matrix3d m;
    // The intersection solves o + pu * uu + pv * vv = p + t * d. With the unknowns moved to the
    // left, the columns are uu, vv and -d and the right side is p - o, so s(2) is the line
    // parameter t.
    m << uu.x, vv.x, -d.x, uu.y, vv.y, -d.y, uu.z, vv.z, -d.z;
    // A small determinant means the line is nearly parallel to the plane. The limit serves the
    // plane test below too: d and uu are columns of m, so when it is passed they aren't parallel,
    // and the planes having them as normals must meet in a line.
    if (std::fabs(m.determinant()) < 1e-2) continue;
    ASSERT_FALSE(parallel);
    EXPECT_FALSE(inPlane);
    Eigen::Vector3d s = m.partialPivLu().solve(Eigen::Vector3d(p.x - o.x, p.y - o.y, p.z - o.z));
    EXPECT_LT(Rel(t, s(2)), 1e-9);
    EXPECT_LT(Rel(x.x, p.x + s(2) * d.x), 1e-9);
    // Planes through p with normal d and through o with normal uu meet in
    // a line whose points satisfy both equations.
    WorldPt3 a, b;
    ASSERT_EQ(wp3_planes_intersection(p, d, o, uu, a, b), 2);
    for (const WorldPt3& q : {a, b}) {
      double e1 = (q.x - p.x) * d.x + (q.y - p.y) * d.y + (q.z - p.z) * d.z;
      double e2 = (q.x - o.x) * uu.x + (q.y - o.y) * uu.y + (q.z - o.z) * uu.z;
      EXPECT_LT(std::fabs(e1), 1e-9 * 1000);
      EXPECT_LT(std::fabs(e2), 1e-9 * 1000);
    }
  }
  // A line inside the plane is parallel (no single point).
  bool parallel = false, inPlane = false;
  double t, pu, pv;
  WorldPt3 x;
  kx_line_plane_intersection(Q(0, 0, 0), Q(1, 0, 0), Q(0, 0, 0), Q(1, 0, 0), Q(0, 1, 0), parallel, inPlane, t, pu,
                             pv, x);
  EXPECT_TRUE(parallel);
  EXPECT_EQ(x.x, -9876);
}

TEST(KX3D, ClosestPointsAndPlanes) {
  WorldPt3 pa, pb;
  double ta = 9, tb = 9;
  // Each line is given by two points, not by a point and a direction. The second runs from (0, 1,
  // 1) to (0, 2, 1), and its nearest point (0, 0, 1) lies one step before its start, hence tb =
  // -1: the parameters aren't limited to the segment.
  ASSERT_TRUE(wp3_lines_closest_points(Q(0, 0, 0), Q(1, 0, 0), Q(0, 1, 1), Q(0, 2, 1), pa, pb, ta, tb));
  EXPECT_EQ(pa.x, 0);
  EXPECT_EQ(pb.z, 1);
  EXPECT_EQ(pb.y, 0);
  EXPECT_EQ(ta, 0);
  EXPECT_EQ(tb, -1);
  EXPECT_FALSE(wp3_lines_closest_points(Q(0, 0, 0), Q(1, 0, 0), Q(0, 1, 0), Q(2, 1, 0), pa, pb, ta, tb));
  // The first line has two equal points and so no direction, which is refused just like the
  // parallel pair above.
  EXPECT_FALSE(wp3_lines_closest_points(Q(0, 0, 0), Q(0, 0, 0), Q(0, 1, 0), Q(2, 1, 0), pa, pb, ta, tb));
  double s, t;
  WorldPt3 m;
  bool ok = true;
  // Unlike the function above, this one takes a point and a direction for each line. (2, 0, 0) is
  // a direction here, so the lines are parallel; read as a second point it would give a line that
  // crosses the x axis.
  kx_closest_points_3d(Q(0, 0, 0), Q(1, 0, 0), Q(0, 1, 0), Q(2, 0, 0), s, t, m, ok);
  EXPECT_FALSE(ok);
  kx_closest_points_3d(Q(0, 0, 0), Q(1, 0, 0), Q(0, 1, 1), Q(0, 1, 0), s, t, m, ok);
  ASSERT_TRUE(ok);
  // The nearest points are (0, 0, 0) and (0, 0, 1), and m is the point halfway between them.
  EXPECT_EQ(m.z, 0.5);
  EXPECT_EQ(m.y, 0);

  WorldPt3 a{}, b{};
  // The result tells the cases apart: 2 for a line, 1 for one and the same plane, 0 for parallel
  // planes that are apart. For a line, b is a plus the cross product of the normals, here (0, 0,
  // 1) x (1, 0, 0) = (0, 1, 0).
  EXPECT_EQ(wp3_planes_intersection(Q(0, 0, 0), Q(0, 0, 1), Q(0, 0, 0), Q(1, 0, 0), a, b), 2);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.z, 0);
  EXPECT_EQ(b.y, 1);
  // |C.x| = |C.y| > |C.z|: y is the coordinate set to 0 (z would divide by 0).
  ASSERT_EQ(wp3_planes_intersection(Q(0, 0, 2), Q(0, 0, 1), Q(3, 0, 0), Q(1, 1, 0), a, b), 2);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(a.z, 2);
  EXPECT_EQ(wp3_planes_intersection(Q(0, 0, 0), Q(0, 0, 1), Q(0, 0, 1), Q(0, 0, 1), a, b), 0);
  // (5, 3, 0) lies in the plane z = 0, and a normal of length 2 describes the same plane as one of
  // length 1.
  EXPECT_EQ(wp3_planes_intersection(Q(0, 0, 0), Q(0, 0, 1), Q(5, 3, 0), Q(0, 0, 2), a, b), 1);

  const double c = std::cos(0.3), sn = std::sin(0.3);
  // A unit square tilted by 0.3 about the x axis, so that rounded coordinates must still pass as
  // planar, while lifting one corner by 1e-9 must not.
  std::vector<WorldPt3> square = {Q(0, 0, 0), Q(1, 0, 0), Q(1, c, sn), Q(0, c, sn)};
  EXPECT_TRUE(wp3_array_is_planar(square));
  square[3].z += 1e-9;
  EXPECT_FALSE(wp3_array_is_planar(square));
  // Three equal points and one other span just a line, which always lies in some plane.
  EXPECT_TRUE(wp3_array_is_planar({Q(1, 1, 1), Q(1, 1, 1), Q(1, 1, 1), Q(5, 2, 9)}));
  WorldPt3 v{};
  bool done = false;
  wp3_perpendicular_solve(0, 1, 2, Q(1, 0, 0), Q(0, 0, 1), v, done);
  EXPECT_FALSE(done);  // a[k] is zero
  wp3_perpendicular_solve(1, 0, 2, Q(0, 1, 1), Q(1, 0, 1), v, done);
  ASSERT_TRUE(done);
  EXPECT_NEAR(v.x * 0 + v.y * 1 + v.z * 1, 0, 1e-12);
  EXPECT_NEAR(v.x * 1 + v.y * 0 + v.z * 1, 0, 1e-12);
}

TEST(KXAxisRotation, OffsetOrderAndExactQuarterTurns) {
  kx_axis_rotation r;
  EXPECT_FALSE(r.is_active());
  r.set_offset(1, 2, 3);
  EXPECT_TRUE(r.is_active());
  WorldPt3 out;
  r.apply(Q(1, 1, 1), out);
  EXPECT_EQ(out.x, 2);
  EXPECT_EQ(out.z, 4);
  // An offset this small counts as none, and it also clears the flag left by the call before.
  r.set_offset(1e-14, 0, 0);
  EXPECT_FALSE(r.has_offset);

  kx_axis_rotation z;
  z.angle_z = 90;
  z.pivot_xy = P(0, 0);
  z.apply(Q(1, 0, 7), out);
  // Compared exactly on purpose: the cosine of 90 degrees computed through radians is about 6e-17,
  // not 0, so a quarter turn must not pick up that remainder.
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 1);
  EXPECT_EQ(out.z, 7);
  z.apply(Q(0, 0, 7), out);  // on the pivot
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 0);

  // Order 3: about z first, then about x. (1, 0, 0) -> (0, 1, 0) -> (0, 0, 1).
  kx_axis_rotation zx;
  zx.angle_z = 90;
  zx.angle_x = 90;
  zx.pivot_xy = P(0, 0);
  zx.pivot_yz = P(0, 0);
  zx.apply(Q(1, 0, 0), out);
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 0);
  EXPECT_EQ(out.z, 1);
  zx.order = 4;  // about x first: (1, 0, 0) stays, then -> (0, 1, 0)
  zx.apply(Q(1, 0, 0), out);
  EXPECT_EQ(out.y, 1);
  EXPECT_EQ(out.z, 0);
}

// Quarter turns about all three axes from (1, 2, 3): each order gives its own
// point; an undefined pivot or a zero angle is no rotation about that axis.
TEST(KXAxisRotation, EveryOrderOfTheThreeTurns) {
  kx_axis_rotation r;
  r.angle_z = r.angle_y = r.angle_x = 90;
  r.pivot_xy = r.pivot_xz = r.pivot_yz = P(0, 0);
  // The orders are 1 = y, x, z; 2 = z, x, y; 3 = z, y, x; 4 = x, y, z; 5 = x, z, y; and y, z, x
  // for the values 0 and 7. The turn about y takes (x, z) to (-z, x). Order 3 traced: (1, 2, 3) ->
  // (-2, 1, 3) -> (-3, 1, -2) -> (-3, 2, 1).
  const struct {
    int16_t order;
    double x, y, z;
  } cases[] = {{1, 1, -3, 2}, {2, -1, -3, -2}, {3, -3, 2, 1}, {4, 3, -2, 1},
               {5, -2, 1, 3}, {0, -2, -1, -3}, {7, -2, -1, -3}};
  for (const auto& c : cases) {
    r.order = c.order;
    WorldPt3 out;
    r.apply(Q(1, 2, 3), out);
    EXPECT_NEAR(out.x, c.x, 1e-12) << c.order;
    EXPECT_NEAR(out.y, c.y, 1e-12) << c.order;
    EXPECT_NEAR(out.z, c.z, 1e-12) << c.order;
  }
  EXPECT_TRUE(r.rotates_about_z() && r.rotates_about_y() && r.rotates_about_x());
  r.pivot_xz = P(-9876, 0);
  r.angle_x = 1e-11;
  EXPECT_TRUE(r.rotates_about_z());
  EXPECT_FALSE(r.rotates_about_y());
  EXPECT_FALSE(r.rotates_about_x());
  r.reset();
  EXPECT_EQ(r.order, 3);
  EXPECT_FALSE(r.is_active());
}

TEST(KXPointLists, HeightsAlongAPath) {
  wp3_array pts = {Q(0, 0, 0), Q(3, 4, 0), Q(3, 4, 0)};
  // Heights follow the length travelled, here 0, 5 and 5, so a repeated last point gets the same
  // height as its twin.
  wp3_array_z_along_length(pts, 0, 10);
  EXPECT_EQ(pts[0].z, 0);
  EXPECT_EQ(pts[1].z, 10);
  EXPECT_EQ(pts[2].z, 10);
  wp3_array same = {Q(1, 1, 0), Q(1, 1, 0), Q(1, 1, 0)};
  wp3_array_z_along_length(same, 0, 10);
  // A path without length can't be divided in proportion, so each point gets the mean of both
  // heights, (0 + 10) / 2.
  for (auto& p : same) EXPECT_EQ(p.z, 5);
  wp3_array dir = {Q(0, 0, 0), Q(10, 0, 0), Q(5, 5, 0)};
  // Here the position along the direction counts, not the order in the list: along x the points
  // lie at 0, 10 and 5, so the last one gets the middle height and its y plays no part.
  wp3_array_z_along_direction(dir, 0, 10, 0);
  EXPECT_EQ(dir[0].z, 0);
  EXPECT_EQ(dir[1].z, 10);
  EXPECT_EQ(dir[2].z, 5);
  wp3_array slope = {Q(0, 0, 0), Q(1, 0, 0), Q(2, 0, 0)};
  // With false the last point holds the height 5 and the others follow from their distance to it:
  // the tangent of -45 degrees is -1, which gives 4 at distance 1 and 3 at distance 2.
  wp3_array_z_by_slope(false, 5, -45, slope);
  EXPECT_NEAR(slope[0].z, 3, 1e-12);
  EXPECT_NEAR(slope[1].z, 4, 1e-12);
  EXPECT_EQ(slope[2].z, 5);
  std::vector<WorldPt3> three = {Q(0, 0, 0), Q(3, 4, 0), Q(6, 8, 0)};
  kx_distribute_heights(three, 0, 10);
  EXPECT_EQ(three[1].z, 5);
  std::vector<WorldPt3> two = {Q(0, 0, 7), Q(3, 4, 7)};
  kx_distribute_heights(two, 1, 2);
  EXPECT_EQ(two[0].z, 1);
  EXPECT_EQ(two[1].z, 2);
}

TEST(KXPointLists, DensifyStaysInsideTheBuffer) {
  wp3_array pts = {Q(0, 0, 0), Q(4, 0, 0), Q(5, 0, 0)};
  // Both new points go into the longest segment, from 0 to 4, and split it into equal thirds; the
  // segment of length 1 stays whole.
  wp3_array_densify(2, pts);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_NEAR(pts[1].x, 4.0 / 3, 1e-12);
  EXPECT_NEAR(pts[2].x, 8.0 / 3, 1e-12);
  EXPECT_EQ(pts[3].x, 4);

  // Capacity 10, count 7, five extra: only one fits (two places stay free);
  // a guard after the buffer must stay untouched.
  WorldPt3 buffer[11];
  for (int i = 0; i < 11; ++i) buffer[i] = Q(i, 0, 0);
  const WorldPt3 guard = Q(-1, -1, -1);
  buffer[10] = guard;
  int32_t count = 7;
  wp3_array_densify(5, buffer, 10, count);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(buffer[10].x, guard.x);
  // A count beyond the capacity or a negative count is refused.
  count = 12;
  wp3_array_densify(1, buffer, 10, count);
  EXPECT_EQ(count, 12);
  count = -3;
  wp3_array_densify(1, buffer, 10, count);
  EXPECT_EQ(count, -3);
  wp3_array small = {Q(0, 0, 0)};
  int32_t out = 0;
  WorldPt3 tiny[1];
  wp3_array many = {Q(0, 0, 0), Q(1, 0, 0)};
  // The first argument is the capacity of the target. Two points don't fit into one place, so the
  // count becomes 0 instead of a shortened list being handed over.
  wp3_array_copy_out(1, many, tiny, out);
  EXPECT_EQ(out, 0);
  wp3_array_copy_out(1, small, tiny, out);
  EXPECT_EQ(out, 1);
  // An end index outside the list gives length 0, and so does the negative point count given to
  // the buffer form below.
  EXPECT_EQ(wp3_array_length(many, 0, 5), 0);
  EXPECT_EQ(wp3_array_length(many, 0, 1), 1);
  EXPECT_EQ(wp3_array_length(many.data(), -1, 0, 1), 0);
}

TEST(KXPointLists, CleanUpAndTrimming) {
  wp3_array pts = {Q(0, 0, 0), Q(1, 1, 1), Q(2, 2, 2), Q(2, 2, 3)};
  // (1, 1, 1) lies on the straight run and goes; (2, 2, 2) stays because the path turns upwards
  // there.
  wp3_array_remove_collinear(pts);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[1].x, 2);
  EXPECT_EQ(pts[2].z, 3);

  wp3_array path = {Q(0, 0, 0), Q(10, 0, 10)};
  // The new start is the crossing with x = 4, its height interpolated to 4. The third argument
  // limits the length that may be cut off, and 0 sets no limit: a piece of plan length 4 is
  // removed here.
  wp3_array_cut_start_at_line(P(4, -1), P(4, 1), 0, path);
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].x, 4);
  EXPECT_EQ(path[0].z, 4);
  // A crossing exactly at the maximum length leaves the path alone.
  wp3_array exact = {Q(0, 0, 0), Q(10, 0, 10)};
  wp3_array_cut_start_at_line(P(4, -1), P(4, 1), 4, exact);
  EXPECT_EQ(exact[0].x, 0);
  // A crossing on a later segment drops the points before it.
  wp3_array later = {Q(0, 0, 0), Q(2, 0, 0), Q(10, 0, 8)};
  wp3_array_cut_start_at_line(P(4, -1), P(4, 1), 0, later);
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].x, 4);
  // The crossing lies a quarter of the way from x = 2 to x = 10, so its height is a quarter of 8.
  EXPECT_EQ(later[0].z, 2);
  EXPECT_EQ(later[1].x, 10);
  wp3_array tail = {Q(0, 0, 0), Q(5, 0, 0), Q(10, 0, 0)};
  wp3_array_cut_end_at_line(P(7, -1), P(7, 1), 0, tail);
  ASSERT_EQ(tail.size(), 3u);
  EXPECT_EQ(tail[2].x, 7);

  WorldPt3 s, e;
  // The extensions of 2 and 4 are measured in plan and the slope of 5 / 10 is carried on, so the
  // start sinks by 1 and the end rises by 2.
  wp3_segment_extend(Q(0, 0, 0), Q(10, 0, 5), 2, 4, s, e);
  EXPECT_EQ(s.x, -2);
  EXPECT_EQ(s.z, -1);
  EXPECT_EQ(e.x, 14);
  EXPECT_EQ(e.z, 7);
  // Ends one above the other have no plan direction: no NaN comes out.
  wp3_segment_extend(Q(1, 1, 0), Q(1, 1, 5), 2, 4, s, e);
  EXPECT_FALSE(std::isnan(s.x) || std::isnan(e.z));
  // The tolerance grows with the size of the coordinates: a gap of about 1e6 at 1e20 is still
  // equal, while 1e-12 at 1 is not.
  EXPECT_TRUE(wp3_nearly_equal(Q(1e20, 0, 0), Q(1e20 * (1 + 1e-14), 0, 0)));
  EXPECT_FALSE(wp3_nearly_equal(Q(1, 0, 0), Q(1 + 1e-12, 0, 0)));
}

}  // namespace
