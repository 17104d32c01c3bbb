// Fuzz target of the preview reader: any bytes as a document in memory.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "PreviewReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(0x0002, size);
  if (!block) return 0;
  if (size) {
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
  }
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return 0;
  }
  int32_t length = 0;
  uint8_t* jpeg = thumbpreview::ExtractJpegPreview(stream, &length);
  if (jpeg) {
    int w = 0, h = 0;
    thumbpreview::JpegSize(jpeg, size_t(length), &w, &h);
  }
  std::free(jpeg);
  stream->Release();
  return 0;
}
