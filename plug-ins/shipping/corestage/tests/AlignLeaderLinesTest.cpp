// Align Leader Lines run in the host with the real corestage.so on the
// support fixture's bars, whose leader-line provider answers the bar's
// origin as the shoulder, the far end as the leader start and no label:
// the menu command's distribution, the tool's alignment to a drawn line, and
// one undo step each.
#include <gtest/gtest.h>

#include <sstream>

#include "HostTypes.h"
#include "ISDK.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace {

using ydhost::Object;

class AlignLeaderLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    Run("load corestage");
    Run("load ydsupport_fixture");
  }
  void TearDown() override { EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front()); }
  void Run(const std::string& line) { ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str(); }
  // The bar's origin, where its provider puts the shoulder.
  std::pair<double, double> At(const std::string& label) {
    const Object* o = host.Doc().Get(ydhost::Extensions::Of(host).named[label]);
    EXPECT_NE(o, nullptr);
    return o ? std::make_pair(o->location.x, o->location.y) : std::make_pair(0.0, 0.0);
  }
  void Bars(const std::vector<std::pair<double, double>>& at) {
    std::string select = "select";
    for (size_t i = 0; i < at.size(); ++i) {
      const std::string label = "bar" + std::to_string(i);
      std::ostringstream line;
      line << "place SupportBar " << at[i].first << " " << at[i].second << " as " << label;
      Run(line.str());
      select += " " + label;
    }
    Run(select);
  }
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts()) texts.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return texts;
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  std::ostringstream out;
  ydhost::Session session{host, out, YD_PLUGIN_DIR, YD_BINARY_DIR};
  std::vector<std::string> violations;
};

TEST_F(AlignLeaderLinesTest, MenuDistributesEquallyInOneUndoStep) {
  Bars({{0, 100}, {30, 80}, {60, 50}, {90, 10}});
  const size_t depth = host.Doc().UndoDepth();
  // No alignment, equal spacing.
  Run("dialog-script set 6 false; set 7 false; set 12 true; ok");
  Run("menu AlignLeaderLines");
  const std::pair<double, double> expected[] = {{0, 100}, {30, 80}, {60, 60}, {90, 40}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(At("bar" + std::to_string(i)).first, expected[i].first, 1e-9);
    EXPECT_NEAR(At("bar" + std::to_string(i)).second, expected[i].second, 1e-9);
  }
  // The settings are kept in the document for the tool.
  const Object* settings = host.Doc().Find(host.Doc().FindNamed(u"HRX_AlignLeaderLines_Rec"));
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->format->fields.size(), 4u);
  EXPECT_FALSE(settings->format->fields[0].defaultValue.boolean);
  EXPECT_EQ(settings->format->fields[3].defaultValue.integer, 2);
  // One step for the settings format made on first use, one for the move.
  ASSERT_EQ(host.Doc().UndoDepth(), depth + 2);
  ASSERT_TRUE(host.Doc().Undo());
  EXPECT_NEAR(At("bar2").second, 50, 1e-9);
  EXPECT_NEAR(At("bar3").second, 10, 1e-9);
}

// With the plan rotated (host variable 92) the distribution runs in the
// view of the current container: a quarter turn takes view y to world x.
TEST_F(AlignLeaderLinesTest, RotatedPlanDistributesInTheView) {
  Bars({{100, 0}, {80, 30}, {50, 60}, {10, 90}});
  TransformMatrix quarter;
  quarter.mat[0][0] = 0, quarter.mat[0][1] = 1;
  quarter.mat[1][0] = -1, quarter.mat[1][1] = 0;
  (*host.SDK().Get<YDFC::SDKOps::SetContainerMatrix>())(ydhost::Document::HandleOf(host.Doc().State().activeLayer),
                                                         quarter);
  for (bool rotated : {false, true}) {
    SCOPED_TRACE(rotated);
    bool flag = rotated;
    (*host.SDK().Get<YDFC::SDKOps::SetHostVariable>())(92, &flag);
    Run("select bar0 bar1 bar2 bar3");
    Run("dialog-script set 6 false; set 7 false; set 12 true; ok");
    Run("menu AlignLeaderLines");
    // Unrotated the y values are equally spaced already, and stay.
    const std::pair<double, double> expected[] = {{100, 0}, {80, 30}, {60, 60}, {40, 90}};
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(At("bar" + std::to_string(i)).first, rotated ? expected[i].first : (i < 2 ? expected[i].first : i == 2 ? 50 : 10), 1e-9);
      EXPECT_NEAR(At("bar" + std::to_string(i)).second, expected[i].second, 1e-9);
    }
  }
}

TEST_F(AlignLeaderLinesTest, ToolAlignsToTheDrawnLineInOneUndoStep) {
  Bars({{0, 100}, {30, 80}, {60, 50}});
  Run("dialog-script ok");
  Run("menu AlignLeaderLines");
  // The tool is current with the objects still collected; a horizontal line
  // is refused and they wait for another.
  Run("tool-click 0 20");
  Run("tool-click 90 20");
  Run("tool-complete");
  EXPECT_EQ(Alerts().back(), "The alignment line must not be horizontal.");
  EXPECT_NEAR(At("bar1").first, 30, 1e-9);
  // The tool was made current by its class, once by the menu and once more
  // after the refused line.
  EXPECT_EQ(host.Log().Count("ISDK::SetToolByID"), 2u);
  const size_t depth = host.Doc().UndoDepth();
  // The line x = 10 + y / 2, steep and not through the origin.
  Run("tool-click 10 0");
  Run("tool-click 20 20");
  Run("tool-complete");
  const std::pair<double, double> expected[] = {{60, 100}, {50, 80}, {35, 50}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(At("bar" + std::to_string(i)).first, expected[i].first, 1e-9);
    EXPECT_NEAR(At("bar" + std::to_string(i)).second, expected[i].second, 1e-9);
  }
  ASSERT_EQ(host.Doc().UndoDepth(), depth + 1);
  ASSERT_TRUE(host.Doc().Undo());
  EXPECT_NEAR(At("bar0").first, 0, 1e-9);
  EXPECT_NEAR(At("bar2").first, 60, 1e-9);
}

// Objects on a working plane (here the layer plane lifted by 100): the
// clicked points are taken onto that plane by the host, and the objects are
// aligned to the line there (the host's plane puts it 10 further right).
TEST_F(AlignLeaderLinesTest, OnAWorkingPlaneTheLineIsTakenOntoThePlane) {
  Bars({{0, 100}, {30, 80}, {60, 50}});
  host.SDK().On<YDFC::SDKOps::GetObjectPlanarRef>([](KDObjectHandle, int32_t& out) {
    out = 7;
    return true;
  });
  host.SDK().On<YDFC::SDKOps::GetPlanarRefMatrix>([](int32_t, TransformMatrix& out) {
    out = TransformMatrix();
    out.mat[3][2] = 100;
    return true;
  });
  std::vector<int32_t> refs;
  host.SDK().On<YDFC::SDKOps::WorldToPlanarPoint>([&refs](int32_t ref, const WorldPt3& p, WorldPt& out) {
    refs.push_back(ref);
    out.x = p.x + 10;
    out.y = p.y;
    return true;
  });
  Run("dialog-script ok");
  Run("menu AlignLeaderLines");
  Run("tool-click 10 0");
  Run("tool-click 20 20");
  Run("tool-complete");
  EXPECT_EQ(refs, (std::vector<int32_t>{7, 7}));
  // The line x = 20 + y / 2.
  const std::pair<double, double> expected[] = {{70, 100}, {60, 80}, {45, 50}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(At("bar" + std::to_string(i)).first, expected[i].first, 1e-9);
    EXPECT_NEAR(At("bar" + std::to_string(i)).second, expected[i].second, 1e-9);
  }
}

// Once a point is down the tool leaves its feedback to the host's default
// and answers the draw with the host's answer (this host: the points it drew
// through, the click and the cursor), before that with the point count; a
// tool left running is set down before the module whose objects it
// collected goes, so nothing is released after its module has unloaded.
TEST_F(AlignLeaderLinesTest, ToolFeedbackAndSetDownBeforeUnload) {
  Bars({{0, 100}, {30, 80}});
  Run("dialog-script ok");
  Run("menu AlignLeaderLines");
  Run("tool-hover 3 3");
  EXPECT_NE(out.str().find("hover 3 3: 0\n"), std::string::npos) << out.str();
  Run("tool-log");
  EXPECT_EQ(out.str().find("draw default"), std::string::npos) << out.str();
  Run("tool-click 0 20");
  Run("tool-hover 5 5");
  EXPECT_NE(out.str().find("hover 5 5: 2\n"), std::string::npos) << out.str();
  Run("tool-log");
  EXPECT_NE(out.str().find("draw default"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("draw default3d"), std::string::npos) << out.str();
  EXPECT_GT(host.Log().Count("ISDK::GetNumToolPoints"), 0u);
  EXPECT_GT(host.Log().Count("ISDK::DrawToolFeedback"), 0u);
  EXPECT_EQ(host.Log().Count("ISDK::DrawToolFeedbackPlanar"), 0u);
  // The tool is set down before a module goes; its point made nothing, which
  // the host says.
  Run("unload ydsupport_fixture");
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("unload ydsupport_fixture: the tool AlignLeaderLinesTool of corestage was still "
                               "running; it is set down first and its points made nothing"),
            std::string::npos)
      << violations[0];
  violations.clear();
  Run("unload corestage");
}

// The dialog's preview: the picture off-screen with the label text at 70 %
// of its width and 43 % of its height, copied into the control and framed
// one pixel inside.
TEST_F(AlignLeaderLinesTest, DialogPreviewPicture) {
  Bars({{0, 100}});
  Run("dialog-script do paint-control 13; cancel");
  Run("menu AlignLeaderLines");
  const std::string text = out.str();
  for (const char* line : {"off-screen 0\nclip 0 0 100 160\nimage 0 0 100 160 \"YDCorestage/AlignLeaderLines/AlignLLine.png\"",
                           "font 0 20 0", "move 112 43\ntext \"Label\"", "copy 0 0 100 160 0 0 100 160 0",
                           "frame 1 1 99 159\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// The tool chosen alone reads the settings only where the document has
// them and makes no settings format of its own: an empty one would be taken
// by the dialog for the stored settings and leave them without their fields.
TEST_F(AlignLeaderLinesTest, ToolAloneMakesNoSettingsFormat) {
  Run("tool AlignLeaderLinesTool");
  EXPECT_EQ(host.Doc().Find(host.Doc().FindNamed(u"HRX_AlignLeaderLines_Rec")), nullptr);
  Run("tool-end");
  Bars({{0, 100}, {30, 80}});
  Run("dialog-script ok");
  Run("menu AlignLeaderLines");
  const Object* settings = host.Doc().Find(host.Doc().FindNamed(u"HRX_AlignLeaderLines_Rec"));
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->format->fields.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(settings->format->fields[i].defaultValue.boolean) << i;
}

TEST_F(AlignLeaderLinesTest, NothingToAlignAndObjectsLeftOut) {
  Run("menu AlignLeaderLines");
  EXPECT_EQ(Alerts().back(), "No selected object has a leader line to align.");
  Run("rect box 0 0 10 10");
  Run("place SupportBar 40 30 as bar");
  Run("select box bar");
  Run("dialog-script cancel");
  Run("menu AlignLeaderLines");
  EXPECT_EQ(Alerts().back(), "Some selected objects were left out.");
  EXPECT_NEAR(At("bar").first, 40, 1e-9);
}

}  // namespace
