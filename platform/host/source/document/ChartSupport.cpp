// What the chart drawing of the visual-scripting module asks of the host:
// text styles chosen by reference, the working plane set from its axes (the
// plan's axes give the layer plane, the front axes the front plane), the
// render mode of a layer, and the polygon converter of the geometry service
// (an object's outline into a polygon definition and a definition back into
// a polygon object).
#include <cmath>
#include <map>

#include "IHostCurveSupport.h"
#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/ChartSupport.h"
#include "ydhost/Resources.h"

namespace ydhost {

namespace {
using namespace routines;
using namespace YDFC::SDKOps;

struct ChartState {
  std::map<ObjectId, int32_t> textStyles;
  std::map<ObjectId, int16_t> renderModes;
};
ChartState& State(Host& host) { return PartStateOf<ChartState>(host, "chart support"); }

bool Same(const WorldPt3& a, double x, double y, double z) {
  return std::fabs(a.x - x) < 1e-12 && std::fabs(a.y - y) < 1e-12 && std::fabs(a.z - z) < 1e-12;
}

}  // namespace

int32_t TextStyleRefOf(Host& host, KDObjectHandle text) {
  const Object* o = Obj(text);
  if (!o) return -1;
  auto it = State(host).textStyles.find(o->id);
  return it == State(host).textStyles.end() ? -1 : it->second;
}

bool StandsOnFrontPlane(ObjectId object) {
  Host* host = Host::Current();
  const auto* ref = host ? host->SDK().Get<GetPlanarRef>() : nullptr;
  return ref && Doc().Find(object) && (*ref)(H(object)) == kFrontPlanarRef;
}

bool ChartOutline(KDObjectHandle object, IPolygonDefinition* out) {
  const Object* o = Obj(object);
  if (!o || !out) return false;
  const geom::Path path = geom::Outline(Doc(), *o);
  if (path.points.size() < 2) return false;
  out->Clear();
  for (const WorldPt& p : path.points) out->AddVertex(p, 0);
  out->SetClosed(path.closed);
  return true;
}

KDObjectHandle ChartPolygonObject(IPolygonDefinition* polygon) {
  if (!polygon) return nullptr;
  uint32_t n = 0;
  polygon->GetVertexCount(&n);
  if (n < 2) return nullptr;
  bool closed = true;
  polygon->GetClosed(&closed);
  Object& o = Doc().NewObject(closed ? kPolygonNode : kPolylineNode);
  for (uint32_t i = 0; i < n; ++i) {
    WorldPt p{};
    polygon->GetVertex(i, &p);
    o.verts.push_back(Vertex{p});
  }
  o.closed = closed;
  return H(&o);
}

namespace {

void InstallChartSupport(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<SetTextStyleRef>([&host](KDObjectHandle text, int32_t ref) {
    const Object* o = ObjOf(text, {kTextNode});
    if (o) State(host).textStyles[o->id] = ref;
  });
  sdk.On<GetTextStyleRef>([&host](KDObjectHandle text) { return TextStyleRefOf(host, text); });
  // The host's planes: the plan's axes are the layer plane (0), the front
  // axes (x, z, normal y) the front plane; other axes are refused.
  sdk.On<SetWorkingPlaneAxes>([&host](const WorldPt3& u, const WorldPt3& v, const WorldPt3& n) {
    WorkingPlaneRecord plane;
    const auto* get = host.SDK().Get<GetWorkingPlane>();
    const auto* set = host.SDK().Get<SetWorkingPlane>();
    if (!get || !set || !(*get)(plane)) return false;
    if (Same(u, 1, 0, 0) && Same(v, 0, 1, 0) && Same(n, 0, 0, 1)) {
      plane.planarRef = 0;
    } else if (Same(u, 1, 0, 0) && Same(v, 0, 0, 1) && Same(n, 0, 1, 0)) {
      plane.planarRef = kFrontPlanarRef;
    } else {
      return false;
    }
    const WorldPt3* axes[3] = {&u, &v, &n};
    for (int r = 0; r < 3; ++r) {
      plane.matrix.mat[r][0] = axes[r]->x;
      plane.matrix.mat[r][1] = axes[r]->y;
      plane.matrix.mat[r][2] = axes[r]->z;
    }
    return (*set)(plane);
  });
  sdk.On<GetLayerRenderMode>([&host](KDObjectHandle layer) -> int16_t {
    const Object* o = ObjOf(layer, {kLayerNode});
    if (!o) return 0;
    auto it = State(host).renderModes.find(o->id);
    return it == State(host).renderModes.end() ? int16_t(0) : it->second;
  });
  sdk.On<SetLayerRenderMode>([&host](KDObjectHandle layer, int16_t mode, bool, bool) {
    if (const Object* o = ObjOf(layer, {kLayerNode})) State(host).renderModes[o->id] = mode;
  });
}

HostPart partChartSupport("chart support", &InstallChartSupport, 3);

}  // namespace
}  // namespace ydhost
