// The pipe's own control points: a jump's pop-up hides it, a hidden
// crossing's pop-up shows its jump again, and a label point dragged away
// keeps the nominal-size or flow label there. The path's ends and the warning
// marker are the base's.
#pragma once

#include "network/CursorHandles.h"

namespace Irrigation::Extensions {

class CProviderPipeCursorHandles : public CProviderCursorHandles {
 public:
  explicit CProviderPipeCursorHandles(IYDUnknown* owner);

  // Jump: 2; hidden jump: 3; sleeve and label points: 0.
  int32_t GetHandleMode(KDObjectHandle object, int32_t id) override;
  // A hidden crossing cannot be dragged; the label points can.
  bool OnHandleGrab(KDObjectHandle object, int32_t id) override;
  bool OnHandleRelease(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
  bool HasPopup(int32_t id) const override;
  void BuildHandlePopup(KDObjectHandle object, int32_t id, HandlePopupItems& popup) override;
  // The one item of a jump's or hidden crossing's pop-up, in one undo step.
  void OnHandlePopupItem(KDObjectHandle object, int32_t id) override;
  void GetImage(const Yardlow::Extension::CursorHandleMessage& m, TXString& image, int32_t& flags) override;

 private:
  static bool IsJump(int32_t id);
  static bool IsHiddenJump(int32_t id);
  static bool IsSleeve(int32_t id);
};

}  // namespace Irrigation::Extensions
