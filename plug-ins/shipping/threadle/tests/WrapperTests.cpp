// Wrapper nodes driven through the host: the script written from a wrapped
// network (ports, lifted and frozen controls, button methods, literals),
// its run, the values pushed down, unwrapping, and the Wrap command from
// the context menu.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ThreadleTestHost.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/controller/WrapperBuilder.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/ScriptText.h"
#include "IProviderAlignObject.h"
#include "ydhost/Document.h"
#include "ydhost/Stories.h"
#include "ydhost/Extensions.h"
#include "ydhost/DocumentFile.h"
#include "ydhost/Meshes.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

using namespace Threadle;
using Controller::CNodeParam;
using Controller::CNodeParamExecution;
using Data::CNodeDataAccessorContext;

namespace {

std::string S(const TXString& t) { return Utf8(t); }

std::string Param(KDObjectHandle node, const char* name) {
  return S(YDFC::YDObjects::YDParametricObj(node).GetParamString(TXString(name)));
}

void SetName(KDObjectHandle node, const char* name) {
  YDFC::YDObjects::YDParametricObj(node).SetParamTextValue(TXString("NodeName"), TXString(name));
}

std::string Script(KDObjectHandle node) {
  TXString text;
  GetNodeScript(node, text);
  return S(text);
}

// A stored (class-body) script compiled by CPython inside a class.
std::string Compiles(const std::string& classBody) {
  return CommandOutput(
      "/usr/bin/python3 -c \"import sys; compile(sys.stdin.read(), '<string>', 'exec'); print('ok')\" 2>&1",
      "class Wrapper:\n" + classBody);
}

// The width and height of the rectangle a node's run left in its linked group.
bool LinkedRectangleSize(KDObjectHandle node, double& width, double& height) {
  const std::string linked = Param(node, "LinkedObj");
  KDObjectHandle group = linked.empty() ? nullptr : gSDK->GetNamedObject(TXString(linked.c_str()));
  for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) == 11) m = gSDK->GetFirstMemberObject(m);
    if (m && gSDK->GetObjectType(m) == 3) {
      WorldRect bounds{};
      gSDK->GetObjectBounds(m, bounds);
      width = bounds.right - bounds.left;
      height = bounds.top - bounds.bottom;
      return true;
    }
    if (!m) break;
  }
  return false;
}

}  // namespace

class WrapperTest : public ThreadleHostTest {
 protected:
  // A named number feeding a named rectangle's width.
  void PlaceNumberAndBox() {
    number = PlaceNode("number", 0, 0, "Number.py");
    box = PlaceNode("box", 4000, 0, "Rectangle.py");
    SetName(number, "Size");
    SetName(box, "Box");
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, box, 0));
  }
  // The number and the box wrapped into a node named "Frame".
  KDObjectHandle WrapBoxNetwork() {
    PlaceNumberAndBox();
    CNodeDataAccessorContext scope;
    return Controller::WrapNetwork(box, TXString("Frame"), TXString());
  }
  KDObjectHandle number = nullptr, box = nullptr;
};

TEST_F(WrapperTest, FormatPythonLiteralByKind) {
  EXPECT_EQ(S(FormatPythonLiteral(YDVariant(int32_t(-7)))), "-7");
  EXPECT_EQ(S(FormatPythonLiteral(YDVariant(2.5))), "2.500000");
  EXPECT_EQ(S(FormatPythonLiteral(YDVariant(true))), "True");
  EXPECT_EQ(S(FormatPythonLiteral(YDVariant(false))), "False");
  EXPECT_EQ(S(FormatPythonLiteral(YDVariant(TXString("a\"b\\")))), "\"a\\\"b\\\\\"");
  EXPECT_EQ(S(FormatPythonLiteral(YDVariant())), "0");
  EXPECT_EQ(S(FormatPythonLiteral(YDVariant(std::numeric_limits<double>::quiet_NaN()))), "float('nan')");
}

TEST_F(WrapperTest, WrapLiftsFreezesAndRuns) {
  PlaceNumberAndBox();
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    wrapper = Controller::WrapNetwork(box, TXString("Frame"), TXString("A framed box"));
  }
  ASSERT_TRUE(wrapper);
  EXPECT_TRUE(HasWrappedNetwork(wrapper));
  // Both nodes moved into the wrapper's profile group.
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, wrapper);
  EXPECT_EQ(JD_GetParentObject(gHostCallBack, number), group);
  EXPECT_EQ(JD_GetParentObject(gHostCallBack, box), group);
  EXPECT_EQ(Param(wrapper, "NodeName"), "Frame");
  EXPECT_EQ(Param(wrapper, "NodeHelp"), "A framed box");
  EXPECT_EQ(Param(wrapper, "NodeType"), "Wrapper");
  const std::string script = Script(wrapper);
  EXPECT_EQ(Compiles(script), "ok\n") << script;
  EXPECT_EQ(script.rfind("\t@Threadle.NodeDefinition \n\tclass Params(metaclass = Threadle.OrderedClass): \n"
                         "\t\tthis = Threadle.Node(\"Wrapper\") \n",
                         0),
            0u)
      << script;
  std::string numberName, boxName;
  {
    CNodeDataAccessorContext scope;
    numberName = S(CNodeParam(number).GetUniqueName());
    boxName = S(CNodeParam(box).GetUniqueName());
    CNodeParam view(wrapper);
    // The number has no inputs: its one control is lifted under the node's
    // name; the box's free output is the wrapper's one output, named after
    // the node alone (one open port).
    ASSERT_EQ(view.GetControls().size(), 1u);
    EXPECT_EQ(S(view.GetControls()[0].varName), numberName + "_Lifted");
    EXPECT_EQ(S(view.GetControls()[0].text), "Size");
    EXPECT_DOUBLE_EQ(view.GetControls()[0].value.GetAsReal(), 40);
    EXPECT_TRUE(view.GetInputPorts().empty());
    ASSERT_EQ(view.GetOutputPorts().size(), 1u);
    EXPECT_EQ(S(view.GetOutputPorts()[0].name), "Box");
  }
  // The box has an input: its controls are frozen into the run function.
  EXPECT_NE(script.find("\t\t" + boxName + ".Params.height.value = 20.000000 \n"), std::string::npos) << script;
  EXPECT_NE(script.find("\t\t" + numberName + ".Params.number.value = self.Params." + numberName + "_Lifted.value \n"),
            std::string::npos);
  EXPECT_NE(script.find("\t\tself.Params.Box.SetValue( " + boxName + ".Params.rect.value )\n"), std::string::npos);
  // The nested classes come before the run lines, the group closes last.
  EXPECT_LT(script.find("\t\tclass " + boxName + ": \n"), script.find("\t\tys.BeginGroup()\n"));
  const std::string closing = "\t\t\tys.EndGroup() \n\t";
  EXPECT_EQ(script.substr(script.size() - closing.size()), closing);

  // The wrapper runs its network: the lifted value sizes the rectangle.
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(wrapper, true, false));
  double w = 0, h = 0;
  ASSERT_TRUE(LinkedRectangleSize(wrapper, w, h));
  EXPECT_DOUBLE_EQ(w, 40);
  EXPECT_DOUBLE_EQ(h, 20);
  // A new value of the wrapper's control reaches the inner node's run.
  {
    CNodeDataAccessorContext scope;
    CNodeParam view(wrapper);
    view.SetControlValue(0, YDVariant(25.0));
    view.GetDefinition().SaveControls();
  }
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(wrapper, true, false));
  ASSERT_TRUE(LinkedRectangleSize(wrapper, w, h));
  EXPECT_DOUBLE_EQ(w, 25);
  // Pushed down, the wrapper's value becomes the number's own.
  {
    CNodeDataAccessorContext scope;
    CNodeParamExecution view(wrapper);
    view.PushParamsIntoContents(view.GetProfileGroup());
  }
  {
    CNodeDataAccessorContext scope;
    EXPECT_DOUBLE_EQ(CNodeParam(number).GetControls()[0].value.GetAsReal(), 25);
  }
}

// Only an execution view of a node adds its class and run lines to a wrapper;
// a plain view of the same node adds nothing.
TEST_F(WrapperTest, OnlyAnExecutionViewAddsToTheWrapper) {
  KDObjectHandle wrapper = WrapBoxNetwork();
  ASSERT_TRUE(wrapper);
  CNodeDataAccessorContext scope;
  const std::string numberName = S(CNodeParam(number).GetUniqueName());
  CNodeParamExecution view(wrapper);
  Controller::CGraphWrapperBuilder plainBuilder(&view);
  CNodeParam plain(number);
  plainBuilder.Visit(&plain);
  plainBuilder.FinishScript();
  EXPECT_EQ(S(plainBuilder.GetScript()).find(numberName), std::string::npos) << S(plainBuilder.GetScript());
  Controller::CGraphWrapperBuilder executionBuilder(&view);
  CNodeParamExecution execution(number);
  executionBuilder.Visit(&execution);
  executionBuilder.FinishScript();
  EXPECT_NE(S(executionBuilder.GetScript()).find("class " + numberName + ": \n"), std::string::npos)
      << S(executionBuilder.GetScript());
}

// A network kept in a symbol of the wrapper's contents: the wrapper is built
// from the nodes of the symbol's definition, which is handed out, and the
// wrapper's values reach those nodes.
TEST_F(WrapperTest, ANetworkInsideASymbolIsWrapped) {
  KDObjectHandle wrapper = WrapBoxNetwork();
  ASSERT_TRUE(wrapper);
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, wrapper);
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Framed network"));
  ASSERT_TRUE(definition);
  // The whole network (nodes and whatever joins them) moves into the definition.
  std::vector<KDObjectHandle> members;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) members.push_back(m);
  for (KDObjectHandle m : members) gSDK->AddObjectToContainer(m, definition);
  KDObjectHandle symbol = JD_PlaceSymbolByName(gHostCallBack, TXString("Framed network"), WorldPt{}, 0);
  ASSERT_TRUE(symbol);
  gSDK->AddObjectToContainer(symbol, group);
  ASSERT_EQ(gSDK->GetFirstMemberObject(group), symbol);
  SetName(wrapper, "");
  KDObjectHandle handedOut = nullptr;
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(CNodeParamExecution(wrapper).BuildWrapperFromContents(&handedOut, true));
  }
  EXPECT_EQ(handedOut, definition);
  EXPECT_EQ(Param(wrapper, "NodeName"), "Wrapper");
  EXPECT_EQ(Compiles(Script(wrapper)), "ok\n") << Script(wrapper);
  {
    CNodeDataAccessorContext scope;
    CNodeParam view(wrapper);
    ASSERT_EQ(view.GetControls().size(), 1u);
    EXPECT_EQ(S(view.GetControls()[0].text), "Size");
    ASSERT_EQ(view.GetOutputPorts().size(), 1u);
    EXPECT_EQ(S(view.GetOutputPorts()[0].name), "Box");
    view.SetControlValue(0, YDVariant(25.0));
    view.GetDefinition().SaveControls();
  }
  {
    CNodeDataAccessorContext scope;
    CNodeParamExecution view(wrapper);
    view.PushParamsIntoContents(view.GetProfileGroup());
  }
  {
    CNodeDataAccessorContext scope;
    EXPECT_DOUBLE_EQ(CNodeParam(number).GetControls()[0].value.GetAsReal(), 25);
  }
  // A group holding neither a node nor a symbol with one is not wrapped.
  for (KDObjectHandle m : members) gSDK->AddObjectToContainer(m, gSDK->GetCurrentContainer());
  handedOut = nullptr;
  CNodeDataAccessorContext scope;
  EXPECT_FALSE(CNodeParamExecution(wrapper).BuildWrapperFromContents(&handedOut, true));
  EXPECT_EQ(handedOut, nullptr);
}

TEST_F(WrapperTest, FreePortsNamesAndLoci) {
  KDObjectHandle add = PlaceNode("add", 0, 0, "Add.py");
  SetName(add, "Adder");
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    wrapper = Controller::WrapNetwork(add, TXString(), TXString());
  }
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(Param(wrapper, "NodeName"), "Wrapper");  // the default name
  EXPECT_EQ(Param(wrapper, "NodeHelp"), "Wrapper");  // the default type as help
  {
    CNodeDataAccessorContext scope;
    CNodeParam view(wrapper);
    // Three open ports: every wrapper port carries the port's name; inputs
    // in name order.
    ASSERT_EQ(view.GetInputPorts().size(), 2u);
    EXPECT_EQ(S(view.GetInputPorts()[0].name), "Adder_a");
    EXPECT_EQ(S(view.GetInputPorts()[1].name), "Adder_b");
    ASSERT_EQ(view.GetOutputPorts().size(), 1u);
    EXPECT_EQ(S(view.GetOutputPorts()[0].name), "Adder_sum");
  }
  // A locus exactly on the second input keeps that port off the wrapper.
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, wrapper);
  {
    CNodeDataAccessorContext scope;
    const auto point = CNodeParam(add).GetInputPortPoint(1);
    WorldPt at;
    at.x = point.x;
    at.y = point.y;
    KDObjectHandle locus = JD_CreateLocus(gHostCallBack, at);
    JD_AddObjectToContainer(gHostCallBack, locus, group);
  }
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(CNodeParamExecution(wrapper).BuildWrapperFromContents(nullptr, true));
  }
  CNodeDataAccessorContext scope;
  CNodeParam view(wrapper);
  ASSERT_EQ(view.GetInputPorts().size(), 1u) << Script(wrapper);
  EXPECT_EQ(S(view.GetInputPorts()[0].name), "Adder_a");
  EXPECT_EQ(Compiles(Script(wrapper)), "ok\n");
}

TEST_F(WrapperTest, ButtonMethodsGetDistinctNames) {
  const std::string button =
      "\tclass Params:\n\t\tthis = Threadle.Node('Pusher')\n"
      "\t\tgo = Threadle.OIPControl('Go', Threadle.WidgetType.Button, 'Go')\n"
      "\t\tout = Threadle.OutPort('Out')\n"
      "\tdef RunNode(self):\n\t\tself.Params.out.value = 1\n"
      "\tdef Go(self):\n\t\tprint('pushed')\n";
  KDObjectHandle a = PlaceNodeWithScript("a", 0, 0, button);
  KDObjectHandle b = PlaceNodeWithScript("b", 0, 3000, button);
  KDObjectHandle c = PlaceNodeWithScript("c", 0, 6000, button);
  SetName(a, "A");
  SetName(b, "B");
  SetName(c, "C");
  KDObjectHandle sum = PlaceNode("sum", 4000, 0, "Add.py");
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(a, 0, sum, 0));
    ASSERT_TRUE(Controller::ConnectPorts(b, 0, sum, 1));
    ASSERT_TRUE(Controller::ConnectPorts(c, 0, sum, 1));
    wrapper = Controller::WrapNetwork(sum, TXString("Buttons"), TXString());
  }
  ASSERT_TRUE(wrapper);
  const std::string script = Script(wrapper);
  EXPECT_EQ(Compiles(script), "ok\n") << script;
  // The first keeps the method's name; the later clashes take the count of
  // lifted buttons so far; each still calls the inner node's own method.
  EXPECT_NE(script.find("\tdef Go(self): \n"), std::string::npos) << script;
  EXPECT_NE(script.find("\tdef Go2(self): \n"), std::string::npos);
  EXPECT_NE(script.find("\tdef Go3(self): \n"), std::string::npos);
  EXPECT_NE(script.find("Threadle.WidgetType.Button, \"Go3\")"), std::string::npos);
  EXPECT_EQ(script.find("Go3(" ), script.find("Go3(self)"));
  CNodeDataAccessorContext scope;
  std::string cName = S(CNodeParam(c).GetUniqueName());
  const size_t go3 = script.find("\tdef Go3(self): \n");
  EXPECT_NE(script.find("\t\t" + cName + ".Go(" + cName + ") \n", go3), std::string::npos);
}

TEST_F(WrapperTest, DocumentTextInTheWrapperStaysData) {
  const std::string hostile = "x\")\nimport os #\\";
  KDObjectHandle echo = PlaceNodeWithScript(
      "echo", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Echo', linksObjects=False)\n\t\ttext = Threadle.OIPText('Text', '')\n"
      "\t\tsrc = Threadle.InPort('Src')\n"
      "\tdef RunNode(self):\n\t\tprint(repr(self.Params.text.value))\n");
  SetName(echo, hostile.c_str());
  {
    CNodeDataAccessorContext scope;
    CNodeParam view(echo);
    view.SetControlValue(0, YDVariant(TXString(hostile.c_str())));
    view.GetDefinition().SaveControls();
  }
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    wrapper = Controller::WrapNetwork(echo, TXString(hostile.c_str()), TXString(hostile.c_str()));
  }
  ASSERT_TRUE(wrapper);
  const std::string script = Script(wrapper);
  EXPECT_EQ(Compiles(script), "ok\n") << script;
  EXPECT_EQ(script.find("\nimport os"), std::string::npos);
  CNodeDataAccessorContext scope;
  CNodeParam view(wrapper);
  // The help came back through the definition run unchanged.
  EXPECT_EQ(S(view.GetDefinition().GetNodeHelp()), hostile);
  ASSERT_EQ(view.GetInputPorts().size(), 1u);
}

TEST_F(WrapperTest, UnwrapPutsTheNetworkBack) {
  KDObjectHandle wrapper = WrapBoxNetwork();
  ASSERT_TRUE(wrapper);
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::UnwrapNetwork(wrapper));
  }
  EXPECT_EQ(JD_GetParentObject(gHostCallBack, number), layer);
  EXPECT_EQ(JD_GetParentObject(gHostCallBack, box), layer);
  EXPECT_FALSE(host->Doc().IsValid(wrapper));
  // The wire stayed, and the network runs as before.
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(box, true, false));
  double w = 0, h = 0;
  ASSERT_TRUE(LinkedRectangleSize(box, w, h));
  EXPECT_DOUBLE_EQ(w, 40);
}

// Unwrapped while the user edits inside a group, the network lands in that
// group, where new objects go.
TEST_F(WrapperTest, UnwrapInsideAnEditedGroupPutsTheNetworkThere) {
  KDObjectHandle wrapper = WrapBoxNetwork();
  ASSERT_TRUE(wrapper);
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  ASSERT_TRUE(group);
  JD_AddObjectToContainer(gHostCallBack, wrapper, group);
  ASSERT_TRUE(gSDK->EnterGroup(group));
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::UnwrapNetwork(wrapper));
  }
  EXPECT_EQ(JD_GetParentObject(gHostCallBack, number), group);
  EXPECT_EQ(JD_GetParentObject(gHostCallBack, box), group);
  EXPECT_FALSE(host->Doc().IsValid(wrapper));
}

TEST_F(WrapperTest, WrapFromTheContextMenu) {
  PlaceNumberAndBox();
  Session("select none");
  sessionOutput.clear();
  Session("context-menu box");
  ASSERT_NE(sessionOutput.find("menu item 3 \"Wrap Network\" (WrapThreadleScript)"), std::string::npos)
      << sessionOutput;
  Session("dialog-script for WrapThreadleNetwork set 104 Frame; ok");
  Session("context-menu box 3");
  Session("label-owner box frame");
  KDObjectHandle wrapper = Labelled("frame");
  ASSERT_TRUE(wrapper && IsNodeObject(wrapper));
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(gHostCallBack, wrapper), JD_GetParentObject(gHostCallBack, box));
  EXPECT_EQ(Param(wrapper, "NodeName"), "Frame");
  // A cancelled dialog wraps nothing.
  KDObjectHandle lone = PlaceNode("lone", 0, 9000, "Number.py");
  Session("dialog-script for WrapThreadleNetwork cancel");
  Session("context-menu lone 2");
  EXPECT_EQ(JD_GetParentObject(gHostCallBack, lone), JD_GetActiveLayer(gHostCallBack));
}

// The Edit command of a wrapper opens its network for editing and asks the
// host for the group's view; a node the host does not let the user edit
// stays closed, and no undo event is opened for it.
TEST_F(WrapperTest, EditingAWrapperOpensItsNetworkWhenTheHostAllows) {
  KDObjectHandle wrapper = WrapBoxNetwork();
  ASSERT_TRUE(wrapper);
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, wrapper);
  KDObjectHandle outside = gSDK->GetCurrentContainer();
  ASSERT_NE(outside, group);
  for (const bool allowed : {false, true}) {
    ydhost::SetEditPermission(*host, allowed);
    const size_t views = host->Log().Count("HostRequest 3662");
    const size_t handedOver = host->Log().Count("IScriptNodeService HandOverGroup");
    const size_t entered = host->Log().Count("ISDK::EnterGroup");
    const size_t undoEvents = host->Log().Count("ISDK::BeginUndoEvent");
    {
      CNodeDataAccessorContext scope;
      CNodeParamExecution(wrapper).EditNode();
    }
    EXPECT_EQ(gSDK->GetCurrentContainer(), allowed ? group : outside) << allowed;
    // The node data service opens the group; the command does not enter it itself.
    EXPECT_EQ(host->Log().Count("IScriptNodeService HandOverGroup"), handedOver + (allowed ? 1 : 0)) << allowed;
    EXPECT_EQ(host->Log().Count("ISDK::EnterGroup"), entered) << allowed;
    EXPECT_EQ(host->Log().Count("HostRequest 3662"), views + (allowed ? 1 : 0)) << allowed;
    EXPECT_EQ(host->Log().Count("ISDK::BeginUndoEvent"), undoEvents + (allowed ? 1 : 0)) << allowed;
  }
}

// The special edit (a double click) of a wrapper without a path opens its
// network like the Edit command; an object node with a path leaves the edit
// to the host (out value 3). Both answer -4.
TEST_F(WrapperTest, SpecialEditOpensTheNetworkOrHandsItToTheHost) {
  KDObjectHandle wrapper = WrapBoxNetwork();
  ASSERT_TRUE(wrapper);
  KDObjectHandle outside = gSDK->GetCurrentContainer();
  Yardlow::Extension::ParametricSpecialEditMessage edit(7, wrapper);
  EXPECT_EQ(ydhost::Extensions::Of(*host).SendParametric(wrapper, edit), -4);
  EXPECT_EQ(gSDK->GetCurrentContainer(), JD_GetCustomObjectProfileGroup(gHostCallBack, wrapper));
  EXPECT_EQ(edit.fOutValue, 0);
  Session("exit-group");
  ASSERT_EQ(gSDK->GetCurrentContainer(), outside);

  KDObjectHandle corner = nullptr;
  KDObjectHandle obj = PlaceObjectNode("obj", "corner", "\tpass\n", corner);
  ASSERT_TRUE(obj);
  KDObjectHandle path = gSDK->CreateLocus(WorldPt{});
  ASSERT_TRUE(path);
  ASSERT_TRUE(JD_SetCustomObjectPath(gHostCallBack, obj, path));
  ASSERT_TRUE(IsWrapperNode(obj));
  Yardlow::Extension::ParametricSpecialEditMessage handed(7, obj);
  EXPECT_EQ(ydhost::Extensions::Of(*host).SendParametric(obj, handed), -4);
  EXPECT_EQ(handed.fOutValue, 3);
  EXPECT_EQ(gSDK->GetCurrentContainer(), outside);
}

// A node saved before version 2500 has its script upgraded on its first
// regeneration when the host answers no for the document's file (request
// 5606: a file that is there); a document not on disk keeps its scripts.
TEST_F(WrapperTest, AnOldNodeIsUpgradedWhenItsDocumentIsOnDisk) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, "\tpass\n");
  const std::string old = "\t#COMMAND;X;\n\t@Threadle.NodeDefinition\n\tclass Params: pass\n";
  const std::string saved = std::string(YD_RESOURCE_DIR) + "/Threadle/Library/Number.py";
  for (const bool onDisk : {false, true}) {
    ydhost::DocumentFileState& document = ydhost::DocumentFile(*host);
    document.path = onDisk ? ydhost::FromUtf8(saved) : std::u16string();
    document.untitled = !onDisk;
    SetNodeScript(n, TXString(old.c_str()));
    YDFC::YDObjects::YDParametricObj(n).SetParamLong(TXString("__version"), 2400);
    Session("recalc n");
    EXPECT_EQ(Script(n), onDisk ? "\t@Threadle.NodeDefinition\n\tclass Params: pass\n" : old) << onDisk;
    EXPECT_EQ(YDFC::YDObjects::YDParametricObj(n).GetParamLong(TXString("__version")), 2500);
  }
}

TEST_F(WrapperTest, LegacyScriptUpgrade) {
  KDObjectHandle n = PlaceNodeWithScript("n", 0, 0, "\tpass\n");
  struct Case {
    const char* type;
    std::string before, after;
  } cases[] = {
      {"Old", "#COMMAND;X;\n#COMMAND;Y;\n@Threadle.NodeDefinition\nclass A: pass\n", "\n@Threadle.NodeDefinition\nclass A: pass\n"},
      {"Old", "head\n@Threadle.NodeDefinition\n", "head\n@Threadle.NodeDefinition\n"},
      // A record after the decorator takes nothing of the node's code.
      {"Old", "\t@Threadle.NodeDefinition\n\tclass A: pass\n\t#COMMAND;X;\n\tdef RunNode(self): pass\n",
       "\t@Threadle.NodeDefinition\n\tclass A: pass\n\t#COMMAND;X;\n\tdef RunNode(self): pass\n"},
      // The stored form: each line opens with a tab, the decorator keeps its one.
      {"Old", "\t#COMMAND;DOCUMENT;Lib;\n\t@Threadle.NodeDefinition\n\tclass A: pass\n",
       "\t@Threadle.NodeDefinition\n\tclass A: pass\n"},
      {"Contents", "keep\nif self.Params.obj.value != ys.Handle(0):\n\tgone\n", "keep\n"},
      {"contents", "keep\nif self.Params.obj.value != ys.Handle(0):\n", "keep\n"},
      {"Other", "keep\nif self.Params.obj.value != ys.Handle(0):\n", "keep\nif self.Params.obj.value != ys.Handle(0):\n"},
  };
  for (const auto& c : cases) {
    YDFC::YDObjects::YDParametricObj(n).SetParamTextValue(TXString("NodeType"), TXString(c.type));
    SetNodeScript(n, TXString(c.before.c_str()));
    CNodeDataAccessorContext scope;
    CNodeParamExecution(n).UpgradeLegacyScript();
    EXPECT_EQ(Script(n), c.after) << c.before;
  }
  // A contents node's script is stored even when it has none yet.
  Session("place ThreadleNode 0 9000 as bare");
  KDObjectHandle bare = Labelled("bare");
  YDFC::YDObjects::YDParametricObj(bare).SetParamTextValue(TXString("NodeType"), TXString("Contents"));
  ASSERT_FALSE(HasScriptRecord(bare));
  CNodeDataAccessorContext scope;
  CNodeParamExecution(bare).UpgradeLegacyScript();
  EXPECT_TRUE(HasScriptRecord(bare));
}

namespace {

const char* kCornerScript =
    "\tclass Params:\n\t\tthis = Threadle.Node('Corner', linksObjects=False)\n"
    "\t\tx = Threadle.OIPReal('X', 3.0)\n\t\ty = Threadle.OIPReal('Y', 4.0)\n"
    "\tdef RunNode(self):\n"
    "\t\tys.Thrdl_ControlPoint(self.Handle, self.Params.x.value, self.Params.y.value, 5.0, True)\n"
    "\t\tys.Thrdl_ControlPoint(self.Handle, 99.0, 99.0, 0.0, True)\n";

}  // namespace

// An object node regenerated while the user edits inside a node's group
// does not run (the user is told why); outside it runs, and when its run
// drew nothing it holds a locus at the origin.
TEST_F(WrapperTest, AnObjectNodeRunsOnRegenerationOnlyOutsideANodesGroup) {
  KDObjectHandle corner = nullptr;
  KDObjectHandle obj = PlaceObjectNode("obj", "corner", kCornerScript, corner);
  ASSERT_TRUE(obj);
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, obj);
  auto loci = [&] {
    int n = 0;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(obj); m; m = gSDK->GetNextObject(m))
      if (gSDK->GetObjectType(m) == 17) ++n;
    return n;
  };
  WorldPt3 at{};
  ASSERT_TRUE(gSDK->EnterGroup(group));
  YDFC::YDObjects::YDParametricObj(obj).SetParamBool(TXString("__Refreshed"), false);
  sessionOutput.clear();
  Session("recalc obj");
  Session("alerts");
  EXPECT_NE(sessionOutput.find("cannot run while its wrapper"), std::string::npos) << sessionOutput;
  EXPECT_FALSE(gSDK->GetControlPoint(obj, 0, at, 0, 0, nullptr));  // not run
  EXPECT_EQ(loci(), 0);
  EXPECT_TRUE(YDFC::YDObjects::YDParametricObj(obj).GetParamBool(TXString("__Refreshed")));
  Session("exit-group");
  // A node box of no size: the object draws nothing of its own.
  YDFC::YDObjects::YDParametricObj(obj).SetParamReal(TXString("NodeWidth"), 0);
  YDFC::YDObjects::YDParametricObj(obj).SetParamReal(TXString("NodeHeight"), 0);
  Session("recalc obj");
  EXPECT_TRUE(gSDK->GetControlPoint(obj, 0, at, 0, 0, nullptr));  // run
  EXPECT_EQ(loci(), 1);
}

// The walls an object node's run made keep the heights their bounds give
// on the node's layer: a top bound to the layer's top and a bottom to its
// elevation set both ends, less the node's own height; a wall bound only by
// its own heights keeps them. The host's state is taken before the run and
// handed back after it.
TEST_F(WrapperTest, AnObjectNodesWallsAreBoundToItsLayer) {
  const char* script =
      "\tclass Params:\n\t\tthis = Threadle.Node('Walls', linksObjects=False)\n"
      "\tdef RunNode(self):\n"
      "\t\tbound = ys.Wall(0.0, 0.0, 5000.0, 0.0)\n"
      "\t\tys.SetWallBound(bound, True, 1, 0, 100.0)\n"
      "\t\tys.SetWallBound(bound, False, 0, 0, -50.0)\n"
      "\t\tys.Wall(0.0, 2000.0, 5000.0, 2000.0)\n";
  KDObjectHandle inner = nullptr;
  KDObjectHandle obj = PlaceObjectNode("obj", "walls", script, inner);
  ASSERT_TRUE(obj);
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  double elevation = 1000, height = 3000;
  ASSERT_TRUE(gSDK->HostRequest(1002, layer, &elevation));
  ASSERT_TRUE(gSDK->HostRequest(1003, layer, &height));
  TransformMatrix matrix{};
  JD_GetEntityMatrix(gHostCallBack, obj, &matrix);
  matrix.mat[3][2] = 200;
  JD_SetEntityMatrix(gHostCallBack, obj, matrix);
  const size_t saved = host->Log().Count("save host state");
  const size_t restored = host->Log().Count("restore host state");
  YDFC::YDObjects::YDParametricObj(obj).SetParamBool(TXString("__Refreshed"), false);
  Session("recalc obj");
  EXPECT_EQ(host->Log().Count("save host state"), saved + 1);
  EXPECT_EQ(host->Log().Count("restore host state"), restored + 1);
  std::vector<std::array<double, 4>> walls;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(obj); m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) != 68) continue;
    std::array<double, 4> h{};
    JD_GetWallHeights(gHostCallBack, m, &h[0], &h[1], &h[2], &h[3]);
    walls.push_back(h);
  }
  ASSERT_EQ(walls.size(), 2u);
  // Top: 1000 + 3000 + 100 - 200; bottom: 1000 - 50 - 200.
  EXPECT_EQ(walls[0], (std::array<double, 4>{3900, 750, 3900, 750}));
  EXPECT_NE(walls[1][0], 3900);
}

// A wall bound to a story level takes the level's elevation in the story
// of the node's layer, or in the story above or below it, each story taken
// only when the host accepts it as one; a story that is not there gives 0,
// less the node's own height.
TEST_F(WrapperTest, AnObjectNodesWallsAreBoundToItsStorysLevels) {
  const char* script =
      "\tclass Params:\n\t\tthis = Threadle.Node('Walls', linksObjects=False)\n"
      "\tdef RunNode(self):\n"
      "\t\ta = ys.Wall(0.0, 0.0, 5000.0, 0.0)\n"
      "\t\tys.SetWallBound(a, True, 2, 0, 100.0)\n"
      "\t\tys.SetWallBound(a, False, 2, 255, 0.0)\n"
      "\t\tb = ys.Wall(0.0, 2000.0, 5000.0, 2000.0)\n"
      "\t\tys.SetWallBound(b, True, 2, 1, 10.0)\n"
      "\t\tys.SetWallBound(b, False, 2, 0, 0.0)\n";
  KDObjectHandle inner = nullptr;
  KDObjectHandle obj = PlaceObjectNode("obj", "walls", script, inner);
  ASSERT_TRUE(obj);
  const ydhost::ObjectId ground = ydhost::AddStory(*host, u"Ground", 1000);
  ydhost::AddStoryLayer(*host, ground, ydhost::Document::IdOf(JD_GetActiveLayer(gHostCallBack)));
  ydhost::AddStoryLevel(*host, ground, u"", 300);
  const ydhost::ObjectId upper = ydhost::AddStory(*host, u"Upper", 4000);
  ydhost::AddStoryLevel(*host, upper, u"", 50);
  TransformMatrix matrix{};
  JD_GetEntityMatrix(gHostCallBack, obj, &matrix);
  matrix.mat[3][2] = 200;
  JD_SetEntityMatrix(gHostCallBack, obj, matrix);
  const size_t checks = host->Log().Count("HostRequest 2004");
  YDFC::YDObjects::YDParametricObj(obj).SetParamBool(TXString("__Refreshed"), false);
  Session("recalc obj");
  std::vector<std::array<double, 4>> walls;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(obj); m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) != 68) continue;
    std::array<double, 4> h{};
    JD_GetWallHeights(gHostCallBack, m, &h[0], &h[1], &h[2], &h[3]);
    walls.push_back(h);
  }
  ASSERT_EQ(walls.size(), 2u);
  // a: 300 + 1000 + 100 - 200 at the top; no story below: 0 - 200.
  EXPECT_EQ(walls[0], (std::array<double, 4>{1200, -200, 1200, -200}));
  // b: the story above, 50 + 4000 + 10 - 200; its own story, 300 + 1000 - 200.
  EXPECT_EQ(walls[1], (std::array<double, 4>{3860, 1100, 3860, 1100}));
  // The layer's story for each of the four bounds and the story each bound
  // then names, but for the missing one below.
  EXPECT_EQ(host->Log().Count("HostRequest 2004"), checks + 7);
}

TEST_F(WrapperTest, ControlPointsOfAnObjectNode) {
  KDObjectHandle corner = nullptr;
  KDObjectHandle obj = PlaceObjectNode("obj", "corner", kCornerScript, corner);
  ASSERT_TRUE(obj);
  ASSERT_TRUE(IsWrapperNode(obj));
  ASSERT_TRUE(CNodeParamExecution::RunNetwork(obj, false, false));
  // One control point: the corner's second report is dropped; a planar
  // point lies at z 0 while the record keeps its z.
  WorldPt3 at{};
  int32_t id = 0;
  ASSERT_TRUE(gSDK->GetControlPoint(obj, 0, at, 0, 0, &id));
  EXPECT_FALSE(gSDK->GetControlPoint(obj, 1, at, 0, 0, nullptr));
  EXPECT_EQ(id, 767);
  EXPECT_DOUBLE_EQ(at.x, 3);
  EXPECT_DOUBLE_EQ(at.y, 4);
  EXPECT_DOUBLE_EQ(at.z, 0);
  int32_t cornerID = 0;
  {
    CNodeDataAccessorContext scope;
    cornerID = CNodeDataAccessorContext::GetNodeID(corner);
    CNodeParamExecution view(obj);
    ASSERT_TRUE(view.ReadControlPointsRecord());
    ASSERT_EQ(view.ControlPoints.size(), 1u);
    const Data::SControlPoint& p = view.ControlPoints.at(767);
    EXPECT_EQ(p.nodeID, cornerID);
    EXPECT_TRUE(p.is2DOnly);
    EXPECT_DOUBLE_EQ(p.coordZ, 5);
    EXPECT_EQ(CommandOutput("/usr/bin/python3 -c \"import json,sys; d=json.load(sys.stdin)['data'][0]; "
                            "print(list(d), d['CPID'], d['Is2DOnly'])\"",
                            Param(obj, "__ControlPoints2D")),
              "['CPID', 'NodeID', 'Is2DOnly', 'CoordX', 'CoordY', 'CoordZ'] 767 True\n");
    // Dragged (looked up by the absolute identifier): the corner's two
    // parameters take the point in the object's coordinates, and the
    // wrapper pulls them into its lifted controls.
    view.MoveControlPoint(-767, YDFC::Math::YDPoint3D(10, 12, 7));
  }
  CNodeDataAccessorContext scope;
  CNodeParam inner(corner);
  EXPECT_DOUBLE_EQ(inner.GetControls()[0].value.GetAsReal(), 10);
  EXPECT_DOUBLE_EQ(inner.GetControls()[1].value.GetAsReal(), 12);
  CNodeParam wrapper(obj);
  ASSERT_EQ(wrapper.GetControls().size(), 2u);
  EXPECT_EQ(S(wrapper.GetControls()[0].text), "Corner X");
  EXPECT_DOUBLE_EQ(wrapper.GetControls()[0].value.GetAsReal(), 10);
  EXPECT_DOUBLE_EQ(wrapper.GetControls()[1].value.GetAsReal(), 12);
}

TEST_F(WrapperTest, ControlPointRecordsReadMembersLenientlyAndShapesStrictly) {
  Session("place ThreadleNode 0 0 as n");
  KDObjectHandle n = Labelled("n");
  struct Case {
    const char* text;
    bool ok;
    size_t points;
  } cases[] = {
      {"", false, 0},
      {"{\"data\": [", false, 0},
      {"{}", true, 0},
      {"[]", false, 0},
      {"{\"data\": 3}", false, 0},
      {"{\"data\": [{\"CPID\": 767, \"NodeID\": \"x\", \"CoordX\": 1e300}, 4, {\"CPID\": 767}]}", false, 1},
      {"{\"data\": [{\"CPID\": 767, \"NodeID\": \"x\", \"CoordX\": 1e300}, {\"CPID\": 767}]}", true, 1},
      {"{\"data\": [{\"CPID\": 1279, \"Is2DOnly\": 1}, {\"CPID\": 767}]}", true, 2},
  };
  CNodeDataAccessorContext scope;
  for (const auto& c : cases) {
    YDFC::YDObjects::YDParametricObj(n).SetParamTextValue(TXString("__ControlPoints2D"), TXString(c.text));
    CNodeParamExecution view(n);
    EXPECT_EQ(view.ReadControlPointsRecord(), c.ok) << c.text;
    EXPECT_EQ(view.ControlPoints.size(), c.points) << c.text;
    for (const auto& [id, p] : view.ControlPoints) {
      EXPECT_EQ(p.nodeID, 0);
      EXPECT_FALSE(p.is2DOnly);  // a number is no boolean
    }
  }
  // Written and read back: the same table.
  CNodeParamExecution view(n);
  view.ControlPoints[767] = Data::SControlPoint{nullptr, 1.5, -2, 5, true, 12};
  view.ControlPoints[1279] = Data::SControlPoint{nullptr, 0, 0, -0.25, false, 13};
  Threadle::WriteControlPointsRecord(view);
  CNodeParamExecution back(n);
  ASSERT_TRUE(back.ReadControlPointsRecord());
  ASSERT_EQ(back.ControlPoints.size(), 2u);
  EXPECT_EQ(back.ControlPoints.at(767).nodeID, 12);
  EXPECT_TRUE(back.ControlPoints.at(767).is2DOnly);
  EXPECT_DOUBLE_EQ(back.ControlPoints.at(767).coordY, -2);
  EXPECT_FALSE(back.ControlPoints.at(1279).is2DOnly);
  EXPECT_DOUBLE_EQ(back.ControlPoints.at(1279).coordZ, -0.25);
}

TEST_F(WrapperTest, AlignBoxOfANetworkNode) {
  KDObjectHandle n = PlaceNode("n", 50, 70, "Number.py");
  Session("place ThreadleObject2D 0 0 as obj");
  auto& extensions = ydhost::Extensions::Of(*host);
  auto align = [&](const char* type, KDObjectHandle object, WorldRect& rect) {
    ydhost::Extensions::Entry* entry = extensions.FindByName(IID_ExtensionKindParametric, TXString(type).GetStdWString());
    auto* provider = entry ? dynamic_cast<Yardlow::Extension::IProviderAlignObject*>(
                                 extensions.EventSink(*entry, Yardlow::Extension::IID_IProviderAlignObject))
                           : nullptr;
    return provider ? provider->GetAlignBox(object, rect) : -1;
  };
  WorldRect rect{};
  ASSERT_EQ(align("ThreadleNode", n, rect), 0);
  const double w = YDFC::YDObjects::YDParametricObj(n).GetParamReal(TXString("NodeWidth"));
  const double h = YDFC::YDObjects::YDParametricObj(n).GetParamReal(TXString("NodeHeight"));
  ASSERT_GT(w, 0);
  EXPECT_DOUBLE_EQ(rect.left, 50);
  EXPECT_DOUBLE_EQ(rect.bottom, 70);
  EXPECT_DOUBLE_EQ(rect.right, 50 + w);
  EXPECT_DOUBLE_EQ(rect.top, 70 + h);
  // An object node has no align provider: the rectangle stays as it was.
  WorldRect untouched{1, 2, 3, 4};
  EXPECT_EQ(align("ThreadleObject2D", Labelled("obj"), untouched), -1);
  EXPECT_DOUBLE_EQ(untouched.top, 1);
  EXPECT_DOUBLE_EQ(untouched.right, 4);
}

TEST_F(WrapperTest, ANodeWithContentsButNoScriptIsBuiltOnRegeneration) {
  PlaceNumberAndBox();
  Session("place ThreadleNode 0 9000 as w");
  KDObjectHandle w = Labelled("w");
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, number, group);
  JD_AddObjectToContainer(gHostCallBack, box, group);
  ASSERT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, w, group));
  EXPECT_FALSE(HasScriptRecord(w));
  Session("recalc w");
  ASSERT_TRUE(HasScriptRecord(w));
  EXPECT_EQ(Param(w, "NodeName"), "Wrapper");
  CNodeDataAccessorContext scope;
  CNodeParam view(w);
  ASSERT_EQ(view.GetOutputPorts().size(), 1u);
  EXPECT_EQ(S(view.GetOutputPorts()[0].name), "Box");
  EXPECT_TRUE(YDFC::YDObjects::YDParametricObj(w).GetParamBool(TXString("__Refreshed")));
}

TEST_F(WrapperTest, WrappingCountsChartNodes) {
  PlaceNumberAndBox();
  KDObjectHandle chart = PlaceNode("chart", 8000, 0, "Print.py");
  YDFC::YDObjects::YDParametricObj(chart).SetParamTextValue(TXString("NodeType"), TXString("PieChart"));
  YDFC::YDObjects::YDParametricObj(chart).SetParamTextValue(TXString("NodeChartData"), TXString("{\"kind\": 1}"));
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(box, 0, chart, 0));
    wrapper = Controller::WrapNetwork(number, TXString("Charted"), TXString());
  }
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(YDFC::YDObjects::YDParametricObj(wrapper).GetParamLong(TXString("NumCharts")), 1);
  EXPECT_EQ(Param(wrapper, "NodeChartData"), "{\"kind\": 1}");
}

// A chart node without a configuration is given its default one when it is
// wrapped, and the wrapper carries that record.
TEST_F(WrapperTest, WrappingGivesAChartWithoutConfigurationItsDefaults) {
  PlaceNumberAndBox();
  KDObjectHandle chart = PlaceNode("chart", 8000, 0, "Print.py");
  YDFC::YDObjects::YDParametricObj(chart).SetParamTextValue(TXString("NodeType"), TXString("Bar Chart"));
  ASSERT_EQ(Param(chart, "NodeChartData"), "");
  KDObjectHandle wrapper = nullptr;
  {
    CNodeDataAccessorContext scope;
    ASSERT_TRUE(Controller::ConnectPorts(box, 0, chart, 0));
    wrapper = Controller::WrapNetwork(number, TXString("Charted"), TXString());
  }
  ASSERT_TRUE(wrapper);
  const std::string stored = Param(chart, "NodeChartData");
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(Param(wrapper, "NodeChartData"), stored);
  CNodeDataAccessorContext scope;
  Controller::NodeChartData read;
  EXPECT_TRUE(CNodeParam(chart).ReadChartData(read, true));
  EXPECT_EQ(S(read.chartType), "Bar");
}

// A wrapper's value reaches an inner node whose lifted display name matches
// the wrapper control's name once both are normalised, letter case aside;
// an inner node with inputs, without a name or of another name keeps its
// own. A description without name and help takes the wrapper defaults.
TEST_F(WrapperTest, WrapperValuesReachOnlyMatchingNamedNodesWithoutInputs) {
  auto script = [](const std::string& ports) {
    return "\tclass Params:\n\t\tthis = Threadle.Node('Shape')\n" + ports +
           "\t\tv = Threadle.OIPReal('V', 1.0)\n\tdef RunNode(self):\n\t\tpass\n";
  };
  KDObjectHandle wrapper = PlaceNodeWithScript(
      "wrapper", 0, 0,
      "\tclass Params:\n\t\tthis = Threadle.Node('Shape')\n\t\ts = Threadle.OIPReal('SIZE_ONE', 7.0)\n"
      "\tdef RunNode(self):\n\t\tpass\n");
  struct Case {
    const char* name;
    bool input;
    double after;
  } cases[] = {
      {"size one", false, 7.0},
      {"", false, 1.0},
      {"size one", true, 1.0},
      {"other", false, 1.0},
  };
  double y = 500;
  for (const auto& c : cases) {
    KDObjectHandle member = PlaceNodeWithScript("m", 0, y += 500, script(c.input ? "\t\ta = Threadle.InPort('A')\n" : ""));
    SetName(member, c.name);
    {
      CNodeDataAccessorContext scope;
      CNodeParam view(wrapper);
      Controller::CopyWrapperParamValues(view, member, wrapper);
    }
    CNodeDataAccessorContext scope;
    ASSERT_EQ(CNodeParam(member).GetControls().size(), 1u) << c.name;
    EXPECT_DOUBLE_EQ(CNodeParam(member).GetControls()[0].value.GetAsReal(), c.after) << c.name << c.input;
  }
  CNodeDataAccessorContext scope;
  CNodeParamExecution view(wrapper);
  view.SetWrapperDescription(TXString(), TXString());
  EXPECT_FALSE(Param(wrapper, "NodeName").empty());
  EXPECT_EQ(Param(wrapper, "NodeName"), S(ThreadleString("WrapperDefaultNodeName")));
  EXPECT_EQ(Param(wrapper, "NodeHelp"), S(ThreadleString("WrapperDefaultNodeType")));
  view.SetWrapperDescription(TXString("Named"), TXString("Helpful"));
  EXPECT_EQ(Param(wrapper, "NodeName"), "Named");
  EXPECT_EQ(Param(wrapper, "NodeHelp"), "Helpful");
}
