/*
 * Moves materials between furniture models and a map keyed by construction group. Reading fills
 * the map from the model's part IDs and then derives a missing partition entry; MergeWith folds in
 * further maps, and writing applies each entry on top of the model's current material. The object
 * variants wrap these steps in loading the model and, for writing, storing it again.
 */
#include "ConstructionGroupMaterials.h"

#include <cstdio>

#include "FurnitureModel.h"
#include "FurnitureSubModels.h"
#include "SectionModel.h"

namespace Shelving {

// A null object, or one that yields no model, leaves the map as it was.
void ConstructionGroupMaterials::ReadFromObject(KDObjectHandle object) {
  FurnitureModelHolder holder;
  if (FurnitureModel* model = object ? holder.Load(object) : nullptr) ReadFromModel(*model);
}

void ConstructionGroupMaterials::ReadFromModel(FurnitureModel& model) {
  // The groups the model's parts use, as its registry records them while
  // the parts are generated.
  std::vector<ConstructionGroup> groups;
  for (int32_t id : model.GetPartIDs()) groups.push_back(ConstructionGroup(id));
  FillFromModel(model, groups);
}

void ConstructionGroupMaterials::FillFromModel(const FurnitureModel& model,
                                               const std::vector<ConstructionGroup>& groups) {
  // The map is not cleared first: groups outside the list keep their old entries, and a group
  // listed twice is just assigned again.
  for (const ConstructionGroup& g : groups) (*this)[g].Assign(model.GetPartMaterial(g.Value()));
  ApplyPartitionDefault(model);
}

// Runs after the fill, so that a partition entry read from the model wins. The copy is made when
// the section has partitions, the map has no entry for them and there is a side entry to take.
void ConstructionGroupMaterials::ApplyPartitionDefault(const FurnitureModel& model) {
  const SectionModel* section = model.GetSectionModel();
  if (!section || section->GetPartitionCount() <= 0) return;
  if (Contains(ConstructionGroup::PartitionStile) || !Contains(ConstructionGroup::SideStile)) return;
  Material copy = at(ConstructionGroup::SideStile);
  (*this)[ConstructionGroup::PartitionStile].Assign(copy);
}

// Adds no groups: those known to the other map alone are ignored, and those it lacks stay
// unchanged.
void ConstructionGroupMaterials::UpdateFrom(const ConstructionGroupMaterials& other) {
  for (auto& [group, material] : *this) {
    auto it = other.find(group);
    if (it != other.end()) material.Assign(it->second);
  }
}

// A group missing here is copied as it stands, so its absence from one furniture leaves no marker.
void ConstructionGroupMaterials::MergeWith(const ConstructionGroupMaterials& other) {
  for (const auto& [group, material] : other) {
    auto it = find(group);
    if (it != end())
      it->second.Merge(material);
    else
      (*this)[group].Assign(material);
  }
}

// Apply copies only unmarked fields: a merged "-" or -1 never reaches the
// furniture's stored material.
void ConstructionGroupMaterials::WriteToModel(FurnitureModel& model) const {
  for (const auto& [group, material] : *this) {
    Material current = model.GetPartMaterial(group.Value());
    current.Apply(material);
    model.SetPartMaterial(group.Value(), current);
  }
}

void ConstructionGroupMaterials::WriteGroupToModel(const ConstructionGroup& group, FurnitureModel& model) {
  Material current = model.GetPartMaterial(group.Value());
  // The index operator inserts an entry when the group is missing, so this method cannot be const
  // as WriteToModel is.
  current.Apply((*this)[group]);
  model.SetPartMaterial(group.Value(), current);
}

void ConstructionGroupMaterials::WriteToObject(KDObjectHandle object) const {
  FurnitureModelHolder holder;
  FurnitureModel* model = object ? holder.Load(object) : nullptr;
  if (!model) return;
  WriteToModel(*model);
  SaveModelToObject(*model, object);
}

void ConstructionGroupMaterials::SaveModelToObject(FurnitureModel& model, KDObjectHandle object) {
  StoreFurnitureModel(object, model);
}

// An empty map gives true here, but false in HasMarkers.
bool ConstructionGroupMaterials::AllHaveBoardName() const {
  for (const auto& [group, material] : *this)
    if (material.Details().boardName.IsEmpty()) return false;
  return true;
}

bool ConstructionGroupMaterials::HasMarkers() const {
  for (const auto& [group, material] : *this)
    if (material.Details().HasMarker()) return true;
  return false;
}

std::ostream& ConstructionGroupMaterials::Dump(std::ostream& out) const {
  out << "(" << size() << " (ConstructionGroupMaterials(";
  for (const auto& [group, material] : *this) {
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", material.Details().boardThickness);
    // A thickness of 18 prints as "18.00, "; the last entry keeps its comma too.
    out << group.DisplayName().GetStdString() << ": " << number << ", ";
  }
  return out << "))";
}

void ConstructionGroupMaterialsList::AddFromModel(FurnitureModel& model) {
  ConstructionGroupMaterials entry;
  entry.ReadFromModel(model);
  push_back(entry);
}

ConstructionGroupMaterials ConstructionGroupMaterialsList::Merged() const {
  if (empty()) return ConstructionGroupMaterials();
  // Merging into a copy leaves the list's entries unchanged; a single entry comes back as it is.
  ConstructionGroupMaterials merged = front();
  for (size_t i = 1; i < size(); ++i) merged.MergeWith((*this)[i]);
  return merged;
}

}  // namespace Shelving
