// Moving, rotating and transforming every vertex point. Types, radii,
// visibility and the closed flag stay.
#include <cmath>

#include "ydfc/math/HostVector3.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace YDFC::Math {

// TransformBy and MoveBy recompute the bounds as they go, locked or not.
void YDPolygon2D::TransformBy(const YDTransformMatrix& matrix) {
  // A polygon without vertices ends with these zero bounds; otherwise the first vertex replaces
  // them, so that the origin does not widen the box.
  minX = maxX = minY = maxY = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    YDPoint2D& pt = vertices[i].point;
    // The point is lifted to height 0 for the 3D matrix, and the height that comes out is dropped.
    YDPoint3D p(pt.x, pt.y, 0);
    matrix.TransformPointInPlace(p);
    pt.SetXY(p.x, p.y);
    if (i == 0) {
      minX = maxX = pt.x;
      minY = maxY = pt.y;
    } else {
      WidenBounds(pt);
    }
  }
}

void YDPolygon2D::MoveBy(double dx, double dy) {
  minX = maxX = minY = maxY = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    YDPoint2D& pt = vertices[i].point;
    pt.SetXY(pt.x + dx, pt.y + dy);
    if (i == 0) {
      minX = maxX = pt.x;
      minY = maxY = pt.y;
    } else {
      WidenBounds(pt);
    }
  }
}

// Turns about center by moving it to the origin, rotating there and moving back, so the bounds are
// worked out three times and the last pass settles them.
void YDPolygon2D::RotateAroundDeg(const YDPoint2D& center, double degrees) {
  MoveBy(-center.x, -center.y);
  const double r = MathUtils::DegToRad(degrees);
  const double s = std::sin(r);
  const double k = std::cos(r);
  TransformMatrix host;
  HostMatrixSetIdentity(host);
  // At 90 degrees k is about 0 and s is 1, which makes the first row (0, 1, 0) and the second (-1,
  // 0, 0).
  host.mat[0][0] = k;
  host.mat[0][1] = s;
  host.mat[0][2] = 0;
  host.mat[1][0] = -s;
  host.mat[1][1] = k;
  host.mat[1][2] = 0;
  host.mat[2][0] = 0;
  host.mat[2][1] = 0;
  host.mat[2][2] = 1;
  host.mat[3][0] = host.mat[3][1] = host.mat[3][2] = 0;
  TransformBy(YDTransformMatrix(host));
  MoveBy(center.x, center.y);
}

void YDPolygon2D::RotateAroundCenterDeg(double degrees) {
  // The centre of the cached bounds as they stand.
  RotateAroundDeg(YDPoint2D(minX + (maxX - minX) * 0.5, minY + (maxY - minY) * 0.5), degrees);
}

void YDPolygon2D::TransformBy2D(const YDTransformMatrix& matrix) {
  for (SVertex& v : vertices) matrix.TransformPoint2DInPlace(v.point);
  // Refreshed once after the last vertex; unlike in TransformBy, an edit lock holds this back.
  RefreshBoundsUnlessLocked();
}

void YDPolygon2D::InverseTransformBy(const YDTransformMatrix& matrix) {
  for (SVertex& v : vertices) v.point = matrix.InverseTransformPoint2D(v.point);
  RefreshBoundsUnlessLocked();
}

}  // namespace YDFC::Math
