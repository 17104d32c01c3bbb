// The polygon ring: bounds, loading from and writing to host polygons, plan
// point tests, crossings and plane queries.
#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "mathutils/mathutils.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/MathUtils.h"

namespace MathUtils {

namespace {

// Must run before the vertex is appended: an empty vertex list is what marks the first point,
// which sets the bounds instead of stretching them. Without withZ the z bounds stay as they were.
void Widen(tag3DPolygon& p, const WorldPt3& v, bool withZ) {
  const bool first = p.vertices.empty();
  if (first) {
    p.minX = p.maxX = v.x;
    p.minY = p.maxY = v.y;
    if (withZ) p.minZ = p.maxZ = v.z;
    return;
  }
  p.minX = std::min(p.minX, v.x);
  p.maxX = std::max(p.maxX, v.x);
  p.minY = std::min(p.minY, v.y);
  p.maxY = std::max(p.maxY, v.y);
  if (withZ) {
    p.minZ = std::min(p.minZ, v.z);
    p.maxZ = std::max(p.maxZ, v.z);
  }
}

}  // namespace

// A point of an object's working plane as a model point: the host's answer,
// the point at height 0 when it gives none.
WorldPt3 PlanePointToModel(int32_t planarRef, const WorldPt& pt) {
  WorldPt3 p{pt.x, pt.y, 0};
  if (gSDK) gSDK->PlanePointToWorld3D(planarRef, pt, p);
  return p;
}

void tag3DPolygon::AddVertex(const WorldPt& pt) {
  Widen(*this, WorldPt3{pt.x, pt.y, 0}, false);
  vertices.push_back(WorldPt3{pt.x, pt.y, 0});
}

void tag3DPolygon::AddVertex(const WorldPt3& pt) {
  Widen(*this, pt, true);
  vertices.push_back(pt);
}

// Leaves the old bounds in place; the next AddVertex finds the list empty and starts x and y
// afresh.
void tag3DPolygon::ClearVertices() {
  vertices.clear();
  closed = true;
}

// An empty ring gets zero bounds. Otherwise the first vertex seeds them, so a ring lying far from
// the origin does not have 0 drawn into its range.
void tag3DPolygon::RecalcBounds() {
  minX = maxX = minY = maxY = minZ = maxZ = 0;
  if (vertices.empty()) return;
  const WorldPt3& f = vertices.front();
  minX = maxX = f.x;
  minY = maxY = f.y;
  minZ = maxZ = f.z;
  for (const WorldPt3& v : vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
    minZ = std::min(minZ, v.z);
    maxZ = std::max(maxZ, v.z);
  }
}

void tag3DPolygon::Translate(double dx, double dy, double dz) {
  for (WorldPt3& v : vertices) {
    v.x += dx;
    v.y += dy;
    v.z += dz;
  }
  RecalcBounds();
}

void tag3DPolygon::Transform(const TransformMatrix& m) {
  for (WorldPt3& v : vertices) {
    WorldPt3 out;
    YDFC::Math::HostMatrixTransformPoint(v, m, out);
    v = out;
  }
  RecalcBounds();
}

// Turns the ring in plan about the centre of its bounds, so the bounds must be current on entry; z
// is kept. With bounds 0..4 by 0..2 and 90 degrees, the centre is (2,1) and the vertex (4,2) goes
// to (1,3).
void tag3DPolygon::Rotate(double angleDeg) {
  // Taken before the first Translate, which recomputes the bounds and so moves their centre.
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  Translate(-cx, -cy, 0);
  const double a = angleDeg * kDegToRad, c = std::cos(a), s = std::sin(a);
  for (WorldPt3& v : vertices) {
    const double x = v.x * c - v.y * s, y = v.x * s + v.y * c;
    v.x = x;
    v.y = y;
  }
  // Besides moving the ring back, this call recomputes the bounds, which the loop above left at
  // their values before the turn.
  Translate(cx, cy, 0);
}

// Cleared first, so a failed load leaves the ring empty rather than as it was. Host vertices count
// from 1.
bool CPolygon3D::SetFromPolyObject(KDObjectHandle poly) {
  vertices.clear();
  const int n = JD_GetPolyVertexCount(gHostCallBack, poly);
  if (n < 2) return false;
  // Two vertices make a single line, so such a ring is open whatever the host object says.
  closed = n == 2 ? false : JD_GetPolyClosed(gHostCallBack, poly);
  const int32_t ref = gSDK ? gSDK->GetPlanarRef(poly) : 0;
  for (int i = 1; i <= n; ++i) {
    WorldPt pt = Pt(kUnset, kUnset);
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, poly, int16_t(i), &pt, &kind, &radius);
    // A nonzero planar reference means the vertex is given in the object's own plane and needs
    // mapping to the model, which can give it a height; otherwise z is 0.
    vertices.push_back(ref != 0 ? PlanePointToModel(ref, pt) : WorldPt3{pt.x, pt.y, 0});
  }
  RecalcBounds();
  return true;
}

bool CPolygon3D::SetFromObject(KDObjectHandle obj, int16_t resolution) {
  vertices.clear();
  KDObjectHandle temp = JD_ConvertToPolygonRes(gHostCallBack, obj, true, resolution);
  if (!temp) return false;
  const bool ok = SetFromPolyObject(temp);
  // The converted polygon is a temporary owned here, so it is deleted whether or not reading it
  // succeeded.
  JD_DeleteObject(gHostCallBack, temp, false);
  return ok;
}

bool CPolygon3D::SetFromPoints(const std::vector<WorldPt>& points, bool isClosed) {
  vertices.clear();
  if (points.size() < 2) return false;
  for (const WorldPt& p : points) vertices.push_back(WorldPt3{p.x, p.y, 0});
  closed = isClosed;
  return true;
}

KDObjectHandle CPolygon3D::CreatePolyObject() { return CreatePolyObject(closed); }

// The host polygon is flat: z is dropped, and heights do not survive a round trip through it. Null
// comes back for fewer than two vertices or when the host creates nothing.
KDObjectHandle CPolygon3D::CreatePolyObject(bool isClosed) {
  if (vertices.size() < 2) return nullptr;
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  if (!h) return nullptr;
  for (const WorldPt3& v : vertices) JD_AddPolyVertex(gHostCallBack, h, Pt(v.x, v.y), 0, 0, false);
  JD_SetPolyClosed(gHostCallBack, h, isClosed);
  return h;
}

void CPolygon3D::Reverse() { std::reverse(vertices.begin(), vertices.end()); }

// Drops the later vertex of a close pair, so the first vertex always stays. The last and first
// vertices are not compared with each other. With x at 0, 0.6 and 1.2 and tol 1, 0.6 goes, and
// then 1.2 stays because its neighbour is now 0.
void CPolygon3D::RemoveCloseVertices(double tol) {
  bool removed = true;
  while (removed) {
    removed = false;
    for (size_t i = 1; i < vertices.size(); ++i) {
      if (Distance(vertices[i - 1], vertices[i]) < tol) {
        vertices.erase(vertices.begin() + long(i));
        removed = true;
        // The erase shifts the indices and makes new neighbours, so the scan starts over.
        break;
      }
    }
  }
}

// Sums a fan of triangles from vertex 0. In a concave ring the triangles that reach outside carry
// the opposite sign and cancel out. The sign gives the ring's direction, which
// CPolygonOperation::Run uses to align two rings.
double CPolygon3D::GetSignedArea() const {
  const size_t n = vertices.size();
  if (n < 3) return 0;
  double a = 0;
  for (size_t i = 1; i + 1 < n; ++i) a += TriangleSignedArea(GetVertex2D(0), GetVertex2D(i), GetVertex2D(i + 1));
  return a;
}

namespace {

// One edge prev -> cur of the even-odd walk for pt: 1 when pt lies on the
// edge, 0 when the edge decides that it is outside, -1 to go on (the
// crossing count updated).
int InsideStep(const WorldPt& pt, const WorldPt& prev, const WorldPt& cur, double tol, int& c) {
  const double lo = std::min(prev.x, cur.x), hi = std::max(prev.x, cur.x);
  const bool inRange = (pt.x >= lo || AreNearlyEqual(pt.x, lo)) && (pt.x <= hi || AreNearlyEqual(pt.x, hi));
  if (inRange && IsPointOnSegment(pt, cur, prev, tol)) return 1;
  // An end level with the point counts as up, so a ring passing through that height at a vertex is
  // counted once. For a point at y 5, the edge from y 0 to 5 changes side and the next, from 5 to
  // 10, does not.
  const bool prevUp = prev.y >= pt.y, curUp = cur.y >= pt.y;
  if (prevUp != curUp) {
    const bool prevRight = prev.x >= pt.x, curRight = cur.x >= pt.x;
    // The count is of edges met going from the point towards larger x. With both ends on that side
    // the edge is met for certain, and no intersection is needed.
    if (prevRight && curRight) {
      if (prev.x == pt.x && cur.x == pt.x) return 0;
      ++c;
    } else if (prevRight || curRight) {
      // The ends lie on different sides of pt.y here, so the divisor cannot be zero. For the edge
      // (0,0) to (10,10) and the point (4,5), x is 5 and the edge counts.
      const double x = (pt.y - prev.y) * (cur.x - prev.x) / (cur.y - prev.y) + prev.x;
      if (x >= pt.x) ++c;
    }
  }
  return -1;
}

}  // namespace

// The walk starts with the edge from the last vertex to the first, so the ring is treated as
// closed whatever its flag says. A point within tolerance of an edge counts as inside. For a
// square 0..10 and the point (5,5), just the right side counts, and 1 is odd.
bool CPolygon3D::IsPointInside(const WorldPt& pt, double tol) const {
  const size_t n = vertices.size();
  if (n < 2) return false;
  int c = 0;
  for (size_t i = 0; i < n; ++i) {
    const int step = InsideStep(pt, GetVertex2D(i == 0 ? n - 1 : i - 1), GetVertex2D(i), tol, c);
    if (step >= 0) return step == 1;
  }
  return c % 2 == 1;
}

// Sorts the edges into horizontal bands so that a query walks one band instead of the whole ring.
// The early returns come before fIndexed is set, which sends queries to the full walk.
CInsideTest::CInsideTest(const CPolygon3D& ring, double tol) : fRing(ring), fTol(tol) {
  const size_t n = ring.GetVertexCount();
  if (n < kMinEdges || n > UINT32_MAX) return;
  // How far from an edge a point can still lie on it: the edge test takes
  // up to tol across the edge and half of tol beyond its ends, and rounds.
  const double reach = tol > 0 ? tol : 0;
  if (!std::isfinite(reach)) return;
  std::vector<double> lows(n), highs(n);
  double bottom = 0, top = 0;
  for (size_t i = 0; i < n; ++i) {
    const WorldPt prev = ring.GetVertex2D(i == 0 ? n - 1 : i - 1), cur = ring.GetVertex2D(i);
    const double magnitude = std::max({std::fabs(prev.x), std::fabs(prev.y), std::fabs(cur.x), std::fabs(cur.y)});
    // Widens the edge's y range by the tolerance plus a rounding share that grows with edge length
    // and coordinate size. A level edge 100 long at y 0 from x 0, with tol 0.1, covers about
    // -0.2001 to 0.2001.
    const double pad = 2 * reach + 1e-6 * Distance(prev, cur) + 1e-9 * magnitude;
    lows[i] = std::min(prev.y, cur.y) - pad;
    highs[i] = std::max(prev.y, cur.y) + pad;
    if (!std::isfinite(lows[i]) || !std::isfinite(highs[i])) return;
    bottom = i == 0 ? lows[i] : std::min(bottom, lows[i]);
    top = i == 0 ? highs[i] : std::max(top, highs[i]);
  }
  // Bands of equal height; fewer when long edges would fill too many.
  size_t bands = n;
  for (;;) {
    // Band reads fBottom, fBandHeight and fBands, so the three are set before the entries are
    // counted, and again on each retry.
    fBottom = bottom;
    fBandHeight = (top - bottom) / double(bands);
    if (!(fBandHeight > 0) || !std::isfinite(fBandHeight)) {
      bands = 1;
      fBandHeight = 1;
    }
    fBands = bands;
    size_t entries = 0;
    for (size_t i = 0; i < n; ++i) entries += Band(highs[i]) - Band(lows[i]) + 1;
    // Allows an average of 16 band entries per edge. Past that the bands are cut to a quarter, for
    // 1000 edges 1000, 250, 62, 15, 3, 1; a single band holds each edge once and always ends the
    // loop.
    if (bands == 1 || entries <= 16 * n) break;
    bands = std::max<size_t>(1, bands / 4);
  }
  // Counts go one slot late, so the running sum turns them into start offsets: bands with 2, 0 and
  // 3 edges give 0, 2, 2, 5. Band b then occupies fFirst[b] up to but not including fFirst[b + 1].
  fFirst.assign(fBands + 1, 0);
  for (size_t i = 0; i < n; ++i)
    for (size_t b = Band(lows[i]), last = Band(highs[i]); b <= last; ++b) ++fFirst[b + 1];
  for (size_t b = 0; b < fBands; ++b) fFirst[b + 1] += fFirst[b];
  fEdges.resize(fFirst[fBands]);
  // A separate write position for each band, because fFirst must keep the starts for the queries.
  std::vector<size_t> fill(fFirst.begin(), fFirst.end() - 1);
  // Edges in ring order within each band, so that the walk below takes
  // them in the order the full walk would.
  for (size_t i = 0; i < n; ++i)
    for (size_t b = Band(lows[i]), last = Band(highs[i]); b <= last; ++b) fEdges[fill[b]++] = uint32_t(i);
  fIndexed = true;
}

// Clamps before the cast, so heights outside the range land in the first or last band. The result
// never falls as y rises, which is why a point within an edge's widened range finds that edge in
// its band. With bottom 0, height 2 and 5 bands, y 5 gives 2, -3 gives 0 and 100 gives 4.
size_t CInsideTest::Band(double y) const {
  const double at = std::floor((y - fBottom) / fBandHeight);
  if (!(at > 0)) return 0;
  if (at >= double(fBands - 1)) return fBands - 1;
  return size_t(at);
}

bool CInsideTest::IsPointInside(const WorldPt& pt) const {
  if (!fIndexed || !std::isfinite(pt.x) || !std::isfinite(pt.y)) return fRing.IsPointInside(pt, fTol);
  // Only the edges that span the point's y or come near it can count a
  // crossing or hold the point; the others leave the walk as it is.
  const size_t n = fRing.GetVertexCount();
  const size_t b = Band(pt.y);
  int c = 0;
  for (size_t k = fFirst[b]; k < fFirst[b + 1]; ++k) {
    const size_t i = fEdges[k];
    // A band may also hold edges that miss the point's height; the step tests each one again and
    // leaves the count alone for those.
    const int step = InsideStep(pt, fRing.GetVertex2D(i == 0 ? n - 1 : i - 1), fRing.GetVertex2D(i), fTol, c);
    if (step >= 0) return step == 1;
  }
  return c % 2 == 1;
}

bool CPolygon3D::IsPointOnBoundary(const WorldPt& pt, double tol) const {
  const size_t n = vertices.size();
  for (size_t i = 0; i < n; ++i)
    if (IsPointOnSegment(pt, GetVertex2D(i), GetVertex2D((i + 1) % n), tol)) return true;
  return false;
}

bool IsPointInsideAny(const WorldPt& pt, const std::vector<CPolygon3D*>& polygons, double tol) {
  for (const CPolygon3D* p : polygons)
    if (p->IsPointInside(pt, tol)) return true;
  return false;
}

// Returns the first crossing in ring order, which need not be the one nearest to a. The closing
// edge is included, and out may be null and is untouched when nothing crosses.
bool CPolygon3D::FindEdgeCrossing(const WorldPt& a, const WorldPt& b, WorldPt* out) const {
  const size_t n = vertices.size();
  for (size_t i = 0; i < n; ++i) {
    WorldPt x;
    if (IntersectSegments(a, b, GetVertex2D(i), GetVertex2D((i + 1) % n), &x)) {
      if (out) *out = x;
      return true;
    }
  }
  return false;
}

// Compares edges with edges, so a ring lying wholly within the other, without touching it, gives
// false.
bool CPolygon3D::CrossesPolygon(const CPolygon3D& other) const {
  const size_t n = vertices.size(), m = other.vertices.size();
  if (n == 0 || m == 0) return false;
  for (size_t j = 0; j < m; ++j)
    for (size_t i = 0; i < n; ++i) {
      WorldPt x;
      if (IntersectSegments(other.GetVertex2D(j), other.GetVertex2D((j + 1) % m), GetVertex2D(i),
                            GetVertex2D((i + 1) % n), &x))
        return true;
    }
  return false;
}

// Draws points from the bounds, which must therefore be current. False means that no draw hit, not
// that the ring has no interior: a thin diagonal ring fills little of its box.
bool CPolygon3D::GetRandomInteriorPoint(WorldPt& out, double tol) const {
  for (int attempt = 0; attempt < kRandomPointAttempts; ++attempt) {
    // MathUtils::RandomInRange is the random draw also called RandomBetween.
    const WorldPt p = Pt(YDFC::Math::MathUtils::RandomInRange(minX, maxX),
                         YDFC::Math::MathUtils::RandomInRange(minY, maxY));
    if (IsPointInside(p, tol)) {
      out = p;
      return true;
    }
  }
  return false;
}

// Copies the ring with its start moved to the first vertex inside the other ring: A B C D with C
// the first inside becomes C D A B. The out ring must be a different object, since it is cleared
// before this one is read. On failure it is untouched.
bool CPolygon3D::CopyFromFirstVertexInside(const CPolygon3D& other, CPolygon3D& out, double tol) const {
  const size_t n = vertices.size();
  size_t first = n;
  for (size_t i = 0; i < n && first == n; ++i)
    if (other.IsPointInside(GetVertex2D(i), tol)) first = i;
  if (first == n) return false;
  out.vertices.clear();
  out.closed = true;
  for (size_t k = 0; k < n; ++k) out.AddVertex(vertices[(first + k) % n]);
  return true;
}

bool CPolygon3D::CutWithSegment(const WorldPt& a, const WorldPt& b) {
  if (vertices.empty()) return false;
  // The edges tested are the ring's own, in order: an edge that starts at a
  // crossing just inserted lies on a-b at its start and would cross it again
  // there for ever, while a crossing at an original vertex belongs to both of
  // its edges and toggles twice.
  const std::vector<WorldPt3> ring = vertices;
  const size_t n = ring.size();
  std::vector<WorldPt3> out;
  out.reserve(n + 4);
  // Vertex 0 is always kept, so the side it lies on survives. Cutting the square (0,0), (10,0),
  // (10,10), (0,10) from (5,-1) to (5,11) leaves (0,0), (5,0), (5,10), (0,10).
  bool removing = false;
  for (size_t i = 0; i < n; ++i) {
    if (!removing) out.push_back(ring[i]);
    WorldPt x;
    const WorldPt s = Pt(ring[i].x, ring[i].y), e = Pt(ring[(i + 1) % n].x, ring[(i + 1) % n].y);
    if (IntersectSegments(a, b, s, e, &x)) {
      out.push_back(WorldPt3{x.x, x.y, 0});
      removing = !removing;
    }
  }
  vertices = std::move(out);
  return true;
}

// Lengthens a-b along its own line until it spans the feet of the vertices. From (0,0)-(10,0), a
// vertex at (14,3) has its foot at (14,0), which becomes the new b.
void CPolygon3D::ExtendSegmentOverVertices(WorldPt& a, WorldPt& b, double tol) const {
  const WorldPt a0 = a, b0 = b;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const WorldPt v = GetVertex2D(i);
    if (ArePointsNearlyEqual(v, a0) || ArePointsNearlyEqual(v, b0)) continue;
    const WorldPt f = PerpendicularFoot(v, a, b);
    if (IsPointOnSegment(f, a, b, tol)) continue;
    if (IsPointOnSegment(b, a, f, tol))
      b = f;
    else if (IsPointOnSegment(a, f, b, tol))
      a = f;
  }
}

// The line is fixed by the copies a0 and b0, because a and b are overwritten on the way. They
// become the feet nearest to and farthest from a0: on the x axis from 0, vertices at x 3, 7 and 5
// give 3 and 7. An empty ring leaves both unchanged.
void CPolygon3D::GetProjectionExtent(WorldPt& a, WorldPt& b) const {
  const WorldPt a0 = a, b0 = b;
  double lo = 0, hi = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const WorldPt f = PerpendicularFoot(GetVertex2D(i), a0, b0);
    const double d = Distance(a0, f);
    if (i == 0) {
      a = b = f;
      lo = hi = d;
    } else if (d < lo) {
      a = f;
      lo = d;
    } else if (d > hi) {
      b = f;
      hi = d;
    }
  }
}

bool CPolygon3D::FindThreeDistinctVertices(WorldPt3& p1, WorldPt3& p2, WorldPt3& p3, double tol) const {
  const size_t n = vertices.size();
  if (n == 0) return false;
  // The results are written as they are found, so p1 and p2 may have changed even when the answer
  // is false.
  p1 = vertices[0];
  size_t i = 1;
  for (; i < n; ++i)
    if (Distance(p1, vertices[i]) > tol) break;
  if (i >= n) return false;
  p2 = vertices[i];
  for (++i; i < n; ++i) {
    const double d1 = Distance(p1, vertices[i]);
    if (d1 > tol || Distance(p2, vertices[i]) > tol) {
      p3 = vertices[i];
      return true;
    }
  }
  return false;
}

double CPolygon3D::GetZAt(const WorldPt& pt) const {
  if (vertices.size() < 3) return 0;
  WorldPt3 p1{}, p2{}, p3{};
  FindThreeDistinctVertices(p1, p2, p3, 0.99999);
  // The ray starts at height 0 with a direction of length 1 in z, so its parameter is the height
  // itself. For a ring in the plane z = 2x, the point (3,0) gives 6. The ring is taken to be flat,
  // as just three of its vertices set the plane.
  return RayPlaneParameter(WorldPt3{pt.x, pt.y, 0}, WorldPt3{0, 0, 1}, p2, PlaneNormal(p1, p2, p3));
}

bool CPolygon3D::IsCollinear(double tol) const {
  WorldPt3 p1{}, p2{}, p3{};
  if (!FindThreeDistinctVertices(p1, p2, p3, tol)) return false;
  // This is twice the triangle's area in plan, so tol acts here as an area, although the vertex
  // search used it as a distance. (0,0), (10,0), (20,0.1) give 1.
  return std::fabs((p3.y - p2.y) * (p1.x - p2.x) - (p1.y - p2.y) * (p3.x - p2.x)) < tol;
}

// Needs two steps between neighbouring vertices longer than tol; the step from the last vertex
// back to the first is not counted.
bool CPolygon3D::HasThreeDistinctVertices(double tol) const {
  if (vertices.size() < 3) return false;
  int steps = 0;
  for (size_t i = 1; i < vertices.size(); ++i)
    if (Distance(vertices[i - 1], vertices[i]) > tol && ++steps == 2) return true;
  return false;
}

// True when each later vertex differs in height from the first by at least tol: with tol 1,
// heights 0, 5, 7 pass and 0, 5, 0 fail. A single vertex passes, having nothing to compare.
bool CPolygon3D::IsZDistinctFromFirst(double tol) const {
  if (vertices.empty()) return false;
  for (size_t i = 1; i < vertices.size(); ++i)
    if (std::fabs(vertices[i].z - vertices[0].z) < tol) return false;
  return true;
}

}  // namespace MathUtils
