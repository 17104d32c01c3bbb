// What one migration knows: the earlier user folders that can serve as the
// source, the chosen source and the destination, the entries of the source
// per kind with the user's selection, the workspace options, the library
// path table and the two report texts; the copy operations the steps rest
// on. It finds the entries by walking the source's folders with the host's
// folder enumeration, for which it is itself the visitor.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "migrationmanager/PreferenceMigrator.h"

namespace MigrationManager {

struct SourceFolder {
  TXString name;  // shown in the wizard
  TXString path;  // the user folder, ending with a separator
  int32_t versionYear = 0;
};

// Entry kinds beyond the preference kinds 0-6.
enum : int32_t {
  kItemWorkspace = 7,
  kItemTemplate = 8,
  kItemFavorite = 9,
  kItemLibrary = 10,
  kItemPluginData = 11,
};

class CMigrationData : public Yardlow::Filing::IFolderContentListener {
 public:
  CMigrationData();
  ~CMigrationData() override = default;
  CMigrationData(const CMigrationData&) = delete;
  CMigrationData& operator=(const CMigrationData&) = delete;

  // The folder visitor.
  int32_t OnFolder(Yardlow::Filing::IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(Yardlow::Filing::IFileIdentifier* file, intptr_t, intptr_t) override;

  // Source folders.
  void FindSourceFolders();
  void AddSourceFolder(const TXString& path);
  int32_t FindSourceFolderIndex(const TXString& path) const;
  TXString GetSourceFolderPath() const;
  TXString GetDestinationFolder() const { return destinationFolder; }
  bool SetDestinationFolder(const TXString& path);
  TXString GetDestinationPath(const TXString& relative) const { return destinationFolder + relative; }
  void ResetDestinationFolder();
  // The path below the chosen source; false (and nothing cut) when the path
  // does not lie below it.
  bool MakeRelativeToSource(const TXString& path, TXString& relative) const;
  int32_t RefreshSourceFolders();
  bool IsUserFolder(const TXString& path);
  bool ContainsWorkspaces(const TXString& path);
  bool ContainsTemplates(const TXString& path);
  bool ContainsFavorites(const TXString& path);
  bool ContainsLibraries(const TXString& path);
  bool IsSourceSameAsDestination() const;
  bool HasSourceAndDestination() const { return GetSourceFolder() != nullptr && !destinationFolder.IsEmpty(); }

  // Entries.
  void ScanSourceFolder();
  static int32_t CountSelected(const std::vector<MigrationItem>& list);
  bool HasSelectedWorkspaces() const { return CountSelected(workspaceItems) > 0; }
  bool HasAnySelection() const;
  void ScanWorkspaces();
  void ScanTemplates();
  void ScanFavorites();
  void ScanLibraries();
  void ScanPluginData();
  void SetLibraryScanFilters(const TXString& userFolder);

  // Copies.
  int32_t MigrateEntry(const TXString& sourcePath, bool moveExistingAside);
  int32_t MigrateRelativeFile(const TXString& sourceRelative, const TXString& destinationRelative);
  int32_t MigrateRelativeFile(const TXString& relative) { return MigrateRelativeFile(relative, relative); }
  void MigratePluginDataFolder(const TXString& relativeFolder, int32_t encoding, bool recursive);
  void LoadLibraryPathTable();
  TXString GetPreferenceFilePath(int32_t kind, int32_t side, const TXString& sourceOverride = TXString(),
                                 const TXString& destinationOverride = TXString()) const;
  // The target of a source path: the chosen source's prefix replaced by the
  // destination; false when the path does not lie below the source.
  bool MapToDestination(const TXString& sourcePath, TXString& target) const;

  // Report.
  void AppendReportLine(const TXString& text);
  void AppendSummaryLine(const TXString& text);
  void AppendReportSection(const TXString& text);
  void ReportItemResult(int32_t error, const MigrationItem& item) { ReportItemResult(error, item.name); }
  void ReportItemResult(int32_t error, const TXString& name);
  void ReportCounts(int32_t migrated, int32_t failed);
  void ReportResultLine(int32_t error, const TXString& text);
  const TXString& GetSummaryReport() const { return summaryReport; }
  const TXString& GetDetailedReport() const { return detailedReport; }
  void ClearReports();

  // The first-run question (the registry flag and the host's alert).
  bool AskFirstRunMigration();

  // Folder and file names of a user folder.
  struct FolderNames {
    TXString workspaces, settings, preferencesFile, libraries, templates, defaults, favorites, passedOver;
  };
  const FolderNames& Names() const { return names; }
  TXString WorkspacesFolderOf(const TXString& user) const { return user + names.workspaces; }
  TXString TemplatesFolderOf(const TXString& user) const;
  TXString FavoritesFolderOf(const TXString& user) const;
  TXString LibrariesFolderOf(const TXString& user) const { return user + names.libraries; }
  const SourceFolder* GetSourceFolder() const;

  CPreferenceMigrator preferences;
  FolderNames names;
  int32_t scanMode = 0;
  bool scanFound = false;
  struct LibraryFilters {
    TXString excluded[2];
    TXString admittedXML[5];
  } libraryFilters;
  int32_t versionYear = 0;
  int32_t hostMajorVersion = 0;
  int32_t sourceVersionYear = 0;
  std::vector<SourceFolder> sourceFolders;
  int32_t sourceIndex = -1;
  int32_t loadedSourceIndex = -1;
  TXString destinationFolder;
  TXString currentUserFolder;
  std::vector<MigrationItem> workspaceItems, templateItems, favoriteItems, libraryItems, pluginDataItems;
  TXString scanWorkspaceFolder, scanTemplateFolder, scanFavoriteFolder, scanLibraryFolder;
  bool workspaceDefaultSelected = true;
  bool keepCustomShortcuts = true;
  bool addNewCommandsAndTools = true;
  bool removeLegacyItems = true;
  int32_t pluginDataEncoding = 0;
  std::vector<std::pair<TXString, TXString>> libraryPathTable;
  TXString summaryReport;
  TXString detailedReport;

 private:
  bool FolderTest(const TXString& folder, int32_t mode, bool recursive);
  void ScanInto(const TXString& folder, int32_t mode, bool recursive);
  bool IsAdmittedLibraryFile(const TXString& name, const TXString& path, const TXString& extension) const;
  void MigratePluginDataFile(Yardlow::Filing::IFileIdentifier* file);
};

// The host's version year of a major version number.
inline int32_t VersionYearOf(int32_t major) { return major + 1995; }
// "Software\Orvalle\Yardlow <v>[\extra]\General".
TXString GeneralKeyOf(int32_t version, const TXString& extra);
// A text of one of the host's string files, or the built-in text where the
// host has none.
TXString HostString(const char* file, const char* key, int mode);

}  // namespace MigrationManager
