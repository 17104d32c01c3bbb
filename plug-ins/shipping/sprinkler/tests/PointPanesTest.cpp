// The object-info panes of the valve and the system component through the
// host: which rows each kind shows, the read-only twins of catalogue data,
// the catalogue buttons over the fixture catalogue, the symbol pop-up and
// saving a placed object as a configuration.
#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "IDataCatalog.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "data/CatalogDefs.h"
#include "data/DataPipe.h"
#include "data/DataSysComp.h"
#include "data/DataValve.h"
#include "data/ObjConnected.h"
#include "data/ShapePaneWidgets.h"
#include "poc/PointShapePane.h"
#include "calc/CalcDriver.h"
#include "TXResourceString.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "data/IrrigationUnits.h"
#include "IIrrigationUnits.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydhost/Catalogs.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Meshes.h"
#include "ydhost/Files.h"
#include "ydhost/UI.h"
#include "tools/ResourceContent.h"
#include "poc/SysCompShapePane.h"
#include "poc/PointObjects.h"
#include "TaggedValueRecord.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace {

using YDFC::YDObjects::YDParametricObj;

class PointPanesTest : public SprinklerTest {
 protected:
  // What "Edit Data" appends to a catalogue name.
  std::string ModifiedSuffix() {
    return AsModule(
        [] { return TXString(TXModuleStringResource("Irrigation", "OIP_Model_Modified_Suffix", 2)).GetStdString(); });
  }
  void SetUp() override {
    catalogues = true;
    SprinklerTest::SetUp();
    AsModule([&] { Units(); });  // the fixture catalogues registered
  }
  KDObjectHandle Place(const char16_t* tool, double x) { return PlaceWithTool(tool, x); }
  ydhost::WidgetList* Pane(KDObjectHandle h) {
    std::string error;
    EXPECT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(h), &error)) << error;
    void* out = nullptr;
    if (host->Query(IID_IExtendedProps, &out) != 0) return nullptr;
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(h, codeRef);
    props->Release();
    return ydhost::WidgetListOf(*host, codeRef);
  }
  // The rows shown, by id.
  std::vector<bool> ShownRows(KDObjectHandle h, const std::vector<uint32_t>& ids) {
    ydhost::WidgetList* pane = Pane(h);
    std::vector<bool> out;
    for (uint32_t id : ids) {
      auto* r = pane ? pane->GetWidget(id) : nullptr;
      out.push_back(r && r->flag1);
    }
    return out;
  }
  // A widget event as the host sends one to the pane of a placed object's
  // kind, about an object (the placed one, or the kind's defaults): a query
  // for what to show, or a typed text. Answers the value's text after it;
  // the pane's answer is expected true, or given back in answered.
  std::string SendPaneEvent(KDObjectHandle placed, KDObjectHandle object, uint32_t id, const std::string& text,
                            bool query, bool* answered = nullptr) {
    auto* pane = static_cast<Yardlow::Extension::IProviderShapePane*>(
        ydhost::ObjectProvider(*host, ydhost::Document::IdOf(placed), Yardlow::Extension::IID_IProviderShapePane));
    if (!pane) return "<no pane>";
    return AsModule([&] {
      TextPaneValue value;
      value.text = TXString(text.c_str());
      Yardlow::Extension::ShapePaneWidgetEvent event;
      event.query = query;
      event.object = object;
      event.value = &value;
      event.widgetID = id;
      const bool answer = pane->OnWidgetEvent(event);
      if (answered)
        *answered = answer;
      else
        EXPECT_TRUE(answer);
      return value.text.GetStdString();
    });
  }
  int32_t Press(KDObjectHandle h, uint32_t id, const std::u16string& value = u"") {
    std::string error;
    const int32_t answer = ydhost::EditShapePane(*host, ydhost::Document::IdOf(h), id, value, &error);
    EXPECT_GE(answer, 0) << error;
    return answer;
  }
  void Set(KDObjectHandle h, const char* name, const char* value) {
    AsModule([&] { YDParametricObj(h).SetParamString(TXString(name), TXString(value)); });
  }
  void SetBool(KDObjectHandle h, const char* name, bool value) {
    AsModule([&] { YDParametricObj(h).SetParamBool(TXString(name), value); });
  }
  std::string Get(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamString(TXString(name)).GetStdString(); });
  }
  // A symbol definition holding a small square.
  void MakeSymbol(const char* name) {
    AsModule([&] {
      KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
      ASSERT_TRUE(def);
      YDFC::Math::YDPolygon2D r;
      r.AddVertex(-50, -50);
      r.AddVertex(50, -50);
      r.AddVertex(50, 50);
      r.AddVertex(-50, 50);
      r.SetClosed(true);
      YDFC::YDObjects::YDPolygon2DObj outline(r);
      outline.AddToContainer(def);
    });
  }
  // A neighbour at the object's end, as the network stores it.
  void Connect(KDObjectHandle h, KDObjectHandle other, bool startList = false) {
    AsModule([&] {
      Irrigation::Data::CObjConnected object(h);
      object.GetConnections(startList).push_back(Irrigation::Data::CObjConnected(other).GetObjectId());
      object.Save();
    });
  }
  void QueueSaveDialog(const std::string& steps) {
    ydhost::UIDialogScript script;
    script.match = "IrrigationSave";
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    ydhost::UIModel::Of(*host).QueueScript(std::move(script));
  }
};

// Valve rows by their place in the pane (ids from 1; a catalogue field's
// read-only twin follows it).
enum ValveRow : uint32_t {
  kValveSave = 1, kZoneID = 5, kInputPressure = 9, kOutputS = 11, kOutputE = 12, kLossStat = 13, kLossEdit = 14,
  kFlowS = 15, kFlowE = 16, kCalcInput = 19, kCalcOutputS = 21, kCalcOutputE = 22, kManufacturer = 28,
  kManufacturerTwin = 29, kInlet = 36, kPressureRegulation = 58, kRegulated = 60, kComment0 = 65, kComment1 = 67,
  kEnableEdit = 75, kSaveInCatalog = 76, kValveSymbol = 78, kValveSymbolScale = 79, kValveAttachTag = 80,
  kValveShowInput = 81, kValveShowFlow = 82,
};

TEST_F(PointPanesTest, ValveRowsFollowTypeRegulationAndTable) {
  KDObjectHandle valve = Place(u"IrrigationValveTool", 0);
  ASSERT_TRUE(valve);
  ydhost::WidgetList* pane = Pane(valve);
  ASSERT_NE(pane, nullptr);
  // The whole list: the graphics rows close it.
  ASSERT_NE(pane->Find(kValveShowFlow), nullptr);
  EXPECT_EQ(pane->Find(kValveShowFlow + 1), nullptr);
  EXPECT_EQ(pane->Find(kValveSymbol)->kind, uint32_t(Irrigation::Data::kWidgetResourcePopup));
  // The tag check box stands between the symbol's scale and the input
  // pressure's display switch.
  ASSERT_NE(pane->Find(kValveAttachTag), nullptr);
  EXPECT_EQ(pane->Find(kValveAttachTag)->kind, uint32_t(Irrigation::Data::kWidgetCheckBox));
  EXPECT_EQ(pane->Find(kValveAttachTag)->text, u"Attach Tag");
  EXPECT_EQ(pane->Find(kValveSymbolScale)->name, u"Symbol Scale");
  EXPECT_EQ(pane->Find(kValveShowInput)->name, u"Show Input Pressure");
  EXPECT_EQ(pane->Find(kManufacturerTwin)->kind, uint32_t(Irrigation::Data::kWidgetStatic));
  EXPECT_EQ(pane->Find(kOutputS)->kind, uint32_t(Irrigation::Data::kWidgetStatic));
  EXPECT_EQ(pane->Find(kOutputE)->kind, uint32_t(Irrigation::Data::kWidgetEdit));

  struct Case {
    const char* type;
    bool regulation;
    const char* performance;
    std::vector<bool> shown;  // Zone ID, Inlet, Comment 0, Comment 1, Regulated, Manufacturer, its twin,
                              // Edit Data, Save in Catalog, Loss Stat, Loss Edit
  };
  const Case cases[] = {
      {"Zone Kit", false, "", {true, true, true, false, false, true, false, false, true, false, true}},
      {"Drain", false, "", {false, false, false, true, false, true, false, false, true, false, true}},
      {"control", true, "", {true, true, true, false, true, true, false, false, true, false, true}},
      // With a table the catalogue fields give way to their read-only twins.
      {"Control", false, R"({"data":[]})", {true, false, false, false, false, false, true, true, false, true, false}},
      {"Other", false, R"({"data":[]})", {false, false, false, false, false, false, true, true, false, true, false}},
  };
  for (const Case& c : cases) {
    Set(valve, "Valve Type", c.type);
    SetBool(valve, "Pressure Regulation", c.regulation);
    Set(valve, "Performance", c.performance);
    EXPECT_EQ(ShownRows(valve, {kZoneID, kInlet, kComment0, kComment1, kRegulated, kManufacturer, kManufacturerTwin,
                                kEnableEdit, kSaveInCatalog, kLossStat, kLossEdit}),
              c.shown)
        << c.type << " regulated " << c.regulation << " table " << c.performance;
  }
}

TEST_F(PointPanesTest, ValveResultsFollowItsConnections) {
  KDObjectHandle valve = Place(u"IrrigationValveTool", 0);
  KDObjectHandle other = Place(u"IrrigationValveTool", 5000);
  ASSERT_TRUE(valve && other);
  const std::vector<uint32_t> rows{kInputPressure, kCalcInput, kOutputS, kOutputE, kFlowS, kFlowE, kCalcOutputS,
                                   kCalcOutputE};
  // Unconnected: no results, the design values entered.
  SetBool(valve, "__ConnectedToOutlet", true);
  SetBool(valve, "__ConnectedToPOC", true);
  EXPECT_EQ(ShownRows(valve, rows), (std::vector<bool>{false, false, false, true, false, true, false, true}));
  Connect(valve, other);
  EXPECT_EQ(ShownRows(valve, rows), (std::vector<bool>{true, true, true, false, true, false, true, false}));
  // Fed from a source but feeding no outlets: the design values are entered.
  SetBool(valve, "__ConnectedToOutlet", false);
  EXPECT_EQ(ShownRows(valve, rows), (std::vector<bool>{true, true, false, true, false, true, true, false}));
  // A valve the network joined to a pipe keeps it in its start list: it is
  // connected as well.
  Connect(other, valve, true);
  SetBool(other, "__ConnectedToOutlet", true);
  SetBool(other, "__ConnectedToPOC", true);
  EXPECT_EQ(ShownRows(other, rows), (std::vector<bool>{true, true, true, false, true, false, true, false}));
}

TEST_F(PointPanesTest, SymbolPopupGivesSelectedObjectsTheChosenSymbol) {
  KDObjectHandle valve = Place(u"IrrigationValveTool", 0);
  KDObjectHandle left = Place(u"IrrigationValveTool", 5000);
  ASSERT_TRUE(valve && left);
  MakeSymbol("Valve Square");
  AsModule([&] {
    gSDK->DeselectAllObjects();
    JD_SetObjectSelected(gHostCallBack, valve, true);
  });
  EXPECT_GE(Press(valve, kValveSymbol, u"Valve Square"), 1);
  EXPECT_EQ(Get(valve, "Symbol Name"), "Valve Square");
  // Only the selected valve takes it.
  EXPECT_NE(Get(left, "Symbol Name"), "Valve Square");
  // A name that is no symbol changes nothing.
  EXPECT_GE(Press(valve, kValveSymbol, u"No Such Symbol"), 0);
  EXPECT_EQ(Get(valve, "Symbol Name"), "Valve Square");
}

TEST_F(PointPanesTest, SaveButtonKeepsTheValveAsAConfiguration) {
  KDObjectHandle valve = Place(u"IrrigationValveTool", 0);
  ASSERT_TRUE(valve);
  Set(valve, "Valve Name", "Front lawn");
  auto definition = [&](const char* name) {
    return AsModule([&] {
      KDObjectHandle d = gSDK->GetNamedObject(TXString(name));
      if (!d || gSDK->GetObjectType(d) != 16) return std::string("<none>");
      KDObjectHandle m = gSDK->GetFirstMemberObject(d);
      return m ? YDParametricObj(m).GetParamString(TXString("Valve Name")).GetStdString() : std::string("<empty>");
    });
  };
  QueueSaveDialog("set 5 Lawn; ok");
  Press(valve, kValveSave);
  EXPECT_EQ(definition("Lawn"), "Front lawn");
  // The same name again is made unique; a cancelled dialog saves nothing.
  QueueSaveDialog("set 5 Lawn; ok");
  Press(valve, kValveSave);
  EXPECT_EQ(definition("Lawn-1"), "Front lawn");
  QueueSaveDialog("set 5 Never; cancel");
  Press(valve, kValveSave);
  EXPECT_EQ(definition("Never"), "<none>");
}

// A point of connection or a system component saved from its pane: a
// symbol definition holding a copy at the definition's origin, under the
// name typed (made unique).
TEST_F(PointPanesTest, SaveButtonKeepsASourceOrAComponentAsAConfiguration) {
  struct Case {
    const char16_t* tool;
    const char* nameParam;
  } cases[] = {{u"IrrigationPOCTool", "POC Name"}, {u"IrrigationSysCompsTool", "Component Name"}};
  double x = 0;
  for (const Case& c : cases) {
    const std::string kind(c.tool, c.tool + std::char_traits<char16_t>::length(c.tool));
    KDObjectHandle h = Place(c.tool, x += 15000);
    ASSERT_TRUE(h) << kind;
    Set(h, c.nameParam, "Street tap");
    for (const char* saved : {"Tap", "Tap-1"}) {
      QueueSaveDialog("set 5 Tap; ok");
      Press(h, 1);  // "SaveButton"
      AsModule([&] {
        KDObjectHandle d = gSDK->GetNamedObject(TXString(saved));
        ASSERT_TRUE(d && gSDK->GetObjectType(d) == 16) << kind << " " << saved;
        KDObjectHandle m = gSDK->GetFirstMemberObject(d);
        ASSERT_TRUE(m) << kind;
        EXPECT_EQ(YDParametricObj(m).GetParamString(TXString(c.nameParam)).GetStdString(), "Street tap") << kind;
        YDFC::Math::YDTransformMatrix at;
        YDFC::YDObjects::YDObject(m).GetEntityMatrix(at);
        EXPECT_NEAR(at.GetOffset().x, 0, 1e-9) << kind;
        EXPECT_NEAR(at.GetOffset().y, 0, 1e-9) << kind;
      });
    }
    // The names are taken for the next kind.
    AsModule([&] {
      for (const char* saved : {"Tap", "Tap-1"}) {
        KDObjectHandle d = gSDK->GetNamedObject(TXString(saved));
        if (d) JD_DeleteObject(gHostCallBack, d, false);
      }
    });
  }
}

// Each point kind's save keeps only an object of its own kind: the others'
// objects ask for no name and leave no definition.
TEST_F(PointPanesTest, EachKindsSaveKeepsOnlyItsOwnKind) {
  struct Save {
    const char* name;
    void (*save)(KDObjectHandle);
  } saves[] = {{"source", Irrigation::Extensions::SavePOCConfiguration},
               {"component", Irrigation::Extensions::SaveSysCompConfiguration},
               {"valve", Irrigation::Extensions::SaveValveConfiguration}};
  const char16_t* tools[] = {u"IrrigationPOCTool", u"IrrigationSysCompsTool", u"IrrigationValveTool"};
  KDObjectHandle objects[3];
  for (int i = 0; i < 3; ++i) {
    objects[i] = Place(tools[i], 15000.0 * (i + 1));
    ASSERT_TRUE(objects[i]) << i;
  }
  for (int s = 0; s < 3; ++s) {
    for (int o = 0; o < 3; ++o) {
      const std::string saved = std::string("Kept") + char('0' + s) + char('0' + o);
      if (s == o) QueueSaveDialog("set 5 " + saved + "; ok");
      AsModule([&] {
        saves[s].save(objects[o]);
        KDObjectHandle d = gSDK->GetNamedObject(TXString(saved.c_str()));
        EXPECT_EQ(d && gSDK->GetObjectType(d) == 16, s == o) << saves[s].name << " save, object " << o;
        if (d) EXPECT_EQ(Irrigation::Data::GetIrrigationKind(gSDK->GetFirstMemberObject(d)),
                         Irrigation::Data::GetIrrigationKind(objects[o]));
      });
    }
  }
}

// The three point panes offer "Design" and "Calc" in their display pop-up,
// and their symbol pop-up row holds the pane's resource content.
TEST_F(PointPanesTest, DisplayChoicesAndSymbolContentOfEveryPointPane) {
  for (const char16_t* tool : {u"IrrigationValveTool", u"IrrigationPOCTool", u"IrrigationSysCompsTool"}) {
    const std::string name(tool, tool + std::char_traits<char16_t>::length(tool));
    KDObjectHandle h = Place(tool, 0);
    ASSERT_TRUE(h) << name;
    ydhost::WidgetList* pane = Pane(h);
    ASSERT_NE(pane, nullptr) << name;
    const ydhost::HostWidget* display = nullptr;
    const ydhost::HostWidget* symbols = nullptr;
    for (const auto& w : pane->Widgets()) {
      if (w->text == u"Display in Drawing") display = w.get();
      if (w->kind == uint32_t(Irrigation::Data::kWidgetResourcePopup)) symbols = w.get();
    }
    ASSERT_NE(display, nullptr) << name;
    auto* choices = dynamic_cast<ydhost::WidgetPopupData*>(display->data.get());
    ASSERT_NE(choices, nullptr) << name;
    EXPECT_EQ(choices->choices, (std::vector<std::pair<std::u16string, std::u16string>>{{u"Design", u"Design"},
                                                                                          {u"Calc", u"Calculated"}}))
        << name;
    ASSERT_NE(symbols, nullptr) << name;
    auto* content = dynamic_cast<ydhost::WidgetResourcePopupData*>(symbols->data.get());
    ASSERT_NE(content, nullptr) << name;
    EXPECT_NE(content->content, nullptr) << name;
    AsModule([&] { gSDK->DeleteObject(h, false); });
  }
}

// Every network kind hands the host its stored reference numbers: the end
// list of three numbers is one array of three, rewritten in place; two
// objects whose lists are as long come as a pair.
TEST_F(PointPanesTest, ReferenceNumbersAreHandedToTheHostInPlace) {
  using Yardlow::Extension::IProviderDataRefNumber;
  KDObjectHandle valve = Place(u"IrrigationValveTool", 0);
  KDObjectHandle others[3] = {Place(u"IrrigationValveTool", 5000), Place(u"IrrigationSysCompsTool", 10000),
                              Place(u"IrrigationPOCTool", 15000)};
  for (KDObjectHandle h : others) {
    ASSERT_TRUE(h);
    Connect(valve, h);
  }
  auto provider = [&](KDObjectHandle h) {
    return dynamic_cast<IProviderDataRefNumber*>(
        ydhost::ObjectProvider(*host, ydhost::Document::IdOf(h), Yardlow::Extension::IID_IProviderDataRefNumber));
  };
  for (KDObjectHandle h : {valve, others[0], others[1], others[2]}) EXPECT_NE(provider(h), nullptr);
  IProviderDataRefNumber* refs = provider(valve);
  ASSERT_NE(refs, nullptr);
  auto index = [&](KDObjectHandle h) { return AsModule([&] { return gSDK->GetObjectInternalIndex(h); }); };
  std::vector<std::vector<int32_t>> arrays;
  AsModule([&] {
    refs->ForEachRefNumberArray(valve, [&](int32_t count, int32_t* values) {
      arrays.emplace_back(values, values + count);
      // The host renumbers: the first becomes the second's number.
      values[0] = values[1];
    });
  });
  EXPECT_EQ(arrays, (std::vector<std::vector<int32_t>>{{index(others[0]), index(others[1]), index(others[2])}}));
  // Read again, the repeat is there: the rewrite went into the stored list.
  EXPECT_EQ(AsModule([&] { return Irrigation::Data::CObjConnected(valve).GetConnections(false); }),
            (std::vector<int32_t>{index(others[1]), index(others[1]), index(others[2])}));

  // A pair only where both lists are as long and not empty.
  KDObjectHandle twin = Place(u"IrrigationValveTool", 20000);
  for (KDObjectHandle h : {others[0], others[2], others[1]}) Connect(twin, h);
  int pairs = 0;
  AsModule([&] {
    refs->ForEachRefNumberArrayPair(valve, twin, [&](int32_t count, int32_t* first, int32_t* second) {
      ++pairs;
      EXPECT_EQ(count, 3);
      EXPECT_EQ(first[2], index(others[2]));
      EXPECT_EQ(second[2], index(others[1]));
    });
    refs->ForEachRefNumberArrayPair(valve, others[0], [&](int32_t, int32_t*, int32_t*) { ++pairs; });
  });
  EXPECT_EQ(pairs, 1);
}

// The flow and pressure labels of the point objects: each value twice, the
// designed one in the designed report class and the calculated one in the
// calculated class, at one place (the classes decide which shows); the flow
// pair centred below the symbol, the pressure pair centred above it.
TEST_F(PointPanesTest, InfoLabelsStandBesideTheSymbolInTheirClasses) {
  // The calculated values are the test's own: a calculation stays running,
  // so regenerating the objects keeps them.
  HoldCalculations();
  struct Case {
    const char16_t* tool;
    const char* showPressure;
    const char* designPressure;
    const char* calcPressure;
  };
  const Case cases[] = {
      {u"IrrigationPOCTool", "Show Pressure", "Required Pressure", "Output Pressure"},
      {u"IrrigationSysCompsTool", "Show Input Pressure", "Input Pressure", "Calc Input Pressure"},
      {u"IrrigationValveTool", "Show Input Pressure", "Input Pressure", "Calc Input Pressure"},
  };
  // Each object shows a symbol (one without draws a locus alone).
  MakeSymbol("Labelled Square");
  double x = 0;
  for (const Case& c : cases) {
    const std::string name(c.tool, c.tool + std::char_traits<char16_t>::length(c.tool));
    KDObjectHandle h = Place(c.tool, x += 10000);
    ASSERT_TRUE(h) << name;
    AsModule([&] { ASSERT_TRUE(Irrigation::Extensions::SetProfileSymbol(h, TXString("Labelled Square"))) << name; });
    struct SLabel {
      std::string text, cls;
      WorldRect bounds;
      YDFC::Math::YDPoint2D origin;
      int16_t justification = 0;
    };
    std::vector<SLabel> labels;
    WorldRect symbol{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};  // top, left, bottom, right
    std::string flowD, flowC, pressureD, pressureC;
    AsModule([&] {
      YDParametricObj p(h);
      p.SetParamBool("Show Flow", true);
      p.SetParamBool(c.showPressure, true);
      p.SetParamReal("Flow", 30);
      p.SetParamReal("Calc Flow", 12);
      p.SetParamReal(c.designPressure, 310);
      p.SetParamReal(c.calcPressure, 255);
      gSDK->ResetObject(h);
      // A source works out its output pressure itself: the values as drawn.
      auto format = [&](int32_t kind, const char* name) {
        TXString t;
        Units().FormatValue(kind, p.GetParamReal(name), t, true);
        return t.GetStdString();
      };
      flowD = format(6, "Flow"), flowC = format(6, "Calc Flow");
      pressureD = format(7, c.designPressure), pressureC = format(7, c.calcPressure);
      EXPECT_NE(flowD, flowC);
      EXPECT_NE(pressureD, pressureC);
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) {
        WorldRect r{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
        gSDK->GetObjectBounds(m, r);
        if (gSDK->GetObjectType(m) == 10) {
          YDFC::YDObjects::YDTextBlockObj text(m);
          SLabel l{text.GetText().GetStdString(),
                   YDFC::YDObjects::YDClass(YDFC::YDObjects::YDObject(m).GetObjectClass()).GetClassName().GetStdString(),
                   r, text.GetTextOrigin()};
          JD_GetTextJustification(gHostCallBack, m, &l.justification);
          labels.push_back(l);
        } else if (gSDK->GetObjectType(m) != 0 && r.left <= r.right) {
          symbol.top = std::max(symbol.top, r.top);
          symbol.bottom = std::min(symbol.bottom, r.bottom);
          symbol.left = std::min(symbol.left, r.left);
          symbol.right = std::max(symbol.right, r.right);
        }
      }
    });
    ASSERT_EQ(labels.size(), 4u) << name;
    // The first labels of the document made the report classes: the
    // designed one shows, the calculated one is hidden.
    AsModule([&] {
      ASSERT_TRUE(Units().GetDisplayDesignedInfo());
      for (const auto& [cls, visible] : {std::pair{"Irrigation-Report-Design", true},
                                         std::pair{"Irrigation-Report-Calculated", false}}) {
        const int32_t index = YDFC::YDObjects::YDClass::GetClassIndex(TXString(cls));
        ASSERT_NE(index, -1) << cls;
        EXPECT_EQ(JD_Routine963(gHostCallBack, index) != -1, visible) << name << " " << cls;
      }
    });
    ASSERT_LT(symbol.left, symbol.right) << name;
    auto find = [&](const std::string& text, const char* cls) -> const SLabel* {
      for (const SLabel& l : labels)
        if (l.text == text && l.cls == cls) return &l;
      return nullptr;
    };
    const SLabel* fd = find(flowD, "Irrigation-Report-Design");
    const SLabel* fc = find(flowC, "Irrigation-Report-Calculated");
    const SLabel* pd = find(pressureD, "Irrigation-Report-Design");
    const SLabel* pc = find(pressureC, "Irrigation-Report-Calculated");
    ASSERT_TRUE(fd && fc && pd && pc) << name << ": " << labels[0].text << " " << labels[0].cls << ", "
                                      << labels[1].text << ", " << labels[2].text << ", " << labels[3].text;
    // Each label is centred on its point (the host's text box starts there
    // whatever the justification): the middle of the symbol's bottom edge
    // half a label's height down, or of its top edge half a height up.
    const double middle = (symbol.left + symbol.right) / 2;
    for (const SLabel* l : {fd, fc, pd, pc}) {
      const double height = l->bounds.top - l->bounds.bottom;
      EXPECT_GT(height, 0) << name << " " << l->text;
      const bool flow = l == fd || l == fc;
      EXPECT_NEAR(l->origin.x, middle, 1e-6) << name << " " << l->text;
      EXPECT_NEAR(l->origin.y, flow ? symbol.bottom - height / 2 : symbol.top + height / 2, 1e-6)
          << name << " " << l->text;
      EXPECT_EQ(l->justification, 2) << name << " " << l->text;
    }
  }
}

// A source, a component and a valve make the report classes whenever they
// are drawn, before any of their labels is shown.
TEST_F(PointPanesTest, PointObjectsMakeTheReportClassesWithNoLabelShown) {
  const char* const classes[] = {"Irrigation-Report-Design", "Irrigation-Report-Calculated"};
  double x = 0;
  for (const char16_t* tool : {u"IrrigationPOCTool", u"IrrigationSysCompsTool", u"IrrigationValveTool"}) {
    const std::string name(tool, tool + std::char_traits<char16_t>::length(tool));
    AsModule([&] {
      for (const char* cls : classes) JD_DeleteClass(gHostCallBack, TXString(cls));
    });
    KDObjectHandle h = Place(tool, x += 10000);
    ASSERT_TRUE(h) << name;
    AsModule([&] {
      YDParametricObj p(h);
      ASSERT_FALSE(p.GetParamBool("Show Flow")) << name;
      gSDK->ResetObject(h);
      for (const char* cls : classes)
        EXPECT_NE(YDFC::YDObjects::YDClass::GetClassIndex(TXString(cls)), -1) << name << " " << cls;
    });
  }
}

// The regeneration of a source and a component marks itself for the host
// (object property 800), names the symbol it draws in "Symbol Name" (empty
// without one), and the state message of kind 6 with a first data byte 1
// regenerates the object.
TEST_F(PointPanesTest, SourcesAndComponentsNameTheirSymbolAndRegenerateOnRequest) {
  MakeSymbol("Source Square");
  double x = 0;
  for (const char16_t* tool : {u"IrrigationPOCTool", u"IrrigationSysCompsTool"}) {
    const std::string name(tool, tool + std::char_traits<char16_t>::length(tool));
    KDObjectHandle h = Place(tool, x += 10000);
    ASSERT_TRUE(h) << name;
    EXPECT_EQ(Get(h, "Symbol Name"), "") << name;
    AsModule([&] {
      ASSERT_TRUE(Irrigation::Extensions::SetProfileSymbol(h, TXString("Source Square"))) << name;
      YDParametricObj(h).SetParamString(TXString("Symbol Name"), TXString("stale"));
      gSDK->ResetObject(h);
      TaggedValueRecord mark;
      ASSERT_TRUE(gSDK->GetObjectProperty(h, 800, &mark)) << name;
      EXPECT_EQ(mark.type, kTaggedBool) << name;
      EXPECT_EQ(mark.value[0], 1) << name;
    });
    EXPECT_EQ(Get(h, "Symbol Name"), "Source Square") << name;
    struct Message {
      int16_t state;
      uint8_t byte;
      bool regenerates;
    } messages[] = {{6, 1, true}, {6, 0, false}, {3, 1, false}};
    for (const Message& m : messages) {
      Set(h, "__Version", "0");
      Yardlow::Extension::ObjectState changed(44, h);
      changed.fState = m.state;
      uint8_t data = m.byte;
      changed.fData = &data;
      ydhost::Extensions::Of(*host).SendParametric(h, changed);
      EXPECT_EQ(Get(h, "__Version"), m.regenerates ? "1" : "0") << name << " " << m.state << " " << int(m.byte);
    }
  }
}

// System component rows (ids from 1).
enum SysCompRow : uint32_t {
  kCompInput = 8, kLossStatC = 13, kLossEditC = 14, kGetFromCatalog = 23, kModel = 28, kModelTwin = 29,
  kBoxShape = 32, kMinInput = 42, kRegulatedC = 46, kMinFlow = 48, kMinFreq = 52, kInletC = 56, kNonPotable = 60,
  kCommentZero = 62, kCommentOne = 64, kEnableEditC = 72, kSaveInCatalogC = 73, kCompAttachTag = 77, kCompShowFlow = 79,
};

// A source or component joined by the network (in its start list, where
// the tools join it) shows its design and calculated results; unjoined it
// hides them.
TEST_F(PointPanesTest, JoinedSourcesAndComponentsShowTheirResults) {
  struct Case {
    const char16_t* tool;
    std::vector<uint32_t> results;  // row ids from 1
  } cases[] = {
      // "DividerDesignInfo", "Required Pressure", "Flow Diff", "Calc Output Pressure"
      {u"IrrigationPOCTool", {7, 8, 11, 13}},
      // "Input Pressure", "Calc Input Pressure"
      {u"IrrigationSysCompsTool", {kCompInput, 16}},
  };
  double x = 0;
  for (const Case& c : cases) {
    const std::string name(c.tool, c.tool + std::char_traits<char16_t>::length(c.tool));
    x += 20000;
    KDObjectHandle h = Place(c.tool, x);
    ASSERT_TRUE(h) << name;
    auto shown = [&] { return ShownRows(h, c.results); };
    EXPECT_EQ(shown(), std::vector<bool>(c.results.size(), false)) << name;
    KDObjectHandle pipe = nullptr;
    {
      auto& t = ydhost::Extensions::Of(*host).Tool();
      ASSERT_TRUE(t.Begin(u"IrrigationPipeTool"));
      t.Click(WorldPt3{x, 0, 0});
      t.Click(WorldPt3{x + 5000, 0, 0});
      t.Complete(&pipe);
      t.End();
    }
    ASSERT_TRUE(pipe) << name;
    ASSERT_FALSE(AsModule([&] { return Irrigation::Data::CObjConnected(h).GetConnections(true).empty(); })) << name;
    EXPECT_EQ(shown(), std::vector<bool>(c.results.size(), true)) << name;
  }
}

TEST_F(PointPanesTest, SystemComponentRowsFollowItsGroup) {
  KDObjectHandle comp = Place(u"IrrigationSysCompsTool", 0);
  ASSERT_TRUE(comp);
  ydhost::WidgetList* pane = Pane(comp);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->Find(kCompShowFlow), nullptr);
  EXPECT_EQ(pane->Find(kCompShowFlow + 1), nullptr);
  ASSERT_NE(pane->Find(kCompAttachTag), nullptr);
  EXPECT_EQ(pane->Find(kCompAttachTag)->text, u"Attach Tag");
  struct Case {
    const char* type;
    std::vector<bool> shown;  // Box Shape, Non-potable, Min Input, Regulated, Min Flow, Min Freq, Inlet, Comment 0,
                              // Comment 1
  };
  const Case cases[] = {
      {"Faucet", {false, false, false, false, false, false, false, false, true}},
      {"Valve Box", {true, true, false, false, false, false, false, true, false}},
      {"Backflow Preventer", {false, false, true, false, false, false, true, true, false}},
      {"Pressure Regulator", {false, false, true, true, true, false, false, true, false}},
      {"flow sensor", {false, false, false, false, true, true, false, true, false}},
  };
  for (const Case& c : cases) {
    Set(comp, "Component Type", c.type);
    EXPECT_EQ(ShownRows(comp, {kBoxShape, kNonPotable, kMinInput, kRegulatedC, kMinFlow, kMinFreq, kInletC,
                               kCommentZero, kCommentOne}),
              c.shown)
        << c.type;
  }
  // Unconnected: the results are hidden, the loss can still be entered.
  EXPECT_EQ(ShownRows(comp, {kCompInput, kLossEditC, kLossStatC}), (std::vector<bool>{false, true, false}));
}

TEST_F(PointPanesTest, CatalogueButtonsChooseUnlockAndSave) {
  KDObjectHandle comp = Place(u"IrrigationSysCompsTool", 0);
  ASSERT_TRUE(comp);
  Set(comp, "Component Type", "Backflow Preventer");
  // Nothing queued: the choice is cancelled and the data stay.
  const int32_t runs = ydhost::CatalogChoiceRuns(*host);
  Press(comp, kGetFromCatalog);
  EXPECT_EQ(ydhost::CatalogChoiceRuns(*host), runs + 1);
  EXPECT_EQ(Get(comp, "Model"), "");
  // The third row of the fixture: B25, with its loss table.
  ydhost::QueueCatalogChoice(*host, 2);
  Press(comp, kGetFromCatalog);
  EXPECT_EQ(Get(comp, "Model"), "B25");
  EXPECT_EQ(Get(comp, "Series"), "BF");
  EXPECT_NE(Get(comp, "Performance").find("\"Flow\""), std::string::npos);
  EXPECT_EQ(ShownRows(comp, {kModel, kModelTwin, kEnableEditC, kSaveInCatalogC, kLossStatC, kLossEditC}),
            (std::vector<bool>{false, true, true, false, true, false}));
  // Edit Data: the table goes, non-empty names are marked as changed.
  Set(comp, "Series", "");
  Press(comp, 72);
  EXPECT_EQ(Get(comp, "Model"), "B25 (modified)");
  EXPECT_EQ(Get(comp, "Manufacturer"), "Acme (modified)");
  EXPECT_EQ(Get(comp, "Series"), "");
  EXPECT_EQ(Get(comp, "Performance"), "");
  EXPECT_EQ(ShownRows(comp, {kModel, kModelTwin, kEnableEditC, kSaveInCatalogC}),
            (std::vector<bool>{true, false, false, true}));
  // Saved in the catalogue under its model; the same model is not saved twice.
  ICatalog* catalog = AsModule([] { return Irrigation::Data::GetCatalog(Irrigation::Data::kCatalogSysCompBackflowPreventer); });
  ASSERT_NE(catalog, nullptr);
  const size_t before = catalog->GetContent()->GetRows().size();
  Press(comp, kSaveInCatalogC);
  ASSERT_EQ(catalog->GetContent()->GetRows().size(), before + 1);
  EXPECT_EQ(catalog->GetContent()->GetRows().back()[2].GetStdString(), "B25 (modified)");
  Press(comp, kSaveInCatalogC);
  EXPECT_EQ(catalog->GetContent()->GetRows().size(), before + 1);
}

// Saving the kind's defaults in the catalogue saves them and, unlike the
// pane's other catalogue buttons, regenerates the defaults too.
TEST_F(PointPanesTest, SavingTheDefaultsInTheCatalogueRegeneratesThem) {
  KDObjectHandle comp = Place(u"IrrigationSysCompsTool", 0);
  ASSERT_TRUE(comp);
  ASSERT_NE(Pane(comp), nullptr);
  KDObjectHandle defaults = AsModule([] { return JD_GetNamedObject(gHostCallBack, TXString("IrrigationSysComps")); });
  ASSERT_TRUE(defaults);
  AsModule([&] {
    Irrigation::Data::CDataSysComp record(defaults);
    record.SetText("Component Type", "Backflow Preventer");
    record.SetText("Model", "Defaults Model");
  });
  auto* provider = static_cast<Yardlow::Extension::IProviderShapePane*>(
      ydhost::ObjectProvider(*host, ydhost::Document::IdOf(comp), Yardlow::Extension::IID_IProviderShapePane));
  ASSERT_NE(provider, nullptr);
  ICatalog* catalog = AsModule([] { return Irrigation::Data::GetCatalog(Irrigation::Data::kCatalogSysCompBackflowPreventer); });
  ASSERT_NE(catalog, nullptr);
  const size_t before = catalog->GetContent()->GetRows().size();
  CResetSpy resets(*host);
  AsModule([&] {
    const uint8_t activation[6] = {};
    provider->Activate(defaults, activation);
    TextPaneValue value;
    Yardlow::Extension::ShapePaneWidgetChange change;
    change.value = &value;
    change.widgetID = kSaveInCatalogC;
    bool regenerate = false, rebuild = false;
    provider->OnWidgetChange(change, regenerate, rebuild);
  });
  resets.Stop();
  EXPECT_EQ(catalog->GetContent()->GetRows().size(), before + 1);
  EXPECT_EQ(resets.Count(defaults), 1u);
}

// The component's pop-up tells the host content of the component's own
// symbol before it shows it; the source's does not.
TEST_F(PointPanesTest, ComponentSymbolPopupGivesTheHostItsSymbolFirst) {
  struct Case {
    const char16_t* tool;
    const char* symbol;
    bool option;
  } cases[] = {{u"IrrigationSysCompsTool", "", false},
               {u"IrrigationSysCompsTool", "Comp Symbol", true},
               {u"IrrigationPOCTool", "POC Symbol", false}};
  for (const Case& c : cases) {
    const std::string name(c.tool, c.tool + std::char_traits<char16_t>::length(c.tool));
    KDObjectHandle h = Place(c.tool, 0);
    ASSERT_TRUE(h) << name;
    Set(h, "Symbol Name", c.symbol);
    ydhost::WidgetList* pane = Pane(h);
    ASSERT_NE(pane, nullptr) << name;
    const ydhost::HostWidget* symbols = nullptr;
    for (const auto& w : pane->Widgets())
      if (w->kind == uint32_t(Irrigation::Data::kWidgetResourcePopup)) symbols = w.get();
    ASSERT_NE(symbols, nullptr) << name;
    auto* content = dynamic_cast<ydhost::WidgetResourcePopupData*>(symbols->data.get());
    ASSERT_NE(content, nullptr) << name;
    SendPaneEvent(h, h, symbols->id, "", true);
    std::u16string given;
    int32_t option = 0;
    ASSERT_EQ(ydhost::ResourceItemOption(content->content, given, option), c.option) << name << " " << c.symbol;
    if (c.option) {
      EXPECT_EQ(ydhost::ToUtf8(given), c.symbol);
      EXPECT_EQ(option, 256);
    }
    AsModule([&] { gSDK->DeleteObject(h, false); });
  }
}

TEST_F(PointPanesTest, CataloguePopupEditEntryPicksThroughTheHost) {
  KDObjectHandle comp = Place(u"IrrigationSysCompsTool", 0);
  ASSERT_TRUE(comp);
  AsModule([&] {
    using namespace Irrigation::Data;
    ICatalog* catalog = GetCatalog(kCatalogSysCompBackflowPreventer);
    ASSERT_NE(catalog, nullptr);
    CShapePaneWidgetUnit popup(catalog, "Model", TXString("Model"), kWidgetPopup, 0);
    popup.SetIdAndContainer(7, nullptr);
    TextPaneValue value;
    Yardlow::Extension::ShapePaneWidgetChange change;
    change.value = &value;
    change.widgetID = 7;
    struct Pick {
      const char* entry;
      int64_t row;
      const char* model;
    };
    // The edit entry and the separator open the host's choice; a row chosen
    // there is written, no row of the pop-up is.
    for (const Pick& p : {Pick{"EditList", 0, "B32"}, Pick{"div", 3, "X1"}, Pick{"EditList", -1, "X1"}}) {
      ydhost::QueueCatalogChoice(*host, p.row);
      value.text = TXString(p.entry);
      bool flag = true;
      EXPECT_TRUE(popup.OnWidgetChange(comp, change, flag)) << p.entry;
      EXPECT_FALSE(flag);
      EXPECT_EQ(YDParametricObj(comp).GetParamString(TXString("Model")).GetStdString(), p.model) << p.entry;
    }
    // Any other text is no pick.
    value.text = TXString("B20");
    bool flag = true;
    EXPECT_FALSE(popup.OnWidgetChange(comp, change, flag));
    EXPECT_TRUE(flag);
  });
}

}  // namespace

namespace {

// The pop-up content's default: the default choice, else the first entry of
// the type's resource list that is no resource of the document yet and no
// separator (a library entry of a name the document holds is still one of
// the library); the label is the prompt only when nothing can be chosen.
class ResourceContentTest : public SprinklerTest {
 protected:
  // A library file of folder 287 with symbol definitions of these names.
  void WriteLibrary(const std::vector<std::u16string>& names) {
    ydhost::Document library;
    for (const auto& name : names) {
      ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, name);
      library.NewObject(ydhost::kLocusNode, def.id);
    }
    const std::filesystem::path folder = ydhost::StandardFolder(*host, 287, false, u"");
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "symbols.json", library, error)) << error;
  }
  std::string Chosen(const char* defaultChoice) {
    return AsModule([&] {
      Irrigation::Tools::CResourceContent content;
      EXPECT_TRUE(content.Init(-1, 287, TXString("Pick one"), TXString(defaultChoice), 0, false));
      TXString chosen;
      content.GetSelectedName(chosen);
      return chosen.GetStdString();
    });
  }
};

TEST_F(ResourceContentTest, DefaultChoiceThenFirstLibraryEntry) {
  EXPECT_EQ(Chosen(""), "");  // nothing to offer
  WriteLibrary({u"-", u"Held", u"Gate", u"Globe"});
  AsModule([&] { ASSERT_TRUE(gSDK->CreateSymbolDefinition(TXString("Held"))); });
  struct Case {
    const char* defaultChoice;
    const char* chosen;
  };
  for (const Case& c : {Case{"", "Held"}, Case{"Globe", "Globe"}, Case{"Held", "Held"}, Case{"Missing", "Held"}})
    EXPECT_EQ(Chosen(c.defaultChoice), c.chosen) << c.defaultChoice;
}

TEST_F(ResourceContentTest, ALibraryChoiceIsBroughtInWithNothingLookedForInside) {
  WriteLibrary({u"Plain"});
  AsModule([&] {
    Irrigation::Tools::CResourceContent content;
    ASSERT_TRUE(content.Init(-1, 287, TXString(), TXString("Plain"), 0, false));
    KDObjectHandle inside = nullptr;
    bool present = true;
    // Kind 0: any symbol definition, nothing looked for inside it.
    KDObjectHandle plain = content.GetSelectedResource(&inside, &present);
    EXPECT_NE(plain, nullptr);
    EXPECT_EQ(inside, nullptr);
    EXPECT_FALSE(present);
  });
}

}  // namespace

namespace {

// Symbols of the catalogue's symbol file: a definition the document lacks is
// copied in once, into the kind's symbol folder; an empty name takes the
// file's first.
TEST_F(ResourceContentTest, CatalogueSymbolsComeFromTheKindsSymbolFile) {
  ydhost::Document library;
  for (const char16_t* name : {u"Gate", u"Globe"}) {
    ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, name);
    library.NewObject(ydhost::kLocusNode, def.id);
  }
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 289, false, u"");
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "Symbols File - Valves", library, error)) << error;
  AsModule([&] { Units(); });
  KDObjectHandle valve = MakeObject("IrrigationValve", Irrigation::Data::gValveParamDefs);
  ASSERT_TRUE(valve);
  AsModule([&] {
    Irrigation::Data::CDataValve record(valve);
    auto name = [](KDObjectHandle h) {
      TXString n;
      if (h) gSDK->GetObjectName(h, n);
      return n.GetStdString();
    };
    EXPECT_EQ(gSDK->GetNamedObject(TXString("Globe")), nullptr);
    KDObjectHandle globe = record.GetSymbolDefinition(TXString("Globe"));
    ASSERT_NE(globe, nullptr);
    EXPECT_EQ(gSDK->GetObjectType(globe), 16);
    EXPECT_EQ(name(gSDK->GetParentObject(globe)), "Irrigation Valve Symbols");
    // Held now: the same definition again, no second copy.
    EXPECT_EQ(record.GetSymbolDefinition(TXString("Globe")), globe);
    EXPECT_EQ(name(record.GetSymbolDefinition(TXString())), "Gate");
    EXPECT_EQ(record.GetSymbolDefinition(TXString("Butterfly")), nullptr);
  });
}

}  // namespace

namespace {

// A component's symbol pop-up offers the symbols of its group's symbol file.
TEST_F(ResourceContentTest, ComponentSymbolsFitTheirGroup) {
  ydhost::Document library;
  ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, u"BF Symbol");
  library.NewObject(ydhost::kLocusNode, def.id);
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 288, false, u"");
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "Symbols File - SysComp BackflowPreventer", library, error)) << error;
  AsModule([&] { Units(); });
  KDObjectHandle comp = MakeObject("IrrigationSysComps", Irrigation::Data::gSysCompsParamDefs);
  ASSERT_TRUE(comp);
  AsModule([&] {
    using Irrigation::Extensions::FilterSysCompResources;
    KDObjectHandle bf = gSDK->CreateSymbolDefinition(TXString("BF Symbol"));
    KDObjectHandle other = gSDK->CreateSymbolDefinition(TXString("Other Symbol"));
    ASSERT_TRUE(bf && other);
    YDParametricObj(comp).SetParamString(TXString("Component Type"), TXString("Backflow Preventer"));
    EXPECT_TRUE(FilterSysCompResources(comp, bf));
    EXPECT_FALSE(FilterSysCompResources(comp, other));
    EXPECT_FALSE(FilterSysCompResources(nullptr, bf));
    // A faucet falls in the "Other" group, whose symbol file is absent.
    YDParametricObj(comp).SetParamString(TXString("Component Type"), TXString("Faucet"));
    EXPECT_FALSE(FilterSysCompResources(comp, bf));
  });
}

}  // namespace

namespace {

// Controller rows by their place in the pane (a catalogue field's read-only
// twin follows it).
enum ControllerRow : uint32_t {
  kControllerSave = 1, kControllerManufacturer = 7, kControllerManufacturerTwin = 8, kControllerEnableEdit = 35,
  kControllerSaveInCatalog = 36, kControllerSymbol = 38, kControllerScale = 39,
};

// The controller's pane: catalogue data editable until it comes from the
// catalogue ("Performance" set), the edit and save-in-catalogue buttons
// trading places; the save button keeps the placed controller as a symbol
// under a name made unique, and a cancelled dialog saves nothing.
TEST_F(PointPanesTest, ControllerPaneRowsAndSaveAsSymbol) {
  KDObjectHandle controller = Place(u"IrrigationControllerTool", 0);
  ASSERT_TRUE(controller);
  EXPECT_EQ(ShownRows(controller, {kControllerSave, kControllerManufacturer, kControllerManufacturerTwin,
                                   kControllerEnableEdit, kControllerSaveInCatalog}),
            (std::vector<bool>{true, true, false, false, true}));
  ydhost::WidgetList* pane = Pane(controller);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->Find(kControllerSymbol)->kind, uint32_t(Irrigation::Data::kWidgetResourcePopup));
  // The last row is the attach-tag check box.
  ASSERT_NE(pane->Find(kControllerScale + 1), nullptr);
  EXPECT_EQ(pane->Find(kControllerScale + 1)->kind, 2u);
  EXPECT_EQ(pane->Find(kControllerScale + 2), nullptr);
  Set(controller, "Performance", "{}");
  EXPECT_EQ(ShownRows(controller, {kControllerManufacturer, kControllerManufacturerTwin, kControllerEnableEdit,
                                   kControllerSaveInCatalog}),
            (std::vector<bool>{false, true, true, false}));
  Set(controller, "Controller Name", "Garage");
  auto definition = [&](const char* name) {
    return AsModule([&] {
      KDObjectHandle d = gSDK->GetNamedObject(TXString(name));
      if (!d || gSDK->GetObjectType(d) != 16) return std::string("<none>");
      KDObjectHandle m = gSDK->GetFirstMemberObject(d);
      return m ? YDParametricObj(m).GetParamString(TXString("Controller Name")).GetStdString() : std::string("<empty>");
    });
  };
  QueueSaveDialog("set 5 Timer; ok");
  Press(controller, kControllerSave);
  EXPECT_EQ(definition("Timer"), "Garage");
  QueueSaveDialog("set 5 Timer; ok");
  Press(controller, kControllerSave);
  EXPECT_EQ(definition("Timer-1"), "Garage");
  QueueSaveDialog("set 5 Never; cancel");
  Press(controller, kControllerSave);
  EXPECT_EQ(definition("Never"), "<none>");
}


// "Edit Data" on a catalogue controller: the table goes and only the model
// is marked as modified; maker and series stay the catalogue's.
TEST_F(PointPanesTest, ControllerEditDataMarksOnlyTheModel) {
  KDObjectHandle controller = Place(u"IrrigationControllerTool", 0);
  ASSERT_TRUE(controller);
  Set(controller, "Performance", "{}");
  Set(controller, "Manufacturer", "Acme");
  Set(controller, "Series", "TX");
  Set(controller, "Model", "TX-6");
  const size_t unlocked = host->Log().Count("ICatalog::UnlockCatalogData");
  Press(controller, kControllerEnableEdit);
  // The catalogue itself releases the data.
  EXPECT_EQ(host->Log().Count("ICatalog::UnlockCatalogData"), unlocked + 1);
  const std::string suffix = ModifiedSuffix();
  ASSERT_FALSE(suffix.empty());
  EXPECT_EQ(Get(controller, "Model"), "TX-6" + suffix);
  EXPECT_EQ(Get(controller, "Manufacturer"), "Acme");
  EXPECT_EQ(Get(controller, "Series"), "TX");
  EXPECT_EQ(Get(controller, "Performance"), "");
  // An empty model is marked all the same; the other names stay empty.
  Set(controller, "Model", "");
  Set(controller, "Series", "");
  Press(controller, kControllerEnableEdit);
  EXPECT_EQ(Get(controller, "Model"), suffix);
  EXPECT_EQ(Get(controller, "Series"), "");
}


// Pipe rows by their place in the pane (ids from 1).
enum PipeRow : uint32_t {
  kPipeSave = 1, kPipeType = 4, kPipeInfo = 5, kPipeLength = 8, kStartElevation = 9, kEndElevation = 10,
  kSleeveEdit = 13, kSleeveStat = 14, kTrenchEdit = 16, kTrenchStat = 17, kLossStatP = 20, kLossEditP = 21,
  kCalcInputStatP = 27, kCalcInputEditP = 28, kCalcFlowStatP = 32, kCalcFlowEditP = 33, kPipeTypeRow = 38,
  kPipeTypeStat = 39, kPipeTypeDrip = 40, kPipeTypeDripStat = 41, kMinSize = 42, kPipeSizeRow = 43,
  kPipeSizeStat = 44, kPipeAttachTag = 51, kShowFlowDirection = 54,
};

// The pipe's 54 rows: pipe type pop-ups by kind, twins by their switches,
// sizes by the minimum-size rule, the friction loss editable only for a
// catalogue pipe and the calculated input only for an unconnected one.
TEST_F(PointPanesTest, PipeRowsFollowTheirSwitches) {
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {5000, 0, 0}});
  ASSERT_TRUE(pipe);
  ydhost::WidgetList* pane = Pane(pipe);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->Find(kShowFlowDirection), nullptr);
  EXPECT_EQ(pane->Find(kShowFlowDirection + 1), nullptr);
  ASSERT_NE(pane->Find(kPipeAttachTag), nullptr);
  EXPECT_EQ(pane->Find(kPipeAttachTag)->text, u"Attach Tag");
  struct Case {
    const char* type;
    bool defaultType, defaultSleeve, minSize, table, unconnected;
    // Pipe Type, its twin, the drip pop-up, its twin, Min Pipe Size, Pipe
    // Size, its twin, sleeve edit, sleeve twin, loss stat, loss edit, calc
    // input stat, calc input edit, calc flow stat, calc flow edit.
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"Main", false, false, false, false, false,
       {true, false, false, false, true, true, false, true, false, true, false, true, false, true, false}},
      {"Lateral", true, true, true, true, true,
       {false, true, false, false, true, false, true, false, true, false, true, false, true, false, true}},
      {"Drip Tubing", false, false, true, false, false,
       {false, false, true, false, false, true, false, true, false, true, false, true, false, true, false}},
      {"Drip Tubing", true, false, false, false, false,
       {false, false, false, true, false, true, false, true, false, true, false, true, false, true, false}},
  };
  for (const Case& c : cases) {
    Set(pipe, "Type", c.type);
    SetBool(pipe, "Use Default Pipe Type", c.defaultType);
    SetBool(pipe, "Use Default Sleeve Diameter", c.defaultSleeve);
    SetBool(pipe, "Min Pipe Size at Flow", c.minSize);
    Set(pipe, "Pipe Performance", c.table ? "{\"data\":[]}" : "");
    SetBool(pipe, "__InputUnConnectedPipe", c.unconnected);
    EXPECT_EQ(ShownRows(pipe, {kPipeTypeRow, kPipeTypeStat, kPipeTypeDrip, kPipeTypeDripStat, kMinSize, kPipeSizeRow,
                               kPipeSizeStat, kSleeveEdit, kSleeveStat, kLossStatP, kLossEditP, kCalcInputStatP,
                               kCalcInputEditP, kCalcFlowStatP, kCalcFlowEditP}),
              c.shown)
        << c.type;
    EXPECT_EQ(ShownRows(pipe, {kPipeSave, kPipeType, kPipeInfo, kPipeLength, kPipeAttachTag}),
              (std::vector<bool>{true, true, true, true, true}));
  }
}

// While a calculation is due, the pipe's read-only value rows say so instead
// of their stored values; the editable twins keep showing theirs.
TEST_F(PointPanesTest, PipeResultRowsShowACalculationIsDue) {
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {5000, 0, 0}});
  ASSERT_TRUE(pipe);
  ASSERT_NE(Pane(pipe), nullptr);
  const std::string calculating = AsModule(
      [] { return TXString(TXModuleStringResource("Irrigation", "OIP_CalculatingParamValue", 2)).GetStdString(); });
  ASSERT_FALSE(calculating.empty());
  AsModule([] { Irrigation::Tools::RequestCalculation(true); });
  ASSERT_TRUE(AsModule([] { return Irrigation::Tools::IsCalculationPending(); }));
  struct Row {
    uint32_t id;
    bool result;
  };
  const Row rows[] = {{18, true},  {19, true},  {20, true},  {21, false}, {22, true},  {23, true},
                      {24, true},  {27, true},  {28, false}, {29, true},  {30, true},  {31, true},
                      {32, true},  {33, false}, {34, true}};
  for (const Row& r : rows)
    EXPECT_EQ(SendPaneEvent(pipe, pipe, r.id, "", true) == calculating, r.result) << "row " << r.id;
  AsModule([] { Irrigation::Tools::RunPendingCalculation(); });
}

// An elevation typed into the pane reaches what joins the pipe at that end,
// and only there; the edit keeps the pipe's crossings where they are.
TEST_F(PointPanesTest, PipeElevationEditsReachTheNeighbours) {
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {5000, 0, 0}});
  ASSERT_TRUE(pipe);
  KDObjectHandle outlet = Place(u"IrrigationOutletTool", 5000);
  ASSERT_TRUE(outlet);
  auto z = [&](KDObjectHandle h) {
    return AsModule([&] { return Irrigation::Data::CObjConnected(h).GetMatrix().GetOffset().z; });
  };
  ASSERT_FALSE(AsModule([&] { return Irrigation::Data::CObjConnected(pipe).GetConnections(false).empty(); }));
  Press(pipe, kEndElevation, u"750");
  EXPECT_NEAR(AsModule([&] { return YDParametricObj(pipe).GetParamReal(TXString("Ending Elevation")); }), 750, 1e-9);
  EXPECT_NEAR(z(outlet), 750, 1e-9);
  // The start has no neighbour: the outlet stays.
  Press(pipe, kStartElevation, u"300");
  EXPECT_NEAR(z(outlet), 750, 1e-9);
  // The typed value's event alone, without a change after it, moves the
  // neighbours, whatever the container answers for the host's own row.
  ASSERT_NE(Pane(pipe), nullptr);
  bool answered = true;
  SendPaneEvent(pipe, pipe, kEndElevation, "900", false, &answered);
  EXPECT_NEAR(z(outlet), 900, 1e-9);
  // The pipe's own end goes with them: the joint holds.
  EXPECT_NEAR(AsModule([&] { return YDParametricObj(pipe).GetParamReal(TXString("Ending Elevation")); }), 900, 1e-9);
  EXPECT_TRUE(AsModule([&] { return Irrigation::Data::CObjPipe(pipe).GetCrossingsFrozen(); }));
}


// Saving a pipe as a preset is an edit of the pipe like any other: the
// crossings it has are kept for the regeneration that follows, whether the
// name dialog saved or was cancelled.
TEST_F(PointPanesTest, SavingAPipeKeepsItsCrossings) {
  // A calculation applied between the save and the check would regenerate
  // the pipe and use up the kept crossings: it stays running here.
  HoldCalculations();
  for (const char* answer : {"set 5 MainRun; ok", "cancel"}) {
    KDObjectHandle pipe =
        ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {5000, 0, 0}});
    ASSERT_TRUE(pipe);
    ASSERT_FALSE(AsModule([&] { return Irrigation::Data::CObjPipe(pipe).GetCrossingsFrozen(); }));
    QueueSaveDialog(answer);
    Press(pipe, kPipeSave);
    EXPECT_TRUE(AsModule([&] { return Irrigation::Data::CObjPipe(pipe).GetCrossingsFrozen(); })) << answer;
  }
  EXPECT_TRUE(AsModule([] { return gSDK->GetNamedObject(TXString("MainRun")) != nullptr; }));
}

// The pipe tool's defaults hold only a size their pipe type offers: when
// the pane first shows another type, and when a type is chosen in it.
TEST_F(PointPanesTest, PipeDefaultsKeepAnOfferedSize) {
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {5000, 0, 0}});
  ASSERT_TRUE(pipe);
  ydhost::WidgetList* rows = Pane(pipe);
  ASSERT_NE(rows, nullptr);
  KDObjectHandle defaults = AsModule([] { return JD_GetNamedObject(gHostCallBack, TXString("IrrigationPipe")); });
  ASSERT_TRUE(defaults);
  auto* provider = static_cast<Yardlow::Extension::IProviderShapePane*>(
      ydhost::ObjectProvider(*host, ydhost::Document::IdOf(pipe), Yardlow::Extension::IID_IProviderShapePane));
  ASSERT_NE(provider, nullptr);
  auto size = [&] { return AsModule([&] { return Irrigation::Data::CDataPipe(defaults).GetReal("Pipe Size"); }); };
  auto setSize = [&](double v) { AsModule([&] { Irrigation::Data::CDataPipe(defaults).SetReal("Pipe Size", v); }); };
  AsModule([&] {
    Irrigation::Data::CDataPipe record(defaults);
    record.SetText("Type", "Main");
    record.SetText("Pipe Performance",
                   R"({"data":[{"Size":"25","Avg ID":"27","Pipe OD":"32"},{"Size":"20","Avg ID":"22","Pipe OD":"26"},)"
                   R"({"Size":"32","Avg ID":"35","Pipe OD":"40"}]})");
    record.SetText("Pipe Type", "Defaults Only Type");
  });
  setSize(21);
  AsModule([&] {
    const uint8_t activation[6] = {};
    provider->Activate(defaults, activation);
    provider->UpdateWidgets(rows);
  });
  EXPECT_EQ(size(), 32);
  // The same type shown again leaves the size alone.
  setSize(21);
  AsModule([&] { provider->UpdateWidgets(rows); });
  EXPECT_EQ(size(), 21);
  setSize(10);
  AsModule([&] {
    TextPaneValue value;
    value.text = TXString("Another Type");
    Yardlow::Extension::ShapePaneWidgetEvent event;
    event.object = defaults;
    event.value = &value;
    event.widgetID = kPipeTypeRow;
    provider->OnWidgetEvent(event);
  });
  EXPECT_EQ(size(), 20);
}


// Outlet rows by their place in the pane (ids from 1; a data field's
// read-only twin follows it).
enum OutletRow : uint32_t {
  kArrayDivider = 1, kArrayMode = 2, kArrayInt = 3, kArrayDim = 4, kArrayText = 5, kOutletSave = 9,
  kOutletInfo = 13, kFlowStatO = 18, kFlowEditO = 19, kRadiusStat = 21, kRadiusEdit = 22, kRadiusReduct = 23,
  kCalcDivider = 24, kCalcInputO = 25, kCalcFlowO = 27, kCalcRadius = 29, kCalcReduct = 30, kCalcMissing = 31,
  kNozzleManufacturer = 34, kNozzleManufacturerTwin = 35, kNozzleArcPattern = 42, kNozzlePopup = 54,
  kNozzleEdit = 64, kNozzleSave = 65, kBodyDivider = 66, kBodyEdit = 88, kOutletSymbol = 91, kOutletAttachTag = 95,
  kShowCoverage = 96, kOutletShowFlow = 99,
};

// The outlet's rows by type, catalogue data and reduction: an emitter has
// neither radius nor coverage rows, a rotor without a maximum reduction no
// reduction rows, a nozzle from the catalogue shows its fields read-only
// and its flow and radius as results; an unconnected outlet hides the
// calculated rows but their divider.
TEST_F(PointPanesTest, OutletRowsFollowTypeDataAndConnections) {
  KDObjectHandle outlet = Place(u"IrrigationOutletTool", 0);
  ASSERT_TRUE(outlet);
  ydhost::WidgetList* pane = Pane(outlet);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->Find(kOutletShowFlow), nullptr);
  EXPECT_EQ(pane->Find(kOutletShowFlow + 1), nullptr);
  EXPECT_EQ(pane->Find(kOutletAttachTag)->text, u"Attach Tag");
  EXPECT_EQ(pane->Find(kOutletSymbol)->kind, 107u);
  struct Case {
    const char* type;
    const char* table;
    double maxReduct;
    // Radius stat, radius edit, reduction, flow stat, flow edit, arc
    // pattern, pop-up height, body divider, show coverage, nozzle field,
    // its twin, edit data, save in catalogue.
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"Spray", "", 20, {false, true, true, false, true, true, false, true, true, true, false, false, true}},
      {"Rotor", "", 0, {false, true, false, false, true, false, true, false, true, true, false, false, true}},
      {"Rotor", "{\"data\":[]}", 10,
       {true, false, true, true, false, false, false, false, true, false, true, true, false}},
      {"Emitter", "{\"data\":[]}", 5,
       {false, false, false, true, false, false, false, false, false, false, true, true, false}},
  };
  for (const Case& c : cases) {
    Set(outlet, "Type", c.type);
    Set(outlet, "Nozzle Performance", c.table);
    AsModule([&] { YDParametricObj(outlet).SetParamLong(TXString("Nozzle Max R Reduct"), int32_t(c.maxReduct)); });
    EXPECT_EQ(ShownRows(outlet, {kRadiusStat, kRadiusEdit, kRadiusReduct, kFlowStatO, kFlowEditO, kNozzleArcPattern,
                                 kNozzlePopup, kBodyDivider, kShowCoverage, kNozzleManufacturer,
                                 kNozzleManufacturerTwin, kNozzleEdit, kNozzleSave}),
              c.shown)
        << c.type;
    // Placed and unconnected: no array settings, the save button, no
    // calculated values but their divider.
    EXPECT_EQ(ShownRows(outlet, {kArrayDivider, kArrayMode, kOutletSave, kOutletInfo, kCalcDivider, kCalcInputO,
                                 kCalcFlowO, kCalcRadius, kCalcReduct, kCalcMissing, kOutletAttachTag}),
              (std::vector<bool>{false, false, true, true, true, false, false, false, false, false, true}))
        << c.type;
  }
  // The body's data buttons: editing needs a table.
  Set(outlet, "Type", "Spray");
  Set(outlet, "Body Performance", "{\"data\":[]}");
  EXPECT_EQ(ShownRows(outlet, {kBodyEdit}), std::vector<bool>{true});
}

// A strip's radius row is its width and length as one pair: shown as the
// two values joined by the delimiter, and the same text typed back stores
// both. With an arc the row shows and takes the radius alone.
TEST_F(PointPanesTest, AStripOutletsRadiusRowIsItsWidthAndLength) {
  KDObjectHandle outlet = Place(u"IrrigationOutletTool", 0);
  ASSERT_TRUE(outlet);
  ASSERT_NE(Pane(outlet), nullptr);
  auto shown = [&] { return SendPaneEvent(outlet, outlet, kRadiusStat, "", true); };
  const std::string delimiter = AsModule(
      [] { return TXString(TXModuleStringResource("ExtOutlet", "RaidusOrArcValueDelimiterPair", 2)).GetStdString(); });
  ASSERT_FALSE(delimiter.empty());
  Set(outlet, "Nozzle Arc Pattern", "Strip Side");
  Set(outlet, "Radius", "4");
  Set(outlet, "Radius2", "10");
  const std::string pair = shown();
  EXPECT_NE(pair.find(delimiter), std::string::npos) << pair;
  Set(outlet, "Radius", "1");
  Set(outlet, "Radius2", "1");
  Press(outlet, kRadiusStat, ydhost::FromUtf8(pair));
  EXPECT_NEAR(std::stod(Get(outlet, "Radius")), 4, 1e-9);
  EXPECT_NEAR(std::stod(Get(outlet, "Radius2")), 10, 1e-9);
  Set(outlet, "Nozzle Arc Pattern", "Arc");
  const std::string single = shown();
  EXPECT_EQ(single.find(delimiter), std::string::npos) << single;
  Press(outlet, kRadiusStat, ydhost::FromUtf8(single));
  EXPECT_NEAR(std::stod(Get(outlet, "Radius")), 4, 1e-9);
  EXPECT_NEAR(std::stod(Get(outlet, "Radius2")), 10, 1e-9) << "the second value is left alone";
}

// "Edit Data" makes the nozzle the outlet's own: no table, and each name
// that is not empty marked as modified; an empty one stays empty.
TEST_F(PointPanesTest, OutletEditDataMarksTheNozzleNames) {
  KDObjectHandle outlet = Place(u"IrrigationOutletTool", 0);
  ASSERT_TRUE(outlet);
  Set(outlet, "Nozzle Performance", "{\"data\":[]}");
  Set(outlet, "Nozzle Manufacturer", "Acme");
  Set(outlet, "Nozzle Series", "");
  Set(outlet, "Nozzle Model", "R5-90");
  const size_t unlocked = host->Log().Count("ICatalog::UnlockCatalogData");
  Press(outlet, kNozzleEdit);
  // The nozzle catalogue itself releases the data.
  EXPECT_EQ(host->Log().Count("ICatalog::UnlockCatalogData"), unlocked + 1);
  const std::string suffix = ModifiedSuffix();
  ASSERT_FALSE(suffix.empty());
  EXPECT_EQ(Get(outlet, "Nozzle Manufacturer"), "Acme" + suffix);
  EXPECT_EQ(Get(outlet, "Nozzle Series"), "");
  EXPECT_EQ(Get(outlet, "Nozzle Model"), "R5-90" + suffix);
  EXPECT_EQ(Get(outlet, "Nozzle Performance"), "");
  EXPECT_EQ(ShownRows(outlet, {kNozzleManufacturer, kNozzleManufacturerTwin}), (std::vector<bool>{true, false}));
}

// The symbol pop-up gives the selected outlets the chosen symbol; the save
// button keeps the outlet as a symbol under a name the user gives.
TEST_F(PointPanesTest, OutletSymbolReplacedAndSaved) {
  KDObjectHandle outlet = Place(u"IrrigationOutletTool", 0);
  KDObjectHandle other = Place(u"IrrigationOutletTool", 5000);
  ASSERT_TRUE(outlet && other);
  MakeSymbol("Head Square");
  AsModule([&] {
    gSDK->DeselectAllObjects();
    JD_SetObjectSelected(gHostCallBack, outlet, true);
  });
  EXPECT_GE(Press(outlet, kOutletSymbol, u"Head Square"), 1);
  EXPECT_EQ(Get(outlet, "Symbol Name"), "Head Square");
  EXPECT_NE(Get(other, "Symbol Name"), "Head Square");
  // An outlet drawn by a picture of its own (an image in its profile group)
  // keeps it when the selection takes another symbol; the others change.
  KDObjectHandle pictured = Place(u"IrrigationOutletTool", 9000);
  ASSERT_TRUE(pictured);
  MakeSymbol("Head Round");
  const ydhost::ObjectId image = AsModule([&] {
    YDFC::YDObjects::YDGroupObj profile;
    const ydhost::ObjectId id = host->Doc().NewObject(ydhost::kImageNode, ydhost::Document::IdOf(profile.GetHandle())).id;
    JD_SetCustomObjectProfileGroup(gHostCallBack, pictured, profile.GetHandle());
    gSDK->DeselectAllObjects();
    JD_SetObjectSelected(gHostCallBack, outlet, true);
    JD_SetObjectSelected(gHostCallBack, pictured, true);
    return id;
  });
  EXPECT_GE(Press(outlet, kOutletSymbol, u"Head Round"), 1);
  EXPECT_EQ(Get(outlet, "Symbol Name"), "Head Round");
  AsModule([&] {
    KDObjectHandle profile = JD_GetCustomObjectProfileGroup(gHostCallBack, pictured);
    ASSERT_TRUE(profile);
    KDObjectHandle first = gSDK->GetFirstMemberObject(profile);
    EXPECT_EQ(first, ydhost::Document::HandleOf(image));
    EXPECT_EQ(gSDK->GetObjectType(first), 14);
  });
  EXPECT_NE(Get(pictured, "Symbol Name"), "Head Round");
  Set(outlet, "Name", "Bed head");
  QueueSaveDialog("set 5 BedHead; ok");
  Press(outlet, kOutletSave);
  AsModule([&] {
    KDObjectHandle d = gSDK->GetNamedObject(TXString("BedHead"));
    ASSERT_TRUE(d);
    EXPECT_EQ(gSDK->GetObjectType(d), 16);
    KDObjectHandle m = gSDK->GetFirstMemberObject(d);
    ASSERT_TRUE(m);
    EXPECT_EQ(YDParametricObj(m).GetParamString(TXString("Name")).GetStdString(), "Bed head");
  });
}

// The tool's defaults show the array settings of the active mode, whose
// value the pane reads and writes in the units service.
TEST_F(PointPanesTest, OutletDefaultsShowTheArraySettings) {
  KDObjectHandle outlet = Place(u"IrrigationOutletTool", 0);
  ASSERT_TRUE(outlet);
  ydhost::WidgetList* rows = Pane(outlet);
  ASSERT_NE(rows, nullptr);
  KDObjectHandle defaults = AsModule([] { return JD_GetNamedObject(gHostCallBack, TXString("IrrigationOutlet")); });
  ASSERT_TRUE(defaults);
  auto* provider = static_cast<Yardlow::Extension::IProviderShapePane*>(
      ydhost::ObjectProvider(*host, ydhost::Document::IdOf(outlet), Yardlow::Extension::IID_IProviderShapePane));
  ASSERT_NE(provider, nullptr);
  auto shown = [&](const std::vector<uint32_t>& ids) {
    AsModule([&] {
      const uint8_t activation[6] = {};
      provider->Activate(defaults, activation);
      provider->UpdateWidgets(rows);
    });
    std::vector<bool> out;
    for (uint32_t id : ids) out.push_back(rows->Find(id)->record.flag1);
    return out;
  };
  auto send = [&](uint32_t id, const char* text, bool query) { return SendPaneEvent(outlet, defaults, id, text, query); };
  AsModule([&] { Units().SetArrayMode(4); });
  send(kArrayInt, "6", false);
  EXPECT_EQ(AsModule([&] { return Units().GetArrayModeValue(4); }), 6);
  EXPECT_EQ(send(kArrayInt, "", true), "6");
  EXPECT_EQ(send(kArrayMode, "", true), "ByCount");
  EXPECT_EQ(shown({kArrayDivider, kArrayMode, kArrayInt, kArrayDim, kArrayText, kOutletSave, kOutletInfo,
                   kCalcDivider, kOutletAttachTag}),
            (std::vector<bool>{true, true, true, false, false, false, false, false, false}));
  send(kArrayMode, "Fixed", false);
  EXPECT_EQ(AsModule([&] { return Units().GetArrayMode(); }), 1);
  EXPECT_EQ(shown({kArrayInt, kArrayDim, kArrayText}), (std::vector<bool>{false, true, false}));
  // Any typed count is stored; text that is no number counts as 0.
  AsModule([&] { Units().SetArrayMode(4); });
  send(kArrayInt, "0", false);
  EXPECT_EQ(AsModule([&] { return Units().GetArrayModeValue(4); }), 0);
  send(kArrayInt, "3", false);
  send(kArrayInt, "many", false);
  EXPECT_EQ(AsModule([&] { return Units().GetArrayModeValue(4); }), 0);
  EXPECT_EQ(send(kArrayInt, "", true), "0");
}


// Without the units service the outlet and pipe panes still show their
// rows (the array settings read nothing, an array edit changes nothing)
// and nothing is called through a missing service.
TEST_F(PointPanesTest, OutletAndPipePanesWithoutTheUnitsService) {
  KDObjectHandle outlet = Place(u"IrrigationOutletTool", 0);
  KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 3000, 0}, {5000, 3000, 0}});
  ASSERT_TRUE(outlet && pipe);
  host->AddFactory(IID_IIrrigationUnits, []() -> IYDUnknown* { return nullptr; });
  ydhost::WidgetList* rows = Pane(outlet);
  ASSERT_NE(rows, nullptr);
  EXPECT_NE(rows->Find(kOutletShowFlow), nullptr);
  auto* provider = static_cast<Yardlow::Extension::IProviderShapePane*>(
      ydhost::ObjectProvider(*host, ydhost::Document::IdOf(outlet), Yardlow::Extension::IID_IProviderShapePane));
  ASSERT_NE(provider, nullptr);
  AsModule([&] {
    TextPaneValue value;
    value.text = TXString("unchanged");
    Yardlow::Extension::ShapePaneWidgetEvent event;
    event.query = true;
    event.object = outlet;
    event.value = &value;
    event.widgetID = kArrayMode;
    EXPECT_TRUE(provider->OnWidgetEvent(event));
    EXPECT_EQ(value.text.GetStdString(), "unchanged");
    event.query = false;
    value.text = TXString("Fixed");
    EXPECT_TRUE(provider->OnWidgetEvent(event));
  });
  EXPECT_EQ(ShownRows(outlet, {kOutletInfo, kOutletAttachTag}), (std::vector<bool>{true, true}));
  ydhost::WidgetList* pipeRows = Pane(pipe);
  ASSERT_NE(pipeRows, nullptr);
  EXPECT_NE(pipeRows->Find(kShowFlowDirection), nullptr);
  EXPECT_EQ(ShownRows(pipe, {kPipeType, kPipeAttachTag}), (std::vector<bool>{true, true}));
}

}  // namespace

// Every row of the network objects' panes that carries its own text has it
// (buttons, dividers, value rows); the host labels parameter rows itself,
// and warning rows take the warning's text.
TEST_F(PointPanesTest, EveryRowOfTheObjectPanesHasItsText) {
  auto& ext = ydhost::Extensions::Of(*host);
  std::vector<std::pair<std::string, KDObjectHandle>> objects{
      {"valve", Place(u"IrrigationValveTool", 0)},
      {"source", Place(u"IrrigationPOCTool", 20000)},
      {"component", Place(u"IrrigationSysCompsTool", 40000)},
      {"outlet", ext.PlaceParametric(u"IrrigationOutlet", {60000, 0, 0}, 0)},
      {"pipe", ext.Tool().PlaceOnPath(u"IrrigationPipe", {{80000, 0, 0}, {85000, 0, 0}})},
      {"drip", ext.Tool().PlaceOnPath(u"IrrigationOutletDrip", {{90000, 0, 0}, {95000, 0, 0}})},
  };
  for (const auto& [kind, h] : objects) {
    ASSERT_TRUE(h) << kind;
    ydhost::WidgetList* pane = Pane(h);
    ASSERT_NE(pane, nullptr) << kind;
    size_t rows = 0;
    for (uint32_t id = 1; const ydhost::HostWidget* w = pane->Find(id); ++id, ++rows) {
      const bool hostLabelled = w->kind == ydhost::kWidgetKindParam || !w->name.empty();
      if (w->kind == 13 || hostLabelled) continue;
      EXPECT_FALSE(w->text.empty()) << kind << " row " << id << " kind " << w->kind;
    }
    EXPECT_GT(rows, 10u) << kind;
  }
}
