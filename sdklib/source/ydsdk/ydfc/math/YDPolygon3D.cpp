/*
 * Keeps an ordered list of 3D points with a closed flag, and edits, measures, compares and
 * intersects it. Questions about the plane go through FindPlaneVertices, which picks three
 * vertices that are not in line, and PlaneFromVertices, which turns them into a unit normal (a, b,
 * c) and an offset d with a*x + b*y + c*z + d = 0. The normal, the signed area, the plane distance
 * and the ray and plane intersections build on that pair and report false or zero when no plane is
 * found. The inside tests work in plan and ignore z. Results are computed from fVertices at the
 * time of the call.
 */
#include "ydfc/math/YDPolygon3D.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace YDFC::Math {

// Replaces the points only; the closed flag keeps its value, whereas SetTriangle sets it.
YDPolygon3D& YDPolygon3D::operator=(const std::vector<YDPoint3D>& points) {
  fVertices = points;
  return *this;
}

void YDPolygon3D::SetTriangle(const YDPoint3D& p1, const YDPoint3D& p2, const YDPoint3D& p3) {
  fVertices = {p1, p2, p3};
  fClosed = true;
}

// The triangle has its first corner at the matrix offset and its sides along U and V, so it lies
// in the plane those two vectors span.
void YDPolygon3D::SetFromMatrix(const YDTransformMatrix& matrix) {
  const YDPoint3D o = matrix.GetOffset();
  SetTriangle(o, o + matrix.GetUVector(), o + matrix.GetVVector());
}

// Builds a triangle lying in the plane a*x + b*y + c*z + d = 0. For (0, 0, 1, -5) the height is 5
// everywhere and the corners are (0, 0, 5), (100, 0, 5) and (0, 100, 5). With c not zero the
// winding in plan is the same for either sign of c, so the triangle does not record which way (a,
// b, c) pointed.
void YDPolygon3D::SetFromPlaneEquation(double a, double b, double c, double d) {
  const YDPoint3D n(a, b, c);
  if (c != 0) {
    // Heights of the plane over the plan positions (0, 0), (100, 0), (0, 100).
    auto z = [&](double x, double y) { return -(a * x + b * y + d) / c; };
    SetTriangle(YDPoint3D(0, 0, z(0, 0)), YDPoint3D(100, 0, z(100, 0)), YDPoint3D(0, 100, z(0, 100)));
    return;
  }
  // With c zero this is a*a + b*b. It is zero only when there is no normal at all, and the ground
  // plane at height 0 stands in, which also keeps the division by n2 below valid.
  const double n2 = n.LengthSquared();
  if (n2 == 0) {
    SetTriangle(YDPoint3D(0, 0, 0), YDPoint3D(100, 0, 0), YDPoint3D(0, 100, 0));
    return;
  }
  // A vertical plane: the foot of the origin, a horizontal step along the
  // plane and a vertical one, each 100 long.
  const YDPoint3D foot = n * (-d / n2);
  // For (1, 0, 0, -5) the foot is (5, 0, 0) and this step is (0, -100, 0), so the triangle stands
  // on the plane x = 5.
  const YDPoint3D along = n.CrossProduct(YDPoint3D(0, 0, 1)).GetNormalized() * 100;
  SetTriangle(foot, foot + along, foot + YDPoint3D(0, 0, 100));
}

// Takes over the vertex positions and the closed flag at one common height. Arc radii and
// visibility have no place here, so an arc vertex becomes a plain point.
YDPolygon3D::YDPolygon3D(const YDPolygon2D& polygon, double z) {
  fVertices.reserve(polygon.GetVertexCount());
  for (const YDPolygon2D::SVertex& v : polygon.GetVertices()) fVertices.emplace_back(v.point.x, v.point.y, z);
  fClosed = polygon.IsClosed();
}

void YDPolygon3D::SetFromPolygon2D(const YDPolygon2D& polygon) { *this = YDPolygon3D(polygon, 0); }

// Projects to plan by dropping z; each vertex arrives as a corner with radius 0. Two vertices that
// differ only in height become the same plan point and both stay, so indices match between the two
// polygons.
void YDPolygon3D::GetPolygon2D(YDPolygon2D& polygon) const {
  polygon.Clear();
  {
    // The inner scope limits the edit lock to the adding of vertices; it is released before the
    // closed flag is set.
    YDPolygon2D::CLockForEdit lock(polygon);
    for (const YDPoint3D& v : fVertices) polygon.AddVertex(v.x, v.y, kVertexCorner, 0);
  }
  polygon.SetClosed(fClosed);
}

void YDPolygon3D::GetPoints(std::vector<YDPoint3D>& points) const {
  points.clear();
  points.insert(points.end(), fVertices.begin(), fVertices.end());
}

void YDPolygon3D::GetPoints(TXGenericArray<YDPoint3D>& points) const {
  points.Clear();
  // A failed reservation becomes an exception before anything is appended, so the caller does not
  // get a partly filled array.
  if (!points.Reserve(fVertices.size())) throw std::bad_alloc();
  for (const YDPoint3D& v : fVertices) points.Append(v);
}

// Takes the points from the host polygon and then gives up the reference: hostPoly is reset on
// return, so a caller that still needs the object must hold another reference. A null hostPoly
// gives an empty polygon whose closed flag is unchanged.
YDPolygon3D& YDPolygon3D::SetFromHostPoly(IPolyDefRef& hostPoly) {
  fVertices.clear();
  if (hostPoly) {
    uint32_t count = 0;
    hostPoly->GetVertexCount(&count);
    fVertices.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      // Preset so that a vertex the host does not fill in carries a recognisable value instead of
      // uninitialised memory, while the indices still match the host's.
      WorldPt3 pt{kUnsetValue, kUnsetValue, kUnsetValue};
      hostPoly->GetVertex3D(i, &pt);
      fVertices.emplace_back(pt.x, pt.y, pt.z);
    }
    hostPoly->GetClosed(&fClosed);
  }
  hostPoly.Reset();
  return *this;
}

// Replaces the host polygon's vertices and closed flag, then resets the caller's reference just as
// SetFromHostPoly does, even though this polygon itself is const.
void YDPolygon3D::ExportToHostPoly(IPolyDefRef& hostPoly) const {
  if (hostPoly) {
    hostPoly->Clear();
    for (const YDPoint3D& v : fVertices) hostPoly->AddVertex3D(*v.AsHostPoint());
    hostPoly->SetClosed(fClosed);
  }
  hostPoly.Reset();
}

YDPoint3D& YDPolygon3D::GetVertexAt(size_t i, bool wrap) { return fVertices[Wrap(i, wrap)]; }

const YDPoint3D& YDPolygon3D::GetVertexAt(size_t i, bool wrap) const { return fVertices[Wrap(i, wrap)]; }

void YDPolygon3D::SetVertexAt(size_t i, const YDPoint3D& p, bool wrap) { fVertices[Wrap(i, wrap)] = p; }

// The last index leads back to vertex 0 whatever the closed flag says: with four vertices, segment
// 3 runs from vertex 3 to vertex 0. The index must be below the vertex count.
YDLine3D YDPolygon3D::GetSegment(size_t i) const {
  const size_t next = (i + 1 == fVertices.size()) ? 0 : i + 1;
  return YDLine3D(fVertices[i], fVertices[next]);
}

void YDPolygon3D::AddVertices(const YDPolygon3D& other) {
  fVertices.insert(fVertices.end(), other.fVertices.begin(), other.fVertices.end());
}

void YDPolygon3D::AddPoints(const std::vector<YDPoint3D>& points, bool reverse) {
  if (reverse)
    fVertices.insert(fVertices.end(), points.rbegin(), points.rend());
  else
    fVertices.insert(fVertices.end(), points.begin(), points.end());
}

// An index equal to the vertex count appends; a larger one is out of range.
void YDPolygon3D::InsertVertex(size_t i, const YDPoint3D& p) { fVertices.insert(fVertices.begin() + long(i), p); }

void YDPolygon3D::InsertVertices(size_t i, const YDPolygon3D& other) {
  // Copied first because other may be this polygon, and a vector must not be given iterators into
  // itself as the range to insert.
  const std::vector<YDPoint3D> copy = other.fVertices;
  fVertices.insert(fVertices.begin() + long(i), copy.begin(), copy.end());
}

void YDPolygon3D::RemoveVertex(size_t i) { fVertices.erase(fVertices.begin() + long(i)); }

void YDPolygon3D::Reverse() { std::reverse(fVertices.begin(), fVertices.end()); }

// Compares position by position from index 0 and leaves the closed flag out. The same ring started
// at another vertex is unequal here; IsSameLoop handles that case.
bool YDPolygon3D::operator==(const YDPolygon3D& other) const {
  if (fVertices.size() != other.fVertices.size()) return false;
  for (size_t i = 0; i < fVertices.size(); ++i)
    if (fVertices[i] != other.fVertices[i]) return false;
  return true;
}

void YDPolygon3D::TransformBy(const YDTransformMatrix& matrix) {
  for (YDPoint3D& p : fVertices) matrix.TransformPointInPlace(p);
}

void YDPolygon3D::InverseTransformBy(const YDTransformMatrix& matrix) {
  for (YDPoint3D& p : fVertices) p = matrix.InverseTransformPoint(p);
}

void YDPolygon3D::MoveBy(double dx, double dy, double dz) {
  const YDPoint3D v(dx, dy, dz);
  for (YDPoint3D& p : fVertices) p += v;
}

namespace {

template <class Get>
void Range(const std::vector<YDPoint3D>& vertices, double& min, double& max, Get get) {
  // With no vertices min and max keep what the caller put in, so callers that need a defined
  // result set them beforehand.
  if (vertices.empty()) return;
  min = max = get(vertices[0]);
  for (const YDPoint3D& p : vertices) {
    min = std::min(min, get(p));
    max = std::max(max, get(p));
  }
}

}  // namespace

void YDPolygon3D::GetXRange(double& min, double& max) const {
  Range(fVertices, min, max, [](const YDPoint3D& p) { return p.x; });
}

void YDPolygon3D::GetYRange(double& min, double& max) const {
  Range(fVertices, min, max, [](const YDPoint3D& p) { return p.y; });
}

void YDPolygon3D::GetZRange(double& min, double& max) const {
  Range(fVertices, min, max, [](const YDPoint3D& p) { return p.z; });
}

void YDPolygon3D::GetBoundingBox(YDBox3D& box) const {
  // Emptied first so that whatever the caller's box held does not stay part of the result.
  box.SetEmpty();
  box.Unite(*this);
}

void YDPolygon3D::GetBoundingRect2D(YDRectangle2D& rect) const {
  // These zeros are the result for a polygon without vertices, since the range methods leave them
  // alone then.
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  GetXRange(x0, x1);
  GetYRange(y0, y1);
  rect.Set(x0, x1, y0, y1);
}

// The mean of the vertices, not the centre of the area: a vertex added in the middle of an edge
// pulls the result towards that edge. An empty polygon gives a default point and avoids the
// division by zero.
void YDPolygon3D::GetCentroid(YDPoint3D& centroid) const {
  YDPoint3D sum;
  for (const YDPoint3D& p : fVertices) sum += p;
  centroid = fVertices.empty() ? YDPoint3D() : sum / double(fVertices.size());
}

// The edge from the last vertex to the first counts only when closed: a square of side 10 gives 40
// closed and 30 open.
double YDPolygon3D::GetPerimeter() const {
  const size_t n = fVertices.size();
  if (n < 2) return 0;
  double sum = 0;
  for (size_t i = 0; i + 1 < n; ++i) sum += fVertices[i].DistanceTo(fVertices[i + 1]);
  if (fClosed) sum += fVertices[n - 1].DistanceTo(fVertices[0]);
  return sum;
}

// Vertex 0 is the first pick, the next vertex clearly away from it the second, and the third is
// the first one not in line with those two. For (0,0,0), (5,0,0), (10,0,0), (10,10,0) the picks
// are 0, 1 and 3. On false the indices are not set.
bool YDPolygon3D::FindPlaneVertices(size_t& i0, size_t& i1, size_t& i2) const {
  const size_t n = fVertices.size();
  if (n < 3) return false;
  const YDPoint3D& v0 = fVertices[0];
  size_t a = 1;
  while (a < n && MathUtils::IsNearlyEqual(fVertices[a], v0, kEpsilon3D)) ++a;
  if (a >= n) return false;
  // Both directions have unit length, so the length of their cross product is the sine of the
  // angle at vertex a and the threshold does not depend on how long the edges are.
  const YDPoint3D toFirst = (v0 - fVertices[a]).GetNormalized();
  for (size_t k = a + 1; k < n; ++k) {
    const YDPoint3D toK = (fVertices[k] - fVertices[a]).GetNormalized();
    if (!(toFirst.CrossProduct(toK).Length() < kCollinearEpsilon3D)) {
      i0 = 0;
      i1 = a;
      i2 = k;
      return true;
    }
  }
  return false;
}

bool YDPolygon3D::GetPlanePoints(YDPoint3D& a, YDPoint3D& b, YDPoint3D& c) const {
  size_t i0, i1, i2;
  if (!FindPlaneVertices(i0, i1, i2)) return false;
  a = fVertices[i0];
  b = fVertices[i1];
  c = fVertices[i2];
  return true;
}

// Three points (0,0,5), (1,0,5), (0,1,5) give the normal (0, 0, 1) and d = -5. The indices must be
// in range, and points in line are not reported: the result true only means there were at least
// three vertices. Callers therefore choose the points with FindPlaneVertices or test the outcome,
// as HeightOffsetAt does with c.
bool YDPolygon3D::PlaneFromVertices(size_t i0, size_t i1, size_t i2, double& a, double& b, double& c,
                                    double& d) const {
  if (fVertices.size() < 3) return false;
  const YDPoint3D &pa = fVertices[i0], &pb = fVertices[i1], &pc = fVertices[i2];
  const YDPoint3D n = (pb - pa).CrossProduct(pc - pa).GetNormalized();
  a = n.x;
  b = n.y;
  c = n.z;
  d = -n.DotProduct(pa);
  return true;
}

// The direction of the normal comes from the three picked vertices alone, so at a concave corner
// it can oppose the winding of the whole outline. GetNewellNormal takes all edges into account.
bool YDPolygon3D::GetPlaneEquation(double& a, double& b, double& c, double& d) const {
  size_t i0, i1, i2;
  return FindPlaneVertices(i0, i1, i2) && PlaneFromVertices(i0, i1, i2, a, b, c, d);
}

void YDPolygon3D::GetNormal(YDPoint3D& normal) const {
  double a, b, c, d;
  if (GetPlaneEquation(a, b, c, d))
    normal.SetXYZ(a, b, c);
  else
    normal.SetXYZ(0, 0, 0);
}

// Sums a term for every edge, including the one from last to first, so each component grows to
// twice the area seen along that axis. A counter-clockwise unit square at height 0 sums to (0, 0,
// 2) before normalising. Because no single corner decides, slightly uneven outlines still give a
// sensible direction.
void YDPolygon3D::GetNewellNormal(YDPoint3D& normal) const {
  const size_t n = fVertices.size();
  normal.SetXYZ(0, 0, 0);
  if (n < 3) return;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint3D& p = fVertices[i];
    const YDPoint3D& q = fVertices[(i + 1) % n];
    normal.x += (p.y - q.y) * (p.z + q.z);
    normal.y += (p.z - q.z) * (p.x + q.x);
    normal.z += (p.x - q.x) * (p.y + q.y);
  }
  normal.Normalize();
}

// Drops one coordinate, takes the area of that projection and scales it back by the dropped
// component of the unit normal. A counter-clockwise 10 by 10 square at height 0 sums to 200 and,
// with component 1, gives 100.
double YDPolygon3D::GetSignedArea() const {
  const size_t n = fVertices.size();
  if (n < 2) return 0;
  YDPoint3D nrm;
  GetNormal(nrm);
  if (MathUtils::IsNearlyEqual(nrm.Length(), 0, kEpsilon3D)) return 0;
  const double ax = std::fabs(nrm.x), ay = std::fabs(nrm.y), az = std::fabs(nrm.z);
  // The axis with the largest component is dropped. For a unit normal that component is at least
  // about 0.577, so the division at the end cannot blow up.
  const int axis = (ax > ay && ax > az) ? 0 : (ay > az ? 1 : 2);
  auto at = [&](size_t j) -> const YDPoint3D& { return fVertices[j % n]; };
  double sum = 0;
  // Counting from 1 keeps j - 1 from wrapping below zero in the unsigned type; the helper brings j
  // and j + 1 back into range.
  for (size_t j = 1; j <= n; ++j) {
    const YDPoint3D &p = at(j), &next = at(j + 1), &prev = at(j - 1);
    if (axis == 0)
      sum += p.y * (next.z - prev.z);
    else if (axis == 1)
      sum += p.x * (next.z - prev.z);
    else
      sum += p.x * (next.y - prev.y);
  }
  const double component = axis == 0 ? ax : axis == 1 ? ay : az;
  return sum * nrm.Length() / (2 * component);
}

// The origin is vertex 0, the X axis runs to the first vertex different from it, Z is the normal
// and Y completes the right-handed set. For (0,0,0), (10,0,0), (10,5,0) these are the world axes.
// The matrix remains the identity when there are fewer than three vertices or all are in line.
void YDPolygon3D::GetPlaneMatrix(YDTransformMatrix& matrix) const {
  matrix.SetIdentity();
  const size_t n = fVertices.size();
  if (n < 3) return;
  const YDPoint3D& r = fVertices[0];
  size_t si = 1;
  while (si < n && fVertices[si] == r) ++si;
  if (si >= n) return;
  const YDPoint3D& s = fVertices[si];
  const YDPoint3D zero;
  for (size_t k = si + 1; k < n; ++k) {
    const YDPoint3D& f = fVertices[k];
    if (f == s || (s - r).CrossProduct(f - r) == zero) continue;
    const YDPoint3D g = s - r;
    const YDPoint3D l = g.CrossProduct(f - r);
    const YDPoint3D h = l.CrossProduct(g);
    matrix.SetAxes(g.GetNormalized(), h.GetNormalized(), l.GetNormalized(), r, false);
    return;
  }
}

// Positive on the side away from the normal: for the plane z = 5 with its normal up, a point at
// height 8 gives -3. Zero also stands for a polygon without a plane.
double YDPolygon3D::DistanceToPlane(const YDPoint3D& p) const {
  double a, b, c, d;
  if (!GetPlaneEquation(a, b, c, d)) return 0;
  return -(a * p.x + b * p.y + c * p.z + d) / std::sqrt(a * a + b * b + c * c);
}

// The vertical step from p to the polygon, positive when the polygon is above: a level polygon at
// height 5 and p at height 2 give 3. The plane is chosen near p, so an uneven polygon is followed
// locally instead of by one overall plane.
double YDPolygon3D::HeightOffsetAt(const YDPoint3D& p) const {
  const size_t n = fVertices.size();
  if (n > 2) {
    // The plane through the edge nearest in plan and the first vertex, going
    // round from the one before the edge, that makes it not vertical.
    YDPolygon2D plan;
    GetPolygon2D(plan);
    YDPoint2D nearest;
    double distance = 0;
    int32_t segment = 0;
    plan.ClosestPointOnPath(nearest, YDPoint2D(p.x, p.y), distance, segment);
    const size_t k = size_t(segment) % n, k1 = (k + 1) % n;
    const size_t first = k == 0 ? 2 % n : k - 1;
    size_t j = first;
    do {
      double a, b, c, d;
      // The ends of the edge span no plane with it, and a plane whose c is about zero is vertical
      // and has no single height over p, so the search moves on to the next vertex.
      if (j != k && j != k1 && PlaneFromVertices(k, k1, j, a, b, c, d) &&
          !MathUtils::IsNearlyEqual(c, 0, kEpsilon3D))
        return -(c * p.z + b * p.y + a * p.x + d) / c;
      j = (j + 1) % n;
    } while (j != first);
  }
  // A path or a vertical polygon: the lowest edge over p.
  const YDPoint2D q(p.x, p.y);
  // A separate flag is needed because heights may be positive or negative, so the starting 0
  // cannot act as a minimum. It is returned as it is when no edge passes over p.
  bool found = false;
  double lowest = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const YDPoint3D& a = fVertices[i];
    const YDPoint3D& b = fVertices[i + 1];
    if (!q.IsOnSegment(YDPoint2D(a.x, a.y), YDPoint2D(b.x, b.y), kEpsilon2D)) continue;
    const double h = YDLine3D(a, b).HeightAtPoint(p);
    if (!found || h < lowest) lowest = h;
    found = true;
  }
  return lowest;
}

// Each vertex must lie within eps of the plane found from three of them. A polygon without a plane
// counts as not planar.
bool YDPolygon3D::IsPlanar(double eps) const {
  double a, b, c, d;
  if (!GetPlaneEquation(a, b, c, d)) return false;
  const double len = std::sqrt(a * a + b * b + c * c);
  for (const YDPoint3D& p : fVertices)
    if (!MathUtils::IsNearlyEqual(std::fabs(a * p.x + b * p.y + c * p.z + d) / len, 0, eps)) return false;
  return true;
}

// Counts moves longer than distance between neighbouring vertices, starting at one, and does not
// compare every pair: the path A, B, A already reaches three.
bool YDPolygon3D::HasThreeDistinctVertices(double distance) const {
  if (fVertices.size() < 3) return false;
  int count = 1;
  for (size_t i = 1; i < fVertices.size(); ++i) {
    if (fVertices[i].DistanceTo(fVertices[i - 1]) > distance) ++count;
    if (count >= 3) return true;
  }
  return false;
}

// Walks from index in the direction of step to the first vertex farther than eps from it. An open
// polygon ends the search at either end, a closed one goes round, at most n - 1 steps so that
// index is not compared with itself. On false out is untouched.
bool YDPolygon3D::FindDistinct(size_t index, long step, size_t& out, double eps) const {
  const long n = long(fVertices.size());
  if (n < 2) return false;
  for (long k = 1; k < n; ++k) {
    long j = long(index) + step * k;
    if (!fClosed && (j >= n || j < 0)) return false;
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with n = 4, j = -1 becomes 3.
    j = ((j % n) + n) % n;
    if (!MathUtils::IsNearlyEqual(fVertices[size_t(j)], fVertices[index], eps)) {
      out = size_t(j);
      return true;
    }
  }
  return false;
}

bool YDPolygon3D::FindNextDistinctVertex(size_t index, size_t& out, double eps) const {
  return FindDistinct(index, 1, out, eps);
}

bool YDPolygon3D::FindNextDistinctVertex(size_t index, YDPoint3D& out, double eps) const {
  size_t j;
  if (!FindDistinct(index, 1, j, eps)) return false;
  out = fVertices[j];
  return true;
}

bool YDPolygon3D::FindPrevDistinctVertex(size_t index, size_t& out, double eps) const {
  return FindDistinct(index, -1, out, eps);
}

bool YDPolygon3D::FindPrevDistinctVertex(size_t index, YDPoint3D& out, double eps) const {
  size_t j;
  if (!FindDistinct(index, -1, j, eps)) return false;
  out = fVertices[j];
  return true;
}

// Looks up where this polygon's vertex 0 sits in other, then compares once round forwards and, if
// allowed, once backwards. The closed flags play no part, and two empty polygons are not the same
// loop.
bool YDPolygon3D::IsSameLoop(const YDPolygon3D& other, bool allowReverse) const {
  const size_t n = fVertices.size();
  if (n == 0 || other.fVertices.size() != n) return false;
  auto same = [](const YDPoint3D& a, const YDPoint3D& b) { return MathUtils::IsNearlyEqual(a, b, kEpsilon3D); };
  size_t s = 0;
  while (s < n && !same(other.fVertices[s], fVertices[0])) ++s;
  if (s == n) return false;
  bool forward = true;
  for (size_t j = 1; j < n && forward; ++j) forward = same(fVertices[j], other.fVertices[(s + j) % n]);
  if (forward) return true;
  if (!allowReverse) return false;
  // With n = 4 and s = 1, vertex 1 is held against other's vertex 0 and vertex 2 against its
  // vertex 3; adding n keeps the unsigned difference from going below zero.
  for (size_t k = 1; k < n; ++k)
    if (!same(fVertices[k], other.fVertices[(s + n - k % n) % n])) return false;
  return true;
}

// Counts the edges crossed on the way from the point towards larger x; an odd count means inside.
// The last vertex is joined to the first whatever the closed flag says.
bool YDPolygon3D::IsPointInsideXY(double x, double y, double) const {
  const size_t n = fVertices.size();
  bool inside = false;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint3D &a = fVertices[i], &b = fVertices[(i + 1) % n];
    // One end is included and the other is not, so a vertex exactly at height y is not counted for
    // both its edges. Level edges fail both halves, which keeps b.y - a.y from being zero below.
    if ((y >= a.y && y < b.y) || (y < a.y && y >= b.y)) {
      const double xAt = (y - a.y) / (b.y - a.y) * (b.x - a.x) + a.x;
      if (x < xAt) inside = !inside;
    }
  }
  return inside;
}

// The outline is tested first, because the crossing count alone puts some boundary points inside
// and others outside. eps applies to this outline test only.
bool YDPolygon3D::IsPointInsideOrOnXY(double x, double y, double eps) const {
  const size_t n = fVertices.size();
  const YDPoint2D p(x, y);
  for (size_t i = 0; i < n; ++i)
    if (p.IsOnSegment(fVertices[i].AsPoint2D(), fVertices[(i + 1) % n].AsPoint2D(), eps)) return true;
  return IsPointInsideXY(x, y, eps);
}

// Treats the line as endless in both directions and meets the plane of the polygon, not its area,
// so out may lie beyond the line's ends or outside the outline.
bool YDPolygon3D::IntersectLine(const YDLine3D& line, YDPoint3D& out, double eps) const {
  YDPoint3D u;
  line.GetDirection(u);
  return IntersectRay(line.GetStart(), u, out, eps);
}

bool YDPolygon3D::IntersectRay(const YDPoint3D& r, const YDPoint3D& u, YDPoint3D& out, double eps) const {
  double a, b, c, d;
  if (!GetPlaneEquation(a, b, c, d)) return false;
  const double h = -(a * u.x + b * u.y + c * u.z);
  // A direction within eps of parallel has no usable meeting point. Written as a negation, the
  // test also refuses a value that is not a number.
  if (!(h < -eps || h > eps)) return false;
  // For the plane z = 5, r at the origin and u = (0, 0, 1), h is -1 and the factor is -5 / -1 = 5,
  // giving (0, 0, 5). A negative factor means the plane lies behind r.
  out = r + u * ((a * r.x + b * r.y + c * r.z + d) / h);
  return true;
}

bool YDPolygon3D::IntersectPlanes(const YDPolygon3D& other, YDLine3D& out, double eps) const {
  double a1, b1, c1, d1, a2, b2, c2, d2;
  if (!GetPlaneEquation(a1, b1, c1, d1) || !other.GetPlaneEquation(a2, b2, c2, d2)) return false;
  const YDPoint3D na = -YDPoint3D(a1, b1, c1), nb = -YDPoint3D(a2, b2, c2);
  const double a = na.DotProduct(na), b = na.DotProduct(nb), c = nb.DotProduct(nb);
  // For unit normals this is the squared sine of the angle between the planes, so a tiny value
  // means they are parallel or the same.
  const double det = c * a - b * b;
  if (std::fabs(det) < eps) return false;
  // The combination of both normals that lies in both planes. For z = 5 and x = 2 the determinant
  // is 1 and p is (2, 0, 5); the line then runs along the cross product of the normals.
  const YDPoint3D p = na * ((d1 * c - d2 * b) / det) + nb * ((d2 * a - d1 * b) / det);
  out.SetPoints(p, p + na.CrossProduct(nb));
  return true;
}

bool YDPolygon3D::BoundsOverlap(const YDPolygon3D& other, double eps) const {
  if (fVertices.empty() || other.fVertices.empty()) return false;
  YDBox3D mine, theirs;
  GetBoundingBox(mine);
  other.GetBoundingBox(theirs);
  return !mine.IsDisjoint(theirs, eps);
}

// A gap exactly equal to distance is kept here, while CopyWithoutDuplicates drops it. The last and
// first vertices are not compared, even when the polygon is closed.
void YDPolygon3D::RemoveDuplicateVertices(double distance) {
  size_t i = 1;
  while (i < fVertices.size()) {
    // The reference is the last kept vertex, which is the one just before i;
    // the vertices before it stay as they are, so the walk goes on from here.
    if (fVertices[i].DistanceTo(fVertices[i - 1]) < distance) {
      fVertices.erase(fVertices.begin() + long(i));
      continue;
    }
    ++i;
  }
}

void YDPolygon3D::CopyWithoutDuplicates(YDPolygon3D& out, double distance) const {
  out.fVertices.clear();
  if (fVertices.empty()) return;
  out.fVertices.push_back(fVertices[0]);
  for (size_t i = 1; i < fVertices.size(); ++i)
    if (fVertices[i].DistanceSquaredTo(out.fVertices.back()) > distance * distance)
      out.fVertices.push_back(fVertices[i]);
}

// Walks from the back so that erasing a vertex does not shift those still to be visited. In an
// open polygon the two end vertices are kept.
void YDPolygon3D::RemoveCollinearVertices(bool onlyNextToShortEdges, double eps, double lengthLimit) {
  if (fVertices.size() < 3) return;
  long last = long(fVertices.size()) - 1;
  long i = fClosed ? last : last - 1;
  const long stop = fClosed ? 0 : 1;
  while (i >= stop && last > 0) {
    long next = i + 1, prev = i - 1;
    if (fClosed) {
      if (i == last) next = 0;
      if (i == 0) prev = last;
    }
    const YDPoint3D& v = fVertices[size_t(i)];
    const YDPoint3D u1 = (fVertices[size_t(next)] - v).GetNormalized();
    const YDPoint3D u2 = (fVertices[size_t(prev)] - v).GetNormalized();
    // The squared length is the squared sine of the angle at v, hence eps squared. It is also zero
    // where the path folds straight back, so the tip of such a spike counts as collinear.
    const bool collinear = MathUtils::IsNearlyEqual(u1.CrossProduct(u2).LengthSquared(), 0, eps * eps);
    if (collinear) {
      const double limit2 = lengthLimit * lengthLimit;
      const bool nearShortEdge = v.DistanceSquaredTo(fVertices[size_t(next)]) < limit2 ||
                                 v.DistanceSquaredTo(fVertices[size_t(prev)]) < limit2;
      if (!onlyNextToShortEdges || nearShortEdge) {
        fVertices.erase(fVertices.begin() + i);
        // last follows the shrinking vector, so in a closed polygon the neighbour lookup still
        // finds the real last vertex after an erase.
        --last;
      }
    }
    --i;
  }
}

// Cuts each edge into lengths of step measured from its start, leaving the rest as a shorter final
// piece: an edge of 10 with step 4 gets points at 4, 8 and 10. The original vertices stay. A step
// that is not positive would make no progress, so the polygon is then copied as it is.
void YDPolygon3D::SubdivideEdges(YDPolygon3D& out, double step) const {
  out.fVertices.clear();
  if (fVertices.size() < 2 || step <= 0 || FineIsZero(step)) {
    out = *this;
    return;
  }
  std::vector<YDPoint3D> targets = fVertices;
  // Adding the first vertex as a last target subdivides the closing edge as well; the result then
  // ends with a repeat of its first point.
  if (fClosed && !MathUtils::IsNearlyEqual(fVertices.back(), fVertices[0], kEpsilon3D))
    targets.push_back(fVertices[0]);
  YDPoint3D cur = targets[0];
  out.fVertices.push_back(cur);
  for (size_t k = 1; k < targets.size(); ++k) {
    const YDPoint3D& t = targets[k];
    for (;;) {
      const YDPoint3D dir = t - cur;
      const double len = dir.Length();
      // The tolerance lets a remainder that exceeds step by rounding alone become one piece
      // instead of leaving a sliver before the vertex.
      if (len > kEpsilon3D + step) {
        cur = cur + dir / len * step;
        out.fVertices.push_back(cur);
      } else {
        cur = t;
        out.fVertices.push_back(cur);
        break;
      }
    }
  }
  out.fClosed = fClosed;
}

}  // namespace YDFC::Math
