// The material-set reference a furniture carries, copied between furniture
// models and host objects and merged over a selection of objects.
#include "CabinetPluginObject.h"
#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "FurnitureSubModels.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

bool MaterialSetReference::FromFurnitureModel(const FurnitureModel& model) {
  name = model.GetMaterialSetName();
  modified = model.IsMaterialSetModified();
  return modified;
}

void MaterialSetReference::ApplyToFurnitureModel(FurnitureModel& model) const {
  // The mixed name stands for several differing sets, so storing it would overwrite a real set
  // name with a placeholder.
  if (!IsMixed()) model.SetMaterialSetName(name);
  model.SetMaterialSetModified(modified);
}

// A null object, or one from which no model loads, is left untouched and gets no undo record.
void MaterialSetReference::ApplyToObject(KDObjectHandle object) const {
  if (!object) return;
  FurnitureModelHolder holder;
  FurnitureModel* model = holder.Load(object);
  if (!model) return;
  ApplyToFurnitureModel(*model);
  StoreFurnitureModel(object, *model);
}

// A mixed name stays mixed, because "---" differs from the next real name as well. Merging "Oak",
// "oak" and "Birch" keeps "Oak" at the second and gives "---" at the third.
void MaterialSetReference::MergeName(const TXString& other) {
  if (!name.EqualNoCase(other)) name = TXString(MixedName());
}

void MaterialSetReferences::Add(const FurnitureModel& model) {
  MaterialSetReference entry;
  entry.FromFurnitureModel(model);
  fEntries.push_back(entry);
}

MaterialSetReference MaterialSetReferences::Merge() const {
  if (fEntries.empty()) return MaterialSetReference();
  MaterialSetReference merged = fEntries.front();
  for (size_t i = 1; i < fEntries.size(); ++i) merged.MergeName(fEntries[i].name);
  return merged;
}

void StoreFurnitureModel(KDObjectHandle object, FurnitureModel& model) {
  if (!object) return;
  // Must come before the save, since undo needs the object's state from before the change.
  gSDK->RecordObjectBeforeChange(object);
  CabinetPluginObject wrapper(object);
  model.SaveToObject(wrapper);
}

}  // namespace Shelving
