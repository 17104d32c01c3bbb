// What the host keeps of the furniture objects' hand-overs, for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// The tag of a plug-in object's proxy group, kept among its members.
inline constexpr OSType kProxyGroupTag = MakeOSType("prxy");

// The drilling markers handed over, in order.
YDHOST_API const std::vector<ObjectId>& HandedOverDrillingMarkers(Host& host);

// A fitting's members handed to routine 1458 with its record's value.
struct FittingPlacementCall {
  std::vector<ObjectId> members;
  int32_t value = 0;
};
// The calls of routine 1458, in order.
YDHOST_API const std::vector<FittingPlacementCall>& FittingPlacementCalls(Host& host);

}  // namespace ydhost
