// The Revit import and export as a service other modules reach by
// identifier. Every operation answers 0 for success, 1 otherwise.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "IYDUnknown.h"
#include "YDMacros.h"

namespace Yardlow::Filing {

inline constexpr YDIID IID_IImportExportRevit = YDIID::FromString("{683D5C26-3B32-40B0-BFD0-A3EE595C8A4B}");

// The options of an import without dialogs (0 off, anything else on).
struct SImportRevitFlags {
  uint8_t activeView = 0;
  uint8_t model3D = 1;
  uint8_t all3D2D = 0;
  uint8_t polygons3D = 1;
  uint8_t solids = 0;
  uint8_t meshes = 1;
  uint8_t textures = 1;
  uint8_t native = 1;
};
static_assert(sizeof(SImportRevitFlags) == 8);

class YD_EXPORT_TYPE IImportExportRevit : public IYDUnknown {
 public:
  virtual int32_t ImportFile(IFileIdentifier* file) = 0;
  virtual int32_t Import() = 0;
  virtual int32_t BatchImport() = 0;
  virtual int32_t ImportFileWithOptions(IFileIdentifier* file, const SImportRevitFlags* flags) = 0;
  virtual int32_t BatchImportWithOptions(const void* options, void* result) = 0;
  virtual int32_t ExportToFile(IFileIdentifier* file) = 0;
  virtual int32_t Export() = 0;
};

}  // namespace Yardlow::Filing
