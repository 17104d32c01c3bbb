// The hydrozone's pane through the host: the pop-ups fed by the module's
// lists, the water use's value kept in step with its list and the tool's
// mode bar, the method list's editor and the site-area settings, both
// dialogs driven by the host's scripted user.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "hydrozone/ExtZoneHydroObj.h"
#include "hydrozone/HydrozoneLists.h"
#include "ui/DlgHydrozoneMethodList.h"
#include "ui/DlgHydrozoneSiteAreaSettings.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/UI.h"

namespace {

namespace fs = std::filesystem;
using namespace Irrigation::Extensions;
using YDFC::YDObjects::YDParametricObj;

// Rows of the pane by their place.
enum : uint32_t { kMethodRow = 3, kWaterUseRow = 4, kValueRow = 5, kAttachRow = 9, kSettingsRow = 14 };

class HydrozonePaneTest : public SprinklerTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    AsModule([] { ResetHydrozoneLists(); });
  }
  void TearDown() override {
    AsModule([] { ResetHydrozoneLists(); });
    SprinklerTest::TearDown();
  }
  KDObjectHandle Hydrozone(double x0, double y0, double x1, double y1) {
    auto& t = ydhost::Extensions::Of(*host).Tool();
    EXPECT_TRUE(t.Begin(u"IrrigationHydroZoneTool"));
    for (WorldPt3 p : std::vector<WorldPt3>{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}})
      t.Click(p);
    KDObjectHandle made = nullptr;
    t.Complete(&made);
    t.End();
    EXPECT_TRUE(made);
    return made;
  }
  std::string Text(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamString(name).GetStdString(); });
  }
  double Real(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamReal(name); });
  }
  void Set(KDObjectHandle h, const char* name, const char* value) {
    AsModule([&] { YDParametricObj(h).SetParamString(name, TXString(value)); });
  }
  ydhost::WidgetList* Pane(KDObjectHandle h) {
    std::string error;
    EXPECT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(h), &error)) << error;
    void* out = nullptr;
    EXPECT_EQ(host->Query(IID_IExtendedProps, &out), 0);
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(h, codeRef);
    props->Release();
    return ydhost::WidgetListOf(*host, codeRef);
  }
  int32_t Edit(KDObjectHandle h, uint32_t row, const std::u16string& value, bool confirmed = true) {
    std::string error;
    const int32_t taken = ydhost::EditShapePane(*host, ydhost::Document::IdOf(h), row, value, &error, confirmed);
    EXPECT_GE(taken, 0) << error;
    return taken;
  }
  Yardlow::Extension::IProviderShapePane* Provider(KDObjectHandle h) {
    return static_cast<Yardlow::Extension::IProviderShapePane*>(
        ydhost::ObjectProvider(*host, ydhost::Document::IdOf(h), Yardlow::Extension::IID_IProviderShapePane));
  }
  static std::vector<std::string> Keys(ydhost::WidgetList* rows, uint32_t id) {
    std::vector<std::string> out;
    auto* popup = dynamic_cast<ydhost::WidgetPopupData*>(rows->Find(id)->data.get());
    if (popup)
      for (const auto& [key, text] : popup->choices) out.push_back(ydhost::ToUtf8(key));
    return out;
  }
  ydhost::UIModel& Model() { return ydhost::UIModel::Of(*host); }
  // Queues the scripted user's steps for the dialog of that context, with a
  // look at the dialog before the steps and after them.
  void Script(const std::string& context, const std::string& steps, std::function<void(ydhost::UIDialog&)> before = {},
              std::function<void(ydhost::UIDialog&)> after = {}, const std::string& more = "ok") {
    ydhost::UIDialogScript script;
    script.match = context;
    auto call = [](std::function<void(ydhost::UIDialog&)> f) {
      ydhost::UIStep s;
      s.verb = "call";
      s.call = std::move(f);
      return s;
    };
    auto parse = [&](const std::string& text) {
      std::vector<ydhost::UIStep> parsed;
      std::string error;
      EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, parsed, &error)) << error;
      for (auto& s : parsed) script.steps.push_back(std::move(s));
    };
    if (before) script.steps.push_back(call(before));
    if (!steps.empty()) parse(steps);
    if (after) script.steps.push_back(call(after));
    if (!more.empty()) parse(more);
    Model().QueueScript(std::move(script));
  }
  // Column 1 of the method list's rows, and the numbers of column 0.
  std::vector<std::string> Rows(ydhost::UIDialog& d, int column = 1) {
    std::vector<std::string> out;
    ydhost::UIListBrowser* list = Model().List(d.id, 4);
    for (int32_t r = 0; list && list->ValidRow(r); ++r) out.push_back(ydhost::ToUtf8(list->Cell(r, column)->text));
    return out;
  }
  fs::path UserFile(const char* name) { return ydhost::StandardFolder(*host, 198, true, u"") / name; }
};

// The pop-ups list the water uses and the methods with the divider and the
// edit entry; choosing a water use gives its value, and a typed value goes
// into the list and, when the pane lets go, into the user's file.
TEST_F(HydrozonePaneTest, WaterUseAndItsValueFollowTheList) {
  KDObjectHandle zone = Hydrozone(0, 0, 4000, 3000);
  ydhost::WidgetList* rows = Pane(zone);
  ASSERT_TRUE(rows);
  EXPECT_EQ(Keys(rows, kWaterUseRow), (std::vector<std::string>{"Very Low", "Low", "Moderate", "High"}));
  EXPECT_EQ(Keys(rows, kMethodRow),
            (std::vector<std::string>{"Unspecified", "Drip", "Spray", "Rotor", "Bubbler", "##Div", "##EditList"}));
  EXPECT_TRUE(rows->Find(kAttachRow)->record.flag1);  // a placed zone offers the tag
  EXPECT_EQ(Edit(zone, kWaterUseRow, u"Low"), 2);
  EXPECT_EQ(Text(zone, "Water Use"), "Low");
  EXPECT_NEAR(Real(zone, "Water Use Value"), 0.3, 1e-12);
  // A water use the list lacks gives 0.
  EXPECT_EQ(Edit(zone, kWaterUseRow, u"Swamp"), 2);
  EXPECT_EQ(Real(zone, "Water Use Value"), 0);
  Edit(zone, kWaterUseRow, u"low");
  EXPECT_EQ(Edit(zone, kValueRow, u"0.5"), 2);
  EXPECT_NEAR(Real(zone, "Water Use Value"), 0.5, 1e-12);
  EXPECT_NEAR(AsModule([] { return GetWaterUse(1).value; }), 0.5, 1e-12);
  EXPECT_NEAR(AsModule([] { return GetWaterUse(3).value; }), 0.9, 1e-12);  // the others stay
  const fs::path file = UserFile("HydrozoneWaterUses.xml");
  auto content = [&] {
    std::stringstream s;
    s << std::ifstream(file).rdbuf();
    return s.str();
  };
  EXPECT_EQ(content().find("0.5"), std::string::npos);  // as the tool left it
  AsModule([&] { Provider(zone)->Deactivate(); });
  EXPECT_NE(content().find("0.5"), std::string::npos);
  AsModule([] {
    ResetHydrozoneLists();
    EXPECT_NEAR(GetWaterUse(1).value, 0.5, 1e-12);
  });
}

// The pop-up's entry chosen is told by its place: of two water uses of one
// name, the second's entry gives the second's value.
TEST_F(HydrozonePaneTest, TheChosenEntryGivesItsOwnWaterUse) {
  KDObjectHandle zone = Hydrozone(0, 0, 4000, 3000);
  AsModule([] {
    GetHydrozoneWaterUses().push_back(HydrozoneWaterUse{TXString("Low"), 0.45});
  });
  // The water uses are put into the pop-up when the pane is first built.
  ydhost::WidgetList* rows = Pane(zone);
  ASSERT_TRUE(rows);
  ASSERT_EQ(Keys(rows, kWaterUseRow), (std::vector<std::string>{"Very Low", "Low", "Moderate", "High", "Low"}));
  std::string error;
  EXPECT_EQ(ydhost::ChooseShapePaneEntry(*host, ydhost::Document::IdOf(zone), kWaterUseRow, 4, &error), 2) << error;
  EXPECT_EQ(Text(zone, "Water Use"), "Low");
  EXPECT_NEAR(Real(zone, "Water Use Value"), 0.45, 1e-12);
  EXPECT_EQ(ydhost::ChooseShapePaneEntry(*host, ydhost::Document::IdOf(zone), kWaterUseRow, 1, &error), 2) << error;
  EXPECT_NEAR(Real(zone, "Water Use Value"), 0.3, 1e-12);
  EXPECT_EQ(ydhost::ChooseShapePaneEntry(*host, ydhost::Document::IdOf(zone), kWaterUseRow, 5, &error), -1);
}

// While the hydrozone tool is up, a typed value shows at once in its value
// field; a zone whose water use is in no list changes no list value.
TEST_F(HydrozonePaneTest, TheToolsValueFieldFollowsTheTypedValue) {
  KDObjectHandle zone = Hydrozone(0, 0, 4000, 3000);
  Set(zone, "Water Use", "Moderate");
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationHydroZoneTool"));
  Edit(zone, kValueRow, u"0.65");
  EXPECT_EQ(AsModule([] {
              TXString out;
              gSDK->GetModeBarText(out, 2);
              return out.GetStdString();
            }),
            "0.65");
  EXPECT_NEAR(AsModule([] { return GetWaterUse(2).value; }), 0.65, 1e-12);
  t.End();
  Set(zone, "Water Use", "Swamp");
  Edit(zone, kValueRow, u"0.125");
  EXPECT_EQ(Real(zone, "Water Use Value"), 0.125);
  AsModule([] {
    for (const auto& w : GetHydrozoneWaterUses()) EXPECT_NE(w.value, 0.125);
  });
}

// A method the list lacks shows as the first method until one is picked;
// the divider and the edit entry are never stored, the edit entry opens the
// list's editor, and the method it hands back goes to the hydrozones
// selected next to the shown one, up to a selected object of another kind.
TEST_F(HydrozonePaneTest, TheEditEntryOpensTheListAndSetsTheNeighbours) {
  KDObjectHandle z1 = Hydrozone(0, 0, 1000, 1000);
  KDObjectHandle other = PlaceWithTool(u"IrrigationOutletTool", 5000);
  KDObjectHandle z2 = Hydrozone(2000, 0, 3000, 1000);
  KDObjectHandle z3 = Hydrozone(4000, 0, 5000, 1000);
  KDObjectHandle z4 = Hydrozone(6000, 0, 7000, 1000);  // not selected
  ASSERT_TRUE(z1 && other && z2 && z3 && z4);
  AsModule([&] {
    // The polygon drawing leaves the zone it made selected.
    gSDK->DeselectAllObjects();
    for (KDObjectHandle h : {z1, other, z2, z3}) gSDK->SetObjectSelected(h, true);
  });
  Set(z2, "Irrigation Method", "Flood");
  ASSERT_TRUE(Pane(z2));
  // The host asks what to show.
  AsModule([&] {
    TextPaneValue value;
    Yardlow::Extension::ShapePaneWidgetEvent event;
    event.query = true;
    event.object = z2;
    event.value = &value;
    event.widgetID = kMethodRow;
    EXPECT_TRUE(Provider(z2)->OnWidgetEvent(event));
    EXPECT_EQ(value.text, TXString("Unspecified"));
  });
  EXPECT_EQ(Text(z2, "Irrigation Method"), "Flood");
  // The divider: taken, nothing stored; the editor is cancelled, the
  // method (unchanged) still goes to the neighbours.
  Script("EditIrrigationMethodList", "", {}, {}, "cancel");
  // Tracked over, not chosen yet: taken, and the editor stays shut.
  EXPECT_GE(Edit(z2, kMethodRow, u"##EditList", false), 1);
  EXPECT_GE(Edit(z2, kMethodRow, u"##Div", false), 1);
  EXPECT_EQ(Model().PendingScripts(), 1u);
  EXPECT_EQ(Text(z2, "Irrigation Method"), "Flood");
  EXPECT_GE(Edit(z2, kMethodRow, u"##div"), 1);
  EXPECT_EQ(Model().PendingScripts(), 0u);
  EXPECT_EQ(Text(z2, "Irrigation Method"), "Flood");
  EXPECT_EQ(Text(z3, "Irrigation Method"), "Flood");
  EXPECT_EQ(Text(z1, "Irrigation Method"), "Unspecified");
  // The edit entry: a method added and clicked is the one handed back.
  Script("HydrozoneMethodListAddDlg", "set 5 Flood", {}, {}, "ok");
  Script("EditIrrigationMethodList", "click 5; lbclick 4 5 1");
  EXPECT_GE(Edit(z2, kMethodRow, u"##EditList"), 1);
  EXPECT_EQ(Model().PendingScripts(), 0u);
  EXPECT_EQ(Text(z2, "Irrigation Method"), "Flood");
  Script("HydrozoneMethodListAddDlg", "set 5 Seep", {}, {}, "ok");
  Script("EditIrrigationMethodList", "click 5; lbclick 4 6 1");
  Edit(z2, kMethodRow, u"##EditList");
  for (KDObjectHandle h : {z2, z3}) EXPECT_EQ(Text(h, "Irrigation Method"), "Seep");
  for (KDObjectHandle h : {z1, z4}) EXPECT_EQ(Text(h, "Irrigation Method"), "Unspecified");
  EXPECT_EQ(AsModule([] { return GetHydrozoneMethods().size(); }), 7u);
  EXPECT_TRUE(fs::exists(UserFile("HydroZoneMethods.xml")));
  // The method pop-up lists the new methods on the next showing.
  EXPECT_EQ(Keys(Pane(z2), kMethodRow).size(), 9u);
  // A plain method is stored.
  Edit(z2, kMethodRow, u"Drip");
  EXPECT_EQ(Text(z2, "Irrigation Method"), "Drip");
}

// The method list's editor: numbered rows, adds and renames refused when a
// shown name equals the new one (letter case ignored), a drag swapping two
// rows, a rename of every equal name, a delete of the first.
TEST_F(HydrozonePaneTest, TheMethodListEditsNumberedNames) {
  auto names = [](std::initializer_list<const char*> l) {
    std::vector<TXString> out;
    for (const char* n : l) out.emplace_back(n);
    return out;
  };
  struct Case {
    const char* what;
    std::vector<TXString> start;
    const char* current;
    std::vector<std::pair<std::string, std::string>> asks;  // edit dialog context, steps
    std::string steps;
    std::vector<std::string> shown;
    const char* chosen;
    size_t alerts;
  } cases[] = {
      {"empty, add", {}, "Drip", {{"HydrozoneMethodListAddDlg", "set 5 Mist"}}, "click 5", {"Mist"}, "Drip", 0},
      {"add a duplicate", names({"Drip", "Spray"}), "", {{"HydrozoneMethodListAddDlg", "set 5 drip"}}, "click 5",
       {"Drip", "Spray"}, "", 1},
      {"rename to itself", names({"Drip", "Spray"}), "", {{"HydrozoneMethodListAddDlg", ""}}, "lbselect 4 1; click 6",
       {"Drip", "Spray"}, "Spray", 1},
      {"drag 3 onto 1", names({"A", "B", "C"}), "", {}, "lbselect 4 2; lbdrop 4 0", {"C", "B", "A"}, "C", 0},
      {"rename equal names", names({"Flood", "Drip", "flood"}), "Drip", {{"HydrozoneMethodListAddDlg", "set 5 Basin"}},
       "lbselect 4 0; click 6", {"Basin", "Drip", "Basin"}, "Flood", 0},
      // The one alert is the question before the delete.
      {"delete the first", names({"Flood", "Drip", "flood"}), "Drip", {}, "lbselect 4 2; click 7", {"Drip", "flood"},
       "flood", 1},
  };
  for (const Case& c : cases) {
    const size_t alertsBefore = Model().Alerts().size();
    for (const auto& [context, steps] : c.asks) Script(context, steps);
    std::vector<std::string> numbers, before;
    Script("EditIrrigationMethodList", c.steps, [&](ydhost::UIDialog& d) { before = Rows(d); },
           [&](ydhost::UIDialog& d) { numbers = Rows(d, 0); });
    if (std::string(c.what) == "delete the first") Model().QueueAnswer(1);
    std::vector<TXString> out;
    TXString chosen;
    AsModule([&] {
      Irrigation::UI::CDlgHydrozoneMethodList dialog(c.start, TXString(c.current));
      ASSERT_EQ(dialog.RunDialogLayout(TXString("EditIrrigationMethodList")), 1) << c.what;
      dialog.GetResult(out, chosen);
    });
    std::vector<std::string> shown;
    for (const TXString& n : out) shown.push_back(n.GetStdString());
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(chosen.GetStdString(), c.chosen) << c.what;
    EXPECT_EQ(before.size(), c.start.size()) << c.what;
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.shown.size(); ++i) expected.push_back(std::to_string(i + 1));
    EXPECT_EQ(numbers, expected) << c.what;
    EXPECT_EQ(Model().Alerts().size() - alertsBefore, c.alerts) << c.what;
    EXPECT_EQ(Model().PendingScripts(), 0u) << c.what;
  }
  // Cancel discards every change.
  Script("HydrozoneMethodListAddDlg", "set 5 Mist");
  Script("EditIrrigationMethodList", "click 5", {}, {}, "cancel");
  AsModule([&] {
    Irrigation::UI::CDlgHydrozoneMethodList dialog(names({"Drip"}), TXString("Drip"));
    EXPECT_EQ(dialog.RunDialogLayout(TXString("EditIrrigationMethodList")), 2);
  });
}

// The site-area settings: the custom method opens on the custom area's pane,
// another method switches at once; OK without change writes the six values
// back and regenerates once; a typed area in the document's unit comes back
// as the internal area of that size; Cancel changes nothing.
TEST_F(HydrozonePaneTest, TheSiteAreaSettingsShowTheCustomPaneAndApply) {
  KDObjectHandle zone = Hydrozone(0, 0, 4000, 3000);
  Set(zone, "Calculate Site Area By", "3");
  Set(zone, "SubtractRoadways", "True");
  Set(zone, "Custom Site Area", "5000000");
  ASSERT_TRUE(Pane(zone));
  int16_t method = -1;
  int32_t paneShown = -1, paneAfter = -1;
  std::string areaText;
  Script("HydrozoneSiteAreaSettings", "", [&](ydhost::UIDialog& d) {
    method = Model().Control(d.id, 5)->SelectedChoice();
    paneShown = Model().Control(d.id, 14)->selectedPane;
    areaText = ydhost::ToUtf8(Model().Control(d.id, 11)->text);
  });
  EXPECT_EQ(Edit(zone, kSettingsRow, u"0"), 1);
  EXPECT_EQ(method, 3);
  EXPECT_EQ(paneShown, 1);
  EXPECT_EQ(Real(zone, "Custom Site Area"), 5e6);
  EXPECT_EQ(Text(zone, "Calculate Site Area By"), "3");
  EXPECT_EQ(Text(zone, "SubtractRoadways"), "True");
  EXPECT_EQ(Real(zone, "Site Area"), 5e6);  // regenerated with the custom area
  const std::string shown5 = AsModule([] { return YDFC::Tools::YDStringConv(5e6).GetAreaText(false).GetStdString(); });
  EXPECT_EQ(areaText, shown5);
  // Site model: the subtracted surfaces' pane at once; the area typed in the
  // document unit comes back as the same size inside.
  const std::string typed = AsModule([] { return YDFC::Tools::YDStringConv(8e6).GetAreaText(false).GetStdString(); });
  Script("HydrozoneSiteAreaSettings", "select 5 2", {}, [&](ydhost::UIDialog& d) {
    paneAfter = Model().Control(d.id, 14)->selectedPane;
  }, "select 5 3; set 11 " + typed + "; click 6; ok");
  Edit(zone, kSettingsRow, u"0");
  EXPECT_EQ(paneAfter, 0);
  EXPECT_NEAR(Real(zone, "Custom Site Area"), 8e6, 1e-6);
  EXPECT_EQ(Text(zone, "SubtractMassingModels"), "True");
  // In a document measuring areas in m², 12 typed is 12 m² inside (and the
  // field shows the stored area in m²).
  AsModule([] {
    const double squareMetresPerSquareInch = 0.00064516;
    EXPECT_TRUE(gSDK->SetHostVariable(176, &squareMetresPerSquareInch));
  });
  Script("HydrozoneSiteAreaSettings", "", [&](ydhost::UIDialog& d) {
    areaText = ydhost::ToUtf8(Model().Control(d.id, 11)->text);
  }, {}, "set 11 12; ok");
  Edit(zone, kSettingsRow, u"0");
  EXPECT_EQ(areaText.substr(0, 1), "8");
  EXPECT_NEAR(Real(zone, "Custom Site Area"), 12e6, 1e-6);
  // Cancel leaves the hydrozone.
  Script("HydrozoneSiteAreaSettings", "select 5 0; click 7", {}, {}, "cancel");
  Edit(zone, kSettingsRow, u"0");
  EXPECT_EQ(Text(zone, "Calculate Site Area By"), "3");
  EXPECT_EQ(Text(zone, "SubtractHardscapes"), "False");
}

}  // namespace
