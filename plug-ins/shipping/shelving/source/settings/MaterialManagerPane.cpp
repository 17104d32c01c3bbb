/*
 * Applies the material manager's state to a furniture model and builds the pane in which it is
 * edited. The presenter does the applying; the view frames up to five child views with a pane and
 * a group, and forwards creation, layout, alignment and events to them. A child may be absent, and
 * is then skipped. CreateControls stores the dialog that arranging and right alignment use later,
 * so it has to run first.
 */
#include "MaterialManagerPane.h"

#include "FurnitureModel.h"

namespace Shelving {

// The dependants finish first, so that whatever they still change in the manager reaches the
// model.
void CabinetMaterialManagerSwapPanePresenter::Finish() {
  FinishAll(fDependants);
  ApplyMaterials();
}

// Needs both the manager and the model to be set.
void CabinetMaterialManagerSwapPanePresenter::ApplyMaterials() { fManager->ApplyToFurnitureModel(*fModel); }

// Textures are cleared before applying, so the model is given the manager's state without the
// unused ones. Finish does not clear them.
void CabinetMaterialManagerSwapPanePresenter::RefreshAndApplyMaterials() {
  fManager->ClearUnusedTextures();
  ApplyMaterials();
}

CabinetMaterialManagerSwapPaneView::CabinetMaterialManagerSwapPaneView(ViewBasedDialog& dialog,
                                                                       CabinetMaterialManagerSwapPanePresenter* presenter)
    : fPresenter(presenter), fGroup(TControlID(dialog.NextControlID())) {
  if (fPresenter) fPresenter->SetView(this);
}

// Stops at the first control that fails, leaving the later ones uncreated. An absent child counts
// as success.
bool CabinetMaterialManagerSwapPaneView::CreateControls(YDFC::YDUI::YDDialog* dialog) {
  fDialog = dialog;
  if (!fPane.CreateControl(dialog, 1) || !fGroup.CreateControl(dialog, TXString(), false)) return false;
  if (fSets && !fSets->CreateControls(dialog)) return false;
  if (fSearchAndReplace && !fSearchAndReplace->CreateControls(dialog)) return false;
  // The settings dialog's list is 45 lines high.
  if (fList && !fList->CreateControls(dialog, 45)) return false;
  if (fDetails && !fDetails->CreateControls(dialog)) return false;
  return !fLogo || fLogo->CreateControls(dialog);
}

void CabinetMaterialManagerSwapPaneView::ArrangeControls() {
  fPane.AddFirstGroupControl(fGroup);
  if (fSets) {
    // Children are arranged internally before they are attached to their neighbours.
    fSets->ArrangeControls(-4);
    fSets->AddToGroupAsFirst(fGroup);
  }
  if (fSearchAndReplace) {
    fSearchAndReplace->ArrangeControls();
    // Without sets, the search and replace takes their place as the group's first member.
    if (fSets)
      fSets->AddViewBelow(*fSearchAndReplace, 0, 0);
    else
      fSearchAndReplace->AddToGroupAsFirst(fGroup);
  }
  // The list hangs below the group, not inside it.
  if (fList && fDialog) {
    fList->ArrangeControls();
    fDialog->AddBelowControl(fGroup, *fList->GetMainControl(), 0, 0);
  }
  if (fDetails) {
    fDetails->ArrangeControls();
    // The details get their place from the list alone.
    if (fList) fList->AddViewToRight(*fDetails, 4, 0);
  }
  if (fLogo && fDialog) {
    fLogo->ArrangeControls();
    fDialog->AddRightControl(fGroup, *fLogo->GetMainControl(), 0, 0);
  }
}

void CabinetMaterialManagerSwapPaneView::AlignOwnControls() {
  // The spelled-out list type converts the pointers to their common base, which a plain braced
  // list of differing pointer types could not deduce.
  for (DialogView* v : std::initializer_list<DialogView*>{fSets, fSearchAndReplace, fList, fDetails, fLogo})
    if (v) v->AlignOwnControls();
}

// Splits the pane into two columns with an alignment group each. If the dialog hands out 8 and
// then 9, search and list align in 8, details and sets in 9, and the logo stays in the group
// passed in. With another kind of dialog, all share that group. The mode reaches only the pane.
void CabinetMaterialManagerSwapPaneView::AlignRightEdges(uint16_t group, int16_t mode) {
  fPane.AlignRightEdge(int16_t(group), mode);
  auto* dialog = dynamic_cast<ViewBasedDialog*>(fDialog);
  const uint16_t left = dialog ? dialog->NextAlignmentGroup() : group;
  const uint16_t right = dialog ? dialog->NextAlignmentGroup() : group;
  if (fSearchAndReplace) fSearchAndReplace->AlignRightEdges(left, 0);
  if (fList) fList->AlignRightEdges(left, 0);
  if (fDetails) fDetails->AlignRightEdges(right, 0);
  if (fSets) fSets->AlignRightEdges(right, 0);
  if (fLogo) fLogo->AlignRightEdges(group, 1);
}

// The logo takes no part in bottom alignment.
void CabinetMaterialManagerSwapPaneView::AlignBottomEdges(uint16_t group, int16_t mode) {
  fPane.AlignBottomEdge(int16_t(group), mode);
  for (DialogView* v : std::initializer_list<DialogView*>{fSets, fSearchAndReplace, fList, fDetails})
    if (v) v->AlignBottomEdges(group, mode);
}

// The caller's flags govern the pane and the list; the other children have fixed bindings whatever
// is passed.
void CabinetMaterialManagerSwapPaneView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fPane.SetEdgeBinding(l, r, t, b);
  if (fSearchAndReplace) fSearchAndReplace->SetEdgeBindings(true, true, true, false);
  // The sets sit above the list: asked for left, right and top.
  if (fSets) fSets->SetEdgeBindings(true, true, true, false);
  if (fList) fList->SetEdgeBindings(l, r, t, b);
  if (fDetails) fDetails->SetEdgeBindings(false, true, true, true);
  if (fLogo) fLogo->SetEdgeBindings(false, true, true, false);
}

void CabinetMaterialManagerSwapPaneView::SetHelpTexts() {
  for (DialogView* v : std::initializer_list<DialogView*>{fSets, fSearchAndReplace, fList, fDetails, fLogo})
    if (v) v->SetHelpTexts();
}

// After the list (its own event, with the item code's sign): the details,
// the search and replace, the sets.
bool CabinetMaterialManagerSwapPaneView::RouteEvent(TControlID id, int32_t eventData) {
  // The first child to handle the event ends the search; false means none of the three did.
  if (fDetails && fDetails->RouteEvent(id, eventData)) return true;
  if (fSearchAndReplace && fSearchAndReplace->RouteEvent(id, eventData)) return true;
  return fSets && fSets->RouteEvent(id, eventData);
}

}  // namespace Shelving
