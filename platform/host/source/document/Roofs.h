// What the JSON dump shows of roofs and roof faces.
#pragma once

#include <nlohmann/json.hpp>

#include "ydhost/Document.h"

namespace ydhost {

// Adds a roof's outline, attributes, style and area or a face's slope and
// area; false for other types.
bool RoofDumpJson(const Document& doc, const Object& o, nlohmann::ordered_json& j);

}  // namespace ydhost
