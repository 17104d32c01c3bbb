// Mirroring by object kind.
#include "kx/kxmirror.h"

#include <cfloat>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxerror.h"
#include "kx/kxgeom2d.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"

namespace {

bool Def(double v) { return kx_is_defined(v); }
double Mirror(double v, double m) { return m - (v - m); }

void Normalize(double& a) {
  while (a > 360) a -= 360;
  while (a < 0) a += 360;
}

}  // namespace

double kx_mirror_point2d(WorldPt& p, const double& mx, const double& my) {
  bool dx = Def(mx), dy = Def(my);
  double distance = dy ? std::fabs(p.y - my) : 0;
  if ((dx && !dy && kx_is_equal(p.x, mx)) || (dy && !dx && kx_is_equal(p.y, my))) return 0;
  if (dx) p.x = Mirror(p.x, mx);
  if (dy) p.y = Mirror(p.y, my);
  return distance;
}

double kx_mirror_point_x(WorldPt& p, const double& mx) { return kx_mirror_point2d(p, mx, -9876); }

void kx_mirror_point3d(WorldPt3& p, const double& mx, const double& my, const double& mz) {
  if (Def(mx)) p.x = Mirror(p.x, mx);
  if (Def(my)) p.y = Mirror(p.y, my);
  if (Def(mz)) p.z = Mirror(p.z, mz);
}

void kx_mirror_angle_vertical(double& a) {
  if (!Def(a)) return;
  Normalize(a);
  if (kx_is_equal(a, 0) || kx_is_equal(a, 360))
    a = 180;
  else if (kx_is_equal(a, 180))
    a = 0;
  else if (a > 0 && a < 180)
    a = 180 - a;
  else
    a = 540 - a;
}

void kx_mirror_angle_horizontal(double& a) {
  if (!Def(a)) return;
  Normalize(a);
  if (kx_is_equal(a, 90))
    a = 270;
  else if (kx_is_equal(a, 270))
    a = 90;
  else if (kx_is_equal(a, 0) || kx_is_equal(a, 180))
    return;
  else
    a = 360 - a;
}

void kx_mirror_2d(kxerror& e, CallBackBlock*, KDObjectHandle object, double x, double y) {
  if (e.failed() || !object || !gSDK) return;
  if (Def(x)) gSDK->MirrorObject2D(object, false, kx_point(x, -100), kx_point(x, 100));
  if (Def(y)) gSDK->MirrorObject2D(object, false, kx_point(-100, y), kx_point(100, y));
}

void kx_mirror_3d(kxerror& e, CallBackBlock* cb, KDObjectHandle object, double x, double y) {
  if (e.failed() || !object) return;
  auto axis = [&](double v, int k) {
    double dx = k == 0 ? -v : 0, dy = k == 1 ? -v : 0, z = 0;
    if (!kx_is_zero(v)) JD_MoveObject3D(cb, object, dx, dy, z);
    YDFC::YDObjects::YDObject wrapped(object);
    YDFC::Math::YDTransformMatrix entity;
    wrapped.GetEntityMatrix(entity);
    TransformMatrix m = *entity.GetHostMatrix();
    // The matrix times the one that negates the axis: that column negated.
    for (int r = 0; r < 4; ++r) m.mat[r][k] = -m.mat[r][k];
    wrapped.SetEntityMatrix(YDFC::Math::YDTransformMatrix(m));
    if (!kx_is_zero(v)) JD_MoveObject3D(cb, object, -dx, -dy, z);
  };
  if (Def(x)) axis(x, 0);
  if (Def(y)) axis(y, 1);
}

void kx_mirror_object_x(kxerror& e, CallBackBlock* cb, KDObjectHandle object, double mx) {
  kx_mirror_object(e, cb, object, mx, -9876);
}

void kx_mirror_object(kxerror& e, CallBackBlock* cb, KDObjectHandle o, double mx, double my) {
  e.clear();
  if (!o || !gSDK) return;
  int32_t plane = gSDK->GetPlanarRef(o);
  if (plane != 0 && plane != -1) {
    KDObjectHandle layer = gSDK->GetContainerOfType(o, 31);
    if (!layer || gSDK->GetObjectInternalIndex(layer) != plane) {
      kx_mirror_3d(e, cb, o, mx, my);
      return;
    }
  }
  switch (gSDK->GetObjectType(o)) {
    case 2: {
      WorldPt a, b;
      JD_GetEndPoints(cb, o, &a, &b);
      kx_mirror_point2d(a, mx, my);
      kx_mirror_point2d(b, mx, my);
      JD_SetEndPoints(cb, o, a, b);
      break;
    }
    case 3:
      kx_mirror_2d(e, cb, o, mx, my);
      break;
    case 4: {
      WorldRect box{};
      gSDK->GetObjectBounds(o, box);
      WorldPt c = box.left <= box.right && box.bottom <= box.top
                      ? kx_point((box.left + box.right) / 2, (box.top + box.bottom) / 2)
                      : kx_point(0, 0);
      WorldPt m = c;
      kx_mirror_point2d(m, mx, my);
      gSDK->MoveObject(o, m.x - c.x, m.y - c.y);
      break;
    }
    case 5:
    case 21: {
      int16_t n = JD_GetPolyVertexCount(cb, o);
      for (int16_t i = 1; i <= n; ++i) {
        WorldPt p;
        int16_t type = 0;
        double radius = 0;
        JD_GetPolyVertex(cb, o, i, &p, &type, &radius);
        kx_mirror_point2d(p, mx, my);
        JD_SetPolyVertex(cb, o, i, p, type, radius, true);
      }
      for (KDObjectHandle aux = gSDK->GetFirstAuxObject(o); aux; aux = gSDK->GetNextObject(aux)) {
        kxerror ignored;
        kx_mirror_object(ignored, cb, aux, mx, my);
      }
      break;
    }
    case 6: {
      double start = 0, sweep = 0, rx = 0, ry = 0;
      WorldPt c;
      JD_GetArcInfo(cb, o, &start, &sweep, &c, &rx, &ry);
      WorldPt m = c;
      kx_mirror_point2d(m, mx, my);
      JD_MoveObject(cb, o, m.x - c.x, m.y - c.y);
      bool dx = Def(mx), dy = Def(my);
      if (dx && !dy) {
        kx_mirror_angle_vertical(start);
        sweep = -sweep;
      } else if (dy && !dx) {
        kx_mirror_angle_horizontal(start);
        sweep = -sweep;
      } else if (dx && dy) {
        if (Def(start)) start += 180;
      }
      if (dx || dy) JD_SetArcAngles(cb, o, start, sweep);
      break;
    }
    case 9: {
      WorldPt3 p{};
      JD_GetLocus3DPosition(cb, o, &p);
      kx_mirror_point3d(p, mx, my, -9876);
      JD_SetLocus3DPosition(cb, o, p);
      break;
    }
    case 10: {
      WorldRect box{};
      kx_get_object_bounds(cb, o, box, false);
      WorldPt c = kx_point((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      double angle = 0;
      int16_t flip = 0;
      JD_GetTextOrientation(cb, o, &angle, &flip);
      JD_SetTextOrientation(cb, o, 360 - angle, flip);
      kx_reset_object(cb, o);
      WorldRect turned{};
      kx_get_object_bounds(cb, o, turned, false);
      JD_MoveObject(cb, o, c.x - (turned.left + turned.right) / 2, c.y - (turned.top + turned.bottom) / 2);
      JD_MoveObject(cb, o, Def(mx) ? -2 * (c.x - mx) : 0, Def(my) ? -2 * (c.y - my) : 0);
      break;
    }
    case 11:
    case 24:
      for (KDObjectHandle m = JD_FirstMemberObject(cb, o); m && e.is_ok(); m = JD_NextObject(cb, m))
        kx_mirror_object(e, cb, m, mx, my);
      break;
    case 17: {
      WorldPt p;
      JD_GetLocusPosition(cb, o, &p);
      kx_mirror_point2d(p, mx, my);
      JD_SetLocusPosition(cb, o, p);
      break;
    }
    case 25: {
      int16_t n = gSDK->GetVertexCount(o);
      for (int16_t i = 1; i <= n; ++i) {
        WorldPt3 p{};
        gSDK->GetVertex(o, i, p);
        kx_mirror_point3d(p, mx, my, -9876);
        gSDK->SetVertex(o, i, p, true);
      }
      break;
    }
    case 84:
    case 95:
      kx_mirror_3d(e, cb, o, mx, my);
      break;
    default:
      return;
  }
  kx_reset_object(cb, o);
}
