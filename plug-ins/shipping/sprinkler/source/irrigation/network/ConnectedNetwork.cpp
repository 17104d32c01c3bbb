#include "network/ConnectedNetwork.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "tools/PathGeometry.h"

namespace Irrigation::Extensions {

using Data::NearlyEqual;
using Data::WithinTolerance;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kLayerType = 31;

YDPoint2D Flat(const YDPoint3D& p) { return YDPoint2D(p.x, p.y); }

bool IsExcluded(const FoundList* excluded, KDObjectHandle h) {
  if (!excluded) return false;
  for (const SFoundConnection& e : *excluded)
    if (e.object == h) return true;
  return false;
}

std::unique_ptr<CObjConnected> Wrap(KDObjectHandle h) {
  if (Data::IsPipeObject(h)) return std::make_unique<CObjPipe>(h);
  return std::make_unique<CObjConnected>(h);
}

void ReplaceConnection(CObjConnected& neighbour, int32_t from, int32_t to) {
  for (bool side : {true, false}) {
    std::vector<int32_t>& list = neighbour.GetConnections(side);
    for (int32_t& index : list)
      if (index == from) index = to;
  }
}

void WriteElevation(CObjConnected& object, bool toStart, bool reversed, double z) {
  const bool ending = (toStart && reversed) || (!toStart && !reversed);
  YDParametricObj(object.GetHandle()).SetParamReal(ending ? "Ending Elevation" : "Starting Elevation", z);
}

}  // namespace

bool KindInList(const int16_t* kinds, int16_t kind) {
  if (!kinds || kind == 0) return false;
  for (const int16_t* k = kinds; *k; ++k)
    if (*k == kind) return true;
  return false;
}

bool IsSelectedOrInSelectedContainer(KDObjectHandle h) {
  for (KDObjectHandle at = h; at; at = gSDK->GetParentObject(at)) {
    if (gSDK->GetObjectType(at) == kLayerType) return false;
    if (gSDK->IsObjectSelected(at)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The map.

CObjConnected& CConnectedObjMap::GetOrCreate(int32_t index) {
  auto it = fObjects.find(index);
  if (it != fObjects.end()) return *it->second;
  auto made = std::make_unique<CObjConnected>(index > 0 ? gSDK->GetObjectByIndex(index) : nullptr);
  return *(fObjects[index] = std::move(made));
}
CObjConnected& CConnectedObjMap::GetOrCreate(KDObjectHandle h) {
  return GetOrCreate(h ? CObjConnected::GetObjectRefNumber(h) : 0);
}
CObjConnected& CConnectedObjMap::GetOrCreateTyped(int32_t index) {
  auto it = fObjects.find(index);
  if (it != fObjects.end()) return *it->second;
  return *(fObjects[index] = Wrap(index > 0 ? gSDK->GetObjectByIndex(index) : nullptr));
}
CObjConnected& CConnectedObjMap::Put(std::unique_ptr<CObjConnected> wrapper) {
  const int32_t index = wrapper->GetObjectId();
  return *(fObjects[index] = std::move(wrapper));
}
CObjConnected* CConnectedObjMap::Find(int32_t index) {
  auto it = fObjects.find(index);
  return it == fObjects.end() ? nullptr : it->second.get();
}
void CConnectedObjMap::StoreAll() {
  for (auto& [index, wrapper] : fObjects) {
    Data::SaveRecord(*wrapper);
  }
}
void CConnectedObjMap::ResetAll() {
  for (auto& [index, wrapper] : fObjects)
    if (wrapper->GetHandle()) JD_ResetObject(gHostCallBack, wrapper->GetHandle());
}

// ---------------------------------------------------------------------------
// The search.

CFindObjectContext::CFindObjectContext(const YDPoint3D& point, int32_t filterOption, bool intoGroups)
    : fPoint(point), fSearch(gSDK->GetDrawingHeader()) {
  double pick = 1e100;
  gSDK->GetHostVariable(1215, &pick);
  fTolerance = 10 * std::fabs(pick);
  fSearch.Find(filterOption, intoGroups ? 1 : 0, point, fTolerance);
}

double CFindObjectContext::CandidateTolerance(KDObjectHandle h) const {
  YDParametricObj params(h);
  if (params.GetParamIndexUncached(TXString("Diameter")) != -1) {
    const double d = params.GetParamReal("Diameter");
    if (!NearlyEqual(d, 0)) return d;
  }
  return 2 * fTolerance;
}

bool CFindObjectContext::MatchEndPoint(const CObjConnected& object, double tolerance, SFoundConnection& record) const {
  for (bool start : {true, false}) {
    const YDPoint3D p = object.GetConnectionPoint(start);
    if (WithinTolerance(Flat(p).DistanceTo(Flat(fPoint)), tolerance)) {
      record.object = object.GetHandle();
      record.side = start ? kSideStart : kSideEnd;
      record.point = p;
      return true;
    }
  }
  return false;
}

bool GetNearestPathPoint(const CObjConnected& object, const YDPoint2D& local, YDPoint2D& nearest, double& distance) {
  const YDPolygon2D& path = object.GetPath();
  if (path.GetVertexCount() == 0) return false;
  return Tools::NearestPointOnObject(JD_GetCustomObjectPath(gHostCallBack, object.GetHandle()), local, nearest,
                                     distance, &path);
}

void CFindObjectContext::FindConnectable(const int16_t* alongKinds, const int16_t* endKinds, FoundList& results,
                                         const FoundList* excluded) const {
  std::set<int32_t> visited;
  const size_t firstNew = results.size();
  size_t endHits = 0, alongHits = 0;
  std::vector<bool> along;  // per new record
  auto add = [&](const SFoundConnection& r, bool isAlong) {
    results.push_back(r);
    along.push_back(isAlong);
    (isAlong ? alongHits : endHits)++;
  };
  for (size_t i = Count(); i-- > 0;) {
    KDObjectHandle h = Item(i);
    const int16_t kind = Data::GetIrrigationKind(h);
    const bool inAlong = KindInList(alongKinds, kind);
    const bool inEnd = !inAlong && KindInList(endKinds, kind);
    if ((!inAlong && !inEnd) || IsExcluded(excluded, h)) continue;
    CObjConnected object(h);
    const double tolerance = CandidateTolerance(h);
    SFoundConnection record;
    if (inAlong) {
      if (!object.IsPathLike() || !object.HasPolygonPath()) continue;
      if (MatchEndPoint(object, tolerance, record)) {
        visited.insert(object.GetObjectId());
        add(record, false);
        continue;
      }
      const YDTransformMatrix m = object.GetMatrix();
      YDPoint2D nearest;
      double distance = 0;
      if (!GetNearestPathPoint(object, m.InverseTransformPoint2D(Flat(fPoint)), nearest, distance)) continue;
      if (!WithinTolerance(distance, tolerance)) continue;
      const YDPoint2D world = m.TransformPoint2D(nearest);
      record.object = h;
      record.side = kSideAlong;
      record.point = YDPoint3D(world, Data::CObjConnected::IsPipe(object.GetHandle()) ? GetPipeElevationAt(object, world) : m.GetOffset().z);
      add(record, true);
      continue;
    }
    if (object.IsPathLike()) {
      if (!object.HasPolygonPath()) continue;
      if (MatchEndPoint(object, tolerance, record)) {
        bool taken = true;
        if (kind == Data::kKindDrip && !Data::CObjConnected::IsDripArea(object.GetHandle())) {
          // A drip line joins at one end only.
          taken = object.GetConnections(record.side == kSideEnd).empty();
        } else if (Data::CObjConnected::IsDripArea(object.GetHandle())) {
          const bool free = object.GetConnections(true).empty() && object.GetConnections(false).empty();
          const YDPoint3D at = object.GetConnectionPoint(true);
          taken = free || Flat(record.point).DistanceTo(Flat(at)) <= kConnectionMatch;
          if (!free && taken) record.side = object.GetConnections(true).empty() ? kSideEnd : kSideStart;
        }
        if (taken) {
          visited.insert(object.GetObjectId());
          add(record, false);
        }
        continue;
      }
      if (Data::CObjConnected::IsDripArea(object.GetHandle())) {
        const YDPoint3D at = object.GetConnectionPoint(true);
        const bool free = object.GetConnections(true).empty() && object.GetConnections(false).empty();
        if (Flat(at).DistanceTo(Flat(fPoint)) <= kConnectionMatch) {
          record = {h, object.GetConnections(false).empty() ? kSideStart : kSideEnd, at};
        } else if (free) {
          const YDTransformMatrix m = object.GetMatrix();
          if (!object.IsInsidePath(m.InverseTransformPoint2D(Flat(fPoint)))) continue;
          record = {h, kSideStart, YDPoint3D(Flat(fPoint), m.GetOffset().z)};
        } else {
          continue;
        }
        visited.insert(object.GetObjectId());
        add(record, false);
      }
      continue;
    }
    const YDPoint3D origin = object.GetMatrix().GetOffset();
    if (WithinTolerance(Flat(origin).DistanceTo(Flat(fPoint)), tolerance)) {
      visited.insert(object.GetObjectId());
      add({h, kSideStart, origin}, false);
    }
  }
  // An along-path hit counts only alone: with ends found it is dropped, and
  // of several along-path hits only the first stays.
  if (alongHits > 0) {
    FoundList kept(results.begin(), results.begin() + long(firstNew));
    std::vector<bool> keptAlong;
    bool firstKept = false;
    for (size_t i = firstNew; i < results.size(); ++i) {
      const bool isAlong = along[i - firstNew];
      if (endHits == 0) {
        if (firstKept) continue;
        firstKept = true;
      } else if (isAlong) {
        continue;
      }
      kept.push_back(results[i]);
      keptAlong.push_back(isAlong);
    }
    results = kept;
    along = keptAlong;
  }
  // One level of expansion: what is already joined at a found end is found
  // too, even when the search missed it.
  const size_t found = results.size();
  for (size_t i = firstNew; i < found; ++i) {
    if (along[i - firstNew]) continue;
    CObjConnected object(results[i].object);
    for (int32_t index : object.GetConnections(results[i].side == kSideStart)) {
      if (visited.count(index)) continue;
      CObjConnected neighbour(index);
      bool start = true;
      if (!neighbour.GetHandle() || !neighbour.FindConnection(object.GetObjectId(), start)) continue;
      if (IsExcluded(excluded, neighbour.GetHandle())) continue;
      results.push_back({neighbour.GetHandle(), start ? kSideStart : kSideEnd, neighbour.GetConnectionPoint(start)});
      visited.insert(index);
    }
  }
}

bool PipePlaneElevationAt(const CObjConnected& pipe, const YDPoint2D& point, double& z) {
  // The connection points carry the end elevations in flow order already.
  // The plane runs through both ends and, level with the first, a point
  // beside it across the segment; the vertical line through the point
  // meets it.
  const YDPoint3D a = pipe.GetConnectionPoint(true), b = pipe.GetConnectionPoint(false);
  z = a.z;
  const YDPoint2D across = YDPoint2D(b.x - a.x, b.y - a.y).Perpendicular();
  YDFC::Math::YDPolygon3D plane;
  plane.AddVertex(a);
  plane.AddVertex(b);
  plane.AddVertex(a.x + across.x, a.y + across.y, a.z);
  YDPoint3D met;
  if (!plane.IntersectLine(YDFC::Math::YDLine3D(YDPoint3D(point.x, point.y, 0), YDPoint3D(point.x, point.y, 1)), met,
                           1e-7))
    return false;
  z = met.z;
  return true;
}

double GetPipeElevationAt(const CObjConnected& pipe, const YDPoint2D& point) {
  double z = 0;
  PipePlaneElevationAt(pipe, point, z);
  return z;
}

void MoveOriginKeepingPath(CObjConnected& object, const YDPoint3D& origin) {
  KDObjectHandle h = object.GetHandle();
  if (!h) return;
  const YDTransformMatrix before = object.GetMatrix();
  YDTransformMatrix m = before;
  m.SetOffset(origin);
  YDPolygon2D drawn, kept;
  if (object.HasPolygonPath()) YDFC::YDObjects::YDPolygon2DObj(JD_GetCustomObjectPath(gHostCallBack, h)).GetPolygon(drawn);
  for (size_t i = 0; i < drawn.GetVertexCount(); ++i)
    kept.AddVertex(m.InverseTransformPoint2D(before.TransformPoint2D(drawn.GetVertexAt(i))), drawn.GetVertexType(i),
                   drawn.GetArcRadius(i));
  kept.SetClosed(drawn.IsClosed());
  YDObject(h).SetEntityMatrix(m);
  if (kept.GetVertexCount()) object.SetPathPolygon(kept);
}

// ---------------------------------------------------------------------------
// Joining.

namespace {

// Puts the found object's facing end (or its origin) onto the point.
void MoveOntoPoint(CObjConnected& other, int32_t side, const YDPoint3D& point) {
  KDObjectHandle h = other.GetHandle();
  if (!h) return;
  YDTransformMatrix m = other.GetMatrix();
  if (other.IsPointLike()) {
    if (m.GetOffset().DistanceTo(point) <= kSamePoint) return;
    gSDK->RecordObjectBeforeChange(h);
    gSDK->NotifyObjectWillChange(h);
    m.SetOffset(point);
    YDObject(h).SetEntityMatrix(m);
    return;
  }
  const YDPoint2D local = m.InverseTransformPoint2D(Flat(point));
  if (Data::CObjConnected::IsDripArea(other.GetHandle())) {
    other.SetDripAreaPoint(local);
    other.Save();
    return;
  }
  const YDPolygon2D& path = other.GetPath();
  const size_t n = path.GetVertexCount();
  if (n == 0) return;
  const size_t i = side == kSideStart ? 0 : n - 1;
  if (path.GetVertexAt(i).DistanceTo(local) <= kSamePoint) return;
  gSDK->RecordObjectBeforeChange(h);
  other.SetPathVertex(i, local);
}

// The items and item pairs of a pipe split into two pieces. The copy came
// with the whole pipe's data and keeps only what it is given here: every
// partner's pairs with the first piece are also its pairs with the second,
// and the items past the first piece's end move onto the second (when the
// pipe pairs its own items); its own pairs from before the split whose
// second item, projected onto the first piece, lies at the split (so also
// those reaching past it) become pairs between the two pieces. A partner that is
// not in the map is recorded and stored at once; the map's partners and the
// two pieces are stored by the map's owner.
void SplitPipeData(CConnectedObjMap& map, CObjConnected& object, CObjPipe& first, CObjPipe& second) {
  const int32_t a = first.GetObjectId(), b = second.GetObjectId();
  // The copy starts with no items and pairs of its own: left with the
  // duplicate's, the second piece would keep every item of the whole pipe
  // at its position from the first piece's start (items of the first piece
  // on it, the moved ones twice), and the whole pipe's pairs besides.
  second.ClearItemsAndPairs();
  for (int32_t partner : first.GetPairPartners()) {
    if (partner == b) continue;
    const std::vector<Data::SItemPair> shared = first.GetPairs(partner);
    second.EditPairs(partner) = shared;
    CObjPipe* held = partner == object.GetObjectId() ? dynamic_cast<CObjPipe*>(&object)
                                                     : dynamic_cast<CObjPipe*>(map.Find(partner));
    std::unique_ptr<CObjPipe> loose;
    if (!held && !map.Find(partner) && partner != object.GetObjectId()) {
      KDObjectHandle h = gSDK->GetObjectByIndex(partner);
      if (!h || !Data::IsPipeObject(h)) continue;
      loose = std::make_unique<CObjPipe>(h);
      held = loose.get();
    }
    if (!held) continue;
    held->EditPairs(b) = held->GetPairs(a);
    if (loose) {
      gSDK->RecordObjectBeforeChange(loose->GetHandle());
      loose->Save();
    }
  }
  if (!first.HasSelfPairs()) return;
  const YDPolygon2D& path = first.GetPath();
  const double length = path.GetLength();
  std::vector<double> kept;
  for (double p : first.GetItems()) {
    if (p <= length)
      kept.push_back(p);
    else
      second.AddItem(p - length);
  }
  first.GetItems() = kept;
  const double tolerance = 0.01 * Tools::GetDrawingScale(first.GetHandle());
  std::vector<Data::SItemPair> staying;
  for (const Data::SItemPair& pair : first.GetPairs(a)) {
    const double from = Tools::ProjectOnPath(path, pair.first, tolerance);
    const double to = Tools::ProjectOnPath(path, pair.second, tolerance);
    if (from < length - tolerance && std::fabs(to - length) <= tolerance) {
      // Both pieces share one frame: the records carry over as they are.
      first.AddPair(b, pair);
      second.AddPair(a, {pair.second, pair.first});
    } else {
      staying.push_back(pair);
    }
  }
  first.EditPairs(a) = staying;
}

// The along-path join: the found line is split at the point into itself
// (the first piece) and a copy (the second piece).
void SplitAndConnect(CConnectedObjMap& map, CObjConnected& object, const SFoundConnection& record, bool toStart,
                     bool& elevationTaken, bool reversed) {
  KDObjectHandle found = record.object;
  // Both pieces, of a pipe or of a drip line, are held as pipe records, so
  // that the pipe data travel with the split.
  CObjConnected& first = map.Put(std::make_unique<CObjPipe>(found));
  const YDTransformMatrix m = first.GetMatrix();
  YDPolygon2D world = first.GetPath();
  if (world.GetVertexCount() < 2) return;
  world.TransformBy2D(m);
  const YDPoint2D firstVertex = world.GetVertexAt(0);

  KDObjectHandle polyline = gSDK->CreatePolyline();
  if (!polyline) return;
  YDFC::YDObjects::YDPolygon2DObj(polyline).SetPolygon(world);
  gSDK->RecordNewObjectForUndo(polyline);
  WorldPt at;
  at.x = record.point.x;
  at.y = record.point.y;
  KDObjectHandle pieces[4] = {};
  int32_t count = 0;
  gSDK->SplitPolyline(polyline, &at, 1, pieces, 4, count);
  auto dispose = [&] {
    for (int32_t i = 0; i < count && i < 4; ++i) {
      if (!pieces[i]) continue;
      gSDK->RecordObjectBeforeDelete(pieces[i]);
      gSDK->DeleteObject(pieces[i], true);
    }
    gSDK->RecordObjectBeforeDelete(polyline);
    gSDK->DeleteObject(polyline, true);
  };
  if (count != 2) {
    dispose();
    return;
  }
  YDPolygon2D a, b;
  YDFC::YDObjects::YDPolygon2DObj(pieces[0]).GetPolygon(a);
  YDFC::YDObjects::YDPolygon2DObj(pieces[1]).GetPolygon(b);
  if (a.GetVertexCount() == 0 || !a.GetVertexAt(0).IsNear(firstVertex, kSamePoint)) std::swap(a, b);
  dispose();
  a.InverseTransformBy(m);
  b.InverseTransformBy(m);

  YDParametricObj firstParams(found);
  // The elevations of a pipe stand in the order of its flow: against the
  // path's direction when it is reversed. The first piece keeps the
  // elevation of the path's start and meets the second at the split point,
  // the second keeps that of the path's end. Writing the split point's z
  // into the first piece's "Ending Elevation" and the second's "Starting
  // Elevation" whatever the direction would be wrong for a reversed pipe:
  // the split point's height would land on the far ends of both pieces and
  // the path's end height on the split point.
  const bool foundReversed = first.IsFlowReversed();
  const char* atPathStart = foundReversed ? "Ending Elevation" : "Starting Elevation";
  const char* atPathEnd = foundReversed ? "Starting Elevation" : "Ending Elevation";
  const double formerAtPathEnd = firstParams.GetParamReal(atPathEnd);
  gSDK->RecordObjectBeforeChange(found);
  first.SetPathPolygon(a);
  firstParams.SetParamReal(atPathEnd, record.point.z);

  KDObjectHandle copy = gSDK->DuplicateObject(found);
  if (!copy) return;
  gSDK->InsertObjectAt(copy, found);
  gSDK->RecordNewObjectForUndo(copy);
  CObjConnected& second = map.Put(std::make_unique<CObjPipe>(copy));
  second.SetPathPolygon(b);
  YDParametricObj secondParams(copy);
  secondParams.SetParamReal(atPathStart, record.point.z);
  secondParams.SetParamReal(atPathEnd, formerAtPathEnd);
  if (Data::CObjConnected::IsPipe(object.GetHandle()) && !elevationTaken) {
    elevationTaken = true;
    WriteElevation(object, toStart, reversed, record.point.z);
  }

  // The far end's neighbours now meet the second piece.
  for (int32_t index : std::vector<int32_t>(first.GetConnections(false))) {
    CObjConnected& n = map.GetOrCreateTyped(index);
    if (!n.GetHandle()) continue;
    gSDK->RecordObjectBeforeChange(n.GetHandle());
    ReplaceConnection(n, first.GetObjectId(), second.GetObjectId());
    // The duplicate carries the found line's lists already: a neighbour
    // added again would be listed twice.
    const std::vector<int32_t>& inherited = second.GetConnections(false);
    if (std::find(inherited.begin(), inherited.end(), index) == inherited.end()) second.AddConnection(index, false);
  }
  first.ClearConnections(false);
  // The start neighbours the duplicate brought along meet the first piece.
  for (int32_t index : std::vector<int32_t>(second.GetConnections(true))) {
    CObjConnected& n = map.GetOrCreateTyped(index);
    if (!n.GetHandle()) continue;
    gSDK->RecordObjectBeforeChange(n.GetHandle());
    ReplaceConnection(n, second.GetObjectId(), first.GetObjectId());
    const std::vector<int32_t>& own = first.GetConnections(true);
    if (std::find(own.begin(), own.end(), index) == own.end()) first.AddConnection(index, true);
  }
  second.ClearConnections(true);

  auto* firstPipe = dynamic_cast<CObjPipe*>(&first);
  auto* secondPipe = dynamic_cast<CObjPipe*>(&second);
  if (firstPipe && secondPipe) SplitPipeData(map, object, *firstPipe, *secondPipe);

  object.AddConnection(first.GetObjectId(), toStart);
  object.AddConnection(second.GetObjectId(), toStart);
  first.AddConnection(second.GetObjectId(), false);
  first.AddConnection(object.GetObjectId(), false);
  second.AddConnection(first.GetObjectId(), true);
  second.AddConnection(object.GetObjectId(), true);
}

}  // namespace

void ConnectFoundObject(CConnectedObjMap& map, CObjConnected& object, const SFoundConnection& record, bool toStart,
                        bool& elevationTaken) {
  if (!record.object || record.object == object.GetHandle()) return;
  const bool reversed = object.IsFlowReversed();
  if (record.side == kSideAlong) {
    if (!Data::IsPathLikeObject(record.object)) return;
    SplitAndConnect(map, object, record, toStart, elevationTaken, reversed);
    return;
  }
  CObjConnected& other = map.GetOrCreate(record.object);
  object.AddConnection(other.GetObjectId(), toStart);
  other.AddConnection(object.GetObjectId(), record.side == kSideStart);
  if (Data::CObjConnected::IsPipe(object.GetHandle()) && !elevationTaken) {
    elevationTaken = true;
    WriteElevation(object, toStart, reversed, record.point.z);
  }
  MoveOntoPoint(other, record.side, record.point);
}

}  // namespace Irrigation::Extensions
