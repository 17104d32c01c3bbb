// The menus of a workspace migration: where the running version's default
// workspaces have each new menu command and menu chunk, the new commands put
// at those places in a migrated workspace (or into a menu "New"), the items
// of regular menu chunks refreshed, and the menu items' and chunk items'
// keyboard shortcuts collected, assigned and set back to the defaults.
#pragma once

#include <cstdint>
#include <vector>

#include "YCOMPtr.h"
#include "migrationmanager/PluginRoot.h"
#include "migrationmanager/WorkspaceKeyMerger.h"
#include "workspaces/IWorkspaceFile.h"
#include "workspaces/IWorkspaceMenu.h"
#include "workspaces/IWorkspaceMenuChunk.h"
#include "workspaces/IWorkspaceMenuItem.h"

namespace MigrationManager {

// One entry of a menu: a menu item (kind 0) or a menu chunk (kinds 1 to 3).
struct MenuEntry {
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuItem> item;
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuChunk> chunk;
  int32_t kind = 0;
  uint32_t GetName(TXString& name) const { return item ? item->GetName(name) : chunk->GetName(name); }
  uint32_t GetUniversalName(TXString& name) const {
    return item ? item->GetUniversalName(name) : chunk->GetUniversalName(name);
  }
  uint32_t GetResourceManagerID(int16_t& id) const {
    return item ? item->GetResourceManagerID(id) : chunk->GetResourceManagerID(id);
  }
  // The item's submenu; null for a chunk or an item without one.
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> Submenu() const;
};
uint32_t ReadMenuEntry(Yardlow::Workspaces::IWorkspaceMenu* menu, int16_t index, MenuEntry& entry);

class CWorkspaceMenuMerger {
 public:
  using Menus = std::vector<YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu>>;
  explicit CWorkspaceMenuMerger(CMigrationData& data) : data(data) {}

  // Each takes a counted reference to the workspace and releases it.
  uint32_t CollectMenuLocations(Yardlow::Workspaces::IWorkspaceFile* file, std::vector<PluginItem>& commands);
  uint32_t MergeNewMenuItems(Yardlow::Workspaces::IWorkspaceFile* file, std::vector<PluginItem>& commands);
  uint32_t RefreshRegularChunks(Yardlow::Workspaces::IWorkspaceFile* file, const std::vector<PluginItem>& commands);
  uint32_t CollectMenuShortcuts(Yardlow::Workspaces::IWorkspaceFile* file, ShortcutTable& table,
                                UsedShortcutSet& used);
  uint32_t AssignNewMenuShortcuts(Yardlow::Workspaces::IWorkspaceFile* file, const ShortcutTable& defaults,
                                  const UsedShortcutSet& used, const std::vector<PluginItem>& commands);
  uint32_t ApplyDefaultMenuShortcuts(Yardlow::Workspaces::IWorkspaceFile* file, const ShortcutTable& defaults);

  // A menu item whose universal name is "-"; an index outside the menu or a
  // chunk is none.
  static bool IsSeparatorAt(Yardlow::Workspaces::IWorkspaceMenu* menu, int16_t index);
  // Identifiers of the entries before (after) index that are no separators,
  // nearest first.
  static std::vector<TXString> CollectItemsBefore(Yardlow::Workspaces::IWorkspaceMenu* menu, int16_t index);
  static std::vector<TXString> CollectItemsAfter(Yardlow::Workspaces::IWorkspaceMenu* menu, int16_t index);
  // The menus of the menu bar in order, then the document and the object
  // context menu (each when it can be had).
  static uint32_t ListAllMenus(Yardlow::Workspaces::IWorkspaceFile* file, Menus& menus);
  // The identifier of an item made for a new command: "menuitem." or
  // "menuchunk.", then the name, or the number when that is negative.
  static TXString NewItemIdentifier(const PluginItem& command);

  CMigrationData& data;

 private:
  uint32_t CollectMenuLocationsIn(Yardlow::Workspaces::IWorkspaceMenu* menu, const std::vector<TXString>& path,
                                  std::vector<PluginItem>& commands);
  uint32_t PlaceAtLocations(Yardlow::Workspaces::IWorkspaceFile* file, PluginItem& command);
  uint32_t PlaceInMenu(Yardlow::Workspaces::IWorkspaceFile* file, Yardlow::Workspaces::IWorkspaceMenu* menu,
                       PluginItem& command, const MenuItemLocation& location, size_t depth);
  uint32_t InsertMenuItemAt(Yardlow::Workspaces::IWorkspaceFile* file, Yardlow::Workspaces::IWorkspaceMenu* menu,
                            PluginItem& command, const MenuItemLocation& location);
  uint32_t InsertChunkAt(Yardlow::Workspaces::IWorkspaceFile* file, Yardlow::Workspaces::IWorkspaceMenu* menu,
                         PluginItem& command, const MenuItemLocation& location);
  uint32_t InsertBesideNeighbours(Yardlow::Workspaces::IWorkspaceFile* file, Yardlow::Workspaces::IWorkspaceMenu* menu,
                                  IYDUnknown* entry, int32_t kind, const MenuItemLocation& location);
  static int16_t FindInsertPosition(Yardlow::Workspaces::IWorkspaceMenu* menu, const MenuItemLocation& location);
  static uint32_t InsertSeparator(Yardlow::Workspaces::IWorkspaceFile* file, Yardlow::Workspaces::IWorkspaceMenu* menu,
                                  int16_t index);
  // Marks the command placed and reports it added to the menu (with no menu
  // name after a failure); answers the first failure.
  uint32_t Inserted(Yardlow::Workspaces::IWorkspaceMenu* menu, PluginItem& command, const MenuItemLocation& location,
                    const char* kind, uint32_t status);
};

}  // namespace MigrationManager
