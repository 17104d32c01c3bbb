// The working copy the material panes edit: each construction group's
// material, the groups written since the model was filled (only those go
// back to the furniture), the search and replace texts, the furniture's
// material set and what happened since the dialog opened.
#pragma once

#include <vector>

#include "ConstructionGroupMaterials.h"
#include "FurnitureSubModels.h"

namespace Shelving {

class ConstructionParts;
class FurnitureModel;
class FurniturePluginObject;

class MaterialManagerModel {
 public:
  MaterialManagerModel() = default;
  virtual ~MaterialManagerModel() = default;

  ConstructionGroupMaterials GetMaterials() const { return materials; }
  ConstructionGroupMaterials GetChangedMaterials() const { return changedMaterials; }
  void SetMaterials(const ConstructionGroupMaterials& given) { materials = given; }
  void ClearChangedMaterials() { changedMaterials.clear(); }
  // A group the model lacks answers the empty material (board 20.0).
  Material GetMaterial(const ConstructionGroup& group) const;
  void SetMaterial(const ConstructionGroup& group, const Material& material);
  bool HasMaterial(const ConstructionGroup& group) const { return materials.Contains(group); }
  bool AllGroupsHaveBoard() const { return materials.AllHaveBoardName(); }

  ConstructionGroup GetCurrentGroup() const { return currentGroup; }
  void SetCurrentGroup(const ConstructionGroup& group) { currentGroup = group; }
  int32_t GetSelectionKind() const { return selectionKind; }
  void SetSelectionKind(int32_t kind) { selectionKind = kind; }
  TXString GetSearchText() const { return searchText; }
  void SetSearchText(const TXString& text) { searchText = text; }
  TXString GetReplaceText() const { return replaceText; }
  void SetReplaceText(const TXString& text) { replaceText = text; }

  MaterialSetReference GetMaterialSet() const { return materialSet; }
  TXString GetMaterialSetName() const { return materialSet.name; }
  void SetMaterialSetName(const TXString& name) { materialSet.name = name; }
  bool IsMaterialSetModified() const { return materialSet.modified; }
  void SetMaterialSetModified(bool modified) { materialSet.modified = modified; }
  bool IsMaterialSetMixed() const { return materialSet.IsMixed(); }
  bool IsMaterialSetApplied() const { return materialSetApplied; }
  void MarkMaterialSetApplied() { materialSetApplied = true; }
  void ClearMaterialSetApplied() { materialSetApplied = false; }
  bool AreMaterialsEdited() const { return materialsEdited; }
  void SetMaterialsEdited(bool edited) { materialsEdited = edited; }

  void LoadFromFurnitureModel(const FurnitureModel& model, const ConstructionParts& parts);
  // Answers the furniture's material-set modified flag.
  bool LoadFromFurnitureModel(const FurnitureModel& model, const std::vector<ConstructionGroup>& groups);
  bool ReloadFromFurnitureModel(const FurnitureModel& model, const std::vector<ConstructionGroup>& groups);
  // Only the changed groups, then the material set as it stands.
  void ApplyToFurnitureModel(FurnitureModel& model) const;
  // Every group; the model is stored on the object, which regenerates.
  void ApplyAllToFurnitureObject(FurnitureModel& model, FurniturePluginObject& object) const;
  void ApplyMaterialSet(const ConstructionGroupMaterials& set);
  // A slot without a material name loses its texture (empty, kind None).
  void ClearUnusedTextures();
  void ClearUnusedTextures(const ConstructionGroup& group);

 private:
  ConstructionGroupMaterials materials;
  ConstructionGroupMaterials changedMaterials;
  ConstructionGroup currentGroup = ConstructionGroup::NoGroup;
  int32_t selectionKind = 0;
  TXString searchText;
  TXString replaceText;
  MaterialSetReference materialSet;
  bool materialSetApplied = false;
  bool materialsEdited = false;
};

}  // namespace Shelving
