// Fuzz target of the dialog-name locator: any bytes as a source file end the
// scan, every record's name lies inside its line and every line is one read
// of at most 499 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogbuilder/library/DialogNameLocator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  DialogBuilder::Library::CDialogUniversalNameLocator locator;
  locator.ScanSourceText(text, "fuzz.cpp");
  for (const auto& r : locator.GetRecords()) {
    const size_t colon = r.line.find(':');
    if (colon == std::string::npos) std::abort();
    const std::string read = r.line.substr(colon + 1);
    if (read.size() > 499 || read.find(r.name) == std::string::npos) std::abort();
  }
  return 0;
}
