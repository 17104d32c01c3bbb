// The outline hit test of the tag tool's eligible-objects mode: the convex
// hull of an object's corner points and whether a point lies in it.
#pragma once

#include <utility>
#include <vector>

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Datamark {

// The convex hull of the points, counter-clockwise, into the polygon; false
// without points.
bool ComputeConvexHull(const std::vector<YDFC::Math::YDPoint2D>& points, YDFC::Math::YDPolygon2D& hull);
// Inside or on the hull, within the tolerance.
bool HullContains(const YDFC::Math::YDPolygon2D& hull, const YDFC::Math::YDPoint2D& p, double tolerance);
// The object of the first candidate, in their order, whose outline (the
// hull of its corner points, seen from above) holds the point; null when
// none does.
using OutlineCandidate = std::pair<KDObjectHandle, std::vector<YDFC::Math::YDPoint3D>>;
KDObjectHandle PickFirstOutline(const std::vector<OutlineCandidate>& candidates, const YDFC::Math::YDPoint2D& p);

}  // namespace Datamark
