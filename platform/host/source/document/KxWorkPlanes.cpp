// The host's working planes and the small queries of the KX tools: the plane
// each object lies on (kept beside the document, by object index: 0 the
// ground, -1 the screen plane, a layer's index its layer plane), the active
// plane of new objects and tool points, points of a plane in the world and
// world points seen in the plan, the view projection of a container (6 the
// plan, the view every layer starts with), feedback polylines drawn into the
// running tool's feedback, the symbol-definition flag (set when the
// definition holds anything that is not planar), lengths as inches, problem
// reports, the second preset class, the pair query and own values.
#include <map>

#include "ISDK.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "ydhost/Host.h"
#include "ydhost/KxHostState.h"
#include "ydhost/Resources.h"
#include "ydhost/UIToolState.h"

namespace ydhost {

namespace {

using namespace YDFC::SDKOps;
using namespace routines;

constexpr int16_t kPlanProjection = 6;
constexpr int32_t kScreenPlane = -1;

struct PlanarRefs {
  std::map<ObjectId, int32_t> refs;
};
PlanarRefs& RefsOf(Host& host) { return PartStateOf<PlanarRefs>(host, "kx planar refs"); }

struct FeedbackPolylines {
  int32_t next = 1;
  std::map<int32_t, UIFeedback> open;
};
FeedbackPolylines& PolylinesOf(Host& host) { return PartStateOf<FeedbackPolylines>(host, "kx feedback polylines"); }

// The layer an object lies in: the object itself when it is a layer, else
// the first layer met climbing through its owners.
const Object* LayerOf(const Object* o) {
  for (int guard = 0; o && guard < 1000; ++guard) {
    if (o->type == kLayerNode) return o;
    if (o->links.list != ListKind::Members) return nullptr;
    o = Doc().Find(o->links.owner);
  }
  return nullptr;
}

bool IsPlanarType(int16_t type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 13: case 14: case 17: case 21: case 22:
    case 56: case 63:
      return true;
    default:
      return false;
  }
}

// Whether anything inside a container (groups looked into) is not planar.
bool HoldsNonPlanar(ObjectId container, int depth) {
  if (depth > 64) return false;
  for (ObjectId id : Doc().ListOf(container, ListKind::Members)) {
    const Object* m = Doc().Find(id);
    if (!m) continue;
    if (m->type == kGroupNode) {
      if (HoldsNonPlanar(id, depth + 1)) return true;
    } else if (!IsPlanarType(m->type)) {
      return true;
    }
  }
  return false;
}

}  // namespace

int16_t LayerViewProjection(KDObjectHandle object) {
  const Object* layer = LayerOf(Obj(object));
  if (!layer) return kPlanProjection;
  return layer->layer && layer->layer->view != 0 ? layer->layer->view : kPlanProjection;
}

namespace {

void InstallKxWorkPlanes(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<GetContainerKind>([](KDObjectHandle container) -> int16_t {
    return Obj(container) ? LayerViewProjection(container) : int16_t(0);
  });
  sdk.On<GetLayerProjection>([](KDObjectHandle layer) -> int16_t { return LayerViewProjection(layer); });

  sdk.On<SetPlanarRef>([&host](KDObjectHandle h, int32_t ref) {
    const Object* o = Obj(h);
    if (!o) return;
    if (ref == 0)
      RefsOf(host).refs.erase(o->id);
    else
      RefsOf(host).refs[o->id] = ref;
  });
  sdk.On<SetPlanarToLayerPlane>([&host](KDObjectHandle h) {
    const Object* o = Obj(h);
    const Object* layer = LayerOf(o);
    if (o && layer) RefsOf(host).refs[o->id] = int32_t(layer->id);
  });
  sdk.On<GetPlanarRef>([&host](KDObjectHandle h) -> int32_t {
    const Object* o = Obj(h);
    if (!o) return 0;
    auto it = RefsOf(host).refs.find(o->id);
    return it == RefsOf(host).refs.end() ? 0 : it->second;
  });
  sdk.On<GetPlanarRef_2>([&host](KDObjectHandle h, int32_t& ref) {
    const Object* o = Obj(h);
    if (!o) return;
    auto it = RefsOf(host).refs.find(o->id);
    ref = it == RefsOf(host).refs.end() ? 0 : it->second;
  });
  sdk.On<HasPlanarRef>([&host](KDObjectHandle h) {
    const Object* o = Obj(h);
    return o && RefsOf(host).refs.count(o->id) != 0;
  });
  sdk.On<ClearPlanarRef>([&host](KDObjectHandle h) {
    if (const Object* o = Obj(h)) RefsOf(host).refs.erase(o->id);
  });
  sdk.On<GetActivePlanarRef>([&host]() -> int32_t { return KxHostSettingsOf(host).activePlanarRef; });
  sdk.On<IsGroundPlanarRef>([](int32_t ref) { return ref == 0; });
  // The ground and the screen plane lie at height 0; a layer plane at its
  // layer's elevation.
  sdk.On<PlanarPointToWorld>([](int32_t ref, const WorldPt& p, WorldPt3& out) {
    double z = 0;
    if (ref > 0) {
      const Object* layer = Doc().Find(ObjectId(ref));
      if (!layer || layer->type != kLayerNode) return false;
      z = wrappers::LayerElevation(layer->id);
    } else if (ref != 0 && ref != kScreenPlane) {
      return false;
    }
    out = WorldPt3{p.x, p.y, z};
    return true;
  });
  sdk.On<ProjectWorldPoint>([](const WorldPt3& p, WorldPt& out) {
    out.x = p.x;
    out.y = p.y;
    return true;
  });

  sdk.On<BeginFeedbackPolyline>([&host]() -> int32_t {
    FeedbackPolylines& all = PolylinesOf(host);
    const int32_t id = all.next++;
    all.open[id].op = "polyline";
    return id;
  });
  sdk.On<AddFeedbackVertex>([&host](int32_t drawing, const WorldPt& p, int16_t type, double radius) {
    auto it = PolylinesOf(host).open.find(drawing);
    if (it == PolylinesOf(host).open.end()) return;
    it->second.points.push_back(WorldPt3{p.x, p.y, 0});
    it->second.values.push_back(type);
    it->second.values.push_back(radius);
  });
  sdk.On<EndFeedbackPolyline>([&host](int32_t drawing, bool closed) {
    auto it = PolylinesOf(host).open.find(drawing);
    if (it == PolylinesOf(host).open.end()) return;
    it->second.flag = closed;
    ToolState::Of(host).feedback.push_back(it->second);
    PolylinesOf(host).open.erase(it);
  });

  sdk.On<GetDefinitionFlag>([](KDObjectHandle definition) {
    const Object* d = Obj(definition);
    return d && d->type == kSymDefNode && HoldsNonPlanar(d->id, 0);
  });
  sdk.On<LengthToInches>([&host](double length, double& inches) {
    const auto* unit = host.SDK().Get<DocumentUnitInMillimetres>();
    const double mm = unit && *unit ? (*unit)() : 1.0;
    inches = length * mm / 25.4;
    return true;
  });
  sdk.On<ReportProblem>([&host](int16_t code) { KxHostSettingsOf(host).problems.push_back(code); });
  sdk.On<GetPresetClassB>([]() { return Doc().State().activeClass; });
  sdk.On<QueryIntPair>([&host](int32_t a, int32_t b, int32_t& first, int32_t& second) {
    const auto& answers = KxHostSettingsOf(host).pairAnswers;
    auto it = answers.find({a, b});
    if (it == answers.end()) return;
    first = it->second.first;
    second = it->second.second;
  });
  sdk.On<GetObjectOwnValue>([&host](KDObjectHandle h, double& value) {
    const Object* o = Obj(h);
    if (!o) return false;
    const auto& values = KxHostSettingsOf(host).ownValues;
    auto it = values.find(int32_t(o->id));
    if (it == values.end()) return false;
    value = it->second;
    return true;
  });
}

HostPart partKxWorkPlanes("KX working planes", &InstallKxWorkPlanes);

}  // namespace
}  // namespace ydhost
