// The triangle record of the host's tessellation (routines 1121-1123): the
// call-back's record for event 1 holds three corners, each a position in
// millimetres followed by the face's normal.
#pragma once

#include "HostTypes.h"

struct YDTessellationCorner {
  WorldPt3 position;
  WorldPt3 normal;
};
struct YDTessellationTriangle {
  YDTessellationCorner corners[3];
};
static_assert(sizeof(YDTessellationTriangle) == 144);

// Events of the call-back.
inline constexpr int32_t kTessellationBegin = 0, kTessellationTriangle = 1, kTessellationEnd = 2;
