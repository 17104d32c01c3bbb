// The tools of a workspace migration: where the running version's default
// workspaces have each new tool, the new tools put at those places in a
// migrated workspace (or into the tool set "New Tools"), and the tools'
// keyboard shortcuts collected, assigned to new tools and set back to the
// default workspaces' when customized shortcuts are not kept.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "migrationmanager/PluginRoot.h"

#include "migrationmanager/WorkspaceKeyMerger.h"
#include "workspaces/IWorkspaceFile.h"
#include "workspaces/IWorkspaceTool.h"

namespace MigrationManager {

class CWorkspaceToolMerger {
 public:
  explicit CWorkspaceToolMerger(CMigrationData& data) : data(data) {}
  // Each takes a counted reference to the workspace and releases it.
  uint32_t CollectToolLocations(Yardlow::Workspaces::IWorkspaceFile* file, std::vector<PluginItem>& tools);
  uint32_t MergeNewTools(Yardlow::Workspaces::IWorkspaceFile* file, std::vector<PluginItem>& tools);
  uint32_t AssignNewToolShortcuts(Yardlow::Workspaces::IWorkspaceFile* file, const ShortcutTable& defaults,
                                  const UsedShortcutSet& used, const std::vector<PluginItem>& tools);
  // One location of one new tool; its failures end the look at that
  // location only.
  void PlaceToolAtLocation(Yardlow::Workspaces::IWorkspaceFile* file, PluginItem& tool,
                           const ToolLocation& location);
  // "tool." then the name, or the number when the tool has no name.
  static TXString NewToolIdentifier(const PluginItem& tool);
  uint32_t CollectToolShortcuts(Yardlow::Workspaces::IWorkspaceFile* file, ShortcutTable& table,
                                UsedShortcutSet& used);
  uint32_t ApplyDefaultToolShortcuts(Yardlow::Workspaces::IWorkspaceFile* file, const ShortcutTable& table);

  // Every tool of every tool set of every tool palette, each pop-up member
  // right after its tool; the first failing call ends the walk.
  static uint32_t VisitTools(Yardlow::Workspaces::IWorkspaceFile* file,
                             const std::function<uint32_t(Yardlow::Workspaces::IWorkspaceTool*)>& visit);
  // The tool's shortcut as a record; a tool without one gives an unassigned
  // record and 0.
  static uint32_t ReadToolShortcut(Yardlow::Workspaces::IWorkspaceTool* tool, ShortcutRecord& record);

  CMigrationData& data;
};

}  // namespace MigrationManager
