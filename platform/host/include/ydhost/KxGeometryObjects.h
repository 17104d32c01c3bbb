// The host's quarter arcs and rounded rectangles, which the KX arc geometry
// reads: made here, as the document has no creation routine for them.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "ydhost/Host.h"

namespace ydhost::kx_geometry {

inline constexpr int16_t kQuarterArcNode = 12;
inline constexpr int16_t kRoundRectNode = 13;
// Object variables the host keeps for itself (no routine selector is
// negative).
inline constexpr int16_t kQuadrantVariable = -2201;
inline constexpr int16_t kCornerXVariable = -2202;
inline constexpr int16_t kCornerYVariable = -2203;

// In the active layer of the current host's document.
YDHOST_API KDObjectHandle CreateQuarterArc(const WorldRect& box, int16_t quadrant);
YDHOST_API KDObjectHandle CreateRoundRect(const WorldRect& box, double horizontal, double vertical);
// A rounded rectangle's two corner diameters; false for another object.
YDHOST_API bool SetRoundRectCorners(KDObjectHandle h, double horizontal, double vertical);
YDHOST_API bool GetRoundRectCorners(KDObjectHandle h, double& horizontal, double& vertical);

}  // namespace ydhost::kx_geometry
