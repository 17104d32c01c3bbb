// Request 4128: a wall's footprint as a temporary polygon (the wall's handle
// in, the new polygon's handle out) that the asker measures and deletes.
#include "document/Geometry.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;

constexpr short kWallOutlineRequest = 4128;

bool WallOutline(void* in, void* out) {
  if (!in || !out) return false;
  Object* wall = ObjOf(*static_cast<KDObjectHandle*>(in), {kWallNode, kRoundWallNode});
  if (!wall) return false;
  const geom::Path path = geom::Outline(Doc(), *wall);
  if (path.points.size() < 3) return false;
  Object& polygon = Doc().NewObject(kPolygonNode);
  for (const WorldPt& p : path.points) polygon.verts.push_back(Vertex{p});
  polygon.closed = true;
  *static_cast<KDObjectHandle*>(out) = H(&polygon);
  return true;
}

void InstallWallOutlines(Host& host) { host.Requests()[kWallOutlineRequest] = &WallOutline; }

HostPart partWallOutlines("wall outlines", &InstallWallOutlines);

}  // namespace
}  // namespace ydhost
