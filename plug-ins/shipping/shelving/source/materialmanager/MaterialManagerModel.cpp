/*
 * Keeps the material of each construction group in two maps: one with the current state of all
 * groups, one with the changes to write back. An edit through SetMaterial goes into both, and the
 * material-set name and modified flag travel with them into a furniture model.
 */
#include "MaterialManagerModel.h"

#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "ISDK.h"
#include "MaterialAccess.h"
#include "ModuleLink.h"
#include "StoredObjects.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

// An unknown group yields a default material by value; no entry is added for it.
Material MaterialManagerModel::GetMaterial(const ConstructionGroup& group) const {
  auto it = materials.find(group);
  return it == materials.end() ? Material(20.0) : it->second;
}

void MaterialManagerModel::SetMaterial(const ConstructionGroup& group, const Material& material) {
  // Indexing creates the entry when the group is new, so no earlier load is needed.
  materials[group].Assign(material);
  changedMaterials[group].Assign(material);
}

void MaterialManagerModel::LoadFromFurnitureModel(const FurnitureModel& model, const ConstructionParts& parts) {
  LoadFromFurnitureModel(model, parts.GetGroups());
}

bool MaterialManagerModel::LoadFromFurnitureModel(const FurnitureModel& model,
                                                  const std::vector<ConstructionGroup>& groups) {
  materials.FillFromModel(model, groups);
  materialSet.name = model.GetMaterialSetName();
  materialSet.modified = model.IsMaterialSetModified();
  return materialSet.modified;
}

bool MaterialManagerModel::ReloadFromFurnitureModel(const FurnitureModel& model,
                                                    const std::vector<ConstructionGroup>& groups) {
  // Without this, groups missing from the new list would stay. The recorded changes are left
  // alone.
  materials.clear();
  return LoadFromFurnitureModel(model, groups);
}

void MaterialManagerModel::ApplyToFurnitureModel(FurnitureModel& model) const {
  ConstructionGroupMaterials changed = changedMaterials;
  for (const auto& [group, material] : changed) model.SetPartMaterial(group.Value(), material);
  model.SetMaterialSetName(materialSet.name);
  model.SetMaterialSetModified(materialSet.modified);
}

void MaterialManagerModel::ApplyAllToFurnitureObject(FurnitureModel& model, FurniturePluginObject& object) const {
  // Writes every group, where ApplyToFurnitureModel writes only the changed ones.
  for (const auto& [group, material] : materials) model.SetPartMaterial(group.Value(), material);
  model.SetMaterialSetName(materialSet.name);
  model.SetMaterialSetModified(materialSet.modified);
  model.SaveToObject(object);
  if (KDObjectHandle h = object.GetObjectHandle()) YDFC::YDObjects::YDObject::ResetObject(h);
}

void MaterialManagerModel::ApplyMaterialSet(const ConstructionGroupMaterials& set) {
  ConstructionGroupMaterials copy = materials;
  // Only groups already present take a material from the set: with groups A and B and a set of B
  // and C, B is replaced, A stays and C is not added here.
  for (auto& [group, material] : copy) {
    auto it = set.find(group);
    if (it != set.end()) material.Assign(it->second);
  }
  materials = copy;
  changedMaterials = set;
}

namespace {
void ClearUnusedSlots(Material& material) {
  for (MaterialSlot slot : kTexturedSlots) {
    std::unique_ptr<MaterialAccess> access = MakeMaterialAccess(slot);
    access->Attach(material);
    // A slot that names a material keeps its texture.
    if (!access->GetMaterialName().IsEmpty()) continue;
    access->SetTextureName(TXString());
    access->SetTextureKind(int32_t(TextureKind::None));
  }
}
}  // namespace

void MaterialManagerModel::ClearUnusedTextures() {
  // Loops over a copy because each call writes to materials through SetMaterial.
  ConstructionGroupMaterials copy = materials;
  for (const auto& [group, unused] : copy) ClearUnusedTextures(group);
}

void MaterialManagerModel::ClearUnusedTextures(const ConstructionGroup& group) {
  Material material = GetMaterial(group);
  ClearUnusedSlots(material);
  // Records the group as changed even when no slot was cleared.
  SetMaterial(group, material);
}

}  // namespace Shelving
