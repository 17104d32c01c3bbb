// Heights at a plan point, in the host's internal unit: of one object, of the
// objects of a layer, and the faces those come from.
#pragma once

#include <vector>

#include "HostTypes.h"
#include "ydfc/math/YDPolygon3D.h"

namespace Geomkit {

// Appends the faces of a visible object (site models give a point-sized
// face at their height under (x, y)).
void CollectFaces(KDObjectHandle obj, double zOffset, double x, double y, std::vector<YDFC::Math::YDPolygon3D>& faces);
// The greatest height of the faces over (x, y); false when none lies there.
bool ZFromFaces(const std::vector<YDFC::Math::YDPolygon3D>& faces, double x, double y, double& z);
bool GetObjectZ(KDObjectHandle obj, double x, double y, double& z);
bool GetLayerZ(KDObjectHandle layer, double x, double y, double& z);

}  // namespace Geomkit
