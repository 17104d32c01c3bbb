#include "FittingsTransformer.h"

#include <algorithm>

#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

void FittingsTransformer::MoveOnce(KDObjectHandle object, const RJTransformMatrix& m) {
  if (!object || std::find(fDone.begin(), fDone.end(), object) != fDone.end()) return;
  if (gSDK) gSDK->RecordObjectBeforeChange(object);
  RJObjectWithMatrix(object).ApplyMatrix(m);
  fDone.push_back(object);
}

void FittingsTransformer::TransformNamed(const FittingsTransformData& data, const TXStringArray& names) {
  if (fSlaves) {
    RJTransformMatrix m;
    m.SetOffset(data.Offset(-1));
    for (const CabinetSlaveObject& slave : *fSlaves) {
      const TXStringArray masters = slave.GetMasterNames();
      bool named = false;
      for (size_t i = 0; i < masters.GetSize() && !named; ++i)
        for (size_t j = 0; j < names.GetSize() && !named; ++j) named = masters[i].EqualNoCase(names[j]);
      if (named) MoveOnce(slave.GetHandle(), m);
    }
  }
  ClearDone();
}

void FittingsTransformer::ReplayPending() {
  const std::vector<Pending> pending = std::move(fPending);
  fPending.clear();
  for (const Pending& p : pending) TransformNamed(FittingsTransformData(p.offset), p.names);
}

}  // namespace Shelving
