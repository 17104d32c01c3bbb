// The pixel store behind a bitmap: one of seven layouts, the colour modes
// pixels travel in, and the conversions and scaled copies between them.
#pragma once

#include <cstdint>

#include "tessera/Math.h"
#include "tessera/Memory.h"

namespace Tessera {

class BaseBitmap;

// Colour modes: bits 4-5 give the channel type (0 8-bit, 1 16-bit, 2 float),
// the low four bits the layout; alpha, where there is one, comes first.
namespace ColorMode {
constexpr int32_t kAlpha = 1;
constexpr int32_t kGrey = 2;
constexpr int32_t kAlphaGrey = 3;
constexpr int32_t kRgb = 4;
constexpr int32_t kAlphaRgb = 5;
constexpr int32_t kMask = 8;
constexpr int32_t kGrey16 = 18;
constexpr int32_t kRgb16 = 20;
constexpr int32_t kGreyFloat = 34;
constexpr int32_t kRgbFloat = 36;
// Run flags: dither where precision is lost; the alpha channel alone.
constexpr int32_t kDither = 1;
constexpr int32_t kAlphaOnly = 0x40000000;

int32_t ChannelBytes(int32_t mode);
int32_t PixelBytes(int32_t mode);
}  // namespace ColorMode

// Converts `count` pixels between two colour modes; a dither row of -1
// means no dithering. False, with nothing written, for an unsupported pair.
bool ConvertPixelRun(int32_t count, const void* source, int32_t sourceStep, int32_t sourceMode, void* dest,
                     int32_t destStep, int32_t destMode, int32_t ditherRow, int32_t ditherColumn);

class DrawPort : public LibraryObject {
 public:
  // Type 1 is grey (8, 16 or 32 bits; null for another depth); another type
  // is RGB (24, 32, 48 or 96 bits; another depth becomes 24 after a failed
  // check). Type 4 is kept as 2. The store keeps the flags it was made
  // with. Null when memory is short.
  static DrawPort* Create(int32_t type, int32_t bits, int32_t flags = 0);

  virtual ~DrawPort() = default;
  virtual bool CopyTo(DrawPort* dest) const;
  // Brightness 256 keeps values; filter averages 2 x 2 or more source
  // pixels when shrinking; with fit the picture keeps its proportions,
  // centred on black. `plain` is set for a bitmap's own pixels and clear
  // for its extra channels.
  virtual void ScaleTo(DrawPort* dest, int32_t brightness, bool filter, bool fit, bool plain) const;
  virtual void FreeBuffer() {}
  virtual int32_t Init(int32_t width, int32_t height) = 0;
  // Channel values 0 to 255; grey stores take the sixth argument.
  virtual bool SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t grey) = 0;
  virtual void GetPixel(int32_t x, int32_t y, int16_t* r, int16_t* g, int16_t* b) const = 0;
  // Three values on the 0-to-255 scale.
  virtual Vector32 GetPixelVector(int32_t x, int32_t y) const;
  virtual bool SetLine(int32_t y, const void* data, int32_t bits);
  virtual bool SetPixelRun(int32_t x, int32_t y, int32_t count, const void* data, int32_t step, int32_t mode,
                           int32_t flags);
  virtual void GetPixelRun(int32_t x, int32_t y, int32_t count, void* data, int32_t step, int32_t mode,
                           int32_t flags) const;
  // Pixels in the owner's colour mode, copied as they are.
  virtual bool WriteRawRun(int32_t x, int32_t y, int32_t count, const void* data, int32_t step, int32_t flags) = 0;
  virtual void ReadRawRun(int32_t x, int32_t y, int32_t count, void* data, int32_t step, int32_t flags) const = 0;

  bool IsGrey() const { return type == 1; }
  int32_t OwnerMode() const;

  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  int64_t bytesPerLine = 0;
  uint8_t* buffer = nullptr;
  int32_t type = 0;
  int32_t flags = 0;
  BaseBitmap* owner = nullptr;
};

// A store that owns its buffer.
class IndependentDrawPort : public DrawPort {
 public:
  ~IndependentDrawPort() override { IndependentDrawPort::FreeBuffer(); }
  void FreeBuffer() override;
  int32_t Init(int32_t width, int32_t height) override;
  bool SetPixel(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return false; }
  void GetPixel(int32_t, int32_t, int16_t*, int16_t*, int16_t*) const override {}

 protected:
  // Row y of the buffer: bottom-up stores keep the top row last.
  uint8_t* Row(int32_t y, bool bottomUp) const {
    return buffer + (bottomUp ? int64_t(height - 1 - y) : int64_t(y)) * bytesPerLine;
  }
};

enum class PixelLayout { kRgbB24, kRgbB32, kRgbW, kRgbF, kGreyB8, kGreyW, kGreyF };

template <PixelLayout L>
class LayoutDrawPort : public IndependentDrawPort {
 public:
  bool SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t grey) override;
  void GetPixel(int32_t x, int32_t y, int16_t* r, int16_t* g, int16_t* b) const override;
  Vector32 GetPixelVector(int32_t x, int32_t y) const override;
  bool WriteRawRun(int32_t x, int32_t y, int32_t count, const void* data, int32_t step, int32_t flags) override;
  void ReadRawRun(int32_t x, int32_t y, int32_t count, void* data, int32_t step, int32_t flags) const override;

 private:
  uint8_t* At(int32_t x, int32_t y) const;
};

using DrawPort_RGBb24 = LayoutDrawPort<PixelLayout::kRgbB24>;
using DrawPort_RGBb32 = LayoutDrawPort<PixelLayout::kRgbB32>;
using DrawPort_RGBw = LayoutDrawPort<PixelLayout::kRgbW>;
using DrawPort_RGBf = LayoutDrawPort<PixelLayout::kRgbF>;
using DrawPort_GREYb8 = LayoutDrawPort<PixelLayout::kGreyB8>;
using DrawPort_GREYw = LayoutDrawPort<PixelLayout::kGreyW>;
using DrawPort_GREYf = LayoutDrawPort<PixelLayout::kGreyF>;

}  // namespace Tessera
