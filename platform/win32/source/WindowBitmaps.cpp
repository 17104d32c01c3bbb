// DIB sections: the pixels in one block owned by the bitmap, rows padded to
// four bytes in the order the header's sign gives.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "WindowBitmap.h"
#include "WindowDC.h"

namespace {

// This mutex guards membership in the live set, not the records themselves: IsBitmap releases it
// before its caller reads any field. It is not recursive, so code that holds it must not call
// IsBitmap or DeleteBitmap.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::set<HBITMAP>& Bitmaps() {
  static std::set<HBITMAP> live;
  return live;
}

// Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) /
// 32 = 4 words, so 16 bytes with one of padding. The 64-bit width keeps the product from
// overflowing.
size_t RowBytes(int64_t width, int bitCount) { return size_t(((width * bitCount + 31) / 32) * 4); }

// INT32_MIN is refused because its magnitude does not fit the int height the record stores.
// Allowing only 24 and 32 bits lets GetDIBits treat a pixel as 3 or 4 whole bytes.
bool SupportedHeader(const BITMAPINFOHEADER& h) {
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0 && h.biHeight != INT32_MIN &&
         h.biPlanes == 1 && (h.biBitCount == 24 || h.biBitCount == 32) && h.biCompression == BI_RGB;
}

}  // namespace

namespace ydwin32::detail {
// Compares the handle's value without dereferencing it, so a font handle or an already deleted
// bitmap can be asked about. The stock bitmap is never inserted and answers false.
bool IsBitmap(HGDIOBJ object) {
  std::lock_guard<std::mutex> lock(Lock());
  return object && Bitmaps().count(static_cast<HBITMAP>(object));
}
HBITMAP StockBitmap() {
  static HBITMAP__ stock;
  return &stock;
}
bool DeleteBitmap(HBITMAP bitmap) {
  {
    std::lock_guard<std::mutex> lock(Lock());
    // Membership is tested first because selectedInto may only be read from a record that is still
    // live.
    if (!Bitmaps().count(bitmap) || bitmap->selectedInto) return false;
    Bitmaps().erase(bitmap);
  }
  delete bitmap;
  return true;
}
}  // namespace ydwin32::detail

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared ahead of the checks, so every failure below leaves the caller with a null pixel
  // pointer.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || !SupportedHeader(info->bmiHeader)) return nullptr;
  // A null context is accepted; the context is only validated and does not affect the bitmap made.
  if (dc && !ydwin32::detail::LiveContexts().count(dc)) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // Widened before the negation, so the sign is removed in 64 bits.
  const int64_t height = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
  const size_t stride = RowBytes(h.biWidth, h.biBitCount);
  // Sizes in 64 bits: a bitmap whose pixels would pass 2^31 bytes is refused.
  if (uint64_t(stride) * uint64_t(height) > uint64_t(INT32_MAX)) return nullptr;
  auto* made = new (std::nothrow) HBITMAP__;
  if (!made) return nullptr;
  made->width = h.biWidth;
  made->height = int(height);
  made->bitCount = h.biBitCount;
  made->bottomUp = h.biHeight > 0;
  made->stride = stride;
  try {
    // Pixels start as zero. If the allocation throws, the record is not yet in the live set and
    // can simply be deleted.
    made->bits.assign(stride * size_t(height), 0);
  } catch (const std::bad_alloc&) {
    delete made;
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(Lock());
    Bitmaps().insert(made);
  }
  // Points straight into the vector's storage, so resizing bits later would leave the caller's
  // pointer dangling.
  if (bits) *bits = made->bits.data();
  return made;
}

int GetObjectW(HGDIOBJ object, int size, void* out) {
  if (!ydwin32::detail::IsBitmap(object)) return 0;
  auto* b = static_cast<HBITMAP>(object);
  // With no output buffer the call is a size query and answers the larger structure.
  if (!out) return int(sizeof(DIBSECTION));
  if (size < int(sizeof(BITMAP))) return 0;
  BITMAP bm{0, b->width, b->height, LONG(b->stride), 1, WORD(b->bitCount), b->bits.data()};
  // A buffer that holds a BITMAP but not a full DIBSECTION gets the BITMAP alone, and the return
  // value tells which was written.
  if (size < int(sizeof(DIBSECTION))) {
    std::memcpy(out, &bm, sizeof bm);
    return int(sizeof(BITMAP));
  }
  DIBSECTION ds{};
  ds.dsBm = bm;
  ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
  ds.dsBmih.biWidth = b->width;
  ds.dsBmih.biHeight = b->bottomUp ? b->height : -b->height;
  ds.dsBmih.biPlanes = 1;
  ds.dsBmih.biBitCount = WORD(b->bitCount);
  ds.dsBmih.biCompression = BI_RGB;
  ds.dsBmih.biSizeImage = DWORD(b->stride * size_t(b->height));
  std::memcpy(out, &ds, sizeof ds);
  return int(sizeof(DIBSECTION));
}

// Works in two modes: without a buffer it fills the header and returns the bitmap's height; with
// one it copies rows, converting depth and row order, and returns the number copied.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  if (!dc || !ydwin32::detail::LiveContexts().count(dc) || !ydwin32::detail::IsBitmap(bitmap) || !info ||
      usage != DIB_RGB_COLORS)
    return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (!bits) {
    h.biWidth = bitmap->width;
    // A height or bit count the caller has already set is kept, and the image size follows the
    // resulting depth: a 5 by 2 bitmap asked for at 32 bits gives 20 * 2 = 40 bytes.
    if (h.biHeight == 0) h.biHeight = bitmap->bottomUp ? bitmap->height : -bitmap->height;
    h.biPlanes = 1;
    if (h.biBitCount == 0) h.biBitCount = WORD(bitmap->bitCount);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(RowBytes(bitmap->width, h.biBitCount) * size_t(bitmap->height));
    return bitmap->height;
  }
  // The destination's width is the bitmap's; its height only sets the order.
  if (h.biWidth != bitmap->width || h.biHeight == 0 || (h.biBitCount != 24 && h.biBitCount != 32) ||
      h.biCompression != BI_RGB || start >= UINT(bitmap->height))
    return 0;
  const bool toBottomUp = h.biHeight > 0;
  const int outBytes = h.biBitCount / 8, inBytes = bitmap->bitCount / 8;
  const size_t outStride = RowBytes(bitmap->width, h.biBitCount);
  // The check that start lies below the height keeps this subtraction from wrapping.
  const UINT count = std::min<UINT>(lines, UINT(bitmap->height) - start);
  auto* to = static_cast<uint8_t*>(bits);
  for (UINT i = 0; i < count; ++i) {
    const int scan = int(start + i);
    // The row counted from the top, then its place in the bitmap's memory.
    const int fromTop = toBottomUp ? bitmap->height - 1 - scan : scan;
    // With height 4 and bottom-up output, scan 0 is row 3 from the top; that is memory row 0 in a
    // bottom-up bitmap and row 3 in a top-down one.
    const int memoryRow = bitmap->bottomUp ? bitmap->height - 1 - fromTop : fromTop;
    const uint8_t* row = bitmap->bits.data() + size_t(memoryRow) * bitmap->stride;
    // Indexed by i rather than scan: the first requested row lands at the start of the buffer
    // whatever start is.
    uint8_t* outRow = to + size_t(i) * outStride;
    for (int x = 0; x < bitmap->width; ++x) {
      const uint8_t* p = row + size_t(x) * inBytes;
      uint8_t* q = outRow + size_t(x) * outBytes;
      q[0] = p[0], q[1] = p[1], q[2] = p[2];
      // A 24-bit source has no fourth byte, so 32-bit output gets 0 there.
      if (outBytes == 4) q[3] = inBytes == 4 ? p[3] : 0;
    }
  }
  return int(count);
}

namespace ydwin32 {
// Hands out a view of the bitmap's own pixels, not a copy, so it must not outlive the bitmap. On
// failure out is left untouched.
bool SelectedBitmapPixels(HDC dc, DCPixels& out) {
  if (!dc || !detail::LiveContexts().count(dc) || !dc->memory) return false;
  auto* b = static_cast<HBITMAP>(dc->bitmap);
  if (!b || b == detail::StockBitmap() || b->bits.empty()) return false;
  out = DCPixels{b->bits.data(), b->width, b->height, b->bitCount, b->stride, b->bottomUp};
  return true;
}
size_t LiveDIBSections() {
  std::lock_guard<std::mutex> lock(Lock());
  return Bitmaps().size();
}
}  // namespace ydwin32
