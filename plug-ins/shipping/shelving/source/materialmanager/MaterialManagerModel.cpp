#include "MaterialManagerModel.h"

#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "ISDK.h"
#include "MaterialAccess.h"
#include "ModuleLink.h"
#include "StoredObjects.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

Material MaterialManagerModel::GetMaterial(const ConstructionGroup& group) const {
  auto it = fMaterials.find(group);
  return it == fMaterials.end() ? Material(20.0) : it->second;
}

void MaterialManagerModel::SetMaterial(const ConstructionGroup& group, const Material& material) {
  fMaterials[group].Assign(material);
  fChangedMaterials[group].Assign(material);
}

void MaterialManagerModel::LoadFromFurnitureModel(const FurnitureModel& model, const ConstructionParts& parts) {
  LoadFromFurnitureModel(model, parts.GetGroups());
}

bool MaterialManagerModel::LoadFromFurnitureModel(const FurnitureModel& model,
                                                  const std::vector<ConstructionGroup>& groups) {
  fMaterials.FillFromModel(model, groups);
  fMaterialSet.name = model.GetMaterialSetName();
  fMaterialSet.modified = model.IsMaterialSetModified();
  return fMaterialSet.modified;
}

bool MaterialManagerModel::ReloadFromFurnitureModel(const FurnitureModel& model,
                                                    const std::vector<ConstructionGroup>& groups) {
  fMaterials.clear();
  return LoadFromFurnitureModel(model, groups);
}

void MaterialManagerModel::ApplyToFurnitureModel(FurnitureModel& model) const {
  ConstructionGroupMaterials changed = fChangedMaterials;
  for (const auto& [group, material] : changed) model.SetPartMaterial(group.Value(), material);
  model.SetMaterialSetName(fMaterialSet.name);
  model.SetMaterialSetModified(fMaterialSet.modified);
}

void MaterialManagerModel::ApplyAllToFurnitureObject(FurnitureModel& model, FurniturePluginObject& object) const {
  for (const auto& [group, material] : fMaterials) model.SetPartMaterial(group.Value(), material);
  model.SetMaterialSetName(fMaterialSet.name);
  model.SetMaterialSetModified(fMaterialSet.modified);
  model.SaveToObject(object);
  if (KDObjectHandle h = object.GetObjectHandle()) YDFC::YDObjects::YDObject::ResetObject(h);
}

void MaterialManagerModel::ApplyMaterialSet(const ConstructionGroupMaterials& set) {
  ConstructionGroupMaterials copy = fMaterials;
  for (auto& [group, material] : copy) {
    auto it = set.find(group);
    if (it != set.end()) material.Assign(it->second);
  }
  fMaterials = copy;
  fChangedMaterials = set;
}

namespace {
void ClearUnusedSlots(Material& material) {
  for (MaterialSlot slot : kTexturedSlots) {
    std::unique_ptr<MaterialAccess> access = MakeMaterialAccess(slot);
    access->Attach(material);
    if (!access->GetMaterialName().IsEmpty()) continue;
    access->SetTextureName(TXString());
    access->SetTextureKind(int32_t(TextureKind::None));
  }
}
}  // namespace

void MaterialManagerModel::ClearUnusedTextures() {
  ConstructionGroupMaterials copy = fMaterials;
  for (const auto& [group, unused] : copy) ClearUnusedTextures(group);
}

void MaterialManagerModel::ClearUnusedTextures(const ConstructionGroup& group) {
  Material material = GetMaterial(group);
  ClearUnusedSlots(material);
  SetMaterial(group, material);
}

}  // namespace Shelving
