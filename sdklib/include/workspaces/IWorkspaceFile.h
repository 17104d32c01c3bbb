// A workspace file: a ".ydw" document of the user's workspace folder, its
// settings, its items and its key bindings.
#pragma once
#include <array>

#include "workspaces/IWorkspaceAttributesPalette.h"
#include "workspaces/IWorkspaceMenu.h"
#include "workspaces/IWorkspaceMenuBar.h"
#include "workspaces/IWorkspaceMenuChunk.h"
#include "workspaces/IWorkspaceMenuItem.h"
#include "workspaces/IWorkspaceNavigationPalette.h"
#include "workspaces/IWorkspaceObjectInfoPalette.h"
#include "workspaces/IWorkspaceResourceManagerPalette.h"
#include "workspaces/IWorkspaceTool.h"
#include "workspaces/IWorkspaceToolPalette.h"
#include "workspaces/IWorkspaceToolSet.h"
#include "workspaces/IWorkspaceVisualizationPalette.h"

namespace Yardlow::Workspaces {

using MiscellaneousKeys = std::array<uint8_t, 9>;
using ConstraintKeys = std::array<uint8_t, 8>;

class YD_EXPORT_TYPE IWorkspaceFile : public IYDUnknown {
 public:
  virtual WSResult CreateNew(const TXString& fileName) = 0;                                          // 3
  // mode bit 0 or 1: the caller will write.
  virtual WSResult Open(const TXString& fileName, int32_t mode) = 0;                                  // 4
  virtual WSResult IsOpen(bool& open) = 0;                                                            // 5
  virtual WSResult Close() = 0;                                                                       // 6
  virtual WSResult Save(const TXString& fileName) = 0;                                                // 7
  virtual WSResult SetVersion(int32_t version) = 0;                                                   // 8
  virtual WSResult GetVersion(int32_t& version) = 0;                                                  // 9
  virtual WSResult GetMenuBar(IWorkspaceMenuBar** inOutMenuBar) = 0;                                  // 10
  virtual WSResult SetKeys(MiscellaneousKeys miscKeys, ConstraintKeys constraintKeys) = 0;            // 11
  virtual WSResult GetKeys(MiscellaneousKeys& miscKeys, ConstraintKeys& constraintKeys) = 0;          // 12
  virtual WSResult SetWindowsOSData(const TXString& data) = 0;                                        // 13
  virtual WSResult GetWindowsOSData(TXString& data) = 0;                                              // 14
  virtual WSResult SetApplicationOrMonitorRect(int16_t y, int16_t x, int16_t width, int16_t height) = 0;  // 15
  virtual WSResult GetApplicationOrMonitorRect(int16_t& y, int16_t& x, int16_t& width, int16_t& height) = 0;  // 16
  virtual WSResult CreateMenuItem(const TXString& id, IWorkspaceMenuItem** inOutItem) = 0;            // 17
  virtual WSResult CreateMenuChunk(const TXString& id, int32_t chunkType, IWorkspaceMenuChunk** inOutChunk) = 0;  // 18
  virtual WSResult CreateMenu(const TXString& id, IWorkspaceMenu** inOutMenu) = 0;                    // 19
  virtual WSResult CreateTool(const TXString& id, IWorkspaceTool** inOutTool) = 0;                    // 20
  virtual WSResult CreateToolSet(const TXString& id, IWorkspaceToolSet** inOutToolSet) = 0;           // 21
  virtual WSResult CreateToolPalette(const TXString& id, IWorkspaceToolPalette** inOutPalette) = 0;   // 22
  virtual WSResult GetTool(const TXString& id, IWorkspaceTool** inOutTool) = 0;                       // 23
  virtual WSResult GetToolSet(const TXString& id, IWorkspaceToolSet** inOutToolSet) = 0;              // 24
  virtual WSResult GetToolPalette(const TXString& id, IWorkspaceToolPalette** inOutPalette) = 0;      // 25
  virtual WSResult GetMenuItem(const TXString& id, IWorkspaceMenuItem** inOutItem) = 0;               // 26
  virtual WSResult GetMenuChunk(const TXString& id, IWorkspaceMenuChunk** inOutChunk) = 0;            // 27
  virtual WSResult GetMenu(const TXString& id, IWorkspaceMenu** inOutMenu) = 0;                       // 28
  virtual WSResult GetToolPaletteCount(int16_t& count) = 0;                                           // 29
  virtual WSResult GetToolPaletteAt(int16_t index, IWorkspaceToolPalette** inOutPalette) = 0;         // 30
  virtual WSResult DeleteToolPalette(IWorkspaceToolPalette** inOutPalette) = 0;                       // 31
  virtual WSResult DeleteToolSet(IWorkspaceToolSet** inOutToolSet) = 0;                               // 32
  virtual WSResult GetAttributesPalette(IWorkspaceAttributesPalette** inOut) = 0;                     // 33
  virtual WSResult GetConstraintsPalette(IWorkspaceSizeablePalette** inOut) = 0;                      // 34
  virtual WSResult GetObjectInfoPalette(IWorkspaceObjectInfoPalette** inOut) = 0;                     // 35
  virtual WSResult GetMessagePalette(IWorkspaceSizeablePalette** inOut) = 0;                          // 36
  virtual WSResult GetNavigationPalette(IWorkspaceNavigationPalette** inOut) = 0;                     // 37
  virtual WSResult GetVisualizationPalette(IWorkspaceVisualizationPalette** inOut) = 0;               // 38
  virtual WSResult GetResourceManagerPalette(IWorkspaceResourceManagerPalette** inOut) = 0;           // 39
  virtual WSResult GetWorkingPlanePalette(IWorkspaceSizeablePalette** inOut) = 0;                     // 40
  virtual WSResult GetDocumentContextMenu(IWorkspaceMenu** inOutMenu) = 0;                            // 41
  virtual WSResult GetObjectContextMenu(IWorkspaceMenu** inOutMenu) = 0;                              // 42
  virtual WSResult CopyPaletteLayout(IWorkspaceFile* source) = 0;                                     // 43
  virtual WSResult GetLastError(int32_t& status) = 0;                                                 // 44
  virtual WSResult GetMiscellaneousKey(int32_t index, uint8_t& code) = 0;                             // 45
  virtual WSResult SetMiscellaneousKey(int32_t index, uint8_t code) = 0;                              // 46
  virtual WSResult GetConstraintsKey(int32_t index, uint8_t& code) = 0;                               // 47
  virtual WSResult SetConstraintsKey(int32_t index, uint8_t code) = 0;                                // 48
  virtual WSResult GetKeyText(uint8_t code, TXString& text) = 0;                                      // 49
  virtual WSResult ConvertKeyCode(uint8_t code, uint8_t& windowsCode, bool& keypad) = 0;              // 50
  virtual WSResult GetWindowDockingNode(IXMLFileNode** outNode) = 0;                                  // 51
  virtual WSResult GetFloatingWindowsDockingNode(IXMLFileNode** outNode) = 0;                         // 52
};

}  // namespace Yardlow::Workspaces
