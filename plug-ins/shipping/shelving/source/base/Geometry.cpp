/*
 * Supplies the plane geometry of the parts: outlines of typed vertices, the matrices that place
 * them, and outlines paired with a matrix. Queries on an outline mostly reduce to its vertices and
 * to edge i, which runs from vertex i to the next one; edits rebuild the vertex list, so indices
 * taken before an edit may no longer fit. Kind and radius travel with a copied vertex, while
 * visibility has to be set separately after it is added. Tolerances differ from test to test and
 * are part of each result.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

#include "PolygonClipping.h"
#include "Trace.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Shelving {

using YDFC::Math::kVertexArc;
using YDFC::Math::kVertexCorner;
using YDFC::Math::kVertexRadius;

namespace RJCompare {
// Compares absolutely when either value is within eps of zero, otherwise relative to the larger
// one. With eps 1e-6, 1000000 and 1000000.5 are equal (0.5 against a limit of about 1), while 1
// and 1.5 are not.
bool Equal(double a, double b, double eps) {
  if (std::fabs(a) <= eps || std::fabs(b) <= eps) return std::fabs(a - b) <= eps;
  return std::fabs(a - b) <= std::max(std::fabs(a), std::fabs(b)) * eps;
}
bool IsZero(double a, double eps) { return std::fabs(a) <= eps; }
}  // namespace RJCompare

namespace {
YDPoint2D Unit(const YDPoint2D& from, const YDPoint2D& to) {
  YDPoint2D d(to.x - from.x, to.y - from.y);
  double length = std::hypot(d.x, d.y);
  // Points closer than 1e-6 have no usable direction; (0, 0) stands for that, and the division by
  // a tiny length is avoided.
  if (RJCompare::IsZero(length, 1e-6)) return YDPoint2D(0, 0);
  return YDPoint2D(d.x / length, d.y / length);
}
double Squared(const YDPoint2D& a, const YDPoint2D& b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }
}  // namespace

RJPolygon2D RJPolygon2D::MakeRectangle(double x1, double x2, double y1, double y2) {
  RJPolygon2D p;
  p.AddVertex(x1, y1);
  p.AddVertex(x2, y1);
  p.AddVertex(x2, y2);
  p.AddVertex(x1, y2);
  return p;
}

// Starts at the lower right and runs along the bottom to the origin, so for positive sizes the
// outline is clockwise. MakeRectangle with x1 < x2 and y1 < y2 runs the other way.
RJPolygon2D RJPolygon2D::MakeRectangleAtOrigin(double width, double height) {
  RJPolygon2D p;
  p.AddVertex(width, 0);
  p.AddVertex(0, 0);
  p.AddVertex(0, height);
  p.AddVertex(width, height);
  return p;
}

// The stored radius counts just for arc and radius vertices; other kinds answer 0, so copies made
// with this value carry no radius for them.
double RJPolygon2D::GetVertexRadius(size_t i) const {
  int32_t kind = GetVertexType(i);
  return kind == kVertexArc || kind == kVertexRadius ? GetArcRadius(i) : 0;
}

RJPolygon2D RJPolygon2D::CopyWithoutRepeatedCorners(const YDPolygon2D& source) {
  RJPolygon2D out;
  RJPolygon2D src(source);
  for (size_t i = 0; i < src.GetVertexCount(); ++i) {
    // A vertex is dropped only if it repeats the point before it and both are corners, so
    // coinciding arc or radius vertices survive. The comparison is with the source's previous
    // vertex, which reduces a run of three equal corners to one. First and last vertex are not
    // compared.
    bool add = i == 0 || !(src.GetVertexAt(i) == src.GetVertexAt(i - 1)) || src.GetVertexType(i) != kVertexCorner ||
               src.GetVertexType(i - 1) != kVertexCorner;
    if (add) out.AddVertex(src.GetVertexAt(i), src.GetVertexType(i), src.GetVertexRadius(i));
  }
  out.SetClosed(source.IsClosed());
  return out;
}

RJPolygon2D RJPolygon2D::CopyHead(size_t count) const {
  RJPolygon2D out;
  // A count beyond the end copies the whole outline. The closed flag is not carried over.
  for (size_t i = 0; i < count && i < GetVertexCount(); ++i) {
    out.AddVertex(GetVertexAt(i), GetVertexType(i), GetVertexRadius(i));
    out.SetVertexVisible(out.GetVertexCount() - 1, GetVertexVisible(i));
  }
  return out;
}

RJPolygon2D RJPolygon2D::CopyTail(size_t index) const {
  RJPolygon2D out;
  for (size_t i = index; i < GetVertexCount(); ++i) {
    out.AddVertex(GetVertexAt(i), GetVertexType(i), GetVertexRadius(i));
    out.SetVertexVisible(out.GetVertexCount() - 1, GetVertexVisible(i));
  }
  return out;
}

void RJPolygon2D::AppendVertices(const YDPolygon2D& source) {
  // Working from a copy fixes the loop's bound, so an outline can be appended to itself.
  RJPolygon2D src(source);
  for (size_t i = 0; i < src.GetVertexCount(); ++i) {
    AddVertex(src.GetVertexAt(i), src.GetVertexType(i), src.GetVertexRadius(i));
    SetVertexVisible(GetVertexCount() - 1, src.GetVertexVisible(i));
  }
}

// The source must be another object: this outline is emptied before the source is read.
void RJPolygon2D::Assign(const YDPolygon2D& source) {
  Clear();
  AppendVertices(source);
}

void RJPolygon2D::AppendPath(YDPolygon2D& dst, const YDPolygon2D& src) {
  RJPolygon2D s(src);
  if (s.GetVertexCount() == 0) return;
  size_t n = dst.GetVertexCount();
  // A joint at the same point is stored once, with the kind and radius the destination already
  // has. A path ending at (10, 0) followed by (10, 0), (10, 5) gains just (10, 5).
  if (n == 0 || !(dst.GetVertexAt(n - 1) == s.GetVertexAt(0)))
    dst.AddVertex(s.GetVertexAt(0), s.GetVertexType(0), s.GetVertexRadius(0));
  for (size_t i = 1; i < s.GetVertexCount(); ++i) dst.AddVertex(s.GetVertexAt(i), s.GetVertexType(i), s.GetVertexRadius(i));
}

void RJPolygon2D::AppendFirstVertex(YDPolygon2D& dst, const YDPolygon2D& src) {
  RJPolygon2D s(src);
  if (s.GetVertexCount() == 0) return;
  const size_t n = dst.GetVertexCount();
  if (n == 0 || !(dst.GetVertexAt(n - 1) == s.GetVertexAt(0)))
    dst.AddVertex(s.GetVertexAt(0), s.GetVertexType(0), s.GetVertexRadius(0));
}

void RJPolygon2D::SetVertexPoint(size_t i, const YDPoint2D& point) {
  if (i < GetVertexCount()) GetVertexAt(i) = point;
}

void RJPolygon2D::ReplaceVertexPoint(size_t i, const YDPoint2D& point) {
  if (i >= GetVertexCount()) return;
  // Kind and radius are read before the removal, since afterwards index i belongs to another
  // vertex.
  const int32_t kind = GetVertexType(i);
  const double radius = GetArcRadius(i);
  RemoveVertex(i);
  InsertVertex(i, point, kind, radius);
}

KDObjectHandle RJPolygon2D::CreateHostPolygon() const { return YDFC::YDObjects::YDPolygon2DObj(*this).GetHandle(); }

bool RJPolygon2D::OnlyCornerOrRadiusVertices() const {
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (GetVertexType(i) != kVertexCorner && GetVertexType(i) != kVertexRadius) return false;
  return true;
}

// Brings an index past the end back into range: with 4 vertices, 9 becomes 5 and then 1. Negative
// indices come back unchanged.
int32_t RJPolygon2D::WrapIndex(int32_t i) const {
  const int32_t n = int32_t(GetVertexCount());
  // Without vertices the subtraction below would make no progress and the loop would not end.
  if (n <= 0) return i;
  while (i >= n) i -= n;
  return i;
}

bool RJPolygon2D::AllVerticesOfKind(int32_t kind) const { return CountVerticesOfKind(kind) == GetVertexCount(); }

size_t RJPolygon2D::CountVerticesOfKind(int32_t kind) const {
  size_t n = 0;
  for (size_t i = 0; i < GetVertexCount(); ++i) n += GetVertexType(i) == kind;
  return n;
}

void RJPolygon2D::RemoveVerticesOfKind(int32_t kind) {
  // Going from the back keeps the indices still to be visited valid after a removal.
  for (size_t i = GetVertexCount(); i-- > 0;)
    if (GetVertexType(i) == kind) RemoveVertex(i);
}

size_t RJPolygon2D::IndexOfFirstCorner() const {
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (GetVertexType(i) == kVertexCorner) return i;
  // Answers 0 also when there is no corner, so the caller can't tell that case from a corner at
  // index 0.
  return 0;
}

bool RJPolygon2D::AllVisible() const {
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (!GetVertexVisible(i)) return false;
  return true;
}

// An outline without vertices answers true here and in AllVisible alike.
bool RJPolygon2D::NoneVisible() const {
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (GetVertexVisible(i)) return false;
  return true;
}

std::vector<int64_t> RJPolygon2D::HiddenVertexIndices() const {
  std::vector<int64_t> out;
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (!GetVertexVisible(i)) out.push_back(int64_t(i));
  return out;
}

int64_t RJPolygon2D::NextIndex(size_t i) const {
  if (i + 1 < GetVertexCount()) return int64_t(i + 1);
  // The last vertex of an open outline has no successor; EdgeDirection turns the -1 into (0, 0).
  return IsClosed() ? 0 : -1;
}

// Wraps from 0 to the last vertex whatever the closed flag. The outline needs at least one vertex,
// as the subtraction is unsigned.
size_t RJPolygon2D::PreviousIndex(size_t i) const { return i == 0 ? GetVertexCount() - 1 : i - 1; }

bool RJPolygon2D::HasVertexAt(const YDPoint2D& point) const {
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (GetVertexAt(i) == point) return true;
  return false;
}

size_t RJPolygon2D::NearestVertexIndex(const YDPoint2D& point) const {
  if (GetVertexCount() == 0) return 0;
  size_t best = 0;
  double d = Squared(GetVertexAt(0), point);
  for (size_t i = 1; i < GetVertexCount(); ++i) {
    double di = Squared(GetVertexAt(i), point);
    // Squared distances give the same order without a root. Distances equal within the tolerance
    // don't replace the earlier hit, so ties go to the lowest index and rounding noise can't shift
    // the choice.
    if (di < d && !RJCompare::Equal(di, d, 1e-13)) {
      best = i;
      d = di;
    }
  }
  return best;
}

YDPoint2D RJPolygon2D::NearestVertex(const YDPoint2D& point) const {
  return GetVertexCount() ? GetVertexAt(NearestVertexIndex(point)) : YDPoint2D(0, 0);
}

// Answers a real vertex, not the corner of the bounds. For (0, 5), (5, 0), (10, 10) the corner is
// (0, 0), two vertices lie 5 away from it, and the first, (0, 5), is taken.
YDPoint2D RJPolygon2D::VertexNearestBoundsCorner() const {
  if (GetVertexCount() == 0) return YDPoint2D(0, 0);
  YDRectangle2D box = GetBoundingBox();
  return NearestVertex(YDPoint2D(box.GetLeft(), box.GetBottom()));
}

// The flag carries in the result of an earlier check. SameVertices passes the comparison of the
// counts, so with unequal counts the loop doesn't run and the other outline is not read past its
// end. Radii are compared exactly, and for arc vertices only.
bool RJPolygon2D::SameVerticesFrom(bool flag, const YDPolygon2D& other) const {
  for (size_t i = 0; flag && i < GetVertexCount(); ++i) {
    if (!(GetVertexAt(i) == other.GetVertexAt(i)) || GetVertexType(i) != other.GetVertexType(i)) flag = false;
    else if (GetVertexType(i) == kVertexArc && GetArcRadius(i) != other.GetArcRadius(i)) flag = false;
  }
  return flag;
}

bool RJPolygon2D::SameVertices(const YDPolygon2D& other) const {
  return SameVerticesFrom(GetVertexCount() == other.GetVertexCount(), other);
}

bool RJPolygon2D::SameVerticesAndKinds(const YDPolygon2D& other) const {
  if (!SameVertices(other)) return false;
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (GetVertexType(i) != other.GetVertexType(i)) return false;
  return true;
}

bool RJPolygon2D::SameVerticesAndVisibility(const YDPolygon2D& other) const {
  if (!SameVertices(other)) return false;
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (GetVertexVisible(i) != other.GetVertexVisible(i)) return false;
  return true;
}

// An output keeps its value when no edge ends or starts at the point, so callers preset both. At
// vertex 0 of a closed square the arriving edge is 3 and the leaving edge 0. The search ends after
// two hits.
void RJPolygon2D::FindEdgesAtPoint(const YDPoint2D& point, int32_t& endEdge, int32_t& startEdge) const {
  int hits = 0;
  for (size_t i = 0; i < GetVertexCount() && hits < 2; ++i) {
    const YDLine2D edge = GetSegment(i);
    if (edge.GetEnd() == point) endEdge = int32_t(i), ++hits;
    if (edge.GetStart() == point) startEdge = int32_t(i), ++hits;
  }
}

// Both directions have length 1, so their dot product is the cosine: 1 for the same direction, 0
// for a right angle, -1 for opposite ones. An edge without direction also gives 0.
double RJPolygon2D::EdgeAngleCosine(size_t i, size_t j) const {
  const YDPoint2D a = EdgeDirection(i), b = EdgeDirection(j);
  return a.x * b.x + a.y * b.y;
}

bool RJPolygon2D::IsSegmentOnEdge(const YDLine2D& segment) const {
  if (GetVertexCount() < 2 || segment.GetStart() == segment.GetEnd()) return false;
  for (size_t i = 0; i < GetVertexCount(); ++i) {
    const YDLine2D edge = GetSegment(i);
    // Both ends have to lie on the same edge; a segment that bridges two edges doesn't count.
    if (edge.IsPointOnSegment(segment.GetStart(), 1e-13) && edge.IsPointOnSegment(segment.GetEnd(), 1e-13))
      return true;
  }
  return false;
}

YDPoint2D RJPolygon2D::EdgeDirection(size_t i) const {
  int64_t next = NextIndex(i);
  if (next < 0) return YDPoint2D(0, 0);
  return Unit(GetVertexAt(i), GetVertexAt(size_t(next)));
}

// True when the outline encloses no area because its edges run along a single direction, back or
// forth. (0, 0), (10, 0), (4, 0) qualifies: the edges point to +x, -x and -x. The first edge
// longer than 1e-6 sets the direction, and shorter ones are ignored.
bool RJPolygon2D::IsDegenerate() const {
  size_t n = GetVertexCount();
  if (n < 2) return false;
  YDPoint2D reference(0, 0);
  bool found = false;
  for (size_t i = 0; i < n && !found; ++i) {
    YDLine2D e = GetSegment(i);
    if (!RJCompare::IsZero(e.GetLength(), 1e-6)) {
      reference = Unit(e.GetStart(), e.GetEnd());
      found = true;
    }
  }
  // With no edge of usable length the outline has shrunk to a point.
  if (!found) return true;
  for (size_t i = 0; i < n; ++i) {
    YDLine2D e = GetSegment(i);
    YDPoint2D d = Unit(e.GetStart(), e.GetEnd());
    bool zero = d.x == 0 && d.y == 0;
    bool same = d == reference, opposite = d == YDPoint2D(-reference.x, -reference.y);
    if (!zero && !same && !opposite) return false;
  }
  return true;
}

bool RJPolygon2D::SelfIntersects() const {
  RJPolygon2D p(*this);
  size_t n = p.GetVertexCount();
  // A repeated closing vertex would add an edge of zero length, separating the first and last real
  // edges in the index order; their common point would then count as a crossing.
  if (n > 1 && p.GetVertexAt(n - 1) == p.GetVertexAt(0)) p.RemoveVertex(--n);
  size_t edges = p.IsClosed() ? n : (n ? n - 1 : 0);
  for (size_t i = 0; i < edges; ++i)
    for (size_t j = 0; j < edges; ++j) {
      size_t before = (i + n - 1) % n, after = (i + 1) % n;
      // Neighbouring edges always share a vertex, which is no crossing. A triangle therefore has
      // no pair left to test.
      if (j == i || j == before || j == after) continue;
      YDPoint2D hit;
      if (p.GetSegment(i).IntersectSegments(p.GetSegment(j), hit)) return true;
    }
  return false;
}

bool RJPolygon2D::LineCrossesInterior(const YDLine2D& line) const {
  std::vector<YDPoint2D> points;
  IntersectWithLine(line, 1e-6, points);
  // Three or more hits count as a crossing and fewer than two as none; two need a closer look,
  // since a line along an edge gives two as well. In a square of side 10, hits (0, 0) and (10, 0)
  // are pulled to (0.1, 0) and (9.9, 0), both on the boundary: no crossing. Hits (0, 5) and (10,
  // 5) give (0.1, 5), off the boundary: a crossing.
  if (points.size() >= 3) return true;
  if (points.size() != 2) return false;
  YDPoint2D a = points.front(), b = points.back();
  double length = std::hypot(b.x - a.x, b.y - a.y);
  // Both ends are pulled 0.1 towards each other and tested against the
  // boundary. On a stretch shorter than one pull the pulled points would land
  // beyond its far end, off the stretch, so two outlines that only share a
  // tiny piece of edge would count as overlapping; there the stretch's
  // midpoint is tested instead (OverlapCases).
  if (length < 0.1) return !IsPointOnBoundary(YDPoint2D((a.x + b.x) / 2, (a.y + b.y) / 2), 1e-13);
  YDPoint2D d((b.x - a.x) / length * 0.1, (b.y - a.y) / length * 0.1);
  YDPoint2D pa(a.x + d.x, a.y + d.y), pb(b.x - d.x, b.y - d.y);
  return !IsPointOnBoundary(pa, 1e-13) || !IsPointOnBoundary(pb, 1e-13);
}

// Tests interior points, then vertices, then edges. The edges are needed for shapes such as two
// crossed bars, where neither has a vertex inside the other.
bool RJPolygon2D::Overlaps(const RJPolygon2D& other) const {
  auto interiorInside = [](const RJPolygon2D& a, const RJPolygon2D& b) {
    // An outline without area has no interior point to look for.
    if (a.IsDegenerate()) return false;
    YDPoint2D p;
    return a.FindInteriorPoint(p, 1e-6) && b.IsPointInside(p, 1e-13);
  };
  if (interiorInside(*this, other) || interiorInside(other, *this)) return true;
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (other.IsPointInside(GetVertexAt(i), 1e-6)) return true;
  for (size_t i = 0; i < other.GetVertexCount(); ++i)
    if (IsPointInside(other.GetVertexAt(i), 1e-6)) return true;
  for (size_t i = 0; i < GetVertexCount(); ++i)
    if (other.LineCrossesInterior(GetSegment(i))) return true;
  return false;
}

bool RJPolygon2D::BoundsTouch(const YDPolygon2D& other) const {
  // The edge walk clears the flag once an edge of this polygon comes near the
  // other's bounds or this polygon's bounds hold the other's; whether two
  // edges cross does not matter here.
  bool separated = true;
  EdgesCross(other, separated);
  return !separated;
}

bool RJPolygon2D::ContainsPoint(const YDPoint2D& point) const {
  if (IsPointInsideExact(point.x, point.y)) return true;
  // Corner-only outlines have no curves to flatten, so the first answer stands. Otherwise the
  // flattened curves get a second say, which can add a point but not take one away.
  if (AllCornerVertices()) return false;
  YDPolygon2D flat;
  FlattenCurves(flat, false, 8, 0.5, 5, nullptr, 8);
  return flat.IsPointInsideExact(point.x, point.y);
}

bool RJPolygon2D::EqualDistances(size_t a, size_t b, size_t c, size_t d) const {
  return RJCompare::Equal(GetVertexAt(a).DistanceTo(GetVertexAt(b)), GetVertexAt(c).DistanceTo(GetVertexAt(d)), 1e-4);
}

bool RJPolygon2D::IsRectangle() const {
  if (GetVertexCount() != 4 || !AllCornerVertices()) return false;
  // Equal diagonals and equal opposite sides make a rectangle at any rotation: sides 4 and 3 give
  // the pairs 5 and 5, 4 and 4, 3 and 3. A sheared parallelogram fails on its diagonals.
  return EqualDistances(0, 2, 1, 3) && EqualDistances(0, 1, 2, 3) && EqualDistances(1, 2, 0, 3);
}

void RJPolygon2D::RotateStart(size_t k) {
  // Both pieces are copied before Clear empties the outline. With k = 2, A B C D becomes C D A B.
  RJPolygon2D tail = CopyTail(k), head = CopyHead(k);
  Clear();
  AppendVertices(tail);
  AppendVertices(head);
}

void RJPolygon2D::StartAtFirstCorner() {
  if (GetVertexCount() == 0 || GetVertexType(0) == kVertexCorner) return;
  for (size_t i = 1; i < GetVertexCount(); ++i)
    if (GetVertexType(i) == kVertexCorner) {
      RotateStart(i);
      return;
    }
}

void RJPolygon2D::MakeClockwise() {
  if (!IsClockwise()) Reverse(true);
}

bool RJRectangle::Equals(const YDRectangle2D& r) const {
  return RJCompare::Equal(GetLeft(), r.GetLeft(), 1e-6) && RJCompare::Equal(GetRight(), r.GetRight(), 1e-6) &&
         RJCompare::Equal(GetTop(), r.GetTop(), 1e-6) && RJCompare::Equal(GetBottom(), r.GetBottom(), 1e-6);
}

void RJPolygon2D::CutTo(const YDRectangle2D& box) {
  RJPolygon2D rect;
  rect.AddVertex(box.GetLeft(), box.GetBottom());
  rect.AddVertex(box.GetLeft(), box.GetTop());
  rect.AddVertex(box.GetRight(), box.GetTop());
  rect.AddVertex(box.GetRight(), box.GetBottom());
  *this = RJPolygon2D(IntersectPolygons(*this, rect));
}

// Takes a strip of height w off the top, measured from the bounding box and not from each edge:
// bounds from 0 to 100 and w = 10 keep what lies between 0 and 90. Widths up to 1e-6 change
// nothing. The other three cuts work the same way on their sides.
void RJPolygon2D::CutTop(double w) {
  if (!RJCompare::IsPositive(w, 1e-6)) return;
  RJRectangle b(GetBoundingBox());
  b.SetTop(b.GetTop() - w);
  CutTo(b);
}
void RJPolygon2D::CutBottom(double w) {
  if (!RJCompare::IsPositive(w, 1e-6)) return;
  RJRectangle b(GetBoundingBox());
  b.SetBottom(b.GetBottom() + w);
  CutTo(b);
}
void RJPolygon2D::CutLeft(double w) {
  if (!RJCompare::IsPositive(w, 1e-6)) return;
  RJRectangle b(GetBoundingBox());
  b.SetLeft(b.GetLeft() + w);
  CutTo(b);
}
void RJPolygon2D::CutRight(double w) {
  if (!RJCompare::IsPositive(w, 1e-6)) return;
  RJRectangle b(GetBoundingBox());
  b.SetRight(b.GetRight() - w);
  CutTo(b);
}

void RJPolygon2D::Inspect() const {
  Trace(4, "RJPolygon2D::Inspect()");
  for (size_t i = 0; i < GetVertexCount(); ++i)
    Trace(4, "(%f, %f) Visible: %d", GetVertexAt(i).x, GetVertexAt(i).y, GetVertexVisible(i) ? 1 : 0);
}

// --- matrices ---------------------------------------------------------------------------

RJTransformMatrix RJTransformMatrix::Zero() {
  RJTransformMatrix m;
  YDPoint3D zero(0, 0, 0);
  m.SetUVector(zero);
  m.SetVVector(zero);
  m.SetWVector(zero);
  m.SetOffset(zero);
  return m;
}

bool RJTransformMatrix::IsZero() const {
  YDPoint3D zero(0, 0, 0);
  return GetOffset() == zero && GetUVector() == zero && GetVVector() == zero && GetWVector() == zero;
}

// Resets the three axes and keeps the offset, so the placement stays where it is.
void RJTransformMatrix::ResetRotation() {
  SetUVector(1, 0, 0);
  SetVVector(0, 1, 0);
  SetWVector(0, 0, 1);
}

// Applies a and then the inverse of b, which expresses a in the frame of b; equal matrices give
// the identity. b has to be invertible.
RJTransformMatrix RJTransformMatrix::Relative(const YDTransformMatrix& a, const YDTransformMatrix& b) {
  YDTransformMatrix m = a;
  m *= b.GetInverse();
  return RJTransformMatrix(m);
}

// Accepts matrices that keep the plan plane in place: u and v without z, w vertical and the offset
// at height 0. w may point up or down, so a flipped plan passes too.
bool RJTransformMatrix::IsPlanTransform() const {
  YDPoint3D u = GetUVector(), v = GetVVector(), w = GetWVector(), o = GetOffset();
  return std::fabs(u.z) <= 1e-6 && std::fabs(v.z) <= 1e-6 && std::fabs(w.x) <= 1e-6 && std::fabs(w.y) <= 1e-6 &&
         std::fabs(std::fabs(w.z) - 1) < 1e-6 && std::fabs(o.z) < 1e-5;
}

bool RJTransformMatrix::IsWDownwards() const { return RJCompare::Equal(GetWVector().z, -1, 1e-6); }

bool RJTransformMatrix::IsMirrored() const {
  YDPoint3D u = GetUVector(), v = GetVVector(), w = GetWVector();
  // The cross product of u and v is compared with w; a negative product means a left-handed frame.
  // For u = (1, 0, 0), v = (0, 1, 0), w = (0, 0, -1) it is (0, 0, 1), the product -1, hence
  // mirrored.
  YDPoint3D c(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
  return c.x * w.x + c.y * w.y + c.z * w.z < 0;
}

double RJTransformMatrix::Get2DRotationDeg() const {
  // A spatial matrix is only traced; the angle is still taken from the x and y of its u vector.
  if (!IsPlanTransform()) Trace(4, "%s", "Getting 2D Rotation from a 3D-Matrix. Intended?");
  YDPoint3D u = GetUVector();
  // A u vector that is vertical or zero has no direction in plan and gives 0. Otherwise the result
  // lies between -180 and 180 degrees: u = (0, 1, 0) gives 90.
  if (RJCompare::IsZero(u.x, 1e-13) && RJCompare::IsZero(u.y, 1e-13)) return 0;
  return std::atan2(u.y, u.x) * 57.29577951308232;
}

bool RJTransformMatrix::IsPerpendicularToU(const YDPoint3D& v) const {
  YDPoint3D u = GetUVector();
  // The vector isn't normalised, so the limit applies to the plain dot product and is stricter in
  // angle for long vectors.
  return std::fabs(v.x * u.x + v.y * u.y + v.z * u.z) <= 1e-6;
}
bool RJTransformMatrix::IsPerpendicularToV(const YDPoint3D& v) const {
  YDPoint3D u = GetVVector();
  return std::fabs(v.x * u.x + v.y * u.y + v.z * u.z) <= 1e-6;
}

// --- placed outlines ---------------------------------------------------------------------

RJPolygon2D Path2DGeometry::GetPathIn(const YDTransformMatrix& frame) const {
  YDTransformMatrix m = fMatrix;
  // Placing the path and then undoing the frame yields its coordinates in that frame. The stored
  // path stays as it is, since a copy is transformed.
  m *= frame.GetInverse();
  RJPolygon2D out = fPath;
  out.TransformBy2D(m);
  return out;
}

std::vector<YDLine2D> Path2DGeometry::GetEdges() const {
  std::vector<YDLine2D> edges;
  for (size_t i = 0; i < fPath.GetVertexCount(); ++i) edges.push_back(fPath.GetSegment(i));
  return edges;
}

bool Path2DGeometry::IsValid() const { return fPath.HasThreeDistinctVertices(1e-6) && !fPath.IsDegenerate(); }

void Path2DGeometry::AnchorAtLowerLeft() {
  YDPoint2D v = fPath.VertexNearestBoundsCorner();
  // The matrix moves forward by v along its own axes and the path back by v, so the placed outline
  // stays where it was while the chosen vertex becomes (0, 0) of the path.
  fMatrix.TranslateLocal(v.x, v.y, 0);
  fPath.MoveBy(-v.x, -v.y);
}

void MakeRectangleOutline(YDPolygon2D& out, const YDPoint2D& p1, const YDPoint2D& p2) {
  out.Clear();
  out.AddVertex(p1);
  // With p1 = (0, 0) and p2 = (10, 5) the order is (0, 0), (0, 5), (10, 5), (10, 0), which is
  // clockwise. Exchanging just the x or just the y values turns the direction round.
  out.AddVertex(p1.x, p2.y);
  out.AddVertex(p2);
  out.AddVertex(p2.x, p1.y);
}
void MakeRectangleOutline(YDPolygon2D& out, double x1, double y1, double x2, double y2) {
  MakeRectangleOutline(out, YDPoint2D(x1, y1), YDPoint2D(x2, y2));
}
void MakeRectangleOutline(YDPolygon2D& out, const YDRectangle2D& rect) {
  const RJRectangle r(rect);
  MakeRectangleOutline(out, r.BottomLeft(), r.TopRight());
}
void MakeRectangleOutlineReversed(YDPolygon2D& out, double x1, double y1, double x2, double y2) {
  MakeRectangleOutlineReversed(out, YDPoint2D(x1, y1), YDPoint2D(x2, y2));
}
void MakeRectangleOutlineReversed(YDPolygon2D& out, const YDPoint2D& p1, const YDPoint2D& p2) {
  out.Clear();
  out.AddVertex(p1);
  // The same corners in the opposite direction, starting at p1 again: (0, 0), (10, 0), (10, 5),
  // (0, 5).
  out.AddVertex(p2.x, p1.y);
  out.AddVertex(p2);
  out.AddVertex(p1.x, p2.y);
}

// ---- points on the outline, paths, alignment ----

std::vector<int32_t> RJPolygon2D::LocateOnOutline(const YDPoint2D& point) const {
  const size_t n = GetVertexCount();
  std::vector<int32_t> out;
  if (n == 0) return out;
  // Every edge, the one back to vertex 0 included whatever the closed flag.
  int32_t arriving = -1, leaving = -1;
  FindEdgesAtPoint(point, arriving, leaving);
  // A point on a vertex belongs to two edges, the arriving one first. EdgeIndexAtPoint takes the
  // front and IndexAfterPoint the back, so this order matters: vertex 2 of a square gives {1, 2},
  // hence edge 1 and next index 3.
  if (arriving >= 0 && leaving >= 0) return {arriving, leaving};
  YDPoint2D closest;
  double distance = 0;
  int32_t segment = -1;
  // Elsewhere the nearest edge is taken, with no limit on the distance, so a point off the outline
  // gets an edge too.
  ClosestPointOnPath(closest, point, distance, segment);
  if (segment >= 0) out.push_back(segment);
  return out;
}

int32_t RJPolygon2D::EdgeIndexAtPoint(const YDPoint2D& point) const {
  const std::vector<int32_t> edges = LocateOnOutline(point);
  return edges.empty() ? -1 : edges.front();
}

int32_t RJPolygon2D::IndexAfterPoint(const YDPoint2D& point) const {
  const std::vector<int32_t> edges = LocateOnOutline(point);
  if (edges.empty()) return -1;
  const int32_t after = edges.back() + 1;
  // Past the last edge comes vertex 0: on a square, edge 3 gives 4 and so 0.
  return size_t(after) == GetVertexCount() ? 0 : after;
}

bool RJPolygon2D::PointsShareEdge(const YDPoint2D& p, const YDPoint2D& q) const {
  const std::vector<int32_t> a = LocateOnOutline(p), b = LocateOnOutline(q);
  for (int32_t edge : a)
    if (std::find(b.begin(), b.end(), edge) != b.end()) return true;
  return false;
}

std::vector<YDPoint2D> RJPolygon2D::PathBetween(const YDPoint2D& p, const YDPoint2D& q) const {
  std::vector<YDPoint2D> path;
  const int32_t n = int32_t(GetVertexCount());
  if (n == 0 || p == q) return path;
  // Counter-clockwise outlines are walked from q to p and the result turned.
  const bool counterClockwise = !IsClockwise();
  const YDPoint2D& from = counterClockwise ? q : p;
  const YDPoint2D& to = counterClockwise ? p : q;
  const int32_t start = IndexAfterPoint(from);
  if (start < 0) return path;
  // The walk stops at the end of the edge that reaches the target, leaving that vertex out. On a
  // clockwise square with p on edge 0 and q on edge 2, start is 1 and stop is 3, so the path is
  // vertices 1 and 2. With both points inside the same edge, start equals stop and the path is
  // empty.
  const int32_t stop = (EdgeIndexAtPoint(to) + 1) % n;
  for (int32_t i = start % n; i != stop; i = (i + 1) % n) path.push_back(GetVertexAt(size_t(i)));
  if (counterClockwise) std::reverse(path.begin(), path.end());
  return path;
}

// Recognises two ways of drawing a circle as arc vertices on a square: the four corners alone, or
// six vertices that start and end in the middle of a side. Lengths and radii are compared exactly,
// without tolerance.
bool RJPolygon2D::IsCircle() const {
  const size_t n = GetVertexCount();
  auto point = [this](size_t i) { return GetVertexAt(i); };
  auto length = [&point](size_t i, size_t j) { return point(i).DistanceTo(point(j)); };
  if (n == 4) {
    for (size_t i = 0; i < 4; ++i)
      if (GetVertexType(i) != kVertexArc || GetArcRadius(i) != GetArcRadius(0) ||
          length(i, (i + 1) % 4) != length(0, 1))
        return false;
    return true;
  }
  if (n == 6) {
    if (!(point(5) == point(0))) return false;
    for (size_t i = 1; i <= 4; ++i)
      if (GetVertexType(i) != kVertexArc || GetArcRadius(i) != GetArcRadius(1)) return false;
    const double side = length(1, 2);
    // Vertices 0 and 5 coincide halfway between 4 and 1: with a side of 100, both lie 50 from
    // vertex 1.
    return length(2, 3) == side && length(3, 4) == side && length(4, 1) == side && length(0, 1) == side / 2 &&
           length(5, 1) == side / 2;
  }
  return false;
}

void RJPolygon2D::AlignTo(const RJPolygon2D& other) {
  // Orientation comes first, because CopyHiddenEdges matches edges by direction, and an outline
  // running the other way has its directions reversed.
  if (!HasSameOrientation(other)) Reverse(false);
  if (GetVertexCount() < 2 || other.GetVertexCount() < 2) return;
  StartAtVertexOf(other);
  CopyHiddenEdges(other);
}

void RJPolygon2D::StartAtVertexOf(const RJPolygon2D& other) {
  if (other.GetVertexCount() == 0) return;
  const YDPoint2D first = other.GetVertexAt(0);
  // Without a common point the start stays where it is. The nearest-vertex search serves here to
  // find the index of the matching vertex.
  if (HasVertexAt(first)) RotateStart(NearestVertexIndex(first));
}

void RJPolygon2D::CopyHiddenEdges(const RJPolygon2D& other) {
  SetAllVerticesVisible(true);
  for (int64_t k : other.HiddenVertexIndices()) {
    const YDPoint2D direction = other.EdgeDirection(size_t(k));
    // Edges are matched by direction alone, not by position, so parallel edges running the same
    // way are hidden together. Flags set earlier were dropped above.
    for (size_t i = 0; i < GetVertexCount(); ++i)
      if (EdgeDirection(i) == direction) SetVertexVisible(i, false);
  }
  SetClosed(other.IsClosed());
}

RJPolygon2D RJPolygon2D::InsertEdgeMidpoints() {
  // This changes the outline itself, not just the result: its corners are gone after the call.
  RemoveVerticesOfKind(kVertexCorner);
  RJPolygon2D result(*this);
  const size_t n = GetVertexCount();
  if (n == 0) return result;
  auto middle = [](const YDPoint2D& a, const YDPoint2D& b) { return YDPoint2D((a.x + b.x) / 2, (a.y + b.y) / 2); };
  // From the last edge down, so that earlier indices stay where they are.
  for (size_t i = n - 1; i-- > 0;) {
    // Coordinates come from this outline, whose indices don't move while the result grows. A B C
    // first gains the middle of BC at index 2, then that of AB at 1, and finally that of CA at 0,
    // which makes six vertices.
    result.InsertVertex(i + 1, middle(GetVertexAt(i), GetVertexAt(i + 1)));
    result.SetVertexVisible(i + 1, true);
  }
  // The edge back to vertex 0 counts whatever the closed flag.
  result.InsertVertex(0, middle(GetVertexAt(n - 1), GetVertexAt(0)));
  result.SetVertexVisible(0, true);
  return result;
}

}  // namespace Shelving
