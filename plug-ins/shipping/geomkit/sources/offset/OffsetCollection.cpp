// The kit's curves as loops of corner and arc vertices, the loops kept for a
// step's side, and their consolidation.
#include <cmath>

#include "offset/Offset.h"
#include "vroni.h"

namespace Geomkit::offset {

using namespace MathUtils;

namespace {

WorldPt P2(const WorldPt3& p) { return Pt(p.x, p.y); }
WorldPt3 P3(const WorldPt& p) { return WorldPt3{p.x, p.y, 0}; }

WorldPt UnitOrSelf(const WorldPt& v) {
  WorldPt u;
  return UnitVector2D(v, u);
}

// A counter-clockwise quarter turn. The kit's curves run with their sites on
// the left, so every arc it reports turns counter-clockwise from its start to
// its end (the reload of a step's loops turns the start counter-clockwise by
// the sweep for the same reason).
WorldPt PerpendicularCCW(const WorldPt& v) { return Pt(-v.y, v.x); }

// A split cap arc carries the cap flag on both halves; leaving out the second half makes each cap
// count once.
bool IsCountedCap(const OffsetVertex& v) { return v.isCap && !v.isSecondHalf; }

WorldPt CapReference(const OffsetVertex& v) { return v.kind == kVertexArc ? v.ArcCentre2D() : P2(v.point); }

}  // namespace

// --- loops

void COffsetResultPoly::AppendVertex(const OffsetVertex& v, double tolerance) {
  if (v.kind == kVertexCorner && !vertices.empty() && vertices.back().kind == kVertexCorner &&
      Distance(v.point, vertices.back().point) < tolerance)
    return;
  vertices.push_back(v);
}

// The signed area over the vertex points comes first; each arc's part is then added when its sign
// agrees with the whole loop's and subtracted otherwise.
double COffsetResultPoly::LoopArea(const COffsetResultPoly& loop) {
  const size_t n = loop.vertices.size();
  if (n == 0) return 0;
  double a = 0;
  for (size_t i = 0; i < n; ++i) a += EdgeAreaTerm(P2(loop.vertices[i].point), P2(loop.vertices[(i + 1) % n].point));
  const int signA = a >= 0 ? 1 : -1;
  double total = std::fabs(a);
  for (const OffsetVertex& v : loop.vertices) {
    if (v.kind != kVertexArc) continue;
    int sign = 1;
    const double seg = ArcSegmentArea(v.ArcStart2D(), v.ArcEnd2D(), v.ArcCentre2D(), v.radius, v.ArcEnd2D(), &sign);
    total += sign == signA ? seg : -seg;
  }
  return std::fabs(total);
}

void COffsetResult::AddLoop(const COffsetResultPoly& loop) {
  if (loop.vertices.size() < 2) return;
  fLoops.push_back(std::make_unique<COffsetResultPoly>(loop));
}

void COffsetResult::SetAllClosed(bool closed) {
  for (auto& l : fLoops) l->closed = closed;
}

void COffsetResult::Consolidate(double tolerance, double angleTolerance) {
  for (auto& l : fLoops) l->ConsolidateVertices(tolerance, angleTolerance, false);
}

// --- receiving

COffsetRawOutputData::COffsetRawOutputData(const COffsetPolyDef* definition, double tolerance)
    : fDefinition(definition), fTolerance(tolerance) {
  // Only a single open shape has ends to look for; otherwise both points stay unset. With the
  // direction false they swap: for points P0 to P3, fA is P3 and fB is P0.
  if (definition && !definition->IsClosed() && definition->GetPolylineCount() > 0) {
    const CPolyline3D& line = definition->GetPolyline(0);
    const size_t n = line.GetVertexCount();
    if (n > 0) {
      const WorldPt first = line.vertices[0].Point2D(), last = line.vertices[n - 1].Point2D();
      fA = definition->GetDirection() ? first : last;
      fB = definition->GetDirection() ? last : first;
    }
  }
}

void COffsetRawOutputData::OnKitVertex(void* receiver, int kind, double x, double y, double cx, double cy) {
  if (receiver) static_cast<COffsetRawOutputData*>(receiver)->Vertex(kind, x, y, cx, cy);
}

void COffsetRawOutputData::Vertex(int kind, double x, double y, double cx, double cy) {
  // An arc comes as its start and centre with kind -1, and its end is the next point. It must be
  // completed before fS and fC are overwritten and before the new corner is added. With -1 at (1,
  // 0) about (0, 0), then 0 at (0, 1), the loop gets corner (1, 0), arc vertex (1, 1) and corner
  // (0, 1).
  if (fArcPending) CompleteArc(Pt(x, y));
  if (kind == -1) {
    fArcPending = true;
    fS = Pt(x, y);
    fC = Pt(cx, cy);
  }
  if (kind == -1 || kind == 0 || kind == 1) fCurrent.AppendVertex(OffsetVertex(x, y), fTolerance);
  if (Vroni::IsLastPointOfCurve()) CloseLoop();
}

void COffsetRawOutputData::CompleteArc(const WorldPt& E) {
  const double r = Distance(fS, fC);
  fArcPending = false;
  const double sweep = AngleAtVertex(fS, fC, E);
  bool cap = false;
  // On open input, an arc centred on either end of the line is a cap joining its two sides.
  if (fDefinition && !fDefinition->IsClosed()) cap = fTolerance > Distance(fC, fA) || fTolerance > Distance(fC, fB);
  auto arcVertex = [&](const WorldPt& point, const WorldPt& from, const WorldPt& to) {
    OffsetVertex v(point.x, point.y);
    v.kind = kVertexArc;
    v.radius = r;
    v.arcCentre = P3(fC);
    v.arcStart = P3(from);
    v.arcEnd = P3(to);
    v.isCap = cap;
    return v;
  };
  WorldPt I;
  // The arc's vertex is the crossing of its end tangents, r / cos(sweep / 2) from the centre:
  // about 1.4 r at 90 degrees, 11.5 r at 170 and nowhere at 180. Wider sweeps, or tangents that do
  // not meet, go on to the split.
  if (std::fabs(sweep) < 170 &&
      IntersectLines(fS, Add(fS, PerpendicularCW(Sub(fS, fC))), E, Add(E, PerpendicularCW(Sub(E, fC))), &I)) {
    fCurrent.vertices.push_back(arcVertex(I, fS, E));
    return;
  }
  // Split at the middle. The arc turns counter-clockwise, so its middle lies
  // a quarter turn that way from the start; a clockwise quarter turn would put
  // the middle and both half-arc vertices on the far side of the centre, a
  // loop that cuts back across the shape instead of rounding its tip.
  const WorldPt n = UnitOrSelf(PerpendicularCCW(Sub(fS, fC)));
  const WorldPt M = Add(fC, Scale(n, r));
  // Each half gets its own tangent crossing. For a half circle from (1, 0) to (-1, 0) about (0,
  // 0), n and M are both (0, 1) and the vertices are (1, 1) and (-1, 1).
  fCurrent.vertices.push_back(arcVertex(Add(fS, Scale(n, r)), fS, M));
  OffsetVertex second = arcVertex(Add(E, Scale(n, r)), M, E);
  second.isSecondHalf = true;
  fCurrent.vertices.push_back(second);
}

void COffsetRawOutputData::CloseLoop() {
  if (!fCurrent.vertices.empty()) {
    // An arc still pending ends at the loop's first point, and its vertex has to go in before that
    // point is repeated. The repeat shows the closing edge to code that does not wrap around, such
    // as the consolidation.
    if (fArcPending) CompleteArc(P2(fCurrent.vertices.front().point));
    fCurrent.vertices.push_back(fCurrent.vertices.front());
    fRaw.AddLoop(fCurrent);
  }
  fCurrent.vertices.clear();
  fArcPending = false;
}

void COffsetRawOutputData::Collect(COffsetResult& result, double step) {
  CloseLoop();
  result.Clear();
  if (fRaw.GetLoopCount() == 1) CutOpenLoop(result, fRaw.GetLoop(0), step, true);
  else SelectLoops(result, step);
}

// The run from the cap at the wanted end to the next cap. Answers false when
// the loop has no such cap (or not one or two caps), leaving the result.
bool COffsetRawOutputData::CutAtCap(COffsetResult& result, const COffsetResultPoly& loop, bool nearB, bool fallback,
                                    double step, bool tryB) {
  // Closed input never sets a cap flag, so the answer for it is false. With two caps, the run from
  // the cap at fA is one side of the line and the run from the cap at fB is the other; nearB picks
  // between them. The end test uses a fixed distance of 1.0, not the tolerance.
  const auto& v = loop.vertices;
  const size_t n = v.size();
  size_t caps = 0, start = n;
  for (size_t i = 0; i < n; ++i) {
    if (!IsCountedCap(v[i])) continue;
    ++caps;
    if (start != n) continue;
    const WorldPt ref = CapReference(v[i]);
    if (Distance(ref, fA) < 1.0) {
      if (!nearB) start = i;
    } else if (nearB && tryB && Distance(ref, fB) < 1.0) {
      start = i;
    }
  }
  if ((caps != 1 && caps != 2) || start == n) return false;
  COffsetResultPoly run;
  // The walk begins on the cap itself, whose vertices only clear the run. Where it wraps from the
  // last vertex to the first, AppendVertex drops the repeated corner.
  for (size_t k = 0; k < n; ++k) {
    const OffsetVertex& x = v[(start + k) % n];
    if (x.isCap) {
      if (run.vertices.size() >= 2) {
        EmitLoop(result, run);
        return true;
      }
      run.vertices.clear();
      continue;
    }
    run.AppendVertex(x, fTolerance);
  }
  if (run.vertices.size() >= 2) {
    if (fallback) SelectLoops(result, step);
    else EmitLoop(result, run);
  }
  return true;
}

void COffsetRawOutputData::CutOpenLoop(COffsetResult& result, const COffsetResultPoly& loop, double step,
                                       bool fallback) {
  // A negative step starts at fB, which gives the opposite side. SelectLoops calls back with
  // fallback false, so the two cannot call each other endlessly.
  if (CutAtCap(result, loop, step < 0, fallback, step, true)) return;
  if (fallback) SelectLoops(result, step);
  else EmitLoop(result, loop);
}

void COffsetRawOutputData::SelectLoops(COffsetResult& result, double step) {
  const size_t n = fRaw.GetLoopCount();
  // A step of 0 or more keeps the loop of largest area, a negative one the others. With areas 40,
  // 100 and 30, step 1 takes the second loop and step -1 the first and third. A lone loop with a
  // negative step gives nothing.
  if (n == 0) return;
  size_t best = 0;
  double bestArea = 0;
  for (size_t i = 0; i < n; ++i) {
    const double a = COffsetResultPoly::LoopArea(fRaw.GetLoop(i));
    if (a > bestArea) {
      bestArea = a;
      best = i;
    }
  }
  if (bestArea > 0 && step >= 0) {
    if (!CutAtCap(result, fRaw.GetLoop(best), false, false, step, false)) EmitLoop(result, fRaw.GetLoop(best));
    return;
  }
  for (size_t i = 0; i < n; ++i)
    if (i != best) CutOpenLoop(result, fRaw.GetLoop(i), step, false);
}

void COffsetRawOutputData::EmitLoop(COffsetResult& result, const COffsetResultPoly& loop) {
  COffsetResultPoly out;
  for (OffsetVertex v : loop.vertices) {
    if (v.isCap) {
      if (v.kind == kVertexArc) {
        const double sweep = std::fabs(AngleAtVertex(v.ArcStart2D(), v.ArcCentre2D(), v.ArcEnd2D()));
        // A cap arc of about 45 degrees or more is left out, so the run goes straight across. A
        // smaller one stays as an ordinary arc and must lose its flag, since ReloadDefinition
        // skips caps.
        if (!(sweep - fTolerance < 45)) continue;
      }
      v.isCap = false;
    }
    out.AppendVertex(v, fTolerance);
  }
  out.closed = loop.closed;
  result.AddLoop(out);
}

// --- consolidation

void COffsetResultPoly::ConsolidateVertices(double tolerance, double angleTolerance, bool keepCorners) {
  auto& v = vertices;
  auto isCorner = [&](size_t i) { return v[i].kind == kVertexCorner; };
  auto pt = [&](size_t i) { return P2(v[i].point); };
  bool changed = true;
  // Removing a vertex gives its neighbours new neighbours, so the passes repeat until none changes
  // anything. Each change shortens the list, which ends the loop, and no pass removes the first or
  // last vertex.
  while (changed) {
    changed = false;
    // Arcs too flat to matter.
    for (size_t j = 1; j + 1 < v.size();) {
      if (isCorner(j - 1) && v[j].kind == kVertexArc && isCorner(j + 1) &&
          IsPointOnSegment(pt(j), pt(j - 1), pt(j + 1), tolerance)) {
        v.erase(v.begin() + long(j));
        changed = true;
        continue;
      }
      ++j;
    }
    // Runs of corners on a circle become one arc.
    for (size_t k = 2; k < v.size(); ++k) {
      const size_t count = v.size();
      if (!isCorner(k - 2) || !isCorner(k - 1) || !isCorner(k)) continue;
      const WorldPt P0 = pt(k - 2), P1 = pt(k - 1), P2p = pt(k);
      const double p = (k == 2 || k == count - 1) ? 25 : 5;
      if (!EqualWithinPercent(Distance(P0, P1), Distance(P2p, P1), p)) continue;
      const double u = AngleAtVertex(P0, P1, P2p);
      // Three corners in a straight line have no circle through them, so they must be skipped
      // before a centre is computed.
      if (std::fabs(180 - std::fabs(u)) < 0.01) continue;
      WorldPt C = ThreePointCentre(P0, P1, P2p);
      double R = Distance(C, P1);
      WorldPt a = P1, b = P2p;
      size_t m = k + 1;
      // The run grows while edge lengths and angles stay alike and the turn about C stays within
      // 120 degrees plus the tolerance; near 180 the end tangents would no longer cross. C and R
      // are running means in which the newest circle weighs half.
      while (m < count && isCorner(m)) {
        const WorldPt Pm = pt(m);
        const double pm = m == count - 1 ? 25 : 5;
        if (!EqualWithinPercent(Distance(a, b), Distance(b, Pm), pm)) break;
        const double K = AngleAtVertex(a, b, Pm);
        const WorldPt C2 = ThreePointCentre(P0, b, Pm);
        if (std::fabs(K - u) >= angleTolerance) break;
        if (std::fabs(AngleAtVertex(P1, C, b)) - angleTolerance > 120) break;
        R = (R + Distance(C2, b)) / 2;
        C = Scale(Add(C, C2), 0.5);
        a = b;
        b = Pm;
        ++m;
      }
      // At least two corners beyond the first three must have joined, so an arc replaces no fewer
      // than five corners.
      if (m - k - 1 <= 1) continue;
      const WorldPt L = pt(m - 1);
      WorldPt I;
      if (!IntersectLines(P0, Add(P0, PerpendicularCW(Sub(P0, C))), L, Add(L, PerpendicularCW(Sub(L, C))), &I))
        continue;
      OffsetVertex arc(I.x, I.y);
      arc.kind = kVertexArc;
      arc.radius = R;
      arc.arcCentre = P3(C);
      arc.arcStart = P3(P0);
      arc.arcEnd = P3(L);
      // The end corners P0 and L stay around the arc. With k = 2 and m = 5, corners 0 to 4 become
      // corner 0, the arc and corner 4.
      v[k - 1] = arc;
      v.erase(v.begin() + long(k), v.begin() + long(m - 1));
      changed = true;
    }
    if (keepCorners) continue;
    // Corners that coincide or lie on a line.
    for (size_t j = 1; j + 1 < v.size();) {
      if (!isCorner(j - 1)) {
        ++j;
        continue;
      }
      // After the erase, j names the next vertex, so the end of the list is checked again before j
      // + 1 is read below.
      if (isCorner(j) && Distance(v[j].point, v[j - 1].point) < tolerance) {
        v.erase(v.begin() + long(j));
        changed = true;
        if (j + 1 >= v.size()) break;
      }
      if (isCorner(j) && isCorner(j + 1) && IsPointOnSegment(v[j].point, v[j - 1].point, v[j + 1].point, tolerance)) {
        v.erase(v.begin() + long(j));
        changed = true;
        continue;
      }
      ++j;
    }
  }
}

// --- reloading a step's loops

// The start turned counter-clockwise about the centre in five equal steps
// of the sweep (a negative angle turns a point that way).
void AppendArcPoints(const OffsetVertex& v, std::vector<WorldPt>& out) {
  const double sweep = std::fabs(AngleAtVertex(v.ArcStart2D(), v.ArcCentre2D(), v.ArcEnd2D()));
  const CPoint2D centre(v.ArcCentre2D());
  // The start is left out because the corner before the arc already holds it. A sweep of 90 gives
  // points at 18, 36, 54, 72 and 90 degrees, the last one being the arc's end.
  for (int k = 1; k <= 5; ++k) {
    CPoint2D p(v.ArcStart2D());
    p.RotateAroundDeg(centre, -sweep * k / 5);
    out.push_back(p);
  }
}

void ReloadDefinition(COffsetPolyDef& definition, const COffsetResult& result) {
  definition.Clear();
  // This has to follow Clear, which sets the direction to false; with true, the first point of an
  // open loop counts as its start in the next step.
  definition.SetDirection(true);
  for (size_t i = 0; i < result.GetLoopCount(); ++i) {
    const COffsetResultPoly& loop = result.GetLoop(i);
    std::vector<WorldPt> pts;
    for (const OffsetVertex& v : loop.vertices) {
      if (v.isCap) continue;
      if (v.kind == kVertexCorner) pts.push_back(P2(v.point));
      else if (v.kind == kVertexArc) AppendArcPoints(v, pts);
    }
    CPolygon3D polygon;
    for (const WorldPt& p : pts) polygon.AddVertex(p);
    polygon.SetClosed(loop.closed);
    definition.AddPolygon(polygon);
  }
}

}  // namespace Geomkit::offset
