// Polygon booleans by a node walk: both rings become linked chains, their
// crossings are spliced into both, nodes that must not appear are disabled
// and one walk collects the result ring.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "mathutils/mathutils.h"
#include "ydfc/math/SegmentSweep.h"

namespace MathUtils {

namespace {

CPolygonOperation::Node* AllocateNodes(size_t n) {
  if (n == 0) return nullptr;
  auto* nodes = static_cast<CPolygonOperation::Node*>(JD_AllocateMemory(gHostCallBack, n * sizeof(CPolygonOperation::Node)));
  if (nodes)
    for (size_t i = 0; i < n; ++i) nodes[i] = CPolygonOperation::Node{};
  return nodes;
}

void FreeNodes(CPolygonOperation::Node*& nodes) {
  if (nodes) JD_FreeMemory(gHostCallBack, nodes);
  nodes = nullptr;
}

bool EqualsAny(const WorldPt& x, std::initializer_list<WorldPt> pts) {
  for (const WorldPt& p : pts)
    if (ArePointsNearlyEqual(x, p)) return true;
  return false;
}

}  // namespace

CPolygonOperation::~CPolygonOperation() { Clear(); }

void CPolygonOperation::Clear() {
  FreeNodes(list1);
  FreeNodes(list2);
  FreeNodes(crossings);
  count1 = count2 = crossingCount = crossingCapacity = 0;
}

CPolygonOperation::Node* CPolygonOperation::GetNode(int list, size_t index) {
  switch (list) {
    case 0:
      return index < count1 ? &list1[index] : nullptr;
    case 1:
      return index < count2 ? &list2[index] : nullptr;
    case 2:
      return index < crossingCount ? &crossings[index] : nullptr;
    default:
      return nullptr;
  }
}

CPolygonOperation::Ref CPolygonOperation::Successor(Ref r, int chain) {
  const Node& n = At(r);
  if (chain == 1) {
    if (r.list != 1 && n.next1 >= 0) return Ref{0, n.next1};
    if (r.list != 1 && n.nextCrossing >= 0) return Ref{2, n.nextCrossing};
    return Ref{};
  }
  if (r.list != 0 && n.next2 >= 0) return Ref{1, n.next2};
  const int32_t c = r.list == 2 ? n.nextCrossing2 : n.nextCrossing;
  if (r.list != 0 && c >= 0) return Ref{2, c};
  return Ref{};
}

void CPolygonOperation::Build(const CPolygon3D& a, const CPolygon3D& b) {
  Clear();
  count1 = b.GetVertexCount();
  count2 = a.GetVertexCount();
  list1 = AllocateNodes(count1);
  list2 = AllocateNodes(count2);
  for (size_t j = 0; list1 && j < count1; ++j) {
    list1[j].id = int32_t(j);
    list1[j].next1 = int32_t((j + 1) % count1);
    list1[j].pt = b.GetVertex2D(j);
  }
  for (size_t k = 0; list2 && k < count2; ++k) {
    list2[k].id = int32_t(k);
    list2[k].next2 = int32_t((k + 1) % count2);
    list2[k].pt = a.GetVertex2D(k);
  }
  // Room for the usual number of crossings; the store grows when a pair of
  // rings crosses more often.
  crossingCapacity = 2 * (count1 + count2);
  crossings = AllocateNodes(crossingCapacity);
  if (!crossings) crossingCapacity = 0;
}

CPolygonOperation::Ref CPolygonOperation::AddCrossing(const WorldPt& pt) {
  if (crossingCount == crossingCapacity) {
    const size_t grown = crossingCapacity ? 2 * crossingCapacity : 8;
    Node* bigger = AllocateNodes(grown);
    if (!bigger) return Ref{};
    if (crossingCount) std::memcpy(static_cast<void*>(bigger), crossings, crossingCount * sizeof(Node));
    FreeNodes(crossings);
    crossings = bigger;
    crossingCapacity = grown;
  }
  Node& n = crossings[crossingCount];
  n = Node{};
  n.id = int32_t(crossingCount);
  n.pt = pt;
  return Ref{2, int32_t(crossingCount++)};
}

CPolygonOperation::Splicing CPolygonOperation::Splice(Ref q, Ref r, Ref s, Ref p) {
  WorldPt x;
  const WorldPt rp = At(r).pt, sp = At(s).pt, qp = At(q).pt, pp = At(p).pt;
  if (!IntersectSegments(rp, sp, qp, pp, &x) || EqualsAny(x, {rp, sp, qp, pp})) return Splicing::kNone;
  const Ref n = AddCrossing(x);
  if (n.list < 0) return Splicing::kFull;
  Node& nn = At(n);
  Node& qn = At(q);
  if (qn.next1 >= 0)
    nn.next1 = qn.next1;
  else
    nn.nextCrossing = qn.nextCrossing;
  qn.nextCrossing = n.index;
  qn.next1 = -1;
  Node& rn = At(r);
  int32_t& rCross = r.list == 2 ? rn.nextCrossing2 : rn.nextCrossing;
  if (rn.next2 >= 0)
    nn.next2 = rn.next2;
  else
    nn.nextCrossing2 = rCross;
  rCross = n.index;
  rn.next2 = -1;
  return Splicing::kSpliced;
}

namespace {

using YDFC::Math::Sweep::Box;

Box BoxOf(const WorldPt& s, const WorldPt& t) {
  return Box{std::min(s.x, t.x), std::max(s.x, t.x), std::min(s.y, t.y), std::max(s.y, t.y)};
}
Box Widened(const Box& b) { return YDFC::Math::Sweep::Widened(b.minX, b.maxX, b.minY, b.maxY); }
bool Holds(const Box& b, const WorldPt& p) { return p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY; }

}  // namespace

// The scan takes list 1's chain edge by edge and, for each, the first edge
// of list 2's chain (in chain order) that it crosses; after a crossing the
// shortened edge is scanned again. Only edges whose widened boxes meet can
// cross, so each edge of list 1 scans the list-2 edges whose boxes meet its
// own, in chain order, with the crossings already spliced into them: the
// same first crossing as a scan of the whole chain, found among a few.
// Crossings lie on both edges within the widening; the boxes of the pairing
// are widened twice, so that the pieces of an edge between its crossings
// stay within it. A crossing that strays outside (or boxes that are not
// finite) sends the rest of the scan over the whole chain.
void CPolygonOperation::FindCrossings() {
  if (!list1 || !list2) return;
  std::vector<Box> near1(count1), near2(count2), boxes;
  boxes.reserve(count1 + count2);
  for (size_t j = 0; j < count1; ++j) {
    near1[j] = Widened(BoxOf(list1[j].pt, list1[(j + 1) % count1].pt));
    boxes.push_back(Widened(near1[j]));
  }
  for (size_t k = 0; k < count2; ++k) {
    near2[k] = Widened(BoxOf(list2[k].pt, list2[(k + 1) % count2].pt));
    boxes.push_back(Widened(near2[k]));
  }
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  bool everyPair = fEveryPair || count1 + count2 > UINT32_MAX;
  if (!everyPair)
    everyPair = !YDFC::Math::Sweep::ForEachMeetingPair(boxes, [&](uint32_t a, uint32_t b) {
      if ((a < count1) != (b < count1)) pairs.emplace_back(std::min(a, b), uint32_t(std::max(a, b) - count1));
      return false;
    });
  std::sort(pairs.begin(), pairs.end());
  std::vector<size_t> first(count1 + 1, 0);
  for (const auto& pr : pairs) ++first[pr.first + 1];
  for (size_t j = 0; j < count1; ++j) first[j + 1] += first[j];

  Ref q{0, 0};
  size_t j = 0;  // the list-1 edge that q's edge is a piece of
  for (;;) {
    bool inserted = false;
    if (everyPair) {
      Ref r{1, 0};
      for (;;) {
        const Ref p = Successor(q, 1), s = Successor(r, 2);
        if (p.list < 0 || s.list < 0) break;
        const Splicing spliced = Splice(q, r, s, p);
        if (spliced == Splicing::kFull) return;
        if (spliced == Splicing::kSpliced) {
          inserted = true;
          break;
        }
        if (s.list == 1 && s.index == 0) break;
        r = s;
      }
    } else {
      const Ref p = Successor(q, 1);
      for (size_t c = first[j]; p.list >= 0 && c < first[j + 1] && !inserted; ++c) {
        const uint32_t k = pairs[c].second;
        for (Ref r{1, int32_t(k)};;) {
          const Ref s = Successor(r, 2);
          if (s.list < 0) break;
          const Splicing spliced = Splice(q, r, s, p);
          if (spliced == Splicing::kFull) return;
          if (spliced == Splicing::kSpliced) {
            inserted = true;
            const WorldPt& x = crossings[crossingCount - 1].pt;
            if (!Holds(near1[j], x) || !Holds(near2[k], x)) everyPair = true;
            break;
          }
          if (s.list == 1) break;
          r = s;
        }
      }
    }
    if (inserted) continue;
    const Ref p = Successor(q, 1);
    if (p.list < 0 || (p.list == 0 && p.index == 0)) break;
    q = p;
    if (p.list == 0) j = size_t(p.index);
  }
}

void CPolygonOperation::ReverseList1() {
  if (!list1) return;
  // The chain in order, then every link pointed back at its predecessor.
  std::vector<Ref> chain;
  Ref r{0, 0};
  do {
    chain.push_back(r);
    r = Successor(r, 1);
  } while (r.list >= 0 && !(r.list == 0 && r.index == 0) && chain.size() <= count1 + crossingCount);
  for (size_t i = 0; i < chain.size(); ++i) {
    const Ref pred = chain[(i + chain.size() - 1) % chain.size()];
    Node& n = At(chain[i]);
    if (pred.list == 0) {
      n.next1 = pred.index;
      n.nextCrossing = -1;
    } else {
      n.nextCrossing = pred.index;
      n.next1 = -1;
    }
  }
}

void CPolygonOperation::CollectContour(CPolygon3D& result, int list, size_t index) {
  result.ClearVertices();
  Node* n = GetNode(list, index);
  while (n && n->enabled) {
    result.AddVertex(n->pt);
    n->enabled = false;
    Node* next = nullptr;
    auto take = [&](int l, int32_t i) {
      if (next || i < 0) return;
      Node* c = GetNode(l, size_t(i));
      if (c && c->enabled) next = c;
    };
    take(0, n->next1);
    take(1, n->next2);
    take(2, n->nextCrossing);
    take(2, n->nextCrossing2);
    n = next;
  }
}

bool CPolygonOperation::Run(Kind kind, CPolygon3D& result, CPolygon3D& a, CPolygon3D& b, double tol) {
  if (a.GetVertexCount() == 0 || b.GetVertexCount() == 0) return false;
  const double sA = a.GetSignedArea(), sB = b.GetSignedArea();
  if (sB < 0 && sA >= 0)
    a.Reverse();
  else if (sB > 0 && sA <= 0)
    b.Reverse();
  Build(a, b);
  if (!list1 || !list2) return false;
  FindCrossings();
  if (kind == Kind::kSubtract) ReverseList1();
  const CInsideTest insideA(a, tol), insideB(b, tol);
  for (size_t j = 0; j < count1; ++j) {
    const bool inside = insideA.IsPointInside(list1[j].pt);
    if (kind == Kind::kUnite ? inside : !inside) list1[j].enabled = false;
  }
  size_t firstOutside = count2;
  for (size_t k = 0; k < count2; ++k) {
    const bool inside = insideB.IsPointInside(list2[k].pt);
    if (kind == Kind::kIntersect ? !inside : inside) list2[k].enabled = false;
    if (!inside && firstOutside == count2) firstOutside = k;
  }
  if (crossingCount == 0) return false;
  if (kind == Kind::kSubtract) {
    CollectContour(result, 1, firstOutside == count2 ? 0 : firstOutside);
  } else {
    size_t start = 0;
    // The start is the first crossing that goes on to a crossing in either
    // chain: both of its slots stand for the one successor slot of a node.
    for (size_t c = 0; c < crossingCount; ++c)
      if (crossings[c].nextCrossing >= 0 || crossings[c].nextCrossing2 >= 0) {
        start = c;
        break;
      }
    CollectContour(result, 2, start);
  }
  return true;
}

bool CPolygonOperation::Intersect(CPolygon3D& result, CPolygon3D a, CPolygon3D b, double tol) {
  return Run(Kind::kIntersect, result, a, b, tol);
}
bool CPolygonOperation::Unite(CPolygon3D& result, CPolygon3D a, CPolygon3D b, double tol) {
  return Run(Kind::kUnite, result, a, b, tol);
}
bool CPolygonOperation::Subtract(CPolygon3D& result, CPolygon3D a, CPolygon3D b, double tol) {
  return Run(Kind::kSubtract, result, a, b, tol);
}

bool IntersectPolygon3D(CPolygon3D& result, const CPolygon3D& a, const CPolygon3D& b, double tol) {
  CPolygonOperation op;
  return op.Intersect(result, a, b, tol);
}
bool UnitePolygon3D(CPolygon3D& result, const CPolygon3D& a, const CPolygon3D& b, double tol) {
  CPolygonOperation op;
  return op.Unite(result, a, b, tol);
}
bool SubtractPolygon3D(CPolygon3D& result, const CPolygon3D& a, const CPolygon3D& b, double tol) {
  CPolygonOperation op;
  return op.Subtract(result, a, b, tol);
}

void InsertPolygonCrossings(std::vector<WorldPt>& path, const std::vector<CPolygon3D*>& polygons) {
  if (path.size() < 2) return;
  size_t si = 0;
  while (si + 1 < path.size()) {
    size_t ei = si + 1;
    bool inserted = false;
    for (const CPolygon3D* poly : polygons) {
      const size_t n = poly->GetVertexCount();
      for (size_t j = 0; j < n; ++j) {
        WorldPt x;
        const WorldPt s = path[si], e = path[ei];
        if (!IntersectSegments(s, e, poly->GetVertex2D(j), poly->GetVertex2D((j + 1) % n), &x)) continue;
        if (ArePointsNearlyEqual(x, s) || ArePointsNearlyEqual(x, e)) continue;
        path.insert(path.begin() + long(ei), x);
        inserted = true;
        break;
      }
    }
    // Crossings found: the shortened segment is passed again, so crossings
    // nearer its start are found too; otherwise on to the next segment.
    if (!inserted) si = si + 1;
  }
}

}  // namespace MathUtils
