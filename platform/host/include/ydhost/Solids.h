// The triangles of the host's solids, for tests and tools that measure them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ydhost/Document.h"

namespace ydhost {

// An extrude's or a solid's surface in world coordinates, three vertex
// indices per outward-facing triangle; false for other objects and for a
// solid without volume.
YDHOST_API bool SolidSurface(const Document& doc, ObjectId id, std::vector<WorldPt3>& vertices,
                             std::vector<uint32_t>& triangles);

// The host keeps each solid's mesh once computed and reuses it while every
// input it was computed from is unchanged. Switching the cache (on by
// default) empties it; off, every mesh is computed whenever it is asked for.
YDHOST_API void SetSolidMeshCache(bool on);

struct SolidMeshCacheCounts {
  size_t hits = 0, misses = 0;  // lookups since the start
  size_t kept = 0;              // meshes held now
};
YDHOST_API SolidMeshCacheCounts GetSolidMeshCacheCounts();

}  // namespace ydhost
