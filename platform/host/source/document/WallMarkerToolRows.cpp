// Wide-interface rows of the outline, wall, tag and irrigation code that the
// host answers with what it already does under another name or routine: the
// wall-break walk, a parametric object's path, arc and rounded-rectangle
// geometry, new arcs, end markers, the tool's default set-down, drawing
// state and draw context, resource pop-up content, the sixteen-byte working
// plane, the symbol root and the tool's mode-bar pull-down. Each looks its
// implementation up when it is called, so parts that replace one later are
// honoured.
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

template <class Routine>
typename Routine::Fn Routine_() {
  return Host::Current() ? Host::Current()->Routines().Get<Routine>() : nullptr;
}

template <class Row>
const SDKHandlers::Handler<Row>* Row_() {
  return Host::Current() ? Host::Current()->SDK().Get<Row>() : nullptr;
}

// A running tool's mode-bar group by its 1-based number.
ToolSession::ModeBarGroup* PullDown(int16_t group) {
  if (!Host::Current()) return nullptr;
  auto& bar = Extensions::Of(*Host::Current()).Tool().modeBar;
  return group >= 1 && size_t(group) <= bar.size() ? &bar[size_t(group) - 1] : nullptr;
}

void InstallWallMarkerToolRows(Host& host) {
  SDKHandlers& sdk = host.SDK();

  // The call-back gets the calling module's block, as the routine would.
  sdk.On<Op::ForEachBreak>([](KDObjectHandle wall, YDWallBreakCallback fn, void* env) {
    auto walk = Routine_<Info::ForEachWallBreak>();
    if (!walk || !fn) return;
    Host& h = *Host::Current();
    Module* module = h.CurrentModule();
    walk(wall, fn, env, module ? &module->block : h.HostBlock());
  });
  sdk.On<Op::GetParametricPath>([](KDObjectHandle object) -> KDObjectHandle {
    auto get = Routine_<Info::GetCustomObjectPath>();
    return get && object ? get(object) : nullptr;
  });
  // The routine hands the radius along x first.
  sdk.On<Op::GetArcGeometry>([](KDObjectHandle arc, double& start, double& sweep, WorldPt& centre, double& radiusY,
                                double& radiusX) {
    if (auto get = Routine_<Info::GetArcInfo>()) get(arc, &start, &sweep, &centre, &radiusX, &radiusY);
  });
  sdk.On<Op::GetRoundRectCorner>([](KDObjectHandle h, double& horizontal, double& vertical) {
    if (auto get = Routine_<Info::Routine218>()) get(h, &horizontal, &vertical);
  });
  sdk.On<Op::CreateArc>([](const WorldRect& box, double start, double sweep) -> KDObjectHandle {
    const auto* same = Row_<Op::CreateArcInBox>();
    return same ? (*same)(box, start, sweep) : nullptr;
  });

  // Markers: the record goes to the routines as it is.
  auto start = [](KDObjectHandle h, const SMarkerStyle& marker, bool visible) {
    if (auto set = Routine_<Info::SetObjBeginningMarker>()) set(h, marker, visible);
  };
  sdk.On<Op::SetObjectStartMarker>(start);
  sdk.On<Op::SetObjectBeginMarker>(start);
  sdk.On<Op::SetObjectEndMarker>([](KDObjectHandle h, const SMarkerStyle& marker, bool visible) {
    if (auto set = Routine_<Info::SetObjEndMarker>()) set(h, marker, visible);
  });
  sdk.On<Op::GetObjectMarker>([](KDObjectHandle h, SMarkerStyle& marker, bool& visible) {
    auto get = Routine_<Info::GetObjEndMarker>();
    return get && get(h, &marker, &visible);
  });

  // The default set-down is the default tool's cursor step for the
  // message's restore flag; the headless host keeps no mode bar of its own
  // to restore through the provider.
  sdk.On<Op::DefaultToolSetDown>([](bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider*) {
    Host& h = *Host::Current();
    h.Record("tool", restore ? "default set-down, restore" : "default set-down");
    if (const auto* step = h.SDK().Get<Op::DefaultToolGetCursor_2>()) (*step)(restore);
  });
  sdk.On<Op::SetToolDrawState>([](bool on) {
    if (const auto* set = Row_<Op::SetHostStateFlag>()) (*set)(on);
  });
  sdk.On<Op::GetToolDrawState>([]() {
    const auto* get = Row_<Op::GetHostStateFlag>();
    return get && (*get)();
  });
  // The draw context is the running tool's set of feedback objects.
  sdk.On<Op::GetToolDrawContext>([](Yardlow::Extension::IToolDrawContext*& out) {
    out = nullptr;
    const auto* get = Row_<Op::GetToolFeedbackObjects>();
    Yardlow::Extension::IToolFeedbackObjects* objects = nullptr;
    if (!get || !(*get)(&objects) || !objects) return false;
    out = objects;
    return true;
  });
  sdk.On<Op::SetResourceListContent>([](int32_t dialog, int32_t control, Yardlow::IResourceManagerContent* content) {
    if (const auto* same = Row_<Op::AttachResourceContent>()) (*same)(dialog, control, content);
  });

  // The sixteen-byte plane reference carries the host's plane id in its
  // first four bytes.
  sdk.On<Op::SetPlanarRef_2>([](KDObjectHandle object, const YDPlanarRef& ref) {
    int32_t id = 0;
    for (int i = 3; i >= 0; --i) id = int32_t((uint32_t(id) << 8) | ref.bytes[i]);
    if (const auto* set = Row_<Op::SetPlanarRef>()) (*set)(object, id);
  });
  sdk.On<Op::GetPlanarRef_3>([](KDObjectHandle object, YDPlanarRef& ref) {
    ref = YDPlanarRef{};
    const auto* get = Row_<Op::GetPlanarRef>();
    const uint32_t id = get ? uint32_t((*get)(object)) : 0;
    for (int i = 0; i < 4; ++i) ref.bytes[i] = uint8_t(id >> (8 * i));
  });
  sdk.On<Op::GetResourceRoot>([]() -> KDObjectHandle {
    const auto* same = Row_<Op::GetSymbolLibraryRoot>();
    return same ? (*same)() : nullptr;
  });

  // The pull-down keeps its label as its first text and its value 1-based;
  // a selection is reported to the running tool as the user's choice would
  // be.
  sdk.On<Op::SetModeBarPullDownSelection>([](int16_t group, int16_t index) {
    ToolSession::ModeBarGroup* g = PullDown(group);
    if (!g || index < 0 || size_t(index) + 1 >= g->items.size()) return;
    ToolSession& tool = Extensions::Of(*Host::Current()).Tool();
    g->value = index + 1;
    if (tool.Running()) tool.Mode(group, index + 1);
  });
  sdk.On<Op::ClearModeBarPullDown>([](int16_t group) {
    ToolSession::ModeBarGroup* g = PullDown(group);
    if (!g) return;
    if (g->items.size() > 1) g->items.resize(1);
    g->value = 0;
  });
  sdk.On<Op::AddModeBarPullDownItem>([](int16_t group, const TXString& text) {
    ToolSession::ModeBarGroup* g = PullDown(group);
    if (!g) return;
    if (g->items.empty()) g->items.emplace_back();
    g->items.push_back(Text(text));
  });
}

HostPart partWallMarkerToolRows("outline, marker and tool rows", &InstallWallMarkerToolRows, 9);

}  // namespace
}  // namespace ydhost
