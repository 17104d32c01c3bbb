// Writes paint-texture files as seeds of the paint fuzz target: a grey image
// without alpha and an RGB image with two alpha channels.
#include <cstdio>
#include <string>

#include "tessera/FilePath.h"
#include "tessera/PaintTexture.h"
#include "tessera/String.h"

using namespace Tessera;

namespace {

// Generates small images by formula and saves them through the paint filter, without a flags byte
// in front. The filter's Save pulls size, mode and rows from the image object, which stores no
// pixels. The methods that would receive an image accept and ignore their input, as these images
// are only written. The saved bytes are joined in memory and then go to a file.
class SeedImage : public PaintBitmapAccess {
 public:
  SeedImage(int32_t w, int32_t h, int32_t m, int32_t a) : width(w), height(h), mode(m), alphas(a) {}
  bool Create(int32_t, int32_t, int32_t) override { return true; }
  bool AddAlpha(int32_t, int32_t, int32_t, int32_t) override { return true; }
  void SetAlphaRow(int32_t, int32_t, int32_t, int32_t, const uint8_t*) override {}
  int32_t GetWidth() override { return width; }
  int32_t GetHeight() override { return height; }
  int32_t GetMode() override { return mode; }
  void GetRow(int32_t, int32_t y, int32_t w, uint8_t* buffer) override {
    // The first w bytes hold the row number, the rest their own index. With w 12 and y 3, bytes 0
    // to 11 are 3 and bytes 12 to 35 count from 12 to 35.
    for (int32_t i = 0; i < w * 3; ++i) buffer[i] = uint8_t(i < w ? y : i);
  }
  int32_t GetAlphaCount() override { return alphas; }
  void GetAlphaRow(int32_t index, int32_t, int32_t y, int32_t w, uint8_t* buffer) override {
    // Channel 0 is solid. The other rises by 7 every three pixels: row 2 starts 2, 2, 2, 9, 9, 9,
    // 16.
    for (int32_t i = 0; i < w; ++i) buffer[i] = uint8_t(index == 0 ? 255 : (i / 3) * 7 + y);
  }
  int32_t width, height, mode, alphas;
};

void Save(const std::string& dir, const char* name, SeedImage& image) {
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  {
    K3DImageFilter filter;
    if (!filter.Save(path, &image)) return;
  }
  const uint8_t* data = nullptr;
  int64_t n = 0;
  if (!memory.JoinBlocks(&data, &n)) return;
  if (FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
    std::fwrite(data, 1, static_cast<size_t>(n), f);
    std::fclose(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  InitCodePageTables();
  SeedImage grey(8, 4, 2, 0);
  Save(argv[1], "paint-grey", grey);
  SeedImage rgb(12, 6, 5, 2);
  Save(argv[1], "paint-rgb-alpha", rgb);
  return 0;
}
