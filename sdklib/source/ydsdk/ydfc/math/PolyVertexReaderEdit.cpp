// The host polygon reader: editing, clean-up, self-crossings and offsets.
#include <algorithm>
#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "HostVectorOps.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/PlanVectors.h"
#include "ydfc/math/PolyVertexReader.h"

namespace YDFC::Math {
using namespace HostOps;

namespace {
bool SamePoint(const WorldPt& a, const WorldPt& b) { return FineEqual(a.x, b.x) && FineEqual(a.y, b.y); }

// Type and radius travel with the point, so moving a vertex through this struct keeps them;
// SetVertex by contrast writes 0 for both.
struct HostVertex {
  WorldPt pt;
  int16_t type = 0;
  double radius = 0;
};
HostVertex ReadFull(CallBackBlock* cb, KDObjectHandle h, int16_t i) {
  HostVertex v;
  JD_GetPolyVertex(cb, h, i, &v.pt, &v.type, &v.radius);
  return v;
}
void WriteFull(CallBackBlock* cb, KDObjectHandle h, int16_t i, const HostVertex& v) {
  JD_SetPolyVertex(cb, h, i, v.pt, v.type, v.radius, true);
}
// The segments a1-a2 and b1-b2 meet: the second flag of the host routine.
bool Meet(CallBackBlock* cb, const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2,
          WorldPt* point = nullptr) {
  bool parallel = false, meet = false;
  WorldPt p = Pt(kUnsetValue, kUnsetValue);
  JD_LineLineIntersection(cb, a1, a2, b1, b2, &parallel, &meet, &p);
  if (point) *point = p;
  return meet;
}
}  // namespace

void PolyVertexReader::AppendVertex(const WorldPt& pt) {
  JD_AddPolyVertex(fCallBack, fHandle, pt, 0, 0, true);
  Refresh();
}
void PolyVertexReader::SetVertex(int32_t i, const WorldPt& pt) {
  JD_SetPolyVertex(fCallBack, fHandle, Wrap(i), pt, 0, 0, true);
}
// The index wraps, so fCount + 1 means position 1, not the end; AppendVertex adds after the last
// vertex.
int16_t PolyVertexReader::InsertVertex(const WorldPt& pt, int32_t i) {
  JD_InsertPolyVertex(fCallBack, fHandle, pt, Wrap(i), 0, 0, true);
  Refresh();
  return fCount;
}
int16_t PolyVertexReader::DeleteVertex(int32_t i) {
  JD_DeletePolyVertex(fCallBack, fHandle, Wrap(i));
  Refresh();
  return fCount;
}
void PolyVertexReader::DeleteVertexRange(int32_t first, int32_t last) {
  if (!fHandle || !(0 < first && first < last && last <= fCount)) return;
  // Later vertices move down after a deletion, so the same index is deleted again: 3..5 takes
  // three deletions at 3.
  for (int32_t n = last - first + 1; n > 0; --n) DeleteVertex(first);
}

void PolyVertexReader::Reverse() {
  if (!fHandle) return;
  for (int16_t k = 1; k <= fCount / 2; ++k) {
    int16_t m = int16_t(fCount - k + 1);
    // Both vertices of the pair are read before either is written. With five vertices, 1 and 5,
    // then 2 and 4 trade places and 3 stays.
    HostVertex a = ReadFull(fCallBack, fHandle, k), b = ReadFull(fCallBack, fHandle, m);
    WriteFull(fCallBack, fHandle, k, b);
    WriteFull(fCallBack, fHandle, m, a);
  }
}

// Turns the list through a buffer of 256 vertices per pass.
void PolyVertexReader::RotateStart(int32_t k) {
  if (!fHandle || fCount < 1) return;
  const int32_t n = fCount;
  // Each pass shifts the list left by c places, and the passes add up to Wrap(k) - 1. For k = 300
  // in a list that long, they shift by 256 and 43.
  for (int32_t m = Wrap(k); m > 1; m -= 256) {
    int32_t c = std::min(m - 1, 256);
    std::vector<HostVertex> saved;
    for (int32_t j = 1; j <= c; ++j) saved.push_back(ReadFull(fCallBack, fHandle, int16_t(j)));
    // The target j - c lies below the vertices still to be read, so going upwards loses nothing;
    // the first c, overwritten here, are in saved.
    for (int32_t j = c + 1; j <= n; ++j)
      WriteFull(fCallBack, fHandle, int16_t(j - c), ReadFull(fCallBack, fHandle, int16_t(j)));
    for (int32_t j = 0; j < c; ++j) WriteFull(fCallBack, fHandle, int16_t(n - c + 1 + j), saved[size_t(j)]);
  }
}
void PolyVertexReader::RotateStartNearPoint(const WorldPt& pt) {
  RotateStart(EdgeIndexAtLength(LengthToPoint(pt)) - 1);
}

void PolyVertexReader::RemoveDuplicateVertices() {
  if (!fHandle || fCount < 1) return;
  // Starting with the last vertex compares across the seam: A B C A loses vertex 1 and becomes B C
  // A.
  WorldPt prev = Read(fCount);
  for (int32_t i = 1; i <= fCount;) {
    WorldPt cur = Read(i);
    if (SamePoint(cur, prev)) {
      int16_t before = fCount;
      DeleteVertex(i);
      // After a deletion the next vertex sits at i, so i stays. If the host kept the vertex, the
      // count is unchanged and i must move on, or the loop would not end.
      if (fCount < before) continue;
      ++i;
    } else {
      prev = cur;
      ++i;
    }
  }
}

void PolyVertexReader::RemoveVerticesNear(KDObjectHandle other, double distance) {
  if (!other || !fHandle) return;
  auto vertexOf = [&](int16_t j) { return ReadFull(fCallBack, other, j).pt; };
  int16_t m = JD_GetPolyVertexCount(fCallBack, other);
  for (int16_t j = 1; j <= m;) {
    if (0.8 * std::fabs(distance) > DistanceToOutline(vertexOf(j))) {
      JD_DeletePolyVertex(fCallBack, other, j);
      --m;
    } else {
      ++j;
    }
  }
  const bool otherClosed = JD_GetPolyClosed(fCallBack, other);
  const int32_t edges = fClosed ? fCount : fCount - 1;
  for (int16_t k = 1; k <= m;) {
    if (k == m && !otherClosed) break;
    WorldPt a = vertexOf(k), b = vertexOf(k < m ? int16_t(k + 1) : int16_t(1));
    bool met = false;
    for (int32_t l = 1; l <= edges && !met; ++l) met = Meet(fCallBack, a, b, Read(l), Read(l + 1));
    // The end vertex of the crossing edge goes and k stays, so the new edge from vertex k is
    // tested next while k is still in range.
    if (met) {
      JD_DeletePolyVertex(fCallBack, other, k < m ? int16_t(k + 1) : int16_t(1));
      --m;
    } else {
      ++k;
    }
  }
}

void PolyVertexReader::MakeRegularPolygon(const WorldPt& centre, int32_t n, double radius, double startDeg) {
  if (!fHandle || n < 1 || JD_GetPolyVertexCount(fCallBack, fHandle) != 0) return;
  JD_SetPolyClosed(fCallBack, fHandle, true);
  // Stopping 0.1 degrees short of a full turn keeps rounding in the summed angle from adding the
  // first corner twice: n = 4 from 0 gives 0, 90, 180 and 270.
  for (double a = startDeg; a < startDeg + 359.9; a += 360.0 / double(n)) {
    WorldPt u;
    UnitVectorFromDegrees(u, a);
    AppendVertex(Add(centre, Scale(u, radius)));
  }
}

bool PolyVertexReader::HasSelfIntersection() const {
  if (!fHandle) return false;
  WorldPt v1 = Read(1);
  for (int32_t a = 1; a <= fCount - 1; ++a)
    for (int32_t c = a + 2; c <= fCount; ++c) {
      WorldPt p;
      // Starting c at a + 2 leaves out the next edge, but the closing edge still shares vertex 1
      // with edge 1, so a meeting within 1e-6 of that vertex does not count.
      if (Meet(fCallBack, Read(a), Read(a + 1), Read(c), Read(c + 1), &p) && Length(Sub(p, v1)) >= 1e-6) return true;
    }
  return false;
}

bool PolyVertexReader::FindLastEdgeCrossing(int16_t& k, WorldPt& point) const {
  k = 0;
  if (!fHandle || fCount <= 3) return false;
  WorldPt l1 = Read(fCount - 1), l2 = Read(fCount);
  auto separated = [](double aLo, double aHi, double bLo, double bHi) {
    return (aHi < bLo && !FineEqual(aHi, bLo)) || (bHi < aLo && !FineEqual(bHi, aLo));
  };
  // Edge fCount - 2 shares a vertex with the last edge and is left out. Going down finds the
  // latest crossed edge first: with five vertices, edges 2 and 1 are tested against edge 4.
  for (int32_t j = fCount - 3; j >= 1; --j) {
    WorldPt e1 = Read(j), e2 = Read(j + 1);
    if (separated(std::min(l1.x, l2.x), std::max(l1.x, l2.x), std::min(e1.x, e2.x), std::max(e1.x, e2.x)) ||
        separated(std::min(l1.y, l2.y), std::max(l1.y, l2.y), std::min(e1.y, e2.y), std::max(e1.y, e2.y)))
      continue;
    WorldPt p;
    if (Meet(fCallBack, l2, l1, e1, e2, &p)) {
      k = int16_t(j);
      point = p;
      return true;
    }
  }
  k = 0;
  return false;
}

// Offsets.
WorldPt PolyVertexReader::GetOffsetVertex(int32_t i, double d) const {
  if (!fHandle) return Pt(0, 0);
  WorldPt v = Pt(0, 0);
  int16_t type = 0;
  double radius = 0;
  JD_GetPolyVertex(fCallBack, fHandle, int16_t(i), &v, &type, &radius);
  return Add(v, GetOffsetVector(i, d));
}
// The spokes run from both ends of edge i to their offset points. They meet once the offset edge
// has shrunk to nothing: in a counter-clockwise square with side 10, from d = 5 on.
bool PolyVertexReader::OffsetSpokesCross(int32_t i, double d) const {
  if (i >= fCount && !fClosed) return false;
  WorldPt a = Read(i), b = Read(i + 1);
  return Meet(fCallBack, a, Add(a, GetOffsetVector(i, d)), b, Add(b, GetOffsetVector(i + 1, d)));
}
// b = n would read a vertex beyond the last one: the index wraps to vertex 1.
bool PolyVertexReader::IntersectOffsetEdges(int32_t a, int32_t b, double d, WorldPt& point) const {
  if (a < 1 || b > fCount) return false;
  auto offsetPoint = [&](int32_t i) { return Add(Read(i), GetOffsetVector(i, d)); };
  point = Pt(kUnsetValue, kUnsetValue);
  return Meet(fCallBack, offsetPoint(a), offsetPoint(a + 1), offsetPoint(b), offsetPoint(b + 1), &point);
}

// Returns a new host polygon, or null when none was made. The source can change too: a last vertex
// equal to the first is deleted from it.
KDObjectHandle PolyVertexReader::CreateOffsetPolygon(double d, bool removeLoops) {
  if (!fHandle || d == 0) return nullptr;
  KDObjectHandle made = JD_CreatePolygon(fCallBack);
  if (!made) return nullptr;
  JD_SetPolyClosed(fCallBack, made, fClosed);
  // A one-vertex outline's last vertex is its first: it goes too, and the
  // polygon made is empty (none at all has nothing to compare).
  if (fCount >= 1 && SamePoint(Read(fCount), Read(1))) DeleteVertex(fCount);
  for (int32_t i = 1; i <= fCount; ++i) {
    PolyVertexReader out(fCallBack, made);
    JD_AddPolyVertex(fCallBack, made, Add(Read(i), GetOffsetVector(i, d)), 0, 0, true);
    // The vertex was added past this reader, so its count has to be read again.
    out.Refresh();
    int16_t m = out.fCount;
    if (removeLoops && i > 2) {
      int16_t k = 0;
      WorldPt crossing;
      if (out.FindLastEdgeCrossing(k, crossing)) {
        // The last edge crosses edge k, so the loop between them is cut off and the crossing takes
        // its place. Deleting downwards keeps the lower indices valid: with k = 2 and m = 6,
        // vertices 5, 4 and 3 go.
        for (int32_t j = m - 1; j >= k + 1; --j) out.DeleteVertex(j);
        out.InsertVertex(crossing, k + 1);
      }
    }
  }
  CopyObjectAttributes(fCallBack, fHandle, made);
  return made;
}

void PolyVertexReader::RemoveVerticesInsideOffset(KDObjectHandle other, double d) const {
  if (!other || !fHandle) return;
  auto vertexOf = [&](int16_t j) { return ReadFull(fCallBack, other, j).pt; };
  for (int16_t i = 1; i <= JD_GetPolyVertexCount(fCallBack, other);) {
    WorldPt p = vertexOf(i);
    bool tooClose = false;
    for (int32_t j = 1; j <= fCount && !tooClose; ++j) {
      WorldPt rel = Sub(p, Read(j));
      double t = ProjectOnEdge(rel, j);
      if (t < 0 || t > Length(GetEdgeVector(j))) continue;
      double s = Dot(rel, GetEdgeNormal(j));
      // s is the distance to the edge, positive on its left. One unit of slack spares vertices
      // close to the offset line: d = 10 deletes for s from 0 to below 9, d = -10 for s above -9
      // up to 0.
      tooClose = (d >= 0 && s >= 0 && s < d - 1) || (d <= 0 && s <= 0 && s > d + 1);
    }
    if (tooClose)
      JD_DeletePolyVertex(fCallBack, other, i);
    else
      ++i;
  }
}

}  // namespace YDFC::Math
