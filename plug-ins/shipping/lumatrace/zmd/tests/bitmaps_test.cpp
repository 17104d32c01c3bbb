// Bitmaps: pixel stores and their layouts, channels, runs, copies, regions
// and scaling; the BMP and JPEG readers and writers checked against Pillow.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tessera/BaseBitmap.h"
#include "tessera/BaseContainer.h"
#include "tessera/DrawPort.h"
#include "tessera/FilePath.h"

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

std::string Run(const std::string& command) {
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
  return Run("/usr/bin/python3 '" + file + "' 2>&1");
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
    int32_t mode, bits, width, rowBytes;
    bool made;
  } cases[] = {
      {1, 8, 3, 4, true},   {1, 16, 3, 8, true},  {1, 32, 3, 12, true}, {1, 24, 3, 0, false},
      {2, 24, 3, 12, true}, {2, 32, 3, 12, true}, {2, 48, 3, 20, true}, {2, 96, 3, 36, true},
  };
  for (const Case& c : cases) {
    DrawPort* p = DrawPort::Create(c.mode, c.bits, 0);
    ASSERT_EQ(p != nullptr, c.made) << c.mode << "/" << c.bits;
    if (!p) continue;
    ASSERT_EQ(p->Init(c.width, 2), 1);
    EXPECT_EQ(p->bytesPerRow, c.rowBytes) << c.bits;
    DeleteObj(p);
  }
  // Another colour depth becomes 24 bits; mode 4 is kept as 2; mode 3 makes
  // a store that refuses to allocate.
  DrawPort* p = DrawPort::Create(4, 16, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->bits, 24);
  EXPECT_EQ(p->mode, 2);
  DeleteObj(p);
  p = DrawPort::Create(3, 24, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Init(2, 2), -3);
  DeleteObj(p);

  // Rows are stored bottom-up: the top row lives at the end of the buffer.
  BaseBitmap b;
  ASSERT_EQ(b.Init(2, 3, 24, 2, 0), 1);
  b.SetPixel(1, 0, 10, 20, 30);
  const DrawPort* s = b.GetStore();
  const uint8_t* top = s->buffer + 2 * s->bytesPerRow + 3;
  EXPECT_EQ(top[0], 10);
  EXPECT_EQ(top[1], 20);
  EXPECT_EQ(top[2], 30);
  EXPECT_EQ(b.GetDepth(), 24);
  EXPECT_EQ(b.InitWithFlags(2, 2, 8, 1), 1);
  EXPECT_EQ(b.GetColorMode(), 2);
}

TEST(TesseraBitmap, PixelRunsConvertLayoutsAndKeepTheirBounds) {
  BaseBitmap b;
  ASSERT_EQ(b.Init(4, 2, 24, 2, 0), 1);
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  // The last column may be the run's end; one past it refuses the run.
  EXPECT_TRUE(b.SetPixelRun(0, 1, 4, rgb, 3, PixelLayout::kRgb8, 0));
  EXPECT_FALSE(b.SetPixelRun(1, 1, 4, rgb, 3, PixelLayout::kRgb8, 0));
  EXPECT_FALSE(b.SetPixelRun(0, 2, 1, rgb, 3, PixelLayout::kRgb8, 0));
  EXPECT_FALSE(b.SetPixelRun(0, 0, 0, rgb, 3, PixelLayout::kRgb8, 0));
  EXPECT_TRUE(Same(PixelOf(b, 1, 1), {0, 255, 0}));
  EXPECT_TRUE(Same(PixelOf(b, 3, 1), {9, 9, 9}));
  EXPECT_TRUE(Same(PixelOf(b, 0, 0), {0, 0, 0}));

  // Read back as grey (Rec. 601 weights) and as 16-bit components, with a
  // buffer step larger than a pixel.
  uint8_t grey[4] = {7, 7, 7, 7};
  b.GetPixelRun(0, 1, 3, grey, 1, PixelLayout::kGrey8, 0);
  EXPECT_EQ(grey[0], 76);
  EXPECT_EQ(grey[1], 150);
  EXPECT_EQ(grey[2], 29);
  EXPECT_EQ(grey[3], 7);
  uint16_t wide[8] = {};
  b.GetPixelRun(0, 1, 2, wide, 8, PixelLayout::kRgb16, 0);
  EXPECT_EQ(wide[0], 65535);
  EXPECT_EQ(wide[1], 0);
  EXPECT_EQ(wide[4], 0);
  EXPECT_EQ(wide[5], 65535);
  // A run out of range leaves the buffer alone.
  uint8_t untouched[3] = {1, 2, 3};
  b.GetPixelRun(2, 0, 3, untouched, 3, PixelLayout::kRgb8, 0);
  EXPECT_EQ(untouched[0], 1);

  // 16-bit and float stores take their own ranges and give vectors of 0 to 1.
  BaseBitmap deep;
  ASSERT_EQ(deep.Init(1, 1, 48, 2, 0), 1);
  const uint8_t full[3] = {255, 128, 0};
  ASSERT_TRUE(deep.SetPixelRun(0, 0, 1, full, 3, PixelLayout::kRgb8, 0));
  EXPECT_TRUE(Same(PixelOf(deep, 0, 0), {65535, 32896, 0}));
  BaseBitmap real;
  ASSERT_EQ(real.Init(1, 1, 96, 2, 0), 1);
  real.SetPixel(0, 0, 255, 51, 0);
  const Vector v = real.GetPixelVector(0, 0);
  EXPECT_NEAR(v.x, 1.0, 1e-6);
  EXPECT_NEAR(v.y, 0.2, 1e-6);
  EXPECT_EQ(real.GetPixelVector(1, 0).x, 0.0);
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

TEST(TesseraBitmap, ScalingCopiesAtTheSameSizeAndResamplesOtherwise) {
  BaseBitmap src;
  PaintGrid(src, 4, 4);
  BaseBitmap* ch = src.AddChannel(true);
  src.SetAlphaPixel(ch, 1, 1, 90);

  BaseBitmap same;
  ASSERT_EQ(same.Init(4, 4, 24, 2, 0), 1);
  src.ScaleInto(&same, 256, true, false, false);
  EXPECT_TRUE(Same(PixelOf(same, 3, 2), PixelOf(src, 3, 2)));
  ASSERT_EQ(same.GetChannelCount(), 1);

  // A third of the size without smoothing takes the centre pixel of each
  // 3 x 3 block; intensity 128 halves it.
  BaseBitmap big6;
  PaintGrid(big6, 6, 6);
  big6.AddChannel(true);
  BaseBitmap half;
  ASSERT_EQ(half.Init(2, 2, 24, 2, 0), 1);
  half.AddChannel(false);
  half.AddChannel(false);  // slot 1: the source has none there, so it goes
  big6.ScaleInto(&half, 128, false, false, false);
  const Rgb s = PixelOf(big6, 4, 4), h = PixelOf(half, 1, 1);
  EXPECT_EQ(h.r, (s.r + 1) / 2);
  EXPECT_EQ(h.g, (s.g + 1) / 2);
  EXPECT_EQ(half.GetChannelCount(), 1);
  // Fitting a 4 x 2 picture into 4 x 4 centres it between black bands.
  BaseBitmap wide;
  PaintGrid(wide, 4, 2);
  BaseBitmap square;
  ASSERT_EQ(square.Init(4, 4, 24, 2, 0), 1);
  square.SetPixel(0, 0, 50, 50, 50);
  wide.ScaleInto(&square, 256, false, true, false);
  EXPECT_TRUE(Same(PixelOf(square, 0, 0), {0, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(square, 3, 3), {0, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(square, 2, 1), PixelOf(wide, 2, 0)));
  EXPECT_TRUE(Same(PixelOf(square, 2, 2), PixelOf(wide, 2, 1)));
  // A smooth upscale of a flat picture stays flat.
  BaseBitmap flat, big;
  ASSERT_EQ(flat.Init(2, 2, 24, 2, 0), 1);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 2; ++x) flat.SetPixel(x, y, 100, 150, 200);
  ASSERT_EQ(big.Init(7, 5, 24, 2, 0), 1);
  flat.ScaleInto(&big, 256, true, false, false);
  EXPECT_TRUE(Same(PixelOf(big, 6, 4), {100, 150, 200}));
  EXPECT_TRUE(Same(PixelOf(big, 3, 2), {100, 150, 200}));
}

TEST(TesseraBitmapFiles, IdentifyByFirstBytes) {
  BmpLoader bmp;
  JpgLoader jpg;
  const FilePath none;
  Bytes header = BmpHeader(1, 1, 24, 0, {});
  EXPECT_TRUE(bmp.Identify(none, header.data(), 18));
  header[14] = 108;
  EXPECT_FALSE(bmp.Identify(none, header.data(), 18));
  EXPECT_FALSE(bmp.Identify(none, header.data(), 10));
  const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0xFF, 0xDB, 0x00, 0x02, 0xFF, 0xC0};
  EXPECT_TRUE(jpg.Identify(none, jpeg, sizeof jpeg));
  const uint8_t broken[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0x12, 0xDB};
  EXPECT_FALSE(jpg.Identify(none, broken, sizeof broken));
  const uint8_t ended[] = {0xFF, 0xD8, 0xFF, 0xD9, 0x33};
  EXPECT_TRUE(jpg.Identify(none, ended, sizeof ended));
  EXPECT_FALSE(jpg.Identify(none, header.data(), 18));
  EXPECT_EQ(bmp.GetLoaderId(), 1102);
  EXPECT_EQ(jpg.GetLoaderId(), 1104);
  EXPECT_EQ(BmpSaver().GetMaxResolution(), 32000);
  EXPECT_EQ(JpgSaver().GetMaxResolution(), 65000);
}

TEST(TesseraBitmapFiles, BmpWrittenHereReadsInPillowAndBack) {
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
  // The default resolution is 72 dpi.
  ASSERT_EQ(b.Save(FilePath(path.c_str()), BitmapFormat::kBmp, nullptr, 0), 1);
  const Bytes plain = ReadFile(path);
  EXPECT_EQ(plain[38] | (plain[39] << 8), 2833);  // 72 x 11808 / 300, in whole numbers
  BaseBitmap tooWide;
  ASSERT_EQ(tooWide.Init(32001, 1, 24, 2, 0), 1);
  EXPECT_EQ(tooWide.Save(FilePath(path.c_str()), BitmapFormat::kBmp, nullptr, 0), -7);
  EXPECT_EQ(b.Save(FilePath((TempDir() + "/no/such/dir/x.bmp").c_str()), BitmapFormat::kBmp, nullptr, 0), -4);
  EXPECT_EQ(b.Save(FilePath(path.c_str()), 1103, nullptr, 0), -3);
}

TEST(TesseraBitmapFiles, BmpFromPillowWithAlphaTopDownAndRunLength) {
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
  BaseBitmap rgb;
  ASSERT_EQ(rgb.Load(FilePath((dir + "/rgb.bmp").c_str()), BitmapFormat::kBmp, 0), 1);
  EXPECT_TRUE(Same(PixelOf(rgb, 1, 0), {0, 255, 0}));
  EXPECT_EQ(rgb.GetChannelCount(), 0);

  // The same file stored top-down: negative height, rows in reading order.
  Bytes down = ReadFile(dir + "/rgb.bmp");
  ASSERT_GE(down.size(), 54u + 24);
  const size_t offset = down[10] | (down[11] << 8);
  Put32(down, 22, -2);
  Bytes rows(down.begin() + offset, down.begin() + offset + 24);
  std::copy(rows.begin() + 12, rows.begin() + 24, down.begin() + offset);
  std::copy(rows.begin(), rows.begin() + 12, down.begin() + offset + 12);
  BaseBitmap td;
  ASSERT_EQ(LoadBytes(td, down, BitmapFormat::kBmp), 1);
  EXPECT_TRUE(Same(PixelOf(td, 0, 0), {255, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(td, 2, 1), {7, 8, 9}));

  // Run-length, 8 bits: bottom row "2 x colour 1, literal 0 2 2, 1 x colour
  // 1"; top row "3 x colour 2, 3 x colour 0"; read by Pillow too (whose reader here
  // mistakes the move escape, so the move is checked on 4 bits below).
  const Bytes palette = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};  // BGRx: black, red, green
  Bytes rle8 = BmpHeader(6, 2, 8, 1, palette);
  const Bytes runs8 = {2, 1, 0, 3, 0, 2, 2, 0, 1, 1, 0, 0, 3, 2, 3, 0, 0, 1};
  rle8.insert(rle8.end(), runs8.begin(), runs8.end());
  Put32(rle8, 2, int32_t(rle8.size()));
  WriteFile(dir + "/rle8.bmp", rle8);
  BaseBitmap r8;
  ASSERT_EQ(r8.Load(FilePath((dir + "/rle8.bmp").c_str()), BitmapFormat::kBmp, 0), 1);
  const std::string pil = Python(
      "from PIL import Image\nim = Image.open('" + dir + "/rle8.bmp').convert('RGB')\n"
      "print(' '.join('%d,%d,%d' % im.getpixel((x, y)) for y in range(2) for x in range(6)))\n");
  std::string ours;
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 6; ++x) {
      const Rgb p = PixelOf(r8, x, y);
      ours += (ours.empty() ? "" : " ") + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
    }
  EXPECT_EQ(ours + "\n", pil);
  EXPECT_TRUE(Same(PixelOf(r8, 0, 1), {255, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(r8, 2, 0), {0, 255, 0}));
  EXPECT_TRUE(Same(PixelOf(r8, 2, 1), {0, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(r8, 4, 1), {0, 255, 0}));
  EXPECT_TRUE(Same(PixelOf(r8, 5, 1), {255, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(r8, 3, 0), {0, 0, 0}));

  // Run-length, 4 bits: one row "2 pixels alternating 1, 2, move right 1,
  // 1 pixel of 1".
  Bytes rle4 = BmpHeader(4, 1, 4, 2, palette);
  const Bytes runs4 = {2, 0x12, 0, 2, 1, 0, 1, 0x10, 0, 1};
  rle4.insert(rle4.end(), runs4.begin(), runs4.end());
  BaseBitmap r4;
  ASSERT_EQ(LoadBytes(r4, rle4, BitmapFormat::kBmp), 1);
  EXPECT_TRUE(Same(PixelOf(r4, 0, 0), {255, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(r4, 1, 0), {0, 255, 0}));
  EXPECT_TRUE(Same(PixelOf(r4, 2, 0), {0, 0, 0}));
  EXPECT_TRUE(Same(PixelOf(r4, 3, 0), {255, 0, 0}));

  // What is refused, and with which answer.
  Bytes badSig = rle4;
  badSig[0] = 'X';
  Bytes bitfields = BmpHeader(1, 1, 32, 3, {});
  bitfields.resize(bitfields.size() + 4);
  Bytes rle24 = BmpHeader(1, 1, 24, 1, {});
  Bytes cut = ReadFile(dir + "/rgb.bmp");
  cut.resize(cut.size() - 5);
  Bytes rleCut = rle8;
  rleCut.resize(rleCut.size() - 2);  // no end-of-picture marker
  Bytes huge = BmpHeader(200000, 1, 24, 0, {});
  Bytes minHeight = BmpHeader(1, int32_t(0x80000000), 24, 0, {});
  struct Bad {
    const char* what;
    Bytes bytes;
    int32_t result;
  } bad[] = {{"signature", badSig, -2}, {"bit fields", bitfields, -2}, {"24-bit runs", rle24, -2},
             {"cut rows", cut, -4},     {"cut runs", rleCut, -4},       {"huge", huge, -2},
             {"min height", minHeight, -2}};
  for (const Bad& c : bad) {
    BaseBitmap x;
    EXPECT_EQ(LoadBytes(x, c.bytes, BitmapFormat::kBmp), c.result) << c.what;
    EXPECT_FALSE(x.HasStore()) << c.what;
  }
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
  BaseBitmap c;
  EXPECT_EQ(c.Load(FilePath((dir + "/cmyk.jpg").c_str()), BitmapFormat::kJpeg, 0), -2);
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
  BaseBitmap wide;
  ASSERT_EQ(wide.Init(1, 65001, 24, 2, 0), 1);
  EXPECT_EQ(wide.Save(FilePath(d.c_str()), BitmapFormat::kJpeg, nullptr, 0), -7);
  EXPECT_EQ(b.Save(FilePath((dir + "/no/such/x.jpg").c_str()), BitmapFormat::kJpeg, nullptr, 0), -4);
}
