// Metafile recognition, headers, the record table and loop, and the reader's
// handlers of state, object, shape, line, polygon, clip, comment and text
// records.
#include "WmfReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wmfconv {

WmfState gWmf;

namespace {

using Handler = int16_t (*)();

struct RecordEntry {
  const char* name;
  uint16_t function;
  Handler handler;
  uint16_t words;  // writer's base size; 0 when the writer never emits it
};

int16_t Ignore() { return 0; }

int16_t RecSaveDC();
int16_t RecRestoreDC();
int16_t RecSetBkColor() { gWmf.tmpl.secondColour = P32(); return 0; }
int16_t RecSetBkMode() { gWmf.bkMode = uint8_t(PU16()); return 0; }
int16_t RecSetMapMode() { gWmf.mapMode = PU16(); return 0; }
int16_t RecSetPolyFillMode() { gWmf.polyFillMode = PU16(); return 0; }
int16_t RecSetROP2() { gWmf.drawMode = PU16(); return 0; }
int16_t RecSetTextCharExtra() { gWmf.charExtra = P16(); return 0; }
int16_t RecSetTextColor() {
  uint32_t c = P32();
  gWmf.labelColour = c;
  gWmf.patternFg = c;
  return 0;
}
int16_t RecSetTextAlign() {
  uint16_t f = PU16();
  uint8_t h = (f & 6) == 6 ? 1 : (f & 2) ? 2 : 0;
  uint8_t v = (f & 8) ? 8 : 0;
  gWmf.align = uint8_t(h + v);
  gWmf.updatePosition = f & 1;
  return 0;
}
int16_t RecConsume() { gWmf.cursor = gWmf.paramLength; return 0; }

void Orientation() {
  WmfState& w = gWmf;
  if (w.frameTop < w.frameBottom && w.frameLeft < w.frameRight) w.orientation = 0;
  else if (w.frameBottom < w.frameTop && w.frameLeft < w.frameRight) w.orientation = 1;
  else if (w.frameBottom < w.frameTop && w.frameRight < w.frameLeft) w.orientation = 2;
  else if (w.frameTop < w.frameBottom && w.frameRight < w.frameLeft) w.orientation = 3;
}

int16_t RecSetWindowExt() {
  WmfState& w = gWmf;
  int32_t y = P16(), x = P16();
  ++w.extCount;
  if (w.extCount == 1) {
    w.refExtX = x;
    w.refExtY = y;
    int32_t l = w.orgCount > 0 ? w.frameLeft : 0, t = w.orgCount > 0 ? w.frameTop : 0;
    w.frameLeft = l;
    w.frameTop = t;
    w.frameRight = l + x;
    w.frameBottom = t + y;
    Orientation();
  }
  w.extentSeen = true;
  w.extX = x;
  w.extY = y;
  w.clipW = x;
  w.clipH = y;
  w.penDivisor = w.unitsPerInch ? w.unitsPerInch / 72 : 1;
  return 0;
}

int16_t RecSetWindowOrg() {
  WmfState& w = gWmf;
  int32_t y = P16(), x = P16();
  if (w.orgCount == 0 && w.extCount <= 1) {
    w.refOrgX = x;
    w.refOrgY = y;
    w.frameLeft = x;
    w.frameTop = y;
    if (w.extCount > 0) {
      w.frameRight = x + w.extX;
      w.frameBottom = y + w.extY;
      Orientation();
    }
  }
  w.orgX = x;
  w.orgY = y;
  w.clipX = x;
  w.clipY = y;
  ++w.orgCount;
  return 0;
}

int16_t RecCreatePen() {
  WmfSlot* s = NewObjectSlot();
  if (!s) return kNoMemory;
  s->kind = 0;
  int32_t style = PU16() & 0xFF;
  if (style == 6) style = 0;
  s->pen.style = style;
  s->pen.width = P16();
  s->pen.height = P16();
  if (s->pen.height == 0) s->pen.height = s->pen.width;
  s->pen.colour = P32();
  return 0;
}

int16_t RecCreateBrush() {
  WmfSlot* s = NewObjectSlot();
  if (!s) return kNoMemory;
  s->kind = 1;
  s->brush.style = PU16();
  s->brush.colour = P32();
  if (s->brush.style == 2) s->brush.hatch = PU16();
  return 0;
}

int16_t RecCreateFont() {
  WmfSlot* s = NewObjectSlot();
  if (!s) return kNoMemory;
  s->kind = 2;
  WmfFont& f = s->font;
  f.height = PU16();
  f.width = PU16();
  f.escapement = PU16();
  f.orientation = PU16();
  f.weight = PU16();
  uint8_t b[8];
  PBytes(b, 8);
  f.italic = b[0];
  f.underline = b[1];
  f.strikeOut = b[2];
  f.charSet = b[3];
  f.outPrecision = b[4];
  f.clipPrecision = b[5];
  f.quality = b[6];
  f.pitchFamily = b[7];
  size_t n = std::min<size_t>(32, PRemaining());
  PBytes(f.face, n);
  f.face[31] = 0;
  return 0;
}

int16_t RecCreatePalette() {
  WmfSlot* s = NewObjectSlot();
  if (!s) return kNoMemory;
  s->kind = 3;
  uint16_t start = PU16(), count = PU16();
  if (size_t(count) * 4 > PRemaining()) return kShortData;
  s->palette.resize(4 + size_t(count) * 4);
  std::memcpy(s->palette.data(), &start, 2);
  std::memcpy(s->palette.data() + 2, &count, 2);
  PBytes(s->palette.data() + 4, size_t(count) * 4);
  return 0;
}

int16_t RecCreateRegion() {
  WmfSlot* s = NewObjectSlot();
  if (!s) return kNoMemory;
  s->kind = 4;
  gWmf.cursor = gWmf.paramLength;
  return 0;
}

void ApplyPen(const WmfPen& p) {
  gWmf.pen = p;
  gWmf.tmpl.style = uint8_t(p.style);
  gWmf.tmpl.penColour = p.colour;
  gWmf.tmpl.framePenWidth = int16_t(p.width);
  gWmf.tmpl.framePenHeight = int16_t(p.height);
}

void ApplyBrush(const WmfBrush& b) {
  gWmf.brush = b;
  switch (b.style) {
    case 0: gWmf.fillStyle = 0x40; break;
    case 1: gWmf.fillStyle = 0; break;
    case 2: gWmf.fillStyle = uint8_t(0xC0 + (b.hatch & 0x3F)); break;
    case 3: case 5: gWmf.fillStyle = 16; break;
    default: gWmf.fillStyle = uint8_t(b.style); break;
  }
  gWmf.fillColour = b.colour;
}

int16_t ApplyFont(const WmfFont& f) {
  gWmf.font = f;
  uint8_t face = 0;
  if (f.weight == 700) face |= 1;
  if (f.italic) face |= 2;
  if (f.underline) face |= 8;
  if (f.strikeOut) face |= 4;
  gWmf.face = face;
  gWmf.fontHeight = int16_t(f.height);
  gWmf.fontWidth = int16_t(f.width ? f.width : int16_t(f.height) / 2);
  gWmf.escapement = int16_t(f.escapement);
  FreeBlock(gWmf.fontName);
  gWmf.fontName = CopyTextBlock(f.face, strnlen(f.face, sizeof f.face));
  return gWmf.fontName ? 0 : kNoMemory;
}

int16_t RecSelectObject() {
  uint16_t n = PU16();
  if (n >= gWmf.slots.size()) return 0;
  WmfSlot& s = gWmf.slots[n];
  switch (s.kind) {
    case 0: ApplyPen(s.pen); break;
    case 1: ApplyBrush(s.brush); break;
    case 2: return ApplyFont(s.font);
    case 3: gWmf.palette = s.palette; break;
    default: break;
  }
  return 0;
}

int16_t RecDeleteObject() {
  uint16_t n = PU16();
  if (n >= gWmf.slots.size()) return 0;
  WmfSlot& s = gWmf.slots[n];
  if (s.kind == 1 && s.brush.pattern) {
    if (gWmf.brush.pattern == s.brush.pattern) gWmf.brush.pattern = nullptr;
    FreeBlock(s.brush.pattern);
  }
  s = WmfSlot{};
  if (n + 1 == gWmf.slots.size()) gWmf.slots.pop_back();
  return 0;
}

int16_t RecSaveDC() {
  WmfState& w = gWmf;
  WmfSaved v;
  v.pen = w.pen;
  v.brush = w.brush;
  v.font = w.font;
  v.fillStyle = w.fillStyle;
  v.fillColour = w.fillColour;
  v.palette = w.palette;
  v.bkMode = w.bkMode;
  v.drawMode = w.drawMode;
  v.patternFg = w.patternFg;
  v.bkColour = w.tmpl.secondColour;
  v.extX = w.extX;
  v.extY = w.extY;
  v.orgX = w.orgX;
  v.orgY = w.orgY;
  v.clipX = std::min(w.clipX, w.clipX + w.clipW);
  v.clipY = std::min(w.clipY, w.clipY + w.clipH);
  v.clipW = std::abs(w.clipW);
  v.clipH = std::abs(w.clipH);
  w.stack.push_back(std::move(v));
  return 0;
}

int16_t RecRestoreDC() {
  WmfState& w = gWmf;
  if (w.stack.empty()) return 0;
  WmfSaved v = std::move(w.stack.back());
  w.stack.pop_back();
  ApplyPen(v.pen);
  // The saved brush's pattern may have been deleted since; keep it only when live.
  if (v.brush.pattern && GlobalSize(v.brush.pattern) == 0) v.brush.pattern = nullptr;
  ApplyBrush(v.brush);
  w.fillStyle = v.fillStyle;
  w.fillColour = v.fillColour;
  int16_t st = ApplyFont(v.font);
  int32_t cx = std::min(w.clipX, w.clipX + w.clipW), cy = std::min(w.clipY, w.clipY + w.clipH);
  int32_t cw = std::abs(w.clipW), ch = std::abs(w.clipH);
  if (v.clipX < cx || v.clipY < cy || v.clipX + v.clipW > cx + cw || v.clipY + v.clipH > cy + ch) {
    ConvSymbol* s = NewWmfSymbol(kClip);
    if (!s) return kNoMemory;
    s->left = v.clipX;
    s->top = v.clipY;
    s->right = v.clipX + v.clipW;
    s->bottom = v.clipY + v.clipH;
    s->anchorX = int16_t(s->left);
    s->anchorY = int16_t(s->top);
  }
  w.clipX = v.clipX;
  w.clipY = v.clipY;
  w.clipW = v.clipW;
  w.clipH = v.clipH;
  w.extX = v.extX;
  w.extY = v.extY;
  w.orgX = v.orgX;
  w.orgY = v.orgY;
  w.palette = std::move(v.palette);
  w.bkMode = v.bkMode;
  w.drawMode = v.drawMode;
  w.patternFg = v.patternFg;
  w.tmpl.secondColour = v.bkColour;
  return st;
}

int16_t RecMoveTo() {
  gWmf.posY = P16();
  gWmf.posX = P16();
  return 0;
}

void SetBoxValues(ConvSymbol* s, int32_t l, int32_t t, int32_t r, int32_t b) {
  s->left = l;
  s->top = t;
  s->right = r;
  s->bottom = b;
}

void SetShapeFromBox(ConvSymbol* s) {
  Set<int32_t>(s, 68, s->left);
  Set<int32_t>(s, 72, s->top);
  Set<int32_t>(s, 76, s->right);
  Set<int32_t>(s, 80, s->bottom);
}

int16_t ShapeRecord(uint8_t kind) {
  int32_t b = P16(), r = P16(), t = P16(), l = P16();
  ConvSymbol* s = NewWmfSymbol(kind);
  if (!s) return kNoMemory;
  SetBoxValues(s, l, t, r, b);
  MapBox(s);
  SetShapeFromBox(s);
  return ApplyFill(s);
}

int16_t RecRectangle() { return ShapeRecord(kRectangle); }
int16_t RecEllipse() { return ShapeRecord(kEllipse); }
int16_t RecRoundRect() {
  int16_t h = P16(), w = P16();
  int16_t st = ShapeRecord(kRoundRect);
  if (st == 0 && gWmf.current) Set<int16_t>(gWmf.current, off::kCorner, std::max(h, w));
  return st;
}

int16_t ArcRecord(uint8_t kind) {
  int32_t ey = P16(), ex = P16(), sy = P16(), sx = P16();
  int32_t b = P16(), r = P16(), t = P16(), l = P16();
  ConvSymbol* s = NewWmfSymbol(kind);
  if (!s) return kNoMemory;
  MapPoint(&sx, &sy);
  MapPoint(&ex, &ey);
  MapPoint(&l, &t);
  MapPoint(&r, &b);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  Set<int16_t>(s, off::kArcStartX, int16_t(sx));
  Set<int16_t>(s, off::kArcStartY, int16_t(sy));
  Set<int16_t>(s, off::kArcEndX, int16_t(ex));
  Set<int16_t>(s, off::kArcEndY, int16_t(ey));
  Set<int32_t>(s, off::kArcLeft, l);
  Set<int32_t>(s, off::kArcTop, t);
  Set<int32_t>(s, off::kArcRight, r);
  Set<int32_t>(s, off::kArcBottom, b);
  s->left = std::clamp(std::min(sx, ex), l, r);
  s->right = std::clamp(std::max(sx, ex), l, r);
  s->top = std::clamp(std::min(sy, ey), t, b);
  s->bottom = std::clamp(std::max(sy, ey), t, b);
  s->anchorX = int16_t(s->left);
  s->anchorY = int16_t(s->top);
  if (kind == kArc) return 0;
  return ApplyFill(s);
}

int16_t RecArc() { return ArcRecord(kArc); }
int16_t RecChord() { return ArcRecord(kChord); }
int16_t RecPie() { return ArcRecord(kPie); }

int16_t RecPatBlt() {
  P32();
  int32_t h = P16(), w = P16(), y = P16(), x = P16();
  ConvSymbol* s = NewWmfSymbol(kRectangle);
  if (!s) return kNoMemory;
  s->style = 5;
  SetBoxValues(s, x, y, x + w + 1, y + h + 1);
  MapBox(s);
  SetShapeFromBox(s);
  return ApplyFill(s);
}

int16_t RecLineTo() {
  int32_t y = P16(), x = P16();
  ConvSymbol* s = NewWmfSymbol(kLine);
  if (!s) return kNoMemory;
  int32_t sx = gWmf.posX, sy = gWmf.posY, ex = x, ey = y;
  gWmf.posX = int16_t(x);
  gWmf.posY = int16_t(y);
  MapPoint(&sx, &sy);
  MapPoint(&ex, &ey);
  Set<int16_t>(s, 66, int16_t(sx));
  Set<int16_t>(s, 68, int16_t(sy));
  Set<int16_t>(s, 62, int16_t(ex));
  Set<int16_t>(s, 64, int16_t(ey));
  SetBoxValues(s, std::min(sx, ex), std::min(sy, ey), std::max(sx, ex), std::max(sy, ey));
  s->anchorX = int16_t(s->left);
  s->anchorY = int16_t(s->top);
  return 0;
}

int16_t RecIntersectClipRect() {
  int32_t b = P16(), r = P16(), t = P16(), l = P16();
  ConvSymbol* s = NewWmfSymbol(kClip);
  if (!s) return kNoMemory;
  SetBoxValues(s, l, t, r, b);
  MapBox(s);
  gWmf.clipX = l;
  gWmf.clipY = t;
  gWmf.clipW = r - l;
  gWmf.clipH = b - t;
  return 0;
}

// A block of n points read from the parameters and mapped; box around them.
int16_t ReadPoints(ConvSymbol* s, size_t n) {
  if (n * 4 > PRemaining()) return kShortData;
  HGLOBAL b = AllocBlock(n * sizeof(Point16));
  if (!b) return kNoMemory;
  Set<HGLOBAL>(s, off::kPoints, b);
  Set<int16_t>(s, off::kPointCount, int16_t(n));
  Locked l(b);
  auto* p = reinterpret_cast<Point16*>(l.data());
  int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (size_t i = 0; i < n; ++i) {
    int32_t x = P16(), y = P16();
    MapPoint(&x, &y);
    p[i].x = int16_t(x);
    p[i].y = int16_t(y);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  SetBoxValues(s, minX, minY, maxX, maxY);
  s->anchorX = int16_t(minX);
  s->anchorY = int16_t(minY);
  return 0;
}

int16_t PolyRecord(bool closed) {
  uint16_t n = PU16();
  if (n == 0) return 0;
  if (size_t(n) > 0x7FFF) return kShortData;
  ConvSymbol* s = NewWmfSymbol(kOpenPolygon);
  if (!s) return kNoMemory;
  if (int16_t st = ReadPoints(s, n)) return st;
  if (!closed) return 0;
  s->kind = kClosedPolygon;
  return ApplyFill(s);
}

int16_t RecPolyline() { return PolyRecord(false); }
int16_t RecPolygon() { return PolyRecord(true); }

int16_t RecPolyPolygon() {
  uint16_t k = PU16();
  if (size_t(k) * 2 > PRemaining()) return kShortData;
  size_t total = 0;
  for (uint16_t i = 0; i < k; ++i) total += PU16();
  if (total == 0) return 0;
  if (total > 0x7FFF) return kShortData;
  bool alternate = gWmf.polyFillMode == 1;
  if (alternate && !NewWmfSymbol(kBeginGroup)) return kNoMemory;
  ConvSymbol* s = NewWmfSymbol(kClosedPolygon);
  if (!s) return kNoMemory;
  if (int16_t st = ReadPoints(s, total)) return st;
  s->fillStyle = gWmf.fillStyle;
  s->fillColour = gWmf.fillColour;
  if (alternate && !NewWmfSymbol(kEndGroup)) return kNoMemory;
  return 0;
}

int16_t RecEscape() {
  uint16_t function = PU16();
  if (function != 15) {
    gWmf.cursor = gWmf.paramLength;
    return 0;
  }
  uint16_t n = PU16();
  if (n > PRemaining()) return kShortData;
  HGLOBAL b = AllocBlock(n ? n : 1);
  if (!b) return kNoMemory;
  {
    Locked l(b);
    PBytes(l.data(), n);
  }
  ConvSymbol* s = NewWmfSymbol(kComment);
  if (!s) {
    FreeBlock(b);
    return kNoMemory;
  }
  s->block = b;
  s->penColour = n;
  return 0;
}

int16_t MakeLabel(const char* text, size_t n, int32_t l, int32_t t, int32_t r, int32_t b, ConvSymbol** out) {
  if (!gWmf.fontName) return kNoMemory;
  ConvSymbol* s = NewWmfSymbol(kLabel);
  if (!s) return kNoMemory;
  s->style = gWmf.face;
  s->penColour = gWmf.labelColour;
  HGLOBAL tb = CopyTextBlock(text, n);
  if (!tb) return kNoMemory;
  Set<HGLOBAL>(s, off::kText, tb);
  Set<int16_t>(s, off::kTextLength, int16_t(n));
  {
    Locked f(gWmf.fontName);
    HGLOBAL fb = AllocBlock(f.size());
    if (!fb) return kNoMemory;
    Locked c(fb);
    std::memcpy(c.data(), f.data(), f.size());
    Set<HGLOBAL>(s, off::kFontName, fb);
  }
  bool mapping = gWmf.extCount > 0 || gWmf.orgCount > 0;
  Set<int16_t>(s, off::kTextSize, mapping ? ScaleFontSize(gWmf.fontHeight, true) : gWmf.fontHeight);
  Set<int16_t>(s, off::kTextWidth, mapping ? ScaleFontSize(gWmf.fontWidth, false) : gWmf.fontWidth);
  Set<int16_t>(s, off::kTextAngle, gWmf.escapement);
  s->angle = gWmf.escapement;
  Set<int16_t>(s, off::kTextExtra86, 0);
  Set<int16_t>(s, off::kCharExtra, gWmf.charExtra);
  Set<uint8_t>(s, off::kAlign, gWmf.align);
  SetBoxValues(s, l, t, r, b);
  if (out) *out = s;
  return 0;
}

void FinishLabel(ConvSymbol* s) {
  MapBox(s);
  s->anchorX = int16_t(s->left);
  s->anchorY = int16_t(s->top);
}

int16_t RecTextOut() {
  uint16_t n = PU16();
  size_t padded = (size_t(n) + 1) & ~size_t(1);
  if (padded > PRemaining()) return kShortData;
  std::string text(n, '\0');
  PBytes(text.data(), n);
  gWmf.cursor += padded - n;
  int32_t y = P16(), x = P16();
  if (gWmf.updatePosition) {
    x = gWmf.posX;
    y = gWmf.posY;
  }
  ConvSymbol* s = nullptr;
  if (int16_t st = MakeLabel(text.c_str(), strnlen(text.c_str(), n), x, y,
                             x + int32_t(n) * std::abs(gWmf.fontWidth), y + gWmf.fontHeight, &s))
    return st;
  FinishLabel(s);
  return 0;
}

int16_t RecExtTextOut() {
  int32_t y = P16(), x = P16();
  uint16_t n = PU16(), options = PU16();
  if (gWmf.updatePosition) {
    x = gWmf.posX;
    y = gWmf.posY;
  }
  // The rectangle of the options clips or fills behind the text; the label's
  // box comes from the text position alone.
  if (options) {
    for (int i = 0; i < 4; ++i) P16();
  }
  size_t padded = (size_t(n) + 1) & ~size_t(1);
  if (padded > PRemaining()) return kShortData;
  std::string text(n, '\0');
  PBytes(text.data(), n);
  gWmf.cursor += padded - n;
  ConvSymbol* s = nullptr;
  if (int16_t st = MakeLabel(text.c_str(), strnlen(text.c_str(), n), x, y, x, y + std::abs(gWmf.fontHeight), &s))
    return st;
  if (n > 0 && PRemaining() >= size_t(n) * 2) {
    HGLOBAL adv = AllocBlock(size_t(n) * 2);
    if (!adv) return kNoMemory;
    int32_t total = 0;
    {
      Locked l(adv);
      for (uint16_t i = 0; i < n; ++i) {
        int16_t a = P16();
        std::memcpy(l.data() + i * 2, &a, 2);
        total += a;
      }
    }
    Set<HGLOBAL>(s, off::kAdvances, adv);
    Set<uint8_t>(s, off::kHasAdvances, 1);
    if ((gWmf.extCount > 0 || gWmf.orgCount > 0) && gWmf.extX != 0)
      total = int32_t(int64_t(total) * std::abs(gWmf.refExtX) / std::abs(gWmf.extX));
    if (s->left == s->right) s->right = s->left + total;
    Set<int16_t>(s, off::kCharExtra, int16_t(total / n));
  }
  FinishLabel(s);
  return 0;
}

int16_t RecDrawText() {
  P16();
  uint16_t n = PU16();
  int32_t x = P16(), y = P16(), r = P16(), b = P16();
  if (n > PRemaining()) return kShortData;
  std::string text(n, '\0');
  PBytes(text.data(), n);
  ConvSymbol* s = nullptr;
  if (int16_t st = MakeLabel(text.c_str(), strnlen(text.c_str(), n), x, y, r, b, &s)) return st;
  FinishLabel(s);
  return 0;
}

const RecordEntry kRecords[] = {
    {"EOFwmf", 0x0000, Ignore, 3},
    {"Arc", 0x0817, RecArc, 11},
    {"Chord", 0x0830, RecChord, 11},
    {"DeleteObject", 0x01F0, RecDeleteObject, 4},
    {"Ellipse", 0x0418, RecEllipse, 7},
    {"ExcludeClipRect", 0x0415, Ignore, 0},
    {"FloodFill", 0x0419, Ignore, 0},
    {"IntersectClipRect", 0x0416, RecIntersectClipRect, 7},
    {"LineTo", 0x0213, RecLineTo, 5},
    {"MoveTo", 0x0214, RecMoveTo, 5},
    {"OffsetClipRgn", 0x0220, Ignore, 0},
    {"OffsetViewportOrg", 0x0211, Ignore, 0},
    {"OffsetWindowOrg", 0x020F, Ignore, 0},
    {"PatBlt", 0x061D, RecPatBlt, 0},
    {"Pie", 0x081A, RecPie, 11},
    {"RealizePalette", 0x0035, Ignore, 3},
    {"ResizePalette", 0x0139, Ignore, 0},
    {"Rectangle", 0x041B, RecRectangle, 7},
    {"RestoreDC", 0x0127, RecRestoreDC, 4},
    {"RoundRect", 0x061C, RecRoundRect, 9},
    {"SaveDC", 0x001E, RecSaveDC, 3},
    {"ScaleViewportExt", 0x0412, Ignore, 0},
    {"ScaleWindowExt", 0x0400, Ignore, 0},
    {"SetBkColor", 0x0201, RecSetBkColor, 5},
    {"SetBkMode", 0x0102, RecSetBkMode, 4},
    {"SetMapMode", 0x0103, RecSetMapMode, 0},
    {"SetMapperFlags", 0x0231, Ignore, 0},
    {"SetPixel", 0x041F, Ignore, 0},
    {"SetPolyFillMode", 0x0106, RecSetPolyFillMode, 4},
    {"SetRelAbs", 0x0105, Ignore, 0},
    {"SetROP2", 0x0104, RecSetROP2, 4},
    {"SetStretchBltMode", 0x0107, Ignore, 4},
    {"SetTextAlign", 0x012E, RecSetTextAlign, 4},
    {"SetTextCharExtra", 0x0108, RecSetTextCharExtra, 0},
    {"SetTextColor", 0x0209, RecSetTextColor, 5},
    {"SetTextJustification", 0x020A, RecConsume, 0},
    {"SetViewportExt", 0x020E, Ignore, 0},
    {"SetViewportOrg", 0x020D, Ignore, 0},
    {"SetWindowExt", 0x020C, RecSetWindowExt, 5},
    {"SetWindowOrg", 0x020B, RecSetWindowOrg, 5},
    {"AnimatePalette", 0x0436, RecConsume, 0},
    {"BitBlt", 0x0922, RecBitBltDdb, 0},
    {"DIBBitBlt", 0x0940, RecBitBltDib, 0},
    {"CreateBrushIndirect", 0x02FC, RecCreateBrush, 7},
    {"DIBCreatePatternBrush", 0x0142, RecDibPatternBrush, 0},
    {"CreateFontIndirect", 0x02FB, RecCreateFont, 28},
    {"CreatePalette", 0x00F7, RecCreatePalette, 0},
    {"CreatePatternBrush", 0x01F9, RecPatternBrush, 0},
    {"CreatePenIndirect", 0x02FA, RecCreatePen, 8},
    {"CreateRegion", 0x06FF, RecCreateRegion, 0},
    {"DrawText", 0x062F, RecDrawText, 0},
    {"Escape", 0x0626, RecEscape, 0},
    {"ExtTextOut", 0x0A32, RecExtTextOut, 0},
    {"Polygon", 0x0324, RecPolygon, 4},
    {"PolyPolygon", 0x0538, RecPolyPolygon, 0},
    {"Polyline", 0x0325, RecPolyline, 4},
    {"SelectClipRegion", 0x012C, Ignore, 0},
    {"SelectObject", 0x012D, RecSelectObject, 4},
    {"SelectPalette", 0x0234, RecSelectObject, 4},
    {"SetDIBitsToDevice", 0x0D33, RecSetDIBitsToDevice, 18},
    {"SetPaletteEntries", 0x0037, RecConsume, 0},
    {"StretchBlt", 0x0B23, Ignore, 0},
    {"DIBStretchBlt", 0x0B41, RecStretchDib, 0},
    {"StretchDIB", 0x0F43, RecStretchDib, 0},
    {"TextOut", 0x0521, RecTextOut, 6},
};
static_assert(sizeof kRecords / sizeof kRecords[0] == 65);

const RecordEntry* Find(uint16_t f) {
  for (const RecordEntry& e : kRecords)
    if (e.function == f) return &e;
  return nullptr;
}

int16_t ReadPlaceableHeader() {
  ConvStream* in = gWmf.in;
  StreamSeek(in, 0, 0);
  uint8_t h[22];
  if (StreamRead(h, 1, 22, in) <= 0) return kShortData;
  WmfState& w = gWmf;
  auto le16 = [&](int at) { return int16_t(h[at] | h[at + 1] << 8); };
  std::memcpy(&w.key, h, 4);
  w.boxLeft = le16(6);
  w.boxTop = le16(8);
  w.boxRight = le16(10);
  w.boxBottom = le16(12);
  w.unitsPerInch = uint16_t(le16(14));
  std::memcpy(&w.reserved, h + 16, 4);
  w.checksum = uint16_t(le16(20));
  w.frameLeft = w.boxLeft;
  w.frameTop = w.boxTop;
  w.frameRight = w.boxRight;
  w.frameBottom = w.boxBottom;
  w.refOrgX = w.boxLeft;
  w.refOrgY = w.boxTop;
  w.refExtX = w.boxRight - w.boxLeft;
  w.refExtY = w.boxBottom - w.boxTop;
  return 0;
}

int16_t ReadWmfHeader() {
  ConvStream* in = gWmf.in;
  uint8_t k[4];
  if (StreamRead(k, 1, 4, in) <= 0) return kShortData;
  bool key = (k[0] == 0xD7 && k[1] == 0xCD && k[2] == 0xC6 && k[3] == 0x9A) ||
             (k[0] == 0x9A && k[1] == 0xC6 && k[2] == 0xCD && k[3] == 0xD7);
  if (key) {
    if (int16_t st = ReadPlaceableHeader()) return st;
  } else {
    StreamSeek(in, 0, 0);
  }
  uint8_t h[18];
  if (!ReadBytes(in, h, 18)) return kShortData;
  if ((h[2] | h[3] << 8) != 9) return kNotPict;
  return 0;
}

int16_t RunWmfRecordLoop() {
  ConvStream* in = gWmf.in;
  long p = StreamTell(in);
  long total = 0;
  {
    long here = StreamTell(in);
    StreamSeek(in, 0, 2);
    total = StreamTell(in);
    StreamSeek(in, here, 0);
  }
  for (;;) {
    if (StreamSeek(in, p, 0) != 0) return kShortData;
    uint32_t size;
    uint16_t f;
    if (StreamRead(&size, 4, 1, in) <= 0 || StreamRead(&f, 2, 1, in) <= 0) return kShortData;
    if (f == 0) return 0;
    // A record shorter than its own header would never advance.
    if (size < 3) return kShortData;
    uint64_t bytes;
    switch (f) {
      case 0x0922: bytes = 26; break;
      case 0x0940: bytes = size == 12 ? 18 : 16; break;
      case 0x0B41: bytes = 20; break;
      case 0x0D33: bytes = 18; break;
      case 0x0F43: bytes = 22; break;
      default: bytes = uint64_t(size) * 2 - 6; break;
    }
    uint64_t left = uint64_t(Remaining(in));
    if (bytes > left) bytes = left;
    if (gWmf.params.size() < bytes + 1) {
      try {
        gWmf.params.resize(size_t(bytes) + 1);
      } catch (...) {
        return kNoMemory;
      }
    }
    gWmf.paramLength = size_t(bytes);
    gWmf.cursor = 0;
    gWmf.overrun = false;
    gWmf.recordWords = size;
    gWmf.function = f;
    gWmf.recordEnd = long(std::min<uint64_t>(uint64_t(p) + uint64_t(size) * 2, uint64_t(total)));
    if (bytes > 0 && StreamRead(gWmf.params.data(), 1, size_t(bytes), in) <= 0) return kShortData;
    gWmf.params[size_t(bytes)] = 0;
    if (const RecordEntry* e = Find(f)) {
      int16_t st = e->handler();
      if (st == 0 && gWmf.overrun) st = kShortData;
      if (st != 0) return st;
    }
    if (uint64_t(p) + uint64_t(size) * 2 > uint64_t(total)) return kShortData;
    p += long(size) * 2;
    ConvOptions* o = gConv.options;
    if (o && o->progress && total > 0) {
      int32_t value = int32_t(o->progressStart + int64_t(p) * (o->progressEnd - o->progressStart) / total);
      if (int16_t st = ReportProgress(value, &gWmf.progressLast)) return st;
    }
  }
}

}  // namespace

bool IsWmfHeader(const uint8_t* b, size_t n) {
  if (n >= 4 && b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A) return true;
  if (n < 6) return false;
  uint16_t type = uint16_t(b[0] | b[1] << 8), size = uint16_t(b[2] | b[3] << 8), version = uint16_t(b[4] | b[5] << 8);
  return (type == 1 || type == 2) && size == 9 && (version == 0x0100 || version == 0x0300 || version == 0x030A);
}

uint16_t RecordWords(uint16_t f) {
  const RecordEntry* e = Find(f);
  return e ? e->words : 0;
}

const char* RecordName(uint16_t f) {
  const RecordEntry* e = Find(f);
  return e ? e->name : nullptr;
}

int16_t P16() { return int16_t(PU16()); }
uint16_t PU16() {
  WmfState& w = gWmf;
  if (w.cursor + 2 > w.paramLength) {
    w.overrun = true;
    w.cursor = w.paramLength;
    return 0;
  }
  uint16_t v = uint16_t(w.params[w.cursor] | w.params[w.cursor + 1] << 8);
  w.cursor += 2;
  return v;
}
uint32_t P32() {
  uint32_t lo = PU16();
  uint32_t hi = PU16();
  return lo | hi << 16;
}
bool PBytes(void* out, size_t n) {
  WmfState& w = gWmf;
  if (n > w.paramLength - std::min(w.cursor, w.paramLength)) {
    w.overrun = true;
    std::memset(out, 0, n);
    w.cursor = w.paramLength;
    return false;
  }
  std::memcpy(out, w.params.data() + w.cursor, n);
  w.cursor += n;
  return true;
}
size_t PRemaining() { return gWmf.paramLength - std::min(gWmf.cursor, gWmf.paramLength); }

ConvSymbol* NewWmfSymbol(uint8_t kind) {
  ConvSymbol* s = AppendSymbol();
  if (!s) return nullptr;
  s->kind = kind;
  s->style = gWmf.tmpl.style;
  s->penColour = gWmf.tmpl.penColour;
  s->secondColour = gWmf.tmpl.secondColour;
  s->framePenWidth = gWmf.tmpl.framePenWidth;
  s->framePenHeight = gWmf.tmpl.framePenHeight;
  s->drawMode = gWmf.drawMode;
  gWmf.current = s;
  return s;
}

void MapPoint(int32_t* x, int32_t* y) {
  WmfState& w = gWmf;
  if (w.extCount == 0 && w.orgCount == 0) return;
  int64_t ox = w.orgX, oy = w.orgY, ex = w.extX, ey = w.extY, rx = w.refOrgX, ry = w.refOrgY;
  int64_t wx = w.refExtX, wy = w.refExtY;
  // An axis without an extent is moved but not scaled.
  auto scale = [](int64_t v, int64_t num, int64_t den) { return den == 0 || num == 0 ? v : v * num / den; };
  int64_t X, Y;
  if (ey > 0 && wx > 0) {
    X = rx + scale(*x - ox, wx, ex);
    Y = ry + scale(*y - oy, wy, ey);
  } else if (ey < 0 && wx < 0) {
    X = scale(*x - ox, wx, ex);
    Y = scale(*y - (oy + ey), wy, ey < 0 ? -ey : ey);
  } else {
    X = scale(*x - ox, wx, ex);
    Y = scale(*y - oy, wy, ey);
  }
  *x = int16_t(X);
  *y = int16_t(Y);
}

void MapBox(ConvSymbol* s) {
  int32_t l = s->left, t = s->top, r = s->right, b = s->bottom;
  MapPoint(&l, &t);
  MapPoint(&r, &b);
  s->left = std::min(l, r);
  s->right = std::max(l, r);
  s->top = std::min(t, b);
  s->bottom = std::max(t, b);
  s->anchorX = int16_t(s->left);
  s->anchorY = int16_t(s->top);
}

int16_t ScaleFontSize(int32_t v, bool height) {
  WmfState& w = gWmf;
  if (height) return w.extY ? int16_t(int64_t(v) * std::abs(w.refExtY) / std::abs(w.extY)) : int16_t(v);
  return w.extX ? int16_t(int64_t(std::abs(w.refExtX)) * v / std::abs(w.extX)) : int16_t(v);
}

int16_t ApplyFill(ConvSymbol* s) {
  s->fillStyle = gWmf.fillStyle;
  s->fillColour = gWmf.fillColour;
  if (s->fillStyle == 16) {
    s->fillColour = gWmf.patternFg;
    s->bkMode = gWmf.bkMode;
    if (int16_t st = CopyFillPattern(s)) return st;
  }
  s->secondColour = gWmf.tmpl.secondColour;
  return 0;
}

WmfSlot* NewObjectSlot() {
  for (WmfSlot& s : gWmf.slots)
    if (s.kind < 0) return &s;
  if (gWmf.slots.size() >= 0xFFFF) return nullptr;
  gWmf.slots.emplace_back();
  return &gWmf.slots.back();
}

void ResetWmfReaderState() {
  FreeWmfReaderBuffers();
  gWmf = WmfState{};
  std::memset(&gWmf.tmpl, 0, sizeof gWmf.tmpl);
  gWmf.tmpl.style = 5;
  gWmf.tmpl.penColour = 0;
  gWmf.tmpl.secondColour = 0xFFFFFF;
  ResetList();
}

void FreeWmfReaderBuffers() {
  for (WmfSlot& s : gWmf.slots)
    if (s.kind == 1) FreeBlock(s.brush.pattern);
  gWmf.slots.clear();
  gWmf.stack.clear();
  gWmf.palette.clear();
  gWmf.params.clear();
  gWmf.params.shrink_to_fit();
  FreeBlock(gWmf.fontName);
  gWmf.fontName = nullptr;
}

int16_t ConvertWmfToSymbols(ConvStream* in, ConvSymbol** head) {
  ResetWmfReaderState();
  gWmf.in = in;
  long start = StreamTell(in);
  StreamSeek(in, 0, 2);
  StreamSeek(in, start, 0);
  int16_t st = 0;
  uint8_t first[32];
  long n = StreamRead(first, 1, 32, in);
  if (n <= 0) st = kShortData;
  else if (!IsWmfHeader(first, size_t(n))) st = kNotMetafile;
  if (st == 0) {
    StreamSeek(in, start, 0);
    st = ReadWmfHeader();
  }
  if (st == 0) st = RunWmfRecordLoop();
  if (st == 0) {
    gWmf.minX = std::min(gWmf.frameLeft, gWmf.frameRight);
    gWmf.maxX = std::max(gWmf.frameLeft, gWmf.frameRight);
    gWmf.minY = std::min(gWmf.frameTop, gWmf.frameBottom);
    gWmf.maxY = std::max(gWmf.frameTop, gWmf.frameBottom);
  }
  *head = gConv.head;
  ConvSymbol* keepHead = gConv.head;
  FreeWmfReaderBuffers();
  gConv.head = keepHead;
  if (st == 0 && gConv.options && gConv.options->progress) gConv.options->progress(int16_t(gConv.options->progressEnd));
  return st;
}

}  // namespace wmfconv
