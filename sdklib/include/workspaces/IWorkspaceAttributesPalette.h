// The attributes palette: whether it is zoomed.
#pragma once
#include "workspaces/IWorkspaceSizeablePalette.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceAttributesPalette : public IWorkspaceSizeablePalette {
 public:
  virtual WSResult SetZoomState(bool zoomed) = 0;   // 15
  virtual WSResult GetZoomState(bool& zoomed) = 0;  // 16
};
}  // namespace Yardlow::Workspaces
