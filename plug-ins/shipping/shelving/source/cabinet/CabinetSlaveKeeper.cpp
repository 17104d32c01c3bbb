#include "CabinetSlaveKeeper.h"

#include <algorithm>

#include "ISDK.h"
#include "StoredObjects.h"
#include "ydfc/objects/YDObject.h"
#include "ModuleLink.h"

namespace Shelving {

CabinetSlaveKeeper::CabinetSlaveKeeper(KDObjectHandle cabinet)
    : fCabinet(cabinet), fTransformer(&fPrevious), fKnownSymbols(SymbolResourcesOfCurrentDocument().GetHandles()) {}

void CabinetSlaveKeeper::CopySlavesIntoSymbolDefinition(KDObjectHandle object) const {
  if (!object || !gSDK) return;
  const KDObjectHandle parent = YDFC::YDObjects::YDObject(object).GetParentObject();
  if (!parent || YDFC::YDObjects::YDObject(parent).GetType() != kSymbolDefinitionType) return;
  if (std::find(fKnownSymbols.begin(), fKnownSymbols.end(), parent) != fKnownSymbols.end()) return;
  for (const CabinetSlaveObject& slave : fCopyCurrent ? fCurrent : fPrevious) {
    if (!slave.GetHandle()) continue;
    const KDObjectHandle copy = gSDK->DuplicateObject(slave.GetHandle());
    if (!copy) continue;
    CabinetSlaveMasterNames(slave.GetMasterNames()).SaveToObject(copy);
    YDFC::YDObjects::YDObject(copy).AddToContainer(parent);
  }
}

void CabinetSlaveKeeper::LoadStored(KDObjectHandle cabinet) {
  if (!cabinet) return;
  const CabinetSlaveObject probe;
  for (KDObjectHandle r = probe.FindDataBlob(cabinet); r; r = probe.FindDataBlob(cabinet, r)) {
    CabinetSlaveObject slave;
    if (slave.LoadFromRecord(r)) fStored.insert(fStored.begin(), slave);
  }
}

void CabinetSlaveKeeper::ClearStored(KDObjectHandle cabinet) {
  if (cabinet) CabinetSlaveObject().RemoveAllFromObject(cabinet);
  fStored.clear();
}

void CabinetSlaveKeeper::SaveStored(KDObjectHandle cabinet) {
  if (!cabinet) return;
  CabinetSlaveObject().RemoveAllFromObject(cabinet);
  for (CabinetSlaveObject slave : fStored) slave.AttachToObject(cabinet);
  fStored.clear();
}

void CabinetSlaveKeeper::TransformSlaves(const CabinetSlaveList& slaves, const RJTransformMatrix& m) {
  for (const CabinetSlaveObject& slave : slaves) {
    const KDObjectHandle h = slave.GetHandle();
    if (!h) continue;
    if (gSDK) gSDK->RecordObjectBeforeChange(h);
    TransformObject(h, m);
  }
}

}  // namespace Shelving
