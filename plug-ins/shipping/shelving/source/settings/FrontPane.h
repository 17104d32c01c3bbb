// The front pane of the settings column: the front kind, handle symbol and
// handle position of the fronts of the columns and boxes picked in the
// preview. Every choice is written into the model at once; the attributes
// pane's group list and the preview follow.
#pragma once

#include "AttributesConstructionGroups.h"
#include "FrontGap.h"
#include "FurnitureControls.h"
#include "FurnitureModel.h"
#include "PickedElements.h"
#include "Presenters.h"
#include "ResourceLists.h"
#include "SectionEditing.h"
#include "SettingsPanes.h"
#include "ThumbnailPopupCtrl.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class MaterialListPresenter;

// What the front pane's presenter asks of its view, in slot order: one
// operation per control and purpose. A view without a control does nothing
// for it and answers 0 for its identifier.
class IFurnitureSettingsFrontView {
 public:
  virtual ~IFurnitureSettingsFrontView() = default;
  virtual void SelectFrontKind(int32_t index) = 0;
  virtual int32_t SetFrontKinds(const TXStringArray& texts) = 0;
  virtual void EnableFrontKind(bool enable) = 0;
  virtual void EnableGapButton(bool enable) = 0;
  virtual void ShowGapButton(bool show) = 0;
  virtual void SetOption1(bool on) = 0;
  virtual void EnableOption1(bool enable) = 0;
  virtual void SetOption2(bool on) = 0;
  virtual void EnableOption2(bool enable) = 0;
  virtual void SetDistanceField(double value) = 0;
  virtual void SetDistanceText(const TXString& text) = 0;
  virtual void FocusDistance() = 0;
  virtual void EnableDistance(bool enable) = 0;
  virtual void ShowDistance(bool show) = 0;
  virtual TControlID DistanceControlId() const = 0;
  virtual void EnableHandleLabel(bool enable) = 0;
  virtual void SetHandleLabelText(const TXString& text) = 0;
  // The 0-based entry of the handle list.
  virtual void SelectHandle(int32_t index) = 0;
  virtual void SetHandleList(int32_t listId) = 0;
  virtual void EnableHandle(bool enable) = 0;
  virtual void EnablePositionLabel(bool enable) = 0;
  virtual void SetPositionLabelText(const TXString& text) = 0;
  virtual void SelectPosition(int32_t index) = 0;
  virtual int32_t SetPositions(const TXStringArray& texts) = 0;
  virtual void EnablePosition(bool enable) = 0;
  virtual void EnableXInsetLabel(bool enable) = 0;
  virtual void SetXInsetLabelText(const TXString& text) = 0;
  virtual void SetXInsetField(double value) = 0;
  virtual void SetXInsetText(const TXString& text) = 0;
  virtual void FocusXInset() = 0;
  virtual void EnableXInset(bool enable) = 0;
  virtual void ShowXInset(bool show) = 0;
  virtual TControlID XInsetControlId() const = 0;
  virtual void EnableYInsetLabel(bool enable) = 0;
  virtual void SetYInsetLabelText(const TXString& text) = 0;
  virtual void SetYInsetField(double value) = 0;
  virtual void SetYInsetText(const TXString& text) = 0;
  virtual void FocusYInset() = 0;
  virtual void EnableYInset(bool enable) = 0;
  virtual void ShowYInset(bool show) = 0;
  virtual TControlID YInsetControlId() const = 0;
  virtual void EnableRotationLabel(bool enable) = 0;
  virtual void SetRotationLabelText(const TXString& text) = 0;
  virtual void SetRotationField(double value) = 0;
  virtual void SetRotationText(const TXString& text) = 0;
  virtual void FocusRotation() = 0;
  virtual void EnableRotation(bool enable) = 0;
  virtual void ShowFrontKinds(const TXStringArray& texts) = 0;
  // The kinds with one blank entry after them: the picked fronts differ.
  virtual void ShowFrontKindsMixed(const TXStringArray& texts) = 0;
  virtual void AddPosition(const TXString& text) = 0;
};

// Whether a handle value differs among the picked fronts: the value of the
// first picked column's front (else of the first picked box's, else 0)
// against every picked column's and then every picked box's. Values compare
// exactly; a NaN differs from everything. A front the model does not hold
// reads 0.
class IsHandlePropertyHeterogenousHelper {
 public:
  virtual ~IsHandlePropertyHeterogenousHelper() = default;
  virtual double ColumnValue(const FurnitureModel& model, int32_t column) const = 0;
  virtual double BoxValue(const FurnitureModel& model, const BoxAddress& box) const = 0;
  bool IsHeterogenous(const FurnitureModel& model, const SectionSelectionModel* selection) const;
};

// The handle's inset point (horizontal, vertical), one component of it.
class IsHandleInsetHeterogenousHelper : public IsHandlePropertyHeterogenousHelper {
 public:
  double ColumnValue(const FurnitureModel& model, int32_t column) const override;
  double BoxValue(const FurnitureModel& model, const BoxAddress& box) const override;
  virtual double Component(const YDPoint2D& inset) const = 0;
};

class IsHandleXInsetHeterogenousHelper : public IsHandleInsetHeterogenousHelper {
 public:
  double Component(const YDPoint2D& inset) const override { return inset.x; }
};

class IsHandleYInsetHeterogenousHelper : public IsHandleInsetHeterogenousHelper {
 public:
  double Component(const YDPoint2D& inset) const override { return inset.y; }
};

class IsHandleRotationHeterogenousHelper : public IsHandlePropertyHeterogenousHelper {
 public:
  double ColumnValue(const FurnitureModel& model, int32_t column) const override;
  double BoxValue(const FurnitureModel& model, const BoxAddress& box) const override;
};

class FurnitureSettingsFrontPresenter : public DialogPresenter {
 public:
  // What CurrentFrontKind answers when the picked fronts' kinds differ.
  static constexpr int32_t kMixedKinds = 9;
  // kindData: the material list presenter the components hand the panes;
  // this pane keeps it without reading it.
  FurnitureSettingsFrontPresenter(FurnitureModel& model, IResourceList& handles,
                                  AttributesConstructionGroupPresenter* groups,
                                  MaterialListPresenter* kindData = nullptr)
      : fModel(model), fHandles(&handles), fGroups(groups), fKindData(kindData) {}

  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  // The handle list's entry (0-based).
  virtual void ChooseHandle(int32_t index);
  // Index 0 top, 1 middle, 2 bottom.
  virtual void ChoosePosition(int32_t index);
  // The kinds the kind's pull-down offers, from kind 0 on.
  virtual void FillFrontKinds(TXStringArray& texts) const { texts = FrontKindTexts(); }
  virtual bool RunFrontGapDialog(FrontGap& gap, int32_t option);

  void SetView(IFurnitureSettingsFrontView* view) { fView = view; }
  void SetPreviewPresenter(FurnitureSettingsPreviewPresenter* preview) { fPreview = preview; }
  void SetSelection(SectionSelectionModel* selection) { fSelection = selection; }
  void Initialise();

  // The pull-down's index is the kind; the blank entry after the kinds
  // offered (mixed kinds) changes nothing.
  void SetFrontKind(int32_t index);
  // 0 the front stands before the carcass, 1 it sits inside its opening.
  void SetOption(int32_t option);
  // Refused (the field shows the model's value again) when the front would
  // not fit in the length the model offers for fronts.
  void SetDistance(double value);
  void SetHandleXInset(double value);
  void SetHandleYInset(double value);
  void SetHandleRotation(double value);
  // The picked fronts' gaps merged into the front-gap dialog; after OK its
  // values go over each picked front's own.
  void OnFrontGapButton();
  void RefreshControls();
  void RefreshFrontKind();
  void RefreshHandle();
  void RefreshPosition();
  void RefreshHandleValues();
  void RefreshGapButton();
  void RefreshOptions();

  // Every front kind's text, 0 to 8.
  static TXStringArray FrontKindTexts();
  static TXStringArray PositionTexts();
  static int32_t PositionOfIndex(int32_t index) { return index == 0 ? 1 : index == 2 ? 2 : 0; }
  static int32_t IndexOfPosition(int32_t position) { return position == 1 ? 0 : position == 2 ? 2 : 1; }

 private:
  PickedElements Picked() const;
  bool SomethingPicked() const;
  int32_t CurrentFrontKind() const;
  bool HandlesApplicable() const;
  void RefreshDistance();
  int32_t FirstOption() const;
  bool SeveralPieces() const;
  void ApplyChange();
  void UpdatePreview();

  FurnitureModel& fModel;
  IResourceList* fHandles;
  IFurnitureSettingsFrontView* fView = nullptr;
  FurnitureSettingsPreviewPresenter* fPreview = nullptr;
  SectionSelectionModel* fSelection = nullptr;
  AttributesConstructionGroupPresenter* fGroups;
  [[maybe_unused]] int32_t fReserved = 0;
  MaterialListPresenter* fKindData;
};

// The full front pane (the cabinet's): the kind with the two front options
// and their distance and the front-gap button below it, then the handle, its
// position, insets and rotation. Its fifteen controls take consecutive
// identifiers whether or not a kind's view shows them, so the panes after
// it number their controls alike for every kind.
class FurnitureSettingsFrontView : public IFurnitureSettingsFrontView, public DialogView {
 public:
  FurnitureSettingsFrontView(ViewBasedDialog& dialog, FurnitureSettingsFrontPresenter* presenter);

  void SelectFrontKind(int32_t index) override { fKind.SelectItem(int16_t(index)); }
  int32_t SetFrontKinds(const TXStringArray& texts) override;
  void EnableFrontKind(bool enable) override { fKind.Enable(enable); }
  void EnableGapButton(bool enable) override { fGapButton.Enable(enable); }
  void ShowGapButton(bool show) override { fGapButton.Show(show); }
  void SetOption1(bool on) override { fOption1.SetState(on); }
  void EnableOption1(bool enable) override { fOption1.Enable(enable); }
  void SetOption2(bool on) override { fOption2.SetState(on); }
  void EnableOption2(bool enable) override { fOption2.Enable(enable); }
  void SetDistanceField(double value) override;
  void SetDistanceText(const TXString& text) override { fDistance.SetText(text); }
  void FocusDistance() override { Focus(fDistance); }
  void EnableDistance(bool enable) override { fDistance.Enable(enable); }
  void ShowDistance(bool show) override { fDistance.Show(show); }
  TControlID DistanceControlId() const override { return fDistance.GetControlID(); }
  void EnableHandleLabel(bool enable) override { fHandleLabel.Enable(enable); }
  void SetHandleLabelText(const TXString& text) override { fHandleLabel.SetText(text); }
  void SelectHandle(int32_t index) override { fHandle.SelectIndex(index); }
  void SetHandleList(int32_t listId) override;
  void EnableHandle(bool enable) override { fHandle.Enable(enable); }
  void EnablePositionLabel(bool enable) override { fPositionLabel.Enable(enable); }
  void SetPositionLabelText(const TXString& text) override { fPositionLabel.SetText(text); }
  void SelectPosition(int32_t index) override { fPosition.SelectItem(int16_t(index)); }
  int32_t SetPositions(const TXStringArray& texts) override;
  void EnablePosition(bool enable) override { fPosition.Enable(enable); }
  void EnableXInsetLabel(bool enable) override { fXInsetLabel.Enable(enable); }
  void SetXInsetLabelText(const TXString& text) override { fXInsetLabel.SetText(text); }
  void SetXInsetField(double value) override;
  void SetXInsetText(const TXString& text) override { fXInset.SetText(text); }
  void FocusXInset() override { Focus(fXInset); }
  void EnableXInset(bool enable) override { fXInset.Enable(enable); }
  void ShowXInset(bool show) override { fXInset.Show(show); }
  TControlID XInsetControlId() const override { return fXInset.GetControlID(); }
  void EnableYInsetLabel(bool enable) override { fYInsetLabel.Enable(enable); }
  void SetYInsetLabelText(const TXString& text) override { fYInsetLabel.SetText(text); }
  void SetYInsetField(double value) override;
  void SetYInsetText(const TXString& text) override { fYInset.SetText(text); }
  void FocusYInset() override { Focus(fYInset); }
  void EnableYInset(bool enable) override { fYInset.Enable(enable); }
  void ShowYInset(bool show) override { fYInset.Show(show); }
  TControlID YInsetControlId() const override { return fYInset.GetControlID(); }
  void EnableRotationLabel(bool enable) override { fRotationLabel.Enable(enable); }
  void SetRotationLabelText(const TXString& text) override { fRotationLabel.SetText(text); }
  void SetRotationField(double value) override;
  void SetRotationText(const TXString& text) override { fRotation.SetText(text); }
  void FocusRotation() override { Focus(fRotation); }
  void EnableRotation(bool enable) override { fRotation.Enable(enable); }
  void ShowFrontKinds(const TXStringArray& texts) override { SetFrontKinds(texts); }
  void ShowFrontKindsMixed(const TXStringArray& texts) override;
  void AddPosition(const TXString& text) override { fPosition.AddItem(text); }

  // The view's own steps, in slot order: the layout operations below put
  // them together.
  // The header box takes the anchor (the front-kind pull-down) as its first
  // control.
  virtual void AttachFirstControl(YDFC::YDUI::YDControl& anchor) { fHeader.AddFirstGroupControl(anchor); }
  virtual bool CreateHeader(YDFC::YDUI::YDDialog* dialog);
  // Option 1, option 2 and the distance field, up to the first failure.
  virtual bool CreateOptionControls(YDFC::YDUI::YDDialog* dialog);
  virtual void SetOptionHelpTexts();
  // The front-kind pull-down, the front-gap button, the option controls.
  virtual bool CreateKindControls(YDFC::YDUI::YDDialog* dialog);
  virtual bool CreateGapButton(YDFC::YDUI::YDDialog* dialog);
  virtual void ArrangeUpper();
  virtual void PlaceGapButton();
  virtual void PlaceOptionControls();
  virtual void PlaceHandleControls();
  virtual void AlignmentHook1(uint16_t, int16_t) {}
  virtual void AlignmentHook2(uint16_t, int16_t) {}
  // The host's left-edge alignment of the value controls.
  virtual void AlignFieldsLeft(uint16_t group, int16_t mode);
  virtual void SetKindHelpTexts();
  virtual void SetGapButtonHelpText();
  virtual void SetHandleHelpTexts();
  // The handle's labels, pop-up, pull-down and fields, up to the first
  // failure.
  virtual bool CreateHandleControls(YDFC::YDUI::YDDialog* dialog);

  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void AlignBottomEdges(uint16_t group, int16_t mode) override { fHeader.AlignBottomEdge(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  // False for a control the view does not own.
  bool RouteEvent(TControlID id, int32_t eventData);

  // The identifiers the pane took, whether or not its kind shows the control.
  TControlID KindID() const { return fKind.GetControlID(); }
  TControlID GapButtonID() const { return fGapButton.GetControlID(); }
  TControlID Option1ID() const { return fOption1.GetControlID(); }
  TControlID Option2ID() const { return fOption2.GetControlID(); }
  TControlID DistanceID() const { return fDistance.GetControlID(); }
  TControlID HandleID() const { return fHandle.GetControlID(); }
  TControlID PositionID() const { return fPosition.GetControlID(); }
  TControlID XInsetID() const { return fXInset.GetControlID(); }
  TControlID YInsetID() const { return fYInset.GetControlID(); }
  TControlID RotationID() const { return fRotation.GetControlID(); }

 protected:
  // The keyboard focus in the field, its text selected.
  void Focus(YDFC::YDUI::YDEditRealCtrl& field);
  // The host's left-edge alignment of each control with the group.
  void AlignLeftEdges(std::initializer_list<YDFC::YDUI::YDControl*> controls, uint16_t group, int16_t mode);

  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDPullDownMenuCtrl fKind;
  YDFC::YDUI::YDPushButtonCtrl fGapButton;
  YDFC::YDUI::YDRadioButtonCtrl fOption1, fOption2;
  YDFC::YDUI::YDEditRealCtrl fDistance;
  YDRightStaticTextCtrl fHandleLabel;
  ThumbnailPopupCtrl fHandle;
  YDRightStaticTextCtrl fPositionLabel;
  YDFC::YDUI::YDPullDownMenuCtrl fPosition;
  YDRightStaticTextCtrl fXInsetLabel;
  YDFC::YDUI::YDEditRealCtrl fXInset;
  YDRightStaticTextCtrl fYInsetLabel;
  YDFC::YDUI::YDEditRealCtrl fYInset;
  YDRightStaticTextCtrl fRotationLabel;
  YDFC::YDUI::YDEditRealCtrl fRotation;
  FurnitureSettingsFrontPresenter* fPresenter;
};

// The shelf's front pane: the kind pull-down, then the handle thumbnails and
// the position pull-down beside their labels. The cabinet's controls (the
// front-gap button, the options with their distance, the insets and the
// rotation) are neither made nor answered for: their operations do nothing
// and their identifier queries answer 0.
class ShelfSettingsFrontView : public FurnitureSettingsFrontView {
 public:
  using FurnitureSettingsFrontView::FurnitureSettingsFrontView;

  void EnableGapButton(bool) override {}
  void ShowGapButton(bool) override {}
  void SetOption1(bool) override {}
  void EnableOption1(bool) override {}
  void SetOption2(bool) override {}
  void EnableOption2(bool) override {}
  void SetDistanceField(double) override {}
  void SetDistanceText(const TXString&) override {}
  void FocusDistance() override {}
  void EnableDistance(bool) override {}
  void ShowDistance(bool) override {}
  TControlID DistanceControlId() const override { return 0; }
  void EnableXInsetLabel(bool) override {}
  void SetXInsetLabelText(const TXString&) override {}
  void SetXInsetField(double) override {}
  void SetXInsetText(const TXString&) override {}
  void FocusXInset() override {}
  void EnableXInset(bool) override {}
  void ShowXInset(bool) override {}
  TControlID XInsetControlId() const override { return 0; }
  void EnableYInsetLabel(bool) override {}
  void SetYInsetLabelText(const TXString&) override {}
  void SetYInsetField(double) override {}
  void SetYInsetText(const TXString&) override {}
  void FocusYInset() override {}
  void EnableYInset(bool) override {}
  void ShowYInset(bool) override {}
  TControlID YInsetControlId() const override { return 0; }
  void EnableRotationLabel(bool) override {}
  void SetRotationLabelText(const TXString&) override {}
  void SetRotationField(double) override {}
  void SetRotationText(const TXString&) override {}
  void FocusRotation() override {}
  void EnableRotation(bool) override {}

  bool CreateOptionControls(YDFC::YDUI::YDDialog*) override { return true; }
  void SetOptionHelpTexts() override {}
  bool CreateGapButton(YDFC::YDUI::YDDialog*) override { return true; }
  void PlaceGapButton() override {}
  void PlaceOptionControls() override {}
  void PlaceHandleControls() override;
  void AlignFieldsLeft(uint16_t group, int16_t mode) override;
  void SetKindHelpTexts() override;
  void SetGapButtonHelpText() override {}
  void SetHandleHelpTexts() override;
  bool CreateHandleControls(YDFC::YDUI::YDDialog* dialog) override;
};

}  // namespace Shelving
