// Fuzzing of paint-texture files: the input is the file; an image read from
// it is written again and read once more.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tessera/FilePath.h"
#include "tessera/PaintTexture.h"

using namespace Tessera;

namespace {

// An image that keeps one small alpha plane and answers rows from it.
class FuzzImage : public PaintBitmapAccess {
 public:
  bool Create(int32_t w, int32_t h, int32_t m) override {
    // A side outside 1 to 256 becomes 0 while Create still succeeds. A 300 by 100 image gets width
    // 0, and SetAlphaRow then stores nothing.
    width = w > 0 && w <= 256 ? w : 0;
    height = h > 0 && h <= 256 ? h : 0;
    // Any mode other than 2 is kept as 4.
    mode = m == 2 ? 2 : 4;
    return true;
  }
  bool AddAlpha(int32_t, int32_t, int32_t, int32_t) override {
    ++alphas;
    return true;
  }
  void SetAlphaRow(int32_t, int32_t x, int32_t y, int32_t w, const uint8_t* bytes) override {
    if (y < 0 || y >= height || x < 0 || w <= 0) return;
    // Rows lie 256 bytes apart whatever the width, so x 3 in row 2 is at 515. Bytes past the width
    // are dropped. The channel index is ignored, so a later channel overwrites an earlier one.
    for (int32_t i = 0; i < w && x + i < width; ++i) plane[y * 256 + x + i] = bytes[i];
  }
  int32_t GetWidth() override { return width; }
  int32_t GetHeight() override { return height; }
  int32_t GetMode() override { return mode; }
  void GetRow(int32_t, int32_t y, int32_t w, uint8_t* buffer) override {
    // Fills three bytes per pixel in either mode; the values wrap at 256.
    for (int32_t i = 0; i < w * 3; ++i) buffer[i] = uint8_t(y + i);
  }
  // The cap of 3 bounds the work of saving, however many channels the input declared.
  int32_t GetAlphaCount() override { return alphas > 3 ? 3 : alphas; }
  void GetAlphaRow(int32_t, int32_t x, int32_t y, int32_t w, uint8_t* buffer) override {
    for (int32_t i = 0; i < w; ++i) buffer[i] = plane[y * 256 + x + i];
  }

  int32_t width = 0, height = 0, mode = 2, alphas = 0;
  uint8_t plane[256 * 256] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FilePath in;
  in.AttachReadMemory(data, static_cast<int64_t>(size));
  auto* image = new FuzzImage();
  bool loaded = false;
  {
    // The block ends the filter's life before the image is saved by a new one.
    K3DImageFilter filter;
    loaded = filter.Load(in, image);
  }
  if (loaded) {
    MemoryFile memory;
    FilePath out;
    out.AttachWriteMemory(&memory);
    {
      K3DImageFilter filter;
      filter.Save(out, image);
    }
    const uint8_t* joined = nullptr;
    int64_t length = 0;
    if (memory.JoinBlocks(&joined, &length)) {
      FilePath again;
      again.AttachReadMemory(joined, length);
      FuzzImage second;
      K3DImageFilter filter;
      filter.Load(again, &second);
    }
  }
  delete image;
  return 0;
}
