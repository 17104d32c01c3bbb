/*
 * Builds the outlines a drag preview shows for a network object, working on a transformed copy of
 * its drawn path or on a link from a drip area's boundary to a given point.
 */
#include "network/PreviewPolygon.h"

#include "network/ConnectedNetwork.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

YDPolygon2D CConnectedObjPreviewPolygon::WorldPath() const {
  // The path polygon as drawn, its curves kept.
  if (!HasPolygonPath()) return YDPolygon2D();
  YDPolygon2D p = GetDrawnPath();
  p.TransformBy2D(GetMatrix());
  return p;
}

YDPolygon2D CConnectedObjPreviewPolygon::GetPolygonWithMovedEnd(bool fromStart, const YDPoint2D& point) const {
  YDPolygon2D p = WorldPath();
  const size_t n = p.GetVertexCount();
  if (n == 0) return p;
  // The empty path has already left above; with n at 0, n - 1 would wrap round to the largest
  // size_t.
  p.GetVertexAt(fromStart ? 0 : n - 1) = point;
  return p;
}

YDPolygon2D CConnectedObjPreviewPolygon::GetMovedPolygon(const YDPoint2D& offset) const {
  YDPolygon2D p = WorldPath();
  p.MoveBy(offset.x, offset.y);
  return p;
}

bool CConnectedObjPreviewPolygon::GetDripAreaLink(const YDPoint2D& point, YDLine2D& line) const {
  const auto m = GetMatrix();
  // The inside test and the nearest-point search run in the object's frame, so only the nearest
  // point has to be transformed back for the line.
  const YDPoint2D local = m.InverseTransformPoint2D(point);
  if (IsInsidePath(local)) return false;
  YDPoint2D nearest;
  double distance = 0;
  if (!GetNearestPathPoint(*this, local, nearest, distance)) return false;
  line = YDLine2D(m.TransformPoint2D(nearest), point);
  return true;
}

}  // namespace Irrigation::Extensions
