// The reference's code export: the buffered writer, the banner, the category
// check, documentation links, the definition files of a small reference,
// the checkout through the version-control stand-in (as the p4 first on the
// path), the writability check, the connection defaults and dialogs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DiagnosticsTest.h"
#include "HostQuery.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "scriptreference/ConnectionDialogs.h"
#include "scriptreference/LegacyImport.h"
#include "scriptreference/PyBindings.h"
#include "scriptreference/PyExporter.h"
#include "scriptreference/ScriptTypes.h"
#include "scriptreference/StdFileWrapper.h"
#include "scriptreference/YSExport.h"
#include "ydhost/Choosers.h"
#include "ydhost/Faults.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

namespace fs = std::filesystem;
using namespace YSFR::Data;
using Yardlow::Filing::IFileIdentifier;

// Python reads its environment when the host first starts it: the stand-in
// goes first on the path, and its server folder is named, before any test.
const fs::path gServer = fs::temp_directory_path() / ("refexport-p4-" + std::to_string(getpid()));
const int gPath = [] {
  const char* old = std::getenv("PATH");
  setenv("PATH", (std::string(YD_SOURCE_DIR) + "/tools/p4standin:" + (old ? old : "")).c_str(), 1);
  setenv("P4STANDIN_ROOT", gServer.c_str(), 1);
  return 0;
}();

std::string S(const TXString& t) { return t.GetStdString(); }

class RefExport : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    Say("folders " + (folder / "Application").string() + " " + (folder / "User").string());
    fs::remove_all(gServer);
    fs::create_directories(gServer);
    // Other suites of this program name and drop their own server; a child
    // started without an environment of its own sees the process's.
    setenv("P4STANDIN_ROOT", gServer.c_str(), 1);
  }
  void TearDown() override {
    fs::remove_all(gServer);
    DiagnosticsTest::TearDown();
  }
  void Say(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, folder.string());
    ASSERT_EQ(session.RunLine(line), 0) << session.lastError;
  }
  YCOMPtr<IFileIdentifier> File(const fs::path& path) {
    auto f = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    EXPECT_EQ(f->Set(TXString(path.string())), 0);
    return f;
  }
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // One item of a small reference.
  static CItemData& Add(CItemsProvider& db, const char* name, int type, const char* id, const char* category) {
    CItemData& item = db.GetItem(db.AddNewItem(TXString(name)));
    item.SetName(TXString(name));
    item.SetType(type);
    item.SetID(TXString(id));
    item.SetIDName(TXString(type == 2 ? "k" : "p") + TXString(name));
    item.SetInternalFunctionName(TXString("YS_") + TXString(name));
    item.SetCategory(TXString(category));
    item.SetVersion(TXString("2400"));
    item.SetShortDesc(TXString("Does ") + TXString(name) + TXString("."));
    return item;
  }
  // The engine's source tree inside the application folder, where the
  // export finds it, below a folder named for the product.
  fs::path Tree() { return folder / "Application"; }
  fs::path Source(const char* name) { return Tree() / "Source/CoreYardscript/Source" / name; }
  fs::path Strings() { return Tree() / "Yardlow.ydr/Strings/ScriptingHelp.ydstrings"; }
  void MakeTree(bool readOnly) {
    fs::create_directories(Source("x").parent_path());
    fs::create_directories(Strings().parent_path());
    for (const fs::path& p : {Source("Pascal.Execute.Defs.h"), Source("Pascal.ProcCalls.Defs.h"),
                              Source("Pascal.ProcCallsInit.Defs.cpp"), Source("Pascal.ProcCallsSwitch.Defs.cpp"),
                              Source("Python.ProcCalls.cpp"), Strings()}) {
      std::ofstream(p) << "old\n";
      if (readOnly) fs::permissions(p, fs::perms::owner_write, fs::perm_options::remove);
    }
  }
};

TEST_F(RefExport, TheWriterJoinsFragmentsAndWritesOnlyAtClose) {
  struct Case {
    const char* steps;  // w: Write, l: WriteLine, e: EndLine, s: WriteLines of nothing
    std::vector<std::string> lines;
    bool open;
  };
  const Case cases[] = {{"wwl", {"abc"}, false},
                        {"le", {"a", ""}, false},
                        {"we", {"a"}, false},
                        {"ws", {"a"}, true},
                        {"e", {""}, false}};
  for (const Case& c : cases) {
    CStdFileWrapper w;
    char next = 'a';
    for (const char* s = c.steps; *s; ++s) {
      const TXString t(std::string(1, next));
      if (*s == 'w') w.Write(t), ++next;
      if (*s == 'l') w.WriteLine(t), ++next;
      if (*s == 'e') w.EndLine();
      if (*s == 's') w.WriteLines({});
    }
    std::vector<std::string> got;
    for (const TXString& l : w.GetLines()) got.push_back(S(l));
    EXPECT_EQ(got, c.lines) << c.steps;
    EXPECT_EQ(w.IsLineOpen(), c.open) << c.steps;
  }
  // Nothing reaches the disk before Close; a writer dropped unclosed leaves
  // the file as the open left it; after Close a new line starts fresh.
  const fs::path path = folder / "out.txt";
  {
    CStdFileWrapper w;
    IFileIdentifier* id = File(path).Detach();
    ASSERT_EQ(w.Open(id, 0), 0);
    EXPECT_EQ(id, nullptr);
    w.Write(TXString("x"));
    EXPECT_EQ(Read(path), "");
    w.Close();
    EXPECT_EQ(Read(path), "x\r\n");
    w.WriteLine(TXString("y"));
    EXPECT_EQ(w.GetLines().size(), 1u);
  }
  {
    CStdFileWrapper w;
    IFileIdentifier* id = File(folder / "marked.txt").Detach();
    ASSERT_EQ(w.Open(id, 1), 0);
    w.WriteLine(TXString("z"));
    w.Close();
    EXPECT_EQ(Read(folder / "marked.txt"), "\xEF\xBB\xBFz\r\n");
  }
  // A target that cannot be created fails the open; Close writes nothing.
  CStdFileWrapper w;
  IFileIdentifier* id = File(folder / "missing/folder/x.txt").Detach();
  w.WriteLine(TXString("lost"));
  EXPECT_NE(w.Open(id, 0), 0);
  w.Close();
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(RefExport, TheWriterPreparesLineOutputAndUsesTheModesWriters) {
  struct Case {
    uint8_t mode;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {0, {"OpenNewWrite", "LineOutput 1", "Line a", "NewLine", "Line b", "Close"}},
      {1, {"OpenNewWrite", "LineOutput 1", "Marker", "MarkedLine a", "MarkedNewLine", "MarkedLine b", "Close"}},
      {7, {"OpenNewWrite", "LineOutput 1", "Marker", "MarkedLine a", "MarkedNewLine", "MarkedLine b", "Close"}}};
  for (const Case& c : cases) {
    RecordingStdFile file;
    host.AddFactory(IID_IStdFile, [&file] {
      file.AddRef();
      return static_cast<IYDUnknown*>(&file);
    });
    {
      CStdFileWrapper w;
      IFileIdentifier* id = File(folder / "x.txt").Detach();
      ASSERT_EQ(w.Open(id, c.mode), 0);
      w.WriteLines({TXString("a"), TXString(), TXString("b")});
      w.Close();
    }
    host.RemoveFactory(IID_IStdFile);
    EXPECT_EQ(file.calls, c.calls) << int(c.mode);
  }
}

TEST_F(RefExport, BannerCategoriesAndMessageLines) {
  CStdFileWrapper w;
  CYSExport::WriteFileHeader(w, CYSExport::Banner(), true);
  ASSERT_EQ(w.GetLines().size(), 9u);
  EXPECT_EQ(S(w.GetLines()[3]), "#  **********************************************");
  EXPECT_EQ(S(w.GetLines()[6]), "# \tDO NOT EDIT THIS FILE -- edit the source database and re-generate this file.");
  EXPECT_EQ(S(w.GetLines()[2]), "");

  CItemsProvider db;
  Add(db, "Alpha", 0, "1", "");
  Add(db, "Beta", 1, "2", "");
  Add(db, "Gamma", 2, "3", "");                    // constants are never reported
  Add(db, "Delta", 1, "4", "").SetImplemented(false);  // nor what is not implemented
  CYSExport exporter({});
  EXPECT_FALSE(exporter.CheckCategories(db, nullptr));
  ASSERT_EQ(exporter.GetMessages().size(), 2u);
  EXPECT_EQ(S(exporter.GetMessages()[0]), "Empty category: PROCEDURE - Alpha");
  EXPECT_EQ(S(exporter.GetMessages()[1]), "Empty category: FUNCTION - Beta");
  EXPECT_FALSE(exporter.HasProblems());
  exporter.AddMessage(0, db.GetItem(0), TXString("look"));
  EXPECT_EQ(S(exporter.GetMessages()[2]), "WARNING (Alpha) -- look");
  EXPECT_TRUE(exporter.HasProblems());
}

TEST_F(RefExport, DocumentationLinksExpand) {
  CItemsProvider db;
  CItemData& item = Add(db, "MoveBy", 1, "1", "Objects");
  item.AddParam(CItemParam(TXString("h"), 26, TXString()));
  item.AddParam(CItemParam(TXString("dx"), 35, TXString()));
  db.GetNotes()[TXString("units")] = CNoteData{TXString("units"), TXString("In mm.[[BR]]Always."), TXString()};
  struct Case {
    const char* in;
    bool notes;
    const char* out;
    size_t warnings;
  };
  const Case cases[] = {
      {"[[Name]] moves [[P:2]] of [[p:1]]; [[p:3]] stays", true, "MoveBy moves dx of h; [[p:3]] stays", 0},
      {"a[[BR]]b", true, "a<BR>\r\nb", 0},
      {"see [[note:units]].", true, "see In mm.\r\nAlways..", 0},
      {"see [[note:units]].", false, "see .", 0},
      {"x [[note:missing]]. y", true, "x . y", 1},  // the character after the first "]" goes too
      {"[[fig:]] and [[fig:a.gif]]", true, "[[fig:]] and [[fig:a.gif]]", 1},
      {"[[fig:a.gif]]", true, "", 0},  // figures not checked: the link goes
  };
  for (const Case& c : cases) {
    CYSExport exporter({});
    EXPECT_EQ(S(exporter.ExpandDocLinks(db, item, TXString(c.in), false, c.notes)), c.out) << c.in;
    EXPECT_EQ(exporter.GetMessages().size(), c.warnings) << c.in;
  }
  // A checked figure: its size from bytes 6 and 8, or a warning when absent.
  fs::create_directories(folder / "Graphics");
  std::ofstream(folder / "Graphics/f.gif", std::ios::binary) << std::string("GIF89a\x20\x01\x10\x00", 10);
  auto graphics = QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  graphics->Set(TXString((folder / "Graphics").string()));
  CYSExport exporter({});
  exporter.SetGraphicsFolder(graphics.Get());
  EXPECT_EQ(S(exporter.ExpandDocLinks(db, item, TXString("[[fig:f.gif]]"), true, true)),
            "<DIV ALIGN = \"CENTER\"><IMG SRC = \"../Graphics/f.gif\" border = \"0\" width = \"288\" height = "
            "\"16\"></DIV>");
  exporter.ExpandDocLinks(db, item, TXString("[[fig:none.gif]]"), true, true);
  ASSERT_EQ(exporter.GetMessages().size(), 1u);
  EXPECT_EQ(S(exporter.GetMessages()[0]),
            "WARNING (MoveBy) -- Illegal Doc Link [[fig:]] - could not find file \"none.gif\"");
  // A quote in the image name stays inside the SRC attribute.
  EXPECT_EQ(S(exporter.ExpandDocLinks(db, item, TXString("[[fig:q\" onerror=\"x.gif]]"), true, true)),
            "<DIV ALIGN = \"CENTER\"><IMG SRC = \"../Graphics/q&quot; onerror=&quot;x.gif\" border = \"0\" ></DIV>");
  // Line feeds and quotes cannot leave the help string's literal.
  EXPECT_EQ(S(exporter.EscapeOnlineDescription(item, TXString("a\"b\nc\\"))), "a\\\"b\\rc\\\\");
  EXPECT_EQ(exporter.GetMessages().size(), 3u);
}

TEST_F(RefExport, DepotPaths) {
  struct Case {
    std::string root, path, depot;
  };
  const std::string f = folder.string();
  const Case cases[] = {
      {f + "/WS/", f + "/ws/Yardlow/Main/a.h", "//depot/Engineering/Yardlow/Main/a.h"},  // the case of the root
      {f + "/other/", f + "/ws/a.h", f + "/ws/a.h"},                                    // outside the root
      {"", f + "/ws/a.h", "//depot/Engineering/" + f + "/ws/a.h"},                       // no root
  };
  for (const Case& c : cases)
    EXPECT_EQ(S(CYSExport::DepotPath(TXString(c.root), File(c.path).Detach())), c.depot) << c.path;
  EXPECT_EQ(S(CYSExport::DepotPath(TXString(), nullptr)), "//depot/Engineering/");
}

TEST_F(RefExport, PythonLiteralsAndCheckoutArgumentsArriveUnchanged) {
  const std::string hostile[] = {"plain", "a'b\"c", "$(touch pwned)", "`id`", "back\\slash\\", "x\ny\rz",
                                 "\xC3\xA9t\xC3\xA9 ; rm -rf /", "'; import os; os.system('id') #"};
  // The literal, run by the host's engine, gives the text back.
  auto engine = QueryHostInterface<Yardlow::Scripting::IPythonEngine>(IID_IPythonEngine);
  ASSERT_TRUE(engine);
  for (const std::string& h : hostile) {
    engine->SetScript(TXString("value = ") + PythonLiteral(TXString(h)) + TXString("\n"), 0, 0);
    ASSERT_EQ(engine->Run(), 0) << h;
    YDVariant back;
    ASSERT_EQ(engine->GetVariable(TXString("value"), back), 0);
    EXPECT_EQ(back.GetType(), YDVariant::kText);
    EXPECT_EQ(S(back.GetAsString()), h);
  }
  // Each path is one argument of p4 edit, and the connection reaches the
  // stand-in through the child's environment.
  std::ofstream(gServer / "users.json") << "{}";
  std::ofstream(gServer / "state.json") << "{\"tickets\": [\"dev\"], \"opened\": {}, \"change\": 0}";
  CYSExport exporter({TXString("ssl:host:1666"), TXString("dev"), TXString("ws'1")});
  TXStringArray paths;
  for (const std::string& h : hostile)
    if (h.find('\n') == std::string::npos) paths.Append(TXString("//depot/") + TXString(h));
  exporter.CheckOutFiles(paths);
  const std::string log = Read(gServer / "log.txt");
  for (const std::string& h : hostile)
    if (h.find('\n') == std::string::npos)
      EXPECT_NE(log.find("edit //depot/" + h + " (user dev, client ws'1, port ssl:host:1666)"), std::string::npos)
          << h << "\n" << log;
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
  // The connection stays set in the host's environment.
  ASSERT_NE(std::getenv("P4USER"), nullptr);
  EXPECT_STREQ(std::getenv("P4USER"), "dev");
  EXPECT_STREQ(std::getenv("P4CLIENT"), "ws'1");
  EXPECT_STREQ(std::getenv("P4PORT"), "ssl:host:1666");
  for (const char* name : {"P4PORT", "P4USER", "P4CLIENT"}) unsetenv(name);
}

TEST_F(RefExport, TheCodeExportWritesTheDefinitionFiles) {
  MakeTree(false);
  CItemsProvider db;
  Add(db, "Zeta", 2, "5", "Constants").SetReturnType(TXString("INTEGER"));
  Add(db, "Pi", 2, "3", "Constants").SetReturnType(TXString("REAL"));
  CItemData& move = Add(db, "MoveBy", 1, "10", "Objects");
  move.SetReturnType(TXString("BOOLEAN"));
  move.AddParam(CItemParam(TXString("h"), 26, TXString()));
  move.AddParam(CItemParam(TXString("dx"), 36, TXString()));
  move.SetOldVersion(TXString("1250"));
  move.SetMode(1);
  CItemData& crit = Add(db, "ForEach", 0, "", "Objects");
  crit.SetImplementationDetails(1);
  crit.AddParam(CItemParam(TXString("c"), 13, TXString()));
  Add(db, "Beep", 0, "11", "Sound").SetOldVersion(TXString("100"));
  Add(db, "Lib", 0, "12", "Sound").SetFromPlugIn(true);  // a plug-in's: not the engine's
  Add(db, "Buzz", 0, "13", "Sound").SetReturnType(TXString("BOOLEAN"));  // a procedure's own result type
  CYSExport exporter({TXString("p"), TXString("u"), TXString("c")});
  ASSERT_TRUE(exporter.CheckCategories(db, nullptr));
  exporter.ExportCodeFiles(db, nullptr);
  EXPECT_TRUE(exporter.GetMessages().empty()) << S(exporter.GetMessages().front());
  const std::string ids = Read(Source("Pascal.ProcCalls.Defs.h"));
  EXPECT_NE(ids.find("// First implemented in version 2400\r\n\r\nconst short kPi = 3;\r\nconst short kZeta = 5;\r\n"),
            std::string::npos)
      << ids;
  EXPECT_NE(ids.find("const short pMoveBy = 10;\r\nconst short pBeep = 11;\r\n"), std::string::npos) << ids;
  EXPECT_EQ(ids.find("pForEach"), std::string::npos);  // a criteria routine without identifier
  EXPECT_EQ(ids.find("pLib"), std::string::npos);
  EXPECT_NE(ids.find("#ifndef _PASCAL_PROCCALLS_DEFS_\r\n#define _PASCAL_PROCCALLS_DEFS_"), std::string::npos);
  const std::string protos = Read(Source("Pascal.Execute.Defs.h"));
  EXPECT_NE(protos.find("\t// Function class: \"Objects\"\r\n\r\nBoolean YS_MoveBy(BlankHandle, double_jd&);\r\n"),
            std::string::npos)
      << protos;
  EXPECT_NE(protos.find("void YS_Beep();"), std::string::npos);
  EXPECT_NE(protos.find("\r\nBoolean YS_Buzz();"), std::string::npos) << protos;
  EXPECT_EQ(protos.find("YS_ForEach"), std::string::npos);
  const std::string sw = Read(Source("Pascal.ProcCallsSwitch.Defs.cpp"));
  EXPECT_NE(sw.find("switch(procID) {\r\n\tCHECKCRIT1(pForEach, criteriaMode);\r\n\tCHECK2F(pMoveBy, YS_MoveBy, boolMode, handleMode, rVarMode);\r\n"
                    "\tCHECK0(pBeep, YS_Beep);\r\n"),
            std::string::npos)
      << sw;
  EXPECT_NE(sw.find("\tCHECKCRIT1(pForEach, criteriaMode);"), std::string::npos) << sw;
  const std::string init = Read(Source("Pascal.ProcCallsInit.Defs.cpp"));
  EXPECT_NE(init.find("static void LoadBSymbols()\r\n{\r\n\tAddPredefined(\"Beep\", eYSArchaic, 0, 0, pProcDef, pBeep);"),
            std::string::npos)
      << init;
  EXPECT_NE(init.find("\tAddPredefined(\"MoveBy\", eYSArchaic_AsWarning, 12, 5, pFuncDef, pMoveBy, boolMode, "
                      "handleMode, rVarMode);"),
            std::string::npos)
      << init;
  EXPECT_NE(init.find("\tAddPredefined(\"Pi\", eYSModern, 0, 0, kPi, realMode);"), std::string::npos);
  EXPECT_NE(init.find("static void LoadSymbols()\r\n{\r\n\tASSERTPOINTER(kRichn, predefinedGlobals, "
                      "sizeof(TSymTable));\r\n\tLoadBSymbols();\r\n\tLoadFSymbols();\r\n\tLoadMSymbols();\r\n"
                      "\tLoadPSymbols();\r\n\tLoadZSymbols();\r\n}\r\n"),
            std::string::npos)
      << init;
  const std::string help = Read(Strings());
  EXPECT_EQ(help.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(help.find("\"Chapter 1\" = \"Objects\";\r\n\"Chapter 2\" = \"Sound\";"), std::string::npos) << help;
  EXPECT_NE(help.find("\"FunctionYS 1:2\" = \"MoveBy(h : HANDLE; VAR dx : REAL):BOOLEAN;\";\r\n"
                      "\"FunctionPY 1:2\" = \"(BOOLEAN, dx) = ys.MoveBy(h)\";\r\n"
                      "\"FunctionDesc 1:2\" = \"Does MoveBy.\";"),
            std::string::npos)
      << help;
  // The Python call table: a wrapper per routine, the method table.
  const std::string calls = Read(Source("Python.ProcCalls.cpp"));
  EXPECT_NE(calls.find("static PyObject* ys_MoveBy(PyObject* self, PyObject* args)\r\n{\r\n"
                       "\t// EARLY RETURN WHEN FAIL VERSION CHECK!!!!!\r\n"
                       "\tif ( ! CheckVersionNumber( 12, 5, eYSArchaic_AsWarning ) )\r\n"),
            std::string::npos)
      << calls;
  EXPECT_NE(calls.find("    {\"MoveBy\",  ys_MoveBy, METH_VARARGS, \"Does MoveBy. Definition: (BOOLEAN, dx) = "
                       "ys.MoveBy(h)\"},"),
            std::string::npos);
  EXPECT_EQ(calls.find("ys_Lib"), std::string::npos);

  // The generated sources compile against a header of the engine's types.
  const fs::path stub = folder / "engine.h";
  std::ofstream(stub) << "typedef unsigned char Boolean; typedef void* BlankHandle; typedef double double_jd;\n"
                         "enum { intMode, boolMode, handleMode, rVarMode, criteriaMode, realMode, pProcDef, pFuncDef,"
                         " eYSModern, eYSArchaic, eYSArchaic_AsWarning, eYSArchaic_AsError, kRichn };\n"
                         "struct TSymTable {}; extern TSymTable* predefinedGlobals;\n"
                         "void AddPredefined(const char*, int, int, int, ...);\n"
                         "#define ASSERTPOINTER(a, b, c)\n"
                         "const short pForEach = 900;  // criteria routines are numbered by the engine\n";
  for (const char* file : {"Pascal.ProcCalls.Defs.h", "Pascal.Execute.Defs.h", "Pascal.ProcCallsInit.Defs.cpp"}) {
    const std::string command = "g++ -fsyntax-only -x c++ -include " + stub.string() +
                                " -include \"" + Source("Pascal.ProcCalls.Defs.h").string() + "\" \"" +
                                Source(file).string() + "\" 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << file;
  }
}

TEST_F(RefExport, AProblemReplacesTheDefinitionFilesWithTheErrorLine) {
  MakeTree(false);
  CItemsProvider db;
  Add(db, "Broken", 1, "", "Objects").SetReturnType(TXString("INTEGER"));  // no identifier
  Add(db, "Hostile", 0, "2", "A\"b\r\n#include <x>").SetShortDesc(TXString("x[[BR]]y"));
  CYSExport exporter({});
  exporter.ExportCodeFiles(db, nullptr);
  const std::vector<TXString>& m = exporter.GetMessages();
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(S(m[0]), "ERROR (Broken) -- Function or Procedure has no ID");
  bool cr = false;
  for (const TXString& line : m) cr = cr || S(line) == "WARNING (Hostile) -- OnLine description contains CR.";
  EXPECT_TRUE(cr);
  const std::string line = "<ERROR> Address all errors or warnings and then export the code files!\r\n";
  for (const char* f : {"Pascal.Execute.Defs.h", "Pascal.ProcCalls.Defs.h", "Pascal.ProcCallsInit.Defs.cpp",
                        "Pascal.ProcCallsSwitch.Defs.cpp"})
    EXPECT_EQ(Read(Source(f)), line) << f;
  EXPECT_EQ(Read(Strings()), "\xEF\xBB\xBF" + line);
  ASSERT_FALSE(UI().Alerts().empty());
  EXPECT_NE(ydhost::ToUtf8(UI().Alerts().back().texts[0]).find("The code export was not successful"),
            std::string::npos);
}

// Without the engine's source folder the writability check of its first
// file refuses the export with its alert; nothing is written.
TEST_F(RefExport, AMissingEngineSourceFolderIsReportedByTheFilesCheck) {
  fs::create_directories(Strings().parent_path());
  std::ofstream(Strings()) << "old\n";
  CItemsProvider db;
  Add(db, "Beep", 0, "3", "Sound");
  const size_t alerts = UI().Alerts().size();
  CYSExport exporter({});
  exporter.ExportCodeFiles(db, nullptr);
  ASSERT_GT(UI().Alerts().size(), alerts);
  EXPECT_NE(ydhost::ToUtf8(UI().Alerts()[alerts].texts[0]).find("Pascal.Execute.Defs.h"), std::string::npos)
      << ydhost::ToUtf8(UI().Alerts()[alerts].texts[0]);
  EXPECT_EQ(Read(Strings()), "old\n");
}

TEST_F(RefExport, HostileTextsCannotLeaveLiteralsOrComments) {
  // Without the replacement step (no problem recorded) the hostile category
  // and description land in the files: still one comment, still one literal.
  MakeTree(false);
  CItemsProvider db;
  Add(db, "Quote", 0, "2", "Cat\r\n#error broken\"").SetShortDesc(TXString("say \"hi\" \\"));
  CYSExport exporter({});
  exporter.ExportCodeFiles(db, nullptr);
  ASSERT_TRUE(exporter.GetMessages().empty()) << S(exporter.GetMessages().front());
  const std::string protos = Read(Source("Pascal.Execute.Defs.h"));
  EXPECT_NE(protos.find("\t// Function class: \"Cat  #error broken\"\"\r\n"), std::string::npos) << protos;
  const std::string help = Read(Strings());
  EXPECT_NE(help.find("\"Chapter 1\" = \"Cat\\r\\n#error broken\\\"\";"), std::string::npos) << help;
  EXPECT_NE(help.find("= \"say \\\"hi\\\" \\\\\";"), std::string::npos) << help;

  // Identifiers and numbers that are not ones fail the export.
  struct Case {
    const char* id;
    const char* idName;
    const char* internal;
  };
  const Case bad[] = {{"2; system(x)", "pQuote", "YS_Quote"}, {"2", "p\"x", "YS_Quote"}, {"2", "pQuote", "f(); evil"}};
  for (const Case& c : bad) {
    CItemsProvider one;
    CItemData& item = Add(one, "Quote", 0, c.id, "Cat");
    item.SetIDName(TXString(c.idName));
    item.SetInternalFunctionName(TXString(c.internal));
    CYSExport e({});
    e.ExportCodeFiles(one, nullptr);
    ASSERT_FALSE(e.GetMessages().empty()) << c.idName;
    EXPECT_EQ(S(e.GetMessages()[0]).rfind("ERROR (Quote) -- Illegal identifier: ", 0), 0u) << S(e.GetMessages()[0]);
    EXPECT_EQ(Read(Source("Pascal.ProcCallsInit.Defs.cpp")),
              "<ERROR> Address all errors or warnings and then export the code files!\r\n");
  }
}

TEST_F(RefExport, CheckoutMakesTheFilesWritableAndAReadOnlyFileFails) {
  // The source tree is a client workspace of the stand-in: the depot holds
  // the files, the workspace's copies are read-only until opened for edit.
  const fs::path ws = folder / "client";
  const fs::path app = ws / "depot/Engineering/Yardlow/Main/AppSource";
  Say("folders " + app.string() + " " + (folder / "User").string());
  auto put = [&](const fs::path& rel) {
    fs::create_directories((app / rel).parent_path());
    fs::create_directories((gServer / "depot/Engineering/Yardlow/Main/AppSource" / rel).parent_path());
    std::ofstream(gServer / "depot/Engineering/Yardlow/Main/AppSource" / rel) << "old\n";
    std::ofstream(app / rel) << "old\n";
    fs::permissions(app / rel, fs::perms::owner_write, fs::perm_options::remove);
  };
  const char* files[] = {"Source/CoreYardscript/Source/Pascal.Execute.Defs.h",
                         "Source/CoreYardscript/Source/Pascal.ProcCalls.Defs.h",
                         "Source/CoreYardscript/Source/Pascal.ProcCallsInit.Defs.cpp",
                         "Source/CoreYardscript/Source/Pascal.ProcCallsSwitch.Defs.cpp",
                         "Source/CoreYardscript/Source/Python.ProcCalls.cpp", "Yardlow.ydr/Strings/ScriptingHelp.ydstrings"};
  for (const char* f : files) put(f);
  std::ofstream(gServer / "clients.json") << "{\"devws\": {\"Root\": \"" << ws.string() << "\"}}";
  std::ofstream(gServer / "state.json") << "{\"tickets\": [\"dev\"], \"opened\": {}, \"change\": 0}";
  CItemsProvider db;
  Add(db, "Beep", 0, "1", "Sound");
  {
    CYSExport exporter({TXString("localhost:1666"), TXString("dev"), TXString("devws")});
    exporter.ExportCodeFiles(db, nullptr);
    EXPECT_TRUE(exporter.GetMessages().empty());
  }
  EXPECT_NE(Read(app / files[0]).find("void YS_Beep();"), std::string::npos) << Read(gServer / "log.txt");
  const std::string opened = Read(gServer / "state.json");
  EXPECT_NE(opened.find("//depot/Engineering/Yardlow/Main/AppSource/Yardlow.ydr/Strings/ScriptingHelp.ydstrings"),
            std::string::npos)
      << opened;
  // An unknown client opens nothing: the first file stays read-only, the
  // alert names it, and no definition file is written.
  for (const char* f : files) {
    fs::permissions(app / f, fs::perms::owner_write, fs::perm_options::remove);
    std::ofstream(gServer / "depot/Engineering/Yardlow/Main/AppSource" / f) << "old\n";
  }
  const std::string before = Read(app / files[1]);
  CYSExport exporter({TXString("localhost:1666"), TXString("dev"), TXString("nobody")});
  exporter.ExportCodeFiles(db, nullptr);
  ASSERT_FALSE(UI().Alerts().empty());
  // The first alert names the first definition file; the call table is
  // checked on its own after it.
  std::string alert;
  for (const ydhost::UIAlert& a : UI().Alerts())
    if (ydhost::ToUtf8(a.texts[0]).find("Pascal.Execute.Defs.h") != std::string::npos) alert = ydhost::ToUtf8(a.texts[0]);
  EXPECT_NE(alert.find("still read-only"), std::string::npos) << alert;
  EXPECT_NE(alert.find("Pascal.Execute.Defs.h\n/AppSource/Source/CoreYardscript/Source"), std::string::npos) << alert;
  EXPECT_EQ(Read(app / files[1]), before);
}

TEST_F(RefExport, ConnectionDefaultsComeFromTheDesktopClientsSettings) {
  const fs::path home = folder / "home";
  fs::create_directories(home / ".p4qt");
  const char* oldHome = std::getenv("HOME");
  const std::string saved = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  gSDK->SetSavedSetting(TXString("diagnostics"), TXString("VersionControlPort"), TXString("vc.example:1666"));
  struct Case {
    const char* xml;
    const char* port;
    const char* user;
    const char* client;
  };
  const Case cases[] = {
      {nullptr, "perforce:1666", "", ""},  // no settings file
      {"<PropertyList><PropertyList varName='Other'><StringList varName='OpenWorkspaces'><String>a,b,c</String>"
       "</StringList></PropertyList><PropertyList varName='Connection'><StringList varName='Recent'><String>x</String>"
       "</StringList><StringList varName='OpenWorkspaces'><String> srv:1666 ,dev,ws1</String><String>old,o,o</String>"
       "</StringList></PropertyList></PropertyList>",
       "srv:1666", "dev", "ws1"},
      {"<PropertyList><PropertyList varName='Connection'><StringList varName='OpenWorkspaces'><String>srv:2,me"
       "</String></StringList></PropertyList></PropertyList>",
       "srv:2", "me", ""},
      {"<PropertyList><PropertyList varName='Other'><StringList varName='OpenWorkspaces'><String>a,b,c</String>"
       "</StringList></PropertyList></PropertyList>",
       "perforce:1666", "", ""},
  };
  for (const Case& c : cases) {
    fs::remove(home / ".p4qt/ApplicationSettings.xml");
    if (c.xml) {
      std::ofstream(home / ".p4qt/ApplicationSettings.xml") << c.xml;
    }
    const SConnInfo info = ReadPerforceClientSettings();
    EXPECT_EQ(S(info.fPort), c.port) << (c.xml ? c.xml : "none");
    EXPECT_EQ(S(info.fUser), c.user);
    EXPECT_EQ(S(info.fClient), c.client);
  }
  fs::remove(home / ".p4qt/ApplicationSettings.xml");
  gSDK->SetSavedSetting(TXString("diagnostics"), TXString("VersionControlPort"), TXString());
  setenv("HOME", saved.c_str(), 1);
}

TEST_F(RefExport, TheConnectionDialogsKeepValuesAndPickTheLaterOfEqualClients) {
  gSDK->SetSavedSetting(TXString("diagnostics"), TXString("fConnInfo.fUser"), TXString("saved-user"));
  gSDK->SetSavedSetting(TXString("diagnostics"), TXString("fConnInfo.fClient"), TXString("saved-ws"));
  std::ofstream(gServer / "state.json") << "{\"tickets\": [\"dev\"], \"opened\": {}, \"change\": 0}";
  std::ofstream(gServer / "clients.json")
      << "{\"WS1\": {\"Root\": \"/a\", \"Owner\": \"dev\"}, \"ws1\": {\"Root\": \"/b\", \"Owner\": \"dev\"}, "
         "\"other\": {\"Root\": \"/c\", \"Owner\": \"someone\"}, \"ws2\": {\"Root\": \"/d\", \"Owner\": \"dev\"}}";
  // The given user stays; the empty client comes from the saved settings.
  YSFR::UI::CDlgPerforceConnectionInfo dialog({TXString("srv:1666"), TXString("dev"), TXString()});
  SConnInfo info;
  dialog.GetConnectionInfo(info);
  EXPECT_EQ(S(info.fUser), "dev");
  EXPECT_EQ(S(info.fClient), "saved-ws");
  // The workspace list: the user's clients; the later of two equal names
  // is selected; picking a line takes its second word.
  YSFR::UI::CDlgListOfPerforceClients list({TXString("srv:1666"), TXString("dev"), TXString("ws1")});
  ASSERT_EQ(list.GetClientLines().size(), 3u);
  ydhost::UIDialogScript script;
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("select 5 2; ok", script.steps, &error)) << error;
  script.match = "DlgPerforceConnectionInfo";
  int16_t selected = -2;
  ydhost::UIStep look;
  look.verb = "call";
  std::string label;
  look.call = [&](ydhost::UIDialog& d) {
    selected = d.Find(5)->selection.empty() ? int16_t(-1) : *d.Find(5)->selection.begin();
    label = ydhost::ToUtf8(d.Find(4)->text);
  };
  script.steps.insert(script.steps.begin(), look);
  UI().QueueScript(std::move(script));
  ASSERT_EQ(list.RunDialogLayout(TXString("DlgPerforceConnectionInfo")), 1);
  EXPECT_EQ(selected, 1);
  EXPECT_NE(label.find("dev"), std::string::npos) << label;
  // The list's script names the connection in the environment p4 inherits.
  EXPECT_STREQ(std::getenv("P4USER"), "dev");
  EXPECT_STREQ(std::getenv("P4PORT"), "srv:1666");
  for (const char* name : {"P4PORT", "P4USER", "P4CLIENT"}) unsetenv(name);
  TXString client;
  list.GetClient(client);
  EXPECT_EQ(S(client), "ws2");
  // Cancel still stores what the fields hold.
  ydhost::UIDialogScript cancel;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("set 5 typed:1666; cancel", cancel.steps, &error)) << error;
  cancel.match = "PerforceConnectionInfo";
  UI().QueueScript(std::move(cancel));
  EXPECT_NE(dialog.RunDialogLayout(TXString("PerforceConnectionInfo")), 1);
  TXString port;
  ASSERT_TRUE(gSDK->GetSavedSetting(TXString("diagnostics"), TXString("fConnInfo.fPort"), port));
  EXPECT_EQ(S(port), "typed:1666");
}

TEST_F(RefExport, HtmlPieces) {
  struct Version {
    const char* code;
    const char* text;
    const char* product;
  };
  const Version versions[] = {{"850", "8.5", "Yardlow8.5"},          {"1200", "12.0", "Yardlow12.0"},
                              {"1201", "12.0.1", "Yardlow12.0.1"},   {"1250", "12.5", "Yardlow12.5"},
                              {"1300", " 2008", "Yardlow 2008"},     {"2300", " 2018", "Yardlow 2018"},
                              {"2310", " 2018.1", "Yardlow 2018.1"}, {"2301", " 2018.1", "Yardlow 2018.1"},
                              {"2311", " 2018.1.1", "Yardlow 2018.1.1"}, {"100", "1.0", "Yardscript"}};
  for (const Version& v : versions) {
    EXPECT_EQ(S(GetVersionText(TXString(v.code))), v.text) << v.code;
    EXPECT_EQ(S(GetProductVersionText(TXString(v.code))), v.product) << v.code;
  }
  const std::pair<const char*, const char*> files[] = {{"Math - 2D/3D", "Math2D3D.html"},
                                                       {" -/:<>\\", ".html"},
                                                       {"../../etc/x", "....etcx.html"},
                                                       {"a\"b'c\n", "a\"b'c\n.html"}};
  for (const auto& [category, file] : files) EXPECT_EQ(S(GetPageFileName(TXString(category))), file) << category;
  EXPECT_EQ(S(EscapeHTML(TXString("<a & \"b\" &gt;"))), "&lt;a &amp; &quot;b&quot; &amp;gt;");
  PageLinkMap map;
  map.emplace(TXString("ALPHA"), TXString("P.html#alpha"));
  map.emplace(TXString("APPLE"), TXString("P.html#Apple"));
  map.emplace(TXString("BETA"), TXString("P.html#Beta"));
  const std::string list = S(GetEntryList(
      map, {{TXString("alpha"), TXString()}, {TXString("Apple"), TXString("obsolete in x")}, {TXString("Beta"), TXString()}},
      true));
  EXPECT_EQ(list.find("<a name=\"A\"></a>"), 0u);
  EXPECT_EQ(list.find("<a name=\"A\">", 1), std::string::npos);  // one heading per letter
  EXPECT_LT(list.find("Apple"), list.find("<a name=\"B\">"));
  EXPECT_NE(list.find("<div class='obsolete'><A href = \"P.html#Apple\" target = \"documentationFrame\">Apple</A>"
                      "<sub>obsolete in x</sub></div>\r\n"),
            std::string::npos);
  // A page link keeps a category's quote; it and a label stay inside their
  // attribute and element.
  map.emplace(TXString("GAMMA"), TXString("a\"b.html#Gamma"));
  EXPECT_EQ(S(GetEntryList(map, {{TXString("Gamma"), TXString("<i>old")}}, false)),
            "<div class='obsolete'><A href = \"a&quot;b.html#Gamma\" target = \"documentationFrame\">Gamma</A>"
            "<sub>&lt;i&gt;old</sub></div>\r\n");
  std::vector<IndexEntry> order = {{TXString("b"), TXString()}, {TXString("A"), TXString()}};
  std::sort(order.begin(), order.end(), CompareFirstTextsUpperCase);
  EXPECT_EQ(S(order[0].first), "A");
  // Example words link to their pages; the item's own names are bold.
  EXPECT_EQ(S(CYSExport::LinkExampleText(map, TXString("x := Beta(1); MoveBy2 alpha"), TXString("moveby2"),
                                         TXString())),
            "x := <A HREF = \"P.html#Beta\">Beta</A>(1); <B>MoveBy2</B> <A HREF = \"P.html#alpha\">alpha</A>");
  // Parameters by mode: a colour is three LONGINT rows, a point one entry.
  const std::string color = S(CYSExport::FormatDeclarationParam(CItemParam(TXString("c"), 12, TXString()), true,
                                                                 false, false));
  EXPECT_NE(color.find(">cR</font>"), std::string::npos);
  EXPECT_NE(color.find(">cB</font>"), std::string::npos);
  EXPECT_EQ(color.find("<TR><td"), color.find("<TR><td"));  // the first continues the row of "("
  EXPECT_EQ(color.rfind("LONGINT</font></font><FONT size=\"4\">;</font>"),
            color.find("LONGINT</font></font><FONT size=\"4\">;</font>", color.find(">cG<")));
  EXPECT_EQ(S(CYSExport::FormatDeclarationParam(CItemParam(TXString("n"), 30, TXString()), false, true, false)),
            "<FONT size=\"4\">(&nbsp;<font color=\"#800000\">VAR&nbsp;</font>n:<font color=\"#800000\">INTEGER"
            "</font>&nbsp;)</font>\r\n");
  // An output mode shows VAR in both forms; an output point is shown as an
  // input point, without it.
  struct VarCase {
    const char* mode;
    bool rows;
    bool var;
    const char* type;
  };
  for (const VarCase& c : {VarCase{"intVarMode", true, true, ">INTEGER<"}, VarCase{"intVarMode", false, true, ">INTEGER<"},
                           VarCase{"ePointVarMode", true, false, ">POINT<"},
                           VarCase{"ePointVarMode", false, false, ">REAL<"}}) {
    const std::string entry = S(CYSExport::FormatDeclarationParam(
        CItemParam(TXString("p"), FindMode(TXString(c.mode), 0), TXString()), c.rows, true, false));
    EXPECT_EQ(entry.find("VAR&nbsp;") != std::string::npos, c.var) << c.mode << c.rows << entry;
    EXPECT_NE(entry.find(c.type), std::string::npos) << c.mode << c.rows << entry;
  }
}

TEST_F(RefExport, TheHtmlReferenceIsWrittenIntoItsPagesFolder) {
  const fs::path help = Tree() / "YDHelp/Script Reference";
  fs::create_directories(help / "Pages");
  std::ofstream(help / "Pages/Old.html") << "old";
  std::ofstream(help / "Pages/objects.HTML") << "old";
  CItemsProvider db;
  CItemData& move = Add(db, "MoveBy", 1, "1", "Objects");
  move.SetReturnType(TXString("BOOLEAN"));
  move.AddParam(CItemParam(TXString("h"), 26, TXString("the <object> & \"it\"")));
  move.AddParam(CItemParam(TXString("c"), 12, TXString()));
  move.SetOwnDescription(TXString("Moves <I>it</I> by [[p:1]].[[BR]]<script>x</script>"));
  move.SetExample(TXString("MoveBy(h, Beep);"));
  move.SetSeeAlso(TXString("Beep, Nothing"));
  Add(db, "Beep", 0, "2", "Sound <&> \"loud\"").SetOldVersion(TXString("2300"));
  CItemData& count = Add(db, "Count", 1, "3", "Objects");
  count.SetReturnType(TXString("INTEGER"));
  count.AddParam(CItemParam(TXString("n"), kIntMode, TXString()));
  // Free texts of the reference with markup characters in them.
  CItemData& odd = Add(db, "Odd", 1, "4", "Objects");
  odd.SetReturnType(TXString("A<B&"));
  odd.SetVersion(TXString("9<&99"));
  odd.SetOldVersion(TXString("9<&98"));
  odd.AddParam(CItemParam(TXString("<p>"), kIntMode, TXString("x")));
  Say("dialog-script for YSExportHTMLNewPage ok");
  Say("dialog-script for YSExportHTMLExistingPage ok");
  CYSExport exporter({});
  // The index page's title takes the host's version numbers.
  host.SDK().On<YDFC::SDKOps::GetVersionNumbers>(
      [](int16_t& number, uint8_t& major, uint8_t& minor, uint8_t& maintenance, TXString&, TXString&) {
        number = 2710, major = 27, minor = 1, maintenance = 4;
      });
  exporter.ExportHTMLReference(db, nullptr);
  ASSERT_EQ(exporter.GetMessages().size(), 1u);
  EXPECT_EQ(S(exporter.GetMessages()[0]), "WARNING (MoveBy) -- could not find \" Nothing\" (in See Also field)");
  const std::string viewBy = Read(help / "Pages/YSViewBy.html");
  EXPECT_NE(viewBy.find("<h3>Yardlow " + S(GetVersionText(TXString("2710"))) + " Script Function Reference</h3>"),
            std::string::npos)
      << viewBy;
  for (const char* page : {"YSByName.html", "YSByClass.html", "YSByVersion.html", "YSByObsolete.html",
                           "YSViewBy.html", "YSAdditional.html", "Objects.html", "Sound&\"loud\".html",
                           "YSScriptHideObsoleteCheck.js"})
    EXPECT_TRUE(fs::exists(help / "Pages" / page)) << page;
  EXPECT_FALSE(fs::exists(help / "Pages/Old.html"));
  // Old pages: the one written again (in other case) leaves the list.
  std::vector<std::string> existing, fresh;
  for (const TXString& t : exporter.GetExistingPages()) existing.push_back(S(t));
  for (const TXString& t : exporter.GetNewPages()) fresh.push_back(S(t));
  EXPECT_EQ(existing, std::vector<std::string>{"Old.html"});
  EXPECT_EQ(fresh.size(), 7u);
  const std::string byName = Read(help / "Pages/YSByName.html");
  EXPECT_NE(byName.find("<div class='obsolete'><A href = \"Sound&amp;&quot;loud&quot;.html#Beep\" target = "
                        "\"documentationFrame\">Beep</A><sub>obsolete in Yardlow 2018</sub></div>"),
            std::string::npos)
      << byName;
  const std::string objects = Read(help / "Pages/Objects.html");
  EXPECT_NE(objects.find("<td width = \"300\">the &lt;object&gt; &amp; &quot;it&quot;</td>"), std::string::npos);
  EXPECT_NE(objects.find("Moves <I>it</I> by h.<BR>\r\n&lt;script&gt;x&lt;/script&gt;"), std::string::npos)
      << objects;
  EXPECT_NE(objects.find("<B>MoveBy</B>(h, <A HREF = \"Sound&amp;&quot;loud&quot;.html#Beep\">Beep</A>);"),
            std::string::npos);
  EXPECT_EQ(objects.find("<script>"), std::string::npos);
  // One plain parameter stands inline, the result type after it; a
  // procedure without parameters closes its empty parameter part at once.
  EXPECT_NE(objects.find("<TR><TD valign=\"bottom\">\r\n<FONT size=\"4\">(&nbsp;n:<font color=\"#800000\">INTEGER"
                         "</font>&nbsp;)</font>\r\n<FONT size=\"4\">:<font color=\"#800000\">INTEGER</font></font>"
                         "\r\n<FONT size=\"4\">;</font>"),
            std::string::npos)
      << objects;
  EXPECT_NE(Read(help / "Pages/Sound&\"loud\".html").find("<TR><TD valign=\"bottom\">\r\n<FONT size=\"4\">;</font>"),
            std::string::npos);
  const std::string byClass = Read(help / "Pages/YSByClass.html");
  EXPECT_NE(byClass.find("<h4>Sound &lt;&amp;&gt; &quot;loud&quot;</h4>"), std::string::npos) << byClass;
  // The reference's texts stay texts of the pages: the category in the list
  // and in the page title, the versions, the return type and the parameter
  // names.
  EXPECT_NE(byClass.find("<li><a href=\"#Sound &lt;&amp;&gt; &quot;loud&quot;\">Sound &lt;&amp;&gt; &quot;loud&quot;"
                         "</a></li>"),
            std::string::npos)
      << byClass;
  EXPECT_NE(Read(help / "Pages/Sound&\"loud\".html").find("<TITLE>Sound &lt;&amp;&gt; &quot;loud&quot;</TITLE>"),
            std::string::npos);
  const std::string byVersion = Read(help / "Pages/YSByVersion.html");
  EXPECT_NE(byVersion.find("<li><a href=\"#Yardlow9&lt;&amp;.9.9\">Yardlow9&lt;&amp;.9.9</a></li>"), std::string::npos)
      << byVersion;
  EXPECT_NE(byVersion.find("<h4>Yardlow9&lt;&amp;.9.9</h4>"), std::string::npos);
  const std::string byObsolete = Read(help / "Pages/YSByObsolete.html");
  EXPECT_NE(byObsolete.find("<h4>Yardlow9&lt;&amp;.9.8</h4>"), std::string::npos) << byObsolete;
  EXPECT_NE(objects.find("<br>Yardlow9&lt;&amp;.9.9 - obsolete as of Yardlow9&lt;&amp;.9.8</i>"), std::string::npos);
  EXPECT_NE(objects.find(":<font color=\"#800000\">A&lt;B&amp;</font>"), std::string::npos);
  EXPECT_NE(objects.find("&lt;p&gt;:<font color=\"#800000\">INTEGER"), std::string::npos);
  EXPECT_NE(objects.find("<strong>&lt;p&gt;</strong>"), std::string::npos);
  EXPECT_NE(objects.find("Odd is obsolete as of Yardlow9&lt;&amp;.9.8"), std::string::npos);
  // The Python form: the parameter names and the return type are texts too.
  EXPECT_NE(objects.find("ys.<STRONG>Odd</STRONG></FONT>(&lt;p&gt;):\r\n"), std::string::npos) << objects;
  EXPECT_NE(objects.find("<FONT size=\"4\"><FONT color=\"#800000\">return</FONT></FONT> A&lt;B&amp;</TD></TR>"),
            std::string::npos)
      << objects;
  // The Python call row ends its table directly before the closing division.
  EXPECT_NE(objects.find("</TD></TR>\r\n</table></div>\r\n</BLOCKQUOTE>\r\n"), std::string::npos);
  for (const std::string* page : {&objects, &byVersion, &byObsolete}) {
    EXPECT_EQ(page->find("Yardlow9<"), std::string::npos);
    EXPECT_EQ(page->find("<p>:"), std::string::npos);
  }
  // Every page passes tidy without errors (warnings about the old markup
  // are the pages' style).
  for (const auto& entry : fs::directory_iterator(help / "Pages")) {
    if (entry.path().extension() != ".html") continue;
    const std::string command = "tidy -e -q \"" + entry.path().string() + "\" > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << entry.path();
  }
}

TEST_F(RefExport, TheHtmlExportDeletesOnlyInsideItsFolder) {
  const fs::path help = Tree() / "YDHelp/Script Reference";
  const fs::path outside = folder / "precious";
  fs::create_directories(help);
  fs::create_directories(outside);
  std::ofstream(outside / "keep.html") << "keep";
  fs::create_directory_symlink(outside, help / "Pages");
  CItemsProvider db;
  Add(db, "Beep", 0, "2", "Sound");
  Say("dialog-script for YSExportHTMLNewPage ok");
  Say("dialog-script for YSExportHTMLExistingPage ok");
  CYSExport exporter({});
  exporter.ExportHTMLReference(db, nullptr);
  EXPECT_EQ(Read(outside / "keep.html"), "keep");
  EXPECT_TRUE(fs::is_directory(help / "Pages") && !fs::is_symlink(help / "Pages"));
  EXPECT_TRUE(fs::exists(help / "Pages/Sound.html"));
  // No reference folder and a cancelled chooser: the alert, nothing written.
  fs::remove_all(Tree() / "YDHelp");
  Say("choose-file cancel");
  CYSExport none({});
  none.ExportHTMLReference(db, nullptr);
  ASSERT_FALSE(UI().Alerts().empty());
  EXPECT_EQ(ydhost::ToUtf8(UI().Alerts().back().texts[0]), "The HTML reference folder was not found.");
  EXPECT_EQ(UI().Alerts().back().kind, "notice");  // the host's alert of routine 995
  // The chooser opens at the folder the caller suggests; the suggestion is
  // given back in every outcome.
  fs::create_directories(folder / "suggested");
  auto suggested = QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  ASSERT_TRUE(suggested);
  suggested->Set(TXString((folder / "suggested").string()));
  Say("choose-file cancel");
  Yardlow::Filing::IFolderIdentifier* start = suggested.Detach();
  CYSExport chooser({});
  EXPECT_FALSE(chooser.PrepareHTMLFolders(start));
  EXPECT_EQ(start, nullptr);
  ASSERT_FALSE(ydhost::ChooserRuns(host).empty());
  EXPECT_EQ(ydhost::ChooserRuns(host).back().kind, "folder");
  EXPECT_EQ(ydhost::ChooserRuns(host).back().defaultFolder, folder / "suggested");
  // A candidate the host cannot set ends the search: the chooser is asked
  // although the reference folder is there.
  fs::create_directories(Tree() / "YDHelp/Script Reference");
  ydhost::FailFileIdentifierSets(host, "Script Reference", 1);
  Say("choose-file cancel");
  const size_t runs = ydhost::ChooserRuns(host).size();
  Yardlow::Filing::IFolderIdentifier* noStart = nullptr;
  CYSExport failed({});
  EXPECT_FALSE(failed.PrepareHTMLFolders(noStart));
  EXPECT_EQ(ydhost::ChooserRuns(host).size(), runs + 1);
  ydhost::FailFileIdentifierSets(host, "Script Reference", 0);
}

TEST_F(RefExport, DeclarationsCallFormsAndStubEntries) {
  CItemsProvider db;
  CItemData& test = Add(db, "Test", 1, "1", "Cat");
  test.SetReturnType(TXString("BOOLEAN"));
  test.AddParam(CItemParam(TXString("a"), 29, TXString("first\nsecond")));
  test.AddParam(CItemParam(TXString("b"), 36, TXString()));
  CPyExporter py(test);
  EXPECT_EQ(S(py.GetDeclaration()), "FUNCTION Test(a:INTEGER; VAR b:REAL) : BOOLEAN;");
  EXPECT_EQ(S(py.GetCallForm()), "(BOOLEAN, b) = ys.Test(a)");
  CStdFileWrapper w;
  py.WriteStubEntry(w, {TXString("Tests."), TXString("\xC3\xA9\xC3\xA9"), TXString("It's \\ fine'''")});
  std::vector<std::string> lines;
  for (const TXString& l : w.GetLines()) lines.push_back(S(l));
  const std::vector<std::string> expected = {"def Test(",
                                             "\t\ta  # INTEGER - first",
                                             "\t\t):",
                                             "\t'''",
                                             "\t\tPython: (BOOLEAN, b) = ys.Test(a)",
                                             "\t\tYardscript: FUNCTION Test(a:INTEGER; VAR b:REAL) : BOOLEAN;",
                                             "\t\t",
                                             "\t\tCategory: Cat",
                                             "\t\tTests.",
                                             "\t\tIt\\'s \\\\ fine\\'\\'\\'",
                                             "\t'''",
                                             "\tpass",
                                             "\treturn ( False  , # ",
                                             "\t         0.0     )",
                                             "",
                                             ""};
  EXPECT_EQ(lines, expected);
  // Unique names with one running counter; "class" and blanks.
  CItemData& names = Add(db, "Names", 0, "2", "Cat");
  for (const char* n : {"x", "x", "y", "y", "my class"}) names.AddParam(CItemParam(TXString(n), 29, TXString()));
  CStdFileWrapper w2;
  CPyExporter(names).WriteStubEntry(w2, {});
  EXPECT_EQ(S(w2.GetLines()[1]), "\t\tx       , # INTEGER -  ");
  EXPECT_EQ(S(w2.GetLines()[2]), "\t\tx1      , # INTEGER -  ");
  EXPECT_EQ(S(w2.GetLines()[4]), "\t\ty2      , # INTEGER -  ");
  EXPECT_EQ(S(w2.GetLines()[5]), "\t\tmyclas    # INTEGER -  ");
  // A keyword that is the longest name keeps its suffix whole.
  CItemData& keyword = Add(db, "Keyword", 0, "5", "Cat");
  keyword.AddParam(CItemParam(TXString("in"), 29, TXString()));
  CStdFileWrapper wk;
  CPyExporter(keyword).WriteStubEntry(wk, {});
  EXPECT_EQ(S(wk.GetLines()[1]), "\t\tin_  # INTEGER -  ");
  // All outputs: the def's list is empty.
  CItemData& outs = Add(db, "Outs", 0, "3", "Cat");
  outs.AddParam(CItemParam(TXString("o"), 30, TXString()));
  CStdFileWrapper w3;
  CPyExporter(outs).WriteStubEntry(w3, {});
  EXPECT_EQ(S(w3.GetLines()[0]), "def Outs(");
  EXPECT_EQ(S(w3.GetLines()[1]), "\t\t):");
  // The call form, the declaration, the type and the result text as they
  // are; only a line end of the result, which would leave its comment, goes.
  CItemData& tilde = Add(db, "Tilde", 1, "4", "Cat");
  tilde.SetReturnType(TXString("REAL~"));
  tilde.SetOwnResult(TXString("x~1 \xC2\xB0\nimport os", kTXEncodingUTF8));
  CStdFileWrapper w4;
  CPyExporter(tilde).WriteStubEntry(w4, {});
  std::vector<std::string> got;
  for (const TXString& l : w4.GetLines()) got.push_back(l.GetStdString(kTXEncodingUTF8));
  ASSERT_GE(got.size(), 6u);
  EXPECT_EQ(got[2], "\t\tPython: REAL~ = ys.Tilde()");
  EXPECT_EQ(got[3], "\t\tYardscript: FUNCTION Tilde : REAL~;");
  EXPECT_EQ(got[8], "\treturn 'REAL~' # x~1 \xC2\xB0 import os");
}

TEST_F(RefExport, TheStubModuleTheDefinitionListAndThePythonList) {
  CItemsProvider db;
  CItemData& move = Add(db, "MoveBy", 1, "1", "Objects");
  move.SetReturnType(TXString("BOOLEAN"));
  move.AddParam(CItemParam(TXString("h"), 26, TXString("the object")));
  move.AddParam(CItemParam(TXString("p"), 23, TXString()));
  move.AddParam(CItemParam(TXString("out"), 30, TXString()));
  move.SetOwnDescription(TXString(std::string(250, 'd')));
  // Hostile parameter names and texts must not run when the stub is read.
  CItemData& evil = Add(db, "Evil", 0, "2", "Objects'''\nimport os");
  evil.AddParam(CItemParam(TXString("a=__import__('os').system('touch pwned')"), 29, TXString("x\n import os")));
  evil.AddParam(CItemParam(TXString("lambda"), 38, TXString()));
  evil.SetOwnDescription(TXString("'''\nimport os\n'''[[BR]]done"));
  Add(db, "Beep", 0, "3", "Sound");
  Add(db, "Low", 0, "4", "Sound").SetLowLevel(true);
  Add(db, "Pi", 2, "5", "Constants").SetReturnType(TXString("REAL"));
  CYSExport exporter({});
  // The user picks the stub module to update: a file that exists.
  std::ofstream(folder / "ys.py") << "# the ys module's definitions, before the update\n";
  Say("choose-file " + (folder / "ys.py").string());
  exporter.UpdatePythonStubFile(db);
  // The chooser asks with the same text as its title and its prompt.
  ASSERT_FALSE(ydhost::ChooserRuns(host).empty());
  EXPECT_EQ(ydhost::ToUtf8(ydhost::ChooserRuns(host).back().title), "Select the ys.py file to update");
  EXPECT_EQ(ydhost::ToUtf8(ydhost::ChooserRuns(host).back().prompt), "Select the ys.py file to update");
  EXPECT_EQ(ydhost::ToUtf8(ydhost::ChooserRuns(host).back().defaultName), "ys.py");
  // The database it was given is left sorted by name.
  ASSERT_EQ(db.GetItemsCount(), 5u);
  EXPECT_EQ(S(db.GetItem(0).GetName()), "Beep");
  EXPECT_EQ(S(db.GetItem(1).GetName()), "Evil");
  EXPECT_EQ(S(db.GetItem(4).GetName()), "Pi");
  const std::string stub = Read(folder / "ys.py");
  EXPECT_EQ(stub.rfind("#   Copyright", 0), 0u) << stub;
  // Python reads it: one def per routine (not the low-level one), with its
  // parameters, and running it does nothing.
  std::ofstream(folder / "check.py")
      << "import ast, sys\n"
         "tree = ast.parse(open(sys.argv[1], encoding='utf-8').read())\n"
         "for node in tree.body:\n"
         "    if isinstance(node, ast.FunctionDef):\n"
         "        print(node.name, [a.arg for a in node.args.args], len(node.args.defaults))\n"
         "exec(compile(tree, 'ys.py', 'exec'), {})\n";
  const std::string command =
      "cd \"" + folder.string() + "\" && python3 check.py ys.py > defs.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read(folder / "defs.txt");
  EXPECT_EQ(Read(folder / "defs.txt"),
            "Beep [] 0\nEvil ['a___import____os___system__touchpwned__', 'lambda_'] 0\nMoveBy ['h', 'p'] 0\n");
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  // Only a cancel stops the update: a chosen file that cannot be opened, or
  // none that can be taken, gets nothing, and the database is sorted anyway.
  for (const std::string& answer : {std::string("open fails"), std::string("no file")}) {
    CItemsProvider other;
    Add(other, "Zeta", 0, "1", "Cat");
    Add(other, "Alpha", 0, "2", "Cat");
    if (answer == "open fails") {
      // A folder of that name: the chooser hands it back, no writer opens it.
      fs::create_directories(folder / "locked" / "ys.py");
      Say("choose-file " + (folder / "locked" / "ys.py").string());
    } else {
      ydhost::ChooserAnswer none;
      none.confirmed = true;
      ydhost::QueueChooserAnswer(host, none);
    }
    exporter.UpdatePythonStubFile(other);
    ASSERT_EQ(other.GetItemsCount(), 2u) << answer;
    EXPECT_EQ(S(other.GetItem(0).GetName()), "Alpha") << answer;
    EXPECT_EQ(S(other.GetItem(1).GetName()), "Zeta") << answer;
    EXPECT_TRUE(fs::is_directory(folder / "locked" / "ys.py") && fs::is_empty(folder / "locked" / "ys.py")) << answer;
  }
  CItemsProvider cancelled;
  Add(cancelled, "Zeta", 0, "1", "Cat");
  Add(cancelled, "Alpha", 0, "2", "Cat");
  Say("choose-file cancel");
  exporter.UpdatePythonStubFile(cancelled);
  EXPECT_EQ(S(cancelled.GetItem(0).GetName()), "Zeta");

  Say("choose-file " + (folder / "StandardMethodDefs.def").string());
  exporter.ExportStandardMethodDefs(db, nullptr);
  const std::string defs = Read(folder / "StandardMethodDefs.def");
  EXPECT_NE(defs.find("#Beep\r\n@\r\n#Evil\r\n"), std::string::npos) << defs;
  EXPECT_NE(defs.find("#Low\r\n@\r\n"), std::string::npos);
  EXPECT_NE(defs.find("#MoveBy\r\n@(h : HANDLE; pX, pY : REAL; VAR out : INTEGER) : BOOLEAN\r\n%" + std::string(100, 'd') +
                      "\r\n%" + std::string(100, 'd') + "\r\n%" + std::string(50, 'd') + "\r\n"),
            std::string::npos)
      << defs;
  EXPECT_EQ(defs.find("#Pi"), std::string::npos);

  // The host's folder of kind 2 in the user's tree, which the export
  // writes into and refreshes afterwards (it does not make the folder).
  auto plugins = QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  ASSERT_EQ(plugins->SetBySpecifier(2, true, TXString()), 0);
  TXString pluginsPath;
  plugins->GetFullPath(pluginsPath);
  fs::path pluginsFolder(pluginsPath.GetStdString());
  exporter.ExportPythonOut(db);
  EXPECT_FALSE(fs::exists(pluginsFolder / "python.out"));
  ASSERT_EQ(plugins->CreateOnDisk(), 0);
  const std::string refreshed = "folder refreshed: " + pluginsFolder.parent_path().generic_string();
  const size_t refreshes = host.Log().Count(refreshed);
  exporter.ExportPythonOut(db);
  EXPECT_EQ(host.Log().Count(refreshed), refreshes + 1);
  fs::path out;
  for (const auto& e : fs::recursive_directory_iterator(folder / "User"))
    if (e.path().filename() == "python.out") out = e.path();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(Read(out),
            "YS:MoveBy\tdef ys.MoveBy(h, p):<br>    return (BOOLEAN, out)\n"
            "YS:Evil\tdef ys.Evil(a=__import__('os').system('touch pwned'), lambda):<br>    return None\n"
            "YS:Beep\tdef ys.Beep():<br>    return None\nYS:Low\tdef ys.Low():<br>    return None\n\r\n");
}

TEST_F(RefExport, WikiPagesTablesAndSynonyms) {
  CItemsProvider db;
  CItemData& move = Add(db, "MoveBy", 1, "1", "Objects & Shapes");
  move.SetVersion(TXString("1900"));
  move.SetReturnType(TXString("BOOLEAN"));
  move.AddParam(CItemParam(TXString("n"), 30, TXString("count")));
  move.SetOwnDescription(TXString("a < b </text> ]]> &"));
  move.SetSeeAlso(TXString("Beep; HMove"));
  move.SetComments(TXString("  kept  "));
  Add(db, "Beep", 0, "2", "Sound").SetVersion(TXString("2400"));
  CItemData& old = Add(db, "HMove", 0, "3", "Objects & Shapes");
  old.SetOldVersion(TXString("2300"));
  old.SetMode(1);
  Add(db, "Get3DInfo", 0, "4", "Sound").SetOldVersion(TXString("1250"));
  // An empty selection takes the items of version 1900 only.
  const fs::path file = folder / "ys.wiki.xml";
  Say("choose-file " + file.string());
  CYSExport exporter({});
  exporter.ExportWikiXML(db, {});
  const std::string wiki = Read(file);
  EXPECT_NE(wiki.find("<title>YS:MoveBy</title>"), std::string::npos);
  EXPECT_EQ(wiki.find("<title>YS:Beep</title>"), std::string::npos);
  EXPECT_NE(wiki.find("FUNCTION MoveBy(VAR n:INTEGER) : BOOLEAN;"), std::string::npos) << wiki;
  EXPECT_NE(wiki.find("a &amp;lt; b &amp;lt;/text&amp;gt; ]]&amp;gt; &amp;amp;"), std::string::npos) << wiki;
  EXPECT_NE(wiki.find("[[Category:YS Function Reference:Objects &amp; Shapes|MoveBy]]"), std::string::npos);
  EXPECT_NE(wiki.find("[[YS:Beep]] \r\n| [[YS:HMove]] "), std::string::npos);
  // The file is XML, and reading it gives the wiki's own mark-up back.
  EXPECT_EQ(std::system(("xmllint --noout \"" + file.string() + "\"").c_str()), 0);
  const std::string text = "xmllint --xpath 'string(//*[local-name()=\"text\"])' \"" + file.string() + "\" > \"" +
                           (folder / "text.txt").string() + "\"";
  ASSERT_EQ(std::system(text.c_str()), 0);
  const std::string markup = Read(folder / "text.txt");
  EXPECT_NE(markup.find("<ydDoc>"), std::string::npos) << markup;
  EXPECT_NE(markup.find("<desc>\na &lt; b &lt;/text&gt; ]]&gt; &amp;</desc>"), std::string::npos) << markup;
  EXPECT_NE(markup.find("<remark>\nkept</remark>"), std::string::npos) << markup;
  // A named selection takes those items whatever their version.
  Say("choose-file " + file.string());
  exporter.ExportWikiXML(db, {TXString("beep")});
  EXPECT_NE(Read(file).find("<title>YS:Beep</title>"), std::string::npos);
  EXPECT_EQ(Read(file).find("<title>YS:MoveBy</title>"), std::string::npos);

  CYSExport tables({});
  tables.ExportCategoryTables(db, {TXString("MoveBy"), TXString("HMove")});
  // The reference itself is left sorted by category.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(S(db.GetItem(i).GetCategory()), i < 2 ? "Objects & Shapes" : "Sound") << i;
  std::vector<std::string> lines;
  for (const TXString& l : tables.GetMessages()) lines.push_back(S(l));
  EXPECT_EQ(lines.front(), "<listCategoryTable indent=\"1\" cols=\"4\">");
  EXPECT_EQ(lines.back(), "</listCategoryTable>");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("[[Objects &amp; Shapes|YS:"), std::string::npos);

  const std::pair<const char*, std::vector<std::string>> names[] = {
      {"CreateText", {"Create", "Text"}},     {"GetSymbolName", {"Get", "Symbol", "Name"}},
      {"Get3DInfo", {"Get3D", "Info"}},       {"GetLBHeaderTextWidth", {"GetLB", "Header", "Text", "Width"}},
      {"Do_It", {"Do", "It"}},                {"HMove", {"HMove"}},
      {"Move3D", {}},                         {"X", {}}};
  for (const auto& [name, terms] : names) {
    std::vector<std::string> got;
    for (const TXString& t : SynonymTerms(TXString(name))) got.push_back(S(t));
    EXPECT_EQ(got, terms) << name;
  }
  Say("choose-file " + (folder / "synonyms.xml").string());
  tables.ExportSynonyms(db, {TXString("Beep"), TXString("HMove")});
  const std::string synonyms = Read(folder / "synonyms.xml");
  EXPECT_NE(synonyms.find("<Synonyms start=\"0\" num=\"2\" total=\"2\">"), std::string::npos) << synonyms;
  EXPECT_NE(synonyms.find("<Synonym term=\"HMove\">\n<Variant>HMove</Variant>\n</Synonym>"), std::string::npos);
  EXPECT_EQ(std::system(("xmllint --noout \"" + (folder / "synonyms.xml").string() + "\"").c_str()), 0);

  const std::vector<TXString> table = CYSExport::ObsoleteVersionsTable(db);
  // ... and then by obsolete version, the latest first.
  EXPECT_EQ(S(db.GetItem(0).GetName()), "HMove");
  EXPECT_EQ(S(db.GetItem(1).GetName()), "Get3DInfo");
  std::vector<std::string> t;
  for (const TXString& l : table) t.push_back(S(l));
  const std::vector<std::string> tail(t.end() - 10, t.end());
  const std::vector<std::string> expected = {"! Yardlow 2018 !! Yardlow12.5",
                                             "|-",
                                             "|",
                                             "[[YS:HMove|HMove]] <sup><font color=red><b>2</b></font></sup><br/>",
                                             " || ",
                                             "|-",
                                             "|",
                                             " || ",
                                             "[[YS:Get3DInfo|Get3DInfo]] <sup><font color=black><b>1</b></font></sup><br/>",
                                             "|}"};
  EXPECT_EQ(tail, expected);
}

TEST_F(RefExport, LegacyTablesImportTextsAndNotes) {
  const fs::path data = fs::path(YD_DIAGNOSTICS_TEST_DATA) / "scriptreference";
  CItemsProvider db;
  CItemData& move = Add(db, "MoveBy", 1, "1", "Objects");
  move.AddParam(CItemParam(TXString("h"), 26, TXString("the object")));
  move.AddParam(CItemParam(TXString("d"), 35, TXString("offset")));
  move.SetOwnDescription(TXString("Moves it."));
  CLegacyImport import;
  {
    // A table without rows still switches the reference to Japanese.
    const fs::path empty = folder / "legacy-empty.html";
    std::ofstream(empty) << "<HTML><BODY><TABLE></TABLE></BODY></HTML>";
    CItemsProvider other;
    import.ImportJapaneseTextsFrom(other, File(empty).Detach());
    EXPECT_EQ(other.GetLocale(), 72u);
  }
  import.ImportJapaneseTextsFrom(db, File(data / "legacy-japan.html").Detach());
  EXPECT_EQ(db.GetLocale(), 72u);
  const CItemData& got = db.GetItem(size_t(db.FindItem(TXString("MoveBy"))));
  EXPECT_EQ(S(got.GetDescription()), "MOVE-J");
  EXPECT_EQ(S(got.GetResult()), "");  // made only of break markers
  EXPECT_EQ(S(got.GetParam(0).Desc), "H-J");
  EXPECT_EQ(S(got.GetOwnDescription()), "Moves it.");
  EXPECT_EQ(S(db.GetLocalesManager().GetClassText(72, TXString("Objects"))), "OBJ-J");
  EXPECT_EQ(db.GetItemsCount(), 1u);  // a row of an unknown name changes nothing

  import.ImportNotesFrom(db, File(data / "legacy-notes.html").Detach());
  const NotesMap& notes = db.GetNotes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(S(notes.at(TXString("units")).Text), "In mm.");  // the first of the tag wins
  EXPECT_EQ(S(notes.at(TXString("units")).Comment), "");
  EXPECT_EQ(S(notes.at(TXString("short")).Text), "{{}");
  // A table with a document type is refused: no entity is read.
  CItemsProvider other;
  import.ImportNotesFrom(other, File(data / "legacy-doctype.html").Detach());
  EXPECT_TRUE(other.GetNotes().empty());

  TXString wiki("a<BR>b & c");
  CLegacyImport::HtmlToWikiText(wiki);
  EXPECT_EQ(S(wiki), "a\r\nb &amp; c");
  wiki = TXString("x<br/>y");
  CLegacyImport::HtmlToWikiText(wiki);
  EXPECT_EQ(S(wiki), "x&lt;br/&gt;y");
  const SSdkMethod method{TXString("F"), TXString("virtual void YCOM_CALLTYPE F(Sint32 a, const TXString& b);")};
  const std::string section = S(CLegacyImport::BuildParametersSection(method));
  EXPECT_NE(section.find("&lt;line&gt;\r\na\r\nSint32\r\n\r\n&lt;/line&gt;"), std::string::npos) << section;
  EXPECT_NE(section.find("&lt;line&gt;\r\nTXString&amp; b\r\nconst\r\n"), std::string::npos) << section;
  const std::string page = S(CLegacyImport::BuildSdkWikiPage(
      SSdkMethod{TXString("G%NAME%"), TXString("virtual int YCOM_CALLTYPE G(int %DEF%);")}));
  EXPECT_NE(page.find("<title>YCOM:Yardlow:ISDK::G%NAME%</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("virtual int YCOM_CALLTYPE G(int %DEF%);"), std::string::npos);
  // A name that would break the page's XML goes in escaped.
  const std::string odd = S(CLegacyImport::BuildSdkWikiPage(SSdkMethod{TXString("A&B<T>"), TXString("void A();")}));
  EXPECT_NE(odd.find("<title>YCOM:Yardlow:ISDK::A&amp;B&lt;T&gt;</title>"), std::string::npos) << odd;
  TXString only("[[br]][[BR]]");
  ClearBreakOnlyText(only);
  EXPECT_TRUE(only.IsEmpty());
  TXString kept("[[BR]]x");
  ClearBreakOnlyText(kept);
  EXPECT_EQ(S(kept), "[[BR]]x");
}

// Without the interface folder the export is refused by the writability
// check of its header, with its alert, and nothing is written.
TEST_F(RefExport, AMissingInterfaceFolderIsReportedByTheHeadersCheck) {
  const fs::path impl = Tree() / "Source/Core/Source/Interfaces/Yardlow";
  fs::create_directories(impl);
  std::ofstream(impl / "YardscriptImpl.h") << "old\n";
  std::ofstream(impl / "YardscriptImpl.cpp") << "old\n";
  CItemsProvider db;
  Add(db, "Beep", 0, "3", "Sound");
  const size_t alerts = UI().Alerts().size();
  CYSExport exporter({});
  exporter.ExportInterfaceFiles(db, nullptr);
  ASSERT_EQ(UI().Alerts().size(), alerts + 1);
  EXPECT_NE(ydhost::ToUtf8(UI().Alerts().back().texts[0]).find("IYardscript.h"), std::string::npos)
      << ydhost::ToUtf8(UI().Alerts().back().texts[0]);
  EXPECT_EQ(UI().Alerts().back().kind, "notice");
  EXPECT_EQ(Read(impl / "YardscriptImpl.cpp"), "old\n");
  // A candidate the host cannot set ends that folder's search: the first
  // candidate of each folder fails, and the implementation folder, there at
  // a later one, is reported missing.
  fs::create_directories(Tree() / "Source/Include/Interfaces/Yardlow");
  std::ofstream(Tree() / "Source/Include/Interfaces/Yardlow/IYardscript.h") << "old\n";
  ydhost::FailFileIdentifierSets(host, "Yardlow", 2);
  CYSExport failed({});
  failed.ExportInterfaceFiles(db, nullptr);
  ydhost::FailFileIdentifierSets(host, "Yardlow", 0);
  EXPECT_EQ(ydhost::ToUtf8(UI().Alerts().back().texts[0]), S(TXIndexedResourceString(11001, 37, 0).GetText()));
  EXPECT_EQ(Read(impl / "YardscriptImpl.cpp"), "old\n");
}

TEST_F(RefExport, TheInterfaceFilesCarryTheRoutinesTheyCan) {
  const fs::path include = Tree() / "Source/Include/Interfaces/Yardlow";
  const fs::path impl = Tree() / "Source/Core/Source/Interfaces/Yardlow";
  fs::create_directories(include);
  fs::create_directories(impl);
  for (const fs::path& f : {include / "IYardscript.h", impl / "YardscriptImpl.h", impl / "YardscriptImpl.cpp"})
    std::ofstream(f) << "old\n";
  CItemsProvider db;
  CItemData& move = Add(db, "MoveBy", 1, "1", "Objects");
  move.SetReturnType(TXString("BOOLEAN"));
  move.AddParam(CItemParam(TXString("h"), 26, TXString()));
  move.AddParam(CItemParam(TXString("p"), 24, TXString()));   // globPtVarMode
  move.AddParam(CItemParam(TXString("class"), 29, TXString()));
  move.AddParam(CItemParam(TXString("s"), 39, TXString()));   // strVarMode
  CItemData& eof = Add(db, "Eof", 1, "2", "Files");
  eof.SetReturnType(TXString("BOOLEAN"));
  Add(db, "Beep", 0, "3", "Sound");
  Add(db, "Crit", 0, "4", "Sound").SetImplementationDetails(1);
  CItemData& arrays = Add(db, "Arrays", 0, "5", "Sound");
  arrays.AddParam(CItemParam(TXString("a"), 6, TXString()));
  arrays.AddParam(CItemParam(TXString("b"), 6, TXString()));
  Add(db, "Dlg", 0, "6", "Dialogs - Modern");
  Add(db, "GetPt3D", 0, "7", "Input").SetImplementationDetails(1);
  CItemData& gone = Add(db, "Gone", 0, "8", "Sound");
  gone.SetImplemented(false);
  gone.SetImplementationDetails(2);
  CItemData& evil = Add(db, "Evil", 0, "9", "Sound");
  evil.AddParam(CItemParam(TXString("x); system(\"id\""), 29, TXString()));
  Add(db, "Lib", 0, "10", "Sound").SetFromPlugIn(true);
  CYSExport exporter({});
  exporter.ExportInterfaceFiles(db, nullptr);
  std::vector<std::string> m;
  for (const TXString& t : exporter.GetMessages()) m.push_back(S(t));
  const std::vector<std::string> expected = {
      "ERROR (Crit) -- Criteria Function",          "ERROR (Arrays) -- Unsupported Parameter type",
      "ERROR (Arrays) -- Unsupported Parameter type", "ERROR (Dlg) -- Dialog function",
      "ERROR (GetPt3D) -- Flagged for Removal",     "ERROR (GetPt3D) -- Criteria Function",
      "ERROR (Gone) -- Funciton not implemented",   "ERROR (Gone) -- Special Function",
      "ERROR (Evil) -- Illegal identifier"};
  EXPECT_EQ(m, expected);
  const std::string header = Read(include / "IYardscript.h");
  EXPECT_NE(header.find("\t\tvirtual bool YCOM_CALLTYPE MoveBy(KDObjectHandle h, double& p_x, double& p_y , "
                        "Sint16 classparam, TXString& s) = 0;"),
            std::string::npos)
      << header;
  EXPECT_NE(header.find("\t\tvirtual bool YCOM_CALLTYPE YS_EOF() = 0;"), std::string::npos);
  EXPECT_NE(header.find("\t\tvirtual void YCOM_CALLTYPE Beep() = 0;\r\n\t};\r\n}\r\n"), std::string::npos);
  const std::string source = Read(impl / "YardscriptImpl.cpp");
  EXPECT_NE(source.find("bool CYardscript::MoveBy(KDObjectHandle h, double& p_x, double& p_y , Sint16 classparam, "
                        "TXString& s)\r\n{\r\n\tbool returnVar;\r\n\r\n\tWorldPt p_pt( p_x, p_y ); \r\n\r\n"
                        "\tStr255 ps_s;\r\n\ts.CopyInto(ps_s);\r\n\r\n"
                        "\treturnVar = ::YS_MoveBy( h,  p_pt,  classparam,  ps_s );\r\n"
                        "\tp_x = p_pt.x;\r\n\tp_y = p_pt.y;\r\n\r\n\r\n\ts = ps_s;\r\n\r\n"
                        "\treturn returnVar;\r\n}"),
            std::string::npos)
      << source;
  EXPECT_NE(source.find("void CYardscript::Beep()\r\n{\r\n\t::YS_Beep();\r\n}"), std::string::npos) << source;
  EXPECT_EQ(source.find("Evil"), std::string::npos);
  EXPECT_NE(Read(impl / "YardscriptImpl.h").find("\t\tvirtual bool YCOM_CALLTYPE YS_EOF();"), std::string::npos);
  // The interface compiles against a header of the SDK's names.
  const fs::path stub = folder / "sdk.h";
  std::ofstream(stub) << "struct YDIID { unsigned a; unsigned short b, c; unsigned char d[8]; };\n"
                         "#define DYNAMIC_ATTRIBUTE\n#define YCOM_CALLTYPE\n"
                         "struct IYDSingletonUnknown { virtual ~IYDSingletonUnknown() {} };\n"
                         "typedef void* KDObjectHandle; typedef short Sint16; struct TXString {};\n";
  const std::string command = "g++ -fsyntax-only -x c++ -include \"" + stub.string() + "\" \"" +
                              (include / "IYardscript.h").string() + "\" 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(RefExport, PythonWrappersByParameterKind) {
  CItemsProvider db;
  CItemData& item = Add(db, "Many", 1, "1", "Cat");
  item.SetReturnType(TXString("POINT"));
  const int modes[] = {8, 36, 42, 45, 20, 6, 0, 29};
  for (int m : modes) item.AddParam(CItemParam(TXString("p") + TXString(std::to_string(m)), m, TXString()));
  struct Case {
    size_t index;
    int direction;
    const char* first;
  };
  const Case cases[] = {
      {0, 0, "\tBoolean\t\tparam_1\t\t= ys_py_AsBool( args, argIndex++, \"p8\" );"},
      {1, 1, "\tdouble\t\tparam_2\t\t= 0;"},
      {2, 0, "\tWorldPt\t\tparam_3;"},
      {3, 1, "\tWorldPt3\tparam_4;"},
      {4, 2, "\tDynarrayDesc\tparam_5_sourceDAD;"},
      {5, 0, "\tPyObject*\tparam_6_py\t= PyTuple_GetItem( args, argIndex++ );\t// p6"},
  };
  for (const Case& c : cases) {
    auto writer = CPyExporter(item).CreateParameterWriter(c.index);
    ASSERT_TRUE(writer) << c.index;
    EXPECT_EQ(writer->GetDirection(), c.direction) << c.index;
    CStdFileWrapper w;
    writer->WriteDeclaration(c.direction == 1, w);
    EXPECT_EQ(S(w.GetLines()[0]), c.first) << c.index;
  }
  EXPECT_FALSE(CPyExporter(item).CreateParameterWriter(6));  // anyMode has no writer
  // An array parameter's name with a line end stays inside its two comments.
  CItemsProvider hostile;
  CItemData& broken = Add(hostile, "Broken", 0, "2", "Cat");
  broken.AddParam(CItemParam(TXString("list\r\n#error"), 6, TXString()));
  CStdFileWrapper array;
  CPyExporter(broken).CreateParameterWriter(0)->WriteDeclaration(false, array);
  EXPECT_EQ(S(array.GetLines()[0]), "\tPyObject*\tparam_1_py\t= PyTuple_GetItem( args, argIndex++ );\t// list  #error");
  EXPECT_EQ(S(array.GetLines()[3]), "\tYSParamEntryArrayDef* param_1\t\t= & param_1_ys;\t\t// list  #error");
  CStdFileWrapper td;
  CPyExporter(item).CreateParameterWriter(2)->WriteDeclaration(false, td);
  EXPECT_EQ(S(td.GetLines()[2]), "\tys_py_Point_TranslateToYD( param_3, false, false );");
  CStdFileWrapper vec;
  CPyExporter(item).CreateParameterWriter(3)->WriteOutputConversion(vec);
  EXPECT_EQ(S(vec.GetLines()[0]), "\tPyObject*\tparam_4_py_out = PyTuple_New(3);");  // vectors are not translated
  CStdFileWrapper inOut;
  CPyExporter(item).CreateParameterWriter(4)->WriteDeclaration(false, inOut);
  EXPECT_EQ(S(inOut.GetLines()[4]), "\tys_py_AsString( param_5_str, args, argIndex++, \"p20\" ); ");
  EXPECT_EQ(S(inOut.GetLines()[7]), "\tparam_5_ys.mode = eCharDynarrayVarMode;");
  const CPyExporter results(item);
  EXPECT_TRUE(results.CreateResultWriter(TXString("point")));
  EXPECT_EQ(S(results.CreateResultWriter(TXString("Point"))->GetLocalName()), "param_0");
  EXPECT_FALSE(results.CreateResultWriter(TXString("RGBCOLOR")));
  // A parameter name reaches the generated literal escaped.
  CItemData& quote = Add(db, "Quote", 0, "2", "Cat");
  quote.AddParam(CItemParam(TXString("a\"); system(\"x"), 29, TXString()));
  CStdFileWrapper q;
  CPyExporter(quote).CreateParameterWriter(0)->WriteDeclaration(false, q);
  EXPECT_EQ(S(q.GetLines()[0]), "\tshort\t\tparam_1\t\t= ys_py_AsShort( args, argIndex++, \"a\\\"); system(\\\"x\" );");
}

TEST_F(RefExport, ThePythonCallTableCompiles) {
  MakeTree(false);
  CItemsProvider db;
  CItemData& move = Add(db, "MoveBy", 1, "1", "Objects");
  move.SetReturnType(TXString("BOOLEAN"));
  move.AddParam(CItemParam(TXString("h"), 26, TXString()));
  move.AddParam(CItemParam(TXString("dx"), 36, TXString()));
  move.SetShortDesc(TXString("Moves \"it\"."));
  CItemData& place = Add(db, "Place", 0, "2", "Objects");
  place.AddParam(CItemParam(TXString("p"), 23, TXString()));
  place.AddParam(CItemParam(TXString("name"), 38, TXString()));
  // A parameter name is free text too: the table's definition shows it escaped.
  place.AddParam(CItemParam(TXString("say \"hi\" \\ now"), 38, TXString()));
  CItemData& name = Add(db, "GetName", 1, "3", "Objects");
  name.SetReturnType(TXString("STRING"));
  name.AddParam(CItemParam(TXString("h"), 26, TXString()));
  name.AddParam(CItemParam(TXString("pt"), 24, TXString()));
  name.AddParam(CItemParam(TXString("n"), 30, TXString()));
  CItemData& crit = Add(db, "Count", 1, "", "Objects");
  crit.SetReturnType(TXString("INTEGER"));
  crit.SetImplementationDetails(1);
  crit.SetIDName(TXString("funcCount"));
  crit.AddParam(CItemParam(TXString("c"), 13, TXString()));
  CItemData& special = Add(db, "Odd", 0, "4", "Objects");
  special.SetImplementationDetails(2);
  special.SetSpecialOverride(TXString("OddOne(x)\r\n#error"));  // a line end cannot leave its comment
  Add(db, "GetPtHand", 0, "5", "Objects").SetIDName(TXString("PROCGETPT"));  // written by hand
  CYSExport exporter({});
  exporter.ExportCodeFiles(db, nullptr);
  ASSERT_TRUE(exporter.GetMessages().empty()) << S(exporter.GetMessages().front());
  const std::string calls = Read(Source("Python.ProcCalls.cpp"));
  EXPECT_EQ(calls.find("GetPtHand"), std::string::npos);
  EXPECT_NE(calls.find("\t// Special function\r\n\t//\r\n\t// OddOne(x)  #error\r\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("\t{\"CallTool\",  ys_CallTool, METH_VARARGS,"), std::string::npos);
  EXPECT_NE(calls.find("Moves \\\"it\\\". Definition:"), std::string::npos);
  EXPECT_NE(calls.find("\"Does Place. Definition: ys.Place(p, name, say \\\"hi\\\" \\\\ now)\"},\r\n"),
            std::string::npos)
      << calls;
  EXPECT_NE(calls.find("PyMODINIT_FUNC PyInit_ys(void)"), std::string::npos);
  // Against Python.h and a header of the engine's names, it compiles.
  const fs::path inc = folder / "include";
  fs::create_directories(inc);
  for (const char* empty : {"Python.ProcTypes.h", "Parser.Execute.h", "SConstants.h", "Pascal.Runtime.h",
                            "Python.UCalls.h", "Python.UCallsImp.h", "DialogUtilities.h"})
    std::ofstream(inc / empty) << "#pragma once\n";
  std::ofstream(inc / "StdHeaders.h")
      << "#pragma once\n#include <Python.h>\n#include <cstring>\n"
         "typedef unsigned char Boolean; typedef void* BlankHandle; typedef double double_jd; typedef double double_param;\n"
         "struct TXString { TXString() {} TXString(const char*, size_t) {} const char* GetCharPtr() const { return \"\"; } };\n"
         "struct WorldPt { double x, y; }; struct WorldPt3 { double x, y, z; };\n"
         "typedef TXString TYSInputString; typedef TXString TYSOutputString;\n"
         "struct DynarrayDesc { void PutText(const char*, size_t) {} const char* TextPtr() { return 0; } size_t TextSize() "
         "{ return 0; } void Delete() {} };\n"
         "enum { eCharDynarrayMode, eCharDynarrayVarMode, eYSArchaic, eYSArchaic_AsWarning, eYSArchaic_AsError };\n"
         "struct YSParamEntry { int mode; DynarrayDesc* dad; };\n"
         "Boolean ys_py_AsBool(PyObject*, Py_ssize_t, const char*); short ys_py_AsShort(PyObject*, Py_ssize_t, const char*);\n"
         "BlankHandle ys_py_AsHandle(PyObject*, Py_ssize_t, const char*); PyObject* ys_py_FromHandle(BlankHandle);\n"
         "void ys_py_AsString(TXString&, PyObject*, Py_ssize_t, const char*); PyObject* ys_py_FromString(const TXString&);\n"
         "void ys_py_AsPoint(WorldPt&, PyObject*, Py_ssize_t, const char*);\n"
         "void ys_py_Point_TranslateToYD(WorldPt&, bool, bool); void ys_py_Point_TranslateFromYD(WorldPt&, bool);\n"
         "bool CheckVersionNumber(int, int, int);\n"
         "struct CPythonInquiryParserResultCallback { PyObject* GetResult(); };\n"
         "void InquiryParser(short, TXString&, int, int, int, int, int, CPythonInquiryParserResultCallback*);\n"
         "PyObject* ys_py_OddOne(short, PyObject*, PyObject*);\n"
         "#define DECLARE(n) PyObject* n(PyObject*, PyObject*);\n"
         "DECLARE(ys_CallDynYSFunction) DECLARE(ys_GetYSVar) DECLARE(ys_SetYSVar) DECLARE(ys_Concat) DECLARE(ys_Message)\n"
         "DECLARE(ys_Poly) DECLARE(ys_Poly3D) DECLARE(ys_GetPt) DECLARE(ys_GetPtL) DECLARE(ys_GetPt3D) DECLARE(ys_GetLine)\n"
         "DECLARE(ys_GetLine3D) DECLARE(ys_TrackObject) DECLARE(ys_TrackObjectN) DECLARE(ys_RunTempTool)\n"
         "DECLARE(ys_CallTool) DECLARE(ys_CallToolWithMode)\n"
         "typedef short Style; struct Vector {};\n"
         "const short funcCount = 901;  // criteria routines are numbered by the engine\n";
  const std::string command = "g++ -fsyntax-only -Wno-pragma-once-outside-header -x c++ $(python3-config --includes) -I\"" +
                              inc.string() + "\" -I\"" + Source("").string() + "\" \"" +
                              Source("Python.ProcCalls.cpp").string() + "\" 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << calls;

  // A line break or a backslash of a short text would end the table's
  // literal or start an escape in it; a routine whose function name is code,
  // not a name, gets no wrapper. The file still compiles, beside the engine's
  // headers of the clean export (the others are marked as failed).
  const fs::path clean = folder / "clean";
  fs::create_directories(clean);
  for (const char* header : {"Pascal.Execute.Defs.h", "Pascal.ProcCalls.Defs.h"})
    fs::copy_file(Source(header), clean / header, fs::copy_options::overwrite_existing);
  move.SetShortDesc(TXString("Moves \"it\".\r\nBy \\ steps."));
  Add(db, "Sneak", 0, "6", "Objects").SetInternalFunctionName(TXString("x(); system(\"id\"); (void)(0"));
  CYSExport hostile({});
  hostile.ExportCodeFiles(db, nullptr);
  const std::vector<TXString> messages = hostile.GetMessages();
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      TXString("ERROR (Sneak) -- Illegal identifier in the Python wrapper")),
            messages.end());
  const std::string hostileCalls = Read(Source("Python.ProcCalls.cpp"));
  EXPECT_EQ(hostileCalls.find("Sneak"), std::string::npos);
  EXPECT_EQ(hostileCalls.find("system("), std::string::npos);
  EXPECT_NE(hostileCalls.find("\"Moves \\\"it\\\".\\r\\nBy \\\\ steps. Definition:"), std::string::npos) << hostileCalls;
  fs::copy_file(Source("Python.ProcCalls.cpp"), clean / "Python.ProcCalls.cpp", fs::copy_options::overwrite_existing);
  const std::string again = "g++ -fsyntax-only -x c++ $(python3-config --includes) -I\"" + inc.string() + "\" \"" +
                            (clean / "Python.ProcCalls.cpp").string() + "\" 2>&1";
  EXPECT_EQ(std::system(again.c_str()), 0) << hostileCalls;
}

TEST_F(RefExport, LocalisedPagesTakeTheLocalesLabels) {
  CItemsProvider db;
  CItemData& move = Add(db, "MoveBy", 1, "1", "Objects");
  move.SetVersion(TXString("1900"));
  move.SetReturnType(TXString("BOOLEAN"));
  move.SetOldVersion(TXString("2300"));
  move.SetOwnDescription(TXString("Moves."));
  move.SetOwnResult(TXString("TRUE."));
  move.SetComments(TXString("a comment"));
  const uint32_t german = 59;  // "de-de"
  ASSERT_TRUE(CLocalesManager::IsKnownLocale(int32_t(german)));
  CLocaleData& data = db.GetLocalesManager().GetOrCreateLocale(int32_t(german));
  data.Info = {TXString("Beschreibung <&>:"), TXString(""), TXString(), TXString("veraltet seit"), TXString("Verfügbar ab"),
               TXString("YS-Funktionen:")};
  Add(db, "Turn", 0, "2", "Objects");
  ASSERT_TRUE(db.SetLocale(german));
  db.GetItem(0).SetDescription(TXString("Verschiebt."));
  db.GetItem(0).SetResult(TXString("WAHR."));
  db.GetItem(1).SetDescription(TXString("Dreht."));
  db.GetItem(1).SetResult(TXString("Nichts."));
  const fs::path file = folder / "de.wiki.xml";
  Say("choose-file " + file.string());
  CYSExport exporter({});
  exporter.ExportWikiXML(db, {});
  const std::string wiki = Read(file);
  EXPECT_NE(wiki.find("<title>YS:MoveBy/de-de</title>"), std::string::npos) << wiki;
  EXPECT_NE(wiki.find("MoveBy veraltet seit Yardlow 2018&lt;P&gt;"), std::string::npos) << wiki;
  EXPECT_NE(wiki.find("Verfügbar ab Yardlow 2014"), std::string::npos) << wiki;
  EXPECT_NE(wiki.find("Verschiebt."), std::string::npos);
  EXPECT_EQ(wiki.find("a comment"), std::string::npos);  // no remark in another language
  const fs::path help = Tree() / "YDHelp/Script Reference";
  fs::create_directories(help);
  Say("dialog-script for YSExportHTMLNewPage ok");
  CYSExport html({});
  html.ExportHTMLReference(db, nullptr);
  const std::string page = Read(help / "Pages/Objects.html");
  EXPECT_NE(page.find("<h3>Beschreibung &lt;&amp;&gt;:</h3>\r\n<BLOCKQUOTE>\r\nVerschiebt."), std::string::npos) << page;
  EXPECT_NE(page.find("<h3>Localized Result:</h3>\r\n<BLOCKQUOTE>\r\nWAHR."), std::string::npos);  // label [1] empty
  EXPECT_NE(page.find(" - veraltet seit Yardlow 2018"), std::string::npos);
  // Localised texts beside empty own ones are shown all the same.
  const std::string turn = page.substr(page.find("<!-- Turn -->"));
  EXPECT_NE(turn.find("<h3>Beschreibung &lt;&amp;&gt;:</h3>\r\n<BLOCKQUOTE>\r\nDreht."), std::string::npos) << turn;
  EXPECT_NE(turn.find("<h3>Localized Result:</h3>\r\n<BLOCKQUOTE>\r\nNichts."), std::string::npos) << turn;
  EXPECT_EQ(turn.find("<h3>Description:</h3>"), std::string::npos);
  // A result label of the locale's own is a text of the page as well.
  data.Info[1] = TXString("Ergebnis \"<&>\":");
  Say("dialog-script for YSExportHTMLExistingPage ok");
  CYSExport again({});
  again.ExportHTMLReference(db, nullptr);
  const std::string relabelled = Read(help / "Pages/Objects.html");
  EXPECT_NE(relabelled.find("<h3>Ergebnis &quot;&lt;&amp;&gt;&quot;:</h3>\r\n<BLOCKQUOTE>\r\nWAHR."), std::string::npos)
      << relabelled;
}

// Answers "cancelled" from its nth question on; counts the questions.
class CancelAtAsk : public YCOMImpl<IProgressDialog> {
 public:
  explicit CancelAtAsk(int at) : fAt(at) {}
  void SetTitle(const TXString&) override {}
  void SetStyle(int32_t) override {}
  void End() override {}
  void SetCanCancel(bool) override {}
  void SetBarMaximum(int32_t) override {}
  void SetTextLine1(const TXString&) override {}
  void SetTextLine2(const TXString&) override {}
  void SetTextLine3(const TXString&) override {}
  void IsCancelled(bool& cancelled) override { cancelled = ++fAsked >= fAt && fAt > 0; }
  void Update() override {}
  void Advance(uint16_t) override {}
  void SetPosition(uint16_t) override {}
  int fAsked = 0;

 private:
  int fAt;
};

// Records how many references are held on it whenever a message is shown.
class CountingProgress : public CancelAtAsk {
 public:
  CountingProgress() : CancelAtAsk(0) {}
  void SetTextLine1(const TXString& text) override {
    fHeld.push_back(GetRefCount());
    fTexts.push_back(S(text));
  }
  // The references held when the exporter's message of this number was shown.
  int32_t HeldAt(int16_t message) const {
    const std::string text = S(TXIndexedResourceString(11001, message, 0).GetText());
    for (size_t i = 0; i < fTexts.size(); ++i)
      if (fTexts[i] == text) return fHeld[i];
    return -1;
  }
  std::vector<int32_t> fHeld;
  std::vector<std::string> fTexts;
};

// Each export holds a reference of its own on the progress display while it
// runs, the definition files' writer one more, and all are released again.
TEST_F(RefExport, TheExportsHoldTheProgressDisplayWhileTheyRun) {
  MakeTree(false);
  CItemsProvider db;
  Add(db, "Beep", 0, "3", "Sound");
  CountingProgress progress;
  CYSExport exporter({});
  ASSERT_TRUE(exporter.CheckCategories(db, &progress));
  ASSERT_EQ(progress.fHeld, (std::vector<int32_t>{1}));
  EXPECT_EQ(progress.GetRefCount(), 0);
  exporter.ExportCodeFiles(db, &progress);
  ASSERT_GT(progress.fHeld.size(), 3u);
  EXPECT_EQ(progress.fHeld[1], 1);  // the start of the export
  EXPECT_EQ(progress.fHeld[2], 2);  // the first checkpoint of the definition files
  EXPECT_EQ(progress.fHeld.back(), 1);  // the last closing step
  EXPECT_EQ(progress.HeldAt(11), 2);    // the Python calls file
  EXPECT_EQ(progress.GetRefCount(), 0);

  // The HTML pages and the interface files hold one more while they write.
  fs::create_directories(Tree() / "YDHelp/Script Reference");
  Say("dialog-script for YSExportHTMLNewPage ok");
  CountingProgress pages;
  CYSExport html({});
  html.ExportHTMLReference(db, &pages);
  EXPECT_EQ(pages.HeldAt(16), 2);
  EXPECT_EQ(pages.GetRefCount(), 0);
  const fs::path include = Tree() / "Source/Include/Interfaces/Yardlow";
  const fs::path impl = Tree() / "Source/Core/Source/Interfaces/Yardlow";
  fs::create_directories(include);
  fs::create_directories(impl);
  for (const fs::path& f : {include / "IYardscript.h", impl / "YardscriptImpl.h", impl / "YardscriptImpl.cpp"})
    std::ofstream(f) << "old\n";
  CountingProgress interfaces;
  CYSExport code({});
  code.ExportInterfaceFiles(db, &interfaces);
  EXPECT_EQ(interfaces.HeldAt(57), 2);
  EXPECT_EQ(interfaces.GetRefCount(), 0);
}

TEST_F(RefExport, ACancelAfterTheLastEntryLosesOnlyTheLastFunctionPage) {
  const fs::path help = Tree() / "YDHelp/Script Reference";
  CItemsProvider db;
  Add(db, "Alpha", 0, "1", "First");
  Add(db, "Omega", 0, "2", "Second");
  Say("dialog-script for YSExportHTMLNewPage ok");
  CancelAtAsk count(0);
  {
    fs::create_directories(help);
    CYSExport exporter({});
    exporter.ExportHTMLReference(db, &count);
    EXPECT_TRUE(fs::exists(help / "Pages/Second.html"));
  }
  // The function pages ask once, after their last entry: the last ask.
  fs::remove_all(help);
  fs::create_directories(help);
  CancelAtAsk last(count.fAsked);
  CYSExport exporter({});
  exporter.ExportHTMLReference(db, &last);
  EXPECT_EQ(last.fAsked, count.fAsked);
  EXPECT_TRUE(fs::exists(help / "Pages/YSByName.html"));
  EXPECT_NE(Read(help / "Pages/First.html").find("<!-- Alpha -->"), std::string::npos);
  EXPECT_FALSE(fs::exists(help / "Pages/Second.html") && Read(help / "Pages/Second.html").find("Omega") != std::string::npos);
}

TEST_F(RefExport, TheBaseFolderIsTheRootOfTheUsersTree) {
  auto folders = QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
  auto base = QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
  ASSERT_TRUE(folders && base);
  TXString path;
  ASSERT_EQ(folders->GetBaseFolder(base.Get(), true), 0);
  base->GetFullPath(path);
  EXPECT_EQ(fs::path(S(path)).lexically_normal(), (folder / "User/").lexically_normal());
  ASSERT_EQ(folders->GetBaseFolder(base.Get(), false), 0);
  base->GetFullPath(path);
  EXPECT_EQ(fs::path(S(path)).lexically_normal(), (folder / "Application/").lexically_normal());
}

}  // namespace
}  // namespace diagnosticstest
