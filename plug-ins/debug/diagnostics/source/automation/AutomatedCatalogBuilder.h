// The automated catalogue builder: a system test that reads
// "CatalogBuildInfo.txt" in the application folder and has the host build
// the catalogue of the library it names, with the outcome in "output.txt".
#pragma once

#include "HostFiling.h"
#include "systemtests/SystemTestBase.h"

namespace Automation {

class CAutomatedCatalogBuilder : public SystemTests::CSystemTestBase {
 public:
  CAutomatedCatalogBuilder() : CSystemTestBase("AutomatedCatalogBuilder", Yardlow::Debug::kSystemTestSpecialRun) {}
  ~CAutomatedCatalogBuilder() override;

  void PollBuildInfoFile();
  bool BuildCatalog();

  // Ends the host process when the result file cannot be written, so that an
  // unattended build sees the failure; tests put an observer in its place.
  using ExitFunction = void (*)(int code);
  static void SetExitFunction(ExitFunction function);

 protected:
  void BuildFunctions() override;

 private:
  TXString fLibrariesFolder;
  TXString fLibraryType;
  Yardlow::Filing::IFileIdentifier* fCommandFile = nullptr;
};

// The group code of a library type (compared without case); false for none.
bool LibraryGroupOf(const TXString& type, int16_t& code);

}  // namespace Automation
