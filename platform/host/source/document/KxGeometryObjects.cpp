// What the KX geometry asks of the host beyond the document's routines: the
// orientation of a polygon and whether a point lies inside it, both over the
// polygon's corners (curve vertices count as corners).
#include <algorithm>
#include <vector>

#include "document/Routines.h"

namespace ydhost {
namespace {
using namespace routines;
using namespace YDFC::SDKOps;

const std::vector<Vertex>* Outline(KDObjectHandle h) {
  Object* o = ObjOf(h, {kPolygonNode, kPolylineNode});
  return o ? &o->verts : nullptr;
}

double SignedArea(const std::vector<Vertex>& v) {
  double area = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const WorldPt &a = v[i].pt, &b = v[(i + 1) % v.size()].pt;
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

// Even-odd crossings; a point on an edge is outside.
bool Inside(const WorldPt& p, const std::vector<Vertex>& v) {
  size_t n = v.size();
  if (n < 3) return false;
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const WorldPt &a = v[i].pt, &b = v[j].pt;
    double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    bool between = (p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
                    p.y <= std::max(a.y, b.y));
    if (cross == 0 && between) return false;
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

void Install(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<GetPolygonOrientation>([](KDObjectHandle h) -> int16_t {
    const std::vector<Vertex>* v = Outline(h);
    if (!v) return 0;
    double area = SignedArea(*v);
    return area < 0 ? -1 : area > 0 ? 1 : 0;
  });
  sdk.On<IsPointInPolygon>([](const WorldPt& p, KDObjectHandle h) {
    const std::vector<Vertex>* v = Outline(h);
    return v && Inside(p, *v);
  });
}

HostPart part("kx geometry objects", &Install);

}  // namespace
}  // namespace ydhost
