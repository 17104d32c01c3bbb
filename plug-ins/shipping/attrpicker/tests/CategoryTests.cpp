// The category table (defaults, byte <-> bit <-> key through the record,
// the preferences and a set file) and the optional values.
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>

#include "ModuleLink.h"
#include "AttrpickerTestHost.h"
#include "Categories.h"
#include "EyedropperState.h"
#include "OptionalValues.h"
#include "SettingsSets.h"

using namespace Attrpicker;

namespace {

int BitsSet(const CategorySelection& s) {
  int n = 0;
  for (int w = 0; w < 3; ++w)
    for (int b = 0; b < 16; ++b) n += (s.words[w] >> b) & 1;
  return n;
}

TEST(CategoryTable, DefaultsAreThirtyOnAndThirteenOff) {
  CategorySelection s;
  SetDefaults(s);
  int on = 0, off = 0;
  for (const CategoryRow& r : kCategories) (IsOn(s, r.byte) ? on : off)++;
  EXPECT_EQ(on, 30);
  EXPECT_EQ(off, 13);
  EXPECT_EQ(BitsSet(s), 30);
  // Spot checks of the default column at both ends of each word.
  EXPECT_TRUE(IsOn(s, kFillForeColor));
  EXPECT_TRUE(IsOn(s, kWallSlabRoofThickness));  // word 1 bit 15
  EXPECT_FALSE(IsOn(s, kViewportOtherProperties));  // word 2 bit 15
  EXPECT_FALSE(IsOn(s, kObjectImageEffects));  // word 3 bit 10
  EXPECT_FALSE(IsOn(s, kOtherRecord));
  EXPECT_TRUE(IsOn(s, kOtherClass));
}

TEST(CategoryTable, EveryByteOwnsOneBitAndDistinctKeys) {
  std::set<std::pair<int, int>> bits;
  std::set<std::string> setKeys, preferenceKeys;
  std::set<int> items;
  for (const CategoryRow& r : kCategories) {
    CategoryChecks checks;
    checks.bytes[r.byte] = 1;
    CategorySelection s;
    ApplyChecks(checks, s);
    EXPECT_EQ(BitsSet(s), 1) << r.setKey;
    EXPECT_EQ((s.words[r.word - 1] >> r.bit) & 1, 1) << r.setKey;
    const CategoryChecks back = ChecksOf(s);
    for (int b = 0; b < 51; ++b) EXPECT_EQ(back.bytes[b], b == r.byte ? 1 : 0) << r.setKey << " byte " << b;
    bits.insert({r.word, r.bit});
    setKeys.insert(r.setKey);
    preferenceKeys.insert(r.preferenceKey);
    items.insert(r.item);
  }
  EXPECT_EQ(bits.size(), 43u);
  EXPECT_EQ(setKeys.size(), 43u);
  EXPECT_EQ(preferenceKeys.size(), 43u);
  EXPECT_EQ(items.size(), 43u);
  // Word 3 uses bits 0-10 only.
  for (const auto& [w, b] : bits) EXPECT_TRUE(w < 3 || b <= 10) << w << "." << b;
}

TEST(CategoryTable, GroupBytesAndEvenValuesSetNoBit) {
  CategoryChecks checks;
  for (int g : {0, 5, 9, 13, 21, 25, 34, 40}) checks.bytes[g] = 1;
  CategorySelection s;
  s.words[2] = 0xF800;  // the unused bits of word 3 keep their value
  ApplyChecks(checks, s);
  EXPECT_EQ(s.words[0], 0);
  EXPECT_EQ(s.words[1], 0);
  EXPECT_EQ(s.words[2], 0xF800);
  checks = CategoryChecks{};
  checks.bytes[kFillStyle] = 2;
  checks.bytes[kPenStyle] = 3;
  checks.bytes[kObjectOpacity] = 4;
  ApplyChecks(checks, s);
  EXPECT_FALSE(IsOn(s, kFillStyle));
  EXPECT_TRUE(IsOn(s, kPenStyle));
  EXPECT_FALSE(IsOn(s, kObjectOpacity));
}

TEST(CategoryTable, EnabledWhenAnyBitOrASavedSet) {
  CategorySelection s;
  EXPECT_FALSE(HasEnabledCategory(s));
  s.words[2] = 0x0800;  // an unused bit of word 3 does not count
  EXPECT_FALSE(HasEnabledCategory(s));
  s.setIndex = 2;
  EXPECT_TRUE(HasEnabledCategory(s));
  s = CategorySelection{};
  SetOn(s, kObjectImageEffects, true);
  EXPECT_TRUE(HasEnabledCategory(s));
}

TEST(OptionalValues, MergeKeepsOnlyAgreedValues) {
  Optional<int16_t> a, b;
  a.Set(5);
  MergeOptional(a, b);  // present with absent
  EXPECT_FALSE(a.present || b.present);
  EXPECT_EQ(a.value, 5);  // values never change
  a.Set(5), b.Set(5);
  MergeOptional(a, b);
  EXPECT_TRUE(a.present && b.present);
  a.Set(5), b.Set(6);
  MergeOptional(a, b);
  EXPECT_FALSE(a.present || b.present);
  Optional<TXString> ta, tb;
  ta.Set(TXString("Walls")), tb.Set(TXString("walls"));
  MergeOptional(ta, tb);  // letter case counts
  EXPECT_FALSE(ta.present || tb.present);
  Optional<double> na, nb;
  na.Set(std::numeric_limits<double>::quiet_NaN()), nb.Set(std::numeric_limits<double>::quiet_NaN());
  MergeOptional(na, nb);
  EXPECT_FALSE(na.present || nb.present);
}

TEST(OptionalValues, ToleranceAndRounding) {
  EXPECT_FALSE(DiffersBeyondTolerance(0, 1e-14));
  EXPECT_TRUE(DiffersBeyondTolerance(0, 2e-13));
  EXPECT_TRUE(DiffersBeyondTolerance(1, 1 + 1e-12));
  EXPECT_FALSE(DiffersBeyondTolerance(1e20, 1e20 + 1e6));
  EXPECT_EQ(RoundToNearest(2.5), 3);
  EXPECT_EQ(RoundToNearest(-2.5), -2);
  EXPECT_TRUE(IsOneOf(89, 68, 89));
  EXPECT_FALSE(IsOneOf(86, 68, 89));
  EXPECT_TRUE(IsOneOf(34, 11, 24, 34));
}

// A fresh record: its points unset, its site-model blocks made with their
// sizes in their first 32 bits and nothing else written.
TEST(PickedRecordTest, ConstructionUnsetsPointsAndSizesTheSiteBlocks) {
  const PickedRecord p;
  EXPECT_EQ(p.clickPoint.x, 1e100);
  for (const WorldPt& m : p.fillMapping) {
    EXPECT_EQ(m.x, 1e100);
    EXPECT_EQ(m.y, 1e100);
  }
  const int32_t sizes[] = {80, 80, 1248, 128, 8};
  for (size_t i = 0; i < 5; ++i) {
    ASSERT_EQ(p.siteSettings[i].size(), size_t(sizes[i])) << i;
    int32_t written = 0;
    std::memcpy(&written, p.siteSettings[i].data(), sizeof(written));
    EXPECT_EQ(written, sizes[i]) << i;
  }
  const PickedRecord copy = p;
  EXPECT_EQ(copy.siteSettings[2], p.siteSettings[2]);
}

// A new state reads every category from its preference, defaults where a
// preference is missing, and writes them back the same way.
TEST_F(AttrpickerTest, StateFollowsThePreferences) {
  const TXString category(kPreferenceCategory);
  WritePreferenceFlag(true, category, TXString("RecordCheck"));         // default off
  WritePreferenceFlag(false, category, TXString("FillStyleCheck"));     // default on
  WritePreferenceFlag(true, category, TXString("ObjectImageEffectsCheck"));
  WritePreferenceNumber(2, category, TXString(kSelectedSetIndexKey));
  WritePreferenceNumber(2, TXString(kToolPreferenceCategory), TXString(kModeKey));
  EyedropperState state;
  InitEyedropperState(state);
  EXPECT_TRUE(IsOn(state.current, kOtherRecord));
  EXPECT_FALSE(IsOn(state.current, kFillStyle));
  EXPECT_TRUE(IsOn(state.current, kObjectImageEffects));
  EXPECT_TRUE(IsOn(state.current, kPenStyle));       // missing: default on
  EXPECT_FALSE(IsOn(state.current, kOtherIFCData));  // missing: default off
  EXPECT_EQ(state.current.setIndex, 2);
  EXPECT_EQ(state.putDownAtStart, 1);

  // Every category written from the words reads back the same.
  CategorySelection odd;
  for (size_t i = 0; i < kCategoryCount; i += 2) SetOn(odd, kCategories[i].byte, true);
  WriteCategoryPreferences(odd);
  EyedropperState again;
  InitEyedropperState(again);
  for (int w = 0; w < 3; ++w) EXPECT_EQ(again.current.words[w], odd.words[w]) << "word " << w + 1;
}

}  // namespace
