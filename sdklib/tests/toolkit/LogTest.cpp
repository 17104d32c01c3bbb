// The log front end against the host's log service (lines cut at 1,023
// characters, entry fields and their order, channel sets, the scope timer)
// and the file logger (time-stamped lines, appended on flush, the file as the
// host names it, whole lines from several threads).
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>

#include "ToolkitTest.h"
#include "ydfc/tools/CGenericLogger.h"
#include "ydfc/tools/LogFrontEnd.h"
#include "ydhost/Files.h"
#include "ydhost/HostLog.h"

namespace toolkittest {
namespace {

using namespace YDFC::Tools;

// Drives the log front end and the file logger, then reads back what reached the host or the disk.
// Lines and entries pile up in the host's log state during a test, so later checks clear it, count
// from a saved size or look at the last item. The file tests prepare the directory with Folder and
// read the result with FileLines once the logger has flushed or gone out of scope. AppendRecorder
// replaces the host's text-file service where the calls themselves matter, not the text on disk.
class LogTest : public ToolkitTest {
 protected:
  ydhost::HostLogState& Log() { return ydhost::HostLog(host); }
  std::vector<std::string> FileLines(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
    // count.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();  // the host writes CR LF line ends
      lines.push_back(l);
    }
    return lines;
  }
  // An existing directory is accepted, so calling this again for the same kind does no harm.
  std::filesystem::path Folder(int32_t kind) {
    std::filesystem::path p = ydhost::StandardFolder(host, kind, true, u"");
    std::filesystem::create_directories(p);
    return p;
  }
};

TEST_F(LogTest, FormattedLinesAreCutAt1023) {
  struct Case {
    size_t length;
    int sent;
  };
  // 1,023 and 1,024 lie on either side of the limit. For 1,024 and 5,000 the answer is 1,023, the
  // length sent and not the length asked for.
  for (Case c : {Case{0, 0}, Case{5, 5}, Case{1023, 1023}, Case{1024, 1023}, Case{5000, 1023}}) {
    Log().lines.clear();
    std::string text(c.length, 'a');
    // Marks the end of the text: the z must survive at 1,023 and is cut off at 1,024. The length
    // is tested first because back() needs a non-empty string.
    if (c.length) text.back() = 'z';
    EXPECT_EQ(LogFormat1(7, "%s", text.c_str()), c.sent) << c.length;
    if (c.sent == 0) {
      // An empty text sends no line at all, so there is no lines[0] to look at.
      EXPECT_TRUE(Log().lines.empty());
      continue;
    }
    ASSERT_EQ(Log().lines.size(), 1u);
    EXPECT_EQ(Log().lines[0].channel, 7);
    EXPECT_EQ(Log().lines[0].level, 1);
    EXPECT_EQ(Log().lines[0].text, text.substr(0, size_t(c.sent)));
  }
  // A formatter error (a character the runtime cannot encode) counts as a
  // cut text: what it wrote goes out, and the length is 1,023.
  Log().lines.clear();
  // 0xD800 is a lone surrogate and has no encoding, so formatting stops after "ab". Here the
  // answer, 1,023, is not the length of the line sent, which is 2.
  EXPECT_EQ(LogFormat1(7, "ab%lc", std::wint_t(0xD800)), 1023);
  ASSERT_EQ(Log().lines.size(), 1u);
  EXPECT_EQ(Log().lines[0].text, "ab");
  LogFormat0(3, "n=%d", 42);
  EXPECT_EQ(Log().lines.back().text, "n=42");
  EXPECT_EQ(Log().lines.back().level, 0);
  LogText0(4, "plain");
  EXPECT_EQ(Log().lines.back().text, "plain");

  LogTimer(9, 0.5, "%s", "load");
  EXPECT_EQ(Log().lines.back().text, "TIMER: 0.500000 sec | load");
  EXPECT_EQ(Log().lines.back().level, 1);

  // Without a log service nothing is sent; the length still comes back.
  host.RemoveService(IID_ILogService);
  size_t before = Log().lines.size();
  // 4 is the length of "gone".
  EXPECT_EQ(LogFormat1(1, "%s", "gone"), 4);
  EXPECT_EQ(Log().lines.size(), before);
}

TEST_F(LogTest, EntriesCarryTheirFields) {
  // The second argument picks the type name: 2 gives ERROR and 1 gives WARN, while 5 and -1 both
  // come out as INFO.
  SendLogEntry(2, 2, TXString("GIS"), TXString("failed"));
  SendTimedLogEntry(2, 5, 1.25, TXString("GIS"), TXString("slow"));
  SendLogEntryF(2, -1, TXString("GIS"), "%d tiles", 12);
  ASSERT_EQ(Log().entries.size(), 3u);
  const ydhost::HostLogEntry& error = Log().entries[0];
  EXPECT_EQ(error.Find("cat")->value, "GIS");
  EXPECT_EQ(error.Find("type")->value, "ERROR");
  EXPECT_EQ(error.Find("message")->value, "failed");
  // An entry sent without a time has no timing field, rather than one holding zero.
  EXPECT_EQ(error.Find("timing"), nullptr);
  const ydhost::HostLogEntry& timed = Log().entries[1];
  EXPECT_EQ(timed.Find("type")->value, "INFO");
  ASSERT_NE(timed.Find("timing"), nullptr);
  EXPECT_EQ(timed.Find("timing")->kind, 9);
  EXPECT_EQ(timed.Find("timing")->value, "1.25");
  EXPECT_EQ(Log().entries[2].Find("type")->value, "INFO");
  EXPECT_EQ(Log().entries[2].Find("message")->value, "12 tiles");
  EXPECT_EQ(Utf8(LogTypeName(1)), "WARN");

  // A caller's field keeps its value whatever its case, and comes once.
  LogRecord own;
  // "Type" differs from "type" only in case, so it takes the place of the ERROR that type 2 would
  // give. The entry then has four fields: cat and the three set here.
  own.emplace(TXString("Type"), LogValue(TXString("CUSTOM")));
  own.emplace(TXString("count"), LogValue(int32_t(3)));
  // A field without a value is still sent, with kind 1, and counts among the four.
  own.emplace(TXString("gone"), LogValue(LogValue::NoValueTag{}));
  SendLogFields(4, 2, TXString("Net"), own);
  const ydhost::HostLogEntry& fields = Log().entries.back();
  ASSERT_EQ(fields.fields.size(), 4u);
  EXPECT_EQ(fields.fields[0].name, "cat");  // ordered without regard to case
  EXPECT_EQ(fields.fields[1].name, "count");
  EXPECT_EQ(fields.fields[2].name, "gone");
  EXPECT_EQ(fields.fields[2].kind, 1);
  EXPECT_EQ(fields.fields[3].name, "Type");
  EXPECT_EQ(fields.fields[3].value, "CUSTOM");
  EXPECT_EQ(fields.Find("message"), nullptr);

  // The channel object carries category, number and type, so its calls pass only the text or the
  // fields.
  LogChannel channel{TXString("Tiles"), 11, 1};
  channel.LogF("%s!", "hello");
  EXPECT_EQ(Log().entries.back().channel, 11);
  EXPECT_EQ(Log().entries.back().Find("type")->value, "WARN");
  EXPECT_EQ(Log().entries.back().Find("message")->value, "hello!");
  // Even an empty record gets its timing field; 2.0 is written as "2".
  channel.LogTimedFields(2.0, LogRecord{});
  EXPECT_EQ(Log().entries.back().Find("timing")->value, "2");
}

TEST_F(LogTest, ChannelSetsAndOneOf) {
  // 2047 is the highest number the set holds. 2048 is ignored without an error, both here and in
  // Add below.
  LogChannelSet set(0, 31, 32, 2047, 2048);
  for (uint16_t c : {0, 31, 32, 2047}) EXPECT_TRUE(set.Contains(c)) << c;
  // The neighbours of the members are tried as well, so a number stored one place off would be
  // caught.
  for (uint16_t c : {1, 30, 33, 2046, 2048, 65535}) EXPECT_FALSE(set.Contains(c)) << c;
  set.Add(2048);
  EXPECT_FALSE(set.Contains(2048));
  LogChannelSet other(31, 100);
  LogChannelSet both;
  both.Assign(set);
  both.AddAll(other);
  EXPECT_TRUE(both.Contains(100));
  // 31 was in both sets and still goes, while 32, which only the first set had, stays.
  both.RemoveAll(other);
  EXPECT_FALSE(both.Contains(31));
  EXPECT_TRUE(both.Contains(32));
  both.Remove(32);
  EXPECT_FALSE(both.Contains(32));
  both.Clear();
  EXPECT_FALSE(both.Contains(0));

  // The first argument is looked for among those after it, up to the 0 that closes the list. With
  // only a 0 the list is empty and the answer is false.
  EXPECT_TRUE(IsOneOf(5, 1, 5, 9, 0));
  EXPECT_FALSE(IsOneOf(9, 1, 5, 0, 9));  // nothing after the closing 0 counts
  EXPECT_FALSE(IsOneOf(3, 0));
}

TEST_F(LogTest, StopwatchAndScopeTimer) {
  PerfCounter a;
  StartPerfCounter(a);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  PerfCounter b;
  StartPerfCounter(b);
  double between = SecondsBetween(a, b);
  // The bound lies 1 ms under the sleep of 20 ms. The upper one is wide, since a sleep can overrun
  // on a busy machine.
  EXPECT_GE(between, 0.019);
  EXPECT_LT(between, 5.0);
  // Passing true restarts the counter after reading it. This reading is taken later than b, so it
  // cannot be below the time between the two.
  double elapsed = ElapsedSeconds(a, true);
  EXPECT_GE(elapsed, between);
  EXPECT_LT(ElapsedSeconds(a, false), elapsed);  // restarted

  static const char* kText = "scope";
  // The last argument of the timers below is a threshold, compared when the scope ends: 1000.0 is
  // not reached and logs nothing, while -1.0 is below any elapsed time and so logs a line.
  size_t before = Log().lines.size();
  { LogScopeTimer quick(5, kText, 1000.0); }
  EXPECT_EQ(Log().lines.size(), before);
  { LogScopeTimer always(5, kText, -1.0); }
  ASSERT_EQ(Log().lines.size(), before + 1);
  EXPECT_TRUE(std::regex_match(Log().lines.back().text, std::regex("TIMER: [0-9]+\\.[0-9]{6} sec \\| scope")))
      << Log().lines.back().text;
}

TEST_F(LogTest, FileLoggerAppendsStampedLinesOnFlush) {
  std::filesystem::path file = Folder(3) / "GeoOnlineLog.txt";
  {
    CGenericLogger logger(3, TXString("GeoOnlineLog.txt"));
    ASSERT_TRUE(logger.HasFile());
    logger.AddLine(TXString("first"));
    logger.WriteStdOut("out text");
    EXPECT_FALSE(logger.HasErrorOutput());
    logger.WriteStdErr("err text");
    EXPECT_TRUE(logger.HasErrorOutput());
    logger.LogException(std::runtime_error("broken"));
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing on disk before the flush
    logger.Flush();
    // Flushing writes the lines out but does not reset the error mark.
    EXPECT_TRUE(logger.HasErrorOutput());
    logger.Flush();  // no lines: the file stays as it is
    logger.AddLine(TXString("last"));
  }  // the destructor flushes
  std::vector<std::string> lines = FileLines(file);
  ASSERT_EQ(lines.size(), 5u);
  // The stamp is weekday, month, day padded to two places, time and year. One space follows, and
  // the rest of the line is captured as the text.
  const std::regex stamp("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4} (.*)");
  const char* texts[] = {"first", "PythonScript: StdOut: out text", "PythonScript: StdErr: err text",
                         "EXCEPTION: broken", "last"};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, stamp)) << lines[i];
    EXPECT_EQ(m[1].str(), texts[i]);
  }
  {
    CGenericLogger again(3, TXString("GeoOnlineLog.txt"));
    again.AddLine(TXString("next run"));
  }
  EXPECT_EQ(FileLines(file).size(), 6u);  // appended after the earlier runs
}

// Records how the logger hands its lines to the host's text-file service.
class AppendRecorder final : public Yardlow::Filing::IStdFile {
  using YDError = Yardlow::Filing::YDError;

 public:
  // One record for each AppendLines call, so a test can check both how often the host was called
  // and how the lines were grouped.
  struct Append {
    int32_t flag;
    std::vector<std::string> lines;
  };
  std::vector<Append> appends;
  // Names of the calls other than AppendLines; the flush test expects none.
  std::vector<std::string> others;
  uint32_t AddRef() override { return ++fCount; }
  // Never deletes the object, because the recorder is a local of the test; the count just stops at
  // 0.
  uint32_t Release() override { return fCount ? --fCount : 0; }
  YDError AppendLines(Yardlow::Filing::IFileIdentifier* file, int32_t flag, const TXStringArray& lines) override {
    Append a{flag, {}};
    // Copies the texts, so the record does not depend on the caller's array.
    for (size_t i = 0; i < lines.GetSize(); ++i) a.lines.push_back(lines.GetAt(i).GetStdString());
    appends.push_back(a);
    return file ? 0 : 4;
  }
  YDError OpenRead(Yardlow::Filing::IFileIdentifier*, bool) override { return Other("OpenRead"); }
  YDError OpenWrite(Yardlow::Filing::IFileIdentifier*, bool, bool) override { return Other("OpenWrite"); }
  YDError OpenNewWrite(Yardlow::Filing::IFileIdentifier*) override { return Other("OpenNewWrite"); }
  YDError Close() override { return Other("Close"); }
  YDError GetEOF(bool&) override { return Other("GetEOF"); }
  YDError WriteString(const TXString&, int32_t) override { return Other("WriteString"); }
  YDError ReadBOM(int32_t&) override { return Other("ReadBOM"); }
  YDError WriteUTF8Marker() override { return Other("WriteUTF8Marker"); }
  YDError ReadStringLine(TXString&) override { return Other("ReadStringLine"); }
  YDError WriteStringLine(const TXString&) override { return Other("WriteStringLine"); }
  YDError WriteNewLine() override { return Other("WriteNewLine"); }

 private:
  // Answers 0 so that the caller carries on, and leaves the name of the call for the test to find.
  YDError Other(const char* call) {
    others.push_back(call);
    return 0;
  }
  uint32_t fCount = 0;
};

TEST_F(LogTest, FlushHandsTheWholeListToTheHostInOneAppend) {
  Folder(3);
  AppendRecorder recorder;
  // Each request gets the same recorder with one more reference, for the caller to release. The
  // recorder is declared before the loggers and so outlives them.
  host.AddFactory(IID_IStdFile, [&recorder]() -> IYDUnknown* {
    recorder.AddRef();
    return &recorder;
  });
  {
    CGenericLogger logger(3, TXString("GeoOnlineLog.txt"));
    ASSERT_TRUE(logger.HasFile());
    logger.Flush();  // an empty list still goes to the host
    logger.AddLine(TXString("one"));
    logger.AddLine(TXString("two"));
    logger.Flush();
    logger.AddLine(TXString("three"));
  }
  // Three flushes give three appends of 0, 2 and 1 lines. "one" and "two" do not come again in the
  // last, so a flush empties the list.
  ASSERT_EQ(recorder.appends.size(), 3u);
  EXPECT_TRUE(recorder.appends[0].lines.empty());
  ASSERT_EQ(recorder.appends[1].lines.size(), 2u);
  // The stamp varies, so only the end of the line is compared. The size is tested first because
  // size() - 4 would wrap around on a shorter line.
  EXPECT_TRUE(recorder.appends[1].lines[1].size() > 4 &&
              recorder.appends[1].lines[1].compare(recorder.appends[1].lines[1].size() - 4, 4, " two") == 0)
      << recorder.appends[1].lines[1];
  ASSERT_EQ(recorder.appends[2].lines.size(), 1u);  // the destructor's flush
  for (const AppendRecorder::Append& a : recorder.appends) EXPECT_EQ(a.flag, 0);
  EXPECT_TRUE(recorder.others.empty()) << recorder.others.front();
}

// The logger keeps the file identifier as soon as the host gives one, and
// hands the host the file name as it was given: a name below a sub-folder
// of the folder lands there.
TEST_F(LogTest, TheLoggerKeepsTheFileTheHostGives) {
  std::filesystem::path folder = Folder(3);
  std::filesystem::create_directories(folder / "sub");
  { CGenericLogger(3, TXString("sub/inner.txt")).AddLine(TXString("inside")); }
  // The unnamed logger is destroyed at the end of its statement and flushes there, so the file is
  // complete by now.
  EXPECT_EQ(FileLines(folder / "sub" / "inner.txt").size(), 1u);
  AppendRecorder recorder;
  host.AddFactory(IID_IStdFile, [&recorder]() -> IYDUnknown* {
    recorder.AddRef();
    return &recorder;
  });
  // Without the host's folder identifiers the file identifier is still kept,
  // and the flush still reaches the host.
  host.RemoveFactory(IID_IFolderIdentifier);
  {
    CGenericLogger logger(3, TXString("GeoOnlineLog.txt"));
    EXPECT_TRUE(logger.HasFile());
    logger.AddLine(TXString("no folder"));
  }
  ASSERT_EQ(recorder.appends.size(), 1u);
  EXPECT_EQ(recorder.appends[0].lines.size(), 1u);
  // Without file identifiers there is no file, and nothing goes to the host.
  host.RemoveFactory(IID_IFileIdentifier);
  {
    CGenericLogger logger(3, TXString("GeoOnlineLog.txt"));
    EXPECT_FALSE(logger.HasFile());
    logger.AddLine(TXString("nowhere"));
  }
  // Still the one append from the block before: neither AddLine nor the destructor reached the
  // host.
  EXPECT_EQ(recorder.appends.size(), 1u);
}

TEST_F(LogTest, TwoLoggersOnOneFileFromTwoThreadsWriteWholeLines) {
  std::filesystem::path file = Folder(3) / "Shared.txt";
  constexpr int kLines = 300;
  {
    CGenericLogger a(3, TXString("Shared.txt")), b(3, TXString("Shared.txt"));
    auto work = [](CGenericLogger* logger, char mark) {
      for (int i = 0; i < kLines; ++i) {
        logger->AddLine(TXString(std::string(40, mark) + std::to_string(i)));
        // Flushes at i = 49, 99 and so on up to 299, six times per thread with 50 lines each, so
        // the appends of the two loggers can overlap.
        if (i % 50 == 49) logger->Flush();
      }
    };
    std::thread ta(work, &a, 'a'), tb(work, &b, 'b');
    // Both threads must end inside this block, before the loggers they point to are destroyed.
    ta.join();
    tb.join();
  }
  std::vector<std::string> lines = FileLines(file);
  // 600 lines in all, so an append that overwrote the other logger's lines would fail here.
  ASSERT_EQ(lines.size(), size_t(2 * kLines));
  // A line must hold 40 equal marks and a number after its stamp, so one mixed from both threads
  // does not match. The order of the lines is left open.
  const std::regex whole(".* (a{40}|b{40})[0-9]+");
  for (const std::string& l : lines) EXPECT_TRUE(std::regex_match(l, whole)) << l;
}

}  // namespace
}  // namespace toolkittest
