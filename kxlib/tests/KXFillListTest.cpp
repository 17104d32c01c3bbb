// The fill list of the attribute dialogs: the document's fills sorted by
// kind and name, the kinds the pattern allows, the ranges and the pop-up
// positions, and deleting only the fills the list imported.
#include <string>
#include <vector>

#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxfilllist.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpsarray.h"
#include "ydhost/Document.h"
#include "ydhost/LibraryFiles.h"

namespace kxtest {
namespace {

class KXFillListTest : public KXTest {
 protected:
  // The fills of a library file in each kind's library folder; "Used" is
  // also a resource of the document, so only the document's entry is kept.
  // Each host list holds the document's resources, a "-", then the
  // library's: the "-" is a library entry of its kind too.
  void SetUp() override {
    struct Kind {
      int16_t type;
      int32_t folder;
      std::vector<const char16_t*> names;
    } kinds[] = {{66, 105, {u"Hatch 10", u"Hatch 9", u"Brick", u"Used"}},
                 {120, 103, {u"Sky", u"Dawn"}},
                 {108, 163, {u"Tile A"}}};
    for (const Kind& k : kinds) {
      ydhost::Document library;
      for (const char16_t* n : k.names) library.NewResource(k.type, n);
      fs::create_directories(Standard(k.folder, false));
      std::string error;
      ASSERT_TRUE(ydhost::WriteLibraryFile(Standard(k.folder, false) / "Fills.ydl", library, error)) << error;
    }
    host.Doc().NewResource(66, u"Used");
  }
  static std::vector<std::string> Names(ak_fill_array& a) {
    std::vector<std::string> out;
    for (int i = 0; i < a.size(); ++i) out.push_back(std::to_string(a.item_at(i)->kind) + " " + Utf8(a.item_at(i)->name));
    return out;
  }
};

// An array that was never built frees no list when it goes.
TEST_F(KXFillListTest, AnArrayNeverBuiltFreesNoList) {
  const size_t before = host.Violations().size();
  {
    ak_fill_array never(0, 0, 0);
    for (int32_t id : never.lists) EXPECT_EQ(id, -9876);
  }
  EXPECT_EQ(host.Violations().size(), before);
}

// Before any build every range is 0..0: fill 0 maps onto the first pop-up
// row after the leading one.
TEST_F(KXFillListTest, ANewArrayStartsWithZeroRanges) {
  ak_fill_array fresh(3, 2, 1);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(fresh.counts[s], 0);
    EXPECT_EQ(fresh.first[s], 0);
    EXPECT_EQ(fresh.last[s], 0);
  }
  EXPECT_EQ(fresh.imported, nullptr);
  EXPECT_FALSE(fresh.symbol_mode);
  EXPECT_EQ(fresh.grow_step(), 100u);
  musterkram14 pattern;
  pattern.flags = musterkram14::kHatchAllowed;
  EXPECT_EQ(fresh.fill_to_menu_index(0, &pattern), 1);
  EXPECT_EQ(fresh.fill_to_menu_index(1, &pattern), -9875);
}

// A build that finds no fills leaves no look-up index of the entries before.
TEST_F(KXFillListTest, ABuildWithNoFillsKeepsNoLookUpIndex) {
  ak_fill_array fills(0, 0, 0);
  fills.build(gHostCallBack, nullptr);
  ASSERT_GT(fills.size(), 0);
  ASSERT_TRUE(fills.build_name_index());
  musterkram14 pattern;
  pattern.flags = musterkram14::kTileForbidden;
  fills.build(gHostCallBack, &pattern);
  EXPECT_EQ(fills.size(), 0);
  EXPECT_FALSE(fills.name_index_built());
}

// init starts over with a fresh, empty names list: what was imported before
// is no longer the list's to delete.
TEST_F(KXFillListTest, InitStartsAnEmptyNamesListAndKeepsEarlierImports) {
  ak_fill_array fills(0, 0, 0);
  fills.symbol_mode = true;
  fills.init(0, 0, 0);
  EXPECT_FALSE(fills.symbol_mode);
  ASSERT_NE(fills.imported, nullptr);
  fills.build(gHostCallBack, nullptr);
  ASSERT_EQ(Utf8(fills.item_at(7)->name), "Sky");
  fills.make_available(gHostCallBack, *fills.item_at(7));
  ASSERT_EQ(fills.imported->size(), 1);
  fills.init(1, 2, 3);
  ASSERT_NE(fills.imported, nullptr);
  EXPECT_EQ(fills.imported->size(), 0);
  EXPECT_EQ(fills.size(), 0);
  EXPECT_EQ(fills.first[ak_fill_array::kHatchSlot], -1);
  for (int32_t id : fills.lists) EXPECT_EQ(id, -9876);
  fills.delete_imported(gHostCallBack);
  EXPECT_NE(gSDK->GetNamedObject(TXString("Sky")), nullptr);
}

// A kind a build finds none of has no range, whatever range a build before
// it left: a tile and no fill answer no position.
TEST_F(KXFillListTest, AKindTheBuildLacksHasNoRangeWhateverAnEarlierBuildLeft) {
  ak_fill_array fills(0, 0, 0);
  musterkram14 pattern;
  pattern.flags = musterkram14::kHatchAllowed | musterkram14::kGradientAllowed;
  fills.build(gHostCallBack, &pattern);
  ASSERT_EQ(fills.last[ak_fill_array::kHatchSlot], 4);
  EXPECT_EQ(fills.fill_to_menu_index(0, &pattern), 1);
  EXPECT_EQ(fills.fill_to_menu_index(9, &pattern), -9875);  // the tile
  pattern.flags = 0;  // tiles only
  fills.build(gHostCallBack, &pattern);
  ASSERT_EQ(Names(fills), (std::vector<std::string>{"5 -", "5 Tile A"}));
  ASSERT_EQ(fills.first[ak_fill_array::kHatchSlot], -1);
  EXPECT_EQ(fills.last[ak_fill_array::kHatchSlot], 4);  // kept by the reset
  EXPECT_EQ(fills.fill_to_menu_index(0, &pattern), -9875);
  EXPECT_EQ(fills.fill_to_menu_index(-1, &pattern), -9875);
  pattern.flags = musterkram14::kClassPossible;
  EXPECT_EQ(fills.fill_to_menu_index(0, &pattern), -9874);
}

TEST_F(KXFillListTest, FillsSortByKindThenNameWithTheRangesOfEachKind) {
  ak_fill_array fills(0, 0, 0);
  fills.build(gHostCallBack, nullptr);
  // The document's "Used" is in the document (status 1); the "-" entries
  // and the library's fills are not.
  EXPECT_EQ(Names(fills), (std::vector<std::string>{"1 -", "1 Brick", "1 Hatch 9", "1 Hatch 10", "1 Used", "3 -",
                                                    "3 Dawn", "3 Sky", "2 -", "5 -", "5 Tile A"}));
  EXPECT_EQ(fills.first[ak_fill_array::kHatchSlot], 0);
  EXPECT_EQ(fills.last[ak_fill_array::kHatchSlot], 4);
  EXPECT_EQ(fills.first[ak_fill_array::kGradientSlot], 5);
  EXPECT_EQ(fills.last[ak_fill_array::kGradientSlot], 7);
  EXPECT_EQ(fills.first[ak_fill_array::kImageSlot], 8);
  EXPECT_EQ(fills.last[ak_fill_array::kImageSlot], 8);
  EXPECT_EQ(fills.first[ak_fill_array::kTileSlot], 9);
  EXPECT_EQ(fills.item_at(1)->status, 0);
  EXPECT_GT(fills.item_at(1)->position, 0);
  EXPECT_EQ(fills.item_at(4)->status, 1);
  EXPECT_EQ(fills.item_at(4)->position, 1);
  const int32_t firstHatches = fills.lists[ak_fill_array::kHatchList];
  ASSERT_NE(firstHatches, -9876);

  // Positions: one heading before the hatches and one before the gradients.
  musterkram14 pattern;
  pattern.flags = musterkram14::kHatchAllowed | musterkram14::kGradientAllowed | musterkram14::kTileForbidden;
  fills.build(gHostCallBack, &pattern);
  // A new build starts new lists; the earlier ones are left to the end.
  EXPECT_NE(fills.lists[ak_fill_array::kHatchList], firstHatches);
  EXPECT_GT(gSDK->GetResourceListCount(firstHatches), 0);
  EXPECT_EQ(Names(fills), (std::vector<std::string>{"1 -", "1 Brick", "1 Hatch 9", "1 Hatch 10", "1 Used", "3 -",
                                                    "3 Dawn", "3 Sky"}));
  EXPECT_EQ(fills.menu_to_fill_index(2, &pattern), 0);
  EXPECT_EQ(fills.menu_to_fill_index(6, &pattern), 4);
  EXPECT_EQ(fills.menu_to_fill_index(8, &pattern), 5);  // after the gradients' heading
  EXPECT_EQ(fills.menu_to_fill_index(1, &pattern), -9876);
  EXPECT_EQ(fills.menu_to_fill_index(99, &pattern), -9876);
  EXPECT_EQ(fills.menu_to_fill_index(2, nullptr), 0);
  EXPECT_EQ(fills.fill_to_menu_index(5, &pattern), 6);
  EXPECT_EQ(fills.fill_to_menu_index(8, &pattern), -9875);
  pattern.flags |= musterkram14::kClassPossible;
  EXPECT_EQ(fills.menu_to_fill_index(2, &pattern), -9876);
  EXPECT_EQ(fills.menu_to_fill_index(3, &pattern), 0);
  EXPECT_EQ(fills.fill_to_menu_index(5, &pattern), 7);
  EXPECT_EQ(fills.fill_to_menu_index(8, &pattern), -9874);

  // Nothing allowed but tiles forbidden: an empty list.
  pattern.flags = musterkram14::kTileForbidden;
  fills.build(gHostCallBack, &pattern);
  EXPECT_EQ(fills.size(), 0);
}

TEST_F(KXFillListTest, AFillKindSortsBeforeASymbolWhateverTheNames) {
  ak_fill_array fills(0, 0, 0);
  ak_fill tile, symbol, hatch, other;
  tile.kind = kAkTile, tile.name = TXString("Zebra");
  symbol.kind = kAkSymbol, symbol.name = TXString("Alpha");
  hatch.kind = kAkHatch, hatch.name = TXString("Zebra");
  other.kind = 7, other.name = TXString("Beta");
  EXPECT_LT(fills.compare(&tile, &symbol), 0);
  EXPECT_GT(fills.compare(&symbol, &tile), 0);
  EXPECT_LT(fills.compare(&hatch, &symbol), 0);
  // Two kinds that are not fills go by their names.
  EXPECT_LT(fills.compare(&symbol, &other), 0);
  EXPECT_GT(fills.compare(&other, &symbol), 0);
}

TEST_F(KXFillListTest, OnlyTheFillsTheListImportedAreDeletedAgain) {
  ak_fill_array fills(0, 0, 0);
  fills.build(gHostCallBack, nullptr);
  ASSERT_EQ(Utf8(fills.item_at(7)->name), "Sky");
  fills.make_available(gHostCallBack, *fills.item_at(7));
  KDObjectHandle sky = gSDK->GetNamedObject(TXString("Sky"));
  ASSERT_NE(sky, nullptr);
  EXPECT_TRUE(kx_is_imported_resource(gHostCallBack, sky));
  EXPECT_EQ(fills.imported->size(), 1);
  // A second call imports nothing more: the document knows the name now.
  fills.make_available(gHostCallBack, *fills.item_at(7));
  EXPECT_EQ(fills.imported->size(), 1);
  // A listed name whose object the document had before stays.
  KDObjectHandle used = gSDK->GetNamedObject(TXString("Used"));
  ASSERT_NE(used, nullptr);
  fills.imported->set_name(fills.imported->size(), TXString("Used"));
  fills.delete_imported(gHostCallBack);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Sky")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Used")), used);
}

}  // namespace
}  // namespace kxtest
