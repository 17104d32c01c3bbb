// The height clamp. Each iteration rescans from the first segment and does
// one thing: insert one crossing (moving that segment's end onto the limit)
// or run the first pass that changes anything.
#include "kx/kxwp3clip.h"

#include <cmath>

#include "TXString.h"
#include "kx/kxdebug.h"
#include "kx/kxgeom2d.h"
#include "kx/kxnumeric.h"

namespace {

// Height tests in the clamp go through this tolerance, so a point nearly on a limit counts as on
// it and is neither cut nor capped again.
bool Eq(double a, double b) { return kx_is_equal(a, b); }
// The marker that wp3_point_at_z hands back when the segment has no point at the wanted height.
WorldPt3 Undefined3() { return WorldPt3{-9876, -9876, -9876}; }

// Strictly between the heights of the two ends, tolerance on both ends.
bool StrictlyInside(double h, double a, double b) {
  // With ends 5 and 1, h = 3 passes, while h = 5 or h = 1 fails. An end already moved onto a limit
  // therefore never yields a second crossing there, which lets the main loop come to rest.
  double hi = a > b ? a : b, lo = a > b ? b : a;
  return !Eq(h, hi) && h < hi && !Eq(h, lo) && h > lo;
}

// Only ever raises changed, so several calls can share one flag. A move below 1e-10 is still
// written but does not count, otherwise rounding noise could keep the main loop running.
void SetZ(WorldPt3& p, double z, bool& changed) {
  if (std::fabs(p.z - z) >= 1e-10) changed = true;
  p.z = z;
}

// The end runs beyond the limit; above: the runs higher than it.
void CapEnds(WorldPt3* pts, int32_t n, double limit, bool above, bool& changed) {
  if (!pts || n <= 0 || !kx_is_defined(limit)) return;
  // A point within tolerance of the limit counts as inside, so it can serve as the anchor next to
  // a run.
  auto beyond = [&](const WorldPt3& p) { return !Eq(p.z, limit) && (above ? p.z > limit : p.z < limit); };
  int32_t firstIn = -1, lastIn = -1;
  for (int32_t i = 0; i < n; ++i)
    if (!beyond(pts[i])) {
      firstIn = i;
      break;
    }
  for (int32_t i = n - 1; i >= 0; --i)
    if (!beyond(pts[i])) {
      lastIn = i;
      break;
    }
  // No point is within the limit, so the whole line is pressed flat onto it.
  if (firstIn < 0) {
    for (int32_t i = 0; i < n; ++i) SetZ(pts[i], limit, changed);
    return;
  }
  // A leading run moves only when the first inside point already sits on the limit, as it does
  // once the crossings are inserted. With an upper limit of 3, the heights 5, 4, 3, 2 become 3, 3,
  // 3, 2.
  if (Eq(pts[firstIn].z, limit))
    for (int32_t i = 0; i < firstIn; ++i) SetZ(pts[i], limit, changed);
  if (Eq(pts[lastIn].z, limit) && lastIn != n - 1)
    for (int32_t i = lastIn + 1; i < n; ++i) SetZ(pts[i], limit, changed);
}

// Looks for two points on h with others between them and presses those onto h unless one lies on
// the permitted side. With h = 0 as lower limit, 0, -1, -2, 0 becomes four zeros, while 0, 4, 0
// stays.
void FlattenPass(WorldPt3* pts, int32_t n, double h, bool lowerLimit, bool& changed) {
  int32_t mark = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (!Eq(pts[i].z, h)) continue;
    // Neighbouring points on h enclose nothing, so the mark just moves forward.
    if (mark < 0 || i == mark + 1) {
      mark = i;
      continue;
    }
    bool flat = true;
    for (int32_t k = mark + 1; k < i; ++k)
      if (lowerLimit ? pts[k].z > h : pts[k].z < h) flat = false;
    if (flat) {
      for (int32_t k = mark + 1; k < i; ++k) pts[k].z = h;
      // At least one point lies between and none of them is on h, or it would have closed the pair
      // earlier, so this is a real change.
      changed = true;
    }
    mark = -1;
  }
}

// One iteration on points with count n; insert(k, p) inserts after k.
template <class Insert>
bool Iterate(WorldPt3* pts, int32_t n, bool useMin, bool useMax, double zMin, double zMax, Insert insert) {
  for (int32_t k = 0; k + 1 < n; ++k) {
    double z1 = pts[k].z, z2 = pts[k + 1].z;
    if (Eq(z1, z2)) continue;
    // Index of the end that lies outside the limit; it stays negative when the segment crosses
    // neither.
    int32_t end = -1;
    double limit = 0;
    if (z1 > z2) {
      // The lower limit goes first; the upper waits for the next scan. With limits 2 and 4, a
      // segment from 5 to 1 becomes 5, 2, 2 and then 4, 4, 2, 2.
      if (useMin && StrictlyInside(zMin, z1, z2))
        end = k + 1, limit = zMin;
      else if (useMax && StrictlyInside(zMax, z1, z2))
        end = k, limit = zMax;
    } else {
      if (useMin && StrictlyInside(zMin, z1, z2))
        end = k, limit = zMin;
      else if (useMax && StrictlyInside(zMax, z1, z2))
        end = k + 1, limit = zMax;
    }
    if (end < 0) continue;
    // The cut must be computed before the end moves, because it interpolates between the original
    // heights.
    WorldPt3 cut = wp3_point_at_z(pts[k], pts[k + 1], limit);
    pts[end].z = limit;
    // Insertion shifts the points and may reallocate them, so pts is not used after this and the
    // caller starts a new scan.
    insert(k, cut);
    return true;
  }
  return false;
}

}  // namespace

WorldPt3 wp3_point_at_z(const WorldPt3& a, const WorldPt3& b, double z) {
  WorldPt3 r = Undefined3();
  if (Eq(a.z, b.z)) {
    if (Eq(z, a.z)) r = WorldPt3{(a.x + b.x) / 2, (a.y + b.y) / 2, z};
    return r;
  }
  // Sorting the ends by height makes the result independent of the segment's direction.
  const WorldPt3& low = a.z < b.z ? a : b;
  const WorldPt3& high = a.z < b.z ? b : a;
  // For heights 2 and 6 and z = 3, t is 0.25: a quarter of the high end plus three quarters of the
  // low one.
  double t = (z - low.z) / (high.z - low.z);
  // Near an end that very point is returned, so the insert functions recognise it as a duplicate.
  if (std::fabs(t) < 1e-10) return low;
  if (std::fabs(t - 1) < 1e-10) return high;
  if (t < 0 || t > 1) return r;
  return WorldPt3{t * high.x + (1 - t) * low.x, t * high.y + (1 - t) * low.y, z};
}

// Leaves points and count alone when the buffer is full or p equals one of its two future
// neighbours. An i of -1 or less inserts at the front, one past the end appends.
void wp3_array_insert_after(WorldPt3* points, int32_t& count, int32_t capacity, int32_t i, const WorldPt3& p) {
  if (!points || count < 0 || count >= capacity) return;
  if (i >= 0 && i < count && kx_points_equal_1e10(p, points[i])) return;
  if (i + 1 >= 0 && i + 1 < count && kx_points_equal_1e10(p, points[i + 1])) return;
  int32_t at = i + 1 > 0 ? i + 1 : 0;
  if (at > count) at = count;
  // Shifts from the back so that no point is overwritten before it is copied.
  for (int32_t k = count; k > at; --k) points[k] = points[k - 1];
  points[at] = p;
  ++count;
}

void wp3_array_insert_after(wp3_array& points, int32_t i, const WorldPt3& p) {
  int32_t n = int32_t(points.size());
  if (i >= 0 && i < n && kx_points_equal_1e10(p, points[size_t(i)])) return;
  if (i + 1 >= 0 && i + 1 < n && kx_points_equal_1e10(p, points[size_t(i + 1)])) return;
  int32_t at = i + 1 > 0 ? i + 1 : 0;
  if (at > n) at = n;
  // May move the storage, so pointers taken from points.data() before the call must be fetched
  // again.
  points.insert(points.begin() + at, p);
}

void wp3_array_cap_ends_above(WorldPt3* points, int32_t count, double zMax, bool& changed) {
  CapEnds(points, count, zMax, true, changed);
}
void wp3_array_cap_ends_above(wp3_array& points, double zMax, bool& changed) {
  CapEnds(points.data(), int32_t(points.size()), zMax, true, changed);
}
void wp3_array_lift_ends_below(WorldPt3* points, int32_t count, double zMin, bool& changed) {
  CapEnds(points, count, zMin, false, changed);
}
void wp3_array_lift_ends_below(wp3_array& points, double zMin, bool& changed) {
  CapEnds(points.data(), int32_t(points.size()), zMin, false, changed);
}
void wp3_array_flatten_between(WorldPt3* points, int32_t count, double zMin, double zMax, bool& changed) {
  if (!points || count <= 0) return;
  if (kx_is_defined(zMin)) FlattenPass(points, count, zMin, true, changed);
  if (kx_is_defined(zMax)) FlattenPass(points, count, zMax, false, changed);
}
void wp3_array_flatten_between(wp3_array& points, double zMin, double zMax, bool& changed) {
  wp3_array_flatten_between(points.data(), int32_t(points.size()), zMin, zMax, changed);
}

namespace {

// The main loop over any storage: view() gives (pointer, count), insert(k,
// p) inserts after k, full() ends the run once the buffer is full.
template <class View, class Insert, class Full>
void ClampLoop(double zMin, double zMax, View view, Insert insert, Full full) {
  // An undefined limit switches its side off.
  bool useMin = kx_is_defined(zMin), useMax = kx_is_defined(zMax);
  for (int iteration = 1;; ++iteration) {
    WorldPt3* pts = nullptr;
    int32_t n = 0;
    // Fetched anew in each iteration because an insertion changes the count and possibly the
    // address.
    view(pts, n);
    bool changed = Iterate(pts, n, useMin, useMax, zMin, zMax, insert);
    if (!changed) {
      view(pts, n);
      // The passes wait until no crossing is left, since CapEnds relies on points that sit on the
      // limit. Each later pass runs only if the one before changed nothing.
      if (useMax) wp3_array_cap_ends_above(pts, n, zMax, changed);
      if (!changed && useMin) wp3_array_lift_ends_below(pts, n, zMin, changed);
      if (!changed && useMin && useMax) wp3_array_flatten_between(pts, n, zMin, zMax, changed);
    }
    // Upper bound on the work; the points stay as the last iteration left them.
    if (iteration >= 5000) {
      kx_debug_trace(TXString("wp3_array_clippen_an_z: Endlosschleife...\n"));
      return;
    }
    if (!changed || full()) return;
  }
}

}  // namespace

void wp3_array_clippen_an_z(wp3_array& points, double zMin, double zMax) {
  ClampLoop(
      zMin, zMax,
      [&](WorldPt3*& p, int32_t& n) {
        p = points.data();
        n = int32_t(points.size());
      },
      [&](int32_t k, const WorldPt3& p) { wp3_array_insert_after(points, k, p); }, [] { return false; });
}

// count is both input and output: the lambdas hold it by reference, so each view sees the points
// inserted so far. Spare capacity bounds how many crossings can be added.
void wp3_array_clippen_an_z(WorldPt3* points, int32_t& count, int32_t capacity, double zMin, double zMax) {
  if (!points || count < 0 || count > capacity) return;
  ClampLoop(
      zMin, zMax,
      [&](WorldPt3*& p, int32_t& n) {
        p = points;
        n = count;
      },
      [&](int32_t k, const WorldPt3& p) { wp3_array_insert_after(points, count, capacity, k, p); },
      [&] { return count >= capacity; });
}
