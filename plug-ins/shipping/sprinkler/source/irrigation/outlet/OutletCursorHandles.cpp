/*
 * Sorts each handle by its id into one of three routes: the outlet's own control points go to an
 * outlet record, the two label points are stored here on release, and the rest goes to the base
 * provider. The record is made at the grab and shared by preview, data bar and commit. It ends
 * with the release or the end of tracking, so the calls have to start with OnHandleGrab.
 */
#include "outlet/OutletCursorHandles.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;

namespace {

// Goes through the inverse of the object's matrix: for an unrotated outlet at (100, 50) a cursor
// at (130, 70) gives (30, 20).
YDPoint2D Local(KDObjectHandle object, const YDPoint3D& cursor) {
  return CObjConnected(object).GetMatrix().InverseTransformPoint2D(YDPoint2D(cursor.x, cursor.y));
}

bool IsLabel(int32_t id) { return id == EControlPoint::FlowPt || id == EControlPoint::PressurePt; }

}  // namespace

CProviderOutletCursorHandles::CProviderOutletCursorHandles(IYDUnknown* owner, const int16_t* alongKinds,
                                                           const int16_t* endKinds)
    : CProviderCursorHandles(owner, alongKinds, endKinds, true) {}

int32_t CProviderOutletCursorHandles::GetHandleMode(KDObjectHandle object, int32_t id) {
  if (Data::CDataOutlet::IsOwnControlPoint(id) || IsLabel(id)) return 0;
  return CProviderCursorHandles::GetHandleMode(object, id);
}

TXString CProviderOutletCursorHandles::GetHandleName(int32_t id) {
  TXString name;
  if (Data::CDataOutlet::GetControlPointName(id, name)) return name;
  return CProviderCursorHandles::GetHandleName(id);
}

bool CProviderOutletCursorHandles::OnHandleGrab(KDObjectHandle object, int32_t id) {
  // Made for every handle, not just the own points, because the data bar events need it too. A
  // record left from an earlier drag is replaced.
  fRecord = std::make_unique<Data::CDataOutlet>(object);
  if (Data::CDataOutlet::IsOwnControlPoint(id)) {
    fRecord->BeginControlPointDrag(id);
    return true;
  }
  if (IsLabel(id)) return true;
  return CProviderCursorHandles::OnHandleGrab(object, id);
}

bool CProviderOutletCursorHandles::OnHandleTrack(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  // A label follows the cursor as any handle does: the base tracks it.
  if (Data::CDataOutlet::IsOwnControlPoint(id) && fRecord) return fRecord->ShowDragPreview(id);
  return CProviderCursorHandles::OnHandleTrack(object, id, cursor);
}

bool CProviderOutletCursorHandles::OnHandleRelease(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  // Labels are handled ahead of the record check, as they are written straight to the parameters
  // and need no record.
  if (IsLabel(id)) {
    YDFC::YDObjects::YDParametricObj params(object);
    const bool flow = id == EControlPoint::FlowPt;
    // Where the host's cursor stands now, not where the message last saw it.
    WorldPt now{1e100, 1e100};
    gSDK->GetCursorPoint(now);
    const YDPoint2D at = Local(object, YDPoint3D(now.x, now.y, 0));
    // The flag and both coordinates are written together, the coordinates in the outlet's frame.
    params.SetParamBool(flow ? "__AreFlowCoordsOverrided" : "__ArePressureCoordsOverrided", true);
    params.SetParamReal(flow ? "__ControlPtFlowX" : "__ControlPtPressureX", at.x);
    params.SetParamReal(flow ? "__ControlPtFlowY" : "__ControlPtPressureY", at.y);
    fRecord.reset();
    return true;
  }
  if (!Data::CDataOutlet::IsOwnControlPoint(id) || !fRecord) {
    fRecord.reset();
    return CProviderCursorHandles::OnHandleRelease(object, id, cursor);
  }
  // The answer is kept in a local because the record is destroyed before the return.
  const bool applied = fRecord->CommitControlPointDrag(id);
  fRecord.reset();
  return applied;
}

void CProviderOutletCursorHandles::OnHandleTrackEnd(KDObjectHandle object, int32_t id) {
  if (fRecord && Data::CDataOutlet::IsOwnControlPoint(id)) {
    // Only when the record reports an active drag does the call end here; otherwise, or when a
    // release has already dropped the record, the base gets it.
    const bool active = fRecord->EndControlPointDrag();
    fRecord.reset();
    if (active) return;
  }
  fRecord.reset();
  CProviderCursorHandles::OnHandleTrackEnd(object, id);
}

void CProviderOutletCursorHandles::OnHandleDataBar(const Yardlow::Extension::CursorHandleMessage& m,
                                                   const Yardlow::Extension::DataBarEvent& event) {
  // Events outside a drag find no record and are ignored, as are unknown kinds.
  if (!fRecord) return;
  switch (event.kind) {
    case 1:
      fRecord->RefreshCustomBar();
      break;
    case 2:
      fRecord->OnCustomBarEvent2();
      break;
    case 3:
      fRecord->ShowCustomBarValues(m.clientID);
      break;
    case 4:
      if (event.field)
        fRecord->SetCustomBarValue(m.clientID, int32_t(event.field->fItemID), event.field->fValue);
      break;
    case 5:
      fRecord->ClearTypedValues();
      break;
    default:
      break;
  }
}

}  // namespace Irrigation::Extensions
