// The item tree value: placing, detaching and deleting nodes with reuse,
// look-ups and selection, flattening, copies and the stored form.
#include "TestSupport.h"
#include "tessera/GeData.h"
#include "tessera/ItemTreeValue.h"

namespace tessera_test {
namespace {

using namespace Tessera;

// Tests a tree of nodes through a fixture that gives each test its own initialised tree. Nodes are
// handled as plain pointers into that tree, and several tests write their id, flags or name
// directly to set up a case. Add places a node last among its siblings, and Names flattens the
// tree depth first, parent before children, so a whole layout can be checked as one list of names.
// Later tests compare copies and send the tree through a stream, including cut and overly deep
// ones.
class ItemTreeTest : public DeterministicIds {
 protected:
  void SetUp() override {
    DeterministicIds::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a tree that
    // failed to initialise.
    ASSERT_TRUE(tree.Init());
  }
  ItemTreeNode* Add(const char* name, ItemTreeNode* parent = nullptr) {
    return tree.InsertItem(1, String(name), nullptr, GeData(int32_t(7)), 0, parent, nullptr);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    int32_t n = 0;
    // The array belongs to the caller and is released with FreeMem. An empty tree gives null and a
    // count of 0, so the loop is skipped.
    ItemTreeFlatEntry* flat = tree.Flatten(&n, false);
    for (int32_t i = 0; i < n; ++i) {
      // EncodeCopy hands over a buffer that must be freed for each entry; the string in out is a
      // separate copy.
      char* text = flat[i].node->name.EncodeCopy(Utf8);
      out.push_back(text ? text : "");
      FreeMem(text);
    }
    if (flat) FreeMem(flat);
    return out;
  }
  ItemTreeValue tree;
};

TEST_F(ItemTreeTest, PlacingAndWalkingNodes) {
  ItemTreeNode* a = Add("a");
  ItemTreeNode* b = Add("b");
  ItemTreeNode* a1 = Add("a1", a);
  ItemTreeNode* a2 = Add("a2", a);
  // With no parent given, the node to follow decides the place: this one becomes the next sibling
  // of a1 and so a child of a.
  ItemTreeNode* between = tree.InsertItem(2, String("a15"), nullptr, GeData(), 0, nullptr, a1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a1", "a15", "a2", "b"}));
  EXPECT_EQ(tree.GetFirst(), a);
  EXPECT_EQ(ItemTreeValue::GetNext(a), b);
  EXPECT_EQ(ItemTreeValue::GetPrevious(b), a);
  EXPECT_EQ(ItemTreeValue::GetFirstChild(a), a1);
  EXPECT_EQ(ItemTreeValue::GetParent(a), nullptr);  // top level
  EXPECT_EQ(ItemTreeValue::GetParent(between), a);
  EXPECT_EQ(ItemTreeValue::GetParent(a2), a);
  EXPECT_EQ(ItemTreeValue::GetNext(nullptr), nullptr);
  EXPECT_NE(a->id, b->id);
  EXPECT_NE(a->link, nullptr);

  // Detaching the only child that has children of its own.
  ItemTreeNode* c = Add("c");
  ItemTreeNode* c1 = Add("c1", c);
  Add("c1x", c1);
  // The detached node keeps its own child c1x, while c is left without children.
  tree.DetachNode(c1);
  EXPECT_EQ(ItemTreeValue::GetFirstChild(c), nullptr);
  EXPECT_NE(ItemTreeValue::GetFirstChild(c1), nullptr);
  // The whole subtree moves along, so c1 and c1x are listed between b and c.
  tree.InsertNode(c1, b, nullptr);
  EXPECT_EQ(ItemTreeValue::GetParent(c1), b);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a1", "a15", "a2", "b", "c1", "c1x", "c"}));
}

TEST_F(ItemTreeTest, DeletedNodesAreReused) {
  ItemTreeNode* a = Add("a");
  Add("a1", a);
  Add("a2", a);
  ItemTreeNode* b = Add("b");
  // Deleting a takes its two children with it, which makes three nodes for reuse, and the caller's
  // pointer is cleared.
  tree.DeleteNode(&a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(tree.GetReuseCount(), 3);
  EXPECT_EQ(tree.GetFirst(), b);
  // The link back to the deleted sibling must be gone, or a walk from b would reach a node waiting
  // for reuse.
  EXPECT_EQ(ItemTreeValue::GetPrevious(b), nullptr);
  ItemTreeNode* x = Add("x");
  ItemTreeNode* y = Add("y");
  // x and y took two of the three nodes.
  EXPECT_EQ(tree.GetReuseCount(), 1);
  // A reused node must come back blank; an old child link would bring deleted nodes into the tree
  // again.
  EXPECT_EQ(x->firstChild, nullptr);
  EXPECT_EQ(x->flags, 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "x", "y"}));
  ItemTreeNode* none = nullptr;
  tree.DeleteNode(&none);
  tree.DeleteNode(nullptr);
  ASSERT_TRUE(tree.Clear());
  EXPECT_EQ(tree.GetFirst(), nullptr);
  EXPECT_EQ(tree.GetReuseCount(), 0);
  (void)y;
}

TEST_F(ItemTreeTest, FindingAndSelecting) {
  ItemTreeNode* a = Add("a");
  ItemTreeNode* a1 = Add("a1", a);
  ItemTreeNode* b = Add("b");
  EXPECT_EQ(tree.FindById(a1->id, nullptr), a1);
  // The search goes down from the start node as well, so a1 is found below a.
  EXPECT_EQ(tree.FindById(a1->id, a), a1);
  EXPECT_EQ(tree.FindById(b->id, a), nullptr);  // not among the start's siblings
  EXPECT_EQ(tree.FindById(a->id, a), a);
  EXPECT_EQ(tree.FindById(12345, nullptr), nullptr);

  tree.SelectOnly(b);
  EXPECT_EQ(tree.GetFirstSelected(), b);
  // Setting the flag directly bypasses SelectOnly, so b stays selected and there are now two.
  a1->flags |= ItemTreeNode::kSelected;
  EXPECT_EQ(tree.GetFirstSelected(), a1);  // depth first: a's child before b
  ItemTreeNode** selected = nullptr;
  ASSERT_EQ(tree.GetSelected(&selected), 2);
  EXPECT_TRUE(selected[0] < selected[1]);  // by address
  FreeMem(selected);
  // Null asks for the count alone, with no array to free.
  EXPECT_EQ(tree.GetSelected(nullptr), 2);
  tree.SelectOnlyId(a->id);
  EXPECT_EQ(tree.GetSelected(nullptr), 1);
  EXPECT_EQ(tree.GetFirstSelected(), a);
  tree.SelectOnly(nullptr);
  EXPECT_EQ(tree.GetFirstSelected(), nullptr);
}

TEST_F(ItemTreeTest, FlatteningSortedById) {
  ItemTreeNode* first = Add("first");
  ItemTreeNode* second = Add("second", first);
  ItemTreeNode* third = Add("third");
  // Depth first, the nodes hold ids 5, 2 and 9 at positions 0, 1 and 2. Sorting by id gives 2, 5,
  // 9, and each entry keeps its depth-first position: 1, 0, 2.
  first->id = 5;
  second->id = 2;
  third->id = 9;
  int32_t n = -1;
  ItemTreeFlatEntry* flat = tree.Flatten(&n, true);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(flat[0].id, 2u);
  EXPECT_EQ(flat[0].position, 1);
  EXPECT_EQ(flat[1].id, 5u);
  EXPECT_EQ(flat[1].position, 0);
  EXPECT_EQ(flat[2].id, 9u);
  EXPECT_EQ(flat[2].position, 2);
  EXPECT_EQ(flat[2].node, third);
  EXPECT_EQ(flat[2].node2, third);
  FreeMem(flat);
  // Ids compare as unsigned numbers.
  third->id = uint64_t(1) << 63;
  // As a signed number the top bit would make this id negative and sort it first; unsigned, it is
  // the largest and stays last.
  flat = tree.Flatten(&n, true);
  EXPECT_EQ(flat[2].node, third);
  FreeMem(flat);
  ItemTreeValue empty;
  // n still holds 3 from the call before, so the 0 checked next must have been written by this
  // call.
  EXPECT_EQ(empty.Flatten(&n, true), nullptr);
  EXPECT_EQ(n, 0);
}

TEST_F(ItemTreeTest, CopiesCompareUntilADeepNodeChanges) {
  ItemTreeNode* a = Add("a");
  ItemTreeNode* a1 = Add("a1", a);
  ItemTreeNode* deep = Add("deep", a1);
  Add("b");
  tree.integers[2] = 4;
  tree.GetSettings()->SetInt32(1, 3);
  ItemTreeValue copy;
  ASSERT_TRUE(copy.Init());
  // An item already in the target shows that CopyTo replaces the content: a leftover node would
  // make the trees differ.
  copy.AppendItem(0, String("old"), nullptr, GeData(), 0);
  ASSERT_TRUE(tree.CopyTo(&copy, nullptr));
  EXPECT_FALSE(copy.Differs(tree));
  // Copies keep their ids, so an id from the source finds the matching node in the copy.
  EXPECT_EQ(copy.FindById(deep->id, nullptr)->name, String("deep"));
  copy.FindById(deep->id, nullptr)->name = String("changed");
  EXPECT_TRUE(copy.Differs(tree));
  // Copying again undoes the last change, so each check that follows has a single cause.
  ASSERT_TRUE(tree.CopyTo(&copy, nullptr));
  copy.integers[0] = 0;
  EXPECT_TRUE(copy.Differs(tree));
  ASSERT_TRUE(tree.CopyTo(&copy, nullptr));
  // This time the source changes: a1 now has two children there and one in the copy.
  Add("extra", a1);  // a longer sibling chain
  EXPECT_TRUE(copy.Differs(tree));
}

TEST_F(ItemTreeTest, TheStoredForm) {
  {
    // A new tree: an empty container, its link and false.
    ItemTreeValue fresh;
    ASSERT_TRUE(fresh.Init());
    Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(fresh.Write(&hf)); });
    ReadStream in(s);
    ItemTreeValue back;
    ASSERT_TRUE(back.Read(&in.hf));
    EXPECT_EQ(back.GetFirst(), nullptr);
  }
  ItemTreeNode* a = Add("a");
  ItemTreeNode* a1 = Add("a1", a);
  Add("a1x", a1);
  Add("a2", a);
  // Two low flag bits are set beside the selection bit to show that the flags are stored whole.
  Add("b")->flags = ItemTreeNode::kSelected | 0x3;
  tree.GetSettings()->SetString(2, String("kept"));
  GeData v;
  ASSERT_TRUE(v.InitCustom(ItemTreeValue::kTypeId, &tree));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(hf.WriteTypedValue(v)); });
  ReadStream in(s);
  GeData back;
  ASSERT_TRUE(in.hf.ReadTypedValue(&back));
  auto* read = static_cast<ItemTreeValue*>(back.GetCustomData());
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->Differs(tree));  // ids stored as they are
  EXPECT_EQ(read->GetSettings()->GetString(2), String("kept"));
  EXPECT_EQ(read->FindById(a1->id, nullptr)->firstChild->name, String("a1x"));
  EXPECT_EQ(read->GetFirstSelected()->flags, ItemTreeNode::kSelected | 0x3);

  // Cut inside the chain: the read keeps what it could place and succeeds.
  Bytes payload = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(tree.Write(&hf)); });
  // Only the tail of the chain is lost; the first node comes early in the stream and survives.
  Bytes cut(payload.begin(), payload.end() - 10);
  ReadStream part(cut);
  ItemTreeValue partial;
  EXPECT_TRUE(partial.Read(&part.hf));
  ASSERT_NE(partial.GetFirst(), nullptr);
  EXPECT_EQ(partial.GetFirst()->name, String("a"));

  // Children nested past the stream's bound are refused, not recursed into.
  Bytes deep = WriteStream(0, [&](HyperFile& hf) {
    // The head follows what Write produces: a container, a link, then true to announce nodes.
    BaseContainer empty;
    hf.WriteContainer(empty);
    BaseLink link;
    link.Write(&hf);
    hf.WriteBool(true);
    // Each record opens a child level that is never closed, so every node is nested in the one
    // before it, 5000 levels deep.
    for (int i = 0; i < 5000; ++i) {
      hf.WriteUChar(2);
      hf.WriteInt64(i);
      hf.WriteInt32(0);
      hf.WriteUInt32(0);
      hf.WriteString(String("n"));
      hf.WriteTypedValue(GeData());
      link.Write(&hf);
    }
  });
  ReadStream deepIn(deep);
  ItemTreeValue nested;
  EXPECT_TRUE(nested.Read(&deepIn.hf));
  int32_t n = 0;
  ItemTreeFlatEntry* flat = nested.Flatten(&n, false);
  // Read still reports success, so the smaller node count is what shows that it stopped early.
  EXPECT_LT(n, 5000);
  if (flat) FreeMem(flat);
}

}  // namespace
}  // namespace tessera_test
