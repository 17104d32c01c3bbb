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

  ConstructionGroupMaterials GetMaterials() const { return fMaterials; }
  ConstructionGroupMaterials GetChangedMaterials() const { return fChangedMaterials; }
  void SetMaterials(const ConstructionGroupMaterials& materials) { fMaterials = materials; }
  void ClearChangedMaterials() { fChangedMaterials.clear(); }
  // A group the model lacks answers the empty material (board 20.0).
  Material GetMaterial(const ConstructionGroup& group) const;
  void SetMaterial(const ConstructionGroup& group, const Material& material);
  bool HasMaterial(const ConstructionGroup& group) const { return fMaterials.Contains(group); }
  bool AllGroupsHaveBoard() const { return fMaterials.AllHaveBoardName(); }

  ConstructionGroup GetCurrentGroup() const { return fCurrentGroup; }
  void SetCurrentGroup(const ConstructionGroup& group) { fCurrentGroup = group; }
  int32_t GetSelectionKind() const { return fSelectionKind; }
  void SetSelectionKind(int32_t kind) { fSelectionKind = kind; }
  TXString GetSearchText() const { return fSearchText; }
  void SetSearchText(const TXString& text) { fSearchText = text; }
  TXString GetReplaceText() const { return fReplaceText; }
  void SetReplaceText(const TXString& text) { fReplaceText = text; }

  MaterialSetReference GetMaterialSet() const { return fMaterialSet; }
  TXString GetMaterialSetName() const { return fMaterialSet.name; }
  void SetMaterialSetName(const TXString& name) { fMaterialSet.name = name; }
  bool IsMaterialSetModified() const { return fMaterialSet.modified; }
  void SetMaterialSetModified(bool modified) { fMaterialSet.modified = modified; }
  bool IsMaterialSetMixed() const { return fMaterialSet.IsMixed(); }
  bool IsMaterialSetApplied() const { return fMaterialSetApplied; }
  void MarkMaterialSetApplied() { fMaterialSetApplied = true; }
  void ClearMaterialSetApplied() { fMaterialSetApplied = false; }
  bool AreMaterialsEdited() const { return fMaterialsEdited; }
  void SetMaterialsEdited(bool edited) { fMaterialsEdited = edited; }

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
  ConstructionGroupMaterials fMaterials;
  ConstructionGroupMaterials fChangedMaterials;
  ConstructionGroup fCurrentGroup = ConstructionGroup::NoGroup;
  int32_t fSelectionKind = 0;
  TXString fSearchText;
  TXString fReplaceText;
  MaterialSetReference fMaterialSet;
  bool fMaterialSetApplied = false;
  bool fMaterialsEdited = false;
};

}  // namespace Shelving
