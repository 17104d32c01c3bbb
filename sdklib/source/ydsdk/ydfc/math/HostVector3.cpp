/*
 * Does the host-side work on 3D vectors, bounding cubes and 4-by-3 matrices, and adds colour
 * conversion, angle comparison and byte swapping. Normalisation rests on a per-component zero
 * test, and the frame builder rests on normalisation. Cubes grow from a single point by the shared
 * Extend helper. The matrix tests treat rows 0 to 2 as the basis and row 3 as the offset, and
 * measure against HostMatrixIdentity(). The functions keep no state between calls.
 */
#include "ydfc/math/HostVector3.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HostVectorOps.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/MathUtils.h"

namespace YDFC::Math {

void HostVector3Set(WorldPt3& v, double x, double y, double z) { v = WorldPt3{x, y, z}; }

void HostVector3Copy(WorldPt3& v, const WorldPt3& source) { v = source; }

WorldPt3 HostVector3Divide(const WorldPt3& v, double s) { return {v.x / s, v.y / s, v.z / s}; }

WorldPt3 HostVector3Abs(const WorldPt3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The tolerance applies to each component, not to the length, so a vector slightly longer than
// kFineEpsilon can still count as zero.
bool HostVector3IsZero(const WorldPt3& v) {
  return std::fabs(v.x) <= kFineEpsilon && std::fabs(v.y) <= kFineEpsilon && std::fabs(v.z) <= kFineEpsilon;
}

// A vector within the zero tolerance is copied unchanged, so the result is not always of unit
// length. v and out may be the same object, as in BuildOrthonormalFrame.
void HostVector3Normalized(const WorldPt3& v, WorldPt3& out) {
  out = v;
  if (HostVector3IsZero(v)) return;
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  out = WorldPt3{v.x / len, v.y / len, v.z / len};
}

// Normalises a and b in place and sets c to their unit cross product. Unless keepB is set, b is
// replaced by c x a to make it perpendicular: a = (1,0,0) and b = (1,1,0) give c = (0,0,1) and b =
// (0,1,0). With keepB, b keeps its direction and may be oblique to a.
bool BuildOrthonormalFrame(WorldPt3& a, WorldPt3& b, WorldPt3& c, bool keepB) {
  HostVector3Normalized(a, a);
  HostVector3Normalized(b, b);
  auto cross = [](const WorldPt3& u, const WorldPt3& v) {
    return WorldPt3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  };
  // A cosine of 0.9999 is an angle of about 0.8 degrees; closer to parallel, the cross product is
  // too short to give a dependable direction. On false, c is untouched, but a and b are already
  // normalised.
  if (std::fabs(a.x * b.x + a.y * b.y + a.z * b.z) >= 0.9999) return false;
  HostVector3Normalized(cross(a, b), c);
  if (!keepB) HostVector3Normalized(cross(c, a), b);
  return true;
}

WorldCube HostCubeFromPoints(const WorldPt3& p, const WorldPt3& q) {
  WorldCube c;
  HostCubeFromPoints(p, q, c);
  return c;
}

void HostCubeFromPoints(const WorldPt3& p, const WorldPt3& q, WorldCube& out) {
  out = HostOps::CubeAt(p);
  HostOps::Extend(out, q);
}

// Equal limits are valid, so a cube of one point passes; only a minimum above its maximum fails.
bool HostCubeIsValid(const WorldCube& c) { return !(c.minX > c.maxX || c.minY > c.maxY || c.minZ > c.maxZ); }

// An invalid cube counts as empty and contributes nothing; if both are invalid, out becomes b.
void HostCubeUnion(const WorldCube& a, WorldCube& out, const WorldCube& b) {
  if (!HostCubeIsValid(a)) {
    out = b;
    return;
  }
  if (!HostCubeIsValid(b)) {
    out = a;
    return;
  }
  // Growing a local copy keeps b readable when out is the same object as b.
  WorldCube r = a;
  HostOps::Extend(r, WorldPt3{b.maxX, b.maxY, b.maxZ});
  HostOps::Extend(r, WorldPt3{b.minX, b.minY, b.minZ});
  out = r;
}

void HostMatrixSetIdentity(TransformMatrix& m) { m = *HostMatrixIdentity(); }

// Each number is tested for equality: the ordering of HostMatrixCompare
// finds no difference at a NaN, and a matrix holding one is not the identity.
bool HostMatrixIsIdentity(const TransformMatrix& m) {
  const TransformMatrix& id = *HostMatrixIdentity();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (!(m.mat[r][c] == id.mat[r][c])) return false;
  return true;
}

// Reads only the three basis rows, so a pure translation passes.
bool HostMatrixIsIdentityRotation(const TransformMatrix& m) {
  const TransformMatrix& id = *HostMatrixIdentity();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (m.mat[r][c] != id.mat[r][c]) return false;
  return true;
}

namespace {

// |s - 1| <= 1e-6 * max(|s|, 1), and s not exactly 0.
bool NearlyOne(double s) { return s != 0 && std::fabs(s - 1) <= 1e-6 * std::max(std::fabs(s), 1.0); }

double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// Unit rows span a volume of 1 only if they are mutually perpendicular, so one triple product
// replaces three pairwise tests. Its sign is dropped, which lets mirrored bases pass, and row 3
// isn't read.
bool HostMatrixIsOrthonormal(const TransformMatrix& m) {
  for (int r = 0; r < 3; ++r)
    if (!NearlyOne(Dot(m.mat[r], m.mat[r]))) return false;
  const double* u = m.mat[0];
  const double* v = m.mat[1];
  const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return NearlyOne(std::fabs(Dot(cross, m.mat[2])));
}

// Orders matrices by the first differing element, row by row, so row 0 outweighs the offset in row
// 3.
int HostMatrixCompare(const TransformMatrix& a, const TransformMatrix& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      if (a.mat[r][c] < b.mat[r][c]) return -1;
      if (a.mat[r][c] > b.mat[r][c]) return 1;
    }
  return 0;
}

bool HostMatrixHasNaN(const TransformMatrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::isnan(m.mat[r][c])) return true;
  return false;
}

// One NaN in the basis resets all nine basis numbers, since a mixture of old and identity values
// would be an arbitrary transform. In the offset, only the NaN components become 0. Returns true
// if anything was replaced.
bool HostMatrixRepairNaN(TransformMatrix& m) {
  bool replaced = false;
  bool basisNaN = false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) basisNaN = basisNaN || std::isnan(m.mat[r][c]);
  if (basisNaN) {
    const TransformMatrix& id = *HostMatrixIdentity();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m.mat[r][c] = id.mat[r][c];
    replaced = true;
  }
  for (int c = 0; c < 3; ++c)
    if (std::isnan(m.mat[3][c])) {
      m.mat[3][c] = 0;
      replaced = true;
    }
  return replaced;
}

void HostVector3ToRGB16(const WorldPt3& v, uint16_t rgb[3]) {
  const double c[3] = {v.x, v.y, v.z};
  // Clamping comes before the cast, and the cast truncates: 0.5 gives 32767.5 and is stored as
  // 32767, while 1.2 is stored as 65535.
  for (int i = 0; i < 3; ++i) rgb[i] = uint16_t(std::clamp(c[i] * 65535, 0.0, 65535.0));
}

WorldPt3 RGB16ToHostVector3(const uint16_t rgb[3]) { return {rgb[0] / 65535.0, rgb[1] / 65535.0, rgb[2] / 65535.0}; }

bool AnglesEqualModulo2Pi(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  // Adding pi puts equal angles in the middle of the period, away from the jump at its ends. For a
  // = 0 and b = 2 pi, t is 1.5, its fraction 0.5 maps back to pi, and the difference is 0.
  const double t = (b - a + kPi) / kTwoPi;
  return std::fabs((t - std::floor(t)) * kTwoPi - kPi) <= 1e-8;
}

namespace {

// Reverses the bytes inside each element and leaves the elements in order. count must match the
// record's layout, such as 12 doubles for a 4-by-3 matrix.
template <size_t Bytes>
void ReverseEach(void* data, size_t count) {
  auto* p = static_cast<unsigned char*>(data);
  for (size_t i = 0; i < count; ++i, p += Bytes) std::reverse(p, p + Bytes);
}

}  // namespace

void SwapWorldPtBytes(WorldPt& p) { ReverseEach<8>(&p, 2); }
void SwapWorldRectBytes(WorldRect& r) { ReverseEach<8>(&r, 4); }
void SwapWorldPt3Bytes(WorldPt3& p) { ReverseEach<8>(&p, 3); }
void SwapWorldCubeBytes(WorldCube& c) { ReverseEach<8>(&c, 6); }
void SwapTransformMatrixBytes(TransformMatrix& m) { ReverseEach<8>(&m, 12); }
void SwapTransformMatrixBytes(double (&rows)[4][3]) {
  for (double(&row)[3] : rows) ReverseEach<8>(row, 3);
}
void SwapThreeLongBytes(int32_t values[3]) { ReverseEach<4>(values, 3); }

}  // namespace YDFC::Math
