// The pixel store behind a bitmap: one of seven layouts, rows bottom-up.
#pragma once

#include <cstdint>

#include "tessera/Math.h"
#include "tessera/Memory.h"

namespace Tessera {

class BaseBitmap;

// Layouts of pixel runs handed to and read from a store; the values are the
// bitmap colour modes of the same layouts.
namespace PixelLayout {
constexpr int32_t kGrey8 = 2;
constexpr int32_t kRgb8 = 4;
constexpr int32_t kGrey16 = 18;
constexpr int32_t kRgb16 = 20;
constexpr int32_t kGreyFloat = 34;
constexpr int32_t kRgbFloat = 36;
}  // namespace PixelLayout

// Integer components are 0 to 255 in 8-bit layouts and 0 to 65535 in 16-bit
// ones; float layouts hold 0 to 1 and take and give integers on the 8-bit
// scale, so that a bitmap's pixel vector reads 1 for a full component.
class DrawPort : public LibraryObject {
 public:
  // Mode 1 is grey (8, 16 or 32 bits, null for any other depth); any other
  // mode is colour (24, 32, 48 or 96 bits; another depth becomes 24 after a
  // debug stop). Mode 4 is recorded as 2. Null when memory is short.
  static DrawPort* Create(int32_t mode, int32_t bits, int32_t flags);

  virtual ~DrawPort();
  // Requires equal bits and mode; takes the other store to this size.
  virtual bool CopyInto(DrawPort* other) const;
  // Resamples into the other store's size. Intensity 256 keeps brightness;
  // fit keeps the proportions and centres the picture on black. The flag is
  // accepted for callers that pass channels through and changes nothing.
  virtual void ScaleInto(DrawPort* other, int32_t intensity, bool smooth, bool fit, bool flag) const;
  // 1, or -3 when memory is short or the mode is 3. The buffer is zeroed.
  virtual int32_t Init(int32_t width, int32_t height);
  virtual void SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t a);
  virtual void GetPixel(int32_t x, int32_t y, uint16_t* r, uint16_t* g, uint16_t* b) const;
  virtual Vector GetPixelVector(int32_t x, int32_t y) const;
  // One whole row in this store's layout (24-bit rows fill a 32-bit store).
  virtual bool SetRow(int32_t y, const void* data, int32_t bits);
  // Runs of `count` pixels `increment` bytes apart in the given layout.
  virtual bool SetPixelRun(int32_t x, int32_t y, int32_t count, const void* data, int32_t increment, int32_t sourceMode,
                           int32_t flags);
  virtual void GetPixelRun(int32_t x, int32_t y, int32_t count, void* buffer, int32_t increment, int32_t destMode,
                           int32_t flags) const;

  bool IsGrey() const { return mode == 1; }
  int32_t Components() const { return mode == 1 ? 1 : 3; }

  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  int32_t bytesPerRow = 0;
  uint8_t* buffer = nullptr;
  int32_t mode = 0;
  BaseBitmap* owner = nullptr;

 private:
  DrawPort(int32_t storeMode, int32_t storeBits) : bits(storeBits), mode(storeMode) {}
  uint8_t* PixelAt(int32_t x, int32_t y) const;
  // Components as 0 to 1, grey repeated into all three.
  void ReadNormal(int32_t x, int32_t y, double rgb[3]) const;
  void WriteNormal(int32_t x, int32_t y, const double rgb[3]);
};

}  // namespace Tessera
