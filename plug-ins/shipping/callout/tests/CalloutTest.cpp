// The callout marker loaded by the host stand-in: its tables, the
// pseudo-events that open and close its sink, the five text-style names
// handed over in order, and every event handed to the host with the sink's
// state word and the host's answer; the module's four classes; the marker
// tool in its four shapes; the boundary's reshape handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>

#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

#include "ObjectProviders.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
YDHOST_API const std::vector<std::string>& MarkerRequestLog();
YDHOST_API const std::vector<std::string>& OffsetRequestLog();
YDHOST_API int ModeGroupEnabled(int16_t group);
}

namespace {

std::string Utf8(const std::u16string& t) { return ydhost::ToUtf8(t); }
// Built from pointer and length, so the copy does not depend on a terminating zero.
std::u16string Text16(const TXString& t) { return std::u16string(t.GetData(), t.GetLength()); }

class CalloutTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    // A failed load ends SetUp with a fatal failure, so the test body does not run against a
    // missing module.
    ASSERT_NE(LoadPlugin("callout"), nullptr);
  }
  // Returns the log lines that begin with the prefix, in the order they were logged. rfind with
  // position 0 can match only at the start of a line, so a number further along does not count.
  std::vector<std::string> Log(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : ydhost::MarkerRequestLog())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(CalloutTest, DeclaresItsTwentyFiveParametersAndTheTextStyles) {
  auto& ext = ydhost::Extensions::Of(host);
  auto* entry = ext.FindByName(IID_ExtensionKindParametric, u"HRX_ArchDetail");
  ASSERT_NE(entry, nullptr);
  std::vector<ydhost::Extensions::Parameter> params;
  ASSERT_TRUE(ext.ReadParameters(*entry, params));
  // Fatal on purpose: the rows below index up to 24 and need all 25 entries.
  ASSERT_EQ(params.size(), 25u);
  // A sample of nine parameters: index, name, field type and default text. The index is part of
  // the check, so a parameter inserted in between shows up as a shift in the later rows.
  const std::vector<std::tuple<size_t, std::string, int32_t, std::string>> rows = {
      {0, "IsDefnReset", 2, "false"},          {2, "fMarkerSize", 7, "12mm"},
      {3, "fTextStyle", 8, "fItemOverSheet"},  {10, "__Marker_Style", 4, "__HRXUninitialized"},
      {11, "__Shoulder_Length", 7, "12.5mm"},  {12, "__LeaderLine_Type", 1, "2"},
      {16, "ControlPoint01X", 10, "0"},        {23, "ControlPoint04Y", 11, "0"},
      {24, "__SaveTextConfig", 4, "__HRXUninitialized"}};
  for (const auto& [index, name, type, defaultText] : rows) {
    EXPECT_EQ(Utf8(params[index].name), name) << index;
    EXPECT_EQ(params[index].fieldType, type) << name;
    EXPECT_EQ(Utf8(params[index].defaultText), defaultText) << name;
  }
  // The keys of the text-style choices in order. The default in row 3, fItemOverSheet, is the
  // fourth of them, and the order runs parallel to the five display names that the sink hands over
  // in the next test.
  std::vector<std::string> choices;
  for (const auto& c : params[3].choices) choices.push_back(Utf8(c.first));
  EXPECT_EQ(choices, (std::vector<std::string>{"fItemOnly", "fItemSheet", "fSheetItem", "fItemOverSheet",
                                               "fSheetOverItem"}));
}

TEST_F(CalloutTest, TheSinkOpensAndClosesWithPseudoEventsAndForwardsEveryEvent) {
  // A path object of the type on a 100 by 60 rectangle; the marker circle is later expected at the
  // middle of its right edge.
  Run("rect detail 0 0 100 60\npath-object HRX_ArchDetail detail as callout\n");
  const ydhost::Object* callout = Labelled("callout");
  ASSERT_NE(callout, nullptr);
  // The sink began with -1 (no object), then handed over the five names.
  const auto& log = ydhost::MarkerRequestLog();
  // The first two entries are indexed next, so a shorter log has to stop the test here.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "3481 action -1 object null block null");
  EXPECT_EQ(log[1], "3482 texts Drawing number only|Drawing number - sheet|Sheet - drawing number|"
                    "Drawing number over sheet|Sheet over drawing number");
  EXPECT_EQ(Log("3482").size(), 1u) << "once per sink";
  // Events are handed over as they are, the host's answer comes back.
  for (int32_t action : {3, 41, 70}) {
    Yardlow::Extension::ParametricMessage m(action, ydhost::Document::HandleOf(callout->id));
    EXPECT_EQ(ydhost::Extensions::Of(host).SendParametric(ydhost::Document::HandleOf(callout->id), m), 0);
    EXPECT_EQ(Log("3481").back(), "3481 action " + std::to_string(action) + " object " +
                                      std::to_string(callout->id) + " block null");
  }
  // The host drew the boundary (the path, a curve of the rectangle) and a
  // circle of the marker size right of it, at (100 + r, 30).
  const ydhost::Object* drawn = Labelled("callout");
  std::vector<const ydhost::Object*> ovals;
  size_t boxes = 0;
  // Goes through what the callout contains: ovals are collected for the position check, path
  // curves only counted.
  for (ydhost::ObjectId id : host.Doc().ListOf(drawn->id, ydhost::ListKind::Members)) {
    const ydhost::Object* m = host.Doc().Find(id);
    if (m->type == ydhost::kOvalNode) ovals.push_back(m);
    boxes += m->type == ydhost::kPieceWiseNurbsCurveNode;  // the path as a curve
  }
  EXPECT_EQ(boxes, 1u);
  ASSERT_EQ(ovals.size(), 1u);
  // The marker size defaults to 12 mm, so the radius is 6 and the centre lies at 100 + 6 = 106, at
  // half the height of 60.
  EXPECT_DOUBLE_EQ((ovals[0]->box.left + ovals[0]->box.right) / 2, 106);
  EXPECT_DOUBLE_EQ((ovals[0]->box.top + ovals[0]->box.bottom) / 2, 30);
  // Unloading releases the sink: the host hears -2 last.
  host.UnloadAll();
  ASSERT_FALSE(Log("3481").empty());
  EXPECT_EQ(Log("3481").back(), "3481 action -2 object null block null");
}

// ---------------------------------------------------------------------------
// The module's classes.

TEST_F(CalloutTest, RegistersThreeExtensionsAndOneProviderClassAndBindsTheProviderToTheCalloutType) {
  const ydhost::Module* module = host.FindModule("callout");
  ASSERT_NE(module, nullptr);
  std::vector<std::pair<std::string, bool>> registered;
  // Keeps a readable class name and the provider flag for each registration, in the order the
  // module made them.
  for (const auto& r : module->registrations) registered.emplace_back(ydhost::KnownName(r.classID), r.provider);
  ASSERT_EQ(registered.size(), 4u);
  EXPECT_EQ(std::count_if(registered.begin(), registered.end(), [](const auto& r) { return r.second; }), 1);
  EXPECT_TRUE(module->registrations[3].provider) << "the provider class last";
  // The position alone would not tell which class it is, so the identifier is compared too; the
  // same one is expected from the binding below.
  EXPECT_EQ(module->registrations[3].classID, YDIID::FromString("{F6768C77-3048-47EB-9AB7-C35188E7A9AE}"));
  // The update support bound the provider class to the host's callout type.
  Run("rect r 0 0 1 1\n");
  const YDIID* bound = ydhost::ReshapeProviderClass(host, u"callout marker");
  // Fatal, because the pointer is dereferenced on the next line.
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(*bound, YDIID::FromString("{F6768C77-3048-47EB-9AB7-C35188E7A9AE}"));
}

TEST_F(CalloutTest, CreatingAnUnknownClassFailsOnlyWithoutAnObjectToFill) {
  ydhost::Module* module = host.FindModule("callout");
  ASSERT_NE(module, nullptr);
  const YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  // In this test -4 asks the module's entry to create an object and -5 to free it. The last
  // argument goes in as well as out, and whether it was null on entry decides the answer.
  IYDUnknown* none = nullptr;
  EXPECT_EQ(host.Entry(module, -4, unknown, none), 12);
  EXPECT_EQ(none, nullptr);
  // Merely some non-null address that stands for an object already given. It is compared and must
  // not be called through.
  IYDUnknown* given = reinterpret_cast<IYDUnknown*>(&none);
  EXPECT_EQ(host.Entry(module, -4, unknown, given), 0);
  EXPECT_EQ(given, reinterpret_cast<IYDUnknown*>(&none)) << "left alone";
  // The provider class makes one provider without owner, freed by -5; it is
  // looked at after the empty in/out object made the answer 12, so only a
  // host that handed an object hears 0.
  IYDUnknown* provider = nullptr;
  const YDIID providerClass = YDIID::FromString("{F6768C77-3048-47EB-9AB7-C35188E7A9AE}");
  // The answer is 12 although the provider is made, because the argument came in null. The object
  // and not the return value shows the success, hence the null test that follows.
  ASSERT_EQ(host.Entry(module, -4, providerClass, provider), 12);
  ASSERT_NE(provider, nullptr);
  IYDUnknown* second = reinterpret_cast<IYDUnknown*>(&none);
  ASSERT_EQ(host.Entry(module, -4, providerClass, second), 0);
  // Makes sure the placeholder address has been replaced before the cast, which would otherwise
  // read something that is no object.
  ASSERT_NE(second, reinterpret_cast<IYDUnknown*>(&none));
  EXPECT_NE(dynamic_cast<Yardlow::Extension::IProviderReshape*>(second), nullptr);
  // Each provider made here is freed by a -5 call of its own: second at this point, the first one
  // at the end.
  EXPECT_EQ(host.Entry(module, -5, providerClass, second), 0);
  auto* reshape = dynamic_cast<Yardlow::Extension::IProviderReshape*>(provider);
  ASSERT_NE(reshape, nullptr);
  // The same pair shows up as "reshape provider 6/159" in the handle tests.
  EXPECT_EQ(reshape->GetProviderCode(), 6);
  EXPECT_EQ(reshape->GetProviderId(), 159);
  EXPECT_EQ(host.Entry(module, -5, providerClass, provider), 0);
}

TEST_F(CalloutTest, TheExtensionHandsOutOneReshapeProviderAndNoneForOtherInterfaces) {
  auto& ext = ydhost::Extensions::Of(host);
  auto* entry = ext.FindByName(IID_ExtensionKindParametric, u"HRX_ArchDetail");
  ASSERT_NE(entry, nullptr);
  auto* first = ext.EventSink(*entry, Yardlow::Extension::IID_IProviderReshape);
  ASSERT_NE(first, nullptr);
  // The second request has to give the same pointer: the provider is kept for the extension and
  // not made anew.
  EXPECT_EQ(ext.EventSink(*entry, Yardlow::Extension::IID_IProviderReshape), first);
  EXPECT_EQ(ext.EventSink(*entry, Yardlow::Extension::IID_IProviderReshape3D), nullptr);
}

// ---------------------------------------------------------------------------
// The marker tool.

class CalloutToolTest : public CalloutTest {
 protected:
  void Start() { Run("tool \"Callout Marker\"\n"); }
  // The callout markers the tool made, in order.
  std::vector<const ydhost::Object*> Markers() {
    std::vector<const ydhost::Object*> out;
    ydhost::Document& doc = host.Doc();
    // Walks the active layer in list order, which the tests take as the order of creation when
    // they index the result.
    for (ydhost::ObjectId id : doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members)) {
      const ydhost::Object* o = doc.Find(id);
      // A marker is known by the name of its definition, not by its own. Objects that are not
      // parametric get a null format and drop out, as do parametric objects of another type.
      const ydhost::Object* format = o && o->type == ydhost::kParametricNode ? doc.Find(o->definition) : nullptr;
      if (format && format->name == u"Callout Marker") out.push_back(o);
    }
    return out;
  }
  const ydhost::Object* PathOf(const ydhost::Object& marker) {
    // Follows the marker to its path through the host's own routine, so the test sees what a
    // plug-in would get.
    auto path = host.Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
    return host.Doc().Get(path(ydhost::Document::HandleOf(marker.id)));
  }
  // The boundary copy in the marker's auxiliary group.
  const ydhost::Object* BoundaryOf(const ydhost::Object& marker) {
    // Mirrors the end of OnComplete, where the copy goes into a group and the group into the
    // marker's auxiliary list. The result is null without a group or with an empty one; otherwise
    // it is the first member.
    auto find = host.Routines().Get<YDFC::Routines::Info::FindAuxObject>();
    const ydhost::Object* group = host.Doc().Get(find(ydhost::Document::HandleOf(marker.id), ydhost::kGroupNode));
    if (!group) return nullptr;
    for (ydhost::ObjectId m : host.Doc().ListOf(group->id, ydhost::ListKind::Members)) return host.Doc().Find(m);
    return nullptr;
  }
  int32_t Status() {
    // Message 105 asks the active tool for its status, and the answer comes back as the result of
    // Send.
    Yardlow::Extension::ToolMessage status(105);
    return ydhost::Extensions::Of(host).Tool().Send(status);
  }
  std::vector<std::string> Settings() {
    std::vector<std::string> out;
    // Keeps only the writes, request 3652. The prefix with its trailing blank is 5 + 17 + 1 = 23
    // characters, so "3652 FilletPreferences FilletRadius 6" becomes "FilletRadius 6".
    for (const std::string& line : ydhost::OffsetRequestLog())
      if (line.rfind("3652 FilletPreferences", 0) == 0) out.push_back(line.substr(23));
    return out;
  }
};

TEST_F(CalloutToolTest, TheToolsDefinitionRecordWithItsTextsByKey) {
  Start();
  auto& ext = ydhost::Extensions::Of(host);
  auto* entry = ext.FindByName(IID_ExtensionKindTool, u"Callout Marker");
  ASSERT_NE(entry, nullptr);
  auto* tool = dynamic_cast<Yardlow::Extension::IExtensionTool*>(entry->extension);
  ASSERT_NE(tool, nullptr);
  // Names the plug-in's module while the getters run, as title and category come from keys in its
  // string resource.
  ydhost::ModuleScope scope(host, entry->module);
  TXString icon, cursor;
  tool->GetIconSpec(icon);
  tool->GetDefaultCursorImageSpec(cursor);
  // The start values differ from the expected 18/0/0, so a number that the getter leaves unwritten
  // shows up.
  int16_t created = 0, modified = -1, retired = -1;
  tool->GetVersionInfo(created, modified, retired);
  // Each value is turned into text under a label, so that one comparison covers the whole record
  // and a failure prints both tables.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"type", std::to_string(tool->GetToolType())},
      {"parametric", Utf8(Text16(tool->GetParametricName()))},
      {"title", Utf8(Text16(tool->GetTitle()))},
      {"category", Utf8(Text16(tool->GetCategory()))},
      {"pick and update", std::to_string(tool->GetPickAndUpdate())},
      {"screen plane", std::to_string(tool->GetNeedsScreenPlane())},
      {"bar display", std::to_string(tool->GetBarDisplay())},
      {"minimum version", std::to_string(tool->GetMinCompatibleVersion())},
      {"versions", std::to_string(created) + "/" + std::to_string(modified) + "/" + std::to_string(retired)},
      {"icon", Utf8(Text16(icon))},
      {"cursor", Utf8(Text16(cursor))},
  };
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"type", "0"},
      {"parametric", "Callout Marker"},
      {"title", "Callout Marker"},
      {"category", "Detailing"},
      {"pick and update", "1"},
      {"screen plane", "0"},
      {"bar display", "1"},
      {"minimum version", "900"},
      {"versions", "18/0/0"},
      {"icon", "Callout/Images/Callout Marker.png"},
      {"cursor", "Yardlow/Cursors/SmallCrosshair.png"},
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(CalloutToolTest, AFreshToolIsInRoundedRectangleModeWithSymmetricCornersAndItsGroupsEnabledSo) {
  Start();
  const auto& bar = ydhost::Extensions::Of(host).Tool().modeBar;
  // The mode bar as OnSetup builds it: three radio groups, then two buttons. The entries are
  // indexed below, hence the fatal check.
  ASSERT_EQ(bar.size(), 5u);
  // The value of a radio group is its selected item counted from 1, so 3 in the first group is the
  // stored choice 2, the rounded rectangle.
  const std::vector<std::pair<std::string, int32_t>> groups = {
      {"radio", 3}, {"radio", 1}, {"radio", 1}, {"button", 0}, {"button", 0}};
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(bar[i].kind, groups[i].first) << i;
    EXPECT_EQ(bar[i].value, groups[i].second) << i;
  }
  EXPECT_EQ(bar[0].items.size(), 4u);
  EXPECT_EQ(bar[2].items.size(), 6u);
  // Corners and fillet settings on, the polyline's vertex modes off.
  const std::vector<std::pair<int16_t, int>> enabled = {{1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 1}};
  for (const auto& [group, on] : enabled) EXPECT_EQ(ydhost::ModeGroupEnabled(group), on) << group;
  // Proportional corners leave no fillet radius to set.
  Run("tool-mode 2 2\n");
  EXPECT_EQ(ydhost::ModeGroupEnabled(4), 0);
  // The polyline's vertex modes come on in polyline mode.
  Run("tool-mode 1 4\n");
  EXPECT_EQ(ydhost::ModeGroupEnabled(3), 1);
  EXPECT_EQ(ydhost::ModeGroupEnabled(2), 0);
}

TEST_F(CalloutToolTest, StatusFollowsTheClicksOutsidePolylineMode) {
  Start();
  // No click yet. Each click moves the answer on, 5, 6, then 8, as the tool is still in its first
  // mode, the rounded rectangle.
  EXPECT_EQ(Status(), 5);
  Run("tool-click 0 0\n");
  EXPECT_EQ(Status(), 6);
  Run("tool-click 10 10\n");
  EXPECT_EQ(Status(), 8);
}

TEST_F(CalloutToolTest, ARoundedRectangleMarkerWithSymmetricAndProportionalCorners) {
  Start();
  // The hover sets the cursor without a click, so the tool has one tool point and takes the second
  // corner from the cursor.
  Run("tool-click 10 20\ntool-hover 110 80\n");
  // The preview is the rounded rectangle between the click and the cursor,
  // with both diameters the y diameter.
  const ydhost::UIFeedback* preview = nullptr;
  // There may be several preview entries; the loop keeps the last one of type 13 with index 0, the
  // pair under which UpdateShapePreview asks for its object.
  for (const auto& f : ydhost::ToolState::Of(host).feedback)
    if (f.op == "feedback 13 0") preview = &f;
  ASSERT_NE(preview, nullptr);
  const ydhost::Object* shape = host.Doc().Get(preview->object);
  ASSERT_NE(shape, nullptr);
  EXPECT_DOUBLE_EQ(shape->box.left, 10);
  EXPECT_DOUBLE_EQ(shape->box.right, 110);
  EXPECT_DOUBLE_EQ(shape->box.bottom, 20);
  EXPECT_DOUBLE_EQ(shape->box.top, 80);
  double dx = 0, dy = 0;
  Run("tool-complete\n");
  auto markers = Markers();
  ASSERT_EQ(markers.size(), 1u);
  const ydhost::Object* path = PathOf(*markers[0]);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->type, 13);
  EXPECT_DOUBLE_EQ(path->box.left, 10);
  EXPECT_DOUBLE_EQ(path->box.top, 80);
  // The boundary copy sits in the marker's own coordinates.
  const ydhost::Object* copy = BoundaryOf(*markers[0]);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->type, 13);
  // The copy was moved by the negated marker position, so adding that position has to lead back to
  // the drawn corner (10, 20).
  EXPECT_DOUBLE_EQ(copy->box.left + markers[0]->location.x, 10);
  EXPECT_DOUBLE_EQ(copy->box.bottom + markers[0]->location.y, 20);
  // Proportional corners: a third of each side.
  Run("tool-mode 2 2\ntool-click 200 0\ntool-hover 290 30\ntool-complete\n");
  markers = Markers();
  ASSERT_EQ(markers.size(), 2u);
  const ydhost::Object* second = PathOf(*markers[1]);
  ASSERT_NE(second, nullptr);
  KDObjectHandle h = ydhost::Document::HandleOf(second->id);
  // This routine reads the two corner diameters back from the finished path.
  host.Routines().Get<YDFC::Routines::Info::Routine218>()(h, &dx, &dy);
  EXPECT_DOUBLE_EQ(dx, 30);
  EXPECT_DOUBLE_EQ(dy, 10);
  // The first marker is measured only now, after the second was drawn with other corners, so the
  // check also shows that it kept its own diameters, the 25.4 for both axes.
  KDObjectHandle first = ydhost::Document::HandleOf(PathOf(*markers[0])->id);
  host.Routines().Get<YDFC::Routines::Info::Routine218>()(first, &dx, &dy);
  EXPECT_DOUBLE_EQ(dx, 25.4);
  EXPECT_DOUBLE_EQ(dy, 25.4);
}

TEST_F(CalloutToolTest, OvalRectangleAndPolylineBoundariesAndCoincidentCornersMakeNothing) {
  Start();
  // Both shapes are drawn in one run, so the tool has to be ready for new input after a
  // completion.
  Run("tool-mode 1 1\ntool-click 0 0\ntool-hover 80 50\ntool-complete\n"
      "tool-mode 1 2\ntool-click 100 0\ntool-hover 160 40\ntool-complete\n");
  auto markers = Markers();
  ASSERT_EQ(markers.size(), 2u);
  // The order is type, left, top, bottom, right, which is not that of WorldRect. The oval has node
  // type 4 and the rectangle 3.
  const std::vector<std::tuple<int16_t, double, double, double, double>> boxes = {{4, 0, 50, 0, 80},
                                                                                  {3, 100, 40, 0, 160}};
  for (size_t i = 0; i < boxes.size(); ++i) {
    const auto& [type, left, top, bottom, right] = boxes[i];
    const ydhost::Object* path = PathOf(*markers[i]);
    ASSERT_NE(path, nullptr) << i;
    EXPECT_EQ(path->type, type);
    EXPECT_DOUBLE_EQ(path->box.left, left);
    EXPECT_DOUBLE_EQ(path->box.top, top);
    EXPECT_DOUBLE_EQ(path->box.bottom, bottom);
    EXPECT_DOUBLE_EQ(path->box.right, right);
    ASSERT_NE(BoundaryOf(*markers[i]), nullptr);
  }
  // A click released where it was pressed makes no boundary and no undo event.
  const size_t onLayer = host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members).size();
  Run("tool-click 300 300\ntool-hover 300 300\ntool-complete\n");
  EXPECT_EQ(Markers().size(), 2u);
  EXPECT_EQ(host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members).size(), onLayer)
      << "nothing made";
  // The polyline is the host's polygon tool's.
  Run("tool-mode 1 4\ntool-click 0 100\ntool-click 50 150\ntool-click 100 100\ntool-complete\n");
  markers = Markers();
  ASSERT_EQ(markers.size(), 3u);
  const ydhost::Object* polyline = PathOf(*markers[2]);
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(polyline->type, ydhost::kPolylineNode);
  ASSERT_EQ(polyline->verts.size(), 3u);
  EXPECT_DOUBLE_EQ(polyline->verts[1].pt.x, 50);
  EXPECT_DOUBLE_EQ(polyline->verts[1].pt.y, 150);
}

TEST_F(CalloutToolTest, TheFilletButtonHandsTheToolsOwnRadiusToTheHostsSettingsAndBack) {
  Start();
  // Polyline mode: the polyline radius goes out as "FilletRadius" before
  // the host's handling and comes back as "FilletRadius2".
  Run("tool-mode 1 4\ntool-mode 4 1\n");
  EXPECT_EQ(Settings(), (std::vector<std::string>{"FilletRadius 25.4", "FilletRadius2 25.4"}));
  // Rounded-rectangle mode: the tool's own radius goes out and comes back;
  // both corner diameters become twice it.
  Run("tool-mode 1 3\nsetting FilletPreferences FilletRadius1 6\ntool-mode 4 1\n");
  const std::vector<std::string> written = Settings();
  // The log goes on from the first half: two writes came from there, and changing the shape adds
  // none, so the new ones have the indexes 2 and 3.
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[2], "FilletRadius 6");
  EXPECT_EQ(written[3], "FilletRadius1 6");
  Run("tool-click 0 0\ntool-hover 100 50\ntool-complete\n");
  ASSERT_EQ(Markers().size(), 1u);
  double dx = 0, dy = 0;
  host.Routines().Get<YDFC::Routines::Info::Routine218>()(
      ydhost::Document::HandleOf(PathOf(*Markers()[0])->id), &dx, &dy);
  // Twice the radius of 6, on both axes, as the corners are symmetric.
  EXPECT_DOUBLE_EQ(dx, 12);
  EXPECT_DOUBLE_EQ(dy, 12);
}

// ---------------------------------------------------------------------------
// The boundary's reshape handles.

class CalloutReshapeTest : public CalloutToolTest {
 protected:
  // A marker of the shape (1 oval, 2 rectangle, 3 rounded rectangle) on the
  // box (0, 0)-(80, 50), labelled c.
  void Draw(int shape) {
    // The tool is ended after the marker is made, so that the reshape commands that follow do not
    // meet an active marker tool.
    Run("tool \"Callout Marker\"\ntool-mode 1 " + std::to_string(shape) +
        "\ntool-click 0 0\ntool-hover 80 50\ntool-complete as c\ntool-end\n");
  }
  // Picks the script's output lines that start with the prefix, in order; the handle tests rely on
  // that order to tell earlier listings from later ones.
  std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }
  // A missing marker or path gives a zero box, so the comparison fails with readable numbers
  // instead of a null access.
  WorldRect PathBox() {
    const ydhost::Object* marker = Labelled("c");
    const ydhost::Object* path = marker ? PathOf(*marker) : nullptr;
    return path ? path->box : WorldRect{};
  }
};

TEST_F(CalloutReshapeTest, AnOvalShowsFourEdgeHandlesAndEightInTheSecondMoveMode) {
  Draw(1);
  const std::string out = Run("reshape2d c mode 2\n");
  EXPECT_EQ(Lines(out, "reshape provider"), (std::vector<std::string>{"reshape provider 6/159"}));
  EXPECT_EQ(Lines(out, "button"),
            (std::vector<std::string>{"button Callout/Images/2DPoly.png", "button Callout/Images/Oval.png"}));
  const std::vector<std::string> handles = Lines(out, "handle");
  // The handles are listed twice: four at the start, then eight after the change of mode. Entries
  // 8 to 11 are therefore the corner handles 4 to 7 of the second listing.
  ASSERT_EQ(handles.size(), 4u + 8u) << out;
  // Edge handles sit at the middle of their side: on the box (0, 0)-(80, 50) the left one is at
  // half the height, 25.
  EXPECT_EQ(handles[0], "handle 0 \"CenterLeft\" at (0,25)");
  EXPECT_EQ(handles[1], "handle 1 \"CenterRight\" at (80,25)");
  EXPECT_EQ(handles[2], "handle 2 \"CenterTop\" at (40,50)");
  EXPECT_EQ(handles[3], "handle 3 \"CenterBottom\" at (40,0)");
  EXPECT_EQ(handles[8], "handle 4 \"TopRight\" at (80,50)");
  EXPECT_EQ(handles[11], "handle 7 \"BottomLeft\" at (0,0)");
}

TEST_F(CalloutReshapeTest, ARectangleBoundaryGetsNoHandles) {
  Draw(2);
  const std::string out = Run("reshape2d c mode 2\n");
  EXPECT_TRUE(Lines(out, "handle").empty()) << out;
  // The two buttons are still there, so the provider did start and only the handles are absent.
  EXPECT_EQ(Lines(out, "button").size(), 2u);
}

TEST_F(CalloutReshapeTest, DraggingAnEdgeHandlePastItsPartnerFlipsTheBoxOntoItDoesNothing) {
  // Each row starts from a fresh box (0, 0)-(80, 50). Dragging handle 0, the left edge, to x = 100
  // passes the right edge at 80, so 80 becomes the left side and 100 the right. The last row does
  // this on both axes: the corner goes to (-20, -10), and the old bottom left (0, 0) becomes the
  // top right.
  const struct {
    int shape;
    std::string steps;
    WorldRect box;  // top, left, bottom, right
  } cases[] = {
      {1, "drag 0 20 25", {50, 20, 0, 80}},
      {1, "drag 0 100 25", {50, 80, 0, 100}},   // past the right edge: flipped
      {1, "drag 0 80 25", {50, 0, 0, 80}},      // onto it: unchanged
      {1, "drag 2 40 -30", {0, 0, -30, 80}},    // the top below the bottom
      {3, "drag 1 120 25", {50, 0, 0, 120}},
      {3, "mode 2 drag 4 -20 -10", {0, -20, -10, 0}},  // top right beyond bottom left
  };
  for (const auto& c : cases) {
    // The former marker is removed first, so the label c and the single path belong to the marker
    // of this row.
    Run("select none\n");
    for (const ydhost::Object* m : Markers()) host.Doc().Delete(m->id);
    Draw(c.shape);
    const std::string out = Run("reshape2d c " + c.steps + "\n");
    const WorldRect box = PathBox();
    EXPECT_DOUBLE_EQ(box.top, c.box.top) << c.steps << "\n" << out;
    EXPECT_DOUBLE_EQ(box.left, c.box.left) << c.steps;
    EXPECT_DOUBLE_EQ(box.bottom, c.box.bottom) << c.steps;
    EXPECT_DOUBLE_EQ(box.right, c.box.right) << c.steps;
    // The boundary copy follows the path; the handles sit on the new box.
    const ydhost::Object* copy = BoundaryOf(*Labelled("c"));
    ASSERT_NE(copy, nullptr);
    // Only the width is compared, because the copy lies in the marker's coordinates and its
    // position differs from that of the path.
    EXPECT_DOUBLE_EQ(copy->box.right - copy->box.left, c.box.right - c.box.left) << c.steps;
    // The blank after the 1 keeps longer handle numbers out. At least two lines are needed, one
    // from before the drag and one from after; the last shows the final box.
    const std::vector<std::string> handles = Lines(out, "handle 1 ");
    ASSERT_GE(handles.size(), 2u) << out;
    std::ostringstream right;
    // Right edge and half height: in the fifth row the box ends at 120, so the text reads
    // (120,25).
    right << "handle 1 \"CenterRight\" at (" << c.box.right << "," << (c.box.top + c.box.bottom) / 2 << ")";
    EXPECT_EQ(handles.back(), right.str()) << c.steps;
  }
}

TEST_F(CalloutReshapeTest, HoveringNearAHandleRedrawsTheMarkerOnce) {
  Draw(1);
  // (300, 300) is far from the oval, while (0.5, 25) lies half a unit from the left handle at (0,
  // 25).
  const std::string out = Run("reshape2d c hover 300 300 hover 0.5 25\n");
  EXPECT_EQ(Lines(out, "hover"),
            (std::vector<std::string>{"hover (300,300): 0 redraws", "hover (0.5,25): 1 redraws"}));
}

TEST_F(CalloutReshapeTest, ABoundaryThatNoLongerMatchesThePathIsReplacedByACopyOfIt) {
  Draw(1);
  // The path reshaped as a polyline by the host.
  ydhost::Document& doc = host.Doc();
  // The vertices are filled in directly on the document object, so no tool or plug-in takes part
  // in making this path.
  ydhost::Object& polyline = doc.NewObject(ydhost::kPolylineNode);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {80, 0}, {40, 50}}) {
    ydhost::Vertex v;
    v.pt.x = x;
    v.pt.y = y;
    polyline.verts.push_back(v);
  }
  const ydhost::ObjectId made = polyline.id;
  // Exchanges the path through the host alone. The marker's group still holds the oval, which is
  // the mismatch the test needs.
  ASSERT_TRUE(host.Routines().Get<YDFC::Routines::Info::SetCustomObjectPath>()(
      ydhost::Document::HandleOf(Labelled("c")->id), ydhost::Document::HandleOf(made)));
  // Merely starting the reshape has to bring the copy up to date; no handle is dragged.
  const std::string out = Run("reshape2d c\n");
  const ydhost::Object* copy = BoundaryOf(*Labelled("c"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->type, ydhost::kPolylineNode);
  EXPECT_EQ(copy->verts.size(), 3u);
  // A polyline boundary gets no handles, like the rectangle, while both buttons stay.
  EXPECT_TRUE(Lines(out, "handle").empty());
  EXPECT_EQ(Lines(out, "button").size(), 2u);
}

}  // namespace
