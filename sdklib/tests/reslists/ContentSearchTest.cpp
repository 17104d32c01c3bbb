// The content-folder search over a sandboxed folder tree: numbering
// prefixes, file groups, ignored names, the application and user trees
// joined, the depth of paths, and the custom folder categories built on it.
#include "ReslistsFixture.h"
#include "ydfc/tools/ContentFileSearch.h"

namespace reslists {
namespace {

using Names_ = std::vector<std::string>;
using YDFC::Tools::CResourceContentSearch;

// One definition as a line: indentation by depth, title, "!" when not
// selectable, the display names of its files in brackets when it groups them.
std::vector<std::string> Lines(const std::vector<YDResourceListCategorized::SDefinition>& defs) {
  std::vector<std::string> out;
  for (const auto& d : defs) {
    // A definition of depth 2 titled win.ydres becomes "..win.ydres", and a group of depth 1
    // becomes ".Handles [Brass,Steel]". A definition with a single file gets no brackets.
    std::string line = std::string(d.depth, '.') + Utf8(d.title) + (d.selectable ? "" : "!");
    if (d.files.size() > 1) {
      line += " [";
      for (size_t i = 0; i < d.files.size(); ++i) line += (i ? "," : "") + Utf8(d.files[i].displayName);
      line += "]";
    }
    out.push_back(line);
  }
  return out;
}

class ContentSearchTest : public ResListHostTest {
 protected:
  // Searches for type 16 below folder specifier 7. The filter is handed over before Search because
  // the search applies it. Search has to return true even when it finds nothing, as with "Nothing
  // here": the empty result tells the caller so, not the return value.
  std::vector<std::string> Search(const std::string& subFolder, CResourceContentSearch::FileFilter filter = {}) {
    CResourceContentSearch search(16, 7, TXString(subFolder.c_str()), YDResourceListCategorized::kCustom, nullptr);
    search.SetFileFilter(std::move(filter));
    EXPECT_TRUE(search.Search());
    std::vector<YDResourceListCategorized::SDefinition> defs;
    search.CollectDefinitions(defs);
    return Lines(defs);
  }
};

// The order follows the raw names, so 01. Windows comes before 02. Doors although the shown titles
// have lost their numbers. Handles$ becomes one selectable group instead of a header with files
// below it. Other is missing altogether: textures.ydres holds type 6 only, and the second file
// there starts with a dot.
TEST_F(ContentSearchTest, FoldersFilesGroupsAndIgnoredNames) {
  std::filesystem::path lib = Content(7, "Library");
  ResourceFile(lib / "02. Doors" / "doors.ydres", 16, {"D1", "D2", "D3"});
  ResourceFile(lib / "01. Windows" / "win.ydres", 16, {"W1"});
  ResourceFile(lib / "Handles$" / "2. Steel.ydres", 16, {"S1"});
  ResourceFile(lib / "Handles$" / "1. Brass.ydres", 16, {"B1"});
  ResourceFile(lib / "_Drafts" / "draft.ydres", 16, {"X"});
  ResourceFile(lib / ".cache" / "cached.ydres", 16, {"X"});
  ResourceFile(lib / "Other" / "textures.ydres", 6, {"T1"});
  ResourceFile(lib / "Other" / ".hidden.ydres", 16, {"X"});
  // The user's tree: a namesake folder joins, a new one adds.
  std::filesystem::path mine = Content(7, "Library", true);
  ResourceFile(mine / "02. Doors" / "mine.ydres", 16, {"M1"});
  ResourceFile(mine / "Stairs" / "stairs.ydres", 16, {"ST1"});

  EXPECT_EQ(Search("Library"), (Names_{".Windows!", "..win.ydres", ".Doors!", "..doors.ydres", "..mine.ydres",
                                       ".Handles [Brass,Steel]", ".Stairs!", "..stairs.ydres"}));
  EXPECT_TRUE(Search("Nothing here").empty());
}

TEST_F(ContentSearchTest, FileFilterTestsOnlyTheTopLevel) {
  std::filesystem::path top = Content(7, "Top");
  ResourceFile(top / "a.ydres", 16, {"A"});
  ResourceFile(top / "Sub" / "inner.ydres", 16, {"I"});
  auto rejectAll = [](YCOMPtr<Yardlow::Filing::IFileIdentifier>) { return false; };
  EXPECT_EQ(Search("Top"), (Names_{".a.ydres", ".Sub!", "..inner.ydres"}));
  EXPECT_EQ(Search("Top", rejectAll), (Names_{".Sub!", "..inner.ydres"}));

  // A custom folder category is added only when the search finds something.
  std::filesystem::path flat = Content(7, "Flat");
  ResourceFile(flat / "only.ydres", 16, {"O"});
  YDResourceListCategorized list;
  // The filter drops only.ydres, the single file at the top of Flat, so nothing is found and not
  // even a header is added.
  list.AddCustomFolderCategory(16, 7, TXString("Flat"), rejectAll);
  EXPECT_TRUE(list.GetGroup(YDResourceListCategorized::kCustom).empty());
  list.AddCustomFolderCategory(16, 7, TXString("Flat"), TXString("Mine"));
  list.AddCustomFolderCategory(16, 7, TXString("Top"));
  const std::string custom = Title("ResourcePopupCategoryItemCustomFiles");
  EXPECT_EQ(Lines(list.GetGroup(YDResourceListCategorized::kCustom)),
            (Names_{"Mine!", ".only.ydres", custom + "!", ".a.ydres", ".Sub!", "..inner.ydres"}));
  // Set replaces the whole custom group, where Add appends: the six definitions before this call
  // give way to the two for Flat. Without a title argument the header takes the host's title.
  list.SetCustomFolderCategory(16, 7, TXString("Flat"));
  EXPECT_EQ(Lines(list.GetGroup(YDResourceListCategorized::kCustom)), (Names_{custom + "!", ".only.ydres"}));
  list.ClearCustomCategories();
  EXPECT_TRUE(list.GetGroup(YDResourceListCategorized::kCustom).empty());
}

TEST_F(ContentSearchTest, DepthOfPathsAndTitles) {
  CResourceContentSearch search(16, 7, TXString("Library"), YDResourceListCategorized::kDefaultContent, nullptr);
  TXString app = search.GetApplicationPath(), user = search.GetUserPath();
  ASSERT_FALSE(app.IsEmpty());
  ASSERT_FALSE(user.IsEmpty());
  EXPECT_EQ(Utf8(search.GetFolderName()), "Symbols");
  // The depth counts the folders between the tree's root and the last part of the path: none for
  // Doors/, one for Doors/a.ydres, two for Doors/Frames/b.ydres. In the fourth path the count
  // starts after Symbols, and the last path has no such folder, which gives 0.
  struct Case {
    TXString path;
    size_t depth;
  } cases[] = {
      {app + TXString("Doors/"), 0},
      {app + TXString("Doors/a.ydres"), 1},
      {user + TXString("Doors/Frames/b.ydres"), 2},
      // Elsewhere: counted from the folder specifier's name.
      {TXString("C:\\Other\\Symbols\\Doors\\c.ydres"), 1},
      {TXString("C:\\Unrelated\\c.ydres"), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(search.GetDepth(k.path), k.depth) << Utf8(k.path);

  // A leading number goes only when a dot and a space follow it, so 12.Doors stays as it is. The
  // closing $ goes only when groupMark is true, and a space left at the end is trimmed.
  struct TitleCase {
    const char* raw;
    bool groupMark;
    const char* clean;
  } titles[] = {
      {"02. Doors", true, "Doors"},    {"1. Brass", false, "Brass"},   {"Handles$", true, "Handles"},
      {"Handles$", false, "Handles$"}, {"12.Doors", true, "12.Doors"}, {"7. Seven ", true, "Seven"},
  };
  for (const TitleCase& t : titles)
    EXPECT_EQ(Utf8(YDFC::Tools::CleanContentTitle(TXString(t.raw), t.groupMark)), t.clean) << t.raw;
}

}  // namespace
}  // namespace reslists
