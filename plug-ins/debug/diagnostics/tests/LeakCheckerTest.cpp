// The memory manager's block lists and stack traces, the allocator leak
// checker and its report, the report read back, and the leak system test of
// the real library.
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "ydhost/Documents.h"
#include "DiagnosticsTest.h"
#include "ydfc/ui/TextUtils.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "YDMM.h"
#include "memoryleak/LeakReportReader.h"
#include "memoryleak/MemoryLeakMenu.h"
#include "ydfc/memory/YDMemoryLeakChecker.h"
#include "ydhost/Document.h"
#include "ydhost/Choosers.h"
#include "ydhost/Files.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

namespace diagnosticstest {
namespace {

// The checker is reached through GetInstance() and the partition through a global, so both outlive
// a single test. Reset() on both sides of each test keeps a collection left running by one test
// from reaching the next.
class LeakCheckerTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    // A fatal failure here makes the test framework skip the test body, so the tests can use
    // gMainPartition without checking it again.
    ASSERT_NE(gMainPartition, nullptr);
    YDMemoryLeakChecker::GetInstance().Reset();
  }
  void TearDown() override {
    YDMemoryLeakChecker::GetInstance().Reset();
    // The scope was built from the base fixture's host and module, so it goes before the base
    // class tears down.
    scope.reset();
    DiagnosticsTest::TearDown();
  }
  // One collection around the allocations of the given sizes; the blocks
  // are freed after it.
  SLeakResults Collect(const std::vector<size_t>& sizes) {
    // The blocks are allocated after Start() and still live at Collect(), which is what makes them
    // count as leaks. The vector holding their addresses does not disturb the count: with no sizes
    // the result is expected to be empty.
    YDMemoryLeakChecker& checker = YDMemoryLeakChecker::GetInstance();
    checker.Prepare();
    checker.Start();
    std::vector<void*> blocks;
    for (size_t size : sizes) blocks.push_back(gMainPartition->Allocate(size));
    SLeakResults results;
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function with a
    // result, and because the blocks below must be freed even when the collection fails.
    EXPECT_TRUE(checker.Collect(results));
    for (void* block : blocks) gMainPartition->Deallocate(block);
    return results;
  }
  std::unique_ptr<ydhost::ModuleScope> scope;
};

TEST_F(LeakCheckerTest, BlockListsAndTheirDifference) {
  YDMM::Partition& partition = *gMainPartition;
  void* kept = partition.Allocate(10);
  std::vector<void*> all;
  const size_t n = partition.GetAllBlocks(all);
  EXPECT_EQ(n, all.size());
  // Only membership is checked, not an exact list, since the partition may hold other live blocks
  // at this point.
  EXPECT_NE(std::find(all.begin(), all.end(), kept), all.end());
  // The size reported is the one asked for, 10, and not a size rounded up for alignment. The leak
  // entries are keyed by size, so the tests below depend on this.
  EXPECT_EQ(partition.GetBlockSize(kept), 10u);
  int foreign = 0;
  EXPECT_EQ(partition.GetBlockSize(&foreign), 0u);  // not the partition's
  partition.Deallocate(kept);

  // These only supply four distinct addresses. Their values are never read, as the subtraction
  // compares pointers.
  int a, b, c, d;
  struct Case {
    std::vector<void*> now, before, expected;
  };
  // The result is what is in now but not in before, whatever the order of before: {d, c, b, a}
  // less {a, c, d} leaves {b}. A block found only in before, freed in the meantime, does not
  // appear.
  const Case cases[] = {
      {{&a, &b, &c}, {&b}, {&a, &c}},  // order of now kept
      {{&a, &b}, {&a, &b}, {}},
      {{}, {&a}, {}},
      {{&a, &d}, {}, {&a, &d}},
      {{&d, &c, &b, &a}, {&a, &c, &d}, {&b}},
  };
  for (const Case& k : cases) {
    std::vector<void*> out = {&a};  // emptied first
    EXPECT_EQ(YDMM::Partition::SubtractBlockArrays(k.now, k.before, out), k.expected.size());
    EXPECT_EQ(out, k.expected);
  }
}

TEST_F(LeakCheckerTest, CollectsOnlyWhilePreparedAndRunning) {
  // The order the checker demands is Prepare(), Start(), then one Collect(). Each step out of turn
  // is refused without changing the state, so the calls below can follow each other on one
  // checker.
  YDMemoryLeakChecker& checker = YDMemoryLeakChecker::GetInstance();
  SLeakResults results;
  EXPECT_FALSE(checker.Collect(results));  // idle
  checker.Start();                         // not prepared: nothing
  EXPECT_FALSE(checker.IsRunning());
  EXPECT_FALSE(checker.Collect(results));
  checker.Prepare();
  EXPECT_FALSE(checker.Collect(results));  // prepared, not running
  checker.Start();
  // Recording of stack traces is switched on by Start() and off again by a successful Collect(),
  // so allocations outside a run do not pay for it.
  EXPECT_TRUE(gMainPartition->StackTraceInfoEnabled());
  EXPECT_TRUE(checker.Collect(results));
  EXPECT_FALSE(gMainPartition->StackTraceInfoEnabled());
  EXPECT_FALSE(checker.Collect(results));  // a second collection
  // A second round, this time broken off while running, to show that Reset() clears the running
  // state, the prepared state and the trace recording together.
  checker.Prepare();
  checker.Start();
  checker.Reset();
  EXPECT_FALSE(checker.IsRunning() || checker.IsPrepared() || gMainPartition->StackTraceInfoEnabled());
}

TEST_F(LeakCheckerTest, OneEntryPerSizeAndTheCountIsTheEntries) {
  SLeakResults none = Collect({});
  EXPECT_EQ(none.m_totalLeakedBytes, 0u);
  EXPECT_TRUE(none.m_results.empty());
  EXPECT_EQ(YDMemoryLeakChecker::ReportText(none, "now"), "No Yardlow memory leaks detected.\n");

  // Two blocks of 64 share one entry, since the results are keyed by size. The total still counts
  // every block: 64 + 128 + 64 = 256 bytes, in 2 entries.
  SLeakResults results = Collect({64, 128, 64});
  EXPECT_EQ(results.m_totalLeakedBytes, 256u);
  ASSERT_EQ(results.m_results.size(), 2u);
  EXPECT_EQ(results.m_results.begin()->first, 128u);  // largest first
  EXPECT_EQ(std::next(results.m_results.begin())->first, 64u);
  const std::string report = YDMemoryLeakChecker::ReportText(results, "DATE");
  // The number printed is that of the entries, 2 here, although three blocks were allocated.
  EXPECT_NE(report.find("**********************       Number of leaked blocks: 2\n"), std::string::npos);
  EXPECT_NE(report.find("**********************       Memory Leak Report: DATE\n"), std::string::npos);
  EXPECT_LT(report.find("(size= 128 )"), report.find("(size= 64 )"));
  // rfind with position 0 can match only at the very start, so a result of 0 means the report
  // begins with this text.
  EXPECT_EQ(report.rfind("YARDLOW MEMORY LEAK DETECTED!\n" + std::string(89, '*') + "\n", 0), 0u);
}

TEST_F(LeakCheckerTest, MegabytesAreTruncated) {
  struct Case {
    uint64_t total;
    const char* line;
  };
  // A megabyte is 1048576 bytes and the division drops the remainder: 1048575 gives 0, 1048576
  // gives 1, and 3145728 gives exactly 3.
  const Case cases[] = {
      {3145728, "Total Leaked Memory: 3145728 (Bytes) == 3 (MB) \n"},
      {1048575, "Total Leaked Memory: 1048575 (Bytes) == 0 (MB) \n"},
      {1048576, "Total Leaked Memory: 1048576 (Bytes) == 1 (MB) \n"},
  };
  for (const Case& c : cases) {
    SLeakResults results;
    // Only the total is set and the entries stay empty. A total above zero is enough to get the
    // full report instead of the line saying that there are no leaks.
    results.m_totalLeakedBytes = c.total;
    EXPECT_NE(YDMemoryLeakChecker::ReportText(results, "").find(c.line), std::string::npos) << c.total;
  }
}

TEST_F(LeakCheckerTest, DepthZeroStillGivesAnEntryWithAnEmptyTrace) {
  const uint64_t depth = gMainPartition->stackTraceDepth;
  gMainPartition->stackTraceDepth = 0;
  SLeakResults results = Collect({77});
  // Restored before the first assertion, since a fatal one would leave the test and the depth of 0
  // would stay in the partition for later tests.
  gMainPartition->stackTraceDepth = depth;
  ASSERT_EQ(results.m_results.size(), 1u);
  EXPECT_TRUE(results.m_results.begin()->second.IsEmpty());
  EXPECT_EQ(results.m_totalLeakedBytes, 77u);
}

// Kept out of line so that the function has a frame of its own. Inlined or turned into a tail
// call, it would be missing from the trace and the innermost frame would belong to the test body.
__attribute__((noinline)) void* AllocateForTraceCheck() {
  void* block = gMainPartition->Allocate(4321);
  asm volatile("" ::: "memory");  // keeps the call from becoming a tail call
  return block;
}

TEST_F(LeakCheckerTest, RecordedAddressesNameTheAllocatingFunction) {
  // The trace is taken at the moment of allocation, so recording has to be on before the call. It
  // stays readable for the block after recording is switched off.
  gMainPartition->EnableStackTraceInfo(true);
  void* block = AllocateForTraceCheck();
  gMainPartition->EnableStackTraceInfo(false);
  std::vector<char> buffer(16 * 256);
  // The text must be copied out while the block is still live, hence before Deallocate().
  gMainPartition->GetBlockStackTrace(block, buffer.data(), buffer.size());
  gMainPartition->Deallocate(block);
  std::string trace(buffer.data());
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.find("libydmm"), std::string::npos);  // the manager's own frames are left out
  // The innermost frame: "0xADDRESS module+0xOFFSET symbol".
  std::string first = trace.substr(0, trace.find('\n'));
  // The first space ends the address. The last "+0x" is searched from the back, so a plus sign
  // inside the module's path does not cut it short.
  size_t space = first.find(' '), plus = first.rfind("+0x");
  ASSERT_NE(space, std::string::npos);
  ASSERT_NE(plus, std::string::npos);
  std::string moduleFile = first.substr(space + 1, plus - space - 1);
  // For "0x7f0000002000 /opt/yardlow/plugins/shelving.so+0x99 MakeShelf" the module is
  // "/opt/yardlow/plugins/shelving.so" and the offset "0x99". When no symbol follows, find returns
  // npos and the offset runs to the end of the line.
  std::string offset = first.substr(plus + 1, first.find(' ', plus) - plus - 1);
  std::string command = "addr2line -f -C -e '" + moduleFile + "' " + offset;
  // pclose as the deleter closes the pipe even when one of the assertions below leaves the test
  // early. With -f, addr2line prints the function name on the first line and the source position
  // after it, so a single fgets is enough.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  ASSERT_TRUE(pipe);
  char line[512] = {};
  ASSERT_NE(fgets(line, sizeof line, pipe.get()), nullptr);
  EXPECT_NE(std::string(line).find("AllocateForTraceCheck"), std::string::npos) << line << " from " << first;
}

TEST_F(LeakCheckerTest, ReportToFolderTakesTheFirstFreeName) {
  std::filesystem::path reports = ydhost::StandardFolder(host, 12, false, u"");
  std::filesystem::create_directories(reports);
  // The temporary streams are closed at the end of each statement, so both names are taken on disk
  // before the checker looks for a free one.
  std::ofstream(reports / "YDLeakReport.txt") << "old";
  std::ofstream(reports / "YDLeakReport1.txt") << "old";
  YDMemoryLeakChecker& checker = YDMemoryLeakChecker::GetInstance();
  EXPECT_FALSE(checker.StopAndReportToFolder());  // not running: nothing written
  EXPECT_FALSE(std::filesystem::exists(reports / "YDLeakReport2.txt"));
  checker.Prepare();
  checker.Start();
  EXPECT_TRUE(checker.StopAndReportToFolder());
  // Nothing was allocated between Start() and the stop, yet a file is still written.
  // YDLeakReport.txt and YDLeakReport1.txt exist, so the next number is used and the old files
  // keep their content.
  EXPECT_EQ(Read(reports / "YDLeakReport2.txt"), "No Yardlow memory leaks detected.\n");
  EXPECT_EQ(Read(reports / "YDLeakReport.txt"), "old");
  // Each file object the host handed out for the report has been released again.
  EXPECT_EQ(ydhost::LiveFileObjects().load(), 0);

  // A report folder that is not there yet is made, not left unwritten.
  std::filesystem::remove_all(reports);
  checker.Prepare();
  checker.Start();
  EXPECT_TRUE(checker.StopAndReportToFolder());
  EXPECT_EQ(Read(reports / "YDLeakReport.txt"), "No Yardlow memory leaks detected.\n");
}

TEST_F(LeakCheckerTest, AWrittenReportReadsBack) {
  SLeakResults results = Collect({300, 40});
  std::string path = (folder / "report.txt").string();
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(file);
  file->Set(TXString(path));
  // Detach() gives up this pointer's reference, so file cannot be used afterwards. Reading goes
  // through a second identifier set to the same path.
  YDMemoryLeakChecker::GetInstance().WriteReport(file.Detach(), results);
  YCOMPtr<Yardlow::Filing::IFileIdentifier> again =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  again->Set(TXString(path));
  SLeakResults read;
  ASSERT_TRUE(MemoryLeak::ReadLeakReport(again.Get(), read));
  EXPECT_EQ(read.m_totalLeakedBytes, 340u);
  ASSERT_EQ(read.m_results.size(), 2u);
  for (const auto& [size, trace] : results.m_results) {
    // Fatal, because at() below throws for a size that is not there.
    ASSERT_EQ(read.m_results.count(size), 1u);
    EXPECT_EQ(read.m_results.at(size).GetStdString(), trace.GetStdString()) << size;
  }
}

TEST_F(LeakCheckerTest, AReportOfLargeNumbersReadsBackIn64Bits) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  file->Set(TXString((std::string(YD_DIAGNOSTICS_TEST_DATA) + "/reports/two-blocks.txt").c_str()));
  SLeakResults read;
  ASSERT_TRUE(MemoryLeak::ReadLeakReport(file.Get(), read));
  // The two blocks kept add up to 4294967424, which is less than this, so the total is not the sum
  // of the entries kept.
  EXPECT_EQ(read.m_totalLeakedBytes, 5368709376u);  // above 32 bits
  // The block not closed by a dashed line is dropped; blank lines are not
  // part of a trace.
  ASSERT_EQ(read.m_results.size(), 2u);
  // 4294967360 is 2^32 + 64. Cut to 32 bits it would become 64 and fall together with the other
  // block of the report, which is why both keys are checked.
  ASSERT_EQ(read.m_results.count(4294967360u), 1u);
  EXPECT_EQ(read.m_results.at(4294967360u).GetStdString(),
            "0x7f0000001000 /opt/yardlow/libydmm.so+0x1234 YDMM::Partition::Allocate\n"
            "0x7f0000002000 /opt/yardlow/plugins/shelving.so+0x99 MakeShelf\n"
            "0x7f0000003000 /opt/yardlow/bin/ydhost+0x42 main\n");
  EXPECT_EQ(read.m_results.count(64u), 1u);

  // The parser is fed directly here, without a file. The dashed line closes the block, as an
  // unclosed one would be dropped. The total is 2^64, one more than fits, and would wrap to 0.
  TXStringArray lines;
  lines.Append(TXString("---------------------Persistent Block: (size= 99999999999999999999999 ) StackTrace:"));
  lines.Append(TXString("frame"));
  lines.Append(TXString("---------------------"));
  lines.Append(TXString("**********************       Total Leaked Memory: 18446744073709551616 (Bytes)"));
  SLeakResults huge;
  MemoryLeak::ParseLeakReport(lines, huge);
  EXPECT_EQ(huge.m_results.count(UINT64_MAX), 1u);  // saturated, not wrapped
  EXPECT_EQ(huge.m_totalLeakedBytes, UINT64_MAX);

  TXStringArray clean;
  clean.Append(TXString("No Yardlow memory leaks detected."));
  SLeakResults empty;
  MemoryLeak::ParseLeakReport(clean, empty);
  EXPECT_TRUE(empty.m_results.empty());
  EXPECT_EQ(empty.m_totalLeakedBytes, 0u);
}

// The leak browser run by the scripted user: the minimum size keeps the
// blocks larger than it, a search keeps the traces holding its text (an
// empty search leaves the tree as it is), and selecting a block expands it
// with everything below, once until it is selected again.
TEST_F(LeakCheckerTest, TheBrowserFiltersAndExpandsAsTheUserAsks) {
  SLeakResults results;
  results.m_results = {{64, TXString("alpha\nbeta\n")}, {100, TXString("gamma\n")},
                       {300, TXString("delta\nfind me\n")}};
  results.m_totalLeakedBytes = 464;
  MemoryLeak::CMemoryLeaksVisDlg dialog(results);
  constexpr int32_t kTree = 8;
  std::vector<std::vector<std::string>> seen;  // the blocks' titles at each look
  auto tree = [this](ydhost::UIDialog& d) -> ydhost::UITree& { return ydhost::UIExtra::Of(host).Tree(d.id, kTree); };
  std::vector<ydhost::UIStep> steps;
  // Turns script text into steps and appends them, so that they mix with the call steps in the
  // order written. The assertion leaves only this lambda, not the test.
  auto text = [&](const std::string& line) {
    std::vector<ydhost::UIStep> parsed;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(line, parsed, &error)) << error;
    steps.insert(steps.end(), parsed.begin(), parsed.end());
  };
  // The function runs later, when the dialog reaches this step. What it captures by reference
  // therefore has to live until RunDialogLayout() returns.
  auto call = [&](std::function<void(ydhost::UIDialog&)> f) {
    ydhost::UIStep step;
    step.verb = "call";
    step.call = std::move(f);
    steps.push_back(step);
  };
  // Copies the titles of the root items at this point of the script, because the next filter fills
  // the tree anew. The five looks become seen[0] to seen[4].
  auto look = [&] {
    call([&](ydhost::UIDialog& d) {
      seen.emplace_back();
      for (int32_t root : tree(d).roots) seen.back().push_back(ydhost::ToUtf8(tree(d).items[root].text));
    });
  };
  look();
  text("set 10 100");  // larger than 100: the block of exactly 100 goes
  look();
  // The search goes over all the blocks, not just those the minimum size left: the block of 100,
  // gone a step earlier, comes back although the minimum is still 100.
  text("set 6 gamma");
  look();
  text("set 6 \"\"");  // an empty search changes nothing
  look();
  text("set 10 0");
  look();
  // Selecting the block expands its trace below it (the block's own item is
  // the host's to open); selected again after the user folded the trace, it
  // stays folded; a third time it opens again.
  std::vector<bool> expanded, titleExpanded;
  auto select = [&] {
    call([&](ydhost::UIDialog& d) { tree(d).selected = tree(d).roots.front(); });
    text("set 8 0");
    call([&](ydhost::UIDialog& d) {
      ydhost::UITree& t = tree(d);
      ydhost::UITreeItem& block = t.items[t.roots.front()];
      titleExpanded.push_back(block.expanded);
      expanded.push_back(true);
      // Each trace line is the child of the line before it, so following the first child visits
      // the whole trace. The last line has nothing below it and is not asked whether it is
      // expanded.
      for (int32_t child = block.children.empty() ? -1 : block.children.front(); child != -1;) {
        ydhost::UITreeItem& line = t.items[child];
        if (!line.children.empty() && !line.expanded) expanded.back() = false;
        child = line.children.empty() ? -1 : line.children.front();
      }
    });
  };
  select();
  // Plays the user folding the trace at its first line, so that the next selection can show that
  // it does not open it again.
  call([&](ydhost::UIDialog& d) {
    ydhost::UITree& t = tree(d);
    t.items[t.items[t.roots.front()].children.front()].expanded = false;
  });
  select();
  select();
  text("ok");
  ydhost::UIModel::Of(host).QueueScript(ydhost::UIDialogScript{"LeakBrowser", steps});
  // The log may already hold such calls, so the counts are taken before the run and compared with
  // those after it.
  const size_t emptied = host.Log().Count("ISDK::DeleteAllTreeControlItems");
  const size_t counted = host.Log().Count("ISDK::GetTreeControlItemChildCount");
  const size_t walked = host.Log().Count("ISDK::GetTreeControlItemChild");
  EXPECT_EQ(dialog.RunDialogLayout(TXString("LeakBrowser")), 1);
  // The tree is emptied before each filling and walked down when a block
  // is expanded.
  EXPECT_GT(host.Log().Count("ISDK::DeleteAllTreeControlItems"), emptied);
  EXPECT_GT(host.Log().Count("ISDK::GetTreeControlItemChildCount"), counted);
  EXPECT_GT(host.Log().Count("ISDK::GetTreeControlItemChild"), walked);
  const std::string k300 = "Leak: delta - Size: 300", k100 = "Leak: gamma - Size: 100", k64 = "Leak: alpha - Size: 64";
  // Fatal, since the lines below index five entries. The titles come largest size first, although
  // the results were filled in from the smallest.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{k300, k100, k64}));
  EXPECT_EQ(seen[1], std::vector<std::string>{k300});
  EXPECT_EQ(seen[2], std::vector<std::string>{k100});
  EXPECT_EQ(seen[3], std::vector<std::string>{k100});
  EXPECT_EQ(seen[4], (std::vector<std::string>{k300, k100, k64}));
  EXPECT_EQ(expanded, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(titleExpanded, (std::vector<bool>{false, false, false}));
}

// Both dialogs keep their geometry under their own tags, and their open
// choosers end their filters, as every open chooser of the host does.
TEST_F(LeakCheckerTest, TheDialogsKeepTheirTagsAndEndTheirOpenFilters) {
  SLeakResults results;
  results.m_results = {{64, TXString("alpha\n")}};
  MemoryLeak::CMemoryLeaksVisDlg browser(results);
  MemoryLeak::CDlgMemoryLeakChecker checker;
  // Button 4 of the browser with the chooser cancelled, then button 9 of the
  // checker dialog likewise: each ran an open chooser with ended filters.
  const size_t before = ydhost::ChooserRuns(host).size();
  // The names are those later passed to RunDialogLayout(), and the scripts and chooser answers are
  // queued in the order the dialogs are run.
  for (const char* name : {"LeakBrowser", "LeakChecker"}) {
    ydhost::ChooserAnswer cancelled;
    cancelled.confirmed = false;
    ydhost::QueueChooserAnswer(host, cancelled);
    std::vector<ydhost::UIStep> steps;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(std::string(name) == "LeakBrowser" ? "click 4; ok" : "click 9; cancel",
                                            steps, &error))
        << error;
    ydhost::UIModel::Of(host).QueueScript(ydhost::UIDialogScript{name, steps});
  }
  browser.RunDialogLayout(TXString("LeakBrowser"));
  checker.RunDialogLayout(TXString("LeakChecker"));
  // The tags as the shown dialogs used them.
  EXPECT_EQ(browser.GetSavedSettingsKey().GetStdString(), "diagnostics/MemoryLeaksVisDlg");
  EXPECT_EQ(checker.GetSavedSettingsKey().GetStdString(), "diagnostics/DlgMemoryLeakChecker");
  const auto& runs = ydhost::ChooserRuns(host);
  ASSERT_EQ(runs.size(), before + 2);
  // Only the runs added by these two dialogs are looked at; earlier ones are skipped by starting
  // at before.
  for (size_t i = before; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].kind, "open");
    EXPECT_TRUE(runs[i].filtersEnded);
  }
}

TEST_F(LeakCheckerTest, BrowserTitlesAndLines) {
  using MemoryLeak::CMemoryLeaksVisDlg;
  // The trace lines as the SDK splits them.
  TXStringArray lines;
  // "\r\n" and "\n\r" each count as one break, while "\r\r" counts as two and leaves an empty line
  // between c and d. The break at the end adds no further line.
  SplitLines(TXString("a\r\nb\n\rc\r\rd\n"), lines);
  std::vector<std::string> got;
  for (size_t i = 0; i < lines.GetSize(); ++i) got.push_back(lines.GetAt(i).GetStdString());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "", "d"}));
  // The array still holds five lines from the first call, so a size of 0 shows that it is emptied
  // first.
  SplitLines(TXString(""), lines);
  EXPECT_EQ(lines.GetSize(), 0u);
  // The title takes the first line that does not mention YDMM, here the second. When every line
  // does, it falls back to the first one.
  std::vector<TXString> trace = {TXString("x YDMM y"), TXString("caller"), TXString("main")};
  EXPECT_EQ(CMemoryLeaksVisDlg::TitleOf(64, trace).GetStdString(), "Leak: caller - Size: 64");
  std::vector<TXString> all = {TXString("YDMM one"), TXString("YDMM two")};
  EXPECT_EQ(CMemoryLeaksVisDlg::TitleOf(8, all).GetStdString(), "Leak: YDMM one - Size: 8");
  EXPECT_EQ(CMemoryLeaksVisDlg::TotalText(3145728).GetStdString(), "Total size of leaks: 3145728 Bytes == 3 MB");
  struct Depth {
    int32_t typed, stored;
  };
  // Depths from 0 to 59 are kept, and one outside that range becomes 59. This holds below zero
  // too: -1 gives 59, not 0.
  for (Depth d : {Depth{100, 59}, Depth{-1, 59}, Depth{0, 0}, Depth{59, 59}, Depth{60, 59}})
    EXPECT_EQ(MemoryLeak::ClampedStackTraceDepth(d.typed), d.stored) << d.typed;
}

// Built on the plain base fixture, without the module scope and checker resets above, because this
// test loads the plug-in itself.
class LeakSystemTest : public DiagnosticsTest {};

TEST_F(LeakSystemTest, PassesInTheHostAndOpensAndClosesADocument) {
  LoadPlugin();
  // Taken after LoadPlugin(), so that only journal entries made by the system test are counted.
  const size_t before = ydhost::Documents(host).journal.size();
  ydhost::SystemTestRun run = Run("memory leak checker");
  ASSERT_TRUE(run.found);
  EXPECT_EQ(run.result, 0);
  EXPECT_TRUE(run.reports.empty()) << ydhost::SystemTestLines(run).front();
  // The test runs in a new document of its own and closes it afterwards.
  const std::vector<std::string>& journal = ydhost::Documents(host).journal;
  // Exactly two entries means that the run did nothing else to documents, and it makes the two
  // indexed reads below valid.
  ASSERT_EQ(journal.size(), before + 2);
  EXPECT_EQ(journal[before], "open new");
  EXPECT_EQ(journal[before + 1], "close");
}

}  // namespace
}  // namespace diagnosticstest
