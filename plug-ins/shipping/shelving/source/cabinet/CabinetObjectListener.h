// What happens to cabinet objects between two host events: moves and
// reshapes go to the custom-part processor, a reshape moves the fittings of
// the side it displaced, new parts are named, and at the end of the event
// the queued objects are reported to the cabinet data tracker.
//
// The queues own their wrappers until the flush. Their handles were taken
// during an earlier host call, so the flush checks each one again before it
// hands it on (an object deleted in between is dropped, not reported).
#pragma once

#include <cstdint>
#include <vector>

#include "CabinetDataTracker.h"
#include "CustomPartProcessor.h"
#include "Geometry.h"
#include "ObjectUpdateSupport.h"
#include "PartIDRegistry.h"

namespace Shelving {

// One change of a cabinet object as the listener takes it.
struct CabinetObjectChange {
  enum Type : int32_t {
    kChanged = 0,
    kMoved = 1,
    kTransformed = 2,
    kReshaped = 3,
    kPartCreated = 13,
    kCreated = 14,
    kDeleted = 15,
    kRestored = 16,
  };
  int32_t type = kChanged;
  // The transformation of a move (1, 2) and the value the host's change
  // record carries after it.
  YDTransformMatrix transform;
  uint64_t transformExtra = 0;
  // A reshape (3): the axis (0 z, 1 x, 2 y), its kind (3 a resize) and by
  // how much.
  int32_t axis = -1;
  int32_t kind = 0;
  double distance = 0;
};

// Makes the listener's wrappers and the records of their moves; a test may
// hand in its own.
class CabinetObjectFactory {
 public:
  virtual ~CabinetObjectFactory() = default;
  virtual ObjectWithID* MakeWrapper(KDObjectHandle object) { return new ObjectWithID(object); }
  virtual MoveRecord MakeChangeRecord(IYDPluginObject* wrapper, const MoveTransform& change) {
    return MakeMoveRecord(wrapper, change);
  }
};

class IYDNotifications {
 public:
  virtual ~IYDNotifications() = default;
  virtual void OnNotification1() = 0;
  virtual void OnNotification2() = 0;
  virtual void OnNotification3() = 0;
};

class CabinetObjectListener : public IYDNotifications {
 public:
  CabinetObjectListener() = default;
  CabinetObjectListener(ICustomPartProcessor* processor, CabinetObjectFactory* factory)
      : fProcessor(processor), fFactory(factory) {}
  ~CabinetObjectListener() override;
  CabinetObjectListener(const CabinetObjectListener&) = delete;
  CabinetObjectListener& operator=(const CabinetObjectListener&) = delete;

  void OnNotification1() override;
  void OnNotification2() override {}
  void OnNotification3() override;
  // Watches "RJ Cabinet", subscribes to "CyCt" and registers with the
  // cabinet notification service.
  virtual void Init(Yardlow::Extension::IObjUpdateSupportInit* registration, void* owner);
  virtual void OnObjectChange(KDObjectHandle object, const CabinetObjectChange& change);
  // code: the four characters packed with the first in the high byte.
  virtual void OnNotification(uint32_t code, int64_t value);
  virtual TXString GetPartName(ObjectWithID& wrapper);
  virtual void SetPartName(ObjectWithID& wrapper, const TXString& name);
  virtual void ProcessCustomParts(ObjectWithID& wrapper);
  virtual void ApplyReshape(ObjectWithID& wrapper, const CabinetObjectChange& change);
  virtual TXStringArray PartNamesForAxis(const CabinetObjectChange& change, const IPartIDRegistry& registry);

  // Reports the queues to the tracker and empties them.
  void Flush(ITracker& tracker);
  bool IsFlushPending() const { return fFlushPending; }
  static bool CycleSeen();
  static void ResetCycle();

  size_t PendingNameCount() const { return fPendingNames.size(); }
  size_t CreatedPartCount() const { return fCreatedParts.size(); }
  size_t Change14Count() const { return fChange14.size(); }
  size_t Change15Count() const { return fChange15.size(); }
  size_t ReshapedCount() const { return fReshaped.size(); }

 private:
  ObjectWithID* Wrap(KDObjectHandle object);
  void NameNewPart(ObjectWithID* wrapper);
  TXString MakePartName(ObjectWithID* wrapper, CabinetWrappers& queue);
  void AttachToContainer(ObjectWithID& wrapper);
  void FlushTrackedObjects();

  CabinetWrappers fPendingNames, fCreatedParts, fChange14, fUnused, fChange15, fReshaped;
  ICustomPartProcessor* fProcessor = nullptr;
  CabinetObjectFactory* fFactory = nullptr;
  bool fFlushPending = false;
  bool fSkipNextChange14 = false;
  void* fOwner = nullptr;
};

// The existing cabinets among the identities, in order.
std::vector<KDObjectHandle> CabinetHandlesFromIdentities(const TXStringArray& identities);

// The object-update support that hands the host's changes of cabinets to a
// listener: a move (1) and a transformation (2) as moves, a reshape (6) as a
// change of code 3 (a regeneration as a change of code 0), a copy (14) as a
// creation and an undo or redo (12) as a restore; the notifications go to
// the listener, and once a cycle has asked for it the queues are flushed.
class YardlowCabinetObjectListener : public YCOMImpl<Yardlow::Extension::IObjUpdateSupport> {
 public:
  explicit YardlowCabinetObjectListener(IYDUnknown* owner = nullptr);
  int32_t Init(Yardlow::Extension::IObjUpdateSupportInit* context) override;
  void OnObjectChange(Yardlow::Extension::IObjUpdateSupportContext* context,
                      const Yardlow::Extension::ObjUpdateChange& change) override;
  void OnObjectNotice(Yardlow::Extension::IObjUpdateSupportContext* context,
                      const Yardlow::Extension::ObjUpdateChange& change) override;
  void OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) override;
  CabinetObjectListener& Listener() { return fListener; }

 private:
  YDCustomPartProcessor fProcessor;
  CabinetObjectFactory fFactory;
  CabinetObjectListener fListener;
};

}  // namespace Shelving
