/*
 * Builds the attributes pane from host dialog controls and turns their events into presenter
 * calls. CreateControls has to run first, since it sets the dialog that arranging and aligning
 * depend on. An event goes from view to view by control id until one claims it; that view fires
 * the focus-lost action, reads its control and tells its presenter. In the other direction the
 * presenters call the Set methods. By-class state is kept by the host per control, apart from the
 * value, so it is read and written by separate calls.
 */
#include "AttributesPaneViews.h"

#include <algorithm>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"
#include "ydfc/tools/StringConv.h"

namespace Shelving {

using namespace YDFC::YDUI;
using YDFC::Tools::CRGBColor;

namespace {
constexpr int16_t kHelpTexts = 11042;
constexpr int16_t kFillStyles = 11018;
constexpr int16_t kPenStyles = 11019;
constexpr int16_t kTextureModes = 11020;
constexpr int16_t kLabelWidth = 10;
constexpr int16_t kPopupWidth = 20;


// A control that is not yet in a dialog gives -1 as the dialog id.
int32_t IdOf(const YDControl& c) { return c.GetParentDialog() ? c.GetParentDialog()->GetDialogID() : -1; }

// Carries the three components over and drops the by-class flag; code that needs the flag handles
// it before or after this call.
CRGBColor HostColor(const AttributeColor& c) {
  CRGBColor color;
  color.red = c.red, color.green = c.green, color.blue = c.blue;
  return color;
}

AttributeColor ReadColor(const YDColorPopupCtrl& popup) {
  CRGBColor color;
  popup.GetColor(color);
  AttributeColor out;
  out.red = color.red, out.green = color.green, out.blue = color.blue;
  // The colour alone does not tell whether it comes from the class, so the host is asked as well.
  // Without gSDK the colour counts as not by class.
  out.byClass = gSDK && gSDK->GetAttributeByClass(IdOf(popup), popup.GetControlID());
  return out;
}

void ShowColor(YDColorPopupCtrl& popup, const AttributeColor& color) {
  // By class, just the state is set and the colour's own components are not sent to the pop-up; an
  // ordinary colour takes the other path.
  if (color.byClass) {
    if (gSDK) gSDK->SetAttributeByClass(IdOf(popup), popup.GetControlID(), true);
    return;
  }
  popup.SetColor(HostColor(color));
}

void AddRightOf(YDDialog* dialog, YDControl& left, YDControl& right) {
  if (dialog) dialog->AddRightControl(left, right, 0, 0);
}
void AddBelowOf(YDDialog* dialog, YDControl& above, YDControl& below) {
  if (dialog) dialog->AddBelowControl(above, below, 0, 0);
}
}  // namespace

// ---- sub-views ----

bool AttributesSubView::CreatePane(YDDialog* dialog) {
  // Kept even if creating the pane fails. The arranging and aligning helpers do nothing while this
  // is null.
  fDialog = dialog;
  return fPane.CreateControl(dialog, 0);
}

void AttributesSubView::AlignEdges(std::initializer_list<YDControl*> controls, uint16_t group, int16_t mode,
                                   bool column) {
  if (!fDialog) return;
  for (YDControl* c : controls) {
    // The two modes use different calls: column alignment goes through the host by control id, the
    // other through the control's own right edge. Testing column again in the else branch keeps a
    // column request from turning into a right-edge alignment when gSDK is null.
    if (column && gSDK)
      gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
    else if (!column)
      c->AlignRightEdge(int16_t(group), mode);
  }
}

void AttributesFillSwapView::AlignLeftEdges(uint16_t group, int16_t mode) { fSwap.AlignLeftEdge(int16_t(group), mode); }
void AttributesFillSwapView::AlignExtraEdges(uint16_t group, int16_t mode) {
  if (fDialog && gSDK) gSDK->AlignControlEdge(fDialog->GetDialogID(), fSwap.GetControlID(), int16_t(group), mode);
}

bool AttributesSwapView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fSwap.CreateControl(dialog);
}

void AttributesSwapView::AddPane(YDControl* group) {
  // Called once for each sub-view's pane group, in the order of the pane's sub-view lists, so the
  // order of those lists is the order in which the host receives the panes.
  if (fDialog && group) JD_Routine967(gHostCallBack, fDialog->GetDialogID(), fSwap.GetControlID(), group->GetControlID());
}

AttributesFillSolidView::AttributesFillSolidView(ViewBasedDialog& dialog, AttributesFillSolidPresenter* presenter)
    : AttributesSubView(dialog, 72), fPresenter(presenter) {
  // The presenter stores this pointer, so the view must stay at its address for as long as the
  // presenter may call it.
  if (fPresenter) fPresenter->SetView(this);
}

bool AttributesFillSolidView::CreateControls(YDDialog* dialog) {
  // The chain stops at the first control that cannot be created, and the false travels up through
  // ShelfAttributesView::CreateControls.
  return CreatePane(dialog) && fLabel.CreateControl(dialog, DialogText(29), kLabelWidth) &&
         fColor.CreateControl(dialog, kPopupWidth);
}

void AttributesFillSolidView::AddRight(YDControl& left, YDControl& right) { AddRightOf(fDialog, left, right); }

void AttributesFillSolidView::AlignInnerRightEdges(uint16_t group, int16_t mode) {
  AlignEdges({&fPane, &fColor}, group, mode, false);
}
// The shared column takes the colour pop-up without the pane group, which is aligned by the inner
// right edges above.
void AttributesFillSolidView::AlignExtraEdges(uint16_t group, int16_t mode) {
  AlignEdges({&fColor}, group, mode, true);
}
void AttributesFillSolidView::SetHelpTexts() { fColor.SetHelpText(LoadListText(kHelpTexts, 22)); }
void AttributesFillSolidView::SetColor(const AttributeColor& color) { ShowColor(fColor, color); }

bool AttributesFillSolidView::RouteEvent(TControlID id, int32_t) {
  // False lets the caller try the next view; no focus-lost action has been fired at this point.
  if (id != fColor.GetControlID()) return false;
  // Comes before the model is changed, so that a value still being typed elsewhere in the dialog
  // is committed first.
  fOwner.FireFocusLostAction(id);
  if (fPresenter) fPresenter->OnColorChanged(ReadColor(fColor));
  return true;
}

AttributesFillPatternView::AttributesFillPatternView(ViewBasedDialog& dialog, AttributesFillPatternPresenter* presenter)
    : AttributesSubView(dialog, 73), fPresenter(presenter) {
  // As with the solid fill, the presenter keeps a plain pointer to this view.
  if (fPresenter) fPresenter->SetView(this);
}

bool AttributesFillPatternView::CreateControls(YDDialog* dialog) {
  return CreatePane(dialog) && fPatternLabel.CreateControl(dialog, DialogText(34), kLabelWidth) &&
         fPattern.CreateControl(dialog) && fForeLabel.CreateControl(dialog, DialogText(35), kLabelWidth) &&
         fFore.CreateControl(dialog, kPopupWidth) &&
         fBackLabel.CreateControl(dialog, DialogText(36), kLabelWidth) &&
         fBack.CreateControl(dialog, kPopupWidth);
}

void AttributesFillPatternView::ArrangeControls() {
  // Three rows of a label with its control to the right. Each label hangs below the label above
  // it, not below a control, so the labels form one column.
  fPane.AddFirstGroupControl(fPatternLabel);
  AddRightOf(fDialog, fPatternLabel, fPattern);
  AddBelowOf(fDialog, fPatternLabel, fForeLabel);
  AddRightOf(fDialog, fForeLabel, fFore);
  AddBelowOf(fDialog, fForeLabel, fBackLabel);
  AddRightOf(fDialog, fBackLabel, fBack);
}

void AttributesFillPatternView::AlignInnerRightEdges(uint16_t group, int16_t mode) {
  AlignEdges({&fPane, &fPattern, &fFore, &fBack}, group, mode, false);
}
void AttributesFillPatternView::AlignExtraEdges(uint16_t group, int16_t mode) {
  AlignEdges({&fPattern, &fFore, &fBack}, group, mode, true);
}
void AttributesFillPatternView::SetHelpTexts() {
  fPattern.SetHelpText(LoadListText(kHelpTexts, 6));
  fFore.SetHelpText(LoadListText(kHelpTexts, 7));
  fBack.SetHelpText(LoadListText(kHelpTexts, 8));
}

void AttributesFillPatternView::SetPattern(const AttributePattern& pattern) {
  // The pattern pop-up takes plain colours; a by-class flag in the pattern is lost here.
  fPattern.SetPattern(pattern.index, HostColor(pattern.foreground), HostColor(pattern.background));
}
void AttributesFillPatternView::SetForeColor(const AttributeColor& color) { ShowColor(fFore, color); }
void AttributesFillPatternView::SetBackColor(const AttributeColor& color) { ShowColor(fBack, color); }

bool AttributesFillPatternView::RouteEvent(TControlID id, int32_t) {
  if (id != fPattern.GetControlID() && id != fFore.GetControlID() && id != fBack.GetControlID()) return false;
  fOwner.FireFocusLostAction(id);
  // The event is claimed even without a presenter, because the control belongs to this view and no
  // other view should be asked.
  if (!fPresenter) return true;
  if (id == fPattern.GetControlID()) {
    // What the host gives no colour for stays black on white.
    int16_t index = 0;
    CRGBColor fore, back(255, 255, 255);
    fPattern.GetPattern(index, fore, back);
    AttributePattern pattern;
    pattern.index = index;
    // The last value is the by-class flag: colours that come with a pattern have none.
    pattern.foreground = {fore.red, fore.green, fore.blue, false};
    pattern.background = {back.red, back.green, back.blue, false};
    fPresenter->OnPatternChanged(pattern);
  } else if (id == fFore.GetControlID()) {
    // ReadColor may report by class here; the presenter clears that flag before it stores the
    // colour in the pattern.
    fPresenter->OnForeColorChanged(ReadColor(fFore));
  } else {
    fPresenter->OnBackColorChanged(ReadColor(fBack));
  }
  return true;
}

const AttributesFillResourceView::IDs& AttributesFillResourceView::IDsOf(FillDialogKind kind) {
  switch (kind) {
    case FillDialogKind::Hatch: return kHatch;
    case FillDialogKind::Tile: return kTile;
    case FillDialogKind::Image: return kImage;
    // Leaves the switch for the return below it, which also answers for a kind outside the
    // enumeration, so there is a result on every path.
    case FillDialogKind::Gradient: break;
  }
  return kGradient;
}

// The presenter supplies the kind, and the kind the control ids, so it must not be null here,
// unlike in the solid, pattern and pen views. The label, pop-up and button are built from fIDs.
// Members are initialised in the order the class declares them, so fIDs has to be declared ahead
// of those three.
AttributesFillResourceView::AttributesFillResourceView(ViewBasedDialog& dialog,
                                                       AttributesFillResourcePresenter* presenter)
    : AttributesSubView(dialog, IDsOf(presenter->GetKind()).pane),
      fIDs(IDsOf(presenter->GetKind())),
      fLabel(fIDs.label),
      fPopup(fIDs.popup),
      fButton(fIDs.button),
      fPresenter(presenter) {
  fPresenter->SetView(this);
}

bool AttributesFillResourceView::CreateControls(YDDialog* dialog) {
  return CreatePane(dialog) && fLabel.CreateControl(dialog, TXString(), kLabelWidth) && fPopup.Create(dialog) &&
         fButton.CreateControl(dialog, DialogText(39));
}

void AttributesFillResourceView::ArrangeControls() {
  // One row: label, pop-up, edit button, each placed to the right of the one before.
  fPane.AddFirstGroupControl(fLabel);
  AddRightOf(fDialog, fLabel, fPopup);
  AddRightOf(fDialog, fPopup, fButton);
}

void AttributesFillResourceView::SetHelpTexts() {
  fPopup.SetHelpText(LoadListText(kHelpTexts, fIDs.popupHelp));
  fButton.SetHelpText(LoadListText(kHelpTexts, fIDs.buttonHelp));
}

void AttributesFillResourceView::FillFromResourceList(int32_t listId) {
  // The presenter's Initialise calls this each time it runs; without the clearing, the entries
  // would pile up.
  fPopup.RemoveAllItems();
  fPopup.AddResourceList(listId);
}

bool AttributesFillResourceView::RouteEvent(TControlID id, int32_t eventData) {
  if (id == fPopup.GetControlID()) {
    fOwner.FireFocusLostAction(id);
    // The event data goes on unchanged, counted from 1; OnResourceChosen does the subtraction. The
    // texture pop-up of the main pane differs: there the view subtracts.
    fPresenter->OnResourceChosen(eventData);
    return true;
  }
  if (id != fButton.GetControlID()) return false;
  // The hatch button leaves a typed value uncommitted; the others commit
  // it before their dialog opens.
  if (fPresenter->GetKind() != FillDialogKind::Hatch) fOwner.FireFocusLostAction(id);
  // The answer is not needed here, since the presenter has already stored the settings if it was
  // 1.
  fPresenter->OnEditButton();
  return true;
}

AttributesPenSolidView::AttributesPenSolidView(ViewBasedDialog& dialog, AttributesPenSolidPresenter* presenter)
    : AttributesSubView(dialog, 79), fPresenter(presenter) {
  // The pointer passed here is used for showing values; events go the other way through
  // fPresenter.
  if (fPresenter) fPresenter->SetView(this);
}

bool AttributesPenSolidView::CreateControls(YDDialog* dialog) {
  return CreatePane(dialog) && fColorLabel.CreateControl(dialog, DialogText(31), kLabelWidth) &&
         fColor.CreateControl(dialog, kPopupWidth) &&
         fWeightLabel.CreateControl(dialog, DialogText(32), kLabelWidth) && fWeight.CreateControl(dialog);
}

void AttributesPenSolidView::ArrangeControls() {
  fPane.AddFirstGroupControl(fColorLabel);
  AddRightOf(fDialog, fColorLabel, fColor);
  AddBelowOf(fDialog, fColorLabel, fWeightLabel);
  AddRightOf(fDialog, fWeightLabel, fWeight);
}

void AttributesPenSolidView::AlignInnerRightEdges(uint16_t group, int16_t mode) {
  // The pane group is not in this list, whereas the solid and pattern fill views align theirs
  // along with the controls.
  AlignEdges({&fColor, &fWeight}, group, mode, false);
}
void AttributesPenSolidView::AlignExtraEdges(uint16_t group, int16_t mode) {
  AlignEdges({&fColor, &fWeight}, group, mode, true);
}
void AttributesPenSolidView::SetHelpTexts() {
  fColor.SetHelpText(LoadListText(kHelpTexts, 18));
  fWeight.SetHelpText(LoadListText(kHelpTexts, 19));
}
void AttributesPenSolidView::SetColor(const AttributeColor& color) { ShowColor(fColor, color); }
void AttributesPenSolidView::SetLineWeight(const AttributeLineWeight& weight) {
  // Same rule as ShowColor: by class sets the state and returns before the weight is sent.
  if (weight.byClass) {
    if (gSDK) gSDK->SetAttributeByClass(IdOf(fWeight), fWeight.GetControlID(), true);
    return;
  }
  fWeight.SetLineWeight(weight.weight);
}

bool AttributesPenSolidView::RouteEvent(TControlID id, int32_t) {
  if (id != fColor.GetControlID() && id != fWeight.GetControlID()) return false;
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (id == fColor.GetControlID()) {
    fPresenter->OnColorChanged(ReadColor(fColor));
    return true;
  }
  AttributeLineWeight weight;
  // Starts from the default weight, so the value is defined even if the host call writes nothing.
  int16_t chosen = weight.weight;
  JD_GetLineWeightChoice(gHostCallBack, IdOf(fWeight), fWeight.GetControlID(), &chosen);
  weight.weight = chosen;
  // A by-class weight still carries the number read above; the flag travels beside it.
  weight.byClass = gSDK && gSDK->GetAttributeByClass(IdOf(fWeight), fWeight.GetControlID());
  fPresenter->OnLineWeightChanged(weight);
  return true;
}

AttributesPenDashView::AttributesPenDashView(ViewBasedDialog& dialog, AttributesPenDashPresenter* presenter)
    : AttributesSubView(dialog, 80), fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool AttributesPenDashView::CreateControls(YDDialog* dialog) {
  return CreatePane(dialog) && fColorLabel.CreateControl(dialog, DialogText(31), kLabelWidth) &&
         fColor.CreateControl(dialog, kPopupWidth) &&
         fStyleLabel.CreateControl(dialog, DialogText(32), kLabelWidth) && fStyle.CreateControl(dialog);
}

void AttributesPenDashView::ArrangeControls() {
  fPane.AddFirstGroupControl(fColorLabel);
  AddRightOf(fDialog, fColorLabel, fColor);
  AddBelowOf(fDialog, fColorLabel, fStyleLabel);
  AddRightOf(fDialog, fStyleLabel, fStyle);
}

void AttributesPenDashView::AlignInnerRightEdges(uint16_t group, int16_t mode) {
  AlignEdges({&fColor, &fStyle}, group, mode, false);
}
void AttributesPenDashView::AlignExtraEdges(uint16_t group, int16_t mode) {
  AlignEdges({&fColor, &fStyle}, group, mode, true);
}
void AttributesPenDashView::SetHelpTexts() {
  fColor.SetHelpText(LoadListText(kHelpTexts, 20));
  fStyle.SetHelpText(LoadListText(kHelpTexts, 21));
}
void AttributesPenDashView::SetColor(const AttributeColor& color) { ShowColor(fColor, color); }
void AttributesPenDashView::SetLineStyle(const AttributeLineStyle& style) {
  // By class covers the whole style: neither the dash nor the weight is sent to the control in
  // that case.
  if (style.byClass) {
    if (gSDK) gSDK->SetAttributeByClass(IdOf(fStyle), fStyle.GetControlID(), true);
    return;
  }
  fStyle.SetLineAttribs(style.dashNumber, style.weight);
}

bool AttributesPenDashView::RouteEvent(TControlID id, int32_t) {
  if (id != fColor.GetControlID() && id != fStyle.GetControlID()) return false;
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (id == fColor.GetControlID()) {
    fPresenter->OnColorChanged(ReadColor(fColor));
    return true;
  }
  int32_t dash = 0;
  int16_t weight = 0;
  // One control yields both values, so dash and weight reach the presenter together in a single
  // style.
  fStyle.GetLineAttribs(dash, weight);
  AttributeLineStyle style;
  style.dashNumber = dash, style.weight = weight;
  style.byClass = gSDK && gSDK->GetAttributeByClass(IdOf(fStyle), fStyle.GetControlID());
  fPresenter->OnLineStyleChanged(style);
  return true;
}

// ---- construction groups ----

AttributesConstructionGroupView::AttributesConstructionGroupView(ViewBasedDialog& dialog,
                                                                 AttributesConstructionGroupPresenter* presenter,
                                                                 int16_t width, int16_t height, int16_t third)
    : fHeader(dialog, 42, 43, 44), fListView(-1, fList), fPresenter(presenter), fSize{width, height, third} {
  // The list view was built with dialog id -1, as there is no dialog yet; CreateControls puts the
  // real id in.
  if (fPresenter) fPresenter->SetView(this);
}

bool AttributesConstructionGroupView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The header is created before the list, and a failure of either leaves fListView with its -1.
  if (!fHeader.CreateControl(dialog, DialogText(37), true) || !fList.CreateControl(dialog, fSize[0], fSize[1]))
    return false;
  // The list's cells are found by the dialog the list now lives in.
  fListView = AttributesConstructionGroupListView(dialog->GetDialogID(), fList);
  return true;
}

void AttributesConstructionGroupView::AlignRightEdges(uint16_t group, int16_t mode) {
  fHeader.AlignRightEdges(int16_t(group), mode);
  fList.AlignRightEdge(int16_t(group), mode);
}
void AttributesConstructionGroupView::AlignBottomEdges(uint16_t group, int16_t mode) {
  fHeader.AlignBottomEdge(int16_t(group), mode);
  fList.AlignBottomEdge(int16_t(group), mode);
}
void AttributesConstructionGroupView::SetEdgeBindings(bool l, bool, bool t, bool b) {
  // The right binding is false for list and header whatever the caller passes; left, top and
  // bottom are taken over.
  fList.SetEdgeBinding(l, false, t, b);
  fHeader.SetEdgeBindings(l, false, t, b);
}
void AttributesConstructionGroupView::SetHelpTexts() { fList.SetHelpText(LoadListText(kHelpTexts, 1)); }

bool AttributesConstructionGroupView::RouteListEvent(TControlID id, bool negativeItemCode) {
  if (id != fList.GetControlID()) return false;
  // The selection is read from the list at the time of the event, -1 without a chosen row. With a
  // negative item code the presenter ignores the group but still sends its notice.
  if (fPresenter) fPresenter->OnListEvent(fListView.SelectedGroup(), negativeItemCode);
  return true;
}

// ---- the pane ----

ShelfAttributesView::ShelfAttributesView(ViewBasedDialog& dialog, ShelfAttributesPresenter* presenter)
    : fOwner(dialog), fPresenter(presenter), fHeader(dialog, 39, 40, 41) {
  if (fPresenter) fPresenter->SetView(this);
}

bool ShelfAttributesView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The label column takes the widest of the pane's label texts, at least 9
  // characters, and one more.
  int16_t labels = 9;
  // Texts 27 to 33 are measured, which include labels used in the sub-views. If the longest has 12
  // characters, the column becomes 13 wide; if none is longer than 9, it becomes 10.
  const FurnitureSettingsDialogStringResLoader texts;
  for (int16_t i = 27; i <= 33; ++i) texts.MaxTextLength(labels, i);
  ++labels;
  if (!fPane.CreateControl(dialog, 0) || !fHeader.CreateControl(dialog, DialogText(26), true) ||
      !fClassLabel.CreateControl(dialog, DialogText(27), labels) || !fClass.CreateControl(dialog, 24) ||
      !fFillLabel.CreateControl(dialog, DialogText(28), labels) ||
      !fFill.CreateControl(dialog, 24, false, 0) ||
      !fPenLabel.CreateControl(dialog, DialogText(30), labels) || !fPen.CreateControl(dialog, 24, false, 0) ||
      !fTextureLabel.CreateControl(dialog, DialogText(33), labels) ||
      !fTextureMode.CreateControl(dialog, 24, false, 0) || !fTexture.Create(dialog))
    return false;
  // The group list, the two swaps and the preview are optional, and a null one is skipped.
  for (DialogView* v : std::initializer_list<DialogView*>{fGroups, fFillSwap, fPenSwap, fPreview})
    if (v && !v->CreateControls(dialog)) return false;
  // The entries of the fill and pen lists are used without a null check, here and in the methods
  // below, so a null must not be put into them.
  for (AttributesSubView* v : fFillViews)
    if (!v->CreateControls(dialog)) return false;
  for (AttributesSubView* v : fPenViews)
    if (!v->CreateControls(dialog)) return false;
  return true;
}

void ShelfAttributesView::ArrangeControls() {
  // Groups on the left; class, fill with its sub-panes, pen with its
  // sub-panes and texture to their right; the symbol preview beside them.
  if (fGroups) {
    fGroups->ArrangeControls();
    // One control starts the pane and the others are placed relative to it: the group list when
    // there is one, otherwise the header.
    fPane.AddFirstGroupControl(*fGroups->GetMainControl());
    AddRightOf(fDialog, *fGroups->GetMainControl(), fHeader);
  } else {
    fPane.AddFirstGroupControl(fHeader);
  }
  fHeader.AddFirstGroupControl(fClassLabel);
  AddRightOf(fDialog, fClassLabel, fClass);
  AddBelowOf(fDialog, fClassLabel, fFillLabel);
  AddRightOf(fDialog, fFillLabel, fFill);
  // Tracks the lowest control placed so far in the label column. The pen label goes below the fill
  // swap if there is one and below the fill label if not; the texture label follows the pen in the
  // same way.
  YDControl* last = &fFillLabel;
  if (fFillSwap) {
    AddBelowOf(fDialog, fFillLabel, *fFillSwap->GetMainControl());
    last = fFillSwap->GetMainControl();
    for (AttributesSubView* v : fFillViews) {
      // Each sub-view lays out its own controls inside its pane before the pane is handed to the
      // swap. Without a swap the sub-views are not arranged at all.
      v->ArrangeControls();
      fFillSwap->AddPane(v->GetPaneControl());
    }
  }
  AddBelowOf(fDialog, *last, fPenLabel);
  AddRightOf(fDialog, fPenLabel, fPen);
  last = &fPenLabel;
  if (fPenSwap) {
    AddBelowOf(fDialog, fPenLabel, *fPenSwap->GetMainControl());
    last = fPenSwap->GetMainControl();
    for (AttributesSubView* v : fPenViews) {
      v->ArrangeControls();
      fPenSwap->AddPane(v->GetPaneControl());
    }
  }
  AddBelowOf(fDialog, *last, fTextureLabel);
  AddRightOf(fDialog, fTextureLabel, fTextureMode);
  // The thumbnail pop-up has no label of its own and sits under the mode chooser, in the column of
  // the choosers.
  AddBelowOf(fDialog, fTextureMode, fTexture);
  if (fPreview) {
    fPreview->ArrangeControls();
    AddRightOf(fDialog, fHeader, *fPreview->GetMainControl());
  }
}

void ShelfAttributesView::AlignOwnControls() {
  // Alignment group numbers are handed out by ViewBasedDialog. With no dialog, or one of another
  // type, there is no number to use and the controls stay unaligned.
  auto* dialog = dynamic_cast<ViewBasedDialog*>(fDialog);
  if (!dialog) return;
  // Fill and pen each get a group of their own: the fill sub-views line up with the fill swap, the
  // pen sub-views with the pen swap.
  const uint16_t fill = dialog->NextAlignmentGroup(), pen = dialog->NextAlignmentGroup();
  for (AttributesSubView* v : fFillViews) v->AlignInnerRightEdges(fill, 0);
  for (AttributesSubView* v : fPenViews) v->AlignInnerRightEdges(pen, 0);
  if (fFillSwap) fFillSwap->AlignInnerRightEdges(fill, 0);
  if (fPenSwap) fPenSwap->AlignInnerRightEdges(pen, 0);
  // A third group ties the sub-view controls to the pane's own choosers, across fill and pen. It
  // uses mode 1, where the two groups above use mode 0.
  const uint16_t column = dialog->NextAlignmentGroup();
  for (AttributesSubView* v : fFillViews) v->AlignExtraEdges(column, 1);
  for (AttributesSubView* v : fPenViews) v->AlignExtraEdges(column, 1);
  if (fFillSwap) fFillSwap->AlignExtraEdges(column, 1);
  if (gSDK)
    for (YDControl* c : std::initializer_list<YDControl*>{&fClass, &fFill, &fPen, &fTextureMode, &fTexture})
      gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(column), 1);
}

void ShelfAttributesView::AlignRightEdges(uint16_t group, int16_t mode) {
  fPane.AlignRightEdge(int16_t(group), mode);
  // The preview stands rightmost, so it follows the pane's right edge; the group list on the left
  // does not take part.
  if (fPreview) fPreview->AlignRightEdges(group, mode);
}

void ShelfAttributesView::AlignBottomEdges(uint16_t group, int16_t mode) {
  fPane.AlignBottomEdge(int16_t(group), mode);
  // The group list is the part that follows the pane's bottom edge; the header and the choosers
  // are left out.
  if (fGroups) fGroups->AlignBottomEdges(group, mode);
}

void ShelfAttributesView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fPane.SetEdgeBinding(l, r, t, b);
  if (fGroups) fGroups->SetEdgeBindings(l, r, t, b);
  // The header is bound at left and top at most, whatever is asked for right and bottom. The group
  // list gets all four flags and drops the right one itself.
  fHeader.SetEdgeBindings(l, false, t, false);
}

void ShelfAttributesView::SetHelpTexts() {
  fClass.SetHelpText(LoadListText(kHelpTexts, 2));
  fFill.SetHelpText(LoadListText(kHelpTexts, 3));
  fPen.SetHelpText(LoadListText(kHelpTexts, 4));
  fTextureMode.SetHelpText(LoadListText(kHelpTexts, 5));
  fTexture.SetHelpText(LoadListText(kHelpTexts, 17));
  for (DialogView* v : std::initializer_list<DialogView*>{fGroups, fPreview})
    if (v) v->SetHelpTexts();
  for (AttributesSubView* v : fFillViews) v->SetHelpTexts();
  for (AttributesSubView* v : fPenViews) v->SetHelpTexts();
}

void ShelfAttributesView::FillChoices() {
  // Each entry names a chooser, its text list and the number of texts: the fill chooser gets texts
  // 1 to 8 of list 11018. A style added to a list needs its count raised here.
  const std::pair<YDPullDownMenuCtrl*, std::pair<int16_t, int16_t>> lists[] = {
      {&fFill, {kFillStyles, 8}}, {&fPen, {kPenStyles, 4}}, {&fTextureMode, {kTextureModes, 3}}};
  for (const auto& entry : lists) {
    YDPullDownMenuCtrl* pull = entry.first;
    const int16_t list = entry.second.first, count = entry.second.second;
    // Cleared first, so filling again does not double the items. Adding in text order makes the
    // item positions follow the text numbers.
    pull->DeleteAllItems();
    for (int16_t i = 1; i <= count; ++i) pull->AddItem(LoadListText(list, i));
  }
}

void ShelfAttributesView::SetTextureList(int32_t listId) {
  // The thumbnails are filled once per list.
  if (listId == fTextureListId) return;
  // The old thumbnails go before the new list's are added, so the pop-up holds one list at a time.
  fTextureListId = listId;
  fTexture.RemoveAllItems();
  fTexture.AddResourceList(listId);
}

void ShelfAttributesView::EnableChoosers(bool enable) {
  // The texture pop-up is not among these four and keeps its state.
  for (YDControl* c : std::initializer_list<YDControl*>{&fClass, &fFill, &fPen, &fTextureMode}) c->Enable(enable);
}

void ShelfAttributesView::AddClassEntry(const TXString& text) {
  // Every refresh asks for the entry. Added each time, it would stand in the
  // chooser once more after every refresh (choosing a row refreshes), so it
  // goes in once.
  int64_t index = 0;
  // FindChoice wants a place for the position, which is not used further. An empty text, one
  // already present, or a missing host or dialog ends the call without an entry.
  if (text.IsEmpty() || fClass.FindChoice(text, index) || !gSDK || !fDialog) return;
  gSDK->AddChoiceWithImage(fDialog->GetDialogID(), fClass.GetControlID(), text, TXString());
}

// Without an item code the event counts as not negative, so in the group list it is taken as a
// choice of a row.
bool ShelfAttributesView::RouteEvent(TControlID id, int32_t eventData) { return RouteEvent(id, eventData, false); }

// The pane's own five controls first, then its sub-views: the solid fill,
// the two pens, the other fills, the group list last. Its symbol preview is
// the dialog's to route, before any pane.
bool ShelfAttributesView::RouteEvent(TControlID id, int32_t eventData, bool negativeItemCode) {
  if (RouteOwnEvent(id, eventData)) return true;
  std::vector<AttributesSubView*> subViews;
  // The first two fill views go ahead of the pens and the rest after them. With six fills and two
  // pens the order is fills 0 and 1, pens 0 and 1, then fills 2 to 5.
  for (size_t i = 0; i < fFillViews.size() && i < 2; ++i) subViews.push_back(fFillViews[i]);
  subViews.insert(subViews.end(), fPenViews.begin(), fPenViews.end());
  for (size_t i = 2; i < fFillViews.size(); ++i) subViews.push_back(fFillViews[i]);
  for (AttributesSubView* v : subViews)
    if (v->RouteEvent(id, eventData)) return true;
  // The group list is the one part that needs the item code. Without a list the event stays
  // unclaimed and the caller gets false.
  return fGroups && fGroups->RouteListEvent(id, negativeItemCode);
}

bool ShelfAttributesView::RouteOwnEvent(TControlID id, int32_t eventData) {
  if (id != fClass.GetControlID() && id != fFill.GetControlID() && id != fPen.GetControlID() &&
      id != fTextureMode.GetControlID() && id != fTexture.GetControlID())
    return false;
  // Reached for the pane's own five controls alone, so an event that belongs to a sub-view does
  // not fire the action here and then again there.
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (id == fClass.GetControlID()) {
    TXString name;
    fClass.GetSelectedClassName(name);
    // Name and position are both passed on, so the presenter can tell entries apart by either.
    fPresenter->OnClassChosen(name, fClass.GetSelectedIndex());
  } else if (id == fFill.GetControlID()) {
    fPresenter->OnFillStyleChosen(fFill.GetSelectedIndex());
  } else if (id == fPen.GetControlID()) {
    fPresenter->OnPenStyleChosen(fPen.GetSelectedIndex());
  } else if (id == fTextureMode.GetControlID()) {
    fPresenter->OnTextureModeChosen(fTextureMode.GetSelectedIndex());
  } else {
    fPresenter->OnTextureChosen(eventData - 1);  // the host counts entries from 1
  }
  return true;
}

}  // namespace Shelving
