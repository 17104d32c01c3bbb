// The scribe pane of the settings column: the scribe board along the top of
// the carcass switched on and off, its height and its recess. The scribe
// takes its height from the carcass, so the pane refuses any scribe that
// would leave the carcass under 50 mm; accepted changes move the top
// fittings, refit every column's boxes and tell the panes that follow.
#pragma once

#include "AttributesConstructionGroups.h"
#include "FurnitureControls.h"
#include "FurnitureModel.h"
#include "Presenters.h"
#include "SectionEditing.h"
#include "SettingsPanes.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class IFurnitureSettingsScribeView : public DialogView {
 public:
  virtual void SetScribeOn(bool on) = 0;
  virtual void EnableHeightLabel(bool enable) = 0;
  virtual void SetHeightLabel(const TXString& text) = 0;
  virtual void SetHeightField(double value) = 0;
  virtual void SetHeightFieldText(const TXString& text) = 0;
  virtual void FocusHeightField() = 0;
  virtual void EnableHeightField(bool enable) = 0;
  virtual void ShowHeightField(bool show) = 0;
  virtual TControlID GetHeightFieldId() = 0;
  virtual void EnableRecessLabel(bool enable) = 0;
  virtual void SetRecessLabel(const TXString& text) = 0;
  virtual void SetRecessField(double value) = 0;
  virtual void SetRecessFieldText(const TXString& text) = 0;
  virtual void FocusRecessField() = 0;
  virtual void EnableRecessField(bool enable) = 0;
  virtual void ShowRecessField(bool show) = 0;
  virtual TControlID GetRecessFieldId() = 0;
};

class FurnitureSettingsScribePresenter : public DialogPresenter {
 public:
  // Tells the construction-group presenter the model's groups after every
  // accepted change; the material list presenter is kept, nothing is asked
  // of it here.
  FurnitureSettingsScribePresenter(FurnitureModel& model, AttributesConstructionGroupPresenter* groups,
                                   MaterialListPresenter* materialList)
      : fModel(model), fGroups(groups), fMaterialList(materialList) {}
  void SetView(IFurnitureSettingsScribeView* view) { fView = view; }
  // The picked boxes of the shared selection, cleared after a change.
  void SetSelection(BoxAddresses* boxes) { fBoxes = boxes; }
  // The section pane's presenter, kept for a kind that needs it.
  void SetSectionPresenter(FurnitureSettingsSectionPresenter* section) { fSection = section; }
  // Initialise, and every update the pane hears.
  void UpdateView() override;
  void OnModelChanged(const PresenterUpdateNotice&) override { UpdateView(); }
  virtual double GetScribeHeight() const;
  // A height other than 0 makes the scribe present.
  virtual void MarkPresentForHeight(double value);
  // A height that does not fit is shown back and focused; one that fits
  // moves the fittings by the change and is stored.
  virtual void ApplyTypedHeight(double value, double old);
  // Closing: a scribe of height 0 goes (height 100, off).
  void Finish() override;

  void OnScribeToggled(bool on);
  // The height typed: the presence first, then the height itself.
  void OnHeightTyped(double value);
  void OnRecessTyped(double value);

  // The model's height less the present plinth and the carcass minimum.
  double MaxScribeHeight() const;
  // Positive, and at least 50 left of the carcass.
  bool ScribeHeightFits(double height) const;

 private:
  void MoveFittings(double dy, double dz);
  void AfterChange();
  FurnitureModel& fModel;
  IFurnitureSettingsScribeView* fView = nullptr;
  BoxAddresses* fBoxes = nullptr;
  AttributesConstructionGroupPresenter* fGroups;
  [[maybe_unused]] FurnitureSettingsSectionPresenter* fSection = nullptr;
  [[maybe_unused]] MaterialListPresenter* fMaterialList;
};

// The scribe presenter of a dialog that shows no scribe view: it fills
// nothing; closing still tidies the model as the base does.
class NullScribePresenter : public FurnitureSettingsScribePresenter {
 public:
  using FurnitureSettingsScribePresenter::FurnitureSettingsScribePresenter;
  void UpdateView() override {}
  void OnModelChanged(const PresenterUpdateNotice&) override {}
  // Nothing calls them for a kind without a scribe.
  virtual void UnusedStep() {}
  virtual void SecondUnusedStep() {}
};

class FurnitureSettingsScribeView : public IFurnitureSettingsScribeView, public IRoutedView {
 public:
  FurnitureSettingsScribeView(ViewBasedDialog& dialog, FurnitureSettingsScribePresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void AlignBottomEdges(uint16_t group, int16_t mode) override { fHeader.AlignBottomEdge(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  // The two fields line up with the column's other value fields.
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }

  void SetScribeOn(bool on) override { fHeader.SetChecked(on); }
  void EnableHeightLabel(bool enable) override { fHeightLabel.Enable(enable); }
  void SetHeightLabel(const TXString& text) override { fHeightLabel.SetText(text); }
  void SetHeightField(double value) override;
  void SetHeightFieldText(const TXString& text) override { fHeight.SetText(text); }
  void FocusHeightField() override;
  void EnableHeightField(bool enable) override { fHeight.Enable(enable); }
  void ShowHeightField(bool show) override { fHeight.Show(show); }
  TControlID GetHeightFieldId() override { return fHeight.GetControlID(); }
  void EnableRecessLabel(bool enable) override { fRecessLabel.Enable(enable); }
  void SetRecessLabel(const TXString& text) override { fRecessLabel.SetText(text); }
  void SetRecessField(double value) override;
  void SetRecessFieldText(const TXString& text) override { fRecess.SetText(text); }
  void FocusRecessField() override;
  void EnableRecessField(bool enable) override { fRecess.Enable(enable); }
  void ShowRecessField(bool show) override { fRecess.Show(show); }
  TControlID GetRecessFieldId() override { return fRecess.GetControlID(); }
  // Each control's event to its handler; false for a control of another
  // view.
  bool RouteEvent(TControlID id, int32_t eventData) override;
  void OnScribeCheckEvent();
  void OnHeightEvent(int32_t eventData);
  void OnRecessEvent(int32_t eventData);

  TControlID CheckID() { return fHeader.GetCheckBox().GetControlID(); }
  TControlID HeightID() const { return fHeight.GetControlID(); }
  TControlID RecessID() const { return fRecess.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  YDCheckHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDStaticTextCtrl fHeightLabel;
  YDFC::YDUI::YDEditRealCtrl fHeight;
  YDFC::YDUI::YDStaticTextCtrl fRecessLabel;
  YDFC::YDUI::YDEditRealCtrl fRecess;
  FurnitureSettingsScribePresenter* fPresenter;
};

}  // namespace Shelving
