// Data exchange: every kind of binding in both directions through a dialog
// run, the mixed state of a multiple selection, and the edge rules.
#include <sstream>

#include "UITest.h"
#include "ydfc/tools/SelectionSupport.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;
using ydhost::UIControl;

// Every variable type the bindings use.
struct Vars {
  // The bool and the uint8_t are separate fields because the check and radio bindings take a
  // pointer, and its type picks the AddDDX overload. Merging the two would leave one of those
  // overloads without a row.
  bool b = false;
  uint8_t boolean = 0;
  // Doubles as a tri-state value and as an index. The three-state row presets -1 for mixed, while
  // the class and layer rows preset -1 so that the text decides the entry.
  int16_t s16 = 0;
  int32_t i32 = 0;
  // Kept apart from s16 so that the pull-down, list box and class rows reach the size_t overloads
  // as well as the 16-bit ones.
  size_t index = 0;
  double real = 0;
  TXString text;
  RGBColor rgb{}, rgb2{}, rgb3{};
  // Separate from s16 and i32 because the line attribute row binds a style and a weight at the
  // same time and must tell them apart.
  int16_t weight = 0;
  SMarkerPopupValue marker{};
};

std::string Rgb(const RGBColor& c) {
  // Colours are compared as text, so a failure prints its three channels, for example "1,2,3"
  // against "7,8,9".
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}
// Rows pass this function by its bare name as a callback. That compiles because the second
// Selection overload is declared further down, after the tables; with both in sight the name would
// be ambiguous for std::function.
std::string Selection(const UIControl& c) { return std::to_string(c.SelectedChoice()); }
RGBColor Palette(int16_t index) {
  // Zeroed first, because the result of the host call is not looked at and the colour is returned
  // either way.
  RGBColor c{};
  JD_ColorIndexToRGB(gHostCallBack, index, &c);
  return c;
}

// One table row: RunCase calls create, fill, bind and preset to set up a dialog, then shown and
// user while it is open, and read once it has closed. The fill and preset callbacks may be null.
// The others are called without a test, and an empty std::function throws when called.
struct KindCase {
  // Used for the trace text alone; the control and the binding come from the callbacks, so a wrong
  // kind here mislabels a failure but does not change the test.
  int32_t kind;
  // Makes the control in the layout and fills it before the bindings.
  std::function<void(CodeDialog&, TControlID)> create;
  std::function<void(CodeDialog&, TControlID)> fill;
  // Receives the variables by reference because the binding is given the address of a field. The
  // struct therefore has to stay in place for the whole dialog run.
  std::function<void(CodeDialog&, TControlID, Vars&)> bind;
  // Runs before the dialog exists, so its values are what the bindings first send to the control.
  std::function<void(Vars&)> preset;
  // What the control shows after the set-up, and what the user then does.
  std::function<std::string(UIControl&)> shown;
  // Every result is turned into a string, so one row type serves booleans, numbers, colours and
  // composite values such as "-3/14".
  std::string expectShown;
  // Changes the simulated control directly instead of going through a scripted event. An empty
  // body, as in the three-state row, leaves the control as the binding set it.
  std::function<void(UIControl&)> user;
  // The bound variable after OK.
  std::function<std::string(const Vars&)> read;
  std::string expectRead;
};

class DDXTest : public UITest {
 protected:
  // Runs a dialog with one control 10 made by the case and checks both ways.
  void RunCase(const KindCase& c) {
    // Names the failing row by its kind. kDDXPulldownText occurs in two tables, so for that number
    // the expected strings tell the rows apart.
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    // Declared before the dialog, so it is destroyed after it and the bound addresses stay valid
    // for as long as the dialog lives.
    Vars vars;
    if (c.preset) c.preset(vars);
    CodeDialog d;
    // The callbacks hold references to the row and to local variables. That works because the
    // dialog is run and finished before this method returns.
    d.build = [&](CodeDialog& self) { c.create(self, 10); };
    d.content = [&](CodeDialog& self) {
      if (c.fill) c.fill(self, 10);
    };
    d.bind = [&](CodeDialog& self) { c.bind(self, 10, vars); };
    std::string shown;
    // What is shown must be recorded before the user step, which overwrites the same control. The
    // assertions wait until the run is over, when OK has moved the new value into the variable.
    Script({Call([&](ydhost::UIDialog& dialog) {
              shown = c.shown(*dialog.Find(10));
              c.user(*dialog.Find(10));
            }),
            Step("ok")});
    // A run closed by OK returns 1; without that result the values read below would not come from
    // an accepted dialog.
    EXPECT_EQ(d.RunDialogLayout(TXString("Fixture")), 1);
    EXPECT_EQ(shown, c.expectShown);
    EXPECT_EQ(c.read(vars), c.expectRead);
    ExpectNoViolations();
  }
};

// The rows are split over four tables that share helpers, and each row gets its own dialog and its
// own variables. The preset and the user's value differ in nearly every row, so a direction that
// does nothing shows up as the old value.
TEST_F(DDXTest, EveryKindBothWays) {
  // Colour popups hold a palette index while their variables hold RGB. Taking both colours from
  // the host lets the rows expect index 5 or 9 on one side and the matching RGB on the other.
  const RGBColor paletteA = Palette(5), paletteB = Palette(9);
  auto text = [](const UIControl& c) { return Utf8(c.text); };
  // A row lists its fields in the order of KindCase, and nullptr in third place means there is
  // nothing to fill. Some rows convert on the way: a uint8_t of 7 shows as 1 and returns as 0 once
  // switched off, and the radio button bound with value 3 shows off for 1 and stores 3 when
  // switched on.
  const KindCase cases[] = {
      {kDDXStaticText, [](CodeDialog& d, TControlID id) { d.GetStaticTextCtrlByID(id)->CreateControl(&d, TXString(""), 10); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_StaticText(id, &v.text); },
       [](Vars& v) { v.text = "Shown"; }, text, "Shown", [](UIControl& c) { c.text = u"Typed"; },
       [](const Vars& v) { return Utf8(v.text); }, "Shown"},  // a static text is never read back
      {kDDXCheckBool, [](CodeDialog& d, TControlID id) { d.GetCheckButtonCtrlByID(id)->CreateControl(&d, TXString("c"), false); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_CheckButton(id, &v.b); },
       [](Vars& v) { v.b = true; }, [](UIControl& c) { return std::to_string(c.state); }, "1",
       [](UIControl& c) { c.state = false; }, [](const Vars& v) { return std::to_string(v.b); }, "0"},
      {kDDXCheckBoolean, [](CodeDialog& d, TControlID id) { d.GetCheckButtonCtrlByID(id)->CreateControl(&d, TXString("c"), false); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_CheckButton(id, &v.boolean); },
       [](Vars& v) { v.boolean = 7; }, [](UIControl& c) { return std::to_string(c.state); }, "1",
       [](UIControl& c) { c.state = false; }, [](const Vars& v) { return std::to_string(v.boolean); }, "0"},
      {kDDXCheckThreeState, [](CodeDialog& d, TControlID id) { d.GetCheckButtonCtrlByID(id)->CreateControl(&d, TXString("c"), true); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_CheckButton(id, &v.s16); },
       [](Vars& v) { v.s16 = -1; },
       [](UIControl& c) { return std::to_string(c.values[586]); }, "2",  // -1 shows the mixed state
       [](UIControl& c) {}, [](const Vars& v) { return std::to_string(v.s16); }, "-1"},
      {kDDXCheckGroupBox, [](CodeDialog& d, TControlID id) { d.GetCheckGroupBoxCtrlByID(id)->CreateControl(&d, TXString("g"), 1); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_CheckGroupBox(id, &v.b); },
       [](Vars& v) { v.b = true; }, [](UIControl& c) { return std::to_string(c.state); }, "1",
       [](UIControl& c) { c.state = false; }, [](const Vars& v) { return std::to_string(v.b); }, "0"},
      {kDDXColorButton, [](CodeDialog& d, TControlID id) { d.GetColorButtonCtrlByID(id)->CreateControl(&d); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_ColorButton(id, &v.rgb); },
       [](Vars& v) { v.rgb = RGBColor{1, 2, 3}; }, [](UIControl& c) { return Rgb(c.rgb); }, "1,2,3",
       [](UIControl& c) { c.rgb = RGBColor{7, 8, 9}; }, [](const Vars& v) { return Rgb(v.rgb); }, "7,8,9"},
      {kDDXEditInteger, [](CodeDialog& d, TControlID id) { d.GetEditIntegerCtrlByID(id)->CreateControl(&d, 0, 6); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_EditInteger(id, &v.i32); },
       [](Vars& v) { v.i32 = -42; }, text, "-42", [](UIControl& c) { c.text = u"17"; },
       [](const Vars& v) { return std::to_string(v.i32); }, "17"},
      {kDDXEditReal, [](CodeDialog& d, TControlID id) { d.GetEditRealCtrlByID(id)->CreateControl(&d, 0, 6, YDEditRealCtrl::kEditControlDimension); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_EditReal(id, &v.real, YDEditRealCtrl::kEditControlDimension); },
       [](Vars& v) { v.real = 2.5; }, text, "2.5", [](UIControl& c) { c.text = u"0.75"; },
       [](const Vars& v) { return std::to_string(v.real); }, "0.750000"},
      {kDDXEditText, [](CodeDialog& d, TControlID id) { d.GetEditTextCtrlByID(id)->CreateControl(&d, TXString(""), 10, 1); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_EditText(id, &v.text); },
       [](Vars& v) { v.text = "Wall"; }, text, "Wall", [](UIControl& c) { c.text = u"Slab"; },
       [](const Vars& v) { return Utf8(v.text); }, "Slab"},
      {kDDXEditPassword, [](CodeDialog& d, TControlID id) { d.GetEditPasswordCtrlByID(id)->CreateControl(&d, 10); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_EditPassword(id, &v.text); },
       [](Vars& v) { v.text = "secret"; }, text, "secret", [](UIControl& c) { c.text = u"other"; },
       [](const Vars& v) { return Utf8(v.text); }, "other"},
      {kDDXSlider, [](CodeDialog& d, TControlID id) { d.GetSliderCtrlByID(id)->CreateControl(&d, 0); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_Slider(id, &v.i32); },
       [](Vars& v) { v.i32 = 40; }, [](UIControl& c) { return std::to_string(c.value); }, "40",
       [](UIControl& c) { c.value = 65; }, [](const Vars& v) { return std::to_string(v.i32); }, "65"},
      {kDDXRadioBool, [](CodeDialog& d, TControlID id) { d.GetRadioButtonCtrlByID(id)->CreateControl(&d, TXString("r")); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_RadioButton(id, &v.b); },
       [](Vars& v) { v.b = true; }, [](UIControl& c) { return std::to_string(c.state); }, "1",
       [](UIControl& c) { c.state = false; }, [](const Vars& v) { return std::to_string(v.b); }, "0"},
      {kDDXRadioBoolean, [](CodeDialog& d, TControlID id) { d.GetRadioButtonCtrlByID(id)->CreateControl(&d, TXString("r")); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_RadioButton(id, &v.boolean); },
       [](Vars& v) { v.boolean = 0; }, [](UIControl& c) { return std::to_string(c.state); }, "0",
       [](UIControl& c) { c.state = true; }, [](const Vars& v) { return std::to_string(v.boolean); }, "1"},
      {kDDXRadioValue, [](CodeDialog& d, TControlID id) { d.GetRadioButtonCtrlByID(id)->CreateControl(&d, TXString("r")); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_RadioButton(id, &v.i32, 3); },
       [](Vars& v) { v.i32 = 1; }, [](UIControl& c) { return std::to_string(c.state); }, "0",
       [](UIControl& c) { c.state = true; }, [](const Vars& v) { return std::to_string(v.i32); }, "3"},
      {kDDXRadioGroupBox, [](CodeDialog& d, TControlID id) { d.GetRadioGroupBoxCtrlByID(id)->CreateControl(&d, TXString("g"), 1); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_RadioGroupBox(id, &v.b); },
       [](Vars& v) { v.b = true; }, [](UIControl& c) { return std::to_string(c.state); }, "1",
       [](UIControl& c) { c.state = false; }, [](const Vars& v) { return std::to_string(v.b); }, "0"},
  };
  for (const KindCase& c : cases) RunCase(c);

  auto pullDown = [](CodeDialog& d, TControlID id) { d.GetPullDownMenuCtrlByID(id)->CreateControl(&d, 10, false, 0); };
  auto fillPullDown = [](CodeDialog& d, TControlID id) {
    YDPullDownMenuCtrl* p = d.GetPullDownMenuCtrlByID(id);
    // The last argument is the item's data, chosen to differ from its index. A data binding of 200
    // must therefore select index 1, and picking index 2 must return 300, not 2.
    p->AddItem(TXString("Oak"), -1, 100);
    p->AddItem(TXString("Ash"), -1, 200);
    p->AddItem(TXString("Elm"), -1, 300);
  };
  auto listBox = [](CodeDialog& d, TControlID id) { d.GetListBoxCtrlByID(id)->CreateControl(&d, 10, 4); };
  auto fillList = [](CodeDialog& d, TControlID id) {
    for (const char* t : {"one", "two", "three"}) d.GetListBoxCtrlByID(id)->AddItem(TXString(t));
  };
  // The index is captured by value because the returned lambda outlives this call. Assigning a
  // one-element list replaces the previous selection instead of adding to it.
  auto pick = [](int16_t i) { return [i](UIControl& c) { c.selection = {i}; }; };
  // The same three items are bound by index, by text and by data. With Oak, Ash and Elm at 0, 1
  // and 2, the text "Elm" shows as 2, and picking 1 reads back "Ash".
  const KindCase choices[] = {
      {kDDXPulldownIndex16, pullDown, fillPullDown, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_PulldownMenu(id, &v.s16); },
       [](Vars& v) { v.s16 = 2; }, Selection, "2", pick(0), [](const Vars& v) { return std::to_string(v.s16); }, "0"},
      {kDDXPulldownIndex, pullDown, fillPullDown, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_PulldownMenu(id, &v.index); },
       [](Vars& v) { v.index = 1; }, Selection, "1", pick(2), [](const Vars& v) { return std::to_string(v.index); }, "2"},
      {kDDXPulldownText, pullDown, fillPullDown, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_PulldownMenuText(id, &v.text); },
       [](Vars& v) { v.text = "Elm"; }, Selection, "2", pick(1), [](const Vars& v) { return Utf8(v.text); }, "Ash"},
      {kDDXPulldownData, pullDown, fillPullDown, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_PulldownMenuData(id, &v.i32); },
       [](Vars& v) { v.i32 = 200; }, Selection, "1", pick(2), [](const Vars& v) { return std::to_string(v.i32); }, "300"},
      {kDDXListBoxIndex16, listBox, fillList, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_ListBox(id, &v.s16); },
       [](Vars& v) { v.s16 = 1; }, Selection, "1", pick(2), [](const Vars& v) { return std::to_string(v.s16); }, "2"},
      {kDDXListBoxIndex, listBox, fillList, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_ListBox(id, &v.index); },
       [](Vars& v) { v.index = 2; }, Selection, "2", pick(0), [](const Vars& v) { return std::to_string(v.index); }, "0"},
  };
  for (const KindCase& c : choices) RunCase(c);

  // These controls keep their value in fields of their own, such as colorIndex, pattern or
  // lineStyle, so each row reads and writes those fields instead of text or selection.
  const KindCase attributes[] = {
      {kDDXColorPopup, [](CodeDialog& d, TControlID id) { d.GetColorPopupCtrlByID(id)->CreateControl(&d); }, nullptr,
       [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_ColorPopup(id, &v.rgb, false); },
       [paletteA](Vars& v) { v.rgb = paletteA; }, [](UIControl& c) { return std::to_string(c.colorIndex); }, "5",
       [](UIControl& c) { c.colorIndex = 9; }, [](const Vars& v) { return Rgb(v.rgb); }, Rgb(paletteB)},
      {kDDXColorPopupCustom, [](CodeDialog& d, TControlID id) { d.GetColorPopupCustomCtrlByID(id)->CreateControl(&d); }, nullptr,
       [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_ColorPopupCustom(id, &v.s16); },
       [](Vars& v) { v.s16 = 12; }, [](UIControl& c) { return std::to_string(c.colorIndex); }, "12",
       [](UIControl& c) { c.colorIndex = 3; }, [](const Vars& v) { return std::to_string(v.s16); }, "3"},
      {kDDXPatternPopup, [](CodeDialog& d, TControlID id) { d.GetPatternPopupCtrlByID(id)->CreateControl(&d); }, nullptr,
       [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_PatternPopup(id, &v.s16, &v.rgb, &v.rgb2); },
       [paletteA, paletteB](Vars& v) { v.s16 = 4, v.rgb = paletteA, v.rgb2 = paletteB; },
       [](UIControl& c) { return std::to_string(c.pattern[0]) + " " + std::to_string(c.pattern[1]) + " " + std::to_string(c.pattern[2]); },
       "4 5 9", [](UIControl& c) { c.pattern[0] = 6, c.pattern[1] = 9, c.pattern[2] = 5; },
       [paletteA, paletteB](const Vars& v) {
         // The user step swaps the two colour indexes, 5 and 9 becoming 9 and 5, so the first
         // variable must end as palette B and the second as palette A. A binding that mixed up its
         // two colours would print a question mark.
         return std::to_string(v.s16) + (Rgb(v.rgb) == Rgb(paletteB) ? " B" : " ?") + (Rgb(v.rgb2) == Rgb(paletteA) ? " A" : " ?");
       },
       "6 B A"},
      {kDDXLineAttribs, [](CodeDialog& d, TControlID id) { d.GetLineAttributePopupCtrlByID(id)->CreateControl(&d); }, nullptr,
       [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_LineAttribsPopup(id, &v.i32, &v.weight); },
       [](Vars& v) { v.i32 = -3, v.weight = 14; },
       [](UIControl& c) { return std::to_string(c.lineStyle) + "/" + std::to_string(c.lineWeight); }, "-3/14",
       [](UIControl& c) { c.lineStyle = 2, c.lineWeight = 25; },
       [](const Vars& v) { return std::to_string(v.i32) + "/" + std::to_string(v.weight); }, "2/25"},
      {kDDXLineStyle, [](CodeDialog& d, TControlID id) { d.GetLineStylePopupCtrlByID(id)->CreateControl(&d); }, nullptr,
       [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_LineStylePopup(id, &v.i32); },
       [](Vars& v) { v.i32 = 7; }, [](UIControl& c) { return std::to_string(c.lineStyle); }, "7",
       [](UIControl& c) { c.lineStyle = -2; }, [](const Vars& v) { return std::to_string(v.i32); }, "-2"},
      {kDDXLineWeight, [](CodeDialog& d, TControlID id) { d.GetLineWeightPopupCtrlByID(id)->CreateControl(&d); }, nullptr,
       [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_LineWeightPopup(id, &v.weight); },
       [](Vars& v) { v.weight = 10; }, [](UIControl& c) { return std::to_string(c.lineWeight); }, "10",
       [](UIControl& c) { c.lineWeight = 35; }, [](const Vars& v) { return std::to_string(v.weight); }, "35"},
      {kDDXMarkerPopup, [](CodeDialog& d, TControlID id) { d.GetMarkerPopupCtrlByID(id)->CreateControl(&d); }, nullptr,
       [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_MarkerPopup(id, &v.marker); },
       [](Vars& v) { v.marker.style = 3, v.marker.size = 2.5; },
       [](UIControl& c) { return std::to_string(c.marker.style) + " " + std::to_string(c.marker.size); }, "3 2.500000",
       [](UIControl& c) { c.marker.style = 5, c.marker.thickness = 0.25; },
       [](const Vars& v) { return std::to_string(v.marker.style) + " " + std::to_string(v.marker.thickness); }, "5 0.250000"},
  };
  for (const KindCase& c : attributes) RunCase(c);

  // The rows below capture this array by reference, so it must stay alive and unchanged until
  // their loop has finished.
  TXStringArray classes(0);
  classes.Append(TXString("None"));
  classes.Append(TXString("Walls"));
  // Base is entry 0 in this array but position 1 in the popup, because the document's own layer
  // comes first. Design accordingly shows as 2.
  TXStringArray layers(0);
  layers.Append(TXString("Base"));
  layers.Append(TXString("Design"));
  // The first row presets an index of -1, so the name "Walls" selects entry 1. The second presets
  // both the name "Walls" and index 2, and there the index wins over the name.
  const KindCase named[] = {
      {kDDXClassPopup16, [](CodeDialog& d, TControlID id) { d.GetChooseClassPopupCtrlByID(id)->CreateControl(&d, 20); }, nullptr,
       [&classes](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_ChooseClassPopup(id, &v.text, &v.s16, classes); },
       [](Vars& v) { v.text = "Walls", v.s16 = -1; }, Selection, "1", pick(0),
       [](const Vars& v) { return Utf8(v.text) + " " + std::to_string(v.s16); }, "None 0"},
      {kDDXClassPopup, [](CodeDialog& d, TControlID id) { d.GetChooseClassPopupCtrlByID(id)->CreateControl(&d, 20); }, nullptr,
       [&classes](CodeDialog& d, TControlID id, Vars& v) {
         // The additional text takes the position after the array: None is 0, Walls is 1 and Extra
         // is 2. That is why an index of 2 is valid although the array has two entries.
         d.AddDDX_ChooseClassPopup(id, &v.text, &v.index, TXString("Extra"), classes);
       },
       [](Vars& v) { v.text = "Walls", v.index = 2; }, Selection, "2", pick(1),  // entries, then the extra one
       [](const Vars& v) { return Utf8(v.text) + " " + std::to_string(v.index); }, "Walls 1"},
      {kDDXLayerPopup, [](CodeDialog& d, TControlID id) { d.GetChooseLayerPopupCtrlByID(id)->CreateControl(&d, 20, 1); }, nullptr,
       [&layers](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_ChooseLayerPopup(id, &v.text, &v.s16, layers); },
       // The document's layer first, then the entries.
       [](Vars& v) { v.text = "Design", v.s16 = -1; }, Selection, "2", pick(1),
       [](const Vars& v) { return Utf8(v.text) + " " + std::to_string(v.s16); }, "Base 1"},
      // A text binding finds a layer chooser under its ID, a control of
      // another class: the entry is skipped both ways.
      {kDDXPulldownText,
       [this](CodeDialog& d, TControlID id) {
         // Done inside the create callback, so the document gains this layer when the row's turn
         // comes. Added earlier, it would already be in the document when the layer row above
         // checks its positions.
         host.Doc().NewLayer(u"Upper");
         d.GetChooseLayerPopupCtrlByID(id)->CreateControl(&d, 20, 0);
       },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_PulldownMenuText(id, &v.text); },
       [](Vars& v) { v.text = "Upper"; }, Selection, "-1", pick(0), [](const Vars& v) { return Utf8(v.text); },
       "Upper"},
      {kDDXEditTextValue, [](CodeDialog& d, TControlID id) { d.GetEditTextCtrlByID(id)->CreateControl(&d, TXString(""), 10, 1); },
       nullptr,
       [](CodeDialog& d, TControlID id, Vars& v) {
         // The two converters must be inverses of each other. 1.25 becomes 1250 and then "1250mm";
         // on the way back atof stops at the unit, so "500mm" gives 500 and then 0.5. The integer
         // cast drops any fraction of a millimetre.
         d.AddDDX_EditTextValue(
             id, &v.real, [](double x, TXString& t) { t = TXString::FromInt64(int64_t(x * 1000)) + "mm"; },
             [](const TXString& t) { return t.atof() / 1000; });
       },
       [](Vars& v) { v.real = 1.25; }, text, "1250mm", [](UIControl& c) { c.text = u"500mm"; },
       [](const Vars& v) { return std::to_string(v.real); }, "0.500000"},
      {kDDXSearchEditBox, [](CodeDialog& d, TControlID id) { d.GetEditTextCtrlByID(id)->CreateControl(&d, TXString(""), 10, 1); },
       nullptr, [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_SearchEditBox(id, &v.text); },
       [](Vars& v) { v.text = "find"; }, text, "find", [](UIControl& c) { c.text = u"found"; },
       [](const Vars& v) { return Utf8(v.text); }, "found"},
      {kDDXSearchablePulldown, [](CodeDialog& d, TControlID id) { d.GetSearchablePulldownCtrlByID(id)->CreateControl(&d, 20); },
       [](CodeDialog& d, TControlID id) {
         YDSearchablePulldownCtrl* s = d.GetSearchablePulldownCtrlByID(id);
         // The first text is the key and the second the name. The binding works with the key: "b"
         // selects index 1, and picking index 0 reads back "a", not "Apple".
         s->AddItem(TXString("a"), TXString("Apple"), TXString(), TXString());
         s->AddItem(TXString("b"), TXString("Banana"), TXString(), TXString());
       },
       [](CodeDialog& d, TControlID id, Vars& v) { d.AddDDX_SearchablePulldownMenu(id, &v.text); },
       [](Vars& v) { v.text = "b"; }, Selection, "1", pick(0), [](const Vars& v) { return Utf8(v.text); }, "a"},
  };
  for (const KindCase& c : named) RunCase(c);
}

// ---- multiple selections ----

// A selection record with a same and a changed flag per name.
YDFC::Tools::YDSelectionSupport Selection(std::initializer_list<const char*> names, bool same, bool changed) {
  YDFC::Tools::YDSelectionSupport s;
  // All names receive the same pair of flags, so one call describes a selection that is uniformly
  // mixed, uniformly equal or uniformly changed.
  for (const char* n : names) s.AddEntry(TXString(n), TXString(), same, changed);
  return s;
}

// Two separate rules are checked: a value is shown if the objects agree or the user changed it,
// and it is read back if it was changed. The third case shows the difference, since its value
// appears in the control but the typed text is dropped.
TEST_F(DDXTest, MixedValuesShowTheirMixedStateAndAreReadOnlyWhenChanged) {
  struct Case {
    bool same, changed;
    std::string shownText;
    int32_t shownCheck;
    int16_t shownChoice;
    std::string readText;
  };
  const Case cases[] = {
      {false, false, "", 2, -1, "start"},            // mixed and untouched: mixed state, nothing read
      {false, true, "start", 1, 1, "typed"},         // the user changed it: shown and read
      {true, false, "start", 1, 1, "start"},         // all agree: shown, not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.same) + std::to_string(c.changed));
    // The names must match those given to the bindings below, because the name is what links a
    // control to its flags.
    YDFC::Tools::YDSelectionSupport selection = Selection({"name", "flag", "kind"}, c.same, c.changed);
    TXString name("start");
    // Both start at 1, which differs from the mixed check state 2 and from the empty choice -1, so
    // a shown value cannot be taken for a mixed one.
    int16_t check = 1, choice = 1;
    CodeDialog d;
    // The dialog gets a pointer to the record. The record is declared before the dialog and so
    // outlives it, and it is attached before the run so that the first transfer can already
    // consult it.
    d.SetSelectionSupport(&selection);
    d.build = [](CodeDialog& self) {
      self.GetEditTextCtrlByID(10)->CreateControl(&self, TXString(""), 10, 1);
      // Created as a three-state button, since a mixed selection has to appear as a third state
      // beside on and off.
      self.GetCheckButtonCtrlByID(11)->CreateControl(&self, TXString("c"), true);
      self.GetPullDownMenuCtrlByID(12)->CreateControl(&self, 10, false, 0);
    };
    d.content = [](CodeDialog& self) {
      self.GetPullDownMenuCtrlByID(12)->AddItem(TXString("x"));
      self.GetPullDownMenuCtrlByID(12)->AddItem(TXString("y"));
    };
    d.bind = [&](CodeDialog& self) {
      self.AddDDX_EditText(10, &name, TXString("name"));
      self.AddDDX_CheckButton(11, &check, TXString("flag"));
      self.AddDDX_PulldownMenu(12, &choice, TXString("kind"));
    };
    std::string shownText;
    // The value -9 is none of the expected results, so a script step that never ran would fail the
    // checks instead of passing by chance.
    int64_t shownCheck = -9;
    int16_t shownChoice = -9;
    Script({Call([&](ydhost::UIDialog& dialog) {
              shownText = Utf8(dialog.Find(10)->text);
              // An on state counts as 1. Otherwise the slot at 586 is reported, which holds 2 when
              // the button is mixed.
              shownCheck = dialog.Find(11)->state ? 1 : dialog.Find(11)->values[586];
              shownChoice = dialog.Find(12)->SelectedChoice();
              // The text is put straight into the control without an edit event, so the changed
              // flag stays as the case set it and decides alone whether "typed" reaches the
              // variable.
              dialog.Find(10)->text = u"typed";
            }),
            Step("ok")});
    d.RunDialogLayout(TXString("Fixture"));
    EXPECT_EQ(shownText, c.shownText);
    EXPECT_EQ(shownCheck, c.shownCheck);
    EXPECT_EQ(shownChoice, c.shownChoice);
    EXPECT_EQ(Utf8(name), c.readText);
    // Asked by control ID: the dialog has to get from 10 to the selection name "name" through the
    // binding and return the flags of that entry.
    EXPECT_EQ(d.IsSelectionValueMixed(10), !c.same);
    EXPECT_EQ(d.IsSelectionValueChanged(10), c.changed);
  }
  ExpectNoViolations();
}

TEST_F(DDXTest, EventsMarkTheirSelectionNamesAndRadioGroups) {
  // All entries start as mixed and unchanged, so any changed flag found after the run was set by
  // an event in the dialog.
  YDFC::Tools::YDSelectionSupport selection = Selection({"width", "a", "b", "c", "other"}, false, false);
  TXString width;
  int32_t mode = 0;
  bool other = false;
  CodeDialog d;
  d.SetSelectionSupport(&selection);
  // Names with the same group number are marked together. Here a and b share group 1 while c
  // stands alone in group 2, although all three radio buttons are bound to the same variable.
  d.AddSelectionRadioGroup(TXString("a"), 1);
  d.AddSelectionRadioGroup(TXString("b"), 1);
  d.AddSelectionRadioGroup(TXString("c"), 2);
  // Had this call moved the name to group 9, the click on button 11 would no longer mark b, and
  // the check on b below would fail.
  d.AddSelectionRadioGroup(TXString("A"), 9);  // the same name again keeps its group
  d.build = [](CodeDialog& self) {
    self.GetEditTextCtrlByID(10)->CreateControl(&self, TXString(""), 10, 1);
    for (TControlID id : {11, 12, 13}) self.GetRadioButtonCtrlByID(id)->CreateControl(&self, TXString("r"));
    self.GetCheckButtonCtrlByID(14)->CreateControl(&self, TXString("c"), false);
  };
  d.bind = [&](CodeDialog& self) {
    self.AddDDX_EditText(10, &width, TXString("width"));
    self.AddDDX_RadioButton(11, &mode, 1, TXString("a"));
    self.AddDDX_RadioButton(12, &mode, 2, TXString("b"));
    self.AddDDX_RadioButton(13, &mode, 3, TXString("c"));
    self.AddDDX_CheckButton(14, &other, TXString("other"));
  };
  // Starts as true, so the check for false passes only if the scripted look at the flag really
  // ran. That look has to come between the plain edit event and the step that types, because
  // typing does mark the name.
  bool editMarkedEarly = true;
  Script({Step("event 10 5"),  // an edit event with a non-zero value marks nothing
          Call([&](ydhost::UIDialog&) { editMarkedEarly = selection.IsChanged(TXString("width")); }),
          Step("set 10 typed"), Step("click 11"), Step("ok")});
  d.RunDialogLayout(TXString("Fixture"));
  EXPECT_FALSE(editMarkedEarly);
  EXPECT_TRUE(selection.IsChanged(TXString("width")));
  EXPECT_TRUE(selection.IsChanged(TXString("a")));
  // Marked although button 12 was not clicked: choosing one radio button also changes the value of
  // the others in its group.
  EXPECT_TRUE(selection.IsChanged(TXString("b")));  // same radio group
  EXPECT_FALSE(selection.IsChanged(TXString("c")));
  EXPECT_FALSE(selection.IsChanged(TXString("other")));
  EXPECT_EQ(Utf8(width), "typed");
  // Button 11 is on and its name is marked, so its value 1 is stored. Button 12 is marked too, but
  // it is off and does not overwrite the variable.
  EXPECT_EQ(mode, 1);
  ExpectNoViolations();
}

// ---- edge rules ----

TEST_F(DDXTest, ThreeStateRadioValuesAndFilters) {
  // Starts at a definite 1, so the -1 at the end can only come from the transfer that reads the
  // mixed button.
  int16_t three = 1;
  int32_t mode = 0;
  TXString first("1"), second("2");
  CodeDialog d;
  d.build = [](CodeDialog& self) {
    self.GetCheckButtonCtrlByID(10)->CreateControl(&self, TXString("c"), true);
    self.GetRadioButtonCtrlByID(11)->CreateControl(&self, TXString("r1"));
    self.GetRadioButtonCtrlByID(12)->CreateControl(&self, TXString("r2"));
    self.GetEditTextCtrlByID(13)->CreateControl(&self, TXString(""), 5, 1);
    self.GetEditTextCtrlByID(14)->CreateControl(&self, TXString(""), 5, 1);
  };
  d.bind = [&](CodeDialog& self) {
    self.AddDDX_CheckButton(10, &three);
    self.AddDDX_RadioButton(11, &mode, 1);
    self.AddDDX_RadioButton(12, &mode, 2);
    self.AddDDX_EditText(13, &first);
    self.AddDDX_EditText(14, &second);
  };
  Script({Call([&](ydhost::UIDialog& dialog) {
            dialog.Find(10)->state = false;
            // The slot is set together with a cleared on state; an on state of true would stand
            // for a definite 1 instead of mixed.
            dialog.Find(10)->values[586] = 2;  // the user left it mixed
            dialog.Find(12)->state = true;
            dialog.Find(13)->text = u"one";
            dialog.Find(14)->text = u"two";
            // Both variables are given marker texts just before the transfer, so each one shows
            // whether it was read. After the first call one is still "x" and the other is already
            // "two".
            first = "x", second = "y";
            // The first argument, false, asks for the direction from the controls to the
            // variables. With option 1 the given ID is the one left out, which suits a handler
            // that must not disturb the field being edited.
            d.TransferDDXData(false, 13, 1);  // every binding but 13's
            EXPECT_EQ(Utf8(first), "x");
            EXPECT_EQ(Utf8(second), "two");
            d.TransferDDXData(false, 13, 2);  // any other option: all of them
            EXPECT_EQ(Utf8(first), "one");
          }),
          Step("cancel")});
  d.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(three, -1);
  EXPECT_EQ(mode, 2);  // the button that is off leaves the variable alone
  ExpectNoViolations();
}

TEST_F(DDXTest, BlackAndWhiteSwapWhileThePreferenceIsOn) {
  // Set before any dialog runs, and kept in the document until the test writes 0 near its end.
  host.Doc().ChangeState().preferences[16] = {1};
  struct Case {
    RGBColor variable;
    int16_t shownIndexOf;  // the palette colour the control shows
  };
  RGBColor black{0, 0, 0}, white{65535, 65535, 65535};
  int16_t blackIndex = 0, whiteIndex = 0, nearIndex = 0;
  // The indexes are asked from the host instead of being written as numbers, so the test does not
  // depend on where the palette keeps its black and white.
  JD_RGBToColorIndex(gHostCallBack, black, &blackIndex);
  JD_RGBToColorIndex(gHostCallBack, white, &whiteIndex);
  RGBColor nearBlack{0, 0, 1};
  JD_RGBToColorIndex(gHostCallBack, nearBlack, &nearIndex);
  // If both colours had the same index, a swap could not be seen and the checks below would prove
  // nothing, so the test stops here.
  ASSERT_NE(blackIndex, whiteIndex);
  // The palette index the control shows for the variable; the variable
  // holds what came back from the control.
  auto shownFor = [&](RGBColor& color) {
    // A new dialog for each call, so no binding or control state carries over from one colour to
    // the next.
    CodeDialog d;
    d.build = [](CodeDialog& self) { self.GetColorPopupCtrlByID(10)->CreateControl(&self); };
    d.bind = [&](CodeDialog& self) { self.AddDDX_ColorPopup(10, &color, true); };
    int16_t shown = -1;
    // The index is recorded before OK, and OK is needed because the callers also check what is
    // written back into their colour.
    Script({Call([&](ydhost::UIDialog& dialog) { shown = dialog.Find(10)->colorIndex; }), Step("ok")});
    d.RunDialogLayout(TXString("Fixture"));
    return shown;
  };
  // Black is shown at the index of white and white at the index of black. Read back without a
  // second swap, black would return as white, so the comparison with the starting colour tests the
  // reverse direction.
  for (auto [variable, expectShown] : {std::pair{black, whiteIndex}, std::pair{white, blackIndex}}) {
    RGBColor color = variable;
    EXPECT_EQ(shownFor(color), expectShown);
    EXPECT_EQ(Rgb(color), Rgb(variable));  // and back again on the way out
  }
  RGBColor color = nearBlack;
  // Even if the palette gives this colour the same index as pure black, the result still differs
  // from a swapped one, because the index of white was checked to be different.
  EXPECT_EQ(shownFor(color), nearIndex);  // only pure black and white are swapped
  host.Doc().ChangeState().preferences[16] = {0};
  // Assigned again because the previous run wrote the control's colour back into this variable,
  // and the swap depends on the exact value.
  color = black;
  EXPECT_EQ(shownFor(color), blackIndex);  // the preference off: no swap
  ExpectNoViolations();
}

// No dialog is run here. The bindings are registered directly on the object, and the text
// functions then work on the variables without any control.
TEST_F(DDXTest, TextAccessToBoundVariables) {
  int32_t integer = 4;
  double real = 0.5;
  double value = 0;
  TXString text;
  CodeDialog d;
  d.AddDDX_EditInteger(10, &integer);
  d.AddDDX_EditReal(11, &real, YDEditRealCtrl::kEditControlReal);
  d.AddDDX_EditText(12, &text);
  // With both converters null the binding falls back to plain number conversion, which the "2,5"
  // and "1.500000" results further down rely on.
  d.AddDDX_EditTextValue(13, &value, nullptr, nullptr);
  struct Case {
    TControlID id;
    const char* text;
    bool taken;
  };
  // The cases run in order on shared variables. "x12" is refused, and "-3" then sets the integer;
  // ".5" is enough for a real, but "+." has no digit and is refused; 99 has no binding, so no text
  // is accepted for it.
  for (Case c : {Case{10, "x12", false}, Case{10, "-3", true}, Case{11, ".5", true}, Case{11, "+.", false},
                 Case{12, "any", true}, Case{13, "2,5", true}, Case{99, "1", false}}) {
    // The return value tells whether the text was taken, and the text itself is added to the
    // message so that a failure names its case.
    EXPECT_EQ(d.SetDDXValueFromText(c.id, TXString(c.text)), c.taken) << c.text;
  }
  EXPECT_EQ(integer, -3);
  // Still 0.5 after the refused "+.", so a rejected text leaves the variable as it was instead of
  // storing 0.
  EXPECT_EQ(real, 0.5);
  EXPECT_EQ(Utf8(text), "any");
  EXPECT_EQ(value, 2);  // the parse stops at the comma
  TXString out;
  EXPECT_TRUE(d.GetDDXValueAsText(11, out));
  // Reals come out with six decimals, unlike the edit control in the table above, which shows 2.5
  // as "2.5".
  EXPECT_EQ(Utf8(out), "0.500000");
  value = 1.5;
  EXPECT_TRUE(d.GetDDXValueAsText(13, out));
  EXPECT_EQ(Utf8(out), "1.500000");
  EXPECT_TRUE(d.GetDDXValueAsText(10, out));
  EXPECT_EQ(Utf8(out), "-3");
  EXPECT_FALSE(d.GetDDXValueAsText(99, out));
  // The same ID answered a moment ago, so the failure that follows comes from the bindings having
  // been removed.
  d.ClearDDX();
  EXPECT_FALSE(d.GetDDXValueAsText(10, out));
}

// When the name and the index disagree, a valid index decides. Index 2 is "Roofs", and that text
// replaces "ignored" in the variable.
TEST_F(DDXTest, ClassChooserBySelectionOverwritesTheName) {
  TXString value("ignored");
  int16_t selection = 2;
  TXStringArray entries(0);
  for (const char* t : {"None", "Walls", "Roofs"}) entries.Append(TXString(t));
  CodeDialog d;
  d.build = [](CodeDialog& self) { self.GetChooseClassPopupCtrlByID(10)->CreateControl(&self, 20); };
  d.bind = [&](CodeDialog& self) { self.AddDDX_ChooseClassPopup(10, &value, &selection, entries); };
  // Cancel suffices because the name is written while the control is being filled, not when the
  // dialog is accepted. Callers therefore find their name variable changed even after a cancelled
  // run.
  Script({Step("cancel")});
  d.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(Utf8(value), "Roofs");
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// A chooser bound to a 1-based position: position 1 is the first item, a
// position of none selects the class by its name, and the position read
// back is the entry the user picked (index + 1), with that entry's name.
TEST_F(DDXTest, ClassChooserByPositionTakesTheEntryThePositionNames) {
  TXStringArray items(0);
  for (const char* t : {"Own", "Walls", "Roofs"}) items.Append(TXString(t));
  // Deliberately at odds with position 1, so the result shows which of the two decides: the
  // position wins and the name becomes "Own".
  TXString value("Roofs");
  int16_t position = 1;
  std::string shown;
  CodeDialog d;
  d.build = [](CodeDialog& self) { self.GetChooseClassPopupCtrlByID(10)->CreateControl(&self, 20); };
  d.bind = [&](CodeDialog& self) { self.AddDDX_ChooseClassPopupWithItems(10, &value, &position, items); };
  Script({Step("cancel")});
  d.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(Utf8(value), "Own");

  // The first run has left "Own" in the value, so both variables are set again. With no position,
  // "Walls" is found at index 1 and reported as position 2, again before anything is accepted.
  position = -1;
  value = TXString("Walls");
  Script({Step("cancel")});
  d.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(position, 2);

  position = 1;
  // The step sets the control to the 0-based index 2, and the variable receives the 1-based
  // position 3. Starting from position 1 ensures that both results come from the pick.
  Script({Step("set 10 2"), Step("ok")});
  d.RunDialogLayout(TXString("Fixture"));
  EXPECT_EQ(position, 3);
  EXPECT_EQ(Utf8(value), "Roofs");
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest
