// The rows of drip tubing that fill a drip area: parallel lines from the
// area's connection point, "Row Spacing" apart, each clipped to the area's
// outline (a row across a bay of a concave area becomes several segments).
// Their summed length is the area's "Length" in the "Snaking" layout.
#pragma once

#include <vector>

#include "YDTypes.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDRectangle2D.h"

namespace Irrigation::Extensions {

// The segments of the rows of direction u (normalised) through start +
// k·spacing·v for every whole k (v the perpendicular of u), inside the
// outline (straight edges). A spacing of zero or less lays nothing: a
// negative one is taken by its size, a zero one would never leave the
// outline's bounds.
// The passes end at the rectangle of the bounds given (the outline
// object's own, curves included), else of the outline polygon's.
std::vector<YDFC::Math::YDLine2D> LayDripRowSegments(const YDFC::Math::YDPolygon2D& outline,
                                                     const YDFC::Math::YDPoint2D& start,
                                                     const YDFC::Math::YDPoint2D& u, double spacing,
                                                     const YDFC::Math::YDRectangle2D* bounds = nullptr);

// One pass of rows: from start, stepping by spacing·w, until a row line
// misses the rectangle; segments are appended.
void LayDripRows(const YDFC::Math::YDPolygon2D& outline, const YDFC::Math::YDPolygon2D& rectangle,
                 const YDFC::Math::YDPoint2D& start, const YDFC::Math::YDPoint2D& u,
                 const YDFC::Math::YDPoint2D& w, double spacing, std::vector<YDFC::Math::YDLine2D>& segments);

// The whole layout of a drip area during its regeneration: the direction
// point made sure of (moved off the connection point, stored), the rows
// drawn into the drip outlet with "Show Drip Lines", and the value for
// "Length" answered ("Snaking" the rows' sum, "Branching" the square root of
// the path's area, anything else 0). outline is the copy of the path just
// made inside the drip outlet; connection the connection point (object frame).
double ComputeDripAreaLength(KDObjectHandle drip, KDObjectHandle outline, const YDFC::Math::YDPoint2D& connection);

}  // namespace Irrigation::Extensions
