// Numbered properties of plug-in object types (yes/no and small-number ones)
// that the plug-ins set while the host initialises the types. They belong to
// one host: another host of the same process starts with none.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "ydhost/Host.h"

namespace ydhost {

// (object type, property) -> value; yes/no values are 0 or 1.
using TypeProperties = std::map<std::pair<int32_t, int32_t>, int32_t>;
YDHOST_API const TypeProperties& ObjectTypeProperties(Host& host);
// The value of one property; false when it was never set.
YDHOST_API bool ObjectTypeProperty(Host& host, int32_t type, int32_t property, int32_t& value);
// Sets one property (the extended-properties service sets them this way too).
YDHOST_API void SetObjectTypePropertyValue(Host& host, int32_t type, int32_t property, int32_t value);

}  // namespace ydhost
