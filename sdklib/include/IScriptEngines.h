// The host's Yardscript engine {7B793B1B-...} as the automation runs texts
// in it (the Python engine is IPythonEngine.h). It answers 0 when the text
// ran. SetVariable gives a named value to the scripts the engine runs next,
// dialog layouts among them; it answers 0 when the value was set (slot 13
// takes the value as a variant).
// CallFunction calls a script function that a running script handed to a
// plug-in routine as a call-back argument (code 37), with an argument block
// of the plug-in library layout: the function's parameters take records 0,
// 1, ... in order, a var parameter's new value goes back into its record,
// and a function's result goes into record 11 as that record is typed. It
// answers 0 when the function ran; non-zero for a reference the engine did
// not hand out or whose script has ended, for arguments that do not fit the
// function, and for a function that failed.
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "ydfc/tools/YDVariant.h"

namespace Yardlow {

class YD_EXPORT_TYPE IYardscriptEngine : public IYDUnknown {
 public:
  virtual int32_t RunScriptText(const TXString& text) = 0;
  virtual int32_t SetVariable(const TXString& name, int16_t value) = 0;
  virtual int32_t CallFunction(void* function, void* argBlock) = 0;
  // Slots 6 to 12 are the engine's own; they do nothing here.
  virtual void EngineSlot6() {}
  virtual void EngineSlot7() {}
  virtual void EngineSlot8() {}
  virtual void EngineSlot9() {}
  virtual void EngineSlot10() {}
  virtual void EngineSlot11() {}
  virtual void EngineSlot12() {}
  // SetVariable with the value as a variant (a bool gives 1 or 0); 0 when
  // the value was set.
  virtual int32_t SetVariableValue(const TXString& name, const YDVariant& value) {  // 13
    return SetVariable(name, value.GetAsInt16());
  }
};

// The same engine as the layout's test run knows it: it runs a script text
// and answers 0 when the script ran.
using IYardscriptRunner = IYardscriptEngine;
// The same engine as the data tag dialogs know it: its named variables are
// read by the dialogs' layout scripts.
using IScriptEngineService = IYardscriptEngine;

}  // namespace Yardlow

inline constexpr YDIID IID_IYardscriptRunner = IID_IYardscriptEngine;
inline constexpr YDIID IID_IScriptEngineService = IID_IYardscriptEngine;
