/*
 * Gathers cabinet handles from the host's selection lists and merges the materials of their
 * models. Fill stops at the first set that has cabinets, and GetCabinets fills a later set on
 * demand before copying it out.
 */
#include "CabinetSelectionModel.h"

#include "CabinetObjectListener.h"
#include "FurnitureModel.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IUUIDLookup.h"

namespace Shelving {

namespace {
std::vector<KDObjectHandle> CabinetsOfList(int32_t list) {
  TXStringArray identities;
  if (auto service = QueryHostInterface<ISelectionIdentities>(IID_ISelectionIdentities))
    service->GetIdentities(list, identities);
  return CabinetHandlesFromIdentities(identities);
}
}  // namespace

void CabinetSelectionModel::GetCabinets(int32_t kind, std::vector<KDObjectHandle>& out) {
  if (kind == 1) {
    FillSecond();
    out = fSecond;
  } else if (kind == 2) {
    FillThird();
    out = fThird;
  } else {
    out = fFirst;
  }
}

void CabinetSelectionModel::Fill() {
  FillFirst();
  // With nothing in the first set and two cabinets in the second, the third stays unread until it
  // is asked for.
  if (fFirst.empty()) FillSecond();
  if (fFirst.empty() && fSecond.empty()) FillThird();
}

void YDCabinetSelectionModel::FillFirst() { fFirst = CabinetsOfList(0); }

void YDCabinetSelectionModel::FillSecond() {
  // A set with cabinets is kept; an empty one is queried again on the next call, whereas FillFirst
  // reads anew each time.
  if (fSecond.empty()) fSecond = CabinetsOfList(1);
}

void YDCabinetSelectionModel::FillThird() {
  if (fThird.empty()) fThird = CabinetsOfList(2);
}

void YDCabinetSelectionModel::CollectMaterials(const std::vector<KDObjectHandle>& objects,
                                               ConstructionGroupMaterials& materials, MaterialSetReference& set) {
  ConstructionGroupMaterialsList list;
  MaterialSetReferences references;
  for (KDObjectHandle h : objects) {
    FurnitureModelHolder holder;
    FurnitureModel* model = holder.Load(h);
    if (!model) continue;
    list.AddFromModel(*model);
    references.Add(*model);
  }
  // Both results are overwritten, even when no object had a model.
  materials = list.Merged();
  set = references.Merge();
}

}  // namespace Shelving
