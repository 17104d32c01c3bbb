// The Revit import and export as a service other modules reach by
// identifier. Every operation answers 0 for success, 1 otherwise.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXGenericArray.h"
#include "TXString.h"
#include "IYDUnknown.h"
#include "YDMacros.h"

namespace Yardlow::Filing {

inline constexpr YDIID IID_IImportExportRevit = YDIID::FromString("{683D5C26-3B32-40B0-BFD0-A3EE595C8A4B}");

// The options of an import without dialogs (0 off, anything else on); the
// record as made is the default set.
struct SImportRevitFlags {
  uint8_t activeView = 0;
  uint8_t model3D = 1;
  uint8_t all3D2D = 0;
  uint8_t polygons3D = 0;
  uint8_t solids = 0;
  uint8_t meshes = 1;
  uint8_t textures = 1;
  uint8_t native = 1;
};
static_assert(sizeof(SImportRevitFlags) == 8);

// The choices of a batch import without dialogs: a byte not read, the five
// choices (0 off, anything else on), the files (full paths) and the folders.
struct SBatchImportParams {
  uint8_t reserved = 0;
  uint8_t chosenFiles = 0;        // source "One or more RFA files"
  uint8_t allFilesInFolder = 0;   // source "All RFA files in folder"
  uint8_t includeSubfolders = 0;
  uint8_t intoCurrentFile = 0;    // destination "Current file"
  uint8_t newFileInFolder = 0;    // destination "New file in folder"
  TXGenericArray<TXString> files;
  TXString sourceFolder;
  TXString destinationFolder;
};

struct SBatchImportResult {
  uint32_t fNumExamined = 0;
  uint32_t fNumImported = 0;
  uint32_t fNumNotRFA = 0;
  uint32_t fNumFailure = 0;
};

// The slots carry the service's own names: the description of this service
// and its interface, which defines the slots, calls the chooser import
// and the batch import without dialogs Import and BatchImportWithOptions;
// the importer's description lists the slots under the names of the
// importer's operations they forward to (ImportWithFileChooser,
// BatchImportSilent). The interface's own description decides; the
// importer keeps those names for its operations.
class YD_EXPORT_TYPE IImportExportRevit : public IYDUnknown {
 public:
  virtual int32_t ImportFile(IFileIdentifier* file) = 0;
  virtual int32_t Import() = 0;
  virtual int32_t BatchImport() = 0;
  virtual int32_t ImportFileWithOptions(IFileIdentifier* file, const SImportRevitFlags* flags) = 0;
  // The result record may be null.
  virtual int32_t BatchImportWithOptions(const SBatchImportParams* options, SBatchImportResult* result) = 0;
  virtual int32_t ExportToFile(IFileIdentifier* file) = 0;
  virtual int32_t Export() = 0;
};

}  // namespace Yardlow::Filing
