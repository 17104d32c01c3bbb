#include "FittingDrillCutter.h"

#include <limits>

#include "HostRoutines.h"
#include "ISDK.h"
#include "TXGenericArray.h"
#include "ModuleLink.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectIterator.h"

namespace Shelving {

using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon3D;
using YDFC::YDObjects::YDExtrudeObj;
using YDFC::YDObjects::YDObject;

namespace {

constexpr int16_t kExtrudeNode = 24;
constexpr int16_t kSolidNode = 84;

bool IsBodyType(int16_t type) { return type == kExtrudeNode || type == 38 || type == kSolidNode || type == 95; }

// The 3D box, empty (minima above maxima) until the host fills it.
WorldCube CubeOf(KDObjectHandle h) {
  WorldCube cube;
  const double big = std::numeric_limits<double>::max();
  cube.maxX = cube.maxY = cube.maxZ = -big;
  cube.minX = cube.minY = cube.minZ = big;
  gSDK->GetObjectCube(h, cube);
  return cube;
}

}  // namespace

void FittingDrillCutter::CollectDrillBodies(KDObjectHandle group, std::vector<KDObjectHandle>& bodies) {
  if (!group) return;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(group).GetMemberIterator();
       KDObjectHandle m = it.GetHandle(); it.Next()) {
    const int16_t type = YDObject(m).GetType();
    if (IsBodyType(type)) {
      const WorldCube c = CubeOf(m);
          const bool filled = c.minX <= c.maxX && c.minY <= c.maxY && c.minZ <= c.maxZ;
      if (filled && c.minZ < 0) {
        bodies.push_back(m);
        continue;
      }
    }
    if (YDFC::YDObjects::YDGroupObj::IsGroupObject(m)) CollectDrillBodies(m, bodies);
  }
}

KDObjectHandle FittingDrillCutter::MakeBoundingBoxBody(KDObjectHandle body) {
  const WorldCube c = CubeOf(body);
  const bool filled = c.minX <= c.maxX && c.minY <= c.maxY && c.minZ <= c.maxZ;
  const double x0 = filled ? c.minX : 0, x1 = filled ? c.maxX : 0;
  const double y0 = filled ? c.minY : 0, y1 = filled ? c.maxY : 0;
  const double z0 = filled ? c.minZ : 0, z1 = filled ? c.maxZ : 0;
  YDPolygon3D base;
  base.AddVertex(YDPoint3D(x0, y0, z0));
  base.AddVertex(YDPoint3D(x1, y0, z0));
  base.AddVertex(YDPoint3D(x1, y1, z0));
  base.AddVertex(YDPoint3D(x0, y1, z0));
  base.SetClosed(true);
  // The box's height is its extent along z: the box is the body's box.
  return YDExtrudeObj(base, z1 - z0).GetHandle();
}

KDObjectHandle FittingDrillCutter::Apply(KDObjectHandle partSolid) {
  std::vector<KDObjectHandle> bodies;
  CollectDrillBodies(fGroup.GetHandle(), bodies);
  fPlaced.clear();
  TXGenericArray<KDObjectHandle> tools(0, 10);
  for (KDObjectHandle body : bodies) {
    KDObjectHandle tool = YDFC::YDObjects::YDSolidObj::IsSolidObject(body) ? MakeBoundingBoxBody(body)
                                                                           : JD_DuplicateObject(gHostCallBack, body);
    if (!tool) continue;
    YDObject(tool).TransformObject(fTransform, true, false);
    fPlaced.push_back(tool);
    tools.Append(tool);
  }
  if (!partSolid || tools.GetSize() == 0) return partSolid;
  // All the bodies in one subtraction; the array goes with this scope, the
  // bodies it names stay the host's.
  KDObjectHandle result = nullptr;
  gSDK->SubtractSolids(partSolid, tools, false, result);
  // A subtraction the host could not make answers no solid: stored as the
  // part's solid, the board would vanish from the furniture. It keeps the
  // solid it had instead.
  return result ? result : partSolid;
}

}  // namespace Shelving
