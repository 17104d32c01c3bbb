// Node graphs: ports and connections, node data stored forms, the master's
// connections through saves and copies, and the expression tag.
#include <gtest/gtest.h>

#include "DocumentSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Lists.h"
#include "tessera/NodeGraph.h"
#include "tessera/PluginNode.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

constexpr int32_t kOp = GvIds::kOperator;

// The caller owns the node and releases it with DeleteObj, unless it is inserted into a graph,
// which then holds it.
PluginNode* NewNode(int32_t op = kOp) { return GvRealNodeMasterData::CreateGraphNode(op); }
GvRealNodeData* Data(BaseList2D* n) { return GetRealNodeData(n); }

// A node data read back from what another one wrote at a chunk level.
struct ReadBack {
  // Declared before the data so that it is destroyed after them: they keep it as their node.
  PluginNode owner{kOp};
  GvRealNodeData data;
  bool ok = false;
  // The source is written once in its current form and `level` is only told to the reader, so the
  // same bytes can be read as an older or a newer chunk. With `group` set they go into groupData,
  // which is constructed before this body runs although it is declared below it.
  ReadBack(GvRealNodeData& source, int32_t level, bool group = false) {
    Bytes s = WriteStream(0, [&](HyperFile& hf) { source.Write(&hf); });
    ReadStream in(s);
    GvRealNodeData* into = group ? static_cast<GvRealNodeData*>(&groupData) : &data;
    into->SetNode(&owner);
    ok = into->ReadData(&in.hf, kChunkNodeData, level);
  }
  GvRealGroupData groupData;
};

// A connection is kept at both ends: the input holds its single source and the output holds a list
// of destinations. Connecting, reconnecting and deleting ports on either side have to change both
// ends together, or one would keep a pointer to a port that is gone.
TEST(NodeGraphPorts, ConnectKeepsOneSourcePerInputAndOneEntryPerTarget) {
  PluginNode* a = NewNode();
  PluginNode* b = NewNode();
  PluginNode* c = NewNode();
  GvRealPort* outA = Data(a)->AddPort(2, 50001, 1, -1, 400006001);
  GvRealPort* outB = Data(b)->AddPort(2, 50001, 1, -1, 400006001);
  GvRealPort* in = Data(c)->AddPort(1, 10001, 1, -1, 400006001);
  BaseList2D* node = nullptr;
  GvRealPort* port = nullptr;
  EXPECT_FALSE(in->GetTarget(&node, &port));
  // A source node without a source port is not enough for a connection.
  EXPECT_FALSE(GvRealPort::Connect(in, a, nullptr, c));

  ASSERT_TRUE(GvRealPort::Connect(in, a, outA, c));
  // Repeating the same connection succeeds but must not add a second destination entry.
  ASSERT_TRUE(GvRealPort::Connect(in, a, outA, c));
  EXPECT_EQ(outA->GetDestinations().GetCount(), 1);
  const GvConnection& link = in->GetConnection();
  EXPECT_EQ(link.sourceNode, a);
  EXPECT_EQ(link.sourceNodeData, Data(a));
  EXPECT_EQ(link.targetNodeData, Data(c));
  EXPECT_EQ(link.sourcePort, outA);
  // GetTarget answers the input's own side of the link, the node and port being fed, and fails as
  // long as nothing is connected.
  ASSERT_TRUE(in->GetTarget(&node, &port));
  EXPECT_EQ(node, c);
  EXPECT_EQ(port, in);

  // A second source takes the input from the first.
  ASSERT_TRUE(GvRealPort::Connect(in, b, outB, c));
  EXPECT_EQ(outA->GetDestinations().GetCount(), 0);
  EXPECT_TRUE(outB->HasDestination(c, in));
  EXPECT_EQ(in->GetConnection().sourcePort, outB);

  // An output feeding two inputs: deleting it leaves both unconnected.
  GvRealPort* in2 = Data(a)->AddPort(1, 10002, 1, -1, 400006001);
  ASSERT_TRUE(GvRealPort::Connect(in2, b, outB, a));
  ASSERT_EQ(outB->GetDestinations().GetCount(), 2);
  // `outB` is destroyed here and must not be used afterwards. Its destination list is what leads
  // to the inputs that need clearing.
  Data(b)->Outputs().DeleteAll();
  EXPECT_EQ(in->GetConnection().sourcePort, nullptr);
  EXPECT_EQ(in->GetConnection().targetNode, nullptr);
  EXPECT_EQ(in2->GetConnection().sourceNode, nullptr);

  // Deleting an input takes it off its source's list.
  ASSERT_TRUE(GvRealPort::Connect(in2, a, outA, a));
  ASSERT_EQ(outA->GetDestinations().GetCount(), 1);
  Data(a)->Inputs().DeleteAll();
  EXPECT_EQ(outA->GetDestinations().GetCount(), 0);
  for (PluginNode* n : {a, b, c}) DeleteObj(n);
}

// A free sub id is one past the highest id in use over inputs and outputs together, and at least
// 1000. Passing -1 to AddPort asks for such an id.
TEST(NodeGraphPorts, FreeSubIdsAndLookUps) {
  PluginNode* n = NewNode();
  GvRealNodeData* d = Data(n);
  EXPECT_EQ(d->GetFreeSubId(), 1000);
  GvRealPort* in = d->AddPort(1, 10001, 1, -1, 1);
  EXPECT_EQ(in->subId, 1000);
  EXPECT_EQ(d->GetFreeSubId(), 1001);  // one past a port at the first free id
  GvRealPort* out = d->AddPort(2, 50001, 1, 1500, 1);
  // The output at 1500 raises the next free id to 1501. The port added next with id 7 lies below
  // that and changes nothing.
  EXPECT_EQ(d->GetFreeSubId(), 1501);
  GvRealPort* small = d->AddPort(1, 10002, 1, 7, 1);
  EXPECT_EQ(d->GetFreeSubId(), 1501);
  EXPECT_EQ(d->FindPort(1500), out);
  // FindPort looks through both lists, while FindInput and FindOutput each see just their own
  // side.
  EXPECT_EQ(d->FindInput(1500), nullptr);
  EXPECT_EQ(d->FindOutput(7), nullptr);
  int32_t list = 0;
  // The index counts within one list, and `list` tells which: 1 for inputs, 2 for outputs. `small`
  // is the second input, hence index 1.
  EXPECT_EQ(d->FindPortIndex(small, &list), 1);
  EXPECT_EQ(list, 1);
  EXPECT_EQ(d->FindPortIndex(out, &list), 0);
  EXPECT_EQ(list, 2);
  // A port that belongs to neither list has no index, even though its mode is that of an input.
  GvRealPort stray(1);
  EXPECT_EQ(d->FindPortIndex(&stray, &list), -1);
  DeleteObj(n);
}

// Ports are written as one run and sorted back into inputs and outputs by their mode. The same
// bytes are read at two levels to show that the default value counts from level 6 on, while names,
// ids, state and flags are there at level 5 already.
TEST(NodeGraphNodeData, StoredFormKeepsPortsAndDefaultsFromLevelSix) {
  PluginNode* n = NewNode();
  GvRealNodeData* d = Data(n);
  d->value100 = 4;
  d->value102 = 9;
  d->colour = Vector(0.25, 0.5, 0.75);
  d->colourSet = true;
  GvRealPort* a = d->AddPort(1, 10001, 3, -1, 400006001);
  a->SetName(String("Input"));
  a->flags = 12;
  a->SetDefaultValue(GeData(int32_t(42)));
  GvRealPort* b = d->AddPort(2, 50002, 1, 2000, 400006002);
  b->SetName(String("Result"));
  d->AddPort(1, 10003, 1, 1200, 400006003);

  for (int32_t level : {5, 6}) {
    ReadBack r(*d, level);
    ASSERT_TRUE(r.ok) << level;
    EXPECT_EQ(r.data.value100, 4);
    EXPECT_EQ(r.data.value102, 9);
    // value103 is not set above, so this is the value it has when nobody gave it one.
    EXPECT_EQ(r.data.value103, 2147483647);
    EXPECT_TRUE(r.data.colourSet);
    EXPECT_DOUBLE_EQ(r.data.colour.z, 0.75);
    EXPECT_FALSE(r.data.legacyMarker);
    ASSERT_EQ(r.data.Inputs().GetCount(), 2);
    ASSERT_EQ(r.data.Outputs().GetCount(), 1);
    const GvRealPort* ra = r.data.Inputs().Get(0);
    EXPECT_EQ(ra->mainId, 10001);
    EXPECT_EQ(ra->subId, 1000);
    EXPECT_EQ(ra->state, 3);
    EXPECT_EQ(ra->flags, 12);
    EXPECT_EQ(ra->dataType, 400006001);
    EXPECT_EQ(ra->GetName(), String("Input"));
    // Below level 6 the stored 42 is passed over and the port keeps an empty default value.
    EXPECT_EQ(ra->GetDefaultValue()->GetType(), level >= 6 ? int32_t(kDataInt) : int32_t(kDataEmpty)) << level;
    EXPECT_EQ(r.data.Inputs().Get(1)->subId, 1200);
    EXPECT_EQ(r.data.Outputs().Get(0)->subId, 2000);
    EXPECT_EQ(r.data.Outputs().Get(0)->GetName(), String("Result"));
  }
  // Reading the same bytes at level 1 sets the marker that levels 5 and 6 leave clear.
  ReadBack old(*d, 1);
  EXPECT_TRUE(old.data.legacyMarker);
  DeleteObj(n);
}

// Three adjustments happen on reading: one particular stored grey counts as no colour, a sub id of
// 0 is replaced, and a group drops the data type of ports whose main id is outside the range for
// their side.
TEST(NodeGraphNodeData, ColourSubIdsAndGroupPortTypesOnReading) {
  PluginNode* n = NewNode();
  GvRealNodeData* d = Data(n);
  // This exact grey, about 0.902 in each component, is the value that reads back as unset. The
  // colour then becomes (97, 98, 100).
  const double grey = 230.0 / 255.0;
  d->colour = Vector(grey, grey, grey);
  d->colourSet = true;
  d->AddPort(1, 9999, 1, 0, 400006001);   // a stored sub id 0 gets a free one
  d->AddPort(1, 10000, 1, 1001, 400006002);
  d->AddPort(1, 50000, 1, 1002, 400006003);
  d->AddPort(2, 50000, 1, 1003, 400006004);
  d->AddPort(2, 89999, 1, 1004, 400006005);
  d->AddPort(2, 90000, 1, 1005, 400006006);

  ReadBack plain(*d, 5);
  ASSERT_TRUE(plain.ok);
  EXPECT_FALSE(plain.data.colourSet);
  EXPECT_EQ(plain.data.colour, Vector(97.0, 98.0, 100.0));
  // The exact id is left open: it has to be a free one, from 1000 up.
  EXPECT_GE(plain.data.Inputs().Get(0)->subId, 1000);
  EXPECT_NE(plain.data.Inputs().Get(0)->subId, 0);
  // An ordinary node keeps every stored type.
  EXPECT_EQ(plain.data.Inputs().Get(0)->dataType, 400006001);
  EXPECT_EQ(plain.data.Outputs().Get(2)->dataType, 400006006);

  // The ports sit on the edges of the group's ranges. Inputs keep their type at 10000 but not at
  // 9999 or 50000; outputs keep it at 50000 and 89999 but not at 90000. Main id 50000 is thus
  // judged differently on the two sides.
  ReadBack group(*d, 5, true);
  ASSERT_TRUE(group.ok);
  const int32_t unkept = GvIds::kUnkeptDataType;
  const GvPortArray& in = group.groupData.Inputs();
  const GvPortArray& out = group.groupData.Outputs();
  ASSERT_EQ(in.GetCount(), 3);
  ASSERT_EQ(out.GetCount(), 3);
  EXPECT_EQ(in.Get(0)->dataType, unkept);       // 9999
  EXPECT_EQ(in.Get(1)->dataType, 400006002);    // 10000
  EXPECT_EQ(in.Get(2)->dataType, unkept);       // 50000
  EXPECT_EQ(out.Get(0)->dataType, 400006004);   // 50000
  EXPECT_EQ(out.Get(1)->dataType, 400006005);   // 89999
  EXPECT_EQ(out.Get(2)->dataType, unkept);      // 90000

  // A colour a little off the old grey still counts as set.
  d->colour = Vector(0.9, grey, grey);
  ReadBack set(*d, 5);
  EXPECT_TRUE(set.data.colourSet);
  d->colourSet = false;
  ReadBack absent(*d, 5);
  EXPECT_FALSE(absent.data.colourSet);
  EXPECT_EQ(absent.data.colour, Vector(97.0, 98.0, 100.0));
  DeleteObj(n);
}

// The stored count is file data and may disagree with the containers that follow it. A gap must
// not shift or lose the later ports, and an oversized count must not drive the reading loop.
TEST(NodeGraphNodeData, StoredPortCountsAreHeldToTheStoredEntries) {
  auto stored = [](int32_t count, bool middle) {
    return WriteStream(0, [&](HyperFile& hf) {
      BaseContainer c;
      // Id 200 holds the port count, and port i lies in a sub-container at 1000000 + i. Inside it,
      // 100 is the main id, 101 the sub id and 103 the mode, where 1 means input.
      c.SetInt32(200, count);
      for (int32_t i = 0; i < 3; ++i) {
        if (i == 1 && !middle) continue;
        BaseContainer port;
        port.SetInt32(100, 20000 + i);
        port.SetInt32(101, 1000 + i);
        port.SetInt32(103, 1);
        c.SetContainer(1000000 + i, port);
      }
      hf.WriteContainer(c);
    });
  };
  PluginNode owner(kOp);
  auto read = [&](int32_t count, bool middle, GvRealNodeData* into) {
    const Bytes b = stored(count, middle);
    ReadStream in(b);
    into->SetNode(&owner);
    return into->ReadData(&in.hf, kChunkNodeData, 5);
  };
  // A port whose sub-container is missing is still a port, with defaults;
  // its mode 0 puts it among the outputs.
  GvRealNodeData gap;
  ASSERT_TRUE(read(3, false, &gap));
  ASSERT_EQ(gap.Inputs().GetCount(), 2);
  // The third stored port is the second input, because the gap at index 1 went to the outputs.
  EXPECT_EQ(gap.Inputs().Get(1)->mainId, 20002);
  ASSERT_EQ(gap.Outputs().GetCount(), 1);
  EXPECT_EQ(gap.Outputs().Get(0)->mainId, 0);
  // A count far beyond the stored entries makes no more ports than entries.
  GvRealNodeData huge;
  ASSERT_TRUE(read(2000000000, true, &huge));
  // The container has four entries, the count and three ports, and that bounds the number of ports
  // whatever the count says.
  EXPECT_LE(huge.Inputs().GetCount(), 4);
}

// Node data is copied by itself here, without its graph. Links to other nodes would be wrong in
// such a copy, so the ports arrive unconnected with their names and default values.
TEST(NodeGraphNodeData, CopyAppendsPortsWithoutConnections) {
  PluginNode* a = NewNode();
  PluginNode* b = NewNode();
  GvRealPort* out = Data(a)->AddPort(2, 50001, 1, -1, 1);
  GvRealPort* in = Data(b)->AddPort(1, 10001, 1, -1, 1);
  in->SetName(String("x"));
  in->SetDefaultValue(GeData(2.5));
  ASSERT_TRUE(GvRealPort::Connect(in, a, out, b));
  Data(b)->runtimeFlags = 0x13;
  Data(b)->number = 1004;

  PluginNode* c = NewNode();
  Data(c)->AddPort(2, 50009, 1, -1, 1);
  ASSERT_TRUE(Data(b)->CopyTo(Data(c), 0, nullptr));
  // Of 0x13 the two low bits, 0x3, are not carried over, and 0x10 is.
  EXPECT_EQ(Data(c)->runtimeFlags, 0x10);
  EXPECT_EQ(Data(c)->number, 1004);
  ASSERT_EQ(Data(c)->Inputs().GetCount(), 1);
  EXPECT_EQ(Data(c)->Outputs().GetCount(), 1);  // appended to what it held
  const GvRealPort* copied = Data(c)->Inputs().Get(0);
  EXPECT_EQ(copied->GetName(), String("x"));
  EXPECT_DOUBLE_EQ(copied->GetDefaultValue()->GetFloat(), 2.5);
  EXPECT_EQ(copied->GetConnection().sourcePort, nullptr);

  PluginNode* untouched = NewNode();
  // With kCopyKeepEntries the call succeeds without copying anything: the target keeps no ports
  // and its initial number, -1.
  ASSERT_TRUE(Data(b)->CopyTo(Data(untouched), kCopyKeepEntries, nullptr));
  EXPECT_EQ(Data(untouched)->Inputs().GetCount(), 0);
  EXPECT_EQ(Data(untouched)->number, -1);
  for (PluginNode* n : {a, b, c, untouched}) DeleteObj(n);
}

// An expression tag whose graph is: root group { source, group { inner } },
// with source -> inner and inner -> root, the last through the group child.
struct Graph {
  // The struct has no destructor, so a test either frees this tag or hands it to an object. The
  // node pointers below belong to the tag's graph and end with it.
  BaseTag* tag = AllocTag(GvIds::kExpressionTag);
  GvRealNodeMasterData* master = nullptr;
  PluginNode *root = nullptr, *source = nullptr, *group = nullptr, *inner = nullptr;
  Graph() {
    auto* e = dynamic_cast<GvExpressionData*>(tag->GetNodeData());
    master = e ? e->GetMaster() : nullptr;
    // Without a master the nodes stay null, which is why the tests check `master` before they use
    // the graph.
    if (!master) return;
    root = master->GetFirstNode();
    source = NewNode();
    group = NewNode(GvIds::kGroupOperator);
    inner = NewNode();
    GeListNode::InsertAsLastChild(source, root);
    GeListNode::InsertAsLastChild(group, root);
    GeListNode::InsertAsLastChild(inner, group);
    GvRealPort* so = Data(source)->AddPort(2, 50001, 1, -1, 400006001);
    GvRealPort* ii = Data(inner)->AddPort(1, 10001, 1, -1, 400006001);
    GvRealPort* io = Data(inner)->AddPort(2, 50002, 1, -1, 400006001);
    GvRealPort* ri = Data(root)->AddPort(1, 10002, 1, -1, 400006001);
    // The first connection crosses from the root's level into the group, the second goes from
    // inside the group out to the root. Saving and copying must therefore resolve links between
    // different depths of the tree.
    GvRealPort::Connect(ii, source, so, inner);
    GvRealPort::Connect(ri, inner, io, root);
  }
};

// The source of a node's first input, by the source's output name.
std::string FedFrom(PluginNode* n) {
  // The result is the source port's main id as text: "50001" is the output of `source`, "50002"
  // that of `inner`. A node without inputs and an unconnected input both give "none".
  const GvRealPort* in = Data(n)->Inputs().Get(0);
  const GvRealPort* src = in ? in->GetConnection().sourcePort : nullptr;
  return src ? std::to_string(src->mainId) : "none";
}

// The nodes are found by position alone, so the sibling order source, then group is part of what
// is checked. The assertions return from this function and not from the calling test.
void ExpectSameShape(GvRealNodeMasterData* m) {
  PluginNode* root = m->GetFirstNode();
  ASSERT_NE(root, nullptr);
  auto* source = dynamic_cast<PluginNode*>(root->GetFirstChild());
  ASSERT_NE(source, nullptr);
  auto* group = dynamic_cast<PluginNode*>(source->GetNext());
  ASSERT_NE(group, nullptr);
  auto* inner = dynamic_cast<PluginNode*>(group->GetFirstChild());
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(dynamic_cast<GvRealGroupData*>(Data(group)), nullptr);
  EXPECT_EQ(FedFrom(inner), "50001");
  EXPECT_EQ(FedFrom(root), "50002");
  // Comparing node pointers within the same tree makes a copy fail if its links still lead to the
  // original graph.
  EXPECT_EQ(Data(inner)->Inputs().Get(0)->GetConnection().sourceNode, source);
  EXPECT_EQ(Data(root)->Inputs().Get(0)->GetConnection().sourceNode, inner);
  EXPECT_TRUE(Data(source)->Outputs().Get(0)->HasDestination(inner, Data(inner)->Inputs().Get(0)));
  EXPECT_EQ(m->CountConnections(), 2);
}

TEST(NodeGraphMaster, CreateGraphNodeByOperator) {
  PluginNode* g = NewNode(GvIds::kGroupOperator);
  ASSERT_NE(g, nullptr);
  // Entry 0 of a graph node is its node data and entry 1 its operator data. The group operator
  // gets the group kind of node data, another known operator the ordinary kind.
  EXPECT_NE(dynamic_cast<GvRealGroupData*>(g->GetEntryData(0)), nullptr);
  EXPECT_EQ(g->GetEntryData(0)->GetType(), GvIds::kGroupData);
  auto* op = dynamic_cast<GvOperatorData*>(g->GetEntryData(1));
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->operatorId, GvIds::kGroupOperator);
  EXPECT_NE(GetNodeValueContainer(g), nullptr);
  PluginNode* n = NewNode();
  EXPECT_EQ(n->GetEntryData(0)->GetType(), GvIds::kNodeData);
  // An operator id nobody knows gives no node.
  EXPECT_EQ(NewNode(4242), nullptr);
  DeleteObj(g);
  DeleteObj(n);
}

TEST(NodeGraphMaster, NumbersDepthFirstAndWritesNoConnectionsAsZero) {
  Graph g;
  ASSERT_NE(g.master, nullptr);
  g.master->NumberNodes();
  // Numbers start at 1000 with the root and go down before they go sideways: source 1001, group
  // 1002, then inner 1003 inside the group.
  EXPECT_EQ(Data(g.root)->number, 1000);
  EXPECT_EQ(Data(g.source)->number, 1001);
  EXPECT_EQ(Data(g.group)->number, 1002);
  EXPECT_EQ(Data(g.inner)->number, 1003);
  EXPECT_EQ(FindNodeByNumber(g.root, 1003), g.inner);
  EXPECT_EQ(FindNodeByNumber(g.root, 1004), nullptr);

  // A fresh graph: only the root group, no connections.
  BaseTag* fresh = AllocTag(GvIds::kExpressionTag);
  GvRealNodeMasterData* m = dynamic_cast<GvExpressionData*>(fresh->GetNodeData())->GetMaster();
  PluginNode masterOwner(GvIds::kMaster);
  m->SetNode(&masterOwner);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { m->Write(&hf); });
  ReadStream in(s);
  BaseContainer c;
  ASSERT_TRUE(in.hf.ReadContainer(&c, true));
  // The default of -1 tells a stored 0 from a missing entry. The single entry below shows that
  // nothing but this count is written.
  EXPECT_EQ(c.GetInt32(100, -1), 0);
  EXPECT_EQ(c.GetEntryCount(), 1);
  BaseTag::Free(fresh);
  BaseTag::Free(g.tag);
}

TEST(NodeGraphMaster, ConnectionsSurviveASaveAndACopy) {
  Graph g;
  ASSERT_NE(g.master, nullptr);
  // Checks the graph as built first, so that a later failure can be put down to the copy or the
  // load.
  ExpectSameShape(g.master);
  BaseObject* holder = AllocListElementByType(5140);
  holder->InsertTag(g.tag);
  BaseTag* copy = static_cast<BaseTag*>(g.tag->GetClone(0, nullptr));
  ASSERT_NE(copy, nullptr);
  {
    SCOPED_TRACE("copy");
    ExpectSameShape(dynamic_cast<GvExpressionData*>(copy->GetNodeData())->GetMaster());
  }
  // The copy goes before the save. Had it shared nodes with the original, the file could not hold
  // the full graph.
  BaseTag::Free(copy);

  BaseDocument* doc = BaseDocument::Alloc();
  // The document now holds the object, and through it the tag and its graph, so `g` must not be
  // used once the document is freed.
  doc->InsertObject(holder, nullptr, nullptr);
  const Bytes file = SaveToBytes(doc);
  BaseDocument::Free(doc);
  BaseDocument* back = LoadFromBytes(file);
  ASSERT_NE(back, nullptr);
  BaseTag* tag = back->GetFirstObject()->GetFirstTag();
  ASSERT_NE(tag, nullptr);
  auto* e = dynamic_cast<GvExpressionData*>(tag->GetNodeData());
  ASSERT_NE(e, nullptr);
  {
    SCOPED_TRACE("loaded");
    ExpectSameShape(e->GetMaster());
  }
  BaseDocument::Free(back);
}

TEST(NodeGraphMaster, AnUnresolvedSourceIsSkippedAndLaterConnectionsRestored) {
  Graph g;
  ASSERT_NE(g.master, nullptr);
  PluginNode masterOwner(GvIds::kMaster);
  g.master->SetNode(&masterOwner);
  // The first connection written feeds `source` from a node outside the
  // graph: its link cannot resolve when the graph is read back.
  PluginNode* outside = NewNode();
  GvRealPort* far = Data(outside)->AddPort(2, 50007, 1, -1, 400006001);
  GvRealPort* in = Data(g.source)->AddPort(1, 10007, 1, -1, 400006001);
  // The link is complete at both ends and counts as the third connection, although the graph does
  // not contain its source node.
  ASSERT_TRUE(GvRealPort::Connect(in, outside, far, g.source));
  ASSERT_EQ(g.master->CountConnections(), 3);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { g.master->Write(&hf); });
  {
    ReadStream in(s);
    BaseContainer c;
    ASSERT_TRUE(in.hf.ReadContainer(&c, true));
    // `source` already had an output with sub id 1000, so its new input got 1001, while the input
    // of `inner` has 1000. The value at 203 therefore shows whose connection comes first.
    EXPECT_EQ(c.GetInt32(203), Data(g.source)->Inputs().Get(0)->subId);  // written first
  }
  ReadStream in2(s);
  PluginNode owner(GvIds::kMaster);
  GvRealNodeMasterData back;
  back.SetNode(&owner);
  ASSERT_TRUE(back.ReadData(&in2.hf, kChunkNodeData, 5));
  // Two of three are restored and the read still succeeds. The skipped connection has to be
  // stepped over completely, or the later ones would be read from the wrong entries.
  EXPECT_EQ(back.CountConnections(), 2);
  PluginNode* root = back.GetFirstNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(FedFrom(root), "50002");
  auto* source = dynamic_cast<PluginNode*>(root->GetFirstChild());
  ASSERT_NE(source, nullptr);
  // The input port itself is kept, it just has no source.
  EXPECT_EQ(FedFrom(source), "none");
  auto* inner = dynamic_cast<PluginNode*>(source->GetNext()->GetFirstChild());
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(FedFrom(inner), "50001");
  // Below level 5 nothing is read.
  ReadStream low(s);
  GvRealNodeMasterData untouched;
  // The call answers success, so an older file still loads, but no root node is made.
  EXPECT_TRUE(untouched.ReadData(&low.hf, kChunkNodeData, 4));
  EXPECT_EQ(untouched.GetFirstNode(), nullptr);
  BaseTag::Free(g.tag);
  DeleteObj(outside);
}

TEST(NodeGraphMaster, CopyOfAnEmptyGraphFails) {
  GvRealNodeMasterData empty;
  GvRealNodeMasterData dest;
  // A master without a root has nothing to copy, which counts as failure. With kCopyKeepEntries no
  // graph is asked for, so the same empty source succeeds.
  EXPECT_FALSE(empty.CopyTo(&dest, 0, nullptr));
  EXPECT_TRUE(empty.CopyTo(&dest, kCopyKeepEntries, nullptr));
}

TEST(NodeGraphThreadSlots, CountBetweenOneAndTheProcessors) {
  GvThreadSlots slots;
  // Both refused calls, with a count of 0 and with one more than the processors, have to leave the
  // fields at 0 and not half set.
  EXPECT_FALSE(slots.Init(7, 0));
  EXPECT_EQ(slots.count, 0);
  EXPECT_FALSE(slots.Init(7, GetProcessorCount() + 1));
  EXPECT_EQ(slots.value, 0);
  ASSERT_TRUE(slots.Init(7, GetProcessorCount()));
  EXPECT_EQ(slots.count, GetProcessorCount());
  EXPECT_EQ(slots.value, 7);
  slots.Free();
  EXPECT_EQ(slots.slots, nullptr);
}

}  // namespace
