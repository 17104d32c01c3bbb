// The state the resize and shear tools share: the transform of the selection
// about a reference point (scale factors for the resize, shear factors for
// the shear), the two points of the current computation, the apply flag,
// the working plane and host variable 476 saved at the reference click, and
// whether the tool's undo event is open. Both tools click the same way:
// reference point, a "from" point, a "to" point.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"

namespace ToolFrames {

inline constexpr double kUnset = 1e100;
inline constexpr uint16_t kApplyBit = 0x4000;
inline constexpr uint16_t kResetBits = 0xC000;

struct TransformState {
  double shearX = kUnset;
  double scaleY = kUnset;
  double scaleX = kUnset;
  double shearY = kUnset;
  WorldPt point1{kUnset, kUnset};
  WorldPt point2{kUnset, kUnset};
  uint16_t flags = 0;
  WorldPt reference{kUnset, kUnset};
  bool coplanar = false;
  int32_t planarRef = 0;
  WorkingPlaneRecord savedPlane;
  uint8_t savedVariable476 = 0;
  bool undoOpen = false;

  bool Applying() const { return (flags & kApplyBit) != 0; }
};

// Both within the SDK's relative tolerance: |a - b| <= tol when either is at
// most tol in size, else |a - b| <= tol * max(|a|, |b|).
bool NearlyEqual(double a, double b, double tolerance);

// The map of each tool (c the reference point).
WorldPt ScaleAbout(const TransformState& s, const WorldPt& p);
WorldPt ShearAbout(const TransformState& s, const WorldPt& p);

// The factors of each computation from the "from" point b and the "to" point
// a; a factor whose denominator is nearly 0 (1e-7, relative) keeps its
// neutral value.
void ComputeScale(TransformState& s, const WorldPt& from, const WorldPt& to);
void ComputeShear(TransformState& s, const WorldPt& from, const WorldPt& to);

// A point of the active plane in the plane of the first selected object
// (unchanged when the two are one plane).
WorldPt ToObjectPlane(const WorldPt& p, int32_t activeRef, int32_t objectRef);

// Saves the current working plane and variable 476 into the state, makes the
// first selected object's plane current and sets the variable to 1; and the
// way back at completion (with host request 5573 and its 'Edit' block).
void EnterObjectPlane(TransformState& s);
void LeaveObjectPlane(TransformState& s);

// The coplanarity pass: true when every selected object lies on the plane of
// the first one (stored in the state).
bool SelectionCoplanar(TransformState& s);

// Replaces each selected object of the listed types by its polygon (deselects
// the source, selects the polygon).
void ConvertSelectionToPolygons(bool (*converts)(int16_t type));

// The parts of the click protocol both tools share: the click-state reset;
// the reference click (false, with the alert of list 11002, when nothing is
// selected; otherwise the state reset and the object's plane made current);
// the tool's undo event opened at an accepted second point and reverted
// when that point goes; the cursor and the status by the click count; a
// description of list 11000 as help.
void ResetClicks(TransformState& s);
bool BeginAtReference(TransformState& s);
void OpenTransformEvent(TransformState& s);
void RevertTransformEvent(TransformState& s);
const char* TransformCursor(int32_t pointCount);
int32_t TransformStatus(int32_t pointCount);
void ShowTransformHelp(int16_t index);

// Host request 5573's input: 'Edit' then a zero 64-bit word.
struct EditRequestBlock {
  uint32_t code;
  uint64_t zero;
};
inline constexpr uint32_t kEditRequestCode = (uint32_t('E') << 24) | (uint32_t('d') << 16) | (uint32_t('i') << 8) | 't';
inline constexpr int16_t kEditRequest = 5573;

}  // namespace ToolFrames
