// Keyed element links and joint link items.
#include "TestSupport.h"
#include "tessera/BaseList2D.h"
#include "tessera/JointLinks.h"
#include "tessera/Tools.h"

namespace tessera_test {
namespace {

using namespace Tessera;

// Ties a link to its target through a key, the CRC of the target's 16-byte identifier, and checks
// that this key survives the target's deletion. Joint link items are then taken through copying,
// assignment and a stream. The elements are stack objects apart from one, which is deleted midway
// to break its link.
class JointLinksTest : public DeterministicIds {};

TEST_F(JointLinksTest, KeysComeFromTheElementsIdentifier) {
  BaseList2D joint(1019362);
  KeyedElementLink entry;
  // A nonzero start makes the reset of extra by Set visible.
  entry.extra = 5;
  ASSERT_TRUE(entry.Set(&joint));
  EXPECT_EQ(entry.extra, 0);
  Crc64 crc;
  crc.Update(joint.GetGUID(), 16);
  EXPECT_EQ(entry.key, crc.GetCrc());
  EXPECT_NE(entry.key, 0u);
  EXPECT_EQ(entry.link->GetTarget(), &joint);

  // A copy that kept its identifier gives the same key.
  BaseList2D twin(1019362);
  twin.SetGUID(joint.GetGUID());
  EXPECT_EQ(ElementIdentifierKey(twin.GetGUID()), entry.key);

  ASSERT_TRUE(entry.Set(nullptr));  // an empty link, key 0
  EXPECT_NE(entry.link, nullptr);
  EXPECT_EQ(entry.key, 0u);

  auto* gone = new BaseList2D(1019362);
  ASSERT_TRUE(entry.Set(gone));
  const uint64_t old = entry.key;
  EXPECT_TRUE(entry.RefreshKey());
  delete gone;
  EXPECT_FALSE(entry.RefreshKey());  // deleted: the old key stays
  EXPECT_EQ(entry.key, old);
  // With no link set at all there is no target either, so refreshing fails in the same way.
  KeyedElementLink none;
  EXPECT_FALSE(none.RefreshKey());
}

TEST_F(JointLinksTest, JointLinkItemsCopyAndStore) {
  JointLinkItem item;
  EXPECT_EQ(item.id, -1);
  Bytes refused = WriteStream(0, [&](HyperFile& hf) { EXPECT_FALSE(item.Write(&hf)); });  // no link yet

  BaseList2D target(5100);
  JointLinkItem source;
  source.link = BaseLink::Alloc();
  source.link->SetTarget(&target);
  source.value = 12;
  source.value64 = 9;
  ASSERT_TRUE(item.InitCopy(source));
  EXPECT_EQ(item.link->GetTarget(), &target);
  EXPECT_EQ(item.value, 12);
  EXPECT_EQ(item.value64, 9);
  EXPECT_EQ(item.id, -1);

  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(item.Write(&hf)); });
  // The id goes out as the unsigned value 4294967295 (tag 16).
  const Bytes body = Body(s);
  // Five bytes are one tag byte and four value bytes; -1 stored as 4294967295 makes the first of
  // those 0xFF.
  ASSERT_GE(body.size(), 5u);
  EXPECT_EQ(body[0], 16);
  EXPECT_EQ(body[1], 0xFF);
  ReadStream in(s);
  JointLinkItem back;
  ASSERT_TRUE(back.Read(&in.hf));
  EXPECT_EQ(back.id, -1);
  EXPECT_EQ(back.value, 12);
  EXPECT_NE(back.link, nullptr);

  JointLinkItem other;
  // The 3 must be overwritten by the 12 of the source.
  other.value = 3;
  ASSERT_TRUE(other.Assign(item));
  EXPECT_EQ(other.value, 12);
  EXPECT_EQ(other.link->GetTarget(), &target);
  JointPointerPair pair;
  pair.Init();
  EXPECT_EQ(pair.joint, nullptr);
}

}  // namespace
}  // namespace tessera_test
