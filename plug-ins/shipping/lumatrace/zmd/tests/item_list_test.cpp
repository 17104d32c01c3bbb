// The item list and the selectable item list: indexes kept in step with
// removals, selections set from outside sets, copies and the stored forms.
#include "TestSupport.h"
#include "tessera/BaseSelect.h"
#include "tessera/GeData.h"
#include "tessera/ItemListValue.h"

namespace tessera_test {
namespace {

using namespace Tessera;

// Exercises two list values: a plain one with a single selected index, and one that adds a
// selection set, a current index, tags, integers and settings. Fill gives both the same content,
// ids counting up from 10 with the position as the value, so a test can turn an id into an index
// by subtracting 10. Selected turns a set into a vector that can be compared. The tests then
// remove, select, copy and store items, and check that indexes, sets and contents still agree.
template <class List>
void Fill(List& list, int32_t n) {
  // A failed ASSERT here leaves Fill only; the calling test carries on with a shorter list.
  for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(list.AddItem(10 + i, String("item"), GeData(int32_t(i))));
}

// Only indexes 0 to upTo - 1 are probed, so a selection at upTo or above goes unnoticed unless the
// caller raises the bound.
std::vector<int32_t> Selected(const BaseSelect* s, int32_t upTo = 10) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < upTo; ++i)
    if (s->IsSelected(i)) out.push_back(i);
  return out;
}

// Runs Init on construction, since the tests use the value straight away. EXPECT is used because a
// fatal ASSERT cannot return from a constructor.
struct Selectable {
  Selectable() { EXPECT_TRUE(v.Init()); }
  SelectableItemListValue v;
};

TEST(ItemListTest, MadeAndFreedByTheirOwnRoutines) {
  ItemListValue* list = ItemListValue::Alloc();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetSelectedIndex(), -1);
  EXPECT_EQ(list->GetMode(), 0);
  Fill(*list, 3);
  // This overload takes the address of the pointer and clears it, so the repeated call below meets
  // a null pointer.
  ItemListValue::Free(&list);
  EXPECT_EQ(list, nullptr);
  ItemListValue::Free(&list);
  // The cast selects the overload taking a plain pointer; a bare nullptr would fit both overloads
  // and be ambiguous.
  ItemListValue::Free(static_cast<ItemListValue*>(nullptr));

  SelectableItemListValue* sel = SelectableItemListValue::Alloc();
  ASSERT_NE(sel, nullptr);
  EXPECT_NE(sel->GetSelectionSet(), nullptr);
  EXPECT_NE(sel->GetLink(), nullptr);
  EXPECT_EQ(sel->GetCurrentIndex(), -1);
  for (int32_t v : sel->integers) EXPECT_EQ(v, -1);
  SelectableItemListValue::Free(&sel);
  EXPECT_EQ(sel, nullptr);
  // The value, its selection set and its link come together or not at all.
  for (int64_t budget = 0; budget < 3; ++budget) {
    FailingAllocator::Install(budget);
    SelectableItemListValue* made = SelectableItemListValue::Alloc();
    // Taken out before the check, so that anything gtest allocates to report a failure does not
    // run into the failing allocator.
    FailingAllocator::Remove();
    EXPECT_EQ(made, nullptr) << budget;
    SelectableItemListValue::Free(made);
  }
}

TEST(ItemListTest, ItemsByIdAndIndex) {
  ItemListValue list;
  Fill(list, 2);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetIdAt(1), 11);
  EXPECT_EQ(list.GetIdAt(9), 0);  // out of range
  EXPECT_EQ(list.GetValueAt(9).GetType(), kDataEmpty);
  // The first argument is an id, not an index: 11 is the item at index 1, and the unknown 99 is
  // reported as false instead of being added.
  EXPECT_TRUE(list.SetItem(11, String("renamed"), GeData(5.0)));
  EXPECT_FALSE(list.SetItem(99, String("x"), GeData()));
  EXPECT_EQ(list.GetNameAt(1), String("renamed"));
  EXPECT_EQ(list.GetValueAt(1).GetFloat(), 5.0);
  list.SetIdAt(7, 1);  // ignored
  // Two items make 2 the first index out of range, so the earlier -1 stays.
  list.SetSelectedIndex(2);
  EXPECT_EQ(list.GetSelectedIndex(), -1);
  list.SetSelectedIndex(1);
  EXPECT_EQ(list.GetSelectedIndex(), 1);

  Selectable s;
  Fill(s.v, 2);
  // The two types answer differently out of range: this one gives -1 where the plain list gives 0.
  EXPECT_EQ(s.v.GetIdAt(9), -1);
  EXPECT_EQ(s.v.FindId(11), 1);
  EXPECT_EQ(s.v.FindId(12), -1);
}

TEST(ItemListTest, RemovingKeepsTheSelectedIndexInStep) {
  // Ids 10 to 13 sit at indexes 0 to 3 and index 2 is selected. Removing 12 takes the selected
  // item itself, giving -1; removing 10 shifts the selection from 2 to 1; removing 13, behind it,
  // or the unknown 77 leaves 2.
  struct Case {
    int32_t selected, removedId, after;
  } cases[] = {{2, 12, -1}, {2, 10, 1}, {2, 13, 2}, {2, 77, 2}};
  for (const Case& c : cases) {
    ItemListValue list;
    Fill(list, 4);
    list.SetSelectedIndex(c.selected);
    list.RemoveItem(c.removedId);
    EXPECT_EQ(list.GetSelectedIndex(), c.after) << c.removedId;
  }
}

TEST(ItemListTest, TheSelectionFollowsRemovedItems) {
  {
    Selectable s;
    Fill(s.v, 5);
    BaseSelect set;
    set.Select(1);
    set.Select(3);
    s.v.SetSelection(&set);
    // The removed index lies between the selected 1 and 3: index 1 stays, and index 3 moves down
    // to 2, still marking the item with id 13.
    s.v.RemoveItem(12);  // index 2
    EXPECT_EQ(Selected(s.v.GetSelectionSet()), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(s.v.GetCount(), 4);
  }
  {
    Selectable s;
    Fill(s.v, 5);
    BaseSelect set;
    set.Select(1);
    set.Select(3);
    s.v.SetSelection(&set);
    s.v.RemoveItem(14);  // the last index empties the selection
    EXPECT_TRUE(Selected(s.v.GetSelectionSet()).empty());
  }
}

TEST(ItemListTest, SettingTheSelectionFromASet) {
  // Ranges include both ends and are applied to three items, indexes 0 to 2. The current index
  // becomes the lowest selected one, or -1 when nothing is selected.
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> ranges;
    std::vector<int32_t> selected;
    int32_t current;
  } cases[] = {
      {{{1, 5}}, {1, 2}, 1},    // cut to the items
      {{{7, 7}}, {2}, 2},       // one index past the end: the last item
      {{{0, 1}}, {0, 1}, 0},    // within: copied
      {{{2, 2}}, {2}, 2},
      {{}, {}, -1},
  };
  for (const Case& c : cases) {
    Selectable s;
    Fill(s.v, 3);
    // Starting from 1 shows that SetSelection replaces the current index: the later cases expect
    // 2, 0, 2 and -1.
    s.v.SetCurrentIndex(1);
    BaseSelect set;
    for (auto [a, b] : c.ranges)
      for (int32_t k = a; k <= b; ++k) set.Select(k);
    s.v.SetSelection(&set);
    EXPECT_EQ(Selected(s.v.GetSelectionSet()), c.selected) << c.ranges.size();
    EXPECT_EQ(s.v.GetCurrentIndex(), c.current);
  }
  Selectable s;
  Fill(s.v, 3);
  s.v.SetCurrentIndex(2);
  // A null set acts like an empty one and resets the current index as well.
  s.v.SetSelection(nullptr);
  EXPECT_EQ(s.v.GetCurrentIndex(), -1);
  EXPECT_TRUE(Selected(s.v.GetSelectionSet()).empty());
  BaseSelect ids;
  s.v.SetCurrentIndex(0);
  // The result holds ids, not indexes: index 0 comes out as 10, which is why the check below
  // probes up to 20.
  s.v.GetSelectedIds(&ids);
  EXPECT_EQ(Selected(&ids, 20), (std::vector<int32_t>{10}));
}

TEST(ItemListTest, TheCurrentIndexAndSeveralSelected) {
  for (bool several : {true, false}) {
    Selectable s;
    Fill(s.v, 4);
    s.v.SetMode(several ? SelectableItemListValue::kModeMultiple : 0);
    // With several allowed, each new current index joins the set, so 1 and then 3 leave both
    // selected; otherwise 3 replaces 1.
    s.v.SetCurrentIndex(1);
    s.v.SetCurrentIndex(3);
    s.v.SetCurrentIndex(4);  // out of range: nothing changes
    EXPECT_EQ(s.v.GetCurrentIndex(), 3);
    const std::vector<int32_t> expected = several ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{3};
    EXPECT_EQ(Selected(s.v.GetSelectionSet()), expected);
    // Unlike the out-of-range 4, -1 is a valid request and clears the set in both modes.
    s.v.SetCurrentIndex(-1);
    EXPECT_TRUE(Selected(s.v.GetSelectionSet()).empty());
  }
}

TEST(ItemListTest, CopiesAndDifferences) {
  ItemListValue source, target;
  Fill(target, 3);
  target.SetSelectedIndex(2);
  ASSERT_TRUE(source.CopyTo(&target));  // an empty source empties the items only
  EXPECT_EQ(target.GetCount(), 0);
  EXPECT_EQ(target.GetSelectedIndex(), 2);
  Fill(source, 2);
  source.SetSelectedIndex(1);
  ASSERT_TRUE(source.CopyTo(&target));
  EXPECT_FALSE(target.Differs(source));
  target.SetNameAt(0, String("other"));
  EXPECT_TRUE(target.Differs(source));

  Selectable a, b;
  Fill(a.v, 3);
  a.v.SetCurrentIndex(2);
  // Integers, settings and tags all get values of their own before the copy, so a part that CopyTo
  // left out would show up in Differs.
  a.v.integers[3] = 9;
  a.v.GetSettings()->SetInt32(1, 1);
  a.v.SetTagAt(1, 5);
  ASSERT_TRUE(a.v.CopyTo(&b.v, nullptr));
  EXPECT_FALSE(b.v.Differs(a.v));
  struct Change {
    const char* what;
    std::function<void(SelectableItemListValue&)> change;
  } changes[] = {
      {"tag", [](SelectableItemListValue& x) { x.SetTagAt(1, 6); }},
      {"integer", [](SelectableItemListValue& x) { x.integers[0] = 0; }},
      {"setting", [](SelectableItemListValue& x) { x.GetSettings()->SetInt32(1, 2); }},
      {"value", [](SelectableItemListValue& x) { x.SetValueAt(0, GeData(int32_t(40))); }},
  };
  // Each change is made to a fresh copy, so a reported difference can come from that change alone.
  for (const Change& c : changes) {
    Selectable copy;
    ASSERT_TRUE(a.v.CopyTo(&copy.v, nullptr));
    c.change(copy.v);
    EXPECT_TRUE(copy.v.Differs(a.v)) << c.what;
  }
}

TEST(ItemListTest, WrittenAndReadBackThroughTheTypedValue) {
  ItemListValue list;
  Fill(list, 3);
  list.SetSelectedIndex(1);
  list.SetMode(4);
  Selectable sel;
  Fill(sel.v, 4);
  sel.v.SetMode(SelectableItemListValue::kModeMultiple);
  sel.v.SetCurrentIndex(0);
  sel.v.SetCurrentIndex(3);
  sel.v.SetTagAt(2, 77);
  sel.v.integers[1] = 12;
  sel.v.GetSettings()->SetString(5, String("kept"));

  GeData a, b;
  ASSERT_TRUE(a.InitCustom(ItemListValue::kTypeId, &list));
  ASSERT_TRUE(b.InitCustom(SelectableItemListValue::kTypeId, &sel.v));
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    EXPECT_TRUE(hf.WriteTypedValue(a));
    EXPECT_TRUE(hf.WriteTypedValue(b));
  });
  ReadStream in(s);
  GeData ra, rb;
  // The values lie one after the other in the stream and must be read in the order they were
  // written.
  ASSERT_TRUE(in.hf.ReadTypedValue(&ra));
  ASSERT_TRUE(in.hf.ReadTypedValue(&rb));
  EXPECT_TRUE(ra == a);
  EXPECT_TRUE(rb == b);
  // The cast relies on b having been made with this class's type id.
  auto* back = static_cast<SelectableItemListValue*>(rb.GetCustomData());
  EXPECT_EQ(back->GetTagAt(2), 77);
  EXPECT_EQ(back->integers[1], 12);
  EXPECT_EQ(Selected(back->GetSelectionSet()), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(back->GetSettings()->GetString(5), String("kept"));

  // At level 0 the link, settings and integers are not read.
  Bytes payload = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(sel.v.Write(&hf)); });
  ReadStream part(payload);
  Selectable fresh;
  ASSERT_TRUE(fresh.v.Read(&part.hf, 0));
  EXPECT_EQ(fresh.v.GetCount(), 4);
  // The stream holds 12 here; -1 is the value from before the read, which shows the integers were
  // skipped.
  EXPECT_EQ(fresh.v.integers[1], -1);
  // A count the stream cannot hold is refused.
  Bytes bad = WriteStream(0, [&](HyperFile& hf) {
    // The first number is the item count, about two thousand million, with hardly any bytes behind
    // it.
    hf.WriteInt32(0x7FFFFFF0);
    hf.WriteInt32(0);
    hf.WriteInt32(0);
    BaseSelect empty;
    empty.Write(&hf);
  });
  ReadStream badIn(bad);
  Selectable refused;
  EXPECT_FALSE(refused.v.Read(&badIn.hf, 1));
}

}  // namespace
}  // namespace tessera_test
