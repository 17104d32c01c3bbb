// The automated tester: a system test that looks for "AutomationCommFile.txt"
// in the application folder, executes its commands through the host and
// deletes it.
#pragma once

#include "HostFiling.h"
#include "systemtests/SystemTestBase.h"

namespace Automation {

class CAutomatedTesterSystemTest : public SystemTests::CSystemTestBase {
 public:
  CAutomatedTesterSystemTest() : CSystemTestBase("AutomatedTester", Yardlow::Debug::kSystemTestSpecialRun) {}
  ~CAutomatedTesterSystemTest() override;

  // One look at the command file.
  void PollCommandFile();

 protected:
  void BuildFunctions() override;

 private:
  Yardlow::Filing::IFileIdentifier* fCommandFile = nullptr;
};

// Why a command file may not be run: a link, a file of another user, or one
// that others may write. Empty when it may.
TXString RefusalOfCommandFile(const TXString& fullPath);

}  // namespace Automation
