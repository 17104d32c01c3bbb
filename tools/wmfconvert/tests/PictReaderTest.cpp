// The PICT reader opcode family by opcode family, on hand-made pictures.
#include <gtest/gtest.h>

#include <cstring>

#include "Bmp.h"
#include "Geometry.h"
#include "TestUtil.h"
#include "Win32GlobalMemory.h"

using namespace wmfconv;
using namespace wmftest;

namespace {

Bytes Preamble(const Bytes& pict) {
  Bytes b(512, 0);
  b.insert(b.end(), pict.begin(), pict.end());
  return b;
}

uint32_t Packed(int16_t x, int16_t y) { return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16; }

}  // namespace

TEST(PictDetection, PreambleAndVersionForms) {
  Bytes v2 = Pict(2).End().b;
  Bytes v1 = Pict(1, 0, 0, 50, 60).End().b;
  Bytes v1Bad = Pict(1, 50, 0, 50, 60).End().b;  // top not below bottom
  struct Case {
    Bytes data;
    bool recognised;
    bool noPreambleFlag;
  } cases[] = {
      {Preamble(v2), true, false}, {v2, true, true},        {Preamble(v1), true, false},
      {v1, true, true},            {Preamble(v1Bad), false, false}, {Bytes(600, 0), false, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    ConvOptions o{};
    cases[i].data.resize(std::max<size_t>(cases[i].data.size(), 700));
    EXPECT_EQ(IsPictHeader(cases[i].data.data(), cases[i].data.size(), &o), cases[i].recognised) << i;
    EXPECT_EQ((o.flags & kFlagNoPreamble) != 0, cases[i].noPreambleFlag) << i;
  }
  // With the flag already set only the places without preamble count.
  ConvOptions o{};
  o.flags = kFlagNoPreamble;
  Bytes pre = Preamble(v2);
  EXPECT_FALSE(IsPictHeader(pre.data(), pre.size(), &o));
}

TEST(PictHeader, FrameSymbolAndMissingEnd) {
  Pict p(2, 10, 20, 110, 220);
  p.Op(0x0031).Rect(30, 40, 50, 60);  // PaintRect, and no OpEndPic
  ReadPict r(p.b);
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.list.size(), 2u);
  EXPECT_EQ(r.list[0]->kind, kFrame);
  EXPECT_EQ(+r.list[0]->left, 20);
  EXPECT_EQ(+r.list[0]->top, 10);
  EXPECT_EQ(+r.list[0]->right, 220);
  EXPECT_EQ(+r.list[0]->bottom, 110);
  EXPECT_EQ(gConv.boundsRight, 221);
  EXPECT_EQ(gConv.boundsBottom, 111);
  EXPECT_EQ(r.list[1]->kind, kRectangle);
}

TEST(PictHeader, ShortPictureFails) {
  ReadPict r(Bytes{0, 0, 0});
  EXPECT_EQ(r.status, kShortData);
  EXPECT_TRUE(r.list.empty());
}

TEST(PictRects, PenAndFillRules) {
  struct Case {
    const char* name;
    uint16_t op;
    int16_t pen;  // square pen size
    uint8_t kind;
    int32_t l, t, r, b;
    uint8_t verb, style, fill;
    int framePen;
  } cases[] = {
      {"FrameRect insets by half the pen", 0x30, 3, kRectangle, 11, 11, 19, 19, 3, 0, 0, 2},
      {"PaintRect paints solid foreground", 0x31, 1, kRectangle, 10, 10, 20, 20, 1, 5, 64, 0},
      {"PaintRect without pen still paints", 0x31, 0, kRectangle, 10, 10, 20, 20, 1, 5, 64, -1},
      {"EraseRect fills the background", 0x32, 1, kRectangle, 10, 10, 20, 20, 4, 5, 64, 0},
      {"FillRect uses the fill pattern", 0x34, 1, kRectangle, 10, 10, 20, 20, 2, 5, 64, 0},
      {"FrameOval insets too", 0x50, 5, kEllipse, 12, 12, 18, 18, 3, 0, 0, 4},
      {"paintOval", 0x51, 1, kEllipse, 10, 10, 20, 20, 1, 5, 64, 0},
  };
  for (const Case& c : cases) {
    Pict p(2);
    p.Op(0x0007).Pt(c.pen, c.pen).Op(c.op).Rect(10, 10, 20, 20).End();
    ReadPict r(p.b);
    auto s = r.Of(c.kind);
    ASSERT_EQ(s.size(), 1u) << c.name;
    EXPECT_EQ(+s[0]->left, c.l) << c.name;
    EXPECT_EQ(+s[0]->top, c.t) << c.name;
    EXPECT_EQ(+s[0]->right, c.r) << c.name;
    EXPECT_EQ(+s[0]->bottom, c.b) << c.name;
    EXPECT_EQ(s[0]->verb, c.verb) << c.name;
    EXPECT_EQ(s[0]->style, c.style) << c.name;
    EXPECT_EQ(s[0]->fillStyle, c.fill) << c.name;
    if (c.framePen >= 0) EXPECT_EQ(s[0]->framePenWidth, c.framePen) << c.name;
    if (c.framePen >= 0) EXPECT_EQ(s[0]->framePenHeight, c.framePen) << c.name;
    EXPECT_EQ(Get<int32_t>(s[0], off::kShapeLeft), +s[0]->left) << c.name;
  }
  // FrameRect with a pen of 0 x 0 makes nothing.
  Pict p(2);
  p.Op(0x0007).Pt(0, 0).Op(0x30).Rect(10, 10, 20, 20).End();
  ReadPict r(p.b);
  EXPECT_TRUE(r.Of(kRectangle).empty());
}

TEST(PictRects, PenModeDecidesPenColour) {
  struct Case {
    uint16_t mode;
    bool whitePattern;
    uint8_t style;
    uint32_t colour;
  } cases[] = {
      {8, false, 0, 0x000000},   // patCopy, black pattern: foreground
      {8, true, 0, 0xFFFFFF},    // white pattern: background
      {10, false, 0, 0x000000},  // patXor dark: black
      {10, true, 5, 0xFFFFFF},   // patXor white: no pen
      {12, false, 0, 0xFFFFFF},  // notPatCopy dark: background
      {13, false, 5, 0xFFFFFF},  // notPatOr dark: no pen
      {14, false, 0, 0xFFFFFF},  // notPatXor dark: white
      {15, true, 0, 0xFFFFFF},   // notPatBic white: background
  };
  for (const Case& c : cases) {
    Pict p(2);
    p.Op(0x001B).W16(0xFFFF).W16(0xFFFF).W16(0xFFFF);  // background white
    p.Op(0x001A).W16(0).W16(0).W16(0);
    if (c.whitePattern) p.Op(0x0009).W32(0).W32(0);
    p.Op(0x0008).W16(c.mode).Op(0x30).Rect(10, 10, 20, 20).End();
    ReadPict r(p.b);
    auto s = r.Of(kRectangle);
    ASSERT_EQ(s.size(), 1u) << c.mode;
    EXPECT_EQ(s[0]->style, c.style) << c.mode << " " << c.whitePattern;
    EXPECT_EQ(s[0]->penColour, c.colour) << c.mode << " " << c.whitePattern;
  }
}

// The eight classic QuickDraw colours as the foreground colour, here the
// pen of a framed rectangle (red in the low byte).
TEST(PictRects, ClassicForegroundColours) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {33, 0x000000},  {69, 0x00FFFF},  {137, 0xFF00FF}, {205, 0x0000FF},
      {273, 0xFFFF00}, {341, 0x00FF00}, {409, 0xFF0000}, {30, 0xFFFFFF},
  };
  for (const auto& [classic, colour] : cases) {
    Pict p(2);
    p.Op(0x000E).W32(classic).Op(0x0008).W16(8).Op(0x30).Rect(10, 10, 20, 20).End();
    ReadPict r(p.b);
    auto s = r.Of(kRectangle);
    ASSERT_EQ(s.size(), 1u) << classic;
    EXPECT_EQ(s[0]->penColour, colour) << classic;
  }
}

// Pen mode 23 hides the shapes drawn with it until another mode comes.
TEST(PictRects, PenMode23HidesShapesUntilTheNextMode) {
  auto drawn = [](uint16_t firstMode) {
    Pict p(2);
    p.Op(0x0008).W16(firstMode).Op(0x30).Rect(10, 10, 20, 20);
    p.Op(0x0008).W16(8).Op(0x30).Rect(30, 30, 40, 40).End();
    ReadPict r(p.b);
    std::vector<int32_t> lefts;
    for (const ConvSymbol* s : r.Of(kRectangle)) lefts.push_back(+s->left);
    return lefts;
  };
  const std::vector<int32_t> both = drawn(8);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(drawn(23), std::vector<int32_t>{both[1]});
}

TEST(PictRects, RealPatternBecomesAPatternBitmap) {
  Pict p(2);
  p.Op(0x0009).W32(0x01020304).W32(0x05060708).Op(0x31).Rect(0, 0, 8, 8).End();
  ReadPict r(p.b);
  auto s = r.Of(kRectangle);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]->fillStyle, 16);
  Locked l(s[0]->block);
  ASSERT_EQ(l.size(), 80u);
  EXPECT_EQ(l.data()[0], 40);                 // info header
  EXPECT_EQ(l.data()[44], 0xFF);               // palette entry 1 white
  EXPECT_EQ(l.data()[48], 0x08);               // first stored row is pattern row 7
  EXPECT_EQ(l.data()[48 + 7 * 4], 0x01);
}

TEST(PictRects, SameOpcodes) {
  {
    // FrameSameRect without a painted rectangle, narrower than the pen: solid, no pen.
    Pict p(2);
    p.Op(0x07).Pt(4, 4).Op(0xA1).W16(200).W16(0).Op(0x30).Rect(0, 0, 2, 2).Op(0xA0).W16(201).Op(0x38).End();
    ReadPict r(p.b);
    auto s = r.Of(kRectangle);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->verb, 8);
    EXPECT_EQ(s[0]->style, 5);
    EXPECT_EQ(s[0]->fillStyle, 64);
  }
  {
    // After PaintRect, FrameSameRect frames that same symbol.
    Pict p(2);
    p.Op(0x07).Pt(2, 2).Op(0x31).Rect(0, 0, 20, 20).Op(0x38).End();
    ReadPict r(p.b);
    auto s = r.Of(kRectangle);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->style, 0);
    EXPECT_EQ(s[0]->framePenWidth, 2);
    EXPECT_EQ(s[0]->fillStyle, 64);
    EXPECT_EQ(+s[0]->top, 1);  // pen height above 1 insets the box
    EXPECT_EQ(+s[0]->left, 0);  // pen width not above 4 leaves it
  }
  {
    // PaintSameRect without a last rectangle makes one with verb 6.
    Pict p(2);
    p.Op(0x30).Rect(0, 0, 20, 20).Op(0x39).End();
    ReadPict r(p.b);
    auto s = r.Of(kRectangle);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1]->verb, 6);
  }
}

TEST(PictRects, InvertRectIsBracketedByDrawingModes) {
  Pict p(2);
  p.Op(0x33).Rect(0, 0, 10, 10).End();
  ReadPict r(p.b);
  ASSERT_GE(r.list.size(), 4u);
  EXPECT_EQ(r.list[1]->kind, kSetRop2);
  EXPECT_EQ(r.list[1]->style, 6);
  EXPECT_EQ(r.list[2]->kind, kRectangle);
  EXPECT_EQ(r.list[2]->verb, 5);
  EXPECT_EQ(r.list[3]->kind, kSetRop2);
  EXPECT_EQ(r.list[3]->style, gPict.drawMode);
}

TEST(PictLines, FormsAndOrigin) {
  Pict p(2);
  p.Op(0x0C).W16(5).W16(7);                    // origin dh 5, dv 7
  p.Op(0x20).Pt(10, 20).Pt(30, 40);            // Line (v, h)
  p.Op(0x21).Pt(50, 60);                       // LineFrom
  p.Op(0x22).Pt(0, 0).U8(0xFE).U8(3);          // ShortLine dh -2 dv 3
  p.Op(0x23).U8(0).U8(0);                      // ShortLineFrom of nothing
  p.Op(0x23).U8(4).U8(0);                      // ShortLineFrom dh 4
  p.Op(0x31).Rect(10, 10, 20, 20);             // a rectangle moves with the origin
  p.End();
  ReadPict r(p.b);
  auto lines = r.Of(kLine);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Get<uint32_t>(lines[0], off::kLineStart), Packed(20, 10));  // lines keep the points read
  EXPECT_EQ(Get<uint32_t>(lines[0], off::kLineEnd), Packed(40, 30));
  EXPECT_EQ(+lines[0]->left, 20);
  EXPECT_EQ(+lines[0]->bottom, 30);
  EXPECT_EQ(lines[0]->verb, 3);
  EXPECT_EQ(lines[0]->framePenWidth, 1);  // the pen size itself
  EXPECT_EQ(Get<uint32_t>(lines[1], off::kLineStart), Packed(40, 30));
  EXPECT_EQ(Get<uint32_t>(lines[1], off::kLineEnd), Packed(60, 50));
  EXPECT_EQ(Get<uint32_t>(lines[2], off::kLineEnd), Packed(-2, 3));
  EXPECT_EQ(Get<uint32_t>(lines[3], off::kLineStart), Packed(-2, 3));
  EXPECT_EQ(Get<uint32_t>(lines[3], off::kLineEnd), Packed(2, 3));
  auto rects = r.Of(kRectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(+rects[0]->left, 5);
  EXPECT_EQ(+rects[0]->top, 3);
}

TEST(PictLines, PolySmoothCommentHidesLines) {
  Pict p(2);
  p.Op(0xA1).W16(164).W16(0).Op(0x20).Pt(0, 0).Pt(9, 9).Op(0xA0).W16(163).Op(0x20).Pt(0, 0).Pt(5, 5).End();
  ReadPict r(p.b);
  EXPECT_EQ(r.Of(kLine).size(), 1u);
}

TEST(PictArcs, PointsFromQuickDrawAngles) {
  Pict p(2);
  p.Op(0x60).Rect(0, 0, 100, 100).W16(0).W16(90).End();
  ReadPict r(p.b);
  auto a = r.Of(kArc);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(Get<int16_t>(a[0], off::kArcStartX), 100);  // exchanged: start is the end of the sweep
  EXPECT_EQ(Get<int16_t>(a[0], off::kArcStartY), 50);
  EXPECT_EQ(Get<int16_t>(a[0], off::kArcEndX), 50);
  EXPECT_EQ(Get<int16_t>(a[0], off::kArcEndY), 1);  // sin x 50 truncates to -49
  EXPECT_EQ(Get<int32_t>(a[0], off::kArcRight), 100);
  EXPECT_EQ(a[0]->verb, 3);
  // frameSameArc frames the last arc's rectangle with verb 8.
  Pict same(2);
  same.Op(0x60).Rect(0, 0, 100, 100).W16(0).W16(90).Op(0x68).W16(180).W16(45).End();
  ReadPict t(same.b);
  auto frames = t.Of(kArc);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1]->verb, 8);
  EXPECT_EQ(Get<int32_t>(frames[1], off::kArcBottom), 100);
  // A paintArc becomes a pie; the Same form reuses the rectangle.
  Pict q(2);
  q.Op(0x61).Rect(0, 0, 100, 100).W16(0).W16(-90).Op(0x69).W16(90).W16(45).End();
  ReadPict s(q.b);
  auto pies = s.Of(kPie);
  ASSERT_EQ(pies.size(), 2u);
  EXPECT_EQ(Get<int16_t>(pies[0], off::kArcStartX), 50);  // negative sweep: not exchanged
  EXPECT_EQ(pies[1]->verb, 6);
  EXPECT_EQ(Get<int32_t>(pies[1], off::kArcBottom), 100);
}

TEST(PictPolygons, PointsOwnedAndBoxWidened) {
  Pict p(2);
  p.Op(0x0C).W16(1).W16(2);
  p.Op(0x70).W16(10 + 3 * 4).Rect(0, 0, 30, 40).Pt(0, 0).Pt(30, 0).Pt(30, 40);
  p.Op(0x71).W16(10).Rect(0, 0, 30, 40);  // no points: nothing
  p.End();
  ReadPict r(p.b);
  auto polys = r.Of(kOpenPolygon);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_TRUE(r.Of(kClosedPolygon).empty());
  EXPECT_EQ(Get<int16_t>(polys[0], off::kPointCount), 3);
  std::vector<Point16> pts = SymbolPoints(polys[0]);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[2].x, 40 - 1);
  EXPECT_EQ(pts[2].y, 30 - 2);
  EXPECT_EQ(+polys[0]->left, -1 - 1);  // bounding rectangle minus origin, widened by 1
  EXPECT_EQ(+polys[0]->right, 39 + 1);
}

TEST(PictClip, RegionRules) {
  {
    Pict p(2, 0, 0, 100, 200);
    p.Op(0x01).W16(10).Rect(0, 0, 32767, 32767).End();
    ReadPict r(p.b);
    auto c = r.Of(kClip);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(+c[0]->right, 201);  // clipped to the frame
    EXPECT_EQ(+c[0]->bottom, 101);
  }
  {
    Pict p(2);
    p.Op(0x01).W16(10).Rect(5, 5, 50, 50).End();
    ReadPict r(p.b);
    EXPECT_TRUE(r.Of(kClip).empty());
  }
  {
    // An empty clip drops LongText; a non-rectangular region is still a clip symbol.
    Pict p(2);
    p.Op(0x01).W16(12).Rect(5, 5, 5, 50).W16(0);
    p.Op(0x28).Pt(20, 10).U8(2).U8('h').U8('i').U8(0);
    p.End();
    ReadPict r(p.b);
    EXPECT_EQ(r.Of(kClip).size(), 1u);
    EXPECT_TRUE(r.Of(kLabel).empty());
    // The next picture starts with no empty clip: its text is kept (left
    // set, every later picture of the session would lose its text).
    Pict q(2);
    q.Op(0x28).Pt(20, 10).U8(2).U8('h').U8('i').U8(0);
    q.End();
    ReadPict next(q.b);
    EXPECT_EQ(next.Of(kLabel).size(), 1u);
  }
}

TEST(PictRegions, PaintAndFillRegionReadTheirBoxAndMakeNothing) {
  // The box is read even under a size that claims less; the rest is skipped.
  struct Case {
    uint16_t op, size;
    Bytes rest;
  } cases[] = {{0x81, 10, {}}, {0x84, 14, {0x31, 0x31, 0x31, 0x31}}, {0x81, 2, {}}};
  for (const Case& c : cases) {
    Pict p(2);
    p.Op(c.op).W16(c.size).Rect(0, 0, 9, 9).Raw(c.rest).Op(0x31).Rect(1, 2, 3, 4).End();
    ReadPict r(p.b);
    auto s = r.Of(kRectangle);
    ASSERT_EQ(s.size(), 1u) << c.size;
    EXPECT_EQ(+s[0]->left, 2) << c.size;
    EXPECT_EQ(r.list.size(), 2u) << c.size;  // the frame and the rectangle
  }
}

TEST(PictOpcodes, ReservedOpcodesSkipByTheirRule) {
  struct Case {
    uint16_t op;
    Bytes data;
  } cases[] = {
      {0x0D05, Bytes(24, 0x31)},
      {0x0305, Bytes(6, 0x31)},
      {0x8201, {0, 0, 0, 3, 0x31, 0x31, 0x31, 0}},  // long length 3, padded to 4
      {0x00A5, {0, 3, 0x31, 0x31, 0x31, 0}},        // word length, padded
      {0x7F10, Bytes(254, 0x31)},
      {0x00B5, {}},
  };
  for (const Case& c : cases) {
    Pict p(2);
    p.Op(c.op).Raw(c.data).Op(0x31).Rect(1, 2, 3, 4).End();
    ReadPict r(p.b);
    auto s = r.Of(kRectangle);
    ASSERT_EQ(s.size(), 1u) << std::hex << c.op;
    EXPECT_EQ(+s[0]->left, 2) << std::hex << c.op;
  }
  EXPECT_EQ(MapReservedOpcode(0x0BFE), 0x0200);
  EXPECT_EQ(MapReservedOpcode(0x0BFF), 0x0BFF);
  EXPECT_EQ(MapReservedOpcode(0x8200), 0x8200);
  EXPECT_EQ(MapReservedOpcode(0x9000), 0x8100);
  EXPECT_STREQ(OpcodeName(0x8200), "JPG8200");
}

TEST(PictComments, KeptWithTheFlagAndPadded) {
  Pict p(2);
  p.Op(0xA1).W16(300).W16(3).U8(1).U8(2).U8(3).U8(0);  // odd length, one pad byte
  p.Op(0xA0).W16(42);
  p.Op(0x31).Rect(0, 0, 5, 5).End();
  ConvOptions o{};
  o.flags = kFlagKeepComments | kFlagNoPreamble;
  ReadPict r(p.b, &o);
  auto c = r.Of(kComment);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0]->penColour, 4u);  // padded length
  EXPECT_EQ(c[1]->penColour, 2u);
  EXPECT_EQ(r.Of(kRectangle).size(), 1u);  // the pad byte was consumed
  ReadPict without(p.b);
  EXPECT_TRUE(without.Of(kComment).empty());
}

TEST(PictText, FontsAndLabels) {
  Pict p(2);
  p.Op(0x0D).W16(12);                                      // TxSize
  p.Op(0x03).W16(21);                                      // helvetica
  p.Op(0x03).W16(10);                                      // id 10 has no name: kept
  p.Op(0x28).Pt(50, 10).U8(4).Raw({'A', 'b', '\r', '\r'}).U8(0);  // LongText, even count padded
  p.Op(0x2C).W16(8).W16(300).U8(5).Raw({'F', 'u', 't', 'u', 'r'});  // font name opcode
  p.Op(0x03).W16(3);
  p.Op(0x03).W16(300);
  p.Op(0x29).U8(255).U8(1).U8('x').U8(0);                  // DHText, odd count padded
  p.Op(0x04).U8(5).U8(5);                                  // TxFace bold + underline
  p.Op(0x2A).U8(2).U8(2).Raw({'y', 'z'});                  // DVText, even count: no pad
  p.End();
  ReadPict r(p.b);
  auto labels = r.Of(kLabel);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[0], off::kText)), "Ab");
  EXPECT_EQ(Get<int16_t>(labels[0], off::kTextLength), 2);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[0], off::kFontName)), "helvetica");
  EXPECT_EQ(labels[0]->anchorX, 10);
  EXPECT_EQ(labels[0]->anchorY, 50 - 12);
  EXPECT_EQ(+labels[0]->bottom, 50);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[1], off::kFontName)), "Futur");
  EXPECT_EQ(labels[1]->anchorX, 10 + 255);  // dh is unsigned
  EXPECT_EQ(labels[2]->style, 1 | 8);
  EXPECT_EQ(labels[2]->anchorY, 52 - 12);
}

TEST(PictText, SecondFontNameKeepsTableEntry) {
  Pict p(2);
  p.Op(0x2C).W16(6).W16(300).U8(3).Raw({'O', 'n', 'e'});
  p.Op(0x2C).W16(6).W16(300).U8(3).Raw({'T', 'w', 'o'});
  p.Op(0x28).Pt(20, 0).U8(1).U8('a');
  p.Op(0x03).W16(3);
  p.Op(0x03).W16(300);
  p.Op(0x28).Pt(40, 0).U8(1).U8('b');
  p.Op(0x03).W16(21);  // another font id replaces the remembered one
  p.Op(0x28).Pt(60, 0).U8(1).U8('c');
  p.End();
  ReadPict r(p.b);
  auto labels = r.Of(kLabel);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[0], off::kFontName)), "Two");
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[1], off::kFontName)), "One");
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[2], off::kFontName)), "helvetica");
}

TEST(PictText, EraseModePaintsBehindText) {
  Pict p(2);
  p.Op(0x1A).W16(0xFFFF).W16(0).W16(0);  // red foreground
  p.Op(0x05).W16(4);
  p.Op(0x28).Pt(20, 0).U8(1).U8('a');
  p.End();
  ReadPict r(p.b);
  ASSERT_GE(r.list.size(), 3u);
  EXPECT_EQ(r.list[1]->kind, kRectangle);
  EXPECT_EQ(r.list[1]->fillColour, 0x0000FFu);
  EXPECT_EQ(r.list[2]->kind, kLabel);
  EXPECT_EQ(r.list[2]->penColour, 0xFFFFFFu);  // text mode 4 draws in the background colour
}

TEST(PictText, RotationBlock) {
  Pict p(2);
  p.Op(0xA1).W16(150).W16(4).U8(0).U8(0).W16(90);  // TextBegin 90 degrees
  p.Op(0x28).Pt(20, 10).U8(1).U8('a');
  p.Op(0xA0).W16(151);
  p.Op(0x28).Pt(20, 10).U8(1).U8('b');
  p.End();
  ReadPict r(p.b);
  auto labels = r.Of(kLabel);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->angle, 2700);  // counter-clockwise tenths: 360 - 90
  EXPECT_EQ(Get<int16_t>(labels[0], off::kTextAngle), 270);
  EXPECT_EQ(labels[1]->angle, 0);
}

// A font name opcode's whole name becomes the current font name; only the
// table entry has a fixed width.
TEST(PictText, ALongFontNameIsKeptWhole) {
  std::string name(300, 'n');
  name[0] = 'L';
  Pict p(2);
  p.Op(0x2C).W16(uint16_t(name.size() + 3)).W16(400).U8(255).Raw(Bytes(name.begin(), name.end()));
  if ((name.size() + 3) & 1) p.U8(0);
  p.Op(0x28).Pt(20, 0).U8(1).U8('a');
  p.Op(0x03).W16(21);
  p.Op(0x03).W16(400);  // from the table
  p.Op(0x28).Pt(40, 0).U8(1).U8('b');
  p.End();
  ReadPict r(p.b);
  auto labels = r.Of(kLabel);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[0], off::kFontName)), name);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(labels[1], off::kFontName)), name.substr(0, 63));
}

namespace {

// Runs one handler on its data alone, as the loop would, with every block
// above limit bytes refused (0: no limit).
int16_t RunHandler(OpHandler handler, const Bytes& data, size_t limit) {
  ConvFileRef ref = MemoryRef(data);
  ConvStream* s = StreamOpen(&ref, "rbm");
  ConvStream* held = gPict.in;
  gPict.in = s;
  YDWin32::SetGlobalAllocLimit(limit);
  const int16_t status = handler(0);
  YDWin32::SetGlobalAllocLimit(0);
  gPict.in = held;
  StreamRelease(s);
  GlobalFree(reinterpret_cast<ConvMemoryRef*>(&ref)->block);
  return status;
}

}  // namespace

// A filled shape whose pattern bitmap cannot be had answers 64 and leaves
// nothing behind: no symbol in the list, no remembered shape.
TEST(PictShapes, AShapeWithoutMemoryForItsPatternLeavesNoSymbol) {
  const Bytes rect{0, 0, 0, 0, 0, 8, 0, 8};
  const Bytes poly{0, 22, 0, 0, 0, 0, 0, 8, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0, 8, 0, 8};
  struct Case {
    const char* what;
    OpHandler handler;
    Bytes data;
  } cases[] = {
      {"FillRect", OpFillRect, rect},
      {"FillOval", OpFillOval, rect},
      {"FillSameRRect without a last one", OpFillSameRRect, {}},
      {"FillSameArc", OpFillSameArc, {0, 0, 0, 90}},
      {"FillPoly", OpFillPoly, poly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gConv = Conversion{};
    ResetReaderState();
    gPict.version = 2;
    gPict.penH = gPict.penV = 1;
    gPict.rectRight = gPict.rectBottom = 8;
    gPict.arcRight = gPict.arcBottom = 8;
    const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    std::memcpy(gPict.fillPat, checker, 8);
    gPict.fillClass = 16;
    EXPECT_EQ(RunHandler(c.handler, c.data, 40), kNoMemory);
    EXPECT_EQ(gConv.head, nullptr);
    EXPECT_EQ(gConv.tail, nullptr);
    EXPECT_EQ(gPict.lastRect, nullptr);
    EXPECT_EQ(gPict.lastRRect, nullptr);
    EXPECT_EQ(gPict.lastOval, nullptr);
    FreeSymbols(gConv.head);
  }
  gConv = Conversion{};
  ResetReaderState();
}

TEST(PictText, CopiesWithoutMemoryAnswer64) {
  gConv = Conversion{};
  ResetReaderState();
  gPict.version = 2;
  gPict.textMode = 0;
  gPict.angle = 0;
  // "Bookman Old Style" (id 131) needs a block of 18 bytes.
  EXPECT_EQ(RunHandler(OpTxFont, {0, 131}, 8), kNoMemory);
  EXPECT_EQ(gPict.fontName, nullptr);
  const std::string name = "Futura Condensed";
  Pict fn(2);
  fn.b.clear();
  fn.W16(uint16_t(name.size() + 3)).W16(300).U8(uint8_t(name.size())).Raw(Bytes(name.begin(), name.end()));
  if ((name.size() + 3) & 1) fn.U8(0);
  EXPECT_EQ(RunHandler(OpFontName, fn.b, 8), kNoMemory);
  EXPECT_EQ(gPict.fontName, nullptr);
  // The table entry needs no block: the id selects the name later.
  EXPECT_EQ(RunHandler(OpTxFont, {0x01, 0x2C}, 0), 0);
  EXPECT_EQ(BlockText(gPict.fontName), name);
  // The label whose font-name copy finds no memory is kept without a name.
  EXPECT_EQ(RunHandler(OpLongText, {0, 20, 0, 10, 1, 'a'}, 8), kNoMemory);
  ASSERT_NE(gConv.tail, nullptr);
  EXPECT_EQ(gConv.tail->kind, kLabel);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(gConv.tail, off::kText)), "a");
  EXPECT_EQ(Get<HGLOBAL>(gConv.tail, off::kFontName), nullptr);
  // With memory the same opcodes answer 0.
  EXPECT_EQ(RunHandler(OpLongText, {0, 20, 0, 10, 1, 'a'}, 0), 0);
  EXPECT_EQ(BlockText(Get<HGLOBAL>(gConv.tail, off::kFontName)), name);
  EXPECT_EQ(RunHandler(OpTxFont, {0, 131}, 0), 0);
  FreeSymbols(gConv.head);
  gConv = Conversion{};
  FreeFontName();
}

// The rotation and the continuation flag outlive a picture: a DHDVText of
// the next picture moves the text centre as it would in the same picture.
TEST(PictText, ContinuationOutlivesThePicture) {
  Pict first(2);
  first.Op(0xA1).W16(150).W16(4).U8(0).U8(0).W16(90);                    // TextBegin 90 degrees
  first.Op(0xA1).W16(154).W16(8).W16(10).U8(0).U8(0).W16(20).U8(0).U8(0);  // centre dv 10, dh 20
  first.Op(0x28).Pt(20, 10).U8(1).U8('a');
  first.End();
  Pict next(2);
  next.Op(0x0D).W16(12);
  next.Op(0x2B).U8(4).U8(6).U8(1).U8('x');
  next.End();
  // The same text with the moved centre given outright.
  Pict moved(2);
  moved.Op(0xA1).W16(150).W16(4).U8(0).U8(0).W16(90);
  moved.Op(0xA1).W16(154).W16(8).W16(4).U8(0).U8(0).W16(16).U8(0).U8(0);
  moved.Op(0x0D).W16(12);
  moved.Op(0x2B).U8(4).U8(6).U8(1).U8('x');
  moved.Op(0xA0).W16(151);  // TextEnd: nothing of the rotation stays
  moved.End();
  { ReadPict r(first.b); }
  ReadPict b(next.b);
  ReadPict c(moved.b);
  auto got = b.Of(kLabel), want = c.Of(kLabel);
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(want.size(), 1u);
  EXPECT_EQ(got[0]->angle, 2700);
  EXPECT_EQ(got[0]->anchorX, want[0]->anchorX);
  EXPECT_EQ(got[0]->anchorY, want[0]->anchorY);
  EXPECT_EQ(gPict.angle, 0);
  EXPECT_FALSE(gPict.continuation);
}

namespace {

// A 1-bit bitmap opcode: rows of rowBytes, packed when above 7.
Pict& BitsRect(Pict& p, uint16_t op, uint16_t rowBytes, int16_t w, int16_t h, const Bytes& rows) {
  p.Op(op).W16(rowBytes).Rect(0, 0, h, w).Rect(0, 0, h, w).Rect(10, 20, 10 + h, 20 + w).W16(0).Raw(rows);
  return p;
}

}  // namespace

TEST(PictImages, OneBitRowsUnpackedAndPacked) {
  {
    Pict p(2);
    BitsRect(p, 0x98, 6, 40, 2, Bytes{0xFF, 0, 0xFF, 0, 0xFF, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0}).End();
    ReadPict r(p.b);
    auto bm = r.Of(kBitmap);
    ASSERT_EQ(bm.size(), 1u);
    EXPECT_EQ(bm[0]->style, kStorageMemory);
    EXPECT_EQ(Get<int16_t>(bm[0], off::kBits), 1);
    EXPECT_EQ(Get<int16_t>(bm[0], off::kRowBytes), 8);
    EXPECT_EQ(Get<uint32_t>(bm[0], off::kRop), 0xCC0020u);  // srcCopy of a bit map
    EXPECT_EQ(+bm[0]->left, 20);
    Locked l(Get<HGLOBAL>(bm[0], off::kImage));
    ASSERT_EQ(l.size(), 62u + 16u);
    EXPECT_EQ(l.data()[0], 'B');
    uint32_t image;
    std::memcpy(&image, l.data() + 14 + 20, 4);
    EXPECT_EQ(image, 16u);  // the info header's image size
    EXPECT_EQ(l.data()[62], 0x0F);      // bottom row first
    EXPECT_EQ(l.data()[62 + 8], 0xFF);  // the top row last
  }
  {
    // Row bytes 8: packed rows, a run and a literal.
    Pict p(2);
    BitsRect(p, 0x98, 8, 64, 1, Bytes{5, 0xFD, 0xAA, 1, 0x11, 0x22}).End();
    ReadPict r(p.b);
    auto bm = r.Of(kBitmap);
    ASSERT_EQ(bm.size(), 1u);
    Locked l(Get<HGLOBAL>(bm[0], off::kImage));
    const uint8_t want[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0x11, 0x22, 0, 0};
    EXPECT_EQ(0, std::memcmp(l.data() + 62, want, 8));
  }
}

TEST(PictImages, PackBitsRunThatWouldOverflowStops) {
  Pict p(2);
  // A repeat of 5 into a row of 8 after 5 literal bytes: stops, rest stays zero.
  BitsRect(p, 0x98, 8, 64, 1, Bytes{8, 4, 1, 2, 3, 4, 5, 0xFC, 9, 0}).End();  // odd total: pad
  ReadPict r(p.b);
  auto bm = r.Of(kBitmap);
  ASSERT_EQ(bm.size(), 1u);
  Locked l(Get<HGLOBAL>(bm[0], off::kImage));
  const uint8_t want[8] = {1, 2, 3, 4, 5, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(l.data() + 62, want, 8));
}

namespace {

void PutPixMap(Pict& p, uint16_t rowBytes, int16_t w, int16_t h, uint16_t packType, uint16_t pixelType,
                  uint16_t pixelSize, uint16_t cmpCount, uint16_t cmpSize) {
  p.W16(uint16_t(rowBytes | 0x8000)).Rect(0, 0, h, w).W16(0).W16(packType).W32(0).W32(0x00480000).W32(0x00480000);
  p.W16(pixelType).W16(pixelSize).W16(cmpCount).W16(cmpSize).W32(0).W32(0).W32(0);
}

}  // namespace

TEST(PictImages, DirectPixelsFromComponentPlanes) {
  Pict p(2);
  p.Op(0x9A).W32(0xFF);
  PutPixMap(p, 40, 10, 1, 4, 16, 32, 3, 8);
  p.Rect(0, 0, 1, 10).Rect(0, 0, 1, 10).W16(0);
  Bytes planes;
  for (int c = 0; c < 3; ++c)
    for (int x = 0; x < 10; ++x) planes.push_back(uint8_t(c * 100 + x));
  Bytes row = {29};  // one literal of 30 bytes
  row.insert(row.end(), planes.begin(), planes.end());
  p.U8(uint8_t(row.size())).Raw(row);
  if ((row.size() + 1) & 1) p.U8(0);
  p.End();
  ReadPict r(p.b);
  auto bm = r.Of(kBitmap);
  ASSERT_EQ(bm.size(), 1u);
  EXPECT_EQ(Get<int16_t>(bm[0], off::kBits), 24);
  EXPECT_EQ(Get<int16_t>(bm[0], off::kRowBytes), 32);
  EXPECT_EQ(Get<uint32_t>(bm[0], off::kRop), 0xCC0020u);
  Locked l(Get<HGLOBAL>(bm[0], off::kImage));
  const uint8_t* px = l.data() + 54;
  EXPECT_EQ(px[0], 200);  // blue of pixel 0
  EXPECT_EQ(px[1], 100);  // green
  EXPECT_EQ(px[2], 0);    // red
  EXPECT_EQ(px[9 * 3 + 2], 9);
}

// Sixteen-bit direct rows unpack in words over their whole row: the last
// pixel is read like the first.
TEST(PictImages, SixteenBitDirectRowsUnpackWhole) {
  Pict p(2);
  p.Op(0x9A).W32(0xFF);
  PutPixMap(p, 8, 4, 1, 3, 16, 16, 3, 5);
  p.Rect(0, 0, 1, 4).Rect(0, 0, 1, 4).W16(0);
  // One literal run of four words: red, green, blue, red.
  p.U8(9).U8(3).Raw({0x7C, 0x00, 0x03, 0xE0, 0x00, 0x1F, 0x7C, 0x00});
  p.End();
  ReadPict r(p.b);
  auto bm = r.Of(kBitmap);
  ASSERT_EQ(bm.size(), 1u);
  EXPECT_EQ(Get<int16_t>(bm[0], off::kBits), 24);
  Locked l(Get<HGLOBAL>(bm[0], off::kImage));
  const uint8_t* px = l.data() + 54;
  EXPECT_GT(px[2], 200);        // pixel 0: red
  EXPECT_EQ(px[0], 0);
  EXPECT_GT(px[3 + 1], 200);    // pixel 1: green
  EXPECT_GT(px[6 + 0], 200);    // pixel 2: blue
  EXPECT_EQ(px[9 + 2], px[2]);  // pixel 3: red again
  EXPECT_EQ(px[9 + 0], 0);
}

TEST(PictImages, TwoBitPixelMapBecomesTwentyFourBit) {
  Pict p(2);
  p.Op(0x98);
  PutPixMap(p, 2, 4, 1, 0, 0, 2, 1, 2);
  p.W32(0).W16(0).W16(3);
  uint16_t colours[4][3] = {{0xFFFF, 0, 0}, {0, 0xFFFF, 0}, {0, 0, 0xFFFF}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) p.W16(uint16_t(i)).W16(colours[i][0]).W16(colours[i][1]).W16(colours[i][2]);
  p.Rect(0, 0, 1, 4).Rect(0, 0, 1, 4).W16(0);
  p.U8(0x1B).U8(0);  // pixels 0, 1, 2, 3 (row bytes 2: unpacked)
  p.End();
  ReadPict r(p.b);
  auto bm = r.Of(kBitmap);
  ASSERT_EQ(bm.size(), 1u);
  EXPECT_EQ(Get<int16_t>(bm[0], off::kBits), 24);
  EXPECT_EQ(Get<int16_t>(bm[0], off::kPaletteCount), 0);
  Locked l(Get<HGLOBAL>(bm[0], off::kImage));
  const uint8_t* px = l.data() + 54;
  EXPECT_EQ(px[2], 0xFF);  // red
  EXPECT_EQ(px[4], 0xFF);  // green
  EXPECT_EQ(px[6], 0xFF);  // blue
}

TEST(PictImages, TemporaryFileWhenNoBlock) {
  Pict p(2);
  BitsRect(p, 0x90, 6, 40, 20, Bytes(120, 0xF0)).End();
  ASSERT_LT(p.b.size(), 200u);
  YDWin32::SetGlobalAllocLimit(200);  // the picture has its block, the 222-byte image cannot
  ReadPict* r = new ReadPict(p.b);
  YDWin32::SetGlobalAllocLimit(0);
  auto bm = r->Of(kBitmap);
  ASSERT_EQ(bm.size(), 1u);
  EXPECT_EQ(bm[0]->style, kStorageFile);
  std::string path = BlockText(Get<HGLOBAL>(bm[0], off::kImage));
  EXPECT_NE(path.find("/pct"), std::string::npos);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  uint8_t head[2];
  EXPECT_EQ(std::fread(head, 1, 2, f), 2u);
  std::fclose(f);
  EXPECT_EQ(head[0], 'B');
  delete r;  // freeing the list deletes the file
  EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

namespace {

Bytes QuickTimeRecord(const char type[4], int16_t w, int16_t h, int16_t depth, const Bytes& data, int32_t tx = 0,
                      int32_t ty = 0) {
  Pict r(2);
  r.b.clear();
  r.W16(0);
  for (int i = 0; i < 9; ++i) r.W32(i == 6 ? uint32_t(tx) << 16 : i == 7 ? uint32_t(ty) << 16 : 0);
  r.W32(0).Rect(0, 0, 0, 0).W16(0).Rect(0, 0, h, w).W32(0).W32(0);
  r.W32(86).Raw({uint8_t(type[0]), uint8_t(type[1]), uint8_t(type[2]), uint8_t(type[3])});
  r.W32(0).W32(0).W16(0).W16(0).W32(0).W32(0).W32(0).W16(uint16_t(w)).W16(uint16_t(h)).W32(0).W32(0);
  r.W32(uint32_t(data.size())).W16(1);
  for (int i = 0; i < 32; ++i) r.U8(0);
  r.W16(uint16_t(depth)).W16(0xFFFF);
  r.Raw(data);
  return r.b;
}

}  // namespace

TEST(PictImages, CompressedRawImagesAndTheFallbackThatFollows) {
  {
    Bytes rgb = {255, 0, 0, 0, 255, 0};
    Bytes rec = QuickTimeRecord("raw ", 2, 1, 24, rgb, 7, 9);
    Pict p(2);
    p.Op(0x8200).W32(uint32_t(rec.size())).Raw(rec);
    if (rec.size() & 1) p.U8(0);
    BitsRect(p, 0x98, 2, 16, 1, Bytes{0xFF, 0xFF});  // the picture's own fallback
    p.Op(0x31).Rect(0, 0, 5, 5).End();
    ReadPict r(p.b);
    auto bm = r.Of(kBitmap);
    ASSERT_EQ(bm.size(), 2u);  // a 1-bit fallback is kept, hidden
    EXPECT_EQ(Get<int32_t>(bm[0], off::kHidden), 0);
    EXPECT_EQ(Get<int32_t>(bm[1], off::kHidden), 1);
    EXPECT_EQ(+bm[0]->left, 7);
    EXPECT_EQ(+bm[0]->top, 9);
    EXPECT_EQ(+bm[0]->right, 9);
    Locked l(Get<HGLOBAL>(bm[0], off::kImage));
    EXPECT_EQ(l.data()[54 + 2], 255);  // red of pixel 0 as blue-green-red
    EXPECT_EQ(r.Of(kRectangle).size(), 1u);
  }
  {
    Bytes rec = QuickTimeRecord("raw ", 2, 1, 16, Bytes(4, 1));
    Pict p(2);
    p.Op(0x8200).W32(uint32_t(rec.size())).Raw(rec).End();
    ReadPict r(p.b);
    EXPECT_TRUE(r.Of(kBitmap).empty());
  }
}

TEST(PictImages, TextAfterACompressedImageIsReadWithoutBackgroundOrLabel) {
  Bytes rgb = {255, 0, 0, 0, 255, 0};
  Bytes rec = QuickTimeRecord("raw ", 2, 1, 24, rgb, 7, 9);
  Pict p(2);
  p.Op(0x1A).W16(0xFFFF).W16(0).W16(0);  // red foreground
  p.Op(0x05).W16(4);                     // a text mode that erases behind the text
  p.Op(0x8200).W32(uint32_t(rec.size())).Raw(rec);
  if (rec.size() & 1) p.U8(0);
  // The fallback that follows is read in skip mode: the text opcode reads
  // its data (the location moves) and makes no symbol, not its background.
  p.Op(0x28).Pt(20, 30).U8(1).U8('a');
  p.End();
  ReadPict r(p.b);
  auto bm = r.Of(kBitmap);
  ASSERT_EQ(bm.size(), 1u);
  EXPECT_NE(bm[0]->fillColour, 0x0000FFu);
  EXPECT_TRUE(r.Of(kRectangle).empty());
  EXPECT_TRUE(r.Of(kLabel).empty());
  EXPECT_EQ(gPict.textLocH, 30);
  EXPECT_EQ(gPict.textLocV, 20);
}

TEST(PictImages, TruncatedImagesNeverReadPastTheData) {
  Pict p(2);
  p.Op(0x98);
  PutPixMap(p, 200, 200, 100, 0, 0, 8, 1, 8);
  p.W32(0).W16(0).W16(255);  // a colour table that is not there
  ReadPict r(p.b);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.Of(kBitmap).empty());
}

namespace {

// PnPixPat with a full pixel pattern of one byte per row, eight rows and
// two colours: red as entry 0 (the background), blue as entry 1.
Pict& TwoColourPenPixPat(Pict& p) {
  p.Op(0x13).W16(1).W32(0).W32(0);
  PutPixMap(p, 1, 8, 8, 0, 0, 1, 1, 1);
  p.W32(0).W16(0).W16(1);
  p.W16(0).W16(0xFFFF).W16(0).W16(0);
  p.W16(1).W16(0).W16(0).W16(0xFFFF);
  return p.Raw({0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81});
}

}  // namespace

// The pattern is the pen pattern in either mode; its colours become the
// background and foreground only outside skip mode (a compressed image's
// fallback is read in skip mode).
TEST(PictPixPat, TwoColourPatternSetsPenAndColoursOutsideSkipMode) {
  Bytes rec = QuickTimeRecord("raw ", 2, 1, 24, Bytes{255, 0, 0, 0, 255, 0}, 7, 9);
  struct Case {
    bool skip;
    uint32_t fg, bk;
  } cases[] = {{false, 0xFF0000, 0x0000FF}, {true, 0x000000, 0xFFFFFF}};
  for (const Case& c : cases) {
    Pict p(2);
    if (c.skip) {
      p.Op(0x8200).W32(uint32_t(rec.size())).Raw(rec);
      if (rec.size() & 1) p.U8(0);
    }
    TwoColourPenPixPat(p);
    if (c.skip) p.Op(0x00);  // the fallback ends
    p.Op(0x31).Rect(0, 0, 8, 8).End();
    ReadPict r(p.b);
    auto s = r.Of(kRectangle);
    ASSERT_EQ(s.size(), 1u) << c.skip;
    EXPECT_EQ(s[0]->penPattern[0], 0x81) << c.skip;
    EXPECT_EQ(+s[0]->fgColour, c.fg) << c.skip;
    EXPECT_EQ(+s[0]->bkColour, c.bk) << c.skip;
  }
}

// Comments read in skip mode change neither the text rotation nor the
// ignore flags of shapes and lines.
TEST(PictComments, SkipModeLeavesRotationAndIgnoreFlags) {
  Bytes rec = QuickTimeRecord("raw ", 2, 1, 24, Bytes{255, 0, 0, 0, 255, 0}, 7, 9);
  Pict p(2);
  p.Op(0x8200).W32(uint32_t(rec.size())).Raw(rec);
  if (rec.size() & 1) p.U8(0);
  p.Op(0xA1).W16(150).W16(4).U8(0).U8(0).W16(90);  // TextBegin 90 degrees
  p.Op(0xA1).W16(200).W16(0);                      // shapes ignored (A)
  p.Op(0xA1).W16(216).W16(0);                      // shapes ignored (B)
  p.Op(0xA1).W16(164).W16(0);                      // lines ignored (C)
  p.Op(0x00);                                      // the fallback ends
  p.Op(0x31).Rect(0, 0, 8, 8);
  p.Op(0x20).Pt(0, 0).Pt(5, 5);
  p.Op(0x28).Pt(20, 10).U8(1).U8('a');
  p.End();
  ReadPict r(p.b);
  auto labels = r.Of(kLabel);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->angle, 0);
  EXPECT_EQ(r.Of(kRectangle).size(), 1u);
  EXPECT_EQ(r.Of(kLine).size(), 1u);
  // Not kept for the next picture either.
  EXPECT_FALSE(gPict.ignoreB);
  EXPECT_FALSE(gPict.ignoreC);
}

// In skip mode (the drawing a QuickTime record stands in for) a shape makes
// nothing, but the Same opcodes of rectangles, round rectangles and ovals
// still draw the remembered shape: their gate has no skip condition. Framed
// again, the remembered shape gives a second symbol.
// A round rectangle an opcode did not make keeps its corner: a fill stopped
// by its gate (pen mode 23 hides shapes) leaves the last one as it was.
TEST(PictShapes, AStoppedRoundRectangleLeavesTheLastOnesCorner) {
  Pict p(2);
  p.Op(0x0B).W16(8).W16(8).Op(0x44).Rect(0, 0, 20, 20);
  p.Op(0x0B).W16(2).W16(2);
  p.Op(0x0008).W16(23).Op(0x44).Rect(30, 30, 40, 40);  // hidden: nothing made
  p.End();
  ReadPict r(p.b);
  auto s = r.Of(kRoundRect);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(Get<int16_t>(s[0], off::kCorner), 8);
}

TEST(PictShapes, SameOpcodesOfRectanglesAndOvalsAreNotStoppedBySkipMode) {
  Bytes rec = QuickTimeRecord("raw ", 2, 1, 24, Bytes{255, 0, 0, 0, 255, 0}, 7, 9);
  struct Case {
    uint16_t shape, same;
    uint8_t kind;
  } cases[] = {{0x30, 0x38, kRectangle}, {0x50, 0x58, kEllipse},
               // A painted rectangle is remembered; in skip mode it is not
               // framed again, a new rectangle is framed in its place.
               {0x31, 0x38, kRectangle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.same);
    Pict p(2);
    p.Op(c.shape).Rect(0, 0, 8, 8);  // remembered, outside skip mode
    p.Op(0x8200).W32(uint32_t(rec.size())).Raw(rec);
    if (rec.size() & 1) p.U8(0);
    p.Op(c.shape).Rect(20, 20, 30, 30);  // skipped: nothing made
    p.Op(c.same);
    p.Op(0x00);
    p.End();
    ReadPict r(p.b);
    EXPECT_EQ(r.Of(c.kind).size(), 2u);
  }
}

TEST(PictProgress, HookStopsReadingAndKeepsSymbols) {
  static int calls = 0;
  calls = 0;
  ConvOptions o{};
  o.flags = kFlagNoPreamble;
  o.progressEnd = 30000;  // every opcode read moves the value
  // NOP, Version and HeaderOp come first, then the rectangles.
  o.progress = [](int16_t) -> int16_t { return ++calls >= 6 ? 1 : 0; };
  Pict p(2);
  for (int i = 0; i < 20; ++i) p.Op(0x31).Rect(0, 0, int16_t(i + 1), int16_t(i + 1));
  p.End();
  ReadPict r(p.b, &o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(r.Of(kRectangle).size(), 2u);
}
