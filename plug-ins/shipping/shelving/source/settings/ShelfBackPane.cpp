/*
 * Carries one flag between the model's back part and a check button. Initialise brings it from
 * model to view; a click enters at RouteEvent, is written by ChangeHasBack, and the construction
 * groups are handed on before the child presenters are notified. The view's constructor registers
 * it with the presenter, and until then Initialise does nothing.
 */
#include "ShelfBackPane.h"

#include "BackModel.h"
#include "StringResLoader.h"

namespace Shelving {

namespace {
}  // namespace

void FurnitureSettingsShelfBackPresenter::Initialise() {
  if (fView)
    if (const BackModel* back = fModel.GetBackModel()) fView->SetHasBackChecked(back->HasBack());
}

void FurnitureSettingsShelfBackPresenter::ChangeHasBack(bool on) {
  if (BackModel* back = fModel.GetBackModel()) back->SetHasBack(on);
  // Runs even when the model has no back part; only the write above depends on one.
  PublishConstructionGroups();
}

void FurnitureSettingsShelfBackPresenter::PublishConstructionGroups() {
  if (!fGroups) return;
  fGroups->SetConstructionGroupsOf(fModel.GetPartGroups());
}

// The box and the check button have fixed identifiers, so the view draws
// none from the dialog.
FurnitureSettingsShelfBackView::FurnitureSettingsShelfBackView(ViewBasedDialog& /*dialog*/,
                                                               FurnitureSettingsShelfBackPresenter* presenter)
    : fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool FurnitureSettingsShelfBackView::CreateControls(YDFC::YDUI::YDDialog* dialog) {
  fDialog = dialog;
  return fBox.CreateControl(dialog, TXString(), false) && fCheck.CreateControl(dialog, DialogText(19), false);
}

void FurnitureSettingsShelfBackView::SetHelpTexts() { fCheck.SetHelpText(LoadListText(11041, 2)); }

bool FurnitureSettingsShelfBackView::RouteEvent(TControlID id, int32_t) {
  if (id != fCheck.GetControlID()) return false;
  // Comes after the ID check, so another control's event triggers no focus action here.
  FireFocusLostAction(id);
  if (!fPresenter) return true;
  fPresenter->ChangeHasBack(fCheck.GetState());
  fPresenter->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
  return true;
}

}  // namespace Shelving
