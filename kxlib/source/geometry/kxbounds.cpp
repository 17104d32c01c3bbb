// Object bounds by the host, by a text's corners or by geometry type.
#include "kx/kxbounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "ydfc/math/HostMatrix.h"

namespace {

// A null block stands for the global one, so the functions below can pass on whatever their caller
// gave them.
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
constexpr int16_t kTextType = 10, kLayerType = 31;

WorldPt NotSet() {
  WorldPt p;
  p.x = p.y = 1e100;
  return p;
}
// A box of zero width or height still counts as valid, which PointBox relies on; only crossed
// edges or NaN make it invalid.
bool Valid(const WorldRect& r) { return r.left <= r.right && r.bottom <= r.top; }
// The members of WorldRect are filled in the order top, left, bottom, right, hence y before x.
WorldRect PointBox(const WorldPt& p) { return WorldRect{p.y, p.x, p.y, p.x}; }

// Corners 1 and 4 span the box, 2 and 3 extend it.
WorldRect CornerBox(const WorldPt* c) {
  // For a turned square with corners (0,0), (4,3), (-3,4), (1,7), the first and last give x 0..1
  // and y 0..7. The two extensions then widen x to -3..4.
  WorldRect r{std::max(c[0].y, c[3].y), std::min(c[0].x, c[3].x), std::min(c[0].y, c[3].y), std::max(c[0].x, c[3].x)};
  kx_rect_extend(r, c[1]);
  kx_rect_extend(r, c[2]);
  return r;
}

}  // namespace

// The current container's kind is the view projection of its layer: only
// outside the plan (kind 6) do objects need their geometry computed.
bool kx_container_needs_geometry() {
  KDObjectHandle c = gSDK ? gSDK->GetCurrentContainer() : nullptr;
  return c && gSDK->GetContainerKind(c) != kx_plan_container_kind;
}

// An invalid box counts as empty and is replaced by the point instead of being stretched, so a
// crossed box can be used as the start of a loop.
void kx_rect_extend(WorldRect& box, const WorldPt& p) {
  if (!Valid(box)) {
    box = PointBox(p);
    return;
  }
  box.left = std::min(box.left, p.x);
  box.bottom = std::min(box.bottom, p.y);
  box.right = std::max(box.right, p.x);
  box.top = std::max(box.top, p.y);
}

// A null handle gives a zero box and false. Otherwise the box comes from the object's geometry,
// from the host directly or, for text, from its four corners. With text the box is filled from the
// corners even when the answer is false.
bool kx_get_object_bounds(CallBackBlock* cb, KDObjectHandle h, WorldRect& box, bool computed) {
  if (!h) {
    box = WorldRect{0, 0, 0, 0};
    return false;
  }
  CallBackBlock* c = Cb(cb);
  // Geometry is computed only if the caller asks for it and either preference 92 is on or the
  // current container is not of the plan kind.
  if (computed && (kx_get_preference_bool(c, 92) != 0 || kx_container_needs_geometry()))
    return kx_object_bounds_by_type(c, h, box);
  if (!gSDK) return JD_GetObjectBounds(c, h, &box);
  if (gSDK->GetObjectType(h) != kTextType) return gSDK->GetObjectBounds(h, box);
  WorldPt corners[4] = {NotSet(), NotSet(), NotSet(), NotSet()};
  bool answer = JD_Routine1254(c, h, corners);
  box = CornerBox(corners);
  return answer;
}

// Multiplies m by the active layer's matrix, with m as the left factor. It leaves m untouched if
// there is no layer of the expected type, the preference cannot be read or it is off.
void kx_apply_layer_matrix(CallBackBlock* cb, TransformMatrix& m) {
  CallBackBlock* c = Cb(cb);
  KDObjectHandle layer = JD_GetActiveLayer(c);
  if (!layer || !gSDK || gSDK->GetObjectType(layer) != kLayerType) return;
  bool ok = false;
  if (!kx_get_preference_bool_ok(c, 92, ok) || !ok) return;
  TransformMatrix layerMatrix, product;
  JD_GetObjectMatrix(c, layer, &layerMatrix);
  YDFC::Math::HostMatrixMultiply(product, m, layerMatrix);
  m = product;
}

// The box is zeroed first, so a false answer from an unsupported type leaves a defined box. Trait
// bit 2 separates the point-like types in the first switch from those in the second; bits 4 and 8
// then choose between walking the members and measuring a temporary polygon.
bool kx_object_bounds_by_type(CallBackBlock* cb, KDObjectHandle h, WorldRect& box) {
  box = WorldRect{0, 0, 0, 0};
  if (!h || !gSDK) return false;
  CallBackBlock* c = Cb(cb);
  int16_t type = gSDK->GetObjectType(h);
  uint32_t traits = gSDK->GetObjectTypeTraits(type);
  if ((traits & 2) == 0) {
    switch (type) {
      case 2: {
        WorldPt a = NotSet(), b = NotSet();
        JD_GetEndPoints(c, h, &a, &b);
        box = PointBox(a);
        kx_rect_extend(box, b);
        return true;
      }
      case 9: {
        WorldPt3 p{1e100, 1e100, 1e100};
        JD_GetLocus3DPosition(c, h, &p);
        WorldPt q;
        q.x = p.x, q.y = p.y;
        box = PointBox(q);
        return true;
      }
      case 17: {
        WorldPt p = NotSet();
        JD_GetLocusPosition(c, h, &p);
        box = PointBox(p);
        return true;
      }
      default:
        return false;
    }
  }
  switch (type) {
    case 3: {
      for (int16_t k = 1; k <= 4; ++k) {
        WorldPt p = NotSet();
        JD_GetObjectCorner(c, h, k, &p);
        // The first corner must replace the box, not extend it: the zeroed box is valid and would
        // pull in the origin. A rectangle from (5,5) to (7,6) would otherwise start at 0.
        if (k == 1)
          box = PointBox(p);
        else
          kx_rect_extend(box, p);
      }
      return true;
    }
    case 5: {
      // The box spans the vertex points themselves; the kind and radius of a vertex are read but
      // do not enter into it.
      int16_t n = JD_GetPolyVertexCount(c, h);
      if (n <= 0) return false;
      for (int16_t k = 1; k <= n; ++k) {
        WorldPt p = NotSet();
        int16_t kind = 0;
        double radius = 0;
        JD_GetPolyVertex(c, h, k, &p, &kind, &radius);
        if (k == 1)
          box = PointBox(p);
        else
          kx_rect_extend(box, p);
      }
      return true;
    }
    case 10:
    case 15:
    case 86: {
      WorldPt corners[4] = {NotSet(), NotSet(), NotSet(), NotSet()};
      JD_Routine1254(c, h, corners);
      // Each corner is converted before the box is formed, because the box has to be parallel to
      // the axes of the converted frame.
      for (WorldPt& p : corners) JD_ConvertPointFromUserFrame(c, &p);
      box = CornerBox(corners);
      return true;
    }
    default:
      break;
  }
  if (traits & 4) {
    bool any = false;
    for (KDObjectHandle m = JD_FirstMemberObject(c, h); m; m = JD_NextObject(c, m)) {
      WorldRect r;
      // Members without bounds are skipped. The first one with bounds sets the box, for the same
      // reason as with corners, and the result is false if no member has any.
      if (!kx_object_bounds_by_type(c, m, r)) continue;
      if (!any) {
        box = r;
      } else if (Valid(r)) {
        if (!Valid(box)) {
          box = r;
        } else {
          box.left = std::min(box.left, r.left), box.right = std::max(box.right, r.right);
          box.bottom = std::min(box.bottom, r.bottom), box.top = std::max(box.top, r.top);
        }
      }
      any = true;
    }
    return any;
  }
  if (traits & 8) {
    KDObjectHandle poly = JD_ConvertToPolygon(c, h, true);
    if (!poly) return false;
    bool answer = kx_object_bounds_by_type(c, poly, box);
    JD_DeleteObject(c, poly, false);
    return answer;
  }
  return false;
}

namespace {

// The vertices (1..count, entry 0 unused) that repeat an earlier one: the
// points are read once and sorted by x, and each is compared only with the
// points whose x is near enough. Deleting a vertex moves none of those
// before it, so these are exactly the vertices the walk from the last to
// the second removes, whatever it removed before.
template <typename Point, typename Near>
std::vector<int16_t> RepeatedVertices(const std::vector<Point>& p, Near near) {
  std::vector<int16_t> order;
  // Leaving NaN out also keeps the sort valid, since std::sort needs a consistent ordering of its
  // elements.
  for (size_t i = 1; i < p.size(); ++i)
    if (!std::isnan(p[i].x)) order.push_back(int16_t(i));  // NaN matches nothing
  std::sort(order.begin(), order.end(), [&](int16_t l, int16_t r) { return p[size_t(l)].x < p[size_t(r)].x; });
  std::vector<int16_t> repeated;
  // Points with nearly equal x can lie on either side in sorted order, so both directions are
  // searched. Only a lower vertex number counts as a match, which keeps the first of several equal
  // points: for A, B, A the answer is vertex 3.
  for (size_t k = 0; k < order.size(); ++k) {
    const Point& c = p[size_t(order[k])];
    bool found = false;
    // The rounded difference grows with the distance in sorted order, so
    // each side ends at the first point too far in x.
    for (size_t j = k; j-- > 0 && !found && near(c.x, p[size_t(order[j])].x);)
      found = order[j] < order[k] && near(c, p[size_t(order[j])]);
    for (size_t j = k + 1; j < order.size() && !found && near(c.x, p[size_t(order[j])].x); ++j)
      found = order[j] < order[k] && near(c, p[size_t(order[j])]);
    if (found) repeated.push_back(order[k]);
  }
  // Highest number first, so that deleting one vertex does not renumber those still to be deleted:
  // with 4 and 2, removing 2 first would turn 4 into 3.
  std::sort(repeated.begin(), repeated.end(), std::greater<int16_t>());
  return repeated;
}

}  // namespace

// Looks for repeats in types 5 and 25 only; for other types nothing is deleted, but the object is
// still reset.
void kx_remove_duplicate_vertices(KDObjectHandle h) {
  if (!h || !gSDK) return;
  int16_t type = gSDK->GetObjectType(h);
  int16_t count = gSDK->GetVertexCount(h);
  std::vector<int16_t> repeated;
  if (type == 5) {
    // One extra entry lets the vertex number serve as the index, with entry 0 left unused.
    std::vector<WorldPt> p(size_t(count > 0 ? count + 1 : 1));
    for (int16_t c = 1; c <= count; ++c) {
      int16_t kind = 0;
      double radius = 0;
      gSDK->GetPolylineVertex(h, c, p[size_t(c)], kind, radius);
    }
    // The tolerance applies to each axis separately, not to the distance: here 1e-8, for the 3D
    // points below 1e-10.
    auto near1 = [](double a, double b) { return std::fabs(a - b) < 1e-8; };
    // The two overloads give RepeatedVertices one tolerance for both of its tests: the x value
    // alone ends the search, the whole point decides the match.
    struct Near2 {
      decltype(near1) n;
      bool operator()(double a, double b) const { return n(a, b); }
      bool operator()(const WorldPt& a, const WorldPt& b) const { return n(a.x, b.x) && n(a.y, b.y); }
    };
    repeated = RepeatedVertices(p, Near2{near1});
  } else if (type == 25) {
    std::vector<WorldPt3> p(size_t(count > 0 ? count + 1 : 1));
    for (int16_t c = 1; c <= count; ++c) gSDK->GetVertex(h, c, p[size_t(c)]);
    auto near1 = [](double a, double b) { return a - b > -1e-10 && a - b < 1e-10; };
    struct Near3 {
      decltype(near1) n;
      bool operator()(double a, double b) const { return n(a, b); }
      bool operator()(const WorldPt3& a, const WorldPt3& b) const {
        return n(a.x, b.x) && n(a.y, b.y) && n(a.z, b.z);
      }
    };
    repeated = RepeatedVertices(p, Near3{near1});
  }
  for (int16_t c : repeated) gSDK->DeleteVertex(h, c);
  gSDK->ResetObject(h);
}
