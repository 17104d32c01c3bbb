// The host's site-model service {1C3A2856-EDC2-4CDB-BDFF-417CECF6B365}:
// whether the site model takes part in editing, the notice that an object
// was made or deleted (so the model can follow), and the model's edge under
// the cursor.
#pragma once

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

// The kinds of a notice.
inline constexpr int16_t kDTMNoticeNew = 1;
inline constexpr int16_t kDTMNoticeDeleted = 4;

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 on in the order below.
class YD_EXPORT_TYPE IDTMSupport : public IYDUnknown {
 public:
  virtual bool IsEnabled() = 0;
  virtual void NotifyObject(KDObjectHandle object, int16_t kind) = 0;
  virtual bool HasSiteModel() = 0;
  // The model's edge nearest the cursor within the tolerance: its model
  // object (may be null), end points a and b; false when none is that near.
  virtual bool PickEdgeAtCursor(double tolerance, KDObjectHandle& model, WorldPt3& a, WorldPt3& b) = 0;
};

}  // namespace Yardlow::Extension
