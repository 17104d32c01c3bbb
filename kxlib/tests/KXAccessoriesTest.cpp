// Accessory lists over the host's resource lists, the clean-up after an
// import, the CodeRef file, the name-conflict rule and replacement
// resources.
#include <functional>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxaccessories.h"
#include "kx/kxhostvars.h"
#include "kx/kxpsarray.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

// Runs the accessory code against the test host and checks both what it returns and what the
// document holds afterwards. The fixture makes resources by type and name, the lists under test
// collect or import them, and a name lookup through gSDK shows what arrived or was deleted. Errors
// travel in a kxerror passed in by the caller, which Describe turns into text with its parts
// separated by bars. The CodeRef tests exchange a text file with the code under Pref(0), while the
// folder and replacement tests first lay out text files in a Standard folder.
std::string Text(const TXString& t) { return t.GetStdString(); }

class KXAccessoriesTest : public KXTest {
 protected:
  // The resource is made directly in the host's document, and its handle is derived from the id,
  // so it can be compared with handles that gSDK returns.
  KDObjectHandle Resource(int16_t type, const std::u16string& name) {
    return ydhost::Document::HandleOf(host.Doc().NewResource(type, name).id);
  }
  // The lookup takes a name but no type, so resources of different types need different names
  // within a test.
  bool Exists(const char* name) { return gSDK->GetNamedObject(TXString(name)) != nullptr; }
};

TEST_F(KXAccessoriesTest, CollectingRefusesATypeWithoutObjects) {
  zubehoerliste list;
  EXPECT_EQ(list.object_type(), -1);
  EXPECT_FALSE(list.has_list());
  kxerror e;
  list.collect_from_current_document(e, 0);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|28|zubehoerliste::collect_from_current_document|objekttyp|0");
  EXPECT_FALSE(list.has_list());
  // A refused type is not stored: the list still has the -1 it was made with.
  EXPECT_EQ(list.object_type(), -1);
  // Each call gets a fresh error, because a call that receives a held one does nothing and would
  // report nothing of its own.
  kxerror f;
  list.collect_from_yd_folder_and_subfolder(f, -3, 105, TXString("Rail"));
  EXPECT_EQ(Describe(f),
            std::string(kKXErrors) + "|28|zubehoerliste::collect_from_yd_folder_and_subfolder|objekttyp|-3");
  kxerror g;
  list.collect_from_default_content(g, 0);
  EXPECT_EQ(Describe(g), std::string(kKXErrors) + "|28|zubehoerliste::collect_from_default_content|objekttyp|0");
}

// An error the caller already holds stays, and the operation does nothing.
TEST_F(KXAccessoriesTest, AHeldErrorIsKeptAndNothingIsDone) {
  Resource(66, u"Oak");
  Write(Pref(0) / "KX Railings.txt", "CodeRef = 4\nMG = 2\n");
  zubehoerliste list;
  kx_coderef_datei file;
  // 9.5 and 3 differ from the file's 2 and 4 and from the defaults 75 and -1, so either a read or
  // a reset would show.
  file.m_mg = 9.5;
  file.m_coderef = 3;
  int32_t index = 7;
  struct Case {
    const char* what;
    // The lambdas capture by reference, so all cases work on the one list, file and index that are
    // checked after the loop.
    std::function<void(kxerror&)> run;
  };
  const Case cases[] = {
      {"current document", [&](kxerror& e) { list.collect_from_current_document(e, 66); }},
      {"default content", [&](kxerror& e) { list.collect_from_default_content(e, 66); }},
      {"folder", [&](kxerror& e) { list.collect_from_yd_folder_and_subfolder(e, 66, 105, TXString("Rail")); }},
      {"import all", [&](kxerror& e) { list.import_all(e); }},
      {"import by name", [&](kxerror& e) { list.import_by_name(e, TXString("Oak"), &index); }},
      {"read", [&](kxerror& e) { file.read(e, 131); }},
      {"write", [&](kxerror& e) { file.write(e, 131); }},
      {"apply", [&](kxerror& e) { file.apply(e, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An unchanged log size shows that the operation returned before it reached any logged host
    // routine.
    const size_t calls = host.Log().Size();
    kxerror e(TXString(kKXErrors), int16_t(40));
    c.run(e);
    EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|40");
    EXPECT_EQ(host.Log().Size(), calls);
  }
  EXPECT_FALSE(list.has_list());
  EXPECT_EQ(index, 7);
  EXPECT_EQ(file.m_mg, 9.5);
  EXPECT_EQ(file.m_coderef, 3);
  EXPECT_EQ(Read(Pref(0) / "KX Railings.txt"), "CodeRef = 4\nMG = 2\n");
}

TEST_F(KXAccessoriesTest, DocumentListsAndInternalIndexes) {
  Resource(66, u"Oak");
  Resource(66, u"Ash");
  Resource(97, u"Brick");
  zubehoerliste hatches;
  kxerror e;
  hatches.collect_from_current_document(e, 66);
  ASSERT_TRUE(e.is_ok());
  ASSERT_TRUE(hatches.has_list());
  EXPECT_EQ(hatches.count(), 2);
  // Entries count from 1: with two hatches, 1 and 2 are valid, while 0 and 3 answer -1.
  EXPECT_EQ(hatches.entry_index(0), -1);
  EXPECT_EQ(hatches.entry_index(3), -1);
  int32_t expected = 0;
  gSDK->GetIndexByName(TXString("Oak"), expected);
  ASSERT_GT(expected, 0);
  const int32_t a = hatches.entry_index(1), b = hatches.entry_index(2);
  // The order of the host's list is left open, so either entry may be Oak.
  EXPECT_TRUE(a == expected || b == expected);
  EXPECT_NE(a, b);
  kx_ps_array names;
  hatches.names_into(names);
  TXString n;
  // The name array counts from 0, unlike entry_index, and comes out sorted: Oak was made first but
  // stands second.
  ASSERT_EQ(names.size(), 2);
  EXPECT_EQ(Text(names.get_name(0, n)), "Ash");
  EXPECT_EQ(Text(names.get_name(1, n)), "Oak");

  int32_t index = -1;
  hatches.import_by_name(e, TXString("Oak"), &index);  // already in the document
  EXPECT_EQ(index, expected);
  hatches.import_by_name(e, TXString("Elm"), &index);
  // The variable still held Oak's index from the call before, so a name that is not found is
  // reported by writing 0, not by leaving the old value.
  EXPECT_EQ(index, 0);

  // Keep names need a held list; empty names are never kept.
  zubehoerliste none;
  none.add_keep_name(TXString("Oak"));
  EXPECT_EQ(none.keep_name_count(), 0);
  hatches.add_keep_name(TXString(""));
  hatches.add_keep_name(TXString("Oak"));
  EXPECT_EQ(hatches.keep_name_count(), 1);
  EXPECT_TRUE(hatches.is_keep_name(TXString("Oak")));
  EXPECT_FALSE(hatches.is_keep_name(TXString("oak")));
  EXPECT_FALSE(hatches.is_keep_name(TXString("")));

  hatches.release_list();
  EXPECT_FALSE(hatches.has_list());
  EXPECT_EQ(hatches.count(), 0);
  EXPECT_EQ(hatches.keep_name_count(), 1);  // keep names stay
}

TEST_F(KXAccessoriesTest, FolderContentIsImportedByName) {
  fs::path folder = Standard(105, false) / "Rail";
  fs::create_directories(folder);
  // Each line holds a type, a tab and a name; the entry of type 97 must be filtered out when 66 is
  // asked for.
  Write(folder / "hatches.txt", "66\tPlank\n66\tStone\n97\tNot a hatch\n");
  zubehoerliste list;
  kxerror e;
  // The folder was created as "Rail"; a leading backslash in the subfolder name is accepted.
  list.collect_from_yd_folder_and_subfolder(e, 66, 105, TXString("\\Rail"));
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(list.count(), 3);  // "-" (the document has no hatch), Plank, Stone
  // Preference 130 is raised for the call and lowered again.
  uint8_t shown = 7;
  // The 7 put in beforehand is neither state of the preference, so the 0 must have been written by
  // the host.
  JD_GetPreference(gHostCallBack, 130, &shown);
  EXPECT_EQ(shown, 0);
  // Collecting only lists the folder's content; a resource enters the document when it is
  // imported.
  EXPECT_FALSE(Exists("Stone"));
  int32_t index = 0;
  list.import_by_name(e, TXString("Stone"), &index);
  EXPECT_TRUE(Exists("Stone"));
  EXPECT_GT(index, 0);
  EXPECT_FALSE(Exists("Plank"));
  list.import_all(e);
  EXPECT_TRUE(Exists("Plank"));
  list.release_list();

  // The default content of hatches is folder 105.
  zubehoerliste defaults;
  defaults.collect_from_default_content(e, 66);
  EXPECT_TRUE(defaults.has_list());
  defaults.release_list();
}

TEST_F(KXAccessoriesTest, CleanUpDeletesWhatAnImportBroughtAlong) {
  Resource(66, u"Old");
  kx_zubehoer_satz before;
  kxerror e;
  // This must run before the import, since whatever it does not find counts as new later.
  before.collect_from_document(e);
  ASSERT_TRUE(e.is_ok());
  EXPECT_EQ(before.list(1).object_type(), 66);
  EXPECT_EQ(before.list(0).object_type(), 97);
  // An import brought two hatches and a texture; one hatch was wanted.
  Resource(66, u"Wanted");
  Resource(66, u"Extra");
  Resource(97, u"Stray");
  before.note_imported(TXString("Wanted"));
  EXPECT_TRUE(before.list(1).is_keep_name(TXString("Wanted")));
  // One set is both the object called and the argument. Old stays because it was collected, Wanted
  // because it is a keep name; Extra and Stray are neither.
  before.remove_new_resources(before);
  EXPECT_TRUE(Exists("Old"));
  EXPECT_TRUE(Exists("Wanted"));
  EXPECT_FALSE(Exists("Extra"));
  EXPECT_FALSE(Exists("Stray"));

  // Without a keep name all three go.
  kx_zubehoer_satz again;
  again.collect_from_document(e);
  Resource(66, u"A1");
  Resource(66, u"A2");
  Resource(97, u"T1");
  again.remove_new_resources(again);
  EXPECT_FALSE(Exists("A1") || Exists("A2") || Exists("T1"));
  // The second set has no keep names, but Wanted was in the document when it was collected and so
  // is no longer new.
  EXPECT_TRUE(Exists("Wanted"));
}

TEST_F(KXAccessoriesTest, CodeRefFileRoundTripAndLooseReading) {
  kx_coderef_datei file;
  EXPECT_EQ(file.m_mg, 75.0);
  EXPECT_EQ(file.m_coderef, -1);
  file.m_mg = 2.5;
  file.m_coderef = 12;
  kxerror e;
  file.write(e, 131);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  const std::string written = Read(Pref(0) / "KX Railings.txt");
  // The value is padded on the left and has 20 decimals; the line break in the search text makes
  // sure that MG begins a line.
  EXPECT_NE(written.find("\nMG =      2.50000000000000000000"), std::string::npos) << written;
  EXPECT_NE(written.find("CodeRef = 12"), std::string::npos);
  EXPECT_NE(written.find("--EOF--"), std::string::npos);
  kx_coderef_datei back;
  back.read(e, 131);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_EQ(back.m_mg, 2.5);
  EXPECT_EQ(back.m_coderef, 12);

  // Any order, blanks around, a lower-case end mark, a lower-case key
  // ignored, and nothing read after the end mark.
  Write(Pref(0) / "KX Railings.txt",
        "KXEXTVERSION = 1\n  CodeRef = 7  \nmg = 9\nMG = 1.25\n--eof--\nMG = 3\n");
  back.read(e, 131);
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(back.m_mg, 1.25);
  EXPECT_EQ(back.m_coderef, 7);

  Write(Pref(0) / "KX Railings.txt", "KXEXTVERSION = 1\nCodeRef = 4\nMG = -2\n");
  back.read(e, 131);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|27");
  // The refused -2 brings back the default 75, not the 1.25 of the previous read, while the
  // CodeRef of the same file is still taken.
  EXPECT_EQ(back.m_mg, 75.0);
  EXPECT_EQ(back.m_coderef, 4);
  Write(Pref(0) / "KX Railings.txt", "CodeRef = 5\n");
  // Without clearing, the read would do nothing and the 27 checked below would be the old one.
  e.clear();
  back.read(e, 131);
  EXPECT_EQ(Describe(e), std::string(kKXErrors) + "|27");
}

TEST_F(KXAccessoriesTest, NameConflictRule) {
  Resource(66, u"Taken");
  kx_resource_conflict_env rule;
  TXString name("Taken");
  // In the initial mode the answer depends on the document: 0 for a name in use, 1 for a free or
  // empty one.
  EXPECT_EQ(kx_resource_conflict_rule(name, &rule), 0);
  name = TXString("Free");
  EXPECT_EQ(kx_resource_conflict_rule(name, &rule), 1);
  name = TXString("");
  EXPECT_EQ(kx_resource_conflict_rule(name, &rule), 1);
  rule.mode = 1;
  name = TXString("Taken");
  // Mode 1 answers 1 even though the name is in use.
  EXPECT_EQ(kx_resource_conflict_rule(name, &rule), 1);
  rule.mode = 2;
  EXPECT_EQ(kx_resource_conflict_rule(name, &rule), 2);
  EXPECT_EQ(Text(name), "Taken");  // no new name: kept
  rule.new_name = TXString("Renamed");
  // The name is passed by reference, and mode 2 overwrites it once new_name is not empty.
  EXPECT_EQ(kx_resource_conflict_rule(name, &rule), 2);
  EXPECT_EQ(Text(name), "Renamed");
  rule.mode = 7;
  // Modes outside 0 to 2 are handed back unchanged, negative ones too.
  EXPECT_EQ(kx_resource_conflict_rule(name, &rule), 7);
  rule.mode = -1;
  EXPECT_EQ(kx_resource_conflict_rule(name, &rule), -1);
}

TEST_F(KXAccessoriesTest, ReplacementResources) {
  EXPECT_EQ(kx_get_replacement_resource(gHostCallBack, TXString(""), 120, 0), nullptr);
  EXPECT_EQ(kx_get_replacement_resource(gHostCallBack, TXString("Mine"), 67, 0), nullptr);
  // From the plug-in components folder of the folder specifier.
  fs::path folder = Standard(103, false) / "KX Components";
  fs::create_directories(folder);
  Write(folder / "replacements.txt", "120\tReplacement-Gradient\n66\tReplacement-Hatch\n");
  const size_t imports = host.Log().Count("ISDK::ImportResource");
  KDObjectHandle imported = kx_get_replacement_resource(gHostCallBack, TXString("Mine"), 120, 103);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(host.Log().Count("ISDK::ImportResource"), imports + 1);
  // The file lists it as Replacement-Gradient, but it enters the document under the name the
  // caller asked for.
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Mine")), imported);
  EXPECT_EQ(gSDK->GetObjectType(imported), 120);
  EXPECT_EQ(kx_get_replacement_resource(gHostCallBack, TXString("Other"), 97, 103), nullptr);  // none listed

  // The document already holds one: a copy carries the caller's name.
  KDObjectHandle original = Resource(120, u"Replacement-Gradient");
  KDObjectHandle copy = kx_get_replacement_resource(gHostCallBack, TXString("Second"), 120, 103);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Second")), copy);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Replacement-Gradient")), original);
}

}  // namespace
}  // namespace kxtest
