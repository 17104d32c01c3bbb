// The shape of the host's per-type direction services: the direction an
// object of the service's type points in.
#pragma once

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 below.
class YD_EXPORT_TYPE IObjectDirection : public IYDUnknown {
 public:
  // The caller presets the pair to 1e100; false when the object has none.
  virtual bool GetDirection(KDObjectHandle object, WorldPt& direction) = 0;
};

}  // namespace Yardlow::Extension
