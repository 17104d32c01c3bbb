/*
 * Implements the module's test suite as an indexed table of plain functions that the runner
 * counts, names and runs through the suite object. Each run first reloads the table into fTests,
 * then lends the runner's environment to fEnvironment while the bodies execute. Bodies get the
 * suite object as their argument and pass failed checks to ReportFailure, which forwards them to
 * that environment. RunAll also opens a document before the bodies and closes it after them, while
 * RunFunction runs one body in whatever document state it finds.
 */
#include "systemtest/SystemTestIrrigation.h"

#include <algorithm>
#include <cmath>

#include "HostQuery.h"
#include "IDataCatalog.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace Irrigation::Extensions {

namespace {

// Where the suite's owner is reached; a setting of the module's build.
constexpr const char* kOwnerContact = "irrigation-tests@localhost";

// The position here is the index the runner passes to GetFunctionName and RunFunction, so
// reordering entries changes which test an index selects.
const CSystemTestIrrigation::Entry kTests[] = {
    {"Run Irriation Catalog Filter tests", &TestCatalogFilterPatterns},
    {"Run Irriation Units tests", &TestIrrigationUnits},
    {"Validate catalog performance data", &ValidateCatalogPerformanceData},
};

// Each check with its line here, which a failure reports.
struct PatternCheck {
  const char* value;
  const char* pattern;
  bool expected;
  int32_t line;
};

const PatternCheck kPatternChecks[] = {
    {"", "", true, __LINE__},
    {"abc", "", false, __LINE__},
    {"a", "a", true, __LINE__},
    {"BbbC", "bbbc", true, __LINE__},
    {"Abc", "ab", false, __LINE__},
    {"abc", "abcd", false, __LINE__},
    {"abc", "a?c", true, __LINE__},
    {"abc", "??c", true, __LINE__},
    {"abc", "??c?", false, __LINE__},
    {"abc", "??", false, __LINE__},
    {"abc", "?b", false, __LINE__},
    {"abcdefg", "ab*", true, __LINE__},
    {"abcdefg", "ab**", true, __LINE__},
    {"abcdefg", "*fg", true, __LINE__},
    {"abcdefg", "**fg", true, __LINE__},
    {"abcdefg", "at*", false, __LINE__},
    {"abcdefg", "at**", false, __LINE__},
    {"abcdefg", "*ef", false, __LINE__},
    {"abcdefg", "**ef", false, __LINE__},
    {"abcdefg", "*cd*", true, __LINE__},
    {"abcdefg", "**cd**", true, __LINE__},
    {"abcdefg", "a*g", true, __LINE__},
    {"abcdefg", "a***g", true, __LINE__},
    {"abcdefg", "abc*defg", true, __LINE__},
    {"abcdefg", "*?d*", true, __LINE__},
    {"abcdefg", "*??*", true, __LINE__},
    {"abcdefg", "?*", true, __LINE__},
    {"abcdefg", "?a*", false, __LINE__},
    {"abcdefg", "*?", true, __LINE__},
    {"abcdefg", "*t?", false, __LINE__},
    {"abcdefg", "??*", true, __LINE__},
    {"abcdefg", "*??", true, __LINE__},
    {"abcdefg", "a?*?g", true, __LINE__},
    {"abcdefg", "a?**?g", true, __LINE__},
    {"abcdefg", "a?**?g", true, __LINE__},
    {"abcdefg", "a*??*g", true, __LINE__},
    {"abcdefg", "a*????*g", true, __LINE__},
    {"abcdefg", "a*?????*g", true, __LINE__},
    {"abcdefg", "a*??????*g", false, __LINE__},
    {"abcdefg", "*", true, __LINE__},
    {"", "*", true, __LINE__},
    {"F4-FC-NP-4", "F4-*-4", false, __LINE__},
};

}  // namespace

bool DoublesAreNearlyEqual(double a, double b) {
  // Near zero a relative bound would shrink to almost nothing, so an absolute one applies. Further
  // out the bound grows with the values: around 312.42 it is about 3.1e-11. A NaN on either side
  // gives false.
  if (std::fabs(a) <= 1e-13 || std::fabs(b) <= 1e-13) return std::fabs(a - b) <= 1e-13;
  return std::fabs(a - b) <= 1e-13 * std::max(std::fabs(a), std::fabs(b));
}

int32_t CSystemTestIrrigation::GetName(TXString& name, int32_t& type) {
  name = TXString("Irrigation Unit Test");
  type = 1;
  return 0;
}

int32_t CSystemTestIrrigation::GetEMail(TXString& out) {
  out = TXString(kOwnerContact);
  return 0;
}

int32_t CSystemTestIrrigation::GetFunctionCount(uint64_t& count) {
  // Replaces the list instead of appending, so repeated calls keep the same count.
  fTests.assign(std::begin(kTests), std::end(kTests));
  count = fTests.size();
  return 0;
}

int32_t CSystemTestIrrigation::GetFunctionName(uint64_t index, TXString& out) {
  // fTests is empty until GetFunctionCount or a run has filled it, and until then every index is
  // refused with 1.
  if (index >= fTests.size()) return 1;
  out = TXString(fTests[index].name);
  return 0;
}

int32_t CSystemTestIrrigation::RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) {
  uint64_t count = fTests.size();
  // Fills fTests, so a run works even when the runner has not asked for the count first.
  GetFunctionCount(count);
  if (index >= fTests.size()) return 1;
  fEnvironment = environment;
  if (fTests[index].body) fTests[index].body(*this);
  // The environment is borrowed for this run only; clearing it keeps a later ReportFailure from
  // using a stale pointer.
  fEnvironment = nullptr;
  return 0;
}

int32_t CSystemTestIrrigation::RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) {
  fEnvironment = environment;
  uint64_t count = fTests.size();
  GetFunctionCount(count);
  if (!fTests.empty()) {
    OpenTestDocument(*this);
    for (const Entry& e : fTests)
      if (e.body) e.body(*this);
    CloseTestDocument(*this);
  }
  fEnvironment = nullptr;
  return 0;
}

void CSystemTestIrrigation::ReportFailure(const TXString& message, const char* file, int32_t line) {
  if (fEnvironment) fEnvironment->ReportFailure(message, TXString(file), line);
}

void OpenTestDocument(CSystemTestIrrigation& test) {
  if (!gSDK->OpenDocumentPath(nullptr, false))
    test.ReportFailure(TXString("Fail: gSDK->OpenDocumentPath(nullptr, false) == true"), __FILE__, __LINE__);
}

void CloseTestDocument(CSystemTestIrrigation& test) {
  if (gSDK->CloseDocument()) test.ReportFailure(TXString("Fail: gSDK->CloseDocument() == false"), __FILE__, __LINE__);
}

void TestCatalogFilterPatterns(CSystemTestIrrigation& test) {
  // Detach hands the reference over to this function, which is why the Release after the loop is
  // needed.
  IDataCatalog* catalog = QueryHostInterface<IDataCatalog>(IID_IDataCatalog).Detach();
  if (!catalog) return;
  for (const PatternCheck& c : kPatternChecks) {
    const bool got = catalog->ComparePattern(TXString(c.value), TXString(c.pattern));
    if (got == c.expected) continue;
    // The message states the expected result, not the one received, and c.line points to the
    // failing row of the table.
    const std::string text = std::string("Fail: dataCatalog->ComparePattern( \"") + c.value + "\", \"" + c.pattern +
                             "\" ) == " + (c.expected ? "true" : "false");
    test.ReportFailure(TXString(text.c_str()), __FILE__, c.line);
  }
  catalog->Release();
}

}  // namespace Irrigation::Extensions
