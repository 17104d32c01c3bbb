// DIB sections in memory contexts: layouts of 24 and 32 bits in both row
// orders, selection rules, GetObjectW and GetDIBits reading rows back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Win32Bitmaps.h"

namespace {

// The braces zero the fields not set here, so each header differs from another only in size, depth
// and row order. The sign of height picks the order: positive stores the bottom row first,
// negative the top row first.
BITMAPINFO Header(LONG width, LONG height, WORD bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Each section is looked at three ways: through its raw pointer, through GetObjectW and through
// the context it is selected into, and the three must agree. The expected stride is the row's
// bytes rounded up to a multiple of four: 5 pixels of 3 bytes make 15, so 16, while 7 pixels of 4
// bytes make 28 and need no padding.
TEST(DibSection, LayoutsOfBothDepthsAndOrders) {
  struct Case {
    LONG width, height;
    WORD bits;
    LONG stride;
    bool bottomUp;
  } cases[] = {
      {5, 3, 24, 16, true},    // 15 bytes padded to 16
      {5, -3, 24, 16, false},
      {4, 2, 24, 12, true},    // already a multiple of four
      {1, 1, 24, 4, true},
      {5, 3, 32, 20, true},
      {7, -2, 32, 28, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.bits);
    BITMAPINFO info = Header(c.width, c.height, c.bits);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(bits, nullptr);
    const LONG rows = c.height < 0 ? -c.height : c.height;
    const auto* bytes = static_cast<const uint8_t*>(bits);
    // The assertion is fatal, so a section that is not zeroed reports its first bad byte and ends
    // the test there.
    for (LONG i = 0; i < c.stride * rows; ++i) ASSERT_EQ(bytes[i], 0);  // starts zeroed
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectW(b, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmWidth, c.width);
    EXPECT_EQ(ds.dsBm.bmHeight, rows);  // always positive
    EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, c.height);  // the sign kept
    // Padding counts towards the size: 5 by -3 at 24 bits gives 16 * 3 = 48, not 45.
    EXPECT_EQ(ds.dsBmih.biSizeImage, DWORD(c.stride * rows));
    BITMAP bm{};
    // Asked with the smaller size, the same bitmap answers with its BITMAP part alone and returns
    // that size.
    ASSERT_EQ(GetObjectW(b, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidthBytes, c.stride);
    // A null buffer asks how much room the full answer takes. The next call offers 4 bytes, less
    // than a BITMAP, and must get 0.
    EXPECT_EQ(GetObjectW(b, 0, nullptr), int(sizeof(DIBSECTION)));
    EXPECT_EQ(GetObjectW(b, 4, &bm), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(SelectObject(dc, b), nullptr);
    ydwin32::DCPixels px;
    ASSERT_TRUE(ydwin32::SelectedBitmapPixels(dc, px));
    // The pointer is the start of the memory in both row orders. For a bottom-up section that is
    // the lowest row shown, so a reader has to combine it with bottomUp to find a row.
    EXPECT_EQ(px.bits, bits);
    EXPECT_EQ(px.stride, size_t(c.stride));
    EXPECT_EQ(px.bottomUp, c.bottomUp);
    EXPECT_EQ(px.height, rows);
    // The context goes first, since a bitmap that is still selected refuses deletion.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(b));
  }
}

// The bad headers cover width, height, depth, planes, compression and total size. In the last case
// a row takes 70000 * 4 = 280000 bytes and 70000 rows take 19.6 billion, which a 32-bit product
// could not hold.
TEST(DibSection, RefusesWhatItCannotHold) {
  struct Case {
    LONG width, height;
    WORD bits, planes;
    DWORD compression;
  } cases[] = {
      {0, 3, 24, 1, BI_RGB}, {-2, 3, 24, 1, BI_RGB}, {2, 0, 24, 1, BI_RGB}, {2, 2, 8, 1, BI_RGB},
      {2, 2, 16, 1, BI_RGB}, {2, 2, 24, 2, BI_RGB},  {2, 2, 32, 1, 3},
      {70000, 70000, 32, 1, BI_RGB},  // past 2^31 bytes
  };
  for (const Case& c : cases) {
    BITMAPINFO info = Header(c.width, c.height, c.bits);
    info.bmiHeader.biPlanes = c.planes;
    info.bmiHeader.biCompression = c.compression;
    // Starting from a pointer that is not null lets the check below prove that a refused call
    // clears it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.width << " " << c.bits;
    EXPECT_EQ(bits, nullptr);
  }
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  BITMAPINFO ok = Header(2, 2, 24);
  int mapping = 0;
  EXPECT_EQ(CreateDIBSection(nullptr, &ok, DIB_RGB_COLORS, nullptr, &mapping, 0), nullptr);  // no file mappings
  // The count covers the whole process, so it also relies on earlier tests having deleted their
  // sections.
  EXPECT_EQ(ydwin32::LiveDIBSections(), 0u);
}

// The steps build on each other: a moves from one context to the other and back out, and every
// SelectObject result names the object that was replaced. Reordering them changes which handle
// each line must expect.
TEST(DibSection, OneContextAtATimeAndNoDeletionWhileSelected) {
  BITMAPINFO info = Header(4, 4, 32);
  HBITMAP a = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  HDC one = CreateCompatibleDC(nullptr), two = CreateCompatibleDC(nullptr);
  ydwin32::DCPixels px;
  EXPECT_FALSE(ydwin32::SelectedBitmapPixels(one, px));  // the stock bitmap has no pixels
  HGDIOBJ stock = SelectObject(one, a);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(two, a), nullptr);  // already in another context
  EXPECT_FALSE(DeleteObject(a));
  EXPECT_EQ(SelectObject(one, b), a);
  // The second context never held anything but its stock bitmap, and what it returns equals the
  // first one's, so both contexts start with the same stock object.
  EXPECT_EQ(SelectObject(two, a), stock);  // free again once replaced
  EXPECT_EQ(SelectObject(two, stock), a);
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_FALSE(DeleteObject(a));  // gone
  EXPECT_TRUE(DeleteDC(one));      // lets b go
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteDC(two));
  // A window's context takes no bitmap.
  HDC screen = GetDC(nullptr);
  HBITMAP c = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  EXPECT_EQ(SelectObject(screen, c), nullptr);
  EXPECT_FALSE(ydwin32::SelectedBitmapPixels(screen, px));
  EXPECT_TRUE(DeleteObject(c));
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(ydwin32::LiveDIBSections(), 0u);
}

// Pixels written by row as the bitmap shows them come back in the order and
// depth asked for.
TEST(DibSection, GetDIBitsReadsRowsInTheOrderAndDepthAskedFor) {
  // Four rows leave one scan line before and one after the two that are read, so an offset mistake
  // in either direction shows up.
  const int w = 3, h = 4;
  for (LONG sign : {1, -1})
    for (WORD depth : {24, 32}) {
      SCOPED_TRACE(testing::Message() << "sign " << sign << " depth " << depth);
      BITMAPINFO info = Header(w, sign * h, depth);
      void* raw = nullptr;
      HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &raw, nullptr, 0);
      ASSERT_NE(b, nullptr);
      ydwin32::DCPixels px;
      HDC dc = CreateCompatibleDC(nullptr);
      SelectObject(dc, b);
      ASSERT_TRUE(ydwin32::SelectedBitmapPixels(dc, px));
      // Shown row r, column x: blue r, green x, red 200.
      for (int r = 0; r < h; ++r) {
        // Turns a shown row into its place in memory. Bottom-up, shown row 0 is stored last, at
        // index 4 - 1 - 0 = 3; top-down, the index is the row itself.
        uint8_t* row = px.bits + size_t(px.bottomUp ? h - 1 - r : r) * px.stride;
        for (int x = 0; x < w; ++x) {
          uint8_t* p = row + size_t(x) * (depth / 8);
          // Row, column and a constant go into separate bytes, so swapped rows, columns or colours
          // each give a different mismatch.
          p[0] = uint8_t(r), p[1] = uint8_t(x), p[2] = 200;
          if (depth == 32) p[3] = 77;
        }
      }
      // The four request layouts run against each of the four stored ones, so every conversion of
      // order and depth is covered, including none.
      for (LONG askSign : {1, -1})
        for (WORD askDepth : {24, 32}) {
          BITMAPINFO ask = Header(w, askSign * h, askDepth);
          const size_t stride = 12;  // 24 bits: 9 bytes padded to 12; 32 bits: 3 x 4
          std::vector<uint8_t> out(stride * h, 0xEE);
          // Scan lines 1 and 2 only.
          ASSERT_EQ(GetDIBits(dc, b, 1, 2, out.data(), &ask, DIB_RGB_COLORS), 2);
          for (int i = 0; i < 2; ++i) {
            const int scan = 1 + i;
            // Scan lines count in the order of the header that asks, not of the section. With a
            // positive height, scans 1 and 2 are shown rows 2 and 1; with a negative one they are
            // rows 1 and 2.
            const int shownRow = askSign > 0 ? h - 1 - scan : scan;
            for (int x = 0; x < w; ++x) {
              const uint8_t* q = out.data() + size_t(i) * stride + size_t(x) * (askDepth / 8);
              EXPECT_EQ(q[0], shownRow) << "scan " << scan << " x " << x;
              EXPECT_EQ(q[1], x);
              EXPECT_EQ(q[2], 200);
              // The fourth byte survives only from 32 bits to 32 bits. A 24-bit source has none to
              // give, so the answer holds 0.
              if (askDepth == 32) EXPECT_EQ(q[3], depth == 32 ? 77 : 0);
            }
          }
          EXPECT_EQ(out[2 * stride], 0xEE);  // nothing past the lines asked for
        }
      // Past the end: only what is there; start past the end: nothing.
      BITMAPINFO ask = Header(w, -h, 32);
      std::vector<uint8_t> out(12 * h);
      EXPECT_EQ(GetDIBits(dc, b, 3, 5, out.data(), &ask, DIB_RGB_COLORS), 1);
      EXPECT_EQ(GetDIBits(dc, b, 4, 1, out.data(), &ask, DIB_RGB_COLORS), 0);
      // With a bit count of 0 and no buffer the call copies no pixels and describes the bitmap in
      // the header instead. The height comes back with its sign, and the size is 4 rows of 12
      // bytes, 48.
      BITMAPINFO query{};
      query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      EXPECT_EQ(GetDIBits(dc, b, 0, 0, nullptr, &query, DIB_RGB_COLORS), h);
      EXPECT_EQ(query.bmiHeader.biWidth, w);
      EXPECT_EQ(query.bmiHeader.biHeight, sign * h);
      EXPECT_EQ(query.bmiHeader.biBitCount, depth);
      EXPECT_EQ(query.bmiHeader.biSizeImage, DWORD(12 * h));
      DeleteDC(dc);
      DeleteObject(b);
    }
}

}  // namespace
