#include "network/Crossings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/IrrigationUnits.h"
#include "tools/PathGeometry.h"
#include "ydfc/math/SegmentSweep.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/TaggedData.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Tools::CTaggedDataContainer;
using YDFC::Tools::CTaggedDatamark;

namespace {

// A crossing this near an end of either path, or (for the self test) a
// vertex, is a joint: the same rule as the crossing helper of two objects.
constexpr double kJointTolerance = 0.01;
// Two crossing points within this are the same crossing.
constexpr double kSameCrossing = 0.01;


}  // namespace

std::vector<SPipeCrossing> ReadCrossings(const Data::CObjConnected& pipe) {
  std::vector<SPipeCrossing> out;
  const YDFC::Math::YDTransformMatrix m = pipe.GetMatrix();
  Data::CObjConnected::CrossingList records;
  for (int32_t other : pipe.GetCrossedObjects()) {
    if (!pipe.GetCrossings(other, records)) continue;
    for (const Data::SPipeCrossing& r : records) {
      SPipeCrossing c;
      c.point = m.TransformPoint2D(r.point);
      c.other = other;
      c.hidden = r.isHidden;
      c.distance = Tools::DistanceAlongPath(pipe.GetPath(), r.point, r.isSecondPass ? 2 : 1);
      c.jumpDirection = r.jumpDirection;
      c.jumpRadius = r.jumpRadius;
      c.regionEnd = r.regionEnd;
      c.regionEndAtVertex = r.regionEndAtVertex;
      c.secondPass = r.isSecondPass;
      out.push_back(c);
    }
  }
  return out;
}

std::vector<SPipeCrossing> ReadCrossings(KDObjectHandle pipe) { return ReadCrossings(Data::CObjConnected(pipe)); }

void WriteCrossings(Data::CObjConnected& pipe, const std::vector<SPipeCrossing>& crossings) {
  const YDFC::Math::YDTransformMatrix m = pipe.GetMatrix();
  std::vector<int32_t> order;
  std::map<int32_t, Data::CObjConnected::CrossingList> groups;
  for (const SPipeCrossing& c : crossings) {
    if (c.other <= 0) continue;
    if (!groups.count(c.other)) order.push_back(c.other);
    Data::SPipeCrossing r;
    r.point = m.InverseTransformPoint2D(c.point);
    r.isHidden = c.hidden;
    r.jumpRadius = c.jumpRadius;
    r.jumpDirection = c.jumpDirection;
    r.regionEnd = c.regionEnd;
    r.regionEndAtVertex = c.regionEndAtVertex;
    r.isSecondPass = c.secondPass;
    groups[c.other].push_back(r);
  }
  pipe.ClearCrossings();
  for (int32_t other : order) {
    Data::CObjPipe::SetCrossingRegions(pipe.GetPath(), groups[other]);
    pipe.AddCrossings(other, groups[other]);
  }
  pipe.Save();
}

void WriteCrossings(KDObjectHandle pipe, const std::vector<SPipeCrossing>& crossings) {
  Data::CObjPipe record(pipe);
  WriteCrossings(record, crossings);
}

// The module's account of its services keeps a pipe's stored jumps as the
// record's control points (GetControlPointCount, GetControlPoint,
// ClearControlPoints, AddControlPoint) and writes them with
// StoreConnections; the connected-object record's own account keeps them as
// its jump list (GetJumpCount, ClearJumps and the list itself) written by
// Save, and those names hold.
std::vector<SStoredJump> ReadStoredJumps(const Data::CObjConnected& pipe) {
  std::vector<SStoredJump> out;
  for (const Data::SPipeJump& j : pipe.GetJumps()) out.push_back({j.centre, j.arcPoint, j.crossingIndex, j.station});
  return out;
}
std::vector<SStoredJump> ReadStoredJumps(KDObjectHandle pipe) { return ReadStoredJumps(Data::CObjConnected(pipe)); }

void WriteStoredJumps(Data::CObjConnected& pipe, const std::vector<SStoredJump>& jumps) {
  pipe.ClearJumps();
  for (const SStoredJump& j : jumps) pipe.GetJumps().push_back({j.crossing, j.handle, j.number, j.distance});
  pipe.Save();
}
void WriteStoredJumps(KDObjectHandle pipe, const std::vector<SStoredJump>& jumps) {
  Data::CObjPipe record(pipe);
  WriteStoredJumps(record, jumps);
}

std::vector<YDPoint2D> CrossPaths(const YDPolygon2D& a, const YDPolygon2D& b) {
  std::vector<YDPoint2D> out;
  Tools::IntersectPaths(a, b, out);
  return out;
}

}  // namespace Irrigation::Extensions

namespace Irrigation::Data {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

void CObjPipe::GetHiddenJumpCandidates(double minSpacing, std::vector<SJumpCandidate>& out) const {
  out.clear();
  const YDPolygon2D& path = GetPath();
  std::vector<SJumpCandidate> hidden;
  int64_t index = 0;
  for (int32_t other : fCrossed) {
    auto found = fCrossings.find(other);
    if (found == fCrossings.end()) continue;
    for (const SPipeCrossing& r : found->second) {
      const int64_t at = index++;
      if (!r.isHidden) continue;
      const double station = Tools::DistanceAlongPath(path, r.point, r.isSecondPass ? 2 : 1);
      // A jump covers the stations closer to its own than its radius.
      bool covered = false;
      for (const SPipeJump& j : fJumps) {
        const double gap = std::fabs(station - j.station), radius = j.centre.DistanceTo(j.arcPoint);
        covered = covered || (gap < radius && !NearlyEqual(gap, radius));
      }
      if (covered) continue;
      SJumpCandidate c;
      static_cast<SPipeCrossing&>(c) = r;
      c.crossingIndex = at;
      c.station = station;
      hidden.push_back(c);
    }
  }
  std::stable_sort(hidden.begin(), hidden.end(),
                   [](const SJumpCandidate& a, const SJumpCandidate& b) { return a.station < b.station; });
  for (const SJumpCandidate& h : hidden)
    if (out.empty() || WithinTolerance(minSpacing, h.station - out.back().station)) out.push_back(h);
}

}  // namespace Irrigation::Data

namespace Irrigation::Extensions {

namespace {

// A pipe as the crossing search sees it: its world path (also in the form
// the host's service takes, made once per pipe), the widened box of its
// vertices (the host's service joins the vertices with straight segments)
// and, once a search needs it, its internal index; read without the rest of
// its network data.
struct SPipePath {
  KDObjectHandle handle = nullptr;
  YDPolygon2D path;
  std::vector<WorldPt> points;
  // The points the search hands to the service: points, or where a search
  // of many pipes keeps them all together.
  const WorldPt* given = nullptr;
  size_t count = 0;
  // The path's two ends, where crossings are joints.
  bool hasEnds = false;
  YDPoint2D start, end;
  YDFC::Math::Sweep::Box box{};
  int32_t id = 0;
};

bool AtAnEnd(const SPipePath& p, const YDPoint2D& at) {
  return p.hasEnds && (p.start.IsNear(at, kJointTolerance) || p.end.IsNear(at, kJointTolerance));
}

SPipePath ReadPipePath(KDObjectHandle h) {
  SPipePath p;
  p.handle = h;
  Data::CObjConnected::PathOnly(h, p.path);
  p.points = Tools::CPathCrosser::PointsOf(p.path);
  p.given = p.points.data();
  p.count = p.points.size();
  if (const size_t n = p.path.GetVertexCount()) {
    p.hasEnds = true;
    p.start = p.path.GetVertexAt(0);
    p.end = p.path.GetVertexAt(n - 1);
  }
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (size_t i = 0; i < p.path.GetVertexCount(); ++i) {
    const YDPoint2D& v = p.path.GetVertexAt(i);
    minX = i ? std::min(minX, v.x) : v.x, maxX = i ? std::max(maxX, v.x) : v.x;
    minY = i ? std::min(minY, v.y) : v.y, maxY = i ? std::max(maxY, v.y) : v.y;
  }
  p.box = YDFC::Math::Sweep::Widened(minX, maxX, minY, maxY);
  return p;
}

// Every pipe of the document, in document order.
std::vector<SPipePath> ReadPipePaths() {
  std::vector<KDObjectHandle> pipes;
  gSDK->ForEachObjectFn(6, [&pipes](KDObjectHandle h) {
    if (Data::IsPipeObject(h)) pipes.push_back(h);
  });
  std::vector<SPipePath> out;
  out.reserve(pipes.size());
  for (KDObjectHandle h : pipes) out.push_back(ReadPipePath(h));
  return out;
}

bool Meet(const YDFC::Math::Sweep::Box& a, const YDFC::Math::Sweep::Box& b) {
  return !(b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY);
}

std::vector<SPipeCrossing> Shown(const std::vector<SPipeCrossing>& list) {
  std::vector<SPipeCrossing> shown;
  for (const SPipeCrossing& c : list)
    if (!c.hidden) shown.push_back(c);
  return shown;
}

using Records = Data::CObjConnected::CrossingList;

double StationOf(const Data::CObjConnected& pipe, const YDPoint2D& local, bool secondPass) {
  return Tools::DistanceAlongPath(pipe.GetPath(), local, secondPass ? 2 : 1);
}

// a <= b loosely (a < b clearly is the module's own Data::ClearlyBelow).
bool LooselyBelow(double a, double b) { return a < b || Data::NearlyEqual(a, b); }

}  // namespace

}  // namespace Irrigation::Extensions

namespace Irrigation::Data {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

using Records = CObjConnected::CrossingList;

void CObjPipe::SetCrossingRegions(const YDPolygon2D& path, CrossingList& records) {
  std::vector<std::pair<double, size_t>> order;
  for (size_t i = 0; i < records.size(); ++i)
    order.emplace_back(Tools::DistanceAlongPath(path, records[i].point, records[i].isSecondPass ? 2 : 1), i);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < order.size(); ++k) {
    Data::SPipeCrossing& r = records[order[k].second];
    if (k + 1 == order.size()) {
      r.regionEnd = path.GetLength();
      r.regionEndAtVertex = true;
      continue;
    }
    YDPoint2D at;
    ptrdiff_t a = -1, b = -1;
    if (!path.PointAtDistance(order[k].first, at, a) || !path.PointAtDistance(order[k + 1].first, at, b)) continue;
    if (a == b) {
      r.regionEnd = (order[k].first + order[k + 1].first) / 2;
      r.regionEndAtVertex = false;
    } else {
      r.regionEnd = path.GetLengthBetween(0, size_t((a + b) / 2 + 1));
      r.regionEndAtVertex = true;
    }
  }
}

bool CObjPipe::FindCrossingRecord(int32_t refNumber, const YDPoint2D& point, bool secondPass,
                                  SPipeCrossing& out) const {
  Records records;
  if (!GetCrossings(refNumber, records)) return false;
  const bool own = refNumber == GetRefNumber();
  for (const SPipeCrossing& r : records) {
    if (!r.point.IsNear(point, Extensions::kSameCrossing)) continue;
    if (own && r.isSecondPass != secondPass) continue;
    out = r;
    return true;
  }
  return false;
}

std::vector<SCrossingPair> CObjPipe::PairCrossings(const Records& a, const Records& b) const {
  std::vector<SCrossingPair> pairs;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) pairs.push_back({a[i], b[i]});
  std::stable_sort(pairs.begin(), pairs.end(), [](const SCrossingPair& x, const SCrossingPair& y) {
    return x.first.regionEnd < y.first.regionEnd;
  });
  return pairs;
}

void CObjPipe::InheritCrossing(double stationP, double stationQ, const std::vector<SCrossingPair>& pairsP,
                               const std::vector<SCrossingPair>& pairsQ, SPipeCrossing& recordP,
                               SPipeCrossing& recordQ) const {
  const size_t count = std::min(pairsP.size(), pairsQ.size());
  if (!count) return;
  auto fromP = [&](size_t k) { recordP = pairsP[k].first, recordQ = pairsP[k].second; };
  auto fromQ = [&](size_t k) { recordP = pairsQ[k].second, recordQ = pairsQ[k].first; };
  auto passed = [](const SPipeCrossing& r, double station) {
    return r.regionEndAtVertex && Data::ClearlyBelow(r.regionEnd, station);
  };
  for (size_t i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    const size_t k = last ? i : i + 1;
    if (passed(pairsP[i].first, stationP)) {
      if (last || Extensions::LooselyBelow(stationP, pairsP[i + 1].first.regionEnd)) return fromP(k);
      continue;
    }
    if (passed(pairsQ[i].first, stationQ) && (last || Extensions::LooselyBelow(stationQ, pairsQ[i + 1].first.regionEnd)))
      return fromQ(k);
  }
  if (passed(pairsP[0].first, stationP)) return fromP(count - 1);
  if (passed(pairsQ[0].first, stationQ)) return fromQ(count - 1);
  if (pairsP[0].first.regionEndAtVertex) return fromP(0);
  if (pairsQ[0].first.regionEndAtVertex) return fromQ(0);
  if (Data::ClearlyBelow(pairsP[0].first.regionEnd, stationP)) return fromP(0);
  if (Data::ClearlyBelow(pairsQ[0].first.regionEnd, stationQ)) return fromQ(0);
  fromP(0);
}

void CObjPipe::MatchCrossings(const std::vector<SCrossingPoint>& points, CObjPipe& q, Records& recordsP,
                              Records& recordsQ) {
  CObjPipe& p = *this;
  recordsP.clear();
  recordsQ.clear();
  const int32_t nP = p.GetRefNumber(), nQ = q.GetRefNumber();
  const bool self = &p == &q || nP == nQ;
  Records oldP, oldQ;
  std::vector<SCrossingPair> pairsP, pairsQ;
  if (p.GetCrossings(nQ, oldP) && q.GetCrossings(nP, oldQ)) {
    pairsP = PairCrossings(oldP, oldQ);
    pairsQ = PairCrossings(oldQ, oldP);
  }
  const YDFC::Math::YDTransformMatrix mP = p.GetMatrix(), mQ = q.GetMatrix();
  for (const SCrossingPoint& c : points) {
    const YDPoint2D sP = c.point;
    const YDPoint2D sQ = self ? c.point : mQ.InverseTransformPoint2D(mP.TransformPoint2D(c.point));
    SPipeCrossing rP, rQ;
    const bool found = p.FindCrossingRecord(nQ, sP, c.isSecondPass, rP) &&
                       q.FindCrossingRecord(nP, sQ, !c.isSecondPass, rQ);
    if (!found) {
      rP.isHidden = c.isSecondPass, rP.jumpRadius = 0, rP.isSecondPass = c.isSecondPass;
      rQ.isHidden = true, rQ.jumpRadius = 0, rQ.isSecondPass = false;
      const double stationP = Extensions::StationOf(p, sP, c.isSecondPass);
      const double stationQ = Extensions::StationOf(q, sQ, self && c.isSecondPass);
      if (!pairsP.empty()) InheritCrossing(stationP, stationQ, pairsP, pairsQ, rP, rQ);
    }
    SPipeCrossing a, b;
    a.point = sP, a.isHidden = rP.isHidden, a.jumpRadius = rP.jumpRadius, a.jumpDirection = rP.jumpDirection,
    a.isSecondPass = rP.isSecondPass;
    b.point = sQ, b.isHidden = rQ.isHidden, b.jumpRadius = rQ.jumpRadius, b.jumpDirection = rQ.jumpDirection,
    b.isSecondPass = rQ.isSecondPass;
    recordsP.push_back(a);
    recordsQ.push_back(b);
  }
  p.SetCrossingRegions(recordsP);
  q.SetCrossingRegions(recordsQ);
}

}  // namespace Irrigation::Data

namespace Irrigation::Extensions {

namespace {

// Sets a crossed object's records on a pipe, listing it when it was not.
// Each pipe is asked about its own list: the other pipe's list is no guide,
// since the two can differ (a record written by an older search, or damaged),
// and appending a crossed object a pipe lists already would put its records
// in twice, numbering every later crossing wrongly.
void PutCrossings(Data::CObjConnected& pipe, int32_t other, const Records& records) {
  const auto& crossed = pipe.GetCrossedObjects();
  if (std::find(crossed.begin(), crossed.end(), other) == crossed.end())
    pipe.AddCrossings(other, records);
  else
    pipe.SetCrossings(other, records);
}

bool Lists(const Data::CObjConnected& pipe, int32_t other) {
  const auto& crossed = pipe.GetCrossedObjects();
  return std::find(crossed.begin(), crossed.end(), other) != crossed.end();
}

}  // namespace

namespace {

// One step of a pipe's search: the pipe against one other pipe o (its
// crossings computed only when test is set). A new or moved crossing is
// matched on both; a pipe no longer crossed loses the records on both. The
// other's record comes from recordOf(handle) (read when first needed);
// listsSelf(handle) tells whether it lists this pipe; changedOther(handle)
// is called before the other's record is first changed; cross(hits) gives
// the world points where the two paths meet. Answers whether this pipe's
// record changed.
template <class Cross, class RecordOf, class ListsSelf, class ChangedOther>
bool UpdateAgainst(Data::CObjPipe& pipe, const SPipePath& path, const YDFC::Math::YDTransformMatrix& m,
                   const SPipePath& o, bool test, Cross&& cross, std::vector<YDPoint2D>& hits,
                   RecordOf&& recordOf, ListsSelf&& listsSelf, ChangedOther&& changedOther,
                   std::vector<KDObjectHandle>* touched) {
  auto touch = [&](KDObjectHandle h) {
    if (touched && std::find(touched->begin(), touched->end(), h) == touched->end()) touched->push_back(h);
  };
  const int32_t self = pipe.GetRefNumber();
  std::vector<SCrossingPoint> points;
  if (test) {
    cross(hits);
    for (const YDPoint2D& at : hits)
      if (!AtAnEnd(path, at) && !AtAnEnd(o, at)) points.push_back({m.InverseTransformPoint2D(at), false});
  }
  const int32_t other = o.id ? o.id : Data::CObjConnected::GetObjectRefNumber(o.handle);
  if (points.empty()) {
    const bool mine = Lists(pipe, other);
    // Only a record that lists this pipe is read whole.
    if (!listsSelf(o.handle)) {
      if (mine) pipe.RemoveCrossings(other);
      return mine;
    }
    touch(o.handle);
    changedOther(o.handle);
    recordOf(o.handle).RemoveCrossings(self);
    if (mine) pipe.RemoveCrossings(other);
    return mine;
  }
  Data::CObjPipe& theirs = recordOf(o.handle);
  Records onPipe, onOther;
  pipe.MatchCrossings(points, theirs, onPipe, onOther);
  touch(o.handle);
  changedOther(o.handle);
  PutCrossings(theirs, self, onOther);
  PutCrossings(pipe, other, onPipe);
  return true;
}

// The path's crossings with itself: each point met twice, the first
// passage shown and the second hidden. With the path's world polygon object
// (world), the host's geometry service tells whether the path crosses
// itself; without it (the search over all pipes), its own
// self-intersections do. Answers whether the record changed.
bool UpdateSelfCrossings(Data::CObjPipe& pipe, KDObjectHandle world = nullptr) {
  std::vector<YDPoint2D> selfPoints;
  YDPolygon2D own = pipe.GetPath();
  std::vector<SCrossingPoint> points;
  // A path crosses itself when it meets itself away from its vertices (its
  // ends among them); then every self-intersection is a crossing of its two
  // passages.
  std::vector<YDPoint2D> away;
  const bool meetsItself = !world || pipe.IntersectWithPath(YDFC::YDObjects::YDObject(world), away, true);
  if (meetsItself && own.GetSelfIntersections(selfPoints, false)) {
    const bool crossesItself =
        world || std::any_of(selfPoints.begin(), selfPoints.end(), [&own](const YDPoint2D& x) {
          for (size_t i = 0; i < own.GetVertexCount(); ++i)
            if (x.IsNear(own.GetVertexAt(i), kJointTolerance)) return false;
          return true;
        });
    if (crossesItself)
      for (const YDPoint2D& x : selfPoints) {
        points.push_back({x, false});
        points.push_back({x, true});
      }
  }
  if (points.empty()) return pipe.RemoveCrossings(pipe.GetRefNumber());
  Records mine, discarded;
  pipe.MatchCrossings(points, pipe, mine, discarded);
  PutCrossings(pipe, pipe.GetRefNumber(), mine);
  return true;
}

// A crossed pipe that the document no longer holds is never met by the
// walk, and its records would keep a jump drawn over nothing: they go.
// Answers whether any went.
bool DropDeletedCrossings(Data::CObjPipe& pipe) {
  bool dropped = false;
  for (int32_t other : std::vector<int32_t>(pipe.GetCrossedObjects()))
    if (other != pipe.GetRefNumber() && !gSDK->GetObjectByIndex(other)) dropped |= pipe.RemoveCrossings(other);
  return dropped;
}

bool Searches(const Data::CObjPipe& pipe) {
  return !pipe.GetNeighbourFlag() && !pipe.GetCrossingsFrozen() && pipe.HasPolygonPath();
}

}  // namespace

std::vector<SPipeCrossing> FindCrossings(Data::CObjPipe& pipe, std::vector<KDObjectHandle>* touched) {
  std::vector<Data::SJumpCandidate> visible;
  std::vector<KDObjectHandle> affected;
  const bool searched = Searches(pipe);
  pipe.UpdateCrossings(visible, affected);
  if (touched) touched->insert(touched->end(), affected.begin(), affected.end());
  if (searched) pipe.Save();
  return Shown(ReadCrossings(pipe));
}

void FindAllCrossings() {
  // Every pipe in document order as its own regeneration would search, the
  // pairs whose boxes meet found by one sweep; each record is read once,
  // kept while the pipes are searched and written once at the end.
  std::vector<SPipePath> all = ReadPipePaths();
  const size_t count = all.size();
  std::vector<WorldPt> points;
  size_t total = 0;
  for (const SPipePath& p : all) total += p.count;
  points.reserve(total);
  for (SPipePath& p : all) points.insert(points.end(), p.points.begin(), p.points.end());
  for (size_t i = 0, at = 0; i < count; at += all[i].count, ++i) {
    all[i].given = points.data() + at;
    all[i].points = {};
  }
  std::vector<YDFC::Math::Sweep::Box> boxes;
  boxes.reserve(count);
  std::map<KDObjectHandle, size_t> indexOf;
  for (size_t i = 0; i < count; ++i) {
    boxes.push_back(all[i].box);
    all[i].id = Data::CObjConnected::GetObjectRefNumber(all[i].handle);
    indexOf.emplace(all[i].handle, i);
  }
  // The partners of each pipe whose boxes meet its own, in document order:
  // pipe i's are partners[first[i]] up to partners[first[i + 1]].
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  const bool swept = YDFC::Math::Sweep::ForEachMeetingPairUnordered(boxes, [&](uint32_t a, uint32_t b) {
    pairs.emplace_back(a, b);
    return false;
  });
  std::vector<size_t> first(count + 1, 0);
  for (const auto& [a, b] : pairs) ++first[a + 1], ++first[b + 1];
  for (size_t i = 0; i < count; ++i) first[i + 1] += first[i];
  std::vector<uint32_t> partners(first[count]);
  {
    std::vector<size_t> next(first.begin(), first.end() - 1);
    for (const auto& [a, b] : pairs) partners[next[a]++] = b, partners[next[b]++] = a;
  }
  pairs = {};
  for (size_t i = 0; i < count; ++i) std::sort(partners.begin() + first[i], partners.begin() + first[i + 1]);

  std::vector<std::unique_ptr<Data::CObjPipe>> records(count);
  std::vector<char> changed(count, 0), recorded(count, 0);
  auto record = [&](size_t i) -> Data::CObjPipe& {
    if (!records[i]) records[i] = std::make_unique<Data::CObjPipe>(all[i].handle);
    return *records[i];
  };
  Tools::CPathCrosser crosser;
  std::vector<YDPoint2D> hits;
  for (size_t i = 0; i < count; ++i) {
    Data::CObjPipe& pipe = record(i);
    if (!Searches(pipe)) continue;
    const int32_t self = pipe.GetRefNumber();
    const YDFC::Math::YDTransformMatrix m = pipe.GetMatrix();
    auto recordOf = [&](KDObjectHandle h) -> Data::CObjPipe& { return record(indexOf.at(h)); };
    auto listsSelf = [&](KDObjectHandle h) {
      const size_t j = indexOf.at(h);
      return records[j] ? Lists(*records[j], self) : Data::CObjConnected::StoredCrossedObjectsHold(h, self);
    };
    auto changedOther = [&](KDObjectHandle h) {
      const size_t j = indexOf.at(h);
      // A pipe changed by another's search is recorded for undo as that
      // search records it.
      if (!recorded[j]) gSDK->RecordObjectBeforeChange(h);
      recorded[j] = changed[j] = 1;
    };
    std::set<size_t> met;
    auto against = [&](size_t j, bool test) {
      if (j == i || !met.insert(j).second) return;
      auto cross = [&](std::vector<YDPoint2D>& out) {
        crosser.Cross(all[i].given, all[i].count, all[j].given, all[j].count, out);
      };
      if (UpdateAgainst(pipe, all[i], m, all[j], test, cross, hits, recordOf, listsSelf, changedOther, nullptr))
        changed[i] = 1;
    };
    if (swept) {
      for (size_t k = first[i]; k < first[i + 1]; ++k) against(partners[k], true);
    } else {
      for (size_t j = 0; j < count; ++j) against(j, true);
    }
    // The pipes it has records with whose boxes no longer meet its own.
    for (int32_t other : std::vector<int32_t>(pipe.GetCrossedObjects())) {
      if (other == self) continue;
      KDObjectHandle h = gSDK->GetObjectByIndex(other);
      auto found = h ? indexOf.find(h) : indexOf.end();
      if (found != indexOf.end()) against(found->second, false);
    }
    if (UpdateSelfCrossings(pipe) | DropDeletedCrossings(pipe)) changed[i] = 1;
  }
  for (size_t i = 0; i < count; ++i)
    if (changed[i] && records[i]) records[i]->Save();
}

}  // namespace Irrigation::Extensions

namespace Irrigation::Data {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

KDObjectHandle CObjPipe::MakeWorldPathObject() const {
  YDPolygon2D world;
  PathOnly(GetHandle(), world);
  if (world.GetVertexCount() == 0) return nullptr;
  return YDFC::YDObjects::YDPolygon2DObj(world).GetHandle();
}

bool CObjPipe::IntersectWithPath(const YDFC::YDObjects::YDObject& first, std::vector<YDPoint2D>& points,
                                 bool excludeVertices) const {
  points.clear();
  const KDObjectHandle path = MakeWorldPathObject();
  if (!path) return false;
  // The pipe record's account calls this GetObjectIntersections; the path
  // geometry's own account names it FindCrossings, and its name holds.
  Tools::FindCrossings(first.GetHandle(), path, points, excludeVertices);
  gSDK->DeleteObject(path, false);
  return !points.empty();
}

void CObjPipe::UpdateCrossings(std::vector<SJumpCandidate>& visible, std::vector<KDObjectHandle>& affectedPipes) {
  using namespace Extensions;
  visible.clear();
  affectedPipes.clear();
  if (Searches(*this)) Search(affectedPipes);
  // The visible list: every shown record with its global crossing index
  // and its station, in index order.
  const YDPolygon2D& path = GetPath();
  int64_t index = 0;
  for (int32_t other : fCrossed) {
    auto found = fCrossings.find(other);
    if (found == fCrossings.end()) continue;
    for (const SPipeCrossing& r : found->second) {
      const int64_t at = index++;
      if (r.isHidden) continue;
      SJumpCandidate c;
      static_cast<SPipeCrossing&>(c) = r;
      c.crossingIndex = at;
      c.station = Tools::DistanceAlongPath(path, r.point, r.isSecondPass ? 2 : 1);
      visible.push_back(c);
    }
  }
}

void CObjPipe::Search(std::vector<KDObjectHandle>& affectedPipes) {
  using namespace Extensions;
  CObjPipe& pipe = *this;
  std::vector<KDObjectHandle>* touched = &affectedPipes;
  const int32_t self = pipe.GetRefNumber();
  const SPipePath path = ReadPipePath(pipe.GetHandle());
  // Every other pipe of the document; one whose box does not meet this
  // one's has no crossing with it, and loses those it had.
  std::vector<SPipePath> all = ReadPipePaths();
  std::set<KDObjectHandle> seen;
  const bool finite = YDFC::Math::Sweep::IsFinite(path.box);
  const YDFC::Math::YDTransformMatrix m = pipe.GetMatrix();
  // The path as a temporary polygon object in world coordinates, which the
  // other pipes' paths are crossed with.
  const KDObjectHandle world = MakeWorldPathObject();
  std::vector<YDPoint2D> hits;
  bool changed = false;
  // The others in document order, each read and written as the search
  // meets it: a pipe the host names twice sees its first answer.
  seen.clear();
  for (SPipePath& o : all) {
    if (o.handle == pipe.GetHandle() || !seen.insert(o.handle).second) continue;
    std::unique_ptr<CObjPipe> theirs;
    auto recordOf = [&](KDObjectHandle h) -> CObjPipe& {
      if (!theirs) theirs = std::make_unique<CObjPipe>(h);
      return *theirs;
    };
    auto listsSelf = [&](KDObjectHandle h) { return CObjConnected::StoredCrossedObjectsHold(h, self); };
    bool otherChanged = false;
    auto changedOther = [&](KDObjectHandle h) {
      if (!otherChanged) gSDK->RecordObjectBeforeChange(h);
      otherChanged = true;
    };
    const bool test = world && (!finite || !YDFC::Math::Sweep::IsFinite(o.box) || Meet(path.box, o.box));
    auto cross = [&](std::vector<YDPoint2D>& out) {
      recordOf(o.handle).IntersectWithPath(YDFC::YDObjects::YDObject(world), out, false);
    };
    changed |= UpdateAgainst(pipe, path, m, o, test, cross, hits, recordOf, listsSelf, changedOther, touched);
    if (otherChanged && theirs) theirs->Save();
  }
  changed |= UpdateSelfCrossings(pipe, world) | DropDeletedCrossings(pipe);
  if (world) gSDK->DeleteObject(world, false);
  // This pipe is saved by its caller, once its jumps are built.
  (void)changed;
}

}  // namespace Irrigation::Data
