/*
 * Maps profile vertices through the placement at depth 0, so neither the front view nor the
 * extents include the thickness.
 */
#include "PartShape.h"

namespace Shelving {

YDPolygon2D PartShape::GetFrontViewPolygon() const {
  YDPolygon2D out;
  for (size_t i = 0; i < fProfile.GetVertexCount(); ++i) {
    const YDPoint2D& p = fProfile.GetVertexAt(i);
    const YDPoint3D q = fPlacement.TransformXYZ(p.x, p.y, 0);
    out.AddVertex(q.x, q.z);
  }
  out.SetClosed(fProfile.IsClosed());
  return out;
}

void PartShape::Range(int axis, double& min, double& max) const {
  // Returning here leaves the caller's min and max untouched, so they need a value beforehand.
  if (fProfile.GetVertexCount() == 0) return;
  for (size_t i = 0; i < fProfile.GetVertexCount(); ++i) {
    const YDPoint2D& p = fProfile.GetVertexAt(i);
    const YDPoint3D q = fPlacement.TransformXYZ(p.x, p.y, 0);
    const double v = axis == 0 ? q.x : axis == 1 ? q.y : q.z;
    // The first vertex seeds both limits, whatever values came in.
    if (i == 0 || v < min) min = v;
    if (i == 0 || v > max) max = v;
  }
}

YDPolygon2D RectanglePolygon(double a, double b) {
  YDPolygon2D p;
  p.AddVertex(a, 0);
  p.AddVertex(0, 0);
  p.AddVertex(0, b);
  p.AddVertex(a, b);
  p.SetClosed(true);
  return p;
}

}  // namespace Shelving
