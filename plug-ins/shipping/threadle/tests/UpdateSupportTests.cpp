// The document update support: a duplicated wrapper is not run again when it
// lands, object nodes take the layer's scale, pasted nodes follow the cursor
// or stay in place with "PasteInPlace".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "ISDK.h"
#include "ThreadleTestHost.h"
#include "ydhost/Document.h"
#include "ydhost/ObjectUpdates.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/objects/YDParametricObj.h"

using namespace Threadle;
using Data::CNodeDataAccessorContext;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

std::string S(const TXString& t) { return Utf8(t); }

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
    if (!content) content = JD_PlaceSymbol(gHostCallBack, TXString("Shared network"), WorldPt{}, 0);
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
}

TEST_F(UpdateSupportTest, PastedNodesAreCentredOnTheCursorOrStayInPlace) {
  PlaceNode("a", 0, 0, "Number.py");
  PlaceNode("b", 1000, 0, "Number.py");
  EndEvent();
  auto centre = [](std::initializer_list<KDObjectHandle> nodes) {
    double left = 1e300, right = -1e300, top = -1e300, bottom = 1e300;
    for (KDObjectHandle h : nodes) {
      const auto box = YDObject(h).GetObjectBounds();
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
  Run("paste a b as a2 b2");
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

}  // namespace
