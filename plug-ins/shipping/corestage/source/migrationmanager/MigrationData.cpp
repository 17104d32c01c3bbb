#include "migrationmanager/MigrationData.h"

#include <cstring>
#include <map>
#include <string>

#include "HostQuery.h"
#include "HostServices.h"
#include "IMigrationManagerSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Win32Registry.h"
#include "migrationmanager/MigrationUtilities.h"

namespace MigrationManager {

using namespace Yardlow::Filing;
using namespace Utility;

namespace {

constexpr const char* kFolderStrings = "Yardlow/Strings/210 Folder.ydstrings";
constexpr const char* kMiscStrings = "Yardlow/Strings/1001 Misc and Filenames.ydstrings";
constexpr const char* kWindowsStrings = "Yardlow/Strings/7500 Converted Windows resource strings.ydstrings";
constexpr const char* kWorkgroupStrings = "Workspace Editor/Strings/11002 WorkspacesDialog.ydstrings";
constexpr const char* kSelectSimilarStrings = "Select Similar/Strings/14511 File Preferences.ydstrings";

// The host's folder and file names where its string files have none.
const std::map<std::string, const char*>& BuiltInStrings() {
  static const std::map<std::string, const char*> table = {
      {std::string(kFolderStrings) + "#1", "Workspaces"},
      {std::string(kFolderStrings) + "#2", "Plug-ins"},
      {std::string(kFolderStrings) + "#3", "Data"},
      {std::string(kFolderStrings) + "#6", "Templates"},
      {std::string(kFolderStrings) + "#11", "Settings"},
      {std::string(kFolderStrings) + "#12", "Libraries"},
      {std::string(kFolderStrings) + "#13", "Defaults"},
      {std::string(kFolderStrings) + "#56", "Plants"},
      {std::string(kFolderStrings) + "#57", "Plant Database"},
      {std::string(kFolderStrings) + "#58", "Favorites"},
      {std::string(kFolderStrings) + "#59", "Reports"},
      {std::string(kFolderStrings) + "#99", "Worksheets"},
      {std::string(kFolderStrings) + "#110", "Title Blocks"},
      {std::string(kFolderStrings) + "#114", "Sheet Borders"},
      {std::string(kMiscStrings) + "#23", "_Backup"},
      {std::string(kMiscStrings) + "#31", "Yardlow Preferences.xml"},
      {std::string(kWorkgroupStrings) + "#27", "Workgroup"},
      {std::string(kSelectSimilarStrings) + "#2", "Select Similar"},
  };
  return table;
}

// Entry kinds the file callback appends per scan mode, or what it finds.
enum ScanMode : int32_t {
  kScanWorkspaces = 0,
  kScanTemplates = 1,
  kScanFavorites = 2,
  kScanLibraries = 3,
  kTestWorkspaces = 4,
  kTestTemplates = 5,
  kTestLibraries = 6,
  kTestFavorites = 7,
  kCopyPluginData = 8,
};

TXString ReportText(const char* key) { return TXModuleStringResource("MigrationManager-Reports", key, 2); }

constexpr const char* kSeparator = "/";

// A folder below a user folder; empty when a name is missing, so that a
// kind never stands for the folder above its own.
TXString Joined(const TXString& base, std::initializer_list<TXString> parts) {
  if (base.IsEmpty()) return TXString();
  TXString out = base;
  bool first = true;
  for (const TXString& part : parts) {
    if (part.IsEmpty()) return TXString();
    if (!first) out += kSeparator;
    out += part;
    first = false;
  }
  return out;
}

}  // namespace

TXString HostString(const char* file, const char* key, int mode) {
  TXResourceString text(file, key, mode);
  TXString out = text.GetText();
  if (!out.IsEmpty()) return out;
  auto it = BuiltInStrings().find(std::string(file) + "#" + key);
  return it == BuiltInStrings().end() ? TXString() : TXString(it->second);
}

TXString GeneralKeyOf(int32_t version, const TXString& extra) {
  TXString key("Software\\Orvalle\\Yardlow ");
  key += TXString::FromInt64(version);
  if (!extra.IsEmpty()) key += TXString("\\") + extra;
  key += TXString("\\General");
  return key;
}

CMigrationData::CMigrationData() : preferences(this) {
  names.workspaces = HostString(kFolderStrings, "1", 2);
  names.settings = HostString(kFolderStrings, "11", 2);
  names.preferencesFile = HostString(kMiscStrings, "31", 2);
  names.libraries = HostString(kFolderStrings, "12", 2);
  names.templates = HostString(kFolderStrings, "6", 2);
  names.defaults = HostString(kFolderStrings, "13", 2);
  names.favorites = HostString(kFolderStrings, "58", 2);
  names.passedOver = HostString(kMiscStrings, "23", 2);
  hostMajorVersion = HostMajorVersion();
  versionYear = VersionYearOf(hostMajorVersion);
  ResetDestinationFolder();
  FindSourceFolders();
  if (!sourceFolders.empty()) sourceIndex = 0;
  workspaceDefaultSelected =
      !TXModuleStringResource("MigrationManager-Misc", "WorkspaceDefaultOption_0=NotSelected_1=Selected", 2)
           .Equal(TXString("0"));
}

void CMigrationData::ResetDestinationFolder() {
  YCOMPtr<IFolderIdentifier> user = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!user) return;
  if (user->SetBySpecifier(12, true, TXString()) != 0) return;
  TXString path;
  if (user->GetFullPath(path) != 0) return;
  destinationFolder = path;
  currentUserFolder = destinationFolder;
}

bool CMigrationData::SetDestinationFolder(const TXString& path) {
  destinationFolder = path;
  return true;
}

namespace {

// A text value of at most 2048 bytes, or false.
bool ReadRegistryText(HKEY key, const TXString& name, TXString& out) {
  uint8_t buffer[2048 + 2] = {};
  uint32_t size = 2048, type = 0;
  if (RegQueryValueEx(key, name.GetData(), nullptr, &type, buffer, &size) != ERROR_SUCCESS || type != REG_SZ)
    return false;
  // Up to the value's zero unit.
  out = TXString(std::u16string(reinterpret_cast<const char16_t*>(buffer), size / 2));
  return true;
}

}  // namespace

void CMigrationData::FindSourceFolders() {
  TXString extra = HostString(kWindowsStrings, "RegKeyExtra", 1);
  TXString workgroup = HostString(kWorkgroupStrings, "27", 2);
  for (int32_t v = hostMajorVersion - 1; v >= hostMajorVersion - 10 && v > 0; --v) {
    const int32_t year = VersionYearOf(v);
    std::vector<TXString> keys{GeneralKeyOf(v, TXString())};
    if (!extra.IsEmpty()) keys.push_back(GeneralKeyOf(v, extra));
    for (const TXString& keyPath : keys) {
      HKEY key = nullptr;
      if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath.GetData(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
      TXString path;
      if (ReadRegistryText(key, TXString("User Folder"), path) && IsUserFolder(path))
        sourceFolders.push_back({TXString("Yardlow ") + TXString::FromInt64(year), path, year});
      for (int n = 0;; ++n) {
        TXString value;
        if (!ReadRegistryText(key, TXString("Workgroup Folder ") + TXString::FromInt64(n), value)) break;
        if (IsUserFolder(value))
          sourceFolders.push_back(
              {TXString("Yardlow ") + TXString::FromInt64(year) + TXString(" - ") + workgroup, value, year});
      }
      RegCloseKey(key);
    }
  }
}

void CMigrationData::AddSourceFolder(const TXString& path) {
  if (FindSourceFolderIndex(path) < 0) sourceFolders.push_back({GetFullNameFromPath(path), path, 0});
  sourceIndex = FindSourceFolderIndex(path);
}

int32_t CMigrationData::FindSourceFolderIndex(const TXString& path) const {
  for (size_t i = 0; i < sourceFolders.size(); ++i)
    if (sourceFolders[i].path.EqualNoCase(path)) return int32_t(i);
  return -1;
}

const SourceFolder* CMigrationData::GetSourceFolder() const {
  if (sourceIndex < 0 || size_t(sourceIndex) >= sourceFolders.size()) return nullptr;
  return &sourceFolders[size_t(sourceIndex)];
}

TXString CMigrationData::GetSourceFolderPath() const {
  const SourceFolder* source = GetSourceFolder();
  return source ? source->path : TXString();
}

bool CMigrationData::MakeRelativeToSource(const TXString& path, TXString& relative) const {
  relative.Clear();
  return CutFolderPrefix(path, GetSourceFolderPath(), relative);
}

int32_t CMigrationData::RefreshSourceFolders() {
  FindSourceFolders();
  sourceIndex = sourceFolders.empty() ? -1 : 0;
  return sourceFolders.empty() ? -1 : 0;
}

bool CMigrationData::FolderTest(const TXString& folder, int32_t mode, bool recursive) {
  YCOMPtr<IFolderIdentifier> id = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  bool exists = false;
  if (!id || id->Set(folder) != 0 || id->ExistsOnDisk(exists) != 0 || !exists) return false;
  scanMode = mode;
  scanFound = false;
  id->EnumerateContents(this, recursive);
  return scanFound;
}

void CMigrationData::ScanInto(const TXString& folder, int32_t mode, bool recursive) {
  YCOMPtr<IFolderIdentifier> id = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!id || id->Set(folder) != 0) return;
  scanMode = mode;
  id->EnumerateContents(this, recursive);
}

TXString CMigrationData::TemplatesFolderOf(const TXString& user) const {
  return user + names.libraries + kSeparator + names.defaults + kSeparator + names.templates;
}

TXString CMigrationData::FavoritesFolderOf(const TXString& user) const {
  return user + names.libraries + kSeparator + names.favorites;
}

bool CMigrationData::ContainsWorkspaces(const TXString& path) {
  return FolderTest(WorkspacesFolderOf(path), kTestWorkspaces, false);
}
bool CMigrationData::ContainsTemplates(const TXString& path) {
  return FolderTest(TemplatesFolderOf(path), kTestTemplates, false);
}
bool CMigrationData::ContainsFavorites(const TXString& path) {
  return FolderTest(FavoritesFolderOf(path), kTestFavorites, false);
}
bool CMigrationData::ContainsLibraries(const TXString& path) {
  SetLibraryScanFilters(path);
  return FolderTest(LibrariesFolderOf(path), kTestLibraries, true);
}

bool CMigrationData::IsUserFolder(const TXString& path) {
  if (path.IsEmpty()) return false;
  return preferences.HasPreferenceData(path) || ContainsWorkspaces(path) || ContainsTemplates(path) ||
         ContainsFavorites(path) || ContainsLibraries(path);
}

bool CMigrationData::IsSourceSameAsDestination() const {
  const SourceFolder* source = GetSourceFolder();
  return source && source->path.EqualNoCase(destinationFolder);
}

void CMigrationData::SetLibraryScanFilters(const TXString& user) {
  TXString d = user + names.libraries + kSeparator + names.defaults + kSeparator;
  libraryFilters.excluded[0] = d + names.templates;
  libraryFilters.excluded[1] = user + names.libraries + kSeparator + names.favorites;
  const char* admitted[] = {"59", "110", "99", "114"};
  for (int i = 0; i < 4; ++i) libraryFilters.admittedXML[i] = d + HostString(kFolderStrings, admitted[i], 2);
  libraryFilters.admittedXML[4] = d + TXString("DWG_DXF");
}

int32_t CMigrationData::CountSelected(const std::vector<MigrationItem>& list) {
  int32_t n = 0;
  for (const MigrationItem& item : list) n += item.selected ? 1 : 0;
  return n;
}

bool CMigrationData::HasAnySelection() const {
  for (const auto* list : {&preferences.items, &workspaceItems, &templateItems, &favoriteItems, &libraryItems,
                           &pluginDataItems})
    if (CountSelected(*list) > 0) return true;
  return false;
}

void CMigrationData::ScanSourceFolder() {
  const SourceFolder* source = GetSourceFolder();
  sourceVersionYear = source ? source->versionYear : 0;
  TXString user = GetSourceFolderPath();
  scanWorkspaceFolder = WorkspacesFolderOf(user);
  scanTemplateFolder = TemplatesFolderOf(user);
  scanFavoriteFolder = FavoritesFolderOf(user);
  scanLibraryFolder = LibrariesFolderOf(user);
  preferences.BuildItemList();
  ScanWorkspaces();
  ScanTemplates();
  ScanFavorites();
  ScanLibraries();
  ScanPluginData();
}

void CMigrationData::ScanWorkspaces() {
  workspaceItems.clear();
  ScanInto(scanWorkspaceFolder, kScanWorkspaces, false);
}
void CMigrationData::ScanTemplates() {
  templateItems.clear();
  ScanInto(scanTemplateFolder, kScanTemplates, false);
}
void CMigrationData::ScanFavorites() {
  favoriteItems.clear();
  ScanInto(scanFavoriteFolder, kScanFavorites, false);
}
void CMigrationData::ScanLibraries() {
  libraryItems.clear();
  SetLibraryScanFilters(GetSourceFolderPath());
  ScanInto(scanLibraryFolder, kScanLibraries, true);
}

void CMigrationData::ScanPluginData() {
  pluginDataItems.clear();
  YCOMPtr<Yardlow::MigrationManager::IMigrationManagerSupport> support =
      QueryHostInterface<Yardlow::MigrationManager::IMigrationManagerSupport>(IID_IMigrationManagerSupport);
  if (!support) return;
  TXStringArray participants;
  if (support->GetParticipantNames(participants) != 0) return;
  for (size_t i = 0; i < participants.GetSize(); ++i)
    pluginDataItems.push_back({participants[i], TXString(), true, kItemPluginData});
}

bool CMigrationData::IsAdmittedLibraryFile(const TXString& name, const TXString& path,
                                           const TXString& extension) const {
  TXString parent = ToBackslashesCopy(path);
  int64_t slash = parent.ReverseFind('\\');
  parent = slash < 0 ? TXString() : GetFullNameFromPath(parent.Left(size_t(slash)));
  if (parent.EqualNoCase(names.passedOver)) return false;
  if (!extension.Equal(TXString("ydx")) && !extension.Equal(TXString("xml")) && !extension.Equal(TXString("lnk")))
    return false;
  for (const TXString& excluded : libraryFilters.excluded)
    if (!excluded.IsEmpty() && path.Find(excluded) >= 0) return false;
  if (!name.IsEmpty() && name.GetAt(size_t(0)) == u'.') return false;
  if (extension.Equal(TXString("xml"))) {
    for (const TXString& admitted : libraryFilters.admittedXML)
      if (!admitted.IsEmpty() && path.GetLength() >= admitted.GetLength() &&
          path.Left(admitted.GetLength()).EqualNoCase(admitted))
        return true;
    return false;
  }
  return true;
}

int32_t CMigrationData::OnFile(IFileIdentifier* file, intptr_t, intptr_t) {
  if (!file) return 0;
  if (scanMode == kCopyPluginData) {
    MigratePluginDataFile(file);
    return 0;
  }
  TXString name, path, extension;
  if (GetFileNameAndPath(file, name, path) != 0) return 0;
  if (file->GetFileExtension(extension) != 0) extension.Clear();
  extension.MakeLower();
  const bool workspace = extension.Equal(TXString("ydw"));
  const bool link = extension.Equal(TXString("lnk"));
  const bool stationery = extension.Equal(TXString("sta")) || link;
  const bool document = extension.Equal(TXString("ydx")) || link;
  auto found = [this]() {
    scanFound = true;
    return 1;
  };
  switch (scanMode) {
    case kScanWorkspaces:
      if (workspace) workspaceItems.push_back({name, path, workspaceDefaultSelected, kItemWorkspace});
      break;
    case kTestWorkspaces:
      if (workspace) return found();
      break;
    case kScanTemplates:
      if (stationery) templateItems.push_back({name, path, true, kItemTemplate});
      break;
    case kTestTemplates:
      if (stationery) return found();
      break;
    case kScanFavorites:
      if (document) favoriteItems.push_back({name, path, true, kItemFavorite});
      break;
    case kTestFavorites:
      if (document) return found();
      break;
    case kScanLibraries:
      if (IsAdmittedLibraryFile(name, path, extension)) libraryItems.push_back({name, path, true, kItemLibrary});
      break;
    case kTestLibraries:
      if (IsAdmittedLibraryFile(name, path, extension)) return found();
      break;
    default:
      break;
  }
  return 0;
}

// ---- the report ----

void CMigrationData::AppendReportLine(const TXString& text) {
  detailedReport += ReportTimeStamp();
  detailedReport += text;
  detailedReport += "\n";
}

void CMigrationData::AppendSummaryLine(const TXString& text) {
  summaryReport += text;
  summaryReport += "\n";
}

void CMigrationData::AppendReportSection(const TXString& text) {
  AppendSummaryLine(text);
  AppendReportLine(text);
}

void CMigrationData::ReportItemResult(int32_t error, const TXString& name) {
  TXString label = ReportText(error != 0 ? "Migration failed: " : "Migrated: ");
  AppendSummaryLine(TXString("\t") + label + name);
  AppendReportLine(label + name);
}

void CMigrationData::ReportResultLine(int32_t error, const TXString& text) {
  AppendReportLine(ReportText(error != 0 ? "Migration failed: " : "Migrated: ") + text);
}

void CMigrationData::ReportCounts(int32_t migrated, int32_t failed) {
  if (migrated > 0) {
    TXString line = ReportText("Number of migrated files: ") + TXString::FromInt64(migrated);
    AppendSummaryLine(TXString("\t") + line);
    AppendReportLine(line);
  }
  if (failed > 0) {
    TXString line = ReportText("Number of failures: ") + TXString::FromInt64(failed);
    AppendSummaryLine(TXString("\t") + line);
    AppendReportLine(line);
  }
}

void CMigrationData::ClearReports() {
  summaryReport.Clear();
  detailedReport.Clear();
}

// ---- the copies ----

bool CMigrationData::MapToDestination(const TXString& sourcePath, TXString& target) const {
  TXString relative;
  if (destinationFolder.IsEmpty() || !MakeRelativeToSource(sourcePath, relative)) return false;
  target = destinationFolder + relative;
  return true;
}

int32_t CMigrationData::MigrateEntry(const TXString& sourcePath, bool moveExistingAside) {
  YCOMPtr<IFileIdentifier> source = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!source) return 1;
  int32_t e = source->Set(sourcePath);
  TXString target;
  // Only a path below the source has a place in the destination; the rest
  // is reported and left.
  if (e == 0 && !MapToDestination(sourcePath, target)) {
    AppendReportLine(ReportText("Skipped_OutsideFolder") + sourcePath);
    e = 1;
  }
  if (e == 0 && !libraryPathTable.empty()) {
    // The table's texts separate folders with "\", and the paths here with
    // "/": searched as they stand, no pair would ever apply and the
    // libraries would land in their old folders. So the first pair is
    // found in the path's "\" form (same length, same places), and only the
    // text it matched is replaced, by its "to" in this platform's form;
    // the rest of the path is left as it was.
    const TXString searched = ToBackslashesCopy(target);
    for (const auto& [from, to] : libraryPathTable) {
      const int64_t at = searched.Find(from);
      if (at < 0) continue;
      TXString replacement = to;
      replacement.Replace(TXString("\\"), TXString(kSeparator));
      target = target.Left(size_t(at)) + replacement + target.Mid(size_t(at) + from.GetLength());
      break;
    }
  }
  if (e == 0) target.Replace(TXString("/Bibliotheken/Vorgaben/"), TXString("/Bibliotheken/Attribute und Vorgaben/"));
  TXString below;
  if (e == 0 && !CutFolderPrefix(target, destinationFolder, below)) {
    AppendReportLine(ReportText("Skipped_OutsideFolder") + target);
    e = 1;
  }
  YCOMPtr<IFileIdentifier> destination = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (e == 0 && !destination) e = 1;
  if (e == 0) e = destination->Set(target);
  if (e != 0) return e;
  destination->AddRef();
  MakeFreeVariantName(destination.Get(), moveExistingAside);
  TXString extension;
  e = destination->GetFileExtension(extension);
  if (e != 0) return e;
  extension.MakeLower();
  {
    IFolderIdentifier* folder = nullptr;
    e = destination->GetFolder(&folder);
    bool exists = false;
    if (e == 0 && folder) e = folder->ExistsOnDisk(exists);
    if (e == 0 && folder && !exists) e = folder->CreateOnDisk();
    if (folder) folder->Release();
    if (e != 0) return e;
  }
  if (extension.IsEmpty()) {
    e = destination->SetFileExtension(TXString("txt"));
    if (e == 0) e = source->DuplicateOnDisk(destination.Get(), true);
  } else if (extension.Equal(TXString("txt")) || extension.Equal(TXString("xml"))) {
    e = source->DuplicateOnDisk(destination.Get(), true);
  } else if (extension.Equal(TXString("ydx")) || extension.Equal(TXString("sta")) ||
             extension.Equal(TXString("lnk"))) {
    TXString leadsTo = HostRequestText(sourcePath);
    if (leadsTo.EqualNoCase(sourcePath)) {
      // No error crosses the host call: its false answer is the conversion's
      // failure, and an entry the host did not convert is not reported as
      // migrated (here and for a shortcut's target below).
      if (!gSDK || !gSDK->ConvertDocumentFile(source.Get(), destination.Get())) e = 1;
    } else if (HostRequestFlag(&leadsTo)) {
      e = DuplicateFileCreatingFolder(source.Detach(), destination.Detach());
    } else {
      YCOMPtr<IFileIdentifier> linked = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
      e = linked ? linked->Set(leadsTo) : 1;
      if (e != 0) return e;
      if (target.GetLength() >= 4 && target.Right(4).EqualNoCase(TXString(".lnk"))) {
        target.Truncate(target.GetLength() - 4);
        // A failing set is the entry's answer, but the target is converted
        // all the same (below only ever turns e to 1, never clears it).
        e = destination->Set(target);
      }
      destination->AddRef();
      MakeFreeVariantName(destination.Get(), moveExistingAside);
      if (!gSDK || !gSDK->ConvertDocumentFile(linked.Get(), destination.Get())) e = 1;
    }
  }
  return e;
}

int32_t CMigrationData::MigrateRelativeFile(const TXString& sourceRelative, const TXString& destinationRelative) {
  int32_t e = 1;
  // A relative path that climbs out of its folder is not copied.
  if (IsContainedRelativePath(sourceRelative) && IsContainedRelativePath(destinationRelative))
    e = CopyFileCreatingFolder(GetSourceFolderPath() + sourceRelative, destinationFolder + destinationRelative);
  ReportItemResult(e, sourceRelative);
  return e;
}

void CMigrationData::MigratePluginDataFolder(const TXString& relativeFolder, int32_t encoding, bool recursive) {
  if (!GetSourceFolder() || !IsContainedRelativePath(relativeFolder)) return;
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folder || folder->Set(GetSourceFolderPath() + relativeFolder) != 0) return;
  scanMode = kCopyPluginData;
  pluginDataEncoding = encoding;
  folder->EnumerateContents(this, recursive);
}

void CMigrationData::MigratePluginDataFile(IFileIdentifier* file) {
  TXString extension, path;
  if (file->GetFileExtension(extension) != 0) extension.Clear();
  extension.MakeLower();
  if (file->GetFileFullPath(path) != 0) return;
  if (extension.IsEmpty() || extension.Equal(TXString("txt"))) {
    TXString target;
    if (!MapToDestination(path, target)) return;
    if (CopyFileCreatingFolder(path, target) == 0) ConvertTextFileEncoding(target, pluginDataEncoding, 3, true);
  } else if (extension.Equal(TXString("ydx"))) {
    TXString relative;
    if (!MakeRelativeToSource(path, relative)) return;
    if (relative.Left(names.libraries.GetLength()).Equal(names.libraries)) return;
    MigrateEntry(path, true);
  }
}

void CMigrationData::LoadLibraryPathTable() {
  libraryPathTable.clear();
  for (int32_t y = versionYear; y >= versionYear - 10; --y) {
    for (int n = 0;; ++n) {
      std::string key = "LibraryPath_" + std::to_string(y) + "_" + std::to_string(n);
      TXString from = TXModuleStringResource("MigrationManager-ShouldMatchOS", (key + "_From").c_str(), 1);
      TXString to = TXModuleStringResource("MigrationManager-ShouldMatchOS", (key + "_To").c_str(), 1);
      if (from.IsEmpty() || to.IsEmpty()) break;
      libraryPathTable.emplace_back(from, to);
    }
  }
  for (auto& [from, to] : libraryPathTable) {
    ToBackslashes(from);
    ToBackslashes(to);
  }
}

TXString CMigrationData::GetPreferenceFilePath(int32_t kind, int32_t side, const TXString& sourceOverride,
                                               const TXString& destinationOverride) const {
  const TXString source = sourceOverride.IsEmpty() ? GetSourceFolderPath() : sourceOverride;
  const TXString destination = destinationOverride.IsEmpty() ? destinationFolder : destinationOverride;
  if (kind >= 0 && kind <= 2 && side != 0 && side != 1) return TXString();
  const TXString& b = side == 0 ? source : destination;
  const TXString plants = HostString(kFolderStrings, "56", 2);
  switch (kind) {
    case 0:
      return Joined(b, {names.settings, names.preferencesFile});
    case 1:
      return Joined(b, {names.settings, HostString(kSelectSimilarStrings, "2", 2)});
    case 2:
      return Joined(b, {HostString(kFolderStrings, "2", 2), HostString(kFolderStrings, "3", 2),
                        TXString("LightingDeviceParamsSavedSets.xml")});
    case 3:
      if (side != 0 || sourceVersionYear > 2016)
        return Joined(b, {plants, HostString(kFolderStrings, "57", 2), TXString("Plant Database.usr")});
      return Joined(b, {plants, TXModuleStringResource("MigrationManager-ShouldMatchOS", "YD Plants", 1),
                        TXString("YD Plants.usr")});
    case 4:
      return Joined(b, {plants});
    case 5:
      return Joined(b, {names.settings, TXString("DWF"), TXString("Export")});
    case 6:
      return Joined(b, {names.settings, TXString("DWG_DXF")});
    default:
      return TXString();
  }
}

// ---- the first-run question ----

bool CMigrationData::AskFirstRunMigration() {
  TXString extra = HostString(kWindowsStrings, "RegKeyExtra", 1);
  TXString keyPath = GeneralKeyOf(hostMajorVersion, extra);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, keyPath.GetData(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return false;
  const TXString valueName("MigrationManager: YDLaunchedBefore");
  uint32_t value = 0, size = sizeof value, type = 0;
  bool launchedBefore = RegQueryValueEx(key, valueName.GetData(), nullptr, &type, reinterpret_cast<uint8_t*>(&value),
                                        &size) == ERROR_SUCCESS &&
                        type == REG_DWORD && value != 0;
  const bool ask = !launchedBefore && !sourceFolders.empty();
  const uint32_t one = 1;
  RegSetValueEx(key, valueName.GetData(), 0, REG_DWORD, reinterpret_cast<const uint8_t*>(&one), sizeof one);
  RegCloseKey(key);
  if (!ask || !gSDK) return false;
  auto text = [](const char* k) { return TXString(TXModuleStringResource("MigrationManager-FirstTimeRun", k, 2)); };
  int16_t defaultButton = text("DefaultButton_0=Cancel_1=OK").Equal(TXString("1")) ? 1 : 0;
  TXString none;
  return gSDK->ShowAlertQuestion(text("Question"), text("Advice"), defaultButton, text("Yes"), text("No"), none, none,
                                 none, none, none) == 1;
}

}  // namespace MigrationManager
