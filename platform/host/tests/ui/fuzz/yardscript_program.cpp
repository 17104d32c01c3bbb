// libFuzzer target: the Yardscript engine's programs. Any text ends within
// the step budget with 0, or with a non-zero answer and an error that names
// its line.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ydhost/Host.h"
#include "ydhost/ScriptEngines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<ydhost::Host> host = [] {
    auto h = std::make_unique<ydhost::Host>(std::string());
    h->SetViolationHandler([](const std::string&) {});
    return h;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const int32_t answer = ydhost::RunYardscriptProgram(*host, text, error, 20000);
  if (answer != 0 && error.rfind("line ", 0) != 0) std::abort();
  if (answer == 0 && !error.empty()) std::abort();
  return 0;
}
