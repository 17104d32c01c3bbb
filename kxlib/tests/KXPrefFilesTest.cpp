// Where settings files are looked for and written, and settings stores.
#include <gtest/gtest.h>

#include "KXTest.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxpreffiles.h"
#include "kx/kxsettingsstore.h"

namespace kxtest {
namespace {

// Each test puts small files into the fixture's folders, opens one through the library and looks
// at the line read or the file left on disk. Pref(0) is the user's folder, Pref(1) the
// application's and Pref(2, n) that of workgroup n; where places compete, the text in a file tells
// which one was opened. Failures are checked by number or, through Describe, together with their
// parameters. The same kx_file_id is reused within a test, so it is closed between openings.
class KXPrefFilesTest : public KXTest {
 protected:
  // The first line of a settings file opened by a reader.
  std::string FirstLine(kx_file_id& f) {
    // Expects a file that is already open and closes it, so the caller can use the handle for the
    // next one.
    TXString line;
    bool atEnd = false;
    kx_read_line(&f, line, atEnd);
    f.close();
    return Utf8(line);
  }
};

TEST_F(KXPrefFilesTest, SearchOrderUserWorkgroupsApplication) {
  // Two workgroups are needed to show that the first goes before the second and both before the
  // application's folder.
  AddWorkgroup();
  AddWorkgroup();
  struct Case {
    std::vector<fs::path> present;
    bool search;
    std::string read;  // empty: nothing opened
  };
  const std::string name = "s.txt";
  // The second case has the file in the application's folder but must not find it, because
  // searching is switched off.
  const Case cases[] = {
      {{Pref(1) / name}, true, "application"},
      {{Pref(1) / name}, false, ""},
      {{Pref(0) / name, Pref(2, 1) / name}, true, "user"},
      {{Pref(2, 2) / name, Pref(2, 1) / name, Pref(1) / name}, true, "workgroup 1"},
      {{Pref(2, 2) / name, Pref(1) / name}, true, "workgroup 2"},
  };
  auto label = [&](const fs::path& p) -> std::string {
    if (p == Pref(0) / name) return "user";
    if (p == Pref(1) / name) return "application";
    if (p == Pref(2, 1) / name) return "workgroup 1";
    return "workgroup 2";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    // Files left from the case before would be found first and hide the expected place, so all
    // four are cleared; removing a missing file is no error.
    for (const fs::path& p : {Pref(0) / name, Pref(1) / name, Pref(2, 1) / name, Pref(2, 2) / name}) fs::remove(p);
    for (const fs::path& p : c.present) Write(p, label(p));
    kx_file_id f;
    // The name comes without its ending, while the files on disk are called s.txt.
    kxerror e = kx_open_pref_file_read(gHostCallBack, -1, "s", &f, c.search);
    if (c.read.empty()) {
      EXPECT_TRUE(e.is_error(TXString(kKXFileErrors), 73)) << Describe(e);
    } else {
      ASSERT_TRUE(e.is_ok()) << Describe(e);
      EXPECT_EQ(FirstLine(f), c.read);
    }
  }
}

TEST_F(KXPrefFilesTest, MissingFilesAndBadArguments) {
  kx_file_id f;
  // An empty name is refused with its own number, before the question of a missing file comes up.
  EXPECT_EQ(Describe(kx_open_pref_file_read(gHostCallBack, 3, "", &f, true)),
            std::string(kKXFileErrors) + "|79|kx_open_pref_file_read|");
  // With a subfolder the message names it, here Textures for 4; with -1 the number changes to 68
  // and the subfolder is left out.
  EXPECT_EQ(Describe(kx_open_pref_file_read(gHostCallBack, 4, "none", &f, true)),
            std::string(kKXFileErrors) + "|67|none|Textures|KX Extensions");
  EXPECT_EQ(Describe(kx_open_pref_file_read(gHostCallBack, -1, "none", &f, true)),
            std::string(kKXFileErrors) + "|68|none|KX Extensions");
  // Location code 3 is refused, and the error carries the argument's name and value.
  EXPECT_EQ(Describe(kx_open_pref_file_read_at(gHostCallBack, 3, -1, 1, &f)),
            std::string(kKXFileErrors) + "|55|kx_open_pref_file_read|file_location_code|3");
  EXPECT_EQ(Describe(KX_GetExternalsPrefFolder(gHostCallBack, nullptr)),
            std::string(kKXFileErrors) + "|55|KX_GetExternalsPrefFolder|fp|NULL");
  // The errors are just returned; none of the calls above may have shown an alert.
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(KXPrefFilesTest, WritingMakesTheFoldersAndDropsTheBareName) {
  // A file under the bare name, without ".txt", which the write below has to remove so that one
  // file remains for this name.
  Write(Pref(0) / "Defaults" / "d", "bare");
  kx_file_id f;
  ASSERT_TRUE(kx_open_pref_file_write(gHostCallBack, 3, "d.txt", &f).is_ok());
  kx_datei_schreiben(&f, "new");
  f.close();
  EXPECT_FALSE(fs::exists(Pref(0) / "Defaults" / "d"));
  // The file starts with the UTF-8 byte order mark, and the line written ends with a carriage
  // return and line feed.
  EXPECT_EQ(Read(Pref(0) / "Defaults" / "d.txt"), "\xEF\xBB\xBFnew\r\n");
  // A name without an ending gets ".txt", and the missing Symbols folder is created.
  ASSERT_TRUE(kx_open_pref_file_write(gHostCallBack, 5, "fresh", &f).is_ok());
  f.close();
  EXPECT_TRUE(fs::exists(Pref(0) / "Symbols" / "fresh.txt"));
}

TEST_F(KXPrefFilesTest, FallBackToTheApplicationOnlyFromUserAndWorkgroup) {
  Write(Pref(1) / "f.txt", "application");
  kx_file_id f;
  // Location 0 is the user's folder, which is empty, so the last argument decides: true goes on to
  // the application's file, false fails.
  ASSERT_TRUE(kx_open_pref_file_read_in(gHostCallBack, 0, -1, -1, "f", &f, true).is_ok());
  EXPECT_EQ(FirstLine(f), "application");
  EXPECT_TRUE(kx_open_pref_file_read_in(gHostCallBack, 0, -1, -1, "f", &f, false).failed());
}

TEST_F(KXPrefFilesTest, DeletingInBothPlacesReportsTheUsersResult) {
  Write(Pref(0) / "x.txt", "u");
  // There is no copy in the application's folder, yet the first call succeeds because the user's
  // file was deleted. The second fails since that file is gone.
  EXPECT_TRUE(kx_delete_pref_file_both(gHostCallBack, -1, "x.txt").is_ok());
  EXPECT_FALSE(fs::exists(Pref(0) / "x.txt"));
  EXPECT_TRUE(kx_delete_pref_file_both(gHostCallBack, -1, "x.txt").failed());
}

TEST_F(KXPrefFilesTest, SettingsLocationsSearchAndWriteTheirPaths) {
  kx_settings_location where(7, "prefs.txt", 1, 2, TXString(), "inner");
  kx_file_id f;
  // Has to come before the write: nothing exists at the location yet, so reading reports 106.
  EXPECT_TRUE(kx_open_settings_file_read(&where, &f).is_error(TXString(kKXFileErrors), 106));
  ASSERT_TRUE(kx_open_settings_file_write(&where, &f).is_ok());
  kx_datei_schreiben(&f, "written");
  f.close();
  // The numbers 1 and 2 stand for the first two folder names, and the empty part between them and
  // "inner" adds no level.
  const fs::path file = Standard(7, true) / "KX General Settings" / "Parameter Sets" / "inner" / "prefs.txt";
  EXPECT_EQ(Read(file), "\xEF\xBB\xBFwritten\r\n");
  ASSERT_TRUE(kx_open_settings_file_read(&where, &f).is_ok());
  EXPECT_EQ(FirstLine(f), "written");
  f.close();
  // The same place given by its keys.
  kx_settings_location byKeys(7, TXString("prefs.txt"), TXString("1"), TXString("2"), TXString(), TXString("inner"));
  ASSERT_TRUE(kx_open_settings_file_read(&byKeys, &f).is_ok());
  EXPECT_EQ(FirstLine(f), "written");
}

TEST_F(KXPrefFilesTest, StoresResolveTheirLocationAndWriteTheCurrentForm) {
  AddWorkgroup();
  AddWorkgroup();
  // The old form is a single file directly in the folder; the current form is a folder of that
  // name holding the settings file and a document.
  Write(Pref(2, 2) / "Old.txt", "old form");
  kx_settings_store store;
  store.set_in_kx_pref_folder(-1, "Old");
  kx_file_id f;
  ASSERT_TRUE(store.open_read(0, -1, true, &f).is_ok());
  // The search stores where it found the file: location 2 is a workgroup, and workgroup() tells
  // which one.
  EXPECT_EQ(store.location(), 2);
  EXPECT_EQ(store.workgroup(), 2);
  EXPECT_EQ(FirstLine(f), "old form");

  kx_settings_store missing;
  missing.set_in_kx_pref_folder(-1, "Nowhere");
  kxerror e = missing.open_read(0, -1, true, &f);
  // When nothing is found the store settles on the user's folder, and the error names the path in
  // the current form, Nowhere/Nowhere.txt.
  EXPECT_EQ(missing.location(), 0);
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|73|" + Utf8(KX(Pref(0) / "Nowhere" / "Nowhere.txt")));

  // Writing an old single file replaces it with the folder, the document and
  // the settings file.
  Write(Pref(0) / "Rail.txt", "old");
  // The empty document that a first write copies into the new folder as Rail.ydx.
  Write(Standard(14, false) / "KX Components" / "KX Empty.ydx", "doc");
  kx_settings_store rail;
  rail.set_in_kx_pref_folder(-1, "Rail.txt");
  kxerror w = rail.open_write(&f);
  ASSERT_TRUE(w.is_ok()) << Describe(w);
  kx_datei_schreiben(&f, "new");
  f.close();
  EXPECT_FALSE(fs::is_regular_file(Pref(0) / "Rail.txt"));
  EXPECT_EQ(Read(Pref(0) / "Rail" / "Rail.txt"), "\xEF\xBB\xBFnew\r\n");
  EXPECT_EQ(Read(Pref(0) / "Rail" / "Rail.ydx"), "doc");

  // A second write leaves the document alone.
  Write(Pref(0) / "Rail" / "Rail.ydx", "edited");
  ASSERT_TRUE(rail.open_write(&f).is_ok());
  kx_datei_schreiben(&f, "second");
  f.close();
  EXPECT_EQ(Read(Pref(0) / "Rail" / "Rail.ydx"), "edited");

  int32_t folder = 0;
  TXString relative;
  rail.get_relative_location(folder, relative);
  EXPECT_EQ(folder, 15);
  EXPECT_EQ(Utf8(relative), "KX Extensions\\Rail.txt");
  kx_settings_store below;
  // The empty part is skipped, so "a", "" and "b" give \a\b\N. Unlike the path above, this one
  // begins with a backslash.
  below.set_in_standard_folder(7, "N", "a", "", "b", 0, -1);
  below.get_relative_location(folder, relative);
  EXPECT_EQ(folder, 7);
  EXPECT_EQ(Utf8(relative), "\\a\\b\\N");

  // Read back in its current form, its location searched.
  kx_settings_store again;
  again.set_in_kx_pref_folder(-1, "Rail.txt");
  ASSERT_TRUE(again.open_read(0, -1, true, &f).is_ok());
  EXPECT_EQ(FirstLine(f), "second");
  EXPECT_TRUE(again.folder_found());

  // A name that would lead out of the folder is refused, and the store stays where it was.
  EXPECT_TRUE(rail.rename("..\\Escape").failed());
  EXPECT_TRUE(fs::exists(Pref(0) / "Rail" / "Rail.txt"));

  // Renamed to a name with ".txt", as stores are named, it is found again
  // under that name.
  f.close();
  // The folder and both files in it take the new name without its ending, so the edited document
  // moves along to Gate/Gate.ydx.
  ASSERT_TRUE(rail.rename("Gate.txt").is_ok());
  EXPECT_EQ(Read(Pref(0) / "Gate" / "Gate.ydx"), "edited");
  kx_settings_store gate;
  gate.set_in_kx_pref_folder(-1, "Gate.txt");
  ASSERT_TRUE(gate.open_read(0, -1, true, &f).is_ok());
  EXPECT_EQ(FirstLine(f), "second");
  EXPECT_TRUE(gate.folder_found());
}

}  // namespace
}  // namespace kxtest
