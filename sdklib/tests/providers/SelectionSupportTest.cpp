// The multi-object edit record: filling from the first object, comparing,
// bit groups and applying only what changed.
#include "ProvidersFixture.h"
#include "ydfc/tools/SelectionSupport.h"

using namespace YDFC::YDObjects;
using YDFC::Tools::YDSelectionSupport;

namespace {

// Exercises the record that edits several parametric objects at once. InitFromObject takes names
// and texts from the first object, CompareObject marks where further objects differ, SetValue and
// SetChanged note an edit, and ApplyToObject writes it to the others. Integer parameters can also
// be split into bit groups by masks, each group with its own same and changed state. The record
// has to be filled before comparing.
class SelectionTest : public ProvidersTest {};

TEST_F(SelectionTest, FillsFromTheFirstObjectAndComparesIgnoringCase) {
  KDObjectHandle a = Bench(), b = Bench(), c = Bench();
  YDParametricObj(b).SetParamTextValue(TXString("Finish"), TXString("OAK"));
  YDParametricObj(c).SetParamReal(TXString("Length"), 900);
  YDSelectionSupport sel;
  EXPECT_FALSE(sel.InitFromObject(Line()));
  EXPECT_EQ(sel.GetObject(), nullptr);
  ASSERT_TRUE(sel.InitFromObject(a));
  EXPECT_EQ(sel.GetObject(), a);
  // The six parameters of the Bench kind.
  EXPECT_EQ(sel.GetCount(), 6u);
  TXString v;
  EXPECT_TRUE(sel.GetValue(TXString("length"), v));
  EXPECT_EQ(v, TXString("1800"));
  EXPECT_FALSE(sel.CompareObject(a));       // the first object itself
  EXPECT_FALSE(sel.CompareObject(Line()));  // not parametric
  // True means the object was compared, not that it is equal; the differences are read through
  // GetSame.
  EXPECT_TRUE(sel.CompareObject(b));
  bool same = false;
  EXPECT_TRUE(sel.GetSame(TXString("Finish"), same));
  EXPECT_TRUE(same);  // differs only in case
  EXPECT_TRUE(sel.CompareObject(c));
  EXPECT_TRUE(sel.GetSame(TXString("Length"), same));
  EXPECT_FALSE(same);
  EXPECT_FALSE(sel.GetSame(TXString("Nothing"), same));
  // A missing entry returns false but still sets the flag to true, overwriting the false left by
  // the check before.
  EXPECT_TRUE(same);  // preset
  sel.Clear();
  EXPECT_FALSE(sel.CompareObject(b));  // empty record
  // Clear drops the entries but keeps the first object.
  EXPECT_EQ(sel.GetObject(), a);
}

TEST_F(SelectionTest, ApplyWritesOnlyChangedTextsAndNeverTheFirstObject) {
  KDObjectHandle a = Bench(), b = Bench();
  YDParametricObj(b).SetParamReal(TXString("Length"), 700);
  YDSelectionSupport sel;
  ASSERT_TRUE(sel.InitFromObject(a));
  // The Length of b differs, yet a difference alone is not an edit.
  EXPECT_FALSE(sel.ApplyToObject(b));  // nothing changed
  sel.SetValue(TXString("Finish"), TXString("Ash"));
  // Setting a text and marking it changed are separate steps, and apply goes by the mark.
  sel.SetChanged(TXString("Finish"), true);
  EXPECT_TRUE(sel.IsChanged(TXString("Finish")));
  EXPECT_FALSE(sel.ApplyToObject(a));
  EXPECT_EQ(YDParametricObj(a).GetParamTextValue(TXString("Finish")), TXString("Oak"));
  EXPECT_TRUE(sel.ApplyToObject(b));
  YDParametricObj pb(b);
  EXPECT_EQ(pb.GetParamTextValue(TXString("Finish")), TXString("Ash"));
  EXPECT_DOUBLE_EQ(pb.GetParamReal(TXString("Length")), 700);  // unchanged keeps its own value
  // Refreshing takes the other object's values as the record's.
  EXPECT_TRUE(sel.RefreshFromObject(b));
  TXString v;
  sel.GetValue(TXString("Length"), v);
  EXPECT_EQ(v, TXString("700"));
}

TEST_F(SelectionTest, BitGroupsAgreePerMask) {
  KDObjectHandle a = Bench(), b = Bench();
  YDParametricObj(a).SetParamLong(TXString("Options"), 2);  // reference bits
  YDParametricObj(b).SetParamLong(TXString("Options"), 4 | 0);  // bit 1 agrees, group 6 differs
  YDSelectionSupport sel;
  ASSERT_TRUE(sel.InitFromObject(a));
  EXPECT_FALSE(sel.SetBitMasks(a, TXString(), {1, 6}));
  EXPECT_FALSE(sel.SetBitMasks(a, TXString("Nothing"), {1, 6}));
  ASSERT_TRUE(sel.SetBitMasks(a, TXString("Options"), {1, 6}));
  // The values are 2 and 4. Under mask 1 both give 0 and agree; under mask 6 they give 2 and 4 and
  // differ.
  ASSERT_TRUE(sel.CompareObject(b));
  bool same = false;
  sel.GetSame(TXString("Options"), same, 1);
  EXPECT_TRUE(same);
  sel.GetSame(TXString("Options"), same, 6);
  EXPECT_FALSE(same);
  sel.SetSameBits(TXString("Options"), true, 6);
  sel.GetSame(TXString("Options"), same, 6);
  EXPECT_TRUE(same);
}

TEST_F(SelectionTest, ApplyingChangedBitGroups) {
  struct Case {
    uint32_t mask;
    uint32_t reference;
    int32_t target;
    int32_t expected;
  };
  // Changed bits 2 throughout; a mask sharing a bit with the reference is set whole.
  for (const Case& c : {Case{2, 2, 5, 7}, Case{6, 2, 5, 7}, Case{6, 0, 7, 1}, Case{1, 2, 5, 5}}) {
    SCOPED_TRACE(c.mask);
    KDObjectHandle a = Bench(), b = Bench();
    YDParametricObj(a).SetParamLong(TXString("Options"), int32_t(c.reference));
    YDParametricObj(b).SetParamLong(TXString("Options"), c.target);
    YDSelectionSupport sel;
    ASSERT_TRUE(sel.InitFromObject(a));
    sel.SetBitMasks(a, TXString("Options"), {c.mask});
    sel.SetChanged(TXString("Options"), true, 2);
    bool changed = false;
    sel.GetChanged(TXString("Options"), changed, 2);
    EXPECT_TRUE(changed);
    // The bits are written all the same, as the next check shows, so false here does not mean that
    // b was left alone.
    EXPECT_FALSE(sel.ApplyToObject(b));  // bit groups are not texts
    EXPECT_EQ(YDParametricObj(b).GetParamLong(TXString("Options")), c.expected);
  }
}

// An entry given bits but no masks is applied as a text.
TEST_F(SelectionTest, BitsWithoutMasksApplyAsAText) {
  KDObjectHandle a = Bench(), b = Bench();
  YDParametricObj(a).SetParamLong(TXString("Options"), 2);
  YDParametricObj(b).SetParamLong(TXString("Options"), 5);
  YDSelectionSupport sel;
  ASSERT_TRUE(sel.InitFromObject(a));
  // An empty mask list is accepted and still returns true.
  ASSERT_TRUE(sel.SetBitMasks(a, TXString("Options"), {}));
  sel.SetValue(TXString("Options"), TXString("9"));
  sel.SetChanged(TXString("Options"), true);
  EXPECT_TRUE(sel.ApplyToObject(b));
  EXPECT_EQ(YDParametricObj(b).GetParamLong(TXString("Options")), 9);
}

TEST_F(SelectionTest, EntryEditing) {
  YDSelectionSupport sel;
  sel.AddValue(TXString("Width"), TXString("10"));
  // The same entry, since names ignore case. Its different text only turns the same flag off.
  sel.AddValue(TXString("width"), TXString("12"));
  TXString v;
  EXPECT_TRUE(sel.GetValue(TXString("Width"), v));
  EXPECT_EQ(v, TXString("10"));  // the first text stays
  bool same = true;
  EXPECT_TRUE(sel.GetSame(TXString("Width"), same));
  EXPECT_FALSE(same);
  sel.AddValue(TXString("Count"), int32_t(-3));
  sel.AddValue(TXString("Ratio"), 0.5);
  sel.GetValue(TXString("Count"), v);
  EXPECT_EQ(v, TXString("-3"));
  sel.GetValue(TXString("Ratio"), v);
  // Reals added directly are written with five decimals.
  EXPECT_EQ(v, TXString("0.50000"));
  EXPECT_TRUE(sel.AddEntry(TXString("Depth"), TXString("4"), false, true));
  // The entry exists already, so this is refused and the changed mark from the first call stays.
  EXPECT_FALSE(sel.AddEntry(TXString("DEPTH"), TXString("5"), true, false));
  EXPECT_TRUE(sel.IsChanged(TXString("Depth")));
  // SetSame creates a missing entry, while SetValue below returns true without creating one.
  sel.SetSame(TXString("Height"), false);
  EXPECT_TRUE(sel.HasEntry(TXString("Height")));
  EXPECT_FALSE(sel.HasEntry(TXString()));
  EXPECT_TRUE(sel.SetValue(TXString("Missing"), TXString("x")));
  EXPECT_FALSE(sel.HasEntry(TXString("Missing")));
  // An empty name fails and also empties the text, which held the ratio until now.
  EXPECT_FALSE(sel.GetValue(TXString(), v));
  EXPECT_TRUE(v.IsEmpty());
  // Width, Count, Ratio, Depth and Height.
  EXPECT_EQ(sel.GetCount(), 5u);
}

}  // namespace
