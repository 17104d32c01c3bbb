// How two polygons lie to each other: edge intersections, containment,
// disjointness, overlap, and the points where their boundaries meet, split
// into crossings and touches. Each polygon's own closed flag decides whether
// its closing edge takes part.
#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/YDPolygon2D.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ydfc/math/SegmentSweep.h"

namespace YDFC::Math {

namespace {

// A contact at X between edge k of the other polygon (B) and edge j of this
// one (A): near the start or end of either.
struct Proximity {
  bool sA, eA, sB, eB;
  Proximity(const YDPoint2D& x, const YDLine2D& a, const YDLine2D& b, double eps)
      : sA(x.IsNear(a.GetStart(), eps)),
        eA(x.IsNear(a.GetEnd(), eps)),
        sB(x.IsNear(b.GetStart(), eps)),
        eB(x.IsNear(b.GetEnd(), eps)) {}
};

}  // namespace

bool YDPolygon2D::EdgesIntersect(const YDPolygon2D& other, double eps) const {
  if (vertices.empty() || other.vertices.empty()) return false;
  const size_t mine = PathEdgeCount();
  const size_t theirs = other.PathEdgeCount();
  auto meet = [&](size_t k, size_t j) {
    YDPoint2D x;
    return other.GetSegment(k).IntersectSegments(vertices[j].point, vertices[EdgeEnd(j)].point, x);
  };
  // Only edges whose widened boxes meet can intersect: the edges of both
  // polygons are swept together, and only pairs of one edge of each are
  // tested.
  std::vector<Sweep::Box> boxes;
  boxes.reserve(mine + theirs);
  auto add = [&](const YDPoint2D& s, const YDPoint2D& t) {
    boxes.push_back(Sweep::Widened(std::min(s.x, t.x), std::max(s.x, t.x), std::min(s.y, t.y), std::max(s.y, t.y)));
  };
  // The box index is the only link back to an edge: this polygon takes 0 to mine - 1, the other
  // follows. With mine = 4, the pair (5, 2) means edge 2 here and edge 1 of the other. Swapping
  // these two loops would break the decoding below.
  for (size_t j = 0; j < mine; ++j) add(vertices[j].point, vertices[EdgeEnd(j)].point);
  for (size_t k = 0; k < theirs; ++k) add(other.vertices[k].point, other.vertices[other.EdgeEnd(k)].point);
  bool found = false;
  const bool swept = mine + theirs <= UINT32_MAX && Sweep::ForEachMeetingPair(boxes, [&](size_t a, size_t b) {
    if ((a < mine) == (b < mine)) return false;
    const size_t j = a < mine ? a : b, k = (a < mine ? b : a) - mine;
    return found = meet(k, j);
  });
  if (swept) return found;
  for (size_t k = 0; k < theirs; ++k)
    for (size_t j = 0; j < mine; ++j)
      if (meet(k, j)) return true;
  return false;
}

// Vertex tests alone would miss two edges crossing mid-span, as in a plus sign, where no vertex
// lies on the other boundary; hence the edge test at the end. The vertex tests include the closing
// edge even of an open polygon.
bool YDPolygon2D::BoundariesMeet(const YDPolygon2D& other, double eps) const {
  for (const SVertex& v : other.vertices)
    if (IsPointOnBoundary(v.point, eps)) return true;
  for (const SVertex& v : vertices)
    if (other.IsPointOnBoundary(v.point, eps)) return true;
  return EdgesIntersect(other, eps);
}

// Vertices on the boundary count as contained, and an other polygon without vertices gives true.
bool YDPolygon2D::ContainsAllVertices(const YDPolygon2D& other, double eps) const {
  for (const SVertex& v : other.vertices)
    if (!IsPointInsideOrOnBoundary(v.point, eps)) return false;
  return true;
}

bool YDPolygon2D::ContainsAllVerticesEx(const YDPolygon2D& other, double eps) const {
  for (const SVertex& v : other.vertices) {
    int32_t edge = -1;
    YDPoint2D closest;
    if (!IsPointInsideOrOnBoundaryEx(v.point, edge, closest, eps)) return false;
  }
  return true;
}

// Vertices alone do not prove containment in a concave shape: in a U with arms at x 0 to 2 and 8
// to 10, an edge from (1,5) to (9,5) can have both ends inside yet cross the gap. The edge test
// catches that.
bool YDPolygon2D::ContainsPolygon(const YDPolygon2D& other, double eps) const {
  return !EdgesIntersect(other, eps) && ContainsAllVertices(other, eps);
}

// Vertices on the boundary do not count, because ClassifyPoint leaves inside false there. Edges
// are not examined, so true does not exclude an overlap.
bool YDPolygon2D::HasNoVertexInside(const YDPolygon2D& other, double eps) const {
  for (const SVertex& v : other.vertices)
    if (IsPointInside(v.point, eps)) return false;
  return true;
}

bool YDPolygon2D::IsDisjointFrom(const YDPolygon2D& other, double eps) const {
  if (EdgesIntersect(other, eps)) return false;
  for (const SVertex& v : other.vertices)
    if (IsPointInsideOrOnBoundary(v.point, eps)) return false;
  return true;
}

namespace {

// The two forms of EdgesCross differ only in their tolerances.
bool EdgesCrossWith(const YDPolygon2D& self, const YDPolygon2D& other, bool& separated, bool useEps, double eps) {
  // Stays true on the early returns and is cleared once an edge of self comes near the other's
  // box. A false result with separated cleared is therefore undecided: one polygon may still
  // contain the other, and the caller has to test points.
  separated = true;
  if (self.GetVertexCount() < 2 || other.GetVertexCount() < 2) return false;
  const YDRectangle2D mine = self.GetBoundingBox();
  const YDRectangle2D theirs = other.GetBoundingBox();
  if (useEps ? mine.IsDisjoint(theirs, eps) : mine.IsDisjoint(theirs)) return false;
  const double segmentEps = useEps ? eps : 1e-15;
  const size_t edgesA = self.IsClosed() ? self.GetVertexCount() : self.GetVertexCount() - 1;
  const size_t edgesB = other.IsClosed() ? other.GetVertexCount() : other.GetVertexCount() - 1;
  for (size_t j = 0; j < edgesA; ++j) {
    const YDLine2D edgeA = self.GetSegment(j);
    const YDRectangle2D box = edgeA.GetBoundingBox();
    if (useEps ? box.IsDisjoint(theirs, eps) : box.IsDisjoint(theirs)) continue;
    separated = false;
    for (size_t k = 0; k < edgesB; ++k) {
      const YDLine2D edgeB = other.GetSegment(k);
      if (SegmentsIntersect2D(edgeB.GetStart(), edgeB.GetEnd(), edgeA.GetStart(), edgeA.GetEnd(), segmentEps))
        return true;
    }
  }
  // The other may lie in the middle of self, away from its edge boxes: a square 0 to 10 around one
  // from 4 to 6 skips every edge in the loop. The containing box then withdraws the separated
  // verdict.
  if (separated && (useEps ? mine.Contains(theirs, eps) : mine.Contains(theirs))) separated = false;
  return false;
}

}  // namespace

bool YDPolygon2D::EdgesCross(const YDPolygon2D& other, bool& separated) const {
  return EdgesCrossWith(*this, other, separated, false, 0);
}

bool YDPolygon2D::EdgesCross(const YDPolygon2D& other, bool& separated, double eps) const {
  return EdgesCrossWith(*this, other, separated, true, eps);
}

bool YDPolygon2D::Overlaps(const YDPolygon2D& other, double eps) const {
  if (vertices.empty() || other.vertices.empty()) return false;
  int32_t edge = -1;
  YDPoint2D closest;
  for (const SVertex& v : other.vertices)
    if (IsPointInsideOrOnBoundaryEx(v.point, edge, closest, eps)) return true;
  bool separated = true;
  if (EdgesCross(other, separated, eps)) return true;
  if (separated) return false;
  if (vertices.size() >= 3 && IsPointInsideOrOnBoundaryEx(other.vertices[0].point, edge, closest, eps)) return true;
  // Catches this polygon lying inside the other. A square 4 to 6 within one from 0 to 10 holds
  // none of the other's vertices and crosses no edge, but its first vertex (4,4) is inside. One
  // vertex is enough, since no edges cross.
  return other.vertices.size() >= 3 && other.IsPointInsideOrOnBoundaryEx(vertices[0].point, edge, closest, eps);
}

namespace {

// The walk of FindBoundaryContact and GetBoundaryContacts: the other's path
// edges outside, this polygon's inside, crossings of infinite lines that lie
// on both segments. onPoint(X) answers true to stop the walk.
template <class OnPoint>
void WalkContacts(const YDPolygon2D& self, const YDPolygon2D& other, double eps, bool& found, bool& crossing,
                  OnPoint onPoint) {
  found = false;
  crossing = false;
  const size_t edgesA = self.IsClosed() ? self.GetVertexCount() : (self.GetVertexCount() ? self.GetVertexCount() - 1 : 0);
  const size_t edgesB =
      other.IsClosed() ? other.GetVertexCount() : (other.GetVertexCount() ? other.GetVertexCount() - 1 : 0);
  for (size_t k = 0; k < edgesB; ++k) {
    const YDLine2D edgeB = other.GetSegment(k);
    for (size_t j = 0; j < edgesA; ++j) {
      const YDLine2D edgeA = self.GetSegment(j);
      YDPoint2D x;
      bool onBoth = false;
      if (!edgeB.IntersectLines(edgeA, x, onBoth) || !onBoth) continue;
      found = true;
      // Contacts are judged only until the first crossing; from then on the flag stays true, so
      // onPoint learns whether a crossing has been met so far, not whether this point is one.
      if (!crossing) {
        // A vertex contact is judged on the edge that starts at the vertex.
        const Proximity near(x, edgeA, edgeB, eps);
        // A contact at the end of an edge is left unjudged, since the next edge starts there. The
        // last vertex of an open polygon starts no edge, so a contact there is judged only if it
        // is also at the start of the opposite edge.
        if (near.sB)
          crossing = other.IsCrossingAtVertex(k, self, j, eps);
        else if (near.sA)
          crossing = self.IsCrossingAtVertex(j, other, k, eps);
        else if (!near.eB && !near.eA)
          crossing = true;
      }
      if (onPoint(x, crossing)) return;
    }
  }
}

}  // namespace

bool YDPolygon2D::FindBoundaryContact(const YDPolygon2D& other, bool& touchOnly, YDPoint2D& point,
                                      double eps) const {
  bool found = false, crossing = false;
  // Returning crossed stops the walk, so point is the first crossing found, or the last touch if
  // there is none. Without a contact it keeps the caller's value.
  WalkContacts(*this, other, eps, found, crossing, [&](const YDPoint2D& x, bool crossed) {
    point = x;
    return crossed;
  });
  touchOnly = found && !crossing;
  return found;
}

bool YDPolygon2D::FindBoundaryContact(const YDPolygon2D& other, bool& touchOnly, double eps) const {
  YDPoint2D ignored;
  return FindBoundaryContact(other, touchOnly, ignored, eps);
}

bool YDPolygon2D::GetBoundaryContacts(const YDPolygon2D& other, bool& touchOnly, std::vector<YDPoint2D>& points,
                                      double eps) const {
  bool found = false, crossing = false;
  WalkContacts(*this, other, eps, found, crossing, [&](const YDPoint2D& x, bool) {
    // Points are appended to what the caller passed in, and a contact at a vertex can come up once
    // for each edge that meets there.
    points.push_back(x);
    return false;
  });
  touchOnly = found && !crossing;
  return found;
}

bool YDPolygon2D::SplitBoundaryContacts(const YDPolygon2D& other, bool& touchOnly,
                                        std::vector<YDPoint2D>& crossings, std::vector<YDPoint2D>& touches,
                                        double eps) const {
  bool found = false, anyCrossing = false;
  struct Pending {
    bool set = false;
    YDPoint2D point;
  };
  // pendingA holds a contact at the end of this polygon's previous edge, pendingB one at the end
  // of the other's previous edge. Each waits one step so that the edge starting at that vertex can
  // judge it.
  Pending pendingA, pendingB;
  const size_t edgesA = PathEdgeCount();
  const size_t edgesB = other.PathEdgeCount();
  for (size_t k = 0; k < edgesB; ++k) {
    const YDLine2D edgeB = other.GetSegment(k);
    pendingA.set = false;
    bool startSeen = false;
    Pending candidateB;
    for (size_t j = 0; j < edgesA; ++j) {
      const YDLine2D edgeA = GetSegment(j);
      bool sA = false, sB = false;
      Pending deferredA;
      YDPoint2D x;
      bool flag = false;
      const bool hit = edgeB.IntersectSegmentsEps(edgeA, x, flag, kEpsilon2D);
      if (!hit && flag) {
        // Parallel edges: a touch where one lies along the other.
        const YDPoint2D foot = edgeB.ProjectPoint(edgeA.GetStart());
        // The edges are parallel, so one distance from the line tells whether they are collinear
        // within eps. At most one touch is recorded per pair: the first of this edge's start, its
        // end and the other's start that lies on the opposite edge.
        if (MathUtils::IsNearlyEqual(foot.DistanceTo(edgeA.GetStart()), 0, eps)) {
          if (edgeB.IsPointOnSegment(edgeA.GetStart(), eps)) {
            sA = true;
            touches.push_back(edgeA.GetStart());
            found = true;
          } else if (edgeB.IsPointOnSegment(edgeA.GetEnd(), eps)) {
            touches.push_back(edgeA.GetEnd());
            found = true;
          } else if (edgeA.IsPointOnSegment(edgeB.GetStart(), eps)) {
            sB = true;
            touches.push_back(edgeB.GetStart());
            found = true;
          }
        }
      } else if (hit && flag) {
        // Both edges start at the crossing.
        found = true;
        touches.push_back(x);
      } else if (hit) {
        found = true;
        const Proximity near(x, edgeA, edgeB, eps);
        sA = near.sA;
        sB = near.sB;
        bool judged = false, crossing = false;
        if (near.sB) {
          judged = true;
          crossing = other.IsCrossingAtVertex(k, *this, j, eps);
        } else if (near.sA) {
          judged = true;
          crossing = IsCrossingAtVertex(j, other, k, eps);
        } else if (near.eA) {
          if (j + 1 == edgesA)
            touches.push_back(x);
          else
            deferredA = {true, x};
        } else if (near.eB) {
          if (k + 1 == edgesB)
            touches.push_back(x);
          else
            candidateB = {true, x};
        } else {
          judged = true;
          crossing = true;
        }
        if (judged) {
          (crossing ? crossings : touches).push_back(x);
          anyCrossing = anyCrossing || crossing;
        }
      }
      startSeen = startSeen || sB;
      // A point deferred to this edge is a plain touch unless this edge
      // judged it at its start.
      if (pendingA.set && !sA) touches.push_back(pendingA.point);
      // Take this polygon's path (5,5), (5,0), (5,-5) over the other's edge (0,0)-(10,0). The
      // first edge ends at the contact and defers (5,0); the second starts there, sets sA and
      // judges it a crossing. sA then keeps the deferred copy out of touches.
      pendingA = deferredA;
    }
    if (pendingB.set && !startSeen) touches.push_back(pendingB.point);
    pendingB = candidateB;
  }
  touchOnly = found && !anyCrossing;
  return found;
}

bool YDPolygon2D::IsCrossingAtVertex(size_t i, const YDPolygon2D& other, size_t k, double eps) const {
  if (i >= vertices.size() || k >= other.vertices.size()) return false;
  const YDPoint2D& v = vertices[i].point;
  const YDPoint2D& s = other.vertices[k].point;
  size_t nextIndex = 0;
  if (!other.GetNextDistinctVertexIndex(k, nextIndex, eps)) return false;
  const YDPoint2D& n = other.vertices[nextIndex].point;
  // Boundary points count as not inside, so a stretch that runs along this polygon's edge is
  // treated like one outside.
  auto exactlyOneInside = [&](const YDPoint2D& a, const YDPoint2D& b) {
    return IsPointInside(a, eps) != IsPointInside(b, eps);
  };
  // On a square 0 to 10 with its corner at (0,0), a path (-4,-4), (0,0), (4,4) has midpoints
  // (-2,-2) outside and (2,2) inside: a crossing. The path (-4,4), (0,0), (4,-4) has both
  // midpoints outside: a touch.
  if (MathUtils::IsNearlyEqual(v, s, eps)) {
    YDPoint2D p;
    if (!other.GetPrevDistinctVertex(k, p, eps)) return false;
    return exactlyOneInside((p + s) / 2, (n + s) / 2);
  }
  if (MathUtils::IsNearlyEqual(v, n, eps)) {
    YDPoint2D nn;
    if (!other.GetNextDistinctVertex(nextIndex, nn, eps)) return false;
    return exactlyOneInside((nn + n) / 2, (s + n) / 2);
  }
  // V lies inside the other's edge: its two neighbours on opposite sides of
  // that edge's line make a crossing.
  YDPoint2D pv, nv;
  if (!GetPrevDistinctVertex(i, pv, eps) || !GetNextDistinctVertex(i, nv, eps)) return false;
  double x = 0, y = 0;
  bool parallel = false, atStart = false, atEnd = false, onFirst = false, onSecond = false;
  IntersectLinesFlags2D(pv.x, pv.y, nv.x, nv.y, s.x, s.y, n.x, n.y, x, y, parallel, atStart, atEnd, onFirst,
                        onSecond, eps);
  // onSecond must not be required: with edge (0,0)-(10,0), vertex (9,0) and neighbours (7,1) and
  // (19,-1), the line between the neighbours meets the edge's line at x = 13, past its end, yet
  // the path crosses.
  return !parallel && onFirst && !atStart && !atEnd;
}

}  // namespace YDFC::Math
