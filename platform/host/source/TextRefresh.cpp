// The screen-refresh switch (host variable 6799), scope brackets, the 16-bit
// stored form of values, and the tool mode bar with its message.
#include <limits>
#include <map>

#include "HostScopes.h"
#include "ISDK.h"
#include "TXString.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines;

// Keeps the screen-refresh, scope bracket, mode bar and tool message state that modules change
// through the handlers Install registers. The accessors at the end give other host code the
// results. A new Host runs Install, which resets all of this state first.
ScreenRefreshState gRefresh;
std::map<int16_t, int16_t> gModeBar;
std::u16string gToolMessage;

bool SetHostVariable(Host& host, short selector, const void* value) {
  // Any other selector is reported as unimplemented and answered false, with the refresh state
  // untouched.
  if (selector != kHostVariableScreenRefresh) {
    host.Unimplemented("host variable " + std::to_string(selector));
    return false;
  }
  if (!value) return false;
  bool on = *static_cast<const uint8_t*>(value) != 0;
  // Counts changes, not calls: on, on, off from an off state adds one to each counter. The
  // comparison needs the old value, so it precedes the assignment.
  if (on != gRefresh.on) ++(on ? gRefresh.switchedOn : gRefresh.switchedOff);
  gRefresh.on = on;
  return true;
}

void Install(Host& host) {
  gRefresh = ScreenRefreshState{};
  gModeBar.clear();
  gToolMessage.clear();
  host.SDK().On<YDFC::SDKOps::SetHostVariable>(
      [&host](short selector, const void* value) { return SetHostVariable(host, selector, value); });
  host.SDK().On<YDFC::SDKOps::BeginScopeBracket>([]() {
    ++gRefresh.bracketDepth;
    ++gRefresh.brackets;
  });
  host.SDK().On<YDFC::SDKOps::EndScopeBracket>([&host]() {
    // Checked before the decrement, so the depth stays at zero when an end has no begin.
    if (gRefresh.bracketDepth == 0) {
      host.Violation("scope bracket ended that was not begun");
      return;
    }
    --gRefresh.bracketDepth;
  });
  // The stored form is the value itself where it fits in 16 bits.
  host.SDK().On<YDFC::SDKOps::ConvertToShortValue>([](int32_t value, int16_t& result) {
    // 32767 is stored; 32768 answers false and leaves the result unwritten.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return false;
    result = int16_t(value);
    return true;
  });
  host.SDK().On<YDFC::SDKOps::ConvertFromShortValue>([](int16_t value, int32_t& result) {
    result = value;
    return true;
  });
  auto& r = host.Routines();
  r.Set<Info::SetModeBarGroupValue>([](short group, uint8_t value) { gModeBar[group] = int16_t(value); });
  r.Set<Info::GetModeBarGroupValue>([](short group) -> short {
    // An unset group reads as 0, and find avoids adding an entry for it.
    auto it = gModeBar.find(group);
    return it == gModeBar.end() ? short(0) : it->second;
  });
  r.Set<Info::SetToolMessage>([](const TXString& text) { gToolMessage = text.GetStdWString(); });
}

HostPart part("refresh", &Install);

}  // namespace

const ScreenRefreshState& ScreenRefresh() { return gRefresh; }

int16_t ModeBarGroupValue(int16_t group) {
  auto it = gModeBar.find(group);
  return it == gModeBar.end() ? 0 : it->second;
}

std::u16string ToolMessage() { return gToolMessage; }

}  // namespace ydhost
