// libFuzzer target over the texture import's reading of a ZMD scene: the
// scene file's materials, their bitmap shaders (children first) and the
// renamed bitmaps, each material written back as a stream. Without a host
// no bitmap is read; the names are still given.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "materials/TextureImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = "/tmp/lumatrace_import_fuzz_" + std::to_string(::getpid()) + ".zmd";
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  Lumatrace::TextureMap map;
  Lumatrace::LoadZMDMaterials(TXString(file.c_str()), map);
  for (auto& [name, entry] : map)
    for (auto& content : entry.bitmapContents) delete[] content.first;
  std::remove(file.c_str());
  return 0;
}
