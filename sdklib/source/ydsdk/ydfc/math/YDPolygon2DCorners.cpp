// Runs of curve vertices between the corners of a closed polygon, and the
// cut test of the spike removal.
#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

// Leaves corner at kNoIndex when it answers false: on an open path, a bad i, or when no other
// vertex is a corner. The vertex i itself is not examined.
bool YDPolygon2D::FindPrevCornerIndex(size_t i, size_t& corner) const {
  corner = kNoIndex;
  const size_t n = vertices.size();
  if (!closed || n < 2 || i >= n) return false;
  // Every vertex but i, going backwards; the last one tested is i + 1.
  for (size_t step = 1; step < n; ++step) {
    // Adding n before subtracting keeps the unsigned index from going below zero: with n = 5 and i
    // = 1 the order is 0, 4, 3, 2.
    const size_t k = (i + n - step) % n;
    if (vertices[k].type == kVertexCorner) {
      corner = k;
      break;
    }
  }
  return corner != kNoIndex;
}

bool YDPolygon2D::FindNextCornerIndex(size_t i, size_t& corner) const {
  corner = kNoIndex;
  const size_t n = vertices.size();
  if (!closed || n < 2 || i >= n) return false;
  for (size_t step = 1; step < n; ++step) {
    const size_t k = (i + step) % n;
    if (vertices[k].type == kVertexCorner) {
      corner = k;
      break;
    }
  }
  return corner != kNoIndex;
}

// Both ends are included and the walk wraps: with n = 5, first 3 and last 1 copy 3, 4, 0, 1, and
// equal indexes copy one vertex. out is emptied before the checks, so it must not be this polygon.
bool YDPolygon2D::CopyVertexRange(size_t first, size_t last, YDPolygon2D& out) const {
  out.minX = out.maxX = out.minY = out.maxY = 0;
  out.vertices.clear();
  out.closed = false;
  const size_t n = vertices.size();
  if (!closed || n < 2 || first >= n || last >= n) return false;
  {
    CLockForEdit lock(out);
    for (size_t k = first;; k = (k + 1) % n) {
      const SVertex& v = vertices[k];
      out.AddVertex(v.point, v.type, v.arcRadius);
      if (k == last) break;
    }
  }
  return !out.vertices.empty();
}

// True only says that i is a curve vertex; without corners on both sides the whole polygon is
// flattened. When no previous corner exists, nextCorner is not written.
bool YDPolygon2D::FlattenCurveRunAt(size_t i, YDPolygon2D& out, size_t& prevCorner, size_t& nextCorner) const {
  const size_t n = vertices.size();
  if (!closed || i >= n || vertices[i].type == kVertexCorner) return false;
  const bool havePrev = FindPrevCornerIndex(i, prevCorner);
  const bool haveNext = havePrev && FindNextCornerIndex(i, nextCorner);
  YDPolygon2D work;
  // With corners 1 and 4 of six vertices, i = 5 gives 4 and 1 and copies 4, 5, 0, 1, while i = 2
  // gives 1 and 4 and flattens the whole polygon.
  if (havePrev && haveNext && nextCorner < prevCorner) {
    // The run around i wraps over the end of the list: copy it from corner
    // to corner as an open path.
    CopyVertexRange(prevCorner, nextCorner, work);
    work.SetClosed(false);
  } else {
    work = *this;
  }
  work.FlattenCurves(out, false, 4, 7.0, 4, {}, 8);
  return true;
}

bool YDPolygon2D::FindSpikeCutPoint(const YDPoint2D& p, const YDPoint2D& q, const YDPoint2D& l1,
                                    const YDPoint2D& l2, const YDPoint2D& u, const YDPoint2D& v, double eps,
                                    YDPoint2D& cut, bool& strictlyInside) {
  strictlyInside = false;
  auto perp = [](const YDPoint2D& w) { return w.Perpendicular(); };
  const YDPoint2D d = (p - q).GetNormalized();
  const YDPoint2D b = (u + v).GetNormalized();
  const YDPoint2D s = (d - u).GetNormalized();
  const YDPoint2D r = (perp(u) - perp(v)).GetNormalized();
  const YDPoint2D w = (perp(d) + perp(u)).GetNormalized();
  const double sign1 = AngleBetweenRad2D(b, r, true) < kPi / 2 ? 1 : -1;
  const double sign2 = AngleBetweenRad2D(s, w, true) < kPi / 2 ? 1 : -1;
  // Each sign is 1 or -1, so the sum is 0 only when they differ, and 2 or -2 otherwise.
  if (!MathUtils::IsNearlyEqual(sign1 + sign2, 0, eps)) return false;

  double x = 0, y = 0;
  bool parallel = false, atStart = false, atEnd = false, onFirst = false, onSecond = false;
  IntersectLinesFlags2D(l1.x, l1.y, l2.x, l2.y, p.x, p.y, q.x, q.y, x, y, parallel, atStart, atEnd, onFirst, onSecond,
                        eps);
  // True with cut left as the caller had it, so the caller cannot take true as proof of a new
  // point.
  if (parallel) return true;
  cut.SetXY(x, y);
  if (!onFirst) return true;
  if (atStart) return false;
  if (!atEnd) strictlyInside = true;
  return true;
}

}  // namespace YDFC::Math
