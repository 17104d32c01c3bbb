#include "drip/DripCursorHandles.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "drip/ExtOutletDripObj.h"
#include "network/ConnectedNetwork.h"
#include "network/PreviewPolygon.h"
#include "tools/ToolFeedback.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectSinks.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

bool HasAnyConnection(KDObjectHandle object) {
  CObjConnected o(object);
  return !o.GetConnections(true).empty() || !o.GetConnections(false).empty();
}

bool IsOwn(int32_t id) {
  return id == EControlPoint::DripAreaConnectionPt || id == EControlPoint::DripAreaDirectionPt || id == EControlPoint::FlowPt || id == EControlPoint::PressurePt;
}

FoundList FindFree(KDObjectHandle object, const YDPoint3D& at, const int16_t* along, const int16_t* end) {
  FoundList excluded{{object, kSideStart, YDPoint3D()}};
  FoundList found;
  CFindObjectContext(at, YDFC::Tools::CFindObjectAtPoint::kVisible, true).FindConnectable(along, end, found, &excluded);
  return found;
}

}  // namespace

CProviderOutletDripCursorHandles::CProviderOutletDripCursorHandles(IYDUnknown* owner)
    : CProviderCursorHandles(owner, kDripAlongKinds, kDripEndKinds, false) {}

int32_t CProviderOutletDripCursorHandles::GetHandleMode(KDObjectHandle object, int32_t id) {
  if (id == EControlPoint::DripAreaConnectionPt) return HasAnyConnection(object) ? 2 : 1;
  if (IsOwn(id)) return 0;
  return CProviderCursorHandles::GetHandleMode(object, id);
}

void CProviderOutletDripCursorHandles::GetHandleImage(KDObjectHandle object, int32_t id, TXString& image,
                                                      int32_t& flags) {
  if (id != EControlPoint::DripAreaConnectionPt) {
    CProviderCursorHandles::GetHandleImage(object, id, image, flags);
    return;
  }
  image = HasAnyConnection(object) ? "sprinkler/Images/Handle_CtrlPtPopup.png" : "sprinkler/Images/Handle_CtrlPtAnchor.png";
  flags = 0x40004;
}

bool CProviderOutletDripCursorHandles::HasPopup(int32_t id) const {
  return id == EControlPoint::DripAreaConnectionPt || CProviderCursorHandles::HasPopup(id);
}

bool CProviderOutletDripCursorHandles::OnHandleGrab(KDObjectHandle object, int32_t id) {
  if (!IsOwn(id)) return CProviderCursorHandles::OnHandleGrab(object, id);
  // For the connection point the base's side flag holds, until the release,
  // whether the outlet was joined when grabbed.
  if (id == EControlPoint::DripAreaConnectionPt) fFreeSide = HasAnyConnection(object);
  return true;
}

bool CProviderOutletDripCursorHandles::OnHandleTrack(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  // The label points are only dropped: their track is the base's.
  if (id != EControlPoint::DripAreaConnectionPt && id != EControlPoint::DripAreaDirectionPt)
    return CProviderCursorHandles::OnHandleTrack(object, id, cursor);
  // The host's interactive drawing is off for the search and the preview.
  const bool drawing = gSDK->GetInteractiveDrawFlag();
  gSDK->SetInteractiveDrawFlag(false);
  // A free connection point shows what it would join where it is now.
  if (id == EControlPoint::DripAreaConnectionPt && !fFreeSide)
    for (const SFoundConnection& f : FindFree(object, cursor, fAlongKinds, fEndKinds)) gSDK->HighlightObject(f.object);
  PreviewDrag(object, id, YDPoint2D(cursor.x, cursor.y));
  gSDK->SetInteractiveDrawFlag(drawing);
  return true;
}

// The drag's preview: for the connection point the outlet's link to the
// cursor and each neighbour following it (a drip area's link, a pipe's path
// with its end at the cursor); for the direction point an arrow from the
// rows' start to the cursor.
void CProviderOutletDripCursorHandles::PreviewDrag(KDObjectHandle object, int32_t id, const YDPoint2D& c) {
  CConnectedObjPreviewPolygon drip(object);
  YDLine2D link;
  if (id == EControlPoint::DripAreaConnectionPt) {
    // Temporary line 1 is the outlet's own link, then its neighbours.
    Tools::CDragPreview preview(object);
    if (drip.GetDripAreaLink(c, link)) preview.AddLine(link);
    const bool ends = !drip.GetConnections(false).empty();
    PreviewNeighbours(preview, drip, drip.GetConnections(!ends), c);
  } else if (id == EControlPoint::DripAreaDirectionPt) {
    // The host's temporary line 2: from the rows' start to the cursor, with
    // an arrow of 10 mm at the cursor.
    Yardlow::Extension::IInteractiveDraw* draw = nullptr;
    gSDK->GetInteractiveDraw(draw);
    if (draw) {
      draw->ResetPreview();
      constexpr int16_t kLineType = 2;
      if (KDObjectHandle arrow = draw->GetPreviewPolygon(kLineType, 2)) {
        const YDPoint3D s3 = drip.GetConnectionPoint(true);
        YDPoint2D s(s3.x, s3.y);
        if (drip.GetDripAreaLink(s, link)) s = link.GetStart();
        YDPlanarRef plane;
        gSDK->GetPlanarRef(object, plane);
        gSDK->SetPlanarRef(arrow, plane);
        YDFC::YDObjects::YDLine2DObj(arrow).SetLine(YDLine2D(s, c));
        YDFC::YDObjects::YDObjectAttr(arrow).SetMarkersMM(0, false, true, 10);
      }
      draw->Release();
    }
  }
}

void CProviderOutletDripCursorHandles::OnHandleTrackEnd(KDObjectHandle object, int32_t id) {
  Tools::ResetAndClearPreview();
  CProviderCursorHandles::OnHandleTrackEnd(object, id);
}

bool CProviderOutletDripCursorHandles::OnHandleRelease(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  if (!IsOwn(id)) return CProviderCursorHandles::OnHandleRelease(object, id, cursor);
  YDParametricObj params(object);
  const YDPoint2D local = CObjConnected(object).GetMatrix().InverseTransformPoint2D(YDPoint2D(cursor.x, cursor.y));
  switch (id) {
    case EControlPoint::DripAreaDirectionPt: {
      // The arrow goes; the host redraws the object with its new rows.
      Yardlow::Extension::IInteractiveDraw* draw = nullptr;
      gSDK->GetInteractiveDraw(draw);
      if (draw) {
        draw->ResetPreview();
        draw->Release();
      }
      params.SetParamReal("__ControlPtDirectionX", local.x);
      params.SetParamReal("__ControlPtDirectionY", local.y);
      return true;
    }
    case EControlPoint::FlowPt:
    case EControlPoint::PressurePt: {
      const bool flow = id == EControlPoint::FlowPt;
      params.SetParamBool(flow ? "__AreFlowCoordsOverrided" : "__ArePressureCoordsOverrided", true);
      params.SetParamReal(flow ? "__ControlPtFlowX" : "__ControlPtPressureX", local.x);
      params.SetParamReal(flow ? "__ControlPtFlowY" : "__ControlPtPressureY", local.y);
      return true;
    }
    default:
      break;
  }
  Tools::ResetAndClearPreview();
  YDPoint3D p(cursor.x, cursor.y, 0);
  if (fFreeSide) {
    // Joined already: the point moves and the network follows; nothing new
    // is looked for.
    CConnectedObjUpdater moved(object);
    moved.SetDripAreaPoint(local);
    moved.Save();
    moved.UpdateNetwork(fAlongKinds, fEndKinds, false);
    return true;
  }
  FoundList found = FindFree(object, p, fAlongKinds, fEndKinds);
  CConnectedObjUpdater o(object);
  if (!found.empty()) {
    p = found.front().point;
    for (SFoundConnection& f : found) f.point = p;
    YDTransformMatrix m = o.GetMatrix();
    YDPoint3D offset = m.GetOffset();
    offset.z = p.z;
    m.SetOffset(offset);
    YDObject(object).SetEntityMatrix(m);
  }
  CObjConnected placed(object);
  o.SetDripAreaPoint(placed.GetMatrix().InverseTransformPoint2D(YDPoint2D(p.x, p.y)));
  CConnectedObjMap map;
  bool taken = true;
  for (const SFoundConnection& f : found) ConnectFoundObject(map, o, f, true, taken);
  // The map holds the drip outlet too (under its identifier); the loops
  // below pass it by.
  map.GetOrCreate(o.GetObjectId());
  o.Save();
  for (auto& [index, other] : map.Objects()) {
    if (!other->GetHandle() || other->GetHandle() == object) continue;
    if (other->IsPointLike()) gSDK->InsertObjectAt(other->GetHandle(), object);
    other->MergeConnections(o);
    Data::SaveRecord(*other);
  }
  YDObject::ResetObject(object);
  for (auto& [index, other] : map.Objects())
    if (other->GetHandle() && other->GetHandle() != object) YDObject::ResetObject(other->GetHandle());
  map.DeleteAll();
  return true;
}

void CProviderOutletDripCursorHandles::OnHandlePopupItem(KDObjectHandle object, int32_t id) {
  if (id != EControlPoint::DripAreaConnectionPt) {
    CProviderCursorHandles::OnHandlePopupItem(object, id);
    return;
  }
  gSDK->BeginUndoEvent(21);
  CConnectedObjUpdater(object).Detach(!CObjConnected(object).GetConnections(true).empty());
  gSDK->EndUndoEvent();
}

}  // namespace Irrigation::Extensions
