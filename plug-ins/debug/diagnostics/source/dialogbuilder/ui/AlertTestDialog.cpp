/*
 * Shows the host's error, information or question alert with texts and flags typed into a dialog.
 * The constructor presets the fields, the data exchange ties each one to its control, and a press
 * of one of the three show buttons passes the current field values to gSDK. What an alert returns
 * is not used.
 */
#include "dialogbuilder/ui/AlertTestDialog.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/YDControls.h"

namespace DialogBuilder::UI {

namespace {
enum : TControlID {
  kErrorText = 7, kErrorAdvice = 9, kShowError = 10, kInfoText = 13, kInfoAdvice = 15, kInfoFlag = 16,
  kInfoExtra = 17, kInfoThird = 18, kShowInfo = 19, kQuestionText = 22, kQuestionAdvice = 24, kQuestionExtra = 25,
  kQuestionThird = 26, kButton1 = 28, kButton2 = 30, kButton3 = 32, kButton4 = 34, kDefault = 36, kShowQuestion = 37,
};
}  // namespace

// The first two buttons get names; the other two and both third texts start empty.
CAlrtDlgsTestDlg::CAlrtDlgsTestDlg()
    : fErrorText("Critical Text"),
      fErrorAdvice("<advice>"),
      fInfoText("Information Text"),
      fInfoAdvice("<advice>"),
      fQuestionText("Quesiton Text"),
      fQuestionAdvice("<advice>"),
      fButtons{TXString("OK"), TXString("Cancel"), TXString(), TXString()} {}

bool CAlrtDlgsTestDlg::CreateDialogLayout() {
  return CreateDialogLayoutFromRsrc(13020);
}

void CAlrtDlgsTestDlg::OnDDXInitialize() {
  AddDDX_EditText(kErrorText, &fErrorText);
  AddDDX_EditText(kErrorAdvice, &fErrorAdvice);
  AddDDX_EditText(kInfoText, &fInfoText);
  AddDDX_EditText(kInfoAdvice, &fInfoAdvice);
  AddDDX_CheckButton(kInfoFlag, &fInfoFlag);
  AddDDX_CheckButton(kInfoExtra, &fInfoExtra);
  AddDDX_EditText(kInfoThird, &fInfoThird);
  AddDDX_EditText(kQuestionText, &fQuestionText);
  AddDDX_EditText(kQuestionAdvice, &fQuestionAdvice);
  AddDDX_CheckButton(kQuestionExtra, &fQuestionExtra);
  AddDDX_EditText(kQuestionThird, &fQuestionThird);
  AddDDX_EditText(kButton1, &fButtons[0]);
  AddDDX_EditText(kButton2, &fButtons[1]);
  AddDDX_EditText(kButton3, &fButtons[2]);
  AddDDX_EditText(kButton4, &fButtons[3]);
  AddDDX_PulldownMenu(kDefault, &fDefaultButton);
}

void CAlrtDlgsTestDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // Strings 75 to 78 give four entries, as many as there are texts in fButtons; the choice lands
  // in fDefaultButton and goes to the question ahead of those texts.
  if (YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kDefault))
    for (int16_t i = 75; i <= 78; ++i) menu->AddItem(TXIndexedResourceString(13020, i, 0).GetText());
}

// Each third text can be edited only while its extra flag is set; both flags start as true, so
// both fields start enabled.
void CAlrtDlgsTestDlg::OnUpdateUI() {
  EnableControl(kInfoThird, fInfoExtra);
  EnableControl(kQuestionThird, fQuestionExtra);
}

void CAlrtDlgsTestDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  if (id != kShowError && id != kShowInfo && id != kShowQuestion) {
    // Events of other controls are the base dialog's.
    YDDialog::DispatchEvent(id, eventArgs);
    return;
  }
  // Without the host interface the show buttons do nothing.
  if (!gSDK) return;
  // The sample texts x and y are passed while the extra flag is set; otherwise both arguments are
  // empty.
  const TXString x("XXX"), y("YYY"), none;
  switch (id) {
    case kShowError:
      gSDK->ShowErrorAlert(fErrorText, fErrorAdvice);
      break;
    case kShowInfo:
      gSDK->ShowAlert(fInfoText, fInfoAdvice, fInfoFlag, fInfoExtra ? x : none, fInfoExtra ? y : none, fInfoThird);
      break;
    case kShowQuestion:
      gSDK->ShowAlertQuestion(fQuestionText, fQuestionAdvice, fDefaultButton, fButtons[0], fButtons[1], fButtons[2],
                              fButtons[3], fQuestionExtra ? x : none, fQuestionExtra ? y : none, fQuestionThird);
      break;
    default:
      break;
  }
}

}  // namespace DialogBuilder::UI
