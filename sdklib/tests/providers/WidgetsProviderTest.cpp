// The widgets edit provider against the host's widget lists: adds, key
// forms, bound widgets, pop-ups filled from parameters, and an inert
// provider without a list.
#include <sstream>

#include "IExtendedProps.h"
#include "ProvidersFixture.h"
#include "ydfc/tools/WidgetsProvider.h"
#include "ydhost/ProvidersWidgets.h"

using namespace YDFC::YDObjects;
using namespace YDFC::ExtensionSupport;

namespace {

class WidgetsTest : public ProvidersTest {
 protected:
  void SetUp() override {
    ProvidersTest::SetUp();
    YDRecordFormatObj kind(YDParametricObj::DefineParametric(TXString("Bench"), 0), kRecordKindOrdinary);
    kind.AddFieldPopup(TXString("Wood"), TXString("Oak"));
    // The stand-in's record items do not edit choice lists: set them in its document.
    obj(kind.GetHandle())->format->fields.back().choices = {{u"Oak", u"Oak"}, {u"Ash", u"Ash"}};
    bench = Bench();
    codeRef = int32_t(YDParametricObj(bench).GetFormatHandle() ? doc().Get(YDParametricObj(bench).GetFormatHandle())->id : 0);
  }
  ydhost::WidgetList* List() { return ydhost::WidgetListOf(host(), codeRef); }
  KDObjectHandle bench = nullptr;
  int32_t codeRef = 0;
};

TEST_F(WidgetsTest, AddsWidgetsAndChainsSettings) {
  CWidgetsEditProvider widgets(bench, -1);
  ASSERT_NE(widgets.GetWidgetProvider(), nullptr);
  EXPECT_EQ(widgets.GetWidgetProvider(), List());
  CWidgetsEditProvider::CWidget heading = widgets.AddWidget(1, 12, TXString("Frame"));
  ASSERT_FALSE(heading.IsEmpty());
  EXPECT_EQ(heading.GetHeadValue(), 1u);
  widgets.AddParamWidget(2, TXString("length")).SetLevel(1).SetFlag3(true).SetFlag5(true);
  ydhost::HostWidget* w = List()->Find(2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->name, u"Length");
  EXPECT_EQ(w->record.level, 1);
  EXPECT_TRUE(w->record.flag3);
  EXPECT_TRUE(w->record.flag5);
  EXPECT_FALSE(w->record.flag1);
  // An unknown parameter gives no widget and an empty view.
  EXPECT_TRUE(widgets.AddParamWidget(3, TXString("Nothing")).SetLevel(4).IsEmpty());
  EXPECT_EQ(List()->Find(3), nullptr);
  widgets.AddWidgetWithValues(4, 7, 8);
  EXPECT_EQ(List()->Find(4)->values[1], 8);
  widgets.Forward(1, 2, 3);
  ASSERT_EQ(List()->Forwarded().size(), 1u);
  EXPECT_EQ(List()->Forwarded()[0][2], 3);
  // The key form is the id form with the host's id of the key.
  CWidgetsEditProvider::CWidget byKey = widgets.AddNamedWidget(TXString("notes"), 13, TXString("Notes"), TXString("n"));
  uint32_t id = List()->GetWidgetIDForKey(TXString("notes"));
  EXPECT_EQ(byKey.GetRecord(), List()->GetWidget(id));
  EXPECT_EQ(widgets.GetWidget(TXString("notes")).GetRecord(), byKey.GetRecord());
  EXPECT_EQ(CWidgetsEditProvider::CWidget(widgets, 1).GetRecord(), heading.GetRecord());
  // The host answers id 0 for an empty key; the key form then adds the
  // parameter's widget under id 0, as the id form does.
  CWidgetsEditProvider::CWidget unkeyed = widgets.AddParamWidget(TXString(), TXString("length"));
  ASSERT_FALSE(unkeyed.IsEmpty());
  EXPECT_EQ(unkeyed.GetRecord(), List()->GetWidget(0));
}

// The first flag byte of the record (offset 64) shows the widget and the
// second (offset 65) enables it; the host's object-info listing reads them so.
TEST_F(WidgetsTest, VisibleIsTheFirstFlagByteAndEnabledTheSecond) {
  WidgetRecord record;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  CWidgetsEditProvider::CWidget widget(&record);
  widget.SetVisible(true);
  EXPECT_EQ(bytes[64], 1);
  EXPECT_EQ(bytes[65], 0);
  widget.SetVisible(false).SetEnabled(true);
  EXPECT_EQ(bytes[64], 0);
  EXPECT_EQ(bytes[65], 1);
}

TEST_F(WidgetsTest, BoundWidgets) {
  CWidgetsEditProvider widgets(bench, -1);
  widgets.AddBoundWidget(10, 77, true, TXString("Bound"));
  widgets.AddBoundParamWidget(11, 5, TXString("Plain"));
  widgets.AddBoundParamWidget(12, 6, TXString("Named"), TXString("Rail"));
  struct Case {
    uint32_t id;
    uint32_t kind;
    const char16_t* name;
    uint32_t value;
    bool flag;
  };
  for (const Case& c : {Case{10, 102, u"", 77, true}, Case{11, 103, u"", 5, false}, Case{12, 103, u"Rail", 6, false}}) {
    SCOPED_TRACE(c.id);
    ydhost::HostWidget* w = List()->Find(c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, c.kind);
    EXPECT_EQ(w->name, c.name);
    auto* bound = dynamic_cast<ydhost::WidgetBoundData*>(w->data.get());
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->boundValue, c.value);
    EXPECT_EQ(bound->boundFlag, c.flag);
  }
}

TEST_F(WidgetsTest, PopupsTakeExactlyTheParametersChoices) {
  CWidgetsEditProvider widgets(bench, -1);
  widgets.AddParamWidget(20, TXString("Wood")).AddPopupChoice(TXString("x"), TXString("stale"));
  auto* popup = dynamic_cast<ydhost::WidgetPopupData*>(List()->Find(20)->data.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(widgets.FillPopupFromParam(20, bench, TXString("Wood")).IsEmpty());
  ASSERT_EQ(popup->choices.size(), 2u);
  EXPECT_EQ(popup->choices[0].first, u"Oak");
  EXPECT_EQ(popup->choices[1].first, u"Ash");
  // A handle of no parametric kind, format or record: cleared and empty.
  widgets.FillPopupFromParam(20, Line(), TXString("Wood"));
  EXPECT_TRUE(popup->choices.empty());
  // A widget that is not a pop-up is untouched and still returned.
  widgets.AddWidget(21, 12, TXString("Heading"));
  EXPECT_EQ(widgets.FillPopupFromParam(21, bench, TXString("Wood")).GetRecord(), List()->GetWidget(21));
  EXPECT_EQ(List()->Find(21)->data, nullptr);
}

// A labelled parameter widget is the parameter's own widget, pop-up data
// included, with the plug-in's label in place of the host's.
TEST_F(WidgetsTest, AParameterWidgetUnderItsOwnLabel) {
  CWidgetsEditProvider widgets(bench, -1);
  CWidgetsEditProvider::CWidget wood = widgets.AddParamWidget(22, TXString("Wood"), TXString("Timber"));
  ASSERT_FALSE(wood.IsEmpty());
  ydhost::HostWidget* w = List()->Find(22);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->kind, ydhost::kWidgetKindParam);
  EXPECT_EQ(w->name, u"Wood");
  EXPECT_EQ(w->text, u"Timber");
  EXPECT_NE(dynamic_cast<ydhost::WidgetPopupData*>(w->data.get()), nullptr);
  EXPECT_TRUE(widgets.AddParamWidget(23, TXString("Nothing"), TXString("x")).IsEmpty());
  EXPECT_EQ(List()->Find(23), nullptr);
}

// A bound widget named by a pop-up parameter is a pop-up too: the plug-in
// fills its choices from the parameter. One named by another parameter is
// only bound.
TEST_F(WidgetsTest, ABoundWidgetOfAPopupParameterTakesItsChoices) {
  CWidgetsEditProvider widgets(bench, -1);
  widgets.AddBoundParamWidget(30, 4, TXString("Wood kind"), TXString("Wood"));
  widgets.AddBoundParamWidget(31, 5, TXString("Long"), TXString("length"));
  ydhost::HostWidget* wood = List()->Find(30);
  ASSERT_NE(wood, nullptr);
  auto* bound = dynamic_cast<ydhost::WidgetBoundData*>(wood->data.get());
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->boundValue, 4u);
  auto* popup = dynamic_cast<ydhost::WidgetPopupData*>(wood->data.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(static_cast<void*>(wood->record.data), static_cast<void*>(wood->data.get()));
  widgets.FillPopupFromParam(30, bench, TXString("Wood"));
  ASSERT_EQ(popup->choices.size(), 2u);
  EXPECT_EQ(popup->choices[1].second, u"Ash");
  std::ostringstream shown;
  ydhost::WriteChoices(shown, *wood);
  EXPECT_EQ(shown.str(), "  choices \"Oak\" \"Ash\"\n");
  ydhost::HostWidget* length = List()->Find(31);
  ASSERT_NE(length, nullptr);
  EXPECT_NE(dynamic_cast<ydhost::WidgetBoundData*>(length->data.get()), nullptr);
  EXPECT_EQ(dynamic_cast<ydhost::WidgetPopupData*>(length->data.get()), nullptr);
}

TEST_F(WidgetsTest, WithoutAListEverythingIsInert) {
  // A plain line has no code reference.
  CWidgetsEditProvider widgets(Line(), -1);
  EXPECT_EQ(widgets.GetWidgetProvider(), nullptr);
  CWidgetsEditProvider::CWidget w = widgets.AddWidget(1, 12, TXString("x"));
  EXPECT_TRUE(w.IsEmpty());
  EXPECT_EQ(w.SetLevel(2).SetFlag1(true).GetHeadValue(), 0u);
  EXPECT_TRUE(widgets.AddParamWidget(TXString("key"), TXString("Length")).IsEmpty());
  EXPECT_EQ(widgets.Forward(1), 0);
  CWidgetsEditProvider byCode(-5, -1);
  EXPECT_EQ(byCode.GetWidgetList(), nullptr);
}

TEST_F(WidgetsTest, HostContextsAndCountedService) {
  void* out = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<IExtendedProps*>(out);
  {
    CWidgetsEditProvider byCode(props, codeRef, -1);
    EXPECT_EQ(byCode.GetWidgetProvider(), List());
    CWidgetsEditProvider byContext(props, static_cast<void*>(List()));
    EXPECT_EQ(byContext.GetWidgetProvider(), List());
    int unrelated = 0;
    CWidgetsEditProvider stray(props, static_cast<void*>(&unrelated));
    EXPECT_EQ(stray.GetWidgetProvider(), nullptr);
  }
  props->Release();
  // The fixture's strict host checks that every reference was given back.
}

}  // namespace
