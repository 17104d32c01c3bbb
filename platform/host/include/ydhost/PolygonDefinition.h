// The host's polygon-definition objects, as tests see them.
#pragma once

#include <cstddef>

#include "ydhost/Host.h"

namespace ydhost {

// Objects created and not yet released to zero, over all hosts.
YDHOST_API size_t LivePolygonDefinitions();

}  // namespace ydhost
