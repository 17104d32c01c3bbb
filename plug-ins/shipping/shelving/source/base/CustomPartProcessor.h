// The one place that finds the custom parts and machining objects under a
// furniture object and tells the companion custom-part services of them
// (created, moved, deleted, changed); a missing service is skipped, the
// collection still runs.
#pragma once

#include <vector>

#include "CabinetSlaves.h"
#include "HostQuery.h"
#include "HostTypes.h"
#include "IFurnitureCompanions.h"
#include "Objects.h"
#include "TXStringArray.h"
#include "TextUtils.h"

namespace Shelving {

class IYDPluginObject;

// The host's description of one move: the matrix, then the 8-byte value
// that follows it in the host's change record. The custom-part service gets
// a pointer to it unchanged.
struct MoveTransform {
  TransformMatrix matrix;
  uint64_t extra = 0;
};
static_assert(sizeof(MoveTransform) == 104);

// One moved object: its wrapper and how it moved.
struct MoveRecord {
  IYDPluginObject* object = nullptr;
  MoveTransform transform;
};
static_assert(sizeof(MoveRecord) == 112);
using MoveRecords = std::vector<MoveRecord>;

// The record of a wrapper and the host's description of its move.
MoveRecord MakeMoveRecord(IYDPluginObject* wrapper, const MoveTransform& change);

class ICustomPartProcessor {
 public:
  virtual ~ICustomPartProcessor() = default;
  // The lists of object wrappers: the processor uses their handles.
  virtual void OnObjectsCreated(const PluginObjectList& objects) = 0;
  virtual void OnObjectsMoved(const MoveRecords& moves) = 0;
  virtual void OnObjectsDeleted(const void* wrappers) = 0;
  virtual void OnObjectsChanged(const PluginObjectList& objects) = 0;
  virtual void ForwardToCustomPartService(void* a, void* b) = 0;
};

class YDCustomPartProcessor : public ICustomPartProcessor {
 public:
  // Both services are asked for once, here.
  YDCustomPartProcessor();
  void OnObjectsCreated(const PluginObjectList& objects) override;
  void OnObjectsMoved(const MoveRecords& moves) override;
  void OnObjectsDeleted(const void* wrappers) override;
  void OnObjectsChanged(const PluginObjectList& objects) override;
  void ForwardToCustomPartService(void* a, void* b) override;
  // The list with the object's own custom parts appended, to the list
  // service.
  void ProcessCustomPartsOf(KDObjectHandle object, const KDObjectHandles& parts);
  // The custom parts of a cabinet with its slave objects, to the list
  // service.
  void ProcessCustomPartsWithSlaves(KDObjectHandles& parts, const CabinetSlaveList& slaves);
  // The arguments as they are, to the list service's change and to the
  // part service's deletion.
  void ForwardPartsChanged(const void* parts);
  void ForwardObjectsDeleted(const void* wrappers);
  // Appends the custom parts found under the object (CollectCustomParts).
  void ListCustomParts(KDObjectHandle object, KDObjectHandles& out) const;

 private:
  YCOMPtr<Yardlow::Furniture::ICustomParts> fCustomParts;
  YCOMPtr<Yardlow::Furniture::ICustomPartLists> fCustomPartLists;
};

// Every custom part or machining object under the container, at any depth
// (one found is not searched further); the container itself never.
void CollectCustomParts(KDObjectHandle container, KDObjectHandles& out);
// The object's own members that are custom parts, not descending.
void CollectDirectCustomParts(KDObjectHandle object, KDObjectHandles& out);
// Of each listed object, its members that are custom parts or machining
// objects; a member that is a container is searched as above.
void CollectCustomPartsOfHandles(const KDObjectHandles& objects, KDObjectHandles& out);
// CollectCustomParts of each wrapper's object.
void CollectCustomPartsOfObjects(const std::vector<IYDPluginObject*>& objects, KDObjectHandles& out);
// CollectDirectCustomParts of each moved object.
void CollectDirectCustomPartsOfObjects(const MoveRecords& moves, KDObjectHandles& out);
// The drawer fittings' custom parts that belong with the listed ones, then
// the list sorted by handle without repeats.
void AddDrawerFittings(KDObjectHandles& parts);

// Switches the custom-part service's batch mode on for its lifetime.
class CustomPartServiceScope {
 public:
  CustomPartServiceScope();
  ~CustomPartServiceScope();
  CustomPartServiceScope(const CustomPartServiceScope&) = delete;
  CustomPartServiceScope& operator=(const CustomPartServiceScope&) = delete;

 private:
  YCOMPtr<Yardlow::Furniture::ICustomParts> fService;
};

// The objects waiting for the data tracking at the end of the event, by
// their identity text: one not inside a drawer and with an identity is
// added (the list is made on first use); discarding drops the list.
void ScheduleForTracking(KDObjectHandle object);
void ScheduleForTracking(const KDObjectHandles& objects);
const RJTXStringArray* PendingTracking();
void DiscardPendingTracking();

}  // namespace Shelving
