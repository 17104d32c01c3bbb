// Text and fonts of the PICT reader: font numbers become names, the four
// text opcodes become labels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "PictReader.h"

namespace wmfconv {
namespace {

struct BuiltInFont {
  int16_t id;
  const char* name;
};

constexpr BuiltInFont kFonts[] = {
    {0, "systemFont"}, {1, "applFont"}, {2, "newYork"}, {3, "geneva"}, {4, "monaco"}, {5, "venice"},
    {6, "london"}, {7, "athens"}, {8, "sanFran"}, {9, "toronto"}, {11, "cairo"}, {12, "losAngeles"},
    {20, "times"}, {21, "helvetica"}, {22, "courier"}, {23, "symbol"}, {24, "taliesin"},
    {128, "Arial Narrow"}, {129, "Arial Super"}, {130, "Book Antique"}, {131, "Bookman Old Style"},
    {132, "Century Gothic"}, {133, "Century Schoolbook"}, {134, "Courier"}, {136, "Monotype Corsiva"},
    {137, "Monotype Sorts"}, {139, "Arial"}, {140, "Times New Roman"}, {141, "Courier New"},
};

// The picture's own fonts are searched before the built-in ones, so a name stored by OpFontName
// wins over the table's name for the same id. An id in neither list, such as 10 in a picture that
// defines no fonts, gives nullptr. The result can point into gPict.fonts and must be copied before
// that list grows.
const char* FontNameOf(int16_t id) {
  for (const PictFont& f : gPict.fonts)
    if (f.id == id) return f.name;
  for (const BuiltInFont& f : kFonts)
    if (f.id == id) return f.name;
  return nullptr;
}

// A copy of the name becomes the current font name; 64 when no block is
// given for it (then no name is held).
int16_t SetFontName(const char* name) {
  FreeFontName();
  gPict.fontName = CopyTextBlock(name, std::strlen(name));
  return gPict.fontName ? 0 : kNoMemory;
}

// Paints the text background for the modes that erase behind the text.
int16_t TextBackground() {
  switch (gPict.textMode) {
    case 4: case 5: case 6: case 12: case 13: case 14: break;
    default: return 0;
  }
  // The pen is 1 by 1 for this call alone, and the old size is put back before the status is
  // looked at, so a failed paint leaves it unchanged too.
  int16_t h = gPict.penH, v = gPict.penV;
  gPict.penH = gPict.penV = 1;
  int16_t st = OpPaintSameRect(0);
  gPict.penH = h;
  gPict.penV = v;
  if (st) return st;
  if (gConv.tail) gConv.tail->fillColour = gPict.fg;
  return 0;
}

enum class TextOp { Long, DH, DV, DHDV };

// Skip mode still moves textLocH and textLocV, since later DH, DV and DHDV opcodes add to them; it
// just makes no symbol.
int16_t TextOpcode(TextOp op, int skip) {
  // The background is a symbol: in skip mode only the data is read.
  if (!skip)
    if (int16_t st = TextBackground()) return st;
  ConvStream* in = gPict.in;
  uint8_t dh = 0, dv = 0, count = 0;
  switch (op) {
    case TextOp::Long: {
      uint16_t v, h;
      if (!ReadBE16(in, &v) || !ReadBE16(in, &h)) return kShortData;
      gPict.textLocH = int16_t(h);
      gPict.textLocV = int16_t(v);
      break;
    }
    case TextOp::DH:
      // Offsets are unsigned bytes, so a step goes 0 to 255 to the right, or down for DV, from the
      // last stored position.
      if (!ReadU8(in, &dh)) return kShortData;
      gPict.textLocH = int16_t(gPict.textLocH + dh);
      break;
    case TextOp::DV:
      if (!ReadU8(in, &dv)) return kShortData;
      gPict.textLocV = int16_t(gPict.textLocV + dv);
      break;
    case TextOp::DHDV:
      if (!ReadU8(in, &dh) || !ReadU8(in, &dv)) return kShortData;
      gPict.textLocH = int16_t(gPict.textLocH + dh);
      gPict.textLocV = int16_t(gPict.textLocV + dv);
      break;
  }
  if (!ReadU8(in, &count)) return kShortData;
  bool pad = false;
  // Version 2 data fills whole words. DH and DV carry one offset byte and one count byte, so an
  // odd count needs a pad: 1 + 1 + 5 makes 7. Long has 4 + 1 bytes before the text and DHDV has 2
  // + 1, so there an even count does.
  if (gPict.version == 2) pad = (op == TextOp::DH || op == TextOp::DV) ? (count % 2 == 1) : (count % 2 == 0);
  // The spare byte takes the terminator when a Long text has no carriage return to trim.
  HGLOBAL text = AllocBlock(size_t(count) + 1);
  if (!text) return kNoMemory;
  uint16_t length = count;
  {
    Locked l(text);
    if (!ReadBytes(in, l.data(), count)) {
      FreeBlock(text);
      return kShortData;
    }
    if (pad) {
      uint8_t p;
      if (!ReadU8(in, &p)) {
        FreeBlock(text);
        return kShortData;
      }
    }
    if (op == TextOp::Long) {
      while (length > 0 && l.data()[length - 1] == 0x0D) --length;
      l.data()[length] = 0;
    } else if (op == TextOp::DHDV) {
      length = uint16_t(strnlen(reinterpret_cast<char*>(l.data()), count));
    }
  }
  // The text is dropped here, after it and its pad byte are read, so the stream stands at the next
  // opcode.
  if ((op == TextOp::Long && gPict.clipEmpty) || skip) {
    FreeBlock(text);
    return 0;
  }
  // The text location is the baseline, while a label is placed by its top, one text size higher:
  // 100 with size 12 gives 88.
  int32_t x = gPict.textLocH, y = gPict.textLocV - int16_t(gPict.textSize);
  ConvSymbol* s = NewSymbol(kLabel);
  if (!s) {
    FreeBlock(text);
    return kNoMemory;
  }
  uint8_t style = 0;
  // Face bits 1 and 2 keep their places and bit 4 moves to 8; the PICT writer's KindLabel moves it
  // back.
  if (gPict.face & 1) style |= 1;
  if (gPict.face & 2) style |= 2;
  if (gPict.face & 4) style |= 8;
  s->style = style;
  s->angle = int16_t(gPict.angle * 10);
  uint16_t m = gPict.textMode;
  s->penColour = ((m >= 3 && m <= 7) || (m >= 11 && m <= 15)) ? gPict.bg : gPict.fg;
  Set<HGLOBAL>(s, off::kText, text);
  // The label is kept without a font name when its copy finds no memory;
  // the opcode then reports the failure.
  int16_t status = 0;
  if (gPict.fontName) {
    // The label gets its own copy, because the next font change frees gPict.fontName.
    Locked f(gPict.fontName);
    HGLOBAL copy = AllocBlock(f.size());
    if (copy) {
      Locked c(copy);
      std::memcpy(c.data(), f.data(), f.size());
    } else {
      status = kNoMemory;
    }
    Set<HGLOBAL>(s, off::kFontName, copy);
  }
  Set<int16_t>(s, off::kTextLength, int16_t(length));
  Set<int16_t>(s, off::kTextSize, int16_t(gPict.textSize));
  Set<int16_t>(s, off::kTextWidth, gPict.extra);
  Set<int16_t>(s, off::kTextAngle, gPict.angle);
  if (gPict.angle != 0) {
    // The centre is kept relative to the text location, so a DHDV step is taken off it to hold the
    // same fixed point.
    if (op == TextOp::DHDV && gPict.continuation) {
      gPict.centreDh = int16_t(gPict.centreDh - dh);
      gPict.centreDv = int16_t(gPict.centreDv - dv);
    }
    // The products below are truncated, so even the tiny gap between the float and the double
    // constant can move a label by one unit.
    double p = op == TextOp::Long ? double(3.14159f) : 3.14159;
    double a = gPict.angle * p / 180.0;
    double cdh = gPict.centreDh, cdv = gPict.centreDv;
    x = x + int32_t(cdh) - int32_t(std::trunc(cdh * std::cos(a))) - int32_t(std::trunc(cdv * std::sin(a)));
    y = y + int32_t(std::trunc(std::cos(a) * cdv)) + int32_t(std::trunc(cdh * std::sin(a))) + int32_t(cdv);
  }
  int32_t ax = x - gPict.originH, ay = y - gPict.originV;
  s->anchorX = int16_t(ax);
  s->anchorY = int16_t(ay);
  s->left = ax;
  s->top = ay;
  s->right = ax + gPict.extra;
  s->bottom = ay + int16_t(gPict.textSize);
  gPict.continuation = true;
  return status;
}

}  // namespace

void FreeFontName() {
  FreeBlock(gPict.fontName);
  gPict.fontName = nullptr;
}

int16_t OpTxFont(int skip) {
  uint16_t id;
  if (!ReadBE16(gPict.in, &id)) return kShortData;
  const char* name = FontNameOf(int16_t(id));
  if (!name || skip) return 0;
  // The id counts as current only while a name is held; after a failed copy or an empty name the
  // font is set again.
  if (gPict.fontName && int16_t(id) == gPict.rememberedFontId) return 0;
  const int16_t status = SetFontName(name);
  gPict.rememberedFontId = int16_t(id);
  return status;
}

int16_t OpFontName(int skip) {
  uint16_t length, id;
  uint8_t nameLength;
  if (!ReadBE16(gPict.in, &length)) return kShortData;
  // Version 2 pads the record to an even size, and the pad byte is read as part of the name. A
  // length of 0xFFFF wraps to 0 and fails the next test.
  if (gPict.version == 2) length = uint16_t((length + 1) & ~1);
  if (length < 3 || Remaining(gPict.in) < length) return kShortData;
  if (!ReadBE16(gPict.in, &id) || !ReadU8(gPict.in, &nameLength)) return kShortData;
  // The whole name (the length word bounds it, and the data was checked to
  // be there), zero-terminated.
  const uint16_t n = uint16_t(length - 3);
  std::unique_ptr<char[]> name(new (std::nothrow) char[size_t(n) + 1]());
  // The name is passed over even without memory for it, so that the stream stays in step.
  if (!name) return Skip(gPict.in, n) ? kNoMemory : kShortData;
  if (!ReadBytes(gPict.in, name.get(), n)) return kShortData;
  if (skip) return 0;
  gPict.rememberedFontId = int16_t(id);
  FreeFontName();
  size_t len = std::strlen(name.get());
  if (len == 0) return 0;
  gPict.fontName = CopyTextBlock(name.get(), len);
  const int16_t status = gPict.fontName ? 0 : kNoMemory;
  // The first name given for an id stays in the table; a later one becomes just the current font
  // name.
  for (const PictFont& f : gPict.fonts)
    if (f.id == int16_t(id)) return status;
  PictFont f{int16_t(id), {}};
  // Table entries hold 63 characters; a longer name is cut there.
  std::memcpy(f.name, name.get(), std::min<size_t>(len, sizeof f.name - 1));
  gPict.fonts.push_back(f);
  return status;
}

int16_t OpTxFace(int skip) {
  uint8_t face;
  if (!ReadU8(gPict.in, &face)) return kShortText;
  if (gPict.version == 2) {
    uint8_t second;
    if (!ReadU8(gPict.in, &second)) return kShortText;
    if (second != face) face |= second;
  }
  if (!skip) gPict.face = face;
  return 0;
}

int16_t OpTxMode(int skip) {
  uint16_t mode;
  if (!ReadBE16(gPict.in, &mode)) return kShortText;
  if (!skip) gPict.textMode = mode;
  return 0;
}

int16_t OpTxSize(int skip) {
  uint16_t size;
  if (!ReadBE16(gPict.in, &size)) return kShortData;
  if (!skip) {
    gPict.textSize = size;
    gPict.extra = 0;
  }
  return 0;
}

int16_t OpLongText(int skip) { return TextOpcode(TextOp::Long, skip); }
int16_t OpDHText(int skip) { return TextOpcode(TextOp::DH, skip); }
int16_t OpDVText(int skip) { return TextOpcode(TextOp::DV, skip); }
int16_t OpDHDVText(int skip) { return TextOpcode(TextOp::DHDV, skip); }

}  // namespace wmfconv
