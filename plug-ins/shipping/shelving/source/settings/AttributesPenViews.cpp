/*
 * Carries solid and dash pen values between an attributes model and the view that edits them.
 * Initialise fills the view from the model, while the change handlers store a choice in the model
 * first and then notify the children, so that these find the new value there. View and model are
 * optional raw pointers, and a missing one turns the calls that need it into no-ops.
 */
#include "AttributesPenViews.h"

namespace Shelving {

void AttributesPenSolidPresenter::Initialise() {
  if (!fView || !fModel) return;
  fView->SetColor(fModel->GetSolidPenColor());
  fView->SetLineWeight(fModel->GetSolidPenWeight());
}

// Needs the view alone, so the controls can be greyed out before a model is set.
void AttributesPenSolidPresenter::SetEnabled(bool enabled) {
  if (!fView) return;
  fView->EnableLineWeight(enabled);
  fView->EnableColor(enabled);
}

void AttributesPenSolidPresenter::OnColorChanged(const AttributeColor& color) {
  if (!fModel) return;
  fModel->SetSolidPenColor(color);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void AttributesPenSolidPresenter::OnLineWeightChanged(const AttributeLineWeight& weight) {
  if (!fModel) return;
  fModel->SetSolidPenWeight(weight);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void AttributesPenDashPresenter::Initialise() {
  if (!fView || !fModel) return;
  fView->SetColor(fModel->GetDashPenColor());
  fView->SetLineStyle(fModel->GetDashLineStyle());
}

void AttributesPenDashPresenter::SetEnabled(bool enabled) {
  if (!fView) return;
  fView->EnableColor(enabled);
  fView->EnableLineStyle(enabled);
}

void AttributesPenDashPresenter::OnColorChanged(const AttributeColor& color) {
  if (!fModel) return;
  fModel->SetDashPenColor(color);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void AttributesPenDashPresenter::OnLineStyleChanged(const AttributeLineStyle& style) {
  if (!fModel) return;
  fModel->SetDashLineStyle(style);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

}  // namespace Shelving
