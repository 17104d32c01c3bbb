// The host polygon reader: binding, vertices, edges, angles, fan area and
// centre, and miter vectors.
#include "ydfc/math/PolyVertexReader.h"

#include <cmath>

#include "HostRoutines.h"
#include "HostVectorOps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/PlanVectors.h"

namespace YDFC::Math {
using namespace HostOps;

namespace {
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kThreeHalfPi = 4.71238898038469;
// Not a zero vector: (-y, x) turned left and made unit.
WorldPt LeftNormal(const WorldPt& v) { return Unit(Pt(-v.y, v.x)); }
}  // namespace

WorldPt& NormalizedHostVector(const WorldPt& src, WorldPt& out) {
  out = Unit(src);
  return out;
}

// A null handle, a missing gSDK or an object type other than 5 and 8 returns before a member is
// set, so the reader stays unbound; later methods test fHandle or fCount for this.
PolyVertexReader::PolyVertexReader(CallBackBlock* callBack, KDObjectHandle handle) {
  int16_t type = handle && gSDK ? gSDK->GetObjectType(handle) : int16_t(0);
  if (type != 5 && type != 8) return;
  fHandle = handle;
  fCallBack = callBack;
  // The count is a cached copy. Code that adds or deletes vertices past this reader has to call
  // Refresh, or wrapping and loops use the old number.
  fCount = JD_GetPolyVertexCount(fCallBack, fHandle);
  fClosed = JD_GetPolyClosed(fCallBack, fHandle);
}

void PolyVertexReader::Refresh() { fCount = JD_GetPolyVertexCount(fCallBack, fHandle); }

// Brings an index into 1..fCount, so neighbours can be read across the seam. With four vertices, 5
// gives 1, 0 gives 4 and -1 gives 3; an empty outline gives 0.
int16_t PolyVertexReader::Wrap(int32_t k) const {
  if (fCount < 1) return 0;
  int32_t r = k % fCount;
  if (r < 1) r += fCount;
  return int16_t(r);
}

WorldPt PolyVertexReader::Read(int32_t i, bool unsetPreset) const {
  WorldPt p = unsetPreset ? Pt(kUnsetValue, kUnsetValue) : Pt(0, 0);
  if (!fHandle || fCount < 1) return p;
  int16_t type = 0;
  double radius = 0;
  JD_GetPolyVertex(fCallBack, fHandle, Wrap(i), &p, &type, &radius);
  return p;
}

WorldPt PolyVertexReader::GetVertex(int32_t i) const { return Read(i); }
// Edge i runs from vertex i to vertex i + 1, both wrapped, so edge fCount leads back to vertex 1,
// also on an open outline.
WorldPt PolyVertexReader::GetEdgeVector(int32_t i) const { return Sub(Read(i + 1, true), Read(i, true)); }
WorldPt PolyVertexReader::GetEdgeNormal(int32_t i) const {
  WorldPt e = GetEdgeVector(i);
  return WorldPt::IsZero(e) ? Pt(-e.y, e.x) : LeftNormal(e);
}
WorldPt PolyVertexReader::VectorFromVertex(int32_t i, const WorldPt& pt) const {
  return fHandle ? Sub(pt, Read(i)) : Pt(0, 0);
}
// Signed length of vec along edge i: below 0 lies before the edge's start, above the edge length
// beyond its end. Edge (3, 4) and vec (6, 8) give 10.
double PolyVertexReader::ProjectOnEdge(const WorldPt& vec, int32_t i) const {
  WorldPt e = GetEdgeVector(i);
  return Dot(vec, Unit(e));
}
bool PolyVertexReader::IsLeftTurnAt(int32_t i) const {
  // The dot product with the left normal of the incoming edge has the sign of the turn: (1, 0)
  // followed by (0, 1) gives 1. Going straight on gives 0, which is no left turn.
  return Dot(Unit(GetEdgeVector(i)), GetEdgeNormal(i - 1)) > 0;
}
bool PolyVertexReader::IsEdgeRatioBelow(int32_t i, double limit) const {
  if (!fHandle || !(0 < i && i < fCount - 1)) return false;
  double next = Length(GetEdgeVector(i + 1));
  return next != 0 && Length(GetEdgeVector(i)) / next < limit;
}

namespace {
bool SamePoint(const WorldPt& a, const WorldPt& b) { return FineEqual(a.x, b.x) && FineEqual(a.y, b.y); }
}  // namespace

bool PolyVertexReader::FindVertex(const WorldPt& pt, int16_t& index) const {
  for (int16_t k = 1; k < fCount; ++k)
    if (SamePoint(Read(k), pt)) {
      index = k;
      return true;
    }
  index = 0;
  return false;
}
bool PolyVertexReader::IsNotVertex(const WorldPt& pt) const {
  int16_t index;
  return !FindVertex(pt, index);
}
void PolyVertexReader::DrawOutline() const {
  for (int32_t k = 1; k < fCount; ++k) JD_DrawLine(fCallBack, Read(k), Read(k + 1));
  if (fClosed && fCount > 0) JD_DrawLine(fCallBack, Read(fCount), Read(1));
}

// Directions and angles.
double PolyVertexReader::GetEdgeSlopeRad(int32_t i) const {
  if (!fHandle || i < 1 || i > fCount) return 0;
  WorldPt e = GetEdgeVector(i);
  if (WorldPt::IsZero(e)) return 0;
  if (e.x == 0) return e.y > 0 ? kHalfPi : -kHalfPi;
  return std::atan(e.y / e.x);
}
double PolyVertexReader::GetEdgeDirectionRad(int32_t i) const {
  int16_t k = Wrap(i);
  if (!fHandle || k < 1 || k > fCount) return GetEdgeSlopeRad(k);
  WorldPt e = GetEdgeVector(k);
  if (WorldPt::IsZero(e)) return GetEdgeSlopeRad(k);
  if (e.x == 0) return e.y > 0 ? kHalfPi : kThreeHalfPi;
  if (e.y == 0) return e.x > 0 ? 0 : kPi;
  double slope = GetEdgeSlopeRad(k);
  // atan covers just the right half plane. Edge (1, -1) needs a full turn and becomes 7/4 pi;
  // edges to the left need half a turn, so (-1, 1) goes from -1/4 pi to 3/4 pi.
  if (e.x > 0) return e.y > 0 ? slope : slope + kTwoPi;
  return slope + kPi;
}
int16_t PolyVertexReader::GetEdgeQuadrant(int32_t i) const {
  if (!fHandle || i < 1 || i > fCount) return 0;
  WorldPt e = GetEdgeVector(i);
  if (WorldPt::IsZero(e)) return -1;
  if (e.x == 0) return e.y > 0 ? 90 : -90;
  if (e.y == 0) return e.x > 0 ? 0 : 180;
  if (e.x > 0) return e.y > 0 ? 1 : 4;
  return e.y > 0 ? 2 : 3;
}
double PolyVertexReader::GetVertexAngleRad(int32_t i) const {
  WorldPt incoming = GetEdgeVector(i < 2 ? fCount : i - 1);
  WorldPt a = Unit(Scale(incoming, -1));
  WorldPt b = GetEdgeVector(i);
  return std::acos(Dot(WorldPt::IsZero(b) ? b : Unit(b), a));
}
double PolyVertexReader::SumVertexAnglesDeg() const {
  auto signedAngle = [&](int32_t k) {
    double deg = GetVertexAngleRad(k) * kRadToDeg;
    return IsLeftTurnAt(k) ? deg : -deg;
  };
  double sum = 0;
  // The two ends of an open outline have no angle; a closed one adds them below. A
  // counter-clockwise square gives 4 * 90 = 360, a clockwise one -360.
  for (int32_t k = 2; k <= fCount - 1; ++k) sum += signedAngle(k);
  if (!fClosed) return sum;
  return sum + signedAngle(fCount) + signedAngle(1);
}

// Fan area and centre.
double PolyVertexReader::GetFanArea() const {
  if (fCount < 2) return 0;
  WorldPt v1 = Read(1);
  double sum = 0;
  for (int32_t k = 2; k <= fCount; ++k) sum += UnsignedTriangleArea2D(v1, Read(k), Read(k + 1));
  return std::fabs(sum);
}
WorldPt PolyVertexReader::GetFanCentroid() const {
  WorldPt v1 = Read(1), c;
  TriangleCentroidViaHost(c, fCallBack, v1, Read(2), Read(3));
  double A = UnsignedTriangleArea2D(v1, Read(2), Read(3));
  // c and A hold the centre and area of the fan so far. Each further triangle is merged in with
  // both areas as weights, so A may grow only after the merge.
  for (int32_t k = 3; k <= fCount - 1; ++k) {
    WorldPt vk = Read(k), vn = Read(k + 1), g;
    double a = UnsignedTriangleArea2D(v1, vk, vn);
    TriangleCentroidViaHost(g, fCallBack, v1, vk, vn);
    WorldPt weighted;
    PointAtRatio(weighted, A, c, a, g);
    c = weighted;
    A += a;
  }
  return c;
}

WorldPt PolyVertexReader::GetOffsetVector(int32_t i, double d) const {
  if (!fHandle || fCount < 1) return Pt(0, 0);
  int16_t k = Wrap(i);
  if (!fClosed && k == 1) return Scale(GetEdgeNormal(1), d);
  if (!fClosed && k == fCount) return Scale(GetEdgeNormal(fCount - 1), d);
  WorldPt a = Unit(GetEdgeVector(k - 1)), b = Unit(GetEdgeVector(k));
  double c = Dot(a, b);
  // Near a straight run b - a almost vanishes, and near a reversal cos(t / 2) does, so neither
  // gives a usable miter.
  if (std::fabs(c) > 0.999999) return Scale(GetEdgeNormal(k), d);
  double t = std::acos(c);
  WorldPt dir = Unit(IsLeftTurnAt(k) ? Sub(b, a) : Sub(a, b));
  // t is the turn between the edges. Dividing by cos(t / 2) lengthens the miter so that both edges
  // shift by d: a turn from (1, 0) to (0, 1) with d = 10 gives (-10, 10).
  return Scale(dir, d / std::cos(t * 0.5));
}

}  // namespace YDFC::Math
