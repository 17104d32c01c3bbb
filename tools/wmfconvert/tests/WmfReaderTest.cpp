// The WMF reader: headers, framing, window mapping, objects, state stack,
// drawing and text records, bitmaps and run-length images.
#include <gtest/gtest.h>

#include <unistd.h>

#include "Bmp.h"
#include "Geometry.h"
#include "TestUtil.h"

using namespace wmfconv;
using namespace wmftest;

namespace {

uint16_t U(int v) { return uint16_t(int16_t(v)); }

Wmf& Pen(Wmf& m, uint16_t style, int16_t w, int16_t h, uint32_t colour) {
  return m.Rec(0x02FA, {style, U(w), U(h), uint16_t(colour), uint16_t(colour >> 16)});
}
Wmf& Brush(Wmf& m, uint16_t style, uint32_t colour, uint16_t hatch = 0) {
  return m.Rec(0x02FC, {style, uint16_t(colour), uint16_t(colour >> 16), hatch});
}
Wmf& Font(Wmf& m, int16_t height, uint16_t weight, const char* face) {
  std::vector<uint16_t> p = {U(height), 0, 0, 0, weight, 0, 0, 0, 0};
  Bytes tail(32, 0);
  std::memcpy(tail.data(), face, std::strlen(face));
  return m.Rec(0x02FB, p, tail);
}
Wmf& Select(Wmf& m, uint16_t n) { return m.Rec(0x012D, {n}); }
Wmf& Rect(Wmf& m, int l, int t, int r, int b) { return m.Rec(0x041B, {U(b), U(r), U(t), U(l)}); }

Bytes Info(int32_t w, int32_t h, uint16_t bits, uint32_t compression = 0, uint32_t image = 0, uint32_t used = 0) {
  Bytes b(40, 0);
  BmpInfoHeader i;
  i.width = w;
  i.height = h;
  i.bits = bits;
  i.compression = compression;
  i.imageSize = image;
  i.used = used;
  PutInfoHeader(b.data(), i);
  return b;
}

}  // namespace

TEST(WmfHeaders, RecognitionAndStatuses) {
  struct Case {
    Bytes data;
    int16_t status;
  } cases[] = {
      {Wmf(false).End().b, 0},
      {Wmf(true, 10, 20, 110, 220).End().b, 0},
      {Wmf(false, 0, 0, 0, 0, 0, 1, 9, 0x0200).End().b, kNotMetafile},
      {Wmf(false, 0, 0, 0, 0, 0, 1, 8).End().b, kNotMetafile},
      // Memory (1) and disk (2) metafiles of the three versions; no other type.
      {Wmf(false, 0, 0, 1000, 1000, 1440, 2).End().b, 0},
      {Wmf(false, 0, 0, 1000, 1000, 1440, 3).End().b, kNotMetafile},
      {Wmf(false, 0, 0, 1000, 1000, 1440, 0).End().b, kNotMetafile},
      {Wmf(false, 0, 0, 1000, 1000, 1440, 2, 9, 0x0100).End().b, 0},
      {Wmf(false, 0, 0, 1000, 1000, 1440, 1, 9, 0x030A).End().b, 0},
      {Wmf(true, 0, 0, 10, 10, 1440, 1, 8).End().b, kNotPict},  // header size behind a valid key
      {Wmf(false).b, kShortData},                              // no end record
      {Bytes{}, kShortData},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    ReadWmf r(cases[i].data);
    EXPECT_EQ(r.status, cases[i].status) << i;
  }
  Bytes swapped = Wmf(true).End().b;
  std::swap(swapped[0], swapped[3]);
  std::swap(swapped[1], swapped[2]);
  EXPECT_FALSE(IsWmfHeader(swapped.data(), swapped.size()));
  ReadWmf r(swapped);
  EXPECT_EQ(r.status, kNotMetafile);
  ReadWmf p(Wmf(true, 10, 20, 110, 220).End().b);
  EXPECT_EQ(gWmf.frameLeft, 10);
  EXPECT_EQ(gWmf.frameBottom, 220);
  EXPECT_EQ(gWmf.refExtX, 100);
  EXPECT_EQ(gWmf.unitsPerInch, 1440);
}

TEST(WmfFraming, ShortRecordsAreRefusedNotLooped) {
  for (uint32_t size : {0u, 1u, 2u}) {
    Wmf m(false);
    m.W32(size).W16(0x041B);
    m.End();
    ReadWmf r(m.b);
    EXPECT_EQ(r.status, kShortData) << size;
  }
  // A record whose handler needs more than it holds is short, too.
  Wmf m(false);
  m.Rec(0x041B, {1, 2});
  m.End();
  ReadWmf r(m.b);
  EXPECT_EQ(r.status, kShortData);
  // A record longer than the file stops with 8 instead of reading on.
  Wmf big(false);
  big.W32(0x7FFFFFFF).W16(0x0325).W16(2);
  ReadWmf b(big.b);
  EXPECT_EQ(b.status, kShortData);
}

TEST(WmfFraming, UnknownRecordsAndEmptyParameters) {
  Wmf m(false);
  m.Rec(0x0548, {1, 2, 3, 4, 5});  // ExtFloodFill: not in the table
  m.Rec(0x001E, {});               // SaveDC of exactly 3 words
  Rect(m, 1, 2, 3, 4);
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.Of(kRectangle).size(), 1u);
  EXPECT_EQ(+r.Of(kRectangle)[0]->left, 1);
  EXPECT_EQ(RecordWords(0x02FB), 28);
  EXPECT_EQ(RecordWords(0x0548), 0);
}

TEST(WmfMapping, WindowOrientationAndScale) {
  Wmf m(false);
  m.Rec(0x020B, {0, 0});             // SetWindowOrg (y, x)
  m.Rec(0x020C, {U(-1000), 1000});   // SetWindowExt y -1000, x 1000
  Rect(m, 100, -100, 200, -300);
  m.Rec(0x020C, {U(-2000), 2000});   // a second extent halves what follows
  Rect(m, 100, -100, 200, -300);
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(gWmf.orientation, 1);
  auto rects = r.Of(kRectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(+rects[0]->left, 100);
  EXPECT_EQ(+rects[0]->top, -300);
  EXPECT_EQ(+rects[0]->bottom, -100);
  EXPECT_EQ(+rects[1]->left, 50);
  EXPECT_EQ(+rects[1]->right, 100);
  EXPECT_EQ(+rects[1]->top, -150);
  // An origin without any extent still moves what follows (unscaled).
  Wmf o(false);
  o.Rec(0x020B, {50, 10});  // SetWindowOrg y 50, x 10
  Rect(o, 100, 100, 200, 300);
  o.End();
  ReadWmf moved(o.b);
  ASSERT_EQ(moved.status, 0);
  auto box = moved.Of(kRectangle);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(+box[0]->left, 90);
  EXPECT_EQ(+box[0]->top, 50);
  EXPECT_EQ(+box[0]->right, 190);
  EXPECT_EQ(+box[0]->bottom, 250);
}

TEST(WmfObjects, PensBrushesFontsAndSlots) {
  Wmf m(false);
  Pen(m, 6, 3, 0, 0x0000FF);       // slot 0: inside-frame becomes solid; height from width
  Brush(m, 2, 0x00FF00, 3);        // slot 1: hatched
  Font(m, 12, 600, "Arial");       // slot 2
  Font(m, 12, 700, "Arial");       // slot 3
  Select(m, 0);
  Select(m, 1);
  Select(m, 2);
  m.Rec(0x0521, {1, 'a', 5, 6});   // TextOut "a" at (6, 5)
  Select(m, 3);
  m.Rec(0x0521, {1, 'b', 5, 6});
  m.Rec(0x01F0, {1});              // delete the brush: a free slot in the middle
  Brush(m, 0, 0x123456);           // lands in slot 1 again
  Select(m, 1);
  Rect(m, 0, 0, 10, 10);
  Select(m, 9);                    // no such object: ignored
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  auto labels = r.Of(kLabel);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->style & 1, 0);  // weight 600 is not bold
  EXPECT_EQ(labels[1]->style & 1, 1);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[0], off::kFontName)), "Arial");
  EXPECT_EQ(labels[0]->style & 0x0F, 0);  // labels carry face bits in the style byte
  auto rects = r.Of(kRectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0]->style, 0);
  EXPECT_EQ(rects[0]->framePenWidth, 3);
  EXPECT_EQ(rects[0]->framePenHeight, 3);
  EXPECT_EQ(rects[0]->penColour, 0x0000FFu);
  EXPECT_EQ(rects[0]->fillStyle, 0x40);
  EXPECT_EQ(rects[0]->fillColour, 0x123456u);
}

TEST(WmfObjects, HatchAndHollowBrushes) {
  Wmf m(false);
  Brush(m, 2, 0x00FF00, 3);
  Select(m, 0);
  Rect(m, 0, 0, 5, 5);
  m.Rec(0x01F9, {0, 0, 0, 0, 0, 0, 0});  // CreatePatternBrush: hollow
  Select(m, 1);
  Rect(m, 0, 0, 5, 5);
  m.End();
  ReadWmf r(m.b);
  auto rects = r.Of(kRectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0]->fillStyle, 0xC3);
  EXPECT_EQ(rects[1]->fillStyle, 0);
}

TEST(WmfState, SaveAndRestore) {
  Wmf m(false);
  Pen(m, 0, 1, 1, 0x0000FF);
  Pen(m, 0, 1, 1, 0x00FF00);
  Select(m, 0);
  m.Rec(0x001E, {});
  m.Rec(0x001E, {});
  Select(m, 1);
  m.Rec(0x0127, {U(-3)});  // pops one state only, whatever the level
  Rect(m, 0, 0, 5, 5);
  m.Rec(0x0127, {U(-1)});
  m.Rec(0x0127, {U(-1)});  // empty stack: nothing
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  auto rects = r.Of(kRectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0]->penColour, 0x0000FFu);
}

TEST(WmfDrawing, LinesPolygonsAndText) {
  Wmf m(false);
  m.Rec(0x0214, {20, 10});                  // MoveTo (10, 20)
  m.Rec(0x0213, {40, 30});                  // LineTo (30, 40)
  m.Rec(0x0324, {0});                       // Polygon of no points: nothing
  m.Rec(0x0324, {3, 0, 0, 10, 0, 10, 10});  // Polygon
  m.Rec(0x0325, {2, 1, 2, 3, 4});           // Polyline
  m.Rec(0x0106, {1});                       // alternate fill
  m.Rec(0x0538, {2, 3, 3, 0, 0, 5, 0, 5, 5, 6, 6, 9, 6, 9, 9});  // PolyPolygon
  Font(m, 10, 400, "Times New Roman");
  Select(m, 0);
  m.Rec(0x012E, {1});                       // update the current position
  m.Rec(0x0521, {1, 'q', 99, 99});          // drawn at the current position (30, 40)
  m.Rec(0x012E, {0});
  // ExtTextOut "abc" with advances 10, 10, 12
  m.Rec(0x0A32, {7, 5, 3, 0, 'a' | 'b' << 8, 'c', 10, 10, 12});
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  auto lines = r.Of(kLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Get<int16_t>(lines[0], off::kLineStart), 10);
  EXPECT_EQ(Get<int16_t>(lines[0], off::kLineEnd + 2), 40);
  auto closed = r.Of(kClosedPolygon);
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(Get<int16_t>(closed[1], off::kPointCount), 6);  // all points of both polygons
  EXPECT_EQ(r.Of(kBeginGroup).size(), 1u);
  EXPECT_EQ(r.Of(kEndGroup).size(), 1u);
  EXPECT_EQ(r.Of(kOpenPolygon).size(), 1u);
  auto labels = r.Of(kLabel);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->anchorX, 30);
  EXPECT_EQ(labels[0]->anchorY, 40);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[1], off::kText)), "abc");
  EXPECT_EQ(Get<uint8_t>(labels[1], off::kHasAdvances), 1);
  EXPECT_EQ(Get<int16_t>(labels[1], off::kCharExtra), 10);  // 32 / 3
  EXPECT_EQ(+labels[1]->right - +labels[1]->left, 32);
}

TEST(WmfDrawing, TextWithoutAFontEndsTheConversion) {
  Wmf m(false);
  m.Rec(0x0521, {1, 'a', 0, 0});
  m.End();
  ReadWmf r(m.b);
  EXPECT_EQ(r.status, kNoMemory);
}

TEST(WmfDrawing, ArcsAndClip) {
  Wmf m(false);
  m.Rec(0x0817, {0, 100, 50, 50, 100, 100, 0, 0});  // Arc: end (100, 0), start (50, 50)
  m.Rec(0x0416, {20, 30, 5, 10});                   // IntersectClipRect
  m.Rec(0x0626, {15, 3, 'x' | 'y' << 8, 'z'});       // comment escape
  m.Rec(0x0626, {16, 0});                           // other escapes are ignored
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  auto arcs = r.Of(kArc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(Get<int16_t>(arcs[0], off::kArcStartX), 50);
  EXPECT_EQ(Get<int16_t>(arcs[0], off::kArcEndX), 100);
  EXPECT_EQ(Get<int32_t>(arcs[0], off::kArcRight), 100);
  EXPECT_EQ(+arcs[0]->left, 50);
  EXPECT_EQ(+arcs[0]->top, 0);
  auto clips = r.Of(kClip);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(+clips[0]->left, 10);
  EXPECT_EQ(+clips[0]->bottom, 20);
  auto comments = r.Of(kComment);
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_EQ(comments[0]->penColour, 3u);
}

namespace {

std::vector<uint16_t> Words(const Bytes& b) {
  std::vector<uint16_t> w((b.size() + 1) / 2);
  std::memcpy(w.data(), b.data(), b.size());
  return w;
}

Wmf& StretchDib(Wmf& m, int16_t dh, int16_t dw, int16_t dy, int16_t dx, const Bytes& dib, int16_t sh, int16_t sw) {
  std::vector<uint16_t> p = {0x0020, 0x00CC, 0, U(sh), U(sw), 0, 0, U(dh), U(dw), U(dy), U(dx)};
  auto w = Words(dib);
  p.insert(p.end(), w.begin(), w.end());
  return m.Rec(0x0F43, p);
}

}  // namespace

TEST(WmfBitmaps, MemoryAndTemporaryFileStorage) {
  Bytes dib8 = Info(4, 2, 8, 0, 0, 2);
  dib8.insert(dib8.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  dib8.insert(dib8.end(), {1, 1, 1, 1, 0, 0, 0, 0});  // rows bottom-up
  Bytes dib24 = Info(2, 1, 24);
  dib24.insert(dib24.end(), {1, 2, 3, 4, 5, 6, 0, 0});
  Wmf m(false);
  StretchDib(m, -2, 4, 10, 0, dib8, 2, 4);  // upside down: rows reversed
  StretchDib(m, 1, 2, 0, 0, dib24, 1, 2);
  m.Rec(0x0940, {0x20, 0xCC, 0, 0, 0, 0, 0, 0, 0});  // DIB BitBlt of 12 words: no bitmap
  m.End();
  ReadWmf* r = new ReadWmf(m.b);
  ASSERT_EQ(r->status, 0);
  auto bm = r->Of(kBitmap);
  ASSERT_EQ(bm.size(), 2u);
  EXPECT_EQ(bm[0]->style, kStorageMemory);
  EXPECT_LT(+bm[0]->top, +bm[0]->bottom);
  // The box ends one short of x + width and y + height: (0, 10) - (3, 7), ordered.
  EXPECT_EQ(+bm[0]->left, 0);
  EXPECT_EQ(+bm[0]->right, 3);
  EXPECT_EQ(+bm[0]->top, 7);
  EXPECT_EQ(+bm[0]->bottom, 10);
  EXPECT_EQ(+bm[1]->right, 1);
  EXPECT_EQ(+bm[1]->top, 0);
  EXPECT_EQ(+bm[1]->bottom, 0);
  EXPECT_EQ(Get<int16_t>(bm[0], off::kPaletteCount), 2);
  {
    Locked l(Get<HGLOBAL>(bm[0], off::kImage));
    ASSERT_EQ(l.size(), 40u + 8u + 8u);
    EXPECT_EQ(l.data()[48], 0);  // reversed: the former top row comes first
    EXPECT_EQ(l.data()[52], 1);
  }
  EXPECT_EQ(bm[1]->style, kStorageFile);
  std::string path = BlockText(Get<HGLOBAL>(bm[1], off::kImage));
  EXPECT_NE(path.find("/pct"), std::string::npos);
  EXPECT_EQ(access(path.c_str(), F_OK), 0);
  {
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Bytes file(200);
    file.resize(std::fread(file.data(), 1, file.size(), f));
    std::fclose(f);
    ASSERT_EQ(file.size(), 54u + 8u);  // file header, info header, one padded row
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(LE32(file, 2), 62u);   // file size
    EXPECT_EQ(LE32(file, 10), 54u);  // pixel data offset
  }
  delete r;
  EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

TEST(WmfBitmaps, BitmapLargerThanItsRecordIsShort) {
  Bytes dib = Info(100, 100, 8);
  Wmf m(false);
  StretchDib(m, 100, 100, 0, 0, dib, 100, 100);
  m.End();
  ReadWmf r(m.b);
  EXPECT_EQ(r.status, kShortData);
}

TEST(WmfBitmaps, RunLengthImagesDecodeIntoPlainFiles) {
  // 8-bit: 4 x 2; row 0 is a run of three 7s then an absolute run; row 1 ends the image.
  Bytes rle = {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 2, 9, 0, 1};
  Bytes dib = Info(6, 2, 8, 1, uint32_t(rle.size()), 2);
  dib.insert(dib.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  dib.insert(dib.end(), rle.begin(), rle.end());
  // 4-bit: an absolute run starting on an odd column.
  Bytes rle4 = {1, 0x50, 0, 3, 0x12, 0x30, 0, 1};
  Bytes dib4 = Info(4, 1, 4, 2, uint32_t(rle4.size()), 2);
  dib4.insert(dib4.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  dib4.insert(dib4.end(), rle4.begin(), rle4.end());
  Wmf m(false);
  StretchDib(m, 2, 6, 0, 0, dib, 2, 6);
  StretchDib(m, 1, 4, 0, 0, dib4, 1, 4);
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  auto bm = r.Of(kBitmap);
  ASSERT_EQ(bm.size(), 2u);
  auto fileBytes = [](ConvSymbol* s) {
    std::string path = BlockText(Get<HGLOBAL>(s, off::kImage));
    FILE* f = std::fopen(path.c_str(), "rb");
    Bytes b(4096);
    b.resize(f ? std::fread(b.data(), 1, b.size(), f) : 0);
    if (f) std::fclose(f);
    return b;
  };
  Bytes a = fileBytes(bm[0]);
  ASSERT_EQ(a.size(), 54u + 8u + 16u);
  EXPECT_EQ(LE32(a, 14 + 16), 0u);  // written uncompressed
  const uint8_t row0[8] = {7, 7, 7, 1, 2, 3, 0, 0};
  const uint8_t row1[8] = {9, 9, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(a.data() + 62, row0, 8));
  EXPECT_EQ(0, std::memcmp(a.data() + 70, row1, 8));
  Bytes b = fileBytes(bm[1]);
  ASSERT_EQ(b.size(), 54u + 8u + 4u);
  EXPECT_EQ(b[62], 0x51);  // pixel 0 is 5, then 1, 2, 3
  EXPECT_EQ(b[63], 0x23);
}

// Run-length data ends where the header's image size says: reaching it ends
// the image (the rows not reached stay empty), while data that stops short of
// it, with no end-of-image escape, is a short bitmap.
TEST(WmfBitmaps, RunLengthDataEndsAtTheHeadersImageSize) {
  const struct {
    Bytes rle;
    uint32_t image;
    int16_t status;
  } rows[] = {{{3, 7, 0, 0, 2, 9}, 4, 0},  // the size is reached after row 0: 2, 9 is never read
              {{3, 7}, 10, kShortData},    // the record ends after one run
              {{3, 7, 0, 4, 1, 2}, 6, 0},  // an absolute run cut by the size keeps what it read
              {{3, 7, 0, 4, 1, 2}, 10, kShortData}};
  for (const auto& row : rows) {
    Bytes dib = Info(6, 2, 8, 1, row.image, 2);
    dib.insert(dib.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    dib.insert(dib.end(), row.rle.begin(), row.rle.end());
    Wmf m(false);
    StretchDib(m, 2, 6, 0, 0, dib, 2, 6);
    m.Rec(0x0102, {1});  // a record behind: the runs never read into it
    m.End();
    ReadWmf r(m.b);
    EXPECT_EQ(r.status, row.status) << row.image;
    if (row.status != 0) continue;
    auto bm = r.Of(kBitmap);
    ASSERT_EQ(bm.size(), 1u);
    std::string path = BlockText(Get<HGLOBAL>(bm[0], off::kImage));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    Bytes b(256);
    b.resize(std::fread(b.data(), 1, b.size(), f));
    std::fclose(f);
    ASSERT_EQ(b.size(), 54u + 8u + 16u);
    EXPECT_EQ(b[62], 7);
    EXPECT_EQ(b[64], 7);
    EXPECT_EQ(b[70], 0) << "row 1 stays empty";
  }
}

TEST(WmfBitmaps, PatternBrushCopiesIntoFilledShapes) {
  Bytes info = Info(8, 8, 1);
  Bytes body = info;
  body.insert(body.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  body.resize(body.size() + 32, 0x55);
  std::vector<uint16_t> p = {3, 0};
  auto w = Words(body);
  p.insert(p.end(), w.begin(), w.end());
  Wmf m(false);
  m.Rec(0x0209, {0x00FF, 0});  // text colour red: the pattern foreground
  m.Rec(0x0142, p);
  Select(m, 0);
  Rect(m, 0, 0, 8, 8);
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  auto rects = r.Of(kRectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0]->fillStyle, 16);
  EXPECT_EQ(rects[0]->fillColour, 0x0000FFu);
  Locked l(rects[0]->block);
  ASSERT_GE(l.size(), 80u);
  EXPECT_EQ(l.data()[40 + 2], 0xFF);  // entry 0 became the pattern foreground, red
  EXPECT_EQ(l.data()[48], 0x55);
}

// A bitmap file's data must start right after its palette: 14 + 12 + 3 per
// entry behind a core header, 14 + 40 + 4 per entry behind an info header.
TEST(WmfBitmaps, BmpDataOffsetFollowsTheHeaderKind) {
  auto bmp = [](bool core, uint32_t offset) {
    Bytes b = {'B', 'M'};
    auto le16 = [&](uint16_t v) {
      b.push_back(uint8_t(v));
      b.push_back(uint8_t(v >> 8));
    };
    auto le32 = [&](uint32_t v) {
      le16(uint16_t(v));
      le16(uint16_t(v >> 16));
    };
    le32(offset + 4);  // one padded row of eight 1-bit pixels
    le32(0);
    le32(offset);
    if (core) {
      le32(12);
      le16(8);
      le16(1);
      le16(1);
      le16(1);
      for (int i = 0; i < 6; ++i) b.push_back(uint8_t(40 * i));  // two 3-byte entries
    } else {
      le32(40);
      le32(8);
      le32(1);
      le16(1);
      le16(1);
      for (int i = 0; i < 6; ++i) le32(0);
      for (int i = 0; i < 8; ++i) b.push_back(uint8_t(40 * i));  // two 4-byte entries
    }
    b.resize(b.size() + 64, 0xAA);
    return b;
  };
  const struct {
    bool core;
    uint32_t offset;
    int16_t status;
  } rows[] = {{true, 32, 0}, {true, 26, kBadBmp}, {true, 34, kBadBmp}, {false, 62, 0}, {false, 54, kBadBmp}};
  for (const auto& row : rows) {
    ConvFileRef ref = MemoryRef(bmp(row.core, row.offset));
    ConvStream* s = StreamOpen(&ref, "rbm");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(ReadBmpHeaders(s), row.status) << row.core << " " << row.offset;
    if (row.status == 0) {
      EXPECT_EQ(gBmp.core, row.core);
      EXPECT_EQ(gBmp.entries, 2);
      EXPECT_EQ(gBmp.palette[4], row.core ? 120 : 160);  // the second entry's first byte
      EXPECT_EQ(gBmp.rowSize, 4u);
    }
    StreamClose(s);
  }
}
