// What the host's solid geometry (triangle meshes through CGAL) tells other
// parts of the stand-in.
#pragma once

#include "ydhost/Document.h"

namespace ydhost {

// The object is an extrude or a solid whose geometry encloses a volume.
bool SolidHasVolume(const Document& doc, ObjectId id);

}  // namespace ydhost
