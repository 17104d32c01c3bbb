// New corner polygons derived from a path: the vertices moved sideways, and
// three ways of re-spacing the points along it.
#include <cmath>

#include "ydfc/math/YDCircle2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

namespace {

bool UsableLength(double length) { return length > 0 && std::fabs(length) > kFineEpsilon; }

// The two points where the circle about c meets the line through a and b.
bool CircleMeetsLine(const YDPoint2D& c, double radius, const YDPoint2D& a, const YDPoint2D& b, YDPoint2D& first,
                     YDPoint2D& second) {
  WorldPt p1{kUnsetValue, kUnsetValue}, p2{kUnsetValue, kUnsetValue};
  if (!YDCircle2D(c, radius).IntersectLine(YDLine2D(a, b), kEpsilon2D, p1, p2)) return false;
  first = YDPoint2D(p1);
  second = YDPoint2D(p2);
  return true;
}

bool SameExactly(const YDPoint2D& a, const YDPoint2D& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void YDPolygon2D::OffsetVertices(double distance, bool outward, YDPolygon2D& out) const {
  out.ResetForRebuild();
  const size_t n = vertices.size();
  const YDPoint2D centroid = GetVertexCentroid();
  double side = GetSignedArea() > 0 ? 1 : -1;
  if (!outward) side = -side;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& p = vertices[i].point;
    YDPoint2D s;
    if (i > 0)
      s = vertices[i - 1].point;
    else if (!GetPrevDistinctVertex(0, s, kEpsilon2D))
      s = vertices[n - 1].point;
    size_t nextIndex = 0;
    const YDPoint2D& next =
        GetNextDistinctVertexIndex(i, nextIndex, kEpsilon2D) ? vertices[nextIndex].point : vertices[EdgeEnd(i)].point;
    const YDPoint2D u = (p - s).GetNormalized();
    const YDPoint2D w = (next - p).GetNormalized();
    YDPoint2D m = (u + w).GetNormalized().Perpendicular() * side;
    // A reversal or a coincident neighbour has no bisector: move away from
    // the vertex centroid instead.
    if (!MathUtils::IsNearlyEqual(m.Length(), 1, kEpsilon2D)) m = (p - centroid).GetNormalized();
    out.AddVertex(p + m * distance);
  }
  out.SetClosed(closed);
}

void YDPolygon2D::Densify(YDPolygon2D& out, double maxLength) const {
  out.ResetForRebuild();
  const size_t n = vertices.size();
  if (n < 2 || !UsableLength(maxLength)) {
    out = *this;
    return;
  }
  size_t steps = n;
  if (closed && !MathUtils::IsNearlyEqual(vertices[0].point, vertices[n - 1].point, kEpsilon2D)) steps = n + 1;

  std::vector<YDPoint2D> points;
  YDPoint2D c = vertices[0].point;
  points.push_back(c);
  const double limit = 1e-14 + maxLength * maxLength;
  for (size_t i = 1; i < steps;) {
    const YDPoint2D& t = vertices[i == n ? 0 : i].point;
    const double left = c.DistanceSquaredTo(t);
    if (!(left > limit)) {
      c = t;
      points.push_back(c);
      ++i;
      continue;
    }
    YDPoint2D first, second;
    bool moved = false;
    if (CircleMeetsLine(c, maxLength, c, t, first, second)) {
      const YDLine2D segment(c, t);
      // Only a point that gets nearer to the segment's end counts, so that a
      // length too small to move the point ends the cutting instead of
      // stepping on the spot or backwards for ever.
      for (const YDPoint2D* x : {&first, &second}) {
        if (segment.IsPointOnSegment(*x, kEpsilon2D) && x->DistanceSquaredTo(t) < left) {
          c = *x;
          moved = true;
          break;
        }
      }
    }
    if (!moved) c = t;
    points.push_back(c);
    if (!moved) ++i;
  }
  {
    CLockForEdit lock(out);
    for (const YDPoint2D& p : points) out.AddVertex(p);
  }
  out.SetClosed(closed);
}

void YDPolygon2D::ResampleByChord(YDPolygon2D& out, double chord) const {
  const size_t n = vertices.size();
  if (n < 2 || !UsableLength(chord)) {
    out = *this;
    return;
  }
  YDPolygon2D work;
  work.closed = true;
  work.locked = true;
  YDPoint2D previous(0, 0), last(0, 0), segmentStart(0, 0);
  for (size_t i = 0; i < n;) {
    const YDPoint2D& t = vertices[i].point;
    if (i == 0) {
      work.AddVertex(t);
      previous = last = segmentStart = t;
      ++i;
      continue;
    }
    YDPoint2D c, d;
    const YDPoint2D* taken = nullptr;
    if (CircleMeetsLine(last, chord, segmentStart, t, c, d)) {
      const YDLine2D segment(segmentStart, t);
      const double g = previous.DistanceSquaredTo(c);
      const double h = previous.DistanceSquaredTo(d);
      const bool level = FineEqual(g, h);
      if (segment.IsPointOnSegment(c, kEpsilon2D) && (g > h || level))
        taken = &c;
      else if (segment.IsPointOnSegment(d, kEpsilon2D) && (g < h || level))
        taken = &d;
      // A chord so small against the coordinates that the point no longer
      // moves (or steps back to where it was) gives up the segment.
      if (taken && (SameExactly(*taken, last) || SameExactly(*taken, previous))) taken = nullptr;
    }
    if (taken) {
      work.AddVertex(*taken);
      previous = last;
      last = *taken;
    } else {
      segmentStart = t;
      ++i;
    }
  }
  if (work.vertices.empty()) return;
  out.vertices = std::move(work.vertices);
  out.closed = true;
  out.RecalcBounds();
}

void YDPolygon2D::FlattenAndResample(YDPolygon2D& out, double chord, bool withStraightEdges) const {
  const bool resample = UsableLength(chord);
  struct Range {
    size_t start, end;
  };
  std::vector<Range> ranges;
  FlattenCurves(out, false, 8, 0.5, 5,
                [&](size_t, size_t start, size_t end) {
                  if (resample) ranges.push_back({start, end});
                },
                8);
  if (!resample) return;

  const bool flatClosed = out.closed;
  const size_t count = out.vertices.size();
  size_t used = ranges.size();
  if (flatClosed && used > 0) --used;  // the last range is the repeated start point
  std::vector<YDPolygon2D> pieces;
  for (size_t k = 0; k < used; ++k) {
    const Range& range = ranges[k];
    YDPolygon2D piece;
    piece.locked = true;
    for (size_t j = range.start; j < range.end; ++j) piece.AddVertex(out.vertices[j].point);
    const bool single = range.end - range.start == 1;
    if (single && withStraightEdges && k + 1 < ranges.size() && ranges[k + 1].end - ranges[k + 1].start == 1 &&
        count > 0)
      piece.AddVertex(out.vertices[(range.start + 1) % count].point);
    piece.locked = false;
    piece.RemoveDuplicateVertices(kEpsilon2D);
    YDPolygon2D resampled;
    piece.ResampleByChord(resampled, chord);
    if (!resampled.vertices.empty()) pieces.push_back(std::move(resampled));
  }
  out.locked = true;
  out.ResetForRebuild();
  for (const YDPolygon2D& piece : pieces) out.AddVertices(piece);
  out.RemoveDuplicateVertices(kEpsilon2D);
  out.SetClosed(flatClosed);
  out.locked = false;
  out.RecalcBounds();
}

}  // namespace YDFC::Math
