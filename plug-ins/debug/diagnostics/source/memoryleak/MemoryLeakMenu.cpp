/*
 * Puts up the dialog that starts and stops leak checking, and a browser that shows the leaks found
 * as a tree. The first press of the start button sets the stack trace depth, starts the checker
 * and closes the dialog; a press while the checker runs collects the results, writes the report
 * and opens the browser on them. The browser can also be filled from a saved report, and its
 * filters rebuild the tree from the full results it holds. In both dialogs UpdateData(false)
 * brings control values into the members and UpdateData(true) shows the members in the controls.
 */
#include "memoryleak/MemoryLeakMenu.h"

#include "ydfc/ui/TextUtils.h"

#include <new>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "YDMM.h"
#include "memoryleak/LeakReportReader.h"

namespace MemoryLeak {

using Yardlow::Filing::IFileChooserDialog;
using Yardlow::Filing::IFileIdentifier;

namespace {

constexpr const char* kCheckerStrings = "DlgMemoryLeakChecker";
constexpr const char* kBrowserStrings = "MemoryLeaksVisDlg";
constexpr int32_t kMaximumDepth = 59;
constexpr int32_t kReportFolder = 12;
constexpr int32_t kNoParent = -1;

// Each enum belongs to one dialog, the first to the checker and the second to the browser, so
// numbers may repeat: 7 is the path field in one and the total text in the other. They have to
// agree with the dialog layouts.
enum : TControlID { kDepthEdit = 5, kPathEdit = 7, kChoosePath = 8, kViewReport = 9, kStartStop = 10 };
enum : TControlID { kOpenReport = 4, kSearchBox = 6, kTotalText = 7, kLeakTree = 8, kMinimumEdit = 10 };

TXString Str(const char* file, const char* key) { return TXModuleStringResource(file, key, 0); }

// Runs a file chooser; the chosen file or null.
YCOMPtr<IFileIdentifier> ChooseFile(const char* strings, const char* titleKey, const char* filterKey, bool save) {
  YCOMPtr<IFileIdentifier> chosen;
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return chosen;
  chooser->SetTitle(Str(strings, titleKey));
  chooser->SetDefaultFileName(Str(strings, "DefaultFile"));
  chooser->AddFilterExtensions(TXString("txt"), Str(strings, filterKey));
  if (!save) chooser->EndFilters();
  // Any code but 0 ends the call with a null result, so callers treat a cancelled dialog and a
  // failed one alike.
  if ((save ? chooser->RunSaveDialog() : chooser->RunOpenDialog()) != 0) return chosen;
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  // The result is set only once the selection has been read, so a caller never gets an identifier
  // that names no file.
  if (file && chooser->GetSelectedFile(0, file.Get()) == 0) chosen = file;
  return chosen;
}

}  // namespace

// Values out of range on either side give the maximum, not the nearest bound: 60 and -1 both
// become 59, while 0 stays 0.
int32_t ClampedStackTraceDepth(int32_t value) { return value < 0 || value > kMaximumDepth ? kMaximumDepth : value; }

// ---- the leak browser ----

CMemoryLeaksVisDlg::CMemoryLeaksVisDlg() { SetSavedSettingsTag(TXString("diagnostics"), TXString("MemoryLeaksVisDlg")); }

// Delegating to the default constructor sets the tag for the saved settings first. The results are
// copied, so the browser does not depend on the caller's object.
CMemoryLeaksVisDlg::CMemoryLeaksVisDlg(const SLeakResults& results) : CMemoryLeaksVisDlg() { fResults = results; }

// The report is read before the dialog exists. If it cannot be opened, the results stay empty and
// the browser comes up with no leaks.
CMemoryLeaksVisDlg::CMemoryLeaksVisDlg(IFileIdentifier* report) : CMemoryLeaksVisDlg() {
  ReadLeakReport(report, fResults);
}

bool CMemoryLeaksVisDlg::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("diagnostics/DialogLayout/MemoryLeaksVisDlg.ys");
}

void CMemoryLeaksVisDlg::OnDDXInitialize() {
  AddDDX_SearchEditBox(kSearchBox, &fSearchText);
  AddDDX_EditInteger(kMinimumEdit, &fMinimumSize);
}

// The tree and the total can be filled only here, as their controls do not exist in the
// constructors.
void CMemoryLeaksVisDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  FillTree(fResults.m_results);
  ShowTotal();
  fMinimumSize = 0;
}

TXString CMemoryLeaksVisDlg::TotalText(uint64_t total) {
  TXString text("Total size of leaks: ");
  text << total;
  text += " Bytes == ";
  // Whole megabytes of 1,048,576 bytes, rounded down: 5,000,000 bytes show as 4 MB, and anything
  // below one megabyte as 0 MB.
  text << uint64_t(total / 1048576);
  text += " MB";
  return text;
}

void CMemoryLeaksVisDlg::ShowTotal() {
  JD_SetItemText(gHostCallBack, GetDialogID(), kTotalText, TotalText(fResults.m_totalLeakedBytes));
}

// The title shows the first line that does not mention YDMM. If every line does, the first line is
// used. A 64-byte leak with the lines "YDMM alloc" and "LoadImage" gets the title "Leak: LoadImage
// - Size: 64".
TXString CMemoryLeaksVisDlg::TitleOf(uint64_t size, const std::vector<TXString>& lines) {
  TXString shown = lines.empty() ? TXString() : lines.front();
  for (const TXString& line : lines) {
    if (line.Find(TXString("YDMM"), 0, false) < 0) {
      shown = line;
      break;
    }
  }
  TXString title("Leak: ");
  title += shown;
  title += " - Size: ";
  title << size;
  return title;
}

void CMemoryLeaksVisDlg::FillTree(const Results& results) {
  // The map is keyed by tree item numbers, which mean nothing once the items are deleted, so it is
  // emptied together with the tree.
  fExpanded.clear();
  if (!gSDK) return;
  const int32_t dialog = GetDialogID();
  gSDK->DeleteAllTreeControlItems(dialog, kLeakTree);
  // The results are ordered by size, so walking them backwards puts the largest leak at the top.
  for (auto it = results.rbegin(); it != results.rend(); ++it) {
    TXStringArray split;
    ::SplitLines(it->second, split);
    std::vector<TXString> lines;
    for (size_t i = 0; i < split.GetSize(); ++i) lines.push_back(split.GetAt(i));
    // A leak without trace lines gets no item in the tree, though its bytes may still be part of
    // the total.
    if (lines.empty()) continue;
    int32_t parent = gSDK->InsertTreeControlItem(dialog, kLeakTree, TitleOf(it->first, lines), kNoParent, -1);
    // Only title items are entered here, which is how OnTreeSelection tells them from trace lines.
    fExpanded[parent] = false;
    // Each line becomes the child of the line before it, so a trace of three lines forms a chain
    // three levels deep below its title.
    for (const TXString& line : lines) parent = gSDK->InsertTreeControlItem(dialog, kLeakTree, line, parent, -1);
  }
}

EVENT_DISPATCH_MAP_BEGIN(CMemoryLeaksVisDlg)
ADD_DISPATCH_EVENT(kOpenReport, OnOpenReport)
ADD_DISPATCH_EVENT(kSearchBox, OnSearch)
ADD_DISPATCH_EVENT(kMinimumEdit, OnMinimumSize)
ADD_DISPATCH_EVENT(kLeakTree, OnTreeSelection)
EVENT_DISPATCH_MAP_END

void CMemoryLeaksVisDlg::OnOpenReport(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fResults = SLeakResults();
  YCOMPtr<IFileIdentifier> file = ChooseFile(kBrowserStrings, "ChooseFileTitle", "ChooseFileFilter", false);
  if (!file) return;
  ReadLeakReport(file.Get(), fResults);
  FillTree(fResults.m_results);
  ShowTotal();
}

// The filter starts from the full results, not from what the tree shows, so it replaces an earlier
// search instead of narrowing it. The total keeps counting all leaks.
void CMemoryLeaksVisDlg::OnMinimumSize(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  UpdateData(false, kMinimumEdit);
  // A negative minimum compared unsigned keeps nothing.
  const uint64_t minimum = uint64_t(int64_t(fMinimumSize));
  // The comparison below is strict: with a minimum of 100, a leak of 100 bytes is left out and one
  // of 101 is kept.
  Results kept;
  for (const auto& [size, trace] : fResults.m_results)
    if (size > minimum) kept.emplace(size, trace);
  FillTree(kept);
}

// Like the minimum size, the search starts from the full results and so replaces that filter. It
// looks through the whole trace, so a match may lie in a line that the title does not show.
void CMemoryLeaksVisDlg::OnSearch(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  UpdateData(false, kSearchBox);
  if (fSearchText.IsEmpty()) return;
  Results kept;
  for (const auto& [size, trace] : fResults.m_results)
    if (trace.Find(fSearchText, 0, false) >= 0) kept.emplace(size, trace);
  FillTree(kept);
}

// Opens everything below the item but not the item itself. It uses gSDK unchecked, so the caller
// must have tested it. The recursion goes as deep as the trace has lines.
void CMemoryLeaksVisDlg::ExpandBelow(int32_t item) {
  const int32_t dialog = GetDialogID();
  const int32_t count = gSDK->GetTreeControlItemChildCount(dialog, kLeakTree, item);
  for (int32_t i = 0; i < count; ++i) {
    int32_t child = gSDK->GetTreeControlItemChild(dialog, kLeakTree, item, i);
    if (child < 0) continue;
    gSDK->ExpandTreeControlItem(dialog, kLeakTree, child, true);
    ExpandBelow(child);
  }
}

void CMemoryLeaksVisDlg::OnTreeSelection(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  int32_t item = -1;
  if (!gSDK || !gSDK->GetTreeControlSelectedItem(GetDialogID(), kLeakTree, item)) return;
  auto it = fExpanded.find(item);
  // Trace lines are not in the map, so selecting one changes nothing.
  if (it == fExpanded.end()) return;
  if (!it->second) ExpandBelow(item);
  // The flag flips at each selection of a title, so the first selection expands the chain, the
  // second only resets the flag and the third expands again.
  it->second = !it->second;
}

// ---- the checker dialog ----

CDlgMemoryLeakChecker::CDlgMemoryLeakChecker() {
  SetSavedSettingsTag(TXString("diagnostics"), TXString("DlgMemoryLeakChecker"));
}

bool CDlgMemoryLeakChecker::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("diagnostics/DialogLayout/DlgMemoryLeakChecker.ys");
}

void CDlgMemoryLeakChecker::OnDDXInitialize() {
  AddDDX_EditInteger(kDepthEdit, &fStackTraceDepth);
  AddDDX_EditText(kPathEdit, &fReportPath);
}

void CDlgMemoryLeakChecker::OnInitializeContent() {
  // A path that is already set is kept; the default is built only for an empty one. If a folder
  // lookup fails, the path stays empty.
  if (fReportPath.IsEmpty()) {
    YCOMPtr<Yardlow::Filing::IApplicationFolders> folders =
        QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
    YCOMPtr<Yardlow::Filing::IFolderIdentifier> folder =
        QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
    TXString path;
    if (folders && folder && folders->GetFolder(kReportFolder, folder.Get()) == 0 &&
        folder->GetFullPath(path) == 0) {
      fReportPath = path;
      fReportPath += Str(kCheckerStrings, "DefaultFile");
    }
  }
  // The members must hold their values before UpdateData(true) below copies them into the
  // controls.
  fStackTraceDepth = gMainPartition ? int32_t(gMainPartition->stackTraceDepth) : 0;
  YDDialog::OnInitializeContent();
  UpdateData(true);
  SetButtonText();
}

// The caption is taken from the checker's own state and not from a flag in the dialog, so it is
// also right when the dialog is opened while a check runs.
void CDlgMemoryLeakChecker::SetButtonText() {
  const bool running = YDMemoryLeakChecker::GetInstance().IsRunning();
  JD_SetItemText(gHostCallBack, GetDialogID(), kStartStop, Str(kCheckerStrings, running ? "EndButtonText" : "kStartBtn"));
}

EVENT_DISPATCH_MAP_BEGIN(CDlgMemoryLeakChecker)
ADD_DISPATCH_EVENT(kStartStop, OnStartStop)
ADD_DISPATCH_EVENT(kChoosePath, OnChooseReportPath)
ADD_DISPATCH_EVENT(kViewReport, OnViewReport)
EVENT_DISPATCH_MAP_END

void CDlgMemoryLeakChecker::OnStartStop(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDMemoryLeakChecker& checker = YDMemoryLeakChecker::GetInstance();
  // Both branches use what the user typed, the depth when starting and the path when stopping, so
  // the fields are read first.
  UpdateData(false);
  if (!checker.IsRunning()) {
    checker.Prepare();
    // The depth is clamped before the cast to unsigned below; a negative value would otherwise
    // turn into a huge one.
    fStackTraceDepth = ClampedStackTraceDepth(fStackTraceDepth);
    if (gMainPartition) gMainPartition->stackTraceDepth = uint64_t(fStackTraceDepth);
    checker.Start();
    // The dialog closes once checking has started. The user runs the command again to stop it, and
    // SetButtonText then shows the end caption.
    CloseDialog(true);
    return;
  }
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (file) file->SetFullPath(fReportPath);
  SLeakResults results;
  if (checker.Collect(results)) {
    // Detach gives up the smart pointer's hold on the file, so file is empty after this call and
    // must not be used again.
    checker.WriteReport(file.Detach(), results);
    CMemoryLeaksVisDlg browser(results);
    browser.RunDialogLayout(TXString("MemoryLeaksVisDlg"));
  }
  SetButtonText();
}

// Only the path is stored here; the report itself is written when checking stops.
void CDlgMemoryLeakChecker::OnChooseReportPath(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFileIdentifier> file = ChooseFile(kCheckerStrings, "FileTitle", "FileFilter", true);
  if (!file) return;
  file->GetFileFullPath(fReportPath);
  UpdateData(true, kPathEdit);
}

// Shows a saved report whether or not the checker is running, and leaves the checker's state and
// the report path alone.
void CDlgMemoryLeakChecker::OnViewReport(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFileIdentifier> file = ChooseFile(kBrowserStrings, "ChooseFileTitle", "ChooseFileFilter", false);
  if (!file) return;
  CMemoryLeaksVisDlg browser(file.Get());
  browser.RunDialogLayout(TXString("MemoryLeaksVisDlg"));
}

// ---- the command ----

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByName kMenu{0,  0, "MemoryLeakChecker", "menu_title", "MemoryLeakChecker",
                                                         "menu_category", "MemoryLeakChecker", "menu_helptext", 15,
                                                         0, 0, nullptr};
}

CMemoryLeakCheckerMenuApp::CMemoryLeakCheckerMenuApp(CallBackBlock* block) : CMenuCommand(kMenu, block, "MemoryLeakCheckerStart") {}



// A new dialog is made for each run of the command. Checking outlasts it because the running state
// lives in the single YDMemoryLeakChecker instance.
void CMemoryLeakCheckerMenuStart_EventSink::DoInterface() {
  CDlgMemoryLeakChecker dialog;
  dialog.RunDialogLayout(TXString("DlgMemoryLeakChecker"));
}

}  // namespace MemoryLeak
