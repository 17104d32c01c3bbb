// The irrigation module's system-test suite, "Irrigation Unit Test": three
// tests that a runner lists and runs, reporting failed checks to the run's
// environment. The test names keep their historical spelling ("Irriation"):
// runners select tests by name.
#pragma once

#include <vector>

#include "IDataCatalog.h"
#include "ISystemTest.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace Irrigation::Extensions {

inline constexpr YDIID kSystemTestIrrigationClass = YDIID::FromString("{DC56576B-3245-4D18-B100-5D6C9067E0D7}");

class CSystemTestIrrigation : public YCOMImmediateImpl<Yardlow::Debug::ISystemTest> {
 public:
  using Body = void (*)(CSystemTestIrrigation& test);
  struct Entry {
    const char* name;
    Body body;
  };

  CSystemTestIrrigation() = default;
  // The module entry hands every class the call-back block; the suite needs
  // none of it.
  explicit CSystemTestIrrigation(CallBackBlock*) {}
  ~CSystemTestIrrigation() override = default;

  // The suite calls these GetSuiteName, GetOwnerContact,
  // PrepareTests, GetTestName, RunTest (index, environment, reserved) and
  // RunAllTests (environment, reserved, reserved); the runner's interface,
  // which defines the slots, names them as below and gives the runs no
  // reserved arguments. Its aliases under the suite's names accept the
  // reserved arguments and ignore them, as the suite does.
  int32_t GetName(TXString& name, int32_t& type) override;
  int32_t GetEMail(TXString& out) override;
  int32_t GetFunctionCount(uint64_t& count) override;
  int32_t GetFunctionName(uint64_t index, TXString& out) override;
  int32_t RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) override;
  int32_t RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) override;

  Yardlow::Debug::ISystemTestEnvironment* Environment() const { return fEnvironment; }
  void ReportFailure(const TXString& message, const char* file, int32_t line);
  size_t GetListSize() const { return fTests.size(); }

 private:
  std::vector<Entry> fTests;
  Yardlow::Debug::ISystemTestEnvironment* fEnvironment = nullptr;
};

// The test bodies.
void TestCatalogFilterPatterns(CSystemTestIrrigation& test);
void TestIrrigationUnits(CSystemTestIrrigation& test);
void ValidateCatalogPerformanceData(CSystemTestIrrigation& test);
void OpenTestDocument(CSystemTestIrrigation& test);
void CloseTestDocument(CSystemTestIrrigation& test);
// The performance-data check's steps on one file or line, appending their
// findings.
void CheckUnicodeFile(ICatalogContent* file, std::vector<TXString>& errors);
void CheckLineCharacters(const CatalogRow& line, int64_t lineIndex, std::vector<TXString>& errors);
void CheckEmptyFields(const CatalogRow& line, int64_t lineIndex, ICatalogSchema& data, std::vector<TXString>& errors);
void CheckRadiusAndSprayPattern(const CatalogRow& line, int64_t lineIndex, ICatalogSchema& data,
                                std::vector<TXString>& errors);
// A format with one "%d" and five "%s" filled from the index and the line's
// first five fields.
TXString FormatLineMessage(const TXString& format, int64_t lineIndex, const CatalogRow& line);
// Two reals nearly equal: within 1e-13, relative to the larger beyond it.
bool DoublesAreNearlyEqual(double a, double b);

}  // namespace Irrigation::Extensions
