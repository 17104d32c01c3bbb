/*
 * Fixes the conventions of the transform class and of the host matrix routines beside it. A matrix
 * is four rows of three numbers, the U, V and W vectors and then the offset. Points are row
 * vectors: the image is x*U + y*V + z*W + offset, and in a * b the left factor acts first.
 * Hand-worked cases settle signs and order, then seeded random loops check inversion, the LU
 * solver and point-pair fitting. These loops skip badly conditioned input, and two of them count
 * what remains, so skipping too much fails the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostVector3.h"
#include "ydfc/math/YDTransformMatrix.h"

using namespace YDFC::Math;

namespace {

void ExpectPt(const YDPoint3D& p, double x, double y, double z, double tol, const std::string& what = "") {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
  EXPECT_NEAR(p.z, z, tol) << what;
}

// The random basis is in general neither orthogonal nor of unit length and can be close to
// singular, so a caller must look at the determinant before relying on an inverse.
YDTransformMatrix Random(std::mt19937& gen) {
  std::uniform_real_distribution<double> d(-3, 3);
  return YDTransformMatrix(YDPoint3D(d(gen), d(gen), d(gen)), YDPoint3D(d(gen), d(gen), d(gen)),
                           YDPoint3D(d(gen), d(gen), d(gen)), YDPoint3D(d(gen), d(gen), d(gen)), false);
}

}  // namespace

TEST(YDTransformMatrix, ComparisonUsesTheLooseTolerance) {
  YDTransformMatrix a, b;
  // The two offsets bracket the comparison tolerance: 0.9e-4 still counts as equal, 1.1e-4 does
  // not.
  b.SetOffset(0.9e-4, 0, 0);
  EXPECT_TRUE(a == b);
  b.SetOffset(1.1e-4, 0, 0);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a.IsIdentity());
  EXPECT_FALSE(a.IsSingularOrMirrored());
  EXPECT_TRUE(YDTransformMatrix(1, 1, -1).IsSingularOrMirrored());
  EXPECT_TRUE(YDTransformMatrix(1, 1, 0.5e-4).IsSingularOrMirrored());
  static_assert(sizeof(TransformMatrix) == 96);
  EXPECT_EQ(static_cast<const void*>(a.GetHostMatrix()), static_cast<const void*>(&a.GetHostMatrix()->mat[0][0]));
}

TEST(YDTransformMatrix, ConstructionByRowsAndColumns) {
  const YDPoint3D u(1, 2, 3), v(4, 5, 6), w(7, 8, 9);
  const YDTransformMatrix rows(u, v, w, false), cols(u, v, w, true);
  ExpectPt(rows.GetUVector(), 1, 2, 3, 0);
  ExpectPt(cols.GetUVector(), 1, 4, 7, 0);
  ExpectPt(cols.GetWVector(), 3, 6, 9, 0);
  YDTransformMatrix m(u, v, w, YDPoint3D(1, 1, 1), false);
  m.SwapUAndV();
  ExpectPt(m.GetUVector(), 4, 5, 6, 0);
  ExpectPt(m.GetOffset(), 1, 1, 1, 0);
  // SetTranslation replaces the basis as well as the offset: had the swapped rows stayed, (1, 1,
  // 1) would map to (14, 18, 22).
  m.SetTranslation(YDPoint3D(2, 3, 4));
  ExpectPt(m.TransformPoint(YDPoint3D(1, 1, 1)), 3, 4, 5, 0);
  EXPECT_EQ(m.Minor2x2(0, 1, 0, 1), 1);
  EXPECT_EQ(rows.Minor2x2(0, 1, 0, 1), 5 * 1 - 4 * 2);
}

TEST(YDTransformMatrix, TurningDirections) {
  YDTransformMatrix axis;
  // The same 90 degrees turns the other way here than in RotateWorldZ below: (1, 0, 0) goes to (0,
  // -1, 0) instead of (0, 1, 0). Exchanging one call for the other needs a sign change.
  axis.SetRotationAboutAxis(90, YDPoint3D(0, 0, 1));
  ExpectPt(axis.TransformPoint(YDPoint3D(1, 0, 0)), 0, -1, 0, 1e-15, "clockwise seen from the tip");
  YDTransformMatrix world;
  world.RotateWorldZ(90);
  ExpectPt(world.TransformPoint(YDPoint3D(1, 0, 0)), 0, 1, 0, 1e-15, "counter-clockwise");
  // The world rotations add to what the matrix already holds, so it is reset between axes.
  world.SetIdentity();
  world.RotateWorldX(90);
  ExpectPt(world.TransformPoint(YDPoint3D(0, 1, 0)), 0, 0, 1, 1e-15);
  world.SetIdentity();
  world.RotateWorldY(90);
  ExpectPt(world.TransformPoint(YDPoint3D(0, 0, 1)), 1, 0, 0, 1e-15);
  // A local rotation turns first, in the local frame, then maps.
  YDTransformMatrix local(YDPoint3D(0, 1, 0), YDPoint3D(-1, 0, 0), YDPoint3D(0, 0, 1), YDPoint3D(5, 0, 0), false);
  YDTransformMatrix expected = local;
  local.RotateLocalX(30);
  YDTransformMatrix turn;
  turn.RotateWorldX(30);
  // With turn on the left it acts before the old matrix, which is what makes the rotation local;
  // on the right it would turn about the world axes instead.
  expected = turn * expected;
  EXPECT_TRUE(local == expected);
  local.RotateLocalY(-20);
  turn.SetIdentity();
  turn.RotateWorldY(-20);
  expected = turn * expected;
  EXPECT_TRUE(local == expected);
  local.RotateLocalZ(75);
  turn.SetIdentity();
  turn.RotateWorldZ(75);
  expected = turn * expected;
  EXPECT_TRUE(local == expected);
}

TEST(YDTransformMatrix, CompositionPivotsAndScales) {
  YDTransformMatrix m(YDPoint3D(1, 0, 0));
  YDTransformMatrix r;
  r.RotateWorldZ(90);
  // The origin first moves to (1, 0, 0) and is then turned to (0, 1, 0); the other order would
  // leave it at (1, 0, 0).
  m *= r;
  ExpectPt(m.TransformPoint(YDPoint3D(0, 0, 0)), 0, 1, 0, 1e-15, "translation first");
  YDTransformMatrix s;
  s.ScaleAboutPoint(YDPoint3D(1, 1, 1), 2, 2, 2);
  ExpectPt(s.TransformPoint(YDPoint3D(1, 1, 1)), 1, 1, 1, 0, "the pivot stays");
  ExpectPt(s.TransformPoint(YDPoint3D(2, 1, 1)), 3, 1, 1, 0);
  YDTransformMatrix p;
  p.RotateAroundPoint(YDPoint3D(1, 1, 0), 0, 0, 90);
  // Relative to the pivot the point is (1, 0); it turns to (0, 1) and moves back to (1, 2).
  ExpectPt(p.TransformPoint(YDPoint3D(2, 1, 0)), 1, 2, 0, 1e-15);
  YDTransformMatrix t;
  t.Translate(1, 2, 3);
  t.TranslateLocal(YDPoint3D(1, 0, 0));
  ExpectPt(t.GetOffset(), 2, 2, 3, 0);
}

TEST(YDTransformMatrix, InversionAndItsFallback) {
  YDTransformMatrix rot(YDPoint3D(1, 2, 3));
  rot.RotateWorldZ(30);
  const YDTransformMatrix inv = rot.GetInverse();
  const YDTransformMatrix product = rot * inv;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(product.GetHostMatrix()->mat[r][c], (r == c) ? 1 : 0, 1e-12) << r << "," << c;
  YDTransformMatrix zero(YDPoint3D(), YDPoint3D(), YDPoint3D(), YDPoint3D(1, 2, 3), false);
  // With no inverse available the basis falls back to its transpose, here still zero, and the
  // offset is left at (1, 2, 3).
  zero.Invert();
  ExpectPt(zero.GetUVector(), 0, 0, 0, 0);
  ExpectPt(zero.GetOffset(), 1, 2, 3, 0);
  YDTransformMatrix flat(YDPoint3D(0, 1, 0), YDPoint3D(0, 0, 2), YDPoint3D(0, 0, 0), false);
  flat.Invert();
  ExpectPt(flat.GetVVector(), 1, 0, 0, 0, "a singular basis is transposed");

  std::mt19937 gen(51);
  int checked = 0;
  for (int i = 0; i < 500; ++i) {
    const YDTransformMatrix m = Random(gen);
    const double det = m.GetUVector().DotProduct(m.GetVVector().CrossProduct(m.GetWVector()));
    // Rounding errors in an inverse grow as the determinant shrinks and could exceed the 1e-9
    // bound below.
    if (std::fabs(det) < 0.1) continue;
    const YDTransformMatrix id = m * m.GetInverse();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(id.GetHostMatrix()->mat[r][c], (r == c) ? 1 : 0, 1e-9) << i;
    // The class agrees with the host matrix routines.
    TransformMatrix hostInv;
    HostMatrixInvert(*m.GetHostMatrix(), hostInv);
    EXPECT_TRUE(YDTransformMatrix(hostInv) == m.GetInverse()) << i;
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

TEST(YDTransformMatrix, PointApplication) {
  YDTransformMatrix m(YDPoint3D(0, 0, 1), YDPoint3D(0, 1, 0), YDPoint3D(-1, 0, 0), YDPoint3D(0, 0, 5), false);
  // The 2D point is taken at z = 0. Minus the offset it is (0, 0, -5), whose dot product with U =
  // (0, 0, 1) gives -5.
  const YDPoint2D back = m.InverseTransformPoint2D(YDPoint2D(0, 0));
  EXPECT_EQ(back.x, -5) << "-O.z enters the dot products";
  const YDPoint2D f = m.TransformXY(2, 3);
  EXPECT_EQ(f.y, 3);
  std::vector<YDPoint3D> pts = {YDPoint3D(1, 2, 3), YDPoint3D(-4, 0, 2)};
  m.TransformPoints(pts);
  // The second point went to (-2, 0, 1). The basis is orthonormal, so subtracting the offset and
  // dotting with the rows brings back (-4, 0, 2).
  m.InverseTransformPoints(pts);
  ExpectPt(pts[1], -4, 0, 2, 1e-15);
  std::vector<YDPoint2D> flat = {YDPoint2D(1, 2)};
  YDTransformMatrix r;
  r.RotateWorldZ(40);
  r.Translate(3, 4, 0);
  r.TransformPoints2D(flat);
  r.InverseTransformPoints2D(flat);
  EXPECT_NEAR(flat[0].x, 1, 1e-12);
  EXPECT_NEAR(flat[0].y, 2, 1e-12);
}

TEST(YDTransformMatrix, NormalsAndEulerAngles) {
  YDTransformMatrix m;
  // The normal becomes U, not W, and is scaled to unit length.
  m.SetFromNormal(YDPoint3D(0, 0, 2));
  ExpectPt(m.GetUVector(), 0, 0, 1, 0);
  ExpectPt(m.GetWVector(), -1, 0, 0, 0);
  ExpectPt(m.GetVVector(), 0, 1, 0, 0);
  m.SetFromNormal(YDPoint3D(1, 1, 0));
  ExpectPt(m.GetUVector(), std::sqrt(0.5), std::sqrt(0.5), 0, 1e-15);
  EXPECT_NEAR(m.GetVVector().DotProduct(m.GetUVector()), 0, 1e-15);
  EXPECT_NEAR(m.GetWVector().Length(), 1, 1e-15);

  // Angles a full turn apart build the same matrix, so x = 370 could not survive the round trip
  // when x = 10 does.
  struct Case {
    double x, y, z;
    bool mirrored;
  } cases[] = {{10, 20, 30, false}, {-45, 60, 170, false}, {0, 0, -90, false}, {30, -20, 10, true}};
  for (const Case& c : cases) {
    YDTransformMatrix e(YDPoint3D(7, 8, 9));
    e.SetFromEulerAngles(YDPoint3D(c.x, c.y, c.z), c.mirrored);
    ExpectPt(e.GetOffset(), 7, 8, 9, 0, "the offset stays");
    EXPECT_EQ(e.IsSingularOrMirrored(), c.mirrored);
    YDPoint3D angles;
    bool mirrored = !c.mirrored;
    e.GetEulerAngles(angles, mirrored);
    EXPECT_EQ(mirrored, c.mirrored);
    ExpectPt(angles, c.x, c.y, c.z, 1e-9, "round trip");
  }
}

TEST(PointPairs, ExamplesAndFailures) {
  YDTransformMatrix m;
  // The three source points lie in one plane, so the pairs alone leave the direction off it open;
  // the check on W pins that down as the unit normal.
  ASSERT_TRUE(m.SetFromPointPairs(YDPoint3D(0, 0, 0), YDPoint3D(1, 0, 0), YDPoint3D(0, 1, 0), YDPoint3D(5, 5, 5),
                                  YDPoint3D(6, 5, 5), YDPoint3D(5, 6, 5)));
  ExpectPt(m.GetUVector(), 1, 0, 0, 1e-12);
  ExpectPt(m.GetWVector(), 0, 0, 1, 1e-12);
  ExpectPt(m.GetOffset(), 5, 5, 5, 1e-12);
  ASSERT_TRUE(m.SetFromPointPairs(YDPoint3D(0, 0, 0), YDPoint3D(1, 0, 0), YDPoint3D(0, 1, 0), YDPoint3D(0, 0, 0),
                                  YDPoint3D(0, 1, 0), YDPoint3D(-1, 0, 0)));
  ExpectPt(m.GetUVector(), 0, 1, 0, 1e-12);
  ExpectPt(m.GetVVector(), -1, 0, 0, 1e-12);
  ExpectPt(m.GetWVector(), 0, 0, 1, 1e-12);
  m.Translate(1, 1, 1);
  // Collinear sources cannot determine a matrix. m already holds a turn and an offset here, so the
  // identity found afterwards must have been written by the failing call.
  EXPECT_FALSE(m.SetFromPointPairs(YDPoint3D(0, 0, 0), YDPoint3D(1, 0, 0), YDPoint3D(2, 0, 0), YDPoint3D(5, 5, 5),
                                   YDPoint3D(6, 5, 5), YDPoint3D(5, 6, 5)));
  EXPECT_TRUE(m.IsIdentity()) << "the identity whatever it was before";

  const double zeroRow[4][4] = {{1, 2, 3, 1}, {0, 0, 0, 0}, {4, 5, 6, 1}, {1, 0, 0, 1}};
  double lu[4][4], parity;
  int32_t perm[4];
  EXPECT_FALSE(LUDecompose4(zeroRow, lu, perm, parity, 1.1920928955078125e-07));

  TransformMatrix host;
  EXPECT_FALSE(HostMatrixFromThreePoints(host, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  EXPECT_TRUE(HostMatrixIsIdentity(host));
}

TEST(PointPairs, LUSolvesRandomSystems) {
  std::mt19937 gen(61);
  std::uniform_real_distribution<double> d(-5, 5);
  for (int i = 0; i < 300; ++i) {
    double a[4][4], x[4], b[4];
    for (int r = 0; r < 4; ++r) {
      x[r] = d(gen);
      for (int c = 0; c < 4; ++c) a[r][c] = d(gen);
    }
    for (int r = 0; r < 4; ++r) b[r] = a[r][0] * x[0] + a[r][1] * x[1] + a[r][2] * x[2] + a[r][3] * x[3];
    double lu[4][4], parity, solution[4];
    int32_t perm[4];
    // A system too close to singular is refused and skipped. lu and perm belong together: the
    // substitution needs the row order that was chosen during this decomposition.
    if (!LUDecompose4(a, lu, perm, parity, 1e-9)) continue;
    const double rhs[4] = {b[0], b[1], b[2], b[3]};
    LUBackSubstitute4(lu, perm, rhs, solution);
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(rhs[r], b[r]) << "the right-hand side is left alone";
      EXPECT_NEAR(solution[r], x[r], 1e-6 * (1 + std::fabs(x[r]))) << i;
    }
    EXPECT_TRUE(parity == 1 || parity == -1);
  }
}

TEST(PointPairs, TheFoundMatrixMapsEverySourceOntoItsTarget) {
  std::mt19937 gen(71);
  std::uniform_real_distribution<double> d(-10, 10);
  int checked = 0;
  for (int i = 0; i < 300; ++i) {
    const YDPoint3D s0(d(gen), d(gen), d(gen)), s1(d(gen), d(gen), d(gen)), s2(d(gen), d(gen), d(gen));
    const YDPoint3D t0(d(gen), d(gen), d(gen)), t1(d(gen), d(gen), d(gen)), t2(d(gen), d(gen), d(gen));
    // The length is twice the area of the source triangle. Nearly collinear sources would magnify
    // rounding past the 1e-7 bound; the targets are not filtered, so the fitted matrix may stretch
    // and shear.
    if ((s1 - s0).CrossProduct(s2 - s0).Length() < 5) continue;
    YDTransformMatrix m;
    ASSERT_TRUE(m.SetFromPointPairs(s0, s1, s2, t0, t1, t2)) << i;
    const YDPoint3D* src[3] = {&s0, &s1, &s2};
    const YDPoint3D* dst[3] = {&t0, &t1, &t2};
    for (int k = 0; k < 3; ++k) {
      const YDPoint3D p = m.TransformPoint(*src[k]);
      EXPECT_LT(p.DistanceTo(*dst[k]), 1e-7) << i << " point " << k;
    }
    TransformMatrix host;
    ASSERT_TRUE(HostMatrixFromThreePoints(host, *s0.AsHostPoint(), *s1.AsHostPoint(), *s2.AsHostPoint(),
                                          *t0.AsHostPoint(), *t1.AsHostPoint(), *t2.AsHostPoint()));
    EXPECT_TRUE(YDTransformMatrix(host) == m);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

TEST(PointPairs, PlanarTargetsInThePlaneFrame) {
  // Three points of the plane z = 2 mapped onto texture coordinates scaled by
  // (2, 4): the plane frame has e1 = +x, e2 = +y.
  YDTransformMatrix m;
  // In the plane frame, with the first point as origin, the second point is (2, 0) and the third
  // (0, 4). Their texture coordinates (1, 0) and (0, 1) times the scales are (2, 0) and (0, 4),
  // and the second coordinate lands in z, giving (2, 0, 0) and (0, 0, 4).
  ASSERT_TRUE(m.SetFromPlanarPointPairs(2, 4, YDPoint3D(1, 1, 2), YDPoint3D(3, 1, 2), YDPoint3D(1, 5, 2), 0, 0, 1, 0,
                                        0, 1));
  // Plane-frame coordinates of the second and third points, y and z swapped
  // in the result.
  ExpectPt(m.TransformPoint(YDPoint3D(2, 0, 0)), 2, 0, 0, 1e-12);
  ExpectPt(m.TransformPoint(YDPoint3D(0, 4, 0)), 0, 0, 4, 1e-12);
  // Three equal points span no plane, so there is no frame to solve in.
  EXPECT_FALSE(m.SetFromPlanarPointPairs(1, 1, YDPoint3D(1, 1, 1), YDPoint3D(1, 1, 1), YDPoint3D(1, 1, 1), 0, 0, 1,
                                         0, 0, 1));
}
