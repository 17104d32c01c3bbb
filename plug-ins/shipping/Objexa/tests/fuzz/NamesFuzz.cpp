// Fuzz target of the catalogue's rules on names the server sends: the
// suggested download name, the manufacturer name an icon file is named
// after, the extension, and the nominal fitting of a box read from the
// input. Each answer is checked against what the rule promises; a broken
// promise aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ObjexaNames.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string safe = Objexa::SafeDownloadName(text);
  if (!safe.empty()) {
    Require(safe == text && safe != "." && safe.find("..") == std::string::npos);
    for (unsigned char c : safe) Require(c >= 0x20 && c != 0x7F && c != '/' && c != '\\' && c != ':');
  }
  const std::string stem = Objexa::SafeFileStem(text);
  Require(!stem.empty() && stem.size() <= 100 && stem.find('.') == std::string::npos);
  for (unsigned char c : stem) Require(c >= 0x20 && c != '/' && c != '\\' && c != ':');
  const std::string extension = Objexa::DownloadExtension(text);
  Require(extension.empty() || (extension[0] == '.' && extension.size() <= 4));
  if (size >= 7 * sizeof(double)) {
    double v[7];
    std::memcpy(v, data, sizeof v);
    const auto factor = Objexa::NominalFitFactor(v[0], Objexa::Box3{v[1], v[2], v[3], v[4], v[5], v[6]});
    if (factor) Require(std::isfinite(*factor) && *factor > 0);
  }
  return 0;
}
