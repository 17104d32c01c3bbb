// The categorised resource list over the host's document and files: the
// category menu of the document's resource folders, the initial choice,
// header redirection, open documents, favourites, copies and the file action.
#include "ReslistsFixture.h"

namespace reslists {
namespace {

using Names_ = std::vector<std::string>;

// Folders are created in the order A, B, C, with B inside A, so the tests count on menu position 0
// for the document itself, 1 for A, 2 for B and 3 for C. A symbol or folder added here shifts
// these positions and the row counts compared below.
class DocumentFoldersTest : public ResListHostTest {
 protected:
  void SetUp() override {
    // The base fixture has to run first: Symbol and Folder use the host and link below the root
    // object, and both are created there.
    ResListHostTest::SetUp();
    // Root: R1; folder A: A1 and folder B (B1); folder C: C1, C2.
    Symbol("R1");
    a = Folder("A");
    Symbol("A1", a);
    b = Folder("B", a);
    Symbol("B1", b);
    c = Folder("C");
    Symbol("C1", c);
    Symbol("C2", c);
  }
  ydhost::ObjectId a = 0, b = 0, c = 0;
};

TEST_F(DocumentFoldersTest, FoldersBecomeIndentedCategoriesFilteredByTheirMembers) {
  const std::string doc = Title("ResourcePopupCategoryItemCurrentDoc");
  ASSERT_FALSE(doc.empty()) << "the host's string list has the title";
  // The filter made here passes names that do not start with the letter, so nameStarts('C') drops
  // C, C1 and C2 and keeps A, A1, B and B1. An empty name is rejected too, and that test comes
  // first because GetAt(0) needs a character to read.
  auto nameStarts = [](char letter) {
    return [letter](KDObjectHandle h) {
      TXString name;
      gSDK->GetObjectName(h, name);
      return !name.IsEmpty() && name.GetAt(size_t(0)) != char16_t(letter);
    };
  };
  // Both folders are rejected along with A1. B stays in the menu only through B1 and keeps the
  // indentation of its own depth, although its parent A is gone. The document's category stays
  // even though R1 is rejected.
  auto onlyB1 = [](KDObjectHandle h) {
    TXString name;
    gSDK->GetObjectName(h, name);
    return name == "B1";
  };
  struct Case {
    const char* what;
    YDResourceListCategorized::ObjectFilter filter;
    Names_ names;
  } cases[] = {
      {"every folder", {}, {doc, "  A", "    B", "  C"}},
      {"nothing of C", nameStarts('C'), {doc, "  A", "    B"}},
      // A's own symbol and its folder B are rejected, B's symbol is not.
      {"only B1", onlyB1, {doc, "    B"}},
  };
  // Each case gets a fresh list, so no filter carries over from the one before. The filter is set
  // after the category is added because it applies to the definitions already present, and Refresh
  // then builds the menu with it.
  for (const Case& k : cases) {
    YDResourceListCategorized list;
    list.AddCurrentDocumentCategory(16, true);
    list.SetDocumentObjectFilter(k.filter);
    list.Refresh();
    EXPECT_EQ(Names(list), k.names) << k.what;
  }
}

TEST_F(DocumentFoldersTest, EachFolderShowsItsOwnSymbolsAndTheFlatDocumentAll) {
  YDResourceListCategorized list;
  list.AddCurrentDocumentCategory(16, true);
  list.Refresh();
  ASSERT_EQ(list.GetCategoryRefs().size(), 4u);
  // One entry per menu position. A1 is listed under A but B1 is not, so a folder's list does not
  // reach into its sub-folders, and the document's category holds R1, the one symbol outside the
  // folders.
  const Names_ expected[] = {{"R1"}, {"A1"}, {"B1"}, {"C1", "C2"}};
  for (size_t i = 0; i < 4; ++i) {
    list.SelectCategory(list.GetCategoryRefs()[i]);
    ASSERT_EQ(list.GetFlatList().size(), 1u);
    EXPECT_EQ(EntryNames(list.GetFlatList()[0]), expected[i]) << "category " << i;
  }
  // An object filter also thins a folder's list.
  list.SetDocumentObjectFilter([](KDObjectHandle h) {
    TXString name;
    gSDK->GetObjectName(h, name);
    return name != "C2";
  });
  list.Refresh();
  list.SelectCategory(list.GetCategoryRefs()[3]);
  EXPECT_EQ(EntryNames(list.GetFlatList()[0]), Names_{"C1"});

  YDResourceListCategorized flat;
  flat.AddCurrentDocumentCategory(16, false);
  flat.Refresh();
  EXPECT_EQ(flat.GetCategoryNames().GetSize(), 1u);
  ASSERT_EQ(flat.GetFlatList().size(), 1u);
  EXPECT_EQ(EntryNames(flat.GetFlatList()[0]).size(), 5u);
}

TEST_F(DocumentFoldersTest, InitialChoiceFollowsTheCurrentName) {
  YDResourceListCategorized list;
  list.AddCurrentDocumentCategory(16, true);
  // Setting a name only records it. Category and index stay unset until SelectCurrentName looks
  // for the name, and that search ignores case: b1 finds B1, while the current name keeps the
  // spelling given here.
  list.SetCurrentName(TXString("b1"));
  EXPECT_EQ(list.GetSelectedIndex(), -1) << "nothing located yet";
  EXPECT_EQ(list.GetSelectedList().GetListID(), 0) << "the empty list";
  ASSERT_TRUE(list.SelectCurrentName());
  EXPECT_EQ(list.GetSelectedCategory().index, 2u) << "B's definition";
  EXPECT_EQ(list.GetSelectedCategory().position, 2u);
  EXPECT_EQ(list.GetSelectedIndex(), 0);
  EXPECT_EQ(Utf8(list.GetCurrentName()), "b1");

  // A later refresh keeps the choice; InitCurrentName lets it choose again.
  list.SetCurrentName(TXString("C2"));
  list.Refresh();
  // C2 belongs to category 3, but the list was initialised when b1 was located, so the refresh
  // leaves B selected.
  EXPECT_EQ(list.GetSelectedCategory().index, 2u);
  list.InitCurrentName(TXString("R1"), false);
  EXPECT_EQ(Utf8(list.GetCurrentName()), "C2") << "unforced, an initialised list keeps its name";
  // Forcing clears the initialised state, so the next Refresh searches again and finds C2 in
  // folder C, definition 3.
  list.InitCurrentName(TXString("C2"), true);
  EXPECT_FALSE(list.IsInitialised());
  list.Refresh();
  EXPECT_EQ(list.GetSelectedCategory().index, 3u);

  // Back to the first category, showing the default label as name.
  list.ResetToFirstCategory();
  list.Refresh();
  EXPECT_EQ(list.GetSelectedCategory().index, 0u);
  EXPECT_EQ(list.GetSelectedCategory().position, 0u);
}

TEST_F(ResListHostTest, InitialChoiceFallsToDefaultContentAndSkipsItsHeader) {
  std::filesystem::path lib = Content(7, "Library");
  ResourceFile(lib / "01. Windows" / "win.ydres", 16, {"W1"});
  ResourceFile(lib / "02. Doors" / "doors.ydres", 16, {"D1", "D2", "D3"});
  YDResourceListCategorized list;
  list.AddCurrentDocumentCategory(16, false);
  list.AddDefaultContentCategory(16, 7, TXString("Library"), true);
  list.SetCurrentName(TXString("not in the document"));
  list.Refresh();
  // The group holds the title header, the Windows folder, win.ydres, the Doors folder and
  // doors.ydres as indexes 0 to 4. In the menu the document's category takes position 0, so a
  // position here is the index plus one: win.ydres has index 2 and position 3.
  const auto& group = list.GetGroup(YDResourceListCategorized::kDefaultContent);
  ASSERT_EQ(group.size(), 5u);
  EXPECT_FALSE(group[0].selectable) << "the search found two folders";
  EXPECT_EQ(Names(list),
            (Names_{Title("ResourcePopupCategoryItemCurrentDoc"), Title("ResourcePopupCategoryItemDefContent"),
                    "   Windows", "      win.ydres", "   Doors", "      doors.ydres"}));
  // Kind 1 index 0 was chosen. Its header has no selectable definition one
  // level below (the folders are headers too), so it leads to the first
  // file, two levels below.
  EXPECT_EQ(list.GetSelectedCategoryKind(), YDResourceListCategorized::kDefaultContent);
  EXPECT_EQ(list.GetSelectedCategory().index, 2u);
  EXPECT_EQ(list.GetSelectedCategory().position, 3u);
  ASSERT_EQ(list.GetFlatList().size(), 1u);
  EXPECT_EQ(EntryNames(list.GetFlatList()[0]), Names_{"W1"});
  // The menu reference of every header points at what it leads to.
  EXPECT_EQ(list.GetCategoryRefs()[1].index, 2u);
  EXPECT_EQ(list.GetCategoryRefs()[2].index, 2u);
  EXPECT_EQ(list.GetCategoryRefs()[4].index, 4u);
}

TEST_F(ResListHostTest, OpenDocumentsAndFavourites) {
  std::filesystem::path dir = ydhost::Roots(*host).user;
  ResourceFile(dir / "Plan.ydres", 16, {"P1", "P2"});
  ResourceFile(dir / "Site.ydres", 16, {"S1"});
  ResourceFile(dir / "Fav.ydres", 16, {"F1"});
  const std::string openTitle = Title("ResourcePopupCategoryItemOpenFiles");

  struct Case {
    const char* what;
    std::vector<ydhost::OpenDocument> open;
    Names_ names;
  } cases[] = {
      {"the active document alone", {}, {}},
      {"three, one of them active",
       {{dir / "Here.ydres", 1, true}, {dir / "Plan.ydres", 7, false}, {dir / "Site.ydres", -3, false}},
       {openTitle, "   Plan.ydres", "   Site.ydres"}},
  };
  for (const Case& k : cases) {
    // The first case sets nothing and runs with the documents the host starts with; with no other
    // document open, even the header is left out. In the second, Here.ydres is marked active and
    // gets no category, so only the two others are listed.
    if (!k.open.empty()) Popups().SetOpenDocuments(k.open);
    YDResourceListCategorized list;
    list.AddOpenFilesCategory(16);
    list.Refresh();
    EXPECT_EQ(Names(list), k.names) << k.what;
  }
  YDResourceListCategorized list;
  list.AddOpenFilesCategory(16);
  const auto& open = list.GetGroup(YDResourceListCategorized::kOpenFiles);
  ASSERT_EQ(open.size(), 3u);
  EXPECT_FALSE(open[0].selectable);
  // For an open file the index is the reference given with the document, not a place in the group.
  // Site was opened with -3, and its definition at place 2 has to carry -3 unchanged.
  EXPECT_EQ(open[2].index, -3) << "the reference sign-extended";
  list.Refresh();
  list.SelectCategory(list.GetCategoryRefs()[2]);
  ASSERT_EQ(list.GetFlatList().size(), 1u);
  EXPECT_EQ(EntryNames(list.GetFlatList()[0]), Names_{"S1"});

  Popups().favorites = {dir / "Fav.ydres"};
  // The favourites are fetched from the host during this call, so they have to be set before it.
  // The numbers 5 and -6 are handed on to the host's query unchanged.
  list.AddFavoritesCategory(16, 5, -6);
  ASSERT_EQ(Popups().favoriteQueries.size(), 1u);
  EXPECT_EQ(Popups().favoriteQueries[0], (std::pair<int64_t, int64_t>(5, -6)));
  const auto& favorites = list.GetGroup(YDResourceListCategorized::kFavorites);
  ASSERT_EQ(favorites.size(), 2u);
  EXPECT_FALSE(favorites[0].selectable);
  EXPECT_EQ(Utf8(favorites[0].title), Title("ResourcePopupCategoryItemFavorites"));
  EXPECT_EQ(Utf8(favorites[1].title), "Fav.ydres");
  EXPECT_EQ(favorites[1].index, 0);
  list.Refresh();
  // Open files first, then favourites.
  ASSERT_EQ(list.GetCategoryRefs().size(), 5u);
  list.SelectCategory(list.GetCategoryRefs()[4]);
  ASSERT_EQ(list.GetFlatList().size(), 1u);
  EXPECT_EQ(EntryNames(list.GetFlatList()[0]), Names_{"F1"}) << "built for the object type asked for";

  // A copy has neither open files nor favourites.
  list.AddCurrentDocumentCategory(16, false);
  // The document's category was added so that the copy has something to carry over. Without it, a
  // copy that lost every group would look the same as one that drops just open files and
  // favourites.
  YDResourceListCategorized copy(list);
  EXPECT_TRUE(copy.GetGroup(YDResourceListCategorized::kOpenFiles).empty());
  EXPECT_TRUE(copy.GetGroup(YDResourceListCategorized::kFavorites).empty());
  EXPECT_EQ(copy.GetGroup(YDResourceListCategorized::kCurrentDocument).size(), 1u);
  YDResourceListCategorized assigned;
  assigned = list;
  EXPECT_TRUE(assigned.GetGroup(YDResourceListCategorized::kFavorites).empty());
}

TEST_F(ResListHostTest, CallbacksReachOnlyTheDefinitionsPresentAndTheFileAction) {
  YDResourceListCategorized list;
  Symbol("Kept");
  Symbol("Dropped");
  // This filter rejects everything, so it would empty the list if it were kept for categories
  // added later. Both symbols still show, so a filter has to be set once its category is there.
  list.SetDocumentObjectFilter([](KDObjectHandle) { return false; });
  list.AddCurrentDocumentCategory(16, false);
  list.Refresh();
  EXPECT_EQ(EntryNames(list.GetFlatList()[0]).size(), 2u) << "a filter set before the category does nothing";

  int hooks = 0;
  list.SetDocumentItemFilter([](const YDFC::Tools::YDResourceList& l, int64_t i) {
    TXString name;
    l.GetResourceText2(i, name);
    return name == "Kept";
  });
  list.SetDocumentListHook([&hooks](YDFC::Tools::YDResourceList&) { ++hooks; });
  list.Refresh();
  EXPECT_EQ(EntryNames(list.GetFlatList()[0]), Names_{"Kept"});
  EXPECT_EQ(hooks, 1);

  // A custom file: the file action goes to the host's default application.
  std::filesystem::path f = ResourceFile(ydhost::Roots(*host).user / "Custom.ydres", 16, {"X"});
  YDResourceListCategorized custom;
  custom.AddCustomFile(16, File(f).Get());
  custom.Refresh();
  EXPECT_EQ(custom.GetSelectedCategoryKind(), YDResourceListCategorized::kCustom);
  custom.RunSelectedFileAction();
  EXPECT_EQ(host->Log().Count("open in default application: " + f.generic_string()), 1u);

  // An action sits in the custom group; selecting it shows no rows.
  custom.AddCustomAction(TXString("Browse..."), [&hooks](YDFC::Tools::YDResourceList&) { ++hooks; });
  custom.Refresh();
  EXPECT_EQ(Names(custom), (Names_{"Custom.ydres", "Browse..."}));
  // The action has a title in the menu but no list behind it, so the flat list itself is empty; it
  // does not hold an entry with zero rows.
  custom.SelectCategory(custom.GetCategoryRefs()[1]);
  EXPECT_TRUE(custom.GetFlatList().empty());
}

}  // namespace
}  // namespace reslists
