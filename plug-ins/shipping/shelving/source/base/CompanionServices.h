// Calls on the companion services of other modules: each use asks the host
// for the service, calls it and releases it; without the service the step
// does nothing and the fallback answers.
#pragma once

#include <utility>

#include "HostQuery.h"
#include "HostServices.h"
#include "IFurnitureCompanions.h"

namespace Shelving {

// fn(service) when the host hands the service out; true when it did.
template <class I, class Fn>
bool WithCompanion(const YDIID& id, Fn&& fn) {
  YCOMPtr<I> service = QueryHostInterface<I>(id);
  if (!service) return false;
  std::forward<Fn>(fn)(*service);
  return true;
}

bool CompanionAvailable(const YDIID& id);
// The unique name of a part object (part naming, slot 7); empty without it.
TXString UniquePartName(KDObjectHandle part);
// Gives a part object a name (part naming, slot 6).
void SetPartObjectName(KDObjectHandle part, const TXString& name);
// Announces an object that was copied or moved: first the announcement
// service, then the custom-part service.
void AnnounceCopiedObject(KDObjectHandle object);
// Whether the cabinet notification says tracking is active; false without it.
bool PartTrackingActive();

}  // namespace Shelving
