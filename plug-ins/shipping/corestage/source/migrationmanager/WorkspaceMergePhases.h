// The phases through which a workspace migration drives its three mergers
// (menus, tools, special and constraint keys), and the recording of where a
// new menu command or chunk stands in a default workspace. Each phase takes
// a counted reference to the workspace and releases it, hands each step a
// reference of its own and answers 0 or the first step's failure.
#pragma once

#include <cstdint>
#include <vector>

#include "migrationmanager/PluginRoot.h"
#include "migrationmanager/WorkspaceKeyMerger.h"
#include "workspaces/IWorkspaceFile.h"
#include "workspaces/IWorkspaceMenu.h"
#include "workspaces/IWorkspaceMenuChunk.h"
#include "workspaces/IWorkspaceMenuItem.h"

namespace MigrationManager {

class CWorkspaceMenuMerger;
class CWorkspaceToolMerger;

// The three mergers, in the order the phases use them.
struct WorkspaceMergers {
  CWorkspaceMenuMerger& menu;
  CWorkspaceToolMerger& tool;
  CWorkspaceKeyMerger& key;
};

uint32_t PlaceNewItems(WorkspaceMergers& mergers, Yardlow::Workspaces::IWorkspaceFile* file,
                       std::vector<PluginItem>& newMenuCommands, std::vector<PluginItem>& newTools);
uint32_t CollectLocations(WorkspaceMergers& mergers, Yardlow::Workspaces::IWorkspaceFile* file,
                          std::vector<PluginItem>& newMenuCommands, std::vector<PluginItem>& newTools);
uint32_t CollectShortcuts(WorkspaceMergers& mergers, Yardlow::Workspaces::IWorkspaceFile* file, ShortcutTable& table,
                          UsedShortcutSet& used);
uint32_t RefreshChunks(WorkspaceMergers& mergers, Yardlow::Workspaces::IWorkspaceFile* file,
                       const std::vector<PluginItem>& chunkCommands);
uint32_t AssignNewShortcuts(WorkspaceMergers& mergers, Yardlow::Workspaces::IWorkspaceFile* file,
                            const ShortcutTable& defaults, const UsedShortcutSet& used,
                            const std::vector<PluginItem>& newMenuCommands, const std::vector<PluginItem>& newTools);
uint32_t ApplyDefaultShortcuts(WorkspaceMergers& mergers, Yardlow::Workspaces::IWorkspaceFile* file,
                               const ShortcutTable& defaults);

// The place of a default workspace's menu item (chunk) at index in its
// parent menu, recorded with the first new command it names. Both
// references are counted and released; an entry that cannot be read or
// matched changes nothing.
void RecordMenuItemLocation(CWorkspaceMenuMerger& merger, Yardlow::Workspaces::IWorkspaceMenu* parent,
                            Yardlow::Workspaces::IWorkspaceMenuItem* item, const std::vector<TXString>& path,
                            int16_t count, int16_t index, std::vector<PluginItem>& newMenuCommands);
void RecordMenuChunkLocation(CWorkspaceMenuMerger& merger, Yardlow::Workspaces::IWorkspaceMenu* parent,
                             Yardlow::Workspaces::IWorkspaceMenuChunk* chunk, const std::vector<TXString>& path,
                             int16_t count, int16_t index, std::vector<PluginItem>& newMenuCommands);

}  // namespace MigrationManager
