/*
 * Carries out one migration run: it copies the selected preferences, workspaces, templates,
 * favorites, libraries and plug-in data from a source user folder to a destination folder and
 * writes a report as it goes. RunMigration drives the phases in a fixed order. It first has
 * WriteMigrationSummary fix the counts on which the phases, the progress shares and the reload
 * decision rest. Most phases pass their list to RunSelected, which handles progress, per-item
 * results and cancelling. Workspaces take a longer path: plug-in data and default workspaces are
 * read into shared tables, then each selected file is edited as XML and through the workspaces
 * library in a temporary copy. The cancelled flag is shared by the phases and checked between them
 * and between items.
 */
#include "migrationmanager/MigrationController.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "HostQuery.h"
#include "HostServices.h"
#include "IMigrationManagerSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "migrationmanager/DlgMigrationManager.h"
#include "migrationmanager/MigrationUtilities.h"

namespace MigrationManager {

using namespace Yardlow::Filing;
using namespace Utility;

namespace {

// The key is looked up in the module's string resources, so the English text at the call sites is
// an identifier: changing a word there asks for a different resource.
TXString Reports(const char* key) { return TXModuleStringResource("MigrationManager-Reports", key, 2); }
TXString Misc(const char* key) { return TXModuleStringResource("MigrationManager-Misc", key, 2); }
TXString YesNo(bool yes) { return Reports(yes ? "Yes" : "No"); }

// The format must take exactly two integers, in the order position and total. A format reading
// "Template file %d of %d..." with 2 and 5 gives "Template file 2 of 5...". Text beyond 511
// characters is cut off, since snprintf keeps the last byte for the terminator.
TXString Formatted(const TXString& format, int32_t a, int32_t b) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format.GetCharPtr(), a, b);
  return TXString(buffer);
}

constexpr int16_t kUndoHostVariable = 41;
constexpr int16_t kStateRequest = 4244;
constexpr int16_t kFavoritesRefreshRequest = 5608;

// The host's standard folder of the workspaces: the application's copy holds
// the default workspaces, the user's copy the user's own.
constexpr int32_t kWorkspacesFolder = 4;
constexpr const char* kResourceBrowser = "net.yardlow.workspaceitem.palette.Resource_Browser";
constexpr const char* kResourceManager = "net.yardlow.workspaceitem.palette.Resource_Manager";

// The text after the last "." of an element name (the whole name without one).
TXString LastComponent(const TXString& name) {
  // "net.yardlow.workspaceitem.menu.Cloud" gives "Cloud", a name without a dot comes back whole,
  // and a name that ends in a dot gives an empty string.
  const int64_t dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Mid(size_t(dot + 1));
}

TXString NameOf(IXMLFileNode* node) {
  TXString name;
  if (node) node->GetNodeName(name);
  return name;
}

// The child elements in order, held so that any of them may be deleted
// while the list is walked.
std::vector<YCOMPtr<IXMLFileNode>> ChildrenOf(IXMLFileNode* node) {
  // A null node or a failed first lookup gives an empty list, and a failed step to a sibling ends
  // the list with what was gathered so far. Callers therefore can't tell an error from an element
  // without children.
  std::vector<YCOMPtr<IXMLFileNode>> children;
  YCOMPtr<IXMLFileNode> child;
  if (!node || node->GetFirstChildNode(&child) != 0) return children;
  while (child) {
    children.push_back(child);
    YCOMPtr<IXMLFileNode> next;
    if (child->GetNextSiblingNode(&next) != 0) break;
    child = next;
  }
  return children;
}

// Null goes in and null comes out, so lookups can be nested, as in ChildOf(ChildOf(root, "Menus"),
// name), with one test at the end. A failed lookup and a missing child look the same to the
// caller.
YCOMPtr<IXMLFileNode> ChildOf(IXMLFileNode* node, const TXString& name) {
  YCOMPtr<IXMLFileNode> child;
  if (!node || node->GetChildNode(name, &child) != 0) return nullptr;
  return child;
}

YCOMPtr<IXMLFileNode> RootOf(IXMLFile* xml) {
  YCOMPtr<IXMLFileNode> root;
  if (!xml || xml->GetRootNode(&root) != 0) return nullptr;
  return root;
}

// The entry of a retired list whose key is the element's last component.
const PluginItem* RetiredEntry(const std::vector<PluginItem>& retired, IXMLFileNode* node) {
  // The comparison ignores case and the first matching entry wins. The result points into the
  // caller's vector, so it holds only as long as that list is not changed.
  const TXString last = LastComponent(NameOf(node));
  for (const PluginItem& item : retired)
    if (last.EqualNoCase(item.key)) return &item;
  return nullptr;
}

// Deletes every retired element below start, breadth first, without
// visiting what it held; each deletion is handed to removed with the
// element's former parent.
void RemoveRetiredBelow(IXMLFileNode* start, const std::vector<PluginItem>& retired,
                        const std::function<void(IXMLFileNode*)>& removed) {
  if (!start) return;
  // The start element is itself the first level, so it is tested against the retired list too, not
  // only what lies below it.
  std::vector<YCOMPtr<IXMLFileNode>> level{YCOMPtr<IXMLFileNode>(start)};
  while (!level.empty()) {
    std::vector<YCOMPtr<IXMLFileNode>> next;
    for (const YCOMPtr<IXMLFileNode>& node : level) {
      if (RetiredEntry(retired, node.Get())) {
        YCOMPtr<IXMLFileNode> parent;
        // The parent is fetched before the deletion because the callback needs it once the node
        // has left the tree. An error at either step ends the whole walk; elements already deleted
        // stay deleted.
        if (node->GetParentNode(&parent) != 0 || node->DeleteNode() != 0) return;
        if (removed) removed(parent.Get());
        // Skipping the rest of the loop body keeps the children of a deleted element out of the
        // next level.
        continue;
      }
      for (YCOMPtr<IXMLFileNode>& child : ChildrenOf(node.Get())) next.push_back(child);
    }
    level = std::move(next);
  }
}

// Collects the names of the workspace files of a folder.
class CDefaultWorkspaceFolderReader final : public IFolderContentListener {
 public:
  int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override {
    TXString extension, name;
    // The extension is compared without regard to case. A file whose extension or name can't be
    // read is passed over, and 0 is returned all the same.
    if (file && file->GetFileExtension(extension) == 0 && extension.EqualNoCase(TXString("ydw")) &&
        file->GetFileName(name) == 0)
      names.push_back(name);
    return 0;
  }

  std::vector<TXString> names;
};

}  // namespace

// The wizard gets a plain pointer back to this controller, which owns it, so the wizard's lifetime
// lies within the controller's.
CMigrationController::CMigrationController() : wizard(std::make_unique<CDlgMigrationManager>(this)) {}

// Defaulted here rather than inline because deleting through unique_ptr needs the complete dialog
// type, which this file includes.
CMigrationController::~CMigrationController() = default;

int32_t CMigrationController::RunWizard() { return wizard->RunDialogLayout(TXString("MigrationManager")); }

bool CMigrationController::ShouldReloadWorkspace() const {
  // The count is that of the selected workspaces as taken before the run, not of those that
  // succeeded. A migration into some other folder gives false, since the workspaces in use are
  // then not the ones written.
  return selectedWorkspaceCount > 0 && !cancelled && data.destinationFolder.EqualNoCase(data.currentUserFolder);
}

// Takes the counts once. The later phases read these fields instead of counting again, so the
// selection must not change after this call.
void CMigrationController::WriteMigrationSummary() {
  totalSteps = 0;
  auto count = [](const std::vector<MigrationItem>& list) {
    return KindCount{int32_t(list.size()), CMigrationData::CountSelected(list)};
  };
  preferenceCount = count(data.preferences.items);
  KindCount workspaces = count(data.workspaceItems);
  workspaceCount = workspaces.size;
  selectedWorkspaceCount = workspaces.selected;
  templateCount = count(data.templateItems);
  favoriteCount = count(data.favoriteItems);
  libraryCount = count(data.libraryItems);
  pluginDataCount = count(data.pluginDataItems);
  // The steps match the ranges the phases open: preferences are one step however many files are
  // selected, and workspaces have one extra step for the preparation. With 4 preference files, 3
  // workspaces and 2 templates selected, the total is 1 + 4 + 2 = 7. A phase that opens a range of
  // another size needs the same change here.
  totalSteps += preferenceCount.selected > 0 ? 1 : 0;
  totalSteps += selectedWorkspaceCount > 0 ? selectedWorkspaceCount + 1 : 0;
  totalSteps += templateCount.selected + favoriteCount.selected + libraryCount.selected + pluginDataCount.selected;
  auto line = [this](const char* label, bool yes, bool last = false) {
    TXString text = TXString("\t") + Reports(label) + YesNo(yes);
    if (last) text += "\n";
    data.AppendReportLine(text);
  };
  line("Migrate Preference - ", preferenceCount.selected > 0);
  line("Migrate Workspaces - ", selectedWorkspaceCount > 0);
  line("Migrate Templates - ", templateCount.selected > 0);
  line("Migrate Favorites - ", favoriteCount.selected > 0);
  line("Migrate Libraries - ", libraryCount.selected > 0);
  line("Migrate Third-party Plugin Data - ", pluginDataCount.selected > 0, true);
}

void CMigrationController::WriteWorkspaceOptions() {
  // Without a selected workspace the options have no effect, so neither the names nor the options
  // reach the report.
  if (CMigrationData::CountSelected(data.workspaceItems) <= 0) return;
  data.AppendReportLine(TXString("\t") + Reports("Selected Workspaces: "));
  for (const MigrationItem& item : data.workspaceItems)
    if (item.selected) data.AppendReportLine(TXString("\t\t") + item.name);
  data.AppendReportLine(TXString("\t") + Reports("Workspace Migration Options: "));
  data.AppendReportLine(TXString("\t\t") + Reports("Keep customized keyboard shortcuts - ") +
                        YesNo(data.keepCustomShortcuts));
  data.AppendReportLine(TXString("\t\t") + Reports("Add new menu commands and tools automatically - ") +
                        YesNo(data.addNewCommandsAndTools));
  data.AppendReportLine(TXString("\t\t") + Reports("Remove legacy tools and menu commands automatically - ") +
                        YesNo(data.removeLegacyItems) + TXString("\n"));
}

void CMigrationController::RunMigration() {
  data.AppendReportLine(Reports("Migration Options: "));
  data.AppendReportLine(TXString("\t") + Reports("Source User Folder Location: ") + data.GetSourceFolderPath());
  data.AppendReportLine(TXString("\t") + Reports("Destination User Folder Location: ") + data.destinationFolder +
                        TXString("\n"));
  // Has to come before the phases: it sets the counts by which they decide whether to run and the
  // total number of steps for the progress shares.
  WriteMigrationSummary();
  WriteWorkspaceOptions();
  progress.Open(Misc("Progress_Title"), true);
  progress.SetBottomText(Misc("Progress_Help"));
  data.AppendSummaryLine(Reports("Migration process started."));
  data.AppendReportLine(Reports("Migration process started.") + TXString("\n"));
  if (!cancelled) MigratePreferences();
  bool keptVariable = false, keptState = false, stateIn = true;
  if (gSDK) {
    // The host variable is read before it is switched off, so that the value found here, not a
    // fixed one, is put back at the end.
    gSDK->GetHostVariable(kUndoHostVariable, &keptVariable);
    gSDK->BeginUndoEvent(21);
    bool off = false;
    gSDK->SetHostVariable(kUndoHostVariable, &off);
    // The request passes true in and receives a value in keptState. The same request is sent again
    // after the phases with keptState as its input.
    gSDK->HostRequest(kStateRequest, &stateIn, &keptState);
  }
  // The order of the phases is fixed. Each one is guarded on its own, so a cancel in one phase
  // skips the later ones but still reaches the restoring block below.
  if (!cancelled) MigrateWorkspaces();
  if (!cancelled) MigrateTemplates();
  if (!cancelled) MigrateFavorites();
  if (!cancelled) MigrateLibraries();
  if (!cancelled) MigratePluginData();
  // Runs after a cancel as well, since no phase leaves this method early. A return added between
  // the two blocks would leave the host variable switched off.
  if (gSDK) {
    gSDK->SetHostVariable(kUndoHostVariable, &keptVariable);
    bool ignored = false;
    gSDK->HostRequest(kStateRequest, &keptState, &ignored);
    gSDK->EndProgramStateChange();
    gSDK->RefreshProgramState();
  }
  progress.Close();
  data.AppendReportSection(Reports(cancelled ? "Migration process has been canceled." : "Migration process has finished."));
}

void CMigrationController::MigratePreferences() {
  // Preferences are migrated by one call for the whole list, so the range has a single step, and
  // cancelling is not checked here between files.
  if (CMigrationData::CountSelected(data.preferences.items) <= 0) return;
  progress.SetText(Misc("Progress_Preference"));
  progress.BeginRange(Share(1), 1);
  progress.Increment(1);
  data.AppendReportSection(Reports("Migration of preference files started."));
  data.preferences.MigrateItems();
  data.ReportCounts(data.preferences.migratedCount, data.preferences.failedCount);
  data.AppendReportLine(Reports("Migration of preference files has finished.") + TXString("\n"));
  progress.EndRange();
}

void CMigrationController::MigrateFileList(std::vector<MigrationItem>& list, const KindCount& count,
                                           const char* startLine, const char* progressFormat, const char* finishLine) {
  // The selected count serves as the share, the number of steps in the range and the "of" number
  // in the progress text, so the three agree.
  const int32_t s = count.selected;
  progress.BeginRange(Share(s), s);
  data.AppendReportSection(Reports(startLine));
  // Sticky mode: the first failure stands for the rest of the list. If the third of 5 selected
  // files fails, the last two are not tried, and the report counts 2 migrated and 3 failed.
  Counts counts = RunSelected(list, s, Misc(progressFormat), true,
                              [this](const MigrationItem& item) { return data.MigrateEntry(item.path, true); });
  progress.EndRange();
  // The range is closed in either case, but a cancelled run gets no counts and no finish line for
  // this list.
  if (!cancelled) {
    data.ReportCounts(counts.migrated, counts.failed);
    data.AppendReportLine(Reports(finishLine) + TXString("\n"));
  }
}

// Passes references to the list's own elements to migrate, not copies; MigrateWorkspaces works out
// an index from the address. The selected argument is used for the text alone and must match the
// number of selected items for "2 of 5" to be right.
CMigrationController::Counts CMigrationController::RunSelected(
    const std::vector<MigrationItem>& list, int32_t selected, const TXString& format, bool sticky,
    const std::function<int32_t(const MigrationItem&)>& migrate) {
  Counts counts;
  int32_t e = 0, position = 1;
  for (const MigrationItem& item : list) {
    if (cancelled) break;
    if (!item.selected) continue;
    progress.SetText(Formatted(format, position, selected));
    progress.Increment(1);
    // With sticky set, migrate is no longer called after an error and the old error code is
    // reported for each later item. Without it, each item gets a result of its own.
    if (!sticky || e == 0) e = migrate(item);
    data.ReportItemResult(e, item);
    // Cancelling is read after the item has been reported, so the item in progress is finished and
    // counted, and the loop stops before the next one.
    ReadCancel();
    ++position;
    if (e == 0)
      ++counts.migrated;
    else
      ++counts.failed;
  }
  return counts;
}

void CMigrationController::MigrateTemplates() {
  if (templateCount.selected <= 0) return;
  MigrateFileList(data.templateItems, templateCount, "Migration of template files started.",
                  "Template file %d of %d...", "Migration of template files has finished.");
}

void CMigrationController::MigrateFavorites() {
  if (favoriteCount.selected <= 0) return;
  MigrateFileList(data.favoriteItems, favoriteCount, "Migration of favorite files started.",
                  "Favorite file %d of %d...", "Migration of favorite files has finished.");
  // Sent after the files have been handled, and also when some failed or the run was cancelled
  // midway, since favorites may have been copied by then.
  if (gSDK) gSDK->HostRequest(kFavoritesRefreshRequest, nullptr, nullptr);
}

void CMigrationController::MigrateLibraries() {
  if (libraryCount.selected <= 0) return;
  // Loaded just before the first library entry is migrated, and not at all when no library is
  // selected.
  data.LoadLibraryPathTable();
  MigrateFileList(data.libraryItems, libraryCount, "Migration of library files started.", "Library file %d of %d...",
                  "Migration of library files has finished.");
}

void CMigrationController::MigratePluginData() {
  const int32_t s = pluginDataCount.selected;
  if (s <= 0) return;
  progress.BeginRange(Share(s), s);
  data.AppendReportSection(Reports("Migration of third-party plugin data started."));
  YCOMPtr<Yardlow::MigrationManager::IMigrationManagerSupport> support =
      QueryHostInterface<Yardlow::MigrationManager::IMigrationManagerSupport>(IID_IMigrationManagerSupport);
  YCOMPtr<IFolderIdentifier> source = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  YCOMPtr<IFolderIdentifier> target = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  // A missing service or a folder that can't be set is not reported here. The error is kept in e
  // and becomes the result of the selected items, so each shows up as failed in the report.
  int32_t e = (support && source && target) ? 0 : 1;
  if (e == 0) e = source->Set(data.GetSourceFolderPath());
  if (e == 0) e = target->Set(data.destinationFolder);
  Counts counts = RunSelected(data.pluginDataItems, s, Misc("Third-party plugin data %d of %d..."), true,
                              [&](const MigrationItem& item) {
                                // The test of e also guards the pointer: e is 0 only if support,
                                // source and target were all obtained.
                                return e != 0 ? e : support->RunParticipant(item.name, source.Get(), target.Get());
                              });
  progress.EndRange();
  if (!cancelled) {
    data.ReportCounts(counts.migrated, counts.failed);
    data.AppendReportLine(Reports("Migration of third-party plugin data has finished."));
    data.AppendReportSection(TXString());
  }
}

// ---- workspaces ----

int32_t CMigrationController::RenameWorkspaceItem(IXMLFileNode* node, const TXString& identifier) {
  // The element name takes the full identifier and the UniversalName child its last component, so
  // the two stay in step: "net.yardlow.workspaceitem.menu.Cloud" goes with "Cloud". An element
  // without that child is renamed without an error.
  int32_t e = node->SetNodeName(identifier);
  YCOMPtr<IXMLFileNode> universal;
  if (e == 0 && node->GetChildNode(TXString("UniversalName"), &universal) == 0 && universal)
    e = universal->SetNodeValue(LastComponent(identifier));
  return e;
}

TXString CMigrationController::DisplayNameOfNode(IXMLFileNode* node) {
  TXString value;
  if (YCOMPtr<IXMLFileNode> displayName = ChildOf(node, "DisplayName")) displayName->GetNodeValue(value);
  return value;
}

void CMigrationController::ReportEmptyMenuRemoved(const TXString& displayName) {
  data.AppendReportLine(Reports("Empty menu") + TXString(" '") + displayName + TXString("': ") + Reports("Removed."));
}

int32_t CMigrationController::FixWorkspaceNode(IXMLFileNode* node) {
  const TXString name = NameOf(node);
  // The first matching pair is applied and the search ends, so a new name that is itself the old
  // name in another pair is not renamed again. The list starts with the newest year, so its pairs
  // come first.
  for (const auto& [from, to] : specialCaseIds)
    if (name.EqualNoCase(from)) {
      if (int32_t e = RenameWorkspaceItem(node, to)) return e;
      break;
    }
  // A source year of 2017 gives mode 0 and 2018 gives mode 3. A year of 0 or less also gives 3.
  const int32_t mode = data.sourceVersionYear >= 1 && data.sourceVersionYear <= 2017 ? 0 : 3;
  auto decode = [mode](IXMLFileNode* element) {
    TXString value;
    // A value that can't be read is left as it is, and decoding doesn't affect the method's
    // result. Only a failed rename makes FixWorkspaceNode return an error.
    if (element->GetNodeValue(value) == 0) element->SetNodeValue(DecodeEscapedName(value, mode));
  };
  YCOMPtr<IXMLFileNode> displayName;
  if (node->GetChildNode(TXString("DisplayName"), &displayName) == 0 && displayName) decode(displayName.Get());
  YCOMPtr<IXMLFileNode> items, chunkItem;
  if (node->GetChildNode(TXString("MenuItems"), &items) == 0 && items &&
      items->GetChildNode(TXString("ChunkItem"), &chunkItem) == 0 && chunkItem) {
    // That item and every sibling after it.
    for (YCOMPtr<IXMLFileNode> at = chunkItem; at;) {
      decode(at.Get());
      YCOMPtr<IXMLFileNode> next;
      if (at->GetNextSiblingNode(&next) != 0) break;
      at = next;
    }
  }
  return 0;
}

int32_t CMigrationController::WalkWorkspaceElements(IXMLFileNode* root, const TXString& name) {
  YCOMPtr<IXMLFileNode> start;
  // A workspace without this element counts as success, so the caller goes on to the next section.
  if (root->GetChildNode(name, &start) != 0 || !start) return 0;
  // Breadth first: the element, then its children level by level.
  std::vector<YCOMPtr<IXMLFileNode>> level{start};
  while (!level.empty()) {
    std::vector<YCOMPtr<IXMLFileNode>> next;
    for (const YCOMPtr<IXMLFileNode>& node : level) {
      // The node is fixed before its children are gathered. The first error ends the walk and is
      // returned; what was fixed before stays changed in the document.
      int32_t e = FixWorkspaceNode(node.Get());
      if (e != 0) return e;
      YCOMPtr<IXMLFileNode> child;
      if (node->GetFirstChildNode(&child) != 0) continue;
      while (child) {
        next.push_back(child);
        YCOMPtr<IXMLFileNode> sibling;
        if (child->GetNextSiblingNode(&sibling) != 0) break;
        child = sibling;
      }
    }
    level = std::move(next);
  }
  return 0;
}

int32_t CMigrationController::RenumberChunkResourceIds(IFileIdentifier* file) {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml || !file) return 1;
  const int32_t e = xml->ReadFile(file);
  YCOMPtr<IXMLFileNode> root, items, item;
  if (e == 0 && xml->GetRootNode(&root) == 0 && root && root->GetChildNode(TXString("MenuItems"), &items) == 0 && items &&
      items->GetFirstChildNode(&item) == 0) {
    // Numbers follow the order of the items in the file. The first 401 eligible items get 200 to
    // 600, the next gets 801, and counting goes on from 802.
    int32_t counter = 200;
    while (item) {
      YCOMPtr<IXMLFileNode> chunkType, resourceID;
      // An item with a ChunkType is left alone, as is one whose ResourceManagerID is missing, 0 or
      // not a number. None of these uses up a number.
      const bool plain = item->GetChildNode(TXString("ChunkType"), &chunkType) != 0 || !chunkType;
      TXString value;
      if (plain && item->GetChildNode(TXString("ResourceManagerID"), &resourceID) == 0 && resourceID &&
          resourceID->GetNodeValue(value) == 0 && value.atoi() > 0) {
        // 601 is taken by the host: that number becomes 801.
        const int32_t number = counter == 601 ? 801 : counter;
        resourceID->SetNodeValue(TXString::FromInt64(number));
        counter = number + 1;
      }
      YCOMPtr<IXMLFileNode> next;
      if (item->GetNextSiblingNode(&next) != 0) break;
      item = next;
    }
  }
  // Written back in every case; the service writes no document it does not
  // hold, so a copy that could not be read stays as it is.
  const int32_t written = xml->WriteFile(file, 0);
  // A read error takes precedence over the result of the write.
  return e != 0 ? e : written;
}

// Works on the document in memory; the caller writes it to disk. The item definitions under
// MenuItems go first, then the entries in the menus that refer to them.
void CMigrationController::RemoveLegacyMenuItems(IXMLFile* xml) {
  YCOMPtr<IXMLFileNode> root = RootOf(xml);
  if (!root) return;
  for (YCOMPtr<IXMLFileNode>& item : ChildrenOf(ChildOf(root.Get(), "MenuItems").Get())) {
    const PluginItem* entry = RetiredEntry(plugins.retiredMenuCommands, item.Get());
    if (!entry) continue;
    // The title is reported from the definitions alone, so a command that stands in several menus
    // gets one line and not one for each menu.
    data.AppendReportLine(Reports("Legacy menu item") + TXString(" '") + entry->title + TXString("': ") +
                          Reports("Removed."));
    if (item->DeleteNode() != 0) return;
  }
  // After each removal the list that held the entry is checked, and a menu left without entries is
  // removed with it.
  RemoveRetiredBelow(ChildOf(root.Get(), "Menus").Get(), plugins.retiredMenuCommands,
                     [this, xml](IXMLFileNode* parent) { RemoveEmptyMenu(xml, parent); });
}

void CMigrationController::RemoveEmptyMenu(IXMLFile* xml, IXMLFileNode* items) {
  YCOMPtr<IXMLFileNode> root = RootOf(xml), child, menu;
  // A list that still has an entry ends the method here; this is also what ends the recursion
  // below.
  if (!root || !items || items->GetFirstChildNode(&child) == 0) return;
  if (items->GetParentNode(&menu) != 0 || !menu) return;
  const TXString menuName = NameOf(menu.Get());
  // The menu's name is read before anything is deleted, since it is the key for the lookups that
  // follow. With an empty name nothing is touched.
  if (menuName.IsEmpty() || items->DeleteNode() != 0) return;
  TXString submenuItem;
  // A menu on the menu bar is taken off it. One that isn't there is looked for as a submenu: the
  // item whose Submenu value is the menu's name is deleted and its name kept for the search
  // through the other menus.
  if (YCOMPtr<IXMLFileNode> onBar = ChildOf(ChildOf(root.Get(), "MenuBar").Get(), menuName)) {
    if (onBar->DeleteNode() != 0) return;
  } else {
    for (YCOMPtr<IXMLFileNode>& item : ChildrenOf(ChildOf(root.Get(), "MenuItems").Get())) {
      TXString submenu;
      YCOMPtr<IXMLFileNode> value = ChildOf(item.Get(), "Submenu");
      if (!value || value->GetNodeValue(submenu) != 0 || !submenu.EqualNoCase(menuName)) continue;
      submenuItem = NameOf(item.Get());
      if (item->DeleteNode() != 0) return;
      break;
    }
  }
  YCOMPtr<IXMLFileNode> menus = ChildOf(root.Get(), "Menus");
  YCOMPtr<IXMLFileNode> definition = ChildOf(menus.Get(), menuName);
  if (!definition) return;
  // Read before the deletion, because the report line needs the display name after the definition
  // is gone.
  const TXString displayName = DisplayNameOfNode(definition.Get());
  if (definition->DeleteNode() != 0) return;
  ReportEmptyMenuRemoved(displayName);
  if (submenuItem.IsEmpty()) return;
  // The menus that held the submenu may now be empty in turn.
  for (YCOMPtr<IXMLFileNode>& other : ChildrenOf(menus.Get())) {
    YCOMPtr<IXMLFileNode> otherItems = ChildOf(other.Get(), "MenuItems");
    YCOMPtr<IXMLFileNode> entry = ChildOf(otherItems.Get(), submenuItem);
    if (!entry) continue;
    if (entry->DeleteNode() != 0) return;
    // Emptiness travels upwards: if menu C is emptied and was the last entry of B, B's list is now
    // empty and B is removed in the same way, up to a menu that keeps an entry or stands on the
    // menu bar.
    RemoveEmptyMenu(xml, otherItems.Get());
  }
}

void CMigrationController::RemoveLegacyTools(IXMLFile* xml) {
  YCOMPtr<IXMLFileNode> root = RootOf(xml);
  if (!root) return;
  // No callback is passed, so a tool set that loses its last tool stays. Removals here write no
  // report line; those come from the definitions under Tools below.
  RemoveRetiredBelow(ChildOf(root.Get(), "ToolSets").Get(), plugins.retiredTools, nullptr);
  for (YCOMPtr<IXMLFileNode>& tool : ChildrenOf(ChildOf(root.Get(), "Tools").Get())) {
    const PluginItem* entry = RetiredEntry(plugins.retiredTools, tool.Get());
    if (!entry) continue;
    data.AppendReportLine(Reports("Legacy tool") + TXString(" '") + entry->title + TXString("': ") +
                          Reports("Removed."));
    if (tool->DeleteNode() != 0) return;
  }
}

void CMigrationController::KeepResourceManagerPalette(IXMLFile* xml) {
  YCOMPtr<IXMLFileNode> root = RootOf(xml);
  if (!root) return;
  // Display names of the earlier version's encoding and renamed items; a
  // failing walk leaves the file as far as it got.
  for (const char* name : {"Palettes", "Menus", "MenuItems", "ToolSets", "Tools"})
    if (WalkWorkspaceElements(root.Get(), TXString(name)) != 0) return;
  YCOMPtr<IXMLFileNode> palettes = ChildOf(root.Get(), "Palettes");
  if (!palettes) return;
  if (YCOMPtr<IXMLFileNode> browser = ChildOf(palettes.Get(), kResourceBrowser)) browser->DeleteNode();
  // A Resource_Manager palette the workspace already has keeps its own entries. A new one is added
  // only if ReadDefaultWorkspaces found one in a default workspace, so that method must have run
  // before.
  if (ChildOf(palettes.Get(), kResourceManager) || !hasResourceManager) return;
  YCOMPtr<IXMLFileNode> manager;
  if (palettes->AddChildNode(TXString(kResourceManager), &manager) != 0 || !manager) return;
  for (const auto& [name, value] : resourceManagerEntries) {
    YCOMPtr<IXMLFileNode> child;
    if (manager->AddChildNode(name, &child) != 0 || !child || child->SetNodeValue(value) != 0) return;
  }
}

void CMigrationController::ReadDefaultWorkspaces() {
  // The running version's default workspaces, in the application's tree.
  CDefaultWorkspaceFolderReader reader;
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  // The flag false picks the application's copy of the standard folder, true the user's. The
  // defaults are read from the first, and the working copies go to the second.
  if (folder && folder->SetBySpecifier(kWorkspacesFolder, false, TXString()) == 0)
    folder->EnumerateContents(&reader, false);
  // Both tables are filled across the default workspaces and so are emptied once before the loop,
  // not for each file.
  shortcutTable.clear();
  usedShortcuts.clear();
  for (const TXString& name : reader.names) {
    // A copy in the user's workspaces folder, where the workspaces library
    // opens files by name.
    YCOMPtr<IFileIdentifier> original = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    YCOMPtr<IFileIdentifier> temp = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    YCOMPtr<Yardlow::Workspaces::IWorkspaceFile> workspace =
        QueryHostInterface<Yardlow::Workspaces::IWorkspaceFile>(IID_IWorkspaceFile);
    const TXString tempName = name + TXString(".MM.tmp");
    if (!original || !temp || !workspace || original->SetInFolder(folder.Get(), name) != 0 ||
        temp->SetInStandardFolder(kWorkspacesFolder, true, tempName) != 0)
      continue;
    // A reference is added to each pointer just before it is passed to this helper, and the merge
    // helpers below are called in the same way. Keep the pairing when such a call is moved or
    // added.
    original->AddRef();
    temp->AddRef();
    if (DuplicateFileCreatingFolder(original.Get(), temp.Get()) != 0) continue;
    if (workspace->Open(tempName, 0) != 0) continue;
    // The first default workspace that has a shortcut for an item wins;
    // then where the new commands and tools stand in it.
    workspace->AddRef();
    if (CollectShortcuts(mergers, workspace.Get(), shortcutTable, usedShortcuts) != 0) continue;
    workspace->AddRef();
    if (CollectLocations(mergers, workspace.Get(), plugins.newMenuCommands, plugins.newTools) != 0) continue;
    // The first default workspace with the palette supplies its entries; the later files are then
    // not read as XML at all.
    if (!hasResourceManager) {
      YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
      YCOMPtr<IXMLFileNode> palettes;
      if (!xml || xml->ReadFile(temp.Get()) != 0 || !(palettes = ChildOf(RootOf(xml.Get()).Get(), "Palettes")))
        continue;
      if (YCOMPtr<IXMLFileNode> manager = ChildOf(palettes.Get(), kResourceManager)) {
        hasResourceManager = true;
        for (YCOMPtr<IXMLFileNode>& child : ChildrenOf(manager.Get())) {
          TXString value;
          child->GetNodeValue(value);
          resourceManagerEntries.emplace_back(NameOf(child.Get()), value);
        }
      }
    }
    if (workspace->Close() == 0) temp->DeleteOnDisk();
  }
}

uint32_t CMigrationController::EnsureCloudMenu(Yardlow::Workspaces::IWorkspaceFile* file) {
  // Found or made. The migration asks for the menu found or created, but the
  // workspaces library's menu lookup only finds one; its find-or-create
  // operation is the one that answers for both.
  const TXString id("net.yardlow.workspaceitem.menu.Cloud");
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> menu;
  uint32_t e = file->CreateMenu(id, &menu);
  // Success without a menu object is turned into error 1, so the caller never goes on with a null
  // menu. The menu bar below is treated alike.
  if (e != 0 || !menu) return e != 0 ? e : 1;
  menu->SetDisplayName(Misc("Cloud"));
  menu->SetResourceManagerID(0);
  YCOMPtr<Yardlow::Workspaces::IWorkspaceMenuBar> bar;
  e = file->GetMenuBar(&bar);
  if (e != 0 || !bar) return e != 0 ? e : 1;
  // A bar that already shows the menu keeps it once: the bar appends every
  // reference it is given, and a second would show the menu twice.
  int16_t count = 0;
  // If the count can't be read, the search is skipped and the menu is added.
  if (bar->GetMenuCount(count) == 0)
    for (int16_t i = 0; i < count; ++i) {
      YCOMPtr<Yardlow::Workspaces::IWorkspaceMenu> one;
      TXString name;
      if (bar->GetMenu(i, &one) == 0 && one && one->GetName(name) == 0 && name.EqualNoCase(id)) return 0;
    }
  bar->AddMenu(menu.Get());
  return 0;
}

void CMigrationController::MigrateWorkspaces() {
  const int32_t w = selectedWorkspaceCount;
  if (w <= 0) return;
  progress.BeginRange(Share(1), 1);
  data.AppendReportSection(Reports("Migration of workspaces started."));
  progress.SetText(Misc("Preparing migration of workspace files..."));
  progress.Increment(1);
  progress.SetText(Misc("Reading plugin information."));
  data.AppendReportLine(Reports("Reading plugin information."));
  // Must come before ReadDefaultWorkspaces, which looks up where the new commands and tools from
  // this scan stand in the default workspaces.
  plugins.Scan();
  ReadCancel();
  if (!cancelled) {
    progress.SetText(Reports("Reading default workspace files."));
    data.AppendReportLine(Reports("Reading default workspace files."));
    ReadDefaultWorkspaces();
    ReadCancel();
  }
  progress.EndRange();
  specialCaseIds.clear();
  // Covers 11 years, newest first: for 2024 the keys run from 2024 down to 2014. The table is read
  // by FixWorkspaceNode, so it has to be complete before the first workspace is migrated.
  for (int32_t y = data.versionYear; y >= data.versionYear - 10; --y) {
    for (int n = 0;; ++n) {
      std::string key = std::to_string(y) + "_" + std::to_string(n);
      TXString from = TXModuleStringResource("MigrationManager-WorkspaceSpecialCases_NoLoc", (key + "_OldID").c_str(), 1);
      TXString to = TXModuleStringResource("MigrationManager-WorkspaceSpecialCases_NoLoc", (key + "_NewID").c_str(), 1);
      // Pairs are numbered from 0 without gaps, as in "2024_0_OldID" with "2024_0_NewID". The
      // first number that lacks either half ends the year, so a pair placed after a gap would not
      // be found.
      if (from.IsEmpty() || to.IsEmpty()) break;
      specialCaseIds.emplace_back(from, to);
    }
  }
  if (cancelled) return;
  progress.BeginRange(Share(w), w);
  // Each workspace has its own result: a failure does not stop the next one.
  Counts counts = RunSelected(data.workspaceItems, w, Misc("Workspace file %d of %d..."), false,
                              [this](const MigrationItem& item) {
                                data.AppendReportLine(Reports("Migration started: ") + item.name);
                                // The index comes from the item's address, which works because
                                // RunSelected passes the vector's own elements: the third one
                                // gives 2.
                                return MigrateWorkspace(size_t(&item - data.workspaceItems.data()));
                              });
  if (!cancelled) {
    data.ReportCounts(counts.migrated, counts.failed);
    data.AppendReportLine(Reports("Migration of workspace files has finished.") + TXString("\n"));
  }
  progress.EndRange();
}

// Works on a temporary copy in three passes: XML edits, merges through the workspaces library,
// then renumbering as XML. Only a copy that got through is duplicated to the destination. Each
// step runs only while e is 0, so the first error is the one returned.
int32_t CMigrationController::MigrateWorkspace(size_t index) {
  if (index >= data.workspaceItems.size()) return 1;
  const MigrationItem& entry = data.workspaceItems[index];
  // A workspace's file name comes from the source folder: one that is not a
  // plain name (a separator or "..") has no place in the destination.
  if (!IsContainedRelativePath(entry.name) || entry.name.Find('/') >= 0 || entry.name.Find('\\') >= 0) return 1;
  YCOMPtr<IFileIdentifier> source = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IFileIdentifier> temp = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!source || !temp) return 1;
  // The folder and the subfolder name are joined without a separator, so destinationFolder must
  // already end with one.
  const TXString destinationFolder = data.destinationFolder + data.names.workspaces + TXString("/");
  // The copy is made in the user's workspaces folder, where the workspaces
  // library opens files by name.
  const TXString tempName = entry.name + TXString(".MM.Tmp");
  int32_t e = source->Set(entry.path);
  if (e == 0) e = temp->SetInStandardFolder(kWorkspacesFolder, true, tempName);
  if (e == 0) {
    source->AddRef();
    temp->AddRef();
    e = DuplicateFileCreatingFolder(source.Get(), temp.Get());
  }
  bool viewPanesMissing = false;
  if (e == 0) {
    // The view panes key: an empty element where the workspace lacks it.
    YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
    YCOMPtr<IXMLFileNode> root, keys, panes;
    if (!xml) e = 1;
    if (e == 0) e = xml->ReadFile(temp.Get());
    if (e == 0) {
      if (data.removeLegacyItems) {
        // Legacy items are removed before KeepResourceManagerPalette renames elements, so the
        // retired keys are compared with the names the source workspace uses.
        RemoveLegacyMenuItems(xml.Get());
        RemoveLegacyTools(xml.Get());
      }
      KeepResourceManagerPalette(xml.Get());
    }
    if (e == 0 && xml->GetRootNode(&root) == 0 && root) {
      // Also true if the whole MiscellaniousKeys element is missing. No empty element is added
      // then, but the key is still set through the library below. The spelling is that of the
      // element looked up, so it must not be tidied here.
      viewPanesMissing = !(ChildOf(ChildOf(root.Get(), "MiscellaniousKeys").Get(), "EnableMultipleviewpanes"));
      if (viewPanesMissing && root->GetChildNode(TXString("MiscellaniousKeys"), &keys) == 0 && keys)
        keys->AddChildNode(TXString("EnableMultipleviewpanes"), &panes);
    }
    // The edits must be on disk before the library opens the copy by name; otherwise it would work
    // on the unedited workspace.
    if (e == 0) e = xml->WriteFile(temp.Get(), 0);
  }
  if (e == 0) {
    YCOMPtr<Yardlow::Workspaces::IWorkspaceFile> workspace =
        QueryHostInterface<Yardlow::Workspaces::IWorkspaceFile>(IID_IWorkspaceFile);
    e = workspace ? workspace->Open(tempName, 0) : 1;
    if (e == 0 && data.addNewCommandsAndTools) {
      // The menu is put in place before PlaceNewItems runs, and an error here keeps the new items
      // from being placed.
      if (HostMajorVersion() == 22) e = EnsureCloudMenu(workspace.Get());
      if (e == 0) {
        workspace->AddRef();
        e = PlaceNewItems(mergers, workspace.Get(), plugins.newMenuCommands, plugins.newTools);
      }
    }
    if (e == 0) {
      workspace->AddRef();
      // Done whichever options were chosen, unlike the steps before and after it.
      e = RefreshChunks(mergers, workspace.Get(), plugins.menuChunkCommands);
    }
    if (e == 0 && !data.keepCustomShortcuts) {
      workspace->AddRef();
      e = ApplyDefaultShortcuts(mergers, workspace.Get(), shortcutTable);
    }
    // The new items get their default shortcuts where this workspace leaves
    // the key combination free.
    ShortcutTable own;
    UsedShortcutSet ownUsed;
    if (e == 0) {
      workspace->AddRef();
      // Collected after the default shortcuts may have been applied, so the set of used keys is
      // the one this workspace now has, not the one it came with.
      e = CollectShortcuts(mergers, workspace.Get(), own, ownUsed);
    }
    if (e == 0) {
      workspace->AddRef();
      e = AssignNewShortcuts(mergers, workspace.Get(), shortcutTable, ownUsed, plugins.newMenuCommands,
                             plugins.newTools);
    }
    if (e == 0 && viewPanesMissing) {
      // The view panes key is "." unless "." is already a key of its own.
      bool dotTaken = false;
      for (const auto& [id, record] : own)
        dotTaken = dotTaken || (record.isSingleKey && record.modifiers == 1 && record.key == '.');
      // If an unmodified-looking entry isn't enough to go by, the record decides: "." counts as
      // taken when one record has isSingleKey set, modifiers equal to 1 and the key '.', and then
      // 255 is set instead.
      e = workspace->SetMiscellaneousKey(16, dotTaken ? 255 : '.');
    }
    if (e == 0) {
      // A copy whose merges could not be saved is no migrated workspace:
      // Save's failure is the workspace's result (the file is closed all the
      // same), so that it is not reported and copied as migrated.
      const int32_t saved = workspace->Save(TXString());
      e = workspace->Close();
      if (saved != 0) e = saved;
    }
  }
  // The workspace is closed by now, so this pass reads what Save wrote, and no later save
  // overwrites the new numbers.
  if (e == 0) RenumberChunkResourceIds(temp.Get());
  YCOMPtr<IFileIdentifier> result = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (e == 0 && !result) e = 1;
  if (e == 0) e = result->Set(destinationFolder + entry.name);
  // An existing workspace keeps its name: the migrated one takes the first
  // free "Migrated" variant.
  if (e == 0) {
    result->AddRef();
    // Has to come before the copy below, which writes to whatever name result holds at that point.
    e = MakeFreeVariantName(result.Get(), false);
  }
  if (e == 0) {
    temp->AddRef();
    result->AddRef();
    e = DuplicateFileCreatingFolder(temp.Get(), result.Get());
  }
  bool tempExists = false;
  // Reached after failures too, since the steps above record errors in e instead of returning. The
  // outcome of this cleanup doesn't change the result.
  if (temp->ExistsOnDisk(tempExists) == 0 && tempExists) temp->DeleteOnDisk();
  return e;
}

}  // namespace MigrationManager
