/*
 * Offers the host's test runner a fixed table of cases to count, name and run. Counting copies the
 * table into fCases, which naming and both ways of running then read.
 */
#include "threadle/ContentUpdateTest.h"

#include "threadle/controller/ContentTools.h"

namespace Threadle {

namespace {

// Where the test's maintainers are reached; a setting of the module's build.
constexpr const char* kOwnerContact = "threadle-content@localhost";

void GenerateContent(CThreadleContentUpdate&) {
  Tools::CContentFilesUpdater updater;
  updater.UpdateDefaultContent();
}

const CThreadleContentUpdate::Entry kCases[] = {
    {"Generate content from source .py files", &GenerateContent},
};

}  // namespace

int32_t CThreadleContentUpdate::GetName(TXString& name, int32_t& type) {
  name = TXString("Threadle Content Update");
  type = Yardlow::Debug::kSystemTestSpecialRun;
  return 0;
}

int32_t CThreadleContentUpdate::GetEMail(TXString& out) {
  out = TXString(kOwnerContact);
  return 0;
}

int32_t CThreadleContentUpdate::GetFunctionCount(uint64_t& count) {
  // Assigning replaces the list, so counting again adds no duplicates.
  fCases.assign(std::begin(kCases), std::end(kCases));
  count = fCases.size();
  return 0;
}

int32_t CThreadleContentUpdate::GetFunctionName(uint64_t index, TXString& out) {
  // The list is empty until the first count, so even index 0 answers 1 before it; afterwards 0 is
  // named and 1 refused.
  if (index >= fCases.size()) return 1;
  out = TXString(fCases[index].name);
  return 0;
}

int32_t CThreadleContentUpdate::RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) {
  uint64_t count = 0;
  // Fills the list here, so a case runs even if the host never counted.
  GetFunctionCount(count);
  if (index >= fCases.size() || !fCases[index].body) return 1;
  fContext = environment;
  fCases[index].body(*this);
  fContext = nullptr;
  // A body returns nothing, so 0 means the case ran, not that its update succeeded.
  return 0;
}

int32_t CThreadleContentUpdate::RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) {
  fContext = environment;
  uint64_t count = 0;
  GetFunctionCount(count);
  // Set-up and tear-down have nothing to do.
  for (const Entry& entry : fCases)
    if (entry.body) entry.body(*this);
  fContext = nullptr;
  return 0;
}

}  // namespace Threadle
