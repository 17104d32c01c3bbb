#include "network/GenerationUpdater.h"

#include <cstddef>

#include "ISDK.h"
#include "ModuleLink.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDParametricObj;

namespace {
// More sources than a document can hold objects are no list.
constexpr int64_t kMostSources = 1 << 24;

YDPoint2D Flat(const YDPoint3D& p) { return YDPoint2D(p.x, p.y); }

// b <= position < c, positions nearly equal counting as equal.
bool InExtent(double position, double b, double c) {
  return (position > b || Data::NearlyEqual(position, b)) && position < c && !Data::NearlyEqual(position, c);
}

// A point of one object's frame in another's.
YDPoint2D Carried(const CObjConnected& from, const CObjConnected& to, const YDPoint2D& p) {
  return to.GetMatrix().InverseTransformPoint2D(from.GetMatrix().TransformPoint2D(p));
}

// The distance along the object's path of one of a pipe's ends.
double EndOnPath(const CObjConnected& path, const CObjConnected& pipe, bool start) {
  const YDPoint2D local = path.GetMatrix().InverseTransformPoint2D(Flat(pipe.GetConnectionPoint(start)));
  return Tools::DistanceAlongPath(path.GetPath(), local);
}
}  // namespace

void CConnectedObjGenerationUpdater::LinkGeneratedObjects(const SGenerationDetails* details) {
  if (!details || !details->indices || details->count <= 0 || details->count > kMostSources) return;
  UpdateFromSources(std::vector<int32_t>(details->indices, details->indices + details->count));
}

void CConnectedObjGenerationUpdater::UpdateFromSources(const std::vector<int32_t>& sources) {
  if (!fHandle) return;
  if (sources.size() == 1)
    TakeOverFromSource(sources.front());
  else
    TakeOverFromSources(sources);
}

void CConnectedObjGenerationUpdater::CopyConnections(bool toStart, bool fromStart, CObjConnected& source) {
  GetConnections(toStart).clear();
  CConnectedObjMap map;
  for (int32_t index : std::vector<int32_t>(source.GetConnections(fromStart))) {
    CObjConnected& neighbour = map.GetOrCreateTyped(index);
    bool side = true;
    if (!neighbour.GetHandle() || !neighbour.FindConnection(source.GetObjectId(), side)) continue;
    AddConnection(index, toStart);
    neighbour.AddConnection(fIndex, side);
    MergeConnections(neighbour);
    gSDK->RecordObjectBeforeChange(neighbour.GetHandle());
    neighbour.Save();
  }
}

void CConnectedObjGenerationUpdater::TakeOverEndConnections(const YDPoint2D& start, const YDPoint2D& end,
                                                            CObjConnected& source) {
  const YDPoint3D s = source.GetConnectionPoint(true), e = source.GetConnectionPoint(false);
  // The source point each of this object's ends met, when it met one.
  const YDPoint3D* startAt = nullptr;
  const YDPoint3D* endAt = nullptr;
  if (start.DistanceTo(Flat(s)) < kConnectionMatch) {
    CopyConnections(true, true, source);
    startAt = &s;
  }
  if (start.DistanceTo(Flat(e)) < kConnectionMatch) {
    CopyConnections(true, false, source);
    startAt = &e;
  }
  if (end.DistanceTo(Flat(s)) < kConnectionMatch) {
    CopyConnections(false, true, source);
    endAt = &s;
  }
  if (end.DistanceTo(Flat(e)) < kConnectionMatch) {
    CopyConnections(false, false, source);
    endAt = &e;
  }
  if (!Data::CObjConnected::IsPipe(source.GetHandle())) return;
  // The generated pipe carries the source's direction: its first vertex
  // takes the ending elevation of a reversed source.
  const bool reversed = YDParametricObj(source.GetHandle()).GetParamBool("__IsFlowDirectionReversed");
  YDParametricObj mine(fHandle);
  const char* firstName = reversed ? "Ending Elevation" : "Starting Elevation";
  const char* lastName = reversed ? "Starting Elevation" : "Ending Elevation";
  // A met end takes the elevation of the source end it actually meets (the
  // connection points carry the elevations in flow order). Copying the
  // source's starting elevation into a met start and its ending elevation
  // into a met end, whichever source end was met, would be wrong: a piece
  // laid from the source's end backwards would start at the height of the
  // source's far end, away from the joint it shares. A free end
  // takes the elevation of the source's sloped plane above it, unless an
  // earlier source end already gave one; a source without a plane (its ends
  // meet in plan) gives none.
  double z = 0;
  if (startAt) {
    fStartElevationTaken = true;
    mine.SetParamReal(firstName, startAt->z);
  } else if (!fStartElevationTaken && PipePlaneElevationAt(source, start, z)) {
    mine.SetParamReal(firstName, z);
  }
  if (endAt) {
    fEndElevationTaken = true;
    mine.SetParamReal(lastName, endAt->z);
  } else if (!fEndElevationTaken && PipePlaneElevationAt(source, end, z)) {
    mine.SetParamReal(lastName, z);
  }
}

void CConnectedObjGenerationUpdater::TakeOverFromSource(int32_t index) {
  CConnectedObjMap map;
  CObjConnected& source = map.GetOrCreateTyped(index);
  if (!source.GetHandle() || index == fIndex || !IsPathLike() || !source.IsPathLike()) return;
  gSDK->RecordObjectBeforeChange(fHandle);
  if (IsDripArea(fHandle) || Data::CObjConnected::IsDripArea(source.GetHandle())) {
    if (!IsDripArea(fHandle) || !Data::CObjConnected::IsDripArea(source.GetHandle())) return;
    CopyConnections(true, true, source);
    CopyConnections(false, false, source);
    Save();
    return;
  }
  TakeOverEndConnections(Flat(GetConnectionPoint(true)), Flat(GetConnectionPoint(false)), source);
  Save();
  if (!IsPipe(fHandle) || !Data::CObjConnected::IsPipe(source.GetHandle())) return;
  // Read again: sharing connections may have stored the source's lists.
  Data::CObjPipe fresh(source.GetHandle());
  if (fresh.HasSelfPairs()) TakeOverItemsOnExtent(fresh);
}

void CConnectedObjGenerationUpdater::TakeOverItemsOnExtent(Data::CObjPipe& source) {
  Data::CObjPipe mine(fHandle);
  const double b = EndOnPath(source, mine, true), c = EndOnPath(source, mine, false);
  std::vector<double> kept;
  for (double p : mine.GetItems())
    if (InExtent(p, b, c)) kept.push_back(p - b);
  mine.GetItems() = kept;
  // A self pair of the source with one item on the new extent becomes a
  // pair between the two pipes: that item's record moves to this pipe.
  const double tolerance = 0.01 * Tools::GetDrawingScale(source.GetHandle());
  const YDPolygon2D& path = source.GetPath();
  std::vector<Data::SItemPair>& own = source.EditPairs(source.GetObjectId());
  std::vector<Data::SItemPair> staying;
  bool handedOn = false;
  for (const Data::SItemPair& pair : own) {
    const bool firstIn = InExtent(Tools::ProjectOnPath(path, pair.first, tolerance), b, c);
    const bool secondIn = InExtent(Tools::ProjectOnPath(path, pair.second, tolerance), b, c);
    if (firstIn == secondIn) {
      staying.push_back(pair);
      continue;
    }
    const YDPoint2D inside = Carried(source, mine, firstIn ? pair.first : pair.second);
    const YDPoint2D outside = firstIn ? pair.second : pair.first;
    mine.AddPair(source.GetObjectId(), {inside, outside});
    source.AddPair(fIndex, {outside, inside});
    handedOn = true;
  }
  if (handedOn) {
    source.EditPairs(source.GetObjectId()) = staying;
    gSDK->RecordObjectBeforeChange(source.GetHandle());
    source.Save();
  }
  mine.Save();
}

void CConnectedObjGenerationUpdater::TakeOverFromSources(const std::vector<int32_t>& sources) {
  if (sources.empty() || !IsPathLike() || IsDripArea(fHandle)) return;
  gSDK->RecordObjectBeforeChange(fHandle);
  CConnectedObjMap map;
  for (int32_t index : sources) {
    if (index == fIndex) continue;
    CObjConnected& source = map.GetOrCreateTyped(index);
    if (!source.GetHandle()) continue;
    // The ends are read again for each source: an elevation written for
    // one source is the point's elevation for the next.
    TakeOverEndConnections(Flat(GetConnectionPoint(true)), Flat(GetConnectionPoint(false)), source);
  }
  Save();
  if (!IsPipe(fHandle)) return;
  // The sources' items and own pairs laid along this pipe, mirrored for a
  // source that runs against it.
  Data::CObjPipe mine(fHandle);
  mine.ClearItemsAndPairs();
  for (int32_t index : sources) {
    auto* source = dynamic_cast<Data::CObjPipe*>(map.Find(index));
    if (!source || index == fIndex) continue;
    const double b = EndOnPath(mine, *source, true), c = EndOnPath(mine, *source, false);
    const bool along = b < c || Data::NearlyEqual(b, c);
    for (double p : source->GetItems()) mine.AddItem(along ? p + b : b - p);
    for (const Data::SItemPair& pair : source->GetPairs(index))
      mine.AddPair(fIndex, {Carried(*source, mine, pair.first), Carried(*source, mine, pair.second)});
  }
  mine.Save();
}

}  // namespace Irrigation::Extensions
