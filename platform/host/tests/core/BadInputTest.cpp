// Bad input as a new user gives it: each case is refused with a reason on
// standard error and a failing exit, never a crash nor a silent success.
// The runs are real `ydhost run` sessions over the built modules.
#include <random>

#include "SessionRunFixture.h"

namespace {

using namespace hostrun;

class BadInputTest : public SessionRunTest {
 protected:
  // A file of the test's folder: empty, or bytes of no format.
  std::string File(const std::string& name, size_t randomBytes) {
    std::string bytes;
    std::mt19937 random(7);
    for (size_t i = 0; i < randomBytes; ++i) bytes += char(random() & 0xFF);
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
};

const char* const kRailing =
    "load balustrade\n"
    "tool KXRailings\n"
    "tool-click 0 0\n"
    "tool-click 6000 0\n"
    "tool-complete as railing\n"
    "tool-end\n";

const char* const kShelf =
    "load shelving\n"
    "tool {B62CE255-6798-49E9-84B8-7BE1AD879F08}\n"
    "tool-click 0 0\n"
    "tool-complete as shelf\n"
    "tool-end\n";

struct Case {
  const char* what;
  std::string session;
  const char* error;  // on standard error
};

void Expect(const Outcome& o, const Case& c, int status) {
  EXPECT_EQ(o.status, status) << c.what << "\n" << o.err;
  EXPECT_NE(o.err.find(c.error), std::string::npos) << c.what << "\n" << o.err;
  // Nothing after the refused line runs.
  EXPECT_EQ(o.out.find("after the refusal"), std::string::npos) << c.what;
}

// A number beyond the document's range (or not finite) is refused where it
// enters, before any module or the host's geometry sees it; the same input
// inside the range is taken.
TEST_F(BadInputTest, NumbersOutsideTheDocumentsRangeAreRefusedWhereTheyEnter) {
  const std::string range = "lies outside the document's range (at most 1e12 from the origin)";
  const Case cases[] = {
      {"a railing click at 1e308",
       "load balustrade\ntool KXRailings\ntool-click 0 0\ntool-click 1e308 0\n", "tool-click: 1e308 "},
      {"a railing click at 1e200", "load balustrade\ntool KXRailings\ntool-click 1e200 0\n", "tool-click: 1e200 "},
      {"a click at infinity", "load balustrade\ntool KXRailings\ntool-click inf 0\n", "tool-click: inf "},
      {"a click just beyond the range", "load balustrade\ntool KXRailings\ntool-click 0 -1.000001e12\n",
       "tool-click: -1.000001e12 "},
      {"a parameter of 1e308", std::string(kRailing) + "param railing \"Height Rail\" 1e308\n", "param: 1e308 "},
      // In quotes it is the same number to a number parameter.
      {"a parameter of \"1e308\"", std::string(kRailing) + "param railing \"Height Rail\" \"1e308\"\n",
       "parameter Height Rail: 1e308 "},
      {"a parameter of \"-1e13\"", std::string(kRailing) + "param railing \"Height Rail\" \"-1e13\"\n",
       "parameter Height Rail: -1e13 "},
      {"a rectangle of 1e308", "rect r 0 0 1e308 1e308\n", "rect: 1e308 "},
      {"a number typed into a dialog field",
       std::string(kRailing) + "dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; set 56 1e308; ok\n"
                               "button railing 16\n",
       "dialog-script: 1e308 "},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.session + "echo after the refusal\n", false);
    Expect(o, c, 1);
    EXPECT_NE(o.err.find(range), std::string::npos) << c.what << "\n" << o.err;
  }
  // At the edge of the range the railing is made, a quoted number is a
  // text where a text is wanted, whatever it reads as, and a quoted number
  // within the range is a parameter's number.
  const Outcome edge = Run(
      "load balustrade\ntool KXRailings\ntool-click 0 0\ntool-click 1e12 0\ntool-complete as railing\ntool-end\n"
      "echo \"1e308\"\nparam railing \"Height Rail\" \"1000\"\n",
      true);
  EXPECT_EQ(edge.status, 0) << edge.err;
  EXPECT_NE(edge.out.find("click 1e+12 0: 0"), std::string::npos) << edge.out;
  EXPECT_NE(edge.out.find("complete: 0, created kParametricNode"), std::string::npos) << edge.out;
  EXPECT_NE(edge.out.find("\n1e308\n"), std::string::npos) << edge.out;
  EXPECT_NE(edge.out.find("param railing Height Rail = 1000\n"), std::string::npos) << edge.out;
}

// Values the user typed that the module or the host cannot take: the run
// fails with the reason, and the module's own alert is still shown.
TEST_F(BadInputTest, ValuesAModuleOrTheHostCannotTakeFailTheRun) {
  const Case cases[] = {
      // A word in a number field: the host says so in its own words, and
      // the module (which reads it as 0) alerts and keeps its dialog open;
      // the script meant OK, so the run fails.
      {"a word in the railing's handrail width",
       std::string(kRailing) +
           "dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; select 52 Rectangle; set 56 wide; ok\n"
           "button railing 16\nalerts\n",
       "scripted user: dialog 20001 was given OK with 'wide' in its number field 56, which takes a number"},
      {"a word in the railing's handrail width, the module's word",
       std::string(kRailing) +
           "dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; select 52 Rectangle; set 56 wide; ok\n"
           "button railing 16\nalerts\n",
       "scripted user: dialog 20001 refused OK (its module kept it open, saying \"The handrail width must be above "
       "0.\") and was cancelled after the last step"},
      {"a handrail width of -100",
       std::string(kRailing) +
           "dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; select 52 Rectangle; set 56 -100; ok\n"
           "button railing 16\nalerts\n",
       "refused OK (its module kept it open, saying \"The handrail width must be above 0.\")"},
      {"a wall of negative thickness", "wall w 0 0 1000 0 thickness -200\n",
       "wall: a wall's thickness must be above 0, not -200"},
      {"a wall of no thickness", "wall w 0 0 1000 0 thickness 0\n", "wall: a wall's thickness must be above 0, not 0"},
      // Sizes the shelf refuses (its regeneration answers -2): the value is
      // taken back and the shelf regenerated from the one it had.
      {"a shelf of width -1", std::string(kShelf) + "param shelf Width -1\n",
       "param: shelf refused Width = \"-1\" (its regeneration answered -2); the value is taken back"},
      {"a shelf of width 0", std::string(kShelf) + "param shelf Width 0\n",
       "param: shelf refused Width = \"0\" (its regeneration answered -2)"},
      {"a shelf of width 49.9", std::string(kShelf) + "param shelf Width \"49.9\"\n",
       "param: shelf refused Width = \"49.9\" (its regeneration answered -2)"},
      // What no module declares, and a module loaded twice.
      {"a place of no object type", "load balustrade\nplace NoSuchObjectType 0 0\n",
       "place: no object type \"NoSuchObjectType\": neither a loaded module nor the host has one of that name"},
      {"a module loaded twice", "load balustrade\nload balustrade\n",
       "the module balustrade is already loaded (from "},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.session + "echo after the refusal\n", false);
    Expect(o, c, 1);
  }
  // A shelf of a width it takes passes.
  EXPECT_EQ(Run(std::string(kShelf) + "param shelf Width 1200\n", true).status, 0);
  // The same dialog confirmed with a width it takes passes.
  const Outcome good = Run(std::string(kRailing) +
                               "dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; set 56 100; ok\n"
                               "button railing 16\n",
                           true);
  EXPECT_EQ(good.status, 0) << good.err;
  // A wall of a thickness is made.
  EXPECT_EQ(Run("wall w 0 0 1000 0 thickness 200\n", true).status, 0);
}

// Files that are empty or random bytes are refused where they enter: the
// texture picture and the PDF page fail the run, with and without --strict,
// and nothing is placed; the scene archive's import answers its code, which
// the host names.
TEST_F(BadInputTest, EmptyAndRandomFilesAreRefused) {
  for (size_t bytes : {size_t(0), size_t(3000)}) {
    const std::string kind = bytes ? "random" : "empty";
    const std::string archive = File(kind + ".brol", bytes), picture = File(kind + ".png", bytes),
                      pdf = File(kind + ".pdf", bytes);
    const std::string headed = (dir / (kind + "-headed.pdf")).string();
    std::ofstream(headed, std::ios::binary) << "%PDF-1.4\n" << Read(pdf);
    // The scene archive: a violation naming the import's code (a failure
    // under --strict).
    for (bool strict : {false, true}) {
      const Case c{"a scene archive", "load sceneexchange\nexchange-import " + archive + " import.json\nalerts\n",
                   "was not imported (the import answered code 3)"};
      const Outcome o = Run(c.session, strict);
      EXPECT_EQ(o.status, strict ? 3 : 0) << kind << "\n" << o.err;
      EXPECT_NE(o.err.find(c.error), std::string::npos) << kind << "\n" << o.err;
    }
    const Case cases[] = {
        {"a texture picture", "scene-extrude box 0 100 0 0 100 0 100 100\nscene-texture box " + picture + "\n",
         "is no picture that can be read"},
        {"a PDF page", "load pdfhelper\nload pdfsheet\npdf-place " + pdf + " 1 0 0 as plan\n",
         bytes ? "is no PDF document (no \"%PDF-\" header" : "cannot read"},
        // A PDF header over random bytes: the library finds no page.
        {"a PDF page behind a header", "load pdfhelper\nload pdfsheet\npdf-place " + headed + " 1 0 0 as plan\n",
         "has no page 1 of a PDF document"},
    };
    for (const Case& c : cases)
      for (bool strict : {false, true}) {
        SCOPED_TRACE(kind + (strict ? " strict" : ""));
        const Outcome o = Run(c.session + "echo after the refusal\n", strict);
        Expect(o, c, 1);
      }
  }
  // The refused PDF left no page object behind.
  const Outcome o = Run("load pdfhelper\nload pdfsheet\npdf-place " + File("x.pdf", 500) + " 1 0 0 as plan\n", false);
  EXPECT_EQ(o.out.find("placed plan"), std::string::npos) << o.out;
}

// Files a file chooser hands a module to open that are empty, or plainly no
// file of the kind the chooser asked for, fail the line whatever the module
// makes of them (its alert, a wrong reason, or nothing); so does a PDF page
// of bytes without a PDF header when no PDF library reads it.
TEST_F(BadInputTest, FilesThatAreEmptyOrOfNoKindFailTheLineThatHandsThemOut) {
  for (size_t bytes : {size_t(0), size_t(4096)}) {
    const std::string kind = bytes ? "random" : "empty";
    const std::string obj = File(kind + ".obj", bytes), zmd = File(kind + ".zmd", bytes),
                      rvt = File(kind + ".rvt", bytes), pdf = File(kind + ".pdf", bytes);
    const std::string chooser = "the file chooser was answered with ";
    const Case cases[] = {
        {"an OBJ import", "load corestage\nchoose-file " + obj + "\nmenu OBJ2YD\nalerts\n",
         bytes ? "which is no OBJ file: an OBJ file is text, and it holds the byte 0x" : "which is empty"},
        {"a scene file's textures", "load lumatrace\nchoose-file " + zmd + "\nmenu ImportZMDTextures\n",
         bytes ? "which is no ZMD scene file: it does not begin with a scene file's header" : "which is empty"},
        {"a building model", "load revitimport\nchoose-file " + rvt + "\ndialog-script ok\nmenu RevitImport\nalerts\n",
         bytes ? "which is no building model: it is neither a compound document nor a text model"
               : "which is empty"},
        {"a PDF page without the PDF library", "load pdfsheet\npdf-place " + pdf + " 1 0 0 as plan\n",
         bytes ? "is no PDF document (no \"%PDF-\" header in its first 1,024 bytes); nothing placed"
               : "cannot read"},
    };
    for (const Case& c : cases)
      for (bool strict : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + " " + kind + (strict ? " strict" : ""));
        const Outcome o = Run(c.session + "echo after the refusal\n", strict);
        Expect(o, c, 1);
        if (std::string(c.what) != "a PDF page without the PDF library")
          EXPECT_NE(o.err.find(chooser), std::string::npos) << o.err;
      }
  }
}

// A link label too long to be stored is refused while the dialog is open:
// the module keeps the dialog open with its alert, so the scripted user's OK
// fails the line, in a strict run as in any other, and no link is placed
// with a silent default label.
TEST_F(BadInputTest, ALinkLabelTooLongToStoreIsRefusedInTheDialog) {
  const std::string label(15000, 'x');
  const std::string said = "A text is too long to be stored (at most 14998 characters; this one has 15000).";
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "strict" : "not strict");
    const Outcome o = Run(
        "load urlmarker\n"
        "rect frame 0 0 80 20\ntext placeholder 5 15 [Label]\nscene-symbol \"Hyperlink Button\" frame placeholder\n"
        "dialog-script for KXHyperlinkDialogHelpID set 12 \"" +
            label +
            "\"; ok\n"
            "tool KXHyperlink\ntool-mode 0 0\ntool-click 200 0\ntool-complete as link\ntool-end\n"
            "echo after the refusal\n",
        strict);
    EXPECT_NE(o.status, 0) << o.err.substr(0, 2000);
    EXPECT_NE(o.err.find("refused OK"), std::string::npos) << o.err.substr(0, 2000);
    EXPECT_NE(o.err.find(said), std::string::npos) << o.err.substr(0, 2000);
    EXPECT_EQ(o.out.find("after the refusal"), std::string::npos);
  }
  // A label of the longest length stored is taken.
  const Outcome kept = Run(
      "load urlmarker\n"
      "rect frame 0 0 80 20\ntext placeholder 5 15 [Label]\nscene-symbol \"Hyperlink Button\" frame placeholder\n"
      "dialog-script for KXHyperlinkDialogHelpID set 12 \"" +
          std::string(14998, 'y') +
          "\"; ok\n"
          "tool KXHyperlink\ntool-mode 0 0\ntool-click 200 0\ntool-complete as link\ntool-end\n",
      true);
  EXPECT_EQ(kept.status, 0) << kept.err.substr(0, 2000);
}

const char* const kLink =
    "load urlmarker\n"
    "rect frame 0 0 80 20\ntext placeholder 5 15 [Label]\nscene-symbol \"Hyperlink Button\" frame placeholder\n"
    "dialog-script for KXHyperlinkDialogHelpID ok\n"
    "tool KXHyperlink\ntool-mode 0 0\ntool-click 200 0\ntool-complete as link\ntool-end\n";

const char* const kRailingRunning = "load balustrade\ntool KXRailings\ntool-click 0 0\ntool-click 1000 0\n";

// What the host can only see after the module has acted is a violation: a
// warning on standard error, a failure under --strict. A text parameter the
// object did not keep (a link label too long to store falls back to the one
// it had); a module unloaded while its tool holds points (the tool is set
// down first, its points made nothing).
TEST_F(BadInputTest, WhatTheHostSeesAfterTheModuleActedFailsTheStrictRun) {
  const Case cases[] = {
      {"a link label too long to store", std::string(kLink) + "param link EditableLabel \"" + std::string(15000, 'x') +
                                             "\"\n",
       "param: link did not keep EditableLabel = \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (15000 characters): "
       "after its regeneration it holds \"Link\""},
      {"an unload of the tool's module", std::string(kRailingRunning) + "unload balustrade\n",
       "unload balustrade: the tool KXRailings of balustrade was still running; it is set down first and its points "
       "made nothing"},
      {"an unload of every module", std::string(kRailingRunning) + "unload *\n",
       "unload *: the tool KXRailings of balustrade was still running; it is set down first and its points made "
       "nothing"},
  };
  for (const Case& c : cases)
    for (bool strict : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (strict ? " strict" : ""));
      const Outcome o = Run(c.session, strict);
      EXPECT_EQ(o.status, strict ? 3 : 0) << o.err;
      EXPECT_NE(o.err.find(c.error), std::string::npos) << o.err;
    }
}

// Their counterparts pass under --strict: a label the object stores, a tool
// that completed its points and stayed chosen (a note says it was set down),
// a tool ended before the unload, and a script saved with Windows line
// endings, which runs as it reads.
TEST_F(BadInputTest, TheSameInputDoneRightPassesTheStrictRun) {
  std::string crlf;
  for (char c : std::string(kRailing) + "param railing \"Height Rail\" 1000\necho done\n")
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct Passing {
    const char* what;
    std::string session;
    const char* out;  // on standard output
    const char* err;  // on standard error, or null for no word of the cases above
  } cases[] = {
      {"a link label it stores", std::string(kLink) + "param link EditableLabel \"Home page\"\n",
       "param link EditableLabel = Home page\n", nullptr},
      {"a completed tool that stayed chosen", std::string(kRailingRunning) + "tool-complete as railing\nunload balustrade\n",
       "unloaded balustrade\n",
       "note: unload balustrade: the tool KXRailings of balustrade was still running; it is set down first\n"},
      {"a tool ended before the unload", std::string(kRailing) + "unload balustrade\n", "unloaded balustrade\n",
       nullptr},
      {"Windows line endings", crlf, "param railing Height Rail = 1000\ndone\n", nullptr},
  };
  for (const Passing& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Run(c.session, true);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(c.out), std::string::npos) << o.out.substr(0, 3000);
    if (c.err)
      EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    for (const char* word : {"did not keep", "its points made nothing", "error", "violation"})
      EXPECT_EQ(o.err.find(word), std::string::npos) << word << "\n" << o.err;
  }
}

// A session that ends with a tool still running says so: its clicks made
// nothing. A tool that was ended says nothing.
TEST_F(BadInputTest, ASessionEndingWithAToolRunningSaysSo) {
  const Outcome running = Run("load balustrade\ntool KXRailings\ntool-click 0 0\ntool-click 1000 0\n", true);
  EXPECT_EQ(running.status, 0) << running.err;
  EXPECT_NE(running.err.find("note: the session ended with the tool KXRailings still running: its points made "
                             "nothing (no tool-complete or tool-end)"),
            std::string::npos)
      << running.err;
  const Outcome ended = Run(kRailing, true);
  EXPECT_EQ(ended.status, 0) << ended.err;
  EXPECT_EQ(ended.err.find("still running"), std::string::npos) << ended.err;
}

}  // namespace
