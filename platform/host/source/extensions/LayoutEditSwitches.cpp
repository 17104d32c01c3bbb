// Two one-byte switches of the host that a plug-in's layout editing reads
// and sets: 94, on while the host keeps the user's view as it is (a style's
// layout group being edited switches it off and on again), and 6786, the
// host's own view of an entered layout group. Both are kept and read back;
// the session command `switches` prints them.
#include <sstream>

#include "ISDK.h"
#include "ydhost/CachedStates.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

constexpr short kKeepViewSwitch = 94, kLayoutViewSwitch = 6786;

struct Switches {
  bool keepView = true;
  bool layoutView = false;
};
// Asked on every host variable read or write (the chain passes here first).
Switches& State(Host& host) {
  thread_local CachedState<Switches> state("extensions.layout-edit-switches");
  return state.Part(host);
}

bool* SwitchOf(Host& host, short number) {
  Switches& s = State(host);
  return number == kKeepViewSwitch ? &s.keepView : number == kLayoutViewSwitch ? &s.layoutView : nullptr;
}

void InstallLayoutEditSwitches(Host& host) {
  SDKHandlers& sdk = host.SDK();
  SDKHandlers::Handler<YDFC::SDKOps::SetHostVariable> setBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::SetHostVariable>()) setBefore = *previous;
  sdk.On<YDFC::SDKOps::SetHostVariable>([setBefore, &host](short number, const void* value) {
    if (bool* s = SwitchOf(host, number)) {
      if (!value) return false;
      *s = *static_cast<const uint8_t*>(value) != 0;
      return true;
    }
    return setBefore ? setBefore(number, value) : false;
  });
  SDKHandlers::Handler<YDFC::SDKOps::GetHostVariable> getBefore;
  if (const auto* previous = sdk.Get<YDFC::SDKOps::GetHostVariable>()) getBefore = *previous;
  sdk.On<YDFC::SDKOps::GetHostVariable>([getBefore, &host](int16_t number, void* value) {
    if (bool* s = SwitchOf(host, number)) {
      if (!value) return false;
      *static_cast<uint8_t*>(value) = *s ? 1 : 0;
      return true;
    }
    return getBefore ? getBefore(number, value) : false;
  });
}

int CmdSwitches(Session& s, const std::vector<std::string>&) {
  const Switches& state = State(s.host);
  s.out << "switch 94 " << (state.keepView ? "on" : "off") << ", switch 6786 " << (state.layoutView ? "on" : "off")
        << "\n";
  return 0;
}

HostPart partLayoutEditSwitches("layout edit switches", &InstallLayoutEditSwitches, 2);
SessionCommand switchesCmd("switches", "switches  the host's view switches 94 and 6786", &CmdSwitches);

}  // namespace
}  // namespace ydhost
