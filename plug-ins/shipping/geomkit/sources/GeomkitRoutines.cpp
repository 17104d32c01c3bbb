// Dispatch by name and the numeric, line, circle, boolean and construction
// routines.
#include "GeomkitRoutines.h"

#include <cmath>
#include <cstring>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "IYardscript.h"
#include "ModuleLink.h"
#include "RoutineTable.h"
#include "ClosestPoints.h"
#include "ConversionRoutines.h"
#include "ExtYSFuncs.h"
#include "Measures.h"
#include "Stippler.h"
#include "SystemRoutines.h"
#include "offset/Offset.h"
#include "offset/OffsetRoutines.h"
#include "ydfc/math/MathUtils.h"
#include "mathutils/mathutils.h"

namespace Geomkit {

using namespace MathUtils;
using YDFC::ExtensionSupport::PluginLibraryValueRecord;
using YDFC::ExtensionSupport::YDPluginLibraryArgument;

namespace {

// Index of the record that takes a point answer. The arguments are counted from 0 in the same
// block, so an argument index must stay below this one.
constexpr int kResult = 11;

PluginLibraryValueRecord* Records(YDPluginLibraryArgTable& t) {
  return static_cast<PluginLibraryValueRecord*>(t.GetData());
}
double Real(YDPluginLibraryArgTable& t, int i) { return Records(t)[i].value.real; }
int16_t Short(YDPluginLibraryArgTable& t, int i) { return Records(t)[i].value.shortValue; }
bool Bool(YDPluginLibraryArgTable& t, int i) { return Records(t)[i].value.boolean; }
KDObjectHandle Handle(YDPluginLibraryArgTable& t, int i) { return Records(t)[i].value.handle; }
// A point record's x and y.
WorldPt Point(YDPluginLibraryArgTable& t, int i) {
  const WorldPt3& p = Records(t)[i].value.point3;
  return MathUtils::Pt(p.x, p.y);
}
WorldPt3 Point3(YDPluginLibraryArgTable& t, int i) { return Records(t)[i].value.point3; }
// A var point: x and y written, z as the caller left it.
void SetVarPointXY(YDPluginLibraryArgTable& t, int i, const WorldPt& p) {
  Records(t)[i].value.point3.x = p.x;
  Records(t)[i].value.point3.y = p.y;
}
void SetVarPoint(YDPluginLibraryArgTable& t, int i, const WorldPt& p) {
  // Unlike SetVarPointXY this replaces the whole record, so whatever z the caller had becomes 0.
  Records(t)[i].value.point3 = WorldPt3{p.x, p.y, 0};
}
void SetResultPoint(YDPluginLibraryArgTable& t, const WorldPt& p) {
  PluginLibraryValueRecord& r = Records(t)[kResult];
  // The type tag has to be set by hand because the point is written straight into the record
  // instead of through one of the setters of GetResult().
  r.type = YDFC::ExtensionSupport::kArgVector;
  r.value.point3 = WorldPt3{p.x, p.y, 0};
}
void SetResultPoint3(YDPluginLibraryArgTable& t, const WorldPt3& p) {
  PluginLibraryValueRecord& r = Records(t)[kResult];
  r.type = YDFC::ExtensionSupport::kArgVector;
  r.value.point3 = p;
}

// --- numbers and points

void Min(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  const double a = Real(t, 0), b = Real(t, 1);
  // A NaN in either argument makes the comparison false, so the second argument is the answer; Max
  // behaves the same way.
  t.GetResult().SetReal(a < b ? a : b);
}
void Max(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  const double a = Real(t, 0), b = Real(t, 1);
  t.GetResult().SetReal(a > b ? a : b);
}
void Eq(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  // The comparison is strict, so a tolerance of 0 answers false even for equal numbers: 5 and 5
  // with tolerance 0 gives 0 > 0.
  t.GetResult().SetBool(Real(t, 2) > std::fabs(Real(t, 0) - Real(t, 1)));
}
void EqPercent(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(EqualWithinPercent(Real(t, 0), Real(t, 1), Real(t, 2)));
}
void EqPt(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  // Only x and y take part, so two points that differ in height alone count as equal; EqPt3D
  // compares the heights too. The limit is strict, as in Eq.
  t.GetResult().SetBool(Distance(Point(t, 0), Point(t, 1)) < Real(t, 2));
}
void EqPt3D(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(Distance(Point3(t, 0), Point3(t, 1)) < Real(t, 2));
}
void Distance3D(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  const double dx = Real(t, 3) - Real(t, 0), dy = Real(t, 4) - Real(t, 1), dz = Real(t, 5) - Real(t, 2);
  t.GetResult().SetReal(std::sqrt(dx * dx + dy * dy + dz * dz));
}
void RelativeCoords(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  SetResultPoint3(t, ToRelativeCoords(Point3(t, 0), Point3(t, 1), Point3(t, 2)));
}

// --- polygon booleans

using Boolean = bool (*)(CPolygon3D&, const CPolygon3D&, const CPolygon3D&, double);

// Shared body of the three polygon booleans: reads both objects into polygons, runs op with the
// tolerance in argument 2 and makes a new object from the result. The answer is a null handle when
// either input is null or op returns false.
void RunBoolean(YDPluginLibraryArgTable& t, Boolean op) {
  KDObjectHandle a = Handle(t, 0), b = Handle(t, 1);
  KDObjectHandle made = nullptr;
  if (a && b) {
    CPolygon3D pa, pb, result;
    pa.SetFromPolyObject(a);
    pb.SetFromPolyObject(b);
    if (op(result, pa, pb, Real(t, 2))) made = result.CreatePolyObject(true);
  }
  t.GetResult().SetHandle(made);
}
void ClipPolygon(CGeomkitRoutines&, YDPluginLibraryArgTable& t) { RunBoolean(t, &IntersectPolygon3D); }
void CombinePolygons(CGeomkitRoutines&, YDPluginLibraryArgTable& t) { RunBoolean(t, &UnitePolygon3D); }

// Every vertex of p lies outside q or on its outline, and at least one lies
// clearly outside.
bool LiesOutside(const CPolygon3D& p, const CPolygon3D& q, double tol) {
  // Stays false when every vertex sits on the outline of q, as with two identical polygons, so
  // that case is not taken for lying apart.
  bool clear = false;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) {
    const WorldPt v = p.GetVertex2D(i);
    const bool onOutline = q.IsPointOnBoundary(v, tol);
    // The outline test goes first because a vertex within tol of the outline may also pass the
    // inside test, and mere contact must not count as lying inside.
    if (!onOutline && q.IsPointInside(v, tol)) return false;
    if (!onOutline) clear = true;
  }
  return clear;
}

// The polygon boolean answers nothing for outlines that never cross, which
// is all it can say for nested ones. Two polygons that lie apart are another
// matter: the first minus the second is the first itself, so the routine
// answers a copy of it rather than nothing.
bool SubtractOrKeepApart(CPolygon3D& result, const CPolygon3D& a, const CPolygon3D& b, double tol) {
  if (SubtractPolygon3D(result, a, b, tol)) return true;
  // With no vertices in b, or fewer than two in a, the vertex tests below would have too little to
  // judge by.
  if (a.GetVertexCount() < 2 || b.GetVertexCount() == 0) return false;
  // Both directions are needed. With a small b wholly inside a, all corners of a lie outside b,
  // and only the second test, which finds the corners of b inside a, stops a from being answered
  // unchanged.
  if (!LiesOutside(a, b, tol) || !LiesOutside(b, a, tol)) return false;
  result = a;
  return true;
}
void SubtractPolygon(CGeomkitRoutines&, YDPluginLibraryArgTable& t) { RunBoolean(t, &SubtractOrKeepApart); }

// --- lines and circles

void LineCircleIntersect(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  // The answer is false from the start, so the early return below reports a miss and leaves both
  // var points as the caller passed them.
  t.GetResult().SetBool(false);
  WorldPt p1, p2;
  if (!IntersectLineCircle(Point(t, 0), Point(t, 1), Point(t, 2), Real(t, 3), &p1, &p2)) return;
  SetVarPointXY(t, 4, p1);
  SetVarPointXY(t, 5, p2);
  t.GetResult().SetBool(true);
}

void CircleCircleInters(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  WorldPt p1, p2;
  if (!IntersectCircles(Point(t, 0), Point(t, 1), Real(t, 2), Real(t, 3), 0.00001, &p1, &p2)) return;
  SetVarPointXY(t, 4, p1);
  SetVarPointXY(t, 5, p2);
  t.GetResult().SetBool(true);
}

// The tolerance band of a segment: first + n t/2, first - n t/2, second + n t/2, second - n t/2.
void Band(const WorldPt& first, const WorldPt& second, double tol, WorldPt c[4]) {
  // Example: from (0, 0) to (10, 0) with tol 2 the offset n is 1 long and upright, so the corners
  // are (0, ±1) and (10, ±1).
  WorldPt u = Sub(second, first);
  // A segment of practically no length is not normalised, which would divide by zero. Its u stays
  // near zero, and the four corners fall together at the point.
  if (!(std::fabs(u.x) <= 1e-13 && std::fabs(u.y) <= 1e-13)) u = Scale(u, 1 / Length(u));
  const WorldPt n = Scale(PerpendicularCW(u), tol / 2);
  c[0] = Add(first, n);
  c[1] = Sub(first, n);
  c[2] = Add(second, n);
  c[3] = Sub(second, n);
}

// The two crossings farthest apart, the first such pair on a tie.
bool FarthestPair(const std::vector<WorldPt>& pts, YDPluginLibraryArgTable& t, int out1, int out2) {
  if (pts.empty()) return false;
  // Both ends start at the first crossing, so a single crossing, or several at the same place, is
  // written to both var points and still answers true.
  WorldPt a = pts[0], b = pts[0];
  double best = 0;
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j) {
      const double d = Distance(pts[i], pts[j]);
      if (d > best) {
        best = d;
        a = pts[i];
        b = pts[j];
      }
    }
  SetVarPoint(t, out1, a);
  SetVarPoint(t, out2, b);
  return true;
}

// Widens both segments into bands of width tol and tests each edge of one against each edge of the
// other, sixteen pairs in all. The two crossings farthest apart become the ends of the overlap.
void OverlapLineLine(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  const double tol = Real(t, 6);
  WorldPt P[4], Q[4];
  Band(Point(t, 0), Point(t, 1), tol, P);
  Band(Point(t, 2), Point(t, 3), tol, Q);
  // Edges 1-3, 1-2, 2-4, 3-4 of each band.
  const int edges[4][2] = {{0, 2}, {0, 1}, {1, 3}, {2, 3}};
  std::vector<WorldPt> pts;
  for (const auto& e : edges)
    for (const auto& f : edges) {
      WorldPt x;
      if (IntersectSegments(P[e[0]], P[e[1]], Q[f[0]], Q[f[1]], &x)) pts.push_back(x);
    }
  t.GetResult().SetBool(FarthestPair(pts, t, 4, 5));
}

void OverlapLineArc(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  const WorldPt c = Point(t, 2);
  const double r = Real(t, 3), start = Real(t, 4), sweep = Real(t, 5), tol = Real(t, 8);
  WorldPt S[4];
  Band(Point(t, 0), Point(t, 1), tol, S);
  // The arc's band lies between the radii r + tol/2 and r - tol/2: with r 10 and tol 2 these are
  // 11 and 9. The caps are the two short radial edges that close it at the start angle and at
  // start + sweep.
  auto at = [&](double radius, double angle) { return Add(c, PolarPoint(angle, radius)); };
  const WorldPt caps[2][2] = {{at(r + tol / 2, start), at(r - tol / 2, start)},
                              {at(r + tol / 2, start + sweep), at(r - tol / 2, start + sweep)}};
  // Edges A-B, D-E, A-D, B-E.
  const int edges[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
  std::vector<WorldPt> pts;
  // First the straight edges of the segment's band against the two caps, then the same edges
  // against the outer and inner arcs; both passes collect into one list for FarthestPair.
  for (const auto& e : edges)
    for (const auto& cap : caps) {
      WorldPt x;
      if (IntersectSegments(S[e[0]], S[e[1]], cap[0], cap[1], &x)) pts.push_back(x);
    }
  for (const auto& e : edges)
    for (double radius : {r + tol / 2, r - tol / 2}) {
      // The z of each output serves as a flag, 1 for a crossing that counts. Zeroing both points
      // for each call keeps an output that was not written from being collected.
      WorldPt3 o1{}, o2{};
      IntersectSegmentArc(S[e[0]], S[e[1]], c, radius, start, sweep, &o1, &o2);
      if (o1.z == 1) pts.push_back(MathUtils::Pt(o1.x, o1.y));
      if (o2.z == 1) pts.push_back(MathUtils::Pt(o2.x, o2.y));
    }
  t.GetResult().SetBool(FarthestPair(pts, t, 6, 7));
}

void PtPerpLine(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  SetResultPoint(t, PerpendicularFoot(Point(t, 0), Point(t, 1), Point(t, 2)));
}
void PtPerpCircle(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  SetResultPoint(t, ClosestPointOnCircle(Point(t, 0), Point(t, 1), Real(t, 2)));
}
void PtOnLine(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  t.GetResult().SetBool(IsPointOnSegment(Point(t, 0), Point(t, 1), Point(t, 2), Real(t, 3)));
}
void PtOnArc(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  t.GetResult().SetBool(IsPointOnArc(Point(t, 0), Point(t, 1), Real(t, 2), Real(t, 3), Real(t, 4), Real(t, 5)));
}
void ThreePtCenter(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  SetResultPoint(t, ThreePointCentre(Point(t, 0), Point(t, 1), Point(t, 2)));
}

// --- constructions

void RegularPolygon(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  const double cx = Real(t, 0), cy = Real(t, 1), radius = Real(t, 2);
  const int n = Short(t, 3), mode = Short(t, 4);
  // With fewer than three sides, or with a mode other than 1 or 2, no object is made and the
  // script's newest object stays as it was.
  if (n <= 2) return;
  // Mode 1 takes radius as the distance to the corners, mode 2 as the distance to the middle of
  // the sides. For n 4 and radius 10, mode 2 gives 10 / cos 45° = 14.14 as the corner distance.
  double r;
  if (mode == 1)
    r = radius;
  else if (mode == 2)
    r = radius / std::cos(180.0 / n * kDegToRad);
  else
    return;
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  if (!h) return;
  JD_AddPolyVertex(gHostCallBack, h, MathUtils::Pt(cx, cy + r), 0, 0, true);
  // The first corner is straight above the centre and the loop runs to n inclusive, so the last
  // vertex lands on the first again. For n 4 the angles are 180, 270, 0 and 90.
  for (int i = 1; i <= n; ++i) {
    double angle = i * (360.0 / n) + 90;
    if (angle >= 360) angle = std::fmod(angle, 360);
    const double a = angle * kDegToRad;
    JD_AddPolyVertex(gHostCallBack, h, MathUtils::Pt(cx + r * std::cos(a), cy + r * std::sin(a)), 0, 0, true);
  }
  // The script that asked for the polygon gets it as its newest object.
  Yardlow::IYardscript* script = nullptr;
  // The query hands over a reference, which Release gives back once the object has been set.
  if (JD_YDQueryInterface(Yardlow::IID_IYardscript, reinterpret_cast<void**>(&script)) == 0 && script) {
    script->SetNewestObject(h);
    script->Release();
  }
}

void ConvertToArcPolyline(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle src = Handle(t, 0);
  const bool undo = Bool(t, 2);
  if (!src) {
    t.GetResult().SetHandle(nullptr);
    return;
  }
  CPolyline3D poly;
  poly.SetFromObjectResolvingCurves(src);
  poly.FitArcs(Real(t, 1));
  // Checked after the arcs are fitted, since fewer than two vertices cannot make a polyline.
  if (poly.GetVertexCount() < 2) {
    t.GetResult().SetHandle(nullptr);
    return;
  }
  KDObjectHandle q = poly.CreateArcPolyObject(poly.IsClosed());
  // The new object takes the planar reference of its source, so that it lies on the same plane as
  // the source.
  if (gSDK && q) gSDK->SetPlanarRef(q, gSDK->GetPlanarRef(src));
  if (undo) {
    JD_BeginUndoEvent(gHostCallBack, 21);
    JD_RecordNewObjectForUndo(gHostCallBack, q);
  }
  JD_Routine174(gHostCallBack, true);
  JD_ResetObject(gHostCallBack, q);
  JD_Routine174(gHostCallBack, false);
  // An undo event that fails to end turns the answer into a null handle, although the object was
  // already created.
  if (undo && !JD_EndUndoEvent(gHostCallBack)) q = nullptr;
  t.GetResult().SetHandle(q);
}

// --- closest points

void ClosestPoints(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle h1 = Handle(t, 0), h2 = Handle(t, 1);
  // This return has to come before the host variable and the preference are changed, because both
  // are put back only at the end of the routine.
  if (!h1 || !h2) return;
  const bool on = true, off = false;
  if (gSDK) gSDK->SetHostVariable(9871, &on);
  // The resolution is 16 for the call and put back afterwards.
  int16_t saved[4] = {};
  JD_GetPreference(gHostCallBack, 55, saved);
  const int16_t resolution[4] = {16, 0, 0, 0};
  JD_SetPreference(gHostCallBack, 55, resolution);
  std::vector<SDistanceElement> e1, e2;
  ExtractElements(h1, e1);
  ExtractElements(h2, e2);
  SClosestResult r;
  CompareEveryPair(e1, e2, r);
  // Millimetres in one document unit. The distance and the points are in millimetres here, so
  // dividing by it gives document units: in an inch document 50.8 / 25.4 = 2.
  const double factor = DocumentToMillimetres(1);
  JD_SetPreference(gHostCallBack, 55, saved);
  // A negative distance means that no pair was compared, for example because one object gave no
  // elements. The three var arguments then keep the caller's values.
  if (r.distance >= 0) {
    // The touch test is made in millimetres, before any conversion, so its limit does not depend
    // on the document's units.
    Records(t)[4].value.boolean = r.distance < 0.0001;
    Records(t)[2].value.point3 = WorldPt3{r.a.x / factor, r.a.y / factor, r.a.z / factor};
    Records(t)[3].value.point3 = WorldPt3{r.b.x / factor, r.b.y / factor, r.b.z / factor};
  }
  if (gSDK) gSDK->SetHostVariable(9871, &off);
}

// --- centroids and points on outlines

void Centroid(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  double x = 0, y = 0;
  const bool ok = GetObjectCentroid(Handle(t, 0), x, y);
  // On failure the var coordinates are left alone, so a script must look at the boolean answer
  // before using them.
  if (ok) {
    Records(t)[1].value.real = x;
    Records(t)[2].value.real = y;
  }
  t.GetResult().SetBool(ok);
}

// The object itself when it is a polygon, else a temporary polygon of
// resolution 32 (deleted by the caller).
KDObjectHandle AsPolygon(KDObjectHandle h, bool* temporary) {
  *temporary = gSDK && gSDK->GetObjectType(h) != 5;
  // Without gSDK the type cannot be read; the flag is then false and h itself is used. The
  // conversion can also give null, so callers test the handle as well as the flag.
  return *temporary ? JD_ConvertToPolygonRes(gHostCallBack, h, true, 32) : h;
}

void PointAlongPoly(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  KDObjectHandle h = Handle(t, 0);
  if (!h) return;
  bool temporary = false;
  KDObjectHandle p = AsPolygon(h, &temporary);
  std::vector<WorldPt> V = p ? PolygonVertexPoints(p) : std::vector<WorldPt>{};
  if (!V.empty()) V.push_back(V.front());  // the walk always closes
  // The distance left to walk; each edge that is passed takes its length off. On a square of side
  // 10, a distance of 15 uses up the first edge, leaves 5 and ends halfway along the second.
  double a = DocumentToMillimetres(Real(t, 1));
  bool found = false;
  WorldPt pt, d;
  for (size_t i = 1; i < V.size() && !found; ++i) {
    const double L = Distance(V[i - 1], V[i]);
    // The tolerance keeps a distance that ends at a corner, give or take rounding, on the edge
    // before it. Without it, the full perimeter could slip past the last edge and be reported as
    // not found.
    if (YDFC::Math::MathUtils::IsDefinitelyLess(L, a, 0.0001)) {
      a -= L;
      continue;
    }
    UnitVector2D(Sub(V[i], V[i - 1]), d);
    pt = Add(V[i - 1], Scale(d, a));
    found = true;
  }
  // The vertices were copied into V, so the temporary polygon can go before the result is judged,
  // and the not-found return leaves no stray object behind.
  if (temporary && p) JD_DeleteObject(gHostCallBack, p, false);
  if (!found) return;
  const double factor = DocumentToMillimetres(1);
  Records(t)[2].value.point3 = WorldPt3{pt.x / factor, pt.y / factor, 0};
  // The direction is a unit vector without a length unit, so unlike the point it is not divided by
  // the factor.
  Records(t)[3].value.point3 = WorldPt3{d.x, d.y, 0};
  t.GetResult().SetBool(true);
}

// The outline as the host walks it (curves as it steps them), not closed
// back to its start; epsilon is the caller's tolerance in internal units.
void PointAlongPolyN(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  KDObjectHandle h = Handle(t, 0);
  if (!h || !gSDK) return;
  CPointAlongPoly_Polygonizator run;
  gSDK->ForEachPolySegment(h, &run, 0);
  const std::vector<WorldPt>& V = run.GetPoints();
  // At least one edge is needed; with fewer than two points the false set above stands.
  if (V.size() < 2) return;
  double a = DocumentToMillimetres(Real(t, 1));
  const double epsilon = Real(t, 2);
  // Starts at the second point and adds no closing edge. A distance beyond the last point runs out
  // of the loop and leaves the answer false.
  for (size_t k = 1; k < V.size(); ++k) {
    const double L = Distance(V[k - 1], V[k]);
    if (YDFC::Math::MathUtils::IsDefinitelyLess(L, a, epsilon)) {
      a -= L;
      continue;
    }
    WorldPt d;
    UnitVector2D(Sub(V[k], V[k - 1]), d);
    const WorldPt pt = Add(V[k - 1], Scale(d, a));
    const double factor = DocumentToMillimetres(1);
    Records(t)[3].value.point3 = WorldPt3{pt.x / factor, pt.y / factor, 0};
    Records(t)[4].value.point3 = WorldPt3{d.x, d.y, 0};
    t.GetResult().SetBool(true);
    return;
  }
}

// Finds a point inside the outline by laying a line through the centroid, collecting its crossings
// with the edges on both sides of the centroid and reading from their counts whether the centroid
// is inside. Where it is not, the middle between two neighbouring crossings is used.
void GetPtInPoly(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  // This zero point is the answer for a null handle or an object without vertices.
  SetResultPoint(t, MathUtils::Pt(0, 0));
  KDObjectHandle h = Handle(t, 0);
  if (!h) return;
  bool temporary = false;
  KDObjectHandle p = AsPolygon(h, &temporary);
  WorldRect box{-kUnset, kUnset, kUnset, -kUnset};
  WorldPt B = MathUtils::Pt(0, 0);
  if (JD_GetObjectBounds(gHostCallBack, h, &box) && box.left <= box.right)
    B = MathUtils::Pt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  std::vector<WorldPt> V = p ? PolygonVertexPoints(p) : std::vector<WorldPt>{};
  if (V.empty()) {
    if (temporary && p) JD_DeleteObject(gHostCallBack, p, false);
    return;
  }
  V.push_back(V.front());
  // G is the centroid, or the middle of the bounds B when no centroid can be found.
  WorldPt G = B;
  double gx = 0, gy = 0;
  if (GetObjectCentroid(h, gx, gy)) G = MathUtils::Pt(gx, gy);
  WorldPt R = B;
  // R is the second point of the line. It stays at B only when G lies at least 0.0001 to the right
  // of B; otherwise it moves one unit right of B, which keeps G and R from falling together and
  // leaving the line without a direction.
  if (Distance(G, B) < 0.0001 || G.x - B.x < 0.0001) R = MathUtils::Pt(B.x + 1, B.y);
  std::vector<WorldPt> A, Bs;
  // A line through a corner meets both edges that share it. Counting that place twice would turn
  // an odd count into an even one and upset the choice below, so near-equal points are dropped.
  auto add = [](std::vector<WorldPt>& list, const WorldPt& x) {
    for (const WorldPt& q : list)
      if (Distance(q, x) < 0.0001) return;
    list.push_back(x);
  };
  for (size_t k = 0; k + 1 < V.size(); ++k) {
    WorldPt X;
    if (!IntersectLines(G, R, V[k], V[k + 1], &X)) continue;
    // The crossing is that of whole lines, so it counts only if it also lies on the edge between
    // its two vertices.
    if (!IsPointOnSegment(X, V[k], V[k + 1], 0.0001)) continue;
    add(X.x >= G.x ? A : Bs, X);
  }
  // Reads list[best] without a check, so the list must not be empty; the branches below call it
  // only for sides that have crossings.
  auto nearest = [&](const std::vector<WorldPt>& list) {
    size_t best = 0;
    for (size_t i = 1; i < list.size(); ++i)
      if (Distance(list[i], G) < Distance(list[best], G)) best = i;
    return list[best];
  };
  // Takes the crossing N nearest to G, then the crossing M nearest to N, and answers their
  // midpoint. With G at x 0 and crossings at 2 and 6 on a level line the answer lies at 4. A list
  // of one gives that crossing itself.
  auto work = [&](const std::vector<WorldPt>& list) {
    const WorldPt N = nearest(list);
    bool haveM = false;
    WorldPt M = N;
    for (const WorldPt& q : list) {
      const double d = Distance(q, N);
      if (d == 0) continue;
      if (!haveM || d < Distance(M, N)) {
        M = q;
        haveM = true;
      }
    }
    return Scale(Add(N, M), 0.5);
  };
  // An even, non-zero count on a side means that the line enters and leaves the shape there, so G
  // is outside and the nearer pair is used. With crossings on both sides and an odd count on
  // either, the middle between the nearest one left and right is taken: -3 and 5 give 1.
  const size_t a = A.size(), b = Bs.size();
  WorldPt answer = G;
  if (a && b && a % 2 == 0 && b % 2 == 0)
    answer = work(Distance(nearest(A), G) <= Distance(nearest(Bs), G) ? A : Bs);
  else if (a % 2 == 1 && b == 0)
    answer = G;
  else if (a && a % 2 == 0 && b == 0)
    answer = work(A);
  else if (a == 0)
    answer = b == 0 || b % 2 == 1 ? G : work(Bs);
  else
    answer = work({nearest(A), nearest(Bs)});
  if (temporary && p) JD_DeleteObject(gHostCallBack, p, false);
  WorldPt origin = MathUtils::Pt(0, 0);
  // The answer is moved to the user origin first and scaled afterwards, as both values are in
  // internal units until the division.
  if (gSDK) gSDK->GetUserOrigin(origin);
  const double factor = DocumentToMillimetres(1);
  SetResultPoint(t, MathUtils::Pt((answer.x - origin.x) / factor, (answer.y - origin.y) / factor));
}

// --- stippling

// The stipple sizes take the document's units per inch as 1 when the
// preference cannot be read (an inch document), where the module's other
// lengths stay unchanged: the stippler presets its factor and keeps it.
double StippleSizeToMillimetres(double value) {
  double upi = 1;
  // The value is set again on failure, in case the call wrote to it before failing.
  if (!JD_GetPreference(gHostCallBack, 152, &upi)) upi = 1;
  return value * 25.4 / upi;
}

void Stipple(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  CStippler stippler;
  stippler.Configure(Short(t, 1), Short(t, 2), Short(t, 3), StippleSizeToMillimetres(Real(t, 4)),
                     StippleSizeToMillimetres(Real(t, 5)), Real(t, 6), Real(t, 7), Bool(t, 8));
  KDObjectHandle group = nullptr;
  // The stippler has to be configured before it loads the profile, and filled before the group is
  // made. If the profile cannot be loaded, the answer is a null handle.
  if (stippler.LoadProfile(Handle(t, 0))) {
    stippler.Fill();
    group = stippler.CreateGroup();
  }
  t.GetResult().SetHandle(group);
}

// Ties a script name to its function. The name must match the one in kRoutineTable letter for
// letter, case included; with any difference the lookup finds nothing and the call does nothing.
struct Row {
  const char* name;
  CGeomkitRoutines::Routine routine;
};

// In the order of the table; rows without a routine here do nothing.
const Row kRoutines[] = {
    {"ConvertToPolyline", &ConvertToPolyline},
    {"ConvertToPolygon", &ConvertToPolygon},
    {"OffsetPoly", &OffsetPoly},
    {"ClosestPoints", &ClosestPoints},
    {"LineCircleIntersect", &LineCircleIntersect},
    {"CircleCircleInters", &CircleCircleInters},
    {"OverlapLineLine", &OverlapLineLine},
    {"OverlapLineArc", &OverlapLineArc},
    {"PtPerpLine", &PtPerpLine},
    {"PtPerpCircle", &PtPerpCircle},
    {"PtOnLine", &PtOnLine},
    {"PtOnArc", &PtOnArc},
    {"ThreePtCenter", &ThreePtCenter},
    {"Min", &Min},
    {"Max", &Max},
    {"RegularPolygon", &RegularPolygon},
    {"PointAlongPoly", &PointAlongPoly},
    {"GetPtInPoly", &GetPtInPoly},
    {"PointAlongPolyN", &PointAlongPolyN},
    {"CalcPolySegLen", &CalcPolySegLen},
    {"ImportResToCurFileN", &ImportResToCurFileN},
    {"OffsetPolyN", &OffsetPolyN},
    {"GetObjectHiddenLine", &GetObjectHiddenLine},
    {"IsWallPeakTop", &IsWallPeakTop},
    {"GetWallHeight", &GetWallHeight},
    {"CutProfileHoles", &CutProfileHoles},
    {"GetZatXY", &GetZatXY},
    {"RelativeCoords", &RelativeCoords},
    {"Eq", &Eq},
    {"EqPercent", &EqPercent},
    {"EqPt", &EqPt},
    {"Distance3D", &Distance3D},
    {"Centroid", &Centroid},
    {"Cloud", &Cloud},
    {"Stipple", &Stipple},
    {"ClipPolygon", &ClipPolygon},
    {"CombinePolygons", &CombinePolygons},
    {"SubtractPolygon", &SubtractPolygon},
    {"EqPt2D", &EqPt},
    {"EqPt3D", &EqPt3D},
    {"ConvertToArcPolyline", &ConvertToArcPolyline},
    {"PolyMedialAxis", &PolyMedialAxis},
    {"OffsetHandle", &OffsetHandle},
    {"CreateUUID", &CreateUUID},
    {"SetToolByName", &SetToolByName},
    {"CallToolByName", &CallToolByName},
    {"FindObjAtPt_Create", &FindObjAtPtCreate},
    {"FindObjAtPt_Create3D", &FindObjAtPtCreate3D},
    {"FindObjAtPt_GetCount", &FindObjAtPtGetCount},
    {"FindObjAtPt_GetObj", &FindObjAtPtGetObj},
    {"FindObjAtPt_Delete", &FindObjAtPtDelete},
    {"DefineCustomObj", &DefineCustomObj},
    {"CallToolByIndex", &CallToolByIndex},
    {"SetToolByIndex", &SetToolByIndex},
    {"GetNetAdapterInfo", &GetNetAdapterInfo},
    {"StringAnsiToMac", &StringUnchanged},
    {"StringMacToAnsi", &StringUnchanged},
    {"InstallProgress", &InstallProgress},
    {"ProgressDlgOpen", &ProgressDlgOpen},
    {"ProgressDlgOpenDelay", &ProgressDlgOpenDelay},
    {"ProgressDlgClose", &ProgressDlgClose},
    {"ProgressDlgSetTopMsg", &ProgressDlgSetTopMsg},
    {"ProgressDlgSetBotMsg", &ProgressDlgSetBotMsg},
    {"ProgressDlgSetMeter", &ProgressDlgSetMeter},
    {"ProgressDlgHasCancel", &ProgressDlgHasCancel},
    {"ProgressDlgStart", &ProgressDlgStart},
    {"ProgressDlgEnd", &ProgressDlgEnd},
    {"ProgressDlgYield", &ProgressDlgYield},
    {"Polygonize", &Polygonize},
};

}  // namespace

// Searches from the top and answers the first match, or null for a null or unlisted name. Callers
// must test the result before calling it.
CGeomkitRoutines::Routine FindRoutine(const char* name) {
  if (!name) return nullptr;
  for (const Row& row : kRoutines)
    if (std::strcmp(row.name, name) == 0) return row.routine;
  return nullptr;
}

void CGeomkitRoutines::Dispatch(int32_t rowIndex, YDPluginLibraryArgTable& table) {
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // number.
  if (rowIndex < 0 || size_t(rowIndex) >= kRoutineCount) return;
  // Every routine reads its arguments from the block and writes its answer
  // into it: a call that hands no block would read and write through a null
  // pointer, so it runs nothing (there is no result record to answer in).
  if (!table.GetData()) return;
  // The index counts rows of kRoutineTable, not of kRoutines. Going through the name lets the two
  // tables differ in length and order without calling the wrong function.
  if (Routine r = FindRoutine(kRoutineTable[rowIndex].name)) r(*this, table);
}

int32_t CGeomkitRoutines::RegisterServices(void* moduleInfo) {
  // The identifier registered here is the one that CreateService and DeleteService test for; the
  // three must stay in step.
  RegisterProvider(kOffsetRoutineService, moduleInfo, true);
  return 0;
}

void CGeomkitRoutines::CreateService(const YDIID& iid, IYDUnknown** out) {
  // For another identifier *out is left as it was, so the caller should set it to null beforehand.
  // When memory runs out it becomes null.
  if (!out || iid != kOffsetRoutineService) return;
  *out = new (std::nothrow) offset::COffsetPolyRoutine(gHostCallBack);
}

void CGeomkitRoutines::DeleteService(const YDIID& iid, IYDUnknown* object) {
  if (!object || iid != kOffsetRoutineService) return;
  delete object;
}

namespace {
// Reads the document's units per inch. The number may be used only when *ok is true, because on
// failure it can be 0 and the callers would divide by it.
double UnitsPerInch(bool* ok) {
  double upi = 0;
  *ok = JD_GetPreference(gHostCallBack, 152, &upi);
  return upi;
}
}  // namespace

// With 1 unit per inch, 2 becomes 50.8; with 25.4 units per inch the value stays the same. If the
// preference cannot be read the value is returned unchanged, so a factor taken from
// DocumentToMillimetres(1) is then 1 and can still be divided by.
double DocumentToMillimetres(double value) {
  bool ok = false;
  const double upi = UnitsPerInch(&ok);
  return ok ? value * 25.4 / upi : value;
}

// The inverse of DocumentToMillimetres: with 1 unit per inch, 50.8 becomes 2. It falls back to the
// unchanged value in the same case, so a round trip still agrees.
double MillimetresToDocument(double value) {
  bool ok = false;
  const double upi = UnitsPerInch(&ok);
  return ok ? value * upi / 25.4 : value;
}

}  // namespace Geomkit
