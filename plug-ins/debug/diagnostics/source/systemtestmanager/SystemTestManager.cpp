#include "systemtestmanager/SystemTestManager.h"

#include <new>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IProgressServices.h"
#include "ModuleLink.h"
#include "imagetests/ImageTestDialogs.h"
#include "imagetests/ImageTestRuns.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace SystemTestManager {

using Yardlow::Debug::ISystemTest;
using Yardlow::Filing::IFolderIdentifier;

namespace UI {

namespace {

enum : TControlID {
  kTestList = 5,
  kRunButton = 6,
  kSelectAllButton = 7,
  kDeselectAllButton = 8,
  kImageSettingsButton = 9,
  kGenerateImageButton = 10,
  kPathEdit = 12,
  kChoosePathButton = 13,
  kLogEdit = 15,
};

enum : int16_t { kRunColumn = 0, kNameColumn = 1, kEMailColumn = 2, kTypeColumn = 3, kFunctionsColumn = 4 };

constexpr int32_t kListClickEvent = -2;
const char* const kNoImage = "Yardlow/Standard Images/Blank.png";
const char* const kYesImage = "Yardlow/Standard Images/Checkmark.png";
const char* const kPathSetting = "PathEdit";

TXString Joined(const std::vector<TXString>& names) {
  TXString out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += "; ";
    out += names[i];
  }
  return out;
}

}  // namespace

CSystemTestsDlg::CSystemTestsDlg() { CollectTests(); }

CSystemTestsDlg::~CSystemTestsDlg() {
  if (fTestFilesFolder) fTestFilesFolder->Release();
}

void CSystemTestsDlg::CollectTests() {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IFolderIdentifier, &raw) == 0) fTestFilesFolder = static_cast<IFolderIdentifier*>(raw);
  fRunRequested = false;
  SetSavedSettingsTag(TXString("SystemTestSavedSettingsCategory"), TXString("SystemTestMenu"));
  const int32_t count = GetRegisteredClassCount(IID_ExtensionKindSystemTest);
  for (int32_t i = 0; i < count; ++i) {
    YDIID classID = GetRegisteredClassAt(IID_ExtensionKindSystemTest, i);
    YCOMPtr<ISystemTest> test = QueryHostInterface<ISystemTest>(classID);
    if (!test) continue;
    TXString name;
    int32_t type = 0;
    TXString email;
    std::vector<TXString> functions;
    if (test->GetName(name, type) == 0) {
      test->GetEMail(email);
      uint64_t n = 0;
      test->GetFunctionCount(n);
      for (uint64_t f = 0; f < n; ++f) {
        TXString function;
        if (test->GetFunctionName(f, function) == 0 && !function.IsEmpty()) functions.push_back(function);
      }
    } else {
      name.Clear();
    }
    // Names that differ only in case share one entry; a later test replaces
    // the earlier one's object.
    SystemTestEntry& entry = fTests[name];
    entry.classID = classID;
    entry.test = std::move(test);
    entry.selected = false;
    entry.type = type;
    entry.email = email;
    entry.functionNames = std::move(functions);
  }
}

bool CSystemTestsDlg::CreateDialogLayout() {
  // The module's dialog resource 21000.
  return CreateDialogLayoutFromRsrc(21000);
}

void CSystemTestsDlg::OnDDXInitialize() {
  AddDDX_EditText(kLogEdit, &fLog);
  AddDDX_EditText(kPathEdit, &fTestFilesPath);
}

void CSystemTestsDlg::OnBeforeInitContent() {
  for (auto& [name, entry] : fTests) {
    TXString value;
    if (GetSavedSettingValue(name, value)) entry.selected = value == "On";
  }
  if (!fTestFilesFolder || fTestFilesFolder->Validate() != 0) {
    fTestFilesPath = GetSavedSettingValue(TXString(kPathSetting), TXString());
    if (fTestFilesFolder && !fTestFilesPath.IsEmpty()) fTestFilesFolder->Set(fTestFilesPath);
  } else {
    fTestFilesFolder->GetFullPath(fTestFilesPath);
  }
}

void CSystemTestsDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTestList);
  if (!list) return;
  list->Set934(true);
  fNoImage = list->AddImage(TXString(kNoImage), TXString(kNoImage));
  fYesImage = list->AddImage(TXString(kYesImage), TXString(kYesImage));
  list->AddColumn(TXString("Run"), 40);
  YDFC::YDUI::YDListBrowserColumn nameColumn = list->AddColumn(TXString("SystemTestName"), 150);
  list->AddColumn(TXString("e-mail"), 150);
  list->AddColumn(TXString("Type"), 100);
  list->AddColumn(TXString("SystemTestFunctions"), 200);
  nameColumn.Set997(true);
  YDFC::YDUI::YDListBrowserColumn runColumn = list->GetColumn(kRunColumn);
  runColumn.Set931(3);
  runColumn.Set943(1);
  runColumn.InsertDataItem(TXString("no"), fNoImage);
  runColumn.InsertDataItem(TXString("yes"), fYesImage);
  for (const auto& [name, entry] : fTests) {
    int16_t row = list->AddRow(name);
    list->EnsureRow(row, kRunColumn).SetItemImage(entry.selected ? fYesImage : fNoImage);
    list->EnsureRow(row, kNameColumn).SetItemText(name);
    list->EnsureRow(row, kEMailColumn).SetItemText(entry.email);
    list->EnsureRow(row, kTypeColumn)
        .SetItemText(TXString(entry.type == Yardlow::Debug::kSystemTestSpecialRun ? "Special Run" : "Default"));
    list->EnsureRow(row, kFunctionsColumn).SetItemText(Joined(entry.functionNames));
  }
}

void CSystemTestsDlg::OnUpdateUI() {
  bool any = false;
  for (const auto& [name, entry] : fTests) any = any || entry.selected;
  EnableControl(kRunButton, any);
}

TXString CSystemTestsDlg::RowName(int16_t row) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTestList);
  return list ? list->EnsureRow(row, kNameColumn).GetItemText() : TXString();
}

EVENT_DISPATCH_MAP_BEGIN(CSystemTestsDlg)
ADD_DISPATCH_EVENT(kTestList, OnListBrowserEvent)
ADD_DISPATCH_EVENT(kRunButton, OnRun)
ADD_DISPATCH_EVENT(kSelectAllButton, OnSelectAll)
ADD_DISPATCH_EVENT(kDeselectAllButton, OnDeselectAll)
ADD_DISPATCH_EVENT(kImageSettingsButton, OnImageTestSettings)
ADD_DISPATCH_EVENT(kGenerateImageButton, OnAutoGenerateImageTest)
ADD_DISPATCH_EVENT(kPathEdit, OnTestFilesPathEdited)
ADD_DISPATCH_EVENT(kChoosePathButton, OnChooseTestFilesFolder)
EVENT_DISPATCH_MAP_END

void CSystemTestsDlg::OnImageTestSettings(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  Yardlow::Debug::CDlgImageTestRefSettings dialog;
  dialog.RunDialogLayout(TXString("ImgTestSettingsDlg"));
}

void CSystemTestsDlg::OnAutoGenerateImageTest(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  TXString user, password, email;
  {
    Yardlow::Debug::CPerforceCredentials credentials;
    if (credentials.RunDialogLayout(TXString("PerforceConnection")) != 1) return;
    user = credentials.GetUserName();
    password = credentials.GetPassword();
    email = credentials.GetEMail();
  }
  YCOMPtr<Yardlow::Filing::IFileChooserDialog> chooser =
      QueryHostInterface<Yardlow::Filing::IFileChooserDialog>(IID_IFileChooserDialog);
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
  if (chooser) {
    chooser->SetTitle(TXString("Choose Yardlow test file"));
    chooser->SetDefaultFileName(TXString("testFile.ydx"));
    chooser->AddFilterExtensions(TXString("ydx"), TXString("Yardlow Files"));
    if (chooser->RunOpenDialog() == 0) {
      file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
      if (file && chooser->GetSelectedFile(0, file.Get()) != 0) file.Reset();
    }
  }
  if (file) Yardlow::Debug::AutoGenerateImageTest(user, password, file.Get(), email);
  Yardlow::Debug::WipeText(password);
}

void CSystemTestsDlg::OnListBrowserEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  int64_t row = -1, column = -1;
  int32_t kind = eventArgs.GetListBrowserEventInfo(row, column);
  if (kind != kListClickEvent || column != kRunColumn || row < 0 || size_t(row) >= fTests.size()) return;
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTestList);
  if (!list) return;
  const int16_t image = list->EnsureRow(int16_t(row), kRunColumn).GetItemImage();
  fTests[RowName(int16_t(row))].selected = image != fNoImage;
}

void CSystemTestsDlg::OnSelectAll(TControlID, YDFC::YDUI::YDDialogEventArgs&) { SetAllSelected(true); }
void CSystemTestsDlg::OnDeselectAll(TControlID, YDFC::YDUI::YDDialogEventArgs&) { SetAllSelected(false); }

void CSystemTestsDlg::SetAllSelected(bool select) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTestList);
  if (!list) return;
  for (int16_t row = 0; size_t(row) < fTests.size() && row < list->GetNumRows(); ++row) {
    fTests[RowName(row)].selected = select;
    list->EnsureRow(row, kRunColumn).SetItemImage(select ? fYesImage : fNoImage);
  }
  list->Call1050();
}

void CSystemTestsDlg::OnRun(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fRunRequested = true;
  CloseDialog(true);
}

void CSystemTestsDlg::OnChooseTestFilesFolder(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YCOMPtr<Yardlow::Filing::IFolderChooserDialog> chooser =
      QueryHostInterface<Yardlow::Filing::IFolderChooserDialog>(IID_IFolderChooserDialog);
  if (!chooser || !fTestFilesFolder) return;
  chooser->SetTitle(TXString("Test File Directory"));
  if (chooser->RunDialog() != 0) return;
  if (chooser->GetSelectedFolder(fTestFilesFolder) != 0) return;
  fTestFilesFolder->GetFullPath(fTestFilesPath);
  UpdateData(true);
}

void CSystemTestsDlg::OnTestFilesPathEdited(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!fTestFilesFolder) return;
  UpdateData(false, kPathEdit);
  fTestFilesFolder->Set(fTestFilesPath);
  bool exists = false;
  if (fTestFilesFolder->ExistsOnDisk(exists) == 0 && exists) return;
  fTestFilesFolder->Clear();
}

void CSystemTestsDlg::OnDialogClosed(bool) {
  for (const auto& [name, entry] : fTests)
    if (entry.test) SetSavedSettingValue(name, TXString(entry.selected ? "On" : "Off"));
  SetSavedSettingValue(TXString(kPathSetting), fTestFilesPath);
}

void CSystemTestsDlg::RunDialogAndTests() {
  RunDialogLayout(TXString("SystemTestMenu"));
  while (fRunRequested) {
    fLog.Clear();
    YCOMPtr<IProgressDialog> progress;
    if (!fTests.empty()) {
      progress = QueryHostInterface<IProgressDialog>(IID_IProgressDialog);
      if (progress) {
        progress->Open(TXString("Running SystemTests..."));
        progress->SetCanCancel(true);
        progress->SetMeterRange(uint16_t(fTests.size()));
      }
    }
    for (auto& [name, entry] : fTests) {
      if (!entry.test || !entry.selected) continue;
      bool cancelled = false;
      if (progress) {
        TXString text("Running SystemTest: ");
        text += name;
        progress->SetText(text);
        progress->Step();
        progress->IsCancelled(cancelled);
      }
      fLog += "SystemTest Started: ";
      fLog += name;
      fLog += "\r\n";
      if (cancelled) break;
      entry.test->RunAll(this);
      fLog += "SystemTest Finished: ";
      fLog += name;
      fLog += "\r\n";
    }
    if (progress) progress->Close();
    progress.Reset();
    fRunRequested = false;
    RunDialogLayout(TXString("SystemTestMenu"));
  }
}

void CSystemTestsDlg::AppendLogEntry(const char* kind, const TXString& message, const TXString& sourceFile,
                                     int32_t line) {
  fLog += "   ";
  fLog += kind;
  fLog += " ";
  fLog += message;
  fLog += "\r\n";
  if (sourceFile.IsEmpty()) return;
  fLog += "        ";
  fLog += sourceFile;
  fLog += "(";
  fLog << int(line);
  fLog += ")\r\n";
}

void CSystemTestsDlg::ReportFailure(const TXString& message, const TXString& sourceFile, int32_t line) {
  AppendLogEntry("Failure:", message, sourceFile, line);
}

void CSystemTestsDlg::ReportMessage(const TXString& message, const TXString& sourceFile, int32_t line) {
  AppendLogEntry("Message:", message, sourceFile, line);
}

bool CSystemTestsDlg::GetTestFilesFolder(IFolderIdentifier*& out) {
  bool exists = false;
  if (!fTestFilesFolder || fTestFilesFolder->ExistsOnDisk(exists) != 0 || !exists) return false;
  if (out) out->Release();
  fTestFilesFolder->AddRef();
  out = fTestFilesFolder;
  return true;
}

}  // namespace UI

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{0, 0, 11002, 1, 11002, 3, 11002, 15, 0, 0, nullptr};
}

CSystemTestMenuApp::CSystemTestMenuApp(CallBackBlock* block) : CMenuCommand(kMenu, block, "SystemTestManager") {}



void CSystemTestMenu_EventSink::DoInterface() {
  UI::CSystemTestsDlg dialog;
  dialog.RunDialogAndTests();
}

}  // namespace SystemTestManager
