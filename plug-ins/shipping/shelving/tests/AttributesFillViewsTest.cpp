// The solid and pattern fill sub-panes: what each shows of the chosen
// group's model and what a changed pop-up writes to it; the pattern's
// colours never take the by-class state; the preview told of every change.
#include <string>
#include <vector>

#include "AttributesFillViews.h"
#include "ShelvingFixture.h"

using namespace Shelving;

namespace {

std::string C(const AttributeColor& c) {
  return (c.byClass ? std::string("class ") : std::string()) + std::to_string(c.red) + "," + std::to_string(c.green) +
         "," + std::to_string(c.blue);
}

class RecordingFillView : public IAttributesFillSolidView, public IAttributesFillPatternView {
 public:
  std::vector<std::string> calls;
  void SetColor(const AttributeColor& c) override { calls.push_back("colour " + C(c)); }
  void EnableColor(bool e) override { calls.push_back(std::string("colour ") + (e ? "on" : "off")); }
  void SetPattern(const AttributePattern& p) override {
    calls.push_back("pattern " + std::to_string(p.index) + " " + C(p.foreground) + " on " + C(p.background));
  }
  void EnablePattern(bool e) override { calls.push_back(std::string("pattern ") + (e ? "on" : "off")); }
  void SetForeColor(const AttributeColor& c) override { calls.push_back("fore " + C(c)); }
  void EnableForeColor(bool e) override { calls.push_back(std::string("fore ") + (e ? "on" : "off")); }
  void SetBackColor(const AttributeColor& c) override { calls.push_back("back " + C(c)); }
  void EnableBackColor(bool e) override { calls.push_back(std::string("back ") + (e ? "on" : "off")); }
};

class CountingPreview : public DialogPresenter {
 public:
  int notices = 0;
  void UpdateView() override {}
  void OnModelChanged(const PresenterUpdateNotice&) override { ++notices; }
};

using AttributesFillViewsTest = ShelvingTest;

TEST_F(AttributesFillViewsTest, TheSolidFillShowsAndStoresItsColourWithTheByClassState) {
  AttributesModel model;
  RecordingFillView view;
  CountingPreview preview;
  AttributesFillSolidPresenter solid;
  solid.SetView(&view);
  solid.AddObserver(&preview);
  solid.SetModel(&model);
  solid.Initialise();
  solid.SetEnabled(false);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"colour 65535,65535,65535", "colour off"}));
  solid.OnColorChanged(AttributeColor{10, 20, 30, true});
  EXPECT_EQ(C(model.GetSolidFillColor()), "class 10,20,30");
  EXPECT_EQ(preview.notices, 1);
}

TEST_F(AttributesFillViewsTest, PatternColoursAreStoredWithoutTheByClassStateAndRedrawThePattern) {
  AttributesModel model;
  RecordingFillView view;
  CountingPreview preview;
  AttributesFillPatternPresenter pattern;
  pattern.SetView(&view);
  pattern.AddObserver(&preview);
  pattern.SetModel(&model);
  pattern.Initialise();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pattern 0 0,0,0 on 65535,65535,65535", "fore 0,0,0",
                                                  "back 65535,65535,65535"}));
  view.calls.clear();
  pattern.SetEnabled(true);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"back on", "fore on", "pattern on"}));

  view.calls.clear();
  pattern.OnPatternChanged(AttributePattern{7, {1, 2, 3, false}, {4, 5, 6, false}});
  EXPECT_EQ(model.GetPattern().index, 7);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"fore 1,2,3", "back 4,5,6"}));

  view.calls.clear();
  pattern.OnForeColorChanged(AttributeColor{100, 0, 0, true});
  pattern.OnBackColorChanged(AttributeColor{0, 0, 200, true});
  EXPECT_EQ(C(model.GetPattern().foreground), "100,0,0");
  EXPECT_EQ(C(model.GetPattern().background), "0,0,200");
  EXPECT_EQ(model.GetPattern().index, 7);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pattern 7 100,0,0 on 4,5,6", "pattern 7 100,0,0 on 0,0,200"}));
  EXPECT_EQ(preview.notices, 3);
}

}  // namespace
