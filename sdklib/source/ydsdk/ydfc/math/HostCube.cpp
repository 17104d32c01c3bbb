/*
 * Transforms cubes, points and rays by a matrix, and finds where rays or segments meet planes and
 * axis-aligned cubes. Axes are numbered 0, 1, 2 for x, y, z so that the cube routines can loop
 * over faces. An invalid cube passes unchanged through the transform and is never hit by the other
 * two routines. Ray parameters differ: IntersectRayPlane3D measures along a normalised direction,
 * while IntersectRayCube counts multiples of the direction as given.
 */
#include "ydfc/math/HostCube.h"

#include <algorithm>
#include <cmath>

#include "HostVectorOps.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostVector3.h"
#include "ydfc/math/MathUtils.h"

namespace YDFC::Math {

namespace {

double Get(const WorldPt3& p, int k) { return k == 0 ? p.x : k == 1 ? p.y : p.z; }
void Put(WorldPt3& p, int k, double v) { (k == 0 ? p.x : k == 1 ? p.y : p.z) = v; }
double CubeMin(const WorldCube& c, int k) { return k == 0 ? c.minX : k == 1 ? c.minY : c.minZ; }
double CubeMax(const WorldCube& c, int k) { return k == 0 ? c.maxX : k == 1 ? c.maxY : c.maxZ; }

}  // namespace

void HostMatrixTransformCube(const WorldCube& cube, const TransformMatrix& m, WorldCube& out) {
  if (!HostCubeIsValid(cube)) {
    out = cube;
    return;
  }
  WorldCube r;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose max over min for x, y and z: i 5 is maxX, minY, maxZ. All
    // eight corners are needed because a rotation can make any of them the extreme one.
    const WorldPt3 corner{(i & 1) ? cube.maxX : cube.minX, (i & 2) ? cube.maxY : cube.minY,
                          (i & 4) ? cube.maxZ : cube.minZ};
    WorldPt3 p;
    HostMatrixTransformPoint(corner, m, p);
    if (i == 0)
      r = HostOps::CubeAt(p);
    else
      HostOps::Extend(r, p);
  }
  out = r;
}

bool IntersectRayPlane3D(const WorldPt3& q, const WorldPt3& n, const Ray3D& ray, WorldPt3* pt, double* t) {
  WorldPt3 u;
  HostVector3Normalized(ray.direction, u);
  const double g = u.x * n.x + u.y * n.y + u.z * n.z;
  // A ray nearly parallel to the plane is refused before the division, leaving the outputs
  // untouched.
  if (std::fabs(g) <= kFineEpsilon) return false;
  const WorldPt3& o = ray.origin;
  // d may be negative, so a plane behind the origin also counts as hit. From (0,0,0) along
  // (0,0,2), the plane z = 6 gives 6, not 3.
  const double d = ((q.x - o.x) * n.x + (q.y - o.y) * n.y + (q.z - o.z) * n.z) / g;
  if (t) *t = d;
  if (pt) *pt = WorldPt3{o.x + d * u.x, o.y + d * u.y, o.z + d * u.z};
  return true;
}

bool IntersectRayPlane3D(const Plane3D& plane, const Ray3D& ray, WorldPt3* pt, double* t) {
  return IntersectRayPlane3D(plane.point, plane.normal, ray, pt, t);
}

bool IntersectRayPlane3D(const TransformMatrix& record, const Ray3D& ray, WorldPt3* pt, double* t) {
  // Row 2 of the matrix serves as the normal and row 3 as a point on the plane.
  const WorldPt3 n{record.mat[2][0], record.mat[2][1], record.mat[2][2]};
  const WorldPt3 q{record.mat[3][0], record.mat[3][1], record.mat[3][2]};
  return IntersectRayPlane3D(q, n, ray, pt, t);
}

// Returns 1 for a hit and 0 for none, not the number of crossings. Points start as unset and
// parameters as 0, and stay so where nothing is found.
int IntersectRayCube(const WorldCube& cube, const Ray3D& ray, WorldPt3* first, WorldPt3* second, double* tFirst,
                     double* tSecond) {
  const WorldPt3 unset{kUnsetValue, kUnsetValue, kUnsetValue};
  if (first) *first = unset;
  if (second) *second = unset;
  if (tFirst) *tFirst = 0;
  if (tSecond) *tSecond = 0;
  if (HostVector3IsZero(ray.direction) || !HostCubeIsValid(cube)) return 0;
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    // The strict tests below could lose edge hits to rounding, so the bounds are widened in
    // proportion to their size.
    lo[k] = CubeMin(cube, k) - std::fabs(CubeMin(cube, k)) * kFineEpsilon;
    hi[k] = CubeMax(cube, k) + std::fabs(CubeMax(cube, k)) * kFineEpsilon;
  }
  const int wanted = (first || second) ? 2 : 1;
  WorldPt3 hits[2];
  double params[2];
  int count = 0;
  for (int k = 0; k < 3 && count < wanted; ++k) {
    const double dk = Get(ray.direction, k);
    // A direction component within 1e-6 of 0 counts as parallel to this pair of faces, which also
    // avoids dividing by almost nothing.
    if (IsNearlyEqualRelative(dk, 0)) continue;
    for (int side = 0; side < 2 && count < wanted; ++side) {
      const double c = side == 0 ? CubeMin(cube, k) : CubeMax(cube, k);
      const double t = (c - Get(ray.origin, k)) / dk;
      WorldPt3 hit{ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y,
                   ray.origin.z + t * ray.direction.z};
      // Rounding in t could leave the hit slightly off the face, so this coordinate is set
      // exactly.
      Put(hit, k, c);
      bool inside = true;
      for (int j = 0; j < 3; ++j)
        if (j != k && !(lo[j] < Get(hit, j) && Get(hit, j) < hi[j])) inside = false;
      if (!inside) continue;
      // A corner or edge hit seen again on a later face is the same hit.
      if (count == 1 && k > 0 && FineEqual(hit.x, hits[0].x) && FineEqual(hit.y, hits[0].y) &&
          FineEqual(hit.z, hits[0].z))
        continue;
      hits[count] = hit;
      params[count] = t;
      ++count;
    }
  }
  if (count == 0) return 0;
  int a = 0, b = 1;
  if (count == 2) {
    const double t0 = params[0], t1 = params[1];
    bool swap;
    // A forward hit goes before one behind the origin, otherwise the nearer goes first: -2 and 3
    // put 3 first, 2 and 6 put 2, -5 and -1 put -1.
    if (t0 * t1 < 0)
      swap = t1 > 0;
    else if (t0 < 0)
      swap = t1 > t0;
    else
      swap = t1 < t0;
    if (swap) std::swap(a, b);
  }
  if (first) *first = hits[a];
  if (tFirst) *tFirst = params[a];
  if (count == 2) {
    if (second) *second = hits[b];
    if (tSecond) *tSecond = params[b];
  }
  return 1;
}

bool ClipSegmentToCube(const WorldCube& cube, const WorldPt3& a, const WorldPt3& b, WorldPt3& pa, WorldPt3& pb) {
  if (!HostCubeIsValid(cube)) return false;
  for (int k = 0; k < 3; ++k) {
    const double lo = CubeMin(cube, k), hi = CubeMax(cube, k);
    if ((Get(a, k) < lo && Get(b, k) < lo) || (Get(a, k) > hi && Get(b, k) > hi)) return false;
  }
  auto strictlyInside = [&cube](const WorldPt3& p, int skip) {
    for (int k = 0; k < 3; ++k)
      if (k != skip && !(CubeMin(cube, k) < Get(p, k) && Get(p, k) < CubeMax(cube, k))) return false;
    return true;
  };
  const bool aIn = strictlyInside(a, -1), bIn = strictlyInside(b, -1);
  if (aIn) pa = a;
  if (bIn) pb = b;
  if (aIn && bIn) return true;
  WorldPt3 crossings[2];
  int count = 0;
  for (int face = 0; face < 6 && count < 2; ++face) {
    const int k = face % 3;
    const double c = face < 3 ? CubeMin(cube, k) : CubeMax(cube, k);
    WorldPt3 pt;
    // The crossing lies on a face of axis k, so that axis is left out of the strict test, which it
    // would fail.
    if (SegmentPlaneCrossing(Get(a, k) - c, Get(b, k) - c, a, b, pt) && strictlyInside(pt, k))
      crossings[count++] = pt;
  }
  if (count == 0) return false;
  if (aIn) {
    pb = crossings[0];
  } else {
    pa = crossings[0];
    if (!bIn) pb = crossings[count - 1];
  }
  return true;
}

bool SegmentPlaneCrossing(double da, double db, const WorldPt3& a, const WorldPt3& b, WorldPt3& pt) {
  // The distances must have opposite signs, so an end resting on the plane is no crossing. With da
  // -1 and db 3, k is 0.25, a quarter of the way from a to b.
  if (da * db >= 0 || da == db) return false;
  const double k = -da / (db - da);
  pt = WorldPt3{a.x + k * (b.x - a.x), a.y + k * (b.y - a.y), a.z + k * (b.z - a.z)};
  return true;
}

// Relative when neither value is 0, absolute otherwise: 1000000 and 1000000.5 are equal, 1e-9 and
// 2e-9 are not, yet 1e-9 equals 0.
bool IsNearlyEqualRelative(double a, double b) {
  if (a != 0 && b != 0) return std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= 1e-6;
}

void HostMatrixTransformPoints8(WorldPt3 points[8], const TransformMatrix& m) {
  for (int i = 0; i < 8; ++i) HostMatrixTransformPoint(points[i], m, points[i]);
}

void HostMatrixInverseTransformPoints8(WorldPt3 points[8], const TransformMatrix& m) {
  for (int i = 0; i < 8; ++i) HostMatrixInverseTransformPoint(points[i], m, points[i]);
}

void HostMatrixTransformRay(Ray3D& ray, const TransformMatrix& m) {
  HostMatrixTransformPoint(ray.origin, m, ray.origin);
  // The direction goes through the vector routine, not the point one, and is not normalised here,
  // so its length may change with the matrix.
  HostMatrixTransformVector(ray.direction, m, ray.direction);
}

void HostMatrixInverseTransformRay(Ray3D& ray, const TransformMatrix& m) {
  HostMatrixInverseTransformPoint(ray.origin, m, ray.origin);
  HostMatrixInverseTransformVector(ray.direction, m, ray.direction);
}

}  // namespace YDFC::Math
