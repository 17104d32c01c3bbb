// Cuts the drill bodies of a fitting's geometry group (solids below the
// plane the fitting stands on) out of the solid of the part it sits on.
#pragma once

#include <vector>

#include "YDTypes.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDGroupObj.h"

namespace Shelving {

class FittingDrillCutter {
 public:
  FittingDrillCutter(KDObjectHandle group, const YDFC::Math::YDTransformMatrix& transform)
      : fGroup(group), fTransform(transform) {}
  // Collects and places the bodies; with a part solid given, subtracts them
  // from it and answers the new solid (the old one when nothing was cut).
  KDObjectHandle Apply(KDObjectHandle partSolid);
  // The placed cutting bodies of the last Apply (their 3D boxes tell which
  // parts they reach).
  const std::vector<KDObjectHandle>& GetPlacedBodies() const { return fPlaced; }
  static void CollectDrillBodies(KDObjectHandle group, std::vector<KDObjectHandle>& bodies);
  // An extrude of the body's 3D box.
  static KDObjectHandle MakeBoundingBoxBody(KDObjectHandle body);

 private:
  YDFC::YDObjects::YDGroupObj fGroup;
  YDFC::Math::YDTransformMatrix fTransform;
  std::vector<KDObjectHandle> fPlaced;
};

}  // namespace Shelving
