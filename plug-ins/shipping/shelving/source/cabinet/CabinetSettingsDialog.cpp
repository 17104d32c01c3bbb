/*
 * Supplies the cabinet's choices to the shared furniture settings dialog. The Create overrides of
 * CabinetSettingsDialogComponents each build one piece and hand its ownership to the caller
 * through a unique_ptr, while the models, lists and presenters they receive go straight on to the
 * new object's constructor. The starter and the shape pane both end at this same components class,
 * the one through CreateCabinetComponents and the other as a template argument, so a piece
 * exchanged here changes in both ways of opening the dialog.
 */
#include "CabinetSettingsDialog.h"

#include "CabinetFormatNode.h"
#include "CabinetPluginObject.h"
#include "KindParameters.h"
#include "StringResLoader.h"

namespace Shelving {

void CabinetSettingsSwapControllerPresenter::FillPaneNames(TXStringArray& names) {
  // The order of the ids is the order of the panes, and other code counts on the position: 80 is
  // the fourth id, so it names pane 3, the back details, and 81 names pane 4. The names are added
  // after whatever the array already holds.
  for (int16_t i : {42, 25, 65, 80, 81, 58}) names.Append(PaneName(i));
}

// Keeps the front of the full list, so a text's index is still its front kind: from eight texts
// the first five remain as kinds 0 to 4, and from three texts all three. Clearing first keeps a
// second fill from doubling the entries.
void CabinetSettingsFrontPresenter::FillFrontKinds(TXStringArray& texts) const {
  const TXStringArray all = FrontKindTexts();
  texts.Clear();
  for (size_t i = 0; i < 5 && i < all.GetSize(); ++i) texts.Append(all[i]);
}

CabinetSettingsDialogComponents::~CabinetSettingsDialogComponents() = default;

// The presenter inherits its base's constructors, so these four arguments must stay in the order
// the base expects; only the list of front kinds differs.
std::unique_ptr<FurnitureSettingsFrontPresenter> CabinetSettingsDialogComponents::CreateFrontPresenter(
    FurnitureModel& model, IResourceList& handles, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList) {
  return std::make_unique<CabinetSettingsFrontPresenter>(model, handles, groups, materialList);
}

// Must return a CabinetSettingsDialog: the Dialog() accessor casts the base's dialog to that class
// with static_cast, which does not check the type at run time.
std::unique_ptr<FurnitureSettingsDialog> CabinetSettingsDialogComponents::CreateDialog(
    FurnitureSettingsDialogPresenter* presenter) {
  return std::make_unique<CabinetSettingsDialog>(presenter);
}

std::unique_ptr<ISymbolDefinition> CabinetSettingsDialogComponents::CreateSymbolDefinition(FurnitureModel& model) {
  return std::make_unique<CabinetSymbolDefinition>(model);
}

std::unique_ptr<FurnitureSettingsSwapControllerPresenter>
CabinetSettingsDialogComponents::CreateSwapControllerPresenter() {
  return std::make_unique<CabinetSettingsSwapControllerPresenter>();
}

std::unique_ptr<FurnitureSettingsShelfBackView> CabinetSettingsDialogComponents::CreateKindView(
    ViewBasedDialog& dialog, FurnitureSettingsShelfBackPresenter* presenter) {
  return std::make_unique<CabinetSettingsShelfBackView>(dialog, presenter);
}

// The scribe role is filled with a presenter that shows nothing rather than with a null pointer,
// so the caller still receives an object to work with.
std::unique_ptr<FurnitureSettingsScribePresenter> CabinetSettingsDialogComponents::CreateScribePresenter(
    FurnitureModel& model, AttributesConstructionGroupPresenter* groups, MaterialListPresenter* materialList) {
  return std::make_unique<NullScribePresenter>(model, groups, materialList);
}

std::unique_ptr<FurnitureSettingsPlinthPresenter> CabinetSettingsDialogComponents::CreatePlinthPresenter(
    FurnitureModel& model, IResourceList& legs, AttributesConstructionGroupPresenter* groups,
    MaterialListPresenter* materialList) {
  return std::make_unique<CabinetPlinthPresenter>(model, legs, groups, materialList);
}

// Built as the base builds the shelf's, with the cabinet's paths.
std::unique_ptr<CustomDefaultsPresenter> CabinetSettingsDialogComponents::CreateCustomDefaultsPresenter(
    DialogResourceLists& lists, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
    ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groups, GeneralDimensionPresenter* dimensions,
    bool defaults) {
  // The three custom lists are dereferenced here, so they must exist before this call. The paths
  // object is of the class that the presenter's template names as its first argument, and its
  // ownership moves into the presenter.
  return std::make_unique<CabinetCustomDefaultsPresenter>(
      *lists.customDocument, *lists.customLibrary, *lists.customBrowse, model, classes, updater, symbols,
      std::make_unique<WardrobeCustomDefaultsPaths>(), groups, UpdaterDialogTable(), SaveDialogTable(), dimensions,
      ListPresenter(), defaults);
}

// The material list's settings go under the dialog's own category, the
// lower-case "brantwick" that the settings dialog and the table of every
// kind's components use for this hook; the cabinet's list of its pieces
// writes "Brantwick", and the dialog's category is the one followed.
void CabinetSettingsDialogComponents::ConfigureMaterialList(MaterialListPresenter& presenter) {
  // The second text is the same name that the CabinetSettingsDialog constructor passes to its
  // base. Both texts form the key, so a change to either, even in case, would look for the saved
  // settings in another place.
  presenter.SetSettingsKey(TXString("brantwick"), TXString("CabinetSettingsDialog"));
}

std::unique_ptr<YDFurniturePluginObjectUpdater> CabinetSettingsDialogComponents::CreatePluginObjectUpdater() {
  return std::make_unique<YDCabinetPluginObjectUpdater>();
}

std::unique_ptr<ShelfAttributesPresenter> CabinetSettingsDialogComponents::CreateAttributesPresenter(
    AttributesModel* model, IResourceList& textures) {
  return std::make_unique<CabinetAttributesPresenter>(model, textures);
}

std::unique_ptr<GeneralDimensionView> CabinetSettingsDialogComponents::CreateGeneralDimensionView(
    ViewBasedDialog& dialog, GeneralDimensionPresenter* presenter) {
  return std::make_unique<CabinetGeneralDimensionView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsFrontView> CabinetSettingsDialogComponents::CreateFrontView(
    ViewBasedDialog& dialog, FurnitureSettingsFrontPresenter* presenter) {
  return std::make_unique<FurnitureSettingsFrontView>(dialog, presenter);
}

// The part view takes the presenter first and the dialog second, the reverse of the other views
// that take both.
std::unique_ptr<FurnitureSettingsPartView> CabinetSettingsDialogComponents::CreatePartView(
    FurnitureSettingsPartPresenter* presenter, ViewBasedDialog& dialog) {
  return std::make_unique<FurnitureSettingsPartView>(presenter, dialog);
}

// The settings dialog's table of every kind's components gives the cabinet
// the real symbol previews of the detail panes, while the cabinet's list of
// its pieces leaves them to the base; the table, which decides which class
// fills each role for each kind, is the one followed.
std::unique_ptr<SymbolPreviewView> CabinetSettingsDialogComponents::CreateBackSymbolPreviewView(
    ViewBasedDialog& dialog, SymbolPreviewPresenter* presenter, const TControlID ids[8]) {
  // An array parameter is only a pointer, so the 8 in the signature is not enforced by the
  // language; the caller has to pass eight control ids.
  return std::make_unique<SymbolPreviewView>(dialog, presenter, ids, kSymbolPreviewSize);
}

// A swap pane view is made from its presenter alone, with no dialog; the other two swap pane views
// below follow the same form.
std::unique_ptr<BackDetailsSwapPaneView> CabinetSettingsDialogComponents::CreateBackDetailsSwapPaneView(
    BackDetailsSwapPanePresenter* presenter) {
  return std::make_unique<BackDetailsSwapPaneView>(presenter);
}

std::unique_ptr<DialogView> CabinetSettingsDialogComponents::CreateBackDetailsView(ViewBasedDialog& dialog,
                                                                                   BackDetailsPresenter* presenter) {
  return std::make_unique<BackDetailsView>(dialog, presenter);
}

// This view and the left-right one below are both returned as plain DialogView, so the caller
// cannot reach their own members through the result; the presenter type is what ties each to its
// pair of sides.
std::unique_ptr<DialogView> CabinetSettingsDialogComponents::CreateDadoRabbetTopBottomView(
    ViewBasedDialog& dialog, BackDetailsDadoRabbetTopBottomPresenter* presenter) {
  return std::make_unique<BackDetailsDadoRabbetTopBottomView>(dialog, presenter);
}

std::unique_ptr<DialogView> CabinetSettingsDialogComponents::CreateDadoRabbetLeftRightView(
    ViewBasedDialog& dialog, BackDetailsDadoRabbetLeftRightPresenter* presenter) {
  return std::make_unique<BackDetailsDadoRabbetLeftRightView>(dialog, presenter);
}

std::unique_ptr<PlinthScribeDetailsSwapPaneView> CabinetSettingsDialogComponents::CreatePlinthScribeDetailsSwapPaneView(
    PlinthScribeDetailsSwapPanePresenter* presenter) {
  return std::make_unique<PlinthScribeDetailsSwapPaneView>(presenter);
}

// The cabinet dialog's own CreatePlinthControls builds nothing and just reports success, so plinth
// controls come from this details view instead. The scribe view below stands in the same relation
// to CreateScribeControls.
std::unique_ptr<FurnitureSettingsPlinthView> CabinetSettingsDialogComponents::CreateDetailsPlinthView(
    ViewBasedDialog& dialog, FurnitureSettingsPlinthPresenter* presenter) {
  return std::make_unique<FurnitureSettingsPlinthView>(dialog, presenter);
}

std::unique_ptr<FurnitureSettingsScribeView> CabinetSettingsDialogComponents::CreateDetailsScribeView(
    ViewBasedDialog& dialog, FurnitureSettingsScribePresenter* presenter) {
  return std::make_unique<FurnitureSettingsScribeView>(dialog, presenter);
}

std::unique_ptr<SymbolPreviewView> CabinetSettingsDialogComponents::CreateDetailsSymbolPreviewView(
    ViewBasedDialog& dialog, SymbolPreviewPresenter* presenter, const TControlID ids[8]) {
  return std::make_unique<SymbolPreviewView>(dialog, presenter, ids, kSymbolPreviewSize);
}

std::unique_ptr<ViewDependentDimensionsSwapPaneView>
CabinetSettingsDialogComponents::CreateViewDependentDimensionsSwapPaneView(
    ViewDependentDimensionsSwapPanePresenter* presenter) {
  return std::make_unique<ViewDependentDimensionsSwapPaneView>(presenter);
}

// The format node stands for the kind's defaults and shares the IFurniturePluginBase interface
// with a placed cabinet, so the starter can hand either one on in the same way.
std::unique_ptr<IFurniturePluginBase> CabinetSettingsDialogStarter::CreateDefaultsNode() {
  return std::make_unique<CabinetFormatNode>();
}

std::unique_ptr<IFurniturePluginBase> CabinetSettingsDialogStarter::CreatePluginObject(KDObjectHandle object) {
  return std::make_unique<CabinetPluginObject>(object);
}

// Gives callers the components through the base type, so they need not name the cabinet's class;
// the starter below goes through it too.
std::unique_ptr<FurnitureSettingsDialogComponents> CreateCabinetComponents() {
  return std::make_unique<CabinetSettingsDialogComponents>();
}

std::unique_ptr<FurnitureSettingsDialogComponents> CabinetSettingsDialogStarter::CreateComponents() {
  return CreateCabinetComponents();
}

std::unique_ptr<FurniturePluginObject> CProviderCabinetShapePane::CreatePluginObject(KDObjectHandle object) {
  return std::make_unique<CabinetPluginObject>(object);
}

// The count and the names are read from the same table, so a parameter added there shows up in
// both without a change here.
int32_t CProviderCabinetShapePane::GetParameterCount() const { return CountParameters(CabinetParameters()); }

TXString CProviderCabinetShapePane::GetParameterName(int32_t index) const {
  return ParameterName(CabinetParameters(), index);
}

bool CProviderCabinetShapePane::RunSettingsDialog(IFurniturePluginBase& object, const RJTransformMatrix& matrix,
                                                  bool flag) {
  return RunKindSettingsDialog<CabinetSettingsDialogComponents>(object, matrix, flag);
}

}  // namespace Shelving
