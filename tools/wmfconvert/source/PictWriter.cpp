/*
 * Turns a list of drawing symbols into a version 2 PICT stream. WritePict works out the scale from
 * the metafile state, writes a provisional header and walks the list; each symbol is sent to a
 * routine for its kind, which transforms its geometry, divides it by the scale and writes opcodes.
 * The shared state gW remembers the colours and pen size last written, so unchanged ones are not
 * repeated, and gathers the picture's bounds. FinishPict then writes the real header over the
 * provisional one. Points, texts, images and comment data are freed as they are written, so a list
 * can be written just once.
 */
#include "PictWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "Bmp.h"
#include "Geometry.h"
#include "PictReader.h"
#include "WmfReader.h"
#include "Win32CodePageTables.h"
#include "Win32Text.h"

namespace wmfconv {
namespace {

// State of one run, set afresh by WritePict. The starting colours and pen, black on white and 1 by
// 1, are those a QuickDraw picture begins with, so a symbol that uses them needs no opcode.
struct PictWriterState {
  ConvStream* out = nullptr;
  uint32_t fg = 0, bg = 0xFFFFFF;
  int16_t penH = 1, penV = 1;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // While this is false the next bounds replace the stored rectangle instead of growing it.
  bool started = false;
  bool clipSeen = false;
  // Set by the first clip symbol; from then on clips alone decide the picture's bounds.
  bool clipBounds = false;
  // Source units per picture unit. Coordinates are divided by these on output, and label bounds
  // are multiplied by them to get back.
  double hs = 1, vs = 1;
  int32_t penDivisor = 1;
  int32_t progressLast = -1;
  int32_t done = 0, total = 0;
  ConvSymbol scratch{};
};
PictWriterState gW;

// Font names beyond the built-in table, kept for the life of the library.
std::vector<std::string> gExtraFonts;

// A name is matched against compare without regard to case; written and id are what goes into the
// picture for it.
struct FontRow {
  const char* compare;
  const char* written;
  int16_t id;
};
constexpr FontRow kFontRows[] = {
    {"system", "systemFont", 0}, {"apple", "applFont", 1}, {"newyork", "newYork", 2}, {"geneva", "geneva", 3},
    {"monaco", "monaco", 4}, {"venice", "venice", 5}, {"london", "london", 6}, {"athens", "athens", 7},
    {"sanFran", "sanFran", 8}, {"toronto", "toronto", 9}, {"cairo", "cairo", 11}, {"losAn", "losAngeles", 12},
    {"times", "times", 20}, {"tms rmn", "times", 20}, {"helv", "helvetica", 21}, {"courier", "courier", 22},
    {"symbol", "symbol", 23}, {"taliesin", "taliesin", 24}, {"Arial Narrow", "Arial Narrow", 128},
    {"Arial Super", "Arial Super", 129}, {"Book Antique", "Book Antique", 130},
    {"Bookman Old Style", "Bookman Old Style", 131}, {"Century Gothic", "Century Gothic", 132},
    {"Century Schoolbook", "Century Schoolbook", 133}, {"Courier", "Courier", 134},
    {"Monotype Corsiva", "Monotype Corsiva", 136}, {"Monotype Sorts", "Monotype Sorts", 137},
    {"Arial", "Arial", 139}, {"Times New Roman", "Times New Roman", 140}, {"Courier New", "Courier New", 141},
};

// The row is chosen by the low four bits of a hatch style, which FillSetUp limits to 5; each row
// is an 8 by 8 pattern with one byte per line.
constexpr uint8_t kHatch[6][8] = {
    {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, {0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22},
    {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE}, {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77},
    {0xEE, 0xEE, 0xEE, 0x00, 0xEE, 0xEE, 0xEE, 0x00}, {0x77, 0xAA, 0xDD, 0xAA, 0x77, 0xAA, 0xDD, 0xAA},
};

bool W16(uint16_t v) { return WriteBE16(gW.out, v); }
bool W32(uint32_t v) { return WriteBE32(gW.out, v); }
bool Op(uint16_t op) { return W16(op); }

// With hs at 20, an x of 1440 comes out as 72.
int16_t SX(int32_t x) { return TruncTo16(x / gW.hs); }
int16_t SY(int32_t y) { return TruncTo16(y / gW.vs); }

// Style 5 in the low four bits is the null pen of Windows; callers then leave out the outline but
// still paint the fill.
bool NoPen(const ConvSymbol* s) { return (s->style & 0x0F) == 5; }

// A hatch fill: 0xC0 plus the hatch number in the low four bits.
bool IsHatch(uint8_t fillStyle) { return (fillStyle & 0xF0) == 0xC0; }

int16_t Fail() { return kWriteFailed; }

// Colours hold red in the low byte, then green, then blue. PICT wants 16 bits per component, so
// each byte is repeated: 0x80 becomes 0x8080 and 0xFF the full 0xFFFF.
int16_t RgbFg(uint32_t c) {
  if (c == gW.fg) return 0;
  gW.fg = c;
  uint16_t r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
  return Op(0x1A) && W16(uint16_t(r << 8 | r)) && W16(uint16_t(g << 8 | g)) && W16(uint16_t(b << 8 | b)) ? 0 : Fail();
}

int16_t RgbBk(uint32_t c) {
  // Without the mask the 0xFFFFFFFF that KindBitmap passes for white would differ from the stored
  // 0xFFFFFF, and an opcode would be written for no change.
  c &= 0xFFFFFF;
  if (c == gW.bg) return 0;
  gW.bg = c;
  uint16_t r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
  return Op(0x1B) && W16(uint16_t(r << 8 | r)) && W16(uint16_t(g << 8 | g)) && W16(uint16_t(b << 8 | b)) ? 0 : Fail();
}

int16_t PnSize(int32_t h, int32_t v) {
  if (h == gW.penH && v == gW.penV) return 0;
  gW.penH = int16_t(h);
  gW.penV = int16_t(v);
  // PICT stores points with the vertical part first, the reverse of the argument order.
  return Op(0x07) && W16(uint16_t(v)) && W16(uint16_t(h)) ? 0 : Fail();
}

// The pen is scaled by a whole divisor and kept at 1 or more, or thin lines would vanish: with a
// divisor of 20, a width of 50 gives 2 and a width of 10 gives 1 instead of 0.
int16_t FramePnSize(const ConvSymbol* s) {
  int32_t d = gW.penDivisor > 0 ? gW.penDivisor : 1;
  return PnSize(std::max<int32_t>(1, s->framePenWidth / d), std::max<int32_t>(1, s->framePenHeight / d));
}

// Four equal words fill the 8-byte pattern, so its lines alternate between the high and the low
// byte of w.
int16_t PnPatWord(uint16_t w) { return Op(0x09) && W16(w) && W16(w) && W16(w) && W16(w) ? 0 : Fail(); }

// The dash styles 1 to 4 become patterns, as the picture's pen has no dashes of its own. Styles
// without a case here draw solid.
int16_t PnPatStyle(const ConvSymbol* s) {
  uint16_t w;
  switch (s->style & 0x0F) {
    case 1: w = 0x0F00; break;
    case 2: w = 0x000F; break;
    case 3: w = 0x0F0F; break;
    case 4: w = 0x0FFF; break;
    case 5: w = 0x0000; break;
    default: w = 0xFFFF; break;
  }
  return PnPatWord(w);
}

int16_t PnPatBytes(const uint8_t p[8]) { return Op(0x09) && WriteBytes(gW.out, p, 8) ? 0 : Fail(); }

// Accepts a bitmap with a 40-byte info header or eight raw pattern bytes. Anything else, or a
// block that cannot be locked, leaves the solid pattern set at the start.
void PatternOf(HGLOBAL block, uint8_t out[8]) {
  std::memset(out, 0xFF, 8);
  Locked l(block);
  if (!l) return;
  uint32_t size = 0;
  if (l.size() >= 4) std::memcpy(&size, l.data(), 4);
  if (size == 40 && l.size() >= 40) {
    BmpInfoHeader h = GetInfoHeader(l.data());
    int colours = PaletteEntryCount(h);
    // Bitmap rows are padded to four bytes. For 8 pixels of 1 bit with two colours a row takes 4
    // bytes, the rows begin at 48, and the first pattern line is read at 48 + 7 * 4 = 76.
    size_t row = ((uint32_t(h.bits) * uint32_t(std::max(0, h.width)) + 31) / 32) * 4;
    size_t base = 40 + size_t(colours) * 4;
    for (int i = 0; i < 8; ++i) {
      // rows bottom-up: the last stored row is the first pattern row
      size_t at = base + size_t(7 - i) * row;
      // A row past the end of a short block counts as solid instead of being read.
      out[i] = at < l.size() ? l.data()[at] : 0xFF;
    }
  } else if (l.size() >= 8) {
    std::memcpy(out, l.data(), 8);
  }
}

// Sets colours and pattern for the paint opcode that follows. A pattern or hatch paints its set
// bits in secondColour and the rest in fillColour. A solid fill paints an empty pattern, so just
// the background colour shows and the foreground stays as it was. Callers must set the pen's
// pattern again before they draw an outline.
int16_t FillSetUp(ConvSymbol* s, bool pattern, bool hatch) {
  if (hatch) {
    int n = std::min(s->fillStyle & 0x0F, 5);
    // The bitmap is made once and left in the symbol's block; a block that is already there is
    // used as it is.
    if (!s->block) s->block = MakePatternBitmap(kHatch[n]);
    pattern = true;
  }
  if (pattern) {
    if (int16_t st = RgbFg(s->secondColour)) return st;
    if (int16_t st = RgbBk(s->fillColour)) return st;
    uint8_t p[8];
    PatternOf(s->block, p);
    return PnPatBytes(p);
  }
  if (int16_t st = RgbBk(s->fillColour)) return st;
  return PnPatWord(0x0000);
}

// Writes the size word, the bounding box and the points. Points are scaled before they are
// compared, because different source points can fall on the same picture point. The bounds come
// from the scaled points too, so they match what is written.
bool WritePolyData(const std::vector<Point16>& pts) {
  // consecutive points equal after scaling are written once
  std::vector<std::pair<int16_t, int16_t>> out;
  for (const Point16& p : pts) {
    std::pair<int16_t, int16_t> q{SX(p.x), SY(p.y)};
    if (out.empty() || out.back() != q) out.push_back(q);
  }
  if (out.empty()) return true;
  int16_t l = out[0].first, r = l, t = out[0].second, b = t;
  for (auto& q : out) {
    l = std::min(l, q.first);
    r = std::max(r, q.first);
    t = std::min(t, q.second);
    b = std::max(b, q.second);
  }
  // The size counts itself: 2 bytes, plus 8 for the bounds and 4 for each point, so a triangle
  // with its closing point takes 26.
  if (!W16(uint16_t(10 + 4 * out.size())) || !W16(uint16_t(t)) || !W16(uint16_t(l)) || !W16(uint16_t(b)) ||
      !W16(uint16_t(r)))
    return false;
  for (auto& q : out)
    if (!W16(uint16_t(q.second)) || !W16(uint16_t(q.first))) return false;
  return true;
}

// The list must not be empty, or the opcode would go out without its data; both polygon routines
// return before this for an empty list.
int16_t PolyOp(uint16_t op, const std::vector<Point16>& pts) {
  return Op(op) && WritePolyData(pts) ? 0 : Fail();
}

// Moves the points out of the symbol: they are copied and transformed, then the symbol's block is
// freed and its point field cleared, so nothing can use or free the old block again.
std::vector<Point16> TakePoints(ConvSymbol* s) {
  std::vector<Point16> p = SymbolPoints(s);
  TransformPoints(p.data(), int(p.size()), s);
  FreeBlock(Get<HGLOBAL>(s, off::kPoints));
  SetSymbolPoints(s, nullptr, 0);
  return p;
}

// Paints the inside first and frames it afterwards, so that the outline lies on top of the fill.
// The fill changes the pattern and can change the foreground colour, which is why both are set
// again for the outline.
int16_t ClosedPolygonRule(ConvSymbol* s, std::vector<Point16> pts) {
  if (pts.empty()) return 0;
  if (s->fillStyle != 0) {
    if (!NoPen(s))
      if (int16_t st = RgbFg(s->penColour)) return st;
    if (int16_t st = FramePnSize(s)) return st;
    // A polygon's pattern is style 16 alone; hatches are the styles 0xC0 to
    // 0xCF; every other fill paints solid.
    bool pattern = s->fillStyle == 16;
    bool hatch = IsHatch(s->fillStyle);
    if (int16_t st = FillSetUp(s, pattern, hatch)) return st;
    // The polygon is closed without a test; if it was closed already, WritePolyData drops the
    // repeated point.
    pts.push_back(pts.front());
    if (int16_t st = PolyOp(0x71, pts)) return st;
    if (NoPen(s)) return 0;
    if (int16_t st = RgbFg(s->penColour)) return st;
    if (int16_t st = PnPatStyle(s)) return st;
    return PolyOp(0x70, pts);
  }
  if (NoPen(s)) return 0;
  if (int16_t st = RgbFg(s->penColour)) return st;
  if (int16_t st = PnPatStyle(s)) return st;
  if (pts.back().x != pts.front().x || pts.back().y != pts.front().y) pts.push_back(pts.front());
  return PolyOp(0x70, pts);
}

// Unlike the closed form this adds no closing point and ignores the fill style.
int16_t OpenPolygon(ConvSymbol* s, const std::vector<Point16>& pts) {
  if (NoPen(s) || pts.empty()) return 0;
  if (int16_t st = RgbFg(s->penColour)) return st;
  if (int16_t st = FramePnSize(s)) return st;
  if (int16_t st = PnPatStyle(s)) return st;
  return PolyOp(0x70, pts);
}

// Takes left, top, right, bottom and writes the order PICT uses: top, left, bottom, right.
bool Rect(int32_t l, int32_t t, int32_t r, int32_t b) {
  return W16(uint16_t(SY(t))) && W16(uint16_t(SX(l))) && W16(uint16_t(SY(b))) && W16(uint16_t(SX(r)));
}

// Gives a QuickDraw angle: whole degrees clockwise from straight up, with y growing downwards. In
// a circle dx 10, dy -10 gives an arctangent of -45 and so 45, while dx 10, dy 10 gives 180 - 45 =
// 135.
int32_t QdAngle(int32_t dx, int32_t dy, int32_t rx, int32_t ry) {
  if (dx == 0 && dy == 0) return 0;
  if (dy == 0) return dx < 0 ? 270 : 90;
  // A dy of 0 has been dealt with above, so the division below cannot be by zero.
  double fx = dx, fy = dy;
  if (rx > 0 && ry > 0) {
    // QuickDraw measures arc angles as if the oval were a circle, so the shorter axis is stretched
    // to the length of the longer one first.
    if (rx < ry) fx = fx * ry / rx;
    else if (ry < rx) fy = fy * rx / ry;
  }
  double h = std::atan(fx / fy) * 180.0 / 3.1415926;
  int32_t hi = TruncTo32(h);
  return dy < 0 ? ((360 - hi) % 360 + 360) % 360 : ((180 - hi) % 360 + 360) % 360;
}

// Windows draws arcs counterclockwise from start to end, QuickDraw clockwise from a start angle.
// The angle therefore begins at the end point and sweeps to the start point. Adding 360 keeps the
// sweep positive across the top: from 350 to 20 gives 30.
void ArcAngles(const ConvSymbol* s, int32_t* start, int32_t* arc) {
  int32_t L = Get<int32_t>(s, off::kArcLeft), T = Get<int32_t>(s, off::kArcTop);
  int32_t R = Get<int32_t>(s, off::kArcRight), B = Get<int32_t>(s, off::kArcBottom);
  int32_t cx = (L + R) / 2, cy = (T + B) / 2, rx = std::abs(R - L) / 2, ry = std::abs(B - T) / 2;
  int32_t a = QdAngle(Get<int16_t>(s, off::kArcEndX) - cx, Get<int16_t>(s, off::kArcEndY) - cy, rx, ry);
  int32_t b = QdAngle(Get<int16_t>(s, off::kArcStartX) - cx, Get<int16_t>(s, off::kArcStartY) - cy, rx, ry);
  *start = a;
  *arc = (b - a + 360) % 360;
}

bool ArcRect(const ConvSymbol* s) {
  return Rect(Get<int32_t>(s, off::kArcLeft), Get<int32_t>(s, off::kArcTop), Get<int32_t>(s, off::kArcRight),
              Get<int32_t>(s, off::kArcBottom));
}

// Opcode 0x68 repeats the rectangle of the arc written before it and carries none itself, so it
// may only follow an opcode that had one.
int16_t FrameArc(ConvSymbol* s, uint16_t op) {
  int32_t start, arc;
  ArcAngles(s, &start, &arc);
  return Op(op) && (op == 0x68 || ArcRect(s)) && W16(uint16_t(start)) && W16(uint16_t(arc)) ? 0 : Fail();
}

int16_t KindArc(ConvSymbol* s) {
  bool clockwise = s->kind == kClockwiseArc;
  if (NeedsPolygon(s)) {
    // The symbol is turned into points first, as QuickDraw's own arcs cannot be rotated.
    if (int16_t st = clockwise ? ClockwiseArcToPoints(s) : ArcToPoints(s)) return st;
    return OpenPolygon(s, TakePoints(s));
  }
  if (NoPen(s)) return 0;
  TransformArc(s);
  // ArcAngles assumes a counterclockwise arc; swapping the two end points gives it the clockwise
  // one.
  if (clockwise) {
    int16_t sx = Get<int16_t>(s, off::kArcStartX), sy = Get<int16_t>(s, off::kArcStartY);
    Set<int16_t>(s, off::kArcStartX, Get<int16_t>(s, off::kArcEndX));
    Set<int16_t>(s, off::kArcStartY, Get<int16_t>(s, off::kArcEndY));
    Set<int16_t>(s, off::kArcEndX, sx);
    Set<int16_t>(s, off::kArcEndY, sy);
  }
  if (int16_t st = RgbFg(s->penColour)) return st;
  if (int16_t st = PnPatStyle(s)) return st;
  if (int16_t st = FramePnSize(s)) return st;
  return FrameArc(s, 0x60);
}

// Builds the rectangle as a closed run of five corners, so that each corner can be transformed on
// its own; a PICT rectangle has just two opposite corners and cannot stand at an angle.
int16_t RotatedRect(ConvSymbol* s) {
  int32_t l = Get<int32_t>(s, off::kShapeLeft), t = Get<int32_t>(s, off::kShapeTop);
  int32_t r = Get<int32_t>(s, off::kShapeRight), b = Get<int32_t>(s, off::kShapeBottom);
  std::vector<Point16> p = {{int16_t(l), int16_t(t)}, {int16_t(r), int16_t(t)}, {int16_t(r), int16_t(b)},
                            {int16_t(l), int16_t(b)}, {int16_t(l), int16_t(t)}};
  TransformPoints(p.data(), 5, s);
  return ClosedPolygonRule(s, p);
}

// Rectangles and ovals share these steps and differ in their opcodes. When a polygon is needed the
// shape goes through ClosedPolygonRule instead.
int16_t RectangleRule(ConvSymbol* s, bool oval) {
  if (NeedsPolygon(s)) {
    if (!oval) return RotatedRect(s);
    if (int16_t st = OvalToPolygon(s)) return st;
    return ClosedPolygonRule(s, TakePoints(s));
  }
  int32_t r[4] = {Get<int32_t>(s, off::kShapeLeft), Get<int32_t>(s, off::kShapeTop), Get<int32_t>(s, off::kShapeRight),
                  Get<int32_t>(s, off::kShapeBottom)};
  TransformRect(r, s);
  if (!NoPen(s))
    if (int16_t st = RgbFg(s->penColour)) return st;
  if (int16_t st = FramePnSize(s)) return st;
  // Windows centres a pen on the edge, QuickDraw draws it inside the rectangle. Growing the shape
  // by half the pen makes up for that: a width of 10 moves the left and right edges out by 5. The
  // symbol's own bounds grow as well, so that Extend counts the wider outline.
  if (s->framePenWidth > 2) {
    int32_t dh = s->framePenWidth / 2, dv = s->framePenHeight / 2;
    r[0] -= dh;
    r[2] += dh;
    r[1] -= dv;
    r[3] += dv;
    s->left -= dh;
    s->right += dh;
    s->top -= dv;
    s->bottom += dv;
  }
  uint8_t cls = s->fillStyle & 0xF0;
  // Pattern, solid and hatch fills are painted; a style of another class gets the outline alone.
  if (cls == 0x10 || cls == 0x40 || cls == 0xC0) {
    if (int16_t st = FillSetUp(s, cls == 0x10, cls == 0xC0)) return st;
    if (!Op(oval ? 0x51 : 0x31) || !Rect(r[0], r[1], r[2], r[3])) return Fail();
    if (NoPen(s)) return 0;
    if (int16_t st = RgbFg(s->penColour)) return st;
    if (int16_t st = PnPatStyle(s)) return st;
    // The frame opcode reuses the rectangle of the paint opcode before it, so no other rectangle
    // may be written in between.
    return Op(oval ? 0x58 : 0x38) ? 0 : Fail();
  }
  if (NoPen(s)) return 0;
  if (int16_t st = PnPatStyle(s)) return st;
  return Op(oval ? 0x50 : 0x30) && Rect(r[0], r[1], r[2], r[3]) ? 0 : Fail();
}

// An ellipse shrunk to a point draws nothing; one that is flat in a single direction is still
// drawn.
int16_t KindEllipse(ConvSymbol* s) {
  if (Get<int32_t>(s, off::kShapeLeft) == Get<int32_t>(s, off::kShapeRight) &&
      Get<int32_t>(s, off::kShapeTop) == Get<int32_t>(s, off::kShapeBottom))
    return 0;
  return RectangleRule(s, true);
}

int16_t KindRoundRect(ConvSymbol* s) {
  if (NeedsPolygon(s)) return RotatedRect(s);
  int32_t r[4] = {Get<int32_t>(s, off::kShapeLeft), Get<int32_t>(s, off::kShapeTop), Get<int32_t>(s, off::kShapeRight),
                  Get<int32_t>(s, off::kShapeBottom)};
  TransformRect(r, s);
  if (!NoPen(s))
    if (int16_t st = RgbFg(s->penColour)) return st;
  if (int16_t st = FramePnSize(s)) return st;
  int32_t d = Get<int16_t>(s, off::kCorner);
  // The corner size is a setting of its own in PICT and has to be written before the round
  // rectangle that uses it.
  auto ovSize = [&]() { return Op(0x0B) && W16(uint16_t(SX(d))) && W16(uint16_t(SY(d))); };
  uint8_t fs = s->fillStyle;
  if (fs < 16) {
    if (NoPen(s)) return 0;
    if (int16_t st = PnPatStyle(s)) return st;
    return ovSize() && Op(0x40) && Rect(r[0], r[1], r[2], r[3]) ? 0 : Fail();
  }
  bool solid = fs == 64, pattern = fs == 16, hatch = IsHatch(fs);
  if (!solid && !pattern && !hatch) return 0;
  if (solid) {
    if (int16_t st = RgbBk(s->fillColour)) return st;
    if (int16_t st = PnPatWord(0)) return st;
  } else if (int16_t st = FillSetUp(s, pattern, hatch)) {
    return st;
  }
  if (!ovSize() || !Op(0x41) || !Rect(r[0], r[1], r[2], r[3])) return Fail();
  if (NoPen(s)) return 0;
  // A solid fill touches just the background, so the pen colour set above still holds; a pattern
  // or hatch has replaced it.
  if (!solid)
    if (int16_t st = RgbFg(s->penColour)) return st;
  if (int16_t st = PnPatStyle(s)) return st;
  return Op(0x48) ? 0 : Fail();
}

// Draws the two straight sides, from the arc's end to the centre and on to its start. It reads the
// arc fields as they are, so TransformArc must have run.
int16_t PieLines(ConvSymbol* s) {
  int32_t L = Get<int32_t>(s, off::kArcLeft), T = Get<int32_t>(s, off::kArcTop);
  int32_t R = Get<int32_t>(s, off::kArcRight), B = Get<int32_t>(s, off::kArcBottom);
  int16_t cx = int16_t((L + R) / 2), cy = int16_t((T + B) / 2);
  int16_t ex = Get<int16_t>(s, off::kArcEndX), ey = Get<int16_t>(s, off::kArcEndY);
  int16_t sx = Get<int16_t>(s, off::kArcStartX), sy = Get<int16_t>(s, off::kArcStartY);
  auto line = [&](int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    return Op(0x20) && W16(uint16_t(SY(y0))) && W16(uint16_t(SX(x0))) && W16(uint16_t(SY(y1))) &&
           W16(uint16_t(SX(x1)));
  };
  return line(ex, ey, cx, cy) && line(cx, cy, sx, sy) ? 0 : Fail();
}

int16_t KindPie(ConvSymbol* s) {
  if (NeedsPolygon(s)) {
    int32_t L = Get<int32_t>(s, off::kArcLeft), T = Get<int32_t>(s, off::kArcTop);
    int32_t R = Get<int32_t>(s, off::kArcRight), B = Get<int32_t>(s, off::kArcBottom);
    if (int16_t st = ArcToPoints(s)) return st;
    std::vector<Point16> p = SymbolPoints(s);
    if (!p.empty()) {
      // The centre joins the points before they are transformed, so that it moves along with the
      // arc. That is why TakePoints, which transforms at once, is not used here.
      p.push_back({int16_t((L + R + 1) / 2), int16_t((T + B + 1) / 2)});
      p.push_back(p.front());
    }
    TransformPoints(p.data(), int(p.size()), s);
    FreeBlock(Get<HGLOBAL>(s, off::kPoints));
    SetSymbolPoints(s, nullptr, 0);
    return ClosedPolygonRule(s, p);
  }
  TransformArc(s);
  if (!NoPen(s))
    if (int16_t st = RgbFg(s->penColour)) return st;
  if (int16_t st = FramePnSize(s)) return st;
  if (s->fillStyle < 16) {
    if (NoPen(s)) return 0;
    if (int16_t st = PnPatStyle(s)) return st;
    // The arc opcode frames the curve alone; PieLines adds the sides.
    if (int16_t st = FrameArc(s, 0x60)) return st;
    return PieLines(s);
  }
  uint8_t fs = s->fillStyle;
  bool pattern = (fs >= 0x10 && fs <= 0x1F) || (fs >= 0x80 && fs <= 0x8F);
  bool hatch = IsHatch(fs);
  if (int16_t st = FillSetUp(s, pattern, hatch)) return st;
  if (int16_t st = FrameArc(s, 0x61)) return st;
  if (NoPen(s)) return 0;
  if (int16_t st = PnPatStyle(s)) return st;
  // This frames the same oval as the paint opcode before it and relies on that opcode's rectangle.
  if (int16_t st = FrameArc(s, 0x68)) return st;
  return PieLines(s);
}

// A chord is written as a polygon in every case: the arc's points, closed by a straight line back
// to the first.
int16_t KindChord(ConvSymbol* s) {
  if (int16_t st = ArcToPoints(s)) return st;
  std::vector<Point16> p = TakePoints(s);
  if (!p.empty()) p.push_back(p.front());
  // WriteSymbolList and Extend look at the kind again after this, so it has to read as a chord
  // whatever the steps above left there.
  s->kind = kChord;
  return ClosedPolygonRule(s, p);
}

int16_t KindLine(ConvSymbol* s) {
  if (NoPen(s)) return 0;
  TransformLine(s);
  if (int16_t st = RgbFg(s->penColour)) return st;
  if (int16_t st = FramePnSize(s)) return st;
  if (int16_t st = PnPatStyle(s)) return st;
  // The start and end fields each hold x first and y two bytes further on; the opcode takes y
  // first.
  int16_t sx = Get<int16_t>(s, off::kLineStart), sy = Get<int16_t>(s, off::kLineStart + 2);
  int16_t ex = Get<int16_t>(s, off::kLineEnd), ey = Get<int16_t>(s, off::kLineEnd + 2);
  return Op(0x20) && W16(uint16_t(SY(sy))) && W16(uint16_t(SX(sx))) && W16(uint16_t(SY(ey))) && W16(uint16_t(SX(ex)))
             ? 0
             : Fail();
}

// Returns the id for a name and sets the spelling to write. The first matching table row wins, so
// "Courier" in any case gives 22. For a name outside the table, written is the caller's own
// pointer and lives no longer than the caller's buffer.
int16_t LookupFont(const char* name, const char** written) {
  for (const FontRow& r : kFontRows)
    if (strcasecmp(name, r.compare) == 0) {
      *written = r.written;
      return r.id;
    }
  *written = name;
  // Extra fonts get 256 plus their place in the list. The list outlasts a run, so a name keeps its
  // id from one picture to the next.
  for (size_t i = 0; i < gExtraFonts.size(); ++i)
    if (strcasecmp(gExtraFonts[i].c_str(), name) == 0) return int16_t(256 + i);
  // The list stops at 20 names, ids 256 to 275; a further name is still written but shares id 1.
  if (gExtraFonts.size() >= 20) return 1;
  gExtraFonts.emplace_back(name);
  return int16_t(256 + gExtraFonts.size() - 1);
}

// Multiplies the scale factors of the groups that are open at this moment, paths and composites
// alike: a factor of 2 inside one of 0.5 gives 1.
double LevelScale(bool horizontal) {
  double f = 1;
  for (const GroupEntry& g : gGeo.paths) f *= horizontal ? g.sx : g.sy;
  for (const GroupEntry& g : gGeo.composites) f *= horizontal ? g.sx : g.sy;
  return f;
}

// Writes the font name, font number, style, size and text of a label, then sets its bounds from
// the position written. The options' text hook may change the name, the id, the style and the
// text, each just before it is used.
int16_t KindLabel(ConvSymbol* s) {
  int16_t n = Get<int16_t>(s, off::kTextLength);
  HGLOBAL tb = Get<HGLOBAL>(s, off::kText);
  if (n <= 0 || !tb) return 0;
  std::string text;
  {
    Locked l(tb);
    if (!l) return 0;
    text.assign(reinterpret_cast<const char*>(l.data()), strnlen(reinterpret_cast<const char*>(l.data()),
                                                                  std::min<size_t>(size_t(n), l.size())));
  }
  // The text opcode has a one-byte count, so 255 characters is the limit.
  if (text.size() > 255) text.resize(255);
  double hsc = LevelScale(true), vsc = LevelScale(false);
  // A size of 240 without group scaling and with vs at 20 becomes 12.
  int32_t height = TruncTo16(Get<int16_t>(s, off::kTextSize) * vsc / gW.vs);
  int32_t width = TruncTo16(Get<int16_t>(s, off::kTextWidth) * hsc / gW.hs);
  int32_t caps = 0;
  for (char c : text)
    if (c >= 'A' && c <= 'Z') ++caps;
  // No font metrics are at hand, so the width is estimated: 0.425 of the height per character, and
  // every four capitals count as one character more. Height 12 gives 5 per character; ten
  // characters with five capitals then count as 11.
  int32_t w = height != 0 ? int32_t(std::abs(height) * 0.425) : std::abs(width);
  int32_t estimate = TruncTo32(std::max(w, 1) * double(int32_t(text.size()) + caps / 4) * std::max(hsc, vsc));
  int32_t size = std::max(std::abs(height), std::abs(width));
  // The stored pen size becomes 0 by 0 as well, so the next shape that asks for a size of 1 or
  // more writes it again.
  if (int16_t st = PnSize(0, 0)) return st;
  if (int16_t st = RgbFg(s->penColour)) return st;
  std::string fontName = BlockText(Get<HGLOBAL>(s, off::kFontName));
  ConvOptions* o = gConv.options;
  char nameBuf[256]{};
  // At most 255 bytes are copied, so the last byte stays zero. The hook works on this buffer
  // before the lookup, so a name it changes gets the matching id.
  std::memcpy(nameBuf, fontName.c_str(), std::min<size_t>(fontName.size(), 255));
  if (o && o->textHook) o->textHook(0, 0, nameBuf);
  const char* written = "system";
  int16_t id = 0;
  if (nameBuf[0]) {
    id = LookupFont(nameBuf, &written);
    if (!*written) {
      written = "system";
      id = 0;
    }
  }
  if (o && o->textHook) o->textHook(2, 0, &id);
  size_t nl = std::min<size_t>(std::strlen(written), 255);
  // The length word counts the id, the name's length byte and the name: 2 + 1 + nl.
  if (!Op(0x2C) || !W16(uint16_t(nl + 3)) || !W16(uint16_t(id))) return Fail();
  uint8_t nlb = uint8_t(nl);
  if (!WriteBytes(gW.out, &nlb, 1) || !WriteBytes(gW.out, written, nl)) return Fail();
  // The length byte and the name together must be even. "times" takes 1 + 5 and needs nothing;
  // "geneva" takes 1 + 6 and gets a pad byte, which the length word leaves out.
  if (nl % 2 == 0) {
    uint8_t pad = 0;
    if (!WriteBytes(gW.out, &pad, 1)) return Fail();
  }
  if (!Op(0x03) || !W16(uint16_t(id))) return Fail();
  // Symbol style bit 8 goes out as face bit 4, the reverse of what the PICT reader does; the
  // symbol's own bits 4 and 8 are cleared first.
  uint8_t face = s->style & ~uint8_t(0x0C);
  if (s->style & 8) face |= 4;
  if (o && o->textHook) o->textHook(1, 0, &face);
  // The style is a single byte; the zero fills the word.
  uint8_t fb[2] = {face, 0};
  if (!Op(0x04) || !WriteBytes(gW.out, fb, 2)) return Fail();
  if (!Op(0x0D) || !W16(uint16_t(size))) return Fail();
  int32_t x = s->anchorX, y = s->anchorY;
  TransformPoint(&x, &y, s);
  // These sizes must be taken now, as the bounds are overwritten at the end. They shift the anchor
  // for centred, right, middle and bottom alignment.
  int32_t bw = s->right - s->left, bh = s->bottom - s->top;
  uint8_t align = Get<uint8_t>(s, off::kAlign);
  if ((align & 3) == 1) x -= bw / 2;
  else if ((align & 3) == 2) x -= bw;
  if ((align & 0x0C) == 4) y -= bh / 2;
  else if ((align & 0x0C) == 8) y -= bh;
  // PICT places text by its baseline, so the height is added to the top.
  int16_t px = SX(x), py = int16_t(SY(y) + std::abs(height));
  if (o && o->textHook) {
    // The text is widened to 255 bytes for the hook, so that it can also lengthen it; afterwards
    // it is cut at the first zero.
    text.resize(255, '\0');
    o->textHook(4, reinterpret_cast<intptr_t>(o), text.data());
    text.resize(strnlen(text.c_str(), 255));
  }
  // Under code page 932 the bytes are kept, since characters there can take two bytes and a
  // byte-by-byte change to Mac Roman would break them.
  if (GetACP() != 932) YDWin32::AnsiToMacRomanInPlace(text.data(), uint32_t(text.size()));
  uint8_t count = uint8_t(text.size());
  if (!Op(0x28) || !W16(uint16_t(py)) || !W16(uint16_t(px)) || !WriteBytes(gW.out, &count, 1) ||
      !WriteBytes(gW.out, text.data(), count))
    return Fail();
  if (count % 2 == 0) {
    uint8_t pad = 0;
    if (!WriteBytes(gW.out, &pad, 1)) return Fail();
  }
  FreeBlock(tb);
  Set<HGLOBAL>(s, off::kText, nullptr);
  // The written position is turned back into source units, because Extend collects bounds in those
  // and FinishPict scales them later.
  s->top = TruncTo32(py * gW.vs) - size;
  s->bottom = TruncTo32(py * gW.vs) + 2;
  s->left = TruncTo32(px * gW.hs);
  s->right = TruncTo32(double(s->left) + estimate);
  return 0;
}

// Packs one row with PackBits. Three or more equal bytes become a header of 1 - run and the byte,
// so five times 0xAA gives 0xFC 0xAA. Other bytes are copied behind a header of their count less
// one. Lengths stop at 127, so the header 0x80, which stands for no data, does not arise.
void PackBits(const uint8_t* in, size_t n, std::vector<uint8_t>* out) {
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < 127 && in[i + run] == in[i]) ++run;
    if (run >= 3) {
      out->push_back(uint8_t(1 - int(run)));
      out->push_back(in[i]);
      i += run;
      continue;
    }
    size_t start = i, len = 0;
    while (i < n && len < 127) {
      // Stops where a run of three begins. That cannot be so at the first byte, as the run test
      // above has just failed there, so len is at least 1.
      if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2]) break;
      ++i;
      ++len;
    }
    out->push_back(uint8_t(len - 1));
    out->insert(out->end(), in + start, in + start + len);
  }
}

// An even ramp from white to black for missing palette entries: four entries give 255, 170, 85 and
// 0.
constexpr uint8_t kDefaultGrey(int i, int n) { return uint8_t(n > 1 ? 255 - i * 255 / (n - 1) : 0); }

// Writes an image from a memory block or from a temporary file whose path the block holds. Sizes
// are checked before the first opcode goes out, as the loops further down index the image without
// tests of their own.
int16_t KindBitmap(ConvSymbol* s) {
  int32_t srcTop = Get<int32_t>(s, off::kSrcTop), srcBottom = Get<int32_t>(s, off::kSrcBottom);
  int32_t srcLeft = Get<int32_t>(s, off::kSrcLeft), srcRight = Get<int32_t>(s, off::kSrcRight);
  HGLOBAL block = Get<HGLOBAL>(s, off::kImage);
  std::string path = s->style == kStorageFile ? BlockText(block) : std::string();
  // Every exit goes through here: the temporary file is deleted, the block freed and the symbol's
  // field cleared. The path was copied beforehand because it lives in that block.
  auto done = [&](int16_t st) {
    if (!path.empty()) unlink(path.c_str());
    FreeBlock(block);
    Set<HGLOBAL>(s, off::kImage, nullptr);
    s->style = 0;
    return st;
  };
  if (srcTop == srcBottom || !block) return done(0);
  // The image: info header, palette and rows, from the block or the file.
  std::vector<uint8_t> image;
  size_t infoAt = 0;
  if (s->style == kStorageFile) {
    FILE* f = path.size() < 4096 ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!f) return done(kTempFile);
    if (std::fseek(f, 0, SEEK_END) != 0) {
      std::fclose(f);
      return done(kTempPosition);
    }
    long len = std::ftell(f);
    // 54 bytes are the 14 of the file header and the 40 of the info header; a shorter file cannot
    // hold an image.
    if (len < 54 || len > long(kPageSize) * 16384 || std::fseek(f, 0, SEEK_SET) != 0) {
      std::fclose(f);
      return done(len < 54 ? kShortData : kTempPosition);
    }
    image.resize(size_t(len));
    size_t got = std::fread(image.data(), 1, image.size(), f);
    std::fclose(f);
    if (got != image.size()) return done(kShortData);
    infoAt = 14;
  } else {
    Locked l(block);
    if (!l || l.size() < 40) return done(kShortData);
    image.assign(l.data(), l.data() + l.size());
    uint32_t first;
    std::memcpy(&first, image.data(), 4);
    // A block may begin with a file header or directly with the info header; the "BM" mark tells
    // which.
    infoAt = (image[0] == 'B' && image[1] == 'M') ? 14 : 0;
  }
  if (image.size() < infoAt + 40) return done(kShortData);
  BmpInfoHeader info = GetInfoHeader(image.data() + infoAt);
  int bits = info.bits;
  int32_t width = info.width, rows = std::abs(info.height);
  if (width <= 0 || rows <= 0 || width > 0x7FFF) return done(kShortData);
  // A used count of 0 means the full palette for the bit depth; larger counts are cut to 256.
  int colours = (bits <= 8) ? (info.used ? int(std::min<uint32_t>(info.used, 256)) : BmpPaletteEntries(bits)) : 0;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24) return done(kShortData);
  size_t palAt = infoAt + 40, pixAt = palAt + size_t(colours) * 4;
  uint32_t dibRow = (uint32_t(bits) * uint32_t(width) + 31) / 32 * 4;
  if (pixAt + size_t(dibRow) * rows > image.size()) return done(kShortData);
  // Each end is limited by the one before it, so the source rectangle stays inside the image and
  // its bottom never lies above its top.
  srcTop = std::clamp(srcTop, 0, rows);
  srcBottom = std::clamp(srcBottom, srcTop, rows);
  srcLeft = std::clamp(srcLeft, 0, width);
  srcRight = std::clamp(srcRight, srcLeft, width);
  if (srcTop == srcBottom) return done(0);
  // QuickDraw tints copied images with the current colours. A one-bit image uses that for its two
  // colours; other images need black on white to keep their own.
  if (bits == 1 && s->penColour != 0) {
    if (int16_t st = RgbFg(s->penColour)) return done(st);
    if (int16_t st = RgbBk(s->secondColour)) return done(st);
  } else {
    if (int16_t st = RgbFg(0)) return done(st);
    if (int16_t st = RgbBk(0xFFFFFFFF)) return done(st);
  }
  bool direct = bits == 24;
  // PICT rows have an even length: 17 pixels of 1 bit need 3 bytes and get 4. A direct image
  // counts four bytes per pixel of an evened width, so it has at least 8 and takes the packed
  // form.
  uint32_t rowBytes = ((uint32_t(bits) * uint32_t(width) + 7) / 8 + 1) & ~1u;
  if (direct) rowBytes = ((uint32_t(width) + 1) & ~1u) * 4;
  uint16_t op = direct ? 0x9A : rowBytes <= 7 ? 0x90 : 0x98;
  if (!Op(op)) return done(Fail());
  if (direct && !W32(0x000000FF)) return done(Fail());
  // The bounds hold exactly the rows written below, the source rectangle's;
  // they start at its top (0 but for a source below the image's first row,
  // where bounds from 0 would promise rows that are not written) and keep
  // the image's width, which every written row carries.
  bool ok = W16(uint16_t(rowBytes | 0x8000)) && W16(uint16_t(srcTop)) && W16(0) && W16(uint16_t(srcBottom)) &&
            W16(uint16_t(width)) &&
            W16(0) && W16(direct ? 4 : 0) && W32(0) && W32(0x00480000) && W32(0x00480000) && W16(direct ? 16 : 0) &&
            W16(uint16_t(direct ? 32 : bits)) && W16(direct ? 3 : 1) && W16(uint16_t(direct ? 8 : bits)) && W32(0) &&
            W32(0) && W32(0);
  if (!ok) return done(Fail());
  if (!direct) {
    // The table is written at full size for the bit depth, even if the image has fewer colours,
    // and its header gives the number of entries less one.
    int entries = BmpPaletteEntries(bits);
    if (!W32(0) || !W16(0x8000) || !W16(uint16_t(entries - 1))) return done(Fail());
    for (int i = 0; i < entries; ++i) {
      uint8_t b, g, r;
      if (i < colours) {
        b = image[palAt + i * 4];
        g = image[palAt + i * 4 + 1];
        r = image[palAt + i * 4 + 2];
      } else {
        b = g = r = kDefaultGrey(i, entries);
      }
      if (!W16(0) || !W16(uint16_t(r << 8 | r)) || !W16(uint16_t(g << 8 | g)) || !W16(uint16_t(b << 8 | b)))
        return done(Fail());
    }
  }
  // source rectangle, destination rectangle, transfer mode
  int32_t d[4] = {s->left, s->top, s->right + 1, s->bottom + 1};
  // The destination is mirrored to match the source's orientation. For code 2 both axes turn about
  // the picture's limits: with x limits 0 and 100, the span 10 to 30 becomes 70 to 90. Left and
  // right trade places, so the result is still in order.
  if (gGeo.targetOrientation >= 0) {
    int code = gGeo.sourceOrientation;
    int32_t B = gGeo.maxY;
    if (code == 2) {
      int32_t l = gGeo.minX + gGeo.maxX - d[2], r = gGeo.minX + gGeo.maxX - d[0];
      int32_t t = gGeo.minY + gGeo.maxY - d[3], b = gGeo.minY + gGeo.maxY - d[1];
      d[0] = l;
      d[2] = r;
      d[1] = t;
      d[3] = b;
    } else if (code == 3) {
      int32_t l = B - d[2], r = B - d[0];
      d[0] = l;
      d[2] = r;
    }
  }
  uint32_t rop = Get<uint32_t>(s, off::kRop);
  uint16_t mode = direct ? 0 : (rop == 0x8800C6 || rop == 0xB8074A || rop == 0xEE0086) ? 1 : 0;
  ok = W16(uint16_t(srcTop)) && W16(uint16_t(srcLeft)) && W16(uint16_t(srcBottom)) && W16(uint16_t(srcRight)) &&
       Rect(d[0], d[1], d[2], d[3]) && W16(mode);
  if (!ok) return done(Fail());
  bool topDown = info.height < 0;
  uint64_t total = 0;
  std::vector<uint8_t> row(rowBytes), packed;
  for (int32_t y = srcTop; y < srcBottom; ++y) {
    // Rows are stored bottom-up unless the height is negative: of 10 rows, the top one is then row
    // 9.
    int32_t dib = topDown ? y : rows - 1 - y;
    const uint8_t* src = image.data() + pixAt + size_t(dib) * dibRow;
    std::fill(row.begin(), row.end(), 0);
    size_t length = rowBytes;
    // A direct row is split into a red, a green and a blue part, each width bytes long, while the
    // bitmap holds blue first in each pixel. The fourth part of the row buffer is left out of the
    // packed data.
    if (direct) {
      length = size_t(width) * 3;
      for (int32_t x = 0; x < width; ++x) {
        row[size_t(x)] = src[x * 3 + 2];
        row[size_t(width + x)] = src[x * 3 + 1];
        row[size_t(2 * width + x)] = src[x * 3];
      }
    } else {
      std::memcpy(row.data(), src, std::min<size_t>(rowBytes, dibRow));
    }
    // Rows under 8 bytes are stored unpacked and without a count. Their length is even, so they
    // need no part in the total that decides the pad byte.
    if (rowBytes < 8) {
      if (!WriteBytes(gW.out, row.data(), rowBytes)) return done(Fail());
      continue;
    }
    packed.clear();
    PackBits(row.data(), length, &packed);
    // The packed length takes two bytes for rows over 250 bytes and one byte otherwise; a reader
    // makes the same choice from the row size.
    bool wide = rowBytes > 250;
    if (wide ? !W16(uint16_t(packed.size())) : !WriteBytes(gW.out, std::vector<uint8_t>{uint8_t(packed.size())}.data(), 1))
      return done(Fail());
    if (!WriteBytes(gW.out, packed.data(), packed.size())) return done(Fail());
    total += (wide ? 2 : 1) + packed.size();
  }
  if (total & 1) {
    uint8_t pad = 0;
    if (!WriteBytes(gW.out, &pad, 1)) return done(Fail());
  }
  return done(0);
}

// In a comment symbol the penColour field holds the data's length. The data is copied and the
// block freed before the hook runs, so the hook works on the copy.
int16_t KindComment(ConvSymbol* s) {
  HGLOBAL b = s->block;
  int32_t length = int32_t(s->penColour);
  if (!b || length <= 0) {
    FreeBlock(b);
    s->block = nullptr;
    return 0;
  }
  std::vector<uint8_t> data;
  {
    Locked l(b);
    if (l) data.assign(l.data(), l.data() + std::min<size_t>(size_t(length), l.size()));
  }
  FreeBlock(b);
  s->block = nullptr;
  ConvOptions* o = gConv.options;
  if (o && o->commentHook) {
    void* ptr = data.data();
    int32_t len = int32_t(data.size()), kind = 100;
    int16_t answer = o->commentHook(&ptr, &len, &kind);
    // With answer 2 the hook's own buffer and kind are written, without a signature. Any other
    // answer but 0 drops the comment.
    if (answer == 2) {
      uint32_t even = (uint32_t(std::max(len, 0)) + 1) & ~1u;
      std::vector<uint8_t> out(even, 0);
      if (ptr && len > 0) std::memcpy(out.data(), ptr, size_t(len));
      return Op(0xA1) && W16(uint16_t(kind)) && W16(uint16_t(even)) && WriteBytes(gW.out, out.data(), even) ? 0 : Fail();
    }
    if (answer != 0) return 0;
  }
  // The data is filled up to an even length; the size word adds 6 for the signature and the zero
  // word. Five bytes become 6, and the size 12.
  uint32_t even = (uint32_t(data.size()) + 1) & ~1u;
  data.resize(even, 0);
  char sig[4] = {'K', 'O', 'V', ' '};
  if (o && o->signature[0]) std::memcpy(sig, o->signature, 4);
  return Op(0xA1) && W16(100) && W16(uint16_t(even + 6)) && WriteBytes(gW.out, sig, 4) && W16(0) &&
                 WriteBytes(gW.out, data.data(), even)
             ? 0
             : Fail();
}

int16_t KindClip(ConvSymbol* s) {
  // Copies: the symbol's fields are packed and must not be bound to references.
  int32_t L = s->left, R = s->right, T = s->top, B = s->bottom;
  // The corners may come in either order, but a region needs its smaller edges first. Its size of
  // 10 is the size word and one rectangle.
  int32_t l = std::min(L, R), r = std::max(L, R);
  int32_t t = std::min(T, B), b = std::max(T, B);
  gW.clipSeen = true;
  return Op(0x01) && W16(10) && Rect(l, t, r, b) ? 0 : Fail();
}

// Composites and paths only put their scaling on a stack here; WriteSymbolList writes the children
// and takes it off again. A kind without a case writes nothing.
int16_t Dispatch(ConvSymbol* s) {
  switch (s->kind) {
    case kArc: case kClockwiseArc: return KindArc(s);
    case kClosedPolygon: return ClosedPolygonRule(s, TakePoints(s));
    case kComposite: PushGroup(gGeo.composites, s); return 0;
    case kEllipse: return KindEllipse(s);
    case kLabel: return KindLabel(s);
    case kLine: return KindLine(s);
    case kOpenPolygon: return OpenPolygon(s, TakePoints(s));
    case kPie: return KindPie(s);
    case kRectangle: return RectangleRule(s, false);
    case kRoundRect: return KindRoundRect(s);
    case kChord: return KindChord(s);
    case kClosedParabola: case kOpenParabola: {
      if (int16_t st = FlattenParabola(s)) return st;
      std::vector<Point16> p = TakePoints(s);
      return s->kind == kClosedParabola ? ClosedPolygonRule(s, p) : OpenPolygon(s, p);
    }
    case kClosedSpline: return ClosedPolygonRule(s, TakePoints(s));
    case kOpenSpline: return OpenPolygon(s, TakePoints(s));
    case kClosedPath: case kOpenPath: case kClipPath: case kTiledPath: PushGroup(gGeo.paths, s); return 0;
    case kBitmap: case kVbm: return KindBitmap(s);
    case kOpenBezier: case kClosedBezier: {
      if (int16_t st = FlattenBezier(s)) return st;
      std::vector<Point16> p = TakePoints(s);
      return s->kind == kClosedBezier ? ClosedPolygonRule(s, p) : OpenPolygon(s, p);
    }
    case kComment: return KindComment(s);
    case kClip: return KindClip(s);
    default: return 0;
  }
}

// Adds a symbol to the picture's bounds. The first one replaces the metafile frame that WritePict
// put there. The first clip discards what was gathered so far, and after it other symbols no
// longer count. Bounds of all zeros are taken as not set.
void Extend(const ConvSymbol* s) {
  auto grow = [&]() {
    if (!gW.started) {
      gW.left = s->left;
      gW.top = s->top;
      gW.right = s->right;
      gW.bottom = s->bottom;
      gW.started = true;
      return;
    }
    int32_t l = s->left, t = s->top, r = s->right, b = s->bottom;
    gW.left = std::min(gW.left, l);
    gW.top = std::min(gW.top, t);
    gW.right = std::max(gW.right, r);
    gW.bottom = std::max(gW.bottom, b);
  };
  if (s->kind == kClip) {
    if (!gW.clipBounds) gW.started = false;
    gW.clipBounds = true;
    grow();
    return;
  }
  bool zero = s->left == 0 && s->top == 0 && s->right == 0 && s->bottom == 0;
  if (!zero && !gW.clipBounds) grow();
}

// Goes into the same groups as WriteSymbolList, so that the progress reaches its end value.
int CountAll(const ConvSymbol* s) {
  int n = 0;
  for (; s; s = s->next) {
    ++n;
    if (s->kind == kComposite || s->kind == kClosedPath || s->kind == kOpenPath) n += CountAll(s->child);
  }
  return n;
}

int16_t WriteSymbolList(ConvSymbol* list, int depth) {
  ConvOptions* o = gConv.options;
  for (ConvSymbol* s = list; s; s = s->next) {
    if (o && o->progress && gW.total > 0) {
      // Done symbols are mapped onto the caller's range: from 10 to 90, with 5 of 20 done, gives
      // 10 + 5 * 80 / 20 = 30. The 64-bit product keeps long lists from overflowing.
      int32_t value = int32_t(o->progressStart + int64_t(gW.done) * (o->progressEnd - o->progressStart) / gW.total);
      if (int16_t st = ReportProgress(value, &gW.progressLast)) return st;
    }
    ++gW.done;
    uint16_t mode;
    switch (s->drawMode) {
      case 7: mode = 10; break;
      case 12: mode = 13; break;
      case 15: mode = 9; break;
      default: mode = 8; break;
    }
    if (!Op(0x08) || !W16(mode)) return kWriteFailed;
    if (int16_t st = Dispatch(s)) return st;
    // This comes after Dispatch, because labels and thick-edged rectangles change their bounds
    // while they are written. Children are left out; their group stands for them.
    if (depth == 0) Extend(s);
    bool path = s->kind == kClosedPath || s->kind == kOpenPath;
    if (s->kind == kComposite || path) {
      // The limit keeps deeply nested groups from using up the call stack.
      if (depth > 64) return kNoMemory;
      if (int16_t st = WriteSymbolList(s->child, depth + 1)) return st;
      auto& stack = path ? gGeo.paths : gGeo.composites;
      if (!stack.empty()) stack.pop_back();
    } else if (s->kind == kClipPath || s->kind == kTiledPath) {
      // The children of these two kinds are not written, but Dispatch pushed an entry for them,
      // which has to go again or it would scale the symbols that follow.
      if (!gGeo.paths.empty()) gGeo.paths.pop_back();
    }
  }
  return 0;
}

// Ends the picture and writes the header again, now with the true size and bounds. It must have
// the same length as the provisional one in WritePict, 54 bytes, or it would overwrite the first
// drawing opcodes.
int16_t FinishPict() {
  ConvStream* out = gW.out;
  if (!Op(0x00FF)) return kWriteFailed;
  long length = StreamTell(out);
  long base = (gConv.options && (gConv.options->flags & kFlagNoPreamble)) ? 0 : 512;
  // The margin of 2 is left out near the top of the 16-bit range.
  if (gW.bottom < 32765) gW.bottom += 2;
  StreamSeek(out, base, 0);
  int16_t t = SY(gW.top), l = SX(gW.left), b = SY(gW.bottom), r = SX(gW.right);
  // The header wants 16.16 fixed-point numbers here, so 72 is written as 0x00480000.
  auto fixed = [&](int16_t v) { return W32(uint32_t(int32_t(v)) << 16); };
  // The picture size counts the picture from this field on. Behind the
  // 512-byte preamble the stream's length counts the preamble too: written
  // as the size it would claim 512 bytes the picture does not hold, and a
  // reader that trusts it reads past the end.
  bool ok = W16(uint16_t(length - base)) && W16(uint16_t(t)) && W16(uint16_t(l)) && W16(uint16_t(b)) &&
            W16(uint16_t(r)) && W16(0x0011) && W16(0x02FF) && W16(0x0C00) && W32(0xFFFFFFFF) && fixed(l) &&
            fixed(t) && fixed(r) && fixed(b) && W32(0) && W16(0x001E) && W16(0x0001) && W16(10) && W16(uint16_t(t)) &&
            W16(uint16_t(l)) && W16(uint16_t(b)) && W16(uint16_t(r));
  // The stream is left at its end, not behind the header.
  StreamSeek(out, 0, 2);
  return ok ? 0 : kWriteFailed;
}

}  // namespace

// Leaves gExtraFonts alone, so font ids given out earlier stay valid.
void ResetPictWriterState() {
  gW = PictWriterState{};
  std::memset(&gW.scratch, 0, sizeof gW.scratch);
}

int16_t PictFontId(const char* name, const char** written) { return LookupFont(name, written); }

int16_t WritePict(ConvStream* out, ConvSymbol* list) {
  ResetPictWriterState();
  gW.out = out;
  const WmfState& w = gWmf;
  gW.left = std::min(w.frameLeft, w.frameRight);
  gW.top = std::min(w.frameTop, w.frameBottom);
  // The frame's right and bottom edges are made inclusive; these bounds hold only until Extend
  // stores the first symbol's.
  gW.right = std::max(w.frameLeft, w.frameRight) - 1;
  gW.bottom = std::max(w.frameTop, w.frameBottom) - 1;
  // With a placeable header the scale leads to 72 units per inch. A window of 2880 over a box of
  // 1440 gives 2, and 1440 units per inch give another 20, so hs is 40 and the whole width becomes
  // 72, one inch. Zero extents count as a scale of 1.
  if (w.key) {
    auto scale = [](int32_t window, int32_t header) {
      if (window == 0 || header == 0) return 1.0;
      double v = std::fabs(double(window)) / std::fabs(double(header));
      return v == 0 ? 1.0 : v;
    };
    gW.hs = scale(w.refExtX, w.boxRight - w.boxLeft);
    gW.vs = scale(w.refExtY, w.boxBottom - w.boxTop);
    if (w.unitsPerInch) {
      gW.hs *= w.unitsPerInch / 72.0;
      gW.vs *= w.unitsPerInch / 72.0;
    }
    if (gW.hs == 0) gW.hs = 1;
    if (gW.vs == 0) gW.vs = 1;
    gW.penDivisor = w.unitsPerInch / 72;
  }
  // Fewer than 72 units per inch make the whole-number division give 0.
  if (gW.penDivisor <= 0) gW.penDivisor = 1;
  // The reset comes first, so that the values set below are not lost and no group from an earlier,
  // failed run is left on the stacks.
  ResetGeometry();
  gGeo.groupScaling = true;
  // A value of 0 or more switches on the mirroring in KindBitmap.
  gGeo.targetOrientation = 0;
  gGeo.sourceOrientation = w.orientation;
  gGeo.minX = w.minX;
  gGeo.maxX = w.maxX;
  gGeo.minY = w.minY;
  gGeo.maxY = w.maxY;
  ConvOptions* o = gConv.options;
  // Without a progress callback the total stays 0, and the list is not counted.
  if (o && o->progress) gW.total = CountAll(list);
  if (!(o && (o->flags & kFlagNoPreamble))) {
    uint8_t zero[512]{};
    if (!WriteBytes(out, zero, 512)) return kWriteFailed;
  }
  // These values just hold the place until FinishPict knows the real ones.
  bool ok = W16(0xFFFF) && W16(0) && W16(0) && W16(0xFFFF) && W16(0xFFFF) && W16(0x0011) && W16(0x02FF) &&
            W16(0x0C00) && W32(0xFFFFFFFF);
  uint8_t zeros[20]{};
  ok = ok && WriteBytes(out, zeros, 20) && W16(0x001E) && W16(0x0001) && W16(10) && W16(0) && W16(0) &&
       W16(0xFFFF) && W16(0xFFFF);
  if (!ok) return kWriteFailed;
  int16_t st = WriteSymbolList(list, 0);
  // The shared geometry settings are put back before the status is tested, so that a failed run
  // does not leave them switched on.
  gGeo.targetOrientation = -1;
  gGeo.groupScaling = false;
  if (st) return st;
  return FinishPict();
}

}  // namespace wmfconv
