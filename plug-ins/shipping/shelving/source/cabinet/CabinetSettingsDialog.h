// The cabinet's settings dialog, built by the furniture dialog's factory
// with the cabinet's choices: its own dialog (no scribe or plinth view in
// the main area), its pane list of six panes, the shelf-back view that
// ignores its presenter, presenters for scribe and plinth that show
// nothing, the general dimensions with the details box, the back page and
// the plinth and scribe details that panes 3 and 4 show, the cabinet's
// attributes presenter and object updater, its preview symbol and
// custom-defaults paths, and the material list's saved settings under the
// cabinet dialog's name. The module registers no cabinet, so only tests
// open it.
#pragma once

#include <memory>

#include "CabinetSettingsViews.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"
#include "ShapePanes.h"

namespace Shelving {

class CabinetSettingsDialog : public FurnitureSettingsDialog {
 public:
  explicit CabinetSettingsDialog(FurnitureSettingsDialogPresenter* presenter)
      : FurnitureSettingsDialog(presenter, TXString("CabinetSettingsDialog")) {}
  // No scribe, no plinth and no link button.
  bool CreateScribeControls(YDFC::YDUI::YDDialog*) override { return true; }
  bool CreatePlinthControls(YDFC::YDUI::YDDialog*) override { return true; }
  void AlignScribeRightEdges(uint16_t, int16_t) override {}
  void AlignScribeColumnEdges(uint16_t, int16_t) override {}
  void AlignPlinthRightEdges(uint16_t, int16_t) override {}
  void AlignPlinthColumnEdges(uint16_t, int16_t) override {}
  void SetScribeHelpTexts() override {}
  void ArrangeScribeView() override {}
  void ArrangePlinthView() override {}
  void SetPlinthHelpTexts() override {}
  bool CreateLinkButton(YDFC::YDUI::YDDialog*) override { return true; }
};

// The cabinet's pane list: general, construction, attributes, back
// details, plinth and scribe details, materials.
class CabinetSettingsSwapControllerPresenter : public FurnitureSettingsSwapControllerPresenter {
 public:
  void FillPaneNames(TXStringArray& names) override;
};

// The cabinet's plinth presenter shows nothing: the dialog has no view for
// it (nor for the scribe, NullScribePresenter). Closing still tidies the
// model as the base does.
class CabinetPlinthPresenter : public FurnitureSettingsPlinthPresenter {
 public:
  // The cabinet's plinth presenter and the common plinth presenter disagree
  // on the constructor: the cabinet dialog would hand its plinth presenter
  // the plinth view, while the common presenter takes (model, leg list,
  // construction-group presenter, material list presenter) and gets its
  // view later, as for every kind. The constructor is the common
  // presenter's, so its form holds.
  using FurnitureSettingsPlinthPresenter::FurnitureSettingsPlinthPresenter;
  void UpdateView() override {}
  void OnModelChanged(const PresenterUpdateNotice&) override {}
  // Two further slots after the base's; the cabinet's plinth has nothing to
  // do at either.
  virtual void OnCabinetPlinthShown() {}
  virtual void OnCabinetPlinthLeft() {}
};

// The cabinet's fronts: no front, the doors and one drawer (kinds 0 to 4).
class CabinetSettingsFrontPresenter : public FurnitureSettingsFrontPresenter {
 public:
  using FurnitureSettingsFrontPresenter::FurnitureSettingsFrontPresenter;
  void FillFrontKinds(TXStringArray& texts) const override;
};

// The cabinet's attributes pane presenter: the shelf family's rules, class
// entry 2 for the part's own class.
class CabinetAttributesPresenter : public ShelfAttributesPresenter {
 public:
  CabinetAttributesPresenter(AttributesModel* model, IResourceList& textures)
      : ShelfAttributesPresenter(model, textures, 2) {}
};

// The cabinet keeps its designs with the wardrobe's but opens on the
// shelf's current-design category and notice. The settings dialog's table
// of every kind's components gives the cabinet the wardrobe's paths, while
// the cabinet's list of its pieces names its own; the table, which decides
// which class fills each role for each kind, is the one followed.
using CabinetCustomDefaultsPresenter =
    CustomDefaultsPresenterTemplate<WardrobeCustomDefaultsPaths, ShelfCustomDefaultsCategoriesLoader, kSavedNotice>;

class CabinetSettingsDialogComponents : public FurnitureSettingsDialogComponents {
 public:
  CabinetSettingsDialogComponents() = default;
  ~CabinetSettingsDialogComponents() override;
  int32_t FurnitureKind() const override { return 1; }
  int16_t GetContextualHelpIndex() const override { return 1; }
  CabinetSettingsDialog& Dialog() {
    return static_cast<CabinetSettingsDialog&>(FurnitureSettingsDialogComponents::Dialog());
  }

 protected:
  std::unique_ptr<FurnitureSettingsDialog> CreateDialog(FurnitureSettingsDialogPresenter* presenter) override;
  std::unique_ptr<ISymbolDefinition> CreateSymbolDefinition(FurnitureModel& model) override;
  std::unique_ptr<FurnitureSettingsSwapControllerPresenter> CreateSwapControllerPresenter() override;
  std::unique_ptr<FurnitureSettingsFrontPresenter> CreateFrontPresenter(
      FurnitureModel& model, IResourceList& handles, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList) override;
  std::unique_ptr<FurnitureSettingsShelfBackView> CreateKindView(ViewBasedDialog& dialog,
                                                                 FurnitureSettingsShelfBackPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsScribePresenter> CreateScribePresenter(
      FurnitureModel& model, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList) override;
  std::unique_ptr<FurnitureSettingsPlinthPresenter> CreatePlinthPresenter(
      FurnitureModel& model, IResourceList& legs, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList) override;
  std::unique_ptr<CustomDefaultsPresenter> CreateCustomDefaultsPresenter(
      DialogResourceLists& lists, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
      ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groups, GeneralDimensionPresenter* dimensions,
      bool defaults) override;
  void ConfigureMaterialList(MaterialListPresenter& presenter) override;
  std::unique_ptr<YDFurniturePluginObjectUpdater> CreatePluginObjectUpdater() override;
  std::unique_ptr<ShelfAttributesPresenter> CreateAttributesPresenter(AttributesModel* model,
                                                                      IResourceList& textures) override;
  std::unique_ptr<GeneralDimensionView> CreateGeneralDimensionView(ViewBasedDialog& dialog,
                                                                   GeneralDimensionPresenter* presenter) override;
  // The cabinet's pane 0 shows the corpus design below the dimensions.
  std::unique_ptr<FurnitureSettingsFrontView> CreateFrontView(ViewBasedDialog& dialog,
                                                          FurnitureSettingsFrontPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsPartView> CreatePartView(FurnitureSettingsPartPresenter* presenter,
                                                        ViewBasedDialog& dialog) override;
  // Panes 3 and 4 show the back, plinth and scribe details.
  std::unique_ptr<SymbolPreviewView> CreateBackSymbolPreviewView(ViewBasedDialog& dialog,
                                                                 SymbolPreviewPresenter* presenter,
                                                                 const TControlID ids[8]) override;
  std::unique_ptr<BackDetailsSwapPaneView> CreateBackDetailsSwapPaneView(BackDetailsSwapPanePresenter* p) override;
  std::unique_ptr<DialogView> CreateBackDetailsView(ViewBasedDialog& dialog, BackDetailsPresenter* presenter) override;
  std::unique_ptr<DialogView> CreateDadoRabbetTopBottomView(ViewBasedDialog& dialog,
                                                            BackDetailsDadoRabbetTopBottomPresenter* presenter) override;
  std::unique_ptr<DialogView> CreateDadoRabbetLeftRightView(ViewBasedDialog& dialog,
                                                            BackDetailsDadoRabbetLeftRightPresenter* presenter) override;
  std::unique_ptr<PlinthScribeDetailsSwapPaneView> CreatePlinthScribeDetailsSwapPaneView(
      PlinthScribeDetailsSwapPanePresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsPlinthView> CreateDetailsPlinthView(ViewBasedDialog& dialog,
                                                                       FurnitureSettingsPlinthPresenter* p) override;
  std::unique_ptr<FurnitureSettingsScribeView> CreateDetailsScribeView(ViewBasedDialog& dialog,
                                                                       FurnitureSettingsScribePresenter* p) override;
  std::unique_ptr<SymbolPreviewView> CreateDetailsSymbolPreviewView(ViewBasedDialog& dialog,
                                                                    SymbolPreviewPresenter* presenter,
                                                                    const TControlID ids[8]) override;
  // The view-dependent dimensions' swap pane lays out the pane it holds.
  std::unique_ptr<ViewDependentDimensionsSwapPaneView> CreateViewDependentDimensionsSwapPaneView(
      ViewDependentDimensionsSwapPanePresenter* presenter) override;
};

// The cabinet's components, every part still to be built.
std::unique_ptr<FurnitureSettingsDialogComponents> CreateCabinetComponents();

// Opens the cabinet's dialog on a placed cabinet or on the kind's defaults.
class CabinetSettingsDialogStarter : public FurnitureSettingsDialogStarter {
 public:
  std::unique_ptr<IFurniturePluginBase> CreateDefaultsNode() override;
  std::unique_ptr<IFurniturePluginBase> CreatePluginObject(KDObjectHandle object) override;
  std::unique_ptr<FurnitureSettingsDialogComponents> CreateComponents() override;
};

// The cabinet's shape pane: the cabinet wrapper over the shown object, the
// cabinet's parameter table (its sizes and the 3D details switch) and the
// cabinet's settings dialog.
class CProviderCabinetShapePane : public CProviderShelfBaseShapePane {
 public:
  using CProviderShelfBaseShapePane::CProviderShelfBaseShapePane;
  std::unique_ptr<FurniturePluginObject> CreatePluginObject(KDObjectHandle object) override;
  int32_t GetParameterCount() const override;
  TXString GetParameterName(int32_t index) const override;
  bool RunSettingsDialog(IFurniturePluginBase& object, const RJTransformMatrix& matrix, bool flag) override;
};

}  // namespace Shelving
