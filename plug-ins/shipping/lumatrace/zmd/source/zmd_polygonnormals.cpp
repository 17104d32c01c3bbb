// Corner normals of polygon meshes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/BaseSelect.h"
#include "tessera/Memory.h"
#include "tessera/PolygonNormals.h"

namespace Tessera {
namespace {

// Computes one normal per polygon and, from these, one normal per polygon corner, either fully
// smoothed or smoothed up to an angle limit and marked break sides. Corners are numbered 4 *
// polygon + k throughout, so a triangle leaves its fourth slot unused. Face normals come first,
// because both corner routines take them as input. The angle routine also builds a table of the
// corners at each point and walks it from neighbour to neighbour. Result arrays are allocated here
// and belong to the caller.
Vector32 Sub(const Vector32& a, const Vector32& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector32 Add(const Vector32& a, const Vector32& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector32 Cross(const Vector32& a, const Vector32& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vector32& a, const Vector32& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector32 ToSingle(const Vector& v) { return {float(v.x), float(v.y), float(v.z)}; }

// The four-wide path: single-precision sums, the root in double.
Vector32 NormalizeBlock(const Vector32& v) {
  const float squares = v.x * v.x + v.y * v.y + v.z * v.z;
  const float length = float(std::sqrt(double(squares)));
  // The negated test also catches a length that is not a number, which a plain comparison with
  // zero would let through to the division.
  if (!(length > 0)) return {0, 0, 0};
  return {v.x / length, v.y / length, v.z / length};
}

Vector NormalizeDouble(const Vector& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length == 0) return Vector(0, 0, 0);
  const double r = 1.0 / length;
  return Vector(v.x * r, v.y * r, v.z * r);
}

// A triangle is stored with its third point repeated as the fourth.
bool IsQuad(const CPolygon& p) { return p.c != p.d; }

// All four indices can be tested for triangles too, since the fourth repeats the third.
bool NamesKnownPoints(const CPolygon& p, int32_t pointCount) {
  auto in = [pointCount](int32_t i) { return i >= 0 && i < pointCount; };
  return in(p.a) && in(p.b) && in(p.c) && in(p.d);
}

// Requires all corners to be different points, so a polygon appears at most once among the corners
// of a point. The pair c and d needs no test, because equal values make it a triangle.
bool Usable(const CPolygon& p) {
  if (p.a == p.b || p.a == p.c || p.b == p.c) return false;
  return !IsQuad(p) || (p.d != p.a && p.d != p.b);
}

int32_t CornerPoint(const CPolygon& p, int32_t k) {
  switch (k) {
    case 0: return p.a;
    case 1: return p.b;
    case 2: return p.c;
    default: return p.d;
  }
}

// Adds one less than the corner count to step back without a negative remainder. From corner 0
// this gives 3 in a quad and 2 in a triangle.
int32_t PrevCorner(const CPolygon& p, int32_t k) { return IsQuad(p) ? (k + 3) % 4 : (k + 2) % 3; }
int32_t NextCorner(const CPolygon& p, int32_t k) { return IsQuad(p) ? (k + 1) % 4 : (k + 1) % 3; }
// A triangle's closing side (c back to a) is side 3.
int32_t SideNumber(const CPolygon& p, int32_t side) { return (!IsQuad(p) && side == 2) ? 3 : side; }

// The old contents are not carried over; a larger block starts cleared. The old block is freed
// only once the new one exists, so a failure leaves block and capacity unchanged.
template <typename T>
bool Grow(T** block, int32_t* capacity, int32_t needed) {
  if (needed <= *capacity) return true;
  T* fresh = static_cast<T*>(AllocMemClear(int64_t(needed) * int64_t(sizeof(T))));
  if (!fresh) return false;
  if (*block) FreeMem(*block);
  *block = fresh;
  *capacity = needed;
  return true;
}

}  // namespace

Vector32 Vector32::GetNormalized(const Vector32& v) {
  const float length = float(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z));
  if (length == 0) return {0, 0, 0};
  return {v.x / length, v.y / length, v.z / length};
}

Vector32* CalcFaceNormals(const Vector* points, int32_t pointCount, const CPolygon* polygons, int32_t count) {
  if (count < 1 || !polygons || (!points && pointCount > 0)) return nullptr;
  auto* out = static_cast<Vector32*>(AllocMemClear(int64_t(count + 1) * int64_t(sizeof(Vector32))));
  if (!out) return nullptr;
  int32_t i = 0;
  // Full groups of four are computed in single precision, the remaining up to three polygons in
  // double. With 6 polygons, 0 to 3 take this path and 4 and 5 the loop below. The same polygon
  // can thus get slightly different last digits depending on its position.
  for (; i + 4 <= count; i += 4) {
    bool anyQuad = false;
    for (int32_t j = 0; j < 4; ++j) anyQuad = anyQuad || IsQuad(polygons[i + j]);
    for (int32_t j = 0; j < 4; ++j) {
      const CPolygon& p = polygons[i + j];
      if (!NamesKnownPoints(p, pointCount)) {
        out[i + j] = {0, 0, 0};
        continue;
      }
      const Vector32 a = ToSingle(points[p.a]), b = ToSingle(points[p.b]), c = ToSingle(points[p.c]);
      const Vector32 t1 = NormalizeBlock(Cross(Sub(b, a), Sub(c, a)));
      // One quad in the group sends its triangles through the second normalisation as well, with a
      // zero second normal. This can change their last digits, so the shortcut holds only for
      // groups made up of triangles.
      if (!anyQuad) {
        out[i + j] = t1;
        continue;
      }
      Vector32 t2{0, 0, 0};
      if (IsQuad(p)) t2 = NormalizeBlock(Cross(Sub(c, a), Sub(ToSingle(points[p.d]), a)));
      out[i + j] = NormalizeBlock(Add(t1, t2));
    }
  }
  for (; i < count; ++i) {
    const CPolygon& p = polygons[i];
    // The array was allocated cleared, so a polygon with an invalid index keeps a zero normal.
    if (!NamesKnownPoints(p, pointCount)) continue;
    const Vector a = points[p.a], b = points[p.b], c = points[p.c];
    Vector n = NormalizeDouble(Tessera::Cross(b - a, c - a));
    // A quad is split along a to c. Both triangle normals have unit length before they are added,
    // so the larger triangle gets no more weight.
    if (IsQuad(p)) n = NormalizeDouble(n + NormalizeDouble(Tessera::Cross(c - a, points[p.d] - a)));
    out[i] = ToSingle(n);
  }
  return out;
}

// Sorts the corners by point with a counting sort. start must come in zeroed with pointCount + 1
// elements, and corners needs room for four per polygon. Afterwards the corners of point q lie
// from start[q] + 1 to start[q + 1] inclusive. Polygons with repeated or invalid points are left
// out.
void BuildPointCorners(int32_t* start, int32_t* corners, int32_t pointCount, const CPolygon* polygons,
                       int32_t polygonCount) {
  for (int32_t i = 0; i < polygonCount; ++i) {
    const CPolygon& p = polygons[i];
    if (!Usable(p) || !NamesKnownPoints(p, pointCount)) continue;
    const int32_t n = IsQuad(p) ? 4 : 3;
    for (int32_t k = 0; k < n; ++k) ++start[CornerPoint(p, k)];
  }
  int32_t sum = 0;
  for (int32_t q = 0; q < pointCount; ++q) {
    sum += start[q];
    // Turns counts into the last index of each point. Counts 2 and 1 become 1 and 2, with 2 in the
    // extra element. The fill below lowers them to -1 and 1, so point 0 owns indices 0 to 1 and
    // point 1 owns index 2.
    start[q] = sum - 1;
  }
  start[pointCount] = pointCount > 0 ? start[pointCount - 1] : -1;
  for (int32_t i = 0; i < polygonCount; ++i) {
    const CPolygon& p = polygons[i];
    // Must be the same condition as in the counting loop, or the fill would run outside the range
    // counted for a point.
    if (!Usable(p) || !NamesKnownPoints(p, pointCount)) continue;
    const int32_t n = IsQuad(p) ? 4 : 3;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t point = CornerPoint(p, k);
      corners[start[point]] = 4 * i + k;
      --start[point];
    }
  }
}

// Adds up the unit normals of all polygons at a point without weighting by area or angle,
// normalises the sum and hands it to each corner there. Corners of polygons with invalid indices
// and the fourth slot of triangles stay zero.
Vector32* CalcSmoothNormals(int32_t pointCount, const CPolygon* polygons, int32_t polygonCount,
                            const Vector32* faceNormals) {
  if (polygonCount < 1) return nullptr;
  auto* out = static_cast<Vector32*>(AllocMemClear(int64_t(polygonCount) * 4 * int64_t(sizeof(Vector32))));
  // At least one element is requested, so that null means a failed allocation even when there are
  // no points.
  auto* pointNormals = static_cast<Vector32*>(AllocMemClear(int64_t(std::max(pointCount, 1)) * int64_t(sizeof(Vector32))));
  if (!out || !pointNormals) {
    if (out) FreeMem(out);
    if (pointNormals) FreeMem(pointNormals);
    return nullptr;
  }
  for (int32_t i = 0; i < polygonCount; ++i) {
    const CPolygon& p = polygons[i];
    if (!NamesKnownPoints(p, pointCount)) continue;
    const int32_t n = IsQuad(p) ? 4 : 3;
    for (int32_t k = 0; k < n; ++k) {
      Vector32& v = pointNormals[CornerPoint(p, k)];
      v = Add(v, faceNormals[i]);
    }
  }
  for (int32_t q = 0; q < pointCount; ++q) pointNormals[q] = Vector32::GetNormalized(pointNormals[q]);
  for (int32_t i = 0; i < polygonCount; ++i) {
    const CPolygon& p = polygons[i];
    if (!NamesKnownPoints(p, pointCount)) continue;
    const int32_t n = IsQuad(p) ? 4 : 3;
    for (int32_t k = 0; k < n; ++k) out[4 * i + k] = pointNormals[CornerPoint(p, k)];
  }
  FreeMem(pointNormals);
  return out;
}

// Splits the corners at each point into groups joined across shared sides, and gives every group
// its own normal. A side joins two polygons only if it is not marked in breaks and the cosine
// between their normals is above limitCosine. Breaks are numbered 4 * polygon + side, and a null
// selection means there are none.
Vector32* CalcAngleNormals(int32_t pointCount, const CPolygon* polygons, int32_t polygonCount,
                           const Vector32* faceNormals, float limitCosine, const BaseSelect* breaks) {
  if (polygonCount < 1 || pointCount < 0) return nullptr;
  auto* out = static_cast<Vector32*>(AllocMemClear(int64_t(polygonCount) * 4 * int64_t(sizeof(Vector32))));
  auto* start = static_cast<int32_t*>(AllocMemClear(int64_t(pointCount + 1) * 4));
  auto* corners = static_cast<int32_t*>(AllocMemClear(int64_t(polygonCount) * 4 * 4));
  uint8_t* broken = breaks ? breaks->ToArray(4 * polygonCount) : nullptr;
  auto release = [&] {
    if (start) FreeMem(start);
    if (corners) FreeMem(corners);
    if (broken) FreeMem(broken);
  };
  // A null break array is fine when no selection was given, but a failure when there was one.
  if (!out || !start || !corners || (breaks && !broken)) {
    release();
    if (out) FreeMem(out);
    return nullptr;
  }
  BuildPointCorners(start, corners, pointCount, polygons, polygonCount);
  auto isBreak = [&](int32_t polygon, int32_t side) {
    return broken && broken[4 * polygon + SideNumber(polygons[polygon], side)] != 0;
  };
  uint8_t* visited = nullptr;
  int32_t* group = nullptr;
  int32_t visitedCap = 0, groupCap = 0;
  for (int32_t q = 0; q < pointCount; ++q) {
    const int32_t first = start[q] + 1, last = start[q + 1];
    const int32_t m = last - first + 1;
    if (m <= 0) continue;
    // A corner alone at its point takes the face normal directly; dividing by 4 drops the corner
    // part of the number.
    if (m == 1) {
      const int32_t corner = corners[first];
      out[corner] = faceNormals[corner / 4];
      continue;
    }
    if (!Grow(&visited, &visitedCap, m + 5) || !Grow(&group, &groupCap, m + 5)) break;
    // The blocks are shared by all points, so the marks of the previous point must be cleared.
    std::memset(visited, 0, size_t(m));
    // Each corner not yet in a group starts a new one, so every corner of the point ends up in
    // exactly one group.
    for (int32_t seedAt = 0; seedAt < m; ++seedAt) {
      if (visited[seedAt]) continue;
      visited[seedAt] = 1;
      const int32_t seed = corners[first + seedAt];
      int32_t groupSize = 0;
      group[groupSize++] = seed;
      Vector32 sum = faceNormals[seed / 4];
      const int32_t seedPolygon = seed / 4, seedK = seed % 4;
      const CPolygon& sp = polygons[seedPolygon];
      const int32_t prevK = PrevCorner(sp, seedK), nextK = NextCorner(sp, seedK);
      // The far ends of the seed's two sides at this point; a break closes one.
      const int32_t ends[2] = {isBreak(seedPolygon, prevK) ? -1 : CornerPoint(sp, prevK),
                               isBreak(seedPolygon, seedK) ? -1 : CornerPoint(sp, nextK)};
      // The walk goes around the point first over the seed's previous side, then over its next
      // side. Corners taken in the first direction are marked, so a closed fan is not added twice.
      for (int32_t direction = 0; direction < 2; ++direction) {
        int32_t farEnd = ends[direction];
        int32_t from = seedPolygon;
        while (farEnd >= 0) {
          int32_t found = -1, joinSide = 0, otherEnd = -1;
          // Index 0 can be skipped, because the first seed has already taken it.
          for (int32_t j = 1; j < m; ++j) {
            if (visited[j]) continue;
            const int32_t corner = corners[first + j];
            const CPolygon& p = polygons[corner / 4];
            const int32_t k = corner % 4, pk = PrevCorner(p, k), nk = NextCorner(p, k);
            // Both ends are compared, so a neighbour is found whether its points run in the same
            // or the opposite sense. Its other end is where the walk goes on.
            if (CornerPoint(p, pk) == farEnd) {
              found = j, joinSide = pk, otherEnd = CornerPoint(p, nk);
            } else if (CornerPoint(p, nk) == farEnd) {
              found = j, joinSide = k, otherEnd = CornerPoint(p, pk);
            }
            if (found >= 0) break;
          }
          if (found < 0) break;
          const int32_t corner = corners[first + found];
          const int32_t polygon = corner / 4;
          // The shared side is looked up under the neighbour's own numbering, since a break may be
          // marked there.
          if (isBreak(polygon, joinSide)) break;
          // Compares with the polygon just left, not with the seed, so a group can bend further
          // than the limit in total. With a limit of 0.5, or 60 degrees, normals at 0, 50 and 100
          // degrees all join. A cosine equal to the limit ends the walk.
          if (!(Dot(faceNormals[polygon], faceNormals[from]) > limitCosine)) break;
          visited[found] = 1;
          group[groupSize++] = corner;
          sum = Add(sum, faceNormals[polygon]);
          from = polygon;
          farEnd = otherEnd;
        }
      }
      // A group of one keeps its face normal exactly, without the rounding of another
      // normalisation.
      const Vector32 normal = groupSize > 1 ? Vector32::GetNormalized(sum) : faceNormals[seedPolygon];
      for (int32_t g = 0; g < groupSize; ++g) out[group[g]] = normal;
    }
  }
  if (visited) FreeMem(visited);
  if (group) FreeMem(group);
  release();
  return out;
}

}  // namespace Tessera
