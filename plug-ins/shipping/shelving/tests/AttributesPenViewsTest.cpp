// The pen sub-panes: what each shows of the chosen group's model, what a
// changed pop-up writes to it (the by-class state with the values), the
// solid and dash pens kept apart, and the preview told of every change.
#include <string>
#include <vector>

#include "AttributesPenViews.h"
#include "ShelvingFixture.h"

using namespace Shelving;

namespace {

// A single double implements both pen interfaces, so the solid and the dash presenter write into
// one log and the order of their calls can be compared. The colour methods serve both interfaces,
// which is why colour entries do not say which pen sent them.
class RecordingPenView : public IAttributesPenSolidView, public IAttributesPenDashView {
 public:
  std::vector<std::string> calls;
  // The flag wins over the components: {65535, 0, 0, false} is logged as "65535,0,0", the same
  // colour with true as "by class".
  static std::string Colour(const AttributeColor& c) {
    return c.byClass ? "by class" : std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
  }
  void SetColor(const AttributeColor& c) override { calls.push_back("colour " + Colour(c)); }
  void EnableColor(bool e) override { calls.push_back(std::string("colour ") + (e ? "on" : "off")); }
  void SetLineWeight(const AttributeLineWeight& w) override {
    calls.push_back("weight " + (w.byClass ? std::string("by class") : std::to_string(w.weight)));
  }
  void EnableLineWeight(bool e) override { calls.push_back(std::string("weight ") + (e ? "on" : "off")); }
  // Logged as dash number, slash, weight, so the default dash pen reads "2/7".
  void SetLineStyle(const AttributeLineStyle& s) override {
    calls.push_back("style " + (s.byClass ? std::string("by class")
                                          : std::to_string(s.dashNumber) + "/" + std::to_string(s.weight)));
  }
  void EnableLineStyle(bool e) override { calls.push_back(std::string("style ") + (e ? "on" : "off")); }
};

// Added as a child of both presenters, it counts the notices of either one. A notice with a reason
// other than 0 fails the test but is still counted.
class CountingPreview : public DialogPresenter {
 public:
  int notices = 0;
  void UpdateView() override {}
  void OnModelChanged(const PresenterUpdateNotice& n) override {
    EXPECT_EQ(n.GetReason(), 0);
    ++notices;
  }
};

using AttributesPenViewsTest = ShelvingTest;

TEST_F(AttributesPenViewsTest, SolidAndDashPensShowAndStoreTheirOwnValues) {
  AttributesModel model;
  RecordingPenView view;
  CountingPreview preview;
  AttributesPenSolidPresenter solid;
  AttributesPenDashPresenter dash;
  solid.SetView(&view);
  dash.SetView(&view);
  solid.AddChild(&preview);
  dash.AddChild(&preview);
  solid.SetModel(&model);
  dash.SetModel(&model);

  // Defaults: black, weight 7; the dash pen dash number 2.
  solid.Initialise();
  dash.Initialise();
  // Each presenter sends its colour first, then the solid pen its weight and the dash pen its
  // style.
  std::vector<std::string> shown{"colour 0,0,0", "weight 7", "colour 0,0,0", "style 2/7"};
  EXPECT_EQ(view.calls, shown);

  solid.OnColorChanged(AttributeColor{65535, 0, 0, false});
  // Weight and flag travel together: 18 has to be stored although by class is set.
  solid.OnLineWeightChanged(AttributeLineWeight{18, true});
  dash.OnColorChanged(AttributeColor{0, 0, 65535, false});
  dash.OnLineStyleChanged(AttributeLineStyle{-5, 25, false});
  // Two edits on each presenter, one notice for each edit.
  EXPECT_EQ(preview.notices, 4);
  EXPECT_EQ(model.GetSolidPenColor().red, 65535);
  EXPECT_EQ(model.GetSolidPenWeight().weight, 18);
  EXPECT_TRUE(model.GetSolidPenWeight().byClass);
  EXPECT_EQ(model.GetDashPenColor().blue, 65535);
  // The solid pen was given red 65535 just before, so a zero here shows that the pens share no
  // colour.
  EXPECT_EQ(model.GetDashPenColor().red, 0);
  EXPECT_EQ(model.GetDashLineStyle().dashNumber, -5);
  EXPECT_EQ(model.GetDashLineStyle().weight, 25);

  // A by-class colour keeps the stored components; choosing a colour clears the flag.
  solid.OnColorChanged(AttributeColor{65535, 0, 0, true});
  // Drops the earlier entries so that index 0 is the colour sent by the next Initialise.
  view.calls.clear();
  solid.Initialise();
  EXPECT_EQ(view.calls.at(0), "colour by class");
  EXPECT_EQ(model.GetSolidPenColor().red, 65535);
  solid.OnColorChanged(AttributeColor{0, 65535, 0, false});
  EXPECT_FALSE(model.GetSolidPenColor().byClass);
}

TEST_F(AttributesPenViewsTest, EnablingFollowsTheOrderOfThePanesAndWithoutAModelNothingIsWritten) {
  RecordingPenView view;
  AttributesPenSolidPresenter solid;
  AttributesPenDashPresenter dash;
  solid.SetView(&view);
  dash.SetView(&view);
  // No model is set in this test, yet enabling still reaches the view. The solid pane switches
  // weight before colour, the dash pane colour before style.
  solid.SetEnabled(false);
  dash.SetEnabled(true);
  std::vector<std::string> expected{"weight off", "colour off", "colour on", "style on"};
  EXPECT_EQ(view.calls, expected);
  CountingPreview preview;
  solid.AddChild(&preview);
  solid.OnColorChanged(AttributeColor{1, 2, 3, false});
  solid.Initialise();
  EXPECT_EQ(preview.notices, 0);
  // Still the four enabling calls from above: without a model neither the colour change nor
  // Initialise adds an entry.
  EXPECT_EQ(view.calls.size(), 4u);
}

}  // namespace
