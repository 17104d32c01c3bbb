// One menu of a workspace: its names and the ordered list of its entries
// (menu items and menu chunks).
#pragma once
#include "workspaces/WorkspaceTypes.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceMenu : public IYDUnknown {
 public:
  virtual WSResult GetName(TXString& name) = 0;                                              // 3
  virtual WSResult SetResourceManagerID(int16_t id) = 0;                                     // 4
  virtual WSResult GetResourceManagerID(int16_t& id) = 0;                                    // 5
  virtual WSResult SetDisplayName(const TXString& name) = 0;                                 // 6
  virtual WSResult GetDisplayName(TXString& name) = 0;                                       // 7
  // entry: an IWorkspaceMenuItem or an IWorkspaceMenuChunk; kind is not looked at.
  virtual WSResult AddItem(IYDUnknown* entry, int32_t kind) = 0;                             // 8
  virtual WSResult InsertItem(IYDUnknown* entry, int32_t kind, int16_t index) = 0;           // 9
  virtual WSResult GetItemCount(int16_t& count) = 0;                                         // 10
  // kind 0 hands out an IWorkspaceMenuItem, 1 to 3 an IWorkspaceMenuChunk.
  virtual WSResult GetItem(int16_t index, IYDUnknown** inOutEntry, int32_t& kind) = 0;       // 11
  virtual WSResult GetLastError(int32_t& status) = 0;                                        // 12
};
}  // namespace Yardlow::Workspaces
