/*
 * Converts a tag's leader end between stored parameters and drawing coordinates. ProjectOnWall
 * turns a point into distance along the wall, side and distance from its line, and
 * GetWallOffsetPoint turns those three back into a point; both must get the same matrix for the
 * round trip to hold. GetTagReferencePoint picks the rule that applies to a tag, and
 * RemapLeaderEnd rewrites the stored end when the tag's matrix changes.
 */
#include "datamark/utilities/WallPlacement.h"

#include <cmath>

#include "datamark/data/ObjDatamark.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/utilities/PlanesAndScales.h"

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
  // Both ends go through the matrix, so distances and sides are measured in the target space,
  // including its turn and scale.
  const YDLine2D line = YDFC::YDObjects::YDWallObj(wall).GetLine();
  return YDLine2D(Flat(m.TransformPoint(YDPoint3D(line.GetStart(), 0))),
                  Flat(m.TransformPoint(YDPoint3D(line.GetEnd(), 0))));
}

bool IsStraightWall(KDObjectHandle wall) {
  return wall && YDFC::YDObjects::YDObject(wall).GetType() == Data::kWallType;
}

}  // namespace

YDPoint3D& GetTagReferencePoint(YDPoint3D& out, Data::CObjDatamark& tag, KDObjectHandle tagged, const YDPoint3D& point) {
  // Cleared before point is read, so point must not refer to the same variable as out.
  out = YDPoint3D();
  if (tagged)
    out = point;
  else
    tagged = tag.GetAssociatedObject(&out, false, false);
  if (!tagged) {
    TransformMatrix own{};
    if (gSDK) gSDK->GetObjectMatrix(tag.GetHandle(), own);
    const YDTransformMatrix m(own);
    out = m.TransformPoint(YDPoint3D(tag.GetParamReal("__LeaderEndX"), tag.GetParamReal("__LeaderEndY"), 0));
    return out;
  }
  // On a straight wall in plan the end keeps its place relative to the wall.
  // The wall is carried into the tag's space when the tag annotates a
  // viewport that shows it.
  if (YDFC::YDObjects::YDObject(tagged).GetType() == Data::kWallType && UsesWallStartPoint(tag.GetHandle(), true)) {
    // The point found so far is dropped here: the result comes from the wall's current line and
    // the three stored values alone.
    return GetWallOffsetPoint(out, tagged, tag.GetParamReal("__RefWallOffset"),
                              tag.GetParamBool("__IsRefWallLeftSide"), tag.GetParamReal("__RefOffsetFromWall"),
                              GetTagViewTransforms(tagged, tag.GetHandle()));
  }
  out = out + YDPoint3D(tag.GetParamReal("__RefOffsetX"), tag.GetParamReal("__RefOffsetY"),
                        tag.GetParamReal("__RefOffsetZ"));
  return out;
}

void RemapLeaderEnd(KDObjectHandle tag, const YDTransformMatrix& before, const YDTransformMatrix& after) {
  Data::CObjDatamark d(tag);
  const YDPoint3D world =
      before.TransformPoint(YDPoint3D(d.GetParamReal("__LeaderEndX"), d.GetParamReal("__LeaderEndY"), 0));
  // With pure shifts of 10 before and 4 after, a stored X of 1 lies at 11 in the drawing and is
  // stored again as 7.
  const YDPoint3D local = after.InverseTransformPoint(world);
  d.SetParamReal("__LeaderEndX", local.x);
  d.SetParamReal("__LeaderEndY", local.y);
}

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
  // A point exactly on the line gives 0 and counts as left; its distance is 0, so the side does
  // not move it.
  leftSide = direction.CrossProduct(point - line.GetStart()) >= 0;
  distance = foot.DistanceTo(point);
  // Before the start the foot lies against the wall's direction.
  const YDPoint2D toFoot = foot - line.GetStart();
  // The foot lies on the wall's line, so one component of opposite sign shows that it is before
  // the start. Both are tested because one product is 0 for a wall parallel to an axis. For a wall
  // from (0, 0) to (10, 0) and the point (-3, 4), the foot is (-3, 0) and along becomes -3, left,
  // distance 4.
  if (toFoot.x * direction.x < 0 || toFoot.y * direction.y < 0) along = -along;
}

YDPoint3D& GetWallOffsetPoint(YDPoint3D& out, KDObjectHandle wall, double along, bool leftSide, double distance,
                              const YDTransformMatrix& m) {
  if (!IsStraightWall(wall)) return out = YDPoint3D();
  const YDLine2D line = LineThrough(wall, m);
  const YDPoint2D d = line.GetDirection();
  // A quarter turn to the left of the wall's direction, or to the right
  // (the turn goes clockwise for positive angles).
  YDLine2D normal(YDPoint2D(0, 0), d);
  normal.RotateAroundDeg(YDPoint2D(0, 0), leftSide ? -90 : 90);
  const YDPoint2D n = normal.GetEnd();
  // Taking that example back, d is (1, 0) and n is (0, 1), so -3 along and 4 to the left give (-3,
  // 4) again.
  const YDPoint2D p = line.GetStart() + d * along + n * distance;
  return out = YDPoint3D(p.x, p.y, 0);
}

}  // namespace Datamark::Utilities
