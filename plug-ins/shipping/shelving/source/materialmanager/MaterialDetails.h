// The material details pane's presenter: the eight row presenters over the
// current group of the model, the view's row events routed to them, and the
// list's requests (apply the pending typed name, refresh, focus).
#pragma once

#include "MaterialDetailsComponents.h"
#include "MaterialList.h"

namespace Shelving {

class MaterialDetailsPresenter : public DialogPresenter, public IMaterialListDetails {
 public:
  static constexpr int32_t kRows = 8;  // board ... edges, note
  explicit MaterialDetailsPresenter(MaterialManagerModel& model);

  void SetView(IMaterialDetailsView* view);
  void SetListPresenter(MaterialListPresenter* list) { listPresenter = list; }

  void UpdateView() override { OnModelChanged(PresenterUpdateNotice(3)); }
  void Initialize() { OnModelChanged(PresenterUpdateNotice(3)); }
  void OnModelChanged(const PresenterUpdateNotice& notice) override { components.Update(notice); }
  // A replaced model (a material set loaded) refreshes every row.
  void OnSecondaryNotification() override { OnModelChanged(PresenterUpdateNotice(3)); }
  virtual void FocusFirstField() {
    if (view) view->FocusName(0);
  }
  virtual void Refresh() { OnModelChanged(PresenterUpdateNotice(3)); }

  // Row events (rows 0 to 7; pick and texture rows 0 to 6).
  void OnNameChanged(int32_t row, const TXString& text);
  // The row's name field was left; the pending action did the work.
  void OnNameFieldLeft(int32_t) {}
  void OnPickButton(int32_t row);
  void OnTextureChosen(int32_t row, int32_t index);

  void RunPendingFocusLostAction() override {
    if (view) view->RunPendingFocusLostAction();
  }
  void RefreshAndFocus() override {
    OnModelChanged(PresenterUpdateNotice(3));
    FocusFirstField();
  }
  void RefreshDetails() override { OnModelChanged(PresenterUpdateNotice(3)); }
  void NotifyChanged() {
    NotifyModelChanged(PresenterUpdateNotice(3));
    if (listPresenter) listPresenter->OnDetailsChanged();
  }

 private:
  MaterialDetailsComponentPresenter* Row(int32_t row, int32_t rows) const {
    return row >= 0 && row < rows ? components.GetPresenter(row) : nullptr;
  }

  IMaterialDetailsView* view = nullptr;
  MaterialManagerModel* model;
  MaterialDetailsComponentPresenters components;
  MaterialListPresenter* listPresenter = nullptr;
};

}  // namespace Shelving
