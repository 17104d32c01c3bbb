// The stretches where a path runs along another polygon's edges (collinear
// overlaps longer than the tolerance), and the pieces of the path without
// them. Crossings at single points do not cut the path.
#include <algorithm>
#include <utility>

#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

namespace {

// The overlaps of one path edge, which runs from a0 to a1. Read them through order: overlaps
// itself keeps the sequence in which the other polygon's edges were tried.
struct EdgeOverlaps {
  YDPoint2D a0, a1;
  // Oriented along the path edge; sorted by the squared distance of their
  // start from a0, then by the order found.
  std::vector<YDLine2D> overlaps;
  std::vector<std::pair<double, size_t>> order;
};

// Walks the path edges of `path` and calls fn(edge) with the overlaps of each.
template <class Fn>
void ForEachPathEdge(const YDPolygon2D& path, const YDPolygon2D& other, double eps, Fn fn) {
  const double e2 = eps * eps;
  const size_t n = path.GetVertexCount();
  // The subtraction is on size_t, so an empty polygon that is not closed would wrap to a huge
  // count. Both callers return through NothingToCompare first, which demands two vertices on each
  // side.
  const size_t edges = path.IsClosed() ? n : n - 1;
  const size_t m = other.GetVertexCount();
  const size_t otherEdges = other.IsClosed() ? m : m - 1;
  for (size_t i = 0; i < edges; ++i) {
    EdgeOverlaps edge;
    const YDLine2D segment = path.GetSegment(i);
    edge.a0 = segment.GetStart();
    edge.a1 = segment.GetEnd();
    for (size_t k = 0; k < otherEdges; ++k) {
      const YDLine2D b = other.GetSegment(k);
      YDLine2D contact;
      bool parallel = false, onFirst = false, onSecond = false;
      IntersectSegmentsFull2D(edge.a0, edge.a1, b.GetStart(), b.GetEnd(), contact, parallel, onFirst, onSecond, eps,
                              0.01);
      if (!onFirst || !onSecond) continue;
      YDPoint2D s = contact.GetStart();
      YDPoint2D t = contact.GetEnd();
      if (!(s.DistanceSquaredTo(t) > e2)) continue;
      // The contact is turned to run from a0 towards a1, whichever way the other edge points. For
      // path edge (0,0)-(10,0) and other edge (7,0)-(3,0) the overlap becomes (3,0)-(7,0), with
      // sort key 9.
      if (t.DistanceSquaredTo(edge.a0) < s.DistanceSquaredTo(edge.a0)) std::swap(s, t);
      edge.order.emplace_back(s.DistanceSquaredTo(edge.a0), edge.overlaps.size());
      edge.overlaps.emplace_back(s, t);
    }
    std::sort(edge.order.begin(), edge.order.end());
    // Edges without overlaps are reported too: subtraction needs them to copy the edge, collection
    // to end its current piece.
    fn(edge);
  }
}

bool NothingToCompare(const YDPolygon2D& path, const YDPolygon2D& other, double eps) {
  return path.GetVertexCount() < 2 || other.GetVertexCount() < 2 ||
         path.GetBoundingBox().IsDisjoint(other.GetBoundingBox(), eps);
}

// New pieces are open, locked while they grow.
YDPolygon2D& StartPiece(std::vector<YDPolygon2D>& pieces) {
  // The returned reference points into the vector and dies when a later emplace_back reallocates
  // it, so use it only until the next piece starts.
  pieces.emplace_back();
  YDPolygon2D& piece = pieces.back();
  piece.SetClosed(false);
  return piece;
}

void AddCorner(YDPolygon2D& piece, const YDPoint2D& p) { piece.AddVertex(p, kVertexCorner, 0); }

// From the last piece to the first: drop single points and pieces shorter
// than eps, refresh the bounds of the others.
void CleanPieces(std::vector<YDPolygon2D>& pieces, double eps) {
  const double e2 = eps * eps;
  // Backwards, so that erasing piece i moves only pieces already visited.
  for (size_t i = pieces.size(); i-- > 0;) {
    YDPolygon2D& piece = pieces[i];
    const size_t count = piece.GetVertexCount();
    const bool tooShort =
        count == 1 || (count == 2 && piece.GetVertexAt(0).DistanceSquaredTo(piece.GetVertexAt(1)) < e2);
    if (tooShort)
      pieces.erase(pieces.begin() + ptrdiff_t(i));
    else
      piece.RecalcBounds();
  }
}

}  // namespace

void YDPolygon2D::SubtractEdgeOverlaps(const YDPolygon2D& other, std::vector<YDPolygon2D>& pieces, bool& untouched,
                                       double eps) const {
  pieces.clear();
  // This flag, not an empty result, tells that nothing was removed: if the comparison is skipped,
  // pieces is empty although the whole path survives.
  untouched = true;
  if (NothingToCompare(*this, other, eps)) return;
  const double e2 = eps * eps;
  bool open = false;
  // The point up to which the path is accounted for; a new piece begins here when none is open.
  YDPoint2D running = vertices[0].point;
  auto start = [&](const YDPoint2D& a) -> YDPolygon2D& {
    YDPolygon2D& piece = StartPiece(pieces);
    piece.locked = true;
    AddCorner(piece, a);
    return piece;
  };
  ForEachPathEdge(*this, other, eps, [&](const EdgeOverlaps& edge) {
    if (edge.overlaps.empty()) {
      if (open)
        AddCorner(pieces.back(), edge.a1);
      else
        AddCorner(start(running), edge.a1);
      open = true;
    } else {
      untouched = false;
      // On edge (0,0)-(10,0) with an overlap from 3 to 7, the piece (0,0)-(3,0) is finished,
      // another starts at (7,0), and the line after the loop runs it on to (10,0).
      for (const auto& entry : edge.order) {
        const YDLine2D& overlap = edge.overlaps[entry.second];
        if (overlap.GetStart().DistanceSquaredTo(running) > e2) {
          if (open)
            AddCorner(pieces.back(), overlap.GetStart());
          else
            AddCorner(start(running), overlap.GetStart());
        }
        if (overlap.GetEnd().DistanceSquaredTo(edge.a1) <= e2) {
          open = false;
        } else {
          // With overlaps 3 to 5 and 5 to 8 this leaves a piece holding just (5,0), since the
          // second overlap starts at running and adds no corner. CleanPieces drops it.
          start(overlap.GetEnd());
          running = overlap.GetEnd();
          open = true;
        }
      }
      if (open) AddCorner(pieces.back(), edge.a1);
    }
    running = edge.a1;
  });
  for (YDPolygon2D& piece : pieces) piece.locked = false;
  CleanPieces(pieces, eps);
}

void YDPolygon2D::SubtractEdgeOverlaps(const YDPolygon2D& other, std::vector<YDPolygon2D>& pieces,
                                       double eps) const {
  bool untouched = true;
  SubtractEdgeOverlaps(other, pieces, untouched, eps);
}

void YDPolygon2D::CollectEdgeOverlaps(const YDPolygon2D& other, std::vector<YDPolygon2D>& pieces, double eps) const {
  pieces.clear();
  if (NothingToCompare(*this, other, eps)) return;
  const double e2 = eps * eps;
  bool open = false;
  // Set at the end of each overlap and read only from an edge's second overlap on, so the starting
  // value is never used.
  YDPoint2D reach(0, 0);
  auto start = [&](const YDLine2D& overlap) {
    YDPolygon2D& piece = StartPiece(pieces);
    piece.locked = true;
    AddCorner(piece, overlap.GetStart());
    AddCorner(piece, overlap.GetEnd());
  };
  ForEachPathEdge(*this, other, eps, [&](const EdgeOverlaps& edge) {
    if (edge.overlaps.empty()) {
      open = false;
      return;
    }
    bool first = true;
    for (const auto& entry : edge.order) {
      const YDLine2D& overlap = edge.overlaps[entry.second];
      if (first) {
        if (open && overlap.GetStart().DistanceSquaredTo(edge.a0) <= e2)
          AddCorner(pieces.back(), overlap.GetEnd());
        else
          start(overlap);
        open = true;
        first = false;
      } else if (reach.DistanceSquaredTo(edge.a0) >= entry.first) {
        // The previous overlap reaches this one's start.
        AddCorner(pieces.back(), overlap.GetEnd());
      } else {
        // A gap lies between the two: overlaps 2 to 4 and 6 to 8 compare 16 with 36 and give two
        // pieces, while 2 to 5 and 5 to 8 compare 25 with 25 and share one.
        start(overlap);
      }
      reach = overlap.GetEnd();
    }
  });
  for (YDPolygon2D& piece : pieces) piece.locked = false;
  CleanPieces(pieces, eps);
}

}  // namespace YDFC::Math
