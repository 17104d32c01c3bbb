// A palette window of a workspace: corner, position, shade and visibility.
#pragma once
#include "workspaces/WorkspaceTypes.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspacePalette : public IYDUnknown {
 public:
  virtual WSResult GetName(TXString& name) = 0;               // 3
  virtual WSResult SetHomeCorner(int32_t corner) = 0;         // 4
  virtual WSResult GetHomeCorner(int32_t& corner) = 0;        // 5
  virtual WSResult SetPosition(int16_t x, int16_t y) = 0;     // 6
  virtual WSResult GetPosition(int16_t& x, int16_t& y) = 0;   // 7
  virtual WSResult SetWindowShadeState(bool shaded) = 0;      // 8
  virtual WSResult GetWindowShadeState(bool& shaded) = 0;     // 9
  virtual WSResult SetVisibilityState(bool visible) = 0;      // 10
  virtual WSResult GetVisibilityState(bool& visible) = 0;     // 11
  virtual WSResult GetLastError(int32_t& status) = 0;         // 12
};
}  // namespace Yardlow::Workspaces
