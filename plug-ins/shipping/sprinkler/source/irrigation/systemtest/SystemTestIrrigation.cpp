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

const CSystemTestIrrigation::Entry kTests[] = {
    {"Run Irriation Catalog Filter tests", &TestCatalogFilterPatterns},
    {"Run Irriation Units tests", &TestIrrigationUnits},
    {"Validate catalog performance data", &ValidateCatalogPerformanceData},
};

struct PatternCheck {
  const char* value;
  const char* pattern;
  bool expected;
};

const PatternCheck kPatternChecks[] = {
    {"", "", true},
    {"abc", "", false},
    {"a", "a", true},
    {"BbbC", "bbbc", true},
    {"Abc", "ab", false},
    {"abc", "abcd", false},
    {"abc", "a?c", true},
    {"abc", "??c", true},
    {"abc", "??c?", false},
    {"abc", "??", false},
    {"abc", "?b", false},
    {"abcdefg", "ab*", true},
    {"abcdefg", "ab**", true},
    {"abcdefg", "*fg", true},
    {"abcdefg", "**fg", true},
    {"abcdefg", "at*", false},
    {"abcdefg", "at**", false},
    {"abcdefg", "*ef", false},
    {"abcdefg", "**ef", false},
    {"abcdefg", "*cd*", true},
    {"abcdefg", "**cd**", true},
    {"abcdefg", "a*g", true},
    {"abcdefg", "a***g", true},
    {"abcdefg", "abc*defg", true},
    {"abcdefg", "*?d*", true},
    {"abcdefg", "*??*", true},
    {"abcdefg", "?*", true},
    {"abcdefg", "?a*", false},
    {"abcdefg", "*?", true},
    {"abcdefg", "*t?", false},
    {"abcdefg", "??*", true},
    {"abcdefg", "*??", true},
    {"abcdefg", "a?*?g", true},
    {"abcdefg", "a?**?g", true},
    {"abcdefg", "a?**?g", true},
    {"abcdefg", "a*??*g", true},
    {"abcdefg", "a*????*g", true},
    {"abcdefg", "a*?????*g", true},
    {"abcdefg", "a*??????*g", false},
    {"abcdefg", "*", true},
    {"", "*", true},
    {"F4-FC-NP-4", "F4-*-4", false},
};

}  // namespace

bool DoublesAreNearlyEqual(double a, double b) {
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
  fTests.assign(std::begin(kTests), std::end(kTests));
  count = fTests.size();
  return 0;
}

int32_t CSystemTestIrrigation::GetFunctionName(uint64_t index, TXString& out) {
  if (index >= fTests.size()) return 1;
  out = TXString(fTests[index].name);
  return 0;
}

int32_t CSystemTestIrrigation::RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) {
  uint64_t count = fTests.size();
  GetFunctionCount(count);
  if (index >= fTests.size()) return 1;
  fEnvironment = environment;
  if (fTests[index].body) fTests[index].body(*this);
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
  IDataCatalog* catalog = QueryHostInterface<IDataCatalog>(IID_IDataCatalog).Detach();
  if (!catalog) return;
  for (const PatternCheck& c : kPatternChecks) {
    const bool got = catalog->ComparePattern(TXString(c.value), TXString(c.pattern));
    if (got == c.expected) continue;
    const std::string text = std::string("Fail: dataCatalog->ComparePattern( \"") + c.value + "\", \"" + c.pattern +
                             "\" ) == " + (c.expected ? "true" : "false");
    test.ReportFailure(TXString(text.c_str()), __FILE__, __LINE__);
  }
  catalog->Release();
}

}  // namespace Irrigation::Extensions
