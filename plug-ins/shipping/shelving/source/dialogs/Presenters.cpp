#include "Presenters.h"

namespace Shelving {

void DialogPresenter::Finish() { FinishAll(fChildren); }

void DialogPresenter::AddObserver(DialogPresenter* observer) {
  if (observer) fObservers.push_back(observer);
}
void DialogPresenter::NotifyModelChanged(const PresenterUpdateNotice& notice) {
  for (DialogPresenter* p : fObservers) p->OnModelChanged(notice);
}
void DialogPresenter::NotifySecondary() {
  for (DialogPresenter* p : fObservers) p->OnSecondaryNotification();
}
void DialogPresenter::NotifyTertiary() {
  for (DialogPresenter* p : fObservers) p->OnTertiaryNotification();
}
void DialogPresenter::NotifyChildrenModelChanged(const PresenterUpdateNotice& notice) {
  for (DialogPresenter* p : fChildren) p->OnModelChanged(notice);
}

void UpdateAll(const std::vector<DialogPresenter*>& list) {
  for (DialogPresenter* p : list) p->UpdateView();
}
void FinishAll(const std::vector<DialogPresenter*>& list) {
  for (DialogPresenter* p : list) p->Finish();
}

void ViewBasedDialog::FireFocusLostAction(int32_t arg) {
  if (!fFocusLost) return;
  std::unique_ptr<FocusLostAction> action = std::move(fFocusLost);
  action->Run(arg);
}

void DialogView::FireFocusLostAction(int32_t arg) {
  if (auto* dialog = dynamic_cast<ViewBasedDialog*>(fDialog)) dialog->FireFocusLostAction(arg);
}

}  // namespace Shelving
