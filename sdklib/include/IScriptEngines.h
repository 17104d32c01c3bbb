// The host's Yardscript engine {7B793B1B-...} as the automation runs texts
// in it (the Python engine is IPythonEngine.h). It answers 0 when the text
// ran. SetVariable gives a named value to the scripts the engine runs next,
// dialog layouts among them; it answers 0 when the value was set.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"

namespace Yardlow {

class YD_EXPORT_TYPE IYardscriptEngine : public IYDUnknown {
 public:
  virtual int32_t RunScriptText(const TXString& text) = 0;
  virtual int32_t SetVariable(const TXString& name, int16_t value) = 0;
};

}  // namespace Yardlow
