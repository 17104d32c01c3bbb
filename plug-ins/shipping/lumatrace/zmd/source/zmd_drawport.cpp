// Pixel stores in seven layouts, colour-mode conversion with ordered
// dithering, and scaled copies between stores.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/BaseBitmap.h"
#include "tessera/DebugStop.h"
#include "tessera/DrawPort.h"

namespace Tessera {
namespace {

// Keeps pixels in seven memory layouts behind one interface. Runs of pixels go straight to the raw
// read and write of a layout when the caller's colour mode matches the owner's; otherwise they
// pass through a small buffer and ConvertPixelRun. Scaling reads through the same calls and writes
// single pixels. Create picks the layout and depth, and Init must then supply the buffer before
// pixels are touched. The run functions also need an owner, since its colour mode defines the raw
// format.
const char kSource[] = "source/zmd_drawport";
// Pixels converted per pass. The scratch buffers hold this many at 16 bytes, the largest size
// PixelBytes gives, so a bigger pixel would need a bigger buffer.
constexpr int32_t kChunk = 128;

// The 8 x 8 ordered-dither thresholds in 64ths; the first entry is 1, not 0,
// so that an exact value is never rounded up.
constexpr uint8_t kBayer[8][8] = {
    {1, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// Wraps at 8 in both directions and gives 1/64 to 63/64. Callers test for a negative row first,
// since that means no dithering.
float Threshold(int32_t row, int32_t column) { return kBayer[row & 7][column & 7] / 64.0f; }

// Bits 4 and 5 of a mode give the channel kind, 0 for 8-bit, 1 for 16-bit and 2 for float; the low
// four bits give the layout. Mode 21 is 16 + 5: 16-bit channels in layout 5.
int32_t ChannelType(int32_t mode) { return (mode >> 4) & 3; }
int32_t Layout(int32_t mode) { return mode & 15; }

// A channel value held as the widest of the three kinds.
struct Channel {
  // A double holds each 8-bit, 16-bit and float value exactly, so loading loses nothing.
  double v;
};

Channel Load(const uint8_t* p, int32_t kind) {
  if (kind == 0) return {double(p[0])};
  if (kind == 1) {
    // Copied by memcpy because a caller's step may put the value at an unaligned address.
    uint16_t w;
    std::memcpy(&w, p, 2);
    return {double(w)};
  }
  float f;
  std::memcpy(&f, p, 4);
  return {double(f)};
}

// Drops the fraction and does not clamp, so v must already fit the kind.
void Store(uint8_t* p, int32_t kind, double v) {
  if (kind == 0) {
    p[0] = static_cast<uint8_t>(v);
  } else if (kind == 1) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
  } else {
    const float f = static_cast<float>(v);
    std::memcpy(p, &f, 4);
  }
}

double MaxOf(int32_t kind) { return kind == 0 ? 255.0 : kind == 1 ? 65535.0 : 1.0; }

// One channel from kind `from` to kind `to`; dithering (row >= 0) applies
// only to 8-bit results from 16-bit or float values.
double ConvertChannel(double v, int32_t from, int32_t to, int32_t row, int32_t column) {
  // Equal kinds pass unchanged, which lets float values above 1 survive a float-to-float copy.
  if (from == to) return v;
  // 257 spreads bytes over the full 16-bit range: 255 * 257 = 65535.
  if (from == 0) return to == 1 ? v * 257 : v / 255.0;
  if (from == 1) {
    if (to == 2) return v / 65535.0;
    // Without dithering the high byte is taken: 1000 gives 3.
    if (row < 0) return double(int32_t(v) >> 8);
    const float q = float(v) / 257.0f;
    const int32_t m = int32_t(q);
    // 1000 / 257 is 3.89, so it becomes 4 where the threshold is below 0.89 and 3 elsewhere. Step
    // 0 is left alone to keep near-black black, and 255 because it has no step above it.
    return (m != 0 && m != 255 && Threshold(row, column) < q - float(m)) ? m + 1 : m;
  }
  // Float source.
  if (to == 1) return std::clamp(std::trunc(v * 65535.0), 0.0, 65535.0);
  // The small excess over 255 lets a byte that was divided by 255 truncate back to itself despite
  // rounding. It stays far below the lowest threshold of 1/64, so such a value is not dithered
  // upwards either.
  const double t = v * 255.001;
  double r = std::trunc(t);
  // For 0.5, t is 127.5005: a threshold of 32/64 raises it to 128, one of 34/64 leaves 127.
  if (row >= 0 && t != 0 && Threshold(row, column) < float(t - r)) r += 1;
  // Clamping comes after the dither step, so neither an input above 1 nor a raised 255 can leave
  // the byte range.
  return std::clamp(r, 0.0, 255.0);
}

}  // namespace

namespace ColorMode {

// Bytes of one channel, or 0 for a mode not listed. GetPixelRun divides by this for the owner's
// mode.
int32_t ChannelBytes(int32_t mode) {
  switch (mode) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: return 1;
    case 18: case 19: case 20: case 21: case 24: return 2;
    case 34: case 35: case 36: case 37: case 40: return 4;
    default: return 0;
  }
}

// Bytes of a whole pixel, or 0 for a mode not listed. Mode 37 has four float channels and so needs
// 16, the size the scratch buffers are built for.
int32_t PixelBytes(int32_t mode) {
  switch (mode) {
    case 2: case 8: return 1;
    case 3: case 9: case 18: case 24: return 2;
    case 4: return 3;
    case 5: case 6: case 19: case 34: case 40: return 4;
    case 7: return 5;
    case 20: return 6;
    case 21: case 35: return 8;
    case 36: return 12;
    case 37: return 16;
    default: return 0;
  }
}

}  // namespace ColorMode

// Converts count pixels; the steps are in bytes and may be larger than a pixel. A pair of layouts
// it cannot handle returns false before anything is written. A negative ditherRow turns dithering
// off.
bool ConvertPixelRun(int32_t count, const void* source, int32_t sourceStep, int32_t sourceMode, void* dest,
                     int32_t destStep, int32_t destMode, int32_t ditherRow, int32_t ditherColumn) {
  const int32_t sl = Layout(sourceMode), dl = Layout(destMode);
  const bool sourceOk = sl >= 1 && sl <= 5;
  const bool destOk = dl == 2 || dl == 3 || dl == 4 || dl == 5 || dl == 8;
  if (!sourceOk || !destOk || (sl == 1 && dl == 1)) return false;
  const int32_t sk = ChannelType(sourceMode), dk = ChannelType(destMode);
  const int32_t sb = sk == 0 ? 1 : sk == 1 ? 2 : 4, db = dk == 0 ? 1 : dk == 1 ? 2 : 4;
  const double max = MaxOf(dk);
  const auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(dest);
  for (int32_t i = 0; i < count; ++i, s += sourceStep, d += destStep) {
    // The source's channels: alpha (or a full value), grey or R, G, B.
    double alpha = MaxOf(sk), grey = 0, rgb[3] = {0, 0, 0};
    // Separates a real alpha from the full value set above, so that targets with alpha get exact
    // full opacity where the source has none.
    bool hasAlpha = false;
    switch (sl) {
      case 1: alpha = Load(s, sk).v, hasAlpha = true; break;
      case 2: grey = Load(s, sk).v; break;
      // Alpha comes before grey or colour in memory, here and in layout 5.
      case 3: alpha = Load(s, sk).v, grey = Load(s + sb, sk).v, hasAlpha = true; break;
      case 4: for (int c = 0; c < 3; ++c) rgb[c] = Load(s + c * sb, sk).v; break;
      case 5:
        alpha = Load(s, sk).v, hasAlpha = true;
        for (int c = 0; c < 3; ++c) rgb[c] = Load(s + sb + c * sb, sk).v;
        break;
    }
    const int32_t col = ditherColumn + i;
    // Each channel reads the dither table one column further along, so the channels of a pixel do
    // not all round up at the same place.
    auto conv = [&](double v, int32_t k) { return ConvertChannel(v, sk, dk, ditherRow, col + k); };
    // R, G and B dither at positions 0, 1 and 2 wherever their mean goes.
    auto average = [&]() {
      // Channels are converted first and averaged in the target's kind, with equal weights.
      // Integer kinds drop the remainder: 10, 11 and 13 give 34 / 3 = 11.
      const double a = conv(rgb[0], 0), b = conv(rgb[1], 1), c = conv(rgb[2], 2);
      const double sum = a + b + c;
      return dk == 2 ? sum / 3.0 : double(int64_t(sum) / 3);
    };
    // The value a grey-carrying source gives: its grey, or alpha alone.
    const double value = sl == 1 ? alpha : grey;
    switch (dl) {
      case 2:
        Store(d, dk, sl >= 4 ? average() : conv(value, 0));
        break;
      case 3:
        Store(d, dk, hasAlpha ? conv(alpha, 0) : max);
        // A source of alpha alone supplies the coverage, and the grey becomes full white.
        if (sl == 1) Store(d + db, dk, max);
        else Store(d + db, dk, sl >= 4 ? average() : conv(grey, 1));
        break;
      case 4:
        if (sl <= 3) {
          for (int c = 0; c < 3; ++c) Store(d + c * db, dk, conv(value, c));
        } else if (sl == 4) {
          for (int c = 0; c < 3; ++c) Store(d + c * db, dk, conv(rgb[c], c));
        } else {
          for (int c = 0; c < 3; ++c) {
            double pre;
            // The target has no alpha, so colour is multiplied by it, which amounts to blending
            // over black: 200 at alpha 128 gives 25600 >> 8 = 100. The 64-bit product matters for
            // 16-bit channels, where 65535 squared exceeds 32 bits.
            if (sk == 0) pre = double((int64_t(rgb[c]) * int64_t(alpha)) >> 8);
            else if (sk == 1) pre = double((int64_t(rgb[c]) * int64_t(alpha)) >> 16);
            else pre = rgb[c] * alpha;
            Store(d + c * db, dk, conv(pre, c));
          }
        }
        break;
      case 5:
        if (sl == 1) {
          Store(d, dk, conv(alpha, 0));
          for (int c = 0; c < 3; ++c) Store(d + (c + 1) * db, dk, max);
        } else {
          Store(d, dk, hasAlpha ? conv(alpha, 0) : max);
          // Colour starts at dither offset 1 because alpha has taken offset 0.
          for (int c = 0; c < 3; ++c) Store(d + (c + 1) * db, dk, sl >= 4 ? conv(rgb[c], c + 1) : conv(grey, c + 1));
        }
        break;
      case 8:
        // One channel that stands for coverage: grey serves as alpha, plain RGB counts as fully
        // opaque, and the other sources give their own alpha.
        Store(d, dk, sl == 2 ? conv(grey, 0) : sl == 4 ? max : conv(alpha, 0));
        break;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Stores

DrawPort* DrawPort::Create(int32_t t, int32_t b, int32_t flags) {
  // Type 4 shares the stores of type 2 and is recorded as 2, so CopyTo treats the two as the same
  // type.
  if (t == 4) t = 2;
  DrawPort* p = nullptr;
  if (t == 1) {
    if (b == 8) p = new DrawPort_GREYb8();
    else if (b == 16) p = new DrawPort_GREYw();
    else if (b == 32) p = new DrawPort_GREYf();
    else return nullptr;
  } else {
    if (b == 24) p = new DrawPort_RGBb24();
    else if (b == 32) p = new DrawPort_RGBb32();
    else if (b == 48) p = new DrawPort_RGBw();
    else if (b == 96) p = new DrawPort_RGBf();
    else {
      DebugStop(__LINE__, kSource);
      // An unknown colour depth falls back to 24 bits, while an unknown grey depth gives null. The
      // recorded depth must change with it, since Init works out the row size from bits.
      b = 24;
      p = new DrawPort_RGBb24();
    }
  }
  if (!p) return nullptr;
  p->type = t;
  p->bits = b;
  p->flags = flags;
  return p;
}

// Gives 0 without an owner; the run functions take that as having no raw format and refuse to
// work.
int32_t DrawPort::OwnerMode() const { return owner ? owner->GetColorMode() : 0; }

// Copies raw bytes, so depth and type must match. A target of another size is given a new buffer
// first through Init, which drops its old pixels.
bool DrawPort::CopyTo(DrawPort* dest) const {
  if (!dest || !buffer) return false;
  if (dest->bits != bits || dest->type != type) {
    DebugStop(__LINE__, kSource);
    return false;
  }
  if ((dest->width != width || dest->height != height) && dest->Init(width, height) != 1) return false;
  if (dest->buffer) std::memcpy(dest->buffer, buffer, size_t(height * bytesPerLine));
  return true;
}

// Fallback in whole steps of 0 to 255; LayoutDrawPort replaces it with one that keeps the
// fractions.
Vector32 DrawPort::GetPixelVector(int32_t x, int32_t y) const {
  int16_t r = 0, g = 0, b = 0;
  GetPixel(x, y, &r, &g, &b);
  return {float(r), float(g), float(b)};
}

bool DrawPort::SetLine(int32_t y, const void* data, int32_t lineBits) {
  if (OwnerMode() == 0) {
    DebugStop(__LINE__, kSource);
    return false;
  }
  // A 24-bit line also fits a 32-bit store, because the raw pixel of that store is three bytes of
  // RGB. That is why a 32-bit line advances by 3 as well.
  if (lineBits != bits && !(lineBits == 24 && bits == 32)) return false;
  return WriteRawRun(0, y, width, data, lineBits == 32 ? 3 : lineBits / 8, 0);
}

bool DrawPort::SetPixelRun(int32_t x, int32_t y, int32_t count, const void* data, int32_t step, int32_t mode,
                           int32_t flags) {
  const int32_t m = OwnerMode();
  if (m == 0) {
    DebugStop(__LINE__, kSource);
    return false;
  }
  if (mode == m) return WriteRawRun(x, y, count, data, step, flags);
  // Alpha data needs no conversion; the flag makes the layout touch nothing but its alpha.
  if (mode == ColorMode::kAlpha) return WriteRawRun(x, y, count, data, step, flags | ColorMode::kAlphaOnly);
  if (count < 1) return false;
  uint8_t scratch[kChunk * 16];
  const int32_t size = ColorMode::PixelBytes(m);
  const auto* src = static_cast<const uint8_t*>(data);
  while (count > 0) {
    const int32_t n = std::min(count, kChunk);
    // x moves on with each pass, so the dither pattern runs on across the pieces. A run of 300
    // pixels goes through as 128, 128 and 44.
    if (!ConvertPixelRun(n, src, step, mode, scratch, size, m, (flags & ColorMode::kDither) ? (y & 7) : -1, x))
      return false;
    if (!WriteRawRun(x, y, n, scratch, size, flags)) return false;
    src += int64_t(step) * n;
    x += n;
    count -= n;
  }
  return true;
}

void DrawPort::GetPixelRun(int32_t x, int32_t y, int32_t count, void* data, int32_t step, int32_t mode,
                           int32_t flags) const {
  const int32_t m = OwnerMode();
  if (m == 0) {
    DebugStop(__LINE__, kSource);
    return;
  }
  if (mode == m) {
    ReadRawRun(x, y, count, data, step, flags);
    return;
  }
  // The owner's mode plus one is the same format with alpha in front, such as 5 for an owner in 4.
  // Colour is read one channel further in, and alpha is then filled with full opacity.
  if (mode == m + 1) {
    if (flags & ColorMode::kAlphaOnly) {
      ReadRawRun(x, y, count, data, step, flags);
      return;
    }
    const int32_t cb = ColorMode::ChannelBytes(m);
    auto* p = static_cast<uint8_t*>(data);
    ReadRawRun(x, y, count, p + cb, step, flags);
    const int32_t kind = ChannelType(m);
    // For 16-bit and float channels the step must be a multiple of the channel size, otherwise the
    // alpha values would not line up with the colours.
    const int32_t stride = kind == 0 ? step : (step / cb) * cb;
    for (int32_t i = 0; i < count; ++i) Store(p + int64_t(i) * stride, kind, MaxOf(kind));
    return;
  }
  if (mode == ColorMode::kAlpha) {
    ReadRawRun(x, y, count, data, step, flags | ColorMode::kAlphaOnly);
    return;
  }
  uint8_t scratch[kChunk * 16];
  const int32_t size = ColorMode::PixelBytes(m);
  auto* dst = static_cast<uint8_t*>(data);
  while (count > 0) {
    const int32_t n = std::min(count, kChunk);
    // The conversion below needs colour, so a request for alpha alone is not passed on to the raw
    // read.
    ReadRawRun(x, y, n, scratch, size, flags & ~ColorMode::kAlphaOnly);
    ConvertPixelRun(n, scratch, size, m, dst, step, mode, (flags & ColorMode::kDither) ? (y & 7) : -1, x);
    dst += int64_t(step) * n;
    x += n;
    count -= n;
  }
}

// Brightness is in 256ths: 256 keeps a value and 128 halves it. With fit the picture keeps its
// proportions and is centred between black margins; without it the target is filled.
void DrawPort::ScaleTo(DrawPort* dest, int32_t brightness, bool filter, bool fit, bool plain) const {
  // Every store scales its channels alike; a plain (non-channel) pass needs
  // nothing of its own.
  (void)plain;
  const bool stretch = !fit;
  if (!dest || !buffer) return;
  const int32_t sw = width, sh = height, dw = dest->width, dh = dest->height;
  if (dw < 1 || dh < 1) return;
  const bool vectors = OwnerMode() == ColorMode::kGreyFloat || OwnerMode() == ColorMode::kRgbFloat;
  auto sample = [&](int32_t x, int32_t y, uint32_t out[3]) {
    if (vectors) {
      const Vector32 v = GetPixelVector(x, y);
      out[0] = uint16_t(int32_t(v.x));
      out[1] = uint16_t(int32_t(v.y));
      out[2] = uint16_t(int32_t(v.z));
    } else {
      // Starts black, so a store without an owner, for which GetPixelRun writes nothing, gives
      // black pixels.
      uint8_t px[3] = {0, 0, 0};
      GetPixelRun(x, y, 1, px, 3, ColorMode::kRgb, 0);
      for (int c = 0; c < 3; ++c) out[c] = px[c];
    }
  };
  const double fx = double(sw) / dw, fy = double(sh) / dh;
  int32_t stepX, stepY, mx = 0, my = 0, level;
  if (stretch) {
    // Steps are fixed-point numbers with 14 fraction bits. Going from 400 to 200 pixels gives
    // 32768, so target column 10 reads source column 327680 >> 14 = 20.
    stepX = int32_t(fx * 16384);
    stepY = int32_t(fy * 16384);
    level = std::min(int32_t(std::max(fx, fy)), 2);
  } else {
    // The larger ratio makes both directions fit. For 400 x 200 into 100 x 100 it is 4, so the
    // picture is 100 x 50 with my = 25, and rows 25 to 74 are filled.
    const double f = std::max(fx, fy);
    stepX = stepY = int32_t(f * 16384);
    mx = int32_t((dw - sw / f) * 0.5);
    my = int32_t((dh - sh / f) * 0.5);
    // Level 0 means enlarging, 1 a reduction of less than two to one, and 2 anything stronger; it
    // sets how many samples are averaged.
    level = std::min(int32_t(f), 2);
  }
  for (int32_t y = 0; y < dh; ++y) {
    const int32_t sy = int32_t((int64_t(y - my) * stepY) >> 14);
    for (int32_t x = 0; x < dw; ++x) {
      const int32_t sx = int32_t((int64_t(x - mx) * stepX) >> 14);
      const bool margin = !stretch && (x < mx || x >= dw - mx || y < my || y >= dh - my);
      // Rounding in the steps can reach past the source even outside the margins, so the range is
      // tested as well.
      if (margin || sx < 0 || sy < 0 || sx >= sw || sy >= sh) {
        dest->SetPixel(x, y, 0, 0, 0, 0);
        continue;
      }
      uint32_t v[3] = {0, 0, 0};
      if (filter && level >= 1) {
        // At the right and bottom edges the last column or row is repeated instead of reading
        // beyond the source.
        auto cx = [&](int32_t c) { return std::min(c, sw - 1); };
        auto cy = [&](int32_t c) { return std::min(c, sh - 1); };
        const int32_t points1[4][2] = {{sx, sy}, {sx + 1, sy}, {sx, sy + 1}, {sx + 1, sy + 1}};
        // With the first four these make a 3 x 3 block without its far corner: eight samples, so
        // the sum can be divided by a shift of 3.
        const int32_t points2[4][2] = {{sx + 2, sy}, {sx + 2, sy + 1}, {sx, sy + 2}, {sx + 1, sy + 2}};
        uint32_t sum[3] = {0, 0, 0};
        auto add = [&](const int32_t (*pts)[2]) {
          for (int k = 0; k < 4; ++k) {
            uint32_t s[3];
            sample(cx(pts[k][0]), cy(pts[k][1]), s);
            for (int c = 0; c < 3; ++c) sum[c] += s[c];
          }
        };
        add(points1);
        if (level >= 2) add(points2);
        for (int c = 0; c < 3; ++c) v[c] = level >= 2 ? sum[c] >> 3 : sum[c] >> 2;
      } else {
        sample(sx, sy, v);
      }
      int32_t out[3];
      // Multiplied in 64 bits and then capped, so a high brightness saturates at 255 instead of
      // wrapping.
      for (int c = 0; c < 3; ++c) out[c] = std::min<int64_t>((int64_t(brightness) * v[c]) >> 8, 255);
      dest->SetPixel(x, y, out[0], out[1], out[2], out[0]);
    }
  }
}

// The pointer keeps its old value, so a caller must replace it at once, as Init does.
void IndependentDrawPort::FreeBuffer() {
  if (buffer) FreeMem(buffer);
}

// A store that cannot be given a buffer keeps everything it had, its bit
// depth included.
int32_t IndependentDrawPort::Init(int32_t w, int32_t h) {
  // The depth is worked on in a local copy and stored only after the allocation has succeeded.
  int32_t b = bits;
  if (b < 1) {
    DebugStop(__LINE__, kSource);
    b = 16;
  }
  if (type == 3) {
    DebugStop(__LINE__, kSource);
    return -3;
  }
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  // Rows are padded to whole 32-bit words: 5 pixels of 24 bits need 15 bytes and get 16.
  const int64_t line = ((int64_t(w) * b + 31) / 32) * 4;
  // The new buffer is obtained before the old one is freed; the other order would lose the picture
  // when memory runs out. It starts zeroed, so resizing does not keep the old pixels.
  auto* fresh = static_cast<uint8_t*>(AllocMemClear(line * h));
  if (!fresh) return -3;
  FreeBuffer();
  buffer = fresh;
  width = w;
  height = h;
  bits = b;
  bytesPerLine = line;
  return 1;
}

// ---------------------------------------------------------------------------
// The seven layouts

namespace {

constexpr bool BottomUp(PixelLayout l) { return l == PixelLayout::kRgbB24 || l == PixelLayout::kRgbB32; }
// Has to equal the depth given by Create divided by 8: Init sizes rows from bits, while At steps
// along them by this number.
constexpr int32_t StoredBytes(PixelLayout l) {
  switch (l) {
    case PixelLayout::kRgbB24: return 3;
    case PixelLayout::kRgbB32: return 4;
    case PixelLayout::kRgbW: return 6;
    case PixelLayout::kRgbF: return 12;
    case PixelLayout::kGreyB8: return 1;
    case PixelLayout::kGreyW: return 2;
    default: return 4;
  }
}
// The raw pixel the runs exchange: the owner's colour mode.
constexpr int32_t RawBytes(PixelLayout l) { return l == PixelLayout::kRgbB32 ? 3 : StoredBytes(l); }

int16_t FloatToByte(float v) {
  if (v < 0) return 0;
  if (v >= 1) return 255;
  // 255.99 gives the 256 results nearly equal shares of the range, and a byte stored as v / 255
  // comes back unchanged: 254 gives 254.99 and so 254.
  return int16_t(int32_t(v * 255.99f));
}

float F(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}
void PutF(uint8_t* p, float f) { std::memcpy(p, &f, 4); }
uint16_t W(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}
void PutW(uint8_t* p, uint16_t w) { std::memcpy(p, &w, 2); }

}  // namespace

template <PixelLayout L>
uint8_t* LayoutDrawPort<L>::At(int32_t x, int32_t y) const {
  // x and y must lie inside the store, as nothing is checked here.
  return Row(y, BottomUp(L)) + int64_t(x) * StoredBytes(L);
}

template <PixelLayout L>
bool LayoutDrawPort<L>::SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t grey) {
  // Channels are expected as 0 to 255. Colour layouts use r, g and b and ignore grey; the grey
  // layouts do the reverse.
  uint8_t* p = At(x, y);
  switch (L) {
    case PixelLayout::kRgbB24: p[0] = uint8_t(r), p[1] = uint8_t(g), p[2] = uint8_t(b); break;
    // Stored as blue, green, red and alpha. Setting a colour resets the alpha to 0.
    case PixelLayout::kRgbB32: p[0] = uint8_t(b), p[1] = uint8_t(g), p[2] = uint8_t(r), p[3] = 0; break;
    case PixelLayout::kRgbW:
      // The byte goes into the high half, where GetPixel's shift finds it again: 255 is stored as
      // 65280.
      PutW(p, uint16_t(r << 8)), PutW(p + 2, uint16_t(g << 8)), PutW(p + 4, uint16_t(b << 8));
      break;
    case PixelLayout::kRgbF: PutF(p, r / 255.0f), PutF(p + 4, g / 255.0f), PutF(p + 8, b / 255.0f); break;
    case PixelLayout::kGreyB8: p[0] = uint8_t(grey); break;
    case PixelLayout::kGreyW: PutW(p, uint16_t(int32_t(grey * 257.0))); break;
    case PixelLayout::kGreyF: PutF(p, grey / 255.0f); break;
  }
  return true;
}

template <PixelLayout L>
void LayoutDrawPort<L>::GetPixel(int32_t x, int32_t y, int16_t* r, int16_t* g, int16_t* b) const {
  const uint8_t* p = At(x, y);
  switch (L) {
    case PixelLayout::kRgbB24: *r = p[0], *g = p[1], *b = p[2]; break;
    case PixelLayout::kRgbB32: *r = p[2], *g = p[1], *b = p[0]; break;
    case PixelLayout::kRgbW: *r = W(p) >> 8, *g = W(p + 2) >> 8, *b = W(p + 4) >> 8; break;
    case PixelLayout::kRgbF: *r = FloatToByte(F(p)), *g = FloatToByte(F(p + 4)), *b = FloatToByte(F(p + 8)); break;
    case PixelLayout::kGreyB8: *r = *g = *b = p[0]; break;
    case PixelLayout::kGreyW: *r = *g = *b = W(p) >> 8; break;
    case PixelLayout::kGreyF: *r = *g = *b = FloatToByte(F(p)); break;
  }
}

template <PixelLayout L>
Vector32 LayoutDrawPort<L>::GetPixelVector(int32_t x, int32_t y) const {
  // Uses the same 0 to 255 scale as GetPixel but keeps fractions: a 16-bit 1000 gives 3.89 instead
  // of 3. Float values above 1 are not capped, so 2.0 gives 510.
  const uint8_t* p = At(x, y);
  switch (L) {
    case PixelLayout::kRgbB24: return {float(p[0]), float(p[1]), float(p[2])};
    case PixelLayout::kRgbB32: return {float(p[2]), float(p[1]), float(p[0])};
    case PixelLayout::kRgbW: return {W(p) / 257.0f, W(p + 2) / 257.0f, W(p + 4) / 257.0f};
    case PixelLayout::kRgbF: return {F(p) * 255.0f, F(p + 4) * 255.0f, F(p + 8) * 255.0f};
    case PixelLayout::kGreyB8: return {float(p[0]), float(p[0]), float(p[0])};
    case PixelLayout::kGreyW: {
      const float v = W(p) / 257.0f;
      return {v, v, v};
    }
    default: {
      const float v = F(p) * 255.0f;
      return {v, v, v};
    }
  }
}

template <PixelLayout L>
bool LayoutDrawPort<L>::WriteRawRun(int32_t x, int32_t y, int32_t count, const void* data, int32_t step,
                                    int32_t flags) {
  const auto* s = static_cast<const uint8_t*>(data);
  if (flags & ColorMode::kAlphaOnly) {
    // The 32-bit layout alone has an alpha byte; the others ignore the data and still report
    // success.
    if (L == PixelLayout::kRgbB32)
      for (int32_t i = 0; i < count; ++i, s += step) At(x + i, y)[3] = s[0];
    return true;
  }
  for (int32_t i = 0; i < count; ++i, s += step) {
    uint8_t* p = At(x + i, y);
    if (L == PixelLayout::kRgbB32) {
      // Turns RGB into the stored blue-first order and clears alpha, so alpha must be written
      // after the colours of a run, not before.
      p[0] = s[2], p[1] = s[1], p[2] = s[0], p[3] = 0;
    } else {
      std::memcpy(p, s, RawBytes(L));
    }
  }
  return true;
}

template <PixelLayout L>
void LayoutDrawPort<L>::ReadRawRun(int32_t x, int32_t y, int32_t count, void* data, int32_t step,
                                   int32_t flags) const {
  auto* d = static_cast<uint8_t*>(data);
  if (flags & ColorMode::kAlphaOnly) {
    // An 8-bit grey store hands out its grey as alpha. The remaining layouts write nothing, so the
    // caller's buffer keeps what it held.
    if (L == PixelLayout::kRgbB32 || L == PixelLayout::kGreyB8)
      for (int32_t i = 0; i < count; ++i, d += step) d[0] = At(x + i, y)[L == PixelLayout::kRgbB32 ? 3 : 0];
    return;
  }
  for (int32_t i = 0; i < count; ++i, d += step) {
    const uint8_t* p = At(x + i, y);
    if (L == PixelLayout::kRgbB32) {
      d[0] = p[2], d[1] = p[1], d[2] = p[0];
    } else {
      std::memcpy(d, p, RawBytes(L));
    }
  }
}

// The members are defined in this source file, so other files can link only against the layouts
// instantiated here. A new layout needs a line here, a size in StoredBytes and a case in each
// pixel switch.
template class LayoutDrawPort<PixelLayout::kRgbB24>;
template class LayoutDrawPort<PixelLayout::kRgbB32>;
template class LayoutDrawPort<PixelLayout::kRgbW>;
template class LayoutDrawPort<PixelLayout::kRgbF>;
template class LayoutDrawPort<PixelLayout::kGreyB8>;
template class LayoutDrawPort<PixelLayout::kGreyW>;
template class LayoutDrawPort<PixelLayout::kGreyF>;

}  // namespace Tessera
