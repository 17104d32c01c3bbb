// The migration manager's system test: the host's runner lists and runs its
// one case, "Test utilities", and receives the failed checks.
#pragma once

#include <cstdint>
#include <vector>

#include "ISystemTest.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace SystemTests {

class CMigrationManagerTests : public YCOMImmediateImpl<Yardlow::Debug::ISystemTest> {
 public:
  using TestRoutine = void (*)(CMigrationManagerTests&);
  struct Entry {
    const char* name;
    TestRoutine routine;
  };

  CMigrationManagerTests() = default;
  explicit CMigrationManagerTests(CallBackBlock*) {}
  ~CMigrationManagerTests() override = default;

  int32_t GetName(TXString& name, int32_t& type) override;
  int32_t GetEMail(TXString& out) override;
  int32_t GetFunctionCount(uint64_t& count) override;
  int32_t GetFunctionName(uint64_t index, TXString& out) override;
  int32_t RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) override;
  int32_t RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) override;

  void SetUp();
  void TearDown();
  // A failed check, to the run's environment.
  void Fail(const TXString& message, const char* file, int32_t line);

  int32_t targetVersion = 0;
  TXString testRoot;

 private:
  void Rebuild();
  std::vector<Entry> fTests;

 public:
  Yardlow::Debug::ISystemTestEnvironment* environment = nullptr;
};

void TestUtilities(CMigrationManagerTests& test);

}  // namespace SystemTests
