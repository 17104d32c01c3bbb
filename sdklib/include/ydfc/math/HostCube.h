// Cubes, rays and planes in world coordinates: bounding cubes of transformed
// cubes, ray and segment hits on cubes, ray and plane crossings.
#pragma once

#include "HostTypes.h"

namespace YDFC::Math {

// An origin and a direction (of any length).
struct Ray3D {
  WorldPt3 origin{0, 0, 0};
  WorldPt3 direction{0, 0, 0};
};
static_assert(sizeof(Ray3D) == 48);

// A point of the plane and its normal.
struct Plane3D {
  WorldPt3 point{0, 0, 0};
  WorldPt3 normal{0, 0, 0};
};
static_assert(sizeof(Plane3D) == 48);

// The smallest cube around the eight transformed corners; an empty cube is
// copied unchanged.
void HostMatrixTransformCube(const WorldCube& cube, const TransformMatrix& m, WorldCube& out);
// The plane through q with normal n against the ray: the signed distance t
// along the unit direction and the point; false when parallel. pt and t may
// be null.
bool IntersectRayPlane3D(const WorldPt3& q, const WorldPt3& n, const Ray3D& ray, WorldPt3* pt, double* t);
bool IntersectRayPlane3D(const Plane3D& plane, const Ray3D& ray, WorldPt3* pt, double* t);
// The plane of a twelve-number record: normal from the third row, point from
// the fourth.
bool IntersectRayPlane3D(const TransformMatrix& record, const Ray3D& ray, WorldPt3* pt, double* t);
// Where the ray enters and leaves the cube; 1 on a hit, else 0. Every output
// may be null.
int IntersectRayCube(const WorldCube& cube, const Ray3D& ray, WorldPt3* first, WorldPt3* second, double* tFirst,
                     double* tSecond);
// The part of segment a-b inside the cube.
bool ClipSegmentToCube(const WorldCube& cube, const WorldPt3& a, const WorldPt3& b, WorldPt3& pa, WorldPt3& pb);
// Where a segment crosses a plane, from the signed offsets of its ends.
bool SegmentPlaneCrossing(double da, double db, const WorldPt3& a, const WorldPt3& b, WorldPt3& pt);
// Equal within 1e-6 relative to the larger magnitude (absolute against 0).
bool IsNearlyEqualRelative(double a, double b);

void HostMatrixTransformPoints8(WorldPt3 points[8], const TransformMatrix& m);
void HostMatrixInverseTransformPoints8(WorldPt3 points[8], const TransformMatrix& m);
void HostMatrixTransformRay(Ray3D& ray, const TransformMatrix& m);
void HostMatrixInverseTransformRay(Ray3D& ray, const TransformMatrix& m);

}  // namespace YDFC::Math
