/*
 * Drives a paged wizard whose pages are panes of one swap control, so the pane shown is the sole
 * record of the current step. Next and OnBack choose the neighbouring page from the controller's
 * data, and GoTo switches the pane before the texts are refreshed for it. Leaving page 1 scans the
 * chosen source and builds the tree, whose nodes point straight at the selection flags inside the
 * scanned items. A tick therefore changes the migration data at once, and group marks are worked
 * out again from those flags. Page 4 starts the run, after which the summary is shown and the
 * report file written.
 */
#include "migrationmanager/DlgMigrationManager.h"

#include <filesystem>
#include <fstream>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "migrationmanager/MigrationController.h"
#include "migrationmanager/MigrationUtilities.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDTreeCtrl.h"

namespace MigrationManager {

using namespace YDFC::YDUI;
using namespace Yardlow::Filing;

namespace {

// Two of the subtitle keys are fetched with 1 as the last argument, all other keys with 2, so a
// new key gets 2 unless it is added to the test here.
TXString Page(const char* key) {
  const bool flagOne = std::string(key) == "kTitle2" || std::string(key) == "Step6_Title2";
  return TXModuleStringResource("DlgMigrationManager", key, flagOne ? 1 : 2);
}
TXString Misc(const char* key) { return TXModuleStringResource("MigrationManager-Misc", key, 2); }

struct PageTexts {
  const char* title;
  const char* subtitle;
  const char* help;
  const char* next;
};
// Indexed by pane number, so the rows must keep the order of the panes. The title in the last row
// stands while the migration runs; Next replaces it with Step6_Title1 afterwards.
const PageTexts kPageTexts[] = {
    {"kTitle1", "kTitle2", "kHelpTxt", "kNextBtn"},
    {"Step2_Title1", "Step2_Title2", "kHelpTxt", "kNextBtn"},
    {"Step3_Title1", "Step3_Title2", "kHelpTxt", "kNextBtn"},
    {"Step4_Title1", "Step4_Title2", "kHelpTxt", "kNextBtn"},
    {"Step5_Title1", "Step5_Title2", "MigrateHelpTxt", "MigrateButtonTxt"},
    {"Migrating...", "Step6_Title2", "FinishHelpTxt", "FinishButtonTxt"},
};

}  // namespace

CDlgMigrationManager::CDlgMigrationManager(CMigrationController* controller)
    : fController(controller), fData(&controller->data) {
  SetSavedSettingsTag(TXString("Corestage"), TXString("DlgMigrationManager"));
}

// The nodes do not own their flags: these belong to the items in the controller's data, so
// clearing the map leaves the selection untouched.
CDlgMigrationManager::~CDlgMigrationManager() { fTreeItems.clear(); }

bool CDlgMigrationManager::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Corestage/DialogLayout/DlgMigrationManager.ys");
}

void CDlgMigrationManager::SetStaticText(TControlID id, const TXString& text) {
  if (YDStaticTextCtrl* c = GetStaticTextCtrlByID(id)) c->SetText(text);
}

// A missing swap control counts as page 0.
int32_t CDlgMigrationManager::CurrentPage() {
  YDSwapCtrl* pages = GetSwapCtrlByID(kPages);
  return pages ? pages->GetSelectedSwapPane() : 0;
}

// The base class runs first. The year is put in place of %1 in the text each control already
// holds, so a second pass over the same control would find no placeholder left.
void CDlgMigrationManager::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  const TXString year = TXString::FromInt64(VersionYearOf(Utility::HostMajorVersion()));
  for (TControlID id : {kYearText1, kYearText2}) {
    if (YDStaticTextCtrl* c = GetStaticTextCtrlByID(id)) {
      TXString text = c->GetText();
      text.Replace(TXString("%1"), year);
      c->SetText(text);
    }
  }
  SetPageTexts();
  FillSources();
  SetStaticText(kDestination, fData->destinationFolder);
}

// Binds the three workspace options directly to fields of the migration data, which is why they
// need no handlers in the dispatch map.
void CDlgMigrationManager::OnDDXInitialize() {
  AddDDX_CheckButton(kKeepShortcuts, &fData->keepCustomShortcuts);
  AddDDX_CheckButton(kAddNew, &fData->addNewCommandsAndTools);
  AddDDX_CheckButton(kRemoveLegacy, &fData->removeLegacyItems);
}

void CDlgMigrationManager::SetPageTexts() {
  const int32_t page = CurrentPage();
  // Keeps the index within the six rows of kPageTexts; a seventh page needs both a row there and a
  // higher limit here.
  if (page < 0 || page > 5) return;
  const PageTexts& t = kPageTexts[page];
  for (auto [id, key] : {std::pair<TControlID, const char*>{kTitle, t.title}, {kSubtitle, t.subtitle}}) {
    if (YDStaticTextCtrl* c = GetStaticTextCtrlByID(id)) {
      c->Enable(false);
      c->SetText(Page(key));
      c->Enable(true);
    }
  }
  SetStaticText(kHelp, Page(t.help));
  if (YDPushButtonCtrl* next = GetPushButtonCtrlByID(kNext)) next->SetText(Page(t.next));
  if (YDPushButtonCtrl* back = GetPushButtonCtrlByID(kBack)) back->SetText(Page("kBackBtn"));
}

// Rebuilds the whole list in the order of sourceFolders, so a menu position equals an index into
// that vector. OnSourceChosen stores the position as sourceIndex on the strength of this; sorting
// or inserting an extra entry would select the wrong folder. A negative sourceIndex leaves nothing
// chosen here.
void CDlgMigrationManager::FillSources() {
  YDPullDownMenuCtrl* sources = GetPullDownMenuCtrlByID(kSources);
  if (!sources) return;
  sources->DeleteAllItems();
  for (const SourceFolder& folder : fData->sourceFolders)
    sources->AddItem(folder.name + TXString(" [") + folder.path + TXString("]"));
  if (fData->sourceIndex >= 0) sources->SelectItem(int16_t(fData->sourceIndex));
  UpdateData(true);
}

// Page 1 holds Next back until both folders are known, page 2 until something is ticked. Other
// pages do not block it.
void CDlgMigrationManager::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  const int32_t page = CurrentPage();
  bool next = true;
  if (page == 1) next = fData->HasSourceAndDestination();
  if (page == 2) next = fData->HasAnySelection();
  EnableControl(kBack, page != 0);
  EnableControl(kNext, next);
  ShowControl(kOpenReport, page == 5);
}

void CDlgMigrationManager::GoTo(int32_t page) {
  if (YDSwapCtrl* pages = GetSwapCtrlByID(kPages)) pages->SelectSwapPane(page);
  SetPageTexts();
}

void CDlgMigrationManager::OnDefaultButtonEvent() { Next(); }

void CDlgMigrationManager::OnCancelButtonEvent() { SetPendingItemCode(2); }

// Shared by the Next button and the dialog's default button, so both take the same path through
// the pages.
void CDlgMigrationManager::Next() {
  switch (CurrentPage()) {
    case 0:
      GoTo(1);
      break;
    case 1:
      if (fData->IsSourceSameAsDestination()) {
        AlertInform(Page("SelectUserData_InputOutputConflict_ErrorMsg"), TXString(), false);
        return;
      }
      GoTo(2);
      // Scanning again would replace the items and their ticks. Going back and forth with the same
      // source therefore keeps the selection, while a different index triggers a new scan and a
      // new tree. The tree must follow the scan, since its nodes hold pointers into the scanned
      // lists.
      if (fData->sourceIndex != fData->loadedSourceIndex) {
        fData->ScanSourceFolder();
        BuildTree();
        fData->loadedSourceIndex = fData->sourceIndex;
      }
      break;
    case 2:
      // Page 3 is visited only if a workspace is selected; otherwise the wizard jumps from 2 to 4.
      GoTo(fData->HasSelectedWorkspaces() ? 3 : 4);
      UpdateData(true);
      break;
    case 3:
      GoTo(4);
      break;
    case 4:
      // The page is switched before the run, so its in-progress title is set first. Back and
      // Cancel are hidden because the run is not to be left or repeated from here. The summary and
      // the report are read from the data after RunMigration has returned.
      GoTo(5);
      ShowControl(kBack, false);
      ShowControl(kCancel, false);
      fController->RunMigration();
      if (YDStaticTextCtrl* c = GetStaticTextCtrlByID(kTitle)) {
        c->Enable(false);
        c->SetText(Page("Step6_Title1"));
        c->Enable(true);
      }
      if (YDEditTextCtrl* summary = GetEditTextCtrlByID(kSummary)) summary->SetEditText(fData->summaryReport);
      WriteReportFile();
      break;
    case 5:
      YDDialog::OnDefaultButtonEvent();
      break;
    default:
      break;
  }
}

void CDlgMigrationManager::OnNext(TControlID, YDDialogEventArgs&) { Next(); }

void CDlgMigrationManager::OnBack(TControlID, YDDialogEventArgs&) {
  const int32_t page = CurrentPage();
  if (page == 0) return;
  // Mirrors the jump in Next: without selected workspaces, Back leads from page 4 to 2, otherwise
  // to the page before.
  GoTo(page == 4 && !fData->HasSelectedWorkspaces() ? 2 : page - 1);
}

void CDlgMigrationManager::OnCancel(TControlID, YDDialogEventArgs&) { SetPendingItemCode(2); }

void CDlgMigrationManager::OnSourceChosen(TControlID, YDDialogEventArgs&) {
  if (YDPullDownMenuCtrl* sources = GetPullDownMenuCtrlByID(kSources)) fData->sourceIndex = sources->GetSelectedIndex();
}

// Dismissing the chooser or failing to get a path ends quietly with the data unchanged. A folder
// that IsUserFolder rejects is reported and not added; an accepted one joins the list, which is
// then refilled to keep positions and indexes in step.
void CDlgMigrationManager::OnBrowseSource(TControlID, YDDialogEventArgs&) {
  YCOMPtr<IFolderChooserDialog> chooser = QueryHostInterface<IFolderChooserDialog>(IID_IFolderChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(Misc("SelectUserData_InputBrowse_Title"));
  if (chooser->Run() != 0) return;
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folder || chooser->GetSelectedPath(folder.Get()) != 0) return;
  TXString path;
  if (folder->GetFullPath(path) != 0) return;
  if (fData->IsUserFolder(path)) {
    fData->AddSourceFolder(path);
    FillSources();
  } else {
    AlertInform(Misc("SelectUserData_InputBrowse_ErrorMsg"), TXString(), false);
  }
}

// Unlike the source, the chosen folder is not tested with IsUserFolder; a message appears only
// when its path cannot be read. The conflict with the source is checked later, on leaving page 1.
void CDlgMigrationManager::OnBrowseDestination(TControlID, YDDialogEventArgs&) {
  YCOMPtr<IFolderChooserDialog> chooser = QueryHostInterface<IFolderChooserDialog>(IID_IFolderChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(Misc("SelectUserData_OutputBrowse_Title"));
  if (chooser->Run() != 0) return;
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folder || chooser->GetSelectedPath(folder.Get()) != 0) return;
  TXString path;
  if (folder->GetFullPath(path) != 0) {
    AlertInform(Misc("SelectUserData_OutputBrowse_ErrorMsg"), TXString(), false);
    return;
  }
  fData->destinationFolder = path;
  SetStaticText(kDestination, fData->destinationFolder);
}

// ---- the selection tree ----

int32_t CDlgMigrationManager::AddItem(const TXString& label, int32_t parent, bool* flag) {
  YDTreeCtrl* tree = GetTreeCtrlByID(kTree);
  if (!tree) return -1;
  // A negative parent inserts at the top level. The id given by the control becomes the key in
  // fTreeItems.
  YDTreeCtrlItem item = parent < 0 ? tree->InsertItem(label) : tree->GetItem(parent).InsertItem(label);
  const int32_t id = item.GetItemID();
  if (id < 0) return -1;
  fTreeItems[id] = SelectionNode{flag, parent, {}};
  // For a top-level item this creates the entry with key -1, a node without a control item that
  // serves as the starting point for Recompute(-1).
  fTreeItems[parent].children.push_back(id);
  // Groups have no flag and start out checked; Recompute later gives them their real state.
  item.SetCheckState(!flag || *flag ? kTreeChecked : kTreeUnchecked);
  return id;
}

// The list is taken by non-const reference because each leaf keeps the address of its entry's
// selected flag. Adding to or replacing the list afterwards can leave those addresses dangling, so
// the tree has to be rebuilt then. An empty list gets no category at all.
void CDlgMigrationManager::AddList(int32_t root, const char* category, std::vector<MigrationItem>& list,
                                   size_t baseLength, bool folders) {
  if (list.empty()) return;
  const int32_t categoryItem = AddItem(Misc(category), root, nullptr);
  std::vector<std::pair<TXString, int32_t>> known;  // accumulated folder path, item
  for (MigrationItem& entry : list) {
    int32_t parent = categoryItem;
    if (folders) {
      // Drops the base folder from the path, with the length capped so that a short path gives an
      // empty remainder.
      TXString relative = Utility::ToBackslashesCopy(entry.path.Mid(std::min(baseLength, entry.path.GetLength())));
      int64_t slash = relative.Find('\\');
      size_t start = 0;
      // Each round turns one folder level into a group. For "Sub\Deep\a.txt" the first slash is at
      // 3, giving the group "Sub"; start becomes 4, the next slash is at 8, and "Deep" is added
      // under it with the accumulated path "Sub\Deep". No further slash ends the loop, and the
      // entry goes below "Deep". A remainder beginning with a backslash gives 0 and creates no
      // groups.
      while (slash >= 1) {
        TXString accumulated = relative.Left(size_t(slash));
        TXString name = relative.Mid(start, size_t(slash) - start);
        int32_t found = -1;
        // Groups are matched by the accumulated path, not the bare name, so "A\X" and "B\X" stay
        // apart, while "Sub" and "sub" share one group.
        for (const auto& [path, item] : known)
          if (path.EqualNoCase(accumulated)) found = item;
        if (found < 0) {
          found = AddItem(name, parent, nullptr);
          known.emplace_back(accumulated, found);
        }
        parent = found;
        start = size_t(slash) + 1;
        slash = relative.Find('\\', start);
      }
    }
    AddItem(entry.name, parent, &entry.selected);
  }
  if (YDTreeCtrl* tree = GetTreeCtrlByID(kTree)) tree->GetItem(categoryItem).SetExpanded(false);
}

void CDlgMigrationManager::BuildTree() {
  YDTreeCtrl* tree = GetTreeCtrlByID(kTree);
  if (!tree) return;
  // Control and map are emptied together, as the map's keys are ids of the control's items.
  tree->RemoveAllItems();
  fTreeItems.clear();
  const int32_t root = AddItem(Misc("All User Data"), -1, nullptr);
  AddList(root, "Preferences", fData->preferences.items, fData->GetSourceFolderPath().GetLength(), true);
  // The added 1 also skips the separator after the scanned folder. The plug-in data further down
  // is listed flat, so its base length is not used.
  AddList(root, "Workspaces", fData->workspaceItems, fData->scanWorkspaceFolder.GetLength() + 1, true);
  AddList(root, "Templates", fData->templateItems, fData->scanTemplateFolder.GetLength() + 1, true);
  AddList(root, "Favorites", fData->favoriteItems, fData->scanFavoriteFolder.GetLength() + 1, true);
  AddList(root, "Libraries", fData->libraryItems, fData->scanLibraryFolder.GetLength() + 1, true);
  AddList(root, "Third-party Plugin Data", fData->pluginDataItems, 0, false);
  Recompute(-1);
  if (root >= 0) tree->GetItem(root).SetExpanded(true);
}

// Writes the value to every flag at or below the item but leaves the check marks alone; the caller
// follows with Recompute.
void CDlgMigrationManager::SetFlags(int32_t item, bool value) {
  auto it = fTreeItems.find(item);
  if (it == fTreeItems.end()) return;
  if (it->second.flag) *it->second.flag = value;
  for (int32_t child : it->second.children) SetFlags(child, value);
}

// Works from the leaves upward: a leaf shows its flag, a group the combined state of its children.
// One checked and one unchecked child make both all and none false, hence mixed, and a mixed child
// makes its parent mixed too. A group without children is unchecked.
int32_t CDlgMigrationManager::Recompute(int32_t item) {
  auto it = fTreeItems.find(item);
  if (it == fTreeItems.end()) return kTreeUnchecked;
  int32_t state = kTreeUnchecked;
  if (it->second.flag) {
    state = *it->second.flag ? kTreeChecked : kTreeUnchecked;
  } else if (!it->second.children.empty()) {
    bool all = true, none = true;
    // Every child is visited, also after the parent's state is decided.
    for (int32_t child : it->second.children) {
      int32_t s = Recompute(child);
      all = all && s == kTreeChecked;
      none = none && s == kTreeUnchecked;
    }
    state = all ? kTreeChecked : none ? kTreeUnchecked : kTreeMixed;
  }
  // The node with key -1 has no item in the control to mark.
  if (item >= 0)
    if (YDTreeCtrl* tree = GetTreeCtrlByID(kTree)) tree->GetItem(item).SetCheckState(state);
  return state;
}

void CDlgMigrationManager::OnTreeEvent(TControlID, YDDialogEventArgs& args) {
  // The event's data names the item and, in byte 4, whether its check mark
  // changed: a click on or an expansion of an item selects nothing, also not
  // on a category that shows the mixed state.
  const int32_t item = args.GetEventValue();
  if (args.GetEventByte4() == 0) return;
  YDTreeCtrl* tree = GetTreeCtrlByID(kTree);
  // The test for a negative item is needed besides the lookup, since -1 is a key in the map and
  // would otherwise pass.
  if (!tree || fTreeItems.find(item) == fTreeItems.end() || item < 0) return;
  // The control's new mark is the value for the whole branch; anything but checked, mixed
  // included, clears it. Recomputing from the top then updates the parents as well.
  SetFlags(item, tree->GetItem(item).GetCheckState() == kTreeChecked);
  Recompute(-1);
}

// Puts the stored summary back after each edit, which makes the field read-only in effect while
// its text can still be selected.
void CDlgMigrationManager::OnSummaryEdited(TControlID, YDDialogEventArgs&) {
  if (YDEditTextCtrl* summary = GetEditTextCtrlByID(kSummary)) summary->SetEditText(fData->summaryReport);
}

TXString CDlgMigrationManager::ReportFilePath() const {
  return Utility::ToBackslashesCopy(fData->destinationFolder +
                                    TXModuleStringResource("MigrationManager-Reports", "Report file name", 2));
}

// Binary mode writes the report's line ends as they are, and the leading three bytes mark the file
// as UTF-8. An earlier report of the same name is overwritten. Failure is silent: a stream that
// does not open ignores the output, and exceptions are swallowed so that the finished migration
// still reaches its last page.
void CDlgMigrationManager::WriteReportFile() const {
  try {
    std::ofstream out(std::filesystem::path(Utility::ToStdWidePath(ReportFilePath())), std::ios::binary | std::ios::trunc);
    out << "\xEF\xBB\xBF" << fData->detailedReport.GetStdString();
  } catch (...) {
  }
}

void CDlgMigrationManager::OnOpenReport(TControlID, YDDialogEventArgs&) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  // Opens the file only if the path was accepted, and builds that path afresh from the destination
  // folder, as the writing did.
  if (file && file->Set(ReportFilePath()) == 0) file->OpenInDefaultApplication();
}

// Ties control ids to handlers; a control that needs a handler does nothing here until it has an
// entry.
EVENT_DISPATCH_MAP_BEGIN(CDlgMigrationManager)
ADD_DISPATCH_EVENT(kSources, OnSourceChosen)
ADD_DISPATCH_EVENT(kBrowseSource, OnBrowseSource)
ADD_DISPATCH_EVENT(kBrowseDestination, OnBrowseDestination)
ADD_DISPATCH_EVENT(kTree, OnTreeEvent)
ADD_DISPATCH_EVENT(kBack, OnBack)
ADD_DISPATCH_EVENT(kNext, OnNext)
ADD_DISPATCH_EVENT(kCancel, OnCancel)
ADD_DISPATCH_EVENT(kSummary, OnSummaryEdited)
ADD_DISPATCH_EVENT(kOpenReport, OnOpenReport)
EVENT_DISPATCH_MAP_END

}  // namespace MigrationManager
