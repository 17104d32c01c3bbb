// Both ends of a wire stay in step: a node whose script changes keeps the
// wires of the ports whose names stay (letter case aside) while the partner
// confirms them, and the wires of its other ports leave the partners; a
// deleted node takes its wires off its neighbours, except off neighbours
// deleted with it, in one undo step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ISDK.h"
#include "ThreadleTestHost.h"
#include "ydhost/Document.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/objects/YDParametricObj.h"

using namespace Threadle;
using Controller::CNodeParam;
using Controller::CNodeParamExecution;

namespace {

std::string Script(const std::string& ports) {
  return "\tclass Params:\n\t\tthis = Threadle.Node('Shape')\n" + ports + "\tdef RunNode(self):\n\t\tpass\n";
}

class ConnectionUpkeepTest : public ThreadleHostTest {
 protected:
  // The test leaves the module's call for a moment: the host delivers what
  // changed, as at the end of every user action.
  void EndEvent() {
    scope.reset();
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
  }
  void Run(const std::string& line) {
    Session(line);
    EndEvent();
  }
  // Each look at the nodes reads them afresh (outside a context a node's
  // view holds nothing).
  bool Connect(KDObjectHandle from, size_t output, KDObjectHandle to, size_t input) {
    Data::CNodeDataAccessorContext context;
    return Controller::ConnectPorts(from, output, to, input);
  }
  // The ids of the nodes an output (or input) port's wires name, in order.
  std::vector<int32_t> OutputTargets(KDObjectHandle node, size_t port) {
    Data::CNodeDataAccessorContext context;
    std::vector<int32_t> out;
    CNodeParam view(node);
    if (port < view.GetOutputPorts().size())
      for (const auto& link : view.GetOutputPorts()[port].links) out.push_back(link.targetNodeID);
    return out;
  }
  std::vector<int32_t> InputSources(KDObjectHandle node, size_t port) {
    Data::CNodeDataAccessorContext context;
    std::vector<int32_t> out;
    CNodeParam view(node);
    if (port < view.GetInputPorts().size())
      for (const auto& link : view.GetInputPorts()[port].links) out.push_back(link.sourceNodeID);
    return out;
  }
  std::vector<std::string> InputNames(KDObjectHandle node) {
    Data::CNodeDataAccessorContext context;
    std::vector<std::string> out;
    CNodeParam view(node);
    for (const auto& port : view.GetInputPorts()) out.push_back(Utf8(port.name));
    return out;
  }
  int32_t Id(KDObjectHandle node) {
    Data::CNodeDataAccessorContext context;
    return CNodeParam(node).GetNodeID();
  }
};

// The script's input "a" becomes "A" and "b" becomes "c": the wire into "A"
// stays on both ends; the wire into "b" leaves the upstream node, which is
// regenerated; a wire the upstream node does not record is dropped.
TEST_F(ConnectionUpkeepTest, AnEditedScriptKeepsTheWiresOfThePortsThatStay) {
  KDObjectHandle first = PlaceNode("first", 0, 0, "Number.py");
  KDObjectHandle second = PlaceNode("second", 0, 500, "Number.py");
  KDObjectHandle stray = PlaceNode("stray", 0, 1000, "Number.py");
  KDObjectHandle node = PlaceNodeWithScript(
      "node", 1000, 0, Script("\t\ta = Threadle.InPort('a')\n\t\tb = Threadle.InPort('b')\n"));
  ASSERT_EQ(InputNames(node), (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(Connect(first, 0, node, 0));
  ASSERT_TRUE(Connect(second, 0, node, 1));
  {
    // Only the node records this wire.
    Data::CNodeDataAccessorContext context;
    CNodeParam one(node);
    one.GetInputPorts()[0].links.push_back({Id(stray), 0});
    one.SaveDataPorts();
  }
  EndEvent();
  const size_t resetsBefore = host->Log().Count("JD_ResetObject");
  // The user edits the script in the host's script editor (which shows it
  // one level out).
  TXString unindented(Script("\t\tA = Threadle.InPort('A')\n\t\tc = Threadle.InPort('c')\n").c_str());
  UnindentScript(unindented);
  std::string edited;
  for (char c : Utf8(unindented)) edited += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
  Run("script-editor on");
  Run("script-editor answer " + edited);
  {
    Data::CNodeDataAccessorContext context;
    CNodeParamExecution(node).EditNode();
  }
  EndEvent();
  EXPECT_EQ(InputNames(node), (std::vector<std::string>{"A", "c"}));
  EXPECT_EQ(InputSources(node, 0), (std::vector<int32_t>{Id(first)}));
  EXPECT_TRUE(InputSources(node, 1).empty());
  EXPECT_EQ(OutputTargets(first, 0), (std::vector<int32_t>{Id(node)}));
  EXPECT_TRUE(OutputTargets(second, 0).empty());
  EXPECT_GT(host->Log().Count("JD_ResetObject"), resetsBefore);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A regeneration draws the ports the node stores: a new script and its
// definition change nothing of its ports and their wires until the ports
// are made from the definition (as an edit does).
TEST_F(ConnectionUpkeepTest, ARegenerationKeepsTheStoredPorts) {
  KDObjectHandle first = PlaceNode("first", 0, 0, "Number.py");
  KDObjectHandle node = PlaceNodeWithScript("node", 1000, 0, Script("\t\ta = Threadle.InPort('a')\n"));
  ASSERT_TRUE(Connect(first, 0, node, 0));
  EndEvent();
  TakeScript(node, Script("\t\tc = Threadle.InPort('c')\n"));
  Run("recalc node");
  EXPECT_EQ(InputNames(node), (std::vector<std::string>{"a"}));
  EXPECT_EQ(InputSources(node, 0), (std::vector<int32_t>{Id(first)}));
  {
    Data::CNodeDataAccessorContext context;
    EXPECT_EQ(Utf8(Data::CNodeDefinition(node).GetInputPorts().at(0).name), "c");
  }
}

// A deleted node: both of its wires from one upstream port (two records on
// that port) and its wire downstream leave the neighbours; undo brings them
// back.
TEST_F(ConnectionUpkeepTest, ADeletedNodesWiresLeaveItsNeighbours) {
  KDObjectHandle a = PlaceNode("a", 0, 0, "Number.py");
  KDObjectHandle b = PlaceNode("b", 1000, 0, "Add.py");
  KDObjectHandle c = PlaceNode("c", 2000, 0, "Print.py");
  ASSERT_TRUE(Connect(a, 0, b, 0));
  ASSERT_TRUE(Connect(a, 0, b, 1));
  ASSERT_TRUE(Connect(b, 0, c, 0));
  EndEvent();
  const int32_t idB = Id(b);
  ASSERT_EQ(OutputTargets(a, 0), (std::vector<int32_t>{idB, idB}));
  Run("delete b");
  ASSERT_FALSE(host->Doc().IsValid(b));
  EXPECT_TRUE(OutputTargets(a, 0).empty());
  EXPECT_TRUE(InputSources(c, 0).empty());
  Run("undo");
  EXPECT_EQ(OutputTargets(a, 0), (std::vector<int32_t>{idB, idB}));
  EXPECT_EQ(InputSources(c, 0), (std::vector<int32_t>{idB}));
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// Nodes selected together go together: the detach of one leaves the other
// as it is and takes its wires off the unselected neighbour only.
TEST_F(ConnectionUpkeepTest, SelectedNeighboursAreLeftAlone) {
  KDObjectHandle d = PlaceNode("d", 0, 0, "Number.py");
  KDObjectHandle e = PlaceNode("e", 1000, 0, "Add.py");
  KDObjectHandle f = PlaceNode("f", 2000, 0, "Print.py");
  ASSERT_TRUE(Connect(d, 0, e, 0));
  ASSERT_TRUE(Connect(e, 0, f, 0));
  EndEvent();
  Session("select d e");
  gSDK->BeginUndoEvent(21);
  {
    Data::CNodeDataAccessorContext context;
    CNodeParamExecution(e).DetachFromNetwork();
  }
  gSDK->EndUndoEvent();
  EXPECT_EQ(OutputTargets(d, 0), (std::vector<int32_t>{Id(e)}));
  EXPECT_EQ(InputSources(e, 0), (std::vector<int32_t>{Id(d)}));
  EXPECT_TRUE(InputSources(f, 0).empty());
  // Deleting two such nodes: the survivor loses the wire of the one next
  // to it.
  KDObjectHandle g = PlaceNode("g", 0, 1000, "Number.py");
  KDObjectHandle h = PlaceNode("h", 1000, 1000, "Add.py");
  KDObjectHandle i = PlaceNode("i", 2000, 1000, "Print.py");
  ASSERT_TRUE(Connect(g, 0, h, 0));
  ASSERT_TRUE(Connect(h, 0, i, 0));
  EndEvent();
  Run("delete g h");
  EXPECT_FALSE(host->Doc().IsValid(g) || host->Doc().IsValid(h));
  EXPECT_TRUE(InputSources(i, 0).empty());
  EXPECT_TRUE(violations.empty()) << violations.front();
}

}  // namespace
