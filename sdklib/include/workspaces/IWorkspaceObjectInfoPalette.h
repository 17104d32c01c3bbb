// The object-info palette: its first separator's offset and its active panel.
#pragma once
#include "workspaces/IWorkspaceSizeablePalette.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceObjectInfoPalette : public IWorkspaceSizeablePalette {
 public:
  virtual WSResult SetSeparatorOneOffset(int16_t offset) = 0;   // 15
  virtual WSResult GetSeparatorOneOffset(int16_t& offset) = 0;  // 16
  virtual WSResult SetActivePanel(int16_t panel) = 0;           // 17
  virtual WSResult GetActivePanel(int16_t& panel) = 0;          // 18
};
}  // namespace Yardlow::Workspaces
