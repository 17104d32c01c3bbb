/*
 * Finds the closest pair of points between two lists of plane elements: points (kind 1), segments
 * (kind 2) and arcs (kind 3). ExtractElements flattens a host object, containers included, into
 * such elements; CompareElements sends a pair to the routine for its two kinds; and
 * CompareAllElements runs over two lists, using a grid and distance bounds to pass over pairs that
 * can't matter. All of them work on one running SClosestResult, whose negative distance means that
 * nothing has been offered yet. Angles are in degrees, and the order of the lists matters because
 * it decides between equal distances.
 */
#include "ClosestPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "HostRoutines.h"
#include "ISDK.h"
#include "Measures.h"
#include "ModuleLink.h"
#include "mathutils/mathutils.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostVector3.h"

namespace Geomkit {

using namespace MathUtils;

namespace {

// Tolerance for two points being the same and for a foot lying on its segment or arc; edges
// shorter than this are dropped.
constexpr double kEps = 0.0001;

WorldPt3 P3(const WorldPt& p) { return WorldPt3{p.x, p.y, 0}; }
WorldPt P2(const WorldPt3& p) { return Pt(p.x, p.y); }

// The first offer to an unset result is taken whatever its distance. After that only a strictly
// nearer pair replaces it, so among equal distances the earliest stays.
void Offer(SClosestResult& r, const WorldPt3& a, const WorldPt3& b) {
  const double d = Distance(a, b);
  if (r.distance < 0 || d < r.distance) r = SClosestResult{a, b, d};
}

// Appends the polygon's edges as segments. The closing edge from the last vertex to the first is
// added only when the host reports the polygon closed, and the size test keeps back() and front()
// off an empty list.
void PolygonElements(KDObjectHandle h, std::vector<SDistanceElement>& out) {
  const std::vector<WorldPt> v = PolygonVertexPoints(h);
  auto add = [&](const WorldPt& a, const WorldPt& b) {
    if (Distance(a, b) < kEps) return;
    SDistanceElement e;
    e.object = h;
    e.kind = 2;
    e.pt1 = a;
    e.pt2 = b;
    out.push_back(e);
  };
  for (size_t i = 0; i + 1 < v.size(); ++i) add(v[i], v[i + 1]);
  if (v.size() > 1 && JD_GetPolyClosed(gHostCallBack, h)) add(v.back(), v.front());
}

// Takes over temp: its edges are read into out first, then the object is deleted. A null temp,
// from a conversion that gave nothing, adds no elements.
void Converted(KDObjectHandle temp, std::vector<SDistanceElement>& out) {
  if (!temp) return;
  PolygonElements(temp, out);
  JD_DeleteObject(gHostCallBack, temp, false);
}

// Rotation of the matrix's first row in degrees. atan only covers -90 to 90, so a negative a moves
// the angle by half a turn: a = -1, b = -1 gives 45 - 180 = -135, and a = -1, b = 1 gives -45 +
// 180 = 135.
double MatrixAngle(const TransformMatrix& m) {
  const double a = m.mat[0][0], b = m.mat[0][1];
  if (a == 0) return b == 1 ? 90 : -90;
  double r = std::atan(b / a) * kRadToDeg;
  if (a < 0) r += b < 0 ? -180 : 180;
  return r;
}

// Maps the elements from index from onwards; those before it were appended for other objects and
// must not move again.
void Transform(std::vector<SDistanceElement>& out, size_t from, const TransformMatrix& m) {
  const double turn = MatrixAngle(m);
  for (size_t i = from; i < out.size(); ++i) {
    SDistanceElement& e = out[i];
    for (WorldPt* p : {&e.pt1, &e.pt2}) {
      // kUnset marks a point that the element doesn't use, so it has to stay as it is.
      if (p->x == kUnset) continue;
      WorldPt3 q;
      YDFC::Math::HostMatrixTransformPoint(P3(*p), m, q);
      *p = P2(q);
    }
    double a = e.startAngle + turn;
    // Brings the angle into 0 up to but not including 360. For -800 fmod leaves -80 and one added
    // turn gives 280.
    if (a < -360) a = std::fmod(a, 360);
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    e.startAngle = a;
  }
}

// Calls back into ExtractElements, so containers inside containers are followed to any depth.
void Members(KDObjectHandle container, std::vector<SDistanceElement>& out) {
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, container); m; m = JD_NextObject(gHostCallBack, m))
    ExtractElements(m, out);
}

// Switches off the elements of invisible polyline pieces.
void SwitchOffPieces(std::vector<SDistanceElement>& out, size_t from,
                     const std::vector<std::pair<WorldPt, WorldPt>>& pieces) {
  // Elements and pieces are walked together, which needs both in the order of the outline. A
  // curved piece may have become several edges: the one starting at the piece's start opens it,
  // those after it are switched off too, and the one reaching its end moves on to the next piece.
  // Kind 0 keeps the element in the list but makes CompareElements ignore it.
  size_t piece = 0;
  bool inside = false;
  for (size_t i = from; i < out.size() && piece < pieces.size(); ++i) {
    SDistanceElement& e = out[i];
    const auto& [start, end] = pieces[piece];
    if (!inside) {
      if (e.kind == 2 && Distance(e.pt1, start) < kEps) {
        e.kind = 0;
        if (Distance(e.pt2, end) < kEps)
          ++piece;
        else
          inside = true;
      }
    } else {
      const bool ends = e.kind == 2 && Distance(e.pt2, end) < kEps;
      e.kind = 0;
      if (ends) {
        inside = false;
        ++piece;
      }
    }
  }
}

// Works in two passes: first it notes the stretches between corner vertices (kind 0) that have an
// invisible part, then it converts the polyline to a polygon and switches off the edges on those
// stretches.
void PolylineElements(KDObjectHandle h, std::vector<SDistanceElement>& out) {
  const int n = JD_GetPolyVertexCount(gHostCallBack, h);
  std::vector<std::pair<WorldPt, WorldPt>> pieces;
  WorldPt start{}, first{};
  bool marked = false, firstCorner = false;
  for (int i = 1; i <= n; ++i) {
    WorldPt pt = Pt(kUnset, kUnset);
    int16_t kind = 0;
    double r = 0;
    JD_GetPolyVertex(gHostCallBack, h, int16_t(i), &pt, &kind, &r);
    if (i == 1) {
      first = pt;
      firstCorner = kind == 0;
    }
    // A corner ends the stretch before it and starts the next. The visibility is read after this,
    // so it counts for the stretch that begins here: if it is false at the second of three
    // corners, the piece from the second to the third is stored when the third is reached.
    if (kind == 0) {
      if (marked) pieces.emplace_back(start, pt);
      start = pt;
      marked = false;
    }
    bool visible = true;
    JD_GetPolyVertexVisible(gHostCallBack, h, int16_t(i - 1), &visible);
    if (!visible) marked = true;
  }
  // The stretch from the last corner back to the first vertex has no later corner to close it, so
  // it is added here.
  if (firstCorner && marked) pieces.emplace_back(start, first);
  KDObjectHandle temp = JD_ConvertToPolygon(gHostCallBack, h, true);
  if (!temp) return;
  if (gSDK) gSDK->SetPlanarRef(temp, gSDK->GetPlanarRef(h));
  // Remembers where this polyline's edges begin, so that the pieces aren't matched against
  // elements of earlier objects.
  const size_t from = out.size();
  Converted(temp, out);
  if (!pieces.empty()) SwitchOffPieces(out, from, pieces);
}

// Point P against segment S1-S2.
void PointSegment(const WorldPt3& P, const WorldPt3& S1, const WorldPt3& S2, SClosestResult& r) {
  bool offered = false;
  // An unset result gets S1 straight away; offered keeps the same pair from being measured again
  // below.
  if (r.distance < 0) {
    Offer(r, P, S1);
    offered = true;
  }
  const WorldPt3 F = PerpendicularFoot(P, S1, S2);
  // With the foot off the segment the nearest point is one of the ends. For S1 (0,0), S2 (10,0)
  // and P (12,5) the foot (12,0) is off and S2 wins; for P (5,3) the foot (5,0) is on and gives 3.
  if (!IsPointOnSegment(F, S1, S2, kEps)) {
    if (!offered) Offer(r, P, S1);
    Offer(r, P, S2);
  } else {
    Offer(r, P, F);
  }
}

WorldPt3 ArcPoint(const SDistanceElement& a, double angleDeg) {
  const double t = angleDeg * kDegToRad;
  return WorldPt3{a.pt1.x + a.radius * std::cos(t), a.pt1.y + a.radius * std::sin(t), 0};
}

// Offers both ends of the arc and then the point where the ray from the centre through P meets the
// circle, if the sweep reaches it. With centre (0,0), radius 5 and P (8,0) that is (5,0), at
// distance 3.
void PointArc(const WorldPt3& P, const SDistanceElement& a, SClosestResult& r) {
  const WorldPt3 C = P3(a.pt1);
  Offer(r, P, ArcPoint(a, a.startAngle));
  Offer(r, P, ArcPoint(a, a.startAngle + a.sweepAngle));
  WorldPt3 u;
  YDFC::Math::HostVector3Normalized(WorldPt3{P.x - C.x, P.y - C.y, 0}, u);
  const WorldPt3 Q{C.x + a.radius * u.x, C.y + a.radius * u.y, 0};
  if (IsPointOnArc(P2(Q), a.pt1, a.radius, a.startAngle, a.sweepAngle, kEps)) Offer(r, P, Q);
}

void SegmentSegment(const SDistanceElement& A, const SDistanceElement& B, SClosestResult& r) {
  const WorldPt3 A1 = P3(A.pt1), A2 = P3(A.pt2), B1 = P3(B.pt1), B2 = P3(B.pt2);
  // Fills an unset result, since the comparison at the end of this function can't succeed against
  // a negative distance.
  if (r.distance < 0) Offer(r, A1, B1);
  WorldPt X;
  // A crossing is distance 0, which nothing can beat, so it replaces the result outright.
  if (IntersectSegments(A.pt1, A.pt2, B.pt1, B.pt2, &X)) {
    r = SClosestResult{P3(X), P3(X), 0};
    return;
  }
  const WorldPt fa1 = PerpendicularFoot(A.pt1, B.pt1, B.pt2), fa2 = PerpendicularFoot(A.pt2, B.pt1, B.pt2);
  const bool a1On = IsPointOnSegment(fa1, B.pt1, B.pt2, kEps), a2On = IsPointOnSegment(fa2, B.pt1, B.pt2, kEps);
  // Unless the segments are within 1 degree of parallel and an end of A projects onto B, the
  // nearest pair has an end in it, so four end tests are enough.
  if (std::fabs(LineDirection180(B.pt1, B.pt2) - LineDirection180(A.pt1, A.pt2)) >= 1 || (!a1On && !a2On)) {
    PointSegment(A1, B1, B2, r);
    PointSegment(A2, B1, B2, r);
    PointSegment(B1, A1, A2, r);
    PointSegment(B2, A1, A2, r);
    return;
  }
  // For near-parallel segments that overlap, the pair is taken at the middle of the overlap. With
  // A (0,0)-(10,0) and B (4,2)-(20,2), S is (10,2), T is (4,0) and M is (7,1), giving U (7,0), V
  // (7,2) and distance 2.
  const WorldPt S = a1On ? fa1 : fa2;
  const WorldPt fb1 = PerpendicularFoot(B.pt1, A.pt1, A.pt2);
  const WorldPt T = IsPointOnSegment(fb1, A.pt1, A.pt2, kEps) ? fb1 : PerpendicularFoot(B.pt2, A.pt1, A.pt2);
  const WorldPt M = Scale(Add(S, T), 0.5);
  const WorldPt U = PerpendicularFoot(M, A.pt1, A.pt2);
  const WorldPt V = PerpendicularFoot(U, B.pt1, B.pt2);
  const double d = Distance(U, V);
  // Takes an equal distance too, unlike Offer, so the middle of the overlap replaces an end pair
  // that is just as near. The pruning in CompareAllElements has to allow for this.
  if (d <= r.distance) r = SClosestResult{P3(U), P3(V), d};
}

void SegmentArc(const SDistanceElement& A, const SDistanceElement& arc, SClosestResult& r) {
  WorldPt3 o1{}, o2{};
  IntersectSegmentArc(A.pt1, A.pt2, arc.pt1, arc.radius, arc.startAngle, arc.sweepAngle, &o1, &o2);
  // The z of an intersection output is a flag, 1 for a hit, and not a coordinate; the result gets
  // 0 in its place.
  if (o1.z == 1 || o2.z == 1) {
    const WorldPt3 X = o1.z == 1 ? WorldPt3{o1.x, o1.y, 0} : WorldPt3{o2.x, o2.y, 0};
    r = SClosestResult{X, X, 0};
    return;
  }
  const WorldPt3 A1 = P3(A.pt1), A2 = P3(A.pt2);
  const WorldPt3 S = ArcPoint(arc, arc.startAngle), E = ArcPoint(arc, arc.startAngle + arc.sweepAngle);
  if (r.distance < 0) Offer(r, A1, S);
  PointArc(A1, arc, r);
  PointArc(A2, arc, r);
  const WorldPt F = PerpendicularFoot(P2(S), A.pt1, A.pt2);
  if (IsPointOnSegment(F, A.pt1, A.pt2, kEps)) {
    Offer(r, S, P3(F));
  } else {
    Offer(r, S, A1);
    Offer(r, S, A2);
  }
  PointSegment(E, A1, A2, r);
  // Besides the ends, the nearest point of the arc can be where its tangent is parallel to the
  // segment: one radius from the centre along the normal, on either side. For a segment
  // (-5,10)-(5,10) and a circle of radius 4 about the origin these are (0,4) and (0,-4), and the
  // first gives 6.
  WorldPt n;
  UnitVector2D(PerpendicularCW(Sub(A.pt2, A.pt1)), n);
  for (double sign : {1.0, -1.0}) {
    const WorldPt T = Add(arc.pt1, Scale(n, sign * arc.radius));
    if (IsPointOnArc(T, arc.pt1, arc.radius, arc.startAngle, arc.sweepAngle, kEps)) PointSegment(P3(T), A1, A2, r);
  }
}

// The crossings of two arcs' tolerance bands, and the farthest pair.
bool BandOverlap(const SDistanceElement& a1, const SDistanceElement& a2, double w, WorldPt& m1, WorldPt& m2) {
  std::vector<WorldPt> pts;
  // The short radial line that closes a band at one end of its arc, from the outer rim p to the
  // inner rim q.
  auto cap = [&](const SDistanceElement& a, double angle, WorldPt& p, WorldPt& q) {
    const double t = angle * kDegToRad;
    p = Pt(a.pt1.x + (a.radius + w / 2) * std::cos(t), a.pt1.y + (a.radius + w / 2) * std::sin(t));
    q = Pt(a.pt1.x + (a.radius - w / 2) * std::cos(t), a.pt1.y + (a.radius - w / 2) * std::sin(t));
  };
  // Indexed by arc, then start or end, then outer or inner rim point.
  WorldPt caps[2][2][2];
  cap(a1, a1.startAngle, caps[0][0][0], caps[0][0][1]);
  cap(a1, a1.startAngle + a1.sweepAngle, caps[0][1][0], caps[0][1][1]);
  cap(a2, a2.startAngle, caps[1][0][0], caps[1][0][1]);
  cap(a2, a2.startAngle + a2.sweepAngle, caps[1][1][0], caps[1][1][1]);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      WorldPt x;
      if (IntersectSegments(caps[0][i][0], caps[0][i][1], caps[1][j][0], caps[1][j][1], &x)) pts.push_back(x);
    }
  // The caps of each arc against both rims of the other.
  for (int k = 0; k < 2; ++k) {
    const SDistanceElement& other = k == 0 ? a2 : a1;
    for (int i = 0; i < 2; ++i)
      for (double rr : {other.radius + w / 2, other.radius - w / 2}) {
        WorldPt3 o1{}, o2{};
        IntersectSegmentArc(caps[k][i][0], caps[k][i][1], other.pt1, rr, other.startAngle, other.sweepAngle, &o1, &o2);
        if (o1.z == 1) pts.push_back(Pt(o1.x, o1.y));
        if (o2.z == 1) pts.push_back(Pt(o2.x, o2.y));
      }
  }
  // Read column by column, the two tables pair outer with outer, inner with inner, outer with
  // inner and inner with outer, which covers each combination of rims once.
  const double r1[4] = {a1.radius + w / 2, a1.radius - w / 2, a1.radius + w / 2, a1.radius - w / 2};
  const double r2[4] = {a2.radius + w / 2, a2.radius - w / 2, a2.radius - w / 2, a2.radius + w / 2};
  for (int k = 0; k < 4; ++k) {
    WorldPt3 o1{}, o2{};
    if (!IntersectArcs(a1.pt1, a2.pt1, r1[k], r2[k], a1.startAngle, a2.startAngle, a1.sweepAngle, a2.sweepAngle,
                       0.001, &o1, &o2))
      continue;
    if (o1.z == 1) pts.push_back(Pt(o1.x, o1.y));
    if (o2.z == 1) pts.push_back(Pt(o2.x, o2.y));
  }
  if (pts.empty()) return false;
  // A single crossing is returned as both points, because the loops below then have no pair to
  // measure.
  m1 = m2 = pts[0];
  double best = 0;
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j)
      if (Distance(pts[i], pts[j]) > best) {
        best = Distance(pts[i], pts[j]);
        m1 = pts[i];
        m2 = pts[j];
      }
  return true;
}

void ArcArc(const SDistanceElement& a1, const SDistanceElement& a2, SClosestResult& r) {
  const WorldPt3 S1 = ArcPoint(a1, a1.startAngle), E1 = ArcPoint(a1, a1.startAngle + a1.sweepAngle);
  const WorldPt3 S2 = ArcPoint(a2, a2.startAngle), E2 = ArcPoint(a2, a2.startAngle + a2.sweepAngle);
  if (r.distance < 0) Offer(r, S1, S2);
  PointArc(S1, a2, r);
  PointArc(E1, a2, r);
  PointArc(S2, a1, r);
  PointArc(E2, a1, r);
  // Arcs about the same centre have no line through two centres, so they are settled here. Their
  // circles are dr apart everywhere; the bands pick the place, and the middle of the farthest
  // crossings is projected onto both circles.
  if (AreNearlyEqual(a1.pt1.x, a2.pt1.x) && AreNearlyEqual(a1.pt1.y, a2.pt1.y)) {
    WorldPt m1, m2;
    const double dr = std::fabs(a1.radius - a2.radius);
    if (r.distance > dr && BandOverlap(a1, a2, kEps, m1, m2)) {
      const WorldPt M = Scale(Add(m1, m2), 0.5);
      r = SClosestResult{P3(ClosestPointOnCircle(M, a1.pt1, a1.radius)), P3(ClosestPointOnCircle(M, a2.pt1, a2.radius)),
                         dr};
    }
    return;
  }
  // Finds where the line through c1 and c2 meets arc a, and of two hits takes the one nearer to
  // towards. Returns false when the sweep misses the line.
  auto onArc = [](const SDistanceElement& a, const WorldPt& c1, const WorldPt& c2, const WorldPt& towards,
                  WorldPt& out) {
    WorldPt3 o1{}, o2{};
    IntersectLineArc(c1, c2, a.pt1, a.radius, a.startAngle, a.sweepAngle, &o1, &o2);
    const bool f1 = o1.z == 1, f2 = o2.z == 1;
    if (!f1 && !f2) return false;
    if (f1 && f2)
      out = Distance(Pt(o1.x, o1.y), towards) < Distance(Pt(o2.x, o2.y), towards) ? Pt(o1.x, o1.y) : Pt(o2.x, o2.y);
    else
      out = f1 ? Pt(o1.x, o1.y) : Pt(o2.x, o2.y);
    return true;
  };
  WorldPt p1, p2;
  // Both arcs must reach the line of centres, otherwise the end tests above stand. With centres
  // (0,0) and (10,0) and radii 3 and 4 the points are (3,0) and (6,0), 3 apart.
  if (!onArc(a1, a1.pt1, a2.pt1, a2.pt1, p1) || !onArc(a2, a1.pt1, a2.pt1, a1.pt1, p2)) return;
  const double d = Distance(p1, p2);
  if (d < r.distance) r = SClosestResult{P3(p1), P3(p2), d};
}

}  // namespace

// Appends to out without clearing it, so one list can gather several objects. A null handle, a
// missing gSDK or a type without a case adds nothing.
void ExtractElements(KDObjectHandle h, std::vector<SDistanceElement>& out) {
  if (!h || !gSDK) return;
  const int16_t type = gSDK->GetObjectType(h);
  switch (type) {
    case 2: {
      SDistanceElement e;
      e.object = h;
      e.kind = 2;
      JD_GetEndPoints(gHostCallBack, h, &e.pt1, &e.pt2);
      out.push_back(e);
      break;
    }
    case 3:
    case 13:
    case 111:
      Converted(JD_ConvertToPolygon(gHostCallBack, h, true), out);
      break;
    case 4:
      Converted(JD_ConvertToPolygonRes(gHostCallBack, h, true, 64), out);
      break;
    case 5:
      PolygonElements(h, out);
      break;
    case 6: {
      SDistanceElement e;
      e.object = h;
      e.kind = 3;
      double r = 0;
      JD_GetArcInfo(gHostCallBack, h, &e.startAngle, &e.sweepAngle, &e.pt1, &r, &r);
      e.radius = r;
      out.push_back(e);
      break;
    }
    case 11:
      Members(h, out);
      break;
    case 15: {
      // Members are extracted in the container's own coordinates and moved by its matrix
      // afterwards. With nested containers the inner call has finished by then, so the matrices
      // apply from the inside out.
      const size_t from = out.size();
      if (KDObjectHandle def = JD_GetDefinition(gHostCallBack, h)) Members(def, out);
      TransformMatrix m{};
      JD_GetEntityMatrix(gHostCallBack, h, &m);
      Transform(out, from, m);
      break;
    }
    case 17: {
      SDistanceElement e;
      e.object = h;
      e.kind = 1;
      JD_GetLocusPosition(gHostCallBack, h, &e.pt1);
      out.push_back(e);
      break;
    }
    case 21:
      PolylineElements(h, out);
      break;
    case 68:
    case 86:
    case 89: {
      const size_t from = out.size();
      Members(h, out);
      TransformMatrix m{};
      JD_GetEntityMatrix(gHostCallBack, h, &m);
      Transform(out, from, m);
      break;
    }
    default:
      break;
  }
}

void CompareElements(const SDistanceElement& e1, const SDistanceElement& e2, SClosestResult& r) {
  if (e1.kind == 0 || e2.kind == 0) return;
  // The element of the lower kind goes first.
  const SDistanceElement& a = e1.kind <= e2.kind ? e1 : e2;
  // Ordering by kind leaves six combinations to handle instead of nine. It also means that the
  // first point of the result need not belong to e1: for an arc and a point, the point's position
  // comes first.
  const SDistanceElement& b = e1.kind <= e2.kind ? e2 : e1;
  if (a.kind == 1 && b.kind == 1)
    Offer(r, P3(a.pt1), P3(b.pt1));
  else if (a.kind == 1 && b.kind == 2)
    PointSegment(P3(a.pt1), P3(b.pt1), P3(b.pt2), r);
  else if (a.kind == 1 && b.kind == 3)
    PointArc(P3(a.pt1), b, r);
  else if (a.kind == 2 && b.kind == 2)
    SegmentSegment(e1, e2, r);
  else if (a.kind == 2 && b.kind == 3)
    SegmentArc(a, b, r);
  else if (a.kind == 3 && b.kind == 3)
    ArcArc(e1, e2, r);
}

// The plain walk in list order. CompareAllElements has to give the same result as this one, ties
// included.
void CompareEveryPair(const std::vector<SDistanceElement>& e1, const std::vector<SDistanceElement>& e2,
                      SClosestResult& r) {
  for (const auto& a : e1)
    for (const auto& b : e2) CompareElements(a, b, r);
}

namespace {

// An element's box (an arc's is its circle's) and what the bounds need of it.
struct SExtent {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  double size = 0;       // the diagonal
  double magnitude = 0;  // the largest coordinate
};

// Leaves room for the fourth powers in FarFromParallel as well: a squared length is at most 8e150,
// and the product of two is 6.4e301, still within a double.
constexpr double kLargestCoordinate = 1e75;
double Square(double v) { return v * v; }

// Only points, segments and arcs take part in a comparison.
bool Compared(const SDistanceElement& e) { return e.kind >= 1 && e.kind <= 3; }

// Returns false for an element that can't be boxed within the coordinate limit; the caller then
// gives up pruning and compares every pair.
bool ExtentOf(const SDistanceElement& e, SExtent& out) {
  switch (e.kind) {
    case 1:
      out.minX = out.maxX = e.pt1.x;
      out.minY = out.maxY = e.pt1.y;
      break;
    case 2:
      out.minX = std::min(e.pt1.x, e.pt2.x), out.maxX = std::max(e.pt1.x, e.pt2.x);
      out.minY = std::min(e.pt1.y, e.pt2.y), out.maxY = std::max(e.pt1.y, e.pt2.y);
      break;
    case 3: {
      // The whole circle is boxed whatever the sweep. A box that is too large only makes the lower
      // bound smaller, so no pair is lost by it.
      const double r = std::fabs(e.radius);
      out.minX = e.pt1.x - r, out.maxX = e.pt1.x + r;
      out.minY = e.pt1.y - r, out.maxY = e.pt1.y + r;
      break;
    }
    default:
      return false;
  }
  out.magnitude = std::max({std::fabs(out.minX), std::fabs(out.maxX), std::fabs(out.minY), std::fabs(out.maxY)});
  // Coordinates up to this size square and add without overflow.
  if (!(out.magnitude <= kLargestCoordinate)) return false;
  out.size = std::sqrt(Square(out.maxX - out.minX) + Square(out.maxY - out.minY));
  return true;
}

// Boxes that touch or overlap give 0. With x ranges 0 to 2 and 5 to 6 and overlapping y ranges, dx
// is 3 and the result 9.
double BoxDistanceSquared(const SExtent& a, const SExtent& b) {
  const double dx = std::max({0.0, a.minX - b.maxX, b.minX - a.maxX});
  const double dy = std::max({0.0, a.minY - b.maxY, b.minY - a.maxY});
  return dx * dx + dy * dy;
}
double BoxDistance(const SExtent& a, const SExtent& b) { return std::sqrt(BoxDistanceSquared(a, b)); }

// Further from parallel than the overlap case of two segments takes (1
// degree), with room for rounding: sin 1.5 degrees.
bool FarFromParallel(const SDistanceElement& a, const SDistanceElement& b) {
  const double ax = a.pt2.x - a.pt1.x, ay = a.pt2.y - a.pt1.y, bx = b.pt2.x - b.pt1.x, by = b.pt2.y - b.pt1.y;
  // Compares the squared cross product with the squared lengths times the squared sine, which
  // needs no root or division. A segment of zero length makes both sides 0, so the answer is false
  // and the weaker bound applies.
  return Square(ax * by - ay * bx) > Square(0.0262) * (ax * ax + ay * ay) * (bx * bx + by * by);
}

// No comparison of a with b changes a result whose distance is below this.
// Every point a comparison offers lies within 0.001 of its element's box
// (feet are taken only within eps of a segment, points of arcs within the
// arc tests' 0.001 of the circle), and crossings are taken only where the
// boxes meet; the exception is the overlap of two segments within 1 degree
// of parallel, whose middle points drift along the lines by up to sin 1
// degree of their distance and of the segments' length: a weaker bound
// there. The slack covers the rounding of the angle-based feet.
double LowerBound(const SDistanceElement& a, const SExtent& ea, const SDistanceElement& b, const SExtent& eb) {
  const double d = BoxDistance(ea, eb);
  // For boxes 100 apart, sizes of 10 each and small coordinates, the usual bound is about 99.99
  // and the one for near-parallel segments about 97.79.
  const double rounding = 1e-6 * (d + ea.size + eb.size) + 1e-9 * (ea.magnitude + eb.magnitude);
  if (a.kind != 2 || b.kind != 2 || FarFromParallel(a, b)) return d - 0.011 - rounding;
  return 0.98 * d - 0.01 * (ea.size + eb.size) - 0.011 - rounding;
}

// The elements of a list by cells of a grid over their boxes: those whose
// boxes come within a distance of a box, in list order.
class CElementGrid {
 public:
  // members must be in ascending order, as Near can hand the list back unchanged. The extents are
  // read only here; the grid keeps the indices and the overall box.
  CElementGrid(const std::vector<SExtent>& extents, const std::vector<uint32_t>& members)
      : fMembers(members), fStamps(extents.size(), 0) {
    for (size_t m = 0; m < members.size(); ++m) {
      const SExtent& e = extents[members[m]];
      // Starts the overall box at the first member, so that the origin isn't counted in.
      if (m == 0) fAll = e;
      fAll.minX = std::min(fAll.minX, e.minX), fAll.maxX = std::max(fAll.maxX, e.maxX);
      fAll.minY = std::min(fAll.minY, e.minY), fAll.maxY = std::max(fAll.maxY, e.maxY);
      fLargest = std::max(fLargest, e.size);
      fLargestMagnitude = std::max(fLargestMagnitude, e.magnitude);
    }
    fAll.size = std::sqrt(Square(fAll.maxX - fAll.minX) + Square(fAll.maxY - fAll.minY));
    fAll.magnitude = std::max({std::fabs(fAll.minX), std::fabs(fAll.maxX), std::fabs(fAll.minY), std::fabs(fAll.maxY)});
    // About one element a cell; coarser when long elements would fill many.
    size_t side = std::max<size_t>(1, size_t(std::sqrt(double(members.size()))));
    // Halves the grid until the cell entries are at most 8 a member plus 64. A thousand members
    // start at 31 cells a side and may take up to 8064 entries.
    for (;;) {
      Lay(side);
      size_t entries = 0;
      for (uint32_t j : members) entries += Cells(extents[j], 0);
      if (side == 1 || entries <= 8 * members.size() + 64) break;
      side = std::max<size_t>(1, side / 2);
    }
    // Lays the cells end to end in one array. Counts go one place up and are then summed, so cell
    // c owns the items from fFirst[c] up to fFirst[c + 1]: counts 2, 0, 1 become 0, 2, 2, 3.
    fFirst.assign(fColumns * fRows + 1, 0);
    for (uint32_t j : members) Each(extents[j], 0, [&](size_t cell) { ++fFirst[cell + 1]; });
    for (size_t c = 0; c + 1 < fFirst.size(); ++c) fFirst[c + 1] += fFirst[c];
    fItems.resize(fFirst.back());
    // A copy of the starts serves as write positions, so fFirst itself stays intact for the
    // lookups.
    std::vector<size_t> fill(fFirst.begin(), fFirst.end() - 1);
    for (uint32_t j : members) Each(extents[j], 0, [&](size_t cell) { fItems[fill[cell]++] = j; });
  }

  const SExtent& All() const { return fAll; }
  double Largest() const { return fLargest; }
  double LargestMagnitude() const { return fLargestMagnitude; }

  // Every member whose box lies within reach of box (and maybe more), in
  // ascending order.
  void Near(const SExtent& box, double reach, std::vector<uint32_t>& out) {
    out.clear();
    if (reach < std::numeric_limits<double>::max() && BoxDistance(box, fAll) > reach) return;
    // The negated test also catches a reach that is infinite or not a number. In that case, or
    // when the search would cover the whole grid, the full list is the answer.
    if (!(reach < std::numeric_limits<double>::max()) || Cells(box, reach) >= fColumns * fRows) {
      out = fMembers;
      return;
    }
    // An element lying in several cells is reported once, by marking it with the number of this
    // search; that saves clearing the marks each time. When the counter wraps to 0 they are
    // cleared, or old marks could match again.
    if (++fStamp == 0) {
      std::fill(fStamps.begin(), fStamps.end(), 0);
      fStamp = 1;
    }
    Each(box, reach, [&](size_t cell) {
      for (size_t k = fFirst[cell]; k < fFirst[cell + 1]; ++k)
        if (fStamps[fItems[k]] != fStamp) {
          fStamps[fItems[k]] = fStamp;
          out.push_back(fItems[k]);
        }
    });
    // Cells are visited by row and column, but the caller needs list order to settle equal
    // distances as the plain walk does.
    std::sort(out.begin(), out.end());
  }

 private:
  // A flat extent, such as points on one horizontal line, gets a single row of height 1, which
  // avoids a division by zero in Place.
  void Lay(size_t side) {
    fColumns = fRows = side;
    fWidth = (fAll.maxX - fAll.minX) / double(side);
    fHeight = (fAll.maxY - fAll.minY) / double(side);
    if (!(fWidth > 0) || !std::isfinite(fWidth)) fColumns = 1, fWidth = 1;
    if (!(fHeight > 0) || !std::isfinite(fHeight)) fRows = 1, fHeight = 1;
  }
  // Clamps to the grid, so places outside fall into the border cells: with step 10 from 0 and 3
  // cells, 25 and 99 give 2 and -5 gives 0. The limits are tested while the value is still a
  // double, because converting one that is out of range is undefined.
  static size_t Place(double at, double from, double step, size_t count) {
    const double k = std::floor((at - from) / step);
    if (!(k > 0)) return 0;
    if (k >= double(count - 1)) return count - 1;
    return size_t(k);
  }
  // The number of cells Each visits for the same box and reach; the two must compute their ranges
  // alike.
  size_t Cells(const SExtent& b, double reach) const {
    return (Place(b.maxX + reach, fAll.minX, fWidth, fColumns) - Place(b.minX - reach, fAll.minX, fWidth, fColumns) + 1) *
           (Place(b.maxY + reach, fAll.minY, fHeight, fRows) - Place(b.minY - reach, fAll.minY, fHeight, fRows) + 1);
  }
  template <class Fn>
  void Each(const SExtent& b, double reach, Fn fn) const {
    const size_t c0 = Place(b.minX - reach, fAll.minX, fWidth, fColumns), c1 = Place(b.maxX + reach, fAll.minX, fWidth, fColumns);
    const size_t r0 = Place(b.minY - reach, fAll.minY, fHeight, fRows), r1 = Place(b.maxY + reach, fAll.minY, fHeight, fRows);
    for (size_t row = r0; row <= r1; ++row)
      for (size_t column = c0; column <= c1; ++column) fn(row * fColumns + column);
  }

  std::vector<uint32_t> fMembers;
  SExtent fAll;
  double fLargest = 0, fLargestMagnitude = 0;
  size_t fColumns = 1, fRows = 1;
  double fWidth = 1, fHeight = 1;
  std::vector<size_t> fFirst;
  std::vector<uint32_t> fItems;
  std::vector<uint32_t> fStamps;
  uint32_t fStamp = 0;
};

// Below this many pairs the plain walk costs less than the grid.
constexpr size_t kPlainWalkPairs = 1024;

}  // namespace

// Pairs are passed over only when they cannot change the walk's result: a
// pair whose lower bound exceeds the walk's final distance offers nothing
// that would replace the result at any point of the walk (the distance only
// falls, a replaced result is replaced again by the pair that reaches the
// final distance, which is compared, and from there on the pruned and the
// full walk run alike). The bound used is the running distance, or a lower
// upper bound known beforehand: the result of a pair compared on its own,
// from nothing to beat, which the walk's result cannot exceed once the walk
// has compared that pair. The first pair is always compared: it makes the
// offer of the unset result.
void CompareAllElements(const std::vector<SDistanceElement>& e1, const std::vector<SDistanceElement>& e2,
                        SClosestResult& r) {
  // Indices are held in 32 bits and UINT32_MAX stands for no element below, so longer lists take
  // the plain walk. So do small ones: 32 by 32 elements is exactly the limit of 1024 pairs.
  if (e1.size() * e2.size() <= kPlainWalkPairs || e1.size() > UINT32_MAX || e2.size() > UINT32_MAX)
    return CompareEveryPair(e1, e2, r);
  std::vector<SExtent> x1(e1.size()), x2(e2.size());
  std::vector<uint32_t> firsts, seconds;
  for (size_t i = 0; i < e1.size(); ++i) {
    if (!Compared(e1[i])) continue;
    if (!ExtentOf(e1[i], x1[i])) return CompareEveryPair(e1, e2, r);
    firsts.push_back(uint32_t(i));
  }
  for (size_t j = 0; j < e2.size(); ++j) {
    if (!Compared(e2[j])) continue;
    if (!ExtentOf(e2[j], x2[j])) return CompareEveryPair(e1, e2, r);
    seconds.push_back(uint32_t(j));
  }
  // With nothing comparable on one side the result stays as the caller passed it, as it would
  // after the plain walk.
  if (firsts.empty() || seconds.empty()) return;
  CElementGrid grid(x2, seconds);
  if (!std::isfinite(grid.All().size)) return CompareEveryPair(e1, e2, r);

  // The upper bound: for the few elements of the first list nearest to the
  // second's whole box, each with the element nearest to it by box.
  double upper = std::numeric_limits<double>::infinity();
  {
    std::vector<std::pair<double, uint32_t>> nearest;
    for (uint32_t i : firsts) nearest.emplace_back(BoxDistance(x1[i], grid.All()), i);
    const size_t few = std::min<size_t>(8, nearest.size());
    std::partial_sort(nearest.begin(), nearest.begin() + long(few), nearest.end());
    std::vector<uint32_t> near;
    // Roughly the spacing of the second list's elements if they were spread evenly, used as the
    // first search margin.
    const double cell = grid.All().size / std::sqrt(double(seconds.size()));
    for (size_t k = 0; k < few; ++k) {
      const uint32_t i = nearest[k].second;
      double reach = nearest[k].first + cell;
      // Widens the search until some element is found, and gives up on this one after 64 rounds;
      // upper then just stays higher and less is pruned.
      for (int widen = 0; widen < 64; ++widen, reach = 2 * reach + cell) {
        grid.Near(x1[i], reach, near);
        uint32_t best = UINT32_MAX;
        double bestDistance = 0;
        for (uint32_t j : near) {
          const double d = BoxDistance(x1[i], x2[j]);
          // Near may return elements beyond reach, and one of those needn't be the nearest by box,
          // so only those within reach count.
          if (d <= reach && (best == UINT32_MAX || d < bestDistance)) best = j, bestDistance = d;
        }
        if (best == UINT32_MAX) continue;
        SClosestResult alone;
        // Infinity rather than a negative value: the result counts as set, so the special first
        // offers are skipped, yet any finite distance still beats it.
        alone.distance = std::numeric_limits<double>::infinity();
        CompareElements(e1[i], e2[best], alone);
        upper = std::min(upper, alone.distance);
        break;
      }
    }
  }

  const uint32_t i0 = firsts.front(), j0 = seconds.front();
  CompareElements(e1[i0], e2[j0], r);
  std::vector<uint32_t> near;
  for (uint32_t i : firsts) {
    const double bound = std::min(r.distance, upper);
    // Turns the weaker formula of LowerBound around: the box distance beyond which that bound
    // exceeds bound. The largest size and magnitude in the grid stand in for the unknown partner,
    // so it holds for each of them. With a bound of 10, sizes adding up to 5 and small
    // coordinates, reach is about 10.27.
    const double reach = (bound + 0.011 + 0.010001 * (x1[i].size + grid.Largest()) +
                          1e-9 * (x1[i].magnitude + grid.LargestMagnitude())) /
                         (0.98 - 1e-6);
    grid.Near(x1[i], reach, near);
    for (uint32_t j : near) {
      // The first pair was compared before the loop and isn't offered again.
      if (i == i0 && j <= j0) continue;
      // A cheap test without a root, for elements that share a cell but lie too far away.
      if (BoxDistanceSquared(x1[i], x2[j]) > reach * reach) continue;
      // Uses the running distance, which may have dropped since reach was computed. Only a
      // strictly greater bound skips the pair, since near-parallel segments can replace the result
      // at an equal distance.
      if (LowerBound(e1[i], x1[i], e2[j], x2[j]) > std::min(r.distance, upper)) continue;
      CompareElements(e1[i], e2[j], r);
    }
  }
}

}  // namespace Geomkit
