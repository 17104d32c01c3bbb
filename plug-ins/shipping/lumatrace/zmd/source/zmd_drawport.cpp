// Pixel stores: grey and colour layouts of 8-bit, 16-bit and float
// components, converted through 0-to-1 values where layouts differ.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/BaseBitmap.h"
#include "tessera/DebugStop.h"
#include "tessera/DrawPort.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_drawport";

// Bytes of one component for a store of `bits` per pixel in `mode`.
int32_t ComponentBytes(int32_t mode, int32_t bits) {
  if (mode == 1) return bits / 8;
  return bits == 48 ? 2 : bits == 96 ? 4 : 1;
}

int32_t PixelBytes(int32_t, int32_t bits) { return bits / 8; }

struct RunLayout {
  int32_t components;
  int32_t componentBytes;  // 1, 2 or 4 (float)
};

bool LayoutOf(int32_t layout, RunLayout* out) {
  switch (layout) {
    case PixelLayout::kGrey8: *out = {1, 1}; return true;
    case PixelLayout::kRgb8: *out = {3, 1}; return true;
    case PixelLayout::kGrey16: *out = {1, 2}; return true;
    case PixelLayout::kRgb16: *out = {3, 2}; return true;
    case PixelLayout::kGreyFloat: *out = {1, 4}; return true;
    case PixelLayout::kRgbFloat: *out = {3, 4}; return true;
    default: return false;
  }
}

double ReadComponent(const uint8_t* p, int32_t bytes) {
  if (bytes == 1) return p[0] / 255.0;
  if (bytes == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v / 65535.0;
  }
  float f;
  std::memcpy(&f, p, 4);
  return std::isfinite(f) ? f : 0.0;
}

void WriteComponent(uint8_t* p, int32_t bytes, double v) {
  if (bytes == 4) {
    const float f = static_cast<float>(v);
    std::memcpy(p, &f, 4);
    return;
  }
  v = std::clamp(v, 0.0, 1.0);
  if (bytes == 1) {
    p[0] = static_cast<uint8_t>(std::lround(v * 255.0));
  } else {
    const uint16_t w = static_cast<uint16_t>(std::lround(v * 65535.0));
    std::memcpy(p, &w, 2);
  }
}

// Rec. 601 weights: the grey a colour run is seen as.
double Luma(const double rgb[3]) { return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]; }

}  // namespace

DrawPort* DrawPort::Create(int32_t mode, int32_t bits, int32_t) {
  if (mode == 1) {
    if (bits != 8 && bits != 16 && bits != 32) return nullptr;
  } else if (bits != 24 && bits != 32 && bits != 48 && bits != 96) {
    DebugStop(__LINE__, kSource);
    bits = 24;
  }
  return new DrawPort(mode == 4 ? 2 : mode, bits);
}

DrawPort::~DrawPort() {
  if (buffer) FreeMem(buffer);
}

int32_t DrawPort::Init(int32_t w, int32_t h) {
  if (mode == 3) {
    DebugStop(__LINE__, kSource);
    return -3;
  }
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  const int64_t rowBytes = ((int64_t(w) * bits + 31) / 32) * 4;
  uint8_t* fresh = static_cast<uint8_t*>(AllocMemClear(rowBytes * h));
  if (!fresh) return -3;
  if (buffer) FreeMem(buffer);
  buffer = fresh;
  width = w;
  height = h;
  bytesPerRow = static_cast<int32_t>(rowBytes);
  return 1;
}

uint8_t* DrawPort::PixelAt(int32_t x, int32_t y) const {
  return buffer + int64_t(height - 1 - y) * bytesPerRow + int64_t(x) * PixelBytes(mode, bits);
}

void DrawPort::ReadNormal(int32_t x, int32_t y, double rgb[3]) const {
  const uint8_t* p = PixelAt(x, y);
  const int32_t cb = ComponentBytes(mode, bits);
  for (int32_t c = 0; c < 3; ++c) rgb[c] = ReadComponent(p + (IsGrey() ? 0 : c * cb), cb);
}

void DrawPort::WriteNormal(int32_t x, int32_t y, const double rgb[3]) {
  uint8_t* p = PixelAt(x, y);
  const int32_t cb = ComponentBytes(mode, bits);
  if (IsGrey()) {
    WriteComponent(p, cb, rgb[0]);
    return;
  }
  for (int32_t c = 0; c < 3; ++c) WriteComponent(p + c * cb, cb, rgb[c]);
}

bool DrawPort::CopyInto(DrawPort* other) const {
  if (!other || other->bits != bits || other->mode != mode) {
    DebugStop(__LINE__, kSource);
    return false;
  }
  if (other->width != width || other->height != height || !other->buffer) {
    if (other->Init(width, height) != 1) return false;
  }
  if (buffer) std::memcpy(other->buffer, buffer, size_t(int64_t(bytesPerRow) * height));
  return true;
}

void DrawPort::ScaleInto(DrawPort* other, int32_t intensity, bool smooth, bool fit, bool) const {
  if (!other || !other->buffer || !buffer) return;
  const double gain = intensity / 256.0;
  // The part of the destination the picture covers.
  double scaleX = double(width) / other->width, scaleY = double(height) / other->height;
  int32_t left = 0, top = 0, w = other->width, h = other->height;
  if (fit) {
    const double s = std::max(scaleX, scaleY);
    w = std::max(1, int32_t(std::lround(width / s)));
    h = std::max(1, int32_t(std::lround(height / s)));
    w = std::min(w, other->width);
    h = std::min(h, other->height);
    left = (other->width - w) / 2;
    top = (other->height - h) / 2;
    scaleX = double(width) / w;
    scaleY = double(height) / h;
  }
  const double black[3] = {0, 0, 0};
  for (int32_t y = 0; y < other->height; ++y)
    for (int32_t x = 0; x < other->width; ++x) {
      if (x < left || y < top || x >= left + w || y >= top + h) {
        other->WriteNormal(x, y, black);
        continue;
      }
      // Pixel centres map onto pixel centres.
      const double sx = (x - left + 0.5) * scaleX - 0.5, sy = (y - top + 0.5) * scaleY - 0.5;
      double rgb[3];
      if (smooth) {
        const double fx = std::clamp(sx, 0.0, double(width - 1)), fy = std::clamp(sy, 0.0, double(height - 1));
        const int32_t x0 = int32_t(fx), y0 = int32_t(fy);
        const int32_t x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
        const double tx = fx - x0, ty = fy - y0;
        double a[3], b[3], c[3], d[3];
        ReadNormal(x0, y0, a);
        ReadNormal(x1, y0, b);
        ReadNormal(x0, y1, c);
        ReadNormal(x1, y1, d);
        for (int k = 0; k < 3; ++k)
          rgb[k] = (a[k] * (1 - tx) + b[k] * tx) * (1 - ty) + (c[k] * (1 - tx) + d[k] * tx) * ty;
      } else {
        const int32_t nx = std::clamp(int32_t(std::floor(sx + 0.5)), 0, width - 1);
        const int32_t ny = std::clamp(int32_t(std::floor(sy + 0.5)), 0, height - 1);
        ReadNormal(nx, ny, rgb);
      }
      if (IsGrey() && !other->IsGrey()) rgb[1] = rgb[2] = rgb[0];
      if (!IsGrey() && other->IsGrey()) rgb[0] = Luma(rgb);
      for (double& v : rgb) v *= gain;
      other->WriteNormal(x, y, rgb);
    }
}

void DrawPort::SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t a) {
  uint8_t* p = PixelAt(x, y);
  const int32_t cb = ComponentBytes(mode, bits);
  const int32_t values[4] = {r, g, b, a};
  const int32_t n = IsGrey() ? 1 : 3;
  for (int32_t c = 0; c < n; ++c) {
    if (cb == 1) {
      p[c] = static_cast<uint8_t>(std::clamp(values[c], 0, 255));
    } else if (cb == 2) {
      const uint16_t w = static_cast<uint16_t>(std::clamp(values[c], 0, 65535));
      std::memcpy(p + c * 2, &w, 2);
    } else {
      const float f = values[c] / 255.0f;
      std::memcpy(p + c * 4, &f, 4);
    }
  }
  if (!IsGrey() && bits == 32) p[3] = static_cast<uint8_t>(std::clamp(a, 0, 255));
}

void DrawPort::GetPixel(int32_t x, int32_t y, uint16_t* r, uint16_t* g, uint16_t* b) const {
  const uint8_t* p = PixelAt(x, y);
  const int32_t cb = ComponentBytes(mode, bits);
  uint16_t out[3];
  for (int32_t c = 0; c < 3; ++c) {
    const uint8_t* q = p + (IsGrey() ? 0 : c * cb);
    if (cb == 1) {
      out[c] = q[0];
    } else if (cb == 2) {
      std::memcpy(&out[c], q, 2);
    } else {
      float f;
      std::memcpy(&f, q, 4);
      const double v = std::isfinite(f) ? std::clamp(double(f) * 255.0, 0.0, 65535.0) : 0.0;
      out[c] = static_cast<uint16_t>(std::lround(v));
    }
  }
  *r = out[0];
  *g = out[1];
  *b = out[2];
}

Vector DrawPort::GetPixelVector(int32_t x, int32_t y) const {
  uint16_t r = 0, g = 0, b = 0;
  GetPixel(x, y, &r, &g, &b);
  return Vector(r / 255.0, g / 255.0, b / 255.0);
}

bool DrawPort::SetRow(int32_t y, const void* data, int32_t rowBits) {
  const bool widened = bits == 32 && !IsGrey() && rowBits == 24;
  if ((rowBits != bits && !widened) || !owner || owner->GetColorMode() == 0) {
    DebugStop(__LINE__, kSource);
    return false;
  }
  if (y < 0 || y >= height || !data) return false;
  uint8_t* row = PixelAt(0, y);
  if (!widened) {
    std::memcpy(row, data, size_t((int64_t(width) * bits + 7) / 8));
    return true;
  }
  const uint8_t* src = static_cast<const uint8_t*>(data);
  for (int32_t x = 0; x < width; ++x) std::memcpy(row + x * 4, src + x * 3, 3);
  return true;
}

bool DrawPort::SetPixelRun(int32_t x, int32_t y, int32_t count, const void* data, int32_t increment,
                           int32_t sourceMode, int32_t) {
  RunLayout layout;
  if (!data || !LayoutOf(sourceMode, &layout)) return false;
  if (count <= 0 || x < 0 || y < 0 || y >= height || int64_t(x) + count > width) return false;
  const int32_t step = increment > 0 ? increment : layout.components * layout.componentBytes;
  const uint8_t* src = static_cast<const uint8_t*>(data);
  for (int32_t i = 0; i < count; ++i, src += step) {
    double rgb[3];
    for (int32_t c = 0; c < 3; ++c)
      rgb[c] = ReadComponent(src + (layout.components == 1 ? 0 : c * layout.componentBytes), layout.componentBytes);
    if (IsGrey() && layout.components == 3) rgb[0] = Luma(rgb);
    WriteNormal(x + i, y, rgb);
  }
  return true;
}

void DrawPort::GetPixelRun(int32_t x, int32_t y, int32_t count, void* buffer_, int32_t increment, int32_t destMode,
                           int32_t) const {
  RunLayout layout;
  if (!buffer_ || !LayoutOf(destMode, &layout)) return;
  if (count <= 0 || x < 0 || y < 0 || y >= height || int64_t(x) + count > width) return;
  const int32_t step = increment > 0 ? increment : layout.components * layout.componentBytes;
  uint8_t* dst = static_cast<uint8_t*>(buffer_);
  for (int32_t i = 0; i < count; ++i, dst += step) {
    double rgb[3];
    ReadNormal(x + i, y, rgb);
    if (layout.components == 1) {
      WriteComponent(dst, layout.componentBytes, IsGrey() ? rgb[0] : Luma(rgb));
    } else {
      for (int32_t c = 0; c < 3; ++c) WriteComponent(dst + c * layout.componentBytes, layout.componentBytes, rgb[c]);
    }
  }
}

}  // namespace Tessera
