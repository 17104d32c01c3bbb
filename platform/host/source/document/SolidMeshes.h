// What the host's solid geometry (triangle meshes through CGAL) tells other
// parts of the stand-in.
#pragma once

#include <cstdint>
#include <vector>

#include "ydhost/Document.h"

namespace ydhost {

// The object is an extrude or a solid whose geometry encloses a volume.
bool SolidHasVolume(const Document& doc, ObjectId id);

// The triangles of an extrude or a solid in world coordinates (three vertex
// indices per triangle, outward facing); false for other objects and for a
// solid without volume.
bool SolidTriangles(const Document& doc, ObjectId id, std::vector<WorldPt3>& vertices,
                    std::vector<uint32_t>& triangles);

// The surface of a swept solid in its own frame: vertices and faces of
// three or more vertex indices (outward facing once the caller checks the
// volume's sign); false for other objects.
bool SweptSurface(const Document& doc, const Object& solid, std::vector<WorldPt3>& vertices,
                  std::vector<std::vector<uint32_t>>& faces);

// A closed outline grown by d (shrunk for a negative d) through Clipper,
// mitred or with round corners, in the turning sense of the source; the
// largest ring when it falls apart, empty when nothing is left.
std::vector<WorldPt> OffsetClosedOutline(const std::vector<WorldPt>& pts, double d, bool smooth);

}  // namespace ydhost
