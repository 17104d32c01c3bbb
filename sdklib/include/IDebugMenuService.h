// The host's debug menu: modules hand it the class identifiers of menu
// commands to list there, in the order given.
#pragma once

#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Debug {

class YD_EXPORT_TYPE IDebugMenuService : public IYDUnknown {
 public:
  virtual void AddCommand(const YDIID& classID) = 0;
  // Shows (1) or hides (0) the debug menu; the host redraws its menus on
  // request 6006.
  virtual void SetDebugMenuEnabled(uint8_t enabled) {}
};

}  // namespace Yardlow::Debug
