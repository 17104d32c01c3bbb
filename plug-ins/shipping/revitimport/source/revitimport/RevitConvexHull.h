// The convex hull of the shaft pass's self-crossing outlines.
#pragma once

#include <vector>

#include "ydfc/math/YDPoint2D.h"

namespace RevitImport {

// The hull's vertices counter-clockwise from the smallest point (by x, then
// y), without repeating the first and without collinear points on its
// edges; empty for fewer than three points. Andrew's monotone chain.
std::vector<YDFC::Math::YDPoint2D> ComputeConvexHull(std::vector<YDFC::Math::YDPoint2D> points);

}  // namespace RevitImport
