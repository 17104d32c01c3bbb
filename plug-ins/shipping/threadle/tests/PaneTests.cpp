// The node objects' providers driven through the host: the shape pane (its
// widgets, values, the name check, buttons, run refusal inside a wrapper's
// group), the control-point handles of a 2D object node, the special
// groups, and the chart configuration record.
#include <cmath>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "HostRoutines.h"
#include "IExtendedProps.h"
#include "IProviderAlignObject.h"
#include "IProviderSpecialGroups.h"
#include "ISDK.h"
#include "ObjectProviders.h"
#include "HostFiling.h"
#include "ThreadleTestHost.h"
#include "YCOMPtr.h"
#include "threadle/ExtObjThreadleShapePane.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/data/HostQuery.h"
#include "threadle/data/TextStyles.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/UI.h"
#include "ydhost/KxHostState.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"

using namespace Threadle;
using Controller::CNodeParam;
using Controller::CNodeParamExecution;
using Controller::NodeChartData;
using YDFC::Tools::CRGBColor;
using Yardlow::Extension::IProviderSpecialGroups;
using Data::CNodeDataAccessorContext;

namespace {

// Text comes out as UTF-8 in a std::string, so gtest can compare it with a literal and print it
// when a check fails.
std::string S(const TXString& t) { return Utf8(t); }

// Reads the field straight from the object's parameter record, past the node classes, so a test
// sees the stored text itself and not a value some accessor has already interpreted.
std::string Param(KDObjectHandle node, const char* name) {
  return S(YDFC::YDObjects::YDParametricObj(node).GetParamString(TXString(name)));
}

// One text serves as label and as variable name. The type defaults to 3, which
// WidgetKindsFollowTheControlType maps to widget kind 3, a real.
Data::SOIPControl Control(const char* label, int32_t type = 3) {
  Data::SOIPControl c;
  c.text = TXString(label);
  c.varName = TXString(label);
  c.type = type;
  return c;
}

// The declaration order differs from the shown order on purpose: 'depth' comes first here but has
// no number in its label, so the pane puts it third, after '1 Height' and '2 Width'. The popup
// starts at index 5 with three choices, the slider has a fractional upper bound, and the button's
// method writes 7 into 'count', which starts at 1. Changing any of these values changes the
// expected widgets in several tests.
const char* kPaneScript =
    "\tclass Params:\n"
    "\t\tthis = Threadle.Node('Panel', 'Panel', 'Shows its controls.', linksObjects=False)\n"
    "\t\tdepth = Threadle.OIPReal('Depth', 4.0)\n"
    "\t\twidth = Threadle.OIPReal('2 Width', 3.0)\n"
    "\t\theight = Threadle.OIPReal('1 Height', 2.0)\n"
    "\t\tkind = Threadle.OIPPopup('Kind', '5', ('Round', 'Square', 'Flat'))\n"
    "\t\tlevel = Threadle.OIPSlider('Level', 2.0, -3.0, 17.5)\n"
    "\t\tcount = Threadle.OIPInt('Count', 1)\n"
    "\t\tgo = Threadle.OIPControl('Go', Threadle.WidgetType.Button, 'Go')\n"
    "\tdef RunNode(self):\n"
    "\t\tpass\n"
    "\tdef Go(self):\n"
    "\t\tys.Thrdl_OIPCtrlModifyValue('count', 'Count', 1, '7', '')\n";

// Shares its node name and its first three controls with kThreeControls, so exchanging the two
// scripts changes nothing but the number of controls. A to E take the widget ids 100 to 104.
const char* kFiveControls =
    "\tclass Params:\n"
    "\t\tthis = Threadle.Node('Five', linksObjects=False)\n"
    "\t\ta = Threadle.OIPReal('A', 1.0)\n\t\tb = Threadle.OIPReal('B', 1.0)\n\t\tc = Threadle.OIPReal('C', 1.0)\n"
    "\t\td = Threadle.OIPReal('D', 1.0)\n\t\te = Threadle.OIPReal('E', 1.0)\n"
    "\tdef RunNode(self):\n\t\tpass\n";

// The first three controls of kFiveControls. After the exchange ids 100 to 102 still have a
// control behind them, while 103 and 104 have none.
const char* kThreeControls =
    "\tclass Params:\n"
    "\t\tthis = Threadle.Node('Five', linksObjects=False)\n"
    "\t\ta = Threadle.OIPReal('A', 1.0)\n\t\tb = Threadle.OIPReal('B', 1.0)\n\t\tc = Threadle.OIPReal('C', 1.0)\n"
    "\tdef RunNode(self):\n\t\tpass\n";

// One control, a real and then an integer under the same label and name.
const char* kOneReal =
    "\tclass Params:\n\t\tthis = Threadle.Node('One', linksObjects=False)\n\t\ta = Threadle.OIPReal('A', 1.0)\n"
    "\tdef RunNode(self):\n\t\tpass\n";
// Differs from kOneReal in the control's type alone. Count, label and variable name stay equal, so
// a comparison of just those would find no change.
const char* kOneInteger =
    "\tclass Params:\n\t\tthis = Threadle.Node('One', linksObjects=False)\n\t\ta = Threadle.OIPInt('A', 1)\n"
    "\tdef RunNode(self):\n\t\tpass\n";

}  // namespace

// A leading number ranks a label and is cut from its text; labels without one follow in the order
// they came. Equal numbers keep their order too: "1 A" and "1 B" stay A, B, and of "Tail", "1 B",
// "0 A", "1 C" the result is A, B, C, Tail.
TEST(ShapePaneOrder, LabelsWithNumbersComeFirstInNumberOrder) {
  // Some rows sit at the edge of the parsing. "1 2 Two" loses both numbers and lands after 3 but
  // before "12 Twelve", as it does when its digits count together as 12 and the tie keeps the
  // input order. A label of blanks has no number, keeps its text and goes last. The 23-digit
  // number must still rank above 5, so an overflow may not wrap to a small or negative value.
  struct Case {
    std::vector<const char*> labels;
    std::vector<const char*> expected;
  } cases[] = {
      {{"2 Width", "1 Height", "Depth"}, {"Height", "Width", "Depth"}},
      {{"1 A", "1 B"}, {"A", "B"}},
      {{"Tail", "1 B", "0 A", "1 C"}, {"A", "B", "C", "Tail"}},
      // Only digits: the text stays, the number still orders it.
      {{"Z", "42", "7 Seven"}, {"Seven", "42", "Z"}},
      {{"1 2 Two", "12 Twelve", "3 Three"}, {"Three", "Two", "Twelve"}},
      {{"   ", "1 One"}, {"One", "   "}},
      {{"99999999999999999999999 Huge", "5 Five"}, {"Five", "Huge"}},
  };
  for (const auto& c : cases) {
    std::vector<Data::SOIPControl> controls;
    for (const char* label : c.labels) controls.push_back(Control(label));
    OrderControls(controls);
    // The loop below indexes the expected list by the position in the controls, so the two sizes
    // must agree before it starts.
    ASSERT_EQ(controls.size(), c.expected.size());
    for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(S(controls[i].text), c.expected[i]) << c.labels[0] << " " << i;
  }
}

// Beyond a bound the bound comes back, and so it does for a value just inside it: 1.75e-13 below
// 17.5 gives exactly 17.5, while 1e-9 below is kept. Beside a bound of 0 the tolerance lies
// between 5e-14, which snaps, and 2e-13, which does not. The exact comparisons matter, since the
// bound itself must be returned and not a number close to it.
TEST(ShapePaneOrder, SliderValuesAreClampedWithTheRealsTolerance) {
  EXPECT_DOUBLE_EQ(ClampSliderValue(20, -3, 17.5), 17.5);
  EXPECT_DOUBLE_EQ(ClampSliderValue(-4, -3, 17.5), -3);
  EXPECT_DOUBLE_EQ(ClampSliderValue(5, -3, 17.5), 5);
  EXPECT_EQ(ClampSliderValue(-3 + 1e-14, -3, 17.5), -3.0);
  EXPECT_EQ(ClampSliderValue(17.5 - 17.5e-14, -3, 17.5), 17.5);
  EXPECT_EQ(ClampSliderValue(17.5 - 1e-9, -3, 17.5), 17.5 - 1e-9);
  EXPECT_EQ(ClampSliderValue(5e-14, 0, 1), 0.0);
  EXPECT_EQ(ClampSliderValue(2e-13, 0, 1), 2e-13);
}

TEST(ShapePaneOrder, WidgetKindsFollowTheControlType) {
  // The position in the table is the control type, so entry 17 is 104, the kind the Level slider
  // shows, and entry 16 is 12, the kind of a button. Several types may share a kind: 11, 15 and 19
  // all give 8, the popup. A new control type needs an entry at its own position and a higher loop
  // bound below.
  const uint32_t kinds[] = {4, 1, 2, 3, 7, 20, 21, 22, 4, 13, 14, 8, 18, 19, 100, 8, 12, 104, 9, 8, 4};
  for (int32_t type = 0; type <= 20; ++type) EXPECT_EQ(WidgetKindOfControl(type), kinds[type]) << type;
}

class PaneTest : public ThreadleHostTest {
 protected:
  // A number wired into a rectangle, wrapped into "Frame": the wrapper.
  KDObjectHandle WrapNumberAndBox() {
    KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
    KDObjectHandle box = PlaceNode("box", 4000, 0, "Rectangle.py");
    // The connect and the wrap both run under this accessor context. A caller may already hold
    // one, as the plan view test does, so contexts nest here.
    CNodeDataAccessorContext scope;
    // A refused connection answers no wrapper, which the callers' ASSERT_TRUE on the result turns
    // into a failed test instead of a wrapper around the number alone.
    if (!Controller::ConnectPorts(number, 0, box, 0)) return nullptr;
    return Controller::WrapNetwork(number, TXString("Frame"), TXString());
  }
  // The host keeps a widget list under a code reference number, not under a handle. The node is
  // therefore first turned into its number through IExtendedProps, and nodes that answer the same
  // number read the same list. What it holds depends on the pane having been shown, so tests call
  // Pane before they look into it.
  ydhost::WidgetList* ListOf(KDObjectHandle node) {
    void* out = nullptr;
    if (host->Query(IID_IExtendedProps, &out) != 0) return nullptr;
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(node, codeRef);
    // Gives back the reference that Query handed out. The number was already copied into codeRef,
    // so the list can be looked up afterwards.
    props->Release();
    return ydhost::WidgetListOf(*host, codeRef);
  }
  // Clears the output first, so the returned text is what this one command wrote and can be
  // compared whole. Showing the pane also builds or updates the widgets that ListOf and Shown read
  // afterwards.
  std::string Pane(const std::string& label) {
    sessionOutput.clear();
    Session("pane " + label);
    return sessionOutput;
  }
  // Types a value into a widget as a user would, through the host's own session command, and
  // returns what the host reported about it. Buttons take a value as well, because the command
  // needs one; the tests pass "x" for them.
  std::string Edit(const std::string& label, int widget, const std::string& value) {
    sessionOutput.clear();
    Session("pane " + label + " edit " + std::to_string(widget) + " " + value);
    return sessionOutput;
  }
  // False stands for a hidden widget and for one that is not in the list at all. A test that must
  // tell the two apart looks at Find itself, as the shrink test does after the deactivation.
  bool Shown(KDObjectHandle node, uint32_t id) {
    const ydhost::HostWidget* w = ListOf(node)->Find(id);
    return w && w->record.flag1;  // the first flag byte shows the widget
  }
  template <class Provider>
  Provider* ProviderOf(const char* type, const YDIID& iid) {
    // Three things end in nullptr: an extension that is not registered under the name, one that
    // answers no provider for the identifier, and a provider of another class, which the
    // dynamic_cast turns down. The tests for absent providers rest on the second. Callers use the
    // pointer without releasing it, unlike the ones that come straight from GetEventSink.
    auto& extensions = ydhost::Extensions::Of(*host);
    ydhost::Extensions::Entry* entry = extensions.FindByName(IID_ExtensionKindParametric, TXString(type).GetStdWString());
    return entry ? dynamic_cast<Provider*>(extensions.EventSink(*entry, iid)) : nullptr;
  }
  // A stored control's value read from the node's control list.
  template <class T>
  T StoredValue(KDObjectHandle node, const char* varName, T (YDVariant::*get)() const, T none) {
    // The definition is built anew for each call, so the value is the one stored on the node now
    // and not one remembered from before an edit.
    Data::CNodeDefinition definition(node);
    for (const auto& c : definition.GetControls())
      if (S(c.varName) == varName) return (c.value.*get)();
    // A missing control gives the caller's own marker instead of a plausible value such as 0, so a
    // misspelt variable name fails the comparison.
    return none;
  }
  double StoredReal(KDObjectHandle node, const char* varName) {
    // -1e9 lies far from every real the tests expect, so it can only mean that no control has this
    // name.
    return StoredValue<double>(node, varName, &YDVariant::GetAsReal, -1e9);
  }
  int64_t StoredInteger(KDObjectHandle node, const char* varName) {
    // -999 plays the same part for integers, away from the indexes and counts compared here.
    return StoredValue<int64_t>(node, varName, &YDVariant::GetAsInt64, -999);
  }
};

TEST_F(PaneTest, AnOrdinaryNodeShowsItsButtonsAndOrderedControls) {
  // Ids below 100 belong to the pane's fixed widgets, with 99 as the heading of the controls. From
  // 100 on the id is 100 plus the position after ordering: Height is 100, Depth is 102, and Go,
  // the seventh control, is 106. The slider's range is whole numbers, so its upper bound 17.5
  // shows as 17 while the value itself stays a real.
  PlaceNodeWithScript("n", 0, 0, kPaneScript);
  EXPECT_EQ(Pane("n"),
            "widget 1 kind 12 \"Edit\"\n"
            "widget 2 kind 12 \"Description\"\n"
            "widget 3 kind 12 \"Run\"\n"
            "widget 4 kind 4 \"Name\" for NodeName\n"
            "widget 5 kind 14 \"Type\" = \"Panel\"\n"
            "widget 99 kind 100 \"Parameters\"\n"
            "widget 100 kind 3 \"Height\" = \"2\" real 0\n"
            "widget 101 kind 3 \"Width\" = \"3\" real 0\n"
            "widget 102 kind 3 \"Depth\" = \"4\" real 0\n"
            // The stored index 5 is past the last of three choices.
            "widget 103 kind 8 \"Kind\" = \"2\"\n"
            "widget 104 kind 104 \"Level\" = \"2\" range -3..17 step 2 at 2\n"
            "widget 105 kind 1 \"Count\" = \"1\" integer\n"
            "widget 106 kind 12 \"Go\" = \"\"\n");
  const ydhost::HostWidget* kind = ListOf(Labelled("n"))->Find(103);
  ASSERT_TRUE(kind);
  auto* popup = dynamic_cast<ydhost::WidgetPopupData*>(kind->data.get());
  ASSERT_TRUE(popup);
  ASSERT_EQ(popup->choices.size(), 3u);
  // A choice is a pair of key and label, and the key is the choice's index as text. That is why
  // the pane line above shows "2" for Kind where the user sees "Flat".
  EXPECT_EQ(ydhost::ToUtf8(popup->choices[2].first), "2");
  EXPECT_EQ(ydhost::ToUtf8(popup->choices[2].second), "Flat");
  // Level 1 puts the control under the "Parameters" heading, widget 99. A wrapper's lifted
  // controls have level 0 instead, as AWrapperPaneShowsItsNameAndRecalcBox checks.
  EXPECT_EQ(kind->record.level, 1);
  EXPECT_TRUE(Shown(Labelled("n"), 2));  // the node has help
  EXPECT_TRUE(Shown(Labelled("n"), 106));
  // No wrapped network: no wrapper description button.
  EXPECT_EQ(ListOf(Labelled("n"))->Find(7), nullptr);
}

TEST_F(PaneTest, ValuesGoIntoTheStoredControls) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, kPaneScript);
  // Widget 101 is Width, not the second control declared in the script. The reply also says that
  // the node was regenerated, which an edit must cause for the new value to take effect.
  EXPECT_EQ(Edit("n", 101, "12.5"), "pane n widget 101: changed, regenerated\n");
  EXPECT_EQ(StoredReal(n, "width"), 12.5);
  // The slider's value is clamped before it is stored: 40 becomes 17.5, the real bound from the
  // script and not the 17 of the widget's range. The next edit, 1e-14 below -3, comes back as
  // exactly -3.
  Edit("n", 104, "40");
  EXPECT_EQ(StoredReal(n, "level"), 17.5);
  Edit("n", 104, "-3.00000000000001");
  EXPECT_EQ(StoredReal(n, "level"), -3.0);
  Edit("n", 104, "4.25");
  EXPECT_EQ(StoredReal(n, "level"), 4.25);
  Edit("n", 103, "1");
  EXPECT_EQ(StoredInteger(n, "kind"), 1);
  // An index one past the last choice shows the last one.
  Edit("n", 103, "3");
  EXPECT_NE(Pane("n").find("widget 103 kind 8 \"Kind\" = \"2\"\n"), std::string::npos);
  // Brings the popup back to an index that has a choice, so the edits that follow start from an
  // ordinary state.
  Edit("n", 103, "1");
  Edit("n", 105, "9");
  EXPECT_EQ(StoredInteger(n, "count"), 9);
  // A real is read through the widget's own real reading, whatever its
  // text: the host answers 0 for text that is no number.
  Edit("n", 101, "wide");
  EXPECT_EQ(StoredReal(n, "width"), 0.0);
  EXPECT_NE(Pane("n").find("widget 101 kind 3 \"Width\" = \"0\" real 0\n"), std::string::npos);
}

// Each real type goes to and from its widget as a real of its unit kind: a
// plain number, a length, an angle, an area, a volume.
TEST_F(PaneTest, RealsTravelWithTheUnitKindOfTheirType) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0,
                                         "\tclass Params:\n\t\tthis = Threadle.Node('Reals', linksObjects=False)\n"
                                         "\t\tplain = Threadle.OIPReal('Plain', 1.0)\n"
                                         "\t\tlen = Threadle.OIPCoord('Len', 5.0)\n"
                                         "\t\tturn = Threadle.OIPControl('Turn', Threadle.WidgetType.RealAngle, 30.0)\n"
                                         "\t\tarea = Threadle.OIPControl('Area', Threadle.WidgetType.RealArea, 2.0)\n"
                                         "\t\tvol = Threadle.OIPControl('Vol', Threadle.WidgetType.RealVolume, 7.0)\n"
                                         "\tdef RunNode(self):\n\t\tpass\n");
  // One listing serves the whole loop below, and a failing line prints it in full.
  const std::string pane = Pane("n");
  for (const char* line : {"widget 100 kind 3 \"Plain\" = \"1\" real 0\n", "widget 101 kind 7 \"Len\" = \"5\" real 1\n",
                           "widget 102 kind 20 \"Turn\" = \"30\" real 2\n", "widget 103 kind 21 \"Area\" = \"2\" real 3\n",
                           "widget 104 kind 22 \"Vol\" = \"7\" real 4\n"})
    EXPECT_NE(pane.find(line), std::string::npos) << line << pane;
  // The angle is stored as the number that was typed, 45.5, so nothing is converted between the
  // widget and the control.
  Edit("n", 102, "45.5");
  EXPECT_EQ(StoredReal(n, "turn"), 45.5);
}

// A widget value that keeps one text, as a scripted user's field.
class TextValue final : public Yardlow::Extension::IShapePaneValue {
 public:
  explicit TextValue(const char* text) : text(text) {}
  // Reads the leading integer of the text, so the "2.5" that the event test uses is choice 2, and
  // a text without a number is choice 0.
  int32_t GetSelectedChoice() override { return std::atoi(text.GetStdString().c_str()); }
  bool GetBool() override { return text.EqualNoCase(TXString("true")); }
  void SetBool(bool value) override { text = value ? "true" : "false"; }
  void GetText(TXString& out) override { out = text; }
  void SetText(const TXString& t) override { text = t; }
  void GetSliderText(TXString& out) override { out = text; }
  void SetSliderRange(int32_t&, int32_t&, int32_t&) override {}
  void SetSliderText(const TXString& t) override { text = t; }
  // Keeps the real for the test and then lets the interface's own version run, so that overriding
  // it here does not cut off what that version does.
  void SetSliderText(double v) override {
    slider = v;
    IShapePaneValue::SetSliderText(v);
  }
  void SetSliderPosition(double p) override { position = p; }
  TXString text;
  // Both start at -1, a value the test does not expect, so a setter that was not called shows up
  // in the comparison with 2.0.
  double slider = -1, position = -1;
};

// The value events answer for the type, wrapper-name and recalculation
// widgets and for every control widget, a button and a separator too (the
// press follows as a change), in both directions; the bound name widget is
// the host's, and ids past the controls are no one's.
TEST_F(PaneTest, ValueEventsAnswerForThePanesOwnWidgets) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, kPaneScript);
  // Builds the pane before the provider is called directly, so that the ids from 100 on stand for
  // this node's controls.
  Pane("n");
  auto* pane = ProviderOf<Yardlow::Extension::IProviderShapePane>("ThreadleNode", Yardlow::Extension::IID_IProviderShapePane);
  ASSERT_TRUE(pane);
  // The node is no wrapper, yet ids 6 and 8, the wrapper name and the recalculation box, are
  // answered too: the answer goes by the id and not by whether the widget is visible. The script's
  // seven controls take 100 to 106, which makes 107 the first id without an owner.
  const struct {
    uint32_t id;
    bool answer;
  } cases[] = {{5, true}, {6, true}, {8, true}, {4, false}, {1, false}, {99, false},
               {100, true}, {106, true}, {107, false}, {1000, false}};
  for (const auto& c : cases)
    for (const bool query : {true, false}) {
      TextValue value("2.5");
      Yardlow::Extension::ShapePaneWidgetEvent event;
      // True asks the pane for the value to show, false hands it the value the user entered. The
      // answer must be the same in both directions.
      event.query = query;
      event.object = n;
      event.value = &value;
      event.widgetID = c.id;
      // These calls go to the provider itself and not through a session command, so the test opens
      // the accessor context on its own.
      CNodeDataAccessorContext scope;
      EXPECT_EQ(pane->OnWidgetEvent(event), c.answer) << c.id << (query ? " shown" : " taken");
    }
  // The button's press still runs its method.
  EXPECT_EQ(Edit("n", 106, "x"), "pane n widget 106: changed, regenerated\n");
  // The loop above sent no event to widget 105, so nothing typed there can have changed the count.
  // The 7 comes from the button's method.
  EXPECT_EQ(StoredInteger(n, "count"), 7);
  // A slider is shown its value as a real through both value setters.
  TextValue level("");
  Yardlow::Extension::ShapePaneWidgetEvent show;
  show.query = true;
  show.object = n;
  show.value = &level;
  show.widgetID = 104;
  CNodeDataAccessorContext scope;
  EXPECT_TRUE(pane->OnWidgetEvent(show));
  // 2.0 is still the script's own value, because the loop left widget 104 alone. Both members must
  // hold it: the text setter and the position setter are separate calls.
  EXPECT_EQ(level.slider, 2.0);
  EXPECT_EQ(level.position, 2.0);
}

// A control of a kind outside the known ones gets a plain widget that shows
// nothing of it, and what is typed there does not reach the control.
TEST_F(PaneTest, AControlOfAnUnknownKindExchangesNoValue) {
  // 25 lies past the twenty-one types of the table in WidgetKindsFollowTheControlType, and the
  // widget falls back to kind 4.
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0,
                                         "\tclass Params:\n\t\tthis = Threadle.Node('Odd', linksObjects=False)\n"
                                         "\t\todd = Threadle.OIPControl('Odd', 25, 'x')\n"
                                         "\tdef RunNode(self):\n\t\tpass\n");
  EXPECT_NE(Pane("n").find("widget 100 kind 4 \"Odd\" = \"\"\n"), std::string::npos) << sessionOutput;
  // The whole record is kept as text and compared after the edit, so a change to any part of the
  // control would show and not just one to its value.
  const std::string stored = Param(n, "NodeDef_OIPControls");
  Edit("n", 100, "typed");
  EXPECT_EQ(Param(n, "NodeDef_OIPControls"), stored);
  CNodeDataAccessorContext scope;
  Data::CNodeDefinition definition(n);
  ASSERT_EQ(definition.GetControls().size(), 1u);
  EXPECT_EQ(definition.GetControls()[0].value.GetType(), 0);
}

// A name made up of digits alone gets an N in front and raises an alert. One letter is enough to
// leave the name as typed, so "1a" stays although it begins with a digit, while "0" becomes "N0".
TEST_F(PaneTest, ANameOfDigitsGetsTheDefaultLetter) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, kPaneScript);
  struct Case {
    const char* typed;
    const char* kept;
    bool alert;
  } cases[] = {{"123", "N123", true}, {"1a", "1a", false}, {"Size", "Size", false}, {"0", "N0", true}};
  // The "alerts" command lists the earlier alerts again, so the number seen after the previous
  // case has to be carried along. Over the four cases the count runs 1, 1, 1, 2.
  size_t alerts = 0;
  for (const auto& c : cases) {
    Edit("n", 4, c.typed);
    EXPECT_EQ(Param(n, "NodeName"), c.kept) << c.typed;
    sessionOutput.clear();
    Session("alerts");
    size_t now = 0;
    // Counts the matches: each round finds the next one at or after the position, and the step
    // moves past its first character so that it is not found twice. Reaching npos ends the loop.
    for (size_t at = 0; (at = sessionOutput.find("cannot be a number", at)) != std::string::npos; ++at) ++now;
    EXPECT_EQ(now, alerts + (c.alert ? 1 : 0)) << c.typed;
    alerts = now;
  }
}

// Same count, labels and names: a control whose type changed still makes
// the pane rebuild, and the widget of the old kind is hidden.
TEST_F(PaneTest, AControlThatChangedItsTypeHidesItsOldWidget) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, kOneReal);
  Pane("n");
  // The widget must be visible first, otherwise the last check would pass for one that was never
  // shown.
  ASSERT_TRUE(Shown(n, 100));
  TakeScript(n, kOneInteger);
  // The new script counts only once the node is recalculated; the Pane call after it then compares
  // the new controls with the widgets in place.
  Session("recalc n");
  Pane("n");
  EXPECT_FALSE(Shown(n, 100));
}

// Widgets live as long as the pane is active, and a change of the definition hides them instead of
// removing them. The test follows that state through five controls, three, five again and a
// deactivation, so the order of its steps matters.
TEST_F(PaneTest, AShrunkDefinitionHidesTheWidgetsPastIt) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, kFiveControls);
  Pane("n");
  EXPECT_TRUE(Shown(n, 103));
  // D and E, the fourth and fifth control, are the two that lose their place when the script
  // shrinks to three.
  EXPECT_TRUE(Shown(n, 104));
  TakeScript(n, kThreeControls);
  Session("recalc n");
  Pane("n");
  EXPECT_TRUE(Shown(n, 100));
  EXPECT_TRUE(Shown(n, 102));
  EXPECT_FALSE(Shown(n, 103));
  EXPECT_FALSE(Shown(n, 104));
  // The widgets stay until the pane is deactivated, and stay hidden.
  Pane("n");
  EXPECT_FALSE(Shown(n, 103));
  // Grown back before a deactivation, they are left hidden.
  TakeScript(n, kFiveControls);
  // All five controls exist again here, but the pane still works with the widgets it had hidden. D
  // and E come back after a deactivation, not by the recalculation.
  Session("recalc n");
  Pane("n");
  EXPECT_TRUE(Shown(n, 102));
  EXPECT_FALSE(Shown(n, 103));
  EXPECT_FALSE(Shown(n, 104));
  auto* pane = ProviderOf<Yardlow::Extension::IProviderShapePane>("ThreadleNode", Yardlow::Extension::IID_IProviderShapePane);
  ASSERT_TRUE(pane);
  pane->Deactivate();
  // Here the widget is gone and not merely hidden, which Shown could not tell apart. The provider
  // then reports changed widgets, so the host asks for a new set the next time the pane is shown.
  EXPECT_EQ(ListOf(n)->Find(103), nullptr);
  EXPECT_TRUE(pane->HasWidgetsChanged());
}

TEST_F(PaneTest, AButtonRunsItsMethodAndKeepsTheValuesItSets) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, kPaneScript);
  Pane("n");
  // The count must still be 1 here; otherwise the 7 at the end would not prove that the press ran
  // the method.
  EXPECT_EQ(StoredInteger(n, "count"), 1);
  EXPECT_EQ(Edit("n", 106, "x"), "pane n widget 106: changed, regenerated\n");
  // Pressing the button also regenerates the node. The value that Go set through the text '7' has
  // to survive that and be stored as an integer.
  EXPECT_EQ(StoredInteger(n, "count"), 7);
}

// Under a plan view turned by 30 degrees (host variable 93) the new wrapper
// is recorded and turned back about its place once; unturned, it is not
// turned at all. Its regeneration keeps it along the plan's axes either way.
TEST_F(PaneTest, AWrapperIsTurnedBackByThePlanViewsAngle) {
  // Filled by the first pass, which is why the angle 0 has to stand first in the list. The second
  // pass wraps a new pair at the same coordinates and must land at the same x.
  double unturnedX = 1e100;
  for (const double angle : {0.0, 30.0}) {
    SCOPED_TRACE(angle);
    gSDK->SetHostVariable(93, &angle);
    // The log also holds calls from before, so the check compares the growth of the count: none at
    // 0 degrees and one at 30.
    const size_t turns = host->Log().Count("ISDK::RotateObject");
    KDObjectHandle wrapper = nullptr;
    {
      CNodeDataAccessorContext scope;
      wrapper = WrapNumberAndBox();
    }
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(host->Log().Count("ISDK::RotateObject"), turns + (angle != 0 ? 1 : 0));
    TransformMatrix matrix{};
    JD_GetEntityMatrix(gHostCallBack, wrapper, &matrix);
    // This element is the sine part of the turn about the vertical axis. A wrapper left at 30
    // degrees would have 0.5 here, positive or negative, so near zero means it lies along the
    // plan's axes.
    EXPECT_NEAR(matrix.mat[0][1], 0, 1e-12);
    // Turned about its own place: it stays where the unturned one stood.
    if (angle == 0) unturnedX = matrix.mat[3][0];
    EXPECT_NEAR(matrix.mat[3][0], unturnedX, 1e-6);
  }
}

TEST_F(PaneTest, RunIsRefusedWhileAWrappersGroupIsEdited) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle box = PlaceNode("box", 4000, 0, "Rectangle.py");
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, box, 0));
  }
  // Runs the network once outside any group, by the Run button, widget 3. This shows that the
  // button works on this node, so the later refusal must come from the edited group.
  Pane("box");
  Edit("box", 3, "x");
  EXPECT_FALSE(Param(box, "LinkedObj").empty());  // the network ran
  // Edited as a wrapper's network: refused, with the alert.
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    wrapper = Controller::WrapNetwork(number, TXString("Frame"), TXString());
  }
  ASSERT_TRUE(wrapper);
  // The profile group of a wrapper holds the nodes it wraps. Entering it makes it the current
  // container, as when a user edits the wrapped network.
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, wrapper);
  ASSERT_TRUE(gSDK->EnterGroup(group));
  // Clears the result of the first run. If the field is still empty after the second press, the
  // network did not run again.
  YDFC::YDObjects::YDParametricObj(box).SetParamTextValue(TXString("LinkedObj"), TXString());
  Edit("box", 3, "x");
  EXPECT_TRUE(Param(box, "LinkedObj").empty());
  sessionOutput.clear();
  Session("alerts");
  EXPECT_NE(sessionOutput.find("cannot run while its wrapper"), std::string::npos) << sessionOutput;
}

// The label of a network node is a fixed text: it shows neither the script's node name 'Five' nor
// the test label "n".
TEST_F(PaneTest, ObjectLabels) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, kThreeControls);
  auto* pane = ProviderOf<Yardlow::Extension::IProviderShapePane>("ThreadleNode", Yardlow::Extension::IID_IProviderShapePane);
  ASSERT_TRUE(pane);
  TXString label;
  pane->GetObjectLabel(label, n);
  EXPECT_EQ(S(label), "Threadle Node");
}

// ---------------------------------------------------------------------------
// 2D object nodes: wrapper panes and handles.

namespace {

// The node reports its own X and Y as the control point, so a moved point has to come back as new
// values of these two controls. The point is planar: its third coordinate 5.0 does not appear in
// the listing, where AHandleDragMovesTheReportingNode expects (3,4,0).
const char* kCornerScript =
    "\tclass Params:\n\t\tthis = Threadle.Node('Corner', linksObjects=False)\n"
    "\t\tx = Threadle.OIPReal('X', 3.0)\n\t\ty = Threadle.OIPReal('Y', 4.0)\n"
    "\tdef RunNode(self):\n"
    "\t\tys.Thrdl_ControlPoint(self.Handle, self.Params.x.value, self.Params.y.value, 5.0, True)\n";

}  // namespace

class ObjectNodeTest : public PaneTest {
 protected:
  // A 2D object node wrapping one corner node that reports its point.
  void MakeObject(const char* label = "obj") {
    // Each call overwrites obj and corner with the newest pair. A test that makes several objects
    // reaches the earlier ones through their labels, and the inner node carries the object's label
    // with "corner" appended, so the labels do not clash.
    obj = PlaceObjectNode(label, std::string(label) + "corner", kCornerScript, corner);
    ASSERT_TRUE(obj);
    ASSERT_TRUE(IsWrapperNode(obj));
    // The corner node reports its point when it runs, so the object is recalculated once before a
    // test reads control points or lifted controls.
    Session(std::string("recalc ") + label);
  }
  double CornerValue(size_t index) {
    CNodeDataAccessorContext scope;
    // Reads the control by its place in the node's list: 0 is X and 1 is Y, as the script declares
    // them. An index past the end throws, and gtest reports that as a failure.
    return CNodeParam(corner).GetControls().at(index).value.GetAsReal();
  }
  KDObjectHandle corner = nullptr, obj = nullptr;
};

TEST_F(ObjectNodeTest, AHandleDragMovesTheReportingNode) {
  MakeObject();
  sessionOutput.clear();
  Session("control-points obj");
  EXPECT_EQ(sessionOutput, "control point 0 id 767 at (3,4,0)\n");
  // Moves the point listed as number 0 to x 10, y 12. The move is written into the controls of the
  // node that reported the point, not just into the object's record.
  Session("control-point obj 0 10 12");
  EXPECT_DOUBLE_EQ(CornerValue(0), 10);
  EXPECT_DOUBLE_EQ(CornerValue(1), 12);
  // The object was regenerated: its control point is where it was dropped.
  sessionOutput.clear();
  Session("control-points obj");
  EXPECT_EQ(sessionOutput, "control point 0 id 767 at (10,12,0)\n");
}

TEST_F(ObjectNodeTest, ARecordWithoutPlanarFlagsIsRewrittenBeforeTheMove) {
  MakeObject();
  int32_t cornerID = 0;
  {
    CNodeDataAccessorContext scope;
    cornerID = CNodeDataAccessorContext::GetNodeID(corner);
  }
  // A record with the coordinates but without the planar members. NodeID has to be the corner's
  // real id, because the move finds the node to change through it.
  const std::string old = "{\"data\": [{\"CPID\": 767, \"NodeID\": " + std::to_string(cornerID) +
                          ", \"CoordX\": 3, \"CoordY\": 4, \"CoordZ\": 5}]}";
  YDFC::YDObjects::YDParametricObj(obj).SetParamTextValue(TXString("__ControlPoints2D"), TXString(old.c_str()));
  auto* handles = ProviderOf<Yardlow::Extension::IProviderCursorHandles>("ThreadleObject2D",
                                                                         Yardlow::Extension::IID_IProviderCursorHandles);
  ASSERT_TRUE(handles);
  // The drag as the host reports it: grabbed (click 0), dropped (click 1).
  Session("tool-reset");
  // The message below carries just the object and the handle's id. The positions come from the
  // tool's points: the first is where the handle was grabbed, (3,4), the second where it was
  // dropped, (-6,2).
  Session("tool-point 3 4");
  Session("tool-point -6 2");
  Yardlow::Extension::CursorHandleMessage message;
  message.object = obj;
  message.clientID = 767;
  EXPECT_TRUE(handles->OnHandleRelease(message));
  // The regeneration wrote the point as planar before it was moved.
  CNodeDataAccessorContext scope;
  CNodeParamExecution view(obj);
  // Loads the object's record into the view's ControlPoints, which is keyed by the control point's
  // id. Both checks come before the lookup with at, which would throw for a missing id.
  ASSERT_TRUE(view.ReadControlPointsRecord());
  ASSERT_EQ(view.ControlPoints.count(767), 1u);
  EXPECT_TRUE(view.ControlPoints.at(767).is2DOnly);
  EXPECT_DOUBLE_EQ(CNodeParam(corner).GetControls().at(0).value.GetAsReal(), -6);
  EXPECT_DOUBLE_EQ(CNodeParam(corner).GetControls().at(1).value.GetAsReal(), 2);
}

TEST_F(ObjectNodeTest, HandlesOfAnObjectThatIsNoWrapperChangeNothing) {
  // Placed by the extension alone and given no network, so this object has the handles provider
  // but no node behind any handle.
  Session("place ThreadleObject2D 0 0 as plain");
  KDObjectHandle plain = Labelled("plain");
  auto* handles = ProviderOf<Yardlow::Extension::IProviderCursorHandles>("ThreadleObject2D",
                                                                         Yardlow::Extension::IID_IProviderCursorHandles);
  ASSERT_TRUE(handles);
  Yardlow::Extension::CursorHandleMessage message;
  message.object = plain;
  message.clientID = 767;
  // The calls below all answer true, so the unchanged record is what shows that they did nothing.
  const std::string before = Param(plain, "__ControlPoints2D");
  EXPECT_TRUE(handles->OnHandleRelease(message));
  EXPECT_TRUE(handles->OnHandleGrab(message));
  EXPECT_TRUE(handles->OnHandleTrack(message));
  EXPECT_TRUE(handles->Slot10());
  EXPECT_TRUE(handles->Slot16());
  EXPECT_EQ(Param(plain, "__ControlPoints2D"), before);
  // Network nodes and 3D object nodes have no handles provider.
  EXPECT_EQ(ProviderOf<Yardlow::Extension::IProviderCursorHandles>("ThreadleNode",
                                                                   Yardlow::Extension::IID_IProviderCursorHandles),
            nullptr);
  EXPECT_EQ(ProviderOf<Yardlow::Extension::IProviderCursorHandles>("ThreadleObject3D",
                                                                   Yardlow::Extension::IID_IProviderCursorHandles),
            nullptr);
  // Only network nodes have the align-object provider.
  EXPECT_NE(ProviderOf<Yardlow::Extension::IProviderAlignObject>("ThreadleNode",
                                                                 Yardlow::Extension::IID_IProviderAlignObject),
            nullptr);
  for (const char* kind : {"ThreadleObject2D", "ThreadleObject3D"})
    EXPECT_EQ(ProviderOf<Yardlow::Extension::IProviderAlignObject>(kind, Yardlow::Extension::IID_IProviderAlignObject),
              nullptr)
        << kind;
  // A provider is made once per extension: a second request answers the
  // same object with a reference of its own.
  auto& extensions = ydhost::Extensions::Of(*host);
  ydhost::Extensions::Entry* entry = extensions.FindByName(IID_ExtensionKindParametric, u"ThreadleObject2D");
  ASSERT_TRUE(entry && entry->extension);
  Yardlow::Extension::IEventSink* first = entry->extension->GetEventSink(Yardlow::Extension::IID_IProviderSpecialGroups);
  ASSERT_TRUE(first);
  // AddRef returns the count after its own increment. With n references after the first request,
  // held is n + 1 and the Release goes back to n. The second request makes it n + 1, and the next
  // AddRef answers n + 2, which is held + 1. A provider that came without a reference of its own
  // would answer just held.
  const uint32_t held = first->AddRef();
  first->Release();
  Yardlow::Extension::IEventSink* second = entry->extension->GetEventSink(Yardlow::Extension::IID_IProviderSpecialGroups);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->AddRef(), held + 1);
  // Three references are open at this point: one from each request and the AddRef above. The three
  // Release calls return them and leave the provider to the extension.
  second->Release();
  second->Release();
  first->Release();
}

TEST_F(ObjectNodeTest, AWrapperPaneShowsItsNameAndRecalcBox) {
  MakeObject();
  // The wrapper line shows the NodeName parameter, so the name is set before the pane is listed.
  YDFC::YDObjects::YDParametricObj(obj).SetParamTextValue(TXString("NodeName"), TXString("Frame"));
  const std::string pane = Pane("obj");
  EXPECT_NE(pane.find("widget 6 kind 14 \"Wrapper\" = \"Frame\"\n"), std::string::npos) << pane;
  EXPECT_NE(pane.find("widget 8 kind 2 \"Reset on Move\" = \"true\"\n"), std::string::npos) << pane;
  EXPECT_NE(pane.find("widget 9 kind 12 \"Update Chart\"\n"), std::string::npos) << pane;
  // The blank after the number belongs to the search text. Without it "widget 10" would match the
  // control "widget 100", and the next check's "widget 1" would match most of the listing.
  EXPECT_EQ(pane.find("widget 10 "), std::string::npos) << pane;  // no chart
  EXPECT_EQ(pane.find("widget 1 "), std::string::npos) << pane;
  // The lifted controls, not in a group.
  EXPECT_NE(pane.find("widget 100 kind 3 \"Corner X\" = \"3\" real 0\n"), std::string::npos) << pane;
  EXPECT_EQ(ListOf(obj)->Find(100)->record.level, 0);
  // The box spreads to every selected wrapper.
  MakeObject("other");
  MakeObject("third");
  // "other" is selected and "third" is not, so the three checks after the edit separate the edited
  // object, a selected one and an untouched one. Their boxes start as true, as the listing above
  // shows for the first.
  gSDK->SetObjectSelected(Labelled("other"), true);
  Edit("obj", 8, "false");
  EXPECT_FALSE(YDFC::YDObjects::YDParametricObj(Labelled("obj")).GetParamBool(TXString("DoRecalc")));
  EXPECT_FALSE(YDFC::YDObjects::YDParametricObj(Labelled("other")).GetParamBool(TXString("DoRecalc")));
  EXPECT_TRUE(YDFC::YDObjects::YDParametricObj(Labelled("third")).GetParamBool(TXString("DoRecalc")));
  auto* pane2 = ProviderOf<Yardlow::Extension::IProviderShapePane>("ThreadleObject2D",
                                                                   Yardlow::Extension::IID_IProviderShapePane);
  // obj now means the object labelled "third", the last one made. Its stored label is returned as
  // it is, whereas a network node answers a fixed text.
  YDFC::YDObjects::YDParametricObj(obj).SetParamTextValue(TXString("__ObjectLabel"), TXString("Frame 1"));
  TXString label;
  pane2->GetObjectLabel(label, obj);
  EXPECT_EQ(S(label), "Frame 1");
}

TEST_F(ObjectNodeTest, ChartSettingsEditTheFirstChartNodesRecord) {
  MakeObject();
  KDObjectHandle chart = PlaceNode("chart", 8000, 0, "Print.py");
  // The node's type makes it a chart node, not its script, so the ordinary print node serves once
  // its NodeType is replaced.
  YDFC::YDObjects::YDParametricObj(chart).SetParamTextValue(TXString("NodeType"), TXString("Pie Chart"));
  // Moves the chart node into the object's own network, where the pane looks for the chart to
  // edit. NumCharts is set by hand afterwards, as no run has counted it, and with it the settings
  // button, widget 10, appears.
  JD_AddObjectToContainer(gHostCallBack, chart, JD_GetCustomObjectProfileGroup(gHostCallBack, obj));
  YDFC::YDObjects::YDParametricObj(obj).SetParamLong(TXString("NumCharts"), 1);
  const std::string pane = Pane("obj");
  ASSERT_NE(pane.find("widget 10 kind 12 \"Chart Settings\"\n"), std::string::npos) << pane;
  // The answers are laid down before the button is pressed, because the dialog opens and closes
  // inside the Edit call. A cancelled dialog leaves the record empty and does not store the
  // defaults.
  Session("dialog-script cancel");
  Edit("obj", 10, "x");
  EXPECT_EQ(Param(chart, "NodeChartData"), "");
  // Item 7 of the dialog is the title and item 12 the depth. The chart type is not touched here,
  // so the "Pie" found below is derived from the node type "Pie Chart".
  Session("dialog-script set 7 Shares; set 12 250; ok");
  Edit("obj", 10, "x");
  CNodeDataAccessorContext scope;
  NodeChartData record;
  ASSERT_TRUE(CNodeParam(chart).ReadChartData(record, true));
  EXPECT_EQ(S(record.title), "Shares");
  EXPECT_EQ(S(record.chartType), "Pie");
  EXPECT_DOUBLE_EQ(record.depth, 250);
  // The pane opens the dialog with the help identifier of the node objects.
  EXPECT_EQ(ydhost::ToUtf8(ydhost::UIModel::Of(*host).Last()->context), "conceptual help id");
}

TEST_F(ObjectNodeTest, EditingTheSpecialGroupOpensTheNetwork) {
  MakeObject();
  auto* groups = ProviderOf<IProviderSpecialGroups>("ThreadleObject2D", Yardlow::Extension::IID_IProviderSpecialGroups);
  ASSERT_TRUE(groups);
  // The texts come from the provider's grouped hooks, a class beside the
  // interface.
  auto* hooks = dynamic_cast<Yardlow::Extension::ISpecialGroupsHooks*>(groups);
  ASSERT_TRUE(hooks);
  // Starts with a text on purpose, and the same variable serves for every query. A hook that has
  // nothing to say must empty it: after "Path", the group kind Other has to answer "" and not
  // leave the old text.
  TXString text("stale");
  hooks->GetExitText(0, text);
  EXPECT_EQ(S(text), "Exit Network Editing");
  hooks->GetGroupText(IProviderSpecialGroups::GroupKind::Path, 2, text);
  EXPECT_EQ(S(text), "Path");
  hooks->GetGroupText(IProviderSpecialGroups::GroupKind::Other, 0, text);
  EXPECT_EQ(S(text), "");
  hooks->GetGroupText(IProviderSpecialGroups::GroupKind::Profile, 3, text);
  EXPECT_EQ(S(text), "");
  hooks->GetChooseComponentText(IProviderSpecialGroups::GroupKind::Profile, true, text);
  EXPECT_EQ(S(text), "Edits the network the object wraps.");
  // The yes/no queries around the edit: the host may edit in place and leave
  // without asking; it neither asks before leaving nor sees a change.
  EXPECT_TRUE(groups->CanEditPath());
  EXPECT_TRUE(groups->CanExitGroup());
  EXPECT_FALSE(groups->AsksBeforeExit());
  EXPECT_FALSE(groups->HasGroupChanged());
  EXPECT_FALSE(groups->KeepsGroupSelection());
  EXPECT_TRUE(groups->ResetsOnExit());
  sessionOutput.clear();
  Session("edit-special-group obj");
  EXPECT_EQ(sessionOutput, "the object's provider took the edit\n");
  sessionOutput.clear();
  Session("edit-group");
  EXPECT_NE(sessionOutput.find("editing group"), std::string::npos) << sessionOutput;
  // The provider did more than take the command: the group that holds the wrapped network is now
  // the container being edited.
  EXPECT_EQ(gSDK->GetCurrentContainer(), JD_GetCustomObjectProfileGroup(gHostCallBack, obj));
}

// ---------------------------------------------------------------------------
// The chart configuration record.

class ChartRecordTest : public ThreadleHostTest {
 protected:
  void SetUp() override {
    // The base sets up the host, which the session command after it needs.
    ThreadleHostTest::SetUp();
    Session("place ThreadleNode 0 0 as chart");
    chart = Labelled("chart");
  }
  // Writes the text into the record as it stands, so a test can store what WriteChartData returned
  // as well as malformed or odd records.
  void Store(const std::string& text) {
    YDFC::YDObjects::YDParametricObj(chart).SetParamTextValue(TXString("NodeChartData"), TXString(text.c_str()));
  }
  KDObjectHandle chart = nullptr;
};

// WriteChartData returns text and does not store it, so each round goes through Store before it is
// read back. The flag picks the part: true for the settings, false for the sizes, colours and
// data. Each read fills a fresh record, which makes visible what that part leaves alone.
TEST_F(ChartRecordTest, FullAndDataPartRoundTrips) {
  CNodeDataAccessorContext scope;
  CNodeParam node(chart);
  NodeChartData r;
  r.chartType = TXString("Line");
  // Quotes and a line break test the escaping on the way into JSON and back.
  r.title = TXString("Sales \"Q1\"\n");
  r.chartDim = TXString("3D");
  r.chartDimIndex = 1;
  r.layout = TXString("Lines");
  r.layoutIndex = 2;
  // Larger than 16 bits can hold. It comes back whole, while the layout index is cut to its low 16
  // bits, as StoredValuesReadLeniently shows.
  r.TitleTextStyle = 70000;
  r.DataLabelsTextStyleName = TXString("Small");
  r.InnerObjectsLineStyle = -2;
  r.GridLinesLineWeight = 14;
  r.showTitle = false;
  r.showAxes = true;
  r.positionTitle = TXString("Top");
  r.axisNameY = TXString("EUR");
  r.depth = 12.5;
  r.width = 300;
  r.height = 200;
  r.marginTop = 1;
  r.marginRight = -2.5;
  r.CenterPt[0] = 4;
  r.CenterPt[2] = -1;
  r.Colors = {CRGBColor(255, 0, 128), CRGBColor(1, 2, 3)};
  r.Series = {TXString("North"), TXString("South")};
  // The second row has a category but no values. It must come back as a row of its own, so that
  // the rows keep their positions.
  r.Dataset = {{TXString("Jan"), {1.5, 2}}, {TXString("Feb"), {}}};
  Store(S(node.WriteChartData(r, true)));
  NodeChartData full;
  ASSERT_TRUE(node.ReadChartData(full, true));
  EXPECT_EQ(S(full.chartType), "Line");
  EXPECT_EQ(S(full.title), "Sales \"Q1\"\n");
  EXPECT_EQ(full.chartDimIndex, 1);
  EXPECT_EQ(full.layoutIndex, 2);
  EXPECT_EQ(full.TitleTextStyle, 70000);
  EXPECT_EQ(S(full.DataLabelsTextStyleName), "Small");
  EXPECT_EQ(full.GridLinesLineWeight, 14);
  EXPECT_FALSE(full.showTitle);
  EXPECT_TRUE(full.showAxes);
  // The test leaves this flag unset. A flag missing from the text would read as true, so false
  // here shows that unset flags are written too.
  EXPECT_FALSE(full.showGridlines);
  EXPECT_EQ(S(full.axisNameY), "EUR");
  EXPECT_DOUBLE_EQ(full.depth, 12.5);
  EXPECT_EQ(S(full.positionTitle), "");  // position texts are not read
  EXPECT_EQ(full.width, 0);               // nor is the data part
  EXPECT_TRUE(full.Colors.empty());
  // The data part round trip.
  Store(S(node.WriteChartData(r, false)));
  NodeChartData data;
  ASSERT_TRUE(node.ReadChartData(data, false));
  EXPECT_DOUBLE_EQ(data.width, 300);
  EXPECT_DOUBLE_EQ(data.height, 200);
  EXPECT_DOUBLE_EQ(data.marginTop, 1);
  EXPECT_DOUBLE_EQ(data.marginRight, -2.5);
  EXPECT_DOUBLE_EQ(data.CenterPt[0], 4);
  EXPECT_DOUBLE_EQ(data.CenterPt[2], -1);
  ASSERT_EQ(data.Colors.size(), 2u);
  // Components are widened to 16 bits in the text, 128 to 32896 and 255 to 65535, and must narrow
  // to the same 8-bit values on the way back.
  EXPECT_TRUE(data.Colors[0] == CRGBColor(255, 0, 128));
  EXPECT_TRUE(data.Colors[1] == CRGBColor(1, 2, 3));
  ASSERT_EQ(data.Series.GetSize(), 2u);
  EXPECT_EQ(S(data.Series.GetAt(1)), "South");
  ASSERT_EQ(data.Dataset.size(), 2u);
  EXPECT_EQ(S(data.Dataset[0].category), "Jan");
  EXPECT_EQ(data.Dataset[0].values, (std::vector<double>{1.5, 2}));
  EXPECT_TRUE(data.Dataset[1].values.empty());
  // Members in their order, as CPython reads them; colours as 16-bit host
  // components.
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin)['data'][0]; "
                          "print(list(d)[:3], d['Colors'][0], d['Series'][1])\"",
                          S(node.WriteChartData(r, false))),
            "['width', 'height', 'marginTop'] {'R': 65535, 'G': 0, 'B': 32896} {'Serie 1': 'South'}\n");
  // The settings part begins with the node's id. The test sets none in r, so the number above zero
  // comes from the node when the text is written.
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin)['data'][0]; "
                          "print(list(d)[:4], list(d)[-12:-10], d['nodeID'] > 0)\"",
                          S(node.WriteChartData(r, true))),
            "['nodeID', 'chartType', 'chartDim', 'chartDimIndex'] ['axisNameX', 'axisNameY'] True\n");
}

// JSON has no NaN or infinity: such a value is written as 0, so the text
// stays JSON that a strict reader takes, the record reads back whole and a
// data row keeps its other values in their places.
TEST_F(ChartRecordTest, NonFiniteRealsAreWrittenAsZero) {
  CNodeDataAccessorContext scope;
  CNodeParam node(chart);
  NodeChartData r;
  r.width = std::numeric_limits<double>::infinity();
  r.height = 200;
  r.CenterPt[1] = std::numeric_limits<double>::quiet_NaN();
  r.Series = {TXString("North")};
  r.Dataset = {{TXString("Jan"), {1.5, std::numeric_limits<double>::quiet_NaN(), 3}}};
  const std::string text = S(node.WriteChartData(r, false));
  // Python's reader takes NaN and Infinity by default; the parse_constant hook makes it raise on
  // them instead. The printed 0.0 also shows that the replacement is written as a real and not as
  // the integer 0.
  EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import json,sys\n"
                          "def no(c): raise ValueError(c)\n"
                          "d=json.loads(sys.stdin.read(), parse_constant=no)['data'][0]\n"
                          "print(d['width'], d['CenterPt']['y'], d['Dataset'][0]['values'])\"",
                          text),
            "0.0 0.0 [1.5, 0.0, 3.0]\n");
  Store(text);
  NodeChartData back;
  ASSERT_TRUE(node.ReadChartData(back, false));
  EXPECT_EQ(back.width, 0);
  EXPECT_DOUBLE_EQ(back.height, 200);
  EXPECT_EQ(back.CenterPt[1], 0);
  ASSERT_EQ(back.Series.GetSize(), 1u);
  EXPECT_EQ(S(back.Series.GetAt(0)), "North");
  ASSERT_EQ(back.Dataset.size(), 1u);
  // The NaN stood in the middle, so dropping it would have moved 3 into the second place.
  EXPECT_EQ(back.Dataset[0].values, (std::vector<double>{1.5, 0, 3}));
}

TEST_F(ChartRecordTest, StoredValuesReadLeniently) {
  CNodeDataAccessorContext scope;
  CNodeParam node(chart);
  // A depth has to be a positive number. Zero, a negative value, 1e-14, which counts as zero, and
  // a text all give the default 10000, while 12.5 is taken as stored.
  struct DepthCase {
    const char* stored;
    double depth;
  } depths[] = {{"0", 10000}, {"-5", 10000}, {"1e-14", 10000}, {"12.5", 12.5}, {"\"deep\"", 10000}};
  for (const auto& c : depths) {
    Store(std::string("{\"data\": [{\"depth\": ") + c.stored + "}]}");
    NodeChartData r;
    ASSERT_TRUE(node.ReadChartData(r, true));
    EXPECT_DOUBLE_EQ(r.depth, c.depth) << c.stored;
    EXPECT_TRUE(r.showTitle);  // a missing flag reads as true
  }
  Store("{\"data\": [{\"Colors\": [{\"R\": 200, \"G\": 65535, \"B\": 1e300}], \"layoutIndex\": 70000, "
        "\"chartDimIndex\": -1.7, \"nodeID\": 3e10, \"Series\": [{\"Serie 0\": \"A\"}, {\"Serie 0\": \"B\"}, 7]}]}");
  NodeChartData r;
  ASSERT_TRUE(node.ReadChartData(r, false));
  ASSERT_EQ(r.Colors.size(), 1u);
  // A component of 200 is taken as it is, 65535 becomes 255, and 1e300, which fits no integer
  // type, reads as 0.
  EXPECT_EQ(r.Colors[0].GetRed(), 200);
  EXPECT_EQ(r.Colors[0].GetGreen(), 255);
  EXPECT_EQ(r.Colors[0].GetBlue(), 0);
  EXPECT_EQ(r.nodeID, -64771072);  // the low 32 bits of 30000000000
  // Every element of the list yields an entry, even the bare 7, so later names keep their
  // positions. An entry gets its text only when its key carries its own position: the second
  // element says "Serie 0" where "Serie 1" is expected and stays empty.
  ASSERT_EQ(r.Series.GetSize(), 3u);
  EXPECT_EQ(S(r.Series[0]), "A");
  EXPECT_EQ(S(r.Series[1]), "");  // its key names another position
  EXPECT_EQ(S(r.Series[2]), "");
  NodeChartData f;
  // Reads the same stored text again as the settings part, which is where the layout and dimension
  // indexes belong.
  ASSERT_TRUE(node.ReadChartData(f, true));
  EXPECT_EQ(f.layoutIndex, 4464);    // the low 16 bits of 70000
  EXPECT_EQ(f.chartDimIndex, -1);    // cut toward zero
  // An element that is no object reads as one without members: the
  // scalars before it take their defaults.
  Store("{\"data\": [{\"depth\": 5, \"title\": \"T\", \"showTitle\": false, \"layoutIndex\": 3}, 7]}");
  NodeChartData reset;
  ASSERT_TRUE(node.ReadChartData(reset, true));
  EXPECT_DOUBLE_EQ(reset.depth, 10000);
  EXPECT_EQ(S(reset.title), "");
  EXPECT_TRUE(reset.showTitle);
  EXPECT_EQ(reset.layoutIndex, 0);
  // Two elements: the second's scalars, both elements' list entries.
  Store("{\"data\": [{\"width\": 1, \"Series\": [{\"Serie 0\": \"A\"}]}, {\"width\": 2, \"Series\": [{\"Serie 0\": \"B\"}]}]}");
  NodeChartData two;
  ASSERT_TRUE(node.ReadChartData(two, false));
  EXPECT_DOUBLE_EQ(two.width, 2);
  // Positions in the keys count within one element, so the second element's "Serie 0" is valid
  // although its name becomes entry 1 of the joined list.
  ASSERT_EQ(two.Series.GetSize(), 2u);
  EXPECT_EQ(S(two.Series[1]), "B");
}

// False means that no record could be read, but the record passed in still gets its settings from
// the node type. The data part is left alone, so a width of 55 set beforehand stays.
TEST_F(ChartRecordTest, AnEmptyRecordTakesTheDefaultsOfItsNodeType) {
  CNodeDataAccessorContext scope;
  YDFC::YDObjects::YDParametricObj(chart).SetParamTextValue(TXString("NodeType"), TXString("Bar Chart"));
  CNodeParam node(chart);
  NodeChartData r;
  r.width = 55;
  EXPECT_FALSE(node.ReadChartData(r, true));
  EXPECT_EQ(S(r.chartType), "Bar");
  EXPECT_EQ(S(r.title), "Bar Chart");
  EXPECT_EQ(S(r.layout), "Clustered Bars");
  EXPECT_EQ(S(r.chartDim), "2D");
  EXPECT_EQ(S(r.TitleTextStyleName), "<Document Default>");
  EXPECT_EQ(r.InnerObjectsLineStyle, -2);
  EXPECT_EQ(r.GridLinesLineWeight, 7);
  EXPECT_EQ(r.GridLinesLineStyleDashIndex, 2);
  EXPECT_TRUE(r.showDataLabels);
  EXPECT_DOUBLE_EQ(r.depth, 10000);
  EXPECT_DOUBLE_EQ(r.width, 55);  // kept
  EXPECT_EQ(r.nodeID, node.GetNodeID());
  // The word "Chart" is cut from the end of the type, with or without a blank and in either case,
  // unless nothing would remain: "PieChart" gives "Pie" and "line chart" gives "line". The default
  // title is stricter about case, so "line chart" gets none, and neither does "Gantt".
  struct TypeCase {
    const char* nodeType;
    const char* chartType;
    const char* title;
  } types[] = {{"Chart", "Chart", ""}, {"PieChart", "Pie", "Pie Chart"}, {"Pie Chart", "Pie", "Pie Chart"},
               {"line chart", "line", ""}, {"Gantt", "Gantt", ""}};
  for (const auto& c : types) {
    YDFC::YDObjects::YDParametricObj(chart).SetParamTextValue(TXString("NodeType"), TXString(c.nodeType));
    NodeChartData d;
    EXPECT_FALSE(CNodeParam(chart).ReadChartData(d, true));
    EXPECT_EQ(S(d.chartType), c.chartType) << c.nodeType;
    EXPECT_EQ(S(d.title), c.title) << c.nodeType;
  }
  // Text that does not parse is answered like an empty record, with false.
  Store("not json");
  NodeChartData bad;
  EXPECT_FALSE(CNodeParam(chart).ReadChartData(bad, false));
}

// ---------------------------------------------------------------------------
// Text styles by reference.

namespace {

// The document's text styles, in this order (the ones made before go); a
// resource of another type of a style's name stays out of the list.
void DocumentStyles(ydhost::Document& doc, std::initializer_list<const char16_t*> names = {u"Titles", u"Notes"}) {
  // Removes the styles that earlier calls made under these names, so that the new ones stand in
  // the order given. A further style name used by a test has to be added to this list.
  for (const char* old : {"Titles", "Extra", "Notes"})
    if (KDObjectHandle h = gSDK->GetNamedObject(TXString(old))) gSDK->DeleteObject(h, false);
  for (const char16_t* n : names) doc.NewResource(109, n);
  doc.NewResource(3, u"Not a style");
}

}  // namespace

TEST_F(PaneTest, TextStylesByNameAndPosition) {
  DocumentStyles(host->Doc());
  // Two fixed entries come first and the document's styles after them, so style number i of the
  // document, counted from 0, is at position i + 2. Titles is at 2 and Notes at 3.
  TXStringArray names;
  GetTextStyleNames(names);
  ASSERT_EQ(names.GetSize(), 4u);
  EXPECT_EQ(S(names[0]), "<Document Default>");
  EXPECT_EQ(S(names[1]), "<Unstyled>");
  EXPECT_EQ(S(names[2]), "Titles");
  EXPECT_EQ(S(names[3]), "Notes");
  EXPECT_EQ(GetTextStyleNumber(TXString("<document DEFAULT>")), -1);
  EXPECT_EQ(GetTextStyleNumber(TXString("<unstyled>")), -2);
  // An unknown name counts as the document default, -1, the same as a position outside the list
  // such as 4 or -1.
  EXPECT_EQ(GetTextStyleNumber(TXString("Nothing")), -1);
  EXPECT_EQ(GetTextStyleNumberAt(1), -2);
  EXPECT_EQ(GetTextStyleNumberAt(4), -1);
  EXPECT_EQ(GetTextStyleNumberAt(-1), -1);
  EXPECT_EQ(GetTextStyleNumberAt(0), -1);
  // A style answers its document index, by name (case ignored) and by
  // position.
  KDObjectHandle notes = gSDK->GetNamedObject(TXString("Notes"));
  ASSERT_NE(notes, nullptr);
  const int32_t index = gSDK->GetObjectInternalIndex(notes);
  // The index has to differ from -1, or the comparisons below could pass on the answer for an
  // unknown style.
  EXPECT_NE(index, -1);
  EXPECT_EQ(GetTextStyleNumber(TXString("notes")), index);
  EXPECT_EQ(GetTextStyleNumberAt(3), index);
  EXPECT_EQ(GetTextStyleNumberAt(2), gSDK->GetObjectInternalIndex(gSDK->GetNamedObject(TXString("Titles"))));
  // A length of zero, or one as small as 1e-14, turns into 10000. Negative lengths are passed on,
  // unlike the stored chart depth, where -5 falls back to the default.
  EXPECT_DOUBLE_EQ(LengthToMillimetres(0), 10000);
  EXPECT_DOUBLE_EQ(LengthToMillimetres(1e-14), 10000);
  EXPECT_DOUBLE_EQ(LengthToMillimetres(100), 100);
  EXPECT_DOUBLE_EQ(LengthToMillimetres(-2.5), -2.5);
  // Lengths in the document's units: an inch document's 2 is 50.8 mm; a host
  // that answers no usable number of units per inch counts as millimetres.
  const struct {
    double unitsPerInch, length, millimetres;
  } units[] = {{1.0, 2, 50.8},   {10.0, 10, 25.4},  {0.0, 100, 100},
               {-10.0, 100, 100}, {std::numeric_limits<double>::infinity(), 100, 100},
               {std::numeric_limits<double>::quiet_NaN(), 100, 100}};
  for (const auto& u : units) {
    ASSERT_TRUE(gSDK->SetHostVariable(152, &u.unitsPerInch));
    EXPECT_DOUBLE_EQ(LengthToMillimetres(u.length), u.millimetres) << u.unitsPerInch;
    EXPECT_DOUBLE_EQ(LengthToMillimetres(0), 10000) << u.unitsPerInch;
  }
  // Puts the host back to millimetres, 25.4 units to the inch, after the last unusable setting.
  const double millimetres = 25.4;
  gSDK->SetHostVariable(152, &millimetres);
}

TEST_F(PaneTest, AStylePopupListsTheFixedChoicesAndTheStyles) {
  DocumentStyles(host->Doc());
  KDObjectHandle n = PlaceNodeWithScript(
      "n", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Styled', linksObjects=False)\n"
      "\t\tstyle = Threadle.OIPControl('Style', Threadle.WidgetType.PopupTextStyleRefs, 9)\n"
      "\tdef RunNode(self):\n\t\tpass\n");
  const std::string pane = Pane("n");
  // The stored index 9 is past the end: the last entry shows.
  EXPECT_NE(pane.find("widget 100 kind 8 \"Style\" = \"3\"\n"), std::string::npos) << pane;
  auto* popup = dynamic_cast<ydhost::WidgetPopupData*>(ListOf(n)->Find(100)->data.get());
  ASSERT_TRUE(popup);
  ASSERT_EQ(popup->choices.size(), 4u);
  EXPECT_EQ(ydhost::ToUtf8(popup->choices[0].second), "<Document Default>");
  EXPECT_EQ(ydhost::ToUtf8(popup->choices[3].first), "3");
  EXPECT_EQ(ydhost::ToUtf8(popup->choices[3].second), "Notes");
  // The index counts the two fixed entries as well, so 2 stands for Titles, the first style of the
  // document.
  Edit("n", 100, "2");
  EXPECT_EQ(StoredInteger(n, "style"), 2);
}

// On a reload the chosen style stays chosen: unchanged when nothing was
// added, one place on when a style came in before it.
TEST_F(PaneTest, AReloadedStylePopupKeepsTheChosenStyle) {
  DocumentStyles(host->Doc());
  KDObjectHandle n = PlaceNodeWithScript(
      "n", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Styled', linksObjects=False)\n"
      "\t\tstyle = Threadle.OIPControl('Style', Threadle.WidgetType.PopupTextStyleRefs, 3)\n"
      "\tdef RunNode(self):\n\t\tpass\n");
  // The list has to be filled once while index 3 still means Notes; a reload can then find out
  // which style had been chosen.
  Pane("n");
  ASSERT_EQ(StoredInteger(n, "style"), 3);
  auto* pane = ProviderOf<Yardlow::Extension::IProviderShapePane>("ThreadleNode", Yardlow::Extension::IID_IProviderShapePane);
  ASSERT_TRUE(pane);
  // The order of the two cases matters: the second moves the stored index to 4, and the first
  // needs it at 3. DocumentStyles deletes and makes the styles anew, so Notes is a different
  // resource in each pass, and Extra, placed before it, pushes it one position on.
  const struct {
    std::initializer_list<const char16_t*> styles;
    int64_t index;
  } reloads[] = {{{u"Titles", u"Notes"}, 3}, {{u"Titles", u"Extra", u"Notes"}, 4}};
  for (const auto& r : reloads) {
    DocumentStyles(host->Doc(), r.styles);
    // Asks for new widgets. The stored index is adjusted by the time the next Pane call has listed
    // them, so it is read after that.
    pane->ResetWidgets();
    Pane("n");
    EXPECT_EQ(StoredInteger(n, "style"), r.index) << r.styles.size();
  }
}

TEST_F(ObjectNodeTest, RenamingAnObjectNodeKeepsAtMost32Characters) {
  MakeObject();
  // The menu command works on the selection, so the object under test must be the one selected
  // node.
  gSDK->DeselectAllObjects();
  gSDK->SetObjectSelected(obj, true);
  // Finds the command in the listing by its name in brackets, then goes back to the "menu item "
  // before it and takes the number that follows those ten characters, so a change in the menu's
  // order does no harm. The dialog's answers are set before the command runs, since the dialog
  // opens inside it.
  auto rename = [&](const std::string& steps) {
    sessionOutput.clear();
    Session("context-menu obj");
    const size_t at = sessionOutput.find("(RenameThreadleObject)");
    ASSERT_NE(at, std::string::npos) << sessionOutput;
    const size_t item = sessionOutput.rfind("menu item ", at);
    const std::string index = sessionOutput.substr(item + 10, sessionOutput.find(' ', item + 10) - item - 10);
    Session("dialog-script for RenameThreadleObject " + steps);
    Session("context-menu obj " + index);
  };
  rename("set 5 Gate; ok");
  EXPECT_EQ(Param(obj, "__ObjectLabel"), "Gate");
  // The dialog keeps its place and size under the tag "SizeAndPosition".
  TXString width;
  EXPECT_TRUE(gSDK->GetSavedSetting(TXString("SizeAndPosition/Rename"), TXString("width"), width));
  rename("set 5 Other; cancel");
  EXPECT_EQ(Param(obj, "__ObjectLabel"), "Gate");
  // Eight characters over the limit: the label is cut to its first 32 and an alert says so,
  // instead of the name being refused.
  const std::string longName(40, 'x');
  rename("set 5 " + longName + "; ok");
  EXPECT_EQ(Param(obj, "__ObjectLabel"), std::string(32, 'x'));
  sessionOutput.clear();
  Session("alerts");
  EXPECT_NE(sessionOutput.find("at most 32 characters"), std::string::npos) << sessionOutput;
  // Exactly 32 characters are kept without a word.
  const std::string before = sessionOutput;
  rename("set 5 " + std::string(32, 'y') + "; ok");
  EXPECT_EQ(Param(obj, "__ObjectLabel"), std::string(32, 'y'));
  sessionOutput.clear();
  Session("alerts");
  EXPECT_EQ(sessionOutput, before);
}

TEST_F(PaneTest, AWrapperBecomesAnObjectNodeAndBack) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle box = PlaceNode("box", 4000, 0, "Rectangle.py");
  YDFC::YDObjects::YDParametricObj(number).SetParamTextValue(TXString("NodeName"), TXString("Size"));
  YDFC::YDObjects::YDParametricObj(box).SetParamTextValue(TXString("NodeName"), TXString("Box"));
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, box, 0));
    wrapper = Controller::WrapNetwork(number, TXString("Frame"), TXString());
  }
  ASSERT_TRUE(wrapper);
  // Registers the handle under a name, since the session commands address objects by name and the
  // wrapper was made by the controller and not by a place command.
  ydhost::Extensions::Of(*host).named["frame"] = wrapper;
  gSDK->DeselectAllObjects();
  gSDK->SetObjectSelected(wrapper, true);
  // Looks the menu number up anew at every call, because the entries depend on what the object is
  // at that moment: a wrapper offers the conversion one way, an object node the other.
  auto choose = [&](const std::string& command) {
    sessionOutput.clear();
    Session("context-menu frame");
    const size_t at = sessionOutput.find("(" + command + ")");
    ASSERT_NE(at, std::string::npos) << sessionOutput;
    const size_t item = sessionOutput.rfind("menu item ", at);
    Session("context-menu frame " + sessionOutput.substr(item + 10, sessionOutput.find(' ', item + 10) - item - 10));
  };
  // Reads the type name again each time. The conversions keep the handle and change the type of
  // the object behind it.
  auto type = [&]() { return S(YDFC::YDObjects::YDParametricObj(wrapper).GetParametricName()); };
  // Taken before the first conversion, so that the script found on the object node can be compared
  // with the wrapper's own.
  const std::string script = [&] {
    TXString text;
    GetNodeScript(wrapper, text);
    return S(text);
  }();
  choose("ConvertToObjectNode");
  EXPECT_EQ(type(), "ThreadleObject2D");
  // The flag goes along with the type: set on the object node, cleared again on the way back.
  // IsWrapperNode must answer true in spite of the new type, since the object still holds its
  // network.
  EXPECT_TRUE(YDFC::YDObjects::YDParametricObj(wrapper).GetParamBool(TXString("ParametricWrapper")));
  EXPECT_TRUE(IsWrapperNode(wrapper));
  // The parameters and the script came along.
  EXPECT_EQ(Param(wrapper, "NodeName"), "Frame");
  TXString now;
  GetNodeScript(wrapper, now);
  EXPECT_EQ(S(now), script);
  choose("ConvertToWrapperNode");
  EXPECT_EQ(type(), "ThreadleNode");
  EXPECT_FALSE(YDFC::YDObjects::YDParametricObj(wrapper).GetParamBool(TXString("ParametricWrapper")));
  EXPECT_EQ(Param(wrapper, "NodeName"), "Frame");
  // Each conversion is one undo step, so this takes back just the second one and the object is an
  // object node again.
  Session("undo");
  EXPECT_EQ(type(), "ThreadleObject2D");
}

// Made an object node, the wrapper stands on its layer's elevation, and
// what the host kept beside the network node goes (back with the undo).
TEST_F(PaneTest, AnObjectNodeStandsOnItsLayerAndDropsTheAttachedObject) {
  KDObjectHandle wrapper = WrapNumberAndBox();
  ASSERT_TRUE(wrapper);
  KDObjectHandle layer = YDFC::YDObjects::YDObject(wrapper).GetParentLayer();
  ASSERT_TRUE(layer);
  // Gives the layer a height other than zero, so that the object's own z of 1250 below can come
  // from nowhere else.
  ASSERT_TRUE(YDFC::YDObjects::YDLayerObj(layer).SetElevation(1250));
  KDObjectHandle kept = JD_CreateLocus(gHostCallBack, WorldPt{5, 5});
  KDObjectHandle path = JD_CreateRectangle(gHostCallBack, WorldRect{70, 10, 50, 30});
  auto& named = ydhost::Extensions::Of(*host).named;
  named["frame"] = wrapper;
  named["kept"] = kept;
  Session("attached-object frame kept");
  ASSERT_EQ(gSDK->GetParametricAttachedObject(wrapper), kept);
  // The network's result as a node goes with its name.
  KDObjectHandle result = JD_CreateLocus(gHostCallBack, WorldPt{9, 9});
  gSDK->SetObjectName(result, TXString("FrameResult"));
  ASSERT_EQ(gSDK->GetNamedObject(TXString("FrameResult")), result);
  // The wrapper refers to its result by name, so the result must carry its name before the
  // reference is set. The conversion then has to follow the name, delete the object and clear the
  // field.
  YDFC::YDObjects::YDParametricObj(wrapper).SetParamTextValue(TXString("LinkedObj"), TXString("FrameResult"));
  gSDK->DeselectAllObjects();
  gSDK->SetObjectSelected(wrapper, true);
  // An object selected beside the wrapper is taken as the path of the new object node.
  gSDK->SetObjectSelected(path, true);
  ASSERT_TRUE(Controller::ConvertToObjectNode(wrapper));
  EXPECT_FALSE(host->Doc().IsValid(result));
  EXPECT_EQ(Param(wrapper, "LinkedObj"), "");
  EXPECT_FALSE(host->Doc().IsValid(kept));
  EXPECT_EQ(gSDK->GetParametricAttachedObject(wrapper), nullptr);
  TransformMatrix matrix{};
  JD_GetEntityMatrix(gHostCallBack, wrapper, &matrix);
  EXPECT_DOUBLE_EQ(matrix.mat[3][2], 1250);
  // The path was moved to stand about the origin.
  WorldCube cube{};
  gSDK->GetObjectCube(path, cube);
  EXPECT_NEAR((cube.minX + cube.maxX) / 2, 0, 1e-9);
  EXPECT_NEAR((cube.minY + cube.maxY) / 2, 0, 1e-9);
  // The rectangle is 20 long on either side, so this shows that it was moved to the origin and not
  // scaled or redrawn.
  EXPECT_NEAR(cube.maxX - cube.minX, 20, 1e-9);
  // The path had no plane: it took its layer's (the ground plane is active).
  EXPECT_EQ(gSDK->GetPlanarRef(path), int32_t(ydhost::Document::IdOf(layer)));
  EXPECT_EQ(gSDK->GetPlanarRef(wrapper), gSDK->GetPlanarRef(path));
  // One undo brings back the deleted attached object together with the former type, so the
  // deletion belongs to the same step as the conversion.
  Session("undo");
  EXPECT_TRUE(host->Doc().IsValid(kept));
  EXPECT_EQ(S(YDFC::YDObjects::YDParametricObj(wrapper).GetParametricName()), "ThreadleNode");
}

// With a working plane active, a path without a plane is still put on its
// layer's plane: the host's plane reset does not follow the drawing plane.
TEST_F(PaneTest, APathWithoutAPlaneTakesItsLayersPlaneWhateverWorkingPlaneIsActive) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    wrapper = Controller::WrapNetwork(number, TXString("Frame"), TXString());
  }
  ASSERT_TRUE(wrapper);
  KDObjectHandle path = JD_CreateRectangle(gHostCallBack, WorldRect{70, 10, 50, 30});
  KDObjectHandle plane = JD_CreateLocus(gHostCallBack, WorldPt{0, 0});  // stands for a working plane's id
  const int32_t ref = int32_t(ydhost::Document::IdOf(plane));
  // Set after the path was drawn, so the path itself does not get the working plane when it is
  // made. It goes back to 0 before the checks, which read what the conversion left on the path.
  ydhost::KxHostSettingsOf(*host).activePlanarRef = ref;
  gSDK->DeselectAllObjects();
  gSDK->SetObjectSelected(wrapper, true);
  gSDK->SetObjectSelected(path, true);
  Controller::ConvertToObjectNode(wrapper);
  ydhost::KxHostSettingsOf(*host).activePlanarRef = 0;
  EXPECT_NE(gSDK->GetPlanarRef(path), ref);
  KDObjectHandle layer = YDFC::YDObjects::YDObject(path).GetParentLayer();
  EXPECT_EQ(gSDK->GetPlanarRef(path), int32_t(ydhost::Document::IdOf(layer)));
}

// Geometry selected beside the wrapper becomes the object node's path,
// centred on the origin; a 3D locus makes it a 3D object node. Back to a
// network node, the path returns to the drawing.
TEST_F(PaneTest, SelectedGeometryBecomesTheObjectNodesPath) {
  struct Case {
    bool planar;
    const char* type;
  };
  for (const Case& c : {Case{true, "ThreadleObject2D"}, Case{false, "ThreadleObject3D"}}) {
    SCOPED_TRACE(c.type);
    // Each pass builds its own wrapper from two new nodes, because the conversion changes the
    // object for good.
    KDObjectHandle wrapper = WrapNumberAndBox();
    ASSERT_TRUE(wrapper);
    KDObjectHandle path = c.planar ? JD_CreateRectangle(gHostCallBack, WorldRect{70, 10, 50, 30})
                                   : JD_CreateLocus3D(gHostCallBack, WorldPt3{20, 60, 5});
    ASSERT_TRUE(path);
    // What the previous pass left in the drawing, its path among it, must not be selected, or it
    // would be taken as geometry for this object.
    gSDK->DeselectAllObjects();
    gSDK->SetObjectSelected(wrapper, true);
    gSDK->SetObjectSelected(path, true);
    ASSERT_TRUE(Controller::ConvertToObjectNode(wrapper));
    EXPECT_EQ(S(YDFC::YDObjects::YDParametricObj(wrapper).GetParametricName()), c.type);
    // The same handle comes back, so the drawn object itself became the path and not a copy. This
    // is why its extent can be measured through the old handle below.
    EXPECT_EQ(JD_GetCustomObjectPath(gHostCallBack, wrapper), path);
    WorldCube cube{};
    gSDK->GetObjectCube(path, cube);
    // The locus is a single point, so its smallest and largest coordinates are equal and the
    // middle is the point itself; it has to move from (20,60) to the origin.
    EXPECT_NEAR((cube.minX + cube.maxX) / 2, 0, 1e-9);
    EXPECT_NEAR((cube.minY + cube.maxY) / 2, 0, 1e-9);
    ASSERT_TRUE(Controller::ConvertToWrapperNode(wrapper));
    EXPECT_FALSE(JD_GetCustomObjectPath(gHostCallBack, wrapper));
    // The path lives on after the object node gives it up and stands beside the wrapper again, in
    // the container being edited.
    EXPECT_EQ(gSDK->GetParentObject(path), gSDK->GetCurrentContainer());
  }
}
