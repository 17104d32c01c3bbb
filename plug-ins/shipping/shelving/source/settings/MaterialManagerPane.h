// The settings dialog's material pane: one pane of the swap area hosting the
// material manager's views over the dialog's material manager model; when
// the pane is left and when the dialog is set down the changed construction
// groups are written into the furniture model.
#pragma once

#include "MaterialManagerModel.h"
#include "MaterialPaneViews.h"
#include "MaterialSetsPane.h"
#include "MorvaneLogoPane.h"
#include "Presenters.h"
#include "SearchAndReplace.h"

namespace Shelving {

class FurnitureModel;

class ICabinetMaterialManagerView {
 public:
  virtual ~ICabinetMaterialManagerView() = default;
};

class CabinetMaterialManagerSwapPanePresenter : public DialogPresenter {
 public:
  CabinetMaterialManagerSwapPanePresenter(FurnitureModel& model, MaterialManagerModel& manager)
      : fModel(&model), fManager(&manager) {}
  // The material list, details, search-and-replace and sets presenters:
  // initialised and set down with the pane, told when it is shown. The
  // children are the back detail panes, told when materials change.
  void AddDependant(DialogPresenter* presenter) {
    if (presenter) fDependants.push_back(presenter);
  }
  const std::vector<DialogPresenter*>& Dependants() const { return fDependants; }
  void UpdateView() override { UpdateAll(fDependants); }
  // The dependants finish first, then the materials go into the model.
  void Finish() override;
  void ApplyMaterials();
  // The pane is left: unused textures are cleared, then applied.
  void RefreshAndApplyMaterials();
  // The view registers itself; the pane's presenter never talks to its
  // view, so nothing is kept.
  void SetView(ICabinetMaterialManagerView*) {}

 private:
  FurnitureModel* fModel;
  MaterialManagerModel* fManager;
  std::vector<DialogPresenter*> fDependants;
};

class CabinetMaterialManagerSwapPaneView : public ICabinetMaterialManagerView, public DialogView, public IRoutedView {
 public:
  CabinetMaterialManagerSwapPaneView(ViewBasedDialog& dialog, CabinetMaterialManagerSwapPanePresenter* presenter);
  void SetSearchAndReplaceView(MaterialSearchAndReplaceView* view) { fSearchAndReplace = view; }
  MaterialSearchAndReplaceView* GetSearchAndReplaceView() const { return fSearchAndReplace; }
  void SetListView(MaterialListView* view) { fList = view; }
  void SetSetsView(MaterialSetsView* view) { fSets = view; }
  MaterialSetsView* GetSetsView() const { return fSets; }
  MaterialListView* GetListView() const { return fList; }
  void SetDetailsView(MaterialDetailsView* view) { fDetails = view; }
  MaterialDetailsView* GetDetailsView() const { return fDetails; }
  // The logo view right of the material group (not owned).
  void SetLogoView(IMorvaneLogoView* view) { fLogo = view; }
  IMorvaneLogoView* GetLogoView() const { return fLogo; }

  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  void AlignBottomEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fPane; }
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fPane; }
  bool RouteEvent(TControlID id, int32_t eventData) override;
  bool RouteListEvent(TControlID id, bool negativeItemCode) {
    return fList && fList->RouteListEvent(id, negativeItemCode);
  }
  void AlignOwnControls() override;

 private:
  CabinetMaterialManagerSwapPanePresenter* fPresenter;
  YDFC::YDUI::YDSwapPaneCtrl fPane{16};
  MaterialListView* fList = nullptr;
  MaterialDetailsView* fDetails = nullptr;
  MaterialSearchAndReplaceView* fSearchAndReplace = nullptr;
  MaterialSetsView* fSets = nullptr;
  YDFC::YDUI::YDGroupBoxCtrl fGroup;
  IMorvaneLogoView* fLogo = nullptr;
};

}  // namespace Shelving
