// Turning a tag along what it tags: the plan angle of the tagged object at
// the tag (a wall's direction there, a direction service's answer, or the
// object's own matrix), seen through the viewport a tag annotates; and the
// line measure of a text that places multi-line field values.
#pragma once

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"

namespace Datamark::Utilities {

// Degrees; 0 unless asked to compute with an object on a flat plane (or
// with planeFlag). Walls answer their direction at the tag position, turned
// back by 180 degrees for a tag without leader.
double GetObjectAngleAtTag(KDObjectHandle object, KDObjectHandle tag, bool compute, bool useLeader,
                           const YDFC::Math::YDPoint2D& tagPosition, bool planeFlag);
// Turns a tagged tag in a plan context along its tagged object; false (and
// nothing changed) otherwise.
bool AlignTagToObject(KDObjectHandle tag);
// For a text object, the distance from its first baseline to its bottom as
// the host's text-metric requests report it; 0 for anything else.
double GetTextMeasure(KDObjectHandle text);

}  // namespace Datamark::Utilities
