/*
 * Passes calls along lists of presenters, applies edge bindings, places views beside or inside
 * each other and keeps the one deferred commit of a dialog. Presenter calls run synchronously in
 * list order. A view reaches layout and commit through its stored dialog, so before that is set
 * the placing calls beside or below do nothing and a commit stays with the view.
 */
#include "Presenters.h"

#include "FurnitureControls.h"

namespace Shelving {

// Goes down the whole tree, as a child that does not override this finishes its own children in
// turn. Observers are not reached.
void DialogPresenter::Finish() { FinishAll(fChildren); }

void DialogPresenter::AddObserver(DialogPresenter* observer) {
  // Nulls are dropped here because the notify loops call each entry unchecked. An observer must
  // not be added to this presenter during a notice: growing the vector invalidates the running
  // loop.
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

void NotifyAllModelChanged(const std::vector<DialogPresenter*>& list, const PresenterUpdateNotice& notice) {
  for (DialogPresenter* p : list) p->OnModelChanged(notice);
}
void NotifyAllSecondary(const std::vector<DialogPresenter*>& list) {
  for (DialogPresenter* p : list) p->OnSecondaryNotification();
}
void NotifyAllTertiary(const std::vector<DialogPresenter*>& list) {
  for (DialogPresenter* p : list) p->OnTertiaryNotification();
}
void SetAllActive(const std::vector<DialogPresenter*>& list, bool active) {
  for (DialogPresenter* p : list) p->SetActive(active);
}

// The overload is chosen by the static type. A header group passed as a plain YDControl lands
// here, and its rule gets no binding.
void ApplyEdgeBindings(const EdgeBindings& f, YDFC::YDUI::YDControl& control) {
  control.SetEdgeBinding(f.left, f.right, f.top, f.bottom);
}
void ApplyEdgeBindings(const EdgeBindings& f, YDHeaderBoxCtrl& control) {
  control.SetEdgeBindings(f.left, f.right, f.top, f.bottom);
}
void ApplyEdgeBindings(const EdgeBindings& f, YDCheckHeaderBoxCtrl& control) {
  control.SetEdgeBindings(f.left, f.right, f.top, f.bottom);
}

void DialogView::AddViewToRight(DialogView& other, int16_t indent, int16_t spacing) {
  // Both views must return a main control; the base class returns null, which is dereferenced
  // here.
  if (fDialog) fDialog->AddRightControl(*GetMainControl(), *other.GetMainControl(), indent, spacing);
}
void DialogView::AddViewBelow(DialogView& other, int16_t indent, int16_t spacing) {
  if (fDialog) fDialog->AddBelowControl(*GetMainControl(), *other.GetMainControl(), indent, spacing);
}
void DialogView::AddToViewGroupAsFirst(DialogView& other) {
  // The cast is unchecked, so the other view's main control must be a group box. The call is
  // virtual: a header group puts its header first and this control below it.
  static_cast<YDFC::YDUI::YDGroupBoxCtrl*>(other.GetMainControl())->AddFirstGroupControl(*GetMainControl());
}

// Null both without a dialog and for a dialog that is not a ViewBasedDialog.
ViewBasedDialog* DialogView::HostDialog() const { return dynamic_cast<ViewBasedDialog*>(fDialog); }

void DialogView::SetFocusLostAction(FocusLostAction* action) {
  if (ViewBasedDialog* dialog = HostDialog()) {
    // The dialog's setter only overwrites its pointer, so the old action is deleted first. The
    // action passed in must therefore not be the one already pending.
    dialog->ClearFocusLostAction();
    dialog->SetFocusLostAction(action);
    return;
  }
  fPendingFocusLost.reset(action);
}
void DialogView::ClearFocusLostAction() {
  if (ViewBasedDialog* dialog = HostDialog()) {
    dialog->ClearFocusLostAction();
    return;
  }
  fPendingFocusLost.reset();
}

void ViewBasedDialog::FireFocusLostAction(int32_t arg) {
  if (!fFocusLost) return;
  // The dialog lets go of the action before it runs: an action whose commit
  // reaches the dialog again (firing, clearing or replacing the pending
  // action) would otherwise run a second time, or be deleted while it runs
  // and then once more. An action set while it runs stays pending.
  std::unique_ptr<FocusLostAction> action(fFocusLost);
  fFocusLost = nullptr;
  action->Run(arg);
}

void DialogView::FireFocusLostAction(int32_t arg) {
  if (ViewBasedDialog* dialog = HostDialog()) dialog->FireFocusLostAction(arg);
}

}  // namespace Shelving
