/*
 * Carries edits from the pane's controls to the view-dependent dimensions and shows the stored
 * values again. HandleEvent matches a control id and hands the presenter a mode or a length; the
 * presenter stores it through the model access, which tells its listener when a side cut is in
 * force. ViewDependentDimensionsSource is such a listener and changes the furniture's back in
 * answer. UpdateView runs the other way, from model to controls. CreateControls has to precede
 * ArrangeControls, which needs the dialog stored there.
 */
#include "ViewDependentDimensionsPane.h"

#include "BackModel.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kLabels = 11100;
constexpr int16_t kHelpTexts = 11101;
// Creating, setting and reading a length field all use this one edit kind, so a value is read back
// in the units it was written in.
constexpr int16_t kDimensionEdit = YDEditRealCtrl::kEditControlDimension;
constexpr int16_t kFieldWidth = 10;
// Two rules disagree on where these pictures are: the view-dependent
// dimensions pane names them under a folder "DUVeveded", while the module
// entry, which owns the module's resources, gives every image path of this
// module its resource name "shelving" as first folder. The module entry
// decides where the module's images are, so its rule holds.
const char* const kFrontImage = "shelving/Images/non-rectangular-front.png";
const char* const kSideImage = "shelving/Images/non-rectangular-right.png";

// The view's ids depend on the order of these calls, which is the order its members are declared
// in the class, whatever the initialiser list says.
TControlID Next(ViewBasedDialog& dialog) { return TControlID(dialog.NextControlID()); }
}  // namespace

// ---- source ----

void ViewDependentDimensionsSource::OnSettingsChanged(int32_t change) {
  if (change == kSideCutChanged && fBack) fBack->SetKind(BackKind::Standalone);
}

// ---- model access ----

bool ViewDependentDimensionsModelAccess::TellIfSideCut() {
  // Asked after the setter has stored its value, so the answer already reflects the edit.
  if (!fModel.IsSideCutActive()) return false;
  if (fListener) fListener->OnSettingsChanged(kSideCutChanged);
  return true;
}

bool ViewDependentDimensionsModelAccess::SetMode(int32_t mode) {
  fModel.SetMode(mode);
  return TellIfSideCut();
}

bool ViewDependentDimensionsModelAccess::SetRX(double value) {
  fModel.SetRX(value);
  return TellIfSideCut();
}

bool ViewDependentDimensionsModelAccess::SetRY(double value) {
  fModel.SetRY(value);
  return TellIfSideCut();
}

// ---- presenter ----

void ViewDependentDimensionsPresenter::UpdateView() {
  if (!fView) return;
  const ViewDependentDimensionsModel& m = fAccess.Model();
  // Mode 0 marks the front button and mode 1 the side button; any other value leaves both off.
  fView->SetFrontModeState(m.GetMode() == 0);
  fView->SetSideModeState(m.GetMode() == 1);
  fView->SetLength(CutLength::LX, m.GetLX());
  fView->SetLength(CutLength::LY, m.GetLY());
  fView->SetLength(CutLength::RX, m.GetRX());
  fView->SetLength(CutLength::RY, m.GetRY());
  const bool side = m.IsSideMode();
  fView->SetPictureImage(TXString(side ? kSideImage : kFrontImage));
  if (side)
    fView->ApplySideModeHelpTexts();
  else
    fView->ApplyFrontModeHelpTexts();
}

void ViewDependentDimensionsPresenter::SelectMode(int32_t mode) {
  // The answer can be dropped because the listener was told inside SetMode. The refresh is needed
  // since picture and help texts depend on the mode.
  fAccess.SetMode(mode);
  UpdateView();
}

// Unlike SelectMode, this leaves the view alone. LX and LY never reach the listener, hence their
// fixed false.
bool ViewDependentDimensionsPresenter::ChangeLength(CutLength field, double value) {
  switch (field) {
    case CutLength::LX:
      fAccess.SetLX(value);
      return false;
    case CutLength::LY:
      fAccess.SetLY(value);
      return false;
    case CutLength::RX:
      return fAccess.SetRX(value);
    case CutLength::RY:
      return fAccess.SetRY(value);
  }
  return false;
}

// ---- pane view ----

ViewDependentDimensionsView::ViewDependentDimensionsView(ViewBasedDialog& dialog,
                                                         ViewDependentDimensionsPresenter* presenter)
    : fHeader(dialog),
      fLeftGroup(Next(dialog)),
      fRightGroup(Next(dialog)),
      fExplanation(Next(dialog)),
      fPicture(Next(dialog)),
      fFrontMode(Next(dialog)),
      fSideMode(Next(dialog)),
      fLX(Next(dialog)),
      fLY(Next(dialog)),
      fRX(Next(dialog)),
      fRY(Next(dialog)),
      fLengths{&fLX, &fLY, &fRX, &fRY},
      fPresenter(presenter) {
  // The presenter only keeps the pointer, so no view method runs during construction.
  if (fPresenter) fPresenter->SetView(this);
}

bool ViewDependentDimensionsView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  if (!fHeader.CreateControl(dialog, LoadListText(kLabels, 1), true)) return false;
  if (!fLeftGroup.CreateControl(dialog, LoadListText(kLabels, 2), true)) return false;
  if (!fRightGroup.CreateControl(dialog, LoadListText(kLabels, 3), true)) return false;
  if (!fExplanation.CreateControl(dialog, LoadListText(kLabels, 8), -1)) return false;
  // Starts with the front picture; UpdateView replaces it according to the model's mode.
  if (!fPicture.CreateFromImage(dialog, TXString(kFrontImage))) return false;
  if (!fFrontMode.CreateControl(dialog, LoadListText(kLabels, 9))) return false;
  if (!fSideMode.CreateControl(dialog, LoadListText(kLabels, 10))) return false;
  for (YDEditRealCtrl* field : fLengths)
    if (!field->CreateControl(dialog, 0, kFieldWidth, kDimensionEdit)) return false;
  return true;
}

void ViewDependentDimensionsView::ArrangeControls() {
  // Still null until CreateControls has run.
  if (!fDialog) return;
  fHeader.AddFirstGroupControl(fExplanation);
  fDialog->AddBelowControl(fExplanation, fFrontMode, 0, 0);
  fDialog->AddBelowControl(fFrontMode, fSideMode, 0, 0);
  fDialog->AddBelowControl(fSideMode, fLeftGroup, 0, 0);
  fLeftGroup.AddFirstGroupControl(fLX);
  fDialog->AddBelowControl(fLX, fLY, 0, 0);
  fDialog->AddBelowControl(fLeftGroup, fRightGroup, 0, 0);
  fRightGroup.AddFirstGroupControl(fRX);
  fDialog->AddBelowControl(fRX, fRY, 0, 0);
  // The picture stands beside the left group, outside the column that runs from the explanation
  // down to the right group.
  fDialog->AddRightControl(fLeftGroup, fPicture, 0, 0);
}

void ViewDependentDimensionsView::SetHelpTexts() {
  fFrontMode.SetHelpText(LoadListText(kHelpTexts, 8));
  fSideMode.SetHelpText(LoadListText(kHelpTexts, 9));
  ApplyFrontModeHelpTexts();
}

// The two fields of a corner share one text. Side mode, for example, passes 5, 7 and 11: text 5
// for LX and LY, 7 for RX and RY, 11 for the picture.
void ViewDependentDimensionsView::ApplyHelpTexts(int16_t left, int16_t right, int16_t picture) {
  const TXString leftText = LoadListText(kHelpTexts, left), rightText = LoadListText(kHelpTexts, right);
  fLX.SetHelpText(leftText);
  fLY.SetHelpText(leftText);
  fRX.SetHelpText(rightText);
  fRY.SetHelpText(rightText);
  fPicture.SetHelpText(LoadListText(kHelpTexts, picture));
}

void ViewDependentDimensionsView::SetLength(CutLength field, double value) {
  Field(field).SetEditReal(value, kDimensionEdit);
}

TControlID ViewDependentDimensionsView::LengthId(CutLength field) const {
  // Relies on fLengths following the CutLength values: RX is 2, and fLengths[2] is &fRX.
  return fLengths[int(field)]->GetControlID();
}

bool ViewDependentDimensionsView::HandleEvent(TControlID id, int32_t eventData) {
  if (!fPresenter || eventData != 0) return false;
  if (id == fFrontMode.GetControlID() || id == fSideMode.GetControlID()) {
    fPresenter->SelectMode(id == fFrontMode.GetControlID() ? 0 : 1);
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    if (fLengths[i]->GetControlID() != id) continue;
    // The index doubles as the field: an event from fRY stops at i = 3, which is CutLength::RY.
    // The event counts as handled whether or not the listener was told.
    fPresenter->ChangeLength(CutLength(i), fLengths[i]->GetEditReal(kDimensionEdit));
    return true;
  }
  return false;
}

// ---- swap pane ----

ViewDependentDimensionsSwapPaneView::ViewDependentDimensionsSwapPaneView(
    ViewDependentDimensionsSwapPanePresenter* presenter)
    : fSwapPane(kSwapPaneId) {
  if (presenter) presenter->SetView(this);
}

bool ViewDependentDimensionsSwapPaneView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The swap pane comes first; if it fails, the inner pane is not attempted.
  return fSwapPane.CreateControl(dialog, 0) && (!fPane || fPane->CreateControls(dialog));
}

void ViewDependentDimensionsSwapPaneView::ArrangeControls() {
  if (!fPane) return;
  fPane->ArrangeControls();
  // The shelf's variant returns null here, which leaves the swap pane empty.
  if (YDControl* main = fPane->GetMainControl()) fSwapPane.AddFirstGroupControl(*main);
}

void ViewDependentDimensionsSwapPanePresenter::UpdateView() { UpdateAll(fChildren); }

}  // namespace Shelving
