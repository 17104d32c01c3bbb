// What tools ask of the host's own tool behaviour: the help texts of their
// mode-bar buttons (kept for the scripted user to read), the default cursor
// and status (the host's defaults have nothing of their own to do here, so
// they are only recorded), the cursor point, and the highlight polygon a tool
// shows under the cursor: one polyline outside the drawing, recorded as
// feedback with its vertices each time the tool updates it.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace YDFC::SDKOps;

struct DefaultsState {
  std::vector<Yardlow::SModeBarButtonHelp> help;
  ObjectId highlight = 0;
  int32_t cursorCalls = 0;
  int32_t statusCalls = 0;
};

std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
DefaultsState& State(Host& host) { return PartStateOf<DefaultsState>(host, "extensions.tool-defaults"); }

constexpr int16_t kPickToleranceRequest = 5579;
constexpr int16_t kGroupEditViewRequest = 3662;

void InstallToolDefaults(Host& host) {
  // A tool's pick tolerance passes through unchanged: the host has no screen
  // whose resolution would change it.
  host.Requests()[kPickToleranceRequest] = [](void* in, void*) { return in != nullptr; };
  // After a group was entered for editing the module asks for the view of
  // the group (three flag bytes): recorded, the headless host has no view.
  host.Requests()[kGroupEditViewRequest] = [&host](void* in, void*) {
    if (!in) return false;
    const auto* flags = static_cast<const uint8_t*>(in);
    host.Record("requests", "group edit view " + std::to_string(flags[0]) + " " + std::to_string(flags[1]) + " " +
                                std::to_string(flags[2]));
    return true;
  };
  SDKHandlers& sdk = host.SDK();
  sdk.On<SetModeBarHelpTexts>([](const Yardlow::SModeBarButtonHelp* items, int32_t count) {
    DefaultsState& s = State(*Host::Current());
    s.help.clear();
    for (int32_t i = 0; items && i < count; ++i) s.help.push_back(items[i]);
  });
  // The default tool's cursor step also takes down an object highlight.
  sdk.On<DefaultToolGetCursor>([]() {
    Host& host = *Host::Current();
    ++State(host).cursorCalls;
    if (const auto* clear = host.SDK().Get<YDFC::SDKOps::ClearHighlight>()) (*clear)();
  });
  // With the set-down message's flag: the same step, answered 0.
  sdk.On<DefaultToolGetCursor_2>([](bool) -> int32_t {
    Host& host = *Host::Current();
    if (const auto* cursor = host.SDK().Get<DefaultToolGetCursor>()) (*cursor)();
    return 0;
  });
  sdk.On<PrepareDefaultToolCompletion>([]() { Host::Current()->Record("tool", "default completion prepared"); });
  sdk.On<DefaultToolStatus>([]() -> int32_t {
    ++State(*Host::Current()).statusCalls;
    return 0;
  });
  sdk.On<DefaultToolStatus_2>([](YDFC::ExtensionSupport::IToolStatusProvider*) -> int32_t {
    ++State(*Host::Current()).statusCalls;
    return 0;
  });
  // The status line, the start point and the real value have nothing to
  // show in a headless host: they are recorded with their values.
  sdk.On<RefreshToolStatus>([]() -> int32_t {
    Host::Current()->Record("tool", "status refreshed");
    return 0;
  });
  sdk.On<SetToolStartPoint3D>([](const WorldPt3& p) {
    Host::Current()->Record("tool", "start point " + Number(p.x) + " " + Number(p.y) + " " + Number(p.z));
  });
  sdk.On<SetRealValue>([](double value) { Host::Current()->Record("tool", "real value " + Number(value)); });
  // The stand-in's cursor always stands somewhere.
  sdk.On<GetCursorPoint>([](WorldPt& point) {
    ToolState& tool = ToolState::Of(*Host::Current());
    point.x = tool.current.x;
    point.y = tool.current.y;
    return true;
  });
  // The headless view shows the plan at scale 1 without scrolling, so its
  // coordinates are the plan's: both conversions leave the point as it is.
  sdk.On<ConvertCursorPoint>([](WorldPt&) {});
  sdk.On<ConvertPoint2D>([](WorldPt&) {});
  // Objects are picked where the cursor stands.
  sdk.On<GetCursorPickPoint>([](WorldPt& point) {
    ToolState& tool = ToolState::Of(*Host::Current());
    point.x = tool.current.x;
    point.y = tool.current.y;
  });
  sdk.On<GetToolFeedbackPolygon>([]() -> KDObjectHandle {
    DefaultsState& s = State(*Host::Current());
    if (s.highlight && Doc().Find(s.highlight)) return H(s.highlight);
    Object& made = Doc().NewObject(kPolylineNode);
    s.highlight = made.id;
    Doc().Unlink(s.highlight);
    return H(s.highlight);
  });
  sdk.On<UpdateToolFeedback>([](int16_t mode) {
    Host& host = *Host::Current();
    DefaultsState& s = State(host);
    UIFeedback record;
    record.op = "highlight " + std::to_string(mode);
    if (const Object* o = s.highlight ? Doc().Find(s.highlight) : nullptr) {
      record.object = H(s.highlight);
      for (const Vertex& v : o->verts) record.points.push_back(WorldPt3{v.pt.x, v.pt.y, 0});
    }
    ToolState::Of(host).feedback.push_back(record);
  });
}
HostPart partToolDefaults("tool defaults", &InstallToolDefaults);

// tool-help: the running tool's mode-bar help texts and the default calls.
int CmdToolHelp(Session& s, const std::vector<std::string>&) {
  DefaultsState& state = State(s.host);
  for (const auto& h : state.help)
    s.out << "help \"" << ToUtf8(Text(h.name)) << "\" \"" << ToUtf8(Text(h.help)) << "\" " << h.kind << "\n";
  s.out << "default cursor calls " << state.cursorCalls << ", default status calls " << state.statusCalls << "\n";
  return 0;
}
SessionCommand toolHelpCmd("tool-help", "tool-help", &CmdToolHelp);

}  // namespace
}  // namespace ydhost
