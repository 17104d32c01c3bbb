/*
 * Joins the plinth details, the scribe details and the symbol preview in one swap pane of the
 * settings dialog. The presenter relays to its children, while the view drives up to three
 * sub-views that are set from outside and may be null. CreateControls stores the dialog that the
 * layout and alignment methods use later, so it has to run before them.
 */
#include "PlinthScribeDetailsPane.h"

using YDFC::YDUI::YDDialog;

namespace Shelving {

void PlinthScribeDetailsSwapPanePresenter::UpdateView() {
  for (DialogPresenter* child : fChildren) child->UpdateView();
}

void PlinthScribeDetailsSwapPanePresenter::OnModelChanged(const PresenterUpdateNotice& notice) {
  for (DialogPresenter* child : fChildren) child->OnModelChanged(notice);
}

void PlinthScribeDetailsSwapPanePresenter::SetActive(bool active) {
  for (DialogPresenter* child : fChildren) child->SetActive(active);
}

PlinthScribeDetailsSwapPaneView::PlinthScribeDetailsSwapPaneView(PlinthScribeDetailsSwapPanePresenter* presenter)
    : fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool PlinthScribeDetailsSwapPaneView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  if (!fPlinthGroup.CreateControl(dialog, TXString(), true) || !fScribeGroup.CreateControl(dialog, TXString(), true) ||
      !fPane.CreateControl(dialog, 0))
    return false;
  // A sub-view that was not set is skipped and does not count as a failure.
  for (DialogView* v : {fPlinthDetails, fScribeDetails, fSymbolPreview})
    if (v && !v->CreateControls(dialog)) return false;
  return true;
}

void PlinthScribeDetailsSwapPaneView::ArrangeControls() {
  // Each sub-view lays out its own controls first; below, its main control is placed as one block.
  for (DialogView* v : {fPlinthDetails, fScribeDetails, fSymbolPreview})
    if (v) v->ArrangeControls();
  fPane.AddFirstGroupControl(fPlinthGroup);
  if (!fDialog) return;
  fDialog->AddBelowControl(fPlinthGroup, fScribeGroup, 0, 0);
  if (fPlinthDetails && fPlinthDetails->GetMainControl()) fPlinthGroup.AddFirstGroupControl(*fPlinthDetails->GetMainControl());
  if (fScribeDetails && fScribeDetails->GetMainControl()) fScribeGroup.AddFirstGroupControl(*fScribeDetails->GetMainControl());
  if (fSymbolPreview && fSymbolPreview->GetMainControl())
    fDialog->AddRightControl(fPlinthGroup, *fSymbolPreview->GetMainControl(), 4, 0);
}

void PlinthScribeDetailsSwapPaneView::AlignRightEdges(uint16_t group, int16_t mode) {
  fPane.AlignRightEdge(int16_t(group), mode);
  if (fSymbolPreview) fSymbolPreview->AlignRightEdges(group, mode);
  // Alignment group numbers come from ViewBasedDialog. In a dialog of another type just the pane
  // and the preview are aligned, and the two groups keep their own widths.
  auto* owner = dynamic_cast<ViewBasedDialog*>(fDialog);
  if (!owner) return;
  // The two groups and their views share one right edge of their own.
  const uint16_t inner = owner->NextAlignmentGroup();
  fPlinthGroup.AlignRightEdge(int16_t(inner), mode);
  fScribeGroup.AlignRightEdge(int16_t(inner), mode);
  for (DialogView* v : {fPlinthDetails, fScribeDetails})
    if (v) v->AlignRightEdges(inner, mode);
}

void PlinthScribeDetailsSwapPaneView::AlignExtraEdges(uint16_t group, int16_t mode) {
  for (DialogView* v : {fPlinthDetails, fScribeDetails})
    if (v) v->AlignExtraEdges(group, mode);
}

void PlinthScribeDetailsSwapPaneView::AlignOwnControls() {
  // Draws a new group number on each call, so the fields of both views share a number that no
  // caller has to supply.
  auto* owner = dynamic_cast<ViewBasedDialog*>(fDialog);
  if (owner) AlignExtraEdges(owner->NextAlignmentGroup(), 1);
}

void PlinthScribeDetailsSwapPaneView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fPane.SetEdgeBinding(l, r, t, b);
  // The caller's bindings apply to the pane alone. The groups stay tied to the left and top, while
  // the preview is tied on all four sides.
  fPlinthGroup.SetEdgeBinding(true, false, true, false);
  fScribeGroup.SetEdgeBinding(true, false, true, false);
  if (fSymbolPreview) fSymbolPreview->SetEdgeBindings(true, true, true, true);
}

void PlinthScribeDetailsSwapPaneView::SetHelpTexts() {
  for (DialogView* v : {fPlinthDetails, fScribeDetails, fSymbolPreview})
    if (v) v->SetHelpTexts();
}

// The scribe's controls, then the plinth's; the symbol preview is the
// dialog's to route, before any pane.
bool PlinthScribeDetailsSwapPaneView::RouteEvent(TControlID id, int32_t eventData) {
  // The cast gives null both for a sub-view that was not set and for one that takes no routed
  // events, so either is passed over.
  for (DialogView* v : {fScribeDetails, fPlinthDetails})
    if (auto* routed = dynamic_cast<IRoutedView*>(v); routed && routed->RouteEvent(id, eventData)) return true;
  return false;
}

}  // namespace Shelving
