// A memory device context with a DIB section selected, its pixels filled with
// one grey, read back as shown (top row first) through GetDIBits.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Win32Bitmaps.h"

namespace pdfl::testing {

struct Bgr {
  uint8_t b, g, r;
  bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
};
inline constexpr Bgr kGrey{0x80, 0x80, 0x80};
inline constexpr Bgr kBlue{0xFF, 0, 0};

class MemoryDC {
 public:
  MemoryDC(int width, int height, int bits, bool bottomUp) : fWidth(width), fHeight(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = bottomUp ? height : -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bits);
    void* raw = nullptr;
    fBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
    const size_t stride = size_t(((width * bits + 31) / 32) * 4);
    if (raw) std::memset(raw, 0x80, stride * size_t(height));
    fDC = CreateCompatibleDC(nullptr);
    fStock = SelectObject(fDC, fBitmap);
  }
  ~MemoryDC() {
    SelectObject(fDC, fStock);
    DeleteObject(fBitmap);
    DeleteDC(fDC);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC dc() const { return fDC; }
  bool ok() const { return fDC && fBitmap; }
  // Pixel (x, y), y down from the top row as shown.
  Bgr At(int x, int y) const {
    BITMAPINFO ask{};
    ask.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ask.bmiHeader.biWidth = fWidth;
    ask.bmiHeader.biHeight = -fHeight;
    ask.bmiHeader.biPlanes = 1;
    ask.bmiHeader.biBitCount = 32;
    std::vector<uint8_t> row(size_t(fWidth) * 4);
    if (GetDIBits(fDC, fBitmap, UINT(y), 1, row.data(), &ask, DIB_RGB_COLORS) != 1) return Bgr{1, 2, 3};
    const uint8_t* p = row.data() + size_t(x) * 4;
    return Bgr{p[0], p[1], p[2]};
  }
  // How many pixels differ from the grey.
  int Changed() const {
    int n = 0;
    for (int y = 0; y < fHeight; ++y)
      for (int x = 0; x < fWidth; ++x) n += !(At(x, y) == kGrey);
    return n;
  }

 private:
  int fWidth, fHeight;
  HBITMAP fBitmap = nullptr;
  HDC fDC = nullptr;
  HGDIOBJ fStock = nullptr;
};

}  // namespace pdfl::testing
