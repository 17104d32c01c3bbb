// layeralign loaded by the host stand-in: every design layer takes the
// active layer's matrix, view settings and projection; sheet layers keep
// theirs; the active layer stays; the answers and one undo step.
#include "PluginCommandHost.h"

namespace {

using ydhost::LayerData;

class LayeralignTest : public PluginCommandHost {
 protected:
  LayeralignTest() : PluginCommandHost("layeralign") {}
  const LayerData& View(const std::u16string& name) { return *host.Doc().Find(Named(name))->layer; }
  // Views set as the session sets them: projection, 16 settings bytes, matrix.
  void SetView(const std::string& layer, int projection, int firstByte, double offsetX) {
    std::string line = "layer-view " + layer + " " + std::to_string(projection);
    for (int i = 0; i < 16; ++i) line += " " + std::to_string(firstByte + i);
    // A quarter turn about z with an offset.
    line += " 0 1 0 -1 0 0 0 0 1 " + std::to_string(offsetX) + " 20 0";
    Run(line);
  }
  static void ExpectSameView(const LayerData& a, const LayerData& b) {
    EXPECT_EQ(a.view, b.view);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.viewSettings[i], b.viewSettings[i]) << "byte " << i;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(a.matrix.mat[r][c], b.matrix.mat[r][c]) << r << "," << c;
  }
};

TEST_F(LayeralignTest, DesignLayersTakeTheActiveLayersViewAndSheetLayersKeepTheirs) {
  Run("new-layer Plan\nnew-layer Sheet sheet\nnew-layer Section");
  SetView("Layer-1", 6, 100, 35.5);
  SetView("Plan", 2, 10, -4);
  SetView("Sheet", 1, 50, 7);
  SetView("Section", 3, 200, 0);
  const LayerData sheetBefore = View(u"Sheet");
  const LayerData planBefore = View(u"Plan");
  const LayerData active = View(u"Layer-1");
  EXPECT_EQ(Menu("layeralign"), 0);
  ExpectSameView(View(u"Plan"), active);
  ExpectSameView(View(u"Section"), active);
  ExpectSameView(View(u"Layer-1"), active);
  ExpectSameView(View(u"Sheet"), sheetBefore);
  EXPECT_EQ(View(u"Plan").matrix.mat[3][0], 35.5);
  EXPECT_EQ(View(u"Plan").matrix.mat[0][1], 1);
  EXPECT_EQ(View(u"Plan").viewSettings[15], 115);
  EXPECT_EQ(host.Doc().State().activeLayer, Named(u"Layer-1"));
  ASSERT_NE(host.Doc().LastEvent(), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(host.Doc().LastEvent()->name), "Align Layer Views");
  // One undo step gives every layer its own view back.
  Run("undo");
  ExpectSameView(View(u"Plan"), planBefore);
  EXPECT_EQ(View(u"Section").view, 3);
  EXPECT_EQ(host.Doc().State().activeLayer, Named(u"Layer-1"));
}

TEST_F(LayeralignTest, TheOnlyLayerTakesItsOwnViewAndOnlySheetLayersAnswerOne) {
  SetView("Layer-1", 4, 1, 9);
  const LayerData before = View(u"Layer-1");
  EXPECT_EQ(Menu("layeralign"), 0);
  ExpectSameView(View(u"Layer-1"), before);
  // A document whose layers are all sheet layers: nothing changes, 1.
  ydhost::Own(host.Doc().Change(Named(u"Layer-1")).layer).layerType = 2;
  EXPECT_EQ(Menu("layeralign"), 1);
  ExpectSameView(View(u"Layer-1"), before);
  // And the answer is not kept for the next run.
  ydhost::Own(host.Doc().Change(Named(u"Layer-1")).layer).layerType = 1;
  EXPECT_EQ(Menu("layeralign"), 0);
}

}  // namespace
