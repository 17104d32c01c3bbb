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

// Where a new command stands in a default workspace, and where a new tool
// stands; filled by the workspace merge.
struct MenuItemLocation {
  TXString identifier, universalName;
  int16_t typeCode = 0;
  TXString title;
  std::vector<TXString> menuPath;
  bool separatorBefore = false, separatorAfter = false;
  std::vector<TXString> itemsBefore, itemsAfter;
};
struct ToolLocation {
  TXString identifier;
  std::vector<TXString> toolSetPath;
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
};

}  // namespace MigrationManager
