/*
 * Edits a name and a description and accepts them only once the name needs no correction. The
 * texts given before the run are put into the fields when the layout is made, and the members
 * change again only in OnDefaultButtonEvent. Cancelling therefore leaves the initial texts in
 * place.
 */
#include "threadle/ui/DlgWrapperNodeDescription.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "threadle/data/ScriptText.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgWrapperNodeDescription", key, 2)); }
}  // namespace

CDlgWrapperNodeDescription::~CDlgWrapperNodeDescription() = default;

EVENT_DISPATCH_MAP_BEGIN(CDlgWrapperNodeDescription)
EVENT_DISPATCH_MAP_END

bool CDlgWrapperNodeDescription::CreateDialogLayout() {
  if (!CreateLayout(Label("dialog_title"), Label("ok_button"), Label("cancel_button"), true, true, false))
    return false;
  fNameLabel.CreateControl(this, Label("kNameStaticText"), -1);
  fNameLabel.SetEdgeBinding(true, false, false, false);
  // The field copies in fName here, so a SetName after this point would not show.
  fNameField.CreateControl(this, fName, 71, 1);
  fNameField.SetEdgeBinding(true, true, true, true);
  fDescriptionLabel.CreateControl(this, Label("kDescriptionStaticText"), -1);
  fDescriptionLabel.SetEdgeBinding(true, false, false, false);
  fDescriptionField.CreateControl(this, fDescription, 78, 5);
  fDescriptionField.SetEdgeBinding(true, true, true, true);
  AddFirstLayoutControl(fNameLabel);
  AddRightControl(fNameLabel, fNameField, 0, 0);
  // Hung from the name label rather than the field beside it, which keeps it in the label column.
  AddBelowControl(fNameLabel, fDescriptionLabel, 0, 0);
  AddBelowControl(fDescriptionLabel, fDescriptionField, 0, 0);
  return true;
}

void CDlgWrapperNodeDescription::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  SetControlHelpText(kDescriptionLabel, Label("kDescriptionStaticText_help"));
  SetControlHelpText(kNameLabel, Label("kNameStaticText_help"));
  SetControlHelpText(kNameField, Label("kEditName_help"));
  SetControlHelpText(kDescriptionField, Label("kEditDescription_help"));
}

void CDlgWrapperNodeDescription::OnDefaultButtonEvent() {
  const TXString typed = fNameField.GetEditText();
  const TXString valid = MakeSafeIdentifier(typed);
  // Returning before the base handler is what keeps the dialog open. The next OK checks the field
  // again, so a corrected name passes if MakeSafeIdentifier leaves it unchanged.
  if (valid.Compare(typed) != 0) {
    // The corrected name is the only feedback: the user confirms it again.
    fNameField.SetEditText(valid);
    if (gSDK) gSDK->FocusEditField(GetDialogID(), kNameField);
    return;
  }
  // Both members are set after the check, so a rejected name never leaves a new description beside
  // the old name.
  fName = typed;
  fDescription = fDescriptionField.GetEditText();
  YDDialog::OnDefaultButtonEvent();
}

}  // namespace Threadle::UI
