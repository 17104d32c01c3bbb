// libFuzzer target: the library document reader. Any text gives a clear
// answer; a document it accepts dumps to a text that reads back to the same
// dump.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ydhost/DocDump.h"
#include "ydhost/LibraryFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ydhost::Document doc;
  std::string error;
  if (!ydhost::ReadLibraryDocument(text, doc, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string dump = ydhost::DumpJson(doc);
  ydhost::Document back;
  if (!ydhost::ReadLibraryDocument(dump, back, error) || ydhost::DumpJson(back) != dump) std::abort();
  for (int16_t type : {int16_t(ydhost::kSymDefNode), int16_t(ydhost::kFormatNode)}) ydhost::LibraryResources(back, type);
  return 0;
}
