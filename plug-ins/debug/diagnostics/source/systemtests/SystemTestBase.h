// What every system test of the library shares: a list of (description,
// function) pairs rebuilt whenever it is asked for, and the environment of
// the run in progress, held only while a run lasts.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "ISystemTest.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace SystemTests {

class CSystemTestBase : public YCOMImmediateImpl<Yardlow::Debug::ISystemTest> {
 public:
  using Function = std::function<void()>;

  // name: what GetName answers; type: kSystemTestDefault or kSystemTestSpecialRun.
  CSystemTestBase(const char* name, int32_t type) : fName(name), fType(type) {}

  int32_t GetName(TXString& name, int32_t& type) override;
  int32_t GetEMail(TXString& out) override;
  int32_t GetFunctionCount(uint64_t& count) override;
  int32_t GetFunctionName(uint64_t index, TXString& out) override;
  int32_t RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) override;
  int32_t RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) override;

 protected:
  // Adds the test's functions in order (the list is empty when called).
  virtual void BuildFunctions() = 0;
  // Run by RunAll around the functions (not by RunFunction), with the
  // environment in place.
  virtual void BeforeRunAll() {}
  virtual void AfterRunAll() {}
  void AddFunction(const char* description, Function function);
  // Reports to the environment of the run; nothing outside a run.
  void ReportFailure(const TXString& message, const char* file, int line);
  void ReportMessage(const TXString& message, const char* file, int line);
  Yardlow::Debug::ISystemTestEnvironment* Environment() const { return fEnvironment; }

 private:
  void Rebuild();
  const char* fName;
  int32_t fType;
  std::vector<std::pair<TXString, Function>> fFunctions;
  Yardlow::Debug::ISystemTestEnvironment* fEnvironment = nullptr;
};

}  // namespace SystemTests
