// Planes, mirroring, marked objects, texture mapping and preference
// overrides.
#include "kx/kxplanes.h"

#include <cmath>
#include <cstddef>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/HostMatrix.h"
#include "kx/kxbounds.h"
#include "kx/kxerror.h"
#include "kx/kxgeom3d.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(kx_texture_mapping, m_flag) == 96 && offsetof(kx_texture_mapping, m_value) == 100 &&
                  offsetof(kx_texture_mapping, m_scale) == 120 && offsetof(kx_texture_mapping, m_flags) == 144 &&
                  offsetof(kx_texture_mapping, m_s148) == 148,
              "the texture mapping record");
#pragma GCC diagnostic pop

namespace {

constexpr double kUndefined = -9876.0;
const WorldPt3 kUndefinedPoint{kUndefined, kUndefined, kUndefined};

bool Defined(double v) { return !kx_is_undefined(v); }
bool Near(double a, double b) { return std::fabs(a - b) < 1e-10; }

}  // namespace

double kx_ebene::height_at(double x, double y) const {
  bool parallel = false, inPlane = false;
  double t = 0, pu = 0, pv = 0;
  WorldPt3 hit{};
  kx_line_plane_intersection(WorldPt3{x, y, 0}, WorldPt3{0, 0, 100}, m_origin, m_u, m_v, parallel, inPlane, t, pu, pv,
                             hit);
  return parallel ? kUndefined : hit.z;
}

WorldPt3 kx_ebene::normal() const {
  static const int16_t orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  WorldPt3 n{0, 0, 0};
  bool done = false;
  for (const auto& o : orders) wp3_perpendicular_solve(o[0], o[1], o[2], m_u, m_v, n, done);
  if (!done) return kUndefinedPoint;
  kx_normalize_3d(n);
  return n;
}

double kx_ebene::distance(const WorldPt3& p) const {
  WorldPt3 n = normal();
  if (kx_is_undefined(n.x)) return kUndefined;
  return (p.x - m_origin.x) * n.x + (p.y - m_origin.y) * n.y + (p.z - m_origin.z) * n.z;
}

bool kx_ebene::contains(const WorldPt3& p) const { return Near(distance(p), 0); }

bool kx_ebene::intersect(const kx_ebene* other, WorldPt3& a, WorldPt3& b, bool& same) const {
  a = b = kUndefinedPoint;
  if (!other) return false;
  WorldPt3 n1 = normal(), n2 = other->normal();
  int32_t result = wp3_planes_intersection(m_origin, n1, other->m_origin, n2, a, b);
  if (result == 1) {
    same = true;
    return true;
  }
  return result == 2;
}

void kx_mirror_box(kxerror& error, CallBackBlock* cb, KDObjectHandle object, double x, double y) {
  WorldRect box{};
  if (error.failed() || !object || !kx_get_object_bounds(cb, object, box, false)) return;
  double x1 = box.left, x2 = box.right, y1 = box.top, y2 = box.bottom;
  if (Defined(x)) {
    x1 = 2 * x - x1;
    x2 = 2 * x - x2;
  }
  if (Defined(y)) {
    y1 = 2 * y - y1;
    y2 = 2 * y - y2;
  }
  WorldRect mirrored{};
  mirrored.left = std::fmin(x1, x2);
  mirrored.right = std::fmax(x1, x2);
  mirrored.top = std::fmax(y1, y2);
  mirrored.bottom = std::fmin(y1, y2);
  JD_SetObjectBounds(gHostCallBack, object, mirrored);
  if (gSDK) gSDK->ResetObject(object);
}

void kx_delete_marked(CallBackBlock* cb, KDObjectHandle container) {
  if (!container || !gSDK) return;
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(container); h;) {
    KDObjectHandle next = gSDK->GetNextObject(h);
    if (gSDK->GetObjectType(h) != 0) {
      if (kx_get_object_variable_bool(cb, h, 701))
        JD_DeleteObject(gHostCallBack, h, true);
      else
        kx_delete_marked(cb, h);
    }
    h = next;
  }
}

void kx_texture_mapping::reset(bool matrixToo) {
  if (matrixToo) {
    TransformMatrix identity;
    YDFC::Math::HostMatrixSetIdentityAll(identity);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) m_matrix[r * 3 + c] = identity.mat[r][c];
  }
  m_flag = 1;
  m_value = 0;
  m_d104 = m_d112 = 0;
  m_scale = 1.0;
  m_d128 = m_d136 = 0;
  m_flags[0] = 0;
  m_flags[1] = 1;
  m_flags[2] = 1;
  m_flags[3] = 0;
  m_s148 = 0;
}

void kx_texture_mapping::mark() {
  m_value = 0;
  m_s148 = 1;
}

void kx_texture_mapping::apply(KDObjectHandle object) const { kx_apply_texture_mapping(*this, object); }

void kx_apply_texture_mapping(const kx_texture_mapping& mapping, KDObjectHandle object) {
  if (object && gSDK) gSDK->ApplyTextureMapping(object, 3, &mapping);
}

kx_pref_override::kx_pref_override(int16_t a, int16_t b) {
  m_saved82 = kx_get_preference_short(gHostCallBack, 82);
  m_saved83 = kx_get_preference_short(gHostCallBack, 83);
  if (m_saved82 != a) {
    kx_set_host_variable_short(gHostCallBack, 82, a, true);
    m_changed82 = true;
  }
  if (m_saved83 != b) {
    kx_set_host_variable_short(gHostCallBack, 83, b, true);
    m_changed83 = true;
  }
}

kx_pref_override::~kx_pref_override() {
  if (m_changed82) kx_set_host_variable_short(gHostCallBack, 82, m_saved82, true);
  if (m_changed83) kx_set_host_variable_short(gHostCallBack, 83, m_saved83, true);
}
