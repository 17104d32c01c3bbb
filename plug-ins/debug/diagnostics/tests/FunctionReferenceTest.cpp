// The function reference editor through the scripted user, with the real
// diagnostics.so: the reference and its German translation in the host's
// folders, edits, languages, new items, Cancel and the read-only refusal,
// and the notes editor.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "DiagnosticsTest.h"
#include "ydhost/Files.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

namespace fs = std::filesystem;

class FunctionReferenceTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    reference = folder / "Application" / "Source" / "CoreYardscript" / "Source" / "Pascal.ProcCalls.Defs.xml";
    LoadPlugin();
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, folder.string());
    Say("folders " + (folder / "Application").string() + " " + (folder / "User").string());
    // The locale files' folder is the host's standard folder 3.
    locale = ydhost::StandardFolder(host, 3, false, u"") / "Yardscript Reference.de-de.xml";
    userLocale = ydhost::StandardFolder(host, 3, true, u"") / "Yardscript Reference.de-de.xml";
    const fs::path data = fs::path(YD_DIAGNOSTICS_TEST_DATA) / "scriptreference";
    fs::create_directories(reference.parent_path());
    fs::create_directories(locale.parent_path());
    fs::copy_file(data / "reference.xml", reference);
    fs::copy_file(data / "Yardscript Reference.de-de.xml", locale);
    referenceBefore = Read(reference);
    localeBefore = Read(locale);
  }
  void TearDown() override {
    session.reset();
    DiagnosticsTest::TearDown();
  }
  void Say(const std::string& line) { ASSERT_EQ(session->RunLine(line), 0) << line << ": " << session->lastError; }
  // A script of text steps and steps that read the open dialog, in order.
  struct Script {
    ydhost::UIDialogScript script;
    Script& Steps(const std::string& text) {
      std::string error;
      EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, script.steps, &error)) << error;
      return *this;
    }
    Script& Call(std::function<void(ydhost::UIDialog&)> call) {
      ydhost::UIStep look;
      look.verb = "call";
      look.call = std::move(call);
      script.steps.push_back(std::move(look));
      return *this;
    }
  };
  void Queue(Script& s, const std::string& match) {
    s.script.match = match;
    ydhost::UIModel::Of(host).QueueScript(std::move(s.script));
  }
  static std::string Text(ydhost::UIDialog& d, int control) { return ydhost::ToUtf8(d.Find(control)->text); }
  const std::vector<ydhost::UIAlert>& Alerts() { return ydhost::UIModel::Of(host).Alerts(); }

  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
  fs::path reference, locale, userLocale;
  std::string referenceBefore, localeBefore;
};

TEST_F(FunctionReferenceTest, EditsAddsAndTranslatesThenOKWritesBothFiles) {
  std::string counter, declaration, prototype, changedBefore;
  Say("dialog-script for YSFRNewItem set 5 \"foo\"; ok");
  Script main;
  main.Call([&](ydhost::UIDialog& d) {
        counter = Text(d, 11);
        changedBefore = Text(d, 23);
      })
      .Steps("click 93; click 47; set 55 h; select 56 26; click 47; set 55 name; select 56 38; set 58 \"the name\"")
      .Call([&](ydhost::UIDialog& d) {
        declaration = Text(d, 38);
        prototype = Text(d, 83);
      })
      .Steps("lbselect 14 0; set 43 \"MOVES AN OBJECT BY AN OFFSET. SEE [[note:offsets]].\"; "
             "lbselect 14 3; select 5 1; lbselect 14 0; set 43 \"Verschiebt es.\"; select 5 0; lbselect 14 3; ok");
  Queue(main, "YSFunctionReference");
  Say("menu YSFuntionReferenceMenu");
  EXPECT_EQ(counter, "0 / 3");
  EXPECT_EQ(changedBefore, "2019:05:01T10:30:00");
  // Twelve blanks, the name, blanks up to the longest name plus five, " : ".
  EXPECT_EQ(declaration, "PROCEDURE Foo(\r\n            h" + std::string(8, ' ') + " : HANDLE;\r\n            name" +
                             std::string(5, ' ') + " : STRING;);");
  EXPECT_EQ(prototype, "void Foo(BlankHandle, TYSInputString);");

  const std::string written = Read(reference);
  EXPECT_NE(written.find("<Name>Foo</Name>"), std::string::npos);
  EXPECT_NE(written.find("<IDName>procFoo</IDName>"), std::string::npos);
  EXPECT_NE(written.find("<ID>13</ID>"), std::string::npos);
  EXPECT_NE(written.find("<Type>handleMode</Type>"), std::string::npos);
  EXPECT_NE(written.find("<Desc>the name</Desc>"), std::string::npos);
  // A change of letter case alone is no change: the text and the date stay.
  EXPECT_NE(written.find("Moves an object by an offset. See [[note:offsets]]."), std::string::npos);
  EXPECT_NE(written.find("<ChangedDate>2019:05:01T10:30:00</ChangedDate>"), std::string::npos);
  EXPECT_EQ(written.find("Verschiebt"), std::string::npos);
  const std::string translated = Read(locale);
  EXPECT_NE(translated.find("<Description>Verschiebt es.</Description>"), std::string::npos);
  EXPECT_NE(translated.find("locale=\"de-de\""), std::string::npos);
  ExpectNoViolations();
}

// The obsolete-names table and the stub-module update sort the reference
// itself: the list and the shown item are read again, and the shown item
// keeps its own record.
TEST_F(FunctionReferenceTest, AnExportThatSortsTheReferenceKeepsTheShownItem) {
  const fs::path stub = folder / "ys.py";
  std::ofstream(stub) << "# before\n";
  const std::pair<const char*, std::string> exports[] = {
      {"click 8", "dialog-script for YSExportWikiObsoleteTable ok"},  // the obsolete-names table
      {"click 9", "choose-file " + stub.string()},                      // the stub module
  };
  for (const auto& [button, answer] : exports) {
    SCOPED_TRACE(button);
    std::ofstream(reference, std::ios::binary | std::ios::trunc)
        << "<YardscriptReference>"
           "<Item><Name>Zulu</Name><ID>1</ID><Category>Zed</Category><Implemented>True</Implemented></Item>"
           "<Item><Name>Alpha</Name><ID>2</ID><Category>First</Category><OldVersion>2400</OldVersion>"
           "<Implemented>True</Implemented></Item>"
           "</YardscriptReference>";
    std::string name, counter;
    Script main;
    main.Steps("lbselect 14 0; click 97").Call([&](ydhost::UIDialog& d) {
      name = Text(d, 28);
      counter = Text(d, 11);
    });
    main.Steps("ok");
    Queue(main, "YSFunctionReference");
    Script options;
    options.Steps(button);
    Queue(options, "");
    Say("dialog-script for PerforceConnectionInfo cancel");
    Say(answer);
    Say("menu YSFuntionReferenceMenu");
    EXPECT_EQ(name, "Zulu");
    EXPECT_EQ(counter, "1 / 2");  // the second row, counted from 0
    const std::string written = Read(reference);
    const size_t alpha = written.find("<Name>Alpha</Name>"), zulu = written.find("<Name>Zulu</Name>");
    ASSERT_NE(zulu, std::string::npos);
    EXPECT_LT(alpha, zulu);
    EXPECT_LT(written.find("<Category>First</Category>"), zulu) << written;
    EXPECT_GT(written.find("<Category>Zed</Category>"), zulu) << written;
  }
  EXPECT_NE(Read(stub).find("def Zulu("), std::string::npos) << Read(stub);
  ExpectNoViolations();
}

// Previous and next show the row they moved to; every change of the
// parameter list asks the host to redraw it.
TEST_F(FunctionReferenceTest, StepsCountTheNewRowAndParameterChangesRedrawTheList) {
  std::vector<std::string> counters;
  std::vector<int> redraws;
  auto count = [&](ydhost::UIDialog& d) { counters.push_back(Text(d, 11)); };
  auto redrawn = [&](ydhost::UIDialog& d) { redraws.push_back(d.Find(46)->values[1269]); };
  Say("alert-answer 1");
  Script main;
  main.Steps("lbselect 14 0; click 12").Call(count).Steps("click 12").Call(count).Steps("click 10").Call(count);
  main.Call(redrawn).Steps("click 47").Call(redrawn).Steps("set 55 other").Call(redrawn);
  main.Steps("select 56 38").Call(redrawn).Steps("set 58 \"text\"").Call(redrawn).Steps("cancel");
  Queue(main, "YSFunctionReference");
  Say("menu YSFuntionReferenceMenu");
  EXPECT_EQ(counters, (std::vector<std::string>{"1 / 3", "2 / 3", "1 / 3"}));
  ASSERT_EQ(redraws.size(), 5u);
  for (size_t i = 1; i < redraws.size(); ++i) EXPECT_GT(redraws[i], redraws[i - 1]) << i;
  ExpectNoViolations();
}

// In a translation language new items and the code export are off, the
// other exports and the language-file buttons stay on.
TEST_F(FunctionReferenceTest, ATranslationLanguageSwitchesNewItemsAndTheCodeExportOff) {
  std::map<int, bool> base, translated;
  auto look = [](std::map<int, bool>& into) {
    return [&into](ydhost::UIDialog& d) {
      for (int id : {6, 7, 93, 96, 97, 98, 99}) into[id] = d.Find(id)->enabled;
    };
  };
  Say("alert-answer 1");
  Script main;
  main.Steps("lbselect 14 0").Call(look(base)).Steps("select 5 1").Call(look(translated)).Steps("select 5 0; cancel");
  Queue(main, "YSFunctionReference");
  Say("menu YSFuntionReferenceMenu");
  for (int id : {6, 7, 93, 96, 97, 98, 99}) EXPECT_TRUE(base[id]) << id;
  for (int id : {93, 96}) EXPECT_FALSE(translated[id]) << id;
  for (int id : {6, 7, 97, 98, 99}) EXPECT_TRUE(translated[id]) << id;
  ExpectNoViolations();
}

TEST_F(FunctionReferenceTest, CancelLeavesEveryFileUntouched) {
  Say("dialog-script for YSFRNewItem set 5 \"bar\"; ok");
  Say("dialog-script for YSFRNotesEditHRX select 4 0; set 10 \"changed\"; ok");
  Say("alert-answer 2");  // the first Cancel is answered No: the dialog stays
  Say("alert-answer 1");
  Say("dialog-script for YSFunctionReference click 93; set 43 \"new text\"; click 94; select 5 1; set 43 \"x\"; "
      "cancel; cancel");
  Say("menu YSFuntionReferenceMenu");
  EXPECT_EQ(Read(reference), referenceBefore);
  EXPECT_EQ(Read(locale), localeBefore);
  EXPECT_FALSE(fs::exists(userLocale));
  ExpectNoViolations();
}

TEST_F(FunctionReferenceTest, OKIsRefusedWhileTheReferenceIsReadOnly) {
  ::chmod(reference.c_str(), 0444);
  Say("alert-answer 1");
  Say("dialog-script for YSFunctionReference set 43 \"edited\"; ok; cancel");
  Say("menu YSFuntionReferenceMenu");
  ::chmod(reference.c_str(), 0644);
  ASSERT_GE(Alerts().size(), 1u);
  bool refused = false;
  for (const auto& a : Alerts())
    refused = refused || ydhost::ToUtf8(a.texts[0]) == "The reference file is read-only.";
  EXPECT_TRUE(refused);
  EXPECT_EQ(Read(reference), referenceBefore);
  ExpectNoViolations();
}

TEST_F(FunctionReferenceTest, AMalformedReferenceGivesTheLoadAlertAndWritesNothing) {
  std::ofstream(reference, std::ios::binary | std::ios::trunc) << "<YardscriptReference><Item>";
  Say("menu YSFuntionReferenceMenu");
  ASSERT_FALSE(Alerts().empty());
  EXPECT_EQ(ydhost::ToUtf8(Alerts().back().texts[0]), "The function reference could not be read.");
  EXPECT_EQ(Read(reference), "<YardscriptReference><Item>");
  EXPECT_EQ(Read(locale), localeBefore);
  ExpectNoViolations();
}

// A reference without items opens with the declaration and prototype fields
// as the layout has them: no item, nothing declared.
TEST_F(FunctionReferenceTest, AReferenceWithoutItemsDeclaresNothing) {
  std::ofstream(reference, std::ios::binary | std::ios::trunc) << "<YardscriptReference></YardscriptReference>";
  std::string declaration = "unread", prototype = "unread";
  Script main;
  main.Call([&](ydhost::UIDialog& d) {
        declaration = Text(d, 38);
        prototype = Text(d, 83);
      })
      .Steps("cancel");
  Queue(main, "YSFunctionReference");
  Say("alert-answer 1");  // leave without writing
  Say("menu YSFuntionReferenceMenu");
  EXPECT_EQ(declaration, "");
  EXPECT_EQ(prototype, "");
}

TEST_F(FunctionReferenceTest, AMissingReferenceIsChosenAndOnlyXmlIsOffered) {
  const fs::path chosen = folder / "mine.xml";
  fs::copy_file(reference, chosen);
  fs::remove(reference);
  Say("choose-file " + chosen.string());
  Say("dialog-script for YSFunctionReference lbselect 14 1; set 63 \"MoveBy\"; ok");
  Say("menu YSFuntionReferenceMenu");
  EXPECT_NE(Read(chosen).find("<SeeAlso>MoveBy</SeeAlso>"), std::string::npos);
  EXPECT_FALSE(fs::exists(reference));
  ExpectNoViolations();
}

// The notes editor: renaming onto another note's tag is refused (the two
// notes would become one), adding an existing tag asks again, removing asks
// first, and line breaks travel as markers.
TEST_F(FunctionReferenceTest, NotesAreRenamedAddedAndRemovedOnAWorkingCopy) {
  std::ofstream(reference, std::ios::binary | std::ios::trunc)
      << "<YardscriptReference><Item><Name>A</Name></Item>"
         "<Note><Tag>alpha</Tag><Text>line one[[BR]]line two</Text></Note>"
         "<Note><Tag>beta</Tag><Text>b</Text></Note></YardscriptReference>";
  std::string shownText, reference8;
  Say("dialog-script for NotesEditAdd set 5 ALPHA; ok");  // taken: message 33, asked again
  Say("dialog-script for NotesEditAdd set 5 gamma; ok");
  Say("alert-answer 1");
  Script notes;
  notes.Steps("select 4 0")
      .Call([&](ydhost::UIDialog& d) {
        shownText = Text(d, 10);
        reference8 = Text(d, 8);
      })
      .Steps("set 8 typed; set 6 BETA; set 12 \"first\nsecond\"; click 13; select 4 1; click 14; ok");
  Queue(notes, "YSFRNotesEditHRX");
  Say("dialog-script for YSFunctionReference click 94; ok");
  Say("menu YSFuntionReferenceMenu");
  EXPECT_EQ(shownText, "line one\r\nline two");
  EXPECT_EQ(reference8, "[[note:alpha]]");
  const std::string written = Read(reference);
  // alpha could not become BETA; its comment was edited; beta was removed
  // (row 1 after gamma's row came in second); gamma was added.
  EXPECT_NE(written.find("<Tag>alpha</Tag>"), std::string::npos) << written;
  EXPECT_NE(written.find("<Text>line one[[BR]]line two</Text>"), std::string::npos);
  EXPECT_NE(written.find("<Comment>first[[BR]]second</Comment>"), std::string::npos);
  EXPECT_NE(written.find("<Tag>gamma</Tag>"), std::string::npos);
  EXPECT_EQ(written.find("<Tag>beta</Tag>"), std::string::npos);
  bool taken = false;
  for (const auto& a : Alerts()) taken = taken || ydhost::ToUtf8(a.texts[0]) == "A note with this tag exists already.";
  EXPECT_TRUE(taken);
  ExpectNoViolations();
}

// The language pull-down's chosen entry.
std::string Chosen(ydhost::UIDialog& d) {
  const auto* menu = d.Find(5);
  if (!menu || menu->selection.empty()) return "";
  return ydhost::ToUtf8(menu->choices[size_t(*menu->selection.begin())]);
}

TEST_F(FunctionReferenceTest, TranslationFilesImportAndExport) {
  // A failed import returns the pull-down to the base language; a good one
  // shows the language the file holds; the export names the file by the
  // date and the code, without colons.
  Write("broken.xml", "<nothing");
  fs::copy_file(locale, folder / "second.de-de.xml");
  Say("choose-file " + (folder / "broken.xml").string());
  Say("choose-file " + (folder / "second.de-de.xml").string());
  Say("choose-file " + (folder / "export.xml").string());
  std::string afterBroken, afterGood;
  Script main;
  main.Steps("click 6")
      .Call([&](ydhost::UIDialog& d) { afterBroken = Chosen(d); })
      .Steps("click 6")
      .Call([&](ydhost::UIDialog& d) { afterGood = Chosen(d); })
      .Steps("click 7; cancel");
  Say("alert-answer 1");
  Queue(main, "YSFunctionReference");
  Say("menu YSFuntionReferenceMenu");
  EXPECT_NE(afterGood.find("de-de"), std::string::npos) << afterGood;
  EXPECT_NE(Read(folder / "export.xml").find("locale=\"de-de\""), std::string::npos);
  EXPECT_EQ(afterBroken, "Reference language");  // the base entry
}

}  // namespace
}  // namespace diagnosticstest
