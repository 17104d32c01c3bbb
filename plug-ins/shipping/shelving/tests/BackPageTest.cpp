// The back page: the kind pane's radios and their enabling, the three detail
// panes' values, enabling, visibility and pictures per kind, the handlers'
// writes into the back model, and the page's order of reaching its panes.
#include <map>
#include <string>
#include <vector>

#include "BackPage.h"
#include "DialogRun.h"
#include "CorpusModel.h"
#include "FurnitureSubModels.h"
#include "SettingsDialog.h"
#include "ShelvingFixture.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

// Every view call of the back panes, kept by field: the last value, enabled
// and shown state and picture.
struct Seen {
  // Each map keeps the last call for a field. A missing key means that the setter was never
  // called, which the tests use to tell "not touched" from "set to false".
  std::map<std::string, double> value;
  std::map<std::string, bool> enabled;
  std::map<std::string, bool> shown;
  std::map<std::string, std::string> image;
  std::vector<std::string> calls;
};

// The keys used here are the ones in the expectation tables. They must also differ from those of
// the other two detail views, because the first test merges the maps of all three.
struct DetailsView : IBackDetailsView {
  Seen s;
  void SetImage(const TXString& p) override { s.image["details"] = p.GetStdString(); }
  void SetThickness(double v) override { s.value["thickness"] = v; }
  void EnableThickness(bool e) override { s.enabled["thickness"] = e; }
  void ShowThickness(bool v) override { s.shown["thickness"] = v; }
  void SetSetback(double v) override { s.value["setback"] = v; }
  void EnableSetback(bool e) override { s.enabled["setback"] = e; }
  void ShowSetback(bool v) override { s.shown["setback"] = v; }
  void SetGrooveWidth(double v) override { s.value["groove"] = v; }
  void EnableGrooveWidth(bool e) override { s.enabled["groove"] = e; }
  void ShowGrooveWidth(bool v) override { s.shown["groove"] = v; }
};

// Gap and depth are recorded apart for each side, since a kind can show a side's gap while hiding
// its depth.
struct TopBottomView : IBackDetailsDadoRabbetTopBottomView {
  Seen s;
  void SetBottomImage(const TXString& p) override { s.image["bottom"] = p.GetStdString(); }
  void SetBottomGap(double v) override { s.value["bottomGap"] = v; }
  void EnableBottomGap(bool e) override { s.enabled["bottomGap"] = e; }
  void ShowBottomGap(bool v) override { s.shown["bottomGap"] = v; }
  void SetBottomDepth(double v) override { s.value["bottomDepth"] = v; }
  void EnableBottomDepth(bool e) override { s.enabled["bottomDepth"] = e; }
  void ShowBottomDepth(bool v) override { s.shown["bottomDepth"] = v; }
  void SetTopImage(const TXString& p) override { s.image["top"] = p.GetStdString(); }
  void SetTopGap(double v) override { s.value["topGap"] = v; }
  void EnableTopGap(bool e) override { s.enabled["topGap"] = e; }
  void ShowTopGap(bool v) override { s.shown["topGap"] = v; }
  void SetTopDepth(double v) override { s.value["topDepth"] = v; }
  void EnableTopDepth(bool e) override { s.enabled["topDepth"] = e; }
  void ShowTopDepth(bool v) override { s.shown["topDepth"] = v; }
};

// Left and right have their own keys so that a presenter mixing up the two sides is noticed.
struct LeftRightView : IBackDetailsDadoRabbetLeftRightView {
  Seen s;
  void SetLeftImage(const TXString& p) override { s.image["left"] = p.GetStdString(); }
  void SetLeftGap(double v) override { s.value["leftGap"] = v; }
  void EnableLeftGap(bool e) override { s.enabled["leftGap"] = e; }
  void ShowLeftGap(bool v) override { s.shown["leftGap"] = v; }
  void SetLeftDepth(double v) override { s.value["leftDepth"] = v; }
  void EnableLeftDepth(bool e) override { s.enabled["leftDepth"] = e; }
  void ShowLeftDepth(bool v) override { s.shown["leftDepth"] = v; }
  void SetRightImage(const TXString& p) override { s.image["right"] = p.GetStdString(); }
  void SetRightGap(double v) override { s.value["rightGap"] = v; }
  void EnableRightGap(bool e) override { s.enabled["rightGap"] = e; }
  void ShowRightGap(bool v) override { s.shown["rightGap"] = v; }
  void SetRightDepth(double v) override { s.value["rightDepth"] = v; }
  void EnableRightDepth(bool e) override { s.enabled["rightDepth"] = e; }
  void ShowRightDepth(bool v) override { s.shown["rightDepth"] = v; }
};

// Selections are logged in order, because the tests must prove that a radio was not touched at
// all; for the enabling the last state is enough.
struct KindView : IBackKindView {
  std::vector<std::string> calls;
  std::map<std::string, bool> enabled;
  bool hasBack = false;
  void SetHasBack(bool on) override { hasBack = on; }
  YDFC::YDUI::YDControl* GetRootControl() override { return nullptr; }
  // The "off" entry makes an explicit deselection visible: a presenter that cleared the other
  // radios would add entries the test does not expect.
  void SetDadoSelected(bool on) override { calls.push_back(on ? "dado" : "dado off"); }
  void EnableDado(bool e) override { enabled["dado"] = e; }
  void SetRabbetSelected(bool on) override { calls.push_back(on ? "rabbet" : "rabbet off"); }
  void EnableRabbet(bool e) override { enabled["rabbet"] = e; }
  void SetStandaloneSelected(bool on) override { calls.push_back(on ? "standalone" : "standalone off"); }
  void EnableStandalone(bool e) override { enabled["standalone"] = e; }
};

// Holds one furniture model per test. The presenters are built over this model, so a change made
// through back() is what they read at their next update.
class BackPageTest : public ShelvingTest {
 protected:
  BackPageTest() : model(600, 1800, 400) {}
  BackModel& back() { return *model.GetBackModel(); }
  FurnitureModel model;
};

// The tables list bare file names and the presenters hand out full resource paths:
// "back-dado-left.png" is expected as "DUVeveded/Images/back-dado-left.png".
const std::string kImages = "DUVeveded/Images/";

// Runs the three detail presenters under their page for each kind and compares everything they
// sent. A dado hides and disables its top fields, a rabbet shows its groove width but locks it,
// and a standalone back shows the gaps without the depths.
TEST_F(BackPageTest, EachKindShowsItsPicturesAndItsFieldsByTheRulesOfTheKind) {
  struct Case {
    int32_t kind;
    bool has;
    // Enabling and visibility are independent: a standalone back's depths are enabled although
    // hidden, and a rabbet's groove width is shown although disabled.
    std::map<std::string, bool> enabled;
    // Lists seven fields, not eleven. Thickness, setback and the left and right gaps are missing
    // because the maps are compared whole, so a Show call for one of those would fail the case.
    std::map<std::string, bool> shown;
    std::map<std::string, std::string> images;
  } cases[] = {
      {BackKind::Dado, true,
       {{"thickness", false}, {"setback", true}, {"groove", true}, {"bottomGap", true}, {"bottomDepth", true},
        {"topGap", false}, {"topDepth", false}, {"leftGap", true}, {"leftDepth", true}, {"rightGap", true},
        {"rightDepth", true}},
       {{"groove", true}, {"bottomGap", true}, {"bottomDepth", true}, {"topGap", false}, {"topDepth", false},
        {"leftDepth", true}, {"rightDepth", true}},
       {{"details", "back-dado-details.png"}, {"bottom", "back-dado-bottom.png"},
        {"top", "back-flush-top-no-recess.png"}, {"left", "back-dado-left.png"}, {"right", "back-dado-right.png"}}},
      {BackKind::Rabbet, true,
       {{"thickness", false}, {"setback", true}, {"groove", false}, {"bottomGap", true}, {"bottomDepth", true},
        {"topGap", true}, {"topDepth", true}, {"leftGap", true}, {"leftDepth", true}, {"rightGap", true},
        {"rightDepth", true}},
       {{"groove", true}, {"bottomGap", true}, {"bottomDepth", true}, {"topGap", true}, {"topDepth", true},
        {"leftDepth", true}, {"rightDepth", true}},
       {{"details", "back-rabbet-details.png"}, {"bottom", "back-rabbet-bottom.png"}, {"top", "back-rabbet-top.png"},
        {"left", "back-rabbet-left.png"}, {"right", "back-rabbet-right.png"}}},
      {BackKind::Standalone, true,
       {{"thickness", false}, {"setback", true}, {"groove", false}, {"bottomGap", true}, {"bottomDepth", true},
        {"topGap", true}, {"topDepth", true}, {"leftGap", true}, {"leftDepth", true}, {"rightGap", true},
        {"rightDepth", true}},
       {{"groove", false}, {"bottomGap", true}, {"bottomDepth", false}, {"topGap", true}, {"topDepth", false},
        {"leftDepth", false}, {"rightDepth", false}},
       {{"details", "back-standalone-details.png"}, {"bottom", "back-standalone-bottom.png"},
        {"top", "back-standalone-top.png"}, {"left", "back-standalone-left.png"},
        {"right", "back-standalone-right.png"}}},
      // Without a back nothing can be edited, whatever the kind.
      {BackKind::Dado, false,
       {{"thickness", false}, {"setback", false}, {"groove", false}, {"bottomGap", false}, {"bottomDepth", false},
        {"topGap", false}, {"topDepth", false}, {"leftGap", false}, {"leftDepth", false}, {"rightGap", false},
        {"rightDepth", false}},
       {{"groove", true}, {"bottomGap", true}, {"bottomDepth", true}, {"topGap", false}, {"topDepth", false},
        {"leftDepth", true}, {"rightDepth", true}},
       {{"details", "back-dado-details.png"}, {"bottom", "back-dado-bottom.png"},
        {"top", "back-flush-top-no-recess.png"}, {"left", "back-dado-left.png"}, {"right", "back-dado-right.png"}}},
      {BackKind::Rabbet, false,
       {{"thickness", false}, {"setback", false}, {"groove", false}, {"bottomGap", false}, {"bottomDepth", false},
        {"topGap", false}, {"topDepth", false}, {"leftGap", false}, {"leftDepth", false}, {"rightGap", false},
        {"rightDepth", false}},
       {{"groove", true}, {"bottomGap", true}, {"bottomDepth", true}, {"topGap", true}, {"topDepth", false},
        {"leftDepth", true}, {"rightDepth", true}},
       {{"details", "back-rabbet-details.png"}, {"bottom", "back-rabbet-bottom.png"}, {"top", "back-rabbet-top.png"},
        {"left", "back-rabbet-left.png"}, {"right", "back-rabbet-right.png"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.has ? " with a back" : " without a back"));
    // The model lives on through the loop, so kind and back flag are both set in every round;
    // otherwise the flag of the previous case would carry over.
    back().SetKind(c.kind);
    back().SetHasBack(c.has);
    // New views and presenters for each case: an entry left from the previous kind could hide a
    // call that is no longer made.
    DetailsView details;
    TopBottomView topBottom;
    LeftRightView leftRight;
    BackDetailsPresenter p1(model);
    BackDetailsDadoRabbetTopBottomPresenter p2(model);
    BackDetailsDadoRabbetLeftRightPresenter p3(model);
    p1.SetView(&details);
    p2.SetView(&topBottom);
    p3.SetView(&leftRight);
    BackDetailsSwapPanePresenter page(model);
    // From here on the test talks to the page only, which passes activation and update on to the
    // three panes.
    for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{&p1, &p2, &p3}) page.AddDependant(p);
    // Has to come before the update, as panes that are not active leave visibility alone and the
    // shown map would stay empty.
    page.SetActive(true);
    page.UpdateView();
    std::map<std::string, bool> enabled, shown;
    std::map<std::string, std::string> images;
    for (const Seen* s : {&details.s, &topBottom.s, &leftRight.s}) {
      // insert keeps the first entry of a duplicate key, so merging loses nothing only while the
      // three views use different keys.
      enabled.insert(s->enabled.begin(), s->enabled.end());
      shown.insert(s->shown.begin(), s->shown.end());
      for (const auto& [k, v] : s->image) images[k] = v;
    }
    // Whole maps are compared, so a field that was never set fails as much as one with the wrong
    // state.
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(shown, c.shown);
    std::map<std::string, std::string> wanted;
    for (const auto& [k, v] : c.images) wanted[k] = kImages + v;
    EXPECT_EQ(images, wanted);
    // Every picture is a resource the host finds.
    for (const auto& [k, v] : images) EXPECT_FALSE(ydhost::Resources().Resolve(v).empty()) << v;
    // The fields show the active set's values.
    EXPECT_EQ(details.s.value.at("setback"), back().GetSetback());
    EXPECT_EQ(details.s.value.at("groove"), back().GetGrooveWidth());
    EXPECT_EQ(details.s.value.at("thickness"), back().GetThickness());
    // The model addresses sides by index: 0 is left, 1 right, 2 top and 3 bottom. The same numbers
    // are passed to the gap and depth handlers.
    EXPECT_EQ(topBottom.s.value.at("topGap"), back().GetGap(2));
    EXPECT_EQ(topBottom.s.value.at("bottomGap"), back().GetGap(3));
    EXPECT_EQ(topBottom.s.value.at("topDepth"), back().GetDepth(2));
    EXPECT_EQ(topBottom.s.value.at("bottomDepth"), back().GetDepth(3));
    EXPECT_EQ(leftRight.s.value.at("leftGap"), back().GetGap(0));
    EXPECT_EQ(leftRight.s.value.at("rightGap"), back().GetGap(1));
    EXPECT_EQ(leftRight.s.value.at("leftDepth"), back().GetDepth(0));
    EXPECT_EQ(leftRight.s.value.at("rightDepth"), back().GetDepth(1));
    // The comparisons above prove only that view and model agree; this pins the values themselves
    // down.
    if (!c.has) {
      // The none set: every value zero.
      for (const Seen* s : {&details.s, &topBottom.s, &leftRight.s})
        for (const auto& [k, v] : s->value) EXPECT_EQ(v, 0.0) << k;
    }
  }
}

// The presenters are updated directly and never made active. Enabling is written all the same, but
// no Show method may be called.
TEST_F(BackPageTest, VisibilityIsLeftAloneWhileThePanesAreInactive) {
  // A kind that hides several fields, so there is visibility to write if a pane ignored its
  // inactive state.
  back().SetKind(BackKind::Standalone);
  DetailsView details;
  TopBottomView topBottom;
  LeftRightView leftRight;
  BackDetailsPresenter p1(model);
  BackDetailsDadoRabbetTopBottomPresenter p2(model);
  BackDetailsDadoRabbetLeftRightPresenter p3(model);
  p1.SetView(&details);
  p2.SetView(&topBottom);
  p3.SetView(&leftRight);
  p1.UpdateView();
  p2.UpdateView();
  p3.UpdateView();
  EXPECT_TRUE(details.s.shown.empty());
  EXPECT_TRUE(topBottom.s.shown.empty());
  EXPECT_TRUE(leftRight.s.shown.empty());
  // Shows that the update did reach the view; without it the empty maps above would prove nothing.
  EXPECT_FALSE(details.s.enabled.empty());
}

// The depth on a side is enabled only if that side of the corpus has a board. With None on the
// left and Panel on the right, the left depth is off, the right depth on, and both gaps stay on.
TEST_F(BackPageTest, ASideWithoutABoardHasNoDepthForTheBackButKeepsItsGap) {
  struct Case {
    int32_t left, right;
    bool leftDepth, rightDepth;
  } cases[] = {{CorpusBoardKind::None, CorpusBoardKind::Panel, false, true},
               {CorpusBoardKind::Panel, CorpusBoardKind::None, true, false},
               {CorpusBoardKind::None, CorpusBoardKind::None, false, false},
               {CorpusBoardKind::Panel, CorpusBoardKind::Panel, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right));
    back().SetKind(BackKind::Rabbet);
    // Both sides are written in every round, because the corpus model keeps the kinds of the
    // previous case.
    model.GetCorpusModel()->SetBoardKind(CorpusSideID::Left, c.left);
    model.GetCorpusModel()->SetBoardKind(CorpusSideID::Right, c.right);
    LeftRightView view;
    BackDetailsDadoRabbetLeftRightPresenter p(model);
    p.SetView(&view);
    p.SetActive(true);
    p.UpdateView();
    EXPECT_EQ(view.s.enabled.at("leftDepth"), c.leftDepth);
    EXPECT_EQ(view.s.enabled.at("rightDepth"), c.rightDepth);
    EXPECT_TRUE(view.s.enabled.at("leftGap"));
    EXPECT_TRUE(view.s.enabled.at("rightGap"));
  }
  // A standalone back sits in no side: the board kinds do not matter.
  back().SetKind(BackKind::Standalone);
  LeftRightView view;
  BackDetailsDadoRabbetLeftRightPresenter p(model);
  p.SetView(&view);
  p.SetActive(true);
  p.UpdateView();
  EXPECT_TRUE(view.s.enabled.at("leftDepth"));
  EXPECT_TRUE(view.s.enabled.at("rightDepth"));
}

// The presenters get no view here, so the handlers have to write to the model without one.
TEST_F(BackPageTest, TheHandlersWriteTheSidesOfTheActiveSet) {
  back().SetKind(BackKind::Rabbet);
  BackDetailsDadoRabbetTopBottomPresenter topBottom(model);
  BackDetailsDadoRabbetLeftRightPresenter leftRight(model);
  // Each side receives just one of its two values, at a number used nowhere else, so a wrong side
  // index or a gap stored as a depth shows up below.
  topBottom.OnGapChanged(2, 3.5);
  topBottom.OnDepthChanged(3, 6.25);
  leftRight.OnGapChanged(0, 1.5);
  leftRight.OnDepthChanged(1, 7.75);
  EXPECT_EQ(back().GetGap(2), 3.5);
  EXPECT_EQ(back().GetDepth(3), 6.25);
  EXPECT_EQ(back().GetGap(0), 1.5);
  EXPECT_EQ(back().GetDepth(1), 7.75);
  // The other sides keep the rabbet set's values.
  EXPECT_EQ(back().GetGap(3), 0.0);
  EXPECT_EQ(back().GetGap(1), 0.0);
  // 8 is the depth the rabbet set starts with; the left side had only its gap changed.
  EXPECT_EQ(back().GetDepth(0), 8.0);
  EXPECT_EQ(back().GetDepth(2), 8.0);
  // The dado set is another set: untouched.
  back().SetKind(BackKind::Dado);
  // These are the top gap and right depth that became 3.5 and 7.75 in the rabbet set. Values
  // shared between the kinds would show those numbers here.
  EXPECT_EQ(back().GetGap(2), 0.0);
  EXPECT_EQ(back().GetDepth(1), 8.0);
}

// For a rabbet the groove width follows from thickness plus setback, so changing the setback must
// also refresh the groove field.
TEST_F(BackPageTest, ARabbetsSetbackShowsTheNewGrooveWidthAtOnce) {
  back().SetKind(BackKind::Rabbet);
  DetailsView view;
  BackDetailsPresenter p(model);
  p.SetView(&view);
  p.UpdateView();
  const double thickness = back().GetThickness();
  // With a thickness of zero the groove width would equal the setback and the sum below would
  // prove little.
  ASSERT_GT(thickness, 0.0);
  p.OnSetbackChanged(4);
  EXPECT_EQ(back().GetSetback(), 4.0);
  // No UpdateView is called in between: the handler itself sends the new width. A thickness of 6,
  // for example, would show 10.
  EXPECT_EQ(view.s.value.at("groove"), thickness + 4);
  // The handler stores the width it is given, although the field is disabled for a rabbet.
  p.OnGrooveWidthChanged(30);
  EXPECT_EQ(back().GetGrooveWidth(), 30.0);
}

// Goes through one presenter and one model from start to end, so each block starts from the state
// the previous one left.
TEST_F(BackPageTest, TheKindRadiosFollowTheBackAndTheRearCornerCut) {
  KindView view;
  BackKindPresenter p(model, nullptr);
  p.SetView(&view);
  back().SetKind(BackKind::Rabbet);
  p.UpdateView();
  EXPECT_TRUE(view.hasBack);
  // Exactly one entry: the radio of the current kind is switched on and the other two get no call.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"rabbet"}));
  EXPECT_EQ(view.enabled, (std::map<std::string, bool>{{"dado", true}, {"rabbet", true}, {"standalone", true}}));

  // Off: all three disabled, the selection left as it was.
  view.calls.clear();
  // The handler refreshes the enabling itself. The kind survives being switched off, so switching
  // the back on again returns to the rabbet.
  p.OnHasBackChanged(false);
  EXPECT_FALSE(back().HasBack());
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(back().GetKind(), BackKind::Rabbet);
  EXPECT_EQ(view.enabled, (std::map<std::string, bool>{{"dado", false}, {"rabbet", false}, {"standalone", false}}));
  p.OnHasBackChanged(true);
  EXPECT_TRUE(view.enabled.at("dado"));

  // A radio switched off changes nothing; one switched on sets the kind.
  p.OnDadoSelected(false);
  EXPECT_EQ(back().GetKind(), BackKind::Rabbet);
  p.OnStandaloneSelected(true);
  EXPECT_EQ(back().GetKind(), BackKind::Standalone);
  p.OnDadoSelected(true);
  EXPECT_EQ(back().GetKind(), BackKind::Dado);

  // The rear-corner cut of the side view keeps them disabled with a back;
  // a cut in the front view or of one length only does not.
  ViewDependentDimensionsModel& dims = *model.GetViewDependentDimensionsModel();
  // The radios are disabled only when the mode is 1 and both lengths are above zero. So {1, 100,
  // 50} disables them, while {0, 100, 50} and {1, 100, 0} do not.
  struct Case {
    int32_t mode;
    double rx, ry;
    bool enabled;
  } cases[] = {{1, 100, 50, false}, {0, 100, 50, true}, {1, 100, 0, true}, {1, 0, 50, true}, {1, 0, 0, true}};
  for (const Case& c : cases) {
    // The back is on throughout the loop, so the cut alone decides. All three values are set in
    // each round because the dimensions model keeps them.
    dims.SetMode(c.mode);
    dims.SetRX(c.rx);
    dims.SetRY(c.ry);
    p.UpdateView();
    EXPECT_EQ(view.enabled.at("dado"), c.enabled) << c.mode << " " << c.rx << " " << c.ry;
    EXPECT_EQ(view.enabled.at("standalone"), c.enabled);
    // The presenter's own answer has to agree with what it sent to the radios.
    EXPECT_EQ(p.KindsEnabled(), c.enabled);
  }
}

TEST_F(BackPageTest, ThePageReachesItsPanesInTheOrderTheyWereAdded) {
  // Appends its name and the call to a log shared by all recorders, which turns the order of the
  // page's calls into one list.
  struct Recorder : DialogPresenter {
    Recorder(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    void UpdateView() override { log.push_back(name + ":update"); }
    void OnModelChanged(const PresenterUpdateNotice&) override { log.push_back(name + ":notice"); }
    void SetActive(bool on) override {
      // The base class is called as well, so the recorder's active state is really switched and
      // not just logged.
      DialogPresenter::SetActive(on);
      log.push_back(name + (on ? ":on" : ":off"));
    }
    void Finish() override { log.push_back(name + ":finish"); }
    std::string name;
    // A reference, so the log has to outlive the recorders; it is declared before them in the test
    // for that reason.
    std::vector<std::string>& log;
  };
  std::vector<std::string> log;
  Recorder a("details", log), b("topbottom", log), c("leftright", log), d("kind", log), e("preview", log);
  BackDetailsSwapPanePresenter page(model);
  // The order of this list is the order expected below for every call.
  for (DialogPresenter* p : std::initializer_list<DialogPresenter*>{&a, &b, &c, &d, &e}) page.AddDependant(p);
  page.UpdateView();
  page.SetActive(true);
  page.Finish();
  // Each call reaches all five panes before the next one starts, and none of the three sends a
  // model notice.
  EXPECT_EQ(log, (std::vector<std::string>{"details:update", "topbottom:update", "leftright:update", "kind:update",
                                           "preview:update", "details:on", "topbottom:on", "leftright:on", "kind:on",
                                           "preview:on", "details:finish", "topbottom:finish", "leftright:finish",
                                           "kind:finish", "preview:finish"}));
  // The page marks itself active too, not only its panes, and Finish does not undo that.
  EXPECT_TRUE(page.IsActive());
}

// The shelf's panes 3 and 4 show nothing, but their symbol previews are
// built over the kind's symbol definition like the others: showing either
// pane asks it for a preview.
TEST_F(BackPageTest, TheShelfsBackAndDetailsPreviewsAskTheSymbolDefinition) {
  // Wraps the real symbol definition and forwards every call to it, so the dialog works as usual
  // while the previews made are counted.
  struct CountingSymbols : ISymbolDefinition {
    explicit CountingSymbols(std::unique_ptr<ISymbolDefinition> real) : fReal(std::move(real)) {}
    int made = 0;
    // The comma operator counts first and then forwards, so a request is counted whatever the real
    // definition does with it.
    void CreatePreviewSymbol(const TXString& name) override { ++made, fReal->CreatePreviewSymbol(name); }
    void DeletePreviewSymbol(const TXString& name) override { fReal->DeletePreviewSymbol(name); }
    TXString NewPreviewSymbolName() override { return fReal->NewPreviewSymbolName(); }
    TXString ObjectKindName() override { return fReal->ObjectKindName(); }
    std::unique_ptr<IFurniturePluginBase> MakePluginObject(KDObjectHandle h) override {
      return fReal->MakePluginObject(h);
    }
    std::unique_ptr<ISymbolDefinition> fReal;
  };
  struct Counting : ShelfSettingsDialogComponents {
    // A plain observing pointer: the counter belongs to whoever receives the returned unique_ptr.
    // It stays null if the factory is never called, which the assertion after building checks.
    CountingSymbols* symbols = nullptr;
    std::unique_ptr<ISymbolDefinition> CreateSymbolDefinition(FurnitureModel& m) override {
      auto made = std::make_unique<CountingSymbols>(ShelfSettingsDialogComponents::CreateSymbolDefinition(m));
      // Taken before the return, which moves ownership out of the local variable.
      symbols = made.get();
      return made;
    }
  };
  Built<Counting> components(model);
  ASSERT_NE(components.symbols, nullptr);
  // Building the components may already have made previews, so only the growth from here on
  // counts.
  int before = components.symbols->made;
  components.BackPagePresenter().UpdateView();
  EXPECT_GT(components.symbols->made, before);
  // A new baseline, so that the previews of the back page do not count for the details pane.
  before = components.symbols->made;
  components.DetailsPanePresenter().UpdateView();
  EXPECT_GT(components.symbols->made, before);
}

// On the shelf's road panes 3 and 4 hold their frames only: the page's group
// box and swap pane and the details pane's groups and swap pane are there,
// no control of the null views is, and the IDs those drew come right after
// the material pane's, before the view-dependent dimensions' and the
// column's.
TEST_F(BackPageTest, TheShelfDialogKeepsPanesThreeAndFourEmpty) {
  // The first ID pane 3 leaves to its views, seen as its first view is made.
  struct Watched : ShelfSettingsDialogComponents {
    // Remains 0 if the factory below is never called, which the check for 188 would reveal.
    int32_t first = 0;
    std::unique_ptr<SymbolPreviewView> CreateBackSymbolPreviewView(ViewBasedDialog& dialog,
                                                                   SymbolPreviewPresenter* presenter,
                                                                   const TControlID ids[8]) override {
      // Read before the base factory runs, because the view made there may take IDs of its own.
      first = int32_t(Dialog().PeekNextControlID());
      return ShelfSettingsDialogComponents::CreateBackSymbolPreviewView(dialog, presenter, ids);
    }
  };
  Built<Watched> components(model);
  const int32_t first = components.first;
  // IDs are handed out in order of creation, so a control added to or removed from an earlier pane
  // shifts this number and all that follow.
  EXPECT_EQ(first, 188);
  // Kind, details, top/bottom, left/right, plinth and scribe details; the
  // view-dependent dimensions' thirteen follow them, then the scribe pane's
  // group box and check box.
  const int32_t end = first + 6 + 10 + 12 + 10 + 10 + 7;
  // 243 to 255 belong to the view-dependent dimensions, 256 to the scribe pane's group box and 257
  // to its check box.
  EXPECT_EQ(int32_t(components.ScribeView().CheckID()), end + 13 + 1);
  // The dialog is handed the custom defaults pane like every other pane.
  EXPECT_EQ(components.Dialog().GetCustomDefaultsView(), &components.CustomDefaultsPaneView());
  bool frames = false, visibleBelow = false;
  std::vector<int32_t> hidden;
  ydhost::UIStep look;
  look.verb = "call";
  // Runs while the dialog is up and writes its findings into the locals captured by reference;
  // they are checked after Run has returned.
  look.call = [&](ydhost::UIDialog& d) {
    frames = d.Find(29) && d.Find(13) && d.Find(121) && d.Find(122) && d.Find(14);
    // The control just below the range must be found, which shows that the lookup works there and
    // that the gap starts exactly at the first ID.
    visibleBelow = d.Find(first - 1) != nullptr;
    for (int32_t id = first; id < end; ++id)
      if (d.Find(id)) hidden.push_back(id);
  };
  // The look has to come before the cancel step, as the controls can only be searched while the
  // dialog is open.
  std::vector<ydhost::UIStep> steps{look};
  std::vector<ydhost::UIStep> cancel;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", cancel));
  steps.push_back(cancel.at(0));
  // Queued before Run, since the script has to be waiting when the dialog comes up.
  ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  // The script ends the dialog with cancel, so the result must not be 1.
  EXPECT_NE(components.Run(), 1);
  // Starts as false, so a script that never ran fails here instead of passing with an empty list
  // of hidden controls.
  EXPECT_TRUE(frames);
  EXPECT_TRUE(visibleBelow);
  EXPECT_TRUE(hidden.empty()) << hidden.size();
}

}  // namespace

// After the layout the page hands the call to its preview alone; its column
// alignment does nothing, so the detail panes line up no column through it.
TEST_F(BackPageTest, AfterTheLayoutOnlyThePreviewAlignsItsControls) {
  // Logs the two alignment calls under the view's name; the arguments of the column call do not
  // matter here.
  struct Recording : DialogView {
    std::vector<std::string>* calls;
    std::string name;
    Recording(std::vector<std::string>* c, const char* n) : calls(c), name(n) {}
    void AlignOwnControls() override { calls->push_back(name + " own"); }
    void AlignExtraEdges(uint16_t, int16_t) override { calls->push_back(name + " columns"); }
  };
  std::vector<std::string> calls;
  // All five children write to the same list, so a call passed to the wrong pane appears under its
  // name.
  Recording kind(&calls, "kind"), details(&calls, "details"), topBottom(&calls, "top/bottom"),
      leftRight(&calls, "left/right"), preview(&calls, "preview");
  BackDetailsSwapPaneView page(nullptr);
  page.SetChildren(&kind, &details, &topBottom, &leftRight, &preview);
  page.AlignOwnControls();
  page.AlignExtraEdges(3, 1);
  // Both methods were called on the page, yet there is one entry: the first call reached the
  // preview alone and the second reached no child.
  EXPECT_EQ(calls, std::vector<std::string>{"preview own"});
  // The page is a pane of the swap control and has no root control.
  EXPECT_EQ(page.GetMainControl(), nullptr);
  // The pane control is there even though the page was constructed with a null argument.
  EXPECT_NE(page.GetPaneControl(), nullptr);
}
