// Tag labels through the host: a label placed by its tool on a pipe shows
// the pipe's calculated flow, draws its leader where its offsets put it,
// follows the pipe, is kept and dropped with undo, is tied to another object
// by its anchor handle; the field assignments' record and its translation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "ForeignUnits.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "TXResourceString.h"
#include "data/ShapePaneWidgets.h"
#include "data/TagLabelData.h"
#include "taglabel/ExtTagLabelObj.h"
#include "ui/DlgTagLabelEdit.h"
#include "ydhost/UI.h"
#include "ydhost/Session.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Meshes.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/UIToolState.h"

namespace {

using namespace Irrigation;
using Data::CDataParamAssociation;
using YDFC::Tools::YDDataSerializerSimple;
using YDFC::YDObjects::YDParametricObj;
using Path = YDDataSerializerSimple::Path;

class TagLabelTest : public SprinklerTest {
 protected:
  // The flows the labels show are the tests' own: a calculation stays
  // running, so regenerating a pipe keeps them.
  void SetUp() override {
    SprinklerTest::SetUp();
    HoldCalculations();
  }
  ydhost::ToolSession& Tool() { return ydhost::Extensions::Of(*host).Tool(); }
  ydhost::Document& Doc() { return host->Doc(); }

  // A temporary line object runs from (x0, y0) to (x1, y1).
  void ExpectLine(KDObjectHandle line, double x0, double y0, double x1, double y1) {
    AsModule([&] {
      YDFC::Math::YDLine2D l;
      YDFC::YDObjects::YDLine2DObj(line).GetLine(l);
      EXPECT_NEAR(l.GetStart().x, x0, 1e-9);
      EXPECT_NEAR(l.GetStart().y, y0, 1e-9);
      EXPECT_NEAR(l.GetEnd().x, x1, 1e-9);
      EXPECT_NEAR(l.GetEnd().y, y1, 1e-9);
      return 0;
    });
  }

  KDObjectHandle UseTool(const char16_t* tool, const std::vector<std::pair<double, double>>& clicks) {
    EXPECT_TRUE(Tool().Begin(std::u16string(tool)));
    for (auto [x, y] : clicks) Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  }

  // A tag symbol "FlowTag": a text "#1#" and a fixed text, whose field 1 of
  // a pipe is its "Calc Flow".
  // Field 1 of the label shows a field of the tagged object's record of
  // that format (as the module, inside its scope).
  static void ShowRecordField(KDObjectHandle label, const char* format, const char* field) {
    CDataParamAssociation fields(label);
    CDataParamAssociation::SEntry e;
    e.valueType = CDataParamAssociation::kAssocObjRecFld;
    e.recordName = TXString(format);
    e.paramName = TXString(field);
    fields.GetFields()[1] = e;
    fields.Save();
  }
  KDObjectHandle MakeDesign(const char* field = "Calc Flow") {
    return AsModule([&] {
      KDObjectHandle d = gSDK->CreateSymbolDefinition(TXString("FlowTag"));
      YDFC::YDObjects::YDTextBlockObj placeholder(TXString("#1#"), YDFC::Math::YDPoint2D(100, 0));
      gSDK->AddObjectToContainer(placeholder.GetHandle(), d);
      YDFC::YDObjects::YDTextBlockObj fixed(TXString("Main"), YDFC::Math::YDPoint2D(100, 200));
      gSDK->AddObjectToContainer(fixed.GetHandle(), d);
      CDataParamAssociation design(d);
      CDataParamAssociation::SEntry e;
      e.valueType = CDataParamAssociation::kAssocObjParam;
      e.paramName = TXString(field);
      design.GetDefaults({86, TXString("IrrigationPipe")})[1] = e;
      design.Save();
      return d;
    });
  }

  // The cursor moved over a point: the tool hears of it, then draws.
  void Hover(const WorldPt3& p) {
    ydhost::ToolState::Of(*host).SetCurrentPoint(p);
    Yardlow::Extension::ToolMessage moved(101);
    Tool().Send(moved);
    Tool().Move(p);
  }

  // A content file of the tag symbols' folder (the application's copy of
  // folder 199, or the folder given) holding one symbol definition per name.
  void WriteTagSymbolFile(const char* file, std::initializer_list<const char16_t*> names,
                          std::filesystem::path folder = {}) {
    ydhost::Document library;
    for (const char16_t* name : names) {
      ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, name);
      library.NewObject(ydhost::kLocusNode, def.id);
    }
    if (folder.empty()) folder = ydhost::StandardFolder(*host, 199, false, u"");
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(ydhost::WriteLibraryFile(folder / file, library, error)) << error;
  }
  // The symbol definition a label's profile group places (the group is an
  // instance itself, or holds one); null without one.
  KDObjectHandle DesignOf(KDObjectHandle label) {
    return AsModule([&] {
      KDObjectHandle design = JD_GetCustomObjectProfileGroup(gHostCallBack, label);
      if (design && gSDK->GetObjectType(design) == 15) return gSDK->GetObjectDefinition(design);
      for (KDObjectHandle m = design ? gSDK->GetFirstMemberObject(design) : nullptr; m; m = gSDK->GetNextObject(m))
        if (gSDK->GetObjectType(m) == 15) return gSDK->GetObjectDefinition(m);
      return KDObjectHandle(nullptr);
    });
  }
  std::string NameOf(KDObjectHandle h) {
    return AsModule([&] {
      TXString name;
      if (h) gSDK->GetObjectName(h, name);
      return name.GetStdString();
    });
  }

  // The tool's design pop-up chooses by name (an unknown name chooses nothing).
  void ChooseDesign(const char16_t* design) {
    AsModule([&] {
      gSDK->SetModeBarText(int16_t(YDFC::ExtensionSupport::HostGroupNumber(0)), TXString(design));
      return 0;
    });
  }
  std::string PopupText() {
    return AsModule([&] {
      TXString text;
      gSDK->GetModeBarText(text, int16_t(YDFC::ExtensionSupport::HostGroupNumber(0)));
      return text.GetStdString();
    });
  }

  // The tool's two clicks: on the object at `on`, then the label at `at`.
  KDObjectHandle Tag(WorldPt3 on, WorldPt3 at, const char16_t* design = u"FlowTag") {
    EXPECT_TRUE(Tool().Begin(std::u16string(u"Tag Label Tool")));
    ChooseDesign(design);
    Hover(on);
    Tool().Click(on);
    Hover(at);
    Tool().Click(at);
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  }

  // A pipe with a "FlowTag" label placed above it.
  void LabelOnAPipe(KDObjectHandle& pipe, KDObjectHandle& label) {
    pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
    ASSERT_NE(pipe, nullptr);
    MakeDesign();
    label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
    ASSERT_NE(label, nullptr);
  }

  std::vector<std::string> Texts(KDObjectHandle label) {
    std::vector<std::string> out;
    for (ydhost::ObjectId m : Doc().ListOf(ydhost::Document::IdOf(label), ydhost::ListKind::Members)) {
      const ydhost::Object* o = Doc().Find(m);
      if (o && o->text) out.push_back(ydhost::ToUtf8(o->text->chars));
    }
    return out;
  }
  // The members of a label of one host type.
  std::vector<const ydhost::Object*> Members(KDObjectHandle label, int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId m : Doc().ListOf(ydhost::Document::IdOf(label), ydhost::ListKind::Members))
      if (const ydhost::Object* o = Doc().Find(m); o && o->type == type) out.push_back(o);
    return out;
  }
  YDFC::Math::YDPoint3D Anchor(KDObjectHandle h) {
    return AsModule([&] { return Data::CObjTagLabelAssoc(h).GetAnchorPoint(); });
  }
  KDObjectHandle Tagged(KDObjectHandle label) {
    return AsModule([&] { return Data::CDatamarkLabel(label).GetTaggedObject(nullptr, false); });
  }
  double Param(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamReal(TXString(name)); });
  }
  void SetParam(KDObjectHandle h, const char* name, const char* value) {
    AsModule([&] {
      YDParametricObj(h).SetParamString(TXString(name), TXString(value));
      return 0;
    });
    ydhost::Extensions::Of(*host).Recalculate(h);
  }
};

TEST_F(TagLabelTest, LabelOnAPipeShowsItsFlowAndFollowsIt) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_NE(pipe, nullptr);
  MakeDesign();
  SetParam(pipe, "Calc Flow", "30");
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(Tagged(label), pipe);
  // The anchor is the pipe's insertion point: the offset is the first click
  // from there; the leader is as long as the two clicks apart.
  const YDFC::Math::YDPoint3D anchor = Anchor(pipe);
  EXPECT_NEAR(Param(label, "AssociationOffX"), 4000 - anchor.x, 1e-9);
  EXPECT_NEAR(Param(label, "AssociationOffY"), 0 - anchor.y, 1e-9);
  EXPECT_NEAR(Param(label, "Leader Length"), 3000, 1e-9);
  // The texts: the flow in the user's units with the unit, and the fixed text.
  std::vector<std::string> texts = Texts(label);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("30"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0], "30") << "the flow carries its unit";
  EXPECT_EQ(texts[1], "Main");
  // The leader end straight below (-90 degrees) makes a right label: the
  // design's texts keep their places right of the origin.
  auto placed = Members(label, ydhost::kTextNode);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_NEAR(placed[0]->location.x, 100, 1e-9);
  // The leader runs in the label's frame from its origin to the leader end
  // (4000, 0) seen from the label at (4000, 3000): straight down.
  auto lines = Members(label, ydhost::kLineNode);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0]->verts.size(), 2u);
  EXPECT_NEAR(lines[0]->verts[0].pt.x, 0, 1e-9);
  EXPECT_NEAR(lines[0]->verts[0].pt.y, 0, 1e-9);
  EXPECT_NEAR(lines[0]->verts[1].pt.x, 0, 1e-9);
  EXPECT_NEAR(lines[0]->verts[1].pt.y, -3000, 1e-9);

  // A new calculation reaches the label's text.
  SetParam(pipe, "Calc Flow", "45");
  texts = Texts(label);
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts[0].find("45"), std::string::npos) << texts[0];

  // The pipe moved 1000 up: the leader end moves with its anchor, the label
  // stays.
  const double before = Anchor(pipe).y;
  AsModule([&] {
    YDFC::YDObjects::YDObject(pipe).MoveObject(0, 1000);
    return 0;
  });
  ydhost::Extensions::Of(*host).Recalculate(pipe);
  const double after = Anchor(pipe).y;
  EXPECT_GT(after, before);
  lines = Members(label, ydhost::kLineNode);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->verts[1].pt.y, after - 3000, 1e-9);
}

TEST_F(TagLabelTest, AssociationIsKeptAndDroppedWithUndo) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  const size_t depth = Doc().UndoDepth();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(Doc().UndoDepth(), depth + 1);
  EXPECT_EQ(AsModule([&] { return gSDK->GetAssociationCount(pipe); }), 1);
  ASSERT_TRUE(Doc().Undo());
  // The label is gone and the pipe holds no association to it any more.
  EXPECT_EQ(AsModule([&] { return gSDK->GetAssociationCount(pipe); }), 0);
}

TEST_F(TagLabelTest, WithoutADesignTheToolPlacesNothing) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  const size_t before = Doc().Size();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0}, u"NoSuchDesign");
  EXPECT_EQ(label, nullptr);
  EXPECT_EQ(Doc().Size(), before);
  EXPECT_EQ(AsModule([&] { return gSDK->GetAssociationCount(pipe); }), 0);
}

// The host's request: a pair held once, a label never tied to itself, and
// unknown operations refused.
TEST_F(TagLabelTest, AssociationRequestChecksItsArguments) {
  KDObjectHandle a = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}});
  KDObjectHandle b = UseTool(u"IrrigationPipeTool", {{0, 5000}, {1000, 5000}});
  AsModule([&] {
    Data::AddTagLabelAssociation(a, b);
    Data::AddTagLabelAssociation(a, b);
    EXPECT_EQ(gSDK->GetAssociationCount(a), 1);
    EXPECT_EQ(gSDK->GetAssociationCount(b), 1);
    int16_t kind = 0, value = 0;
    EXPECT_EQ(gSDK->GetAssociation(a, 0, kind, value), b);
    EXPECT_EQ(kind, 17);
    EXPECT_EQ(gSDK->GetAssociation(b, 0, kind, value), a);
    EXPECT_EQ(kind, 6);
    EXPECT_EQ(gSDK->GetAssociation(b, 1, kind, value), nullptr);
    Data::AddTagLabelAssociation(a, a);
    EXPECT_EQ(gSDK->GetAssociationCount(a), 1);
    Data::RemoveTagLabelAssociation(a, b);
    EXPECT_EQ(gSDK->GetAssociationCount(a), 0);
    EXPECT_EQ(gSDK->GetAssociationCount(b), 0);
    return 0;
  });
}

// Leaders of each type, in the label's frame: the leader end at (3000, -4000)
// from the label, d = 5000.
TEST_F(TagLabelTest, ArcAndBezierLeaders) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{3000, 0, 0}, WorldPt3{0, 4000, 0});
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(Tagged(label), pipe);
  // The leader end to the right (-53 degrees) makes a left label: the texts
  // stand mirrored left of the origin, running towards it.
  auto placed = Members(label, ydhost::kTextNode);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_NEAR(placed[0]->location.x, -100, 1e-9);
  EXPECT_NEAR(placed[1]->location.y, 200, 1e-9);
  // Mirrored by the host's text transformation, they still read from left
  // to right, now ending at their points.
  for (const ydhost::Object* t : placed) {
    EXPECT_NEAR(t->text->angle, 0, 1e-9);
    EXPECT_EQ(t->text->justification, 3);
  }
  // A radius below the chord is raised to it.
  SetParam(label, "Leader Radius", "1000");
  SetParam(label, "Leader Type", "Arc");
  EXPECT_NEAR(Param(label, "Leader Radius"), 5000, 1e-9);
  auto arcs = Members(label, ydhost::kArcNode);
  ASSERT_EQ(arcs.size(), 1u);
  // A circle of radius 5000 through (0, 0) and (3000, -4000).
  const ydhost::Object* arc = arcs[0];
  const double cx = (arc->box.left + arc->box.right) / 2, cy = (arc->box.top + arc->box.bottom) / 2;
  EXPECT_NEAR(std::hypot(cx, cy), 5000, 1e-6);
  EXPECT_NEAR(std::hypot(3000 - cx, -4000 - cy), 5000, 1e-6);

  SetParam(label, "Leader Type", "Bezier");
  // The first regeneration replaces the -1 factors and the zero offsets.
  EXPECT_NEAR(Param(label, "BezierLenFactor1"), 0.25, 1e-12);
  EXPECT_NEAR(Param(label, "BezierLenFactor2"), 0.75, 1e-12);
  EXPECT_NEAR(Param(label, "BezierOffset1"), 1250, 1e-9);
  EXPECT_NEAR(Param(label, "BezierOffset2"), -1250, 1e-9);
  // Its control points: u = (0.6, -0.8), n = (-0.8, -0.6);
  // Q1 = u 1250 + n 1250 = (-250, -1750).
  const std::vector<ydhost::ControlPoint>* found = ydhost::ControlPoints(*host, ydhost::Document::IdOf(label));
  ASSERT_NE(found, nullptr);
  const std::vector<ydhost::ControlPoint>& points = *found;
  ASSERT_EQ(points.size(), 5u);
  EXPECT_NEAR(points[3].position.x, -250, 1e-9);
  EXPECT_NEAR(points[3].position.y, -1750, 1e-9);
  EXPECT_EQ(points[3].clientID, 4);
  // Q2 = u 3750 + n (-1250) = (3250, -2250).
  EXPECT_NEAR(points[4].position.x, 3250, 1e-9);
  EXPECT_NEAR(points[4].position.y, -2250, 1e-9);
  EXPECT_EQ(Members(label, ydhost::kArcNode).size(), 0u);
  // Its full length is kept; a shorter custom length keeps the curve up to
  // that distance from the label, ending on the curve.
  const double full = Param(label, "Leader Length");
  ASSERT_GT(full, 5000);
  AsModule([&] {
    YDParametricObj(label).SetParamBool(TXString("Custom Leader Length"), true);
    YDParametricObj(label).SetParamReal(TXString("Leader Length"), full / 2);
    return 0;
  });
  ydhost::Extensions::Of(*host).Recalculate(label);
  EXPECT_NEAR(Param(label, "Leader Length"), full / 2, 1e-9) << "the custom length stays";
  std::vector<const ydhost::Object*> leaders = Members(label, ydhost::kPolylineNode);
  for (const ydhost::Object* o : Members(label, ydhost::kPolygonNode)) leaders.push_back(o);
  ASSERT_EQ(leaders.size(), 1u);
  const auto& v = leaders[0]->verts;
  ASSERT_GE(v.size(), 3u);
  double along = 0;
  for (size_t i = 1; i < v.size(); ++i) along += std::hypot(v[i].pt.x - v[i - 1].pt.x, v[i].pt.y - v[i - 1].pt.y);
  EXPECT_NEAR(along, full / 2, 1e-6);
  EXPECT_NEAR(v.front().pt.x, 0, 1e-9);
  EXPECT_NEAR(v.front().pt.y, 0, 1e-9);
  // Halfway along a curve from (0, 0) to (3000, -4000) bowing both ways.
  EXPECT_GT(v.back().pt.x, 500);
  EXPECT_LT(v.back().pt.x, 2500);
  EXPECT_LT(v.back().pt.y, -1000);
}

// The leader carries the label's own end marker: at its end for a line, at
// its beginning for an arc drawn from the leader end towards the label (a
// leader end below the label); a label without an end marker gives none.
TEST_F(TagLabelTest, TheLeaderCarriesTheLabelsEndMarker) {
  UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{3000, 0, 0}, WorldPt3{0, 4000, 0});
  ASSERT_NE(label, nullptr);
  struct Markers {
    bool start = false, end = false;
    int32_t style = 0;
    double size = 0;
  };
  auto leaderMarkers = [&](int16_t type) {
    Markers m;
    std::vector<const ydhost::Object*> leaders = Members(label, type);
    EXPECT_EQ(leaders.size(), 1u);
    if (leaders.size() == 1)
      AsModule([&] {
        gSDK->GetObjectMarkersEx(ydhost::Document::HandleOf(leaders[0]->id), m.start, m.end, m.style, m.size);
        return 0;
      });
    return m;
  };
  AsModule([&] {
    gSDK->SetObjectMarkersEx(label, false, true, 3, 0.125);
    return 0;
  });
  SetParam(label, "Leader Type", "Line");
  Markers line = leaderMarkers(ydhost::kLineNode);
  EXPECT_FALSE(line.start);
  EXPECT_TRUE(line.end);
  EXPECT_EQ(line.style, 3);
  EXPECT_DOUBLE_EQ(line.size, 0.125);
  SetParam(label, "Leader Type", "Arc");
  Markers arc = leaderMarkers(ydhost::kArcNode);
  EXPECT_TRUE(arc.start);
  EXPECT_FALSE(arc.end);
  AsModule([&] {
    gSDK->SetObjectMarkersEx(label, true, false, 3, 0.125);
    return 0;
  });
  SetParam(label, "Leader Type", "Line");
  line = leaderMarkers(ydhost::kLineNode);
  EXPECT_FALSE(line.start || line.end);
}

// Dragging the anchor of a label onto another object ties the label to it.
TEST_F(TagLabelTest, AnchorHandleTiesTheLabelToAnotherObject) {
  KDObjectHandle main = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  KDObjectHandle other = UseTool(u"IrrigationPipeTool", {{0, 8000}, {2000, 8000}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_NE(label, nullptr);
  std::string error;
  // Control point 1 is the anchor (id 2); dropped on the other pipe at (1000, 8000).
  ASSERT_TRUE(ydhost::DragControlPoint(*host, ydhost::Document::IdOf(label), 1, WorldPt3{1000, 8000, 0}, &error))
      << error;
  EXPECT_EQ(Tagged(label), other);
  EXPECT_EQ(AsModule([&] { return gSDK->GetAssociationCount(main); }), 0);
  // The new offset is the drop point from the other pipe's anchor.
  const YDFC::Math::YDPoint3D anchor = Anchor(other);
  EXPECT_NEAR(Param(label, "AssociationOffX"), 1000 - anchor.x, 1e-9);
  EXPECT_NEAR(Param(label, "AssociationOffY"), 8000 - anchor.y, 1e-9);
  // The leader now ends at the drop point, seen from the label at (4000, 3000).
  auto lines = Members(label, ydhost::kLineNode);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->verts[1].pt.x, -3000, 1e-6);
  EXPECT_NEAR(lines[0]->verts[1].pt.y, 5000, 1e-6);

  // Only the anchor is a handle of mode 1.
  const ydhost::ObjectId id = ydhost::Document::IdOf(label);
  auto* handles = dynamic_cast<Yardlow::Extension::IProviderCursorHandles*>(
      ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_IProviderCursorHandles));
  ASSERT_NE(handles, nullptr);
  AsModule([&] {
    for (int32_t handle = 1; handle <= 5; ++handle) {
      Yardlow::Extension::CursorHandleMessage m;
      m.object = label;
      m.clientID = handle;
      EXPECT_EQ(handles->GetHandleMode(m), handle == 2 ? 1 : 0) << handle;
    }
  });
  // The leader line's operations answer "not done" for anything but a label.
  auto* leader = dynamic_cast<Yardlow::Extension::ILeaderLineProvider*>(
      ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_ILeaderLineProvider));
  ASSERT_NE(leader, nullptr);
  AsModule([&] {
    WorldPt p{};
    EXPECT_EQ(leader->SetLabelPoint(label, WorldPt{1, 2}), 0);
    for (KDObjectHandle notALabel : {main, static_cast<KDObjectHandle>(nullptr)}) {
      EXPECT_EQ(leader->SetLabelPoint(notALabel, WorldPt{1, 2}), 1);
      EXPECT_EQ(leader->SetShoulderPoint(notALabel, WorldPt{1, 2}), 1);
      EXPECT_EQ(leader->GetShoulderPoint(notALabel, p), 1);
      EXPECT_EQ(leader->GetLeaderStartPoint(notALabel, p), 1);
    }
  });
}

// The field assignments' record: ascending field numbers at consecutive
// indexes, defaults of keys in key order, gaps end a group, entries with
// number 0 or type 0 dropped, and the translation of its texts.
TEST_F(TagLabelTest, FieldAssignmentRecord) {
  KDObjectHandle holder = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}});
  AsModule([&] {
    CDataParamAssociation a(holder);
    CDataParamAssociation::SEntry e;
    e.customValue = TXString("three");
    a.GetFields()[3] = e;
    e.customValue = TXString("one");
    a.GetFields()[1] = e;
    a.GetDefaults({86, TXString("IrrigationPipe")})[7] = e;
    a.GetDefaults({86, TXString("IrrigationOutlet")})[2] = e;
    a.GetDefaults({86, TXString("IrrigationOutlet")})[1] = e;
    a.GetDefaults({-3, TXString("Negative")})[1] = e;
    a.Save();
    YDDataSerializerSimple data(holder, Data::kTagLabelRecordTag);
    EXPECT_TRUE(data.Load());
    EXPECT_EQ(data.GetInt32(Path{4096, 0}, 0, 0), 1);
    EXPECT_EQ(data.GetInt32(Path{4096, 1}, 0, 0), 3);
    EXPECT_FALSE(data.HasValue(Path{4096, 2}, 0));
    EXPECT_EQ(data.GetText(Path{8192, 0}, 1, TXString()), TXString("IrrigationOutlet"));
    EXPECT_EQ(data.GetInt32(Path{8192, 0}, 2, 0), 1);
    EXPECT_EQ(data.GetInt32(Path{8192, 1}, 2, 0), 2);
    EXPECT_EQ(data.GetText(Path{8192, 2}, 1, TXString()), TXString("IrrigationPipe"));
    EXPECT_FALSE(data.HasValue(Path{8192, 3}, 0)) << "a key of a negative type is not written";
    EXPECT_TRUE(CDataParamAssociation::HasDefaultsFor(holder, {86, TXString("irrigationoutlet")}));
    EXPECT_FALSE(CDataParamAssociation::HasDefaultsFor(holder, {86, TXString("IrrigationValve")}));

    // An older record with a gap after index 1 and a zero-type default.
    YDDataSerializerSimple old(holder, Data::kTagLabelRecordTag);
    old.Clear();
    for (int16_t i : {0, 1, 3}) {
      old.SetInt32(Path{4096, i}, 0, i + 1);
      old.SetText(Path{4096, i}, 4, TXString("v"));
    }
    old.SetInt32(Path{8192, 0}, 0, 0);
    old.SetInt32(Path{8192, 1}, 0, 86);
    old.SetText(Path{8192, 1}, 1, TXString("IrrigationValve"));
    old.SetInt32(Path{8192, 1}, 2, 5);
    old.Save(false);
    CDataParamAssociation read(holder);
    EXPECT_EQ(read.GetFields().size(), 2u);
    EXPECT_EQ(read.GetFields().count(4), 0u);
    EXPECT_EQ(read.GetFields()[2].customValue, TXString("v"));
    EXPECT_EQ(read.AllDefaults().size(), 1u);
    if (!read.AllDefaults().empty())
      EXPECT_EQ(read.AllDefaults().begin()->first.universalName, TXString("IrrigationValve"));
    EXPECT_TRUE(CDataParamAssociation::HasStoredData(holder));
    return 0;
  });
}

}  // namespace

namespace {

// The units service another module registered: the label's values are
// formatted by that service, and the label gives back every reference.
TEST_F(TagLabelTest, ALabelFormatsThroughWhicheverUnitsServiceIsRegistered) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  ForeignUnits units;
  host->AddFactory(IID_IIrrigationUnits, [&units]() -> IYDUnknown* {
    units.AddRef();
    return &units;
  });
  SetParam(pipe, "Calc Flow", "30");
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_NE(label, nullptr);
  std::vector<std::string> texts = Texts(label);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("foreign ", 0), 0u) << texts[0];
  EXPECT_NE(texts[0].find(" 30"), std::string::npos) << texts[0];
  host->RemoveFactory(IID_IIrrigationUnits);
  EXPECT_EQ(units.count, 1);
}

// The units service withheld (its query fails): a label still shows the
// pipe's flow, as the host's text of the number without a unit, and the
// host's program variable 163 is back as it was.
TEST_F(TagLabelTest, WithoutTheUnitsServiceTheFlowIsThePlainNumber) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  host->AddFactory(IID_IIrrigationUnits, []() -> IYDUnknown* { return nullptr; });
  SetParam(pipe, "Calc Flow", "30");
  uint8_t before = 0;
  AsModule([&] {
    uint8_t on = 0;
    gSDK->SetHostVariable(163, &on);
    return 0;
  });
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_NE(label, nullptr);
  std::vector<std::string> texts = Texts(label);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].find_first_not_of("0123456789.,"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("30"), std::string::npos) << texts[0];
  AsModule([&] {
    uint8_t after = 1;
    gSDK->GetHostVariable(163, &after);
    EXPECT_EQ(after, before);
    return 0;
  });
}

}  // namespace

namespace {

class BoolValue final : public Yardlow::Extension::IShapePaneValue {
 public:
  int32_t GetSelectedChoice() override { return -1; }
  bool GetBool() override { return flag; }
  void SetBool(bool value) override { flag = value; }
  void GetText(TXString&) override {}
  void SetText(const TXString&) override {}
  void GetSliderText(TXString&) override {}
  void SetSliderRange(int32_t&, int32_t&, int32_t&) override {}
  void SetSliderText(const TXString&) override {}
  void SetSliderPosition(double) override {}
  bool flag = false;
};

// The attach-tag check box: it shows whether the valve has a label, ticked
// it adds one at the valve's anchor (once, however often it is ticked),
// cleared it deletes the valve's labels and leaves other objects' alone.
TEST_F(TagLabelTest, AttachTagWidgetAddsAndRemovesLabels) {
  KDObjectHandle valve = UseTool(u"IrrigationValveTool", {{5000, 2000}});
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {1000, 0}});
  ASSERT_TRUE(valve && pipe);
  AsModule([&] {
    Data::CShapePaneWidgetAttachTag widget(TXString("Attach Tag"));
    widget.SetIdAndContainer(7, nullptr);
    BoolValue value;
    Yardlow::Extension::ShapePaneWidgetEvent event;
    event.object = valve;
    event.value = &value;
    event.widgetID = 7;
    event.query = true;
    value.flag = true;
    EXPECT_TRUE(widget.OnWidgetEvent(false, event));
    EXPECT_FALSE(value.flag);
    event.query = false;
    value.flag = true;
    widget.OnWidgetEvent(false, event);
    widget.OnWidgetEvent(false, event);
    EXPECT_EQ(gSDK->GetAssociationCount(valve), 1);
    int16_t kind = 0, unused = 0;
    KDObjectHandle label = gSDK->GetAssociation(valve, 0, kind, unused);
    if (!label) return 1;
    EXPECT_TRUE(YDParametricObj::GetParametricRecordFormat(label, TXString("Tag Label")));
    // At the valve's anchor, its insertion point.
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDObject(label).GetEntityMatrix(m);
    EXPECT_NEAR(m.GetOffset().x, 5000, 1e-9);
    EXPECT_NEAR(m.GetOffset().y, 2000, 1e-9);
    event.query = true;
    value.flag = false;
    widget.OnWidgetEvent(false, event);
    EXPECT_TRUE(value.flag);
    // Another object's label stays when the valve's go.
    KDObjectHandle pipeLabel = Data::CShapePaneWidgetAttachTag::AttachNewTag(pipe);
    EXPECT_NE(pipeLabel, nullptr);
    event.query = false;
    value.flag = false;
    widget.OnWidgetEvent(false, event);
    EXPECT_FALSE(Data::CShapePaneWidgetAttachTag::HasAttachedTag(valve));
    EXPECT_TRUE(Data::CShapePaneWidgetAttachTag::HasAttachedTag(pipe));
    // Another widget's event is not this one's.
    event.widgetID = 8;
    EXPECT_FALSE(widget.OnWidgetEvent(false, event));
    return 0;
  });
}


// The document keeps, per kind of tagged object, the last label's settings:
// a label placed on a pipe writes its side, leader, shoulder offset and
// symbol into the pipe kind's format; a label attached to another pipe then
// starts from them (placed at that pipe's anchor plus the shoulder offset,
// with the same symbol and field assignments).
TEST_F(TagLabelTest, TheDocumentsFormatCarriesSettingsToTheNextLabel) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{0, 20000}, {10000, 20000}});
  ASSERT_TRUE(first && second);
  MakeDesign();
  SetParam(second, "Calc Flow", "12");
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_NE(label, nullptr);
  SetParam(label, "Leader Type", "Arc");
  SetParam(label, "Horizontal Position", "Left");
  const YDFC::Math::YDPoint3D anchor = Anchor(first);
  AsModule([&] {
    KDObjectHandle f = gSDK->GetNamedObject(TXString("__HRX_Document_TagLabel_FormatIrrigationPipe"));
    ASSERT_NE(f, nullptr);
    YDFC::YDObjects::YDRecordFormatObj format(f, 1);
    // Sixteen fields, the format-only ones before the last.
    ASSERT_EQ(format.GetFieldCount(), 16);
    const char* names[] = {"Horizontal Position", "Leader Type", "Custom Leader Length", "Leader Length",
                           "Leader Radius", "AssociationOffX", "AssociationOffY", "BezierLenFactor1",
                           "BezierLenFactor2", "BezierOffset1", "BezierOffset2", "ShoulderOffX", "ShoulderOffY",
                           "IsForUpdate", "SymbolName", "AssociationOffZ"};
    for (int64_t i = 0; i < 16; ++i) EXPECT_EQ(format.GetFieldName(i).GetStdString(), names[i]);
    EXPECT_EQ(format.GetFieldString(TXString("Leader Type")).GetStdString(), "Arc");
    EXPECT_EQ(format.GetFieldString(TXString("Horizontal Position")).GetStdString(), "Left");
    EXPECT_NEAR(format.GetFieldReal(TXString("Leader Length")), YDParametricObj(label).GetParamReal(TXString("Leader Length")),
                1e-6);
    EXPECT_NEAR(format.GetFieldReal(TXString("AssociationOffX")), 4000 - anchor.x, 1e-6);
    // The label's origin seen from the anchor.
    EXPECT_NEAR(format.GetFieldReal(TXString("ShoulderOffX")), 4000 - anchor.x, 1e-6);
    EXPECT_NEAR(format.GetFieldReal(TXString("ShoulderOffY")), 3000 - anchor.y, 1e-6);
    EXPECT_EQ(format.GetFieldTextValue(TXString("SymbolName")).GetStdString(), "FlowTag");
    EXPECT_TRUE(format.GetFieldBool(TXString("IsForUpdate")));
  });
  KDObjectHandle next = AsModule([&] { return Data::CShapePaneWidgetAttachTag::AttachNewTag(second); });
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Tagged(next), second);
  const YDFC::Math::YDPoint3D secondAnchor = Anchor(second);
  AsModule([&] {
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDObject(next).GetEntityMatrix(m);
    EXPECT_NEAR(m.GetOffset().x, secondAnchor.x + 4000 - anchor.x, 1e-6);
    EXPECT_NEAR(m.GetOffset().y, secondAnchor.y + 3000 - anchor.y, 1e-6);
    YDParametricObj p(next);
    EXPECT_EQ(p.GetParamString(TXString("Leader Type")).GetStdString(), "Arc");
    EXPECT_EQ(p.GetParamString(TXString("Horizontal Position")).GetStdString(), "Left");
    EXPECT_NEAR(p.GetParamReal(TXString("AssociationOffX")), 4000 - anchor.x, 1e-6);
    return 0;
  });
  // The symbol and its field assignment came along: the second pipe's flow.
  const std::vector<std::string> texts = Texts(next);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("12"), std::string::npos) << texts[0];
  // Another kind has a format of its own, with the defaults.
  KDObjectHandle valve = UseTool(u"IrrigationValveTool", {{5000, 9000}});
  ASSERT_NE(valve, nullptr);
  KDObjectHandle onValve = AsModule([&] { return Data::CShapePaneWidgetAttachTag::AttachNewTag(valve); });
  ASSERT_NE(onValve, nullptr);
  AsModule([&] {
    EXPECT_EQ(YDParametricObj(onValve).GetParamString(TXString("Leader Type")).GetStdString(), "Line");
    EXPECT_NE(gSDK->GetNamedObject(TXString("__HRX_Document_TagLabel_FormatIrrigationValve")), nullptr);
    return 0;
  });
}

// A field assigned to a record field of the tagged object shows that
// field's text, and a field written to a record of the label gets the value.
TEST_F(TagLabelTest, RecordFieldValuesAndTheirCopyIntoTheLabel) {
  KDObjectHandle pipe = nullptr, label = nullptr;
  ASSERT_NO_FATAL_FAILURE(LabelOnAPipe(pipe, label));
  AsModule([&] {
    YDFC::YDObjects::YDRecordFormatObj notes(TXString("Site Notes"), 1);
    notes.AddFieldText(TXString("Zone"), TXString(""));
    YDFC::YDObjects::YDRecordFormatObj copy(TXString("Label Copy"), 1);
    copy.AddFieldText(TXString("Value"), TXString(""));
    YDFC::YDObjects::YDRecordObj onPipe(notes.GetHandle(), pipe, true, 1);
    onPipe.SetFieldString(TXString("Zone"), TXString("North bed"));
    YDFC::YDObjects::YDRecordObj onLabel(copy.GetHandle(), label, true, 1);
    CDataParamAssociation fields(label);
    CDataParamAssociation::SEntry e;
    e.valueType = CDataParamAssociation::kAssocObjRecFld;
    e.recordName = TXString("site notes");  // names ignore case
    e.paramName = TXString("Zone");
    e.writeToRecord = true;
    e.writeRecordName = TXString("Label Copy");
    e.writeFieldName = TXString("Value");
    fields.GetFields()[1] = e;
    fields.Save();
    return 0;
  });
  ydhost::Extensions::Of(*host).Recalculate(label);
  const std::vector<std::string> texts = Texts(label);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "North bed");
  AsModule([&] {
    KDObjectHandle own = YDFC::YDObjects::YDRecordObj::FindRecordByFormatName(label, TXString("Label Copy"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(YDFC::YDObjects::YDRecordObj(own, 1).GetFieldString(TXString("Value")).GetStdString(), "North bed");
  });
}


// A record field is read from the first record of the format attached to
// the tagged object; records held by a record of an interface kind are
// searched where that record stands, those held by an ordinary record are
// not.
TEST_F(TagLabelTest, RecordFieldsComeFromTheTaggedObjectsOwnRecords) {
  KDObjectHandle pipe = nullptr, label = nullptr;
  ASSERT_NO_FATAL_FAILURE(LabelOnAPipe(pipe, label));
  auto fieldText = [&](const char* outerFormat) {
    AsModule([&] {
      YDFC::YDObjects::YDRecordFormatObj outer(TXString(outerFormat), 1);
      outer.AddFieldText(TXString("Name"), TXString(""));
      YDFC::YDObjects::YDRecordFormatObj inner(TXString("Pset_SiteZone"), 1);
      inner.AddFieldText(TXString("Zone"), TXString(""));
      YDFC::YDObjects::YDRecordObj held(outer.GetHandle(), pipe, true, 1);
      YDFC::YDObjects::YDRecordObj zone(inner.GetHandle(), held.GetHandle(), true, 1);
      zone.SetFieldString(TXString("Zone"), TXString(outerFormat));
      ShowRecordField(label, "Pset_SiteZone", "Zone");
      return 0;
    });
    ydhost::Extensions::Of(*host).Recalculate(label);
    const std::vector<std::string> texts = Texts(label);
    return texts.empty() ? std::string("(none)") : texts[0];
  };
  EXPECT_EQ(fieldText("Site Notes"), "");
  EXPECT_EQ(fieldText("IfcPipeSegment"), "IfcPipeSegment");
  // A record of the format attached to the object itself after the
  // interface record: the walk met the interface record's hit first, and
  // that ended the search.
  AsModule([&] {
    YDFC::YDObjects::YDRecordFormatObj inner(TXString("Pset_SiteZone"), 1);
    YDFC::YDObjects::YDRecordObj zone(inner.GetHandle(), pipe, true, 1);
    zone.SetFieldString(TXString("Zone"), TXString("North"));
    return 0;
  });
  ydhost::Extensions::Of(*host).Recalculate(label);
  const std::vector<std::string> texts = Texts(label);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "IfcPipeSegment");
}

// The edit dialog's record fields: the records held by a record of an
// interface kind are offered after it, those held by an ordinary record are
// not.
TEST_F(TagLabelTest, TheEditDialogOffersTheRecordsInsideInterfaceRecords) {
  KDObjectHandle pipe = nullptr, label = nullptr;
  ASSERT_NO_FATAL_FAILURE(LabelOnAPipe(pipe, label));
  AsModule([&] {
    auto nest = [&](const char* outerFormat, const char* innerFormat) {
      YDFC::YDObjects::YDRecordFormatObj outer(TXString(outerFormat), 1);
      outer.AddFieldText(TXString("Name"), TXString(""));
      YDFC::YDObjects::YDRecordFormatObj inner(TXString(innerFormat), 1);
      inner.AddFieldText(TXString("Zone"), TXString(""));
      YDFC::YDObjects::YDRecordObj held(outer.GetHandle(), pipe, true, 1);
      YDFC::YDObjects::YDRecordObj(inner.GetHandle(), held.GetHandle(), true, 1);
    };
    nest("Site Notes", "Pset_Hidden");
    nest("IfcPipeSegment", "Pset_SiteZone");
    return 0;
  });
  ydhost::UIModel& model = ydhost::UIModel::Of(*host);
  std::vector<std::string> items;
  ydhost::UIDialogScript script;
  script.match = "TagLabelEdit";
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("lbselect 8 0; select 13 1", script.steps, &error)) << error;
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    for (const auto& c : model.Control(d.id, 15)->choices) items.push_back(ydhost::ToUtf8(c));
  };
  script.steps.push_back(std::move(look));
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", script.steps, &error)) << error;
  model.QueueScript(std::move(script));
  AsModule([&] {
    EXPECT_FALSE(Irrigation::UI::EditTagLabel(label));
    return 0;
  });
  auto at = [&](const std::string& item) { return std::find(items.begin(), items.end(), item) - items.begin(); };
  const auto n = ptrdiff_t(items.size());
  ASSERT_LT(at("IfcPipeSegment"), n);
  ASSERT_LT(at("Pset_SiteZone"), n);
  EXPECT_GT(at("Pset_SiteZone"), at("IfcPipeSegment"));
  EXPECT_EQ(items[size_t(at("Pset_SiteZone")) + 1], "   Zone");
  EXPECT_LT(at("Site Notes"), n);
  EXPECT_EQ(at("Pset_Hidden"), n);
}

// Records nested inside interface records, as a document may hold them to
// any depth: the list goes eight levels below the object's own records.
TEST_F(TagLabelTest, TheEditDialogsRecordNestingIsBounded) {
  KDObjectHandle pipe = nullptr, label = nullptr;
  ASSERT_NO_FATAL_FAILURE(LabelOnAPipe(pipe, label));
  AsModule([&] {
    KDObjectHandle holder = pipe;
    for (int level = 0; level < 12; ++level) {
      YDFC::YDObjects::YDRecordFormatObj format(TXString(("IfcLevel" + std::to_string(level)).c_str()), 1);
      format.AddFieldText(TXString("Name"), TXString(""));
      holder = YDFC::YDObjects::YDRecordObj(format.GetHandle(), holder, true, 1).GetHandle();
    }
    return 0;
  });
  ydhost::UIModel& model = ydhost::UIModel::Of(*host);
  std::vector<std::string> items;
  ydhost::UIDialogScript script;
  script.match = "TagLabelEdit";
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("lbselect 8 0; select 13 1", script.steps, &error)) << error;
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    for (const auto& c : model.Control(d.id, 15)->choices) items.push_back(ydhost::ToUtf8(c));
  };
  script.steps.push_back(std::move(look));
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", script.steps, &error)) << error;
  model.QueueScript(std::move(script));
  AsModule([&] {
    EXPECT_FALSE(Irrigation::UI::EditTagLabel(label));
    return 0;
  });
  const auto listed = [&](int level) {
    return std::find(items.begin(), items.end(), "IfcLevel" + std::to_string(level)) != items.end();
  };
  for (int level = 0; level <= 8; ++level) EXPECT_TRUE(listed(level)) << level;
  EXPECT_FALSE(listed(9));
}

// A field's record is searched no more than eight levels of interface
// records below the object's own records.
TEST_F(TagLabelTest, TheRecordSearchGoesEightLevelsDeep) {
  KDObjectHandle pipe = nullptr, label = nullptr;
  ASSERT_NO_FATAL_FAILURE(LabelOnAPipe(pipe, label));
  std::vector<KDObjectHandle> levels;
  KDObjectHandle deep = nullptr;
  AsModule([&] {
    YDFC::YDObjects::YDRecordFormatObj format(TXString("Pset_Deep"), 1);
    format.AddFieldText(TXString("Zone"), TXString(""));
    deep = format.GetHandle();
    KDObjectHandle holder = pipe;
    for (int level = 0; level < 12; ++level) {
      YDFC::YDObjects::YDRecordFormatObj format(TXString(("IfcLevel" + std::to_string(level)).c_str()), 1);
      format.AddFieldText(TXString("Name"), TXString(""));
      holder = YDFC::YDObjects::YDRecordObj(format.GetHandle(), holder, true, 1).GetHandle();
      levels.push_back(holder);
    }
    ShowRecordField(label, "Pset_Deep", "Zone");
    return 0;
  });
  auto hold = [&](int level, const char* value) {
    AsModule([&] {
      YDFC::YDObjects::YDRecordObj(deep, levels[size_t(level)], true, 1)
          .SetFieldString(TXString("Zone"), TXString(value));
      return 0;
    });
    ydhost::Extensions::Of(*host).Recalculate(label);
    const std::vector<std::string> texts = Texts(label);
    return texts.empty() ? std::string("(none)") : texts[0];
  };
  // Held by the ninth interface record: nine levels down, past the bound.
  EXPECT_EQ(hold(8, "nine down"), "");
  EXPECT_EQ(hold(7, "eight down"), "eight down");
}

// Record fields of lengths, areas and volumes read as the document shows
// such values, in its units; an angle as dimension text; other fields as
// their own text.
TEST_F(TagLabelTest, RecordFieldsOfMeasuresShowInTheDocumentsUnits) {
  KDObjectHandle pipe = nullptr, label = nullptr;
  ASSERT_NO_FATAL_FAILURE(LabelOnAPipe(pipe, label));
  struct Case {
    const char* field;
    bool withUnit;  // the entry's format flag
    std::string expected;
  };
  std::vector<Case> cases;
  AsModule([&] {
    YDFC::YDObjects::YDRecordFormatObj site(TXString("Site Measures"), 1);
    site.AddFieldCoordDisp(TXString("Depth"), 0);
    site.AddFieldArea(TXString("Bed"), 0);
    site.AddFieldVolume(TXString("Soil"), 0);
    site.AddFieldAngle(TXString("Slope"), 0);
    site.AddFieldReal(TXString("Ratio"), 0);
    YDFC::YDObjects::YDRecordObj onPipe(site.GetHandle(), pipe, true, 1);
    onPipe.SetFieldReal(TXString("Depth"), 457.2);
    onPipe.SetFieldReal(TXString("Bed"), 2.5e6);
    onPipe.SetFieldReal(TXString("Soil"), 3.75e9);
    onPipe.SetFieldReal(TXString("Slope"), 12.5);
    onPipe.SetFieldReal(TXString("Ratio"), 0.5);
    using YDFC::Tools::YDStringConv;
    // The host's texts with or without the unit mark (its switch 163).
    auto shown = [](bool mark, auto text) {
      uint8_t was = 1;
      const uint8_t asked = mark ? 1 : 0;
      gSDK->GetHostVariable(163, &was);
      gSDK->SetHostVariable(163, &asked);
      const std::string t = text().GetStdString();
      gSDK->SetHostVariable(163, &was);
      return t;
    };
    for (bool mark : {true, false}) {
      cases.push_back({"Depth", mark, shown(mark, [] { return YDStringConv(457.2).GetDimensionText(); })});
      cases.push_back({"Bed", mark, shown(mark, [] { return YDStringConv(2.5e6).GetAreaText(false); })});
      cases.push_back({"Soil", mark, shown(mark, [] { return YDStringConv(3.75e9).GetVolumeText(); })});
      // An angle field is the host's angle text, in degrees, whatever the
      // entry's flag.
      cases.push_back({"Slope", mark, YDStringConv(12.5).GetAngleText().GetStdString()});
    }
    cases.push_back({"Ratio", true, onPipe.GetFieldString(TXString("Ratio")).GetStdString()});
    return 0;
  });
  for (const Case& c : cases) {
    AsModule([&] {
      CDataParamAssociation fields(label);
      CDataParamAssociation::SEntry e;
      e.valueType = CDataParamAssociation::kAssocObjRecFld;
      e.recordName = TXString("Site Measures");
      e.paramName = TXString(c.field);
      e.showUnits = c.withUnit;
      fields.GetFields()[1] = e;
      fields.Save();
      return 0;
    });
    ydhost::Extensions::Of(*host).Recalculate(label);
    const std::vector<std::string> texts = Texts(label);
    ASSERT_EQ(texts.size(), 2u) << c.field;
    EXPECT_EQ(texts[0], c.expected) << c.field << " " << c.withUnit;
  }
}

// The edit dialog through the scripted user: the rows of the label's
// symbol, another symbol's #2#, #1# and #10# in number order (the texts
// "##" and "#3" are none), a row's value made a custom text, and the label
// after OK showing it with the new symbol.
TEST_F(TagLabelTest, TheEditDialogSetsTheSymbolAndTheFields) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_NE(pipe, nullptr);
  MakeDesign();
  SetParam(pipe, "Calc Flow", "30");
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_NE(label, nullptr);
  AsModule([&] {
    KDObjectHandle d = gSDK->CreateSymbolDefinition(TXString("ThreeTag"));
    double y = 0;
    for (const char* t : {"#2#", "#1#", "#10#", "##", "#3"}) {
      YDFC::YDObjects::YDTextBlockObj text(TXString(t), YDFC::Math::YDPoint2D(0, y));
      gSDK->AddObjectToContainer(text.GetHandle(), d);
      y += 200;
    }
    return 0;
  });
  ydhost::UIModel& model = ydhost::UIModel::Of(*host);
  std::vector<std::string> before, after;
  std::string symbolItem, firstValue;
  auto rows = [&](ydhost::UIDialog& d, std::vector<std::string>& out) {
    ydhost::UIListBrowser* list = model.List(d.id, 8);
    for (int32_t r = 0; list && list->ValidRow(r); ++r)
      out.push_back(ydhost::ToUtf8(list->Cell(r, 0)->text) + "|" + ydhost::ToUtf8(list->Cell(r, 1)->text) + "|" +
                    ydhost::ToUtf8(list->Cell(r, 2)->text));
  };
  ydhost::UIDialogScript script;
  script.match = "TagLabelEdit";
  auto call = [](std::function<void(ydhost::UIDialog&)> f) {
    ydhost::UIStep step;
    step.verb = "call";
    step.call = std::move(f);
    return step;
  };
  auto parse = [&](const std::string& text) {
    std::vector<ydhost::UIStep> parsed;
    std::string error;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, parsed, &error)) << error;
    for (auto& step : parsed) script.steps.push_back(std::move(step));
  };
  std::vector<std::string> columnHelp;
  int64_t option934 = -1, option1093 = -1;
  script.steps.push_back(call([&](ydhost::UIDialog& d) {
    rows(d, before);
    if (ydhost::UIListBrowser* list = model.List(d.id, 8)) {
      for (const ydhost::UIListColumn& c : list->columns) columnHelp.push_back(ydhost::ToUtf8(c.tip));
      option934 = list->flags.count(934) ? list->flags[934] : -1;
      option1093 = list->flags.count(1093) ? list->flags[1093] : -1;
    }
    const ydhost::UIControl* symbols = model.Control(d.id, 5);
    if (symbols && symbols->choices.size() > 1) symbolItem = ydhost::ToUtf8(symbols->choices[1]);
    EXPECT_FALSE(model.Control(d.id, 20)->visible);  // an object parameter: no custom text
  }));
  parse("select 5 1; lbselect 8 1; select 13 2; set 20 Hello");
  script.steps.push_back(call([&](ydhost::UIDialog& d) {
    rows(d, after);
    EXPECT_TRUE(model.Control(d.id, 20)->visible);
    EXPECT_FALSE(model.Control(d.id, 15)->visible);
  }));
  parse("ok");
  model.QueueScript(std::move(script));
  std::string error;
  AsModule([&] {
    EXPECT_TRUE(Irrigation::UI::EditTagLabel(label));
    return 0;
  });
  EXPECT_EQ(symbolItem, "ThreeTag");
  // The rows' list: its two options and each column's help text.
  EXPECT_EQ(option934, 0);
  EXPECT_EQ(option1093, 1);
  EXPECT_EQ(columnHelp, (std::vector<std::string>{"The #n# text of the tag symbol", "Where the field's value comes from",
                                                  "The parameter, record field or text shown"}));
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].substr(0, 20), "#1#|Object Parameter");
  EXPECT_EQ(after, (std::vector<std::string>{"#1#|Object Parameter|" + before[0].substr(21), "#2#|Custom Value|Hello",
                                             "#10#|Custom Value|"}));
  // After OK: the new symbol, the flow in #1#, the custom text in #2#.
  std::vector<std::string> texts = Texts(label);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0], "Hello");
  EXPECT_NE(texts[1].find("30"), std::string::npos) << texts[1];
  EXPECT_EQ(texts[3], "##");
  AsModule([&] {
    Data::CDatamarkLabel data(label);
    EXPECT_EQ(data.GetFields().size(), 3u);
    EXPECT_EQ(data.GetFields()[2].customValue.GetStdString(), "Hello");
    return 0;
  });
}

// For an object that is no plug-in object the value-type pull-down offers
// record fields and custom values only; a symbol without placeholders
// leaves OK disabled; Cancel keeps the label's fields.
TEST_F(TagLabelTest, TheEditDialogOnAPlainObjectAndWithoutPlaceholders) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_TRUE(pipe && label);
  AsModule([&] {
    KDObjectHandle d = gSDK->CreateSymbolDefinition(TXString("Plain"));
    YDFC::YDObjects::YDTextBlockObj text(TXString("no fields"), YDFC::Math::YDPoint2D(0, 0));
    gSDK->AddObjectToContainer(text.GetHandle(), d);
    return 0;
  });
  ydhost::UIModel& model = ydhost::UIModel::Of(*host);
  size_t typeItems = 0;
  bool okEnabled = true;
  ydhost::UIDialogScript script;
  script.match = "TagLabelEdit";
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) { typeItems = model.Control(d.id, 13)->choices.size(); };
  script.steps.push_back(std::move(look));
  std::vector<ydhost::UIStep> parsed;
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("select 5 1", parsed, &error)) << error;
  for (auto& step : parsed) script.steps.push_back(std::move(step));
  ydhost::UIStep ok;
  ok.verb = "call";
  ok.call = [&](ydhost::UIDialog& d) { okEnabled = model.Control(d.id, 1)->enabled; };
  script.steps.push_back(std::move(ok));
  parsed.clear();
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", parsed, &error)) << error;
  for (auto& step : parsed) script.steps.push_back(std::move(step));
  model.QueueScript(std::move(script));
  AsModule([&] {
    EXPECT_FALSE(Irrigation::UI::EditTagLabel(label));
    return 0;
  });
  EXPECT_EQ(typeItems, 3u);  // a pipe is a plug-in object
  EXPECT_FALSE(okEnabled);
  AsModule([&] {
    EXPECT_EQ(Data::CDatamarkLabel(label).GetFields().size(), 1u);
    return 0;
  });
}


// "Save as Default" under a new name: a new tag symbol with the chosen
// one's drawing, in the tag-symbol folder, holding the label's fields as
// the defaults for pipes; the label then shows the new symbol.
TEST_F(TagLabelTest, TheEditDialogSavesTheFieldsAsANewSymbolsDefaults) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_TRUE(pipe && label);
  ydhost::UIModel& model = ydhost::UIModel::Of(*host);
  for (const auto& [match, steps] : {std::pair<std::string, std::string>{"TagLabelEdit", "lbselect 8 0; click 6; ok"},
                                     {"AssignName", "set 5 FlowCopy; ok"}}) {
    ydhost::UIDialogScript script;
    script.match = match;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    model.QueueScript(std::move(script));
  }
  const size_t notices = ydhost::Notices(*host).changedResources.size();
  // The host is told that a resource was made: 5573 with 'RcCh'.
  std::vector<uint32_t> edited;
  ydhost::HostRequestHandler before = host->Requests()[5573];
  host->Requests()[5573] = [before, &edited](void* in, void* out) {
    uint32_t code = 0;
    if (in) std::memcpy(&code, in, sizeof code);
    edited.push_back(code);
    return before ? before(in, out) : true;
  };
  AsModule([&] {
    EXPECT_TRUE(Irrigation::UI::EditTagLabel(label));
    KDObjectHandle copy = gSDK->GetNamedObject(TXString("FlowCopy"));
    ASSERT_NE(copy, nullptr);
    // The host was told of the new resource, once, by its index.
    int32_t index = -1;
    ASSERT_TRUE(gSDK->GetIndexByName(TXString("FlowCopy"), index));
    const std::vector<int32_t>& told = ydhost::Notices(*host).changedResources;
    ASSERT_EQ(told.size(), notices + 1);
    EXPECT_EQ(told.back(), index);
    EXPECT_EQ(gSDK->GetObjectType(copy), 16);
    int members = 0;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(copy); m; m = gSDK->GetNextObject(m)) ++members;
    EXPECT_EQ(members, 2);
    CDataParamAssociation defaults(copy);
    auto& fields = defaults.GetDefaults({86, TXString("IrrigationPipe")});
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[1].valueType, CDataParamAssociation::kAssocObjParam);
    EXPECT_EQ(fields[1].paramName.GetStdString(), "Calc Flow");
  });
  host->Requests()[5573] = before;
  EXPECT_EQ(std::count(edited.begin(), edited.end(), 0x52634368u), 1);
  EXPECT_EQ(std::count(edited.begin(), edited.end(), 0x45646974u), 0);
  std::vector<std::string> texts = Texts(label);
  EXPECT_EQ(texts.size(), 2u);
}


// The label's pane: the length as text unless custom, the radius of an arc
// leader, the edit button on a placed label; its special edit answers -4
// after OK and -5 after Cancel.
TEST_F(TagLabelTest, ThePaneAndTheSpecialEdit) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_TRUE(pipe && label);
  std::string error;
  ASSERT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(label), &error)) << error;
  void* out = nullptr;
  ASSERT_EQ(host->Query(IID_IExtendedProps, &out), 0);
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t codeRef = 0;
  props->GetCodeRefID(label, codeRef);
  props->Release();
  auto shown = [&] {
    EXPECT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(label), &error)) << error;
    ydhost::WidgetList* rows = ydhost::WidgetListOf(*host, codeRef);
    std::vector<bool> v;
    for (uint32_t id = 4; id <= 7; ++id) v.push_back(rows && rows->Find(id) && rows->Find(id)->record.flag1);
    return v;
  };
  ydhost::WidgetList* rows = ydhost::WidgetListOf(*host, codeRef);
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(rows->Find(7), nullptr);
  EXPECT_EQ(rows->Find(8), nullptr);
  EXPECT_EQ(rows->Find(7)->text, u"Edit Label...");
  // Length text, length edit, radius, edit button.
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true}));
  SetParam(label, "Leader Type", "Arc");
  AsModule([&] {
    YDParametricObj(label).SetParamBool(TXString("Custom Leader Length"), true);
    return 0;
  });
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true}));
  // The special edit, cancelled then confirmed.
  auto edit = [&](const char* steps) {
    ydhost::UIDialogScript script;
    script.match = "TagLabelEdit";
    std::string e;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &e)) << e;
    ydhost::UIModel::Of(*host).QueueScript(std::move(script));
    Yardlow::Extension::ParametricSpecialEditMessage m(7, label);
    const int32_t answer = ydhost::Extensions::Of(*host).SendParametric(label, m);
    return std::pair<int32_t, int32_t>(answer, m.fOutValue);
  };
  // The SDK's sink answers a confirmed edit (-4) as handled: 0.
  EXPECT_EQ(edit("cancel").first, -5);
  const auto confirmed = edit("ok");
  EXPECT_EQ(confirmed.first, 0);
  EXPECT_EQ(confirmed.second, 0);
}

// Every cursor move starts the tool's preview afresh through the host's
// interactive drawing: the leader line is its first temporary line, from
// the first click to the cursor, and once the first click is gone the line
// does not stay on the screen.
TEST_F(TagLabelTest, EveryCursorMoveStartsTheToolsPreviewAfresh) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_TRUE(pipe);
  MakeDesign();
  ASSERT_TRUE(Tool().Begin(std::u16string(u"Tag Label Tool")));
  ChooseDesign(u"FlowTag");
  auto& state = ydhost::ToolState::Of(*host);
  const auto clearedSince = [&](size_t from) {
    for (size_t i = from; i < state.feedback.size(); ++i)
      if (state.feedback[i].op == "preview reset") return true;
    return false;
  };
  Hover(WorldPt3{4000, 0, 0});
  Tool().Click(WorldPt3{4000, 0, 0});
  const size_t beforeLine = state.feedback.size();
  Hover(WorldPt3{4000, 3000, 0});
  ASSERT_GT(state.feedback.size(), beforeLine) << "the leader line is previewed";
  EXPECT_TRUE(clearedSince(beforeLine));
  KDObjectHandle line = nullptr;
  for (size_t i = beforeLine; i < state.feedback.size(); ++i)
    if (state.feedback[i].op == "feedback 2 1") line = state.feedback[i].object;
  ASSERT_NE(line, nullptr) << "temporary line 1";
  ExpectLine(line, 4000, 0, 4000, 3000);
  state.ClearPoints();
  const size_t beforeMove = state.feedback.size();
  Hover(WorldPt3{4000, 6000, 0});
  EXPECT_TRUE(clearedSince(beforeMove));
  Tool().End();
}

// Dragging the label draws a line from its leader end to where the label
// goes; a label without an object draws nothing.
TEST_F(TagLabelTest, DraggingTheLabelDrawsItsLeaderLine) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_TRUE(pipe && label);
  auto& state = ydhost::ToolState::Of(*host);
  state.ClearPoints();
  state.AddPoint(WorldPt3{4000, 3000, 0});
  state.SetCurrentPoint(WorldPt3{5000, 3500, 0});
  const size_t before = state.feedback.size();
  Yardlow::Extension::ParametricDragMessage drag(69, label);
  EXPECT_EQ(ydhost::Extensions::Of(*host).SendParametric(label, drag), -8);
  ASSERT_GT(state.feedback.size(), before);
  KDObjectHandle line = nullptr;
  for (size_t i = before; i < state.feedback.size(); ++i)
    if (state.feedback[i].object) line = state.feedback[i].object;
  ASSERT_NE(line, nullptr);
  // From the leader end (4000, 0) to the label moved by (1000, 500).
  ExpectLine(line, 4000, 0, 5000, 3500);
}

// The bezier handles' preview measures the leader in space: with its end
// raised, the fixed control point stands at its factor of the 3D length.
TEST_F(TagLabelTest, TheBezierPreviewMeasuresTheLeaderInSpace) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_TRUE(pipe && label);
  SetParam(label, "Leader Type", "Bezier");
  SetParam(label, "AssociationOffZ", "4000");
  const double factor = Param(label, "BezierLenFactor2");
  auto& state = ydhost::ToolState::Of(*host);
  state.ClearPoints();
  state.SetCurrentPoint(WorldPt3{4500, 1500, 0});
  const size_t before = state.feedback.size();
  auto* handles = dynamic_cast<Yardlow::Extension::IProviderCursorHandles*>(ydhost::ObjectProvider(
      *host, ydhost::Document::IdOf(label), Yardlow::Extension::IID_IProviderCursorHandles));
  ASSERT_NE(handles, nullptr);
  AsModule([&] {
    Yardlow::Extension::CursorHandleMessage m;
    m.object = label;
    m.clientID = 4;  // the first bezier point: the second keeps its factor
    EXPECT_TRUE(handles->OnHandleTrack(m));
  });
  const ydhost::Object* preview = nullptr;
  for (size_t i = before; i < state.feedback.size(); ++i)
    if (state.feedback[i].object) preview = host->Doc().Find(ydhost::Document::IdOf(state.feedback[i].object));
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->verts.size(), 4u);
  const WorldPt o = preview->verts[0].pt, c2 = preview->verts[2].pt, e = preview->verts[3].pt;
  const double l = std::hypot(e.x - o.x, e.y - o.y);
  ASSERT_GT(l, 0);
  const double along = ((c2.x - o.x) * (e.x - o.x) + (c2.y - o.y) * (e.y - o.y)) / l;
  EXPECT_NEAR(along, factor * std::hypot(l, 4000), 1e-6);
}


// Without a design in the tool's pop-up the label takes the default design
// of the picked object's kind: a symbol of the drawing holding a field map
// for pipes; without one, the symbol named after the kind in the
// default-labels file of the tag symbols' folder.
TEST_F(TagLabelTest, TheToolFallsBackOnTheKindsDefaultDesign) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_TRUE(pipe);
  // The library file first: its "IrrigationPipe" symbol is brought in.
  ydhost::Document library;
  ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, u"IrrigationPipe");
  library.NewObject(ydhost::kLocusNode, def.id);
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 199, false, u"");
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "Irrigation Default Labels", library, error)) << error;
  KDObjectHandle fromFile = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0}, u"NoSuchDesign");
  ASSERT_NE(fromFile, nullptr);
  auto symbolOf = [&](KDObjectHandle label) {
    return AsModule([&] {
      KDObjectHandle design = JD_GetCustomObjectProfileGroup(gHostCallBack, label);
      for (KDObjectHandle m = design ? gSDK->GetFirstMemberObject(design) : nullptr; m; m = gSDK->GetNextObject(m))
        if (gSDK->GetObjectType(m) == 15) {
          TXString name;
          gSDK->GetObjectName(gSDK->GetObjectDefinition(m), name);
          return name.GetStdString();
        }
      return std::string();
    });
  };
  // The pipe's record format holds the name: the symbol takes another.
  EXPECT_EQ(symbolOf(fromFile), "IrrigationPipe-2");
  // A design of the drawing with a field map for pipes comes first.
  MakeDesign();
  KDObjectHandle fromDrawing = Tag(WorldPt3{6000, 0, 0}, WorldPt3{6000, 3000, 0}, u"NoSuchDesign");
  ASSERT_NE(fromDrawing, nullptr);
  EXPECT_EQ(symbolOf(fromDrawing), "FlowTag");
  EXPECT_EQ(Texts(fromDrawing).size(), 2u);
}


// The drawing's designs are searched through symbol folders 64 levels deep:
// a design one level further is not found.
TEST_F(TagLabelTest, TheDefaultDesignIsSoughtSixtyFourFoldersDeep) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_TRUE(pipe);
  KDObjectHandle design = MakeDesign();
  std::vector<KDObjectHandle> folders;
  AsModule([&] {
    KDObjectHandle holder = nullptr;
    for (int level = 0; level < 66; ++level) {
      KDObjectHandle folder = gSDK->CreateSymbolFolder(TXString(("Level " + std::to_string(level)).c_str()));
      if (holder) gSDK->AddObjectToContainer(folder, holder);
      folders.push_back(folder);
      holder = folder;
    }
    return 0;
  });
  auto tagWithDesignIn = [&](size_t folder, double x) {
    AsModule([&] {
      gSDK->AddObjectToContainer(design, folders[folder]);
      return 0;
    });
    return Tag(WorldPt3{x, 0, 0}, WorldPt3{x, 3000, 0}, u"NoSuchDesign");
  };
  // In the 65th folder: past the bound, and nothing else names a design.
  EXPECT_EQ(tagWithDesignIn(64, 4000), nullptr);
  EXPECT_NE(tagWithDesignIn(63, 6000), nullptr);
}

// The design pop-up offers the tag symbols of the drawing and of the content
// files of folder 199, opening on the configured default choice. A library's
// choice is brought into the tag symbols' folder when a label is placed, and
// the pop-up then names the definition brought in; a name the list does not
// offer chooses nothing and the kind's default design is taken.
TEST_F(TagLabelTest, TheDesignPopUpBringsItsLibraryChoiceIntoTheTagSymbolsFolder) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_TRUE(pipe);
  WriteTagSymbolFile("Site Tags", {u"BoxTag", u"RoundTag"});

  // Nothing configured: the pop-up opens on the library's first entry.
  ASSERT_TRUE(Tool().Begin(std::u16string(u"Tag Label Tool")));
  EXPECT_EQ(PopupText(), "BoxTag");
  Tool().End();

  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0}, u"RoundTag");
  ASSERT_NE(label, nullptr);
  KDObjectHandle design = DesignOf(label);
  ASSERT_TRUE(design);
  EXPECT_EQ(NameOf(design), "RoundTag");
  const std::string folderName = AsModule([] {
    return TXString(TXModuleStringResource("ContentInfo", "Tag Symbols Resource Folder Name", 1)).GetStdString();
  });
  ASSERT_FALSE(folderName.empty());
  EXPECT_EQ(NameOf(AsModule([&] { return gSDK->GetParentObject(design); })), folderName);

  // A library choice whose name the drawing came to hold since is brought
  // in when it is chosen: the drawing's definition goes to the folder.
  ASSERT_TRUE(Tool().Begin(std::u16string(u"Tag Label Tool")));
  ChooseDesign(u"BoxTag");
  KDObjectHandle box = AsModule([] { return gSDK->CreateSymbolDefinition(TXString("BoxTag")); });
  ASSERT_TRUE(box);
  Tool().Mode(1, 0);
  EXPECT_EQ(PopupText(), "BoxTag");
  EXPECT_EQ(NameOf(AsModule([&] { return gSDK->GetParentObject(box); })), folderName);
  Tool().End();
  AsModule([&] {
    gSDK->DeleteObject(box, false);
    return 0;
  });

  // A name the pop-up does not offer: no library symbol is taken, and
  // without a default design for pipes nothing is placed.
  EXPECT_EQ(Tag(WorldPt3{6000, 0, 0}, WorldPt3{6000, 3000, 0}, u"NoSuchDesign"), nullptr);
  EXPECT_FALSE(AsModule([] { return gSDK->GetNamedObject(TXString("BoxTag")) != nullptr; }));
}

// A default-labels file made in another language names its symbols by the
// host's translation of the kinds' universal names: without that translation
// nothing in it matches and the tool gives up; with it, the translated symbol
// is brought in.
TEST_F(TagLabelTest, TheDefaultDesignIsFoundByTheTranslatedName) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_TRUE(pipe);
  ydhost::Document library;
  ydhost::Object& def = library.NewResource(ydhost::kSymDefNode, u"Rohrleitung");
  library.NewObject(ydhost::kLocusNode, def.id);
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 199, false, u"");
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "Irrigation Default Labels", library, error)) << error;
  auto& model = ydhost::UIModel::Of(*host);
  const size_t alerts = model.Alerts().size();
  EXPECT_EQ(Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0}, u"NoSuchDesign"), nullptr);
  EXPECT_EQ(model.Alerts().size(), alerts + 1);
  std::ostringstream out;
  ydhost::Session session(*host, out, "", "");
  ASSERT_EQ(session.RunLine("universal-name IrrigationPipe Rohrleitung"), 0) << session.lastError;
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0}, u"NoSuchDesign");
  ASSERT_NE(label, nullptr);
  const std::string symbol = AsModule([&] {
    KDObjectHandle design = JD_GetCustomObjectProfileGroup(gHostCallBack, label);
    for (KDObjectHandle m = design ? gSDK->GetFirstMemberObject(design) : nullptr; m; m = gSDK->GetNextObject(m))
      if (gSDK->GetObjectType(m) == 15) {
        TXString name;
        gSDK->GetObjectName(gSDK->GetObjectDefinition(m), name);
        return name.GetStdString();
      }
    return std::string();
  });
  EXPECT_EQ(symbol, "Rohrleitung");
}

// A label attached to an object whose kind's format names no symbol takes
// the first symbol of the kind's tag symbol file (a pipe: the generic
// file), brought into the tag symbols' folder once; the next label finds it
// in the drawing. Each kind has its file, drip areas whatever their case.
TEST_F(TagLabelTest, AttachedLabelsTakeTheKindsTagSymbolFile) {
  KDObjectHandle first = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  KDObjectHandle second = UseTool(u"IrrigationPipeTool", {{0, 9000}, {10000, 9000}});
  ASSERT_TRUE(first && second);
  WriteTagSymbolFile("Irrigation Tags", {u"TagA", u"TagB", u"TagC"});
  auto symbolOf = [&](KDObjectHandle label) { return NameOf(DesignOf(label)); };
  KDObjectHandle a = AsModule([&] { return Data::CShapePaneWidgetAttachTag::AttachNewTag(first); });
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(symbolOf(a), "TagA");
  // The label's profile is one instance of the symbol at its origin (the
  // host keeps it in the profile group), and the label draws what the
  // symbol holds.
  AsModule([&] {
    KDObjectHandle design = JD_GetCustomObjectProfileGroup(gHostCallBack, a);
    ASSERT_NE(design, nullptr);
    KDObjectHandle instance = gSDK->GetFirstMemberObject(design);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(gSDK->GetObjectType(instance), 15);
    EXPECT_EQ(gSDK->GetNextObject(instance), nullptr);
    TransformMatrix m{};
    gSDK->GetObjectMatrix(instance, m);
    EXPECT_EQ(m.mat[3][0], 0);
    EXPECT_EQ(m.mat[3][1], 0);
    EXPECT_EQ(m.mat[0][0], 1);
  });
  EXPECT_EQ(Members(a, ydhost::kLocusNode).size(), 1u);
  EXPECT_TRUE(Texts(a).empty()) << "no sign of a missing symbol";
  const size_t size = Doc().Size();
  KDObjectHandle b = AsModule([&] { return Data::CShapePaneWidgetAttachTag::AttachNewTag(second); });
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(symbolOf(b), "TagA");
  AsModule([&] {
    KDObjectHandle tagA = gSDK->GetNamedObject(TXString("TagA"));
    ASSERT_NE(tagA, nullptr);
    TXString parent;
    gSDK->GetObjectName(gSDK->GetParentObject(tagA), parent);
    EXPECT_EQ(parent.GetStdString(), "Irrigation Tag Symbols");
    EXPECT_EQ(gSDK->GetNamedObject(TXString("TagB")), nullptr);
  });
  EXPECT_LT(Doc().Size(), size + 20) << "no second copy of the symbol";
  KDObjectHandle valve = UseTool(u"IrrigationValveTool", {{5000, 4000}});
  ASSERT_NE(valve, nullptr);
  AsModule([&] {
    auto fileOf = [](KDObjectHandle object) {
      TXString name;
      Data::CShapePaneWidgetAttachTag::GetTagSymbolFile(name, object);
      return name.GetStdString();
    };
    EXPECT_EQ(fileOf(first), "Irrigation Tags");
    EXPECT_EQ(fileOf(valve), "Irrigation Valve Tags");
    return 0;
  });
}


// A tag symbol file that only a workgroup folder holds is found as well.
TEST_F(TagLabelTest, AttachedLabelsFindTheWorkgroupsTagSymbolFile) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_TRUE(pipe);
  const std::filesystem::path workgroup = ydhost::Roots(*host).sandbox / "Workgroup";
  ydhost::SetWorkgroupRoot(*host, workgroup);
  WriteTagSymbolFile("Irrigation Tags", {u"WorkgroupTag"}, workgroup / ydhost::StandardFolderName(199));
  KDObjectHandle label = AsModule([&] { return Data::CShapePaneWidgetAttachTag::AttachNewTag(pipe); });
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(NameOf(DesignOf(label)), "WorkgroupTag");
}


// "Save as Default" under the name of another tag symbol, after the
// question: that symbol takes the chosen one's drawing and the fields as
// its defaults, and labels drawn with it regenerate; under the chosen
// symbol's own name only its defaults change; a name of another kind of
// object is refused.
TEST_F(TagLabelTest, SavingAsDefaultOverAnotherSymbol) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  SetParam(pipe, "Calc Flow", "30");
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_TRUE(pipe && label);
  AsModule([&] {
    KDObjectHandle old = gSDK->CreateSymbolDefinition(TXString("OldTag"));
    YDFC::YDObjects::YDTextBlockObj text(TXString("old"), YDFC::Math::YDPoint2D(0, 0));
    gSDK->AddObjectToContainer(text.GetHandle(), old);
    return 0;
  });
  // A second label drawn with "OldTag".
  KDObjectHandle other = Tag(WorldPt3{6000, 0, 0}, WorldPt3{6000, 3000, 0}, u"OldTag");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Texts(other), (std::vector<std::string>{"old"}));
  ydhost::UIModel& model = ydhost::UIModel::Of(*host);
  auto queue = [&](const std::string& match, const std::string& steps) {
    ydhost::UIDialogScript script;
    script.match = match;
    std::string error;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    model.QueueScript(std::move(script));
  };
  queue("TagLabelEdit", "lbselect 8 0; click 6; ok");
  queue("AssignName", "set 5 OldTag; ok");
  model.QueueAnswer(1);
  const size_t notices = ydhost::Notices(*host).changedResources.size();
  AsModule([&] {
    EXPECT_TRUE(Irrigation::UI::EditTagLabel(label));
    return 0;
  });
  // The host was told that the overwritten resource was rebuilt.
  AsModule([&] {
    int32_t index = -1;
    EXPECT_TRUE(gSDK->GetIndexByName(TXString("OldTag"), index));
    const std::vector<int32_t>& told = ydhost::Notices(*host).changedResources;
    EXPECT_EQ(told.size(), notices + 1);
    if (!told.empty()) EXPECT_EQ(told.back(), index);
    return 0;
  });
  // OldTag now draws FlowTag's two texts, the pipe's flow in the field.
  const std::vector<std::string> texts = Texts(other);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "Main");
  AsModule([&] {
    KDObjectHandle old = gSDK->GetNamedObject(TXString("OldTag"));
    CDataParamAssociation defaults(old);
    EXPECT_EQ(defaults.GetDefaults({86, TXString("IrrigationPipe")}).size(), 1u);
    return 0;
  });
  // A name that is no symbol: refused with an alert, nothing made.
  queue("TagLabelEdit", "lbselect 8 0; click 6; ok");
  queue("AssignName", "set 5 IrrigationPipe; ok");
  const size_t alerts = model.Alerts().size();
  AsModule([&] {
    EXPECT_TRUE(Irrigation::UI::EditTagLabel(label));
    return 0;
  });
  EXPECT_EQ(model.Alerts().size(), alerts + 1);
}


// The dialog also offers the symbols of the tag symbol files: one chosen
// there shows its fields while the drawing does not keep it, and after OK
// it comes in, into the tag symbols' folder, as the label's symbol.
TEST_F(TagLabelTest, TheEditDialogOffersTheTagSymbolFiles) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  MakeDesign();
  KDObjectHandle label = Tag(WorldPt3{4000, 0, 0}, WorldPt3{4000, 3000, 0});
  ASSERT_TRUE(pipe && label);
  ydhost::Document library;
  const ydhost::ObjectId def = library.NewResource(ydhost::kSymDefNode, u"LibTag").id;
  const ydhost::ObjectId inner = library.NewResource(ydhost::kSymDefNode, u"Inner").id;
  using Text = std::pair<const char16_t*, ydhost::ObjectId>;
  for (const auto& [chars, in] : std::initializer_list<Text>{{u"#1#", def}, {u"#2#", def}, {u"inner", inner}}) {
    ydhost::Object& text = library.NewObject(ydhost::kTextNode, in);
    auto data = std::make_shared<ydhost::TextData>();
    data->chars = chars;
    data->runs.assign(data->chars.size(), data->defaults);
    text.text = data;
  }
  // LibTag draws Inner too: bringing it in brings Inner along.
  library.NewObject(ydhost::kSymbolNode, def).definition = inner;
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 199, false, u"");
  std::filesystem::create_directories(folder);
  std::string error;
  ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "Irrigation Tags", library, error)) << error;
  ydhost::UIModel& model = ydhost::UIModel::Of(*host);
  std::vector<std::string> items, rows;
  bool keptWhileOpen = true;
  ydhost::UIDialogScript script;
  script.match = "TagLabelEdit";
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    for (const auto& c : model.Control(d.id, 5)->choices) items.push_back(ydhost::ToUtf8(c));
  };
  script.steps.push_back(std::move(look));
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("select 5 1", script.steps, &error)) << error;
  ydhost::UIStep after;
  after.verb = "call";
  after.call = [&](ydhost::UIDialog& d) {
    ydhost::UIListBrowser* list = model.List(d.id, 8);
    for (int32_t r = 0; list && list->ValidRow(r); ++r) rows.push_back(ydhost::ToUtf8(list->Cell(r, 0)->text));
    keptWhileOpen = AsModule([&] {
      return gSDK->GetNamedObject(TXString("LibTag")) != nullptr || gSDK->GetNamedObject(TXString("Inner")) != nullptr;
    });
  };
  script.steps.push_back(std::move(after));
  std::vector<ydhost::UIStep> ok;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", ok, &error)) << error;
  for (auto& step : ok) script.steps.push_back(std::move(step));
  model.QueueScript(std::move(script));
  AsModule([&] {
    EXPECT_TRUE(Irrigation::UI::EditTagLabel(label));
    return 0;
  });
  EXPECT_EQ(items, (std::vector<std::string>{"FlowTag", "LibTag", "Inner"}));
  EXPECT_EQ(rows, (std::vector<std::string>{"#1#", "#2#"}));
  EXPECT_FALSE(keptWhileOpen);
  AsModule([&] {
    KDObjectHandle lib = gSDK->GetNamedObject(TXString("LibTag"));
    ASSERT_NE(lib, nullptr);
    TXString parent;
    gSDK->GetObjectName(gSDK->GetParentObject(lib), parent);
    EXPECT_EQ(parent.GetStdString(), "Irrigation Tag Symbols");
  });
  EXPECT_EQ(Texts(label).size(), 3u);  // the two fields and Inner's text
}

}  // namespace

namespace {

// The tool's mode bar: its help names the design pop-up and the options
// button; the options button opens the labels' preferences, which defines
// their default record.
TEST_F(TagLabelTest, TheToolsModeBarHelpAndPreferences) {
  ASSERT_TRUE(Tool().Begin(std::u16string(u"Tag Label Tool")));
  std::ostringstream out;
  ydhost::Session session(*host, out, "", "");
  session.RunLine("tool-help");
  const std::string help = out.str();
  const size_t design = help.find("help \"Tag\" \"Chooses the design new tag labels take\" 5");
  const size_t options = help.find("help \"Preferences\" \"Tag label preferences\" 2");
  EXPECT_NE(design, std::string::npos) << help;
  EXPECT_NE(options, std::string::npos) << help;
  EXPECT_LT(design, options);
  auto defined = [&] { return AsModule([] { return JD_GetNamedObject(gHostCallBack, TXString("Tag Label")) != nullptr; }); };
  EXPECT_FALSE(defined());
  Tool().Mode(2, 1);
  EXPECT_TRUE(defined());
  Tool().End();
}

// The tagged object's provider comes through the host's extended-properties
// service from the extension of the object's kind; this module's extensions
// hand out none, so the default provider serves a pipe. Without the service
// the object's extension cannot be asked and there is no provider.
TEST_F(TagLabelTest, TheProviderIsLookedUpThroughTheObjectsExtension) {
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{0, 0}, {10000, 0}});
  ASSERT_NE(pipe, nullptr);
  AsModule([&] {
    Data::CObjTagLabelAssoc assoc(pipe);
    Data::IProviderTagLabel* provider = assoc.GetProvider();
    EXPECT_NE(provider, nullptr);
    if (provider) {
      TXString name;
      provider->GetUniversalName(name);
      EXPECT_EQ(name.GetStdString(), "IrrigationPipe");
      EXPECT_EQ(provider->GetObjectType(), 86);
    }
    return 0;
  });
  host->RemoveService(IID_IExtendedProps);
  AsModule([&] {
    Data::CObjTagLabelAssoc assoc(pipe);
    EXPECT_EQ(assoc.GetProvider(), nullptr);
    EXPECT_EQ(assoc.GetProvider(), nullptr);
    return 0;
  });
}

}  // namespace
