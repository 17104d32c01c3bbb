// Bitmap records and pattern brushes of the WMF reader. The bitmap behind a
// record's fixed parameters is read straight from the stream, never past the
// record's end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bmp.h"
#include "WmfReader.h"
#include "Win32TempFile.h"

namespace wmfconv {
namespace {

constexpr uint32_t kMaxImage = 256u << 20;

// What the header says about the image plus the sizes derived from it. The row size is a multiple
// of 4, and reverse is set by Box, before the header is read, when the target box turns out upside
// down.
struct Dib {
  BmpInfoHeader info;
  int colours = 0;
  uint32_t rowBytes = 0;
  uint32_t imageSize = 0;
  bool reverse = false;
};

// Clamped at 0, because the stream may already stand past the record's end.
long RecordLeft() { return std::max<long>(0, gWmf.recordEnd - StreamTell(gWmf.in)); }

// Reads the information header from the stream; 8 when it is not there or
// describes an image this record cannot hold.
int16_t ReadDibHeader(Dib* d, bool blitRowBytes) {
  uint8_t h[40];
  if (RecordLeft() < 40 || !ReadBytes(gWmf.in, h, 40)) return kShortData;
  d->info = GetInfoHeader(h);
  if (d->info.size != 40) return kShortData;
  BmpInfoHeader& i = d->info;
  // Width and height must fit the 16-bit symbol fields. A negative height is accepted, which is
  // why later code takes its absolute value for the row count.
  if (i.width <= 0 || i.width > 0x7FFF || i.height == 0 || std::abs(i.height) > 0x7FFF || i.planes == 0 ||
      i.planes > 4)
    return kShortData;
  if (i.bits != 1 && i.bits != 4 && i.bits != 8 && i.bits != 16 && i.bits != 24 && i.bits != 32) return kShortData;
  d->colours = PaletteEntryCount(i);
  uint32_t raw;
  // The blit form leaves the plane count out of 16 and 24 bit rows; the other cases multiply by
  // it.
  if (blitRowBytes && i.bits == 16) raw = uint32_t(i.width) * 2;
  else if (blitRowBytes && i.bits == 24) raw = uint32_t(i.width) * 3;
  else raw = (uint32_t(i.bits) * uint32_t(i.width) + 7) / 8 * i.planes;
  // Rows are padded to 4 bytes: 33 pixels of 1 bit take 5 bytes, which become 8.
  d->rowBytes = (raw + 3) & ~3u;
  // The product needs 64 bits: 32767 rows of four planes at 32 bits come to about 17 billion
  // bytes, which would wrap in 32 bits and pass the limit.
  uint64_t computed = uint64_t(std::abs(i.height)) * d->rowBytes;
  if (computed > kMaxImage) return kShortData;
  // Uncompressed pixels are exactly the rows; a run-length image is bounded by its header.
  d->imageSize = i.compression ? std::min<uint32_t>(i.imageSize ? i.imageSize : uint32_t(computed), kMaxImage)
                               : uint32_t(computed);
  return 0;
}

void SetBitmapFields(ConvSymbol* s, const Dib& d) {
  Set<int16_t>(s, off::kBits, int16_t(d.info.bits));
  Set<int16_t>(s, off::kRowBytes, int16_t(d.rowBytes));
  Set<int16_t>(s, off::kPlanes, int16_t(d.info.planes));
  Set<int16_t>(s, off::kRows, int16_t(d.info.height));
  Set<int16_t>(s, off::kWidth, int16_t(d.info.width));
  Set<int16_t>(s, off::kTransfer, 0);
}

std::string TempFolder() {
  ConvOptions* o = gConv.options;
  // The folder is a fixed array, so the length is bounded in case it fills the array without a
  // terminator.
  return o ? std::string(o->folder, strnlen(o->folder, sizeof o->folder)) : std::string();
}

FILE* OpenTemp(ConvSymbol* s, int16_t* status) {
  std::string path;
  FILE* f = YDWin32::CreateTempFile(TempFolder(), "pct", &path);
  if (!f) {
    *status = kBadSource;
    return nullptr;
  }
  // The symbol gets the path before anything is written, so freeing it after a later failure also
  // deletes the file.
  s->style = kStorageFile;
  Set<HGLOBAL>(s, off::kImage, CopyTextBlock(path.c_str(), path.size()));
  *status = 0;
  return f;
}

int16_t WriteTempHeaders(FILE* f, const Dib& d, BmpInfoHeader info) {
  BmpFileHeader fh;
  // The pixels follow the 14-byte file header, the 40-byte information header and 4 bytes per
  // colour: 256 colours give 54 + 1024 = 1078.
  fh.dataOffset = 54 + 4 * uint32_t(d.colours);
  fh.fileSize = fh.dataOffset + d.imageSize;
  uint8_t head[54];
  PutFileHeader(head, fh);
  PutInfoHeader(head + 14, info);
  return std::fwrite(head, 1, 54, f) == 54 ? 0 : kTempWrite;
}

int16_t CopyFromStream(FILE* f, size_t n) {
  uint8_t buf[32000];
  while (n > 0) {
    size_t k = std::min(n, sizeof buf);
    if (!ReadBytes(gWmf.in, buf, k)) return kShortData;
    if (std::fwrite(buf, 1, k, f) != k) return kTempWrite;
    n -= k;
  }
  return 0;
}

int16_t WriteBitmapTempFile(ConvSymbol* s, const Dib& d) {
  // Checked before the file is made, so a short record leaves no temporary file behind.
  if (RecordLeft() < long(4 * d.colours) + long(d.imageSize)) return kShortData;
  int16_t st;
  FILE* f = OpenTemp(s, &st);
  if (!f) return st;
  BmpInfoHeader info = d.info;
  // The header's own size may be 0 for uncompressed pixels, so the computed one is written.
  info.imageSize = d.imageSize;
  st = WriteTempHeaders(f, d, info);
  if (st == 0) st = CopyFromStream(f, size_t(d.colours) * 4);
  if (st == 0) st = CopyFromStream(f, d.imageSize);
  // Closing flushes buffered bytes and can fail by itself; an earlier error is kept.
  if (std::fclose(f) != 0 && st == 0) st = kTempWrite;
  return st;
}

int16_t DecodeRleToTempFile(ConvSymbol* s, const Dib& d) {
  // Only the palette can be checked up front; missing run data shows while decoding.
  if (RecordLeft() < long(4 * d.colours)) return kShortData;
  int16_t st;
  FILE* f = OpenTemp(s, &st);
  if (!f) return st;
  int32_t rows = std::abs(d.info.height);
  uint32_t size = uint32_t(rows) * d.rowBytes;
  BmpInfoHeader info = d.info;
  // The file holds unpacked rows, so its header must say uncompressed and give the unpacked size.
  info.compression = 0;
  info.imageSize = size;
  Dib out = d;
  out.imageSize = size;
  st = WriteTempHeaders(f, out, info);
  if (st == 0) st = CopyFromStream(f, size_t(d.colours) * 4);
  long dataStart = 54 + 4 * long(d.colours);
  // Compression 1 means one byte per pixel; other values are decoded as 4-bit runs.
  bool eight = d.info.compression == 1;
  std::vector<uint8_t> row(d.rowBytes, 0);
  int32_t x = 0, y = 0;
  uint32_t consumed = 0;
  // Measured after the palette has been read, so it counts the run bytes alone.
  const long present = RecordLeft();
  // The runs end where the header's image size says; data that stops
  // before that point (the record or the stream ending) is a short bitmap.
  bool cut = false;
  auto next = [&](uint8_t* b) {
    if (consumed >= d.imageSize) return false;
    if (long(consumed) >= present || !ReadU8(gWmf.in, b)) {
      cut = true;
      return false;
    }
    ++consumed;
    return true;
  };
  // Stores one pixel and moves x on, even when the pixel falls outside the row, so that later
  // pixels keep their column.
  auto put = [&](uint8_t v) {
    // The row holds what the header's row size says, which a damaged
    // header can make smaller than its width: nothing is put past it.
    const size_t at = eight ? size_t(x) : size_t(x) / 2;
    if (x < 0 || x >= d.info.width || at >= row.size()) {
      ++x;
      return;
    }
    if (eight) {
      row[at] = v;
    } else {
      uint8_t& b = row[at];
      // An even x fills the high half: 0xA at x 0 and then 5 at x 1 give the byte 0xA5.
      b = (x & 1) ? uint8_t((b & 0xF0) | (v & 0x0F)) : uint8_t((b & 0x0F) | (v << 4));
    }
    ++x;
  };
  // Writes the row at its own offset and clears the buffer for the next one; the caller moves y.
  auto flush = [&]() -> int16_t {
    if (y >= 0 && y < rows) {
      if (std::fseek(f, dataStart + long(y) * long(d.rowBytes), SEEK_SET) != 0) return kWriteFailed;
      if (std::fwrite(row.data(), 1, row.size(), f) != row.size()) return kWriteFailed;
    }
    std::fill(row.begin(), row.end(), 0);
    return 0;
  };
  // Set while the buffer may hold pixels that are not in the file yet.
  bool dirty = false;
  while (st == 0 && y < rows) {
    uint8_t c, v;
    if (!next(&c) || !next(&v)) break;
    if (c > 0) {
      // A 4-bit run alternates the two halves of its byte: count 3 with 0x1F gives 1, 15, 1.
      for (int i = 0; i < c; ++i) put(eight ? v : uint8_t((i & 1) ? v & 0x0F : v >> 4));
      dirty = true;
      continue;
    }
    // A zero count makes the second byte a code: 0 ends the row, 1 ends the bitmap, 2 moves the
    // position, and 3 or more announces that many literal pixels.
    if (v == 0) {
      st = flush();
      ++y;
      x = 0;
      dirty = false;
    } else if (v == 1) {
      if (dirty) st = flush();
      dirty = false;
      break;
    } else if (v == 2) {
      uint8_t dx, dy;
      if (!next(&dx) || !next(&dy)) break;
      // Rows passed over by the delta stay empty.
      for (int i = 0; i < dy && st == 0; ++i) {
        // The first pass writes the pixels gathered so far in the current row, the later ones
        // write empty rows. With dy 0 the row stays in the buffer and only x moves.
        st = flush();
        ++y;
      }
      x += dx;
    } else {
      int n = v;
      int bytes = eight ? n : (n + 1) / 2;
      for (int i = 0; i < bytes; ++i) {
        uint8_t b;
        if (!next(&b)) break;
        if (eight) put(b);
        else {
          put(uint8_t(b >> 4));
          if (i * 2 + 1 < n) put(uint8_t(b & 0x0F));
        }
      }
      // Literal data is padded to an even byte count: 5 pixels of 4 bits take 3 bytes and one pad
      // byte, which must be read or the next code would be misread.
      if (bytes & 1) {
        uint8_t pad;
        next(&pad);
      }
      dirty = true;
    }
  }
  // Set before the last flush, so a cut bitmap reports short data and its unfinished row is not
  // written.
  if (st == 0 && cut) st = kShortData;
  if (st == 0 && dirty) st = flush();
  if (st == 0) {
    // The file holds every row, also those the runs never reached.
    if (std::fflush(f) != 0 || ftruncate(fileno(f), dataStart + long(size)) != 0) st = kWriteFailed;
  }
  if (std::fclose(f) != 0 && st == 0) st = kTempWrite;
  return st;
}

int16_t ReadBitmapIntoBlock(ConvSymbol* s, const Dib& d) {
  if (RecordLeft() < long(4 * d.colours) + long(d.imageSize)) return kShortData;
  if (d.imageSize == 0) return 0;
  // The block holds the information header, the palette and the pixels in that order, without a
  // file header.
  HGLOBAL b = AllocBlock(40 + 4 * size_t(d.colours) + d.imageSize);
  // Nothing past the header has been read yet, so the file path can still take palette and pixels
  // from the stream.
  if (!b) return WriteBitmapTempFile(s, d);
  {
    Locked l(b);
    BmpInfoHeader info = d.info;
    info.imageSize = d.imageSize;
    PutInfoHeader(l.data(), info);
    if (!ReadBytes(gWmf.in, l.data() + 40, size_t(d.colours) * 4) ||
        !ReadBytes(gWmf.in, l.data() + 40 + 4 * d.colours, d.imageSize)) {
      GlobalUnlock(b);
      GlobalFree(b);
      return kShortData;
    }
    if (d.reverse) ReverseItems(l.data() + 40 + 4 * d.colours, size_t(std::abs(d.info.height)), d.rowBytes);
  }
  s->style = kStorageMemory;
  Set<HGLOBAL>(s, off::kImage, b);
  return 0;
}

// Picks the storage: compressed images are unpacked to a file, 24-bit ones are copied to a file,
// the rest go to memory. The stream must stand just behind the information header, where
// ReadDibHeader leaves it.
int16_t StoreBitmap(ConvSymbol* s, const Dib& d) {
  if (d.info.compression != 0) return DecodeRleToTempFile(s, d);
  if (d.info.bits == 24) return WriteBitmapTempFile(s, d);
  return ReadBitmapIntoBlock(s, d);
}

void Box(ConvSymbol* s, int32_t x, int32_t y, int32_t w, int32_t h, bool map, bool* reverse) {
  s->left = x;
  s->top = y;
  // Edges are inclusive: x 10 with width 5 covers 10 to 14.
  s->right = x + w - 1;
  s->bottom = y + h - 1;
  if (map) {
    int32_t l = s->left, t = s->top, r = s->right, b = s->bottom;
    MapPoint(&l, &t);
    MapPoint(&r, &b);
    s->left = l;
    s->top = t;
    s->right = r;
    s->bottom = b;
  }
  // Compared after mapping, since a negative size or the mapping itself can turn the box over.
  // Unmapped, y 20 with height -10 gives top 20 and bottom 9, which become 9 and 20 with reverse
  // set. A left-right swap is not reported.
  int32_t t = s->top, b = s->bottom, l = s->left, r = s->right;
  if (b < t) {
    s->top = b;
    s->bottom = t;
    if (reverse) *reverse = true;
  }
  if (r < l) {
    s->left = r;
    s->right = l;
  }
  s->anchorX = int16_t(s->left);
  s->anchorY = int16_t(s->top);
}

}  // namespace

void ReverseItems(uint8_t* items, size_t count, size_t size) {
  std::vector<uint8_t> tmp(size);
  // Swaps from both ends inward, so the middle of an odd count stays. The test for 0 keeps count -
  // 1 from wrapping.
  for (size_t i = 0, j = count ? count - 1 : 0; i < j; ++i, --j) {
    std::memcpy(tmp.data(), items + i * size, size);
    std::memcpy(items + i * size, items + j * size, size);
    std::memcpy(items + j * size, tmp.data(), size);
  }
}

int16_t RecBitBltDdb() {
  gWmf.bitmapSeen = true;
  uint32_t rop = P32();
  P16();
  P16();
  // The parameters are stored last argument first, and the declarators read them left to right, so
  // their order must not change.
  int32_t h = P16(), w = P16(), y = P16(), x = P16();
  ConvSymbol* s = NewWmfSymbol(kBitmap);
  if (!s) return kNoMemory;
  Set<uint32_t>(s, off::kRop, rop);
  Box(s, x, y, w, h, false, nullptr);
  // The rest of the parameters is passed over: this symbol gets its box and raster operation but
  // no image.
  gWmf.cursor = gWmf.paramLength;
  return 0;
}

int16_t RecBitBltDib() {
  // Three header words and nine parameter words make 12, so such a record carries no bitmap and
  // adds no symbol.
  if (gWmf.recordWords == 12) {
    gWmf.cursor = gWmf.paramLength;
    return 0;
  }
  gWmf.bitmapSeen = true;
  uint32_t rop = P32();
  int32_t sy = P16(), sx = P16(), h = P16(), w = P16(), y = P16(), x = P16();
  ConvSymbol* s = NewWmfSymbol(kBitmap);
  if (!s) return kNoMemory;
  Set<uint32_t>(s, off::kRop, rop);
  Set<int32_t>(s, off::kSrcTop, sy);
  Set<int32_t>(s, off::kSrcLeft, sx);
  // The source edges are exclusive, unlike the inclusive target box.
  Set<int32_t>(s, off::kSrcRight, sx + w);
  Set<int32_t>(s, off::kSrcBottom, sy + h);
  Dib d;
  Box(s, x, y, w, h, false, &d.reverse);
  // ReadDibHeader leaves reverse as Box set it. On failure the symbol is already on the list, and
  // taking it off is left to the caller.
  if (int16_t st = ReadDibHeader(&d, true)) return st;
  SetBitmapFields(s, d);
  s->penColour = rop == 0x00B8074A ? gWmf.brush.colour : gWmf.labelColour;
  return StoreBitmap(s, d);
}

int16_t RecStretchDib() {
  gWmf.bitmapSeen = true;
  // StretchDIBits carries a colour-usage word that the DIB StretchBlt has not.
  uint16_t function = gWmf.function;
  uint32_t rop = P32();
  if (function == 0x0F43) P16();
  int32_t sh = P16(), sw = P16(), sy = P16(), sx = P16();
  int32_t dh = P16(), dw = P16(), dy = P16(), dx = P16();
  ConvSymbol* s = NewWmfSymbol(kBitmap);
  if (!s) return kNoMemory;
  Set<uint32_t>(s, off::kRop, rop);
  int32_t top = sy, bottom = sy + sh;
  // A negative source top is moved to 0 with the height kept: top -4 with height 20 gives 0 to 20.
  if (sy < 0) {
    top = 0;
    bottom = sh;
  }
  Set<int32_t>(s, off::kSrcLeft, sx);
  Set<int32_t>(s, off::kSrcTop, top);
  Set<int32_t>(s, off::kSrcRight, sx + sw);
  Set<int32_t>(s, off::kSrcBottom, bottom);
  Dib d;
  Box(s, dx, dy, dw, dh, true, &d.reverse);
  if (int16_t st = ReadDibHeader(&d, false)) return st;
  SetBitmapFields(s, d);
  Set<int16_t>(s, off::kPaletteCount, int16_t(d.colours));
  if (function == 0x0B41 && d.info.bits == 1)
    s->penColour = rop == 0x00B8074A ? gWmf.brush.colour : gWmf.labelColour;
  else
    s->penColour = 0;
  return StoreBitmap(s, d);
}

int16_t RecSetDIBitsToDevice() {
  gWmf.bitmapSeen = true;
  uint16_t usage = PU16();
  P16();
  int32_t start = P16(), sy = P16(), sx = P16(), h = P16(), w = P16(), y = P16(), x = P16();
  ConvSymbol* s = NewWmfSymbol(kBitmap);
  if (!s) return kNoMemory;
  // This record has no raster operation, so the field carries the colour usage above 0x10000:
  // usage 1 is stored as 0x10001.
  Set<uint32_t>(s, off::kRop, 0x10000u + usage);
  // The source rows are shifted by the first scan line: start 8, top 2 and height 10 give 10 to
  // 20.
  Set<int32_t>(s, off::kSrcTop, sy + start);
  Set<int32_t>(s, off::kSrcLeft, sx);
  Set<int32_t>(s, off::kSrcBottom, sy + start + h);
  Set<int32_t>(s, off::kSrcRight, sx + w);
  Box(s, x, y, w, h, true, nullptr);
  Dib d;
  if (int16_t st = ReadDibHeader(&d, false)) return st;
  SetBitmapFields(s, d);
  // For this record the pen colour field carries the number of palette entries.
  s->penColour = uint32_t(d.colours);
  return StoreBitmap(s, d);
}

int16_t RecDibPatternBrush() {
  gWmf.bitmapSeen = true;
  WmfSlot* slot = NewObjectSlot();
  if (!slot) return kNoMemory;
  slot->kind = 1;
  slot->brush.style = PU16();
  slot->brush.colour = PU16();
  uint8_t h[40];
  // Unlike the blit records, this one takes header and pixels from the parameters, not from the
  // stream.
  if (!PBytes(h, 40)) return kShortData;
  BmpInfoHeader info = GetInfoHeader(h);
  int colours = PaletteEntryCount(info);
  uint64_t rowBytes = ((uint64_t(info.bits) * uint64_t(std::max(0, info.width)) + 7) / 8 * info.planes + 3) & ~3ull;
  // Widened before the absolute value, because the lowest 32-bit height has no positive
  // counterpart.
  uint64_t image = info.imageSize ? info.imageSize : uint64_t(std::abs(int64_t(info.height))) * rowBytes;
  if (size_t(colours) * 4 + image > PRemaining()) {
    gWmf.overrun = true;
    return kShortData;
  }
  HGLOBAL b = AllocBlock(40 + 4 * size_t(colours) + size_t(image));
  // Without memory the slot still gets a usable brush, plain white, and the record counts as
  // handled.
  if (!b) {
    slot->brush.style = 1;
    slot->brush.colour = 0xFFFFFF;
    gWmf.cursor = gWmf.paramLength;
    return 0;
  }
  {
    Locked l(b);
    std::memcpy(l.data(), h, 40);
    PBytes(l.data() + 40, size_t(colours) * 4 + size_t(image));
    // Palette bytes run blue, green, red, while the colour has red in its low byte: 0x112233 is
    // stored as 11, 22, 33. Entries beyond the palette are skipped, so pixels are not overwritten.
    auto bgr = [&](int i, uint32_t c) {
      if (i >= colours) return;
      l.data()[40 + i * 4] = uint8_t(c >> 16);
      l.data()[40 + i * 4 + 1] = uint8_t(c >> 8);
      l.data()[40 + i * 4 + 2] = uint8_t(c);
    };
    bgr(0, gWmf.patternFg);
    bgr(1, gWmf.tmpl.secondColour);
  }
  slot->brush.pattern = b;
  return 0;
}

int16_t RecPatternBrush() {
  WmfSlot* slot = NewObjectSlot();
  if (!slot) return kNoMemory;
  slot->kind = 1;
  slot->brush.style = 1;
  slot->brush.colour = 0xFFFFFF;
  // The bitmap is not read; a plain white brush takes the slot instead.
  gWmf.cursor = gWmf.paramLength;
  return 0;
}

// Gives the symbol its own copy, because FreeSymbols frees a shape's block when its fill style is
// 16 while the brush still refers to the original. No pattern, or one too short for a header,
// leaves the symbol unchanged and is no error.
int16_t CopyFillPattern(ConvSymbol* s) {
  HGLOBAL src = gWmf.brush.pattern;
  if (!src) return 0;
  Locked l(src);
  if (!l || l.size() < 40) return 0;
  // At most 65535 bytes are copied, and the extra byte of the block stays zero.
  size_t n = std::min<size_t>(l.size(), 65535);
  HGLOBAL b = AllocBlock(n + 1);
  if (!b) return kNoMemory;
  Locked c(b);
  std::memcpy(c.data(), l.data(), n);
  s->block = b;
  return 0;
}

}  // namespace wmfconv
