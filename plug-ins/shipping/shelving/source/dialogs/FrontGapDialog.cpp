/*
 * Runs a dialog for editing the gaps around a front and its distance, on a model that is separate
 * from the caller's values. The dialog builds the layout and passes control events to the pane
 * view, which finds the field by control id and hands its number to the pane presenter. In the
 * other direction the presenter's UpdateView writes the model into the fields and then tells a
 * second presenter, if one is set. The caller's gap is replaced only when the dialog ends with
 * result 1.
 */
#include "FrontGapDialog.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kDialogTexts = 11071;
constexpr int16_t kHelpTexts = 11072;
constexpr int16_t kDimensionEdit = YDEditRealCtrl::kEditControlDimension;
constexpr int16_t kFieldWidth = 15;
const char* const kToShelfImage = "DUVeveded/Images/frontdistancetoshelf.png";
const char* const kToCorpusImage = "DUVeveded/Images/frontdistancetocorpus.png";

}  // namespace

// ---- pane presenter ----

void FrontGapPresenter::UpdateView() {
  if (fView) {
    // The two arrays run in parallel: a field's id and its value must stand at the same position,
    // or a value lands in the wrong field.
    const TControlID ids[] = {fView->TopControlId(),    fView->LeftControlId(),   fView->BetweenControlId(),
                              fView->RightControlId(),  fView->BottomControlId(), fView->FrontDistanceControlId()};
    const double values[] = {fModel.Top(),   fModel.Left(),   fModel.Between(),
                             fModel.Right(), fModel.Bottom(), fModel.FrontDistance()};
    // Each field is emptied first, so a gap equal to kUndefinedGap shows as blank instead of
    // keeping its former text or showing the marker as a number.
    for (int i = 0; i < 6; ++i) {
      fView->SetTextById(ids[i], TXString());
      if (values[i] != kUndefinedGap) fView->SetValueById(ids[i], values[i]);
    }
    fView->EnableBetween(fModel.HasSeveralPieces());
    const bool toShelf = fModel.GetDistanceReference() == 1;
    fView->SetPictureImage(TXString(toShelf ? kToShelfImage : kToCorpusImage));
    fView->SetDistanceHelpText(toShelf ? 10 : 9);
  }
  // This stands outside the view check, so the notified presenter hears of the update even when
  // the pane has no view.
  if (fNotified) fNotified->OnModelChanged(PresenterUpdateNotice());
}

// ---- pane view ----

FrontGapView::FrontGapView(ViewBasedDialog& dialog, FrontGapPresenter* presenter)
    : fGroup(TControlID(dialog.NextControlID())),
      fTop(TControlID(dialog.NextControlID())),
      fLeft(TControlID(dialog.NextControlID())),
      fBetween(TControlID(dialog.NextControlID())),
      fRight(TControlID(dialog.NextControlID())),
      fSpacer(TControlID(dialog.NextControlID())),
      fBottom(TControlID(dialog.NextControlID())),
      fDistance(TControlID(dialog.NextControlID())),
      fPicture(TControlID(dialog.NextControlID())),
      fPresenter(presenter) {
  // The view registers itself here, so the presenter holds a pointer to it as soon as it is
  // constructed.
  if (fPresenter) fPresenter->SetView(this);
}

// Stops at the first control that can't be created and answers false. The dialog is remembered
// first, because ArrangeControls and Focus work through it.
bool FrontGapView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  if (!fGroup.CreateControl(dialog, LoadListText(kDialogTexts, 4), true)) return false;
  for (YDEditRealCtrl* field : {&fTop, &fLeft, &fBetween, &fRight, &fBottom})
    if (!field->CreateControl(dialog, 0, kFieldWidth, kDimensionEdit)) return false;
  if (!fSpacer.CreateControl(dialog, TXString(), -1)) return false;
  if (!fDistance.CreateControl(dialog, 0, kFieldWidth, kDimensionEdit)) return false;
  // The corpus picture is only the starting image; UpdateView replaces it with the shelf picture
  // when the distance reference is 1.
  return fPicture.CreateFromImage(dialog, TXString(kToCorpusImage));
}

// The gap fields form a cross: top above, then left, between and right in one row, and bottom
// under between. The distance and its picture follow below the spacer. Each control is placed
// relative to one already placed, so the order of the calls matters.
void FrontGapView::ArrangeControls() {
  if (!fDialog) return;
  fGroup.AddFirstGroupControl(fTop);
  fDialog->AddBelowControl(fTop, fLeft, 0, 0);
  fDialog->AddRightControl(fLeft, fBetween, 0, 0);
  fDialog->AddRightControl(fBetween, fRight, 0, 0);
  fDialog->AddBelowControl(fBetween, fBottom, 0, 0);
  fDialog->AddBelowControl(fLeft, fSpacer, 0, 3);
  fDialog->AddBelowControl(fSpacer, fDistance, 0, 15);
  fDialog->AddRightControl(fDistance, fPicture, -1, -15);
}

void FrontGapView::AlignRightEdges(uint16_t group, int16_t mode) { fGroup.AlignRightEdge(int16_t(group), mode); }
// Top, between and bottom make up the middle column of the cross and share one left edge.
void FrontGapView::AlignExtraEdges(uint16_t group, int16_t mode) {
  for (YDEditRealCtrl* field : {&fTop, &fBetween, &fBottom}) field->AlignLeftEdge(int16_t(group), mode);
}
void FrontGapView::SetEdgeBindings(bool left, bool right, bool top, bool bottom) {
  fGroup.SetEdgeBinding(left, right, top, bottom);
}

void FrontGapView::SetHelpTexts() {
  // Distance and picture start with the same entry 9; SetDistanceHelpText later switches both
  // together, to 10 for the shelf reference.
  const std::pair<YDControl*, int16_t> help[] = {{&fTop, 4},    {&fLeft, 5},     {&fBetween, 6}, {&fRight, 7},
                                                 {&fBottom, 8}, {&fDistance, 9}, {&fPicture, 9}};
  for (const auto& [control, index] : help) control->SetHelpText(LoadListText(kHelpTexts, index));
}

// Answers null for an id that isn't one of the six edit fields, such as that of the group or the
// picture. SetTextById and SetValueById then do nothing.
YDEditRealCtrl* FrontGapView::Field(TControlID id) {
  for (YDEditRealCtrl* field : {&fTop, &fLeft, &fBetween, &fRight, &fBottom, &fDistance})
    if (field->GetControlID() == id) return field;
  return nullptr;
}

void FrontGapView::Focus(YDEditRealCtrl& field) {
  if (!fDialog || !gSDK) return;
  gSDK->ActivateEditField(fDialog->GetDialogID(), field.GetControlID());
  JD_SelectEditText(gHostCallBack, fDialog->GetDialogID(), field.GetControlID());
}

void FrontGapView::SetTextById(TControlID id, const TXString& text) {
  if (YDEditRealCtrl* field = Field(id)) field->SetText(text);
}
void FrontGapView::SetValueById(TControlID id, double value) {
  if (YDEditRealCtrl* field = Field(id)) field->SetEditReal(value, kDimensionEdit);
}
void FrontGapView::SetDistanceHelpText(int16_t index) {
  const TXString text = LoadListText(kHelpTexts, index);
  fDistance.SetHelpText(text);
  fPicture.SetHelpText(text);
}

// The result tells whether the id belongs to one of the pane's fields, not whether a value was
// stored: a field's event with nonzero data, or one without a presenter, still answers true.
bool FrontGapView::HandleFieldEvent(TControlID id, int32_t eventData) {
  YDEditRealCtrl* field = Field(id);
  if (!field) return false;
  if (eventData != 0 || !fPresenter) return true;
  // The focus-lost action runs before the field is read, so the value passed on is the one the
  // field holds afterwards.
  FireFocusLostAction(id);
  const double value = field->GetEditReal(kDimensionEdit);
  if (field == &fTop) fPresenter->ChangeTop(value);
  else if (field == &fLeft) fPresenter->ChangeLeft(value);
  else if (field == &fBetween) fPresenter->ChangeBetween(value);
  else if (field == &fRight) fPresenter->ChangeRight(value);
  else if (field == &fBottom) fPresenter->ChangeBottom(value);
  else fPresenter->ChangeFrontDistance(value);
  return true;
}

// ---- dialog ----

FrontGapDialog::FrontGapDialog(FrontGapDialogPresenter& presenter) : fPresenter(presenter) {
  // The presenter gets a pointer to this dialog and the dialog keeps a reference to the presenter,
  // so the presenter has to be created first.
  fDialog = this;
  fPresenter.SetDialog(this);
  SetSavedSettingsTag(TXString("brantwick"), TXString("FrontGapDialog"));
}

void FrontGapDialog::OnSetDownEvent() {
  // The focus-lost action comes before Finish, so that anything it still changes is in place when
  // the presenter finishes; the base class handles the event last.
  ViewBasedDialog::FireFocusLostAction(0);
  fPresenter.Finish();
  ViewBasedDialog::OnSetDownEvent();
}

void FrontGapDialog::OnInitializeContent() {
  ViewBasedDialog::OnInitializeContent();
  fPresenter.UpdateView();
}

TEventDispatchMap<FrontGapDialog>& FrontGapDialog::EventMap() {
  TEventDispatchMap<FrontGapDialog>* map = nullptr;
  MakeEventDispatchMap<FrontGapDialog>(fEventMap, map);
  return *map;
}

// An id with a map entry ends here, even if the entry has no handler. Only ids without an entry go
// on to the pane view, so adding a map entry for a pane field would cut off its edits.
void FrontGapDialog::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  TEventDispatchMap<FrontGapDialog>& map = EventMap();
  if (auto it = map.find(controlID); it != map.end()) {
    if (it->second.eventHandler) (this->*(it->second.eventHandler))(controlID, eventArgs);
    return;
  }
  RouteControlEvent(controlID, eventArgs);
}

// Unlike DispatchEvent this has no fallback: a list browser event without a handler is dropped.
void FrontGapDialog::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  TEventDispatchMap<FrontGapDialog>& map = EventMap();
  if (auto it = map.find(controlID); it != map.end() && it->second.listBrowserHandler)
    (this->*(it->second.listBrowserHandler))(controlID, eventArgs);
}

void FrontGapDialog::RouteControlEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  if (fView) fView->HandleFieldEvent(controlID, eventArgs.GetEventData());
}

bool FrontGapDialog::CreateDialogLayout() {
  bool ok = CreateLayout(LoadListText(kDialogTexts, 1), LoadListText(kDialogTexts, 2), LoadListText(kDialogTexts, 3),
                         true, false, false);
  // Without a view the layout counts as failed, and the view's controls are created only once the
  // dialog's own layout exists.
  if (ok) ok = fView && fView->CreateControls(this);
  if (fView) {
    AddFirstLayoutControl(*fView->GetMainControl());
    fView->ArrangeControls();
    // Each alignment draws its own group number, which keeps the right edges and the column edges
    // independent of each other.
    fView->AlignRightEdges(NextAlignmentGroup(), 0);
    fView->AlignExtraEdges(NextAlignmentGroup(), 1);
    fView->AlignFurtherEdges(NextAlignmentGroup(), 1);
    fView->SetEdgeBindings(true, true, true, false);
  }
  SetHelpTexts();
  return ok;
}

void FrontGapDialog::SetHelpTexts() {
  SetDefaultButtonHelpText(LoadListText(kHelpTexts, 2));
  SetCancelButtonHelpText(LoadListText(kHelpTexts, 3));
  if (fView) fView->SetHelpTexts();
}

bool ExecuteFrontGapDialog(FrontGap& gap, int32_t distanceReference, bool severalPieces,
                           DialogPresenter* previewPresenter) {
  // The edits collect in this model, which the pane presenter works on and which is read again
  // after the dialog closes.
  FrontGapDialogModel model(gap, distanceReference, severalPieces);
  auto presenter = std::make_unique<FrontGapDialogPresenter>();
  auto dialog = std::make_unique<FrontGapDialog>(*presenter);
  auto pane = std::make_unique<FrontGapPresenter>(model);
  pane->SetNotifiedPresenter(previewPresenter);
  // The view draws its control ids from the dialog, so the dialog must exist already. SetView has
  // to follow before the run, since the layout is built from the view.
  auto view = std::make_unique<FrontGapView>(*dialog, pane.get());
  dialog->SetView(view.get());
  presenter->AddPanePresenter(pane.get());
  const int32_t result = dialog->RunDialogLayout(LoadListText(kHelpTexts, 1));
  // The arguments go left, right, top, bottom, between, distance, which is not the order used in
  // UpdateView; keep to it when adding a value.
  if (result == 1) gap = FrontGap(model.Left(), model.Right(), model.Top(), model.Bottom(), model.Between(),
                                  model.FrontDistance());
  // The dialog goes first because it refers to the presenter and the view. Left to the end of the
  // scope, the locals would be destroyed in reverse order, the view before the dialog that points
  // to it.
  dialog.reset();
  presenter.reset();
  pane.reset();
  view.reset();
  return result == 1;
}

}  // namespace Shelving
