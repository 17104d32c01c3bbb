// The materials of a furniture per construction group, as a value: read
// from a furniture model (or an object), merged over several objects (every
// field that differs carries the merge marker) and written back field by
// field, marked fields left untouched.
#pragma once

#include <map>
#include <ostream>
#include <vector>

#include "ConstructionGroup.h"
#include "Material.h"
#include "RJVector.h"

namespace Shelving {

class FurnitureModel;

// Ordered by the groups' values.
class ConstructionGroupMaterials : public std::map<ConstructionGroup, Material, ConstructionGroupCompare> {
 public:
  virtual ~ConstructionGroupMaterials() = default;
  // A group asked for by index and missing starts as the empty material.
  Material& operator[](const ConstructionGroup& group) {
    auto it = find(group);
    if (it == end()) it = emplace(group, Material(20.0)).first;
    return it->second;
  }

  virtual void ReadFromObject(KDObjectHandle object);
  void ReadFromModel(FurnitureModel& model);
  void FillFromModel(const FurnitureModel& model, const std::vector<ConstructionGroup>& groups);
  // A furniture with partitions whose map lacks them takes the sides'.
  void ApplyPartitionDefault(const FurnitureModel& model);
  void UpdateFrom(const ConstructionGroupMaterials& other);
  void MergeWith(const ConstructionGroupMaterials& other);
  void WriteToModel(FurnitureModel& model) const;
  void WriteGroupToModel(const ConstructionGroup& group, FurnitureModel& model);
  void WriteToObject(KDObjectHandle object) const;
  static void SaveModelToObject(FurnitureModel& model, KDObjectHandle object);

  bool Contains(const ConstructionGroup& group) const { return count(group) != 0; }
  bool AllHaveBoardName() const;
  bool HasMarkers() const;
  std::ostream& Dump(std::ostream& out) const;
};

// The assignments of several objects, merged into one.
class ConstructionGroupMaterialsList : public RJVector<ConstructionGroupMaterials> {
 public:
  virtual ~ConstructionGroupMaterialsList() = default;
  virtual void AddFromModel(FurnitureModel& model);
  ConstructionGroupMaterials Merged() const;
};

}  // namespace Shelving
