/*
 * Loads two radio flags from the saved settings, binds them and the pull-down to members, and
 * writes the flags back on the default button. The pull-down's value is not saved here: it enters
 * through the constructor and leaves through GetEditChoice, so keeping it is up to the caller.
 */
#include "datamark/ui/DlgChooseComponent.h"

#include "TXResourceString.h"
#include "ydfc/ui/YDControls.h"

namespace Datamark::UI {

namespace {
constexpr TControlID kTagDataRadio = 5, kLayoutRadio = 6, kChoicePulldown = 8;
constexpr const char* kStrings = "DlgChooseComponent";
}  // namespace

CDlgChooseComponent::CDlgChooseComponent(int16_t editChoice) : fEditChoice(editChoice) {
  SetSavedSettingsTag(TXString("Datamark"), TXString("DlgChooseComponent"));
}

bool CDlgChooseComponent::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Datamark/DialogLayout/DlgChooseComponent.ys");
}

// Without saved values the data flag starts true and the layout flag false; saved text other than
// "true", in any case, reads as false. The order of the three keys decides which item an
// fEditChoice value selects.
void CDlgChooseComponent::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  fTagData = GetSavedSettingValue(TXString("fTagData"), TXString("true")).EqualNoCase(TXString("true"));
  fTagLatout = GetSavedSettingValue(TXString("fTagLatout"), TXString("false")).EqualNoCase(TXString("true"));
  if (auto* choices = GetPullDownMenuCtrlByID(kChoicePulldown))
    for (const char* key : {"kDisplaysThisDialog", "kOpensEditTagDataDialog", "kEditsDatamarkLayout"})
      choices->AddItem(TXString(TXModuleStringResource(kStrings, key, 1)), -1, 0);
}

void CDlgChooseComponent::OnDDXInitialize() {
  AddDDX_RadioButton(kTagDataRadio, &fTagData);
  AddDDX_RadioButton(kLayoutRadio, &fTagLatout);
  AddDDX_PulldownMenu(kChoicePulldown, &fEditChoice);
}

// The keys and words written here must match those OnInitializeContent reads, or the choice is
// lost on the next run.
void CDlgChooseComponent::OnDefaultButtonEvent() {
  SetSavedSettingValue(TXString("fTagData"), TXString(fTagData ? "true" : "false"));
  SetSavedSettingValue(TXString("fTagLatout"), TXString(fTagLatout ? "true" : "false"));
  YDDialog::OnDefaultButtonEvent();
}

}  // namespace Datamark::UI
