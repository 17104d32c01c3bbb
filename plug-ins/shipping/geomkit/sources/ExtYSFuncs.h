// The script-function extension of the module: the host reads the routine
// table from it and gets the sink that runs the routines.
#pragma once

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace Geomkit {

inline constexpr YDIID kExtYSFuncsClass = YDIID::FromString("{B52E81E5-6F7D-4F6C-8408-DB4D3D8FA1DD}");
inline constexpr YDIID kExtensionKindYSFunctions = YDIID::FromString("{698FD687-E472-4ECE-9581-7ABB73E85A4A}");
inline constexpr YDIID kOffsetRoutineService = YDIID::FromString("{22ABC0F3-CAD7-4A9B-8EC1-67C39514F8D9}");
inline constexpr YDIID kSystemTestClass = YDIID::FromString("{DE092D3A-CCAC-459C-B929-FFAA8FB4B42A}");
inline constexpr YDIID kExtensionKindSystemTest = YDIID::FromString("{32ACD895-4572-406E-B32F-F9325824A77C}");

class CExtYSFuncs : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CExtYSFuncs(CallBackBlock* block);
  ~CExtYSFuncs() override = default;

  // "geomkit", held once asked for.
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  // The base's slot 18, run on the new sink: AddRoutineSets.
  void RegisterRoutines() override;
  // Gives the new sink one routine set, which the sink owns.
  void AddRoutineSets();
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

}  // namespace Geomkit
