// The polygon's path edges against a segment, an infinite line or another
// polygon's edges. Result vectors are appended to; duplicates are dropped by
// one of two rules, by coordinates or by magnitude.
#include <algorithm>
#include <cmath>

#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

namespace {

// Each coordinate within eps, or within eps times the larger magnitude far
// from the origin.
bool NearByMagnitude(const YDPoint2D& a, const YDPoint2D& b, double eps) {
  auto close = [eps](double u, double v) {
    const double fu = std::fabs(u), fv = std::fabs(v);
    // The tolerance scales with the value: with eps 0.001, 2000 and 2001 are near, since 2.001 is
    // allowed. Between eps and 1 it is tighter than eps, so 0.5 and 0.501 are not near.
    const double t = (fu <= eps || fv <= eps) ? eps : eps * std::max(fu, fv);
    return std::fabs(u - v) <= t;
  };
  return close(a.x, b.x) && close(a.y, b.y);
}

bool HasNearByMagnitude(const std::vector<YDPoint2D>& points, const YDPoint2D& p, double eps) {
  return std::any_of(points.begin(), points.end(), [&](const YDPoint2D& q) { return NearByMagnitude(q, p, eps); });
}

// The fixed-tolerance rule, which does not loosen with distance from the origin. Swapping it for
// the rule above changes which crossings count as repeats.
bool HasNearByCoordinates(const std::vector<YDPoint2D>& points, const YDPoint2D& p, double eps) {
  return std::any_of(points.begin(), points.end(),
                     [&](const YDPoint2D& q) { return MathUtils::IsNearlyEqual(q, p, eps); });
}

struct Extents {
  double minX, maxX, minY, maxY;
  Extents(const YDPoint2D& a, const YDPoint2D& b)
      : minX(std::min(a.x, b.x)), maxX(std::max(a.x, b.x)), minY(std::min(a.y, b.y)), maxY(std::max(a.y, b.y)) {}
  // Apart on both axes at once.
  bool ApartFrom(const Extents& o) const {
    const bool apartX = maxX < o.minX || o.maxX < minX;
    const bool apartY = maxY < o.minY || o.maxY < minY;
    return apartX && apartY;
  }
};

}  // namespace

// True means that a new point was appended, not that a crossing exists: if each crossing is
// already in points, the answer is false.
bool YDPolygon2D::IntersectWithLine(const YDLine2D& segment, double eps, std::vector<YDPoint2D>& points) const {
  const size_t edges = PathEdgeCount();
  if (edges == 0) return false;
  const Extents along(segment.GetStart(), segment.GetEnd());
  bool appended = false;
  for (size_t i = 0; i < edges; ++i) {
    const YDPoint2D& a = vertices[i].point;
    const YDPoint2D& b = vertices[EdgeEnd(i)].point;
    // Only a quick way to skip an edge. One that is apart on a single axis still goes to
    // IntersectSegments, which decides.
    if (Extents(a, b).ApartFrom(along)) continue;
    YDPoint2D x;
    if (!segment.IntersectSegments(a, b, x)) continue;
    // Compares with what the caller passed in as well, so one vector can gather the crossings of
    // several calls without repeats.
    if (!points.empty() && HasNearByMagnitude(points, x, eps)) continue;
    points.push_back(x);
    appended = true;
  }
  return appended;
}

bool YDPolygon2D::IntersectWithSegment(const YDPoint2D& start, const YDPoint2D& end, double eps,
                                       std::vector<YDPoint2D>& points) const {
  return IntersectWithLine(YDLine2D(start, end), eps, points);
}

// Each appended point gets the index of its edge at the same time, so the vectors match entry for
// entry if they start at equal length. A crossing at a vertex shared by two edges is listed once,
// under the edge walked first.
bool YDPolygon2D::IntersectWithLineEdges(const YDLine2D& segment, double eps, std::vector<YDPoint2D>& points,
                                         std::vector<size_t>& edges) const {
  if (vertices.size() < 2) return false;
  const size_t count = PathEdgeCount();
  bool appended = false;
  for (size_t i = 0; i < count; ++i) {
    YDPoint2D x;
    if (!segment.IntersectSegments(vertices[i].point, vertices[EdgeEnd(i)].point, x)) continue;
    if (HasNearByCoordinates(points, x, eps)) continue;
    points.push_back(x);
    edges.push_back(i);
    appended = true;
  }
  return appended;
}

bool YDPolygon2D::IntersectWithInfiniteLine(const YDLine2D& line, double eps, std::vector<YDPoint2D>& points) const {
  const size_t count = PathEdgeCount();
  bool appended = false;
  for (size_t i = 0; i < count; ++i) {
    YDPoint2D x;
    bool parallel = false, onLine = false, onEdge = false;
    IntersectLines2D(line.GetStart(), line.GetEnd(), vertices[i].point, vertices[EdgeEnd(i)].point, x, parallel,
                     onLine, onEdge);
    // The crossing must lie on the polygon's edge but may be anywhere along the line, so onLine is
    // not consulted. A parallel edge gives no point, even when it lies on the line.
    if (parallel || !onEdge) continue;
    if (!points.empty() && HasNearByMagnitude(points, x, eps)) continue;
    points.push_back(x);
    appended = true;
  }
  return appended;
}

// First means the lowest edge index, not the crossing nearest to the segment's start. result may
// be null when only the answer matters.
bool YDPolygon2D::FirstIntersectionWithLine(const YDLine2D& segment, double eps, YDPoint2D* result) const {
  const size_t count = PathEdgeCount();
  for (size_t i = 0; i < count; ++i) {
    YDPoint2D x;
    if (segment.IntersectSegments(vertices[i].point, vertices[EdgeEnd(i)].point, x)) {
      if (result) *result = x;
      return true;
    }
  }
  return false;
}

bool YDPolygon2D::FirstIntersectionWithSegment(const YDPoint2D& start, const YDPoint2D& end, double eps,
                                               YDPoint2D* result) const {
  const size_t count = PathEdgeCount();
  for (size_t i = 0; i < count; ++i) {
    YDPoint2D x;
    // Here the polygon's edge is the object asked and the given segment the argument, the reverse
    // of FirstIntersectionWithLine.
    if (GetSegment(i).IntersectSegments(start, end, x)) {
      if (result) *result = x;
      return true;
    }
  }
  return false;
}

// Starts from an empty contacts, unlike the methods above that append. Contacts are kept as lines,
// so a contact has two ends.
bool YDPolygon2D::GetSegmentContacts(const YDLine2D& segment, double eps, std::vector<YDLine2D>& contacts) const {
  contacts.clear();
  if (vertices.size() < 2) return false;
  // Disjoint boxes end the search before any edge is tested.
  if (GetBoundingBox().IsDisjoint(segment.GetBoundingBox())) return false;
  const size_t count = PathEdgeCount();
  for (size_t i = 0; i < count; ++i) {
    YDLine2D piece;
    bool parallel = false, onFirst = false, onSecond = false;
    IntersectSegmentsFull2D(segment.GetStart(), segment.GetEnd(), vertices[i].point, vertices[EdgeEnd(i)].point,
                            piece, parallel, onFirst, onSecond, eps, 0.01);
    if (!onFirst || !onSecond) continue;
    // Ends are compared in order, so the same piece running the other way counts as a different
    // contact.
    const bool known = std::any_of(contacts.begin(), contacts.end(), [&](const YDLine2D& c) {
      return MathUtils::IsNearlyEqual(c.GetStart(), piece.GetStart(), eps) &&
             MathUtils::IsNearlyEqual(c.GetEnd(), piece.GetEnd(), eps);
    });
    if (!known) contacts.push_back(piece);
  }
  return !contacts.empty();
}

bool YDPolygon2D::IntersectWithPolygonEdges(const YDPolygon2D& other, double eps,
                                            std::vector<YDPoint2D>& points) const {
  points.clear();
  const size_t count = other.PathEdgeCount();
  bool any = false;
  for (size_t k = 0; k < count; ++k) {
    // A fresh vector for each edge of other limits the duplicate check to that edge. A crossing at
    // a vertex shared by two of other's edges can therefore appear twice in points.
    std::vector<YDPoint2D> fresh;
    if (!IntersectWithLine(other.GetSegment(k), eps, fresh)) continue;
    points.insert(points.end(), fresh.begin(), fresh.end());
    any = true;
  }
  return any;
}

}  // namespace YDFC::Math
