// Affine transforms from point correspondences, solved with a small LU
// decomposition.
#include <cmath>
#include <utility>

#include "ydfc/math/YDTransformMatrix.h"

namespace YDFC::Math {

namespace {

// 2^-23.
constexpr double kLUThreshold = 1.1920928955078125e-07;

}  // namespace

// Factors a into lower and upper triangles stored together in lu, with the lower diagonal of ones
// implied. Rows are exchanged for stability, recorded in permutation and counted in parity as 1 or
// -1. On false, a row or pivot was below threshold, and the contents of lu and permutation are
// unfinished.
bool LUDecompose4(const double a[4][4], double lu[4][4], int32_t permutation[4], double& parity, double threshold) {
  double scale[4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) lu[i][j] = a[i][j];
  parity = 1;
  for (int i = 0; i < 4; ++i) {
    double big = 0;
    for (int j = 0; j < 4; ++j) big = std::fmax(big, std::fabs(lu[i][j]));
    if (big < threshold) return false;
    // Each row's largest entry is scaled to 1 for the pivot choice only, so a row with large
    // numbers does not win merely by its units.
    scale[i] = 1 / big;
  }
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < j; ++i) {
      double sum = lu[i][j];
      for (int k = 0; k < i; ++k) sum -= lu[i][k] * lu[k][j];
      lu[i][j] = sum;
    }
    double big = 0;
    int pivot = j;
    // The pivot can be chosen only after this column's entries have been reduced by the columns
    // already finished.
    for (int i = j; i < 4; ++i) {
      double sum = lu[i][j];
      for (int k = 0; k < j; ++k) sum -= lu[i][k] * lu[k][j];
      lu[i][j] = sum;
      const double weighted = scale[i] * std::fabs(sum);
      if (weighted >= big) {
        big = weighted;
        pivot = i;
      }
    }
    if (pivot != j) {
      // The whole row moves, including the multipliers stored to the left, so that lu stays the
      // factorisation of the permuted matrix.
      for (int k = 0; k < 4; ++k) std::swap(lu[pivot][k], lu[j][k]);
      parity = -parity;
      // Only one direction is copied, because row j is finished and its scale is not read again.
      scale[pivot] = scale[j];
    }
    permutation[j] = pivot;
    if (std::fabs(lu[j][j]) < threshold) return false;
    if (j != 3) {
      const double inv = 1 / lu[j][j];
      for (int i = j + 1; i < 4; ++i) lu[i][j] *= inv;
    }
  }
  return true;
}

// Requires lu and permutation from a successful LUDecompose4. It works on a copy of rhs, solving
// the lower triangle forwards and then the upper one backwards.
void LUBackSubstitute4(const double lu[4][4], const int32_t permutation[4], const double rhs[4], double solution[4]) {
  double b[4] = {rhs[0], rhs[1], rhs[2], rhs[3]};
  int first = -1;
  for (int i = 0; i < 4; ++i) {
    const int ip = permutation[i];
    double sum = b[ip];
    // The row exchanges are replayed on the right-hand side in the order they were made.
    b[ip] = b[i];
    if (first >= 0) {
      for (int j = first; j < i; ++j) sum -= lu[i][j] * b[j];
    } else if (sum != 0) {
      // Until the first non-zero value appears, earlier entries are zero and their products can be
      // skipped.
      first = i;
    }
    b[i] = sum;
  }
  for (int i = 3; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < 4; ++j) sum -= lu[i][j] * b[j];
    b[i] = sum / lu[i][i];
  }
  for (int i = 0; i < 4; ++i) solution[i] = b[i];
}

namespace {

// Solves the three coordinate systems of a point correspondence into m;
// false leaves m untouched.
bool SolvePointPairs(const YDPoint3D s[3], const YDPoint3D t[3], TransformMatrix& m) {
  // Three points fix only a plane, so a fourth is added off it along the cross product. Collinear
  // source points make it coincide with s[0], giving two equal rows and a failed decomposition.
  const YDPoint3D s3 = s[0] + (s[1] - s[0]).CrossProduct(s[2] - s[0]);
  // The offset grows with the triangle's area, so depth does not scale like the sides: source
  // (0,0,0), (1,0,0), (0,1,0) adds (0,0,1), while targets twice as large add (0,0,4), scaling the
  // normal direction by 4.
  const YDPoint3D t3 = t[0] + (t[1] - t[0]).CrossProduct(t[2] - t[0]);
  const YDPoint3D src[4] = {s[0], s[1], s[2], s3};
  const YDPoint3D dst[4] = {t[0], t[1], t[2], t3};
  double a[4][4];
  for (int j = 0; j < 4; ++j) {
    // Points are rows with a trailing 1, so each target coordinate is one system whose solution
    // fills one column of the matrix, translation in the last row.
    a[j][0] = src[j].x;
    a[j][1] = src[j].y;
    a[j][2] = src[j].z;
    a[j][3] = 1;
  }
  TransformMatrix r;
  for (int c = 0; c < 3; ++c) {
    double lu[4][4], parity, rhs[4], x[4];
    int32_t perm[4];
    if (!LUDecompose4(a, lu, perm, parity, kLUThreshold)) return false;
    for (int j = 0; j < 4; ++j) rhs[j] = c == 0 ? dst[j].x : c == 1 ? dst[j].y : dst[j].z;
    LUBackSubstitute4(lu, perm, rhs, x);
    for (int k = 0; k < 4; ++k) r.mat[k][c] = x[k];
  }
  m = r;
  return true;
}

}  // namespace

bool YDTransformMatrix::SetFromPointPairs(const YDPoint3D& s0, const YDPoint3D& s1, const YDPoint3D& s2,
                                          const YDPoint3D& t0, const YDPoint3D& t1, const YDPoint3D& t2) {
  // Since the solver writes only on success, a failure leaves the identity rather than the
  // previous transform.
  SetIdentity();
  const YDPoint3D s[3] = {s0, s1, s2}, t[3] = {t0, t1, t2};
  return SolvePointPairs(s, t, fMatrix);
}

bool HostMatrixFromThreePoints(TransformMatrix& m, const WorldPt3& s0, const WorldPt3& s1, const WorldPt3& s2,
                               const WorldPt3& t0, const WorldPt3& t1, const WorldPt3& t2) {
  m = TransformMatrix();
  const YDPoint3D s[3] = {YDPoint3D(s0), YDPoint3D(s1), YDPoint3D(s2)};
  const YDPoint3D t[3] = {YDPoint3D(t0), YDPoint3D(t1), YDPoint3D(t2)};
  return SolvePointPairs(s, t, m);
}

bool YDTransformMatrix::SetFromPlanarPointPairs(double sx, double sy, const YDPoint3D& p0, const YDPoint3D& p1,
                                                const YDPoint3D& p2, double u0, double w0, double u1, double w1,
                                                double u2, double w2) {
  const YDPoint3D e1 = (p1 - p0).GetNormalized();
  const YDPoint3D e2a = (p2 - p0).GetNormalized();
  // Crossing the normal with e1 replaces the second edge by a direction at right angles to e1, so
  // the frame is orthonormal even when the triangle's corner at p0 is not square.
  const YDPoint3D n = e1.CrossProduct(e2a).GetNormalized();
  const YDPoint3D e2 = n.CrossProduct(e1);
  YDTransformMatrix plane(-p0);
  plane *= YDTransformMatrix(e1, e2, n, true);
  // A zero factor is replaced by 1, which avoids the division by zero and keeps the matrix
  // invertible.
  YDTransformMatrix scale(sx != 0 ? 1 / sx : 1, sy != 0 ? 1 / sy : 1, 1);
  scale.Invert();
  const bool ok = SetFromPointPairs(plane.TransformPoint(p0), plane.TransformPoint(p1), plane.TransformPoint(p2),
                                    scale.TransformPoint(YDPoint3D(u0, w0, 0)),
                                    scale.TransformPoint(YDPoint3D(u1, w1, 0)),
                                    scale.TransformPoint(YDPoint3D(u2, w2, 0)));
  // The final matrix, whose axis arguments exchange y and z, is applied only after a successful
  // solve; otherwise the identity from SetFromPointPairs remains.
  if (ok) *this *= YDTransformMatrix(YDPoint3D(1, 0, 0), YDPoint3D(0, 0, 1), YDPoint3D(0, 1, 0), false);
  return ok;
}

}  // namespace YDFC::Math
