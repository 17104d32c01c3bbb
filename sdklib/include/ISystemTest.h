// System tests: objects that modules register under the system-test kind
// (IID_ExtensionKindSystemTest) and that a runner finds through the host's
// class registry, creates by class identifier and runs against an
// environment that collects what they report.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace Yardlow::Debug {

// Type answered by ISystemTest::GetName.
enum : int32_t {
  kSystemTestDefault = 0,
  kSystemTestSpecialRun = 1,  // run on request only (it waits for outside input)
};

// What a running test reports to. Not counted: the runner owns it for the
// time of one run, and a test holds it only while it runs.
class YD_EXPORT_TYPE ISystemTestEnvironment {
 public:
  virtual ~ISystemTestEnvironment() = default;
  // A failed check ("Failure:" in the runner's log); an empty source file
  // leaves the place out.
  virtual void ReportFailure(const TXString& message, const TXString& sourceFile, int32_t line) = 0;
  // An information line ("Message:").
  virtual void ReportMessage(const TXString& message, const TXString& sourceFile, int32_t line) = 0;
  virtual int32_t GetMode() = 0;
  // The run's parameter of that index (empty when there is none). The
  // index is kept although the interface's own list gives the call with the
  // out text alone: the library catalogue test reads two parameters, its
  // group and its root folder, and without an index both reads would give
  // it the same text, so it would look for one of them in the wrong place.
  // The system-test manager answers the empty text for every index, as it
  // answers the call without one.
  virtual void GetParameterText(int32_t index, TXString& out) = 0;
  // Asks the runner to wait that long (milliseconds) before the run ends.
  virtual void Wait(int32_t milliseconds) = 0;
  // A new reference to the folder of the test files, releasing what out held;
  // false (out untouched) when no such folder exists.
  virtual bool GetTestFilesFolder(Yardlow::Filing::IFolderIdentifier*& out) = 0;
};

class YD_EXPORT_TYPE ISystemTest : public IYDUnknown {
 public:
  // 0 on success; type: kSystemTestDefault or kSystemTestSpecialRun.
  virtual int32_t GetName(TXString& name, int32_t& type) = 0;
  virtual int32_t GetEMail(TXString& out) = 0;
  // Rebuilds the list of test functions and answers their number.
  virtual int32_t GetFunctionCount(uint64_t& count) = 0;
  // 1 when the index is out of range.
  virtual int32_t GetFunctionName(uint64_t index, TXString& out) = 0;
  // 1 when the index is out of range or names no function.
  virtual int32_t RunFunction(uint64_t index, ISystemTestEnvironment* environment) = 0;
  virtual int32_t RunAll(ISystemTestEnvironment* environment) = 0;

  // The same slots under the names the migration manager's tests give
  // them: the author's contact address, the number and names of the tests,
  // one test run and all of them.
  int32_t GetAuthor(TXString& out) { return GetEMail(out); }
  int32_t GetTestCount(uint64_t& count) { return GetFunctionCount(count); }
  int32_t GetTestName(uint64_t index, TXString& out) { return GetFunctionName(index, out); }
  // The irrigation suite's account names the first three GetSuiteName,
  // GetOwnerContact and PrepareTests and gives the two runs reserved
  // arguments (one for a test, two for all); the runner's own slots above
  // take none and define the interface, so the reserved arguments are
  // accepted here and not passed on.
  int32_t GetSuiteName(TXString& name, int32_t& type) { return GetName(name, type); }
  int32_t GetOwnerContact(TXString& out) { return GetEMail(out); }
  int32_t PrepareTests(uint64_t& count) { return GetFunctionCount(count); }
  int32_t RunTest(uint64_t index, ISystemTestEnvironment* environment, void* /*reserved*/ = nullptr) {
    return RunFunction(index, environment);
  }
  int32_t RunAllTests(ISystemTestEnvironment* environment, void* /*reserved*/ = nullptr, void* /*reserved2*/ = nullptr) {
    return RunAll(environment);
  }
};

}  // namespace Yardlow::Debug
