// The KX list template, named-entry lists and name/label pairs.
#include <gtest/gtest.h>

#include "KXTest.h"
#include "HostRoutines.h"
#include "kx/kxarray.h"
#include "kx/kxparamarray.h"
#include "kx/kxpsarray.h"
#include "kx/kxcolors.h"
#include "kx/kxdlgitems.h"
#include "kx/kxfilllist.h"
#include "kx/kxtriangulate.h"

namespace kxtest {
namespace {

class KXArraysTest : public KXTest {};

std::vector<std::string> Names(kx_ps_array& a) {
  std::vector<std::string> out;
  TXString n;
  for (int i = 0; i < a.size(); ++i) out.push_back(Utf8(a.get_name(i, n)));
  return out;
}

TEST_F(KXArraysTest, GrowthInStepsAndTheListsOwnError) {
  kxarray<int> a;
  EXPECT_TRUE(a.ensure_capacity(50));
  EXPECT_EQ(a.capacity(), 100);
  kxarray<int> b;
  b.ensure_capacity(150);
  EXPECT_EQ(b.capacity(), 150);
  a.ensure_capacity(100);
  a.ensure_capacity(101);
  EXPECT_EQ(a.capacity(), 200);
  const int x = 7;
  EXPECT_TRUE(a.set_item(5, &x));
  EXPECT_EQ(a.size(), 6);
  EXPECT_EQ(*a.item_at(0), 0);
  a.list_error().set(kKXErrors, 5);
  EXPECT_FALSE(a.add_item(&x));
  EXPECT_EQ(a.size(), 6);
  a.clear_and_reset();
  EXPECT_TRUE(a.add_item(&x));
}

// The spare operations of every list, reached through the list's own
// base: slot 1 and slot 4 do nothing, slot 3 answers 0.
template <class T>
void SparesLeave(kxarray<T>& list, const char* what) {
  const int before = list.size();
  list.spare1();
  list.spare4();
  EXPECT_EQ(list.spare3(), 0) << what;
  EXPECT_EQ(list.size(), before) << what;
  EXPECT_TRUE(list.list_error().is_ok()) << what;
}

TEST_F(KXArraysTest, TheSpareOperationsDoNothingInEveryList) {
  kx_ps_array ps;
  ps.add_name("a");
  SparesLeave<kx_ps>(ps, "names");
  kx_param_array params;
  SparesLeave<kx_ps2>(params, "parameters");
  kx_color_array colours;
  SparesLeave<kx_color>(colours, "colours");
  kx_class_array classes;
  SparesLeave<kx_class>(classes, "classes");
  ak_fill_array fills(0, 0, 0);
  SparesLeave<ak_fill>(fills, "fills");
  poly_koords_array points;
  SparesLeave<poly_koords>(points, "points");
}

TEST_F(KXArraysTest, RemovalSwapsAndSorting) {
  kx_ps_array a;
  for (const char* n : {"item10", "b", "item2", "", "a"}) a.add_name(n);
  a.remove_items(1, 0);
  a.swap_items(0, 0);
  a.swap_items(0, a.size());
  EXPECT_EQ(Names(a), (std::vector<std::string>{"item10", "b", "item2", "", "a"}));
  a.sort();
  // Numbers by value, the empty name last.
  EXPECT_EQ(Names(a), (std::vector<std::string>{"a", "b", "item2", "item10", ""}));
  a.remove_items(0, 2);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"item2", "item10", ""}));
  a.remove_items(1, 50);  // past the end: clamped to the list
  EXPECT_EQ(Names(a), (std::vector<std::string>{"item2"}));
  a.list_error().set(kKXErrors, 5);
  a.add_name("z");
  EXPECT_EQ(a.size(), 1);
  EXPECT_FALSE(a.set_name(0, "y"));  // nothing is stored while the error holds
  EXPECT_EQ(Names(a), (std::vector<std::string>{"item2"}));
  // Nor by the field setters.
  const int32_t value1 = a.get_value1(0), value2 = a.get_value2(0), location = a.get_location(0),
                workgroup = a.get_workgroup(0);
  const bool marked = a.is_marked(0);
  a.set_value1(0, 7);
  a.set_value2(0, 8);
  a.set_location(0, 9);
  a.set_workgroup(0, 10);
  a.set_location_of(0, 11, 12);
  a.set_marked(0, !marked);
  EXPECT_EQ(a.get_value1(0), value1);
  EXPECT_EQ(a.get_value2(0), value2);
  EXPECT_EQ(a.get_location(0), location);
  EXPECT_EQ(a.get_workgroup(0), workgroup);
  EXPECT_EQ(a.is_marked(0), marked);
  a.remove_all();
  a.add_name("z");
  EXPECT_EQ(Names(a), (std::vector<std::string>{"z"}));
}

TEST_F(KXArraysTest, NamedEntries) {
  kx_ps_array a;
  a.add_name("-");
  a.add_name("-");
  a.add_name("Door");
  a.add_name("Door");
  EXPECT_EQ(Names(a), (std::vector<std::string>{"-", "-", "Door"}));
  a.set_name(5, "five");
  EXPECT_EQ(a.size(), 6);
  EXPECT_EQ(Names(a)[4], "");
  EXPECT_EQ(a.get_value2(-1), -9876);
  EXPECT_FALSE(a.set_name(-1, "x"));
  int32_t l = 0, w = 0;
  a.get_location_of(99, l, w);
  EXPECT_EQ(l, -1);
  a.set_value1(2, 42);
  EXPECT_TRUE(a.set_name(2, "Door"));  // the other fields stay
  EXPECT_EQ(a.get_value1(2), 42);
  a.insert_with_name(1, "ins");
  EXPECT_EQ(Names(a)[1], "ins");
  EXPECT_EQ(Names(a)[2], "-");
  EXPECT_EQ(Names(a), (std::vector<std::string>{"-", "ins", "-", "Door", "", "", "five"}));
  EXPECT_EQ(a.get_value1(3), 42);  // moved up with all its fields
  EXPECT_EQ(a.get_value1(1), 0);
  a.insert_with_name(9, "end");  // past the end: appended
  EXPECT_EQ(Names(a).back(), "end");
  EXPECT_EQ(a.size(), 8);
  a.remove_items(7, 1);
  a.set_marked(1, true);
  EXPECT_TRUE(a.is_marked(1));

  kx_ps_array t;
  t.add_name("Door.txt");
  t.add_name("Door");
  EXPECT_EQ(t.find_ignoring_txt("Door"), 0);
  kx_ps_array u;
  u.add_name("Door");
  EXPECT_EQ(u.find_ignoring_txt("Door.TXT"), 0);
  EXPECT_EQ(u.find_ignoring_txt("Door.Txt"), -1);

  // Assigning replaces the entries; an array assigned from itself keeps its
  // own.
  t.assign_from(&u);
  EXPECT_EQ(Names(t), (std::vector<std::string>{"Door"}));
  u.add_name("Window");
  u.assign_from(&u);
  EXPECT_EQ(Names(u), (std::vector<std::string>{"Door", "Window"}));
  u.assign_from_base(&u);
  EXPECT_EQ(Names(u), (std::vector<std::string>{"Door", "Window"}));
  u.assign_from_base(nullptr);
  EXPECT_EQ(Names(u), (std::vector<std::string>{"Door", "Window"}));
}

TEST_F(KXArraysTest, NameIndexFindsTheFirstItemOfAName) {
  kx_ps_array a;
  EXPECT_FALSE(a.build_name_index());
  for (const char* n : {"Alpha", "alpha", "Beta"}) a.add_name(n);
  ASSERT_TRUE(a.build_name_index());
  EXPECT_EQ(a.find("alpha"), 1);
  EXPECT_EQ(a.find("Gamma"), -1);
  a.add_name("Gamma");  // invalidates the index; the search goes on linearly
  EXPECT_FALSE(a.name_index_built());
  EXPECT_EQ(a.find("Gamma"), 3);
  // Two items of one name: the index is built all the same, and both the
  // index and the search in order find the first of them.
  a.set_name(3, "Beta");
  EXPECT_EQ(a.find_by_name("Beta"), 2);
  EXPECT_TRUE(a.build_name_index());
  EXPECT_EQ(a.find_by_name("Beta"), 2);
  EXPECT_EQ(a.find_by_name(TXString()), -1);

  // A list derived from the named-entry list gives its own entry names, and
  // the list's key text (and so its name index) follows them.
  struct Prefixed : kx_ps_array {
    using kx_ps_array::get_name;
    TXString& get_name(int i, TXString& n, kx_ps_entry_slot) override {
      TXString p("K ");
      p += kx_ps_array::get_name(i, n, kx_ps_entry);
      return n = p;
    }
  } prefixed;
  prefixed.add_name("Alpha");
  prefixed.add_name("Beta");
  kxarray<kx_ps>& list = prefixed;
  TXString key;
  EXPECT_EQ(Utf8(list.get_name(1, key)), "K Beta");
  // Without the index the search goes through the same names.
  ASSERT_FALSE(prefixed.name_index_built());
  EXPECT_EQ(prefixed.find("K Beta"), 1);
  EXPECT_EQ(prefixed.find("Beta"), -1);
  prefixed.add_name("K Alpha");  // already there by its given name
  EXPECT_EQ(prefixed.size(), 2);
  ASSERT_TRUE(prefixed.build_name_index());
  EXPECT_EQ(prefixed.find_by_name("K Beta"), 1);
  EXPECT_EQ(prefixed.find_by_name("Beta"), -1);

  kx_string_hash_index index;
  index.resize(31);
  EXPECT_EQ(index.bucket_of(TXString("A")), 16);
  EXPECT_TRUE(index.add_at(3, 1));
  EXPECT_TRUE(index.add_at(3, 1));
  EXPECT_EQ(index.chain(3)->m_next, nullptr);
  EXPECT_FALSE(index.add_at(31, 1));
  // A negative item number: the index refuses it, the chain takes it as
  // already there; neither changes anything.
  EXPECT_FALSE(index.add_at(3, -1));
  EXPECT_FALSE(index.add(TXString("A"), -1));
  kx_hash_chain_node* head = const_cast<kx_hash_chain_node*>(index.chain(3));
  EXPECT_TRUE(head->append(-1));
  EXPECT_EQ(index.chain(3)->m_next, nullptr);
  EXPECT_EQ(index.chain(16), nullptr);
}

TEST_F(KXArraysTest, DisplayTextsOfPairs) {
  kx_param_array p;
  p.add_pair("R3", "Window");
  p.add_pair("R2", "Door");
  p.add_pair("R1", "Door");
  p.add_pair("", "");
  EXPECT_EQ(p.size(), 3);
  p.sort();
  std::vector<std::string> shown;
  TXString t;
  for (int i = 0; i < p.size(); ++i) {
    p.get_display_text(i, t);
    shown.push_back(Utf8(t));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Door [R1]", "Door [R2]", "Window"}));
  EXPECT_EQ(p.find_display_text("Door [R2]"), 1);
  EXPECT_EQ(p.find_display_text("Window"), 2);
  EXPECT_EQ(p.find_display_text("Door"), 0);
  p.get_display_text(3, t);
  EXPECT_EQ(Utf8(t), " []");
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST_F(KXArraysTest, NamesOfTheSymbolDefinitionsPlacedInTheDocument) {
  WorldPt origin;
  for (const char* def : {"Door", "Chair", "Unused"}) ASSERT_NE(JD_CreateSymbolDefinition(gHostCallBack, def), nullptr);
  JD_PlaceSymbolByName(gHostCallBack, "Door", origin, 0);
  JD_PlaceSymbolByName(gHostCallBack, "Door", origin, 0);
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, JD_PlaceSymbolByName(gHostCallBack, "Chair", origin, 0), group);
  kx_ps_array names;
  names.add_name("stale");
  names.collect_symbol_names();
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Chair", "Door"}));
}

}  // namespace
}  // namespace kxtest
