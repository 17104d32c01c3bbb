/*
 * Gathers the custom parts beneath furniture objects and hands them to two host services, one for
 * single parts and one for lists of parts. Each event handler turns wrappers into handles, walks
 * the group members into a list and passes it on if the service was found. Creation and moves also
 * bring in related drawer fittings; the change event does not. Separately, a process-wide list
 * collects the identities of objects awaiting tracking until it is discarded.
 */
#include "CustomPartProcessor.h"

#include <algorithm>
#include <memory>

#include "DrawerPartsLocator.h"
#include "HostServices.h"
#include "ObjectIdentity.h"
#include "StoredObjects.h"
#include "ydfc/objects/YDGroupObj.h"

namespace Shelving {

using namespace Yardlow::Furniture;

YDCustomPartProcessor::YDCustomPartProcessor()
    : fCustomParts(QueryHostInterface<ICustomParts>(IID_ICustomParts)),
      fCustomPartLists(QueryHostInterface<ICustomPartLists>(IID_ICustomPartLists)) {}

namespace {
// A null wrapper gives a null handle, which the collecting functions accept and skip.
KDObjectHandle HandleOf(IYDPluginObject* object) { return object ? object->GetObjectHandle() : nullptr; }
}  // namespace

void YDCustomPartProcessor::OnObjectsCreated(const PluginObjectList& objects) {
  for (IYDPluginObject* object : objects) {
    // The list is made anew for each object, so repeats are removed within one object only: a part
    // reached from two listed objects is announced twice.
    KDObjectHandles parts;
    CollectCustomParts(HandleOf(object), parts);
    AddDrawerFittings(parts);
    if (fCustomParts)
      for (KDObjectHandle p : parts) fCustomParts->CustomPartCreated(p);
  }
}

MoveRecord MakeMoveRecord(IYDPluginObject* wrapper, const MoveTransform& change) {
  MoveRecord record;
  record.object = wrapper;
  record.transform = change;
  return record;
}

void YDCustomPartProcessor::OnObjectsMoved(const MoveRecords& moves) {
  for (const MoveRecord& move : moves) {
    KDObjectHandles parts;
    // The fittings added next are reported with the same transform as the object that moved. The
    // service receives a pointer into the caller's list of moves, so that list must outlive the
    // call.
    CollectCustomParts(HandleOf(move.object), parts);
    AddDrawerFittings(parts);
    if (fCustomParts)
      for (KDObjectHandle p : parts) fCustomParts->CustomPartMoved(p, &move.transform);
  }
}

void YDCustomPartProcessor::OnObjectsDeleted(const void* wrappers) {
  if (fCustomParts) fCustomParts->ObjectsDeleted(wrappers);
}

void YDCustomPartProcessor::OnObjectsChanged(const PluginObjectList& objects) {
  KDObjectHandles parts;
  // One list serves all the objects and is sent as collected, without sorting: a part lying under
  // two of the listed objects is in it twice.
  for (IYDPluginObject* object : objects) CollectCustomParts(HandleOf(object), parts);
  if (fCustomPartLists) fCustomPartLists->PartsChanged(&parts);
}

void YDCustomPartProcessor::ListCustomParts(KDObjectHandle object, KDObjectHandles& out) const {
  CollectCustomParts(object, out);
}

void YDCustomPartProcessor::ForwardToCustomPartService(void* a, void* b) {
  if (fCustomParts) fCustomParts->Forward(a, b);
}

void YDCustomPartProcessor::ProcessCustomPartsOf(KDObjectHandle object, const KDObjectHandles& parts) {
  // A copy, so the caller's list stays as it was while the object's direct parts are appended.
  KDObjectHandles extended = parts;
  CollectDirectCustomParts(object, extended);
  if (fCustomPartLists) fCustomPartLists->PartsOfObject(&extended);
}

void YDCustomPartProcessor::ProcessCustomPartsWithSlaves(KDObjectHandles& parts, const CabinetSlaveList& slaves) {
  if (fCustomPartLists) fCustomPartLists->PartsWithSlaves(&parts, &slaves);
}

void YDCustomPartProcessor::ForwardPartsChanged(const void* parts) {
  if (fCustomPartLists) fCustomPartLists->PartsChanged(parts);
}

void YDCustomPartProcessor::ForwardObjectsDeleted(const void* wrappers) {
  if (fCustomParts) fCustomParts->ObjectsDeleted(wrappers);
}

void CollectCustomParts(KDObjectHandle container, KDObjectHandles& out) {
  if (!container) return;
  YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(container).GetMemberIterator();
  for (KDObjectHandle member = it.GetHandle(); member; member = it.Next()) {
    // This test must come before the container test: a custom part that is itself a container is
    // listed as one part, and its contents are not.
    if (IsCustomPartOrMachining(member))
      out.push_back(member);
    else if (YDFC::YDObjects::YDGroupObj::IsContainerObject(member))
      CollectCustomParts(member, out);
  }
}

// Machining objects are left out here, as the test is for custom parts alone, unlike in
// CollectCustomParts.
void CollectDirectCustomParts(KDObjectHandle object, KDObjectHandles& out) {
  if (!object) return;
  YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(object).GetMemberIterator();
  for (KDObjectHandle member = it.GetHandle(); member; member = it.Next())
    if (IsCustomPart(member)) out.push_back(member);
}

void CollectCustomPartsOfHandles(const KDObjectHandles& objects, KDObjectHandles& out) {
  for (KDObjectHandle object : objects) {
    if (!object) continue;
    YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(object).GetMemberIterator();
    for (KDObjectHandle member = it.GetHandle(); member; member = it.Next()) {
      if (IsCustomPartOrMachining(member))
        out.push_back(member);
      else if (YDFC::YDObjects::YDGroupObj::IsContainerObject(member))
        CollectCustomParts(member, out);
    }
  }
}

void CollectCustomPartsOfObjects(const std::vector<IYDPluginObject*>& objects, KDObjectHandles& out) {
  for (IYDPluginObject* object : objects) CollectCustomParts(HandleOf(object), out);
}

void CollectDirectCustomPartsOfObjects(const MoveRecords& moves, KDObjectHandles& out) {
  for (const MoveRecord& move : moves) CollectDirectCustomParts(HandleOf(move.object), out);
}

// A custom part of a drawer brings the drawer's other custom parts: those of
// each related object that is a drawer's inner fitting group.
void AddDrawerFittings(KDObjectHandles& parts) {
  // Collected apart from the parts, because appending to that list inside the loop over it would
  // invalidate the iteration. It also means that the added parts are not themselves searched for
  // related objects.
  KDObjectHandles added;
  YCOMPtr<IRelatedObjects> related = QueryHostInterface<IRelatedObjects>(IID_IRelatedObjects);
  if (related)
    for (KDObjectHandle part : parts) {
      if (!IsCustomPart(part)) continue;
      std::vector<KDObjectHandle> objects;
      related->GetRelatedObjects(objects, part);
      for (KDObjectHandle object : objects) {
        if (!object || !IsFittingType12(object)) continue;
        for (KDObjectHandle drawerPart : DrawerPartsLocator(object).GetCustomParts())
          if (std::find(added.begin(), added.end(), drawerPart) == added.end()) added.push_back(drawerPart);
      }
    }
  parts.insert(parts.end(), added.begin(), added.end());
  // Runs even when the service is missing, so callers can rely on a sorted list. It also removes a
  // drawer part that was already in the list before the insertion.
  parts.SortUnique();
}

CustomPartServiceScope::CustomPartServiceScope() : fService(QueryHostInterface<ICustomParts>(IID_ICustomParts)) {
  if (fService) fService->EditBatch(true);
}

// Ending the batch in the destructor covers early returns and exceptions in the caller's block as
// well.
CustomPartServiceScope::~CustomPartServiceScope() {
  if (fService) fService->EditBatch(false);
}

namespace {
// Returns the owning pointer by reference, so that scheduling can create the list and discarding
// can reset it. The pointer is null while nothing is waiting.
std::unique_ptr<RJTXStringArray>& Pending() {
  static std::unique_ptr<RJTXStringArray> pending;
  return pending;
}
}  // namespace

void ScheduleForTracking(KDObjectHandle object) {
  if (!object || IsInsideDrawer(object)) return;
  // The identity text is kept instead of the handle, so an entry does not depend on the handle
  // staying valid until the list is used.
  const TXString uuid = UUIDOfObject(object);
  if (uuid.IsEmpty()) return;
  if (!Pending()) Pending() = std::make_unique<RJTXStringArray>(100);
  Pending()->Append(uuid);
}

void ScheduleForTracking(const KDObjectHandles& objects) {
  for (KDObjectHandle h : objects) ScheduleForTracking(h);
}

// Null until an object has been accepted. The list stays owned here, and the returned pointer is
// dead after DiscardPendingTracking.
const RJTXStringArray* PendingTracking() { return Pending().get(); }
void DiscardPendingTracking() { Pending().reset(); }

}  // namespace Shelving
