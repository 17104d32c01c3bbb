// The pipe's own control points: a jump's handle dragged sets the jump's
// radius and side, a jump's pop-up hides it, a hidden crossing's pop-up
// shows its jump again, a sleeve's end dragged moves that end along the pipe
// (or the whole sleeve into a free stretch), and a label point dragged away
// keeps the nominal-size or flow label there. The path's ends and the warning
// marker are the base's.
#pragma once

#include <memory>

#include "data/ObjConnected.h"
#include "network/CursorHandles.h"
#include "ydfc/math/YDArc2D.h"

namespace Irrigation::Extensions {

class CProviderPipeCursorHandles : public CProviderCursorHandles {
 public:
  explicit CProviderPipeCursorHandles(IYDUnknown* owner);

  // Jump: 2; hidden jump: 3; sleeve and label points: 0.
  int32_t GetHandleMode(KDObjectHandle object, int32_t id) override;
  // A hidden crossing cannot be dragged; the label points can.
  bool OnHandleGrab(KDObjectHandle object, int32_t id) override;
  bool OnHandleTrack(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
  bool OnHandleRelease(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
  bool HasPopup(int32_t id) const override;
  void BuildHandlePopup(KDObjectHandle object, int32_t id, HandlePopupItems& popup) override;
  // The one item of a jump's or hidden crossing's pop-up, in one undo step.
  void OnHandlePopupItem(KDObjectHandle object, int32_t id) override;
  void GetHandleImage(KDObjectHandle object, int32_t id, TXString& image, int32_t& flags) override;

  // The arc of stored jump j about its crossing through the cursor (world):
  // its apex in the pipe's frame, and the arc in world coordinates; false
  // when the circle does not cut the path on both sides of the crossing.
  static bool ComputeJumpArc(KDObjectHandle object, size_t j, const YDFC::Math::YDPoint3D& cursor,
                             YDFC::Math::YDArc2D& arc, YDFC::Math::YDPoint2D& apex);

 private:
  bool TrackJump(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor);
  bool ReleaseJump(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor);
  bool TrackSleeve(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor);
  bool ReleaseSleeve(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor);
  // The cursor's place on the path (t) and that place kept between the
  // dragged end's limits (clamped); false when it cannot be projected.
  bool ProjectCursorOnPath(KDObjectHandle object, const YDFC::Math::YDPoint3D& cursor, double& t,
                           double& clamped) const;
  // The stretch the whole sleeve would cover with the dragged end at t, and
  // where it goes in the sleeve list; false when it does not fit.
  bool WholeMoveRange(size_t sleeve, double t, double& a, double& b, size_t& gap) const;
  // The preview of a sleeve between two points of the path (pipe frame).
  bool PreviewSleeve(KDObjectHandle object, const YDFC::Math::YDPoint2D& a, const YDFC::Math::YDPoint2D& b) const;

  // The drag's state, set by the grab: the pipe's network record, whether
  // the sleeve's start is dragged, the dragged end's limits along the path,
  // and whether the last preview moved the whole sleeve.
  std::unique_ptr<Data::CObjPipe> fPipe;
  bool fStartEnd = false;
  double fLower = 0;
  double fUpper = 0;
  bool fWholeMove = false;

  static bool IsJump(int32_t id);
  static bool IsHiddenJump(int32_t id);
  static bool IsSleeve(int32_t id);
};

}  // namespace Irrigation::Extensions
