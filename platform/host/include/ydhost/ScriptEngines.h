// The host's script engines as far as modules hand them texts: each run is
// recorded (engine, text) and answered 0. The Python engine stands here until
// an embedded interpreter takes its place.
#pragma once

#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct ScriptRun {
  std::string engine;  // "yardscript" or "python"
  std::u16string text;
  int32_t flags = 0;
};

YDHOST_API const std::vector<ScriptRun>& ScriptRuns(Host& host);
YDHOST_API void ClearScriptRuns(Host& host);

}  // namespace ydhost
