// A tool palette: the tool sets it shows, its styles and its tear-off state.
#pragma once
#include "workspaces/IWorkspaceSizeablePalette.h"

namespace Yardlow::Workspaces {
class YD_EXPORT_TYPE IWorkspaceToolPalette : public IWorkspaceSizeablePalette {
 public:
  virtual WSResult SetDisplayName(const TXString& name) = 0;                         // 15
  virtual WSResult GetDisplayName(TXString& name) = 0;                               // 16
  virtual WSResult AddToolSet(IWorkspaceToolSet* toolSet) = 0;                       // 17
  virtual WSResult GetToolSetCount(int16_t& count) = 0;                              // 18
  virtual WSResult GetToolSet(int16_t index, IWorkspaceToolSet** inOutToolSet) = 0;  // 19
  virtual WSResult SetToolSetViewStyle(int16_t style) = 0;                           // 20
  virtual WSResult GetToolSetViewStyle(int16_t& style) = 0;                          // 21
  virtual WSResult SetToolSetSortStyle(int16_t style) = 0;                           // 22
  virtual WSResult GetToolSetSortStyle(int16_t& style) = 0;                          // 23
  virtual WSResult SetToolViewStyle(int16_t style) = 0;                              // 24
  virtual WSResult GetToolViewStyle(int16_t& style) = 0;                             // 25
  virtual WSResult SetToolSortStyle(int16_t style) = 0;                              // 26
  virtual WSResult GetToolSortStyle(int16_t& style) = 0;                             // 27
  virtual WSResult SetToolSetGroupPosition(bool flag) = 0;                           // 28
  virtual WSResult GetToolSetGroupPosition(bool& flag) = 0;                          // 29
  virtual WSResult SetActiveToolSet(int16_t index) = 0;                              // 30
  virtual WSResult GetActiveToolSet(int16_t& index) = 0;                             // 31
  virtual WSResult SetTearOffToolPaletteStatus(bool tornOff) = 0;                    // 32
  virtual WSResult GetTearOffToolPaletteStatus(bool& tornOff) = 0;                   // 33
};
}  // namespace Yardlow::Workspaces
