// The document update support: its set-up, a duplicated wrapper is not run
// again when it lands, object nodes take the layer's scale and are drawn
// anew, a regenerated wrapper is reset once under the updating mark, a
// wrapper that cannot be rebuilt becomes an empty one, a node reads its
// changed definition as stored, pasted nodes follow the cursor or stay in
// place with "PasteInPlace".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ISDK.h"
#include "ThreadleTestHost.h"
#include "ydhost/Document.h"
#include "ydhost/ObjectUpdates.h"
#include "threadle/UpdateSupport.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/objects/YDParametricObj.h"

using namespace Threadle;
using Controller::CNodeParam;
using Data::CNodeDataAccessorContext;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

std::string S(const TXString& t) { return Utf8(t); }

// A set-up context that writes down what the support asks of it, slot by
// slot: registration answers 100 + n for the n-th name, watching changes
// answers n, the notification answers 7.
class RecordingSetUp : public Yardlow::Extension::IObjUpdateSupportInit {
 public:
  std::vector<std::string> calls;
#define THREADLE_TEST_SLOT(n) \
  int32_t Slot##n() override { return calls.push_back("slot " #n), 0; }
  THREADLE_TEST_SLOT(0) THREADLE_TEST_SLOT(4) THREADLE_TEST_SLOT(5) THREADLE_TEST_SLOT(6) THREADLE_TEST_SLOT(8)
  THREADLE_TEST_SLOT(9) THREADLE_TEST_SLOT(10) THREADLE_TEST_SLOT(11) THREADLE_TEST_SLOT(12) THREADLE_TEST_SLOT(13)
  THREADLE_TEST_SLOT(14) THREADLE_TEST_SLOT(15) THREADLE_TEST_SLOT(16) THREADLE_TEST_SLOT(17) THREADLE_TEST_SLOT(18)
  THREADLE_TEST_SLOT(19) THREADLE_TEST_SLOT(20) THREADLE_TEST_SLOT(21) THREADLE_TEST_SLOT(22)
#undef THREADLE_TEST_SLOT
  int16_t WatchParametric(const TXString& name) override {
    calls.push_back("watch " + Utf8(name));
    return int16_t(100 + ++fNames);
  }
  void BindReshapeProvider(const TXString&, const YDIID&) override { calls.push_back("bind"); }
  int16_t WatchParametricChanges(const TXString& name) override {
    calls.push_back("changes " + Utf8(name));
    return int16_t(fNames);
  }
  int32_t WatchNotification(uint32_t code) override {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", unsigned(code));
    calls.push_back(std::string("notification ") + text);
    return 7;
  }
  int32_t EndRegistration() override { return calls.push_back("end"), 0; }

 private:
  int fNames = 0;
};

class UpdateSupportTest : public ThreadleHostTest {
 protected:
  // A number wired to a rectangle, wrapped from the context menu into the
  // wrapper labelled "frame".
  // A 2D object node wrapping one node in its profile group.
  KDObjectHandle Wrapper() {
    KDObjectHandle inner = PlaceNode("inner", 0, 0, "Number.py");
    Session("place ThreadleObject2D 0 0 as frame");
    KDObjectHandle wrapper = Labelled("frame");
    KDObjectHandle group = JD_CreateGroup(gHostCallBack);
    JD_AddObjectToContainer(gHostCallBack, inner, group);
    EXPECT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, wrapper, group));
    YDParametricObj(wrapper).SetParamBool(TXString("ParametricWrapper"), true);
    {
      CNodeDataAccessorContext scope;
      EXPECT_TRUE(Controller::CNodeParamExecution(wrapper).BuildWrapperFromContents(nullptr, true));
    }
    EXPECT_TRUE(IsWrapperNode(wrapper));
    EndEvent();
    return wrapper;
  }
  size_t Resets() { return host->Log().Count("JD_ResetObject"); }
  // A control point of a node, as the session lists it, in the node's frame.
  bool ControlPoint(const std::string& label, int id, double& x, double& y) {
    sessionOutput.clear();
    Session("control-points " + label);
    std::istringstream lines(sessionOutput);
    for (std::string line; std::getline(lines, line);) {
      size_t index = 0;
      int found = 0;
      double z = 0;
      if (std::sscanf(line.c_str(), "control point %zu id %d at (%lf,%lf,%lf)", &index, &found, &x, &y, &z) == 5 &&
          found == id)
        return true;
    }
    return false;
  }
  size_t LayerObjects() {
    return host->Doc().ListOf(ydhost::Document::IdOf(JD_GetActiveLayer(gHostCallBack)), ydhost::ListKind::Members).size();
  }
  // The end of the host's event: the test leaves the module's call for a
  // moment, and the host tells the update supports what changed.
  void EndEvent() {
    scope.reset();
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
  }
  void Run(const std::string& line) {
    Session(line);
    EndEvent();
  }
};

TEST_F(UpdateSupportTest, ADuplicatedWrapperIsNotRunAgainWhenItLands) {
  KDObjectHandle wrapper = Wrapper();
  YDParametricObj(wrapper).SetParamBool(TXString("DoRecalc"), true);
  // A move of the wrapper itself recalculates it.
  size_t before = Resets();
  Run("move frame 10 0");
  EXPECT_GT(Resets(), before);
  // Its pasted copy is marked as duplicated: the move that puts it in place
  // does not recalculate it, and clears the mark.
  SetThreadleSetting("PasteInPlace", TXString("1"));
  Run("paste frame as copy");
  KDObjectHandle copy = Labelled("copy");
  ASSERT_TRUE(copy && copy != wrapper);
  EXPECT_TRUE(YDParametricObj(copy).GetParamBool(TXString("__Duplicated")));
  before = Resets();
  Run("move copy 0 500");
  EXPECT_EQ(Resets(), before);
  EXPECT_FALSE(YDParametricObj(copy).GetParamBool(TXString("__Duplicated")));
  // A wrapper that is not to recalculate is never reset by a move.
  YDParametricObj(wrapper).SetParamBool(TXString("DoRecalc"), false);
  before = Resets();
  Run("move frame 10 0");
  EXPECT_EQ(Resets(), before);
}

// Wrappers whose contents are a symbol of one definition share a network:
// when one is rebuilt from it, so is every other (and only those).
TEST_F(UpdateSupportTest, ARebuiltWrapperRebuildsTheWrappersOfItsSymbol) {
  KDObjectHandle inner = PlaceNode("inner", 0, 0, "Number.py");
  KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString("Shared network"));
  ASSERT_TRUE(definition);
  gSDK->AddObjectToContainer(inner, definition);
  auto wrapperOf = [&](const std::string& label, double x, KDObjectHandle content) {
    Session("place ThreadleObject2D " + std::to_string(x) + " 0 as " + label);
    KDObjectHandle w = Labelled(label);
    KDObjectHandle group = JD_CreateGroup(gHostCallBack);
    if (!content) content = JD_PlaceSymbolByName(gHostCallBack, TXString("Shared network"), WorldPt{}, 0);
    JD_AddObjectToContainer(gHostCallBack, content, group);
    EXPECT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, w, group));
    YDParametricObj(w).SetParamBool(TXString("ParametricWrapper"), true);
    YDParametricObj(w).SetParamTextValue(TXString("NodeType"), TXString("Stale"));
    return w;
  };
  KDObjectHandle one = wrapperOf("one", 0, nullptr);
  KDObjectHandle two = wrapperOf("two", 3000, nullptr);
  KDObjectHandle own = wrapperOf("own", 6000, PlaceNode("single", 0, 2000, "Number.py"));
  EndEvent();
  ydhost::ReportObjectChanged(*host, ydhost::Document::IdOf(one), 1);
  EndEvent();
  const std::string rebuilt = S(ThreadleString("WrapperDefaultNodeType"));
  EXPECT_EQ(S(YDParametricObj(one).GetParamString(TXString("NodeType"))), rebuilt);
  EXPECT_EQ(S(YDParametricObj(two).GetParamString(TXString("NodeType"))), rebuilt);
  EXPECT_EQ(S(YDParametricObj(own).GetParamString(TXString("NodeType"))), "Stale");
}

TEST_F(UpdateSupportTest, AMovedNodeTakesTheLayersScale) {
  KDObjectHandle node = PlaceNode("number", 0, 0, "Number.py");
  JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 50);
  EndEvent();
  Run("move number 5 5");
  EXPECT_DOUBLE_EQ(YDParametricObj(node).GetParamReal(TXString("__CurrentScale")), 50);
  // A host that gives no scale: the support stores 1.0, which the
  // regeneration's own read of the scale sees (and then keeps its own).
  static std::vector<double> seen;
  static KDObjectHandle watched = nullptr;
  seen.clear();
  watched = node;
  host->Routines().Set<YDFC::Routines::Info::GetLayerScale>(+[](KDObjectHandle, double*) {
    seen.push_back(YDParametricObj(watched).GetParamReal(TXString("__CurrentScale")));
  });
  Run("move number 5 5");
  ASSERT_GE(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0], 50);
  EXPECT_DOUBLE_EQ(seen[1], 1.0);
  // The node parameter records its own reading, 0 for a host without one.
  EXPECT_DOUBLE_EQ(YDParametricObj(node).GetParamReal(TXString("__CurrentScale")), 0);
}

TEST_F(UpdateSupportTest, PastedNodesAreCentredOnTheCursorOrStayInPlace) {
  PlaceNode("a", 0, 0, "Number.py");
  PlaceNode("b", 1000, 0, "Number.py");
  EndEvent();
  auto centre = [](std::initializer_list<KDObjectHandle> nodes) {
    double left = 1e300, right = -1e300, top = -1e300, bottom = 1e300;
    CNodeDataAccessorContext context;
    for (KDObjectHandle h : nodes) {
      const auto box = CNodeParam(h).GetObjectBounds();
      left = std::min(left, box.GetLeft()), right = std::max(right, box.GetRight());
      top = std::max(top, box.GetTop()), bottom = std::min(bottom, box.GetBottom());
    }
    return std::pair{(left + right) / 2, (top + bottom) / 2};
  };
  const auto original = centre({Labelled("a"), Labelled("b")});
  // Without the setting: the copies' common box is centred on the cursor.
  Session("tool-current 7000 3000");
  WorldPt cursor{};
  gSDK->GetCursorPoint(cursor);
  const size_t moves = host->Log().Count(module->name, "ISDK::MoveObject");
  Run("paste a b as a2 b2");
  // Each pasted node is moved once, through the wide interface.
  EXPECT_EQ(host->Log().Count(module->name, "ISDK::MoveObject"), moves + 2);
  const auto moved = centre({Labelled("a2"), Labelled("b2")});
  EXPECT_NEAR(moved.first, cursor.x, 1e-9);
  EXPECT_NEAR(moved.second, cursor.y, 1e-9);
  // "7" pastes in place and is stored as "1"; "1" stays in place.
  for (const char* value : {"7", "1"}) {
    SetThreadleSetting("PasteInPlace", TXString(value));
    Run(std::string("paste a b as a") + value + " b" + value);
    const auto kept = centre({Labelled(std::string("a") + value), Labelled(std::string("b") + value)});
    EXPECT_NEAR(kept.first, original.first, 1e-9) << value;
    EXPECT_NEAR(kept.second, original.second, 1e-9) << value;
    EXPECT_EQ(S(GetThreadleSetting("PasteInPlace", "")), "1");
  }
}

// Each kind is registered and then watched for changes, the second answer
// being its kind number; the paste notification is watched last and its
// answer is the set-up's.
TEST_F(UpdateSupportTest, TheSetUpWatchesEachKindAndItsChangesThenThePaste) {
  CUpdateSupport support;
  RecordingSetUp setUp;
  EXPECT_EQ(support.Init(&setUp), 7);
  EXPECT_EQ(setUp.calls, (std::vector<std::string>{"watch ThreadleNode", "changes ThreadleNode", "watch ThreadleObject2D",
                                                   "changes ThreadleObject2D", "watch ThreadleObject3D",
                                                   "changes ThreadleObject3D", "notification 50737465"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(support.GetKind(i), i + 1) << i;
}

// A regeneration of a wrapper (change 6, detail 2) resets it once, marked as
// updating while it regenerates; the reset the support makes is not told
// back, so nothing resets it again. A plain node is not reset.
TEST_F(UpdateSupportTest, ARegeneratedWrapperIsResetOnceWhileMarkedUpdating) {
  KDObjectHandle wrapper = Wrapper();
  KDObjectHandle plain = PlaceNode("plain", 5000, 0, "Number.py");
  EndEvent();
  static std::vector<bool> marked;
  static KDObjectHandle watched = nullptr;
  static YDFC::Routines::Info::ResetObject::Fn reset = nullptr;
  marked.clear();
  watched = wrapper;
  reset = host->Routines().Get<YDFC::Routines::Info::ResetObject>();
  ASSERT_TRUE(reset);
  host->Routines().Set<YDFC::Routines::Info::ResetObject>(+[](KDObjectHandle h) {
    if (h == watched) marked.push_back(Controller::CNodeParamExecution::IsUpdating(h));
    reset(h);
  });
  ydhost::ReportObjectChanged(*host, ydhost::Document::IdOf(wrapper), 2);
  EndEvent();
  EXPECT_EQ(marked, (std::vector<bool>{true}));
  EXPECT_FALSE(Controller::CNodeParamExecution::IsUpdating(wrapper));
  // The events after it reset it no more.
  Run("update-log");
  Run("update-log");
  EXPECT_EQ(marked.size(), 1u);
  const size_t before = Resets();
  ydhost::ReportObjectChanged(*host, ydhost::Document::IdOf(plain), 2);
  EndEvent();
  EXPECT_EQ(Resets(), before);
  host->Routines().Set<YDFC::Routines::Info::ResetObject>(reset);
}

// A wrapper whose contents hold no node any more turns into an empty
// wrapper: no script, the default name and type, no controls, reset.
TEST_F(UpdateSupportTest, AWrapperThatCannotBeRebuiltBecomesAnEmptyWrapper) {
  KDObjectHandle wrapper = Wrapper();
  YDParametricObj(wrapper).SetParamTextValue(TXString("NodeName"), TXString("Mine"));
  YDParametricObj(wrapper).SetParamTextValue(TXString("NodeType"), TXString("Stale"));
  // The inner node goes; a locus stays in the contents.
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, wrapper);
  KDObjectHandle inner = JD_FirstMemberObject(gHostCallBack, group);
  JD_AddObjectToContainer(gHostCallBack, JD_CreateLocus(gHostCallBack, WorldPt{0, 0}), group);
  JD_DeleteObject(gHostCallBack, inner, false);
  ASSERT_TRUE(IsWrapperNode(wrapper));
  EndEvent();
  const size_t before = Resets();
  // Its network, empty now, reports the missing script when the reset runs it.
  Session("dialog-script for ThreadleException cancel");
  ydhost::ReportObjectChanged(*host, ydhost::Document::IdOf(wrapper), 1);
  EndEvent();
  TXString script;
  GetNodeScript(wrapper, script);
  EXPECT_TRUE(script.IsEmpty()) << S(script);
  YDParametricObj param(wrapper);
  EXPECT_EQ(S(param.GetParamString(TXString("NodeName"))), S(ThreadleString("WrapperDefaultNodeName")));
  EXPECT_EQ(S(param.GetParamString(TXString("NodeType"))), S(ThreadleString("WrapperDefaultNodeType")));
  Data::CNodeDefinition stored(wrapper);
  EXPECT_TRUE(stored.GetControls().empty());
  EXPECT_GT(Resets(), before);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A node whose stored definition changed reads it as stored: its type and
// help are not put back from its script; its geometry is made anew.
TEST_F(UpdateSupportTest, ANodeReadsItsChangedDefinitionAsStored) {
  KDObjectHandle node = PlaceNode("number", 0, 0, "Number.py");
  EndEvent();
  YDParametricObj param(node);
  param.SetParamTextValue(TXString("NodeType"), TXString("Edited"));
  param.SetParamTextValue(TXString("NodeHelp"), TXString("Edited help"));
  param.SetParamTextValue(TXString("NodeDef_OIPControls"), TXString());
  EndEvent();
  const size_t before = Resets();
  ydhost::ReportDefinitionChanged(*host, ydhost::Document::IdOf(node));
  EndEvent();
  EXPECT_EQ(S(param.GetParamString(TXString("NodeType"))), "Edited");
  EXPECT_EQ(S(param.GetParamString(TXString("NodeHelp"))), "Edited help");
  // What the stored definition lacks is made from the script, as any read does.
  EXPECT_NE(S(param.GetParamString(TXString("NodeDef_OIPControls"))).find("\"varName\":\"number\""), std::string::npos);
  EXPECT_GT(Resets(), before);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// Before a node whose definition changed is drawn anew, the nodes of its
// network that hold a network of their own and keep no script of their own
// are reset, as before a run; a node that keeps its script is not.
TEST_F(UpdateSupportTest, ANodeWhoseDefinitionChangedResetsItsNetworksContentNodes) {
  static std::vector<KDObjectHandle> resets;
  static YDFC::Routines::Info::ResetObject::Fn reset = nullptr;
  reset = host->Routines().Get<YDFC::Routines::Info::ResetObject>();
  ASSERT_TRUE(reset);
  const struct {
    bool keepsScript;
    size_t resets;
  } rows[] = {{false, 2}, {true, 1}};
  for (const auto& row : rows) {
    KDObjectHandle node = PlaceNode("holder", 0, 0, "Number.py");
    KDObjectHandle group = JD_CreateGroup(gHostCallBack);
    JD_AddObjectToContainer(gHostCallBack, JD_CreateLocus(gHostCallBack, WorldPt{0, 0}), group);
    ASSERT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, node, group));
    ASSERT_TRUE(HasWrappedNetwork(node));
    if (KDObjectHandle record = gSDK->FindAttachedData(node, 'TPSC'))
      if (!row.keepsScript) gSDK->DeleteAttachedData(record, node);
    if (row.keepsScript && !HasScriptRecord(node)) gSDK->CreateAttachedData(node, 'TPSC', 4);
    ASSERT_EQ(HasScriptRecord(node), row.keepsScript);
    EndEvent();
    resets.clear();
    host->Routines().Set<YDFC::Routines::Info::ResetObject>(+[](KDObjectHandle h) {
      resets.push_back(h);
      reset(h);
    });
    ydhost::ReportDefinitionChanged(*host, ydhost::Document::IdOf(node));
    EndEvent();
    host->Routines().Set<YDFC::Routines::Info::ResetObject>(reset);
    EXPECT_EQ(std::count(resets.begin(), resets.end(), node), long(row.resets)) << row.keepsScript;
  }
}

// A moved node is drawn anew where the host regenerates it: the end of its
// wire follows its target's input, and nothing of its drawing lands loose on
// the layer.
TEST_F(UpdateSupportTest, AMovedNodesWireIsDrawnAnewInsideTheNode) {
  KDObjectHandle number = PlaceNode("number", 0, 0, "Number.py");
  KDObjectHandle print = PlaceNode("print", 4000, 0, "Print.py");
  {
    CNodeDataAccessorContext context;
    ASSERT_TRUE(Controller::ConnectPorts(number, 0, print, 0));
  }
  Run("recalc number");
  const size_t onLayer = LayerObjects();
  Run("move number 0 700");
  double x = 0, y = 0;
  ASSERT_TRUE(ControlPoint("number", 0x101, x, y)) << sessionOutput;
  CNodeDataAccessorContext context;
  YDFC::Math::YDTransformMatrix own;
  CNodeParam(number).GetEntityMatrix(own);
  const auto end = own.InverseTransformPoint2D(CNodeParam(print).GetInputPortPoint(0));
  // The session lists the points to 1e-3.
  EXPECT_NEAR(x, end.x, 1e-3);
  EXPECT_NEAR(y, end.y, 1e-3);
  EXPECT_EQ(LayerObjects(), onLayer);
}

}  // namespace
