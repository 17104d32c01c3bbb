#include "CustomPartProcessor.h"

#include <memory>

#include "HostServices.h"
#include "ObjectIdentity.h"
#include "ydfc/objects/YDGroupObj.h"

namespace Shelving {

using namespace Yardlow::Furniture;

YDCustomPartProcessor::YDCustomPartProcessor()
    : fCustomParts(QueryHostInterface<ICustomParts>(IID_ICustomParts)),
      fCustomPartLists(QueryHostInterface<ICustomPartLists>(IID_ICustomPartLists)) {}

void YDCustomPartProcessor::OnObjectsCreated(const KDObjectHandles& objects) {
  for (KDObjectHandle object : objects) {
    KDObjectHandles parts;
    CollectCustomParts(object, parts);
    AddDrawerFittings(parts);
    if (fCustomParts)
      for (KDObjectHandle p : parts) fCustomParts->CustomPartCreated(p);
  }
}

void YDCustomPartProcessor::OnObjectsMoved(const KDObjectHandles& objects, const void* transform) {
  for (KDObjectHandle object : objects) {
    KDObjectHandles parts;
    CollectCustomParts(object, parts);
    AddDrawerFittings(parts);
    if (fCustomParts)
      for (KDObjectHandle p : parts) fCustomParts->CustomPartMoved(p, transform);
  }
}

void YDCustomPartProcessor::OnObjectsDeleted(const void* wrappers) {
  if (fCustomParts) fCustomParts->ObjectsDeleted(wrappers);
}

void YDCustomPartProcessor::OnObjectsChanged(const KDObjectHandles& objects) {
  KDObjectHandles parts;
  for (KDObjectHandle object : objects) CollectCustomParts(object, parts);
  if (fCustomPartLists) fCustomPartLists->PartsChanged(&parts);
}

void YDCustomPartProcessor::ForwardToCustomPartService(void* a, void* b) {
  if (fCustomParts) fCustomParts->Forward(a, b);
}

void YDCustomPartProcessor::ProcessCustomPartsOf(KDObjectHandle object, const KDObjectHandles& parts) {
  KDObjectHandles extended = parts;
  CollectDirectCustomParts(object, extended);
  if (fCustomPartLists) fCustomPartLists->PartsOfObject(&extended);
}

void CollectCustomParts(KDObjectHandle container, KDObjectHandles& out) {
  if (!container) return;
  YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(container).GetMemberIterator();
  for (KDObjectHandle member = it.GetHandle(); member; member = it.Next()) {
    if (IsCustomPartOrMachining(member))
      out.push_back(member);
    else if (YDFC::YDObjects::YDGroupObj::IsContainerObject(member))
      CollectCustomParts(member, out);
  }
}

void CollectDirectCustomParts(KDObjectHandle object, KDObjectHandles& out) {
  if (!object) return;
  YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(object).GetMemberIterator();
  for (KDObjectHandle member = it.GetHandle(); member; member = it.Next())
    if (IsCustomPart(member)) out.push_back(member);
}

// The drawer fittings related to a custom part are not collected yet (the
// related-parts service is not asked for); the list is still sorted by
// handle without repeats.
void AddDrawerFittings(KDObjectHandles& parts) { parts.SortUnique(); }

CustomPartServiceScope::CustomPartServiceScope() : fService(QueryHostInterface<ICustomParts>(IID_ICustomParts)) {
  if (fService) fService->EditBatch(true);
}

CustomPartServiceScope::~CustomPartServiceScope() {
  if (fService) fService->EditBatch(false);
}

namespace {
std::unique_ptr<TXStringArray>& Pending() {
  static std::unique_ptr<TXStringArray> pending;
  return pending;
}
}  // namespace

void ScheduleForTracking(KDObjectHandle object) {
  if (!object || IsInsideDrawer(object)) return;
  const TXString uuid = UUIDOfObject(object);
  if (uuid.IsEmpty()) return;
  if (!Pending()) Pending() = std::make_unique<TXStringArray>();
  Pending()->Append(uuid);
}

void ScheduleForTracking(const KDObjectHandles& objects) {
  for (KDObjectHandle h : objects) ScheduleForTracking(h);
}

const TXStringArray* PendingTracking() { return Pending().get(); }
void DiscardPendingTracking() { Pending().reset(); }

}  // namespace Shelving
