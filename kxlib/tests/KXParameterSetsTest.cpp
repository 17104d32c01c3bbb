// Folder searches, parameter-set files and the sets of the user, the
// workgroups and the application in one list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "KXTest.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxfoldersearch.h"
#include "kx/kxpreffiles.h"
#include "kx/kxpsarray.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"

namespace kxtest {
namespace {

// Location numbers run through all the tests here: 0 is the user's folder, 1 the application's,
// and 2 a workgroup's, which also needs the workgroup number, counted from 1.
class KXParameterSetsTest : public KXTest {
 protected:
  // Sets of subfolder 2 ("Parameter Sets") of a KX preference folder.
  fs::path Sets(int location, int workgroup = 0) { return Pref(location, workgroup) / "Parameter Sets"; }
};

// Flattens each entry to name:kind:location:workgroup so that a whole list can be compared at
// once. Kind 2 is a folder, 3 a file and 0 a bare name from add_name. The workgroup is -1 for
// found entries that belong to none, so "B.txt:3:2:1" is a file from workgroup 1.
std::vector<std::string> Entries(kx_ps_array& a) {
  std::vector<std::string> out;
  for (int i = 0; i < a.size(); ++i) {
    const kx_ps* e = a.item_at(i);
    out.push_back(Utf8(e->m_name) + ":" + std::to_string(e->m_kind) + ":" + std::to_string(e->m_location) + ":" +
                  std::to_string(e->m_workgroup));
  }
  return out;
}

// The search looks at one level only, so deep.txt never shows up, and it replaces the list's
// contents, which is why "old" is gone. Folders come before files, each sorted by name. Only the
// exact file name .DS_Store is skipped: .ds_store and the folder .DS_Store.d stay. The two
// spellings need a file system that tells case apart.
TEST_F(KXParameterSetsTest, FolderSearchesListFilesAndSubfoldersOnce) {
  fs::path dir = Standard(15, true) / "search";
  Write(dir / "b.txt", "b");
  Write(dir / "a.txt", "a");
  Write(dir / ".DS_Store", "x");
  Write(dir / ".ds_store", "y");
  Write(dir / "sub" / "deep.txt", "d");
  fs::create_directories(dir / ".DS_Store.d");
  kx_file_path folder(KX(dir));
  kx_ps_array a;
  a.add_name("old");
  ASSERT_TRUE(find_subfiles_and_folders_in_folder(gHostCallBack, &folder, &a).is_ok());
  EXPECT_EQ(Entries(a), (std::vector<std::string>{".DS_Store.d:2:3:-1", "sub:2:3:-1", ".ds_store:3:3:-1",
                                                  "a.txt:3:3:-1", "b.txt:3:3:-1"}));
  // The same list is used again on purpose: 3 files, then 2 folders, show that each search starts
  // from an empty list instead of adding to the 5 entries already there.
  find_subfiles_in_folder(gHostCallBack, &folder, &a);
  EXPECT_EQ(a.size(), 3);
  find_subfolders_in_folder(gHostCallBack, &folder, &a);
  EXPECT_EQ(a.size(), 2);

  Yardlow::Filing::CKXFolderContentListener idle;
  EXPECT_EQ(idle.OnFile(nullptr, 0, 0), 0);

  // The finder hands out the same five entries one at a time. The call that finds nothing more
  // returns false, empties the name and leaves last_is_folder false, so nothing of the last entry
  // lingers.
  kx_find_file finder;
  ASSERT_TRUE(finder.set_subfolder(gHostCallBack, &folder).is_ok());
  TXString name;
  int handed = 0;
  while (finder.next_name(name)) ++handed;
  EXPECT_EQ(handed, 5);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(finder.last_is_folder());

  kx_ps_array kept;
  kept.add_name("kept");
  // Location 5 does not exist. The error carries the function, the parameter and the bad value,
  // and the list is left alone, unlike in a search that runs, which would have dropped "kept".
  EXPECT_EQ(Describe(find_subfiles_in_kx_folder(gHostCallBack, 5, -1, 0, &kept)),
            std::string(kKXFileErrors) + "|55|find_subfiles_in_kx_folder|file_location_code|5");
  EXPECT_EQ(kept.size(), 1);
}

// Unlike the search of a single folder, this one appends: "first" stays at the front. The roots
// follow in the order user, workgroup, application, and a name found in several is listed for
// each, so Chairs appears three times.
TEST_F(KXParameterSetsTest, SubfoldersOfEveryRootInOrder) {
  AddWorkgroup();
  // A workgroup mirrors the layout of the user's root, so the path of folder 7 relative to that
  // root is attached to the workgroup's own.
  fs::path wgRoot = Workgroup(1) / fs::relative(Standard(7, true), ydhost::Roots(host).user);
  for (const fs::path& root : {Standard(7, true), wgRoot, Standard(7, false)}) fs::create_directories(root / "lib" / "Chairs");
  kx_ps_array a;
  a.add_name("first");
  ASSERT_TRUE(find_subfolders_in_all_folders(gHostCallBack, 7, "lib", &a).is_ok());
  EXPECT_EQ(Entries(a), (std::vector<std::string>{"first:0:0:0", "Chairs:2:0:-1", "Chairs:2:2:1", "Chairs:2:1:-1"}));
  // A subfolder that no root has is not an error; the list just stays empty.
  kx_ps_array none;
  EXPECT_TRUE(find_subfolders_in_all_folders(gHostCallBack, 7, "missing", &none).is_ok());
  EXPECT_EQ(none.size(), 0);
}

TEST_F(KXParameterSetsTest, ShippedDefaultsAreCopiedWithoutReplacingTheUsersFiles) {
  Write(Pref(1) / "Defaults" / "a.txt", "shipped a");
  Write(Pref(1) / "Defaults" / "b.txt", "shipped b");
  Write(Pref(0) / "Defaults" / "a.txt", "mine");
  ASSERT_TRUE(praeferenzendateien_aus_unterordner_in_user_ordner_kopieren(gHostCallBack, 3).is_ok());
  EXPECT_EQ(Read(Pref(0) / "Defaults" / "a.txt"), "mine");
  EXPECT_EQ(Read(Pref(0) / "Defaults" / "b.txt"), "shipped b");
  // Nothing was written for subfolder 4, and the call still succeeds without creating an empty
  // folder on the user's side.
  EXPECT_TRUE(praeferenzendateien_aus_unterordner_in_user_ordner_kopieren(gHostCallBack, 4).is_ok());
  EXPECT_FALSE(fs::exists(Pref(0) / "Textures"));
}

// The written file is compared byte for byte with the stored one, so any change of encoding, line
// ends or header shows here. The trailing blank and the umlauts must survive both ways, and
// reading replaces the list instead of adding to it.
TEST_F(KXParameterSetsTest, ParameterSetFilesRoundTripThroughTheGoldenFile) {
  kx_ps_array sets;
  sets.add_name("Standard");
  sets.add_name("With blanks ");
  sets.add_name("Umlaute äöü");
  ASSERT_TRUE(sets.write_file(gHostCallBack, 2, 3).is_ok());
  const fs::path file = Sets(0) / "KX Parameter Sets.txt";
  EXPECT_EQ(Read(file), Read(fs::path(YD_TEST_DATA_DIR) / "parameter_sets.txt"));

  kx_ps_array back;
  back.add_name("dropped by the read");
  ASSERT_TRUE(back.read_file(gHostCallBack, 2, 3).is_ok());
  EXPECT_EQ(Entries(back), (std::vector<std::string>{"Standard:0:0:0", "With blanks :0:0:0", "Umlaute äöü:0:0:0"}));
}

// A name runs from the first < to the last > of its line, so <a><b> gives a><b. A blank line or
// one without brackets still yields an entry with an empty name. The end marker may have blanks
// around it but must match in case; what follows it is ignored, and a file without it is still
// read to its end.
TEST_F(KXParameterSetsTest, MalformedParameterSetFiles) {
  struct Case {
    const char* what;
    std::string content;
    bool failed;
    std::vector<std::string> names;
  };
  const std::string head = "\xEF\xBB\xBFKXEXTVERSION = 1\r\n";
  const Case cases[] = {
      {"two bracketed names", head + "<a><b>\r\n<>\r\n\r\n<c>\r\n<!!KX_PSA_EOF!!>\r\n", false, {"a><b", "", "", "c"}},
      {"marker with blanks", head + "<a>\r\n   <!!KX_PSA_EOF!!>  \r\n<b>\r\n", false, {"a"}},
      {"marker in lower case", head + "<a>\r\n<!!kx_psa_eof!!>\r\n<!!KX_PSA_EOF!!>\r\n", false, {"a", "!!kx_psa_eof!!"}},
      {"a key other than the header", head + "<a>\r\nkey = value\r\n<b>\r\n<!!KX_PSA_EOF!!>\r\n", true, {"a"}},
      {"truncated: no marker", head + "<a>\r\n<b>", false, {"a"}},
      {"empty file", "", true, {}},
      {"no brackets at all", head + "plain name\r\n<!!KX_PSA_EOF!!>\r\n", false, {""}},
      {"oversized line", head + "<" + std::string(100000, 'n') + ">\r\n<!!KX_PSA_EOF!!>\r\n", false,
       {std::string(100000, 'n')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(Sets(0) / "KX Parameter Sets.txt", c.content);
    kx_ps_array sets;
    kxerror e = sets.read_file(gHostCallBack, 2, 3);
    EXPECT_EQ(e.failed(), c.failed) << Describe(e);
    // A foreign key stops the read with error 27, but the names read before it stay in the list:
    // "a" is there, "b" is not.
    if (std::string(c.what) == "a key other than the header") {
      EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|27");
    }
    std::vector<std::string> names;
    TXString n;
    for (int i = 0; i < sets.size(); ++i) names.push_back(Utf8(sets.get_name(i, n)));
    EXPECT_EQ(names, c.names);
  }
}

// Places are taken in the order user, workgroup, application, and a name already in the list hides
// later ones. The comparison respects case, so A.txt and a.txt both stay, while the sort ignores
// it.
TEST_F(KXParameterSetsTest, TheFirstPlaceThatHoldsANameWins) {
  AddWorkgroup();
  Write(Sets(0) / "A.txt", "user");
  Write(Sets(2, 1) / "A.txt", "workgroup");
  Write(Sets(2, 1) / "B.txt", "workgroup");
  Write(Sets(1) / "B.txt", "application");
  Write(Sets(1) / "C.txt", "application");
  Write(Sets(1) / "a.txt", "other case");
  fs::create_directories(Sets(1) / "Folder set");
  kx_ps_array sets;
  sets.collect_in_kx_folder(gHostCallBack, true, true, 2);
  // a and A are two sets; the sort does not order them between themselves.
  std::vector<std::string> entries = Entries(sets);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(entries.begin(), entries.begin() + 2),
              ::testing::UnorderedElementsAre("A.txt:3:0:-1", "a.txt:3:1:-1"));
  // B.txt is the workgroup's, which hides the application's. The folder stands last by its name;
  // here folders are not put ahead of files as in a plain folder search.
  EXPECT_EQ(std::vector<std::string>(entries.begin() + 2, entries.end()),
            (std::vector<std::string>{"B.txt:3:2:1", "C.txt:3:1:-1", "Folder set:2:1:-1"}));
  kx_file_path path;
  // Each set is read from the place that holds it: the user's, a workgroup's
  // or, when only it has the name, the application's.
  const struct {
    const char* name;
    fs::path place;
  } reads[] = {{"A.txt", Sets(0)}, {"B.txt", Sets(2, 1)}, {"C.txt", Sets(1)}};
  for (const auto& r : reads) {
    ASSERT_TRUE(sets.get_file_path_read(gHostCallBack, r.name, &path).is_ok()) << r.name;
    EXPECT_EQ(Utf8(path.text()), Utf8(KX(r.place / r.name))) << r.name;
  }

  // Once the user's copy is gone the application's shows through.
  ASSERT_TRUE(sets.delete_entry(gHostCallBack, "A.txt").is_ok());
  // The list has to be collected again, because the copies hidden by the user's A.txt were never
  // entered in it. Location 2 is then the workgroup, next in order after the user.
  sets.collect_in_kx_folder(gHostCallBack, false, true, 2);
  EXPECT_EQ(sets.get_location(sets.find("A.txt")), 2);

  // A duplicate goes to the user's folder and hides the workgroup's set.
  ASSERT_TRUE(sets.duplicate_entry(gHostCallBack, "B.txt", "B2.txt").is_ok());
  EXPECT_EQ(Read(Sets(0) / "B2.txt"), "workgroup");
  // Reading needs an entry in the list, since the entry tells the place. Writing does not: an
  // unknown name is a new set and gets a path in the user's folder.
  EXPECT_EQ(Describe(sets.get_file_path_read(gHostCallBack, "Z", &path)),
            std::string(kKXFileErrors) + "|55|kx_ps_array::get_file_path_read|name (not in array)|Z");
  ASSERT_TRUE(sets.get_file_path_write(gHostCallBack, "Z", &path).is_ok());
  EXPECT_EQ(Utf8(path.text()), Utf8(KX(Sets(0) / "Z")));
}

// At most 31 places are searched, and of the workgroups only the first 30, so wg31 is left out
// even while a place is free.
TEST_F(KXParameterSetsTest, OnlyThirtyWorkgroupsCountAndTheApplicationComesAfterThemWhileThereIsRoom) {
  for (int i = 1; i <= 31; ++i) {
    AddWorkgroup();
    Write(Sets(2, i) / ("wg" + std::to_string(i)), "w");
  }
  Write(Sets(1) / "app", "a");
  kx_ps_array sets;
  sets.collect_in_kx_folder(gHostCallBack, false, true, 2);
  EXPECT_EQ(sets.find("wg31"), -1);
  EXPECT_GE(sets.find("app"), 0);  // 30 sources so far: there is room
  // With this file the user's folder counts as a place too: 1 + 30 = 31, and none is left for the
  // application.
  Write(Sets(0) / "mine", "u");
  sets.collect_in_kx_folder(gHostCallBack, false, true, 2);
  EXPECT_EQ(sets.find("app"), -1);  // user and thirty workgroups: 31 sources
}

TEST_F(KXParameterSetsTest, UserTypedNamesCannotLeaveTheirFolder) {
  Write(Sets(0) / "A", "a");
  Write(Pref(0) / "outside", "keep");
  kx_ps_array sets;
  sets.collect_in_kx_folder(gHostCallBack, false, true, 2);
  kx_file_path path;
  // Both kinds of separator, the parent, the folder itself and the empty name must be refused by
  // all three calls that make a path from a new name.
  for (const char* bad : {"..\\outside", "../outside", "..", ".", ""}) {
    SCOPED_TRACE(bad);
    kxerror e = sets.get_file_path_write(gHostCallBack, bad, &path);
    EXPECT_TRUE(e.failed());
    EXPECT_TRUE(e.is_file(TXString(kKXFileErrors)));
    EXPECT_TRUE(sets.rename_entry(gHostCallBack, "A", bad).failed());
    EXPECT_TRUE(sets.duplicate_entry(gHostCallBack, "A", bad).failed());
  }
  // This file lies one level above the sets, just where "../outside" would lead; its content shows
  // that no refused call touched it.
  EXPECT_EQ(Read(Pref(0) / "outside"), "keep");
  EXPECT_EQ(Read(Sets(0) / "A"), "a");
  ASSERT_TRUE(sets.rename_entry(gHostCallBack, "A", "A renamed").is_ok());
  EXPECT_TRUE(fs::exists(Sets(0) / "A renamed"));
}

TEST_F(KXParameterSetsTest, SetsOfOtherPlacesCannotBeChangedByTheUser) {
  AddWorkgroup();
  Write(Sets(2, 1) / "shared", "w");
  Write(Sets(0) / "own", "u");
  kx_ps_array sets;
  sets.collect_in_kx_folder(gHostCallBack, false, true, 2);
  EXPECT_TRUE(sets.check_changeable(gHostCallBack, "own", false));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_FALSE(sets.check_changeable(gHostCallBack, "shared", true));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(Alerts()[0].texts[0]), "\"shared\" lies in a workgroup folder and cannot be changed.");
  // The list is not collected again, so its entry still names the workgroup. The answer changes
  // all the same, which means the check looks at the disk and not just at the stored location.
  fs::remove(Sets(2, 1) / "shared");
  EXPECT_TRUE(sets.check_changeable(gHostCallBack, "shared", true));
}

}  // namespace
}  // namespace kxtest
