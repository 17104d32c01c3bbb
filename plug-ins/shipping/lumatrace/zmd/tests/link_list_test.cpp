// The link list value and its element map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "DocumentSupport.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/LinkList.h"
#include "tessera/RenderData.h"

using namespace Tessera;
using namespace tessera_test;

// Checks LinkListData, a list of element links that carry flags and settings, together with the
// LinkElementMap built from it. The cases save a list and read it back, feed it a damaged count,
// resize it through a chain of capacities and expand it into maps. Each map that BuildElementMap
// returns belongs to the caller and goes back through LinkElementMap::Free. The growth failure
// case swaps in a process-wide realloc hook, which has to be reset before later tests run.
TEST(TesseraLinkList, DeadLinksAreDroppedWhenWritten) {
  RootObject objects;
  BaseObject* a = AllocListElementByType(5140);
  BaseObject* b = AllocListElementByType(5140);
  BaseObject* gone = AllocListElementByType(5140);
  for (BaseObject* o : {a, b, gone}) objects.InsertLast(o);
  GeData value;
  ASSERT_TRUE(value.InitCustomEmpty(LinkListData::kTypeId));
  auto* list = static_cast<LinkListData*>(value.GetCustomData());
  ASSERT_TRUE(list->AddLink(a, 1));
  ASSERT_TRUE(list->AddLink(gone, 2));
  ASSERT_TRUE(list->AddLink(b, 3));
  ASSERT_TRUE(list->AddLink(a, 4));
  list->GetSettings(0)->SetInt32(1, 10);
  list->GetSettings(2)->SetInt32(1, 30);
  EXPECT_EQ(list->FindIndex(a), 0);
  EXPECT_EQ(list->GetFlags(9), 0);
  EXPECT_EQ(list->GetElement(-1), nullptr);
  DeleteObj(gone);
  EXPECT_EQ(list->GetElement(1), nullptr);
  EXPECT_EQ(list->FindIndex(gone), -1);
  BaseContainer c;
  c.SetData(5, value);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    // The objects share the stream with the list because a stored link is an id, which finds its
    // target only through the record that target wrote.
    objects.WriteChunk(&hf, 1);
    hf.WriteContainer(c);
  });
  ReadStream rs(bytes);
  RootObject back;
  ASSERT_TRUE(back.ReadNodeChunks(&rs.hf, true));
  BaseContainer readBack;
  ASSERT_TRUE(rs.hf.ReadContainer(&readBack, true));
  const auto* read = static_cast<const LinkListData*>(readBack.GetCustomData(5, LinkListData::kTypeId));
  ASSERT_NE(read, nullptr);
  // Four entries were written and the dead one at index 1 is gone, so the flags 1, 2, 3, 4 come
  // back as 1, 3, 4. Settings move with their entry: the 30 set at index 2 is now at index 1.
  ASSERT_EQ(read->GetCount(), 3);
  EXPECT_EQ(read->GetElement(0), back.GetFirst());
  EXPECT_EQ(read->GetElement(1), back.GetFirst()->GetNext());
  EXPECT_EQ(read->GetFlags(1), 3);
  EXPECT_EQ(read->GetSettings(0)->GetInt32(1), 10);
  EXPECT_EQ(read->GetSettings(1)->GetInt32(1), 30);
  EXPECT_EQ(read->GetFlags(2), 4);
  // Copies compare equal; a changed flag differs.
  LinkListData copy;
  ASSERT_TRUE(read->CopyTo(&copy, nullptr));
  EXPECT_FALSE(LinkListData::Differs(read, &copy));
  copy.SetFlags(2, 5);
  EXPECT_TRUE(LinkListData::Differs(read, &copy));
  // This removes the entry whose flag was changed, so the two left match the source and only the
  // count can make the lists differ.
  copy.Remove(2);
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_TRUE(LinkListData::Differs(read, &copy));
}

TEST(TesseraLinkList, LevelOneChunksCarryNoSettingsAndBadCountsAreRefused) {
  BaseObject a(5140);
  LinkListData list;
  list.AddLink(&a, 1);
  list.GetSettings(0)->SetInt32(1, 1);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) { list.Write(&hf); });
  {
    ReadStream rs(bytes);
    LinkListData read;
    // The bytes do hold a setting, but the level passed in decides the layout: at level 1 the
    // entry gets an empty container, not a null one.
    ASSERT_TRUE(read.Read(&rs.hf, 1));
    EXPECT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetSettings(0)->GetEntryCount(), 0);
  }
  Bytes bad = bytes;
  // The count's value starts at byte 14, after 13 bytes of stream header and one type tag.
  WriteBE32(bad, 14, 100000000);
  ReadStream rs(bad);
  LinkListData read;
  EXPECT_FALSE(read.Read(&rs.hf, 2));
  EXPECT_EQ(read.GetCount(), 0);
}

TEST(TesseraLinkList, ElementMapsWithAndWithoutChildren) {
  BaseObject root(5140);
  BaseObject* child = AllocListElementByType(5140);
  BaseObject* grandchild = AllocListElementByType(5140);
  root.GetChildList()->InsertLast(child);
  child->GetChildList()->InsertLast(grandchild);
  RenderData notAnObject;
  LinkListData list;
  list.AddLink(&root, 1);
  list.AddLink(&notAnObject, 1);
  // Link flag 1 takes in the whole subtree, so root, child and grandchild make 3, and the
  // descendants inherit the link's flags. Filter 0 leaves out the RenderData.
  LinkElementMap* deep = list.BuildElementMap(0);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->GetCount(), 3);
  int32_t flags = 0;
  EXPECT_TRUE(deep->Lookup(grandchild, &flags));
  EXPECT_EQ(flags, 1);
  EXPECT_FALSE(deep->Contains(&notAnObject));
  EXPECT_FALSE(deep->Lookup(&notAnObject, &flags));
  // A failed lookup clears the output, which still held 1 from the lookup before.
  EXPECT_EQ(flags, 0);
  LinkElementMap::Free(deep);
  list.SetFlags(0, 2);
  LinkElementMap* shallow = list.BuildElementMap(0);
  EXPECT_EQ(shallow->GetCount(), 1);
  EXPECT_TRUE(shallow->Contains(&root));
  LinkElementMap::Free(shallow);
  // Filter -1 accepts elements of other kinds too. Root is linked with flag 2 by now, so its
  // children stay out and the count is 2.
  LinkElementMap* all = list.BuildElementMap(-1);
  EXPECT_EQ(all->GetCount(), 2);
  EXPECT_TRUE(all->Contains(&notAnObject));
  LinkElementMap::Free(all);
  LinkListData empty;
  EXPECT_EQ(empty.BuildElementMap(0), nullptr);
  // Any insertion order leaves every element findable, once each.
  std::vector<BaseObject> many(200);
  std::vector<int> order(200);
  for (int i = 0; i < 200; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(41));
  LinkElementMap map;
  bool failed = false;
  for (int i : order) EXPECT_TRUE(map.Insert(&many[i], i, &failed));
  // A duplicate is turned down without raising the failure flag, and the loop below shows that
  // element 7 keeps 7, not 99.
  EXPECT_FALSE(map.Insert(&many[7], 99, &failed));
  EXPECT_FALSE(failed);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(map.Lookup(&many[i], &flags));
    EXPECT_EQ(flags, i);
  }
  // Entries are kept in strictly rising address order, whatever the order of insertion.
  for (int64_t i = 1; i < map.GetCount(); ++i) EXPECT_LT(map.GetElementAt(i - 1), map.GetElementAt(i));
  // A lookup within a range finds only what lies in it.
  EXPECT_FALSE(map.Contains(map.GetElementAt(150), 0, 100));
  EXPECT_TRUE(map.Contains(map.GetElementAt(50), 0, 100));
}

// A growing resize takes the record arrays' step for all the added entries
// at once, unless it asks for an exact block; a trimming one fits the block.
TEST(TesseraLinkList, ResizeFlagsChooseTheCapacity) {
  LinkListData list;
  const struct {
    int32_t count, flags, capacity;
  } steps[] = {
      {5, 0, 16},                                 // (0 + 5) * 3 / 2 -> 16
      {20, 0, 48},                                // (16 + 15) * 3 / 2 = 46 -> 48
      {30, 0, 48},                                // room enough: no new block
      {50, LinkListData::kResizeExact, 50},       //
      {10, 0, 50},                                // shrinking keeps the block
      {10, LinkListData::kResizeTrim, 10},        //
      {0, LinkListData::kResizeTrim, 0},          //
      {3, LinkListData::kResizeNoConstruct, 16},  // entries made all the same
  };
  // Each step starts from the capacity the one before it left, so the rows cannot be reordered.
  for (const auto& s : steps) {
    ASSERT_TRUE(list.Resize(s.count, s.flags)) << s.count;
    EXPECT_EQ(list.GetCount(), s.count);
    EXPECT_EQ(list.GetCapacity(), s.capacity) << s.count << " " << s.flags;
  }
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.GetElement(i), nullptr);
    EXPECT_EQ(list.GetFlags(i), 0);
    EXPECT_EQ(list.GetMark(i), 0);
    ASSERT_NE(list.GetSettings(i), nullptr);
    EXPECT_EQ(list.GetSettings(i)->GetEntryCount(), 0);
  }
  EXPECT_FALSE(list.Resize(-1, 0));
  // A copy reserves exactly the entries it takes.
  BaseObject a(5140);
  for (int i = 0; i < 5; ++i) list.AddLink(&a, i);
  LinkListData copy;
  ASSERT_TRUE(list.CopyTo(&copy, nullptr));
  // Three empty entries and five links make 8; the growth step would have given 16.
  EXPECT_EQ(copy.GetCapacity(), 8);
}

// A child the map cannot grow for is left out with its own children; the
// children after it still go in.
TEST(TesseraLinkList, ElementMapGrowthFailureDropsOnlyThatChild) {
  BaseObject root(5140);
  std::vector<BaseObject*> children;
  for (int i = 0; i < 20; ++i) {
    children.push_back(AllocListElementByType(5140));
    root.GetChildList()->InsertLast(children.back());
  }
  // The root and fifteen children fill the first block of 16 pairs: the
  // sixteenth child needs the second growth, which is refused.
  BaseObject* below = AllocListElementByType(5140);
  children[15]->GetChildList()->InsertLast(below);
  LinkListData list;
  list.AddLink(&root, 1);
  static int reallocs = 0;
  // The hook captures nothing, so its counter is static and must be cleared for repeated runs in
  // one process.
  reallocs = 0;
  AppHooks h;
  h.realloc = [](void* p, int64_t n) -> void* { return ++reallocs == 2 ? nullptr : std::realloc(p, size_t(n)); };
  SetAppHooks(h);
  LinkElementMap* map = list.BuildElementMap(0);
  // Reset comes before the assertions, since a failing ASSERT returns at once and would leave the
  // hook installed.
  ResetAppHooks();
  ASSERT_NE(map, nullptr);
  // The root and 19 children: growth is tried again for the seventeenth child and succeeds.
  EXPECT_EQ(map->GetCount(), 20);
  EXPECT_TRUE(map->Contains(&root));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(map->Contains(children[i]), i != 15) << i;
  EXPECT_FALSE(map->Contains(below));
  LinkElementMap::Free(map);
}

TEST(TesseraLinkList, RenderSettingsCarryAnEmptyList) {
  RenderData rd;
  // Nothing was set beforehand, so the list has to come from RenderData's own defaults.
  const auto* list = static_cast<const LinkListData*>(rd.GetDataContainer()->GetCustomData(10003, LinkListData::kTypeId));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 0);
}
