/*
 * Keeps an axis-aligned rectangle as its top left and bottom right corners, with y growing upward,
 * so top is the larger y. The setters end in SetCorners, which clears fEmpty, and growing goes
 * through Unite(x, y), where fEmpty decides whether the old corners count. The containment and
 * overlap tests compare edges and do not look at fEmpty themselves.
 */
#include "ydfc/math/YDRectangle2D.h"

#include <algorithm>
#include <vector>

#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

YDRectangle2D::YDRectangle2D(const YDPoint2D& topLeft, const YDPoint2D& bottomRight) { SetCorners(topLeft, bottomRight); }

YDRectangle2D::YDRectangle2D(const YDPoint2D& pt, double dx, double dy) { Set(pt, dx, dy); }

YDRectangle2D::YDRectangle2D(double x1, double x2, double y1, double y2) { Set(x1, x2, y1, y2); }

YDRectangle2D::YDRectangle2D(const YDRectangle2D& other)
    : fEmpty(false), fTopLeft(other.fTopLeft), fBottomRight(other.fBottomRight) {}

YDRectangle2D& YDRectangle2D::operator=(const YDRectangle2D& other) {
  fEmpty = other.fEmpty;
  fTopLeft = other.fTopLeft;
  fBottomRight = other.fBottomRight;
  return *this;
}

// Stores the corners as given, without sorting them, so the caller must pass the smaller x and
// larger y first.
void YDRectangle2D::SetCorners(const YDPoint2D& topLeft, const YDPoint2D& bottomRight) {
  fTopLeft = topLeft;
  fBottomRight = bottomRight;
  fEmpty = false;
}

// Since pt becomes the top left corner, dy must be zero or negative to keep top above bottom: (0,
// 10) with dx 5 and dy -4 ends at (5, 6).
void YDRectangle2D::Set(const YDPoint2D& pt, double dx, double dy) { SetCorners(pt, pt + YDPoint2D(dx, dy)); }

// Takes both x values before both y values, in either order within a pair: Set(5, 1, 2, 8) gives
// corners (1, 8) and (5, 2).
void YDRectangle2D::Set(double x1, double x2, double y1, double y2) {
  SetCorners(YDPoint2D(std::min(x1, x2), std::max(y1, y2)), YDPoint2D(std::max(x1, x2), std::min(y1, y2)));
}

bool YDRectangle2D::IsPointInside(double x, double y) const {
  return GetLeft() <= x && x <= GetRight() && GetBottom() <= y && y <= GetTop();
}

bool YDRectangle2D::IsPointInside(double x, double y, double eps) const {
  return GetLeft() - eps <= x && x <= GetRight() + eps && GetBottom() - eps <= y && y <= GetTop() + eps;
}

bool YDRectangle2D::Contains(const YDRectangle2D& r) const {
  return r.GetLeft() >= GetLeft() && r.GetRight() <= GetRight() && r.GetBottom() >= GetBottom() &&
         r.GetTop() <= GetTop();
}

bool YDRectangle2D::Contains(const YDRectangle2D& r, double eps) const {
  return r.GetLeft() >= GetLeft() - eps && r.GetRight() <= GetRight() + eps && r.GetBottom() >= GetBottom() - eps &&
         r.GetTop() <= GetTop() + eps;
}

// Strict comparisons mean that rectangles sharing just an edge or a corner are not disjoint.
bool YDRectangle2D::IsDisjoint(const YDRectangle2D& r) const {
  return GetLeft() > r.GetRight() || r.GetLeft() > GetRight() || r.GetBottom() > GetTop() ||
         GetBottom() > r.GetTop();
}

bool YDRectangle2D::IsDisjoint(const YDRectangle2D& r, double eps) const {
  return GetLeft() - eps > r.GetRight() || r.GetLeft() - eps > GetRight() || r.GetBottom() > GetTop() + eps ||
         GetBottom() > r.GetTop() + eps;
}

bool YDRectangle2D::Overlaps(const YDRectangle2D& r) const {
  const double l = GetLeft(), rt = GetRight(), t = GetTop(), b = GetBottom();
  const double ol = r.GetLeft(), orr = r.GetRight(), ot = r.GetTop(), ob = r.GetBottom();
  auto strictlyIn = [](double v, double lo, double hi) { return lo < v && v < hi; };
  // An edge counts only when strictly inside the other span, so touching rectangles do not
  // overlap.
  const bool xa = strictlyIn(ol, l, rt) || strictlyIn(orr, l, rt);
  const bool ya = strictlyIn(ot, b, t) || strictlyIn(ob, b, t);
  const bool xb = strictlyIn(l, ol, orr) || strictlyIn(rt, ol, orr);
  const bool yb = strictlyIn(t, ob, ot) || strictlyIn(b, ob, ot);
  // The mixed pairs catch crossing bars where neither holds a corner of the other: x 0..10, y 4..6
  // against x 4..6, y 0..10 is found by xa && yb.
  return (xa && ya) || (xb && yb) || (xa && yb) || (xb && ya);
}

void YDRectangle2D::Unite(double x, double y) {
  // The first point replaces both corners; taking min and max with the old ones would drag stale
  // coordinates in.
  if (fEmpty) {
    fTopLeft.SetXY(x, y);
    fBottomRight.SetXY(x, y);
    fEmpty = false;
    return;
  }
  fTopLeft.x = std::min(fTopLeft.x, x);
  fTopLeft.y = std::max(fTopLeft.y, y);
  fBottomRight.x = std::max(fBottomRight.x, x);
  fBottomRight.y = std::min(fBottomRight.y, y);
}

void YDRectangle2D::Unite(const YDRectangle2D& rect) {
  Unite(rect.GetLeft(), rect.GetTop());
  Unite(rect.GetRight(), rect.GetBottom());
}

void YDRectangle2D::Unite(const YDPolygon2D& polygon) {
  for (const YDPolygon2D::SVertex& v : polygon.GetVertices()) Unite(v.point);
}

void YDRectangle2D::ToPolygon(YDPolygon2D& polygon) const {
  const double l = GetLeft(), r = GetRight(), t = GetTop(), b = GetBottom();
  polygon = YDPolygon2D(std::vector<YDPoint2D>{{l, t}, {r, t}, {r, b}, {l, b}});
  // Must follow the assignment, which replaces the whole polygon. The corners run clockwise from
  // the top left, and the first is not repeated.
  polygon.SetClosed(true);
}

}  // namespace YDFC::Math
