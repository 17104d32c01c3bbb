// The plug-in scan of a workspace migration: the menu commands and tools
// that are new in the running host version or retired by it, and the menu
// commands with a regular menu chunk, from the script plug-in files, the
// registered menu-command extensions and the registered tool extensions.
#pragma once

#include <cstdint>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"

namespace MigrationManager {

// Where a new command or chunk stands in a default workspace: its entry
// there, the chain of menus down to it and its neighbours.
struct MenuItemLocation {
  TXString itemId, universalName;
  int16_t typeCode = 0;
  TXString title;
  // "MenuBar" and the menu bar menu's display name, or "DocumentContextMenu"
  // or "ObjectContextMenu"; then the submenus' display names.
  std::vector<TXString> menuPath;
  // Identifiers of the entries around it that are no separators, nearest first.
  std::vector<TXString> itemsBefore, itemsAfter;
  bool separatorBefore = false, separatorAfter = false;
};
// Where a new tool stands in a default workspace: the tool palette and
// tool set by name, the tool (or the tool whose pop-up group holds it).
struct ToolLocation {
  TXString paletteName, toolSetName;
  TXString anchorId;
  bool inPopup = false;
  TXString popupToolId;
  TXString universalName;
  int16_t typeCode = 0;
  TXString title;
};

struct PluginItem {
  TXString name;
  int16_t typeCode = 0;
  TXString title;
  TXString key;
  int32_t chunkKind = 0;
  bool placed = false;
  std::vector<TXString> chunkItems;
  std::vector<MenuItemLocation> menuLocations;
  std::vector<ToolLocation> toolLocations;
};

// Categories of items that have no place in a workspace.
bool IsRejectedCategory(const TXString& category);

class PluginRoot : public Yardlow::Filing::IFolderContentListener {
 public:
  PluginRoot();
  ~PluginRoot() override = default;
  int32_t OnFolder(Yardlow::Filing::IFolderIdentifier* folder, intptr_t, intptr_t) override;
  int32_t OnFile(Yardlow::Filing::IFileIdentifier* file, intptr_t, intptr_t) override;

  // Appends to the lists (running it twice lists every item twice).
  void Scan();
  void ScanMenuCommands();
  void ScanTools();

  uint8_t hostVersion = 0;
  std::vector<PluginItem> newMenuCommands, retiredMenuCommands, newTools, retiredTools, menuChunkCommands;

 private:
  // Lists one script file whose header record the host has read.
  void List(Yardlow::Filing::IFileIdentifier* file, const uint8_t* info);
};

}  // namespace MigrationManager
