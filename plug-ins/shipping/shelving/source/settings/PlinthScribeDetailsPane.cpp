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
  for (DialogView* v : {fPlinthDetails, fScribeDetails, fSymbolPreview})
    if (v && !v->CreateControls(dialog)) return false;
  return true;
}

}  // namespace Shelving
