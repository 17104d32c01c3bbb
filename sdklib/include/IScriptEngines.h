// The host's script engines as the automation runs texts in them: the
// Yardscript engine {7B793B1B-...} and the Python engine {473B0000-...}.
// Each answers 0 when the text ran.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"

namespace Yardlow {

class YD_EXPORT_TYPE IYardscriptEngine : public IYDUnknown {
 public:
  virtual int32_t RunScriptText(const TXString& text) = 0;
};

class YD_EXPORT_TYPE IPythonEngine : public IYDUnknown {
 public:
  // flags: the host's; 0 runs the text in the engine's main scope.
  virtual int32_t RunScriptText(const TXString& text, int32_t flags) = 0;
};

}  // namespace Yardlow
