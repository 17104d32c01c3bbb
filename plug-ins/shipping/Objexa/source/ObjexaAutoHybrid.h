// The plan representation of a downloaded 3D symbol: the host's own "Auto
// Hybrid" object computes the plan view of a placed instance, whose 2D
// objects are copied into one group in the catalogue's 2D attributes class.
#pragma once

#include "HostTypes.h"
#include "ydfc/objects/YDSymbolObj.h"

namespace Objexa {

class CObjexaAutoHybridConverter {
 public:
  virtual ~CObjexaAutoHybridConverter() = default;

  // The instance must be a placed instance of the definition to convert; it
  // moves into the Auto Hybrid's profile and is not used afterwards. The
  // answer is a new group of copies of the plan objects, which the caller
  // puts into the definition.
  KDObjectHandle ConvertToHybrid2DGroup(YDFC::YDObjects::YDSymbolObj& instance);
};

}  // namespace Objexa
