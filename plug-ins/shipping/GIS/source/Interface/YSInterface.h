// The module's script functions ("GISYSInterface"): the older shapefile
// interface, the georeferencing of a layer or of the document, conversions
// between geographic and drawing coordinates and the coordinate system as
// texts, all through one GIS support service object.
#pragma once

#include "IGISSupport.h"
#include "YCOMPtr.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace Interface {

class CExtYSInterface : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CExtYSInterface(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fUniversalName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  // The GIS functions attach their routines here (their own name for the step
  // is AttachRoutines); the script-library base that declares the step calls
  // it RegisterRoutines, and the base's name holds.
  void RegisterRoutines() override;

 private:
  TXString fUniversalName;
};

class CMyYSRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  CMyYSRoutines();
  ~CMyYSRoutines() override;
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& table) override;

 private:
  YCOMPtr<Yardlow::Extension::IGISSupport> fService;
};

// The definition table, sixteen functions and the end record.
extern const YDFC::ExtensionSupport::SFunctionDef kGISFunctions[17];

}  // namespace Interface
