#include "CabinetSettingsDialog.h"

#include "CabinetFormatNode.h"
#include "CabinetPluginObject.h"
#include "StringResLoader.h"

namespace Shelving {

void CabinetSettingsSwapControllerPresenter::FillPaneNames(TXStringArray& names) {
  IStringResLoader* texts = StringResLoader::GetLoader(11005);
  for (int16_t i : {42, 25, 65, 80, 81, 58}) names.Append(texts->LoadString(i));
}

void CabinetSettingsFrontPresenter::FillFrontKinds(TXStringArray& texts) const {
  const TXStringArray all = FrontKindTexts();
  texts.Clear();
  for (size_t i = 0; i < 5 && i < all.GetSize(); ++i) texts.Append(all[i]);
}

CabinetSettingsDialogComponents::~CabinetSettingsDialogComponents() = default;

std::unique_ptr<FurnitureSettingsFrontPresenter> CabinetSettingsDialogComponents::CreateFrontPresenter(
    FurnitureModel& model, IResourceList& handles, AttributesConstructionGroupPresenter* groups) {
  return std::make_unique<CabinetSettingsFrontPresenter>(model, handles, groups);
}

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

std::unique_ptr<FurnitureSettingsScribePresenter> CabinetSettingsDialogComponents::CreateScribePresenter(
    FurnitureModel& model, IFurnitureFittingsModel* fittings) {
  return std::make_unique<NullScribePresenter>(model, fittings);
}

std::unique_ptr<FurnitureSettingsPlinthPresenter> CabinetSettingsDialogComponents::CreatePlinthPresenter(
    FurnitureModel& model, IResourceList& legs, IFurnitureFittingsModel* fittings) {
  return std::make_unique<CabinetPlinthPresenter>(model, legs, fittings);
}

std::unique_ptr<CustomDefaultsPresenter> CabinetSettingsDialogComponents::CreateCustomDefaultsPresenter(
    FurnitureModel& model, ClassModel& classes) {
  return std::make_unique<CabinetCustomDefaultsPresenter>(fCustomDocumentList, fCustomLibraryList, fCustomBrowseList,
                                                          model, classes, Symbols(), fUpdater, GroupPresenter(),
                                                          SaveDialogTable(), EditsDefaults());
}

void CabinetSettingsDialogComponents::ConfigureMaterialList(MaterialListPresenter& presenter) {
  presenter.SetSettingsKey(TXString("brantwick"), TXString("CabinetSettingsDialog"));
}

std::unique_ptr<IFurniturePluginBase> CabinetSettingsDialogStarter::CreateDefaultsNode() {
  return std::make_unique<CabinetFormatNode>();
}

std::unique_ptr<IFurniturePluginBase> CabinetSettingsDialogStarter::CreatePluginObject(KDObjectHandle object) {
  return std::make_unique<CabinetPluginObject>(object);
}

std::unique_ptr<FurnitureSettingsDialogComponents> CabinetSettingsDialogStarter::CreateComponents() {
  return std::make_unique<CabinetSettingsDialogComponents>();
}

}  // namespace Shelving
