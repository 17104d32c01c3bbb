/*
 * Checks vectors, 3D matrices in host and 4x4 form, local frames and box intersections against
 * worked values and independent formulas. The small helpers build a matrix from its rows, apply
 * it, and compare results within a tolerance; a tolerance of 0 asks for exact equality. Points are
 * row vectors, so the first three rows of a matrix are the images of the axes and the fourth is
 * the offset. In a product the left matrix acts first. Random tests use fixed seeds, and many
 * others undo a transform to see whether the starting value comes back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "ydfc/math/HostCube.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostVector3.h"

using namespace YDFC::Math;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point maps to x * u + y * v + z * w + o, so a test can write down where each axis goes;
// leaving out o gives a matrix without an offset.
TransformMatrix Rows(WorldPt3 u, WorldPt3 v, WorldPt3 w, WorldPt3 o = {0, 0, 0}) {
  TransformMatrix m;
  const WorldPt3 rows[4] = {u, v, w, o};
  for (int r = 0; r < 4; ++r) {
    m.mat[r][0] = rows[r].x;
    m.mat[r][1] = rows[r].y;
    m.mat[r][2] = rows[r].z;
  }
  return m;
}

WorldPt3 Apply(const TransformMatrix& m, WorldPt3 p) {
  WorldPt3 out;
  HostMatrixTransformPoint(p, m, out);
  return out;
}

// A NaN coordinate fails at any tolerance, since no comparison with it holds.
void ExpectPt(const WorldPt3& p, double x, double y, double z, double tol, const std::string& what = "") {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
  EXPECT_NEAR(p.z, z, tol) << what;
}

void ExpectMatrixNear(const TransformMatrix& a, const TransformMatrix& b, double tol, const std::string& what = "") {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.mat[r][c], b.mat[r][c], tol) << what << " [" << r << "][" << c << "]";
}

// Rodrigues' rotation of p about the unit axis k by the angle,
// counter-clockwise by the right-hand rule.
WorldPt3 Rodrigues(WorldPt3 p, WorldPt3 k, double degrees) {
  // The formula is p cos t + (k x p) sin t + k (k . p)(1 - cos t), and k must have length 1. For p
  // = (1, 0, 0), k = (0, 0, 1) and 90 degrees, the cross product (0, 1, 0) is the result. It
  // shares no code with the matrix functions, so it can judge them.
  const double t = degrees * kPi / 180, c = std::cos(t), s = std::sin(t);
  const double dot = k.x * p.x + k.y * p.y + k.z * p.z;
  const WorldPt3 cross{k.y * p.z - k.z * p.y, k.z * p.x - k.x * p.z, k.x * p.y - k.y * p.x};
  return {p.x * c + cross.x * s + k.x * dot * (1 - c), p.y * c + cross.y * s + k.y * dot * (1 - c),
          p.z * c + cross.z * s + k.z * dot * (1 - c)};
}

// Nothing keeps these matrices away from being singular, so a test that inverts them has to filter
// by determinant.
TransformMatrix RandomAffine(std::mt19937& gen) {
  std::uniform_real_distribution<double> d(-3, 3);
  return Rows({d(gen), d(gen), d(gen)}, {d(gen), d(gen), d(gen)}, {d(gen), d(gen), d(gen)},
              {d(gen) * 10, d(gen) * 10, d(gen) * 10});
}

}  // namespace

// A frame from two directions: c = unit(a x b), b made perpendicular to a
// unless kept; nearly parallel directions make none.
TEST(HostVector3, OrthonormalFrames) {
  // c and bAfter count only when made is true. In the first row a x b is (0, -6, 0), so c is (0,
  // -1, 0), and c x unit(a) gives b as (-1, 0, 0).
  struct Case {
    WorldPt3 a, b;
    bool keepB, made;
    WorldPt3 c, bAfter;
  } cases[] = {
      {{0, 0, 2}, {-3, 0, 0}, false, true, {0, -1, 0}, {-1, 0, 0}},
      {{0, 0, 1}, {1, 0, 1}, false, true, {0, 1, 0}, {1, 0, 0}},
      {{0, 0, 1}, {1, 0, 1}, true, true, {0, 1, 0}, {M_SQRT1_2, 0, M_SQRT1_2}},
      {{1, 0, 0}, {1, 0.001, 0}, false, false, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    WorldPt3 a = k.a, b = k.b, c{0, 0, 0};
    EXPECT_EQ(BuildOrthonormalFrame(a, b, c, k.keepB), k.made);
    if (!k.made) continue;
    ExpectPt(c, k.c.x, k.c.y, k.c.z, 1e-12);
    ExpectPt(b, k.bAfter.x, k.bAfter.y, k.bAfter.z, 1e-12);
  }
}

TEST(HostVector3, VectorsAndCubes) {
  WorldPt3 out;
  // A vector this short is left as it is instead of being scaled up to length 1.
  HostVector3Normalized({0, 0, 1e-14}, out);
  ExpectPt(out, 0, 0, 1e-14, 0);
  HostVector3Normalized({0, 0, 2}, out);
  ExpectPt(out, 0, 0, 1, 0);
  ExpectPt(HostVector3Abs({-1, 2, -3}), 1, 2, 3, 0);
  ExpectPt(HostVector3Divide({2, 4, 6}, 2), 1, 2, 3, 0);
  EXPECT_TRUE(HostVector3IsZero({1e-13, -1e-13, 0}));
  EXPECT_FALSE(HostVector3IsZero({2e-13, 0, 0}));

  // The two corners may come in any order; each axis is sorted by itself, so y runs from 2 to 5
  // although the first point has the larger y.
  const WorldCube valid = HostCubeFromPoints({1, 5, 0}, {-1, 2, 3});
  EXPECT_EQ(valid.maxX, 1);
  EXPECT_EQ(valid.minY, 2);
  EXPECT_EQ(valid.maxZ, 3);
  // The first three values are the maxima and the last three the minima. A maximum of 0 against a
  // minimum of 5 makes the box empty, and a union with it must give the other box from either
  // side.
  WorldCube invalid{0, 1, 1, 5, 0, 0};
  WorldCube u;
  HostCubeUnion(valid, u, invalid);
  EXPECT_EQ(std::memcmp(&u, &valid, sizeof u), 0);
  HostCubeUnion(invalid, u, valid);
  EXPECT_EQ(std::memcmp(&u, &valid, sizeof u), 0);
  HostCubeUnion(valid, u, HostCubeFromPoints({10, 10, 10}, {9, 9, 9}));
  EXPECT_EQ(u.maxX, 10);
  EXPECT_EQ(u.minX, -1);
}

TEST(HostVector3, MatrixTests) {
  TransformMatrix m;
  HostMatrixSetIdentity(m);
  EXPECT_TRUE(HostMatrixIsIdentity(m));
  HostMatrixTranslate(m, 1, 0, 0);
  EXPECT_FALSE(HostMatrixIsIdentity(m));
  EXPECT_TRUE(HostMatrixIsIdentityRotation(m));
  // The matrices differ in the offset alone, 1 against 0, and swapping the arguments flips the
  // sign.
  EXPECT_EQ(HostMatrixCompare(m, *HostMatrixIdentity()), 1);
  EXPECT_EQ(HostMatrixCompare(*HostMatrixIdentity(), m), -1);
  // Orthonormal asks for unit, perpendicular rows and says nothing of handedness, so a mirror
  // passes; rows of length 1.01 or 0 do not.
  EXPECT_TRUE(HostMatrixIsOrthonormal(Rows({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}))) << "a mirror";
  EXPECT_FALSE(HostMatrixIsOrthonormal(Rows({1.01, 0, 0}, {0, 1.01, 0}, {0, 0, 1.01})));
  EXPECT_FALSE(HostMatrixIsOrthonormal(Rows({0, 0, 0}, {0, 1, 0}, {0, 0, 1})));

  // A NaN equals nothing, so a matrix holding one is neither the identity
  // nor an identity rotation, wherever the NaN sits.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      TransformMatrix damaged;
      HostMatrixSetIdentity(damaged);
      damaged.mat[r][c] = std::nan("");
      EXPECT_FALSE(HostMatrixIsIdentity(damaged)) << r << "," << c;
      // Row 3 is the offset, which the rotation check ignores, so a NaN there still leaves an
      // identity rotation.
      EXPECT_EQ(HostMatrixIsIdentityRotation(damaged), r == 3) << r << "," << c;
    }

  // One NaN sits in the rotation and one in the offset. The bad offset component becomes 0 by
  // itself, and the result tells whether anything was repaired, hence false on the second call.
  TransformMatrix nan = Rows({1, 0, 0}, {0, std::nan(""), 0}, {0, 0, 1}, {4, std::nan(""), 6});
  EXPECT_TRUE(HostMatrixHasNaN(nan));
  EXPECT_TRUE(HostMatrixRepairNaN(nan));
  EXPECT_FALSE(HostMatrixHasNaN(nan));
  EXPECT_TRUE(HostMatrixIsIdentityRotation(nan));
  EXPECT_EQ(nan.mat[3][0], 4) << "a valid offset stays";
  EXPECT_EQ(nan.mat[3][1], 0);
  EXPECT_FALSE(HostMatrixRepairNaN(nan));
}

TEST(HostVector3, ColoursAnglesAndByteOrder) {
  uint16_t rgb[3];
  // Scaling truncates: 0.5 * 65535 = 32767.5 becomes 32767, unlike ColorValue's blend, which
  // rounds up to 32768. Values outside 0..1 are limited first.
  HostVector3ToRGB16({0.5, -1, 2}, rgb);
  EXPECT_EQ(rgb[0], 32767);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[2], 65535);
  ExpectPt(RGB16ToHostVector3(rgb), 32767 / 65535.0, 0, 1, 0);
  // Angles count as equal when they differ by whole turns, as -pi and pi do. A difference of 1e-7
  // is already too much, and infinity or NaN equals nothing.
  EXPECT_TRUE(AnglesEqualModulo2Pi(0, 2 * kPi));
  EXPECT_TRUE(AnglesEqualModulo2Pi(-kPi, kPi));
  EXPECT_FALSE(AnglesEqualModulo2Pi(0, 1e-7));
  EXPECT_FALSE(AnglesEqualModulo2Pi(0, INFINITY));
  EXPECT_FALSE(AnglesEqualModulo2Pi(std::nan(""), 0));

  WorldPt3 p{1.5, -2, 1e300};
  const WorldPt3 before = p;
  SwapWorldPt3Bytes(p);
  // The bytes are compared through copies because a reversed double can be any bit pattern, even a
  // NaN, which would not equal itself.
  unsigned char a[8], b[8];
  std::memcpy(a, &before.x, 8);
  std::memcpy(b, &p.x, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], b[7 - i]);
  SwapWorldPt3Bytes(p);
  EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
  int32_t longs[3] = {0x01020304, -1, 7};
  SwapThreeLongBytes(longs);
  EXPECT_EQ(longs[0], 0x04030201);
  EXPECT_EQ(longs[2], 0x07000000);
  TransformMatrix m = Rows({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
  const TransformMatrix orig = m;
  SwapTransformMatrixBytes(m);
  EXPECT_NE(m.mat[3][2], 12);
  // The form by rows gives the same bytes as the single pass.
  TransformMatrix byRows = orig;
  SwapTransformMatrixBytes(byRows.mat);
  EXPECT_EQ(std::memcmp(&byRows, &m, sizeof m), 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      // Each double is reversed within its own eight bytes and stays in its own row and column.
      std::memcpy(a, &orig.mat[r][c], 8);
      std::memcpy(b, &byRows.mat[r][c], 8);
      for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], b[7 - i]);
    }
  SwapTransformMatrixBytes(m);
  EXPECT_EQ(HostMatrixCompare(m, orig), 0);
  SwapTransformMatrixBytes(byRows.mat);
  EXPECT_EQ(HostMatrixCompare(byRows, orig), 0);
}

TEST(HostMatrix, AxisRotationsTurnCounterClockwise) {
  TransformMatrix a, product;
  // Two turns of 45 degrees make 90, so the diagonal is cos² - sin², which must come out as
  // exactly 0 and not as a tiny remainder.
  HostMatrixSetAxisRotation(3, 45, a);
  HostMatrixMultiply(product, a, a);
  EXPECT_EQ(product.mat[0][0], 0) << "the remainder of the cosine is snapped";
  EXPECT_NEAR(product.mat[0][1], 1, 1e-15);
  EXPECT_NEAR(product.mat[1][0], -1, 1e-15);
  EXPECT_EQ(product.mat[1][1], 0);
  TransformMatrix r;
  // The zero tolerance needs the cosine of 90 degrees to be exactly 0; plain floating point leaves
  // about 6e-17. The three axes follow the cycle x to y, y to z, z to x.
  HostMatrixSetAxisRotation(3, 90, r);
  ExpectPt(Apply(r, {1, 0, 0}), 0, 1, 0, 0);
  HostMatrixSetAxisRotation(1, 90, r);
  ExpectPt(Apply(r, {0, 1, 0}), 0, 0, 1, 0);
  HostMatrixSetAxisRotation(2, 90, r);
  ExpectPt(Apply(r, {0, 0, 1}), 1, 0, 0, 0);
  // An axis code outside 1 to 3 gives the identity.
  HostMatrixSetAxisRotation(7, 90, r);
  EXPECT_TRUE(HostMatrixIsIdentity(r));
  Matrix4x4 m4;
  Matrix4x4SetAxisRotation(3, 90, m4);
  // The 4x4 form keeps the same row layout, so x goes to y here as well.
  const double row0[4] = {0, 1, 0, 0}, row1[4] = {-1, 0, 0, 0};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(m4.m[0][j], row0[j]);
    EXPECT_EQ(m4.m[1][j], row1[j]);
  }
}

TEST(HostMatrix, RotationAboutAnAxisAgreesWithRodrigues) {
  std::mt19937 gen(41);
  std::uniform_real_distribution<double> d(-1, 1), ang(-720, 720);
  for (int i = 0; i < 500; ++i) {
    WorldPt3 axis{d(gen), d(gen), d(gen)};
    // The reference formula needs a unit axis, so it is normalised in place before all three users
    // see it.
    HostVector3Normalized(axis, axis);
    const double a = ang(gen);
    TransformMatrix m;
    HostMatrixSetRotationAboutAxis(axis, a, m);
    Matrix4x4 m4;
    Matrix4x4SetRotationAboutAxis(axis, a, m4);
    const WorldPt3 p{d(gen) * 5, d(gen) * 5, d(gen) * 5};
    const WorldPt3 want = Rodrigues(p, axis, a);
    ExpectPt(Apply(m, p), want.x, want.y, want.z, 1e-12, "host form");
    WorldPt3 via4;
    Matrix4x4TransformPoint(p, m4, via4);
    ExpectPt(via4, want.x, want.y, want.z, 1e-12, "4x4 form");
    EXPECT_TRUE(HostMatrixIsOrthonormal(m));
    EXPECT_FALSE(HostMatrixIsMirrored(m));
  }
  TransformMatrix m;
  // An angle of 0 must give the exact identity, with no rounding left over.
  HostMatrixSetRotationAboutAxis({0, 0, 1}, 0, m);
  EXPECT_TRUE(HostMatrixIsIdentity(m));
}

TEST(HostMatrix, PivotsMirrorsAndEulerRotations) {
  TransformMatrix m;
  // The point is taken relative to the pivot, turned and moved back: (2, 1) - (1, 1) = (1, 0),
  // turned to (0, 1), plus (1, 1) is (1, 2).
  HostMatrixRotateAroundPoint(3, 90, {1, 1, 0}, m);
  ExpectPt(Apply(m, {2, 1, 0}), 1, 2, 0, 1e-15);
  WorldPt pivot;
  pivot.x = 5;
  pivot.y = 0;
  // Code 2 reflects x about the pivot, 2 * 5 - 6 = 4, and code 1 reflects y, 2 * 0 - 3 = -3. Any
  // other code tried here gives the identity.
  HostMatrixMirrorAroundPoint(2, pivot, m);
  ExpectPt(Apply(m, {6, 3, 0}), 4, 3, 0, 0);
  HostMatrixMirrorAroundPoint(1, pivot, m);
  ExpectPt(Apply(m, {6, 3, 0}), 6, -3, 0, 0);
  HostMatrixMirrorAroundPoint(4, pivot, m);
  EXPECT_TRUE(HostMatrixIsIdentity(m));

  HostMatrixSetIdentity(m);
  HostMatrixTranslate(m, 0, 0, 5);
  WorldPt origin;
  // The turn comes after what the matrix already does: (1, 0, 0) is first raised to (1, 0, 5) and
  // then turned to (0, 1, 5).
  HostMatrixAppendRotationAroundPoint2D(90, origin, m);
  ExpectPt(Apply(m, {1, 0, 0}), 0, 1, 5, 1e-15);

  TransformMatrix euler;
  // The final true starts afresh, so the old content of euler plays no part. The points below also
  // fix the order: with Z first, (0, 1, 0) would end at (-1, 0, 0).
  HostMatrixRotateEulerAroundPoint(euler, 1, 0, 3, 90, 45, 90, {0, 0, 0}, true);
  // X by 90 then (the zero code skipped) Z by 90.
  ExpectPt(Apply(euler, {0, 1, 0}), 0, 0, 1, 1e-15);
  ExpectPt(Apply(euler, {1, 0, 0}), 0, 1, 0, 1e-15);
  TransformMatrix shifted = Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  // With false the old matrix acts first: the origin moves to (1, 0, 0) and is then turned to (0,
  // 1, 0). Turning first would leave it at (1, 0, 0).
  HostMatrixRotateEulerAroundPoint(shifted, 3, 0, 0, 90, 0, 0, {0, 0, 0}, false);
  ExpectPt(Apply(shifted, {0, 0, 0}), 0, 1, 0, 1e-15, "appended after the old matrix");
}

TEST(HostMatrix, InverseComposesToTheIdentity) {
  std::mt19937 gen(43);
  for (int i = 0; i < 500; ++i) {
    const TransformMatrix m = RandomAffine(gen);
    TransformMatrix inv, product;
    HostMatrixInvert(m, inv);
    HostMatrixMultiply(product, m, inv);
    // The determinant is expanded along the first row here, independently of the inversion being
    // tested.
    const double det = [&] {
      const auto& a = m.mat;
      return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
             a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    }();
    // Near a singular matrix the rounding error of the inverse grows past 1e-9, so such draws are
    // inverted but not judged.
    if (std::fabs(det) < 0.1) continue;
    ExpectMatrixNear(product, *HostMatrixIdentity(), 1e-9, "m then inverse");
    HostMatrixMultiply(product, inv, m);
    ExpectMatrixNear(product, *HostMatrixIdentity(), 1e-9, "inverse then m");
  }
}

TEST(HostMatrix, AffineInverseEdgeCases) {
  Matrix4x4 t, out;
  // A new Matrix4x4 starts as the identity, so setting the offset alone makes a pure translation,
  // whose inverse is the negated offset.
  t.m[3][0] = 1;
  t.m[3][1] = 2;
  t.m[3][2] = 3;
  Matrix4x4InvertAffine(t, out);
  EXPECT_EQ(out.m[3][0], -1);
  EXPECT_EQ(out.m[3][1], -2);
  EXPECT_EQ(out.m[3][2], -3);
  Matrix4x4 zeroRow = t, untouched;
  untouched.m[0][0] = 42;
  zeroRow.m[1][0] = zeroRow.m[1][1] = zeroRow.m[1][2] = 0;
  // A singular input leaves the output entirely alone: the 42 stays, and the offset stays 0
  // although the input's is 1.
  Matrix4x4InvertAffine(zeroRow, untouched);
  EXPECT_EQ(untouched.m[0][0], 42);
  EXPECT_EQ(untouched.m[3][0], 0) << "nothing of it written";
  Matrix4x4 tiny;
  // The determinant is 1e-15, yet the rows are well apart for their size, so a fixed limit on the
  // determinant would wrongly reject this matrix.
  tiny.m[0][0] = tiny.m[1][1] = tiny.m[2][2] = 1e-5;
  Matrix4x4InvertAffine(tiny, tiny);  // only relative degeneracy counts; works in place
  EXPECT_NEAR(tiny.m[0][0], 1e5, 1e-6);
  const TransformMatrix singular = Rows({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {5, 6, 7});
  TransformMatrix inv;
  // The host form differs from the 4x4 form on singular input: it copies the input to the output.
  // The frame tests below meet the same behaviour.
  HostMatrixInvert(singular, inv);
  EXPECT_EQ(HostMatrixCompare(inv, singular), 0);
  const TransformMatrix h = Rows({1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {11, 12, 13});
  Matrix4x4 wide;
  Matrix4x4FromHostMatrix(h, wide);
  // Widening adds a fourth column of 0, 0, 0, 1, and narrowing drops it again, so the round trip
  // is exact.
  EXPECT_EQ(wide.m[3][3], 1);
  EXPECT_EQ(wide.m[0][3], 0);
  TransformMatrix back;
  Matrix4x4ToHostMatrix(wide, back);
  EXPECT_EQ(HostMatrixCompare(back, h), 0);
  Matrix4x4 prod;
  Matrix4x4Product(prod, wide, wide);
  TransformMatrix viaHost;
  HostMatrixMultiply(viaHost, h, h);
  TransformMatrix viaFour;
  Matrix4x4ToHostMatrix(prod, viaFour);
  ExpectMatrixNear(viaFour, viaHost, 1e-12, "4x4 product = host product");
  // The output-first entry points give the same results.
  Matrix4x4 wide2;
  Matrix4x4FromHostMatrix(wide2, h);
  TransformMatrix back2;
  Matrix4x4ToHostMatrix(back2, wide2);
  EXPECT_EQ(HostMatrixCompare(back2, h), 0);
  WorldPt3 local, local2;
  Matrix4x4InverseTransformPoint(WorldPt3{20, 30, 40}, wide, local);
  Matrix4x4InverseTransformPoint(local2, WorldPt3{20, 30, 40}, wide);
  EXPECT_EQ(local.x, local2.x);
  EXPECT_EQ(local.y, local2.y);
  EXPECT_EQ(local.z, local2.z);
  // The inverse transform subtracts the offset and takes the dot product with each row: 9 * 1 + 18
  // * 2 + 27 * 3 = 126. That uses the transpose, so it is a true inverse for orthonormal matrices
  // and not for this one.
  EXPECT_EQ(local.x, (20 - 11) * 1 + (30 - 12) * 2 + (40 - 13) * 3);
}

TEST(HostMatrix, InverseFormsUndoOrthonormalTransforms) {
  TransformMatrix r;
  // A turn about a pivot is orthonormal, as the inverse forms require, and has an offset, so
  // points and vectors behave differently.
  HostMatrixRotateAroundPoint(2, 33, {1, 2, 3}, r);
  const WorldPt3 p{4, -5, 6};
  WorldPt3 q, back;
  HostMatrixTransformPoint(p, r, q);
  HostMatrixInverseTransformPoint(q, r, back);
  ExpectPt(back, 4, -5, 6, 1e-12);
  // A vector takes the rotation without the offset, in both directions.
  HostMatrixTransformVector(p, r, q);
  HostMatrixInverseTransformVector(q, r, back);
  ExpectPt(back, 4, -5, 6, 1e-12);
  Matrix4x4 r4;
  Matrix4x4FromHostMatrix(r, r4);
  Matrix4x4TransformPoint(p, r4, q);
  Matrix4x4InverseTransformPoint(q, r4, back);
  ExpectPt(back, 4, -5, 6, 1e-12);

  TransformMatrix z;
  WorldPt pivot;
  pivot.x = 1;
  pivot.y = 1;
  HostMatrixSetIdentity(z);
  HostMatrixAppendRotationAroundPoint2D(30, pivot, z);
  WorldPt3 mapped;
  HostMatrixTransformPoint({3, 2, 0}, z, mapped);
  WorldPt plan;
  plan.x = mapped.x;
  plan.y = mapped.y;
  WorldPt undone;
  // Works in the plan without a z, which suffices because z holds a turn about the Z axis.
  HostMatrixInverseTransformPoint2D(plan, z, undone);
  EXPECT_NEAR(undone.x, 3, 1e-12);
  EXPECT_NEAR(undone.y, 2, 1e-12);
  WorldPt flat;
  // The height of 9 is dropped, and x matches the point mapped from height 0.
  HostMatrixTransformPoint3DTo2D({3, 2, 9}, z, flat);
  EXPECT_NEAR(flat.x, mapped.x, 1e-12);
}

TEST(HostMatrix, OrthonormalisationAndBases) {
  TransformMatrix m = Rows({2, 0, 0}, {1, 3, 0}, {1, 1, 5});
  // U fixes the first direction, V loses its part along U, (1, 3, 0) to (0, 3, 0), and W loses its
  // parts along both; after scaling, the identity rotation is left.
  HostMatrixOrthonormalize(m);
  EXPECT_TRUE(HostMatrixIsIdentityRotation(m));
  TransformMatrix k = Rows({1, 1, 0}, {0, 1, 0}, {0, 1, 1});
  HostMatrixOrthonormalizeKeeping(k, 2);
  EXPECT_EQ(k.mat[1][1], 1) << "the unit V stays";
  EXPECT_TRUE(HostMatrixIsOrthonormal(k));
  // A row number outside 1 to 3 fills in 1e100, a mark that no real axis component can be mistaken
  // for.
  HostMatrixOrthonormalizeKeeping(k, 9);
  EXPECT_EQ(k.mat[0][0], 1e100);

  WorldPt3 a{1, 0, 0}, b{1, 0.001, 0}, c{9, 9, 9};
  // The directions are about 0.001 radians apart, too close for a frame. b has already been
  // normalised when the call gives up, while c is not written, so a caller must not count on b
  // being unchanged after false.
  EXPECT_FALSE(MakeOrthonormalAxes(a, b, c, false));
  EXPECT_NEAR(std::hypot(b.x, b.y), 1, 1e-15) << "left normalised";
  EXPECT_EQ(c.x, 9);
  WorldPt3 zero{0, 0, 0};
  EXPECT_FALSE(MakeOrthonormalAxes(zero, b, c, false));
  a = {2, 0, 0};
  b = {1, 1, 0};
  // With false the first direction wins and b gives up its part along a; with true, further down,
  // b wins and a is the one turned.
  ASSERT_TRUE(MakeOrthonormalAxes(a, b, c, false));
  ExpectPt(a, 1, 0, 0, 1e-15);
  ExpectPt(b, 0, 1, 0, 1e-15);
  ExpectPt(c, 0, 0, 1, 1e-15);
  a = {1, 1, 0};
  b = {0, 3, 0};
  ASSERT_TRUE(MakeOrthonormalAxes(a, b, c, true));
  ExpectPt(b, 0, 1, 0, 1e-15, "the second is kept");
  ExpectPt(a, 1, 0, 0, 1e-15);

  // Each named column follows the inputs and the basis stays right-handed.
  const WorldPt3 u{0, 0, 2}, v{1, 1, 0};
  // u and v are perpendicular already, so both named axes can follow their inputs exactly and the
  // third is their cross product.
  TransformMatrix zx, zy, xy;
  ASSERT_TRUE(HostMatrixSetAxesZX(u, v, zx));
  ASSERT_TRUE(HostMatrixSetAxesZY(u, v, zy));
  ASSERT_TRUE(HostMatrixSetAxesXY(u, v, xy));
  WorldPt3 c0, c1, c2;
  // The axes stand in the columns, not the rows. With row vectors, such a matrix gives a point's
  // coordinates along those axes.
  HostMatrixGetColumns(zx, c0, c1, c2);
  ExpectPt(c2, 0, 0, 1, 1e-15, "ZX: Z along u");
  ExpectPt(c0, std::sqrt(0.5), std::sqrt(0.5), 0, 1e-15, "ZX: X along v");
  HostMatrixGetColumns(zy, c0, c1, c2);
  ExpectPt(c1, std::sqrt(0.5), std::sqrt(0.5), 0, 1e-15, "ZY: Y along v");
  HostMatrixGetColumns(xy, c0, c1, c2);
  ExpectPt(c0, 0, 0, 1, 1e-15, "XY: X along u");
  for (const TransformMatrix* t : {&zx, &zy, &xy}) {
    EXPECT_TRUE(HostMatrixIsOrthonormal(*t));
    EXPECT_FALSE(HostMatrixIsMirrored(*t));
  }
  TransformMatrix keep = Rows({7, 7, 7}, {7, 7, 7}, {7, 7, 7});
  // Parallel inputs give no basis, and the matrix must keep its 7s.
  EXPECT_FALSE(HostMatrixSetAxesXY(u, u, keep));
  EXPECT_EQ(keep.mat[0][0], 7);
  EXPECT_TRUE(IsLeftHandedTriple({1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
}

TEST(HostMatrix, AngleExtraction) {
  double ax, ay, az;
  // Starts as true so that the false below has to come from the call.
  bool mirrored = true;
  HostMatrixGetRotationAngles(*HostMatrixIdentity(), 3, ax, ay, az, mirrored);
  EXPECT_FALSE(mirrored);
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(ay, 0);
  EXPECT_EQ(az, 0);
  // The mirror is reported through the flag, and the angles do not absorb it as a half turn.
  HostMatrixGetRotationAngles(Rows({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), 3, ax, ay, az, mirrored);
  EXPECT_TRUE(mirrored);
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(az, 0);
  TransformMatrix r;
  HostMatrixSetAxisRotation(3, -30, r);
  HostMatrixGetEulerAngles(r, ax, ay, az);
  // A negative turn is reported within one positive turn: -30 becomes 330.
  EXPECT_NEAR(az, 330, 1e-12);
  EXPECT_EQ(ax, 0);
  HostMatrixSetAxisRotation(3, 120, r);
  HostMatrixGetZAngle2(r, az, mirrored);
  EXPECT_NEAR(az, 120, 1e-12);
  HostMatrixGetZAngle1(r, az, mirrored);
  EXPECT_NEAR(az, 120, 1e-12);
  HostMatrixSetAxisRotation(1, 40, r);
  HostMatrixGetRotationAngles3(r, ax, ay, az, mirrored);
  EXPECT_NEAR(ax, 40, 1e-12);
}

TEST(HostMatrix, LevelPointsTheThirdRowUp) {
  TransformMatrix tilted;
  // A tilt about X leaves U along the x axis, so levelling has only V and W to bring back, and U
  // must come out unchanged.
  HostMatrixRotateAroundPoint(1, 30, {0, 0, 0}, tilted);
  HostMatrixTranslate(tilted, 1, 2, 3);
  TransformMatrix level;
  HostMatrixLevel(level, tilted);
  EXPECT_EQ(level.mat[2][0], 0);
  EXPECT_EQ(level.mat[2][1], 0);
  EXPECT_EQ(level.mat[2][2], 1);
  EXPECT_TRUE(HostMatrixIsOrthonormal(level));
  ExpectPt({level.mat[3][0], level.mat[3][1], level.mat[3][2]}, 1, 2, 3, 1e-12, "the offset stays");
  EXPECT_NEAR(level.mat[0][0], 1, 1e-12) << "U was already horizontal";
  const TransformMatrix upright = Rows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {4, 4, 4});
  // A matrix whose third row already points up is returned exactly, without a rounding change from
  // rebuilding its axes.
  HostMatrixLevel(level, upright);
  EXPECT_EQ(HostMatrixCompare(level, upright), 0);
}

TEST(LocalFrame, FramesAndTheirMatrices) {
  LocalFrame f;
  f.origin = {1, 2, 3};
  TransformMatrix m;
  // The matrix made from a frame takes world to local: the frame's origin lands on 0, and a point
  // one unit along x on (1, 0, 0).
  HostMatrixFromFrame(f, m);
  ExpectPt(Apply(m, {1, 2, 3}), 0, 0, 0, 0);
  ExpectPt(Apply(m, {2, 2, 3}), 1, 0, 0, 0);
  LocalFrame back;
  HostMatrixToFrame(m, back);
  ExpectPt(back.origin, 1, 2, 3, 0);
  ExpectPt(back.zAxis, 0, 0, 1, 0);
  LocalFrameMatrices r;
  LocalFrameMatricesFromFrame(r, f);
  // toWorld is the inverse of that, so its offset is the frame's origin itself.
  ExpectMatrixNear(r.toWorld, Rows({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}), 0);
  // A turned frame: world to local and back.
  LocalFrame turned;
  turned.origin = {5, 0, 0};
  turned.xAxis = {0, 1, 0};
  turned.yAxis = {-1, 0, 0};
  LocalFrameMatricesFromFrame(r, turned);
  // Relative to the origin the point is (0, 3, 0). Along the frame's x axis (0, 1, 0) that is 3,
  // and along its y axis (-1, 0, 0) it is 0.
  const WorldPt3 local = Apply(r.toLocal, {5, 3, 0});
  ExpectPt(local, 3, 0, 0, 1e-15);
  ExpectPt(Apply(r.toWorld, local), 5, 3, 0, 1e-15);
  LocalFrame zero;
  zero.xAxis = zero.yAxis = zero.zAxis = {0, 0, 0};
  LocalFrameMatricesFromFrame(r, zero);
  EXPECT_EQ(HostMatrixCompare(r.toWorld, r.toLocal), 0) << "singular: a copy";
  LocalFrameMatrix single;
  LocalFrameMatrixInit(single);
  EXPECT_TRUE(HostMatrixIsIdentity(single.toLocal));
  ExpectPt(single.frame.yAxis, 0, 1, 0, 0);
  // m is still the world-to-local matrix of f, so the origin found through either route below must
  // be (1, 2, 3).
  LocalFrameMatrixFromHostMatrix(single, m);
  LocalFrameMatricesFromFrameMatrix(r, single);
  ExpectPt(Apply(r.toWorld, {0, 0, 0}), 1, 2, 3, 0);
  LocalFrameMatricesFromHostMatrix(r, m);
  ExpectPt(r.frame.origin, 1, 2, 3, 0);
}

TEST(HostCube, RaysAgainstTheUnitCube) {
  const WorldCube unit{1, 1, 1, 0, 0, 0};
  WorldPt3 first, second;
  double t1 = 0, t2 = 0;
  // The ray starts one unit before the box: it enters at x = 0 after 1 and leaves at x = 1 after
  // 2.
  ASSERT_EQ(IntersectRayCube(unit, Ray3D{{-1, 0.5, 0.5}, {1, 0, 0}}, &first, &second, &t1, &t2), 1);
  ExpectPt(first, 0, 0.5, 0.5, 0);
  ExpectPt(second, 1, 0.5, 0.5, 0);
  EXPECT_EQ(t1, 1);
  EXPECT_EQ(t2, 2);
  // From inside, the hit ahead is the first and the one behind the start the second, so t1 = 0.5
  // is larger than t2 = -0.5.
  ASSERT_EQ(IntersectRayCube(unit, Ray3D{{0.5, 0.5, 0.5}, {1, 0, 0}}, &first, &second, &t1, &t2), 1);
  ExpectPt(first, 1, 0.5, 0.5, 0);
  EXPECT_EQ(t1, 0.5);
  EXPECT_EQ(t2, -0.5);
  // A tiny y component is taken as 0: only the x and z planes are tried.
  ASSERT_EQ(IntersectRayCube(unit, Ray3D{{-1, 0.5, 0.5}, {1, 1e-7, 0}}, &first, nullptr, &t1, nullptr), 1);
  EXPECT_NEAR(first.x, 0, 0);
  EXPECT_EQ(IntersectRayCube(unit, Ray3D{{-1, 0, 0}, {1, 0, 0}}, &first, &second, &t1, &t2), 0)
      << "along an edge at 0: bounds of 0 are not widened";
  // A miss overwrites the points with 1e100, so earlier results do not survive a return of 0.
  EXPECT_EQ(first.x, 1e100);
  EXPECT_EQ(IntersectRayCube(unit, Ray3D{{-1, 1, 1}, {1, 0, 0}}, &first, &second, &t1, &t2), 1)
      << "along an edge at 1: widened";
  // A ray without a direction hits nothing, and all four outputs may be null.
  EXPECT_EQ(IntersectRayCube(unit, Ray3D{{-1, 0.5, 0.5}, {0, 0, 0}}, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(IntersectRayCube(WorldCube{0, 1, 1, 1, 0, 0}, Ray3D{{-1, 0.5, 0.5}, {1, 0, 0}}, nullptr, nullptr, nullptr,
                             nullptr),
            0)
      << "an empty cube";
  // Through a corner: the repeated hit on the other planes is dropped.
  ASSERT_EQ(IntersectRayCube(unit, Ray3D{{-1, -1, 0.5}, {1, 1, 0}}, &first, &second, &t1, &t2), 1);
}

TEST(HostCube, SegmentsPlanesAndTransformedCubes) {
  const WorldCube unit{1, 1, 1, 0, 0, 0};
  WorldPt3 pa, pb;
  ASSERT_TRUE(ClipSegmentToCube(unit, {-1, 0.5, 0.5}, {2, 0.5, 0.5}, pa, pb));
  ExpectPt(pa, 0, 0.5, 0.5, 1e-15);
  ExpectPt(pb, 1, 0.5, 0.5, 1e-15);
  ASSERT_TRUE(ClipSegmentToCube(unit, {2, 0.5, 0.5}, {-1, 0.5, 0.5}, pa, pb));
  ExpectPt(pa, 0, 0.5, 0.5, 1e-15, "the face order, not the segment's");
  ExpectPt(pb, 1, 0.5, 0.5, 1e-15);
  // An end that lies inside the box is kept as it is; the other end is cut back to the face at z =
  // 1.
  ASSERT_TRUE(ClipSegmentToCube(unit, {0.5, 0.5, 0.5}, {0.5, 0.5, 3}, pa, pb));
  ExpectPt(pa, 0.5, 0.5, 0.5, 0);
  ExpectPt(pb, 0.5, 0.5, 1, 1e-15);
  EXPECT_FALSE(ClipSegmentToCube(unit, {2, 0, 0}, {3, 1, 1}, pa, pb));
  EXPECT_FALSE(ClipSegmentToCube(WorldCube{0, 0, 0, 1, 1, 1}, {0, 0, 0}, {1, 1, 1}, pa, pb));

  WorldPt3 pt;
  double t = 0;
  // The plane is given by a point and a normal of any length. t is a distance, not a multiple of
  // the direction: from z = 2 down to 0 it is 2, where a multiple of -4 would be 0.5.
  ASSERT_TRUE(IntersectRayPlane3D(WorldPt3{0, 0, 0}, WorldPt3{0, 0, 5}, Ray3D{{0, 0, 2}, {0, 0, -4}}, &pt, &t));
  EXPECT_EQ(t, 2);
  ExpectPt(pt, 0, 0, 0, 0);
  EXPECT_FALSE(IntersectRayPlane3D(Plane3D{{0, 0, 0}, {0, 0, 1}}, Ray3D{{0, 0, 2}, {1, 0, 0}}, &pt, &t));
  // As a plane, a matrix gives its third row as the normal and its fourth as a point on it, here
  // the plane y = 3.
  TransformMatrix record;
  record.mat[2][0] = 0;
  record.mat[2][1] = 1;
  record.mat[2][2] = 0;
  record.mat[3][1] = 3;
  ASSERT_TRUE(IntersectRayPlane3D(record, Ray3D{{0, 0, 0}, {0, 2, 0}}, &pt, nullptr));
  ExpectPt(pt, 0, 3, 0, 0);
  // Both distances, 1 and 2, have the same sign, so the ends lie on one side and nothing crosses.
  EXPECT_FALSE(SegmentPlaneCrossing(1, 2, {0, 0, 0}, {1, 1, 1}, pt));
  // The tolerance grows with the values: 0.5 in a million is close enough, while 2e-6 away from 0
  // is not.
  EXPECT_TRUE(IsNearlyEqualRelative(1e6, 1e6 + 0.5));
  EXPECT_FALSE(IsNearlyEqualRelative(0, 2e-6));

  const WorldCube empty{0, 1, 1, 5, 0, 0};
  WorldCube out;
  TransformMatrix r;
  HostMatrixSetAxisRotation(3, 45, r);
  // An empty box is passed through as it is; transforming its corners would turn it into a box
  // with a volume.
  HostMatrixTransformCube(empty, r, out);
  EXPECT_EQ(std::memcmp(&out, &empty, sizeof out), 0);
  HostMatrixTransformCube(unit, r, out);
  // The result is the upright box round the turned corners: (1, 0) and (0, 1) reach x = ±0.707,
  // and (1, 1) reaches y = 1.414.
  EXPECT_NEAR(out.maxX, std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(out.minX, -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(out.maxY, std::sqrt(2.0), 1e-15);
  EXPECT_EQ(out.maxZ, 1);

  Ray3D ray{{1, 0, 0}, {1, 0, 0}};
  // Rays and the eight corners are changed in place, so each inverse call starts from what the
  // forward call left.
  HostMatrixTransformRay(ray, r);
  HostMatrixInverseTransformRay(ray, r);
  ExpectPt(ray.origin, 1, 0, 0, 1e-15);
  ExpectPt(ray.direction, 1, 0, 0, 1e-15);
  WorldPt3 corners[8] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  HostMatrixTransformPoints8(corners, r);
  HostMatrixInverseTransformPoints8(corners, r);
  ExpectPt(corners[7], 1, 1, 1, 1e-15);
}
