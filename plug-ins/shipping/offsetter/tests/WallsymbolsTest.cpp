// The wallsymbols tool loaded by the host stand-in and driven by scripted
// tool input: where the symbols land in the wall (their break offsets), the
// fit against the wall's ends and end breaks, the typed offset counted from
// the nearer end, the spacing's sign from the drag, the number limit, the
// side flags, the refusals and one undo step taking every symbol back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ToolSessionFixture.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/UIToolState.h"

namespace {

class WallsymbolsTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    ASSERT_NE(LoadPlugin("wallsymbols"), nullptr);
  }
  // A wall along +x and a symbol whose outline runs from 'left' to 'right'
  // about its insertion point, made the active symbol.
  void WallAndSymbol(double length, double left, double right) {
    Run("wall w 0 0 " + Num(length) + " 0 thickness 200\nrect leaf " + Num(left) + " -100 " + Num(right) +
        " 100\nscene-symbol door leaf\nactive-symbol door\n");
  }
  static std::string Num(double v) {
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
  }
  // The options as the dialog sets them (world units), then one action:
  // a click at k and a move to c.
  void Action(const std::string& options, double kx, double ky, double cx, double cy) {
    Run("dialog-script for Wallsymbols " + options + "; ok\ntool Wallsymbols\ntool-click " + Num(kx) + " " + Num(ky) +
        "\ntool-move " + Num(cx) + " " + Num(cy) + "\ntool-complete\ntool-end\n");
  }
  std::vector<double> SymbolOffsets() {
    std::vector<double> out;
    const ydhost::Object* w = Labelled("w");
    if (w && w->wall)
      for (const auto& b : w->wall->breaks)
        if (b.kind == 1) out.push_back(b.offset);
    return out;
  }
  const ydhost::WallBreak& Break(size_t i) { return Labelled("w")->wall->breaks.at(i); }
};

TEST_F(WallsymbolsTest, TypedOffsetAndSpacingFillTheWallWhileSymbolsFit) {
  WallAndSymbol(3000, -450, 450);
  // Offset 450, spacing 1000: 450, 1450 and 2450; 3450 would leave the wall.
  Action("click 10; set 15 450; click 12; set 16 1000", 100, -10, 200, -10);
  EXPECT_EQ(SymbolOffsets(), (std::vector<double>{450, 1450, 2450}));
  ASSERT_NE(host.Doc().LastEvent(), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(host.Doc().LastEvent()->name), "Symbols in a wall");
  // The breaks name the symbol definition, not the deleted temporary instance.
  KDObjectHandle held = nullptr;
  std::memcpy(&held, Break(0).data.data(), sizeof held);
  EXPECT_EQ(host.Doc().Get(held), Labelled("door"));
  Run("undo\n");
  EXPECT_TRUE(SymbolOffsets().empty()) << "one undo step takes every symbol out";
}

// The fit at both ends, with a symbol that lies wholly after its insertion
// point: at 0 it fits (nothing before), and the last one ends on the wall's
// end. Mode 1 turns the symbol: its 300 now lie before the point, so the
// first one at 0 sticks out of the start and nothing goes in.
TEST_F(WallsymbolsTest, TheFitCountsTheSymbolsExtentOnEachSide) {
  WallAndSymbol(3000, 0, 300);
  Action("click 10; set 15 0; click 12; set 16 900", 100, -10, 200, -10);
  EXPECT_EQ(SymbolOffsets(), (std::vector<double>{0, 900, 1800, 2700}));
  Run("undo\ntool Wallsymbols\ntool-mode 1 1\ntool-end\n");
  Action("click 10; set 15 0; click 12; set 16 900", 100, -10, 200, -10);
  EXPECT_TRUE(SymbolOffsets().empty());
}

// A typed offset counts from the wall end nearer to the click: 3000 - 500 on
// a wall of 3000.4 clicked near its end; dragging toward the start turns the
// typed spacing negative and the row runs back until a symbol would pass the
// start.
TEST_F(WallsymbolsTest, ClickNearTheEndCountsTheOffsetFromThere) {
  WallAndSymbol(3000.4, -100, 100);
  Action("click 10; set 15 500; click 12; set 16 1000", 2900, -10, 2800, -10);
  EXPECT_EQ(SymbolOffsets(), (std::vector<double>{500, 1500, 2500}));
}

TEST_F(WallsymbolsTest, DraggedSpacingAndClickedOffset) {
  WallAndSymbol(3000, -100, 100);
  // Offset at the click (300), spacing from the drag (400): 300, 700, ...
  // up to 2700 (2900 + 100 would still fit: 2700 + 400 = 3100 does not).
  Action("click 11; click 13", 300, -10, 700, -10);
  std::vector<double> expected;
  for (double at = 300; at + 100 <= 3000; at += 400) expected.push_back(at);
  EXPECT_EQ(SymbolOffsets(), expected);
}

TEST_F(WallsymbolsTest, TheNumberLimitStopsTheRow) {
  WallAndSymbol(3000, -100, 100);
  Action("click 10; set 15 200; click 12; set 16 500; click 14; set 17 2", 100, -10, 200, -10);
  EXPECT_EQ(SymbolOffsets(), (std::vector<double>{200, 700}));
}

// End breaks (kind 4) of the wall: the start break's values shift a typed
// offset by the value of the clicked side and bound the fit; the cursor's
// side is written into the symbol breaks' flags.
TEST_F(WallsymbolsTest, EndBreaksAndTheSideOfTheClick) {
  WallAndSymbol(3000, -100, 100);
  CallBackBlock* cb = host.HostBlock();
  KDObjectHandle wall = host.Doc().HandleOf(Labelled("w")->id);
  double start[4] = {300, 100, 0, 0}, end[4] = {-250, -100, 0, 0};
  {
    ydhost::ModuleScope asHost(host, nullptr);
    JD_AddWallBreak(cb, wall, -1, 4, start);
    JD_AddWallBreak(cb, wall, 2147483647.0, 4, end);
  }
  struct Case {
    double y;           // of the click and the cursor
    double first;       // the first symbol's offset
    uint8_t flag;       // the cursor-side flag of the breaks
  } cases[] = {{10, 700, 1}, {-10, 500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Action("click 10; set 15 400; click 12; set 16 1000", 100, c.y, 200, c.y);
    // hi = 3000 + min(-250, -100) = 2750: a symbol at 2700 would end past it.
    std::vector<double> expected;
    for (double at = c.first; at + 100 <= 2750; at += 1000) expected.push_back(at);
    ASSERT_EQ(SymbolOffsets(), expected);
    for (const auto& b : Labelled("w")->wall->breaks)
      if (b.kind == 1) EXPECT_EQ(b.data[8], c.flag);
    Run("undo\n");
  }
}

TEST_F(WallsymbolsTest, RefusalsLeaveTheWallAsItWas) {
  WallAndSymbol(3000, -100, 100);
  Run("rect other 0 500 100 600\nactive-symbol none\n");
  Action("click 10; set 15 200; click 12; set 16 500", 100, -10, 200, -10);
  EXPECT_TRUE(SymbolOffsets().empty());
  EXPECT_EQ(LastAlert(), "Choose a symbol in the resources first: there is no active symbol.");
  // Something other than a symbol definition as the active symbol.
  Run("active-symbol other\n");
  Action("click 10; set 15 200; click 12; set 16 500", 100, -10, 200, -10);
  EXPECT_TRUE(SymbolOffsets().empty());
  EXPECT_EQ(LastAlert(), "Choose a symbol in the resources first: there is no active symbol.");
  // A click on a rectangle, not a wall.
  Run("active-symbol door\n");
  Action("click 10; set 15 200; click 12; set 16 500", 50, 550, 60, 550);
  EXPECT_TRUE(SymbolOffsets().empty());
  EXPECT_EQ(LastAlert(), "Click on a wall to insert the symbols into.");
  // No temporary instance is left behind.
  for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
    EXPECT_NE(host.Doc().Find(id)->type, ydhost::kSymbolNode);
}

TEST_F(WallsymbolsTest, ATypedSpacingOfZeroInsertsNothing) {
  WallAndSymbol(3000, -100, 100);
  Action("click 10; set 15 200; click 12; set 16 0", 100, -10, 200, -10);
  EXPECT_TRUE(SymbolOffsets().empty());
  EXPECT_EQ(host.Doc().UndoDepth(), 0u) << "no undo event for nothing";
}

// Only the first click of the sink's life opens the options: the next action
// takes the kept values (stored in inches and back), with no dialog.
TEST_F(WallsymbolsTest, TheOptionsOpenOnlyAtTheFirstClick) {
  WallAndSymbol(3000, -100, 100);
  Action("click 10; set 15 250; click 12; set 16 700", 100, -10, 200, -10);
  const std::vector<double> first = SymbolOffsets();
  EXPECT_EQ(first, (std::vector<double>{250, 950, 1650, 2350}));
  Run("undo\ntool Wallsymbols\ntool-click 100 -10\ntool-move 200 -10\ntool-complete\ntool-end\n");
  ASSERT_EQ(SymbolOffsets().size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(SymbolOffsets()[i], first[i], 1e-9);
}


// The options dialog opens showing the kept choices: offset at the click,
// spacing by dragging, at most 3.
TEST_F(WallsymbolsTest, TheOptionsOpenWithTheKeptChoices) {
  WallAndSymbol(3000, -100, 100);
  Run("dialog-script for Wallsymbols click 11; click 13; click 14; set 17 3; ok\ntool Wallsymbols\ntool-mode 2 1\n"
      "tool-end\n");
  const std::string out =
      Run("dialog-script for Wallsymbols ok\ntool Wallsymbols\ntool-mode 2 1\ndialog-dump last\ntool-end\n");
  EXPECT_NE(out.find("control 10 radio-button \"Offset from the wall end\" state 0"), std::string::npos) << out;
  EXPECT_NE(out.find("control 11 radio-button \"Offset at the click\" state 1"), std::string::npos) << out;
  EXPECT_NE(out.find("control 12 radio-button \"Typed spacing\" state 0"), std::string::npos) << out;
  EXPECT_NE(out.find("control 13 radio-button \"Spacing set by dragging\" state 1"), std::string::npos) << out;
  EXPECT_NE(out.find("control 14 check-box \"At most\" state 1"), std::string::npos) << out;
}

}  // namespace

namespace {

// The preview while dragging: one box of four lines about each place a
// symbol would go (the symbol's box around S + p, the cursor on the left
// flipping nothing of a symmetric box), the options set through the mode
// bar's Options button; a spacing below a tenth of the
// symbol's width walks the same places without drawing.
TEST_F(WallsymbolsTest, ThePreviewDrawsABoxAtEachPlace) {
  WallAndSymbol(3000, -450, 450);
  struct Case {
    const char* spacing;
    std::vector<double> centres;
  } cases[] = {{"1000", {450, 1450, 2450}}, {"80", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    Run("dialog-script for Wallsymbols click 10; set 15 450; click 12; set 16 " + std::string(c.spacing) +
        "; ok\ntool Wallsymbols\ntool-mode 2 1\ntool-click 100 -10\n");
    ydhost::ToolState::Of(host).feedback.clear();
    Run("tool-move 200 -10\n");
    std::vector<double> lefts;
    size_t lines = 0;
    for (const auto& f : ydhost::ToolState::Of(host).feedback) {
      if (f.op != "line3d") continue;
      ++lines;
      if (f.points.size() == 2 && f.points[0].x < f.points[1].x && f.points[0].y == f.points[1].y &&
          f.points[0].y > 0)
        lefts.push_back(f.points[0].x);
    }
    EXPECT_EQ(lines, 4 * c.centres.size());
    ASSERT_EQ(lefts.size(), c.centres.size());
    for (size_t i = 0; i < lefts.size(); ++i) EXPECT_NEAR(lefts[i], c.centres[i] - 450, 1e-9);
    Run("tool-end\n");
  }
}

// In the user-frame case (edit mode 7, the layer showing its plan) the
// preview draws each box as four plan lines about its place, turned with
// the wall: here a wall along +y, the symbol's box 900 along it.
TEST_F(WallsymbolsTest, InTheUserFrameThePreviewDrawsTurnedPlanBoxes) {
  Run("wall w 0 0 0 3000 thickness 200\nrect leaf -450 -100 450 100\nscene-symbol door leaf\nactive-symbol door\n");
  const ydhost::Object* layer = host.Doc().Find(host.Doc().State().activeLayer);
  ASSERT_NE(layer, nullptr);
  std::string view = "layer-view " + ydhost::ToUtf8(layer->name) + " 6";
  for (int i = 0; i < 16; ++i) view += " 0";
  Run("edit-mode 7\n" + view + "\n");
  Run("dialog-script for Wallsymbols click 10; set 15 450; click 12; set 16 1000; ok\ntool Wallsymbols\n"
      "tool-mode 2 1\ntool-click 10 100\n");
  ydhost::ToolState::Of(host).feedback.clear();
  Run("tool-move 10 200\n");
  std::vector<std::pair<WorldPt3, WorldPt3>> lines;
  for (const auto& f : ydhost::ToolState::Of(host).feedback) {
    EXPECT_NE(f.op, "line3d") << "plan lines only";
    if (f.op == "line" && f.points.size() == 2) lines.emplace_back(f.points[0], f.points[1]);
  }
  Run("tool-end\n");
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(lines.size() % 4, 0u);
  // Every box edge runs along or across the wall, the long ones 900, the
  // first box from 0 to 900 along the wall (its place 450 up, the box
  // turned by 90 degrees: across the wall from -100 to 100).
  size_t along = 0;
  double lowest = 1e300;
  for (const auto& [a, b] : lines) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    EXPECT_TRUE(std::fabs(dx) < 1e-9 || std::fabs(dy) < 1e-9) << dx << " " << dy;
    if (std::fabs(dx) < 1e-9) {
      ++along;
      EXPECT_NEAR(std::fabs(dy), 900, 1e-6);
      EXPECT_NEAR(std::fabs(a.x), 100, 1e-6);
      lowest = std::fmin(lowest, std::fmin(a.y, b.y));
    }
  }
  EXPECT_EQ(along, lines.size() / 2);
  EXPECT_NEAR(lowest, 0, 1e-6);
}

}  // namespace
