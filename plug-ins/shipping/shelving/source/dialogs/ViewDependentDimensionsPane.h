// The settings-dialog pane of the view-dependent dimensions: which view's
// outline is cut (front or right side) and the four cut lengths of the two
// top corners. A cut of the side view changes what the dialog's preview must
// show, so the settings dialog is told (change 2) whenever the side cut is
// in force after an edit of the mode or of the right corner.
#pragma once

#include <cstdint>

#include "FurnitureControls.h"
#include "FurnitureSubModels.h"
#include "Presenters.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class BackModel;
class FurnitureModel;

// What the settings dialog is told about edits that change its preview.
class SettingsDialogChangeListener {
 public:
  virtual ~SettingsDialogChangeListener() = default;
  virtual void OnSettingsChanged(int32_t change) = 0;
};

inline constexpr int32_t kSideCutChanged = 2;

// The model and the dialog's listener, as the pane edits them.
class ViewDependentDimensionsModelAccess {
 public:
  ViewDependentDimensionsModelAccess(ViewDependentDimensionsModel& model, SettingsDialogChangeListener* listener)
      : fModel(model), fListener(listener) {}
  const ViewDependentDimensionsModel& Model() const { return fModel; }
  // The setters of the mode and of the right corner answer whether the
  // listener was told; the left corner's tell nobody.
  bool SetMode(int32_t mode);
  bool SetRX(double value);
  bool SetRY(double value);
  void SetLX(double value) { fModel.SetLX(value); }
  void SetLY(double value) { fModel.SetLY(value); }

 private:
  bool TellIfSideCut();
  ViewDependentDimensionsModel& fModel;
  SettingsDialogChangeListener* fListener;
};

// What the settings dialog's pane edits: the furniture's view-dependent
// dimensions and its back, both borrowed from the working model. It is the
// pane's change listener: a rear-corner cut in force leaves no room for a
// back in grooves or rabbets, so the back becomes a loose panel.
struct ViewDependentDimensionsSource : SettingsDialogChangeListener {
  ViewDependentDimensionsSource(ViewDependentDimensionsModel* dimensions, BackModel* back)
      : fDimensions(dimensions), fBack(back) {}
  void OnSettingsChanged(int32_t change) override;
  ViewDependentDimensionsModel* fDimensions;
  BackModel* fBack;
};

enum class CutLength { LX = 0, LY = 1, RX = 2, RY = 3 };

class IViewDependentDimensionsView {
 public:
  virtual ~IViewDependentDimensionsView() = default;
  virtual void EnableExplanation(bool enable) = 0;
  virtual void SetExplanationText(const TXString& text) = 0;
  virtual void SetFrontModeState(bool on) = 0;
  virtual void EnableFrontMode(bool enable) = 0;
  virtual void SetSideModeState(bool on) = 0;
  virtual void EnableSideMode(bool enable) = 0;
  // In dimension units.
  virtual void SetLength(CutLength field, double value) = 0;
  virtual void SetLengthText(CutLength field, const TXString& text) = 0;
  virtual void EnableLength(CutLength field, bool enable) = 0;
  virtual void EnablePicture(bool enable) = 0;
  virtual void SetPictureImage(const TXString& path) = 0;
  // Help texts of the fields and the picture for the front mode (A) and for
  // the side mode (B).
  virtual void ApplyFrontModeHelpTexts() = 0;
  virtual void ApplySideModeHelpTexts() = 0;
};

class ViewDependentDimensionsPresenter : public DialogPresenter {
 public:
  explicit ViewDependentDimensionsPresenter(const ViewDependentDimensionsModelAccess& access) : fAccess(access) {}
  // Over the source's dimensions, the source listening.
  explicit ViewDependentDimensionsPresenter(ViewDependentDimensionsSource& source)
      : fAccess(*source.fDimensions, &source) {}
  void SetView(IViewDependentDimensionsView* view) { fView = view; }
  void UpdateView() override;
  // A mode radio button was selected: the mode, then the view again.
  void SelectMode(int32_t mode);
  // A length was typed; answers whether the dialog was told.
  bool ChangeLength(CutLength field, double value);
  const ViewDependentDimensionsModelAccess& Access() const { return fAccess; }

 private:
  ViewDependentDimensionsModelAccess fAccess;
  IViewDependentDimensionsView* fView = nullptr;
};

class ViewDependentDimensionsView : public DialogView, public IViewDependentDimensionsView {
 public:
  ViewDependentDimensionsView(ViewBasedDialog& dialog, ViewDependentDimensionsPresenter* presenter);
  // Stops at the first control that cannot be made.
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }

  void EnableExplanation(bool enable) override { fExplanation.Enable(enable); }
  void SetExplanationText(const TXString& text) override { fExplanation.SetText(text); }
  void SetFrontModeState(bool on) override { fFrontMode.SetState(on); }
  void EnableFrontMode(bool enable) override { fFrontMode.Enable(enable); }
  void SetSideModeState(bool on) override { fSideMode.SetState(on); }
  void EnableSideMode(bool enable) override { fSideMode.Enable(enable); }
  void SetLength(CutLength field, double value) override;
  void SetLengthText(CutLength field, const TXString& text) override { Field(field).SetText(text); }
  void EnableLength(CutLength field, bool enable) override { Field(field).Enable(enable); }
  void EnablePicture(bool enable) override { fPicture.Enable(enable); }
  void SetPictureImage(const TXString& path) override { fPicture.SetImage(path); }
  void ApplyFrontModeHelpTexts() override { ApplyHelpTexts(4, 6, 10); }
  void ApplySideModeHelpTexts() override { ApplyHelpTexts(5, 7, 11); }

  // A control event of the pane; false for a control that is not the
  // pane's, and for a length field's event whose data is not 0 (no edit).
  virtual bool HandleEvent(TControlID id, int32_t eventData);

  virtual TControlID FrontModeId() const { return fFrontMode.GetControlID(); }
  virtual TControlID SideModeId() const { return fSideMode.GetControlID(); }
  virtual TControlID LengthId(CutLength field) const;

 private:
  YDFC::YDUI::YDEditRealCtrl& Field(CutLength field) { return *fLengths[int(field)]; }
  void ApplyHelpTexts(int16_t left, int16_t right, int16_t picture);

  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDGroupBoxCtrl fLeftGroup;
  YDFC::YDUI::YDGroupBoxCtrl fRightGroup;
  YDFC::YDUI::YDStaticTextCtrl fExplanation;
  RJPictureControl fPicture;
  YDFC::YDUI::YDRadioButtonCtrl fFrontMode;
  YDFC::YDUI::YDRadioButtonCtrl fSideMode;
  YDFC::YDUI::YDEditRealCtrl fLX, fLY, fRX, fRY;
  YDFC::YDUI::YDEditRealCtrl* fLengths[4];
  ViewDependentDimensionsPresenter* fPresenter;
};

// The shelf's variant: built like the full view (its control ids drawn, its
// presenter linked) so that the presenter works, but it shows nothing and
// answers no control.
class ShelfViewDependentDimensionsView : public ViewDependentDimensionsView {
 public:
  using ViewDependentDimensionsView::ViewDependentDimensionsView;
  bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
  void ArrangeControls() override {}
  // None of its controls is created, so a pane that holds it has nothing
  // of it to lay out: handed the full view's root, the pane would place a
  // control the dialog never made, and the dialog's layout fails (the
  // cabinet's settings dialog then does not open at all).
  YDFC::YDUI::YDControl* GetMainControl() override { return nullptr; }
  void AlignRightEdges(uint16_t, int16_t) override {}
  void SetEdgeBindings(bool, bool, bool, bool) override {}
  void AlignExtraEdges(uint16_t, int16_t) override {}
  void SetHelpTexts() override {}

  void EnableExplanation(bool) override {}
  void SetExplanationText(const TXString&) override {}
  void SetFrontModeState(bool) override {}
  void EnableFrontMode(bool) override {}
  void SetSideModeState(bool) override {}
  void EnableSideMode(bool) override {}
  void SetLength(CutLength, double) override {}
  void SetLengthText(CutLength, const TXString&) override {}
  void EnableLength(CutLength, bool) override {}
  void EnablePicture(bool) override {}
  void SetPictureImage(const TXString&) override {}
  void ApplyFrontModeHelpTexts() override {}
  void ApplySideModeHelpTexts() override {}

  bool HandleEvent(TControlID, int32_t) override { return false; }
  TControlID FrontModeId() const override { return 0; }
  TControlID SideModeId() const override { return 0; }
  TControlID LengthId(CutLength) const override { return 0; }
};

class IViewDependentDimensionsSwapPaneView {
 public:
  virtual ~IViewDependentDimensionsSwapPaneView() = default;
};

class ViewDependentDimensionsSwapPanePresenter;

// The pane's own swap pane (control 15), which holds the pane view it is
// handed; the dialog arranges it but adds it to no swap control.
class ViewDependentDimensionsSwapPaneView : public DialogView, public IViewDependentDimensionsSwapPaneView {
 public:
  static constexpr TControlID kSwapPaneId = 15;
  // Registers with its presenter.
  explicit ViewDependentDimensionsSwapPaneView(ViewDependentDimensionsSwapPanePresenter* presenter);
  void SetViewDependentDimensionsView(DialogView* pane) { fPane = pane; }
  DialogView* GetViewDependentDimensionsView() const { return fPane; }
  // The swap pane, then the inner pane; both must succeed (no inner pane:
  // the swap pane alone).
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  // Lays the inner pane out and shows it in the swap pane.
  void ArrangeControls() override;
  // The dialog aligns and binds the swap pane like its other panes.
  void AlignRightEdges(uint16_t group, int16_t mode) override { fSwapPane.AlignRightEdge(int16_t(group), mode); }
  void AlignBottomEdges(uint16_t group, int16_t mode) override { fSwapPane.AlignBottomEdge(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fSwapPane.SetEdgeBinding(l, r, t, b); }
  YDFC::YDUI::YDControl* GetMainControl() override { return &fSwapPane; }
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fSwapPane; }

 protected:
  YDFC::YDUI::YDSwapPaneCtrl fSwapPane;
  DialogView* fPane = nullptr;
};

// The shelf dialog lays its panes out itself.
class ShelfViewDependentDimensionsSwapPaneView : public ViewDependentDimensionsSwapPaneView {
 public:
  using ViewDependentDimensionsSwapPaneView::ViewDependentDimensionsSwapPaneView;
  void ArrangeControls() override {}
};

class ViewDependentDimensionsSwapPanePresenter : public DialogPresenter {
 public:
  explicit ViewDependentDimensionsSwapPanePresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IViewDependentDimensionsSwapPaneView* view) { fView = view; }
  IViewDependentDimensionsSwapPaneView* GetView() const { return fView; }
  // Each goes to the pane presenters it holds, in the order added.
  void UpdateView() override;
  void OnModelChanged(const PresenterUpdateNotice& notice) override { NotifyAllModelChanged(fChildren, notice); }
  FurnitureModel& Model() const { return fModel; }

 private:
  FurnitureModel& fModel;
  IViewDependentDimensionsSwapPaneView* fView = nullptr;
};

}  // namespace Shelving
