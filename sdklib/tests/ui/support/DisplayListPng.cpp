/*
 * Replays a recorded display list, command by command, onto a white RGB raster and writes a raster
 * to disk through libpng. One Painter holds the drawing state during the replay: state, clip, move
 * and font commands change it and later drawing commands use it, so the order of the commands
 * decides the picture. Every shape ends in Plot, which tests the clip rectangle before Pixel tests
 * the raster bounds.
 */
#include "DisplayListPng.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace uitest {

void Raster::Pixel(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Widening to size_t before multiplying keeps the offset from overflowing int32_t. In a raster
  // 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
  uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
  p[0] = r, p[1] = g, p[2] = b;
}

uint32_t Raster::At(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

namespace {

struct Painter {
  Raster& raster;
  uint8_t color[3] = {0, 0, 0};
  double width = 1;
  int32_t clip[4] = {0, 0, 0, 0};  // top, left, bottom, right
  int32_t fontSize = 12;
  int32_t x = 0, y = 0;

  void Plot(int32_t px, int32_t py) {
    // The clip is half-open: bottom and right lie outside it, so a clip of 0, 0, height, width
    // covers the raster exactly.
    if (py < clip[0] || px < clip[1] || py >= clip[2] || px >= clip[3]) return;
    raster.Pixel(px, py, color[0], color[1], color[2]);
  }
  void Dot(int32_t px, int32_t py) {
    // A square brush centred on the point, at least one pixel wide even when the width rounds to
    // 0. Width 3 covers px - 1 to px + 1, width 2 covers px - 1 and px.
    int32_t w = std::max(1, int32_t(std::lround(width)));
    for (int32_t dy = 0; dy < w; ++dy)
      for (int32_t dx = 0; dx < w; ++dx) Plot(px - w / 2 + dx, py - w / 2 + dy);
  }
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Bresenham's line in integers: dy is kept negative so that one error term serves both axes
    // and all directions. Both end points are drawn, and equal end points give a single dot.
    int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    while (true) {
      Dot(x0, y0);
      if (x0 == x1 && y0 == y1) break;
      int32_t e2 = 2 * err;
      // Both tests use the error as it was before this step, so x and y can advance together on a
      // diagonal.
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  void Fill(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    for (int32_t py = top; py < bottom; ++py)
      for (int32_t px = left; px < right; ++px) Plot(px, py);
  }
  void Frame(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    // The sides run at right - 1 and bottom - 1, so with a one pixel pen the frame covers the
    // outermost pixels that Fill would paint for the same rectangle.
    Line(left, top, right - 1, top);
    Line(right - 1, top, right - 1, bottom - 1);
    Line(right - 1, bottom - 1, left, bottom - 1);
    Line(left, bottom - 1, left, top);
  }
  // Even-odd scanline fill of points (x, y, x, y, ...).
  void Polygon(const std::vector<int32_t>& p) {
    size_t n = p.size() / 2;
    if (n < 3) return;
    int32_t minY = p[1], maxY = p[1];
    for (size_t i = 0; i < n; ++i) minY = std::min(minY, p[2 * i + 1]), maxY = std::max(maxY, p[2 * i + 1]);
    for (int32_t py = minY; py < maxY; ++py) {
      // Sampling at the middle of the row means no vertex, having whole coordinates, lies on the
      // scanline. Horizontal edges therefore never count as crossed, and the division by (by - ay)
      // below never meets zero.
      double sy = py + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < n; ++i) {
        double ax = p[2 * i], ay = p[2 * i + 1], bx = p[2 * ((i + 1) % n)], by = p[2 * ((i + 1) % n) + 1];
        if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
      }
      std::sort(xs.begin(), xs.end());
      // Sorted crossings pair up as entry and exit. A pixel is painted when its centre lies
      // between them: crossings at 1.0 and 4.0 give pixels 1, 2 and 3, so polygons sharing an edge
      // do not overlap there.
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int32_t px = int32_t(std::ceil(xs[i] - 0.5)); px < int32_t(std::ceil(xs[i + 1] - 0.5)); ++px) Plot(px, py);
    }
  }
};

}  // namespace

Raster RenderDisplayList(const ydhost::UIDisplayList& list) {
  Raster raster;
  // An empty list size still gives a raster of at least one pixel.
  raster.width = std::max(1, list.width);
  raster.height = std::max(1, list.height);
  raster.rgb.assign(size_t(raster.width) * size_t(raster.height) * 3, 255);
  Painter p{raster};
  p.clip[2] = raster.height;
  p.clip[3] = raster.width;
  for (const ydhost::UIDrawCommand& c : list.commands) {
    const auto& v = c.values;
    // A command with an unknown name, or with a number of values that does not fit its test,
    // matches no branch and is skipped.
    if (c.op == "state" && v.size() >= 3) {
      p.color[0] = uint8_t(v[0]), p.color[1] = uint8_t(v[1]), p.color[2] = uint8_t(v[2]);
      p.width = c.reals.empty() ? 1 : c.reals[0];
    } else if (c.op == "clip" && v.size() == 4) {
      // The new clip replaces the previous one instead of being intersected with it. It may reach
      // beyond the raster, since Pixel checks the bounds again.
      std::copy(v.begin(), v.end(), p.clip);
    } else if (c.op == "move" && v.size() == 2) {
      p.x = v[0], p.y = v[1];
    } else if (c.op == "line" && v.size() == 2) {
      p.Line(p.x, p.y, v[0], v[1]);
      // The end becomes the current point, so successive line commands draw a connected path.
      p.x = v[0], p.y = v[1];
    } else if (c.op == "fill" && v.size() == 4) {
      p.Fill(v[0], v[1], v[2], v[3]);
    } else if (c.op == "frame" && v.size() == 4) {
      p.Frame(v[0], v[1], v[2], v[3]);
    } else if (c.op == "polygon") {
      p.Polygon(v);
    } else if (c.op == "font" && v.size() >= 2) {
      p.fontSize = v[1];
    } else if (c.op == "text" || c.op == "text2") {
      int32_t w = ydhost::MeasureDrawnText(c.text, p.fontSize);
      double saved = p.width;
      // The box outline is one pixel wide whatever the pen, and the pen width is put back
      // afterwards for the next lines. The current point is the lower left corner of the box.
      p.width = 1;
      p.Frame(p.y - p.fontSize, p.x, p.y, p.x + w);
      p.width = saved;
    }
  }
  return raster;
}

bool WritePng(const Raster& raster, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then answers non-zero. This
  // branch thus also cleans up after a failure in any png call further down.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(raster.width), png_uint_32(raster.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < raster.height; ++y)
    png_write_row(png, const_cast<png_bytep>(&raster.rgb[size_t(y) * size_t(raster.width) * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a write that fails only now still makes the answer
  // false.
  return std::fclose(file) == 0;
}

}  // namespace uitest
