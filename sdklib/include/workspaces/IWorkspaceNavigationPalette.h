// The navigation palette: its active panel.
#pragma once
#include "workspaces/IWorkspaceSizeablePalette.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceNavigationPalette : public IWorkspaceSizeablePalette {
 public:
  virtual WSResult SetActivePanel(int16_t panel) = 0;   // 15
  virtual WSResult GetActivePanel(int16_t& panel) = 0;  // 16
};
}  // namespace Yardlow::Workspaces
