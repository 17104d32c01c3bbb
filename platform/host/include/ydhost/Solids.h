// The triangles of the host's solids, for tests and tools that measure them.
#pragma once

#include <cstdint>
#include <vector>

#include "ydhost/Document.h"

namespace ydhost {

// An extrude's or a solid's surface in world coordinates, three vertex
// indices per outward-facing triangle; false for other objects and for a
// solid without volume.
YDHOST_API bool SolidSurface(const Document& doc, ObjectId id, std::vector<WorldPt3>& vertices,
                             std::vector<uint32_t>& triangles);

}  // namespace ydhost
