/*
 * Asks the user for a name in a small modal dialog and hands it back once no existing object is
 * found under it. Edits in the field travel from the view to the presenter, which keeps the
 * current text and decides whether OK is enabled. Confirming goes through the presenter too, and
 * its name check decides whether the view's OK handling runs.
 */
#include "EnterUniqueNameDialog.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kTexts = 11051;
constexpr int16_t kAlerts = 11038;
constexpr int16_t kContextHelp = 11004;
constexpr TControlID kLabelId = 5;
constexpr TControlID kNameId = 6;
TXString Text(int16_t list, int16_t index) { return StringResLoader::GetLoader(uint16_t(list))->LoadString(index); }
}  // namespace

// The field was made with this text already.
void EnterUniqueNameDialogPresenter::UpdateView() { fName = Text(kTexts, 5); }

void EnterUniqueNameDialogPresenter::SetName(const TXString& text) {
  fName = text;
  if (fView) fView->EnableOKButton(!fName.IsEmpty());
}

// A name already in use brings up the alert and returns before OnOKButton, so the dialog stays
// open with the text kept for another try.
void EnterUniqueNameDialogPresenter::ConfirmName() {
  YDNameFinder finder;
  if (finder.NameExists(fName)) {
    gSDK->ShowAlert(Text(kAlerts, 4), Text(kAlerts, 5), false, TXString(), TXString(), TXString());
    return;
  }
  if (fView) fView->OnOKButton();
}

EnterUniqueNameDialogView::EnterUniqueNameDialogView(EnterUniqueNameDialogPresenter& presenter)
    : fLabel(kLabelId), fName(kNameId), fPresenter(&presenter) {
  fDialog = this;
  // Label and field have the fixed IDs 5 and 6, so numbering goes on from 7 and later controls
  // can't collide with them.
  SetNextControlID(kNameId + 1);
  fPresenter->SetView(this);
  SetSavedSettingsTag(TXString("brantwick"), TXString("EnterUniqueNameDialogView"));
}

void EnterUniqueNameDialogView::OnInitializeContent() {
  ViewBasedDialog::OnInitializeContent();
  fPresenter->UpdateView();
}

void EnterUniqueNameDialogView::OnSetDownEvent() {
  fPresenter->Finish();
  ViewBasedDialog::OnSetDownEvent();
}

TEventDispatchMap<EnterUniqueNameDialogView>& EnterUniqueNameDialogView::EventMap() {
  TEventDispatchMap<EnterUniqueNameDialogView>* map = nullptr;
  if (MakeEventDispatchMap<EnterUniqueNameDialogView>(fEventMap, map))
    AddDispatchEvent<EnterUniqueNameDialogView>(*map, kNameId, &EnterUniqueNameDialogView::OnNameFieldEvent);
  return *map;
}

void EnterUniqueNameDialogView::OnNameFieldEvent(TControlID, YDDialogEventArgs& eventArgs) {
  // Only events with data 0 update the name; others end here.
  if (eventArgs.GetEventData() != 0) return;
  ViewBasedDialog::FireFocusLostAction(int32_t(kNameId));
  fPresenter->SetName(fName.GetEditText());
}

void EnterUniqueNameDialogView::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  TEventDispatchMap<EnterUniqueNameDialogView>& map = EventMap();
  // A mapped ID ends here even if its handler is null; only unmapped IDs reach the base class.
  if (auto it = map.find(controlID); it != map.end()) {
    if (it->second.eventHandler) (this->*(it->second.eventHandler))(controlID, eventArgs);
    return;
  }
  ViewBasedDialog::DispatchEvent(controlID, eventArgs);
}

void EnterUniqueNameDialogView::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  TEventDispatchMap<EnterUniqueNameDialogView>& map = EventMap();
  if (auto it = map.find(controlID); it != map.end()) {
    if (it->second.listBrowserHandler) (this->*(it->second.listBrowserHandler))(controlID, eventArgs);
    return;
  }
  ViewBasedDialog::DispatchListBrowserEvent(controlID, eventArgs);
}

void EnterUniqueNameDialogView::FocusNameField() {
  gSDK->ActivateEditField(YDDialog::GetDialogID(), int32_t(kNameId));
  fName.SelectText();
}

bool EnterUniqueNameDialogView::CreateDialogLayout() {
  // A plain question: no help button.
  if (!CreateLayout(Text(kTexts, 1), Text(kTexts, 2), Text(kTexts, 3), false, false, false)) return false;
  if (!fLabel.CreateControl(this, Text(kTexts, 4), -1)) return false;
  // The initial text must stay the same entry that UpdateView loads: if the user edits nothing,
  // the presenter's copy is what gets returned.
  if (!fName.CreateControl(this, Text(kTexts, 5), 30, 1)) return false;
  AddFirstLayoutControl(fLabel);
  AddRightControl(fLabel, fName, 0, 0);
  return true;
}

bool RunEnterUniqueNameDialog(TXString& name) {
  // The presenter is declared first because the dialog keeps a pointer to it and must be destroyed
  // before it. On any result but 1, the caller's name is left untouched.
  EnterUniqueNameDialogPresenter presenter;
  EnterUniqueNameDialogView dialog(presenter);
  if (dialog.RunDialogLayout(Text(kContextHelp, 9)) != 1) return false;
  name = presenter.GetName();
  return true;
}

}  // namespace Shelving
