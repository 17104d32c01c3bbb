// The screen-refresh switch (host variable 6799), scope brackets, the 16-bit
// stored form of values, and the tool mode bar with its message.
#include <limits>
#include <map>

#include "HostScopes.h"
#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines;

struct RefreshState {
  ScreenRefreshState refresh;
  std::map<int16_t, int16_t> modeBar;
  std::u16string toolMessage;
};
// The state hangs on the current host, so one must exist whenever a handler or an accessor below
// runs.
RefreshState& State() { return PartStateOf<RefreshState>(*Host::Current(), "text.refresh"); }

bool SetHostVariable(Host& host, short selector, const void* value) {
  if (selector != kHostVariableScreenRefresh) {
    host.Unimplemented("host variable " + std::to_string(selector));
    return false;
  }
  if (!value) return false;
  // Just one byte is read through the pointer, and any non-zero value means on.
  bool on = *static_cast<const uint8_t*>(value) != 0;
  ScreenRefreshState& refresh = State().refresh;
  // Compared before the new value is stored, so repeats are not counted: two offs in a row while
  // refresh is on add one to switchedOff.
  if (on != refresh.on) ++(on ? refresh.switchedOn : refresh.switchedOff);
  refresh.on = on;
  return true;
}

void InstallRefresh(Host& host) {
  host.SDK().On<YDFC::SDKOps::SetHostVariable>(
      [&host](short selector, const void* value) { return SetHostVariable(host, selector, value); });
  host.SDK().On<YDFC::SDKOps::BeginScopeBracket>([]() {
    ScreenRefreshState& refresh = State().refresh;
    // The depth falls again when a bracket ends, while the total beside it keeps growing.
    ++refresh.bracketDepth;
    ++refresh.brackets;
  });
  host.SDK().On<YDFC::SDKOps::EndScopeBracket>([&host]() {
    ScreenRefreshState& refresh = State().refresh;
    // An unmatched end is reported and leaves the depth at 0, so the next begin still brings it to
    // 1.
    if (refresh.bracketDepth == 0) {
      host.Violation("scope bracket ended that was not begun");
      return;
    }
    --refresh.bracketDepth;
  });
  // The stored form is the value itself where it fits in 16 bits.
  host.SDK().On<YDFC::SDKOps::ConvertToShortValue>([](int32_t value, int16_t& result) {
    // 32767 passes and 32768 is refused; on refusal the result is left untouched.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return false;
    result = int16_t(value);
    return true;
  });
  host.SDK().On<YDFC::SDKOps::ConvertFromShortValue>([](int16_t value, int32_t& result) {
    result = value;
    return true;
  });
  auto& r = host.Routines();
  r.Set<Info::SetModeBarGroupValue>([](short group, uint8_t value) { State().modeBar[group] = int16_t(value); });
  r.Set<Info::GetModeBarGroupValue>([](short group) -> short { return ModeBarGroupValue(group); });
  // Text copies the units, so the message does not depend on the caller's string afterwards.
  r.Set<Info::SetToolMessage>([](const TXString& text) { State().toolMessage = Text(text); });
}

HostPart partRefresh("refresh", &InstallRefresh);

}  // namespace

const ScreenRefreshState& ScreenRefresh() { return State().refresh; }

// Looks up with find, since indexing the map would add an entry for each group asked about; an
// unset group reads as 0.
int16_t ModeBarGroupValue(int16_t group) {
  auto it = State().modeBar.find(group);
  return it == State().modeBar.end() ? 0 : it->second;
}

std::u16string ToolMessage() { return State().toolMessage; }

}  // namespace ydhost
