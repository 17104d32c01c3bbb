// System tests run by the host, and the host's debug menu. The runner finds
// the classes of the system-test kind, creates each, asks its name, and runs
// the one asked for against an environment that keeps what it reports.
// Session commands: system-tests, system-test <name> [param ...], debug-menu.
#include "ydhost/SystemTests.h"

#include <memory>

#include "IDebugMenuService.h"
#include "ydhost/DialogBuilderServices.h"
#include "ISystemTest.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using Yardlow::Debug::ISystemTest;
using Yardlow::Debug::ISystemTestEnvironment;

// Walks the host's test registrations, makes one short-lived object for each, and hands every test
// that gives its name to a callback, which either collects the name or runs the test. During a
// run, what the test reports goes through the environment straight into the run record that the
// caller gets back. The debug menu is separate: a service object notes what modules ask for in
// state kept with the host, and the command and the query functions read that state.
class Environment final : public ISystemTestEnvironment {
 public:
  Environment(SystemTestRun& run, const std::vector<std::u16string>& params) : fRun(run), fParams(params) {}
  void ReportFailure(const TXString& message, const TXString& file, int32_t line) override {
    fRun.reports.push_back({true, Text(message), Text(file), line});
  }
  void ReportMessage(const TXString& message, const TXString& file, int32_t line) override {
    fRun.reports.push_back({false, Text(message), Text(file), line});
  }
  int32_t GetMode() override { return 0; }
  // Indexes count from 0 after the test's name. With parameters "a" and "b", index 1 gives "b"; 2
  // or -1 gives empty text.
  void GetParameterText(int32_t index, TXString& out) override {
    SetText(out, index >= 0 && size_t(index) < fParams.size() ? fParams[size_t(index)] : std::u16string());
  }
  // Does not pause: the requested time is only noted, so a run takes no longer for it.
  void Wait(int32_t milliseconds) override { fRun.waits.push_back(milliseconds); }
  bool GetTestFilesFolder(Yardlow::Filing::IFolderIdentifier*&) override { return false; }

 private:
  SystemTestRun& fRun;
  const std::vector<std::u16string>& fParams;
};

// Each test object in turn, created and released around the call.
template <class F>
void ForEachTest(Host& host, F f) {
  for (const Registration& reg : host.Registrations()) {
    if (reg.provider || reg.kind != IID_ExtensionKindSystemTest) continue;
    IYDUnknown* object = host.CreateExtension(reg.classID);
    if (!object) continue;
    // Stays true when the cast or GetName fails, so one bad class does not end the walk.
    bool more = true;
    {
      // The inner block keeps the module's scope open through Release and closes it before
      // CollectReleased.
      ModuleScope scope(host, reg.module);
      auto* test = dynamic_cast<ISystemTest*>(object);
      // The cast pointer is borrowed; the one Release below goes through object, on the violation
      // path too.
      if (!test) {
        host.Violation("class " + GuidText(reg.classID) + " of " + reg.module->name + " is no system test");
      } else {
        TXString name;
        int32_t type = 0;
        if (test->GetName(name, type) == 0) more = f(*test, Text(name));
      }
      object->Release();
    }
    host.CollectReleased();
    // Tested only after release and collection, so the test that ends the walk is cleaned up like
    // the others.
    if (!more) break;
  }
}

// Both lists only grow, in call order; repeated commands are kept.
struct DebugMenu {
  std::vector<YDIID> commands;
  std::vector<int> switches;
};
DebugMenu& Menu(Host& host) { return PartStateOf<DebugMenu>(host, "extensions.debug menu"); }

class DebugMenuService final : public HostCounted<Yardlow::Debug::IDebugMenuService> {
 public:
  explicit DebugMenuService(Host& host) : fHost(host) {}
  void AddCommand(const YDIID& classID) override { Menu(fHost).commands.push_back(classID); }
  void SetDebugMenuEnabled(uint8_t enabled) override { Menu(fHost).switches.push_back(enabled); }

 private:
  Host& fHost;
};

// Owns the service, since the host is handed just a raw pointer to it.
struct Holder {
  std::unique_ptr<DebugMenuService> service;
};

void InstallSystemTests(Host& host) {
  Holder& holder = PartStateOf<Holder>(host, "extensions.debug menu.holder");
  holder.service = std::make_unique<DebugMenuService>(host);
  host.AddService(IID_IDebugMenuService, holder.service.get());
}
HostPart partSystemTests("system tests and debug menu", &InstallSystemTests);

int CmdSystemTests(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: system-tests");
    return 1;
  }
  for (const auto& name : SystemTestNames(s.host)) s.out << "system test \"" << ToUtf8(name) << "\"\n";
  return 0;
}
SessionCommand systemTestsCmd("system-tests", "system-tests  lists the registered system tests", &CmdSystemTests);

int CmdSystemTest(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: system-test <name> [param ...]");
    return 1;
  }
  std::vector<std::u16string> params;
  // Element 0 is the test's name, so the parameters start at 1.
  for (size_t i = 1; i < args.size(); ++i) params.push_back(FromUtf8(args[i]));
  SystemTestRun run = RunSystemTest(s.host, FromUtf8(args[0]), params);
  // Only an unknown name fails the command. A test that ran gives 0 here whatever its result or
  // reported failures, which are just printed.
  if (!run.found) {
    s.Fail("no system test \"" + args[0] + "\"");
    return 1;
  }
  s.out << "system test " << args[0] << ": " << run.result << "\n";
  for (const auto& line : SystemTestLines(run)) s.out << "  " << line << "\n";
  return 0;
}
SessionCommand systemTestCmd("system-test", "system-test <name> [param ...]  runs a system test, prints its reports",
                             &CmdSystemTest);

int CmdDebugMenu(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: debug-menu");
    return 1;
  }
  for (const YDIID& id : Menu(s.host).commands) {
    s.out << "debug menu " << GuidText(id);
    // AddCommand stores IDs unchecked, so one may have no registration; this must be settled
    // before reg->module is read.
    const Registration* reg = s.host.FindRegistration(id);
    if (!reg) {
      s.out << " (not registered)\n";
      continue;
    }
    if (Extensions::Entry* e = Extensions::Of(s.host).Extension(id))
      s.out << " \"" << ToUtf8(e->universalName) << "\" of " << reg->module->name;
    s.out << "\n";
  }
  return 0;
}
SessionCommand debugMenuCmd("debug-menu", "debug-menu  lists the commands modules put in the debug menu", &CmdDebugMenu);

}  // namespace

std::vector<std::u16string> SystemTestNames(Host& host) {
  std::vector<std::u16string> names;
  ForEachTest(host, [&](ISystemTest&, const std::u16string& name) {
    names.push_back(name);
    return true;
  });
  return names;
}

// Names are compared with case folded, and the first match in registration order is the only one
// run. Without a match the record comes back with found not set.
SystemTestRun RunSystemTest(Host& host, const std::u16string& name, const std::vector<std::u16string>& params) {
  SystemTestRun run;
  const std::u16string wanted = FoldCase(name);
  ForEachTest(host, [&](ISystemTest& test, const std::u16string& testName) {
    if (FoldCase(testName) != wanted) return true;
    run.found = true;
    Environment environment(run, params);
    run.result = test.RunAll(&environment);
    return false;
  });
  return run;
}

std::vector<std::string> SystemTestLines(const SystemTestRun& run) {
  std::vector<std::string> lines;
  for (const auto& r : run.reports) {
    lines.push_back(std::string(r.failure ? "Failure: " : "Message: ") + ToUtf8(r.message));
    if (!r.sourceFile.empty()) lines.push_back("    " + ToUtf8(r.sourceFile) + "(" + std::to_string(r.line) + ")");
  }
  return lines;
}

const std::vector<YDIID>& DebugMenuCommands(Host& host) { return Menu(host).commands; }

const std::vector<int>& DebugMenuSwitches(Host& host) { return Menu(host).switches; }
// The last switch decides, and no switch at all means shown: 1 then 0 gives false, 0 then 1 gives
// true.
bool DebugMenuShown(Host& host) {
  const std::vector<int>& s = Menu(host).switches;
  return s.empty() || s.back() != 0;
}

// Withdrawing leaves the service object in its holder, so the same one can be offered again, and
// the commands and switches already noted stay. Relies on InstallSystemTests having filled the
// holder.
void SetDebugMenuOffered(Host& host, bool offered) {
  Holder& holder = PartStateOf<Holder>(host, "extensions.debug menu.holder");
  if (offered)
    host.AddService(IID_IDebugMenuService, holder.service.get());
  else
    host.RemoveService(IID_IDebugMenuService);
}

}  // namespace ydhost
