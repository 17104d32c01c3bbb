#include "network/Crossings.h"

#include <algorithm>
#include <cmath>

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

constexpr int32_t kCrossingsItem = 5;
constexpr int32_t kCrossingFields = 5;  // other, x, y, hidden, distance
constexpr double kSamePoint = 1e-7;
// The jump shape of each crossing (parallel to the crossings): direction x,
// y and radius; and the stored jumps: crossing x, y, handle x, y, distance.
constexpr int32_t kJumpShapesItem = 7;
constexpr int32_t kJumpShapeFields = 3;
constexpr int32_t kStoredJumpsItem = 8;
constexpr int32_t kStoredJumpFields = 5;

bool AtAnEnd(const YDPolygon2D& p, const YDPoint2D& at) {
  const size_t n = p.GetVertexCount();
  return n && (p.GetVertexAt(0).IsNear(at, kSamePoint) || p.GetVertexAt(n - 1).IsNear(at, kSamePoint));
}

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

std::vector<SPipeCrossing> ReadCrossings(KDObjectHandle pipe) {
  std::vector<SPipeCrossing> out;
  CTaggedDatamark mark = CTaggedDataContainer(pipe, Data::kNetworkDataTag).GetTag(YDFC::Tools::kTaggedDataReal, kCrossingsItem);
  const int64_t n = mark.GetSize() / kCrossingFields;
  CTaggedDatamark shapes =
      CTaggedDataContainer(pipe, Data::kNetworkDataTag).GetTag(YDFC::Tools::kTaggedDataReal, kJumpShapesItem);
  const int64_t shaped = shapes.GetSize() / kJumpShapeFields;
  for (int64_t i = 0; i < n; ++i) {
    const int32_t at = int32_t(i * kCrossingFields);
    SPipeCrossing c;
    // The index comes from stored data: one that is no object index is none.
    const double other = mark.GetDoubleAt(at);
    c.other = (other >= 1 && other <= 2147483647.0) ? int32_t(other) : 0;
    c.point = YDPoint2D(mark.GetDoubleAt(at + 1), mark.GetDoubleAt(at + 2));
    c.hidden = mark.GetDoubleAt(at + 3) != 0;
    c.distance = mark.GetDoubleAt(at + 4);
    if (i < shaped) {
      const int32_t j = int32_t(i * kJumpShapeFields);
      const YDPoint2D direction(shapes.GetDoubleAt(j), shapes.GetDoubleAt(j + 1));
      const double radius = shapes.GetDoubleAt(j + 2);
      // A stored shape that is not a number is no shape.
      if (std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(radius) && radius > 0) {
        c.jumpDirection = direction;
        c.jumpRadius = radius;
      }
    }
    // A crossing with an object that is gone is dropped.
    if (c.other > 0 && gSDK->GetObjectByIndex(c.other)) out.push_back(c);
  }
  return out;
}

void WriteCrossings(KDObjectHandle pipe, const std::vector<SPipeCrossing>& crossings) {
  CTaggedDataContainer data(pipe, Data::kNetworkDataTag);
  if (crossings.empty()) {
    data.RemoveTag(kCrossingsItem);
    data.RemoveTag(kJumpShapesItem);
    return;
  }
  CTaggedDatamark shapes = data.CreateRealTag(kJumpShapesItem, int32_t(crossings.size()) * kJumpShapeFields);
  for (size_t i = 0; i < crossings.size(); ++i) {
    const int32_t at = int32_t(i) * kJumpShapeFields;
    shapes.SetDoubleAt(at, crossings[i].jumpDirection.x);
    shapes.SetDoubleAt(at + 1, crossings[i].jumpDirection.y);
    shapes.SetDoubleAt(at + 2, crossings[i].jumpRadius);
  }
  CTaggedDatamark mark = data.CreateRealTag(kCrossingsItem, int32_t(crossings.size()) * kCrossingFields);
  for (size_t i = 0; i < crossings.size(); ++i) {
    const int32_t at = int32_t(i) * kCrossingFields;
    mark.SetDoubleAt(at, crossings[i].other);
    mark.SetDoubleAt(at + 1, crossings[i].point.x);
    mark.SetDoubleAt(at + 2, crossings[i].point.y);
    mark.SetDoubleAt(at + 3, crossings[i].hidden ? 1 : 0);
    mark.SetDoubleAt(at + 4, crossings[i].distance);
  }
}

std::vector<SStoredJump> ReadStoredJumps(KDObjectHandle pipe) {
  std::vector<SStoredJump> out;
  CTaggedDatamark mark =
      CTaggedDataContainer(pipe, Data::kNetworkDataTag).GetTag(YDFC::Tools::kTaggedDataReal, kStoredJumpsItem);
  const int64_t n = mark.GetSize() / kStoredJumpFields;
  for (int64_t i = 0; i < n; ++i) {
    const int32_t at = int32_t(i * kStoredJumpFields);
    SStoredJump j;
    j.crossing = YDPoint2D(mark.GetDoubleAt(at), mark.GetDoubleAt(at + 1));
    j.handle = YDPoint2D(mark.GetDoubleAt(at + 2), mark.GetDoubleAt(at + 3));
    j.distance = mark.GetDoubleAt(at + 4);
    // Stored points come from documents: one that is not a number is none.
    if (std::isfinite(j.crossing.x) && std::isfinite(j.crossing.y) && std::isfinite(j.handle.x) &&
        std::isfinite(j.handle.y) && std::isfinite(j.distance))
      out.push_back(j);
  }
  return out;
}

void WriteStoredJumps(KDObjectHandle pipe, const std::vector<SStoredJump>& jumps) {
  CTaggedDataContainer data(pipe, Data::kNetworkDataTag);
  if (jumps.empty()) {
    data.RemoveTag(kStoredJumpsItem);
    return;
  }
  CTaggedDatamark mark = data.CreateRealTag(kStoredJumpsItem, int32_t(jumps.size()) * kStoredJumpFields);
  for (size_t i = 0; i < jumps.size(); ++i) {
    const int32_t at = int32_t(i) * kStoredJumpFields;
    mark.SetDoubleAt(at, jumps[i].crossing.x);
    mark.SetDoubleAt(at + 1, jumps[i].crossing.y);
    mark.SetDoubleAt(at + 2, jumps[i].handle.x);
    mark.SetDoubleAt(at + 3, jumps[i].handle.y);
    mark.SetDoubleAt(at + 4, jumps[i].distance);
  }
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

// A pipe as the crossing search sees it: its world path and the widened box
// of its vertices (the host's service joins the vertices with straight
// segments), read without the rest of its network data.
struct SPipePath {
  KDObjectHandle handle = nullptr;
  YDPolygon2D path;
  YDFC::Math::Sweep::Box box{};
};

SPipePath ReadPipePath(KDObjectHandle h) {
  SPipePath p;
  p.handle = h;
  Data::CObjConnected::PathOnly(h, p.path);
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

// The search of one pipe against the others given, in their document order:
// every new crossing recorded in both pipes. Pipes whose boxes do not meet
// this one's have no crossing with it and are left out by the callers; a
// box that is not finite is never left out.
std::vector<SPipeCrossing> CrossWith(Data::CObjPipe& pipe, const YDPolygon2D& path,
                                     const std::vector<const SPipePath*>& others,
                                     std::vector<KDObjectHandle>* touched) {
  std::vector<SPipeCrossing> mine = ReadCrossings(pipe.GetHandle());
  if (!pipe.GetNeighbourFlag() && !pipe.GetCrossingsFrozen()) {
    bool changed = false;
    for (const SPipePath* o : others) {
      const KDObjectHandle h = o->handle;
      if (h == pipe.GetHandle()) continue;
      const YDPolygon2D& otherPath = o->path;
      const int32_t otherId = gSDK->GetObjectInternalIndex(h);
      std::vector<SPipeCrossing> theirs;
      bool theirsRead = false, theirsChanged = false;
      for (const YDPoint2D& at : CrossPaths(path, otherPath)) {
        if (AtAnEnd(path, at) || AtAnEnd(otherPath, at)) continue;
        if (touched && std::find(touched->begin(), touched->end(), h) == touched->end()) touched->push_back(h);
        if (Known(mine, otherId, at)) continue;
        mine.push_back({at, otherId, false, DistanceAlong(path, at)});
        changed = true;
        if (!theirsRead) {
          theirs = ReadCrossings(h);
          theirsRead = true;
        }
        if (!Known(theirs, pipe.GetObjectId(), at)) {
          theirs.push_back({at, pipe.GetObjectId(), true, DistanceAlong(otherPath, at)});
          theirsChanged = true;
        }
      }
      if (theirsChanged) {
        gSDK->RecordObjectBeforeChange(h);
        WriteCrossings(h, theirs);
      }
    }
    if (changed) WriteCrossings(pipe.GetHandle(), mine);
  }
  std::vector<SPipeCrossing> shown;
  for (const SPipeCrossing& c : mine)
    if (!c.hidden) shown.push_back(c);
  return shown;
}

}  // namespace

std::vector<SPipeCrossing> FindCrossings(Data::CObjPipe& pipe, std::vector<KDObjectHandle>* touched) {
  std::vector<SPipePath> all;
  std::vector<const SPipePath*> others;
  const SPipePath self = ReadPipePath(pipe.GetHandle());
  if (!pipe.GetNeighbourFlag() && !pipe.GetCrossingsFrozen()) {
    all = ReadPipePaths(&self.box);
    const bool finite = YDFC::Math::Sweep::IsFinite(self.box);
    for (const SPipePath& o : all)
      if (!finite || !YDFC::Math::Sweep::IsFinite(o.box) || Meet(self.box, o.box)) others.push_back(&o);
  }
  return CrossWith(pipe, self.path, others, touched);
}

void FindAllCrossings() {
  const std::vector<SPipePath> all = ReadPipePaths();
  std::vector<YDFC::Math::Sweep::Box> boxes;
  boxes.reserve(all.size());
  for (const SPipePath& p : all) boxes.push_back(p.box);
  // The partners of each pipe, in document order, as the search of each
  // pipe against every other would meet them.
  std::vector<std::vector<uint32_t>> partners(all.size());
  const bool swept = YDFC::Math::Sweep::ForEachMeetingPair(boxes, [&](uint32_t a, uint32_t b) {
    partners[a].push_back(b);
    partners[b].push_back(a);
    return false;
  });
  for (size_t i = 0; i < all.size(); ++i) {
    std::vector<const SPipePath*> others;
    if (swept) {
      std::sort(partners[i].begin(), partners[i].end());
      for (uint32_t j : partners[i]) others.push_back(&all[j]);
    } else {
      for (const SPipePath& o : all) others.push_back(&o);
    }
    Data::CObjPipe pipe(all[i].handle);
    CrossWith(pipe, all[i].path, others, nullptr);
  }
}

}  // namespace Irrigation::Extensions
