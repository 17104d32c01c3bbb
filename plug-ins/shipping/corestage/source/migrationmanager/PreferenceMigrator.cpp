/*
 * Copies the preference files of a source user folder into the destination and adapts the copies.
 * BuildItemList fills items through ListKind, and MigrateItems then works through the selected
 * ones, choosing the treatment by kind, so the list has to be built first. MigrateItems finishes
 * with the data folders named by a plug-in library, which ConvertBellmarkFolders hands to the
 * owner one by one. The owner supplies the paths and the source version year and takes the report
 * lines; it is held by plain pointer and has to outlive the migrator.
 */
#include "migrationmanager/PreferenceMigrator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostQuery.h"
#include "HostServices.h"
#include "IMigrationManagerSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "migrationmanager/MigrationData.h"
#include "migrationmanager/MigrationUtilities.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

namespace MigrationManager {

using namespace Yardlow::Filing;
using namespace Utility;
using YDFC::ExtensionSupport::YDPluginLibraryArgTable;

namespace {

bool IsDefaultXML(const TXString& path) { return GetFullNameFromPath(path).EqualNoCase(TXString("Default.xml")); }

// Moves "Text/PreserveSIADimsTextAppearance" into "DimensionsGroup";
// answers whether the document changed.
bool MoveDimensionsTextSetting(IXMLFileNode* root) {
  YCOMPtr<IXMLFileNode> text, setting;
  if (root->GetChildNode(TXString("Text"), &text) != 0 || !text) return false;
  if (text->GetChildNode(TXString("PreserveSIADimsTextAppearance"), &setting) != 0 || !setting) return false;
  TXString value;
  // A setting whose value cannot be read counts as "1". The value has to be fetched before the
  // node is deleted.
  if (setting->GetNodeValue(value) != 0) value = TXString("1");
  setting->DeleteNode();
  YCOMPtr<IXMLFileNode> group;
  if (root->GetChildNode(TXString("DimensionsGroup"), &group) != 0 || !group) {
    group.Reset();
    if (root->AddChildNode(TXString("DimensionsGroup"), &group) != 0) group.Reset();
  }
  if (group) {
    YCOMPtr<IXMLFileNode> moved;
    // A setting already present in the group is reused and takes the moved value.
    if (group->GetChildNode(TXString("PreserveSIADimsTextAppearance"), &moved) != 0 || !moved) {
      moved.Reset();
      if (group->AddChildNode(TXString("PreserveSIADimsTextAppearance"), &moved) != 0) moved.Reset();
    }
    if (moved) moved->SetNodeValue(value);
  }
  return true;
}

// The export-settings rule on a copied file.
int32_t FixExportSettings(const TXString& path) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !xml) return 1;
  // The first error skips the remaining steps and is returned; a missing root without an error
  // gives 1. A file with another root name, or without the old setting, gives 0 and is not written
  // again.
  int32_t e = file->Set(path);
  if (e == 0) e = xml->ReadFile(file.Get());
  YCOMPtr<IXMLFileNode> root;
  if (e == 0) e = xml->GetRootNode(&root);
  TXString name;
  if (e == 0 && root) e = root->GetNodeName(name);
  if (e != 0 || !root) return e != 0 ? e : 1;
  if (name.EqualNoCase(TXString("ExportSettings")) && MoveDimensionsTextSetting(root.Get()))
    return xml->WriteFile(file.Get(), 0);
  return 0;
}

}  // namespace

TXString CPreferenceMigrator::RelativeOf(const MigrationItem& item) const {
  TXString relative;
  if (!owner->MakeRelativeToSource(item.path, relative)) return item.path;
  return relative;
}

bool CPreferenceMigrator::ListKind(int32_t kind, const TXString& user, bool probe) {
  // Kinds 0, 2 and 3 name a single file, the others a place to search by pattern. The middle
  // argument 0 asks for the source side; the migrating methods pass 1 for the destination.
  const TXString path = owner->GetPreferenceFilePath(kind, 0, user);
  TXStringArray files;
  bool single = false;
  switch (kind) {
    case 0:
    case 2:
    case 3:
      single = true;
      break;
    case 1:
      files = ListMatchingFiles(path, TXString("*"), true);
      break;
    case 4:
      files = ListMatchingFiles(path, TXString("*.txt"), false);
      break;
    case 5:
      files = ListMatchingFiles(path, TXString("*.xml"), false);
      break;
    case 6:
      files = ListMatchingFiles(path, TXString("*.xml"), true);
      break;
    default:
      return false;
  }
  if (single) {
    if (!FileOrFolderExistsAtPath(path)) return false;
    if (!probe) items.push_back({GetFullNameFromPath(path), path, true, kind});
    return true;
  }
  bool any = false;
  for (size_t i = 0; i < files.GetSize(); ++i) {
    // Skipped before any is set, so a folder holding nothing but Default.xml counts as having no
    // data, for the probe and the list alike.
    if ((kind == 5 || kind == 6) && IsDefaultXML(files[i])) continue;
    any = true;
    if (probe) return true;
    items.push_back({GetFullNameFromPath(files[i]), files[i], true, kind});
  }
  return any;
}

void CPreferenceMigrator::BuildItemList() {
  items.clear();
  const TXString source = owner->GetSourceFolderPath();
  if (source.IsEmpty()) return;
  for (int32_t kind = 0; kind <= 6; ++kind) ListKind(kind, source, false);
}

bool CPreferenceMigrator::HasPreferenceData(const TXString& userFolder) {
  // Probing stops at the first hit and leaves items untouched, so another user folder can be
  // checked while a built list is in use.
  for (int32_t kind = 0; kind <= 6; ++kind)
    if (ListKind(kind, userFolder, true)) return true;
  return false;
}

int32_t CPreferenceMigrator::MigrateItems() {
  // One failing item does not stop the others: of three selected items with one failure,
  // migratedCount ends at 2, failedCount at 1, and the result is 1. Unselected items count as
  // neither.
  migratedCount = 0;
  failedCount = 0;
  for (const MigrationItem& item : items) {
    if (!item.selected) continue;
    const TXString relative = RelativeOf(item);
    // Starts as a failure, so an item of an unknown kind is counted as failed.
    int32_t e = 1;
    switch (item.kind) {
      case 0:
        e = MigratePreferencesFile(item.path);
        break;
      case 1:
        e = owner->MigrateRelativeFile(relative);
        break;
      case 2:
        e = owner->MigrateRelativeFile(relative);
        // The repair rewrites the destination file in place, so it has to follow a successful
        // copy.
        if (e == 0) RepairSettingsEncoding(owner->destinationFolder + relative);
        break;
      case 3:
        e = CopyFileCreatingFolder(item.path, owner->GetPreferenceFilePath(3, 1));
        owner->ReportItemResult(e, relative);
        break;
      case 4:
        e = MigratePlantTextFile(item.path);
        break;
      case 5:
      case 6:
        e = MigrateExchangeSettings(item.path);
        break;
      default:
        break;
    }
    if (e == 0)
      ++migratedCount;
    else
      ++failedCount;
  }
  // Runs whatever became of the items, even with none selected, and an error here gives 1 although
  // failedCount may be 0.
  if (ConvertBellmarkFolders() != 0) return 1;
  return failedCount > 0 ? 1 : 0;
}

int32_t CPreferenceMigrator::MigratePreferencesFile(const TXString& sourcePath) {
  const TXString target = owner->GetPreferenceFilePath(0, 1);
  int32_t e = CopyFileCreatingFolder(sourcePath, target);
  if (e == 0) {
    // Both elements have to go before the host is handed the file, because the import below is
    // pointed at this destination copy and not at the source.
    RemoveXMLElement(target, TXString("useAcceleratedNavigation"));
    RemoveXMLElement(target, TXString("UseQuorvforNavGraphics"));
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    YCOMPtr<IPreferencesImport> preferences = QueryHostInterface<IPreferencesImport>(IID_IPreferencesImport);
    if (!file || !preferences) {
      e = 1;
    } else {
      e = file->Set(target);
      IFileIdentifier* handed = file.Get();
      if (e == 0) e = preferences->TakeFile(handed);
      if (e == 0) e = preferences->Apply();
    }
  }
  TXString relative;
  if (!owner->MakeRelativeToSource(sourcePath, relative)) relative = sourcePath;
  owner->ReportItemResult(e, relative);
  return e;
}

int32_t CPreferenceMigrator::MigratePlantTextFile(const TXString& sourcePath) {
  const TXString target = owner->GetPreferenceFilePath(4, 1) + TXString("/") + GetFullNameFromPath(sourcePath);
  int32_t e = CopyFileCreatingFolder(sourcePath, target);
  const int32_t year = owner->sourceVersionYear;
  if (e == 0) {
    // The source year decides how the copy is read: system encoding up to 2012, Mac from 2013 to
    // 2017, UTF-8 for 2018, each written back as UTF-8. So a 2015 file is converted from Mac text,
    // and one from 2019 is left as copied.
    if (year <= 2012)
      e = ConvertTextFileEncoding(target, kTXEncodingSystem, kTXEncodingUTF8, false);
    else if (year <= 2017)
      e = ConvertTextFileEncoding(target, kTXEncodingMac, kTXEncodingUTF8, false);
    else if (year == 2018)
      e = ConvertTextFileEncoding(target, kTXEncodingUTF8, kTXEncodingUTF8, false);
  }
  TXString relative;
  if (!owner->MakeRelativeToSource(sourcePath, relative)) relative = sourcePath;
  owner->ReportItemResult(e, relative);
  return e;
}

int32_t CPreferenceMigrator::MigrateExchangeSettings(const TXString& sourcePath) {
  TXString target, relative;
  // Stays 1 when the source path cannot be mapped to the destination; nothing is copied then, but
  // the item is still reported.
  int32_t e = 1;
  if (owner->MapToDestination(sourcePath, target)) {
    e = CopyFileCreatingFolder(sourcePath, target);
    if (e == 0) e = FixExportSettings(target);
  }
  if (!owner->MakeRelativeToSource(sourcePath, relative)) relative = sourcePath;
  owner->ReportItemResult(e, relative);
  return e;
}

int32_t CPreferenceMigrator::RepairSettingsEncoding(const TXString& path) {
  if (owner->sourceVersionYear >= 2018) return 0;
  const std::filesystem::path disk(ToStdWidePath(path));
  std::ifstream in(disk, std::ios::binary);
  if (!in) return 1;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  in.close();
  std::string content = bytes.str();
  // The text was written as UTF-8 from ANSI bytes that were Mac Roman text.
  TXString asRead(content.data(), content.size(), kTXEncodingUTF8);
  // With Windows-1252 as the ANSI code page, the file bytes C5 A0 read as "Š", which is byte 8A,
  // and 8A in Mac Roman is "ä", written as C3 A4. ASCII text passes unchanged. A second run would
  // spoil the result: "ä" is E4 in ANSI, which Mac Roman reads as "‰".
  std::string ansi = asRead.GetStdString(kTXEncodingANSI);
  TXString repaired(ansi.data(), ansi.size(), kTXEncodingMac);
  std::string utf8 = repaired.GetStdString(kTXEncodingUTF8);
  // Through a file beside it, as the other rewrites.
  std::string temp = disk.string() + ".mmtmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(utf8.data(), std::streamsize(utf8.size()));
    if (!out) return 1;
  }
  // The end of the block above has closed the stream, so the text is written out before the rename
  // puts it in place of the original.
  return std::rename(temp.c_str(), disk.c_str()) == 0 ? 0 : 1;
}

// ---- the distributor's data folders ----

namespace {
constexpr const char* kCountRoutine = "KX_GetNumberOfBellmarkFoldersToConvert";
constexpr const char* kFolderRoutine = "KX_GetBellmarkFolderToBeConverted";

TXString MissingRoutineText(const char* routine) {
  return TXString("Unknown error: Library function ") + TXString(routine) + TXString(" not found.");
}
}  // namespace

int32_t CPreferenceMigrator::CountBellmarkFolders(TXString& errorText) {
  errorText.Clear();
  YDPluginLibraryArgTable table;
  // Arguments 1 and 2 are given start values here and read back from the same table after the
  // call, as the count and the error text. A result of -1 tells a failed call from a count of 0.
  table.GetArgument(0).SetLong(2);
  table.GetArgument(1).SetLong(0);
  table.GetArgument(2).SetString(TXString());
  if (gSDK && gSDK->CallPluginLibrary(TXString(kCountRoutine), table.GetData(), 0)) {
    errorText = table.GetArgument(2).GetString();
    return table.GetArgument(1).GetLong();
  }
  errorText = MissingRoutineText(kCountRoutine);
  return -1;
}

void CPreferenceMigrator::GetBellmarkFolder(int32_t index, BellmarkFolder& out) {
  // Cleared first, so nothing of an earlier folder remains when the call fails. The error text set
  // in that case makes ConvertBellmarkFolders pass over the entry.
  out = BellmarkFolder{};
  YDPluginLibraryArgTable table;
  table.GetArgument(0).SetLong(2);
  table.GetArgument(1).SetLong(index);
  table.GetArgument(2).SetLong(0);
  table.GetArgument(3).SetString(TXString());
  table.GetArgument(4).SetLong(0);
  table.GetArgument(5).SetBool(true);
  table.GetArgument(6).SetString(TXString());
  if (gSDK && gSDK->CallPluginLibrary(TXString(kFolderRoutine), table.GetData(), 0)) {
    // The library answers through arguments 2 to 6: folder code, subfolder, encoding, subfolder
    // flag and error text.
    out.folderCode = uint32_t(table.GetArgument(2).GetLong());
    out.subfolder = table.GetArgument(3).GetString();
    out.includeSubfolders = table.GetArgument(5).GetBool();
    out.errorText = table.GetArgument(6).GetString();
    out.encoding = table.GetArgument(4).GetLong();
    return;
  }
  out.errorText = MissingRoutineText(kFolderRoutine);
}

int32_t CPreferenceMigrator::ConvertBellmarkFolders() {
  TXString errorText;
  const int32_t count = CountBellmarkFolders(errorText);
  YCOMPtr<IFolderIdentifier> user = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!user) return 1;
  TXString userPath;
  int32_t e = user->SetBySpecifier(12, true, TXString());
  if (e == 0) e = user->GetFullPath(userPath);
  if (e != 0) return e;
  // A count of 0 or -1 gives no rounds, yet the user folder is resolved before that and its
  // failure ends the step with an error. Trouble with a single folder only skips that folder, and
  // the result stays 0.
  for (int32_t i = 0; i < count; ++i) {
    BellmarkFolder folder;
    GetBellmarkFolder(i, folder);
    if (!folder.errorText.IsEmpty()) continue;
    YCOMPtr<IFolderIdentifier> id = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
    TXString full;
    if (!id || id->SetBySpecifier(int32_t(folder.folderCode), true, TXString()) != 0 || id->GetFullPath(full) != 0)
      continue;
    // The folder must lie below the user folder; one that does not (or whose
    // subfolder climbs out) is reported and left.
    TXString relative;
    if (!CutFolderPrefix(full + folder.subfolder, userPath, relative)) {
      owner->AppendReportLine(TXString(TXModuleStringResource("MigrationManager-Reports", "Skipped_OutsideFolder", 2)) +
                              full + folder.subfolder);
      continue;
    }
    owner->MigratePluginDataFolder(relative, folder.encoding, folder.includeSubfolders);
  }
  return 0;
}

}  // namespace MigrationManager
