// The update check's state on the host side: whether menu commands may
// announce themselves for it (`update-check on|off`, on by default) and how
// often a check was reported done. The announcements and the check itself
// go to the identifier service.
#include <ostream>

#include "ISDK.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct UpdateState {
  bool enabled = true;
  int done = 0;
};
UpdateState& StateOf(Host& host) { return PartStateOf<UpdateState>(host, "services.update check"); }

void InstallUpdateCheck(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::UpdateCheckEnabled>([&host]() { return StateOf(host).enabled; });
  sdk.On<YDFC::SDKOps::UpdateCheckDone>([&host]() {
    ++StateOf(host).done;
    host.Record("services", "update check done");
  });
}
HostPart partUpdateCheck("update check", &InstallUpdateCheck);

int CmdUpdateCheck(Session& s, const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
    StateOf(s.host).enabled = args[0] == "on";
    return 0;
  }
  if (!args.empty()) {
    s.Fail("usage: update-check [on|off]");
    return 1;
  }
  s.out << "update check " << (StateOf(s.host).enabled ? "on" : "off") << ", done " << StateOf(s.host).done
        << " times\n";
  return 0;
}
SessionCommand updateCheckCmd("update-check", "update-check [on|off]  whether commands announce themselves",
                              &CmdUpdateCheck);

}  // namespace

YDHOST_API void SetUpdateCheckEnabled(Host& host, bool enabled) { StateOf(host).enabled = enabled; }
YDHOST_API int UpdateChecksDone(Host& host) { return StateOf(host).done; }

}  // namespace ydhost
