/*
 * Lets the user drag a pipe's jumps, sleeve ends and labels, and hide or show jumps from a pop-up.
 * The control point's id decides the path: jumps, hidden crossings, sleeves and labels are handled
 * here, other ids go to the base class. A sleeve drag begins in OnHandleGrab, which lays out the
 * sleeves in fPipe and sets the limits fLower and fUpper; tracking only draws previews, and the
 * release changes the record. Distances are measured along the flattened path in the pipe's own
 * frame, while previews are drawn in world coordinates.
 */
#include "pipe/PipeCursorHandles.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "network/Crossings.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectKinds.h"
#include "pipe/ExtPipeObj.h"
#include "tools/PathGeometry.h"
#include "tools/ToolFeedback.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDArc2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

constexpr int16_t kUndoMode = 21;
// Raised while the sleeve preview's scratch geometry is made.
constexpr int16_t kScratchGeometryVariable = 9871;
// The host's temporary objects of a drag: an arc, and polygons.
constexpr int16_t kPreviewArc = 6, kPreviewPolygon = 21;
// New sleeves: 25.4 long with gaps of 4, on paper.
constexpr double kSleeveLength = 25.4, kSleeveGap = 4;

// Drops the cursor's height and takes it from world coordinates into the pipe's frame, where the
// path and the stored points lie.
YDPoint2D Local(KDObjectHandle object, const YDPoint3D& cursor) {
  return Data::CObjConnected(object).GetMatrix().InverseTransformPoint2D(YDPoint2D(cursor.x, cursor.y));
}

// Sleeve limits, cursor positions and jump circles are all measured on this flattened copy.
// Lengths taken from the curved path would not match them exactly.
YDPolygon2D FlatPath(const Data::CObjConnected& pipe) {
  YDPolygon2D flat;
  Tools::FlattenedCopy(flat, pipe.GetPath());
  return flat;
}

YDPolygon2D ToWorld(const YDTransformMatrix& m, const YDPolygon2D& local) {
  YDPolygon2D world;
  for (size_t i = 0; i < local.GetVertexCount(); ++i) world.AddVertex(m.TransformPoint2D(local.GetVertexAt(i)));
  return world;
}

// The host's interactive drawing is off while the preview is made.
template <class F>
void WithoutInteractiveDraw(F work) {
  // The earlier state is put back instead of simply switching drawing on. A return inside the
  // passed lambda leaves only the lambda, so the flag is restored then too.
  const bool drawing = gSDK->GetInteractiveDrawFlag();
  gSDK->SetInteractiveDrawFlag(false);
  work();
  gSDK->SetInteractiveDrawFlag(drawing);
}

}  // namespace

CProviderPipeCursorHandles::CProviderPipeCursorHandles(IYDUnknown* owner)
    : CProviderCursorHandles(owner, kPipeAlongKinds, kPipeEndKinds, true) {}

// The range tests rely on the id blocks lying in the order jumps, hidden crossings, sleeves. A
// block ends where the next begins, so an id belongs to one kind only.
bool CProviderPipeCursorHandles::IsJump(int32_t id) { return id >= EControlPoint::PipeJump && id < EControlPoint::PipeHiddenJump; }
bool CProviderPipeCursorHandles::IsHiddenJump(int32_t id) {
  return id >= EControlPoint::PipeHiddenJump && id < EControlPoint::PipeSleeve;
}
bool CProviderPipeCursorHandles::IsSleeve(int32_t id) { return id >= EControlPoint::PipeSleeve && id <= EControlPoint::PipeSleeve + 200; }

int32_t CProviderPipeCursorHandles::GetHandleMode(KDObjectHandle object, int32_t id) {
  if (IsJump(id)) return 2;
  if (IsHiddenJump(id)) return 3;
  if (IsSleeve(id) || id == EControlPoint::DiameterPt || id == EControlPoint::FlowPt) return 0;
  return CProviderCursorHandles::GetHandleMode(object, id);
}

// Prepares the drag. A hidden crossing can't be dragged and only offers its pop-up; a label needs
// no preparation because its release uses just the cursor.
bool CProviderPipeCursorHandles::OnHandleGrab(KDObjectHandle object, int32_t id) {
  if (IsHiddenJump(id)) return false;
  if (id == EControlPoint::DiameterPt || id == EControlPoint::FlowPt) return true;
  if (!IsJump(id) && !IsSleeve(id)) return CProviderCursorHandles::OnHandleGrab(object, id);
  fPipe = std::make_unique<Data::CObjPipe>(object);
  fWholeMove = false;
  // Jumps need no limits: ComputeJumpArc reads the stored jumps again on each call.
  if (IsJump(id)) return true;
  // A sleeve's end: between the previous sleeve's end and the next one's
  // start, and on its own side of the sleeve's other end.
  fStartEnd = (id - EControlPoint::PipeSleeve) % 2 == 0;
  // Two ids in a row belong to one sleeve, the even offset being its start. Offset 4 is the start
  // of sleeve 2, and offset 5 is its end.
  const size_t i = size_t(id - EControlPoint::PipeSleeve) / 2;
  fLower = 0;
  fUpper = FlatPath(*fPipe).GetLength();
  const double s = CExtPipeObj_EventSink::GetDrawingScale(object);
  // ReleaseSleeve lays out a fresh record with the same length and gap, so that the sleeve index
  // found here means the same sleeve there.
  fPipe->LayOutSleeves(kSleeveLength * s, kSleeveGap * s);
  const auto& sleeves = fPipe->GetSleeves();
  if (i < sleeves.size()) {
    // With sleeves at 10-35, 50-75 and 90-115, dragging the middle one's start allows 35 to 75,
    // and dragging its end allows 50 to 90. The first and last sleeves keep the path's own ends as
    // their outer limits.
    if (i > 0) fLower = sleeves[i - 1].end;
    if (i + 1 < sleeves.size()) fUpper = sleeves[i + 1].start;
    if (fStartEnd)
      fUpper = sleeves[i].end;
    else
      fLower = sleeves[i].start;
  }
  return true;
}

bool CProviderPipeCursorHandles::OnHandleTrack(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  if (IsJump(id)) return TrackJump(object, id, cursor);
  if (IsSleeve(id)) return TrackSleeve(object, id, cursor);
  return CProviderCursorHandles::OnHandleTrack(object, id, cursor);
}

// Finds the arc for a jump dragged to the cursor: a circle around the crossing through the cursor
// cuts the path at q1 and q2, and the arc runs between them by way of the apex. The arc comes back
// in world coordinates for the preview, the apex in the pipe's frame for storing. False means
// there is no arc to draw or store.
bool CProviderPipeCursorHandles::ComputeJumpArc(KDObjectHandle object, size_t j, const YDPoint3D& cursor, YDArc2D& arc,
                                                YDPoint2D& apex) {
  const Data::CObjConnected pipe(object);
  const std::vector<SStoredJump> jumps = ReadStoredJumps(pipe);
  if (j >= jumps.size()) return false;
  const YDTransformMatrix m = pipe.GetMatrix();
  // The jump's crossing tells which passage of the path it stands on.
  bool secondPass = false;
  // A path may pass the same spot twice. A jump with a negative number has no crossing to ask and
  // is taken to stand on the first passage.
  if (jumps[j].number >= 0) {
    int32_t other = 0;
    size_t position = 0;
    Data::SPipeCrossing crossing;
    pipe.GetCrossingAt(size_t(jumps[j].number), other, position);
    if (other && pipe.GetCrossing(other, position, crossing)) secondPass = crossing.isSecondPass;
  }
  const YDPoint2D p = jumps[j].crossing, c = m.InverseTransformPoint2D(YDPoint2D(cursor.x, cursor.y));
  const double r = p.DistanceTo(c);
  // Written as a negation so that a NaN radius is refused as well as zero; the second test refuses
  // an infinite one.
  if (!(r > 0) || !std::isfinite(r)) return false;
  const YDPolygon2D path = FlatPath(pipe);
  YDPoint2D q1, q2;
  bool before = false, after = false;
  if (!Tools::JumpCircleCrossings(path, p, r, q1, q2, before, after, secondPass ? 2 : 1,
                                  0.01 * CExtPipeObj_EventSink::GetDrawingScale(object)))
    return false;
  // This gives back the cursor's own position: with p at (0,0) and c at (3,4), r is 5 and the apex
  // is (3,4).
  apex = p + (c - p).GetNormalized() * r;
  // A cursor on the pipe itself: the jump goes to the perpendicular side,
  // the direction of travel turned clockwise, as the drawn jump does.
  if (apex.IsNear(q1, Tools::kPathTolerance) || apex.IsNear(q2, Tools::kPathTolerance))
    apex = p + (q2 - q1).Perpendicular().GetNormalized() * r;
  arc = YDArc2D(m.TransformPoint2D(q1), m.TransformPoint2D(apex), m.TransformPoint2D(q2));
  return true;
}

// The dragged jump's arc is the host's temporary arc 1, on the pipe's working
// plane; where the circle misses the path that arc is hidden.
bool CProviderPipeCursorHandles::TrackJump(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  WithoutInteractiveDraw([&] {
    Yardlow::Extension::IInteractiveDraw* draw = nullptr;
    gSDK->GetInteractiveDraw(draw);
    if (!draw) return;
    if (KDObjectHandle h = draw->GetPreviewPolygon(kPreviewArc, 1)) {
      YDPlanarRef plane;
      gSDK->GetPlanarRef(object, plane);
      gSDK->SetPlanarRef(h, plane);
      YDArc2D arc;
      YDPoint2D apex;
      // The arc is computed afresh for each cursor position and nothing is stored, so an abandoned
      // drag leaves the jump unchanged.
      if (ComputeJumpArc(object, size_t(id - EControlPoint::PipeJump), cursor, arc, apex) && arc.GetRadius() > 0) {
        const YDPoint2D c = arc.GetCenter();
        WorldPt center;
        center.x = c.x;
        center.y = c.y;
        gSDK->SetArcGeometry(h, center, arc.GetRadius(), arc.GetStartAngle(), arc.GetSweepAngle());
      } else {
        draw->HidePreviewObject(kPreviewArc, 1);
      }
    }
    // Pairs with GetInteractiveDraw above and is reached whether or not the host gave a preview
    // arc.
    draw->Release();
  });
  return true;
}

bool CProviderPipeCursorHandles::ReleaseJump(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  Tools::ClearToolFeedback();
  YDArc2D arc;
  YDPoint2D apex;
  const size_t j = size_t(id - EControlPoint::PipeJump);
  // Success also proves that j lies within the stored jumps, which the indexing below depends on.
  // On failure the jump stays where it was.
  if (!ComputeJumpArc(object, j, cursor, arc, apex)) return true;
  std::vector<SStoredJump> jumps = ReadStoredJumps(object);
  SStoredJump moved = jumps[j];
  jumps.erase(jumps.begin() + long(j));
  moved.handle = apex;
  // Back in path order.
  auto at = std::find_if(jumps.begin(), jumps.end(),
                         [&](const SStoredJump& other) { return other.distance > moved.distance; });
  // Only the handle has changed, so the jump returns to its place by distance. Of jumps at 10, 20
  // and 30, the one at 20 is taken out and goes back before 30; equal distances put it after the
  // others.
  jumps.insert(at, moved);
  WriteStoredJumps(object, jumps);
  // The record is opened only once the new jumps have been written to the object.
  Data::CObjPipe pipe(object);
  pipe.SetCrossingsFrozen(true);
  pipe.Save();
  return true;
}

// Gives the cursor's distance along the path twice: t as measured, and clamped to the limits set
// by the grab. With limits 35 to 75 and the cursor at 90, t is 90 and clamped is 75; callers take
// a difference between the two as a cursor beyond the sleeve's range.
bool CProviderPipeCursorHandles::ProjectCursorOnPath(KDObjectHandle object, const YDPoint3D& cursor, double& t,
                                                     double& clamped) const {
  if (!std::isfinite(cursor.x) || !std::isfinite(cursor.y) || std::fabs(cursor.x) >= 1e99) return false;
  const YDPolygon2D path = FlatPath(Data::CObjConnected(object));
  YDPoint2D nearest;
  double gap = 0;
  const KDObjectHandle pathObject = gSDK->GetCustomObjectPath(object);
  if (path.GetVertexCount() < 2 || !Tools::NearestPointOnObject(pathObject, Local(object, cursor), nearest, gap, &path))
    return false;
  t = Tools::DistanceAlongPathAt(path, nearest, 1, 0.01 * CExtPipeObj_EventSink::GetDrawingScale(object));
  // std::clamp requires its lower bound not to exceed the upper one. If the limits cross, the
  // inner max makes both equal to fLower.
  clamped = std::clamp(t, fLower, std::max(fLower, fUpper));
  return true;
}

// Shifts the sleeve at its full length so that the grabbed end lies at t, then asks for a slot
// with room. A sleeve at 50-75 taken to t = 120 becomes 120-145 when held by its start, 95-120
// when held by its end.
bool CProviderPipeCursorHandles::WholeMoveRange(size_t sleeve, double t, double& a, double& b, size_t& gap) const {
  if (!fPipe || sleeve >= fPipe->GetSleeves().size()) return false;
  const Data::SSleeveInterval& own = fPipe->GetSleeves()[sleeve];
  const double length = own.end - own.start;
  a = fStartEnd ? t : t - length;
  b = fStartEnd ? t + length : t;
  return fPipe->FindSleeveSlot(a, b, gap);
}

// Draws the two sides of a sleeve between a and b, both in the pipe's frame, and returns false if
// no outline could be made. The caller uses that result to fall back from moving the whole sleeve
// to moving one end.
bool CProviderPipeCursorHandles::PreviewSleeve(KDObjectHandle object, const YDPoint2D& a, const YDPoint2D& b) const {
  const double s = CExtPipeObj_EventSink::GetDrawingScale(object);
  bool making = true;
  gSDK->SetHostVariable(kScratchGeometryVariable, &making);
  // The host makes scratch geometry until the preview sides are in place,
  // on every way out.
  struct SScratchOff {
    ~SScratchOff() {
      bool off = false;
      gSDK->SetHostVariable(kScratchGeometryVariable, &off);
    }
  } scratchOff;
  YDPolygon2D positive, negative;
  bool done = false;
  {
    // The stretch is taken from the pipe's own path, in the pipe's frame.
    const KDObjectHandle path = gSDK->GetCustomObjectPath(object);
    YDPolygon2D stretch;
    if (path && Tools::PathBetweenPoints(path, a, b, 0.01 * s, stretch)) {
      YDPolygon2DObj piece(stretch);
      if (piece.GetHandle()) {
        done = CExtPipeObj_EventSink::OffsetSleevePiece(piece.GetHandle(),
                                                        YDParametricObj(object).GetParamReal("Sleeve Offset"), 4 * s,
                                                        positive, negative);
        // The scratch piece is removed whether or not the offset succeeded; only the two outlines
        // are needed from here on.
        YDObject::DeleteObject(piece.GetHandle(), false);
      }
    }
  }
  if (!done) return false;
  // The two sides are the host's temporary polygons 1 and 2 on the pipe's
  // working plane.
  const YDTransformMatrix m = Data::CObjConnected(object).GetMatrix();
  Yardlow::Extension::IInteractiveDraw* draw = nullptr;
  gSDK->GetInteractiveDraw(draw);
  if (!draw) return false;
  int32_t number = 0;
  for (const YDPolygon2D* side : {&positive, &negative}) {
    // The number advances even when the host gives no polygon, so the negative side is number 2 in
    // either case.
    KDObjectHandle h = draw->GetPreviewPolygon(kPreviewPolygon, ++number);
    if (!h) continue;
    YDPlanarRef plane;
    gSDK->GetPlanarRef(object, plane);
    gSDK->SetPlanarRef(h, plane);
    YDPolygon2DObj(h).SetPolygon(ToWorld(m, *side));
  }
  draw->Release();
  return true;
}

bool CProviderPipeCursorHandles::TrackSleeve(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  Yardlow::Extension::IInteractiveDraw* draw = nullptr;
  gSDK->GetInteractiveDraw(draw);
  if (!draw) return false;
  // Clears the last preview first, so a cursor position that yields no sleeve shows none instead
  // of the previous one.
  draw->ResetPreview();
  draw->Release();
  if (!fPipe) return false;
  WithoutInteractiveDraw([&] {
    const size_t i = size_t(id - EControlPoint::PipeSleeve) / 2;
    double t = 0, clamped = 0;
    if (i >= fPipe->GetSleeves().size() || !ProjectCursorOnPath(object, cursor, t, clamped)) return;
    const YDPolygon2D path = FlatPath(*fPipe);
    const KDObjectHandle pathObject = gSDK->GetCustomObjectPath(object);
    // Beyond its limits the end can't follow the cursor, so the whole sleeve is tried at the new
    // place before the end is held at its limit.
    if (!Data::NearlyEqual(t, clamped)) {
      double a = 0, b = 0;
      size_t gap = 0;
      if (WholeMoveRange(i, t, a, b, gap)) {
        // ReleaseSleeve moves the whole sleeve only if this is set. It isn't cleared when the
        // cursor returns within the limits, which is why the release also compares t with clamped.
        fWholeMove = true;
        YDPoint2D pa, pb;
        if (Tools::PointAtPathDistance(pathObject, a, pa, &path) &&
            Tools::PointAtPathDistance(pathObject, b, pb, &path) && PreviewSleeve(object, pa, pb))
          return;
        fWholeMove = false;
      }
    }
    const Data::SSleeveInterval& own = fPipe->GetSleeves()[i];
    YDPoint2D dragged, other;
    // The end that isn't dragged stays at its laid-out distance. Below, the two points are passed
    // with the sleeve's start first, whichever end is held.
    double stored = fStartEnd ? own.end : own.start;
    if (Tools::PointAtPathDistance(pathObject, clamped, dragged, &path) &&
        Tools::PointAtPathDistance(pathObject, stored, other, &path))
      PreviewSleeve(object, fStartEnd ? dragged : other, fStartEnd ? other : dragged);
  });
  return true;
}

bool CProviderPipeCursorHandles::ReleaseSleeve(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  Tools::ClearToolFeedback();
  if (!fPipe) return true;
  const size_t i = size_t(id - EControlPoint::PipeSleeve) / 2;
  double t = 0, clamped = 0;
  // True is returned on this way out too, with the record left as it was.
  if (i >= fPipe->GetSleeves().size() || !ProjectCursorOnPath(object, cursor, t, clamped)) return true;
  // The record as the grab laid it out, changed and stored.
  Data::CObjPipe pipe(object);
  const double s = CExtPipeObj_EventSink::GetDrawingScale(object);
  pipe.LayOutSleeves(kSleeveLength * s, kSleeveGap * s);
  if (i >= pipe.GetSleeveCount()) return true;
  double a = 0, b = 0;
  size_t gap = 0;
  // If no slot is found, or the last preview could not show the whole move, the grabbed end is set
  // at its limit instead.
  if (!Data::NearlyEqual(t, clamped) && fWholeMove && WholeMoveRange(i, t, a, b, gap)) {
    // The order of the two calls keeps the indices valid. Moving sleeve 2 to slot 0 removes it
    // first, which leaves slot 0 in place; moving sleeve 0 to slot 2 inserts first, which leaves
    // index 0 in place for the removal.
    if (gap < i) {
      pipe.RemoveSleeve(i);
      pipe.InsertSleeve(gap, a, b);
    } else if (gap > i) {
      pipe.InsertSleeve(gap, a, b);
      pipe.RemoveSleeve(i);
    } else {
      // The sleeve stays between the same neighbours, so its two ends are changed in place.
      pipe.SetSleeveEnd(gap, a, true);
      pipe.SetSleeveEnd(gap, b, false);
    }
  } else if (!pipe.SetSleeveEnd(i, clamped, fStartEnd)) {
    // A refused end is not saved, and the sleeve keeps its stored position.
    return true;
  }
  pipe.SetCrossingsFrozen(true);
  pipe.Save();
  return true;
}

bool CProviderPipeCursorHandles::OnHandleRelease(KDObjectHandle object, int32_t id,
                                                 const YDFC::Math::YDPoint3D& cursor) {
  if (IsJump(id)) return ReleaseJump(object, id, cursor);
  if (IsSleeve(id)) return ReleaseSleeve(object, id, cursor);
  if (id != EControlPoint::DiameterPt && id != EControlPoint::FlowPt) return CProviderCursorHandles::OnHandleRelease(object, id, cursor);
  // The label stays where it was dropped, in the pipe's frame.
  const YDPoint2D local = Data::CObjConnected(object).GetMatrix().InverseTransformPoint2D(YDPoint2D(cursor.x, cursor.y));
  YDParametricObj params(object);
  const bool size = id == EControlPoint::DiameterPt;
  // Sets the flag together with the coordinates, which PlaceControlPoints reads to place the
  // label's control point.
  params.SetParamBool(size ? "__AreDiameterCoordsOverrided" : "__AreFlowCoordsOverrided", true);
  params.SetParamReal(size ? "__ControlPtDiameterX" : "__ControlPtFlowX", local.x);
  params.SetParamReal(size ? "__ControlPtDiameterY" : "__ControlPtFlowY", local.y);
  return true;
}

bool CProviderPipeCursorHandles::HasPopup(int32_t id) const {
  return IsJump(id) || IsHiddenJump(id) || CProviderCursorHandles::HasPopup(id);
}

void CProviderPipeCursorHandles::BuildHandlePopup(KDObjectHandle object, int32_t id, HandlePopupItems& popup) {
  if (!IsJump(id) && !IsHiddenJump(id)) {
    CProviderCursorHandles::BuildHandlePopup(object, id, popup);
    return;
  }
  // The item name and the string key are chosen by the kind of id. OnHandlePopupItem isn't given
  // the item and decides from the id again, so each kind can offer only this one choice.
  const char* item = IsJump(id) ? "HideJump" : "ShowJump";
  const char* key = IsJump(id) ? "ControlPoint_HideJump" : "ControlPoint_ShowJump";
  popup.push_back({TXString(TXModuleStringResource("ExtPipe", key, 1)), TXString(item), TXString()});
}

void CProviderPipeCursorHandles::OnHandlePopupItem(KDObjectHandle object, int32_t id) {
  if (!IsJump(id) && !IsHiddenJump(id)) {
    CProviderCursorHandles::OnHandlePopupItem(object, id);
    return;
  }
  // Both lists are read before either is changed, and both are written back further down.
  std::vector<SPipeCrossing> crossings = ReadCrossings(object);
  std::vector<SStoredJump> jumps = ReadStoredJumps(object);
  int32_t number = -1;
  if (IsJump(id)) {
    const size_t j = size_t(id - EControlPoint::PipeJump);
    // Leaves before the undo event is opened, so a stale id can't leave an event unfinished.
    if (j >= jumps.size()) return;
    // The jump's own crossing, by its number; a jump without one hides none.
    number = jumps[j].number;
    jumps.erase(jumps.begin() + long(j));
  } else {
    // PlaceControlPoints builds these ids from the crossing's index, not from its place among the
    // hidden ones, so the offset is the index itself.
    number = id - EControlPoint::PipeHiddenJump;
  }
  gSDK->BeginUndoEvent(kUndoMode);
  // The object's state has to be recorded before the first write below for undo to bring the old
  // jumps and crossings back.
  gSDK->RecordObjectBeforeChange(object);
  // The flag becomes true for a jump, which is being hidden, and false for a hidden crossing,
  // which is being shown. With number -1 no crossing changes, yet the jump has already left the
  // list.
  if (number >= 0 && size_t(number) < crossings.size()) crossings[size_t(number)].hidden = IsJump(id);
  WriteStoredJumps(object, jumps);
  WriteCrossings(object, crossings);
  // The regeneration keeps the crossings as set here, without a search.
  Data::CObjPipe pipe(object);
  pipe.SetCrossingsFrozen(true);
  pipe.Save();
  // The reset follows Save, so the pipe is rebuilt from the new crossings, and it runs inside the
  // undo event.
  YDObject::ResetObject(object);
  gSDK->EndUndoEvent();
}

void CProviderPipeCursorHandles::GetHandleImage(KDObjectHandle object, int32_t id, TXString& image, int32_t& flags) {
  if (IsJump(id) || IsHiddenJump(id)) {
    // The two images tell a jump that can be dragged from a hidden crossing that has only a
    // pop-up, matching what OnHandleGrab accepts.
    image = IsJump(id) ? "sprinkler/Images/Handle_CtrlPtPopup.png" : "sprinkler/Images/Handle_CtrlPtPopupOnly.png";
    flags = 0x40004;
    return;
  }
  CProviderCursorHandles::GetHandleImage(object, id, image, flags);
}

}  // namespace Irrigation::Extensions
