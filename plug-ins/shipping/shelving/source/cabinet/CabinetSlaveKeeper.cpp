#include "CabinetSlaveKeeper.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

CabinetSlaveKeeper::CabinetSlaveKeeper(KDObjectHandle cabinet)
    : fCabinet(cabinet), fTransformer(&fPrevious), fKnownSymbols(SymbolResourcesOfCurrentDocument().GetHandles()) {}

void CabinetSlaveKeeper::TransformSlaves(const CabinetSlaveList& slaves, const RJTransformMatrix& m) {
  for (const CabinetSlaveObject& slave : slaves) {
    const KDObjectHandle h = slave.GetHandle();
    if (!h) continue;
    if (gSDK) gSDK->RecordObjectBeforeChange(h);
    TransformObject(h, m);
  }
}

}  // namespace Shelving
