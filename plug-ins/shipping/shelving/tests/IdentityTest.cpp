// Object identity: generated UUID texts, the 'RJID' record, resolution
// through the host's identity lookup with the service present and absent,
// identity lists and the part-name table.
#include <set>
#include <type_traits>

#include "DataObject.h"
#include "IUUIDLookup.h"
#include "ObjectIdentity.h"
#include "Objects.h"
#include "ShelvingFixture.h"

using namespace Shelving;

namespace {
// Accepts 38 characters: braces around groups of 8, 4, 4, 4 and 12 upper-case hexadecimal digits.
// The length is tested first, which keeps front and back from being called on an empty string.
bool IsUUIDText(const std::string& t) {
  if (t.size() != 38 || t.front() != '{' || t.back() != '}') return false;
  for (size_t i = 1; i < 37; ++i) {
    bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    // The four dash positions must hold a dash and the others must not, so a misplaced dash fails
    // either way.
    if (dash ? t[i] != '-' : !((t[i] >= '0' && t[i] <= '9') || (t[i] >= 'A' && t[i] <= 'F'))) return false;
  }
  return true;
}
}  // namespace

TEST_F(ShelvingTest, NewIdentitiesAreDistinctUpperCaseUUIDTexts) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    ObjectWithID id;
    std::string text = id.GetUUID().GetStdString();
    EXPECT_TRUE(IsUUIDText(text)) << text;
    // insert reports false in second when the text was already there, which makes a repeated
    // identity fail.
    EXPECT_TRUE(seen.insert(text).second) << text;
    EXPECT_TRUE(id.HasUUID());
    // A new identity has a text but belongs to no object yet.
    EXPECT_FALSE(id.HasHandle());
  }
}

TEST_F(ShelvingTest, TheIdentityRecordIsVersionEmptyNameAndText) {
  KDObjectHandle owner = NewOwner();
  ObjectWithID id(owner, TXString("{0123ABCD-0000-1111-2222-333344445555}"));
  id.SaveIdentity();
  KDObjectHandle record = gSDK->FindAttachedData(owner, int32_t(kObjectWithIDTag));
  ASSERT_TRUE(record);
  EXPECT_EQ(RecordSize(record), 134u);
  std::vector<uint8_t> stream = StreamOf(record);
  ASSERT_EQ(stream.size(), 50u);
  // Three big-endian 32-bit numbers: the version 2, the length 0 of the empty name, and the length
  // 38 of the text. With the text that makes the 12 + 38 = 50 bytes checked above.
  EXPECT_EQ(std::vector<uint8_t>(stream.begin(), stream.begin() + 12), Bytes({0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 38}));
  EXPECT_EQ(std::string(stream.begin() + 12, stream.end()), "{0123ABCD-0000-1111-2222-333344445555}");
  // Saving again replaces it.
  id.SetUUID(TXString("{FFFFFFFF-0000-1111-2222-333344445555}"));
  id.SaveIdentity();
  // One tag after two saves shows that no second record was added.
  EXPECT_EQ(AuxTags(owner), std::vector<uint32_t>{kObjectWithIDTag});
  EXPECT_EQ(UUIDOfObject(owner).GetStdString(), "{FFFFFFFF-0000-1111-2222-333344445555}");
}

TEST_F(ShelvingTest, AnIdentityFromAHandleHasNoUUIDUntilLoaded) {
  KDObjectHandle owner = NewOwner();
  ObjectWithID stored(owner, TXString("{11111111-2222-3333-4444-555555555555}"));
  stored.SaveIdentity();
  ObjectWithID fromHandle(owner);
  // The constructor does not read the record; LoadIdentity has to be called for that.
  EXPECT_FALSE(fromHandle.HasUUID());
  fromHandle.LoadIdentity();
  EXPECT_EQ(fromHandle.GetUUID().GetStdString(), "{11111111-2222-3333-4444-555555555555}");
  // An object without a record: unchanged, and an empty text from the lookup.
  KDObjectHandle bare = NewOwner();
  // The text is taken as given, without a check of its form, so this marker shows whether loading
  // touched it.
  ObjectWithID none(bare, TXString("{kept}"));
  none.LoadIdentity();
  EXPECT_EQ(none.GetUUID().GetStdString(), "{kept}");
  EXPECT_TRUE(UUIDOfObject(bare).IsEmpty());
  EXPECT_TRUE(none.GetUUIDOfObject(bare).IsEmpty());
  // A null handle does nothing.
  ObjectWithID nothing(static_cast<KDObjectHandle>(nullptr));
  nothing.SaveIdentity();
  nothing.LoadIdentity();
  EXPECT_FALSE(nothing.HasUUID());
}

TEST_F(ShelvingTest, IdentitiesResolveThroughTheHostLookup) {
  KDObjectHandle a = NewOwner(), b = NewOwner();
  ObjectWithID(a, TXString("{AAAAAAAA-0000-0000-0000-000000000001}")).SaveIdentity();
  ObjectWithID(b, TXString("{BBBBBBBB-0000-0000-0000-000000000002}")).SaveIdentity();
  // Written in lower case while the record holds upper case: the lookup ignores the case.
  ObjectWithID found(TXString("{bbbbbbbb-0000-0000-0000-000000000002}"));
  EXPECT_EQ(found.GetHandle(), b);
  EXPECT_EQ(found.GetObjectHandle(), b);
  ObjectWithID missing(TXString("{CCCCCCCC-0000-0000-0000-000000000003}"));
  EXPECT_EQ(missing.GetHandle(), nullptr);
  EXPECT_EQ(missing.GetContainer(), nullptr);
  // A cached handle stays until Refresh.
  ObjectWithID cached(a, TXString("{BBBBBBBB-0000-0000-0000-000000000002}"));
  EXPECT_EQ(cached.GetHandle(), a);
  cached.Refresh();
  EXPECT_EQ(cached.GetHandle(), b);
  // The container of a placed object is its layer.
  EXPECT_EQ(found.GetContainer(), YDFC::YDObjects::YDObject(b).GetParentLayer());
  // Without this the comparison above would also pass with null on both sides.
  EXPECT_NE(found.GetContainer(), nullptr);
}

TEST_F(ShelvingTest, WithoutTheLookupServiceHandlesStayNull) {
  KDObjectHandle a = NewOwner();
  ObjectWithID(a, TXString("{AAAAAAAA-0000-0000-0000-000000000001}")).SaveIdentity();
  // Removed only after the record was written, so the object does have its UUID and only the
  // lookup is missing.
  host().RemoveService(IID_IUUIDLookup);
  ObjectWithID id(TXString("{AAAAAAAA-0000-0000-0000-000000000001}"));
  EXPECT_EQ(id.GetHandle(), nullptr);
  EXPECT_EQ(id.GetContainer(), nullptr);
  // Nothing can resolve again, so a cached handle is kept.
  ObjectWithID cached(a, TXString("{BBBBBBBB-0000-0000-0000-000000000002}"));
  // Refresh must not drop the old handle before a new one is found, or the identity would lose its
  // object here.
  cached.Refresh();
  EXPECT_EQ(cached.GetHandle(), a);
}

TEST_F(ShelvingTest, IdentityListsCarryTheStoredUUIDs) {
  KDObjectHandle a = NewOwner(), b = NewOwner(), c = NewOwner();
  ObjectWithID(a, TXString("{A}")).SaveIdentity();
  ObjectWithID(b, TXString("{B}")).SaveIdentity();
  // The list keeps the order of the handles. c has no record, but it still gets an entry, only
  // without a UUID, so the positions match the input.
  PluginObjectList list = IdentitiesOf(std::vector<KDObjectHandle>{b, c, a});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->GetUUID().GetStdString(), "{B}");
  EXPECT_FALSE(list[1]->HasUUID());
  EXPECT_EQ(list[2]->GetHandle(), a);
  PluginObjectList copies = CopyIdentities(list);
  ASSERT_EQ(copies.size(), 3u);
  // The copies are objects of their own. Each list therefore needs its own DeleteIdentities, and
  // copies stays usable after list is deleted.
  EXPECT_NE(copies[0], list[0]);
  EXPECT_EQ(copies[2]->GetUUID().GetStdString(), "{A}");
  // The same copies from a handle array of the identities.
  HandleArray<IYDPluginObject*> array;
  for (IYDPluginObject* o : list) array.Append(o);
  PluginObjectList fromArray = CopyIdentities(array);
  ASSERT_EQ(fromArray.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(fromArray[i], list[i]);
    EXPECT_EQ(fromArray[i]->GetHandle(), list[i]->GetHandle());
    EXPECT_EQ(fromArray[i]->GetUUID(), list[i]->GetUUID());
  }
  DeleteIdentities(fromArray);
  // Gives only this copy a new UUID; the identity it was copied from keeps its own.
  RenewIdentity(*copies[2]);
  EXPECT_NE(copies[2]->GetUUID().GetStdString(), "{A}");
  DeleteIdentities(list);
  DeleteIdentities(copies);
  // Deleting also empties the list, so no dangling pointers stay in it.
  EXPECT_TRUE(list.empty());
  KDObjectHandles handles;
  handles.push_back(c), handles.push_back(a);
  PluginObjectList fromHandles = IdentitiesOf(handles);
  ASSERT_EQ(fromHandles.size(), 2u);
  EXPECT_FALSE(fromHandles[0]->HasUUID());
  EXPECT_EQ(fromHandles[1]->GetUUID().GetStdString(), "{A}");
  DeleteIdentities(fromHandles);
  PluginObjectList one = IdentitiesOf(a);
  ASSERT_EQ(one.size(), 1u);
  DeleteIdentities(one);
}

TEST_F(ShelvingTest, DataObjectOwnerTestsForRecords) {
  KDObjectHandle a = NewOwner();
  DataObjectOwner owner(a);
  EXPECT_TRUE(owner.IsValid());
  EXPECT_FALSE(owner.HasAttachedData(kObjectWithIDTag));
  ObjectWithID(a, TXString("{A}")).SaveIdentity();
  EXPECT_TRUE(owner.HasAttachedData(kObjectWithIDTag));
  EXPECT_EQ(owner.GetHandle(), a);
  // Here the container is the direct parent object, whereas ObjectWithID gives the layer.
  EXPECT_EQ(owner.GetContainer(), YDFC::YDObjects::YDObject(a).GetParentObject());
  // Detaching takes the first record of the tag (the newest, at the head)
  // out of the list and leaves the record itself in the document; the
  // other one stays attached.
  EmptyNamedDataObject(TXString("second"), kObjectWithIDTag).AttachToObject(a);
  KDObjectHandle first = gSDK->FindAttachedData(a, int32_t(kObjectWithIDTag));
  ASSERT_TRUE(first);
  owner.DetachAttachedData(kObjectWithIDTag);
  EXPECT_EQ(AuxTags(a), std::vector<uint32_t>{kObjectWithIDTag});
  KDObjectHandle left = gSDK->FindAttachedData(a, int32_t(kObjectWithIDTag));
  ASSERT_TRUE(left);
  EXPECT_NE(left, first);
  // More than a bare header is left, so the detached record still has its content and its name can
  // be read below.
  EXPECT_GT(RecordSize(first), kRecordHeaderSize);
  EXPECT_EQ(EmptyNamedDataObject(TXString(), 0).ReadRecordName(first).GetStdString(), "second");
  owner.DetachAttachedData(kObjectWithIDTag);
  EXPECT_TRUE(AuxTags(a).empty());
  owner.DetachAttachedData(kObjectWithIDTag);  // none left: nothing happens
  // An owner without an object answers each query with false or null, and detaching does nothing.
  DataObjectOwner none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_FALSE(none.HasAttachedData(kObjectWithIDTag));
  EXPECT_EQ(none.GetContainer(), nullptr);
  none.DetachAttachedData(kObjectWithIDTag);
}

TEST_F(ShelvingTest, PartsTableRulesAndStream) {
  KDObjectHandle owner = NewOwner();
  PIOContainerPartsUUIDModel model;
  model.Map()[TXString("Top Side")] = TXString("{1}");
  model.Map()[TXString("bottom side")] = TXString("{2}");
  // The same value stands under two keys, so the reverse lookup and ReplaceValue have to choose
  // between them.
  model.Map()[TXString("Back")] = TXString("{2}");
  EXPECT_EQ(model.ValueOfKey(TXString("TOP SIDE")).GetStdString(), "{1}");
  // A missing key gives this fixed text, not an empty one, so callers must compare with it. The
  // reverse lookup has a text of its own.
  EXPECT_EQ(model.ValueOfKey(TXString("Left")).GetStdString(), "NoValueFound");
  EXPECT_EQ(model.KeyOfValue(TXString("{2}")).GetStdString(), "Back");  // first in key order
  EXPECT_EQ(model.KeyOfValue(TXString("{9}")).GetStdString(), "NoKeyFound");
  static_assert(std::is_same_v<decltype(model.Keys()), RJTXStringArray>);
  static_assert(std::is_same_v<decltype(MapKeys(model.Map())), RJTXStringArray>);
  TXStringArray keys = model.Keys();
  ASSERT_EQ(keys.GetSize(), 3u);
  // The order ignores the case. Compared by character codes, "Top Side" would come before "bottom
  // side".
  EXPECT_EQ(keys[0].GetStdString(), "Back");
  EXPECT_EQ(keys[1].GetStdString(), "bottom side");
  EXPECT_EQ(keys[2].GetStdString(), "Top Side");
  // Only the first match in key order changes: "Back" gets {3} while "bottom side" keeps {2}.
  model.ReplaceValue(TXString("{2}"), TXString("{3}"));
  EXPECT_EQ(model.ValueOfKey(TXString("Back")).GetStdString(), "{3}");
  EXPECT_EQ(model.ValueOfKey(TXString("bottom side")).GetStdString(), "{2}");
  // A value that is not in the table changes nothing and adds no entry.
  model.ReplaceValue(TXString("{none}"), TXString("{4}"));
  EXPECT_EQ(model.KeyOfValue(TXString("{4}")).GetStdString(), "NoKeyFound");

  model.SaveToObject(owner);
  PIOContainerPartsUUIDModel read;
  read.LoadFromObject(owner);
  EXPECT_EQ(read.GetStoredVersion(), 2);
  EXPECT_EQ(read.Map().size(), 3u);
  // The value read back is the replaced one, so the table is stored as it stands when it is saved.
  EXPECT_EQ(read.ValueOfKey(TXString("Back")).GetStdString(), "{3}");
}

TEST_F(ShelvingTest, ThePartsTableKeepsTheLaterOfTwoEqualKeys) {
  // version 2, empty name, 2 entries: "k" -> "1", "K" -> "2"
  std::vector<uint8_t> stream = Bytes({0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 'k', 0, 0, 0, 1, '1', 0, 0, 0,
                                       1, 'K', 0, 0, 0, 1, '2'});
  PIOContainerPartsUUIDModel model;
  YDDataObjectReader reader(stream.data(), stream.data() + stream.size());
  // The keys differ only in case and fall on one entry. The second has to overwrite the first; a
  // plain map insert would keep "1".
  EXPECT_TRUE(model.Read(reader));
  ASSERT_EQ(model.Map().size(), 1u);
  EXPECT_EQ(model.ValueOfKey(TXString("k")).GetStdString(), "2");
}
