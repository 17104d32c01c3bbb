// The leak checker's menu command and dialogs: the checker dialog starts the
// allocator leak checker, or stops it and writes the report; the leak
// browser shows the leaked blocks with their stack traces as a tree.
#pragma once

#include <unordered_map>

#include "HostFiling.h"
#include "ydfc/memory/YDMemoryLeakChecker.h"
#include "entry/MenuCommand.h"
#include "ydfc/ui/YDDialog.h"

namespace MemoryLeak {

class CMemoryLeaksVisDlg : public YDFC::YDUI::YDDialog {
 public:
  CMemoryLeaksVisDlg();
  explicit CMemoryLeaksVisDlg(const SLeakResults& results);
  explicit CMemoryLeaksVisDlg(Yardlow::Filing::IFileIdentifier* report);

  const SLeakResults& GetResults() const { return fResults; }
  // The title of a block's tree item, and the lines of its trace.
  static TXString TitleOf(uint64_t size, const std::vector<TXString>& lines);
  static TXString TotalText(uint64_t total);

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  DEFINE_EVENT_DISPATH_MAP

 private:
  using Results = std::map<uint64_t, TXString, std::greater<uint64_t>>;
  void FillTree(const Results& results);
  void ShowTotal();
  void OnOpenReport(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnMinimumSize(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnSearch(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnTreeSelection(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void ExpandBelow(int32_t item);

  TXString fSearchText;
  int32_t fMinimumSize = 0;
  SLeakResults fResults;
  std::unordered_map<int32_t, bool> fExpanded;
};

class CDlgMemoryLeakChecker : public YDFC::YDUI::YDDialog {
 public:
  CDlgMemoryLeakChecker();
  const TXString& GetReportPath() const { return fReportPath; }

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  DEFINE_EVENT_DISPATH_MAP

 private:
  void OnStartStop(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnChooseReportPath(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnViewReport(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void SetButtonText();

  TXString fReportPath;
  int32_t fStackTraceDepth = 0;
};

class CMemoryLeakCheckerMenuStart_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override;
};

class CMemoryLeakCheckerMenuApp : public Diagnostics::CMenuCommand<CMemoryLeakCheckerMenuStart_EventSink> {
 public:
  explicit CMemoryLeakCheckerMenuApp(CallBackBlock* block);
};

// The stack-trace depth the checker dialog stores for a value typed in.
int32_t ClampedStackTraceDepth(int32_t value);

}  // namespace MemoryLeak
