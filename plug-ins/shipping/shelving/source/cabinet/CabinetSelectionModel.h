// The cabinets a material manager run edits: up to three sets, the selected
// cabinets, the cabinets of the active layer and every cabinet of the
// document. A later set is offered whenever an earlier one has cabinets.
#pragma once

#include <vector>

#include "ConstructionGroupMaterials.h"
#include "FurnitureSubModels.h"
#include "HostTypes.h"

namespace Shelving {

class CabinetSelectionModel {
 public:
  virtual ~CabinetSelectionModel() = default;
  // The merged construction-group materials and material-set reference of
  // the objects.
  virtual void CollectMaterials(const std::vector<KDObjectHandle>& objects, ConstructionGroupMaterials& materials,
                                MaterialSetReference& set) = 0;
  virtual void FillFirst() = 0;
  virtual void FillSecond() = 0;
  virtual void FillThird() = 0;

  bool HasFirst() const { return !fFirst.empty(); }
  bool HasSecondOrFirst() const { return !fSecond.empty() || !fFirst.empty(); }
  bool HasAny() const { return !fThird.empty() || !fFirst.empty() || !fSecond.empty(); }
  // 3 with a first set, else 2 with a second, else 1.
  int32_t SelectionLevel() const { return HasFirst() ? 3 : !fSecond.empty() ? 2 : 1; }
  // Kind 1 the second set, 2 the third (each filled first), any other the
  // first.
  void GetCabinets(int32_t kind, std::vector<KDObjectHandle>& out);
  // The first set; the second when it is empty; the third when both are.
  void Fill();

 protected:
  std::vector<KDObjectHandle> fFirst, fSecond, fThird;
};

// The sets from the host's selection identities, cabinets only.
class YDCabinetSelectionModel : public CabinetSelectionModel {
 public:
  YDCabinetSelectionModel() { Fill(); }
  void CollectMaterials(const std::vector<KDObjectHandle>& objects, ConstructionGroupMaterials& materials,
                        MaterialSetReference& set) override;
  void FillFirst() override;
  void FillSecond() override;
  void FillThird() override;
};

}  // namespace Shelving
