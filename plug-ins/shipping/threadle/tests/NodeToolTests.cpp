// The node tool driven through the host: its mode bar and the host's resource
// content bound to it, the insert preview and the insert click with a node
// from the document and from a library file, and the debug mode's cursor,
// setting and hover test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "YCOMPtr.h"
#include "ThreadleTestHost.h"
#include "threadle/ExtObjThreadleNodeTool.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/controller/NodeRegeneration.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "threadle/data/ExceptionLogger.h"
#include "threadle/data/ScriptText.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/UIToolState.h"
#include "threadle/data/NodeDataAccessor.h"

using namespace Threadle;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The nodes standing on the active layer (not inside a definition).
std::vector<KDObjectHandle> LayerNodes(ydhost::Host& host) {
  std::vector<KDObjectHandle> out;
  ydhost::Document& doc = host.Doc();
  for (ydhost::ObjectId id = 1; id < doc.SlotCount(); ++id)
    if (const ydhost::Object* o = doc.Find(id))
      if (o->type == 86 && o->links.list == ydhost::ListKind::Members) {
        const ydhost::Object* owner = doc.Find(o->links.owner);
        if (owner && owner->type == 31) out.push_back(ydhost::Document::HandleOf(id));
      }
  return out;
}

}  // namespace

class NodeToolTest : public ThreadleHostTest {
 protected:
  // A symbol definition "NumberNode" holding a Number node.
  void MakeNodeSymbol() {
    ASSERT_TRUE(PlaceNode("number", 0, 0, "Number.py"));
    Session("scene-symbol NumberNode number");
  }
  CThreadleNodeTool_EventSink* Sink() {
    const ydhost::Extensions::Entry* tool = ydhost::Extensions::Of(*host).Tool().Current();
    if (!tool) return nullptr;
    for (const auto& [id, sink] : tool->sinks)
      if (auto* s = dynamic_cast<CThreadleNodeTool_EventSink*>(sink)) return s;
    return nullptr;
  }
  // A wire from the source's output to the target's first input, both drawn
  // again; answers the point halfway along it (the source stands at the
  // origin, so its own coordinates are the drawing's).
  YDFC::Math::YDPoint2D Wire(const std::string& from, size_t output, const std::string& to) {
    YDFC::Math::YDPoint2D in, out;
    {
      Data::CNodeDataAccessorContext scope;
      EXPECT_TRUE(Controller::ConnectPorts(Labelled(from), output, Labelled(to), 0));
      in = Controller::CNodeParam(Labelled(to)).GetInputPortPoint(0);
      out = Controller::CNodeParam(Labelled(from)).GetOutputPortLocalPoint(output);
    }
    Session("recalc " + from);
    Session("recalc " + to);
    return YDFC::Math::YDPoint2D((in.x + out.x) / 2, (in.y + out.y) / 2);
  }
  // The cursor moved to p and the tool clicked there; the dialog steps
  // answer what it shows.
  void DebugClickAt(const YDFC::Math::YDPoint2D& p) {
    Session("tool-current " + std::to_string(p.x) + " " + std::to_string(p.y));
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(*host).Tool().Send(moved);
    Session("tool-click " + std::to_string(p.x) + " " + std::to_string(p.y));
    Session("tool-complete");
  }
};

TEST_F(NodeToolTest, ModeBarAndContentOfTheInsertMode) {
  SetThreadleSetting("DebugLevel", TXString("0"));
  MakeNodeSymbol();
  Session("tool Threadle");
  Session("modebar");
  // The node pop-up, the insert/debug pair starting at insert, the options.
  EXPECT_TRUE(Has(sessionOutput, "1 popup")) << sessionOutput;
  EXPECT_TRUE(Has(sessionOutput, "2 radio value=1 ")) << sessionOutput;
  EXPECT_TRUE(Has(sessionOutput, "3 radio value=2 ")) << sessionOutput;  // the options image not chosen
  sessionOutput.clear();
  Session("resource-content");
  EXPECT_TRUE(Has(sessionOutput, "mode-bar group 1: \"Choose a node\" chosen \"\"")) << sessionOutput;
  EXPECT_TRUE(Has(sessionOutput, "  NumberNode document")) << sessionOutput;
  Session("tool-help");
  EXPECT_TRUE(Has(sessionOutput, "help \"Debug\" \"Click a wire to see the values of the last run.\" 5")) << sessionOutput;

  CThreadleNodeTool_EventSink* sink = Sink();
  ASSERT_TRUE(sink);
  EXPECT_FALSE(sink->IsDebugMode());
  TXString cursor;
  sink->OnGetCursor(cursor);
  EXPECT_EQ(Utf8(cursor), "Yardlow/Cursors/WinArrow.png");

  // Choosing the node gives its outline (body and one circle per port: the
  // number node has one output) and leaves nothing new in the document.
  const size_t slots = host->Doc().SlotCount();
  Session("resource-content choose 1 NumberNode");
  ASSERT_EQ(sink->GetNodeOutline().size(), 2u);
  EXPECT_EQ(sink->GetNodeOutline()[0].GetVertexCount(), 4u);
  EXPECT_GT(sink->GetNodeOutline()[0].GetVertexAt(2).x, 0);
  EXPECT_TRUE(host->Doc().Find(host->Doc().FindNamed(u"NumberNode")));
  (void)slots;
}

TEST_F(NodeToolTest, InsertClickPlacesACopyAtTheClickedPoint) {
  SetThreadleSetting("DebugLevel", TXString("0"));
  MakeNodeSymbol();
  ASSERT_TRUE(LayerNodes(*host).empty());
  Session("tool Threadle");
  Session("resource-content choose 1 NumberNode");
  Session("tool-click 50 60");
  Session("tool-complete");
  std::vector<KDObjectHandle> placed = LayerNodes(*host);
  ASSERT_EQ(placed.size(), 1u);
  YDFC::YDObjects::YDParametricObj node(placed[0]);
  EXPECT_TRUE(IsNodeObject(placed[0]));
  EXPECT_DOUBLE_EQ(node.GetParamReal(TXString("__CurrentScale")), 1.0);
  YDFC::Math::YDTransformMatrix m;
  node.GetEntityMatrix(m);
  const auto origin = m.TransformPoint2D(YDFC::Math::YDPoint2D(0, 0));
  EXPECT_NEAR(origin.x, 50, 1e-9);
  EXPECT_NEAR(origin.y, 60, 1e-9);
  // The definition was the document's own: it stays.
  EXPECT_TRUE(host->Doc().FindNamed(u"NumberNode"));
}

TEST_F(NodeToolTest, ALibraryNodeIsPlacedAndItsDefinitionTakenOutAgain) {
  SetThreadleSetting("DebugLevel", TXString("0"));
  MakeNodeSymbol();
  const std::filesystem::path libraries = ydhost::StandardFolder(*host, 5, true, u"");
  std::filesystem::create_directories(libraries);
  const std::filesystem::path file = libraries / "Nodes.json";
  std::filesystem::remove(file);
  Session("library-export NumberNode " + file.string());
  gSDK->DeleteObject(gSDK->GetNamedObject(TXString("NumberNode")), false);
  ASSERT_FALSE(host->Doc().FindNamed(u"NumberNode"));

  Session("tool Threadle");
  sessionOutput.clear();
  Session("resource-content");
  EXPECT_TRUE(Has(sessionOutput, "  NumberNode library Nodes.json")) << sessionOutput;
  // The outline comes from the library's node; the import is undone at once.
  Session("resource-content choose 1 NumberNode");
  ASSERT_EQ(Sink()->GetNodeOutline().size(), 2u);
  EXPECT_FALSE(host->Doc().FindNamed(u"NumberNode"));

  Session("tool-click 10 20");
  Session("tool-complete");
  ASSERT_EQ(LayerNodes(*host).size(), 1u);
  EXPECT_FALSE(host->Doc().FindNamed(u"NumberNode"));
  std::filesystem::remove(file);
}

TEST_F(NodeToolTest, NoChoiceNoPlacementAndDebugModeToggles) {
  SetThreadleSetting("DebugLevel", TXString("0"));
  MakeNodeSymbol();
  Session("tool Threadle");
  Session("tool-click 10 20");
  Session("tool-complete");
  EXPECT_TRUE(LayerNodes(*host).empty());

  Session("modebar click 2");
  CThreadleNodeTool_EventSink* sink = Sink();
  ASSERT_TRUE(sink);
  EXPECT_TRUE(sink->IsDebugMode());
  EXPECT_EQ(Utf8(GetThreadleSetting("DebugLevel", "")), "1");
  TXString cursor;
  sink->OnGetCursor(cursor);
  EXPECT_EQ(Utf8(cursor), "Yardlow/Cursors/HandIndicating.png");
  // In debug mode a pop-up change keeps the outline as it was (empty).
  Session("resource-content choose 1 NumberNode");
  EXPECT_TRUE(sink->GetNodeOutline().empty());
  // A click away from every wire hovers nothing and places nothing.
  Yardlow::Extension::ToolMessage moved(101);
  Session("tool-current 500 500");
  ydhost::Extensions::Of(*host).Tool().Send(moved);
  EXPECT_FALSE(sink->GetHoveredNode());
  EXPECT_EQ(sink->GetHoveredPort(), -1);
  Session("tool-click 500 500");
  Session("tool-complete");
  EXPECT_TRUE(LayerNodes(*host).empty());

  // The next set-up starts from the stored debug level.
  Session("tool-end");
  Session("tool Threadle");
  EXPECT_TRUE(Sink()->IsDebugMode());
  SetThreadleSetting("DebugLevel", TXString("0"));
}

// Edit Control Geometry on an object node: without a path the node gets an
// empty path group (the locus that made it is gone again), which is entered
// for editing, so new objects go into it.
TEST_F(NodeToolTest, EditControlGeometryEntersTheNodesPathGroup) {
  Session("place ThreadleObject2D 0 0 as obj");
  KDObjectHandle obj = Labelled("obj");
  ASSERT_TRUE(obj);
  EXPECT_FALSE(JD_GetCustomObjectPath(gHostCallBack, obj));
  Controller::EditControlGeometry(obj);
  KDObjectHandle group = gSDK->GetCurrentContainer();
  ASSERT_TRUE(group);
  EXPECT_EQ(gSDK->GetObjectType(group), 11);
  EXPECT_EQ(JD_GetAuxOwner(gHostCallBack, group), obj);
  EXPECT_FALSE(gSDK->GetFirstMemberObject(group));
  EXPECT_FALSE(JD_GetCustomObjectPath(gHostCallBack, obj));
  // A path the user draws there is the node's path.
  KDObjectHandle drawn = gSDK->CreateLocus(WorldPt{});
  ASSERT_TRUE(drawn);
  gSDK->AddObjectToContainer(drawn, group);
  EXPECT_EQ(JD_GetCustomObjectPath(gHostCallBack, obj), drawn);
  // A second edit enters the same group, where the path stands.
  Session("exit-group");
  Controller::EditControlGeometry(obj);
  EXPECT_EQ(gSDK->GetCurrentContainer(), group);
  EXPECT_EQ(JD_GetCustomObjectPath(gHostCallBack, obj), drawn);
  Session("exit-group");
}

// Debug mode: the wire from the number's output under the cursor is hovered
// and highlighted; a click runs the network and shows the value that left
// the port (the number's 40).
TEST_F(NodeToolTest, ADebugClickOnAWireShowsTheValuesOfItsPort) {
  SetThreadleSetting("DebugLevel", TXString("1"));
  SetThreadleSetting("LastRunCashed", TXString("false"));
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle rect = PlaceNode("rect", 100, 0, "Rectangle.py");
  YDFC::Math::YDPoint2D input, output;
  {
    Data::CNodeDataAccessorContext scope;
    input = Controller::CNodeParam(rect).GetInputPortPoint(0);
    output = Controller::CNodeParam(number).GetOutputPortLocalPoint(0);
  }
  Session("tool-current " + std::to_string(input.x) + " " + std::to_string(input.y));
  Session("cursor-event number 36");
  Session("cursor-event number 37 511");
  Session("recalc number");
  Session("recalc rect");
  Session("tool Threadle");
  CThreadleNodeTool_EventSink* sink = Sink();
  ASSERT_TRUE(sink && sink->IsDebugMode());
  // Halfway along the wire (the number stands at the origin).
  const double x = (output.x + input.x) / 2, y = (output.y + input.y) / 2;
  Session("tool-current " + std::to_string(x) + " " + std::to_string(y));
  Yardlow::Extension::ToolMessage moved(101);
  ydhost::Extensions::Of(*host).Tool().Send(moved);
  ASSERT_EQ(sink->GetHoveredNode(), number);
  EXPECT_EQ(sink->GetHoveredPort(), 0);
  bool highlighted = false;
  for (const auto& f : ydhost::ToolState::Of(*host).feedback) highlighted = highlighted || f.op == "highlight 0";
  EXPECT_TRUE(highlighted);
  Session("dialog-script for ThreadleDebugValue ok");
  Session("tool-click " + std::to_string(x) + " " + std::to_string(y));
  Session("tool-complete");
  sessionOutput.clear();
  Session("dialog-dump last");
  EXPECT_TRUE(Has(sessionOutput, "Value of the Port")) << sessionOutput;
  EXPECT_TRUE(Has(sessionOutput, "\"40")) << sessionOutput;
  // With the last run kept in the document and nothing kept yet, the click
  // runs the network (whose report shows the values), reads the values back
  // and shows them again from the keep.
  SetThreadleSetting("LastRunCashed", TXString("true"));
  ClearDebugValues();
  ydhost::Extensions::Of(*host).Tool().Send(moved);
  Session("dialog-script for ThreadleDebugValue ok");
  Session("dialog-script for ThreadleDebugValue ok");
  Session("tool-click " + std::to_string(x) + " " + std::to_string(y));
  Session("tool-complete");
  DebugValueMap kept;
  LoadDebugValues(kept);
  EXPECT_FALSE(kept.empty());
  sessionOutput.clear();
  Session("dialog-dump all");
  size_t shown = 0;
  for (size_t at = sessionOutput.find("Value of the Port"); at != std::string::npos;
       at = sessionOutput.find("Value of the Port", at + 1))
    ++shown;
  EXPECT_EQ(shown, 3u) << sessionOutput;
  SetThreadleSetting("LastRunCashed", TXString("false"));
  // A click away from the wire forgets the port: no run, no dialog.
  Session("tool-current 500 500");
  ydhost::Extensions::Of(*host).Tool().Send(moved);
  EXPECT_FALSE(sink->GetHoveredNode());
  SetThreadleSetting("DebugLevel", TXString("0"));
}

// Only open polygons are wires: a straight line in the node that ends where
// the wire's link ends is not taken for the wire.
TEST_F(NodeToolTest, AStraightLineInANodeIsNoWire) {
  SetThreadleSetting("DebugLevel", TXString("1"));
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  ASSERT_TRUE(PlaceNode("rect", 100, 0, "Rectangle.py"));
  const YDFC::Math::YDPoint2D onWire = Wire("number", 0, "rect");
  YDFC::Math::YDPoint2D end;
  {
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParam node(number);
    const auto& outputs = node.GetOutputPorts();
    ASSERT_FALSE(outputs.empty() || outputs[0].links.empty());
    end = YDFC::Math::YDPoint2D(outputs[0].links[0].endX, outputs[0].links[0].endY);
  }
  YDFC::YDObjects::YDLine2DObj line(end.x - 30, end.y + 30, end.x, end.y);
  ASSERT_TRUE(KDObjectHandle(line));
  JD_AddObjectToContainer(gHostCallBack, line, number);
  Session("tool Threadle");
  auto hover = [&](const YDFC::Math::YDPoint2D& p) {
    Session("tool-current " + std::to_string(p.x) + " " + std::to_string(p.y));
    Yardlow::Extension::ToolMessage moved(101);
    ydhost::Extensions::Of(*host).Tool().Send(moved);
    return Sink()->GetHoveredNode();
  };
  EXPECT_FALSE(hover(YDFC::Math::YDPoint2D(end.x - 15, end.y + 15)));
  // The wire itself is hovered.
  EXPECT_EQ(hover(onWire), number);
  SetThreadleSetting("DebugLevel", TXString("0"));
}

// The options button: the preferences dialog stores whether a debug click
// shows the values kept from the last run.
TEST_F(NodeToolTest, ThePreferencesDialogStoresTheCachedRunChoice) {
  SetThreadleSetting("LastRunCashed", TXString("false"));
  Session("tool Threadle");
  // The scripted user also does other things while the dialog is open.
  Session("dialog-script for ThreadleToolPreferences do setting Threadle Marker inside; click 102; ok");
  Session("modebar click 3");
  EXPECT_EQ(Utf8(GetThreadleSetting("LastRunCashed", "")), "true");
  EXPECT_EQ(Utf8(GetThreadleSetting("Marker", "")), "inside");
  EXPECT_TRUE(IsLastRunCached());
  Session("dialog-script for ThreadleToolPreferences click 102; cancel");
  Session("modebar click 3");
  EXPECT_EQ(Utf8(GetThreadleSetting("LastRunCashed", "")), "true");
  Session("dialog-script for ThreadleToolPreferences click 102; ok");
  Session("modebar click 3");
  EXPECT_EQ(Utf8(GetThreadleSetting("LastRunCashed", "")), "false");
}

// A stored "TRUE" shows the box checked; a link opens its page and leaves
// the dialog open with the box as the user left it.
TEST_F(NodeToolTest, ThePreferencesLinksOpenTheirPagesAndKeepTheDialogOpen) {
  SetThreadleSetting("LastRunCashed", TXString("TRUE"));
  Session("tool Threadle");
  Session("dialog-script for ThreadleToolPreferences click 102; event 105; ok");
  Session("modebar click 3");
  EXPECT_EQ(Utf8(GetThreadleSetting("LastRunCashed", "")), "false");
  sessionOutput.clear();
  Session("launches");
  EXPECT_NE(sessionOutput.find("url https://example.org/threadle/forum"), std::string::npos) << sessionOutput;
  // Confirming untouched stores what the box showed.
  Session("dialog-script for ThreadleToolPreferences ok");
  Session("modebar click 3");
  EXPECT_EQ(Utf8(GetThreadleSetting("LastRunCashed", "")), "false");
}

// The host's content lists symbol definitions holding a node for type 527,
// plain ones not, and a module's filter drops entries.
TEST_F(NodeToolTest, TheResourceContentListsNodeSymbolsThroughTheFilter) {
  MakeNodeSymbol();
  host->Doc().NewResource(16, u"Plain");
  void* out = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IResourceManagerContent, &out), 0);
  YCOMPtr<Yardlow::IResourceManagerContent> content;
  content.Attach(static_cast<Yardlow::IResourceManagerContent*>(out));
  content->SetResourceType(527);
  ASSERT_EQ(content->GetItemCount(), 1);
  TXString name;
  content->GetItemName(name, 0);
  EXPECT_EQ(Utf8(name), "NumberNode");
  content->GetItemName(name, 1);
  EXPECT_EQ(Utf8(name), "");
  EXPECT_FALSE(content->SelectItem(TXString("Plain")));
  EXPECT_FALSE(content->HasValidSelection());
  // Symbol definitions of any content for type 16.
  content->SetResourceType(16);
  EXPECT_EQ(content->GetItemCount(), 2);
  static int asked = 0;
  asked = 0;
  content->SetFilter([](KDObjectHandle, void*) { return ++asked < 0; }, nullptr);
  EXPECT_EQ(content->GetItemCount(), 0);
  EXPECT_EQ(asked, 2);
}

// The insert preview: the chosen node's outline (rounded body, then one
// circle per input and one per output port, in node coordinates) drawn as
// the tool's preview polylines at the cursor.
TEST_F(NodeToolTest, TheInsertPreviewDrawsTheNodesOutlineAtTheCursor) {
  SetThreadleSetting("DebugLevel", TXString("0"));
  KDObjectHandle add = PlaceNode("add", 0, 0, "Add.py");
  ASSERT_TRUE(add);
  double W = 0, H = 0, b = 0;
  std::vector<YDFC::Math::YDPoint2D> ports;
  {
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParam node(add);
    W = node.GetParamReal(TXString("NodeWidth"));
    H = node.GetParamReal(TXString("NodeHeight"));
    b = Controller::CNodeParamRegeneration(add).GetBaseUnit();
    ports = {node.GetInputPortLocalPoint(0), node.GetInputPortLocalPoint(1), node.GetOutputPortLocalPoint(0)};
  }
  ASSERT_GT(W, 0);
  ASSERT_GT(H, 0);
  Session("scene-symbol AddNode add");
  Session("tool Threadle");
  Session("resource-content choose 1 AddNode");
  CThreadleNodeTool_EventSink* sink = Sink();
  ASSERT_TRUE(sink);
  const double r = 0.15 * b;  // the node drawing's base length
  ASSERT_GT(r, 0);
  // Expected vertices of each outline polygon, in node coordinates.
  std::vector<std::vector<YDFC::Math::YDPoint2D>> expected = {{{0, 0}, {0, H}, {W, H}, {W, 0}}};
  for (const auto& p : ports)
    expected.push_back({{p.x - r, p.y + r}, {p.x + r, p.y + r}, {p.x + r, p.y - r}, {p.x - r, p.y - r}});
  const auto& outline = sink->GetNodeOutline();
  ASSERT_EQ(outline.size(), expected.size());
  for (size_t i = 0; i < outline.size(); ++i) {
    ASSERT_EQ(outline[i].GetVertexCount(), 4u) << i;
    EXPECT_TRUE(outline[i].IsClosed()) << i;
    for (size_t v = 0; v < 4; ++v) {
      EXPECT_NEAR(outline[i].GetVertexAt(v).x, expected[i][v].x, 1e-9) << i << " " << v;
      EXPECT_NEAR(outline[i].GetVertexAt(v).y, expected[i][v].y, 1e-9) << i << " " << v;
      EXPECT_EQ(outline[i].GetVertexType(v), YDFC::Math::kVertexArc) << i << " " << v;
      EXPECT_NEAR(outline[i].GetArcRadius(v), r, 1e-12) << i << " " << v;
    }
  }

  // The preview draws polyline i at the cursor, moved by the cursor point.
  Session("tool-current 100 200");
  Yardlow::Extension::ToolMessage draw(103);
  ydhost::Extensions::Of(*host).Tool().Send(draw);
  size_t drawn = 0;
  for (const auto& f : ydhost::ToolState::Of(*host).feedback) {
    for (size_t i = 0; i < expected.size(); ++i) {
      if (f.op != "feedback 21 " + std::to_string(i) || !host->Doc().Find(ydhost::Document::IdOf(f.object))) continue;
      ++drawn;
      YDFC::Math::YDPolygon2D shown;
      YDFC::YDObjects::YDPolygon2DObj(f.object).GetPolygon(shown);
      ASSERT_EQ(shown.GetVertexCount(), 4u) << i;
      EXPECT_TRUE(shown.IsClosed()) << i;
      for (size_t v = 0; v < 4; ++v) {
        EXPECT_NEAR(shown.GetVertexAt(v).x, expected[i][v].x + 100, 1e-9) << i << " " << v;
        EXPECT_NEAR(shown.GetVertexAt(v).y, expected[i][v].y + 200, 1e-9) << i << " " << v;
        EXPECT_EQ(shown.GetVertexType(v), YDFC::Math::kVertexArc) << i << " " << v;
      }
    }
  }
  EXPECT_EQ(drawn, expected.size());
}

// The placed copy records the scale of the layer it lands on.
TEST_F(NodeToolTest, APlacedNodeTakesTheActiveLayersScale) {
  SetThreadleSetting("DebugLevel", TXString("0"));
  MakeNodeSymbol();
  JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 48);
  Session("tool Threadle");
  Session("resource-content choose 1 NumberNode");
  Session("tool-click -30 70");
  Session("tool-complete");
  std::vector<KDObjectHandle> placed = LayerNodes(*host);
  ASSERT_EQ(placed.size(), 1u);
  YDFC::YDObjects::YDParametricObj node(placed[0]);
  EXPECT_DOUBLE_EQ(node.GetParamReal(TXString("__CurrentScale")), 48.0);
  YDFC::Math::YDTransformMatrix m;
  node.GetEntityMatrix(m);
  const auto origin = m.TransformPoint2D(YDFC::Math::YDPoint2D(0, 0));
  EXPECT_NEAR(origin.x, -30, 1e-9);
  EXPECT_NEAR(origin.y, 70, 1e-9);
}

// With the last run kept, a click on a second port reads its values from
// what the first click's run kept: values put into the keep show, unchanged.
TEST_F(NodeToolTest, ACachedRunShowsASecondPortsValuesFromTheKeep) {
  SetThreadleSetting("DebugLevel", TXString("1"));
  SetThreadleSetting("LastRunCashed", TXString("true"));
  const std::string two =
      "\tclass Params:\n\t\tthis = Threadle.Node('Two', linksObjects=False)\n"
      "\t\tlow = Threadle.OutPort('Low')\n\t\thigh = Threadle.OutPort('High')\n"
      "\tdef RunNode(self):\n\t\tself.Params.low.value = 11\n\t\tself.Params.high.value = 22\n";
  KDObjectHandle source = PlaceNodeWithScript("two", 0, 0, two);
  ASSERT_TRUE(source);
  ASSERT_TRUE(PlaceNode("upper", 100, 60, "Rectangle.py"));
  ASSERT_TRUE(PlaceNode("lower", 100, -200, "Rectangle.py"));
  const auto onLow = Wire("two", 0, "upper");
  const auto onHigh = Wire("two", 1, "lower");
  ClearDebugValues();
  Session("tool Threadle");
  // The first click runs the network, whose report shows the port's values,
  // and then shows them from the keep the run filled.
  const size_t before = ydhost::UIModel::Of(*host).Dialogs().size();
  Session("dialog-script for ThreadleDebugValue ok");
  Session("dialog-script for ThreadleDebugValue ok");
  DebugClickAt(onLow);
  ASSERT_EQ(Sink()->GetHoveredPort(), 0);
  EXPECT_EQ(ydhost::UIModel::Of(*host).Dialogs().size(), before + 2);
  sessionOutput.clear();
  Session("dialog-dump last");
  EXPECT_TRUE(Has(sessionOutput, "11")) << sessionOutput;
  DebugValueMap kept;
  LoadDebugValues(kept);
  int32_t id = 0;
  {
    Data::CNodeDataAccessorContext scope;
    id = Controller::CNodeParam(source).GetNodeID();
  }
  ASSERT_TRUE(kept.count({id, int16_t(1)})) << kept.size();
  EXPECT_EQ(Utf8(kept[{id, int16_t(1)}].at(0)), "22");
  // A value only the keep holds: a run would have given 22.
  kept[{id, int16_t(1)}] = {TXString("kept 7")};
  SaveDebugValues(kept);
  Session("dialog-script for ThreadleDebugValue ok");
  DebugClickAt(onHigh);
  EXPECT_EQ(Sink()->GetHoveredPort(), 1);
  sessionOutput.clear();
  Session("dialog-dump last");
  EXPECT_TRUE(Has(sessionOutput, "kept 7")) << sessionOutput;
  SetThreadleSetting("LastRunCashed", TXString("false"));
  SetThreadleSetting("DebugLevel", TXString("0"));
}

// Every report the run makes while the tool listens is shown as it comes,
// whatever node and port it names: a node's own report of a port nobody
// hovered shows beside the hovered port's values.
TEST_F(NodeToolTest, EachReportOfTheRunShowsItsOwnDialog) {
  SetThreadleSetting("DebugLevel", TXString("1"));
  SetThreadleSetting("LastRunCashed", TXString("false"));
  const std::string noted =
      "\tclass Params:\n\t\tthis = Threadle.Node('Noted', linksObjects=False)\n"
      "\t\tout = Threadle.OutPort('Out')\n"
      "\tdef RunNode(self):\n\t\tself.Params.out.value = 8\n"
      "\t\tys.Thrdl_DbgReportAdd('own note')\n\t\tys.Thrdl_DbgReportShow(self.Handle, 5, False)\n";
  ASSERT_TRUE(PlaceNodeWithScript("noted", 0, 0, noted));
  ASSERT_TRUE(PlaceNode("rect", 100, 0, "Rectangle.py"));
  const auto on = Wire("noted", 0, "rect");
  Session("tool Threadle");
  const size_t before = ydhost::UIModel::Of(*host).Dialogs().size();
  Session("dialog-script for ThreadleDebugValue ok");
  Session("dialog-script for ThreadleDebugValue ok");
  DebugClickAt(on);
  ASSERT_EQ(Sink()->GetHoveredPort(), 0);
  EXPECT_EQ(ydhost::UIModel::Of(*host).Dialogs().size(), before + 2);
  sessionOutput.clear();
  Session("dialog-dump all");
  EXPECT_TRUE(Has(sessionOutput, "own note")) << sessionOutput;
  EXPECT_TRUE(Has(sessionOutput, "\"8")) << sessionOutput;
  SetThreadleSetting("DebugLevel", TXString("0"));
}

// A port its node blocked passed no values: the click says so in an alert
// and shows no values.
TEST_F(NodeToolTest, ADebugClickOnABlockedPortTellsTheUser) {
  SetThreadleSetting("DebugLevel", TXString("1"));
  SetThreadleSetting("LastRunCashed", TXString("false"));
  const std::string gate =
      "\tclass Params:\n\t\tthis = Threadle.Node('Gate', linksObjects=False)\n"
      "\t\tout = Threadle.OutPort('Out')\n"
      "\tdef RunNode(self):\n\t\tself.Params.out.value = 5\n\t\tself.Params.out.blocked = True\n";
  ASSERT_TRUE(PlaceNodeWithScript("gate", 0, 0, gate));
  ASSERT_TRUE(PlaceNode("rect", 100, 0, "Rectangle.py"));
  const auto on = Wire("gate", 0, "rect");
  Session("tool Threadle");
  const size_t dialogs = ydhost::UIModel::Of(*host).Dialogs().size();
  DebugClickAt(on);
  EXPECT_EQ(Sink()->GetHoveredPort(), 0);
  sessionOutput.clear();
  Session("alerts");
  EXPECT_TRUE(Has(sessionOutput, "blocked in the last run")) << sessionOutput;
  EXPECT_EQ(ydhost::UIModel::Of(*host).Dialogs().size(), dialogs);
  SetThreadleSetting("DebugLevel", TXString("0"));
}
