/*
 * Maintains an axis-aligned box that grows to take in points, polygons and other boxes. The Unite
 * overloads pass their points on one at a time, and fEmpty makes the first point replace the zero
 * corners instead of being merged with them. The tests for points and boxes compare fMin and fMax
 * directly, without reading fEmpty.
 */
#include "ydfc/math/YDBox3D.h"

#include <algorithm>
#include <cmath>

#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"

namespace YDFC::Math {

// The flag takes part, so an empty box differs from a one-point box at the origin although their
// corners match.
bool YDBox3D::operator==(const YDBox3D& other) const {
  return fEmpty == other.fEmpty && fMin == other.fMin && fMax == other.fMax;
}

// Accepts two opposite corners in either order, since each axis is sorted on its own.
void YDBox3D::Set(const YDPoint3D& p1, const YDPoint3D& p2) {
  fEmpty = false;
  fMin.SetXYZ(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::min(p1.z, p2.z));
  fMax.SetXYZ(std::max(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.z, p2.z));
}

// Sizes should be zero or more: the corners are stored unsorted, and the tests below rely on fMin
// not exceeding fMax.
void YDBox3D::Set(const YDPoint3D& corner, double dx, double dy, double dz) {
  fEmpty = false;
  fMin = corner;
  fMax = corner + YDPoint3D(dx, dy, dz);
}

void YDBox3D::SetEmpty() {
  fEmpty = true;
  // Zeroed corners make all three sizes read 0 and let two emptied boxes compare equal.
  fMin.SetXYZ(0, 0, 0);
  fMax.SetXYZ(0, 0, 0);
}

double YDBox3D::GetWidth() const { return std::fabs(fMax.x - fMin.x); }
double YDBox3D::GetDepth() const { return std::fabs(fMax.y - fMin.y); }
double YDBox3D::GetHeight() const { return std::fabs(fMax.z - fMin.z); }

void YDBox3D::Unite(double x, double y, double z) {
  if (fEmpty) {
    fMin.SetXYZ(x, y, z);
    fMax.SetXYZ(x, y, z);
    fEmpty = false;
    return;
  }
  if (x < fMin.x) fMin.x = x;
  if (y < fMin.y) fMin.y = y;
  if (z < fMin.z) fMin.z = z;
  if (x > fMax.x) fMax.x = x;
  if (y > fMax.y) fMax.y = y;
  if (z > fMax.z) fMax.z = z;
}

void YDBox3D::Unite(const YDPolygon2D& polygon, double z) {
  // Uses the vertex point for every kind of vertex. For an arc vertex from YDArc2D::AddToPolygon
  // that is the tangents' crossing, so the box can reach beyond the curve. A polygon without
  // vertices changes nothing.
  for (const YDPolygon2D::SVertex& v : polygon.GetVertices()) Unite(v.point.x, v.point.y, z);
}

void YDBox3D::Unite(const std::vector<YDPoint2D>& points, double z) {
  for (const YDPoint2D& p : points) Unite(p.x, p.y, z);
}

void YDBox3D::Unite(const YDPolygon3D& polygon) {
  for (size_t i = 0; i < polygon.GetVertexCount(); ++i) Unite(polygon.GetVertexAt(i));
}

void YDBox3D::Unite(const std::vector<YDPoint3D>& points) {
  for (const YDPoint3D& p : points) Unite(p);
}

void YDBox3D::Unite(const YDBox3D& box) {
  Unite(box.fMin);
  Unite(box.fMax);
}

bool YDBox3D::IsPointInside(double x, double y, double z) const {
  // Strict on all axes: a point on a face is outside, and a box flat in one direction holds no
  // point.
  return fMin.x < x && x < fMax.x && fMin.y < y && y < fMax.y && fMin.z < z && z < fMax.z;
}

bool YDBox3D::IsPointInside(double x, double y, double z, double eps) const {
  // With x from 0 to 10 and eps 0.5, an x of 10.25 passes and 10.5 does not.
  return fMin.x - eps < x && x < fMax.x + eps && fMin.y - eps < y && y < fMax.y + eps && fMin.z - eps < z &&
         z < fMax.z + eps;
}

bool YDBox3D::IsDisjoint(const YDBox3D& o) const {
  // A gap along one axis is enough to separate the boxes. Touching faces leave no gap, so such
  // boxes are not disjoint.
  return fMin.x > o.fMax.x || o.fMin.x > fMax.x || fMin.y > o.fMax.y || o.fMin.y > fMax.y || fMin.z > o.fMax.z ||
         o.fMin.z > fMax.z;
}

bool YDBox3D::IsDisjoint(const YDBox3D& o, double eps) const {
  // The gap must be wider than eps: boxes 0.5 apart with eps 1 still count as meeting.
  return fMin.x - eps > o.fMax.x || o.fMin.x - eps > fMax.x || fMin.y - eps > o.fMax.y || o.fMin.y - eps > fMax.y ||
         fMin.z - eps > o.fMax.z || o.fMin.z - eps > fMax.z;
}

bool YDBox3D::Contains(const YDBox3D& o) const {
  // Shared faces are allowed, so a box contains itself.
  return fMax.x >= o.fMax.x && o.fMin.x >= fMin.x && fMax.y >= o.fMax.y && o.fMin.y >= fMin.y &&
         fMax.z >= o.fMax.z && o.fMin.z >= fMin.z;
}

bool YDBox3D::Contains(const YDBox3D& o, double eps) const {
  return o.fMax.x <= fMax.x + eps && o.fMin.x >= fMin.x - eps && o.fMax.y <= fMax.y + eps &&
         o.fMin.y >= fMin.y - eps && o.fMax.z <= fMax.z + eps && o.fMin.z >= fMin.z - eps;
}

}  // namespace YDFC::Math
