// The drip outlet's own handles: a drip area's connection point (moved with
// the network following, or dropped onto a pipe or valve to join it) and
// direction point (which turns the rows), and the positions of the flow and
// pressure labels. The path's ends and warnings are the base provider's.
#pragma once

#include "network/CursorHandles.h"

namespace Irrigation::Extensions {

class CProviderOutletDripCursorHandles : public CProviderCursorHandles {
 public:
  explicit CProviderOutletDripCursorHandles(IYDUnknown* owner);

  int32_t GetHandleMode(KDObjectHandle object, int32_t id) override;
  bool OnHandleGrab(KDObjectHandle object, int32_t id) override;
  bool OnHandleTrack(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
  bool OnHandleRelease(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
  bool HasPopup(int32_t id) const override;
  void OnHandlePopupItem(KDObjectHandle object, int32_t id) override;
  void GetHandleImage(KDObjectHandle object, int32_t id, TXString& image, int32_t& flags) override;
  void OnHandleTrackEnd(KDObjectHandle object, int32_t id) override;

 private:
  void PreviewDrag(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint2D& cursor);
};

}  // namespace Irrigation::Extensions
