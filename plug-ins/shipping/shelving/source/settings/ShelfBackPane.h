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
  FurnitureSettingsShelfBackPresenter(FurnitureModel& model, AttributesConstructionGroupPresenter* groups)
      : fModel(model), fGroups(groups) {}
  void SetView(IFurnitureSettingsShelfBackView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  void ChangeHasBack(bool on);
  // The model's construction groups into the attributes pane's list.
  void PublishConstructionGroups();

 private:
  FurnitureModel& fModel;
  AttributesConstructionGroupPresenter* fGroups;
  IFurnitureSettingsShelfBackView* fView = nullptr;
};

class FurnitureSettingsShelfBackView : public DialogView, public IFurnitureSettingsShelfBackView, public IRoutedView {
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
  bool RouteEvent(TControlID id, int32_t eventData) override;

 private:
  ViewBasedDialog& fOwner;
  YDFC::YDUI::YDGroupBoxCtrl fBox{25};
  YDFC::YDUI::YDCheckButtonCtrl fCheck{30};
  FurnitureSettingsShelfBackPresenter* fPresenter;
};

// The shelf's variant: the same box and check button.
class ShelfSettingsShelfBackView : public FurnitureSettingsShelfBackView {
 public:
  using FurnitureSettingsShelfBackView::FurnitureSettingsShelfBackView;
};

// The cupboard's and the wardrobe's kind view: the box and the check button
// are made and placed as the base does, and a click still writes the back,
// but the presenter's calls reach nothing.
class CupboardWardrobeShelfBackView : public FurnitureSettingsShelfBackView {
 public:
  using FurnitureSettingsShelfBackView::FurnitureSettingsShelfBackView;
  void SetHasBackChecked(bool) override {}
  void ShowHasBack(bool) override {}
  void EnableHasBack(bool) override {}
};

}  // namespace Shelving
