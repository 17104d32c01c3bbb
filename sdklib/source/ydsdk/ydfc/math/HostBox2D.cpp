/*
 * Builds, moves, measures and merges four-cornered boxes that may be rotated. In the box's own
 * frame p0 is top left, p1 top right, p2 bottom left and p3 bottom right; the routines that
 * measure sides depend on that order. A box whose coordinates all equal kUnsetValue stands for no
 * box, and HostBoxGetBounds and the two transforms answer true for it, not false.
 */
#include "ydfc/math/HostBox2D.h"

#include "HostVectorOps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/MathUtils.h"

namespace YDFC::Math {

namespace {

using namespace HostOps;

bool IsUnsetNumber(double v) { return std::fabs(v - kUnsetValue) <= std::max(std::fabs(v), kUnsetValue) * 1e-13; }

// Indexing runs from p0 on through p1, p2 and p3, so these must stay adjacent and in this order in
// HostBox2D.
WorldPt* Corners(HostBox2D& b) { return &b.p0; }
const WorldPt* Corners(const HostBox2D& b) { return &b.p0; }

// x U + y V + O in the plane.
WorldPt PlaneTransform(const WorldPt& p, const TransformMatrix& m) {
  return Pt(p.x * m.mat[0][0] + p.y * m.mat[1][0] + m.mat[3][0], p.x * m.mat[0][1] + p.y * m.mat[1][1] + m.mat[3][1]);
}

}  // namespace

// Inverted to the extremes, so that growing it by min and max with a first point yields just that
// point.
WorldRect EmptyWorldRect() { return WorldRect{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX}; }

bool IsWorldRectInverted(const WorldRect& r) { return r.bottom > r.top || r.left > r.right; }

bool WorldPtNearlyEqual(const WorldPt& a, const WorldPt& b) { return FineEqual(a.x, b.x) && FineEqual(a.y, b.y); }

void HostBoxSetUnset(HostBox2D& box) {
  for (int i = 0; i < 4; ++i) Corners(box)[i] = Pt(kUnsetValue, kUnsetValue);
}

bool HostBoxIsUnset(const HostBox2D& box) {
  for (int i = 0; i < 4; ++i)
    if (!IsUnsetNumber(Corners(box)[i].x) || !IsUnsetNumber(Corners(box)[i].y)) return false;
  return true;
}

bool HostBoxIsPoint(const HostBox2D& box) {
  return !HostBoxIsUnset(box) && WorldPtNearlyEqual(box.p1, box.p0) && WorldPtNearlyEqual(box.p2, box.p0) &&
         WorldPtNearlyEqual(box.p3, box.p0);
}

void HostBoxFromWorldRect(HostBox2D& out, const WorldRect& r) {
  if (IsWorldRectInverted(r)) {
    HostBoxSetUnset(out);
    return;
  }
  out.p0 = Pt(r.left, r.top);
  out.p1 = Pt(r.right, r.top);
  out.p2 = Pt(r.left, r.bottom);
  out.p3 = Pt(r.right, r.bottom);
}

void HostBoxFromRectAndMatrix(const TransformMatrix& m, const WorldRect& rect, HostBox2D& out) {
  if (IsWorldRectInverted(rect)) return;
  HostBox2D box;
  HostBoxFromWorldRect(box, rect);
  for (int i = 0; i < 4; ++i) Corners(out)[i] = PlaneTransform(Corners(box)[i], m);
}

// a becomes p2 and b becomes p1; the other two corners come from projecting the diagonal on the
// matrix axes, which must be perpendicular unit vectors to give a rectangle. With identity axes,
// (0,0) and (3,4) give p3 (3,0) and p0 (0,4).
void HostBoxFromDiagonal(HostBox2D& out, const WorldPt& a, const WorldPt& b, const TransformMatrix& m) {
  const WorldPt u = Pt(m.mat[0][0], m.mat[0][1]), v = Pt(m.mat[1][0], m.mat[1][1]);
  const WorldPt d = Sub(b, a);
  out.p2 = a;
  out.p1 = b;
  out.p3 = Add(a, Scale(u, Dot(d, u)));
  out.p0 = Add(a, Scale(v, Dot(d, v)));
}

bool HostBoxGetBounds(const HostBox2D& box, WorldRect& out) {
  if (HostBoxIsUnset(box)) {
    out = EmptyWorldRect();
    return true;
  }
  const WorldPt* c = Corners(box);
  out.top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  out.left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  out.bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  out.right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  return false;
}

bool HostBoxTransform(HostBox2D& box, const TransformMatrix& m) {
  if (HostBoxIsUnset(box)) return true;
  for (int i = 0; i < 4; ++i) Corners(box)[i] = PlaneTransform(Corners(box)[i], m);
  return false;
}

bool HostBoxInverseTransform(HostBox2D& box, const TransformMatrix& m) {
  if (HostBoxIsUnset(box)) return true;
  for (int i = 0; i < 4; ++i) HostMatrixInverseTransformPoint2D(Corners(box)[i], m, Corners(box)[i]);
  return false;
}

void HostBoxOffset(HostBox2D& box, const WorldPt& v) {
  // Adding to the marker value could make an unset box look set.
  if (HostBoxIsUnset(box)) return;
  for (int i = 0; i < 4; ++i) Corners(box)[i] = Add(Corners(box)[i], v);
}

void HostBoxScale(HostBox2D& box, double factor) {
  if (HostBoxIsUnset(box)) return;
  for (int i = 0; i < 4; ++i) Corners(box)[i] = Scale(Corners(box)[i], factor);
}

bool HostBoxIsMirrored(const HostBox2D& b) {
  if (HostBoxIsUnset(b)) return false;
  // Sign of the cross product of the top and left sides: upright corners (0,1), (1,1), (0,0) give
  // 1, and the same box with left and right swapped gives -1. A flat box gives 0 and counts as not
  // mirrored.
  return (b.p0.x - b.p1.x) * (b.p2.y - b.p0.y) - (b.p2.x - b.p0.x) * (b.p0.y - b.p1.y) < 0;
}

void HostBoxUnion(const HostBox2D& a, HostBox2D& out, const HostBox2D& b) {
  // HostBoxUniteWith passes the same box as a and out, so the new corners are gathered here and
  // copied at the end.
  HostBox2D result;
  HostBoxSetUnset(result);
  if (HostBoxIsUnset(a)) {
    out = b;
    return;
  }
  if (HostBoxIsUnset(b)) {
    out = a;
    return;
  }
  // The union keeps the orientation of a, so swapping the arguments can change the result. e1 runs
  // along its top and e2 up its left side, with a plain axis standing in for a side of no length.
  const WorldPt e1 = WorldPtNearlyEqual(a.p0, a.p1) ? Pt(1, 0) : Unit(Sub(a.p1, a.p0));
  const WorldPt e2 = WorldPtNearlyEqual(a.p2, a.p0) ? Pt(0, 1) : Unit(Sub(a.p0, a.p2));
  double sMin = 0, sMax = 0, tMin = 0, tMax = 0;
  for (const HostBox2D* box : {&a, &b})
    for (int i = 0; i < 4; ++i) {
      const WorldPt r = Sub(Corners(*box)[i], a.p0);
      const double s = Dot(r, e1), t = Dot(r, e2);
      sMin = std::min(sMin, s);
      sMax = std::max(sMax, s);
      tMin = std::min(tMin, t);
      tMax = std::max(tMax, t);
    }
  auto at = [&](double s, double t) { return Add(a.p0, Add(Scale(e1, s), Scale(e2, t))); };
  result.p0 = at(sMin, tMax);
  result.p1 = at(sMax, tMax);
  result.p2 = at(sMin, tMin);
  result.p3 = at(sMax, tMin);
  out = result;
}

void HostBoxUniteWith(HostBox2D& box, const HostBox2D& other) { HostBoxUnion(box, box, other); }

// a pushes outwards along the side from p2 to p0, b along the side from p2 to p3. For the unit
// square, a 1 and b 2 move p0 from (0,1) to (-2,2) and p3 from (1,0) to (3,-1).
void HostBoxInflate(HostBox2D& box, double a, double b) {
  WorldPt u = Sub(box.p0, box.p2), v = Sub(box.p3, box.p2);
  const bool uZero = WorldPt::IsZero(u), vZero = WorldPt::IsZero(v);
  if (uZero && vZero) {
    u = Pt(1, 0);
    v = Pt(0, 1);
  } else if (uZero) {
    v = Unit(v);
    u = Pt(-v.y, v.x);
  } else if (vZero) {
    u = Unit(u);
    v = Pt(-u.y, u.x);
  } else {
    u = Unit(u);
    v = Unit(v);
  }
  box.p0 = Add(box.p0, Sub(Scale(u, a), Scale(v, b)));
  box.p1 = Add(box.p1, Add(Scale(u, a), Scale(v, b)));
  box.p2 = Add(box.p2, Sub(Scale(u, -a), Scale(v, b)));
  box.p3 = Add(box.p3, Add(Scale(u, -a), Scale(v, b)));
}

}  // namespace YDFC::Math
