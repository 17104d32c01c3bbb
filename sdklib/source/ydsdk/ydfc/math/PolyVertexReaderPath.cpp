// The host polygon reader: path lengths from vertex 1, nearest edges, edge
// zones and distances to the outline.
#include <algorithm>
#include <cmath>

#include "HostVectorOps.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/PlanVectors.h"
#include "ydfc/math/PolyVertexReader.h"

namespace YDFC::Math {
using namespace HostOps;

namespace {
bool SamePoint(const WorldPt& a, const WorldPt& b) { return FineEqual(a.x, b.x) && FineEqual(a.y, b.y); }
// cross of the unit vectors, as the plan-vector turn test measures it.
bool NotCounterClockwise(const WorldPt& a, const WorldPt& b) { return IsTurnClockwise(a, b); }
}  // namespace

// Path length from vertex 1 to vertex k + 1, since edge k ends there; k = 0 gives 0.
double PolyVertexReader::LengthUpTo(int32_t k) const {
  double s = 0;
  for (int32_t j = 1; j <= k; ++j) s += Length(GetEdgeVector(j));
  return s;
}

double PolyVertexReader::GetLength() const {
  if (fCount < 1) return 0;
  double s = LengthUpTo(fCount - 1);
  return fClosed ? s + Length(GetEdgeVector(fCount)) : s;
}

int16_t PolyVertexReader::FindNearestEdge(const WorldPt& pt, double& distance) const {
  double best = kNoResult;
  int16_t index = 1;
  for (int32_t i = 1; i <= fCount; ++i) {
    if (SamePoint(Read(i), Read(i + 1))) continue;
    WorldPt a = Sub(pt, Read(i));
    double t = ProjectOnEdge(a, i);
    double h = std::fabs(Dot(a, GetEdgeNormal(i)));
    // An edge can win only if the foot of pt falls on it, and on equal distance the lower index
    // stays. If none qualifies, the result is edge 1 with kNoResult as the distance.
    if (h < best && t >= 0 && t <= Length(GetEdgeVector(i))) {
      best = h;
      index = int16_t(i);
    }
  }
  distance = best;
  return index;
}
int16_t PolyVertexReader::FindNearestEdge(const WorldPt& pt) const {
  double distance;
  return FindNearestEdge(pt, distance);
}

double PolyVertexReader::LengthToPoint(const WorldPt& pt) const {
  if (fCount < 1) return 0;
  // On a closed outline vertex 1 counts as the end of the path, so it gives the full length and
  // not 0.
  if (fClosed && SamePoint(pt, Read(1))) return LengthUpTo(fCount - 1) + Length(GetEdgeVector(fCount));
  int16_t k = FindNearestEdge(pt);
  // A point off the path is measured at its foot on the edge. In the square (0, 0), (10, 0), (10,
  // 10), (0, 10), point (10, 4) lies on edge 2 and gives 10 + 4 = 14.
  return LengthUpTo(k - 1) + ProjectOnEdge(Sub(pt, Read(k)), k);
}

// A length beyond the end of the path runs on over the closing edge; the
// walk stops after one round and keeps the last edge.
int16_t PolyVertexReader::EdgeIndexAtLength(double length) const {
  if (fCount < 1) return 0;
  int32_t k = 1;
  double s = 0;
  // Equality goes on, so a length that ends on a vertex belongs to the edge starting there: with
  // edges of 10, length 10 gives edge 2. A negative length skips the loop and gives 0.
  while (length >= s && k <= fCount) {
    s += Length(GetEdgeVector(k));
    ++k;
  }
  return int16_t(std::min<int32_t>(k - 1, fCount));
}
WorldPt PolyVertexReader::PointAtLength(double length) const {
  if (fCount < 1) return Pt(0, 0);
  int32_t e = 1;
  double before = 0, s = Length(GetEdgeVector(1));
  if (length > 0)
    while (s < length && e < fCount) {
      ++e;
      before = s;
      s += Length(GetEdgeVector(e));
    }
  // length - before is what remains on edge e: length 14 on edges of 10 gives vertex 2 plus 4. A
  // length below 0 runs back along edge 1, one past the full round straight on along the last
  // edge.
  return Add(Read(e), Scale(Unit(GetEdgeVector(e)), length - before));
}
WorldPt PolyVertexReader::VectorBetweenLengths(double a, double b) const {
  if (!fHandle || !(a > 0) || !(a < b)) return Pt(0, 0);
  return Sub(PointAtLength(b), PointAtLength(a));
}
double PolyVertexReader::LengthForward(const WorldPt& p, const WorldPt& q) const {
  if (!fHandle) return 0;
  double d = LengthToPoint(q) - LengthToPoint(p);
  if (d > 0) return d;
  // On a closed outline a target behind p is reached over the seam: with a length of 40, p at 30
  // and q at 10 give -20 + 40 = 20. Equal points give a full round.
  return fClosed ? d + GetLength() : kNoResult;
}
double PolyVertexReader::LengthBackward(const WorldPt& p, const WorldPt& q) const {
  if (!fHandle) return 0;
  double d = LengthToPoint(q) - LengthToPoint(p);
  if (d < 0) return d;
  return fClosed ? d - GetLength() : -kNoResult;
}

WorldPt PolyVertexReader::VectorFromNearestEdgeStart(const WorldPt& pt) const {
  if (!fHandle) return Pt(0, 0);
  return Sub(pt, Read(FindNearestEdge(pt)));
}
double PolyVertexReader::DistanceToEdgeEnds(int32_t i, const WorldPt& pt) const {
  if (!fHandle || i < 1 || i > fCount) return kNoResult;
  return Length(Sub(pt, Read(i))) + Length(Sub(pt, Read(i == fCount ? 1 : i + 1)));
}
double PolyVertexReader::FindEdgeWithNearestEnds(const WorldPt& pt, int16_t& index) const {
  double best = kNoResult;
  index = 1;
  for (int32_t i = 1; i <= fCount; ++i) {
    double d = DistanceToEdgeEnds(i, pt);
    if (d <= best) {
      best = d;
      index = int16_t(i);
    }
  }
  return best;
}

bool PolyVertexReader::IsPointInEdgeZone(int32_t i, const WorldPt& pt) const {
  if (!fHandle || fCount < 1) return false;
  WorldPt A = Sub(pt, Read(i)), B = Sub(pt, Read(i + 1)), E = GetEdgeVector(i);
  // The zone of an edge is bounded at its ends by the miter directions; the turn test needs no
  // particular length, so 1 will do. They point left, so the other side uses them reversed.
  WorldPt O1 = GetOffsetVector(i, 1), O2 = GetOffsetVector(i + 1, 1);
  if (NotCounterClockwise(A, E)) return !NotCounterClockwise(A, O1) && NotCounterClockwise(B, O2);
  return NotCounterClockwise(A, Scale(O1, -1)) && !NotCounterClockwise(B, Scale(O2, -1));
}
double PolyVertexReader::FindNearestZoneEdge(const WorldPt& pt, int16_t& index) const {
  double best = kNoResult;
  for (int32_t i = 1; i <= fCount; ++i) {
    if (!IsPointInEdgeZone(i, pt)) continue;
    double c = Dot(Sub(pt, Read(i)), GetEdgeNormal(i));
    // The distance carries its side, positive to the left, so magnitudes are compared. Without a
    // matching zone, index is left as the caller set it.
    if (std::fabs(c) < std::fabs(best)) {
      best = c;
      index = int16_t(i);
    }
  }
  return best;
}
double PolyVertexReader::SignedZoneDistance(const WorldPt& pt) const {
  if (fCount < 1) return kNoResult;
  int16_t index = 0;
  return FindNearestZoneEdge(pt, index);
}

double PolyVertexReader::SignedDistance(const WorldPt& pt) const {
  if (!fHandle || fCount < 2) return kNoResult;
  const int32_t edges = fClosed ? fCount : fCount - 1;
  double best = kNoResult, side = 1;
  // Decides the sign on a closed outline, where inside is negative; an open one uses the side of
  // the nearest edge, negative to the left.
  bool inside = false;
  for (int32_t i = 1; i <= edges; ++i) {
    const WorldPt a = Read(i), b = Read(i < fCount ? i + 1 : 1);
    const WorldPt e = Sub(b, a);
    const double len2 = Dot(e, e);
    double t = len2 > 0 ? Dot(Sub(pt, a), e) / len2 : 0;
    // Clamping measures to the nearer end when the foot lies beyond the edge, so a point off a
    // corner still gets a distance, unlike in FindNearestEdge. An edge without length is measured
    // as a point.
    t = std::clamp(t, 0.0, 1.0);
    const double d = Length(Sub(pt, Add(a, Scale(e, t))));
    if (d < best) {
      best = d;
      side = e.x * (pt.y - a.y) - e.y * (pt.x - a.x) > 0 ? -1 : 1;
    }
    // Even-odd crossings of the ray from pt towards +x.
    if ((a.y > pt.y) != (b.y > pt.y) && pt.x < a.x + (pt.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  if (fClosed) return inside ? -best : best;
  return side * best;
}

double PolyVertexReader::DistanceToOutline(const WorldPt& pt) const {
  if (!fHandle || fCount <= 0) return kNoResult;
  double r = kNoResult;
  WorldPt prev = Read(1), cur = prev;
  for (int32_t i = 1; i <= fCount; ++i) {
    if (i < fCount)
      cur = Read(i + 1);
    else if (fClosed)
      cur = Read(1);
    WorldPt u = Unit(Sub(cur, prev));
    double t = Dot(Sub(pt, prev), u);
    WorldPt F = Add(prev, Scale(u, t));
    double w = Length(Sub(F, prev)), b = Length(Sub(F, cur)), L = Length(Sub(prev, cur));
    // The foot must lie between both ends or within 1e-5 of one. Otherwise the edge is passed
    // over, and r can stay kNoResult for a point off a corner.
    if (w < 1e-5 || b < 1e-5 || (b < L && w < L)) r = std::min(r, Length(Sub(pt, F)));
    prev = cur;
  }
  return r;
}

bool PolyVertexReader::IsPointOnOutline(const WorldPt& pt) const {
  int32_t last = fClosed ? fCount : fCount - 1;
  auto within = [](double v, double a, double b) {
    double lo = std::min(a, b), hi = std::max(a, b);
    return (v >= lo || FineEqual(v, lo)) && (v <= hi || FineEqual(v, hi));
  };
  for (int32_t i = 1; i <= last; ++i) {
    WorldPt a = Read(i), b = Read(i + 1);
    // The FineEqual slack matters for level and upright edges, whose box has no thickness.
    if (!within(pt.x, a.x, b.x) || !within(pt.y, a.y, b.y)) continue;
    WorldPt u = Unit(Sub(pt, a));
    double t = ProjectOnEdge(Sub(pt, a), i);
    if (Length(Sub(pt, Add(a, Scale(u, t)))) < 1) return true;
  }
  return false;
}

}  // namespace YDFC::Math
