/*
 * Builds the settings page for a back panel and connects its controls to the back model. A view
 * creates and lays out its controls and routes their events to a presenter, which writes the value
 * to the model; in the other direction a presenter's Initialise reads the model and fills, enables
 * and shows the controls. Changing the back flag or the kind also refreshes the construction
 * groups and notifies the child presenters, because the set of values in force has changed. The
 * swap pane view stacks the four setting panes with a preview beside them and offers events to the
 * panes in turn. Controls must be created before they are arranged, and control IDs depend on the
 * order in which the views are constructed.
 */
#include "BackPage.h"

#include "MaterialList.h"

#include <cmath>

#include "BackModel.h"
#include "CorpusModel.h"
#include "FurnitureSubModels.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {

constexpr int16_t kKindHelpTexts = 11041;
constexpr int16_t kBackTitles = 11068;
constexpr int16_t kDetailsHelpTexts = 11069;
// The joints' help texts have a table of their own. Table 11070 is the
// about texts' below the pane list (their loader is fixed to it, and its
// fourth text is the address the link opens); the joints' twelve texts
// would overwrite those four in it, so they cannot share it.
constexpr int16_t kJointHelpTexts = 11073;
// Fields are filled and read in this one format; reading in another could interpret the shown text
// differently.
constexpr int16_t kDimension = YDEditRealCtrl::kEditControlDimension;

// Advances the dialog's counter on each call. Members are initialised in the order the class
// declares them, not in the order of the initialiser list, so moving a member shifts the control
// IDs after it.
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }

// One joint's gap, depth and picture: the depth's text first, the gap's
// after it, the picture's last.
void SetJointHelpTexts(YDControl& gap, YDControl& depth, YDControl& picture, int16_t depthText) {
  // With depthText 4 the depth gets text 4, the gap 5 and the picture 6, so the joints start three
  // texts apart.
  gap.SetHelpText(LoadListText(kJointHelpTexts, int16_t(depthText + 1)));
  depth.SetHelpText(LoadListText(kJointHelpTexts, depthText));
  picture.SetHelpText(LoadListText(kJointHelpTexts, int16_t(depthText + 2)));
}

bool CreateField(YDDialog* dialog, YDEditRealCtrl& field) { return field.CreateControl(dialog, 0, 15, kDimension); }

// A typed value, 0 when the field holds none.
double ReadField(const YDEditRealCtrl& field) {
  double value = 0;
  // A failed read, an infinity or a NaN becomes 0 here, so that no such value reaches the model's
  // sizes.
  if (!field.GetEditReal(kDimension, value) || !std::isfinite(value)) value = 0;
  return value;
}

void AlignColumn(YDDialog* dialog, YDControl& control, uint16_t group, int16_t mode) {
  // Does nothing until the view has a dialog, that is before CreateControls has run.
  if (dialog && gSDK) gSDK->AlignControlEdge(dialog->GetDialogID(), control.GetControlID(), int16_t(group), mode);
}

// A null view takes the control IDs its real view would, so the IDs of the
// panes made after it do not depend on the furniture kind.
void DrawControlIDs(ViewBasedDialog& dialog, int count) {
  for (int i = 0; i < count; ++i) dialog.NextControlID();
}

// Unknown kinds have null image paths, and this turns them into an empty string before they reach
// a view.
TXString Path(const char* text) { return TXString(text ? text : ""); }

// A joint's gap or depth field and the side of the back model it edits.
struct JointField {
  // Points to a control of the view. The tables of these are built inside RouteEvent and do not
  // outlive the call.
  YDEditRealCtrl* field;
  int32_t side;
  // True edits the gap on that side, false the depth.
  bool gap;
};

// Both joint views pass a field's focus-lost event on to their presenter with
// the field's side; a pressed key (non-zero event data) is only taken.
template <class Presenter, size_t N>
bool RouteJointField(ViewBasedDialog& owner, Presenter* presenter, const JointField (&fields)[N], TControlID id,
                     int32_t eventData) {
  for (const JointField& f : fields) {
    if (id != f.field->GetControlID()) continue;
    // Reported as handled without reading the field, because the typed value may still be
    // incomplete.
    if (eventData != 0) return true;
    // Fired before the presenter check, so the dialog hears of the lost focus even when no
    // presenter is attached.
    owner.FireFocusLostAction(id);
    if (!presenter) return true;
    if (f.gap)
      presenter->OnGapChanged(f.side, ReadField(*f.field));
    else
      presenter->OnDepthChanged(f.side, ReadField(*f.field));
    return true;
  }
  // None of the fields matched, so the caller may offer the event to another pane.
  return false;
}

}  // namespace

// Resource image paths of the joint pictures (drawn by
// tools/draw_back_images.py), in their own "DUVeveded" resource folder.
BackKindImages BackImagesOfKind(int32_t kind) {
  switch (kind) {
    case BackKind::Dado:
      // The top picture shows no recess, matching the model, which cuts no groove into the top for
      // this kind.
      return {"DUVeveded/Images/back-dado-details.png", "DUVeveded/Images/back-dado-bottom.png",
              "DUVeveded/Images/back-flush-top-no-recess.png", "DUVeveded/Images/back-dado-left.png",
              "DUVeveded/Images/back-dado-right.png"};
    case BackKind::Rabbet:
      return {"DUVeveded/Images/back-rabbet-details.png", "DUVeveded/Images/back-rabbet-bottom.png",
              "DUVeveded/Images/back-rabbet-top.png", "DUVeveded/Images/back-rabbet-left.png",
              "DUVeveded/Images/back-rabbet-right.png"};
    case BackKind::Standalone:
      return {"DUVeveded/Images/back-standalone-details.png", "DUVeveded/Images/back-standalone-bottom.png",
              "DUVeveded/Images/back-standalone-top.png", "DUVeveded/Images/back-standalone-left.png",
              "DUVeveded/Images/back-standalone-right.png"};
    default:
      // Callers that pass a kind from the model must go through Path, since these entries are
      // null.
      return {nullptr, nullptr, nullptr, nullptr, nullptr};
  }
}

// ---- back kind ----

bool BackKindPresenter::KindsEnabled() const {
  // A joint can be chosen only with a back present and no side cut active. A missing dimensions
  // model counts as no side cut.
  const BackModel* back = fModel.GetBackModel();
  if (!back || !back->HasBack()) return false;
  const ViewDependentDimensionsModel* dims = fModel.GetViewDependentDimensionsModel();
  return !(dims && dims->IsSideCutActive());
}

void BackKindPresenter::EnableKinds() {
  // The three radios are enabled or disabled together, so one that is greyed out can still show
  // the stored kind.
  if (!fView) return;
  const bool enabled = KindsEnabled();
  fView->EnableDado(enabled);
  fView->EnableRabbet(enabled);
  fView->EnableStandalone(enabled);
}

void BackKindPresenter::Initialise() {
  const BackModel* back = fModel.GetBackModel();
  if (!fView || !back) return;
  fView->SetHasBack(back->HasBack());
  // Just the matching radio is switched on. A kind outside the three selects nothing here.
  switch (back->GetKind()) {
    case BackKind::Dado: fView->SetDadoSelected(true); break;
    case BackKind::Rabbet: fView->SetRabbetSelected(true); break;
    case BackKind::Standalone: fView->SetStandaloneSelected(true); break;
    default: break;
  }
  EnableKinds();
}

void BackKindPresenter::RefreshConstructionGroups() {
  // Read after the model has changed, since the back flag can alter which groups there are. Both
  // receivers are optional and get the same list, so they cannot disagree.
  const std::vector<ConstructionGroup> groups = fModel.GetPartGroups();
  if (fGroups) fGroups->SetConstructionGroupsOf(groups);
  if (fMaterials) fMaterials->OnConstructionGroupsChanged(fModel, groups);
}

void BackKindPresenter::OnHasBackChanged(bool on) {
  // The model changes first, because the groups, the children and the enabling of the radios are
  // worked out from it. Moving this down would refresh them with the old flag.
  if (BackModel* back = fModel.GetBackModel()) back->SetHasBack(on);
  RefreshConstructionGroups();
  NotifyChildrenModelChanged(PresenterUpdateNotice());
  EnableKinds();
}

void BackKindPresenter::SelectKind(bool on, int32_t kind) {
  // Switching from one radio to another can report the one turned off as well. Ignoring that event
  // keeps the kind from being set to the one just left.
  if (!on) return;
  if (BackModel* back = fModel.GetBackModel()) back->SetKind(kind);
  RefreshConstructionGroups();
  // EnableKinds is not needed here, as the kind has no part in whether the radios are enabled.
  NotifyChildrenModelChanged(PresenterUpdateNotice());
}

BackKindView::BackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter)
    : fOwner(dialog),
      fBox(dialog),
      fDado(Next(dialog)),
      fRabbet(Next(dialog)),
      fStandalone(Next(dialog)),
      fPresenter(presenter) {
  // Registers during construction, before any control exists, so the presenter must not fill the
  // view until CreateControls has succeeded.
  if (fPresenter) fPresenter->SetView(this);
}

bool BackKindView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The chain stops at the first control that fails, and the caller gets false with the rest not
  // created.
  return fBox.CreateControl(dialog, DialogText(61)) && fDado.CreateControl(dialog, DialogText(62)) &&
         fRabbet.CreateControl(dialog, DialogText(63)) &&
         fStandalone.CreateControl(dialog, DialogText(64));
}

void BackKindView::ArrangeControls() {
  // The dialog pointer is set by CreateControls, so arranging before that has no effect.
  if (!fDialog) return;
  fBox.AddFirstGroupControl(fDado);
  fDialog->AddBelowControl(fDado, fRabbet, 0, 0);
  fDialog->AddBelowControl(fRabbet, fStandalone, 0, 0);
}

void BackKindView::SetHelpTexts() {
  fBox.SetHelpText(LoadListText(kKindHelpTexts, 2));
  // The box and the check box in its header are separate controls and both need the text.
  fBox.GetCheckBox().SetHelpText(LoadListText(kKindHelpTexts, 2));
  fDado.SetHelpText(LoadListText(kKindHelpTexts, 24));
  fRabbet.SetHelpText(LoadListText(kKindHelpTexts, 25));
  fStandalone.SetHelpText(LoadListText(kKindHelpTexts, 26));
}

bool BackKindView::RouteEvent(TControlID id, int32_t) {
  YDRadioButtonCtrl* radio = id == fDado.GetControlID()       ? &fDado
                             : id == fRabbet.GetControlID()   ? &fRabbet
                             : id == fStandalone.GetControlID() ? &fStandalone
                                                                : nullptr;
  // The check box has an ID of its own inside the box, so it is compared apart from the radios.
  const bool check = id == fBox.GetCheckBox().GetControlID();
  // Returning false lets the swap pane view go on to its other children.
  if (!radio && !check) return false;
  // Sent for a click too, so the dialog treats these controls like the fields that lose focus.
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (check)
    fPresenter->OnHasBackChanged(fBox.IsChecked());
  else if (radio == &fDado)
    fPresenter->OnDadoSelected(fDado.GetState());
  else if (radio == &fRabbet)
    fPresenter->OnRabbetSelected(fRabbet.GetState());
  else
    fPresenter->OnStandaloneSelected(fStandalone.GetState());
  // Taken whether or not the selection changed anything; SelectKind drops a radio that is off.
  return true;
}

ShelfBackKindView::ShelfBackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter) {
  DrawControlIDs(dialog, 6);  // check header box (three), three radios
  // Still registered, so the presenter's updates have a view to go to although none of the real
  // controls exist.
  if (presenter) presenter->SetView(this);
}

// ---- back details ----

void BackDetailsPresenter::Initialise() {
  // Fills the pane from the set in force. Without a back that is the none set, so the thickness
  // and the groove width read 0, while the picture still follows the stored kind.
  const BackModel* back = fModel.GetBackModel();
  if (!fView || !back) return;
  const int32_t kind = back->GetKind();
  fView->SetThickness(back->GetThickness());
  fView->SetSetback(back->GetSetback());
  fView->SetGrooveWidth(back->GetGrooveWidth());
  fView->SetImage(Path(BackImagesOfKind(kind).details));
  fView->EnableSetback(back->HasBack());
  // Without a back nothing of it can be edited, a dado's groove included:
  // the fields then show the none set, whose zeros a typed groove width
  // would overwrite, and every other field of that set is disabled too.
  fView->EnableGrooveWidth(back->HasBack() && kind == BackKind::Dado);
  // The thickness comes from the material and is for display, whatever the kind.
  fView->EnableThickness(false);
  // Visibility is touched just while the pane is active; values and enabling are refreshed either
  // way. A loose panel has no groove, so its field is hidden.
  if (IsActive()) fView->ShowGrooveWidth(kind != BackKind::Standalone);
}

void BackDetailsPresenter::OnSetbackChanged(double value) {
  BackModel* back = fModel.GetBackModel();
  if (!back) return;
  back->SetSetback(value);
  // Shown again because a rabbet derives its width from the setback: for a back of 8, a setback of
  // 3 makes it 11. For a dado the same value comes back.
  if (fView) fView->SetGrooveWidth(back->GetGrooveWidth());
}

void BackDetailsPresenter::OnGrooveWidthChanged(double value) {
  // The value goes to the model as typed. A dado wider than the back keeps it when the material
  // changes, a narrower one is then raised.
  if (BackModel* back = fModel.GetBackModel()) back->SetGrooveWidth(value);
}

void BackDetailsDadoRabbetTopBottomPresenter::Initialise() {
  const BackModel* back = fModel.GetBackModel();
  if (!fView || !back) return;
  const int32_t kind = back->GetKind();
  const bool has = back->HasBack();
  // Side 3 is the bottom and side 2 the top, the numbering the model's arrays use.
  fView->SetBottomGap(back->GetGap(3));
  fView->SetBottomDepth(back->GetDepth(3));
  fView->SetTopGap(back->GetGap(2));
  fView->SetTopDepth(back->GetDepth(2));
  const BackKindImages images = BackImagesOfKind(kind);
  fView->SetBottomImage(Path(images.bottom));
  fView->SetTopImage(Path(images.top));
  fView->EnableBottomDepth(has);
  fView->EnableBottomGap(has);
  // A dado back passes behind the top, which leaves no top groove whose depth or gap could be set.
  fView->EnableTopDepth(has && kind != BackKind::Dado);
  fView->EnableTopGap(has && kind != BackKind::Dado);
  // An inactive pane leaves here with its values and enabling up to date but its visibility
  // unchanged.
  if (!IsActive()) return;
  fView->ShowBottomGap(true);
  fView->ShowBottomDepth(kind != BackKind::Standalone);
  fView->ShowTopGap(kind != BackKind::Dado);
  // Unlike the bottom depth, this one is also hidden when there is no back. Of the three kinds
  // that leaves the rabbet to show it.
  fView->ShowTopDepth(has && kind != BackKind::Dado && kind != BackKind::Standalone);
}

void BackDetailsDadoRabbetTopBottomPresenter::OnGapChanged(int32_t side, double value) {
  // Stored in the set in force, so the same side keeps a separate gap for each kind.
  if (BackModel* back = fModel.GetBackModel()) back->SetGap(side, value);
}

void BackDetailsDadoRabbetTopBottomPresenter::OnDepthChanged(int32_t side, double value) {
  if (BackModel* back = fModel.GetBackModel()) back->SetDepth(side, value);
}

void BackDetailsDadoRabbetLeftRightPresenter::Initialise() {
  const BackModel* back = fModel.GetBackModel();
  if (!fView || !back) return;
  const int32_t kind = back->GetKind();
  const bool has = back->HasBack();
  // Side 0 is left and side 1 right. Mirroring the model swaps these two, so the pane must be
  // filled again afterwards.
  fView->SetLeftGap(back->GetGap(0));
  fView->SetLeftDepth(back->GetDepth(0));
  fView->SetRightGap(back->GetGap(1));
  fView->SetRightDepth(back->GetDepth(1));
  const BackKindImages images = BackImagesOfKind(kind);
  fView->SetLeftImage(Path(images.left));
  fView->SetRightImage(Path(images.right));
  fView->EnableLeftDepth(has);
  fView->EnableLeftGap(has);
  fView->EnableRightDepth(has);
  fView->EnableRightGap(has);
  if (!IsActive()) return;
  // A loose panel has gaps but no depths. The gap fields are not hidden for any kind.
  fView->ShowLeftDepth(kind != BackKind::Standalone);
  fView->ShowRightDepth(kind != BackKind::Standalone);
  // What follows concerns depths alone, and there are none to edit without a back or with a loose
  // panel.
  if (!has || kind == BackKind::Standalone) return;
  // A side without a board has nothing for the back to sit in.
  const CorpusModel* corpus = fModel.GetCorpusModel();
  // Without a carcass model the depths stay as enabled above.
  if (!corpus) return;
  // Comes last because it overrides the general enabling above. The model agrees with it: a side
  // without a board adds no depth to the width.
  fView->EnableLeftDepth(corpus->GetBoardKind(CorpusSideID::Left) != CorpusBoardKind::None);
  fView->EnableRightDepth(corpus->GetBoardKind(CorpusSideID::Right) != CorpusBoardKind::None);
}

void BackDetailsDadoRabbetLeftRightPresenter::OnGapChanged(int32_t side, double value) {
  if (BackModel* back = fModel.GetBackModel()) back->SetGap(side, value);
}

void BackDetailsDadoRabbetLeftRightPresenter::OnDepthChanged(int32_t side, double value) {
  if (BackModel* back = fModel.GetBackModel()) back->SetDepth(side, value);
}

BackDetailsView::BackDetailsView(ViewBasedDialog& dialog, BackDetailsPresenter* presenter)
    : fOwner(dialog),
      fHeader(dialog),
      fGroupA(Next(dialog)),
      fGroupB(Next(dialog)),
      fGroupC(Next(dialog)),
      fPicture(Next(dialog)),
      fThickness(Next(dialog)),
      fSetback(Next(dialog)),
      fGrooveWidth(Next(dialog)),
      fPresenter(presenter) {
  // The presenter may be absent; the view then still creates its controls and takes its events.
  if (fPresenter) fPresenter->SetView(this);
}

bool BackDetailsView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The dado picture is a starting image that Initialise replaces with the one for the current
  // kind. It needs no Path, as a dado's images are not null.
  return fHeader.CreateControl(dialog, LoadListText(kBackTitles, 1), true) && fGroupA.CreateControl(dialog, TXString(), false) &&
         fGroupB.CreateControl(dialog, TXString(), false) && fGroupC.CreateControl(dialog, TXString(), false) &&
         CreateField(dialog, fThickness) && CreateField(dialog, fSetback) && CreateField(dialog, fGrooveWidth) &&
         fPicture.CreateFromImage(dialog, TXString(BackImagesOfKind(BackKind::Dado).details));
}

void BackDetailsView::ArrangeControls() {
  if (!fDialog) return;
  // Group A wraps group C, which holds the groove width, and group B holds the setback above the
  // thickness. In the header they stand left to right as A, the picture and B.
  fGroupA.AddFirstGroupControl(fGroupC);
  fDialog->AddBelowControl(fGroupC, fGrooveWidth, 0, 6);
  fGroupB.AddFirstGroupControl(fSetback);
  fDialog->AddBelowControl(fSetback, fThickness, 0, 1);
  fHeader.AddFirstGroupControl(fGroupA);
  fDialog->AddRightControl(fGroupA, fPicture, -1, 3);
  fDialog->AddRightControl(fPicture, fGroupB, -1, -3);
}

// The thickness stands for its column here, being the field placed under the setback.
void BackDetailsView::AlignExtraEdges(uint16_t group, int16_t mode) { AlignColumn(fDialog, fThickness, group, mode); }

void BackDetailsView::SetHelpTexts() {
  fThickness.SetHelpText(LoadListText(kDetailsHelpTexts, 1));
  fSetback.SetHelpText(LoadListText(kDetailsHelpTexts, 2));
  fGrooveWidth.SetHelpText(LoadListText(kDetailsHelpTexts, 3));
  fPicture.SetHelpText(LoadListText(kDetailsHelpTexts, 4));
}

// Setting a value does not write to the model; that happens when RouteEvent reports a lost focus.
void BackDetailsView::SetThickness(double value) { fThickness.SetEditReal(value, kDimension); }
void BackDetailsView::SetSetback(double value) { fSetback.SetEditReal(value, kDimension); }
void BackDetailsView::SetGrooveWidth(double value) { fGrooveWidth.SetEditReal(value, kDimension); }

bool BackDetailsView::RouteEvent(TControlID id, int32_t eventData) {
  // The thickness follows the material: shown, never edited here.
  if (id != fSetback.GetControlID() && id != fGrooveWidth.GetControlID()) return false;
  // A pressed key is taken but not read, so a half-typed number does not reach the model.
  if (eventData != 0) return true;
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  // The setback goes through its own handler, since it can change the groove width shown beside
  // it.
  if (id == fSetback.GetControlID())
    fPresenter->OnSetbackChanged(ReadField(fSetback));
  else
    fPresenter->OnGrooveWidthChanged(ReadField(fGrooveWidth));
  return true;
}

BackDetailsDadoRabbetTopBottomView::BackDetailsDadoRabbetTopBottomView(
    ViewBasedDialog& dialog, BackDetailsDadoRabbetTopBottomPresenter* presenter)
    : fOwner(dialog),
      fHeader(dialog),
      fGroup1(Next(dialog)),
      fGroup2(Next(dialog)),
      fGroup3(Next(dialog)),
      fTopPicture(Next(dialog)),
      fTopGap(Next(dialog)),
      fTopDepth(Next(dialog)),
      fBottomPicture(Next(dialog)),
      fBottomGap(Next(dialog)),
      fBottomDepth(Next(dialog)),
      fPresenter(presenter) {
  // The presenter keeps this pointer, so it must not use the view after the view is destroyed.
  if (fPresenter) fPresenter->SetView(this);
}

bool BackDetailsDadoRabbetTopBottomView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  const BackKindImages dado = BackImagesOfKind(BackKind::Dado);
  // Controls are created in another order than they are arranged. That does not affect their IDs,
  // which were drawn in the constructor.
  return fHeader.CreateControl(dialog, LoadListText(kBackTitles, 2), true) && fGroup1.CreateControl(dialog, TXString(), false) &&
         fGroup2.CreateControl(dialog, TXString(), false) && fGroup3.CreateControl(dialog, TXString(), false) &&
         CreateField(dialog, fTopGap) && CreateField(dialog, fTopDepth) &&
         fTopPicture.CreateFromImage(dialog, TXString(dado.top)) && CreateField(dialog, fBottomGap) &&
         CreateField(dialog, fBottomDepth) && fBottomPicture.CreateFromImage(dialog, TXString(dado.bottom));
}

void BackDetailsDadoRabbetTopBottomView::ArrangeControls() {
  if (!fDialog) return;
  // The top picture has the depth above the gap, the bottom one the gap above the depth, so the
  // two rows mirror each other.
  fGroup1.AddFirstGroupControl(fTopPicture);
  fDialog->AddRightControl(fTopPicture, fTopDepth, -1, 1);
  fDialog->AddBelowControl(fTopDepth, fTopGap, 0, 0);
  fGroup2.AddFirstGroupControl(fBottomPicture);
  fDialog->AddRightControl(fBottomPicture, fBottomGap, -1, 8);
  fDialog->AddBelowControl(fBottomGap, fBottomDepth, 0, 0);
  // Group 3 is given no content of its own here. It comes first in the header, and the two picture
  // groups line up to its right.
  fHeader.AddFirstGroupControl(fGroup3);
  fDialog->AddRightControl(fGroup3, fGroup1, 8, 0);
  fDialog->AddBelowControl(fGroup1, fGroup2, 0, 0);
}

void BackDetailsDadoRabbetTopBottomView::AlignExtraEdges(uint16_t group, int16_t mode) {
  // The bottom gap represents the column of fields, as the other fields are placed relative to the
  // pictures beside them.
  AlignColumn(fDialog, fBottomGap, group, mode);
}

void BackDetailsDadoRabbetTopBottomView::SetHelpTexts() {
  // Texts 1 to 3 belong to the bottom and 4 to 6 to the top. The left and right view continues
  // with 7, so a new text in between would shift the later ones.
  SetJointHelpTexts(fBottomGap, fBottomDepth, fBottomPicture, 1);
  SetJointHelpTexts(fTopGap, fTopDepth, fTopPicture, 4);
}

void BackDetailsDadoRabbetTopBottomView::SetBottomGap(double value) { fBottomGap.SetEditReal(value, kDimension); }
void BackDetailsDadoRabbetTopBottomView::SetBottomDepth(double value) { fBottomDepth.SetEditReal(value, kDimension); }
void BackDetailsDadoRabbetTopBottomView::SetTopGap(double value) { fTopGap.SetEditReal(value, kDimension); }
void BackDetailsDadoRabbetTopBottomView::SetTopDepth(double value) { fTopDepth.SetEditReal(value, kDimension); }

bool BackDetailsDadoRabbetTopBottomView::RouteEvent(TControlID id, int32_t eventData) {
  // Sides of the back model: 2 top, 3 bottom.
  const JointField fields[] = {
      {&fTopGap, 2, true}, {&fTopDepth, 2, false}, {&fBottomGap, 3, true}, {&fBottomDepth, 3, false}};
  // The table is matched by control ID, so the order of its entries does not matter, but a wrong
  // side number would edit another board's value.
  return RouteJointField(fOwner, fPresenter, fields, id, eventData);
}

BackDetailsDadoRabbetLeftRightView::BackDetailsDadoRabbetLeftRightView(
    ViewBasedDialog& dialog, BackDetailsDadoRabbetLeftRightPresenter* presenter)
    : fOwner(dialog),
      fHeader(dialog),
      fText(Next(dialog)),
      fLeftPicture(Next(dialog)),
      fLeftGap(Next(dialog)),
      fLeftDepth(Next(dialog)),
      fRightPicture(Next(dialog)),
      fRightGap(Next(dialog)),
      fRightDepth(Next(dialog)),
      fPresenter(presenter) {
  // As in the other views, registering does not fill any field; the values come with the
  // presenter's Initialise.
  if (fPresenter) fPresenter->SetView(this);
}

bool BackDetailsDadoRabbetLeftRightView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  const BackKindImages dado = BackImagesOfKind(BackKind::Dado);
  // The text control is created empty and serves as the anchor under which the left column is laid
  // out.
  return fHeader.CreateControl(dialog, LoadListText(kBackTitles, 3), true) && fText.CreateControl(dialog, TXString(), -1) &&
         CreateField(dialog, fLeftGap) && CreateField(dialog, fLeftDepth) &&
         fLeftPicture.CreateFromImage(dialog, TXString(dado.left)) && CreateField(dialog, fRightGap) &&
         CreateField(dialog, fRightDepth) && fRightPicture.CreateFromImage(dialog, TXString(dado.right));
}

void BackDetailsDadoRabbetLeftRightView::ArrangeControls() {
  if (!fDialog) return;
  // Both columns run depth, picture, gap from top to bottom. The right column hangs on the left
  // depth field, so moving that field moves both.
  fHeader.AddFirstGroupControl(fText);
  fDialog->AddBelowControl(fText, fLeftDepth, 5, -5);
  fDialog->AddBelowControl(fLeftDepth, fLeftPicture, 1, 0);
  fDialog->AddBelowControl(fLeftPicture, fLeftGap, -1, 1);
  fDialog->AddRightControl(fLeftDepth, fRightDepth, 8, 0);
  fDialog->AddBelowControl(fRightDepth, fRightPicture, 1, 0);
  fDialog->AddBelowControl(fRightPicture, fRightGap, -1, 1);
}

void BackDetailsDadoRabbetLeftRightView::AlignExtraEdges(uint16_t group, int16_t mode) {
  // Aligns the right column, the outer one of the two, through its lowest field.
  AlignColumn(fDialog, fRightGap, group, mode);
}

void BackDetailsDadoRabbetLeftRightView::SetHelpTexts() {
  // Continues the numbering of the top and bottom view: 7 to 9 for the left, 10 to 12 for the
  // right.
  SetJointHelpTexts(fLeftGap, fLeftDepth, fLeftPicture, 7);
  SetJointHelpTexts(fRightGap, fRightDepth, fRightPicture, 10);
}

void BackDetailsDadoRabbetLeftRightView::SetLeftGap(double value) { fLeftGap.SetEditReal(value, kDimension); }
void BackDetailsDadoRabbetLeftRightView::SetLeftDepth(double value) { fLeftDepth.SetEditReal(value, kDimension); }
void BackDetailsDadoRabbetLeftRightView::SetRightGap(double value) { fRightGap.SetEditReal(value, kDimension); }
void BackDetailsDadoRabbetLeftRightView::SetRightDepth(double value) { fRightDepth.SetEditReal(value, kDimension); }

bool BackDetailsDadoRabbetLeftRightView::RouteEvent(TControlID id, int32_t eventData) {
  // Sides of the back model: 0 left, 1 right.
  const JointField fields[] = {
      {&fLeftGap, 0, true}, {&fLeftDepth, 0, false}, {&fRightGap, 1, true}, {&fRightDepth, 1, false}};
  // A pressed key and a lost focus are told apart in RouteJointField, so both joint views behave
  // alike.
  return RouteJointField(fOwner, fPresenter, fields, id, eventData);
}

// ---- the page ----

BackDetailsSwapPaneView::BackDetailsSwapPaneView(BackDetailsSwapPanePresenter* presenter) : fPresenter(presenter) {
  // The children are not known yet; they arrive through SetChildren, which must come before the
  // controls are created.
  if (fPresenter) fPresenter->SetView(this);
}

void BackDetailsSwapPaneView::SetChildren(DialogView* kind, DialogView* details, DialogView* topBottom,
                                          DialogView* leftRight, DialogView* preview) {
  // The slot numbers matter throughout this class: 0 to 3 are the panes in their order from top to
  // bottom, and 4 is the preview. A null child is allowed and skipped.
  fChildren[0] = kind;
  fChildren[1] = details;
  fChildren[2] = topBottom;
  fChildren[3] = leftRight;
  fChildren[4] = preview;
}

bool BackDetailsSwapPaneView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The pane and its group are made before the children, which are later placed inside and beside
  // the group.
  if (!fGroup.CreateControl(dialog, TXString(), true) || !fPane.CreateControl(dialog, 0)) return false;
  for (DialogView* v : fChildren)
    if (v && !v->CreateControls(dialog)) return false;
  // A child that fails ends the creation at once, so the children after it have no controls then.
  return true;
}

void BackDetailsSwapPaneView::ArrangeControls() {
  // The children arrange their insides first; the stacking below then places them through their
  // main controls.
  for (DialogView* v : fChildren)
    if (v) v->ArrangeControls();
  fPane.AddFirstGroupControl(fGroup);
  DialogView* above = nullptr;
  for (int i = 0; i < 4; ++i) {
    DialogView* v = fChildren[i];
    // A view without a main control leaves no hole: the next one goes directly below the last pane
    // that had one, or to the top of the group.
    if (!v || !v->GetMainControl()) continue;
    if (!above)
      fGroup.AddFirstGroupControl(*v->GetMainControl());
    else
      above->AddViewBelow(*v, 0, 0);
    above = v;
  }
  // The preview stands to the right of the whole group instead of in the stack, which is why the
  // loop stops at 4.
  if (fDialog && fChildren[4] && fChildren[4]->GetMainControl())
    fDialog->AddRightControl(fGroup, *fChildren[4]->GetMainControl(), 4, 0);
}

void BackDetailsSwapPaneView::AlignRightEdges(uint16_t group, int16_t mode) {
  fPane.AlignRightEdge(int16_t(group), mode);
  // The preview reaches the page's right edge, so it shares the group of the outer pane.
  if (fChildren[4]) fChildren[4]->AlignRightEdges(group, mode);
  auto* owner = dynamic_cast<ViewBasedDialog*>(fDialog);
  if (!owner) return;
  // The stacked panes end at the left of the preview and need a group of their own. In the page's
  // group their right edges would be lined up with the preview's.
  const uint16_t panes = owner->NextAlignmentGroup();
  for (int i = 0; i < 4; ++i)
    if (fChildren[i]) fChildren[i]->AlignRightEdges(panes, mode);
}

void BackDetailsSwapPaneView::AlignBottomEdges(uint16_t group, int16_t mode) {
  // Just the outer pane and the preview are lined up at the bottom. The stacked panes keep their
  // own heights.
  fPane.AlignBottomEdge(int16_t(group), mode);
  if (fChildren[4]) fChildren[4]->AlignBottomEdges(group, mode);
}

void BackDetailsSwapPaneView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fPane.SetEdgeBinding(l, r, t, b);
  // The first three panes are not bound at the bottom. Slot 3, the last in the stack, and the
  // preview are, so these two follow a change of height.
  for (int i = 0; i < 3; ++i)
    if (fChildren[i]) fChildren[i]->SetEdgeBindings(true, true, true, false);
  for (int i = 3; i < 5; ++i)
    if (fChildren[i]) fChildren[i]->SetEdgeBindings(true, true, true, true);
  // The group is not bound on the right, so it does not follow the page's right edge, where the
  // preview stands.
  fGroup.SetEdgeBinding(true, false, true, true);
}

void BackDetailsSwapPaneView::SetHelpTexts() {
  // Goes through the preview as well, unlike the event routing below.
  for (DialogView* v : fChildren)
    if (v) v->SetHelpTexts();
}

void BackDetailsSwapPaneView::AlignOwnControls() {
  // After the layout only the preview lines its own controls up.
  if (fChildren[4]) fChildren[4]->AlignOwnControls();
}

// The details, the top and bottom, the left and right, then the back kind;
// the symbol preview is the dialog's to route, before any pane.
bool BackDetailsSwapPaneView::RouteEvent(TControlID id, int32_t eventData) {
  // The cast also covers an empty slot, as a null pointer casts to null, and it passes over views
  // that do not route events. The first view to take the event ends the search.
  for (int i : {1, 2, 3, 0})
    if (auto* routed = dynamic_cast<IRoutedView*>(fChildren[i]); routed && routed->RouteEvent(id, eventData))
      return true;
  return false;
}

}  // namespace Shelving
