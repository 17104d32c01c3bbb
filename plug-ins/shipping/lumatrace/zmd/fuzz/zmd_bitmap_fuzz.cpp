// libFuzzer target over the image readers: the first byte chooses BMP or
// JPEG, the rest is the file in memory. What was read is written back in
// both formats, so the writers see every layout the readers make.
#include <cstddef>
#include <cstdint>

#include "tessera/BaseBitmap.h"
#include "tessera/FilePath.h"

using namespace Tessera;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32_t format = (data[0] & 1) ? BitmapFormat::kJpeg : BitmapFormat::kBmp;
  FilePath in;
  in.AttachReadMemory(data + 1, int64_t(size - 1));
  BmpLoader bmp;
  JpgLoader jpg;
  bmp.Identify(in, data + 1, int32_t(size - 1));
  jpg.Identify(in, data + 1, int32_t(size - 1));
  BaseBitmap bitmap;
  if (bitmap.Load(in, format, 0) != BitmapResult::kOk) return 0;
  // Large pictures are legal but slow to re-encode; the readers were the aim.
  if (int64_t(bitmap.GetWidth()) * bitmap.GetHeight() > (1 << 16)) return 0;
  for (int32_t out : {BitmapFormat::kBmp, BitmapFormat::kJpeg}) {
    MemoryFile memory;
    FilePath target;
    target.AttachWriteMemory(&memory);
    bitmap.Save(target, out, nullptr, 0);
  }
  BaseBitmap copy;
  bitmap.CopyTo(&copy);
  return 0;
}
