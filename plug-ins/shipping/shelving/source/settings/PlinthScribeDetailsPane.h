// The plinth and scribe details pane: one swap pane holding the plinth
// details, the scribe details and the leg symbol's preview. The presenter
// only hands the dialog's updates, notices and activity on to its children;
// the view creates the pane's own controls, then the three sub-views.
#pragma once

#include "FurnitureModel.h"
#include "PlinthPane.h"
#include "ScribePane.h"
#include "SymbolPreviewPane.h"
#include "Presenters.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class IPlinthScribeDetailsSwapPaneView {
 public:
  virtual ~IPlinthScribeDetailsSwapPaneView() = default;
  virtual YDFC::YDUI::YDSwapPaneCtrl* GetSwapPane() = 0;
};

class PlinthScribeDetailsSwapPanePresenter : public DialogPresenter {
 public:
  explicit PlinthScribeDetailsSwapPanePresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IPlinthScribeDetailsSwapPaneView* view) { fView = view; }
  IPlinthScribeDetailsSwapPaneView* GetView() const { return fView; }
  FurnitureModel& GetModel() const { return fModel; }
  // Each goes to every child in the order added, and nowhere else.
  void UpdateView() override;
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  // The pane keeps no activity of its own: only the children take it.
  void SetActive(bool active) override;

 private:
  IPlinthScribeDetailsSwapPaneView* fView = nullptr;
  FurnitureModel& fModel;
};

class PlinthScribeDetailsSwapPaneView : public DialogView, public IPlinthScribeDetailsSwapPaneView, public IRoutedView {
 public:
  // Registers itself as the presenter's view when one is given.
  explicit PlinthScribeDetailsSwapPaneView(PlinthScribeDetailsSwapPanePresenter* presenter);
  // Group boxes 121 and 122 (empty titles), the swap pane 14, then the
  // plinth details, the scribe details and the symbol preview, stopping at
  // the first that fails.
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  // Group 121 holds the plinth details, group 122 below it the scribe
  // details; the preview stands right of the plinth group.
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  // The two views' fields line up in a column of their own.
  void AlignOwnControls() override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  // The first sub-view that owns the control takes the event.
  bool RouteEvent(TControlID id, int32_t eventData) override;
  YDFC::YDUI::YDSwapPaneCtrl* GetSwapPane() override { return &fPane; }
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fPane; }
  YDFC::YDUI::YDControl* GetMainControl() override { return &fPane; }
  void EnablePlinthGroup(bool enable) { fPlinthGroup.Enable(enable); }
  void EnableScribeGroup(bool enable) { fScribeGroup.Enable(enable); }

  void SetPlinthDetailsView(DialogView* view) { fPlinthDetails = view; }
  void SetScribeDetailsView(DialogView* view) { fScribeDetails = view; }
  void SetSymbolPreviewView(DialogView* view) { fSymbolPreview = view; }
  DialogView* GetPlinthDetailsView() const { return fPlinthDetails; }
  DialogView* GetScribeDetailsView() const { return fScribeDetails; }
  DialogView* GetSymbolPreviewView() const { return fSymbolPreview; }

 protected:
  YDFC::YDUI::YDSwapPaneCtrl fPane{14};
  YDFC::YDUI::YDGroupBoxCtrl fPlinthGroup{121};
  YDFC::YDUI::YDGroupBoxCtrl fScribeGroup{122};
  PlinthScribeDetailsSwapPanePresenter* fPresenter;
  DialogView* fPlinthDetails = nullptr;
  DialogView* fScribeDetails = nullptr;
  DialogView* fSymbolPreview = nullptr;
};

// The one the shelf family's dialogs create: its sub-views show nothing, so
// it lays out nothing and passes no event on.
class ShelfPlinthScribeDetailsSwapPaneView : public PlinthScribeDetailsSwapPaneView {
 public:
  explicit ShelfPlinthScribeDetailsSwapPaneView(PlinthScribeDetailsSwapPanePresenter* presenter)
      : PlinthScribeDetailsSwapPaneView(presenter) {}
  void ArrangeControls() override {}
  void AlignRightEdges(uint16_t, int16_t) override {}
  void AlignExtraEdges(uint16_t, int16_t) override {}
  void AlignOwnControls() override {}
  void SetEdgeBindings(bool, bool, bool, bool) override {}
  void SetHelpTexts() override {}
  bool RouteEvent(TControlID, int32_t) override { return false; }
};

// The shelf family's plinth and scribe details: constructed like the real
// views (their control IDs drawn, registered with their presenters), they
// create nothing and every call does nothing, so pane 4 stays empty.
class ShelfSettingsPlinthView : public NullRoutedView<FurnitureSettingsPlinthView> {
 public:
  using NullRoutedView::NullRoutedView;
  void SetPlinthOn(bool) override {}
  void SelectKind(int32_t) override {}
  void SetKinds(const TXStringArray&) override {}
  void EnableKinds(bool) override {}
  void EnableLegLabel(bool) override {}
  void SetLegLabel(const TXString&) override {}
  void SelectLeg(int32_t) override {}
  void SetLegList(int32_t) override {}
  void EnableLeg(bool) override {}
  void EnableHeightLabel(bool) override {}
  void SetHeightLabel(const TXString&) override {}
  void SetHeightField(double) override {}
  void SetHeightFieldText(const TXString&) override {}
  void FocusHeightField() override {}
  void EnableHeightField(bool) override {}
  void ShowHeightField(bool) override {}
  TControlID GetHeightFieldId() override { return 0; }
  void EnableRecessLabel(bool) override {}
  void SetRecessLabel(const TXString&) override {}
  void SetRecessField(double) override {}
  void SetRecessFieldText(const TXString&) override {}
  void FocusRecessField() override {}
  void EnableRecessField(bool) override {}
  void ShowRecessField(bool) override {}
  TControlID GetRecessFieldId() override { return 0; }
  void EnableDimensionFields(bool) override {}
};

class ShelfSettingsScribeView : public NullRoutedView<FurnitureSettingsScribeView> {
 public:
  using NullRoutedView::NullRoutedView;
  void SetScribeOn(bool) override {}
  void EnableHeightLabel(bool) override {}
  void SetHeightLabel(const TXString&) override {}
  void SetHeightField(double) override {}
  void SetHeightFieldText(const TXString&) override {}
  void FocusHeightField() override {}
  void EnableHeightField(bool) override {}
  void ShowHeightField(bool) override {}
  TControlID GetHeightFieldId() override { return 0; }
  void EnableRecessLabel(bool) override {}
  void SetRecessLabel(const TXString&) override {}
  void SetRecessField(double) override {}
  void SetRecessFieldText(const TXString&) override {}
  void FocusRecessField() override {}
  void EnableRecessField(bool) override {}
  void ShowRecessField(bool) override {}
  TControlID GetRecessFieldId() override { return 0; }
};

}  // namespace Shelving
