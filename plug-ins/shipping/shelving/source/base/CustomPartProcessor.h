// The one place that finds the custom parts and machining objects under a
// furniture object and tells the companion custom-part services of them
// (created, moved, deleted, changed); a missing service is skipped, the
// collection still runs.
#pragma once

#include "HostQuery.h"
#include "IFurnitureCompanions.h"
#include "Objects.h"
#include "TXStringArray.h"

namespace Shelving {

class ICustomPartProcessor {
 public:
  virtual ~ICustomPartProcessor() = default;
  virtual void OnObjectsCreated(const KDObjectHandles& objects) = 0;
  virtual void OnObjectsMoved(const KDObjectHandles& objects, const void* transform) = 0;
  virtual void OnObjectsDeleted(const void* wrappers) = 0;
  virtual void OnObjectsChanged(const KDObjectHandles& objects) = 0;
  virtual void ForwardToCustomPartService(void* a, void* b) = 0;
};

class YDCustomPartProcessor : public ICustomPartProcessor {
 public:
  // Both services are asked for once, here.
  YDCustomPartProcessor();
  void OnObjectsCreated(const KDObjectHandles& objects) override;
  void OnObjectsMoved(const KDObjectHandles& objects, const void* transform) override;
  void OnObjectsDeleted(const void* wrappers) override;
  void OnObjectsChanged(const KDObjectHandles& objects) override;
  void ForwardToCustomPartService(void* a, void* b) override;
  // The list with the object's own custom parts appended, to the list
  // service.
  void ProcessCustomPartsOf(KDObjectHandle object, const KDObjectHandles& parts);

 private:
  YCOMPtr<Yardlow::Furniture::ICustomParts> fCustomParts;
  YCOMPtr<Yardlow::Furniture::ICustomPartLists> fCustomPartLists;
};

// Every custom part or machining object under the container, at any depth
// (one found is not searched further); the container itself never.
void CollectCustomParts(KDObjectHandle container, KDObjectHandles& out);
// The object's own members that are custom parts, not descending.
void CollectDirectCustomParts(KDObjectHandle object, KDObjectHandles& out);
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
const TXStringArray* PendingTracking();
void DiscardPendingTracking();

}  // namespace Shelving
