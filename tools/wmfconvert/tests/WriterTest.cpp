// The WMF writer, the PICT writer and the geometry they share, and round
// trips through both directions.
#include <gtest/gtest.h>

#include "Bmp.h"
#include "Geometry.h"
#include "PictWriter.h"
#include "TestUtil.h"
#include "WmfWriter.h"

using namespace wmfconv;
using namespace wmftest;

namespace {

Bytes ToWmf(ConvSymbol* list, ConvOptions* o = nullptr, int16_t* status = nullptr) {
  gConv.options = o;
  ConvFileRef ref = EmptyMemoryRef();
  ConvStream* s = StreamOpen(&ref, "wbm");
  int16_t st = ConvertSymbolsToWmf(s, list);
  StreamClose(s);
  gConv.options = nullptr;
  if (status) *status = st;
  return RefBytes(ref);
}

Bytes ToPict(ConvSymbol* list, ConvOptions* o = nullptr, int16_t* status = nullptr) {
  gConv.options = o;
  ConvFileRef ref = EmptyMemoryRef();
  ConvStream* s = StreamOpen(&ref, "wbm");
  int16_t st = WritePict(s, list);
  StreamClose(s);
  gConv.options = nullptr;
  if (status) *status = st;
  return RefBytes(ref);
}

std::vector<uint16_t> Functions(const Bytes& m) {
  std::vector<uint16_t> f;
  for (const WmfRecord& r : Records(m)) f.push_back(r.function);
  return f;
}

size_t CountOf(const std::vector<uint16_t>& f, uint16_t fn) { return size_t(std::count(f.begin(), f.end(), fn)); }

// A standalone symbol list (owned by the test).
struct List {
  std::vector<ConvSymbol*> items;
  ConvSymbol* Add(uint8_t kind) {
    auto* s = new ConvSymbol;
    std::memset(s, 0, sizeof *s);
    s->kind = kind;
    s->resX = s->resY = 72;
    if (!items.empty()) items.back()->next = s;
    items.push_back(s);
    return s;
  }
  ConvSymbol* head() { return items.empty() ? nullptr : items.front(); }
  ~List() { FreeSymbols(head()); }
};

void Box(ConvSymbol* s, int l, int t, int r, int b) {
  s->left = l;
  s->top = t;
  s->right = r;
  s->bottom = b;
  s->anchorX = int16_t(l);
  s->anchorY = int16_t(t);
  Set<int32_t>(s, off::kShapeLeft, l);
  Set<int32_t>(s, off::kShapeTop, t);
  Set<int32_t>(s, off::kShapeRight, r);
  Set<int32_t>(s, off::kShapeBottom, b);
}

}  // namespace

TEST(WmfWriter, PrologueEpilogueAndHeaderPatches) {
  Pict p(2, 0, 0, 50, 80);
  p.Op(0x07).Pt(1, 1).Op(0x31).Rect(10, 10, 20, 30).End();
  ReadPict r(p.b);
  Bytes m = ToWmf(r.head);
  ASSERT_GE(m.size(), 40u);
  EXPECT_EQ(LE32(m, 0), 0x9AC6CDD7u);
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= LE16(m, size_t(i) * 2);
  EXPECT_EQ(LE16(m, 20), sum);
  EXPECT_EQ(LE16(m, 14), 72);                       // units per inch without options
  EXPECT_EQ(LE32(m, 22 + 6), (m.size() - 22) / 2);  // words without the placeable header
  EXPECT_EQ(LE16(m, 22 + 10), 6);                   // object count
  auto recs = Records(m);
  ASSERT_FALSE(recs.empty());
  uint32_t largest = 0;
  for (auto& rec : recs) largest = std::max(largest, rec.words);
  EXPECT_EQ(LE32(m, 22 + 12), largest);
  EXPECT_GE(largest, 28u);
  EXPECT_EQ(recs.back().function, 0);
  // The window records were patched with the extents of the rectangle.
  EXPECT_EQ(recs[0].function, 0x020B);
  EXPECT_EQ(int16_t(LE16(m, recs[0].offset + 6)), 10);  // y = top
  EXPECT_EQ(int16_t(LE16(m, recs[0].offset + 8)), 10);  // x = left
  EXPECT_EQ(recs[1].function, 0x020C);
  EXPECT_EQ(int16_t(LE16(m, recs[1].offset + 6)), 10);  // height
  EXPECT_EQ(int16_t(LE16(m, recs[1].offset + 8)), 20);  // width
  auto f = Functions(m);
  EXPECT_EQ(CountOf(f, 0x02FA), 2u + 1u);  // two default pens, one for the no-pen rectangle
  EXPECT_EQ(CountOf(f, 0x041B), 1u);
  EXPECT_EQ(CountOf(f, 0x01F0), 6u + 2u);  // epilogue deletes 6; pen and brush replaced once each
}

// A RestoreDC of the epilogue that writes nothing: the six DeleteObject
// records, the end record and the header patches still follow, and the
// conversion answers the failure.
TEST(WmfWriter, AFailedReleaseStillEndsTheFile) {
  Pict p(2, 0, 0, 50, 80);
  p.Op(0x07).Pt(1, 1).Op(0x31).Rect(10, 10, 20, 30).End();
  ReadPict r(p.b);
  const Bytes whole = ToWmf(r.head);
  size_t restore = 0;
  for (const WmfRecord& rec : Records(whole))
    if (rec.function == 0x0127) restore = rec.offset;
  ASSERT_GT(restore, 0u);
  ReadPict again(p.b);
  ConvFileRef ref = EmptyMemoryRef();
  ConvStream* s = StreamOpen(&ref, "wbm");
  ASSERT_NE(s, nullptr);
  StreamFailWriteAt(s, int64_t(restore));
  const int16_t status = ConvertSymbolsToWmf(s, again.head);
  StreamClose(s);
  const Bytes m = RefBytes(ref);
  EXPECT_EQ(status, kWriteFailed);
  // The whole file less the RestoreDC record's 8 bytes, ending as it does.
  ASSERT_EQ(m.size(), whole.size() - 8);
  const auto f = Functions(m);
  ASSERT_GE(f.size(), 7u);
  for (size_t i = f.size() - 7; i + 1 < f.size(); ++i) EXPECT_EQ(f[i], 0x01F0) << i;
  EXPECT_EQ(f.back(), 0);
  EXPECT_EQ(LE32(m, 22 + 6), (m.size() - 22) / 2);
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= LE16(m, size_t(i) * 2);
  EXPECT_EQ(LE16(m, 20), sum);
}

TEST(WmfWriter, WithoutPlaceableHeaderAndEmptyList) {
  ConvOptions o{};
  o.flags = kFlagNoPlaceable;
  gConv.boundsLeft = 0;
  gConv.boundsTop = 0;
  gConv.boundsRight = 101;
  gConv.boundsBottom = -51;
  Bytes m = ToWmf(nullptr, &o);
  EXPECT_EQ(LE16(m, 0), 1);
  EXPECT_EQ(LE32(m, 6), m.size() / 2);
  auto recs = Records(m);
  EXPECT_EQ(int16_t(LE16(m, recs[1].offset + 8)), 101);
  // With the placeable header a negative bottom is written as its absolute value.
  Bytes withHeader = ToWmf(nullptr);
  EXPECT_EQ(int16_t(LE16(withHeader, 12)), 51);
}

TEST(WmfWriter, PensAreWrittenOncePatternBrushesEachTime) {
  List l;
  for (int i = 0; i < 2; ++i) {
    ConvSymbol* s = l.Add(kRectangle);
    Box(s, 0, 0, 10, 10);
    s->penColour = 0x01000000;  // beyond a colour: written as 0 plus the palette flag
    s->fillStyle = 16;
    uint8_t pat[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    s->block = MakePatternBitmap(pat);
  }
  Bytes m = ToWmf(l.head());
  auto f = Functions(m);
  EXPECT_EQ(CountOf(f, 0x02FA), 2u + 1u);
  EXPECT_EQ(CountOf(f, 0x0142), 2u);
  bool found = false;
  for (auto& rec : Records(m))
    if (rec.function == 0x02FA && LE32(m, rec.offset + 12) == 0x02000000u) found = true;
  EXPECT_TRUE(found);
}

TEST(WmfWriter, RotatedShapesBecomePolygons) {
  List l;
  ConvSymbol* a = l.Add(kRectangle);
  Box(a, 0, 0, 10, 20);
  a->angle = 900;
  a->fillStyle = 64;
  ConvSymbol* b = l.Add(kRectangle);
  Box(b, 0, 0, 10, 20);
  b->angle = 450;
  b->fillStyle = 64;
  Bytes m = ToWmf(l.head());
  auto recs = Records(m);
  size_t rects = 0, polys = 0;
  for (auto& rec : recs) {
    if (rec.function == 0x041B) {
      ++rects;
      // rotated by 90 degrees: the box is 20 wide and 10 high
      int16_t bottom = int16_t(LE16(m, rec.offset + 6)), right = int16_t(LE16(m, rec.offset + 8));
      int16_t top = int16_t(LE16(m, rec.offset + 10)), left = int16_t(LE16(m, rec.offset + 12));
      EXPECT_EQ(right - left, 20);
      EXPECT_EQ(bottom - top, 10);
    }
    if (rec.function == 0x0324) {
      ++polys;
      EXPECT_EQ(LE16(m, rec.offset + 6), 5);
    }
  }
  EXPECT_EQ(rects, 1u);
  EXPECT_EQ(polys, 1u);
}

TEST(WmfWriter, LabelsFontsAndPadding) {
  Pict p(2);
  p.Op(0x0D).W16(12).Op(0x28).Pt(30, 10).U8(3).Raw({'A', 'b', 'c'}).End();  // odd count: no pad
  ReadPict r(p.b);
  Bytes m = ToWmf(r.head);
  bool text = false, font = false;
  for (auto& rec : Records(m)) {
    if (rec.function == 0x0521) {
      text = true;
      EXPECT_EQ(LE16(m, rec.offset + 6), 3);
      EXPECT_EQ(m[rec.offset + 8 + 3], 0xFF);  // an odd text is padded with 0xFF
    }
    if (rec.function == 0x02FB && int16_t(LE16(m, rec.offset + 6)) == -12) {
      font = true;
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[rec.offset + 6 + 18])), "system");
      EXPECT_EQ(m[rec.offset + 6 + 10 + 3], 0xFF);  // character set without outline fonts
    }
  }
  EXPECT_TRUE(text);
  EXPECT_TRUE(font);
  // The label's box for the extents: "Ab" at size 12 is 5 x (2 + 0) = 10 wide.
  List l;
  ConvSymbol* s = l.Add(kLabel);
  s->left = s->right = s->anchorX = 100;
  s->top = s->bottom = s->anchorY = 50;
  Set<HGLOBAL>(s, off::kText, CopyTextBlock("Ab", 2));
  Set<int16_t>(s, off::kTextLength, 2);
  Set<int16_t>(s, off::kTextSize, 12);
  ConvOptions o{};
  o.flags = kFlagNoPlaceable;
  Bytes m2 = ToWmf(l.head(), &o);
  auto recs = Records(m2);
  EXPECT_EQ(int16_t(LE16(m2, recs[1].offset + 8)), 10);  // window width = extents width
  // Aligned at the bottom: the box spans the text height on both sides of the anchor.
  Set<uint8_t>(s, off::kAlign, 8);
  Set<HGLOBAL>(s, off::kText, CopyTextBlock("Ab", 2));
  s->left = s->right = 100;
  s->top = s->bottom = 50;
  Bytes m3 = ToWmf(l.head(), &o);
  auto recs3 = Records(m3);
  EXPECT_EQ(int16_t(LE16(m3, recs3[0].offset + 6)), 50 - 12);  // window origin y = top
  EXPECT_EQ(int16_t(LE16(m3, recs3[1].offset + 6)), 24);       // window height
  // The vertical part of the alignment: top (0 to 2), centre (4 to 6), bottom (8 to 10).
  const struct {
    uint8_t align;
    int16_t originY, height;
  } rows[] = {{0, 50, 12}, {2, 50, 12}, {4, 44, 12}, {5, 44, 12}, {6, 44, 12}, {10, 38, 24}};
  for (const auto& row : rows) {
    Set<uint8_t>(s, off::kAlign, row.align);
    Set<HGLOBAL>(s, off::kText, CopyTextBlock("Ab", 2));
    s->left = s->right = 100;
    s->top = s->bottom = 50;
    Bytes mr = ToWmf(l.head(), &o);
    auto rr = Records(mr);
    EXPECT_EQ(int16_t(LE16(mr, rr[0].offset + 6)), row.originY) << int(row.align);
    EXPECT_EQ(int16_t(LE16(mr, rr[1].offset + 6)), row.height) << int(row.align);
  }
}

TEST(WmfWriter, BitmapsCarryTheirPalette) {
  Pict p(2);
  p.Op(0x98);
  p.W16(8 | 0x8000).Rect(0, 0, 1, 8).W16(0).W16(0).W32(0).W32(0x480000).W32(0x480000);
  p.W16(0).W16(8).W16(1).W16(8).W32(0).W32(0).W32(0);
  p.W32(0).W16(0).W16(1).W16(0).W16(0).W16(0).W16(0).W16(1).W16(0xFFFF).W16(0xFFFF).W16(0xFFFF);
  p.Rect(0, 0, 1, 8).Rect(0, 0, 1, 8).W16(0);
  p.U8(2).U8(0xF9).U8(1).End();  // one packed row of eight 1s, odd total: pad
  ReadPict r(p.b);
  ASSERT_EQ(r.Of(kBitmap).size(), 1u);
  ConvSymbol* bitmap = r.Of(kBitmap)[0];
  ASSERT_EQ(+bitmap->left, 0);
  ASSERT_EQ(+bitmap->top, 0);
  ASSERT_EQ(+bitmap->right, 8);
  ASSERT_EQ(+bitmap->bottom, 1);
  bitmap->framePenWidth = 3;
  Bytes m = ToWmf(r.head);
  // The window is the box widened by the pen on every side, and for a bitmap
  // one unit more to the right and bottom: origin (-3, -3), 8 + 6 + 1 by 1 + 6 + 1.
  auto windowRecs = Records(m);
  ASSERT_GE(windowRecs.size(), 2u);
  ASSERT_EQ(windowRecs[0].function, 0x020B);
  ASSERT_EQ(windowRecs[1].function, 0x020C);
  EXPECT_EQ(int16_t(LE16(m, windowRecs[0].offset + 6)), -3);  // y = top
  EXPECT_EQ(int16_t(LE16(m, windowRecs[0].offset + 8)), -3);  // x = left
  EXPECT_EQ(int16_t(LE16(m, windowRecs[1].offset + 8)), 15);  // width
  EXPECT_EQ(int16_t(LE16(m, windowRecs[1].offset + 6)), 8);   // height
  auto f = Functions(m);
  auto at = std::find(f.begin(), f.end(), 0x00F7);
  ASSERT_NE(at, f.end());
  const std::vector<uint16_t> want = {0x00F7, 0x0234, 0x0035, 0x0107, 0x0F43, 0x0127, 0x01F0};
  EXPECT_TRUE(std::equal(want.begin(), want.end(), at));
  EXPECT_EQ(LE16(m, 22 + 10), 7);  // object count with the palette
  for (auto& rec : Records(m))
    if (rec.function == 0x00F7) EXPECT_EQ(LE16(m, rec.offset + 8), 256);
}

TEST(Geometry, FlatteningCounts) {
  ConvSymbol s{};
  Box(&s, 0, 0, 100, 50);
  s.kind = kEllipse;
  ASSERT_EQ(OvalToPolygon(&s), 0);
  EXPECT_EQ(s.kind, kClosedPolygon);
  EXPECT_EQ(Get<int16_t>(&s, off::kPointCount), 51);
  auto pts = SymbolPoints(&s);
  EXPECT_EQ(pts[0].y, 0);
  EXPECT_EQ(pts[25].y, 50);
  FreeBlock(Get<HGLOBAL>(&s, off::kPoints));

  // Quarter arc from (R, cy) to (cx, T): y falls by the step and ends at (cx, T).
  ConvSymbol a{};
  Set<int32_t>(&a, off::kArcLeft, 0);
  Set<int32_t>(&a, off::kArcTop, 0);
  Set<int32_t>(&a, off::kArcRight, 100);
  Set<int32_t>(&a, off::kArcBottom, 100);
  Set<int16_t>(&a, off::kArcStartX, 100);
  Set<int16_t>(&a, off::kArcStartY, 50);
  Set<int16_t>(&a, off::kArcEndX, 50);
  Set<int16_t>(&a, off::kArcEndY, 0);
  ASSERT_EQ(ArcToPoints(&a), 0);
  pts = SymbolPoints(&a);
  ASSERT_GE(pts.size(), 3u);
  EXPECT_EQ(pts.front().x, 100);
  EXPECT_EQ(pts.back().x, 50);
  EXPECT_EQ(pts.back().y, 0);
  for (size_t i = 1; i + 1 < pts.size(); ++i) EXPECT_EQ(pts[i - 1].y - pts[i].y, 5) << i;
  FreeBlock(Get<HGLOBAL>(&a, off::kPoints));

  // An arc starting on the centre cannot be walked.
  ConvSymbol c{};
  Set<int32_t>(&c, off::kArcRight, 100);
  Set<int32_t>(&c, off::kArcBottom, 100);
  Set<int16_t>(&c, off::kArcEndX, 50);
  Set<int16_t>(&c, off::kArcStartX, 50);
  Set<int16_t>(&c, off::kArcStartY, 50);
  EXPECT_EQ(ArcToPoints(&c), kNotPict);

  // Bézier on a horizontal line: the minimum of 4 points.
  ConvSymbol b{};
  SetSymbolPoints(&b, NewPointBlock({{0, 0}, {10, 0}, {20, 0}, {30, 0}}), 4);
  ASSERT_EQ(FlattenBezier(&b), 0);
  EXPECT_EQ(Get<int16_t>(&b, off::kPointCount), 4);
  pts = SymbolPoints(&b);
  EXPECT_EQ(pts[1].x, 10);
  FreeBlock(Get<HGLOBAL>(&b, off::kPoints));

  // An arch (0,10) (0,100) (90,100) (90,10): min(90, 180) / 10 gives 9
  // points, symmetric about x = 45, highest in the middle at 10 + 0.75 x 90.
  ConvSymbol arch{};
  SetSymbolPoints(&arch, NewPointBlock({{0, 10}, {0, 100}, {90, 100}, {90, 10}}), 4);
  ASSERT_EQ(FlattenBezier(&arch), 0);
  pts = SymbolPoints(&arch);
  ASSERT_EQ(pts.size(), 9u);
  EXPECT_EQ(pts[4].x, 45);
  EXPECT_EQ(pts[4].y, 77);
  EXPECT_EQ(pts[8].x, 90);
  EXPECT_EQ(pts[8].y, 10);
  for (size_t i = 1; i < 8; ++i) {
    EXPECT_NEAR(pts[i].x + pts[8 - i].x, 90, 1) << i;
    EXPECT_NEAR(pts[i].y, pts[8 - i].y, 1) << i;
    EXPECT_GT(pts[i].y, 10) << i;
  }
  FreeBlock(Get<HGLOBAL>(&arch, off::kPoints));

  // A parabola on a vertical line keeps its three points; a real one gets more.
  ConvSymbol q{};
  Set<int16_t>(&q, 68, 5);
  Set<int16_t>(&q, 70, 0);
  Set<int16_t>(&q, 72, 5);
  Set<int16_t>(&q, 74, 10);
  Set<int16_t>(&q, 76, 5);
  Set<int16_t>(&q, 78, 20);
  ASSERT_EQ(FlattenParabola(&q), 0);
  EXPECT_EQ(Get<int16_t>(&q, off::kPointCount), 3);
  FreeBlock(Get<HGLOBAL>(&q, off::kPoints));
  ConvSymbol u{};
  Set<int16_t>(&u, 68, 0);
  Set<int16_t>(&u, 70, 100);
  Set<int16_t>(&u, 72, 50);
  Set<int16_t>(&u, 74, 0);
  Set<int16_t>(&u, 76, 100);
  Set<int16_t>(&u, 78, 100);
  ASSERT_EQ(FlattenParabola(&u), 0);
  EXPECT_EQ(Get<int16_t>(&u, off::kPointCount), 11);  // clamp(100 / 10, 4, 20) + 1
  pts = SymbolPoints(&u);
  EXPECT_EQ(pts.back().x, 100);
  EXPECT_EQ(pts[5].y, 0);  // the vertex
  FreeBlock(Get<HGLOBAL>(&u, off::kPoints));
}

TEST(Geometry, OrientationMirror) {
  ResetGeometry();
  gGeo.targetOrientation = 0;
  gGeo.sourceOrientation = 1;
  gGeo.minY = -1000;
  gGeo.maxY = 0;
  ConvSymbol s{};
  int32_t x = 5, y = -1000;
  TransformPoint(&x, &y, &s);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
  gGeo.sourceOrientation = 3;
  gGeo.minX = 0;
  gGeo.maxX = 100;
  x = 10;
  y = 7;
  TransformPoint(&x, &y, &s);
  EXPECT_EQ(x, 90);
  EXPECT_EQ(y, 7);
  gGeo.targetOrientation = -1;
}

TEST(PictWriter, RectanglesFontsAndPolygons) {
  Wmf m(false);
  m.Rec(0x02FA, {5, 1, 1, 0, 0});           // null pen
  m.Rec(0x02FC, {0, 0x00FF, 0, 0});         // solid red brush
  m.Rec(0x012D, {0});
  m.Rec(0x012D, {1});
  m.Rec(0x041B, {20, 30, 10, 10});
  m.Rec(0x02FB, {12, 0, 0, 0, 400, 0, 0, 0, 0, 'C' | 'o' << 8, 'u' | 'r' << 8, 'i' | 'e' << 8, 'r', 0, 0, 0, 0,
                 0, 0, 0, 0, 0, 0, 0, 0});
  m.Rec(0x012D, {2});
  m.Rec(0x0521, {2, 'h' | 'i' << 8, 40, 10});
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  ConvOptions o{};
  o.flags = kFlagNoPreamble;
  int16_t st = 1;
  Bytes pict = ToPict(r.head, &o, &st);
  ASSERT_EQ(st, 0);
  auto find = [&](const Bytes& seq) {
    return std::search(pict.begin(), pict.end(), seq.begin(), seq.end()) != pict.end();
  };
  EXPECT_TRUE(find({0x00, 0x1B, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));      // RGBBkColor red
  EXPECT_TRUE(find({0x00, 0x09, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x31}));      // PnPat 0, paintRect
  // no frame after the paint without a pen: the next symbol's PnMode follows
  EXPECT_TRUE(find({0x00, 0x31, 0, 10, 0, 10, 0, 20, 0, 30, 0x00, 0x08}));
  EXPECT_TRUE(find({0x00, 0x2C, 0x00, 0x0A, 0x00, 0x16, 0x07, 'c', 'o', 'u', 'r', 'i', 'e', 'r'}));  // id 22
  EXPECT_TRUE(find({0x00, 0x28}));
  // The frame and header were patched at the end.
  EXPECT_EQ(BE16(pict, 0), pict.size());
  EXPECT_EQ(BE16(pict, 10), 0x0011);
  // Behind the 512-byte preamble the size counts the picture alone.
  ConvOptions withPreamble{};
  Bytes file = ToPict(r.head, &withPreamble, &st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(file.size(), 512u);
  EXPECT_EQ(BE16(file, 512), file.size() - 512);
  // A font name is compared whole, without regard to case: a longer name that
  // merely starts with a row's name is another font.
  const struct {
    const char* name;
    int16_t id;
    const char* written;
  } fonts[] = {{"Times New Roman", 140, "Times New Roman"},
               {"courier new", 141, "Courier New"},
               {"Courier", 22, "courier"},
               {"HELV", 21, "helvetica"},
               {"Tms Rmn", 20, "times"},
               {"Arial", 139, "Arial"}};
  for (const auto& f : fonts) {
    const char* written = nullptr;
    EXPECT_EQ(PictFontId(f.name, &written), f.id) << f.name;
    EXPECT_STREQ(written, f.written) << f.name;
  }
  const char* written = nullptr;
  int16_t neue = PictFontId("Helvetica Neue", &written);
  EXPECT_GE(neue, 256);
  EXPECT_STREQ(written, "Helvetica Neue");
  EXPECT_EQ(PictFontId("HELVETICA NEUE", &written), neue);
}

// Behind a placeable header the picture is scaled by the window extent over
// the header's box (times units per inch over 72): a window twice the box
// halves every coordinate.
TEST(PictWriter, PlaceableScaleIsWindowOverBox) {
  const struct {
    uint16_t upi, ext;
    Bytes rect;  // paintRect: top, left, bottom, right
  } rows[] = {{72, 1000, {0x00, 0x31, 0, 10, 0, 10, 0, 20, 0, 30}},
              {72, 2000, {0x00, 0x31, 0, 5, 0, 5, 0, 10, 0, 15}},
              {144, 1000, {0x00, 0x31, 0, 5, 0, 5, 0, 10, 0, 15}}};
  for (const auto& row : rows) {
    Wmf m(true, 0, 0, 1000, 1000, row.upi);
    m.Rec(0x020C, {row.ext, row.ext});  // SetWindowExt
    m.Rec(0x02FA, {5, 1, 1, 0, 0});     // null pen
    m.Rec(0x02FC, {0, 0x00FF, 0, 0});   // solid red brush
    m.Rec(0x012D, {0});
    m.Rec(0x012D, {1});
    m.Rec(0x041B, {20, 30, 10, 10});
    m.End();
    ReadWmf r(m.b);
    ASSERT_EQ(r.status, 0);
    ConvOptions o{};
    o.flags = kFlagNoPreamble;
    int16_t st = 1;
    Bytes pict = ToPict(r.head, &o, &st);
    ASSERT_EQ(st, 0);
    EXPECT_NE(std::search(pict.begin(), pict.end(), row.rect.begin(), row.rect.end()), pict.end())
        << row.upi << " " << row.ext;
  }
}

// A pattern fill's block is either a pattern bitmap or the eight pattern
// bytes themselves; a shorter block gives the all-set pattern.
TEST(PictWriter, PatternBlocksOfEightBytesAreThePattern) {
  const uint8_t pat[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  const struct {
    size_t size;
    bool own;
  } rows[] = {{8, true}, {9, true}, {7, false}};
  for (const auto& row : rows) {
    // Rectangles and pies of fill style 0x10 (the first pattern style) alike;
    // pies also of 0x80, the first of the second pattern range.
    const struct {
      uint8_t kind, style;
    } shapes[] = {{kRectangle, 0x10}, {kPie, 0x10}, {kPie, 0x80}};
    for (const auto& shape : shapes) {
      const uint8_t kind = shape.kind;
      List l;
      ConvSymbol* s = l.Add(kind);
      Box(s, 10, 10, 30, 20);
      s->fillStyle = shape.style;
      s->block = GlobalAlloc(GHND, row.size);
      std::memcpy(GlobalLock(s->block), pat, std::min<size_t>(row.size, 8));
      GlobalUnlock(s->block);
      ConvOptions o{};
      o.flags = kFlagNoPreamble;
      int16_t st = 1;
      Bytes pict = ToPict(l.head(), &o, &st);
      ASSERT_EQ(st, 0) << row.size;
      Bytes expected = {0x00, 0x09};
      for (uint8_t b : pat) expected.push_back(row.own ? b : 0xFF);
      EXPECT_NE(std::search(pict.begin(), pict.end(), expected.begin(), expected.end()), pict.end())
          << row.size << " kind " << int(kind) << " style " << int(shape.style);
    }
  }
}

TEST(PictWriter, HatchedFillsBecomePatterns) {
  Wmf m(false);
  m.Rec(0x02FC, {2, 0x00FF, 0, 3});  // hatched brush, hatch 3
  m.Rec(0x012D, {0});
  m.Rec(0x041B, {20, 30, 10, 10});
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  ConvOptions o{};
  o.flags = kFlagNoPreamble;
  Bytes pict = ToPict(r.head, &o);
  const Bytes seq = {0x00, 0x09, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0x00, 0x31};
  EXPECT_NE(std::search(pict.begin(), pict.end(), seq.begin(), seq.end()), pict.end());
}

// Hatches are the fill styles 0xC0 to 0xCF; a polygon takes its pattern from
// style 16 alone. Polygons and pies paint every other fill solid (background
// colour, all-clear pen pattern); a round rectangle of another style is only
// sized, never painted.
TEST(PictWriter, FillStylesChooseHatchPatternOrSolid) {
  const Bytes hatch3 = {0x00, 0x09, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77};
  const Bytes clear = {0x00, 0x09, 0, 0, 0, 0, 0, 0, 0, 0};
  const Bytes unset = {0x00, 0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // a pattern without a block
  const struct {
    uint8_t kind, style;
    const Bytes* pen;  // the pen pattern before the paint; null: no paint at all
    uint16_t paint;
  } rows[] = {{kClosedPolygon, 0xC3, &hatch3, 0x71}, {kClosedPolygon, 0xD3, &clear, 0x71},
              {kClosedPolygon, 0x13, &clear, 0x71},  {kClosedPolygon, 0x10, &unset, 0x71},
              {kPie, 0xC3, &hatch3, 0x61},           {kPie, 0xD3, &clear, 0x61},
              {kRoundRect, 0xC3, &hatch3, 0x41},     {kRoundRect, 0x10, &unset, 0x41},
              {kRoundRect, 0x40, &clear, 0x41},      {kRoundRect, 0xD3, nullptr, 0x41}};
  for (const auto& row : rows) {
    List l;
    ConvSymbol* s = l.Add(row.kind);
    Box(s, 10, 10, 30, 20);
    if (row.kind == kClosedPolygon) SetSymbolPoints(s, NewPointBlock({{10, 10}, {30, 10}, {30, 20}}), 3);
    s->fillStyle = row.style;
    s->fillColour = 0x0000FF;
    gWmf = WmfState{};
    ConvOptions o{};
    o.flags = kFlagNoPreamble;
    int16_t st = 1;
    Bytes pict = ToPict(l.head(), &o, &st);
    ASSERT_EQ(st, 0);
    const auto has = [&](const Bytes& seq) {
      return std::search(pict.begin(), pict.end(), seq.begin(), seq.end()) != pict.end();
    };
    if (!row.pen) {
      EXPECT_FALSE(has({0x00, 0x0B})) << "no OvSize for style " << int(row.style);
      EXPECT_FALSE(has(hatch3));
      continue;
    }
    Bytes seq = *row.pen;
    if (row.kind == kRoundRect) {
      seq.insert(seq.end(), {0x00, 0x0B});  // OvSize comes between the pattern and the paint
    } else {
      seq.push_back(uint8_t(row.paint >> 8));
      seq.push_back(uint8_t(row.paint));
    }
    EXPECT_TRUE(has(seq)) << "kind " << int(row.kind) << " style " << int(row.style);
  }
}

TEST(PictWriter, OpenPolygonOfOnePoint) {
  List l;
  ConvSymbol* s = l.Add(kOpenPolygon);
  SetSymbolPoints(s, NewPointBlock({{3, 4}, {3, 4}, {3, 4}}), 3);
  s->style = 0;
  gWmf = WmfState{};
  ConvOptions o{};
  o.flags = kFlagNoPreamble;
  Bytes pict = ToPict(l.head(), &o);
  const Bytes seq = {0x00, 0x70, 0x00, 0x0E};
  EXPECT_NE(std::search(pict.begin(), pict.end(), seq.begin(), seq.end()), pict.end());
}

TEST(PictWriter, TwentyFourBitImagesUseDirectBits) {
  Bytes dib(40, 0);
  BmpInfoHeader i;
  i.width = 3;
  i.height = 1;
  i.bits = 24;
  PutInfoHeader(dib.data(), i);
  dib.insert(dib.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0});
  std::vector<uint16_t> p = {0x20, 0xCC, 0, 1, 3, 0, 0, 1, 3, 0, 0};
  for (size_t k = 0; k < dib.size(); k += 2) p.push_back(uint16_t(dib[k] | dib[k + 1] << 8));
  Wmf m(false);
  m.Rec(0x0F43, p);
  m.End();
  ReadWmf r(m.b);
  ASSERT_EQ(r.status, 0);
  ConvOptions o{};
  o.flags = kFlagNoPreamble;
  Bytes pict = ToPict(r.head, &o);
  const Bytes seq = {0x00, 0x9A, 0x00, 0x00, 0x00, 0xFF, 0x80, 0x10};  // row bytes 16
  EXPECT_NE(std::search(pict.begin(), pict.end(), seq.begin(), seq.end()), pict.end());
}

// A bitmap drawn from the upper rows of its image: the pixel map's bounds
// end at the source rectangle's bottom and as many rows follow, so that a
// reader takes exactly the rows written and the next opcode after them.
TEST(PictWriter, PixelMapBoundsEndAtTheSourceBottom) {
  const struct {
    int16_t rows, sourceTop, sourceRows;
  } cases[] = {{2, 0, 1}, {3, 0, 3}, {4, 0, 2}, {4, 1, 2}};
  for (const auto& c : cases) {
    Bytes dib(40, 0);
    BmpInfoHeader i;
    i.width = 8;
    i.height = c.rows;
    i.bits = 1;
    PutInfoHeader(dib.data(), i);
    dib.insert(dib.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});  // black, white
    for (int r = 0; r < c.rows; ++r) dib.insert(dib.end(), {uint8_t(0x11 * (r + 1)), 0, 0, 0});
    std::vector<uint16_t> p = {0x20, 0xCC, 0, uint16_t(c.sourceRows), 8, uint16_t(c.sourceTop), 0,
                               uint16_t(c.sourceRows), 8, 5, 7};
    for (size_t k = 0; k < dib.size(); k += 2) p.push_back(uint16_t(dib[k] | dib[k + 1] << 8));
    Wmf m(false);
    m.Rec(0x0F43, p);
    m.Rec(0x02FA, {0, 1, 1, 0, 0});  // solid pen
    m.Rec(0x012D, {0});
    m.Rec(0x041B, {90, 80, 40, 30});  // Rectangle: bottom, right, top, left
    m.End();
    ReadWmf r(m.b);
    ASSERT_EQ(r.status, 0);
    ConvOptions o{};
    o.flags = kFlagNoPreamble;
    ReadPict back(ToPict(r.head, &o), &o);
    auto bitmaps = back.Of(kBitmap);
    ASSERT_EQ(bitmaps.size(), 1u) << c.rows;
    EXPECT_EQ(Get<int16_t>(bitmaps[0], off::kRows), c.sourceRows) << c.rows;
    EXPECT_EQ(Get<int32_t>(bitmaps[0], off::kSrcBottom), c.sourceRows) << c.rows;
    // The shape after the image is read as the shape it is.
    auto rects = back.Of(kRectangle);
    ASSERT_EQ(rects.size(), 1u) << c.rows;
    EXPECT_EQ(+rects[0]->left, 30) << c.rows;
    EXPECT_EQ(+rects[0]->bottom, 90) << c.rows;
  }
}

TEST(RoundTrip, PictToWmfToPictKeepsKindsAndBoxes) {
  Pict p(2, 0, 0, 200, 300);
  p.Op(0x07).Pt(1, 1);
  p.Op(0x31).Rect(10, 20, 60, 120);                                    // painted rectangle
  p.Op(0x51).Rect(70, 20, 120, 120);                                   // painted oval
  p.Op(0x20).Pt(150, 10).Pt(190, 290);                                 // line
  p.Op(0x71).W16(10 + 4 * 3).Rect(130, 150, 190, 250).Pt(130, 150).Pt(190, 250).Pt(190, 150);
  p.End();
  ConvOptions o{};
  o.flags = kFlagNoPreamble;
  ReadPict first(p.b);
  Bytes wmf = ToWmf(first.head);
  ReadWmf second(wmf);
  ASSERT_EQ(second.status, 0);
  Bytes back = ToPict(second.head, &o);
  ReadPict third(back);
  EXPECT_EQ(third.Of(kRectangle).size(), 1u);
  EXPECT_EQ(third.Of(kEllipse).size(), 1u);
  EXPECT_EQ(third.Of(kLine).size(), 1u);
  EXPECT_EQ(third.Of(kClosedPolygon).size(), 1u);
  auto r0 = first.Of(kRectangle)[0], r1 = third.Of(kRectangle)[0];
  EXPECT_EQ(+r1->left, +r0->left);
  EXPECT_EQ(+r1->top, +r0->top);
  EXPECT_EQ(+r1->right, +r0->right);
  EXPECT_EQ(+r1->bottom, +r0->bottom);
  EXPECT_EQ(r1->fillColour, r0->fillColour);
  auto o0 = first.Of(kEllipse)[0], o1 = third.Of(kEllipse)[0];
  EXPECT_EQ(+o1->left, +o0->left);
  EXPECT_EQ(+o1->bottom, +o0->bottom);
  auto l0 = first.Of(kLine)[0], l1 = third.Of(kLine)[0];
  EXPECT_EQ(Get<uint32_t>(l1, off::kLineStart), Get<uint32_t>(l0, off::kLineStart));
  EXPECT_EQ(Get<uint32_t>(l1, off::kLineEnd), Get<uint32_t>(l0, off::kLineEnd));
  auto p0 = first.Of(kClosedPolygon)[0], p1 = third.Of(kClosedPolygon)[0];
  EXPECT_EQ(+p1->left, +p0->left);
  EXPECT_EQ(+p1->right, +p0->right);
}
