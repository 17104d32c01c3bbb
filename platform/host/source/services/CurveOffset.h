// The sideways offset of a curve (a polyline of plane points) by a signed
// distance, positive to the left of its direction. Each segment moves along
// its normal; neighbouring moved segments meet where their lines cross (a
// mitred corner), or at the moved vertex when they run parallel.
#pragma once

#include <vector>

#include "HostTypes.h"

namespace ydhost {

// False, out empty, for a distance that is not finite, a point that is not
// finite, or fewer than two distinct points (three for a closed curve).
// Repeated points are dropped before the offset.
bool OffsetPolyline(const std::vector<WorldPt>& in, bool closed, double distance, std::vector<WorldPt>& out);

}  // namespace ydhost
