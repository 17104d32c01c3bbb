// The plinth pane of the settings column: whether the piece stands on a
// plinth, a plinth board or legs of a leg symbol, the height and the recess.
// The overall height stays, so a plinth that would leave the carcass under
// 50 mm is refused; accepted changes move the bottom fittings, refit every
// column's boxes and tell the section pane and the preview.
#pragma once

#include "AttributesConstructionGroups.h"
#include "FurnitureControls.h"
#include "FurnitureModel.h"
#include "Presenters.h"
#include "ResourceLists.h"
#include "SectionEditing.h"
#include "SettingsPanes.h"
#include "ThumbnailPopupCtrl.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class MaterialListPresenter;

// A view of the dialog first, so a pane hands its view to the layout as any
// other view.
class IFurnitureSettingsPlinthView : public DialogView {
 public:
  virtual void SetPlinthOn(bool on) = 0;
  virtual void SelectKind(int32_t index) = 0;
  virtual void SetKinds(const TXStringArray& texts) = 0;
  virtual void EnableKinds(bool enable) = 0;
  virtual void EnableLegLabel(bool enable) = 0;
  virtual void SetLegLabel(const TXString& text) = 0;
  virtual void SelectLeg(int32_t index) = 0;
  // The pop-up shows the host list and nothing else: what it showed before
  // goes first.
  virtual void SetLegList(int32_t listID) = 0;
  virtual void EnableLeg(bool enable) = 0;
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
  virtual void EnableDimensionFields(bool enable) = 0;
};

class FurnitureSettingsPlinthPresenter : public DialogPresenter {
 public:
  // groups: told the model's construction groups after every accepted
  // change. materials: the material list presenter the components hand the
  // panes; this pane keeps it without reading it.
  FurnitureSettingsPlinthPresenter(FurnitureModel& model, IResourceList& legs,
                                   AttributesConstructionGroupPresenter* groups,
                                   MaterialListPresenter* materials = nullptr)
      : fLegs(legs), fModel(model), fGroups(groups), fMaterials(materials) {}
  void SetView(IFurnitureSettingsPlinthView* view) { fView = view; }
  // The picked boxes of the shared selection, cleared after a change.
  void SetSelection(BoxAddresses* boxes) { fBoxes = boxes; }
  void SetConstructionGroupPresenter(AttributesConstructionGroupPresenter* groups) { fGroups = groups; }
  MaterialListPresenter* GetMaterialListPresenter() const { return fMaterials; }
  void UpdateView() override;
  void OnModelChanged(const PresenterUpdateNotice&) override { UpdateView(); }
  // A kind replaces how a height reaches the model: the typed one after its
  // check (with the height it replaces), and one set with the presence.
  virtual void ApplyTypedHeight(double height, double old);
  virtual void ApplyHeight(double height, bool on);
  // Closing: a plinth of height 0 goes (height 100, off).
  void Finish() override;

  void OnPlinthToggled(bool on);
  void OnKindChosen(int32_t kind);
  void OnLegChosen(int32_t index);
  void OnHeightTyped(double value);
  void OnRecessTyped(double value);

  // The model's height less the present scribe and the carcass minimum.
  double MaxPlinthHeight() const;
  bool PlinthHeightFits(double height) const;
  // The plinth height, at most the maximum; -1 for legs too tall.
  double HeightToUse() const;

 private:
  void EnableByKind(int32_t kind);
  void ShowKind(int32_t kind);
  void MoveFittings(double dy, double dz);
  void AfterChange();
  IResourceList& fLegs;
  FurnitureModel& fModel;
  IFurnitureSettingsPlinthView* fView = nullptr;
  BoxAddresses* fBoxes = nullptr;
  AttributesConstructionGroupPresenter* fGroups;
  MaterialListPresenter* fMaterials;
};

class FurnitureSettingsPlinthView : public IFurnitureSettingsPlinthView, public IRoutedView {
 public:
  FurnitureSettingsPlinthView(ViewBasedDialog& dialog, FurnitureSettingsPlinthPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void AlignBottomEdges(uint16_t group, int16_t mode) override { fHeader.AlignBottomEdge(int16_t(group), mode); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }

  void SetPlinthOn(bool on) override { fHeader.SetChecked(on); }
  void SelectKind(int32_t index) override { fKind.SelectItem(int16_t(index)); }
  void SetKinds(const TXStringArray& texts) override;
  void EnableKinds(bool enable) override { fKind.Enable(enable); }
  void EnableLegLabel(bool enable) override { fLegLabel.Enable(enable); }
  void SetLegLabel(const TXString& text) override { fLegLabel.SetText(text); }
  void SelectLeg(int32_t index) override { fLeg.SelectIndex(index); }
  void SetLegList(int32_t listID) override;
  void EnableLeg(bool enable) override { fLeg.Enable(enable); }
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
  void EnableDimensionFields(bool enable) override;
  // Each control's event to its handler; false for a control of another
  // view.
  bool RouteEvent(TControlID id, int32_t eventData) override;
  void OnPlinthCheckEvent();
  void OnKindEvent(int32_t eventData);
  void OnLegEvent(int32_t eventData);
  void OnHeightEvent(int32_t eventData);
  void OnRecessEvent(int32_t eventData);

  TControlID CheckID() { return fHeader.GetCheckBox().GetControlID(); }
  TControlID KindID() const { return fKind.GetControlID(); }
  TControlID LegID() const { return fLeg.GetControlID(); }
  TControlID HeightID() const { return fHeight.GetControlID(); }
  TControlID RecessID() const { return fRecess.GetControlID(); }

 private:
  static double TypedValue(const YDFC::YDUI::YDEditRealCtrl& field);

  ViewBasedDialog& fOwner;
  YDCheckHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDPullDownMenuCtrl fKind;
  YDFC::YDUI::YDStaticTextCtrl fLegLabel;
  ThumbnailPopupCtrl fLeg;
  YDFC::YDUI::YDStaticTextCtrl fHeightLabel;
  YDFC::YDUI::YDEditRealCtrl fHeight;
  YDFC::YDUI::YDStaticTextCtrl fRecessLabel;
  YDFC::YDUI::YDEditRealCtrl fRecess;
  FurnitureSettingsPlinthPresenter* fPresenter;
};

}  // namespace Shelving
