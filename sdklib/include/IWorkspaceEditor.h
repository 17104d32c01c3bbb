// The host's workspace editor {E3054933-...}: a module names a workspace,
// puts menu commands and tools into it by universal name, then finishes it.
// What the values passed with a tool and to Finish select is the host's.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"

namespace Yardlow {

class YD_EXPORT_TYPE IWorkspaceEditor : public IYDUnknown {
 public:
  virtual void SetName(const TXString& name) = 0;
  virtual void AddMenuCommand(const TXString& universalName) = 0;
  virtual void AddTool(const TXString& universalName, const int16_t* value) = 0;
  virtual void Finish(uint8_t value) = 0;
};

}  // namespace Yardlow
