/*
 * Shows two ready-made texts one at a time in a single edit field, switched by two radio buttons.
 * Each control handler first puts the text to show into fShown and then calls UpdateData, which
 * works on the variables bound in OnDDXInitialize.
 */
#include "dialogbuilder/library/ui/CPPCtrlConstantsDlg.h"

#include "ydfc/ui/YDControls.h"

namespace DialogBuilder::Library::UI {

namespace {
constexpr TControlID kDefinesRadio = 4, kEnumRadio = 5, kTextField = 6;
constexpr int16_t kLayoutResource = 13021;
TXString WithCRLF(const TXString& text) {
  // Expects bare \n line breaks: a text that already has \r\n would come out with \r\r\n.
  TXString out = text;
  out.Replace(TXString("\n"), TXString("\r\n"));
  return out;
}
}  // namespace

CCPPCtrlConstantsDlg::CCPPCtrlConstantsDlg(const TXString& defines, const TXString& enumeration)
    : fDefines(WithCRLF(defines)), fEnum(WithCRLF(enumeration)) {
  // fShown is declared ahead of fDefines, so it is set here in the body, once fDefines is built.
  fShown = fDefines;
}

bool CCPPCtrlConstantsDlg::CreateDialogLayout() {
  return CreateDialogLayoutFromRsrc(kLayoutResource);
}

void CCPPCtrlConstantsDlg::SelectAll() {
  if (YDFC::YDUI::YDEditTextCtrl* field = GetEditTextCtrlByID(kTextField)) field->SelectText();
}

void CCPPCtrlConstantsDlg::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  SelectAll();
}

void CCPPCtrlConstantsDlg::OnDDXInitialize() {
  AddDDX_RadioButton(kDefinesRadio, &fDefinesChosen);
  AddDDX_RadioButton(kEnumRadio, &fEnumChosen);
  AddDDX_EditText(kTextField, &fShown);
}

void CCPPCtrlConstantsDlg::OnDefines(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fShown = fDefines;
  UpdateData(true);
  SelectAll();
}

void CCPPCtrlConstantsDlg::OnEnum(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  fShown = fEnum;
  UpdateData(true);
  SelectAll();
}

void CCPPCtrlConstantsDlg::OnText(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // A change made by the user is undone by putting the chosen text back, so the text can be
  // selected and copied but not edited.
  fShown = fDefinesChosen ? fDefines : fEnum;
  UpdateData(true);
}

EVENT_DISPATCH_MAP_BEGIN(CCPPCtrlConstantsDlg)
ADD_DISPATCH_EVENT(kDefinesRadio, OnDefines)
ADD_DISPATCH_EVENT(kEnumRadio, OnEnum)
ADD_DISPATCH_EVENT(kTextField, OnText)
EVENT_DISPATCH_MAP_END

}  // namespace DialogBuilder::Library::UI
