// The data tag service {94FEF6A6-8F6E-4E84-88AD-F256FD537980}, registered by
// the data tag module and reached by every module through the operations
// table: it keeps tags in step with the objects they describe, brackets moves
// of many objects so that tags move once, and re-attaches tags. The slot
// order crosses modules and is fixed.
#pragma once

#include <utility>
#include <vector>

#include "HostTypes.h"
#include "IYDSingletonUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

// A tag text: the text shown, then the value of its field.
using TagTextPair = std::pair<TXString, TXString>;

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 to 11 below, 12 the owner's
// release.
class YD_EXPORT_TYPE IDatamarkSupport : public IYDSingletonUnknown {
 public:
  virtual void UpdateTagForObjectChange(KDObjectHandle tag, bool isMove, WorldPt3& offset, bool keepWithObject) = 0;
  virtual void BeginMultipleMove() = 0;
  virtual void EndMultipleMove() = 0;
  virtual bool IsMultipleMoveIdle() = 0;
  virtual bool CanBeTagged(KDObjectHandle object) = 0;
  virtual void UpdateTaggedTags(KDObjectHandle object) = 0;
  virtual bool GetTagTexts(KDObjectHandle tag, std::vector<TagTextPair>& out) = 0;
  virtual bool GetTagsOfObject(KDObjectHandle object, std::vector<KDObjectHandle>& out) = 0;
  virtual bool AssociateWithObject(KDObjectHandle tag, KDObjectHandle object) = 0;
};

}  // namespace Yardlow::Extension
