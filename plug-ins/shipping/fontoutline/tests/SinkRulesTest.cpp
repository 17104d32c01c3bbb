// The rules of the engine and the in-memory sink that need no host: the
// line reordering of right-to-left texts, the rounding of point sizes, the
// box test, and hole assignment over contours made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "OutlineEngine.h"
#include "ResultSinks.h"

namespace {

using namespace Fontoutline;

TEST(FontoutlineRules, RightToLeftLinesTurnButDigitRunsKeepTheirOrder) {
  struct Case {
    std::u16string in, out;
  };
  const Case cases[] = {
      {u"ab 12", u"12 ba"},       // letters, a blank, digits
      {u"12 ab", u"ba 12"},       // digits, a blank, letters
      {u"ab 12 \t\r", u"12 ba \t\r"},  // trailing blanks, tab and return stay
      {u"a123b45", u"45b123a"},
      {u"   ", u"   "},
      {u"x", u"x"},
  };
  for (const Case& c : cases) {
    std::u16string s = c.in;
    ReverseLineKeepingDigits(s, 0, s.size() - 1);
    EXPECT_EQ(s, c.out);
  }
  // Only the line between start and end turns.
  std::u16string two = u"ab\rcd1";
  ReverseLineKeepingDigits(two, 3, 5);
  EXPECT_EQ(two, u"ab\r1dc");
}

TEST(FontoutlineRules, PointHeightsRoundHalfAwayFromZeroWithinSixteenBits) {
  EXPECT_EQ(RoundPointHeight(0), 0);
  EXPECT_EQ(RoundPointHeight(28.49), 28);
  EXPECT_EQ(RoundPointHeight(28.5), 29);
  EXPECT_EQ(RoundPointHeight(-28.5), -29);
  EXPECT_EQ(RoundPointHeight(40000), 32767);
  EXPECT_EQ(RoundPointHeight(-40000), -32767);
}

TEST(FontoutlineRules, BoxContainmentWithTheRelativeTolerance) {
  const WorldRect a{10, 0, 0, 10}, inner{5, 2, 2, 5}, empty{0, 1, 1, 0};
  EXPECT_TRUE(RectContains(a, inner));
  EXPECT_FALSE(RectContains(inner, a));
  EXPECT_TRUE(RectContains(a, a));
  EXPECT_TRUE(RectContains(a, WorldRect{10 + 1e-14, 0, 0, 10}));
  EXPECT_FALSE(RectContains(a, WorldRect{10 + 1e-9, 0, 0, 10}));
  EXPECT_FALSE(RectContains(a, empty));
  EXPECT_FALSE(RectContains(empty, a));
}

// A square ring of contours with the given corners, running clockwise or
// counter-clockwise.
void Square(CListenerResultListener& sink, double x0, double y0, double x1, double y1, bool clockwise) {
  IResultPoly* p = sink.NewPoly();
  std::vector<std::pair<double, double>> pts = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (clockwise) std::reverse(pts.begin(), pts.end());
  for (auto [x, y] : pts) {
    WorldPt pt;
    pt.x = x;
    pt.y = y;
    p->AddVertex(pt, 0, 0);
  }
  p->SetClosed(true);
  sink.AddPoly(p, nullptr, nullptr);
}

struct Recorder : Yardlow::Math::IFontoutlineConvListener {
  std::string events;
  void BeginPolygon() override { events += "P"; }
  void EndPolygon() override { events += "p "; }
  void BeginHole() override { events += "H"; }
  void EndHole() override { events += "h"; }
  void AddVertex(const WorldPt& pt, int32_t, double) override {
    if (events.empty() || events.back() == 'P' || events.back() == 'H')
      events += "(" + std::to_string(int(pt.x)) + "," + std::to_string(int(pt.y)) + ")";
  }
};

TEST(FontoutlineRules, HolesGoToTheDeepestOuterContourOfTheSameCharacter) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> glyphs;  // per glyph: x0 y0 x1 y1 cw, repeated
    std::string report;
  };
  const Case cases[] = {
      // An O whose outer ring runs clockwise: the counter-clockwise one is its hole.
      {"O clockwise outside", {{0, 0, 10, 10, 1, 2, 2, 8, 8, 0}}, "P(0,10)H(2,2)hp "},
      // The same O with the outer ring counter-clockwise.
      {"O counter-clockwise outside", {{0, 0, 10, 10, 0, 2, 2, 8, 8, 1}}, "P(0,0)H(2,8)hp "},
      // A B: two holes of one outer contour, in the order attached.
      {"B", {{0, 0, 10, 20, 1, 2, 2, 8, 9, 0, 2, 11, 8, 18, 0}}, "P(0,20)H(2,2)hH(2,11)hp "},
      // A ring inside the hole of a larger ring: each ring takes its own hole.
      {"ring in ring",
       {{0, 0, 30, 30, 1, 2, 2, 28, 28, 0, 10, 10, 20, 20, 1, 12, 12, 18, 18, 0}},
       "P(0,30)H(2,2)hp P(10,20)H(12,12)hp "},
      // Two characters: the second's contours are never holes of the first.
      {"two glyphs", {{0, 0, 100, 100, 1}, {10, 10, 20, 20, 0}}, "P(0,100)p P(10,10)p "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CListenerResultListener sink;
    for (const auto& g : c.glyphs) {
      sink.BeginGlyph();
      for (size_t k = 0; k + 4 < g.size(); k += 5) Square(sink, g[k], g[k + 1], g[k + 2], g[k + 3], g[k + 4] != 0);
      sink.EndGlyph();
    }
    EXPECT_TRUE(sink.HasResults());
    Recorder r;
    sink.ReportTo(r);
    EXPECT_EQ(r.events, c.report);
  }
  CListenerResultListener none;
  EXPECT_FALSE(none.HasResults());
}

// A contour's vertex keeps its type; an arc vertex's radius is not kept
// (the contour stores it as 0, which is what it reports).
TEST(FontoutlineRules, AContourKeepsVertexTypesButNoArcRadius) {
  struct Types : Yardlow::Math::IFontoutlineConvListener {
    std::vector<std::pair<int32_t, double>> seen;
    void BeginPolygon() override {}
    void EndPolygon() override {}
    void BeginHole() override {}
    void EndHole() override {}
    void AddVertex(const WorldPt&, int32_t type, double radius) override { seen.push_back({type, radius}); }
  };
  CListenerResultListener sink;
  sink.BeginGlyph();
  IResultPoly* p = sink.NewPoly();
  const int types[] = {0, 3, 1, 7};
  const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
  for (int i = 0; i < 4; ++i) {
    WorldPt pt;
    pt.x = xs[i];
    pt.y = ys[i];
    p->AddVertex(pt, types[i], 5);
  }
  p->SetClosed(true);
  sink.AddPoly(p, nullptr, nullptr);
  sink.EndGlyph();
  Types t;
  sink.ReportTo(t);
  EXPECT_EQ(t.seen, (std::vector<std::pair<int32_t, double>>{{0, 0}, {3, 0}, {1, 0}, {0, 0}}));
}

}  // namespace
