// The straight or arc geometry of one segment, opening a closed polygon whose
// closing point lies inside a curve, and joining two open polylines.
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

bool YDPolygon2D::GetSegmentGeometry(size_t i, YDLine2D& line, YDArc2D& arc, bool& isArc, bool& isLine,
                                     bool chainArcs) const {
  isArc = false;
  isLine = false;
  bool result = false;
  const size_t n = vertices.size();
  if (i < n && vertices[i].visible) {
    const SVertex& v = vertices[i];
    const size_t j = EdgeEnd(i);
    const SVertex& w = vertices[j];
    // The first vertex of an open polyline has no segment before it, so it
    // can carry no curve: it starts the straight piece up to the next arc,
    // as the flattened drawing shows it. Sent to the arc branch it would
    // build no arc, and the path's first piece would be missing.
    const bool corner = v.type == kVertexCorner || (i == 0 && !closed);
    if (corner) {
      if (w.type == kVertexCorner) {
        if (!MathUtils::IsNearlyEqual(v.point, w.point, kEpsilon2D)) {
          line.SetPoints(v.point, w.point);
          isLine = true;
          result = true;
        }
      } else {
        // Straight up to where the next vertex's arc starts.
        YDLine2D nextLine;
        YDArc2D nextArc;
        bool nextIsArc = false, nextIsLine = false;
        GetSegmentGeometry(j, nextLine, nextArc, nextIsArc, nextIsLine, !chainArcs);
        if (nextIsArc && nextArc.GetStartPt() != v.point) {
          line.SetPoints(v.point, nextArc.GetStartPt());
          isLine = true;
          result = true;
        }
      }
    } else if (v.type == kVertexArc) {
      if (GetArcVertexArc(i, arc)) {
        isArc = true;
        result = true;
        if (w.type == kVertexArc && chainArcs) {
          // The straight piece between this arc and the next one.
          YDLine2D nextLine;
          YDArc2D nextArc;
          bool nextIsArc = false, nextIsLine = false;
          GetSegmentGeometry(j, nextLine, nextArc, nextIsArc, nextIsLine, !chainArcs);
          if (nextIsArc && arc.GetEndPt() != nextArc.GetStartPt()) {
            line.SetPoints(arc.GetEndPt(), nextArc.GetStartPt());
            isLine = true;
          }
        } else {
          isLine = false;
        }
      }
    }
  }
  // The straight tail of an open polyline that ends after an arc.
  if (n >= 2 && i == n - 1 && vertices[i - 1].visible && !vertices[i].visible &&
      vertices[i - 1].type == kVertexArc) {
    YDLine2D prevLine;
    YDArc2D prevArc;
    bool prevIsArc = false, prevIsLine = false;
    // Only the arc of vertex i - 1 is needed: asked without chaining. Asked
    // with chaining (the inverse of a false chainArcs), an arc vertex i sends
    // it back here, and the two calls recurse without end.
    GetSegmentGeometry(i - 1, prevLine, prevArc, prevIsArc, prevIsLine, false);
    if (prevIsArc && prevArc.GetEndPt() != vertices[i].point) {
      line.SetPoints(prevArc.GetEndPt(), vertices[i].point);
      isArc = false;
      isLine = true;
      result = true;
    }
  }
  return result;
}

void YDPolygon2D::OpenPath() {
  if (!closed) return;
  const size_t n = vertices.size();
  if (n >= 2) {
    const size_t seam = vertices.front().type != kVertexCorner ? 0 : n - 1;
    size_t prev = kNoIndex, next = kNoIndex;
    if (vertices[seam].type == kVertexCorner) {
      // Corners at the seam: the path just runs on to its first point.
    } else if (FindPrevCornerIndex(seam, prev) && FindNextCornerIndex(seam, next) && prev != next) {
      // Only the curve run over the seam is flattened, from the corner
      // before it to the one after it; the path then starts at that later
      // corner, keeps every other curve and ends on the flattened run.
      YDPolygon2D run, flatRun, opened;
      CopyVertexRange(prev, next, run);
      run.FlattenCurves(flatRun, false, 8, 0.5, 5, nullptr, 0);
      CopyVertexRange(next, prev, opened);
      {
        CLockForEdit lock(opened);
        for (size_t k = 1; k < flatRun.vertices.size(); ++k) opened.AddVertex(flatRun.vertices[k].point);
      }
      *this = opened;
      return;
    } else {
      // One corner or none: the whole ring is the run over the seam.
      YDPolygon2D flat;
      FlattenCurves(flat, false, 8, 0.5, 5, nullptr, 0);
      for (size_t i = 0; i < flat.GetVertexCount(); ++i) flat.SetVertexType(i, kVertexCorner);
      flat.SetClosed(true);
      *this = flat;
    }
    const YDPoint2D first = GetVertexAt(0);
    AddVertex(first);
  }
  closed = false;
}

void YDPolygon2D::MakeOpen() {
  if (!closed) return;
  const size_t n = vertices.size();
  if (n < 2 || (vertices.front().type == kVertexCorner && vertices.back().type == kVertexCorner)) {
    closed = false;
    if (n > 0) vertices.back().visible = false;
    return;
  }
  // The closing point lies inside a curve run: cut the run at the points
  // nearest to the first and the last vertex.
  const size_t seam = vertices.front().type != kVertexCorner ? 0 : n - 1;
  YDPolygon2D flat;
  size_t c0 = kNoIndex, c1 = kNoIndex;
  FlattenCurveRunAt(seam, flat, c0, c1);
  const size_t m = flat.vertices.size();
  if (m == 0) return;
  YDPoint2D a, b;
  double distance = 0;
  int32_t k0 = 0, k1 = 0;
  flat.ClosestPointOnPath(a, vertices.front().point, distance, k0);
  flat.ClosestPointOnPath(b, vertices.back().point, distance, k1);
  const size_t s = (size_t(k0) + 1) % m;

  YDPolygon2D result;
  result.closed = false;
  {
    CLockForEdit lock(result);
    result.AddVertex(a);
    if (!flat.closed) {
      for (size_t k = s; k + 1 < m; ++k) result.AddVertex(flat.vertices[k].point);
      result.RemoveCollinearVertices(false, 0.025, 1e-7);
      YDPolygon2D own;
      CopyVertexRange(c1, c0, own);
      result.AddVertices(own);
      YDPolygon2D tail;
      tail.closed = false;
      {
        CLockForEdit tailLock(tail);
        for (size_t k = 1; k <= size_t(k1) && k < m; ++k) tail.AddVertex(flat.vertices[k].point);
        tail.AddVertex(b);
        tail.RemoveCollinearVertices(false, 0.025, 1e-7);
      }
      result.AddVertices(tail);
    } else {
      YDPolygon2D run;
      flat.CopyVertexRange(s, size_t(k1), run);
      result.AddVertices(run);
      result.AddVertex(b);
      result.RemoveCollinearVertices(false, 0.025, 1e-7);
    }
  }
  *this = result;
}

bool YDPolygon2D::JoinOpenPolygon(const YDPolygon2D& other, double tolerance, bool matchTypes) {
  if (closed || other.closed) return false;
  if (vertices.size() < 2) {
    *this = other;
    return true;
  }
  if (other.vertices.size() < 2) return true;

  auto meets = [&](const SVertex& a, const SVertex& b) {
    if (matchTypes && a.type != b.type) return false;
    return MathUtils::IsNearlyEqual(a.point, b.point, tolerance);
  };
  // The first polygon keeps the shared vertex; the second follows without it.
  auto joined = [](YDPolygon2D first, const YDPolygon2D& second) {
    first.vertices.insert(first.vertices.end(), second.vertices.begin() + 1, second.vertices.end());
    first.RecalcBounds();
    return first;
  };
  auto reversed = [matchTypes](YDPolygon2D p) {
    p.Reverse(matchTypes);
    return p;
  };

  YDPolygon2D result;
  if (meets(vertices.back(), other.vertices.front()))
    result = joined(*this, other);
  else if (meets(vertices.back(), other.vertices.back()))
    result = joined(*this, reversed(other));
  else if (meets(vertices.front(), other.vertices.back()))
    result = joined(other, *this);
  else if (meets(vertices.front(), other.vertices.front()))
    result = joined(reversed(*this), other);
  else
    return false;
  *this = result;
  RefreshBoundsUnlessLocked();
  return true;
}

}  // namespace YDFC::Math
