// libFuzzer target: the image file reader, which hands a file's bytes to
// libpng or libjpeg (chosen by the file's first bytes) and decodes it whole.
// Any bytes give an answer; an image it accepts has a size and a format.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzResources.h"
#include "ydhost/Meshes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One file per process, its name the same in every run.
  static const std::string path = YdFuzzScratch("yd-image-fuzz", ".img").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  ydhost::ImageInfo info;
  if (ydhost::ReadImageFile(path, info)) {
    if (info.width == 0 || info.height == 0 || (info.format != "png" && info.format != "jpeg")) std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
