// The custom-defaults categories: the document's entry only with other
// designs of the kind, the custom defaults only once some are saved, each
// category's folder, and the chosen category kept by its text.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CustomDefaultsCategories.h"
#include "CustomDefaultsPane.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/Files.h"

using namespace Shelving;

namespace {

struct AnyFirstMember : ICustomDefaultsFilter {
  bool Accepts(KDObjectHandle first) const override { return first != nullptr; }
};

// Only the pull-down's selection is watched.
struct SelectionView : ICustomDefaultsView {
  void SelectCategory(int32_t index) override { selected.push_back(index); }
  int32_t SetCategories(const TXStringArray& texts) override { return int32_t(texts.GetSize()); }
  void EnableCategories(bool) override {}
  bool SelectItem(int32_t) override { return true; }
  void SetItemList(int32_t) override {}
  void EnableItems(bool) override {}
  void EnableSaveButton(bool) override {}
  void ShowSaveButton(bool) override {}
  void EnableLabel(bool) override {}
  void SetLabelText(const TXString&) override {}
  std::vector<int32_t> selected;
};

class CustomDefaultsCategoriesTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    document.SetFilter(&filter);
    custom.SetFilter(&filter);
    custom.SetPaths(&paths);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(ydhost::StandardFolder(host(), 14, false, u"SHELF/CUSTOM DEFAULTS"), ec);
    ShelvingTest::TearDown();
  }
  void SaveCustomDefault() {
    const auto folder = ydhost::StandardFolder(host(), 14, false, u"SHELF/CUSTOM DEFAULTS/SHELF");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "defaults.txt") << "16\tTall Oak\n";
    custom.RebuildFromFolder(paths.FolderPath());
  }
  void NewDesign(const char* name) {
    KDObjectHandle definition = gSDK->CreateSymbolDefinition(TXString(name));
    NewObjectOfType(11, definition);
  }
  std::string Texts(const TXString& parked) {
    TXStringArray texts;
    ShelfCustomDefaultsCategoriesLoader(custom, document, parked).Fill(texts);
    std::string s;
    for (const TXString& t : texts) s += (s.empty() ? "" : "|") + t.GetStdString();
    return s;
  }
  AnyFirstMember filter;
  ShelfCustomDefaultsPaths paths;
  YDCustomDefaultsResourceList document, custom;
};

TEST_F(CustomDefaultsCategoriesTest, TheDocumentAndCustomEntriesAppearOnlyWithDesignsToShow) {
  NewDesign("Parked");
  EXPECT_EQ(Texts(TXString("Parked")), "Current Shelf|-|Yardlow Defaults");
  NewDesign("Other Shelf");
  EXPECT_EQ(Texts(TXString("Parked")), "Current Shelf|Current Document|-|Yardlow Defaults");
  SaveCustomDefault();
  EXPECT_EQ(Texts(TXString("Parked")), "Current Shelf|Current Document|-|Custom Defaults|Yardlow Defaults");
  // The check releases the document list again.
  EXPECT_EQ(document.GetListId(), -1);
}

TEST_F(CustomDefaultsCategoriesTest, EachCategoryListsItsFolder) {
  struct Case {
    int32_t category;
    bool document, custom;
    const char* folder;
  } cases[] = {
      {0, true, true, ""},
      {1, true, true, ""},
      {2, true, true, ""},
      {3, true, true, "CUSTOM DEFAULTS\\SHELF"},
      {4, true, true, "DEFAULTS\\SHELF"},
      {5, true, true, ""},
      {2, false, true, "CUSTOM DEFAULTS\\SHELF"},
      {3, false, true, "DEFAULTS\\SHELF"},
      {2, false, false, "DEFAULTS\\SHELF"},
      {3, false, false, ""},
      {3, true, false, "DEFAULTS\\SHELF"},
      // The shipped defaults keep their place when the custom ones are not
      // listed.
      {4, true, false, "DEFAULTS\\SHELF"},
      {-1, true, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CategoryFolder(c.category, c.document, c.custom, paths).GetStdString(), c.folder)
        << c.category << " " << c.document << c.custom;
}

TEST_F(CustomDefaultsCategoriesTest, TheChosenCategoryIsKeptByItsText) {
  NewDesign("Parked");
  using Preserver = SelectedCategoryPreserverWithModelAndView<ShelfCustomDefaultsCategoriesLoader>;
  SelectedCustomDefault selection;
  SelectionView view;
  selection.category = 2;  // "Yardlow Defaults"
  {
    Preserver preserver(custom, document, TXString("Parked"), &selection, &view);
    SaveCustomDefault();
    EXPECT_EQ(selection.category, 2);  // not before the preserver goes
    EXPECT_TRUE(view.selected.empty());
  }
  EXPECT_EQ(selection.category, 3);
  EXPECT_EQ(view.selected, std::vector<int32_t>{3});
  // A category that is no longer offered leaves -1 in the record and the view.
  selection.category = 9;
  { Preserver preserver(custom, document, TXString("Parked"), &selection, &view); }
  EXPECT_EQ(selection.category, -1);
  EXPECT_EQ(view.selected, (std::vector<int32_t>{3, -1}));
  // The texts are compared as they are: "Current Shelf" is kept at 0.
  selection.category = 0;
  {
    Preserver preserver(custom, document, TXString("Parked"), &selection, &view);
    EXPECT_EQ(preserver.GetCategories().GetSize(), 4u);
  }
  EXPECT_EQ(selection.category, 0);
  // A category whose text is empty (its entry missing from the table) is
  // found again by that empty text.
  struct WithAnEmptyEntry : Preserver {
    using Preserver::Preserver;
    TXStringArray GetCategories() override { return TXStringArray{TXString("A"), TXString(), TXString("B")}; }
  };
  WithAnEmptyEntry preserver(custom, document, TXString("Parked"), &selection, &view);
  preserver.Remember(1);
  EXPECT_EQ(preserver.Restore(), 1);
}

}  // namespace
