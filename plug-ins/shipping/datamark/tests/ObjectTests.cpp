// The data tag object, its tool, providers, services and script functions,
// with datamark.so loaded into the host stand-in beside this test module:
// the tests drive the plug-in through session lines as the host does and
// read the tags back through the SDK.
#include <cmath>
#include <memory>
#include <sstream>

#include "DatamarkTestHost.h"
#include "HostServices.h"
#include "IDatamarkSupport.h"
#include "IDatamarkTextLinkSupport.h"
#include "ISDK.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/extensions/DatamarkProviders.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagStyles.h"
#include "IProviderAlignObject.h"
#include "ISelectSimilarProvider.h"
#include "ObjectProviders.h"
#include "IPickService.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "datamark/interfaces/DatamarkText.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "HostRoutines.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "IExtendedProps.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/UIToolState.h"
#include "ydhost/TypeProperties.h"

namespace {

using Datamark::Data::CObjDatamark;
using Datamark::Interfaces::CDatamarkText;
using YDFC::Math::YDPoint3D;

constexpr const char* kTool = "tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}";

class DatamarkObjectTest : public DatamarkHostTest {
 protected:
  void SetUp() override {
    DatamarkHostTest::SetUp();
    std::string error;
    datamark = host->Load(std::string(YD_PLUGIN_DIR) + "/datamark.so", &error);
    ASSERT_NE(datamark, nullptr) << error;
    Session("rect room 0 0 4000 2500");
    Session("record room Room Name text Kitchen");
  }
  // One tag on the room in single-object mode: the tag at (6000, 3000), the
  // leader end where the room was clicked, (2000, 1250).
  KDObjectHandle TagTheRoom() {
    for (const char* line : {kTool, "tool-mode 2 2", "tool-hover 6000 3000", "tool-click 6000 3000",
                             "tool-hover 2000 1250", "tool-click 2000 1250", "tool-complete as tag", "tool-end"})
      Session(line);
    return Labelled("tag");
  }
  // A layout text of the tag, linked to the formula or holding a value.
  KDObjectHandle AddLayoutText(const std::string& label) {
    for (std::string line : {std::string("context-menu tag 0"), std::string("edit-group"), "text " + label + " 0 0 X"})
      Session(line);
    return Labelled(label);
  }
  template <class Interface>
  Interface* Service(const YDIID& id) {
    void* out = nullptr;
    return host->Query(id, &out) == 0 ? static_cast<Interface*>(out) : nullptr;
  }
  // The object-info widgets of the tag's object type.
  ydhost::WidgetList* WidgetsOf(KDObjectHandle tag) {
    void* out = nullptr;
    if (host->Query(IID_IExtendedProps, &out) != 0 || !out) return nullptr;
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(tag, codeRef);
    props->Release();
    return ydhost::WidgetListOf(*host, codeRef);
  }
  KDObjectHandle TaggedOf(KDObjectHandle tag) { return CObjDatamark(tag).GetAssociatedObject(nullptr, false, false); }
  std::vector<std::pair<int16_t, KDObjectHandle>> LinksOf(KDObjectHandle h) {
    std::vector<std::pair<int16_t, KDObjectHandle>> out;
    for (int16_t i = 0; i < gSDK->GetObjectLinkCount(h); ++i) {
      int16_t kind = 0;
      int32_t second = 0;
      KDObjectHandle other = gSDK->GetObjectLink(h, i, kind, second);
      out.emplace_back(kind, other);
    }
    return out;
  }
  const ydhost::ControlPoint& Point(KDObjectHandle tag, size_t i) {
    return ydhost::ControlPoints(*host, ydhost::Document::IdOf(tag))->at(i);
  }
  // The members of the tag's placed body (its group member), in order.
  std::vector<ydhost::Object*> Members(KDObjectHandle container) {
    std::vector<ydhost::Object*> out;
    for (ydhost::ObjectId id : host->Doc().ListOf(ydhost::Document::IdOf(container), ydhost::ListKind::Members))
      out.push_back(host->Doc().Find(id));
    return out;
  }
  std::string BodyText(KDObjectHandle tag) {
    for (ydhost::Object* m : Members(tag))
      if (m->type == ydhost::kGroupNode)
        for (ydhost::Object* t : Members(ydhost::Document::HandleOf(m->id)))
          if (t->type == ydhost::kTextNode && t->text) return ydhost::ToUtf8(t->text->chars);
    return "";
  }
  void Regenerate(KDObjectHandle tag) {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(tag);
  }

  ydhost::Module* datamark = nullptr;
};

TEST_F(DatamarkObjectTest, SingleObjectModeTagsThePickedObjectBothWays) {
  KDObjectHandle tag = TagTheRoom();
  ASSERT_NE(tag, nullptr);
  KDObjectHandle room = Labelled("room");
  EXPECT_TRUE(Datamark::Data::IsDatamark(tag));
  EXPECT_FALSE(Datamark::Data::IsDatamark(room));
  // Kind 36 from the object to its tag, kind 37 back.
  ASSERT_EQ(LinksOf(room).size(), 1u);
  EXPECT_EQ(LinksOf(room)[0], std::make_pair(int16_t(36), tag));
  ASSERT_EQ(LinksOf(tag).size(), 1u);
  EXPECT_EQ(LinksOf(tag)[0], std::make_pair(int16_t(37), room));
  CObjDatamark d(tag);
  // The room's reference is the centre of its box, where it was clicked.
  EXPECT_DOUBLE_EQ(d.GetParamReal("__RefOffsetX"), 0);
  EXPECT_DOUBLE_EQ(d.GetParamReal("__LeaderEndX"), -4000);
  EXPECT_DOUBLE_EQ(d.GetParamReal("__LeaderEndY"), -1750);
  EXPECT_EQ(d.GetParamLong("__Version"), 2400);
  EXPECT_FALSE(d.GetParamBool("__Was Rotated From OIP"));
  // Six control points: warning, leader end, shoulder end, two Bezier
  // controls, origin; the warning hides while the association holds.
  const int32_t ids[6] = {6, 1, 3, 4, 5, 2};
  const bool shown[6] = {false, true, true, false, false, true};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Point(tag, i).clientID, ids[i]) << i;
    EXPECT_EQ(Point(tag, i).visible, shown[i]) << i;
  }
  EXPECT_DOUBLE_EQ(Point(tag, 1).position.x, -4000);
  EXPECT_DOUBLE_EQ(Point(tag, 1).position.y, -1750);
  // The leader end lies right of nothing: the shoulder (15 long) runs right.
  EXPECT_DOUBLE_EQ(Point(tag, 2).position.x, 15);
  std::vector<ydhost::Object*> members = Members(tag);
  ASSERT_GE(members.size(), 2u);
  EXPECT_EQ(members[0]->type, ydhost::kLineNode);
  EXPECT_DOUBLE_EQ(members[0]->verts.at(1).pt.x, -4000);
  EXPECT_DOUBLE_EQ(members[1]->verts.at(1).pt.x, 15);
}

TEST_F(DatamarkObjectTest, ClickSequencesOfEachMode) {
  // Single object: a second click on empty space is refused and restarts.
  for (const char* line : {kTool, "tool-mode 2 2", "tool-hover 6000 3000", "tool-click 6000 3000",
                           "tool-hover 9000 9000", "tool-click 9000 9000", "alerts"})
    Session(line);
  EXPECT_NE(sessionOutput.find("Click an object that the tag can describe."), std::string::npos);
  Session("tool-complete as none");
  EXPECT_EQ(Labelled("none"), nullptr);
  // Label mode: the tag ties to nothing and keeps its leader end itself.
  for (const char* line : {"tool-mode 2 1", "tool-hover 100 100", "tool-click 100 100", "tool-hover 106 108",
                           "tool-click 106 108", "tool-complete as label"})
    Session(line);
  KDObjectHandle label = Labelled("label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(TaggedOf(label), nullptr);
  EXPECT_DOUBLE_EQ(CObjDatamark(label).GetParamReal("__LeaderEndX"), 6);
  EXPECT_DOUBLE_EQ(CObjDatamark(label).GetParamReal("__LeaderEndY"), 8);
  Session("tool-end");
}

TEST_F(DatamarkObjectTest, ModesTheStyleCannotServeAreRefused) {
  for (const char* line : {kTool, "tool-mode 2 3", "alerts"}) Session(line);
  // A style whose fields read nothing of an object cannot tag "eligible"
  // objects; single-object mode stays.
  EXPECT_NE(sessionOutput.find("The fields of this style read no data of an object."), std::string::npos);
  for (const char* line : {"tool-hover 6000 3000", "tool-click 6000 3000", "tool-hover 2000 1250",
                           "tool-click 2000 1250", "tool-complete as tag"})
    Session(line);
  ASSERT_NE(Labelled("tag"), nullptr);
  EXPECT_EQ(TaggedOf(Labelled("tag")), nullptr) << "label mode stayed active";
}

TEST_F(DatamarkObjectTest, UndoRemovesTheNewTagAndItsLinks) {
  KDObjectHandle tag = TagTheRoom();
  ASSERT_NE(tag, nullptr);
  Session("undo");
  EXPECT_FALSE(host->Doc().IsValid(tag));
  EXPECT_TRUE(LinksOf(Labelled("room")).empty());
}

TEST_F(DatamarkObjectTest, BezierFactorsOutsideTheLeaderAreReplacedAndStored) {
  KDObjectHandle tag = TagTheRoom();
  CObjDatamark d(tag);
  d.SetParamString("Leader Type", "Bezier");
  d.SetParamReal("__Bezier Length Factor 1", 1.5);
  d.SetParamReal("__Bezier Length Factor 2", -0.2);
  Regenerate(tag);
  EXPECT_DOUBLE_EQ(d.GetParamReal("__Bezier Length Factor 1"), 0.75);
  EXPECT_DOUBLE_EQ(d.GetParamReal("__Bezier Length Factor 2"), 0.25);
  const double c = std::hypot(4000.0, 1750.0);
  EXPECT_NEAR(d.GetParamReal("__Bezier Offset1"), 0.25 * c, 1e-9);
  EXPECT_NEAR(d.GetParamReal("__Bezier Offset2"), -0.25 * c, 1e-9);
  // The controls: 0.75 and 0.25 along the leader, a quarter of it aside.
  EXPECT_NEAR(Point(tag, 3).position.x, -3437.5, 1e-9);
  EXPECT_NEAR(Point(tag, 3).position.y, -312.5, 1e-9);
  EXPECT_NEAR(Point(tag, 4).position.x, -562.5, 1e-9);
  EXPECT_NEAR(Point(tag, 4).position.y, -1437.5, 1e-9);
  EXPECT_TRUE(Point(tag, 3).visible);
  ydhost::Object* leader = Members(tag).at(0);
  EXPECT_EQ(leader->type, ydhost::kPolygonNode);
  EXPECT_FALSE(leader->closed);
  // Factors inside the leader stay.
  d.SetParamReal("__Bezier Length Factor 1", 0.5);
  Regenerate(tag);
  EXPECT_DOUBLE_EQ(d.GetParamReal("__Bezier Length Factor 1"), 0.5);
}

TEST_F(DatamarkObjectTest, ArcLeaderShorterThanItsChordTakesTheChord) {
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 106 108",
                           "tool-click 106 108", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  CObjDatamark d(tag);
  for (double radius : {4.0, -4.0}) {
    d.SetParamString("Leader Type", "Arc");
    d.SetParamReal("Leader Radius", radius);
    Regenerate(tag);
    EXPECT_DOUBLE_EQ(d.GetParamReal("Leader Radius"), radius < 0 ? -10 : 10);
    ydhost::Object* arc = Members(tag).at(0);
    ASSERT_EQ(arc->type, ydhost::kArcNode);
    // A radius equal to the chord: a 60-degree arc of radius 10.
    EXPECT_NEAR(std::fabs(arc->sweepAngle), 60, 1e-9);
    EXPECT_NEAR(arc->box.right - arc->box.left, 20, 1e-9);
  }
}

TEST_F(DatamarkObjectTest, AutoPutsTheShoulderAwayFromTheLeaderEnd) {
  // The leader end to the right of the tag: the shoulder runs left.
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 300 100",
                           "tool-click 300 100", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  EXPECT_DOUBLE_EQ(Point(tag, 2).position.x, -15);
  CObjDatamark(tag).SetParamString("Horizontal Position", "Right");
  Regenerate(tag);
  EXPECT_DOUBLE_EQ(Point(tag, 2).position.x, 15);
}

// "Auto" decides in the tag's working plane: on a plane turned half round,
// a leader end to the right in the drawing lies to the left in the plane,
// and the shoulder stays on the right.
TEST_F(DatamarkObjectTest, AutoDecidesTheSideInTheTagsWorkingPlane) {
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 300 100",
                           "tool-click 300 100", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  ASSERT_DOUBLE_EQ(Point(tag, 2).position.x, -15);
  const TransformMatrix planeMatrix{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0}}};
  OnWorkingPlane(tag, planeMatrix, [&] { Regenerate(tag); });
  EXPECT_DOUBLE_EQ(Point(tag, 2).position.x, 15);
}

// A dragged shoulder end turns the tag in its working plane with the side
// the regeneration takes there: on a plane turned half round, a leader end
// to the right in the drawing puts the shoulder on the plane's right, so
// the shoulder dragged to the drawing's left points along the plane's X.
TEST_F(DatamarkObjectTest, TheDraggedShoulderTakesItsSideInTheWorkingPlane) {
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 300 100",
                           "tool-click 300 100", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  const TransformMatrix planeMatrix{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0}}};
  OnWorkingPlane(tag, planeMatrix, [&] { Session("control-point label 2 70 100"); });
  const auto m = Datamark::Data::MatrixOf(tag);
  EXPECT_NEAR(m.GetUVector().x, -1, 1e-9);
  EXPECT_NEAR(m.GetUVector().y, 0, 1e-9);
  EXPECT_NEAR(m.GetOffset().x, 100, 1e-9);
  EXPECT_NEAR(CObjDatamark(tag).GetParamReal("Shoulder Length") * Datamark::Data::GetTagDrawingScale(tag), 30, 1e-9);
}

// The dropped shoulder's length is its end's distance from the tag's
// origin, a difference in height included.
TEST_F(DatamarkObjectTest, TheDroppedShouldersLengthIsItsDistanceFromTheOriginInSpace) {
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 300 100",
                           "tool-click 300 100", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  Session("control-point label 2 70 100 40");
  EXPECT_NEAR(CObjDatamark(tag).GetParamReal("Shoulder Length") * Datamark::Data::GetTagDrawingScale(tag), 50, 1e-9);
}

// A tag without a body aligns by the free end of the line just before its
// last member: the leader (drawn before the shoulder), so the leader end;
// on a rotated plan that point is turned as the host turns the tag's layer.
TEST_F(DatamarkObjectTest, ATagWithoutABodyAlignsByItsLeaderEnd) {
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 300 100",
                           "tool-click 300 100", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  std::unique_ptr<Yardlow::Extension::IEventSink> sink(
      Datamark::CreateDatamarkProvider(Yardlow::Extension::IID_IProviderAlignObject, nullptr));
  auto* align = dynamic_cast<Yardlow::Extension::IProviderAlignObject*>(sink.get());
  ASSERT_NE(align, nullptr);
  WorldRect r{};
  EXPECT_EQ(align->GetAlignBox(tag, r), 0);
  // The leader runs from the origin to the second click; the shoulder,
  // the tag's last member, is not taken.
  EXPECT_DOUBLE_EQ(r.left, 300);
  EXPECT_DOUBLE_EQ(r.right, 300);
  EXPECT_DOUBLE_EQ(r.top, 100);
  EXPECT_DOUBLE_EQ(r.bottom, 100);
  auto& sdk = host->SDK();
  const auto active = *sdk.Get<YDFC::SDKOps::IsLayerMatrixActive>();
  const auto layerMatrix = *sdk.Get<YDFC::SDKOps::GetLayerMatrix>();
  sdk.On<YDFC::SDKOps::IsLayerMatrixActive>([]() { return true; });
  sdk.On<YDFC::SDKOps::GetLayerMatrix>([](KDObjectHandle, TransformMatrix& out) {
    out = TransformMatrix{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}}};
  });
  WorldRect turned{};
  align->GetAlignBox(tag, turned);
  sdk.On<YDFC::SDKOps::IsLayerMatrixActive>(active);
  sdk.On<YDFC::SDKOps::GetLayerMatrix>(layerMatrix);
  // A quarter turn counter-clockwise about the world origin.
  EXPECT_NEAR(turned.left, -100, 1e-9);
  EXPECT_NEAR(turned.top, 300, 1e-9);
}

// Leader and shoulder go into the leader class and take its colours, pen
// pattern and line style; without a class they keep their own; neither is
// filled.
TEST_F(DatamarkObjectTest, LeaderAndShoulderFollowTheLeaderClass) {
  host->Doc().NewClass(u"Leaders");
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 300 100",
                           "tool-click 300 100", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  CObjDatamark d(tag);
  for (const char* cls : {"Leaders", ""}) {
    d.SetParamString("Leader Type", "Line");
    d.SetParamString("Leader/Shoulder Class", cls);
    Regenerate(tag);
    const auto members = Members(tag);
    ASSERT_GE(members.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      KDObjectHandle h = ydhost::Document::HandleOf(members[i]->id);
      ASSERT_EQ(members[i]->type, ydhost::kLineNode) << cls;
      const YDFC::YDObjects::YDObjectAttr attr(h);
      EXPECT_EQ(attr.IsPenColorByClass(), *cls != 0) << cls;
      EXPECT_EQ(attr.IsPenPatternByClass(), *cls != 0) << cls;
      EXPECT_EQ(attr.IsFillColorByClass(), *cls != 0) << cls;
      EXPECT_EQ(attr.IsLineStyleByClass(), *cls != 0) << cls;
      EXPECT_TRUE(attr.IsFillNone()) << cls;
    }
  }
}

// "Edit tag layout" from the context menu: the placeholder of an empty layout
// goes before the host enters it, and the selection is cleared.
TEST_F(DatamarkObjectTest, EditingTheLayoutPreparesEntersAndClearsTheSelection) {
  KDObjectHandle tag = TagTheRoom();
  KDObjectHandle layout = JD_GetCustomObjectProfileGroup(gHostCallBack, tag);
  ASSERT_NE(layout, nullptr);
  KDObjectHandle marker = gSDK->GetFirstMemberObject(layout);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(marker), 17);
  Session("select room tag");
  ASSERT_EQ(JD_GetSelectionCount(gHostCallBack), 2);
  sessionOutput.clear();
  Session("context-menu tag 0");
  EXPECT_NE(sessionOutput.find("chose EditTagLayout"), std::string::npos) << sessionOutput;
  EXPECT_EQ(gSDK->GetFirstMemberObject(layout), nullptr);  // the placeholder is gone
  EXPECT_EQ(JD_GetSelectionCount(gHostCallBack), 0);
  // Nothing to show in the layout: the window is fitted, not the objects.
  sessionOutput.clear();
  Session("view-fit");
  EXPECT_EQ(sessionOutput.find("fitview command"), std::string::npos) << sessionOutput;
  sessionOutput.clear();
  Session("edit-group");
  EXPECT_NE(sessionOutput.find("editing group " + std::to_string(ydhost::Document::IdOf(layout))), std::string::npos)
      << sessionOutput;
  // A layout with a field keeps its first member.
  Session("text name 0 0 X");
  Session("rect box 0 0 10 10");
  Session("exit-group");
  Session("context-menu tag 0");
  EXPECT_EQ(gSDK->GetFirstMemberObject(layout), Labelled("name"));
  Session("exit-group");
  // A layout with a shape the host shows: the view is fitted to it.
  sessionOutput.clear();
  Session("view-fit");
  EXPECT_NE(sessionOutput.find("view fitted by the fitview command 1 times"), std::string::npos) << sessionOutput;
}

TEST_F(DatamarkObjectTest, LayoutFieldsShowTheTaggedObjectsData) {
  KDObjectHandle tag = TagTheRoom();
  AddLayoutText("name");
  Session("text-link name \"#Room#.#Name#\"");
  Session("exit-group");
  EXPECT_EQ(BodyText(tag), "Kitchen");
  // A boolean value shows the host's words: "True" exactly is true.
  for (const auto& [value, shown] : {std::pair<const char*, const char*>{"True", "True"}, {"true", "False"}}) {
    CDatamarkText link(Labelled("name"));
    link.SetCalculated(false);
    link.SetDataType(Datamark::Interfaces::eBooleanField);
    link.SetValue(TXString(value));
    link.Save();
    Regenerate(tag);
    EXPECT_EQ(BodyText(tag), shown) << value;
  }
}

// A formula that also shows one of its own relation targets shows the value
// the relation has just written there.
TEST_F(DatamarkObjectTest, AFormulaShowingItsOwnRelationTargetShowsTheValueJustWritten) {
  Session("record room Room Label text x");
  KDObjectHandle tag = TagTheRoom();
  AddLayoutText("name");
  Session("text-link name \"#Room#.#Name#->#Room#.#Label# #Room#.#Label#\"");
  Session("exit-group");
  EXPECT_EQ(BodyText(tag), "Kitchen Kitchen");
  Session("record room Room Name text Hall");
  Regenerate(tag);
  EXPECT_EQ(BodyText(tag), "Hall Hall");
}

// A tag moved onto a roof shows the roof's style and perimeter; the
// data-parameter service answers its sloped area as the host asks for it.
TEST_F(DatamarkObjectTest, ATagOnARoofShowsTheRoofsData) {
  KDObjectHandle tag = TagTheRoom();
  Session("roof gable 0 4000 10000 4000 10000 10000 0 10000 bottom 2800 style \"Gable roof\"");
  Session("roof-face south gable axis 0 4000 10000 4000 up 5000 7000 slope 3 4 elevation 2800 values 0 1 "
          "outline 0 4000 10000 4000 10000 7000 0 7000");
  Session("function DT_AssociateWithObj tag gable");
  ASSERT_EQ(TaggedOf(tag), Labelled("gable"));
  AddLayoutText("roofdata");
  Session("text-link roofdata \"#OSTYLE#: #PERIM#\"");
  Session("exit-group");
  EXPECT_EQ(BodyText(tag), "Gable roof: 32000");
  // 10 x 3 m in plan at a slope of 3 in 4: 37.5 square metres on the slope.
  sessionOutput.clear();
  Session("data-param south AREA");
  EXPECT_NE(sessionOutput.find("37500000"), std::string::npos) << sessionOutput;
}

TEST_F(DatamarkObjectTest, TextsOfABodyOnTheLeftSwapTheirJustification) {
  // The leader end to the right: the shoulder and the body go left.
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 300 100",
                           "tool-click 300 100", "tool-complete as tag", "tool-end"})
    Session(line);
  KDObjectHandle text = AddLayoutText("name");
  JD_Routine541(gHostCallBack, text, 40);
  Session("exit-group");
  KDObjectHandle tag = Labelled("tag");
  ydhost::Object* placed = nullptr;
  for (ydhost::Object* m : Members(tag))
    if (m->type == ydhost::kGroupNode) placed = Members(ydhost::Document::HandleOf(m->id)).at(0);
  ASSERT_NE(placed, nullptr);
  YDFC::YDObjects::YDTextBlockObj block(ydhost::Document::HandleOf(placed->id));
  EXPECT_EQ(block.GetJustification(), 3);
  // At the shoulder end (-15, 0), moved by its width.
  EXPECT_DOUBLE_EQ(block.GetTextOrigin().x, -15 + 40);
  // A text the host fixes keeps its justification.
  JD_Routine543(gHostCallBack, Labelled("name"), true);
  Regenerate(tag);
  for (ydhost::Object* m : Members(tag))
    if (m->type == ydhost::kGroupNode) placed = Members(ydhost::Document::HandleOf(m->id)).at(0);
  EXPECT_EQ(YDFC::YDObjects::YDTextBlockObj(ydhost::Document::HandleOf(placed->id)).GetJustification(), 1);
}

// A scaled body keeps the texts at their size unless they scale too, but
// every text takes its place in the scaled body: its offset from the
// shoulder end grows by the scale.
TEST_F(DatamarkObjectTest, UnscaledTextsTakeTheirPlaceInTheScaledBody) {
  KDObjectHandle tag = TagTheRoom();
  KDObjectHandle text = nullptr;
  for (std::string line : {std::string("context-menu tag 0"), std::string("edit-group"), std::string("text name 10 5 X")})
    Session(line);
  text = Labelled("name");
  ASSERT_NE(text, nullptr);
  Session("exit-group");
  CObjDatamark d(tag);
  d.SetParamString("Horizontal Position", "Right");
  auto placed = [&]() {
    Regenerate(tag);
    for (ydhost::Object* m : Members(tag))
      if (m->type == ydhost::kGroupNode)
        for (ydhost::Object* t : Members(ydhost::Document::HandleOf(m->id)))
          if (t->type == ydhost::kTextNode)
            return YDFC::YDObjects::YDTextBlockObj(ydhost::Document::HandleOf(t->id)).GetTextOrigin();
    return YDFC::Math::YDPoint2D(1e100, 1e100);
  };
  const YDFC::Math::YDPoint2D plain = placed();
  const WorldPt3 shoulder = Point(tag, 2).position;
  const struct {
    const char* scaling;
    double x, y;
    bool scaleText;
    double fx, fy;  // the offset's growth
  } cases[] = {
      {"Symmetric", 2, 3, false, 2, 2},
      {"Asymmetric", 2, 3, false, 2, 3},
      {"None", 2, 3, false, 1, 1},
  };
  for (const auto& c : cases) {
    d.SetParamString("Scaling", c.scaling);
    d.SetParamReal("X Scale", c.x);
    d.SetParamReal("Y Scale", c.y);
    d.SetParamBool("Scale Text", c.scaleText);
    const YDFC::Math::YDPoint2D at = placed();
    EXPECT_NEAR(at.x - shoulder.x, (plain.x - shoulder.x) * c.fx, 1e-9) << c.scaling;
    EXPECT_NEAR(at.y - shoulder.y, (plain.y - shoulder.y) * c.fy, 1e-9) << c.scaling;
  }
  EXPECT_NE(plain.x - shoulder.x, 0);
  EXPECT_NE(plain.y - shoulder.y, 0);
}

// A style moves into the style folder as a recorded move, once: a style
// already there, or a folder that is not a symbol folder, records nothing.
TEST_F(DatamarkObjectTest, AStyleMovesIntoItsFolderAsARecordedMoveOnce) {
  KDObjectHandle style = JD_CreateSymbolDefinition(gHostCallBack, TXString("Style A"));
  ASSERT_NE(style, nullptr);
  KDObjectHandle folder = Datamark::Utilities::GetStyleFolder();
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(Datamark::Utilities::GetStyleFolder(), folder) << "made once";
  auto moves = [&]() {
    return host->Log().Count("ISDK::RecordObjectBeforeMove") + host->Log().Count("ISDK::RecordObjectAfterMove");
  };
  host->Log().Clear();
  EXPECT_NE(gSDK->GetParentObject(style), folder);
  EXPECT_EQ(gSDK->GetObjectType(style), 16);
  EXPECT_EQ(gSDK->GetObjectType(folder), 92);
  Datamark::Utilities::MoveStyleToFolder(style, folder);
  EXPECT_EQ(gSDK->GetParentObject(style), folder);
  EXPECT_EQ(moves(), 2u);
  host->Log().Clear();
  Datamark::Utilities::MoveStyleToFolder(style, folder);
  Datamark::Utilities::MoveStyleToFolder(style, style);
  EXPECT_EQ(moves(), 0u);
}

TEST_F(DatamarkObjectTest, ControlPointDragsWriteTheTag) {
  KDObjectHandle tag = TagTheRoom();
  CObjDatamark d(tag);
  // The shoulder end: its length follows the cursor.
  Session("control-point tag 2 6030 3000");
  EXPECT_DOUBLE_EQ(d.GetParamReal("Shoulder Length"), 30);
  // A Bezier control released beyond the leader end stores factor 1.
  d.SetParamString("Leader Type", "Bezier");
  Regenerate(tag);
  Session("control-point tag 3 0 375");
  EXPECT_DOUBLE_EQ(d.GetParamReal("__Bezier Length Factor 1"), 1);
  // The leader end dropped on another object ties the tag to it.
  Session("rect hall 0 3000 3000 5000");
  ydhost::ToolState::Of(*host).feedback.clear();
  Session("control-point tag 1 1500 4000");
  EXPECT_EQ(TaggedOf(tag), Labelled("hall"));
  // While dragging, the leader ran from the cursor to the tag origin; the
  // drag's end cleared it.
  std::vector<ydhost::UIFeedback> lines;
  for (const ydhost::UIFeedback& f : ydhost::ToolState::Of(*host).feedback)
    if (f.op.rfind("feedback 2 ", 0) == 0) lines.push_back(f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].points.at(0).x, 1500);
  EXPECT_DOUBLE_EQ(lines[0].points.at(1).x, 6000);
  EXPECT_EQ(ydhost::ToolState::Of(*host).feedback.back().op, "feedback clear");
  EXPECT_TRUE(LinksOf(Labelled("room")).empty());
  EXPECT_DOUBLE_EQ(d.GetParamReal("__RefOffsetX"), 0);
  // The tag origin moves the tag.
  Session("control-point tag 5 6100 3100");
  YDPoint3D origin = Datamark::Data::MatrixOf(tag).GetOffset();
  EXPECT_DOUBLE_EQ(origin.x, 6100);
  EXPECT_DOUBLE_EQ(origin.y, 3100);
}

// The shoulder end is kept in the tag's own coordinates: dragging the tag
// origin draws the shoulder from the cursor by that local offset.
TEST_F(DatamarkObjectTest, DraggingTheTagOriginDrawsItsShoulderFromTheCursor) {
  KDObjectHandle tag = TagTheRoom();
  WorldPt3 local{};
  ASSERT_TRUE(gSDK->GetCustomControlPoint(tag, 2, local, 0, 0, nullptr));
  ASSERT_NE(Datamark::Data::MatrixOf(tag).GetOffset().x, 0);
  ydhost::ToolState::Of(*host).feedback.clear();
  Session("control-point tag 5 6100 3100");
  bool shoulder = false;
  for (const ydhost::UIFeedback& f : ydhost::ToolState::Of(*host).feedback)
    if (f.op.rfind("feedback 2 ", 0) == 0 && f.points.size() == 2 && f.points[0].x == 6100 &&
        f.points[0].y == 3100 && std::fabs(f.points[1].x - (6100 + local.x)) < 1e-9 &&
        std::fabs(f.points[1].y - (3100 + local.y)) < 1e-9)
      shoulder = true;
  EXPECT_TRUE(shoulder);
}

// Without the pick service the host's plain pick finds what the leader end
// is dropped on.
TEST_F(DatamarkObjectTest, WithoutThePickServiceTheLeaderEndIsTiedByThePlainPick) {
  KDObjectHandle tag = TagTheRoom();
  host->RemoveService(IID_IPickService);
  Session("rect hall 0 3000 3000 5000");
  Session("control-point tag 1 1500 4000");
  EXPECT_EQ(TaggedOf(tag), Labelled("hall"));
}

TEST_F(DatamarkObjectTest, MirroringATagWithLeaderTurnsItInstead) {
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 106 108",
                           "tool-click 106 108", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  auto send = [&](const TransformMatrix& m) {
    Yardlow::Extension::ObjectCommand command(42, tag);
    command.fCommandType = 1;
    command.fCommand = reinterpret_cast<int64_t>(&m);
    ydhost::ModuleScope asHost(*host, nullptr);
    return ydhost::Extensions::Of(*host).SendParametric(tag, command);
  };
  // A turn is no mirror: the host does it.
  TransformMatrix turn{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}}};
  EXPECT_EQ(send(turn), 0);
  EXPECT_DOUBLE_EQ(Datamark::Data::MatrixOf(tag).GetOffset().x, 100);
  // Mirrored about the y axis: the tag moves, stays unmirrored, and its
  // leader end follows the mirror.
  TransformMatrix mirror{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
  EXPECT_EQ(send(mirror), -8);
  const auto m = Datamark::Data::MatrixOf(tag);
  EXPECT_DOUBLE_EQ(m.GetOffset().x, -100);
  EXPECT_DOUBLE_EQ(m.GetOffset().y, 100);
  EXPECT_FALSE(m.IsSingularOrMirrored());
  EXPECT_NEAR(m.GetUVector().x, 1, 1e-12);
  EXPECT_NEAR(CObjDatamark(tag).GetParamReal("__LeaderEndX"), -6, 1e-9);
  EXPECT_NEAR(CObjDatamark(tag).GetParamReal("__LeaderEndY"), 8, 1e-9);
}

// On a working plane turned 30 degrees about Z the sides and the angle are
// the plane's. The tag lies along the plane's X axis with its leader end at
// (6, 8); the world's mirror about its Y axis mirrors the plane about its
// 60-degree line: the end stays right of the origin in the plane (no flip),
// and the tag, unmirrored, keeps the mirrored X axis: 120 degrees in the
// plane, 150 in the world. Seen in the world instead, the end would change
// sides and the tag turn by 180 degrees more, to -30.
TEST_F(DatamarkObjectTest, MirroringOnAWorkingPlaneTurnsTheTagInThePlane) {
  for (const char* line : {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 106 108",
                           "tool-click 106 108", "tool-complete as label"})
    Session(line);
  KDObjectHandle tag = Labelled("label");
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const TransformMatrix planeMatrix{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {0, 0, 0}}};
  YDFC::Math::YDTransformMatrix onPlane(planeMatrix);
  onPlane.SetOffset(YDPoint3D(100, 100, 0));
  Datamark::Data::SetMatrixOf(tag, onPlane);
  CObjDatamark(tag).SetParamReal("__LeaderEndX", 6);
  CObjDatamark(tag).SetParamReal("__LeaderEndY", 8);
  TransformMatrix mirror{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
  int32_t answer = 0;
  OnWorkingPlane(tag, planeMatrix, [&] {
    {
      Yardlow::Extension::ObjectCommand command(42, tag);
      command.fCommandType = 1;
      command.fCommand = reinterpret_cast<int64_t>(&mirror);
      ydhost::ModuleScope asHost(*host, nullptr);
      answer = ydhost::Extensions::Of(*host).SendParametric(tag, command);
    }
  });
  EXPECT_EQ(answer, -8);
  const auto m = Datamark::Data::MatrixOf(tag);
  EXPECT_FALSE(m.IsSingularOrMirrored());
  EXPECT_NEAR(m.GetOffset().x, -100, 1e-9);
  EXPECT_NEAR(m.GetOffset().y, 100, 1e-9);
  EXPECT_NEAR(m.GetUVector().x, -c, 1e-9);
  EXPECT_NEAR(m.GetUVector().y, s, 1e-9);
  // The leader end stays where the mirror put it.
  const YDPoint3D end = m.TransformPoint(
      YDPoint3D(CObjDatamark(tag).GetParamReal("__LeaderEndX"), CObjDatamark(tag).GetParamReal("__LeaderEndY"), 0));
  EXPECT_NEAR(end.x, -(100 + 6 * c - 8 * s), 1e-9);
  EXPECT_NEAR(end.y, 100 + 6 * s + 8 * c, 1e-9);
}

// The fixed object-type properties the tag sets up for its type.
TEST_F(DatamarkObjectTest, TheTagsTypeTakesItsFixedProperties) {
  KDObjectHandle tag = TagTheRoom();
  sessionOutput.clear();
  Session("object-info tag");
  ASSERT_NE(sessionOutput.find("object-info tag set up: 0"), std::string::npos) << sessionOutput;
  void* out = nullptr;
  ASSERT_EQ(host->Query(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t type = 0;
  props->GetCodeRefID(tag, type);
  props->Release();
  const std::pair<int32_t, int32_t> expected[] = {{49, 1}, {2, 1},  {70, 1}, {7, 1},  {44, 1}, {65, 1},
                                                  {47, 1}, {21, 1}, {13, 1}, {46, 39}, {3, 1},  {1, 3},
                                                  {72, 1}, {23, 1}, {84, 1}};
  for (const auto& [property, value] : expected) {
    int32_t got = -100;
    EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, type, property, got)) << property;
    EXPECT_EQ(got, value) << property;
  }
}

TEST_F(DatamarkObjectTest, ShapePaneShowsTheWidgetsThatApply) {
  KDObjectHandle tag = TagTheRoom();
  Session("select tag");
  Session("pane tag");
  // X Scale keeps its own label until one factor scales both ways.
  EXPECT_NE(sessionOutput.find("widget 16 kind 1 \"X Scale\" for X Scale"), std::string::npos);
  EXPECT_NE(sessionOutput.find("widget 1 kind 12 \"Settings...\""), std::string::npos);
  ydhost::WidgetList* widgets = WidgetsOf(tag);
  ASSERT_NE(widgets, nullptr);
  // (enabled, shown): the record's second flag byte enables, the first shows.
  auto state = [&](uint32_t id) {
    auto* r = widgets->GetWidget(id);
    return r ? std::make_pair(r->flag2, r->flag1) : std::make_pair(false, false);
  };
  EXPECT_EQ(state(15), std::make_pair(true, false)) << "Scaling None hides the scales";
  EXPECT_EQ(state(5), std::make_pair(false, true)) << "no arc, no radius";
  // One tag selected: its buttons work; walls are aligned to only in a
  // plan context, which the top view of the design layer is.
  EXPECT_EQ(state(1), std::make_pair(true, true));
  EXPECT_EQ(state(12), std::make_pair(true, true));
  ASSERT_TRUE(Datamark::Utilities::UsesWallStartPoint(tag, true));
  EXPECT_EQ(state(10), std::make_pair(true, true));
  CObjDatamark(tag).SetParamString("Scaling", "Symmetric");
  Session("pane tag");
  EXPECT_EQ(state(16), std::make_pair(true, true));
  EXPECT_EQ(state(17), std::make_pair(true, false));
  EXPECT_NE(sessionOutput.find("widget 16 kind 1 \"Factor\" for X Scale"), std::string::npos);
  // Two objects selected: the buttons that work on one tag are off.
  Session("select tag room");
  Session("pane tag");
  EXPECT_EQ(state(1), std::make_pair(false, true));
  EXPECT_EQ(state(12), std::make_pair(false, true));
  EXPECT_EQ(state(13).first, false);
  Session("select tag");
  // The Settings button runs the tag's settings dialog: cancel leaves the
  // tag, OK writes it under the settings' undo name.
  Session("dialog-script for DatamarkSettings select 18 2; cancel");
  Session("pane tag edit 1 x");
  EXPECT_NE(sessionOutput.find("pane tag widget 1: changed\n"), std::string::npos) << sessionOutput;
  EXPECT_EQ(Utf8(CObjDatamark(tag).GetParamString("Leader Type")), "Line");
  Session("dialog-script for DatamarkSettings select 18 2; ok");
  Session("pane tag edit 1 x");
  EXPECT_NE(sessionOutput.find("pane tag widget 1: changed, regenerated"), std::string::npos) << sessionOutput;
  EXPECT_EQ(Utf8(CObjDatamark(tag).GetParamString("Leader Type")), "Bezier");
  // A scale of zero or below is refused; a positive one is stored.
  Session("pane tag edit 16 -1");
  EXPECT_NE(sessionOutput.find("pane tag widget 16: changed\n"), std::string::npos);
  EXPECT_DOUBLE_EQ(CObjDatamark(tag).GetParamReal("X Scale"), 2);
  Session("pane tag edit 16 3");
  EXPECT_NE(sessionOutput.find("pane tag widget 16: changed, regenerated"), std::string::npos);
  EXPECT_DOUBLE_EQ(CObjDatamark(tag).GetParamReal("X Scale"), 3);
}

// A widget whose parameter the tag's style fixes is switched off; the others
// keep their states.
TEST_F(DatamarkObjectTest, ShapePaneSwitchesOffWhatTheTagsStyleFixes) {
  KDObjectHandle prototype = TagTheRoom();
  Session("plugin-style \"Data Tag\" \"Fixed Leader\" tag");
  KDObjectHandle style = gSDK->GetParentObject(prototype);
  ASSERT_NE(style, nullptr);
  {
    YDFC::Tools::YDStyleSupport s;
    ASSERT_TRUE(s.LoadFromStyle(style));
    ASSERT_TRUE(s.SetParamSetting(TXString("Leader Type"), 1));
    ASSERT_TRUE(s.SetParamSetting(TXString("Shoulder Length"), 2));
    ASSERT_TRUE(s.SaveToStyle());
  }
  for (const char* line : {kTool, "tool-mode 2 2", "tool-hover 7000 3000", "tool-click 7000 3000",
                           "tool-hover 2000 1250", "tool-click 2000 1250", "tool-complete as styled", "tool-end"})
    Session(line);
  Session("plugin-style \"Data Tag\" none");
  KDObjectHandle styled = Labelled("styled");
  ASSERT_EQ(YDFC::YDObjects::YDParametricObj(styled).GetPluginStyle(), style);
  Session("select styled");
  Session("pane styled");
  ydhost::WidgetList* widgets = WidgetsOf(styled);
  ASSERT_NE(widgets, nullptr);
  auto enabled = [&](uint32_t id) { return widgets->GetWidget(id) && widgets->GetWidget(id)->flag2; };
  EXPECT_FALSE(enabled(3)) << "the style fixes the leader type";
  EXPECT_TRUE(enabled(4)) << "a per-instance shoulder length stays the tag's";
  EXPECT_TRUE(enabled(2));
  // The fixed widget carries the style mark; with the host's hide choice it
  // is hidden and stays enabled.
  EXPECT_TRUE(widgets->StyleMarked(3));
  EXPECT_FALSE(widgets->StyleMarked(4));
  Session("setting ObjectInfo HideStyleFixedWidgets 1");
  Session("pane styled");
  auto shown = [&](uint32_t id) { return widgets->GetWidget(id) && widgets->GetWidget(id)->flag1; };
  EXPECT_FALSE(shown(3));
  EXPECT_TRUE(enabled(3));
  EXPECT_TRUE(shown(4));
  Session("setting ObjectInfo HideStyleFixedWidgets 0");
}

TEST_F(DatamarkObjectTest, MoveBracketStoresTheFirstOffsetAndMovesOnce) {
  KDObjectHandle tag = TagTheRoom();
  auto* support = Service<Yardlow::Extension::IDatamarkSupport>(IID_IDatamarkSupport);
  ASSERT_NE(support, nullptr);
  CObjDatamark d(tag);
  WorldPt3 first{10, 0, 0}, second{20, 0, 0};
  {
    ydhost::ModuleScope scope(*host, datamark);
    // Idle: nothing at all.
    support->UpdateTagForObjectChange(tag, true, first, false);
  }
  EXPECT_FALSE(d.GetParamBool("__Is For Moving"));
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->BeginMultipleMove();
    EXPECT_FALSE(support->IsMultipleMoveIdle());
    support->UpdateTagForObjectChange(tag, true, first, false);
    support->UpdateTagForObjectChange(tag, true, second, false);
  }
  EXPECT_TRUE(d.GetParamBool("__Is For Moving"));
  EXPECT_DOUBLE_EQ(d.GetParamReal("__MoveOffsetX"), 10);
  const size_t announced = host->Log().Count("datamark", "ISDK::RecordObjectOffset");
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->EndMultipleMove();
    EXPECT_TRUE(support->IsMultipleMoveIdle());
  }
  EXPECT_DOUBLE_EQ(Datamark::Data::MatrixOf(tag).GetOffset().x, 6010);
  // The one move is announced to the undo before it is made.
  EXPECT_EQ(host->Log().Count("datamark", "ISDK::RecordObjectOffset"), announced + 1);
  for (const char* flag : {"__Was Moved", "__Is For Updating", "__Is For Moving"}) EXPECT_FALSE(d.GetParamBool(flag)) << flag;
  EXPECT_DOUBLE_EQ(d.GetParamReal("__MoveOffsetX"), 0);
  support->Release();
}

// An offset is none only when its length is strictly below 1e-7: one just
// inside the tolerance on each axis but longer than it still moves the tag.
TEST_F(DatamarkObjectTest, MoveBracketSkipsOnlyOffsetsShorterThanTheTolerance) {
  KDObjectHandle tag = TagTheRoom();
  auto* support = Service<Yardlow::Extension::IDatamarkSupport>(IID_IDatamarkSupport);
  ASSERT_NE(support, nullptr);
  CObjDatamark d(tag);
  const double x0 = Datamark::Data::MatrixOf(tag).GetOffset().x;
  WorldPt3 none{0.5e-7, 0.5e-7, 0}, small{0.8e-7, 0.8e-7, 0};
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->BeginMultipleMove();
    support->UpdateTagForObjectChange(tag, true, none, false);
  }
  EXPECT_FALSE(d.GetParamBool("__Is For Moving")) << "a length of 0.71e-7 is no move";
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->UpdateTagForObjectChange(tag, true, small, false);
  }
  EXPECT_TRUE(d.GetParamBool("__Is For Moving")) << "a length of 1.13e-7 is a move";
  EXPECT_NEAR(d.GetParamReal("__MoveOffsetX"), 0.8e-7, 1e-12);
  const size_t announced = host->Log().Count("datamark", "ISDK::RecordObjectOffset");
  {
    ydhost::ModuleScope scope(*host, datamark);
    support->EndMultipleMove();
  }
  EXPECT_EQ(host->Log().Count("datamark", "ISDK::RecordObjectOffset"), announced + 1);
  EXPECT_NEAR(Datamark::Data::MatrixOf(tag).GetOffset().x - x0, 0.8e-7, 1e-9);
  support->Release();
}

TEST_F(DatamarkObjectTest, ServiceListsTagsAndTexts) {
  KDObjectHandle tag = TagTheRoom();
  AddLayoutText("name");
  Session("text-link name \"#Room#.#Name#\"");
  Session("exit-group");
  auto* support = Service<Yardlow::Extension::IDatamarkSupport>(IID_IDatamarkSupport);
  ASSERT_NE(support, nullptr);
  ydhost::ModuleScope scope(*host, datamark);
  std::vector<KDObjectHandle> tags{nullptr};
  EXPECT_FALSE(support->GetTagsOfObject(nullptr, tags));
  EXPECT_TRUE(tags.empty());
  ASSERT_TRUE(support->GetTagsOfObject(Labelled("room"), tags));
  EXPECT_EQ(tags, std::vector<KDObjectHandle>{tag});
  std::vector<Yardlow::Extension::TagTextPair> texts;
  EXPECT_FALSE(support->GetTagTexts(Labelled("room"), texts));
  ASSERT_TRUE(support->GetTagTexts(tag, texts));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Utf8(texts[0].first), "X");
  EXPECT_EQ(Utf8(texts[0].second), "Kitchen");
  support->Release();
}

TEST_F(DatamarkObjectTest, TextLinkSlots) {
  Session("text loose 0 0 X");
  KDObjectHandle text = Labelled("loose");
  auto* links = Service<Yardlow::Extension::IDatamarkTextLinkSupport>(IID_IDatamarkTextLinkSupport);
  ASSERT_NE(links, nullptr);
  {
    ydhost::ModuleScope scope(*host, datamark);
    EXPECT_FALSE(links->IsInDatamark(text));
    // A formula makes a linked, calculated field and keeps the rest.
    CDatamarkText before(text);
    before.SetDataType(3);
    before.SetValue(TXString("7"));
    before.Save();
    links->SetFieldFormula(text, TXString("#Room#.#Name#"));
    EXPECT_TRUE(links->IsTextLinked(text));
    EXPECT_EQ(Utf8(links->GetFieldFormula(text)), "#Room#.#Name#");
    // A calculated field takes no value and shows none.
    links->SetFieldValue(text, TXString("9"));
    EXPECT_EQ(Utf8(links->GetFieldValue(text)), "");
  }
  CDatamarkText after(text);
  EXPECT_EQ(Utf8(after.GetValue()), "7");
  EXPECT_EQ(after.GetDataType(), 3);
  after.SetCalculated(false);
  after.SetDataType(Datamark::Interfaces::eBooleanField);
  after.SetValue(TXString("true"));
  after.Save();
  {
    ydhost::ModuleScope scope(*host, datamark);
    EXPECT_EQ(Utf8(links->GetFieldValue(text)), "False");
    links->SetFieldValue(text, TXString("True"));
    EXPECT_EQ(Utf8(links->GetFieldValue(text)), "True");
    links->SetTextLinked(text, false);
    EXPECT_FALSE(links->IsTextLinked(text));
    EXPECT_EQ(Utf8(links->GetFieldFormula(text)), "");
  }
  // Linking a text writes its enabled key alone.
  Session("text bare 0 0 Y");
  KDObjectHandle bare = Labelled("bare");
  {
    ydhost::ModuleScope scope(*host, datamark);
    links->SetTextLinked(bare, true);
    EXPECT_TRUE(links->IsTextLinked(bare));
  }
  YDFC::Tools::YDDataSerializerSimple record(bare, Datamark::Interfaces::kTextLinkTag);
  ASSERT_TRUE(record.Load());
  EXPECT_TRUE(record.HasValue({4096, -1}, 0));
  for (size_t key = 1; key <= 6; ++key) EXPECT_FALSE(record.HasValue({4096, -1}, key)) << "key " << key;
  links->Release();
}

TEST_F(DatamarkObjectTest, ScriptFunctionMovesTheAssociation) {
  KDObjectHandle tag = TagTheRoom();
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  // Handles swapped: an ordinary object is no tag.
  Session("function DT_AssociateWithObj room hall");
  EXPECT_NE(sessionOutput.find("DT_AssociateWithObj result=false"), std::string::npos);
  EXPECT_EQ(TaggedOf(tag), Labelled("room"));
  Session("function DT_AssociateWithObj tag hall");
  EXPECT_NE(sessionOutput.find("DT_AssociateWithObj result=true"), std::string::npos);
  EXPECT_EQ(TaggedOf(tag), Labelled("hall"));
  EXPECT_TRUE(LinksOf(Labelled("room")).empty());
  ASSERT_EQ(LinksOf(tag).size(), 1u);
  Session("function DT_EndMultipleMove");
  EXPECT_NE(sessionOutput.find("DT_EndMultipleMove result=true"), std::string::npos);
  Session("function DT_UpdateTaggedTags hall");
  EXPECT_NE(sessionOutput.find("DT_UpdateTaggedTags result=true"), std::string::npos);
  // No handle, nothing updated.
  sessionOutput.clear();
  Session("function DT_UpdateTaggedTags none");
  EXPECT_NE(sessionOutput.find("DT_UpdateTaggedTags result=false"), std::string::npos) << sessionOutput;
}

// The host calls a routine by its index in the library's table: an index at
// or past the table's end leaves the result unset, as an unknown name does.
TEST_F(DatamarkObjectTest, ARoutineIndexPastTheTableDoesNothing) {
  auto& ext = ydhost::Extensions::Of(*host);
  ydhost::Extensions::Entry* library = nullptr;
  size_t index = 0;
  ASSERT_TRUE(ext.FindFunction(u"DT_AssociateWithObj", library, index));
  EXPECT_EQ(index, 3u);
  auto* sink = dynamic_cast<Yardlow::Extension::IYSFunctionsEventSink*>(
      ext.EventSink(*library, IID_IYSFunctionsEventSink));
  ASSERT_NE(sink, nullptr);
  for (int32_t past : {4, 5, 1 << 20, -1}) {
    YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
    {
      ydhost::ModuleScope scope(*host, library->module);
      sink->Execute(past, table.GetData());
    }
    EXPECT_EQ(table.GetResult().GetType(), YDFC::ExtensionSupport::kArgUntyped) << past;
  }
  // The last entry still runs.
  YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
  {
    ydhost::ModuleScope scope(*host, library->module);
    sink->Execute(1, table.GetData());
  }
  EXPECT_NE(table.GetResult().GetType(), YDFC::ExtensionSupport::kArgUntyped);
}

TEST_F(DatamarkObjectTest, TheFirstLiveLinkOfKind37NamesTheTaggedObject) {
  for (const char* line :
       {kTool, "tool-hover 100 100", "tool-click 100 100", "tool-hover 106 108", "tool-click 106 108",
        "tool-complete as label", "rect ghost 0 0 1 1", "rect hall 0 3000 3000 5000", "link label 12 room",
        "link label 37 ghost", "link label 37 hall"})
    Session(line);
  KDObjectHandle label = Labelled("label");
  EXPECT_EQ(TaggedOf(label), Labelled("ghost"));
  YDFC::YDObjects::YDObject::DeleteObject(Labelled("ghost"), false);
  EXPECT_EQ(TaggedOf(label), Labelled("hall"));
}

// The location in the tag's own space goes through the tag's whole
// transform: a tag tilted up about its X axis sees the room's centre, in
// front of it in plan, above its own origin.
TEST_F(DatamarkObjectTest, ATiltedTagSeesItsObjectThroughItsWholeMatrix) {
  KDObjectHandle tag = TagTheRoom();
  CObjDatamark d(tag);
  YDPoint3D world;
  ASSERT_EQ(d.GetAssociatedObject(&world, false, false), Labelled("room"));
  EXPECT_DOUBLE_EQ(world.x, 2000);
  EXPECT_DOUBLE_EQ(world.y, 1250);
  host->Doc().Find(ydhost::Document::IdOf(tag))->matrix = TransformMatrix{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0}}};
  YDPoint3D own;
  ASSERT_EQ(d.GetAssociatedObject(&own, true, false), Labelled("room"));
  EXPECT_NEAR(own.x, -4000, 1e-9);
  EXPECT_NEAR(own.y, world.z, 1e-9);
  EXPECT_NEAR(own.z, 1750, 1e-9);
}

TEST_F(DatamarkObjectTest, LostObjectsLeaveAnUnassociatedTag) {
  KDObjectHandle tag = TagTheRoom();
  // A component that is gone: no component, but the linked object stays.
  CObjDatamark d(tag);
  d.SetComponentID(42);
  EXPECT_EQ(d.GetAssociatedObject(nullptr, false, true), nullptr);
  EXPECT_EQ(d.GetAssociatedObject(nullptr, false, false), Labelled("room"));
  // The tagged object deleted: the link dangles, the tag keeps its leader.
  YDFC::YDObjects::YDObject::DeleteObject(Labelled("room"), false);
  EXPECT_EQ(TaggedOf(tag), nullptr);
  Regenerate(tag);
  EXPECT_DOUBLE_EQ(Point(tag, 1).position.x, -4000);
  EXPECT_DOUBLE_EQ(Point(tag, 1).position.y, -1750);
  EXPECT_DOUBLE_EQ(d.GetParamReal("__RefOffsetX"), 0);
  EXPECT_EQ(d.GetParamLong("__Version"), 2400);
}

// Select similar: one criterion, answered for data tags only; a tag
// without a plug-in style leaves the key text as it was.
TEST_F(DatamarkObjectTest, SelectSimilarHasOneCriterionAndAnswersForTagsOnly) {
  KDObjectHandle tag = TagTheRoom();
  std::unique_ptr<Yardlow::Extension::IEventSink> sink(
      Datamark::CreateDatamarkProvider(Yardlow::Extension::IID_ISelectSimilarProvider, nullptr));
  auto* similar = dynamic_cast<Yardlow::Extension::ISelectSimilarProvider*>(sink.get());
  ASSERT_NE(similar, nullptr);
  EXPECT_EQ(similar->GetCriterionCount(), 1);
  TXString key("kept");
  EXPECT_EQ(similar->GetSimilarityKey(tag, key), 0);
  EXPECT_EQ(key, TXString("kept"));
  EXPECT_EQ(similar->GetSimilarityKey(Labelled("room"), key), 1);
  // A tag of a plug-in style: the style's name.
  Session("plugin-style \"Data Tag\" \"Room Names\"");
  for (const char* line : {kTool, "tool-mode 2 2", "tool-hover 6000 1000", "tool-click 6000 1000",
                           "tool-hover 2000 1250", "tool-click 2000 1250", "tool-complete as styled", "tool-end"})
    Session(line);
  ASSERT_GT(YDFC::YDObjects::YDParametricObj(Labelled("styled")).GetPluginStyleIndex(), 0);
  EXPECT_EQ(similar->GetSimilarityKey(Labelled("styled"), key), 0);
  EXPECT_EQ(Utf8(key), "Room Names");
}

// An aligned tag with a tagged object in plan keeps its shoulder: both
// shoulder operations answer 1 and nothing moves; otherwise the shoulder
// end is read and set.
TEST_F(DatamarkObjectTest, AnAlignedTagInPlanKeepsItsShoulderFromAlignCommands) {
  KDObjectHandle tag = TagTheRoom();
  ASSERT_NE(tag, nullptr);
  std::unique_ptr<Yardlow::Extension::IEventSink> sink(
      Datamark::CreateDatamarkProvider(Yardlow::Extension::IID_ILeaderLineProvider, nullptr));
  auto* leader = dynamic_cast<Yardlow::Extension::ILeaderLineProvider*>(sink.get());
  ASSERT_NE(leader, nullptr);
  Datamark::Data::CObjDatamark d(tag);
  d.SetParamBool("Use Leader", true);
  const double length = d.GetParamReal("Shoulder Length");
  const struct {
    bool align;
    int32_t answer;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    d.SetParamBool("Align to Walls", c.align);
    WorldPt end{};
    EXPECT_EQ(leader->GetLabelPoint(tag, end), c.answer) << c.align;
    EXPECT_EQ(leader->SetLabelPoint(tag, WorldPt{9000, 9000}), c.answer) << c.align;
    if (c.align) EXPECT_DOUBLE_EQ(d.GetParamReal("Shoulder Length"), length);
  }
}

// On a working plane tilted 30 degrees about X the shoulder set by an align
// command is measured in the plane: a point 50 up the slope in plan lies
// 50 cos 30 from the origin in the plane.
TEST_F(DatamarkObjectTest, TheShoulderSetOnATiltedPlaneStaysInThePlane) {
  KDObjectHandle tag = TagTheRoom();
  ASSERT_NE(tag, nullptr);
  std::unique_ptr<Yardlow::Extension::IEventSink> sink(
      Datamark::CreateDatamarkProvider(Yardlow::Extension::IID_ILeaderLineProvider, nullptr));
  auto* leader = dynamic_cast<Yardlow::Extension::ILeaderLineProvider*>(sink.get());
  ASSERT_NE(leader, nullptr);
  Datamark::Data::CObjDatamark d(tag);
  d.SetParamBool("Use Leader", true);
  d.SetParamBool("Align to Walls", false);
  d.SetParamString("Horizontal Position", "Right");
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  const TransformMatrix planeMatrix{{{1, 0, 0}, {0, c, s}, {0, -s, c}, {100, 100, 0}}};
  Datamark::Data::SetMatrixOf(tag, YDFC::Math::YDTransformMatrix(planeMatrix));
  const double scale = Datamark::Data::GetTagDrawingScale(tag);
  // Straight up the plane's slope in plan: 50 in the drawing, 50 cos 30 in
  // the plane; the shoulder turns to the plane's Y axis.
  WorldPt up;
  up.x = 100;
  up.y = 150;
  int32_t answer = -1;
  OnWorkingPlane(tag, planeMatrix, [&] { answer = leader->SetLabelPoint(tag, up); });
  const auto m = Datamark::Data::MatrixOf(tag);
  EXPECT_EQ(answer, 0);
  EXPECT_NEAR(d.GetParamReal("Shoulder Length") * scale, 50 * c, 1e-9);
  // The shoulder points up the slope, the tag's X axis along it in plan.
  EXPECT_NEAR(m.GetUVector().x, 0, 1e-12);
  EXPECT_GT(m.GetUVector().y, 0.8);
  EXPECT_NEAR(m.GetOffset().x, 100, 1e-9);
  EXPECT_NEAR(m.GetOffset().y, 100, 1e-9);
}

}  // namespace
