// Charts drawn from their configuration records, checked by where their
// objects land: slices by their angles and outlines, bars by their boxes,
// line series by their vertices, legend entries by their swatches; areas and
// envelopes measured with Boost.Geometry.
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ISDK.h"
#include "ThreadleTestHost.h"
#include "threadle/controller/ChartRegeneration.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/PyExecuteScript.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydhost/ChartSupport.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

using namespace Threadle;
using Controller::ChartAxis;
using Controller::CNodeChartRegeneration;
using Controller::NodeChartData;
using Controller::SChartDataRow;
using Data::CNodeDataAccessorContext;
using YDFC::Math::YDPoint2D;
using YDFC::Tools::CRGBColor;

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;
using BBox = bg::model::box<BPoint>;

std::string S(const TXString& t) { return Utf8(t); }

constexpr int16_t kArc = 6, kText = 10, kPolygon = 5, kPolyline = 21, kOval = 4, kLine = 2, kExtrude = 24;

struct Drawn {
  KDObjectHandle h;
  int16_t type;
};

std::vector<Drawn> Members(KDObjectHandle group) {
  std::vector<Drawn> out;
  for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m))
    out.push_back({m, gSDK->GetObjectType(m)});
  return out;
}

std::vector<Drawn> OfType(const std::vector<Drawn>& all, std::initializer_list<int16_t> types) {
  std::vector<Drawn> out;
  for (const Drawn& d : all)
    for (int16_t t : types)
      if (d.type == t) out.push_back(d);
  return out;
}

BPolygon Outline(KDObjectHandle h) {
  YDFC::YDObjects::YDPolygon2DObj poly(h);
  BPolygon out;
  for (size_t i = 0; i < poly.GetVertexCount(); ++i) {
    const YDPoint2D p = poly.GetVertexPoint(i);
    bg::append(out.outer(), BPoint(p.x, p.y));
  }
  bg::correct(out);
  return out;
}

BBox Envelope(KDObjectHandle h) {
  BBox box;
  bg::envelope(Outline(h), box);
  return box;
}

// Objects keep colours as entries of the host's colour table: a colour set
// reads back as the table's nearest entry.
bool SameColor(const CRGBColor& a, int r, int g, int b) {
  const CRGBColor shown(int16_t(CRGBColor(uint8_t(r), uint8_t(g), uint8_t(b)).GetColorIndex(true)));
  return a.GetRed() == shown.GetRed() && a.GetGreen() == shown.GetGreen() && a.GetBlue() == shown.GetBlue();
}
bool SameColor(const CRGBColor& a, const CRGBColor& b) { return SameColor(a, b.GetRed(), b.GetGreen(), b.GetBlue()); }
CRGBColor FillOf(KDObjectHandle h) { return YDFC::YDObjects::YDObjectAttr(h).GetFillBackColor(); }
CRGBColor PenOf(KDObjectHandle h) { return YDFC::YDObjects::YDObjectAttr(h).GetPenForeColor(); }
std::string TextOf(KDObjectHandle h) { return S(YDFC::YDObjects::YDTextBlockObj(h).GetText()); }

class ChartTest : public ThreadleHostTest {
 protected:
  // A 2D chart of 1000 by 800 about the origin, margins of 100 all round:
  // plot frame from (-400, -300), 800 wide and 600 high.
  NodeChartData Record(const char* type, const char* layoutKey, std::vector<SChartDataRow> rows) {
    NodeChartData r;
    r.chartType = TXString(type);
    r.chartDim = ThreadleString("VT1");
    r.layout = layoutKey ? ThreadleString(layoutKey) : TXString();
    r.width = 1000;
    r.height = 800;
    r.depth = 150;
    r.marginTop = r.marginBottom = r.marginLeft = r.marginRight = 100;
    r.TitleTextStyle = -1;
    r.DataLabelsTextStyle = -1;
    r.Dataset = std::move(rows);
    return r;
  }
  std::unique_ptr<CNodeChartRegeneration> Draw(const NodeChartData& r, bool expected = true) {
    auto chart = Controller::CreateChartRegeneration(r);
    EXPECT_EQ(chart->Regenerate(), expected);
    return chart;
  }
};

// ---------------------------------------------------------------------------
// The base: kinds, colours, series names, checks and the title.

TEST_F(ChartTest, KindsAreKnownInAnyLetterCaseAndDimensionByItsText) {
  const struct {
    const char* type;
    int kind;
  } cases[] = {{"Pie", 0}, {"LINE", 1}, {"bar", 2}, {"Gantt", 3}, {"legend", 4}, {"Radar", -1}, {"", -1}};
  for (const auto& c : cases) {
    NodeChartData r;
    r.chartType = TXString(c.type);
    EXPECT_EQ(CNodeChartRegeneration::GetChartKind(r), c.kind) << c.type;
  }
  NodeChartData r;
  r.chartDim = ThreadleString("VT2");
  EXPECT_TRUE(CNodeChartRegeneration::IsChart3D(r));
  r.chartDim = ThreadleString("VT1");
  EXPECT_FALSE(CNodeChartRegeneration::IsChart3D(r));
}

TEST_F(ChartTest, ColoursWithoutARecordListStepTheHueRoundTheCircle) {
  // Twelve bars per category: red, then hue steps of 30 degrees with the
  // saturation and lightness pattern of more than ten colours.
  std::vector<double> twelve(12, 1.0);
  auto chart = Controller::CreateChartRegeneration(Record("Bar", "BarChL1", {{TXString("A"), twelve}}));
  const auto& colors = chart->Colors();
  ASSERT_EQ(colors.size(), 12u);
  EXPECT_TRUE(SameColor(colors[0], 255, 0, 0));
  for (size_t i = 1; i < 12; ++i) {
    double h = 0, s = 0, l = 0;
    CNodeChartRegeneration::RGBToHSL(colors[i], h, s, l);
    const double wantS = i % 3 == 0 ? 1.0 : 0.75, wantL = i % 3 == 0 ? 0.35 : i % 3 == 1 ? 0.5 : 0.75;
    EXPECT_NEAR(h, 30.0 * double(i), 1.5) << i;
    EXPECT_NEAR(s, wantS, 0.02) << i;
    EXPECT_NEAR(l, wantL, 0.01) << i;
  }
  // The standard conversions at their corners.
  auto exactly = [](const CRGBColor& c, int r, int g, int b) {
    return c.GetRed() == r && c.GetGreen() == g && c.GetBlue() == b;
  };
  EXPECT_TRUE(exactly(CNodeChartRegeneration::HSLToRGB(120, 1, 0.5), 0, 255, 0));
  EXPECT_TRUE(exactly(CNodeChartRegeneration::HSLToRGB(240, 1, 0.25), 0, 0, 128));
  EXPECT_TRUE(exactly(CNodeChartRegeneration::HSLToRGB(0, 0, 1), 255, 255, 255));
  EXPECT_TRUE(exactly(CNodeChartRegeneration::HSLToRGB(30, 0.75, 0.75), 239, 191, 143));
  // A line chart's list is as long as the smaller of series and rows.
  auto line = Controller::CreateChartRegeneration(
      Record("Line", "LineChL1", {{TXString("A"), {1, 2, 3}}, {TXString("B"), {1, 2, 3}}}));
  ASSERT_EQ(line->Colors().size(), 2u);
  EXPECT_TRUE(SameColor(line->Colors()[1], 0, 255, 255));
}

TEST_F(ChartTest, TooFewColoursAlertAndRepeat) {
  NodeChartData r = Record("Pie", "PieChL1",
                           {{TXString("A"), {1}}, {TXString("B"), {1}}, {TXString("C"), {2}}, {TXString("D"), {1}}});
  r.Colors = {CRGBColor(10, 20, 30), CRGBColor(40, 50, 60)};
  Session("alert-answer 1");
  auto chart = Draw(r);
  sessionOutput.clear();
  Session("alerts");
  EXPECT_NE(sessionOutput.find("fewer colours"), std::string::npos) << sessionOutput;
  const auto arcs = OfType(Members(chart->GetGroup()), {kArc});
  ASSERT_EQ(arcs.size(), 4u);
  // The list starts again from its first colour, then goes on to the second.
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(SameColor(FillOf(arcs[i].h), r.Colors[i % 2])) << i;
}

TEST_F(ChartTest, SeriesNamesAreFilledUpForEveryKindButThePie) {
  NodeChartData r = Record("Line", "LineChL1", {{TXString("A"), {1, 2, 3, 4, 5}}});
  r.Series = {TXString("a"), TXString("b"), TXString("c")};
  auto line = Controller::CreateChartRegeneration(r);
  ASSERT_EQ(line->SeriesNames().size(), 5u);
  EXPECT_EQ(S(line->SeriesNames()[3]), "S4");
  EXPECT_EQ(S(line->SeriesNames()[4]), "S5");
  r.chartType = TXString("Pie");
  r.Dataset = {{TXString("A"), {1}}, {TXString("B"), {2}}};
  r.Series.Clear();
  EXPECT_TRUE(Controller::CreateChartRegeneration(r)->SeriesNames().empty());
}

TEST_F(ChartTest, DataThatCannotBeDrawnShowsItsMessageInRedAtTheCentre) {
  const struct {
    const char* type;
    double width;
    std::vector<SChartDataRow> rows;
    const char* key;
  } cases[] = {
      {"Pie", 1000, {}, "EmptyChartDataset"},
      {"Pie", 0, {}, "Improper Size"},
      {"Bar", 1000, {}, "EmptyChartDataset"},
      {"Pie", 1000, {{TXString("A"), {1}}, {TXString("B"), {1, 2}}}, "DataNotFormattedProperly"},
      {"Pie", -5, {{TXString("A"), {1, 2}}}, "DataNotFormattedProperly"},
      {"Gantt", 1000, {}, "EmptyChartDataset"},
      {"Line", 1000, {{TXString("A"), {1}}}, nullptr},
  };
  for (const auto& c : cases) {
    NodeChartData r = Record(c.type, nullptr, c.rows);
    r.width = c.width;
    r.CenterPt[0] = 70, r.CenterPt[1] = -30;
    auto chart = Draw(r, c.key == nullptr);
    if (!c.key) continue;
    const auto all = Members(chart->GetGroup());
    ASSERT_EQ(all.size(), 1u) << c.key;
    ASSERT_EQ(all[0].type, kText);
    EXPECT_EQ(TextOf(all[0].h), S(ThreadleString(c.key)));
    YDFC::YDObjects::YDTextBlockObj text(all[0].h);
    EXPECT_DOUBLE_EQ(text.GetTextOrigin().x, 70);
    EXPECT_DOUBLE_EQ(text.GetTextOrigin().y, -30);
    CRGBColor color;
    text.GetCharColor(color, 0);
    EXPECT_TRUE(SameColor(color, 255, 0, 0)) << c.key;
  }
}

TEST_F(ChartTest, TitlePositionsAroundTheChart) {
  NodeChartData r = Record("Gantt", nullptr, {{TXString("A"), {1}}});
  r.title = TXString("Plan");
  r.showTitle = true;
  r.CenterPt[0] = 100, r.CenterPt[1] = 50;
  for (int16_t position : {0, 1, 2, 3, 7}) {
    for (bool axisTitles : {false, true}) {
      r.positionTitleIndex = position;
      r.showAxesTitles = axisTitles;
      auto chart = Draw(r);
      const auto texts = OfType(Members(chart->GetGroup()), {kText});
      ASSERT_EQ(texts.size(), 1u);
      YDFC::YDObjects::YDTextBlockObj title(texts[0].h);
      EXPECT_EQ(title.GetJustification(), 2);
      const double h = CNodeChartRegeneration::GetTextExtent(title, 0), w = CNodeChartRegeneration::GetTextExtent(title, 1);
      ASSERT_GT(h, 0);
      YDPoint2D want(100, 50);
      if (position == 0) want.y += h * (axisTitles ? 2 : 1) + 400;
      if (position == 1) want.x -= 500 + w;
      if (position == 3) want.x += 500 + w;
      if (position == 2) want.y -= h * (axisTitles ? 3.5 : 2) + 400;
      EXPECT_NEAR(title.GetTextOrigin().x, want.x, 1e-9) << position;
      EXPECT_NEAR(title.GetTextOrigin().y, want.y, 1e-9) << position << axisTitles;
    }
  }
}

// ---------------------------------------------------------------------------
// Axes.

TEST_F(ChartTest, AxisRangesFromTheValues) {
  const struct {
    std::vector<SChartDataRow> rows;
    bool stacked;
    double min, max;
  } cases[] = {
      {{{TXString("a"), {2, 5, 9}}}, false, 0, 9.45},
      {{{TXString("a"), {-4, 6}}}, false, -4.4, 6.3},
      {{{TXString("a"), {0, 0}}, {TXString("b"), {0}}}, false, 0, 1},
      {{{TXString("a"), {3, -2}}, {TXString("b"), {4, -1}}}, true, -2.2, 4.2},
      {{{TXString("a"), {3, -2}}, {TXString("b"), {4, -1}}}, false, -2.2, 4.2},
      {{{TXString("a"), {5}}, {TXString("b"), {7}}}, true, 0, 7.35},
  };
  for (const auto& c : cases) {
    ChartAxis axis;
    axis.ComputeRange(c.rows, c.stacked);
    EXPECT_NEAR(axis.min, c.min, 1e-12);
    EXPECT_NEAR(axis.max, c.max, 1e-12);
    EXPECT_NEAR(axis.step, (c.max - c.min) / 10, 1e-12);
  }
}

TEST_F(ChartTest, AValueAxisHasElevenTicksAndTwentyTwoGridPointsAlsoHidden) {
  KDObjectHandle group = gSDK->CreateGroup();
  for (bool shown : {false, true}) {
    ChartAxis axis(1, group, false, shown, shown, -1, CRGBColor(127, 0, 0), 0, 0);
    axis.ComputeRange({{TXString("a"), {2, 5, 9}}}, false);
    axis.SetEndPoints(YDPoint2D(0, 0), YDPoint2D(0, 945));
    axis.SetGridLength(300);
    axis.SetShowLabels(shown);
    const size_t before = Members(group).size();
    const size_t handed = host->Log().Count("ISDK::SetMarkersByClass");
    axis.Draw();
    EXPECT_EQ(host->Log().Count("ISDK::SetMarkersByClass"), handed + 1) << "the new axis line is handed to the host once";
    ASSERT_EQ(axis.gridPoints.size(), 22u);
    for (int i = 0; i <= 10; ++i) {
      EXPECT_NEAR(axis.gridPoints[size_t(2 * i)].y, 94.5 * i, 1e-9);
      EXPECT_NEAR(axis.gridPoints[size_t(2 * i + 1)].x, 300, 1e-12);
    }
    EXPECT_NEAR(axis.scale, 100, 1e-9);
    const auto drawn = Members(group);
    std::vector<Drawn> added(drawn.begin() + long(before), drawn.end());
    // The axis line always; with labels 11 ticks and 11 numbers; with the
    // grid 11 lines.
    EXPECT_EQ(OfType(added, {kOval}).size(), shown ? 11u : 0u);
    EXPECT_EQ(OfType(added, {kText}).size(), shown ? 11u : 0u);
    const auto lines = OfType(added, {kLine});
    ASSERT_EQ(lines.size(), shown ? 12u : 1u);
    YDPoint2D a, b;
    YDFC::YDObjects::YDLine2DObj(lines[0].h).GetEndPoints(a, b);
    EXPECT_DOUBLE_EQ(b.y, shown ? 945 : 0) << "the hidden axis line collapses to the origin";
    EXPECT_TRUE(YDFC::YDObjects::YDObjectAttr(lines[0].h).IsMarkersByClass()) << "the axis line's markers follow its class";
    if (shown) {
      YDFC::YDObjects::YDLine2DObj(lines[11].h).GetEndPoints(a, b);
      EXPECT_NEAR(a.y, 945, 1e-9);
      EXPECT_NEAR(b.x, 300, 1e-12);
      EXPECT_TRUE(SameColor(PenOf(lines[11].h), 127, 0, 0));
      const auto texts = OfType(added, {kText});
      EXPECT_EQ(TextOf(texts[10].h), S([] {
                  TXString t;
                  gSDK->FormatNumber(0, 2, 2, 9.45, t);
                  return t;
                }()));
    }
  }
}

// Grid lines, slices and bars take their line style from the host's lookup
// of the record's dash index, asked while the lookup is open, and their
// weight as the record gives it; a host without the lookup draws the index
// itself.
TEST_F(ChartTest, LinesTakeTheHostsLineStyleOfTheRecordsDashIndex) {
  for (bool hostLooksUp : {true, false}) {
    int asked = 0, askedOutside = 0;
    host->SDK().On<YDFC::SDKOps::ConvertFromShortValue>([&](int16_t v, int32_t& r) {
      ++asked;
      if (ydhost::ScreenRefresh().bracketDepth == 0) ++askedOutside;
      if (!hostLooksUp) return false;
      r = int32_t(v) + 40;
      return true;
    });
    const int bracketsBefore = ydhost::ScreenRefresh().brackets;
    const int32_t grid = hostLooksUp ? 43 : 3, inner = hostLooksUp ? 45 : 5;
    for (const char* kind : {"Bar", "Pie"}) {
      NodeChartData r = kind == std::string("Bar") ? Record("Bar", "BarChL1", {{TXString("a"), {2, 5}}})
                                                   : Record("Pie", "PieChL1", {{TXString("a"), {2}}, {TXString("b"), {5}}});
      r.showGridlines = r.showAxes = true;
      r.GridLinesLineStyleDashIndex = 3, r.GridLinesLineWeight = 14;
      r.InnerObjectsLineStyleDashIndex = 5, r.InnerObjectsLineWeight = 0;
      auto chart = Draw(r);
      const auto all = Members(chart->GetGroup());
      size_t gridLines = 0;
      for (const Drawn& d : OfType(all, {kLine}))
        if (gSDK->GetLineStyle(d.h) == grid) {
          ++gridLines;
          EXPECT_EQ(YDFC::YDObjects::YDObjectAttr(d.h).GetPenPattern(), 14);
        }
      const auto shapes = OfType(all, {kind == std::string("Bar") ? kPolygon : kArc});
      ASSERT_EQ(shapes.size(), 2u) << kind;
      for (const Drawn& d : shapes) {
        EXPECT_EQ(gSDK->GetLineStyle(d.h), inner) << kind;
        EXPECT_EQ(YDFC::YDObjects::YDObjectAttr(d.h).GetPenPattern(), 0) << "a weight of 0 is the record's too";
      }
      EXPECT_EQ(gridLines, kind == std::string("Bar") ? 11u : 0u) << "the value axis's eleven grid lines";
    }
    EXPECT_GT(asked, 0);
    EXPECT_EQ(askedOutside, 0) << "the lookup is asked only while it is open";
    EXPECT_GT(ydhost::ScreenRefresh().brackets, bracketsBefore);
    EXPECT_EQ(ydhost::ScreenRefresh().bracketDepth, 0) << "every lookup opened is closed";
  }
}

TEST_F(ChartTest, ClusteredCategoryLabelsSitUnderTheirBarGroups) {
  ChartAxis axis;
  axis.length = 800;
  for (const char* l : {"a", "b", "c"}) axis.AddLabel(TXString(l));
  for (int i = 0; i < 3; ++i) axis.AddRowValueCount(2);
  const double barWidth = (800 - 6 * 0.8 - 3 * 8) / 6;
  EXPECT_NEAR(axis.GetCategoryWidth(0), 0.8 + 2 * barWidth + 8, 1e-9);
  // A label past the counted rows, or rows without values, take only the gap
  // between groups rather than reading past the counts or dividing by zero.
  EXPECT_DOUBLE_EQ(axis.GetCategoryWidth(3), 8);
  ChartAxis empty;
  empty.length = 800;
  empty.AddLabel(TXString("a"));
  empty.AddRowValueCount(0);
  EXPECT_DOUBLE_EQ(empty.GetCategoryWidth(0), 8);
  // Drawn: a clustered "Bar" chart centres each label under its group; a
  // type stored as "bar" places them the plain way, half a slot in; in 3D
  // the grid stands as one wall line per category and one at the end, in
  // the grid colour.
  for (const char* type : {"Bar", "bar"}) {
    KDObjectHandle group = gSDK->CreateGroup();
    ChartAxis drawn(0, group, true, true, true, -1, CRGBColor(0, 0, 255), 0, 0);
    for (const char* l : {"a", "b", "c"}) drawn.AddLabel(TXString(l));
    for (int i = 0; i < 3; ++i) drawn.AddRowValueCount(2);
    drawn.SetEndPoints(YDPoint2D(0, 0), YDPoint2D(800, 0));
    drawn.SetShowLabels(true);
    drawn.SetGridDepth(150);
    drawn.SetChartTypeAndLayout(TXString(type), ThreadleString("BarChL1"));
    drawn.Draw();
    const auto all = Members(group);
    const auto texts = OfType(all, {kText});
    ASSERT_EQ(texts.size(), 3u) << type;
    const double g = drawn.GetCategoryWidth(0);
    for (size_t i = 0; i < 3; ++i) {
      const YDPoint2D at = YDFC::YDObjects::YDTextBlockObj(texts[i].h).GetTextOrigin();
      const double want = type == std::string("Bar") ? g * (double(i) + 0.5) : double(i) * 800 / 3 - 8 + 800.0 / 6;
      EXPECT_NEAR(at.x, want, 1e-9) << type << i;
      EXPECT_NEAR(at.y, -8, 1e-9) << "two hundredths of the length below";
    }
    const auto walls = OfType(all, {25});
    ASSERT_EQ(walls.size(), 4u) << type;
    for (const Drawn& w : walls) EXPECT_TRUE(SameColor(PenOf(w.h), 0, 0, 255));
  }
}

// ---------------------------------------------------------------------------
// Pies and rings.

TEST_F(ChartTest, AFullPieSharesTheCircleFromZero) {
  NodeChartData r = Record("Pie", "PieChL1", {{TXString("A"), {1}}, {TXString("Z"), {0}}, {TXString("B"), {1}}, {TXString("C"), {2}}});
  r.width = 300, r.height = 200;
  r.CenterPt[0] = 10, r.CenterPt[1] = 20;
  r.showDataLabels = true;
  r.positionLabelsIndex = 0;
  auto chart = Draw(r);
  const auto all = Members(chart->GetGroup());
  const auto arcs = OfType(all, {kArc});
  ASSERT_EQ(arcs.size(), 3u) << "a value of 0 draws no slice";
  const double want[3][2] = {{0, 90}, {90, 90}, {180, 180}};
  // Four rows, four generated colours; the zero row takes none, so the
  // slices get colours 0, 1 and 2.
  const int rgb[3][3] = {{255, 0, 0}, {128, 255, 0}, {0, 255, 255}};
  // A slice's colour is the back colour of its solid fill; the fore colour
  // stays the document's.
  ColorRecord defaults;
  gSDK->GetDefaultColors(defaults);
  for (size_t i = 0; i < 3; ++i) {
    ColorRecord own;
    gSDK->GetObjectColors(arcs[i].h, own);
    EXPECT_EQ(own.fillFore, defaults.fillFore) << i;
    EXPECT_EQ(gSDK->GetFillPattern(arcs[i].h), 1) << i;
    YDPoint2D c;
    double start = 0, sweep = 0, rx = 0, ry = 0;
    YDFC::YDObjects::YDArcObj(arcs[i].h).GetArcGeometry(c, start, sweep, rx, ry);
    EXPECT_NEAR(c.x, 10, 1e-12);
    EXPECT_NEAR(c.y, 20, 1e-12);
    EXPECT_NEAR(rx, 100, 1e-12) << "half the smaller side";
    EXPECT_NEAR(start, want[i][0], 1e-9);
    EXPECT_NEAR(sweep, want[i][1], 1e-9);
    EXPECT_TRUE(SameColor(FillOf(arcs[i].h), rgb[i][0], rgb[i][1], rgb[i][2])) << i;
  }
  const auto texts = OfType(all, {kText});
  ASSERT_EQ(texts.size(), 3u);
  TXString pct;
  gSDK->FormatNumber(0, 2, 2, 25.0, pct);
  EXPECT_EQ(TextOf(texts[0].h), "A " + S(pct) + " %");
  // Inside labels at half the radius on the slice's middle direction.
  const YDPoint2D at = YDFC::YDObjects::YDTextBlockObj(texts[2].h).GetTextOrigin();
  EXPECT_NEAR(at.x, 10 + 50 * std::cos(270 * M_PI / 180), 1e-9);
  EXPECT_NEAR(at.y, 20 + 50 * std::sin(270 * M_PI / 180), 1e-9);
  // Outside: 1.25 times the radius.
  r.positionLabelsIndex = 1;
  auto outside = Draw(r);
  const YDPoint2D out = YDFC::YDObjects::YDTextBlockObj(OfType(Members(outside->GetGroup()), {kText})[0].h).GetTextOrigin();
  EXPECT_NEAR(out.x, 10 + 125 * std::cos(45 * M_PI / 180), 1e-9);
  EXPECT_NEAR(out.y, 20 + 125 * std::sin(45 * M_PI / 180), 1e-9);
}

TEST_F(ChartTest, AHalfPieSharesHalfTheCircle) {
  NodeChartData r = Record("Pie", "PieChL2", {{TXString("A"), {1}}, {TXString("B"), {3}}});
  auto chart = Draw(r);
  const auto arcs = OfType(Members(chart->GetGroup()), {kArc});
  ASSERT_EQ(arcs.size(), 2u);
  double start = 0, sweep = 0;
  YDFC::YDObjects::YDArcObj(arcs[1].h).GetArcAngles(start, sweep);
  EXPECT_NEAR(start, 45, 1e-9);
  EXPECT_NEAR(sweep, 135, 1e-9);
}

TEST_F(ChartTest, RingSegmentsAreTheOuterSliceLessTheInner) {
  // The second set's segments share sides whose ends the subtraction rounds
  // apart: an inner slice of exactly the outer one's angles leaves a spike to
  // the centre there.
  const std::vector<std::vector<double>> sets = {{1, 1, 2}, {3, 5, 2, 4}};
  for (bool full : {true, false})
  for (const auto& values : sets) {
    std::vector<SChartDataRow> rows;
    double sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      rows.push_back({TXString(std::string(1, char('A' + i)).c_str()), {values[i]}});
      sum += values[i];
    }
    NodeChartData r = Record("Pie", full ? "PieChL3" : "PieChL4", rows);
    r.width = r.height = 400;
    auto chart = Draw(r);
    const auto all = Members(chart->GetGroup());
    EXPECT_TRUE(OfType(all, {kArc}).empty()) << "the arcs are only the segments' sources";
    const auto segments = OfType(all, {kPolygon, kPolyline});
    ASSERT_EQ(segments.size(), values.size());
    const double total = full ? 360 : 180;
    std::vector<double> sweeps;
    for (double v : values) sweeps.push_back(total * v / sum);
    double start = 360;
    for (size_t i = 0; i < values.size(); ++i) {
      const BPolygon ring = Outline(segments[i].h);
      // The annular sector of radii 200 and 100, its arcs flattened by the
      // host: its area within the flattening, and no point outside the ring
      // or off its angles.
      const double exact = M_PI * (200.0 * 200 - 100.0 * 100) * sweeps[i] / 360;
      EXPECT_NEAR(bg::area(ring), exact, exact * 0.01) << i;
      for (const BPoint& p : ring.outer()) {
        const double d = std::hypot(p.x(), p.y());
        EXPECT_GT(d, 100 - 0.2) << "the inner arc's chords dip below it by their sagitta only";
        EXPECT_LT(d, 200 + 1e-3);
        double a = std::atan2(p.y(), p.x()) * 180 / M_PI;
        const double from = std::fmod(start, 360.0);
        double rel = std::fmod(a - from + 720, 360.0);
        if (rel > 359.999) rel -= 360;
        EXPECT_LT(rel, sweeps[i] + 1e-3) << i;
      }
      // The area the plan view measures is that of the drawn outline.
      YDFC::Math::YDPolygon2D drawn;
      YDFC::YDObjects::YDPolygon2DObj(segments[i].h).GetPolygon(drawn);
      EXPECT_NEAR(std::fabs(drawn.GetSignedArea()), bg::area(ring), 1e-9 * bg::area(ring));
      start += sweeps[i];
    }
  }
}

TEST_F(ChartTest, ThreeDimensionalPieSlicesStandAsBodiesOfTheDepth) {
  NodeChartData r = Record("Pie", "PieChL1", {{TXString("A"), {1}}, {TXString("B"), {3}}});
  r.chartDim = ThreadleString("VT2");
  r.width = r.height = 200;
  r.depth = 50;
  auto chart = Draw(r);
  const auto bodies = OfType(Members(chart->GetGroup()), {kExtrude});
  ASSERT_EQ(bodies.size(), 2u);
  YDFC::YDObjects::YDExtrudeObj body(bodies[1].h);
  EXPECT_NEAR(body.GetHeight(), 50, 1e-12);
  // The second slice's profile is the wedge from 90 to 360 degrees: three
  // quarters of the disc.
  const BPolygon profile = Outline(body.GetProfileHandle());
  EXPECT_NEAR(bg::area(profile), 0.75 * M_PI * 100 * 100, 0.01 * M_PI * 100 * 100);
  // The profile takes the slice's colour; outside a wrapper the flat slice
  // itself became the profile, so no arc is left beside the bodies.
  EXPECT_TRUE(SameColor(FillOf(body.GetProfileHandle()), 0, 255, 255));
  EXPECT_TRUE(OfType(Members(chart->GetGroup()), {kArc}).empty());
  // A ring's body stands on a polyline of its segment: three quarters of the
  // ring between half the radius and the radius.
  r.layout = ThreadleString("PieChL3");
  auto ring = Draw(r);
  const auto rings = OfType(Members(ring->GetGroup()), {kExtrude});
  ASSERT_EQ(rings.size(), 2u);
  YDFC::YDObjects::YDExtrudeObj ringBody(rings[1].h);
  EXPECT_NEAR(ringBody.GetHeight(), 50, 1e-12);
  EXPECT_EQ(gSDK->GetObjectType(ringBody.GetProfileHandle()), kPolyline);
  EXPECT_NEAR(bg::area(Outline(ringBody.GetProfileHandle())), 0.75 * M_PI * (100 * 100 - 50 * 50),
              0.01 * M_PI * 100 * 100);
  EXPECT_TRUE(SameColor(FillOf(ringBody.GetProfileHandle()), 0, 255, 255));
}

TEST_F(ChartTest, ThePolygonOperationsUniteIntersectAndSubtract) {
  YDFC::YDObjects::YDPolygon2DObj a, b;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}, {10.0, 0.0}}) a.AddCornerVertex(x, y);
  for (auto [x, y] : {std::pair{5.0, -1.0}, {5.0, 11.0}, {11.0, 11.0}, {11.0, -1.0}}) b.AddCornerVertex(x, y);
  a.SetClosed(true);
  b.SetClosed(true);
  KDObjectHandle first = a.GetHandle();
  KDObjectHandle kept = Controller::PolygonBooleanOp(3, first, b.GetHandle(), false);
  ASSERT_TRUE(kept);
  EXPECT_EQ(first, a.GetHandle()) << "without replace the first stays";
  EXPECT_NEAR(bg::area(Outline(kept)), 50, 1e-9);
  const BBox box = Envelope(kept);
  EXPECT_NEAR(box.max_corner().x(), 5, 1e-9);
  // The three operations: the union, the intersection and the difference.
  const struct {
    int operation;
    double area, minX, maxX;
  } rows[] = {{1, 122, 0, 11}, {2, 50, 5, 10}, {3, 50, 0, 5}};
  for (const auto& row : rows) {
    KDObjectHandle subject = a.GetHandle();
    KDObjectHandle made = Controller::PolygonBooleanOp(row.operation, subject, b.GetHandle(), false);
    ASSERT_TRUE(made) << row.operation;
    EXPECT_NEAR(bg::area(Outline(made)), row.area, 1e-9) << row.operation;
    EXPECT_NEAR(Envelope(made).min_corner().x(), row.minX, 1e-9) << row.operation;
    EXPECT_NEAR(Envelope(made).max_corner().x(), row.maxX, 1e-9) << row.operation;
  }
  KDObjectHandle replaced = Controller::PolygonBooleanOp(3, first, b.GetHandle(), true);
  EXPECT_EQ(first, replaced);
  KDObjectHandle none = nullptr;
  EXPECT_EQ(Controller::PolygonBooleanOp(3, none, b.GetHandle(), true), nullptr);
  EXPECT_EQ(Controller::PolygonBooleanOp(4, first, b.GetHandle(), false), nullptr) << "no fourth operation";
}

// ---------------------------------------------------------------------------
// Bars.

TEST_F(ChartTest, ClusteredBarsStandSideBySideFromTheAxis) {
  auto chart = Draw(Record("Bar", "BarChL1",
                           {{TXString("a"), {1, 2}}, {TXString("b"), {3, 4}}, {TXString("c"), {5, 6}}}));
  const auto bars = OfType(Members(chart->GetGroup()), {kPolygon});
  ASSERT_EQ(bars.size(), 6u);
  const double barWidth = (800 - 6 * 1.0 - 3 * 10.0) / 6, scale = 600 / 6.3;
  EXPECT_NEAR(barWidth, 127.3333333333, 1e-9);
  // The value axis is the upright one (the axes are kept by orientation).
  EXPECT_EQ(chart->AxisY().orientation, 1);
  EXPECT_NEAR(chart->AxisY().max, 6.3, 1e-12);
  for (size_t j = 0; j < 3; ++j)
    for (size_t i = 0; i < 2; ++i) {
      const double v = double(2 * j + i + 1);
      const double x = -400 + double(j) * (2 * (barWidth + 1) + 10) + double(i) * (barWidth + 1);
      const BBox box = Envelope(bars[2 * j + i].h);
      EXPECT_NEAR(box.min_corner().x(), x, 1e-9) << j << i;
      EXPECT_NEAR(box.max_corner().x(), x + barWidth, 1e-9);
      EXPECT_NEAR(box.min_corner().y(), -300, 1e-9);
      EXPECT_NEAR(box.max_corner().y(), -300 + v * scale, 1e-9);
      EXPECT_NEAR(bg::area(Outline(bars[2 * j + i].h)), barWidth * v * scale, 1e-9 * barWidth * v * scale);
      EXPECT_TRUE(YDFC::YDObjects::YDPolygon2DObj(bars[2 * j + i].h).IsClosed()) << j << i;
      // Value i of every row takes colour i, as the back colour alone.
      EXPECT_TRUE(SameColor(FillOf(bars[2 * j + i].h), i == 0 ? 255 : 0, i == 0 ? 0 : 255, i == 0 ? 0 : 255));
      ColorRecord own, defaults;
      gSDK->GetObjectColors(bars[2 * j + i].h, own);
      gSDK->GetDefaultColors(defaults);
      EXPECT_EQ(own.fillFore, defaults.fillFore) << j << i;
    }
  // The key: one swatch per series in its colour, 1000 below the origin.
  const auto swatches = OfType(Members(chart->GetGroup()), {kOval});
  ASSERT_GE(swatches.size(), 2u);
  YDFC::YDObjects::YDObject key(swatches[swatches.size() - 2].h);
  const auto b = key.GetObjectBounds();
  EXPECT_NEAR(b.GetCenter().x, -500, 1e-9);
  EXPECT_NEAR(b.GetCenter().y, -400 - 1000, 1e-9);
  EXPECT_TRUE(SameColor(FillOf(swatches[swatches.size() - 1].h), 0, 255, 255));
}

TEST_F(ChartTest, StackedBarsPileEachSignFromTheZeroLine) {
  auto chart = Draw(
      Record("Bar", "BarChL2", {{TXString("a"), {3, -2}}, {TXString("b"), {4, -1}}, {TXString("c"), {1, 2}}}));
  const auto bars = OfType(Members(chart->GetGroup()), {kPolygon});
  ASSERT_EQ(bars.size(), 6u);
  // Stacks: largest positive 4, smallest negative -2: range -2.2 to 4.2.
  const double scale = 600 / 6.4, zero = -300 + 2.2 * scale, barWidth = (800 - 6 * 1.0 - 3 * 10.0) / 3;
  const double x1 = -400 + barWidth + 10, x2 = -400 + 2 * (barWidth + 10);
  const struct {
    double x, y0, y1;
  } want[6] = {{-400, zero, zero + 3 * scale}, {-400, zero - 2 * scale, zero},
               {x1, zero, zero + 4 * scale},   {x1, zero - scale, zero},
               {x2, zero, zero + scale},       {x2, zero + scale, zero + 3 * scale}};
  for (size_t k = 0; k < 6; ++k) {
    const BBox box = Envelope(bars[k].h);
    EXPECT_NEAR(box.min_corner().x(), want[k].x, 1e-9) << k;
    EXPECT_NEAR(box.max_corner().x(), want[k].x + barWidth, 1e-9) << k;
    EXPECT_NEAR(box.min_corner().y(), want[k].y0, 1e-9) << k;
    EXPECT_NEAR(box.max_corner().y(), want[k].y1, 1e-9) << k;
  }
}

TEST_F(ChartTest, BarLabelsAboveOrBelowAndNoneForZero) {
  NodeChartData r = Record("Bar", "BarChL1", {{TXString("a"), {2, 0}}});
  r.showDataLabels = true;
  r.showAxes = false;
  auto chart = Draw(r);
  auto all = Members(chart->GetGroup());
  auto texts = OfType(all, {kText});
  // The key's two names and one label; the zero bar has none.
  ASSERT_EQ(texts.size(), 3u);
  YDFC::YDObjects::YDTextBlockObj label(texts[0].h);
  const double scale = 600 / 2.1, barWidth = (800 - 2.0 - 10) / 2;
  EXPECT_NEAR(label.GetTextOrigin().x, -400 + barWidth / 2, 1e-9);
  const double h = CNodeChartRegeneration::GetTextExtent(label, 0);
  const int16_t alignment = label.GetVerticalAlignment();
  const double top = -300 + 2 * scale;
  EXPECT_NEAR(label.GetTextOrigin().y, top + (alignment == 1 ? h : alignment == 3 ? h / 2 : 0), 1e-9);
  EXPECT_TRUE(OfType(all, {kOval}).size() == 2u) << "no tick markers without axes: only the key's swatches";
}

// A label whose box the host leaves unset keeps next to its bar: the offset
// from the box's lower edge counts as 0 for the alignments that use it.
TEST_F(ChartTest, ALabelWithoutABoxKeepsByItsBar) {
  YDFC::YDObjects::YDTextBlockObj text(TXString("12"));
  ASSERT_NE(text.GetHandle(), nullptr);
  host->SDK().On<YDFC::SDKOps::GetTextBoxCorners>([](KDObjectHandle, WorldPt*) {});
  const double h = CNodeChartRegeneration::GetTextExtent(text, 0);
  const struct {
    int16_t alignment, position;
    double want;
  } rows[] = {{2, 0, 0}, {2, 1, -h}, {4, 0, 0}, {4, 1, 0}, {1, 0, h}, {5, 1, -h}};
  for (const auto& row : rows) {
    text.SetVerticalAlignment(row.alignment);
    EXPECT_NEAR(Controller::CBarChartRegeneration::GetLabelOffset(text, row.position), row.want, 1e-9)
        << row.alignment << " " << row.position;
  }
}

TEST_F(ChartTest, ThreeDimensionalBarsAreExtrudedSquares) {
  NodeChartData r = Record("Bar", "BarChL1", {{TXString("a"), {2, -1}}});
  r.chartDim = ThreadleString("VT2");
  r.showDataLabels = true;
  auto chart = Draw(r);
  const auto all = Members(chart->GetGroup());
  const auto bodies = OfType(all, {kExtrude});
  ASSERT_EQ(bodies.size(), 2u);
  // Values 2 and -1: range -1.1 to 2.1 over the 600 high frame; a bar's
  // height is its value at the axis scale, standing on the line of 0.
  const double scale = 600 / 3.2, zero = -400 + 100 + 1.1 * scale;
  YDFC::YDObjects::YDExtrudeObj first(bodies[0].h);
  double bottom = 0, height = 0;
  first.GetBottomAndHeight(bottom, height);
  EXPECT_NEAR(bottom, zero, 1e-9);
  EXPECT_NEAR(height, 2 * scale, 1e-9);
  const BBox square = Envelope(first.GetProfileHandle());
  const double barWidth = (800 - 2.0 - 10) / 2;
  EXPECT_NEAR(square.min_corner().x(), -400, 1e-9);
  EXPECT_NEAR(square.max_corner().x(), -400 + barWidth, 1e-9);
  EXPECT_NEAR(square.min_corner().y(), -400, 1e-9) << "squares start at the chart's front";
  EXPECT_NEAR(square.max_corner().y(), -400 + barWidth, 1e-9);
  // The negative value's label hangs below its point.
  bool hanging = false;
  for (const Drawn& d : OfType(all, {kText}))
    if (TextOf(d.h).find('-') != std::string::npos) hanging = YDFC::YDObjects::YDTextBlockObj(d.h).GetVerticalAlignment() == 5;
  EXPECT_TRUE(hanging);
  // Labels of a 3D chart lie on the front plane.
  for (const Drawn& d : OfType(all, {kText})) EXPECT_EQ(gSDK->GetPlanarRef(d.h), ydhost::kFrontPlanarRef) << TextOf(d.h);
}

// ---------------------------------------------------------------------------
// Lines.

TEST_F(ChartTest, LineSeriesRunThroughTheMiddleOfEachRowsSlot) {
  auto chart = Draw(Record("Line", "LineChL1", {{TXString("a"), {1, 4}}, {TXString("b"), {2, 5}}, {TXString("c"), {3, 6}}}));
  const auto all = Members(chart->GetGroup());
  const auto series = OfType(all, {kPolyline, kPolygon});
  ASSERT_EQ(series.size(), 2u);
  const double slot = 800.0 / 3, scale = 600 / 6.3;
  for (size_t i = 0; i < 2; ++i) {
    YDFC::YDObjects::YDPolygon2DObj line(series[i].h);
    EXPECT_FALSE(line.IsClosed());
    ASSERT_EQ(line.GetVertexCount(), 3u);
    for (size_t j = 0; j < 3; ++j) {
      const YDPoint2D p = line.GetVertexPoint(j);
      EXPECT_NEAR(p.x, -400 + slot * (double(j) + 0.5), 1e-9);
      EXPECT_NEAR(p.y, -300 + double(1 + j + 3 * i) * scale, 1e-9);
    }
    EXPECT_TRUE(SameColor(PenOf(series[i].h), i == 0 ? 255 : 0, i == 0 ? 0 : 255, i == 0 ? 0 : 255));
  }
  // One circle of radius 100 per point.
  size_t markers = 0;
  for (const Drawn& d : OfType(all, {kArc}))
    if (std::fabs(YDFC::YDObjects::YDArcObj(d.h).GetRadius() - 100) < 1e-12) ++markers;
  EXPECT_EQ(markers, 6u);
  EXPECT_EQ(chart->UsedColors().size(), 2u);
}

TEST_F(ChartTest, AShortRowLeavesItsSlotEmpty) {
  auto chart = Draw(Record("Line", "LineChL1", {{TXString("a"), {1, 4, 2, 2}}}));
  const auto series = OfType(Members(chart->GetGroup()), {kPolyline, kPolygon});
  ASSERT_EQ(series.size(), 4u);
  for (const Drawn& d : series) {
    YDFC::YDObjects::YDPolygon2DObj line(d.h);
    ASSERT_EQ(line.GetVertexCount(), 1u);
    EXPECT_NEAR(line.GetVertexPoint(0).x, -400 + 100, 1e-9) << "one row of four values: slots a quarter wide";
  }
}

TEST_F(ChartTest, ThreeDimensionalSeriesStandOneBehindTheOther) {
  NodeChartData r = Record("Line", "LineChL1", {{TXString("a"), {1, 4}}, {TXString("b"), {2, 5}}});
  r.chartDim = ThreadleString("VT2");
  r.showGridlines = false;
  auto chart = Draw(r);
  std::vector<YDFC::YDObjects::YDPolygon3DObj> lines;
  for (const Drawn& d : Members(chart->GetGroup()))
    if (YDFC::YDObjects::YDPolygon3DObj::IsPolygon3DObject(d.h) && YDFC::YDObjects::YDPolygon3DObj(d.h).GetVertexCount() == 2)
      lines.emplace_back(d.h);
  ASSERT_EQ(lines.size(), 2u);
  // Depth 150 over two series: steps of 100 from the front.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(lines[i].GetVertex(0).y, -400 + 100.0 * double(i), 1e-9);
    EXPECT_NEAR(lines[i].GetVertex(1).y, -400 + 100.0 * double(i), 1e-9);
  }
}

// ---------------------------------------------------------------------------
// Gantt charts and legends.

TEST_F(ChartTest, AGanttChartDrawsOnlyItsTitle) {
  NodeChartData r = Record("Gantt", nullptr, {{TXString("a"), {1, 2}}, {TXString("b"), {3}}});
  r.title = TXString("Plan");
  r.showTitle = r.showAxes = r.showGridlines = r.showDataLabels = true;
  r.Series = {TXString("x")};
  auto chart = Draw(r);
  const auto all = Members(chart->GetGroup());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(TextOf(all[0].h), "Plan");
}

// A legend swatch shows its colour in both fill colours and keeps the fill
// pattern the document gives new objects.
TEST_F(ChartTest, LegendSwatchesTakeTheDocumentsFillPattern) {
  NodeChartData r = Record("Legend", nullptr, {});
  r.Series = {TXString("A")};
  r.Colors = {CRGBColor(200, 10, 10)};
  gSDK->SetDefaultFillPattern(3);
  auto chart = Draw(r);
  const auto swatches = OfType(Members(chart->GetGroup()), {kPolygon});
  ASSERT_EQ(swatches.size(), 1u);
  EXPECT_EQ(gSDK->GetFillPattern(swatches[0].h), 3);
  EXPECT_TRUE(SameColor(FillOf(swatches[0].h), r.Colors[0]));
  EXPECT_TRUE(SameColor(YDFC::YDObjects::YDObjectAttr(swatches[0].h).GetFillForeColor(), r.Colors[0]));
  // The four corners only: the swatch is left as an open polygon.
  EXPECT_FALSE(YDFC::YDObjects::YDPolygon2DObj(swatches[0].h).IsClosed());
  gSDK->SetDefaultFillPattern(1);
}

TEST_F(ChartTest, LegendEntriesStackUpFromTheCentre) {
  NodeChartData r = Record("Legend", nullptr, {});
  r.Series = {TXString("A"), TXString(""), TXString("C")};
  r.Colors = {CRGBColor(1, 2, 3), CRGBColor(4, 5, 6)};
  r.CenterPt[0] = 30, r.CenterPt[1] = 40;
  auto chart = Draw(r);
  const auto all = Members(chart->GetGroup());
  const auto swatches = OfType(all, {kPolygon});
  const auto names = OfType(all, {kText});
  ASSERT_EQ(swatches.size(), 3u);
  ASSERT_EQ(names.size(), 2u) << "an empty name draws its swatch only";
  // Drawn last to first: C at the centre, the empty one above it, A on top;
  // colours in name order, repeating.
  EXPECT_EQ(TextOf(names[0].h), "C");
  EXPECT_EQ(TextOf(names[1].h), "A");
  const double hC = YDFC::YDObjects::YDObject(names[0].h).GetObjectBounds().GetHeight();
  YDFC::YDObjects::YDTextBlockObj w(TXString("W"));
  const double hW = w.GetObjectBounds().GetHeight();
  gSDK->DeleteObject(w.GetHandle(), false);
  const double bottoms[3] = {40, 40 + hC, 40 + hC + hW};
  const int colors[3] = {0, 1, 0};
  for (size_t k = 0; k < 3; ++k) {
    const BBox box = Envelope(swatches[k].h);
    EXPECT_NEAR(box.min_corner().x(), 30, 1e-9) << k;
    EXPECT_NEAR(box.min_corner().y(), bottoms[k], 1e-9) << k;
    EXPECT_NEAR(box.max_corner().y() - box.min_corner().y(), 0.75 * hW, 1e-9) << k;
    EXPECT_NEAR(box.max_corner().x() - box.min_corner().x(), 0.75 * hW, 1e-9) << k;
    EXPECT_TRUE(SameColor(FillOf(swatches[k].h), r.Colors[size_t(colors[2 - k])])) << k;
  }
  const YDPoint2D at = YDFC::YDObjects::YDTextBlockObj(names[0].h).GetTextOrigin();
  EXPECT_NEAR(at.x, 30 + 1.25 * hW, 1e-9);
  EXPECT_NEAR(at.y, 40, 1e-9);
  EXPECT_EQ(YDFC::YDObjects::YDTextBlockObj(names[0].h).GetVerticalAlignment(), 5);
}

// ---------------------------------------------------------------------------
// The configuration dialog and the script functions of chart nodes.

class ChartNodeTest : public ChartTest {
 protected:
  // The last group on the active layer: the one the latest plot made.
  static KDObjectHandle LastGroup() {
    KDObjectHandle group = nullptr;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(JD_GetActiveLayer(gHostCallBack)); m; m = gSDK->GetNextObject(m))
      if (gSDK->GetObjectType(m) == 11) group = m;
    return group;
  }
  KDObjectHandle ChartNode(const char* label, const char* type) {
    KDObjectHandle node = PlaceNode(label, 0, 0, "Print.py");
    YDFC::YDObjects::YDParametricObj(node).SetParamTextValue(TXString("NodeType"), TXString(type));
    return node;
  }
  std::string Stored(KDObjectHandle node) {
    return S(YDFC::YDObjects::YDParametricObj(node).GetParamString(TXString("NodeChartData")));
  }
  // The dialog run as the script function runs it.
  void Configure(KDObjectHandle node, const char* kind, int32_t id) {
    Data::CPyExecuteScript run;
    run.Execute(TXString(("ys.Thrdl_ChartConfiguration(ys.Thrdl_GetNodeHandle(" + std::to_string(id) + "), '" + kind +
                          "')\n")
                             .c_str()));
    EXPECT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  }
  int32_t IdOf(KDObjectHandle node) {
    CNodeDataAccessorContext scope;
    return CNodeDataAccessorContext::GetNodeID(node);
  }
  // What the scripted user saw of a control in the dialog.
  std::string Shown() {
    sessionOutput.clear();
    Session("dialog-log");
    return sessionOutput;
  }
};

TEST_F(ChartNodeTest, TheDialogOffersTheKindsLayoutsAndLabelPositions) {
  const struct {
    const char* type;
    const char* kind;
    std::vector<const char*> layouts, labels;
    const char* title;
  } cases[] = {
      {"Pie Chart", "Pie", {"PieChL1", "PieChL2", "PieChL3", "PieChL4"}, {"PieDataLabelsPos1", "PieDataLabelsPos2"}, "PieChartTitle"},
      {"Line Chart", "Line", {"LineChL1"}, {"BarLineDataLabelsPos1", "BarLineDataLabelsPos2"}, "LineChartTitle"},
      {"Bar Chart", "Bar", {"BarChL1", "BarChL2"}, {"BarLineDataLabelsPos1", "BarLineDataLabelsPos2"}, "BarChartTitle"},
  };
  for (const auto& c : cases) {
    KDObjectHandle node = ChartNode(c.kind, c.type);
    // Pick the last layout and label position, 3D, a depth and axis names;
    // check every box the kind allows.
    const std::string last = std::to_string(c.layouts.size() - 1);
    const bool pie = std::string(c.kind) == "Pie";
    // The boxes and names a pie disables are left alone (the scripted user
    // cannot change a disabled control).
    Session(std::string("dialog-script select 14 ") + last + "; select 42 1; select 9 1; set 12 250; " +
            (pie ? "" : "set 18 Month; set 21 Sales; set 30 1; set 31 1; set 32 1; ") +
            "select 40 2; set 29 1; set 28 1; select 35 1; ok");
    Configure(node, c.kind, IdOf(node));
    ydhost::UIDialog& dialog = *ydhost::UIModel::Of(*host).Last();
    auto choices = [&](int32_t id) {
      std::vector<std::string> out;
      if (const ydhost::UIControl* control = dialog.Find(id))
        for (const auto& choice : control->choices) out.push_back(ydhost::ToUtf8(choice));
      return out;
    };
    auto keys = [](const std::vector<const char*>& list) {
      std::vector<std::string> out;
      for (const char* key : list) out.push_back(S(ThreadleString(key)));
      return out;
    };
    EXPECT_EQ(ydhost::ToUtf8(dialog.context), "d_ChartConfiguration");
    EXPECT_EQ(choices(14), keys(c.layouts)) << c.kind;
    EXPECT_EQ(choices(42), keys(c.labels)) << c.kind;
    EXPECT_EQ(choices(9), keys({"VT1", "VT2"}));
    EXPECT_EQ(choices(40), keys({"TitlePos1", "TitlePos2", "TitlePos3", "TitlePos4"}));
    // 3D takes the line attributes away; a pie never has axes or grid lines.
    for (int32_t id : {23, 24, 25, 26}) EXPECT_FALSE(dialog.Find(id)->enabled) << id;
    for (int32_t id : {17, 18, 30, 31, 32}) EXPECT_EQ(dialog.Find(id)->enabled, !pie) << c.kind << id;
    const std::string stored = Stored(node);
    ASSERT_FALSE(stored.empty()) << c.kind;
    // The stored text is JSON as Python reads it.
    const std::string check = CommandOutput(
        "/usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin)['data'][0]; "
        "print(d['layout'], d['layoutIndex'], d['chartDim'], d['chartDimIndex'], d['depth'], d['axisNameX'], "
        "d['axisNameY'], d['positionTitleIndex'], d['positionLabelsIndex'], d['showGridlines'], d['showAxes'], "
        "d['showAxesTitles'], d['showDataLabels'], d['TitleTextStyle'], d['title'], sep='|')\"",
        stored);
    const std::string want = S(ThreadleString(c.layouts.back())) + "|" + last + "|3D|1|250.0|" + (pie ? "||" : "Month|Sales|") + "2|1|" +
                             (pie ? "False|False|False" : "True|True|True") + "|True|-2|" + S(ThreadleString(c.title)) +
                             "\n";
    EXPECT_EQ(check, want) << c.kind;
  }
}

TEST_F(ChartNodeTest, CancellingTheDialogChangesNothingAndDepthDefaults) {
  KDObjectHandle node = ChartNode("bar", "Bar Chart");
  Session("dialog-script cancel");
  Configure(node, "Bar", IdOf(node));
  EXPECT_EQ(Stored(node), "");
  // A lower-case kind fills the pie lists but gets no default title.
  KDObjectHandle pie = ChartNode("pie", "Pie Chart");
  Session("dialog-script set 12 -3; ok");
  Configure(pie, "pie", IdOf(pie));
  CNodeDataAccessorContext scope;
  NodeChartData record;
  ASSERT_TRUE(Controller::CNodeParam(pie).ReadChartData(record, true));
  EXPECT_FALSE(record.showAxes) << "pie charts save the axis flags as false";
  EXPECT_EQ(S(record.layout), S(ThreadleString("PieChL1")));
  // A kind without layout variants or label positions: nothing is chosen
  // in those pull-downs, and the record keeps -1 for them.
  KDObjectHandle other = ChartNode("other", "Bar Chart");
  Session("dialog-script ok");
  Configure(other, "Donut", IdOf(other));
  NodeChartData saved;
  ASSERT_TRUE(Controller::CNodeParam(other).ReadChartData(saved, true));
  EXPECT_EQ(saved.layoutIndex, -1);
  EXPECT_EQ(saved.positionLabelsIndex, -1);
  EXPECT_EQ(saved.chartDimIndex, 0);
  EXPECT_TRUE(saved.title.IsEmpty()) << "no default title for another kind";
  // Reopened as a bar chart, the layout stays unchosen: confirming keeps -1.
  Session("dialog-script ok");
  Configure(other, "Bar", IdOf(other));
  NodeChartData again;
  ASSERT_TRUE(Controller::CNodeParam(other).ReadChartData(again, true));
  EXPECT_EQ(again.layoutIndex, -1);
}

TEST_F(ChartNodeTest, PlotItDrawsTheRowsAndSeriesAScriptHandedOver) {
  KDObjectHandle node = ChartNode("chart", "Bar Chart");
  const int32_t id = IdOf(node);
  Data::CPyExecuteScript run;
  run.Execute(TXString(("h = ys.Thrdl_GetNodeHandle(" + std::to_string(id) + ")\n"
                        "ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n"
                        "ys.Thrdl_SetDataFrame(h, 'a', [1, 2])\n"
                        "ys.Thrdl_SetDataFrame(h, 'b', [3, 4])\n"
                        "ys.Thrdl_SerieAdd('North')\nys.Thrdl_SerieAdd('South')\n"
                        "g = ys.Thrdl_PlotIt(h, 'Bar', [1000, 800, 2000, 0, 0], [0, 0, 255, 0, 128, 0, 7])\n"
                        "print(g is not None)\n")
                           .c_str()));
  ASSERT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  EXPECT_EQ(S(run.GetOutputText()), "True\n");
  // The newest group of the layer is the chart.
  KDObjectHandle group = LastGroup();
  ASSERT_TRUE(group);
  const auto bars = OfType(Members(group), {kPolygon});
  ASSERT_EQ(bars.size(), 4u);
  // Two colours from seven numbers; the chart about (2000, 0) with the
  // defaults of a new record (no margins).
  EXPECT_TRUE(SameColor(FillOf(bars[0].h), 0, 0, 255));
  EXPECT_TRUE(SameColor(FillOf(bars[3].h), 0, 128, 0));
  EXPECT_NEAR(Envelope(bars[0].h).min_corner().x(), 1500, 1e-9);
  bool north = false;
  for (const Drawn& d : OfType(Members(group), {kText})) north = north || TextOf(d.h) == "North";
  EXPECT_TRUE(north);
  run.Execute(TXString("ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n"));
}

// A sixth size chooses the labels' text style by its place in the style
// list: place 1 is the second choice (-2); five sizes leave the labels alone.
TEST_F(ChartNodeTest, PlotItsSixthSizeChoosesTheLabelStyle) {
  KDObjectHandle node = ChartNode("chart", "Bar Chart");
  const struct {
    const char* sizes;
    bool styled;
  } rows[] = {{"[1000, 800, 2000, 0, 0]", false},
              {"[1000, 800, 2000, 0, 0, 1]", true},
              {"[1000, 800, 2000, 0, 0, 1.9]", true},
              {"[1000, 800, 2000, 0, 0, float('nan')]", false},
              {"[1000, 800, 2000, 0, 0, 1e300]", false}};
  for (const auto& row : rows) {
    Data::CPyExecuteScript run;
    run.Execute(TXString(("h = ys.Thrdl_GetNodeHandle(" + std::to_string(IdOf(node)) + ")\n"
                          "ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n"
                          "ys.Thrdl_SetDataFrame(h, 'a', [1, 2])\nys.Thrdl_SerieAdd('North')\n"
                          "g = ys.Thrdl_PlotIt(h, 'Bar', " + row.sizes + ", [])\n"
                          "ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n")
                             .c_str()));
    ASSERT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
    KDObjectHandle group = LastGroup();
    ASSERT_TRUE(group);
    size_t styled = 0, texts = 0;
    for (const Drawn& d : OfType(Members(group), {kText})) {
      ++texts;
      if (gSDK->GetTextStyleRef(d.h) == -2) ++styled;
    }
    EXPECT_GT(texts, 0u) << row.sizes;
    EXPECT_EQ(styled > 0, row.styled) << row.sizes;
  }
}

// Colour values are truncated; one beyond a byte's range keeps to its edge
// rather than wrapping into another colour.
TEST_F(ChartNodeTest, PlotItsColoursKeepToAByte) {
  KDObjectHandle node = ChartNode("chart", "Bar Chart");
  Data::CPyExecuteScript run;
  run.Execute(TXString(("h = ys.Thrdl_GetNodeHandle(" + std::to_string(IdOf(node)) + ")\n"
                        "ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n"
                        "ys.Thrdl_SetDataFrame(h, 'a', [1])\nys.Thrdl_SerieAdd('North')\n"
                        "g = ys.Thrdl_PlotIt(h, 'Bar', [1000, 800, 2000, 0, 0], [300, 128.7, -4])\n"
                        "ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n")
                           .c_str()));
  ASSERT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  KDObjectHandle group = LastGroup();
  ASSERT_TRUE(group);
  const auto bars = OfType(Members(group), {kPolygon});
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_TRUE(SameColor(FillOf(bars[0].h), 255, 128, 0));
}

// A value that is no number is drawn as 0 in its own place, so the values
// after it stay in their own series; a centre of no number is the origin.
TEST_F(ChartNodeTest, PlotItDrawsValuesThatAreNoNumbersAsZeroInTheirPlace) {
  KDObjectHandle node = ChartNode("chart", "Line Chart");
  // The vertices of every line the plot of rows a and b draws.
  auto plot = [&](const std::string& a, const std::string& b) {
    Data::CPyExecuteScript run;
    run.Execute(TXString(("h = ys.Thrdl_GetNodeHandle(" + std::to_string(IdOf(node)) + ")\n"
                          "ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n"
                          "ys.Thrdl_SetDataFrame(h, 'a', " + a + ")\n"
                          "ys.Thrdl_SetDataFrame(h, 'b', " + b + ")\n"
                          "g = ys.Thrdl_PlotIt(h, 'Line', [1000, 800, float('nan'), 0, 0], [])\n"
                          "ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n")
                             .c_str()));
    EXPECT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
    std::vector<std::vector<std::pair<double, double>>> lines;
    KDObjectHandle group = LastGroup();
    if (!group) return lines;
    for (const Drawn& d : OfType(Members(group), {kPolyline, kPolygon})) {
      YDFC::YDObjects::YDPolygon2DObj line(d.h);
      std::vector<std::pair<double, double>> points;
      for (size_t k = 0; k < line.GetVertexCount(); ++k) {
        const YDPoint2D p = line.GetVertexPoint(k);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        points.emplace_back(p.x, p.y);
      }
      lines.push_back(std::move(points));
    }
    return lines;
  };
  const auto zeros = plot("[1, 0, 2]", "[0, 4, 5]");
  ASSERT_EQ(zeros.size(), 3u);  // one series per place in a row
  for (const auto& line : zeros) {
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[0].first, -500 + 1000.0 / 6, 1e-9);  // about the origin
  }
  EXPECT_EQ(plot("[1, float('nan'), 2]", "[float('inf'), 4, 5]"), zeros);
}

TEST_F(ChartNodeTest, AChartNodesRunDrawsItsChartAsItsLinkedResult) {
  // The library's pie chart node, run as a network: its script hands its
  // rows to the chart routine, whose group the run links to the node.
  KDObjectHandle node = PlaceNode("pie", 0, 0, "PieChart.py");
  ASSERT_TRUE(Controller::CNodeParamExecution::RunNetwork(node, true, false));
  const std::string linked = S(YDFC::YDObjects::YDParametricObj(node).GetParamString(TXString("LinkedObj")));
  ASSERT_FALSE(linked.empty());
  KDObjectHandle result = gSDK->GetNamedObject(TXString(linked.c_str()));
  ASSERT_TRUE(result);
  // The run's group holds the chart's group: four slices of the default
  // data (3, 5, 2, 4) on the default record, a full pie with its title.
  std::vector<Drawn> arcs, texts;
  std::vector<KDObjectHandle> groups{result};
  while (!groups.empty()) {
    KDObjectHandle g = groups.back();
    groups.pop_back();
    for (const Drawn& d : Members(g)) {
      if (d.type == 11) groups.push_back(d.h);
      if (d.type == kArc) arcs.push_back(d);
      if (d.type == kText) texts.push_back(d);
    }
  }
  std::sort(arcs.begin(), arcs.end(), [](const Drawn& a, const Drawn& b) {
    double sa = 0, wa = 0, sb = 0, wb = 0;
    YDFC::YDObjects::YDArcObj(a.h).GetArcAngles(sa, wa);
    YDFC::YDObjects::YDArcObj(b.h).GetArcAngles(sb, wb);
    return sa < sb;
  });
  ASSERT_EQ(arcs.size(), 4u);
  double start = 0, sweep = 0;
  YDFC::YDObjects::YDArcObj(arcs[1].h).GetArcAngles(start, sweep);
  EXPECT_NEAR(start, 360.0 * 3 / 14, 1e-9);
  EXPECT_NEAR(sweep, 360.0 * 5 / 14, 1e-9);
  bool title = false;
  for (const Drawn& d : texts) title = title || TextOf(d.h) == S(ThreadleString("PieChartTitle"));
  EXPECT_TRUE(title);
}

// The chart functions take the handle they are given as it is: a handle of
// an object that is no node still gets its dialog and, placed on the layer,
// its chart, drawn from the record's defaults.
TEST_F(ChartNodeTest, TheChartFunctionsServeAHandleThatIsNoNode) {
  KDObjectHandle locus = JD_CreateLocus(gHostCallBack, WorldPt{0, 0});
  ASSERT_TRUE(locus);
  ASSERT_FALSE(IsNodeObject(locus));
  const std::string h = std::to_string(uintptr_t(locus));
  ydhost::UIModel& ui = ydhost::UIModel::Of(*host);
  const size_t dialogs = ui.Dialogs().size();
  Session("dialog-script cancel");
  Data::CPyExecuteScript run;
  run.Execute(TXString(("ys.Thrdl_ChartConfiguration(" + h + ", 'Bar')\n").c_str()));
  ASSERT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  ASSERT_EQ(ui.Dialogs().size(), dialogs + 1);
  EXPECT_EQ(ydhost::ToUtf8(ui.Last()->context), "d_ChartConfiguration");
  run.Execute(TXString(("ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n"
                        "ys.Thrdl_SetDataFrame(" + h + ", 'a', [1, 2])\n"
                        "g = ys.Thrdl_PlotIt(" + h + ", 'Bar', [1000, 800, 2000, 0, 0], [])\n"
                        "print(g is not None)\n"
                        "ys.Thrdl_ClearData(1)\nys.Thrdl_ClearData(2)\n")
                           .c_str()));
  ASSERT_TRUE(run.GetErrorText().IsEmpty()) << S(run.GetErrorText());
  EXPECT_EQ(S(run.GetOutputText()), "True\n");
}

TEST_F(ChartNodeTest, PlotItOutsideADocumentPlaceDrawsNothing) {
  Data::CPyExecuteScript run;
  run.Execute(TXString("print(ys.Thrdl_PlotIt(None, 'Pie', [1, 2], []))\n"));
  EXPECT_EQ(S(run.GetOutputText()), "None\n") << S(run.GetErrorText());
}

}  // namespace

namespace {

// While a chart draws, the active layer is shown in view 6; what the drawing
// did to the view (its centre and its zoom) and to the layer (its
// view settings, view and render mode) goes back at the end.
TEST_F(ChartTest, TheViewAndTheLayerViewComeBackAfterTheChart) {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  ASSERT_NE(layer, nullptr);
  JD_SetLayerView(gHostCallBack, layer, 2, false, false);
  gSDK->SetLayerRenderMode(layer, 3, false, false);
  LayerViewSettings settings;
  for (uint8_t i = 0; i < 16; ++i) settings.bytes[i] = uint8_t(i * 7 + 1);
  gSDK->SetLayerViewSettings(settings, false);
  const WorldRect before{70, -50, -20, 40};
  JD_SetViewRect(gHostCallBack, before);
  const size_t reads = host->Log().Count("ISDK::GetViewState"), writes = host->Log().Count("ISDK::SetViewState");
  {
    Controller::ChartViewState state;
    EXPECT_EQ(host->Log().Count("ISDK::GetViewState"), reads + 1);
    EXPECT_EQ(JD_GetLayerView(gHostCallBack, layer), 6);
    JD_SetViewRect(gHostCallBack, WorldRect{10, 0, 0, 10});
    gSDK->SetLayerViewSettings(LayerViewSettings{}, false);
    gSDK->SetLayerRenderMode(layer, 1, false, false);
  }
  LayerViewSettings restored;
  gSDK->GetLayerViewSettings(layer, restored);
  EXPECT_EQ(std::vector<uint8_t>(restored.bytes, restored.bytes + 16),
            std::vector<uint8_t>(settings.bytes, settings.bytes + 16));
  EXPECT_EQ(gSDK->GetLayerRenderMode(layer), 3);
  WorldRect after{};
  JD_GetViewRect(gHostCallBack, &after);
  EXPECT_NEAR(after.left, before.left, 1e-9);
  EXPECT_NEAR(after.top, before.top, 1e-9);
  EXPECT_NEAR(after.right, before.right, 1e-9);
  EXPECT_NEAR(after.bottom, before.bottom, 1e-9);
  EXPECT_EQ(JD_GetLayerView(gHostCallBack, layer), 2);
  EXPECT_EQ(host->Log().Count("ISDK::SetViewState"), writes + 1);
}

// A host that fills no view centre and gives no zoom: the chart leaves the
// view where it is rather than writing the unset centre or a zoom of 0.
TEST_F(ChartTest, AViewTheHostDidNotGiveIsNotWrittenBack) {
  const WorldRect before{70, -50, -20, 40};
  JD_SetViewRect(gHostCallBack, before);
  host->SDK().On<YDFC::SDKOps::GetViewState>([](ViewState&) {});
  std::vector<WorldPt> centres;
  host->SDK().On<YDFC::SDKOps::SetViewState>([&centres](const ViewState& r) { centres.push_back(r.centre); });
  const auto* getBefore = host->SDK().Get<YDFC::SDKOps::GetHostVariable>();
  ASSERT_NE(getBefore, nullptr);
  auto get = *getBefore;
  host->SDK().On<YDFC::SDKOps::GetHostVariable>(
      [get](int16_t number, void* value) { return number == 500 ? false : get(number, value); });
  const auto* setBefore = host->SDK().Get<YDFC::SDKOps::SetHostVariable>();
  ASSERT_NE(setBefore, nullptr);
  auto set = *setBefore;
  int zoomWrites = 0;
  host->SDK().On<YDFC::SDKOps::SetHostVariable>([set, &zoomWrites](short number, const void* value) {
    if (number == 500) ++zoomWrites;
    return set(number, value);
  });
  { Controller::ChartViewState state; }
  EXPECT_TRUE(centres.empty());
  EXPECT_EQ(zoomWrites, 0);
  WorldRect after{};
  JD_GetViewRect(gHostCallBack, &after);
  EXPECT_NEAR(after.left, before.left, 1e-9);
  EXPECT_NEAR(after.bottom, before.bottom, 1e-9);
}

}  // namespace
