// The exception dialog: a bold header line, then one line of text per line
// of the body, a close button and, unless the caller clears the show-select
// flag, a select button that ends it with 1 (the caller then selects the
// nodes that caused the errors). Close answers 2.
#pragma once

#include <memory>
#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgException : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kHeader = 3, kFirstBodyLine = 4 };

  CDlgException(const TXString& header, const TXString& body);
  ~CDlgException() override;
  const std::vector<TXString>& GetBodyLines() const { return fBodyLines; }
  // The host's dismissing item: 1 select, 2 close, 0 when no layout was made.
  int32_t Run() { return RunDialogLayout(TXString("ThreadleException")); }

  void OnSetUpEvent() override { YDDialog::OnSetUpEvent(); }
  void OnUpdateUI() override { YDDialog::OnUpdateUI(); }
  DEFINE_EVENT_DISPATH_MAP

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}

 private:
  TXString fHeader;
  std::vector<TXString> fBodyLines;

 public:
  // Cleared by the caller before the run for a dialog with its close button only.
  bool fShowSelect = true;

 private:
  std::vector<std::unique_ptr<YDFC::YDUI::YDStaticTextCtrl>> fTextCtrls;
};

}  // namespace Threadle::UI
