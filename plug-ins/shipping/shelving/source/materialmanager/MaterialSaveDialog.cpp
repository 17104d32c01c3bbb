/*
 * Runs the modal prompt for a name. The proposed text goes into a model, the presenter shows it in
 * the field, and edits are written back to the model, whose name decides whether OK is enabled.
 * Events reach the dialog through a map from control identifier to handler, which is made sure of
 * before each lookup.
 */
#include "MaterialSaveDialog.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kTexts = 11066;
constexpr int16_t kHelp = 11067;
constexpr int16_t kContextHelp = 11004;
constexpr int16_t kSaveDialogContextHelp = 12;
constexpr TControlID kLabelId = 5;
constexpr TControlID kNameId = 6;
}  // namespace

// Also serves UpdateView, so it may run again and then resets the field to the model's name. An
// empty proposal leaves OK disabled from the start.
void MaterialSaveDialogPresenter::Initialize() {
  if (fView) fView->SetNameText(fModel->GetName());
  UpdateOkButton();
}

void MaterialSaveDialogPresenter::OnNameEdited(const TXString& text) {
  fModel->SetName(text);
  UpdateOkButton();
}

void MaterialSaveDialogPresenter::UpdateOkButton() {
  // Only emptiness counts: a single space is enough to enable OK.
  if (fView) fView->EnableOkButton(!fModel->GetName().IsEmpty());
}

MaterialSaveDialog::MaterialSaveDialog(MaterialSaveDialogPresenter& presenter)
    : fLabel(kLabelId), fName(kNameId), fPresenter(&presenter) {
  // The dialog is its own view, so the view's dialog pointer leads back to the same object.
  fDialog = this;
  // Identifiers handed out later start at 7, past the label's 5 and the name field's 6.
  SetNextControlID(kNameId + 1);
  fPresenter->SetView(this);
  // The host keeps the dialog's position under this tag.
  SetSavedSettingsTag(TXString("Brantwick"), TXString("MaterialSaveDialog"));
}

void MaterialSaveDialog::OnSetDownEvent() {
  ViewBasedDialog::OnSetDownEvent();
  fPresenter->OnSetDown();
}

void MaterialSaveDialog::OnInitializeContent() {
  ViewBasedDialog::OnInitializeContent();
  fPresenter->Initialize();
}

// One entry: the name field.
void MaterialSaveDialog::InitEventDispatchMap() {
  TEventDispatchMap<MaterialSaveDialog>* map = nullptr;
  // The entry is added only when the map has just been made, so this can be called before every
  // dispatch.
  if (!MakeEventDispatchMap<MaterialSaveDialog>(EventMapSlot(), map)) return;
  AddDispatchEvent<MaterialSaveDialog>(*map, kNameId, &MaterialSaveDialog::OnNameEdited);
}

void MaterialSaveDialog::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  InitEventDispatchMap();
  // The map is used without a null test, so it must have been made first, and the cast must name
  // the type it was made with.
  auto* map = static_cast<TEventDispatchMap<MaterialSaveDialog>*>(EventMapSlot().get());
  auto it = map->find(controlID);
  if (it != map->end() && it->second.eventHandler)
    (this->*(it->second.eventHandler))(controlID, eventArgs);
  else
    OnUnmappedEvent(controlID, eventArgs);
}

void MaterialSaveDialog::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  InitEventDispatchMap();
  auto* map = static_cast<TEventDispatchMap<MaterialSaveDialog>*>(EventMapSlot().get());
  auto it = map->find(controlID);
  // An entry can hold either kind of handler, so finding the control is not enough; the pointer
  // for this kind of event is tested too.
  if (it != map->end() && it->second.listBrowserHandler)
    (this->*(it->second.listBrowserHandler))(controlID, eventArgs);
  else
    OnUnmappedListBrowserEvent(controlID, eventArgs);
}

void MaterialSaveDialog::OnNameEdited(TControlID, YDDialogEventArgs& eventArgs) {
  // Only event data 0 counts as an edit; the model is left alone otherwise.
  if (eventArgs.GetEventData() != 0) return;
  ViewBasedDialog::FireFocusLostAction(int32_t(kNameId));
  fPresenter->OnNameEdited(fName.GetEditText());
}

void MaterialSaveDialog::FocusName() {
  gSDK->FocusEditField(YDDialog::GetDialogID(), int32_t(kNameId));
  fName.SelectText();
}

bool MaterialSaveDialog::CreateDialogLayout() {
  bool ok = CreateLayout(LoadListText(kTexts, 1), LoadListText(kTexts, 2), LoadListText(kTexts, 3), true, false, false);
  // Each control is created only if the step before it succeeded.
  if (ok) ok = fLabel.CreateControl(this, LoadListText(kTexts, 4), -1);
  if (ok) ok = fName.CreateControl(this, TXString(), 30, 1);
  AddFirstLayoutControl(fLabel);
  AddRightControl(fLabel, fName, 0, 0);
  SetHelpTexts();
  return ok;
}

void MaterialSaveDialog::SetHelpTexts() {
  SetDefaultButtonHelpText(LoadListText(kHelp, 1));
  SetCancelButtonHelpText(LoadListText(kHelp, 2));
  fName.SetHelpText(LoadListText(kHelp, 3));
}

bool RunMaterialSaveDialog(TXString& name) {
  MaterialSaveDialogModel model;
  model.SetName(name);
  // Presenter and dialog keep pointers to the objects declared before them, so this order of
  // declaration keeps those alive until the dialog is gone.
  MaterialSaveDialogPresenter presenter(model);
  MaterialSaveDialog dialog(presenter);
  // Any result but 1 leaves the caller's name untouched, whatever was typed.
  if (dialog.RunDialogLayout(LoadListText(kContextHelp, kSaveDialogContextHelp)) != 1) return false;
  name = model.GetName();
  return true;
}

}  // namespace Shelving
