// Name tables: entries, packing into dummy objects, reading them back and
// the table's data group on a container.
#include <cstring>
#include <memory>
#include <new>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxhostvars.h"
#include "kx/kxnametable.h"

namespace kxtest {
namespace {

CallBackBlock* cb() { return gHostCallBack; }

std::vector<KDObjectHandle> Members(KDObjectHandle group) {
  std::vector<KDObjectHandle> out;
  for (KDObjectHandle h = JD_FirstMemberObject(cb(), group); h; h = JD_NextObject(cb(), h)) out.push_back(h);
  return out;
}

std::vector<KDObjectHandle> DataGroups(KDObjectHandle container) {
  std::vector<KDObjectHandle> out;
  for (KDObjectHandle h = JD_FirstAuxObject(cb(), container); h; h = gSDK->GetNextObject(h))
    if (gSDK->FindAttachedData(h, int32_t(MakeOSType("KXnk")))) out.push_back(h);
  return out;
}

class KXNameTableTest : public KXTest {
 protected:
  std::unique_ptr<kx_named_objects> table = std::make_unique<kx_named_objects>();
  KDObjectHandle Container() { return JD_CreateLocus(cb(), WorldPt{5, 5}); }
};

TEST(KXNameTableInfo, KindsThatShareOneDummy) {
  struct Case {
    std::vector<int> present;
    int kind;
    bool fits;
  } cases[] = {
      {{}, 0, true},    {{}, 3, true},     {{}, 5, false},   {{}, 12, false},  {{1}, 0, true},
      {{2}, 0, true},   {{3}, 0, false},   {{4}, 0, false},  {{0}, 0, false},  {{0}, 1, true},
      {{0}, 2, true},   {{1}, 2, false},   {{2}, 1, false},  {{3}, 1, false},  {{4}, 2, false},
      {{0}, 3, false},  {{2}, 4, false},   {{5}, 3, true},   {{5}, 4, true},   {{6}, 0, true},
  };
  for (const Case& c : cases) {
    name_table_info info;
    for (int k : c.present) info.set_kind(k, true);
    EXPECT_EQ(info.can_add(c.kind), c.fits) << "kind " << c.kind << " with " << c.present.size();
  }
  name_table_info info;
  EXPECT_TRUE(info.has_room());
  info.set_kind(0, true);
  info.set_kind(1, true);
  EXPECT_FALSE(info.has_room());  // hatch and line type: nothing more fits
  name_table_info texture;
  texture.set_kind(4, true);
  EXPECT_FALSE(texture.has_room());
  name_table_info text;
  text.set_kind(2, true);
  EXPECT_TRUE(text.has_room());  // a hatch still fits

  name_table_info bits;
  bits.set_kind(11, true);
  EXPECT_TRUE(bits.has_kind(11));
  EXPECT_EQ(bits.words[0], 1 << 11);
  bits.set_kind(12, true);
  EXPECT_EQ(bits.words[0], 1 << 11);
  EXPECT_FALSE(bits.has_kind(12));
  bits.words[0] = -1;  // a negative flag word is empty
  EXPECT_FALSE(bits.has_kind(0));
  bits.set_kind(3, true);
  EXPECT_EQ(bits.words[0], 1 << 3);
}

TEST_F(KXNameTableTest, EntriesAreUniqueAndBounded) {
  kxerror e;
  table->add_entry(0, 7, 7, e);
  table->add_entry(0, 7, 9, e);
  table->add_entry(1, 7, 7, e);
  table->add_entry(12, 7, 7, e);  // no such kind
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(table->m_anzahl, 2);
  EXPECT_EQ(table->find_entry(1, 7), 1);
  EXPECT_EQ(table->find_entry(1, 8), -1);
  EXPECT_EQ(table->m_wert_aktuell[0], 7);
  for (int32_t i = 0; table->m_anzahl < kKXNameTableCapacity; ++i) table->add_entry(3, i, i, e);
  EXPECT_TRUE(e.is_ok());
  table->add_entry(3, 100000, 0, e);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|69|5000");
  EXPECT_EQ(table->m_anzahl, kKXNameTableCapacity);

  table->m_zaehler = 4;
  table->m_anzahl = 2;  // the places behind the count are emptied too
  table->reset_entries();
  EXPECT_EQ(table->m_anzahl, 0);
  EXPECT_EQ(table->m_zaehler, 4);
  for (int32_t i = 0; i < kKXNameTableCapacity; ++i)
    ASSERT_TRUE(table->m_art[i] == 255 && table->m_wert[i] == 0 && table->m_wert_aktuell[i] == 0) << i;
  table->reset();
  EXPECT_EQ(table->m_zaehler, 0);

  // A new table: every place kind 255 and values 0, whatever the memory held.
  alignas(kx_named_objects) unsigned char storage[sizeof(kx_named_objects)];
  std::memset(storage, 0x5A, sizeof storage);
  auto* fresh = new (storage) kx_named_objects;
  EXPECT_EQ(fresh->m_anzahl, 0);
  EXPECT_EQ(fresh->m_zaehler, 0);
  for (int32_t i = 0; i < kKXNameTableCapacity; ++i)
    ASSERT_TRUE(fresh->m_art[i] == 255 && fresh->m_wert[i] == 0 && fresh->m_wert_aktuell[i] == 0) << i;
  fresh->~kx_named_objects();
}

TEST_F(KXNameTableTest, DummiesCarryTheResourcesAndReadBack) {
  kxerror e;
  const int32_t cls = JD_GetClassByName(cb(), TXString("Rails"));
  ASSERT_GT(cls, 1);
  table->add_entry(0, 12, 0, e);    // hatch 12
  table->add_entry(1, 3, 0, e);     // line type 3
  table->add_entry(3, cls, 0, e);   // a class
  table->add_entry(5, 77, 0, e);  // variable 1100: never a dummy
  KDObjectHandle container = Container();
  table->create_objects(container, false, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  std::vector<KDObjectHandle> groups = DataGroups(container);
  ASSERT_EQ(groups.size(), 1u);
  std::vector<KDObjectHandle> dummies = Members(groups[0]);
  ASSERT_EQ(dummies.size(), 2u);
  KDObjectHandle polygon = dummies[0], locus = dummies[1];
  EXPECT_EQ(gSDK->GetObjectType(polygon), 5);
  EXPECT_FALSE(JD_GetPolyClosed(cb(), polygon));
  EXPECT_EQ(JD_GetPolyVertexCount(cb(), polygon), 3);
  EXPECT_EQ(gSDK->GetFillPattern(polygon), -12);
  EXPECT_EQ(gSDK->GetLineStyle(polygon), -3);
  EXPECT_EQ(JD_GetObjectClass(cb(), polygon), gSDK->GetPresetClassA());
  EXPECT_EQ(gSDK->GetObjectType(locus), 17);
  EXPECT_EQ(JD_GetObjectClass(cb(), locus), cls);

  // The host's indexes change; reading back gives stored and current ones.
  gSDK->SetFillPattern(polygon, -40);
  kx_named_objects back;
  back.collect(container, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  ASSERT_EQ(back.m_anzahl, 3);
  int32_t hatch = back.find_entry(0, 12);
  ASSERT_GE(hatch, 0);
  EXPECT_EQ(back.m_wert_aktuell[hatch], 40);
  EXPECT_EQ(back.m_wert_aktuell[back.find_entry(1, 3)], 3);
  EXPECT_EQ(back.m_wert_aktuell[back.find_entry(3, cls)], cls);
  EXPECT_EQ(back.find_entry(5, 77), -1);

  // Creating again replaces the old data group.
  table->create_objects(container, true, e);
  EXPECT_EQ(DataGroups(container).size(), 1u);
  EXPECT_NE(DataGroups(container)[0], groups[0]);

  // A texture goes through the texture reference of part 3 both ways.
  const size_t sets = host.Log().Count("ISDK::SetTextureRef"), gets = host.Log().Count("ISDK::GetTextureRef");
  kx_named_objects textured;
  textured.add_entry(4, 9, 0, e);
  KDObjectHandle other = Container();
  textured.create_objects(other, false, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(host.Log().Count("ISDK::SetTextureRef"), sets + 1);
  kx_named_objects texturedBack;
  texturedBack.collect(other, e);
  ASSERT_EQ(texturedBack.m_anzahl, 1);
  EXPECT_EQ(texturedBack.m_wert_aktuell[0], 9);
  EXPECT_EQ(host.Log().Count("ISDK::GetTextureRef"), gets + 2);  // settled on writing, read back

  // A dummy the host does not make is an error, not a silent stop.
  host.SDK().On<YDFC::SDKOps::Create3DPolygon>([]() -> KDObjectHandle { return nullptr; });
  kxerror refused;
  textured.create_objects(Container(), false, refused);
  EXPECT_EQ(Describe(refused),
            std::string(kKXErrors) + "|54|kx_name_table_ft12::create_object_from_name_table_info|neues_objekt");
}

TEST_F(KXNameTableTest, TextureTextAndVariableDummies) {
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{0, 0});
  name_table_info info;
  info.set_kind(4, true);
  info.words[1 + 4] = 9;
  info.set_kind(5, true);
  info.words[1 + 5] = 31;
  kxerror e;
  // Whatever the object held under 'KXtl' goes before the table is written.
  const OSType tableTag = MakeOSType("KXtl");
  ASSERT_TRUE(JD_PrepareTaggedData(cb(), locus, tableTag, 8, 2, 1));
  info.set_to_object(locus, e);
  ASSERT_TRUE(e.is_ok());
  int32_t stale = 0;
  EXPECT_FALSE(JD_GetTaggedDataCount(cb(), locus, tableTag, 8, 2, &stale));
  EXPECT_EQ(gSDK->GetObjectTexturePart(locus, 3), 9);
  EXPECT_EQ(gSDK->GetFillPattern(locus), 1);  // a texture needs a fill
  EXPECT_EQ(kx_get_object_variable_long(cb(), locus, 1100), 31);
  name_table_info read;
  read.read_from_object(locus, e);
  EXPECT_EQ(read.words[0], info.words[0]);
  EXPECT_EQ(read.words[5], 9);
  EXPECT_EQ(read.words[13 + 4], 9);
  EXPECT_EQ(read.words[13 + 5], 31);
  read.read_from_object(nullptr, e);
  EXPECT_EQ(read.words[0], 0);

  // A texture makes an open 3D polygon; kind 2 a text "A".
  kx_named_objects t;
  t.add_entry(4, 9, 0, e);
  t.add_entry(2, 0, 0, e);
  t.add_entry(0, 6, 0, e);
  KDObjectHandle container = Container();
  t.create_objects(container, false, e);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  std::vector<KDObjectHandle> dummies = Members(DataGroups(container).at(0));
  ASSERT_EQ(dummies.size(), 2u);
  EXPECT_EQ(gSDK->GetObjectType(dummies[0]), 25);  // the 3D polygon
  EXPECT_EQ(gSDK->GetObjectType(dummies[1]), 10);      // the text, with the hatch
  EXPECT_EQ(gSDK->GetFillPattern(dummies[1]), -6);
}

TEST_F(KXNameTableTest, OnlyVariableEntriesMakeAnEmptyGroup) {
  kxerror e;
  table->add_entry(5, 1, 1, e);
  table->add_entry(5, 2, 2, e);
  KDObjectHandle container = Container();
  table->create_objects(container, false, e);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  ASSERT_EQ(DataGroups(container).size(), 1u);
  EXPECT_TRUE(Members(DataGroups(container)[0]).empty());

  kx_named_objects none;
  KDObjectHandle bare = Container();
  none.create_objects(bare, false, e);
  EXPECT_TRUE(DataGroups(bare).empty());  // no entries: no group

  none.collect(nullptr, e);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|55|kx_named_objects::collect|container");
  kxerror withoutGroup;
  none.collect(bare, withoutGroup);  // a container without a data group
  EXPECT_EQ(Describe(withoutGroup), std::string(kKXErrors) + "|55|kx_named_objects::collect_from_group|grp");
  kxerror g;
  none.collect_from_group(nullptr, g);
  EXPECT_EQ(Describe(g), std::string(kKXErrors) + "|55|kx_named_objects::collect_from_group|grp");
  kxerror f;
  name_table_info empty;
  none.create_object_from_name_table_info(empty, DataGroups(container)[0], false, f);
  EXPECT_EQ(Describe(f), std::string(kKXErrors) +
                             "|28|kx_name_table_ft12::create_object_from_name_table_info|bActuallyCreateObject|false");
}

TEST_F(KXNameTableTest, CountersPickTheTablesOwnDataGroup) {
  KDObjectHandle container = Container();
  kxerror e;
  kx_named_objects first;
  first.m_zaehler = 11;
  first.add_entry(3, 1, 0, e);
  first.create_objects(container, false, e);
  KDObjectHandle firstGroup = DataGroups(container).at(0);

  // A group of another table (counter 12) attached beside it.
  kx_named_objects second;
  second.m_zaehler = 12;
  KDObjectHandle other = nullptr;
  EXPECT_EQ(second.find_data_group(container, other), nullptr);
  EXPECT_EQ(other, nullptr);
  first.m_zaehler = 0;  // without a number the first group found answers
  EXPECT_EQ(first.find_data_group(container, other), firstGroup);
  EXPECT_EQ(other, nullptr);
  first.m_zaehler = 11;
  EXPECT_EQ(first.find_data_group(container, other), firstGroup);

  KDObjectHandle record = JD_FindTaggedAuxData(cb(), firstGroup, MakeOSType("KXnk"));
  bool same = true, differs = true, missing = false;
  first.compare_zaehler(record, same, differs, missing);
  EXPECT_TRUE(same);
  EXPECT_FALSE(differs);
  EXPECT_FALSE(missing);
  second.compare_zaehler(record, same, differs, missing);
  EXPECT_FALSE(same);
  EXPECT_TRUE(differs);
  second.compare_zaehler(container, same, differs, missing);  // no counter tag
  EXPECT_TRUE(missing);
  EXPECT_FALSE(same || differs);

  KDObjectHandle tagged = JD_CreateLocus(cb(), WorldPt{0, 0});
  second.write_zaehler(tagged);
  second.compare_zaehler(tagged, same, differs, missing);
  EXPECT_TRUE(same);
}

TEST_F(KXNameTableTest, TakingEntriesSkipsWhatCannotBeCombined) {
  kxerror e;
  table->add_entry(3, 1, 0, e);
  table->add_entry(0, 2, 0, e);
  name_table_info info;
  bool used[kKXNameTableCapacity] = {};
  bool full = false, added = false;
  table->take_entry(&info, 0, used[0], full, added);
  EXPECT_TRUE(added);
  EXPECT_TRUE(used[0]);
  EXPECT_TRUE(full);  // a class fills its dummy
  added = false;
  table->take_entry(&info, 1, used[1], full, added);
  EXPECT_FALSE(added);
  EXPECT_FALSE(used[1]);
  table->take_entry(&info, 2, used[2], full, added);  // outside the table
  EXPECT_FALSE(added);
  table->take_entry(nullptr, 1, used[1], full, added);
  EXPECT_FALSE(added);
  name_table_info empty;
  bool taken = true;
  table->take_entry(&empty, 1, taken, full, added);  // an entry already used
  EXPECT_FALSE(added);
  taken = false;
  table->take_entry(&empty, 1, taken, full, added);
  EXPECT_TRUE(added);
  EXPECT_TRUE(taken);
}

}  // namespace
}  // namespace kxtest
