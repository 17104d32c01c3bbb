// A tool set of a workspace: display name, icons and its tools with their
// grouped sub-tools.
#pragma once
#include <cstddef>

#include "workspaces/WorkspaceTypes.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceToolSet : public IYDUnknown {
 public:
  virtual WSResult GetName(TXString& name) = 0;                                                    // 3
  virtual WSResult SetDisplayName(const TXString& name) = 0;                                       // 4
  virtual WSResult GetDisplayName(TXString& name) = 0;                                             // 5
  virtual WSResult SetIcon(const void* data, size_t size, const void* retinaData, size_t retinaSize) = 0;  // 6
  // The blocks come from the host's allocator; the caller owns them.
  virtual WSResult GetIcon(void*& data, size_t& size, void*& retinaData, size_t& retinaSize) = 0;  // 7
  virtual WSResult AddTool(IWorkspaceTool* tool) = 0;                                              // 8
  virtual WSResult AddSubTool(IWorkspaceTool* parent, IWorkspaceTool* tool) = 0;                   // 9
  virtual WSResult GetToolCount(int16_t& count) = 0;                                               // 10
  virtual WSResult GetTool(int16_t index, IWorkspaceTool** inOutTool, bool& hasSubTools) = 0;      // 11
  virtual WSResult GetSubToolCount(IWorkspaceTool* parent, int16_t& count) = 0;                    // 12
  virtual WSResult GetSubTool(IWorkspaceTool* parent, int16_t index, IWorkspaceTool** inOutTool) = 0;  // 13
  virtual WSResult GetLastError(int32_t& status) = 0;                                              // 14
};
}  // namespace Yardlow::Workspaces
