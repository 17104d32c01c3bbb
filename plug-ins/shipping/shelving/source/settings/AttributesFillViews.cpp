/*
 * Moves fill values between the attributes model and the fill sub-views. Initialise shows what the
 * model holds, the On... methods write a user's change into the model, and most of them then
 * notify the children. The pattern presenter also keeps its three pop-ups in step with one
 * another, while the resource presenter reaches its model through the name getter and setter it
 * was built with. Model and view may both be absent, and the methods then skip the part they
 * cannot do.
 */
#include "AttributesFillViews.h"

namespace Shelving {

namespace {
// Works on a copy, so the caller's colour keeps its by-class state.
AttributeColor Plain(AttributeColor c) {
  c.byClass = false;
  return c;
}
}  // namespace

void AttributesFillSolidPresenter::Initialise() {
  if (fView && fModel) fView->SetColor(fModel->GetSolidFillColor());
}

void AttributesFillSolidPresenter::SetEnabled(bool enabled) {
  if (fView) fView->EnableColor(enabled);
}

void AttributesFillSolidPresenter::OnColorChanged(const AttributeColor& color) {
  if (!fModel) return;
  fModel->SetSolidFillColor(color);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

// Uses fView unchecked; both callers test it first.
void AttributesFillPatternPresenter::ShowColours(const AttributePattern& pattern) {
  fView->SetForeColor(Plain(pattern.foreground));
  fView->SetBackColor(Plain(pattern.background));
}

void AttributesFillPatternPresenter::Initialise() {
  if (!fView || !fModel) return;
  AttributePattern pattern = fModel->GetPattern();
  fView->SetPattern(pattern);
  ShowColours(pattern);
}

void AttributesFillPatternPresenter::SetEnabled(bool enabled) {
  if (!fView) return;
  fView->EnableBackColor(enabled);
  fView->EnableForeColor(enabled);
  fView->EnablePattern(enabled);
}

void AttributesFillPatternPresenter::OnPatternChanged(const AttributePattern& pattern) {
  if (!fModel) return;
  fModel->SetPattern(pattern);
  // A new pattern can bring other colours, so both colour pop-ups are set again, from what the
  // model now holds.
  if (fView) ShowColours(fModel->GetPattern());
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void AttributesFillPatternPresenter::OnForeColorChanged(const AttributeColor& color) {
  if (!fModel) return;
  // The model takes a pattern as a whole. Reading it first keeps the index and the other colour
  // when one colour changes.
  AttributePattern pattern = fModel->GetPattern();
  pattern.foreground = Plain(color);
  fModel->SetPattern(pattern);
  // The pattern pop-up draws with both colours and has to follow; the colour pop-up already shows
  // the choice.
  if (fView) fView->SetPattern(pattern);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void AttributesFillPatternPresenter::OnBackColorChanged(const AttributeColor& color) {
  if (!fModel) return;
  AttributePattern pattern = fModel->GetPattern();
  pattern.background = Plain(color);
  fModel->SetPattern(pattern);
  if (fView) fView->SetPattern(pattern);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void AttributesFillResourcePresenter::Initialise() {
  if (!fView || !fModel) return;
  fView->FillFromResourceList(fList->GetListId());
  // Stays 0 when the model has no name, which selects the entry whose name is stored just below.
  int32_t index = 0;
  if (((*fModel).*fGet)().IsEmpty()) {
    TXString first = fList->GetItemName(0);
    ((*fModel).*fSet)(first);
    if (!first.IsEmpty()) fList->ImportByName(first);
  } else {
    index = fList->FindIndex(((*fModel).*fGet)());
  }
  // An index outside the list, as with an empty one, selects nothing.
  if (fList->IsValidIndex(index)) fView->SelectResource(index);
  fView->EnableEditButton(!fList->IsEmpty());
}

// Item 3 imports list index 2; the name Import returns is what the model keeps.
void AttributesFillResourcePresenter::OnResourceChosen(int32_t item) {
  if (!fModel) return;
  ((*fModel).*fSet)(fList->Import(item - 1));
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

int32_t AttributesFillResourcePresenter::OnEditButton() {
  if (!fModel) return 0;
  // The contextual help of the four dialogs: entries 5 to 8 of list 11004.
  switch (fKind) {
    case FillDialogKind::Gradient: {
      FillGradientSettings settings = fModel->GetGradientSettings();
      const int32_t result = RunFillGradientSettingsDialog(settings, 5);
      if (result == 1) fModel->SetGradientSettings(settings);
      return result;
    }
    case FillDialogKind::Image: {
      FillImageSettings settings = fModel->GetImageSettings();
      const int32_t result = RunFillImageSettingsDialog(settings, 7);
      if (result == 1) fModel->SetImageSettings(settings);
      return result;
    }
    case FillDialogKind::Hatch:
    case FillDialogKind::Tile: {
      // Hatch and tile share one settings type and one dialog; this flag picks the getter, the
      // setter and the help entry, 8 for tile and 6 for hatch.
      const bool tile = fKind == FillDialogKind::Tile;
      FillHatchSettings settings = tile ? fModel->GetTileSettings() : fModel->GetHatchSettings();
      const int32_t result = RunFillHatchSettingsDialog(fKind, settings, tile ? 8 : 6);
      if (result == 1) tile ? fModel->SetTileSettings(settings) : fModel->SetHatchSettings(settings);
      return result;
    }
  }
  return 0;
}

}  // namespace Shelving
