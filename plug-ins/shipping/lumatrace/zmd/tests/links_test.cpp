// Links between elements: targets that die, links stored before or after
// their targets, and links re-pointed when elements are copied.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "tessera/BaseLink.h"
#include "tessera/BaseList2D.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::Concat;
using tessera_test::Header0;
using tessera_test::ReadStream;
using tessera_test::WriteStream;

namespace {

TEST(LinkTest, TargetDeathAndReuse) {
  auto* a = new BaseList2D(1);
  BaseList2D b(2);
  BaseLink link;
  link.SetTarget(a);
  EXPECT_EQ(link.GetTarget(), a);
  delete a;
  EXPECT_EQ(link.GetTarget(), nullptr);
  EXPECT_FALSE(link.IsEmpty());  // orphaned, its cross-link kept
  // A copy without a table is orphaned as well, not empty.
  BaseLink copy;
  link.CopyTo(&copy, nullptr);
  EXPECT_FALSE(copy.IsEmpty());
  EXPECT_EQ(copy.GetTarget(), nullptr);
  link.SetTarget(&b);
  EXPECT_EQ(link.GetTarget(), &b);
  link.SetTarget(nullptr);
  EXPECT_TRUE(link.IsEmpty());
}

TEST(LinkTest, RecordsHaveLinksWhileAnyPointsAtThem) {
  BaseList2D e(1);
  BaseLink one, two;
  one.SetTarget(&e);
  two.SetTarget(&e);
  // Both links and the record name the record's list by the same id.
  GeAliasID idOne = 0, idTwo = 0, idRecord = 0;
  one.GetAliasID(&idOne);
  two.GetAliasID(&idTwo);
  e.GetAliasRecord().GetAliasID(&idRecord);
  EXPECT_NE(idOne, 0u);
  EXPECT_EQ(idOne, idTwo);
  EXPECT_EQ(idOne, idRecord);
  one.Clear();
  one.GetAliasID(&idOne);
  EXPECT_EQ(idOne, 0u);
  EXPECT_TRUE(e.GetAliasRecord().HasLinks());
  two.Clear();
  EXPECT_FALSE(e.GetAliasRecord().HasLinks());
  e.GetAliasRecord().GetAliasID(&idRecord);
  EXPECT_EQ(idRecord, 0u);  // an empty list names nothing
  EXPECT_NE(e.GetAliasRecord().GetLinkList(), nullptr);  // the empty list stays
  GeAliasXLink* next = nullptr;
  BaseLink three;
  three.SetTarget(&e);
  EXPECT_NE(e.GetAliasRecord().GetFirstLink(&next, false), nullptr);
  EXPECT_EQ(e.GetAliasRecord().GetFirstLink(&next, true), &e);
}

// A target's record and a link to it, in either order in a file.
TEST(LinkTest, LinksJoinTheirTargetsInEitherOrder) {
  for (bool linkFirst : {true, false}) {
    BaseList2D target(1);
    BaseLink link;
    link.SetTarget(&target);
    Bytes s = WriteStream(0, [&](HyperFile& hf) {
      if (linkFirst) link.Write(&hf);
      target.GetAliasRecord().Write(&hf);
      if (!linkFirst) link.Write(&hf);
    });
    ReadStream in(s);
    BaseList2D readTarget(1);
    BaseLink readLink;
    if (linkFirst) {
      ASSERT_TRUE(readLink.Read(&in.hf));
    }
    ASSERT_TRUE(readTarget.GetAliasRecord().Read(&in.hf));
    if (!linkFirst) {
      ASSERT_TRUE(readLink.Read(&in.hf));
    }
    EXPECT_EQ(readLink.GetTarget(), &readTarget) << linkFirst;
  }
}

// A node that is not an element carries its link record in its node chunk.
TEST(LinkTest, ANodeChunkCarriesTheRecordOfAPlainNode) {
  GeListNode node;
  BaseLink link;
  link.SetTarget(&node);
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    node.Write(&hf);
    link.Write(&hf);
  });
  ReadStream in(s);
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
  EXPECT_EQ(level, 2);
  GeListNode back;
  ASSERT_TRUE(back.Read(&in.hf, id, level));
  BaseLink readLink;
  ASSERT_TRUE(readLink.Read(&in.hf));
  EXPECT_EQ(readLink.GetTarget(), &back);
}

TEST(LinkTest, MissingTargetsReadNullAndKeepThePath) {
  BaseList2D target(1);
  BaseLink link;
  link.SetTarget(&target);
  link.SetPath(String("dn"));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { link.Write(&hf); });
  ReadStream in(s);
  BaseLink back;
  ASSERT_TRUE(back.Read(&in.hf));
  EXPECT_EQ(back.GetTarget(), nullptr);
  ASSERT_TRUE(back.HasPath());
  EXPECT_EQ(*back.GetPath(), String("dn"));
}

// A link written into a stream that has failed reports the failure, as it
// does when its block cannot be allocated.
TEST(LinkTest, AWriteIntoAFailedStreamIsNoSuccess) {
  BaseList2D target(1);
  BaseLink link;
  link.SetTarget(&target);
  bool intoGood = false, intoFailed = true;
  WriteStream(0, [&](HyperFile& hf) {
    intoGood = link.Write(&hf);
    hf.SetError(kFileErrWrite);
    intoFailed = link.Write(&hf);
  });
  EXPECT_TRUE(intoGood);
  EXPECT_FALSE(intoFailed);
}

TEST(LinkTest, BlocksOfOtherShapesAreIgnored) {
  BaseList2D target(2);
  // 13 bytes and a wrong signature: the link stays as it was.
  const Bytes blocks[] = {
      {'a', 'l', 'i', 'a', 's', '2', 1, 0, 0, 0, 0, 0, 0},
      {'a', 'l', 'i', 'a', 's', '9', 1, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Bytes& block : blocks) {
    Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteMemory(block.data(), int64_t(block.size())); });
    ReadStream in(s);
    BaseLink link;
    link.SetTarget(&target);
    EXPECT_TRUE(link.Read(&in.hf));
    EXPECT_EQ(link.GetTarget(), &target);
    EXPECT_FALSE(link.HasPath());
  }
  // A block of exactly 14 bytes is a link without a path; a path length
  // reaching past the block is ignored.
  const Bytes valid[] = {
      {'a', 'l', 'i', 'a', 's', '2', 0, 0, 0, 0, 0, 0, 0, 0},
      {'a', 'l', 'i', 'a', 's', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 'x'},
  };
  for (const Bytes& block : valid) {
    Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteMemory(block.data(), int64_t(block.size())); });
    ReadStream in(s);
    BaseLink link;
    link.SetTarget(&target);
    EXPECT_TRUE(link.Read(&in.hf));
    EXPECT_EQ(link.GetTarget(), nullptr);  // id 0: a link to nothing
    EXPECT_FALSE(link.HasPath());
  }
}

// Elements A and B are copied; A links to B and to C outside the copy.
TEST(LinkTest, CopiesRepointInsideLinksAndDecideOutsideOnes) {
  for (bool keepOutside : {true, false}) {
    BaseList2D a(1), b(2), c(3);
    a.GetDataContainer()->SetLink(1, &b);
    a.GetDataContainer()->SetLink(2, &c);
    BaseList2D a2(1), b2(2);
    TransArray* t = nullptr;
    ASSERT_TRUE(TransArray::Alloc(&t));
    ASSERT_TRUE(a.CopyTo(&a2, 0, t));
    ASSERT_TRUE(b.CopyTo(&b2, 0, t));
    t->Translate(keepOutside);
    TransArray::Free(&t);
    EXPECT_EQ(a2.GetDataContainer()->GetLinkTarget(1), &b2);
    EXPECT_EQ(a2.GetDataContainer()->GetLinkTarget(2), keepOutside ? &c : nullptr);
    EXPECT_EQ(a.GetDataContainer()->GetLinkTarget(1), &b);  // the source is untouched
  }
}

TEST(LinkTest, CopyWithoutTableSharesTheTarget) {
  BaseList2D target(1);
  BaseLink l;
  l.SetTarget(&target);
  BaseLink* clone = l.GetClone(nullptr);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetTarget(), &target);
  BaseLink::Free(clone);
  GeData v;
  v.SetLinkValue(l);
  GeData copy(v);
  EXPECT_EQ(copy.GetLinkTarget(), &target);
  EXPECT_TRUE(copy == v);
}

TEST(LinkTest, TheLastRecordRegisteredWins) {
  TransArray* t = nullptr;
  ASSERT_TRUE(TransArray::Alloc(&t));
  BaseList2D first(1), second(2);
  BaseLink link;
  t->TranslateLink(77, &link, nullptr);
  EXPECT_EQ(link.GetTarget(), nullptr);  // only the placeholder so far
  t->RegisterGoal(77, &first.GetAliasRecord());
  EXPECT_EQ(link.GetTarget(), &first);
  t->RegisterGoal(77, &second.GetAliasRecord());
  EXPECT_EQ(link.GetTarget(), &second);
  TransArray::Free(&t);
  EXPECT_EQ(link.GetTarget(), &second);  // joined links outlive the table
}

TEST(LinkTest, GetLinkAppliesTypeAndIgnoresPathsOnNonObjects) {
  BaseList2D target(5102);
  BaseLink l;
  l.SetTarget(&target);
  EXPECT_EQ(l.GetLink(nullptr, 0), &target);
  EXPECT_EQ(l.GetLink(nullptr, 5102), &target);
  EXPECT_EQ(l.GetLink(nullptr, 5103), nullptr);
  l.SetPath(String("nnd"));
  EXPECT_EQ(l.GetLink(nullptr, 0), &target);
}

TEST(LinkTest, PathsStepIntoAnObjectsDeformCacheOrElseItsCache) {
  BaseObject object(5100);
  auto* cached = new BaseObject(5100);
  auto* cache = new RootObject(&object);
  cache->InsertLast(cached);
  object.SetCache(cache);
  BaseLink l;
  l.SetTarget(&object);
  l.SetPath(String("G"));
  EXPECT_EQ(l.GetLink(nullptr, 0), cached);
  l.SetPath(String("D"));
  EXPECT_EQ(l.GetLink(nullptr, 0), cached);
  auto* first = new BaseObject(5100);
  auto* second = new BaseObject(5140);
  auto* deformed = new RootObject(&object);
  deformed->InsertLast(first);
  deformed->InsertLast(second);
  object.SetDeformCache(deformed);
  EXPECT_EQ(l.GetLink(nullptr, 0), first);
  // Letters are taken from the last to the first.
  l.SetPath(String("nG"));
  EXPECT_EQ(l.GetLink(nullptr, 5140), second);
  l.SetPath(String("Gn"));
  EXPECT_EQ(l.GetLink(nullptr, 0), nullptr);
  // An object without caches ends the walk.
  l.SetPath(String("DD"));
  EXPECT_EQ(l.GetLink(nullptr, 0), nullptr);
}

// Files carry numbered ids, never memory addresses: two saves of the same
// scene give the same bytes, and ids are small numbers.
TEST(LinkTest, WrittenIdsAreCountedPerSave) {
  BaseList2D a(1), b(2);
  BaseLink toA, toB;
  toA.SetTarget(&a);
  toB.SetTarget(&b);
  auto save = [&] {
    return WriteStream(0, [&](HyperFile& hf) {
      toB.Write(&hf);
      toA.Write(&hf);
      a.GetAliasRecord().Write(&hf);
    });
  };
  Bytes first = save();
  Bytes second = save();
  EXPECT_EQ(first, second);
  // The first link block: tag, length 14, "alias2", then id 1.
  const Bytes expected = {0x80, 0, 0, 0, 14, 'a', 'l', 'i', 'a', 's', '2', 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(first.begin() + 13, first.begin() + 13 + long(expected.size())), expected);
}

}  // namespace
