/*
 * Measures, extends, splits and trims a host arc by its start angle, sweep, centre and two radii,
 * with angles in degrees. The constructor caches these values from the host, the queries compute
 * from the cache, and SetAngles updates host and cache together. Points are turned into angles on
 * the ellipse and then into offsets from the arc's start, positive counter-clockwise and negative
 * clockwise, and extension and trimming compare such offsets. To find trim limits, a record is
 * prepared from the picked point and then narrowed by a visitor that the host runs over its
 * objects.
 */
#include "ydfc/math/ArcObjectEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "HostVectorOps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/HostBox2D.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/PlanVectors.h"
#include "ydfc/math/PolyVertexReader.h"

namespace YDFC::Math {

using namespace HostOps;

namespace {

// Type codes as GetObjectType returns them. IsPointOnObject switches on them and answers false for
// a type not listed here.
constexpr int16_t kLineObject = 2;
constexpr int16_t kRectangleObject = 3;
constexpr int16_t kAnyPointObject = 4;
constexpr int16_t kPolygonObject = 5;
constexpr int16_t kArcObject = 6;
constexpr int16_t kRoundedRectangleObject = 13;
constexpr int16_t kPolylineObject = 21;
constexpr short kTrimTraversal = 32;

// The values go in as upper y, left x, lower y, right x. A centre of (10, 5) with radii 4 and 2
// gives {7, 6, 3, 14}.
WorldRect BoxAround(const WorldPt& c, double rx, double ry) { return WorldRect{c.y + ry, c.x - rx, c.y - ry, c.x + rx}; }

bool SamePoint(const WorldPt& a, const WorldPt& b) { return FineEqual(a.x, b.x) && FineEqual(a.y, b.y); }

// The angle of a point on the ellipse, [0, 360).
double EllipseAngle(const WorldPt& p, const WorldPt& c, double ry) {
  // A point at the top or bottom of the ellipse, as its centre plus its
  // radius, can round to a hair beyond its height: the raw asin is then NaN
  // and an arc to that point would not be made. It has the limiting angle.
  double a = std::asin(std::clamp((p.y - c.y) / ry, -1.0, 1.0)) * kRadToDeg;
  // The arcsine covers only -90 to 90, so the side of the centre decides the rest. With centre (0,
  // 0) and ry 5, the point (-3, -4) gives -53.13 and becomes 233.13, while (3, -4) becomes 306.87.
  // This is the same parametric angle from which the start and end points are computed with cosine
  // and sine.
  if (p.x < c.x)
    a = 180 - a;
  else if (p.y < c.y)
    a += 360;
  return a;
}

// The points of an intersection handle, read while it is locked; the
// handle is unlocked and given back when the points have been used.
class LockedIntersections {
 public:
  // Takes over the handle, which must not be null. The points are copied out, and bytes that do
  // not fill a whole WorldPt are ignored; an empty handle gives an empty list.
  LockedIntersections(CallBackBlock* cb, JDHandle h) : fCB(cb), fHandle(h) {
    size_t bytes = 0;
    JD_GetHandleSize(cb, h, &bytes);
    JD_LockHandle(cb, h);
    const size_t count = bytes / sizeof(WorldPt);
    if (count > 0 && *reinterpret_cast<char**>(h)) {
      fPoints.resize(count);
      std::memcpy(fPoints.data(), *reinterpret_cast<char**>(h), count * sizeof(WorldPt));
    }
  }
  ~LockedIntersections() {
    JD_UnlockHandle(fCB, fHandle);
    JD_DisposeHandle(fCB, fHandle);
  }
  // A copy would dispose of the same handle a second time.
  LockedIntersections(const LockedIntersections&) = delete;
  LockedIntersections& operator=(const LockedIntersections&) = delete;
  const std::vector<WorldPt>& Points() const { return fPoints; }

 private:
  CallBackBlock* fCB;
  JDHandle fHandle;
  std::vector<WorldPt> fPoints;
};

}  // namespace

ArcObjectEditor::ArcObjectEditor(CallBackBlock* cb, KDObjectHandle arc) : fArc(arc), fCB(cb) {
  // Preset so that the centre holds a recognisable value if the host call does not fill it in.
  fCenter = Pt(kUnsetValue, kUnsetValue);
  ReadBounds();
  JD_GetArcInfo(cb, arc, &fStart, &fSweep, &fCenter, &fRadiusX, &fRadiusY);
  fEllipseBox = BoxAround(fCenter, fRadiusX, fRadiusY);
  // A start of 90 with a sweep of -60 becomes a start of 30 with a sweep of 60. The host object is
  // rewritten as well, so merely constructing an editor can change the arc. A negative sweep can
  // still appear later through SetAngles, which is why the methods handle both signs.
  if (fSweep < 0) {
    // The same points, run counter-clockwise.
    fStart += fSweep;
    fSweep = -fSweep;
    if (fArc) {
      JD_SetArcAngles(cb, fArc, fStart, fSweep);
      ReadBounds();
    }
  }
}

void ArcObjectEditor::ReadBounds() {
  // Emptied first, so a call that fills nothing in leaves empty bounds and not those from before a
  // change.
  fBounds = EmptyWorldRect();
  JD_GetObjectBounds(fCB, fArc, &fBounds);
}

void ArcObjectEditor::GetStartPoint(WorldPt& out) const {
  const double a = fStart * kDegToRad;
  out = Pt(fCenter.x + std::cos(a) * fRadiusX, fCenter.y + std::sin(a) * fRadiusY);
}

void ArcObjectEditor::GetEndPoint(WorldPt& out) const {
  const double a = (fStart + fSweep) * kDegToRad;
  out = Pt(fCenter.x + std::cos(a) * fRadiusX, fCenter.y + std::sin(a) * fRadiusY);
}

// Gives the end that is reached by travelling in the given direction: forward on a negative sweep
// that is the start point. Without an arc object it is the end point in either direction.
void ArcObjectEditor::GetEndByDirection(WorldPt& out, bool forward) const {
  if (fArc && (fSweep >= 0) != forward)
    GetStartPoint(out);
  else
    GetEndPoint(out);
}

void ArcObjectEditor::SetAngles(double start, double sweep) {
  if (!fArc) return;
  JD_SetArcAngles(fCB, fArc, start, sweep);
  fStart = start;
  fSweep = sweep;
  ReadBounds();
}

// Tests the box around the ellipse, not the ellipse itself, so points near the box's corners pass
// too.
bool ArcObjectEditor::InRadiusBox(const WorldPt& p) const {
  return std::fabs(p.x - fCenter.x) <= fRadiusX && std::fabs(p.y - fCenter.y) <= fRadiusY;
}

double ArcObjectEditor::AngleOf(const WorldPt& p) const { return EllipseAngle(p, fCenter, fRadiusY); }

// From angle 300 to 40 forward, the difference of -260 becomes 100; from 40 to 300 backward, 260
// becomes -100. A point outside the radius box leaves the arc as it was.
void ArcObjectEditor::SetAnglesFromPoints(const WorldPt& from, const WorldPt& to, bool forward) {
  if (!InRadiusBox(from) || !InRadiusBox(to)) return;
  const double a = AngleOf(from), b = AngleOf(to);
  double o = b - a;
  if (a <= b && !forward) o -= 360;
  if (a > b && forward) o += 360;
  SetAngles(a, o);
}

// The flag names the end that stays. With atStart the arc runs forward from its start to pt;
// otherwise it runs backward from its end to pt, which leaves a negative sweep.
void ArcObjectEditor::ExtendToPoint(const WorldPt& pt, bool atStart) {
  WorldPt p;
  if (atStart)
    GetStartPoint(p);
  else
    GetEndPoint(p);
  SetAnglesFromPoints(p, pt, atStart);
  JD_DrawObject(fCB, fArc, false);
}

// x is an offset from the start, and the arc only ever grows. With start 30 and sweep 60, x = 90
// gives sweep 90, x = -20 gives start 10 and sweep 80 so that the far end stays put, and x = 40
// changes nothing. A negative sweep mirrors this.
void ArcObjectEditor::ExtendToAngle(double x) {
  double start = fStart, sweep = fSweep;
  if (sweep > 0) {
    if (x > sweep) {
      sweep = x;
    } else if (x < 0) {
      start += x;
      sweep -= x;
    }
  } else {
    if (x < sweep) {
      sweep = x;
    } else if (x > 0) {
      start += x;
      sweep -= x;
    }
  }
  if (start != fStart || sweep != fSweep) SetAngles(start, sweep);
  JD_DrawObject(fCB, fArc, false);
}

KDObjectHandle ArcObjectEditor::CreateOffsetArc(double distance) const {
  const double rx = fRadiusX + distance, ry = fRadiusY + distance;
  // A negative distance shrinks the arc, and it must leave both radii above zero. Written as a
  // negation, the test also refuses NaN.
  if (!(rx > 0 && ry > 0)) return nullptr;
  return JD_CreateArc(fCB, BoxAround(fCenter, rx, ry), fStart, fSweep);
}

// Negative inside and positive outside, measured against the x radius.
double ArcObjectEditor::RadialDistance(const WorldPt& pt) const { return Length(Sub(pt, fCenter)) - fRadiusX; }

double ArcObjectEditor::SweepBetweenPoints(const WorldPt& from, const WorldPt& to, bool forward) const {
  if (!InRadiusBox(from) || !InRadiusBox(to)) return 0;
  // Coinciding points count as a full turn, signed by the arc's own sweep and not by forward. The
  // trim limits rely on this: for a positive sweep the start point lies at offset 360, not 0.
  if (SamePoint(from, to)) return fSweep > 0 ? 360 : -360;
  const double a = AngleOf(from), b = AngleOf(to);
  if (a <= b) return forward ? b - a : b - a - 360;
  return forward ? 360 - (a - b) : b - a;
}

bool ArcObjectEditor::AnglesToPoint(const WorldPt& pt, double& forward, double& backward) const {
  WorldPt s;
  GetStartPoint(s);
  forward = SweepBetweenPoints(s, pt, true);
  backward = SweepBetweenPoints(s, pt, false);
  return true;
}

double ArcObjectEditor::ForwardAngleToPoint(const WorldPt& pt) const {
  double f, g;
  AnglesToPoint(pt, f, g);
  return f;
}

double ArcObjectEditor::AngleBetweenPoints(const WorldPt& p, const WorldPt& q) const {
  return ForwardAngleToPoint(q) - ForwardAngleToPoint(p);
}

// Wraps the difference of the two offsets into the forward direction. With p at 50 and q at 20
// degrees from the start, the difference of -30 becomes 330, while BackwardOffset keeps -30.
double ArcObjectEditor::ForwardOffset(const WorldPt& p, const WorldPt& q) const {
  const double a = AngleBetweenPoints(p, q);
  return a < 0 ? a + 360 : a;
}

double ArcObjectEditor::BackwardOffset(const WorldPt& p, const WorldPt& q) const {
  const double a = AngleBetweenPoints(p, q);
  return a > 0 ? a - 360 : a;
}

bool ArcObjectEditor::IsBeyondMiddle(const WorldPt& pt, bool& beyond) const {
  double f, g;
  AnglesToPoint(pt, f, g);
  beyond = fSweep / 2 < (fSweep >= 0 ? f : g);
  return true;
}

// Picks the nearer of two offsets that lies outside the arc on the requested side, or 0 if neither
// does. For a sweep of 60 and the offsets 100 and -260 of one point, forward gives 100 and
// backward gives -260.
double ArcObjectEditor::PickExtensionAngle(double a, double b, bool forward) const {
  const double lo = std::min(a, b), hi = std::max(a, b);
  if (forward) {
    const double end = fSweep > 0 ? fSweep : 0;
    if (lo > end) return lo;
    if (hi > end) return hi;
    return 0;
  }
  const double begin = fSweep > 0 ? 0 : fSweep;
  if (hi < begin) return hi;
  if (lo < begin) return lo;
  return 0;
}

double ArcObjectEditor::NearestExtensionAngle(CallBackBlock* cb, KDObjectHandle other, bool forward) const {
  if (!other) return 0;
  JDHandle h = JD_GetObjectIntersections(cb, fArc, other, false);
  if (!h) return 0;
  double result = 0;
  bool any = false;
  const LockedIntersections intersections(cb, h);
  for (const WorldPt& x : intersections.Points()) {
    if (!IsPointOnObject(cb, other, x)) continue;
    double f, g;
    AnglesToPoint(x, f, g);
    // The best offset so far competes again with each new point. The initial 0 can never win,
    // since it lies beyond neither end of the arc.
    result = PickExtensionAngle(PickExtensionAngle(f, g, forward), result, forward);
    any = true;
  }
  return any ? result : 0;
}

void ArcObjectEditor::NearestIntersectionBeyondEnd(WorldPt& out, CallBackBlock* cb, KDObjectHandle other,
                                                   bool forward) const {
  // The end point is the answer whenever no crossing qualifies, so callers always get a point.
  GetEndPoint(out);
  if (!other) return;
  JDHandle h = JD_GetObjectIntersections(cb, fArc, other, false);
  if (!h) return;
  WorldPt p;
  GetEndByDirection(p, forward);
  double best = forward ? 360 : -360;
  const LockedIntersections intersections(cb, h);
  for (const WorldPt& x : intersections.Points()) {
    if (!IsPointOnObject(cb, other, x)) continue;
    const double f = SweepBetweenPoints(p, x, forward);
    if ((forward && f < best) || (!forward && f > best)) {
      out = x;
      best = f;
    }
  }
}

void ArcObjectEditor::NearerOfTwo(WorldPt& out, const WorldPt& a, const WorldPt& b, bool forward) const {
  const bool inA = InRadiusBox(a), inB = InRadiusBox(b);
  if (inA && inB) {
    WorldPt p;
    GetEndByDirection(p, forward);
    const double sa = SweepBetweenPoints(p, a, forward), sb = SweepBetweenPoints(p, b, forward);
    // On equal sweeps b is taken. A candidate outside the radius box is never chosen, and if both
    // are outside, the end point is returned.
    out = (forward ? sa < sb : sa > sb) ? a : b;
    return;
  }
  if (inA)
    out = a;
  else if (inB)
    out = b;
  else
    GetEndPoint(out);
}

void ArcObjectEditor::PrepareTrimRecord(const WorldPt& pick, ArcTrimRecord& record) const {
  record.arc = fArc;
  record.pick = pick;
  record.found = false;
  double f, g;
  AnglesToPoint(pick, f, g);
  WorldPt s, e;
  GetStartPoint(s);
  GetEndPoint(e);
  // An open arc is limited by its own ends. For start 0, sweep 90 and a pick at 30, the backward
  // limit is -30 and the forward limit is 60. A sweep that is a multiple of 360 has no such ends,
  // so its limits begin at a full turn each way.
  if (std::fmod(fSweep, 360.0) != 0) {
    if (fSweep >= 0) {
      record.pickOffset = f;
      record.backwardLimit = BackwardOffset(pick, s);
      record.forwardLimit = ForwardOffset(pick, e);
      record.backwardPoint = s;
      record.forwardPoint = e;
    } else {
      record.pickOffset = g;
      record.backwardLimit = BackwardOffset(pick, e);
      record.forwardLimit = ForwardOffset(pick, s);
      record.backwardPoint = e;
      record.forwardPoint = s;
    }
    return;
  }
  record.pickOffset = fSweep < 0 ? g : f;
  record.backwardLimit = -360;
  record.forwardLimit = 360;
  record.backwardPoint = s;
  record.forwardPoint = e;
}

bool ArcObjectEditor::FindTrimLimits(const WorldPt& pick, WorldPt& backward, WorldPt& forward) const {
  ArcTrimRecord record;
  PrepareTrimRecord(pick, record);
  // The record is passed through the host as an untyped pointer; the visitor casts it back and
  // tightens the limits in place, so the points are read only after the traversal.
  JD_ForEachObject(fCB, kTrimTraversal, &ArcTrimLimitVisitor, &record);
  backward = record.backwardPoint;
  forward = record.forwardPoint;
  return record.found;
}

void ArcTrimLimitVisitor(KDObjectHandle object, CallBackBlock* cb, void* env) {
  auto& record = *static_cast<ArcTrimRecord*>(env);
  JDHandle h = JD_GetObjectIntersections(cb, record.arc, object, true);
  if (!h) return;
  // The traversal can meet the trimmed arc itself. Its handle is disposed of by hand here because
  // no LockedIntersections owns it yet.
  if (object == record.arc) {
    JD_DisposeHandle(cb, h);
    return;
  }
  const ArcObjectEditor arc(cb, record.arc);
  WorldPt s, e;
  arc.GetStartPoint(s);
  arc.GetEndPoint(e);
  const LockedIntersections intersections(cb, h);
  for (const WorldPt& x : intersections.Points()) {
    // Crossings at the arc's own ends do not limit a trim.
    if (Length(Sub(x, s)) < 2 || Length(Sub(x, e)) < 2) continue;
    // The nearest crossing on each side wins, meaning the smallest forward and the largest
    // backward offset. With a pick at 30 and limits of -30 and 60, a crossing at 70 gives 40 and
    // -320, so only the forward limit moves.
    const double u = arc.ForwardOffset(record.pick, x), v = arc.BackwardOffset(record.pick, x);
    if (u < record.forwardLimit) {
      record.forwardLimit = u;
      record.forwardPoint = x;
    }
    if (v > record.backwardLimit) {
      record.backwardLimit = v;
      record.backwardPoint = x;
    }
  }
  // Says that another object handed back intersections, not that one of them moved a limit.
  record.found = true;
}

bool ArcObjectEditor::SplitAt(const WorldPt& p1, const WorldPt& p2, KDObjectHandle& first, KDObjectHandle& second,
                              KDObjectHandle& third) const {
  // All three output handles must come in null; otherwise nothing is created, so no handle of the
  // caller is overwritten.
  if (!fArc || first || second || third) return false;
  WorldPt s, e;
  GetStartPoint(s);
  GetEndPoint(e);
  auto piece = [&](const WorldPt& a, const WorldPt& b) {
    return CreateArcBetweenPoints(fCB, a, b, fCenter, fRadiusX, fRadiusY);
  };
  if (fSweep == 360) {
    second = piece(p1, p2);
    first = piece(p2, p1);
  } else if (fSweep >= 0) {
    if (SamePoint(p1, s)) {
      second = piece(p1, p2);
      first = piece(p2, e);
    } else if (SamePoint(p2, e)) {
      first = piece(s, p1);
      second = piece(p1, p2);
    } else {
      // For an arc from 0 to 90 cut at 30 and 60, the pieces are 0 to 30, 30 to 60 and 60 to 90.
      // The original arc is left in place.
      first = piece(s, p1);
      second = piece(p1, p2);
      third = piece(p2, e);
    }
  } else {
    if (SamePoint(p2, s)) {
      second = piece(p2, p1);
      first = piece(e, p1);
    } else if (SamePoint(p1, e)) {
      first = piece(p2, s);
      second = piece(p1, p2);
    } else {
      first = piece(e, p1);
      second = piece(p1, p2);
      third = piece(p2, s);
    }
  }
  return (first && second) || third;
}

KDObjectHandle CreateArcBetweenPoints(CallBackBlock* cb, const WorldPt& from, const WorldPt& to,
                                      const WorldPt& centre, double rx, double ry) {
  const double a = EllipseAngle(from, centre, ry), b = EllipseAngle(to, centre, ry);
  // The piece always runs counter-clockwise from the first point: 350 to 20 gives 380 - 350 = 30.
  // Equal angles give 0 and thus no arc, so a full circle cannot be made this way.
  const double sweep = (a <= b ? b : b + 360) - a;
  if (!(std::fabs(sweep) > 0.1)) return nullptr;
  return JD_CreateArc(cb, BoxAround(centre, rx, ry), a, sweep);
}

bool IsPointOnObject(CallBackBlock* cb, KDObjectHandle object, const WorldPt& pt) {
  if (!gSDK) return false;
  switch (gSDK->GetObjectType(object)) {
    case kLineObject: {
      WorldPt start = Pt(kUnsetValue, kUnsetValue), end = start;
      JD_GetEndPoints(cb, object, &start, &end);
      return IsPointInSegmentBox(pt, start, end);
    }
    case kAnyPointObject:
      return true;
    case kArcObject: {
      const ArcObjectEditor arc(cb, object);
      const WorldRect& box = arc.GetEllipseBox();
      const WorldPt& c = arc.GetCenter();
      const double hx = (box.right - box.left) / 2, hy = (box.top - box.bottom) / 2;
      if (hy == 0) return false;
      const double dy = pt.y - c.y, dx = pt.x - c.x;
      // The ellipse equation with a relative tolerance: at radius 100, a point 100.04 from the
      // centre gives 1.0008 and passes, while one at 100.06 gives 1.0012 and fails. The negated
      // form also rejects NaN.
      if (!(std::fabs(dy * dy / (hy * hy) + dx * dx / (hx * hx) - 1) < 0.001)) return false;
      double f, g;
      arc.AnglesToPoint(pt, f, g);
      // Being on the ellipse is not enough, as the offset from the start must also fall short of
      // the sweep. On a 60-degree arc a point at offset 40 counts and one at 100 does not.
      return arc.GetSweepAngle() > 0 ? f < arc.GetSweepAngle() : arc.GetSweepAngle() < g;
    }
    case kRectangleObject:
    case kRoundedRectangleObject:
    case kPolylineObject: {
      // On the outline of a temporary polygon of the object.
      const KDObjectHandle poly = JD_ConvertToPolygon(cb, object, true);
      if (!poly) return false;
      // The reader is a temporary that is gone when this statement ends, so it no longer refers to
      // the polygon when that is deleted.
      const bool on = PolyVertexReader(cb, poly).IsPointOnOutline(pt);
      JD_DeleteObject(cb, poly, true);
      return on;
    }
    case kPolygonObject:
      return PolyVertexReader(cb, object).IsPointOnOutline(pt);
    default:
      return false;
  }
}

}  // namespace YDFC::Math
