// The module's script functions: what the generated programs and the node
// scripts call to hand definitions, ports, controls, value counts, debug
// values, exceptions, control points and objects back to the operation that
// started the run.
#pragma once

#include <vector>

#include "HostServices.h"
#include "IPythonEngine.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "threadle/data/RunContexts.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace Threadle {

// The run-object lookup the script functions ask for: it finds a node by its
// identifier and tells whether linking may go on. It is the host's node
// service, the one node data, picking and editing share, under its own name.
using IObjectIdLookup = Yardlow::Scripting::IScriptNodeService;
inline constexpr YDIID IID_IObjectIdLookup = IID_IScriptNodeService;

inline constexpr YDIID kExtYSFuncsClass = YDIID::FromString("{2E18CE80-3ADE-4599-8EAA-A8AE3E100316}");

class CExtYSFuncs : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CExtYSFuncs(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  void RegisterRoutines() override;

 private:
  TXString fName;
};

struct SChartDataFrame {
  KDObjectHandle node = nullptr;
  TXString category;
  std::vector<double> row;
};

class CMyYSRoutines : public YDFC::ExtensionSupport::YDPluginLibraryRoutine {
 public:
  ~CMyYSRoutines() override;
  void Execute(int32_t index, YDFC::ExtensionSupport::YDPluginLibraryArgTable& table) override;

  std::vector<TXString> fDebugLines;
  std::vector<Data::SExceptLine> fExceptLines;
  std::vector<SChartDataFrame> fFrames;
  TXStringArray fSeries;

 private:
  void PlotIt(YDFC::ExtensionSupport::YDPluginLibraryArgTable& table);
};

// The numbers of a data-record argument (types 1, 3 and 5; others skipped),
// never read beyond the byte size the record gives.
std::vector<double> ReadNumberList(YDFC::ExtensionSupport::YDPluginLibraryArgument& argument);

}  // namespace Threadle
