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

}  // namespace Shelving
