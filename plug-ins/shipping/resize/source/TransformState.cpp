/*
 * Does the geometry, host state changes and undo handling behind a three-click transform of the
 * selection. A TransformState carries everything between the calls: BeginAtReference clears the
 * clicks and enters the object's plane, ComputeScale or ComputeShear turns two points into
 * factors, and ScaleAbout or ShearAbout applies those to single points. OpenTransformEvent and
 * RevertTransformEvent bracket document changes through undoOpen. EnterObjectPlane must come
 * before LeaveObjectPlane, which restores what the former saved.
 */
#include "TransformState.h"

#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/math/HostObjectGeometry.h"

namespace ToolFrames {

bool NearlyEqual(double a, double b, double tolerance) {
  const double d = std::fabs(a - b);
  // Near zero a relative limit would shrink to almost nothing: 0 against 1e-9 would fail at 1e-7,
  // so the tolerance is absolute here. Otherwise it grows with size: 100 and 100.000001 differ by
  // 1e-6, within 100 * 1e-7 = 1e-5, and count as equal.
  if (std::fabs(a) <= tolerance || std::fabs(b) <= tolerance) return d <= tolerance;
  return d <= std::fmax(std::fabs(a), std::fabs(b)) * tolerance;
}

namespace {
constexpr double kFactorTolerance = 1e-7;

// Assigns by field name because a braced WorldPt takes y first; WorldPt{x, y} would swap the axes.
WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
}  // namespace

WorldPt ScaleAbout(const TransformState& s, const WorldPt& p) {
  const WorldPt& c = s.reference;
  return XY(c.x + (p.x - c.x) * s.scaleX, c.y + (p.y - c.y) * s.scaleY);
}

// With the reference at (0, 0), shearX 0.4 and shearY 0.2, the point (10, 0) gets dy = 2 and lands
// on (10.8, 2).
WorldPt ShearAbout(const TransformState& s, const WorldPt& p) {
  const WorldPt& c = s.reference;
  // The vertical shear first; the horizontal one uses the sheared height.
  const double dy = (p.y - c.y) + s.shearY * (p.x - c.x);
  return XY(p.x + s.shearX * dy, c.y + dy);
}

// Reference (5, 5), from (25, 25) and to (55, 35) give scaleX 50 / 20 = 2.5 and scaleY 30 / 20 =
// 1.5. A target across the reference gives a negative factor, which mirrors; one level with it
// gives scaleY 0, which flattens.
void ComputeScale(TransformState& s, const WorldPt& from, const WorldPt& to) {
  s.point1 = from;
  s.point2 = to;
  s.shearX = s.shearY = 0;
  s.scaleX = s.scaleY = 1;
  const WorldPt& c = s.reference;
  if (!NearlyEqual(from.y, c.y, kFactorTolerance)) s.scaleY = (to.y - c.y) / (from.y - c.y);
  if (!NearlyEqual(from.x, c.x, kFactorTolerance)) s.scaleX = (to.x - c.x) / (from.x - c.x);
}

// Each shear divides a shift along one axis by the from point's distance along the other, so a
// from point level with the reference leaves shearX at 0 while shearY can still act.
void ComputeShear(TransformState& s, const WorldPt& from, const WorldPt& to) {
  s.point1 = from;
  s.point2 = to;
  s.shearX = s.shearY = 0;
  s.scaleX = s.scaleY = 1;
  const WorldPt& c = s.reference;
  if (!NearlyEqual(from.y, c.y, kFactorTolerance)) s.shearX = (to.x - from.x) / (from.y - c.y);
  if (!NearlyEqual(from.x, c.x, kFactorTolerance)) s.shearY = (to.y - from.y) / (from.x - c.x);
}

WorldPt ToObjectPlane(const WorldPt& p, int32_t activeRef, int32_t objectRef) {
  return YDFC::Math::PointInObjectPlane(p, activeRef, objectRef);
}

void EnterObjectPlane(TransformState& s) {
  KDObjectHandle first = gSDK->GetFirstSelectedObject();
  s.planarRef = first ? gSDK->GetPlanarRef(first) : 0;
  uint8_t variable = 0;
  // Both the variable and the plane are read before either is changed; saving later would store
  // the tool's own settings as the ones to restore.
  gSDK->GetHostVariable(476, &variable);
  s.savedVariable476 = variable;
  gSDK->GetWorkingPlane(s.savedPlane);
  WorkingPlaneRecord plane;
  // Without a matrix for the plane the working plane stays as it was, but the variable is still
  // set to 1.
  if (gSDK->GetPlanarRefMatrix(s.planarRef, plane.matrix)) {
    plane.planarRef = s.planarRef;
    gSDK->SetWorkingPlane(plane);
  }
  const uint8_t on = 1;
  gSDK->SetHostVariable(476, &on);
}

void LeaveObjectPlane(TransformState& s) {
  gSDK->SetWorkingPlane(s.savedPlane);
  gSDK->SetHostVariable(476, &s.savedVariable476);
  EditRequestBlock block{kEditRequestCode, 0};
  gSDK->HostRequest(kEditRequest, &block, nullptr);
}

namespace {
struct CoplanarWalk {
  TransformMatrix plane;
  bool same = true;
};
void CompareOne(KDObjectHandle h, CallBackBlock*, void* env) {
  auto* walk = static_cast<CoplanarWalk*>(env);
  TransformMatrix own;
  gSDK->GetPlanarRefMatrix(gSDK->GetPlanarRef(h), own);
  // One mismatch settles the answer: same only ever goes from true to false, whatever later
  // objects compare to.
  if (!gSDK->IsSamePlane(walk->plane, own)) walk->same = false;
}
}  // namespace

bool SelectionCoplanar(TransformState& s) {
  s.coplanar = true;
  KDObjectHandle first = gSDK->GetFirstSelectedObject();
  s.planarRef = first ? gSDK->GetPlanarRef(first) : 0;
  CoplanarWalk walk;
  gSDK->GetPlanarRefMatrix(s.planarRef, walk.plane);
  JD_ForEachObject(gHostCallBack, 37, &CompareOne, &walk);
  s.coplanar = walk.same;
  return s.coplanar;
}

namespace {
struct ConversionWalk {
  bool (*converts)(int16_t);
  std::vector<KDObjectHandle> sources;
};
void CollectOne(KDObjectHandle h, CallBackBlock*, void* env) {
  auto* walk = static_cast<ConversionWalk*>(env);
  if (walk->converts(gSDK->GetObjectType(h))) walk->sources.push_back(h);
}
}  // namespace

void ConvertSelectionToPolygons(bool (*converts)(int16_t type)) {
  // Collected first: replacing objects while the host walks the selection
  // would change the walk.
  ConversionWalk walk{converts, {}};
  JD_ForEachObject(gHostCallBack, 37, &CollectOne, &walk);
  for (KDObjectHandle h : walk.sources) {
    JD_SetObjectSelected(gHostCallBack, h, false);
    KDObjectHandle polygon = JD_ConvertToPolygon(gHostCallBack, h, false);
    if (!polygon) continue;
    // The polygon takes the source's place; the open undo event brings the
    // source back when the click is taken back.
    JD_RecordObjectBeforeDelete(gHostCallBack, h);
    JD_DeleteObject(gHostCallBack, h, true);
    // Selecting the polygon keeps it within later walks over the selection, in place of its
    // source.
    JD_SetObjectSelected(gHostCallBack, polygon, true);
  }
}

void ResetClicks(TransformState& s) {
  s.point1 = XY(0, 0);
  s.point2 = XY(0, 0);
  // Clears only the flag, not the host's event: after this RevertTransformEvent does nothing, so
  // an event to be taken back must be reverted first.
  s.undoOpen = false;
  // The mask covers kApplyBit, so Applying() is false afterwards; the lower 14 bits survive.
  s.flags &= uint16_t(~kResetBits);
  s.reference = XY(0, 0);
}

bool BeginAtReference(TransformState& s) {
  if (JD_GetSelectionCount(gHostCallBack) == 0) {
    JD_AlertInform(gHostCallBack, TXIndexedResourceString(11002, 2, 1), TXIndexedResourceString(11002, 4, 1), true,
                   TXString(), TXString(), TXString());
    return false;
  }
  // This zeroes the reference too, so the clicked point has to be stored in the state after this
  // function, not before.
  ResetClicks(s);
  EnterObjectPlane(s);
  return true;
}

void OpenTransformEvent(TransformState& s) {
  // Closing the previous event first keeps earlier edits out of the one that RevertTransformEvent
  // may discard.
  JD_EndPreviousUndoEvent(gHostCallBack);
  JD_BeginUndoEvent(gHostCallBack, 17);
  JD_NameUndoEvent(gHostCallBack, TXIndexedResourceString(11115, 1, 1));
  s.undoOpen = true;
}

void RevertTransformEvent(TransformState& s) {
  // Makes a repeated call harmless: without an open event, the undo could hit something the tool
  // did not do.
  if (!s.undoOpen) return;
  JD_UndoAndDiscardEvent(gHostCallBack);
  s.undoOpen = false;
}

const char* TransformCursor(int32_t pointCount) {
  return pointCount == 1 || pointCount == 2 ? "Yardlow/Cursors/2DReshape.png" : "Yardlow/Cursors/BullsEye.png";
}

int32_t TransformStatus(int32_t pointCount) {
  if (JD_GetSelectionCount(gHostCallBack) == 0) return JD_Routine644(gHostCallBack);
  if (pointCount == 1) return 6;
  uint8_t preference = 0;
  // The preference is read only at two points; if it is off or cannot be read, the status falls
  // through to routine 648, as for other counts.
  if (pointCount == 2 && JD_GetPreference(gHostCallBack, 0, &preference) && preference) return 7;
  return JD_Routine648(gHostCallBack);
}

void ShowTransformHelp(int16_t index) {
  gSDK->SetToolHelpText(TXString(), TXIndexedResourceString(11000, index, 1));
}

}  // namespace ToolFrames
