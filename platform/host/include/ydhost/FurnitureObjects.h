// What the host keeps of the furniture objects' hand-overs, for tests.
#pragma once

#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// The drilling markers handed over, in order.
YDHOST_API const std::vector<ObjectId>& HandedOverDrillingMarkers(Host& host);

}  // namespace ydhost
