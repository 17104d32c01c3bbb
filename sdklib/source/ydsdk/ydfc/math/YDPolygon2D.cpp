// The polygon's data model: vertex records, the edit lock, construction,
// comparison, the bounds cache, vertex editing and the exchange with the
// host's polygon-definition object.
#include "ydfc/math/YDPolygon2D.h"

#include <algorithm>

#include "ModuleLink.h"

namespace YDFC::Math {

namespace {

// What an out-of-range accessor hands out: a fresh default point, so that a
// stray index never reaches outside the vertex storage.
YDPoint2D& ScratchPoint() {
  // One object per thread, reset on each call: a value written through the reference is lost at
  // the next out-of-range access, and two such references name the same point.
  thread_local YDPoint2D scratch;
  scratch.SetXY(0, 0);
  return scratch;
}

}  // namespace

bool YDPolygon2D::SVertex::operator==(const SVertex& other) const {
  return type == other.type && point == other.point && arcRadius == other.arcRadius && visible == other.visible;
}

bool YDPolygon2D::SExtVertex::operator==(const SExtVertex& other) const {
  return SVertex::operator==(other) && extPoint == other.extPoint;
}

// Holds off the bounds refresh of edits that respect the lock, so that a long run of them costs
// one walk at the end. The polygon must outlive the lock. The state is a flag, not a count: when
// an inner lock ends, the outer one is over too.
YDPolygon2D::CLockForEdit::CLockForEdit(YDPolygon2D& poly) : polygon(&poly) { polygon->locked = true; }

YDPolygon2D::CLockForEdit::~CLockForEdit() {
  polygon->locked = false;
  polygon->RecalcBounds();
}

// ---- construction and assignment ----

YDPolygon2D::YDPolygon2D(const std::vector<YDPoint2D>& points) {
  locked = true;
  vertices.reserve(points.size());
  for (const YDPoint2D& p : points) vertices.emplace_back(kVertexCorner, p, 0.0, true);
  closed = false;
  locked = false;
  RecalcBounds();
}

YDPolygon2D::YDPolygon2D(IPolyDefRef hostPoly) { SetFromHostPoly(std::move(hostPoly)); }

// The cached bounds are copied along with the vertices, so no walk is needed. The lock flag is not
// copied; the target keeps its own.
YDPolygon2D& YDPolygon2D::operator=(const YDPolygon2D& other) {
  if (this == &other) return *this;
  minX = other.minX;
  maxX = other.maxX;
  minY = other.minY;
  maxY = other.maxY;
  closed = other.closed;
  vertices = other.vertices;
  return *this;
}

YDPolygon2D& YDPolygon2D::operator=(const std::vector<YDPoint2D>& points) {
  SetPoints(points);
  return *this;
}

void YDPolygon2D::SetPoints(const std::vector<YDPoint2D>& points) {
  // Copy first: the points may be this polygon's own.
  std::vector<SVertex> fresh;
  fresh.reserve(points.size());
  for (const YDPoint2D& p : points) fresh.emplace_back(kVertexCorner, p, 0.0, true);
  ResetForRebuild();
  locked = true;
  vertices = std::move(fresh);
  RecalcBounds();
  locked = false;
}

void YDPolygon2D::Clear() { ResetForRebuild(); }

void YDPolygon2D::GetPoints(std::vector<YDPoint2D>& points) const {
  points.clear();
  points.reserve(vertices.size());
  for (const SVertex& v : vertices) points.push_back(v.point);
}

// Compares vertex by vertex from index 0, so the same ring started at another vertex is different.
// The closed flag is not compared.
bool YDPolygon2D::operator==(const YDPolygon2D& other) const {
  if (vertices.size() != other.vertices.size()) return false;
  for (size_t i = 0; i < vertices.size(); ++i)
    if (vertices[i] != other.vertices[i]) return false;
  return true;
}

// ---- host exchange ----

YDPolygon2D& YDPolygon2D::SetFromHostPoly(IPolyDefRef hostPoly) {
  // The old contents go first, so a null hostPoly leaves the polygon reset.
  ResetForRebuild();
  if (!hostPoly) return *this;
  uint32_t count = 0;
  hostPoly->GetVertexCount(&count);
  vertices.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // The results of the host calls are not checked. These preset values are what remains if a
    // call does not write its output.
    WorldPt pt{kUnsetValue, kUnsetValue};
    hostPoly->GetVertex(i, &pt);
    int32_t code = 0;
    hostPoly->GetVertexType(i, &code);
    double radius = 0;
    hostPoly->GetArcRadius(i, &radius);
    // The host records hidden vertices, the polygon visible ones, hence the negation below.
    const bool hidden = hostPoly->IsVertexHidden(i) != 0;
    vertices.emplace_back(code, YDPoint2D(pt), radius, !hidden);
  }
  hostPoly->GetClosed(&closed);
  RecalcBounds();
  hostPoly.Reset();
  return *this;
}

// Fills the caller's host object, or creates one if the reference is null; if that fails, the
// reference stays null and nothing is exported. An existing object loses its former vertices.
// Point, type and arc radius are handed over, the visible flag is not.
void YDPolygon2D::ExportToHostPoly(IPolyDefRef& hostPoly) const {
  if (!hostPoly) {
    void* raw = nullptr;
    if (JD_YDQueryInterface(IID_IPolygonDefinition, &raw) == 0 && raw != nullptr)
      hostPoly = IPolyDefRef(static_cast<IPolygonDefinition*>(static_cast<IYDUnknown*>(raw)));
    if (!hostPoly) return;
  }
  hostPoly->Clear();
  for (const SVertex& v : vertices) {
    if (v.type == kVertexArc)
      hostPoly->AddArcVertex(*v.point.AsHostPoint(), v.arcRadius);
    else
      hostPoly->AddVertex(*v.point.AsHostPoint(), v.type);
  }
  hostPoly->SetClosed(closed);
}

// ---- bounds ----

void YDPolygon2D::RecalcBounds() {
  // An empty polygon keeps these zeros as its bounds.
  minX = maxX = minY = maxY = 0;
  if (vertices.empty()) return;
  // Seeded from vertex 0, not from zero: for (5, 5) and (8, 9) a zero start would pull the box to
  // the origin. Vertex points alone count, so a curve that bulges beyond them is not covered.
  minX = maxX = vertices[0].point.x;
  minY = maxY = vertices[0].point.y;
  for (size_t i = 1; i < vertices.size(); ++i) WidenBounds(vertices[i].point);
}

void YDPolygon2D::WidenBounds(const YDPoint2D& p) {
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

// Hands out the cache, which can be out of date while an edit lock is held. The order is both x
// limits, then both y limits.
void YDPolygon2D::GetBounds(double& outMinX, double& outMaxX, double& outMinY, double& outMaxY) const {
  outMinX = minX;
  outMaxX = maxX;
  outMinY = minY;
  outMaxY = maxY;
}

YDRectangle2D YDPolygon2D::GetBoundingBox() const {
  return YDRectangle2D(YDPoint2D(minX, maxY), YDPoint2D(maxX, minY));
}

YDPoint2D YDPolygon2D::GetBoundsCenter() const { return YDPoint2D((minX + maxX) * 0.5, (minY + maxY) * 0.5); }

// Four vertices make 3 edges when open and 4 when closed, the extra one running from the last
// vertex back to the first.
size_t YDPolygon2D::PathEdgeCount() const {
  const size_t n = vertices.size();
  if (n == 0) return 0;
  return closed ? n : n - 1;
}

// ---- vertex editing ----

void YDPolygon2D::AddVertex(double x, double y, int32_t type, double radius) {
  AddVertex(YDPoint2D(x, y), type, radius);
}

void YDPolygon2D::AddVertex(const YDPoint2D& pt, int32_t type, double radius) {
  vertices.emplace_back(type, pt, radius, true);
  RefreshBoundsUnlessLocked();
}

void YDPolygon2D::AddVertices(const YDPolygon2D& other) {
  const std::vector<SVertex> copies = other.vertices;  // other may be this polygon
  vertices.insert(vertices.end(), copies.begin(), copies.end());
  RefreshBoundsUnlessLocked();
}

void YDPolygon2D::InsertVertex(size_t i, double x, double y, int32_t type, double radius) {
  InsertVertex(i, YDPoint2D(x, y), type, radius);
}

// i equal to the vertex count appends; a larger i is ignored.
void YDPolygon2D::InsertVertex(size_t i, const YDPoint2D& pt, int32_t type, double radius) {
  if (i > vertices.size()) return;
  // The new vertex is built before the storage moves, so pt may refer to a vertex of this same
  // polygon.
  vertices.insert(vertices.begin() + ptrdiff_t(i), SVertex(type, pt, radius, true));
  RefreshBoundsUnlessLocked();
}

void YDPolygon2D::InsertVertices(size_t i, const YDPolygon2D& other) {
  if (i > vertices.size()) return;
  // A vector cannot insert a range of its own elements, so the copy is needed when other is this
  // polygon.
  const std::vector<SVertex> copies = other.vertices;
  vertices.insert(vertices.begin() + ptrdiff_t(i), copies.begin(), copies.end());
  RefreshBoundsUnlessLocked();
}

void YDPolygon2D::RemoveVertex(size_t i) {
  if (i >= vertices.size()) return;
  vertices.erase(vertices.begin() + ptrdiff_t(i));
  // Recomputed even under an edit lock, unlike after an insertion.
  RecalcBounds();
}

// With wrap, index 5 of 4 vertices is vertex 1. The reference is live: moving the point through it
// does not update the cached bounds, and a later insertion or removal may invalidate it. An empty
// polygon yields the scratch point, wrap or not.
YDPoint2D& YDPolygon2D::GetVertexAt(size_t i, bool wrap) {
  if (wrap && !vertices.empty()) i %= vertices.size();
  if (i >= vertices.size()) return ScratchPoint();
  return vertices[i].point;
}

const YDPoint2D& YDPolygon2D::GetVertexAt(size_t i, bool wrap) const {
  return const_cast<YDPolygon2D*>(this)->GetVertexAt(i, wrap);
}

int32_t YDPolygon2D::GetVertexType(size_t i) const { return i < vertices.size() ? vertices[i].type : kVertexCorner; }

// Type, radius and visibility do not enter the bounds, so these setters need no refresh.
void YDPolygon2D::SetVertexType(size_t i, int32_t type) {
  if (i < vertices.size()) vertices[i].type = type;
}

double YDPolygon2D::GetArcRadius(size_t i) const { return i < vertices.size() ? vertices[i].arcRadius : 0.0; }

void YDPolygon2D::SetArcRadius(size_t i, double radius) {
  if (i < vertices.size()) vertices[i].arcRadius = radius;
}

bool YDPolygon2D::GetVertexVisible(size_t i) const { return i < vertices.size() && vertices[i].visible; }

void YDPolygon2D::SetVertexVisible(size_t i, bool visible) {
  if (i < vertices.size()) vertices[i].visible = visible;
}

void YDPolygon2D::SetAllVerticesVisible(bool visible) {
  for (SVertex& v : vertices) v.visible = visible;
}

// The straight chord between two neighbouring vertices, whatever their types. An index out of
// range gives a default line.
YDLine2D YDPolygon2D::GetSegment(size_t i) const {
  if (i >= vertices.size()) return YDLine2D();
  return YDLine2D(vertices[i].point, vertices[EdgeEnd(i)].point);
}

bool YDPolygon2D::HasCurveVertices() const {
  return std::any_of(vertices.begin(), vertices.end(), [](const SVertex& v) { return v.type != kVertexCorner; });
}

void YDPolygon2D::SetClosed(bool isClosed) {
  closed = isClosed;
  // The last vertex's flag belongs to the closing edge, so opening the path hides that edge and
  // closing it shows it again. This overrides an earlier SetVertexVisible on that vertex.
  if (!vertices.empty()) vertices.back().visible = isClosed;
}

}  // namespace YDFC::Math
