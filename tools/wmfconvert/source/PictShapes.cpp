// Lines and shapes of the PICT reader: QuickDraw pens, patterns and transfer
// modes become pens and brushes of the symbols.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "PictReader.h"

namespace wmfconv {
namespace {

// Fixed colours for the transfer modes whose result does not depend on the picture's colours: with
// mode 2 or 10 a dark pen comes out black whatever gPict.fg holds.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// One bit per reason to make no symbol, so an opcode can combine the ones that apply to it. P is a
// pen of no size, D, A, B and C are the ignore flags in gPict, and S is skip mode.
enum Cond : unsigned { P = 1, D = 2, A = 4, B = 8, C = 16, S = 32 };

// Returns true when the opcode may make its symbol. Opcodes that carry data must read it before
// asking, because a closed gate consumes nothing and the stream has to stand at the next opcode
// either way.
bool Gate(unsigned conds, int skip) {
  // The pen counts as absent only when both sides are zero: 0 by 3 still passes.
  if ((conds & P) && gPict.penH == 0 && gPict.penV == 0) return false;
  if ((conds & D) && gPict.ignoreD) return false;
  if ((conds & A) && gPict.ignoreA) return false;
  if ((conds & B) && gPict.ignoreB) return false;
  if ((conds & C) && gPict.ignoreC) return false;
  if ((conds & S) && skip) return false;
  return true;
}

// Style 5 marks a symbol without an outline. Painted and filled shapes use it, and PenRule falls
// back to it when the mode draws nothing.
void NoPen(ConvSymbol* s) {
  s->style = 5;
  s->penColour = kWhite;
}

// Picks the outline colour from the transfer mode and the pen pattern. An outline has one colour,
// so a mixed pattern (class 16) counts as dark, just like a solid one. For example, mode 12 gives
// the background colour to a dark pen and the foreground colour to a white one.
void PenRule(ConvSymbol* s) {
  s->style = gPict.penStyle;
  s->penColour = kWhite;
  bool dark = gPict.penClass != 0;
  bool none = false;
  uint32_t c;
  switch (gPict.penMode) {
    case 2: case 10: if (dark) c = kBlack; else none = true; break;
    case 3: case 11: if (dark) c = gPict.bg; else none = true; break;
    case 4: case 12: c = dark ? gPict.bg : gPict.fg; break;
    case 5: case 13: if (dark) none = true; else c = gPict.fg; break;
    case 6: case 14: if (dark) c = kWhite; else none = true; break;
    case 7: case 15: if (dark) none = true; else c = gPict.bg; break;
    default: c = dark ? gPict.fg : gPict.bg; break;
  }
  // The colour c is set on exactly the paths that leave none false, so it must not be read before
  // this test.
  if (none)
    NoPen(s);
  else
    s->penColour = c;
}

void Solid(ConvSymbol* s, uint32_t c) {
  s->fillStyle = 64;
  s->fillColour = c;
}

// Gives the symbol an 8 by 8 bitmap brush with two colours. The bitmap is made before any field
// changes, so when memory runs out the symbol still has its earlier fill.
int16_t PatternFill(ConvSymbol* s, const uint8_t pattern[8], uint32_t fill, uint32_t second) {
  HGLOBAL b = MakePatternBitmap(pattern);
  if (!b) return kNoMemory;
  s->fillStyle = 16;
  s->block = b;
  s->fillColour = fill;
  s->secondColour = second;
  return 0;
}

// The interior under the pen pattern and the transfer mode. Class 16 needs a bitmap and can
// therefore fail; class 64 is solid black, and any other class is treated as white. Fill style 0
// means that the mode leaves the interior unpainted.
int16_t PaintRule(ConvSymbol* s) {
  uint32_t fg = gPict.fg, bg = gPict.bg;
  if (gPict.penClass == 16) {
    // The pair stands for the two colours of the pattern. The default mode gives foreground and
    // background, and modes 4 and 12 swap them.
    uint32_t f, sc;
    switch (gPict.penMode) {
      case 1: case 9: f = fg; sc = kWhite; break;
      case 2: case 10: f = kBlack; sc = kWhite; break;
      case 3: case 11: f = bg; sc = kWhite; break;
      case 4: case 12: f = bg; sc = fg; break;
      case 5: case 13: f = kWhite; sc = fg; break;
      case 6: case 14: f = kWhite; sc = kBlack; break;
      case 7: case 15: f = kWhite; sc = bg; break;
      default: f = fg; sc = bg; break;
    }
    return PatternFill(s, gPict.penPat, f, sc);
  }
  bool black = gPict.penClass == 64;
  switch (gPict.penMode) {
    case 1: case 3: case 9: case 11: if (black) Solid(s, fg); else s->fillStyle = 0; break;
    case 2: case 10: if (black) Solid(s, kWhite); else s->fillStyle = 0; break;
    case 4: case 12: Solid(s, black ? bg : fg); break;
    // With a solid pen these modes paint only where the pattern is white: a black pen leaves the
    // interior empty and a white one fills it with the foreground colour.
    case 5: case 13: if (black) s->fillStyle = 0; else Solid(s, fg); break;
    case 6: case 14: if (black) s->fillStyle = 0; else Solid(s, kBlack); break;
    case 7: case 15: Solid(s, black ? kWhite : bg); break;
    default: Solid(s, black ? fg : bg); break;
  }
  return 0;
}

// Unlike PaintRule this uses the fill pattern and never looks at penMode, so a Fill opcode gives
// the same interior under each transfer mode.
int16_t FillRule(ConvSymbol* s) {
  if (gPict.fillClass == 16) return PatternFill(s, gPict.fillPat, gPict.fg, gPict.bg);
  Solid(s, gPict.fillClass == 64 ? gPict.fg : gPict.bg);
  return 0;
}

// A memory failure of the fill takes the opcode's symbols off the list
// again: the list never holds a shape without the bitmap it refers to.
int16_t KeptUnlessFailed(ConvSymbol* first, int16_t status) {
  // The status is passed through, so a handler can return this call directly. A status of 0 leaves
  // the list alone.
  if (status != 0) DropSymbolsFrom(first);
  return status;
}

// Shapes made from a rectangle, an arc or a polygon pass 1, while lines and remembered shapes pass
// 0. A pen of 3 by 2 is stored as 2 by 1 with minus 1, and a pen of 1 by 1 as 0 by 0.
void FramePen(ConvSymbol* s, int minus) {
  s->framePenWidth = int16_t(gPict.penH - minus);
  s->framePenHeight = int16_t(gPict.penV - minus);
}

// The stream holds top, left, bottom, right as signed 16-bit values, which is not the order of the
// parameters. Nothing is stored until the four values have been read, so on short data the outputs
// stay as they were.
bool ReadRect(int32_t* l, int32_t* t, int32_t* r, int32_t* b) {
  uint16_t v[4];
  for (auto& x : v)
    if (!ReadBE16(gPict.in, &x)) return false;
  *t = int16_t(v[0]);
  *l = int16_t(v[1]);
  *b = int16_t(v[2]);
  *r = int16_t(v[3]);
  return true;
}

// Reads a rectangle of the rectangle family; it becomes the current one.
bool ReadCurrentRect() {
  // Reading into locals keeps the earlier rectangle when the data ends early. The callers test
  // their gate afterwards, so a rectangle passed over in skip mode still becomes the current one
  // for the Same opcodes.
  int32_t l, t, r, b;
  if (!ReadRect(&l, &t, &r, &b)) return false;
  gPict.rectLeft = l;
  gPict.rectTop = t;
  gPict.rectRight = r;
  gPict.rectBottom = b;
  return true;
}

void SetBox(ConvSymbol* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  s->left = l;
  s->top = t;
  s->right = r;
  s->bottom = b;
  s->anchorX = int16_t(l);
  s->anchorY = int16_t(t);
}

// The edges exist twice, in the symbol's box and in the shape's own record. Call this after each
// change to the box, or the two disagree.
void SetShapeRect(ConvSymbol* s) {
  Set<int32_t>(s, off::kShapeLeft, s->left);
  Set<int32_t>(s, off::kShapeTop, s->top);
  Set<int32_t>(s, off::kShapeRight, s->right);
  Set<int32_t>(s, off::kShapeBottom, s->bottom);
}

// A shape symbol on the current rectangle minus the origin, optionally inset
// by half the pen.
ConvSymbol* NewShape(uint8_t kind, bool inset) {
  ConvSymbol* s = NewSymbol(kind);
  if (!s) return nullptr;
  // The differences are taken in 32 bits, so a 16-bit edge minus a 16-bit origin cannot wrap.
  int32_t l = gPict.rectLeft - gPict.originH, t = gPict.rectTop - gPict.originV;
  int32_t r = gPict.rectRight - gPict.originH, b = gPict.rectBottom - gPict.originV;
  // QuickDraw keeps a frame inside its rectangle, so an outline centred on the edge has to move in
  // by half the pen. With a pen 4 wide, edges 10 and 50 become 12 and 48; a pen of 1 moves
  // nothing.
  if (inset) {
    if (gPict.penH > 1) {
      l += gPict.penH / 2;
      r -= gPict.penH / 2;
    }
    if (gPict.penV > 1) {
      t += gPict.penV / 2;
      b -= gPict.penV / 2;
    }
  }
  SetBox(s, l, t, r, b);
  SetShapeRect(s);
  return s;
}

// The frame rule of a shape made again without a remembered one: narrow
// shapes are painted solid in the foreground colour.
void FrameAgain(ConvSymbol* s) {
  s->verb = 8;
  // The outline is set first and the narrow case then overrides it. With a pen 4 wide, a rectangle
  // 3 wide has no room for two sides, so it becomes a solid bar.
  s->fillStyle = 0;
  PenRule(s);
  FramePen(s, 1);
  if (gPict.rectRight - gPict.rectLeft < gPict.penH || gPict.rectBottom - gPict.rectTop < gPict.penV) {
    NoPen(s);
    Solid(s, gPict.fg);
  }
}

// Shared path of the opcodes that frame a new inset shape. Pass a null remember when later Same
// opcodes should not find the shape.
int16_t Framed(uint8_t kind, unsigned conds, int skip, ConvSymbol** remember) {
  if (!ReadCurrentRect()) return kShortData;
  if (!Gate(conds, skip)) return 0;
  ConvSymbol* s = NewShape(kind, true);
  if (!s) return kNoMemory;
  s->verb = 3;
  s->fillStyle = 0;
  PenRule(s);
  FramePen(s, 1);
  if (remember) *remember = s;
  return 0;
}

// Shared path of the opcodes that paint or fill a new shape. The interior covers the full
// rectangle, so there is no inset; fill chooses between FillRule and PaintRule.
int16_t Painted(uint8_t kind, unsigned conds, int skip, uint8_t verb, bool fill, ConvSymbol** remember) {
  if (!ReadCurrentRect()) return kShortData;
  if (!Gate(conds, skip)) return 0;
  ConvSymbol* s = NewShape(kind, false);
  if (!s) return kNoMemory;
  s->verb = verb;
  NoPen(s);
  // Remembering comes after the fill has succeeded. A failed fill drops the symbol, and a pointer
  // stored earlier would then refer to one that is gone.
  if (int16_t st = KeptUnlessFailed(s, fill ? FillRule(s) : PaintRule(s))) return st;
  if (remember) *remember = s;
  return 0;
}

// The symbol has room for one corner size, so the smaller oval side wins: 20 by 12 gives 12.
void CornerFromOval(ConvSymbol* s) { Set<int16_t>(s, off::kCorner, std::min(gPict.ovalH, gPict.ovalV)); }

// The Same opcodes of rectangles, round rectangles and ovals are gated by
// the pen and the ignore flags D, A and B only: skip mode does not stop them.
constexpr unsigned kSameShapeGate = P | D | A | B;

// Paint or fill again on the remembered shape, or a new one with verb.
int16_t PaintAgain(uint8_t kind, ConvSymbol* last, int skip, bool fill, uint8_t verb, ConvSymbol** remember) {
  if (!Gate(kSameShapeGate, skip)) return 0;
  // A remembered shape gets the new interior in place and keeps its verb and its outline. It is
  // not dropped on failure, since it belongs to an earlier opcode and PatternFill has not changed
  // it by then.
  if (last) return fill ? FillRule(last) : PaintRule(last);
  ConvSymbol* s = NewShape(kind, false);
  if (!s) return kNoMemory;
  if (kind == kRoundRect) CornerFromOval(s);
  s->verb = verb;
  NoPen(s);
  if (int16_t st = KeptUnlessFailed(s, fill ? FillRule(s) : PaintRule(s))) return st;
  if (remember) *remember = s;
  return 0;
}

// Packs x into the low and y into the high 16 bits. Going through uint16_t stops a negative x from
// spreading its sign into y: x -1 and y 2 give 0x0002FFFF.
void PackPoint(ConvSymbol* s, size_t offset, int16_t x, int16_t y) {
  Set<uint32_t>(s, offset, uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16);
}

// Common end of the four line opcodes, and the one place where ignoreC has an effect. The callers
// update the pen location before they come here, so a closed gate does not disturb a following
// line.
int16_t MakeLine(int16_t h0, int16_t v0, int16_t h1, int16_t v1, int skip) {
  if (!Gate(P | D | A | B | C | S, skip)) return 0;
  ConvSymbol* s = NewSymbol(kLine);
  if (!s) return kNoMemory;
  PackPoint(s, off::kLineStart, h0, v0);
  PackPoint(s, off::kLineEnd, h1, v1);
  // A line may run up or to the left, so the box is sorted while the packed start and end keep the
  // direction.
  SetBox(s, std::min(h0, h1), std::min(v0, v1), std::max(h0, h1), std::max(v0, v1));
  s->verb = 3;
  PenRule(s);
  FramePen(s, 0);
  return 0;
}

// QuickDraw stores the vertical coordinate first, hence the exchange between a and b.
bool ReadPoint(int16_t* h, int16_t* v) {
  uint16_t a, b;
  if (!ReadBE16(gPict.in, &a) || !ReadBE16(gPict.in, &b)) return false;
  *v = int16_t(a);
  *h = int16_t(b);
  return true;
}

// The point at QuickDraw angle t on the ellipse of the box.
void ArcPoint(int32_t l, int32_t t, int32_t r, int32_t b, int angle, int16_t* x, int16_t* y) {
  // Halving drops fractions, so a box with an odd side gets a centre and a radius on whole units.
  int32_t cx = (l + r) / 2, cy = (t + b) / 2;
  int32_t rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
  // QuickDraw counts degrees from the top, while cosine and sine count from the right, so 90 is
  // taken off. As y grows downward, the angles run clockwise: in the box 0, 0, 100, 50 an angle of
  // 90 gives the point 100, 25.
  double rad = (angle - 90) / 360.0 * 6.283185;
  *x = int16_t(cx + int32_t(std::trunc(std::cos(rad) * rx)));
  *y = int16_t(cy + int32_t(std::trunc(std::sin(rad) * ry)));
}

// Frame draws the outline with no interior, Paint uses the pen pattern with the transfer mode, and
// Fill uses the fill pattern without the mode.
enum class ArcFill { Frame, Paint, Fill };

// Builds an arc or a pie from the arc box and angles in gPict, so ReadArc must have run before.
int16_t MakeArc(uint8_t kind, uint8_t verb, ArcFill how) {
  ConvSymbol* s = NewSymbol(kind);
  if (!s) return kNoMemory;
  int32_t l = gPict.arcLeft - gPict.originH, t = gPict.arcTop - gPict.originV;
  int32_t r = gPict.arcRight - gPict.originH, b = gPict.arcBottom - gPict.originV;
  SetBox(s, l, t, r, b);
  Set<int32_t>(s, off::kArcLeft, l);
  Set<int32_t>(s, off::kArcTop, t);
  Set<int32_t>(s, off::kArcRight, r);
  Set<int32_t>(s, off::kArcBottom, b);
  // The remainder of a negative number is negative in C++, so 360 is added before the second
  // remainder: -90 becomes 270. The end is brought into the same range, so a start of 300 with an
  // angle of 90 ends at 30.
  int start = ((gPict.arcStart % 360) + 360) % 360;
  int end = (((gPict.arcStart + gPict.arcAngle) % 360) + 360) % 360;
  int16_t sx, sy, ex, ey;
  ArcPoint(l, t, r, b, start, &sx, &sy);
  ArcPoint(l, t, r, b, end, &ex, &ey);
  // A positive QuickDraw angle turns clockwise, while GDI draws arcs counter-clockwise by default.
  // Exchanging the ends describes the same stretch; a negative angle already runs that way.
  if (gPict.arcAngle > 0) {
    std::swap(sx, ex);
    std::swap(sy, ey);
  }
  Set<int16_t>(s, off::kArcStartX, sx);
  Set<int16_t>(s, off::kArcStartY, sy);
  Set<int16_t>(s, off::kArcEndX, ex);
  Set<int16_t>(s, off::kArcEndY, ey);
  s->verb = verb;
  switch (how) {
    case ArcFill::Frame:
      s->fillStyle = 0;
      PenRule(s);
      FramePen(s, 1);
      return 0;
    case ArcFill::Paint: NoPen(s); return KeptUnlessFailed(s, PaintRule(s));
    case ArcFill::Fill: NoPen(s); return KeptUnlessFailed(s, FillRule(s));
  }
  return 0;
}

// Consumes the arc's data and updates the arc state. The Same opcodes pass withRect false, because
// their data holds just the two angles and the box of the earlier arc is used again.
int16_t ReadArc(bool withRect, int skip) {
  int16_t t, l, b, r;
  if (withRect) {
    uint16_t v[4];
    for (auto& x : v)
      if (!ReadBE16(gPict.in, &x)) return kShortData;
    t = int16_t(v[0]);
    l = int16_t(v[1]);
    b = int16_t(v[2]);
    r = int16_t(v[3]);
  }
  uint16_t start, arc;
  if (!ReadBE16(gPict.in, &start) || !ReadBE16(gPict.in, &arc)) return kShortData;
  // In skip mode the bytes are consumed but the box and angles stay, unlike ReadCurrentRect, which
  // always replaces its rectangle.
  if (!skip) {
    if (withRect) {
      gPict.arcTop = t;
      gPict.arcLeft = l;
      gPict.arcBottom = b;
      gPict.arcRight = r;
    }
    gPict.arcStart = int16_t(start);
    gPict.arcAngle = int16_t(arc);
  }
  return 0;
}

// The same split as ArcFill: Frame also makes an open polygon, the other two a closed one.
enum class PolyKind { Frame, Paint, Fill };

int16_t Poly(PolyKind how, int skip) {
  uint16_t size;
  int32_t l, t, r, b;
  if (!ReadBE16(gPict.in, &size) || !ReadRect(&l, &t, &r, &b)) return kShortData;
  // The size counts itself (2 bytes) and the box (8 bytes), then 4 bytes per point: 26 gives 4
  // points. The largest size gives 16381, which fits the 16-bit count of the symbol.
  int n = size >= 10 ? (size - 10) / 4 : 0;
  // Checked before the allocation, so a size larger than the rest of the stream does not cost a
  // block.
  if (long(n) * 4 > Remaining(gPict.in)) return kShortData;
  if (n == 0) return 0;
  HGLOBAL block = AllocBlock(size_t(n) * sizeof(Point16));
  if (!block) return kNoMemory;
  {
    Locked lk(block);
    auto* pts = reinterpret_cast<Point16*>(lk.data());
    for (int i = 0; i < n; ++i) {
      int16_t h, v;
      if (!ReadPoint(&h, &v)) {
        FreeBlock(block);
        return kShortData;
      }
      // The points move by the origin here and the box further down. Both need it, or the outline
      // and its box drift apart.
      pts[i].x = int16_t(h - gPict.originH);
      pts[i].y = int16_t(v - gPict.originV);
    }
  }
  // A pen of no size stops just the outline; painting and filling go on without it. The gate comes
  // after the points have been read, so the stream is already past the polygon.
  unsigned conds = how == PolyKind::Frame ? (P | D | A | B | S) : (D | A | B | S);
  if (!Gate(conds, skip)) {
    FreeBlock(block);
    return 0;
  }
  ConvSymbol* s = NewSymbol(how == PolyKind::Frame ? kOpenPolygon : kClosedPolygon);
  if (!s) {
    FreeBlock(block);
    return kNoMemory;
  }
  // From here the symbol refers to the block, so the paths below must not free it themselves.
  Set<HGLOBAL>(s, off::kPoints, block);
  Set<int16_t>(s, off::kPointCount, int16_t(n));
  l -= gPict.originH;
  r -= gPict.originH;
  t -= gPict.originV;
  b -= gPict.originV;
  if (how == PolyKind::Frame) {
    // The outline reaches past the points, so the box grows by half the pen and by at least 1: a
    // pen of 6 adds 3 on each side, a pen of 1 adds 1. The points stay as they are.
    int32_t dh = std::max(1, gPict.penH / 2), dv = std::max(1, gPict.penV / 2);
    SetBox(s, l - dh, t - dv, r + dh, b + dv);
    s->verb = 3;
    s->fillStyle = 0;
    PenRule(s);
    FramePen(s, 1);
    return 0;
  }
  SetBox(s, l, t, r, b);
  NoPen(s);
  if (how == PolyKind::Paint) {
    s->verb = 1;
    return KeptUnlessFailed(s, PaintRule(s));
  }
  s->verb = 2;
  return KeptUnlessFailed(s, FillRule(s));
}

}  // namespace

HGLOBAL MakePatternBitmap(const uint8_t pattern[8]) {
  // The 80 bytes are a 40-byte bitmap header, two palette entries of 4 bytes and eight rows of 4
  // bytes. The first palette entry, the unused header fields and the row padding are not written
  // here, so the block has to arrive zeroed.
  HGLOBAL b = AllocBlock(80);
  if (!b) return nullptr;
  Locked l(b);
  uint8_t* p = l.data();
  // Copies in the byte order of the host, which is little-endian on Windows, as the bitmap format
  // wants.
  auto le32 = [&](size_t at, uint32_t v) { std::memcpy(p + at, &v, 4); };
  auto le16 = [&](size_t at, uint16_t v) { std::memcpy(p + at, &v, 2); };
  le32(0, 40);
  le32(4, 8);
  le32(8, 8);
  le16(12, 1);
  le16(14, 1);
  le32(20, 32);
  // palette: black, then white
  p[44] = p[45] = p[46] = 0xFF;
  // A bitmap with positive height is stored bottom row first and pads its rows to 4 bytes, so
  // pattern[7] goes to offset 48 and pattern[0] to offset 76.
  for (int row = 0; row < 8; ++row) p[48 + row * 4] = pattern[7 - row];
  return b;
}

int16_t OpLine(int skip) {
  int16_t h0, v0, h1, v1;
  if (!ReadPoint(&h0, &v0) || !ReadPoint(&h1, &v1)) return kShortData;
  // The end point becomes the pen location before the gate is tested, so a following OpLineFrom
  // starts at the right place even if this line makes no symbol.
  gPict.penLocH = h1;
  gPict.penLocV = v1;
  return MakeLine(h0, v0, h1, v1, skip);
}

int16_t OpLineFrom(int skip) {
  int16_t h1, v1;
  if (!ReadPoint(&h1, &v1)) return kShortData;
  // The old location is the start of the line and must be taken before the new one overwrites it.
  int16_t h0 = gPict.penLocH, v0 = gPict.penLocV;
  gPict.penLocH = h1;
  gPict.penLocV = v1;
  return MakeLine(h0, v0, h1, v1, skip);
}

int16_t OpShortLine(int skip) {
  int16_t h0, v0;
  uint8_t d[2];
  if (!ReadPoint(&h0, &v0) || !ReadBytes(gPict.in, d, 2)) return kShortData;
  // The offsets are signed bytes, horizontal first: 0xFE is -2, so a start at 100 ends at 98.
  // Without the int8_t cast it would end at 354.
  int16_t h1 = int16_t(h0 + int8_t(d[0])), v1 = int16_t(v0 + int8_t(d[1]));
  gPict.penLocH = h1;
  gPict.penLocV = v1;
  if ((d[0] == 0 && d[1] == 0) || h1 == -100 || v1 == -100) return 0;
  return MakeLine(h0, v0, h1, v1, skip);
}

int16_t OpShortLineFrom(int skip) {
  uint8_t d[2];
  if (!ReadBytes(gPict.in, d, 2)) return kShortData;
  if ((d[0] == 0 && d[1] == 0) || (gPict.penLocH == -100 && gPict.penLocV == -100)) return 0;
  int16_t h0 = gPict.penLocH, v0 = gPict.penLocV;
  int16_t h1 = int16_t(h0 + int8_t(d[0])), v1 = int16_t(v0 + int8_t(d[1]));
  gPict.penLocH = h1;
  gPict.penLocV = v1;
  return MakeLine(h0, v0, h1, v1, skip);
}

// The verb tells how a shape was made: 1 painted, 2 filled, 3 framed, 4 erased, 5 inverted, then
// 6, 7 and 8 for painting, filling and framing again.
int16_t OpFrameRect(int skip) { return Framed(kRectangle, P | D | A | B | S, skip, nullptr); }
int16_t OpPaintRect(int skip) { return Painted(kRectangle, D | A | B | S, skip, 1, false, &gPict.lastRect); }
int16_t OpFillRect(int skip) { return Painted(kRectangle, P | D | A | B | S, skip, 2, true, &gPict.lastRect); }

int16_t OpEraseRect(int skip) {
  if (!ReadCurrentRect()) return kShortData;
  if (!Gate(P | D | A | B | S, skip)) return 0;
  ConvSymbol* s = NewShape(kRectangle, false);
  if (!s) return kNoMemory;
  s->verb = 4;
  NoPen(s);
  // Erasing takes the plain background colour and ignores pattern and transfer mode. It needs no
  // bitmap, so nothing can fail once the symbol exists.
  Solid(s, gPict.bg);
  gPict.lastRect = s;
  return 0;
}

// Makes three symbols in a fixed order: a drawing mode, the rectangle, and the usual mode again.
// Without the last one the shapes that follow would be drawn in the inverting mode too.
int16_t OpInvertRect(int skip) {
  if (!ReadCurrentRect()) return kShortData;
  if (!Gate(P | D | A | B | S, skip)) return 0;
  ConvSymbol* m = NewSymbol(kSetRop2);
  if (!m) return kNoMemory;
  m->style = gPict.hiliteFlag ? 10 : 6;
  // The mode, the rectangle and the mode back come as one: when one of them
  // cannot be made, none stays.
  ConvSymbol* s = NewShape(kRectangle, false);
  if (!s) return KeptUnlessFailed(m, kNoMemory);
  s->verb = 5;
  NoPen(s);
  Solid(s, gPict.bg);
  ConvSymbol* back = NewSymbol(kSetRop2);
  // Dropping starts at m, the first of the group, so the rectangle goes with it.
  if (!back) return KeptUnlessFailed(m, kNoMemory);
  back->style = uint8_t(gPict.drawMode);
  // Stored once the group is complete, so lastRect cannot point at a rectangle that was dropped.
  gPict.lastRect = s;
  return 0;
}

int16_t OpFrameSameRect(int skip) {
  if (!Gate(kSameShapeGate, skip)) return 0;
  // The last rectangle is framed again only outside skip mode; in skip
  // mode the opcode frames a new rectangle as without one.
  if (ConvSymbol* last = skip ? nullptr : gPict.lastRect) {
    // The remembered symbol gets an outline and keeps its interior, so painting and then framing
    // one rectangle stays a single symbol.
    PenRule(last);
    FramePen(last, 0);
    ConvSymbol* t = gConv.tail;
    if (gPict.penH > 4) {
      t->left += gPict.penH / 2;
      t->right -= gPict.penH / 2;
    }
    if (gPict.penV > 1) {
      t->top += gPict.penV / 2;
      t->bottom -= gPict.penV / 2;
    }
    SetShapeRect(t);
    return 0;
  }
  ConvSymbol* s = NewShape(kRectangle, true);
  if (!s) return kNoMemory;
  FrameAgain(s);
  return 0;
}

int16_t OpPaintSameRect(int skip) {
  // No slot is passed, so a rectangle made here for lack of a remembered one is not remembered
  // either.
  return PaintAgain(kRectangle, gPict.lastRect, skip, false, 6, nullptr);
}

int16_t OpEraseSameRect(int) { return 0; }

// Does not go through Framed, because the box keeps the full rectangle without an inset and the
// corner has to be set as well.
int16_t OpFrameRoundRect(int skip) {
  if (!ReadCurrentRect()) return kShortData;
  if (!Gate(P | D | A | B | S, skip)) return 0;
  ConvSymbol* s = NewShape(kRoundRect, false);
  if (!s) return kNoMemory;
  CornerFromOval(s);
  s->verb = 3;
  s->fillStyle = 0;
  PenRule(s);
  FramePen(s, 1);
  gPict.lastRRect = s;
  return 0;
}

int16_t OpPaintRoundRect(int skip) {
  // Only a round rectangle this opcode made takes the oval's corner: when
  // the gate stops the opcode, the one made before keeps its own.
  ConvSymbol* const before = gPict.lastRRect;
  int16_t st = Painted(kRoundRect, A | B | S, skip, 1, false, &gPict.lastRRect);
  if (st == 0 && gPict.lastRRect && gPict.lastRRect != before) CornerFromOval(gPict.lastRRect);
  return st;
}

int16_t OpFillRoundRect(int skip) {
  // Only a round rectangle this opcode made takes the oval's corner: when
  // the gate stops the opcode, the one made before keeps its own.
  ConvSymbol* const before = gPict.lastRRect;
  int16_t st = Painted(kRoundRect, P | D | A | B | S, skip, 2, true, &gPict.lastRRect);
  if (st == 0 && gPict.lastRRect && gPict.lastRRect != before) CornerFromOval(gPict.lastRRect);
  return st;
}

int16_t OpFrameSameRRect(int skip) {
  if (!Gate(kSameShapeGate, skip)) return 0;
  if (ConvSymbol* last = gPict.lastRRect) {
    PenRule(last);
    FramePen(last, 0);
    ConvSymbol* t = gConv.tail;
    t->right -= 1;
    t->bottom -= 1;
    SetShapeRect(t);
    return 0;
  }
  ConvSymbol* s = NewShape(kRoundRect, false);
  if (!s) return kNoMemory;
  CornerFromOval(s);
  FrameAgain(s);
  return 0;
}

int16_t OpPaintSameRRect(int skip) {
  return PaintAgain(kRoundRect, gPict.lastRRect, skip, false, 6, nullptr);
}
int16_t OpFillSameRRect(int skip) { return PaintAgain(kRoundRect, gPict.lastRRect, skip, true, 7, nullptr); }

int16_t OpFrameOval(int skip) { return Framed(kEllipse, P | D | A | B | S, skip, &gPict.lastOval); }
int16_t OpPaintOval(int skip) { return Painted(kEllipse, A | B | S, skip, 1, false, &gPict.lastOval); }
int16_t OpFillOval(int skip) { return Painted(kEllipse, P | D | A | B | S, skip, 2, true, &gPict.lastOval); }

int16_t OpFrameSameOval(int skip) {
  // With no remembered oval this makes nothing. Otherwise that oval gets the outline and a second
  // ellipse with its own frame is added on the current rectangle.
  if (!Gate(kSameShapeGate, skip) || !gPict.lastOval) return 0;
  PenRule(gPict.lastOval);
  FramePen(gPict.lastOval, 0);
  ConvSymbol* s = NewShape(kEllipse, false);
  if (!s) return kNoMemory;
  FrameAgain(s);
  return 0;
}

int16_t OpPaintSameOval(int skip) { return PaintAgain(kEllipse, gPict.lastOval, skip, false, 6, nullptr); }
int16_t OpFillSameOval(int skip) { return PaintAgain(kEllipse, gPict.lastOval, skip, true, 7, nullptr); }

int16_t OpFrameArc(int skip) {
  // The data is read before the gate in the arc opcodes, so a gated arc still leaves the stream at
  // the next opcode.
  if (int16_t st = ReadArc(true, skip)) return st;
  if (!Gate(P | D | A | B | S, skip)) return 0;
  return MakeArc(kArc, 3, ArcFill::Frame);
}
int16_t OpPaintArc(int skip) {
  if (int16_t st = ReadArc(true, skip)) return st;
  if (!Gate(D | A | B | S, skip)) return 0;
  return MakeArc(kPie, 1, ArcFill::Paint);
}
int16_t OpFrameSameArc(int skip) {
  // Reads 4 bytes of angles; the box comes from the last arc read with a rectangle outside skip
  // mode.
  if (int16_t st = ReadArc(false, skip)) return st;
  if (!Gate(P | D | A | B | S, skip)) return 0;
  return MakeArc(kArc, 8, ArcFill::Frame);
}
int16_t OpPaintSameArc(int skip) {
  if (int16_t st = ReadArc(false, skip)) return st;
  if (!Gate(P | D | A | B | S, skip)) return 0;
  return MakeArc(kPie, 6, ArcFill::Paint);
}
int16_t OpFillSameArc(int skip) {
  if (int16_t st = ReadArc(false, skip)) return st;
  if (!Gate(P | D | A | B | S, skip)) return 0;
  return MakeArc(kPie, 7, ArcFill::Fill);
}

int16_t OpFramePoly(int skip) { return Poly(PolyKind::Frame, skip); }
int16_t OpPaintPoly(int skip) { return Poly(PolyKind::Paint, skip); }
int16_t OpFillPoly(int skip) { return Poly(PolyKind::Fill, skip); }

int16_t OpSkipRegion(int) {
  uint16_t size;
  if (!ReadBE16(gPict.in, &size)) return kShortData;
  // The size includes its own two bytes. For 0 or 1 the subtraction would go negative, so nothing
  // more is skipped; a size of 10 skips 8.
  if (size < 2) return 0;
  return Skip(gPict.in, size - 2) ? 0 : kShortData;
}

// A painted or filled region makes nothing: its size and box are read even
// when the size claims less, then the rest of the region is skipped.
int16_t OpPaintRgn(int) {
  uint16_t size;
  int32_t l, t, r, b;
  if (!ReadBE16(gPict.in, &size) || !ReadRect(&l, &t, &r, &b)) return kShortData;
  // Ten bytes are already consumed, so a size of 18 leaves 8 to skip and a size of 10 leaves none.
  if (size <= 10) return 0;
  return Skip(gPict.in, size - 10) ? 0 : kShortData;
}

}  // namespace wmfconv
