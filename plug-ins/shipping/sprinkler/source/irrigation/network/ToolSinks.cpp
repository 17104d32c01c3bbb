/*
 * Lets the user place point and path objects of the irrigation network and joins them to what is
 * found at their ends. While drawing, the event handlers search at the cursor and highlight the
 * hits; completion searches again at the final points, draws the joints of an end together and
 * connects the new object to its neighbours through one CConnectedObjMap. Both completions keep
 * the same order inside one undo event: connect, save the new object, merge and save the
 * neighbours, then reset, and empty the map last.
 */
#include "network/ToolSinks.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;

namespace {

constexpr int16_t kUndoMode = 21;

FoundList FindAt(const YDPoint3D& point, const int16_t* along, const int16_t* end, const FoundList* excluded) {
  FoundList found;
  CFindObjectContext(point, YDFC::Tools::CFindObjectAtPoint::kVisible, true)
      .FindConnectable(along, end, found, excluded);
  return found;
}

// Every joint of one end meets in the first found point.
void MeetAtFirst(FoundList& found, YDPoint3D& point) {
  // With nothing found the point stays where it was drawn. Otherwise the first hit decides: hits
  // at (10, 0) and (10.2, 0) both become (10, 0), and so does the caller's point.
  if (found.empty()) return;
  point = found.front().point;
  for (SFoundConnection& f : found) f.point = point;
}

}  // namespace

void ShowToolActionHelp(const char* strings, int32_t action) {
  // Any action other than 1 and 2 falls through to the insert text, so 0 and 7 show the same help.
  const char* key = action == 1 ? "ToolMode_Pickup_Name" : action == 2 ? "ToolMode_MassCreate_Name" : "ToolMode_Insert_Name";
  gSDK->SetToolHelpText(TXString(TXModuleStringResource(strings, key, 1)), TXString());
}

KDObjectHandle GetOrDefineDefaults(const TXString& universalName, bool quiet) {
  if (KDObjectHandle existing = JD_GetNamedObject(gHostCallBack, universalName)) return existing;
  constexpr int16_t kDefiningDefaultsVariable = 9871;
  bool making = true;
  // The variable is true only around the definition and goes to false whether or not an object
  // came back. An existing definition returns above without touching it.
  if (!quiet) gSDK->SetHostVariable(kDefiningDefaultsVariable, &making);
  KDObjectHandle made = JD_DefineCustomObject(gHostCallBack, universalName, 0);
  making = false;
  if (!quiet) gSDK->SetHostVariable(kDefiningDefaultsVariable, &making);
  return made;
}

void HighlightFound(const FoundList& found) {
  for (const SFoundConnection& f : found) gSDK->HighlightObject(f.object);
}

// ---------------------------------------------------------------------------
// Point tools.

CConnectedPointTool_EventSink::CConnectedPointTool_EventSink(IYDUnknown* owner, const char* universalName,
                                                             const int16_t* alongKinds, const int16_t* endKinds)
    : YDTool_EventSink(owner), fObjectName(universalName), fAlongKinds(alongKinds), fEndKinds(endKinds) {}

double CConnectedPointTool_EventSink::GetHalfMinSize(KDObjectHandle h, double fallback) {
  if (!h) return fallback;
  const auto bounds = YDObject(h).GetObjectBounds();
  const double half = std::fmin(bounds.GetWidth(), bounds.GetHeight()) / 2;
  // Bounds of 40 by 10 give 5. Bounds with no extent in one direction give 0, which is no usable
  // size, so the fallback answers instead.
  return std::fabs(half) <= 1e-13 ? fallback : half;
}

void CConnectedPointTool_EventSink::OnEvent101() {
  gSDK->ClearHighlights();
  // The old highlights are already cleared here, so leaving early also removes what the last
  // cursor position showed.
  if (GetToolPointCount() > 0 || !fConnectOnPlacement) return;
  YDPoint2D at;
  if (!GetCurrentToolPoint2D(at)) return;
  HighlightFound(FindAt(YDPoint3D(at, 0), fAlongKinds, fEndKinds, nullptr));
}

void CConnectedPointTool_EventSink::OnComplete() {
  gSDK->BeginUndoEvent(kUndoMode);
  JD_DefineCustomObject(gHostCallBack, fObjectName, 0);
  YDPoint3D at(GetToolPoint2D(0, false), 0);
  FoundList found;
  // The search comes before the object is made, because a hit moves the insertion point onto the
  // joint.
  if (fConnectOnPlacement) {
    found = FindAt(at, fAlongKinds, fEndKinds, nullptr);
    MeetAtFirst(found, at);
  }
  gSDK->DeselectAllObjects();
  CObjConnected object(fObjectName.GetCharPtr(), YDPoint2D(at.x, at.y));
  if (!object.GetHandle()) {
    // The undo event opened at the top has to be closed on this way out too.
    gSDK->EndUndoEvent();
    return;
  }
  YDTransformMatrix m;
  m.SetOffset(at);
  YDObject(object.GetHandle()).SetEntityMatrix(m);
  CConnectedObjMap map;
  for (const SFoundConnection& f : found) {
    bool elevationTaken = true;
    ConnectFoundObject(map, object, f, true, elevationTaken);
  }
  // Records are written on both sides of each joint before anything is reset, so no regeneration
  // started here meets a half-recorded connection.
  object.Save();
  for (auto& [index, other] : map.Objects()) {
    other->MergeConnections(object);
    Data::SaveRecord(*other);
  }
  OnObjectCreated(object.GetHandle());
  YDObject::ResetObject(object.GetHandle());
  map.ResetAll();
  // The completion answers the object it made.
  if (auto* complete = dynamic_cast<Yardlow::Extension::ToolCompleteMessage*>(GetCurrentMessage()))
    complete->fObject = int64_t(object.GetHandle());
  // The neighbours belong to the map, so it is emptied only after the last loop and reset that use
  // them.
  map.DeleteAll();
  gSDK->EndUndoEvent();
}

// ---------------------------------------------------------------------------
// Path tools.

CConnectedPolygonTool_EventSink::CConnectedPolygonTool_EventSink(IYDUnknown* owner, const char* universalName,
                                                                 const int16_t* alongKinds, const int16_t* endKinds,
                                                                 bool bothEnds)
    : YDToolDefault2DPoly_EventSink(owner, TXString(universalName)),
      fObjectName(universalName),
      fAlongKinds(alongKinds),
      fEndKinds(endKinds),
      fBothEnds(bothEnds) {}

void CConnectedPolygonTool_EventSink::OnEvent100() {
  // The flag set here is what OnGetStatus reads. Hits already among the start candidates do not
  // count, and a tool that joins at one end only skips the search once its start has candidates.
  if (GetToolPointCount() > 1 && (fBothEnds || fStartCandidates.empty())) {
    YDPoint2D at;
    if (GetCurrentToolPoint2D(at) && !FindAt(YDPoint3D(at, 0), fAlongKinds, fEndKinds, &fStartCandidates).empty())
      fEndSnapped = true;
  }
  DoDefault();
}

void CConnectedPolygonTool_EventSink::OnPointRemoved(bool restart) {
  // Removing a later point keeps the start candidates, since the first point they belong to still
  // stands.
  if (restart || GetToolPointCount() == 0) {
    fStartCandidates.clear();
    fEndSnapped = false;
  }
  DoDefault();
}

int32_t CConnectedPolygonTool_EventSink::OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) {
  if (!provider) return 0;
  return fEndSnapped && GetToolPointCount() > 0 ? provider->GetStatus() : provider->GetStatusD();
}

void CConnectedPolygonTool_EventSink::OnEvent101() {
  DoDefault();
  const int32_t n = GetToolPointCount();
  gSDK->ClearHighlights();
  // A tool that joins at one end only has used up its joint at the start, so later points
  // highlight nothing.
  if (n > 0 && !fBothEnds && !fStartCandidates.empty()) return;
  YDPoint2D at;
  if (!GetCurrentToolPoint2D(at)) return;
  FoundList found = FindAt(YDPoint3D(at, 0), fAlongKinds, fEndKinds, n > 0 ? &fStartCandidates : nullptr);
  if (n == 0) {
    // Until the first point is set, each move with a cursor point replaces the candidates, even
    // with an empty list. After that they stay fixed and are left out of the searches for the
    // other end.
    fStartCandidates = found;
    fEndSnapped = false;
  }
  HighlightFound(found);
}

void CConnectedPolygonTool_EventSink::OnComplete() {
  gSDK->ClearHighlights();
  fStartCandidates.clear();
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  JD_DefineCustomObject(gHostCallBack, fObjectName, 0);
  DoDefault();
  // The value is read after the default handling has run. When it is null, only the flag and the
  // undo event remain to be settled.
  auto made = reinterpret_cast<KDObjectHandle>(GetTopMessageValue());
  if (made) {
    CObjConnected object(made);
    // The path as drawn, so that its last vertex is the one snapped below.
    const YDPolygon2D path = object.GetDrawnPath();
    const size_t v = path.GetVertexCount();
    YDTransformMatrix m = object.GetMatrix();
    // The new object lies at both of its own ends, so it is excluded from the start. The start's
    // hits join the list before the end is searched, which keeps the end from picking them again.
    FoundList excluded{{made, kSideStart, YDPoint3D()}};
    FoundList starts, ends;
    YDPoint3D s, e;
    if (v > 0) {
      s = YDPoint3D(m.TransformPoint2D(path.GetVertexAt(0)), 0);
      starts = FindAt(s, fAlongKinds, fEndKinds, &excluded);
      excluded.insert(excluded.end(), starts.begin(), starts.end());
      e = YDPoint3D(m.TransformPoint2D(path.GetVertexAt(v - 1)), 0);
      // With fBothEnds false and a hit at the start, ends stays empty and the last vertex keeps
      // its place.
      if (fBothEnds || starts.empty()) ends = FindAt(e, fAlongKinds, fEndKinds, &excluded);
      MeetAtFirst(starts, s);
      MeetAtFirst(ends, e);
    }
    gSDK->DeselectAllObjects();
    if (v > 0 && object.HasPolygonPath()) {
      // Here m still matches the object's frame, which is why the vertices are written before
      // MoveOriginKeepingPath. An end without a hit gets its own position back.
      object.SetPathVertex(0, m.InverseTransformPoint2D(YDPoint2D(s.x, s.y)));
      object.SetPathVertex(v - 1, m.InverseTransformPoint2D(YDPoint2D(e.x, e.y)));
    }
    CConnectedObjMap map;
    // Only a pipe begins with these flags false. Each end has its own flag, carried through all
    // the joints of that end.
    bool startTaken = !Data::CObjConnected::IsPipe(object.GetHandle()), endTaken = !Data::CObjConnected::IsPipe(object.GetHandle());
    if (!Data::CObjConnected::IsPipe(object.GetHandle()) && (!starts.empty() || !ends.empty()))
      MoveOriginKeepingPath(object, !starts.empty() ? starts.front().point : ends.front().point);
    for (const SFoundConnection& f : starts) ConnectFoundObject(map, object, f, true, startTaken);
    for (const SFoundConnection& f : ends) ConnectFoundObject(map, object, f, false, endTaken);
    // The map holds the object too (under its identifier); the loops below
    // pass it by.
    map.GetOrCreate(object.GetObjectId());
    if (object.GetKind() == Data::kKindDrip) {
      // The end point counts only when something was found there; otherwise the start point is
      // taken, even if it found nothing either. The matrix is asked for afresh because the origin
      // may have moved since m was read.
      const YDPoint3D& at = ends.empty() ? s : e;
      object.SetDripAreaPoint(object.GetMatrix().InverseTransformPoint2D(YDPoint2D(at.x, at.y)));
    }
    object.Save();
    for (auto& [index, other] : map.Objects()) {
      if (other->GetHandle() == made) continue;
      if (other->IsPointLike()) gSDK->InsertObjectAt(other->GetHandle(), made);
      other->MergeConnections(object);
      Data::SaveRecord(*other);
    }
    JD_SetObjectSelected(gHostCallBack, made, true);
    OnObjectCreated(made);
    // The new object is reset first and its neighbours after it, once all their records are saved.
    YDObject::ResetObject(made);
    for (auto& [index, other] : map.Objects())
      if (other->GetHandle() != made && other->GetHandle()) YDObject::ResetObject(other->GetHandle());
    map.DeleteAll();
  }
  // Cleared even when no object was made, so the next path does not begin with a snapped end.
  fEndSnapped = false;
  gSDK->EndUndoEvent();
}

}  // namespace Irrigation::Extensions
