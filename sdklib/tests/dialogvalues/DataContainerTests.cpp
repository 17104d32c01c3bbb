// The dialog event value containers: construction, menu item collections and
// their copies, item comparison, and the pull-down collection's reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CJDDataContainers.h"

namespace {

// Items are built on the stack, copied into collections or assigned, and then checked by field
// value, count and object address. The address checks matter as much as the content checks: a
// collection hands out pointers to the items it holds, so differing pointers with equal content
// show a deep copy. Item comparison leans on this too, because it also takes in the nested
// collections. The last test follows one host reference from the caller into a collection and out
// again when that collection is destroyed.
CJDMenuItemValue Item(const char* text, int64_t data = 0) { return CJDMenuItemValue(TXString(text), data); }

TEST(DataContainers, ConstructionSetsTheNamedFieldsAndDefaultsTheRest) {
  // The cast makes 7 an exact match for the 64-bit data parameter, and the trailing 3 goes to
  // fValue.
  CJDListItemValue a(TXString("a"), int64_t(7), 3);
  EXPECT_TRUE(a.fText == TXString("a"));
  EXPECT_EQ(a.fData, 7);
  EXPECT_TRUE(a.fText2.IsEmpty());
  EXPECT_EQ(a.fValue, 3);
  CJDListItemValue b(TXString("b"), TXString("second"), 4);
  EXPECT_EQ(b.fData, 0);
  EXPECT_TRUE(b.fText2 == TXString("second"));
  CJDListItemValue c(TXString("c"), int64_t(9), TXString("two"), 2.5, 5);
  EXPECT_EQ(c.fRealValue, 2.5);
  EXPECT_EQ(c.fValue, 5);

  // With two texts the second one lands in fText3, while CJDListItemValue puts its second text in
  // fText2. To fill fText2 here the data has to come between the texts, as in the next item.
  CJDMenuItemValue third(TXString("t"), TXString("third"));
  EXPECT_TRUE(third.fText3 == TXString("third"));
  EXPECT_TRUE(third.fText2.IsEmpty());
  CJDMenuItemValue second(TXString("t"), int64_t(8), TXString("second"));
  EXPECT_TRUE(second.fText2 == TXString("second"));
  EXPECT_EQ(second.fData, 8);
  EXPECT_EQ(second.fMarker, 0);
  CJDMenuItemValue marker(true);
  EXPECT_EQ(marker.fMarker, 1);
  EXPECT_TRUE(marker.fText.IsEmpty());

  // Distinct numbers in each nested change, so that swapped colors or a swapped pattern would
  // show.
  CJDPatternWithColorValueChange pc(CJDColorValueChange(1, 2), CJDColorValueChange(3, 4), CJDPatternValueChange(-5, 1));
  EXPECT_EQ(pc.fFirstColor.fSecondColor, 2);
  EXPECT_EQ(pc.fSecondColor.fFirstColor, 3);
  EXPECT_EQ(pc.fPattern.fPattern, -5);
  EXPECT_EQ(pc.fPattern.fFlag, 1);

  CJDClassAndLayerPulldownItemValue none;
  // The default of fValue is -999 here, not 0 as for the other defaults checked in this test.
  EXPECT_EQ(none.fValue, -999);
  CJDClassAndLayerPulldownItemValue named(TXString("Walls"), true, TXString("x"), 12);
  EXPECT_EQ(named.fValue, 12);
  EXPECT_EQ(named.fFlag, 1);
  EXPECT_EQ(named.fFlag2, 0);
  EXPECT_EQ(CJDRangedValueChange().fSecondBound, 0);
  EXPECT_EQ(CJDLineWeightValueChange(14, 1).fWeight, 14);
}

TEST(DataContainers, CollectionIndexesPastTheEndChangeNothing) {
  CJDMenuItemCollection items;
  ASSERT_TRUE(items.AddItem(Item("a")));
  ASSERT_TRUE(items.AddItem(Item("b")));
  ASSERT_TRUE(items.AddItem(Item("c")));
  // Three items occupy indexes 0 to 2, so 3, the count itself, is the first index outside: a null
  // pointer from GetItem, false from RemoveItem.
  EXPECT_EQ(items.GetItem(3), nullptr);
  EXPECT_FALSE(items.RemoveItem(3));
  EXPECT_EQ(items.GetCount(), 3u);
  EXPECT_TRUE(items.RemoveItem(1));
  ASSERT_EQ(items.GetCount(), 2u);
  EXPECT_TRUE(items.GetItem(0)->fText == TXString("a"));
  // Removing index 1 closes the gap: "c" moves from 2 to 1, so an index kept from before the
  // removal may name another item.
  EXPECT_TRUE(items.GetItem(1)->fText == TXString("c"));
  items.Clear();
  EXPECT_EQ(items.GetCount(), 0u);
}

TEST(DataContainers, AddingAnItemStoresADeepCopy) {
  CJDMenuItemValue parent = Item("parent");
  CJDMenuItemCollection sub;
  sub.AddItem(Item("child"));
  parent.SetSubItems(sub);
  CJDMenuItemCollection items;
  items.AddItem(parent);
  // Both edits come after the item was added. A shared sub-collection would show the text
  // "changed" and a count of 2 in the stored item.
  parent.fSubItems.GetItem(0)->fText = "changed";
  parent.fSubItems.AddItem(Item("another"));
  const CJDMenuItemValue* stored = items.GetItem(0);
  ASSERT_EQ(stored->fSubItems.GetCount(), 1u);
  EXPECT_TRUE(stored->fSubItems.GetItem(0)->fText == TXString("child"));
  EXPECT_NE(stored->fSubItems.GetItem(0), sub.GetItem(0));
}

TEST(DataContainers, CopiesHoldNewItemObjects) {
  CJDMenuItemCollection items;
  items.AddItem(Item("a", 1));
  items.AddItem(Item("b", 2));
  CJDMenuItemCollection copy(items);
  ASSERT_EQ(copy.GetCount(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NE(copy.GetItem(i), items.GetItem(i));
    EXPECT_TRUE(*copy.GetItem(i) == *items.GetItem(i));
  }
  EXPECT_FALSE(copy == items);  // the same content, other objects
  EXPECT_TRUE(CJDMenuItemCollection() == CJDMenuItemCollection());
  CJDMenuItemCollection assigned;
  // An item already in the target must go: appending instead of replacing would give 3 items, with
  // "old" first.
  assigned.AddItem(Item("old"));
  assigned = items;
  EXPECT_EQ(assigned.GetCount(), 2u);
  EXPECT_TRUE(assigned.GetItem(0)->fText == TXString("a"));
}

TEST(DataContainers, SelfAssignmentKeepsTheItems) {
  CJDMenuItemCollection items;
  items.AddItem(Item("a"));
  CJDMenuItemCollection& same = items;
  // The operator gets the same object on both sides. If it cleared its own items before copying,
  // there would be nothing left to copy.
  items = same;
  ASSERT_EQ(items.GetCount(), 1u);
  EXPECT_TRUE(items.GetItem(0)->fText == TXString("a"));
  CJDMenuItemValue parent = Item("parent");
  parent.fSubItems.AddItem(Item("child"));
  parent.fStates.insert(7);
  CJDMenuItemValue& alias = parent;
  parent = alias;
  EXPECT_EQ(parent.fSubItems.GetCount(), 1u);
  EXPECT_EQ(parent.fStates.count(7), 1u);
}

TEST(DataContainers, ItemComparison) {
  CJDMenuItemValue marker(true);
  CJDMenuItemValue otherMarker(true);
  // For two markers the text and data do not count, so these differences must leave them equal.
  otherMarker.fText = "whatever";
  otherMarker.fData = 99;
  CJDMenuItemValue plain = Item("Door", 3);
  CJDMenuItemValue upper = Item("DOOR", 3);
  CJDMenuItemValue disabled = Item("Door", 3);
  disabled.SetEnabled(false);
  CJDMenuItemValue checked = Item("Door", 3);
  checked.SetChecked(true);
  CJDMenuItemValue otherCode = Item("Door", 3);
  otherCode.fStates.insert(5);
  CJDMenuItemValue otherData = Item("Door", 4);
  CJDMenuItemValue withSub = Item("Door", 3);
  withSub.fSubItems.AddItem(Item("x"));
  CJDMenuItemValue nan = Item("Door", 3);
  // NaN is unequal to itself, so an item holding it does not even equal itself. This also shows
  // that the comparison takes no shortcut when both sides are one object.
  nan.fRealValue = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    // References keep the very objects built above; copying withSub into the table would give it
    // new sub-item objects.
    const CJDMenuItemValue& a;
    const CJDMenuItemValue& b;
    bool equal;
  };
  const Case cases[] = {
      {"markers with the same flag", marker, otherMarker, true},
      {"marker and plain item", marker, plain, false},
      {"plain item and marker", plain, marker, false},
      {"texts differing in case", plain, upper, true},
      {"disabled state", plain, disabled, false},
      {"checked state", plain, checked, false},
      {"another state code", plain, otherCode, false},
      {"other data", plain, otherData, false},
      {"sub-items", plain, withSub, false},
      {"NaN real value", nan, nan, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.equal);
  }
  EXPECT_TRUE(plain.IsEnabled());
  EXPECT_FALSE(disabled.IsEnabled());
  // Enabling again must remove what disabling left in the item, or it would still differ from
  // plain.
  disabled.SetEnabled(true);
  EXPECT_TRUE(disabled == plain);
  EXPECT_TRUE(checked.IsChecked());
  checked.SetChecked(false);
  EXPECT_TRUE(checked == plain);
  // An item with sub-items equals nothing but itself: its sub-items are
  // compared as objects.
  CJDMenuItemValue copied(withSub);
  EXPECT_FALSE(copied == withSub);
  EXPECT_TRUE(withSub == withSub);
}

// Counts without deleting itself, so it can live on the stack and be read after its last release.
// It starts at 1 for the reference that holder has.
class Counted : public IYDUnknown {
 public:
  uint32_t AddRef() override { return uint32_t(++count); }
  uint32_t Release() override { return uint32_t(--count); }
  int count = 1;
};

TEST(DataContainers, PulldownCollectionTakesOverTheReference) {
  Counted list;
  IYDUnknown* holder = &list;
  {
    // The constructor nulls the caller's pointer and takes over its reference without adding one,
    // so the count stays 1. The destructor gives it back, hence 0 after the block; an extra AddRef
    // would leave 1.
    CJDClassAndLayerPulldownCollection collection(holder);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(collection.fHostList, &list);
    EXPECT_EQ(list.count, 1);
  }
  EXPECT_EQ(list.count, 0);
  IYDUnknown* empty = nullptr;
  // A null pointer is accepted, and this collection is destroyed with no list to release.
  CJDClassAndLayerPulldownCollection none(empty);
  EXPECT_EQ(none.fHostList, nullptr);
}

}  // namespace
