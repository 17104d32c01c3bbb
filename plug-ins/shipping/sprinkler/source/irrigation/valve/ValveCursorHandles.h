// The valve's control points: the network handles of every connected object,
// and its two label points, which a drag moves for good (the label stays
// where it was put, in the valve's own frame).
#pragma once

#include "network/CursorHandles.h"

namespace Irrigation::Extensions {

class CProviderValveCursorHandles : public CProviderCursorHandles {
 public:
  using CProviderCursorHandles::CProviderCursorHandles;
  int32_t GetHandleMode(KDObjectHandle object, int32_t id) override;
  bool OnHandleGrab(KDObjectHandle object, int32_t id) override;
  bool OnHandleRelease(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
};

}  // namespace Irrigation::Extensions
