// How a connected neighbour follows a drag: its path with the connected end
// moved, its path shifted, or the connector from a drip area to a point.
// Shapes are world coordinates; nothing in the document changes.
#pragma once

#include "network/ConnectedNetwork.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Irrigation::Extensions {

class CConnectedObjPreviewPolygon : public CConnectedObjFinder {
 public:
  explicit CConnectedObjPreviewPolygon(KDObjectHandle h) : CConnectedObjFinder(h) {}
  ~CConnectedObjPreviewPolygon() override = default;

  // Empty without a polygon path or without vertices.
  YDFC::Math::YDPolygon2D GetPolygonWithMovedEnd(bool fromStart, const YDFC::Math::YDPoint2D& point) const;
  YDFC::Math::YDPolygon2D GetMovedPolygon(const YDFC::Math::YDPoint2D& offset) const;
  // False when the point lies inside the drip area or no nearest point is
  // found; otherwise the line from the nearest boundary point to the point.
  bool GetDripAreaLink(const YDFC::Math::YDPoint2D& point, YDFC::Math::YDLine2D& line) const;

 private:
  YDFC::Math::YDPolygon2D WorldPath() const;
};

}  // namespace Irrigation::Extensions
