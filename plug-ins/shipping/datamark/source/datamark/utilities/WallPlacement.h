// Where a tag's leader end lies on a straight wall, kept relative to the wall
// (distance along it from its start, side, distance from its line) so that
// the end follows the wall when the wall moves or turns.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Utilities {

// The place of a point relative to a straight wall whose line is taken
// through the matrix; all 0 (and false) for anything else. `along` is
// negative before the wall's start.
void ProjectOnWall(KDObjectHandle wall, const YDFC::Math::YDPoint2D& point, const YDFC::Math::YDTransformMatrix& m,
                   double& along, bool& leftSide, double& distance);
// The point back from its place relative to the wall.
YDFC::Math::YDPoint3D GetWallOffsetPoint(KDObjectHandle wall, double along, bool leftSide, double distance,
                                         const YDFC::Math::YDTransformMatrix& m);

// The point moved onto the wall's line (a round wall's arc), both taken
// through the matrix, then by half the wall's thickness to the wall's left
// ("Left Edge") or right ("Right Edge") seen along its direction; "Center
// Line" keeps the projection. "Unconstrained" (in any case) and anything
// that is no wall keep the point.
YDFC::Math::YDPoint3D SnapToWallAlignment(KDObjectHandle wall, const YDFC::Math::YDPoint3D& point,
                                          const TXString& alignment, const YDFC::Math::YDTransformMatrix& m);

}  // namespace Datamark::Utilities
