// Pictures of the drawing a self-drawn control recorded, for a person to
// look at: the display list replayed onto an RGB raster and written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ydhost/UIExtra.h"

namespace uitest {

struct Raster {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top down
  void Pixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b);
  uint32_t At(int32_t x, int32_t y) const;  // 0xRRGGBB, 0 outside
};

// White background; lines, frames and outlines in the state's fore colour at
// its width; fills and polygons in the fore colour of the fill state; texts
// as a box of their measured width and font size. Clipping is applied.
Raster RenderDisplayList(const ydhost::UIDisplayList& list);
bool WritePng(const Raster& raster, const std::string& path);

}  // namespace uitest
