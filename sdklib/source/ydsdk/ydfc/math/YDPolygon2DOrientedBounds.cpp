// The extent of a polygon measured along and across a direction: as a
// polygon in drawing coordinates, as a rectangle in a segment's frame, and
// as four corner points.
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace YDFC::Math {

namespace {
// The host flattens the curves with this many segments to a full circle.
constexpr int16_t kCurveResolution = 32;

// The frame extent of the vertices in the segment's frame; (0, 0) twice for
// no vertices.
void FrameExtent(const YDPolygon2D& poly, const YDLine2D& segment, YDPoint2D& lo, YDPoint2D& hi) {
  lo = hi = YDPoint2D(0, 0);
  for (size_t i = 0; i < poly.GetVertexCount(); ++i) {
    YDPoint2D f = segment.RelativePoint(poly.GetVertexAt(i));
    if (i == 0) {
      lo = hi = f;
      continue;
    }
    lo.x = std::min(lo.x, f.x);
    lo.y = std::min(lo.y, f.y);
    hi.x = std::max(hi.x, f.x);
    hi.y = std::max(hi.y, f.y);
  }
}
}  // namespace

void YDPolygon2D::GetOrientedBoundsPoly(const YDLine2D& segment, YDPolygon2D& out) const {
  // Back from frame coordinates: the frame images of the origin and of (1, 0).
  const YDLine2D back(segment.RelativePoint(YDPoint2D(0, 0)), segment.RelativePoint(YDPoint2D(1, 0)));
  YDPoint2D lo, hi;
  FrameExtent(*this, segment, lo, hi);
  out.Clear();
  for (const YDPoint2D& corner : {lo, YDPoint2D(hi.x, lo.y), hi, YDPoint2D(lo.x, hi.y)})
    out.AddVertex(back.RelativePoint(corner));
  out.SetClosed(true);
}

void YDPolygon2D::GetOrientedBoundsRect(const YDLine2D& segment, YDRectangle2D& out) const {
  YDPoint2D lo, hi;
  FrameExtent(*this, segment, lo, hi);
  out.Set(lo.x, hi.x, lo.y, hi.y);
}

void YDPolygon2D::GetBoundsAlongDirection(const YDPoint2D& direction, YDPoint2D& c1, YDPoint2D& c2, YDPoint2D& c3,
                                          YDPoint2D& c4, bool convertCurves) const {
  YDPolygon2D w;
  if (convertCurves && HasCurveVertices()) {
    YDObjects::YDPolygon2DObj source(*this);
    KDObjectHandle converted =
        gSDK ? gSDK->ConvertToPolygon(source.GetHandle(), int16_t(0), kCurveResolution) : nullptr;
    YDObjects::YDPolygon2DObj(converted).GetPolygon(w);
    YDObjects::YDObject::DeleteObject(converted, false);
    source.DeleteObject(false);
  } else {
    w = *this;
  }
  YDPoint2D d = direction;
  d.Normalize();
  const YDPoint2D n = d.Perpendicular();
  YDPoint2D pd(0, 0), md(0, 0), pn(0, 0), mn(0, 0);
  const YDPoint2D p0 = w.GetVertexCount() > 0 ? w.GetVertexAt(0) : YDPoint2D(0, 0);
  auto widen = [](const YDPoint2D& a, const YDPoint2D& axis, YDPoint2D& plus, YDPoint2D& minus) {
    YDPoint2D& extreme = (a.GetNormalized() - axis).LengthSquared() < 1e-14 ? plus : minus;
    if (a.LengthSquared() > extreme.LengthSquared()) extreme = a;
  };
  for (size_t i = 1; i < w.GetVertexCount(); ++i) {
    const YDPoint2D v = w.GetVertexAt(i) - p0;
    widen(d * v.DotProduct(d), d, pd, md);
    widen(n * v.DotProduct(n), n, pn, mn);
  }
  c1 = p0 + md + pn;
  c2 = p0 + pd + pn;
  c3 = p0 + md + mn;
  c4 = p0 + pd + mn;
}

}  // namespace YDFC::Math
