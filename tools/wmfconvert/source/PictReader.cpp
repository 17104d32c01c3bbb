// Header, opcode loop, opcode table, drawing-state opcodes and comments of the
// PICT reader.
#include "PictReader.h"

#include <algorithm>
#include <cstring>

namespace wmfconv {

// Turns a PICT stream into a linked list of ConvSymbol records. ConvertPictToSymbols clears the
// state, reads the header and then runs a loop in which each opcode is looked up in a table and
// passed to its handler. State opcodes store pens, patterns, colours and origin in the shared
// gPict, and NewSymbol copies the current values into each symbol it makes, so a state opcode
// affects only symbols created after it. Handlers must consume their operands exactly, even in
// skip mode, because the next opcode is read from wherever they leave the stream.
PictState gPict;

namespace {

// Set by DispatchOpcode before a handler runs. Handlers receive only the skip flag, so SkipData
// and CurrentOpcode learn from here which opcode is being handled.
uint16_t gCurrentOpcode = 0;

// How SkipData finds the operand size: Fixed takes the entry's length, WordData and LongData read
// a 16-bit or 32-bit count first, Region leaves it to OpSkipRegion, HighByte computes it from the
// opcode itself, and None means no data.
enum class Len : uint8_t { Fixed, WordData, LongData, Region, HighByte, None };

// One row of the opcode table. Only SkipData acts on length and rule; an entry with any other
// handler relies on that handler to read its own operands, so changing length there has no effect
// on parsing.
struct OpEntry {
  uint16_t opcode;
  const char* name;
  uint16_t length;
  Len rule;
  OpHandler handler;
};

// Declared early because BuildTable stores its address, while its body needs Entry and therefore
// the finished table.
int16_t SkipData(int skip);
int16_t Nop(int) { return 0; }

// Trace of the reader; discarded.
void Trace(const char*, ...) {}

// Version 2 pictures keep data on even offsets, so an odd count is rounded up: 5 becomes 6 in
// version 2 and stays 5 otherwise.
uint16_t Padded(uint32_t n) { return uint16_t(gPict.version == 2 ? (n + 1) & ~1u : n); }

// Reads and drops n bytes in 512-byte pieces.
bool ReadAndDrop(uint32_t n) {
  uint8_t buf[512];
  while (n > 0) {
    uint32_t k = std::min<uint32_t>(n, sizeof buf);
    if (!ReadBytes(gPict.in, buf, k)) return false;
    n -= k;
  }
  return true;
}

// Reads four big-endian words in the order top, left, bottom, right. The outputs are written only
// after all four reads succeed, so a failure leaves the caller's variables untouched.
bool ReadRect(int16_t* top, int16_t* left, int16_t* bottom, int16_t* right) {
  uint16_t v[4];
  for (auto& x : v)
    if (!ReadBE16(gPict.in, &x)) return false;
  *top = int16_t(v[0]);
  *left = int16_t(v[1]);
  *bottom = int16_t(v[2]);
  *right = int16_t(v[3]);
  return true;
}

// The size word counts itself and the bounding rectangle, 2 + 8 = 10 bytes. Anything beyond that
// is region detail that is not interpreted, only skipped, so the clip is always handled as its
// bounding box.
int16_t OpClip(int skip) {
  uint16_t size;
  int16_t t, l, b, r;
  if (!ReadBE16(gPict.in, &size) || !ReadRect(&t, &l, &b, &r)) return kShortData;
  gPict.clipEmpty = l >= r || t >= b;
  bool wholePlane = t == 0 && l == 0 && b == 32767 && r == 32767;
  if (!(size == 10 && !wholePlane) && !skip) {
    ConvSymbol* s = NewSymbol(kClip);
    if (!s) return kNoMemory;
    // Moves the clip into frame coordinates and intersects it with the frame. The sums are done in
    // 32 bits so that subtracting the origin cannot wrap. With originH 10, a clip left of 5
    // becomes -5, and a frame left of 0 raises it to 0.
    int32_t L = l - gPict.originH, T = t - gPict.originV, R = r - gPict.originH, B = b - gPict.originV;
    s->left = std::max<int32_t>(gPict.frameLeft, L);
    s->top = std::max<int32_t>(gPict.frameTop, T);
    s->right = std::min<int32_t>(R, gPict.frameRight + 1);
    s->bottom = std::min<int32_t>(B, gPict.frameBottom + 1);
    s->anchorX = int16_t(s->left);
    s->anchorY = int16_t(s->top);
    // The shared clip follows the symbol just emitted, so later opcodes see the intersected
    // rectangle and not the raw one.
    gPict.clipLeft = s->left;
    gPict.clipTop = s->top;
    gPict.clipRight = s->right;
    gPict.clipBottom = s->bottom;
  }
  if (size > 10 && !Skip(gPict.in, size - 10)) return kShortData;
  return 0;
}

// The vertical size comes first in the stream, then the horizontal one; OpOrigin reads its pair
// the other way round.
int16_t OpPnSize(int skip) {
  uint16_t v, h;
  if (!ReadBE16(gPict.in, &v) || !ReadBE16(gPict.in, &h)) return kShortData;
  if (!skip) {
    gPict.penV = int16_t(v);
    gPict.penH = int16_t(h);
  }
  return 0;
}

// Translates the pen mode into the drawing mode of the output; mode 10 gives 7, for instance, and
// a mode without a case of its own gives 13.
int16_t OpPnMode(int skip) {
  uint16_t mode;
  if (!ReadBE16(gPict.in, &mode)) return kShortData;
  gPict.penMode = mode;
  uint16_t old = gPict.drawMode;
  switch (mode) {
    case 9: gPict.drawMode = 8; gPict.ignoreD = false; break;
    case 10: gPict.drawMode = 7; gPict.ignoreD = false; break;
    case 11: case 33: case 37: case 38: case 39: gPict.drawMode = 15; gPict.ignoreD = false; break;
    // Mode 23 raises only the flag and keeps the previous drawMode, so it never causes a kSetRop2
    // symbol.
    case 23: gPict.ignoreD = true; break;
    default: gPict.drawMode = 13; gPict.ignoreD = false; break;
  }
  // A symbol is emitted only when the translated mode differs from the old one, so two pen modes
  // in a row that both map to 13 add nothing to the list.
  if (gPict.drawMode != old && !skip) {
    ConvSymbol* s = NewSymbol(kSetRop2);
    if (!s) return kNoMemory;
    s->style = uint8_t(gPict.drawMode);
  }
  return 0;
}

// The class is recomputed with the pattern because the two must agree, and a new pattern also
// resets the pen style. Skip mode makes no difference here.
int16_t OpPnPattern(int) {
  if (!ReadBytes(gPict.in, gPict.penPat, 8)) return kShortData;
  gPict.penClass = PatternClass(gPict.penPat);
  gPict.penStyle = 0;
  return 0;
}

int16_t OpFillPattern(int) {
  if (!ReadBytes(gPict.in, gPict.fillPat, 8)) return kShortData;
  gPict.fillClass = PatternClass(gPict.fillPat);
  return 0;
}

int16_t OpOvalSize(int skip) {
  uint16_t v, h;
  if (!ReadBE16(gPict.in, &v) || !ReadBE16(gPict.in, &h)) return kShortData;
  if (!skip) {
    gPict.ovalV = int16_t(v);
    gPict.ovalH = int16_t(h);
  }
  return 0;
}

// The operands are offsets, not an absolute position, and they accumulate: (10, 5) applied twice
// to a zero origin gives (20, 10). Horizontal comes first.
int16_t OpOrigin(int skip) {
  uint16_t dh, dv;
  if (!ReadBE16(gPict.in, &dh) || !ReadBE16(gPict.in, &dv)) return kShortData;
  if (!skip) {
    gPict.originH = int16_t(gPict.originH + int16_t(dh));
    gPict.originV = int16_t(gPict.originV + int16_t(dv));
  }
  return 0;
}

// Maps the old numbered colours to 0x00BBGGRR, with red in the low byte: 205 gives 0x0000FF, pure
// red. A number not listed becomes white.
uint32_t ClassicColour(uint32_t v) {
  switch (v) {
    case 33: return 0x000000;
    case 69: return 0x00FFFF;
    case 137: return 0xFF00FF;
    case 205: return 0x0000FF;
    case 273: return 0xFFFF00;
    case 341: return 0x00FF00;
    case 409: return 0xFF0000;
    default: return 0xFFFFFF;
  }
}

int16_t OpFgColor(int skip) {
  uint32_t v;
  if (!ReadBE32(gPict.in, &v)) return kShortData;
  if (!skip) {
    gPict.fg = ClassicColour(v);
    // Splits the packed colour back into components, lowest byte first, so 0x00FFFF yields red
    // 255, green 255 and blue 0.
    gPict.fgRed = uint16_t(gPict.fg & 0xFF);
    gPict.fgGreen = uint16_t(gPict.fg >> 8 & 0xFF);
    gPict.fgBlue = uint16_t(gPict.fg >> 16 & 0xFF);
  }
  return 0;
}

int16_t OpBkColor(int skip) {
  uint32_t v;
  if (!ReadBE32(gPict.in, &v)) return kShortData;
  if (!skip) gPict.bg = ClassicColour(v);
  return 0;
}

// Changes how the rest of the stream is read, since ReadOpcode takes the opcode width from
// gPict.version. A version 2 picture starts with the bytes 00 11 02 FF: still in one-byte mode, 00
// runs as NOP, 11 arrives here, 02 is the version and FF is consumed as its second half. Opcodes
// are two bytes wide from then on.
int16_t OpVersion(int skip) {
  uint8_t v;
  if (!ReadU8(gPict.in, &v)) return kShortData;
  if (v == 2) {
    uint8_t ff;
    if (!ReadU8(gPict.in, &ff)) return kShortData;
  }
  if (!skip) gPict.version = v == 1 ? 1 : v == 2 ? 2 : 3;
  Trace("pict version %d\n", gPict.version);
  return 0;
}

// Serves the background, pen and fill pixel patterns alike. The record has no overall length, so
// each part must be parsed just to find where the next opcode begins.
int16_t OpPixPat(int skip) {
  uint16_t type;
  if (!ReadBE16(gPict.in, &type)) return kShortData;
  uint8_t pattern[8];
  // Type 2 holds an 8-byte pattern and one RGB colour. Both are consumed without changing any
  // state.
  if (type == 2) {
    uint16_t rgb[3];
    if (!ReadBytes(gPict.in, pattern, 8)) return kShortData;
    for (auto& c : rgb)
      if (!ReadBE16(gPict.in, &c)) return kShortData;
    return 0;
  }
  // The layout of any other type is unknown here, so its end cannot be found and the handler gives
  // up.
  if (type != 1) return kNotPict;
  if (!ReadBytes(gPict.in, pattern, 8)) return kShortData;
  PixMapHeader h;
  if (!ReadPixMapHeader(&h, true)) return kShortData;
  uint8_t palette[256 * 4];
  int entries = 0;
  if (!ReadColourTable(palette, &entries)) return kShortData;
  // The top two bits of the word are not part of the row width and would inflate it if left in.
  uint16_t rowBytes = h.rowBytes & 0x3FFF;
  int rows = int(h.bottom) - int(h.top);
  // An upside-down rectangle counts as having no rows, which keeps the byte count below from going
  // negative.
  if (rows < 0) rows = 0;
  // Rows narrower than 8 bytes are stored unpacked; wider ones carry a count per row and go
  // through SkipPackedRows.
  if (rowBytes < 8) {
    // An 8 by 8 bitmap with one bit per pixel and two colours is the one pixel pattern that can be
    // kept as an ordinary 8-byte pattern. Others are only skipped.
    if (rowBytes == 1 && rows == 8 && entries == 2) {
      uint8_t bits[8];
      if (!ReadBytes(gPict.in, bits, 8)) return kShortData;
      // The pattern is read straight into the pen pattern, also in skip
      // mode; the colours, like every colour opcode's, only outside it.
      std::memcpy(gPict.penPat, bits, 8);
      if (!skip) {
        // Palette entries are four bytes apart with blue first. Entry 0 becomes the background and
        // entry 1, from offset 4, the foreground.
        gPict.bg = uint32_t(palette[0] << 16 | palette[1] << 8 | palette[2]);
        gPict.fg = uint32_t(palette[4] << 16 | palette[5] << 8 | palette[6]);
        gPict.fgRed = palette[6];
        gPict.fgGreen = palette[5];
        gPict.fgBlue = palette[4];
      }
      return 0;
    }
    return Skip(gPict.in, long(rows) * rowBytes) ? 0 : kShortData;
  }
  return SkipPackedRows(rows, rowBytes) ? 0 : kShortData;
}

int16_t OpRGBFgColor(int skip) {
  uint16_t c[3];
  for (auto& x : c)
    if (!ReadBE16(gPict.in, &x)) return kShortData;
  if (!skip) {
    gPict.fg = QdColour(c[0], c[1], c[2]);
    gPict.fgRed = c[0];
    gPict.fgGreen = c[1];
    gPict.fgBlue = c[2];
  }
  return 0;
}

int16_t OpRGBBkColor(int skip) {
  uint16_t c[3];
  for (auto& x : c)
    if (!ReadBE16(gPict.in, &x)) return kShortData;
  if (!skip) gPict.bg = QdColour(c[0], c[1], c[2]);
  return 0;
}

// Has no operands: it makes the current highlight colour the background, so a HiliteColor or
// DefHilite must come before it to have an effect on it.
int16_t OpHiliteMode(int skip) {
  if (!skip) {
    gPict.bg = gPict.hilite;
    gPict.hiliteFlag = true;
  }
  return 0;
}

int16_t OpHiliteColor(int skip) {
  uint16_t c[3];
  for (auto& x : c)
    if (!ReadBE16(gPict.in, &x)) return kShortData;
  if (!skip) gPict.hilite = uint32_t((c[2] >> 8) << 16 | (c[1] >> 8) << 8 | (c[0] >> 8));
  return 0;
}

int16_t OpDefHilite(int skip) {
  if (!skip) gPict.hilite = QdColour(0, 0xFFFF, 0xFFFF);
  return 0;
}

// The text and shape state a comment sets; in skip mode a comment is only
// read, as the opcodes read there change no state but patterns, modes,
// locations and the clip-empty flag.
void ApplyComment(uint16_t kind, const uint8_t* data, uint32_t length) {
  // Bytes past the end of the data read as 0. This is what lets OpShortComment pass a null pointer
  // with length 0, and a truncated long comment be applied as if zero-filled.
  auto byte = [&](uint32_t i) -> uint8_t { return i < length ? data[i] : 0; };
  switch (kind) {
    case 150: {
      gPict.justification = byte(0);
      gPict.flip = byte(1);
      uint16_t a = uint16_t(byte(2) << 8 | byte(3));
      // Reverses the direction of rotation and keeps the result in 0 to 359: 90 becomes 270, while
      // 0 and 360 both become 0 thanks to the outer modulo.
      gPict.angle = int16_t((360 - a % 360) % 360);
      gPict.rotationBlock = true;
      gPict.continuation = false;
      break;
    }
    case 151:
      gPict.angle = 0;
      gPict.centreDh = gPict.centreDv = 0;
      gPict.rotationBlock = false;
      gPict.continuation = false;
      break;
    case 152: gPict.stringInRotation = true; break;
    case 153: gPict.stringInRotation = false; break;
    case 154:
      gPict.centreDv = int16_t(byte(0) << 8 | byte(1));
      if (int8_t(byte(2)) > 1) ++gPict.centreDv;
      gPict.centreDh = int16_t(byte(4) << 8 | byte(5));
      if (int8_t(byte(6)) > 1) ++gPict.centreDh;
      break;
    case 160: gPict.polyBlock = true; break;
    case 161: gPict.polyBlock = false; break;
    case 164: gPict.ignoreC = true; break;
    case 163: gPict.ignoreC = false; break;
    case 200: gPict.ignoreA = true; break;
    case 201: gPict.ignoreA = false; break;
    case 216: gPict.ignoreB = true; break;
    case 217: gPict.ignoreB = false; break;
    default: break;
  }
}

// Comments become symbols only outside skip mode, and only if the options ask to keep them or
// supply a hook. Without options none are kept, though ApplyComment still takes effect.
bool KeepComments(int skip) {
  ConvOptions* o = gConv.options;
  return !skip && o && ((o->flags & kFlagKeepComments) || o->commentHook);
}

// A short comment is just a kind with no data. When kept, the kind itself is stored in the block,
// high byte first.
int16_t OpShortComment(int skip) {
  uint16_t kind;
  if (!ReadBE16(gPict.in, &kind)) return kShortData;
  if (!skip) ApplyComment(kind, nullptr, 0);
  if (KeepComments(skip)) {
    HGLOBAL b = AllocBlock(3);
    if (!b) return kNoMemory;
    {
      Locked l(b);
      l.data()[0] = uint8_t(kind >> 8);
      l.data()[1] = uint8_t(kind);
    }
    ConvSymbol* s = NewSymbol(kComment);
    if (!s) {
      FreeBlock(b);
      return kNoMemory;
    }
    // From here the symbol holds the block; it is freed in this function only when no symbol could
    // be made. For comment symbols penColour carries the number of bytes in the block, here 2.
    s->block = b;
    s->penColour = 2;
  }
  return 0;
}

int16_t OpLongComment(int skip) {
  uint16_t kind, length;
  if (!ReadBE16(gPict.in, &kind) || !ReadBE16(gPict.in, &length)) return kShortData;
  uint16_t padded = Padded(length);
  // Checked before allocating, so a count larger than what is left in the stream is refused
  // without reserving memory for it.
  if (Remaining(gPict.in) < padded) return kShortData;
  // The extra byte leaves room for the pad byte that penColour counts below, and keeps the request
  // above zero for an empty comment.
  HGLOBAL b = AllocBlock(size_t(length) + 1);
  if (!b) return kNoMemory;
  {
    Locked l(b);
    if (!ReadBytes(gPict.in, l.data(), length)) {
      FreeBlock(b);
      return kShortData;
    }
    // Must happen inside this scope, because the data pointer comes from the lock.
    if (!skip) ApplyComment(kind, l.data(), length);
  }
  if (padded > length && !Skip(gPict.in, padded - length)) {
    FreeBlock(b);
    return kShortData;
  }
  if (KeepComments(skip)) {
    ConvSymbol* s = NewSymbol(kComment);
    if (!s) {
      FreeBlock(b);
      return kNoMemory;
    }
    s->block = b;
    s->penColour = padded;
  } else {
    FreeBlock(b);
  }
  return 0;
}

// The 24 header bytes are read only to move past them; the frame from ReadPictHeader stays in
// force.
int16_t OpHeader(int) {
  uint8_t buf[24];
  return ReadBytes(gPict.in, buf, 24) ? 0 : kShortData;
}

// The opcode table: one entry per opcode up to 0x00A1, then one per range.
std::vector<OpEntry> BuildTable() {
  // The first 0xA2 entries are indexed directly by opcode, so their position must equal their
  // number. They start out as Nop, which means an opcode not set below, such as 0x17, consumes no
  // data.
  std::vector<OpEntry> t(0xA2);
  for (uint16_t i = 0; i < 0xA2; ++i) t[i] = {i, "-", 0, Len::None, Nop};
  // Overwrites whole entries, so a later call wins. It only suits opcodes up to 0xA1; the ranges
  // above are appended.
  auto set = [&](uint16_t from, uint16_t to, const char* name, uint16_t len, Len rule, OpHandler h) {
    for (uint16_t i = from; i <= to; ++i) t[i] = {i, name, len, rule, h};
  };
  auto fixed = [&](uint16_t from, uint16_t to, uint16_t len) { set(from, to, "-", len, Len::Fixed, SkipData); };
  set(0x00, 0x00, "NOP", 0, Len::None, Nop);
  set(0x01, 0x01, "Clip", 0, Len::Region, OpClip);
  fixed(0x02, 0x02, 8);
  set(0x03, 0x03, "TxFont", 2, Len::Fixed, OpTxFont);
  set(0x04, 0x04, "TxFace", 1, Len::Fixed, OpTxFace);
  set(0x05, 0x05, "TxMode", 2, Len::Fixed, OpTxMode);
  fixed(0x06, 0x06, 4);
  set(0x07, 0x07, "PnSize", 4, Len::Fixed, OpPnSize);
  set(0x08, 0x08, "PnMode", 2, Len::Fixed, OpPnMode);
  set(0x09, 0x09, "PnPattern", 8, Len::Fixed, OpPnPattern);
  set(0x0A, 0x0A, "FillPattern", 8, Len::Fixed, OpFillPattern);
  set(0x0B, 0x0B, "OvalSize", 4, Len::Fixed, OpOvalSize);
  set(0x0C, 0x0C, "Origin", 4, Len::Fixed, OpOrigin);
  set(0x0D, 0x0D, "TxSize", 2, Len::Fixed, OpTxSize);
  set(0x0E, 0x0E, "FgColor", 4, Len::Fixed, OpFgColor);
  set(0x0F, 0x0F, "BkColor", 4, Len::Fixed, OpBkColor);
  fixed(0x10, 0x10, 8);
  set(0x11, 0x11, "Version", 1, Len::Fixed, OpVersion);
  set(0x12, 0x12, "BkPixPat", 0, Len::None, OpPixPat);
  set(0x13, 0x13, "PnPixPat", 0, Len::None, OpPixPat);
  set(0x14, 0x14, "FillPixPat", 0, Len::None, OpPixPat);
  fixed(0x15, 0x16, 2);
  set(0x1A, 0x1A, "RGBFgColor", 6, Len::Fixed, OpRGBFgColor);
  set(0x1B, 0x1B, "RGBBkColor", 6, Len::Fixed, OpRGBBkColor);
  set(0x1C, 0x1C, "HiliteMode", 0, Len::None, OpHiliteMode);
  set(0x1D, 0x1D, "HiliteColor", 6, Len::Fixed, OpHiliteColor);
  set(0x1E, 0x1E, "DefHilite", 0, Len::None, OpDefHilite);
  set(0x1F, 0x1F, "opColor", 6, Len::Fixed, SkipData);
  set(0x20, 0x20, "Line", 8, Len::Fixed, OpLine);
  set(0x21, 0x21, "LineFrom", 4, Len::Fixed, OpLineFrom);
  set(0x22, 0x22, "Shortline", 6, Len::Fixed, OpShortLine);
  set(0x23, 0x23, "ShortlineFrom", 2, Len::Fixed, OpShortLineFrom);
  set(0x24, 0x27, "Res. O+2d+data", 0, Len::WordData, SkipData);
  set(0x28, 0x28, "LongText", 0, Len::None, OpLongText);
  set(0x29, 0x29, "DHText", 0, Len::None, OpDHText);
  set(0x2A, 0x2A, "DVText", 0, Len::None, OpDVText);
  set(0x2B, 0x2B, "DHDVText", 0, Len::None, OpDHDVText);
  set(0x2C, 0x2C, "Reserved (font name)", 0, Len::WordData, OpFontName);
  set(0x2D, 0x2F, "Res. O+2d+data", 0, Len::WordData, SkipData);
  set(0x30, 0x30, "FrameRect", 8, Len::Fixed, OpFrameRect);
  set(0x31, 0x31, "PaintRect", 8, Len::Fixed, OpPaintRect);
  set(0x32, 0x32, "EraseRect", 8, Len::Fixed, OpEraseRect);
  set(0x33, 0x33, "InvertRect", 8, Len::Fixed, OpInvertRect);
  set(0x34, 0x34, "FillRect", 8, Len::Fixed, OpFillRect);
  fixed(0x35, 0x37, 8);
  set(0x38, 0x38, "FrameSameRect", 0, Len::None, OpFrameSameRect);
  set(0x39, 0x39, "PaintSameRect", 0, Len::None, OpPaintSameRect);
  set(0x3A, 0x3A, "EraseSameRect", 0, Len::None, OpEraseSameRect);
  set(0x3B, 0x3B, "InvertSameRect", 0, Len::None, OpFrameSameRect);
  set(0x3C, 0x3C, "FillSameRect", 0, Len::None, OpPaintSameRect);
  set(0x40, 0x40, "FrameRoundRect", 8, Len::Fixed, OpFrameRoundRect);
  set(0x41, 0x41, "PaintRoundRect", 8, Len::Fixed, OpPaintRoundRect);
  fixed(0x42, 0x43, 8);
  set(0x44, 0x44, "FillRoundRect", 8, Len::Fixed, OpFillRoundRect);
  fixed(0x45, 0x47, 8);
  set(0x48, 0x48, "FrameSameRRect", 0, Len::None, OpFrameSameRRect);
  set(0x49, 0x49, "PaintSameRRect", 0, Len::None, OpPaintSameRRect);
  set(0x4C, 0x4C, "FillSameRRect", 0, Len::None, OpFillSameRRect);
  set(0x50, 0x50, "FrameOval", 8, Len::Fixed, OpFrameOval);
  set(0x51, 0x51, "paintOval", 8, Len::Fixed, OpPaintOval);
  set(0x52, 0x52, "eraseOval", 8, Len::Fixed, OpFrameOval);
  set(0x53, 0x53, "invertOval", 8, Len::Fixed, OpFrameOval);
  set(0x54, 0x54, "fillOval", 8, Len::Fixed, OpFillOval);
  set(0x55, 0x57, "Reserved", 8, Len::Fixed, SkipData);
  set(0x58, 0x58, "frameSameOval", 0, Len::None, OpFrameSameOval);
  set(0x59, 0x59, "PaintSameOval", 0, Len::None, OpPaintSameOval);
  set(0x5C, 0x5C, "FillSameOval", 0, Len::None, OpFillSameOval);
  set(0x60, 0x60, "frameArc", 12, Len::Fixed, OpFrameArc);
  set(0x61, 0x61, "paintArc", 12, Len::Fixed, OpPaintArc);
  set(0x62, 0x62, "eraseArc", 12, Len::Fixed, OpPaintArc);
  set(0x63, 0x63, "invertArc", 12, Len::Fixed, OpPaintArc);
  set(0x64, 0x64, "fillArc", 12, Len::Fixed, OpPaintArc);
  fixed(0x65, 0x67, 12);
  set(0x68, 0x68, "frameSameArc", 4, Len::Fixed, OpFrameSameArc);
  set(0x69, 0x69, "PaintSameArc", 4, Len::Fixed, OpPaintSameArc);
  set(0x6A, 0x6A, "eraseSameArc", 4, Len::Fixed, OpPaintSameArc);
  set(0x6B, 0x6B, "invertSameArc", 4, Len::Fixed, OpPaintSameArc);
  set(0x6C, 0x6C, "fillSameArc", 4, Len::Fixed, OpFillSameArc);
  fixed(0x6D, 0x6F, 4);
  set(0x70, 0x70, "framePoly", 0, Len::None, OpFramePoly);
  set(0x71, 0x71, "paintPoly", 0, Len::None, OpPaintPoly);
  set(0x72, 0x72, "erasePoly", 0, Len::None, OpPaintPoly);
  set(0x73, 0x73, "invertPoly", 0, Len::None, OpPaintPoly);
  set(0x74, 0x74, "fillPoly", 0, Len::None, OpFillPoly);
  set(0x80, 0x8C, "-", 0, Len::Region, OpSkipRegion);
  // Renames single entries of the block just filled. The calls for 0x81 and 0x84 must likewise
  // come after the 0x80 to 0x8C call, or it would replace their handlers.
  t[0x80].name = "frameRgn";
  t[0x82].name = "eraseRgn";
  t[0x83].name = "invertRgn";
  set(0x81, 0x81, "paintRgn", 0, Len::Region, OpPaintRgn);
  set(0x84, 0x84, "fillRgn", 0, Len::Region, OpPaintRgn);
  set(0x90, 0x90, "BitsRect", 0, Len::None, OpBits);
  set(0x91, 0x91, "BitsRgn", 0, Len::None, OpBits);
  set(0x98, 0x98, "PackBitsRect", 0, Len::None, OpBits);
  set(0x99, 0x99, "PackBitsRgn", 0, Len::None, OpBits);
  set(0x9A, 0x9A, "DirectBitsRect", 0, Len::None, OpDirectBits);
  set(0x9B, 0x9B, "DirectBitsRgn", 0, Len::None, OpDirectBits);
  set(0x9C, 0x9F, "Res. O+2d+data", 0, Len::WordData, SkipData);
  set(0xA0, 0xA0, "ShortComment", 2, Len::Fixed, OpShortComment);
  set(0xA1, 0xA1, "LongComment", 0, Len::WordData, OpLongComment);
  // Ranges above 0x00A1, by their first opcode.
  t.push_back({0x00A2, "Reserved", 0, Len::WordData, SkipData});
  t.push_back({0x00B0, "Reserved", 0, Len::None, Nop});
  t.push_back({0x00D0, "Reserved", 0, Len::LongData, SkipData});
  // Never reached through the main loop, which stops on 0x00FF before dispatching.
  t.push_back({0x00FF, "OpEndPic", 0, Len::None, Nop});
  t.push_back({0x0100, "Reserved", 0, Len::HighByte, SkipData});
  t.push_back({0x0200, "Reserved", 0, Len::HighByte, SkipData});
  t.push_back({0x0BFF, "Reserved", 0, Len::HighByte, SkipData});
  t.push_back({0x0C00, "HeaderOp", 24, Len::Fixed, OpHeader});
  t.push_back({0x0C01, "Reserved", 24, Len::Fixed, SkipData});
  t.push_back({0x1000, "Reserved", 32, Len::Fixed, SkipData});
  t.push_back({0x7F00, "Reserved", 254, Len::Fixed, SkipData});
  t.push_back({0x8000, "Reserved", 0, Len::None, Nop});
  t.push_back({0x8100, "Reserved", 0, Len::LongData, SkipData});
  t.push_back({0x8200, "JPG8200", 0, Len::LongData, OpCompressedImage});
  t.push_back({0xFFFF, "Reserved", 0, Len::LongData, SkipData});
  return t;
}

// Built on first use and kept for the life of the process, so the references Entry returns stay
// valid.
const std::vector<OpEntry>& Table() {
  static const std::vector<OpEntry> t = BuildTable();
  return t;
}

// Opcodes below 0xA2 are a direct index. Higher ones are first reduced to the opening opcode of
// their range and then searched for: 0x0150 maps to 0x0100 and finds that entry. A new range
// therefore needs both a table row and a case in MapReservedOpcode.
const OpEntry& Entry(uint16_t opcode) {
  const auto& t = Table();
  if (opcode < 0xA2) return t[opcode];
  uint16_t mapped = MapReservedOpcode(opcode);
  for (size_t i = 0xA2; i < t.size(); ++i)
    if (t[i].opcode == mapped) return t[i];
  return t.back();
}

// Consumes the operands of an opcode that is not converted, following its table rule. It depends
// on gCurrentOpcode, so it must be entered through DispatchOpcode or a handler running under it.
int16_t SkipData(int) {
  const OpEntry& e = Entry(gCurrentOpcode);
  Trace("   Skipping opcode: %x\n", gCurrentOpcode);
  switch (e.rule) {
    case Len::Fixed: return Skip(gPict.in, e.length) ? 0 : kShortData;
    case Len::WordData: {
      uint16_t n;
      if (!ReadBE16(gPict.in, &n)) return kShortData;
      return Skip(gPict.in, Padded(n)) ? 0 : kShortData;
    }
    case Len::LongData: {
      uint32_t n;
      if (!ReadBE32(gPict.in, &n)) return kShortData;
      // Rounds up to even as Padded does, but in 32 bits. The largest count is left alone because
      // adding 1 would wrap it to 0 and nothing would be skipped.
      if (gPict.version == 2) n = n == 0xFFFFFFFFu ? n : (n + 1) & ~1u;
      Trace("%ld bytes to read, ", long(n));
      return ReadAndDrop(n) ? 0 : kShortData;
    }
    // Two bytes for each unit of the opcode's high byte: 0x0100 skips 2 bytes and 0x0BFF skips 22.
    case Len::HighByte: return Skip(gPict.in, long(gCurrentOpcode >> 8) * 2) ? 0 : kShortData;
    case Len::Region: return OpSkipRegion(0);
    case Len::None: return 0;
  }
  return 0;
}

}  // namespace

// Returns 0 for an all-zero pattern, 64 for one with every bit set and 16 for anything between;
// seven 0xFF bytes and one 0xFE give 16.
uint8_t PatternClass(const uint8_t p[8]) {
  bool zero = true, ones = true;
  for (int i = 0; i < 8; ++i) {
    zero = zero && p[i] == 0;
    ones = ones && p[i] == 0xFF;
  }
  return zero ? 0 : ones ? 64 : 16;
}

// Reduces 16-bit components to 8 bits and packs them as 0x00BBGGRR. Dividing by 257 maps 0xFFFF to
// exactly 255 and 0 to 0, so (0, 0xFFFF, 0xFFFF) gives 0xFFFF00.
uint32_t QdColour(uint16_t r, uint16_t g, uint16_t b) {
  return uint32_t((b / 257) << 16 | (g / 257) << 8 | (r / 257));
}

// Appends a symbol and stamps it with the colours, pen size and patterns in force now. The
// geometry is left to the caller. Returns null when no symbol could be appended, which handlers
// report as kNoMemory.
ConvSymbol* NewSymbol(uint8_t kind) {
  ConvSymbol* s = AppendSymbol();
  if (!s) return nullptr;
  s->kind = kind;
  s->fgColour = gPict.fg;
  s->bkColour = gPict.bg;
  s->penWidth = gPict.penH;
  s->penHeight = gPict.penV;
  std::memcpy(s->penPattern, gPict.penPat, 8);
  std::memcpy(s->fillPattern, gPict.fillPat, 8);
  return s;
}

uint16_t MapReservedOpcode(uint16_t op) {
  if (op >= 0x00A2 && op <= 0x00AF) return 0x00A2;
  if (op >= 0x00B0 && op <= 0x00CF) return 0x00B0;
  if (op >= 0x00D0 && op <= 0x00FE) return 0x00D0;
  if (op == 0x00FF) return 0x00FF;
  if (op >= 0x0100 && op <= 0x01FF) return 0x0100;
  if (op >= 0x0200 && op <= 0x0BFE) return 0x0200;
  if (op == 0x0BFF || op == 0x0C00) return op;
  if (op >= 0x0C01 && op <= 0x0FFF) return 0x0C01;
  if (op >= 0x1000 && op <= 0x7EFF) return 0x1000;
  if (op >= 0x7F00 && op <= 0x7FFF) return 0x7F00;
  if (op >= 0x8000 && op <= 0x80FF) return 0x8000;
  if (op == 0x8200) return 0x8200;
  // Catches 0x8100 to 0x81FF and everything above 0x8200. These use a 32-bit length, so 0x8201 is
  // skipped by its count while 0x8200 itself goes to the image handler.
  return 0x8100;
}

const char* OpcodeName(uint16_t opcode) { return Entry(opcode).name; }
uint16_t CurrentOpcode() { return gCurrentOpcode; }

// Must run before the header is read, because it also resets the symbol list to which the header
// adds the frame. The version returns to 1 so that opcodes are read as single bytes until a
// Version opcode says otherwise.
void ResetReaderState() {
  PictState& p = gPict;
  p.version = 1;
  // An empty clip of an earlier picture must not drop this picture's text:
  // kept across pictures, every later picture read in the same process
  // would lose its texts (lost data).
  p.clipEmpty = false;
  p.originH = p.originV = 0;
  p.penH = p.penV = 1;
  p.penMode = 0;
  p.penStyle = 0;
  std::memset(p.penPat, 0xFF, 8);
  std::memset(p.fillPat, 0xFF, 8);
  // 64 is what PatternClass returns for the all-0xFF patterns set just above; pattern and class
  // have to change together.
  p.penClass = p.fillClass = 64;
  p.fg = 0;
  p.bg = 0xFFFFFF;
  p.fgRed = p.fgGreen = p.fgBlue = 0;
  p.hiliteFlag = false;
  p.penLocH = p.penLocV = p.textLocH = p.textLocV = 0;
  p.lastRect = p.lastRRect = p.lastOval = nullptr;
  p.fonts.clear();
  FreeFontName();
  p.extra = 0;
  p.rotationBlock = false;
  p.stringInRotation = p.polyBlock = false;
  p.ignoreA = p.ignoreD = false;
  p.progressLast = -1;
  p.stop = false;
  ResetList();
}

// Tests a buffer without touching the stream. It looks for a version opcode after the 8-byte
// frame, either 11 01 or 00 11 02 FF, at each place where a picture may start.
bool IsPictHeader(const uint8_t* b, size_t n, ConvOptions* options) {
  auto place = [&](size_t at) {
    // Twelve bytes are needed: eight for the frame and up to four for the version opcode. A buffer
    // too short for an offset simply does not match there.
    if (at + 12 > n) return false;
    const uint8_t* f = b + at;
    uint16_t top = uint16_t(f[0] << 8 | f[1]), left = uint16_t(f[2] << 8 | f[3]);
    uint16_t bottom = uint16_t(f[4] << 8 | f[5]), right = uint16_t(f[6] << 8 | f[7]);
    if (f[8] == 0x11 && f[9] == 0x01 && top < bottom && left < right) return true;
    return f[8] == 0x00 && f[9] == 0x11 && f[10] == 0x02 && f[11] == 0xFF;
  };
  bool noPreamble = options && (options->flags & kFlagNoPreamble);
  size_t p = noPreamble ? 0 : 512;
  // The 2 steps over the picture's size word, and 130 allows for 128 further bytes in front of it.
  // With the 512-byte preamble the frame is thus expected at 514 or 642.
  if (place(p + 2) || place(p + 130)) return true;
  if (p == 512) {
    if (place(2) || place(130)) {
      // Records in the caller's options that the preamble is absent. ReadPictHeader looks at this
      // flag and would otherwise discard the first 512 bytes of the picture.
      if (options) options->flags |= kFlagNoPreamble;
      return true;
    }
  }
  return false;
}

int16_t ReadPictHeader() {
  ConvStream* in = gPict.in;
  ConvOptions* o = gConv.options;
  if (o && !(o->flags & kFlagNoPreamble)) {
    uint8_t pre[512];
    if (!ReadBytes(in, pre, 512)) return kShortData;
    // Peeks at up to 128 bytes and returns to where it started. It gives 1 if a picture seems to
    // start here, 0 if not and -1 if nothing could be read.
    auto test = [&]() -> int {
      uint8_t block[128];
      long got = StreamRead(block, 1, 128, in);
      if (got <= 0) return -1;
      // Starts after the size word and frame, 2 + 8 = 10 bytes, and judges the first nonzero byte.
      // In version 1 that is 11 at index 10, followed by 01; in version 2 it is 11 at index 11,
      // preceded by 00.
      for (long i = 10; i < got; ++i) {
        if (block[i] == 0) continue;
        bool ok = block[i] == 0x11 && ((i + 1 < got && block[i + 1] == 0x01) || block[i - 1] == 0x00);
        StreamSeek(in, -got, 1);
        return ok ? 1 : 0;
      }
      StreamSeek(in, -got, 1);
      return 0;
    };
    int r = test();
    if (r != 1) {
      // Tries once more 128 bytes further on, the same second position IsPictHeader accepts. The
      // stream stays there if the second test succeeds.
      if (r == 0) StreamSeek(in, 128, 1);
      if (test() != 1) return kNotPict;
    }
  }
  uint16_t size;
  int16_t t, l, b, r;
  if (!ReadBE16(in, &size) || !ReadRect(&t, &l, &b, &r)) return kShortData;
  gPict.frameTop = t;
  gPict.frameLeft = l;
  gPict.frameBottom = b;
  gPict.frameRight = r;
  // The frame becomes a symbol before any opcode is read, so it precedes all drawing symbols of
  // the picture.
  ConvSymbol* s = NewSymbol(kFrame);
  if (!s) return kNoMemory;
  s->left = l;
  s->top = t;
  s->right = r;
  s->bottom = b;
  // Until a Clip opcode changes it, the clip is the whole frame.
  gPict.clipLeft = l;
  gPict.clipTop = t;
  gPict.clipRight = r;
  gPict.clipBottom = b;
  gPict.version = 1;
  gConv.boundsLeft = l;
  gConv.boundsTop = t;
  gConv.boundsRight = r + 1;
  gConv.boundsBottom = b + 1;
  return 0;
}

// Reads one opcode, whose width depends on the version, and reports progress on the way. False
// means that the stream ended or that the progress callback asked to stop, in which case
// gPict.stop is set as well.
bool ReadOpcode(uint16_t* opcode) {
  ConvStream* in = gPict.in;
  uint8_t b[3];
  int n = gPict.version == 1 ? 1 : gPict.version == 2 ? 2 : 3;
  if (!ReadBytes(in, b, size_t(n))) return false;
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | b[i];
  ConvOptions* o = gConv.options;
  // The length must be positive since it is the divisor below; RunOpcodeLoop measures it before
  // the first call.
  if (o && o->progress && gPict.length > 0) {
    int32_t start = o->progressStart, end = o->progressEnd;
    // Scales the stream position into the caller's range: with a range of 0 to 100, position 500
    // of 2000 gives 25. The product is formed in 64 bits so that large files do not overflow it.
    int32_t value = int32_t(start + int64_t(StreamTell(in)) * (end - start) / gPict.length);
    if (ReportProgress(value, &gPict.progressLast) != 0) {
      gPict.stop = true;
      return false;
    }
  }
  *opcode = uint16_t(v);
  // When four more bytes cannot be read after 0xFF00, the opcode is replaced by 0x00FF, on which
  // the main loop ends.
  if (*opcode == 0xFF00) {
    uint8_t drop[4];
    if (!ReadBytes(in, drop, 4)) {
      *opcode = 0x00FF;
      StreamSeek(in, -4, 1);
    }
  }
  return true;
}

// Stores the opcode before the handler runs, since SkipData looks it up again. A nonzero skip asks
// the handler to consume its operands without adding symbols.
int16_t DispatchOpcode(uint16_t opcode, int skip) {
  gCurrentOpcode = opcode;
  return Entry(opcode).handler(skip);
}

int16_t RunOpcodeLoop() {
  std::memset(gPict.penPat, 0xFF, 8);
  std::memset(gPict.fillPat, 0xFF, 8);
  // The length is found by seeking to the end; the position is then restored because the header
  // has already been consumed.
  long here = StreamTell(gPict.in);
  StreamSeek(gPict.in, 0, 2);
  gPict.length = StreamTell(gPict.in);
  StreamSeek(gPict.in, here, 0);
  Trace("file size = %u\n", unsigned(gPict.length));
  long previous = -1;
  int same = 0;
  for (;;) {
    long pos = StreamTell(gPict.in);
    if (pos == previous) {
      // Gives up once the position has repeated six times in a row, so a stream that no longer
      // advances cannot keep the loop running forever.
      if (++same >= 6) break;
    } else {
      same = 0;
    }
    previous = pos;
    uint16_t op;
    if (!ReadOpcode(&op)) break;
    if (op == 0x00FF) break;
    DispatchOpcode(op, 0);
  }
  return 0;
}

// The list is handed over even when the status is not 0, so the caller receives whatever symbols
// were made up to that point. A header failure of any kind is reported as kShortData.
int16_t ConvertPictToSymbols(ConvStream* in, ConvSymbol** head) {
  ResetReaderState();
  gPict.in = in;
  int16_t st = ReadPictHeader();
  if (st == 0) st = RunOpcodeLoop();
  else st = kShortData;
  FreeFontName();
  *head = gConv.head;
  return st;
}

// Skip helper shared with the pixel-pattern rule and images.
bool SkipPackedRows(int rows, uint16_t rowBytes) {
  for (int i = 0; i < rows; ++i) {
    uint16_t n;
    if (rowBytes > 250) {
      if (!ReadBE16(gPict.in, &n)) return false;
    } else {
      uint8_t c;
      if (!ReadU8(gPict.in, &c)) return false;
      n = c;
    }
    if (!Skip(gPict.in, n)) return false;
  }
  return true;
}

}  // namespace wmfconv
