// The host polygon reader: cutting the outline into new host objects, and
// the crossings of the drawing's objects nearest to a point on the outline.
#include <cmath>

#include "HostRoutines.h"
#include "HostVectorOps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/PolyVertexReader.h"

namespace YDFC::Math {
using namespace HostOps;

namespace {
bool SamePoint(const WorldPt& a, const WorldPt& b) { return FineEqual(a.x, b.x) && FineEqual(a.y, b.y); }
}  // namespace

// v(from)..v(to), appended as corners through a reader on the new polygon.
KDObjectHandle PolyVertexReader::NewPolygonOf(int32_t from, int32_t to) const {
  KDObjectHandle made = JD_CreatePolygon(fCallBack);
  if (!made) return nullptr;
  PolyVertexReader out(fCallBack, made);
  // Read wraps its index, so a range that runs to fCount + 1 ends at vertex 1 again.
  for (int32_t i = from; i <= to; ++i) out.AppendVertex(Read(i));
  return made;
}
KDObjectHandle PolyVertexReader::NewLine(int32_t from, int32_t to) const {
  return JD_CreateLine(fCallBack, Read(from), Read(to));
}

void PolyVertexReader::SplitAtVertex(int32_t k, KDObjectHandle& first, KDObjectHandle& second) const {
  if (!fHandle || fCount < 3) return;
  const int32_t N = PathPointCount();
  if (2 < k && k < N - 1) {
    first = NewPolygonOf(1, k);
    second = NewPolygonOf(k, N);
  } else if (k == 2) {
    first = NewLine(1, 2);
    second = NewPolygonOf(2, N);
  } else {
    first = NewPolygonOf(1, N - 1);
    second = NewLine(N - 1, N);
  }
}

// Refused when the reader is unbound, an output is already set, or the two
// points are the two ends of the path.
bool PolyVertexReader::SplitAtTwoPoints(const WorldPt& p1, const WorldPt& p2, KDObjectHandle& first,
                                        KDObjectHandle& second, KDObjectHandle& third) {
  if (!fHandle || fCount < 1 || first || second || third) return false;
  const WorldPt v1 = Read(1), vn = Read(fCount);
  auto isEnd = [&](const WorldPt& p) { return SamePoint(p, v1) || SamePoint(p, vn); };
  if ((SamePoint(p1, v1) && SamePoint(p2, vn)) || (SamePoint(p1, vn) && SamePoint(p2, v1))) return false;

  const double b = LengthToPoint(p1), c = LengthToPoint(p2);
  // Both edge indices are taken before anything is inserted, since an insertion shifts the
  // vertices behind it.
  const int16_t e1 = EdgeIndexAtLength(b), e2 = EdgeIndexAtLength(c);
  auto splitPoint = [&](const WorldPt& p, int16_t e) -> int32_t {
    // EdgeIndexAtLength sends a length that ends on a vertex to the edge starting there, so e is
    // then the vertex number. Otherwise p is inserted into the source outline itself.
    if (!IsNotVertex(p)) return e;
    InsertVertex(p, e + 1);
    return e + 1;
  };
  if (isEnd(p1)) {
    // One point is an end of the path, so a single cut is enough and third is not set.
    int32_t k = splitPoint(p2, e2);
    SplitAtVertex(k, second, first);
  } else if (isEnd(p2)) {
    int32_t k = splitPoint(p1, e1);
    SplitAtVertex(k, first, second);
  } else {
    int32_t k = splitPoint(p1, e1);
    if (b <= c) {
      // Holds the path from p1 on. A polygon is cut again at p2 and then deleted, as second and
      // third replace it.
      KDObjectHandle temporary = nullptr;
      SplitAtVertex(k, first, temporary);
      if (temporary && gSDK && gSDK->GetObjectType(temporary) == 5) {
        PolyVertexReader rest(fCallBack, temporary);
        int16_t index = 0;
        if (!rest.FindVertex(p2, index)) {
          // rest starts at p1, so edge numbers and lengths of the source do not fit it and are
          // worked out anew.
          index = int16_t(rest.EdgeIndexAtLength(rest.LengthToPoint(p2)) + 1);
          rest.InsertVertex(p2, index);
        }
        rest.SplitAtVertex(index, second, third);
        JD_DeleteObject(fCallBack, temporary, true);
      } else {
        second = temporary;
      }
    }
  }
  return first || second || third;
}

void PolyVertexReader::InitIntersectionSearch(const WorldPt& pt, IntersectionSearchContext& context) const {
  context.handle = fHandle;
  context.point = pt;
  context.found = false;
  // Until a crossing turns up, the two neighbours are the ends of the path, which on a closed
  // outline are both vertex 1.
  context.before = Read(1);
  context.after = fClosed ? Read(1) : Read(fCount);
  context.first = true;
}

bool PolyVertexReader::FindNeighbourIntersections(const WorldPt& pt, WorldPt& before, WorldPt& after) {
  if (!fHandle) return false;
  IntersectionSearchContext context;
  InitIntersectionSearch(pt, context);
  JD_ForEachObject(fCallBack, 32, &IntersectionSearchCallback, &context);
  if (fClosed) {
    // A closed outline is changed here: the crossing with the shorter path length from vertex 1 is
    // made a vertex if need be and becomes the new vertex 1.
    const WorldPt& nearer = LengthToPoint(context.before) < LengthToPoint(context.after) ? context.before : context.after;
    int16_t k = 0;
    if (!FindVertex(nearer, k)) {
      k = int16_t(EdgeIndexAtLength(LengthToPoint(nearer)) + 1);
      InsertVertex(nearer, k);
    }
    RotateStart(k);
  }
  before = context.before;
  after = context.after;
  return context.found;
}

void IntersectionSearchCallback(KDObjectHandle object, CallBackBlock* callBack, void* env) {
  auto* context = static_cast<IntersectionSearchContext*>(env);
  if (!context) return;
  JDHandle crossings = nullptr;
  if (object == context->handle) {
    // The outline is crossed with a copy of itself to find where it meets itself; the copy is
    // needed for this call alone and is deleted right after.
    KDObjectHandle duplicate = JD_DuplicateObject(callBack, object);
    crossings = JD_GetObjectIntersections(callBack, duplicate, context->handle, true);
    JD_DeleteObject(callBack, duplicate, true);
    context->found = true;
  } else {
    crossings = JD_GetObjectIntersections(callBack, context->handle, object, true);
  }
  if (!crossings) return;
  size_t bytes = 0;
  JD_GetHandleSize(callBack, crossings, &bytes);
  JD_LockHandle(callBack, crossings);
  PolyVertexReader reader(callBack, context->handle);
  // The handle holds the points packed one after another, so its size gives their number.
  const size_t count = bytes / sizeof(WorldPt);
  const WorldPt* points = *reinterpret_cast<WorldPt* const*>(crossings);
  if (context->first && reader.IsClosed() && count > 0) {
    // Both neighbours started at vertex 1, which need not be a crossing; the first crossing found
    // takes their place.
    context->before = context->after = points[0];
    context->first = false;
  }
  const double total = reader.GetLength();
  const double at = reader.IsBound() ? reader.LengthToPoint(context->point) : 0;
  auto L = [&](const WorldPt& q) { return reader.IsBound() ? reader.LengthToPoint(q) - at : 0; };
  auto ahead = [&](const WorldPt& q) {
    double l = L(q);
    // A crossing behind the point is reached ahead by going round: with a total of 40, -10 becomes
    // 30. On an open outline kNoResult marks it as out of reach.
    return l > 0 ? l : reader.IsClosed() ? l + total : PolyVertexReader::kNoResult;
  };
  // Mirror of ahead with values below 0, so the nearer crossing has the larger value.
  auto behind = [&](const WorldPt& q) {
    double l = L(q);
    return l < 0 ? l : reader.IsClosed() ? l - total : -PolyVertexReader::kNoResult;
  };
  for (size_t i = 0; i < count; ++i) {
    const WorldPt& x = points[i];
    if (ahead(x) < ahead(context->after))
      context->after = x;
    else if (behind(x) > behind(context->before))
      context->before = x;
  }
  JD_UnlockHandle(callBack, crossings);
  JD_DisposeHandle(callBack, crossings);
  context->found = true;
}

}  // namespace YDFC::Math
