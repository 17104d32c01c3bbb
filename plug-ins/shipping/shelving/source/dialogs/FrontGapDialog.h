// The front gap dialog: one pane of six dimension fields laid out like the
// sides of a front (top above, left, between and right in a row, bottom
// below) with the front distance and a picture of what it is measured to.
// The pane writes each typed value into the dialog's model at once; the
// caller's gap changes only when the dialog ends with OK.
#pragma once

#include <memory>
#include <vector>

#include "FrontGap.h"
#include "FurnitureControls.h"
#include "Presenters.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

// Six operations per field (value, text, select, enable, show, control
// ID), the spacer's and the picture's, then three by control ID.
class IFrontGapView {
 public:
  virtual ~IFrontGapView() = default;
  virtual void SetTopValue(double value) = 0;
  virtual void SetTopText(const TXString& text) = 0;
  virtual void SelectTop() = 0;
  virtual void EnableTop(bool enable) = 0;
  virtual void ShowTop(bool show) = 0;
  virtual TControlID TopControlId() const = 0;
  virtual void SetLeftValue(double value) = 0;
  virtual void SetLeftText(const TXString& text) = 0;
  virtual void SelectLeft() = 0;
  virtual void EnableLeft(bool enable) = 0;
  virtual void ShowLeft(bool show) = 0;
  virtual TControlID LeftControlId() const = 0;
  virtual void SetBetweenValue(double value) = 0;
  virtual void SetBetweenText(const TXString& text) = 0;
  virtual void SelectBetween() = 0;
  virtual void EnableBetween(bool enable) = 0;
  virtual void ShowBetween(bool show) = 0;
  virtual TControlID BetweenControlId() const = 0;
  virtual void SetRightValue(double value) = 0;
  virtual void SetRightText(const TXString& text) = 0;
  virtual void SelectRight() = 0;
  virtual void EnableRight(bool enable) = 0;
  virtual void ShowRight(bool show) = 0;
  virtual TControlID RightControlId() const = 0;
  virtual void SetBottomValue(double value) = 0;
  virtual void SetBottomText(const TXString& text) = 0;
  virtual void SelectBottom() = 0;
  virtual void EnableBottom(bool enable) = 0;
  virtual void ShowBottom(bool show) = 0;
  virtual TControlID BottomControlId() const = 0;
  virtual void EnableSpacer(bool enable) = 0;
  virtual void SetSpacerText(const TXString& text) = 0;
  virtual void SetFrontDistanceValue(double value) = 0;
  virtual void SetFrontDistanceText(const TXString& text) = 0;
  virtual void SelectFrontDistance() = 0;
  virtual void EnableFrontDistance(bool enable) = 0;
  virtual void ShowFrontDistance(bool show) = 0;
  virtual TControlID FrontDistanceControlId() const = 0;
  virtual void EnablePicture(bool enable) = 0;
  virtual void SetPictureImage(const TXString& path) = 0;
  virtual void SetTextById(TControlID id, const TXString& text) = 0;
  virtual void SetValueById(TControlID id, double value) = 0;
  virtual void SetDistanceHelpText(int16_t index) = 0;
};

class FrontGapPresenter : public DialogPresenter {
 public:
  explicit FrontGapPresenter(FrontGapDialogModel& model) : fModel(model) {}
  void SetView(IFrontGapView* view) { fView = view; }
  void SetNotifiedPresenter(DialogPresenter* presenter) { fNotified = presenter; }
  // Empty fields for undefined values; the between field only for fronts of
  // several pieces; the picture of the distance reference.
  void UpdateView() override;
  void ChangeTop(double v) { fModel.SetTop(v); }
  void ChangeLeft(double v) { fModel.SetLeft(v); }
  void ChangeBetween(double v) { fModel.SetBetween(v); }
  void ChangeRight(double v) { fModel.SetRight(v); }
  void ChangeBottom(double v) { fModel.SetBottom(v); }
  void ChangeFrontDistance(double v) { fModel.SetFrontDistance(v); }

 private:
  FrontGapDialogModel& fModel;
  IFrontGapView* fView = nullptr;
  DialogPresenter* fNotified = nullptr;
};

// The dialog's presenter passes its life events to its panes, in order.
class IFrontGapDialog;

class FrontGapDialogPresenter : public DialogPresenter {
 public:
  void AddPanePresenter(DialogPresenter* presenter) { fPanes.push_back(presenter); }
  // The dialog registers itself when it is made.
  void SetDialog(IFrontGapDialog* dialog) { fDialog = dialog; }
  IFrontGapDialog* GetDialog() const { return fDialog; }
  void UpdateView() override { UpdateAll(fPanes); }
  void Finish() override { FinishAll(fPanes); }

 private:
  std::vector<DialogPresenter*> fPanes;
  IFrontGapDialog* fDialog = nullptr;
};

class FrontGapDialog;

class FrontGapView : public DialogView, public IFrontGapView {
 public:
  FrontGapView(ViewBasedDialog& dialog, FrontGapPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  // A further alignment the dialog asks for after the column; the view has
  // nothing more to line up.
  virtual void AlignFurtherEdges(uint16_t, int16_t) {}
  void SetEdgeBindings(bool left, bool right, bool top, bool bottom) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fGroup; }

  void SetTopValue(double value) override { fTop.SetEditReal(value, YDFC::YDUI::YDEditRealCtrl::kEditControlDimension); }
  void SetTopText(const TXString& text) override { fTop.SetText(text); }
  void SelectTop() override { Focus(fTop); }
  void EnableTop(bool enable) override { fTop.Enable(enable); }
  void ShowTop(bool show) override { fTop.Show(show); }
  TControlID TopControlId() const override { return fTop.GetControlID(); }
  void SetLeftValue(double value) override { fLeft.SetEditReal(value, YDFC::YDUI::YDEditRealCtrl::kEditControlDimension); }
  void SetLeftText(const TXString& text) override { fLeft.SetText(text); }
  void SelectLeft() override { Focus(fLeft); }
  void EnableLeft(bool enable) override { fLeft.Enable(enable); }
  void ShowLeft(bool show) override { fLeft.Show(show); }
  TControlID LeftControlId() const override { return fLeft.GetControlID(); }
  void SetBetweenValue(double value) override { fBetween.SetEditReal(value, YDFC::YDUI::YDEditRealCtrl::kEditControlDimension); }
  void SetBetweenText(const TXString& text) override { fBetween.SetText(text); }
  void SelectBetween() override { Focus(fBetween); }
  void EnableBetween(bool enable) override { fBetween.Enable(enable); }
  void ShowBetween(bool show) override { fBetween.Show(show); }
  TControlID BetweenControlId() const override { return fBetween.GetControlID(); }
  void SetRightValue(double value) override { fRight.SetEditReal(value, YDFC::YDUI::YDEditRealCtrl::kEditControlDimension); }
  void SetRightText(const TXString& text) override { fRight.SetText(text); }
  void SelectRight() override { Focus(fRight); }
  void EnableRight(bool enable) override { fRight.Enable(enable); }
  void ShowRight(bool show) override { fRight.Show(show); }
  TControlID RightControlId() const override { return fRight.GetControlID(); }
  void SetBottomValue(double value) override { fBottom.SetEditReal(value, YDFC::YDUI::YDEditRealCtrl::kEditControlDimension); }
  void SetBottomText(const TXString& text) override { fBottom.SetText(text); }
  void SelectBottom() override { Focus(fBottom); }
  void EnableBottom(bool enable) override { fBottom.Enable(enable); }
  void ShowBottom(bool show) override { fBottom.Show(show); }
  TControlID BottomControlId() const override { return fBottom.GetControlID(); }
  void EnableSpacer(bool enable) override { fSpacer.Enable(enable); }
  void SetSpacerText(const TXString& text) override { fSpacer.SetText(text); }
  void SetFrontDistanceValue(double value) override { fDistance.SetEditReal(value, YDFC::YDUI::YDEditRealCtrl::kEditControlDimension); }
  void SetFrontDistanceText(const TXString& text) override { fDistance.SetText(text); }
  void SelectFrontDistance() override { Focus(fDistance); }
  void EnableFrontDistance(bool enable) override { fDistance.Enable(enable); }
  void ShowFrontDistance(bool show) override { fDistance.Show(show); }
  TControlID FrontDistanceControlId() const override { return fDistance.GetControlID(); }
  void EnablePicture(bool enable) override { fPicture.Enable(enable); }
  void SetPictureImage(const TXString& path) override { fPicture.SetImage(path); }
  void SetTextById(TControlID id, const TXString& text) override;
  void SetValueById(TControlID id, double value) override;
  void SetDistanceHelpText(int16_t index) override;

  // An edited field (event data 0) hands its value to the presenter;
  // answers false for a control that is none of the six fields.
  bool HandleFieldEvent(TControlID id, int32_t eventData);

 private:
  YDFC::YDUI::YDEditRealCtrl* Field(TControlID id);
  // The focus into the field, its whole text selected.
  void Focus(YDFC::YDUI::YDEditRealCtrl& field);
  YDFC::YDUI::YDGroupBoxCtrl fGroup;
  YDFC::YDUI::YDEditRealCtrl fTop;
  YDFC::YDUI::YDEditRealCtrl fLeft;
  YDFC::YDUI::YDEditRealCtrl fBetween;
  YDFC::YDUI::YDEditRealCtrl fRight;
  YDFC::YDUI::YDStaticTextCtrl fSpacer;
  YDFC::YDUI::YDEditRealCtrl fBottom;
  YDFC::YDUI::YDEditRealCtrl fDistance;
  RJPictureControl fPicture;
  FrontGapPresenter* fPresenter;
};

class IFrontGapDialog {
 public:
  virtual ~IFrontGapDialog() = default;
};

class FrontGapDialog : public ViewBasedDialog, public IFrontGapDialog, public DialogView {
 public:
  explicit FrontGapDialog(FrontGapDialogPresenter& presenter);
  void SetView(FrontGapView* view) { fView = view; }
  void OnSetDownEvent() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  // Both look the control up in the dialog's event map, made on the first
  // event and left empty: every control event goes to RouteControlEvent, a
  // list-browser event nowhere.
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;
  bool CreateDialogLayout() override;
  virtual void RouteControlEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  // A further step a dialog of this kind may take; this one takes none.
  virtual void AfterRouting() {}
  void SetHelpTexts() override;

 private:
  YDFC::YDUI::TEventDispatchMap<FrontGapDialog>& EventMap();
  std::shared_ptr<void> fEventMap;
  FrontGapDialogPresenter& fPresenter;
  FrontGapView* fView = nullptr;
};

// Runs the dialog on a copy of the gap; after OK the six values (undefined
// ones too) go back into the gap. Answers whether the dialog ended with OK.
bool ExecuteFrontGapDialog(FrontGap& gap, int32_t distanceReference, bool severalPieces,
                           DialogPresenter* previewPresenter);

}  // namespace Shelving
