// The active working plane and the objects exempt from a georeferencing
// move, as sessions and tests set them (the stand-in's document has no
// working planes of its own: the ground plane is active until one is set).
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "ydhost/Host.h"

namespace ydhost {

YDHOST_API void SetActivePlane(Host& host, const PlaneRecord& plane);
YDHOST_API void SetTransferExempt(Host& host, KDObjectHandle object, bool exempt);

}  // namespace ydhost
