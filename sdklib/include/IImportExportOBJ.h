// The OBJ import as a service other modules reach by identifier
// (services/corestage.def). Every operation answers 0 for success.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "IYDUnknown.h"
#include "YDMacros.h"

namespace Yardlow::Filing {

// The options of an unattended import: byte 0 is reserved, the others are
// switches (0 off, anything else on).
struct SImportOBJFlags {
  uint8_t reserved = 0;
  uint8_t importMaterials = 1;
  uint8_t textures = 1;
  uint8_t colorTextures = 0;
};
static_assert(sizeof(SImportOBJFlags) == 4);

class YD_EXPORT_TYPE IImportExportOBJ : public IYDUnknown {
 public:
  virtual int32_t Import(IFileIdentifier* file, const SImportOBJFlags& flags) = 0;
  virtual int32_t ImportWithDialog(IFileIdentifier* file) = 0;
  virtual int32_t ChooseAndImport() = 0;
  // Not provided by the OBJ import: both answer 6.
  virtual int32_t Export() = 0;
  virtual int32_t ExportWithDialog() = 0;
};

}  // namespace Yardlow::Filing
