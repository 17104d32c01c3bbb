// The closed surface of a host solid, for callers that measure it (volumes,
// overlaps) with a geometry library of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// The triangles of an extrude or a solid (a subtraction or union result
// included) in world coordinates, three vertex indices per triangle, facing
// outward; false for other objects and for solids without volume.
YDHOST_API bool SolidSurfaceOf(Host& host, KDObjectHandle solid, std::vector<WorldPt3>& vertices,
                               std::vector<uint32_t>& triangles);

}  // namespace ydhost
