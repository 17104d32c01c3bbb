// The tools' keyboard shortcuts of a workspace migration: collected from a
// workspace into a shortcut table, and set back to the default workspaces'
// when customized shortcuts are not kept.
#pragma once

#include <cstdint>
#include <functional>

#include "migrationmanager/WorkspaceKeyMerger.h"
#include "workspaces/IWorkspaceFile.h"
#include "workspaces/IWorkspaceTool.h"

namespace MigrationManager {

class CWorkspaceToolMerger {
 public:
  explicit CWorkspaceToolMerger(CMigrationData& data) : data(data) {}
  // Both take a counted reference to the workspace and release it.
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
