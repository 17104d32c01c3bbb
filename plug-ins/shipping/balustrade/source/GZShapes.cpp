#include "GZShapes.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "ydfc/math/PolyVertexReader.h"
#include "ydfc/math/YDPoint2D.h"

namespace gz_shapes {

WorldPt Along(const WorldPt& from, const WorldPt& to, double d) {
  if (kx_points_equal_2d(from, to)) return from;
  WorldPt moved{}, unused{};
  kx_extend_segment(from, to, -d, 0, moved, unused);
  return moved;
}

WorldPt Rotate(const WorldPt& p, const WorldPt& c, double degrees) {
  YDFC::Math::YDPoint2D q(p);
  // The SDK turns clockwise for a positive angle.
  q.RotateAroundDeg(YDFC::Math::YDPoint2D(c), -degrees);
  return *q.AsHostPoint();
}

KDObjectHandle Octagon(const WorldPt& c, double acrossFlats, double rotation) {
  KDObjectHandle h = gSDK ? gSDK->CreatePolygon() : nullptr;
  if (!h) return nullptr;
  // The railing's list of SDK calls names this AddRegularPolygon, and its
  // account of the SDK geometry AddRegularPolygonVertices; the SDK's own
  // account of the vertex reader names it MakeRegularPolygon and says the
  // railing fills its polygons with it, so the SDK's name holds.
  YDFC::Math::PolyVertexReader(gHostCallBack, h).MakeRegularPolygon(c, 8, (acrossFlats / 2) * 100 / 92.36, 22.5 + rotation);
  return h;
}

}  // namespace gz_shapes
