// The tree control: items, children and check states, the handler registry
// and the host's item call-backs, and tree events in a dialog run.
#include "UITest.h"
#include "ydfc/ui/YDTreeCtrl.h"

namespace uitest {
namespace {

using namespace YDFC::YDUI;

// Gives each test a dialog with tree control 40. The tree pointer comes from the dialog, which
// hands out its controls by id, so the tests do not delete it.
class TreeTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    ASSERT_TRUE(dialog.CreateLayout(TXString("Trees"), TXString("OK"), TXString("Cancel"), true, false, false));
    tree = dialog.GetTreeCtrlByID(40);
    tree->CreateControl(&dialog, 20, 10);
  }
  std::vector<std::string> Children(const YDTreeCtrlContainer& parent) {
    std::vector<std::string> out;
    // Visits direct children alone, with indexes from 0. The tree itself and its items both serve
    // as parent.
    for (int32_t i = 0; i < parent.GetChildCount(); ++i) {
      TXString t;
      parent.GetChild(i).GetText(t);
      out.push_back(Utf8(t));
    }
    return out;
  }
  CodeDialog dialog;
  YDTreeCtrl* tree = nullptr;
};

TEST_F(TreeTest, ItemsGoAfterTheLastChildOrFirst) {
  std::vector<int32_t> afters;
  ydhost::UIExtra& extra = Extra();
  // Stands in for the host's insert: it notes the item to insert after, then does the insert in
  // the host's tree itself, so that the rest of the test has real items to work on.
  On<YDFC::SDKOps::InsertTreeControlItem>(
      [&](int32_t d, int32_t c, const TXString& text, int32_t parent, int32_t after) -> int32_t {
        afters.push_back(after);
        return extra.Tree(d, c).Insert(ydhost::FromUtf8(Utf8(text)), parent, after);
      });
  YDTreeCtrlItem a = tree->InsertItem(TXString("A"));
  tree->InsertItem(TXString("B"));
  YDTreeCtrlItem c = tree->InsertItem(TXString("C"));
  YDTreeCtrlItem d = tree->InsertItem(TXString("D"));  // a parent with three children
  tree->InsertItem(TXString("first"), true);
  YDTreeCtrlItem child = a.InsertItem(TXString("a1"));  // a parent without children
  // A goes into an empty tree, hence -1. B follows A, C follows B, whose number is one above A's,
  // and D follows C. The item "first" asks for the front and a1 has no siblings, so both pass -1.
  EXPECT_EQ(afters, (std::vector<int32_t>{-1, a.GetItemID(), a.GetItemID() + 1, c.GetItemID(), -1, -1}));
  EXPECT_EQ(Children(*tree), (std::vector<std::string>{"first", "A", "B", "C", "D"}));
  EXPECT_EQ(child.GetParent(), a);
  EXPECT_EQ(Children(a), (std::vector<std::string>{"a1"}));
  EXPECT_EQ(d.InsertItemAfter(TXString("d1"), YDTreeCtrlItem()).IsValid(), true);

  // The tree has five children, so index 5 must be turned down without a call to the host.
  // Comparing the number of logged calls shows that.
  size_t asked = host.Log().Count("ISDK::GetTreeControlChild");
  EXPECT_FALSE(tree->GetChild(5).IsValid());  // index equal to the count
  EXPECT_EQ(host.Log().Count("ISDK::GetTreeControlChild"), asked);
  // A negative index is below the count: the host is asked, and its answer
  // (no item) is the child's item number.
  EXPECT_EQ(tree->GetChild(-1).GetItemID(), -1);
  EXPECT_EQ(host.Log().Count("ISDK::GetTreeControlChild"), asked + 1);
  EXPECT_FALSE(YDTreeCtrlItem().IsValid());
  EXPECT_FALSE(YDTreeCtrlItem().InsertItem(TXString("x")).IsValid());
  c.Remove();
  EXPECT_EQ(Children(*tree), (std::vector<std::string>{"first", "A", "B", "D"}));
  // A transferred item lands after its target, under the target's parent.
  tree->TransferItem(*tree, tree->GetChild(2), child);
  EXPECT_EQ(Children(a), (std::vector<std::string>{"a1", "B"}));
  ExpectNoViolations();
}

TEST_F(TreeTest, CheckStatesDataAndSelection) {
  YDTreeCtrlItem item = tree->InsertItem(TXString("Layer"));
  item.SetCheckState(kTreeMixed);
  EXPECT_EQ(item.GetCheckState(), kTreeMixed);
  // Puts 3 straight into the host's tree, past SetCheckState. The getter with an argument refuses
  // it and leaves -7 alone, and the one without reports 0.
  Extra().Tree(dialog.GetDialogID(), 40).items[item.GetItemID()].checkState = 3;
  int32_t state = -7;
  EXPECT_FALSE(item.GetCheckState(state));
  EXPECT_EQ(state, -7);
  EXPECT_EQ(item.GetCheckState(), 0);
  int payload = 5;
  item.SetData(&payload);
  EXPECT_EQ(item.GetData(), &payload);
  EXPECT_EQ(YDTreeCtrlItem().GetData(), nullptr);
  EXPECT_FALSE(tree->GetSelectedItem().IsValid());
  item.Select();
  EXPECT_EQ(tree->GetSelectedItem(), item);
  item.SetText(TXString("Renamed"));
  TXString text("stale");
  EXPECT_EQ(Utf8(item.GetText(text)), "Renamed");
  // The result is the number of items removed, here the single one.
  EXPECT_EQ(tree->RemoveAllItems(), 1);
  EXPECT_EQ(tree->GetChildCount(), 0);
  ExpectNoViolations();
}

TEST_F(TreeTest, TheRegistryPointsToTheLaterTreeAndTheHostCallsBack) {
  std::vector<std::string> calls;
  tree->SetItemHandlers(TXString("layers"),
                        [&](const YDTreeCtrlItem& i) {
                          calls.push_back("query " + std::to_string(i.GetItemID()));
                          return i.GetItemID() == 1;
                        },
                        [&](const YDTreeCtrlItem& i) { calls.push_back("notify " + std::to_string(i.GetItemID())); });
  EXPECT_EQ(Utf8(Extra().Tree(dialog.GetDialogID(), 40).handlerText), "layers");
  bool answer = false;
  // The host knows just the dialog and control numbers; the registry leads from these to the tree
  // and its handlers. The query answers true for item 1 alone.
  ASSERT_TRUE(Extra().CallTreeItemCallback(dialog.GetDialogID(), 40, 1, answer));
  EXPECT_TRUE(answer);
  ASSERT_TRUE(Extra().CallTreeItemNotify(dialog.GetDialogID(), 40, 2));
  EXPECT_EQ(calls, (std::vector<std::string>{"query 1", "notify 2"}));

  {
    // A second object for the same control 40, attached by hand. Attaching makes it the registered
    // one in place of the fixture's tree.
    YDTreeCtrl later(40);
    later.SetParentDialog(&dialog);
    later.OnControlAttached();
    later.SetItemHandlers(TXString("later"), nullptr, [&](const YDTreeCtrlItem&) { calls.push_back("later"); });
    EXPECT_EQ(YDTreeCtrl::FindRegistered(dialog.GetDialogID(), 40), &later);
    // Without a first handler nothing is called, even with a second one.
    YDTreeCtrl::OnItemNotify(dialog.GetDialogID(), 40, 3);
    EXPECT_EQ(YDTreeCtrl::OnItemCallback(dialog.GetDialogID(), 40, 3), 0);
  }
  // The fixture's tree still exists and has handlers, but its entry does not come back when the
  // later one goes. The call-back therefore answers 0 and adds nothing to the two calls.
  EXPECT_EQ(YDTreeCtrl::FindRegistered(dialog.GetDialogID(), 40), nullptr);  // destroying either removes it
  EXPECT_EQ(YDTreeCtrl::OnItemCallback(dialog.GetDialogID(), 40, 1), 0);
  EXPECT_EQ(calls.size(), 2u);
  ExpectNoViolations();
}

TEST_F(TreeTest, TreeEventsInARun) {
  YDTreeCtrlItem walls = tree->InsertItem(TXString("Walls"));
  YDTreeCtrlItem doors = tree->InsertItem(TXString("Doors"));
  std::vector<std::string> seen;
  dialog.onEvent = [&](CodeDialog&, TControlID id, YDDialogEventArgs&) {
    // Events of other controls reach the same function, so anything but the tree is passed over.
    if (id != 40) return;
    TXString text;
    YDTreeCtrlItem selected = tree->GetSelectedItem();
    seen.push_back(Utf8(selected.GetText(text)) + " " + std::to_string(selected.GetCheckState()));
  };
  // Selection and check state are changed on the host's side before each event. The handler must
  // read them back through the tree: first Doors with 1, then Walls, whose check state was never
  // set.
  Script({Call([&](ydhost::UIDialog&) {
            ydhost::UITree& t = Extra().Tree(dialog.GetDialogID(), 40);
            t.selected = doors.GetItemID();
            t.items[doors.GetItemID()].checkState = 1;
          }),
          Step("event 40 1"), Call([&](ydhost::UIDialog&) { Extra().Tree(dialog.GetDialogID(), 40).selected = walls.GetItemID(); }),
          Step("event 40 1"), Step("ok")});
  // Runs the layout directly through the SDK, so the dialog is passed along for the static
  // call-back to find it. The result 1 stands for OK.
  EXPECT_EQ(gSDK->RunLayoutDialog(dialog.GetDialogID(), &YDDialog::HostEventCallback, &dialog, TXString("Trees"), true),
            1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Doors 1", "Walls 0"}));
  ExpectNoViolations();
}

}  // namespace
}  // namespace uitest
