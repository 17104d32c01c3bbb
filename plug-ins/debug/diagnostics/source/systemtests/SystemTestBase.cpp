#include "systemtests/SystemTestBase.h"

#include "systemtests/Contacts.h"

namespace SystemTests {

int32_t CSystemTestBase::GetName(TXString& name, int32_t& type) {
  name = TXString(fName);
  type = fType;
  return 0;
}

int32_t CSystemTestBase::GetEMail(TXString& out) {
  out = TXString(kSystemTestContact);
  return 0;
}

void CSystemTestBase::Rebuild() {
  fFunctions.clear();
  BuildFunctions();
}

void CSystemTestBase::AddFunction(const char* description, Function function) {
  fFunctions.emplace_back(TXString(description), std::move(function));
}

int32_t CSystemTestBase::GetFunctionCount(uint64_t& count) {
  Rebuild();
  count = fFunctions.size();
  return 0;
}

int32_t CSystemTestBase::GetFunctionName(uint64_t index, TXString& out) {
  if (index >= fFunctions.size()) return 1;
  out = fFunctions[size_t(index)].first;
  return 0;
}

int32_t CSystemTestBase::RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) {
  fEnvironment = environment;
  BeforeRunAll();
  Rebuild();
  for (auto& [description, function] : fFunctions)
    if (function) function();
  AfterRunAll();
  fEnvironment = nullptr;
  return 0;
}

int32_t CSystemTestBase::RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) {
  Rebuild();
  if (index >= fFunctions.size() || !fFunctions[size_t(index)].second) return 1;
  fEnvironment = environment;
  fFunctions[size_t(index)].second();
  fEnvironment = nullptr;
  return 0;
}

void CSystemTestBase::ReportFailure(const TXString& message, const char* file, int line) {
  if (fEnvironment) fEnvironment->ReportFailure(message, TXString(file ? file : ""), line);
}

void CSystemTestBase::ReportMessage(const TXString& message, const char* file, int line) {
  if (fEnvironment) fEnvironment->ReportMessage(message, TXString(file ? file : ""), line);
}

}  // namespace SystemTests
