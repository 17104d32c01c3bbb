// KX path texts: the text operations, and the paths built from the host's
// folders by location code.
#include <gtest/gtest.h>

#include "KXTest.h"
#include "kx/kxfilepath.h"
#include "kx/kxpreffiles.h"

namespace kxtest {
namespace {

class KXFilePathTest : public KXTest {};

std::string Text(const kx_file_path& p) { return Utf8(p.text()); }

TEST_F(KXFilePathTest, TextOperations) {
  struct Case {
    const char* what;
    const char* start;
    std::function<void(kx_file_path&)> op;
    const char* result;
  };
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
  EXPECT_FALSE(kx_file_path(TXString(".txt")).has_txt_extension());
  EXPECT_TRUE(kx_file_path(TXString("a.TxT")).has_txt_extension());
}

TEST_F(KXFilePathTest, PathAndSubfoldersEndInOneBackslash) {
  kx_file_path base{TXString("c:\\base")}, p;
  EXPECT_TRUE(p.get_from_path_and_subfolders(&base, "", "", "", "").is_ok());
  EXPECT_EQ(Text(p), "c:\\base\\");
  p.get_from_path_and_subfolders(&base, "a", "", "b", "");
  EXPECT_EQ(Text(p), "c:\\base\\a\\b\\");
  kx_file_path unchanged{TXString("kept")};
  EXPECT_EQ(Describe(unchanged.get_from_path_and_subfolders(nullptr, "", "", "", "")),
            std::string(kKXFileErrors) + "|55|kx_file_path::get_from_path_and_subfolders|p|0");
  EXPECT_EQ(Text(unchanged), "kept");
}

TEST_F(KXFilePathTest, StandardAndPreferenceFoldersByLocation) {
  AddWorkgroup();
  AddWorkgroup();
  struct Case {
    int location, workgroup;
    fs::path expected;
  };
  const Case cases[] = {{0, -1, Pref(0)}, {1, -1, Pref(1)}, {2, 2, Pref(2, 2)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    kx_file_path p;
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
  kx_file_path reset{TXString("before")};
  reset.get_from_standard_folder(gHostCallBack, 5, -1, 15);
  EXPECT_EQ(Utf8(reset.text()), "");
}

TEST_F(KXFilePathTest, AHostFolderThatCannotBeFoundIsReportedByItsRoot) {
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
  EXPECT_EQ(Utf8(relative), "Standard15\\");
  // No workgroup folders: the workgroup loops of the callers do not run.
  EXPECT_EQ(kx_workgroup_folder_count(), 0);
  kx_file_path p;
  EXPECT_EQ(Describe(p.get_from_standard_folder(gHostCallBack, 2, 1, 15)),
            std::string(kKXFileErrors) + "|62|kx_file_path::get_from_workgroup_folder|GetWorkgroupFolder|2");
}

}  // namespace
}  // namespace kxtest
