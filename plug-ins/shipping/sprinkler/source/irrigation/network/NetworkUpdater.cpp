#include "network/NetworkUpdater.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "tools/ToolFeedback.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using Data::NearlyEqual;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {
constexpr int16_t kGroupType = 11;

// The elevations at an object's two ends (a point object's at both) as the
// network last agreed on them, by document and object. An end whose
// elevation differs from it was entered since, and is the one its
// neighbours take; an end that still has it holds nothing new, so the
// regeneration of an object whose neighbour was just given a value (a
// connected or crossing pipe regenerated before the edited one is told
// about) does not push its former value back. An object not met yet counts
// as entered at both ends.
// Handing every end's value to the neighbours on every update would be
// wrong: a neighbour regenerated first hands its former elevation back over
// the one just entered, and the network's elevations, and with them the
// calculated pressures, then change from one calculation to the next on an
// unchanged drawing.
struct SAgreedEnds {
  double z[2] = {0, 0};
};
std::map<std::pair<KDObjectHandle, int32_t>, SAgreedEnds>& AgreedElevations() {
  static std::map<std::pair<KDObjectHandle, int32_t>, SAgreedEnds> agreed;
  return agreed;
}
std::pair<KDObjectHandle, int32_t> AgreedKey(int32_t index) { return {gSDK->GetDrawingHeader(), index}; }
}  // namespace

void CConnectedObjUpdater::UpdateNetwork(const int16_t* alongKinds, const int16_t* endKinds, bool movedByOffset) {
  if (!fHandle) return;
  // What a drag showed goes before the network follows the change.
  Tools::ResetAndClearPreview();
  NormalizePipeElevation();
  if (IsPointLike() && movedByOffset && gSDK->GetSelectionCount() == 1 &&
      gSDK->GetObjectType(gSDK->GetFirstSelectedObject()) != kGroupType && fStart.empty()) {
    ConnectAtPlacement(alongKinds, endKinds, false, false);
    return;
  }
  const YDPoint3D start = GetConnectionPoint(true);
  const YDPoint3D end = IsPathLike() ? GetConnectionPoint(false) : start;
  const double pushed[2] = {IsPipe(fHandle) ? start.z : GetMatrix().GetOffset().z,
                            IsPipe(fHandle) ? end.z : GetMatrix().GetOffset().z};
  auto& agreed = AgreedElevations();
  const auto mine = agreed.find(AgreedKey(fIndex));
  const bool entered[2] = {mine == agreed.end() || !NearlyEqual(mine->second.z[0], pushed[0]),
                           mine == agreed.end() || !NearlyEqual(mine->second.z[1], pushed[1])};
  agreed[AgreedKey(fIndex)] = SAgreedEnds{{pushed[0], pushed[1]}};
  std::vector<KDObjectHandle> moved;
  for (bool side : {true, false}) {
    const YDPoint3D& at = side ? start : end;
    for (int32_t index : GetConnections(side)) {
      KDObjectHandle h = gSDK->GetObjectByIndex(index);
      if (!h || IsSelectedOrInSelectedContainer(h)) continue;
      CConnectedObjUpdater neighbour(h);
      bool theirSide = true;
      // An end already in place is left alone. Moving and regenerating it
      // anyway would be wrong: its regeneration reports a change that sends
      // the update back here, so every write-back of a calculation asks for
      // another calculation without end, and the regenerations fall outside
      // the undo step that made the change.
      if (neighbour.FindConnection(fIndex, theirSide)) {
        const YDPoint3D there = neighbour.GetConnectionPoint(theirSide);
        if (YDPoint2D(there.x, there.y).DistanceTo(YDPoint2D(at.x, at.y)) > kSamePoint) {
          neighbour.MoveConnectionEnd(theirSide, YDPoint2D(at.x, at.y));
          moved.push_back(h);
        }
      }
      if (!entered[side ? 0 : 1]) continue;
      neighbour.SetConnectionElevation(fIndex, pushed[side ? 0 : 1]);
      neighbour.RememberAgreedElevation(fIndex);
    }
  }
  for (KDObjectHandle h : moved) gSDK->ResetObject(h);
}

void CConnectedObjUpdater::ConnectAtPlacement(const int16_t* alongKinds, const int16_t* endKinds, bool selectedOnly,
                                              bool keepCursorOff) {
  if (!fHandle) return;
  YDPoint3D at = GetConnectionPoint(true);
  WorldPt cursor;
  cursor.x = cursor.y = 1e100;
  if (!keepCursorOff && gSDK->GetCursorPoint(cursor)) {
    const auto bounds = YDObject(fHandle).GetObjectBounds();
    if (cursor.x >= bounds.GetLeft() - 1e-7 && cursor.x <= bounds.GetRight() + 1e-7 &&
        cursor.y >= bounds.GetBottom() - 1e-7 && cursor.y <= bounds.GetTop() + 1e-7)
      at = YDPoint3D(cursor.x, cursor.y, 0);
  }
  FoundList found;
  CFindObjectContext(at, selectedOnly ? YDFC::Tools::CFindObjectAtPoint::kSelected
                                      : YDFC::Tools::CFindObjectAtPoint::kVisible,
                     true)
      .FindConnectable(alongKinds, endKinds, found, nullptr);
  gSDK->RecordObjectBeforeChange(fHandle);
  gSDK->NotifyObjectWillChange(fHandle);
  CConnectedObjMap map;
  if (!found.empty()) {
    YDPoint3D point = found.front().point;
    YDTransformMatrix m = GetMatrix();
    const YDPoint3D origin = m.GetOffset();
    if (YDPoint2D(origin.x, origin.y).DistanceTo(YDPoint2D(point.x, point.y)) >= kConnectionMatch) {
      if (selectedOnly) {
        point = origin;
      } else {
        m.SetOffset(point);
        YDObject(fHandle).SetEntityMatrix(m);
      }
    }
    for (SFoundConnection& f : found) f.point = point;
    for (const SFoundConnection& f : found) {
      bool elevationTaken = true;
      ConnectFoundObject(map, *this, f, true, elevationTaken);
    }
  }
  // Stored and regenerated also when nothing was found to join.
  Save();
  for (auto& [index, other] : map.Objects()) {
    other->MergeConnections(*this);
    Data::SaveRecord(*other);
  }
  JD_ResetObject(gHostCallBack, fHandle);
  map.ResetAll();
}

void CConnectedObjUpdater::MoveConnectionEnd(bool start, const YDPoint2D& point) {
  gSDK->NotifyObjectWillChange(fHandle);
  YDTransformMatrix m = GetMatrix();
  if (IsPointLike()) {
    gSDK->RecordObjectBeforeChange(fHandle);
    YDPoint3D origin = m.GetOffset();
    m.SetOffset(point.x, point.y, origin.z);
    YDObject(fHandle).SetEntityMatrix(m);
    return;
  }
  const YDPoint2D local = m.InverseTransformPoint2D(point);
  if (IsDripArea(fHandle)) {
    SetDripAreaPoint(local);
    Save();
    return;
  }
  const size_t n = GetPath().GetVertexCount();
  if (n == 0) return;
  gSDK->RecordObjectBeforeChange(fHandle);
  SetPathVertex(start ? 0 : n - 1, local);
}

void CConnectedObjUpdater::PropagateEndElevation(double z, bool start) {
  if (!fHandle || !IsPipe(fHandle)) return;
  const std::vector<int32_t> neighbours = GetConnections(start != IsFlowReversed());
  std::vector<KDObjectHandle> changed;
  for (int32_t index : neighbours) {
    CObjConnected other(index);
    if (!other.GetHandle()) continue;
    gSDK->RecordObjectBeforeChange(other.GetHandle());
    CConnectedObjUpdater(other.GetHandle()).SetConnectionElevation(GetObjectId(), z);
    if (Data::CObjConnected::IsPipe(other.GetHandle())) {
      CObjPipe pipe(other.GetHandle());
      pipe.SetUpdateMark(1);
      pipe.Save();
    }
    changed.push_back(other.GetHandle());
  }
  for (KDObjectHandle h : changed) gSDK->ResetObject(h);
}

void CConnectedObjUpdater::SetConnectionElevation(int32_t neighbourIndex, double z) {
  if (!IsPipe(fHandle)) {
    YDTransformMatrix m = GetMatrix();
    YDPoint3D origin = m.GetOffset();
    if (NearlyEqual(origin.z, z)) return;
    origin.z = z;
    m.SetOffset(origin);
    YDObject(fHandle).SetEntityMatrix(m);
    return;
  }
  bool start = true;
  if (!FindConnection(neighbourIndex, start)) return;
  if (IsFlowReversed()) start = !start;
  YDParametricObj(fHandle).SetParamReal(start ? "Starting Elevation" : "Ending Elevation", z);
}

void CConnectedObjUpdater::RememberAgreedElevation(int32_t neighbourIndex) const {
  if (!fHandle) return;
  const YDPoint3D start = GetConnectionPoint(true);
  const YDPoint3D end = IsPathLike() ? GetConnectionPoint(false) : start;
  const double z[2] = {IsPipe(fHandle) ? start.z : GetMatrix().GetOffset().z, IsPipe(fHandle) ? end.z : GetMatrix().GetOffset().z};
  auto& agreed = AgreedElevations();
  const auto key = AgreedKey(fIndex);
  auto [entry, made] = agreed.emplace(key, SAgreedEnds{{z[0], z[1]}});
  if (made || !IsPipe(fHandle)) {
    entry->second = SAgreedEnds{{z[0], z[1]}};
    return;
  }
  // Only the end that was given the value: the other may hold an entry of
  // its own that its update is still to push.
  bool atStart = true;
  if (FindConnection(neighbourIndex, atStart)) entry->second.z[atStart ? 0 : 1] = z[atStart ? 0 : 1];
}

void CConnectedObjUpdater::ForgetAgreedElevations() { AgreedElevations().clear(); }

void CConnectedObjUpdater::NormalizePipeElevation() {
  if (!IsPipe(fHandle)) return;
  YDTransformMatrix m = GetMatrix();
  YDPoint3D origin = m.GetOffset();
  if (NearlyEqual(origin.z, 0)) return;
  gSDK->RecordObjectBeforeChange(fHandle);
  const double z = origin.z;
  origin.z = 0;
  m.SetOffset(origin);
  YDObject(fHandle).SetEntityMatrix(m);
  YDParametricObj params(fHandle);
  params.SetParamReal("Starting Elevation", params.GetParamReal("Starting Elevation") + z);
  params.SetParamReal("Ending Elevation", params.GetParamReal("Ending Elevation") + z);
}

void CConnectedObjUpdater::DisconnectFromNeighbours() {
  CConnectedObjMap map;
  for (bool side : {true, false}) {
    for (int32_t index : std::vector<int32_t>(GetConnections(side))) {
      KDObjectHandle h = gSDK->GetObjectByIndex(index);
      if (!h || IsSelectedOrInSelectedContainer(h)) continue;
      CObjConnected& neighbour = map.GetOrCreateTyped(index);
      if (auto* pipe = dynamic_cast<CObjPipe*>(&neighbour)) pipe->SetUpdateMark(1);
      bool theirSide = true;
      if (neighbour.FindConnection(fIndex, theirSide) && neighbour.RemoveConnection(fIndex, theirSide))
        RemoveConnection(index, side);
    }
  }
  if (IsPipe(fHandle)) {
    // Pipes staying behind drop their pairs with this one, and this one its
    // pairs with them.
    CObjPipe mine(fHandle);
    bool dropped = false;
    for (int32_t partner : mine.GetPairPartners()) {
      KDObjectHandle h = gSDK->GetObjectByIndex(partner);
      if (!h || JD_IsObjectSelected(gHostCallBack, h)) continue;
      auto* other = dynamic_cast<CObjPipe*>(&map.GetOrCreateTyped(partner));
      if (!other) continue;
      other->RemovePairPartner(fIndex);
      other->SetUpdateMark(1);
      dropped = mine.RemovePairPartner(partner) || dropped;
    }
    if (dropped) mine.Save();
  }
  for (auto& [index, other] : map.Objects()) {
    gSDK->RecordObjectBeforeChange(other->GetHandle());
    Data::SaveRecord(*other);
  }
  for (auto& [index, other] : map.Objects()) {
    gSDK->NotifyObjectWillChange(other->GetHandle());
    gSDK->ResetObject(other->GetHandle());
  }
  for (auto& [index, other] : map.Objects()) {
    if (!dynamic_cast<CObjPipe*>(other.get())) continue;
    CObjPipe fresh(other->GetHandle());
    fresh.SetUpdateMark(0);
    fresh.Save();
  }
  Save();
}

void CConnectedObjUpdater::RelinkConnections() {
  if (!fHandle) return;
  CConnectedObjMap map;
  for (bool side : {true, false}) {
    const YDPoint3D at = GetConnectionPoint(IsPathLike() ? side : true);
    const YDPoint2D here(at.x, at.y);
    for (int32_t index : GetConnections(side)) {
      CObjConnected& neighbour = map.GetOrCreateTyped(index);
      bool theirSide = true;
      if (!neighbour.GetHandle() || neighbour.FindConnection(fIndex, theirSide)) continue;
      bool toStart = true;
      if (neighbour.IsPathLike()) {
        const YDPoint3D a = neighbour.GetConnectionPoint(true), b = neighbour.GetConnectionPoint(false);
        toStart = here.DistanceTo(YDPoint2D(a.x, a.y)) <= here.DistanceTo(YDPoint2D(b.x, b.y));
      }
      gSDK->RecordObjectBeforeChange(neighbour.GetHandle());
      neighbour.AddConnection(fIndex, toStart);
      neighbour.Save();
    }
  }
  gSDK->RecordObjectBeforeChange(fHandle);
  Save();
}

void CConnectedObjUpdater::ReverseDirection() {
  if (!fHandle) return;
  gSDK->RecordObjectBeforeChange(fHandle);
  if (!IsPathLike() || IsDripArea(fHandle)) return;
  std::swap(fStart, fEnd);
  Save();
  if (!IsPipe(fHandle)) return;
  // Positions along the pipe now count from its other end.
  CObjPipe pipe(fHandle);
  const double length = pipe.GetPath().GetLength();
  std::vector<Data::SPipeRange>& ranges = pipe.GetRanges();
  std::reverse(ranges.begin(), ranges.end());
  for (Data::SPipeRange& r : ranges) r = {length - r.from, length - r.to};
  if (pipe.HasSelfPairs()) {
    for (double& p : pipe.GetItems()) p = length - p;
    for (Data::SItemPair& pair : pipe.EditPairs(fIndex)) std::swap(pair.first, pair.second);
  }
  pipe.Save();
}

void CConnectedObjUpdater::Detach(bool fromStart) {
  CConnectedObjMap map;
  for (int32_t index : GetConnections(fromStart)) {
    CObjConnected& neighbour = map.GetOrCreateTyped(index);
    if (!neighbour.GetHandle()) continue;
    if (auto* pipe = dynamic_cast<CObjPipe*>(&neighbour)) pipe->SetUpdateMark(1);
    bool theirSide = true;
    if (neighbour.FindConnection(fIndex, theirSide)) neighbour.RemoveConnection(fIndex, theirSide);
  }
  ClearConnections(fromStart);
  gSDK->RecordObjectBeforeChange(fHandle);
  Save();
  gSDK->NotifyObjectWillChange(fHandle);
  gSDK->ResetObject(fHandle);
  for (auto& [index, other] : map.Objects()) {
    if (!other->GetHandle()) continue;
    gSDK->RecordObjectBeforeChange(other->GetHandle());
    Data::SaveRecord(*other);
    gSDK->NotifyObjectWillChange(other->GetHandle());
    gSDK->ResetObject(other->GetHandle());
  }
  for (auto& [index, other] : map.Objects()) {
    if (!dynamic_cast<CObjPipe*>(other.get())) continue;
    CObjPipe fresh(other->GetHandle());
    fresh.SetUpdateMark(0);
    fresh.Save();
  }
}

void CConnectedObjUpdater::AddConnectedToList(FoundList& list, bool fromStart) const {
  for (int32_t index : GetConnections(fromStart)) {
    KDObjectHandle h = gSDK->GetObjectByIndex(index);
    if (!h) continue;
    bool present = false;
    for (const SFoundConnection& f : list) present = present || f.object == h;
    if (!present) list.push_back({h, kSideStart, YDPoint3D()});
  }
}

}  // namespace Irrigation::Extensions
