// The content-update system test, "Threadle Content Update": its one case
// runs the content files updater on the default content folder from the
// host's test runner.
#pragma once

#include <vector>

#include "ISystemTest.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace Threadle {

inline constexpr YDIID kThreadleContentUpdateClass = YDIID::FromString("{4D8F7671-1B56-488A-ACAA-99218FC88878}");

// The content-update test names its six operations GetTestName,
// GetTestOwner, BuildTestCases, GetTestCaseName, RunTestCase and
// RunAllTestCases; the system-test manager's interface, which the host calls
// and which owns the slots, names them GetName, GetEMail, GetFunctionCount,
// GetFunctionName, RunFunction and RunAll. The interface's names hold: these
// are overrides of its slots, and the behaviour is the content-update test's.
class CThreadleContentUpdate : public YCOMImmediateImpl<Yardlow::Debug::ISystemTest> {
 public:
  using Body = void (*)(CThreadleContentUpdate& test);
  struct Entry {
    const char* name;
    Body body;
  };

  CThreadleContentUpdate() = default;
  ~CThreadleContentUpdate() override { fCases.clear(); }

  int32_t GetName(TXString& name, int32_t& type) override;
  int32_t GetEMail(TXString& out) override;
  int32_t GetFunctionCount(uint64_t& count) override;
  int32_t GetFunctionName(uint64_t index, TXString& out) override;
  int32_t RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) override;
  int32_t RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) override;

  // The run's environment while a case runs, null otherwise.
  Yardlow::Debug::ISystemTestEnvironment* Environment() const { return fContext; }

 private:
  std::vector<Entry> fCases;
  Yardlow::Debug::ISystemTestEnvironment* fContext = nullptr;
};

}  // namespace Threadle
