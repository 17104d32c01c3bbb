// The work done when the host reports the end of an undo step: cabinets the
// undo changed or restored are reported again to the tracking service and
// their custom parts to the custom-part service; a removed one is dropped
// from the tracking records.
#pragma once

#include "CabinetDataTracker.h"
#include "CabinetObjectListener.h"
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

// Its counterpart for cabinets the undo took away: their tracking records
// go, and the custom-part data service hears of their custom parts.
// Nothing uses it yet.
class EndOfUndoRemoveProcessor : public IEndOfUndoProcessor {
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

// The cabinets the texts name, wrapped, then ProcessWrappedCabinets on them.
void ProcessCabinetsAtEndOfUndo(IEndOfUndoProcessor& processor, const TXStringArray& identifiers);
// The custom parts under each wrapped cabinet, in wrapper order, and a second
// set of wrappers of the same cabinets go to the processor; the second set
// is deleted after it.
void ProcessWrappedCabinets(IEndOfUndoProcessor& processor, const CabinetWrappers& wrappers);
// The same with a modify-restore processor, for modified and for restored
// cabinets; nothing calls them yet.
void ProcessModifiedCabinets(const CabinetWrappers& wrappers);
void ProcessRestoredCabinets(const CabinetWrappers& wrappers);

// What the internal-state listener hands the end of an undo step to: the
// receiver tells the processor what the step removed, modified and restored.
class IEndOfUndoReceiver {
 public:
  virtual ~IEndOfUndoReceiver() = default;
  virtual void HandEndOfUndo(EndOfUndoListProcessor& processor) = 0;
};

// The cabinet kind's listener to the host's internal state. Two of its
// notifications each build the cabinet's end-of-undo processor for that one
// call and hand it to the receiver; the third has nothing for the cabinets.
// The module creates none (the cabinet kind is not registered).
class YardlowCabinetInternalStateListener : public IYDNotifications {
 public:
  explicit YardlowCabinetInternalStateListener(IEndOfUndoReceiver& receiver) : fReceiver(receiver) {}
  void OnNotification1() override;
  void OnNotification2() override;
  void OnNotification3() override {}

 private:
  IEndOfUndoReceiver& fReceiver;
};

}  // namespace Shelving
