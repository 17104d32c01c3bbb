// What the wide interface's resource-content and tool-help operations take:
// the host's resource-manager content (IResourceManagerContent.h declares
// it) and one help entry of a mode-bar button.
#pragma once

#include <cstdint>

#include "TXString.h"

namespace Yardlow {
class IResourceManagerContent;

// A mode-bar button's name and help text, and the kind of the entry.
struct SModeBarButtonHelp {
  TXString name;
  TXString help;
  int32_t kind = 0;
};
}  // namespace Yardlow
