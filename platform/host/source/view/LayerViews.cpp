// A layer's whole view (matrix, view settings, projection) read and set as
// one record, a layer's view settings read and the active layer's set on
// their own, class visibility carried to the objects of a class, and the
// display refreshes the commands ask for. `layer-view` sets or prints a
// layer's view; `refreshes` prints how often the display was refreshed.
#include <cstring>
#include <ostream>
#include <set>

#include "ISDK.h"
#include "LayerViewRecord.h"
#include "document/Routines.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

struct ViewState {
  int displayRefreshes = 0;
  int classVisibilityRefreshes = 0;
  // Objects whose boolean state a plug-in cleared (the state is set unless
  // cleared).
  std::set<KDObjectHandle> clearedFlags;
};
ViewState& StateOf(Host& host) { return PartStateOf<ViewState>(host, "view.layer views"); }

Object* ActiveLayer() {
  Object* l = Doc().Find(Doc().State().activeLayer);
  return l && l->type == kLayerNode ? l : nullptr;
}
// The view settings of the active layer.
void GetViewSettings(void* out16) {
  if (!out16) return;
  const Object* l = ActiveLayer();
  if (l && l->layer)
    std::memcpy(out16, l->layer->viewSettings, 16);
  else
    std::memset(out16, 0, 16);
}
void SetActiveLayerView(const void* viewRecord, bool) {
  Object* l = ActiveLayer();
  if (!l || !viewRecord) return;
  LayerViewRecord record;
  std::memcpy(&record, viewRecord, sizeof record);
  LayerData& d = Own(Change(l).layer);
  d.matrix = record.matrix;
  std::memcpy(d.viewSettings, record.viewSettings, 16);
  d.view = record.projection;
}

// Class visibility as a state byte: 0 shown, 255 (-1) hidden, 2 greyed.
uint8_t ClassVisibility(int32_t classIndex) {
  const Object* c = Doc().ClassAt(classIndex);
  if (!c || !c->classData) return 0;
  return c->classData->visible ? uint8_t(c->classData->value963 == 2 ? 2 : 0) : uint8_t(255);
}
void SetObjectVisibility(KDObjectHandle h, uint8_t state) {
  Object* o = Obj(h);
  const bool visible = state != 255;
  if (o && o->visible != visible) Change(o).visible = visible;
}

void InstallLayerViews(Host& host) {
  YD_ROUTINE_SET(host, Routine172, GetViewSettings);
  YD_ROUTINE_SET(host, Routine54, SetActiveLayerView);
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetLayerViewSettings>([](KDObjectHandle layer, LayerViewSettings& out) {
    const Object* l = Obj(layer);
    out = LayerViewSettings{};
    if (l && l->type == kLayerNode && l->layer) std::memcpy(out.bytes, l->layer->viewSettings, 16);
  });
  sdk.On<YDFC::SDKOps::SetLayerViewSettings>([&host](const LayerViewSettings& settings, bool redraw) {
    Object* l = ActiveLayer();
    if (!l) return;
    if (!l->layer || std::memcmp(l->layer->viewSettings, settings.bytes, 16) != 0)
      std::memcpy(Own(Change(l).layer).viewSettings, settings.bytes, 16);
    if (redraw) ++StateOf(host).displayRefreshes;
  });
  sdk.On<YDFC::SDKOps::GetClassVisibility>(&ClassVisibility);
  sdk.On<YDFC::SDKOps::SetObjectVisibility>(&SetObjectVisibility);
  sdk.On<YDFC::SDKOps::RefreshDisplay>([&host]() { ++StateOf(host).displayRefreshes; });
  sdk.On<YDFC::SDKOps::RefreshClassVisibility>([&host]() { ++StateOf(host).classVisibilityRefreshes; });
  sdk.On<YDFC::SDKOps::SetObjectFlag>([&host](KDObjectHandle h, bool on) {
    if (!Obj(h)) return;
    if (on)
      StateOf(host).clearedFlags.erase(h);
    else
      StateOf(host).clearedFlags.insert(h);
  });
}
HostPart partLayerViews("layer views", &InstallLayerViews);

// layer-view <layer> [<projection> <settings byte>... (16) [<matrix value>... (12)]]
int CmdLayerView(Session& s, const std::vector<std::string>& args) {
  // A layer by its label or by its name.
  Object* l = args.empty() ? nullptr : s.host.Doc().Find(s.host.Doc().FindNamed(FromUtf8(args[0])));
  if (!l && !args.empty())
    if (KDObjectHandle h = LabelledObject(s, args[0])) l = s.host.Doc().Get(h);
  std::vector<double> v;
  for (size_t i = 1; i < args.size(); ++i) {
    double x = 0;
    if (!ParseNumber(args[i], x)) break;
    v.push_back(x);
  }
  if (!l || l->type != kLayerNode || v.size() + 1 != args.size() || (v.size() != 0 && v.size() != 17 && v.size() != 29)) {
    s.Fail("usage: layer-view <layer> [<projection> <16 settings bytes> [<12 matrix values>]]");
    return 1;
  }
  if (!v.empty()) {
    LayerData& d = Own(s.host.Doc().Change(l->id).layer);
    d.view = int16_t(v[0]);
    for (int i = 0; i < 16; ++i) d.viewSettings[i] = uint8_t(v[size_t(1 + i)]);
    if (v.size() == 29)
      for (int i = 0; i < 12; ++i) d.matrix.mat[i / 3][i % 3] = v[size_t(17 + i)];
    return 0;
  }
  LayerData d = l->layer ? *l->layer : LayerData{};
  s.out << "layer " << args[0] << " view " << d.view << " settings";
  for (uint8_t b : d.viewSettings) s.out << " " << int(b);
  s.out << " matrix";
  for (int i = 0; i < 12; ++i) s.out << " " << d.matrix.mat[i / 3][i % 3];
  s.out << "\n";
  return 0;
}
SessionCommand layerViewCmd("layer-view", "layer-view <layer> [<projection> <16 bytes> [<12 matrix values>]]",
                            &CmdLayerView);

int CmdRefreshes(Session& s, const std::vector<std::string>&) {
  s.out << "display refreshed " << StateOf(s.host).displayRefreshes << " times\n";
  return 0;
}
SessionCommand refreshesCmd("refreshes", "refreshes  how often the display was refreshed", &CmdRefreshes);

}  // namespace

YDHOST_API int DisplayRefreshes(Host& host) { return StateOf(host).displayRefreshes; }
YDHOST_API int ClassVisibilityRefreshes(Host& host) { return StateOf(host).classVisibilityRefreshes; }
YDHOST_API bool ObjectFlag(Host& host, KDObjectHandle h) { return StateOf(host).clearedFlags.count(h) == 0; }

}  // namespace ydhost
