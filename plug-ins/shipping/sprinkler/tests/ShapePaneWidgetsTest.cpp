// The object-info pane rows: the container's naming and numbering, static
// twins of catalogue rows, warning rows with their catch-all, and the unit
// row's display and input in the user's units.
#include <memory>
#include <string>
#include <vector>

#include "IExtendedProps.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "calc/CalcDriver.h"
#include "data/DataPOC.h"
#include "data/ObjConnected.h"
#include "data/ShapePaneWidgets.h"
#include "data/Warnings.h"
#include "HostRoutines.h"
#include "data/IrrigationUnits.h"
#include "tools/ResourceContent.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Extensions.h"
#include "ydhost/Document.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"

namespace {

using namespace Irrigation::Data;
using YDFC::ExtensionSupport::CWidgetsEditProvider;
using Yardlow::Extension::IShapePaneValue;
using Yardlow::Extension::ShapePaneWidgetEvent;

// The value accessor of the host's events, as a test drives it.
class TestValue final : public IShapePaneValue {
 public:
  int32_t GetSelectedChoice() override { return choice; }
  bool GetBool() override { return flag; }
  void SetBool(bool value) override { flag = value; }
  void GetText(TXString& out) override { out = TXString(text.c_str()); }
  void SetText(const TXString& t) override { text = t.GetStdString(); }
  void GetSliderText(TXString& out) override { out = TXString(text.c_str()); }
  void SetSliderRange(int32_t& minimum, int32_t& maximum, int32_t& step) override {
    range = {minimum, maximum, step};
  }
  void SetSliderText(const TXString& t) override { text = t.GetStdString(); }
  void SetSliderPosition(double p) override { position = p; }
  int32_t choice = -1;
  bool flag = false;
  std::string text;
  std::vector<int32_t> range;
  double position = 0;
};

class ShapePaneWidgetsTest : public SprinklerTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", {{0, 0, 0}, {1000, 0, 0}});
    ASSERT_TRUE(pipe);
    list = ListOf(pipe);
    ASSERT_NE(list, nullptr);
    list->RemoveAllWidgets();
  }
  // The host's widget list of the object's kind.
  ydhost::WidgetList* ListOf(KDObjectHandle h) {
    void* out = nullptr;
    if (host->Query(IID_IExtendedProps, &out) != 0) return nullptr;
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(h, codeRef);
    props->Release();
    return ydhost::WidgetListOf(*host, codeRef);
  }
  std::string TextOf(int32_t id) {
    const ydhost::HostWidget* w = list->Find(uint32_t(id));
    return w ? std::string(w->text.begin(), w->text.end()) : std::string("<none>");
  }
  bool Shown(int32_t id) {
    auto* r = list->GetWidget(uint32_t(id));
    return r && r->flag1;
  }
  std::string Query(CAbstractShapePaneWidgetBase& w, bool pairMode = false) {
    TestValue value;
    ShapePaneWidgetEvent event;
    event.query = true;
    event.object = pipe;
    event.value = &value;
    event.widgetID = uint32_t(w.GetId());
    EXPECT_TRUE(w.OnWidgetEvent(pairMode, event));
    return value.text;
  }
  void Type(CAbstractShapePaneWidgetBase& w, const std::string& text, bool pairMode = false, int32_t choice = -1) {
    TestValue value;
    value.text = text;
    value.choice = choice;
    ShapePaneWidgetEvent event;
    event.object = pipe;
    event.value = &value;
    event.widgetID = uint32_t(w.GetId());
    EXPECT_TRUE(w.OnWidgetEvent(pairMode, event));
  }
  std::string Format(int32_t kind, double value, bool withName = true) {
    TXString out;
    Units().FormatValue(kind, value, out, withName);
    return out.GetStdString();
  }

  KDObjectHandle pipe = nullptr;
  ydhost::WidgetList* list = nullptr;
};

TEST_F(ShapePaneWidgetsTest, NamesReplaceInPlaceAndIdsGrow) {
  AsModule([&] {
    CShapePaneWidgetContainer container;
    CWidgetsEditProvider provider(pipe, 0);
    CWidgetsEditProvider::CWidget row;
    auto* first = new CShapePaneWidgetRaw(12, TXString("first"));
    container.AddWidget(row, provider, 0, TXString("A"), first);
    auto* second = new CShapePaneWidgetRaw(12, TXString("second"));
    container.AddWidget(row, provider, 0, TXString("b"), second);
    auto* third = new CShapePaneWidgetRaw(12, TXString("third"));
    container.AddWidget(row, provider, 1, TXString("a"), third);
    EXPECT_EQ(container.GetEntryCount(), 2u);
    EXPECT_EQ(container.FindWidget(TXString("A")), third);
    EXPECT_EQ(third->GetId(), 3);
    EXPECT_EQ(second->GetId(), 2);
    EXPECT_TRUE(container.IsWidget(3, TXString("a")));
    EXPECT_FALSE(container.IsWidget(1, TXString("A")));
    EXPECT_EQ(container.FindWidget(TXString("never")), nullptr);
    EXPECT_EQ(TextOf(3), "third");
    ASSERT_NE(list->GetWidget(3), nullptr);
    EXPECT_EQ(list->GetWidget(3)->level, 1);
    std::vector<int32_t> order;
    container.ForEachWidget([&](CAbstractShapePaneWidgetBase* w) { order.push_back(w->GetId()); });
    EXPECT_EQ(order, (std::vector<int32_t>{3, 2}));
    // Beyond the ASCII letters case is ignored as well.
    auto* upper = new CShapePaneWidgetRaw(12, TXString("upper"));
    container.AddWidget(row, provider, 0, TXString("\xC3\x84rea"), upper);
    auto* lower = new CShapePaneWidgetRaw(12, TXString("lower"));
    container.AddWidget(row, provider, 0, TXString("\xC3\xA4rea"), lower);
    EXPECT_EQ(container.GetEntryCount(), 3u);
    EXPECT_EQ(container.FindWidget(TXString("\xC3\x84REA")), lower);
  });
}

TEST_F(ShapePaneWidgetsTest, StaticTwinsOfCatalogueRows) {
  AsModule([&] {
    CShapePaneWidgetContainer container;
    CWidgetsEditProvider provider(pipe, 0);
    CWidgetsEditProvider::CWidget row;
    container.AddWidget(row, provider, 0, TXString("Type"),
                        new CShapePaneWidgetParam(TXString("Pipe Type"), TXString("Pipe type")), 1);
    container.AddWidget(row, provider, 0, TXString("Raw"), new CShapePaneWidgetRaw(12, TXString("button")), 1);
    auto* size = new CShapePaneWidgetUnit(4, "Pipe Size", TXString("Size"));
    container.AddWidget(row, provider, 0, TXString("Size"), size, 2);
    // Parameter row 1 and its twin 2, the raw row 3 alone, unit row 4 and
    // its twin 5.
    EXPECT_EQ(container.GetEntryCount(), 5u);
    ASSERT_NE(container.FindWidget(TXString("Type_StaticDouble")), nullptr);
    EXPECT_EQ(container.FindWidget(TXString("Type_StaticDouble"))->GetId(), 2);
    EXPECT_EQ(container.FindWidget(TXString("Raw_StaticDouble")), nullptr);
    EXPECT_EQ(container.FindWidget(TXString("size_staticdouble"))->GetId(), 5);
    EXPECT_EQ(TextOf(1), "Pipe type") << "the parameter's row under the row's own label";
    EXPECT_EQ(list->Find(1)->kind, ydhost::kWidgetKindParam);
    EXPECT_EQ(TextOf(2), "Pipe type");
    EXPECT_EQ(list->Find(2)->kind, uint32_t(kWidgetStatic));
    // The twin shows what its source shows.
    YDFC::YDObjects::YDParametricObj(pipe).SetParamReal("Pipe Size", 25.4);
    TestValue value;
    ShapePaneWidgetEvent event;
    event.query = true;
    event.object = pipe;
    event.value = &value;
    event.widgetID = 5;
    EXPECT_TRUE(container.DispatchWidgetEvent(false, event));
    EXPECT_EQ(event.widgetID, 5u);
    EXPECT_EQ(value.text, Format(4, 25.4));

    // Use-static shows the twin and hides a shown source; a hidden source
    // keeps both hidden.
    struct Case {
      bool sourceShown, useStatic, twinAfter, sourceAfter;
    } cases[] = {{true, true, true, false}, {true, false, false, true}, {false, true, false, false},
                 {false, false, false, false}};
    for (const Case& c : cases) {
      list->GetWidget(1)->flag1 = c.sourceShown;
      list->GetWidget(2)->flag1 = !c.useStatic;
      container.SetGroupStatic(list, 1, c.useStatic);
      EXPECT_EQ(Shown(2), c.twinAfter) << c.sourceShown << c.useStatic;
      EXPECT_EQ(Shown(1), c.sourceAfter) << c.sourceShown << c.useStatic;
    }
    // Group 0 changes nothing; the update shows both rows of a pair again.
    list->GetWidget(1)->flag1 = false;
    container.SetGroupStatic(list, 0, true);
    EXPECT_FALSE(Shown(1));
    container.UpdateWidgets(pipe, list);
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(Shown(2));
  });
}

TEST_F(ShapePaneWidgetsTest, WarningRowsAndTheirCatchAll) {
  AsModule([&] {
    CShapePaneWidgetContainer container;
    CWidgetsEditProvider provider(pipe, 0);
    CWidgetsEditProvider::CWidget row;
    auto* five = new CShapePaneWidgetWarning(5);
    auto* ten = new CShapePaneWidgetWarning(10);
    auto* rest = new CShapePaneWidgetWarning();
    container.AddWidget(row, provider, 0, TXString("W5"), five);
    container.AddWidget(row, provider, 0, TXString("W10"), ten);
    container.AddWidget(row, provider, 0, TXString("Rest"), rest);
    EXPECT_TRUE(list->GetWidget(1)->flag3);  // a message row
    EXPECT_EQ(list->Find(1)->kind, uint32_t(kWidgetMessage));

    // The placement asked for a calculation: run it, so none is pending.
    Units().GetAsyncCalculation();
    Units().SetAsyncCalculation(false);
    Irrigation::Tools::RunPendingCalculation();
    ASSERT_FALSE(Irrigation::Tools::IsCalculationPending());
    SetObjectWarnings(pipe, {10, 5});
    container.UpdateWidgets(pipe, list);
    EXPECT_EQ(rest->GetKinds(), (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14}));
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(TextOf(1), CShapePaneWidgetWarning::GetWarningText(5).GetStdString());
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(TextOf(2), CShapePaneWidgetWarning::GetWarningText(10).GetStdString());
    EXPECT_FALSE(Shown(3));

    SetObjectWarnings(pipe, {3, 10});
    container.UpdateWidgets(pipe, list);
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(TextOf(3), CShapePaneWidgetWarning::GetWarningText(3).GetStdString());

    SetObjectWarnings(pipe, {0});
    container.UpdateWidgets(pipe, list);
    EXPECT_FALSE(Shown(1) || Shown(2) || Shown(3));

    // While a calculation is due the rows keep what they show.
    SetObjectWarnings(pipe, {5});
    Irrigation::Tools::RequestCalculation(true);
    ASSERT_TRUE(Irrigation::Tools::IsCalculationPending());
    container.UpdateWidgets(pipe, list);
    EXPECT_FALSE(Shown(1));
    Irrigation::Tools::RunPendingCalculation();
    ASSERT_FALSE(Irrigation::Tools::IsCalculationPending());
    SetObjectWarnings(pipe, {5});
    container.UpdateWidgets(pipe, list);
    EXPECT_TRUE(Shown(1));

    // Kinds given at construction keep their order; adding sorts.
    EXPECT_EQ(CShapePaneWidgetWarning(9, 3, 7, 1).GetKinds(), (std::vector<int32_t>{9, 3, 7, 1}));
    EXPECT_EQ(CShapePaneWidgetWarning(14, 12, 13).GetKinds(), (std::vector<int32_t>{14, 12, 13}));
    CShapePaneWidgetWarning ranged;
    ranged.AddKindRange(9, 11);
    ranged.AddKind(2);
    EXPECT_EQ(ranged.GetKinds(), (std::vector<int32_t>{2, 9, 10, 11}));
  });
}

// A widget that notes every event the container hands it and takes none.
class SeenWidget final : public CAbstractShapePaneWidgetBase {
 public:
  void CreateWidget(CWidgetsEditProvider::CWidget&, CWidgetsEditProvider&, int32_t) override {}
  bool OnWidgetEvent(bool, ShapePaneWidgetEvent& event) override {
    seen.push_back(int32_t(event.widgetID));
    return false;
  }
  std::vector<int32_t> seen;
};

// A parameter row reads and writes its record field and lets the event go on
// to the later rows; the display pop-up answers and switches the designed or
// calculated setting with both class pairs; a resource pop-up hands its row
// the content it lists.
TEST_F(ShapePaneWidgetsTest, ParameterDisplayAndResourceRowsAnswerTheHost) {
  AsModule([&] {
    using YDFC::YDObjects::YDClass;
    CShapePaneWidgetContainer container;
    CWidgetsEditProvider provider(pipe, 0);
    CWidgetsEditProvider::CWidget row;
    auto* param = new CShapePaneWidgetParam(TXString("Pipe Name"));
    container.AddWidget(row, provider, 0, TXString("Name"), param);
    auto* later = new SeenWidget;
    container.AddWidget(row, provider, 0, TXString("Later"), later);
    YDFC::YDObjects::YDParametricObj params(pipe);
    params.SetParamString("Pipe Name", TXString("North"));
    for (bool query : {true, false}) {
      TestValue value;
      value.text = "South";
      ShapePaneWidgetEvent event;
      event.query = query;
      event.object = pipe;
      event.record = params.GetRecordHandle();
      event.value = &value;
      event.widgetID = uint32_t(param->GetId());
      ASSERT_NE(event.record, nullptr);
      // Nobody took it: the later row saw it too.
      EXPECT_FALSE(container.DispatchWidgetEvent(false, event)) << query;
      if (query) EXPECT_EQ(value.text, "North");
    }
    EXPECT_EQ(later->seen, (std::vector<int32_t>{param->GetId(), param->GetId()}));
    EXPECT_EQ(params.GetParamString("Pipe Name").GetStdString(), "South");

    auto* display = new CShapePaneWidgetDisplayInDrawing(9, TXString("Display"));
    container.AddWidget(row, provider, 0, TXString("Info Display"), display);
    auto shown = [](const char* name) {
      const int32_t c = YDClass::GetClassIndex(TXString(name));
      return c != -1 && JD_Routine963(gHostCallBack, c) != -1;
    };
    struct Case {
      const char* chosen;
      bool designed;
    };
    for (const Case& c : {Case{"Calc", false}, Case{"design", true}, Case{"Calc", false}, Case{"Design", true}}) {
      TestValue value;
      value.text = c.chosen;
      Yardlow::Extension::ShapePaneWidgetChange change;
      change.value = &value;
      change.widgetID = uint32_t(display->GetId());
      bool flag = true;
      EXPECT_TRUE(display->OnWidgetChange(pipe, change, flag)) << c.chosen;
      EXPECT_FALSE(flag);
      EXPECT_EQ(Units().GetDisplayDesignedInfo(), c.designed) << c.chosen;
      EXPECT_EQ(shown("Irrigation-Coverage-Design"), c.designed) << c.chosen;
      EXPECT_EQ(shown("Irrigation-Coverage-Calculated"), !c.designed) << c.chosen;
      EXPECT_EQ(shown("Irrigation-Report-Design"), c.designed) << c.chosen;
      EXPECT_EQ(shown("Irrigation-Report-Calculated"), !c.designed) << c.chosen;
      EXPECT_EQ(Query(*display), c.designed ? "Design" : "Calc") << c.chosen;
    }
    // Another row's change is not the pop-up's.
    TestValue other;
    other.text = "Calc";
    Yardlow::Extension::ShapePaneWidgetChange change;
    change.value = &other;
    change.widgetID = uint32_t(param->GetId());
    bool flag = true;
    EXPECT_FALSE(display->OnWidgetChange(pipe, change, flag));
    EXPECT_TRUE(Units().GetDisplayDesignedInfo());

    Irrigation::Tools::CResourceContent content;
    ASSERT_TRUE(content.InitForType(289));
    container.AddResourcePopupWidget(row, provider, 1, TXString("Symbols"), new CShapePaneWidgetRaw(12, TXString("Sym")),
                                     content.GetContent()->Get());
    const ydhost::HostWidget* popup = list->Find(uint32_t(container.FindWidget(TXString("Symbols"))->GetId()));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->kind, uint32_t(kWidgetResourcePopup));
    EXPECT_EQ(popup->text, u"Sym");
    EXPECT_EQ(popup->record.level, 1);
    auto* data = dynamic_cast<ydhost::WidgetResourcePopupData*>(popup->data.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->content, content.GetContent()->Get());
  });
}

// Every form of a unit row's constructor gives its catalogue, widget type,
// show-calculating switch and unit group; the ones not given are no
// catalogue, an edit row and false.
TEST_F(ShapePaneWidgetsTest, UnitRowConstructorsTakeTheirArgumentsInTheirOrder) {
  AsModule([&] {
    auto* catalogue = reinterpret_cast<ICatalog*>(uintptr_t(0x10));
    const TXString label("L");
    struct Case {
      const char* form;
      std::unique_ptr<CShapePaneWidgetUnit> row;
      ICatalog* catalogue;
      int32_t type;
      bool calculating;
      int32_t kind;
    };
    Case cases[] = {
        {"kind", std::make_unique<CShapePaneWidgetUnit>(7, "P", label), nullptr, kWidgetEdit, false, 7},
        {"kind type", std::make_unique<CShapePaneWidgetUnit>(7, "P", label, kWidgetStatic), nullptr, kWidgetStatic,
         false, 7},
        {"kind calc", std::make_unique<CShapePaneWidgetUnit>(7, "P", label, true), nullptr, kWidgetEdit, true, 7},
        {"kind calc type", std::make_unique<CShapePaneWidgetUnit>(7, "P", label, true, kWidgetStatic), nullptr,
         kWidgetStatic, true, 7},
        {"cat kind", std::make_unique<CShapePaneWidgetUnit>(catalogue, "P", label, 4), catalogue, kWidgetEdit, false,
         4},
        {"cat type kind", std::make_unique<CShapePaneWidgetUnit>(catalogue, "P", label, kWidgetPopup, 4), catalogue,
         kWidgetPopup, false, 4},
        {"cat calc kind", std::make_unique<CShapePaneWidgetUnit>(catalogue, "P", label, true, 4), catalogue,
         kWidgetEdit, true, 4},
        {"cat calc type kind", std::make_unique<CShapePaneWidgetUnit>(catalogue, "P", label, true, kWidgetPopup, 4),
         catalogue, kWidgetPopup, true, 4},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(c.row->GetCatalogue(), c.catalogue) << c.form;
      EXPECT_EQ(c.row->GetWidgetType(), c.type) << c.form;
      EXPECT_EQ(c.row->GetShowCalculating(), c.calculating) << c.form;
      EXPECT_EQ(c.row->GetUnitKind(), c.kind) << c.form;
    }
    return 0;
  });
}

TEST_F(ShapePaneWidgetsTest, UnitRowsShowAndReadUserUnits) {
  AsModule([&] {
    CShapePaneWidgetContainer container;
    CWidgetsEditProvider provider(pipe, 0);
    CWidgetsEditProvider::CWidget row;
    YDFC::YDObjects::YDParametricObj params(pipe);
    params.SetParamReal("Input Pressure", 200);
    auto* pressure = new CShapePaneWidgetUnit(7, "Input Pressure", TXString("Pressure"));
    container.AddWidget(row, provider, 0, TXString("P"), pressure);
    EXPECT_EQ(Query(*pressure), Format(7, 200));
    Type(*pressure, "45 psi");
    EXPECT_NEAR(params.GetParamReal("Input Pressure"), 310.264078, 1e-5);
    // An integer parameter stores the value cut toward zero.
    auto* sleeves = new CShapePaneWidgetUnit(1, "Sleeve Quantity", TXString("Sleeves"));
    container.AddWidget(row, provider, 0, TXString("Q"), sleeves);
    Type(*sleeves, "3.9");
    EXPECT_EQ(params.GetParamLong("Sleeve Quantity"), 3);

    // A plus sign only for values clearly above 0.
    auto* change = new CShapePaneWidgetUnit(7, "Elev Pressure Change", TXString("Change"));
    change->SetShowPlusSign();
    container.AddWidget(row, provider, 0, TXString("C"), change);
    for (double v : {0.0, 1e-14, -2.0}) {
      params.SetParamReal("Elev Pressure Change", v);
      EXPECT_EQ(Query(*change), Format(7, v)) << v;
    }
    params.SetParamReal("Elev Pressure Change", 0.5);
    EXPECT_EQ(Query(*change), "+" + Format(7, 0.5));

    // A pair: the first value without its unit, the delimiter, the second
    // with it; typed back it stores the same two values.
    auto* pair = (new CShapePaneWidgetUnit(5, "Inside Diameter", TXString("Pair")))->SetSecondParam("Outside Diameter");
    container.AddWidget(row, provider, 0, TXString("Pair"), pair);
    params.SetParamReal("Inside Diameter", 1500);
    params.SetParamReal("Outside Diameter", 3000);
    const std::string shown = Query(*pair, true);
    EXPECT_EQ(shown, Format(5, 1500, false) + " x " + Format(5, 3000));
    params.SetParamReal("Inside Diameter", 0);
    params.SetParamReal("Outside Diameter", 0);
    Type(*pair, shown, true);
    EXPECT_NEAR(params.GetParamReal("Inside Diameter"), 1500, 1e-6);
    EXPECT_NEAR(params.GetParamReal("Outside Diameter"), 3000, 1e-6);
    Type(*pair, Format(5, 2000), true);
    EXPECT_NEAR(params.GetParamReal("Inside Diameter"), 2000, 1e-6);
    EXPECT_EQ(params.GetParamReal("Outside Diameter"), 0);
    // Without pair mode only the first value shows, with its unit.
    EXPECT_EQ(Query(*pair, false), Format(5, 2000));
  });
}

TEST_F(ShapePaneWidgetsTest, PopupOfPlainChoices) {
  AsModule([&] {
    CShapePaneWidgetContainer container;
    CWidgetsEditProvider provider(pipe, 0);
    CWidgetsEditProvider::CWidget row;
    YDFC::YDObjects::YDParametricObj params(pipe);
    auto* sizes = new CShapePaneWidgetUnit(4, "Pipe Size", TXString("Size"), kWidgetPopup);
    container.AddWidget(row, provider, 0, TXString("Size"), sizes);
    // No choices: nothing shown.
    TestValue none;
    ShapePaneWidgetEvent event;
    event.query = true;
    event.object = pipe;
    event.value = &none;
    event.widgetID = uint32_t(sizes->GetId());
    EXPECT_TRUE(sizes->OnWidgetEvent(false, event));
    EXPECT_EQ(none.text, "");
    sizes->GetPlainChoices() = {{20, TXString("20 mm")}, {25, TXString("25 mm")}, {32, TXString("32 mm")}};
    sizes->MarkChoicesChanged();
    sizes->FillChoices(list);
    EXPECT_FALSE(sizes->ChoicesChanged());
    auto* popup = dynamic_cast<ydhost::WidgetPopupData*>(list->GetWidget(uint32_t(sizes->GetId()))->data);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->choices.size(), 3u);
    EXPECT_EQ(popup->choices[1].second, u"25 mm");
    params.SetParamReal("Pipe Size", 25);
    EXPECT_EQ(Query(*sizes), "25 mm");
    // A stored value that matches no choice shows the first choice's value.
    params.SetParamReal("Pipe Size", 21);
    EXPECT_EQ(Query(*sizes), Format(4, 20));
    Type(*sizes, "", false, 2);
    EXPECT_EQ(params.GetParamReal("Pipe Size"), 32);
    Type(*sizes, "", false, 3);  // beyond the choices: ignored
    EXPECT_EQ(params.GetParamReal("Pipe Size"), 32);
    // A slider: range, text and position.
    auto* slider = new CShapePaneWidgetUnit(1, "Sleeve Quantity", TXString("Slider"), kWidgetSlider);
    slider->SetSliderRange(20, 5);
    container.AddWidget(row, provider, 0, TXString("Slider"), slider);
    params.SetParamLong("Sleeve Quantity", 7);
    TestValue value;
    event.value = &value;
    event.widgetID = uint32_t(slider->GetId());
    EXPECT_TRUE(slider->OnWidgetEvent(false, event));
    EXPECT_EQ(value.range, (std::vector<int32_t>{0, 20, 5}));
    EXPECT_EQ(value.position, 7);
    EXPECT_EQ(value.text, Format(1, 7));
  });
}

}  // namespace

namespace {

// The point of connection's pane through the host: a service line shows
// its line rows, a custom source its own values, a water meter the meter
// rows, and only a connected source the design and calculated results.
class POCPaneTest : public ShapePaneWidgetsTest {
 protected:
  void SetUp() override {
    catalogues = true;  // the pipe type's sizes come from the fixture catalogue
    ShapePaneWidgetsTest::SetUp();
  }
  KDObjectHandle PlaceSource() { return PlaceWithTool(u"IrrigationPOCTool", 0); }
  ydhost::WidgetList* PaneOf(KDObjectHandle poc) {
    std::string error;
    EXPECT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(poc), &error)) << error;
    return ListOf(poc);
  }
  // Rows by their place in the pane's list (ids from 1).
  static constexpr uint32_t kType = 4, kRequired = 8, kOutputCustom = 17, kSourcePressure = 18, kPipeType = 20, kPipeSize = 21,
                            kMeterSize = 26, kMeterLoss = 31, kElevation = 30;
  bool RowShown(ydhost::WidgetList* pane, uint32_t id) {
    auto* r = pane->GetWidget(id);
    return r && r->flag1;
  }
};

TEST_F(POCPaneTest, RowsFollowTheSourceKind) {
  KDObjectHandle poc = PlaceSource();
  ASSERT_TRUE(poc);
  // The service line's pipe type with its size table, as the catalogue
  // writes it.
  AsModule([&] {
    Irrigation::Data::CDataPOC(poc).SetText(
        "Pipe Performance", R"({"data":[{"Size":"20","Avg ID":"22","Pipe OD":"26"},)"
                            R"({"Size":"25","Avg ID":"27","Pipe OD":"32"},{"Size":"32","Avg ID":"35","Pipe OD":"40"}]})");
  });
  ydhost::WidgetList* pane = PaneOf(poc);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->Find(kMeterSize), nullptr);
  EXPECT_EQ(pane->Find(kRequired)->kind, uint32_t(kWidgetStatic));
  EXPECT_EQ(pane->Find(kPipeSize)->kind, uint32_t(kWidgetPopup));
  const std::string type = AsModule([&] { return YDFC::YDObjects::YDParametricObj(poc).GetParamString("Type").GetStdString(); });
  EXPECT_EQ(type, "Service Line");
  EXPECT_TRUE(RowShown(pane, kType));
  EXPECT_TRUE(RowShown(pane, kSourcePressure));
  EXPECT_FALSE(RowShown(pane, kOutputCustom));
  EXPECT_FALSE(RowShown(pane, kMeterLoss));
  EXPECT_TRUE(RowShown(pane, kElevation));
  // Placed on the start of the fixture's pipe, the source is joined to it
  // (in its start list, as the network joins a point object): its results
  // show.
  EXPECT_FALSE(AsModule([&] { return Irrigation::Data::CObjConnected(poc).GetConnections(true).empty(); }));
  EXPECT_TRUE(RowShown(pane, kRequired));
  // The pipe sizes of the service line's type fill the size pop-up.
  auto* sizes = dynamic_cast<ydhost::WidgetPopupData*>(pane->GetWidget(kPipeSize)->data);
  ASSERT_NE(sizes, nullptr);
  ASSERT_EQ(sizes->choices.size(), 3u);
  EXPECT_EQ(sizes->choices[2].second, u"32 mm");

  AsModule([&] { YDFC::YDObjects::YDParametricObj(poc).SetParamBool("Is Water Meter", true); });
  pane = PaneOf(poc);
  EXPECT_TRUE(RowShown(pane, kMeterLoss));
  AsModule([&] { YDFC::YDObjects::YDParametricObj(poc).SetParamString("Type", "Custom"); });
  pane = PaneOf(poc);
  EXPECT_TRUE(RowShown(pane, kOutputCustom));
  EXPECT_FALSE(RowShown(pane, kSourcePressure));
  EXPECT_FALSE(RowShown(pane, kMeterLoss));

  // A value typed into the pane in the user's units lands in internal units.
  std::string error;
  EXPECT_GE(ydhost::EditShapePane(*host, ydhost::Document::IdOf(poc), kOutputCustom, u"50 psi", &error), 1) << error;
  AsModule([&] {
    EXPECT_NEAR(YDFC::YDObjects::YDParametricObj(poc).GetParamReal("Output Pressure"), 344.737865, 1e-5);
  });
}

// A new service-line type offers its own sizes: a size it does not offer is
// brought to the nearest end of the new type's table as soon as the type is
// chosen in the pane.
TEST_F(POCPaneTest, PipeTypeChangeClampsTheSize) {
  KDObjectHandle poc = PlaceSource();
  ASSERT_TRUE(poc);
  // The new type's size table, as the catalogue writes it with the type.
  AsModule([&] {
    Irrigation::Data::CDataPOC record(poc);
    record.SetText("Type", "Service Line");
    record.SetText("Pipe Performance", R"({"data":[{"Size":"20","Avg ID":"22","Pipe OD":"26"},)"
                                       R"({"Size":"25","Avg ID":"27","Pipe OD":"32"},)"
                                       R"({"Size":"32","Avg ID":"35","Pipe OD":"40"}]})");
    record.SetReal("Pipe Size", 27);
  });
  ASSERT_NE(PaneOf(poc), nullptr);
  // The pop-up's change reaches the pane whatever the entry chosen.
  std::string error;
  EXPECT_GE(ydhost::EditShapePane(*host, ydhost::Document::IdOf(poc), kPipeType, u"-1", &error), 0) << error;
  AsModule([&] { EXPECT_NEAR(Irrigation::Data::CDataPOC(poc).GetReal("Pipe Size"), 32, 1e-9); });
  AsModule([&] { Irrigation::Data::CDataPOC(poc).SetReal("Pipe Size", 12); });
  EXPECT_GE(ydhost::EditShapePane(*host, ydhost::Document::IdOf(poc), kPipeType, u"-1", &error), 0) << error;
  AsModule([&] { EXPECT_NEAR(Irrigation::Data::CDataPOC(poc).GetReal("Pipe Size"), 20, 1e-9); });
}

}  // namespace
