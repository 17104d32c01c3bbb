#include "CabinetUpdater.h"

#include "CabinetDataTracker.h"
#include "CabinetPluginObject.h"
#include "CompanionServices.h"
#include "CustomPartProcessor.h"
#include "FurnitureModel.h"
#include "HostRoutines.h"
#include "MaterialPersistence.h"
#include "ObjectClasses.h"
#include "Objects.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectIdentity.h"
#include "PartIDRegistry.h"
#include "ydfc/objects/YDClass.h"

namespace Shelving {

void CabinetModelsUpdater::RebuildModels() {
  CabinetPluginObject wrapper(Object());
  YDPartNameCreator names;
  PartIDRegistry registry(NewParts(), names);
  std::unique_ptr<ClassModel> classModel = wrapper.CreateClassModel();
  classModel->LoadFromObject(Object());
  FurnitureModel model(wrapper, &registry, classModel.get());
  model.RegisterPartIDs();
}

using namespace Yardlow::Furniture;

namespace {
// The name of the texture resource that the class's attributes reference;
// empty when the class has none.
TXString TextureNameOfClass(const TXString& className) {
  if (className.IsEmpty() || !YDFC::YDObjects::YDClass::IsValidClassName(className)) return TXString();
  const int32_t texture = gSDK->GetClassTexture(YDFC::YDObjects::YDClass(className).GetIndex());
  TXString name;
  if (texture > 0) JD_InternalIndexToName(gHostCallBack, texture, name);
  return name;
}

KDObjectHandle FirstCustomPartChild(KDObjectHandle object) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(object); m; m = gSDK->GetNextObject(m))
    if (HasUniversalName(m, TXString(kCustomPartName))) return m;
  return nullptr;
}
}  // namespace

bool CabinetUpdater::HasMaterialAttributes(KDObjectHandle object) { return object && HasMaterialData(object); }

bool CabinetUpdater::HasPartIdentities(KDObjectHandle object) {
  return object && gSDK->FindAttachedData(object, int32_t(kPartsUUIDModelTag)) != nullptr;
}

void CabinetUpdater::UpdateMaterialFromCustomPart(KDObjectHandle object) {
  HostCallBackScope scope(fCallBack);
  if (!HasMaterialAttributes(object)) return;
  FurnitureModelHolder holder;
  if (FurnitureModel* model = holder.Load(object)) UpdateMaterialFromCustomPartWithModel(object, *model);
}

void CabinetUpdater::UpdateMaterialFromCustomPartWithModel(KDObjectHandle object, FurnitureModel& model) {
  MaterialData record(4);
  ReadMaterialData(object, record);
  if (const KDObjectHandle custom = FirstCustomPartChild(object)) {
    CustomPartTexts classes;
    ReadCustomPartTexts(classes, custom);
    // Board, first and second covering, each with its class.
    for (int slot = 0; slot < 3; ++slot) {
      TextureSlot& texture = record.textures.Slot(slot);
      if (texture.mode != 1) continue;
      texture.mode = 2;
      texture.name = TextureNameOfClass(classes.texts[slot]);
    }
  }
  // The cabinet's own record is the material of the whole unit.
  model.SetPartMaterial(ConstructionGroup::UnitShelf, Material(record));
  CabinetPluginObject cabinet(object);
  model.SaveToObject(cabinet);
  WriteMaterialData(object, record);
}

void CabinetUpdater::ResetPartIdentities(KDObjectHandle object) {
  PIOContainerPartsUUIDModel().RemoveAllFromObject(object);
  gSDK->ResetObject(object);
}

void CabinetUpdater::UpdatePartIdentities(KDObjectHandle object) {
  HostCallBackScope scope(fCallBack);
  if (!object) return;
  PIOContainerPartsUUIDModel model;
  if (HasPartIdentities(object)) {
    model.LoadFromObject(object);
    if (model.GetStoredVersion() == 1) ResetPartIdentities(object);
    return;
  }
  KDObjectHandles parts;
  CollectCustomParts(object, parts);
  model.LoadFromObject(object);
  for (KDObjectHandle part : parts) {
    const TXString name = UniquePartName(part);
    // Entries already there keep their identity.
    if (model.Map().find(name) == model.Map().end()) model.Map()[name] = UUIDOfObject(part);
  }
  model.SaveToObject(object);
}

void CabinetUpdater::RenamePart(void* part, int32_t flags) {
  HostCallBackScope scope(fCallBack);
  const TXString description = CabinetPartDescription();
  WithCompanion<IPartNaming>(IID_IPartNaming,
                             [&](IPartNaming& s) { s.RenamePart(part, &description, flags); });
}

}  // namespace Shelving
