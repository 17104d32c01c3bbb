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

class IFurnitureSettingsFrontView {
 public:
  virtual ~IFurnitureSettingsFrontView() = default;
  virtual void SelectFrontKind(int32_t index) = 0;
  virtual int32_t SetFrontKinds(const TXStringArray& texts) = 0;
  virtual void EnableFrontKind(bool enable) = 0;
  virtual void EnableHandleLabel(bool enable) = 0;
  virtual void SelectHandle(int32_t index) = 0;
  virtual void SetHandleList(int32_t listId) = 0;
  virtual void EnableHandle(bool enable) = 0;
  virtual void EnablePositionLabel(bool enable) = 0;
  virtual void SelectPosition(int32_t index) = 0;
  virtual int32_t SetPositions(const TXStringArray& texts) = 0;
  virtual void EnablePosition(bool enable) = 0;
  virtual void AddPosition(const TXString& text) = 0;
  // The cabinet's front controls: the front-gap button, the two front
  // options with their distance, the handle's insets and rotation. A view
  // without them ignores these.
  virtual void EnableGapButton(bool) {}
  virtual void SetOption1(bool) {}
  virtual void EnableOption1(bool) {}
  virtual void SetOption2(bool) {}
  virtual void EnableOption2(bool) {}
  virtual void SetDistanceField(double) {}
  virtual void SetDistanceText(const TXString&) {}
  virtual void EnableDistance(bool) {}
  // Each with its label.
  virtual void SetXInsetField(double) {}
  virtual void SetXInsetText(const TXString&) {}
  virtual void EnableXInset(bool) {}
  virtual void SetYInsetField(double) {}
  virtual void SetYInsetText(const TXString&) {}
  virtual void EnableYInset(bool) {}
  virtual void SetRotationField(double) {}
  virtual void SetRotationText(const TXString&) {}
  virtual void EnableRotation(bool) {}
  void ShowFrontKinds(const TXStringArray& texts) { SetFrontKinds(texts); }
  // The kinds with one blank entry after them: the picked fronts differ.
  void ShowFrontKindsMixed(const TXStringArray& texts);
};

class FurnitureSettingsFrontPresenter : public DialogPresenter {
 public:
  static constexpr int32_t kMixedKinds = 9;
  FurnitureSettingsFrontPresenter(FurnitureModel& model, IResourceList& handles,
                                  AttributesConstructionGroupPresenter* groups)
      : fModel(model), fHandles(&handles), fGroups(groups) {}

  void SetView(IFurnitureSettingsFrontView* view) { fView = view; }
  void SetPreviewPresenter(DialogPresenter* preview) { fPreview = preview; }
  void SetSelection(SectionSelectionModel* selection) { fSelection = selection; }
  // The fittings that follow the fronts; none leaves them alone.
  void SetFittings(IFurnitureFittingsModel* fittings) { fFittings = fittings; }

  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  void Initialise();
  void RefreshControls();

  // The pull-down's index is the kind; the entry after the kinds offered
  // (mixed kinds) changes nothing.
  void SetFrontKind(int32_t index);
  // The handle list's entry (0-based).
  void ChooseHandle(int32_t index);
  // Index 0 top, 1 middle, 2 bottom.
  void ChoosePosition(int32_t index);
  // 0 the front stands before the carcass, 1 it sits inside its opening.
  void SetOption(int32_t option);
  // Refused (the field shows the model's value again) when the front would
  // not fit before the carcass's back.
  void SetDistance(double value);
  void SetHandleXInset(double value);
  void SetHandleYInset(double value);
  void SetHandleRotation(double value);
  // The picked fronts' gaps merged into the front-gap dialog; after OK its
  // values go over each picked front's own.
  void OnFrontGapButton();
  virtual bool RunFrontGapDialog(FrontGap& gap, int32_t option);

  // Every front kind's text, 0 to 8.
  static TXStringArray FrontKindTexts();
  // The kinds the kind's pull-down offers, from kind 0 on.
  virtual void FillFrontKinds(TXStringArray& texts) const { texts = FrontKindTexts(); }
  static TXStringArray PositionTexts();
  static int32_t PositionOfIndex(int32_t index) { return index == 0 ? 1 : index == 2 ? 2 : 0; }
  static int32_t IndexOfPosition(int32_t position) { return position == 1 ? 0 : position == 2 ? 2 : 1; }

 private:
  PickedElements Picked() const;
  bool SomethingPicked() const;
  int32_t CurrentFrontKind() const;
  bool HandlesApplicable() const;
  void RefreshFrontKind();
  void RefreshHandle();
  void RefreshPosition();
  void RefreshHandleValues();
  void RefreshGapButton();
  void RefreshOptions();
  void RefreshDistance();
  int32_t FirstOption() const;
  bool SeveralPieces() const;
  void ApplyChange();
  void UpdatePreview();

  FurnitureModel& fModel;
  IResourceList* fHandles;
  AttributesConstructionGroupPresenter* fGroups;
  IFurnitureSettingsFrontView* fView = nullptr;
  DialogPresenter* fPreview = nullptr;
  SectionSelectionModel* fSelection = nullptr;
  IFurnitureFittingsModel* fFittings = nullptr;
};

// The shelf's front pane: the kind pull-down, then the handle thumbnails and
// the position pull-down under their labels.
class ShelfSettingsFrontView : public DialogView, public IFurnitureSettingsFrontView, public IRoutedView {
 public:
  ShelfSettingsFrontView(ViewBasedDialog& dialog, FurnitureSettingsFrontPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void AlignBottomEdges(uint16_t group, int16_t mode) override { fHeader.AlignBottomEdge(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  bool RouteEvent(TControlID id, int32_t eventData) override;

  void SelectFrontKind(int32_t index) override { fKind.SelectItem(int16_t(index)); }
  int32_t SetFrontKinds(const TXStringArray& texts) override;
  void EnableFrontKind(bool enable) override { fKind.Enable(enable); }
  void EnableHandleLabel(bool enable) override { fHandleLabel.Enable(enable); }
  void SelectHandle(int32_t index) override { fHandle.SelectIndex(index); }
  void SetHandleList(int32_t listId) override;
  void EnableHandle(bool enable) override { fHandle.Enable(enable); }
  void EnablePositionLabel(bool enable) override { fPositionLabel.Enable(enable); }
  void SelectPosition(int32_t index) override { fPosition.SelectItem(int16_t(index)); }
  int32_t SetPositions(const TXStringArray& texts) override;
  void EnablePosition(bool enable) override { fPosition.Enable(enable); }
  void AddPosition(const TXString& text) override { fPosition.AddItem(text); }

  TControlID KindID() const { return fKind.GetControlID(); }
  TControlID HandleID() const { return fHandle.GetControlID(); }
  TControlID PositionID() const { return fPosition.GetControlID(); }

 protected:
  ViewBasedDialog& fOwner;
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDPullDownMenuCtrl fKind;
  YDRightStaticTextCtrl fHandleLabel;
  ThumbnailPopupCtrl fHandle;
  YDRightStaticTextCtrl fPositionLabel;
  YDFC::YDUI::YDPullDownMenuCtrl fPosition;
  FurnitureSettingsFrontPresenter* fPresenter;
};

// The full front pane (the cabinet's): the kind with the two front options
// and their distance and the front-gap button below it, then the handle, its
// position, insets and rotation. Its controls take the IDs the shelf's view
// keeps free between and after its own.
class FurnitureSettingsFrontView : public ShelfSettingsFrontView {
 public:
  FurnitureSettingsFrontView(ViewBasedDialog& dialog, FurnitureSettingsFrontPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  bool RouteEvent(TControlID id, int32_t eventData) override;

  void EnableGapButton(bool enable) override { fGapButton.Enable(enable); }
  void SetOption1(bool on) override { fOption1.SetState(on); }
  void EnableOption1(bool enable) override { fOption1.Enable(enable); }
  void SetOption2(bool on) override { fOption2.SetState(on); }
  void EnableOption2(bool enable) override { fOption2.Enable(enable); }
  void SetDistanceField(double value) override;
  void SetDistanceText(const TXString& text) override { fDistance.SetText(text); }
  void EnableDistance(bool enable) override { fDistance.Enable(enable); }
  void SetXInsetField(double value) override;
  void SetXInsetText(const TXString& text) override { fXInset.SetText(text); }
  void EnableXInset(bool enable) override;
  void SetYInsetField(double value) override;
  void SetYInsetText(const TXString& text) override { fYInset.SetText(text); }
  void EnableYInset(bool enable) override;
  void SetRotationField(double value) override;
  void SetRotationText(const TXString& text) override { fRotation.SetText(text); }
  void EnableRotation(bool enable) override;

  TControlID GapButtonID() const { return fGapButton.GetControlID(); }
  TControlID Option1ID() const { return fOption1.GetControlID(); }
  TControlID Option2ID() const { return fOption2.GetControlID(); }
  TControlID DistanceID() const { return fDistance.GetControlID(); }
  TControlID XInsetID() const { return fXInset.GetControlID(); }
  TControlID YInsetID() const { return fYInset.GetControlID(); }
  TControlID RotationID() const { return fRotation.GetControlID(); }

 private:
  YDFC::YDUI::YDPushButtonCtrl fGapButton;
  YDFC::YDUI::YDRadioButtonCtrl fOption1, fOption2;
  YDFC::YDUI::YDEditRealCtrl fDistance;
  YDRightStaticTextCtrl fXInsetLabel;
  YDFC::YDUI::YDEditRealCtrl fXInset;
  YDRightStaticTextCtrl fYInsetLabel;
  YDFC::YDUI::YDEditRealCtrl fYInset;
  YDRightStaticTextCtrl fRotationLabel;
  YDFC::YDUI::YDEditRealCtrl fRotation;
};

}  // namespace Shelving
