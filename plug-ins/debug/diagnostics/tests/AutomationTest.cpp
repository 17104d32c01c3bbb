// The automated tester run by the host over command files in the
// application folder, its context service, and the refusal of command files
// that others could have written.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "DiagnosticsTest.h"
#include "HostServices.h"
#include "IAutomatedTesterContext.h"
#include "automation/CommandFile.h"
#include "ydhost/Document.h"
#include "ydhost/Documents.h"
#include "ydhost/ScriptEngines.h"

namespace diagnosticstest {
namespace {

class AutomationTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    LoadPlugin();
  }
  std::filesystem::path CommandFile() { return ApplicationFolder() / "AutomationCommFile.txt"; }
  void WriteCommands(const std::string& text) {
    std::ofstream(CommandFile(), std::ios::binary) << text;
    chmod(CommandFile().c_str(), 0600);
  }
  std::string P(const std::string& name) { return (folder / name).string(); }
  ydhost::SystemTestRun Poll() { return Run("AutomatedTester"); }
  const std::vector<std::string>& Journal() { return ydhost::Documents(host).journal; }
  // The context through the host, as other modules reach it.
  Yardlow::IAutomatedTesterContext* Context() {
    void* raw = nullptr;
    EXPECT_EQ(host.Query(IID_IAutomatedTesterContext, &raw), 0);
    auto* context = dynamic_cast<Yardlow::IAutomatedTesterContext*>(static_cast<IYDUnknown*>(raw));
    contexts.push_back(context);
    return context;
  }
  void TearDown() override {
    for (auto* c : contexts)
      if (c) c->Release();
    DiagnosticsTest::TearDown();
  }
  std::vector<Yardlow::IAutomatedTesterContext*> contexts;
};

TEST_F(AutomationTest, SavesClosesOpensAndExportsADocument) {
  host.Doc().NewObject(ydhost::kBoxNode);
  ydhost::SavedViews(host).savedViews = {u"A", u"B"};
  WriteCommands("SAVE_FILE\n" + P("a.ydd") + "\nexport_document\n" + P("a.json") + "\nexport_savedviews\n" +
                P("view_") + "\nclose_file\nOpen_File\n" + P("a.ydd") + "\nexport_document\n" + P("b.svg") + "\n");
  ydhost::SystemTestRun run = Poll();
  ASSERT_TRUE(run.found);
  EXPECT_EQ(run.waits, std::vector<int32_t>{5000});
  EXPECT_FALSE(std::filesystem::exists(CommandFile()));  // executed and deleted
  const std::vector<std::string> expected = {"save " + P("a.ydd"),       "export " + P("a.json"),
                                             "restore A",                 "image " + P("view_A.png"),
                                             "restore B",                 "image " + P("view_B.png"),
                                             "close",                     "open " + P("a.ydd"),
                                             "export " + P("b.svg")};
  EXPECT_EQ(Journal(), expected);
  EXPECT_EQ(host.Doc().Size(), ydhost::Document().Size() + 1);  // the box came back
  EXPECT_NE(Read(folder / "a.json").find("\"layers\""), std::string::npos);
  EXPECT_EQ(Read(folder / "view_A.png").substr(1, 3), "PNG");
  EXPECT_EQ(Read(folder / "b.svg").rfind("<svg", 0), 0u);
}

TEST_F(AutomationTest, WordsAreWholeLinesInAnyCase) {
  WriteCommands("open_file and more\n" + P("nothing.ydd") + "\nCLOSE_FILE\n close_file\n");
  Poll();
  EXPECT_EQ(Journal(), std::vector<std::string>{"close"});
}

TEST_F(AutomationTest, AFailedOpenStopsTheFile) {
  // A missing document, and a path no file can be pointed at (no new
  // document is opened in its place).
  for (const std::string& path : {P("missing.ydd"), std::string()}) {
    SCOPED_TRACE(path);
    WriteCommands("open_file\n" + path + "\nsave_file\n" + P("saved.ydd") + "\nclose_file\n");
    Poll();
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "saved.ydd"));
    EXPECT_FALSE(std::filesystem::exists(CommandFile()));
  }
}

TEST_F(AutomationTest, ScriptsRunInTheirEngines) {
  Write("s.PY", "print(1)\n");
  Write("s.pys", "Message('x');\r\nEnd;\r\n");
  // A script file with a UTF-16 byte-order mark is read as UTF-16.
  Write("u.py", std::string("\xFF\xFEx\0=\0\xE9\0\n\0", 10));
  WriteCommands("run_script_python\nimport os\nEND_SCRIPT\nrun_script_file\n" + P("s.PY") + "\nrun_script_file\n" +
                P("s.pys") + "\nrun_script_file\n" + P("u.py") + "\nrun_script_file\n" + P("none.py") + "\nrun_script\nline one\nline two");
  Poll();
  const auto& runs = ydhost::ScriptRuns(host);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].engine, "python");
  EXPECT_EQ(runs[0].text, u"import os\n");
  EXPECT_EQ(runs[1].engine, "python");
  EXPECT_EQ(runs[1].text, u"print(1)\n");
  EXPECT_EQ(runs[2].engine, "yardscript");
  EXPECT_EQ(runs[2].text, u"Message('x');\nEnd;\n");
  EXPECT_EQ(runs[3].engine, "python");
  EXPECT_EQ(runs[3].text, u"x=\u00E9\n");
  // The last script reaches the end of the file without "end_script".
  EXPECT_EQ(runs[4].engine, "yardscript");
  EXPECT_EQ(runs[4].text, u"line one\nline two\n");
}

TEST_F(AutomationTest, RunScriptAsTheLastLineRunsAnEmptyText) {
  WriteCommands("run_script");
  Poll();
  ASSERT_EQ(ydhost::ScriptRuns(host).size(), 1u);
  EXPECT_EQ(ydhost::ScriptRuns(host)[0].text, u"");
}

TEST_F(AutomationTest, TheContextLogsWithTheCurrentFileAndStopsLoggingWithoutAFile) {
  host.Doc().NewObject(ydhost::kBoxNode);
  WriteCommands("save_file\n" + P("t.ydd") + "\nset_log_file\n" + P("log.txt") + "\nopen_file\n" + P("t.ydd") + "\n");
  Poll();
  Yardlow::IAutomatedTesterContext* context = Context();
  ASSERT_NE(context, nullptr);
  EXPECT_FALSE(context->IsRunning());
  TXString current;
  context->GetCurrentFilePath(current);
  EXPECT_EQ(current.GetStdString(), P("t.ydd"));
  context->AddLogTag(TXString("start"));
  WriteCommands("close_file\n");
  Poll();
  context->AddLogTag(TXString("start"));
  TXStringArray two;
  two.Append(TXString("one"));
  two.Append(TXString("two"));
  context->AddLogLines(two);
  EXPECT_EQ(Read(folder / "log.txt"), "[start] " + P("t.ydd") + "\r\n[start] \r\none\r\ntwo\r\n");
  WriteCommands("set_log_file\n\n");
  Poll();
  context->AddLogLine(TXString("not written"));
  EXPECT_EQ(Read(folder / "log.txt").find("not written"), std::string::npos);
}

TEST_F(AutomationTest, CommandFilesOthersCouldHaveWrittenAreDroppedUnread) {
  Write("elsewhere.txt", "close_file\n");
  struct Case {
    const char* what;
    bool link;
    mode_t mode;
    bool otherOwner;
  };
  const Case cases[] = {{"a link", true, 0600, false},
                        {"group-writable", false, 0620, false},
                        {"world-writable", false, 0602, false},
                        {"another user's", false, 0600, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(CommandFile());
    if (c.link) {
      std::filesystem::create_symlink(folder / "elsewhere.txt", CommandFile());
    } else {
      WriteCommands("close_file\n");
      chmod(CommandFile().c_str(), c.mode);
      // Only a privileged test run can give the file to someone else.
      if (c.otherOwner && (geteuid() != 0 || chown(CommandFile().c_str(), 65534, gid_t(-1)) != 0)) continue;
    }
    ydhost::SystemTestRun run = Poll();
    EXPECT_TRUE(Journal().empty());
    // Deleted as a file that cannot be opened is; a link goes, not its target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(CommandFile())));
    EXPECT_TRUE(std::filesystem::exists(folder / "elsewhere.txt"));
    EXPECT_TRUE(run.reports.empty());
  }
  std::filesystem::remove(CommandFile());
  WriteCommands("close_file\n");
  Poll();
  EXPECT_EQ(Journal(), std::vector<std::string>{"close"});
}

TEST_F(AutomationTest, NoCommandFileDoesNothing) {
  ydhost::SystemTestRun run = Poll();
  EXPECT_TRUE(run.reports.empty());
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(ydhost::ScriptRuns(host).empty());
}

}  // namespace
}  // namespace diagnosticstest

// The host keeps one embedded Python interpreter for the whole process and
// never shuts it down: what it holds at exit is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\n"; }
