// Bitmaps, pixel maps and compressed images of the PICT reader. Every image
// becomes a complete BMP image in a movable block, or in a temporary BMP file
// when no block of that size can be had.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "Bmp.h"
#include "PictReader.h"
#include "Win32TempFile.h"

namespace wmfconv {

// Filled by ReadBmpHeaders, which resets it at the start of each call; its contents describe the
// last BMP read.
BmpState gBmp;

namespace {

// BMP rows are padded to a multiple of four bytes: 5 becomes 8, and 8 stays 8.
uint32_t Round4(uint32_t n) { return (n + 3) & ~3u; }

// Maps a PICT transfer mode to a Windows raster operation. Modes 1 and 3 depend on the depth of
// the image, and a mode not listed gets the same code as a plain copy.
uint32_t Rop(uint16_t mode, bool oneBit) {
  switch (mode) {
    case 1: return oneBit ? 0x8800C6 : 0xEE0086;
    case 2: return 0x660046;
    case 3: return oneBit ? 0xCC0020 : 0x8800C6;
    case 4: return 0x330008;
    case 8: return 0xF00021;
    case 9: return 0xFB0A09;
    case 10: return 0x5A0049;
    default: return 0xCC0020;
  }
}

// PICT order is top, left, bottom, right. The values are gathered first, so on short data the
// caller's variables are untouched.
bool ReadRect16(int16_t* t, int16_t* l, int16_t* b, int16_t* r) {
  uint16_t v[4];
  for (auto& x : v)
    if (!ReadBE16(gPict.in, &x)) return false;
  *t = int16_t(v[0]);
  *l = int16_t(v[1]);
  *b = int16_t(v[2]);
  *r = int16_t(v[3]);
  return true;
}

bool SkipMaskRegion() {
  uint16_t size;
  if (!ReadBE16(gPict.in, &size)) return false;
  // The size word counts itself: a size of 10 leaves 8 bytes to skip. Below 2 there is nothing
  // more to skip, and the subtraction would go negative.
  return size < 2 || Skip(gPict.in, size - 2);
}

// Expands PackBits data into row (length items of itemSize bytes); a run
// that would overflow the row stops the unpacking.
void UnpackBits(const uint8_t* in, size_t inLength, uint8_t* row, size_t rowLength, int itemSize) {
  size_t i = 0, o = 0;
  while (i < inLength && o < rowLength) {
    int8_t c = int8_t(in[i++]);
    if (c >= 0) {
      // A count c of 0 or more copies c + 1 items as they are; with itemSize 2 the count is in
      // pairs of bytes, not bytes.
      size_t n = size_t(c + 1) * itemSize;
      if (o + n > rowLength || i + n > inLength) break;
      std::memcpy(row + o, in + i, n);
      i += n;
      o += n;
    } else {
      // A negative count repeats the next item 1 - c times: the byte 0xFD is -3 and gives four
      // copies.
      size_t times = size_t(1 - c);
      if (i + itemSize > inLength || o + times * itemSize > rowLength) break;
      for (size_t k = 0; k < times; ++k) std::memcpy(row + o + k * itemSize, in + i, itemSize);
      i += itemSize;
      o += times * itemSize;
    }
  }
}

// Where the rows of an image go: a memory block or a temporary file.
struct ImageSink {
  // The symbol that receives the image. Exactly one of data and file is set after a successful
  // OpenSink, and PutRow picks its way by that. The block stays locked while the sink is open.
  ConvSymbol* symbol = nullptr;
  HGLOBAL block = nullptr;
  uint8_t* data = nullptr;
  FILE* file = nullptr;
  uint32_t dataOffset = 0;
  uint32_t rowSize = 0;
  uint32_t rows = 0;
};

// Opens the sink: headers and palette written; the symbol's image slot set.
int16_t OpenSink(ImageSink* sink, const BmpFileHeader& fh, const BmpInfoHeader& ih, const uint8_t* palette,
                 int entries) {
  HGLOBAL b = AllocBlock(fh.fileSize);
  // The lock taken here is given back in CloseSink, so that call must follow even when rows fail.
  // The headers take 14 + 40 = 54 bytes and the palette follows them directly.
  if (b) {
    sink->block = b;
    sink->data = static_cast<uint8_t*>(GlobalLock(b));
    PutFileHeader(sink->data, fh);
    PutInfoHeader(sink->data + 14, ih);
    std::memcpy(sink->data + 54, palette, size_t(entries) * 4);
    if (sink->symbol) {
      sink->symbol->style = kStorageMemory;
      Set<HGLOBAL>(sink->symbol, off::kImage, b);
    }
    return 0;
  }
  ConvOptions* o = gConv.options;
  std::string folder = o ? std::string(o->folder, strnlen(o->folder, sizeof o->folder)) : std::string();
  std::string path;
  sink->file = YDWin32::CreateTempFile(folder, "pct", &path);
  if (!sink->file) return kTempFile;
  // In this case the image slot holds a block with the file's path instead of the image; style
  // tells later readers which of the two it is.
  if (sink->symbol) {
    sink->symbol->style = kStorageFile;
    Set<HGLOBAL>(sink->symbol, off::kImage, CopyTextBlock(path.c_str(), path.size()));
  }
  uint8_t head[54];
  PutFileHeader(head, fh);
  PutInfoHeader(head + 14, ih);
  if (std::fwrite(head, 1, 54, sink->file) != 54) return kWriteFailed;
  if (entries > 0 && std::fwrite(palette, 4, size_t(entries), sink->file) != size_t(entries)) return kWriteFailed;
  return 0;
}

// Stores row i (0 = top row of the picture) at its bottom-up place.
int16_t PutRow(ImageSink* sink, uint32_t i, const uint8_t* row) {
  // BMP stores the bottom row first. With 10 rows of 8 bytes and the data at 62, picture row 0
  // goes to row 9, at offset 134.
  uint32_t dibRow = sink->rows - 1 - i;
  size_t at = sink->dataOffset + size_t(dibRow) * sink->rowSize;
  if (sink->data) {
    std::memcpy(sink->data + at, row, sink->rowSize);
    return 0;
  }
  // Picture rows arrive top first, so in a file they are written from the end backwards and each
  // one needs its own seek.
  if (std::fseek(sink->file, long(at), SEEK_SET) != 0) return kTempSeek;
  return std::fwrite(row, 1, sink->rowSize, sink->file) == sink->rowSize ? 0 : kWriteFailed;
}

// Ends the sink and passes the first error on. After success the block belongs to the symbol;
// after a failure it is freed and the slot cleared, so that the symbol does not keep a dead
// handle.
int16_t CloseSink(ImageSink* sink, int16_t status) {
  if (sink->data) {
    GlobalUnlock(sink->block);
    if (status != 0 && sink->symbol) {
      FreeBlock(sink->block);
      Set<HGLOBAL>(sink->symbol, off::kImage, nullptr);
    } else if (!sink->symbol) {
      FreeBlock(sink->block);
    }
  }
  // Buffered rows may reach the disk only at fclose, so its failure counts as a write error unless
  // an earlier error is already being reported.
  if (sink->file && std::fclose(sink->file) != 0 && status == 0) status = kWriteFailed;
  return status;
}

// What StoreRows needs to know of the picture's row format. direct means that pixels hold colours
// and not palette indexes; width is set only for direct images, where DirectToBgr uses it.
struct RowSource {
  uint16_t rowBytes = 0;   // PICT row bytes
  bool packed = false;
  bool direct = false;
  uint16_t packType = 0;
  uint16_t pixelSize = 0;
  uint16_t cmpCount = 0;
  int width = 0;
};

// Turns an unpacked direct row into blue-green-red triples.
void DirectToBgr(const RowSource& src, const uint8_t* in, size_t inLength, uint8_t* out) {
  int w = src.width;
  if (src.pixelSize == 16) {
    // Five bits per colour, with the top bit ignored. The shift by 3 puts them in the high bits,
    // so the largest value, 31, becomes 248. Pixels beyond the input keep the zeros StoreRows put
    // there.
    for (int x = 0; x < w && size_t(x * 2 + 1) < inLength; ++x) {
      uint16_t p = uint16_t(in[x * 2] << 8 | in[x * 2 + 1]);
      out[x * 3 + 2] = uint8_t(((p >> 10) & 31) << 3);
      out[x * 3 + 1] = uint8_t(((p >> 5) & 31) << 3);
      out[x * 3 + 0] = uint8_t((p & 31) << 3);
    }
    return;
  }
  if (src.packed && src.packType != 2) {
    // component planes: (alpha,) red, green, blue
    size_t plane = size_t(w);
    // A packed row holds a whole plane per component. With four components the first plane is
    // alpha and is passed over, so for width 100 red starts at 100, green at 200 and blue at 300.
    size_t first = src.cmpCount == 4 ? plane : 0;
    for (int x = 0; x < w; ++x) {
      size_t r = first + x, g = first + plane + x, b = first + 2 * plane + x;
      out[x * 3 + 2] = r < inLength ? in[r] : 0;
      out[x * 3 + 1] = g < inLength ? in[g] : 0;
      out[x * 3 + 0] = b < inLength ? in[b] : 0;
    }
    return;
  }
  // Interleaved pixels: three bytes with packType 2, otherwise four, of which the first is a
  // filler. Missing input bytes read as 0.
  int step = src.packType == 2 ? 3 : 4;
  int skip = step == 4 ? 1 : 0;
  for (int x = 0; x < w; ++x) {
    size_t at = size_t(x) * step + skip;
    out[x * 3 + 2] = at < inLength ? in[at] : 0;
    out[x * 3 + 1] = at + 1 < inLength ? in[at + 1] : 0;
    out[x * 3 + 0] = at + 2 < inLength ? in[at + 2] : 0;
  }
}

int16_t ReaderProgress() {
  ConvOptions* o = gConv.options;
  if (!o || !o->progress || gPict.length <= 0) return 0;
  int32_t start = o->progressStart, end = o->progressEnd;
  // Maps the position in the picture to the caller's range: 400 of 1000 bytes in the range 0 to 50
  // gives 20. The 64-bit product cannot overflow for long pictures.
  int32_t value = int32_t(start + int64_t(StreamTell(gPict.in)) * (end - start) / gPict.length);
  return ReportProgress(value, &gPict.progressLast);
}

// Reads |rows| rows into the sink (or drops them when sink is null).
int16_t StoreRows(ImageSink* sink, const RowSource& src, uint32_t rows, uint32_t rowSize) {
  ConvStream* in = gPict.in;
  uint32_t unpackedLength = src.rowBytes;
  // Packed 32-bit rows with three components leave out the filler byte, so they unpack to three
  // quarters of rowBytes: 400 gives 300.
  if (src.direct && src.pixelSize == 32 && src.cmpCount == 3 && src.packed) unpackedLength = src.rowBytes / 4 * 3;
  std::vector<uint8_t> raw(std::max<size_t>(src.rowBytes, 16) + 2), unpacked(std::max(unpackedLength, rowSize) + 4);
  std::vector<uint8_t> row(rowSize + 4);
  uint64_t packedTotal = 0;
  for (uint32_t i = 0; i < rows; ++i) {
    size_t have;
    if (!src.packed) {
      if (!ReadBytes(in, raw.data(), src.rowBytes)) return kShortData;
      std::memcpy(unpacked.data(), raw.data(), src.rowBytes);
      have = src.rowBytes;
    } else {
      uint16_t n;
      // Each packed row starts with its packed length, two bytes wide when rowBytes is above 250
      // and one byte otherwise. Reading the wrong width would shift everything that follows in the
      // stream.
      if (src.rowBytes > 250) {
        if (!ReadBE16(in, &n)) return kShortData;
        packedTotal += 2;
      } else {
        uint8_t c;
        if (!ReadU8(in, &c)) return kShortData;
        n = c;
        packedTotal += 1;
      }
      // A packed row can be longer than the unpacked one, so the buffer grows to the length the
      // stream states.
      if (raw.size() < n) raw.resize(n);
      if (!ReadBytes(in, raw.data(), n)) return kShortData;
      packedTotal += n;
      UnpackBits(raw.data(), n, unpacked.data(), unpackedLength, src.direct && src.packType == 3 ? 2 : 1);
      have = unpackedLength;
    }
    if (sink) {
      // Clears what the previous row left, so that the padding up to rowSize is zero.
      std::fill(row.begin(), row.end(), 0);
      if (src.direct)
        DirectToBgr(src, unpacked.data(), have, row.data());
      else
        std::memcpy(row.data(), unpacked.data(), std::min<size_t>(have, rowSize));
      // Without a sink this step is passed over, but the row has been read from the stream all the
      // same, so the next opcode is still found.
      if (int16_t st = PutRow(sink, i, row.data())) return st;
    }
    if (int16_t st = ReaderProgress()) return st;
  }
  // Version 2 pictures keep opcodes on even offsets. The total includes the length bytes: nine
  // rows of 1 + 4 bytes make 45, so one pad byte follows.
  if (src.packed && gPict.version == 2 && (packedTotal & 1)) {
    uint8_t pad;
    if (!ReadU8(in, &pad)) return kShortData;
  }
  return 0;
}

// Sets the fields that the three ways of making a bitmap symbol have in common; the storage kind,
// image handle and boxes are left to the caller. A symbol made inside a rotation block or with
// skip set is marked hidden.
void FillBitmapSymbol(ConvSymbol* s, int skip, uint32_t rop, uint16_t mode, uint32_t rowSize, int32_t height,
                      int32_t width, int bits, int entries) {
  s->kind = kBitmap;
  Set<int32_t>(s, off::kHidden, (gPict.rotationBlock || skip) ? 1 : 0);
  Set<uint32_t>(s, off::kRop, rop);
  Set<int16_t>(s, off::kTransfer, int16_t(mode));
  // Kept in 16 bits: ConvertTwoBit reads it back as unsigned, so 40000 comes back as 40000.
  Set<int16_t>(s, off::kRowBytes, int16_t(rowSize));
  Set<int16_t>(s, off::kRows, int16_t(height));
  Set<int16_t>(s, off::kWidth, int16_t(width));
  Set<int16_t>(s, off::kPlanes, 1);
  Set<int16_t>(s, off::kBits, int16_t(bits));
  Set<int16_t>(s, off::kPaletteCount, int16_t(entries));
}

// The source box is stored relative to the bitmap's bounds: a source left of 110 in a bitmap whose
// left is 100 becomes column 10.
void SetSource(ConvSymbol* s, int16_t t, int16_t l, int16_t b, int16_t r, int16_t bt, int16_t bl) {
  Set<int32_t>(s, off::kSrcLeft, l - bl);
  Set<int32_t>(s, off::kSrcTop, t - bt);
  Set<int32_t>(s, off::kSrcRight, r - bl);
  Set<int32_t>(s, off::kSrcBottom, b - bt);
}

// Replaces a 2-bit image in memory by a 24-bit one.
void ConvertTwoBit(ConvSymbol* s) {
  // An image in a temporary file is left at 2 bits.
  if (s->style != kStorageMemory) return;
  HGLOBAL old = Get<HGLOBAL>(s, off::kImage);
  HGLOBAL nb = nullptr;
  uint32_t newRow = 0;
  {
    Locked l(old);
    // Headers and four palette entries take 54 + 16 = 70 bytes; a shorter block cannot hold any
    // pixels.
    if (!l || l.size() < 70) return;
    BmpInfoHeader ih = GetInfoHeader(l.data() + 14);
    int32_t w = ih.width, h = std::abs(ih.height);
    uint32_t oldRow = uint16_t(Get<int16_t>(s, off::kRowBytes));
    newRow = Round4(uint32_t(w) * 3);
    const uint8_t* pal = l.data() + 54;
    const uint8_t* px = l.data() + 70;
    // Checks the rows against the real block size before any pixel is read. On this or any other
    // early return the symbol keeps its old image.
    if (70 + size_t(h) * oldRow > l.size() || size_t(w + 3) / 4 > oldRow) return;
    BmpFileHeader fh{54 + newRow * uint32_t(h), 54};
    nb = AllocBlock(fh.fileSize);
    if (!nb) return;
    Locked n(nb);
    ih.bits = 24;
    ih.imageSize = newRow * uint32_t(h);
    ih.used = 0;
    PutFileHeader(n.data(), fh);
    PutInfoHeader(n.data() + 14, ih);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Four pixels share a byte, the leftmost in the highest bits: pixel 5 is in byte 1,
        // shifted down by 4. Rows keep their places, since both images have the same row order.
        uint8_t v = uint8_t(px[size_t(y) * oldRow + x / 4] >> (6 - 2 * (x % 4)) & 3);
        uint8_t* o = n.data() + 54 + size_t(y) * newRow + size_t(x) * 3;
        o[0] = pal[v * 4];
        o[1] = pal[v * 4 + 1];
        o[2] = pal[v * 4 + 2];
      }
  }
  // Freed only here, after the scope above has released its lock on the old block.
  FreeBlock(old);
  Set<HGLOBAL>(s, off::kImage, nb);
  Set<int16_t>(s, off::kBits, 24);
  Set<int16_t>(s, off::kRowBytes, int16_t(newRow));
  Set<int16_t>(s, off::kPaletteCount, 0);
}

// Reads an old-style one-bit bitmap, whose fields must be taken in stream order: row bytes,
// bounds, source, destination, mode, and a region for opcodes 0x91 and 0x99. The image has no
// colours of its own, so the palette is made from the picture's state.
int16_t OneBitPath(int skip) {
  ConvStream* in = gPict.in;
  bool rgn = CurrentOpcode() == 0x91 || CurrentOpcode() == 0x99;
  uint16_t rowBytes, mode;
  int16_t bt, bl, bb, br, st_, sl, sb, sr, dt, dl, db, dr;
  if (!ReadBE16(in, &rowBytes) || !ReadRect16(&bt, &bl, &bb, &br) || !ReadRect16(&st_, &sl, &sb, &sr) ||
      !ReadRect16(&dt, &dl, &db, &dr) || !ReadBE16(in, &mode))
    return kShortData;
  if (rgn && !SkipMaskRegion()) return kShortData;
  RowSource src;
  // The top two bits are flags and not part of the length. Rows shorter than 8 bytes are stored
  // unpacked.
  src.rowBytes = rowBytes & 0x3FFF;
  src.packed = src.rowBytes > 7;
  int32_t width = int32_t(br) - bl, height = int32_t(bb) - bt;
  // Refuses an empty box, and a width that the rows cannot hold, before anything is allocated: 2
  // row bytes allow at most 16 pixels.
  if (width <= 0 || height <= 0 || src.rowBytes == 0 || uint32_t(src.rowBytes) * 8 < uint32_t(width))
    return kShortData;
  uint32_t rowSize = Round4(src.rowBytes);
  // Blue, green, red and a zero byte per entry: a 0 bit is white and a 1 bit the foreground
  // colour. Dividing by 257 maps 0 to 65535 evenly onto 0 to 255.
  uint8_t palette[8] = {0xFF, 0xFF, 0xFF, 0, uint8_t(gPict.fgBlue / 257), uint8_t(gPict.fgGreen / 257),
                        uint8_t(gPict.fgRed / 257), 0};
  BmpInfoHeader ih;
  ih.width = width;
  ih.height = height;
  ih.bits = 1;
  ih.imageSize = rowSize * uint32_t(height);
  ih.used = 2;
  BmpFileHeader fh{62 + ih.imageSize, 62};
  ConvSymbol* s = NewSymbol(kBitmap);
  if (!s) return kNoMemory;
  FillBitmapSymbol(s, skip, Rop(mode, true), mode, rowSize, height, width, 1, 2);
  SetSource(s, st_, sl, sb, sr, bt, bl);
  s->left = dl - gPict.originH;
  s->top = dt - gPict.originV;
  s->right = dr - gPict.originH;
  s->bottom = db - gPict.originV;
  s->anchorX = int16_t(s->left);
  s->anchorY = int16_t(s->top);
  ImageSink sink;
  sink.symbol = s;
  sink.dataOffset = 62;
  sink.rowSize = rowSize;
  sink.rows = uint32_t(height);
  int16_t status = OpenSink(&sink, fh, ih, palette, 2);
  if (status == 0) status = StoreRows(&sink, src, uint32_t(height), rowSize);
  // Called whatever the status, as a failed OpenSink or StoreRows can leave a locked block or an
  // open file behind.
  return CloseSink(&sink, status);
}

// Reads a pixel map, with a palette or with direct colours. The record must be consumed in full
// even when skip is set; in that case the rows are read without a sink and no symbol is made.
// Direct images are stored as 24-bit BMPs, the others at their own depth.
int16_t PixMapPath(int skip, bool direct) {
  ConvStream* in = gPict.in;
  uint16_t op = CurrentOpcode();
  bool rgn = op == 0x91 || op == 0x99 || op == 0x9B;
  // Direct records start with a four-byte address field, which is read only to get past it.
  if (direct) {
    uint32_t base;
    if (!ReadBE32(in, &base)) return kShortData;
  }
  PixMapHeader h;
  if (!ReadPixMapHeader(&h, true)) return kShortData;
  // Zeroed because the BMP gets a full palette for its depth: entries the colour table does not
  // supply come out black.
  uint8_t palette[256 * 4]{};
  int entries = 0;
  if (!direct && h.pixelType <= 15 && !ReadColourTable(palette, &entries)) return kShortData;
  uint16_t mode;
  int16_t st_, sl, sb, sr, dt, dl, db, dr;
  if (!ReadRect16(&st_, &sl, &sb, &sr) || !ReadRect16(&dt, &dl, &db, &dr) || !ReadBE16(in, &mode))
    return kShortData;
  if (rgn && !SkipMaskRegion()) return kShortData;
  RowSource src;
  src.rowBytes = h.rowBytes & 0x3FFF;
  src.direct = direct;
  src.packType = h.packType;
  src.pixelSize = h.pixelSize;
  src.cmpCount = h.cmpCount;
  int32_t width = int32_t(h.right) - h.left, height = int32_t(h.bottom) - h.top;
  src.width = width;
  src.packed = direct ? h.packType != 1 && src.rowBytes >= 8 : src.rowBytes > 7;
  if (width <= 0 || height <= 0 || src.rowBytes == 0) return kShortData;
  int bits = direct ? 24 : h.pixelSize;
  if (!direct && (bits != 1 && bits != 2 && bits != 4 && bits != 8)) return kShortData;
  if (direct && h.pixelSize != 16 && h.pixelSize != 32) return kShortData;
  // Each row must hold the full width: 100 pixels at 32 bits need 400 row bytes. 64-bit products
  // keep the comparison exact.
  if (uint64_t(src.rowBytes) * 8 < uint64_t(width) * (direct ? h.pixelSize : bits)) return kShortData;
  uint32_t rowSize = direct ? Round4(uint32_t(width) * 3) : Round4(src.rowBytes);
  if (skip) return StoreRows(nullptr, src, uint32_t(height), rowSize);
  int pe = direct ? 0 : BmpPaletteEntries(bits);
  uint32_t offset = BmpDataOffset(bits);
  BmpInfoHeader ih;
  ih.width = width;
  ih.height = height;
  ih.bits = uint16_t(bits);
  ih.imageSize = rowSize * uint32_t(height);
  ih.used = uint32_t(pe);
  BmpFileHeader fh{offset + ih.imageSize, offset};
  ConvSymbol* s = NewSymbol(kBitmap);
  if (!s) return kNoMemory;
  FillBitmapSymbol(s, skip, Rop(mode, false), mode, rowSize, height, width, bits, pe);
  SetSource(s, st_, sl, sb, sr, h.top, h.left);
  // Resolutions are 16.16 fixed point and only the whole part is kept: 0x00480000 gives 72.
  s->resX = int16_t(h.hRes >> 16);
  s->resY = int16_t(h.vRes >> 16);
  s->left = dl;
  s->top = dt;
  s->right = dr;
  s->bottom = db;
  s->anchorX = dl;
  s->anchorY = dt;
  ImageSink sink;
  sink.symbol = s;
  sink.dataOffset = offset;
  sink.rowSize = rowSize;
  sink.rows = uint32_t(height);
  int16_t status = OpenSink(&sink, fh, ih, palette, pe);
  if (status == 0) status = StoreRows(&sink, src, uint32_t(height), rowSize);
  status = CloseSink(&sink, status);
  // Has to wait for CloseSink: ConvertTwoBit replaces and frees the block, which the sink still
  // holds locked until then.
  if (status == 0 && bits == 2) ConvertTwoBit(s);
  return status;
}

uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t BE16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// Decodes a compressed-image record into a bitmap symbol.
int16_t DecodeCompressed(const uint8_t* d, size_t n) {
  // The fixed part adds up to 68 bytes: version, matrix, matte size, matte box, mode, source box,
  // accuracy and mask size. That puts the matte size at offset 38 and the mask size at 64.
  constexpr size_t kFixed = 2 + 36 + 4 + 8 + 2 + 8 + 4 + 4;
  if (n < kFixed) return kShortData;
  // Elements 6 and 7 of the matrix hold the translation in 16.16 fixed point. The bitmap is moved
  // by their whole part at the end; the rest of the matrix is not used.
  int32_t tx = int32_t(BE32(d + 2 + 6 * 4)) >> 16, ty = int32_t(BE32(d + 2 + 7 * 4)) >> 16;
  uint32_t matte = BE32(d + 38);
  uint32_t mask = BE32(d + 64);
  size_t desc = kFixed;
  // Compares with the bytes that are left instead of adding first, so that a huge size cannot wrap
  // around. Matte and mask are stepped over, not decoded.
  if (matte > n - desc) return kShortData;
  desc += matte;
  if (mask > n - desc) return kShortData;
  desc += mask;
  if (n - desc < 86) return kShortData;
  const uint8_t* id = d + desc;
  uint32_t descSize = BE32(id);
  char type[5] = {char(id[4]), char(id[5]), char(id[6]), char(id[7]), 0};
  int width = BE16(id + 32), height = BE16(id + 34);
  uint32_t dataSize = BE32(id + 44);
  int depth = BE16(id + 82);
  if (descSize < 86 || descSize > n - desc) return kShortData;
  const uint8_t* data = id + descSize;
  size_t avail = n - desc - descSize;
  // A data size that runs past the record is cut to what is there; whether the rest can still be
  // decoded is left to the branches below.
  if (dataSize > avail) dataSize = uint32_t(avail);
  if (width <= 0 || height <= 0) return kShortData;
  std::vector<uint8_t> rgb;
  int w = width, h = height;
  if (std::strcmp(type, "raw ") == 0) {
    // Raw data must match the size exactly, so the copies below stay within the input. At 32 bits
    // the first byte of each pixel is dropped.
    if (uint64_t(dataSize) != uint64_t(width) * height * depth / 8) return kShortData;
    rgb.resize(size_t(width) * height * 3);
    if (depth == 24) {
      std::memcpy(rgb.data(), data, rgb.size());
    } else if (depth == 32) {
      for (size_t i = 0; i < size_t(width) * height; ++i) std::memcpy(&rgb[i * 3], data + i * 4 + 1, 3);
    } else {
      return kShortData;
    }
  } else if (std::strcmp(type, "png ") == 0 && gConv.decoder && depth != 8) {
    rgb.resize(size_t(width) * height * 3);
    // The caller's decoder fills a buffer sized from the record's width and height and must return
    // 1; other results end the decoding.
    if (gConv.decoder(data, int32_t(dataSize), rgb.data(), int32_t(rgb.size())) != 1) return kShortData;
  } else {
    int comps = 0;
    // stb_image recognises the format from the data and converts to three components. It also sets
    // w and h, so the decoded size replaces the one in the record.
    unsigned char* px = stbi_load_from_memory(data, int(dataSize), &w, &h, &comps, 3);
    if (!px) return kShortData;
    rgb.assign(px, px + size_t(w) * h * 3);
    stbi_image_free(px);
  }
  ConvSymbol* s = nullptr;
  int16_t st = MakeRgbBitmapSymbol(rgb.data(), w, h, &s);
  if (st == 0 && s) {
    s->left += tx;
    s->right += tx;
    s->top += ty;
    s->bottom += ty;
  }
  return st;
}

}  // namespace

// Reads the fields strictly in stream order and stops at the first one that is short. withRowBytes
// is false for a caller whose stream does not have the row bytes at this place.
bool ReadPixMapHeader(PixMapHeader* h, bool withRowBytes) {
  ConvStream* in = gPict.in;
  if (withRowBytes && !ReadBE16(in, &h->rowBytes)) return false;
  uint16_t v[4];
  for (auto& x : v)
    if (!ReadBE16(in, &x)) return false;
  h->top = int16_t(v[0]);
  h->left = int16_t(v[1]);
  h->bottom = int16_t(v[2]);
  h->right = int16_t(v[3]);
  return ReadBE16(in, &h->version) && ReadBE16(in, &h->packType) && ReadBE32(in, &h->packSize) &&
         ReadBE32(in, &h->hRes) && ReadBE32(in, &h->vRes) && ReadBE16(in, &h->pixelType) &&
         ReadBE16(in, &h->pixelSize) && ReadBE16(in, &h->cmpCount) && ReadBE16(in, &h->cmpSize) &&
         ReadBE32(in, &h->planeBytes) && ReadBE32(in, &h->table) && ReadBE32(in, &h->reserved);
}

// Fills up to 256 entries in BMP order, so the palette must have room for 1024 bytes. Entries are
// stored by position; the index value in the stream is read but not used.
bool ReadColourTable(uint8_t* palette, int* count) {
  ConvStream* in = gPict.in;
  uint32_t seed;
  uint16_t flags, size;
  if (!ReadBE32(in, &seed) || !ReadBE16(in, &flags) || !ReadBE16(in, &size)) return false;
  // The stream holds the count minus one, so 255 means 256 entries and 0xFFFF means none.
  int n = int(size) + 1;
  if (size == 0xFFFF) n = 0;
  for (int i = 0; i < n; ++i) {
    uint16_t value, r, g, b;
    if (!ReadBE16(in, &value) || !ReadBE16(in, &r) || !ReadBE16(in, &g) || !ReadBE16(in, &b)) return false;
    // Entries past 256 are still read, to leave the stream behind the table, but not stored. Of
    // each 16-bit colour the high byte is kept.
    if (i < 256) {
      palette[i * 4] = uint8_t(b >> 8);
      palette[i * 4 + 1] = uint8_t(g >> 8);
      palette[i * 4 + 2] = uint8_t(r >> 8);
      palette[i * 4 + 3] = 0;
    }
  }
  *count = std::min(n, 256);
  return true;
}

int16_t OpBits(int skip) {
  uint16_t rowBytes;
  if (!ReadBE16(gPict.in, &rowBytes)) return kShortData;
  // The word was only peeked at: both paths read it again as their first field. Its top bit tells
  // a pixel map from a plain bitmap.
  StreamSeek(gPict.in, -2, 1);
  return (rowBytes & 0x8000) ? PixMapPath(skip, false) : OneBitPath(skip);
}

int16_t OpDirectBits(int skip) { return PixMapPath(skip, true); }

int16_t OpCompressedImage(int skip) {
  ConvStream* in = gPict.in;
  uint32_t length;
  if (!ReadBE32(in, &length)) return kShortData;
  // Version 2 pads the data to an even length, so 7 bytes take up 8 in the stream.
  if (gPict.version == 2) length = (length + 1) & ~1u;
  // Checked against the rest of the stream before allocating, so a wrong length cannot ask for an
  // enormous block.
  if (long(length) < 0 || Remaining(in) < long(length)) return kShortData;
  HGLOBAL b = AllocBlock(length);
  if (!b) return kNoMemory;
  int16_t status = 0;
  {
    Locked l(b);
    if (!ReadBytes(in, l.data(), length)) status = kShortData;
    else if (!skip || gPict.rotationBlock) status = DecodeCompressed(l.data(), length);
  }
  FreeBlock(b);
  // The picture's own fallback of the image follows: read it without symbols.
  long at = StreamTell(in);
  uint16_t op;
  if (!ReadOpcode(&op)) return status;
  // When the first opcode after the image is 0x98, that one record is the whole fallback. Its
  // symbols are suppressed by the skip argument, and the status stays that of the image.
  if (op == 0x98) {
    DispatchOpcode(op, 1);
    return status;
  }
  for (;;) {
    if (op == 0x0000 || op == 0x00FF) break;
    DispatchOpcode(op, 1);
    // Remembers the place in front of the next opcode. When that opcode ends the fallback or
    // cannot be read, the seek below goes back there, and the caller's loop meets it again.
    at = StreamTell(in);
    if (!ReadOpcode(&op)) break;
  }
  StreamSeek(in, at, 0);
  return status;
}

// Takes tightly packed RGB rows, top row first, and builds a 24-bit BMP in memory; there is no
// temporary file on this path. The caller keeps rgb, while the new block passes to the symbol. The
// box starts out at the image's own size in pixels.
int16_t MakeRgbBitmapSymbol(const uint8_t* rgb, int width, int height, ConvSymbol** out) {
  uint32_t rowSize = Round4(uint32_t(width) * 3);
  BmpInfoHeader ih;
  ih.width = width;
  ih.height = height;
  ih.bits = 24;
  ih.imageSize = rowSize * uint32_t(height);
  BmpFileHeader fh{54 + ih.imageSize, 54};
  HGLOBAL b = AllocBlock(fh.fileSize);
  if (!b) return kNoMemory;
  {
    Locked l(b);
    PutFileHeader(l.data(), fh);
    PutInfoHeader(l.data() + 14, ih);
    for (int y = 0; y < height; ++y) {
      // Flips the row order and swaps red and blue, since BMP stores rows bottom up and pixels as
      // blue, green, red.
      uint8_t* row = l.data() + 54 + size_t(height - 1 - y) * rowSize;
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = rgb + (size_t(y) * width + x) * 3;
        row[x * 3] = p[2];
        row[x * 3 + 1] = p[1];
        row[x * 3 + 2] = p[0];
      }
    }
  }
  ConvSymbol* s = NewSymbol(kBitmap);
  if (!s) {
    FreeBlock(b);
    return kNoMemory;
  }
  FillBitmapSymbol(s, 0, 0xCC0020, 0, rowSize, height, width, 24, 0);
  // FillBitmapSymbol hides bitmaps made inside a rotation block; this image is meant to be seen,
  // so the mark is taken back.
  Set<int32_t>(s, off::kHidden, 0);
  s->style = kStorageMemory;
  Set<HGLOBAL>(s, off::kImage, b);
  Set<int32_t>(s, off::kSrcRight, width);
  Set<int32_t>(s, off::kSrcBottom, height);
  s->right = width;
  s->bottom = height;
  if (out) *out = s;
  return 0;
}

// Where pixels start after the 54 header bytes and the palette: 62 at 1 bit, 1078 at 8 bits, 54 at
// 24.
uint32_t BmpDataOffset(int bits) { return 54 + 4 * uint32_t(BmpPaletteEntries(bits)); }
int BmpPaletteEntries(int bits) {
  switch (bits) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// Writes 14 bytes, with the four reserved ones as zero. The fields lie at unaligned offsets, so
// they are copied with memcpy; this uses the machine's byte order, which suits BMP on a
// little-endian one.
void PutFileHeader(uint8_t* o, const BmpFileHeader& h) {
  o[0] = 'B';
  o[1] = 'M';
  std::memcpy(o + 2, &h.fileSize, 4);
  std::memset(o + 6, 0, 4);
  std::memcpy(o + 10, &h.dataOffset, 4);
}

void PutInfoHeader(uint8_t* o, const BmpInfoHeader& h) {
  std::memcpy(o, &h.size, 4);
  std::memcpy(o + 4, &h.width, 4);
  std::memcpy(o + 8, &h.height, 4);
  std::memcpy(o + 12, &h.planes, 2);
  std::memcpy(o + 14, &h.bits, 2);
  std::memcpy(o + 16, &h.compression, 4);
  std::memcpy(o + 20, &h.imageSize, 4);
  std::memcpy(o + 24, &h.xRes, 4);
  std::memcpy(o + 28, &h.yRes, 4);
  std::memcpy(o + 32, &h.used, 4);
  std::memcpy(o + 36, &h.important, 4);
}

BmpInfoHeader GetInfoHeader(const uint8_t* i) {
  BmpInfoHeader h;
  std::memcpy(&h.size, i, 4);
  std::memcpy(&h.width, i + 4, 4);
  std::memcpy(&h.height, i + 8, 4);
  std::memcpy(&h.planes, i + 12, 2);
  std::memcpy(&h.bits, i + 14, 2);
  std::memcpy(&h.compression, i + 16, 4);
  std::memcpy(&h.imageSize, i + 20, 4);
  std::memcpy(&h.xRes, i + 24, 4);
  std::memcpy(&h.yRes, i + 28, 4);
  std::memcpy(&h.used, i + 32, 4);
  std::memcpy(&h.important, i + 36, 4);
  return h;
}

// Does not look at the signature; ReadBmpHeaders has checked it before the call.
BmpFileHeader GetFileHeader(const uint8_t* i) {
  BmpFileHeader h;
  std::memcpy(&h.fileSize, i + 2, 4);
  std::memcpy(&h.dataOffset, i + 10, 4);
  return h;
}

bool WriteFileHeader(ConvStream* s, const BmpFileHeader& h) {
  uint8_t b[14];
  PutFileHeader(b, h);
  return WriteBytes(s, b, 14);
}

bool WriteInfoHeader(ConvStream* s, const BmpInfoHeader& h) {
  uint8_t b[40];
  PutInfoHeader(b, h);
  return WriteBytes(s, b, 40);
}

int PaletteEntryCount(const BmpInfoHeader& h) {
  // A count in the header wins over the depth, held to 256 because that is what the palette has
  // room for.
  if (h.used) return int(std::min<uint32_t>(h.used, 256));
  switch (h.bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// Reads the headers and palette of a BMP into gBmp and leaves the stream at the first byte after
// the palette. The file header may be absent, and both the 40-byte and the 12-byte info header are
// accepted. On an error gBmp may be partly filled.
int16_t ReadBmpHeaders(ConvStream* s) {
  BmpState& b = gBmp;
  b = BmpState{};
  uint8_t fh[14];
  if (!ReadBytes(s, fh, 14)) return kShortData;
  bool haveFile = fh[0] == 'B' && fh[1] == 'M';
  // No signature means that these 14 bytes already belong to the info header, so they are given
  // back.
  if (!haveFile) StreamSeek(s, -14, 1);
  else b.file = GetFileHeader(fh);
  uint8_t ih[40];
  if (!ReadBytes(s, ih, 40)) return kShortData;
  if (ih[0] == 40) {
    b.info = GetInfoHeader(ih);
  } else if (ih[0] == 12) {
    // The short header is only 12 bytes long, so the 40 bytes are given back and just those 12
    // taken again.
    StreamSeek(s, -40, 1);
    uint8_t c[12];
    if (!ReadBytes(s, c, 12)) return kShortData;
    b.core = true;
    b.info = BmpInfoHeader{};
    uint16_t w, h;
    std::memcpy(&w, c + 4, 2);
    std::memcpy(&h, c + 6, 2);
    b.info.width = int16_t(w);
    b.info.height = int16_t(h);
    std::memcpy(&b.info.planes, c + 8, 2);
    std::memcpy(&b.info.bits, c + 10, 2);
  } else {
    StreamSeek(s, 0, 0);
    return kNotPict;
  }
  b.entries = PaletteEntryCount(b.info);
  for (int i = 0; i < b.entries; ++i) {
    uint8_t e[4] = {0, 0, 0, 0};
    if (!ReadBytes(s, e, b.core ? 3 : 4)) return kShortData;
    b.palette[i * 4] = e[0];
    b.palette[i * 4 + 1] = e[1];
    b.palette[i * 4 + 2] = e[2];
    b.palette[i * 4 + 3] = 0;
  }
  // Pixels must follow the palette directly. The short header gives 14 + 12 bytes and three per
  // entry, so 256 colours put them at 794; the long one gives 1078.
  uint32_t expected = b.core ? 26 + 3 * uint32_t(b.entries) : 54 + 4 * uint32_t(b.entries);
  uint32_t rowBytes = b.info.bits <= 8 ? uint32_t(b.info.planes) * ((uint32_t(b.info.bits) * uint32_t(std::abs(b.info.width)) + 7) / 8)
                                       : 3 * uint32_t(std::abs(b.info.width));
  b.rowSize = Round4(rowBytes);
  // Height may be negative, so its size is taken in 64 bits; the total must then fit a signed
  // 32-bit size.
  uint64_t image = uint64_t(std::abs(int64_t(b.info.height))) * b.rowSize;
  if (!haveFile) {
    b.file.dataOffset = 54 + 4 * uint32_t(b.entries);
    b.file.fileSize = uint32_t(b.file.dataOffset + image);
    expected = b.file.dataOffset;
  }
  if (b.file.dataOffset != expected) return kBadBmp;
  if (haveFile && uint64_t(b.file.fileSize) == uint64_t(StreamTell(s))) return kBadBmp;
  if (image > 0x7FFFFFFF) return kBadBmp;
  // The sizes are set from the computed image, replacing what the headers stated.
  b.info.imageSize = uint32_t(image);
  b.file.fileSize = uint32_t(image + b.file.dataOffset);
  return 0;
}

// Tries 32767 bytes and then 4096 fewer each time, down to 4095. The caller frees the buffer with
// free; on failure the size is 0 and the result null.
uint8_t* AllocWorkBuffer(size_t* size) {
  for (size_t n = 32767; n >= 4095; n -= 4096) {
    if (auto* p = static_cast<uint8_t*>(std::malloc(n))) {
      *size = n;
      return p;
    }
    // Stops after the last size. Without this the unsigned n would wrap below zero to a huge
    // value, and the loop would go on.
    if (n < 4096) break;
  }
  *size = 0;
  return nullptr;
}

}  // namespace wmfconv
