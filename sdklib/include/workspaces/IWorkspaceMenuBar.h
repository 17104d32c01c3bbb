// The menu bar of a workspace: the menus of the bar, in order.
#pragma once
#include "workspaces/WorkspaceTypes.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceMenuBar : public IYDUnknown {
 public:
  virtual WSResult AddMenu(IWorkspaceMenu* menu) = 0;                      // 3
  virtual WSResult GetMenuCount(int16_t& count) = 0;                       // 4
  virtual WSResult GetMenu(int16_t index, IWorkspaceMenu** inOutMenu) = 0;  // 5
  virtual WSResult GetLastError(int32_t& status) = 0;                      // 6
};
}  // namespace Yardlow::Workspaces
