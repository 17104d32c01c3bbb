// Where a tag's leader end lies: on the tagged object (kept relative to a
// straight wall as distance along it from its start, side and distance from
// its line, so that the end follows the wall when the wall moves or turns),
// or, for a tag that tags nothing, in the tag's own coordinates.
#pragma once

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Data {
class CObjDatamark;
}

namespace Datamark::Utilities {

// Its callers' list of data tag services names this GetLeaderEndPoint; the data tag's own text
// names it GetTagReferencePoint. The two texts differ and the data tag's defines it.
// The tag's reference point on what it tags (its leader end), in world
// coordinates, written to out and answered. With a tagged object given,
// point is that object's reference point; with null the tag is asked for its
// tagged object and that object's point. Untagged: the stored leader end
// through the tag's matrix. On a straight wall in plan: the point kept
// relative to the wall, seen through the viewport the tag annotates.
// Otherwise the point plus the stored offsets.
YDFC::Math::YDPoint3D& GetTagReferencePoint(YDFC::Math::YDPoint3D& out, Data::CObjDatamark& tag, KDObjectHandle tagged,
                                            const YDFC::Math::YDPoint3D& point);
// Its callers' list of data tag services names this CObjDatamark::CarryLeaderEnd; the data tag's
// own text names it RemapLeaderEnd, a free function. The two texts differ and the data tag's
// defines it.
// Carries the stored leader end of a tag from the old matrix's space to the
// new one's, so that it keeps its place in the drawing.
void RemapLeaderEnd(KDObjectHandle tag, const YDFC::Math::YDTransformMatrix& before,
                    const YDFC::Math::YDTransformMatrix& after);

// Its callers' list of data tag services names this GetWallRelativePosition; the data tag's own
// text names it ProjectOnWall. The two texts differ and the data tag's defines it.
// The place of a point relative to a straight wall whose line is taken
// through the matrix; all 0 (and false) for anything else. `along` is
// negative before the wall's start.
void ProjectOnWall(KDObjectHandle wall, const YDFC::Math::YDPoint2D& point, const YDFC::Math::YDTransformMatrix& m,
                   double& along, bool& leftSide, double& distance);
// The point back from its place relative to the wall, into out (the origin
// for anything but a straight wall); answers out.
YDFC::Math::YDPoint3D& GetWallOffsetPoint(YDFC::Math::YDPoint3D& out, KDObjectHandle wall, double along,
                                          bool leftSide, double distance, const YDFC::Math::YDTransformMatrix& m);

}  // namespace Datamark::Utilities
