// The library's image: pixels in a store of one of its layouts with up to
// four grey channels, or an encoded image kept as an opaque byte block; and
// the BMP and JPEG readers and writers it loads and saves files through.
#pragma once

#include <cstdint>

#include "tessera/Math.h"

namespace Tessera {

class BaseContainer;
class FilePath;

namespace BitmapFormat {
constexpr int32_t kBmp = 1102;
constexpr int32_t kJpeg = 1104;
// Settings entries of the savers: the JPEG quality (0 to 100) and the
// resolution a BMP file records (dots per inch).
constexpr int32_t kJpegQuality = 10021;
constexpr int32_t kBmpDpi = 10022;
// Saver flag: write a JPEG file as greyscale.
constexpr int32_t kSaveGrey = 16;
}  // namespace BitmapFormat

namespace BitmapResult {
constexpr int32_t kOk = 1;
constexpr int32_t kCannotOpen = -1;
constexpr int32_t kSizeOrContent = -2;
constexpr int32_t kMemoryOrFormat = -3;
constexpr int32_t kUnreadableOrUnwritable = -4;
constexpr int32_t kNoSource = -6;
constexpr int32_t kTooLarge = -7;
}  // namespace BitmapResult

class DrawPort;

class BaseBitmap {
 public:
  BaseBitmap() = default;
  BaseBitmap(const BaseBitmap&) = delete;
  BaseBitmap& operator=(const BaseBitmap&) = delete;

  static BaseBitmap* Alloc();
  static void Free(BaseBitmap*& bitmap);

  // The two initialisations come first in the table, the destructor after
  // them.
  // Flags bit 1 asks for mode 3 (refused by the store), bit 0 for grey.
  virtual int32_t InitWithFlags(int32_t width, int32_t height, int32_t depth, int32_t flags);
  // Mode 1 grey (8, 16 or 32 bits), 2 colour (24, 32, 48 or 96 bits).
  virtual int32_t Init(int32_t width, int32_t height, int32_t depth, int32_t mode, int32_t storeFlags);
  virtual ~BaseBitmap() { FreeContents(); }

  // Extra grey channels (alpha), four slots; one may be the image's own.
  virtual bool SetAlphaPixel(BaseBitmap* channel, int32_t x, int32_t y, int32_t value);
  virtual void GetAlphaPixel(const BaseBitmap* channel, int32_t x, int32_t y, uint16_t* value) const;
  virtual void GetPixelRun(int32_t x, int32_t y, int32_t count, void* buffer, int32_t increment, int32_t destMode,
                           int32_t flags) const;
  virtual bool SetAlphaPixelRun(int32_t x, int32_t y, int32_t count, const void* buffer, int32_t increment,
                                BaseBitmap* channel);
  virtual void GetAlphaPixelRun(int32_t x, int32_t y, int32_t count, void* buffer, int32_t increment,
                                const BaseBitmap* channel) const;
  virtual BaseBitmap* AddChannel(bool internal);
  virtual void RemoveChannel(BaseBitmap* channel);
  virtual BaseBitmap* GetInternalChannel() const;
  virtual int32_t GetChannelCount() const;
  virtual BaseBitmap* GetChannelByIndex(int32_t n) const;

  void FreeContents();
  // Empties the bitmap a variable points to and sets the variable to null;
  // the bitmap object itself stays with its owner.
  static void FreeContents(BaseBitmap*& bitmap) {
    if (bitmap) bitmap->FreeContents();
    bitmap = nullptr;
  }
  int32_t SetRawData(const void* bytes, int64_t size);
  const uint8_t* GetRawData() const { return raw_; }
  int64_t GetRawSize() const { return rawSize_; }

  int32_t GetWidth() const;
  int32_t GetHeight() const;
  int32_t GetDepth() const;
  int32_t GetColorMode() const { return colorMode_; }
  bool HasStore() const { return store_ != nullptr; }
  DrawPort* GetStore() const { return store_; }

  // Channel values 0 to 255 in every layout (16-bit and float stores scale).
  bool SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);
  void GetPixel(int32_t x, int32_t y, uint16_t* r, uint16_t* g, uint16_t* b) const;
  Vector GetPixelVector(int32_t x, int32_t y) const;
  bool SetPixelRun(int32_t x, int32_t y, int32_t count, const void* buffer, int32_t increment, int32_t sourceMode,
                   int32_t flags);
  // One row in the store's own layout; the loaders fill images this way.
  bool SetLine(int32_t y, const void* buffer, int32_t depth);

  bool CopyTo(BaseBitmap* dest) const;
  BaseBitmap* GetClone() const;
  // A rectangle as 24-bit colour, with the internal channel when there is one.
  bool CopyRegionTo(BaseBitmap* dest, int32_t x, int32_t y, int32_t width, int32_t height, bool destReady) const;
  void ScaleInto(BaseBitmap* dest, int32_t intensity, bool smooth, bool fit, bool channelPass) const;

  int32_t Load(const FilePath& path, int32_t format, int32_t frame);
  int32_t Save(const FilePath& path, int32_t format, const BaseContainer* settings, int32_t flags) const;

  // The JPEG coder on memory: decoding replaces the pixels (1; -2 for a
  // component count other than 1 or 3 or a size out of range; -3 for content
  // that does not decode); encoding answers a block the caller frees with
  // FreeMem.
  int32_t DecodeJpeg(const void* bytes, int64_t size);
  int32_t EncodeJpeg(int32_t quality, uint8_t** bytes, int64_t* size) const;

 private:
  struct ChannelSlot {
    BaseBitmap* channel = nullptr;
    bool internal = false;
  };
  bool InRange(int32_t x, int32_t y) const;
  bool RunInRange(int32_t x, int32_t y, int32_t count) const;
  int32_t ChannelDepth() const;
  void DestroySlot(int32_t i);

  DrawPort* store_ = nullptr;
  int32_t colorMode_ = 0;
  ChannelSlot slots_[4];
  uint8_t* raw_ = nullptr;
  int64_t rawSize_ = 0;
};

// Image file readers and writers by format id (1102 BMP, 1104 JPEG); each
// object is made for one call.
class BitmapLoaderData {
 public:
  virtual ~BitmapLoaderData() = default;
  virtual bool Identify(const FilePath& path, const uint8_t* bytes, int32_t count) const = 0;
  virtual int32_t Load(const FilePath& path, BaseBitmap* bitmap, int32_t frame) = 0;
  virtual int32_t GetLoaderId() const = 0;
};

class BitmapSaverData {
 public:
  virtual ~BitmapSaverData() = default;
  virtual int32_t Save(const FilePath& path, const BaseBitmap* bitmap, const BaseContainer* settings, int32_t flags) = 0;
  virtual int32_t GetMaxResolution() const = 0;
};

class BmpLoader : public BitmapLoaderData {
 public:
  bool Identify(const FilePath& path, const uint8_t* bytes, int32_t count) const override;
  int32_t Load(const FilePath& path, BaseBitmap* bitmap, int32_t frame) override;
  int32_t GetLoaderId() const override { return BitmapFormat::kBmp; }
};

class JpgLoader : public BitmapLoaderData {
 public:
  bool Identify(const FilePath& path, const uint8_t* bytes, int32_t count) const override;
  int32_t Load(const FilePath& path, BaseBitmap* bitmap, int32_t frame) override;
  int32_t GetLoaderId() const override { return BitmapFormat::kJpeg; }
};

class BmpSaver : public BitmapSaverData {
 public:
  int32_t Save(const FilePath& path, const BaseBitmap* bitmap, const BaseContainer* settings, int32_t flags) override;
  int32_t GetMaxResolution() const override { return 32000; }
};

class JpgSaver : public BitmapSaverData {
 public:
  int32_t Save(const FilePath& path, const BaseBitmap* bitmap, const BaseContainer* settings, int32_t flags) override;
  int32_t GetMaxResolution() const override { return 65000; }
};

}  // namespace Tessera
