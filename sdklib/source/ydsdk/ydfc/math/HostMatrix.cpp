#include "ydfc/math/HostMatrix.h"

#include "HostVectorOps.h"

#include <cmath>

#include "ydfc/math/HostVector3.h"
#include "ydfc/math/MathUtils.h"

namespace YDFC::Math {

using namespace HostOps;

namespace {

// Rows of the host matrix as vectors.
WorldPt3 Row(const TransformMatrix& m, int r) { return {m.mat[r][0], m.mat[r][1], m.mat[r][2]}; }
void SetRow(TransformMatrix& m, int r, const WorldPt3& v) {
  m.mat[r][0] = v.x;
  m.mat[r][1] = v.y;
  m.mat[r][2] = v.z;
}

// x U + y V + z W of the matrix's basis.
WorldPt3 Combine(const TransformMatrix& m, const WorldPt3& p) {
  return Add(Add(Scale(Row(m, 0), p.x), Scale(Row(m, 1), p.y)), Scale(Row(m, 2), p.z));
}

TransformMatrix Translation(const WorldPt3& p) {
  TransformMatrix t;
  SetRow(t, 3, p);
  return t;
}

double SnapZero(double v) { return std::fabs(v) <= kFineEpsilon ? 0.0 : v; }

}  // namespace

void HostMatrixTransformPoint(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out) {
  out = Add(Combine(m, p), Row(m, 3));
}

void HostMatrixInverseTransformPoint(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out) {
  HostMatrixInverseTransformVector(Sub(p, Row(m, 3)), m, out);
}

void HostMatrixTransformVector(const WorldPt3& v, const TransformMatrix& m, WorldPt3& out) { out = Combine(m, v); }

void HostMatrixInverseTransformVector(const WorldPt3& v, const TransformMatrix& m, WorldPt3& out) {
  out = WorldPt3{Dot(v, Row(m, 0)), Dot(v, Row(m, 1)), Dot(v, Row(m, 2))};
}

void HostMatrixTransformPoint3DTo2D(const WorldPt3& p, const TransformMatrix& m, WorldPt& out) {
  WorldPt3 q;
  HostMatrixTransformPoint(p, m, q);
  out.x = q.x;
  out.y = q.y;
}

// The data tool's callers name this `InverseTransformPoint2D` (point,
// matrix, point out); the math layer's own text names it
// `HostMatrixInverseTransformPoint2D`, and that name holds.
void HostMatrixInverseTransformPoint2D(const WorldPt& p, const TransformMatrix& m, WorldPt& out) {
  WorldPt d;
  d.x = p.x - m.mat[3][0];
  d.y = p.y - m.mat[3][1];
  HostMatrixInverseTransformVector2D(d, m, out);
}

void HostMatrixInverseTransformVector2D(const WorldPt& v, const TransformMatrix& m, WorldPt& out) {
  const double x = v.x * m.mat[0][0] + v.y * m.mat[0][1];
  const double y = v.x * m.mat[1][0] + v.y * m.mat[1][1];
  out.x = x;
  out.y = y;
}

void HostMatrixSetIdentityAll(TransformMatrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) m.mat[r][c] = (r == c) ? 1.0 : 0.0;
}

const TransformMatrix* HostMatrixIdentity() {
  static const TransformMatrix identity = [] {
    TransformMatrix m;
    HostMatrixSetIdentityAll(m);
    return m;
  }();
  return &identity;
}

void HostMatrixSetScale(TransformMatrix& m, double s) {
  HostMatrixSetIdentityAll(m);
  m.mat[0][0] = m.mat[1][1] = m.mat[2][2] = s;
}

void HostMatrixTranslate(TransformMatrix& m, double dx, double dy, double dz) {
  m.mat[3][0] += dx;
  m.mat[3][1] += dy;
  m.mat[3][2] += dz;
}

void HostMatrixMultiply(TransformMatrix& out, const TransformMatrix& a, const TransformMatrix& b) {
  TransformMatrix r;
  for (int i = 0; i < 3; ++i) SetRow(r, i, Combine(b, Row(a, i)));
  SetRow(r, 3, Add(Combine(b, Row(a, 3)), Row(b, 3)));
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) r.mat[i][c] = SnapZero(r.mat[i][c]);
  out = r;
}

void HostMatrixSetAxisRotation(int code, double degrees, TransformMatrix& m) {
  Matrix4x4 r;
  Matrix4x4SetAxisRotation(code, degrees, r);
  Matrix4x4ToHostMatrix(r, m);
}

void HostMatrixSetRotationAboutAxis(const WorldPt3& a, double degrees, TransformMatrix& m) {
  HostMatrixSetIdentityAll(m);
  if (degrees == 0) return;
  const double rad = degrees * kDegToRad;
  const double s = std::sin(rad), c = std::cos(rad), k = 1 - c;
  SetRow(m, 0, {a.x * a.x * k + c, a.x * a.y * k + s * a.z, a.x * a.z * k - s * a.y});
  SetRow(m, 1, {a.x * a.y * k - s * a.z, a.y * a.y * k + c, a.y * a.z * k + s * a.x});
  SetRow(m, 2, {a.x * a.z * k + s * a.y, a.y * a.z * k - s * a.x, a.z * a.z * k + c});
}

namespace {

// T(-pivot), then the rotations, then T(pivot).
TransformMatrix RotationAboutPivot(const int codes[3], const double angles[3], const WorldPt3& pivot) {
  TransformMatrix r = Translation(Scale(pivot, -1));
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && codes[i] == 0) continue;
    TransformMatrix axis;
    HostMatrixSetAxisRotation(codes[i], angles[i], axis);
    HostMatrixMultiply(r, r, axis);
  }
  HostMatrixMultiply(r, r, Translation(pivot));
  return r;
}

}  // namespace

void HostMatrixRotateAroundPoint(int code, double degrees, const WorldPt3& pivot, TransformMatrix& m) {
  const int codes[3] = {code, 0, 0};
  const double angles[3] = {degrees, 0, 0};
  m = RotationAboutPivot(codes, angles, pivot);
}

void HostMatrixAppendRotationAroundPoint2D(double degrees, const WorldPt& pivot, TransformMatrix& m) {
  const int codes[3] = {3, 0, 0};
  const double angles[3] = {degrees, 0, 0};
  HostMatrixMultiply(m, m, RotationAboutPivot(codes, angles, WorldPt3{pivot.x, pivot.y, 0}));
}

void HostMatrixMirrorAroundPoint(int code, const WorldPt& pivot, TransformMatrix& m) {
  if (code != 1 && code != 2) {
    HostMatrixSetIdentityAll(m);
    return;
  }
  TransformMatrix s;
  if (code == 2)
    s.mat[0][0] = -1;
  else
    s.mat[1][1] = -1;
  const WorldPt3 p{pivot.x, pivot.y, 0};
  TransformMatrix r = Translation(Scale(p, -1));
  HostMatrixMultiply(r, r, s);
  HostMatrixMultiply(m, r, Translation(p));
}

void HostMatrixRotateEulerAroundPoint(TransformMatrix& m, int code1, int code2, int code3, double angle1,
                                      double angle2, double angle3, const WorldPt3& pivot, bool replace) {
  const int codes[3] = {code1, code2, code3};
  const double angles[3] = {angle1, angle2, angle3};
  const TransformMatrix r = RotationAboutPivot(codes, angles, pivot);
  if (replace)
    m = r;
  else
    HostMatrixMultiply(m, m, r);
}

void HostMatrixInvert(const TransformMatrix& m, TransformMatrix& out) {
  Matrix4x4 w;
  Matrix4x4FromHostMatrix(m, w);
  // A singular matrix leaves the widened copy as it is, so out is m.
  Matrix4x4InvertAffine(w, w);
  Matrix4x4ToHostMatrix(w, out);
}

namespace {

// Gram-Schmidt over three rows in the order given.
void Orthonormalize(TransformMatrix& m, int first, int second, int third) {
  const WorldPt3 a = Unit(Row(m, first));
  const WorldPt3 b0 = Row(m, second);
  const WorldPt3 b = Unit(Sub(b0, Scale(a, Dot(b0, a))));
  const WorldPt3 c0 = Row(m, third);
  const WorldPt3 c = Unit(Sub(Sub(c0, Scale(a, Dot(c0, a))), Scale(b, Dot(c0, b))));
  SetRow(m, first, a);
  SetRow(m, second, b);
  SetRow(m, third, c);
}

}  // namespace

void HostMatrixOrthonormalize(TransformMatrix& m) { Orthonormalize(m, 0, 1, 2); }

void HostMatrixOrthonormalizeKeeping(TransformMatrix& m, int code) {
  switch (code) {
    case 1:
      Orthonormalize(m, 0, 1, 2);
      break;
    case 2:
      Orthonormalize(m, 1, 2, 0);
      break;
    case 3:
      Orthonormalize(m, 2, 0, 1);
      break;
    default:
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.mat[r][c] = kUnsetValue;
  }
}

void HostMatrixGetColumns(const TransformMatrix& m, WorldPt3& c0, WorldPt3& c1, WorldPt3& c2) {
  c0 = WorldPt3{m.mat[0][0], m.mat[1][0], m.mat[2][0]};
  c1 = WorldPt3{m.mat[0][1], m.mat[1][1], m.mat[2][1]};
  c2 = WorldPt3{m.mat[0][2], m.mat[1][2], m.mat[2][2]};
}

void HostMatrixSetColumns(const WorldPt3& c0, const WorldPt3& c1, const WorldPt3& c2, TransformMatrix& m) {
  SetRow(m, 0, {c0.x, c1.x, c2.x});
  SetRow(m, 1, {c0.y, c1.y, c2.y});
  SetRow(m, 2, {c0.z, c1.z, c2.z});
}

bool MakeOrthonormalAxes(WorldPt3& a, WorldPt3& b, WorldPt3& c, bool keepSecond) {
  if (HostVector3IsZero(a) || HostVector3IsZero(b)) return false;
  a = Unit(a);
  b = Unit(b);
  if (!(std::fabs(Dot(a, b)) < 0.9999)) return false;
  c = Unit(Cross(a, b));
  if (keepSecond)
    a = Unit(Cross(b, c));
  else
    b = Unit(Cross(c, a));
  return true;
}

bool HostMatrixSetAxesZX(const WorldPt3& u, const WorldPt3& v, TransformMatrix& m) {
  WorldPt3 a = u, b = v, c;
  if (!MakeOrthonormalAxes(a, b, c, false)) return false;
  HostMatrixSetColumns(b, c, a, m);
  return true;
}

bool HostMatrixSetAxesZY(const WorldPt3& u, const WorldPt3& v, TransformMatrix& m) {
  WorldPt3 a = u, b = v, c;
  if (!MakeOrthonormalAxes(a, b, c, false)) return false;
  HostMatrixSetColumns(Scale(c, -1), b, a, m);
  return true;
}

bool HostMatrixSetAxesXY(const WorldPt3& u, const WorldPt3& v, TransformMatrix& m) {
  WorldPt3 a = u, b = v, c;
  if (!MakeOrthonormalAxes(a, b, c, false)) return false;
  HostMatrixSetColumns(a, b, c, m);
  return true;
}

void HostMatrixLevel(TransformMatrix& out, const TransformMatrix& m) {
  if (std::fabs(m.mat[2][2]) == 1) {
    out = m;
    return;
  }
  const WorldPt3 n = Unit(Row(m, 2));
  WorldPt3 axis{-n.y, n.x, 0};
  if (HostVector3IsZero(axis)) axis = WorldPt3{1, 0, 0};
  axis = Unit(axis);
  const double angle = std::acos(n.z) * kRadToDeg;
  TransformMatrix r;
  HostMatrixSetRotationAboutAxis(axis, -angle, r);
  const WorldPt3 o = Row(m, 3);
  TransformMatrix result;
  HostMatrixMultiply(result, m, Translation(Scale(o, -1)));
  HostMatrixMultiply(result, result, r);
  HostMatrixMultiply(result, result, Translation(o));
  SetRow(result, 2, {0, 0, 1});
  HostMatrixOrthonormalizeKeeping(result, 3);
  out = result;
}

bool HostMatrixIsMirrored(const TransformMatrix& m) { return IsLeftHandedTriple(Row(m, 0), Row(m, 1), Row(m, 2)); }

bool IsLeftHandedTriple(const WorldPt3& u, const WorldPt3& v, const WorldPt3& w) { return Dot(u, Cross(v, w)) < 0; }

namespace {

double Wrap0To360(double deg) {
  while (deg < 0) deg += 360;
  while (deg > 360) deg -= 360;
  return deg;
}

// atan2 as the angle extraction defines it: quadrant by x's sign, +-pi/2 on
// x = 0 exactly.
double Atan2Quadrant(double y, double x) {
  if (x == 0) return y > 0 ? kPi / 2 : -kPi / 2;
  double a = std::atan(y / x);
  if (x < 0) a += (y >= 0) ? kPi : -kPi;
  return a;
}

}  // namespace

void HostMatrixGetEulerAngles(const TransformMatrix& m, double& ax, double& ay, double& az) {
  const double ry = std::asin(m.mat[2][0]);
  const double k = std::cos(ry);
  double rx, rz;
  if (std::fabs(k) > 0.005) {
    rx = std::atan2(-m.mat[2][1] / k, m.mat[2][2] / k);
    rz = std::atan2(-m.mat[1][0] / k, m.mat[0][0] / k);
  } else {
    rx = 0;
    rz = std::atan2(m.mat[0][1], m.mat[1][1]);
  }
  ax = Wrap0To360(rx * kRadToDeg);
  ay = Wrap0To360(ry * kRadToDeg);
  az = Wrap0To360(rz * kRadToDeg);
}

void HostMatrixGetRotationAngles(const TransformMatrix& m, int code, double& ax, double& ay, double& az,
                                 bool& mirrored) {
  TransformMatrix b = m;
  mirrored = HostMatrixIsMirrored(b);
  if (mirrored && code >= 1 && code <= 3) SetRow(b, code - 1, Scale(Row(b, code - 1), -1));
  const double uz = b.mat[0][2];
  const double ry = std::asin(std::fmax(-1.0, std::fmin(1.0, -uz)));
  double rx, rz;
  if (std::fabs(std::fabs(uz) - 1) <= kFineEpsilon) {
    rx = Atan2Quadrant(-b.mat[2][1], b.mat[1][1]);
    rz = 0;
  } else {
    rx = Atan2Quadrant(b.mat[1][2], b.mat[2][2]);
    rz = Atan2Quadrant(b.mat[0][1], b.mat[0][0]);
  }
  ax = rx * kRadToDeg;
  ay = ry * kRadToDeg;
  az = rz * kRadToDeg;
}

void HostMatrixGetRotationAngles3(const TransformMatrix& m, double& ax, double& ay, double& az, bool& mirrored) {
  HostMatrixGetRotationAngles(m, 3, ax, ay, az, mirrored);
}

void HostMatrixGetZAngle2(const TransformMatrix& m, double& az, bool& mirrored) {
  double ax, ay;
  HostMatrixGetRotationAngles(m, 2, ax, ay, az, mirrored);
}

void HostMatrixGetZAngle1(const TransformMatrix& m, double& az, bool& mirrored) {
  double ax, ay;
  HostMatrixGetRotationAngles(m, 1, ax, ay, az, mirrored);
}

// The 4x4 form.

void Matrix4x4SetIdentity(Matrix4x4& m) {
  static const Matrix4x4 identity;
  m = identity;
}

void Matrix4x4FromHostMatrix(const TransformMatrix& t, Matrix4x4& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) m.m[r][c] = t.mat[r][c];
    m.m[r][3] = r == 3 ? 1.0 : 0.0;
  }
}

void Matrix4x4ToHostMatrix(const Matrix4x4& m, TransformMatrix& t) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) t.mat[r][c] = m.m[r][c];
}

namespace {

WorldPt3 Row4(const Matrix4x4& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

}  // namespace

void Matrix4x4TransformPoint(const WorldPt3& p, const Matrix4x4& m, WorldPt3& out) {
  WorldPt3 v;
  Matrix4x4TransformVector(p, m, v);
  out = Add(v, Row4(m, 3));
}

void Matrix4x4InverseTransformPoint(const WorldPt3& p, const Matrix4x4& m, WorldPt3& out) {
  Matrix4x4InverseTransformVector(Sub(p, Row4(m, 3)), m, out);
}

void Matrix4x4TransformVector(const WorldPt3& v, const Matrix4x4& m, WorldPt3& out) {
  out = Add(Add(Scale(Row4(m, 0), v.x), Scale(Row4(m, 1), v.y)), Scale(Row4(m, 2), v.z));
}

void Matrix4x4InverseTransformVector(const WorldPt3& v, const Matrix4x4& m, WorldPt3& out) {
  out = WorldPt3{Dot(v, Row4(m, 0)), Dot(v, Row4(m, 1)), Dot(v, Row4(m, 2))};
}

void Matrix4x4Multiply(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& out) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  out = r;
}

void Matrix4x4SetAxisRotation(int code, double degrees, Matrix4x4& m) {
  Matrix4x4SetIdentity(m);
  const double rad = degrees * kDegToRad;
  const double s = SnapZero(std::sin(rad)), c = SnapZero(std::cos(rad));
  auto set = [&m](int r, double x, double y, double z) {
    m.m[r][0] = x;
    m.m[r][1] = y;
    m.m[r][2] = z;
  };
  switch (code) {
    case 1:
      set(0, 1, 0, 0);
      set(1, 0, c, s);
      set(2, 0, -s, c);
      break;
    case 2:
      set(0, c, 0, -s);
      set(1, 0, 1, 0);
      set(2, s, 0, c);
      break;
    case 3:
      set(0, c, s, 0);
      set(1, -s, c, 0);
      set(2, 0, 0, 1);
      break;
    default:
      break;
  }
}

void Matrix4x4SetRotationAboutAxis(const WorldPt3& axis, double degrees, Matrix4x4& m) {
  Matrix4x4SetIdentity(m);
  if (degrees == 0) return;
  TransformMatrix t;
  HostMatrixSetRotationAboutAxis(axis, degrees, t);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] = t.mat[r][c];
}

void Matrix4x4Orthonormalize(Matrix4x4& m) {
  TransformMatrix t;
  Matrix4x4ToHostMatrix(m, t);
  HostMatrixOrthonormalize(t);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m.m[r][c] = t.mat[r][c];
}

void Matrix4x4SetColumns(const WorldPt3& c0, const WorldPt3& c1, const WorldPt3& c2, Matrix4x4& m) {
  const WorldPt3 cols[3] = {c0, c1, c2};
  for (int j = 0; j < 3; ++j) {
    m.m[0][j] = cols[j].x;
    m.m[1][j] = cols[j].y;
    m.m[2][j] = cols[j].z;
  }
}

void Matrix4x4InvertAffine(const Matrix4x4& m, Matrix4x4& out) {
  const double a00 = m.m[0][0], a01 = m.m[0][1], a02 = m.m[0][2];
  const double a10 = m.m[1][0], a11 = m.m[1][1], a12 = m.m[1][2];
  const double a20 = m.m[2][0], a21 = m.m[2][1], a22 = m.m[2][2];
  const double t0 = m.m[3][0], t1 = m.m[3][1], t2 = m.m[3][2];
  // Positive and negative products kept apart, so that the singularity test
  // is relative to the products' magnitude.
  const double products[6] = {a00 * a11 * a22,  a01 * a12 * a20,  a02 * a10 * a21,
                              -a02 * a11 * a20, -a01 * a10 * a22, -a00 * a12 * a21};
  double pos = 0, neg = 0;
  for (double p : products) (p >= 0 ? pos : neg) += p;
  if (pos - neg == 0) return;
  const double det = pos + neg;
  if (std::fabs(det / (pos - neg)) <= kFineEpsilon) return;
  Matrix4x4 r;
  r.m[0][0] = (a11 * a22 - a12 * a21) / det;
  r.m[0][1] = -(a01 * a22 - a02 * a21) / det;
  r.m[0][2] = (a01 * a12 - a02 * a11) / det;
  r.m[1][0] = -(a10 * a22 - a12 * a20) / det;
  r.m[1][1] = (a00 * a22 - a02 * a20) / det;
  r.m[1][2] = -(a00 * a12 - a02 * a10) / det;
  r.m[2][0] = (a10 * a21 - a11 * a20) / det;
  r.m[2][1] = -(a00 * a21 - a01 * a20) / det;
  r.m[2][2] = (a00 * a11 - a01 * a10) / det;
  for (int c = 0; c < 3; ++c) r.m[3][c] = -(t0 * r.m[0][c] + t1 * r.m[1][c] + t2 * r.m[2][c]);
  r.m[0][3] = r.m[1][3] = r.m[2][3] = 0;
  r.m[3][3] = 1;
  out = r;
}

// Local frames.

void HostMatrixFromFrame(const LocalFrame& f, TransformMatrix& m) {
  TransformMatrix basis;
  HostMatrixSetColumns(f.xAxis, f.yAxis, f.zAxis, basis);
  HostMatrixMultiply(m, Translation(Scale(f.origin, -1)), basis);
}

void HostMatrixToFrame(const TransformMatrix& m, LocalFrame& f) {
  HostMatrixGetColumns(m, f.xAxis, f.yAxis, f.zAxis);
  const WorldPt3 o = Row(m, 3);
  f.origin = WorldPt3{-Dot(o, Row(m, 0)), -Dot(o, Row(m, 1)), -Dot(o, Row(m, 2))};
}

void LocalFrameMatrixInit(LocalFrameMatrix& r) {
  r.frame = LocalFrame{};
  HostMatrixSetIdentityAll(r.toLocal);
  HostMatrixToFrame(r.toLocal, r.frame);
}

void LocalFrameMatrixFromHostMatrix(LocalFrameMatrix& r, const TransformMatrix& m) {
  r.frame = LocalFrame{};
  r.toLocal = m;
  HostMatrixToFrame(m, r.frame);
}

void LocalFrameMatricesInit(LocalFrameMatrices& r) {
  r.frame = LocalFrame{};
  HostMatrixSetIdentityAll(r.toLocal);
  HostMatrixSetIdentityAll(r.toWorld);
}

void LocalFrameMatricesSetFrame(LocalFrameMatrices& r, const LocalFrame& frame) {
  r.frame = frame;
  HostMatrixFromFrame(frame, r.toLocal);
}

void LocalFrameMatricesFromFrame(LocalFrameMatrices& r, const LocalFrame& frame) {
  LocalFrameMatricesSetFrame(r, frame);
  LocalFrameMatricesUpdateInverse(r);
}

void LocalFrameMatricesFromFrameMatrix(LocalFrameMatrices& r, const LocalFrameMatrix& source) {
  r.frame = source.frame;
  r.toLocal = source.toLocal;
  LocalFrameMatricesUpdateInverse(r);
}

void LocalFrameMatricesFromHostMatrix(LocalFrameMatrices& r, const TransformMatrix& m) {
  r.frame = LocalFrame{};
  r.toLocal = m;
  HostMatrixToFrame(m, r.frame);
  LocalFrameMatricesUpdateInverse(r);
}

void LocalFrameMatricesUpdateInverse(LocalFrameMatrices& r) {
  Matrix4x4 w;
  Matrix4x4FromHostMatrix(r.toLocal, w);
  Matrix4x4InvertAffine(w, w);
  Matrix4x4ToHostMatrix(w, r.toWorld);
}

}  // namespace YDFC::Math
