// What the copies-along-a-path and symbols-in-a-wall tools share: the data
// bar of a first click, the angle of a vector and the user-frame case.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace DupAlongPath {

// The data bar reset and labelled from string list 'list' for the host's
// data-bar mode, then left unlocked.
void LabelDataBar(int16_t list);
// The angle of v in radians, 0 to 2 pi; 0 for the zero vector.
double VectorAngle(const WorldPt& v);
// Whether the tools compute in the frame shown to the user: the host's edit
// mode is 7 and the current container shows its plan (view 6).
bool UserFrameCase();

}  // namespace DupAlongPath
