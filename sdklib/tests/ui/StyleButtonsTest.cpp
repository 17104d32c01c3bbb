// Style buttons and style group buttons over a style support of the test.
#include <set>

#include "UITest.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDStyleButtons.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;

// Per parameter a setting and a catalogue mark; the catalogue's list decides
// the marks when they are loaded again.
struct FakeStyle {
  struct Param {
    int16_t setting = 0;
    bool marked = false;
  };
  std::map<std::string, Param> params;
  std::set<std::string> catalogue;
  bool GetParamSetting(const TXString& p, int16_t& s) {
    auto it = params.find(Utf8(p));
    if (p.IsEmpty() || it == params.end()) return false;
    s = it->second.setting;
    return true;
  }
  bool SetParamSetting(const TXString& p, int16_t s) {
    auto it = params.find(Utf8(p));
    if (it == params.end()) return false;
    it->second.setting = s;
    return true;
  }
  bool AddParam(const TXString& p, int16_t s) { return params.emplace(Utf8(p), Param{s, false}).second; }
  bool IsParamMarked(const TXString& p) {
    auto it = params.find(Utf8(p));
    return it != params.end() && it->second.marked;
  }
  void LoadCatalogMarks() {
    for (auto& [name, param] : params) param.marked = catalogue.count(name) != 0;
  }
};

class StyleButtonsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    ASSERT_TRUE(dialog.CreateLayout(TXString("Style"), TXString("OK"), TXString("Cancel"), true, false, false));
    for (TControlID id = 30; id < 40; ++id)
      dialog.GetStyleButtonCtrlByID(id)->CreateControl(&dialog, TXString("YDMiscSmallImages/ByInst.png"), 0);
    for (TControlID id = 50; id < 53; ++id) dialog.GetEditTextCtrlByID(id)->CreateControl(&dialog, TXString(""), 5, 1);
    dialog.GetStyleGroupButtonCtrlByID(60)->CreateControl(&dialog, TXString("Group"));
    dialog.GetStaticTextCtrlByID(61)->CreateControl(&dialog, TXString("Companion"), 10);
  }
  std::string Image(TControlID id) { return Utf8(Extra().Texts(dialog.GetDialogID(), id)[1416]); }
  std::string Help(TControlID id) { return Utf8(Control(dialog.GetDialogID(), id)->help); }
  int16_t State(TControlID id) { return dialog.GetStyleButtonCtrlByID(id)->GetStyleState(); }
  CodeDialog dialog;
  FakeStyle style;
};

TEST_F(StyleButtonsTest, InitialStatesAndHelpTexts) {
  style.params["Height"] = {1, false};
  style.params["Width"] = {1, true};
  for (bool editingStyle : {false, true}) {
    SCOPED_TRACE(editingStyle);
    FakeStyle copy = style;
    CodeDialog d;
    d.CreateLayout(TXString("S"), TXString("OK"), TXString("Cancel"), true, false, false);
    for (TControlID id : {30, 31, 32})
      d.GetStyleButtonCtrlByID(id)->CreateControl(&d, TXString("YDMiscSmallImages/ByInst.png"), 0);
    d.SetStyleSupport(&copy, editingStyle);
    d.AddStyleButton(30, 1, TXString("Depth"));  // not in the style yet
    d.AddStyleButton(31, 1, TXString("Height"));
    d.AddStyleButton(32, 1, TXString("Width"));
    EXPECT_EQ(copy.params.count("Depth"), 1u);
    EXPECT_EQ(copy.params["Depth"].setting, 0);
    EXPECT_EQ(d.GetStyleButtonCtrlByID(30)->GetStyleState(), kStyleByInstance);
    EXPECT_EQ(d.GetStyleButtonCtrlByID(31)->GetStyleState(), kStyleByStyle);
    EXPECT_EQ(d.GetStyleButtonCtrlByID(32)->GetStyleState(), kStyleByCatalog);
    ydhost::UIDialog* hd = UI().Find(d.GetDialogID());
    EXPECT_EQ(Utf8(hd->Find(32)->help), "By catalogue");
    if (editingStyle) {
      EXPECT_EQ(Utf8(hd->Find(30)->help).substr(0, 12), "Sets whether");
    } else {
      EXPECT_EQ(Utf8(hd->Find(30)->help), "By instance");
      EXPECT_EQ(Utf8(hd->Find(31)->help), "By style");
    }
    EXPECT_EQ(Utf8(Extra().Texts(d.GetDialogID(), 32)[1416]), "YDMiscSmallImages/ByCatalog.png");
  }
  ExpectNoViolations();
}

TEST_F(StyleButtonsTest, ClicksToggleOnlyWhileEditingTheStyle) {
  style.params["A"] = {0, true};
  style.params["B"] = {1, false};
  dialog.SetStyleSupport(&style, false);
  dialog.AddStyleButton(30, 1, TXString("A"));
  dialog.AddStyleButton(31, 1, TXString("B"));
  dialog.OnStyleButtonEvent(31);
  EXPECT_EQ(State(31), kStyleByStyle);  // editing an object: nothing changes
  dialog.ApplyStyleButtonStates();
  EXPECT_EQ(style.params["B"].setting, 1);

  FakeStyle editing;
  editing.params = style.params;
  CodeDialog d;
  d.CreateLayout(TXString("S"), TXString("OK"), TXString("Cancel"), true, false, false);
  d.GetStyleButtonCtrlByID(30)->CreateControl(&d, TXString("x"), 0);
  d.GetStyleButtonCtrlByID(31)->CreateControl(&d, TXString("x"), 0);
  d.SetStyleSupport(&editing, true);
  d.AddStyleButton(30, 1, TXString("A"));
  d.AddStyleButton(31, 1, TXString("B"));
  d.AddStyleButtonParameter(31, TXString("B2"));
  editing.params["B2"] = {1, false};
  EXPECT_EQ(d.GetStyleButtonCtrlByID(30)->GetStyleState(), kStyleByCatalog);
  d.OnStyleButtonEvent(30);  // a catalogue button is not by style: it becomes by style
  EXPECT_EQ(d.GetStyleButtonCtrlByID(30)->GetStyleState(), kStyleByStyle);
  d.OnStyleButtonEvent(31);
  EXPECT_EQ(d.GetStyleButtonCtrlByID(31)->GetStyleState(), kStyleByInstance);
  d.ApplyStyleButtonStates();
  EXPECT_EQ(editing.params["A"].setting, 1);
  EXPECT_EQ(editing.params["B"].setting, 0);
  EXPECT_EQ(editing.params["B2"].setting, 0);  // the further parameter follows
  d.OnStyleButtonEvent(77);  // no such button: nothing
  ExpectNoViolations();
}

TEST_F(StyleButtonsTest, GroupStatesAndGroupClicks) {
  struct Case {
    std::vector<int16_t> settings;  // 3 stands for a catalogue mark
    int16_t group;
  };
  const Case cases[] = {{{0, 1, 3}, kStyleGroupMixed}, {{1, 3}, kStyleGroupAll}, {{0, 3}, kStyleGroupNone},
                        {{3}, kStyleGroupNone}};
  for (const Case& c : cases) {
    FakeStyle s;
    CodeDialog d;
    d.CreateLayout(TXString("G"), TXString("OK"), TXString("Cancel"), true, false, false);
    d.SetStyleSupport(&s, true);
    TControlID id = 30;
    for (int16_t setting : c.settings) {
      std::string name = "P" + std::to_string(id);
      s.params[name] = {setting == 3 ? int16_t(1) : setting, setting == 3};
      d.GetStyleButtonCtrlByID(id)->CreateControl(&d, TXString("x"), 0);
      d.AddStyleButton(id++, 4, TXString(name.c_str()));
    }
    d.GetStyleGroupButtonCtrlByID(60)->CreateControl(&d, TXString("Group"));
    d.AddStyleGroupButton(60, 4);
    EXPECT_EQ(d.GetStyleGroupButtonCtrlByID(60)->GetGroupState(), c.group);
  }

  style.params["A"] = {0, false};
  style.params["B"] = {1, false};
  style.params["C"] = {1, true};
  dialog.SetStyleSupport(&style, false);  // group clicks do not look at the mode
  dialog.AddStyleButton(30, 2, TXString("A"));
  dialog.AddStyleButton(31, 2, TXString("B"));
  dialog.AddStyleButton(32, 2, TXString("C"));
  dialog.AddStyleGroupButton(60, 2, 61);
  EXPECT_EQ(dialog.GetStyleGroupButtonCtrlByID(60)->GetGroupState(), kStyleGroupMixed);
  EXPECT_EQ(Help(61), "Mixed");
  dialog.OnStyleGroupButtonEvent(60);
  for (TControlID id : {30, 31, 32}) EXPECT_EQ(State(id), kStyleByStyle);
  EXPECT_EQ(dialog.GetStyleGroupButtonCtrlByID(60)->GetGroupState(), kStyleGroupAll);
  EXPECT_EQ(Image(60), "YDMiscSmallImages/ByStyle.png");
  EXPECT_EQ(Help(60), "All by style");
  dialog.OnStyleGroupButtonEvent(60);
  for (TControlID id : {30, 31, 32}) EXPECT_EQ(State(id), kStyleByInstance);
  EXPECT_EQ(dialog.GetStyleGroupButtonCtrlByID(60)->GetGroupState(), kStyleGroupNone);
  EXPECT_EQ(Help(61), "All by instance");
  ExpectNoViolations();
}

TEST_F(StyleButtonsTest, WithoutCompanionNoSecondHelpText) {
  dialog.AddStyleGroupButton(60, 1, -4);
  EXPECT_EQ(dialog.GetStyleGroupButtonCtrlByID(60)->GetCompanionControl(), 0);
  EXPECT_EQ(Help(61), "");
  EXPECT_EQ(Help(60), "All by instance");
  ExpectNoViolations();
}

TEST_F(StyleButtonsTest, ControlsOfStyledParametersAreDisabled) {
  style.params["A"] = {0, false};
  style.params["B"] = {1, false};
  style.params["C"] = {0, false};
  dialog.SetStyleSupport(&style, false);
  dialog.AddStyleButton(30, 1, TXString("A"), 50);
  dialog.AddStyleButton(31, 1, TXString("B"), 51);
  dialog.AddStyleButton(32, 1, TXString("C"), 52, -1);
  dialog.UpdateStyleControls();
  int32_t d = dialog.GetDialogID();
  EXPECT_FALSE(Control(d, 30)->enabled);  // the buttons only show the state
  EXPECT_TRUE(Control(d, 50)->enabled);
  EXPECT_FALSE(Control(d, 51)->enabled);
  EXPECT_EQ(dialog.GetStyleButtonCtrlByID(32)->GetLinkedControls(), (std::vector<TControlID>{52}));

  style.catalogue = {"C"};
  dialog.RefreshStyleButtons();
  EXPECT_EQ(State(32), kStyleByCatalog);
  EXPECT_FALSE(Control(d, 52)->enabled);
  EXPECT_EQ(dialog.GetStyleButtons().at(32).state, kStyleByInstance);  // the table keeps its state
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest
