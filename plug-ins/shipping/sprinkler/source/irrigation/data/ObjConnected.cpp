/*
 * Keeps one irrigation object's network data in memory between a read at construction and a
 * rewrite of the whole stored record by Save. The constructors wrap the object, open its 'ConN'
 * container and fill the lists from it; the editing methods for connections, crossings, jumps and
 * sleeves then change those lists alone, so an edit lasts only once Save has run. Path edits are
 * different: they go straight to the path object. The crossing data depend on order, because the
 * place of a number in the crossed list decides which stored items hold its records. Pipes add a
 * second container, 'PipD', with its own read and write and a cached path.
 */
#include "data/ObjConnected.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "HostRequestBlock.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "data/IrrigationUnits.h"
#include "data/Performance.h"
#include "tools/PathGeometry.h"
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

// The values of a stored integer array; none when it is missing.
std::vector<int32_t> ReadArray(const CTaggedDataContainer& data, int32_t item) {
  std::vector<int32_t> out;
  CTaggedDatamark mark = data.GetTag(YDFC::Tools::kTaggedDataIntArray, item);
  const int64_t n = mark.GetSize();
  // The return must come before the reserve: a negative size turned into size_t would ask for an
  // enormous block.
  if (n <= 0) return out;
  out.reserve(size_t(n));
  for (int64_t i = 0; i < n; ++i) out.push_back(mark.GetArrayInt(int32_t(i)));
  return out;
}

// A stored connection list: its positive numbers, in order.
std::vector<int32_t> ReadList(const CTaggedDataContainer& data, int32_t item) {
  std::vector<int32_t> out;
  // The zeros dropped here include the places WriteArray left unwritten. A start list 5, 9, 7 of
  // object 9 is stored as 5, 0, 7 and comes back as 5, 7, so an object's link to itself does not
  // survive a save and a read.
  for (int32_t number : ReadArray(data, item))
    if (number > 0) out.push_back(number);
  return out;
}

// An integer array, written only when it has values; a value equal to skip
// is left unwritten (its place keeps 0, which reads as none).
void WriteArray(CTaggedDataContainer& data, int32_t item, const std::vector<int32_t>& list, int32_t skip) {
  if (list.empty()) return;
  CTaggedDatamark mark = data.CreateArrayTag(item, int32_t(list.size()));
  if (!mark.IsValid()) return;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] != skip) mark.SetArrayInt(int32_t(i), list[i]);
}

std::vector<double> ReadReals(const CTaggedDataContainer& data, int32_t item) {
  std::vector<double> out;
  CTaggedDatamark mark = data.GetTag(kTaggedDataReal, item);
  const int64_t n = mark.GetSize();
  for (int64_t i = 0; i < n; ++i) out.push_back(mark.GetDoubleAt(int32_t(i)));
  return out;
}
void WriteReals(CTaggedDataContainer& data, int32_t item, const std::vector<double>& values) {
  CTaggedDatamark mark = data.CreateRealTag(item, int32_t(values.size()));
  if (!mark.IsValid()) return;
  for (size_t i = 0; i < values.size(); ++i) mark.SetDoubleAt(int32_t(i), values[i]);
}
// A stored byte reads as true only when it is 1; a missing one as false.
bool ReadFlag(const CTaggedDataContainer& data, int32_t item, int32_t at = 0) {
  CTaggedDatamark mark = data.GetTag(YDFC::Tools::kTaggedDataByte, item);
  // The size is tested first, so a flag array shorter than its point array gives false for the
  // surplus records instead of a read past its end.
  return at < mark.GetSize() && mark.GetUInt8At(at) == 1;
}
void WriteBytes(CTaggedDataContainer& data, int32_t item, const std::vector<bool>& values) {
  CTaggedDatamark mark = data.CreateByteTag(item, int32_t(values.size()));
  if (!mark.IsValid()) return;
  for (size_t i = 0; i < values.size(); ++i) mark.SetUInt8At(int32_t(i), values[i] ? 1 : 0);
}

// The numbers of a stored array in place; 0 and null for an empty or
// missing array.
int32_t* ArrayNumbers(KDObjectHandle h, int32_t item, int32_t& count) {
  // Cleared before the first test, so that every early return leaves a count of 0 beside the null
  // pointer.
  count = 0;
  if (!h) return nullptr;
  int32_t n = 0;
  if (!gSDK->GetTaggedDataArrayCount(h, kNetworkDataTag, YDFC::Tools::kTaggedDataIntArray, int16_t(item), n))
    return nullptr;
  void* at = nullptr;
  // Asks for the address of the first value; the caller then treats the array as n numbers in a
  // row from there.
  if (n <= 0 || !gSDK->GetTaggedDataValue(h, kNetworkDataTag, YDFC::Tools::kTaggedDataIntArray, item, 0, &at) || !at)
    return nullptr;
  count = n;
  return static_cast<int32_t*>(at);
}

}  // namespace

void CObjConnectedDataRefNumberProvider::ForEachRefNumberArrayPair(KDObjectHandle first, KDObjectHandle second,
                                                                   PairCallback callback) {
  if (!callback) return;
  for (int32_t item : {kStartListItem, kEndListItem, kCrossedObjectsItem}) {
    int32_t a = 0, b = 0;
    int32_t* x = ArrayNumbers(first, item, a);
    int32_t* y = ArrayNumbers(second, item, b);
    // The callback gets one count for both arrays, so arrays of different length have no matching
    // places and are passed over, as is an item that either object lacks.
    if (x && y && a > 0 && a == b) callback(a, x, y);
  }
}

void CObjConnectedDataRefNumberProvider::ForEachRefNumberArray(KDObjectHandle object, ArrayCallback callback) {
  if (!callback) return;
  for (int32_t item : {kStartListItem, kEndListItem, kCrossedObjectsItem}) {
    int32_t n = 0;
    if (int32_t* x = ArrayNumbers(object, item, n)) callback(n, x);
  }
}

bool NearlyEqual(double a, double b) { return DoublesAreNearlyEqual(a, b); }
bool WithinTolerance(double distance, double tolerance) {
  // The second test admits a distance that rounding puts just above the limit: 0.1 + 0.2 comes out
  // slightly over 0.3 and still counts as within 0.3.
  return distance < tolerance || NearlyEqual(distance, tolerance);
}

int16_t GetIrrigationKind(KDObjectHandle h) {
  // The 0 for a null or non-parametric object equals none of the kinds, so each kind test built on
  // this function answers false for it without a null check of its own.
  if (!h || !YDParametricObj::IsParametricObject(h)) return 0;
  return YDParametricObj::GetObjectProperty1165(h);
}
bool IsPointLikeKind(int16_t k) {
  // Design zones (536) and hydro zones (541) are in neither this group nor the path-like one,
  // which is what keeps them out of the network.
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
  // The kind is settled first, so the "Type" parameter is read from drip objects only.
  if (GetIrrigationKind(h) != kKindDrip) return false;
  return YDParametricObj(h).GetParamString("Type").EqualNoCase(TXString("Drip Area"));
}

// ---------------------------------------------------------------------------

CObjConnected::CObjConnected(KDObjectHandle h)
    : YDParametricObj(h), fDataContainer(std::make_unique<CTaggedDataContainer>(h, kNetworkDataTag)) {
  // Read has to wait for the container made in the initialiser list, since Load dereferences it.
  // The kind is taken from the handle here; the next constructor spares that query when the caller
  // knows it already.
  Read(GetIrrigationKind(h));
  fIndex = fHandle ? GetObjectRefNumber(fHandle) : 0;
}

CObjConnected::CObjConnected(KDObjectHandle h, int16_t kind)
    : YDParametricObj(h), fDataContainer(std::make_unique<CTaggedDataContainer>(h, kNetworkDataTag)) {
  Read(kind);
  fIndex = fHandle ? GetObjectRefNumber(fHandle) : 0;
}

CObjConnected::CObjConnected(int32_t refNumber) : YDParametricObj(gSDK->GetObjectByIndex(refNumber)) {
  fDataContainer = std::make_unique<CTaggedDataContainer>(fHandle, kNetworkDataTag);
  Read(GetIrrigationKind(fHandle));
  // The number is kept even if the host finds no object for it, so a wrapper built this way can
  // have a valid-looking index and a null handle. MergeConnections tests the handle for this
  // reason.
  fIndex = refNumber;
}

CObjConnected::CObjConnected(const char* universalName, const YDPoint2D& location)
    : YDParametricObj(TXString(universalName), location, 0) {
  fDataContainer = std::make_unique<CTaggedDataContainer>(fHandle, kNetworkDataTag);
  Read(GetIrrigationKind(fHandle));
  fIndex = fHandle ? GetObjectRefNumber(fHandle) : 0;
}

CObjConnected::CObjConnected(const CObjConnected& other)
    : YDParametricObj(other),
      fIndex(other.fIndex),
      fDataContainer(std::make_unique<CTaggedDataContainer>(other.fHandle, kNetworkDataTag)),
      fStart(other.fStart),
      fEnd(other.fEnd),
      fCrossed(other.fCrossed),
      fJumps(other.fJumps),
      fSleeves(other.fSleeves),
      fCrossings(other.fCrossings),
      fLocked(other.fLocked),
      fKept(other.fKept),
      fDripPoint(other.fDripPoint),
      fKind(other.fKind),
      fDripArea(other.fDripArea) {}

CObjConnected& CObjConnected::operator=(const CObjConnected& other) {
  if (this == &other) return *this;
  YDParametricObj::operator=(other);
  fIndex = other.fIndex;
  fDataContainer = std::make_unique<CTaggedDataContainer>(other.fHandle, kNetworkDataTag);
  fKind = other.fKind;
  fDripArea = other.fDripArea;
  fStart = other.fStart;
  fEnd = other.fEnd;
  fDripPoint = other.fDripPoint;
  fCrossed = other.fCrossed;
  fCrossings = other.fCrossings;
  fJumps = other.fJumps;
  fSleeves = other.fSleeves;
  fLocked = other.fLocked;
  fKept = other.fKept;
  return *this;
}

CObjConnected::~CObjConnected() = default;

int32_t CObjConnected::GetObjectRefNumber(KDObjectHandle h) {
  // Zero and negative answers both become 0, which the stored lists read as no object.
  const int32_t number = RequestObjectReference(h);
  return number > 0 ? number : 0;
}

void CObjConnected::Read(int16_t kind) {
  fKind = kind;
  // Must follow the kind, which it tests. It is worked out once, so a later change of the "Type"
  // parameter is not seen by this wrapper.
  fDripArea = fKind == kKindDrip && Data::IsDripArea(fHandle);
  if (fHandle) Load();
}

void CObjConnected::Load() {
  const CTaggedDataContainer& data = *fDataContainer;
  fStart = ReadList(data, kStartListItem);
  fEnd = ReadList(data, kEndListItem);
  fCrossed.clear();
  fCrossings.clear();
  // Read with its zeros, unlike the two connection lists, because the index i locates the records.
  // With 12, 0, 31 stored, 31 has i = 2 and its items start at 9 + 9 * 2 = 27; dropping the 0
  // first would make it look at 18. The gap closes at the next Save, which writes 12, 31 and puts
  // the records of 31 at 18.
  const std::vector<int32_t> crossed = ReadArray(data, kCrossedObjectsItem);
  for (size_t i = 0; i < crossed.size(); ++i) {
    const int32_t n = crossed[i];
    if (n <= 0) continue;
    const int32_t base = kFirstCrossingItem + kCrossingItemsEach * int32_t(i);
    // The x values set the number of records. Where another array of the same object is shorter or
    // missing, its fields read as 0 or false and the record is still made.
    const std::vector<double> x = ReadReals(data, base);
    auto real = [&](int32_t offset, size_t j) {
      CTaggedDatamark m = data.GetTag(kTaggedDataReal, base + offset);
      return int64_t(j) < m.GetSize() ? m.GetDoubleAt(int32_t(j)) : 0.0;
    };
    CrossingList records;
    records.reserve(x.size());
    for (size_t j = 0; j < x.size(); ++j) {
      SPipeCrossing r;
      r.point = YDPoint2D(x[j], real(1, j));
      r.isHidden = ReadFlag(data, base + 2, int32_t(j));
      r.jumpRadius = real(3, j);
      r.jumpDirection = YDPoint2D(real(4, j), real(5, j));
      r.regionEnd = real(6, j);
      r.regionEndAtVertex = ReadFlag(data, base + 7, int32_t(j));
      r.isSecondPass = ReadFlag(data, base + 8, int32_t(j));
      records.push_back(r);
    }
    fCrossed.push_back(n);
    fCrossings[n] = std::move(records);
  }
  fLocked = ReadFlag(data, kCrossingsLockedItem);
  fKept = ReadFlag(data, kCrossingsKeptItem);
  fJumps.clear();
  const std::vector<double> points = ReadReals(data, kJumpPointsItem);
  CTaggedDatamark indices = data.GetTag(YDFC::Tools::kTaggedDataInt32, kJumpIndicesItem);
  const int64_t indexed = indices.GetSize();
  // Only whole jumps are taken: 12 stored reals give the jumps at 0 and 5, and the last two values
  // are ignored.
  for (size_t i = 0; i + kJumpPointFields <= points.size(); i += kJumpPointFields) {
    SPipeJump j;
    j.centre = YDPoint2D(points[i], points[i + 1]);
    j.arcPoint = YDPoint2D(points[i + 2], points[i + 3]);
    j.station = points[i + 4];
    const int64_t k = int64_t(i / kJumpPointFields);
    j.crossingIndex = k < indexed ? indices.GetInt32At(int32_t(k)) : 0;
    fJumps.push_back(j);
  }
  fSleeves.clear();
  const std::vector<double> sleeves = ReadReals(data, kPipeSleevesItem);
  // Stations come in start and end pairs; an odd last value has no partner and is left out.
  for (size_t i = 0; i + 1 < sleeves.size(); i += 2) fSleeves.push_back({sleeves[i], sleeves[i + 1]});
  const std::vector<double> drip = ReadReals(data, kDripPointItem);
  fDripPoint = YDPoint2D(drip.size() > 0 ? drip[0] : 0, drip.size() > 1 ? drip[1] : 0);
}

// The start list is searched first, so a number present in both lists is reported at the start.
// When it is in neither, the output keeps the caller's value.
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
  AddConnection(GetObjectRefNumber(h), toStart);
}
void CObjConnected::AddConnection(int32_t index, bool toStart) { GetConnections(toStart).push_back(index); }
bool CObjConnected::RemoveConnection(KDObjectHandle h, bool fromStart) {
  return h && RemoveConnection(GetObjectRefNumber(h), fromStart);
}
bool CObjConnected::RemoveConnection(int32_t index, bool fromStart) {
  std::vector<int32_t>& list = GetConnections(fromStart);
  auto it = std::find(list.begin(), list.end(), index);
  if (it == list.end()) return false;
  // Takes out the first occurrence only; a number added twice needs two removals.
  list.erase(it);
  return true;
}

// Both objects must list each other, otherwise nothing happens. Say 10 has 20 at its end and 20
// has 10 and 30 at its start: 10 then gets 30 at its end, and 30, wherever it lists 20, gets 10 on
// that same side. The neighbour's own lists do not change, and it stays listed here and at the
// third objects.
void CObjConnected::MergeConnections(CObjConnected& other) {
  bool mySide = true, otherSide = true;
  if (!FindConnection(other.fIndex, mySide) || !other.FindConnection(fIndex, otherSide)) return;
  // Runs over a copy, so the push_back in the loop cannot disturb the iteration whichever list it
  // extends.
  for (int32_t third : std::vector<int32_t>(other.GetConnections(otherSide))) {
    // The neighbour's list holds this object too; taking it over would connect the object to
    // itself.
    if (third == fIndex) continue;
    std::vector<int32_t>& mine = GetConnections(mySide);
    // An object already listed is skipped entirely, so its own record is neither changed nor
    // saved.
    if (std::find(mine.begin(), mine.end(), third) != mine.end()) continue;
    mine.push_back(third);
    // Reads the third object's record from storage. Unsaved changes held by another wrapper of
    // that object are not part of it, and a later save of that wrapper would replace what is
    // written here.
    CObjConnected neighbour(third);
    bool side = true;
    if (!neighbour.fHandle || !neighbour.FindConnection(other.fIndex, side)) continue;
    // The host is told before the record changes, while the object still has its old data.
    gSDK->RecordObjectBeforeChange(neighbour.fHandle);
    neighbour.AddConnection(fIndex, side);
    neighbour.Save();
  }
}

// Rewrites rather than updates, since the number of items varies with the crossed objects. If a
// record shrank from three crossed objects to one, items 18 to 35 would otherwise stay behind.
void CObjConnected::Save() {
  if (!fHandle) return;
  CTaggedDataContainer& data = *fDataContainer;
  // Everything of the container goes first.
  data.RemoveTag();
  // This object's own number is given as the value to skip, so a connection to itself is stored as
  // 0 and disappears on the next read.
  WriteArray(data, kStartListItem, fStart, fIndex);
  WriteArray(data, kEndListItem, fEnd, fIndex);
  // Here 0 is skipped and not the own number, because a pipe that crosses itself is listed among
  // its own crossed objects and must keep its place.
  WriteArray(data, kCrossedObjectsItem, fCrossed, 0);
  static const CrossingList kNone;
  for (size_t i = 0; i < fCrossed.size(); ++i) {
    auto found = fCrossings.find(fCrossed[i]);
    // A crossed object without records still takes up its nine items' worth of numbering, so the
    // objects after it are found at the right base by Load.
    const CrossingList& records = found == fCrossings.end() ? kNone : found->second;
    // Must be the same formula as in Load: the first crossed object has items 9 to 17, the second
    // 18 to 26, and so on.
    const int32_t base = kFirstCrossingItem + kCrossingItemsEach * int32_t(i);
    std::vector<double> x, y, radius, dx, dy, region;
    std::vector<bool> hidden, atVertex, second;
    for (const SPipeCrossing& r : records) {
      x.push_back(r.point.x), y.push_back(r.point.y), radius.push_back(r.jumpRadius);
      dx.push_back(r.jumpDirection.x), dy.push_back(r.jumpDirection.y), region.push_back(r.regionEnd);
      hidden.push_back(r.isHidden), atVertex.push_back(r.regionEndAtVertex), second.push_back(r.isSecondPass);
    }
    WriteReals(data, base, x);
    WriteReals(data, base + 1, y);
    WriteBytes(data, base + 2, hidden);
    WriteReals(data, base + 3, radius);
    WriteReals(data, base + 4, dx);
    WriteReals(data, base + 5, dy);
    WriteReals(data, base + 6, region);
    WriteBytes(data, base + 7, atVertex);
    WriteBytes(data, base + 8, second);
  }
  WriteBytes(data, kCrossingsLockedItem, {fLocked});
  WriteBytes(data, kCrossingsKeptItem, {fKept});
  if (!fJumps.empty()) {
    std::vector<double> points;
    // The order of the five values is the one Load takes apart again; changing it here alone would
    // mix up centres, arc points and stations in stored documents.
    for (const SPipeJump& j : fJumps)
      for (double v : {j.centre.x, j.centre.y, j.arcPoint.x, j.arcPoint.y, j.station}) points.push_back(v);
    WriteReals(data, kJumpPointsItem, points);
    CTaggedDatamark indices = data.CreateInt32Tag(kJumpIndicesItem, int32_t(fJumps.size()));
    if (indices.IsValid())
      for (size_t i = 0; i < fJumps.size(); ++i) indices.SetInt32At(int32_t(i), fJumps[i].crossingIndex);
  }
  if (!fSleeves.empty()) {
    std::vector<double> stations;
    for (const SSleeveInterval& s : fSleeves) stations.push_back(s.start), stations.push_back(s.end);
    WriteReals(data, kPipeSleevesItem, stations);
  }
  WriteReals(data, kDripPointItem, {fDripPoint.x, fDripPoint.y});
}

void CObjConnected::AddCrossings(KDObjectHandle object, const CrossingList& records) {
  AddCrossings(GetObjectRefNumber(object), records);
}
void CObjConnected::AddCrossings(int32_t refNumber, const CrossingList& records) {
  // Appended without a search, so a number added again gets a second place in the list while the
  // map keeps one set of records, the newest. GetCrossingCount then counts that set twice; remove
  // the old entry before adding.
  fCrossed.push_back(refNumber);
  fCrossings[refNumber] = records;
}
bool CObjConnected::GetCrossings(int32_t refNumber, CrossingList& out) const {
  auto it = fCrossings.find(refNumber);
  if (it == fCrossings.end()) return false;
  out = it->second;
  return true;
}
bool CObjConnected::GetCrossing(int32_t refNumber, size_t position, SPipeCrossing& out) const {
  auto it = fCrossings.find(refNumber);
  if (it == fCrossings.end() || position >= it->second.size()) return false;
  out = it->second[position];
  return true;
}
void CObjConnected::SetCrossing(int32_t refNumber, size_t position, const SPipeCrossing& record) {
  auto it = fCrossings.find(refNumber);
  if (it != fCrossings.end() && position < it->second.size()) it->second[position] = record;
}
bool CObjConnected::RemoveCrossings(KDObjectHandle object) { return RemoveCrossings(GetObjectRefNumber(object)); }
bool CObjConnected::RemoveCrossings(int32_t refNumber) {
  auto it = std::find(fCrossed.begin(), fCrossed.end(), refNumber);
  if (it == fCrossed.end()) return false;
  // The objects behind it move up, so their global crossing indices fall by the number of records
  // removed. The indices held in stored jumps are not adjusted here.
  fCrossed.erase(it);
  fCrossings.erase(refNumber);
  return true;
}
void CObjConnected::ClearCrossings() {
  fCrossed.clear();
  fCrossings.clear();
}
bool CObjConnected::StoredCrossedObjectsHold(KDObjectHandle h, int32_t refNumber) {
  if (!h || refNumber <= 0) return false;
  // Looks at the stored record through a temporary container; crossings changed in a wrapper but
  // not yet saved do not count.
  const std::vector<int32_t> crossed = ReadArray(CTaggedDataContainer(h, kNetworkDataTag), kCrossedObjectsItem);
  return std::find(crossed.begin(), crossed.end(), refNumber) != crossed.end();
}

// Walks the crossed objects while adding up their record counts. With 12 holding three records and
// 31 holding two, index 4 is not below 3, then is below 3 + 2, and gives object 31 at position 4 -
// 3 = 1. Index 5 is past the end.
void CObjConnected::GetCrossingAt(size_t globalIndex, int32_t& refNumber, size_t& position) const {
  size_t at = 0;
  for (int32_t n : fCrossed) {
    auto it = fCrossings.find(n);
    const size_t count = it == fCrossings.end() ? 0 : it->second.size();
    if (globalIndex < at + count) {
      refNumber = n;
      position = globalIndex - at;
      return;
    }
    at += count;
  }
}
size_t CObjConnected::GetCrossingCount() const {
  size_t count = 0;
  // Counts by way of the crossed list and not the map, in step with GetCrossingAt. Records put in
  // by SetCrossings for a number that is not in the list therefore have no global index.
  for (int32_t n : fCrossed)
    if (auto it = fCrossings.find(n); it != fCrossings.end()) count += it->second.size();
  return count;
}

bool CObjConnected::GetJump(size_t i, SPipeJump& out) const {
  if (i >= fJumps.size()) return false;
  out = fJumps[i];
  return true;
}
bool CObjConnected::RemoveJump(size_t i) {
  if (i >= fJumps.size()) return false;
  // The later jumps each move down one place, so positions taken before the removal no longer fit
  // them.
  fJumps.erase(fJumps.begin() + long(i));
  return true;
}

double CObjConnected::GetSleeveEnd(size_t i, bool start) const {
  // A 0 is also a possible station at the start of the path, so it does not tell a missing sleeve;
  // compare with GetSleeveCount for that.
  if (i >= fSleeves.size()) return 0;
  return start ? fSleeves[i].start : fSleeves[i].end;
}
bool CObjConnected::SetSleeveEnd(size_t i, double station, bool start) {
  if (i >= fSleeves.size()) return false;
  (start ? fSleeves[i].start : fSleeves[i].end) = station;
  return true;
}
bool CObjConnected::InsertSleeve(size_t i, double start, double end) {
  // A position equal to the count is allowed and appends. Neither order nor overlap with the
  // neighbouring sleeves is tested here.
  if (i > fSleeves.size()) return false;
  fSleeves.insert(fSleeves.begin() + long(i), {start, end});
  return true;
}
bool CObjConnected::RemoveSleeve(size_t i) {
  if (i >= fSleeves.size()) return false;
  fSleeves.erase(fSleeves.begin() + long(i));
  return true;
}

YDTransformMatrix CObjConnected::GetMatrix() const {
  YDTransformMatrix m;
  if (fHandle) const_cast<CObjConnected*>(this)->GetEntityMatrix(m);
  return m;
}

bool CObjConnected::IsFlowReversed() const {
  // The parameter is looked up for pipes only; for every other kind the first test already answers
  // false.
  return fKind == kKindPipe && const_cast<CObjConnected*>(this)->GetParamBool("__IsFlowDirectionReversed");
}

// The connected-object and pipe accounts read the path with
// GetCustomObjectPath; the parametric object's own account names it
// GetPathObject, and that name holds (so in every path read below).
bool CObjConnected::IsInsidePath(const YDFC::Math::YDPoint2D& local) const {
  KDObjectHandle path = fHandle ? GetPathObject() : nullptr;
  if (!path) return false;
  WorldPt p;
  p.x = local.x;
  p.y = local.y;
  return gSDK->IsPointInsideObject(p, path);
}

bool CObjConnected::HasPolygonPath() const {
  KDObjectHandle path = fHandle ? GetPathObject() : nullptr;
  return path && YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(path);
}

namespace {
// The path object's polygon; a pipe's with its curves flattened into corner
// vertices, so that its lengths, stations and segment numbers are those of
// straight segments. False when the object has no path object.
bool ReadLocalPath(KDObjectHandle h, YDPolygon2D& out) {
  // Emptied before the first return, so a caller's old polygon is not taken for the path when
  // there is none.
  out = YDPolygon2D();
  KDObjectHandle path = h ? YDParametricObj(h).GetPathObject() : nullptr;
  if (!path) return false;
  YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(out);
  if (IsPipeObject(h)) {
    // The source is copied because the flattened result goes into the polygon it came from.
    const YDPolygon2D polygon = out;
    // LinearizePolygon is what the module's account of its services calls this and StraightenPath what the
    // pipe record's account calls it; the path geometry's own account names it FlattenedCopy, and that name
    // holds.
    Tools::FlattenedCopy(out, polygon);
  }
  return true;
}
}  // namespace

YDPolygon2D CObjConnected::GetDrawnPath() const {
  YDPolygon2D out;
  KDObjectHandle path = fHandle ? GetPathObject() : nullptr;
  if (path && YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(path))
    YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(out);
  return out;
}

YDPolygon2D CObjConnected::GetPath() const {
  YDPolygon2D path;
  ReadLocalPath(fHandle, path);
  return path;
}

// Hides the base method of the same name, which is not virtual: through a CObjConnected reference
// the path is read anew on each call and the cache is not used.
const YDPolygon2D& CObjPipe::GetPath() const {
  if (fPathCached) return fPath;
  // Without a path object the empty path is answered but not kept.
  fPathCached = ReadLocalPath(fHandle, fPath);
  return fPath;
}

void CObjConnected::PathOnly(KDObjectHandle h, YDPolygon2D& world) {
  // The polygon comes in the object's own frame and is moved to world coordinates by the matrix
  // below. Without a path object it stays empty.
  ReadLocalPath(h, world);
  YDTransformMatrix m;
  if (h) YDObject(h).GetEntityMatrix(m);
  world.TransformBy(m);
}

bool CObjConnected::SetPathVertex(size_t i, const YDPoint2D& local) {
  KDObjectHandle path = fHandle ? GetPathObject() : nullptr;
  if (!path || !YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(path)) return false;
  YDFC::YDObjects::YDPolygon2DObj poly(path);
  // The index counts the vertices of the path as drawn. In a pipe with curves the flattened path
  // of GetPath numbers its vertices differently, so an index from there does not belong here.
  if (i >= poly.GetVertexCount()) return false;
  poly.SetVertexPoint(i, local);
  return true;
}

bool CObjConnected::SetPathPolygon(const YDPolygon2D& local) {
  KDObjectHandle path = fHandle ? GetPathObject() : nullptr;
  if (!path || !YDFC::YDObjects::YDPolygon2DObj::IsPolygon2DObject(path)) return false;
  // Changes the path object at once, without Save. A pipe wrapper that has already cached its path
  // goes on answering with the old one.
  YDFC::YDObjects::YDPolygon2DObj(path).SetPolygon(local);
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
    // A drip area connects at one point, so both sides give the same answer.
    YDPoint2D p = m.TransformPoint2D(fDripPoint);
    return YDPoint3D(p, m.GetOffset().z);
  }
  // Step 5 asks for a polygon-like path object with a vertex.
  if (!HasPolygonPath()) return YDPoint3D(0, 0, 0);
  // The path object's own vertices: a pipe's straightened copy closes a
  // closed outline with its first corner again, which is no end of the path.
  const YDPolygon2D path = GetDrawnPath();
  if (path.GetVertexCount() == 0) return YDPoint3D(0, 0, 0);
  const YDPoint2D local = start ? path.GetVertexAt(0) : path.GetVertexAt(path.GetVertexCount() - 1);
  const YDPoint2D world = m.TransformPoint2D(local);
  // Only pipes carry elevations for their ends; other path objects take the height of their
  // insertion.
  if (fKind != kKindPipe) return YDPoint3D(world, m.GetOffset().z);
  auto* params = const_cast<CObjConnected*>(this);
  const bool reversed = params->GetParamBool("__IsFlowDirectionReversed");
  // The elevation parameters follow the flow while the vertices follow the drawing. For the start
  // side, an unreversed pipe reads "Starting Elevation" and a reversed one "Ending Elevation"; for
  // the end side it is the other way round.
  const bool first = start != reversed;
  return YDPoint3D(world, params->GetParamReal(first ? "Starting Elevation" : "Ending Elevation"));
}

bool CObjConnected::SetDripAreaPoint(const YDPoint2D& point) {
  // Takes any drip object and not just a drip area; GetConnectionPoint uses the point only for
  // areas.
  if (fKind != kKindDrip) return false;
  fDripPoint = point;
  return true;
}

// ---------------------------------------------------------------------------

void CObjPipe::ReadCrossingFlags(KDObjectHandle h, bool& neighbour, bool& frozen) {
  const CTaggedDataContainer data(h, kNetworkDataTag);
  neighbour = h && ReadFlag(data, kCrossingsLockedItem);
  frozen = h && ReadFlag(data, kCrossingsKeptItem);
}

// The base is complete by the time the body runs, so the handle and own number that the pair
// reading needs are set.
CObjPipe::CObjPipe(KDObjectHandle h) : CObjConnected(h) { ReadItemsAndPairs(); }

// Stored items, ranges and pairs come from documents: values that are no
// numbers, an incomplete last record and pairs whose partner names no object
// are passed over.
void CObjPipe::ReadItemsAndPairs() {
  const CTaggedDataContainer data(fHandle, kPipeDataTag);
  CTaggedDatamark mark = data.GetTag(YDFC::Tools::kTaggedDataInt32, kPipeUpdateMarkItem);
  fUpdateMark = mark.GetSize() >= 1 ? mark.GetInt32At(0) : 0;
  CTaggedDatamark items = data.GetTag(kTaggedDataReal, kPipeItemsItem);
  for (int64_t i = 0; i < items.GetSize(); ++i) {
    const double p = items.GetDoubleAt(int32_t(i));
    if (std::isfinite(p)) fItems.push_back(p);
  }
  CTaggedDatamark ranges = data.GetTag(kTaggedDataReal, kPipeRangesItem);
  // Steps by whole pairs, so a lone last value forms no range.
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
    // The finite test has to stand beside the comparisons, since a NaN would pass both. The range
    // is checked before the conversion because turning a double such as 3e9 into an int32_t is
    // undefined.
    if (!finite || v[0] < 1 || v[0] > double(INT32_MAX)) continue;
    const int32_t partner = int32_t(v[0]);
    // The pipe's own number is accepted without asking the host, as it stands for pairs within
    // this pipe.
    if (partner != fIndex && !gSDK->GetObjectByIndex(partner)) continue;
    fPairs[partner].push_back({YDPoint2D(v[1], v[2]), YDPoint2D(v[3], v[4])});
  }
}

void CObjPipe::StorePipeData() {
  if (!fHandle) return;
  CTaggedDataContainer data(fHandle, kPipeDataTag);
  // Clears 'PipD' first, so a list that has become empty, and is then not written below, leaves no
  // old values to be read back.
  data.RemoveTag();
  CTaggedDatamark mark = data.CreateInt32Tag(kPipeUpdateMarkItem, 1);
  if (mark.IsValid()) mark.SetInt32At(0, fUpdateMark);
  if (!fItems.empty()) WriteReals(data, kPipeItemsItem, fItems);
  if (!fRanges.empty()) {
    std::vector<double> ranges;
    for (const SPipeRange& r : fRanges) ranges.push_back(r.from), ranges.push_back(r.to);
    WriteReals(data, kPipeRangesItem, ranges);
  }
  std::vector<double> pairs;
  // Each pair carries its partner's number, so two pairs with pipe 12 become ten reals, both
  // groups starting with 12. A double holds every int32_t exactly, so the number returns
  // unchanged.
  for (const auto& [partner, list] : fPairs)
    for (const SItemPair& pair : list)
      for (double v : {double(partner), pair.first.x, pair.first.y, pair.second.x, pair.second.y}) pairs.push_back(v);
  if (!pairs.empty()) WriteReals(data, kPipePairsItem, pairs);
}

const std::vector<SItemPair>& CObjPipe::GetPairs(int32_t partner) const {
  // One shared empty list serves all misses, so a lookup adds no entry to the map, as EditPairs
  // does.
  static const std::vector<SItemPair> kNone;
  auto it = fPairs.find(partner);
  return it == fPairs.end() ? kNone : it->second;
}

std::vector<int32_t> CObjPipe::GetPairPartners() const {
  std::vector<int32_t> partners;
  // The map is sorted by number, which gives the ascending order. Empty lists are tested for
  // because EditPairs can create one.
  for (const auto& [partner, list] : fPairs)
    if (partner != fIndex && !list.empty()) partners.push_back(partner);
  return partners;
}

namespace {
SPipeJump WithStation(const SPipeJump& jump, const YDPolygon2D& path) {
  SPipeJump out = jump;
  // GetStationOnPath in the pipe record's account; the path geometry's own
  // account names it DistanceAlongPath, and that name holds (so for every
  // station the crossings take along a path).
  if (IsNearlyZero(out.station)) out.station = Tools::DistanceAlongPath(path, out.centre, 1);
  return out;
}
}  // namespace

// Uses the cached path, so the station is that of the path as this wrapper first read it.
void CObjPipe::AddJump(const SPipeJump& jump) { fJumps.push_back(WithStation(jump, GetPath())); }
void CObjPipe::InsertJumpFirst(const SPipeJump& jump) { fJumps.insert(fJumps.begin(), WithStation(jump, GetPath())); }
void CObjPipe::SetJump(size_t i, const SPipeJump& jump) {
  if (i < fJumps.size()) fJumps[i] = WithStation(jump, GetPath());
}

void CObjPipe::Save() {
  // The order of the two steps does not matter to the data, as each clears and writes its own
  // container.
  CObjConnected::Save();
  StorePipeData();
}

void SaveRecord(CObjConnected& wrapper) {
  // Save is not virtual, so calling it through the base reference would store a pipe's connection
  // record but not its items, ranges, pairs and update mark. The cast finds the real type first.
  if (auto* pipe = dynamic_cast<CObjPipe*>(&wrapper))
    pipe->Save();
  else
    wrapper.Save();
}

}  // namespace Irrigation::Data
