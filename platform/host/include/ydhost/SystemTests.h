// The host's runner of system tests (the classes modules register under the
// system-test kind) and its debug menu, a list of menu commands modules hand
// to it by class identifier.
#pragma once

#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct SystemTestReport {
  bool failure = false;  // ReportFailure, else ReportMessage
  std::u16string message;
  std::u16string sourceFile;
  int32_t line = 0;
};

struct SystemTestRun {
  bool found = false;
  int32_t result = -1;  // RunAll's answer
  std::vector<SystemTestReport> reports;
  std::vector<int32_t> waits;  // every Wait asked for
};

// The names of the registered system tests, in registration order.
YDHOST_API std::vector<std::u16string> SystemTestNames(Host& host);
// Runs every function of the test of that name (compared without case) with
// an environment whose parameter texts are params.
YDHOST_API SystemTestRun RunSystemTest(Host& host, const std::u16string& name,
                                       const std::vector<std::u16string>& params);
// The lines the runner prints for a run: "Failure: ..." and "Message: ...",
// each followed by its place when it has one.
YDHOST_API std::vector<std::string> SystemTestLines(const SystemTestRun& run);

// The class identifiers in the debug menu, in the order they were added.
YDHOST_API const std::vector<YDIID>& DebugMenuCommands(Host& host);
// Without the service (tests of modules that do without it).
YDHOST_API void SetDebugMenuOffered(Host& host, bool offered);

}  // namespace ydhost
