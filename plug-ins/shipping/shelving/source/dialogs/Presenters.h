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

// Two accounts name the bases' operations differently. The account of the
// bases themselves gives the presenter observers (AddObserver,
// NotifyModelChanged) and children (AddChild, NotifyChildrenModelChanged),
// and the operations UpdateView, Finish (set-down, passed to the children)
// and OnModelChanged; for the views AddViewToRight, AddViewBelow,
// AlignOwnControls, AlignExtraEdges and GetMainControl; for the dialog
// NextControlID. The account of the settings panes, which uses the bases,
// calls them Initialise, OnDialogClosing, Update, UpdateChildren,
// PlaceRight, PlaceBelow, AfterLayout, AlignColumnEdges, GetRootControl and
// NextControlId, lets AddChild skip a null presenter, and puts a dependant
// list (AddDependant) into the presenter base, which passes the set-down to
// the dependants. The bases' own account holds here, because it is the one
// that defines them: a presenter whose initialising and closing reach
// other presenters keeps that list itself and overrides UpdateView and
// Finish to pass them on.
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
  // In the order added: the order the notices reach them.
  const std::vector<DialogPresenter*>& Children() const { return fChildren; }
  void NotifyChildrenModelChanged(const PresenterUpdateNotice& notice);
  bool IsActive() const { return fActive; }

 protected:
  std::vector<DialogPresenter*> fObservers;
  std::vector<DialogPresenter*> fChildren;
  bool fActive = false;
};

// Over any list of presenters, in list order.
void UpdateAll(const std::vector<DialogPresenter*>& list);
void FinishAll(const std::vector<DialogPresenter*>& list);
void NotifyAllModelChanged(const std::vector<DialogPresenter*>& list, const PresenterUpdateNotice& notice);
void NotifyAllSecondary(const std::vector<DialogPresenter*>& list);
void NotifyAllTertiary(const std::vector<DialogPresenter*>& list);
void SetAllActive(const std::vector<DialogPresenter*>& list, bool active);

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
  ViewBasedDialog() = default;
  ViewBasedDialog(const ViewBasedDialog&) = delete;
  ViewBasedDialog& operator=(const ViewBasedDialog&) = delete;
  // A pending action goes with the dialog, unrun.
  ~ViewBasedDialog() override { delete fFocusLost; }
  virtual uint32_t NextControlID() { return fNextControlID++; }
  uint16_t NextAlignmentGroup() { return fNextAlignmentGroup++; }
  // Takes the action; the previous one is not deleted here: callers clear
  // it first.
  void SetFocusLostAction(FocusLostAction* action) { fFocusLost = action; }
  void ClearFocusLostAction() {
    delete fFocusLost;
    fFocusLost = nullptr;
  }
  void FireFocusLostAction(int32_t arg);
  bool HasFocusLostAction() const { return fFocusLost != nullptr; }

 protected:
  // A dialog whose own controls take fixed IDs below the given one.
  void SetNextControlID(uint32_t id) { fNextControlID = id; }

 private:
  uint16_t fNextAlignmentGroup = 0;
  uint32_t fNextControlID = 5;
  FocusLostAction* fFocusLost = nullptr;  // owned
};

// Which edges of a control follow the same edge of the dialog when it is
// resized, in the order of YDControl::SetEdgeBinding.
struct EdgeBindings {
  bool left, right, top, bottom;
  static constexpr EdgeBindings AllEdges() { return {true, true, true, true}; }
  static constexpr EdgeBindings LeftRightTop() { return {true, true, true, false}; }
  static constexpr EdgeBindings LeftTopBottom() { return {true, false, true, true}; }
  static constexpr EdgeBindings RightTop() { return {false, true, true, false}; }
  static constexpr EdgeBindings LeftBottom() { return {true, false, false, true}; }
  static constexpr EdgeBindings RightTopBottom() { return {false, true, true, true}; }
  constexpr EdgeBindings WithoutRight() const { return {left, false, top, bottom}; }
  constexpr EdgeBindings WithoutBottom() const { return {left, right, top, false}; }
  constexpr bool operator==(const EdgeBindings& o) const {
    return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
  }
};

class YDHeaderBoxCtrl;
class YDCheckHeaderBoxCtrl;
void ApplyEdgeBindings(const EdgeBindings& flags, YDFC::YDUI::YDControl& control);
void ApplyEdgeBindings(const EdgeBindings& flags, YDHeaderBoxCtrl& control);
void ApplyEdgeBindings(const EdgeBindings& flags, YDCheckHeaderBoxCtrl& control);

// A group of controls in a host dialog. The layout and alignment hooks do
// nothing here; concrete views take the ones they need.
class DialogView {
 public:
  virtual ~DialogView() = default;
  // Concrete views store the dialog first, then create their controls.
  virtual bool CreateControls(YDFC::YDUI::YDDialog*) { return true; }
  virtual void ArrangeControls() {}
  // The other view's main control right of (below) this view's main control.
  virtual void AddViewToRight(DialogView& other, int16_t indent, int16_t spacing);
  virtual void AddViewBelow(DialogView& other, int16_t indent, int16_t spacing);
  virtual void AlignLeftEdges(uint16_t, int16_t) {}
  virtual void AlignRightEdges(uint16_t, int16_t) {}
  virtual void ReservedHook1() {}
  virtual void AlignBottomEdges(uint16_t, int16_t) {}
  virtual void SetEdgeBindings(bool, bool, bool, bool) {}
  virtual void AlignOwnControls() {}
  virtual void ReservedHook2() {}
  // The value columns of attribute sub-views, lined up by a parent view.
  virtual void AlignInnerRightEdges(uint16_t, int16_t) {}
  virtual void ReservedHook3() {}
  // The fourth edge alignment (YDControl::AlignEdgeByInterface).
  virtual void AlignExtraEdges(uint16_t, int16_t) {}
  virtual void SetHelpTexts() {}
  virtual YDFC::YDUI::YDControl* GetMainControl() { return nullptr; }
  // The control a swap control shows for this view when it is a pane.
  virtual YDFC::YDUI::YDControl* GetPaneControl() { return nullptr; }
  virtual void AddPane(YDFC::YDUI::YDControl*) {}

  int32_t GetDialogID() const { return fDialog ? fDialog->GetDialogID() : -1; }
  void AddToDialogAsFirst(YDFC::YDUI::YDDialog& dialog) { dialog.AddFirstLayoutControl(*GetMainControl()); }
  void AddToGroupAsFirst(YDFC::YDUI::YDControlsContainer& group) { group.AddFirstGroupControl(*GetMainControl()); }
  // Into the other view's main control, a group box.
  void AddToViewGroupAsFirst(DialogView& other);
  void AddPaneTo(DialogView& swapView) { swapView.AddPane(GetPaneControl()); }
  // Takes the action over: into the dialog the view is shown in (its
  // previous action deleted), else kept by the view until the view goes,
  // never run then.
  void SetFocusLostAction(FocusLostAction* action);
  void ClearFocusLostAction();
  // Runs the dialog's pending action when the view is shown in one.
  void FireFocusLostAction(int32_t arg);
  bool HasPendingFocusLostAction() const { return fPendingFocusLost != nullptr; }

 protected:
  YDFC::YDUI::YDDialog* fDialog = nullptr;

 private:
  ViewBasedDialog* HostDialog() const;
  std::unique_ptr<FocusLostAction> fPendingFocusLost;
};

}  // namespace Shelving
