// The container kind (one reading for the screen feedback, the geometry
// test and the current-container check), working planes, tool points on
// them, lengths at the layer scale, feedback polylines and arcs, wall styles
// and breaks, pop-up choices of another plug-in's object, object-type
// properties and the CodeRef file's apply, beeps and small host state.
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "Win32Sound.h"
#include "kx/kxaccessories.h"
#include "kx/kxbounds.h"
#include "kx/kxchoices.h"
#include "kx/kxconversions.h"
#include "kx/kxhostsignals.h"
#include "kx/kxhoststate.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxpiotable.h"
#include "kx/kxwallfeedback.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/KxHostState.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace kxtest {
namespace {

using ydhost::Document;

CallBackBlock* cb() { return gHostCallBack; }

class KXWorkPlanesTest : public KXTest {
 protected:
  ~KXWorkPlanesTest() override { session.reset(); }
  KDObjectHandle New(int16_t type, KDObjectHandle container = nullptr) {
    ydhost::ObjectId c = container ? Document::IdOf(container) : host.Doc().State().activeLayer;
    return Document::HandleOf(host.Doc().NewObject(type, c).id);
  }
  KDObjectHandle Layer() { return Document::HandleOf(host.Doc().State().activeLayer); }
  void Pref(int16_t number, bool on) {
    uint8_t v = on ? 1 : 0;
    JD_SetPreference(cb(), number, &v);
  }
  static void Property(KDObjectHandle h, int16_t property, int32_t type, int16_t value) {
    TaggedValueRecord r;
    r.type = type;
    std::memcpy(r.value, &value, sizeof value);
    ASSERT_TRUE(gSDK->SetObjectProperty(h, property, &r));
  }
  std::vector<ydhost::UIFeedback> Polylines() {
    std::vector<ydhost::UIFeedback> out;
    for (const auto& f : ydhost::ToolState::Of(host).feedback)
      if (f.op == "polyline") out.push_back(f);
    return out;
  }
  void Load(const std::string& plugin) {
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    ASSERT_EQ(session->RunLine("load " + plugin), 0) << out.str();
  }
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
};

TEST_F(KXWorkPlanesTest, TheContainerKindIsTheLayersViewProjectionForEveryReader) {
  KDObjectHandle layer = Layer();
  KDObjectHandle group = New(11);
  KDObjectHandle inner = New(17, group);
  // A layer starts in plan: kind 6 for it and for whatever it holds.
  EXPECT_EQ(gSDK->GetContainerKind(layer), 6);
  EXPECT_EQ(gSDK->GetContainerKind(inner), 6);
  EXPECT_EQ(gSDK->GetLayerProjection(layer), 6);
  EXPECT_FALSE(kx_check_current_container());
  EXPECT_FALSE(kx_container_needs_geometry());

  JD_SetLayerView(cb(), layer, 2, false, false);
  EXPECT_EQ(gSDK->GetContainerKind(inner), 2);
  EXPECT_EQ(gSDK->GetLayerProjection(layer), 2);
  EXPECT_TRUE(kx_check_current_container());
  EXPECT_TRUE(kx_container_needs_geometry());
  EXPECT_EQ(gSDK->GetContainerKind(nullptr), 0);
}

TEST_F(KXWorkPlanesTest, PlaneStatesAndPlanarKinds) {
  KDObjectHandle layer = Layer();
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{10, 0, 0, 10});
  EXPECT_FALSE(gSDK->HasPlanarRef(rect));
  // Off any plane, the host's property 710 answers: a rectangle is plan
  // geometry.
  EXPECT_EQ(kx_get_plane_state(rect), 1);
  gSDK->SetPlanarRef(rect, -1);
  EXPECT_EQ(kx_get_plane_state(rect), 4);
  gSDK->SetPlanarToLayerPlane(rect);
  EXPECT_EQ(gSDK->GetPlanarRef(rect), gSDK->GetObjectInternalIndex(layer));
  EXPECT_EQ(kx_get_plane_state(rect), 2);
  gSDK->SetPlanarRef(rect, 77);
  EXPECT_EQ(kx_get_plane_state(rect), 3);
  gSDK->ClearPlanarRef(rect);
  EXPECT_FALSE(gSDK->HasPlanarRef(rect));
  EXPECT_EQ(kx_get_plane_state(nullptr), 0);

  // A plane of its layer's: a rectangle in the layer gets the layer's
  // matrix; one inside a plug-in object keeps nothing.
  gSDK->SetPlanarRef(rect, 77);
  EXPECT_TRUE(kx_copy_plane_from_container(rect));
  EXPECT_FALSE(gSDK->HasPlanarRef(rect));
  KDObjectHandle pio = New(86);
  KDObjectHandle part = New(2, pio);
  gSDK->SetPlanarRef(part, -1);
  EXPECT_TRUE(kx_copy_plane_from_container(part));
  EXPECT_FALSE(gSDK->HasPlanarRef(part));
  EXPECT_FALSE(kx_copy_plane_from_container(New(11)));  // a group in a layer
  EXPECT_FALSE(kx_copy_plane_from_container(nullptr));
  // A layer whose property 154 is the short 2 puts the object on the layer
  // plane and answers false.
  Property(layer, 154, kTaggedShort, 2);
  gSDK->SetPlanarRef(rect, 77);
  const size_t toLayer = host.Log().Count("ISDK::SetPlanarToLayerPlane");
  EXPECT_FALSE(kx_copy_plane_from_container(rect));
  EXPECT_EQ(gSDK->GetPlanarRef(rect), kLayerPlanarRef);
  EXPECT_EQ(host.Log().Count("ISDK::SetPlanarToLayerPlane"), toLayer);
  EXPECT_EQ(kx_get_plane_state(rect), 1);  // on the layer plane: property 710 answers
  // Without a plane the yes/no property 710 answers: a line is plan
  // geometry, an extrude is not.
  EXPECT_EQ(kx_get_plane_state(New(2)), 1);
  EXPECT_EQ(kx_get_plane_state(New(24)), 0);
  // A plug-in object is planar when its property 803 is the short 0.
  EXPECT_EQ(kx_is_planar_kind(pio), 0);
  Property(pio, 803, kTaggedShort, 0);
  EXPECT_EQ(kx_is_planar_kind(pio), 1);
  Property(pio, 803, kTaggedShort, 1);
  EXPECT_EQ(kx_is_planar_kind(pio), 0);

  struct Case {
    int16_t type;
    int16_t planar;
  };
  for (const Case c : {Case{2, 1}, Case{3, 1}, Case{5, 1}, Case{10, 1}, Case{17, 1}, Case{21, 1}, Case{63, 1},
                       Case{24, 0}, Case{11, 0}, Case{68, 0}, Case{84, 0}})
    EXPECT_EQ(kx_is_planar_kind(New(c.type)), c.planar) << c.type;
  EXPECT_EQ(kx_is_planar_kind(nullptr), 0);
  // A symbol is planar while its definition holds nothing but planar kinds.
  KDObjectHandle def = JD_CreateSymbolDefinition(cb(), TXString("Flat Mark"));
  ASSERT_NE(def, nullptr);
  New(5, def);
  KDObjectHandle symbol = JD_Routine107(cb(), TXString("Flat Mark"), WorldPt{0, 0}, 0);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(kx_is_planar_kind(symbol), 1);
  New(24, def);
  EXPECT_EQ(kx_is_planar_kind(symbol), 0);
}

TEST_F(KXWorkPlanesTest, ToolPointsOnTheActivePlaneAndLengthsAtTheLayerScale) {
  WorldPt first{1, 1}, cursor{2, 2};
  kx_get_tool_points(first, cursor);
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(cursor.y, 0);
  auto& tool = ydhost::ToolState::Of(host);
  tool.AddPoint(WorldPt3{100, 200, 0});
  tool.SetCurrentPoint(WorldPt3{300, 400, 0});
  // A layer plane: the point stays where the plan shows it.
  ydhost::KxHostSettingsOf(host).activePlanarRef = gSDK->GetObjectInternalIndex(Layer());
  kx_get_tool_points(first, cursor);
  EXPECT_EQ(first.x, 100);
  EXPECT_EQ(first.y, 200);
  EXPECT_EQ(cursor.x, 300);
  EXPECT_EQ(cursor.y, 400);
  WorldPt p{5, 6};
  ydhost::KxHostSettingsOf(host).activePlanarRef = 123456;  // no such plane: unchanged
  kx_point_to_active_plane(p);
  EXPECT_EQ(p.y, 5);
  EXPECT_EQ(p.x, 6);

  // The document's unit is the millimetre: the scale of the layer cancels.
  JD_SetLayerScale(cb(), Layer(), 50);
  EXPECT_NEAR(kx_length_at_layer_to_mm(cb(), 1234.5), 1234.5, 1e-9);
  EXPECT_EQ(kx_length_at_layer_to_mm(cb(), -9876.0), -9876.0);
  EXPECT_TRUE(ydhost::KxHostSettingsOf(host).problems.empty());
  // Without a current container the host hears of problem 3 and the scale
  // is 1.
  const ydhost::ObjectId active = host.Doc().State().activeLayer;
  host.Doc().ChangeState().activeLayer = 0;
  EXPECT_NEAR(kx_length_at_layer_to_mm(cb(), 20), 20, 1e-9);
  host.Doc().ChangeState().activeLayer = active;
  EXPECT_EQ(ydhost::KxHostSettingsOf(host).problems, std::vector<int16_t>{3});
}

TEST_F(KXWorkPlanesTest, FeedbackPolylinesPointsAndArcs) {
  const WorldPt square[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  Pref(1007, false);
  kx_feedback_polyline(square, 4, true);
  EXPECT_TRUE(Polylines().empty());  // preference 1007 off
  Pref(1007, true);
  kx_feedback_polyline(square, 1, false);
  EXPECT_TRUE(Polylines().empty());
  kx_feedback_polyline(square, 4, true);
  ASSERT_EQ(Polylines().size(), 1u);
  EXPECT_TRUE(Polylines()[0].flag);
  ASSERT_EQ(Polylines()[0].points.size(), 4u);
  EXPECT_EQ(Polylines()[0].points[2].x, 10);

  const WorldPt a{1, 2}, c{5, 6};
  kx_feedback_points(&a, nullptr, &c);
  ASSERT_EQ(Polylines().size(), 2u);
  EXPECT_FALSE(Polylines()[1].flag);
  ASSERT_EQ(Polylines()[1].points.size(), 2u);
  EXPECT_EQ(Polylines()[1].points[1].x, 6);
  kx_feedback_points(&a, nullptr);
  EXPECT_EQ(Polylines().size(), 2u);

  // A quarter arc of radius 10 from 0 degrees: (10, 0), the tangents meet
  // at (10, 10), (0, 10).
  ydhost::ToolState::Of(host).feedback.clear();
  kx_feedback_arc(WorldPt{0, 0}, 10, 0, 90);
  const std::vector<ydhost::UIFeedback> drawn = Polylines();
  ASSERT_EQ(drawn.size(), 1u);
  const ydhost::UIFeedback& arc = drawn[0];
  ASSERT_EQ(arc.points.size(), 3u);
  EXPECT_NEAR(arc.points[0].x, 10, 1e-9);
  EXPECT_NEAR(arc.points[0].y, 0, 1e-9);
  EXPECT_NEAR(arc.points[1].x, 10, 1e-9);
  EXPECT_NEAR(arc.points[1].y, 10, 1e-9);
  EXPECT_NEAR(arc.points[2].x, 0, 1e-9);
  EXPECT_NEAR(arc.points[2].y, 10, 1e-9);
  ASSERT_EQ(arc.values.size(), 6u);  // type and radius per vertex
  EXPECT_EQ(arc.values[0], 0);
  EXPECT_EQ(arc.values[2], 3);
  EXPECT_EQ(arc.values[3], 10);
  EXPECT_EQ(arc.values[4], 0);

  struct Case {
    double sweep;
    size_t pieces;
  };
  for (const Case k : {Case{170, 1}, Case{175, 2}, Case{200, 2}, Case{-200, 2}, Case{330, 2}, Case{350, 3},
                       Case{0.01, 0}, Case{0.02, 1}}) {
    ydhost::ToolState::Of(host).feedback.clear();
    kx_feedback_arc(WorldPt{0, 0}, 10, 30, k.sweep);
    EXPECT_EQ(Polylines().size(), k.pieces) << k.sweep;
  }
  // 200 degrees from 30: two pieces of 100, the second starting at 130.
  ydhost::ToolState::Of(host).feedback.clear();
  kx_feedback_arc(WorldPt{0, 0}, 10, 30, 200);
  ASSERT_EQ(Polylines().size(), 2u);
  EXPECT_NEAR(Polylines()[1].points[0].x, 10 * std::cos(130 * M_PI / 180), 1e-9);
  EXPECT_NEAR(Polylines()[1].points[2].y, 10 * std::sin(230 * M_PI / 180), 1e-9);
  ydhost::ToolState::Of(host).feedback.clear();
  kx_feedback_arc(WorldPt{0, 0}, 0, 0, 90);
  EXPECT_TRUE(Polylines().empty());

  // A locus gets a closed square of 8 pixels either side.
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{20, 10});
  const double half = gSDK->PixelsToWorld(8);  // the length of 8 pixels at the view
  ASSERT_GT(half, 0);
  const size_t asked = host.Log().Count("ISDK::PixelsToWorld");
  kx_feedback_object(locus);
  ASSERT_EQ(Polylines().size(), 1u);
  EXPECT_TRUE(Polylines()[0].flag);
  ASSERT_EQ(Polylines()[0].points.size(), 4u);
  EXPECT_NEAR(Polylines()[0].points[0].x, 10 - half, 1e-9);
  EXPECT_NEAR(Polylines()[0].points[2].y, 20 + half, 1e-9);
  EXPECT_EQ(host.Log().Count("ISDK::PixelsToWorld"), asked + 1);
  kx_feedback_object(JD_CreateRectangle(cb(), WorldRect{10, 0, 0, 10}));
  EXPECT_EQ(Polylines().size(), 1u);  // highlighted, not drawn
}

TEST_F(KXWorkPlanesTest, WallBreaksOfAnObjectAndTheWallStyle) {
  KDObjectHandle wall = JD_CreateWall(cb(), WorldPt{0, 0}, WorldPt{0, 10000}, 200);
  KDObjectHandle door = New(86, wall);
  KDObjectHandle other = New(86, wall);
  uint8_t data[32] = {};
  std::memcpy(data, &door, sizeof door);
  const uint64_t fifth = 0x1122334455667788ull;
  std::memcpy(data + 16, &fifth, sizeof fifth);
  data[24] = 0x5A;
  JD_AddWallBreak(cb(), wall, 4000, 1, data);

  double offset = -1;
  uint64_t read = 1;
  ASSERT_TRUE(kx_get_object_wall_break(door, wall, offset, read));
  EXPECT_EQ(offset, 4000);
  EXPECT_EQ(read, fifth);
  EXPECT_FALSE(kx_get_object_wall_break(other, wall, offset, read));
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(read, 0u);
  EXPECT_FALSE(kx_get_object_wall_break(door, nullptr, offset, read));

  ASSERT_TRUE(kx_set_object_wall_break(door, wall, 2500, 42));
  ASSERT_TRUE(kx_get_object_wall_break(door, wall, offset, read));
  EXPECT_EQ(offset, 2500);
  EXPECT_EQ(read, 42u);
  YDFC::YDObjects::WallBreakRecord r;
  ASSERT_TRUE(YDFC::YDObjects::YDWallObj(wall).FindSymbolBreak(door, r));
  EXPECT_EQ(r.data[24], 0x5A);  // the other fields pass through
  EXPECT_FALSE(kx_set_object_wall_break(other, wall, 1, 1));
  EXPECT_FALSE(kx_set_object_wall_break(nullptr, wall, 1, 1));

  int32_t index = 5;
  KDObjectHandle style = door;
  const size_t styles = host.Log().Count("ISDK::GetObjectStyleIndex");
  EXPECT_FALSE(kx_get_wall_style(wall, index, style));  // no style
  EXPECT_EQ(host.Log().Count("ISDK::GetObjectStyleIndex"), styles + 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(style, nullptr);
  EXPECT_FALSE(kx_get_wall_style(door, index, style));  // no wall
}

TEST_F(KXWorkPlanesTest, PopUpChoicesOfAnotherPluginsObject) {
  TXStringArray keys, texts;
  EXPECT_FALSE(kx_load_choices_by_name(TXString("KXChoicesFixture"), 1, keys, texts));  // not loaded
  Load("kxchoicesfixture");
  ASSERT_TRUE(kx_load_choices_by_name(TXString("KXChoicesFixture"), 1, keys, texts));
  ASSERT_EQ(keys.GetSize(), 3u);
  ASSERT_EQ(texts.GetSize(), 3u);
  EXPECT_EQ(Utf8(keys.GetAt(2)), "Glass");
  EXPECT_EQ(Utf8(texts.GetAt(1)), "Brushed steel");

  TXString s("x");
  EXPECT_TRUE(kx_choice_key_by_name(TXString("KXChoicesFixture"), 1, 1, s));
  EXPECT_EQ(Utf8(s), "Oak");
  EXPECT_TRUE(kx_choice_text_by_name(TXString("KXChoicesFixture"), 1, 3, s));
  EXPECT_EQ(Utf8(s), "Clear glass");
  for (int32_t number : {0, 4, -1}) {
    s = TXString("x");
    EXPECT_FALSE(kx_choice_key_by_name(TXString("KXChoicesFixture"), 1, number, s)) << number;
    EXPECT_TRUE(s.IsEmpty()) << number;
  }
  EXPECT_FALSE(kx_choice_key_by_name(TXString("KXChoicesFixture"), 0, 1, s));  // a real parameter: no choices
  EXPECT_FALSE(kx_choice_key_by_name(TXString("KXChoicesFixture"), 9, 1, s));  // beyond the parameters
  EXPECT_FALSE(kx_choice_key_by_name(TXString(""), 1, 1, s));
  EXPECT_FALSE(kx_choice_key_by_name(TXString("NoSuchObject"), 1, 1, s));

  EXPECT_EQ(kx_choice_number_by_name(TXString("KXChoicesFixture"), 1, TXString("Steel"), -5), 2);
  EXPECT_EQ(kx_choice_number_by_name(TXString("KXChoicesFixture"), 1, TXString("steel"), -5), -5);
  EXPECT_EQ(kx_choice_number_by_name(TXString("KXChoicesFixture"), 1, TXString(""), 7), 7);
  EXPECT_EQ(kx_choice_number_by_name(TXString("NoSuchObject"), 1, TXString("Oak"), 3), 3);

  const YDIID fixture = YDIID::FromString("{5A1D0021-7E57-4F1C-9A01-0000000000D2}");
  kx_choice_pair pair;
  ASSERT_TRUE(kx_load_choice_by_class(fixture, 1, 2, pair));
  EXPECT_EQ(Utf8(pair.key), "Steel");
  EXPECT_EQ(Utf8(pair.text), "Brushed steel");
  EXPECT_TRUE(kx_choice_text_by_class(fixture, 1, 1, s));
  EXPECT_EQ(Utf8(s), "Oak wood");
  EXPECT_EQ(kx_choice_number_by_class(fixture, 1, TXString("Glass"), 0), 3);
  EXPECT_FALSE(kx_load_choice_by_class(YDIID{}, 1, 1, pair));
  EXPECT_FALSE(kx_load_choice_by_class(YDIID::FromString("{5A1D0021-7E57-4F1C-9A01-0000000000FF}"), 1, 1, pair));
  EXPECT_TRUE(Violations().empty()) << Violations().front();
}

TEST_F(KXWorkPlanesTest, ObjectTypePropertiesAndTheCodeRefApply) {
  Load("kxchoicesfixture");
  KDObjectHandle format = ydhost::Extensions::Of(host).DefineParametric(u"KXChoicesFixture");
  ASSERT_NE(format, nullptr);
  const int32_t codeRef = int32_t(Document::IdOf(format));

  kxerror e;
  double v = 5;
  set_object_property_double(e, cb(), codeRef, 16, 2.5);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  get_object_property_double(e, cb(), codeRef, 16, v);
  EXPECT_EQ(v, 2.5);
  bool b = true;
  get_object_property_boolean(e, cb(), codeRef, 20, b);
  EXPECT_FALSE(b);
  kx_set_object_property_boolean20(e, codeRef, true);
  get_object_property_boolean(e, cb(), codeRef, 20, b);
  EXPECT_TRUE(b);

  v = 5;
  get_object_property_double(e, cb(), 999999, 16, v);
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) +
                             "|62|get_object_property_double|pExtProps->GetObjectProperty|1");
  EXPECT_EQ(v, 0);
  set_object_property_boolean(e, cb(), -1, 20, true);
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) +
                             "|62|set_object_property_boolean|pExtProps->setObjectProperty|1");

  kx_coderef_datei file;
  file.m_coderef = codeRef;
  file.m_mg = 0;
  file.apply(e, 0);
  get_object_property_double(e, cb(), codeRef, 16, v);
  EXPECT_EQ(v, 2.5);  // MG not above 0: nothing applied
  file.m_mg = 12.25;
  file.apply(e, 0);
  EXPECT_TRUE(e.is_ok());
  get_object_property_double(e, cb(), codeRef, 16, v);
  EXPECT_EQ(v, 12.25);
  file.m_coderef = 999999;
  file.apply(e, 1);
  EXPECT_FALSE(e.is_ok());
}

TEST_F(KXWorkPlanesTest, BeepsFollowTheSoundsPreference) {
  ydwin32::ClearBeeps();
  Pref(18, false);
  kx_beep_error();
  kx_alert_beep(cb(), false);
  EXPECT_TRUE(ydwin32::Beeps().empty());
  Pref(18, true);
  kx_beep_error();
  kx_beep_warning();
  kx_alert_beep(cb(), true);
  kx_message_beep(64);
  EXPECT_EQ(ydwin32::Beeps(), (std::vector<UINT>{16, 48, 16, 64}));
  ydwin32::ClearBeeps();
}

TEST_F(KXWorkPlanesTest, SmallHostState) {
  // The wait reads the wall clock in whole milliseconds: 25 of them have
  // passed on it, at least 24 in real time.
  const auto start = std::chrono::steady_clock::now();
  kx_wait_ms(25);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(24));
  kx_wait_ms(0);
  kx_wait_ms(-3);

  int32_t first = 0, second = 0;
  kx_query_pair(3, 4, first, second);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
  ydhost::KxHostSettingsOf(host).pairAnswers[{3, 4}] = {30, 40};
  kx_query_pair(3, 4, first, second);
  EXPECT_EQ(first, 30);
  EXPECT_EQ(second, 40);

  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{10, 0, 0, 10});
  ydhost::KxHostSettingsOf(host).ownValues[int32_t(Document::IdOf(rect))] = 7.5;
  TXString name("x");
  double value = 0;
  const size_t styles = host.Log().Count("ISDK::GetObjectStyleIndex");
  kx_get_style_value(rect, name, value);
  EXPECT_EQ(host.Log().Count("ISDK::GetObjectStyleIndex"), styles + 1);
  EXPECT_EQ(value, 7.5);
  EXPECT_TRUE(name.IsEmpty());

  TXString document;
  kx_get_active_document_name(cb(), document);
  EXPECT_EQ(document.Find(TXString("Error:")), -1) << Utf8(document);
  TXString seen("something else");
  EXPECT_TRUE(kx_document_changed(seen));
  EXPECT_EQ(Utf8(seen), Utf8(document));
  EXPECT_FALSE(kx_document_changed(seen));

  host.Requests()[2502] = [](void* in, void* out) {
    *static_cast<int32_t*>(out) = *static_cast<const int32_t*>(in) * 2;
    return true;
  };
  EXPECT_EQ(kx_host_request_2502(21), 42);

  // A symbol definition made when asked for and prepared by the request.
  EXPECT_FALSE(kx_prepare_symbol_definition(TXString("Prepared"), false));
  EXPECT_FALSE(kx_prepare_symbol_definition(TXString(""), true));
  EXPECT_TRUE(kx_prepare_symbol_definition(TXString("Prepared"), true));  // -240 * 2: low byte 0x20
  ASSERT_NE(gSDK->GetNamedObject(TXString("Prepared")), nullptr);
  host.Requests()[2502] = [](void*, void* out) {
    *static_cast<int32_t*>(out) = 0x100;
    return true;
  };
  EXPECT_FALSE(kx_prepare_symbol_definition(TXString("Prepared"), false));

  ydhost::KxHostSettingsOf(host).pairAnswers.clear();
  TXString preset;
  kx_get_preset_class_name_b(preset);
  EXPECT_FALSE(preset.IsEmpty());
}

}  // namespace
}  // namespace kxtest
