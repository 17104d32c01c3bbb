// The bitmap record the glyph layer's SelectObject/DeleteObject and the
// bitmap calls share.
#pragma once

#include <cstdint>
#include <vector>

#include "Win32Bitmaps.h"

struct HBITMAP__ {
  int width = 1;
  int height = 1;
  int bitCount = 1;
  bool bottomUp = true;
  size_t stride = 0;
  std::vector<uint8_t> bits;  // empty for the stock bitmap
  HDC selectedInto = nullptr;
};

namespace ydwin32::detail {
// A live DIB section (the stock bitmap is not one).
bool IsBitmap(HGDIOBJ object);
HBITMAP StockBitmap();
// Deletes a bitmap that no context holds; false otherwise.
bool DeleteBitmap(HBITMAP bitmap);
}  // namespace ydwin32::detail
