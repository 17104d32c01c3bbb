// Turning curve vertices into chains of points: the flattening driver and the
// per-vertex expansion of Bezier, cubic, arc and radius vertices.
//
// Bearings are degrees clockwise from +y: the point at bearing b and distance
// r from C is C + r (sin b, cos b).
#include <algorithm>
#include <cmath>
#include <utility>

#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon2DRoutines.h"

namespace YDFC::Math {

namespace {

// The points asked for number 1 << depth: a shift past the count's width is
// undefined, so a depth is held to 30 (the callers use 4 and 8).
constexpr int kMaxSubdivisionDepth = 30;
// Used for each line crossing of the fillet construction, so its steps agree on what counts as
// parallel.
constexpr double kFilletLineTolerance = 1e-4;

bool IsCurve(const YDPolygon2D::SVertex& v) { return v.type != kVertexCorner; }

// Where the curve of v starts or ends next to the neighbour w: at w's point
// when w is a corner, else half-way between the two.
YDPoint2D OnCurveEnd(const YDPolygon2D::SVertex& v, const YDPolygon2D::SVertex& w) {
  if (!IsCurve(w)) return w.point;
  return (v.point + w.point) / 2;
}

// The crossing of the lines a1-a2 and b1-b2 at the fillet tolerance; false
// when they are parallel.
bool FilletLinesMeet(const YDPoint2D& a1, const YDPoint2D& a2, const YDPoint2D& b1, const YDPoint2D& b2,
                     YDPoint2D& pt) {
  // Only parallel decides. The crossing may lie beyond the given points, as it does when a fillet
  // centre is sought from short perpendiculars, so crosses is not looked at.
  bool crosses = false, parallel = false;
  SegmentsCrossInterior2D(a1, a2, b1, b2, crosses, parallel, pt, kFilletLineTolerance);
  return !parallel;
}

// A leg of length zero gives the zero vector instead of a division by zero.
YDPoint2D UnitOr0(const YDPoint2D& v, double length) { return length != 0 ? v / length : YDPoint2D(0, 0); }

}  // namespace

// Bearing 0 lies straight above the centre and 90 to its right. Returning out lets a caller
// compute the point inside an AddVertex call.
YDPoint2D& PointAtBearing(YDPoint2D& out, double bearing, const YDPoint2D& center, double radius) {
  out.SetXY(center.x + radius * MathUtils::SinDeg(bearing), center.y + radius * MathUtils::CosDeg(bearing));
  return out;
}

// ---- the driver ----

void YDPolygon2D::FlattenCurves(YDPolygon2D& out, bool markCurvePoints, int16_t bezierDepth, double arcStepDeg,
                                size_t splineIterations, RangeCallback rangeCallback, int16_t filletDepth) const {
  // out is reset before this polygon's vertices are read, so it must be a different object. Each
  // way out of the method has to clear the lock again.
  out.locked = true;
  out.ResetForRebuild();
  if (vertices.size() < 2) {
    out.locked = false;
    return;
  }
  std::vector<SExtVertex> work;
  work.reserve(vertices.size());
  for (const SVertex& v : vertices) work.emplace_back(v);

  // A stored repeat of the first point closes the path whatever the flag.
  bool isClosed = closed;
  // Three entries are needed so that at least two remain after one is dropped, which the neighbour
  // indexes below rely on. When the two types differ and the last is a curve, both entries stay.
  if (work.size() >= 3 && MathUtils::IsNearlyEqual(work.front().point, work.back().point, kEpsilon2D)) {
    isClosed = true;
    if (work.front().type == work.back().type)
      work.erase(work.begin());
    else if (work.back().type == kVertexCorner)
      work.pop_back();
  }
  out.closed = isClosed;

  // The order matters: the preparation reads point as the place the curve passes through, and the
  // swap then puts the control point there, which is what the expansion reads.
  PrepareSplineControlPoints(work, int(splineIterations));
  SwapSplinePoints(work);

  const size_t c = work.size();
  // Room for what the curves will produce, so that a long outline is not
  // copied again and again as it grows.
  size_t expected = 1;
  // Only an estimate for the reservation; the shifts are held to 16 so that a large depth cannot
  // ask for a huge block. An arc at depth 8 reserves 258: its start, two tangent points and 255
  // points between them.
  for (const SExtVertex& v : work) {
    if (v.type == kVertexBezier || v.type == kVertexCubic)
      expected += size_t(1) << std::clamp<int>(bezierDepth, 0, 16);
    else if (v.type == kVertexArc)
      expected += (size_t(1) << std::clamp<int>(filletDepth, 0, 16)) + 2;
    else
      expected += 2;
  }
  out.vertices.reserve(expected);
  // Ranges are half open, from start up to the current size of out. The source index counts in
  // work, after a repeated end point has been dropped.
  auto tell = [&](size_t source, size_t start) {
    if (rangeCallback) rangeCallback(source, start, out.vertices.size());
  };
  auto expand = [&](size_t prev, size_t i, size_t next) {
    ExpandCurveVertex(work[prev], work[i], work[next], out, markCurvePoints, bezierDepth, arcStepDeg, filletDepth);
  };

  size_t before = out.vertices.size();
  // The first and last vertices are handled apart from the loop because their neighbours wrap
  // round. On an open path one neighbour is absent, so a curve there yields a single point.
  if (isClosed && IsCurve(work[0]))
    expand(c - 1, 0, 1);
  else
    out.AddVertex(work[0].point);
  tell(0, before);

  for (size_t i = 1; i + 1 < c; ++i) {
    before = out.vertices.size();
    expand(i - 1, i, i + 1);
    const size_t produced = out.vertices.size() - before;
    // A curve's range includes its start point, already in the output.
    tell(i, (produced > 1 && before > 0) ? before - 1 : before);
  }

  before = out.vertices.size();
  if (isClosed && IsCurve(work[c - 1]))
    expand(c - 2, c - 1, 0);
  else
    out.AddVertex(work[c - 1].point);
  tell(c - 1, before);

  if (isClosed && out.vertices.size() >= 2) {
    before = out.vertices.size();
    // The point is copied before the call, since a reference into out.vertices would dangle if the
    // append moved the storage. Source 0 is then reported a second time, for this closing point.
    out.AddVertex(YDPoint2D(out.vertices[0].point));
    tell(0, before);
  }
  // With a callback the duplicates stay, because removing them would shift the ranges already
  // reported.
  if (!rangeCallback) out.RemoveDuplicateVertices(kEpsilon2D);
  out.locked = false;
  out.RecalcBounds();
}

// ---- spline control points ----

void YDPolygon2D::PrepareSplineControlPoints(std::vector<SExtVertex>& list, int iterations) {
  // Finds for each cubic vertex P the control point E that makes its quadratic piece pass through
  // P at t = 0.5. E depends on the neighbours' control points, so it is approached by repeated
  // passes, starting from E = P.
  const size_t n = list.size();
  if (n < 2) return;
  bool anyCubic = false;
  for (SExtVertex& v : list)
    if (v.type == kVertexCubic) {
      v.extPoint = v.point;
      anyCubic = true;
    }
  if (!anyCubic) return;
  auto controlOf = [](const SExtVertex& neighbour, const YDPoint2D& ev) -> YDPoint2D {
    // A corner W gets the mirrored control 2W - E, so that half-way between it and E lies W
    // itself, where the curve has to end.
    if (neighbour.type == kVertexCubic) return neighbour.extPoint;
    if (IsCurve(neighbour)) return neighbour.point;
    return neighbour.point * 2 - ev;
  };
  for (int pass = 0; pass < iterations; ++pass) {
    for (size_t step = 0; step < n; ++step) {
      // Values are updated in place and used at once by the next vertex, so with a fixed number of
      // passes the starting index influences the result.
      const size_t i = (step + n - 1) % n;  // n - 1, 0, 1, ..., n - 2
      SExtVertex& v = list[i];
      if (v.type != kVertexCubic) continue;
      const YDPoint2D prevControl = controlOf(list[(i + n - 1) % n], v.extPoint);
      const YDPoint2D nextControl = controlOf(list[(i + 1) % n], v.extPoint);
      // For P = (0, 3) between corners (-3, 0) and (3, 0), the y of E goes 3, 5, 5.67 and tends to
      // 6; the curve's middle is then (0 + 2 * 6 + 0) / 4 = 3.
      v.extPoint = v.point + (v.point - (prevControl + nextControl) / 2) / 3;
    }
  }
}

void YDPolygon2D::SwapSplinePoints(std::vector<SExtVertex>& list) {
  // Afterwards point holds the control point and extPoint the point on the curve. A second call
  // would undo the exchange.
  for (SExtVertex& v : list)
    if (v.type == kVertexCubic) std::swap(v.point, v.extPoint);
}

// ---- per-vertex expansion ----

void YDPolygon2D::ExpandCurveVertex(const SExtVertex& prev, const SExtVertex& v, const SExtVertex& next,
                                    YDPolygon2D& out, bool markCurvePoints, int bezierDepth, double arcStepDeg,
                                    short filletDepth) {
  switch (v.type) {
    case kVertexCorner:
      out.AddVertex(v.point);
      break;
    case kVertexBezier:
    case kVertexCubic:
      // Emits no start point: it relies on the piece before to have ended there. The arc and
      // radius cases add their start themselves.
      AddBezierPoints(OnCurveEnd(v, prev), v.point, OnCurveEnd(v, next), short(bezierDepth), markCurvePoints, out);
      break;
    case kVertexArc: {
      const YDPoint2D start = OnCurveEnd(v, prev);
      out.AddVertex(start);
      // The result is not needed. If no arc can be fitted, as with three points in line, the start
      // just added is all this vertex yields.
      AddFilletArc(start, v.point, OnCurveEnd(v, next), v.arcRadius, out, filletDepth);
      break;
    }
    case kVertexRadius: {
      const YDPoint2D start = OnCurveEnd(v, prev);
      out.AddVertex(start);
      // Unlike the fillet case, this arc passes through the vertex itself, which is its middle
      // point.
      const YDArc2D arc(start, v.point, OnCurveEnd(v, next));
      YDPolygon2D pieces;
      {
        CLockForEdit lock(pieces);
        arc.AddToPolygon(pieces, arcStepDeg);
      }
      out.AddVertices(pieces);
      break;
    }
    default:
      break;
  }
}

// Appends 1 << depth points at equal steps of t and leaves out p0. With depth 1, (0, 0), (2, 4),
// (4, 0) gives (2, 2) and (4, 0).
void YDPolygon2D::AddBezierPoints(const YDPoint2D& p0, const YDPoint2D& p1, const YDPoint2D& p2, short depth,
                                  bool markCurvePoints, YDPolygon2D& out) {
  const int32_t type = markCurvePoints ? kVertexCubic : kVertexCorner;
  if (depth <= 0) {
    out.AddVertex(p2, type, 0);
    return;
  }
  const int levels = std::min<int>(depth, kMaxSubdivisionDepth);
  const size_t pieces = size_t(1) << levels;
  for (size_t k = 1; k <= pieces; ++k) {
    const double t = double(k) / double(pieces);
    const double s = 1 - t;
    const YDPoint2D pt = p0 * (s * s) + p1 * (2 * s * t) + p2 * (t * t);
    out.AddVertex(pt, type, 0);
  }
}

// radius goes in and out: zero or less asks for the largest arc that fits, and a value too large
// is cut down to it. On false the other outputs may be partly written. Example: prev (0, 4),
// corner (0, 0), next (2, 0), radius 0 give start (0, 2), end (2, 0), centre (2, 2), radius 2,
// bearing 270 and sweep -90.
bool YDPolygon2D::ComputeFillet(const YDPoint2D& prev, const YDPoint2D& corner, const YDPoint2D& next,
                                YDPoint2D& start, YDPoint2D& end, YDPoint2D& center, double& radius,
                                double& startBearing, double& sweep) {
  YDPoint2D apex;
  if (!FilletLinesMeet(prev, corner, corner, next, apex)) return false;
  const double dN = next.DistanceTo(apex);
  const double dP = prev.DistanceTo(apex);
  const YDPoint2D uN = UnitOr0(next - apex, dN);
  const YDPoint2D uP = UnitOr0(prev - apex, dP);

  // Tangent points at equal distance from the apex.
  if (dN != 0 && std::fabs(dP / dN - 1) < 0.001) {
    // Nearly equal legs keep the given points exactly, so callers that compare start with prev and
    // end with next add no tiny extra edge.
    start = prev;
    end = next;
  } else if (dN <= dP) {
    end = next;
    // The shorter leg is used whole and the longer one is cut to the same length.
    start = apex + uP * dN;
  } else {
    start = prev;
    end = apex + uN * dP;
  }
  // The centre is where the perpendiculars to the legs at the two tangent points cross.
  if (!FilletLinesMeet(start, start + YDPoint2D(-uP.y, uP.x), end, end + YDPoint2D(-uN.y, uN.x), center))
    return false;

  const double largest = std::min(center.DistanceTo(start), center.DistanceTo(end));
  if (radius <= 0 || largest <= radius) {
    radius = largest;
  } else {
    // A smaller arc: the centre is where the two legs, moved inwards by the
    // radius, meet.
    const double s = uP.CrossProduct(uN) <= 0 ? -radius : radius;
    const YDPoint2D offsetN = YDPoint2D(uN.y, -uN.x) * s;
    const YDPoint2D offsetP = YDPoint2D(uP.y, -uP.x) * (-s);
    if (!FilletLinesMeet(apex + offsetN, next + offsetN, apex + offsetP, prev + offsetP, center)) return false;
    start = center - offsetP;
    end = center - offsetN;
  }

  const double a = MathUtils::DirectionAngle360(center, start);
  const double b = MathUtils::DirectionAngle360(center, end);
  sweep = b - a;
  if (sweep == 0 || std::fabs(std::trunc(sweep)) == 360) return false;
  // Turns counterclockwise angles from +x into clockwise bearings from +y, which also reverses the
  // sweep.
  startBearing = 90 - a;
  sweep = -sweep;
  // Takes the short way round: angles 350 and 80 differ by -270, which reverses to 270 and folds
  // to -90.
  if (sweep > 180)
    sweep -= 360;
  else if (sweep < -180)
    sweep += 360;
  while (startBearing < 0) startBearing += 360;
  while (startBearing > 360) startBearing -= 360;
  return true;
}

// radius is a copy that ComputeFillet may change, so the points are laid out with the fitted
// radius. Emits the start only if it differs from prev.
bool YDPolygon2D::AddFilletArc(const YDPoint2D& prev, const YDPoint2D& corner, const YDPoint2D& next, double radius,
                               YDPolygon2D& out, short depth) {
  YDPoint2D start, end, center;
  double startBearing = 0, sweep = 0;
  if (!ComputeFillet(prev, corner, next, start, end, center, radius, startBearing, sweep)) return false;
  if (start != prev) out.AddVertex(start);
  AddArcPointsBySweep(startBearing, sweep, center, radius, out, depth);
  // The arc's last point is next itself and is left for the caller to add, so false means either
  // this or that no arc exists.
  if (end == next) return false;
  out.AddVertex(end);
  return true;
}

// The emitting half of AddFilletArc for values already computed; a zero sweep adds no points
// between the tangent points.
bool YDPolygon2D::AddFilletArcFromData(const YDPoint2D& prev, const YDPoint2D& next, double radius,
                                       const YDPoint2D& start, const YDPoint2D& end, const YDPoint2D& center,
                                       double startBearing, double sweep, YDPolygon2D& out, short depth) {
  if (start != prev) out.AddVertex(start);
  if (sweep != 0) AddArcPointsBySweep(startBearing, sweep, center, radius, out, depth);
  if (end == next) return false;
  out.AddVertex(end);
  return true;
}

void YDPolygon2D::AddArcPointsBySweep(double startBearing, double sweep, const YDPoint2D& center, double radius,
                                      YDPolygon2D& out, short depth) {
  double a = startBearing;
  // Keeps a falling range from going below zero: 30 with sweep -60 runs from 390 to 330. If both
  // ends land high, as 630 to 540 for 270 with sweep -90, both are moved back to 270 and 180.
  if (sweep < 0) a += 360;
  double b = a + sweep;
  if (b >= 360 && a > 360) {
    a -= 360;
    b -= 360;
  }
  AddArcPoints(a, b, depth, center, radius, out);
}

// Appends the points strictly between the two bearings, in path order: first half, middle, second
// half. That makes 2^depth - 1 points, so 0 to 90 at depth 2 gives 22.5, 45 and 67.5; the end
// points are the caller's to add.
void YDPolygon2D::AddArcPoints(double fromBearing, double toBearing, short depth, const YDPoint2D& center,
                               double radius, YDPolygon2D& out) {
  const double m = (fromBearing + toBearing) / 2;
  YDPoint2D pt;
  if (depth < 2) {
    out.AddVertex(PointAtBearing(pt, m, center, radius));
    return;
  }
  const short inner = short(std::min<int>(depth, kMaxSubdivisionDepth) - 1);
  AddArcPoints(fromBearing, m, inner, center, radius, out);
  out.AddVertex(PointAtBearing(pt, m >= 360 ? m - 360 : m, center, radius));
  AddArcPoints(m, toBearing, inner, center, radius, out);
}

void YDPolygon2D::FitArcVertexRadius(const SVertex& prev, SVertex& v, const SVertex& next) {
  // A radius already set is kept. A stored 0 makes ComputeFillet answer with the largest radius
  // that fits, and on failure the vertex is unchanged.
  if (v.type != kVertexArc || !MathUtils::IsNearlyEqual(v.arcRadius, 0, kEpsilon2D)) return;
  YDPoint2D start, end, center;
  double radius = v.arcRadius, startBearing = 0, sweep = 0;
  if (ComputeFillet(OnCurveEnd(v, prev), v.point, OnCurveEnd(v, next), start, end, center, radius, startBearing,
                    sweep))
    v.arcRadius = radius;
}

bool YDPolygon2D::GetArcVertexArc(size_t i, YDArc2D& arc) const {
  const size_t n = vertices.size();
  // The end vertices of an open path lack a neighbour, so they have no arc.
  if (i >= n || !(closed || (i > 0 && i + 1 < n)) || vertices[i].type != kVertexArc) return false;
  const SVertex& v = vertices[i];
  const SVertex& before = vertices[(i + n - 1) % n];
  const SVertex& after = vertices[(i + 1) % n];
  const YDPoint2D& corner = v.point;
  // Only an arc neighbour shares its leg half-way.
  YDPoint2D start = before.type == kVertexArc ? (corner + before.point) / 2 : before.point;
  YDPoint2D end = after.type == kVertexArc ? (corner + after.point) / 2 : after.point;

  const YDPoint2D f = start - corner;
  const YDPoint2D g = end - corner;
  const YDPoint2D uf = f.GetNormalized();
  const YDPoint2D ug = g.GetNormalized();
  const YDPoint2D bisector = (uf + ug).GetNormalized();
  // The tangent of half the corner angle is the ratio of radius to tangent length. The checks
  // below are written negated so that a NaN is refused too.
  const double tangent = std::tan(MathUtils::DegToRad(f.AngleBetweenDeg(g)) / 2);
  // Legs that point the same way, or straight on, have no corner to round.
  if (!(std::fabs(tangent) > kEpsilon2D) || !(std::fabs(tangent) < 1e12)) return false;
  const double dS = f.Length();
  const double dE = g.Length();

  double r = v.arcRadius;
  if (MathUtils::IsNearlyEqual(r, 0, kEpsilon2D)) {
    YDPoint2D relative = start;
    relative.RelativeToSegment(corner, end);
    // A radius of zero stands for the one whose tangent length is the whole start leg; the limit
    // below then fits it to a shorter end leg.
    r = std::fabs(std::tan(MathUtils::DegToRad(relative.GetAngle360()) / 2) * dS);
  }
  // With tangent 1, legs 4 and 2 and radius 3, w is held to 2 and k is 2: start moves to 2 from
  // the corner, and end stays exactly where it was.
  const double w = std::min(std::min(dS, dE) * tangent, r);
  const double k = w / tangent;
  if (k < dS) start = corner + uf * k;
  if (k < dE) end = corner + ug * k;
  // The centre is sqrt(k * k + w * w) from the corner on the bisector; one radius less gives the
  // arc's middle, about 0.83 for k = w = 2.
  const YDPoint2D middle = corner + bisector * (std::sqrt(start.DistanceSquaredTo(corner) + w * w) - w);
  arc.Set(start, middle, end);
  return true;
}

}  // namespace YDFC::Math
