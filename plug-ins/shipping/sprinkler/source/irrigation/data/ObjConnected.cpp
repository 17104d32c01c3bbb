#include "data/ObjConnected.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "data/Performance.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/TaggedData.h"

namespace Irrigation::Data {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::Tools::CTaggedDataContainer;
using YDFC::Tools::CTaggedDatamark;
using YDFC::Tools::kTaggedDataInt32;
using YDFC::Tools::kTaggedDataReal;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kPolygonTypes[] = {3, 5, 21};

// A stored list: a count, then the indices. Indices that name nothing, the
// object itself or an object already listed are left out; a count larger
// than the stored elements stops at them.
std::vector<int32_t> ReadList(KDObjectHandle h, int32_t item, int32_t self) {
  std::vector<int32_t> out;
  CTaggedDatamark mark = CTaggedDataContainer(h, kNetworkDataTag).GetTag(kTaggedDataInt32, item);
  const int64_t stored = mark.GetSize();
  if (stored <= 0) return out;
  // The elements lie one after another: the whole list is read in one call.
  void* at = nullptr;
  if (!gSDK->GetTaggedDataValue(h, kNetworkDataTag, kTaggedDataInt32, item, 0, &at) || !at) return out;
  const auto* elements = static_cast<const uint8_t*>(at);
  auto element = [elements](int64_t i) {
    int32_t v = 0;
    std::memcpy(&v, elements + 4 * i, sizeof v);
    return v;
  };
  const int64_t count = std::min<int64_t>(element(0), stored - 1);
  for (int64_t i = 1; i <= count; ++i) {
    const int32_t index = element(i);
    if (index <= 0 || index == self) continue;
    if (std::find(out.begin(), out.end(), index) != out.end()) continue;
    if (!gSDK->GetObjectByIndex(index)) continue;
    out.push_back(index);
  }
  return out;
}

void WriteList(KDObjectHandle h, int32_t item, const std::vector<int32_t>& list, int32_t self) {
  std::vector<int32_t> kept;
  for (int32_t index : list)
    if (index != self && std::find(kept.begin(), kept.end(), index) == kept.end()) kept.push_back(index);
  CTaggedDatamark mark = CTaggedDataContainer(h, kNetworkDataTag).CreateInt32Tag(item, int32_t(kept.size() + 1));
  if (!mark.IsValid()) return;
  mark.SetInt32At(0, int32_t(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) mark.SetInt32At(int32_t(i + 1), kept[i]);
}

// The numbers of a stored list in place (after its count) and how many the
// count names within the stored data; 0 and null for an empty or missing list.
int32_t* ListNumbers(KDObjectHandle h, int32_t item, int32_t& count) {
  count = 0;
  if (!h) return nullptr;
  CTaggedDatamark mark = CTaggedDataContainer(h, kNetworkDataTag).GetTag(kTaggedDataInt32, item);
  const int64_t stored = mark.GetSize();
  if (stored <= 1) return nullptr;
  const int64_t n = std::min<int64_t>(mark.GetInt32At(0), stored - 1);
  void* at = nullptr;
  if (n <= 0 || !gSDK->GetTaggedDataValue(h, kNetworkDataTag, kTaggedDataInt32, item, 1, &at) || !at) return nullptr;
  count = int32_t(n);
  return static_cast<int32_t*>(at);
}

bool IsPolygonType(int16_t type) {
  return std::find(std::begin(kPolygonTypes), std::end(kPolygonTypes), type) != std::end(kPolygonTypes);
}

}  // namespace

void CObjConnectedDataRefNumberProvider::ForEachRefNumberArrayPair(KDObjectHandle first, KDObjectHandle second,
                                                                   PairCallback callback) {
  if (!callback) return;
  for (int32_t item : {kStartListItem, kEndListItem}) {
    int32_t a = 0, b = 0;
    int32_t* x = ListNumbers(first, item, a);
    int32_t* y = ListNumbers(second, item, b);
    if (x && y && a == b) callback(a, x, y);
  }
}

void CObjConnectedDataRefNumberProvider::ForEachRefNumberArray(KDObjectHandle object, ArrayCallback callback) {
  if (!callback) return;
  for (int32_t item : {kStartListItem, kEndListItem}) {
    int32_t n = 0;
    if (int32_t* x = ListNumbers(object, item, n)) callback(n, x);
  }
}

bool NearlyEqual(double a, double b) { return DoublesAreNearlyEqual(a, b); }
bool WithinTolerance(double distance, double tolerance) {
  return distance < tolerance || NearlyEqual(distance, tolerance);
}

int16_t GetIrrigationKind(KDObjectHandle h) {
  if (!h || !YDParametricObj::IsParametricObject(h)) return 0;
  TaggedValueRecord v;
  if (!gSDK->GetObjectProperty(h, 1165, &v) || v.type != kTaggedShort) return 0;
  int16_t kind = 0;
  std::memcpy(&kind, v.value, sizeof kind);
  return kind;
}
bool IsPointLikeKind(int16_t k) {
  return k == kKindController || k == kKindPOC || k == kKindOutlet || k == kKindSysComp || k == kKindValve;
}
bool IsPathLikeKind(int16_t k) { return k == kKindPipe || k == kKindDrip; }
bool IsNetworkObject(KDObjectHandle h) {
  const int16_t k = GetIrrigationKind(h);
  return IsPointLikeKind(k) || IsPathLikeKind(k);
}
bool IsPointLikeObject(KDObjectHandle h) { return IsPointLikeKind(GetIrrigationKind(h)); }
bool IsPathLikeObject(KDObjectHandle h) { return IsPathLikeKind(GetIrrigationKind(h)); }
bool IsPipeObject(KDObjectHandle h) { return GetIrrigationKind(h) == kKindPipe; }
bool IsPOCObject(KDObjectHandle h) { return GetIrrigationKind(h) == kKindPOC; }
bool IsOutletObject(KDObjectHandle h) { return GetIrrigationKind(h) == kKindOutlet; }
bool IsDripOutletObject(KDObjectHandle h) { return GetIrrigationKind(h) == kKindDrip; }
bool IsDripArea(KDObjectHandle h) {
  if (GetIrrigationKind(h) != kKindDrip) return false;
  return YDParametricObj(h).GetParamString("Type").EqualNoCase(TXString("Drip Area"));
}

// ---------------------------------------------------------------------------

CObjConnected::CObjConnected(KDObjectHandle h) : fHandle(h) { Read(); }

CObjConnected::CObjConnected(KDObjectHandle h, int16_t kind) : fHandle(h) { Read(kind); }

CObjConnected CObjConnected::FromIndex(int32_t index) {
  return CObjConnected(index > 0 ? gSDK->GetObjectByIndex(index) : nullptr);
}

CObjConnected::CObjConnected(const TXString& universalName, const YDPoint2D& at) {
  WorldPt where;
  where.x = at.x;
  where.y = at.y;
  fHandle = JD_CreateCustomObject(gHostCallBack, universalName, where, 0);
  Read();
}

int32_t CObjConnected::GetObjectRefNumber(KDObjectHandle h) {
  constexpr int16_t kObjectRefNumberRequest = 21010;
  int32_t number = 0;
  if (!h || !gSDK || !gSDK->HostRequest(kObjectRefNumberRequest, &h, &number)) return 0;
  return number > 0 ? number : 0;
}

void CObjConnected::Read() { Read(GetIrrigationKind(fHandle)); }

void CObjConnected::Read(int16_t kind) {
  fStart.clear();
  fEnd.clear();
  fPathRead = false;
  fIndex = fHandle ? GetObjectRefNumber(fHandle) : 0;
  fKind = kind;
  fDripArea = fKind == kKindDrip && Data::IsDripArea(fHandle);
  if (!fHandle) return;
  fStart = ReadList(fHandle, kStartListItem, fIndex);
  fEnd = ReadList(fHandle, kEndListItem, fIndex);
  CTaggedDatamark drip = CTaggedDataContainer(fHandle, kNetworkDataTag).GetTag(kTaggedDataReal, kDripPointItem);
  if (drip.GetSize() >= 2) fDripPoint = YDPoint2D(drip.GetDoubleAt(0), drip.GetDoubleAt(1));
}

bool CObjConnected::FindConnection(int32_t index, bool& start) const {
  if (std::find(fStart.begin(), fStart.end(), index) != fStart.end()) {
    start = true;
    return true;
  }
  if (std::find(fEnd.begin(), fEnd.end(), index) != fEnd.end()) {
    start = false;
    return true;
  }
  return false;
}

void CObjConnected::AddConnection(KDObjectHandle h, bool toStart) {
  if (h) AddConnectionIndex(GetObjectRefNumber(h), toStart);
}
void CObjConnected::AddConnectionIndex(int32_t index, bool toStart) {
  if (index <= 0 || index == fIndex) return;
  std::vector<int32_t>& list = GetConnections(toStart);
  if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
}
bool CObjConnected::RemoveConnection(KDObjectHandle h, bool fromStart) {
  return h && RemoveConnectionIndex(GetObjectRefNumber(h), fromStart);
}
bool CObjConnected::RemoveConnectionIndex(int32_t index, bool fromStart) {
  std::vector<int32_t>& list = GetConnections(fromStart);
  auto it = std::find(list.begin(), list.end(), index);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void CObjConnected::ShareConnections(CObjConnected& other) {
  bool mySide = true, otherSide = true;
  if (!FindConnection(other.fIndex, mySide) || !other.FindConnection(fIndex, otherSide)) return;
  for (int32_t third : std::vector<int32_t>(other.GetConnections(otherSide))) {
    if (third == fIndex) continue;
    std::vector<int32_t>& mine = GetConnections(mySide);
    if (std::find(mine.begin(), mine.end(), third) != mine.end()) continue;
    mine.push_back(third);
    CObjConnected neighbour = FromIndex(third);
    bool side = true;
    if (!neighbour.fHandle || !neighbour.FindConnection(other.fIndex, side)) continue;
    gSDK->RecordObjectBeforeChange(neighbour.fHandle);
    neighbour.AddConnectionIndex(fIndex, side);
    neighbour.StoreConnections();
  }
}

void CObjConnected::StoreConnections() {
  if (!fHandle) return;
  WriteList(fHandle, kStartListItem, fStart, fIndex);
  WriteList(fHandle, kEndListItem, fEnd, fIndex);
  if (fKind == kKindDrip) {
    CTaggedDatamark drip = CTaggedDataContainer(fHandle, kNetworkDataTag).CreateRealTag(kDripPointItem, 2);
    drip.SetDoubleAt(0, fDripPoint.x);
    drip.SetDoubleAt(1, fDripPoint.y);
  }
}

YDTransformMatrix CObjConnected::GetMatrix() const {
  YDTransformMatrix m;
  if (fHandle) YDObject(fHandle).GetEntityMatrix(m);
  return m;
}

bool CObjConnected::IsFlowReversed() const {
  return fKind == kKindPipe && YDParametricObj(fHandle).GetParamBool("__IsFlowDirectionReversed");
}

bool CObjConnected::IsInsidePath(const YDFC::Math::YDPoint2D& local) const {
  KDObjectHandle path = fHandle ? JD_GetCustomObjectPath(gHostCallBack, fHandle) : nullptr;
  if (!path) return false;
  WorldPt p;
  p.x = local.x;
  p.y = local.y;
  return gSDK->IsPointInsideObject(p, path);
}

bool CObjConnected::HasPolygonPath() const {
  KDObjectHandle path = fHandle ? JD_GetCustomObjectPath(gHostCallBack, fHandle) : nullptr;
  return path && IsPolygonType(gSDK->GetObjectType(path));
}

namespace {
void ReadLocalPath(KDObjectHandle h, YDPolygon2D& out) {
  out = YDPolygon2D();
  KDObjectHandle path = h ? JD_GetCustomObjectPath(gHostCallBack, h) : nullptr;
  if (!path || !IsPolygonType(gSDK->GetObjectType(path))) return;
  YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(out);
}
}  // namespace

const YDPolygon2D& CObjConnected::GetPath() const {
  if (fPathRead) return fPath;
  fPathRead = true;
  ReadLocalPath(fHandle, fPath);
  return fPath;
}

void CObjConnected::PathOnly(KDObjectHandle h, YDPolygon2D& world) {
  ReadLocalPath(h, world);
  YDTransformMatrix m;
  if (h) YDObject(h).GetEntityMatrix(m);
  world.TransformBy2D(m);
}

bool CObjConnected::SetPathVertex(size_t i, const YDPoint2D& local) {
  KDObjectHandle path = fHandle ? JD_GetCustomObjectPath(gHostCallBack, fHandle) : nullptr;
  if (!path || !IsPolygonType(gSDK->GetObjectType(path))) return false;
  YDFC::YDObjects::YDPolygon2DObj poly(path);
  if (i >= poly.GetVertexCount()) return false;
  poly.SetVertexPoint(i, local);
  fPathRead = false;
  return true;
}

bool CObjConnected::SetPathPolygon(const YDPolygon2D& local) {
  KDObjectHandle path = fHandle ? JD_GetCustomObjectPath(gHostCallBack, fHandle) : nullptr;
  if (!path || !IsPolygonType(gSDK->GetObjectType(path))) return false;
  YDFC::YDObjects::YDPolygon2DObj(path).SetPolygon(local);
  fPathRead = false;
  return true;
}

YDPoint3D CObjConnected::GetConnectionPoint(bool start) const {
  // An object outside the network, and a path object without a path to
  // connect at, has no connection point: the origin, never its insertion
  // point, so that nothing is joined to it there.
  if (!IsPointLike() && !IsPathLike()) return YDPoint3D(0, 0, 0);
  const YDTransformMatrix m = GetMatrix();
  if (IsPointLike()) return m.GetOffset();
  if (fDripArea) {
    YDPoint2D p = m.TransformPoint2D(fDripPoint);
    return YDPoint3D(p, m.GetOffset().z);
  }
  const YDPolygon2D& path = GetPath();
  if (path.GetVertexCount() == 0) return YDPoint3D(0, 0, 0);
  const YDPoint2D local = start ? path.GetVertexAt(0) : path.GetVertexAt(path.GetVertexCount() - 1);
  const YDPoint2D world = m.TransformPoint2D(local);
  if (fKind != kKindPipe) return YDPoint3D(world, m.GetOffset().z);
  YDParametricObj params(fHandle);
  const bool reversed = params.GetParamBool("__IsFlowDirectionReversed");
  const bool first = start != reversed;
  return YDPoint3D(world, params.GetParamReal(first ? "Starting Elevation" : "Ending Elevation"));
}

void CObjConnected::SetDripConnectionPoint(const YDPoint2D& point) {
  if (fKind == kKindDrip) fDripPoint = point;
}

// ---------------------------------------------------------------------------

namespace {

// The flags item of a pipe: neighbour, frozen and update mark, set only when
// the item holds all three.
void ReadPipeFlags(KDObjectHandle h, bool& neighbour, bool& frozen, int32_t& mark) {
  CTaggedDatamark flags = CTaggedDataContainer(h, kNetworkDataTag).GetTag(kTaggedDataInt32, kPipeFlagsItem);
  if (flags.GetSize() >= 3) {
    neighbour = flags.GetInt32At(0) != 0;
    frozen = flags.GetInt32At(1) != 0;
    mark = flags.GetInt32At(2);
  }
}

}  // namespace

void CObjPipe::ReadCrossingFlags(KDObjectHandle h, bool& neighbour, bool& frozen) {
  neighbour = frozen = false;
  int32_t mark = 0;
  ReadPipeFlags(h, neighbour, frozen, mark);
}

CObjPipe::CObjPipe(KDObjectHandle h) : CObjConnected(h) {
  ReadPipeFlags(h, fNeighbour, fFrozen, fUpdateMark);
  // Sleeves as pairs of stations; a pair that is no pair of numbers is
  // passed over.
  CTaggedDatamark sleeves = CTaggedDataContainer(h, kNetworkDataTag).GetTag(kTaggedDataReal, kPipeSleevesItem);
  const int32_t pairs = int32_t(std::min<int64_t>(sleeves.GetSize() / 2, kMaxPipeSleeves));
  for (int32_t i = 0; i < pairs; ++i) {
    const double a = sleeves.GetDoubleAt(2 * i), b = sleeves.GetDoubleAt(2 * i + 1);
    if (std::isfinite(a) && std::isfinite(b)) fSleeves.push_back({a, b});
  }
  ReadItemsAndPairs();
}

// Stored items, ranges and pairs come from documents: values that are no
// numbers, an incomplete last record and pairs whose partner names no object
// are passed over.
void CObjPipe::ReadItemsAndPairs() {
  CTaggedDataContainer data(fHandle, kNetworkDataTag);
  CTaggedDatamark items = data.GetTag(kTaggedDataReal, kPipeItemsItem);
  for (int64_t i = 0; i < items.GetSize(); ++i) {
    const double p = items.GetDoubleAt(int32_t(i));
    if (std::isfinite(p)) fItems.push_back(p);
  }
  CTaggedDatamark ranges = data.GetTag(kTaggedDataReal, kPipeRangesItem);
  for (int64_t i = 0; i + 1 < ranges.GetSize(); i += 2) {
    const double a = ranges.GetDoubleAt(int32_t(i)), b = ranges.GetDoubleAt(int32_t(i + 1));
    if (std::isfinite(a) && std::isfinite(b)) fRanges.push_back({a, b});
  }
  CTaggedDatamark pairs = data.GetTag(kTaggedDataReal, kPipePairsItem);
  for (int64_t i = 0; i + kPipePairFields <= pairs.GetSize(); i += kPipePairFields) {
    double v[kPipePairFields];
    bool finite = true;
    for (int32_t f = 0; f < kPipePairFields; ++f) {
      v[f] = pairs.GetDoubleAt(int32_t(i + f));
      finite = finite && std::isfinite(v[f]);
    }
    if (!finite || v[0] < 1 || v[0] > double(INT32_MAX)) continue;
    const int32_t partner = int32_t(v[0]);
    if (partner != fIndex && !gSDK->GetObjectByIndex(partner)) continue;
    fPairs[partner].push_back({YDPoint2D(v[1], v[2]), YDPoint2D(v[3], v[4])});
  }
}

void CObjPipe::StoreItemsAndPairs() {
  CTaggedDataContainer data(fHandle, kNetworkDataTag);
  if (fItems.empty()) {
    data.RemoveTag(kPipeItemsItem);
  } else {
    CTaggedDatamark items = data.CreateRealTag(kPipeItemsItem, int32_t(fItems.size()));
    for (size_t i = 0; i < fItems.size(); ++i) items.SetDoubleAt(int32_t(i), fItems[i]);
  }
  if (fRanges.empty()) {
    data.RemoveTag(kPipeRangesItem);
  } else {
    CTaggedDatamark ranges = data.CreateRealTag(kPipeRangesItem, int32_t(fRanges.size()) * 2);
    for (size_t i = 0; i < fRanges.size(); ++i) {
      ranges.SetDoubleAt(int32_t(2 * i), fRanges[i].from);
      ranges.SetDoubleAt(int32_t(2 * i + 1), fRanges[i].to);
    }
  }
  size_t count = 0;
  for (const auto& [partner, list] : fPairs) count += list.size();
  if (!count) {
    data.RemoveTag(kPipePairsItem);
    return;
  }
  CTaggedDatamark pairs = data.CreateRealTag(kPipePairsItem, int32_t(count) * kPipePairFields);
  int32_t at = 0;
  for (const auto& [partner, list] : fPairs) {
    for (const SItemPair& pair : list) {
      for (double v : {double(partner), pair.first.x, pair.first.y, pair.second.x, pair.second.y})
        pairs.SetDoubleAt(at++, v);
    }
  }
}

const std::vector<SItemPair>& CObjPipe::GetPairs(int32_t partner) const {
  static const std::vector<SItemPair> kNone;
  auto it = fPairs.find(partner);
  return it == fPairs.end() ? kNone : it->second;
}

std::vector<int32_t> CObjPipe::GetPairPartners() const {
  std::vector<int32_t> partners;
  for (const auto& [partner, list] : fPairs)
    if (partner != fIndex && !list.empty()) partners.push_back(partner);
  return partners;
}

void CObjPipe::StoreConnections() {
  CObjConnected::StoreConnections();
  if (!fHandle) return;
  CTaggedDatamark flags = CTaggedDataContainer(fHandle, kNetworkDataTag).CreateInt32Tag(kPipeFlagsItem, 3);
  flags.SetInt32At(0, fNeighbour ? 1 : 0);
  flags.SetInt32At(1, fFrozen ? 1 : 0);
  flags.SetInt32At(2, fUpdateMark);
  StoreItemsAndPairs();
  CTaggedDataContainer data(fHandle, kNetworkDataTag);
  if (fSleeves.empty()) {
    data.RemoveTag(kPipeSleevesItem);
    return;
  }
  CTaggedDatamark sleeves = data.CreateRealTag(kPipeSleevesItem, int32_t(fSleeves.size()) * 2);
  for (size_t i = 0; i < fSleeves.size(); ++i) {
    sleeves.SetDoubleAt(int32_t(2 * i), fSleeves[i].start);
    sleeves.SetDoubleAt(int32_t(2 * i + 1), fSleeves[i].end);
  }
}

}  // namespace Irrigation::Data
