// The document's wall styles as the host's other parts and the tests see
// them.
#pragma once

#include <string>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// Node type of a wall style.
constexpr int16_t kWallStyleNode = 127;

// A new wall style of that name among the document's resources; null when
// the name is empty or taken. Its object variables are set like any
// object's.
YDHOST_API KDObjectHandle CreateWallStyle(Host& host, const std::u16string& name);
// The index of the wall style of a wall or round wall, 0 when it has none.
YDHOST_API int32_t WallStyleOf(const Document& doc, const Object& wall);

}  // namespace ydhost
