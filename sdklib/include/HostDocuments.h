// Records of the wide interface's document operations.
#pragma once

#include <cstdint>

namespace Yardlow {

// How ExportImageFile renders the active view: the automation passes
// resolution 0 (the host's own), the view's whole extent and neither of the
// two further options.
struct SImageExportOptions {
  int64_t resolution = 0;
  uint8_t wholeView = 1;
  uint8_t option2 = 0;
  uint8_t option3 = 0;
};

}  // namespace Yardlow
