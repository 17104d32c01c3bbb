// Module lists: cells, help ids, and the help-id run of the system test
// through the host, read back by Python's csv reader.
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "DiagnosticsTest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "showmodules/ModuleLists.h"
#include "ydhost/Choosers.h"
#include "ydhost/Document.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

// Checks the tab-separated lists of menus and tools at three levels: the text helpers for single
// cells, the complete help-id run through the host, and the rows written for one menu command. The
// complete runs take their two output files from chooser answers queued beforehand, menus first
// and tools second. The row test needs no file on disk: ListedMenu and ChunkItems stand in for a
// command, and a recording file keeps the write calls, which TitlesAndHelp turns back into rows.
class ModuleListsTest : public DiagnosticsTest {};

TEST_F(ModuleListsTest, CellsAndHelpIds) {
  AttachModule();
  ydhost::ModuleScope scope(host, module);
  YCOMPtr<Yardlow::Filing::IStdFile> file = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  YCOMPtr<Yardlow::Filing::IFileIdentifier> id =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  id->Set(TXString((folder / "cells.txt").string()));
  ASSERT_EQ(file->OpenWrite(id.Get(), false, false), 0);
  ShowModules::WriteCell(file.Get(), TXString("a\tb\r\nc"));
  ShowModules::WriteCell(file.Get(), TXString(""));
  file->Close();
  // Tab, CR and LF each become one blank, so a cell cannot break its row: "a\tb\r\nc" gives "a b
  // c". An empty text is written as a single blank, and a TAB ends each cell.
  EXPECT_EQ(Read(folder / "cells.txt"), "a b  c\t \t");

  struct Case {
    const char* id;
    const char* fallback;
    const char* expected;
  };
  // Plain ids lose blanks and hyphens but keep underscores, and the fallback is cleaned the same
  // way. Ids that are addresses or paths are just trimmed, which is why "./Help/A-B" keeps its
  // hyphen. An empty id or one starting with COM.YARDLOW.HELP gives way to the fallback.
  const Case cases[] = {
      {"  Tool_Help-Page 2  ", "Name", "Tool_HelpPage2"},
      {"", "Sample Command", "SampleCommand"},
      {"  http://x.invalid/a b ", "Name", "http://x.invalid/a b"},
      {"./Help/A-B", "Name", "./Help/A-B"},
      {"COM.YARDLOW.HELP.menu", "Fall back", "Fallback"},
      {" raw-id ", "", " raw-id "},  // without a fallback the id is left as it is
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShowModules::MakeContextualHelpText(TXString(c.id), TXString(c.fallback)).GetStdString(), c.expected)
        << c.id;
  EXPECT_EQ(ShowModules::DataBarName(99).GetStdString(), "<unknown 99>");
  EXPECT_EQ(ShowModules::DataBarName(0).GetStdString(), "NoDataBar");
  // 26 is the last named value and 27 the first unknown one, which pins the upper end of the
  // table.
  EXPECT_EQ(ShowModules::DataBarName(26).GetStdString(), "LADxDyXY");
  EXPECT_EQ(ShowModules::DataBarName(27).GetStdString(), "<unknown 27>");
  EXPECT_EQ(ShowModules::ObjectSubTypeName(50).GetStdString(), "Custom");
  EXPECT_EQ(ShowModules::ObjectSubTypeName(5).GetStdString(), "<unknown 5>");
}

TEST_F(ModuleListsTest, TheHelpIdRunListsWhatTheHostRegisteredAsPythonReadsIt) {
  LoadPlugin();
  std::string error;
  ASSERT_NE(host.Load(std::string(YD_PLUGIN_DIR) + "/corestage.so", &error), nullptr) << error;
  // Both answers must wait in the queue before the run, which asks for the menu file first and the
  // tool file second.
  for (const char* name : {"menus.txt", "tools.txt"}) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen.push_back(folder / name);
    ydhost::QueueChooserAnswer(host, answer);
  }
  ydhost::SystemTestRun run = Run("Export HelpIDs for Menus&Tools");
  ASSERT_TRUE(run.found);
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].defaultName, u"MenuHelpIDs");
  EXPECT_EQ(runs[1].defaultName, u"ToolHelpIDs");
  ASSERT_EQ(ydhost::UIModel::Of(host).Alerts().size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(ydhost::UIModel::Of(host).Alerts()[0].texts[0]), "Done");

  // Python's csv reader, tab-delimited: the uuid cells of the data rows and
  // the number of cells per row.
  std::string command = "/usr/bin/python3 -c \"import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline=''),"
                        "delimiter='\\t'))\nprint(len(rows[0]))\nfor r in rows[1:]: print(r[0], r[1], len(r))\" '" +
                        (folder / "menus.txt").string() + "'";
  // The deleter closes the pipe on each way out, including a failed assertion.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  ASSERT_TRUE(pipe);
  char line[512];
  ASSERT_NE(fgets(line, sizeof line, pipe.get()), nullptr);
  EXPECT_EQ(std::string(line), "14\n");  // 13 cells and the empty text after the last TAB
  std::set<std::string> listed;
  while (fgets(line, sizeof line, pipe.get())) {
    // A printed line reads "SDK", the uuid and the cell count, parted by blanks. The uuid
    // therefore takes 36 characters from position 4, and the count follows the last blank.
    std::string l(line);
    EXPECT_EQ(l.substr(0, 4), "SDK ");
    EXPECT_EQ(l.substr(l.rfind(' ') + 1), "14\n");
    listed.insert(l.substr(4, 36));
  }
  std::set<std::string> registered;
  for (const auto& reg : host.Registrations())
    if (reg.kind == IID_ExtensionKindMenu) registered.insert(ydhost::GuidText(reg.classID).substr(1, 36));
  // Comparing sets finds a registered menu missing from the file as well as a listed one the host
  // does not know. A menu listed twice would not show here.
  EXPECT_EQ(listed, registered);
  EXPECT_NE(Read(folder / "tools.txt").find("type\tuuid\tuniversal name\ttool type\t"), std::string::npos);
}

// A module path longer than any fixed buffer is written whole.
TEST_F(ModuleListsTest, ALongModulePathIsWrittenWhole) {
  LoadPlugin();
  std::filesystem::path deep = folder;
  // Six names of 200 characters with their separators add 1206 characters, while each name stays
  // below the usual limit of 255 for one path component.
  for (int i = 0; i < 6; ++i) deep /= std::string(200, char('a' + i));
  std::filesystem::create_directories(deep);
  const std::filesystem::path copy = deep / "ydextfixture.so";
  std::filesystem::copy_file(std::string(YD_PLUGIN_DIR) + "/ydextfixture.so", copy);
  ASSERT_GT(copy.string().size(), 1200u);
  std::string error;
  ASSERT_NE(host.Load(copy.string(), &error), nullptr) << error;
  for (const char* name : {"menus.txt", "tools.txt"}) {
    ydhost::ChooserAnswer answer;
    answer.confirmed = true;
    answer.chosen.push_back(folder / name);
    ydhost::QueueChooserAnswer(host, answer);
  }
  ASSERT_TRUE(Run("Export HelpIDs for Menus&Tools").found);
  // The TABs on both sides prove that the path fills its cell from end to end, neither cut nor
  // extended.
  EXPECT_NE(Read(folder / "menus.txt").find("\t" + copy.string() + "\t"), std::string::npos);
}

// A menu command as the lists see it: a universal name that stands for one
// of the host's own commands, and either chunk provider with its items.
class ChunkItems final : public Yardlow::Extension::IMenuChunk2Provider {
 public:
  explicit ChunkItems(std::vector<std::string> names) {
    for (const std::string& n : names) {
      fNames.emplace_back(n);
      // The hyphen shows that chunk help is cleaned too: "A-help" must arrive in the row as
      // "Ahelp".
      fHelp.emplace_back(n + "-help");
    }
  }
  uint32_t AddRef() override { return ++fCount; }
  // Releasing never deletes, because the menu's unique_ptr owns the object. The count starts at 0
  // and is back at 0 once each reference taken has been returned.
  uint32_t Release() override { return --fCount; }
  size_t GetItemCount() override { return fNames.size(); }
  const TXString& GetItemName(size_t i) override { return fNames[i]; }
  const TXString& GetItemContextualHelp(size_t i) override { return fHelp[i]; }
  int32_t GetChunkValue() override { return 0; }
  const TXString& GetItemHelpText(size_t i) override { return fHelp[i]; }
  bool GetItemsChanged() override { return false; }
  void ClearItemsChanged() override {}
  uint32_t fCount = 0;

 private:
  std::vector<TXString> fNames, fHelp;
};

class ListedMenu final : public Yardlow::Extension::IExtensionMenu {
 public:
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  // Hands out a provider with a reference added, which the caller must release. The result is null
  // for other interfaces and for a provider the case did not set.
  Yardlow::Extension::IEventSink* GetEventSink(const YDIID& iid) override {
    ChunkItems* chunk = iid == IID_IMenuChunkProvider ? second.get()
                        : iid == ShowModules::kFirstMenuChunkProvider ? first.get()
                                                                       : nullptr;
    if (chunk) chunk->AddRef();
    return chunk;
  }
  const TXString& GetTitle() override { return fTitle; }
  const TXString& GetCategory() override { return fTitle; }
  const TXString& GetHelpText() override { return fTitle; }
  const TXString& GetContextualHelp(int32_t) override { return fHelp; }
  void GetNeedsFlags(int16_t* needs, int16_t* needsNot) override { *needs = *needsNot = 0; }
  void GetVersionInfo(int16_t* c, int16_t* m, int16_t* r) override { *c = *m = *r = 0; }
  std::unique_ptr<ChunkItems> first, second;

 private:
  // The empty help text makes the help cell fall back to the command's name.
  TXString fName{"-12"}, fTitle{"Own"}, fHelp;
};

// The title and contextual-help cells of each row the command gets.
std::vector<std::string> TitlesAndHelp(const RecordingStdFile& file) {
  std::vector<std::string> rows, cells;
  for (const std::string& call : file.calls) {
    if (call == "NewLine") {
      // Separators are skipped below, so the indexes count cells: 2 is the universal name, 3 the
      // title and 6 the contextual help. A row with fewer than seven cells makes at() throw.
      rows.push_back(cells.at(2) + "|" + cells.at(3) + "|" + cells.at(6));
      cells.clear();
    } else if (call != "WriteString \t") {
      cells.push_back(call.substr(std::string("WriteString ").size()));
    }
  }
  return rows;
}

TEST_F(ModuleListsTest, MenuRowsComeFromTheSecondVersionChunkAndTheHostNamesItsOwnCommands) {
  AttachModule();
  std::ostringstream out;
  ydhost::Session session(host, out, "", folder.string());
  ASSERT_EQ(session.RunLine("builtin-name menu -12 Own_Command"), 0);
  // Names can be given to negative numbers; a positive one is refused.
  ASSERT_NE(session.RunLine("builtin-name menu 12 Positive"), 0);
  ydhost::ModuleScope scope(host, module);
  const YDIID id = YDIID::FromString("{11111111-2222-3333-4444-555555555555}");
  struct Case {
    std::vector<std::string> first, second;
    bool hasFirst, hasSecond;
    std::vector<std::string> rows;
  };
  // An empty provider and an absent one differ: an empty second-version chunk still hides the
  // first version's items, and the command then gets one row of its own.
  const Case cases[] = {
      // An empty second-version chunk wins over a first-version one with items.
      {{"x", "y"}, {}, true, true, {"Own_Command|Own|Own_Command"}},
      {{}, {"A", "B", "C"}, false, true, {"Own_Command|A|Ahelp", "Own_Command|B|Bhelp", "Own_Command|C|Chelp"}},
      {{"x", "y"}, {}, true, false, {"Own_Command|x|xhelp", "Own_Command|y|yhelp"}},
      // Without any provider: the command itself, under the name the host
      // keeps for the number.
      {{}, {}, false, false, {"Own_Command|Own|Own_Command"}},
  };
  for (const Case& c : cases) {
    // A new menu and recording file for each case keep providers and calls of one case out of the
    // next.
    ListedMenu menu;
    if (c.hasFirst) menu.first = std::make_unique<ChunkItems>(c.first);
    if (c.hasSecond) menu.second = std::make_unique<ChunkItems>(c.second);
    RecordingStdFile file;
    ShowModules::WriteMenuRows(&file, id, menu);
    EXPECT_EQ(TitlesAndHelp(file), c.rows) << c.rows.size();
    for (ChunkItems* chunk : {menu.first.get(), menu.second.get()}) {
      if (chunk) EXPECT_EQ(chunk->fCount, 0u);  // both providers given back
    }
  }
}

}  // namespace
}  // namespace diagnosticstest
