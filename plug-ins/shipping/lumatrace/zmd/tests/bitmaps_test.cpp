// Bitmaps: pixel stores and their layouts, channels, runs, copies, regions
// and scaling; the BMP and JPEG readers and writers checked against the packaged image tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestSupport.h"
#include "tessera/BaseBitmap.h"
#include "tessera/BaseContainer.h"
#include "tessera/DrawPort.h"
#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"

using namespace Tessera;
using Bytes = std::vector<uint8_t>;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelOf(const BaseBitmap& b, int32_t x, int32_t y) {
  uint16_t r = 9999, g = 9999, bl = 9999;
  b.GetPixel(x, y, &r, &g, &bl);
  return {r, g, bl};
}

bool Same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Distinct colour per pixel so that a row or column mix-up shows.
void PaintGrid(BaseBitmap& b, int32_t w, int32_t h, int32_t depth = 24) {
  ASSERT_EQ(b.Init(w, h, depth, 2, 0), 1);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, x * 40 % 256, y * 50 % 256, (x + y * w) % 256);
}

std::string TempDir() {
  char tmpl[] = "/tmp/tessera_bitmaps_XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? dir : "/tmp";
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

std::string Python(const std::string& program) {
  const std::string file = TempDir() + "/p.py";
  std::ofstream(file) << program;
  return RunCommand("/usr/bin/python3 '" + file + "' 2>&1");
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

int32_t LoadBytes(BaseBitmap& b, const Bytes& bytes, int32_t format) {
  FilePath path;
  path.AttachReadMemory(bytes.data(), int64_t(bytes.size()));
  return b.Load(path, format, 0);
}

void Put32(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}

// A BMP header of 54 bytes (plus a palette) for hand-made files.
Bytes BmpHeader(int32_t width, int32_t height, int32_t bits, int32_t compression, const Bytes& palette) {
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, int32_t(54 + palette.size()));
  Put32(b, 14, 40);
  Put32(b, 18, width);
  Put32(b, 22, height);
  b[26] = 1;
  b[28] = uint8_t(bits);
  Put32(b, 30, compression);
  Put32(b, 46, int32_t(palette.size() / 4));
  b.insert(b.end(), palette.begin(), palette.end());
  return b;
}

}  // namespace

TEST(TesseraDrawPort, LayoutsRowsAndDepths) {
  struct Case {
    int32_t type, bits, width, rowBytes;
    bool made;
  } cases[] = {
      {1, 8, 3, 4, true},   {1, 16, 3, 8, true},  {1, 32, 3, 12, true}, {1, 24, 3, 0, false},
      {2, 24, 5, 16, true}, {2, 32, 3, 12, true}, {2, 48, 3, 20, true}, {2, 96, 3, 36, true},
  };
  for (const Case& c : cases) {
    DrawPort* p = DrawPort::Create(c.type, c.bits);
    ASSERT_EQ(p != nullptr, c.made) << c.type << "/" << c.bits;
    if (!p) continue;
    ASSERT_EQ(p->Init(c.width, 2), 1);
    EXPECT_EQ(p->bytesPerLine, c.rowBytes) << c.bits;
    DeleteObj(p);
  }
  // Another RGB depth becomes 24 bits; type 4 is kept as 2; type 3 makes a
  // store that refuses to allocate; sizes below 1 become 1.
  DrawPort* p = DrawPort::Create(4, 16);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->bits, 24);
  EXPECT_EQ(p->type, 2);
  EXPECT_EQ(p->flags, 0);
  {
    // A bitmap's store is made with the bitmap's store flags.
    BaseBitmap b;
    ASSERT_EQ(b.Init(2, 2, 24, 2, 5), 1);
    EXPECT_EQ(b.GetStore()->flags, 5);
    // The pointer form empties the bitmap and clears the variable only.
    BaseBitmap* v = &b;
    BaseBitmap::FreeContents(v);
    EXPECT_EQ(v, nullptr);
    EXPECT_FALSE(b.HasStore());
  }
  ASSERT_EQ(p->Init(0, 0), 1);
  EXPECT_EQ(p->width, 1);
  DeleteObj(p);
  p = DrawPort::Create(3, 24);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Init(2, 2), -3);
  EXPECT_EQ(p->buffer, nullptr);
  // A refused store keeps even a missing bit depth; an accepted one without
  // a depth takes 16 bits.
  p->bits = 0;
  EXPECT_EQ(p->Init(2, 2), -3);
  EXPECT_EQ(p->bits, 0);
  p->type = 1;
  ASSERT_EQ(p->Init(3, 1), 1);
  EXPECT_EQ(p->bits, 16);
  EXPECT_EQ(p->bytesPerLine, 8);
  DeleteObj(p);

  // RGB 24 is stored bottom-up, grey 8 top-down; RGB 32 as B, G, R, alpha.
  BaseBitmap rgb, grey, wide;
  ASSERT_EQ(rgb.Init(2, 4, 24, 2, 0), 1);
  rgb.SetPixel(0, 0, 10, 20, 30);
  const DrawPort* s = rgb.GetStore();
  EXPECT_EQ(s->buffer[3 * s->bytesPerLine], 10);
  EXPECT_EQ(s->buffer[3 * s->bytesPerLine + 2], 30);
  ASSERT_EQ(grey.Init(3, 4, 8, 1, 0), 1);
  grey.SetPixel(0, 0, 77, 0, 0);
  EXPECT_EQ(grey.GetStore()->buffer[0], 77);
  ASSERT_EQ(wide.Init(1, 1, 32, 2, 0), 1);
  wide.SetPixel(0, 0, 10, 20, 30);
  const uint8_t* w = wide.GetStore()->buffer;
  EXPECT_EQ(w[0], 30);
  EXPECT_EQ(w[1], 20);
  EXPECT_EQ(w[2], 10);
  EXPECT_EQ(w[3], 0);
}

TEST(TesseraDrawPort, ChannelScalesOfTheDeepStores) {
  uint16_t word = 0;
  BaseBitmap rgbw;
  ASSERT_EQ(rgbw.Init(1, 1, 48, 2, 0), 1);
  rgbw.SetPixel(0, 0, 255, 1, 0);
  std::memcpy(&word, rgbw.GetStore()->buffer, 2);
  EXPECT_EQ(word, 65280);  // shifted by 8, not times 257
  EXPECT_TRUE(Same(PixelOf(rgbw, 0, 0), {255, 1, 0}));
  word = 65535;
  std::memcpy(rgbw.GetStore()->buffer, &word, 2);
  EXPECT_FLOAT_EQ(rgbw.GetStore()->GetPixelVector(0, 0).x, 255.0f);

  BaseBitmap greyw;
  ASSERT_EQ(greyw.Init(1, 1, 16, 1, 0), 1);
  greyw.SetPixel(0, 0, 255, 0, 0);
  std::memcpy(&word, greyw.GetStore()->buffer, 2);
  EXPECT_EQ(word, 65535);

  BaseBitmap rgbf;
  ASSERT_EQ(rgbf.Init(4, 1, 96, 2, 0), 1);
  const float values[4] = {0.5f, 1.0f, 1.7f, -0.2f};
  const int expected[4] = {127, 255, 255, 0};
  for (int i = 0; i < 4; ++i) {
    std::memcpy(rgbf.GetStore()->buffer + i * 12, &values[i], 4);
    EXPECT_EQ(PixelOf(rgbf, i, 0).r, expected[i]) << values[i];
  }
  // The bitmap's vector is the store's divided by 255.
  EXPECT_NEAR(rgbf.GetPixelVector(0, 0).x, 0.5, 1e-7);
}

TEST(TesseraDrawPort, ConversionsBetweenColourModes) {
  uint8_t out[16] = {};
  // 16-bit grey 32896 to 8 bits, with and without dithering: 128 either way.
  const uint16_t g16 = 32896;
  ASSERT_TRUE(ConvertPixelRun(1, &g16, 2, 18, out, 1, 2, -1, 0));
  EXPECT_EQ(out[0], 128);
  ASSERT_TRUE(ConvertPixelRun(1, &g16, 2, 18, out, 1, 2, 0, 0));
  EXPECT_EQ(out[0], 128);
  // Float to 8 bits: trunc(v x 255.001), clamped.
  const float f[3] = {1.0f, 1.5f, -0.2f};
  ASSERT_TRUE(ConvertPixelRun(3, f, 4, 34, out, 1, 2, -1, 0));
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 255);
  EXPECT_EQ(out[2], 0);
  // RGB (30, 60, 91) as grey is the integer mean; with alpha it leads.
  const uint8_t rgb[3] = {30, 60, 91};
  ASSERT_TRUE(ConvertPixelRun(1, rgb, 3, 4, out, 1, 2, -1, 0));
  EXPECT_EQ(out[0], 60);
  ASSERT_TRUE(ConvertPixelRun(1, rgb, 3, 4, out, 4, 5, -1, 0));
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 30);
  EXPECT_EQ(out[3], 91);
  // Alpha premultiplies into RGB: (c x alpha) >> 8.
  const uint8_t argb[4] = {128, 200, 100, 50};
  ASSERT_TRUE(ConvertPixelRun(1, argb, 4, 5, out, 3, 4, -1, 0));
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[1], 50);
  EXPECT_EQ(out[2], 25);
  // 8 bits widen by 257, and into floats by 1/255.
  const uint8_t full = 255, one = 1;
  uint16_t w = 0;
  ASSERT_TRUE(ConvertPixelRun(1, &full, 1, 2, &w, 2, 18, -1, 0));
  EXPECT_EQ(w, 65535);
  float fl = 0;
  ASSERT_TRUE(ConvertPixelRun(1, &one, 1, 2, &fl, 4, 34, -1, 0));
  EXPECT_FLOAT_EQ(fl, 1.0f / 255);
  // Grey into alpha-grey gets a full alpha; alpha alone into RGB repeats.
  ASSERT_TRUE(ConvertPixelRun(1, &one, 1, 2, out, 2, 3, -1, 0));
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 1);
  ASSERT_TRUE(ConvertPixelRun(1, &one, 1, 1, out, 3, 4, -1, 0));
  EXPECT_EQ(out[2], 1);
  // Unsupported pairs write nothing.
  out[0] = 9;
  EXPECT_FALSE(ConvertPixelRun(1, &one, 1, 1, out, 1, 1, -1, 0));
  EXPECT_FALSE(ConvertPixelRun(1, &one, 1, 8, out, 1, 2, -1, 0));
  EXPECT_FALSE(ConvertPixelRun(1, &one, 1, 2, out, 1, 6, -1, 0));
  EXPECT_EQ(out[0], 9);

  // Dithering 16-bit 0x8080 + 128 (q = 128.5): thresholds 1/64 and 32/64
  // round up at column 0 and not at column 1.
  const uint16_t half[2] = {uint16_t(128 * 257 + 128), uint16_t(128 * 257 + 128)};
  ASSERT_TRUE(ConvertPixelRun(2, half, 2, 18, out, 1, 2, 0, 0));
  EXPECT_EQ(out[0], 129);
  EXPECT_EQ(out[1], 128);
  // q = 128 + 190/257 (0.739): row 6, column 1 holds 47/64 and rounds up;
  // row 7, column 0 holds 63/64 and does not.
  const uint16_t near[2] = {uint16_t(128 * 257 + 190), uint16_t(128 * 257 + 190)};
  ASSERT_TRUE(ConvertPixelRun(2, near, 2, 18, out, 1, 2, 6, 0));
  EXPECT_EQ(out[1], 129);
  ASSERT_TRUE(ConvertPixelRun(2, near, 2, 18, out, 1, 2, 7, 0));
  EXPECT_EQ(out[0], 128);
}

TEST(TesseraBitmap, PixelRunsConvertLayoutsAndKeepTheirBounds) {
  BaseBitmap b;
  ASSERT_EQ(b.Init(4, 2, 24, 2, 0), 1);
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  // The last column may be the run's end; one past it refuses the run.
  EXPECT_TRUE(b.SetPixelRun(0, 1, 4, rgb, 3, ColorMode::kRgb, 0));
  EXPECT_FALSE(b.SetPixelRun(1, 1, 4, rgb, 3, ColorMode::kRgb, 0));
  EXPECT_FALSE(b.SetPixelRun(0, 2, 1, rgb, 3, ColorMode::kRgb, 0));
  EXPECT_FALSE(b.SetPixelRun(0, 0, 0, rgb, 3, ColorMode::kRgb, 0));
  EXPECT_TRUE(Same(PixelOf(b, 1, 1), {0, 255, 0}));
  EXPECT_TRUE(Same(PixelOf(b, 3, 1), {9, 9, 9}));
  EXPECT_TRUE(Same(PixelOf(b, 0, 0), {0, 0, 0}));

  // Read back as grey (the mean) and with alpha first, with a buffer step
  // larger than a pixel.
  uint8_t grey[4] = {7, 7, 7, 7};
  b.GetPixelRun(0, 1, 3, grey, 1, ColorMode::kGrey, 0);
  EXPECT_EQ(grey[0], 85);
  EXPECT_EQ(grey[3], 7);
  uint8_t withAlpha[12] = {};
  b.GetPixelRun(0, 1, 2, withAlpha, 6, ColorMode::kAlphaRgb, 0);
  EXPECT_EQ(withAlpha[0], 255);
  EXPECT_EQ(withAlpha[1], 255);
  EXPECT_EQ(withAlpha[6], 255);
  EXPECT_EQ(withAlpha[8], 255);
  uint16_t wide[8] = {};
  b.GetPixelRun(0, 1, 2, wide, 8, ColorMode::kRgb16, 0);
  EXPECT_EQ(wide[0], 65535);
  EXPECT_EQ(wide[5], 65535);
  // A run out of range leaves the buffer alone.
  uint8_t untouched[3] = {1, 2, 3};
  b.GetPixelRun(2, 0, 3, untouched, 3, ColorMode::kRgb, 0);
  EXPECT_EQ(untouched[0], 1);

  // A long converted run goes through in chunks and arrives whole.
  BaseBitmap longRow;
  ASSERT_EQ(longRow.Init(300, 1, 24, 2, 0), 1);
  std::vector<uint8_t> greys(300);
  for (int i = 0; i < 300; ++i) greys[i] = uint8_t(i);
  ASSERT_TRUE(longRow.SetPixelRun(0, 0, 300, greys.data(), 1, ColorMode::kGrey, 0));
  EXPECT_TRUE(Same(PixelOf(longRow, 127, 0), {127, 127, 127}));
  EXPECT_TRUE(Same(PixelOf(longRow, 128, 0), {128, 128, 128}));
  EXPECT_TRUE(Same(PixelOf(longRow, 299, 0), {43, 43, 43}));
}

// The two initialisations first, then the destructor (its two entries,
// complete and deleting, come right here), then the rest in order.
TEST(TesseraBitmap, VirtualOperationsInTheirSlots) {
  using tessera_test::SlotOf;
  EXPECT_EQ(SlotOf(&BaseBitmap::InitWithFlags), 0);
  EXPECT_EQ(SlotOf(&BaseBitmap::Init), 1);
  EXPECT_EQ(SlotOf(&BaseBitmap::SetAlphaPixel), 4);
  EXPECT_EQ(SlotOf(&BaseBitmap::AddChannel), 9);
  EXPECT_EQ(SlotOf(&BaseBitmap::GetChannelByIndex), 13);
}

TEST(TesseraBitmap, ChannelsSlotsDepthsAndTheInternalOne) {
  BaseBitmap b;
  ASSERT_EQ(b.Init(3, 2, 24, 2, 0), 1);
  BaseBitmap* c[5];
  for (int i = 0; i < 5; ++i) c[i] = b.AddChannel(i == 1);
  EXPECT_EQ(c[4], nullptr);
  EXPECT_EQ(b.GetChannelCount(), 4);
  EXPECT_EQ(b.GetInternalChannel(), c[1]);
  EXPECT_EQ(c[0]->GetDepth(), 8);
  EXPECT_EQ(c[0]->GetWidth(), 3);
  b.RemoveChannel(c[0]);
  EXPECT_EQ(b.GetChannelCount(), 3);
  EXPECT_EQ(b.GetChannelByIndex(0), c[1]);
  EXPECT_EQ(b.GetChannelByIndex(2), c[3]);
  EXPECT_EQ(b.GetChannelByIndex(3), nullptr);
  b.RemoveChannel(c[1]);
  // Without an internal channel the first one answers.
  EXPECT_EQ(b.GetInternalChannel(), c[2]);
  // The freed first slot is taken again.
  BaseBitmap* again = b.AddChannel(false);
  EXPECT_EQ(b.GetChannelByIndex(0), again);

  EXPECT_TRUE(b.SetAlphaPixel(again, 2, 1, 200));
  EXPECT_FALSE(b.SetAlphaPixel(again, 3, 1, 200));
  EXPECT_FALSE(b.SetAlphaPixel(nullptr, 0, 0, 1));
  uint16_t a = 1;
  b.GetAlphaPixel(again, 2, 1, &a);
  EXPECT_EQ(a, 200);
  b.GetAlphaPixel(again, -1, 0, &a);
  EXPECT_EQ(a, 0);
  a = 5;
  b.GetAlphaPixel(nullptr, 0, 0, &a);
  EXPECT_EQ(a, 5);

  struct Depth {
    int32_t depth, mode, channel;
  } depths[] = {{24, 2, 8}, {32, 2, 8}, {48, 2, 16}, {96, 2, 32}, {8, 1, 8}, {16, 1, 16}, {32, 1, 32}};
  for (const Depth& d : depths) {
    BaseBitmap m;
    ASSERT_EQ(m.Init(2, 2, d.depth, d.mode, 0), 1);
    BaseBitmap* ch = m.AddChannel(true);
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->GetDepth(), d.channel) << d.depth << "/" << d.mode;
    EXPECT_EQ(ch->GetColorMode(), d.channel == 8 ? 2 : d.channel == 16 ? 18 : 34);
  }
}

TEST(TesseraBitmap, CopiesCarryChannelsAndRegionsTheirAlpha) {
  BaseBitmap src;
  PaintGrid(src, 5, 4);
  BaseBitmap* alpha = src.AddChannel(false);
  BaseBitmap* own = src.AddChannel(true);
  src.SetAlphaPixel(own, 3, 2, 77);
  src.SetAlphaPixel(alpha, 0, 0, 5);

  BaseBitmap copy;
  ASSERT_TRUE(src.CopyTo(&copy));
  ASSERT_EQ(copy.GetChannelCount(), 2);
  uint16_t v = 0;
  copy.GetAlphaPixel(copy.GetInternalChannel(), 3, 2, &v);
  EXPECT_EQ(v, 77);
  EXPECT_NE(copy.GetInternalChannel(), copy.GetChannelByIndex(0));
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_TRUE(Same(PixelOf(copy, x, y), PixelOf(src, x, y)));
  BaseBitmap* clone = src.GetClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetChannelCount(), 2);
  BaseBitmap::Free(clone);

  // A rectangle reaching the right and bottom edges exactly.
  BaseBitmap region;
  ASSERT_TRUE(src.CopyRegionTo(&region, 2, 1, 3, 3, false));
  EXPECT_EQ(region.GetWidth(), 3);
  EXPECT_EQ(region.GetHeight(), 3);
  EXPECT_TRUE(Same(PixelOf(region, 0, 0), PixelOf(src, 2, 1)));
  EXPECT_TRUE(Same(PixelOf(region, 2, 2), PixelOf(src, 4, 3)));
  ASSERT_NE(region.GetInternalChannel(), nullptr);
  region.GetAlphaPixel(region.GetInternalChannel(), 1, 1, &v);
  EXPECT_EQ(v, 77);
  EXPECT_FALSE(src.CopyRegionTo(&region, 3, 1, 3, 3, false));
  EXPECT_FALSE(src.CopyRegionTo(&region, 2, 2, 3, 3, false));
  // A ready destination must match the size and bring an internal channel.
  BaseBitmap ready;
  ASSERT_EQ(ready.Init(3, 3, 24, 2, 0), 1);
  EXPECT_FALSE(src.CopyRegionTo(&ready, 0, 0, 3, 3, true));
  ready.AddChannel(true);
  EXPECT_TRUE(src.CopyRegionTo(&ready, 0, 0, 3, 3, true));
  EXPECT_FALSE(src.CopyRegionTo(&ready, 0, 0, 2, 2, true));
  BaseBitmap grey;
  ASSERT_EQ(grey.Init(4, 4, 16, 1, 0), 1);
  EXPECT_FALSE(grey.CopyRegionTo(&region, 0, 0, 2, 2, false));
}

// Copies and scalings onto the bitmap itself keep its pixels; a scaling
// into a bitmap without a store leaves it empty; an empty stored copy is no
// failure.
TEST(TesseraBitmap, CopiesOntoItselfKeepThePixels) {
  BaseBitmap src;
  PaintGrid(src, 4, 3);
  BaseBitmap before;
  ASSERT_TRUE(src.CopyTo(&before));
  EXPECT_TRUE(src.CopyTo(&src));
  EXPECT_FALSE(src.CopyRegionTo(&src, 0, 0, 2, 2, false));
  src.ScaleInto(&src, 256, true, false, false);
  src.ScaleInto(&src, 128, true, false, false);
  ASSERT_EQ(src.GetWidth(), 4);
  ASSERT_EQ(src.GetHeight(), 3);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_TRUE(Same(PixelOf(src, x, y), PixelOf(before, x, y)));
  BaseBitmap empty;
  src.ScaleInto(&empty, 128, true, false, false);
  EXPECT_EQ(empty.GetWidth(), 0);
  const uint8_t bytes[] = {1};
  EXPECT_EQ(empty.SetRawData(bytes, 0), 1);
  EXPECT_EQ(empty.GetRawSize(), 0);
  EXPECT_EQ(empty.SetRawData(bytes, -5), 1);
  EXPECT_EQ(empty.GetRawData(), nullptr);
}

TEST(TesseraBitmap, ScalingCopiesAtTheSameSizeAndResamplesOtherwise) {
  BaseBitmap src;
  PaintGrid(src, 4, 4);
  BaseBitmap* ch = src.AddChannel(true);
  src.SetAlphaPixel(ch, 0, 0, 90);

  BaseBitmap same;
  ASSERT_EQ(same.Init(4, 4, 24, 2, 0), 1);
  src.ScaleInto(&same, 256, true, false, false);
  EXPECT_TRUE(Same(PixelOf(same, 3, 2), PixelOf(src, 3, 2)));
  ASSERT_EQ(same.GetChannelCount(), 1);

  // 200 x 100 into 100 x 100. Stretched: each destination pixel takes
  // source column 2x and row y; fitted: rows 0-24 and 75-99 are black and
  // row 25 shows source row 0.
  BaseBitmap big;
  PaintGrid(big, 200, 100);
  BaseBitmap out;
  ASSERT_EQ(out.Init(100, 100, 24, 2, 0), 1);
  big.ScaleInto(&out, 256, false, false, false);
  EXPECT_TRUE(Same(PixelOf(out, 7, 9), PixelOf(big, 14, 9)));
  EXPECT_TRUE(Same(PixelOf(out, 99, 99), PixelOf(big, 198, 99)));
  ASSERT_EQ(out.Init(100, 100, 24, 2, 0), 1);
  out.SetPixel(50, 10, 1, 2, 3);
  big.ScaleInto(&out, 256, false, true, false);
  for (int32_t y : {0, 24, 75, 99}) EXPECT_TRUE(Same(PixelOf(out, 50, y), {0, 0, 0})) << y;
  EXPECT_TRUE(Same(PixelOf(out, 50, 10), {0, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(out, 10, 25), PixelOf(big, 20, 0)));
  EXPECT_TRUE(Same(PixelOf(out, 10, 74), PixelOf(big, 20, 98)));

  // Filtering averages over a block whose size follows the shrink factor.
  BaseBitmap quad, one;
  ASSERT_EQ(quad.Init(2, 2, 24, 2, 0), 1);
  quad.SetPixel(0, 0, 100, 0, 0);
  quad.SetPixel(1, 0, 0, 0, 0);
  quad.SetPixel(0, 1, 3, 0, 0);
  quad.SetPixel(1, 1, 200, 0, 0);
  ASSERT_EQ(one.Init(1, 1, 24, 2, 0), 1);
  // Half the size is level 2: eight samples, those past the edge clamped.
  quad.ScaleInto(&one, 256, true, false, false);
  EXPECT_EQ(PixelOf(one, 0, 0).r, (100 + 0 + 3 + 200 + 0 + 200 + 3 + 200) >> 3);
  quad.ScaleInto(&one, 256, false, false, false);
  EXPECT_EQ(PixelOf(one, 0, 0).r, 100);
  // Two thirds is level 1: a 2 x 2 block, the row below clamped.
  BaseBitmap row3, row2;
  ASSERT_EQ(row3.Init(3, 1, 24, 2, 0), 1);
  row3.SetPixel(0, 0, 100, 0, 0);
  row3.SetPixel(1, 0, 3, 0, 0);
  ASSERT_EQ(row2.Init(2, 1, 24, 2, 0), 1);
  row3.ScaleInto(&row2, 256, true, true, false);
  EXPECT_EQ(PixelOf(row2, 0, 0).r, (100 + 3 + 100 + 3) >> 2);

  // Brightness 512 doubles and clamps at 255; channels follow, and a
  // destination channel where the source has none is removed.
  BaseBitmap half;
  ASSERT_EQ(half.Init(2, 2, 24, 2, 0), 1);
  half.AddChannel(false);
  half.AddChannel(false);
  src.ScaleInto(&half, 512, false, false, false);
  const Rgb s = PixelOf(src, 2, 2), h = PixelOf(half, 1, 1);
  EXPECT_EQ(h.r, std::min(255, s.r * 2));
  EXPECT_EQ(h.g, std::min(255, s.g * 2));
  EXPECT_EQ(half.GetChannelCount(), 1);
  uint16_t a = 0;
  half.GetAlphaPixel(half.GetInternalChannel(), 0, 0, &a);
  EXPECT_EQ(a, 180);  // the alpha doubled too
}

TEST(TesseraBitmapFiles, IdentifyByFirstBytes) {
  BmpLoader bmp;
  JpgLoader jpg;
  const FilePath none;
  Bytes header = BmpHeader(1, 1, 24, 0, {});
  EXPECT_TRUE(bmp.Identify(none, header.data(), 18));
  header[14] = 12;
  EXPECT_FALSE(bmp.Identify(none, header.data(), 18));
  EXPECT_FALSE(bmp.Identify(none, header.data(), 10));
  struct Probe {
    Bytes bytes;
    bool jpeg;
  } probes[] = {
      {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0xFF, 0xDB, 0x00, 0x02, 0xFF, 0xC0, 0, 2}, true},
      {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0x12, 0xDB, 0, 0}, false},  // no marker where stated
      {{0xFF, 0xD8, 0x00, 0x10, 0, 0}, false},
      {{0xFF, 0xD8, 0x12, 0x34, 0x56}, true},  // fewer than four bytes after the start
      {{0xFF, 0xD8, 0xFF, 0xD9, 0x33, 0x44}, true},
      {{0xFF, 0xD9}, false},
  };
  for (const Probe& p : probes) EXPECT_EQ(jpg.Identify(none, p.bytes.data(), int32_t(p.bytes.size())), p.jpeg);
  EXPECT_FALSE(jpg.Identify(none, header.data(), 18));
  EXPECT_EQ(bmp.GetLoaderId(), 1102);
  EXPECT_EQ(jpg.GetLoaderId(), 1104);
  EXPECT_EQ(BmpSaver().GetMaxResolution(), 32000);
  EXPECT_EQ(JpgSaver().GetMaxResolution(), 65000);
}

TEST(TesseraBitmapFiles, BmpWrittenHereReadsInAPackagedImageLibraryAndBack) {
  BaseBitmap b;
  PaintGrid(b, 5, 3);
  const std::string path = TempDir() + "/grid.bmp";
  BaseContainer settings;
  settings.SetInt32(BitmapFormat::kBmpDpi, 300);
  ASSERT_EQ(b.Save(FilePath(path.c_str()), BitmapFormat::kBmp, &settings, 0), 1);
  const Bytes file = ReadFile(path);
  ASSERT_EQ(file.size(), 54u + 3 * 16);  // rows of 15 bytes padded to 16
  EXPECT_EQ(file[28], 24);
  EXPECT_EQ(file[38] | (file[39] << 8), 11808);  // 300 dpi in pixels per metre
  const std::string out = Python(
      "from PIL import Image\nim = Image.open('" + path + "')\n"
      "print(im.format, im.size[0], im.size[1], im.mode)\n"
      "for y in range(3):\n  print(' '.join('%d,%d,%d' % im.getpixel((x, y)) for x in range(5)))\n");
  std::string expected = "BMP 5 3 RGB\n";
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      const Rgb p = PixelOf(b, x, y);
      expected += (x ? " " : "") + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
    }
    expected += "\n";
  }
  EXPECT_EQ(out, expected);
  BaseBitmap back;
  ASSERT_EQ(back.Load(FilePath(path.c_str()), BitmapFormat::kBmp, 0), 1);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_TRUE(Same(PixelOf(back, x, y), PixelOf(b, x, y)));
  // A 3 x 2 picture: rows of 9 bytes and 3 zeros, 78 bytes, 72 dpi default.
  BaseBitmap small;
  PaintGrid(small, 3, 2);
  ASSERT_EQ(small.Save(FilePath(path.c_str()), BitmapFormat::kBmp, nullptr, 0), 1);
  const Bytes plain = ReadFile(path);
  ASSERT_EQ(plain.size(), 78u);
  EXPECT_EQ(plain[2], 78);
  EXPECT_EQ(plain[38] | (plain[39] << 8), 2833);  // 72 x 11808 / 300, in whole numbers
  EXPECT_EQ(plain[54 + 9] | plain[54 + 10] | plain[54 + 11], 0);
  // A 16-bit picture is dithered down to 8 bits on the way out.
  BaseBitmap deep;
  ASSERT_EQ(deep.Init(2, 1, 48, 2, 0), 1);
  const uint16_t values[6] = {uint16_t(100 * 257 + 200), 0, 0, uint16_t(100 * 257 + 200), 0, 0};
  ASSERT_TRUE(deep.SetPixelRun(0, 0, 2, values, 6, ColorMode::kRgb16, 0));
  ASSERT_EQ(deep.Save(FilePath(path.c_str()), BitmapFormat::kBmp, nullptr, 0), 1);
  const Bytes dithered = ReadFile(path);
  EXPECT_EQ(dithered[54 + 2], 101);  // red of pixel 0: column 0, threshold 1/64
  EXPECT_EQ(dithered[54 + 5], 101);  // pixel 1 red sits at column 1 + 0... dithered as well

  BaseBitmap tooWide;
  ASSERT_EQ(tooWide.Init(32001, 1, 24, 2, 0), 1);
  const std::string never = TempDir() + "/never.bmp";
  EXPECT_EQ(tooWide.Save(FilePath(never.c_str()), BitmapFormat::kBmp, nullptr, 0), -7);
  EXPECT_TRUE(ReadFile(never).empty());
  EXPECT_EQ(b.Save(FilePath((TempDir() + "/no/such/dir/x.bmp").c_str()), BitmapFormat::kBmp, nullptr, 0), -4);
  EXPECT_EQ(b.Save(FilePath(path.c_str()), 1103, nullptr, 0), -3);
  EXPECT_EQ(b.Load(FilePath(path.c_str()), 1103, 0), -3);
}

TEST(TesseraBitmapFiles, BmpRowsAlphaAndWhatIsRefused) {
  const std::string dir = TempDir();
  const std::string out = Python(
      "from PIL import Image\n"
      "im = Image.new('RGBA', (3, 2))\n"
      "im.putdata([(255,0,0,10),(0,255,0,20),(0,0,255,30),(1,2,3,40),(4,5,6,50),(7,8,9,60)])\n"
      "im.save('" + dir + "/alpha.bmp')\n"
      "Image.open('" + dir + "/alpha.bmp').convert('RGB').save('" + dir + "/rgb.bmp')\n"
      "print('ok')\n");
  ASSERT_EQ(out, "ok\n");
  BaseBitmap a;
  ASSERT_EQ(a.Load(FilePath((dir + "/alpha.bmp").c_str()), BitmapFormat::kBmp, 0), 1);
  EXPECT_EQ(a.GetDepth(), 24);
  EXPECT_TRUE(Same(PixelOf(a, 0, 0), {255, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(a, 2, 1), {7, 8, 9}));
  ASSERT_EQ(a.GetChannelCount(), 1);
  uint16_t v = 0;
  a.GetAlphaPixel(a.GetInternalChannel(), 1, 1, &v);
  EXPECT_EQ(v, 50);

  // A hand-made 32-bit pixel B, G, R, A = 10, 20, 30, 40.
  Bytes one = BmpHeader(1, 1, 32, 0, {});
  for (uint8_t c : {10, 20, 30, 40}) one.push_back(c);
  BaseBitmap px;
  ASSERT_EQ(LoadBytes(px, one, BitmapFormat::kBmp), 1);
  EXPECT_TRUE(Same(PixelOf(px, 0, 0), {30, 20, 10}));
  px.GetAlphaPixel(px.GetInternalChannel(), 0, 0, &v);
  EXPECT_EQ(v, 40);
  // The file's alpha is the internal channel: one added later as internal
  // does not take its place.
  BaseBitmap* fileAlpha = px.GetChannelByIndex(0);
  BaseBitmap* later = px.AddChannel(true);
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(px.GetInternalChannel(), fileAlpha);

  // The pixels start where the header's data offset says, past any gap.
  Bytes gap = BmpHeader(1, 1, 24, 0, {});
  Put32(gap, 10, 58);
  for (uint8_t c : {0xEE, 0xEE, 0xEE, 0xEE, 10, 20, 30, 0}) gap.push_back(c);
  BaseBitmap past;
  ASSERT_EQ(LoadBytes(past, gap, BitmapFormat::kBmp), 1);
  EXPECT_TRUE(Same(PixelOf(past, 0, 0), {30, 20, 10}));

  // Height 2: the first file row is row 1; height -2: it is row 0.
  Bytes up = ReadFile(dir + "/rgb.bmp");
  ASSERT_GE(up.size(), 54u + 24);
  BaseBitmap bu;
  ASSERT_EQ(LoadBytes(bu, up, BitmapFormat::kBmp), 1);
  EXPECT_TRUE(Same(PixelOf(bu, 0, 0), {255, 0, 0}));
  const size_t offset = up[10] | (up[11] << 8);
  Bytes down = up;
  Put32(down, 22, -2);
  BaseBitmap bd;
  ASSERT_EQ(LoadBytes(bd, down, BitmapFormat::kBmp), 1);
  EXPECT_TRUE(Same(PixelOf(bd, 0, 0), {1, 2, 3}));  // the file's first row
  EXPECT_TRUE(Same(PixelOf(bd, 0, 1), {255, 0, 0}));
  EXPECT_EQ(up[offset], 3);  // the file's first row is the picture's bottom

  // Run-length compression at these depths is read but not decoded: black.
  Bytes runs = BmpHeader(2, 1, 24, 1, {});
  Put32(runs, 34, 8);
  for (int i = 0; i < 8; ++i) runs.push_back(0x77);
  Put32(runs, 2, int32_t(runs.size()));
  BaseBitmap black;
  ASSERT_EQ(LoadBytes(black, runs, BitmapFormat::kBmp), 1);
  EXPECT_TRUE(Same(PixelOf(black, 1, 0), {0, 0, 0}));

  Bytes v4 = BmpHeader(1, 1, 24, 0, {});
  Put32(v4, 14, 108);
  Bytes eight = BmpHeader(1, 1, 8, 0, {});
  Bytes sixteen = BmpHeader(1, 1, 16, 0, {});
  Bytes bitfields = BmpHeader(1, 1, 32, 3, {});
  Bytes badSig = BmpHeader(1, 1, 24, 0, {});
  badSig[0] = 'X';
  Bytes negative = BmpHeader(-2, 1, 24, 0, {});
  negative.resize(negative.size() + 8);
  Bytes cut = up;
  cut.resize(cut.size() - 5);
  // A compressed block whose declared size (and file size) runs past the
  // file's end cannot be read.
  Bytes shortRuns = runs;
  Put32(shortRuns, 34, 12);
  Put32(shortRuns, 2, int32_t(runs.size()) + 4);
  Bytes runsAtEnd = runs;
  Put32(runsAtEnd, 34, 9);
  // A header claiming 30000 x 30000 pixels over a few bytes gets no bitmap.
  Bytes claims = BmpHeader(30000, 30000, 24, 0, {});
  claims.resize(claims.size() + 64);
  // Files that end inside their headers: what is missing reads as zeros, so
  // a file cut before its depth is one this loader does not take, while one
  // cut only in the last header fields gets its bitmap and then a read error.
  const Bytes whole = BmpHeader(2, 2, 24, 0, {});
  const Bytes cutFileHeader(whole.begin(), whole.begin() + 8), cutBeforeDepth(whole.begin(), whole.begin() + 20),
      cutInfoTail(whole.begin(), whole.begin() + 50);
  struct Bad {
    const char* what;
    Bytes bytes;
    int32_t result;
    bool initialised;
  } bad[] = {{"header 108", v4, -2, false},      {"8 bits", eight, -2, false},
             {"16 bits", sixteen, -2, false},    {"compression 3", bitfields, -2, false},
             {"signature", badSig, -2, false},   {"negative width", negative, -3, true},
             {"cut rows", cut, -4, true},        {"claims far more", claims, -3, false},
             {"compressed block past the end", shortRuns, -3, true},
             {"compressed block held to the file size", runsAtEnd, 1, true},
             {"cut in the file header", cutFileHeader, -2, false},
             {"cut before the depth", cutBeforeDepth, -2, false},
             {"cut in the last header fields", cutInfoTail, -4, true}};
  for (const Bad& c : bad) {
    BaseBitmap x;
    EXPECT_EQ(LoadBytes(x, c.bytes, BitmapFormat::kBmp), c.result) << c.what;
    EXPECT_EQ(x.HasStore(), c.initialised) << c.what;
  }
  // What the cut file held before its end is there; the rest is black.
  BaseBitmap partial;
  LoadBytes(partial, cut, BitmapFormat::kBmp);
  EXPECT_TRUE(Same(PixelOf(partial, 0, 1), {1, 2, 3}));
  EXPECT_TRUE(Same(PixelOf(partial, 2, 0), {0, 0, 0}));
  BaseBitmap missing;
  EXPECT_EQ(missing.Load(FilePath((dir + "/missing.bmp").c_str()), BitmapFormat::kBmp, 0), -1);
}

TEST(TesseraBitmapFiles, JpegGreyColourQualityAndLimits) {
  const std::string dir = TempDir();
  const std::string out = Python(
      "from PIL import Image\n"
      "Image.new('L', (6, 4), 90).save('" + dir + "/grey.jpg', quality=100)\n"
      "Image.new('CMYK', (6, 4), (0, 50, 100, 0)).save('" + dir + "/cmyk.jpg')\n"
      "print('ok')\n");
  ASSERT_EQ(out, "ok\n");
  BaseBitmap g;
  ASSERT_EQ(g.Load(FilePath((dir + "/grey.jpg").c_str()), BitmapFormat::kJpeg, 0), 1);
  EXPECT_EQ(g.GetColorMode(), 2);
  EXPECT_EQ(g.GetDepth(), 8);
  EXPECT_NEAR(PixelOf(g, 5, 3).r, 90, 1);
  // Four components are refused and leave the bitmap as it was.
  BaseBitmap c;
  PaintGrid(c, 2, 2);
  EXPECT_EQ(c.Load(FilePath((dir + "/cmyk.jpg").c_str()), BitmapFormat::kJpeg, 0), -2);
  EXPECT_EQ(c.GetWidth(), 2);
  EXPECT_EQ(c.Load(FilePath((dir + "/none.jpg").c_str()), BitmapFormat::kJpeg, 0), -1);

  // The saver's grey flag, and its default quality of 95.
  BaseBitmap b;
  PaintGrid(b, 16, 16);
  const std::string greyPath = dir + "/saved-grey.jpg";
  ASSERT_EQ(b.Save(FilePath(greyPath.c_str()), BitmapFormat::kJpeg, nullptr, BitmapFormat::kSaveGrey), 1);
  EXPECT_EQ(Python("from PIL import Image\nprint(Image.open('" + greyPath + "').mode)\n"), "L\n");
  BaseContainer q95, q100;
  q95.SetInt32(BitmapFormat::kJpegQuality, 95);
  q100.SetInt32(BitmapFormat::kJpegQuality, 100);
  const std::string d = dir + "/d.jpg", e = dir + "/e.jpg", f = dir + "/f.jpg";
  ASSERT_EQ(b.Save(FilePath(d.c_str()), BitmapFormat::kJpeg, nullptr, 0), 1);
  ASSERT_EQ(b.Save(FilePath(e.c_str()), BitmapFormat::kJpeg, &q95, 0), 1);
  ASSERT_EQ(b.Save(FilePath(f.c_str()), BitmapFormat::kJpeg, &q100, 0), 1);
  EXPECT_EQ(ReadFile(d), ReadFile(e));
  EXPECT_NE(ReadFile(d), ReadFile(f));
  EXPECT_EQ(Python("from PIL import Image\nim = Image.open('" + d + "')\nprint(im.mode, im.size)\n"), "RGB (16, 16)\n");
  // A file cut short inside its scan still decodes: the decoder ends it.
  Bytes whole = ReadFile(f);
  size_t scan = 0;
  for (size_t i = 0; i + 1 < whole.size(); ++i)
    if (whole[i] == 0xFF && whole[i + 1] == 0xDA) scan = i;
  ASSERT_GT(scan, 0u);
  whole.resize(scan + (whole.size() - scan) / 2);
  BaseBitmap shortened;
  EXPECT_EQ(LoadBytes(shortened, whole, BitmapFormat::kJpeg), 1);
  EXPECT_EQ(shortened.GetWidth(), 16);

  BaseBitmap wide;
  ASSERT_EQ(wide.Init(1, 65001, 24, 2, 0), 1);
  EXPECT_EQ(wide.Save(FilePath(d.c_str()), BitmapFormat::kJpeg, nullptr, 0), -7);
  EXPECT_EQ(b.Save(FilePath((dir + "/no/such/x.jpg").c_str()), BitmapFormat::kJpeg, nullptr, 0), -4);
}

TEST(TesseraBitmapFiles, ImageValuesOnTheStream) {
  BaseBitmap picture, raw, none;
  PaintGrid(picture, 3, 2);
  const uint8_t bytes[3] = {7, 8, 9};
  ASSERT_EQ(raw.SetRawData(bytes, 3), 1);
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  HyperFile out;
  ASSERT_TRUE(out.Open(0, path, kFileWrite));
  ASSERT_TRUE(out.WriteImage(&picture, BitmapFormat::kBmp, nullptr, 24));
  ASSERT_TRUE(out.WriteImage(&raw, BitmapFormat::kBmp, nullptr, 24));
  ASSERT_TRUE(out.WriteImage(&none, BitmapFormat::kBmp, nullptr, 24));
  ASSERT_TRUE(out.WriteImage(static_cast<const BaseBitmap*>(nullptr), BitmapFormat::kBmp, nullptr, 24));
  out.Close();
  const uint8_t* data = nullptr;
  int64_t size = 0;
  ASSERT_TRUE(memory.JoinBlocks(&data, &size));
  FilePath in;
  in.AttachReadMemory(data, size);
  HyperFile hf;
  ASSERT_TRUE(hf.Open(0, in, kFileRead));
  // A picture arrives as its saved file; stored bytes as they were; the
  // empty values leave the bitmap alone.
  BaseBitmap a, b, c;
  ASSERT_TRUE(hf.ReadImage(&a));
  ASSERT_EQ(a.GetRawSize(), 78);
  EXPECT_EQ(a.GetRawData()[0], 'B');
  FilePath saved;
  saved.AttachReadMemory(a.GetRawData(), a.GetRawSize());
  BaseBitmap decoded;
  ASSERT_EQ(decoded.Load(saved, BitmapFormat::kBmp, 0), 1);
  EXPECT_TRUE(Same(PixelOf(decoded, 2, 1), PixelOf(picture, 2, 1)));
  ASSERT_TRUE(hf.ReadImage(&b));
  EXPECT_EQ(b.GetRawSize(), 3);
  PaintGrid(c, 1, 1);
  ASSERT_TRUE(hf.ReadImage(&c));
  EXPECT_TRUE(c.HasStore());
  ASSERT_TRUE(hf.ReadImage(&c));
  EXPECT_TRUE(c.HasStore());
  EXPECT_EQ(hf.GetError(), 0);
}

// Previews are written with a bit depth of 24: they stay in colour.
TEST(TesseraBitmapFiles, ImageValuesKeepTheirColourAtTheirBitDepth) {
  BaseBitmap red;
  ASSERT_EQ(red.Init(8, 8, 24, 2, 0), 1);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) red.SetPixel(x, y, 255, 0, 0);
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  HyperFile out;
  ASSERT_TRUE(out.Open(0, path, kFileWrite));
  ASSERT_TRUE(out.WriteImage(&red, BitmapFormat::kJpeg, nullptr, 24));
  out.Close();
  const uint8_t* data = nullptr;
  int64_t size = 0;
  ASSERT_TRUE(memory.JoinBlocks(&data, &size));
  FilePath in;
  in.AttachReadMemory(data, size);
  HyperFile hf;
  ASSERT_TRUE(hf.Open(0, in, kFileRead));
  BaseBitmap back;
  ASSERT_TRUE(hf.ReadImage(&back));
  FilePath saved;
  saved.AttachReadMemory(back.GetRawData(), back.GetRawSize());
  BaseBitmap decoded;
  ASSERT_EQ(decoded.Load(saved, BitmapFormat::kJpeg, 0), 1);
  const Rgb p = PixelOf(decoded, 4, 4);
  EXPECT_GT(p.r, 200);
  EXPECT_LT(p.g, 60);
  EXPECT_LT(p.b, 60);
}

TEST(TesseraBitmapFiles, BmpAgainstTwoPackagedConverters) {
  const std::string dir = TempDir();
  // A 5 x 3 picture as a binary PPM, the peers' common ground.
  BaseBitmap b;
  PaintGrid(b, 5, 3);
  Bytes ppm = {'P', '6', '\n', '5', ' ', '3', '\n', '2', '5', '5', '\n'};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const Rgb p = PixelOf(b, x, y);
      ppm.push_back(uint8_t(p.r));
      ppm.push_back(uint8_t(p.g));
      ppm.push_back(uint8_t(p.b));
    }
  WriteFile(dir + "/grid.ppm", ppm);
  // Ours, read by both peers, gives the same pixels.
  ASSERT_EQ(b.Save(FilePath((dir + "/ours.bmp").c_str()), BitmapFormat::kBmp, nullptr, 0), 1);
  RunCommand("bmptopnm '" + dir + "/ours.bmp' > '" + dir + "/netpbm.ppm' 2>/dev/null");
  RunCommand("/usr/bin/convert '" + dir + "/ours.bmp' '" + dir + "/magick.ppm'");
  EXPECT_EQ(ReadFile(dir + "/netpbm.ppm"), ppm);
  EXPECT_EQ(ReadFile(dir + "/magick.ppm"), ppm);
  // Theirs, read here.
  RunCommand("ppmtobmp -bpp=24 '" + dir + "/grid.ppm' > '" + dir + "/netpbm.bmp' 2>/dev/null");
  RunCommand("/usr/bin/convert '" + dir + "/grid.ppm' 'BMP3:" + dir + "/magick.bmp'");
  for (const char* name : {"/netpbm.bmp", "/magick.bmp"}) {
    BaseBitmap theirs;
    ASSERT_EQ(theirs.Load(FilePath((dir + name).c_str()), BitmapFormat::kBmp, 0), 1) << name;
    ASSERT_EQ(theirs.GetWidth(), 5) << name;
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x) EXPECT_TRUE(Same(PixelOf(theirs, x, y), PixelOf(b, x, y))) << name << x << y;
  }
}

TEST(TesseraBitmapFiles, JpegFromAPackagedEncoderWithinAMeanErrorOfItsSource) {
  const std::string dir = TempDir();
  const std::string out = Python(
      "from PIL import Image\n"
      "im = Image.new('RGB', (32, 32))\n"
      "im.putdata([(x * 8, y * 8, 128) for y in range(32) for x in range(32)])\n"
      "im.save('" + dir + "/smooth.jpg', quality=92)\n"
      "print('ok')\n");
  ASSERT_EQ(out, "ok\n");
  BaseBitmap theirs;
  ASSERT_EQ(theirs.Load(FilePath((dir + "/smooth.jpg").c_str()), BitmapFormat::kJpeg, 0), 1);
  ASSERT_EQ(theirs.GetColorMode(), 4);
  double sum = 0;
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      const Rgb p = PixelOf(theirs, x, y);
      sum += std::abs(p.r - x * 8) + std::abs(p.g - y * 8) + std::abs(p.b - 128);
    }
  EXPECT_LT(sum / (32 * 32 * 3), 2.0);
}
