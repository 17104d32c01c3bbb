/*
 * Runs the plinth pane: the view turns control events into presenter calls, and the presenter
 * checks them against the furniture model, changes it and writes the outcome back to the view.
 * Height and kind changes are tested for fit on a validation copy. Accepted changes of height,
 * kind or leg end in AfterChange, which refits the boxes and notifies the other presenters last.
 * The presenter works without a view, so the view calls are guarded, and most handlers return at
 * once when the furniture has no plinth model.
 */
#include "PlinthPane.h"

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
constexpr int16_t kPlinthKinds = 11007;
constexpr int16_t kSectionHelpTexts = 11041;
constexpr int16_t kDimension = YDEditRealCtrl::kEditControlDimension;
// Heights closer than this count as equal, or as zero, so rounding noise neither rejects legs nor
// hides an empty height.
constexpr double kTolerance = 1e-13;
// The kind is also the position in the kind pop-up, so this value and the order of the texts in
// UpdateView must agree.
constexpr int32_t kLegs = 1;

// Each call takes a new ID from the dialog. Members are initialised in the order of their
// declaration, so that order decides which control gets which ID.
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }
}  // namespace

// ---- presenter ----

// Both checks read a validation copy of the model, made for the check.
double FurnitureSettingsPlinthPresenter::MaxPlinthHeight() const {
  return FurnitureModelForValidation(fModel).MaxPlinthHeight();
}

bool FurnitureSettingsPlinthPresenter::PlinthHeightFits(double height) const {
  return FurnitureModelForValidation(fModel).PlinthHeightFits(height);
}

// With a stored height of 100 and a maximum of 80, a board gets 80 and enabled legs get -1; with a
// stored 60 both get 60. The -1 depends on the plinth being enabled, so callers must set the
// enabled state and the kind before asking.
double FurnitureSettingsPlinthPresenter::HeightToUse() const {
  const PlinthModel* plinth = fModel.GetPlinthModel();
  const double maximum = MaxPlinthHeight();
  const double height = plinth ? plinth->GetPlinthHeight() : 0.0;
  double use = RJCompare::Less(height, maximum, kTolerance) ? height : maximum;
  // Legs keep the height of their symbol: they fit or they do not.
  if (plinth && plinth->IsEnabled() && plinth->GetKind() == kLegs && !RJCompare::Equal(use, height, kTolerance))
    use = -1;
  return use;
}

void FurnitureSettingsPlinthPresenter::EnableByKind(int32_t kind) {
  const PlinthModel* plinth = fModel.GetPlinthModel();
  if (!fView || !plinth) return;
  // With the plinth off every control below is disabled, whatever the kind. With it on, height and
  // recess belong to kind 0 and the leg pop-up to legs, so the two groups are never enabled
  // together.
  const bool on = plinth->IsEnabled();
  fView->EnableKinds(on);
  fView->EnableDimensionFields(on && kind == 0);
  fView->EnableLeg(on && kind == kLegs);
  fView->EnableLegLabel(on && kind == kLegs);
}

// Brings the controls in line with a kind, and may also write to the model: enabled legs without a
// symbol name receive the first entry of the leg list.
void FurnitureSettingsPlinthPresenter::ShowKind(int32_t kind) {
  PlinthModel* plinth = fModel.GetPlinthModel();
  if (!plinth) return;
  EnableByKind(kind);
  if (!plinth->IsEnabled() || kind != kLegs) {
    if (fView) fView->SetHeightField(plinth->GetPlinthHeight());
    return;
  }
  if (plinth->GetLegSymbolName().IsEmpty())
    plinth->SetLegSymbolName(fLegs.GetItemName(0));
  else if (fView)
    fView->SelectLeg(fLegs.FindIndex(plinth->GetLegSymbolName()));
}

void FurnitureSettingsPlinthPresenter::UpdateView() {
  const PlinthModel* plinth = fModel.GetPlinthModel();
  if (!fView || !plinth) return;
  fView->SetPlinthOn(plinth->IsEnabled());
  fView->SetHeightField(plinth->GetPlinthHeight());
  fView->SetRecessField(plinth->GetRecess());
  // The lists are filled before anything is selected, because refilling them removes the old
  // items. Text 1 lands at index 0 and text 2 at index 1, the values GetKind is compared with.
  TXStringArray kinds;
  kinds.Append(LoadListText(kPlinthKinds, 1));
  kinds.Append(LoadListText(kPlinthKinds, 2));
  fView->SetKinds(kinds);
  fView->SetLegList(fLegs.GetListId());
  fView->SelectKind(plinth->GetKind());
  if (!plinth->GetLegSymbolName().IsEmpty()) fView->SelectLeg(fLegs.FindIndex(plinth->GetLegSymbolName()));
  EnableByKind(plinth->GetKind());
}

void FurnitureSettingsPlinthPresenter::Finish() {
  PlinthModel* plinth = fModel.GetPlinthModel();
  if (!plinth || !RJCompare::IsZero(plinth->GetPlinthHeight(), kTolerance)) return;
  // The stored height becomes 100, so a later switch-on starts from 100 and not from 0.
  plinth->SetHeight(100);
  plinth->SetEnabled(false);
}

void FurnitureSettingsPlinthPresenter::MoveFittings(double dy, double dz) {
  // Two rules name the fittings' move differently: the pane's account calls
  // it MoveBy, the account of the part fittings, which defines the move,
  // calls it MoveByOffset. The defining account's name holds.
  PlinthFittings(&fModel).MoveByOffset(YDPoint3D(0, dy, dz));
}

void FurnitureSettingsPlinthPresenter::OnPlinthToggled(bool on) {
  PlinthModel* plinth = fModel.GetPlinthModel();
  if (!plinth) return;
  // Has to come before HeightToUse, which rejects legs that are too tall only while the plinth is
  // enabled.
  plinth->SetEnabled(on);
  const double height = HeightToUse();
  const double maximum = MaxPlinthHeight();
  // A height of 0 is also accepted as long as the maximum is not 0. The -1 for legs that are too
  // tall is not zero and cannot pass by this second test.
  if (PlinthHeightFits(height) || (!RJCompare::IsZero(maximum, kTolerance) && RJCompare::IsZero(height, kTolerance))) {
    ApplyHeight(height, on);
  } else {
    if (fView) fView->SetPlinthOn(false);
    plinth->SetEnabled(false);
  }
}

// Expects a plinth model to exist; OnPlinthToggled has checked for it.
void FurnitureSettingsPlinthPresenter::ApplyHeight(double height, bool on) {
  PlinthModel* plinth = fModel.GetPlinthModel();
  if (fView) fView->SetHeightField(height);
  plinth->SetHeight(height);
  // Follows SetHeight because ShowKind writes the model's height into the field again.
  ShowKind(plinth->GetKind());
  // Switching on moves the fittings by the full height and switching off takes it back: +100, then
  // -100.
  MoveFittings(0, on ? height : -height);
  AfterChange();
}

// Two rules name the plinth model's kind operations differently: the pane's
// account calls them GetPlinthKind and SetPlinthKind, the plinth model's own
// account, which defines them, GetKind and SetKind. The model's names hold
// here and wherever the pane reads the kind.
void FurnitureSettingsPlinthPresenter::OnKindChosen(int32_t kind) {
  PlinthModel* plinth = fModel.GetPlinthModel();
  if (!plinth) return;
  // Kept for the way back: the checks read the kind from the model, so the new kind is stored
  // first and undone if its height does not fit.
  const int32_t old = plinth->GetKind();
  plinth->SetKind(kind);
  if (kind == kLegs && fLegs.EntryCount() > 1 && !plinth->GetLegSymbolName().IsEmpty()) {
    TXStringArray names;
    fLegs.CollectNames(names);
    bool listed = false;
    for (size_t i = 0; i < names.GetSize() && !listed; ++i) listed = names[i] == plinth->GetLegSymbolName();
    // A stored leg symbol that is not in the list is kept, and the kind is accepted without a
    // height check. With at most one list entry this test is skipped.
    if (!listed) {
      ShowKind(kind);
      AfterChange();
      return;
    }
  }
  if (plinth->IsEnabled() && kind == kLegs && plinth->GetLegSymbolName().IsEmpty())
    plinth->SetLegSymbolName(fLegs.GetItemName(0));
  // Read only after the kind and a default leg name are in place, so that the result belongs to
  // the new choice.
  const double height = HeightToUse();
  if (PlinthHeightFits(height)) {
    // A stored height above the maximum is cut down to it.
    if (plinth->IsEnabled() && kind == 0) plinth->SetHeight(height);
    ShowKind(kind);
    AfterChange();
  } else {
    // The pop-up already shows the user's choice, so both the model and the view are set back.
    plinth->SetKind(old);
    if (fView) fView->SelectKind(old);
  }
}

void FurnitureSettingsPlinthPresenter::OnLegChosen(int32_t index) {
  PlinthModel* plinth = fModel.GetPlinthModel();
  if (!plinth) return;
  // The plinth model stores the imported symbol's name, not its position in the list.
  const TXString name = fLegs.Import(index);
  fLegs.SetSymbolProperty(name, 9);
  plinth->SetLegSymbolName(name);
  AfterChange();
}

void FurnitureSettingsPlinthPresenter::OnHeightTyped(double value) {
  PlinthModel* plinth = fModel.GetPlinthModel();
  if (!plinth) return;
  // Taken before any change, since ApplyTypedHeight needs it for the distance to move. A typed 0
  // leaves the on/off state as it is.
  const double old = plinth->GetPlinthHeight();
  if (!RJCompare::IsZero(value, kTolerance)) plinth->SetEnabled(true);
  ApplyTypedHeight(value, old);
}

void FurnitureSettingsPlinthPresenter::ApplyTypedHeight(double height, double old) {
  PlinthModel* plinth = fModel.GetPlinthModel();
  // A height of 0 skips the fit check; Finish later turns it into a plinth that is off. A refused
  // height puts the stored one back in the field and changes neither height nor fittings.
  if (!RJCompare::IsZero(height, kTolerance) && !PlinthHeightFits(height)) {
    if (fView) {
      fView->SetHeightField(plinth->GetPlinthHeight());
      fView->FocusHeightField();
    }
    return;
  }
  plinth->SetHeight(height);
  // Only the difference is moved: from 100 to 120 the fittings go up by 20.
  MoveFittings(0, height - old);
  AfterChange();
}

void FurnitureSettingsPlinthPresenter::OnRecessTyped(double value) {
  PlinthModel* plinth = fModel.GetPlinthModel();
  if (!plinth) return;
  const double old = plinth->GetRecess();
  plinth->SetRecess(value);
  // The recess is read back from the model, so the fittings follow the value it really holds. From
  // 20 to 50 they move by +30 along y. This path does not go through AfterChange, so it neither
  // refits boxes nor clears the selection.
  MoveFittings(plinth->GetRecess() - old, 0);
  NotifyChildrenModelChanged(PresenterUpdateNotice());
}

// The order matters at the end: listeners read the model when notified, so the boxes and the
// corpus size must be up to date by then. The groups presenter and the selection are optional.
void FurnitureSettingsPlinthPresenter::AfterChange() {
  FitBoxesOfEveryColumn(fModel);
  if (fGroups) fGroups->SetConstructionGroupsOf(fModel.GetPartGroups());
  if (fBoxes) fBoxes->clear();
  // Two rules name the corpus step differently: the pane's account calls it
  // SyncCorpusDimensions, the furniture model's own account, which defines
  // it, calls it UpdateCorpusSize. The model's name holds.
  fModel.UpdateCorpusSize();
  NotifyChildrenModelChanged(PresenterUpdateNotice());
}

// ---- view ----

FurnitureSettingsPlinthView::FurnitureSettingsPlinthView(ViewBasedDialog& dialog,
                                                         FurnitureSettingsPlinthPresenter* presenter)
    : fOwner(dialog),
      fHeader(dialog),
      fKind(Next(dialog)),
      fLegLabel(Next(dialog)),
      fLeg(Next(dialog)),
      fHeightLabel(Next(dialog)),
      fHeight(Next(dialog)),
      fRecessLabel(Next(dialog)),
      fRecess(Next(dialog)),
      fPresenter(presenter) {
  // The view registers itself here; until then the presenter runs without one.
  if (fPresenter) fPresenter->SetView(this);
}

bool FurnitureSettingsPlinthView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // Creation stops at the first control that fails, and the pane reports failure.
  const bool ok = fHeader.CreateControl(dialog, DialogText(12)) && fKind.CreateControl(dialog, 15, false, 0) &&
                  fLegLabel.CreateControl(dialog, DialogText(17), -1) && fLeg.Create(dialog) &&
                  fHeightLabel.CreateControl(dialog, DialogText(13), -1) &&
                  fHeight.CreateControl(dialog, 0, 15, kDimension) &&
                  fRecessLabel.CreateControl(dialog, DialogText(14), -1) &&
                  fRecess.CreateControl(dialog, 0, 15, kDimension);
  if (!ok) return false;
  // Starting state only; UpdateView enables what the plinth's kind calls for.
  EnableDimensionFields(false);
  EnableLeg(false);
  return true;
}

void FurnitureSettingsPlinthView::ArrangeControls() {
  if (!fDialog) return;
  fHeader.AddFirstGroupControl(fKind);
  // Labels are stacked below the kind pop-up, each with its field to the right, so every row hangs
  // on the label above it.
  fDialog->AddBelowControl(fKind, fLegLabel, 0, 0);
  fDialog->AddRightControl(fLegLabel, fLeg, 0, 0);
  fDialog->AddBelowControl(fLegLabel, fHeightLabel, 0, 0);
  fDialog->AddRightControl(fHeightLabel, fHeight, 0, 0);
  fDialog->AddBelowControl(fHeightLabel, fRecessLabel, 0, 0);
  fDialog->AddRightControl(fRecessLabel, fRecess, 0, 0);
}

void FurnitureSettingsPlinthView::AlignExtraEdges(uint16_t group, int16_t mode) {
  if (!fDialog || !gSDK) return;
  // The kind pop-up is aligned with mode 0, while the three fields take the caller's mode.
  gSDK->AlignControlEdge(fDialog->GetDialogID(), fKind.GetControlID(), int16_t(group), 0);
  // The list type is spelled out because the controls have different classes, and a plain braced
  // list of their addresses would not compile.
  for (YDControl* c : std::initializer_list<YDControl*>{&fLeg, &fHeight, &fRecess})
    gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
}

void FurnitureSettingsPlinthView::SetHelpTexts() {
  // The text numbers do not follow the layout order: height and recess come before kind and leg.
  fHeader.GetCheckBox().SetHelpText(LoadListText(kSectionHelpTexts, 13));
  fKind.SetHelpText(LoadListText(kSectionHelpTexts, 16));
  fLeg.SetHelpText(LoadListText(kSectionHelpTexts, 17));
  fHeight.SetHelpText(LoadListText(kSectionHelpTexts, 14));
  fRecess.SetHelpText(LoadListText(kSectionHelpTexts, 15));
}

void FurnitureSettingsPlinthView::SetKinds(const TXStringArray& texts) {
  // UpdateView runs after every model change, so without this two kinds would become four at the
  // next update.
  fKind.DeleteAllItems();
  for (size_t i = 0; i < texts.GetSize(); ++i) fKind.AddItem(texts.GetAt(i));
}

void FurnitureSettingsPlinthView::SetHeightField(double value) { fHeight.SetEditReal(value, kDimension); }
void FurnitureSettingsPlinthView::SetRecessField(double value) { fRecess.SetEditReal(value, kDimension); }

// Every update shows the list anew; adding to what the pop-up held would
// list each leg once more per update.
void FurnitureSettingsPlinthView::SetLegList(int32_t listID) {
  fLeg.RemoveAllItems();
  fLeg.AddResourceList(listID);
}

void FurnitureSettingsPlinthView::FocusHeightField() {
  if (!fDialog || !gSDK) return;
  // The field is activated first, then its text selected, so the next typing replaces the value.
  gSDK->ActivateEditField(fDialog->GetDialogID(), fHeight.GetControlID());
  JD_SelectEditText(gHostCallBack, fDialog->GetDialogID(), fHeight.GetControlID());
}

void FurnitureSettingsPlinthView::FocusRecessField() {
  if (!fDialog || !gSDK) return;
  gSDK->ActivateEditField(fDialog->GetDialogID(), fRecess.GetControlID());
  JD_SelectEditText(gHostCallBack, fDialog->GetDialogID(), fRecess.GetControlID());
}

void FurnitureSettingsPlinthView::EnableDimensionFields(bool enable) {
  for (YDControl* c : std::initializer_list<YDControl*>{&fHeightLabel, &fHeight, &fRecessLabel, &fRecess})
    c->Enable(enable);
}

// The ID decides the handler, and true means the event was consumed. The check box handler takes
// no event data, as it reads the state from the control.
bool FurnitureSettingsPlinthView::RouteEvent(TControlID id, int32_t eventData) {
  if (id == fHeader.GetCheckBox().GetControlID())
    OnPlinthCheckEvent();
  else if (id == fKind.GetControlID())
    OnKindEvent(eventData);
  else if (id == fLeg.GetControlID())
    OnLegEvent(eventData);
  else if (id == fHeight.GetControlID())
    OnHeightEvent(eventData);
  else if (id == fRecess.GetControlID())
    OnRecessEvent(eventData);
  else
    return false;
  return true;
}

void FurnitureSettingsPlinthView::OnPlinthCheckEvent() {
  // Each handler fires the focus-lost action before it passes the new value on, and does so even
  // without a presenter.
  fOwner.FireFocusLostAction(fHeader.GetCheckBox().GetControlID());
  if (fPresenter) fPresenter->OnPlinthToggled(fHeader.IsChecked());
}

void FurnitureSettingsPlinthView::OnKindEvent(int32_t eventData) {
  fOwner.FireFocusLostAction(fKind.GetControlID());
  if (!fPresenter) return;
  // The event data is used directly as the kind, counted from 0, unlike the leg pop-up's. The
  // notice below goes out even when the presenter refused the kind.
  fPresenter->OnKindChosen(eventData);
  fPresenter->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void FurnitureSettingsPlinthView::OnLegEvent(int32_t eventData) {
  fOwner.FireFocusLostAction(fLeg.GetControlID());
  if (!fPresenter) return;
  // The pop-up counts its items from 1.
  fPresenter->OnLegChosen(eventData - 1);
  fPresenter->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

// The two edits act only while the user types: any other event is ignored
// before anything runs.
void FurnitureSettingsPlinthView::OnHeightEvent(int32_t eventData) {
  if (eventData != 0) return;
  fOwner.FireFocusLostAction(fHeight.GetControlID());
  const double value = TypedValue(fHeight);
  if (fPresenter) fPresenter->OnHeightTyped(value);
}

void FurnitureSettingsPlinthView::OnRecessEvent(int32_t eventData) {
  if (eventData != 0) return;
  fOwner.FireFocusLostAction(fRecess.GetControlID());
  const double value = TypedValue(fRecess);
  if (fPresenter) fPresenter->OnRecessTyped(value);
}

// A text that reads as no dimension is 0.
double FurnitureSettingsPlinthView::TypedValue(const YDEditRealCtrl& field) {
  double value = 0;
  // The finite check also turns NaN and infinity into 0, so neither can reach the height
  // comparisons or the fittings' offsets.
  if (!field.GetEditReal(kDimension, value) || !std::isfinite(value)) value = 0;
  return value;
}

}  // namespace Shelving
