/*
 * Reads a host wall into plain values, or takes them from the caller, and answers questions about
 * its path and heights, for straight and round walls alike. Positions along the wall are offsets
 * from its start, measured as distance on a straight path and as arc length on a round one. End
 * and peak heights exist twice: interpolation reads the initial ones, pruning the working ones.
 * Both walk the peaks in list order, so the list must be sorted by offset first. Profiles and the
 * face quads cut from them are made on first request and then kept.
 */
#include "WallDefinition.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"

namespace FitWalls {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;

// A zero-length vector gives (0, 0) instead of a division by zero, so adding a multiple of the
// result leaves a point where it was.
YDPoint2D Unit(const YDPoint2D& v) {
  const double l = v.Length();
  return l > 0 ? v / l : YDPoint2D(0, 0);
}
YDPoint2D TurnedCcw(const YDPoint2D& v, double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  return YDPoint2D(c * v.x - s * v.y, c * v.y + s * v.x);
}
bool SamePoint(const YDPoint2D& a, const YDPoint2D& b) { return a.DistanceSquaredTo(b) < 1e-14; }
}  // namespace

// Both heights begin equal, and removed is cleared here, whereas a default-made peak starts with
// it set.
WallPeak::WallPeak(double h, bool k, bool wallBreak, int64_t index)
    : breakIndex(index), initialHeight(h), height(h), keep(k), isWallBreak(wallBreak), removed(false) {}

// On a round wall the offset is the counterclockwise angle from the start times the radius: a
// quarter turn at radius 100 gives about 157.08.
void WallPeak::SetOffsetFromPoint(const YDPoint2D& p, const WallDefinition& def) {
  point = p;
  if (!def.isRound)
    offset = def.start.DistanceTo(p);
  else
    offset = CcwAngleDeg(def.start - def.centre, p - def.centre) * kDegToRad * def.radius;
}

void WallPeak::SetPointFromOffset(double o, const WallDefinition& def) {
  offset = o;
  if (!def.isRound) {
    point = def.start + Unit(def.end - def.start) * o;
  } else {
    // A zero radius has no angle to turn through, so the point stays at the start.
    const double a = def.radius != 0 ? o / def.radius : 0;
    point = def.centre + TurnedCcw(def.start - def.centre, a);
  }
}

// A selection sort, because the tolerant comparison below is not transitive and so does not meet
// the ordering std::sort requires.
void SortPeaksByOffset(std::vector<WallPeak>& peaks) {
  for (size_t i = 0; i + 1 < peaks.size(); ++i) {
    size_t best = i;
    for (size_t k = i + 1; k < peaks.size(); ++k) {
      const double a = peaks[k].offset, b = peaks[best].offset;
      // Offsets less than 0.1 apart count as one place and go by breakIndex: 10.05 with index 3
      // comes before 10.00 with index 5. The unsigned comparison puts negative indices last.
      if (a <= b - 0.1 ||
          (std::fabs(a - b) < 0.1 && uint64_t(peaks[k].breakIndex) < uint64_t(peaks[best].breakIndex)))
        best = k;
    }
    if (best != i) std::swap(peaks[i], peaks[best]);
  }
}

// ---------------------------------------------------------------------------
// Construction.

WallDefinition::WallDefinition(KDObjectHandle h) {
  // A null handle or another object type leaves the defaults in place, so wall stays null.
  if (!h) return;
  const int16_t type = gSDK->GetObjectType(h);
  if (type != 68 && type != 89) return;
  CallBackBlock* cb = gHostCallBack;
  wall = h;
  isRound = type == 89;
  JD_GetWallHeights(cb, h, &topStartHeight, &bottomStartHeight, &topEndHeight, &bottomEndHeight);
  JD_GetWallThickness(cb, h, &thickness);
  // The heights as read are kept apart, since the working ones may change while the initial
  // profile is still needed for interpolation.
  initialTopStart = topStartHeight, initialBottomStart = bottomStartHeight;
  initialTopEnd = topEndHeight, initialBottomEnd = bottomEndHeight;
  meanHeight = (topStartHeight + bottomStartHeight + topEndHeight + bottomEndHeight) / 4;
  WorldPt a, b;
  a.x = a.y = b.x = b.y = 1e100;
  JD_GetEndPoints(cb, h, &a, &b);
  start = YDPoint2D(a), end = YDPoint2D(b);
  if (isRound) {
    WorldPt c;
    c.x = c.y = 1e100;
    double r1 = 0, r2 = 0;
    JD_GetArcInfo(cb, h, &arcStartAngle, &arcSweep, &c, &r1, &r2);
    centre = YDPoint2D(c);
    radius = r1;
    radius = r2;
    TaggedValueRecord v;
    v.type = 7;
    roundSideFlag = JD_GetObjectVariable(cb, h, 570, &v) && v.type == 0 && v.value[0] != 0;
  }
}

// The array h holds top start, bottom start, top end and bottom end, in that order. The wall
// handle stays null.
WallDefinition WallDefinition::Straight(const YDPoint2D& s, const YDPoint2D& e, double t, const double h[4]) {
  WallDefinition d;
  d.start = s, d.end = e, d.thickness = t;
  d.topStartHeight = d.initialTopStart = h[0];
  d.bottomStartHeight = d.initialBottomStart = h[1];
  d.topEndHeight = d.initialTopEnd = h[2];
  d.bottomEndHeight = d.initialBottomEnd = h[3];
  d.meanHeight = (h[0] + h[1] + h[2] + h[3]) / 4;
  return d;
}

// The end points are derived from the angles: centre (0, 0), radius 100, start angle 0 and sweep
// 90 give a start at (100, 0) and an end at (0, 100).
WallDefinition WallDefinition::Round(const YDPoint2D& c, double r, double startAngle, double sweep, double t,
                                     const double h[4], bool side) {
  WallDefinition d = Straight(c + YDPoint2D(std::cos(startAngle * kDegToRad), std::sin(startAngle * kDegToRad)) * r,
                              c + YDPoint2D(std::cos((startAngle + sweep) * kDegToRad),
                                            std::sin((startAngle + sweep) * kDegToRad)) * r,
                              t, h);
  d.isRound = true;
  d.centre = c, d.radius = r, d.arcStartAngle = startAngle, d.arcSweep = sweep, d.roundSideFlag = side;
  return d;
}

// ---------------------------------------------------------------------------
// Path geometry.

double CcwAngleDeg(const YDPoint2D& u, const YDPoint2D& v) {
  const double lu = u.Length(), lv = v.Length();
  if (lu == 0 || lv == 0) return 0;
  // Rounding can push the quotient just past 1 or -1, where acos would return NaN, hence the
  // clamp.
  const double a = std::acos(std::clamp(u.DotProduct(v) / (lu * lv), -1.0, 1.0)) * kRadToDeg;
  // acos only covers 0 to 180, so the sign of the cross product picks the side: from (1, 0) to (0,
  // -1) acos gives 90 and the result is 270.
  return u.x * v.y - u.y * v.x < 0 ? 360 - a : a;
}

double WallDefinition::GetLength() const {
  if (!isRound) return start.DistanceTo(end);
  return std::fabs(arcSweep) * kDegToRad * radius;
}

YDPoint2D WallDefinition::GetDirectionAt(const YDPoint2D& point) const {
  // At the end itself the difference would be zero, so the start stands in for the point and the
  // direction still runs forward.
  if (!isRound) return Unit(end - (SamePoint(point, end) ? start : point));
  // The foot of the end on the line through the point and the centre.
  const YDPoint2D d = Unit(point - centre);
  // What is left from the foot to the end is square to the radius, hence a tangent. With centre
  // (0, 0), point (100, 0) and end (0, 100), the foot is (0, 0) and the direction (0, 1). At the
  // end point it is zero.
  const YDPoint2D foot = centre + d * (end - centre).DotProduct(d);
  return Unit(end - foot);
}

bool IsOnArc(const YDPoint2D& p, const YDPoint2D& c, double r, double startAngle, double sweep, double tol) {
  if (!(std::fabs(p.DistanceTo(c) - r) < tol)) return false;
  // A clockwise arc is turned into the same arc run counterclockwise from its other end: start 90
  // with sweep -90 becomes start 0 with sweep 90.
  if (sweep < 0) startAngle += sweep, sweep = -sweep;
  while (startAngle < 0) startAngle += 360;
  while (startAngle > 360) startAngle -= 360;
  // The angle is lifted by whole turns until it is not below the start, so arcs across zero work:
  // for start 350 and sweep 20, a point at 5 becomes 365, which is 15 into the sweep.
  double a = (p - c).GetAngle360();
  while (a < startAngle) a += 360;
  if (sweep > a - startAngle) return true;
  // Rounding can put a point at either end just outside the sweep, so closeness to an end point
  // also counts.
  const YDPoint2D s = c + YDPoint2D(std::cos(startAngle * kDegToRad), std::sin(startAngle * kDegToRad)) * r;
  const YDPoint2D e =
      c + YDPoint2D(std::cos((startAngle + sweep) * kDegToRad), std::sin((startAngle + sweep) * kDegToRad)) * r;
  return p.DistanceTo(s) < tol || p.DistanceTo(e) < tol;
}

// Returns 0 or 2. A line that just touches the circle yields the same point twice.
int IntersectLineCircle(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& c, double r, double startAngle,
                        double sweep, YDPoint2D out[2], bool onArc[2]) {
  onArc[0] = onArc[1] = false;
  if (std::fabs(p1.x - p2.x) < 1e-6) {
    double d = r * r - (p1.x - c.x) * (p1.x - c.x);
    if (d < 0) return 0;
    if (d < 1e-6) d = 0;
    out[0] = YDPoint2D(p1.x, c.y + std::sqrt(d));
    out[1] = YDPoint2D(p1.x, c.y - std::sqrt(d));
  } else {
    const double k = (p2.y - p1.y) / (p2.x - p1.x), y0 = p1.y - k * p1.x;
    const double A = k * k + 1, B = 2 * k * (y0 - c.y) - 2 * c.x, C = (y0 - c.y) * (y0 - c.y) - r * r + c.x * c.x;
    // The line y = k x + y0 put into the circle gives a quadratic in x. A discriminant within 1e-6
    // of zero is taken as a touch, so rounding does not lose it.
    double disc = B * B - 4 * A * C;
    if (disc <= -1e-6) return 0;
    if (disc < 1e-6) disc = 0;
    const double x1 = (-B + std::sqrt(disc)) / (2 * A), x2 = (-B - std::sqrt(disc)) / (2 * A);
    out[0] = YDPoint2D(x1, k * x1 + y0);
    out[1] = YDPoint2D(x2, k * x2 + y0);
  }
  for (int i = 0; i < 2; ++i) onArc[i] = IsOnArc(out[i], c, r, startAngle, sweep, 0.001);
  return 2;
}

// Only the flags are narrowed to the segment, not the count, so a caller must test onArc before
// using a point.
int IntersectSegmentArc(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& c, double r, double startAngle,
                        double sweep, YDPoint2D out[2], bool onArc[2]) {
  const int n = IntersectLineCircle(p1, p2, c, r, startAngle, sweep, out, onArc);
  for (int i = 0; i < n; ++i)
    if (onArc[i] && !IsPointOnSegment(out[i], p1, p2, 0.001)) onArc[i] = false;
  return n;
}

bool WallDefinition::IntersectLine(const YDPoint2D& a, const YDPoint2D& b, YDPoint2D& out) const {
  if (!isRound) return IntersectSegments(a, b, start, end, out);
  YDPoint2D pts[2];
  bool flags[2];
  const int n = IntersectSegmentArc(a, b, centre, centre.DistanceTo(start), arcStartAngle, arcSweep, pts, flags);
  // Crossings at the wall's own ends do not count. If two remain, the second one overwrites the
  // first; if none does, out is left as it was.
  bool found = false;
  for (int i = 0; i < n; ++i)
    if (flags[i] && !SamePoint(pts[i], start) && !SamePoint(pts[i], end)) out = pts[i], found = true;
  return found;
}

double WallDefinition::GetHighestInitialTop() const {
  double h = std::max(initialTopStart, initialTopEnd);
  for (const WallPeak& p : topPeaks) h = std::max(h, p.initialHeight);
  return h;
}
double WallDefinition::GetLowestInitialTop() const {
  double h = std::min(initialTopStart, initialTopEnd);
  for (const WallPeak& p : topPeaks) h = std::min(h, p.initialHeight);
  return h;
}
double WallDefinition::GetHighestInitialBottom() const {
  double h = std::max(initialBottomStart, initialBottomEnd);
  for (const WallPeak& p : bottomPeaks) h = std::max(h, p.initialHeight);
  return h;
}
double WallDefinition::GetLowestInitialBottom() const {
  double h = std::min(initialBottomStart, initialBottomEnd);
  for (const WallPeak& p : bottomPeaks) h = std::min(h, p.initialHeight);
  return h;
}
// The return value covers the ends too, but out is written only when a peak rises above both of
// them. Among equal peaks the first one wins.
double WallDefinition::GetHighestTopPeak(WallPeak& out) const {
  const double ends = std::max(initialTopStart, initialTopEnd);
  const WallPeak* best = nullptr;
  for (const WallPeak& p : topPeaks)
    if (p.initialHeight > ends && (!best || p.initialHeight > best->initialHeight)) best = &p;
  if (best) out = *best;
  return GetHighestInitialTop();
}

// ---------------------------------------------------------------------------
// Peaks.

void WallDefinition::PreparePeaks(bool top, std::vector<WallPeak>& list, double step, double reference,
                                  const std::vector<CFitPolygon3D>& polygons) {
  // One covering polygon on the deciding side of the reference is enough to clear keep, so the
  // search stops there.
  for (WallPeak& peak : list)
    for (const CFitPolygon3D& poly : polygons) {
      if (!poly.Covers(peak.point, 1e-5)) continue;
      const double h = poly.HeightAt(YDPoint3D(peak.point, 0));
      // With a reference of 3000, a surface at 3000 clears keep for a top but not for a bottom,
      // while one at 2900 clears it for a bottom but not for a top.
      if (top ? !(h + 1e-5 < reference) : !(reference < h + 1e-5)) {
        peak.keep = false;
        break;
      }
    }
  if (!isRound || !(step > 1e-5) || !(radius > 1e-5)) return;
  // The step is a length along the arc, turned into degrees: 100 at radius 1000 is about 5.73.
  const double s = std::fabs(step) / radius * kRadToDeg;
  // Samples stop short of the end point: a sweep of 90 at 5.73 degrees gives 15, the last near
  // 85.9.
  for (int k = 1; std::fabs(arcSweep) > k * s + 1e-5; ++k) {
    const YDPoint2D p = centre + TurnedCcw(start - centre, k * s * kDegToRad);
    WallPeak peak;
    peak.SetOffsetFromPoint(p, *this);
    for (const CFitPolygon3D& poly : polygons)
      if (poly.Covers(p, 1e-5)) {
        peak.isArcSample = true;
        // Samples go to the back of the list, out of offset order, so it needs sorting before
        // anything that walks it. The break keeps overlapping polygons from adding the same sample
        // twice.
        list.push_back(peak);
        break;
      }
  }
}

namespace {

// Finds the span of wall breaks around x, with prev and next as its ends and b as the offset of
// prev, then interpolates. Other peaks, such as arc samples, are passed over.
double InitialHeightAt(double x, const WallDefinition& def, bool atPeak, bool top) {
  const std::vector<WallPeak>& peaks = top ? def.topPeaks : def.bottomPeaks;
  YDPoint3D prev(def.start, top ? def.initialTopStart : def.initialBottomStart);
  YDPoint3D next(def.end, top ? def.initialTopEnd : def.initialBottomEnd);
  double b = 0;
  bool hit = false;
  for (size_t i = 0; i < peaks.size(); ++i) {
    const WallPeak& p = peaks[i];
    if (!p.isWallBreak) continue;
    if (std::fabs(p.offset - x) < 1e-7) {
      hit = true;
      if (atPeak) {
        next = YDPoint3D(p.point, p.initialHeight);
      } else {
        // Several breaks may share one offset. With breaks at 100 (height 2000), 100 (3000) and
        // 500 (3500), x = 100 gives 2000 with atPeak and 3500 without; lacking the break at 500 it
        // gives 3000.
        const WallPeak* found = nullptr;
        const WallPeak* lastLater = nullptr;
        for (size_t k = i + 1; k < peaks.size(); ++k) {
          if (!peaks[k].isWallBreak) continue;
          lastLater = &peaks[k];
          if (!found && std::fabs(peaks[k].offset - x) >= 1e-7) found = &peaks[k];
        }
        const WallPeak* use = found ? found : lastLater ? lastLater : &p;
        next = YDPoint3D(use->point, use->initialHeight);
      }
      break;
    }
    if (x - p.offset < 1e-5) {
      next = YDPoint3D(p.point, p.initialHeight);
      break;
    }
    prev = YDPoint3D(p.point, p.initialHeight);
    b = p.offset;
  }
  if (hit) return next.z;
  // Nothing clamps x, so an offset beyond the wall extends the slope of the outer span.
  double d = x - b;
  if (!def.isRound) {
    const double run = prev.AsPoint2D().DistanceTo(next.AsPoint2D());
    if (d == 0) d = 1e-5;
    if (run == 0) return prev.z;
    return prev.z + (next.z - prev.z) * d / run;
  }
  const double L = CcwAngleDeg(prev.AsPoint2D() - def.centre, next.AsPoint2D() - def.centre) * kDegToRad * def.radius;
  if (L == 0) return prev.z;
  const double dz = std::fabs(next.z - prev.z);
  // Both forms are the same straight line over the arc length; the falling one measures from next.
  // From 3000 down to 2000, a quarter of the way along, it gives 0.75 * 1000 + 2000 = 2750.
  return next.z > prev.z ? d / L * dz + prev.z : (L - d) / L * dz + next.z;
}

}  // namespace

double GetInitialTopHeightAt(double x, const WallDefinition& def, bool atPeak) {
  return InitialHeightAt(x, def, atPeak, true);
}
double GetInitialBottomHeightAt(double x, const WallDefinition& def, bool atPeak) {
  return InitialHeightAt(x, def, atPeak, false);
}

// Marks peaks that lie on the line between the last peak kept and the next entry, without erasing
// them, so indices stay valid. Working heights are compared, not initial ones.
void PrunePeaks(std::vector<WallPeak>& list, bool top, const WallDefinition& def) {
  YDPoint3D prev(def.start, top ? def.topStartHeight : def.bottomStartHeight);
  double a = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    WallPeak& peak = list[i];
    const YDPoint3D next = i + 1 < list.size() ? YDPoint3D(list[i + 1].point, list[i + 1].height)
                                               : YDPoint3D(def.end, top ? def.topEndHeight : def.bottomEndHeight);
    bool redundant = false;
    if (def.isRound) {
      const double L =
          CcwAngleDeg(prev.AsPoint2D() - def.centre, next.AsPoint2D() - def.centre) * kDegToRad * def.radius;
      const double d = peak.offset - a, dz = std::fabs(next.z - prev.z);
      if (L > 0) {
        const double line = prev.z <= next.z - 1e-5 ? d / L * dz + prev.z : (L - d) / L * dz + next.z;
        redundant = std::fabs(peak.height - line) < 1e-5;
      }
    } else {
      const double run1 = prev.AsPoint2D().DistanceTo(next.AsPoint2D());
      double run2 = peak.offset - a;
      // A peak at the offset of the last one kept would divide by zero; the tiny run makes it a
      // nearly vertical slope instead.
      if (std::fabs(run2) < 1e-5) run2 = 1e-5;
      const double rise1 = next.z - prev.z, rise2 = peak.height - prev.z;
      // Slopes are compared by cosine, which is the same for a rise and an equal fall, so the sign
      // test below keeps a peak that dips on a rising line. The tolerance is on the cosine, not on
      // a height.
      const double c1 = std::cos(std::atan(run1 != 0 ? rise1 / run1 : 0)), c2 = std::cos(std::atan(rise2 / run2));
      redundant = std::fabs(c1 - c2) < 1e-5 && !((rise1 > 0 && rise2 < 0) || (rise1 < 0 && rise2 > 0));
    }
    if (redundant) {
      peak.removed = true;
    } else {
      // Only a kept peak becomes the new base, so a run of removed ones is measured from the same
      // point.
      prev = YDPoint3D(peak.point, peak.height);
      a = peak.offset;
    }
  }
}

// ---------------------------------------------------------------------------
// The wall's own faces.

void WallDefinition::AddArcSamples(const YDPoint3D& p, std::vector<YDPoint3D>& profile) const {
  // Needs a profile with at least one point. This is a copy because push_back below may move the
  // vector's storage.
  const YDPoint3D prev = profile.back();
  const double d = CcwAngleDeg(prev.AsPoint2D() - centre, p.AsPoint2D() - centre);
  const YDPoint2D n = Unit(p.AsPoint2D() - prev.AsPoint2D()).Perpendicular();
  // The third point lies beside prev at the same height, so the plane slopes only along the chord
  // and is level across the wall.
  const CFitPolygon3D plane(prev, p, YDPoint3D(prev.AsPoint2D() + n * thickness, prev.z));
  const double step = d / 5;
  // Spans of 10 degrees or less get no samples. A span of 40 has steps of 8 and gets samples at 8,
  // 16, 24 and 32.
  double rest = d;
  YDPoint2D h = prev.AsPoint2D();
  while (rest > 10) {
    h = centre + TurnedCcw(h - centre, step * kDegToRad);
    profile.push_back(YDPoint3D(h, plane.HeightAt(YDPoint3D(h, 0))));
    rest -= step;
  }
}

void WallDefinition::BuildProfile(bool top) {
  std::vector<YDPoint3D>& profile = top ? topProfile : bottomProfile;
  profile.clear();
  // The start goes in first because the arc sampling continues from the last point. Ends use the
  // working heights, peaks their initial ones.
  profile.push_back(YDPoint3D(start, top ? topStartHeight : bottomStartHeight));
  auto add = [&](const YDPoint3D& p) {
    if (isRound) AddArcSamples(p, profile);
    profile.push_back(p);
  };
  for (const WallPeak& peak : top ? topPeaks : bottomPeaks) add(YDPoint3D(peak.point, peak.initialHeight));
  add(YDPoint3D(end, top ? topEndHeight : bottomEndHeight));
}

void WallDefinition::BuildFaces(bool top, unsigned index) {
  const std::vector<YDPoint3D>& profile = top ? topProfile : bottomProfile;
  std::vector<CFitPolygon3D>& faces = top ? topFaces : bottomFaces;
  // Quad i spans profile points i and i + 1. Quads are added only up to the index asked for, and
  // use the reference line set at that moment, so set it before the first request.
  while (faces.size() <= index && faces.size() + 1 < profile.size()) {
    const YDPoint3D& r3 = profile[faces.size()];
    const YDPoint3D& s3 = profile[faces.size() + 1];
    const YDPoint2D r = r3.AsPoint2D(), s = s3.AsPoint2D();
    const YDPoint2D p = Unit(s - r).Perpendicular();
    const double t = thickness;
    CFitPolygon3D face;
    // The path runs through the middle of the quad for 0, and along one edge for 1 and 2, with the
    // thickness on opposite sides.
    switch (referenceLine) {
      case 0:
        face.AddVertex(YDPoint3D(r - p * (t / 2), r3.z));
        face.AddVertex(YDPoint3D(r + p * (t / 2), r3.z));
        face.AddVertex(YDPoint3D(s + p * (t / 2), s3.z));
        face.AddVertex(YDPoint3D(s - p * (t / 2), s3.z));
        break;
      case 1:
        face.AddVertex(YDPoint3D(r, r3.z));
        face.AddVertex(YDPoint3D(r + p * t, r3.z));
        face.AddVertex(YDPoint3D(s + p * t, s3.z));
        face.AddVertex(YDPoint3D(s, s3.z));
        break;
      case 2:
        face.AddVertex(YDPoint3D(r, r3.z));
        face.AddVertex(YDPoint3D(r - p * t, r3.z));
        face.AddVertex(YDPoint3D(s - p * t, s3.z));
        face.AddVertex(YDPoint3D(s, s3.z));
        break;
      default:
        // Another value gives a quad with its corners at the origin, so the list still grows and
        // the loop ends.
        for (int k = 0; k < 4; ++k) face.AddVertex(YDPoint3D(0, 0, 0));
    }
    faces.push_back(face);
  }
}

unsigned WallDefinition::GetTopFaceCount() {
  // Heights and peaks are taken as they stand at this first call; later changes do not reach a
  // profile already built. It holds at least the start and the end, so the count is at least 1.
  if (topProfile.empty()) BuildProfile(true);
  return unsigned(topProfile.size() - 1);
}
unsigned WallDefinition::GetBottomFaceCount() {
  if (bottomProfile.empty()) BuildProfile(false);
  return unsigned(bottomProfile.size() - 1);
}
// An index past the last quad returns the first one. The reference points into a vector that a
// later call with a higher index may grow, so do not hold it across such a call.
const CFitPolygon3D& WallDefinition::GetTopFace(unsigned index) {
  if (topProfile.empty()) BuildProfile(true);
  BuildFaces(true, index);
  return index < topFaces.size() ? topFaces[index] : topFaces.front();
}
const CFitPolygon3D& WallDefinition::GetBottomFace(unsigned index) {
  if (bottomProfile.empty()) BuildProfile(false);
  BuildFaces(false, index);
  return index < bottomFaces.size() ? bottomFaces[index] : bottomFaces.front();
}

}  // namespace FitWalls
