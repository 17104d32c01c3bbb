/*
 * Lets the user set the furniture's outer size, corpus design, columns, boxes and board
 * constructions, and shows the result in a live front preview. In a pane the view makes its
 * controls and passes their events to a presenter, which changes the furniture model and writes
 * the outcome back through the view. Clicks in the preview set the selection, and from that
 * selection the section and part panes decide what they show, enable and change. A typed outer
 * size waits in the dialog as a pending action, so handlers that depend on the current size fire
 * it before their own edit. Controls must be created before they are arranged or aligned, because
 * the dialog pointer is stored at creation.
 */
#include "SettingsPanes.h"

#include "FrontPane.h"

#include <algorithm>
#include <cmath>

#include "AttributesConstructionGroups.h"
#include "ISDK.h"
#include "FrontKinds.h"
#include "FrontModel.h"
#include "Locale.h"
#include "CorpusModel.h"
#include "ModuleLink.h"
#include "SectionModel.h"
#include "StringResLoader.h"
#include "SymbolAccess.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
// Texts sends this list through DialogText and the other lists through LoadListText.
constexpr int16_t kDialogTexts = 11005;
constexpr int16_t kConstructionChoices = 11008;
constexpr int16_t kHelpTexts = 11040;
constexpr int16_t kSectionHelpTexts = 11041;
constexpr int16_t kDisplayModes = 11053;
// The size and depth fields are created, written and read with this one kind. Using another kind
// in one of these places would read a shown number back by a different rule.
constexpr int16_t kDimension = YDEditRealCtrl::kEditControlDimension;
// The module's length tolerance.
constexpr double kTolerance = 1e-13;

// The order of the indexes becomes the order of the menu entries, and the presenters use the menu
// position as a value. {52, 51} therefore puts text 52 at position 0 and text 51 at position 1.
TXStringArray Texts(int16_t list, std::initializer_list<int16_t> indexes) {
  TXStringArray out;
  for (int16_t i : indexes) out.Append(list == kDialogTexts ? DialogText(i) : LoadListText(list, i));
  return out;
}
// The view constructors call this once per control. C++ initialises members in the order the class
// declares them, so that order, and not the one written in an initialiser list, decides which
// control gets which id.
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }
// Emptying the menu first keeps a repeated refresh from piling up entries. The old choice goes
// with the old items, so a caller that needs an entry selected has to select it after this call.
void Replace(YDPullDownMenuCtrl& menu, const TXStringArray& texts) {
  menu.DeleteAllItems();
  for (size_t i = 0; i < texts.GetSize(); ++i) menu.AddItem(texts.GetAt(i));
}
// Focus: the host's keyboard focus, then the text selected.
void FocusField(YDDialog* dialog, TControlID id) {
  if (!dialog || !gSDK) return;
  gSDK->ActivateEditField(dialog->GetDialogID(), id);
  JD_SelectEditText(gHostCallBack, dialog->GetDialogID(), id);
}
// A field's text that reads as a dimension; false for any other text.
bool ReadDimension(const YDEditRealCtrl& field, double& out) {
  // An infinite or NaN result is refused too, as it would spread through the size calculations
  // that follow. The out value may have been written even when the answer is false, so a caller
  // that goes on regardless resets it first.
  return field.GetEditReal(kDimension, out) && std::isfinite(out);
}
}  // namespace

// ---- general dimensions ----

void GeneralDimensionPresenter::UpdateView() {
  if (!fView) return;
  if (ClassModel* classes = Classes()) {
    // The extra entry is added before Refresh because Refresh selects the class by name, and that
    // name may be this entry. It is added here and not in Refresh so that a repeated Refresh does
    // not add it again.
    const TXString extra = classes->GetFirstEntryText();
    if (!extra.IsEmpty()) fView->AddClassEntry(extra);
  }
  Refresh();
}

void GeneralDimensionPresenter::Refresh() {
  if (!fView) return;
  fView->SetHeight(fModel.GetHeight());
  fView->SetWidth(fModel.GetWidth());
  fView->SetDepth(fModel.GetDepth());
  if (ClassModel* classes = Classes()) fView->SelectClass(classes->GetClassName());
  // The texts go in before the mode is selected, since filling the menu empties it. Refresh is
  // thus safe to repeat without losing the shown mode.
  fView->SetDisplayModes(Texts(kDisplayModes, {1, 2, 3}));
  fView->SelectDisplayMode(fModel.GetDisplayMode());
  fView->SetDisplayFlag(fModel.GetShowPlanCross());
  fView->SetDetailsFlag(fModel.GetShow3DDetails());
  // Mode 2 disables the plan cross box and mode 0 the details box, while mode 1 leaves both
  // enabled. SetDisplayMode applies the same two tests when the user picks another mode, so both
  // places have to change together.
  fView->EnableDisplayFlag(fModel.GetDisplayMode() != 2);
  // Details are of the 3D body: nothing to show in plan only.
  fView->EnableDetails(fModel.GetDisplayMode() != 0);
}

// Takes over the action: it goes to the dialog, or is deleted when there is no dialog to hold it.
// Clearing first drops the action of the previous keystroke, so typing 1200 digit by digit leaves
// one pending edit with 1200 and not four edits.
void GeneralDimensionPresenter::Defer(FocusLostAction* action) {
  ViewBasedDialog* dialog = fView ? fView->HostDialog() : nullptr;
  if (dialog) {
    dialog->ClearFocusLostAction();
    dialog->SetFocusLostAction(action);
  } else
    delete action;
}

// The model stays as it is while the user types. The value is kept in the action and applied when
// the dialog fires it, either on the commit of the field or before an edit made through another
// control.
void GeneralDimensionPresenter::OnHeightTyped(double v) {
  Defer(new EditHeightChangeAction(fModel, *this, &fModel, v));
}
void GeneralDimensionPresenter::OnWidthTyped(double v) {
  Defer(new EditWidthChangeAction(fModel, *this, &fModel, v));
}
void GeneralDimensionPresenter::OnDepthTyped(double v) {
  Defer(new EditDepthChangeAction(fModel, *this, &fModel, v));
}

// Runs after the pending edit, so the children told here refresh from the new size. The selection
// is emptied before the notice, so they do not refresh for columns or boxes picked before the
// change.
void GeneralDimensionPresenter::OnDimensionCommitted() {
  if (fSelection) fSelection->ClearSelection();
  NotifyChildrenModelChanged(PresenterUpdateNotice(3));
}

void GeneralDimensionPresenter::SetClassName(const TXString& name) {
  if (ClassModel* classes = fModel.GetClassModel()) classes->SetClassName(name);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

// The menu position is stored as the mode itself, so the order of the texts loaded in Refresh has
// to stay the order of the mode values.
void GeneralDimensionPresenter::SetDisplayMode(int32_t index) {
  fModel.SetDisplayMode(index);
  if (fView) {
    fView->EnableDisplayFlag(index != 2);
    fView->EnableDetails(index != 0);
  }
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void GeneralDimensionPresenter::SetDisplayFlag(bool flag) {
  fModel.SetShowPlanCross(flag);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void GeneralDimensionPresenter::SetDetailsFlag(bool flag) {
  fModel.SetShow3DDetails(flag);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void EditHeightChangeAction::Execute(int32_t) {
  const FurnitureModelForValidation scratch(fModel);
  // What has to reach the minimum is the height left for the corpus: with a plinth of 100 and a
  // scribe of 50, a typed 500 is tested as 350. A refused value returns here, before the fittings
  // or the model have changed.
  if (!SizeAtLeast(fValue - scratch.GetPlinthHeight() - scratch.GetScribeHeight(), kMinimumSize)) return;
  // The offset is worked out from the new height and the one still stored in the model. After
  // SetHeight both would be the same number and the change would be lost, so the fittings move
  // first.
  CorpusFittings(fFittings).MoveByOffset(OffsetZ(fValue, fModel.GetHeight()));
  CorpusHeightChanger(fModel).SetHeight(fValue);
  TellChildren();
}

void EditWidthChangeAction::Execute(int32_t) {
  // The outer width is tested as it is, whereas the height has the plinth and the scribe taken off
  // before its test.
  if (!SizeAtLeast(fValue, kMinimumSize)) return;
  // As with the height, the model must still hold the old width when the offset is taken.
  CorpusFittings(fFittings).MoveByOffset(OffsetX(fValue, fModel.GetWidth()));
  CorpusWidthChanger(fModel).SetWidth(fValue);
  TellChildren();
}

// The test is written as "not greater than 0" so that it drops a NaN as well, which a test for "0
// or less" would let through.
void EditDepthChangeAction::Execute(int32_t) {
  // The depth has no minimum of its own; a depth of nothing or less is
  // dropped all the same: every board would be built without depth, or
  // with a negative one.
  if (!(fValue > 0)) return;
  CorpusFittings(fFittings).MoveByOffset(OffsetY(fValue, fModel.GetDepth()));
  fModel.SetDepth(fValue);
  TellChildren();
}

GeneralDimensionView::GeneralDimensionView(ViewBasedDialog& dialog, GeneralDimensionPresenter* presenter)
    : fOwner(dialog),
      fHeader(dialog),
      fClass(Next(dialog)),
      fHeight(Next(dialog)),
      fWidth(Next(dialog)),
      fDepth(Next(dialog)),
      fDisplayMode(Next(dialog)),
      fDisplayFlag(Next(dialog)),
      fClassLabel(Next(dialog)),
      fHeightLabel(Next(dialog)),
      fWidthLabel(Next(dialog)),
      fDepthLabel(Next(dialog)),
      fModeLabel(Next(dialog)),
      fPresenter(presenter) {
  // The presenter holds the view from here on, before a single control has been created. The
  // dialog pointer is not stored until CreateControls, which is why the methods that arrange,
  // align or add entries test it.
  if (fPresenter) fPresenter->SetView(this);
}

bool GeneralDimensionView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The chain stops at the first control that cannot be created and answers false, and the
  // controls after it then do not exist. The details box comes last and is made by
  // CabinetGeneralDimensionView when that is the view in use.
  return fHeader.CreateControl(dialog, DialogText(49), true) &&
         fClassLabel.CreateControl(dialog, DialogText(55), -1) && fClass.CreateControl(dialog, 15) &&
         fHeightLabel.CreateControl(dialog, DialogText(21), -1) &&
         fHeight.CreateControl(dialog, 0, 15, kDimension) &&
         fWidthLabel.CreateControl(dialog, DialogText(22), -1) &&
         fWidth.CreateControl(dialog, 0, 15, kDimension) &&
         fDepthLabel.CreateControl(dialog, DialogText(23), -1) &&
         fDepth.CreateControl(dialog, 0, 15, kDimension) &&
         fModeLabel.CreateControl(dialog, DialogText(56), -1) &&
         fDisplayMode.CreateControl(dialog, 15, false, 0) &&
         fDisplayFlag.CreateControl(dialog, DialogText(57), false) && CreateDetailsControls(dialog);
}

void GeneralDimensionView::ArrangeControls() {
  if (!fDialog) return;
  // Each control is placed relative to one that already has its place, so these calls cannot be
  // reordered freely. The labels form the left column, each hung below the label before it, and
  // the fields stand to the right of their labels.
  fHeader.AddFirstGroupControl(fClassLabel);
  fDialog->AddRightControl(fClassLabel, fClass, 0, 0);
  fDialog->AddBelowControl(fClassLabel, fHeightLabel, 0, 0);
  fDialog->AddRightControl(fHeightLabel, fHeight, 0, 0);
  fDialog->AddBelowControl(fHeightLabel, fWidthLabel, 0, 0);
  fDialog->AddRightControl(fWidthLabel, fWidth, 0, 0);
  fDialog->AddBelowControl(fWidthLabel, fDepthLabel, 0, 0);
  fDialog->AddRightControl(fDepthLabel, fDepth, 0, 0);
  fDialog->AddBelowControl(fDepthLabel, fModeLabel, 0, 0);
  fDialog->AddRightControl(fModeLabel, fDisplayMode, 0, 0);
  fDialog->AddBelowControl(fDisplayMode, fDisplayFlag, 0, 0);
  ArrangeDetailsControls();
}

// The fields get one common alignment group and mode, so their edges line up although the labels
// beside them differ in length. The details box joins the same group through AlignDetailsColumn.
void GeneralDimensionView::AlignExtraEdges(uint16_t group, int16_t mode) {
  if (!fDialog || !gSDK) return;
  for (YDControl* c : std::initializer_list<YDControl*>{&fClass, &fHeight, &fWidth, &fDepth, &fDisplayMode,
                                                        &fDisplayFlag})
    gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
  AlignDetailsColumn(group, mode);
}

void GeneralDimensionView::SetHelpTexts() {
  const std::pair<YDControl*, int16_t> help[] = {{&fClass, 11}, {&fHeight, 12},      {&fWidth, 13},
                                                 {&fDepth, 14}, {&fDisplayMode, 15}, {&fDisplayFlag, 16}};
  for (const auto& [control, index] : help) control->SetHelpText(LoadListText(kHelpTexts, index));
  SetDetailsHelpText();
}

void GeneralDimensionView::SelectClass(const TXString& name) { fClass.SelectClass(name); }
void GeneralDimensionView::AddClassEntry(const TXString& text) {
  if (gSDK && fDialog) gSDK->AddChoiceWithImage(fDialog->GetDialogID(), fClass.GetControlID(), text, TXString());
}
void GeneralDimensionView::SetHeight(double v) { fHeight.SetEditReal(v, kDimension); }
void GeneralDimensionView::SetWidth(double v) { fWidth.SetEditReal(v, kDimension); }
void GeneralDimensionView::SetDepth(double v) { fDepth.SetEditReal(v, kDimension); }
void GeneralDimensionView::SetDisplayModes(const TXStringArray& names) { Replace(fDisplayMode, names); }

bool GeneralDimensionView::OnDimensionEvent(YDEditRealCtrl& field, int32_t eventData) {
  if (!fPresenter) return true;
  // Event 0 arrives while the user types and merely defers the value. Event 1 arrives when the
  // field is committed and applies it. The address of the field tells which of the three sizes is
  // meant.
  if (eventData == 0) {
    // A text that is no dimension reads as 0: it replaces what was typed
    // before and is then refused like any size under the minimum.
    double value = 0;
    if (!ReadDimension(field, value)) value = 0;
    if (&field == &fHeight) fPresenter->OnHeightTyped(value);
    if (&field == &fWidth) fPresenter->OnWidthTyped(value);
    if (&field == &fDepth) fPresenter->OnDepthTyped(value);
  } else if (eventData == 1) {
    // The pending edit has to run before the commit is announced, or the children would refresh
    // from the old size.
    fOwner.FireFocusLostAction(field.GetControlID());
    fPresenter->OnDimensionCommitted();
  }
  return true;
}

bool GeneralDimensionView::RouteEvent(TControlID id, int32_t eventData) {
  // The three size fields are handled before the pending action is fired further down. Firing it
  // for their keystrokes would apply half-typed sizes, for instance 1 and 12 on the way to 1200.
  if (id == fHeight.GetControlID()) return OnDimensionEvent(fHeight, eventData);
  if (id == fWidth.GetControlID()) return OnDimensionEvent(fWidth, eventData);
  if (id == fDepth.GetControlID()) return OnDimensionEvent(fDepth, eventData);
  if (RouteDetailsEvent(id, eventData)) return true;
  if (id != fClass.GetControlID() && id != fDisplayMode.GetControlID() && id != fDisplayFlag.GetControlID())
    return false;
  // A size typed just before is applied first, so the class, mode or flag change that follows is
  // announced with a model that is up to date.
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (id == fClass.GetControlID()) {
    TXString name;
    fClass.GetSelectedClassName(name);
    fPresenter->SetClassName(name);
  } else if (id == fDisplayMode.GetControlID()) {
    fPresenter->SetDisplayMode(fDisplayMode.GetSelectedIndex());
  } else {
    fPresenter->SetDisplayFlag(fDisplayFlag.GetState());
  }
  return true;
}

bool CabinetGeneralDimensionView::CreateDetailsControls(YDDialog* dialog) {
  return fDetails.CreateControl(dialog, DialogText(67), false);
}

void CabinetGeneralDimensionView::ArrangeDetailsControls() {
  if (fDialog) fDialog->AddBelowControl(DisplayFlagControl(), fDetails, 0, 1);
}

void CabinetGeneralDimensionView::AlignDetailsColumn(uint16_t group, int16_t mode) {
  if (fDialog && gSDK) gSDK->AlignControlEdge(fDialog->GetDialogID(), kDetailsID, int16_t(group), mode);
}

void CabinetGeneralDimensionView::SetDetailsHelpText() { fDetails.SetHelpText(LoadListText(kHelpTexts, 17)); }

// Answers false for a foreign id so that RouteEvent goes on to test its own controls. For the
// details box the pending size edit runs first, as it does for the class and the display mode.
bool CabinetGeneralDimensionView::RouteDetailsEvent(TControlID id, int32_t) {
  if (id != kDetailsID) return false;
  fOwner.FireFocusLostAction(id);
  if (Presenter()) Presenter()->SetDetailsFlag(fDetails.GetState());
  return true;
}

// ---- corpus design ----

void CorpusDesignPresenter::UpdateView() {
  if (!fView) return;
  fView->SetTopChoices(Texts(kDialogTexts, {73, 74}));
  fView->SetBottomChoices(Texts(kDialogTexts, {76, 77}));
  const CorpusModel* corpus = fModel->GetCorpusModel();
  // Without a corpus model the pane shows design 1, for which both menus stand at position 1.
  const int32_t design = corpus ? corpus->GetDesign() : 1;
  fView->SelectTopChoice(design == CorpusDesign::ContinuousTop || design == CorpusDesign::ContinuousTopBottom ? 0 : 1);
  fView->SelectBottomChoice(
      design == CorpusDesign::ContinuousBottom || design == CorpusDesign::ContinuousTopBottom ? 0 : 1);
}

// One design number holds both choices, so a change of the top has to keep the bottom's half.
// Position 0 turns design 1 into 2 and 3 into 4, and position 1 takes 2 back to 1 and 4 back to 3.
// A design that already has the chosen top stays as it is.
void CorpusDesignPresenter::OnTopChoiceChanged(int32_t index) {
  CorpusModel* corpus = fModel->GetCorpusModel();
  if (!corpus) return;
  const int32_t d = corpus->GetDesign();
  int32_t n = d;
  if (index == 0) n = d == 1 ? 2 : d == 3 ? 4 : d;
  if (index == 1) n = d == 4 ? 3 : d == 2 ? 1 : d;
  corpus->SetDesign(n);
}

// The counterpart for the bottom, keeping the top's half: position 0 turns design 1 into 3 and 2
// into 4, and position 1 takes 3 back to 1 and 4 back to 2. Starting from 1, continuous choices at
// top and bottom thus end at 4 in either order.
void CorpusDesignPresenter::OnBottomChoiceChanged(int32_t index) {
  CorpusModel* corpus = fModel->GetCorpusModel();
  if (!corpus) return;
  const int32_t d = corpus->GetDesign();
  int32_t n = d;
  if (index == 0) n = d == 1 ? 3 : d == 2 ? 4 : d;
  if (index == 1) n = d == 4 ? 2 : d == 3 ? 1 : d;
  corpus->SetDesign(n);
}

CorpusDesignView::CorpusDesignView(CorpusDesignPresenter* presenter, ViewBasedDialog& dialog)
    : fGroup(dialog),
      fTopLabel(Next(dialog)),
      fTopChoice(Next(dialog)),
      fBottomLabel(Next(dialog)),
      fBottomChoice(Next(dialog)),
      fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool CorpusDesignView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fGroup.CreateControl(dialog, DialogText(71), true) &&
         fTopLabel.CreateControl(dialog, DialogText(72), -1) && fTopChoice.CreateControl(dialog, 15, false, 0) &&
         fBottomLabel.CreateControl(dialog, DialogText(75), -1) &&
         fBottomChoice.CreateControl(dialog, 15, false, 0);
}

void CorpusDesignView::ArrangeControls() {
  if (!fDialog) return;
  fGroup.AddFirstGroupControl(fTopLabel);
  fDialog->AddRightControl(fTopLabel, fTopChoice, 0, 0);
  fDialog->AddBelowControl(fTopLabel, fBottomLabel, 0, 0);
  fDialog->AddRightControl(fBottomLabel, fBottomChoice, 0, 0);
}

void CorpusDesignView::SetHelpTexts() {
  fTopChoice.SetHelpText(LoadListText(kHelpTexts, 18));
  fBottomChoice.SetHelpText(LoadListText(kHelpTexts, 19));
}

void CorpusDesignView::SetTopChoices(const TXStringArray& texts) { Replace(fTopChoice, texts); }
void CorpusDesignView::SetBottomChoices(const TXStringArray& texts) { Replace(fBottomChoice, texts); }

bool CorpusDesignView::RouteEvent(TControlID id, int32_t eventData) {
  if (id == fTopChoice.GetControlID())
    OnTopChoiceEvent(eventData);
  else if (id == fBottomChoice.GetControlID())
    OnBottomChoiceEvent(eventData);
  else
    return false;
  return true;
}

void CorpusDesignView::OnTopChoiceEvent(int32_t eventData) {
  // An outer size still pending is applied before the design changes, so the notice sent below
  // describes both changes.
  FireFocusLostAction(fTopChoice.GetControlID());
  if (!fPresenter) return;
  // For this menu the event data is the position picked, so it goes to the presenter without
  // asking the control.
  fPresenter->OnTopChoiceChanged(eventData);
  fPresenter->NotifyModelChanged(PresenterUpdateNotice(0));
}

void CorpusDesignView::OnBottomChoiceEvent(int32_t eventData) {
  FireFocusLostAction(fBottomChoice.GetControlID());
  if (!fPresenter) return;
  fPresenter->OnBottomChoiceChanged(eventData);
  fPresenter->NotifyModelChanged(PresenterUpdateNotice(0));
}

// ---- sections ----

namespace {
// Compares with the first value within the tolerance of SizeEqual. An empty list counts as equal,
// and its missing first value is not touched because the loop does not run.
bool AllEqual(const std::vector<double>& values) {
  for (double v : values)
    if (!SizeEqual(v, values.front())) return false;
  return true;
}
}  // namespace

void FurnitureSettingsSectionPresenter::ShowColumnCount() {
  if (!fView) return;
  fView->SetColumnCount(fModel.GetColumnCount());
  // The number of columns can be edited unless boxes are picked. With boxes picked the box count
  // field is the one that may apply, as decided in RefreshBoxCountRow.
  const bool columnCount = !fSelection || !fSelection->HasBoxSelection();
  fView->EnableColumnCountLabel(columnCount);
  fView->EnableColumnCount(columnCount);
}

// The test for picked boxes whose number may be changed: they have to be contiguous and carry no
// front. RefreshBoxCountRow enables the count field by it, and OnBoxCountChanged asks again before
// it regroups the boxes.
bool FurnitureSettingsSectionPresenter::IsCleanBoxRun() const {
  return fSelection && fSelection->HasBoxSelection() && fSelection->AreBoxesContiguous() &&
         fSelection->AreBoxesWithoutFront(fModel);
}

void FurnitureSettingsSectionPresenter::UpdateView() {
  if (!fView) return;
  ShowColumnCount();
  // The positions in these two menus are the mode values. Position 1 is the mode for which the
  // change handlers make the widths or heights equal, so the order within each pair must not be
  // swapped.
  fView->SetColumnWidthModes(Texts(kDialogTexts, {52, 51}));
  fView->SetBoxHeightModes(Texts(kDialogTexts, {54, 53}));
  fView->EnableBoxHeightMode(false);
  fView->SetBoxCount(0);
  // The two modes are worked out before the rows are filled, because RefreshRows is handed the
  // width mode and the box height row reads the height mode.
  RefreshColumnWidthMode();
  RefreshBoxHeightMode();
  ShowColumnCount();
  RefreshRows(fColumnWidthMode);
  RefreshBoxHeightMode();
  RefreshColumnWidthMode();
  Focus();
}

void FurnitureSettingsSectionPresenter::OnModelChanged(const PresenterUpdateNotice& notice) {
  ShowColumnCount();
  RefreshColumnWidthMode();
  RefreshBoxHeightMode();
  RefreshRows(fColumnWidthMode);
  // The preview is told last, after the pane has caught up with the model.
  if (fPreview) fPreview->OnModelChanged(notice);
}

// Here the rows are filled before the modes are worked out, so they use the modes that stood on
// entry. A caller that wants them to follow the new selection calls RefreshModes first, as OnClick
// does for a plain click.
void FurnitureSettingsSectionPresenter::RefreshAfterSelection() {
  const int32_t before = fColumnWidthMode;
  ShowColumnCount();
  RefreshRows(before);
  RefreshBoxHeightMode();
  RefreshColumnWidthMode();
  Focus();
}

// Takes the same steps as OnModelChanged but leaves the preview out. The preview presenter calls
// this itself and would otherwise be told of its own change.
void FurnitureSettingsSectionPresenter::RefreshCounts() {
  ShowColumnCount();
  RefreshColumnWidthMode();
  RefreshBoxHeightMode();
  RefreshRows(fColumnWidthMode);
}

void FurnitureSettingsSectionPresenter::RefreshModes() {
  RefreshColumnWidthMode();
  RefreshBoxHeightMode();
}

void FurnitureSettingsSectionPresenter::RefreshColumnWidthMode() {
  const int32_t picked = fSelection ? fSelection->GetSelectedColumnCount() : 0;
  // Exactly one picked column shows mode 0 even when the widths agree. With three columns of 400,
  // one pick gives 0, while no pick or two picks give 1.
  fColumnWidthMode = picked == 1 ? 0 : (fModel.HaveEqualColumnWidths() ? 1 : 0);
  if (fView) fView->SelectColumnWidthMode(fColumnWidthMode);
}

void FurnitureSettingsSectionPresenter::RefreshBoxHeightMode() {
  // Starts as true and is refuted by a picked column whose boxes differ in height. With no column
  // picked, or with picked columns that have no boxes, it stays true and the mode becomes 1.
  bool equal = true;
  if (fSelection)
    for (int32_t c : fSelection->GetSelectedColumns()) {
      std::vector<double> heights;
      for (int32_t r = 0; r < fModel.GetBoxCount(c); ++r) heights.push_back(fModel.GetBoxHeight(BoxAddress(c, r)));
      if (!heights.empty() && !AllEqual(heights)) equal = false;
    }
  fBoxHeightMode = equal ? 1 : 0;
  // With boxes picked the menu shows 0 whatever the stored mode is. The member keeps the
  // calculated value, which RefreshBoxHeightRow reads for picked columns.
  if (fView) fView->SelectBoxHeightMode(fSelection && fSelection->HasBoxSelection() ? 0 : fBoxHeightMode);
}

void FurnitureSettingsSectionPresenter::RefreshBoxCountRow() {
  if (!fView) return;
  const bool columns = fSelection && fSelection->HasColumnSelection();
  const bool run = IsCleanBoxRun();
  fView->EnableBoxCountLabel(columns || run);
  fView->EnableBoxCount(columns || run);
  // The number 0 stands for "no common count": nothing suitable is picked, or the picked columns
  // differ. Columns with 3 and 3 boxes show 3, columns with 3 and 4 show 0.
  int32_t count = 0;
  if (columns && fModel.HaveSameBoxCount(fSelection->GetSelectedColumns()))
    count = fModel.GetBoxCount(fSelection->GetFirstSelectedColumn());
  else if (run)
    count = fSelection->GetSelectedBoxCount();
  fView->SetBoxCount(count);
}

void FurnitureSettingsSectionPresenter::RefreshBoxHeightRow() {
  if (!fView) return;
  const bool boxes = fSelection && fSelection->HasBoxSelection();
  const bool columns = fSelection && fSelection->HasColumnSelection();
  fView->EnableBoxHeight(boxes);
  if (boxes) {
    // HasBoxSelection guarantees a first element here. The heights are compared exactly, and when
    // they differ the method falls through to the blank text at its end.
    const BoxAddresses picked = fSelection->GetSelectedBoxes();
    const double first = fModel.GetBoxHeight(picked.front());
    bool same = true;
    for (const BoxAddress& b : picked) same = same && fModel.GetBoxHeight(b) == first;
    if (same) return fView->SetBoxHeight(first);
  } else if (columns && fBoxHeightMode == 1 && fModel.GetBoxCount(fSelection->GetFirstSelectedColumn()) > 0) {
    return fView->SetBoxHeight(fModel.GetBoxHeight(BoxAddress(fSelection->GetFirstSelectedColumn(), 0)));
  }
  fView->SetBoxHeightText(TXString());
}

void FurnitureSettingsSectionPresenter::RefreshBoxHeightModeEnable() {
  if (!fView) return;
  bool anyBoxes = fSelection && fSelection->HasBoxSelection();
  if (fSelection)
    for (int32_t c : fSelection->GetSelectedColumns()) anyBoxes = anyBoxes || fModel.GetBoxCount(c) > 0;
  fView->EnableBoxHeightMode(anyBoxes);
}

void FurnitureSettingsSectionPresenter::RefreshRows(int32_t columnWidthMode) {
  if (!fView) return;
  RefreshBoxCountRow();
  RefreshColumnWidthRow(columnWidthMode);
  fView->EnableColumnWidthMode(fSelection && fSelection->HasColumnSelection());
  RefreshBoxHeightRow();
  RefreshBoxHeightModeEnable();
}

void FurnitureSettingsSectionPresenter::RefreshColumnWidthRow(int32_t columnWidthMode) {
  if (!fView) return;
  // Without a selection the list is empty, which disables the field. ColumnWidthEditUpdater then
  // chooses what to show by the width mode.
  const std::vector<int32_t> columns =
      fSelection ? fSelection->GetSelectedColumns() : std::vector<int32_t>();
  fView->EnableColumnWidth(!columns.empty());
  ColumnWidthEditUpdater(columns, fModel, *fView).Show(columnWidthMode);
}

double ColumnWidthEditUpdater::ValueOf(int32_t index) const { return fModel.GetColumnWidth(index); }
void ColumnWidthEditUpdater::ShowFirstSelected() { fView.SetColumnWidth(ValueOf(fColumns.front())); }
void ColumnWidthEditUpdater::ShowFirstColumn() { fView.SetColumnWidth(ValueOf(0)); }
void ColumnWidthEditUpdater::ShowEmpty() { fView.SetColumnWidthText(TXString()); }

bool ColumnWidthEditUpdater::AllSelectedEqual() const {
  const std::vector<int32_t> columns = GetSelection();
  if (columns.empty()) return false;
  // The widths are compared exactly, without the tolerance of SizeEqual, so two widths that differ
  // by a rounding error leave the field blank.
  const double first = ValueOf(columns.front());
  for (int32_t c : columns)
    if (ValueOf(c) != first) return false;
  return true;
}

// A selection outranks the mode. With widths 400, 400 and 500, picking the first two shows 400 and
// picking the last two shows a blank field. With nothing picked, mode 1 shows the first column's
// width on behalf of all, and mode 0 shows a blank.
void ColumnWidthEditUpdater::Show(int32_t columnWidthMode) {
  if (HasSelection()) {
    if (AllSelectedEqual())
      ShowFirstSelected();
    else
      ShowEmpty();
  } else if (columnWidthMode == 1) {
    ShowFirstColumn();
  } else {
    ShowEmpty();
  }
}

// The calls run one after the other and the last one keeps the keyboard. With columns picked that
// is the box count field, with nothing but boxes picked it is the box height field.
void FurnitureSettingsSectionPresenter::Focus() {
  if (!fView || !fSelection) return;
  if (fSelection->HasColumnSelection()) {
    std::vector<double> widths;
    for (int32_t c : fSelection->GetSelectedColumns()) widths.push_back(fModel.GetColumnWidth(c));
    if (AllEqual(widths)) fView->FocusColumnWidth();
  }
  if (fSelection->HasBoxSelection()) fView->FocusBoxHeight();
  if (fSelection->HasColumnSelection()) fView->FocusBoxCount();
}

// The preview hears of new column and box counts only through this notice.
// Two rules disagree here: the section pane's has the preview also told the
// new counts and box lists; the preview presenter's own, which says what the
// preview answers, gives it no operation for that news and has it redraw
// from the model at every notice. The preview presenter's rule holds.
void FurnitureSettingsSectionPresenter::UpdatePreview(int32_t reason) {
  if (fPreview) fPreview->OnModelChanged(PresenterUpdateNotice(reason));
}

void FurnitureSettingsSectionPresenter::AdjustPartitionFittingsToWidth(double width) {
  // MovePartitionsTo is given the new width while the model still has the old columns, so this has
  // to be called before the widths are stored.
  PartitionFittings(fModel, &fModel, fSelection ? fSelection->GetSelectedColumns() : std::vector<int32_t>())
      .MovePartitionsTo(width);
}

void FurnitureSettingsSectionPresenter::AdjustPartitionFittingsToCount(int32_t count) {
  // The new count is tried on a copy to learn how wide the columns will be. The real model keeps
  // its old columns meanwhile, and the caller changes it afterwards.
  FurnitureModelForValidation scratch(fModel);
  scratch.SetColumnCount(count);
  PartitionFittings(fModel, &fModel).AddPartitionFittings(scratch.GetColumnWidth(0), count);
}

void FurnitureSettingsSectionPresenter::AdjustShelfFittingsToBoxCount(double boxHeight, int32_t column,
                                                                      int32_t count) {
  ShelfFittings(fModel, &fModel, column, fSelection ? fSelection->GetSelectedBoxes() : BoxAddresses())
      .AddShelfFittings(boxHeight, count);
}

void FurnitureSettingsSectionPresenter::AdjustShelfFittingsToBoxHeight(double boxHeight, int32_t column) {
  ShelfFittings(fModel, &fModel, column, fSelection ? fSelection->GetSelectedBoxes() : BoxAddresses())
      .MoveShelvesTo(boxHeight);
}

void FurnitureSettingsSectionPresenter::OnColumnCountChanged(int32_t count) {
  // A typed 0 counts as one column, which also keeps the division in the next test from dividing
  // by zero.
  if (count <= 0) count = 1;
  // A quick test on the outer width: 1200 divided into 5 columns is tested as 240. When it fails,
  // the field goes back to the count in the model and receives the focus, and nothing else
  // changes.
  if (!SizeAtLeast(fModel.GetWidth() / count, kMinimumSize)) {
    if (fView) fView->SetColumnCount(fModel.GetColumnCount()), fView->FocusColumnCount();
    return;
  }
  if (count != fModel.GetColumnCount()) {
    // The fittings are adapted while the model still has its old columns, so this comes before
    // SetColumnCount.
    AdjustPartitionFittingsToCount(count);
    fModel.SetColumnCount(count);
    // Columns with an index of count or more no longer exist. Going from 5 to 3 columns takes 3
    // and 4 out of the selection, which would otherwise point past the end.
    if (fSelection) fSelection->ClearColumnsFrom(count);
  }
  UpdatePreview();
  OnModelChanged(PresenterUpdateNotice(3));
  RefreshConstructionGroups();
  NotifyChildrenModelChanged(PresenterUpdateNotice(3));
  // The children may have changed parts too.
  RefreshConstructionGroups();
}

void FurnitureSettingsSectionPresenter::RefreshConstructionGroups() {
  // The list of part groups is taken afresh from the model, since another number of columns or
  // boxes adds or removes parts. The preview is told even when there is no group record to update.
  if (fGroups) fGroups->SetConstructionGroupsOf(fModel.GetPartGroups());
  UpdatePreview();
}

// The count itself was already applied while it was being typed. What remains for the commit is to
// run an edit still pending in the dialog, empty the selection and tell the children and the
// preview.
void FurnitureSettingsSectionPresenter::OnColumnCountCommitted(ViewBasedDialog* dialog) {
  if (dialog) dialog->FireFocusLostAction(0);
  if (fSelection) fSelection->ClearSelection();
  NotifyChildrenModelChanged(PresenterUpdateNotice(3));
  UpdatePreview();
}

void FurnitureSettingsSectionPresenter::OnBoxCountChanged(int32_t count) {
  if (count <= 0) count = 1;
  const bool boxes = fSelection && fSelection->HasBoxSelection();
  // The space to divide is the clear height of the corpus or, with boxes picked, just the sum of
  // their heights. Two picked boxes of 300 divided into 3 are tested as 200 each.
  double available = fModel.GetCorpusSpace().InnerTop() - fModel.GetCorpusSpace().InnerBottom();
  if (boxes) {
    available = 0;
    for (const BoxAddress& b : fSelection->GetSelectedBoxes()) available += fModel.GetBoxHeight(b);
  }
  if (!SizeAtLeast(available / count, kMinimumSize)) {
    // A refused count leaves the boxes as they are. Refreshing the row puts the model's count back
    // into the field before it gets the focus.
    RefreshBoxCountRow();
    if (fView) fView->FocusBoxCount();
    RefreshConstructionGroups();
    return;
  }
  if (fSelection && fSelection->HasColumnSelection()) {
    for (int32_t c : fSelection->GetSelectedColumns()) {
      // A fresh copy per column tells the height its boxes will have with the new count. The shelf
      // fittings are adapted with that height while the real column still has its old boxes.
      FurnitureModelForValidation scratch(fModel);
      scratch.SetBoxCount(c, count);
      AdjustShelfFittingsToBoxCount(scratch.GetBoxHeight(BoxAddress(c, 0)), c, count);
      fModel.SetBoxCount(c, count);
    }
  } else if (boxes && IsCleanBoxRun()) {
    // The column is read before StoreSelection, which is handed the selection's own box list. The
    // picked boxes are loaded into a list, regrouped to the new count and stored back: three boxes
    // of 300 regrouped into 2 share 900, so the fittings are adapted to a height of 450.
    const int32_t column = fSelection->GetSelectedBoxes().front().GetColumn();
    ColumnBoxList list;
    list.LoadSelection(fModel, fSelection->GetSelectedBoxes());
    const ColumnBoxList regrouped = ColumnBoxList::Regroup(list, count);
    regrouped.StoreSelection(fModel, fSelection->Boxes());
    AdjustShelfFittingsToBoxCount(available / count, column, count);
  }
  // The mode has to be worked out first, because RefreshBoxHeightRow reads it to decide whether
  // picked columns show a height.
  RefreshBoxHeightMode();
  RefreshBoxHeightModeEnable();
  if (fFront) fFront->RefreshControls();
  RefreshBoxHeightRow();
  RefreshConstructionGroups();
}

void FurnitureSettingsSectionPresenter::OnColumnWidthChanged(double width) {
  if (!fSelection || !fSelection->HasColumnSelection()) return;
  const int32_t n = fModel.GetColumnCount();
  // When every column is picked the width is meant for the whole row of columns and takes the
  // uniform path. Otherwise the picked columns get the width and the others have to make room.
  const bool all = fSelection->GetSelectedColumnCount() == n;
  // The field reports every keystroke: a width that fails even without its
  // front's gaps is one still being typed, and stays as typed.
  {
    ColumnWidthValidator check(fModel, &fSelection->Columns());
    // Row -1 addresses the column's own front. With a gap of 4 a typed 600 is tested here as 596.
    // If that fails the method ends quietly, and if it passes but 600 itself fails later, the
    // field goes back to the stored width.
    const SectionModel* section = fModel.GetSectionModel();
    const double gaps =
        section ? section->GetHorizontalFrontGap(BoxAddress(fSelection->GetFirstSelectedColumn(), -1)) : 0;
    if (!(all ? check.ValidateUniformWidth(width) : check.Validate(width - gaps))) return;
  }
  if (all && SizeAtLeast(n * width, kMinimumSize)) {
    // The partition fittings are moved first, while the model still holds the old column widths.
    AdjustPartitionFittingsToWidth(width);
    ColumnsResizer(fModel).ResizeUniformly(width);
    UpdatePreview();
  } else if (ColumnWidthValidator(fModel, &fSelection->Columns()).Validate(width)) {
    // A new validator has answered for the full width in the condition above, since a validator's
    // checks change its scratch copy. From here on the width is accepted, and again the fittings
    // go before the widths.
    AdjustPartitionFittingsToWidth(width);
    fModel.SetColumnWidths(fSelection->GetSelectedColumns(), width);
    // The picked columns keep the width just stored while the resizer works around them. The
    // selection is then replaced by the one the resizer reports, because the old indexes need not
    // fit the resized columns.
    SelectedColumnsResizer resizer(fModel);
    resizer.ResizeAroundSelection(fSelection->GetSelectedColumns());
    fSelection->SetSelectedColumns(resizer.GetAdjustedSelection());
    UpdatePreview();
  } else {
    // Close enough to be meant, too wide to be taken: the last valid width.
    RefreshColumnWidthRow(fColumnWidthMode);
  }
  // Runs after all three branches, the refused width included. The preview is told once more
  // because this step may change the layout it has just drawn.
  fModel.FitLayoutToSize();
  UpdatePreview();
  NotifyChildrenModelChanged(PresenterUpdateNotice(3));
}

void FurnitureSettingsSectionPresenter::OnBoxHeightChanged(double height) {
  if (!fSelection || !fSelection->HasBoxSelection()) return;
  const BoxAddress first = fSelection->GetFirstSelectedBox();
  const int32_t column = first.GetColumn();
  const int32_t n = fModel.GetBoxCount(column);
  // Both conditions are needed: the number of picked boxes has to match the column's, and they
  // have to lie in that column. The count alone could also be reached with boxes of another
  // column.
  const bool all = fSelection->GetSelectedBoxCount() == n && fSelection->AreBoxesInColumn(column);
  // The field reports every keystroke: a height that fails even without the
  // first box's front gaps is one still being typed, and nothing happens.
  // A validator's checks change its scratch copy of the model, so each
  // question is asked of a fresh validator.
  BoxHeightValidator plausibility(fModel, &fSelection->Boxes());
  const bool plausible = all ? plausibility.ValidateUniformHeight(column, height)
                             : plausibility.Validate(height - fModel.GetBoxFrontVerticalGaps(first));
  if (!plausible) return;
  // Setting all boxes of a column to one height asks just that their sum reaches the minimum: 4
  // boxes of 250 are tested as 1000. If the sum falls short, the value still has to pass the
  // ordinary check in the next line.
  const bool uniform = all && SizeAtLeast(n * height, kMinimumSize);
  if (!uniform && !BoxHeightValidator(fModel, &fSelection->Boxes()).Validate(height)) return;
  // The shelf fittings move while the model still has the old heights, so this stands before the
  // resizer and the SetBoxHeight calls.
  AdjustShelfFittingsToBoxHeight(height, column);
  BoxesResizer resizer(fModel);
  resizer.SetColumn(column);
  if (uniform) {
    resizer.ResizeUniformly(height);
  } else {
    // The rows the user has just set are handed to the resizer as fixed, so the other boxes of the
    // column take up the difference. With rows 1 and 2 of four picked, rows 0 and 3 are the ones
    // left to give way.
    std::vector<int32_t> fixed;
    for (const BoxAddress& b : fSelection->GetSelectedBoxes()) {
      fModel.SetBoxHeight(b, height);
      fixed.push_back(b.GetRow());
    }
    resizer.Fit(fixed);
    // The resizer may drop boxes that no longer have room. The selection is shifted for each
    // dropped row, as the rows above it have moved down by one index.
    for (int32_t removed : resizer.RemovedElements()) fSelection->ShiftBoxesAbove(removed);
  }
  // Comes after the heights are final, since a front can be judged only against the box it ends up
  // on.
  fModel.RemoveUnfittingFronts();
  UpdatePreview();
  NotifyChildrenModelChanged(PresenterUpdateNotice(3));
}

void FurnitureSettingsSectionPresenter::OnColumnWidthModeChanged(int32_t mode) {
  fColumnWidthMode = mode;
  // Mode 1 rewrites the widths at once. Mode 0 changes no width, it just lets them differ from now
  // on and changes what the rows show.
  if (mode == 1) {
    fModel.SetEqualColumnWidths();
    NotifyChildrenModelChanged(PresenterUpdateNotice(3));
  }
  RefreshRows(fColumnWidthMode);
  UpdatePreview();
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void FurnitureSettingsSectionPresenter::OnBoxHeightModeChanged(int32_t mode) {
  fBoxHeightMode = mode;
  if (mode == 1 && fSelection) {
    // With boxes picked, the column of the first picked box is evened out. Without them this
    // happens to each picked column in turn.
    if (fSelection->HasBoxSelection())
      fModel.SetEqualBoxHeights(fSelection->GetFirstSelectedBox().GetColumn());
    else
      for (int32_t c : fSelection->GetSelectedColumns()) fModel.SetEqualBoxHeights(c);
    NotifyChildrenModelChanged(PresenterUpdateNotice(3));
  }
  RefreshRows(fColumnWidthMode);
  UpdatePreview();
  // Puts the user's choice into the menu even with boxes picked, where RefreshBoxHeightMode would
  // show 0.
  if (fView) fView->SelectBoxHeightMode(mode);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

FurnitureSettingsSectionView::FurnitureSettingsSectionView(ViewBasedDialog& dialog,
                                                           FurnitureSettingsSectionPresenter* presenter)
    : fOwner(dialog),
      fHeader(dialog),
      fColumnCountLabel(Next(dialog)),
      fColumnCount(Next(dialog)),
      fBoxCountLabel(Next(dialog)),
      fBoxCount(Next(dialog)),
      fColumnWidthLabel(Next(dialog)),
      fColumnWidthMode(Next(dialog)),
      fColumnWidth(Next(dialog)),
      fBoxHeightLabel(Next(dialog)),
      fBoxHeightMode(Next(dialog)),
      fBoxHeight(Next(dialog)),
      fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool FurnitureSettingsSectionView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fHeader.CreateControl(dialog, DialogText(6), true) &&
         fColumnCountLabel.CreateControl(dialog, DialogText(4), -1) &&
         fColumnCount.CreateControl(dialog, 0, 15) && CreateBoxCountRow(dialog) &&
         fColumnWidthLabel.CreateControl(dialog, DialogText(38), -1) &&
         fColumnWidthMode.CreateControl(dialog, 24, false, 0) &&
         fColumnWidth.CreateControl(dialog, 0, 15, kDimension) && CreateBoxHeightRow(dialog);
}

bool FurnitureSettingsSectionView::CreateBoxCountRow(YDDialog* dialog) {
  return fBoxCountLabel.CreateControl(dialog, DialogText(5), -1) && fBoxCount.CreateControl(dialog, 0, 15);
}

bool FurnitureSettingsSectionView::CreateBoxHeightRow(YDDialog* dialog) {
  return fBoxHeightLabel.CreateControl(dialog, DialogText(40), -1) &&
         fBoxHeightMode.CreateControl(dialog, 24, false, 0) && fBoxHeight.CreateControl(dialog, 0, 15, kDimension);
}

void FurnitureSettingsSectionView::ArrangeControls() {
  if (!fDialog) return;
  fHeader.AddFirstGroupControl(fColumnCountLabel);
  fDialog->AddRightControl(fColumnCountLabel, fColumnCount, 0, 0);
  // The mode menu takes the place of a label in the left column, and the width field stands to its
  // right. The box height row is built in the same way.
  fDialog->AddBelowControl(fColumnCountLabel, fColumnWidthMode, 0, 0);
  fDialog->AddRightControl(fColumnWidthMode, fColumnWidth, 0, 0);
  ArrangeBoxCountRow();
  ArrangeBoxHeightRow();
}

void FurnitureSettingsSectionView::ArrangeBoxCountRow() {
  fDialog->AddBelowControl(fColumnWidthMode, fBoxCountLabel, 0, 0);
  fDialog->AddRightControl(fBoxCountLabel, fBoxCount, 0, 0);
}

void FurnitureSettingsSectionView::ArrangeBoxHeightRow() {
  fDialog->AddBelowControl(fBoxCountLabel, fBoxHeightMode, 0, 0);
  fDialog->AddRightControl(fBoxHeightMode, fBoxHeight, 0, 0);
}

void FurnitureSettingsSectionView::AlignExtraEdges(uint16_t group, int16_t mode) {
  AlignColumnEdge(fColumnCount, group, mode);
  AlignBoxCountRow(group, mode);
  AlignColumnEdge(fColumnWidth, group, mode);
  AlignBoxHeightRow(group, mode);
}

void FurnitureSettingsSectionView::AlignColumnEdge(YDControl& control, uint16_t group, int16_t mode) {
  if (fDialog && gSDK) gSDK->AlignControlEdge(fDialog->GetDialogID(), control.GetControlID(), int16_t(group), mode);
}

void FurnitureSettingsSectionView::SetHelpTexts() {
  fColumnCount.SetHelpText(LoadListText(kSectionHelpTexts, 1));
  SetBoxCountRowHelpTexts();
  fColumnWidthMode.SetHelpText(LoadListText(kSectionHelpTexts, 8));
  fColumnWidth.SetHelpText(LoadListText(kSectionHelpTexts, 6));
  SetBoxHeightRowHelpTexts();
}

void FurnitureSettingsSectionView::SetBoxCountRowHelpTexts() { fBoxCount.SetHelpText(LoadListText(kSectionHelpTexts, 10)); }

void FurnitureSettingsSectionView::SetBoxHeightRowHelpTexts() {
  fBoxHeightMode.SetHelpText(LoadListText(kSectionHelpTexts, 9));
  fBoxHeight.SetHelpText(LoadListText(kSectionHelpTexts, 7));
}

void FurnitureSettingsSectionView::SetColumnWidthModes(const TXStringArray& texts) { Replace(fColumnWidthMode, texts); }
void FurnitureSettingsSectionView::SetBoxHeightModes(const TXStringArray& texts) { Replace(fBoxHeightMode, texts); }
void FurnitureSettingsSectionView::SetColumnWidth(double v) { fColumnWidth.SetEditReal(v, kDimension); }
void FurnitureSettingsSectionView::SetBoxHeight(double v) { fBoxHeight.SetEditReal(v, kDimension); }
void FurnitureSettingsSectionView::Focus(TControlID id) { FocusField(fDialog, id); }
void GeneralDimensionView::Focus(TControlID id) { FocusField(fDialog, id); }

bool FurnitureSettingsSectionView::RouteEvent(TControlID id, int32_t eventData) {
  if (!fPresenter) return false;
  if (id == fColumnCount.GetControlID()) {
    // The count applies as it is typed, without the pending action first.
    int32_t n = 0;
    // Text that does not read as a whole number is ignored and the model keeps its count.
    if (eventData == 0 && fColumnCount.GetUnsignedValue(n)) fPresenter->OnColumnCountChanged(n);
    if (eventData == 1) fPresenter->OnColumnCountCommitted(&fOwner);
    return true;
  }
  if (id != fBoxCount.GetControlID() && id != fColumnWidth.GetControlID() && id != fBoxHeight.GetControlID() &&
      id != fColumnWidthMode.GetControlID() && id != fBoxHeightMode.GetControlID())
    return false;
  // For the other controls of the pane a pending outer size is applied first, because the width
  // and height checks measure against the current model.
  fOwner.FireFocusLostAction(id);
  if (id == fColumnWidthMode.GetControlID()) {
    fPresenter->OnColumnWidthModeChanged(eventData);
  } else if (id == fBoxHeightMode.GetControlID()) {
    fPresenter->OnBoxHeightModeChanged(eventData);
  } else if (eventData == 0) {
    // Typed text that cannot be read leaves the model alone, unlike in the general dimension pane,
    // where it counts as 0. Events of these fields other than 0 change nothing here but are still
    // reported as handled.
    int32_t n = 0;
    double v = 0;
    if (id == fBoxCount.GetControlID() && fBoxCount.GetUnsignedValue(n)) fPresenter->OnBoxCountChanged(n);
    if (id == fColumnWidth.GetControlID() && ReadDimension(fColumnWidth, v)) fPresenter->OnColumnWidthChanged(v);
    if (id == fBoxHeight.GetControlID() && ReadDimension(fBoxHeight, v)) fPresenter->OnBoxHeightChanged(v);
  }
  return true;
}

// ---- parts ----

int32_t FurnitureSettingsPartPresenter::Offset() const {
  // The distance between a menu position and the stored construction kind. Normally position 0 is
  // kind 1. With a partition picked the menu starts at kind 2, so position 0 is kind 2 and
  // position 1 is kind 3.
  return fSelection && fSelection->HasPartitionBelow(ColumnCount()) ? 2 : 1;
}

TXStringArray FurnitureSettingsPartPresenter::ChoiceList() const {
  // Text 1 is common to both lists. Sides and partitions add texts 2 and 3, while the top, the
  // bottom and shelves add 4 and 5 at the same positions, so the same kinds are stored under
  // different wordings.
  TXStringArray list = Texts(kConstructionChoices, {1});
  if (fSelection && fSelection->HasCorpusElementSelection()) {
    list.Append(LoadListText(kConstructionChoices, 2));
    list.Append(LoadListText(kConstructionChoices, 3));
  } else if (fSelection && fSelection->HasBoardPick()) {
    list.Append(LoadListText(kConstructionChoices, 4));
    list.Append(LoadListText(kConstructionChoices, 5));
  }
  return list;
}

// A picked partition offers only the two constructions of a partition.
TXStringArray FurnitureSettingsPartPresenter::ShownChoiceList() const {
  return Offset() == 2 ? Texts(kConstructionChoices, {2, 3}) : ChoiceList();
}

void FurnitureSettingsPartPresenter::FillChoices() {
  if (fView) fView->SetChoices(ChoiceList());
}

void FurnitureSettingsPartPresenter::ApplyPartitionRule() {
  // Has to run after FillChoices, whose list it replaces. Shown without this step, the three
  // entries would not match the offset of 2 that applies while a partition is picked.
  if (fView && Offset() == 2) fView->SetChoices(ShownChoiceList());
}

// Vertical boards are numbered from the left: 0 is the left side, the column count is the right
// side, and the numbers between are partitions. Choice is a bare menu position, to which the
// offset is added here. Callers that just want to show or read a kind pass -1 and do not use the
// handler to apply one.
std::unique_ptr<SideConfigurationHandler> FurnitureSettingsPartPresenter::MakeHandler(int32_t e, int32_t choice) {
  const int32_t n = ColumnCount(), offset = Offset();
  const int32_t apply = choice + offset;
  const CorpusModel* corpus = fModel.GetCorpusModel();
  if (e > 0 && e < n) {
    // A kind below the offset has no entry in the menu and is shown as the first one: kind 1 with
    // offset 2 gives -1, which becomes 0.
    const int32_t shown = std::max(0, fModel.GetPartitionConfiguration(e) - offset);
    return std::make_unique<PartitionHandler>(fView, &fModel, shown, apply, e);
  }
  if (e == 0) {
    const int32_t shown = std::max(0, (corpus ? corpus->GetBoardKind(0) : 0) - offset);
    return std::make_unique<LeftCorpusSideHandler>(fView, &fModel, shown, apply);
  }
  if (e == n) {
    const int32_t shown = std::max(0, (corpus ? corpus->GetBoardKind(1) : 0) - offset);
    return std::make_unique<RightCorpusSideHandler>(fView, &fModel, shown, apply);
  }
  // A number outside the furniture gets a handler too, so the callers can use the result without
  // testing for null.
  return std::make_unique<NoneCorpusSideHandler>();
}

void FurnitureSettingsPartPresenter::ShowCurrentChoice() {
  if (!fSelection || !fView) return;
  const int32_t offset = Offset();
  if (fSelection->HasCorpusElementSelection()) {
    // With several vertical boards picked, the one with the highest number decides what the menu
    // shows. ShowPickedChoice deals with picks whose kinds differ.
    MakeHandler(fSelection->GetHighestCorpusElement(), -1)->ShowChoice();
  } else if (fSelection->IsTopPicked() || fSelection->IsBottomPicked()) {
    const CorpusModel* corpus = fModel.GetCorpusModel();
    const int32_t side = fSelection->IsTopPicked() ? 2 : 3;
    fView->SelectChoice(std::max(0, (corpus ? corpus->GetBoardKind(side) : 0) - offset));
  } else if (fSelection->IsShelfPicked()) {
    fView->SelectChoice(std::max(0, ReadShelfConfiguration(fModel, fSelection->GetBoardPick().GetCell()) - offset));
  }
}

void FurnitureSettingsPartPresenter::Refresh() {
  if (!fView) return;
  // The menu is usable only with a board picked. Its entries are filled before one is selected,
  // and the partition rule goes between the two because it can exchange the whole list.
  fView->EnableChoices(fSelection && (fSelection->HasCorpusElementSelection() || fSelection->HasBoardPick()));
  FillChoices();
  ApplyPartitionRule();
  ShowCurrentChoice();
  RefreshDepths();
}

// A picked top or bottom board comes before the vertical boards, and the left side before the
// right when both are picked. The answer -1 covers partitions, shelves and no pick, so callers
// have to tell those apart themselves.
int32_t FurnitureSettingsPartPresenter::PickedCorpusSide() const {
  if (!fSelection) return -1;
  if (fSelection->IsTopPicked()) return CorpusSideID::Top;
  if (fSelection->IsBottomPicked()) return CorpusSideID::Bottom;
  const std::vector<int32_t> e = fSelection->GetSelectedCorpusElements();
  if (std::find(e.begin(), e.end(), 0) != e.end()) return CorpusSideID::Left;
  if (std::find(e.begin(), e.end(), ColumnCount()) != e.end()) return CorpusSideID::Right;
  return -1;
}

SectionBoxBase* FurnitureSettingsPartPresenter::PickedShelfRecord() const {
  SectionModel* s = fModel.GetSectionModel();
  if (!fSelection || !fSelection->IsShelfPicked() || !s) return nullptr;
  // The picked cell is checked against the section model, so a pick left over from a larger layout
  // gives null and does not read past the columns or boxes. The record returned still belongs to
  // the section model.
  const BoxAddress cell = fSelection->GetBoardPick().GetCell();
  if (cell.GetColumn() < 0 || cell.GetColumn() >= s->GetColumnCount()) return nullptr;
  // Row -1 is the column's own record.
  if (cell.GetRow() == -1) return s->GetColumn(cell.GetColumn());
  if (cell.GetRow() < 0 || cell.GetRow() >= s->GetBoxCount(cell.GetColumn())) return nullptr;
  return s->GetBox(cell);
}

namespace {
// Kind 3 has both members, 4 the front one, 5 the back one.
bool HasFrontMember(int32_t kind) {
  return kind == CorpusBoardKind::FrontAndBackMembers || kind == CorpusBoardKind::FrontMember;
}
bool HasBackMember(int32_t kind) {
  return kind == CorpusBoardKind::FrontAndBackMembers || kind == CorpusBoardKind::BackMember;
}
}  // namespace

// Needs a view: Refresh tests for it before calling, and this method uses it untested.
void FurnitureSettingsPartPresenter::RefreshDepths() {
  const CorpusModel* corpus = fModel.GetCorpusModel();
  SectionModel* section = fModel.GetSectionModel();
  const int32_t side = PickedCorpusSide();
  const int32_t n = ColumnCount();
  const std::vector<int32_t> elements =
      fSelection ? fSelection->GetSelectedCorpusElements() : std::vector<int32_t>();
  const SectionBoxBase* shelf = PickedShelfRecord();
  // A depth field is enabled as soon as one picked board has the member in question. Kind 3
  // enables both fields, kind 4 the front one, kind 5 the back one, and any other kind neither.
  auto applies = [&](bool (*member)(int32_t)) {
    if (side != -1 && corpus && member(corpus->GetBoardKind(side))) return true;
    if (fSelection && fSelection->IsShelfPicked() && member(ReadShelfConfiguration(fModel, fSelection->GetBoardPick().GetCell())))
      return true;
    return std::any_of(elements.begin(), elements.end(),
                       [&](int32_t e) { return member(fModel.GetPartitionConfiguration(e)); });
  };
  const bool front = applies(HasFrontMember), back = applies(HasBackMember);
  fView->EnableFrontDepthLabel(front);
  fView->EnableFrontDepth(front);
  fView->EnableBackDepthLabel(back);
  fView->EnableBackDepth(back);

  double frontDepth = 0, backDepth = 0;
  // True when a real partition is among the picks. Its depths are read only when no corpus side is
  // picked, which also rules out element 0, so the column index one lower cannot be negative:
  // partition 2 reads column 1.
  const bool partition = fSelection && fSelection->HasPartitionBelow(n);
  if (fSelection && fSelection->IsShelfPicked()) {
    if (shelf) frontDepth = shelf->GetFrontBandWidth(), backDepth = shelf->GetBackBandWidth();
  } else if (side == -1 && partition) {
    // A partition's depths are kept with the column left of it.
    const SectionColumn* column = section && !elements.empty() ? section->GetColumn(elements.front() - 1) : nullptr;
    if (column) frontDepth = column->GetFrontBandWidth(), backDepth = column->GetBackBandWidth();
  } else if (side != -1 && corpus) {
    frontDepth = corpus->GetFrontMemberWidth(side);
    backDepth = corpus->GetBackMemberWidth(side);
  }
  fView->SetFrontDepth(frontDepth);
  fView->SetBackDepth(backDepth);
  // For a single board the values above are final. For several they are overwritten below, with a
  // common value or a blank.
  if (elements.size() < 2) return;
  // Several picked: one value only when both sides are picked and agree.
  const bool bothSides = std::find(elements.begin(), elements.end(), 0) != elements.end() &&
                         std::find(elements.begin(), elements.end(), n) != elements.end();
  // The tolerance grows with the size of the numbers: around 100 a difference of up to 1e-11
  // counts as equal. Near zero such a relative limit would shrink to nothing, so the plain
  // tolerance applies there.
  auto same = [](double a, double b) {
    const double d = std::fabs(a - b);
    if (std::fabs(a) <= kTolerance || std::fabs(b) <= kTolerance) return d <= kTolerance;
    return d <= kTolerance * std::max(std::fabs(a), std::fabs(b));
  };
  if (bothSides && corpus &&
      same(corpus->GetFrontMemberWidth(CorpusSideID::Left), corpus->GetFrontMemberWidth(CorpusSideID::Right)))
    fView->SetFrontDepth(corpus->GetFrontMemberWidth(CorpusSideID::Left));
  else
    fView->SetFrontDepthText(TXString());
  if (bothSides && corpus &&
      same(corpus->GetBackMemberWidth(CorpusSideID::Left), corpus->GetBackMemberWidth(CorpusSideID::Right)))
    fView->SetBackDepth(corpus->GetBackMemberWidth(CorpusSideID::Left));
  else
    fView->SetBackDepthText(TXString());
}

// Writes one typed depth into the board or boards picked, front or back as asked. A shelf or a top
// or bottom pick ends the method early, so the loop over vertical boards runs only without those.
void FurnitureSettingsPartPresenter::WriteDepth(bool front, double value) {
  if (!fSelection) return;
  auto intoRecord = [&](SectionBoxBase* record) {
    if (!record) return;
    if (front)
      record->SetFrontBandWidth(value);
    else
      record->SetBackBandWidth(value);
  };
  CorpusModel* corpus = fModel.GetCorpusModel();
  auto intoBoard = [&](int32_t side) {
    if (!corpus) return;
    if (front)
      corpus->SetFrontMemberWidth(side, value);
    else
      corpus->SetBackMemberWidth(side, value);
  };
  if (fSelection->IsShelfPicked()) {
    // A column's own record (row -1) is not a shelf board.
    if (fSelection->GetBoardPick().GetCell().GetRow() != -1) intoRecord(PickedShelfRecord());
    return;
  }
  if (fSelection->IsTopPicked() || fSelection->IsBottomPicked()) {
    intoBoard(fSelection->IsTopPicked() ? CorpusSideID::Top : CorpusSideID::Bottom);
    return;
  }
  const int32_t n = ColumnCount();
  SectionModel* section = fModel.GetSectionModel();
  // With three columns and the elements 0, 2 and 3 picked, the value goes to the left side, to the
  // record of column 1 and to the right side. Partition depths live with the column to the left,
  // which RefreshDepths relies on when it reads them back.
  for (int32_t e : fSelection->GetSelectedCorpusElements()) {
    if (e == 0)
      intoBoard(CorpusSideID::Left);
    else if (e == n)
      intoBoard(CorpusSideID::Right);
    else if (section && e - 1 >= 0 && e - 1 < section->GetColumnCount())
      intoRecord(section->GetColumn(e - 1));
  }
}

void FurnitureSettingsPartPresenter::OnModelChanged(const PresenterUpdateNotice& notice) {
  RefreshOnUpdate();
  if (fPreview) fPreview->OnModelChanged(notice);
}

void FurnitureSettingsPartPresenter::OnChoiceSelected(int32_t c) {
  if (!fSelection) return;
  // The value with the offset added serves the top, bottom and shelf boards. MakeHandler adds the
  // offset itself and therefore gets the bare position, as otherwise it would count twice. With a
  // partition among the picks, the corpus sides use its offset of 2 as well.
  const int32_t apply = c + Offset();
  if (fSelection->HasCorpusElementSelection()) {
    for (int32_t e : fSelection->GetSelectedCorpusElements()) MakeHandler(e, c)->ApplyKind();
  } else if (fSelection->IsTopPicked() || fSelection->IsBottomPicked()) {
    if (CorpusModel* corpus = fModel.GetCorpusModel()) corpus->SetBoardKind(fSelection->IsTopPicked() ? 2 : 3, apply);
  } else if (fSelection->IsShelfPicked()) {
    StoreShelfConfiguration(fModel, fSelection->GetBoardPick().GetCell(), apply);
  }
  // The new kind decides which depth fields apply, so the whole pane is refreshed and not just the
  // menu.
  Refresh();
}

void FurnitureSettingsPartPresenter::ShowPickedChoice() {
  ApplyPartitionRule();
  if (fSelection && fSelection->HasSeveralCorpusElements() && fView) {
    std::vector<int32_t> kinds;
    for (int32_t e : fSelection->GetSelectedCorpusElements()) kinds.push_back(MakeHandler(e, -1)->GetKind());
    // Looks for two neighbouring kinds that differ. If there is no such pair, all the kinds are
    // the same and the ordinary choice is shown.
    if (std::adjacent_find(kinds.begin(), kinds.end(), std::not_equal_to<int32_t>()) != kinds.end()) {
      fView->AddChoice(TXString());
      // The blank entry was appended behind the regular ones, so its position equals their number:
      // 2 in the partition list. This holds only if the menu carries no blank from an earlier
      // call, which is why ToggleVerticalElement refreshes the pane first.
      fView->SelectChoice(int32_t(ShownChoiceList().GetSize()));
      return;
    }
  }
  ShowCurrentChoice();
}

void FurnitureSettingsPartPresenter::OnPickChanged() {
  FillChoices();
  ApplyPartitionRule();
  ShowCurrentChoice();
}

FurnitureSettingsPartView::FurnitureSettingsPartView(FurnitureSettingsPartPresenter* presenter,
                                                     ViewBasedDialog& dialog)
    : fHeader(dialog),
      fChoices(Next(dialog)),
      fFrontLabel(Next(dialog)),
      fFrontDepth(Next(dialog)),
      fBackLabel(Next(dialog)),
      fBackDepth(Next(dialog)),
      fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool FurnitureSettingsPartView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return CreateHeader(dialog) && CreateChoices(dialog);
}

bool FurnitureSettingsPartView::CreateChoices(YDDialog* dialog) {
  return fChoices.CreateControl(dialog, 42, false, 0) && CreateDepthFields(dialog);
}

bool FurnitureSettingsPartView::CreateDepthFields(YDDialog* dialog) {
  return fFrontLabel.CreateControl(dialog, DialogText(69), -1) &&
         fFrontDepth.CreateControl(dialog, 0, 15, kDimension) &&
         fBackLabel.CreateControl(dialog, DialogText(70), -1) &&
         fBackDepth.CreateControl(dialog, 0, 15, kDimension);
}

void FurnitureSettingsPartView::ArrangeControls() {
  AddChoicesToHeader();
  ArrangeDepthFields();
}

void FurnitureSettingsPartView::ArrangeDepthFields() {
  if (!fDialog) return;
  fDialog->AddBelowControl(fChoices, fFrontLabel, 0, 0);
  fDialog->AddRightControl(fFrontLabel, fFrontDepth, 0, 0);
  fDialog->AddBelowControl(fFrontLabel, fBackLabel, 0, 0);
  fDialog->AddRightControl(fBackLabel, fBackDepth, 0, 0);
}

void FurnitureSettingsPartView::AlignExtraEdges(uint16_t group, int16_t mode) { AlignDepthFields(group, mode); }

void FurnitureSettingsPartView::AlignDepthFields(uint16_t group, int16_t mode) {
  if (!fDialog || !gSDK) return;
  for (YDControl* c : std::initializer_list<YDControl*>{&fFrontDepth, &fBackDepth})
    gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
}

void FurnitureSettingsPartView::SetHelpTexts() { SetChoiceHelpText(); }

void FurnitureSettingsPartView::SetChoiceHelpText() {
  fChoices.SetHelpText(LoadListText(kSectionHelpTexts, 11));
  SetDepthHelpTexts();
}

void FurnitureSettingsPartView::SetDepthHelpTexts() {
  fFrontDepth.SetHelpText(LoadListText(kSectionHelpTexts, 28));
  fBackDepth.SetHelpText(LoadListText(kSectionHelpTexts, 29));
}

void FurnitureSettingsPartView::SetChoices(const TXStringArray& texts) { Replace(fChoices, texts); }

void FurnitureSettingsPartView::Focus(YDEditRealCtrl& edit) { FocusField(fDialog, edit.GetControlID()); }

void FurnitureSettingsPartView::SetFrontDepth(double value) { fFrontDepth.SetEditReal(value, kDimension); }
void FurnitureSettingsPartView::SetBackDepth(double value) { fBackDepth.SetEditReal(value, kDimension); }

// The tests against 0 keep a depth field without an id from catching events that carry id 0.
bool FurnitureSettingsPartView::RouteEvent(TControlID id, int32_t eventData) {
  if (id == fChoices.GetControlID())
    OnChoicesEvent(eventData);
  else if (id != 0 && id == GetFrontDepthControlId())
    OnFrontDepthEvent(eventData);
  else if (id != 0 && id == GetBackDepthControlId())
    OnBackDepthEvent(eventData);
  else
    return false;
  return true;
}

void FurnitureSettingsPartView::OnChoicesEvent(int32_t eventData) {
  // A pending outer size is applied first, so the children notified below see both changes
  // together.
  FireFocusLostAction(fChoices.GetControlID());
  if (!fPresenter) return;
  fPresenter->OnChoiceSelected(eventData);
  fPresenter->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void FurnitureSettingsPartView::OnFrontDepthEvent(int32_t eventData) { OnDepthEvent(fFrontDepth, eventData); }

void FurnitureSettingsPartView::OnBackDepthEvent(int32_t eventData) { OnDepthEvent(fBackDepth, eventData); }

void FurnitureSettingsPartView::OnDepthEvent(YDEditRealCtrl& field, int32_t eventData) {
  // Only while the user types.
  if (eventData != 0) return;
  FireFocusLostAction(field.GetControlID());
  double value = 0;
  // Text that is not a finite number counts as 0 and is passed on as such. Unlike the outer sizes,
  // a depth goes to the presenter while it is typed, without a pending action.
  if (!field.GetEditReal(kDimension, value) || !std::isfinite(value)) value = 0;
  if (!fPresenter) return;
  if (&field == &fFrontDepth)
    fPresenter->OnFrontDepthTyped(value);
  else
    fPresenter->OnBackDepthTyped(value);
}

// ---- preview ----

namespace {
const YDCustomCtrlBrush kBoardFill(192, 192, 192);
const YDCustomCtrlPen kBoardPen(0, 0, 0);
const YDCustomCtrlPen kOutlinePen(192, 192, 192);
const YDCustomCtrlPen kFrontPen(0, 0, 0);
const YDCustomCtrlBrush kPickedFill(255, 83, 83);
const YDCustomCtrlPen kHoverPen(255, 192, 0, 4);
const YDCustomCtrlPen kCutOutlinePen(0, 0, 255);
const YDCustomCtrlBrush kCutMarkerFill(255, 255, 255);
// In model units. Corners of a cut triangle that lie closer together than this are merged.
constexpr double kCutTolerance = 1e-6;

// Rounds to three decimals, so that 12.3456 becomes 12.346. Coordinates that differ by calculation
// noise then fall on the same pixel, and neighbouring boards share an edge in the drawing.
double Snap(double v) { return std::floor(v * 1000 + 0.5) / 1000; }
}  // namespace

// Pixels per model unit. The smaller of the two ratios is taken so that the furniture fits both
// ways: 2000 high and 1000 wide on limits of 299 and 399 gives about 0.15, decided by the height.
// The answer 0 means nothing can be drawn, and callers test for it.
double FurnitureSettingsPreviewPresenter::Scale() {
  if (!fView) return 0;
  const PreviewRect r = fView->GetClientRect();
  const double h = fModel.GetHeight(), w = fModel.GetWidth();
  if (h <= 0 || w <= 0) return 0;
  return std::min(double(r.maxV) / h, double(r.maxH) / w);
}

// Model heights run upwards and pixel rows downwards, so the row is counted from the bottom edge.
// At a scale of 0.1 with the bottom at 299, the point x 500, y 1000 becomes row 199, column 50. A
// PreviewPoint takes the row first.
PreviewPoint FurnitureSettingsPreviewPresenter::ToPixel(const YDPoint2D& p) {
  const double s = Scale();
  const int16_t bottom = fView ? fView->GetClientRect().maxV : 0;
  return PreviewPoint(ClampToPreview(bottom - std::floor(Snap(p.y) * s + 0.5)),
                      ClampToPreview(std::floor(Snap(p.x) * s + 0.5)));
}

YDPoint2D FurnitureSettingsPreviewPresenter::ToModel(const PreviewPoint& pixel) {
  const double s = Scale();
  const int16_t bottom = fView ? fView->GetClientRect().maxV : 0;
  // Without a usable scale the division is avoided and the origin is returned. Otherwise this
  // undoes ToPixel up to its rounding: row 199, column 50 of the example there gives x 500, y
  // 1000.
  if (s <= 0) return YDPoint2D(0, 0);
  return YDPoint2D(pixel.H() / s, (bottom - pixel.V()) / s);
}

PreviewOutline FurnitureSettingsPreviewPresenter::Convert(const YDPolygon2D& polygon) {
  PreviewOutline out;
  for (size_t i = 0; i < polygon.GetVertexCount(); ++i) out.Append(ToPixel(polygon.GetVertexAt(i)));
  return out;
}

void FurnitureSettingsPreviewPresenter::UpdateView() {
  // The selection is emptied before the panes refresh, because they fill their fields from it.
  if (fShared) fShared->ClearSelection();
  if (fSection) fSection->RefreshCounts();
  if (fPart) fPart->RefreshOnUpdate();
  if (fFront) fFront->RefreshControls();
}

bool FurnitureSettingsPreviewPresenter::IsHorizontalBoardAt(const PreviewPoint& pixel) {
  return fModel.IsSelectableAt(ToModel(pixel));
}

void FurnitureSettingsPreviewPresenter::RefreshPanes() {
  if (fSection) fSection->RefreshAfterSelection();
  if (fFront) fFront->RefreshControls();
  if (fPart) fPart->Refresh();
}

// Adds a vertical board to the picks or takes it out again. Boxes, boards and columns are dropped
// because the kinds of pick do not mix. With -1, when no board was hit, the picked columns stay.
void FurnitureSettingsPreviewPresenter::ToggleVerticalElement(int32_t element, SectionSelectionModel& s) {
  s.ClearBoxes();
  s.ClearBoardPick();
  if (element != -1) {
    ColumnIndexList other;
    s.CorpusElements().Selection().Toggle(element, other);
    s.Columns().Clear();
  }
  RefreshPanes();
  // Must follow RefreshPanes: that refills the menu, and this may append a blank entry for boards
  // of different kinds, which a refill would remove.
  if (fPart) fPart->ShowPickedChoice();
}

void FurnitureSettingsPreviewPresenter::PickOnlyVerticalElement(int32_t element, SectionSelectionModel& s) {
  // A piece with n columns has n + 1 vertical boards, numbered 0 to n, so 3 columns allow 0 to 3.
  if (element < fModel.GetColumnCount() + 1) s.SelectCorpusElement(element);
}

// Applies a plain click to the selection it is handed. OnClick passes the real one and OnMouseMove
// the hover copy, so the frame follows the same rules as the click. Horizontal boards are tried
// first, then vertical ones, then the area of a column.
void FurnitureSettingsPreviewPresenter::PickAt(const PreviewMouseEvent& e, SectionSelectionModel& s) {
  const YDPoint2D p = ToModel(e);
  if (IsHorizontalBoardAt(PreviewPoint(e.v, e.h))) return SetHorizontalBoard(fModel.ClassifyPointInFront(p), s);
  const int32_t c = fModel.FindColumnAt(p);
  const int32_t element = fModel.FindCorpusElementAt(p);
  if (c == -1 || element != -1) {
    // Neither a column nor a board was hit, so the click lies outside and empties the selection.
    if (element == -1)
      s.ClearSelection();
    else
      PickOnlyVerticalElement(element, s);
    return;
  }
  // The first click picks the column, and a second one on the same column picks the box under the
  // mouse. Once boxes of that column are picked, further clicks stay with boxes. A column with a
  // single box remains picked as a column.
  if ((fModel.GetBoxCount(c) > 1 && s.IsOnlySelectedColumn(c)) || s.AreBoxesInColumn(c)) {
    const BoxAddress box = fModel.FindBoxAt(p);
    if (box.GetColumn() != -1) s.SelectBox(box);
    return;
  }
  s.SelectColumn(c);
}

void FurnitureSettingsPreviewPresenter::OnClick(const PreviewMouseEvent& e) {
  if (!fShared) return;
  if (!e.shift) {
    PickAt(e, *fShared);
    // The modes are brought up to date first because RefreshAfterSelection fills its rows from the
    // modes it finds.
    if (fSection) fSection->RefreshModes(), fSection->RefreshAfterSelection();
    if (fFront) fFront->RefreshControls();
    if (fPart) fPart->Refresh(), fPart->OnPickChanged();
  } else {
    fShared->ClearBoardPick();
    const YDPoint2D p = ToModel(e);
    const int32_t c = fModel.FindColumnAt(p);
    const int32_t element = fModel.FindCorpusElementAt(p);
    if (c == -1 || element != -1) {
      ToggleVerticalElement(element, *fShared);
    } else if (fShared->AreBoxesInColumn(c)) {
      // Boxes of this column are already picked, so Shift adds or removes one box. With fewer than
      // two boxes there is nothing to choose between, and the column is picked in place of the
      // box.
      const BoxAddress box = fModel.FindBoxAt(p);
      if (box.GetColumn() != -1) {
        if (fModel.GetBoxCount(c) < 2)
          fShared->SelectColumn(c);
        else
          fShared->ToggleBox(box);
      }
      RefreshPanes();
    } else {
      // Shift on a column adds it or takes it out. Picked boxes, boards and vertical elements are
      // cleared, so the selection holds columns and nothing else.
      fShared->ClearBoxes();
      fShared->ClearBoardPick();
      ColumnIndexList other;
      fShared->Columns().Toggle(c, other);
      fShared->CorpusElements().Selection().Clear();
      RefreshPanes();
      if (fSection) fSection->RefreshCounts();
      if (fPart) fPart->RefreshOnUpdate();
      if (fFront) fFront->RefreshControls();
    }
  }
  if (fView) fView->RefreshControl();
}

void FurnitureSettingsPreviewPresenter::OnMouseMove(const PreviewMouseEvent& e) {
  if (!fShared || !fHover) return;
  // With Shift over a picked column the frame shows the column a Shift
  // click takes out again, not the box a plain click would pick.
  const int32_t c = e.shift ? fModel.FindColumnAt(ToModel(e)) : -1;
  if (c != -1 && fShared->IsColumnSelected(c)) {
    fHover->ClearSelection();
    if (c < fModel.GetColumnCount()) {
      fHover->SelectColumn(c);
      if (fSection) fSection->RefreshCounts();
      if (fPart) fPart->RefreshOnUpdate();
      if (fFront) fFront->RefreshControls();
    }
  } else {
    *fHover = *fShared;
    // The pick runs on a copy of the real selection, because the outcome of a click depends on
    // what is picked already. The real selection stays as it is.
    PickAt(e, *fHover);
  }
  if (fView) fView->RefreshControl();
}

void FurnitureSettingsPreviewPresenter::OnMouseLeave() {
  if (fHover) fHover->ClearSelection();
  if (fView) fView->RefreshControl();
}

// A filled outline has its minimum edges nudged first: this pane's drawing
// steps hand the pixel points on as they are, but the preview outlines,
// which own the filling of every preview, fill each outline so.
void FurnitureSettingsPreviewPresenter::DrawFilledPart(const YDPolygon2D& polygon) {
  PreviewOutline points = Convert(polygon);
  NudgeMinimumEdges(points);
  fView->FillPolygon(points, kBoardFill);
  // The outline is converted a second time because the nudging has changed the first set of points
  // in place. The pen has to follow the true edges.
  fView->DrawPolygon(Convert(polygon), kBoardPen);
}

void FurnitureSettingsPreviewPresenter::DrawOpen(const YDPolygon2D& polygon) {
  // The view's DrawPolygon joins the last point to the first when there are more than two. An open
  // line is therefore drawn as separate segments of two points, so 4 points give 3 segments.
  PreviewOutline points = Convert(polygon);
  if (polygon.IsClosed()) {
    fView->DrawPolygon(points, kFrontPen);
    return;
  }
  // An open polyline: no closing segment.
  for (size_t i = 0; i + 1 < points.Count(); ++i) {
    PreviewOutline segment;
    segment.Append(points.At(i));
    segment.Append(points.At(i + 1));
    fView->DrawPolygon(segment, kFrontPen);
  }
}

void FurnitureSettingsPreviewPresenter::DrawPartOutline(const YDPolygon2D& polygon) {
  fView->DrawPolygon(Convert(polygon), kOutlinePen);
}

// A turned handle is drawn from a temporary copy of its symbol turned the
// other way (the preview draws symbols unturned), deleted again after use.
// Two rules differ on what the operation is handed: the preview's account
// gives it the front part and reads the handle's symbol name, turn and
// transform from it, while the fitting list's account hands it each handle
// fitting, which carries exactly those three. The fitting list defines what
// its callers pass, so the fitting holds.
void FurnitureSettingsPreviewPresenter::DrawHandle(const FurnitureFitting& handle) {
  if (!gSDK) return;
  TXString name = handle.GetSymbolName();
  TXString temporary;
  const double rotation = handle.GetValue();
  // The temporary copy is made only for a handle that is really turned. If the copy cannot be
  // made, its name comes back empty and the unturned symbol is drawn.
  if (!name.IsEmpty() && std::fabs(rotation) > 1e-13) {
    YDSymbolInspector inspector;
    inspector.Inspect(name);
    temporary = inspector.CreateRotatedCopy(-rotation);
    if (!temporary.IsEmpty()) name = temporary;
  }
  KDObjectHandle symbol = name.IsEmpty() ? nullptr : gSDK->GetNamedObject(name);
  // Without the symbol nothing is drawn in its place.
  if (symbol && gSDK->GetHandleType(symbol) == 16) {
    const YDRectangle2D area = TopPreviewArea().GetSymbolArea(handle.GetMatrix(), name);
    // The area's corners are sorted after the conversion, since top and bottom swap roles between
    // model and pixels. The thumbnail is made exactly as large as the sorted rectangle.
    const PreviewPoint a = ToPixel(YDPoint2D(area.GetLeft(), area.GetTop()));
    const PreviewPoint b = ToPixel(YDPoint2D(area.GetRight(), area.GetBottom()));
    PreviewRect r;
    r.minV = std::min(a.V(), b.V()), r.maxV = std::max(a.V(), b.V());
    r.minH = std::min(a.H(), b.H()), r.maxH = std::max(a.H(), b.H());
    HandleSymbolPreview preview(gSDK->GetObjectInternalIndex(symbol), int16_t(r.maxH - r.minH), int16_t(r.maxV - r.minV));
    fView->DrawSymbolPreview(preview, r);
  }
  // The copy goes after the drawing that uses it, and it goes even when nothing was drawn, so
  // repainting leaves no extra symbols in the document.
  if (!temporary.IsEmpty())
    if (KDObjectHandle copy = gSDK->GetNamedObject(temporary)) gSDK->DeleteObjectWithFlags(copy, 1, 1);
}

void FurnitureSettingsPreviewPresenter::DrawLeg(const YDRectangle2D& area, double dx, double dy) {
  if (!gSDK || !fView) return;
  const PlinthModel* plinth = fModel.GetPlinthModel();
  const TXString name = plinth ? plinth->GetLegSymbolName() : TXString();
  KDObjectHandle symbol = name.IsEmpty() ? nullptr : gSDK->GetNamedObject(name);
  if (!symbol || gSDK->GetHandleType(symbol) != 16) return;
  const PreviewPoint a = ToPixel(YDPoint2D(area.GetLeft(), area.GetTop()));
  const PreviewPoint b = ToPixel(YDPoint2D(area.GetRight(), area.GetBottom()));
  const double s = Scale();
  const double across = std::floor(s * Snap(dx) + 0.5);
  const double height = std::abs(a.V() - b.V());
  // The leg moves down by its own pixel height plus twice dy at the current scale. At a scale of
  // 0.1, an area 10 pixels high with dy 20 moves down 14 pixels, and a dx of 50 moves it 5 to the
  // right.
  const double down = height + std::floor(s * Snap(2 * dy) + 0.5);
  PreviewRect r;
  r.minV = ClampToPreview(std::min(a.V(), b.V()) + down), r.maxV = ClampToPreview(std::max(a.V(), b.V()) + down);
  r.minH = ClampToPreview(std::min(a.H(), b.H()) + across), r.maxH = ClampToPreview(std::max(a.H(), b.H()) + across);
  LegSymbolPreview preview(gSDK->GetObjectInternalIndex(symbol), int16_t(r.maxH - r.minH), int16_t(r.maxV - r.minV));
  fView->DrawSymbolPreview(preview, r);
}

void FurnitureSettingsPreviewPresenter::FillHighlights(const std::vector<YDPolygon2D>& outlines) {
  for (const YDPolygon2D& o : outlines) {
    PreviewOutline points = Convert(o);
    NudgeMinimumEdges(points);
    fView->FillPolygon(points, kPickedFill);
  }
}

void FurnitureSettingsPreviewPresenter::FrameHover(const std::vector<YDPolygon2D>& outlines) {
  // Just the first outline is framed. The rectangle is drawn in from its bounds so that the frame
  // stays inside: columns 10 to 50 become 13 to 48, and rows 20 to 80 become 22 to 79.
  if (outlines.empty()) return;
  const PreviewRect b = GetBounds(Convert(outlines.front()));
  PreviewRect r;
  r.minH = ClampToPreview(b.minH + 3.0);
  r.maxH = ClampToPreview(b.maxH - 2.0);
  r.minV = ClampToPreview(b.minV + 2.0);
  r.maxV = ClampToPreview(b.maxV - 1.0);
  fView->DrawFrame(r, kHoverPen);
}

void FurnitureSettingsPreviewPresenter::Draw() {
  // The steps below paint over one another, so their order is the layering of the picture. Moving
  // a step changes what it hides.
  if (!fView || Scale() <= 0) return;
  // 1: the boards (corpus and partitions, then the shelves), the scribe and
  // the plinth, all lifted by the plinth height as the generated parts are.
  FurniturePartList boards;
  FurnitureFittingList fittings;
  fModel.CreateCorpusAndPartitionParts(boards, fittings);
  FurniturePartList shelves;
  if (SectionModel* section = fModel.GetSectionModel())
    for (int32_t c = 0; c < section->GetColumnCount(); ++c)
      section->CreateColumnShelfBoards(c, fModel.GetCorpusSpace(), shelves);
  FurniturePartList scribe;
  fModel.CreateScribeParts(scribe);
  FurniturePartList plinth;
  FurnitureFittingList legs;
  fModel.CreatePlinthParts(plinth, legs);
  // Each list is raised once, after it is complete. A list raised twice, or filled further after
  // this point, would stand at another height than the rest.
  fModel.RaiseByPlinth(boards);
  fModel.RaiseByPlinth(shelves);
  fModel.RaiseByPlinth(scribe);
  fModel.RaiseByPlinth(plinth);
  FurniturePartList outlined;
  fModel.CreatePreviewOutlinedParts(outlined);
  fModel.RaiseByPlinth(outlined);
  // 2: the picked columns or boxes behind the boards.
  if (fShared) {
    if (fShared->HasBoxSelection())
      FillHighlights(fModel.GetBoxOutlines(fShared->GetSelectedBoxes()));
    else
      FillHighlights(fModel.GetColumnOutlines(fShared->GetSelectedColumns()));
  }
  // 3: the legs, the boards drawn as outlines only, then the filled boards.
  fModel.RaiseFittingsByPlinth(legs);
  legs.DrawFittingsAsLegs(*this);
  outlined.DrawOutlinesSecondary(*this);
  for (const auto* list : {&boards, &shelves, &scribe, &plinth}) list->DrawOutlines(*this);
  // 4: door fronts, then drawer fronts (of whole columns, then of boxes),
  // each leaf with its opening symbol by the regional convention.
  const RJLocale locale;
  const bool convention = locale.IsNorthAmerican() || locale.IsJapanese();
  // The opening symbols are lifted through this argument as they are created, so they must not be
  // raised again like the part lists.
  const double lift = fModel.GetPlinthHeight();
  // The columns' fronts come before the boxes' fronts.
  std::vector<FrontDescription> described;
  if (const SectionModel* section = fModel.GetSectionModel()) {
    for (int32_t c = 0; c < section->GetColumnCount(); ++c)
      if (section->GetColumnFrontKind(c) != 0) described.push_back(fModel.GetColumnFront(c));
    for (int32_t c = 0; c < section->GetColumnCount(); ++c)
      for (int32_t r = 0; r < section->GetBoxCount(c); ++r)
        if (section->GetFrontKind(BoxAddress(c, r)) != 0) described.push_back(fModel.GetBoxFront(BoxAddress(c, r)));
  }
  // Two passes over the same descriptions, doors first. A drawer front of a column is thus drawn
  // after a box door, although it was collected earlier.
  for (bool doors : {true, false})
    for (const FrontDescription& front : described) {
      if (IsDoorKind(front.kind) != doors) continue;
      const DoorModel doorModel;
      const DrawerModel drawerModel;
      const FrontModel& model = doors ? static_cast<const FrontModel&>(doorModel) : drawerModel;
      for (const YDPolygon2D& p : model.CreateFrontSymbols(front, convention, lift)) DrawOpen(p);
    }
  // The door and drawer parts are created for the sake of their fittings. The handles are drawn
  // from these, while the front parts themselves are not painted.
  FurniturePartList fronts;
  FurnitureFittingList frontFittings;
  fModel.CreateDoorParts(fronts, frontFittings);
  fModel.CreateDrawerParts(fronts, frontFittings);
  // 5: the handles.
  fModel.RaiseFittingsByPlinth(frontFittings);
  frontFittings.DrawFittingsAsHandles(*this);
  // 6: picked vertical elements and the board on top.
  if (fShared) {
    FillHighlights(fModel.GetElementOutlines(fShared->GetSelectedCorpusElements()));
    FillHighlights(fModel.GetSelectionOutline(fShared->GetBoardPick()));
  }
  // 7: what a click would pick, framed.
  if (fHover) {
    if (fHover->HasBoxSelection())
      FrameHover(fModel.GetBoxOutlines(fHover->GetSelectedBoxes()));
    else
      FrameHover(fModel.GetColumnOutlines(fHover->GetSelectedColumns()));
    FrameHover(fModel.GetElementOutlines(fHover->GetSelectedCorpusElements()));
    FrameHover(fModel.GetSelectionOutline(fHover->GetBoardPick()));
  }
  // 8: a front view cut at its top corners: the cut piece's outline and a
  // marker on each cut corner.
  DrawFrontCuts();
}

void FurnitureSettingsPreviewPresenter::DrawFrontCuts() {
  const ViewDependentDimensionsModel* dims = fModel.GetViewDependentDimensionsModel();
  // The cuts belong to the front mode of the view dependent dimensions, and without that model or
  // mode nothing is added to the picture.
  if (!dims || !dims->IsFrontMode()) return;
  const double w = fModel.GetWidth(), h = fModel.GetHeight();
  const bool left = dims->HasLeftCut(), right = dims->HasRightCut();
  if (left || right) fView->DrawPolygon(Convert(fModel.GetFrontViewDimensionOutline()), kCutOutlinePen);
  // Each marker one pixel up and one pixel outwards of its corner.
  auto marker = [&](const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c, int16_t outwards) {
    YDPolygon2D triangle;
    triangle.AddVertex(a.x, a.y);
    triangle.AddVertex(b.x, b.y);
    triangle.AddVertex(c.x, c.y);
    triangle.SetClosed(true);
    // A cut with no extent in one direction makes two corners coincide, and merging them avoids a
    // doubled point. The merging takes place in model units, before the conversion to pixels.
    triangle.RemoveDuplicateVertices(kCutTolerance);
    PreviewOutline pixels = Convert(triangle);
    for (size_t i = 0; i < pixels.Count(); ++i) {
      const PreviewPoint p = pixels.At(i);
      pixels.Set(i, PreviewPoint(int16_t(p.V() - 1), int16_t(p.H() + outwards)));
    }
    fView->FillPolygon(pixels, kCutMarkerFill);
  };
  // On a piece 2000 high, a left cut of 200 across and 300 down gives the corners (0, 1700), (0,
  // 2000) and (200, 2000). The right cut mirrors this at the full width, and its marker moves to
  // the right and not to the left.
  if (left)
    marker(YDPoint2D(0, h - dims->GetLY()), YDPoint2D(0, h), YDPoint2D(dims->GetLX(), h), -1);
  if (right)
    marker(YDPoint2D(w, h - dims->GetRY()), YDPoint2D(w, h), YDPoint2D(w - dims->GetRX(), h), 1);
}

void FurnitureSettingsPreviewCustomControl::OnPaint(YDCustomCtrlDC& dc) {
  // Everything is drawn into an image of the surface's size and copied to the screen in one go, so
  // half-finished pictures do not show. The shared pointer refers to this local image and must be
  // reset before the method ends. While it is null, the view's drawing methods do nothing.
  YDCustomCtrlDC context(GetClientWidth(), GetClientHeight());
  fContext = &context;
  fView.Draw();
  fContext = nullptr;
  dc.DrawImage(ShortRect{0, 0, GetClientHeight(), GetClientWidth()}, context, ShortPoint{0, 0}, 0);
}

namespace {
// The horizontal position goes into h and the vertical one into v, the naming the preview's points
// use.
PreviewMouseEvent MouseOf(const YDCustomCtrlMouseEvent& e) {
  PreviewMouseEvent m;
  m.h = e.x, m.v = e.y, m.shift = e.shift, m.control = e.control, m.alt = e.alt;
  return m;
}
}  // namespace

void FurnitureSettingsPreviewCustomControl::OnMouseMove(const YDCustomCtrlMouseEvent& e) { fView.OnMouseMove(MouseOf(e)); }
// A click picks in the preview and goes nowhere else: the dialog gets no
// event of the surface.
void FurnitureSettingsPreviewCustomControl::OnLeftClick(const YDCustomCtrlMouseEvent& e) { fView.OnClick(MouseOf(e)); }
void FurnitureSettingsPreviewCustomControl::OnMouseLeave(const YDCustomCtrlMouseEvent&) { fView.OnMouseLeave(); }

void FurnitureSettingsPreviewView::OnClick(const PreviewMouseEvent& event) {
  if (fPresenter) fPresenter->OnClick(event);
}
void FurnitureSettingsPreviewView::OnMouseMove(const PreviewMouseEvent& event) {
  if (fPresenter) fPresenter->OnMouseMove(event);
}
void FurnitureSettingsPreviewView::OnMouseLeave() {
  if (fPresenter) fPresenter->OnMouseLeave();
}
void FurnitureSettingsPreviewView::Draw() {
  if (fPresenter) fPresenter->Draw();
}

FurnitureSettingsPreviewView::FurnitureSettingsPreviewView(ViewBasedDialog& dialog,
                                                           FurnitureSettingsPreviewPresenter* presenter,
                                                           const PreviewSizeRecord& size)
    : fSurface(18, *this), fHeader(dialog, 22, 23, 24), fPresenter(presenter), fSize(size) {
  if (fPresenter) fPresenter->SetView(this);
}

bool FurnitureSettingsPreviewView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fHeader.CreateControl(dialog, DialogText(7), true) && fSurface.CreateControl(*dialog, fSize.width, fSize.height);
}

void FurnitureSettingsPreviewView::AlignRightEdges(uint16_t group, int16_t mode) {
  fHeader.AlignRightEdges(int16_t(group), mode);
  fSurface.AlignRightEdge(int16_t(group), mode);
}
void FurnitureSettingsPreviewView::AlignBottomEdges(uint16_t group, int16_t mode) {
  fHeader.AlignBottomEdge(int16_t(group), mode);
  fSurface.AlignBottomEdge(int16_t(group), mode);
}
void FurnitureSettingsPreviewView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fHeader.SetEdgeBindings(l, r, t, b);
  fSurface.SetEdgeBinding(l, r, t, b);
}
void FurnitureSettingsPreviewView::SetHelpTexts() { fSurface.SetHelpText(LoadListText(kSectionHelpTexts, 12)); }

PreviewRect FurnitureSettingsPreviewView::GetClientRect() {
  PreviewRect r;
  r.minV = 0, r.minH = 0;
  // The largest row and column are the last visible ones: a surface 300 high gives 299. ToPixel
  // puts the model's base line on that row.
  r.maxV = int16_t(fSurface.GetClientHeight() - 1);
  r.maxH = int16_t(fSurface.GetClientWidth() - 1);
  return r;
}

void FurnitureSettingsPreviewView::DrawPolygon(const PreviewOutline& points, const YDCustomCtrlPen& pen) {
  YDCustomCtrlDC* dc = fSurface.Context();
  // A context exists only while OnPaint runs. Outside of it, or without points, the call does
  // nothing, which also protects the access to the first point.
  if (!dc || points.Count() == 0) return;
  dc->SetPen(pen);
  dc->ClearPath();
  dc->AddPathMoveTo(points.At(0).H(), points.At(0).V());
  for (size_t i = 1; i < points.Count(); ++i) dc->AddPathLineTo(points.At(i).H(), points.At(i).V());
  // Closed back to the first point when there are more than two.
  if (points.Count() > 2) dc->AddPathLineTo(points.At(0).H(), points.At(0).V());
  dc->StrokePath();
}

void FurnitureSettingsPreviewView::FillPolygon(const PreviewOutline& points, const YDCustomCtrlBrush& brush) {
  YDCustomCtrlDC* dc = fSurface.Context();
  if (!dc || points.Count() == 0) return;
  dc->SetBrush(brush);
  dc->ClearPath();
  dc->AddPathMoveTo(points.At(0).H(), points.At(0).V());
  for (size_t i = 1; i < points.Count(); ++i) dc->AddPathLineTo(points.At(i).H(), points.At(i).V());
  dc->FillPath();
}

void FurnitureSettingsPreviewView::DrawSymbolPreview(SymbolPreview& preview, const PreviewRect& r) {
  YDCustomCtrlDC* dc = fSurface.Context();
  if (!dc) return;
  // The symbol is first drawn into the preview's own image and then copied. The rectangle supplies
  // just the upper left corner here, as the size was fixed when the preview was built.
  preview.DrawPreview();
  preview.PaintPreview(*dc, ShortPoint{r.minV, r.minH}, 0);
}

// ---- symbol thumbnails ----

namespace {
// Sizes may come from edges subtracted in either order, so a negative one is turned round before
// the image is created.
int16_t PositiveSize(int16_t v) { return v < 0 ? int16_t(-v) : v; }
}  // namespace

// The image is built from the corrected fWidth and fHeight, not from the arguments. The class must
// therefore declare those two members before fContext, as C++ initialises in declaration order.
SymbolPreview::SymbolPreview(int32_t symbol, int16_t width, int16_t height)
    : fSymbol(symbol),
      fWidth(PositiveSize(width)),
      fHeight(PositiveSize(height)),
      fContext(std::make_unique<YDCustomCtrlDC>(fWidth, fHeight)) {}

void SymbolPreview::DrawSymbol() {
  // Draws at the origin of the preview's own image. PaintPreview decides later where the image
  // goes on the target.
  if (gSDK && fContext->HasHostInterface())
    gSDK->DrawSymbolInRect(fContext->GetHostInterface(), fSymbol, ShortRect{0, 0, fHeight, fWidth}, GetDrawOption(),
                           0);
}

void SymbolPreview::PaintPreview(YDCustomCtrlDC& target, const ShortPoint& position, int32_t flags) {
  target.DrawImage(ShortRect{position.v, position.h, int16_t(position.v + fHeight), int16_t(position.h + fWidth)},
                   *fContext, ShortPoint{0, 0}, flags);
}

void LegSymbolPreview::PaintPreview(YDCustomCtrlDC& target, const ShortPoint& position, int32_t flags) {
  // Column i of the drawn image lands in column width - 1 - i.
  const int16_t width = GetWidth(), height = GetHeight();
  // Copies the image one pixel column at a time in reverse order, which mirrors the leg from left
  // to right. With a width of 4 at position 100, column 0 lands at 103 and column 3 at 100.
  for (int16_t i = 0; i < width; ++i) {
    const int16_t to = int16_t(position.h + width - 1 - i);
    target.DrawImageRect(ShortRect{position.v, to, int16_t(position.v + height), int16_t(to + 1)}, Context(),
                         ShortRect{0, i, height, int16_t(i + 1)}, flags);
  }
}

void FurnitureSettingsPreviewView::DrawFrame(const PreviewRect& r, const YDCustomCtrlPen& pen) {
  YDCustomCtrlDC* dc = fSurface.Context();
  if (!dc) return;
  dc->SetPen(pen);
  // Two rules differ on the order of the frame's values: this view's own
  // account outlines a pixel rectangle given as (top, left, bottom, right),
  // the top being the smallest v as the pixels count downwards, while the
  // account of the 16-bit preview outline has the framing take the bounds
  // as the largest v, the smallest h, the smallest v, the largest h, the
  // bottom first. The view's account defines the frame it draws, so it
  // holds.
  dc->FrameRect(ShortRect{r.minV, r.minH, r.maxV, r.maxH});
}

}  // namespace Shelving
