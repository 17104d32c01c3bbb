#include "datamark/utilities/WallPlacement.h"

#include "datamark/data/ObjDatamark.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/objects/YDWallObj.h"

namespace Datamark::Utilities {

namespace {

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;

YDPoint2D Flat(const YDPoint3D& p) { return YDPoint2D(p.x, p.y); }

YDLine2D LineThrough(KDObjectHandle wall, const YDTransformMatrix& m) {
  const YDLine2D line = YDFC::YDObjects::YDWallObj(wall).GetLine();
  return YDLine2D(Flat(m.TransformPoint(YDPoint3D(line.GetStart(), 0))),
                  Flat(m.TransformPoint(YDPoint3D(line.GetEnd(), 0))));
}

bool IsStraightWall(KDObjectHandle wall) {
  return wall && YDFC::YDObjects::YDObject(wall).GetType() == Data::kWallType;
}

}  // namespace

void ProjectOnWall(KDObjectHandle wall, const YDPoint2D& point, const YDTransformMatrix& m, double& along,
                   bool& leftSide, double& distance) {
  along = 0;
  leftSide = false;
  distance = 0;
  if (!IsStraightWall(wall)) return;
  const YDLine2D line = LineThrough(wall, m);
  const YDPoint2D foot = line.ProjectPoint(point);
  const YDPoint2D direction = line.GetEnd() - line.GetStart();
  along = line.GetStart().DistanceTo(foot);
  leftSide = direction.CrossProduct(point - line.GetStart()) >= 0;
  distance = foot.DistanceTo(point);
  // Before the start the foot lies against the wall's direction.
  const YDPoint2D toFoot = foot - line.GetStart();
  if (toFoot.x * direction.x < 0 || toFoot.y * direction.y < 0) along = -along;
}

YDPoint3D GetWallOffsetPoint(KDObjectHandle wall, double along, bool leftSide, double distance,
                             const YDTransformMatrix& m) {
  if (!IsStraightWall(wall)) return YDPoint3D();
  const YDLine2D line = LineThrough(wall, m);
  const YDPoint2D d = line.GetDirection();
  // A quarter turn to the left of the wall's direction, or to the right.
  const YDPoint2D n = leftSide ? YDPoint2D(-d.y, d.x) : YDPoint2D(d.y, -d.x);
  const YDPoint2D p = line.GetStart() + d * along + n * distance;
  return YDPoint3D(p.x, p.y, 0);
}

}  // namespace Datamark::Utilities
