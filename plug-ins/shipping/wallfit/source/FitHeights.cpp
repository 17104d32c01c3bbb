// The surface searches above and below a wall, the heights they give its
// ends and peaks (with steps where the surface jumps), the ridge lines where
// two fitting planes meet and the peaks where surfaces bend over a wall.
#include <cmath>
#include <limits>

#include "WallDefinition.h"

namespace FitWalls {

namespace {
constexpr double kRadToDeg = 57.29577951308232;
// The index left by an unrestricted search that found nothing; as it exceeds every list size, a
// restricted search with it fails.
constexpr uint64_t kNone = std::numeric_limits<uint64_t>::max();

bool StrictlyBelow(double u, double v) { return u < v && !IsRelativelyEqual(u, v, 1e-13); }

// The polygons a surface search looks at: every one, or only the one index
// names when the search is restricted to it (false when there is none).
bool SearchRange(const std::vector<CFitPolygon3D>& polygons, uint64_t& index, bool restricted, size_t& first,
                 size_t& last) {
  if (polygons.empty()) return false;
  first = 0, last = polygons.size();
  if (restricted) {
    if (index >= polygons.size()) return false;
    first = size_t(index), last = first + 1;
  } else {
    // Clears the index left from an earlier search, so that it names a polygon only after a hit.
    index = kNone;
  }
  return true;
}
}  // namespace

// Gives the lowest surface over p that is no more than 1e-5 under x, and the index of its polygon.
// When none is found, h keeps its old value.
bool FindTopSurfaceHeight(const YDPoint2D& p, double x, const std::vector<CFitPolygon3D>& polygons, double& h,
                          uint64_t& index, bool restricted) {
  size_t first = 0, last = 0;
  if (!SearchRange(polygons, index, restricted, first, last)) return false;
  bool found = false;
  double c = 0;
  // A surface exactly 1 above x is a last resort: it never replaces another and gives way to any
  // other. With x at 3 and surfaces at 4 and 5, the result is 5 in either order.
  const double base = x + 1;
  for (size_t i = first; i < last; ++i) {
    const CFitPolygon3D& poly = polygons[i];
    if (!(poly.maxZ >= x - 1e-5) || !poly.Covers(p, 1e-5)) continue;
    const double d = poly.HeightNear(p);
    if (d + 1e-5 < x) continue;
    // Refuses a height under the polygon's own lowest point, which the polygon itself cannot have
    // there.
    if (!(poly.minZ <= d + 1e-5)) continue;
    if (!found || (d < c && !IsRelativelyEqual(d, base, 1e-13)) ||
        (IsRelativelyEqual(c, base, 1e-5) && !IsRelativelyEqual(d, base, 1e-13))) {
      c = d, found = true, index = i;
    }
  }
  if (found) h = c;
  return found;
}

// The counterpart looking down: it gives the highest surface under x, with x - 1 as the last
// resort.
bool FindBottomSurfaceHeight(const YDPoint2D& p, double x, const std::vector<CFitPolygon3D>& polygons, double& h,
                             uint64_t& index, bool restricted) {
  size_t first = 0, last = 0;
  if (!SearchRange(polygons, index, restricted, first, last)) return false;
  bool found = false;
  double c = 0;
  const double top = x - 1;
  for (size_t i = first; i < last; ++i) {
    const CFitPolygon3D& poly = polygons[i];
    if (!(poly.minZ <= x + 1e-5) || !poly.Covers(p, 1e-5)) continue;
    const double d = poly.HeightAt(YDPoint3D(p, 0));
    // A surface has to lie at least 1e-5 under x, so with x at 3 one at 3.0 is refused and one at
    // 2.9 taken. The upward search does accept a surface at x itself.
    if (!(d + 1e-5 <= x)) continue;
    if (!found || (d > c && !IsRelativelyEqual(d, top, 1e-13)) ||
        (IsRelativelyEqual(c, top, 1e-5) && !IsRelativelyEqual(d, top, 1e-13))) {
      c = d, found = true, index = i;
    }
  }
  if (found) h = c;
  return found;
}

// Moves in from the chosen end by e along the wall. From (0,0) to (10,0) with e at 0.5, the points
// are (0.5,0) and (9.5,0). A wall without length gives its end point back.
YDPoint2D PointOverOverlap(const WallDefinition& def, bool atStart, double e) {
  if (!def.isRound) {
    const double len = def.start.DistanceTo(def.end);
    const YDPoint2D d = len > 0 ? (def.end - def.start) / len : YDPoint2D(0, 0);
    return atStart ? def.start + d * e : def.end - d * e;
  }
  YDPoint2D p = atStart ? def.start : def.end;
  if (def.radius == 0) return p;
  // The arc length e becomes an angle of e / radius, with opposite signs at the two ends: e at 1
  // and a radius of 2 give about -28.65 degrees at the start and 28.65 at the end. A zero radius
  // has returned before this division.
  const double degrees = kRadToDeg * (-e / def.radius);
  p.RotateAroundDeg(def.centre, atStart ? degrees : -degrees);
  return p;
}

void FitEndHeights(WallDefinition& def, bool top, double x, const std::vector<CFitPolygon3D>& polygons,
                   bool keepReference) {
  auto search = top ? &FindTopSurfaceHeight : &FindBottomSurfaceHeight;
  for (bool atStart : {true, false}) {
    const YDPoint2D at = atStart ? def.start : def.end;
    double& height = top ? (atStart ? def.topStartHeight : def.topEndHeight)
                         : (atStart ? def.bottomStartHeight : def.bottomEndHeight);
    bool& unfitted = top ? (atStart ? def.topStartUnfitted : def.topEndUnfitted)
                         : (atStart ? def.bottomStartUnfitted : def.bottomEndUnfitted);
    const bool overlapSet = atStart ? def.startOverlapSet : def.endOverlapSet;
    const double overlap = atStart ? def.startOverlap : def.endOverlap;
    uint64_t index = 0;
    double h = 0;
    // Without a surface over the end, its height keeps the value it had.
    if (!search(at, x, polygons, h, index, false)) {
      unfitted = true;
      continue;
    }
    height = h;
    double h2 = 0;
    // With an overlap the second search looks at all polygons over the shifted point; without one
    // it looks again at the end itself, only in the polygon that the first search named.
    const bool second = overlapSet ? search(PointOverOverlap(def, atStart, overlap), x, polygons, h2, index, false)
                                   : search(at, x, polygons, h2, index, true);
    if (second) {
      unfitted = true;
      // keepReference holds on to the height found at the wall's end; otherwise the second height
      // replaces it.
      if (!keepReference) height = h2;
    } else {
      unfitted = false;
    }
  }
}

namespace {

// The heights of one side's peaks; the bottom side keeps its existing
// profile up to the first fitted peak where its start found no surface.
void FitPeakHeights(WallDefinition& def, bool top, double x, const std::vector<CFitPolygon3D>& polygons,
                    double tolerance) {
  std::vector<WallPeak>& peaks = top ? def.topPeaks : def.bottomPeaks;
  auto search = top ? &FindTopSurfaceHeight : &FindBottomSurfaceHeight;
  auto initial = top ? &GetInitialTopHeightAt : &GetInitialBottomHeightAt;
  for (size_t i = 0; i < peaks.size(); ++i) {
    WallPeak& peak = peaks[i];
    peak.removed = true;
    peak.secondHeight = kNoStep;
    // Relies on the peaks being sorted by offset. The gap is taken to the previous peak even if
    // that one was dropped: with offsets 2.000, 2.008 and 2.016, both later peaks go unless marked
    // to keep.
    const double gap = i == 0 ? 0 : peak.offset - peaks[i - 1].offset;
    peak.removed = !peak.keep;
    if (i > 0 && gap <= 0.01) continue;
    peak.removed = false;
    // A kept peak holds its height, but any step it had has been cleared above.
    if (peak.keep) continue;
    const YDPoint2D v = def.GetDirectionAt(peak.point);
    // Samples half the tolerance behind and ahead of the peak along the wall, so that a jump of
    // the surface at the peak shows as two different heights.
    const YDPoint2D B = peak.point - v * (tolerance / 2), F = peak.point + v * (tolerance / 2);
    uint64_t index = 0;
    double u = 0, b = 0, f = 0;
    if (!search(peak.point, x, polygons, u, index, false)) {
      peak.removed = true;
      continue;
    }
    const bool hasB = search(B, x, polygons, b, index, false);
    const bool hasF = search(F, x, polygons, f, index, false);
    const bool keepProfile = !top && IsBottomUnfittedUpTo(def, peaks, i);
    if (hasB && hasF) {
      // The limit for a jump grows with the heights. With u and b at 3000 and f at 3050 it is
      // about 0.09 on a straight wall and 81 on a round one, so the jump of 50 is a step on the
      // first and level on the second. A limit under 0.001 always counts as level.
      const double D = (u + b + f) * (def.isRound ? 0.009 : 1e-5);
      const bool level = D > std::fabs(b - f) || std::fabs(D) < 0.001;
      if (keepProfile) {
        peak.secondFirst = false;
        peak.height = initial(peak.offset, def, true);
        peak.secondHeight = u;
      } else if (level) {
        peak.height = u;
        peak.secondHeight = kNoStep;
      } else {
        // A step keeps the lower height first and the upper one as the second, with secondFirst
        // telling which the wall meets first. For b at 4 and f at 3 the height is 3, the second
        // height 4, and secondFirst is true.
        peak.secondFirst = b > f;
        peak.height = std::min(b, f);
        peak.secondHeight = std::max(b, f);
      }
    } else if (hasB) {
      // The surface ends at this peak: the wall comes in at the fitted height and goes on along
      // its initial profile. The next branch is the reverse, where the surface begins here.
      peak.secondFirst = true;
      peak.height = initial(peak.offset, def, false);
      peak.secondHeight = u;
    } else if (hasF) {
      peak.secondFirst = false;
      peak.height = initial(peak.offset, def, true);
      peak.secondHeight = u;
    } else {
      // A surface met only at the peak itself, with nothing on either side, gives no usable shape.
      peak.removed = true;
    }
  }
}

}  // namespace

void FitTopPeakHeights(WallDefinition& def, double x, const std::vector<CFitPolygon3D>& polygons, double tolerance) {
  FitPeakHeights(def, true, x, polygons, tolerance);
}

void FitBottomHeights(WallDefinition& def, double x, const std::vector<CFitPolygon3D>& polygons, double tolerance,
                      bool keepReference) {
  // The ends must come first: the peak pass compares the bottom start height with the initial one
  // to tell whether the start was fitted.
  FitEndHeights(def, false, x, polygons, keepReference);
  FitPeakHeights(def, false, x, polygons, tolerance);
}

bool IsBottomUnfittedUpTo(const WallDefinition& def, const std::vector<WallPeak>& peaks, size_t i) {
  if (def.bottomStartHeight != def.initialBottomStart) return false;
  const size_t upTo = i == 0 ? 1 : i;
  // Reads the removed marks of earlier peaks, which are final because FitPeakHeights works through
  // the list in order.
  for (size_t k = 0; k < upTo && k < peaks.size(); ++k)
    if (!peaks[k].removed) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Ridge lines and peaks.

void BuildRidgeLines(std::vector<RidgeLine>& ridges, const std::vector<CFitPolygon3D>& polygons) {
  ridges.clear();
  // Visits each pair once, so firstIndex is below secondIndex. Both are positions in polygons,
  // which must stay unchanged as long as the ridges are used.
  for (size_t i = 0; i < polygons.size(); ++i)
    for (size_t j = i + 1; j < polygons.size(); ++j) {
      const CFitPolygon3D& a = polygons[i];
      const CFitPolygon3D& b = polygons[j];
      if (a.minX > a.maxX || a.minY > a.maxY || b.minX > b.maxX || b.minY > b.maxY) continue;
      // Compares the bounding boxes before the costlier overlap test; boxes that merely touch are
      // refused.
      if (!(StrictlyBelow(b.minY, a.maxY) && StrictlyBelow(b.minX, a.maxX) && StrictlyBelow(a.minX, b.maxX) &&
            StrictlyBelow(a.minY, b.maxY)))
        continue;
      if (!a.OverlapsInPlan(b, 1e-5)) continue;
      Segment3D line;
      if (!a.PlanesMeetingLine(b, line, 1e-5)) continue;
      RidgeLine r;
      // The same line is clipped to each polygon separately, and a ridge is kept only if both
      // outlines cut it at two distinct points.
      r.lineOnFirst = r.lineOnSecond = YDLine2D(line.start.AsPoint2D(), line.end.AsPoint2D());
      r.firstIndex = i, r.secondIndex = j;
      if (ClipLineToPolygon(r.lineOnFirst, a) && ClipLineToPolygon(r.lineOnSecond, b))
        ridges.push_back(r);
    }
}

bool ClipLineToPolygon(YDLine2D& line, const CFitPolygon3D& polygon) {
  const auto& plan = polygon.GetPlan();
  // Copied before the loop because SetStart changes the line while its old direction is still
  // needed.
  const YDPoint2D a = line.GetStart(), b = line.GetEnd();
  bool haveStart = false;
  for (size_t i = 0; i < plan.size(); ++i) {
    const YDPoint2D& p = plan[i];
    const YDPoint2D& q = plan[(i + 1) % plan.size()];
    YDPoint2D x;
    if (!IntersectLines(a, b, p, q, x) || !IsPointOnSegment(x, p, q, 1e-5)) continue;
    if (!haveStart) {
      // The line counts as endless here, so the result can reach past its original ends. On
      // failure the start may already have been changed.
      line.SetStart(x), haveStart = true;
    } else if (x != line.GetStart()) {
      line.SetEnd(x);
      return true;
    }
  }
  return false;
}

double NearestSurfaceHeight(bool top, const YDPoint3D& p, double reference, const std::vector<CFitPolygon3D>& polygons) {
  // The height exactly 1 from the reference is a last resort, as in the surface searches:
  // downwards from 3, surfaces at 2 and 1 give 1.
  const double e = top ? reference + 1 : reference - 1;
  bool any = false;
  double best = 0;
  for (const CFitPolygon3D& poly : polygons) {
    if (top ? !(poly.maxZ >= reference - 1e-5) : !(poly.minZ <= reference + 1e-5)) continue;
    if (!poly.Covers(p.AsPoint2D(), 1e-5)) continue;
    const double h = poly.HeightAt(YDPoint3D(p.x, p.y, 0));
    // Surfaces level with the reference count in both directions, unlike in
    // FindBottomSurfaceHeight.
    if (top ? !(h >= reference - 1e-5) : !(h <= reference + 1e-5)) continue;
    if (!any) {
      best = h, any = true;
      continue;
    }
    const bool better = top ? h < best : h > best;
    if ((better && !IsRelativelyEqual(h, e, 1e-13)) ||
        (!(better && !IsRelativelyEqual(h, e, 1e-13)) && IsRelativelyEqual(best, e, 1e-5) &&
         !IsRelativelyEqual(h, e, 1e-13)))
      best = h;
  }
  // Returns 0 when no surface qualifies, which a caller cannot tell from a surface at height 0.
  return any ? best : 0;
}

void FindPeaks(bool top, double reference, double step, WallDefinition& def,
               const std::vector<CFitPolygon3D>& polygons, const std::vector<RidgeLine>& ridges) {
  auto add = [&](const YDPoint2D& at) {
    WallPeak peak;
    peak.SetOffsetFromPoint(at, def);
    if (top)
      def.AddTopPeak(peak);
    else
      def.AddBottomPeak(peak);
  };
  // Polygon edges give peaks on straight walls, and on round ones only when step or radius is
  // under 1e-5; other round walls get peaks from ridges alone.
  if (!def.isRound || !(step >= 1e-5 && def.radius >= 1e-5)) {
    for (const CFitPolygon3D& poly : polygons) {
      if (top ? !(poly.maxZ >= reference - 1e-5) : !(poly.minZ <= reference + 1e-5)) continue;
      const auto& plan = poly.GetPlan();
      for (size_t i = 0; i < plan.size(); ++i) {
        YDPoint2D x;
        if (!def.IntersectLine(plan[i], plan[(i + 1) % plan.size()], x)) continue;
        const double d = poly.HeightAt(YDPoint3D(x, 0));
        const double n = NearestSurfaceHeight(top, YDPoint3D(x, 0), reference, polygons);
        // An edge counts only if no other surface lies nearer to the wall there. Searching
        // upwards, an edge at 5 with another surface at 4 is hidden and gives no peak.
        if (top ? n >= d - 1e-5 : d + 1e-5 >= n) add(x);
      }
    }
  }
  for (const RidgeLine& r : ridges) {
    // The wall has to meet the ridge at the same point on both polygons' clipped stretches, so the
    // bend is there on both surfaces.
    YDPoint2D a, b;
    if (!def.IntersectLine(r.lineOnFirst.GetStart(), r.lineOnFirst.GetEnd(), a) ||
        !def.IntersectLine(r.lineOnSecond.GetStart(), r.lineOnSecond.GetEnd(), b) ||
        a != b)
      continue;
    // The first polygon's height is enough, because both planes have the same height along their
    // meeting line.
    const double e = polygons[size_t(r.firstIndex)].HeightAt(YDPoint3D(a, 0));
    if (top ? !(reference <= e + 1e-5) : !(reference >= e - 1e-5)) continue;
    const double n = NearestSurfaceHeight(top, YDPoint3D(a, 0), reference, polygons);
    if (top ? n >= e - 1e-5 : e + 1e-5 >= n) add(a);
  }
}

}  // namespace FitWalls
