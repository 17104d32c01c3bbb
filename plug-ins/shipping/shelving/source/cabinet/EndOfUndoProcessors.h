// The work done when the host reports the end of an undo step: cabinets the
// undo changed or restored are reported again to the tracking service and
// their custom parts to the custom-part service; a removed one is dropped
// from the tracking records.
#pragma once

#include "CabinetDataTracker.h"
#include "CustomPartProcessor.h"
#include "HostTypes.h"

namespace Shelving {

class IEndOfUndoProcessor {
 public:
  virtual ~IEndOfUndoProcessor() = default;
  virtual void Process(const KDObjectHandles& customParts, const CabinetWrappers& wrappers) = 0;
};

class EndOfUndoModifyRestoreProcessor : public IEndOfUndoProcessor {
 public:
  void Process(const KDObjectHandles& customParts, const CabinetWrappers& wrappers) override;
};

class EndOfUndoListProcessor {
 public:
  virtual ~EndOfUndoListProcessor() = default;
  virtual void ObjectRemoved(KDObjectHandle object) = 0;
  virtual void ObjectsModified(const TXStringArray& identifiers) = 0;
  virtual void ObjectsRestored(const TXStringArray& identifiers) = 0;
};

class CabinetEndOfUndoProcessor : public EndOfUndoListProcessor {
 public:
  void ObjectRemoved(KDObjectHandle object) override;
  void ObjectsModified(const TXStringArray& identifiers) override;
  void ObjectsRestored(const TXStringArray& identifiers) override;
};

// The cabinets the texts name, their custom parts in cabinet order, and the
// processor run on them.
void ProcessCabinetsAtEndOfUndo(IEndOfUndoProcessor& processor, const TXStringArray& identifiers);

}  // namespace Shelving
