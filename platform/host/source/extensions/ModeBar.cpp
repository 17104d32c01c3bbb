// The running tool's mode bar beyond its groups (extensions/Tool.cpp): group
// values and choices read and set by number, the group texts, the host calls
// that only carry their arguments (kept in order so that a test can see
// them), the tool-sink forwarding calls, and the scripted user's clicks,
// choices and texts, which reach the tool as mode events.
#include "ydhost/ModeBar.h"

#include <sstream>

#include "text/HostText.h"
#include "ISDK.h"
#include "TXString.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines;
using namespace YDFC::SDKOps;

struct ModeBarState {
  std::vector<std::string> calls;
};
ModeBarState& State(Host& host) { return PartStateOf<ModeBarState>(host, "extensions.modebar"); }
ToolSession& ToolOf(Host& host) { return Extensions::Of(host).Tool(); }

ToolSession::ModeBarGroup* Group(Host& host, int32_t group) {
  auto& bar = ToolOf(host).modeBar;
  return group >= 1 && size_t(group) <= bar.size() ? &bar[size_t(group) - 1] : nullptr;
}
ToolSession::ModeBarGroup* Group(int32_t group) { return Group(*Host::Current(), group); }

std::string Hex(const void* p) {
  std::ostringstream s;
  s << (p ? "data" : "null");
  return s.str();
}
void Call(const std::string& line) { State(*Host::Current()).calls.push_back(line); }

// The routines of group values that came before: they keep values of groups
// the mode bar does not have (set before the bar was built).
Info::SetModeBarGroupValue::Fn gSetBefore = nullptr;
Info::GetModeBarGroupValue::Fn gGetBefore = nullptr;

void SetGroupValue(int16_t group, uint8_t value) {
  if (ToolSession::ModeBarGroup* g = Group(group)) g->value = value;
  if (gSetBefore) gSetBefore(group, value);
}
int16_t GetGroupValue(int16_t group) {
  if (ToolSession::ModeBarGroup* g = Group(group)) return int16_t(g->value);
  return gGetBefore ? gGetBefore(group) : 0;
}

void InstallModeBar(Host& host) {
  RoutineTable& r = host.Routines();
  if (!gSetBefore) gSetBefore = r.Get<Info::SetModeBarGroupValue>();
  if (!gGetBefore) gGetBefore = r.Get<Info::GetModeBarGroupValue>();
  r.Set<Info::SetModeBarGroupValue>(&SetGroupValue);
  r.Set<Info::GetModeBarGroupValue>(&GetGroupValue);
  // A choice of a group's item, both 1-based.
  r.Set<Info::Routine41>([](int16_t group, int16_t item) {
    Call("choice " + std::to_string(group) + " " + std::to_string(item));
    if (ToolSession::ModeBarGroup* g = Group(group)) g->value = item;
  });
  // The mode bar's pull-down: 1251 adds one labelled by the text it points
  // to, 1252 adds the item text it points to to a group, 1253 selects a
  // group's item (counted from 0; -1 selects none). The group keeps the label
  // as its first text and its value 1-based, as the host counts.
  r.Set<Info::Routine1252>([](int16_t group, void* data) {
    Call("group " + std::to_string(group) + " " + Hex(data));
    if (ToolSession::ModeBarGroup* g = Group(group); g && data) g->items.push_back(Text(*static_cast<TXString*>(data)));
  });
  r.Set<Info::Routine1253>([](int16_t group, int16_t value) {
    Call("group " + std::to_string(group) + " value " + std::to_string(value));
    if (ToolSession::ModeBarGroup* g = Group(group)) g->value = value < 0 ? 0 : value + 1;
  });
  r.Set<Info::Routine1251>([](void* data) {
    Call("init A " + Hex(data));
    if (!data) return;
    auto& bar = ToolOf(*Host::Current()).modeBar;
    bar.push_back(ToolSession::ModeBarGroup{"pull-down", 0, {Text(*static_cast<TXString*>(data))}});
  });
  r.Set<Info::Routine38>([](void* data) { Call("init B " + Hex(data)); });

  SDKHandlers& sdk = host.SDK();
  sdk.On<ModeBarHostCallA>([](int32_t a, int32_t b, void* c) -> int32_t {
    Call("host call A " + std::to_string(a) + " " + std::to_string(b) + " " + Hex(c));
    return 0;
  });
  sdk.On<ModeBarHostCallB>([](int32_t a, int32_t b, void* c) -> int32_t {
    Call("host call B " + std::to_string(a) + " " + std::to_string(b) + " " + Hex(c));
    return 0;
  });
  sdk.On<ModeBarGroupHostCall>([](int16_t group, int32_t b, void* c) -> int32_t {
    Call("group call " + std::to_string(group) + " " + std::to_string(b) + " " + Hex(c));
    return Group(group) ? 1 : 0;
  });
  // The text of a group: its chosen item for radio and value groups, else
  // its text (an edit field's, a button's label).
  sdk.On<GetModeBarGroupString>([](TXString& out, int16_t group, int32_t) {
    ToolSession::ModeBarGroup* g = Group(group);
    if (!g || g->items.empty()) return;
    if ((g->kind == "radio" || g->kind == "value") && g->value >= 1 && size_t(g->value) <= g->items.size())
      SetText(out, g->items[size_t(g->value) - 1]);
    else
      SetText(out, g->items.back());
  });
  // Item b (1-based) of a group, or its text when b is 0.
  sdk.On<SetModeBarGroupString>([](int16_t group, int32_t b, const TXString& text) -> int32_t {
    ToolSession::ModeBarGroup* g = Group(group);
    if (!g) return 0;
    if (b >= 1) {
      if (size_t(b) > g->items.size()) g->items.resize(size_t(b));
      g->items[size_t(b) - 1] = Text(text);
    } else if (g->items.empty()) {
      g->items.push_back(Text(text));
    } else {
      g->items.back() = Text(text);
    }
    return 1;
  });
  // The tool sink's forwarding calls.
  sdk.On<ToolSinkRecordRoutine>([](int32_t a, const void* record, int32_t b) -> int32_t {
    Call("tool record " + std::to_string(a) + " " + Hex(record) + " " + std::to_string(b));
    return 0;
  });
  sdk.On<ToolSinkRoutineA>([](int32_t a, int32_t b, void* c) -> int32_t {
    Call("tool call A " + std::to_string(a) + " " + std::to_string(b) + " " + Hex(c));
    return 0;
  });
  sdk.On<ToolSinkRoutineB>([](int32_t a, int32_t b, void* c) -> int32_t {
    Call("tool call B " + std::to_string(a) + " " + std::to_string(b) + " " + Hex(c));
    return 0;
  });
}
HostPart partModeBar("mode bar", &InstallModeBar, 2);

bool RunningWith(Host& host, int32_t group, ToolSession::ModeBarGroup*& g) {
  g = Group(host, group);
  return ToolOf(host).Running() && g;
}

}  // namespace

std::string DescribeModeBar(Host& host) {
  std::ostringstream out;
  const auto& bar = ToolOf(host).modeBar;
  for (size_t i = 0; i < bar.size(); ++i) {
    out << (i + 1) << " " << bar[i].kind << " value=" << bar[i].value;
    for (const auto& item : bar[i].items) out << " \"" << ToUtf8(item) << "\"";
    out << "\n";
  }
  return out.str();
}

const std::vector<std::string>& ModeBarCalls(Host& host) { return State(host).calls; }

int32_t ModeBarClick(Host& host, int32_t group) {
  ToolSession::ModeBarGroup* g = nullptr;
  if (!RunningWith(host, group, g)) return kNoExtension;
  int32_t value = 1;
  if (g->kind == "check") value = g->value ? 0 : 1;
  // Mode sets the group's value before the tool hears of it; a button keeps none.
  int32_t answer = ToolOf(host).Mode(group, value);
  if (g->kind == "button") Group(host, group)->value = 0;
  return answer;
}

int32_t ModeBarChoose(Host& host, int32_t group, int32_t value) {
  ToolSession::ModeBarGroup* g = nullptr;
  if (!RunningWith(host, group, g)) return kNoExtension;
  if (value < 1 || size_t(value) > g->items.size()) return kNoExtension;
  return ToolOf(host).Mode(group, value);
}

int32_t ModeBarEdit(Host& host, int32_t group, const std::u16string& text) {
  ToolSession::ModeBarGroup* g = nullptr;
  if (!RunningWith(host, group, g) || (g->kind != "edit" && g->kind != "popup")) return kNoExtension;
  // A resource pop-up shows the name of the resource the user chose.
  if (g->kind == "popup") {
    // As the host's own text setter, so that content bound to the pop-up
    // selects the resource too.
    const int32_t answer = ToolOf(host).Mode(group, 0);
    if (!RunningWith(host, group, g)) return answer;
    if (const auto* set = host.SDK().Get<YDFC::SDKOps::SetModeBarText>()) {
      TXString chosen;
      SetText(chosen, text);
      (*set)(int16_t(group), chosen);
    }
    g->items = {text};
    return answer;
  }
  g->items.resize(2);
  g->items[1] = text;
  return ToolOf(host).Mode(group, 0);
}

namespace {
// modebar [click <group> | choose <group> <value> | edit <group> <text> | calls]
int CmdModeBar(Session& s, const std::vector<std::string>& args) {
  int32_t group = 0, value = 0;
  auto fail = [&]() {
    s.Fail("usage: modebar [click <group> | choose <group> <value> | edit <group> <text> | calls]");
    return 1;
  };
  if (args.empty()) {
    s.out << DescribeModeBar(s.host);
    return 0;
  }
  if (args[0] == "calls" && args.size() == 1) {
    for (const auto& line : ModeBarCalls(s.host)) s.out << line << "\n";
    return 0;
  }
  if (args.size() < 2 || !ParseInteger(args[1], group)) return fail();
  int32_t answer = kNoExtension;
  if (args[0] == "click" && args.size() == 2)
    answer = ModeBarClick(s.host, group);
  else if (args[0] == "choose" && args.size() == 3 && ParseInteger(args[2], value))
    answer = ModeBarChoose(s.host, group, value);
  else if (args[0] == "edit" && args.size() == 3)
    answer = ModeBarEdit(s.host, group, FromUtf8(args[2]));
  else
    return fail();
  if (answer == kNoExtension) {
    s.Fail("modebar " + args[0] + ": no running tool with such a group " + args[1]);
    return 1;
  }
  s.out << "modebar " << args[0] << " " << args[1] << ": " << answer << "\n";
  return 0;
}
SessionCommand modeBarCmd("modebar", "modebar [click <g> | choose <g> <v> | edit <g> <text> | calls]", &CmdModeBar);
}  // namespace

}  // namespace ydhost
