// The control points of the point objects that carry flow and pressure
// labels (point of connection, system component, valve): the network
// handles of every connected object, and the two label points, which a drag
// moves for good (the label stays where it was put, in the object's own
// frame).
#pragma once

#include "network/CursorHandles.h"

namespace Irrigation::Extensions {

class CProviderPointLabelCursorHandles : public CProviderCursorHandles {
 public:
  using CProviderCursorHandles::CProviderCursorHandles;
  int32_t GetHandleMode(KDObjectHandle object, int32_t id) override;
  bool OnHandleGrab(KDObjectHandle object, int32_t id) override;
  bool OnHandleRelease(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
};

class CProviderPOCCursorHandles final : public CProviderPointLabelCursorHandles {
 public:
  using CProviderPointLabelCursorHandles::CProviderPointLabelCursorHandles;
};

class CProviderSysCompsCursorHandles final : public CProviderPointLabelCursorHandles {
 public:
  using CProviderPointLabelCursorHandles::CProviderPointLabelCursorHandles;
};

class CProviderValveCursorHandles final : public CProviderPointLabelCursorHandles {
 public:
  using CProviderPointLabelCursorHandles::CProviderPointLabelCursorHandles;
};

}  // namespace Irrigation::Extensions
