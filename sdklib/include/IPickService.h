// The host's utility service {E8CAE7A6-F063-41E8-A60C-4F6F05325FB9}, the
// pick service of the tag tool: the object under a point of the drawing,
// and, when the point lies on a member of a container (a group, a plug-in
// object), that member. The same service builds resource lists and answers
// the turn a viewport shows its model in (the viewport's plan rotation),
// which comes before the view's own orientation, and whether a model point
// lies in the region a viewport shows.
#pragma once

#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

struct PickResult {
  KDObjectHandle hit = nullptr;        // the top-level object under the point
  KDObjectHandle inner = nullptr;      // the member under the point, when searched
  KDObjectHandle temporary = nullptr;  // a copy the caller deletes; none from this host
  bool inContainer = false;            // the point lies on a member of the hit
  bool innerFound = false;             // inner names that member
};

// Folder scopes of the service's resource lists.
enum : int16_t { kUtilityScopeDocument = 1 };

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 to 8 below.
class YD_EXPORT_TYPE IHostUtilityService : public IYDUnknown {
 public:
  // False when nothing lies under the point (within the host's pick radius).
  virtual bool PickObject(const WorldPt3& point, bool searchInner, PickResult& out) = 0;
  virtual void Reserved4() {}
  // A resource list of the resources of one type in the folder scope (1:
  // the active document); the list ID, with its entries counted into count.
  // The entries are read and the list freed through the host's main
  // interface (GetResourceListItemName, DeleteResourceList).
  virtual int32_t BuildResourceList(int16_t /*type*/, int16_t /*folderScope*/, int32_t& count) {
    count = 0;
    return 0;
  }
  // Whether the viewport shows its model turned (its plan rotation is not
  // the identity); false for anything that is not a viewport.
  virtual bool HasViewMatrix(KDObjectHandle /*viewport*/) { return false; }
  // The viewport's plan rotation: model to turned model, a turn about the
  // model's z axis with no offset. False, and out untouched, for anything
  // that is not a viewport.
  virtual bool GetViewMatrix(KDObjectHandle /*viewport*/, TransformMatrix& /*out*/) { return false; }
  // Whether the model point lies in the region of the model the viewport
  // shows; false for anything that is not a viewport.
  virtual bool IsInViewRegion(KDObjectHandle /*viewport*/, const WorldPt3& /*point*/) { return false; }
};
// The tag tool's name for it.
using IPickService = IHostUtilityService;

}  // namespace Yardlow::Extension

inline constexpr YDIID IID_IHostUtilityService = IID_IPickService;
