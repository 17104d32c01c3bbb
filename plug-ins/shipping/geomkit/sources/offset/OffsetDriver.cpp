// Corner restoration, the result objects, the offset routine with its object
// and point-list paths, and the medial-axis routine.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "offset/Offset.h"
#include "vroni.h"

namespace Geomkit::offset {

using namespace MathUtils;

namespace {

// Turns a host object or a point list into parallel outlines or a medial axis by loading it into
// the Vroni kit and reading the kit's answer back. A distance beyond the kit's largest step is
// walked in pieces: each intermediate result is reloaded as the new definition, and a running
// total tells how far that definition has moved. Each result can have its rounded corners
// sharpened before it becomes host objects, grouped by level and shape, or plain points. The kit's
// state is global, so the loaded definition and the kit must change together, and the kit is reset
// when the work ends or throws.
constexpr int16_t kOval = 4, kPolygon = 5, kArc = 6, kRoundRect = 13, kPolyline = 21;

// A null handle, or no SDK, gives 0, which matches none of the kinds above, so callers need no
// check of their own before comparing.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

void ResetKit() {
  Vroni::Reset();
  Vroni::Release();
}

// Steps are whole units: a kit answer of 7.9 gives 7, and one below 1 gives 0, a step of nothing.
double LargestStep() { return std::trunc(Vroni::LargestOffsetStep()); }

// A distance the kit's coordinates cannot hold makes nothing at once. Split
// into steps it would make nothing too, but only at the end: each step
// turns every arc into five points, so the points grow fivefold a step and
// a short line offset by 1e228 runs for ever before its outline leaves the
// kit's range. A distance that is not a number would take the kit's largest step
// as its own (no comparison with it holds) and make an offset nobody asked
// for. Any usable distance ends by itself: a step of nothing, like a grown
// shape beyond the kit's coordinates, yields no loop.
bool UsableDistance(double x) { return std::isfinite(x) && std::fabs(x) <= Vroni::kMaxCoordinate; }


}  // namespace

// --- corners

CCornerRestoration::CCornerRestoration(const COffsetPolyDef& definition, double tolerance)
    : fDefinition(std::make_unique<COffsetPolyDef>(definition)), fTolerance(tolerance) {}

// Takes a copy, so the caller may go on changing its own definition. After a reload this must be
// called again, or arcs are matched against the corners of the previous outline.
void CCornerRestoration::SetDefinition(const COffsetPolyDef& definition) {
  fDefinition = std::make_unique<COffsetPolyDef>(definition);
}

// An offset rounds a corner into an arc centred on that corner, so an arc is traced back to its
// source by looking for a corner vertex within the tolerance of its centre. An arc with no such
// corner belongs to the shape itself and stays an arc.
void CCornerRestoration::RestoreCorners(COffsetResult& result) const {
  for (size_t l = 0; l < result.GetLoopCount(); ++l) {
    auto& v = result.GetLoop(l).vertices;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
      OffsetVertex& x = v[i];
      // An arc stored as two vertices is left alone in both halves; the look at the next vertex is
      // why the loop stops one short of the end.
      if (x.kind != kVertexArc || x.isSecondHalf || v[i + 1].isSecondHalf) continue;
      size_t matches = 0, line = 0, index = 0;
      // Two matches already settle the case below, so the search ends there.
      for (size_t p = 0; p < fDefinition->GetPolylineCount() && matches < 2; ++p) {
        const CPolyline3D& pl = fDefinition->GetPolyline(p);
        for (size_t k = 0; k < pl.GetVertexCount() && matches < 2; ++k) {
          if (pl.vertices[k].kind != kVertexCorner || !(Distance(pl.vertices[k].point, x.arcCentre) < fTolerance))
            continue;
          if (matches++ == 0) {
            line = p;
            index = k;
          }
        }
      }
      // Where several corners share the point there is no telling which neighbours belong to this
      // arc, so the vertex becomes a corner without being moved.
      if (matches > 1) x.kind = kVertexCorner;
      else if (matches == 1) RestoreCorner(x, fDefinition->GetPolyline(line), index);
    }
  }
}

// Moves the vertex to where the two offset edges would meet if extended. For a corner at (0, 0)
// with neighbours (-10, 0) and (0, -10), offset outward by 2, the arc runs from (0, 2) to (2, 0);
// the lines y = 2 and x = 2 through those ends meet at (2, 2).
void CCornerRestoration::RestoreCorner(OffsetVertex& v, const CPolyline3D& polyline, size_t a) const {
  const size_t n = polyline.GetVertexCount();
  const tag3DPolylineVertex& K = polyline.vertices[a];
  const tag3DPolylineVertex* N = &polyline.vertices[(a + 1) % n];
  // The neighbours wrap round the ends; index 0 needs its own case because a - 1 would underflow.
  const tag3DPolylineVertex* R = &polyline.vertices[a == 0 ? n - 1 : a - 1];
  // N must be the neighbour on the side of the arc's start, since its edge direction is paired
  // with that end below. The polyline may run either way round, hence the swap.
  if (Distance(N->Point2D(), v.ArcStart2D()) > Distance(N->Point2D(), v.ArcEnd2D())) std::swap(N, R);
  const WorldPt u = Sub(K.Point2D(), N->Point2D()), w = Sub(K.Point2D(), R->Point2D());
  const double angle = std::fabs(AngleAtVertex(u, Pt(0, 0), w));
  auto curved = [](const tag3DPolylineVertex* x) { return x->kind == kVertexRadius || x->kind == kVertexCubic; };
  // Only straight edges keep their direction up to the corner. A very sharp angle would throw the
  // meeting point far out (at 10 degrees, over eleven times the distance), and nearly straight
  // edges barely cross; both keep the vertex where it is.
  if (!curved(N) && !curved(R) && angle >= 30 && angle <= 170) {
    WorldPt I;
    if (IntersectLines(v.ArcStart2D(), Add(v.ArcStart2D(), u), v.ArcEnd2D(), Add(v.ArcEnd2D(), w), &I))
      v.point = WorldPt3{I.x, I.y, 0};
  }
  // The kind changes even when no meeting point was found, so the arc is replaced by a plain
  // corner either way.
  v.kind = kVertexCorner;
}

// --- objects

void CYDObjectCreator::CreateObjects(double step, const COffsetResult& result) {
  // Called once per level on the same creator, so groups made for an earlier level are reused
  // here.
  for (size_t l = 0; l < result.GetLoopCount(); ++l) {
    const COffsetResultPoly& loop = result.GetLoop(l);
    KDObjectHandle q = nullptr;
    if (loop.vertices.size() >= 2) {
      q = JD_CreatePolygon(gHostCallBack);
      if (q) {
        for (const OffsetVertex& v : loop.vertices) {
          // Cap vertices do not become part of the drawn outline.
          if (v.isCap) continue;
          if (v.kind == kVertexArc) JD_AddPolyVertex(gHostCallBack, q, v.Point2D(), kVertexArc, v.radius, false);
          else JD_AddPolyVertex(gHostCallBack, q, v.Point2D(), 0, 0, false);
        }
        JD_ResetObject(gHostCallBack, q);
      }
    }
    // Set for null too, so without groups the answer is whatever the last loop gave.
    fLastObject = q;
    if (!q) continue;
    if (loop.closed) {
      // The type is read only now, after the vertices are in, because what was created as a
      // polygon need not be one any more. An open polygon is simply marked open; another kind has
      // its last vertex hidden, counted from 0.
      JD_SetPolyClosed(gHostCallBack, q, true);
    } else if (TypeOf(q) == kPolygon) {
      JD_SetPolyClosed(gHostCallBack, q, false);
    } else {
      JD_SetPolyVertexVisible(gHostCallBack, q, int16_t(JD_GetPolyVertexCount(gHostCallBack, q) - 1), false);
    }
    // Groups are made only when an object needs one, so a level without loops leaves no empty
    // inner group. The outer group must exist first for the inner one to be placed in it.
    auto ensureInner = [&] {
      if (!fInnerGroup) {
        fInnerGroup = JD_CreateGroup(gHostCallBack);
        if (fInnerGroup && fOuterGroup) JD_AddObjectToContainer(gHostCallBack, fInnerGroup, fOuterGroup);
      }
    };
    // Several levels share the outer group. Loops of a multiple shape or of a negative step go one
    // group deeper: three positive levels of a single shape lie directly in the outer group, while
    // three negative ones lie in an inner group inside it.
    if (fOffsetCount > 1) {
      if (!fOuterGroup) fOuterGroup = JD_CreateGroup(gHostCallBack);
      if (fMultiShape || step < 0) {
        ensureInner();
        if (fInnerGroup) JD_AddObjectToContainer(gHostCallBack, q, fInnerGroup);
        else if (!fMultiShape && fOuterGroup) JD_AddObjectToContainer(gHostCallBack, q, fOuterGroup);
      } else if (fOuterGroup) {
        JD_AddObjectToContainer(gHostCallBack, q, fOuterGroup);
      }
    } else if (fMultiShape || step < 0) {
      ensureInner();
      if (fInnerGroup) JD_AddObjectToContainer(gHostCallBack, q, fInnerGroup);
    }
  }
}

// The outermost group wins, as it holds the inner one; with no group it is the last loop's object.
KDObjectHandle CYDObjectCreator::GetResult() const {
  if (fOuterGroup) return fOuterGroup;
  if (fInnerGroup) return fInnerGroup;
  return fLastObject;
}

COffsetTimeStamp& COffsetTimeStamp::Instance() {
  static COffsetTimeStamp stamp;
  return stamp;
}

// --- the routine

COffsetPolyRoutine::COffsetPolyRoutine(CallBackBlock* hostCallBack) : fHostCallBack(hostCallBack) {}

// fAngleTolerance is not set here; a caller that wants it derived from the tolerance does so after
// this call.
void COffsetPolyRoutine::Store(KDObjectHandle object, double distance, int32_t offsetCount, bool consolidateVertices,
                               bool restoreCorners, int16_t conversionResolution, double tolerance) {
  fObject = object;
  fDistance = distance;
  // The level loop counts up to the count: a negative count counts as its
  // size, as the script routine passes it.
  fOffsetCount = offsetCount < 0 ? -offsetCount : offsetCount;
  fConsolidateVertices = consolidateVertices;
  fRestoreCorners = restoreCorners;
  fConversionResolution = conversionResolution;
  fTolerance = std::fabs(tolerance);
}

// Runs one kit offset and turns it into finished loops. The kit gets only the size of the step;
// the sign of collectStep is what tells the collector the direction, which is why the two are
// passed separately.
void COffsetPolyRoutine::OffsetStep(const COffsetPolyDef& definition, double collectStep, double kitStep,
                                    CCornerRestoration* restorer, COffsetResult& result) {
  COffsetRawOutputData receiver(&definition, fTolerance);
  Vroni::API_ComputeOff(std::fabs(kitStep), 0, false, true, false);
  // The receiver must take in the loops before the kit releases them.
  Vroni::EnumerateOffsets(&COffsetRawOutputData::OnKitVertex, &receiver);
  Vroni::ReleaseOffsets();
  COffsetTimeStamp::Instance().Record(" After Offset calculation= ");
  receiver.Collect(result, collectStep);
  // Corners come before consolidation, so that vertices are merged on the final outline and the
  // arcs are still there to be matched.
  if (restorer) restorer->RestoreCorners(result);
  result.SetAllClosed(definition.IsClosed());
  if (fConsolidateVertices) result.Consolidate(fTolerance, fAngleTolerance);
  COffsetTimeStamp::Instance().Record(" After offset sorting = ");
}

void COffsetPolyRoutine::NextStepFrom(COffsetResult& result, COffsetPolyDef& definition,
                                      CCornerRestoration* restorer) {
  // The order matters: the definition is read from the result before that is cleared, the restorer
  // copies the new definition, and the kit is emptied before the new outline goes in so the two do
  // not mix.
  ReloadDefinition(definition, result);
  result.Clear();
  if (restorer) restorer->SetDefinition(definition);
  Vroni::Reset();
  definition.SendToKit(fTolerance);
}

// x is measured from the outline now in definition, not from the source. With a largest step of
// 10, x = 25 runs as 10, 10 and 5, and objects are made only after the 5. done then grows by 20,
// because the definition is left at the outline before the last step.
void COffsetPolyRoutine::OffsetOneLevel(double x, COffsetPolyDef& definition, CYDObjectCreator& creator,
                                        CCornerRestoration* restorer, double& done) {
  if (!UsableDistance(x)) return;
  double m = LargestStep();
  // A negative x is below m and so is taken whole.
  double step = std::min(m, x), sum = 0;
  for (;;) {
    COffsetResult result;
    OffsetStep(definition, step, step, restorer, result);
    sum += step;
    if (x > sum) {
      // The outline has vanished on the way. Definition and done still agree, as neither has been
      // moved for this step.
      if (result.GetLoopCount() == 0) return;
      NextStepFrom(result, definition, restorer);
      done += step;
      // The limit is asked for again because another outline is now loaded.
      m = LargestStep();
      step = std::min(m, x - sum);
      continue;
    }
    creator.CreateObjects(step, result);
    COffsetTimeStamp::Instance().Record(" After new object creation = ");
    return;
  }
}

// The kit is loaded once and then follows level, a copy, so the caller's definition stays as it
// was.
KDObjectHandle COffsetPolyRoutine::RunOffsetLevels(COffsetPolyDef& definition) {
  definition.SendToKit(fTolerance);
  COffsetTimeStamp::Instance().Record(" After VD calculation= ");
  std::unique_ptr<CCornerRestoration> restorer;
  if (fRestoreCorners) restorer = std::make_unique<CCornerRestoration>(definition, fTolerance);
  CYDObjectCreator creator(fOffsetCount, definition.IsMultiShape());
  COffsetPolyDef level(definition);
  double done = 0;
  // Levels are multiples of the distance from the source, less what level has already moved. With
  // distance 4 and a largest step of 10, the first two levels ask for 4 and 8; the third asks for
  // 12, moves level by 10, and a fourth would ask for 16 - 10 = 6.
  for (int32_t i = 1; i <= fOffsetCount; ++i) OffsetOneLevel(i * fDistance - done, level, creator, restorer.get(), done);
  return creator.GetResult();
}

// The path with undo: the new object is recorded in an undo event of its own and the source is
// deselected. Null means that nothing was made, the kit threw or the undo event did not end well.
KDObjectHandle COffsetPolyRoutine::DoOffsetPoly(KDObjectHandle object, double distance, int32_t offsetCount,
                                                bool consolidateVertices, bool restoreCorners,
                                                int16_t conversionResolution, double tolerance) {
  Store(object, distance, offsetCount, consolidateVertices, restoreCorners, conversionResolution, tolerance);
  const int16_t type = TypeOf(object);
  if (type == kPolygon) fConsolidateVertices = false;
  if (fConvertUnits) {
    double p = 1.0;
    if (JD_GetPreference(gHostCallBack, 152, &p)) {
      // Derived before the tolerance is scaled, and capped: a tolerance of 2 gives 15, one of 10
      // gives 30 rather than 75. With p = 1 a distance of 2 then becomes 50.8; if the preference
      // cannot be read, all three values stay as they are.
      fAngleTolerance = std::min(7.5 * fTolerance, 30.0);
      fDistance = fDistance * 25.4 / p;
      fTolerance = fTolerance * 25.4 / p;
    }
  }
  // The host switch is read first so that each way out can put it back.
  const bool saved = JD_Routine175(gHostCallBack);
  JD_Routine174(gHostCallBack, false);
  KDObjectHandle result = nullptr;
  if (object && fTolerance > std::fabs(fDistance)) {
    // Nothing to offset: a copy of a polygon or polyline.
    if (type == kPolygon) {
      CPolygon3D poly;
      if (poly.SetFromPolyObject(object)) result = poly.CreatePolyObject();
    } else if (type == kPolyline) {
      CPolyline3D line;
      if (line.SetFromPolyObject(object)) result = line.CreatePolyObject();
    }
  } else {
    // The arcs of these shapes are their own outline, not rounded corners.
    if (type == kOval || type == kArc || type == kRoundRect) fRestoreCorners = false;
    COffsetPolyDef definition;
    definition.LoadObject(object, fConversionResolution);
    COffsetTimeStamp::Instance().Record(" After origin loading= ");
    try {
      if (definition.HasShapes()) result = RunOffsetLevels(definition);
    } catch (...) {
      // The error flag is cleared before the reset, and the switch put back, as this return skips
      // the common ending below.
      Vroni::ClearErrorFlag();
      ResetKit();
      JD_Routine174(gHostCallBack, saved);
      return nullptr;
    }
    ResetKit();
  }
  // On while the object is recorded and reset, whatever it was before.
  JD_Routine174(gHostCallBack, true);
  if (result) {
    JD_SetObjectSelected(gHostCallBack, object, false);
    JD_BeginUndoEvent(gHostCallBack, 21);
    JD_RecordNewObjectForUndo(gHostCallBack, result);
    JD_ResetObject(gHostCallBack, result);
    if (!JD_EndUndoEvent(gHostCallBack)) result = nullptr;
  }
  JD_Routine174(gHostCallBack, saved);
  // The new object takes over the planar reference of its source.
  if (result) gSDK->SetPlanarRef(result, gSDK->GetPlanarRef(object));
  return result;
}

// The same calculation without undo event, unit conversion, selection change or the copy made for
// tiny distances, for callers that handle these themselves.
KDObjectHandle COffsetPolyRoutine::DoOffsetHandle(KDObjectHandle object, double distance, int32_t offsetCount,
                                                  bool consolidateVertices, bool restoreCorners,
                                                  int16_t conversionResolution, double tolerance) {
  Store(object, distance, offsetCount, consolidateVertices, restoreCorners, conversionResolution, tolerance);
  // Must follow Store, which has just set fTolerance to its absolute value. There is no cap here.
  fAngleTolerance = 7.5 * fTolerance;
  const int16_t type = TypeOf(object);
  if (type == kOval || type == kArc || type == kRoundRect) fRestoreCorners = false;
  KDObjectHandle result = nullptr;
  {
    COffsetPolyDef definition;
    definition.LoadObject(object, fConversionResolution);
    try {
      if (definition.HasShapes()) result = RunOffsetLevels(definition);
    } catch (...) {
      Vroni::ClearErrorFlag();
      result = nullptr;
    }
    if (result) gSDK->SetPlanarRef(result, gSDK->GetPlanarRef(object));
    ResetKit();
  }
  return result;
}

// Takes distance and tolerance as given by switching unit conversion off for the call. The return
// value is 0 even if nothing was made; only the handle in result tells.
int32_t COffsetPolyRoutine::OffsetObject(KDObjectHandle object, double distance, int32_t offsetCount,
                                         bool consolidateVertices, bool restoreCorners, int16_t conversionResolution,
                                         double tolerance, KDObjectHandle* result) {
  gHostCallBack = fHostCallBack;
  const bool convert = fConvertUnits;
  fConvertUnits = false;
  KDObjectHandle made =
      DoOffsetPoly(object, distance, offsetCount, consolidateVertices, restoreCorners, conversionResolution, tolerance);
  if (result) *result = made;
  fConvertUnits = convert;
  return 0;
}

int32_t COffsetPolyRoutine::OffsetObjectNoUndo(KDObjectHandle object, double distance, int32_t offsetCount,
                                               bool consolidateVertices, bool restoreCorners,
                                               int16_t conversionResolution, double tolerance,
                                               KDObjectHandle* result) {
  gHostCallBack = fHostCallBack;
  const bool convert = fConvertUnits;
  fConvertUnits = false;
  KDObjectHandle made = DoOffsetHandle(object, distance, offsetCount, consolidateVertices, restoreCorners,
                                       conversionResolution, tolerance);
  if (result) *result = made;
  fConvertUnits = convert;
  return 0;
}

// Like OffsetOneLevel, but steps in both directions and keeps only the first loop, as points. out
// is replaced only when the last step yields a loop.
void COffsetPolyRoutine::OffsetToPoints(double x, COffsetPolyDef& definition, CCornerRestoration* restorer,
                                        double& done, Yardlow::Geomkit::OffsetPointList& out) {
  if (!UsableDistance(x)) return;
  double m = LargestStep();
  // x is clamped to both sides, so step carries the sign of x and sum moves towards it from 0.
  double step = std::clamp(x, -m, m), sum = 0, sign = 1;
  for (;;) {
    COffsetResult result;
    OffsetStep(definition, sign * step, step, restorer, result);
    sum += step;
    if ((x > 0 && x > sum) || (x < 0 && x < sum)) {
      if (result.GetLoopCount() == 0) return;
      NextStepFrom(result, definition, restorer);
      done += step;
      step = x - sum;
      m = LargestStep();
      if (step > 0) {
        step = std::min(step, m);
      } else if (step < -m) {
        // Kept as the routine has always done: the later steps take the
        // other side's loops.
        step = -m;
        sign = -1;
      }
      continue;
    }
    if (result.GetLoopCount() == 0) return;
    out.clear();
    const COffsetResultPoly& loop = result.GetLoop(0);
    if (loop.vertices.size() > 1)
      for (const OffsetVertex& v : loop.vertices) {
        if (v.isCap) continue;
        // A point list cannot hold an arc, so it is broken up into points.
        if (v.kind == kVertexArc) AppendArcPoints(v, out);
        else out.push_back(v.Point2D());
      }
    return;
  }
}

// Fills outer with the outline at +distance and inner with the one at -distance. Returns 1 if
// anything in the calculation throws, otherwise 0, even where an outline vanished and its list is
// empty.
int32_t COffsetPolyRoutine::OffsetPoints(const Yardlow::Geomkit::OffsetPointList& points, bool closed,
                                         double distance, int32_t offsetCount, bool consolidateVertices,
                                         bool restoreCorners, int16_t conversionResolution, double tolerance,
                                         Yardlow::Geomkit::OffsetPointList& outer,
                                         Yardlow::Geomkit::OffsetPointList& inner) {
  Vroni::Reset();
  fDistance = distance;
  fOffsetCount = offsetCount;
  fConsolidateVertices = consolidateVertices;
  fRestoreCorners = restoreCorners;
  fConversionResolution = conversionResolution;
  fTolerance = std::fabs(tolerance);
  fAngleTolerance = 7.5 * fTolerance;
  fObject = nullptr;
  gHostCallBack = fHostCallBack;
  const bool saved = JD_Routine175(gHostCallBack);
  JD_Routine174(gHostCallBack, false);
  const bool convert = fConvertUnits;
  fConvertUnits = false;
  outer.clear();
  inner.clear();
  try {
    COffsetPolyDef definition;
    definition.LoadPoints(points, closed);
    definition.SendToKit(fTolerance);
    std::unique_ptr<CCornerRestoration> restorer;
    if (fRestoreCorners) restorer = std::make_unique<CCornerRestoration>(definition, fTolerance);
    COffsetPolyDef level(definition);
    double done = 0;
    OffsetToPoints(distance, level, restorer.get(), done, outer);
    // The first pass may have left level at done. If the way back to the far side exceeds one
    // step, it starts again from the untouched definition: distance 25 with done 20 needs 45.
    // Otherwise one step does it: with distance 12 and done 10, -22 leads from +10 to -12.
    if (distance + done > LargestStep()) {
      COffsetPolyDef fresh(definition);
      Vroni::Reset();
      fresh.SendToKit(fTolerance);
      done = 0;
      OffsetToPoints(-distance, fresh, restorer.get(), done, inner);
    } else {
      OffsetToPoints(-distance - done, level, restorer.get(), done, inner);
    }
  } catch (...) {
    Vroni::ClearErrorFlag();
    JD_Routine174(gHostCallBack, saved);
    ResetKit();
    return 1;
  }
  fConvertUnits = convert;
  JD_Routine174(gHostCallBack, saved);
  ResetKit();
  return 0;
}

// --- medial axis

void CPolyMedialAxisRoutine::Compute(KDObjectHandle object) {
  // This copy serves only the inside tests below; an object giving fewer than three vertices
  // encloses nothing and ends here with no group.
  fPolygon = std::make_unique<CPolygon3D>();
  fPolygon->SetFromPolyObject(object);
  if (fPolygon->GetVertexCount() < 3) {
    fPolygon.reset();
    return;
  }
  int16_t resolution[4] = {};
  JD_GetPreference(gHostCallBack, 55, resolution);
  {
    COffsetPolyDef definition;
    definition.LoadObject(object, resolution[0]);
    try {
      definition.SendToKit(0.001);
      Vroni::ComputeMedialAxis(0.1, 10, true);
      if (Vroni::MedialAxisPresent()) {
        for (size_t i = 0; i < Vroni::EdgeCount(); ++i) {
          bool marked = false;
          double x0, y0, x1, y1;
          if (!Vroni::Edge(i, marked, x0, y0, x1, y1) || !marked) continue;
          const WorldPt P = Pt(x0, y0), Q = Pt(x1, y1);
          // Keeps edges with both ends inside and clear of the outline. In a 100 by 40 rectangle
          // the branches running into the corners are dropped, while the stretch from (20, 20) to
          // (80, 20) can stay.
          if (!fPolygon->IsPointInside(P, 1.0) || !fPolygon->IsPointInside(Q, 1.0) ||
              fPolygon->IsPointOnBoundary(P, 1.0) || fPolygon->IsPointOnBoundary(Q, 1.0))
            continue;
          // Made at the first edge kept, so no such edge means no group.
          if (!fGroup) fGroup = JD_CreateGroup(gHostCallBack);
          if (!fGroup) continue;
          KDObjectHandle line = JD_CreateLine(gHostCallBack, P, Q);
          if (line) JD_AddObjectToContainer(gHostCallBack, line, fGroup);
        }
        Vroni::ClearMedialAxisMarks();
      }
    } catch (...) {
      // Lines made before the exception stay in the group.
      Vroni::ClearErrorFlag();
    }
    fPolygon.reset();
    ResetKit();
  }
}

}  // namespace Geomkit::offset
