/*
 * Checks the path utilities under the host's test runner and passes failed checks to the
 * environment of the current run. RunTest and RunAllTests both rebuild the test table, keep the
 * caller's environment only while the routines run and then clear it. Routines report through
 * Fail, which uses that stored environment. Only RunAllTests puts SetUp before the routines and
 * TearDown after them.
 */
#include "migrationmanager/MigrationManagerTests.h"

#include <cstdio>

#include "HostQuery.h"
#include "HostServices.h"
#include "migrationmanager/MigrationUtilities.h"

namespace SystemTests {

using namespace MigrationManager::Utility;

int32_t CMigrationManagerTests::GetName(TXString& name, int32_t& type) {
  name = TXString("Migration Manager");
  type = Yardlow::Debug::kSystemTestDefault;
  return 0;
}

int32_t CMigrationManagerTests::GetAuthor(TXString& out) {
  out = TXString("migration-tests@orvalle.example");
  return 0;
}

void CMigrationManagerTests::Rebuild() {
  // Emptied first because the count and each run rebuild the table; without this the entry would
  // be listed again every time.
  fTests.clear();
  fTests.push_back({"Test utilities", &TestUtilities});
}

int32_t CMigrationManagerTests::GetTestCount(uint64_t& count) {
  Rebuild();
  count = fTests.size();
  return 0;
}

int32_t CMigrationManagerTests::GetTestName(uint64_t index, TXString& out) {
  // The table stays empty until GetTestCount or a run has built it, so before that even index 0
  // returns 1.
  if (index >= fTests.size()) return 1;
  out = TXString(fTests[size_t(index)].name);
  return 0;
}

// Calls neither SetUp nor TearDown. TestUtilities can run this way because it reads neither
// targetVersion nor testRoot.
int32_t CMigrationManagerTests::RunTest(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* context) {
  Rebuild();
  if (index >= fTests.size()) return 1;
  const Entry& entry = fTests[size_t(index)];
  // An entry without a routine runs nothing: storing the caller's context
  // there would leave it behind once the call returns.
  if (!entry.routine) return 1;
  environment = context;
  entry.routine(*this);
  environment = nullptr;
  return 0;
}

int32_t CMigrationManagerTests::RunAllTests(Yardlow::Debug::ISystemTestEnvironment* context) {
  environment = context;
  Rebuild();
  if (!fTests.empty()) {
    SetUp();
    for (const Entry& entry : fTests)
      if (entry.routine) entry.routine(*this);
    TearDown();
  }
  environment = nullptr;
  return 0;
}

void CMigrationManagerTests::Fail(const TXString& message, const char* file, int32_t line) {
  // Outside a run there is no environment, and the message is dropped.
  if (environment) environment->ReportFailure(message, TXString(file), line);
}

void CMigrationManagerTests::SetUp() {
  std::fputs("\n*** Migration Manager Unit Tests: Set up ***\n", stdout);
  targetVersion = 2019;
  // The profile folder comes with a closing backslash, so TearDown can append its relative folder
  // directly.
  testRoot = UserProfileFolder();
}

void CMigrationManagerTests::TearDown() {
  std::fputs("*** Migration Manager Unit Tests: Tear down ***\n\n", stdout);
  YCOMPtr<Yardlow::Filing::IFolderIdentifier> output =
      QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  // Only the test's own output folder; the host deletes a folder with
  // contents only inside its own folders.
  if (output && output->Set(ToBackslashesCopy(testRoot + TXString("Tavik Unit Tests/Output/"))) == 0)
    output->DeleteOnDisk();
  std::fputs("Output folder deleted.\n", stdout);
  std::fflush(stdout);
}

namespace {

// The check's expression as the source writes it: a backslash doubled.
TXString Quoted(const char* text) {
  TXString out("\"");
  for (const char* p = text; *p; ++p) {
    out += *p;
    if (*p == '\\') out += '\\';
  }
  out += "\"";
  return out;
}

// Expects the path to be absent: the check fails when something is found there.
void CheckExists(CMigrationManagerTests& test, const char* input, int32_t line) {
  if (FileOrFolderExistsAtPath(TXString(input)) == false) return;
  test.Fail(TXString("Assertion FailedExpression: FileOrFolderExistsAtPath(") + Quoted(input) +
                TXString(") == false"),
            __FILE__, line);
}

void CheckName(CMigrationManagerTests& test, const char* input, const char* expected, int32_t line) {
  if (GetFullNameFromPath(TXString(input)).EqualNoCase(TXString(expected))) return;
  test.Fail(TXString("Assertion FailedExpression: GetFullNameFromPath(") + Quoted(input) + TXString(") == ") +
                Quoted(expected),
            __FILE__, line);
}

}  // namespace

// Each call passes its own __LINE__, since the helpers' line would be the same for every check.
// The name checks cover both separators with and without a trailing one; "C:\" must give "C:",
// because once the trailing separator is dropped no other is left to cut at.
void TestUtilities(CMigrationManagerTests& test) {
  CheckExists(test, "", __LINE__);
  CheckExists(test, "C", __LINE__);
  CheckName(test, "", "", __LINE__);
  CheckName(test, "C", "C", __LINE__);
  CheckName(test, "C\\", "C", __LINE__);
  CheckName(test, "C/", "C", __LINE__);
  CheckName(test, "C:\\", "C:", __LINE__);
  CheckName(test, "C:/", "C:", __LINE__);
  CheckName(test, "C:\\Test", "Test", __LINE__);
  CheckName(test, "C:/Test", "Test", __LINE__);
  CheckName(test, "C:\\Test\\", "Test", __LINE__);
  CheckName(test, "C:/Test/", "Test", __LINE__);
}

}  // namespace SystemTests
