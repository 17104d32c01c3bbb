// The library's image: pixels in a store of one of its layouts, or an
// encoded image kept as an opaque byte block, with the JPEG coder that
// material previews travel through.
#pragma once

#include <cstdint>

#include "tessera/Math.h"

namespace Tessera {

class BaseContainer;
class FilePath;

namespace BitmapFormat {
constexpr int32_t kBmp = 1102;
constexpr int32_t kJpeg = 1104;
// The settings entry of the JPEG saver that holds the quality (0 to 100).
constexpr int32_t kJpegQuality = 10021;
}  // namespace BitmapFormat

namespace BitmapResult {
constexpr int32_t kOk = 1;
constexpr int32_t kSizeOrContent = -2;
constexpr int32_t kMemoryOrFormat = -3;
constexpr int32_t kNoSource = -6;
}  // namespace BitmapResult

class BaseBitmap {
 public:
  BaseBitmap() = default;
  BaseBitmap(const BaseBitmap&) = delete;
  BaseBitmap& operator=(const BaseBitmap&) = delete;
  virtual ~BaseBitmap() { FreeContents(); }

  static BaseBitmap* Alloc();
  static void Free(BaseBitmap*& bitmap);

  // Mode 1 grey (8, 16 or 32 bits), 2 colour (24, 32, 48 or 96 bits).
  virtual int32_t Init(int32_t width, int32_t height, int32_t depth, int32_t mode, int32_t storeFlags);
  virtual int32_t InitWithFlags(int32_t width, int32_t height, int32_t depth, int32_t flags);
  void FreeContents();
  int32_t SetRawData(const void* bytes, int64_t size);
  const uint8_t* GetRawData() const { return raw_; }
  int64_t GetRawSize() const { return rawSize_; }

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetDepth() const { return depth_; }
  int32_t GetColorMode() const { return colorMode_; }
  bool HasStore() const { return pixels_ != nullptr; }

  // Components are 0 to 255 for 8-bit layouts, 0 to 65535 for 16-bit ones.
  bool SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);
  void GetPixel(int32_t x, int32_t y, uint16_t* r, uint16_t* g, uint16_t* b) const;
  Vector GetPixelVector(int32_t x, int32_t y) const;

  bool CopyTo(BaseBitmap* dest) const;
  BaseBitmap* GetClone() const;

  int32_t Load(const FilePath& path, int32_t format, int32_t frame);
  int32_t Save(const FilePath& path, int32_t format, const BaseContainer* settings, int32_t flags) const;

  // The JPEG coder on memory: decoding replaces the pixels (1, or -2 for
  // content that does not decode); encoding answers a block the caller
  // frees with FreeMem.
  int32_t DecodeJpeg(const void* bytes, int64_t size);
  int32_t EncodeJpeg(int32_t quality, uint8_t** bytes, int64_t* size) const;

 private:
  int32_t Components() const { return storeMode_ == 1 ? 1 : 3; }
  int64_t Index(int32_t x, int32_t y) const { return (int64_t(y) * width_ + x) * Components(); }
  bool InRange(int32_t x, int32_t y) const { return pixels_ && x >= 0 && y >= 0 && x < width_ && y < height_; }

  uint16_t* pixels_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t depth_ = 0;
  int32_t storeMode_ = 0;
  int32_t colorMode_ = 0;
  uint8_t* raw_ = nullptr;
  int64_t rawSize_ = 0;
};

}  // namespace Tessera
