// The model-view-presenter bases of the module's dialogs: presenters wired
// as observers and children, views that create their controls in a host
// dialog, the dialog that hands out control IDs and alignment groups, and
// the one deferred commit a dialog holds while a field keeps the focus.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ydfc/ui/YDComplexDialog.h"
#include "ydfc/ui/YDDialog.h"

namespace Shelving {

class PresenterUpdateNotice {
 public:
  PresenterUpdateNotice() = default;
  explicit PresenterUpdateNotice(int32_t reason) : fReason(reason) {}
  PresenterUpdateNotice(int32_t reason, const void* source) : fSource(source), fReason(reason) {}
  const void* GetSource() const { return fSource; }
  int32_t GetReason() const { return fReason; }

 private:
  const void* fSource = nullptr;
  int32_t fReason = 3;
};

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // Fills the view from the model; the dialog calls it when its content is
  // initialised.
  virtual void UpdateView() = 0;
  // The dialog is set down: every child, in the order added.
  virtual void Finish();
  virtual void OnModelChanged(const PresenterUpdateNotice&) {}
  virtual void OnSecondaryNotification() {}
  virtual void OnTertiaryNotification() {}
  // A null observer is ignored; one added twice is notified twice.
  virtual void AddObserver(DialogPresenter* observer);
  virtual void NotifyModelChanged(const PresenterUpdateNotice& notice);
  virtual void NotifySecondary();
  virtual void NotifyTertiary();
  virtual void SetActive(bool active) { fActive = active; }

  void AddChild(DialogPresenter* child) { fChildren.push_back(child); }
  void NotifyChildrenModelChanged(const PresenterUpdateNotice& notice);
  bool IsActive() const { return fActive; }

 protected:
  std::vector<DialogPresenter*> fObservers;
  std::vector<DialogPresenter*> fChildren;
  bool fActive = false;
};

void UpdateAll(const std::vector<DialogPresenter*>& list);
void FinishAll(const std::vector<DialogPresenter*>& list);

// A commit that waits until the focus leaves a field; it runs at most once.
class FocusLostAction {
 public:
  virtual ~FocusLostAction() = default;
  virtual void Execute(int32_t arg) = 0;
  void Run(int32_t arg) {
    Execute(arg);
    fFired = true;
  }
  bool WasFired() const { return fFired; }

 private:
  bool fFired = false;
};

// A dialog that hosts views: control IDs from 5 up (1 and 2 are OK and
// Cancel), alignment groups from 0, and one pending focus-lost action.
class ViewBasedDialog : public YDFC::YDUI::YDComplexDialog {
 public:
  ~ViewBasedDialog() override = default;
  virtual uint32_t NextControlID() { return fNextControlID++; }
  uint16_t NextAlignmentGroup() { return fNextAlignmentGroup++; }
  // A previous action is deleted without running.
  void SetFocusLostAction(FocusLostAction* action) { fFocusLost.reset(action); }
  void ClearFocusLostAction() { fFocusLost.reset(); }
  void FireFocusLostAction(int32_t arg);
  bool HasFocusLostAction() const { return fFocusLost != nullptr; }

 private:
  uint16_t fNextAlignmentGroup = 0;
  uint32_t fNextControlID = 5;
  std::unique_ptr<FocusLostAction> fFocusLost;
};

class DialogView {
 public:
  virtual ~DialogView() = default;
  virtual bool CreateControls(YDFC::YDUI::YDDialog*) { return true; }
  virtual void ArrangeControls() {}
  virtual void AlignRightEdges(uint16_t, int16_t) {}
  virtual void SetEdgeBindings(bool, bool, bool, bool) {}
  virtual void AlignColumnEdges(uint16_t, int16_t) {}
  virtual void SetHelpTexts() {}
  virtual YDFC::YDUI::YDControl* GetMainControl() { return nullptr; }

  int32_t GetDialogID() const { return fDialog ? fDialog->GetDialogID() : -1; }
  // Runs the dialog's pending action when the view is shown in one.
  void FireFocusLostAction(int32_t arg);

 protected:
  YDFC::YDUI::YDDialog* fDialog = nullptr;
};

}  // namespace Shelving
