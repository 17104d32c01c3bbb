#include "threadle/ui/DlgWrapperNodeDescription.h"

#include "TXResourceString.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgWrapperNodeDescription", key, 1)); }
}  // namespace

bool CDlgWrapperNodeDescription::CreateDialogLayout() {
  if (!CreateLayout(Label("dialog_title"), Label("ok_button"), Label("cancel_button"), false, true, false))
    return false;
  if (!fNameLabel.CreateControl(this, Label("name_label"), 40) ||
      !fNameField.CreateControl(this, fName, 40, 1) || !fHelpLabel.CreateControl(this, Label("help_label"), 40) ||
      !fHelpField.CreateControl(this, fHelp, 40, 4))
    return false;
  AddFirstLayoutControl(fNameLabel);
  AddBelowControl(fNameLabel, fNameField, 0, 0);
  AddBelowControl(fNameField, fHelpLabel, 0, 0);
  AddBelowControl(fHelpLabel, fHelpField, 0, 0);
  return true;
}

void CDlgWrapperNodeDescription::OnDialogClosed(bool ok) {
  if (!ok) return;
  fName = fNameField.GetEditText();
  fHelp = fHelpField.GetEditText();
}

int32_t CDlgWrapperNodeDescription::Run(const TXString& layout) { return RunDialogLayout(layout); }

}  // namespace Threadle::UI
