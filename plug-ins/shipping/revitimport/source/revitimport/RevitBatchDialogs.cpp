// The batch import's choices and result dialogs.
#include "revitimport/RevitBatchDialogs.h"

#include <string>

#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "revitimport/RevitHostRequests.h"

namespace RevitImport {

using namespace Yardlow::Filing;
// The host's XML node interface, by the name the import knows it by.
using IXMLNode = IXMLFileNode;

namespace {

// Runs the two dialogs of the batch import, one gathering the choices and one showing the counts.
// The choices dialog remembers its buttons as fixed texts in the saved settings and its folders in
// an XML options file; OnInitializeContent reads both, and OnDefaultButtonEvent writes them.
// Fields are tied to controls in OnDDXInitialize, so a handler that changes a field afterwards
// calls UpdateData for its control. Each folder has two fields: the path, which is checked, saved
// and handed to the import, and the shown text, which may be a mere placeholder. The batch import
// gives the result dialog its numbers through SetResults before running it.
TXString DlgText(const char* key) { return TXModuleStringResource("BatchRevitImportDlg", key, 0); }
TXString ProgressText(const char* key) { return TXModuleStringResource("ProgressController", key, 0); }
bool Same(const TXString& a, const char* b) { return a.EqualNoCase(TXString(b)); }

void Alert(const TXString& text) {
  if (gSDK) gSDK->ShowAlert(text, TXString(), false, TXString(), TXString(), TXString());
}

// The folder of the options file: "RVT/Import" in the user's folder of
// kind 15; made when asked and missing.
YCOMPtr<IFolderIdentifier> OptionsFolder(bool make) {
  // Two identifiers are needed because the inner folder is named relative to the outer one. The
  // host calls here answer 0 for success, and an empty pointer tells the caller that there is no
  // usable folder.
  YCOMPtr<IFolderIdentifier> rvt = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!rvt || !folder || rvt->SetBySpecifier(15, true, TXString("RVT")) != 0) return {};
  if (make) {
    bool exists = false;
    // A failed query counts as missing, so creation is tried then too. The outer folder comes
    // first because "Import" lies inside it.
    if (rvt->ExistsOnDisk(exists) != 0 || !exists) rvt->CreateOnDisk();
  }
  if (folder->SetFromParent(rvt.Get(), TXString("Import")) != 0) return {};
  if (make) {
    bool exists = false;
    if (folder->ExistsOnDisk(exists) != 0 || !exists) folder->CreateOnDisk();
  }
  return folder;
}

constexpr const char* kOptionsFile = "RevitBatchImportOptions.xml";
constexpr const char* kRoot = "RevitBatchImportOptions";

// The text of root/parent/"ChooseFolder"; false when it is not there.
bool ChosenFolder(IXMLNode* root, const char* parent, TXString& out) {
  IXMLNode* node = nullptr;
  if (root->GetChildNode(TXString(parent), &node) != 0 || !node) return false;
  IXMLNode* chosen = nullptr;
  // The value is read only when the child was found, and out may be used only when the answer is
  // true. Both nodes are released by hand on every path that obtained them.
  const bool found = node->GetChildNode(TXString("ChooseFolder"), &chosen) == 0 && chosen &&
                     chosen->GetNodeValue(out) == 0;
  if (chosen) chosen->Release();
  node->Release();
  return found;
}

}  // namespace

// ---- the choices ----

CBatchRevitImportDlg::CBatchRevitImportDlg() {
  SetSavedSettingsTag(TXString("BatchRevitImportDlg"), TXString("BatchRevitImportDlg"));
}

// The members (the texts and the file list) go first, then the base.
CBatchRevitImportDlg::~CBatchRevitImportDlg() = default;

bool CBatchRevitImportDlg::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("RevitImport/DialogLayout/BatchRevitImportDlg.ys");
}

void CBatchRevitImportDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // A setting that reads "Default", or another text not compared below, selects the second option
  // of its pair: the whole folder as source, no subfolders, and new files in a folder as
  // destination.
  const TXString source = GetSavedSettingValue(TXString("LastChosenActionSource"), TXString("Default"));
  const TXString subfolders = GetSavedSettingValue(TXString("LastChosenActionIncludeSubfolders"), TXString("Default"));
  const TXString destination = GetSavedSettingValue(TXString("LastChosenActionDestination"), TXString("Default"));
  fOneOrMoreFiles = Same(source, "One or more RFA files");
  // Derived from its partner, so exactly one button of the pair is on; the destination pair works
  // the same way.
  fAllFilesInFolder = !fOneOrMoreFiles;
  fIncludeSubfolders = Same(subfolders, "Include subfolders");
  fCurrentFile = Same(destination, "Current file");
  fNewFileInFolder = !fCurrentFile;
  fSelectionInfo = DlgText("kFilesSelectedString");
  LoadOptionsFile();
}

void CBatchRevitImportDlg::LoadOptionsFile() {
  bool sourceLoaded = false, destinationLoaded = false;
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  // Reading must not create folders, so merely opening the dialog leaves the disk as it was.
  YCOMPtr<IFolderIdentifier> folder = OptionsFolder(false);
  bool valid = false;
  // Each step needs the one before it, and the chain stops at the first that fails. The dialog
  // then simply starts without remembered folders.
  if (xml && file && folder && file->SetInFolder(folder.Get(), TXString(kOptionsFile)) == 0 &&
      file->IsValid(valid) == 0 && xml->ReadFile(file.Get()) == 0) {
    IXMLNode* root = nullptr;
    TXString name;
    // A document with another root name is ignored as a whole.
    if (xml->GetRootNode(&root) == 0 && root && root->GetNodeName(name) == 0 && Same(name, kRoot)) {
      TXString path;
      if (ChosenFolder(root, "Source", path)) {
        fSourceFolderPath = fSourceFolderText = path;
        sourceLoaded = true;
      }
      if (ChosenFolder(root, "Destination", path)) {
        fDestinationFolderPath = fDestinationFolderText = path;
        destinationLoaded = true;
      }
    }
    // Released outside the name test, since the root may have been obtained although its name did
    // not match.
    if (root) root->Release();
  }
  // Only the shown text gets the placeholder. The path stays empty in a new dialog, and that
  // emptiness is what OnDefaultButtonEvent tests.
  if (!sourceLoaded) fSourceFolderText = DlgText("kSourcePath");
  if (!destinationLoaded) fDestinationFolderText = DlgText("kDestinationPath");
}

void CBatchRevitImportDlg::SaveOptionsFile() {
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!xml || !file) return;
  // Only the children hang on the root: the document is written whatever
  // became of them.
  IXMLNode* root = nullptr;
  if (xml->CreateNew(TXString(kRoot)) != 0 || xml->GetRootNode(&root) != 0) root = nullptr;
  // Returns a node the caller must release, or null when it could not be made. A null value makes
  // an element without text, used for the two parents.
  auto add = [](IXMLNode* parent, const char* name, const TXString* value) {
    IXMLNode* node = nullptr;
    if (parent->CreateChildNode(TXString(name), &node) != 0 || !node) return static_cast<IXMLNode*>(nullptr);
    if (value) node->SetNodeValue(*value);
    return node;
  };
  if (root) {
    if (IXMLNode* source = add(root, "Source", nullptr)) {
      // The path is written only while the folder choice is on. Otherwise "Source" has no
      // "ChooseFolder" child, ChosenFolder answers false at the next load and the placeholder
      // returns, because the document is built anew and carries nothing over from the old file.
      if (fAllFilesInFolder)
        if (IXMLNode* chosen = add(source, "ChooseFolder", &fSourceFolderPath)) chosen->Release();
      source->Release();
    }
    // For the current file the whole "Destination" element is left out, which loading treats like
    // a missing child.
    if (fNewFileInFolder)
      if (IXMLNode* destination = add(root, "Destination", nullptr)) {
        if (IXMLNode* chosen = add(destination, "ChooseFolder", &fDestinationFolderPath)) chosen->Release();
        destination->Release();
      }
    root->Release();
  }
  YCOMPtr<IFolderIdentifier> folder = OptionsFolder(true);
  if (folder && file->SetInFolder(folder.Get(), TXString(kOptionsFile)) == 0) xml->WriteFile(file.Get(), 0);
}

void CBatchRevitImportDlg::OnDDXInitialize() {
  AddDDX_RadioButton(kOneOrMoreFiles, &fOneOrMoreFiles);
  AddDDX_RadioButton(kAllFilesInFolder, &fAllFilesInFolder);
  AddDDX_CheckButton(kIncludeSubfolders, &fIncludeSubfolders);
  AddDDX_RadioButton(kCurrentFile, &fCurrentFile);
  AddDDX_RadioButton(kNewFileInFolder, &fNewFileInFolder);
  AddDDX_StaticText(kSelectionInfo, &fSelectionInfo);
  AddDDX_StaticText(kSourceFolderText, &fSourceFolderText);
  AddDDX_StaticText(kDestinationFolderText, &fDestinationFolderText);
}

void CBatchRevitImportDlg::OnUpdateUI() {
  if (fOneOrMoreFiles) {
    EnableControl(kChooseFiles, true);
    EnableControl(kChooseSourceFolder, false);
    // Hand-picked files have no subfolders.
    fIncludeSubfolders = false;
    // The check box has to follow the cleared field before it is disabled. Going back to the
    // folder choice later does not bring the earlier tick back.
    UpdateData(true, kIncludeSubfolders);
    EnableControl(kIncludeSubfolders, false);
    EnableControl(kSelectionInfo, true);
    EnableControl(kSourceFolderText, false);
  } else {
    EnableControl(kChooseFiles, false);
    EnableControl(kChooseSourceFolder, true);
    EnableControl(kIncludeSubfolders, true);
    EnableControl(kSelectionInfo, false);
    EnableControl(kSourceFolderText, true);
  }
  EnableControl(kChooseDestinationFolder, !fCurrentFile);
  EnableControl(kDestinationFolderText, !fCurrentFile);
  YDDialog::OnUpdateUI();
}

// The checks form one chain, so a press shows at most one alert, the source's before the
// destination's. The base handler is called only when all of them pass.
void CBatchRevitImportDlg::OnDefaultButtonEvent() {
  // The picked files are not stored between runs, so this choice needs a new selection in each new
  // dialog.
  if (fOneOrMoreFiles && fSelectedFiles.GetSize() == 0) {
    Alert(DlgText("kNoSrcFileChosenErrorStr"));
  } else if (!fOneOrMoreFiles && fAllFilesInFolder && fSourceFolderPath.IsEmpty()) {
    Alert(DlgText("kNoSrcFolderSelectedErrorStr"));
  } else if (fNewFileInFolder && fDestinationFolderPath.IsEmpty()) {
    Alert(DlgText("kNoDestFolderSelectedErrorStr"));
  } else {
    // These texts are the ones OnInitializeContent compares with. Changing one here alone would
    // make the next dialog fall back to the other option.
    SetSavedSettingValue(TXString("LastChosenActionSource"),
                         TXString(fOneOrMoreFiles ? "One or more RFA files" : "All RFA files in folder"));
    SetSavedSettingValue(TXString("LastChosenActionIncludeSubfolders"),
                         TXString(fIncludeSubfolders ? "Include subfolders" : "Do not include subfolders"));
    SetSavedSettingValue(TXString("LastChosenActionDestination"),
                         TXString(fCurrentFile ? "Current file" : "New file in folder"));
    YDDialog::OnDefaultButtonEvent();
  }
  // Also when an alert keeps the dialog open.
  SaveOptionsFile();
}

void CBatchRevitImportDlg::OnChooseFiles(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  // The file-type codes: "TEXT", "BINA" and "RFA ", first character highest.
  constexpr uint32_t kText = 0x54455854, kBinary = 0x42494E41, kFamily = 0x52464120;
  // The chooser is run last in the chain, so it appears only when every setting before it was
  // accepted.
  if (chooser->SetTitle(ProgressText("BatchImportDlgName")) != 0 ||
      chooser->AddFilter(TXString("rfa"), DlgText("kFilterName")) != 0 || chooser->AddFileType(kText) != 0 ||
      chooser->AddFileType(kBinary) != 0 || chooser->AddFileType(kFamily) != 0 || chooser->SetFirstSwitch(true) != 0 ||
      chooser->EndFilters() != 0 || chooser->SetSelectMultipleFiles(true) != 0 || chooser->RunOpenDialog() != 0)
    return;  // cancelled: nothing changes
  int32_t count = 0;
  if (chooser->GetSelectedFileCount(count) != 0) count = 0;
  // For three files the text becomes "3", the resource text and a line break; the loop below
  // appends the folder of the first file.
  if (count > 0)
    fSelectionInfo = TXString(std::to_string(count).c_str()) + DlgText("kFilesSelectedInFolder") + TXString("\n");
  // A confirmed choice replaces the list, also by none.
  fSelectedFiles.Clear();
  for (int32_t i = 0; i < count; ++i) {
    YCOMPtr<IFileIdentifier> chosen = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (!chosen || chooser->GetSelectedFile(i, chosen.Get()) != 0) break;
    TXString path;
    bool ok = chosen->GetFileFullPath(path) == 0;
    if (ok) fSelectedFiles.Append(path);
    if (ok && i == 0) {
      // This pointer is a plain one, unlike the others here, so it is released by hand even when
      // the folder's path could not be read.
      IFolderIdentifier* folder = nullptr;
      TXString folderPath;
      ok = chosen->GetFolder(&folder) == 0 && folder && folder->GetFullPath(folderPath) == 0;
      if (ok) fSelectionInfo += folderPath;
      if (folder) folder->Release();
      if (ok) UpdateData(true, kSelectionInfo);
    }
    if (!ok) break;
  }
}

bool CBatchRevitImportDlg::ChooseFolder(const char* titleKey, const char* placeholderKey, TXString& path, TXString& text,
                                        TControlID textId) {
  YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  YCOMPtr<IFolderChooserDialog> chooser = QueryHostInterface<IFolderChooserDialog>(IID_IFolderChooserDialog);
  if (!chooser) return false;
  YDError last = chooser->SetTitle(ProgressText(titleKey));
  // The placeholder is no path, so it is not offered as the starting folder. A folder that no
  // longer proves valid is not offered either.
  if (folder && !text.EqualNoCase(DlgText(placeholderKey)) && folder->Set(text) == 0) {
    bool valid = false;
    if (folder->IsValid(valid) == 0 && valid) last = chooser->SetDefaultFolder(folder.Get());
  }
  const bool confirmed = chooser->RunDialog() == 0;
  if (!folder || last != 0 || !confirmed) return false;
  TXString chosen;
  // The path changes only when both reads succeed; otherwise the earlier path stays and the text
  // is set back to it.
  if (chooser->GetSelectedPath(folder.Get()) == 0 && folder->GetFullPath(chosen) == 0) path = chosen;
  text = path;
  UpdateData(true, textId);
  return true;
}

void CBatchRevitImportDlg::OnChooseSourceFolder(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // The import appends the folder's files to the list it takes from this dialog, so files picked
  // by hand earlier would be imported beside them. A cancelled chooser keeps the list.
  if (ChooseFolder("SourceFolderName", "kSourcePath", fSourceFolderPath, fSourceFolderText, kSourceFolderText))
    fSelectedFiles.Clear();
}

void CBatchRevitImportDlg::OnChooseDestinationFolder(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // The answer is not needed, because no other field depends on the destination.
  ChooseFolder("DestinationFolderName", "kDestinationPath", fDestinationFolderPath, fDestinationFolderText,
               kDestinationFolderText);
}

EVENT_DISPATCH_MAP_BEGIN(CBatchRevitImportDlg)
ADD_DISPATCH_EVENT(kChooseFiles, OnChooseFiles)
ADD_DISPATCH_EVENT(kChooseSourceFolder, OnChooseSourceFolder)
ADD_DISPATCH_EVENT(kChooseDestinationFolder, OnChooseDestinationFolder)
EVENT_DISPATCH_MAP_END

// ---- the result ----

CRevitBatchImportResultDialog::CRevitBatchImportResultDialog() {
  SetSavedSettingsTag(TXString("RevitBatchImportResultDialog"));
}

bool CRevitBatchImportResultDialog::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("RevitImport/DialogLayout/RevitBatchImportResultDialog.ys");
}

void CRevitBatchImportResultDialog::OnDDXInitialize() {
  AddDDX_StaticText(kExamined, &fExamined);
  AddDDX_StaticText(kImported, &fImported);
  AddDDX_StaticText(kNotImported, &fNotImported);
  AddDDX_StaticText(kNotRFA, &fNotRFA);
  AddDDX_StaticText(kFailure, &fFailure);
}

void CRevitBatchImportResultDialog::SetResults(uint32_t examined, uint32_t imported, uint32_t failure, uint32_t notRFA,
                                               const TXString& logPath) {
  auto decimal = [](uint32_t v) { return TXString(std::to_string(v).c_str()); };
  fExamined = decimal(examined);
  fImported = decimal(imported);
  // Summed from the two reasons, not taken as examined minus imported, because the import counts
  // an ".rfa" file that is missing on disk as examined only. With 10 examined, 6 imported, 1
  // failed and 2 not RFA this shows 3, not 4.
  fNotImported = decimal(uint32_t(failure + notRFA));
  fFailure = decimal(failure);
  fNotRFA = decimal(notRFA);
  fLogPath = logPath;
  for (TControlID id : {kExamined, kImported, kNotImported, kNotRFA, kFailure}) UpdateData(true, id);
}

void CRevitBatchImportResultDialog::OnDetails(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // The path is empty when the host could not name the log file, and also when the user declined
  // to replace existing documents, since no log is written then.
  if (fLogPath.IsEmpty()) {
    Alert(TXModuleStringResource("RevitBatchImportResultDialog", "details_error", 0));
    return;
  }
  // The host opens the log; its answer is not reported.
  HostTextRequest20925(fLogPath);
}

void CRevitBatchImportResultDialog::OnClose(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // Closing takes the default button's route; the batch import does not look at how this dialog
  // ended.
  YDDialog::OnDefaultButtonEvent();
}

EVENT_DISPATCH_MAP_BEGIN(CRevitBatchImportResultDialog)
ADD_DISPATCH_EVENT(kDetails, OnDetails)
ADD_DISPATCH_EVENT(kClose, OnClose)
EVENT_DISPATCH_MAP_END

}  // namespace RevitImport
