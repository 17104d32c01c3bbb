// The outline hit test of the tag tool's eligible-objects mode: the convex
// hull of an object's corner points and whether a point lies in it.
#pragma once

#include <vector>

#include "ydfc/math/YDPoint2D.h"

namespace Datamark {

// The convex hull, counter-clockwise, without repeated or collinear points.
std::vector<YDFC::Math::YDPoint2D> ConvexHull(std::vector<YDFC::Math::YDPoint2D> points);
// Inside or on the hull, within the tolerance.
bool HullContains(const std::vector<YDFC::Math::YDPoint2D>& hull, const YDFC::Math::YDPoint2D& p, double tolerance);

}  // namespace Datamark
