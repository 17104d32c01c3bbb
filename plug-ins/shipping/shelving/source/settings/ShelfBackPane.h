// The shelf back pane of the settings column: one check button, whether the
// furniture has a back. A change writes the back model's flag and hands the
// attributes pane's group list the model's groups anew.
#pragma once

#include "AttributesConstructionGroups.h"
#include "FurnitureModel.h"
#include "Presenters.h"
#include "SettingsPanes.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class IFurnitureSettingsShelfBackView {
 public:
  virtual ~IFurnitureSettingsShelfBackView() = default;
  virtual void SetHasBackChecked(bool on) = 0;
  virtual void ShowHasBack(bool show) = 0;
  virtual void EnableHasBack(bool enable) = 0;
};

class FurnitureSettingsShelfBackPresenter : public DialogPresenter {
 public:
  // kindData: what the components hand a kind's own pane; this pane keeps
  // it without reading it.
  FurnitureSettingsShelfBackPresenter(FurnitureModel& model, AttributesConstructionGroupPresenter* groups,
                                      MaterialListPresenter* kindData = nullptr)
      : fModel(model), fGroups(groups), fKindData(kindData) {}
  void SetView(IFurnitureSettingsShelfBackView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  void ChangeHasBack(bool on);
  // The model's construction groups into the attributes pane's list.
  void PublishConstructionGroups();

 private:
  FurnitureModel& fModel;
  IFurnitureSettingsShelfBackView* fView = nullptr;
  AttributesConstructionGroupPresenter* fGroups;
  [[maybe_unused]] MaterialListPresenter* fKindData;
};

class FurnitureSettingsShelfBackView : public IFurnitureSettingsShelfBackView, public DialogView {
 public:
  FurnitureSettingsShelfBackView(ViewBasedDialog& dialog, FurnitureSettingsShelfBackPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override { fBox.AddFirstGroupControl(fCheck); }
  void AlignRightEdges(uint16_t group, int16_t mode) override { fBox.AlignRightEdge(int16_t(group), mode); }
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fBox; }
  void SetHasBackChecked(bool on) override { fCheck.SetState(on); }
  void ShowHasBack(bool show) override { fCheck.Show(show); }
  void EnableHasBack(bool enable) override { fCheck.Enable(enable); }
  // False for a control the view does not own.
  bool RouteEvent(TControlID id, int32_t eventData);

 private:
  YDFC::YDUI::YDGroupBoxCtrl fBox{25};
  YDFC::YDUI::YDCheckButtonCtrl fCheck{30};
  FurnitureSettingsShelfBackPresenter* fPresenter;
};

// The fourteen operations of a kind's own back view, after the three of the
// interface: nothing calls them for this pane, so they stand empty.
#define SHELF_BACK_KIND_STEPS \
  virtual void KindStep1() {} \
  virtual void KindStep2() {} \
  virtual void KindStep3() {} \
  virtual void KindStep4() {} \
  virtual void KindStep5() {} \
  virtual void KindStep6() {} \
  virtual void KindStep7() {} \
  virtual void KindStep8() {} \
  virtual void KindStep9() {} \
  virtual void KindStep10() {} \
  virtual void KindStep11() {} \
  virtual void KindStep12() {} \
  virtual void KindStep13() {} \
  virtual void KindStep14() {}

// The shelf's variant: the same box and check button, then the fourteen
// operations of its kind.
class ShelfSettingsShelfBackView : public FurnitureSettingsShelfBackView {
 public:
  using FurnitureSettingsShelfBackView::FurnitureSettingsShelfBackView;
  SHELF_BACK_KIND_STEPS
};

// The cupboard's and the wardrobe's kind view: its own box and check button
// are made and placed as the base's are, and a click still writes the back,
// but the presenter's calls reach nothing. Those dialogs' settings column
// has no place for it: the view is made, aligned and routed like any kind's,
// only not placed below the plinth view.
class CupboardWardrobeShelfBackView : public FurnitureSettingsShelfBackView {
 public:
  using FurnitureSettingsShelfBackView::FurnitureSettingsShelfBackView;
  void SetHasBackChecked(bool) override {}
  void ShowHasBack(bool) override {}
  void EnableHasBack(bool) override {}
  // Its own fourteen kind operations, empty too.
  SHELF_BACK_KIND_STEPS
};

#undef SHELF_BACK_KIND_STEPS

}  // namespace Shelving
