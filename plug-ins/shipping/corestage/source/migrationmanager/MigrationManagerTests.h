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
  // The author's contact address; rebuilding the list and counting it; a
  // test's name (1 out of range; no rebuild); one test run, or all with the
  // set-up before and the tear-down after.
  int32_t GetAuthor(TXString& out);
  int32_t GetTestCount(uint64_t& count);
  int32_t GetTestName(uint64_t index, TXString& out);
  int32_t RunTest(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment);
  int32_t RunAllTests(Yardlow::Debug::ISystemTestEnvironment* environment);

  // The interface's slots of the same operations.
  int32_t GetEMail(TXString& out) override { return GetAuthor(out); }
  int32_t GetFunctionCount(uint64_t& count) override { return GetTestCount(count); }
  int32_t GetFunctionName(uint64_t index, TXString& out) override { return GetTestName(index, out); }
  int32_t RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) override {
    return RunTest(index, environment);
  }
  int32_t RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) override { return RunAllTests(environment); }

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
