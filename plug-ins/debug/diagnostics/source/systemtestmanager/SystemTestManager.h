// The system-test manager: a menu command whose dialog lists every
// registered system test, runs the chosen ones one after another under a
// progress display and shows their log. The dialog is the tests'
// environment while they run.
#pragma once

#include <map>
#include <vector>

#include "HostFiling.h"
#include "ISystemTest.h"
#include "YCOMPtr.h"
#include "entry/MenuCommand.h"
#include "ydfc/ui/YDDialog.h"

namespace SystemTestManager {

struct SystemTestEntry {
  YDIID classID;
  YCOMPtr<Yardlow::Debug::ISystemTest> test;
  bool selected = false;
  int32_t type = 0;
  TXString email;
  std::vector<TXString> functionNames;
};

namespace UI {

class CSystemTestsDlg : public YDFC::YDUI::YDDialog, public Yardlow::Debug::ISystemTestEnvironment {
 public:
  CSystemTestsDlg();
  ~CSystemTestsDlg() override;

  void RunDialogAndTests();

  // The environment.
  void ReportFailure(const TXString& message, const TXString& sourceFile, int32_t line) override;
  void ReportMessage(const TXString& message, const TXString& sourceFile, int32_t line) override;
  int32_t GetMode() override { return 0; }
  void GetParameterText(int32_t, TXString& out) override { out.Clear(); }
  void Wait(int32_t) override {}
  bool GetTestFilesFolder(Yardlow::Filing::IFolderIdentifier*& out) override;

  const TXString& GetLog() const { return fLog; }
  const std::map<TXString, SystemTestEntry>& GetTests() const { return fTests; }

 protected:
  bool CreateDialogLayout() override;
  void OnBeforeInitContent() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void OnDialogClosed(bool ok) override;
  DEFINE_EVENT_DISPATH_MAP

 private:
  void CollectTests();
  void AppendLogEntry(const char* kind, const TXString& message, const TXString& sourceFile, int32_t line);
  void OnListBrowserEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnImageTestSettings(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnAutoGenerateImageTest(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnRun(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnSelectAll(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnDeselectAll(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void SetAllSelected(bool select);
  void OnChooseTestFilesFolder(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnTestFilesPathEdited(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  TXString RowName(int16_t row);

  TXString fLog;
  TXString fTestFilesPath;
  std::map<TXString, SystemTestEntry> fTests;
  Yardlow::Filing::IFolderIdentifier* fTestFilesFolder = nullptr;
  int32_t fNoImage = -1;
  int32_t fYesImage = -1;
  bool fRunRequested = false;
};

}  // namespace UI

class CSystemTestMenu_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CSystemTestMenuApp : public Diagnostics::CMenuCommand<CSystemTestMenu_EventSink> {
 public:
  explicit CSystemTestMenuApp(CallBackBlock* block);
};

}  // namespace SystemTestManager
