// A menu item of a workspace: one host command with a shortcut or a submenu.
#pragma once
#include "workspaces/WorkspaceTypes.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceMenuItem : public IYDUnknown {
 public:
  virtual WSResult GetName(TXString& name) = 0;                              // 3
  virtual WSResult SetUniversalName(const TXString& name) = 0;               // 4
  virtual WSResult GetUniversalName(TXString& name) = 0;                     // 5
  virtual WSResult SetResourceManagerID(int16_t id) = 0;                     // 6
  virtual WSResult GetResourceManagerID(int16_t& id) = 0;                    // 7
  virtual WSResult SetShortcut(char key, uint32_t modifiers) = 0;            // 8
  virtual WSResult RemoveShortcut() = 0;                                     // 9
  virtual WSResult GetShortcut(char& key, int32_t& modifiers) = 0;           // 10
  virtual WSResult SetSubmenu(IWorkspaceMenu* menu) = 0;                     // 11
  virtual WSResult GetSubmenu(IWorkspaceMenu** inOutMenu) = 0;               // 12
  virtual WSResult GetLastError(int32_t& status) = 0;                        // 13
};
}  // namespace Yardlow::Workspaces
