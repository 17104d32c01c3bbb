// The type-aware transform: 2D kinds are moved, rotated and re-pointed
// vertex by vertex, 3D kinds get their entity matrix composed, groups recurse.
#include <cfloat>

#include "ObjectsHost.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace YDFC::YDObjects {
using namespace detail;

namespace {
// The direction of the matrix's U row in the plane, in degrees.
double AngleOf(const YDTransformMatrix& m) {
  YDPoint3D u = m.GetUVector();
  return YDPoint2D(u.x, u.y).GetAngleDeg();
}
// Rotation is skipped below 1e-7 degrees, so rounding noise in a pure move does not cause a rotate
// call.
bool Rotates(double angle) { return !Math::MathUtils::IsNearlyEqual(angle, 0, 1e-7); }
YDPoint2D BoxCentre(const WorldRect& r) {
  // An empty box has no usable centre, so the origin stands in. Otherwise the edges are averaged:
  // left 0, right 4, top 3, bottom 1 gives (2, 2).
  if (IsEmptyBox(r)) return YDPoint2D(0, 0);
  return YDPoint2D((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
}  // namespace

// Works on h; self is just passed down the recursion. The two flags switch the planar and spatial
// kinds separately, so a mixed group can be transformed in part. Types without a case stay
// untouched.
void YDObject::TransformObjectByType(YDObject* self, KDObjectHandle h, const YDTransformMatrix& m, bool transform3D,
                                     bool transform2D) {
  if (!gSDK) return;
  const double angle = AngleOf(m);
  switch (gSDK->GetObjectType(h)) {
    case kTypeGroup:
      // The group gets no matrix of its own; its members carry the whole change.
      for (KDObjectHandle member = gSDK->GetFirstMemberObject(h); member; member = gSDK->GetNextObject(member))
        TransformObjectByType(self, member, m, transform3D, transform2D);
      break;
    case kTypeLine:
      if (transform2D) {
        YDLine2DObj line(h);
        YDPoint2D s, e;
        line.GetEndPoints(s, e);
        line.SetEndPoints(m.TransformPoint2D(s), m.TransformPoint2D(e));
      }
      break;
    case kTypeRect:
    case kTypeRectLike4:
    case kTypeRectLike13:
      if (transform2D) {
        WorldRect bounds = InvertedBox();
        gSDK->GetObjectBounds(h, bounds);
        YDPoint2D c = BoxCentre(bounds);
        // Just the centre goes through the matrix, and the shape follows by moving and turning, so
        // its size stays. With a 90 degree turn about the origin, centre (2, 2) maps to (-2, 2):
        // the object moves by (-4, 0) and is then turned about (-2, 2).
        YDPoint2D d = m.TransformPoint2D(c) - c;
        if (!WorldPt::IsZero(HostPt(d))) gSDK->MoveObject(h, d.x, d.y);
        if (Rotates(angle)) {
          KDObjectHandle rotated = h;  // the host may replace it; the caller keeps its own
          // The bounds were read before the move, so d is added to reach the present centre.
          gSDK->RotateObject(rotated, HostPt(BoxCentre(bounds) + d), angle);
        }
      }
      break;
    case kTypePolygon:
    case kTypePolyline:
      if (transform2D) {
        YDPolygon2DObj poly(h);
        for (size_t i = 0, n = poly.GetVertexCount(); i < n; ++i) {
          YDPoint2D p = m.TransformPoint2D(poly.GetVertex(i));
          // Each vertex is written back through the setter of its own kind, since another setter
          // would change the kind. An arc vertex keeps its radius.
          if (poly.IsCornerVertex(i))
            poly.SetVertex(i, p, false);
          else if (poly.IsBezierVertex(i))
            poly.SetBezierVertex(i, p, false);
          else if (poly.IsCubicVertex(i))
            poly.SetCubicVertex(i, p, false);
          else if (poly.IsArcVertex(i))
            poly.SetArcVertex(i, p, poly.GetVertexRadius(i), false);
          else if (poly.IsRadiusVertex(i))
            poly.SetRadiusVertex(i, p, false);
        }
        // Holes are polygon objects of their own and are not covered by the vertex loop.
        for (size_t k = 0, holes = poly.GetHoleCount(); k < holes; ++k)
          TransformObjectByType(self, poly.GetHole(k), m, transform3D, transform2D);
      }
      break;
    case kTypeArc:
      if (transform2D) {
        YDArcObj arc(h);
        YDPoint2D c = arc.GetCenter();
        YDPoint2D d = m.TransformPoint2D(c) - c;
        gSDK->MoveObject(h, d.x, d.y);
        if (Rotates(angle)) {
          double start = 0, sweep = 0;
          arc.GetArcAngles(start, sweep);
          // The start angle takes up the rotation and the sweep stays: a start of 30 turned by 90
          // becomes 120.
          arc.SetArcAngles(start + angle, sweep);
        }
      }
      break;
    case kTypeText:
      if (transform2D) {
        WorldPt p = HostPt(0, 0);
        gSDK->GetObjectLocation(h, p);
        gSDK->SetObjectLocation(h, HostPt(m.TransformPoint2D(YDPoint2D(p))));
        if (Rotates(angle)) {
          double a0 = 0;
          int16_t flip = 0;
          // The flip value is read just to be written back, as the setter takes angle and flip
          // together.
          gSDK->GetTextOrientation(h, a0, flip);
          gSDK->SetTextOrientation(h, a0 + angle, flip);
        }
      }
      break;
    case kTypeLocus2D:
      if (transform2D) {
        YDLocus2DObj locus(h);
        locus.SetPosition(m.TransformPoint2D(locus.GetPosition()));
      }
      break;
    case kTypeLocus3D:
      if (transform3D) {
        YDLocus3DObj locus(h);
        locus.SetPosition(m.TransformPoint(locus.GetPosition()));
      }
      break;
    case kTypePolygon3D:
      if (transform3D) {
        int16_t n = gSDK->GetVertexCount(h);
        // Host vertices count from 1 here, while the polygon wrapper above counts from 0.
        for (int16_t k = 1; k <= n; ++k) {
          WorldPt3 p{0, 0, 0};
          gSDK->GetVertex(h, k, p);
          gSDK->SetVertex(h, k, HostPt3(m.TransformPoint(YDPoint3D(p))), false);
        }
      }
      break;
    case kTypeSymbol:
    case kTypeExtrude:
    case 34:
    case 38:
    case 40:
    case kTypeSolid:
    case kTypeParametric:
      if (transform3D) {
        YDObject base(h);
        base.YDObject::ApplyEntityMatrix(m);
      }
      break;
    case 111:
    case 113:
      if (transform3D) {
        // The host gets a copy, so the shared matrix stays the same for the remaining members of a
        // group.
        TransformMatrix copy = *m.GetHostMatrix();
        gSDK->ApplyObjectMatrix(h, copy);
      }
      break;
    default:
      break;
  }
}

}  // namespace YDFC::YDObjects
