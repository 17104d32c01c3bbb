// The launcher's rules as tables, the quoting against Python's
// subprocess.list2cmdline, and relaystart run as a program with a stand-in
// updater: the three lines, the arguments that arrive, the exit statuses,
// the updater outliving the launcher, and where a bare argument 0 looks.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "RelayStart.h"

namespace fs = std::filesystem;
using namespace relaystart;

extern char** environ;

namespace {

const std::string kUpdater = kUpdaterName;

std::vector<std::u16string> U(const std::vector<std::string>& list) {
  std::vector<std::u16string> out;
  for (const auto& s : list) out.push_back(Utf16(s));
  return out;
}

TEST(CommandLine, SplitsAsWindowsPrograms) {
  struct Case {
    std::string line;
    std::vector<std::string> args;
  };
  std::vector<Case> cases = {
      {R"("C:\Program Files\relay.exe" a b)", {R"(C:\Program Files\relay.exe)", "a", "b"}},
      {R"(relay.exe "a b" c)", {"relay.exe", "a b", "c"}},
      {R"(x a\\"b c" d)", {"x", R"(a\b c)", "d"}},
      {R"(x a\\\"b)", {"x", R"(a\"b)"}},
      {R"(x a\\b\ c)", {"x", R"(a\\b\)", "c"}},
      {R"(x "")", {"x", ""}},
      {R"(x "a""b")", {"x", R"(a"b)"}},
      {"x\ta  b\t", {"x", "a", "b"}},
      {" x", {"", "x"}},
      {"\x01x y", {"", "\x01x", "y"}},
      {"prog\x01x y", {"prog", "\x01x", "y"}},
      {R"("quoted arg0"tail z)", {"quoted arg0", "tail", "z"}},
      {R"(p "unterminated a)", {"p", "unterminated a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(Utf16(c.line), u"/self"), U(c.args)) << c.line;
  EXPECT_EQ(SplitCommandLine(u"", u"/opt/relaystart"), U({"/opt/relaystart"}));
}

const std::vector<std::vector<std::string>> kLists = {
    {kUpdater},
    {kUpdater, "plain", "with space", "tab\there", "trailing\\", "trail space\\", ""},
    {kUpdater, R"(quote"inside)", R"(back\"quote)", R"(\\\"x)", "new\nline", "vertical\vtab"},
    {kUpdater, R"(C:\dir\)", R"(C:\My Dir\)", "\\\\server\\share", "é ü 中"},
};

TEST(CommandLine, WrittenLineReadsBack) {
  for (const auto& list : kLists) {
    std::u16string line = BuildCommandLine(U(list));
    EXPECT_EQ(SplitCommandLine(line, u"?"), U(list)) << Utf8(line);
    // The updater's name has spaces: its element is always quoted.
    EXPECT_EQ(line.substr(0, kUpdater.size() + 2), Utf16("\"" + kUpdater + "\""));
  }
  EXPECT_EQ(Utf8(BuildCommandLine(U({"a", "", R"(x"y)", R"(end\)", R"(sp ace\)"}))),
            R"(a "" "x\"y" end\ "sp ace\\")");
}

// The launcher's arguments go through the line a starter writes for them
// and back; the updater's through the line built for it and back.
TEST(CommandLine, ArgumentsTravelThroughOneLine) {
  struct Case {
    std::vector<std::string> given;
    std::string line;  // what JoinCommandLine writes
  };
  std::vector<Case> cases = {
      {{"/opt/relay", "a b", "", R"(q"x)", "end\\"}, R"(/opt/relay "a b" "" "q\"x" end\)"},
      {{"/My Apps/relay", "x"}, R"("/My Apps/relay" x)"},
      {{"", "x"}, R"("" x)"},
      {{"\x01relay", "x"}, "\"\x01relay\" x"},
      {{R"("relay)", "x"}, ""},          // no line carries it: taken as given
      {{R"(/a"b c/relay)", "x"}, ""},    // likewise
      {{R"(/a"b/relay)", "x"}, R"(/a"b/relay x)"},
  };
  for (const Case& c : cases) {
    std::u16string line;
    EXPECT_EQ(JoinCommandLine(U(c.given), line), !c.line.empty()) << c.given[0];
    EXPECT_EQ(Utf8(line), c.line) << c.given[0];
    EXPECT_EQ(ReadArguments(c.given, "/self"), c.given) << c.given[0];
  }
  std::u16string line = u"stale";
  EXPECT_TRUE(JoinCommandLine({}, line));
  EXPECT_EQ(line, u"");
  EXPECT_EQ(ReadArguments({}, "/opt/relaystart"), std::vector<std::string>{"/opt/relaystart"});
  EXPECT_EQ(ReadArguments({""}, "/opt/relaystart"), std::vector<std::string>{"/opt/relaystart"});
  for (const auto& list : kLists) EXPECT_EQ(UpdaterArguments(list), list);
  // A quote in the updater's folder would end its path early on the line.
  std::vector<std::string> quoted = {R"(/a"b/)" + kUpdater, "x y"};
  EXPECT_EQ(UpdaterArguments(quoted), quoted);
}

// Where no element holds a double quote, a line feed or a vertical tab,
// Python's writer and ours agree.
TEST(CommandLine, AgreesWithPythonsWriter) {
  std::vector<std::vector<std::string>> lists = {
      {kUpdater, "a", "b c", "", "tab\tx", R"(C:\dir\)", R"(C:\My Dir\)", R"(a\\b)", "é ü"},
      {"plain", R"(\\server\share\)", "  ", R"(x\ y\\)"},
  };
  fs::path in = fs::temp_directory_path() / ("relay-peer-" + std::to_string(getpid()) + ".in");
  fs::path out = in.string() + ".out";
  {
    std::ofstream f(in);
    for (const auto& list : lists) {
      f << "[";
      for (size_t i = 0; i < list.size(); ++i) {
        f << (i ? "," : "") << "\"";
        for (char c : list[i]) {
          if (c == '\\' || c == '"') f << '\\' << c;
          else if (c == '\t') f << "\\t";
          else f << c;
        }
        f << "\"";
      }
      f << "]\n";
    }
  }
  ASSERT_EQ(std::system(("/usr/bin/python3 " + std::string(RELAYSTART_PEER_SCRIPT) + " < " + in.string() + " > " +
                         out.string())
                            .c_str()),
            0);
  std::ifstream f(out);
  for (const auto& list : lists) {
    std::string json;
    ASSERT_TRUE(std::getline(f, json));
    // Undo the JSON string escapes of the peer's line.
    std::string theirs;
    for (size_t i = 1; i + 1 < json.size(); ++i) {
      if (json[i] == '\\' && i + 2 < json.size()) {
        char n = json[++i];
        if (n == 't') theirs += '\t';
        else if (n == 'u') {
          unsigned cp = std::stoul(json.substr(i + 1, 4), nullptr, 16);
          i += 4;
          theirs += Utf8(std::u16string(1, char16_t(cp)));
        } else theirs += n;
      } else {
        theirs += json[i];
      }
    }
    EXPECT_EQ(Utf8(BuildCommandLine(U(list))), theirs);
  }
  fs::remove(in);
  fs::remove(out);
}

TEST(UpdaterPath, BesideArgumentZero) {
  std::vector<std::pair<std::string, std::string>> cases = {
      {R"(C:\Apps\Cloud\relaystart.exe)", R"(C:\Apps\Cloud\)" + kUpdater},
      {"/opt/cloud/relaystart", "/opt/cloud/" + kUpdater},
      {"C:/Apps/relaystart.exe", "C:/Apps/" + kUpdater},
      {R"(C:\My Apps\Cloud Services\relaystart.exe)", R"(C:\My Apps\Cloud Services\)" + kUpdater},
      {"relaystart.exe", kUpdater},
      {"sub/relaystart", "sub/" + kUpdater},
      {"dir/", "dir/" + kUpdater},
      {"a/..", "a/../" + kUpdater},
      {"", kUpdater},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(UpdaterPath(in), out) << in;
}

TEST(ThirdLine, EscapesEachElement) {
  EXPECT_EQ(DescribeList({"C:\\a b\\x.exe"}), R"(["C:\\a b\\x.exe"])");
  EXPECT_EQ(DescribeList({"q\"", "it's", "t\tr\rn\n", "\x01\x7f", "é中", ""}),
            R"(["q\"", "it\'s", "t\tr\rn\n", "\u{1}\u{7f}", "é中", ""])");
  EXPECT_EQ(DescribeList({}), "[]");
}

TEST(Unicode, InvalidArgumentsAreFound) {
  EXPECT_TRUE(IsValidUtf8("plain é 中 \xf0\x9f\x98\x80"));
  for (const char* bad : {"\xff", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
  // The last code point is valid.
  EXPECT_TRUE(IsValidUtf8("\xf4\x8f\xbf\xbf"));
}

// Each encoded length ends and begins where UTF-8 says; a surrogate pair from
// its first high and low halves on is one code point, a lone half U+FFFD.
TEST(Unicode, EdgesOfEachLength) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } rows[] = {
      {u"\u007f", "\x7f"},
      {u"\u0080", "\xc2\x80"},
      {u"\u07ff", "\xdf\xbf"},
      {u"\u0800", "\xe0\xa0\x80"},
      {u"\uffff", "\xef\xbf\xbf"},
      {std::u16string{char16_t(0xd800), char16_t(0xdc00)}, "\xf0\x90\x80\x80"},
      {std::u16string{char16_t(0xdbff), char16_t(0xdfff)}, "\xf4\x8f\xbf\xbf"},
      {std::u16string{char16_t(0xd800)}, "\xef\xbf\xbd"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Utf8(row.utf16), row.utf8) << row.utf8.size();
    if (row.utf8 != "\xef\xbf\xbd") {
      EXPECT_EQ(Utf16(row.utf8), row.utf16) << row.utf8.size();
    }
  }
}

// relaystart as a program.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/relaystart-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    report = dir / "report.txt";
  }
  void TearDown() override {
    // The stand-in may still be finishing its report.
    WaitForReport(std::chrono::milliseconds(600));
    fs::remove_all(dir);
  }
  void PlaceUpdater(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(RELAYSTART_UPDATER, folder / kUpdater, fs::copy_options::overwrite_existing);
  }
  // Runs program with the given argument 0 and arguments; its output and
  // status.
  int Run(const std::string& program, const std::vector<std::string>& args, const std::string& stdoutPath = "") {
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string env = "RELAYSTART_TEST_REPORT=" + report.string();
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string out = stdoutPath.empty() ? (dir / "stdout.txt").string() : stdoutPath;
    if (out != "closed") posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    else posix_spawn_file_actions_addclose(&actions, 1);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int e = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (e != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool WaitForReport(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(report) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(report);
  }
  std::vector<std::string> ReportLines(const std::string& prefix) {
    std::ifstream in(report);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, report;
};

TEST_F(Launcher, StartsTheUpdaterBesideArgumentZeroAndEndsFirst) {
  fs::path app = dir / "Cloud Apps";
  PlaceUpdater(app);
  std::string arg0 = (app / "relaystart.exe").string();
  std::vector<std::string> passed = {"plain", "with space", "tab\tx", R"(quote"d)", "trailing\\", ""};
  std::vector<std::string> argv = {arg0};
  argv.insert(argv.end(), passed.begin(), passed.end());
  // A descriptor of the caller that must not reach the updater.
  int extra = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(extra, 3);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(RELAYSTART_PROGRAM, argv), 0);
  ::close(extra);
  // The launcher ended while the updater still runs (it stays 300 ms).
  EXPECT_FALSE(fs::exists(report));
  ASSERT_TRUE(WaitForReport(std::chrono::seconds(5)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  std::vector<std::string> expected = {(app / kUpdater).string()};
  expected.insert(expected.end(), passed.begin(), passed.end());
  EXPECT_EQ(ReportLines("arg "), std::vector<std::string>({expected[0], "plain", "with space", "tab\tx",
                                                          R"(quote"d)", "trailing\\", ""}));
  // Standard input, output and error only (and the folder the stand-in
  // reads them from).
  std::vector<std::string> fds = ReportLines("fds ");
  ASSERT_EQ(fds.size(), 1u);
  std::istringstream list(fds[0]);
  int count = 0;
  for (std::string fd; list >> fd;) {
    ++count;
    EXPECT_TRUE(fd == "0" || fd == "1" || fd == "2" || count == 4) << fds[0];
  }
  EXPECT_LE(count, 4) << fds[0];
  EXPECT_EQ(Read("stdout.txt"), "exe: " + arg0 + "\nnew exe: " + expected[0] + "\nrunning: " +
                                    DescribeList(expected) + "\n");
}

TEST_F(Launcher, WithoutArgumentsTheUpdaterGetsItsPathAlone) {
  PlaceUpdater(dir);
  EXPECT_EQ(Run(RELAYSTART_PROGRAM, {(dir / "relaystart").string()}), 0);
  ASSERT_TRUE(WaitForReport(std::chrono::seconds(5)));
  EXPECT_EQ(ReportLines("arg "), std::vector<std::string>{(dir / kUpdater).string()});
}

TEST_F(Launcher, AnEmptyArgumentZeroAloneIsTheLaunchersOwnPath) {
  // The launcher copied beside the updater, started with one empty argument:
  // it takes its own program for argument zero.
  PlaceUpdater(dir);
  fs::copy_file(RELAYSTART_PROGRAM, dir / "relaystart");
  EXPECT_EQ(Run((dir / "relaystart").string(), {""}), 0);
  ASSERT_TRUE(WaitForReport(std::chrono::seconds(5)));
  EXPECT_EQ(ReportLines("arg "), std::vector<std::string>{(dir / kUpdater).string()});
}

// A folder whose name holds a double quote: the updater beside the launcher
// still starts, with its path and every argument whole.
TEST_F(Launcher, AQuoteInTheFolderNameKeepsPathAndArguments) {
  for (const char* folder : {"q\"uote", "q\"uote and space"}) {
    SCOPED_TRACE(folder);
    fs::path app = dir / folder;
    PlaceUpdater(app);
    fs::remove(report);
    EXPECT_EQ(Run(RELAYSTART_PROGRAM, {(app / "relaystart").string(), "a b", "c"}), 0);
    ASSERT_TRUE(WaitForReport(std::chrono::seconds(5)));
    EXPECT_EQ(ReportLines("arg "), std::vector<std::string>({(app / kUpdater).string(), "a b", "c"}));
  }
}

TEST_F(Launcher, MissingUpdaterEndsWith101AfterTheLines) {
  std::string arg0 = (dir / "relaystart").string();
  EXPECT_EQ(Run(RELAYSTART_PROGRAM, {arg0, "x"}), 101);
  std::string out = Read("stdout.txt");
  EXPECT_EQ(out, "exe: " + arg0 + "\nnew exe: " + (dir / kUpdater).string() + "\nrunning: [\"" +
                     (dir / kUpdater).string() + "\", \"x\"]\n");
  EXPECT_NE(Read("stderr.txt").find("failed to execute: "), std::string::npos);
  EXPECT_NE(Read("stderr.txt").find("os error 2"), std::string::npos);
}

TEST_F(Launcher, BareArgumentZeroMeansTheLaunchersOwnFolder) {
  // The launcher copied into a folder with the updater; another updater
  // on PATH and in the working folder must not be the one started.
  fs::path own = dir / "own";
  PlaceUpdater(own);
  fs::copy_file(RELAYSTART_PROGRAM, own / "relaystart");
  fs::path decoy = dir / "decoy";
  fs::create_directories(decoy);
  {
    std::ofstream s(decoy / kUpdater);
    s << "#!/bin/sh\necho decoy > \"$RELAYSTART_TEST_REPORT\"\n";
  }
  fs::permissions(decoy / kUpdater, fs::perms::owner_all);
  std::string path = std::string(getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", (decoy.string() + ":" + path).c_str(), 1);
  fs::path cwd = fs::current_path();
  fs::current_path(decoy);
  int status = Run((own / "relaystart").string(), {"relaystart"});
  fs::current_path(cwd);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(WaitForReport(std::chrono::seconds(5)));
  EXPECT_EQ(ReportLines("arg "), std::vector<std::string>{kUpdater});
  EXPECT_EQ(Read("stdout.txt").substr(0, 40), "exe: relaystart\nnew exe: " + kUpdater.substr(0, 15));
}

TEST_F(Launcher, InvalidUnicodeAndOutputFailures) {
  PlaceUpdater(dir);
  std::string arg0 = (dir / "relaystart").string();
  EXPECT_EQ(Run(RELAYSTART_PROGRAM, {arg0, "bad\xff"}), 101);
  EXPECT_EQ(Read("stdout.txt"), "");
  EXPECT_FALSE(WaitForReport(std::chrono::milliseconds(500)));
  // No standard output: the lines are dropped, the updater starts.
  EXPECT_EQ(Run(RELAYSTART_PROGRAM, {arg0}, "closed"), 0);
  ASSERT_TRUE(WaitForReport(std::chrono::seconds(5)));
  fs::remove(report);
  // A standard output that refuses the write: 101.
  EXPECT_EQ(Run(RELAYSTART_PROGRAM, {arg0}, "/dev/full"), 101);
}

}  // namespace
