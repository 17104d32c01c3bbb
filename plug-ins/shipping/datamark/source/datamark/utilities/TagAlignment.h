// Turning a tag along what it tags: the plan angle of the tagged object at
// the tag (a wall's direction there, a direction service's answer, or the
// object's own matrix), seen through the viewport a tag annotates; and the
// line measure of a text that places multi-line field values.
#pragma once

#include <vector>

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Utilities {

// Degrees; 0 unless asked to compute with an object on a flat plane (or
// with planeFlag). Walls answer their direction at the tag position, turned
// back by 180 degrees for a tag without leader.
double GetObjectAngleAtTag(KDObjectHandle object, KDObjectHandle tag, bool compute, bool useLeader,
                           const YDFC::Math::YDPoint2D& tagPosition, bool planeFlag);
// The angle a new tag takes along its target at the point (degrees): the
// target's angle there with "Align to Walls", else 0. The container is where
// the tag goes (a viewport's annotations see the target through the view).
double GetTagAlignmentAngle(KDObjectHandle target, KDObjectHandle container, bool alignToWalls, bool useLeader,
                            const YDFC::Math::YDPoint2D& point, bool planeFlag);
// Mirrors a leaderless tag on a wall for the side it reads from: a flipped
// bubble without compensation turns by -270 degrees, compensation without a
// flipped bubble by 90, both after exchanging the matrix's first two rows;
// the insertion point stays.
void MirrorForWallSide(YDFC::Math::YDTransformMatrix& m, bool flipped, bool compensate);
// Its callers' list of data tag services names this AlignTagToTaggedObject; the data tag's own text
// names it AlignTagToObject. The two texts differ and the data tag's defines it.
// Turns a tagged tag in a plan context along its tagged object; false (and
// nothing changed) otherwise.
bool AlignTagToObject(KDObjectHandle tag);
// The corners of the object's box through the matrix: with flat the four of
// its plan rectangle at z 0 (the 2D bounds on a plan-view layer, else the
// cube's x and y extents), else the eight of its cube, the lower four first.
// With draw the box's edges are drawn as feedback lines; with a list it is
// emptied and receives the corners.
void GetBoundingCorners(KDObjectHandle object, const YDFC::Math::YDTransformMatrix& matrix, bool flat,
                        std::vector<YDFC::Math::YDPoint3D>* corners, bool draw);
// Its callers' list of data tag services names this GetTextLineMetric; the data tag's own text
// names it GetTextMeasure. The two texts differ and the data tag's defines it.
// For a text object, the distance from its first baseline to its bottom as
// the host's text-metric requests report it; 0 for anything else.
double GetTextMeasure(KDObjectHandle text);

}  // namespace Datamark::Utilities
