// The script-function library of the data tag module.
#pragma once

#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

namespace Datamark {

inline constexpr YDIID kAppYSFuncDatamarkClass = YDIID::FromString("{AA4DCFC0-3005-4A66-85A6-C37702CF28E8}");

// Passes its function table to the base; the routine it registers receives an index into that
// table and dispatches on the name found there.
class CAppYSFuncDatamark : public YDFC::ExtensionSupport::YDExtensionYSFunctions {
 public:
  explicit CAppYSFuncDatamark(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override;
  // Does nothing unless the cached sink is a YDYSFunctions_EventSink, the type CreateEventSink
  // returns.
  void RegisterRoutines() override;

 private:
  TXString fName;
};

}  // namespace Datamark
