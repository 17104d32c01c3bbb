/*
 * Resolves an object handle to the world-space triangle mesh of its extrude or solid.
 */
#include "ydhost/SolidMeasure.h"

#include "document/SolidMeshes.h"

namespace ydhost {

// Appends to both vectors without clearing them; on false they stay unchanged.
bool SolidSurfaceOf(Host& host, KDObjectHandle solid, std::vector<WorldPt3>& vertices,
                    std::vector<uint32_t>& triangles) {
  const Document& doc = host.Doc();
  if (!doc.IsValid(solid)) return false;
  return SolidTriangles(doc, Document::IdOf(solid), vertices, triangles);
}

}  // namespace ydhost
