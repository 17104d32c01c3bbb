// The back page of the settings dialog (pane 3): the back kind pane and the
// three back detail panes stacked in a group box, with a symbol preview to
// their right. The presenters carry the rules; the shelf family's views
// create no controls (the shelf's back is switched by the shelf back pane),
// so on that road every view call falls through to nothing.
#pragma once

#include <cstdint>

#include "AttributesConstructionGroups.h"
#include "BackModel.h"
#include "FurnitureModel.h"
#include "Presenters.h"
#include "SymbolPreviewPane.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class BackModel;

// The pictures of a back kind's joints; empty for another kind.
struct BackKindImages {
  const char* details;
  const char* bottom;
  const char* top;
  const char* left;
  const char* right;
};
BackKindImages BackImagesOfKind(int32_t kind);

// ---- back kind ----

class IBackKindView {
 public:
  virtual ~IBackKindView() = default;
  virtual void SetHasBack(bool on) = 0;
  virtual YDFC::YDUI::YDControl* GetRootControl() = 0;
  virtual void SetDadoSelected(bool on) = 0;
  virtual void EnableDado(bool enable) = 0;
  virtual void SetRabbetSelected(bool on) = 0;
  virtual void EnableRabbet(bool enable) = 0;
  virtual void SetStandaloneSelected(bool on) = 0;
  virtual void EnableStandalone(bool enable) = 0;
};

class BackKindPresenter : public DialogPresenter {
 public:
  BackKindPresenter(FurnitureModel& model, AttributesConstructionGroupPresenter* groups)
      : fModel(model), fGroups(groups) {}
  void SetView(IBackKindView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  void OnHasBackChanged(bool on);
  // A radio switched off changes nothing.
  void OnDadoSelected(bool on) { SelectKind(on, kBackDado); }
  void OnRabbetSelected(bool on) { SelectKind(on, kBackRabbet); }
  void OnStandaloneSelected(bool on) { SelectKind(on, kBackStandalone); }
  // The radios are open with a back, unless the side view cuts the rear
  // corner.
  bool KindsEnabled() const;

 private:
  void SelectKind(bool on, int32_t kind);
  void EnableKinds();
  void RefreshConstructionGroups();
  FurnitureModel& fModel;
  AttributesConstructionGroupPresenter* fGroups;
  IBackKindView* fView = nullptr;
};

// The shelf family's kind view: constructed like a real one, shows nothing.
class ShelfBackKindView : public DialogView, public IBackKindView {
 public:
  ShelfBackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
  YDFC::YDUI::YDControl* GetRootControl() override { return nullptr; }
  void SetHasBack(bool) override {}
  void SetDadoSelected(bool) override {}
  void EnableDado(bool) override {}
  void SetRabbetSelected(bool) override {}
  void EnableRabbet(bool) override {}
  void SetStandaloneSelected(bool) override {}
  void EnableStandalone(bool) override {}
};

// ---- back details: thickness, setback, groove width ----

class IBackDetailsView {
 public:
  virtual ~IBackDetailsView() = default;
  virtual void SetImage(const TXString& path) = 0;
  virtual void SetThickness(double value) = 0;
  virtual void EnableThickness(bool enable) = 0;
  virtual void ShowThickness(bool show) = 0;
  virtual void SetSetback(double value) = 0;
  virtual void EnableSetback(bool enable) = 0;
  virtual void ShowSetback(bool show) = 0;
  virtual void SetGrooveWidth(double value) = 0;
  virtual void EnableGrooveWidth(bool enable) = 0;
  virtual void ShowGrooveWidth(bool show) = 0;
};

class BackDetailsPresenter : public DialogPresenter {
 public:
  explicit BackDetailsPresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IBackDetailsView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  // The setback moves the groove width of a rabbet: shown again at once.
  void OnSetbackChanged(double value);
  void OnGrooveWidthChanged(double value);

 private:
  FurnitureModel& fModel;
  IBackDetailsView* fView = nullptr;
};

// ---- top and bottom gaps and depths ----

class IBackDetailsDadoRabbetTopBottomView {
 public:
  virtual ~IBackDetailsDadoRabbetTopBottomView() = default;
  virtual void SetBottomImage(const TXString& path) = 0;
  virtual void SetBottomGap(double value) = 0;
  virtual void EnableBottomGap(bool enable) = 0;
  virtual void ShowBottomGap(bool show) = 0;
  virtual void SetBottomDepth(double value) = 0;
  virtual void EnableBottomDepth(bool enable) = 0;
  virtual void ShowBottomDepth(bool show) = 0;
  virtual void SetTopImage(const TXString& path) = 0;
  virtual void SetTopGap(double value) = 0;
  virtual void EnableTopGap(bool enable) = 0;
  virtual void ShowTopGap(bool show) = 0;
  virtual void SetTopDepth(double value) = 0;
  virtual void EnableTopDepth(bool enable) = 0;
  virtual void ShowTopDepth(bool show) = 0;
};

class BackDetailsDadoRabbetTopBottomPresenter : public DialogPresenter {
 public:
  explicit BackDetailsDadoRabbetTopBottomPresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IBackDetailsDadoRabbetTopBottomView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  // Sides of the back model: 2 top, 3 bottom.
  void OnGapChanged(int32_t side, double value);
  void OnDepthChanged(int32_t side, double value);

 private:
  FurnitureModel& fModel;
  IBackDetailsDadoRabbetTopBottomView* fView = nullptr;
};

// ---- left and right gaps and depths ----

class IBackDetailsDadoRabbetLeftRightView {
 public:
  virtual ~IBackDetailsDadoRabbetLeftRightView() = default;
  virtual void SetLeftImage(const TXString& path) = 0;
  virtual void SetLeftGap(double value) = 0;
  virtual void EnableLeftGap(bool enable) = 0;
  virtual void ShowLeftGap(bool show) = 0;
  virtual void SetLeftDepth(double value) = 0;
  virtual void EnableLeftDepth(bool enable) = 0;
  virtual void ShowLeftDepth(bool show) = 0;
  virtual void SetRightImage(const TXString& path) = 0;
  virtual void SetRightGap(double value) = 0;
  virtual void EnableRightGap(bool enable) = 0;
  virtual void ShowRightGap(bool show) = 0;
  virtual void SetRightDepth(double value) = 0;
  virtual void EnableRightDepth(bool enable) = 0;
  virtual void ShowRightDepth(bool show) = 0;
};

class BackDetailsDadoRabbetLeftRightPresenter : public DialogPresenter {
 public:
  explicit BackDetailsDadoRabbetLeftRightPresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IBackDetailsDadoRabbetLeftRightView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  // Sides of the back model: 0 left, 1 right.
  void OnGapChanged(int32_t side, double value);
  void OnDepthChanged(int32_t side, double value);

 private:
  FurnitureModel& fModel;
  IBackDetailsDadoRabbetLeftRightView* fView = nullptr;
};

// The shelf family's detail views: constructed like real ones, show nothing.
class ShelfBackDetailsView : public DialogView, public IBackDetailsView {
 public:
  ShelfBackDetailsView(ViewBasedDialog& dialog, BackDetailsPresenter* presenter);
  void SetImage(const TXString&) override {}
  void SetThickness(double) override {}
  void EnableThickness(bool) override {}
  void ShowThickness(bool) override {}
  void SetSetback(double) override {}
  void EnableSetback(bool) override {}
  void ShowSetback(bool) override {}
  void SetGrooveWidth(double) override {}
  void EnableGrooveWidth(bool) override {}
  void ShowGrooveWidth(bool) override {}
};

class ShelfBackDetailsDadoRabbetTopBottomView : public DialogView, public IBackDetailsDadoRabbetTopBottomView {
 public:
  ShelfBackDetailsDadoRabbetTopBottomView(ViewBasedDialog& dialog, BackDetailsDadoRabbetTopBottomPresenter* presenter);
  void SetBottomImage(const TXString&) override {}
  void SetBottomGap(double) override {}
  void EnableBottomGap(bool) override {}
  void ShowBottomGap(bool) override {}
  void SetBottomDepth(double) override {}
  void EnableBottomDepth(bool) override {}
  void ShowBottomDepth(bool) override {}
  void SetTopImage(const TXString&) override {}
  void SetTopGap(double) override {}
  void EnableTopGap(bool) override {}
  void ShowTopGap(bool) override {}
  void SetTopDepth(double) override {}
  void EnableTopDepth(bool) override {}
  void ShowTopDepth(bool) override {}
};

class ShelfBackDetailsDadoRabbetLeftRightView : public DialogView, public IBackDetailsDadoRabbetLeftRightView {
 public:
  ShelfBackDetailsDadoRabbetLeftRightView(ViewBasedDialog& dialog, BackDetailsDadoRabbetLeftRightPresenter* presenter);
  void SetLeftImage(const TXString&) override {}
  void SetLeftGap(double) override {}
  void EnableLeftGap(bool) override {}
  void ShowLeftGap(bool) override {}
  void SetLeftDepth(double) override {}
  void EnableLeftDepth(bool) override {}
  void ShowLeftDepth(bool) override {}
  void SetRightImage(const TXString&) override {}
  void SetRightGap(double) override {}
  void EnableRightGap(bool) override {}
  void ShowRightGap(bool) override {}
  void SetRightDepth(double) override {}
  void EnableRightDepth(bool) override {}
  void ShowRightDepth(bool) override {}
};

// A symbol preview that shows nothing: it draws the preview's control IDs
// and registers with its presenter, and every view call does nothing.
class NoneSymbolPreviewView : public SymbolPreviewView {
 public:
  NoneSymbolPreviewView(ViewBasedDialog& dialog, SymbolPreviewPresenter* presenter, const TControlID ids[8])
      : SymbolPreviewView(dialog, presenter, ids) {}
  bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
  void ArrangeControls() override {}
  void SetHelpTexts() override {}
  YDFC::YDUI::YDControl* GetMainControl() override { return nullptr; }
  void SetRenderViews(const TXStringArray&) override {}
  void SelectRenderView(int32_t) override {}
  void SetRenderModes(const TXStringArray&) override {}
  void SelectRenderMode(int32_t) override {}
  void ShowSymbol(const TXString&, int32_t, int32_t) override {}
};

// ---- the page ----

class IBackDetailsSwapPaneView {
 public:
  virtual ~IBackDetailsSwapPaneView() = default;
  virtual YDFC::YDUI::YDSwapPaneCtrl* GetSwapPane() = 0;
};

// Initialise, updates and activity reach the dependants in the order added:
// details, top/bottom, left/right, kind, symbol preview.
class BackDetailsSwapPanePresenter : public DialogPresenter {
 public:
  explicit BackDetailsSwapPanePresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IBackDetailsSwapPaneView* view) { fView = view; }
  void AddDependant(DialogPresenter* presenter) { fDependants.push_back(presenter); }
  const std::vector<DialogPresenter*>& Dependants() const { return fDependants; }
  void UpdateView() override { UpdateAll(fDependants); }
  void OnModelChanged(const PresenterUpdateNotice& notice) override { NotifyAllModelChanged(fDependants, notice); }
  void SetActive(bool active) override {
    DialogPresenter::SetActive(active);
    SetAllActive(fDependants, active);
  }
  void Finish() override { FinishAll(fDependants); }

 private:
  FurnitureModel& fModel;
  IBackDetailsSwapPaneView* fView = nullptr;
  std::vector<DialogPresenter*> fDependants;
};

// The shelf family's page: its own group box (29) and swap pane (13) and the
// five child views' creation; no layout, alignment or help texts.
class ShelfBackDetailsSwapPaneView : public DialogView, public IBackDetailsSwapPaneView {
 public:
  explicit ShelfBackDetailsSwapPaneView(BackDetailsSwapPanePresenter* presenter);
  // The children in the order kind, details, top/bottom, left/right, preview.
  void SetChildren(DialogView* kind, DialogView* details, DialogView* topBottom, DialogView* leftRight,
                   DialogView* preview);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  YDFC::YDUI::YDSwapPaneCtrl* GetSwapPane() override { return &fPane; }
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fPane; }
  YDFC::YDUI::YDControl* GetMainControl() override { return &fPane; }
  void EnableGroup(bool enable) { fGroup.Enable(enable); }

 private:
  YDFC::YDUI::YDSwapPaneCtrl fPane{13};
  YDFC::YDUI::YDGroupBoxCtrl fGroup{29};
  BackDetailsSwapPanePresenter* fPresenter;
  DialogView* fChildren[5] = {};
};

}  // namespace Shelving
