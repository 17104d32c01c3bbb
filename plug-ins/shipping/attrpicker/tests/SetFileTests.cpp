// Settings sets as XML files: every key written and read back, files that
// outside readers accept, names that would leave the settings folder, files
// written over longer ones, keys a file lacks, and the built-in sets.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "ModuleLink.h"
#include "AttrpickerTestHost.h"
#include "Categories.h"
#include "SettingsSets.h"

using namespace Attrpicker;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SetFileTest : public AttrpickerTest {};

// One set per category with only that byte on: each file passes xmllint,
// ElementTree finds all 43 keys with exactly that one "true", and reading
// it back sets exactly that byte.
TEST_F(SetFileTest, EveryKeyRoundTripsThroughAFileOutsideReadersAccept) {
  for (const CategoryRow& r : kCategories) {
    CategoryChecks checks;
    checks.bytes[r.byte] = 1;
    ASSERT_TRUE(WriteSettingsSet(TXString(r.setKey), checks)) << r.setKey;
    CategoryChecks back;
    for (auto& b : back.bytes) b = 7;
    ASSERT_TRUE(ReadSettingsSet(TXString(r.setKey), back)) << r.setKey;
    for (const CategoryRow& k : kCategories) EXPECT_EQ(back.bytes[k.byte], k.byte == r.byte ? 1 : 0) << r.setKey;
    EXPECT_EQ(back.bytes[0], 7);  // group bytes are not stored
  }
  int status = -1;
  const std::string lint = CommandOutput("xmllint --noout '" + SetFolder().string() + "'/*.xml", &status);
  EXPECT_EQ(status, 0) << lint;
  const std::string script =
      "import sys, glob, os, xml.etree.ElementTree as ET\n"
      "for f in sorted(glob.glob(sys.argv[1] + '/*.xml')):\n"
      "    root = ET.parse(f).getroot()\n"
      "    s = root.find('DialogSettings')\n"
      "    on = [k for k, v in s.attrib.items() if v == 'true']\n"
      "    print(root.tag, os.path.basename(f)[:-4], len(s.attrib), ','.join(on))\n";
  std::ofstream(SetFolder().parent_path() / "check.py") << script;
  const std::string out = CommandOutput("/usr/bin/python3 '" + (SetFolder().parent_path() / "check.py").string() +
                                        "' '" + SetFolder().string() + "'");
  for (const CategoryRow& r : kCategories) {
    const std::string line = std::string("EyeDropperSettings ") + r.setKey + " 43 " + r.setKey + "\n";
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  }
}

TEST_F(SetFileTest, NamesThatWouldLeaveTheFolderAreRefused) {
  CategoryChecks checks;
  checks.bytes[kFillStyle] = 1;
  ASSERT_TRUE(WriteSettingsSet(TXString("kept"), checks));
  const fs::path user = SetFolder().parent_path().parent_path();
  for (const char* bad : {"", ".", "..", "../escape", "..\\escape", "a/b", "c:d", "a*b", "say\"hi", "<x>", "x|y",
                          "/tmp/attrpicker-escape"}) {
    const TXString name(bad);
    EXPECT_FALSE(IsSafeSetName(name)) << bad;
    EXPECT_FALSE(WriteSettingsSet(name, checks)) << bad;
    CategoryChecks read;
    EXPECT_FALSE(ReadSettingsSet(name, read)) << bad;
    EXPECT_FALSE(RenameSettingsSet(TXString("kept"), name)) << bad;
    EXPECT_FALSE(RenameSettingsSet(name, TXString("other"))) << bad;
    EXPECT_FALSE(DeleteSettingsSet(name)) << bad;
    EXPECT_FALSE(WriteDefaultSettingsSet(name, true)) << bad;
  }
  EXPECT_TRUE(fs::exists(SetFolder() / "kept.xml"));
  EXPECT_FALSE(fs::exists(SetFolder().parent_path() / "escape.xml"));
  EXPECT_FALSE(fs::exists(user / "escape.xml"));
  EXPECT_FALSE(fs::exists("/tmp/attrpicker-escape.xml"));
  for (const char* good : {"a", "My set 2", "x.y", "...", "Ünïcode"}) EXPECT_TRUE(IsSafeSetName(TXString(good))) << good;
}

// "false" is one letter longer than "true": the all-on file written over the
// all-off one must leave none of its bytes.
TEST_F(SetFileTest, AShorterSetOverALongerFileLeavesNoOldBytes) {
  CategoryChecks off, on;
  for (const CategoryRow& r : kCategories) on.bytes[r.byte] = 1;
  ASSERT_TRUE(WriteSettingsSet(TXString("s"), off));
  const auto longer = fs::file_size(SetFolder() / "s.xml");
  ASSERT_TRUE(WriteSettingsSet(TXString("s"), on));
  const auto shorter = fs::file_size(SetFolder() / "s.xml");
  EXPECT_EQ(longer - shorter, 43u);
  int status = -1;
  const std::string lint = CommandOutput("xmllint --noout '" + (SetFolder() / "s.xml").string() + "'", &status);
  EXPECT_EQ(status, 0) << lint << Slurp(SetFolder() / "s.xml");
  CategoryChecks back;
  ASSERT_TRUE(ReadSettingsSet(TXString("s"), back));
  for (const CategoryRow& r : kCategories) EXPECT_EQ(back.bytes[r.byte], 1) << r.setKey;
}

TEST_F(SetFileTest, ValuesReadAsTheyAreSpelledAndMissingKeysReadOff) {
  fs::create_directories(SetFolder());
  // FillBackColor is missing right after a "true": it reads off, not the
  // text of the key before it.
  std::ofstream(SetFolder() / "hand.xml")
      << "<?xml version=\"1.0\"?>\n<EyeDropperSettings><DialogSettings FillForeColor=\"true\" "
         "FillStyle=\"TRUE\" FillTexture=\"True\" PenForeColor=\"1\" PenBackColor=\"yes\" PenStyle=\"\" "
         "LineWeight=\"false\"/></EyeDropperSettings>\n";
  CategoryChecks c;
  for (auto& b : c.bytes) b = 1;
  ASSERT_TRUE(ReadSettingsSet(TXString("hand"), c));
  const struct {
    int byte;
    int expected;
  } cases[] = {{kFillForeColor, 1}, {kFillBackColor, 0}, {kFillStyle, 1}, {kFillTexture, 1}, {kPenForeColor, 0},
               {kPenBackColor, 0},  {kPenStyle, 0},      {kLineWeight, 0}, {kObjectImageEffects, 0}};
  for (const auto& k : cases) EXPECT_EQ(c.bytes[k.byte], k.expected) << "byte " << k.byte;
  // A byte of 2 is written as "false".
  CategoryChecks two;
  two.bytes[kFillStyle] = 2;
  ASSERT_TRUE(WriteSettingsSet(TXString("two"), two));
  EXPECT_NE(Slurp(SetFolder() / "two.xml").find("FillStyle=\"false\""), std::string::npos);
  // Not XML, or no "DialogSettings": the record is left as it was.
  std::ofstream(SetFolder() / "broken.xml") << "<EyeDropperSettings><Other/>";
  std::ofstream(SetFolder() / "other.xml") << "<EyeDropperSettings><Other FillStyle=\"true\"/></EyeDropperSettings>";
  CategoryChecks kept;
  kept.bytes[kPenStyle] = 1;
  EXPECT_FALSE(ReadSettingsSet(TXString("broken"), kept));
  EXPECT_FALSE(ReadSettingsSet(TXString("other"), kept));
  EXPECT_EQ(kept.bytes[kPenStyle], 1);
}

TEST_F(SetFileTest, BuiltInSetsAreWrittenOnceWhenTheFolderIsNew) {
  const TXString allOn = BuiltInSetName(true), allOff = BuiltInSetName(false);
  ASSERT_FALSE(allOn.IsEmpty());
  ASSERT_NE(allOn.Compare(allOff), 0);
  EXPECT_TRUE(WriteDefaultSettingsSet(allOn, false));
  EXPECT_TRUE(WriteDefaultSettingsSet(allOff, true));
  CategoryChecks on, off;
  ASSERT_TRUE(ReadSettingsSet(allOn, on));
  ASSERT_TRUE(ReadSettingsSet(allOff, off));
  for (const CategoryRow& r : kCategories) {
    const int onValue = r.byte == kPickupSetsDefault ? 0 : 1;
    const int offValue = r.byte == kOtherPluginParameters ? 1 : 0;
    EXPECT_EQ(on.bytes[r.byte], onValue) << r.setKey;
    EXPECT_EQ(off.bytes[r.byte], offValue) << r.setKey;
  }
  // The keys in table order up to the identification data, then the object
  // keys, the pick-up-sets-default key last.
  std::ifstream in(SetFolder() / (allOn.GetStdString() + ".xml"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  for (const char* key : {"FillForeColor", "OtherIFCData", "ObjectOpacity", "ObjectDropShadow", "UseClassAttributes",
                          "OtherLabelPosition", "ObjectImageEffects", "PickupSetsDefault"}) {
    const size_t found = text.find(std::string(key) + "=", at);
    ASSERT_NE(found, std::string::npos) << key << " in\n" << text;
    at = found;
  }
  // Once the folder exists nothing is written, even for a deleted set.
  fs::remove(SetFolder() / (allOn.GetStdString() + ".xml"));
  EXPECT_FALSE(WriteDefaultSettingsSet(allOn, false));
  EXPECT_FALSE(fs::exists(SetFolder() / (allOn.GetStdString() + ".xml")));
}

TEST_F(SetFileTest, ListingRenamingAndDeleting) {
  TXStringArray names{TXString("kept")};
  ListSettingsSets(names);  // no folder yet: the list stays as it was
  ASSERT_EQ(names.GetSize(), 1u);
  EXPECT_EQ(names[0].GetStdString(), "kept");
  CategoryChecks c;
  ASSERT_TRUE(WriteSettingsSet(TXString("abc"), c));
  std::ofstream(SetFolder() / "notes.txt") << "a text file";
  std::ofstream(SetFolder() / "abc") << "no extension";
  ListSettingsSets(names);
  std::set<std::string> listed;
  for (const TXString& n : names) listed.insert(n.GetStdString());
  EXPECT_FALSE(listed.count("kept"));  // replaced by the folder's files
  EXPECT_TRUE(listed.count("notes")) << names.GetSize();
  EXPECT_TRUE(listed.count("abc"));
  CategoryChecks untouched;
  untouched.bytes[kPenStyle] = 1;
  EXPECT_FALSE(ReadSettingsSet(TXString("notes"), untouched));  // no notes.xml
  EXPECT_EQ(untouched.bytes[kPenStyle], 1);
  // The file without extension goes first, the set file stays.
  EXPECT_TRUE(DeleteSettingsSet(TXString("abc")));
  EXPECT_FALSE(fs::exists(SetFolder() / "abc"));
  EXPECT_TRUE(fs::exists(SetFolder() / "abc.xml"));
  EXPECT_TRUE(DeleteSettingsSet(TXString("abc")));
  EXPECT_FALSE(fs::exists(SetFolder() / "abc.xml"));
  EXPECT_FALSE(DeleteSettingsSet(TXString("abc")));
  // A name with a dot: its file is the name with ".xml" after it; the set
  // named by the part before the dot stays.
  std::ofstream(SetFolder() / "x.y.xml") << "<EyeDropperSettings/>";
  std::ofstream(SetFolder() / "x.xml") << "<EyeDropperSettings/>";
  EXPECT_TRUE(DeleteSettingsSet(TXString("x.y")));
  EXPECT_FALSE(fs::exists(SetFolder() / "x.y.xml"));
  EXPECT_TRUE(fs::exists(SetFolder() / "x.xml"));
  ASSERT_TRUE(WriteSettingsSet(TXString("old"), c));
  EXPECT_TRUE(RenameSettingsSet(TXString("old"), TXString("new")));
  EXPECT_TRUE(fs::exists(SetFolder() / "new.xml"));
  EXPECT_FALSE(fs::exists(SetFolder() / "old.xml"));
  // What the save asks before it overwrites: the renamed set is there, the
  // old name no longer.
  EXPECT_TRUE(SettingsSetExists(TXString("new")));
  EXPECT_FALSE(SettingsSetExists(TXString("old")));
  // The mode bar's list: the unsaved entry first, built-in sets bracketed.
  ASSERT_TRUE(WriteDefaultSettingsSet(BuiltInSetName(true), true));
  const std::vector<TXString> entries = SettingsSetEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].Compare(UnsavedSetLabel()), 0);
  bool bracketed = false;
  for (const TXString& e : entries) bracketed |= e.Compare(WrapInAngleBrackets(BuiltInSetName(true))) == 0;
  EXPECT_TRUE(bracketed);
  EXPECT_EQ(StripAngleBrackets(TXString("<x>")).GetStdString(), "x");
  EXPECT_EQ(StripAngleBrackets(TXString("<")).GetStdString(), "<");
  EXPECT_EQ(StripAngleBrackets(TXString("<>")).GetStdString(), "");
  EXPECT_EQ(StripAngleBrackets(TXString("x>")).GetStdString(), "x>");
}

// The manager's calls: the user sets leave out the built-in ones in any
// letter case; the record's name follows its set through a rename and is
// emptied when its set is deleted, but not for another set's change.
TEST_F(SetFileTest, TheManagersCallsKeepTheRecordsNameWithItsSet) {
  CategoryChecks c;
  std::string upper = BuiltInSetName(true).GetStdString();
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  for (const std::string& n : {std::string("mine"), upper, BuiltInSetName(false).GetStdString(), std::string("other")})
    ASSERT_TRUE(WriteSettingsSet(TXString(n.c_str()), c)) << n;
  std::vector<TXString> users{TXString("stale")};
  GetUserSettingsSetNames(users);
  std::set<std::string> listed;
  for (const TXString& n : users) listed.insert(n.GetStdString());
  EXPECT_EQ(listed, (std::set<std::string>{"mine", "other"}));

  SettingsSetRecord record;
  record.checks.bytes[kPenStyle] = 1;
  record.name = TXString("MINE");
  EXPECT_TRUE(SaveSettingsSetAs(record, TXString("saved")));
  EXPECT_EQ(record.name.GetStdString(), "saved");
  CategoryChecks back;
  ASSERT_TRUE(ReadSettingsSet(TXString("saved"), back));
  EXPECT_EQ(back.bytes[kPenStyle], 1);
  // A set that cannot be written is not reported saved, and the record keeps
  // its name: a folder stands where the file would go.
  fs::create_directories(SetFolder() / "blocked.xml");
  EXPECT_FALSE(SaveSettingsSetAs(record, TXString("blocked")));
  EXPECT_EQ(record.name.GetStdString(), "saved");
  fs::remove(SetFolder() / "blocked.xml");
  record.name = TXString("MINE");
  EXPECT_TRUE(RenameSettingsSetTracked(record, TXString("mine"), TXString("yours")));
  EXPECT_EQ(record.name.GetStdString(), "yours");
  EXPECT_FALSE(RenameSettingsSetTracked(record, TXString("absent"), TXString("x")));
  EXPECT_TRUE(RenameSettingsSetTracked(record, TXString("other"), TXString("third")));
  EXPECT_EQ(record.name.GetStdString(), "yours");
  EXPECT_TRUE(DeleteSettingsSetTracked(record, TXString("third")));
  EXPECT_EQ(record.name.GetStdString(), "yours");
  EXPECT_TRUE(DeleteSettingsSetTracked(record, TXString("yours")));
  EXPECT_TRUE(record.name.IsEmpty());
}

}  // namespace
