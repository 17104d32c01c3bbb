// The WMF writer's translation of each symbol kind into records.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bmp.h"
#include "Geometry.h"
#include "WmfWriter.h"

namespace wmfconv {
namespace {

using KindHandler = int16_t (*)(ConvSymbol*);

// Turns a symbol list into metafile records. WriteWmfSymbolList walks the siblings, picks a
// handler by kind through HandlerOf and recurses into the children of groups, which stay on the
// gGeo stacks meanwhile. Shapes go out as native records or, when NeedsPolygon asks for it or a
// closed path is being collected, as point lists through WritePolygonOf. While gOut.collecting is
// set, those points gather in gOut.collector and leave as one polygon. Handlers may rewrite a
// symbol's kind, box and blocks, and the walk afterwards grows the drawing extents from the box.
bool UsePolygon(const ConvSymbol* s) { return NeedsPolygon(s) || gOut.collecting; }

// On success block no longer belongs to the caller: it is freed when there is no collector,
// adopted when the collector is still empty, and otherwise merged and freed. With 3 points held
// and 2 arriving, the collector ends with a new block of 5.
int16_t AppendPathPoints(HGLOBAL block, int n) {
  ConvSymbol* c = gOut.collector;
  if (!c) {
    FreeBlock(block);
    return 0;
  }
  HGLOBAL have = Get<HGLOBAL>(c, off::kPoints);
  int count = Get<int16_t>(c, off::kPointCount);
  if (!have || count == 0) {
    FreeBlock(have);
    SetSymbolPoints(c, block, n);
    return 0;
  }
  std::vector<Point16> all = SymbolPoints(c);
  {
    Locked l(block);
    auto* p = reinterpret_cast<Point16*>(l.data());
    // The count is held to what the block can contain, so an n that is too large does not read
    // past its end.
    size_t m = std::min<size_t>(size_t(n), l.size() / sizeof(Point16));
    all.insert(all.end(), p, p + m);
  }
  // The point count is kept as a signed 16-bit value, so a longer list is cut at 32767 points
  // instead of wrapping negative.
  if (all.size() > 0x7FFF) all.resize(0x7FFF);
  HGLOBAL merged = NewPointBlock(all);
  if (!merged) return kNoMemory;
  FreeBlock(have);
  FreeBlock(block);
  SetSymbolPoints(c, merged, int(all.size()));
  return 0;
}

// A count word is followed by x, y pairs, so 5 points make 1 + 10 = 11 words. Here x comes before
// y, the reverse of the move, line and window records.
int16_t PolyRecord(uint16_t function, const std::vector<Point16>& p) {
  std::vector<uint16_t> w(1 + p.size() * 2);
  w[0] = uint16_t(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    w[1 + i * 2] = uint16_t(p[i].x);
    w[2 + i * 2] = uint16_t(p[i].y);
  }
  return EmitRecord(function, w.data(), w.size());
}

// Consumes the symbol's points: on success the block is freed and the point fields are cleared.
// The transform comes before the collecting test because WriteCollectedPolygon later writes the
// gathered list without another one. Outside a collection an empty list emits no polygon record.
int16_t WritePolygonOf(ConvSymbol* s, bool closed) {
  HGLOBAL b = Get<HGLOBAL>(s, off::kPoints);
  std::vector<Point16> p = SymbolPoints(s);
  TransformPoints(p.data(), int(p.size()), s);
  if (gOut.collecting) {
    HGLOBAL nb = NewPointBlock(p);
    if (!nb) return kNoMemory;
    FreeBlock(b);
    SetSymbolPoints(s, nullptr, 0);
    return AppendPathPoints(nb, int(p.size()));
  }
  if (int16_t st = SelectPen(s)) return st;
  // An open polyline has no interior, so only the closed form needs a brush.
  if (closed)
    if (int16_t st = SelectFillBrush(s->fillColour, s->fillStyle, s)) return st;
  int16_t st = p.empty() ? 0 : PolyRecord(closed ? 0x0324 : 0x0325, p);
  FreeBlock(b);
  SetSymbolPoints(s, nullptr, 0);
  return st;
}

int16_t WriteOpenPolygon(ConvSymbol* s) { return WritePolygonOf(s, false); }
int16_t WriteClosedPolygon(ConvSymbol* s) { return WritePolygonOf(s, true); }

// The record wants its box in the order bottom, right, top, left, after the prefix. w has room for
// these 4 words and 2 more, so prefixCount must not exceed 2.
int16_t ShapeRecord(uint16_t function, ConvSymbol* s, const uint16_t* prefix, size_t prefixCount) {
  if (int16_t st = SelectPen(s)) return st;
  if (int16_t st = SelectFillBrush(s->fillColour, s->fillStyle, s)) return st;
  int32_t r[4] = {Get<int32_t>(s, off::kShapeLeft), Get<int32_t>(s, off::kShapeTop),
                  Get<int32_t>(s, off::kShapeRight), Get<int32_t>(s, off::kShapeBottom)};
  TransformRect(r, s);
  uint16_t w[6];
  size_t n = 0;
  for (size_t i = 0; i < prefixCount; ++i) w[n++] = prefix[i];
  w[n++] = uint16_t(r[3]);
  w[n++] = uint16_t(r[2]);
  w[n++] = uint16_t(r[1]);
  w[n++] = uint16_t(r[0]);
  return EmitRecord(function, w, n);
}

// The first corner is repeated as a fifth point, so the outline returns to its start even when it
// is joined to others in a collected path.
int16_t RectangleAsPolygon(ConvSymbol* s) {
  int32_t l = Get<int32_t>(s, off::kShapeLeft), t = Get<int32_t>(s, off::kShapeTop);
  int32_t r = Get<int32_t>(s, off::kShapeRight), b = Get<int32_t>(s, off::kShapeBottom);
  std::vector<Point16> p = {{int16_t(l), int16_t(t)}, {int16_t(r), int16_t(t)}, {int16_t(r), int16_t(b)},
                            {int16_t(l), int16_t(b)}, {int16_t(l), int16_t(t)}};
  HGLOBAL block = NewPointBlock(p);
  if (!block) return kNoMemory;
  s->kind = kClosedPolygon;
  SetSymbolPoints(s, block, 5);
  return WriteClosedPolygon(s);
}

int16_t WriteRectangle(ConvSymbol* s) {
  if (UsePolygon(s)) return RectangleAsPolygon(s);
  return ShapeRecord(0x041B, s, nullptr, 0);
}

int16_t WriteRoundRect(ConvSymbol* s) {
  if (UsePolygon(s)) return RectangleAsPolygon(s);
  // One corner value serves as both height and width of the corner ellipse. The polygon route
  // above does not use it.
  uint16_t d = uint16_t(Get<int16_t>(s, off::kCorner));
  uint16_t prefix[2] = {d, d};
  return ShapeRecord(0x061C, s, prefix, 2);
}

int16_t WriteEllipse(ConvSymbol* s) {
  if (UsePolygon(s)) {
    if (int16_t st = OvalToPolygon(s)) return st;
    return WriteClosedPolygon(s);
  }
  return ShapeRecord(0x0418, s, nullptr, 0);
}

// swap exchanges the end points. The record runs counter-clockwise from start to end, so a
// clockwise arc is the same curve begun at its other end.
int16_t ArcRecord(uint16_t function, ConvSymbol* s, bool swap) {
  if (int16_t st = SelectPen(s)) return st;
  if (int16_t st = SelectFillBrush(s->fillColour, s->fillStyle, s)) return st;
  // TransformArc changes the symbol in place, so the end points and the box must be read after it.
  TransformArc(s);
  int16_t sx = Get<int16_t>(s, off::kArcStartX), sy = Get<int16_t>(s, off::kArcStartY);
  int16_t ex = Get<int16_t>(s, off::kArcEndX), ey = Get<int16_t>(s, off::kArcEndY);
  if (swap) {
    std::swap(sx, ex);
    std::swap(sy, ey);
  }
  uint16_t w[8] = {uint16_t(ey), uint16_t(ex), uint16_t(sy), uint16_t(sx),
                   uint16_t(Get<int32_t>(s, off::kArcBottom)), uint16_t(Get<int32_t>(s, off::kArcRight)),
                   uint16_t(Get<int32_t>(s, off::kArcTop)), uint16_t(Get<int32_t>(s, off::kArcLeft))};
  return EmitRecord(function, w, 8);
}

int16_t WriteArc(ConvSymbol* s) {
  bool clockwise = s->kind == kClockwiseArc;
  if (UsePolygon(s)) {
    if (int16_t st = clockwise ? ClockwiseArcToPoints(s) : ArcToPoints(s)) return st;
    return WriteOpenPolygon(s);
  }
  return ArcRecord(0x0817, s, clockwise);
}

// The kind is switched only after ArcToPoints, which therefore still sees whether it was given a
// pie or a chord.
int16_t WritePieLike(ConvSymbol* s, uint16_t function) {
  if (UsePolygon(s)) {
    if (int16_t st = ArcToPoints(s)) return st;
    s->kind = kClosedPolygon;
    return WriteClosedPolygon(s);
  }
  return ArcRecord(function, s, false);
}

int16_t WritePie(ConvSymbol* s) { return WritePieLike(s, 0x081A); }
int16_t WriteChord(ConvSymbol* s) { return WritePieLike(s, 0x0830); }

// The curve is flattened into the symbol's point list and then handled like a polygon; the kind
// decides whether it is filled.
int16_t WriteBezier(ConvSymbol* s) {
  if (int16_t st = FlattenBezier(s)) return st;
  return WritePolygonOf(s, s->kind == kClosedBezier);
}

int16_t WriteParabola(ConvSymbol* s) {
  if (int16_t st = FlattenParabola(s)) return st;
  return WritePolygonOf(s, s->kind == kClosedParabola);
}

// There is no flattening step here, unlike for Beziers and parabolas: the stored points are joined
// directly.
int16_t WriteSpline(ConvSymbol* s) { return WritePolygonOf(s, s->kind == kClosedSpline); }

// Lines go out at once as a move and a line record, even inside a closed path. There the two
// transformed ends are also added to the collected outline.
int16_t WriteLine(ConvSymbol* s) {
  if (int16_t st = SelectPen(s)) return st;
  TransformLine(s);
  int16_t sx = Get<int16_t>(s, off::kLineStart), sy = Get<int16_t>(s, off::kLineStart + 2);
  int16_t ex = Get<int16_t>(s, off::kLineEnd), ey = Get<int16_t>(s, off::kLineEnd + 2);
  if (int16_t st = EmitMoveTo(sx, sy)) return st;
  if (int16_t st = EmitLineTo(ex, ey)) return st;
  if (gOut.collecting) {
    HGLOBAL b = NewPointBlock({{sx, sy}, {ex, ey}});
    if (!b) return kNoMemory;
    return AppendPathPoints(b, 2);
  }
  return 0;
}

// The point block is read as a flat run of 16-bit words: a y, then pairs of x, then 0x7FFF to end
// the row. The words 10, 5, 20, 30, 40, 0x7FFF draw two lines at y = 10, from 5 to 20 and from 30
// to 40.
int16_t WritePaintRegion(ConvSymbol* s) {
  if (int16_t st = SelectPen(s)) return st;
  if (int16_t st = SelectFillBrush(s->fillColour, s->fillStyle, s)) return st;
  std::vector<Point16> raw = SymbolPoints(s);
  std::vector<int16_t> v;
  for (const Point16& p : raw) {
    v.push_back(p.x);
    v.push_back(p.y);
  }
  size_t i = 0;
  while (i < v.size()) {
    int16_t y = v[i++];
    while (i + 1 < v.size() && v[i] != 0x7FFF) {
      if (int16_t st = EmitMoveTo(v[i], y)) return st;
      if (int16_t st = EmitLineTo(v[i + 1], y)) return st;
      i += 2;
    }
    if (i < v.size() && v[i] == 0x7FFF) ++i;
  }
  return 0;
}

int16_t WriteDrawMode(ConvSymbol* s) { return EmitSetROP2(s->style); }

// Once clipSeen is set, ungrouped symbols other than clips no longer grow the extents in
// WriteWmfSymbolList.
int16_t WriteClip(ConvSymbol* s) {
  uint16_t w[4] = {uint16_t(s->bottom), uint16_t(s->right), uint16_t(s->top), uint16_t(s->left)};
  gOut.clipSeen = true;
  return EmitRecord(0x0416, w, 4);
}

// Without options comments are kept; with them kFlagKeepComments decides. A comment hook receives
// the data in place of the file, so no record is written then. The block is freed on every route,
// also when the comment is dropped.
int16_t WriteComment(ConvSymbol* s) {
  ConvOptions* o = gConv.options;
  int16_t st = 0;
  if (!o || (o->flags & kFlagKeepComments)) {
    Locked l(s->block);
    // The length is carried in penColour and limited to the block's real size before anything is
    // copied.
    int32_t length = int32_t(std::min<size_t>(s->penColour, l.size()));
    if (l && o && o->commentHook) {
      void* data = l.data();
      int32_t kind = 0;
      o->commentHook(&data, &length, &kind);
    } else if (l) {
      // The escape data starts with two words, function 15 for a metafile comment and the byte
      // count, so a 10-byte comment makes a 14-byte tail.
      std::vector<uint8_t> tail(4 + size_t(length));
      uint16_t f = 15, n = uint16_t(length);
      std::memcpy(tail.data(), &f, 2);
      std::memcpy(tail.data() + 2, &n, 2);
      std::memcpy(tail.data() + 4, l.data(), size_t(length));
      st = EmitRecord(0x0626, nullptr, 0, tail.data(), tail.size());
    }
  }
  FreeBlock(s->block);
  s->block = nullptr;
  return st;
}

// Maps a source font name to the face and family byte to write. The lookup ignores case and stops
// at the first match, so the order of rows matters if names repeat.
struct FontRow {
  const char* name;
  const char* face;
  uint8_t family;
};
constexpr FontRow kFontsOff[] = {{"systemFont", "System", 0x30}, {"system", "System", 0x30},
                                 {"times", "Tms rmn", 0x10},      {"tms rmn", "Tms rmn", 0x10},
                                 {"helvetica", "Helvetica", 0x30}, {"helv", "Helv", 0x30},
                                 {"courier", "Courier", 0x30},    {"symbol", "Symbol", 0x30}};
constexpr FontRow kFontsOn[] = {{"times", "Times New Roman", 0x10}, {"tms rmn", "Times New Roman", 0x10},
                                {"Times New Roman", "Times New Roman", 0x10}, {"Arial", "Arial", 0x30},
                                {"helvetica", "Arial", 0x30}, {"helv", "Arial", 0x30},
                                {"Courier New", "Courier New", 0x30}, {"courier", "Courier New", 0x30},
                                {"symbol", "Symbol", 0x10}};

// A name missing from the active table is used as the face itself with family 0x30; an empty name
// gives the default face. Size, weight and style stay as WriteLabel set them.
void MapFontName(const ConvSymbol* s, WmfFont* f) {
  std::string name = BlockText(Get<HGLOBAL>(s, off::kFontName));
  std::string face = gOut.outlineFonts ? "Arial" : "system";
  uint8_t family = 0x30;
  if (!name.empty()) {
    face = name;
    auto lookup = [&](const FontRow* rows, size_t n) {
      for (size_t i = 0; i < n; ++i)
        if (strcasecmp(rows[i].name, name.c_str()) == 0) {
          face = rows[i].face;
          family = rows[i].family;
          return;
        }
    };
    if (gOut.outlineFonts) lookup(kFontsOn, std::size(kFontsOn));
    else lookup(kFontsOff, std::size(kFontsOff));
  }
  std::memset(f->face, 0, sizeof f->face);
  // At most 31 bytes go into the cleared field, so a long name is cut and still ends in a zero.
  std::memcpy(f->face, face.c_str(), std::min(face.size(), sizeof f->face - 1));
  f->pitchFamily = family;
  ConvOptions* o = gConv.options;
  bool ansi = gOut.outlineFonts || (o && (o->flags & kFlagAnsiFonts));
  f->charSet = ansi ? 0 : 0xFF;
  f->outPrecision = ansi ? 4 : 0;
}

// Colour, alignment and font records must precede the text record, since they set the state it is
// drawn with. The text is copied out first, so its block can be freed once the record has been
// tried.
int16_t WriteLabel(ConvSymbol* s) {
  int16_t n = Get<int16_t>(s, off::kTextLength);
  if (n <= 0) return 0;
  // Angles are tenths of a degree, brought into 0 to 3599: -900 becomes 2700.
  s->angle = int16_t((int32_t(s->angle) + 3600) % 3600);
  HGLOBAL tb = Get<HGLOBAL>(s, off::kText);
  std::string text;
  {
    Locked l(tb);
    if (!l) {
      Set<HGLOBAL>(s, off::kText, nullptr);
      return 0;
    }
    text.assign(reinterpret_cast<const char*>(l.data()), std::min<size_t>(size_t(n), l.size()));
  }
  int16_t height = Get<int16_t>(s, off::kTextSize), width = Get<int16_t>(s, off::kTextWidth);
  WmfFont f;
  f.height = height;
  f.width = width;
  f.escapement = f.orientation = s->angle;
  f.weight = (s->style & 1) ? 700 : 400;
  f.italic = (s->style & 2) ? 1 : 0;
  f.underline = (s->style & 8) ? 1 : 0;
  f.strikeOut = (s->style & 4) ? 1 : 0;
  f.clipPrecision = 0x10;
  f.quality = 1;
  MapFontName(s, &f);
  if (int16_t st = EmitSetTextColor(s->penColour)) return st;
  // The box of the text for the extents.
  int32_t len = int32_t(text.size()), caps = 0;
  for (char c : text)
    if (c >= 'A' && c <= 'Z') ++caps;
  // Without a given width a character counts as 0.45 of the height, and every full four capitals
  // count as one more character. For height 20, width 0 and "ABCDe", W is 9, E is 20 and F is 9 *
  // (5 + 1) = 54.
  int32_t W = width ? std::abs(width) : int32_t(std::abs(height) * 0.45);
  int32_t E = std::abs(height) > 9 ? std::abs(height) : 10;
  int32_t F = std::max(W, 1) * (len + caps / 4);
  if (s->angle) {
    // Rotates the estimate: at 900, a quarter turn, an F of 54 and an E of 20 become about 20 and
    // 54. E can turn negative here, so the box below is ordered with min and max.
    double a = s->angle / 1800.0 * 3.14159;
    int32_t F2 = TruncTo32(E * std::sin(a) + F * std::cos(a)), E2 = TruncTo32(F * std::sin(a) - E * std::cos(a));
    F = F2;
    E = E2;
  }
  int32_t x = s->anchorX, y = s->anchorY;
  uint8_t code = Get<uint8_t>(s, off::kAlign);
  int32_t box[4] = {s->left, s->top, s->right, s->bottom};
  // Codes 1, 5 and 9 centre the text on the anchor, 2, 6 and 10 end it there, and the others start
  // it there. EmitSetTextAlign gets the same code.
  switch (code) {
    case 1: case 5: case 9: box[0] = x - F / 2; box[2] = x + F / 2; break;
    case 2: case 6: case 10: box[0] = x - F; box[2] = x; break;
    default: box[0] = x; box[2] = x + F; break;
  }
  if (code >= 4 && code <= 6) {
    box[1] = std::min(y - E / 2, y + E / 2);
    box[3] = std::max(y - E / 2, y + E / 2);
  } else if (code >= 8 && code <= 10) {
    box[1] = std::min(y, y - E);
    box[3] = std::max(y, y + E);
  } else {
    box[1] = std::min(box[1], y + E);
    box[3] = std::max(box[3], y + E);
  }
  MapTextFrame(box);
  // The estimate replaces the symbol's box because the list walk grows the extents from it after
  // this method returns.
  s->left = box[0];
  s->top = box[1];
  s->right = box[2];
  s->bottom = box[3];
  if (int16_t st = EmitSetTextAlign(code)) return st;
  ConvOptions* o = gConv.options;
  if (o && o->textHook) {
    o->textHook(0, 0, f.face);
    // The hook gets the face buffer itself, so the closing zero is put back in case it was
    // overwritten.
    f.face[sizeof f.face - 1] = 0;
  }
  // A negative height means character height rather than cell height, and width 0 leaves the
  // proportions to the font mapper. gOut.font must be set before ReplaceFont, which builds from
  // it.
  f.height = -std::abs(int32_t(height));
  f.width = 0;
  gOut.font = f;
  if (int16_t st = ReplaceFont()) return st;
  if (s->angle == 0) MapTextPoint(&x, &y);
  // The record holds the byte count, the text padded to an even length, then y and x: "abc" takes
  // 2 + 3 + 1 + 4 = 10 bytes. The pad must sit before y, and EmitRecord pads only at the end.
  std::vector<uint8_t> tail(2 + text.size() + (text.size() & 1) + 4);
  uint16_t count = uint16_t(text.size());
  std::memcpy(tail.data(), &count, 2);
  std::memcpy(tail.data() + 2, text.data(), text.size());
  size_t at = 2 + text.size();
  if (text.size() & 1) tail[at++] = 0xFF;
  int16_t yy = int16_t(y), xx = int16_t(x);
  std::memcpy(tail.data() + at, &yy, 2);
  std::memcpy(tail.data() + at + 2, &xx, 2);
  int16_t st = EmitRecord(0x0521, nullptr, 0, tail.data(), tail.size());
  FreeBlock(tb);
  Set<HGLOBAL>(s, off::kText, nullptr);
  if (st) return st;
  if (s->angle) {
    int32_t grow = std::max(std::abs(int32_t(width)), std::abs(int32_t(height)));
    s->left -= grow;
    s->right += grow;
  }
  return 0;
}

// The image comes either from a file named in the block or from a BMP held in the block. Whatever
// the status, a named file is removed, the block freed, and the symbol's image and style cleared.
int16_t WriteBitmap(ConvSymbol* s) {
  int16_t st = EmitSaveDC();
  HGLOBAL b = Get<HGLOBAL>(s, off::kImage);
  std::string path = s->style == kStorageFile ? BlockText(b) : std::string();
  std::vector<uint8_t> palette, pixels;
  BmpInfoHeader info;
  int colours = 0;
  bool havePalette = false;
  if (st == 0 && s->style == kStorageFile) {
    ConvStream* in = path.size() < kNameBuffer ? StreamOpen(reinterpret_cast<const ConvFileRef*>(path.c_str()), "rb")
                                               : nullptr;
    if (!in) st = kTempFile;
    else {
      st = ReadBmpHeaders(in);
      if (st == 0) {
        // Header, entry count and palette are copied out of the shared gBmp that ReadBmpHeaders
        // filled, so the rest of the method is the same for both sources.
        info = gBmp.info;
        colours = gBmp.entries;
        palette.assign(gBmp.palette, gBmp.palette + colours * 4);
        StreamSeek(in, long(gBmp.file.dataOffset), 0);
        pixels.resize(info.imageSize);
        if (!ReadBytes(in, pixels.data(), pixels.size())) st = kShortData;
      }
      StreamClose(in);
    }
  } else if (st == 0) {
    Locked l(b);
    // 54 bytes are the 14-byte file header and the 40-byte info header; the palette and the pixel
    // rows follow.
    if (!l || l.size() < 54) {
      st = kShortData;
    } else {
      info = GetInfoHeader(l.data() + 14);
      int bits = Get<int16_t>(s, off::kBits);
      colours = info.used ? int(std::min<uint32_t>(info.used, 256)) : BmpPaletteEntries(bits);
      // The signed 16-bit field is read as unsigned, so a row of 40000 bytes does not turn
      // negative.
      uint32_t rowBytes = uint16_t(Get<int16_t>(s, off::kRowBytes));
      size_t image = size_t(std::abs(int32_t(Get<int16_t>(s, off::kRows)))) * rowBytes;
      // All parts must fit in the block: 256 colours and 100 rows of 100 bytes need 54 + 1024 +
      // 10000 = 11078 bytes.
      if (54 + size_t(colours) * 4 + image > l.size()) st = kShortData;
      else {
        palette.assign(l.data() + 54, l.data() + 54 + colours * 4);
        pixels.assign(l.data() + 54 + colours * 4, l.data() + 54 + colours * 4 + image);
        info.imageSize = uint32_t(image);
        info.used = uint32_t(colours);
      }
    }
  }
  if (st == 0) {
    gOut.bitmapBits = info.bits;
    if (info.bits != 24 && colours > 0) {
      st = EmitCreatePalette(palette.data(), colours);
      if (st == 0) st = EmitRealizePalette();
      havePalette = st == 0;
    }
  }
  if (st == 0) st = EmitSetStretchBltMode();
  if (st == 0) {
    uint16_t w[11];
    uint32_t rop = Get<uint32_t>(s, off::kRop);
    int32_t sl = Get<int32_t>(s, off::kSrcLeft), stp = Get<int32_t>(s, off::kSrcTop);
    w[0] = uint16_t(rop);
    w[1] = uint16_t(rop >> 16);
    w[2] = (info.bits == 24 || info.bits == 0) ? 1 : 0;
    w[3] = uint16_t(Get<int32_t>(s, off::kSrcBottom) - stp);
    w[4] = uint16_t(Get<int32_t>(s, off::kSrcRight) - sl);
    w[5] = uint16_t(stp);
    w[6] = uint16_t(sl);
    // The destination edges are inclusive, so left 10 and right 19 give a width of 10. The source
    // size is a plain difference.
    w[7] = uint16_t(s->bottom - s->top + 1);
    w[8] = uint16_t(s->right - s->left + 1);
    w[9] = uint16_t(s->top);
    w[10] = uint16_t(s->left);
    std::vector<uint8_t> tail(40 + palette.size() + pixels.size());
    info.size = 40;
    PutInfoHeader(tail.data(), info);
    if (!palette.empty()) std::memcpy(tail.data() + 40, palette.data(), palette.size());
    if (!pixels.empty()) std::memcpy(tail.data() + 40 + palette.size(), pixels.data(), pixels.size());
    st = EmitRecord(0x0F43, w, 11, tail.data(), tail.size());
  }
  // Restoring the device context deselects the palette, which must happen before slot 6 is
  // deleted.
  if (st == 0) st = EmitRestoreDC();
  if (st == 0 && havePalette) st = EmitDeleteObject(6);
  if (!path.empty()) unlink(path.c_str());
  FreeBlock(b);
  Set<HGLOBAL>(s, off::kImage, nullptr);
  s->style = 0;
  return st;
}

int16_t Nothing(ConvSymbol*) { return 0; }

// Only opens the group; WriteWmfSymbolList walks the children and pops the entry.
int16_t PushComposite(ConvSymbol* s) {
  PushGroup(gGeo.composites, s);
  return 0;
}

// The points were transformed when they were added, so they go straight into the record. With
// nothing gathered, no pen or brush is selected either.
int16_t WriteCollectedPolygon(ConvSymbol* path) {
  int n = Get<int16_t>(path, off::kPointCount);
  HGLOBAL b = Get<HGLOBAL>(path, off::kPoints);
  if (n == 0 || !b) return 0;
  std::vector<Point16> p = SymbolPoints(path);
  int16_t st = SelectPen(path);
  if (st == 0) st = SelectFillBrush(path->fillColour, path->fillStyle, path);
  if (st == 0 && !p.empty()) st = PolyRecord(0x0324, p);
  FreeBlock(b);
  SetSymbolPoints(path, nullptr, 0);
  return st;
}

// A closed path inside another takes over as collector, so what the outer one has gathered is
// first written as a polygon of its own. The other path kinds only go on the stack and leave the
// collection alone.
int16_t PushPath(ConvSymbol* s) {
  if (s->kind == kClosedPath) {
    if (gOut.collecting && gOut.collector && Get<int16_t>(gOut.collector, off::kPointCount) > 0)
      if (int16_t st = WriteCollectedPolygon(gOut.collector)) return st;
  }
  PushGroup(gGeo.paths, s);
  if (s->kind == kClosedPath) {
    gOut.collector = s;
    SetSymbolPoints(s, nullptr, 0);
    gOut.collecting = true;
  }
  return 0;
}

// A kind without a case gets Nothing, so it is passed over without stopping the conversion.
KindHandler HandlerOf(uint8_t kind) {
  switch (kind) {
    case kArc: case kClockwiseArc: return WriteArc;
    case kClosedPolygon: return WriteClosedPolygon;
    case kComposite: return PushComposite;
    case kEllipse: return WriteEllipse;
    case kLabel: return WriteLabel;
    case kLine: return WriteLine;
    case kOpenPolygon: return WriteOpenPolygon;
    case kPie: return WritePie;
    case kRectangle: return WriteRectangle;
    case kRoundRect: return WriteRoundRect;
    case kChord: return WriteChord;
    case kClosedParabola: case kOpenParabola: return WriteParabola;
    case kClosedSpline: case kOpenSpline: return WriteSpline;
    case kClosedPath: case kOpenPath: case kClipPath: case kTiledPath: return PushPath;
    case kBitmap: case kVbm: return WriteBitmap;
    case kOpenBezier: case kClosedBezier: return WriteBezier;
    case kPaintRegion: return WritePaintRegion;
    case kSetRop2: return WriteDrawMode;
    case kComment: return WriteComment;
    case kClip: return WriteClip;
    default: return Nothing;
  }
}

// The first box replaces the bounds set by ConvertSymbolsToWmf; later ones only widen it. A box 0,
// 0, 10, 10 followed by 5, 5, 20, 8 gives 0, 0, 20, 10.
void Grow(int32_t l, int32_t t, int32_t r, int32_t b) {
  if (!gOut.extSet) {
    gOut.extLeft = l;
    gOut.extTop = t;
    gOut.extRight = r;
    gOut.extBottom = b;
    gOut.extSet = true;
    return;
  }
  gOut.extLeft = std::min(gOut.extLeft, l);
  gOut.extTop = std::min(gOut.extTop, t);
  gOut.extRight = std::max(gOut.extRight, r);
  gOut.extBottom = std::max(gOut.extBottom, b);
}

}  // namespace

int16_t WriteWmfSymbolList(ConvSymbol* list) {
  ConvOptions* o = gConv.options;
  for (ConvSymbol* s = list; s; s = s->next) {
    if (o && o->progress && gOut.total > 0) {
      // The product is taken in 64 bits so it cannot overflow. With a range of 0 to 100 and 2 of 8
      // symbols done, the value is 25.
      int32_t value = int32_t(o->progressStart + int64_t(gOut.done) * (o->progressEnd - o->progressStart) / gOut.total);
      if (int16_t st = ReportProgress(value, &gOut.progressLast)) return st;
    }
    ++gOut.done;
    // Both values must be taken before the handler runs: group handlers push their own entry, and
    // others rewrite the kind, as RectangleAsPolygon does.
    bool groupOpen = !gGeo.paths.empty() || !gGeo.composites.empty();
    uint8_t kind = s->kind;
    if (int16_t st = HandlerOf(kind)(s)) return st;
    // Symbols inside a group are left out because the outermost group contributes its own box
    // below.
    bool skipExtents = groupOpen || (kind >= 30 && kind != kClip) || (gOut.clipSeen && kind != kClip) ||
                       kind == kComposite || kind == kClosedPath || kind == kOpenPath || kind == kClipPath ||
                       kind == kTiledPath;
    if (!skipExtents) {
      // The pen width is added on each side to take in thick outlines. Bitmaps get one more unit,
      // matching the inclusive edges in WriteBitmap.
      int32_t p = s->framePenWidth;
      int32_t extra = (kind == kBitmap || kind == kVbm) ? 1 : 0;
      Grow(s->left - p, s->top - p, s->right + p + extra, s->bottom + p + extra);
    }
    if (kind == kClosedPath || kind == kOpenPath || kind == kClipPath || kind == kTiledPath) {
      // The group is already on the stack here, so a size of 1 with the other stack empty marks
      // the outermost one.
      if (gGeo.paths.size() == 1 && gGeo.composites.empty()) Grow(s->left, s->top, s->right, s->bottom);
      if (int16_t st = WriteWmfSymbolList(s->child)) return st;
      // The outline is complete only now that the children have added their points.
      if (gOut.collecting && !gGeo.paths.empty() && gGeo.paths.back().symbol->kind == kClosedPath) {
        if (int16_t st = WriteCollectedPolygon(gGeo.paths.back().symbol)) return st;
        gOut.collecting = false;
        gOut.collector = nullptr;
      }
      if (!gGeo.paths.empty()) gGeo.paths.pop_back();
    } else if (kind == kComposite) {
      if (gGeo.composites.size() == 1 && gGeo.paths.empty()) Grow(s->left, s->top, s->right, s->bottom);
      if (int16_t st = WriteWmfSymbolList(s->child)) return st;
      if (!gGeo.composites.empty()) gGeo.composites.pop_back();
    }
  }
  return 0;
}

}  // namespace wmfconv
