// The stored classes: their stream layouts, round trips through records,
// older versions, and the rules of their lookups and merges.
#include <algorithm>
#include <new>
#include <sstream>
#include <type_traits>

#include "ConstructionGroup.h"
#include "EdgesConfiguration.h"
#include "Material.h"
#include "ShelvingFixture.h"
#include "StoredObjects.h"

using namespace Shelving;

namespace {
// Two passes: the sizer counts the bytes, then the writer fills a buffer of just that length. The
// writer is given only a start pointer, so Write must produce the same bytes on both passes.
std::vector<uint8_t> Stream(YDNamedDataObject& o) {
  YDDataObjectSizer sizer;
  o.Write(sizer);
  std::vector<uint8_t> out(sizer.GetSize());
  YDDataObjectWriter writer(out.data());
  o.Write(writer);
  return out;
}
// Succeeds only when Read reports success and no byte is left over, so a layout that reads too
// little fails just as one that reads too much.
bool ReadInto(YDNamedDataObject& o, const std::vector<uint8_t>& bytes) {
  YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
  bool whole = o.Read(reader);
  return whole && reader.Remaining() == 0;
}
void Put32(std::vector<uint8_t>& b, int32_t v) {
  // Most significant byte first: 20 gives 0, 0, 0, 20. The shift works on the unsigned value, so a
  // negative number yields its two's complement bytes.
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(uint32_t(v) >> s));
}
void PutText(std::vector<uint8_t>& b, const std::string& t) {
  // The length counts bytes, not characters, and no terminator follows: "Door" becomes 0, 0, 0, 4
  // and then its four letters.
  Put32(b, int32_t(t.size()));
  b.insert(b.end(), t.begin(), t.end());
}
void PutDouble(std::vector<uint8_t>& b, double v) {
  uint8_t raw[8];
  std::memcpy(raw, &v, 8);
  // Walks the raw bytes from last to first. On a little-endian host this puts the sign and
  // exponent first, so 1.0 starts with 0x3F, 0xF0.
  for (int i = 7; i >= 0; --i) b.push_back(raw[i]);
}
}  // namespace

TEST_F(ShelvingTest, NCProgramInfosStreamKeysOneTwoZero) {
  CabinetNCProgramInfos empty;
  std::vector<uint8_t> bytes = Stream(empty);
  // The first eight bytes are skipped: a four-byte version and the zero length of an empty text.
  // What remains for an empty map is its entry count, 0.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), Bytes({0, 0, 0, 0}));

  CabinetNCProgramInfos infos;
  NCProgramInfo info;
  info.SetProgramText(0, TXString("A"));
  info.SetProgramText(1, TXString("B"));
  info.SetProgramText(2, TXString("C"));
  infos.Infos()[TXString("P")] = info;
  std::vector<uint8_t> want = Bytes({0, 0, 0, 1, 0, 0, 0, 0});
  Put32(want, 1);
  // The key comes first, then the texts in the order 1, 2, 0. Three different letters are used so
  // that any other order would show.
  for (const char* t : {"P", "B", "C", "A"}) PutText(want, t);
  EXPECT_EQ(Stream(infos), want);

  // Read back on a record; the same part named twice keeps the later info.
  Put32(want, 0);  // nothing: rebuild a stream naming P twice
  std::vector<uint8_t> twice = Bytes({0, 0, 0, 1, 0, 0, 0, 0});
  Put32(twice, 2);
  // "P" and "p" are one key, so the second entry replaces the first. Its texts x, y, z belong to
  // indexes 1, 2, 0, which is why index 1 is "x" and index 0 is "z" below.
  for (const char* t : {"P", "1", "2", "0", "p", "x", "y", "z"}) PutText(twice, t);
  CabinetNCProgramInfos read;
  read.Infos()[TXString("Other")] = NCProgramInfo();
  EXPECT_TRUE(ReadInto(read, twice));
  ASSERT_EQ(read.Infos().size(), 2u);  // entries not in the stream stay
  EXPECT_EQ(read.Infos()[TXString("P")].GetProgramText(1).GetStdString(), "x");
  EXPECT_EQ(read.Infos()[TXString("P")].GetProgramText(0).GetStdString(), "z");
  // An index beyond the three texts gives an empty text; it neither fails nor lengthens the list,
  // as a new info has exactly three.
  EXPECT_TRUE(NCProgramInfo().GetProgramText(7).IsEmpty());
  EXPECT_EQ(NCProgramInfo().Texts().size(), 3u);
}

TEST_F(ShelvingTest, SlaveMasterNamesReadBothLayouts) {
  KDObjectHandle owner = NewOwner();
  // The names are the module's string list, in the record and in a slave.
  static_assert(std::is_same_v<decltype(CabinetSlaveMasterNames().GetMasterNames()), RJTXStringArray>);
  static_assert(std::is_same_v<decltype(CabinetSlaveObject().GetMasterNames()), RJTXStringArray>);
  CabinetSlaveMasterNames names(RJTXStringArray{TXString("Top Side"), TXString("Left Side"), TXString("Back")});
  names.SaveToObject(owner);
  CabinetSlaveMasterNames read;
  read.LoadFromObject(owner);
  // The version becomes known by loading: the current layout is number 2, while the hand-made
  // stream further down carries 1.
  EXPECT_EQ(read.GetStoredVersion(), 2);
  EXPECT_EQ(read.GetMasterNames().GetSize(), 3u);
  EXPECT_EQ(read.GetFirstMasterName().GetStdString(), "Top Side");
  EXPECT_TRUE(read == names);
  // Loading again appends.
  read.LoadFromObject(owner);
  EXPECT_EQ(read.GetMasterNames().GetSize(), 6u);
  // Version 1: exactly two names, no count.
  std::vector<uint8_t> v1 = Bytes({0, 0, 0, 1, 0, 0, 0, 0});
  // The two texts follow the eight header bytes directly. A reader that expected a count here
  // would take the length of "Door", 4, for it.
  PutText(v1, "Door");
  PutText(v1, "Frame");
  CabinetSlaveMasterNames old;
  EXPECT_TRUE(ReadInto(old, v1));
  ASSERT_EQ(old.GetMasterNames().GetSize(), 2u);
  EXPECT_EQ(old.GetMasterNames()[1].GetStdString(), "Frame");
}

TEST_F(ShelvingTest, SlaveObjectsKeepTheirHandleAndTheSlavesNames) {
  KDObjectHandle slave = NewOwner();
  CabinetSlaveMasterNames(TXString("Shelf 1"), TXString("Shelf 2")).SaveToObject(slave);
  // The handle is the one passed in; the two names come from the names record saved on the slave
  // just before.
  CabinetSlaveObject s = CabinetSlaveObject::SlaveOf(slave);
  EXPECT_EQ(s.GetHandle(), slave);
  EXPECT_EQ(s.GetMasterNames().GetSize(), 2u);
  CabinetSlaveObject single(slave, TXString("Top"));
  EXPECT_EQ(single.GetMasterNames().GetSize(), 2u);  // the name and an empty text
  // Identity goes by the handle: the two objects hold different names and still count as the same
  // object.
  EXPECT_TRUE(single.SameObject(s));
  KDObjectHandle holder = NewOwner();
  // Only the handle survives this trip. The names belong to the slave's own record, so an object
  // read from the holder has none until they are fetched through SlaveOf.
  s.SaveToObject(holder);
  CabinetSlaveObject read;
  read.LoadFromObject(holder);
  EXPECT_EQ(read.GetHandle(), slave);
  EXPECT_TRUE(read.GetMasterNames().IsEmpty());
  // The holder carries a slave object's record but no names record, so asking for its names gives
  // an empty list and no failure.
  EXPECT_TRUE(CabinetSlaveObject::SlaveOf(holder).GetMasterNames().IsEmpty());
}

TEST_F(ShelvingTest, ConstructionPartsLookupsAndStream) {
  ConstructionParts parts;
  // Naming a key that does not exist creates it with group 1. Lookups ignore case, so "side l"
  // finds it.
  parts.SetName(TXString("Side L"), TXString("Left side"));
  EXPECT_EQ(parts.GetName(TXString("side l")).GetStdString(), "Left side");
  EXPECT_EQ(parts.GetGroup(TXString("side l")).Value(), 1);
  // An absent key answers with group -1 and the name "NoValueFound". A caller that must tell
  // absence from a stored value should use HasKey.
  EXPECT_EQ(parts.GetGroup(TXString("absent")).Value(), -1);
  EXPECT_EQ(parts.GetName(TXString("absent")).GetStdString(), "NoValueFound");
  EXPECT_FALSE(parts.HasKey(TXString("absent")));
  // The reverse of SetName on a new key: the entry is created with an empty name, not with
  // "NoValueFound".
  parts.SetGroup(TXString("Top"), 8);
  EXPECT_TRUE(parts.GetName(TXString("Top")).IsEmpty());
  parts.SetGroup(TXString("B"), 1);
  parts.SetGroup(TXString("Z"), 4);
  parts.SetName(TXString("Z"), TXString("left SIDE"));
  // Both "Side L" and "Z" carry a matching name when case is ignored; the first in key order wins,
  // so the answer is "Side L".
  EXPECT_EQ(parts.FindKeyByName(TXString("LEFT side")).GetStdString(), "Side L");
  EXPECT_TRUE(parts.FindKeyByName(TXString("none")).IsEmpty());
  std::vector<int32_t> groups, board;
  for (auto g : parts.GetGroups()) groups.push_back(g.Value());
  for (auto g : parts.GetBoardGroups()) board.push_back(g.Value());
  // In key order the groups are 1, 1, 8, 4. Each group is listed once, at its first appearance, so
  // the result is neither sorted nor repeated.
  EXPECT_EQ(groups, (std::vector<int32_t>{1, 8, 4}));  // keys B, Side L, Top, Z
  // The board list leaves out group 8 and keeps the order of the rest.
  EXPECT_EQ(board, (std::vector<int32_t>{1, 4}));

  // The keys in the case-blind order of texts, as a map keyed by the texts
  // themselves orders them.
  ConstructionParts mixed;
  std::map<TXString, int> plain;
  // Ten spellings make nine keys: "A" and "a" fall together, while the accented word and "ETE"
  // stay apart. The first spelling stored is the one handed out, as the comparison with the plain
  // map requires.
  for (const char* k : {"part 9", "Part 10", "PART 1", "co-op", "Coop", "\xC3\xA9t\xC3\xA9", "ETE", "b", "A", "a"}) {
    mixed.SetGroup(TXString(k), 1);
    plain[TXString(k)] = 1;
  }
  std::vector<std::string> got, expected;
  for (const TXString& k : mixed.GetKeys()) got.push_back(k.GetStdString());
  for (const auto& entry : plain) expected.push_back(entry.first.GetStdString());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(mixed.Count(), 9u);
  // Many texts asked and never stored (the table of worked-out orders starts
  // again) leave every answer as it was: present in any spelling, absent.
  for (int i = 0; i < 3000; ++i) EXPECT_FALSE(mixed.HasKey(TXString(("absent " + std::to_string(i)).c_str())));
  // "absent 7" was asked for and not found in the loop above. Storing it now must override that
  // earlier answer, in any spelling.
  mixed.SetGroup(TXString("Absent 7"), 3);
  EXPECT_EQ(mixed.GetGroup(TXString("ABSENT 7")).Value(), 3);
  EXPECT_EQ(mixed.GetGroup(TXString("part 10")).Value(), 1);
  EXPECT_TRUE(mixed.HasKey(TXString("coop")));
  // Erasing ignores case too, so the spelling used to store a key need not be repeated.
  mixed.Erase(TXString("absent 7"));
  EXPECT_FALSE(mixed.HasKey(TXString("Absent 7")));

  KDObjectHandle owner = NewOwner();
  parts.SaveToObject(owner);
  ConstructionParts read;
  read.SetName(TXString("stale"), TXString("x"));
  read.LoadFromObject(owner);
  EXPECT_FALSE(read.HasKey(TXString("stale")));  // the map is emptied first
  EXPECT_EQ(read.Count(), 4u);
  TXStringArray names = read.GetNames();
  ASSERT_EQ(names.GetSize(), 4u);
  // Names come in key order B, Side L, Top, Z, and an unnamed key still takes a place, so "Left
  // side" is at index 1.
  EXPECT_EQ(names[1].GetStdString(), "Left side");
  EXPECT_EQ(read.GetGroup(TXString("Top")).Value(), 8);
  // The names handed out follow every change after they were first asked
  // for: a part renamed, a key made between two others, one erased, a read.
  auto joined = [&read] {
    // Asks for the names afresh on each call and puts a bar after each one, so empty names stay
    // visible: "|Left side||left SIDE|" is empty, Left side, empty, left SIDE.
    std::string all;
    for (const TXString& n : read.GetNames()) all += n.GetStdString() + "|";
    return all;
  };
  EXPECT_EQ(joined(), "|Left side||left SIDE|");
  // Each call gives a list of its own: one held stays as it was given.
  const TXStringArray& held = read.GetNames();
  // The names are returned by value. The reference above keeps that temporary list alive to the
  // end of the test, and later changes to the parts cannot reach it.
  static_assert(std::is_same_v<decltype(read.GetNames()), RJTXStringArray>);
  read.SetName(TXString("Top"), TXString("lid"));
  // Index 2 belongs to "Top", which was unnamed when the list was taken; the new name "lid" shows
  // only in a list asked for afterwards.
  EXPECT_TRUE(held[2].IsEmpty());
  EXPECT_EQ(joined(), "|Left side|lid|left SIDE|");
  // "C" sorts between "B" and "Side L", so a name appears in the middle of the list. The next
  // line's "z" finds the existing "Z" and renames it without adding an entry.
  read.SetName(TXString("C"), TXString("middle"));
  read.SetName(TXString("z"), TXString("last"));
  EXPECT_EQ(joined(), "|middle|Left side|lid|last|");
  read.Erase(TXString("Side L"));
  EXPECT_EQ(joined(), "|middle|lid|last|");
  // A key made through its group alone must also show in the names: an empty one now stands in
  // front of the empty name of "B".
  read.SetGroup(TXString("A"), 2);
  EXPECT_EQ(joined(), "||middle|lid|last|");
  read.SetName(TXString("A"), TXString("first"));
  EXPECT_EQ(joined(), "first||middle|lid|last|");
  // Loading over a changed map drops the keys made since, "A" and "C", and brings "Side L" back.
  read.LoadFromObject(owner);
  EXPECT_EQ(joined(), "|Left side||left SIDE|");
  // Keys that differ only in case are one key when read.
  std::vector<uint8_t> dup = Bytes({0, 0, 0, 1, 0, 0, 0, 0});
  // The count in the stream is the number of entries written, not of keys that result: two entries
  // are read and one key remains, with the name and group of the later one.
  Put32(dup, 2);
  PutText(dup, "k");
  PutText(dup, "first");
  Put32(dup, 2);
  PutText(dup, "K");
  PutText(dup, "second");
  Put32(dup, 5);
  ConstructionParts d;
  EXPECT_TRUE(ReadInto(d, dup));
  EXPECT_EQ(d.Count(), 1u);
  EXPECT_EQ(d.GetName(TXString("k")).GetStdString(), "second");
  EXPECT_EQ(d.GetGroup(TXString("k")).Value(), 5);
}

TEST_F(ShelvingTest, FittingTypesAndGroups) {
  // A new object already has type 6, yet a group without a record does not count as type 6 below.
  // The default is not assumed for a missing record.
  EXPECT_EQ(FittingsTypeObject().GetFittingType(), 6);
  KDObjectHandle group = NewOwner();
  EXPECT_FALSE(IsFittingGroup(group));
  EXPECT_FALSE(HasFittingType(group, 6));
  EXPECT_FALSE(IsFittingType12(group));
  EXPECT_FALSE(IsFittingType20(group));
  SaveFittingType(group, 20);
  EXPECT_TRUE(IsFittingGroup(group));
  EXPECT_TRUE(IsFittingType20(group));
  EXPECT_TRUE(HasFittingType(group, 20));
  // A second save replaces the first: the group still has a single record afterwards, and the type
  // is now 12, no longer 20.
  SaveFittingType(group, 12);
  EXPECT_EQ(AuxTags(group), std::vector<uint32_t>{kFittingsTypeTag});
  EXPECT_TRUE(IsFittingType12(group));
  FittingsTypeObject twenty(20);
  std::vector<uint8_t> bytes = Stream(twenty);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), Bytes({0, 0, 0, 20}));
  // Several types share a code: 8, 18 and 22 give 32, and 9, 19 and 23 give 33. Types 5, 12, 20
  // and 27 have no class and give -1, so the result must be tested before it is used as a code.
  struct Case {
    int32_t type, code;
  } cases[] = {{0, 27}, {1, 29}, {2, 28}, {3, 30}, {4, 31}, {5, -1}, {6, 51}, {7, 52}, {8, 32}, {18, 32}, {22, 32},
               {9, 33}, {19, 33}, {23, 33}, {10, 34}, {11, 35}, {12, -1}, {20, -1}, {21, 38}, {25, 39}, {26, 41}, {27, -1}};
  for (const Case& c : cases) EXPECT_EQ(StandardClassCodeOfFitting(c.type), c.code) << c.type;
  EXPECT_EQ(ClassedFittingTypes().size(), 16u);
}

TEST_F(ShelvingTest, ConstructionGroupsNamesAndLists) {
  EXPECT_TRUE(ConstructionGroup(-1).DisplayName().IsEmpty());
  // An empty display name does not mean an invalid group: 11 is valid and has no name, while -1 is
  // invalid and has none either.
  EXPECT_TRUE(ConstructionGroup(11).DisplayName().IsEmpty());
  EXPECT_TRUE(ConstructionGroup(11).IsValid());
  EXPECT_FALSE(ConstructionGroup(-1).IsValid());
  EXPECT_EQ(ConstructionGroup(6).DisplayName().GetStdString(), "Door");
  EXPECT_EQ(ConstructionGroup(8).DisplayName().GetStdString(), "Cabinet Handles");
  EXPECT_EQ(ConstructionGroup(10).DisplayName().GetStdString(), "Partition / Stile");
  std::ostringstream out;
  ConstructionGroup(2).Print(out);
  EXPECT_EQ(out.str(), "(Plinth)\n");
  std::vector<int32_t> values;
  // Drops groups 8 and 9 and the invalid -1, leaving 0 and 4 from the six given.
  for (auto g : ConstructionGroup::WithoutAccessoryGroups({8, 0, -1, 9, 8, 4})) values.push_back(g.Value());
  EXPECT_EQ(values, (std::vector<int32_t>{0, 4}));
  values.clear();
  for (auto g : ConstructionGroup::StandardGroups()) values.push_back(g.Value());
  // 8 and 9 are missing here as well, so the list is not a plain run from 0 to 10, and a position
  // in it is not always the group's value: position 8 holds group 10.
  EXPECT_EQ(values, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 10}));
  EXPECT_EQ(ConstructionGroup::ToIndexCode(0), 43);
  EXPECT_EQ(ConstructionGroup::ToIndexCode(10), 53);
  // Group 0 has code 43 and group 10 has 53, but 11 gives 42, so the code cannot be worked out for
  // it by adding 43.
  EXPECT_EQ(ConstructionGroup::ToIndexCode(11), 42);
  EXPECT_EQ(ConstructionGroup::ToTypeCode(3), 35);
  EXPECT_EQ(ConstructionGroup::ToTypeCode(8), 73);
  // The invalid group can be used as a key in an ordered container; it sorts before group 0.
  EXPECT_TRUE(ConstructionGroupCompare()(ConstructionGroup(-1), ConstructionGroup(0)));
}

// The edges live in the host's memory: their block is one of the module's
// partition, as large as the list's room; a block too large to be had
// raises the allocation failure.
TEST_F(ShelvingTest, EdgeListsLiveInTheHostsMemory) {
  YDMM::Partition* partition = YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", false);
  ASSERT_NE(partition, nullptr);
  EdgeMaterialList edges(4);
  // The block is measured against the capacity, not the size, since a vector may reserve more room
  // than it uses.
  EXPECT_EQ(partition->GetBlockSize(edges.data()), edges.capacity() * sizeof(EdgeMaterial));
  // Growing may move the list to another block, so data() is read again for the second
  // measurement.
  edges.resize(40);
  EXPECT_EQ(partition->GetBlockSize(edges.data()), edges.capacity() * sizeof(EdgeMaterial));
  // This is the smallest count whose byte size no longer fits in size_t. Multiplied without a
  // check it would wrap round to less than one element, and the allocation could succeed with far
  // too little room.
  EXPECT_THROW(edges.get_allocator().allocate(size_t(-1) / sizeof(EdgeMaterial) + 1), std::bad_alloc);
}

TEST_F(ShelvingTest, MaterialDefaultsAndRoundTrip) {
  Material m(20.0);
  EXPECT_EQ(m.GetTotalThickness(), 20.0);
  EXPECT_EQ(m.Details().edges.size(), 4u);
  // A material sets its slots to mode 0, whereas a MaterialTextures made on its own starts with
  // mode 1.
  EXPECT_EQ(m.Textures().Slot(3).mode, 0);
  // Details made alone start with -99 as the covering thickness. A Material does not keep it: its
  // coverings count as 0, which is why the total above is just the board's 20.
  EXPECT_EQ(MaterialDetails().covering1Thickness, -99);
  EXPECT_EQ(MaterialDetails(7).edges.size(), 7u);
  // Asking for zero edges gives the usual four, not an empty list.
  EXPECT_EQ(MaterialDetails(0).edges.size(), 4u);

  m.Details().boardName = TXString("Oak board");
  m.Details().covering1Name = TXString("Veneer");
  m.Details().covering1Thickness = 0.6;
  m.Details().edges[2] = EdgeMaterial{TXString("ABS"), 2, 1};
  m.Details().finishing3 = TXString("Lacquer");
  // The last two bytes are one accented letter in UTF-8, so the trip also covers text that is
  // longer in bytes than in letters.
  m.Details().note = TXString("n\xc3\xa9");
  m.Details().materialName = TXString("Oak");
  m.Textures().Slot(5) = TextureSlot{2, TXString("Gloss")};
  KDObjectHandle owner = NewOwner();
  m.SaveToObject(owner);
  // Starts with another thickness, so the equality below can hold only if loading replaces what
  // the constructor set.
  Material read(5.0);
  read.LoadFromObject(owner);
  EXPECT_EQ(read.GetStoredVersion(), 4);
  EXPECT_TRUE(read == m);
  // Board 20 plus first covering 0.6. The tolerance is there because a sum of doubles need not
  // equal the written decimal.
  EXPECT_NEAR(read.GetTotalThickness(), 20.6, 1e-12);
  EXPECT_EQ(read.Textures().Slot(5).name.GetStdString(), "Gloss");
}

TEST_F(ShelvingTest, OlderMaterialVersionsReadTheirOwnLayouts) {
  // Builds the bytes by hand so that the old layouts are checked without the current writer. Each
  // version adds to the one before: 2 a second value per edge, 3 the material name, 4 three more
  // texture slots.
  auto stream = [](int version) {
    std::vector<uint8_t> b;
    Put32(b, version);
    PutText(b, "");
    for (int layer = 0; layer < 3; ++layer) {
      // Thickness then name for the board and the two coverings: 10 "L0", 11 "L1", 12 "L2". The
      // second covering is therefore expected to be 12.
      PutDouble(b, 10 + layer);
      PutText(b, "L" + std::to_string(layer));
    }
    Put32(b, 1);  // one edge
    PutText(b, "Edge");
    PutDouble(b, 2);
    if (version > 1) PutDouble(b, 5);
    for (const char* t : {"f1", "f2", "f3", "note"}) PutText(b, t);
    if (version > 2) PutText(b, "Name");
    int slots = version >= 4 ? 7 : 4;
    for (int i = 0; i < slots; ++i) {
      PutText(b, "T" + std::to_string(i));
      // The mode follows the slot's name as two bytes, high byte first, so 0 and 2 mean mode 2.
      b.push_back(0);
      b.push_back(2);
    }
    return b;
  };
  for (int version : {1, 2, 3, 4}) {
    Material m(20.0);
    // Slot 5 is filled beforehand because versions below 4 carry only slots 0 to 3. Reading them
    // must leave this slot as it was, not clear it.
    m.Textures().Slot(5) = TextureSlot{1, TXString("before")};
    EXPECT_TRUE(ReadInto(m, stream(version))) << version;
    // The stream's single edge replaces the four the constructor made; the list is not merely
    // overwritten from the front.
    ASSERT_EQ(m.Details().edges.size(), 1u) << version;
    // Version 1 has no second value in the stream, so it must come out as 0; the later versions
    // read 5.
    EXPECT_EQ(m.Details().edges[0].secondValue, version > 1 ? 5 : 0) << version;
    EXPECT_EQ(m.Details().materialName.GetStdString(), version > 2 ? "Name" : "") << version;
    EXPECT_EQ(m.Details().covering2Thickness, 12) << version;
    EXPECT_EQ(m.Textures().Slot(3).name.GetStdString(), "T3") << version;
    EXPECT_EQ(m.Textures().Slot(5).name.GetStdString(), version >= 4 ? "T5" : "before") << version;
  }
}

TEST_F(ShelvingTest, MaterialMergeAndApply) {
  Material a(18.0), b(18.0);
  a.Details().boardName = TXString("Oak");
  b.Details().boardName = TXString("OAK");
  a.Details().finishing1 = TXString("Oil");
  b.Details().finishing1 = TXString("Wax");
  b.Details().boardThickness = 19;
  Material merged = a;
  // Equal values stay, differing ones become markers: "-" for a text, -1 for a thickness. Names
  // are compared without regard to case, so "Oak" and "OAK" agree and the first spelling stays,
  // while 18 against 19 becomes -1.
  merged.Merge(b);
  EXPECT_EQ(merged.Details().boardName.GetStdString(), "Oak");
  EXPECT_EQ(merged.Details().boardThickness, -1);
  EXPECT_EQ(merged.Details().finishing1.GetStdString(), "-");
  EXPECT_TRUE(merged.Details().HasMarker());

  // A merged board name leaves the target's board alone whatever the thickness.
  Material source(25.0);
  // "-" in a source means that the merged materials disagreed, so applying it must keep the
  // target's own value.
  source.Details().boardName = TXString("-");
  source.Details().finishing1 = TXString("Paint");
  source.Details().note = TXString("-");
  Material target(18.0);
  target.Details().boardName = TXString("Birch");
  target.Details().note = TXString("keep");
  target.Apply(source);
  EXPECT_EQ(target.Details().boardName.GetStdString(), "Birch");
  // Name and thickness of a layer are applied as a pair: the source's 25 is a real value, yet it
  // is held back because the name is a marker.
  EXPECT_EQ(target.Details().boardThickness, 18);
  EXPECT_EQ(target.Details().finishing1.GetStdString(), "Paint");
  EXPECT_EQ(target.Details().note.GetStdString(), "keep");
  source.Details().boardName = TXString("Pine");
  target.Apply(source);
  // With a real name the pair goes over whole: the board becomes "Pine" and its thickness changes
  // from 18 to 25.
  EXPECT_EQ(target.Details().boardThickness, 25);
  // A merged thickness leaves the layer alone whatever the name.
  source.Details().boardName = TXString("Ash");
  source.Details().boardThickness = -1;
  source.Details().covering1Name = TXString("Veneer");
  source.Details().covering1Thickness = -1;
  target.Details().covering1Name = TXString("Foil");
  target.Details().covering1Thickness = 0.8;
  target.Apply(source);
  EXPECT_EQ(target.Details().boardName.GetStdString(), "Pine");
  EXPECT_EQ(target.Details().boardThickness, 25);
  EXPECT_EQ(target.Details().covering1Name.GetStdString(), "Foil");
  EXPECT_EQ(target.Details().covering1Thickness, 0.8);
}

// A texture slot whose layer has no name loses its texture; a named layer
// keeps it. Slot 3 follows the first edge, slots 4 to 6 the finishings.
TEST_F(ShelvingTest, UnusedTexturesAreClearedSlotBySlot) {
  // Ties a slot to the text that decides whether its texture is used. Slot 3 has no row because
  // its name comes from the edge list, not from a field of the details; it is checked separately
  // below.
  struct Row {
    int slot;
    TXString MaterialDetails::*layer;
  };
  const Row rows[] = {{0, &MaterialDetails::boardName},  {1, &MaterialDetails::covering1Name},
                      {2, &MaterialDetails::covering2Name}, {4, &MaterialDetails::finishing1},
                      {5, &MaterialDetails::finishing2}, {6, &MaterialDetails::finishing3}};
  // The starting state has every slot textured and every layer named, so nothing is unused until a
  // test empties a name.
  auto textured = [] {
    Material m(19);
    for (int i = 0; i < MaterialTextures::kSlots; ++i) {
      m.Textures().Slot(i).mode = 2;
      m.Textures().Slot(i).name = TXString("Tex") + TXString(std::to_string(i).c_str());
    }
    m.Details().boardName = TXString("Oak");
    m.Details().covering1Name = TXString("Veneer");
    m.Details().covering2Name = TXString("Foil");
    m.Details().finishing1 = TXString("Oil");
    m.Details().finishing2 = TXString("Wax");
    m.Details().finishing3 = TXString("Lacquer");
    m.Details().edges.SetAllNames(TXString("ABS"));
    return m;
  };
  for (const Row& r : rows) {
    Material named = textured();
    named.ClearUnusedTexture(r.slot);
    EXPECT_EQ(named.Textures().Slot(r.slot).mode, 2) << r.slot;
    Material bare = textured();
    // Only one name is emptied and then all slots are cleared, which shows both that the matching
    // slot loses its texture and that the other six keep theirs.
    bare.Details().*r.layer = TXString();
    for (int i = 0; i < MaterialTextures::kSlots; ++i) bare.ClearUnusedTexture(i);
    for (int i = 0; i < MaterialTextures::kSlots; ++i) {
      const bool cleared = i == r.slot;
      EXPECT_EQ(bare.Textures().Slot(i).mode, cleared ? 0 : 2) << r.slot << " " << i;
      EXPECT_EQ(bare.Textures().Slot(i).name.IsEmpty(), cleared) << r.slot << " " << i;
    }
  }
  // The edge slot reads the first edge only, and an empty list has no name.
  Material edged = textured();
  // The other three edges are still named "ABS", but they do not keep the texture.
  edged.Details().edges.SetEdge(0, TXString(), 1, 0);
  edged.ClearUnusedTexture(3);
  EXPECT_EQ(edged.Textures().Slot(3).mode, 0);
  Material later = textured();
  later.Details().edges.SetEdge(1, TXString(), 1, 0);
  later.ClearUnusedTexture(3);
  EXPECT_EQ(later.Textures().Slot(3).mode, 2);
  Material none = textured();
  // With no edges there is no first one to read, so the list must be checked for emptiness before
  // its name is looked at.
  none.Details().edges.clear();
  none.ClearUnusedTexture(3);
  EXPECT_TRUE(none.Textures().Slot(3).name.IsEmpty());
}

TEST_F(ShelvingTest, EdgeListsCommonNamesMergeAndApply) {
  EdgeMaterialList one{{TXString(), 0, 0}, {TXString("ABS"), 2, 0}, {TXString(), 0, 0}};
  EXPECT_EQ(one.CommonName().GetStdString(), "ABS");  // unnamed edges never clear it
  EdgeMaterialList two{{TXString("ABS"), 2, 0}, {TXString("PVC"), 1, 0}};
  EXPECT_TRUE(two.CommonName().IsEmpty());
  EdgeMaterialList unnamed(3);
  EdgeMaterialList named{{TXString("abs"), 1, 0}};
  EdgeMaterialList m = named;
  // The thicknesses differ, 1 and 3, but that does not mark the name: "abs" and "ABS" agree and
  // the list's own spelling stays.
  m.Merge(EdgeMaterialList{{TXString("ABS"), 3, 0}});
  EXPECT_EQ(m[0].name.GetStdString(), "abs");
  // In a merge an empty name is a value like any other and disagrees with "abs". CommonName
  // differs here, as it passes over unnamed edges.
  m.Merge(unnamed);
  EXPECT_EQ(m[0].name.GetStdString(), "-");
  EXPECT_EQ(m[0].thickness, -1);
  EdgeMaterialList target(2);
  target.Apply(m);
  EXPECT_TRUE(target[0].name.IsEmpty());
  // The source has one edge and the target two, yet the second edge gets the name and second value
  // as well.
  target.Apply(EdgeMaterialList{{TXString("Oak"), 1.5, 2}});
  EXPECT_EQ(target[1].name.GetStdString(), "Oak");
  EXPECT_EQ(target[1].secondValue, 2);
  EXPECT_FALSE(EdgeMaterialList(2).HasDefinedEdge());
  EXPECT_TRUE((EdgeMaterialList{{TXString(), 1, 0}}).HasDefinedEdge());
  EXPECT_FALSE((EdgeMaterialList{{TXString("x"), 1, 3}}).HasDefinedEdge());
}

TEST_F(ShelvingTest, EdgeListSettersAndGetters) {
  // The second values are picked around the limit used below: 0 and 1e-14 count as zero, 3 and -2
  // do not, so the sign does not matter.
  EdgeMaterialList edges{{TXString("a"), 1, 0}, {TXString("b"), 2, 3}, {TXString("c"), 1, 1e-14}, {TXString("d"), 4, -2}};
  edges.SetNames(TXStringArray{TXString("N0"), TXString("-"), TXString("N2")});
  EXPECT_EQ(edges.GetName(0).GetStdString(), "N0");
  EXPECT_EQ(edges.GetName(1).GetStdString(), "b");  // "-" keeps the edge's name
  EXPECT_EQ(edges.GetName(2).GetStdString(), "N2");
  EXPECT_EQ(edges.GetName(3).GetStdString(), "d");  // the texts ran out
  edges.SetNames(TXStringArray{TXString("1"), TXString("2"), TXString("3"), TXString("4"), TXString("5")});
  EXPECT_EQ(edges.size(), 4u);  // more texts than edges add none
  EXPECT_EQ(edges.GetName(3).GetStdString(), "4");
  // Only edges with a second value (beyond 1e-13) are set.
  edges.SetNonZeroSecondValueEdges(TXString("PVC"), 0.5);
  const char* names[] = {"1", "PVC", "3", "PVC"};
  const double thick[] = {1, 0.5, 1, 0.5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(edges.GetName(i).GetStdString(), names[i]) << i;
    EXPECT_EQ(edges.GetThickness(i), thick[i]) << i;
  }
  // The form without a name changes only the thickness, so edges 1 and 3 keep "PVC".
  edges.SetNonZeroSecondValueEdges(0.7);
  EXPECT_EQ(edges.GetThickness(1), 0.7);
  EXPECT_EQ(edges.GetThickness(0), 1);
  EXPECT_EQ(edges.GetName(1).GetStdString(), "PVC");
  edges.SetEdge(2, TXString("Oak"), 2.5, 6);
  EXPECT_EQ(edges.GetName(2).GetStdString(), "Oak");
  EXPECT_EQ(edges.GetThickness(2), 2.5);
  EXPECT_EQ(edges.GetSecondValue(2), 6);
  edges.SetThickness(0, 9);
  edges.SetSecondValue(0, 8);
  EXPECT_EQ(edges.GetThickness(0), 9);
  EXPECT_EQ(edges.GetSecondValue(0), 8);
  EXPECT_EQ(edges.GetName(0).GetStdString(), "1");
  edges.SetAllNames(TXString("All"));
  edges.SetAllThicknesses(3);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(edges.GetName(i).GetStdString(), "All");
    EXPECT_EQ(edges.GetThickness(i), 3);
  }
  EXPECT_EQ(edges.GetSecondValue(1), 3);  // second values stay
  // Index 4 is one past the last edge. Getters and setters check the index and throw, so a bad
  // index cannot write outside the list.
  EXPECT_THROW(edges.GetName(4), std::out_of_range);
  EXPECT_THROW(edges.SetThickness(4, 1), std::out_of_range);
  // Growing adds edges with an empty name and zero thickness; the new ones do not copy the last
  // edge.
  edges.resize(6);
  EXPECT_TRUE(edges.GetName(5).IsEmpty());
  EXPECT_EQ(edges.GetThickness(5), 0);
}

TEST_F(ShelvingTest, TextureSlotsSurfaceMergeAndOverride) {
  MaterialTextures t;
  EXPECT_FALSE(t.IsSlotSet(0));  // mode 1, no name
  t.Slot(0) = {2, TXString("Oak")};
  EXPECT_EQ(t.SurfaceTexture().name.GetStdString(), "Oak");
  // A finishing covers the board: with slots 0 and 5 both set, the surface shows slot 5.
  t.Slot(5) = {2, TXString("Gloss")};
  EXPECT_EQ(t.SurfaceTexture().name.GetStdString(), "Gloss");
  MaterialTextures u;
  u.Slot(1) = {2, TXString("Veneer")};
  // The edge slot is not part of the surface, so the covering in slot 1 is the one seen.
  u.Slot(3) = {2, TXString("Edge")};
  EXPECT_EQ(u.SurfaceTexture().name.GetStdString(), "Veneer");

  MaterialTextures a, b;
  a.Slot(2) = {2, TXString("Oak")};
  // The modes differ, 2 and 5, but the names agree without regard to case, and the name alone
  // decides that it is kept.
  b.Slot(2) = {5, TXString("oak")};
  MaterialTextures m = a;
  m.Merge(b);
  EXPECT_EQ(m.Slot(2).name.GetStdString(), "Oak");
  b.Slot(2) = {2, TXString("Beech")};
  m.Merge(b);
  EXPECT_EQ(m.Slot(2).name.GetStdString(), "-");
  EXPECT_EQ(m.Slot(2).mode, -1);
  MaterialTextures target;
  target.Slot(2) = {2, TXString("Walnut")};
  target.ApplyMerged(m);
  EXPECT_EQ(target.Slot(2).name.GetStdString(), "Walnut");

  // Stands in for an object that takes a texture and remembers the last mode and name it was
  // given.
  struct Recorder : ITexturableObject {
    int32_t mode = 0;
    std::string name;
    void SetTexture(int32_t m, const TXString& n) override {
      mode = m;
      name = n.GetStdString();
    }
  } r;
  // Copies the textures with another mode for the surface. The source is not changed: applying it
  // directly afterwards gives mode 2 again.
  MaterialTextures(t, 3).ApplyTo(r);
  EXPECT_EQ(r.mode, 3);
  EXPECT_EQ(r.name, "Gloss");
  t.ApplyTo(r);
  EXPECT_EQ(r.mode, 2);
  std::ostringstream out;
  MaterialTextures().Print(out);
  EXPECT_EQ(out.str(), "(1, , 1, , 1, , 1, , 1, , 1, , 1, , )\n");
}

TEST_F(ShelvingTest, MergesAndAppliesByGroupTouchOnlyTheirGroup) {
  // Every slot differs between a and b; a group's merge marks only its slots.
  MaterialTextures a, b;
  for (int i = 0; i < MaterialTextures::kSlots; ++i) {
    a.Slot(i) = {2, TXString(("A" + std::to_string(i)).c_str())};
    b.Slot(i) = {2, TXString(("B" + std::to_string(i)).c_str())};
  }
  // Pairs each merge with its apply and the slots they may touch, so one loop can check both what
  // changes and what must stay. Together the four groups cover all seven slots, each once.
  struct Group {
    void (MaterialTextures::*merge)(const MaterialTextures&);
    void (MaterialTextures::*apply)(const MaterialTextures&);
    std::vector<int> slots;
  } groups[] = {{&MaterialTextures::MergeBoard, &MaterialTextures::ApplyMergedBoard, {0}},
                {&MaterialTextures::MergeCoverings, &MaterialTextures::ApplyMergedCoverings, {1, 2}},
                {&MaterialTextures::MergeFinishings, &MaterialTextures::ApplyMergedFinishings, {4, 5, 6}},
                {&MaterialTextures::MergeEdge, &MaterialTextures::ApplyMergedEdge, {3}}};
  for (const Group& g : groups) {
    // Every group starts from fresh copies of the first textures; otherwise the markers of one
    // group would hide a slip in the next.
    MaterialTextures merged = a;
    (merged.*g.merge)(b);
    MaterialTextures applied = a;
    (applied.*g.apply)(b);
    for (int i = 0; i < MaterialTextures::kSlots; ++i) {
      const bool in = std::find(g.slots.begin(), g.slots.end(), i) != g.slots.end();
      EXPECT_EQ(merged.Slot(i).name.GetStdString(), in ? "-" : "A" + std::to_string(i)) << i;
      EXPECT_EQ(merged.Slot(i).mode, in ? -1 : 2) << i;
      EXPECT_EQ(applied.Slot(i).name.GetStdString(), (in ? "B" : "A") + std::to_string(i)) << i;
    }
  }
  EXPECT_TRUE(MaterialTextures::HasNoExtent(0, 3));
  // The first value is compared with a small tolerance: 5e-14 counts as zero and 1e-9 does not.
  // The second must not be zero, but its sign is ignored.
  EXPECT_TRUE(MaterialTextures::HasNoExtent(5e-14, -3));
  EXPECT_FALSE(MaterialTextures::HasNoExtent(0, 0));
  EXPECT_FALSE(MaterialTextures::HasNoExtent(1e-9, 3));

  // The details by group: board, coverings, edges, finishings, note.
  Material m(18.0), n(19.0);
  m.Details().boardName = TXString("Oak");
  n.Details().boardName = TXString("Beech");
  m.Details().covering1Name = TXString("Foil");
  n.Details().covering1Name = TXString("Veneer");
  m.Details().finishing2 = TXString("Oil");
  n.Details().finishing2 = TXString("Wax");
  m.Details().note = TXString("front");
  n.Details().note = TXString("back");
  m.Details().edges.SetAllNames(TXString("ABS"));
  n.Details().edges.SetAllNames(TXString("PVC"));
  // The merges below pile up in this one copy, and the checks between them show that groups not
  // yet merged still hold their first values.
  MaterialDetails d = m.Details();
  d.MergeCoverings(n.Details());
  EXPECT_EQ(d.covering1Name.GetStdString(), "-");
  EXPECT_EQ(d.boardName.GetStdString(), "Oak");
  EXPECT_EQ(d.boardThickness, 18);
  EXPECT_EQ(d.note.GetStdString(), "front");
  d.MergeBoard(n.Details());
  EXPECT_EQ(d.boardName.GetStdString(), "-");
  EXPECT_EQ(d.boardThickness, -1);
  d.MergeNote(n.Details());
  EXPECT_EQ(d.note.GetStdString(), "-");
  EXPECT_EQ(d.finishing2.GetStdString(), "Oil");
  d.MergeFinishings(n.Details());
  EXPECT_EQ(d.finishing2.GetStdString(), "-");
  EXPECT_EQ(d.edges.CommonName().GetStdString(), "ABS");
  d.MergeEdges(n.Details());
  // The marker is a name like any other to CommonName: all four edges now carry "-", so that is
  // their common name.
  EXPECT_EQ(d.edges.CommonName().GetStdString(), "-");
  // Taken from the material again, not from the merged copy, so no markers are left in what the
  // applies start from.
  MaterialDetails e = m.Details();
  e.ApplyFinishings(n.Details());
  EXPECT_EQ(e.finishing2.GetStdString(), "Wax");
  EXPECT_EQ(e.boardName.GetStdString(), "Oak");
  e.ApplyBoard(n.Details());
  EXPECT_EQ(e.boardName.GetStdString(), "Beech");
  EXPECT_EQ(e.covering1Name.GetStdString(), "Foil");
  e.ApplyCoverings(n.Details());
  EXPECT_EQ(e.covering1Name.GetStdString(), "Veneer");
  e.ApplyEdges(n.Details());
  EXPECT_EQ(e.edges.CommonName().GetStdString(), "PVC");
  EXPECT_EQ(e.note.GetStdString(), "front");
  e.ApplyNote(n.Details());
  EXPECT_EQ(e.note.GetStdString(), "back");

  // The content of a material without its record shell.
  m.Details().edges.resize(6);
  m.Textures().Slot(4) = {2, TXString("Lacquer")};
  // Six edges, not the usual four, show that the copy takes the list's real length.
  const MaterialData data(m);
  EXPECT_TRUE(data.details == m.Details());
  EXPECT_EQ(data.details.edges.size(), 6u);
  EXPECT_TRUE(data.textures == m.Textures());
}

TEST_F(ShelvingTest, MaterialListsComeBackInTheirOrder) {
  KDObjectHandle owner = NewOwner();
  MaterialList list;
  for (const char* name : {"First", "Second", "Third"}) {
    Material m(20.0);
    m.Details().materialName = TXString(name);
    list.push_back(m);
  }
  list.SaveTo(owner);
  // Each material is stored as a record of its own, not all in one.
  EXPECT_EQ(AuxTags(owner).size(), 3u);
  // Attached in list order, each at the head: the first record is the last
  // material's.
  Material first(20.0);
  // The search starts at the head of the records, where the last one attached is found.
  ASSERT_TRUE(first.LoadFromRecord(first.FindDataBlob(owner, nullptr)));
  EXPECT_EQ(first.Details().materialName.GetStdString(), "Third");
  MaterialList read;
  // Since the records lie in reverse order on the object, loading has to turn them round to give
  // the list back as it was saved.
  read.LoadFrom(owner);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].Details().materialName.GetStdString(), "First");
  EXPECT_EQ(read[2].Details().materialName.GetStdString(), "Third");
  list.pop_back();
  // Saving again removes the earlier records first; if it only added, the object would hold five
  // instead of two.
  list.SaveTo(owner);
  // Unlike a load that appends, this empties the list first: it held three materials and ends with
  // two.
  read.Reload(owner);
  EXPECT_EQ(read.size(), 2u);
  MaterialList none;
  // A null owner is accepted and yields an empty list.
  none.LoadFrom(nullptr);
  EXPECT_TRUE(none.empty());
}

TEST_F(ShelvingTest, UnknownCoveringThicknessesEndAsZeroWithoutAName) {
  // Covering 1 is named but its thickness stays at the -99 of new details. Building a Material
  // from it sets 0 and drops the name, while covering 2, whose thickness is given, keeps both.
  MaterialData data;
  data.details.covering1Name = TXString("Mystery");
  data.details.covering2Name = TXString("Known");
  data.details.covering2Thickness = 0.8;
  Material m(data);
  EXPECT_EQ(m.Details().covering1Thickness, 0);
  EXPECT_TRUE(m.Details().covering1Name.IsEmpty());
  EXPECT_EQ(m.Details().covering2Name.GetStdString(), "Known");
}

TEST_F(ShelvingTest, EdgesConfigurationFactories) {
  using F = std::vector<int16_t>;
  EdgesConfiguration plain;
  EdgesConfigurationContiniousUnitshelf through;
  EXPECT_EQ(plain.PanelEdges().Flags(), (F{1, 0, 0, 0}));
  // The continuous form differs from the plain one in the second and fourth flags, here and for
  // the front members.
  EXPECT_EQ(through.PanelEdges().Flags(), (F{1, 1, 0, 1}));
  EXPECT_EQ(plain.FrontMemberEdges().Flags(), (F{1, 0, 1, 0}));
  EXPECT_EQ(through.FrontMemberEdges().Flags(), (F{1, 1, 1, 1}));
  EXPECT_EQ(plain.PlinthEdges().Flags(), (F{0, 1, 1, 1}));
  EXPECT_EQ(plain.ScribeEdges().Flags(), (F{0, 1, 1, 1}));
  EXPECT_EQ(through.AllEdges().Flags(), (F{1, 1, 1, 1}));
  EXPECT_EQ(through.NoEdgesAlias().Flags(), (F{0, 0, 0, 0}));
  EXPECT_EQ(plain.FrontEdgeOnlyAlias().Flags(), (F{1, 0, 0, 0}));
  // A count of zero gives an empty array, not one with a single flag.
  EXPECT_TRUE(plain.Uniform(0, 1).Flags().empty());
  EXPECT_EQ(plain.Uniform(3, 1).Flags(), (F{1, 1, 1}));
  EXPECT_EQ(plain.Uniform(2, 0x101).Flags(), (F{1, 1}));  // the flag as a byte
  // Copying into a base object slices off the derived part, and its overrides go with it. A
  // configuration must be passed by reference or pointer to keep its behaviour.
  EdgesConfiguration copy = through;  // a plain configuration now
  EXPECT_EQ(copy.PanelEdges().Flags(), (F{1, 0, 0, 0}));
}

TEST_F(ShelvingTest, SixteenBitArraysAndSlotRulesOfMerges) {
  auto arrayOf = [](std::vector<int16_t> v, int mode = 2) {
    HandleArray<int16_t> a(mode);
    for (int16_t x : v) a.Append(x);
    return a;
  };
  auto valuesOf = [](const HandleArray<int16_t>& a) { return std::vector<int16_t>(a.begin(), a.end()); };
  const std::vector<int16_t> values = {1, -2, 0x7FFF};
  YDDataObjectSizer sizer;
  WriteInt16Array(sizer, arrayOf(values));
  // Two bytes for the count and two for each of the three values.
  EXPECT_EQ(sizer.GetSize(), 8u);
  std::vector<uint8_t> bytes(8);
  YDDataObjectWriter writer(bytes.data());
  WriteInt16Array(writer, arrayOf(values));
  // High byte first: the count 3, then 1, then -2 as FF FE, then 7F FF.
  EXPECT_EQ(bytes, Bytes({0, 3, 0, 1, 0xFF, 0xFE, 0x7F, 0xFF}));
  // The reader empties the array first; the array keeps its own growth
  // rule (exact here: the capacity follows the count).
  HandleArray<int16_t> read = arrayOf({9, 9, 9, 9, 9}, 0);
  YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
  ReadInt16Array(reader, read);
  EXPECT_EQ(valuesOf(read), values);
  // The array had five values before. Its capacity is now 3, so the old room is not kept under the
  // exact rule.
  EXPECT_EQ(read.Capacity(), 3);
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_FALSE(reader.Failed());
  // A count past the end: what was there is read, then the read stops.
  std::vector<uint8_t> cut = Bytes({0, 3, 0, 1});
  YDDataObjectReader short_(cut.data(), cut.data() + cut.size());
  // The count promises three values and the bytes hold one. The array ends with just that one:
  // neither its earlier values nor zeros fill the rest.
  ReadInt16Array(short_, read);
  EXPECT_TRUE(short_.Failed());
  EXPECT_EQ(valuesOf(read), std::vector<int16_t>{1});
  // The most a 16-bit count can hold fills the array to its limit.
  HandleArray<int16_t> full(1);
  for (int i = 0; i < HandleArray<int16_t>::kLimit; ++i) full.Append(int16_t(i));
  // At the limit Append refuses the value and returns false, so the count written below still fits
  // its two bytes.
  EXPECT_FALSE(full.Append(1));
  YDDataObjectSizer fullSize;
  WriteInt16Array(fullSize, full);
  std::vector<uint8_t> fullBytes(fullSize.GetSize());
  YDDataObjectWriter fullWriter(fullBytes.data());
  WriteInt16Array(fullWriter, full);
  HandleArray<int16_t> again;
  YDDataObjectReader fullReader(fullBytes.data(), fullBytes.data() + fullBytes.size());
  ReadInt16Array(fullReader, again);
  EXPECT_EQ(again.Count(), HandleArray<int16_t>::kLimit);
  // The expected value goes through the same narrowing cast as the loop that filled the array, so
  // the comparison holds even where the index exceeds the 16-bit signed range.
  EXPECT_EQ(again.At(again.Count() - 1), int16_t(HandleArray<int16_t>::kLimit - 1));

  // Equal thicknesses survive a merge; a slot marked only by its mode is not applied.
  Material a(18.0), b(18.0);
  a.Merge(b);
  EXPECT_EQ(a.Details().boardThickness, 18);
  // The coverings agree at 0 on both sides, so they stay 0 and are not marked with -1.
  EXPECT_EQ(a.Details().covering1Thickness, 0);
  MaterialTextures source, target;
  source.Slot(4) = {-1, TXString("Lacquer")};
  target.Slot(4) = {2, TXString("Oil")};
  // Either sign of a marker is enough to hold a slot back: here the name is a real one and only
  // the mode is -1.
  target.ApplyMerged(source);
  EXPECT_EQ(target.Slot(4).name.GetStdString(), "Oil");
  source.Slot(4) = {2, TXString("Lacquer")};
  target.ApplyMerged(source);
  EXPECT_EQ(target.Slot(4).name.GetStdString(), "Lacquer");
}
