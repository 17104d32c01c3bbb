// The resource-manager palette: view mode and the sizes and visibility of
// its content, detail and preview views.
#pragma once
#include "workspaces/IWorkspaceSizeablePalette.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceResourceManagerPalette : public IWorkspaceSizeablePalette {
 public:
  virtual WSResult SetResourceViewMode(uint8_t mode) = 0;         // 15
  virtual WSResult GetResourceViewMode(uint8_t& mode) = 0;        // 16
  virtual WSResult SetContentViewVisible(bool visible) = 0;       // 17
  virtual WSResult GetContentViewVisible(bool& visible) = 0;      // 18
  virtual WSResult SetContentViewWidth(uint16_t width) = 0;       // 19
  virtual WSResult GetContentViewWidth(uint16_t& width) = 0;      // 20
  virtual WSResult SetDetailViewVisible(bool visible) = 0;        // 21
  virtual WSResult GetDetailViewVisible(bool& visible) = 0;       // 22
  virtual WSResult SetDetailViewWidth(uint16_t width) = 0;        // 23
  virtual WSResult GetDetailViewWidth(uint16_t& width) = 0;       // 24
  virtual WSResult SetPreviewViewHeight(uint16_t height) = 0;     // 25
  virtual WSResult GetPreviewViewHeight(uint16_t& height) = 0;    // 26
};
}  // namespace Yardlow::Workspaces
