#include "network/Crossings.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "tools/PathGeometry.h"
#include "ydfc/math/SegmentSweep.h"
#include "ydfc/tools/TaggedData.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Tools::CTaggedDataContainer;
using YDFC::Tools::CTaggedDatamark;

namespace {

constexpr double kSamePoint = 1e-7;

double DistanceAlong(const YDPolygon2D& p, const YDPoint2D& at) {
  double walked = 0, best = 0, bestGap = 1e300;
  for (size_t i = 0; i + 1 < p.GetVertexCount(); ++i) {
    const YDPoint2D &a = p.GetVertexAt(i), &b = p.GetVertexAt(i + 1);
    const double len = a.DistanceTo(b);
    const double t = len > 0 ? std::clamp(((at.x - a.x) * (b.x - a.x) + (at.y - a.y) * (b.y - a.y)) / (len * len), 0.0, 1.0) : 0;
    const YDPoint2D foot(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    const double gap = foot.DistanceTo(at);
    if (gap < bestGap) {
      bestGap = gap;
      best = walked + t * len;
    }
    walked += len;
  }
  return best;
}

struct PipeList {
  std::vector<KDObjectHandle> pipes;
};
void CollectPipes(KDObjectHandle h, CallBackBlock*, void* env) {
  if (Data::IsPipeObject(h)) static_cast<PipeList*>(env)->pipes.push_back(h);
}

bool Known(const std::vector<SPipeCrossing>& list, int32_t other, const YDPoint2D& at) {
  for (const SPipeCrossing& c : list)
    if (c.other == other && c.point.IsNear(at, kSamePoint)) return true;
  return false;
}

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

void SetCrossingRegions(const YDPolygon2D& path, std::vector<Data::SPipeCrossing>& records) {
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
    SetCrossingRegions(pipe.GetPath(), groups[other]);
    pipe.AddCrossings(other, groups[other]);
  }
  pipe.Save();
}

void WriteCrossings(KDObjectHandle pipe, const std::vector<SPipeCrossing>& crossings) {
  Data::CObjPipe record(pipe);
  WriteCrossings(record, crossings);
}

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

std::vector<SHiddenCrossing> GetHiddenCrossings(KDObjectHandle pipe, double tolerance) {
  const std::vector<SStoredJump> jumps = ReadStoredJumps(pipe);
  const std::vector<SPipeCrossing> crossings = ReadCrossings(pipe);
  std::vector<SHiddenCrossing> hidden;
  for (size_t i = 0; i < crossings.size(); ++i) {
    const SPipeCrossing& c = crossings[i];
    if (!c.hidden) continue;
    bool covered = false;
    for (const SStoredJump& j : jumps)
      covered = covered || std::fabs(c.distance - j.distance) <= j.crossing.DistanceTo(j.handle);
    if (!covered) hidden.push_back({int32_t(i), c});
  }
  std::stable_sort(hidden.begin(), hidden.end(), [](const SHiddenCrossing& a, const SHiddenCrossing& b) {
    return a.crossing.distance < b.crossing.distance;
  });
  std::vector<SHiddenCrossing> kept;
  for (const SHiddenCrossing& h : hidden)
    if (kept.empty() || std::fabs(h.crossing.distance - kept.back().crossing.distance) >= tolerance) kept.push_back(h);
  return kept;
}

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
  return p.hasEnds && (p.start.IsNear(at, kSamePoint) || p.end.IsNear(at, kSamePoint));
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

// Every pipe of the document, or with a finite box given those the host's
// spatial query finds near it (a superset of the pipes whose boxes meet
// it), in document order.
std::vector<SPipePath> ReadPipePaths(const YDFC::Math::Sweep::Box* near = nullptr) {
  PipeList list;
  bool asked = false;
  if (near && YDFC::Math::Sweep::IsFinite(*near)) {
    WorldRect rect;
    rect.left = near->minX, rect.right = near->maxX, rect.bottom = near->minY, rect.top = near->maxY;
    asked = JD_ForEachObjectNear(gHostCallBack, 6, rect, &CollectPipes, &list);
  }
  if (!asked) JD_ForEachObject(gHostCallBack, 6, &CollectPipes, &list);
  std::vector<SPipePath> out;
  out.reserve(list.pipes.size());
  for (KDObjectHandle h : list.pipes) out.push_back(ReadPipePath(h));
  return out;
}

bool Meet(const YDFC::Math::Sweep::Box& a, const YDFC::Math::Sweep::Box& b) {
  return !(b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY);
}

SPipeCrossing Record(const YDPoint2D& at, int32_t other, bool hidden, double distance) {
  SPipeCrossing c;
  c.point = at;
  c.other = other;
  c.hidden = hidden;
  c.distance = distance;
  return c;
}

// The crossings of one pipe's path with another's: each new one added to
// the pipe's list (shown) and, unless already there, to the other's
// (hidden). Points where either path ends are joints, not crossings. The
// other's list is asked of theirs() only when a new crossing needs it;
// theirsChanged() is called when it got one. True when the pipe's list grew.
template <class Theirs, class TheirsChanged>
bool CrossPair(Tools::CPathCrosser& crosser, const SPipePath& self, int32_t selfId, const SPipePath& other,
               std::vector<SPipeCrossing>& mine, Theirs&& theirs, TheirsChanged&& theirsChanged,
               std::vector<KDObjectHandle>* touched, std::vector<YDPoint2D>& hits) {
  crosser.Cross(self.given, self.count, other.given, other.count, hits);
  bool changed = false;
  std::vector<SPipeCrossing>* list = nullptr;
  for (const YDPoint2D& at : hits) {
    if (AtAnEnd(self, at) || AtAnEnd(other, at)) continue;
    if (touched && std::find(touched->begin(), touched->end(), other.handle) == touched->end())
      touched->push_back(other.handle);
    if (Known(mine, other.id, at)) continue;
    mine.push_back(Record(at, other.id, false, DistanceAlong(self.path, at)));
    changed = true;
    if (!list) list = &theirs();
    if (!Known(*list, selfId, at)) {
      list->push_back(Record(at, selfId, true, DistanceAlong(other.path, at)));
      theirsChanged();
    }
  }
  return changed;
}

std::vector<SPipeCrossing> Shown(const std::vector<SPipeCrossing>& list) {
  std::vector<SPipeCrossing> shown;
  for (const SPipeCrossing& c : list)
    if (!c.hidden) shown.push_back(c);
  return shown;
}

}  // namespace

std::vector<SPipeCrossing> FindCrossings(Data::CObjPipe& pipe, std::vector<KDObjectHandle>* touched) {
  std::vector<SPipeCrossing> mine = ReadCrossings(pipe);
  if (pipe.GetNeighbourFlag() || pipe.GetCrossingsFrozen()) return Shown(mine);
  const SPipePath self = ReadPipePath(pipe.GetHandle());
  std::vector<SPipePath> all = ReadPipePaths(&self.box);
  const bool finite = YDFC::Math::Sweep::IsFinite(self.box);
  Tools::CPathCrosser crosser;
  std::vector<YDPoint2D> hits;
  bool changed = false;
  // The others in document order, each read and written as the search
  // meets it: a pipe the host names twice sees its first answer.
  for (SPipePath& o : all) {
    if (o.handle == pipe.GetHandle()) continue;
    if (finite && YDFC::Math::Sweep::IsFinite(o.box) && !Meet(self.box, o.box)) continue;
    o.id = Data::CObjConnected::GetObjectRefNumber(o.handle);
    std::vector<SPipeCrossing> theirs;
    bool theirsRead = false, theirsChanged = false;
    changed |= CrossPair(
        crosser, self, pipe.GetObjectId(), o, mine,
        [&]() -> std::vector<SPipeCrossing>& {
          if (!theirsRead) theirs = ReadCrossings(o.handle);
          theirsRead = true;
          return theirs;
        },
        [&] { theirsChanged = true; }, touched, hits);
    if (theirsChanged) {
      gSDK->RecordObjectBeforeChange(o.handle);
      WriteCrossings(o.handle, theirs);
    }
  }
  if (changed) WriteCrossings(pipe, mine);
  return Shown(mine);
}

void FindAllCrossings() {
  std::vector<SPipePath> all = ReadPipePaths();
  const size_t count = all.size();
  // The service's points of all pipes side by side, in document order as
  // the pipes' partners are met.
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
  for (SPipePath& p : all) {
    boxes.push_back(p.box);
    p.id = Data::CObjConnected::GetObjectRefNumber(p.handle);
  }
  // The partners of each pipe, in document order, as the search of each
  // pipe against every other would meet them: pipe i's are
  // partners[first[i]] up to partners[first[i + 1]].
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

  // Every pipe's list is read once, when the search first needs it, kept
  // here while the pipes are searched in document order, and written once
  // at the end when it changed: what the pipe-by-pipe search would leave.
  std::vector<std::vector<SPipeCrossing>> lists(count);
  std::vector<char> read(count, 0), changed(count, 0), crossedByOther(count, 0);
  auto list = [&](size_t i) -> std::vector<SPipeCrossing>& {
    if (!read[i]) lists[i] = ReadCrossings(all[i].handle);
    read[i] = 1;
    return lists[i];
  };
  Tools::CPathCrosser crosser;
  std::vector<YDPoint2D> hits;
  for (size_t i = 0; i < count; ++i) {
    // Only the flags of the pipe's record are needed here.
    bool neighbour = false, frozen = false;
    Data::CObjPipe::ReadCrossingFlags(all[i].handle, neighbour, frozen);
    if (neighbour || frozen) continue;
    std::vector<SPipeCrossing>& mine = list(i);
    auto cross = [&](size_t j) {
      if (all[j].handle == all[i].handle) return;
      if (CrossPair(
              crosser, all[i], all[i].id, all[j], mine, [&]() -> std::vector<SPipeCrossing>& { return list(j); },
              [&] { changed[j] = crossedByOther[j] = 1; }, nullptr, hits))
        changed[i] = 1;
    };
    if (swept) {
      for (size_t k = first[i]; k < first[i + 1]; ++k) cross(partners[k]);
    } else {
      for (size_t j = 0; j < count; ++j) cross(j);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (!changed[i]) continue;
    // A pipe changed by another's search is recorded for undo as that
    // search records it.
    if (crossedByOther[i]) gSDK->RecordObjectBeforeChange(all[i].handle);
    WriteCrossings(all[i].handle, lists[i]);
  }
}

}  // namespace Irrigation::Extensions
