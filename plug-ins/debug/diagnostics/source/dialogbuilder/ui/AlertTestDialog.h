// A test bench of the host's three alert boxes: error, information and
// question, each with the texts typed into the dialog.
#pragma once

#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::UI {

class CAlrtDlgsTestDlg : public YDFC::YDUI::YDDialog {
 public:
  CAlrtDlgsTestDlg();
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

 private:
  TXString fErrorText, fErrorAdvice;
  TXString fInfoText, fInfoAdvice, fInfoThird;
  bool fInfoFlag = false, fInfoExtra = true;
  TXString fQuestionText, fQuestionAdvice, fQuestionThird;
  bool fQuestionExtra = true;
  TXString fButtons[4];
  int16_t fDefaultButton = 0;
};

}  // namespace DialogBuilder::UI
