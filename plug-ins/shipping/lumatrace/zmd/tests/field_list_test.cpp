// Field lists: layer settings and stored forms, the value's stored form by
// level, dropped layers, comparison and copies.
#include <gtest/gtest.h>

#include <cmath>

#include "DocumentSupport.h"
#include "tessera/BaseContainer.h"
#include "tessera/FieldList.h"
#include "tessera/GeData.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

// The tests build small layer trees with Add, pass them through memory streams, comparisons,
// copies or clones, and inspect the tree that results. Streams are written either by the list
// itself or piece by piece, to imitate older levels whose parts and order differ. Layers are told
// apart by kind, setting or weight, because a tree that was read or cloned holds new objects. A
// list reached through a typed value belongs to that value and is used while the value lives.
constexpr int32_t kKind = 440000260;

// With a parent the layer becomes its last child and the list argument is not used. Without one it
// goes to the end of the top level. The layer then belongs to the tree, and the tests do not free
// it.
FieldLayer* Add(FieldListData& list, int32_t kind = kKind, FieldLayer* parent = nullptr) {
  FieldLayer* l = FieldLayer::Create(kind);
  if (parent)
    GeListNode::InsertAsLastChild(l, parent);
  else
    list.GetRoot()->InsertLast(l);
  return l;
}

// The value written through a typed value and read back.
GeData RoundTrip(const GeData& v) {
  Bytes s = WriteStream(0, [&](HyperFile& hf) { v.Write(&hf); });
  ReadStream in(s);
  // Starts empty, so the kind of value has to come from the stream as well as its content.
  GeData back;
  back.Read(&in.hf);
  return back;
}

// The cast is unchecked, so the value must hold a field list. The pointer is borrowed from the
// value.
FieldListData* ListOf(const GeData& v) { return static_cast<FieldListData*>(v.GetCustomData()); }

TEST(FieldLists, TheValueRoundTripsLayersChildrenAndSettings) {
  GeData v;
  ASSERT_TRUE(v.InitCustomEmpty(FieldListIds::kTypeId));
  FieldListData* list = ListOf(v);
  ASSERT_NE(list, nullptr);
  // The values of a new list. The test later sets others, so that a read which merely left the
  // defaults in place would fail.
  EXPECT_EQ(list->count, 10);
  EXPECT_EQ(list->flags, 1);
  FieldLayer* a = Add(*list);
  a->SetMode(5);
  a->SetWeight(0.25);
  a->SetMask(3);
  FieldLayer* child = Add(*list, kKind + 1, a);
  child->SetSetting(77);
  Add(*list, kKind + 2)->SetMode(10);
  list->count = 4;
  list->flags = 0x7;

  GeData back = RoundTrip(v);
  FieldListData* r = ListOf(back);
  ASSERT_NE(r, nullptr);
  FieldLayer* ra = r->GetRoot()->GetFirstLayer();
  ASSERT_NE(ra, nullptr);
  EXPECT_EQ(ra->GetType(), kKind);
  EXPECT_EQ(ra->GetMode(), 32);  // stored 5 reads as 32
  EXPECT_DOUBLE_EQ(ra->GetWeight(), 0.25);
  EXPECT_EQ(ra->GetMask(), 3);
  FieldLayer* rc = ra->GetFirstChildLayer();
  ASSERT_NE(rc, nullptr);
  EXPECT_EQ(rc->GetType(), kKind + 1);
  EXPECT_EQ(rc->GetSetting(), 77);
  // The child's mode was never set, so this is the mode a new layer starts with, and it comes back
  // unchanged.
  EXPECT_EQ(rc->GetMode(), 27);  // other modes stay
  FieldLayer* rb = ra->GetNextLayer();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->GetMode(), 33);  // stored 10 reads as 33
  EXPECT_EQ(r->count, 4);
  EXPECT_EQ(r->flags, 0x7);
}

TEST(FieldLists, OldLevelsGainALayerAndLoseFlagBits) {
  FieldListData list;
  Add(list)->SetSetting(5);
  // This layer is never put into the list. It is written as a chunk of its own, and reading at
  // level 1 has to append it to the top level.
  FieldLayer legacy(FieldListIds::kLegacyLayer);
  legacy.SetSetting(9);
  // A level-1 list: the head, one more layer chunk, a uint32 count and
  // flags with bits an old list may not keep.
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    list.GetRoot()->WriteChunk(&hf, 110063);
    legacy.WriteChunk(&hf, FieldListIds::kLegacyLayer);
    // Too large for a signed 32-bit number. The reader keeps the bits, so the count comes back as
    // 3000000000 - 4294967296 = -1294967296.
    hf.WriteUInt32(3000000000u);
    // The written value is 0x12F. Level 1 keeps 0x21 of it and loses 0x10E.
    hf.WriteInt64(0x10F | 0x20);
  });
  ReadStream in(s);
  FieldListData back;
  ASSERT_TRUE(back.Read(&in.hf, 1));
  FieldLayer* first = back.GetRoot()->GetFirstLayer();
  ASSERT_NE(first, nullptr);
  FieldLayer* extra = first->GetNextLayer();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetType(), FieldListIds::kLegacyLayer);
  EXPECT_EQ(extra->GetSetting(), 9);
  EXPECT_EQ(back.count, int32_t(3000000000u));
  EXPECT_EQ(back.flags, 0x21);
  // At level 4 the flags are kept whole; at level 0 they are not read.
  Bytes four = WriteStream(0, [&](HyperFile& hf) {
    list.GetRoot()->WriteChunk(&hf, 110063);
    hf.WriteInt32(2);
    hf.WriteInt64(0x10F);
  });
  ReadStream in4(four);
  FieldListData b4;
  ASSERT_TRUE(b4.Read(&in4.hf, 4));
  EXPECT_EQ(b4.flags, 0x10F);
  EXPECT_EQ(b4.GetRoot()->GetFirstLayer()->GetNextLayer(), nullptr);
}

TEST(FieldLists, DroppedLayersGoWithTheirChildren) {
  FieldListData list;
  FieldLayer* gone = Add(list);
  Add(list, kKind, gone);
  // The flag is set on the parent alone. Its child carries no flag and still has to disappear with
  // it.
  gone->ChangeLayerFlags(FieldListIds::kDroppedOnRead, true);
  FieldLayer* kept = Add(list);
  FieldLayer* keptChild = Add(list, kKind, kept);
  Add(list, kKind, kept)->ChangeLayerFlags(FieldListIds::kDroppedOnRead, true);
  // Marks the child that should survive, so the check below can tell it from its dropped sibling.
  keptChild->SetSetting(1);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { list.Write(&hf); });
  ReadStream in(s);
  FieldListData back;
  ASSERT_TRUE(back.Read(&in.hf, 5));
  FieldLayer* first = back.GetRoot()->GetFirstLayer();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetNextLayer(), nullptr);
  ASSERT_NE(first->GetFirstChildLayer(), nullptr);
  EXPECT_EQ(first->GetFirstChildLayer()->GetSetting(), 1);
  EXPECT_EQ(first->GetFirstChildLayer()->GetNextLayer(), nullptr);
}

TEST(FieldLists, ComparisonWalksBothTrees) {
  // A row changes one thing in the second list. The count and the layer flag 0x40 are not part of
  // the comparison, while list flags, weights, kinds and the shape of the tree are.
  struct Case {
    const char* what;
    void (*change)(FieldListData&);
    bool differs;
  };
  const Case cases[] = {
      {"count only", [](FieldListData& l) { l.count = 99; }, false},
      {"flags", [](FieldListData& l) { l.flags = 3; }, true},
      {"child weight", [](FieldListData& l) { l.GetRoot()->GetFirstLayer()->GetFirstChildLayer()->SetWeight(2); }, true},
      {"NaN weight", [](FieldListData& l) { l.GetRoot()->GetFirstLayer()->SetWeight(std::nan("")); }, true},
      {"layer flags only",
       [](FieldListData& l) { l.GetRoot()->GetFirstLayer()->ChangeLayerFlags(0x40, true); }, false},
      {"extra child", [](FieldListData& l) { Add(l, kKind, l.GetRoot()->GetFirstLayer()->GetNextLayer()); }, true},
      {"kind", [](FieldListData& l) { Add(l, kKind + 5); }, true},
  };
  for (const Case& c : cases) {
    FieldListData a, b;
    for (FieldListData* l : {&a, &b}) {
      FieldLayer* top = Add(*l);
      Add(*l, kKind, top);
      Add(*l);
    }
    // The lists have to be equal before the change, so that a difference afterwards comes from the
    // change alone.
    EXPECT_FALSE(a.Differs(b));
    c.change(b);
    EXPECT_EQ(a.Differs(b), c.differs) << c.what;
  }
}

TEST(FieldLists, CopyOntoTheSameShapeReplacesOnlyChangedLayers) {
  FieldListData source, dest;
  for (FieldListData* l : {&source, &dest}) {
    FieldLayer* top = Add(*l);
    Add(*l, kKind, top);
  }
  FieldLayer* changed = source.GetRoot()->GetFirstLayer()->GetFirstChildLayer();
  changed->SetWeight(0.5);
  // The destination's top layer keeps its own node data name.
  dest.GetRoot()->GetFirstLayer()->SetName(String("mine"));
  source.GetRoot()->GetFirstLayer()->SetName(String("theirs"));
  FieldLayer* destTop = dest.GetRoot()->GetFirstLayer();
  // Both trees have one top layer with one child. The top layers differ in name alone, which does
  // not count as a change, so the destination keeps its object and its name. The child's weight
  // differs and is taken over.
  ASSERT_TRUE(source.CopyTo(&dest, nullptr));
  EXPECT_EQ(dest.GetRoot()->GetFirstLayer(), destTop);  // same layer objects
  EXPECT_EQ(destTop->GetName(), String("mine"));
  EXPECT_DOUBLE_EQ(destTop->GetFirstChildLayer()->GetWeight(), 0.5);
  EXPECT_FALSE(source.Differs(dest));

  // A different shape: the whole tree is copied.
  FieldListData other;
  // One layer without a child, so the shapes no longer match and a layer by layer update is not
  // possible. The name is copied this time, along with everything else.
  Add(other);
  ASSERT_TRUE(source.CopyTo(&other, nullptr));
  ASSERT_NE(other.GetRoot()->GetFirstLayer(), nullptr);
  ASSERT_NE(other.GetRoot()->GetFirstLayer()->GetFirstChildLayer(), nullptr);
  EXPECT_DOUBLE_EQ(other.GetRoot()->GetFirstLayer()->GetFirstChildLayer()->GetWeight(), 0.5);
  EXPECT_EQ(other.GetRoot()->GetFirstLayer()->GetName(), String("theirs"));
  EXPECT_FALSE(source.Differs(other));
}

}  // namespace

TEST(FieldLists, TypeNameAndDescriptionDefaults) {
  EXPECT_STREQ(FieldListData::kTypeName, "FIELDLIST");
  BaseContainer d;
  FieldListData::FillDescriptionDefaults(&d);
  EXPECT_EQ(d.GetInt32(21), 440000224);
  EXPECT_EQ(d.GetInt32(1019923), 201);
  for (int32_t id : {1019921, 1019922, 440000317, 440000336, 440000316, 440000318, 440000329}) {
    // The entry has to be stored, not merely absent. The next line asks with a default of true, so
    // a missing entry would read as true and fail.
    EXPECT_NE(d.GetDataPointer(id), nullptr) << id;
    EXPECT_FALSE(d.GetBool(id, true)) << id;
  }
}

TEST(FieldLists, TheCloneOfAListHeadHoldsCopiesOfItsLayers) {
  GeData v;
  ASSERT_TRUE(v.InitCustomEmpty(FieldListIds::kTypeId));
  FieldListData* list = ListOf(v);
  FieldLayer* a = Add(*list);
  a->SetWeight(0.5);
  Add(*list, kKind + 1, a);
  Add(*list, kKind + 2);
  // The clone is a separate tree that the test has to delete. The original stays with the value.
  GeListNode* clone = list->GetRoot()->GetClone(0, nullptr);
  ASSERT_NE(clone, nullptr);
  auto* head = static_cast<FieldlayerRootNode*>(clone);
  FieldLayer* ca = head->GetFirstLayer();
  ASSERT_NE(ca, nullptr);
  EXPECT_NE(ca, a);
  EXPECT_EQ(ca->GetWeight(), 0.5);
  // The first layer has both a child and a neighbour, so these checks show that the copy goes down
  // as well as along.
  ASSERT_NE(ca->GetFirstChild(), nullptr);
  ASSERT_NE(ca->GetNext(), nullptr);
  EXPECT_EQ(static_cast<FieldLayer*>(ca->GetNext())->GetType(), kKind + 2);
  DeleteObj(clone);
}
