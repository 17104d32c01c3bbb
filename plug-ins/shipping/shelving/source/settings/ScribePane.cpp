/*
 * Carries edits of the scribe from the dialog's controls into the furniture model and back. The
 * view claims the events of its check box and two fields, reads the value and hands it to the
 * presenter, which holds the model by reference and works on its scribe. A height change moves the
 * fittings, then goes through one shared follow-up step that ends by notifying the child
 * presenters; a recess change moves the fittings and notifies directly. The presenter keeps a
 * plain pointer to the view and tests it before use, so it also runs with no view set.
 */
#include "ScribePane.h"

#include <cmath>

#include "Geometry.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PlinthScribe.h"
#include "Resizers.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kSectionHelpTexts = 11041;
constexpr int16_t kDimension = YDEditRealCtrl::kEditControlDimension;
// The module's size tolerance.
constexpr double kTolerance = 1e-13;

// Each call draws a fresh ID from the dialog, so the order in which the controls are constructed
// fixes their IDs.
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }
}  // namespace

// ---- presenter ----

double FurnitureSettingsScribePresenter::GetScribeHeight() const {
  const ScribeModel* scribe = fModel.GetScribeModel();
  // The height is returned even while the scribe is switched off; 0 also stands for a model
  // without a scribe.
  return scribe ? scribe->GetHeight() : 0.0;
}

// Both checks read a validation copy of the model, made for the check.
double FurnitureSettingsScribePresenter::MaxScribeHeight() const {
  return FurnitureModelForValidation(fModel).MaxScribeHeight();
}

bool FurnitureSettingsScribePresenter::ScribeHeightFits(double height) const {
  return FurnitureModelForValidation(fModel).ScribeHeightFits(height);
}

void FurnitureSettingsScribePresenter::UpdateView() {
  const ScribeModel* scribe = fModel.GetScribeModel();
  // Height and recess are filled in even when the scribe is off; the fields are then only
  // disabled, so the stored values stay visible.
  if (!fView || !scribe) return;
  const bool on = scribe->IsEnabled();
  fView->SetScribeOn(on);
  fView->SetHeightField(GetScribeHeight());
  fView->SetRecessField(scribe->GetRecess());
  fView->EnableHeightLabel(on);
  fView->EnableHeightField(on);
  fView->EnableRecessLabel(on);
  fView->EnableRecessField(on);
}

void FurnitureSettingsScribePresenter::Finish() {
  ScribeModel* scribe = fModel.GetScribeModel();
  // The null test has to stand beside the zero test, because a missing scribe also reports height
  // 0.
  if (!scribe || !RJCompare::IsZero(GetScribeHeight(), kTolerance)) return;
  scribe->SetHeight(100);
  scribe->SetEnabled(false);
}

void FurnitureSettingsScribePresenter::MoveFittings(double dy, double dz) {
  // Two rules name the fittings' move differently: the pane's account calls
  // it MoveBy, the account of the part fittings, which defines the move,
  // calls it MoveByOffset. The defining account's name holds.
  ScribeFittings(&fModel).MoveByOffset(YDPoint3D(0, dy, dz));
}

void FurnitureSettingsScribePresenter::OnScribeToggled(bool on) {
  ScribeModel* scribe = fModel.GetScribeModel();
  if (!scribe) return;
  const double maximum = MaxScribeHeight();
  const double stored = GetScribeHeight();
  // Takes the smaller of the stored height and the maximum: stored 100 with a maximum of 60 gives
  // 60, with a maximum of 250 it stays 100.
  const double value = RJCompare::Less(stored, maximum, kTolerance) ? stored : maximum;
  if (fView) fView->FocusHeightField();
  // The second half lets a scribe with stored height 0 be switched while there is room for one,
  // although 0 need not pass the fit check; the user can type the height afterwards.
  if (ScribeHeightFits(value) || (!RJCompare::IsZero(maximum, kTolerance) && RJCompare::IsZero(value, kTolerance))) {
    if (fView) fView->SetHeightField(value);
    scribe->SetHeight(value);
    scribe->SetEnabled(on);
    // With a value of 60, switching on moves the fittings by -60 in z and switching off moves them
    // back by +60.
    MoveFittings(0, on ? -value : value);
    AfterChange();
    // The notice sent by AfterChange goes to the child presenters, not to this pane, so its own
    // labels and fields are switched here.
    if (fView) {
      fView->EnableHeightLabel(on);
      fView->EnableHeightField(on);
      fView->EnableRecessLabel(on);
      fView->EnableRecessField(on);
    }
  } else if (fView) {
    // Refused: the model is untouched and only the check box is reset.
    fView->SetScribeOn(false);
  }
}

void FurnitureSettingsScribePresenter::OnHeightTyped(double value) {
  if (!fModel.GetScribeModel()) return;
  // Read before the new height is stored, since the fittings move by the difference between the
  // two.
  const double old = GetScribeHeight();
  MarkPresentForHeight(value);
  ApplyTypedHeight(value, old);
}

void FurnitureSettingsScribePresenter::MarkPresentForHeight(double value) {
  ScribeModel* scribe = fModel.GetScribeModel();
  if (scribe && !RJCompare::IsZero(value, kTolerance)) scribe->SetEnabled(true);
}

void FurnitureSettingsScribePresenter::ApplyTypedHeight(double value, double old) {
  ScribeModel* scribe = fModel.GetScribeModel();
  if (!scribe) return;
  // Zero skips the fit check, so the field can be cleared; Finish later replaces a height left at
  // 0.
  if (!RJCompare::IsZero(value, kTolerance) && !ScribeHeightFits(value)) {
    if (fView) {
      fView->SetHeightField(GetScribeHeight());
      fView->FocusHeightField();
    }
    // Leaves before the fittings move, so a refused height triggers no refit and no notice.
    return;
  }
  // Going from 100 to 120 moves the fittings by -20, and going back moves them by +20.
  MoveFittings(0, old - value);
  scribe->SetHeight(value);
  AfterChange();
}

void FurnitureSettingsScribePresenter::OnRecessTyped(double value) {
  ScribeModel* scribe = fModel.GetScribeModel();
  if (!scribe) return;
  const double old = scribe->GetRecess();
  scribe->SetRecess(value);
  // The move uses the recess read back from the model, not the typed value, so the fittings follow
  // what was really stored. A change from 20 to 35 moves them by +15 in y.
  MoveFittings(scribe->GetRecess() - old, 0);
  NotifyChildrenModelChanged(PresenterUpdateNotice());
}

void FurnitureSettingsScribePresenter::AfterChange() {
  FitBoxesOfEveryColumn(fModel);
  if (fGroups) fGroups->SetConstructionGroupsOf(fModel.GetPartGroups());
  if (fBoxes) fBoxes->clear();
  // Two rules name the corpus step differently: the pane's account calls it
  // SyncCorpusDimensions, the furniture model's own account, which defines
  // it, calls it UpdateCorpusSize. The model's name holds.
  fModel.UpdateCorpusSize();
  // Comes last, so that the children read the model after the boxes and the corpus size have been
  // brought up to date.
  NotifyChildrenModelChanged(PresenterUpdateNotice());
}

// ---- view ----

FurnitureSettingsScribeView::FurnitureSettingsScribeView(ViewBasedDialog& dialog,
                                                         FurnitureSettingsScribePresenter* presenter)
    : fOwner(dialog),
      fHeader(dialog),
      fHeightLabel(Next(dialog)),
      fHeight(Next(dialog)),
      fRecessLabel(Next(dialog)),
      fRecess(Next(dialog)),
      fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool FurnitureSettingsScribeView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // Creation stops at the first control that fails, and the result is then false.
  return fHeader.CreateControl(dialog, DialogText(9)) &&
         fHeightLabel.CreateControl(dialog, DialogText(10), -1) &&
         fHeight.CreateControl(dialog, 0, 15, kDimension) &&
         fRecessLabel.CreateControl(dialog, DialogText(11), -1) &&
         fRecess.CreateControl(dialog, 0, 15, kDimension);
}

void FurnitureSettingsScribeView::ArrangeControls() {
  if (!fDialog) return;
  fHeader.AddFirstGroupControl(fHeightLabel);
  fDialog->AddRightControl(fHeightLabel, fHeight, 0, 0);
  fDialog->AddBelowControl(fHeightLabel, fRecessLabel, 0, 0);
  fDialog->AddRightControl(fRecessLabel, fRecess, 0, 0);
}

void FurnitureSettingsScribeView::AlignExtraEdges(uint16_t group, int16_t mode) {
  if (!fDialog || !gSDK) return;
  for (YDControl* c : std::initializer_list<YDControl*>{&fHeight, &fRecess})
    gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
}

void FurnitureSettingsScribeView::SetHelpTexts() {
  fHeader.GetCheckBox().SetHelpText(LoadListText(kSectionHelpTexts, 18));
  fHeight.SetHelpText(LoadListText(kSectionHelpTexts, 19));
  fRecess.SetHelpText(LoadListText(kSectionHelpTexts, 20));
}

void FurnitureSettingsScribeView::SetHeightField(double value) { fHeight.SetEditReal(value, kDimension); }
void FurnitureSettingsScribeView::SetRecessField(double value) { fRecess.SetEditReal(value, kDimension); }

void FurnitureSettingsScribeView::FocusHeightField() {
  if (!fDialog || !gSDK) return;
  gSDK->ActivateEditField(fDialog->GetDialogID(), fHeight.GetControlID());
  JD_SelectEditText(gHostCallBack, fDialog->GetDialogID(), fHeight.GetControlID());
}

void FurnitureSettingsScribeView::FocusRecessField() {
  if (!fDialog || !gSDK) return;
  gSDK->ActivateEditField(fDialog->GetDialogID(), fRecess.GetControlID());
  JD_SelectEditText(gHostCallBack, fDialog->GetDialogID(), fRecess.GetControlID());
}

// True means the event belonged to this pane, even if the handler ignored it, so the dialog stops
// offering it to its other views.
bool FurnitureSettingsScribeView::RouteEvent(TControlID id, int32_t eventData) {
  const bool check = id == fHeader.GetCheckBox().GetControlID();
  const bool height = id == fHeight.GetControlID(), recess = id == fRecess.GetControlID();
  if (check) OnScribeCheckEvent();
  if (height) OnHeightEvent(eventData);
  if (recess) OnRecessEvent(eventData);
  return check || height || recess;
}

void FurnitureSettingsScribeView::OnScribeCheckEvent() {
  // Runs ahead of the toggle, so that a value still being typed elsewhere is committed before the
  // scribe changes.
  fOwner.FireFocusLostAction(fHeader.GetCheckBox().GetControlID());
  if (fPresenter) fPresenter->OnScribeToggled(fHeader.IsChecked());
}

// The two edits act only while the user types: any other event is ignored
// before anything runs. A text that reads as no dimension is 0.
void FurnitureSettingsScribeView::OnHeightEvent(int32_t eventData) {
  if (eventData != 0) return;
  fOwner.FireFocusLostAction(fHeight.GetControlID());
  double value = 0;
  // The finite test keeps NaN and infinity out of the model, where they would spoil the height
  // comparisons and the fittings' offset.
  if (!fHeight.GetEditReal(kDimension, value) || !std::isfinite(value)) value = 0;
  if (fPresenter) fPresenter->OnHeightTyped(value);
}

void FurnitureSettingsScribeView::OnRecessEvent(int32_t eventData) {
  if (eventData != 0) return;
  fOwner.FireFocusLostAction(fRecess.GetControlID());
  double value = 0;
  if (!fRecess.GetEditReal(kDimension, value) || !std::isfinite(value)) value = 0;
  if (fPresenter) fPresenter->OnRecessTyped(value);
}

}  // namespace Shelving
