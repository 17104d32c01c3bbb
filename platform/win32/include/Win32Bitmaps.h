// Device-independent bitmaps (DIB sections) and their memory device contexts:
// a DIB section of 24 or 32 bits per pixel, bottom-up (positive height) or
// top-down (negative height), rows padded to four bytes, pixels stored blue,
// green, red (and a fourth byte). Selected into a memory context it is the
// context's drawing surface; drawing code reaches its pixels through
// ydwin32::SelectedBitmapPixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Win32Glyphs.h"

struct HBITMAP__;
using HBITMAP = HBITMAP__*;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // > 0 bottom-up, < 0 top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
struct RGBQUAD {
  BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};
struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

// A DIB section of the header's size: 24 or 32 bits, one plane, BI_RGB, no
// file mapping (section null). Its pixels start zeroed; *bits points at the
// first byte of memory (the bottom row of a bottom-up bitmap). Null for any
// other header; *bits is then null.
YDWIN32_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset);
// A bitmap's BITMAP (size of BITMAP) or DIBSECTION (size of DIBSECTION):
// bmHeight is positive, biHeight keeps the sign it was made with. Without
// a buffer the size needed; 0 for anything but a bitmap or a size too small.
YDWIN32_API int GetObjectW(HGDIOBJ object, int size, void* out);
// Copies scan lines start .. start + lines - 1 of the bitmap into bits in
// the format of info's header (24 or 32 bits; its height's sign chooses the
// scan order, scan line 0 the bottom row when positive). Without bits the
// header is filled in (bit count 0 takes the bitmap's) and the answer is the
// bitmap's height. Answers the lines copied, 0 on an error.
YDWIN32_API int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

// SelectObject takes bitmaps as well as fonts: a bitmap goes into a memory
// context only, into one context at a time, and the first one selected
// answers the context's stock bitmap (1 x 1, no pixels). DeleteObject of a
// bitmap still selected answers false; DeleteDC lets its bitmap go.

namespace ydwin32 {
// The pixels of the DIB section selected into a memory context, rows in
// memory order (bottom first when bottomUp).
struct DCPixels {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int bitCount = 0;  // 24 or 32
  size_t stride = 0;
  bool bottomUp = false;
};
// False for an unknown context or one without a DIB section selected.
YDWIN32_API bool SelectedBitmapPixels(HDC dc, DCPixels& out);
YDWIN32_API size_t LiveDIBSections();
}  // namespace ydwin32
