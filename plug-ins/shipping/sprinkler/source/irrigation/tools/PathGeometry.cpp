/*
 * Measures, splits, intersects and offsets the paths of drawing objects, partly by its own
 * arithmetic and partly through the host's curve services. Distances are measured from the path's
 * start on a flat copy of it, which FlattenedPathOf makes or a caller that already has one hands
 * in. Points found that way are then moved back onto the object's own curve where that matters.
 * Services are queried and released within a call, except in CPathCrosser, which holds one for its
 * lifetime. Helper objects and pieces made for measuring are deleted before the call ends, while
 * the two split functions leave their pieces to the caller.
 */
#include "tools/PathGeometry.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "IHostCurveSupport.h"
#include "IPolygonOperations.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TextTransformRequest.h"
#include "data/ObjConnected.h"
#include "ydfc/math/ArcObjectEditor.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Tools {

using Data::NearlyEqual;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDArcObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDPolygon2DObj;

namespace {

constexpr double kBoxEpsilon = 1e-7;

std::vector<WorldPt> Points(const YDPolygon2D& p) {
  std::vector<WorldPt> out(p.GetVertexCount());
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].x = p.GetVertexAt(i).x;
    out[i].y = p.GetVertexAt(i).y;
  }
  return out;
}

// The caller owns the returned reference and has to Release it on each way out. Null means the
// query gave a non-zero code.
template <class Interface>
Interface* QueryService(const YDIID& iid) {
  void* service = nullptr;
  if (JD_YDQueryInterface(iid, &service) != 0) return nullptr;
  return static_cast<Interface*>(service);
}

// Doubles as the test for a path object: a null handle or another type of object gives false and
// leaves out as it was.
bool ReadPolygon(KDObjectHandle h, YDPolygon2D& out) {
  if (!h || !YDPolygon2DObj::IsPolygon2DObject(h)) return false;
  YDPolygon2DObj(h).GetPolygon(out);
  return true;
}

// The result may refer to scratch, so scratch has to live as long as the result is used. A given
// path is taken as the flat path of h without a check.
const YDPolygon2D& PathOr(const YDPolygon2D* given, KDObjectHandle h, YDPolygon2D& scratch) {
  if (given) return *given;
  scratch = FlattenedPathOf(h);
  return scratch;
}

// Where two objects meet, as the host's geometry service answers it; false
// when the service is missing or does not answer.
bool ObjectMeetings(KDObjectHandle first, KDObjectHandle second, std::vector<YDPoint2D>& out) {
  out.clear();
  auto* curves = QueryService<IHostCurveSupport>(IID_IHostCurveSupport);
  if (!curves) return false;
  std::vector<WorldPt> hits;
  // An answer without hits still counts as an answer: the result is true and out stays empty.
  const bool answered = curves->GetIntersections(first, second, 1, hits);
  curves->Release();
  if (!answered) return false;
  for (const WorldPt& p : hits) out.emplace_back(p.x, p.y);
  return true;
}

// The object's path as the host's curve; empty without the service.
IPolyDefRef CurveOf(KDObjectHandle h) {
  auto* curves = QueryService<IHostCurveSupport>(IID_IHostCurveSupport);
  if (!curves) return IPolyDefRef();
  IPolygonDefinition* curve = curves->ObjectToCurve(h);
  curves->Release();
  return IPolyDefRef(curve);
}

}  // namespace

// Queries the service anew for each call. Code that tests many pairs can keep one CPathCrosser and
// its hit buffer instead.
bool IntersectPaths(const YDPolygon2D& a, const YDPolygon2D& b, std::vector<YDPoint2D>& out) {
  CPathCrosser crosser;
  const std::vector<WorldPt> pa = CPathCrosser::PointsOf(a), pb = CPathCrosser::PointsOf(b);
  return crosser.Cross(pa.data(), pa.size(), pb.data(), pb.size(), out);
}

CPathCrosser::CPathCrosser() : fCurves(QueryService<IHostCurveSupport>(IID_IHostCurveSupport)), fHits(8) {}

CPathCrosser::~CPathCrosser() {
  if (fCurves) fCurves->Release();
}

std::vector<WorldPt> CPathCrosser::PointsOf(const YDPolygon2D& path) { return Points(path); }

bool CPathCrosser::Cross(const WorldPt* a, size_t countA, const WorldPt* b, size_t countB, std::vector<YDPoint2D>& out) {
  out.clear();
  if (!fCurves) return false;
  int32_t n = fCurves->IntersectPaths(a, int32_t(countA), b, int32_t(countB), fHits.data(), int32_t(fHits.size()));
  // A count above the capacity means that the hits did not all fit. With 8 slots and a count of
  // 11, the buffer grows to 11 and the query runs again; the larger buffer is kept for later
  // calls.
  if (n > int32_t(fHits.size())) {
    fHits.resize(size_t(n));
    n = fCurves->IntersectPaths(a, int32_t(countA), b, int32_t(countB), fHits.data(), n);
  }
  // Both bounds are needed: a negative count adds nothing, and a second count larger than the
  // first cannot read past the buffer.
  for (int32_t i = 0; i < n && i < int32_t(fHits.size()); ++i) out.emplace_back(fHits[size_t(i)].x, fHits[size_t(i)].y);
  return true;
}

// The pieces belong to the caller, which passes them to DeletePathPieces when they served only for
// measuring. A failed split gives an empty list.
std::vector<KDObjectHandle> SplitPathObjectAt(KDObjectHandle h, const std::vector<YDPoint2D>& points) {
  std::vector<KDObjectHandle> pieces;
  if (!gSDK->SplitObjectAtPoints(h, Points(YDPolygon2D(points)), 0, false, pieces)) pieces.clear();
  return pieces;
}

std::vector<KDObjectHandle> SplitPolylineObjectAt(KDObjectHandle h, const std::vector<YDPoint2D>& points) {
  const std::vector<WorldPt> breaks = Points(YDPolygon2D(points));
  // Cutting an open line at n places gives at most n + 1 parts, so three breaks get four slots.
  std::vector<KDObjectHandle> parts(breaks.size() + 1, nullptr);
  int32_t count = 0;
  if (!gSDK->SplitPolyline(h, breaks.data(), int32_t(breaks.size()), parts.data(), int32_t(parts.size()), count))
    count = 0;
  // The count is held to the slots that exist before the list is cut to it. A failed call has set
  // it to 0, which leaves the list empty.
  parts.resize(size_t(std::clamp<int32_t>(count, 0, int32_t(parts.size()))));
  std::erase(parts, nullptr);
  return parts;
}

void DeletePathPieces(const std::vector<KDObjectHandle>& pieces) {
  for (KDObjectHandle p : pieces)
    if (p) YDObject::DeleteObject(p, false);
}


void FlattenedCopy(YDPolygon2D& out, const YDPolygon2D& source) {
  // An open path of corners is already flat and stays as it is, one that
  // ends at its first vertex (an opened closed pipe) included: the curve
  // flattening would take that for a ring and drop one of its vertices. A
  // path with curves goes through the flattening, and so does a closed
  // outline of corners only, which comes back with its first corner again
  // at its end: the pipes', drip outlets' and design zones' rules for
  // their linearised paths give a polygon of corners back unchanged, the
  // path geometry's rule for this copy flattens it, and the path
  // geometry's rule holds.
  if (source.GetVertexCount() < 2 || (!source.IsClosed() && !source.HasCurveVertices())) {
    out = source;
    return;
  }
  source.FlattenCurves(out, false, 8, 0.5, 5, nullptr, 0);
  for (size_t i = 0; i < out.GetVertexCount(); ++i) out.SetVertexType(i, 0);
  // The flattening reads a repeated first point as closing and starts the
  // ring after it; an open path keeps running from its own first vertex
  // round to it again.
  if (source.IsClosed() || !out.IsClosed() || out.GetVertexCount() < 2) return;
  // The number of distinct vertices in the ring: a last vertex that repeats the first is not
  // counted.
  size_t ring = out.GetVertexCount();
  if (out.GetVertexAt(ring - 1).IsNear(out.GetVertexAt(0), kPathTolerance)) --ring;
  const YDPoint2D start = source.GetVertexAt(0);
  // The value ring stands for not found, as valid indices end at ring - 1. If no vertex matches
  // the source's start, the flattened result stays as it is.
  size_t first = ring;
  for (size_t i = 0; i < ring && first == ring; ++i)
    if (out.GetVertexAt(i).IsNear(start, kPathTolerance)) first = i;
  if (first == ring) return;
  YDPolygon2D opened;
  opened.SetClosed(false);
  // One step more than the ring has vertices, so that the start comes again at the end. With ring
  // 4 and first 3, the order is 3, 0, 1, 2, 3.
  for (size_t i = 0; i <= ring; ++i) {
    const YDPoint2D& v = out.GetVertexAt((first + i) % ring);
    opened.AddVertex(v.x, v.y);
  }
  out = opened;
}

// The SDK's own look-up flattens the path first, and so reads an open path
// that ends at its first vertex as a ring starting at its second vertex: on
// an opened closed pipe it answered a point half a path away from the true
// one, and a segment index of another polygon. The flat path is measured
// as it is instead.
bool PointAtDistanceOnFlatPath(const YDPolygon2D& flat, double distance, YDPoint2D& at, ptrdiff_t& segment) {
  segment = -1;
  YDPoint2D normal;
  if (!flat.PointAndNormalAtDistance(distance, at, normal, &segment)) {
    segment = -1;
    return false;
  }
  // The segment needs an end vertex as well: with 5 vertices the valid segments are 0 to 3. When
  // this test fails, at has already been passed to the look-up, so callers must go by the result.
  return segment >= 0 && size_t(segment) + 1 < flat.GetVertexCount();
}

// An object that is not a path gives a polygon without vertices, which is why callers test the
// vertex count before they measure.
YDPolygon2D FlattenedPathOf(KDObjectHandle h) {
  YDPolygon2D polygon, flat;
  if (!ReadPolygon(h, polygon)) return flat;
  FlattenedCopy(flat, polygon);
  return flat;
}

// Differs from DistanceAlongPath on a path that ends where it starts. At that shared point this
// gives the full length, while the search for the first passage would give 0.
double DistanceToPathEndAt(const YDPolygon2D& path, const YDPoint2D& point, double tolerance) {
  const size_t n = path.GetVertexCount();
  if (n >= 2 && point.IsNear(path.GetVertexAt(n - 1), tolerance)) return path.GetLength();
  return DistanceAlongPath(path, point, 1, tolerance);
}

// Walks the segments and counts those that the point lies on. On the path (0,0), (10,0), (10,5),
// (5,5), (5,-5), the point (5,0) lies at 5 for occurrence 1 and at 20 + 5 = 25 for occurrence 2.
// An occurrence that is not reached gives the whole walked length, here 30. The side from the last
// vertex back to the first is not walked, so a ring must repeat its first point to have it
// measured.
double DistanceAlongPathAt(const YDPolygon2D& path, const YDPoint2D& onPath, int32_t occurrence, double tolerance) {
  if (path.GetVertexCount() < 2) return 0;
  double walked = 0;
  int32_t passages = 0;
  for (size_t i = 0; i + 1 < path.GetVertexCount(); ++i) {
    const YDPoint2D &a = path.GetVertexAt(i), &b = path.GetVertexAt(i + 1);
    if (onPath.IsOnSegment(a, b, tolerance) && ++passages == occurrence) return walked + a.DistanceTo(onPath);
    walked += a.DistanceTo(b);
  }
  return walked;
}

namespace {
double Projected(const YDPolygon2D& path, const YDPoint2D& point, int32_t occurrence, double tolerance) {
  if (path.GetVertexCount() < 2) return 0;
  YDPoint2D q;
  double distance = 0;
  int32_t segment = 0;
  // The point is moved onto the path first, because the walk finds only points that lie on a
  // segment. The occurrence then selects among the passages through that nearest place, not among
  // other places close to the original point.
  path.ClosestPointOnPath(q, point, distance, segment);
  return DistanceAlongPathAt(path, q, occurrence, tolerance);
}
}  // namespace

double DistanceAlongPath(const YDPolygon2D& path, const YDPoint2D& point, int32_t occurrence, double tolerance) {
  return Projected(path, point, occurrence, tolerance);
}

double ProjectOnPath(const YDPolygon2D& path, const YDPoint2D& point, double tolerance) {
  return Projected(path, point, 1, tolerance);
}

double GetDrawingScale(KDObjectHandle h) {
  // Stays 1 if the SDK does not write a scale. An object without a parent layer, or a null handle,
  // takes the scale of the active layer.
  double scale = 1;
  KDObjectHandle layer = h ? YDObject(h).GetParentLayer() : nullptr;
  if (!layer) layer = gSDK->GetActiveLayer();
  gSDK->GetLayerScale(layer, scale);
  return scale;
}

void TransformObject(KDObjectHandle h, const TransformMatrix& matrix) {
  if (!h) return;
  TransformObjectOrText(h, gSDK->GetObjectTypeCode(h) == 10, matrix, false, true);
}

void ResetProfileSymbolMatrix(KDObjectHandle object) {
  KDObjectHandle group = object ? gSDK->GetCustomObjectProfileGroup(object) : nullptr;
  if (!group) return;
  KDObjectHandle symbol = nullptr;
  int found = 0;
  // The matrix is replaced only when the group holds exactly one member of type 15. Members with
  // type code 0 are passed over, any other type ends the function at once, and two matching
  // members leave both unchanged.
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectTypeCode(m) == 0) continue;
    if (gSDK->GetObjectType(m) != 15) return;
    symbol = m;
    ++found;
  }
  if (found == 1) YDObject(symbol).SetEntityMatrix(YDFC::Math::YDTransformMatrix());
}

bool NearestPointOnObject(KDObjectHandle h, const YDPoint2D& point, YDPoint2D& nearest, double& distance,
                          const YDPolygon2D* path) {
  YDPolygon2D polygon;
  if (!ReadPolygon(h, polygon) || polygon.GetVertexCount() == 0) return false;
  const YDPoint2D first = polygon.GetVertexAt(0), last = polygon.GetVertexAt(polygon.GetVertexCount() - 1);
  // Settled before the host is asked, so on a path that ends where it starts this point is
  // answered as the end. The distance is given as 0 even if the point is off by up to the
  // tolerance.
  if (point.IsNear(last, kPathTolerance)) {
    nearest = last;
    distance = 0;
    return true;
  }
  // The host answers for the object's own curve, not a flattened copy.
  bool answered = false;
  if (auto* curves = QueryService<IHostCurveSupport>(IID_IHostCurveSupport)) {
    WorldPt at{};
    // If the service reports success without writing a point, the result lies far away and cannot
    // pass for a real point at the origin.
    at.x = at.y = 1e100;
    WorldPt from{};
    from.x = point.x;
    from.y = point.y;
    double d = 0;
    answered = curves->GetNearestPoint(h, from, d, at);
    curves->Release();
    if (answered) {
      nearest = YDPoint2D(at.x, at.y);
      distance = d;
      // The start of a path that ends near it: the end wins when nearer.
      const double toLast = point.DistanceTo(last);
      if (nearest.IsNear(first, kPathTolerance) && toLast < d && !NearlyEqual(toLast, d)) {
        nearest = last;
        distance = toLast;
      }
    }
  }
  // On the flat path the nearest point of a curved object lies on a chord and not on the curve
  // itself. The distance is then measured again between the two points.
  if (!answered) {
    YDPolygon2D scratch;
    const YDPolygon2D& flat = PathOr(path, h, scratch);
    int32_t segment = 0;
    flat.ClosestPointOnPath(nearest, point, distance, segment);
    distance = point.DistanceTo(nearest);
  }
  return true;
}

bool PointAtPathDistance(KDObjectHandle h, double& distance, YDPoint2D& point, const YDPolygon2D* path) {
  YDPolygon2D polygon;
  if (!ReadPolygon(h, polygon) || polygon.GetVertexCount() == 0) return false;
  YDPolygon2D scratch;
  // The distance is walked on the flat path, and the point found there is then moved onto the
  // object's own curve, so the result may lie slightly off the flat path.
  const YDPolygon2D& flat = PathOr(path, h, scratch);
  if (flat.GetVertexCount() < 2) return false;
  YDPoint2D at;
  if (!flat.PointAtDistance(distance, at)) return false;  // beyond the path's end
  double gap = 0;
  return NearestPointOnObject(h, at, point, gap, &flat);
}

// False covers no crossing left after the filters as well as an object that is not a path or a
// service that did not answer; callers cannot tell these apart.
bool FindCrossings(KDObjectHandle first, KDObjectHandle second, std::vector<YDPoint2D>& out, bool excludeVertices) {
  out.clear();
  YDPolygon2D a, b;
  if (!ReadPolygon(first, a) || !ReadPolygon(second, b)) return false;
  if (a.GetVertexCount() == 0 || b.GetVertexCount() == 0) return false;
  // Objects whose boxes lie apart cannot meet, which spares the query to the host.
  if (a.GetBoundingBox().IsDisjoint(b.GetBoundingBox(), kBoxEpsilon)) return false;
  std::vector<YDPoint2D> meets;
  if (!ObjectMeetings(first, second, meets)) return false;
  // A meeting at the first or last vertex of either path is no crossing, so two paths that are
  // merely joined end to end give none.
  auto nearEnd = [](const YDPolygon2D& p, const YDPoint2D& x) {
    return x.IsNear(p.GetVertexAt(0), kPathTolerance) || x.IsNear(p.GetVertexAt(p.GetVertexCount() - 1), kPathTolerance);
  };
  for (const YDPoint2D& x : meets) {
    if (nearEnd(b, x) || nearEnd(a, x)) continue;
    // Only the vertices of the first object are tested, so the order of the two objects matters
    // when this is set.
    if (excludeVertices) {
      bool onVertex = false;
      for (size_t i = 0; i < a.GetVertexCount() && !onVertex; ++i) onVertex = x.IsNear(a.GetVertexAt(i), kPathTolerance);
      if (onVertex) continue;
    }
    out.push_back(x);
  }
  return !out.empty();
}

// Orders the meetings by their distance along the path and keeps the closest one on each side of
// the arc's centre. With the centre at 50 and meetings at 20, 44, 56 and 80, before is the one at
// 44 and after the one at 56. When only one side has a meeting the result is false, but the flags
// still tell which side it is; FitJumpArc builds on that.
bool ArcCrossingsAroundCenter(KDObjectHandle h, KDObjectHandle arc, YDPoint2D& before, YDPoint2D& after,
                              bool& foundBefore, bool& foundAfter, int32_t occurrence, const YDPolygon2D* path,
                              double tolerance) {
  foundBefore = foundAfter = false;
  std::vector<YDPoint2D> meets;
  if (!arc || !ObjectMeetings(h, arc, meets) || meets.empty()) return false;
  YDPolygon2D scratch;
  const YDPolygon2D& flat = PathOr(path, h, scratch);
  const double dc = DistanceAlongPath(flat, YDArcObj(arc).GetCenter(), occurrence, tolerance);
  double bestBefore = 0, bestAfter = 0;
  for (const YDPoint2D& x : meets) {
    // The occurrence applies to the centre only; meetings are measured at their first passage. One
    // that lies level with the centre belongs to neither side and is skipped.
    const double dx = DistanceAlongPath(flat, x, 1, tolerance);
    if (NearlyEqual(dx, dc)) continue;
    if (dx < dc) {
      if (!foundBefore || dx > bestBefore) {
        before = x;
        bestBefore = dx;
        foundBefore = true;
      }
    } else if (!foundAfter || dx < bestAfter) {
      after = x;
      bestAfter = dx;
      foundAfter = true;
    }
  }
  return foundBefore && foundAfter;
}

// Takes over the arc and deletes it whether or not the fit succeeds, so the caller must not use
// the handle afterwards. The arc is tried at its own radius first, then once more at a smaller one
// if the path ends too close to the centre.
bool FitJumpArc(KDObjectHandle arc, KDObjectHandle h, double& radius, YDPoint2D& before, YDPoint2D& after,
                double tolerance, int32_t occurrence, const YDPolygon2D* path) {
  if (!arc) return false;
  YDArcObj circle(arc);
  double r = circle.GetRadius();
  const YDPoint2D center = circle.GetCenter();
  YDPolygon2D scratch;
  const YDPolygon2D& flat = PathOr(path, h, scratch);
  bool fb = false, fa = false;
  bool result = ArcCrossingsAroundCenter(h, arc, before, after, fb, fa, occurrence, &flat);
  const size_t n = flat.GetVertexCount();
  if (!result && n > 0) {
    const YDPoint2D first = flat.GetVertexAt(0), last = flat.GetVertexAt(n - 1);
    double d = 0;
    // The path's end on the side without a crossing sets the new radius; with no crossing on just
    // one side, the nearer end does. For a radius of 5 and a centre 3 away from the start, with
    // only after found, the second try uses 3.
    if (fa && !fb)
      d = center.DistanceTo(first);
    else if (fb && !fa)
      d = center.DistanceTo(last);
    else {
      const double d0 = center.DistanceTo(first), d1 = center.DistanceTo(last);
      d = (d0 < d1 && !NearlyEqual(d0, d1)) ? d0 : d1;
    }
    // The arc may shrink but not grow: an end that lies farther away than the radius leaves the
    // result false.
    if (d < r || NearlyEqual(d, r)) {
      r = d;
      circle.SetArc(YDFC::Math::YDArc2D(center, d));
      result = ArcCrossingsAroundCenter(h, arc, before, after, fb, fa, occurrence, &flat);
      // The smaller arc passes right through the path's end, where a meeting may not be found on
      // the outer side. The end vertex then takes the place of the missing crossing, provided the
      // two points do not fall together.
      if (!result && (fb || fa)) {
        if (!fb) before = first;
        if (!fa) after = last;
        result = !before.IsNear(after, tolerance);
      }
    }
  }
  // The radius last tried is handed back even when the fit failed.
  radius = r;
  YDObject::DeleteObject(arc, false);
  return result;
}

bool JumpCircleCrossings(const YDPolygon2D& path, const YDPoint2D& center, double radius, YDPoint2D& before,
                         YDPoint2D& after, bool& foundBefore, bool& foundAfter, int32_t occurrence,
                         double tolerance) {
  foundBefore = foundAfter = false;
  // The host looks for meetings between objects, so the path and the circle are made as objects
  // for this one query. Each is deleted below on its own, since one may exist when the other could
  // not be made.
  YDPolygon2DObj along(path);
  YDArcObj circle(center, radius);
  const bool found = along.GetHandle() && circle.GetHandle() &&
                     ArcCrossingsAroundCenter(along.GetHandle(), circle.GetHandle(), before, after, foundBefore,
                                              foundAfter, occurrence, &path, tolerance);
  if (circle.GetHandle()) YDObject::DeleteObject(circle.GetHandle(), false);
  if (along.GetHandle()) YDObject::DeleteObject(along.GetHandle(), false);
  return found;
}

bool OffsetCurve(const YDPolygon2D& curve, double distance, YDPolygon2D& out) {
  IPolyDefRef source;
  curve.ExportToHostPoly(source);
  // Read before the offset writes to out, so the flag is right even if the caller passes the same
  // polygon for both. After a failure out has no vertices but keeps this flag.
  const bool closed = curve.IsClosed();
  const bool done = OffsetCurve(source, distance, out);
  if (!done) out.SetClosed(closed);
  return done;
}

bool OffsetCurve(IPolyDefRef& curve, double distance, YDPolygon2D& out) {
  // The caller's curve is used up whatever the result and is empty afterwards. This is why the
  // outline builders fetch a curve separately for each side.
  IPolyDefRef source = std::move(curve);
  curve = IPolyDefRef();
  out.Clear();
  bool closed = false;
  if (source) source->GetClosed(&closed);
  out.SetClosed(closed);
  auto* operations = QueryService<ICurveOperations>(IID_IPolygonSubtraction);
  if (!operations) return false;
  bool done = false;
  ICurveResultList* results = nullptr;
  if (source && operations->Offset(source.Get(), distance, 0, results) == 0 && results) {
    uint32_t count = 0;
    if (results->GetCount(count) == 0 && count > 0) {
      // Only the first curve of the result is taken, even when the offset falls into several.
      if (IPolygonDefinition* first = results->GetCurve(0)) {
        out.SetFromHostPoly(IPolyDefRef(first));
        done = true;
      }
    }
  }
  // The list is closed and released whenever one was handed out, including when the offset gave a
  // failure code.
  if (results) {
    results->Close();
    results->Release();
  }
  operations->Release();
  return done;
}

bool BuildOffsetOutlinesSplit(KDObjectHandle h, double halfWidth, const std::vector<YDPoint2D>& crossings, double gap,
                              YDPolygon2D& first, YDPolygon2D& second, const YDPolygon2D* path) {
  first.Clear();
  second.Clear();
  first.SetClosed(false);
  second.SetClosed(false);
  std::vector<YDPoint2D> kept;
  // The crossings were found on the flat path; those that the SDK does not also find on the object
  // itself are dropped.
  for (const YDPoint2D& x : crossings) {
    WorldPt p{};
    p.x = x.x;
    p.y = x.y;
    if (gSDK->IsPointOnObject(p, h, 1.0)) kept.push_back(x);
  }
  YDPolygon2D scratch;
  const YDPolygon2D& flat = PathOr(path, h, scratch);
  const double reach = halfWidth + gap;
  std::vector<YDPoint2D> cuts;
  double d = flat.GetLength();
  // Runs from the last crossing back, so d is the distance of the next crossing, or the path's
  // length at first. This relies on the crossings being in path order. Each cut lies reach beyond
  // its crossing, but no farther than half-way to the next, and one more cut lies before the first
  // crossing. With length 100, crossings at 30 and 60 and a reach of 5, the cuts lie at 65, 35 and
  // 25.
  for (size_t k = kept.size(); k-- > 0;) {
    const double g = DistanceAlongPath(flat, kept[k], 1);
    double cut = (g + d) / 2;
    if (cut > g + reach && !NearlyEqual(cut, g + reach)) cut = g + reach;
    YDPoint2D at;
    if (flat.PointAtDistance(cut, at)) cuts.push_back(at);
    if (k == 0) {
      double lead = g / 2;
      if (lead < g - reach && !NearlyEqual(lead, g - reach)) lead = g - reach;
      if (flat.PointAtDistance(lead, at)) cuts.push_back(at);
    }
    d = g;
  }
  const std::vector<KDObjectHandle> pieces = SplitPathObjectAt(h, cuts);
  bool offsetAny = false, failed = false;
  for (KDObjectHandle piece : pieces) {
    if (failed) break;
    IPolyDefRef plus = CurveOf(piece), minus = CurveOf(piece);
    YDPolygon2D a, b;
    // A piece that cannot be offset ends the joining. The outlines keep what earlier pieces gave,
    // and the result is true only if there was such a piece.
    if (!OffsetCurve(plus, halfWidth, a) || !OffsetCurve(minus, -halfWidth, b)) {
      failed = true;
      break;
    }
    offsetAny = true;
    if (first.GetVertexCount()) first.SetVertexVisible(first.GetVertexCount() - 1, true);
    if (second.GetVertexCount()) second.SetVertexVisible(second.GetVertexCount() - 1, true);
    auto append = [](YDPolygon2D& to, const YDPolygon2D& from) {
      for (size_t i = 0; i < from.GetVertexCount(); ++i) to.AddVertex(from.GetVertexAt(i));
    };
    if (!first.GetVertexCount() && !second.GetVertexCount()) {
      append(first, a);
      append(second, b);
      continue;
    }
    // A piece's two offsets are matched to the outlines by position: the one that starts nearer to
    // the end of the compared outline continues it, and the other goes to the other outline. If a
    // starts 4 away and b starts 1 away, the squares 16 and 1 make b the continuation. An empty
    // offset counts as 1e300 and so loses to a real one.
    const bool compareSecond = second.GetVertexCount() > 0;
    YDPolygon2D& side = compareSecond ? second : first;
    YDPolygon2D& other = compareSecond ? first : second;
    const YDPoint2D end = side.GetVertexAt(side.GetVertexCount() - 1);
    const double db = b.GetVertexCount() ? end.DistanceSquaredTo(b.GetVertexAt(0)) : 1e300;
    const double da = a.GetVertexCount() ? end.DistanceSquaredTo(a.GetVertexAt(0)) : 1e300;
    const bool takeB = db < da && !NearlyEqual(db, da);
    append(side, takeB ? b : a);
    append(other, takeB ? a : b);
  }
  DeletePathPieces(pieces);
  // Adjoining pieces meet at the same cut, so their offsets can repeat a vertex there.
  first.RemoveDuplicateVertices(kPathTolerance);
  second.RemoveDuplicateVertices(kPathTolerance);
  return offsetAny;
}

bool BuildOffsetOutlines(KDObjectHandle h, double& halfWidth, double gap, YDPolygon2D& first, YDPolygon2D& second,
                         bool& mismatch) {
  first.Clear();
  second.Clear();
  first.SetClosed(false);
  second.SetClosed(false);
  mismatch = false;
  const YDPolygon2D flat = FlattenedPathOf(h);
  if (flat.GetVertexCount() < 2) return false;
  std::vector<YDPoint2D> selfCrossings;
  // A path that crosses itself is offset piece by piece. The width check below does not apply to
  // it, and mismatch stays false.
  if (flat.GetSelfIntersections(selfCrossings, false) && !selfCrossings.empty())
    return BuildOffsetOutlinesSplit(h, halfWidth, selfCrossings, gap, first, second, &flat);
  IPolyDefRef plus = CurveOf(h), minus = CurveOf(h);
  if (!OffsetCurve(plus, halfWidth, first) || !OffsetCurve(minus, -halfWidth, second)) return false;
  if (!first.GetVertexCount() || !second.GetVertexCount()) return false;
  const YDPoint2D s = first.GetVertexAt(0);
  // The outlines are expected to start 2 * halfWidth apart. For a halfWidth of 5, a gap of 10
  // gives 0 and passes, while 9.5 gives 0.5 and reports a mismatch. The second outline's last
  // vertex is tried too, since that curve may run the other way.
  const double toFirst = 2 * halfWidth - s.DistanceTo(second.GetVertexAt(0));
  const double toLast = 2 * halfWidth - s.DistanceTo(second.GetVertexAt(second.GetVertexCount() - 1));
  const double diff = (std::fabs(toLast) < std::fabs(toFirst) && !NearlyEqual(toLast, toFirst)) ? toLast : toFirst;
  if (std::fabs(diff) <= 1e-7) return true;
  // The result is false here although both outlines are filled; mismatch tells this case from an
  // offset that failed.
  mismatch = true;
  return false;
}

bool PathBetweenPoints(KDObjectHandle h, const YDPoint2D& a, const YDPoint2D& b, double tolerance, YDPolygon2D& out) {
  out.Clear();
  // Reads the path only to make sure that h is one; out is emptied again and filled from a
  // matching piece.
  if (!ReadPolygon(h, out)) return false;
  out.Clear();
  const std::vector<KDObjectHandle> pieces = SplitPathObjectAt(h, {a, b});
  bool found = false;
  for (KDObjectHandle piece : pieces) {
    YDPolygon2D p;
    if (!ReadPolygon(piece, p) || p.GetVertexCount() < 2) continue;
    const YDPoint2D &s = p.GetVertexAt(0), &e = p.GetVertexAt(p.GetVertexCount() - 1);
    // A piece may run from b to a as well as from a to b. It is returned in its own direction, so
    // the caller cannot count on out starting at a.
    if ((s.IsNear(a, tolerance) && e.IsNear(b, tolerance)) || (s.IsNear(b, tolerance) && e.IsNear(a, tolerance))) {
      out = p;
      found = true;
      break;
    }
  }
  DeletePathPieces(pieces);
  return found;
}

// Finds the middle of each side by averaging the path distances of its two vertices: vertices at
// 0, 10 and 30 give middles at 5 and 20. The two lists are filled together, so an index means the
// same side in both.
void SegmentMidpoints(KDObjectHandle h, std::vector<YDPoint2D>& points, std::vector<double>& distances,
                      const YDPolygon2D* path) {
  points.clear();
  distances.clear();
  YDPolygon2D polygon;
  if (!ReadPolygon(h, polygon) || polygon.GetVertexCount() == 0) return;
  YDPolygon2D scratch;
  const YDPolygon2D& flat = PathOr(path, h, scratch);
  const YDPolygon2DObj object(h);
  auto vertexDistance = [&](size_t i, double& d) {
    YDPoint2D v = polygon.GetVertexAt(i);
    // A vertex that is not a corner may lie off the curve, so it is moved to the nearest point of
    // the object before it is measured.
    if (!object.IsCornerVertex(i)) {
      double gap = 0;
      YDPoint2D snapped;
      if (!NearestPointOnObject(h, v, snapped, gap, &flat)) return false;
      v = snapped;
    }
    // Measured at its first passage, the last vertex of a path that ends
    // where it starts (an opened closed pipe) would lie at distance 0: the
    // closing side's middle would then fall half-way back along the side
    // before it, which gets two and the closing side none. The last vertex
    // is measured at the path's end when it lies there.
    d = i + 1 == polygon.GetVertexCount() ? DistanceToPathEndAt(flat, v) : DistanceAlongPath(flat, v, 1);
    return true;
  };
  double previous = 0;
  if (!vertexDistance(0, previous)) return;
  for (size_t i = 1; i < polygon.GetVertexCount(); ++i) {
    double here = 0;
    if (!vertexDistance(i, here)) continue;
    const double m = (previous + here) / 2;
    YDPoint2D at, snapped;
    double gap = 0;
    ptrdiff_t segment = 0;
    // On the flat path itself, as the pipe's labels: the SDK's look-up
    // reads a path that ends at its first vertex as a ring from its second
    // vertex and would answer a point of another side.
    if (!PointAtDistanceOnFlatPath(flat, m, at, segment) || !NearestPointOnObject(h, at, snapped, gap, &flat))
      continue;
    points.push_back(snapped);
    distances.push_back(m);
    // Moves on only after a middle was stored. A side that was skipped is thus joined to the next,
    // whose middle then lies half-way over both.
    previous = here;
  }
}

namespace {

// The kinds 537 and 538 fall between the two ranges and are treated as other objects.
bool IsIrrigationKind(int16_t kind) { return (kind >= 530 && kind <= 536) || (kind >= 539 && kind <= 541); }

}  // namespace

void ForEachIrrigationObject(const std::function<void(KDObjectHandle)>& irrigation) {
  ForEachObject(irrigation, nullptr);
}

// Either function may be empty; the objects meant for it are then passed over.
void ForEachObject(const std::function<void(KDObjectHandle)>& irrigation,
                   const std::function<void(KDObjectHandle)>& others) {
  gSDK->ForEachObjectFn(35, [&](KDObjectHandle h) {
    if (IsIrrigationKind(Data::GetIrrigationKind(h))) {
      if (irrigation) irrigation(h);
    } else if (others) {
      others(h);
    }
  });
}

// Uses the vertices alone and takes each edge as straight, so a path with curves has to be
// flattened first. When two edges are equally near, the earlier one wins.
bool NearestPathPoint(const YDPolygon2D& path, const YDPoint2D& p, YDPoint2D& nearest) {
  const size_t n = path.GetVertexCount();
  if (n == 0) return false;
  // Three vertices make three edges when the path is closed and two when it is open.
  const size_t edges = path.IsClosed() ? n : n - 1;
  double best = -1;
  if (edges == 0) {
    nearest = path.GetVertexAt(0);
    return true;
  }
  for (size_t i = 0; i < edges; ++i) {
    const YDPoint2D& a = path.GetVertexAt(i);
    const YDPoint2D& b = path.GetVertexAt((i + 1) % n);
    const YDPoint2D ab = b - a;
    const double len2 = ab.LengthSquared();
    // The share of the edge at which p projects onto it, held between 0 and 1 so that the point
    // stays on the edge. For the edge (0,0) to (10,0) and p at (12,3), t is 1.2 and becomes 1,
    // which gives (10,0). An edge without length takes 0, which avoids a division by zero.
    double t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    const YDPoint2D q = a + ab * t;
    const double d = (q - p).LengthSquared();
    if (best < 0 || d < best) {
      best = d;
      nearest = q;
    }
  }
  return true;
}


}  // namespace Irrigation::Tools
