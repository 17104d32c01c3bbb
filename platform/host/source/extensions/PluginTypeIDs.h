// The type identifiers of the plug-in object types this host knows (object
// property 1165), by the object's format, in any document (a library's too).
#pragma once

#include <cstdint>

#include "ydhost/Document.h"

namespace ydhost {
// 0 for an object that is not a plug-in object of a known type.
int16_t PluginTypeID(const Document& doc, const Object& o);
}  // namespace ydhost
