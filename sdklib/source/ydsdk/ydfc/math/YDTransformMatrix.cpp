/*
 * Implements a 3D affine transform held as four rows of three numbers: the axes U, V and W in rows
 * 0 to 2 and the offset in row 3. A point is mapped as x*U + y*V + z*W + offset, so in a product A
 * * B, A acts first. World operations change the columns of all four rows and therefore move the
 * offset too, while local rotations mix the axis rows and leave the offset alone. Setters differ
 * in what they keep: some reset the whole matrix, others write only certain rows.
 */
#include "ydfc/math/YDTransformMatrix.h"

#include <cmath>

#include "ydfc/math/HostMatrix.h"

namespace YDFC::Math {

YDTransformMatrix::YDTransformMatrix(const YDPoint3D& u, const YDPoint3D& v, const YDPoint3D& w, bool byRows) {
  SetAxes(u, v, w, byRows);
}

YDTransformMatrix::YDTransformMatrix(const YDPoint3D& u, const YDPoint3D& v, const YDPoint3D& w,
                                     const YDPoint3D& offset, bool byRows) {
  SetAxes(u, v, w, offset, byRows);
}

YDTransformMatrix::YDTransformMatrix(const YDPoint3D& offset) { SetTranslation(offset); }

YDTransformMatrix::YDTransformMatrix(double sx, double sy, double sz) { SetScale(sx, sy, sz); }

void YDTransformMatrix::SetRow(int r, const YDPoint3D& v) {
  fMatrix.mat[r][0] = v.x;
  fMatrix.mat[r][1] = v.y;
  fMatrix.mat[r][2] = v.z;
}

bool YDTransformMatrix::operator==(const YDTransformMatrix& other) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (!(std::fabs(fMatrix.mat[r][c] - other.fMatrix.mat[r][c]) < 1e-4)) return false;
  return true;
}

bool YDTransformMatrix::IsIdentity() const { return *this == YDTransformMatrix(); }

// The triple product is the determinant of the axes: about 1 for a pure rotation, negative when
// mirrored, near 0 when flattened. The limit is absolute, so very small scales also fall below it.
bool YDTransformMatrix::IsSingularOrMirrored() const {
  return GetUVector().DotProduct(GetVVector().CrossProduct(GetWVector())) < 1e-4;
}

void YDTransformMatrix::SetIdentity() { fMatrix = TransformMatrix(); }

void YDTransformMatrix::SetAxes(const YDPoint3D& u, const YDPoint3D& v, const YDPoint3D& w, bool byRows) {
  SetAxes(u, v, w, YDPoint3D(), byRows);
}

void YDTransformMatrix::SetAxes(const YDPoint3D& u, const YDPoint3D& v, const YDPoint3D& w, const YDPoint3D& offset,
                                bool byRows) {
  // With byRows the inputs land in the columns, the transpose of the other branch: u = (0, 1, 0)
  // then sets mat[1][0] rather than mat[0][1].
  if (byRows) {
    SetRow(0, {u.x, v.x, w.x});
    SetRow(1, {u.y, v.y, w.y});
    SetRow(2, {u.z, v.z, w.z});
  } else {
    SetRow(0, u);
    SetRow(1, v);
    SetRow(2, w);
  }
  SetRow(3, offset);
}

// Resets the axes as well; SetOffset is the one that keeps them.
void YDTransformMatrix::SetTranslation(const YDPoint3D& offset) {
  SetIdentity();
  SetRow(3, offset);
}

void YDTransformMatrix::SetScale(double sx, double sy, double sz) {
  SetIdentity();
  fMatrix.mat[0][0] = sx;
  fMatrix.mat[1][1] = sy;
  fMatrix.mat[2][2] = sz;
}

void YDTransformMatrix::SetOffset(double x, double y, double z) { SetRow(3, {x, y, z}); }

// Exchanging two axes flips the handedness, so the determinant changes sign.
void YDTransformMatrix::SwapUAndV() {
  const YDPoint3D u = GetUVector();
  SetRow(0, GetVVector());
  SetRow(1, u);
}

void YDTransformMatrix::SetRotationAboutAxis(double degrees, const YDPoint3D& axis) {
  const YDPoint3D a = axis.GetNormalized();
  // The half angle is needed because w, x, y, z form a quaternion, which the rows below expand
  // into a rotation. Any earlier offset is cleared at the end.
  const double h = degrees * kDegToRad * 0.5;
  const double w = std::cos(h), s = std::sin(h);
  const double x = s * a.x, y = s * a.y, z = s * a.z;
  SetRow(0, {x * x - y * y - z * z + w * w, 2 * (x * y - w * z), 2 * (x * z + w * y)});
  SetRow(1, {2 * (x * y + w * z), y * y - x * x - z * z + w * w, 2 * (y * z - w * x)});
  SetRow(2, {2 * (x * z - w * y), 2 * (y * z + w * x), z * z - x * x - y * y + w * w});
  SetRow(3, {0, 0, 0});
}

// Makes the normal the U axis and builds V and W around it, leaving the offset as it was.
void YDTransformMatrix::SetFromNormal(const YDPoint3D& normal) {
  const YDPoint3D n = normal.GetNormalized();
  SetRow(0, n);
  if (n.IsNear(YDPoint3D(0, 0, 1), kEpsilon3D) || n.IsNear(YDPoint3D(0, 0, -1), kEpsilon3D)) {
    // For a vertical normal, Z cross n vanishes, so the V already in the matrix picks the
    // direction. It must be read before row 1 is overwritten and must not be parallel to n.
    const YDPoint3D w = n.CrossProduct(GetVVector()).GetNormalized();
    SetRow(2, w);
    SetRow(1, w.CrossProduct(n).GetNormalized());
  } else {
    // V comes out horizontal: n = (1, 0, 0) gives V = (0, 1, 0) and W = (0, 0, 1). W needs no
    // normalizing, being the product of two perpendicular unit vectors.
    const YDPoint3D v = YDPoint3D(0, 0, 1).CrossProduct(n).GetNormalized();
    SetRow(1, v);
    SetRow(2, n.CrossProduct(v));
  }
}

namespace {

// Both ends of the range are kept, so 180 and -180 stay distinct; 270 becomes -90.
double WrapPlusMinus180(double a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

}  // namespace

void YDTransformMatrix::GetEulerAngles(YDPoint3D& angles, bool& mirrored) const {
  double ax, ay, az;
  HostMatrixGetRotationAngles3(fMatrix, ax, ay, az, mirrored);
  if (mirrored) ax += 180;
  ay = -ay;
  // Wrapping comes last because adding 180 above can push an angle out of range.
  angles.SetXYZ(WrapPlusMinus180(ax), WrapPlusMinus180(ay), WrapPlusMinus180(az));
}

void YDTransformMatrix::SetFromEulerAngles(const YDPoint3D& angles, bool mirrored) {
  // Saved before the matrix is rebuilt and written back last, so the position survives both the
  // rotation and the mirroring.
  const YDPoint3D offset = GetOffset();
  double x = angles.x, y = angles.y;
  if (mirrored)
    x = 180 - x;
  else
    y = -y;
  HostMatrixRotateEulerAroundPoint(fMatrix, 1, 2, 3, x, y, angles.z, WorldPt3{0, 0, 0}, true);
  // Multiplying on the right negates the z component of each row, which mirrors in world Z rather
  // than along W.
  if (mirrored) *this *= YDTransformMatrix(1, 1, -1);
  SetRow(3, offset);
}

YDTransformMatrix& YDTransformMatrix::operator*=(const YDTransformMatrix& other) {
  auto map = [&other](const YDPoint3D& r) {
    return other.GetUVector() * r.x + other.GetVVector() * r.y + other.GetWVector() * r.z;
  };
  // All four rows are computed before the first is stored, so multiplying a matrix by itself
  // works.
  const YDPoint3D u = map(GetUVector()), v = map(GetVVector()), w = map(GetWVector());
  const YDPoint3D o = map(GetOffset()) + other.GetOffset();
  SetRow(0, u);
  SetRow(1, v);
  SetRow(2, w);
  SetRow(3, o);
  return *this;
}

YDTransformMatrix YDTransformMatrix::operator*(const YDTransformMatrix& other) const {
  YDTransformMatrix r(*this);
  r *= other;
  return r;
}

void YDTransformMatrix::Invert() {
  const double(&m)[4][3] = fMatrix.mat;
  const double products[6] = {m[0][0] * m[1][1] * m[2][2],  m[0][1] * m[1][2] * m[2][0],
                              m[0][2] * m[1][0] * m[2][1],  -m[0][2] * m[1][1] * m[2][0],
                              -m[0][0] * m[1][2] * m[2][1], -m[0][1] * m[1][0] * m[2][2]};
  double pos = 0, neg = 0;
  // Positive and negative terms are summed apart, so pos - neg is the total magnitude and det /
  // scale shows how much cancelled. Rows (1, 1, 0), (1, 1, 0), (0, 0, 1) give det 0 against scale
  // 2.
  for (double p : products) (p >= 0 ? pos : neg) += p;
  const double det = pos + neg, scale = pos - neg;
  // Testing scale first avoids a division by zero when all products vanish. This path returns no
  // status and leaves the offset row unchanged.
  if (std::fabs(scale) < 1e-8 || std::fabs(det / scale) < 1e-8) {
    // The exact inverse of a rotation, and the fallback for every singular
    // basis.
    std::swap(fMatrix.mat[0][1], fMatrix.mat[1][0]);
    std::swap(fMatrix.mat[0][2], fMatrix.mat[2][0]);
    std::swap(fMatrix.mat[1][2], fMatrix.mat[2][1]);
    return;
  }
  // A separate result is required because m refers to fMatrix, which must stay intact until the
  // last element is computed.
  TransformMatrix r;
  r.mat[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  r.mat[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  r.mat[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  r.mat[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  r.mat[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  r.mat[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  r.mat[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  r.mat[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  r.mat[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  // Sends the old offset through the inverted axes and negates it: scale 2 with offset 10 inverts
  // to scale 0.5 with offset -5.
  for (int c = 0; c < 3; ++c)
    r.mat[3][c] = -(m[3][0] * r.mat[0][c] + m[3][1] * r.mat[1][c] + m[3][2] * r.mat[2][c]);
  fMatrix = r;
}

YDTransformMatrix YDTransformMatrix::GetInverse() const {
  YDTransformMatrix r(*this);
  r.Invert();
  return r;
}

void YDTransformMatrix::Translate(double dx, double dy, double dz) { SetRow(3, GetOffset() + YDPoint3D(dx, dy, dz)); }

// Steps are measured in the matrix's own axes, scale included: with U = (2, 0, 0), x = 3 moves the
// offset by 6.
void YDTransformMatrix::TranslateLocal(double x, double y, double z) {
  SetRow(3, GetOffset() + GetUVector() * x + GetVVector() * y + GetWVector() * z);
}

namespace {

// Turns component a and b of every row (and the offset) counter-clockwise.
void TurnComponents(TransformMatrix& m, int a, int b, double degrees) {
  const double rad = degrees * kDegToRad, c = std::cos(rad), s = std::sin(rad);
  // Includes row 3, so the position orbits the world origin: 90 degrees about Z takes offset (1,
  // 0, 0) to (0, 1, 0).
  for (int r = 0; r < 4; ++r) {
    const double pa = m.mat[r][a], pb = m.mat[r][b];
    m.mat[r][a] = pa * c - pb * s;
    m.mat[r][b] = pa * s + pb * c;
  }
}

}  // namespace

void YDTransformMatrix::RotateWorldX(double degrees) { TurnComponents(fMatrix, 1, 2, degrees); }
// (x, z) -> (x c + z s, -x s + z c) is the turn of (z, x).
void YDTransformMatrix::RotateWorldY(double degrees) { TurnComponents(fMatrix, 2, 0, degrees); }
void YDTransformMatrix::RotateWorldZ(double degrees) { TurnComponents(fMatrix, 0, 1, degrees); }

namespace {

// Rows a and b become c*a + s*b and c*b - s*a.
void TurnRows(TransformMatrix& m, int a, int b, double degrees) {
  const double rad = degrees * kDegToRad, c = std::cos(rad), s = std::sin(rad);
  for (int k = 0; k < 3; ++k) {
    const double ra = m.mat[a][k], rb = m.mat[b][k];
    m.mat[a][k] = c * ra + s * rb;
    m.mat[b][k] = c * rb - s * ra;
  }
}

}  // namespace

void YDTransformMatrix::RotateLocalX(double degrees) { TurnRows(fMatrix, 1, 2, degrees); }
// U' = c U - s W, W' = s U + c W is the turn of rows (W, U).
void YDTransformMatrix::RotateLocalY(double degrees) { TurnRows(fMatrix, 2, 0, degrees); }
void YDTransformMatrix::RotateLocalZ(double degrees) { TurnRows(fMatrix, 0, 1, degrees); }

// Shifts the pivot to the origin, turns about world X, then Y, then Z, and shifts back. Rotations
// do not commute, so this order is part of the result.
void YDTransformMatrix::RotateAroundPoint(const YDPoint3D& pivot, double ax, double ay, double az) {
  SetRow(3, GetOffset() - pivot);
  RotateWorldX(ax);
  RotateWorldY(ay);
  RotateWorldZ(az);
  SetRow(3, GetOffset() + pivot);
}

void YDTransformMatrix::ScaleWorld(double sx, double sy, double sz) {
  for (int r = 0; r < 4; ++r) {
    fMatrix.mat[r][0] *= sx;
    fMatrix.mat[r][1] *= sy;
    fMatrix.mat[r][2] *= sz;
  }
}

// Distances from the pivot are scaled, not the pivot itself: pivot 10, offset 12 and factor 2 give
// offset 14.
void YDTransformMatrix::ScaleAboutPoint(const YDPoint3D& pivot, double sx, double sy, double sz) {
  SetRow(3, GetOffset() - pivot);
  ScaleWorld(sx, sy, sz);
  SetRow(3, GetOffset() + pivot);
}

YDPoint2D YDTransformMatrix::TransformPoint2D(const YDPoint2D& p) const {
  return TransformPoint(YDPoint3D(p, 0)).AsPoint2D();
}

YDPoint3D YDTransformMatrix::TransformPoint(const YDPoint3D& p) const {
  return GetUVector() * p.x + GetVVector() * p.y + GetWVector() * p.z + GetOffset();
}

YDPoint2D YDTransformMatrix::InverseTransformPoint2D(const YDPoint2D& p) const {
  return InverseTransformPoint(YDPoint3D(p, 0)).AsPoint2D();
}

// Uses dot products instead of a real inverse, which holds only for perpendicular unit axes. For
// scaled or skewed matrices, apply the result of GetInverse with TransformPoint.
YDPoint3D YDTransformMatrix::InverseTransformPoint(const YDPoint3D& p) const {
  const YDPoint3D d = p - GetOffset();
  return {d.DotProduct(GetUVector()), d.DotProduct(GetVVector()), d.DotProduct(GetWVector())};
}

void YDTransformMatrix::TransformPoint2DInPlace(double& x, double& y) const {
  // Both results are taken from the original x and y before either is overwritten.
  const YDPoint2D p = TransformPoint2D(YDPoint2D(x, y));
  x = p.x;
  y = p.y;
}

void YDTransformMatrix::InverseTransformPoint2DInPlace(double& x, double& y) const {
  const YDPoint2D p = InverseTransformPoint2D(YDPoint2D(x, y));
  x = p.x;
  y = p.y;
}

void YDTransformMatrix::TransformPoints2D(std::vector<YDPoint2D>& points) const {
  for (YDPoint2D& p : points) TransformPoint2DInPlace(p);
}

void YDTransformMatrix::TransformPoints(std::vector<YDPoint3D>& points) const {
  for (YDPoint3D& p : points) TransformPointInPlace(p);
}

void YDTransformMatrix::InverseTransformPoints2D(std::vector<YDPoint2D>& points) const {
  for (YDPoint2D& p : points) InverseTransformPoint2DInPlace(p);
}

void YDTransformMatrix::InverseTransformPoints(std::vector<YDPoint3D>& points) const {
  for (YDPoint3D& p : points) InverseTransformPointInPlace(p);
}

// Determinant of rows a, b and columns i, j; swapping either pair flips the sign. Indices are
// unchecked: rows run 0 to 3, columns 0 to 2. For scale (2, 3, 4), Minor2x2(0, 1, 0, 1) is 6.
double YDTransformMatrix::Minor2x2(int a, int b, int i, int j) const {
  const auto& m = fMatrix.mat;
  return m[b][j] * m[a][i] - m[b][i] * m[a][j];
}

}  // namespace YDFC::Math
