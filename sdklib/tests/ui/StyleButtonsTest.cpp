// Style buttons and style group buttons over the style support of a style
// symbol in the document.
#include "TaggedValueRecord.h"
#include "UITest.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/CatalogSupport.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDStyleButtons.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;
using YDFC::Tools::YDCatalogSupport;
using YDFC::Tools::YDStyleSupport;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;

// A setting of 1 shows as by style and 0 as by instance. A mark wins over both: the tests expect
// by catalogue for {1, true} as well as for {0, true}.
struct Param {
  int16_t setting = 0;
  bool marked = false;
};
using Params = std::vector<std::pair<std::string, Param>>;

// The style's catalogue controls the named parameters from now on; the
// support sees it when it loads the marks again (here, or later).
void ControlByCatalogue(YDStyleSupport& support, const std::vector<std::string>& names, bool reload = true) {
  // Load returns false for a style with no stored catalogue, so its result is not checked here;
  // Save still works after it. The catalogue goes through the symbol (GetStyle), while the flag
  // below is set on the parametric object inside it (GetStyleObject).
  YDCatalogSupport catalogue;
  catalogue.Load(support.GetStyle());
  catalogue.SetCatalogName(TXString("Catalogue"));
  for (const std::string& n : names) catalogue.ControlledParams().Append(TXString(n.c_str()));
  ASSERT_TRUE(catalogue.Save());
  TaggedValueRecord value;
  value.type = kTaggedBool;
  value.value[0] = 1;
  ASSERT_TRUE(gSDK->SetObjectProperty(support.GetStyleObject(), YDFC::Tools::kCatalogDrivenProperty, &value));
  // Without the reload the support keeps the marks it loaded before, although the document already
  // holds the new catalogue. ControlsOfStyledParametersAreDisabled uses that gap to see whether
  // RefreshStyleButtons loads the marks itself.
  if (reload) support.LoadCatalogMarks();
}

// A style symbol in the document holding one object of a parametric kind
// with the given parameters, loaded into the style support with their
// settings; marked parameters are controlled by the style's catalogue.
void MakeStyle(YDStyleSupport& support, const Params& params) {
  // The counter lives as long as the test process, so two calls with the same parameters still get
  // different names: StyledKind1 with the symbol "StyledKind1 Style", then StyledKind2.
  static int made = 0;
  const std::string kind = "StyledKind" + std::to_string(++made);
  YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString(kind.c_str()), 0),
                           YDFC::YDObjects::kRecordKindOrdinary);
  // The fields have to exist before the style is loaded. Loading makes the entries from the
  // object's parameters, and SetParamSetting refuses a name that has no entry.
  for (const auto& [name, param] : params) format.AddFieldText(TXString(name.c_str()), TXString(""));
  KDObjectHandle style = JD_CreateSymbolDefinition(gHostCallBack, TXString((kind + " Style").c_str()));
  KDObjectHandle object = YDParametricObj(TXString(kind.c_str()), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  JD_AddObjectToContainer(gHostCallBack, object, style);
  // A failing ASSERT leaves just this helper, and gtest allows it in void functions alone; that is
  // why the loaded style is handed back through the support argument.
  ASSERT_TRUE(support.LoadFromStyle(style));
  std::vector<std::string> marked;
  for (const auto& [name, param] : params) {
    support.SetParamSetting(TXString(name.c_str()), param.setting);
    if (param.marked) marked.push_back(name);
  }
  ASSERT_TRUE(support.SaveToStyle());
  if (!marked.empty()) ControlByCatalogue(support, marked);
}

// Starts from -1, which no expectation uses, so a call that left the variable untouched could not
// pass for a setting of 0 or 1.
int16_t Setting(const YDStyleSupport& support, const char* name) {
  int16_t setting = -1;
  support.GetParamSetting(TXString(name), setting);
  return setting;
}

class StyleButtonsTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    ASSERT_TRUE(dialog.CreateLayout(TXString("Style"), TXString("OK"), TXString("Cancel"), true, false, false));
    // The tests rely on these numbers: 30 to 39 are style buttons, 50 to 52 are edit fields that
    // buttons can be linked to, 60 is the group button and 61 the text that serves as its
    // companion. The layout must be created first, since the controls are created in it.
    for (TControlID id = 30; id < 40; ++id)
      dialog.GetStyleButtonCtrlByID(id)->CreateControl(&dialog, TXString("YDMiscSmallImages/ByInst.png"), 0);
    for (TControlID id = 50; id < 53; ++id) dialog.GetEditTextCtrlByID(id)->CreateControl(&dialog, TXString(""), 5, 1);
    dialog.GetStyleGroupButtonCtrlByID(60)->CreateControl(&dialog, TXString("Group"));
    dialog.GetStaticTextCtrlByID(61)->CreateControl(&dialog, TXString("Companion"), 10);
  }
  // Image and Help read what the host holds for the control, not what the control class remembers,
  // so they show that a state change really reached the host.
  std::string Image(TControlID id) { return Utf8(Extra().Texts(dialog.GetDialogID(), id)[1416]); }
  std::string Help(TControlID id) { return Utf8(Control(dialog.GetDialogID(), id)->help); }
  int16_t State(TControlID id) { return dialog.GetStyleButtonCtrlByID(id)->GetStyleState(); }
  CodeDialog dialog;
  YDStyleSupport style;
};

TEST_F(StyleButtonsTest, InitialStatesAndHelpTexts) {
  const Params params = {{"Height", {1, false}}, {"Width", {1, true}}};
  // Both passes expect the same three states, because the mode does not affect them. What differs
  // is the help text of buttons that are not controlled by the catalogue.
  for (bool editingStyle : {false, true}) {
    SCOPED_TRACE(editingStyle);
    YDStyleSupport copy;
    MakeStyle(copy, params);
    CodeDialog d;
    d.CreateLayout(TXString("S"), TXString("OK"), TXString("Cancel"), true, false, false);
    for (TControlID id : {30, 31, 32})
      d.GetStyleButtonCtrlByID(id)->CreateControl(&d, TXString("YDMiscSmallImages/ByInst.png"), 0);
    // The support has to be set before the buttons are added: AddStyleButton looks up the
    // parameter's setting and mark there to find the button's first state.
    d.SetStyleSupport(&copy, editingStyle);
    EXPECT_EQ(d.GetStyleSupport(), &copy);
    d.AddStyleButton(30, 1, TXString("Depth"));  // not in the style yet
    d.AddStyleButton(31, 1, TXString("Height"));
    d.AddStyleButton(32, 1, TXString("Width"));
    // Depth is no field of the kind, so adding its button put it into the style with setting 0,
    // which the button shows as by instance.
    EXPECT_TRUE(copy.HasParam(TXString("Depth")));
    EXPECT_EQ(Setting(copy, "Depth"), 0);
    EXPECT_EQ(d.GetStyleButtonCtrlByID(30)->GetStyleState(), kStyleByInstance);
    EXPECT_EQ(d.GetStyleButtonCtrlByID(31)->GetStyleState(), kStyleByStyle);
    EXPECT_EQ(d.GetStyleButtonCtrlByID(32)->GetStyleState(), kStyleByCatalog);
    ydhost::UIDialog* hd = UI().Find(d.GetDialogID());
    EXPECT_EQ(Utf8(hd->Find(32)->help), "By catalogue");
    if (editingStyle) {
      // Just the first 12 characters are compared, the length of "Sets whether". While the style
      // is edited, the text tells what the button does instead of naming its state.
      EXPECT_EQ(Utf8(hd->Find(30)->help).substr(0, 12), "Sets whether");
    } else {
      EXPECT_EQ(Utf8(hd->Find(30)->help), "By instance");
      EXPECT_EQ(Utf8(hd->Find(31)->help), "By style");
    }
    // The button was created with the ByInst image, so this path shows that adding it to the
    // support also exchanged the image.
    EXPECT_EQ(Utf8(Extra().Texts(d.GetDialogID(), 32)[1416]), "YDMiscSmallImages/ByCatalog.png");
  }
  ExpectNoViolations();
}

// A dialog class that overrides the style-support slot sees every call,
// also the one made through the base class.
TEST_F(StyleButtonsTest, ADialogClassOverridesTheStyleSupportSlot) {
  struct Overriding : CodeDialog {
    YDStyleSupport* seen = nullptr;
    void SetStyleSupport(YDStyleSupport* support, bool editingStyle) override {
      seen = support;
      CodeDialog::SetStyleSupport(support, editingStyle);
    }
  } d;
  YDDialog& base = d;
  // No style has been loaded into the support. Setting it on the dialog needs none, as the pointer
  // and the mode are merely kept for later.
  base.SetStyleSupport(&style, true);
  EXPECT_EQ(d.seen, &style);
  EXPECT_EQ(d.GetStyleSupport(), &style);
  EXPECT_TRUE(d.IsEditingStyle());
  ExpectNoViolations();
}

TEST_F(StyleButtonsTest, ClicksToggleOnlyWhileEditingTheStyle) {
  MakeStyle(style, {{"A", {0, true}}, {"B", {1, false}}});
  dialog.SetStyleSupport(&style, false);
  dialog.AddStyleButton(30, 1, TXString("A"));
  dialog.AddStyleButton(31, 1, TXString("B"));
  dialog.OnStyleButtonEvent(31);
  EXPECT_EQ(State(31), kStyleByStyle);  // editing an object: nothing changes
  // Applying after the ignored click must write back the unchanged state, so B keeps its 1.
  dialog.ApplyStyleButtonStates();
  EXPECT_EQ(Setting(style, "B"), 1);

  YDStyleSupport editing;
  MakeStyle(editing, {{"A", {0, true}}, {"B", {1, false}}, {"B2", {1, false}}});
  CodeDialog d;
  d.CreateLayout(TXString("S"), TXString("OK"), TXString("Cancel"), true, false, false);
  d.GetStyleButtonCtrlByID(30)->CreateControl(&d, TXString("x"), 0);
  d.GetStyleButtonCtrlByID(31)->CreateControl(&d, TXString("x"), 0);
  d.SetStyleSupport(&editing, true);
  d.AddStyleButton(30, 1, TXString("A"));
  d.AddStyleButton(31, 1, TXString("B"));
  // B2 gets no button of its own. It hangs on button 31 and takes over that button's state when
  // the states are applied.
  d.AddStyleButtonParameter(31, TXString("B2"));
  EXPECT_EQ(d.GetStyleButtonCtrlByID(30)->GetStyleState(), kStyleByCatalog);
  d.OnStyleButtonEvent(30);  // a catalogue button is not by style: it becomes by style
  EXPECT_EQ(d.GetStyleButtonCtrlByID(30)->GetStyleState(), kStyleByStyle);
  d.OnStyleButtonEvent(31);
  EXPECT_EQ(d.GetStyleButtonCtrlByID(31)->GetStyleState(), kStyleByInstance);
  // Clicks change the state of the buttons; this call carries it into the support. A goes from 0
  // to 1, B from 1 to 0, and B2 goes to 0 along with B.
  d.ApplyStyleButtonStates();
  EXPECT_EQ(Setting(editing, "A"), 1);
  EXPECT_EQ(Setting(editing, "B"), 0);
  EXPECT_EQ(Setting(editing, "B2"), 0);  // the further parameter follows
  d.OnStyleButtonEvent(77);  // no such button: nothing
  ExpectNoViolations();
}

TEST_F(StyleButtonsTest, GroupStatesAndGroupClicks) {
  struct Case {
    std::vector<int16_t> settings;  // 3 stands for a catalogue mark
    int16_t group;
  };
  // Catalogue buttons do not count towards the group. {1, 3} is all by style and {0, 3} is none,
  // and a group of nothing but catalogue buttons also ends as none.
  const Case cases[] = {{{0, 1, 3}, kStyleGroupMixed}, {{1, 3}, kStyleGroupAll}, {{0, 3}, kStyleGroupNone},
                        {{3}, kStyleGroupNone}};
  for (const Case& c : cases) {
    Params params;
    TControlID id = 30;
    // A 3 becomes setting 1 with a mark. The stored 1 must not count as by style, or {0, 3} would
    // come out as mixed.
    for (int16_t setting : c.settings)
      params.push_back({"P" + std::to_string(id++), {setting == 3 ? int16_t(1) : setting, setting == 3}});
    YDStyleSupport s;
    MakeStyle(s, params);
    CodeDialog d;
    d.CreateLayout(TXString("G"), TXString("OK"), TXString("Cancel"), true, false, false);
    d.SetStyleSupport(&s, true);
    // Starts again at 30 so that the ids match the names made above: P30 belongs to button 30, P31
    // to button 31.
    id = 30;
    for (const auto& [name, param] : params) {
      d.GetStyleButtonCtrlByID(id)->CreateControl(&d, TXString("x"), 0);
      d.AddStyleButton(id++, 4, TXString(name.c_str()));
    }
    d.GetStyleGroupButtonCtrlByID(60)->CreateControl(&d, TXString("Group"));
    // The 4 is the group number given to the buttons above. They are added first because the group
    // state is read right after this call, with no refresh in between.
    d.AddStyleGroupButton(60, 4);
    EXPECT_EQ(d.GetStyleGroupButtonCtrlByID(60)->GetGroupState(), c.group);
  }

  MakeStyle(style, {{"A", {0, false}}, {"B", {1, false}}, {"C", {1, true}}});
  dialog.SetStyleSupport(&style, false);  // group clicks do not look at the mode
  dialog.AddStyleButton(30, 2, TXString("A"));
  dialog.AddStyleButton(31, 2, TXString("B"));
  dialog.AddStyleButton(32, 2, TXString("C"));
  dialog.AddStyleGroupButton(60, 2, 61);
  EXPECT_EQ(dialog.GetStyleGroupButtonCtrlByID(60)->GetGroupState(), kStyleGroupMixed);
  EXPECT_EQ(Help(61), "Mixed");
  // From mixed, a click sets the whole group to by style, including C, which the catalogue
  // controlled. The next click finds all by style and turns them to by instance.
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
  // A negative companion id is stored as 0, meaning none, so text 61 stays without help. The group
  // has no buttons, which counts as all by instance.
  dialog.AddStyleGroupButton(60, 1, -4);
  EXPECT_EQ(dialog.GetStyleGroupButtonCtrlByID(60)->GetCompanionControl(), 0);
  EXPECT_EQ(Help(61), "");
  EXPECT_EQ(Help(60), "All by instance");
  ExpectNoViolations();
}

TEST_F(StyleButtonsTest, ControlsOfStyledParametersAreDisabled) {
  MakeStyle(style, {{"A", {0, false}}, {"B", {1, false}}, {"C", {0, false}}});
  dialog.SetStyleSupport(&style, false);
  dialog.AddStyleButton(30, 1, TXString("A"), 50);
  dialog.AddStyleButton(31, 1, TXString("B"), 51);
  // The linked controls are a list, and -1 is not taken as one of them: the button ends up with 52
  // alone.
  dialog.AddStyleButton(32, 1, TXString("C"), 52, -1);
  // Linked controls follow the state of their button: 50 stays enabled because A is by instance,
  // and 51 is disabled because B is by style.
  dialog.UpdateStyleControls();
  int32_t d = dialog.GetDialogID();
  EXPECT_FALSE(Control(d, 30)->enabled);  // the buttons only show the state
  EXPECT_TRUE(Control(d, 50)->enabled);
  EXPECT_FALSE(Control(d, 51)->enabled);
  EXPECT_EQ(dialog.GetStyleButtonCtrlByID(32)->GetLinkedControls(), (std::vector<TControlID>{52}));

  ControlByCatalogue(style, {"C"}, false);
  // The support has not seen the new mark yet, so the refresh has to load it. The control then
  // shows by catalogue and 52 is disabled, while the dialog's own table still says by instance.
  dialog.RefreshStyleButtons();
  EXPECT_EQ(State(32), kStyleByCatalog);
  EXPECT_FALSE(Control(d, 52)->enabled);
  EXPECT_EQ(dialog.GetStyleButtons().at(32).state, kStyleByInstance);  // the table keeps its state
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest
