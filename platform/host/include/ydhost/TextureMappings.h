// Texture mapping records that plug-ins handed to the host, per object part.
#pragma once

#include <cstdint>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// The 152 bytes of the last record for that part; null when none came.
YDHOST_API const std::vector<uint8_t>* TextureMappingOf(Host& host, ObjectId object, int16_t part);

}  // namespace ydhost
