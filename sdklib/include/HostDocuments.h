// Records of the wide interface's document operations.
#pragma once

#include <cstdint>

namespace Yardlow {

namespace Filing {
class IFolderIdentifier;

// A file the host's folder walk meets: its full path, its name (with the
// extension) and its extension (without the dot), as UTF-8 texts, a value
// of the host's and the walker's context. 0 goes on; 2 stops the walk and
// becomes its answer.
using FolderWalkCallback = int32_t (*)(const char* path, const char* name, const char* extension, intptr_t value,
                                       void* context);
inline constexpr int32_t kFolderWalkContinue = 0;
inline constexpr int32_t kFolderWalkStop = 2;
}  // namespace Filing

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
