/*
 * Works out where the outlets of an array go on or inside a path and hands each position to a
 * callback, creating no objects itself. ForEachArrayPosition picks one of three walks: a lattice
 * clipped to the polygon, equal steps along the path, or the path's own vertices. The lattice and
 * the stepped walk turn the mode and its value into a spacing before they visit anything. No state
 * is kept between calls, and the result is the number of positions visited.
 */
#include "outlet/OutletArray.h"

#include <algorithm>
#include <cmath>

#include "tools/PathGeometry.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

namespace {

// The relative tolerance keeps the last position of a walk: three steps of 10/3 may add up to
// slightly more than 10 and must still count as reaching 10.
bool NotAbove(double a, double b) { return a <= b || std::fabs(a - b) <= 1e-13 * std::max(std::fabs(a), std::fabs(b)); }
bool NearlyOne(double k) { return std::fabs(k - 1) <= 1e-13 * std::max(std::fabs(k), 1.0); }
double Frac(double x) { return x - std::floor(x); }

// A spacing that fits a whole number of times into an extent.
double BestFit(double extent, double start) {
  // Rounding the count up means the result never exceeds the spacing asked for: extent 10 with
  // start 3 gives 4 intervals of 2.5. An extent shorter than the spacing is one interval.
  if (start == 0) start = 1;
  return extent / std::max(1.0, std::ceil(extent / std::fabs(start)));
}

double DistanceToSegment(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // A segment without length has no direction to project on, so the distance to its first point is
  // taken.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Inside, or on an edge (ends included).
bool InsideOrOn(const YDPolygon2D& p, const YDPoint2D& pt) {
  const size_t n = p.GetVertexCount();
  // Edges are tested first because the crossing count below is ambiguous for a point on the
  // outline. The edge from the last vertex to the first is included even if the path is not
  // closed.
  for (size_t i = 0; i < n; ++i)
    if (DistanceToSegment(pt, p.GetVertexAt(i), p.GetVertexAt((i + 1) % n)) <= 1e-7) return true;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const YDPoint2D& a = p.GetVertexAt(i);
    const YDPoint2D& b = p.GetVertexAt(j);
    // The two y tests differ only if the edge spans pt.y, so horizontal edges are skipped and the
    // division never meets zero.
    if ((a.y > pt.y) != (b.y > pt.y) && pt.x < (b.x - a.x) * (pt.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

int32_t Grid(const SArrayInput& in, const ArrayCallback& visit) {
  const YDPolygon2D& path = in.path;
  const double area = std::fabs(path.GetSignedArea());
  if (area <= 1e-13) return 0;
  const YDPoint2D p0 = path.GetVertexAt(0);
  YDPoint2D u(1, 0);
  // The lattice follows the path's first edge; with massCreate, or if that edge has no length, it
  // stays on the x axis.
  if (!in.massCreate) {
    const YDPoint2D p1 = path.GetVertexAt(1);
    const double len = std::hypot(p1.x - p0.x, p1.y - p0.y);
    if (len > 0) u = YDPoint2D((p1.x - p0.x) / len, (p1.y - p0.y) / len);
  }
  const YDPoint2D n(-u.y, u.x);
  double minA = 1e300, maxA = -1e300, minB = 1e300, maxB = -1e300;
  for (size_t i = 0; i < path.GetVertexCount(); ++i) {
    const YDPoint2D& q = path.GetVertexAt(i);
    const double a = (q.x - p0.x) * u.x + (q.y - p0.y) * u.y, b = (q.x - p0.x) * n.x + (q.y - p0.y) * n.y;
    minA = std::min(minA, a), maxA = std::max(maxA, a), minB = std::min(minB, b), maxB = std::max(maxB, b);
  }
  double s = maxA - minA, t = maxB - minB;
  if (s == 0) s = std::sqrt(area);
  if (t == 0) t = s;
  double d = std::fabs(in.radius), v = std::fabs(in.strip ? in.length : in.radius);
  if (d == 0) d = s / 10;
  if (v == 0) v = t / 10;
  // The overlap percentage shortens a spacing of two radii: with radius 4, 0 gives 8, 50 gives 6
  // and 100 gives 4.
  const double k = in.value, l = 1 - k / 100;
  double along = 0, across = 0;
  switch (in.mode) {
    case kArrayOverlap: along = d * (1 + l), across = v * (1 + l); break;
    case kArrayFixed: along = across = k; break;
    case kArrayBestFitByDistance: along = BestFit(s, k), across = BestFit(t, k); break;
    case kArrayBestFitByOverlap: along = BestFit(s, d * (1 + l)), across = BestFit(t, v * (1 + l)); break;
    default: {
      // A count includes both ends, so 5 positions over an extent of 20 make 4 gaps of 5.
      const double count = k <= 1 || NearlyOne(k) ? 1 : k - 1;
      along = s / count, across = t / count;
      break;
    }
  }
  along = std::fabs(along), across = std::fabs(across);
  if (along == 0) along = s / 10;
  if (across == 0) across = t / 10;
  const bool triangular = in.placement == kPlaceTriangular;
  double rowStep = across;
  if (triangular) {
    // Rows move closer so that neighbours in adjacent rows are across apart on the slant: 4 by 4
    // gives rows about 3.46 apart. If across is no more than half of along, no such triangle
    // exists and the row step stays across.
    const double h2 = across * across - along * along / 4;
    if (h2 > 0) rowStep = std::sqrt(h2);
  }
  const double a0 = minA - along, a1 = maxA + along, b0 = minB - across, b1 = maxB + 2 * across;
  const double rx = in.reference.x - p0.x, ry = in.reference.y - p0.y;
  const YDPoint2D h(Frac((rx - a0) / along) * along, Frac((ry - b0) / across) * across);
  const double stripShift = in.stripFromFarEnd ? std::fabs(in.radius) : 0;
  int32_t used = 0;
  for (int64_t j = 0; NotAbove(b0 + double(j) * rowStep, b1); ++j) {
    const double shift = triangular && (j % 2) ? along / 2 : 0;
    for (int64_t i = 0; NotAbove(a0 + double(i) * along, a1); ++i) {
      const double a = a0 + double(i) * along + shift + stripShift, b = b0 + double(j) * rowStep;
      const YDPoint2D at(p0.x + u.x * a + n.x * b + h.x, p0.y + u.y * a + n.y * b + h.y);
      if (!InsideOrOn(path, at)) continue;
      visit(at, false, YDPoint2D(0, 0));
      // The position that exceeds the limit has already been visited, so the result can be
      // kMaxArrayPoints + 1.
      if (++used > kMaxArrayPoints) return used;
    }
  }
  return used;
}

int32_t Along(const SArrayInput& in, const ArrayCallback& visit) {
  const YDPolygon2D& path = in.path;
  const size_t count = path.GetVertexCount();
  if (count < 2) return 0;
  double total = path.GetLength();
  // A closed path of two vertices runs out and back over the same line; half its length covers it
  // once.
  if ((in.placement == kPlaceRectangular || in.placement == kPlaceTriangular) && path.IsClosed()) total /= 2;
  if (total <= 0) return 0;
  const YDPoint2D& first = path.GetVertexAt(0);
  const YDPoint2D& last = path.GetVertexAt(count - 1);
  const bool atStart = in.reference.IsNear(first, 1e-7);
  const bool atEnd = !atStart && in.reference.IsNear(last, 1e-7);
  const double s = atStart ? 0 : atEnd ? total : std::clamp(path.GetLengthToPoint(in.reference, 1e-7), 0.0, total);
  const double k = in.value, l = 1 - k / 100, d = std::fabs(in.radius);
  double step = 0;
  switch (in.mode) {
    case kArrayOverlap: step = d * (1 + l); break;
    case kArrayFixed: step = k; break;
    case kArrayBestFitByDistance: step = BestFit(total, k); break;
    case kArrayBestFitByOverlap: step = BestFit(total, d * (1 + l)); break;
    default: {
      const bool one = k <= 1 || NearlyOne(k);
      if (atStart || atEnd) {
        step = one ? total : total / (k - 1);
      } else {
        // With the reference inside the path, each side gets its share of the count and the
        // smaller spacing wins. For total 10, count 5 and reference at 3, the sides give 3 and
        // 7/3; 7/3 puts positions at about 0.67, 3, 5.33, 7.67 and 10.
        const double before = std::floor(s / total * k);
        const double afterCount = std::floor((total - s) / total * k);
        const double after = afterCount > 0 ? (total - s) / afterCount : 0;
        step = before > 0 ? s / before : after;
        if (before > 0 && after > 0 && after < step) step = after;
      }
      break;
    }
  }
  step = std::fabs(step);
  // A zero step would never advance the walk.
  if (step == 0) step = total / 10;
  // Starting at the remainder puts a position on the reference: s 7 with step 3 starts at 1, then
  // 4, then 7.
  double at = atStart ? 0 : (s / step - std::floor(s / step)) * step;
  if (atEnd && NearlyOne(k)) at = step;
  // Strips start every segment afresh: a position past a corner is dropped
  // and the walk goes on just past the vertex that begins its segment.
  const bool strips = in.strip;
  ptrdiff_t lastSegment = -1;
  int32_t used = 0, steps = 0;
  // The walk stops once its step counter has passed the limit: at most
  // two steps more than the limit.
  for (; NotAbove(at, total); at += step) {
    if (steps++ > kMaxArrayPoints + 1) break;
    if (in.mode == kArrayByCount && used >= int32_t(std::max(1.0, k))) break;
    YDPoint2D point, normal;
    ptrdiff_t segment = -1;
    if (!path.PointAndNormalAtDistance(std::min(at, total), point, normal, &segment)) continue;
    if (strips && lastSegment >= 0 && segment > lastSegment && size_t(segment) < count) {
      lastSegment = segment;
      // The loop adds step again before the next pass, so it is taken off here. The small excess
      // makes the next lookup land on the new segment, and lastSegment, already updated, keeps it
      // from being dropped again.
      at = path.GetLengthBetween(0, size_t(segment)) + 2e-7 - step;
      continue;
    }
    lastSegment = segment;
    visit(point, false, normal);
    ++used;
  }
  return used;
}

int32_t Vertices(const SArrayInput& in, const ArrayCallback& visit) {
  const YDPolygon2D& path = in.path;
  const size_t n = path.GetVertexCount();
  YDPolygon2D flat;
  // Filled only for paths with curves; only vertices that are not corners read it.
  if (path.HasCurveVertices()) Tools::FlattenedCopy(flat, path);
  int32_t used = 0;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& p = path.GetVertexAt(i);
    // Of coincident neighbours only the last gets an outlet. The first vertex is compared with the
    // last one, so a path that repeats its start point at the end is not given two there.
    if (n > 1 && p.IsNear(path.GetVertexAt(i == 0 ? n - 1 : i - 1), 1e-7)) continue;
    // A curve's control point lies off the path: its outlet goes to the
    // nearest point of the path.
    YDPoint2D on = p;
    if (path.GetVertexType(i) != YDFC::Math::kVertexCorner) {
      double distance = 0;
      int32_t segment = 0;
      flat.ClosestPointOnPath(on, p, distance, segment);
    }
    // The normal is perpendicular to the line joining both neighbours, which averages the
    // direction at a corner. An end of an open path stands in for its own absent neighbour.
    // Neighbours at (0,0) and (4,0) give (0,1); coincident ones give a zero normal.
    const YDPoint2D& prev = path.GetVertexAt(i == 0 ? (path.IsClosed() ? n - 1 : 0) : i - 1);
    const YDPoint2D& next = path.GetVertexAt(i + 1 < n ? i + 1 : (path.IsClosed() ? 0 : n - 1));
    double dx = next.x - prev.x, dy = next.y - prev.y, len = std::hypot(dx, dy);
    visit(on, false, len > 0 ? YDPoint2D(-dy / len, dx / len) : YDPoint2D(0, 0));
    ++used;
  }
  return used;
}

}  // namespace

int32_t ForEachArrayPosition(const SArrayInput& input, const ArrayCallback& visit) {
  switch (input.placement) {
    case kPlaceAtVertices: return Vertices(input, visit);
    case kPlaceAlongPath: return Along(input, visit);
    default:
      // An area needs at least three vertices; with fewer, the grid placements fall back to steps
      // along the line.
      if (input.path.GetVertexCount() > 2) return Grid(input, visit);
      return Along(input, visit);
  }
}

}  // namespace Irrigation::Extensions
