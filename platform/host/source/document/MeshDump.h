// What the JSON dump shows of meshes, images and texture bitmaps.
#pragma once

#include <nlohmann/json.hpp>

#include "ydhost/Document.h"

namespace ydhost {

// Adds the members of a mesh, image or image object; false for other types.
bool MeshDumpJson(const Document& doc, const Object& o, nlohmann::ordered_json& j);

}  // namespace ydhost
