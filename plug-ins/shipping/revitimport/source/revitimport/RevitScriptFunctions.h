// The script-function library "RevitImpYSFunc": "ImportRevit" imports the
// Revit file a script names; "InitRevitServices" does nothing itself, but
// serving it makes the host create this library, whose construction starts
// the kit and whose destruction shuts it down.
#pragma once

#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace RevitImport {

class CExtRevitImpInit : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CExtRevitImpInit(CallBackBlock* block);
  // The kit goes with the library: shut down when the host destroys it.
  ~CExtRevitImpInit() override;
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fUniversalName;
};

// The routine set; it also makes and releases the module's import/export
// service, as a second factory beside the module's entry.
class CRevitImportRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& table) override;
  int32_t RegisterProviders(void* moduleInfo) override;
  void CreateProvider(const YDIID& classID, IYDUnknown** out) override;
  void ReleaseProvider(const YDIID& classID, IYDUnknown* provider) override;
  static void ImportRevit(YDFC::ExtensionSupport::YDPluginLibraryArgTable& table);
};

extern const YDFC::ExtensionSupport::SFunctionDef kRevitFunctions[3];

}  // namespace RevitImport
