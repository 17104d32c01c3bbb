// The 3D polyline: vertex records, loading with curves resolved into
// corners and explicit arcs, writing back, and arc fitting.
#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "mathutils/mathutils.h"
#include "ydfc/math/HostBox2D.h"

namespace MathUtils {

namespace {

constexpr int16_t kRectangleType = 3;
constexpr int16_t kPolygonType = 5;
constexpr int16_t kPolylineType = 21;

WorldPt Unit(const WorldPt& v) {
  WorldPt out;
  return UnitVector2D(v, out);
}

bool SamePoint3(const WorldPt3& a, const WorldPt3& b) {
  return AreNearlyEqual(a.x, b.x) && AreNearlyEqual(a.y, b.y) && AreNearlyEqual(a.z, b.z);
}

// Angles are in degrees, 0 along +x from the centre; the centre's height is ignored and the result
// lies in the plane.
WorldPt ArcPoint(const tag3DPolylineVertex& v, double angleDeg) {
  const double a = angleDeg * kDegToRad;
  return Pt(v.centre.x + v.radius * std::cos(a), v.centre.y + v.radius * std::sin(a));
}

// The record becomes an arc from its own point about the centre (which lies
// in the plane) to the end; the record's point, its height too, stays.
void MakeArcFromPoint(tag3DPolylineVertex& v, const WorldPt& centre, double radius, const WorldPt& end) {
  const WorldPt start = Pt(v.point.x, v.point.y);
  v.kind = kVertexArc;
  v.centre = WorldPt3{centre.x, centre.y, 0};
  v.radius = radius;
  // Angle and sweep are stored, not derived on demand, so whoever moves this point or the end
  // later must recompute them, as FitArcs does for short segments.
  v.startAngle = VectorAngle360(Sub(start, centre));
  v.sweep = AngleAtVertex(start, centre, end);
}

// The record moves to the start in the plane and becomes an arc from there.
void MakeArc(tag3DPolylineVertex& v, const WorldPt& start, const WorldPt& centre, double radius, const WorldPt& end) {
  v.point = WorldPt3{start.x, start.y, 0};
  MakeArcFromPoint(v, centre, radius, end);
}

}  // namespace

// Grows the bounds by the vertex's own point; the bulge of an arc is not counted. The first vertex
// replaces the bounds, so ClearVertices can leave old ones in place.
void tag3DPolyline::AddVertex(const tag3DPolylineVertex& v) {
  const WorldPt3& p = v.point;
  if (vertices.empty()) {
    minX = maxX = p.x;
    minY = maxY = p.y;
    minZ = maxZ = p.z;
  }
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
  minZ = std::min(minZ, p.z);
  maxZ = std::max(maxZ, p.z);
  vertices.push_back(v);
}

void tag3DPolyline::ClearVertices() {
  vertices.clear();
  closed = true;
}

// Adds every vertex again through AddVertex, whose empty-list branch restarts the bounds. Swapping
// the list out empties it without ClearVertices, which would also reset closed.
void tag3DPolyline::RecalcBounds() {
  minX = maxX = minY = maxY = minZ = maxZ = 0;
  if (vertices.empty()) return;
  std::vector<tag3DPolylineVertex> all;
  all.swap(vertices);
  for (const auto& v : all) AddVertex(v);
}

// Loads the records with their curves unresolved. Below two vertices it returns false with the old
// content already gone; with exactly two, closed is false whatever the host says.
bool CPolyline3D::SetFromPolyObject(KDObjectHandle h) {
  ClearVertices();
  const int n = JD_GetPolyVertexCount(gHostCallBack, h);
  if (n < 2) return false;
  closed = n == 2 ? false : JD_GetPolyClosed(gHostCallBack, h);
  const int32_t ref = gSDK ? gSDK->GetPlanarRef(h) : 0;
  for (int i = 1; i <= n; ++i) {
    WorldPt pt = Pt(kUnset, kUnset);
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, h, int16_t(i), &pt, &kind, &radius);
    const WorldPt3 p = ref != 0 ? PlanePointToModel(ref, pt) : WorldPt3{pt.x, pt.y, 0};
    AddVertex(tag3DPolylineVertex(p, kind, radius));
  }
  return true;
}

KDObjectHandle CPolyline3D::CreatePolyObject() { return CreatePolyObject(closed); }

KDObjectHandle CPolyline3D::CreatePolyObject(bool isClosed) {
  if (vertices.size() < 2) return nullptr;
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  for (const auto& v : vertices) JD_AddPolyVertex(gHostCallBack, h, v.Point2D(), v.kind, v.radius, false);
  JD_SetPolyClosed(gHostCallBack, h, isClosed);
  return h;
}

// A record describes the segment up to the next one, so each step adds that segment's end and the
// last record's kind is not read.
KDObjectHandle CPolyline3D::CreateArcPolyObject(bool isClosed) {
  if (vertices.size() < 2) return nullptr;
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  JD_AddPolyVertex(gHostCallBack, h, vertices[0].Point2D(), 0, 0, true);
  for (size_t k = 0; k + 1 < vertices.size(); ++k) {
    const tag3DPolylineVertex& v = vertices[k];
    const WorldPt S = v.Point2D(), E = vertices[k + 1].Point2D();
    if (v.kind == kVertexCorner || (v.kind == kVertexArc && v.radius < 0.1)) {
      JD_AddPolyVertex(gHostCallBack, h, E, 0, 0, true);
    } else if (v.kind == kVertexArc) {
      // The host's arc vertex sits where the tangents at both ends meet, not on the arc. With
      // centre (0, 0), start (10, 0) and end (0, 10), the tangents x = 10 and y = 10 meet at (10,
      // 10).
      const WorldPt C = v.Centre2D();
      WorldPt T;
      if (IntersectLines(S, Add(S, PerpendicularCW(Sub(S, C))), E, Add(E, PerpendicularCW(Sub(E, C))), &T))
        JD_AddPolyVertex(gHostCallBack, h, T, kVertexArc, v.radius, false);
      JD_AddPolyVertex(gHostCallBack, h, E, 0, 0, true);
    }
  }
  JD_SetPolyClosed(gHostCallBack, h, isClosed);
  return h;
}

void CPolyline3D::Reverse() { std::reverse(vertices.begin(), vertices.end()); }

// Vertex i is the control point; the curve runs between its neighbours, or to the midpoint where a
// neighbour is a curve too, so (0, 0) and (10, 0) join at (5, 0). A wrapped next vertex is taken
// as it stands: by the time ResolveCurves expands the last vertex, vertex 0 already holds the
// start of its own curve.
void CPolyline3D::GetCurveControlPoints(size_t i, WorldPt& p0, WorldPt& p1, WorldPt& p2) const {
  const size_t n = vertices.size();
  p1 = vertices[i].Point2D();
  const size_t prev = i == 0 ? n - 1 : i - 1;
  p0 = vertices[prev].Point2D();
  if (vertices[prev].kind != kVertexCorner) p0 = Scale(Add(p0, p1), 0.5);
  const size_t next = i + 1 == n ? 0 : i + 1;
  p2 = vertices[next].Point2D();
  if (vertices[next].kind != kVertexCorner && next != 0) p2 = Scale(Add(p1, p2), 0.5);
}

// Finds the control point that makes the curve pass through the target at t = 0.5, where it lies
// at p0/4 + p1/2 + p2/4. For p0 (0, 0), p2 (20, 0) and target (10, 10), starting with p1 on the
// target gives (10, 5), so p1 moves by twice the gap to (10, 20). The ends stay fixed during the
// walk, even where they are midpoints that depend on p1.
void CPolyline3D::SolveCubicControlPoint(size_t i) {
  WorldPt p0, p1, p2;
  GetCurveControlPoints(i, p0, p1, p2);
  const WorldPt T = Pt(vertices[i].target.x, vertices[i].target.y);
  auto mid = [&] { return Add(Add(Scale(p0, 0.25), Scale(p1, 0.5)), Scale(p2, 0.25)); };
  WorldPt Q = mid();
  // The midpoint moves by half the change of P1, so one step meets the
  // target. Where the coordinates are so large that a double's spacing
  // exceeds 0.1, no step gets closer than that spacing and the walk would
  // never end: it stops after as many steps as any real input could need.
  for (int step = 0; step < 200 && Distance(T, Q) > 0.1; ++step) {
    p1 = Add(p1, Scale(Sub(T, Q), 2));
    Q = mid();
  }
  vertices[i].point = WorldPt3{p1.x, p1.y, 0};
}

bool CPolyline3D::SetFromObjectResolvingCurves(KDObjectHandle h) {
  closed = JD_GetPolyClosed(gHostCallBack, h);
  // Without an SDK the type is 0 and the load is refused below, so the rectangle branch can use
  // gSDK unchecked.
  const int16_t type = gSDK ? gSDK->GetObjectType(h) : 0;
  const int32_t ref = gSDK ? gSDK->GetPlanarRef(h) : 0;
  if (type == kRectangleType) {
    YDFC::Math::HostCornerBox box;
    YDFC::Math::HostBoxSetUnset(box);
    if (!gSDK->GetObjectCornerBox(h, box) || YDFC::Math::HostBoxIsUnset(box)) return false;
    // Corners 0 and 3 are opposite: 0, 1, 3, 2 run round the box.
    const WorldPt outline[5] = {box.p0, box.p1, box.p3, box.p2, box.p0};
    vertices.resize(5);
    for (int k = 0; k < 5; ++k) {
      const WorldPt& p = outline[k];
      vertices[size_t(k)].point = ref != 0 ? PlanePointToModel(ref, p) : WorldPt3{p.x, p.y, 0};
      vertices[size_t(k)].kind = kVertexCorner;
    }
    return true;
  }
  if (type != kPolygonType && type != kPolylineType) return false;
  // A negative count is treated as zero, and an object with no vertices loads as an empty list
  // with a true result.
  const int n = std::max<int>(0, JD_GetPolyVertexCount(gHostCallBack, h));
  vertices.resize(size_t(n));
  std::vector<int16_t> cubics;
  for (int i = 0; i < n; ++i) {
    WorldPt pt = Pt(kUnset, kUnset);
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, h, int16_t(i + 1), &pt, &kind, &radius);
    tag3DPolylineVertex& v = vertices[size_t(i)];
    v.point = WorldPt3{pt.x, pt.y, 0};
    v.kind = kind;
    v.radius = radius;
    if (kind == kVertexCubic) {
      // The target keeps the point the curve must pass through, because solving overwrites the
      // point with the control point.
      v.target = v.point;
      cubics.push_back(int16_t(i));
    }
  }
  ResolveCurves(cubics);
  return true;
}

// Solves the cubic vertices first, then expands the list. That order matters: the stored indexes
// are valid only until the first insertion. Neighbouring cubics share a midpoint, so solving one
// shifts the other's end; three passes forward and three backward let them settle.
void CPolyline3D::ResolveCurves(const std::vector<int16_t>& cubics) {
  if (!cubics.empty()) {
    for (int pass = 0; pass < 3; ++pass)
      for (int16_t i : cubics) SolveCubicControlPoint(size_t(i));
    for (int pass = 0; pass < 3; ++pass)
      for (auto it = cubics.rbegin(); it != cubics.rend(); ++it) SolveCubicControlPoint(size_t(*it));
    for (int16_t i : cubics) vertices[size_t(i)].kind = kVertexBezier;
  }
  size_t i = 0;
  while (i < vertices.size()) {
    const int32_t kind = vertices[i].kind;
    if (kind == kVertexBezier) {
      WorldPt p0, p1, p2;
      GetCurveControlPoints(i, p0, p1, p2);
      // One curve vertex becomes 50 records: its start, then 49 samples from t = 0 to 0.96. The
      // end at t = 1 is not written here. For p0 (0, 0), p1 (10, 10) and p2 (20, 0), k = 25 gives
      // (10, 5).
      vertices.insert(vertices.begin() + long(i) + 1, 49, tag3DPolylineVertex());
      vertices[i] = tag3DPolylineVertex(p0);
      for (int k = 0; k <= 48; ++k) {
        const double t = k / 50.0, u = 1 - t;
        const WorldPt b = Add(Add(Scale(p0, u * u), Scale(p1, 2 * t * u)), Scale(p2, t * t));
        vertices[i + 1 + size_t(k)] = tag3DPolylineVertex(b);
      }
      i += 50;
    } else if (kind == kVertexArc && vertices[i].radius >= 0) {
      WorldPt P0, P1, P2;
      GetCurveControlPoints(i, P0, P1, P2);
      vertices.insert(vertices.begin() + long(i) + 1, tag3DPolylineVertex());
      double r = vertices[i].radius;
      WorldPt A, B, C;
      if (r > 0) {
        // Both legs are shifted by the radius towards the inside of the turn, which the sign of
        // the cross product selects; they meet at the centre C, and A and B are the tangent
        // points. For (0, 0), (20, 0), (20, 20) and radius 5 the shifted lines y = 5 and x = 15
        // give C (15, 5), A (15, 0) and B (20, 5).
        const WorldPt d1 = Sub(P1, P0), d2 = Sub(P2, P1);
        const double s = d1.x * d2.y - d1.y * d2.x < 0 ? -1 : 1;
        const WorldPt u1 = Unit(Sub(P0, P1)), u2 = Unit(Sub(P1, P2));
        const WorldPt N1 = Scale(PerpendicularCW(Scale(u1, r)), s), N2 = Scale(PerpendicularCW(Scale(u2, r)), s);
        IntersectLines(Add(P0, N1), Add(P1, N1), Add(P1, N2), Add(P2, N2), &C);
        IntersectLines(C, Add(C, N1), P0, P1, &A);
        IntersectLines(C, Add(C, N2), P2, P1, &B);
        // A radius too large for the legs puts a tangent point beyond a leg's end; it is dropped
        // to 0, which selects the largest arc that fits. In the example above, radius 30 would
        // touch the first leg at (-10, 0).
        if (!IsPointOnSegment(PerpendicularFoot(C, P0, P1), P0, P1, 1.0) ||
            !IsPointOnSegment(PerpendicularFoot(C, P2, P1), P2, P1, 1.0))
          r = 0;
      }
      if (r == 0) {
        // The shorter leg sets the equal distance of A and B from the corner. Legs (0, 0) to (20,
        // 0) to (20, 10) give A (10, 0), B (20, 10) and centre (10, 10).
        const double h = std::min(Distance(P1, P2), Distance(P1, P0));
        A = Add(P1, Scale(Unit(Sub(P0, P1)), h));
        B = Add(P1, Scale(Unit(Sub(P2, P1)), h));
        IntersectLines(A, Add(A, PerpendicularCW(Sub(P0, P1))), B, Add(B, PerpendicularCW(Sub(P1, P2))), &C);
      }
      MakeArc(vertices[i], A, C, Distance(C, A), B);
      vertices[i + 1] = tag3DPolylineVertex(B);
      size_t last = i + 1;
      // A following curve vertex reads the record before it for its start, so the end of this leg
      // needs its own record unless B is within 1.0 of it.
      if (Distance(P2, B) > 1.0) {
        vertices.insert(vertices.begin() + long(last) + 1, tag3DPolylineVertex(P2));
        ++last;
      }
      if (SamePoint3(WorldPt3{B.x, B.y, 0}, vertices[0].point)) vertices[last] = vertices[0];
      i = last + 1;
    } else if (kind == kVertexArc) {
      // A negative radius has no arc: the vertex stays as a corner.
      vertices[i].kind = kVertexCorner;
      vertices[i].radius = 0;
      ++i;
    } else {
      ++i;
    }
  }
}

void CPolyline3D::FitArcs(double tolerance) { FitArcs(180, tolerance); }

// Works in place in three stages: one pass over windows of three vertices merges straight runs,
// fits arcs and joins arcs; then short segments are collapsed; then the ends are closed. Angles
// are in degrees.
void CPolyline3D::FitArcs(int maxSweep, double tolerance) {
  auto& V = vertices;
  std::vector<std::vector<WorldPt>> merged;
  auto P = [&](size_t k) { return V[k].Point2D(); };
  if (V.size() >= 3) {
    for (size_t l = 2; l < V.size(); ++l) {
      V[l].mergeCount = 0;
      const WorldPt A = P(l - 2), B = P(l - 1), C = P(l);
      const bool corners = V[l - 2].kind == kVertexCorner && V[l - 1].kind == kVertexCorner && V[l].kind == kVertexCorner;
      if (corners && Distance(V[l - 2].point, V[l - 1].point) > 0.001 && Distance(V[l - 1].point, V[l].point) > 0.001) {
        // The allowed offset grows with the chord: 5 for a chord of 5000.
        const double t = Distance(A, C) / 1000;
        bool removed = false;
        if (IsPointOnSegment(B, A, C, t)) {
          bool all = true;
          // Points merged earlier are tested against the new, longer chord as well; otherwise a
          // slow bend could be flattened one small step at a time.
          if (V[l - 2].mergeListIndex >= 0)
            for (const WorldPt& m : merged[size_t(V[l - 2].mergeListIndex)])
              if (!IsPointOnSegment(m, A, C, t)) all = false;
          if (all) {
            if (V[l - 2].mergeListIndex < 0) {
              V[l - 2].mergeListIndex = int64_t(merged.size());
              merged.emplace_back();
            }
            merged[size_t(V[l - 2].mergeListIndex)].push_back(B);
            V[l - 2].mergeCount += 1;
            V.erase(V.begin() + long(l) - 1);
            // Stepping back cancels the loop's increment, so the next window starts at the same
            // first vertex with the following point.
            --l;
            removed = true;
          }
        } else if (Distance(A, B) + Distance(B, C) < 2540) {
          const WorldPt O = ThreePointCentre(A, B, C);
          const double R = Distance(A, O);
          // The chord midpoints must lie nearly on the circle, which limits each chord to about 32
          // degrees of arc. Three corners of a square have midpoints at 0.71 of the radius, so
          // they stay corners.
          if (EqualWithinPercent(Distance(O, Scale(Add(A, B), 0.5)), R, 4) &&
              EqualWithinPercent(Distance(O, Scale(Add(B, C), 0.5)), R, 4) &&
              EqualWithinPercent(Distance(A, B), Distance(B, C), 50)) {
            MakeArcFromPoint(V[l - 2], O, R, C);
            V.erase(V.begin() + long(l) - 1);
            --l;
            removed = true;
          }
        }
        (void)removed;
      }
      // After a fit stepped l back, this pair is the previous record and the arc just made. The
      // test l > 2 comes first because l may now be 1, and l - 2 would wrap round.
      if (l > 2 && V[l - 2].kind == kVertexArc && V[l - 1].kind == kVertexArc &&
          maxSweep > std::fabs(V[l - 2].sweep + V[l - 1].sweep)) {
        const WorldPt E = ArcPoint(V[l - 1], V[l - 1].startAngle + V[l - 1].sweep);
        const WorldPt O = ThreePointCentre(P(l - 2), P(l - 1), P(l));
        const double R = Distance(P(l - 2), O);
        const WorldPt M1 = ArcPoint(V[l - 2], V[l - 2].startAngle + V[l - 2].sweep / 2);
        const WorldPt M2 = ArcPoint(V[l - 1], V[l - 1].startAngle + V[l - 1].sweep / 2);
        // The new circle passes through both starts and the far end; requiring both arc middles on
        // it within 0.1 percent rejects arcs that bend differently.
        if (EqualWithinPercent(Distance(M1, O), R, 0.1) && EqualWithinPercent(Distance(M2, O), R, 0.1)) {
          MakeArcFromPoint(V[l - 2], O, R, E);
          V.erase(V.begin() + long(l) - 1);
          --l;
        }
      }
    }
  }
  // Short segments: the vertex after one moves to where its neighbours meet.
  for (size_t i = 0; V.size() >= 2 && i < V.size() - 1;) {
    if (!(Distance(V[i + 1].point, V[i].point) < tolerance)) {
      ++i;
      continue;
    }
    const size_t n = V.size();
    const size_t g = i + 1, after = g + 1 == n ? 0 : g + 1, prev = i == 0 ? n - 1 : i - 1;
    const WorldPt M = Scale(Add(P(i), P(g)), 0.5);
    WorldPt cand = M;
    auto nearer = [&](const WorldPt& a, const WorldPt& b) { return Distance(a, M) < Distance(b, M) ? a : b; };
    // The record before the short segment describes the side arriving at it, and the record at its
    // end the side leaving it. Sides (0, 0) to (9.9, 0) and (10, 0.1) to (10, 10) meet at (10, 0).
    const int32_t kp = V[prev].kind, kg = V[g].kind;
    WorldPt x1, x2;
    if (kp == kVertexCorner && kg == kVertexCorner) {
      if (IntersectLines(P(prev), P(i), P(g), P(after), &x1)) cand = x1;
    } else if (kp == kVertexCorner && kg == kVertexArc) {
      if (IntersectLineCircle(P(prev), P(i), V[g].Centre2D(), V[g].radius, &x1, &x2)) cand = nearer(x1, x2);
    } else if (kp == kVertexArc && kg == kVertexCorner) {
      if (IntersectLineCircle(P(g), P(after), V[prev].Centre2D(), V[prev].radius, &x1, &x2)) cand = nearer(x1, x2);
    } else if (kp == kVertexArc && kg == kVertexArc) {
      if (IntersectCircles(V[prev].Centre2D(), V[g].Centre2D(), V[prev].radius, V[g].radius, 0.001, &x1, &x2))
        cand = nearer(x1, x2);
    }
    // Nearly parallel sides can meet far away, and a close following vertex leaves little room; in
    // both cases the midpoint is used instead.
    const WorldPt np = Distance(cand, M) < 2 * tolerance && Distance(M, P(after)) > 3 * tolerance ? cand : M;
    V[g].point = WorldPt3{np.x, np.y, 0};
    // The adjoining arcs keep centre and radius; only their angles follow the moved vertex.
    if (kp == kVertexArc) V[prev].sweep = AngleAtVertex(P(prev), V[prev].Centre2D(), np);
    if (kg == kVertexArc) {
      V[g].startAngle = VectorAngle360(Sub(np, V[g].Centre2D()));
      V[g].sweep = AngleAtVertex(np, V[g].Centre2D(), P(after));
    }
    V.erase(V.begin() + long(i));
  }
  if (V.empty()) return;
  // Ends apart by more than the tolerance are joined by a closing record.
  if (Distance(V.back().point, V.front().point) > tolerance) {
    tag3DPolylineVertex c(V.front().point);
    V.push_back(c);
  }
  V.front().kind = kVertexCorner;
  V.back().kind = kVertexCorner;
}

}  // namespace MathUtils
