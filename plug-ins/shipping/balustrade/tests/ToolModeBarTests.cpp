// The railing tool's mode bar, cursors and help texts through the host's
// tool session.
#include "RailingTestHost.h"
#include "ydhost/Extensions.h"
#include "ydhost/ModeBar.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace {

class ToolModeBarTest : public RailingTest {
 protected:
  void SetUp() override {
    RailingTest::SetUp();
    LoadPlugin();
  }
  std::string Interaction() {
    sessionOutput.clear();
    Session("interaction");
    return Output();
  }
  std::string ToolLog() {
    sessionOutput.clear();
    Session("tool-log");
    return Output();
  }
  std::string Cursor() {
    Yardlow::Extension::ToolGetCursorMessage cursor(121);
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Tool().Send(cursor);
    return cursor.fCursorSpec.GetStdString();
  }
};

TEST_F(ToolModeBarTest, GroupsInOrderWithThePathModeFirst) {
  Session("tool KXRailings");
  const std::string bar = ydhost::DescribeModeBar(*host);
  EXPECT_NE(bar.find("1 radio value=1 \"balustrade/Images/Polyline_ModeBar.png\" "
                     "\"balustrade/Images/Line_ModeBar.png\""),
            std::string::npos)
      << bar;
  EXPECT_NE(bar.find("2 radio value=1 \"Yardlow/Images/ModeViewBar/2DReshape_Mode1.png\""), std::string::npos) << bar;
  EXPECT_NE(bar.find("\"Yardlow/Images/ModeViewBar/2DReshape_Mode6.png\""), std::string::npos) << bar;
  EXPECT_NE(bar.find("3 button"), std::string::npos) << bar;
  EXPECT_NE(bar.find("4 button"), std::string::npos) << bar;
  EXPECT_NE(bar.find("5 popup"), std::string::npos) << bar;
  EXPECT_NE(bar.find("\"<None>\""), std::string::npos) << bar;
  // Polyline mode: the vertex modes and the fillet settings are on.
  std::string log = Interaction();
  EXPECT_NE(log.find("mode bar group 2 on"), std::string::npos) << log;
  EXPECT_NE(log.find("mode bar group 3 on"), std::string::npos) << log;
  EXPECT_NE(log.find("tool help Polyline"), std::string::npos) << log;
  EXPECT_EQ(Cursor(), "Yardlow/Cursors/SmallCrosshair.png");
  // Each click shows the tool help again, in polyline mode as in line mode.
  auto helps = [&]() {
    const std::string all = Interaction();
    size_t n = 0;
    for (size_t at = all.find("tool help"); at != std::string::npos; at = all.find("tool help", at + 1)) ++n;
    return n;
  };
  const size_t before = helps();
  Session("tool-click 0 0");
  EXPECT_GT(helps(), before);
}

TEST_F(ToolModeBarTest, LineModeSwitchesGroupsCursorAndHelp) {
  Session("tool KXRailings");
  Session("tool-mode 1 2");
  std::string log = Interaction();
  EXPECT_NE(log.find("mode bar group 2 off"), std::string::npos) << log;
  EXPECT_NE(log.find("mode bar group 3 off"), std::string::npos) << log;
  EXPECT_NE(log.find("tool help Line"), std::string::npos) << log;
  EXPECT_EQ(Cursor(), "RUZovededIzedodizu1/Images/cross_cursor.png");
  // The mode survives set-down and set-up.
  Session("tool-end");
  Session("tool KXRailings");
  EXPECT_NE(ydhost::DescribeModeBar(*host).find("1 radio value=2"), std::string::npos) << ydhost::DescribeModeBar(*host);
}

// The status is the polygon tool's in polyline mode and the two-point
// input's in line mode; in line mode the line from the first click follows
// the cursor in 3D.
TEST_F(ToolModeBarTest, StatusAndTheLineToTheCursorFollowThePathMode) {
  Session("tool KXRailings");
  Session("tool-status 649 7");
  Session("tool-status 645 3");
  auto status = [&]() {
    Yardlow::Extension::ToolMessage message(105);
    ydhost::ModuleScope asHost(*host, nullptr);
    return ydhost::Extensions::Of(*host).Tool().Send(message);
  };
  EXPECT_EQ(status(), 7);
  Session("tool-click 0 0 0");
  Session("tool-move 2000 0 0");
  EXPECT_EQ(ToolLog().find("draw line3d"), std::string::npos);  // the polygon tool draws its own
  Session("tool-end");
  Session("tool KXRailings");
  Session("tool-mode 1 2");
  EXPECT_EQ(status(), 3);
  Session("tool-move 500 0 0");
  EXPECT_EQ(ToolLog().find("draw line3d"), std::string::npos);  // nothing before the first click
  Session("tool-click 0 0 1000");
  Session("tool-move 2000 0 1500");
  const std::string log = ToolLog();
  EXPECT_NE(log.find("draw line3d (0,0,1000) (2000,0,1500)"), std::string::npos) << log;
}

// Polyline mode after the first click: the cursor follows the vertex mode
// the tool keeps, the one the mode bar showed when the tool was put down;
// a change while the tool runs is the host polygon tool's, the tool's
// cursor keeps to the kept one.
TEST_F(ToolModeBarTest, PolylineCursorFollowsTheVertexMode) {
  Session("tool KXRailings");
  Session("tool-click 0 0");
  EXPECT_EQ(Cursor(), "Yardlow/Cursors/SmallCrosshair.png");
  Session("tool-mode 2 2");
  EXPECT_EQ(Cursor(), "Yardlow/Cursors/SmallCrosshair.png");
  const struct {
    int value;
    const char* cursor;
  } table[] = {{2, "Yardlow/Cursors/PolylineBezier.png"},
               {3, "Yardlow/Cursors/Polyline_CubicMode.png"},
               {6, "Yardlow/Cursors/Move_Vertical.png"},
               {4, "Yardlow/Cursors/SmallCrosshair.png"}};
  for (const auto& row : table) {
    Session("tool-mode 2 " + std::to_string(row.value));
    Session("tool-end");
    Session("tool KXRailings");
    Session("tool-click 0 0");
    EXPECT_EQ(Cursor(), row.cursor) << row.value;
  }
  // The vertex mode survives set-down and set-up, beside the path mode.
  Session("tool-mode 2 3");
  Session("tool-end");
  Session("tool KXRailings");
  const std::string bar = ydhost::DescribeModeBar(*host);
  EXPECT_NE(bar.find("2 radio value=3"), std::string::npos) << bar;
  EXPECT_NE(bar.find("1 radio value=1"), std::string::npos) << bar;
}

// The buttons' names and balloon help in one array, with the host's numbers.
TEST_F(ToolModeBarTest, ModeBarHelpTexts) {
  Session("tool KXRailings");
  sessionOutput.clear();
  Session("tool-help");
  const std::string help = Output();
  EXPECT_NE(help.find("help \"Polyline\" \"Draws the railing along a polyline.\" 0\n"), std::string::npos) << help;
  EXPECT_NE(help.find("help \"Point on Arc\" \"Adds arcs through a point.\" 0\n"), std::string::npos) << help;
  EXPECT_NE(help.find("help \"Fillet Settings\" \"Sets the radius of the fillets.\" 1\n"), std::string::npos);
  EXPECT_NE(help.find("help \"Options\" \"Opens the railing settings.\" 2\n"), std::string::npos);
  EXPECT_NE(help.find("help \"Preset\" \"Chooses a railing preset.\" 5\n"), std::string::npos);
  size_t lines = 0;
  for (size_t at = help.find("help \""); at != std::string::npos; at = help.find("help \"", at + 1)) ++lines;
  EXPECT_EQ(lines, 11u);
}

}  // namespace
