// The host's side of the cloud client: its sign-in to the cloud account,
// its starter of the desktop cloud application and its publish command.
// Nothing here talks to a network: the account's answers come from the
// session (`cloud-account`), and every call is counted for `cloud-calls`.
#include <memory>
#include <string>
#include <vector>

#include "IHostCloudServices.h"
#include "ISDK.h"
#include "ydhost/Host.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/Cloud.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct CloudAccount {
  bool signedIn = true;      // someone is signed in
  bool signInWorks = true;   // SignIn signs the user in when nobody is
  bool starterKnown = true;  // the starter knows the application
  int signIns = 0, queries = 0, refreshes = 0, starts = 0, publishes = 0;
};
CloudAccount& Account(Host& host) { return PartStateOf<CloudAccount>(host, "services.cloud account"); }

class CloudSignIn final : public HostCounted<IHostCloudSignIn> {
 public:
  explicit CloudSignIn(Host& host) : fHost(host) {}
  bool SignIn() override {
    CloudAccount& a = Account(fHost);
    ++a.signIns;
    if (!a.signedIn && a.signInWorks) a.signedIn = true;
    return a.signedIn;
  }
  bool IsSignedIn() override {
    CloudAccount& a = Account(fHost);
    ++a.queries;
    return a.signedIn;
  }
  void Refresh() override { ++Account(fHost).refreshes; }

 private:
  Host& fHost;
};

class AppStarter final : public HostCounted<IHostAppStarter> {
 public:
  explicit AppStarter(Host& host) : fHost(host) {}
  bool IsAvailable() override { return Account(fHost).starterKnown; }
  // The stand-in starts nothing itself: the start is recorded, and a session
  // or test that wants the application running starts its stand-in.
  bool StartApplication(bool* flag) override {
    CloudAccount& a = Account(fHost);
    ++a.starts;
    RecordLaunch(fHost, std::string("cloud application") + (flag && *flag ? " (flag)" : ""));
    return a.starterKnown;
  }

 private:
  Host& fHost;
};

struct Holder {
  std::unique_ptr<CloudSignIn> signIn;
  std::unique_ptr<AppStarter> starter;
};

void InstallCloudServices(Host& host) {
  Holder& holder = PartStateOf<Holder>(host, "services.cloud.holder");
  holder.signIn = std::make_unique<CloudSignIn>(host);
  holder.starter = std::make_unique<AppStarter>(host);
  host.AddService(IID_IHostCloudSignIn, holder.signIn.get());
  host.AddService(IID_IHostAppStarter, holder.starter.get());
  host.SDK().On<YDFC::SDKOps::RunPublishCommand>([&host](int32_t flag) {
    ++Account(host).publishes;
    RecordLaunch(host, "publish " + std::to_string(flag));
  });
}
HostPart partCloudServices("cloud services", &InstallCloudServices);

// cloud-account signed-in|signed-out|refuse-sign-in|no-starter: what the
// host's account answers next.
int CmdCloudAccount(Session& s, const std::vector<std::string>& args) {
  CloudAccount& a = Account(s.host);
  for (const std::string& arg : args) {
    if (arg == "signed-in") a.signedIn = true;
    else if (arg == "signed-out") a.signedIn = false;
    else if (arg == "refuse-sign-in") a.signInWorks = false;
    else if (arg == "no-starter") a.starterKnown = false;
    else {
      s.Fail("usage: cloud-account signed-in|signed-out|refuse-sign-in|no-starter...");
      return 1;
    }
  }
  return 0;
}
SessionCommand cloudAccountCmd("cloud-account", "cloud-account signed-in|signed-out|refuse-sign-in|no-starter...",
                               &CmdCloudAccount);

int CmdCloudCalls(Session& s, const std::vector<std::string>&) {
  const CloudAccount& a = Account(s.host);
  s.out << "cloud sign-ins " << a.signIns << " queries " << a.queries << " refreshes " << a.refreshes
        << " starts " << a.starts << " publishes " << a.publishes << "\n";
  return 0;
}
SessionCommand cloudCallsCmd("cloud-calls", "cloud-calls  prints the calls of the cloud account services",
                             &CmdCloudCalls);

}  // namespace

YDHOST_API void SetCloudAccount(Host& host, bool signedIn, bool signInWorks) {
  Account(host).signedIn = signedIn;
  Account(host).signInWorks = signInWorks;
}
YDHOST_API int CloudAccountCalls(Host& host, const char* what) {
  const CloudAccount& a = Account(host);
  std::string w = what;
  if (w == "signIn") return a.signIns;
  if (w == "query") return a.queries;
  if (w == "refresh") return a.refreshes;
  if (w == "start") return a.starts;
  if (w == "publish") return a.publishes;
  return -1;
}

}  // namespace ydhost
