/*
 * Runs the drag of a connected object's path end and the pop-up that detaches one side. A grab
 * decides whether the end is free and keeps the answer in fFreeSide, which tracking and release
 * then read, so a grab has to come first. Tracking highlights what a free end would join and draws
 * a preview. Release either moves the existing network along with a joined end, or searches at the
 * cursor, snaps the end to what it finds, joins it, saves the records and regenerates the objects.
 * The message overloads at the end forward to the object-and-id forms that do the work.
 */
#include "network/CursorHandles.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "network/NetworkUpdater.h"
#include "network/PreviewPolygon.h"
#include "tools/ToolFeedback.h"
#include "ydfc/objects/YDObject.h"

namespace Irrigation::Extensions {

using Yardlow::Extension::CursorHandleMessage;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;

namespace {

constexpr int16_t kUndoMode = 21;

// The host's cursor point (1e100 where it gives none).
YDPoint3D Cursor() {
  // Both coordinates are filled before the host is asked, so a call that writes nothing leaves the
  // far-off point instead of uninitialised values. The height is set to 0 because handles are
  // dragged in the plane.
  WorldPt cursor;
  cursor.x = cursor.y = 1e100;
  gSDK->GetCursorPoint(cursor);
  return YDPoint3D(cursor.x, cursor.y, 0);
}

// Tracking and release both search through here with the same kind lists, so the objects
// highlighted during a drag are found by the same rule as those joined at its end.
FoundList FindAt(const YDPoint3D& at, const int16_t* along, const int16_t* end, const FoundList& excluded) {
  FoundList found;
  CFindObjectContext(at, YDFC::Tools::CFindObjectAtPoint::kVisible, true).FindConnectable(along, end, found, &excluded);
  return found;
}

}  // namespace

// The two kind lists are kept as bare pointers and not copied, so the arrays must outlive the
// provider.
CProviderCursorHandles::CProviderCursorHandles(IYDUnknown* owner, const int16_t* alongKinds, const int16_t* endKinds,
                                               bool perSide)
    : YCOMImpl(owner), fAlongKinds(alongKinds), fEndKinds(endKinds), fPerSide(perSide) {}

// The connection list is read from the object at each call, so the answer for an end changes as
// soon as that end is joined or detached.
int32_t CProviderCursorHandles::GetHandleMode(KDObjectHandle object, int32_t id) {
  switch (id) {
    case EControlPoint::StartPoint:
    case EControlPoint::EndPoint:
      return CObjConnected(object).GetConnections(id == EControlPoint::StartPoint).empty() ? 0 : 2;
    case EControlPoint::ConnectionPt:
      return 3;
    case EControlPoint::WarningPt:
      return 1;
    default:
      return 0;
  }
}

// The jump, hidden jump and sleeve handles take up ranges of ids, each ending just before the next
// begins: with the connection point at 506, 505 is still a sleeve and 506 is not. An id outside
// every case leaves the key null and gives an empty name.
TXString CProviderCursorHandles::GetHandleName(int32_t id) {
  const char* key = nullptr;
  if (id == EControlPoint::StartPoint) key = "EControlPoint::StartPoint";
  else if (id == EControlPoint::EndPoint) key = "EControlPoint::EndPoint";
  else if (id >= EControlPoint::PipeJump && id < EControlPoint::PipeHiddenJump) key = "EControlPoint::PipeJump";
  else if (id >= EControlPoint::PipeHiddenJump && id < EControlPoint::PipeSleeve) key = "EControlPoint::PipeHiddenJump";
  else if (id >= EControlPoint::PipeSleeve && id < EControlPoint::ConnectionPt) key = "EControlPoint::PipeSleeve";
  else if (id == EControlPoint::ConnectionPt) key = "EControlPoint::ConnectionPt";
  else if (id == EControlPoint::DripAreaConnectionPt) key = "EControlPoint::DripAreaConnectionPt";
  else if (id == EControlPoint::DripAreaDirectionPt) key = "EControlPoint::DripAreaDirectionPt";
  else if (id == EControlPoint::WarningPt) key = "EControlPoint::WarningPt";
  else if (id == EControlPoint::DiameterPt) key = "EControlPoint::DiameterPt";
  else if (id == EControlPoint::FlowPt) key = "EControlPoint::FlowPt";
  else if (id == EControlPoint::PressurePt) key = "EControlPoint::PressurePt";
  return key ? TXString(TXModuleStringResource("Irrigation", key, 1)) : TXString();
}

// The flag is cleared before the id is tested, so a grab of another handle can't leave the answer
// of an earlier drag behind. With the start free and the end joined, grabbing the start gives true
// when fPerSide is set and false when it is not.
bool CProviderCursorHandles::OnHandleGrab(KDObjectHandle object, int32_t id) {
  fFreeSide = false;
  if (id != EControlPoint::StartPoint && id != EControlPoint::EndPoint) return false;
  CObjConnected o(object);
  fFreeSide = fPerSide ? o.GetConnections(id == EControlPoint::StartPoint).empty()
                       : o.GetConnections(true).empty() && o.GetConnections(false).empty();
  return true;
}

// Highlights are cleared at every move, before the id test, so objects the cursor has left don't
// stay lit.
bool CProviderCursorHandles::OnHandleTrack(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  gSDK->ClearHighlights();
  if (id != EControlPoint::StartPoint && id != EControlPoint::EndPoint) return false;
  // The host's interactive drawing is off for the search and the preview.
  const bool drawing = gSDK->GetInteractiveDrawFlag();
  // The earlier setting was saved above and is put back at the end, so a return added between the
  // two must restore it as well.
  gSDK->SetInteractiveDrawFlag(false);
  if (fFreeSide) {
    CConnectedObjUpdater o(object);
    // The object itself and its neighbours on both sides are left out of the search; otherwise the
    // dragged end would find its own path or something it is already joined to.
    FoundList excluded{{object, kSideStart, YDPoint3D()}};
    o.AddConnectedToList(excluded, true);
    o.AddConnectedToList(excluded, false);
    for (const SFoundConnection& f : FindAt(cursor, fAlongKinds, fEndKinds, excluded)) gSDK->HighlightObject(f.object);
  }
  PreviewMovedEnd(object, id, YDPoint2D(cursor.x, cursor.y));
  gSDK->SetInteractiveDrawFlag(drawing);
  return true;
}

// The neighbours are given by identifier, and one that no longer leads to an object is passed
// over. For a pipe, FindConnection tells which of its ends holds the object, and that end is the
// one moved. Kinds other than drip areas and pipes add nothing to the preview.
void CProviderCursorHandles::PreviewNeighbours(Tools::CDragPreview& preview, const CObjConnected& object,
                                               const std::vector<int32_t>& neighbours, const YDPoint2D& to) {
  YDFC::Math::YDLine2D link;
  for (int32_t index : neighbours) {
    CObjConnected other(index);
    if (!other.GetHandle()) continue;
    CConnectedObjPreviewPolygon neighbour(other.GetHandle());
    bool start = true;
    if (Data::CObjConnected::IsDripArea(neighbour.GetHandle())) {
      if (neighbour.GetDripAreaLink(to, link)) preview.AddLine(link);
    } else if (Data::CObjConnected::IsPipe(neighbour.GetHandle()) && neighbour.FindConnection(object.GetObjectId(), start)) {
      preview.AddPolygon(neighbour.GetPolygonWithMovedEnd(start, to));
    }
  }
}

void CProviderCursorHandles::PreviewMovedEnd(KDObjectHandle object, int32_t id, const YDPoint2D& to) {
  // Temporary polygon 1 is the object's outline, then its neighbours.
  Tools::CDragPreview preview(object);
  // Just the neighbours joined at the dragged side are redrawn; those at the other end stay where
  // they are.
  const bool start = id == EControlPoint::StartPoint;
  CConnectedObjPreviewPolygon self(object);
  preview.AddPolygon(self.GetPolygonWithMovedEnd(start, to));
  PreviewNeighbours(preview, self, self.GetConnections(start), to);
}

bool CProviderCursorHandles::OnHandleRelease(KDObjectHandle object, int32_t id, const YDPoint3D& cursor) {
  if (id != EControlPoint::StartPoint && id != EControlPoint::EndPoint) return false;
  CConnectedObjUpdater o(object);
  // Both ends are read in world coordinates and the dragged one is then replaced by the cursor, so
  // the other keeps its place when the two are written back.
  YDPoint3D s = o.GetConnectionPoint(true), e = o.GetConnectionPoint(false);
  (id == EControlPoint::StartPoint ? s : e) = YDPoint3D(cursor.x, cursor.y, 0);
  // Taken before the origin can move further down; placeEnds depends on this matrix, so it has to
  // run before MoveOriginKeepingPath.
  const YDTransformMatrix m = o.GetMatrix();
  const size_t v = o.GetDrawnPath().GetVertexCount();  // as drawn: the last vertex is the end
  // Captures by reference, so it writes whatever s and e hold when it is called, turned from world
  // into object coordinates. With four vertices it sets 0 and 3. The test for zero also keeps v -
  // 1 from wrapping round, as v is unsigned.
  auto placeEnds = [&] {
    if (v == 0 || !o.HasPolygonPath()) return;
    o.SetPathVertex(0, m.InverseTransformPoint2D(YDPoint2D(s.x, s.y)));
    o.SetPathVertex(v - 1, m.InverseTransformPoint2D(YDPoint2D(e.x, e.y)));
  };
  // Also taken by a free end when fPerSide is off and the opposite end is joined. No new joints
  // are searched for on this path.
  if (!fFreeSide) {
    // The network's update erases the preview first.
    placeEnds();
    CConnectedObjUpdater moved(object);
    moved.UpdateNetwork(fAlongKinds, fEndKinds, false);
    return true;
  }
  // The preview goes before the network changes.
  Tools::ResetAndClearPreview();
  // The same exclusions as while tracking, so a release joins nothing that the highlighting left
  // out.
  FoundList excluded{{object, kSideStart, YDPoint3D()}};
  o.AddConnectedToList(excluded, true);
  o.AddConnectedToList(excluded, false);
  FoundList starts, ends;
  // The end that was not dragged is not searched, and its list stays empty.
  if (id == EControlPoint::StartPoint) {
    starts = FindAt(s, fAlongKinds, fEndKinds, excluded);
  } else {
    ends = FindAt(e, fAlongKinds, fEndKinds, excluded);
  }
  // Snaps the end to the first object found and gives every other find that same point, so that
  // all of them share one joint. With finds at (10, 5) and (10.1, 5), the end and both finds go to
  // (10, 5). An empty list leaves the end at the cursor.
  auto meet = [](FoundList& list, YDPoint3D& at) {
    if (list.empty()) return;
    at = list.front().point;
    for (SFoundConnection& f : list) f.point = at;
  };
  meet(starts, s);
  meet(ends, e);
  // Has to follow the snapping, or the path would end at the cursor and not on the joint.
  placeEnds();
  bool startTaken = !Data::CObjConnected::IsPipe(o.GetHandle()), endTaken = !Data::CObjConnected::IsPipe(o.GetHandle());
  // The joint becomes the origin with the path kept where it is: the new
  // offset alone would move the whole outline off its joints.
  if (!Data::CObjConnected::IsPipe(o.GetHandle()) && (!starts.empty() || !ends.empty()))
    MoveOriginKeepingPath(o, !starts.empty() ? starts.front().point : ends.front().point);
  // Holds one wrapper per object, so the changes made while joining are gathered there and saved
  // together in the loop below.
  CConnectedObjMap map;
  for (const SFoundConnection& f : starts) ConnectFoundObject(map, o, f, true, startTaken);
  for (const SFoundConnection& f : ends) ConnectFoundObject(map, o, f, false, endTaken);
  // The map holds the object too (under its identifier); the loops below
  // pass it by.
  map.GetOrCreate(o.GetObjectId());
  // The dragged object's record is saved before its connections are merged into the others.
  o.Save();
  for (auto& [index, other] : map.Objects()) {
    if (other->GetHandle() == object || !other->GetHandle()) continue;
    if (other->IsPointLike()) gSDK->InsertObjectAt(other->GetHandle(), object);
    // ShareConnections is what the module's account of its services calls this; the connection record's own
    // account names it MergeConnections, and that name holds.
    other->MergeConnections(o);
    Data::SaveRecord(*other);
  }
  // Regeneration starts once every record is saved, so no object is rebuilt while a neighbour's
  // record is still out of date.
  YDObject::ResetObject(object);
  for (auto& [index, other] : map.Objects())
    if (other->GetHandle() && other->GetHandle() != object) YDObject::ResetObject(other->GetHandle());
  return true;
}

// Answers false and leaves both values as they were for a handle without a pop-up. HasPopup guards
// the layout, the items and the chosen action alike, so an override of it changes all three
// together.
bool CProviderCursorHandles::GetHandlePopupLayout(KDObjectHandle, int32_t id, int32_t& first, int32_t& second) {
  if (!HasPopup(id)) return false;
  first = 0xD0000;
  second = 0x200010;
  return true;
}

void CProviderCursorHandles::BuildHandlePopup(KDObjectHandle, int32_t id, HandlePopupItems& popup) {
  if (!HasPopup(id)) return;
  popup.push_back({TXString(TXModuleStringResource("Irrigation", "DetachFromPipeNetwork", 1)),
                   TXString("DetachFromPipeNetwork"), TXString()});
}

void CProviderCursorHandles::OnHandlePopupItem(KDObjectHandle object, int32_t id) {
  if (!HasPopup(id)) return;
  // The event encloses the whole detach, so the user can undo it in one step.
  gSDK->BeginUndoEvent(kUndoMode);
  // The argument picks the side: false for the end handle, true for the start. The connection
  // point of a point object also gives true and is handled as a start.
  CConnectedObjUpdater(object).Detach(id != EControlPoint::EndPoint);
  gSDK->EndUndoEvent();
}

// The message forms call the virtual object-and-id forms, so a derived class changes what the host
// gets by overriding those.
void CProviderCursorHandles::GetHandleName(const CursorHandleMessage& m, TXString& out) { out = GetHandleName(m.clientID); }

void CProviderCursorHandles::GetHandleTooltip(const CursorHandleMessage& m, TXString& out) {
  out = GetHandleTooltip(m.clientID);
}

void CProviderCursorHandles::GetHandleImage(const CursorHandleMessage& m, TXString& image, int32_t& flags) {
  GetHandleImage(m.object, m.clientID, image, flags);
}

void CProviderCursorHandles::GetHandleImage(KDObjectHandle, int32_t id, TXString& image, int32_t& flags) {
  switch (id) {
    case EControlPoint::StartPoint:
    case EControlPoint::EndPoint:
      image = "sprinkler/Images/Handle_CtrlPtPopup.png";
      flags = 0x40004;
      break;
    case EControlPoint::ConnectionPt:
      image = "sprinkler/Images/Handle_CtrlPtPopupOnly.png";
      flags = 8;
      break;
    case EControlPoint::WarningPt:
      image = "sprinkler/Images/Handle_CtrlPtWarning.png";
      flags = 0x100010;
      break;
    default:
      break;
  }
}

int32_t CProviderCursorHandles::GetHandleMode(const CursorHandleMessage& m) {
  return GetHandleMode(m.object, m.clientID);
}
bool CProviderCursorHandles::OnHandleGrab(const CursorHandleMessage& m) { return OnHandleGrab(m.object, m.clientID); }
bool CProviderCursorHandles::DefaultQuery(const CursorHandleMessage&) { return false; }
// The cursor is asked of the host at this moment and not taken from the message; release does the
// same, so its point can differ from the last one tracked.
bool CProviderCursorHandles::OnHandleTrack(const CursorHandleMessage& m) {
  return OnHandleTrack(m.object, m.clientID, Cursor());
}
bool CProviderCursorHandles::OnHandleRelease(const CursorHandleMessage& m) {
  return OnHandleRelease(m.object, m.clientID, Cursor());
}
void CProviderCursorHandles::OnHandleTrackEnd(const CursorHandleMessage& m) { OnHandleTrackEnd(m.object, m.clientID); }
// Erases the drawing and nothing else: fFreeSide keeps its value until the next grab.
void CProviderCursorHandles::OnHandleTrackEnd(KDObjectHandle, int32_t) { Tools::ResetAndClearPreview(); }
bool CProviderCursorHandles::GetHandlePopupLayout(const CursorHandleMessage& m, int32_t& first, int32_t& second) {
  return GetHandlePopupLayout(m.object, m.clientID, first, second);
}
void CProviderCursorHandles::BuildHandlePopup(const CursorHandleMessage& m, HandlePopupItems& popup) {
  BuildHandlePopup(m.object, m.clientID, popup);
}
// The pop-up holds one item per handle, so the chosen item needs no reading.
void CProviderCursorHandles::OnHandlePopupItem(const CursorHandleMessage& m, const TXString&) {
  OnHandlePopupItem(m.object, m.clientID);
}

}  // namespace Irrigation::Extensions
