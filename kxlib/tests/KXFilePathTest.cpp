// KX path texts: the text operations, and the paths built from the host's
// folders by location code.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "KXTest.h"
#include "kx/kxfilepath.h"
#include "kx/kxpreffiles.h"

namespace kxtest {
namespace {

using namespace Yardlow::Filing;

class KXFilePathTest : public KXTest {};

std::string Text(const kx_file_path& p) { return Utf8(p.text()); }

TEST_F(KXFilePathTest, TextOperations) {
  struct Case {
    const char* what;
    const char* start;
    std::function<void(kx_file_path&)> op;
    const char* result;
  };
  // append sets a backslash before the name unless the path ends in one, even on an empty path,
  // and adds nothing for an empty name. replace_file_name needs a backslash and replace_extension
  // a dot, otherwise the path stays as it is. The dot is looked for in the whole text, so it may
  // belong to a folder. apply_txt_variant first takes off a txt extension in any letter case, then
  // adds the chosen one, and .txt goes before .TXT when both are asked for.
  const Case cases[] = {
      {"append to empty", "", [](kx_file_path& p) { p.append("a"); }, "\\a"},
      {"append after backslash", "c:\\x\\", [](kx_file_path& p) { p.append("a"); }, "c:\\x\\a"},
      {"append nothing", "c:\\x", [](kx_file_path& p) { p.append(""); }, "c:\\x"},
      {"replace name", "c:\\x\\a.txt", [](kx_file_path& p) { p.replace_file_name("b"); }, "c:\\x\\b"},
      {"replace name after final backslash", "c:\\x\\", [](kx_file_path& p) { p.replace_file_name("b"); },
       "c:\\x\\b"},
      {"replace name without backslash", "a.txt", [](kx_file_path& p) { p.replace_file_name("b"); }, "a.txt"},
      {"extension of the last dot", "c:\\x.y\\a", [](kx_file_path& p) { p.replace_extension("txt"); },
       "c:\\x.txt"},
      {"extension without dot", "c:\\x\\a", [](kx_file_path& p) { p.replace_extension("txt"); }, "c:\\x\\a"},
      {"no variant keeps no extension", "c:\\a.TxT", [](kx_file_path& p) { p.apply_txt_variant(true, false, false); },
       "c:\\a"},
      {"TXT variant", "c:\\a.txt", [](kx_file_path& p) { p.apply_txt_variant(true, false, true); }, "c:\\a.TXT"},
      {"txt wins", "c:\\a", [](kx_file_path& p) { p.apply_txt_variant(true, true, true); }, "c:\\a.txt"},
      {"forced txt", "c:\\a.TXT", [](kx_file_path& p) {
         // The routine needs this variable for its answer, but the table compares only the path.
         bool had = false;
         p.force_txt_extension(had);
       },
       "c:\\a.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kx_file_path p{TXString(c.start)};
    c.op(p);
    EXPECT_EQ(Text(p), c.result);
  }
}

TEST_F(KXFilePathTest, NamesAndParents) {
  struct Case {
    const char* path;
    const char* name;
    const char* parent;
  };
  const Case cases[] = {
      {"c:\\x\\y\\a.txt", "a.txt", "c:\\x\\y"}, {"c:\\x\\y\\", "y", "c:\\x"}, {"a.txt", "a.txt", "a.txt"},
      {"\\", "", "\\"},                         {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    kx_file_path p{TXString(c.path)}, parent;
    TXString name;
    p.get_file_name(name);
    EXPECT_EQ(Utf8(name), c.name);
    p.get_parent_folder(&parent);
    EXPECT_EQ(Text(parent), c.parent);
  }
  // A name must stand before the extension, so .txt alone does not count. Letter case makes no
  // difference.
  EXPECT_FALSE(kx_file_path(TXString(".txt")).has_txt_extension());
  EXPECT_TRUE(kx_file_path(TXString("a.TxT")).has_txt_extension());
}

TEST_F(KXFilePathTest, PathAndSubfoldersEndInOneBackslash) {
  kx_file_path base{TXString("c:\\base")}, p;
  // Four empty names add no folder, but the base still gets its final backslash.
  EXPECT_TRUE(p.get_from_path_and_subfolders(&base, "", "", "", "").is_ok());
  EXPECT_EQ(Text(p), "c:\\base\\");
  // Empty names in between are skipped and leave no double backslash.
  p.get_from_path_and_subfolders(&base, "a", "", "b", "");
  EXPECT_EQ(Text(p), "c:\\base\\a\\b\\");
  kx_file_path unchanged{TXString("kept")};
  // A null base is reported as an error that names the routine, the argument p and the value 0,
  // and the path keeps its old text.
  EXPECT_EQ(Describe(unchanged.get_from_path_and_subfolders(nullptr, "", "", "", "")),
            std::string(kKXFileErrors) + "|55|kx_file_path::get_from_path_and_subfolders|p|0");
  EXPECT_EQ(Text(unchanged), "kept");
}

// A file or folder identifier handed to a path routine, noting its own
// count whenever the routine sets it or reads its path: a routine that holds
// a reference of its own is seen at more than the caller's one.
struct CountedId {
  // Starts at 1 for the reference the test itself holds.
  int32_t count = 1;
  std::vector<int32_t> seen;
  uint32_t Up() { return uint32_t(++count); }
  // Reaching 0 deletes nothing, because the counted objects live on the test's stack.
  uint32_t Down() { return uint32_t(--count); }
  // Notes the count at the moment of the call and hands the given answer through, so it can stand
  // in a return statement.
  YDError Seen(YDError answer) {
    seen.push_back(count);
    return answer;
  }
};

// Apart from the counting, only setting and reading the full path succeed. Every other method
// answers kFilingUnavailable, so a path routine that came to depend on one of them could fail its
// row in the test below.
class CountedFile final : public IFileIdentifier, public CountedId {
 public:
  uint32_t AddRef() override { return Up(); }
  uint32_t Release() override { return Down(); }
  YDError SetInFolder(IFolderIdentifier*, const TXString&) override { return kFilingUnavailable; }
  YDError SetInStandardFolder(int32_t, bool, const TXString&) override { return kFilingUnavailable; }
  YDError SetFullPath(const TXString& path) override {
    fPath = path;
    return Seen(kFilingOK);
  }
  YDError Clear() override { return kFilingUnavailable; }
  YDError IsValid(bool&) override { return kFilingUnavailable; }
  YDError ExistsOnDisk(bool&) override { return kFilingUnavailable; }
  YDError GetFileFullPath(TXString& out) override {
    out = fPath;
    return Seen(kFilingOK);
  }
  YDError GetFileName(TXString&) override { return kFilingUnavailable; }
  YDError GetFileExtension(TXString&) override { return kFilingUnavailable; }
  YDError SetFileName(const TXString&) override { return kFilingUnavailable; }
  YDError SetFileExtension(const TXString&) override { return kFilingUnavailable; }
  YDError GetFileNameWithoutExtension(TXString&) override { return kFilingUnavailable; }
  YDError GetFolder(IFolderIdentifier**) override { return kFilingUnavailable; }
  YDError GetAttributes(SFileAttributes&) override { return kFilingUnavailable; }
  YDError SetAttributes(const SFileAttributes&) override { return kFilingUnavailable; }
  YDError DeleteOnDisk() override { return kFilingUnavailable; }
  YDError RenameOnDisk(const TXString&) override { return kFilingUnavailable; }
  YDError DuplicateOnDisk(IFileIdentifier*, bool) override { return kFilingUnavailable; }
  YDError OpenInDefaultApplication() override { return kFilingUnavailable; }

 private:
  TXString fPath;
};

// The folder counterpart of CountedFile: Set and GetFullPath work and note the count, and the
// other filing methods answer kFilingUnavailable.
class CountedFolder final : public IFolderIdentifier, public CountedId {
 public:
  uint32_t AddRef() override { return Up(); }
  uint32_t Release() override { return Down(); }
  YDError Clear() override { return kFilingUnavailable; }
  YDError IsValid(bool&) override { return kFilingUnavailable; }
  YDError SetBySpecifier(int32_t, bool, const TXString&) override { return kFilingUnavailable; }
  YDError Set(const TXString& path) override {
    fPath = path;
    return Seen(kFilingOK);
  }
  YDError SetFromParent(IFolderIdentifier*, const TXString&) override { return kFilingUnavailable; }
  YDError ExistsOnDisk(bool&) override { return kFilingUnavailable; }
  YDError GetFullPath(TXString& out) override {
    out = fPath;
    return Seen(kFilingOK);
  }
  YDError GetName(TXString&) override { return kFilingUnavailable; }
  YDError GetParentFolder(IFolderIdentifier**) override { return kFilingUnavailable; }
  YDError EnumerateContents(IFolderContentListener*, bool) override { return kFilingUnavailable; }
  YDError GetAttributes(SFileAttributes&) override { return kFilingUnavailable; }
  YDError CreateOnDisk() override { return kFilingUnavailable; }
  YDError DeleteOnDisk() override { return kFilingUnavailable; }
  YDError Refresh() override { return kFilingUnavailable; }
  YDError DuplicateOnDisk(IFolderIdentifier*, bool, bool) override { return kFilingUnavailable; }

 private:
  TXString fPath;
};

TEST_F(KXFilePathTest, IdentifiersGivenToARoutineAreHeldByAReferenceOfItsOwn) {
  CountedFile file;
  CountedFolder folder;
  kx_file_path path;
  path.set_text("c:\\a\\b.txt");
  kx_file_path read;
  struct Row {
    const char* routine;
    CountedId* given;
    std::function<kxerror()> call;
  };
  // The order of the rows matters. The first gives the file the path that the second reads back,
  // and the third and fourth do the same with the folder.
  const Row rows[] = {
      {"get_yd_file_identifier", &file, [&] { return path.get_yd_file_identifier(gHostCallBack, &file); }},
      {"get_from_file", &file, [&] { return read.get_from_file(&file); }},
      {"get_yd_folder_identifier", &folder, [&] { return path.get_yd_folder_identifier(gHostCallBack, &folder); }},
      {"get_from_yd_folder_identifier", &folder, [&] { return read.get_from_yd_folder_identifier(&folder); }},
  };
  for (const Row& row : rows) {
    // Each identifier serves two rows, so the counts noted by the earlier row are dropped first.
    row.given->seen.clear();
    kxerror error = row.call();
    EXPECT_TRUE(error.is_ok()) << row.routine << ": " << Describe(error);
    // Exactly one noted call is expected, and the test must stop otherwise, since the next line
    // reads the first entry.
    ASSERT_EQ(row.given->seen.size(), 1u) << row.routine;
    // The caller's reference and the routine's own make 2. A count of 1 would mean that the
    // routine worked on the caller's reference alone.
    EXPECT_EQ(row.given->seen[0], 2) << row.routine << " borrowed the caller's reference";
    // Back at 1 after the call: a higher count would be a leaked reference, a lower one a release
    // too many.
    EXPECT_EQ(row.given->count, 1) << row.routine << " gave back the reference it took";
  }
  // The last row filled this path from the folder, so the text went from path to folder and back
  // unchanged.
  EXPECT_EQ(Text(read), "c:\\a\\b.txt");
}

TEST_F(KXFilePathTest, StandardAndPreferenceFoldersByLocation) {
  // Two workgroup folders are added so that location 2 can ask for number 2 below.
  AddWorkgroup();
  AddWorkgroup();
  struct Case {
    int location, workgroup;
    fs::path expected;
  };
  // Only location 2 needs a workgroup number; the other two pass -1.
  const Case cases[] = {{0, -1, Pref(0)}, {1, -1, Pref(1)}, {2, 2, Pref(2, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    kx_file_path p;
    // The last argument picks a subfolder: 2 stands for Parameter Sets, while the -1 in the file
    // call below adds none, so the file lies directly in the preference folder.
    kxerror e = p.get_from_kx_pref_folder(gHostCallBack, c.location, c.workgroup, 2);
    ASSERT_TRUE(e.is_ok()) << Describe(e);
    EXPECT_EQ(Utf8(p.text()), Utf8(KX(c.expected / "Parameter Sets")));
    p.get_file_in_kx_pref_folder(gHostCallBack, c.location, c.workgroup, -1, "a.txt");
    EXPECT_EQ(Utf8(p.text()), Utf8(KX(c.expected / "a.txt")));
  }
  kx_file_path settings;
  settings.get_saved_settings_dialog_file(gHostCallBack);
  EXPECT_EQ(Utf8(settings.text()), Utf8(KX(Standard(15, true) / "SavedSettingsDialog.xml")));
  EXPECT_EQ(kx_workgroup_folder_count(), 2);
}

TEST_F(KXFilePathTest, LocationCodesOutsideTheThreeAreErrors) {
  const std::string file = kKXFileErrors;
  struct Case {
    int code;
    std::function<kxerror(kx_file_path&)> build;
    std::string expected;
  };
  // The error names the routine that refused the code, and its last parameter is the code itself.
  // Both ends are tried, -1 just below the valid codes 0 to 2 and 3 just above them.
  const Case cases[] = {
      {3, [](kx_file_path& p) { return p.get_from_kx_pref_folder(gHostCallBack, 3, -1, 0); },
       file + "|55|kx_file_path::get_from_kx_pref_folder|file_location_code|3"},
      {-1, [](kx_file_path& p) { return p.get_from_kx_pref_folder(gHostCallBack, -1, -1, 0); },
       file + "|55|kx_file_path::get_from_kx_pref_folder|file_location_code|-1"},
      {5, [](kx_file_path& p) { return p.get_from_standard_folder(gHostCallBack, 5, -1, 15); },
       file + "|55|kx_file_path::get_from_standard_folder|kx_file_path::file_location_code|5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    kx_file_path p{TXString("before")};
    EXPECT_EQ(Describe(c.build(p)), c.expected);
  }
  // The path starts with a text to show that the failed call empties it, so a caller that
  // overlooks the error does not go on with the old path.
  kx_file_path reset{TXString("before")};
  reset.get_from_standard_folder(gHostCallBack, 5, -1, 15);
  EXPECT_EQ(Utf8(reset.text()), "");
}

TEST_F(KXFilePathTest, AHostFolderThatCannotBeFoundIsReportedByItsRoot) {
  // From here on the host's lookup of standard folders fails in this test, so valid location codes
  // end in an error as well.
  failStandardFolders = true;
  const std::string file = kKXFileErrors;
  const struct {
    int location;
    std::string expected;
  } cases[] = {{0, file + "|58|kx_file_path::get_from_standard_folder|15|" + std::to_string(Yardlow::Filing::kFilingNotFound)},
               {1, file + "|59|kx_file_path::get_from_standard_folder|15|" + std::to_string(Yardlow::Filing::kFilingNotFound)}};
  for (const auto& c : cases) {
    kx_file_path p{TXString("before")};
    EXPECT_EQ(Describe(p.get_from_standard_folder(gHostCallBack, c.location, -1, 15)), c.expected) << c.location;
    EXPECT_EQ(Utf8(p.text()), "") << c.location;
  }
}

TEST_F(KXFilePathTest, RelativePathOfAStandardFolderCutsTheUserFoldersLength) {
  TXString relative;
  ASSERT_TRUE(get_standard_folder_relative_path(gHostCallBack, 15, relative).is_ok());
  // What is left after the cut keeps its final backslash and has none in front, so it can be put
  // directly behind another root that ends in one.
  EXPECT_EQ(Utf8(relative), "Standard15\\");
  // No workgroup folders: the workgroup loops of the callers do not run.
  EXPECT_EQ(kx_workgroup_folder_count(), 0);
  kx_file_path p;
  // With no workgroup folder present, asking for number 1 comes back as a failed host call, index
  // 62, which names GetWorkgroupFolder.
  EXPECT_EQ(Describe(p.get_from_standard_folder(gHostCallBack, 2, 1, 15)),
            std::string(kKXFileErrors) + "|62|kx_file_path::get_from_workgroup_folder|GetWorkgroupFolder|2");
}

}  // namespace
}  // namespace kxtest
