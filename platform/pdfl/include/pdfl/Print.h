// Printing a document as PostScript: to a printer of the spooler, named,
// under the printer's device mode, or to a write stream on a file (print to
// file). The records carry their own sizes, which must match.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "pdfl/Pdfl.h"

namespace pdfl {

// A write stream on a file.
class FileStream {
 public:
  // The file created (or emptied) for writing; null when it cannot be.
  static std::unique_ptr<FileStream> Open(const std::string& path);
  // A file of the calling thread's in-memory file system, written there
  // whole when the stream closes.
  static std::unique_ptr<FileStream> OpenMemory(const std::string& path);
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  bool Write(const void* bytes, size_t count);
  // Flushes and closes; false when a write or the close failed.
  bool Close();

 private:
  explicit FileStream(std::FILE* file) : fFile(file) {}
  std::FILE* fFile = nullptr;
  bool fFailed = false;
  bool fInMemory = false;
  std::string fMemoryPath;
  std::string fBytes;
};

// Called before each page with the client data: true stops the print.
using PrintCallback = bool (*)(void* clientData);

// What is printed and on what paper.
struct PrintParams {
  uint32_t size = sizeof(PrintParams);
  // The print interface's fixed settings (range, copies, fitting, halftones
  // and the like): kept as the caller fills them, not acted on here.
  int32_t fixedSettings[11] = {2, 1, 1, 65537, 1, 1, 1, 1, 1, 65537, 65537};
  int32_t resolution = 300;     // the printer's dots per inch
  int32_t rasterDpi = 150;      // the page raster sent to the printer
  uint8_t emitToFile = 0;       // print to `stream` in place of the printer
  FileStream* stream = nullptr;
  int32_t paperWidth = 612;     // points
  int32_t paperHeight = 792;
  // Encapsulated PostScript of the range's first page (vector, its crop box
  // as the page and the bounding box), to the stream.
  uint8_t emitEPS = 0;
  // First and last page (0-based) and a kind; none: every page.
  const int32_t* pageRange = nullptr;
  uint8_t reserved[732] = {};
};
static_assert(sizeof(PrintParams) == 832);

// Who prints: the printer and its device mode, the document's name, the
// host's values handed through, and the call-back.
struct PrintUserParams {
  uint32_t size = sizeof(PrintUserParams);
  PrintParams* printParams = nullptr;
  const char16_t* printerName = nullptr;
  const char16_t* driverName = nullptr;
  const char16_t* portName = nullptr;
  const char16_t* documentName = nullptr;
  void* deviceMode = nullptr;   // the printer's DEVMODEW, locked; or none
  int32_t preference = 1;       // the host's print preference
  int32_t fixedSetting = 5;     // the print interface's fixed setting, kept
  int32_t hostValues[4] = {};
  uint8_t hostFlags[4] = {};
  int16_t hostValue = 0;
  PrintCallback callback = nullptr;
  void* clientData = nullptr;
  uint8_t reserved[176] = {};
};
static_assert(sizeof(PrintUserParams) == 280);

// Prints every page of the document, each a raster of the page at the
// params' raster resolution on the params' paper: to the stream with
// emitToFile, else to the printer of that name. False when the records'
// sizes do not match, there is no stream or no such printer, a page cannot
// be drawn or written, or the call-back stopped the print (a printer then
// drops the job; a stream keeps the pages written before).
bool Print(const Document& doc, const PrintUserParams& params);

}  // namespace pdfl
