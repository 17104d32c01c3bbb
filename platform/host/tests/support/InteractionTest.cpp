// The host's support of objects that point at others: object links kept in
// the document (undone, dumped), the pick service, duplicates that keep
// their attached records, and the session's comment rule.
#include <cstring>

#include "HostServices.h"
#include "IPickService.h"
#include "ISDK.h"
#include "ObjectUpdateSupport.h"
#include "SupportTest.h"
#include "ydhost/DocDump.h"

namespace {

using namespace ydhost;
using support::HostRun;

// Asks the host for its object link service by interface id. The caller holds the reference and
// has to Release it. A Query that fails is only an EXPECT, so the test goes on with whatever out
// holds, null if Query left it alone.
Yardlow::Extension::IObjectLinkSupport* Links(HostRun& run) {
  void* out = nullptr;
  EXPECT_EQ(run.host->Query(IID_IObjectLinkSupport, &out), 0);
  return static_cast<Yardlow::Extension::IObjectLinkSupport*>(out);
}

TEST(ObjectLinks, UndoRevertsThemAndTheDumpListsThem) {
  HostRun run;
  ObjectId object = run.Doc().NewObject(kLocusNode).id;
  ObjectId tag = run.Doc().NewObject(kLocusNode).id;
  ISDK* sdk = run.module->sdk.get();
  ModuleScope scope(*run.host, run.module);
  auto* links = Links(run);
  run.Doc().BeginUndoEvent(0);
  EXPECT_TRUE(links->AddLink(Document::HandleOf(object), 36, Document::HandleOf(tag)));
  // The two links point at each other. A link counts for the object it starts from, so the tag has
  // one link below although the first link ends at it.
  EXPECT_TRUE(links->AddLink(Document::HandleOf(tag), 37, Document::HandleOf(object)));
  run.Doc().EndUndoEvent();
  const std::string dump = DumpJson(run.Doc());
  EXPECT_NE(dump.find("\"links\""), std::string::npos);
  EXPECT_NE(dump.find("\"kind\": 37"), std::string::npos);
  ASSERT_EQ(sdk->GetObjectLinkCount(Document::HandleOf(tag)), 1);
  // Both links were added inside one undo event, so a single undo has to take both away.
  ASSERT_TRUE(run.Doc().Undo());
  EXPECT_EQ(sdk->GetObjectLinkCount(Document::HandleOf(tag)), 0);
  EXPECT_EQ(sdk->GetObjectLinkCount(Document::HandleOf(object)), 0);
  // Removing one of several keeps the others in their order.
  ObjectId a = run.Doc().NewObject(kLocusNode).id, b = run.Doc().NewObject(kLocusNode).id;
  // The tag's links now lead to object, a and b, at indexes 0, 1 and 2. Taking out the middle one
  // leaves object at 0 and b at 1, which is why index 1 must answer b.
  for (ObjectId to : {object, a, b}) links->AddLink(Document::HandleOf(tag), 12, Document::HandleOf(to));
  EXPECT_TRUE(links->RemoveLink(Document::HandleOf(tag), 12, Document::HandleOf(a)));
  int16_t kind = 0;
  int32_t second = 0;
  ASSERT_EQ(sdk->GetObjectLinkCount(Document::HandleOf(tag)), 2);
  EXPECT_EQ(sdk->GetObjectLink(Document::HandleOf(tag), 1, kind, second), Document::HandleOf(b));
  // A bad handle adds nothing.
  EXPECT_FALSE(links->AddLink(nullptr, 36, Document::HandleOf(tag)));
  links->Release();
}

TEST(PickService, FindsTheLastDrawnObjectUnderThePointAndItsMember) {
  HostRun run;
  Object& low = run.Doc().NewObject(kBoxNode);
  // This box spans 0 to 100 both ways, the second one 40 to 60. So (50, 50) lies in both and goes
  // to the box made later, (10, 10) lies only in the first, and (500, 500) in neither.
  low.box = WorldRect{100, 0, 0, 100};
  ObjectId lowId = low.id;
  Object& high = run.Doc().NewObject(kBoxNode);
  high.box = WorldRect{60, 40, 40, 60};
  ObjectId highId = high.id;
  void* out = nullptr;
  ASSERT_EQ(run.host->Query(IID_IPickService, &out), 0);
  auto* pick = static_cast<Yardlow::Extension::IPickService*>(out);
  Yardlow::Extension::PickResult hit;
  ModuleScope scope(*run.host, run.module);
  ASSERT_TRUE(pick->PickObject(WorldPt3{50, 50, 0}, true, hit));
  EXPECT_EQ(hit.hit, Document::HandleOf(highId));
  ASSERT_TRUE(pick->PickObject(WorldPt3{10, 10, 0}, true, hit));
  EXPECT_EQ(hit.hit, Document::HandleOf(lowId));
  EXPECT_FALSE(hit.innerFound);
  // hit still holds the large box from the pick before, so the null check below shows that a miss
  // clears the result.
  EXPECT_FALSE(pick->PickObject(WorldPt3{500, 500, 0}, true, hit));
  EXPECT_EQ(hit.hit, nullptr);
  // Inside a group: the member under the point.
  Object& group = run.Doc().NewObject(kGroupNode);
  ObjectId groupId = group.id;
  // The small box leaves its old list before it joins the group. The group was made after the
  // large box, so it wins at (50, 50): the pick answers the group as the hit and the small box as
  // the inner object.
  run.Doc().Unlink(highId);
  run.Doc().LinkAtEnd(highId, groupId, ListKind::Members);
  ASSERT_TRUE(pick->PickObject(WorldPt3{50, 50, 0}, true, hit));
  EXPECT_EQ(hit.hit, Document::HandleOf(groupId));
  EXPECT_TRUE(hit.innerFound);
  EXPECT_EQ(hit.inner, Document::HandleOf(highId));
  pick->Release();
}

TEST(AttachedData, ADuplicateKeepsTheBytesOfItsRecords) {
  HostRun run;
  ObjectId text = run.Doc().NewObject(kTextNode).id;
  ISDK* sdk = run.module->sdk.get();
  ModuleScope scope(*run.host, run.module);
  constexpr int32_t kTag = 0x74696474;
  // The size includes the first 84 bytes, which the test leaves alone; its own four bytes lie at
  // offsets 84 to 87.
  KDObjectHandle record = sdk->CreateAttachedData(Document::HandleOf(text), kTag, 84 + 4);
  ASSERT_NE(record, nullptr);
  // The handle points to a pointer to the block, so one dereference gives the bytes. The pointer
  // is used again after the object is duplicated, which relies on the original block staying in
  // place.
  char* bytes = *reinterpret_cast<char**>(record);
  std::memcpy(bytes + 84, "abcd", 4);
  auto duplicate = run.host->Routines().Get<YDFC::Routines::Info::DuplicateObject>();
  KDObjectHandle copy = duplicate(Document::HandleOf(text));
  ASSERT_NE(copy, nullptr);
  KDObjectHandle copied = sdk->FindAttachedData(copy, kTag);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, record);
  EXPECT_EQ(std::memcmp(*reinterpret_cast<char**>(copied) + 84, "abcd", 4), 0);
  // The copy's bytes are its own.
  std::memcpy(bytes + 84, "wxyz", 4);
  // Had the copy shared the original's block, it would read "wxyz" by now.
  EXPECT_EQ(std::memcmp(*reinterpret_cast<char**>(copied) + 84, "abcd", 4), 0);
}

// A record replaced inside an undo event (deleted, then made anew, as a
// table that changed size is written) comes back with its bytes on undo.
TEST(AttachedData, AReplacedRecordComesBackWithItsBytesOnUndo) {
  HostRun run;
  ObjectId text = run.Doc().NewObject(kTextNode).id;
  ISDK* sdk = run.module->sdk.get();
  constexpr int32_t kTag = 0x74696474;
  {
    // This scope ends with the block, so the undo line runs outside it; a new scope is opened for
    // the lookup that follows.
    ModuleScope scope(*run.host, run.module);
    KDObjectHandle record = sdk->CreateAttachedData(Document::HandleOf(text), kTag, 84 + 4);
    ASSERT_NE(record, nullptr);
    std::memcpy(*reinterpret_cast<char**>(record) + 84, "abcd", 4);
    run.Doc().BeginUndoEvent(0);
    // The replacement has another size, 92 bytes against 88, and the delete and the create share
    // one undo event. One undo must therefore drop the new record and bring back the old one.
    sdk->DeleteAttachedData(record, Document::HandleOf(text));
    KDObjectHandle fresh = sdk->CreateAttachedData(Document::HandleOf(text), kTag, 84 + 8);
    ASSERT_NE(fresh, nullptr);
    std::memcpy(*reinterpret_cast<char**>(fresh) + 84, "wxyz1234", 8);
    run.Doc().EndUndoEvent();
  }
  EXPECT_EQ(run.Run("undo"), "undone\n");
  ModuleScope scope(*run.host, run.module);
  // The record is looked up by its tag because the handle held before was deleted.
  KDObjectHandle back = sdk->FindAttachedData(Document::HandleOf(text), kTag);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::memcmp(*reinterpret_cast<char**>(back) + 84, "abcd", 4), 0);
}

TEST(SessionLines, AHashStartsACommentOnlyAfterABlankAndOutsideQuotes) {
  HostRun run;
  // The four hashes inside the quotes are text, and the quotes themselves are not echoed. The last
  // hash follows a blank outside the quotes, so it starts the comment. In a#b below the hash
  // follows a letter and stays.
  EXPECT_EQ(run.Run("echo \"#Room#.#Name#\" # a comment"), "#Room#.#Name#\n");
  EXPECT_EQ(run.Run("echo a#b"), "a#b\n");
  EXPECT_EQ(run.Run("# only a comment"), "");
}

}  // namespace
