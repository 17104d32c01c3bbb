// One migration: the data, the wizard, the progress dialog of the run and
// the run itself (the order of the steps, progress, cancel, the report's head
// and tail lines and the host calls around the data steps).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "migrationmanager/MigrationData.h"
#include "migrationmanager/PluginRoot.h"
#include "migrationmanager/WorkspaceKeyMerger.h"
#include "migrationmanager/WorkspaceMenuMerger.h"
#include "migrationmanager/WorkspaceMergePhases.h"
#include "migrationmanager/WorkspaceToolMerger.h"
#include "ydfc/tools/CProgressDlg.h"

namespace MigrationManager {

class CDlgMigrationManager;

class CMigrationController {
 public:
  CMigrationController();
  ~CMigrationController();
  CMigrationController(const CMigrationController&) = delete;
  CMigrationController& operator=(const CMigrationController&) = delete;

  int32_t RunWizard();
  bool ShouldReloadWorkspace() const;
  void RunMigration();

  void WriteMigrationSummary();
  void WriteWorkspaceOptions();
  void MigratePreferences();
  void MigrateWorkspaces();
  int32_t MigrateWorkspace(size_t index);  // into data.workspaceItems
  // XML clean-ups of a workspace copy.
  int32_t WalkWorkspaceElements(Yardlow::Filing::IXMLFileNode* root, const TXString& name);
  int32_t FixWorkspaceNode(Yardlow::Filing::IXMLFileNode* node);
  int32_t RenumberChunkResourceIds(Yardlow::Filing::IFileIdentifier* file);
  // The Resource Manager palette's children from the running version's
  // default workspaces.
  void ReadDefaultWorkspaces();
  void RemoveLegacyMenuItems(Yardlow::Filing::IXMLFile* xml);
  void RemoveLegacyTools(Yardlow::Filing::IXMLFile* xml);
  void RemoveEmptyMenu(Yardlow::Filing::IXMLFile* xml, Yardlow::Filing::IXMLFileNode* items);
  void KeepResourceManagerPalette(Yardlow::Filing::IXMLFile* xml);
  int32_t RenameWorkspaceItem(Yardlow::Filing::IXMLFileNode* node, const TXString& identifier);
  TXString DisplayNameOfNode(Yardlow::Filing::IXMLFileNode* node);
  void ReportEmptyMenuRemoved(const TXString& displayName);
  // The "Cloud" menu on the menu bar of an open workspace.
  uint32_t EnsureCloudMenu(Yardlow::Workspaces::IWorkspaceFile* file);
  void MigrateTemplates();
  void MigrateFavorites();
  void MigrateLibraries();
  void MigratePluginData();

  // The data first: it is destroyed last, after everything that uses it.
  CMigrationData data;
  std::unique_ptr<CDlgMigrationManager> wizard;
  PluginRoot plugins;
  YDFC::Tools::CProgressDlg progress;
  bool cancelled = false;
  int32_t totalSteps = 0;
  int32_t workspaceCount = 0, selectedWorkspaceCount = 0;
  CWorkspaceMenuMerger menuMerger{data};
  CWorkspaceToolMerger toolMerger{data};
  CWorkspaceKeyMerger keyMerger{data};
  WorkspaceMergers mergers{menuMerger, toolMerger, keyMerger};
  // The shortcuts of the default workspaces.
  ShortcutTable shortcutTable;
  UsedShortcutSet usedShortcuts;
  std::vector<std::pair<TXString, TXString>> specialCaseIds;
  bool hasResourceManager = false;
  std::vector<std::pair<TXString, TXString>> resourceManagerEntries;
  struct KindCount {
    int32_t size = 0, selected = 0;
  } preferenceCount, templateCount, favoriteCount, libraryCount, pluginDataCount;

 private:
  // The loop shared by templates, favourites and libraries.
  void MigrateFileList(std::vector<MigrationItem>& list, const KindCount& count, const char* startLine,
                       const char* progressFormat, const char* finishLine);
  // The entries of a step: progress text and step per selected entry, the
  // entry's report line, the cancel state after it. With sticky set, the
  // first failure's code stands for every later entry, which is not tried.
  struct Counts {
    int32_t migrated = 0, failed = 0;
  };
  Counts RunSelected(const std::vector<MigrationItem>& list, int32_t selected, const TXString& format, bool sticky,
                     const std::function<int32_t(const MigrationItem&)>& migrate);
  double Share(int32_t units) const { return totalSteps > 0 ? units * 100.0 / totalSteps : 0; }
  void ReadCancel() { cancelled = progress.IsCancelled(); }
};

}  // namespace MigrationManager
