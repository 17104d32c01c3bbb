// A tool of a workspace: the host tool's universal name and its shortcut.
#pragma once
#include "workspaces/WorkspaceTypes.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceTool : public IYDUnknown {
 public:
  virtual WSResult GetName(TXString& name) = 0;                     // 3
  virtual WSResult SetUniversalName(const TXString& name) = 0;      // 4
  virtual WSResult GetUniversalName(TXString& name) = 0;            // 5
  virtual WSResult SetResourceManagerID(int16_t id) = 0;            // 6
  virtual WSResult GetResourceManagerID(int16_t& id) = 0;           // 7
  virtual WSResult SetShortcut(char key, uint32_t modifiers) = 0;   // 8
  virtual WSResult RemoveShortcut() = 0;                            // 9
  virtual WSResult GetShortcut(char& key, int32_t& modifiers) = 0;  // 10
  virtual WSResult GetLastError(int32_t& status) = 0;               // 11
};
}  // namespace Yardlow::Workspaces
