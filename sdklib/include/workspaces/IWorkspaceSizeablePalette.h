// A palette whose size is kept as well.
#pragma once
#include "workspaces/IWorkspacePalette.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceSizeablePalette : public IWorkspacePalette {
 public:
  virtual WSResult SetSize(int16_t width, int16_t height) = 0;    // 13
  virtual WSResult GetSize(int16_t& width, int16_t& height) = 0;  // 14
};
}  // namespace Yardlow::Workspaces
