// Fuzz target of what the catalogue's web services send the host: the first
// byte picks the reader, the rest is its input. 0: a Content-Disposition
// value (the attachment's name must come out no longer than the value);
// 1: a model file of the fixture format (every face read has finite
// corners).
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ydhost/CatalogueFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    if (ydhost::AttachmentName(input).size() > input.size()) std::abort();
    return 0;
  }
  const std::string path = "/tmp/fuzz_objexa_wire." + std::to_string(getpid()) + ".ydmodel";
  {
    std::ofstream out(path, std::ios::binary);
    out << input;
  }
  std::vector<std::array<WorldPt3, 4>> faces;
  ydhost::ReadFixtureModel(path, faces);
  std::remove(path.c_str());
  if (faces.size() > 100000) std::abort();
  for (const auto& f : faces)
    for (const WorldPt3& p : f)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
  return 0;
}
