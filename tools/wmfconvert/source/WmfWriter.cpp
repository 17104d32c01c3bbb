// Output of the WMF writer: headers, prologue and epilogue, the object slots
// and the record emitters.
#include "WmfWriter.h"

#include <algorithm>
#include <cstring>

#include "Geometry.h"

namespace wmfconv {

// Writes the metafile's frame and its individual records. ConvertSymbolsToWmf resets the shared
// state in gOut, writes header and prologue, lets WriteWmfSymbolList emit the drawing, and ends
// with the trailer, which seeks back to fill in sizes and extents known only then. gOut also
// mirrors the selected pen, brush and font, so that SelectPen and SelectFillBrush can skip changes
// that would have no effect. Objects live in numbered slots, and replacing one relies on a strict
// order of select, delete and create.
WmfWriterState gOut;

namespace {

constexpr uint32_t kPaletteRelative = 0x02000000;

// Values above 0xFFFFFF become black. The high byte 2 then marks the colour as palette-relative,
// so 0x0000FF turns into 0x020000FF.
uint32_t PenColour(uint32_t c) { return (c > 0xFFFFFF ? 0 : c) + kPaletteRelative; }
uint32_t BrushColour(uint32_t c) { return c > 0xFFFFFF ? 0 : c; }

void Lo(uint16_t* w, uint32_t v) {
  w[0] = uint16_t(v);
  w[1] = uint16_t(v >> 16);
}

WmfPen DefaultPen() { return WmfPen{0, 1, 0, 0}; }
WmfBrush DefaultBrush() { return WmfBrush{0, 0xFFFFFF, 0, nullptr}; }
WmfFont DefaultFont() {
  WmfFont f;
  f.weight = 350;
  f.quality = 1;
  f.pitchFamily = 0x30;
  return f;
}

// The pattern block is a 40-byte header, two 4-byte colours and the rows, so fewer than 48 bytes
// lead to the fallback. image is limited to what follows those 48 bytes, whatever the header says.
int16_t EmitDibPatternBrush(uint16_t slot) {
  Locked l(gOut.brush.pattern);
  uint8_t fallback[80]{};
  const uint8_t* p = l ? l.data() : fallback;
  size_t have = l ? l.size() : 0;
  if (!l || have < 48) {
    // A pattern brush without its bitmap: an empty 8 x 8 pattern.
    uint32_t v40 = 40, v8 = 8, v32 = 32;
    uint16_t one = 1;
    std::memcpy(fallback, &v40, 4);
    std::memcpy(fallback + 4, &v8, 4);
    std::memcpy(fallback + 8, &v8, 4);
    std::memcpy(fallback + 12, &one, 2);
    std::memcpy(fallback + 14, &one, 2);
    // 8 rows of 1 bit per pixel, each padded to 4 bytes, make 32 bytes and fill the buffer
    // exactly: 40 + 8 + 32 = 80.
    std::memcpy(fallback + 20, &v32, 4);
    fallback[44] = fallback[45] = fallback[46] = 0xFF;
    p = fallback;
    have = sizeof fallback;
  }
  uint32_t image;
  std::memcpy(&image, p + 20, 4);
  image = std::min<uint32_t>(image, uint32_t(have - 48));
  std::vector<uint8_t> tail(4 + 40 + 8 + image, 0);
  uint16_t style = 3, usage = 0;
  std::memcpy(tail.data(), &style, 2);
  std::memcpy(tail.data() + 2, &usage, 2);
  std::memcpy(tail.data() + 4, p, 48 + image);
  // The record size in words, rounded up, with its 3 header words. For an image of 32 bytes it is
  // 91 / 2 = 45, and (45 - 3) * 2 = 84 equals the tail. An odd image size needs one byte more,
  // which the resize adds as zero.
  uint32_t words = uint32_t((image + 4 * 2 + 51) / 2);
  if (tail.size() < (words - 3) * 2) tail.resize((words - 3) * 2, 0);
  if (int16_t st = EmitRecord(0x0142, nullptr, 0, tail.data(), (words - 3) * 2)) return st;
  return EmitSelectObject(slot);
}

// The box is provisional: the trailer rewrites it and the checksum, an XOR of the ten words before
// it. A nonzero headerOffset later tells the trailer that this header exists.
int16_t WritePlaceableHeader() {
  ConvOptions* o = gConv.options;
  uint16_t upi = o && o->unitsPerInch ? o->unitsPerInch : 72;
  uint16_t w[11]{};
  Lo(w, kPlaceableKey);
  w[3] = 0;
  w[4] = 0;
  w[5] = uint16_t(std::abs(gOut.extRight - gOut.extLeft));
  w[6] = uint16_t(std::abs(gOut.extTop - gOut.extBottom));
  w[7] = upi;
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= w[i];
  w[10] = sum;
  for (uint16_t v : w)
    if (!WriteLE16(gOut.out, v)) return kWriteFailed;
  gOut.headerOffset = 22;
  return 0;
}

// File size, object count and largest record are placeholders until the trailer. The mirror gets
// its defaults before the first save, which copies it, and before the create calls, which read it.
int16_t WriteWmfHeader() {
  ConvOptions* o = gConv.options;
  if (!(o && (o->flags & kFlagNoPlaceable)))
    if (int16_t st = WritePlaceableHeader()) return st;
  uint16_t h[9] = {1, 9, 0x0300, 0, 0, 6, 0, 0, 0};
  for (uint16_t v : h)
    if (!WriteLE16(gOut.out, v)) return kWriteFailed;
  gOut.pen = DefaultPen();
  gOut.brush = DefaultBrush();
  gOut.font = DefaultFont();
  // The positions of both window records are kept so the trailer can patch their parameters; the
  // values written here only hold the place.
  gOut.windowOrgPos = StreamTell(gOut.out);
  if (int16_t st = EmitSetWindowOrg(0, 0)) return st;
  gOut.windowExtPos = StreamTell(gOut.out);
  if (int16_t st = EmitSetWindowExt(0x7FFF, 0x7FFF)) return st;
  if (int16_t st = EmitSetBkMode(1)) return st;
  // Saved before the writer's own objects are selected, so the final restore leaves none of the
  // six in use when they are deleted.
  if (int16_t st = EmitSaveDC()) return st;
  // Slots 0 to 2 hold the working pen, brush and font, and 3 to 5 hold spares that ReplaceObject
  // selects while a working object is swapped.
  for (uint16_t base : {0, 3}) {
    if (int16_t st = EmitCreatePen(uint16_t(base + 0))) return st;
    if (int16_t st = EmitCreateBrush(uint16_t(base + 1))) return st;
    if (int16_t st = EmitCreateFont(uint16_t(base + 2))) return st;
  }
  if (int16_t st = EmitSetROP2(13)) return st;
  gOut.outlineFonts = OutlineFontsEnabled();
  return 0;
}

namespace {

// The prologue's saved state back, then the writer's six slots freed; the
// first failure is the answer, though every record is tried.
int16_t ReleaseWriterObjects() {
  int16_t status = EmitRestoreDC();
  for (uint16_t slot = 0; slot < 6; ++slot)
    if (int16_t st = EmitDeleteObject(slot); st && !status) status = st;
  return status;
}

}  // namespace

int16_t WriteWmfTrailer() {
  ConvStream* out = gOut.out;
  // A failed release still leaves a whole file: the end record and the
  // header patches follow, and the release's status is the answer.
  const int16_t released = ReleaseWriterObjects();
  uint16_t end[3] = {3, 0, 0};
  for (uint16_t v : end)
    if (!WriteLE16(out, v)) return kWriteFailed;
  // Must be read while the stream is still at its end, because the seeks below move it. The
  // placeable header's 22 bytes do not count towards the size, hence the 11 words taken off later.
  long words = StreamTell(out) / 2;
  if (gOut.headerOffset) {
    int16_t bottom = int16_t(std::max(gOut.extBottom, std::abs(gOut.extBottom)));
    uint16_t w[10]{};
    Lo(w, kPlaceableKey);
    w[2] = 0;
    w[3] = uint16_t(gOut.extLeft);
    w[4] = uint16_t(gOut.extTop);
    w[5] = uint16_t(gOut.extRight);
    w[6] = uint16_t(bottom);
    ConvOptions* o = gConv.options;
    w[7] = o && o->unitsPerInch ? o->unitsPerInch : 72;
    uint16_t sum = 0;
    for (uint16_t v : w) sum ^= v;
    // The box starts at byte 6 and the checksum at byte 20. The words between keep their first
    // values but still count in the sum.
    StreamSeek(out, 6, 0);
    for (int i = 3; i < 7; ++i)
      if (!WriteLE16(out, w[i])) return kWriteFailed;
    StreamSeek(out, 20, 0);
    if (!WriteLE16(out, sum)) return kWriteFailed;
    words -= 11;
  }
  StreamSeek(out, gOut.headerOffset + 6, 0);
  if (!WriteLE32(out, uint32_t(words)) || !WriteLE16(out, gOut.objectCount)) return kWriteFailed;
  // Adding 6 skips the record's size and function fields and lands on its parameters, which are y
  // before x.
  StreamSeek(out, gOut.windowExtPos + 6, 0);
  if (!WriteLE16(out, uint16_t(gOut.extBottom - gOut.extTop)) || !WriteLE16(out, uint16_t(gOut.extRight - gOut.extLeft)))
    return kWriteFailed;
  StreamSeek(out, gOut.windowOrgPos + 6, 0);
  if (!WriteLE16(out, uint16_t(gOut.extTop)) || !WriteLE16(out, uint16_t(gOut.extLeft))) return kWriteFailed;
  StreamSeek(out, gOut.headerOffset + 12, 0);
  if (!WriteLE32(out, gOut.largest)) return kWriteFailed;
  StreamSeek(out, 0, 2);
  return released;
}

// The pen or fill colour of the outermost open closed path, when one is open.
const ConvSymbol* OuterClosedPath() {
  for (const GroupEntry& g : gGeo.paths)
    if (g.symbol->kind == kClosedPath) return g.symbol;
  return nullptr;
}

}  // namespace

// The size is in words and includes the 3 header words: 2 words and a 5-byte tail give 3 + 2 + 3 =
// 8. An odd tail needs the zero byte, or the next record would start one byte earlier than the
// size says.
int16_t EmitRecord(uint16_t function, const uint16_t* words, size_t count, const uint8_t* tail, size_t tailBytes) {
  ConvStream* out = gOut.out;
  uint32_t size = uint32_t(3 + count + (tailBytes + 1) / 2);
  if (!WriteLE32(out, size) || !WriteLE16(out, function)) return kWriteFailed;
  for (size_t i = 0; i < count; ++i)
    if (!WriteLE16(out, words[i])) return kWriteFailed;
  if (tailBytes) {
    if (!WriteBytes(out, tail, tailBytes)) return kWriteFailed;
    if (tailBytes & 1) {
      uint8_t zero = 0;
      if (!WriteBytes(out, &zero, 1)) return kWriteFailed;
    }
  }
  gOut.largest = std::max(gOut.largest, size);
  return 0;
}

int16_t EmitSetWindowOrg(int16_t x, int16_t y) {
  uint16_t w[2] = {uint16_t(y), uint16_t(x)};
  return EmitRecord(0x020B, w, 2);
}
int16_t EmitSetWindowExt(int16_t x, int16_t y) {
  uint16_t w[2] = {uint16_t(y), uint16_t(x)};
  return EmitRecord(0x020C, w, 2);
}
int16_t EmitSetBkMode(uint16_t mode) { return EmitRecord(0x0102, &mode, 1); }
int16_t EmitSetBkColor(uint32_t c) {
  uint16_t w[2];
  Lo(w, PenColour(c));
  return EmitRecord(0x0201, w, 2);
}
int16_t EmitSetTextColor(uint32_t c) {
  uint16_t w[2];
  Lo(w, PenColour(c));
  return EmitRecord(0x0209, w, 2);
}
int16_t EmitSetROP2(uint16_t mode) { return EmitRecord(0x0104, &mode, 1); }
// 1-bit images use mode 1, black on white; others use mode 3, which drops surplus lines.
// WriteBitmap sets bitmapBits before this call.
int16_t EmitSetStretchBltMode() {
  uint16_t mode = gOut.bitmapBits == 1 ? 1 : 3;
  return EmitRecord(0x0107, &mode, 1);
}
// 6 is centre, 2 is right and 8 is bottom, so code 9 becomes 8 + 6 = 14. Codes without a case pass
// through unchanged.
int16_t EmitSetTextAlign(uint8_t code) {
  uint16_t v;
  switch (code) {
    case 0: case 4: v = 0; break;
    case 1: case 5: v = 6; break;
    case 2: case 6: v = 2; break;
    case 8: v = 8; break;
    case 9: v = 14; break;
    case 10: v = 10; break;
    default: v = code; break;
  }
  return EmitRecord(0x012E, &v, 1);
}
int16_t EmitSaveDC() {
  if (int16_t st = EmitRecord(0x001E, nullptr, 0)) return st;
  gOut.savedPen = gOut.pen;
  gOut.savedBrush = gOut.brush;
  gOut.savedFont = gOut.font;
  return 0;
}
// Level -1 returns to the latest save. The mirror must go back with it, or SelectPen would compare
// with a pen that is no longer selected.
int16_t EmitRestoreDC() {
  uint16_t level = uint16_t(-1);
  if (int16_t st = EmitRecord(0x0127, &level, 1)) return st;
  gOut.pen = gOut.savedPen;
  gOut.brush = gOut.savedBrush;
  gOut.font = gOut.savedFont;
  return 0;
}
int16_t EmitSelectObject(uint16_t slot) { return EmitRecord(0x012D, &slot, 1); }
int16_t EmitSelectPalette(uint16_t slot) { return EmitRecord(0x0234, &slot, 1); }
int16_t EmitDeleteObject(uint16_t slot) { return EmitRecord(0x01F0, &slot, 1); }
int16_t EmitRealizePalette() { return EmitRecord(0x0035, nullptr, 0); }
int16_t EmitMoveTo(int16_t x, int16_t y) {
  uint16_t w[2] = {uint16_t(y), uint16_t(x)};
  return EmitRecord(0x0214, w, 2);
}
int16_t EmitLineTo(int16_t x, int16_t y) {
  uint16_t w[2] = {uint16_t(y), uint16_t(x)};
  return EmitRecord(0x0213, w, 2);
}

// The create record carries no slot number: on playback the object takes the lowest free index, so
// slot must be that index. The same holds for brushes and fonts.
int16_t EmitCreatePen(uint16_t slot) {
  const WmfPen& p = gOut.pen;
  uint16_t w[5] = {uint16_t(p.style), uint16_t(p.width), uint16_t(p.height), 0, 0};
  Lo(w + 3, PenColour(p.colour));
  if (int16_t st = EmitRecord(0x02FA, w, 5)) return st;
  return EmitSelectObject(slot);
}

int16_t EmitCreateBrush(uint16_t slot) {
  const WmfBrush& b = gOut.brush;
  if (b.style == 5) return EmitDibPatternBrush(slot);
  uint16_t w[4] = {uint16_t(b.style), 0, 0, uint16_t(b.hatch)};
  Lo(w + 1, BrushColour(b.colour));
  if (int16_t st = EmitRecord(0x02FC, w, 4)) return st;
  return EmitSelectObject(slot);
}

// The 25 words are 5 numbers, 8 single bytes in 4 words, and the 32-byte face in 16.
int16_t EmitCreateFont(uint16_t slot) {
  const WmfFont& f = gOut.font;
  uint16_t w[25]{};
  w[0] = uint16_t(f.height);
  w[1] = uint16_t(f.width);
  w[2] = uint16_t(f.escapement);
  w[3] = uint16_t(f.orientation);
  w[4] = uint16_t(f.weight);
  uint8_t b[8] = {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality,
                  f.pitchFamily};
  std::memcpy(w + 5, b, 8);
  char face[32]{};
  std::memcpy(face, f.face, strnlen(f.face, sizeof face));
  face[31] = 0;
  std::memcpy(w + 9, face, 32);
  if (int16_t st = EmitRecord(0x02FB, w, 25)) return st;
  return EmitSelectObject(slot);
}

// Table entries are blue, green, red and go out as red, green, blue, 0. The six writer objects
// fill slots 0 to 5, so the palette lands in slot 6 and the object count rises to 7.
int16_t EmitCreatePalette(const uint8_t* table, int n) {
  std::vector<uint16_t> w(2 + size_t(n) * 2);
  w[0] = 0x0300;
  w[1] = uint16_t(n);
  for (int i = 0; i < n; ++i) {
    uint8_t e[4] = {table[i * 4 + 2], table[i * 4 + 1], table[i * 4], 0};
    std::memcpy(&w[2 + size_t(i) * 2], e, 4);
  }
  if (int16_t st = EmitRecord(0x00F7, w.data(), w.size())) return st;
  if (int16_t st = EmitSelectPalette(6)) return st;
  gOut.objectCount = 7;
  return 0;
}

// A selected object must not be deleted, so the spare takes its place first. The caller has to
// create the successor next, while slot is the lowest free index.
int16_t ReplaceObject(uint16_t slot, uint16_t spare) {
  if (int16_t st = EmitSelectObject(uint16_t(slot + spare))) return st;
  return EmitDeleteObject(slot);
}

// Inside a closed path the outermost one supplies the colour, while style and width stay the
// symbol's own. gOut.pen changes before the records because EmitCreatePen builds from it.
int16_t SelectPen(const ConvSymbol* s) {
  WmfPen want;
  want.style = s->style & 0x0F;
  want.width = s->framePenWidth;
  want.height = s->framePenHeight;
  const ConvSymbol* path = OuterClosedPath();
  want.colour = path ? path->penColour : s->penColour;
  const WmfPen& c = gOut.pen;
  if (want.style == c.style && want.width == c.width && want.height == c.height && want.colour == c.colour) return 0;
  gOut.pen = want;
  if (int16_t st = ReplaceObject(0, 3)) return st;
  return EmitCreatePen(0);
}

// The order of tests matters: 0xC2 also has the 0x40 bit and must be taken as hatch 2 before the
// solid case. Style 0 means no fill. A style that fits no case keeps the current brush kind and
// changes only the colour.
int16_t SelectFillBrush(uint32_t colour, uint8_t style, const ConvSymbol* s) {
  const ConvSymbol* path = OuterClosedPath();
  uint32_t c = path ? path->fillColour : colour;
  WmfBrush want = gOut.brush;
  if ((style & 0xC0) == 0xC0) {
    want.style = 2;
    want.hatch = style & 0x0F;
    want.pattern = nullptr;
  } else if (style & 0x40) {
    want.style = 0;
    want.pattern = nullptr;
  } else if (style == 0) {
    want.style = 1;
    want.pattern = nullptr;
  } else if (style & 0x80) {
    want.style = 0;
    want.pattern = nullptr;
    // This solid case keeps the symbol's own colour even inside a closed path.
    c = colour;
  } else if (style & 0x10) {
    want.style = 5;
    c = 0;
    want.pattern = s->block;
  }
  want.colour = c;
  const WmfBrush& cur = gOut.brush;
  // Styles 3 and 5 are shut out of this shortcut, so their colours and brush are emitted on each
  // call.
  if (want.style == cur.style && want.colour == cur.colour && want.pattern == cur.pattern &&
      want.hatch == cur.hatch && want.style != 3 && want.style != 5)
    return 0;
  gOut.brush = want;
  if (int16_t st = ReplaceObject(1, 3)) return st;
  if (want.style == 3 || want.style == 5) {
    if (int16_t st = EmitSetBkColor(colour)) return st;
    if (int16_t st = EmitSetTextColor(s->secondColour)) return st;
  }
  return EmitCreateBrush(1);
}

// The caller puts the wanted font in gOut.font first. Nothing is compared, so each call swaps the
// object.
int16_t ReplaceFont() {
  if (int16_t st = ReplaceObject(2, 3)) return st;
  return EmitCreateFont(2);
}

// Outline fonts were a switch of an old platform version only; on every
// platform this runs on the version test fails and the switch is off.
bool OutlineFontsEnabled() { return false; }

int16_t ConvertSymbolsToWmf(ConvStream* out, ConvSymbol* list) {
  gOut = WmfWriterState{};
  gOut.out = out;
  ResetGeometry();
  gGeo.groupScaling = false;
  gGeo.targetOrientation = -1;
  gOut.extLeft = gConv.boundsLeft;
  gOut.extTop = gConv.boundsTop;
  gOut.extRight = gConv.boundsRight;
  gOut.extBottom = gConv.boundsBottom;
  // A failure here or in the symbol list returns without a trailer, so the size fields keep their
  // placeholders.
  if (int16_t st = WriteWmfHeader()) return st;
  ConvOptions* o = gConv.options;
  if (o && o->progress) {
    gOut.total = CountSymbols(list);
    gOut.done = 0;
  }
  int16_t st = WriteWmfSymbolList(list);
  if (st != 0) return st;
  if (int16_t t = WriteWmfTrailer()) return t;
  if (o && o->progress) o->progress(int16_t(o->progressEnd));
  return 0;
}

// A composite with 3 plain children counts as 4.
int CountSymbols(const ConvSymbol* list) {
  int n = 0;
  for (const ConvSymbol* s = list; s; s = s->next) {
    ++n;
    if (s->kind == kComposite || s->kind == kClosedPath || s->kind == kOpenPath) n += CountSymbols(s->child);
  }
  return n;
}

}  // namespace wmfconv
