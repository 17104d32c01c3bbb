// The cloud client against the desktop application's stand-in served on a
// thread of the test: the connection state in every way the application
// can behave, the wire format (checked with jsonschema), the communicator's
// operations, the three ways of finding the application's program, and
// cloudclient.so's commands, menu list and module entry through the host.
#include <algorithm>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "CloudMenus.h"
#include "ICloudMenuSupport.h"
#include "IYCSCommunicator.h"
#include "ModuleTestHost.h"
#include "Preparation.h"
#include "Skyport.h"
#include "Win32Foreground.h"
#include "Win32Pipe.h"
#include "Win32Text.h"
#include "YCSCommunicator.h"
#include "ydhost/Document.h"
#include "ydhost/Choosers.h"
#include "ydhost/Cloud.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

namespace fs = std::filesystem;
using namespace YCSClientModule;
using Clock = std::chrono::steady_clock;

// Module strings of the test program are the plug-in's.
const char* GetPluginResourceFolder() { return "cloudclient"; }

namespace {

// The cap, in milliseconds, that the fixture puts on each pipe wait. Timing checks derive from it:
// at least 150 - 5 = 145 for a full wait, and less than 4 * 150 = 600 for one refresh.
constexpr int kWaitMs = 150;

// Gives each test a pipe folder of its own and, through Serve, an application to talk to. The
// client itself is the process-wide gPreparation, made by the first call that needs it; a test
// therefore calls Serve before that call when the first getProcessInfo is to be answered.
class CloudClient : public ModuleTestHost {
 protected:
  CloudClient() : ModuleTestHost("cloudtest", "cloudclient.so") {}
  void BeforeAttach() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/cloudclient-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    pipeDir = pattern;
    // A pipe folder that other users can enter is not used by the pipe layer, so the rights are
    // set to the owner's alone.
    fs::permissions(pipeDir, fs::perms::owner_all, fs::perm_options::replace);
    setenv("YDWIN32_PIPE_DIR", pipeDir.c_str(), 1);
    setenv("YDWIN32_PIPE_WAIT_MS", std::to_string(kWaitMs).c_str(), 1);
    ydwin32::ClearForegroundCalls();
  }
  void TearDown() override {
    // The instance outlives a test body. Freed here, it cannot carry its time-out count or sign-in
    // state into the next test. It goes before the server, which is null in tests that never
    // called Serve.
    ReleasePreparation();
    if (server) server->Stop();
    server.reset();
    ModuleTestHost::TearDown();
  }
  void AfterUnload() override {
    fs::remove_all(pipeDir);
    unsetenv("YDWIN32_PIPE_WAIT_MS");
  }
  // Each call makes a new server with an empty request list, so counts start again at 0. A test
  // that serves twice stops the former server first, because both answer on the same pipe. The
  // client needs no restart for this: it opens a new connection for each request.
  void Serve(const std::string& scriptText) {
    skyport::Script script;
    std::string error;
    ASSERT_TRUE(skyport::ParseScript(scriptText, script, error)) << error;
    server = std::make_unique<skyport::Server>(script);
    ASSERT_TRUE(server->Start());
  }
  // The server records a request once it has read it: a notification the
  // client has just written may still be on its way.
  void WaitForRequests(size_t count) {
    // Gives up after two seconds without failing the test, so callers check the count or the
    // methods themselves. Without a server it returns at once.
    auto end = Clock::now() + std::chrono::seconds(2);
    while (server && server->Requests().size() < count && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Methods in the order the server read them, the construction's own getProcessInfo included. A
  // request without a method shows as an empty text instead of being skipped.
  std::vector<std::string> Methods() {
    std::vector<std::string> out;
    if (!server) return out;
    for (const std::string& r : server->Requests()) {
      Json::Value v;
      Json::Reader().parse(r, v);
      out.push_back(v["method"].asString());
    }
    return out;
  }
  size_t AlertCount() { return ydhost::UIModel::Of(*host).Alerts().size(); }

  std::string pipeDir;
  std::unique_ptr<skyport::Server> server;
};

// Every wait the client makes asks for 2000 ms; the fixture's pipe stand-in
// caps them (YDWIN32_PIPE_WAIT_MS), whatever else the environment holds.
TEST_F(CloudClient, EveryWaitAsksForTwoSeconds) {
  // Set to show that a variable of this name does not shorten the wait the client asks for.
  setenv("YD_CLOUD_TEST_WAIT_MS", "1", 1);
  Serve("mode silent\n");
  CPreparation& p = Preparation();
  // The value recorded is what was asked for, not the 150 ms actually waited. In silent mode the
  // write succeeds, so the read is the last wait.
  EXPECT_EQ(ydwin32::LastPipeWaitAsked(), 2000u);  // the read's
  EXPECT_FALSE(p.IsResponding());
  unsetenv("YD_CLOUD_TEST_WAIT_MS");
  server->Stop();
  Serve("mode busy\n");
  p.Refresh();
  EXPECT_EQ(ydwin32::LastPipeWaitAsked(), 2000u);  // the busy pipe's
}

// An absent application differs from a silent one: nothing timed out, so the client still counts
// as responding, the count is 0 and no alert appears. Operations that need the application answer
// 1 before they touch their outputs, while GetStorages answers 0 with its fallback values.
TEST_F(CloudClient, NoApplicationRunning) {
  CPreparation& p = Preparation();
  EXPECT_FALSE(p.IsRunning());
  EXPECT_FALSE(p.IsLoggedIn());
  EXPECT_TRUE(p.IsResponding());
  EXPECT_EQ(p.GetNotRespondingCount(), 0);
  EXPECT_EQ(AlertCount(), 0u);
  // Notifications go nowhere, silently.
  p.SendNotification(Json::Value(), TXString("showHelp"));
  CYCSCommunicator c;
  // Starts with a text so that the check below proves it was overwritten and not merely left
  // empty.
  TXString s3("old"), dropbox;
  EXPECT_EQ(c.GetStorages(s3, dropbox), 0);
  EXPECT_EQ(s3, TXString(""));
  EXPECT_TRUE(dropbox.Equal(TXString("noIntegration")));
  TXStringArray rel, bad;
  TXStringArray paths;
  paths.Append(TXString("a"));
  EXPECT_EQ(c.GetRelativePaths(paths, TXString("s3"), rel, bad), 1);
  EXPECT_EQ(rel.GetSize(), 0u);
  EXPECT_EQ(c.ShowLoginDialog(), 1);
  EXPECT_EQ(c.IntegrateDropbox(), 1);
}

// Two requests are expected, one from the construction and one from Refresh; the getters in
// between answer from stored state. The foreground calls appear once, because the second reply
// brings the same process id, 4242.
TEST_F(CloudClient, SignedInWithAProcessId) {
  Serve("logged-in true\npid 4242\n");
  CPreparation& p = Preparation();
  EXPECT_TRUE(p.IsRunning());
  EXPECT_TRUE(p.IsResponding());
  EXPECT_TRUE(p.IsLoggedIn());
  std::vector<std::string> once = {"LockSetForegroundWindow 2", "SystemParametersInfoW 8193 0 3",
                                   "AllowSetForegroundWindow 4242"};
  EXPECT_EQ(ydwin32::ForegroundCalls(), once);
  p.Refresh();
  EXPECT_EQ(ydwin32::ForegroundCalls(), once);
  EXPECT_EQ(Methods(), (std::vector<std::string>{"getProcessInfo", "getProcessInfo"}));
  EXPECT_EQ(p.GetLastPid(), 4242);
}

// An id of 0, a negative one, a missing one and one sent as text all lead to no foreground call.
// The application still counts as running, since each reply is a readable object.
TEST_F(CloudClient, ProcessIdsThatAreNotAllowedForeground) {
  for (const char* reply : {R"({"result":{"is_logged_in":true,"process_id":0}})",
                            R"({"result":{"is_logged_in":true,"process_id":-7}})",
                            R"({"result":{"is_logged_in":true}})", R"({"result":{"process_id":"4242"}})"}) {
    SCOPED_TRACE(reply);
    Serve(std::string("reply getProcessInfo ") + reply + "\n");
    ydwin32::ClearForegroundCalls();
    // Freed after the new server is up, so that the next Preparation() constructs again and its
    // first request meets this reply.
    ReleasePreparation();
    EXPECT_TRUE(Preparation().IsRunning());
    EXPECT_TRUE(ydwin32::ForegroundCalls().empty());
    server->Stop();
  }
}

// Construction takes the first time-out without an alert and leaves the count at 0. Each of the
// three refreshes that follow adds one alert and one to the count, which brings both to 3.
TEST_F(CloudClient, SilentApplicationTimesOutAndIsAlerted) {
  Serve("mode silent\n");
  auto start = Clock::now();
  CPreparation& p = Preparation();
  // The write goes through; the read waits its full time.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kWaitMs - 5));
  EXPECT_FALSE(p.IsResponding());
  EXPECT_FALSE(p.IsRunning());
  EXPECT_EQ(AlertCount(), 0u);  // none during construction
  EXPECT_EQ(p.GetNotRespondingCount(), 0);
  for (int i = 1; i <= 3; ++i) {
    auto t = Clock::now();
    p.Refresh();
    auto took = Clock::now() - t;
    EXPECT_GE(took, std::chrono::milliseconds(kWaitMs - 5));
    EXPECT_LT(took, std::chrono::milliseconds(kWaitMs * 4));
    EXPECT_EQ(AlertCount(), size_t(i));
    EXPECT_EQ(p.GetNotRespondingCount(), i);
  }
  const auto& alert = ydhost::UIModel::Of(*host).Alerts().back();
  EXPECT_EQ(ydhost::ToUtf8(alert.texts[0]), "The cloud services application is not responding.");
  EXPECT_EQ(alert.flag, 1);
  // Three time-outs: Invalidate answers without asking.
  p.Invalidate();
  // Taken just before the question, so the comparison shows that IsRunning sent nothing once the
  // count had reached 3.
  size_t before = server->Requests().size();
  EXPECT_FALSE(p.IsRunning());
  EXPECT_EQ(server->Requests().size(), before);
  // Prepare resets the counter and refreshes once more.
  p.Prepare();
  EXPECT_EQ(p.GetNotRespondingCount(), 1);
  EXPECT_EQ(server->Requests().size(), before + 1);
  EXPECT_EQ(AlertCount(), 4u);
}

// Here the client waits for a free pipe and never gets to write. It looks the same as a silent
// application from outside, but the server's request list stays empty.
TEST_F(CloudClient, BusyPipeIsATimeOut) {
  Serve("mode busy\n");
  auto start = Clock::now();
  CPreparation& p = Preparation();
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kWaitMs - 5));
  EXPECT_FALSE(p.IsResponding());
  EXPECT_FALSE(p.IsRunning());
  EXPECT_TRUE(server->Requests().empty());
}

TEST_F(CloudClient, RepliesThatAreNoJsonOrTooLong) {
  struct Case {
    const char* script;
    bool running, loggedIn;
  };
  // A reply that is no JSON from its start is null: not running. A reply
  // that breaks off, or is cut at the read limit, is what was read before
  // the break: the application runs, signed in when that member came whole.
  for (const Case& c : {Case{"reply getProcessInfo garbage\n", false, false},
                        Case{"mode bad-json\n", true, false},
                        Case{"mode over-long\nlogged-in true\n", true, true},
                        Case{"mode close\n", false, false}}) {
    SCOPED_TRACE(c.script);
    Serve(c.script);
    // A new instance for each case; otherwise the state learned from the former script would still
    // be there.
    ReleasePreparation();
    CPreparation& p = Preparation();
    EXPECT_EQ(p.IsRunning(), c.running);
    EXPECT_EQ(p.IsLoggedIn(), c.loggedIn);
    // A server that closes at once either took the request (no reply: a
    // null reply) or was gone before it (the write fails: a time-out).
    if (std::string(c.script) != "mode close\n") EXPECT_TRUE(p.IsResponding());
    server->Stop();
  }
}

// A reply nested 250, 1,001 or 100,000 deep (cut at the read limit) stops
// being read where it passes the bound, and one that breaks off stops
// there: what the reader built before, the "signed in" member and the
// process id, is the application's reply, and nothing is thrown out of the
// client. Within the bound the same reply is read whole.
TEST_F(CloudClient, RepliesThatBreakOffKeepWhatWasReadBefore) {
  // The sign-in and the process id stand before "x", so they have been read by the time the
  // nesting passes the bound. With the members the other way round these cases would test
  // something else.
  const std::string head = "reply getProcessInfo {\"result\":{\"is_logged_in\":true,\"process_id\":7,\"x\":";
  std::vector<std::string> scripts;
  // 20 lies within the bound and is read whole. 100,000 opening brackets alone exceed the 51,198
  // bytes of one read, so that reply is cut before a single bracket closes.
  for (size_t depth : {20u, 250u, 1001u, 100000u})
    scripts.push_back(head + std::string(depth, '[') + std::string(depth, ']') + ",\"y\":1}}\n");
  scripts.push_back(head + "[1, 2\n");  // broken off
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script.substr(0, 90));
    Serve(script);
    ReleasePreparation();
    CPreparation& p = Preparation();
    EXPECT_TRUE(p.IsRunning());
    EXPECT_TRUE(p.IsLoggedIn());
    EXPECT_EQ(p.GetLastPid(), 7);
    EXPECT_TRUE(p.IsResponding());
    server->Stop();
  }
}

// Calls the three pipe steps directly, since SendRequest would hand back parsed JSON and hide the
// length. The reply must measure exactly 51,198 bytes, two less than the buffer. The handle count
// of 0 at the end also covers the request the construction made.
TEST_F(CloudClient, OverLongReplyIsCutAtTheReadLimit) {
  Serve("mode over-long\n");
  CPreparation& p = Preparation();
  Json::Value request;
  p.FillEnvelope(request, TXString("getStorages"));
  PipeOpenResult open;
  HANDLE pipe = p.OpenPipe(open);
  ASSERT_TRUE(open.opened);
  Json::FastWriter w;
  std::string text = w.write(request);
  ASSERT_TRUE(p.WriteMessage(pipe, text.c_str(), kWaitMs));
  TXString reply = p.ReadMessage(pipe, kWaitMs);
  CloseHandle(pipe);
  EXPECT_EQ(reply.GetStdString().size(), size_t(kReplyLimit));
  EXPECT_EQ(ydwin32::OpenPipeHandles(), 0);
}

// Six requests are expected: getProcessInfo from the construction, then publishFiles,
// synchronizeFiles, generatePanorama, startGenericJob and getSyncStatus at indexes 1 to 5. The
// checks below rely on that order.
TEST_F(CloudClient, RequestsOnTheWire) {
  Serve("logged-in true\n");
  CYCSCommunicator c;
  TXStringArray files;
  files.Append(TXString("C:\\Projects\\a.ydx"));
  // The backslashes above and the quotes here have to be escaped on the wire; the script that
  // checks the file would stumble over them otherwise.
  files.Append(TXString("b \"quoted\".ydx"));
  c.PublishFiles(TXString("p.ydx"), TXString("out"), TXString("p.json"), TXString("s3"), true, TXString("cur"),
                 TXString("log"));
  c.SynchronizeFiles(files);
  c.GeneratePanorama(TXString("x.ydx"), TXString("r.png"), TXString("s3"), 2, -1, 4096, false);
  c.StartGenericJob(TXString("op"), TXString("src"), TXString("refs"), TXString("res"), TXString("s3"),
                    TXString("{}"), TXString("ws"), true);
  TXStringArray statuses;
  c.GetSyncStatus(files, TXStringArray(), statuses);
  WaitForRequests(6);
  std::vector<std::string> requests = server->Requests();
  ASSERT_EQ(requests.size(), 6u);
  fs::path file = pipeDir + "/requests.bin";
  {
    // The inner block closes the file before the checker reads it. A zero byte ends each request,
    // as the texts themselves contain line ends.
    std::ofstream out(file, std::ios::binary);
    for (const std::string& r : requests) out << r << '\0';
  }
  EXPECT_EQ(std::system(("/usr/bin/python3 " + std::string(CLOUD_CHECK_REQUESTS) + " " + file.string()).c_str()), 0);
  // Members and their order as the application reads them.
  EXPECT_EQ(requests[1].substr(0, 7), "{\"id\":\"");
  // JSON objects are written with their keys in sorted order, which is why currentFile comes first
  // although PublishFiles sets it sixth.
  size_t params = requests[1].find("\"params\":{\"currentFile\":\"cur\",\"deleteTaskFiles\":true,");
  EXPECT_NE(params, std::string::npos) << requests[1];
  EXPECT_LT(requests[1].find("\"method\":\"publishFiles\""), params);
  EXPECT_NE(requests[3].find("\"renderMode\":2,\"renderStyle\":-1,\"resolutionWidth\":4096"), std::string::npos);
  EXPECT_NE(requests[1].find("\"yd_version\":\"Yardlow 2025 25.0.0\"}\n"), std::string::npos) << requests[1];
  Json::Value a, b;
  Json::Reader().parse(requests[0], a);
  Json::Reader().parse(requests[1], b);
  // The id is made anew for each message, notifications included, and has 36 characters.
  EXPECT_NE(a["id"].asString(), b["id"].asString());
  EXPECT_EQ(a["id"].asString().size(), 36u);
  EXPECT_FALSE(a.isMember("params"));
}

// "a" is not sent, being equal to "A" but for case, yet it gets its own answer because the reply
// is searched with the caller's spelling. "B" has no relative path, so rel holds an empty text in
// its place and bad holds the path.
TEST_F(CloudClient, RelativePathsAndInvalidOnes) {
  Serve(R"(reply getRelativePaths {"result":{"relative_paths":{"A":"rel/A","a":"rel/a"},"invalid_paths":{"B":"Invalid characters"}}})"
        "\n");
  CYCSCommunicator c;
  TXStringArray in, rel, bad;
  in.Append(TXString("A"));
  in.Append(TXString("a"));
  in.Append(TXString("B"));
  EXPECT_EQ(c.GetRelativePaths(in, TXString("s3"), rel, bad), 15);
  ASSERT_EQ(rel.GetSize(), 3u);
  ASSERT_EQ(bad.GetSize(), 3u);
  EXPECT_TRUE(rel[0].Equal(TXString("rel/A")));
  EXPECT_TRUE(rel[1].Equal(TXString("rel/a")));
  EXPECT_TRUE(rel[2].Equal(TXString("")));
  EXPECT_TRUE(bad[0].IsEmpty() && bad[1].IsEmpty());
  EXPECT_TRUE(bad[2].Equal(TXString("B")));
  Json::Value sent;
  Json::Reader().parse(server->Requests().back(), sent);
  EXPECT_EQ(Json::FastWriter().write(sent["params"]["localPaths"]), "[\"A\",\"B\"]\n");
  // The reason only counts on the last entry.
  TXStringArray rel2, bad2, in2;
  // The same invalid path, now followed by a valid one, changes the answer from 15 to 0.
  in2.Append(TXString("B"));
  in2.Append(TXString("A"));
  EXPECT_EQ(c.GetRelativePaths(in2, TXString("s3"), rel2, bad2), 0);
}

// Covers each branch of GetShareableLink: a link, the three named errors, an unknown error, an
// empty result, no result at all, and an error that is a number. The client instance stays the
// same throughout; each case reaches its own server because the connection is opened per request.
TEST_F(CloudClient, ShareableLinkAnswers) {
  struct Case {
    const char* reply;
    int32_t code;
    const char* link;
  };
  for (const Case& k : {Case{R"({"result":{"link":"https://share/x"}})", 0, "https://share/x"},
                        Case{R"({"result":{"error":"PENDING"}})", 2, ""},
                        Case{R"({"result":{"error":"NOTFOUND"}})", 2, ""},
                        Case{R"({"result":{"error":"BADPATH"}})", 51, ""},
                        Case{R"({"result":{"error":"ELSE"}})", 1, ""}, Case{R"({"result":{}})", 1, ""},
                        Case{R"({"other":1})", 1, ""}, Case{R"({"result":{"error":7}})", 1, ""}}) {
    SCOPED_TRACE(k.reply);
    Serve(std::string("reply getShareableLink ") + k.reply + "\n");
    CYCSCommunicator c;
    TXString link;
    EXPECT_EQ(c.GetShareableLink(TXString("C:\\a.ydx"), TXString("s3"), link), k.code);
    EXPECT_EQ(link.GetStdString(), k.link);
    server->Stop();
  }
}

// Members of the wrong kind must read as missing and not throw. running starts as true and type as
// "x", so the checks prove that the fallback values were really written.
TEST_F(CloudClient, RepliesOfOtherKindsReadAsMissing) {
  Serve("reply getStorages {\"result\":{\"s3\":5,\"dropbox\":[1]}}\n"
        "reply isDropboxRunning {\"result\":\"yes\"}\n"
        "reply getDropboxAccessType {\"result\":{\"a\":1}}\n"
        "reply getSyncStatus {\"result\":[\"synced\",3,\"pending\"]}\n");
  CYCSCommunicator c;
  TXString s3, dropbox, type("x");
  bool running = true;
  EXPECT_EQ(c.GetStorages(s3, dropbox), 0);
  EXPECT_TRUE(s3.IsEmpty());
  EXPECT_TRUE(dropbox.Equal(TXString("noIntegration")));
  EXPECT_EQ(c.IsDropboxRunning(running), 0);
  EXPECT_FALSE(running);
  EXPECT_EQ(c.GetDropboxAccessType(type), 0);
  EXPECT_TRUE(type.IsEmpty());
  TXStringArray files, statuses;
  files.Append(TXString("f"));
  EXPECT_EQ(c.GetSyncStatus(files, TXStringArray(), statuses), 0);
  // The number in the middle becomes an empty status and is not dropped, so "pending" stays third.
  ASSERT_EQ(statuses.GetSize(), 3u) << server->Requests().back();
  EXPECT_TRUE(statuses[0].Equal(TXString("synced")) && statuses[1].IsEmpty() && statuses[2].Equal(TXString("pending")));
}

// The empty entry of files is left out and the empty refs list is written as []. No server is
// started here, so the pipe folder holds nothing but what the call writes, and the count of 1 at
// the end also covers the call with the empty path.
TEST_F(CloudClient, JsonFileOfFiles) {
  CYCSCommunicator c;
  TXStringArray files, refs, missing;
  files.Append(TXString("a"));
  files.Append(TXString(""));
  missing.Append(TXString("m"));
  EXPECT_EQ(c.CreateJSONFile(files, refs, missing, TXString("")), 0);
  fs::path out = pipeDir + "/list.json";
  EXPECT_EQ(c.CreateJSONFile(files, refs, missing, TXString(out.string())), 0);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "{\n\t\"files\" : [ \"a\" ],\n\t\"refFile\" : [],\n\t\"refMissingFile\" : [ \"m\" ]\n}\n");
  // Nothing but the file itself was written.
  EXPECT_EQ(std::distance(fs::directory_iterator(pipeDir), fs::directory_iterator()), 1);
}

// Walks through the three answers: 1 while the host account stays signed out, 0 when both sides
// are signed in, and 3 when the host is signed in but the application is not. In the last case the
// application runs, so nothing is launched.
TEST_F(CloudClient, EnsureLoggedIn) {
  ydhost::SetCloudAccount(*host, false, false);
  CYCSCommunicator c;
  EXPECT_EQ(c.EnsureLoggedIn(), 1);
  EXPECT_EQ(gPreparation, nullptr);  // no pipe request was sent
  ydhost::SetCloudAccount(*host, true, true);
  Serve("logged-in true\n");
  EXPECT_EQ(c.EnsureLoggedIn(), 0);
  server->Stop();
  Serve("logged-in false\n");
  EXPECT_EQ(c.EnsureLoggedIn(), 3);
}

// The count of starts adds up over the whole test. It reaches 1 with no application, stays there
// while one answers, and stays there again when the application is gone but the host account is
// signed out.
TEST_F(CloudClient, PrepareStartsTheApplicationWhenItDoesNotRun) {
  CPreparation& p = Preparation();
  p.Prepare();
  EXPECT_EQ(ydhost::CloudAccountCalls(*host, "start"), 1);
  Serve("logged-in true\n");
  p.Invalidate();
  p.Prepare();
  EXPECT_EQ(ydhost::CloudAccountCalls(*host, "start"), 1);
  ydhost::SetCloudAccount(*host, false, false);
  server->Stop();
  p.Invalidate();
  p.Prepare();
  EXPECT_EQ(ydhost::CloudAccountCalls(*host, "start"), 1);
}

// LaunchSkyport answers 0 each time, so the list of launched programs is what tells the cases
// apart. Each stage deletes the program of the one before, which makes the earlier ways fail and
// the next one run.
TEST_F(CloudClient, FindsTheProgramThreeWays) {
  fs::path install = ydhost::StandardFolder(*host, 1, false, u"Yardlow Cloud Services");
  fs::create_directories(install);
  auto makeProgram = [](const fs::path& p) {
    std::ofstream(p) << "#!/bin/sh\nexit 0\n";
    fs::permissions(p, fs::perms::owner_all);
  };
  // 1. The install folder: case ignored, the saved setting not read.
  fs::path first = install / "yardlow cloud services desktop.EXE";
  // Stands beside the program to show that the search passes over files with another name.
  makeProgram(install / "readme.txt");
  makeProgram(first);
  // A path that leads nowhere: had the setting been preferred to the folder, the expected program
  // would not have been started.
  ydhost::SetSavedSetting(u"YardlowCloudServices", u"SkyportApplicationPath", u"/nonexistent");
  CYCSCommunicator c;
  EXPECT_EQ(c.LaunchSkyport(), 0);
  ASSERT_EQ(ydhost::LaunchedPrograms(*host).size(), 1u);
  EXPECT_EQ(ydhost::LaunchedPrograms(*host)[0], first.generic_string());
  // 2. The saved path.
  fs::remove(first);
  fs::path saved = ydhost::StandardFolder(*host, 1, false, u"") / "skyport-saved.exe";
  makeProgram(saved);
  ydhost::SetSavedSetting(u"YardlowCloudServices", u"SkyportApplicationPath", ydhost::FromUtf8(saved.string()));
  EXPECT_EQ(c.LaunchSkyport(), 0);
  ASSERT_EQ(ydhost::LaunchedPrograms(*host).size(), 2u);
  EXPECT_EQ(ydhost::LaunchedPrograms(*host)[1], saved.generic_string());
  EXPECT_TRUE(ydhost::ChooserRuns(*host).empty());
  // 3. The user chooses it; the choice is saved.
  fs::remove(saved);
  fs::path chosen = ydhost::StandardFolder(*host, 1, false, u"") / "chosen.exe";
  makeProgram(chosen);
  ydhost::ChooserAnswer answer;
  answer.confirmed = true;
  answer.chosen.push_back(chosen);
  ydhost::QueueChooserAnswer(*host, answer);
  EXPECT_EQ(c.LaunchSkyport(), 0);
  ASSERT_EQ(ydhost::LaunchedPrograms(*host).size(), 3u);
  EXPECT_EQ(ydhost::LaunchedPrograms(*host)[2], chosen.generic_string());
  ASSERT_EQ(ydhost::ChooserRuns(*host).size(), 1u);
  const auto& run = ydhost::ChooserRuns(*host)[0];
  EXPECT_EQ(run.filters.size(), 1u);
  EXPECT_EQ(run.filters[0].first, u"exe");
  // The one filter is selected, by the host's count from 1.
  EXPECT_NE(std::find(run.setUp.begin(), run.setUp.end(), "select filter 1"), run.setUp.end());
  std::u16string stored;
  ASSERT_TRUE(ydhost::GetSavedSetting(u"YardlowCloudServices", u"SkyportApplicationPath", stored));
  EXPECT_EQ(ydhost::ToUtf8(stored), chosen.string());
  // Cancelled: nothing started.
  fs::remove(chosen);
  // An answer that is not confirmed. The setting still names the file just removed, so the saved
  // path fails and the dialog is reached.
  ydhost::QueueChooserAnswer(*host, ydhost::ChooserAnswer{});
  EXPECT_EQ(c.LaunchSkyport(), 0);
  EXPECT_EQ(ydhost::LaunchedPrograms(*host).size(), 3u);
}

// A confirmed choice of one file is stored as the identifier then holds it,
// even when the chooser could not hand the file back: here nothing was found
// before, so an empty path is stored and nothing can be started.
TEST_F(CloudClient, AChoiceNotHandedBackIsStoredAsItStands) {
  std::u16string stored;
  // The test depends on this: with a usable saved path the dialog would not run, and the file
  // object would not be empty when its path is stored.
  ASSERT_FALSE(ydhost::GetSavedSetting(u"YardlowCloudServices", u"SkyportApplicationPath", stored));
  fs::path chosen = ydhost::StandardFolder(*host, 1, false, u"") / "chosen.exe";
  fs::create_directories(chosen.parent_path());
  std::ofstream(chosen) << "#!/bin/sh\nexit 0\n";
  fs::permissions(chosen, fs::perms::owner_all);
  ydhost::ChooserAnswer answer;
  answer.confirmed = true;
  answer.chosen.push_back(chosen);
  // The selected count is still 1, so LaunchSkyport goes on, but GetSelectedFile leaves the file
  // object as it was.
  answer.handBackFails = true;
  ydhost::QueueChooserAnswer(*host, answer);
  CYCSCommunicator c;
  EXPECT_EQ(c.LaunchSkyport(), 0);
  ASSERT_EQ(ydhost::ChooserRuns(*host).size(), 1u);
  ASSERT_TRUE(ydhost::GetSavedSetting(u"YardlowCloudServices", u"SkyportApplicationPath", stored));
  EXPECT_TRUE(stored.empty());
  EXPECT_TRUE(ydhost::LaunchedPrograms(*host).empty());
}

// The program exists and can be executed; its place, outside the host's folders, is the one thing
// against it. The cancelled answer is queued in case the search goes on to the dialog.
TEST_F(CloudClient, HostStartsOnlyProgramsInsideItsFolders) {
  fs::path outside = pipeDir + "/outside.exe";
  std::ofstream(outside) << "#!/bin/sh\nexit 0\n";
  fs::permissions(outside, fs::perms::owner_all);
  ydhost::SetSavedSetting(u"YardlowCloudServices", u"SkyportApplicationPath", ydhost::FromUtf8(outside.string()));
  ydhost::QueueChooserAnswer(*host, ydhost::ChooserAnswer{});
  CYCSCommunicator c;
  EXPECT_EQ(c.LaunchSkyport(), 0);
  EXPECT_TRUE(ydhost::LaunchedPrograms(*host).empty());
}

// The file the host checks is the file it starts: a path through a link is
// started by its resolved path, so a link turned elsewhere after the check
// cannot start another program. The program tells which path it was given.
TEST_F(CloudClient, HostStartsTheVeryFileItChecked) {
  const fs::path folder = ydhost::StandardFolder(*host, 1, false, u"");
  fs::create_directories(folder / "v2");
  const fs::path said = folder / "started-as.txt";
  const fs::path program = folder / "v2" / "skyport.exe";
  // The program writes the path it was started by to a temporary name and then renames it, so the
  // loop below cannot find a half-written file.
  std::ofstream(program) << "#!/bin/sh\nprintf %s \"$0\" > '" << said.string() << ".tmp' && mv '"
                         << said.string() << ".tmp' '" << said.string() << "'\n";
  fs::permissions(program, fs::perms::owner_all);
  fs::create_directory_symlink(folder / "v2", folder / "current");
  const fs::path given = folder / "current" / "skyport.exe";
  ydhost::SetSavedSetting(u"YardlowCloudServices", u"SkyportApplicationPath", ydhost::FromUtf8(given.string()));
  ydhost::QueueChooserAnswer(*host, ydhost::ChooserAnswer{});
  CYCSCommunicator c;
  EXPECT_EQ(c.LaunchSkyport(), 0);
  ASSERT_EQ(ydhost::LaunchedPrograms(*host).size(), 1u);
  // The program runs on its own after the launch, so its file is awaited for up to 200 * 25 ms, or
  // five seconds.
  for (int i = 0; i < 200 && !fs::exists(said); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  std::ifstream in(said);
  std::string startedAs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(startedAs, fs::canonical(program).string());
}

TEST_F(CloudClient, PipePeersOfAnotherUserAndUnsafeFoldersAreRefused) {
  // A pipe folder open to others is not used.
  fs::permissions(pipeDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                  fs::perm_options::replace);
  EXPECT_TRUE(ydwin32::PipeSocketPath(u"\\\\.\\pipe\\YCS").empty());
  fs::permissions(pipeDir, fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_FALSE(ydwin32::PipeSocketPath(u"\\\\.\\pipe\\YCS").empty());
  // Names that could leave the pipe folder, an empty name and texts without the pipe prefix all
  // give no socket path.
  for (const char16_t* bad : {u"\\\\.\\pipe\\..", u"\\\\.\\pipe\\a/b", u"\\\\.\\pipe\\", u"C:\\file", u"YCS"})
    EXPECT_TRUE(ydwin32::PipeSocketPath(bad).empty());
  // Changing to another user needs root, so this half is skipped for an ordinary user.
  if (::getuid() == 0) {
    // A server that listens as another user: its connection is refused
    // before anything is written to it.
    std::string path = ydwin32::PipeSocketPath(u"\\\\.\\pipe\\YCS");
    // Carries one byte from the child once it listens; without that signal the parent might
    // connect too early and fail for another reason.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = fork();
    // The child leaves through _exit on each path, so it does not run the test program's own exit
    // steps. Its codes tell how far it came: 3 for bind, 4 for the change of user or listen, 5 for
    // no connection, 1 if data arrived and 0 if none did.
    if (child == 0) {
      int s = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::memcpy(addr.sun_path, path.c_str(), path.size());
      // The socket has to be bound while still root, because the folder admits its owner alone.
      // The group is changed before the user, as the right to do so is lost afterwards.
      if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) _exit(3);
      ::chmod(path.c_str(), 0777);
      // The credentials the client sees are those of listen().
      if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::listen(s, 4) != 0) _exit(4);
      (void)!::write(ready[1], "r", 1);
      pollfd p{s, POLLIN, 0};
      if (::poll(&p, 1, 3000) <= 0) _exit(5);
      int c = ::accept(s, nullptr, nullptr);
      char buf[64];
      pollfd q{c, POLLIN, 0};
      // After the connection the child gives the client half a second to write, so code 0 means
      // the client really sent nothing.
      bool got = ::poll(&q, 1, 500) > 0 && ::recv(c, buf, sizeof(buf), 0) > 0;
      _exit(got ? 1 : 0);
    }
    char r = 0;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    HANDLE h = CreateFileW(u"\\\\.\\pipe\\YCS", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    int status = 0;
    // The refusal seen by the parent is half of the proof; the child's exit code supplies the
    // other half.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::unlink(path.c_str());
  }
}

// cloudclient.so through the host.
class CloudPlugin : public CloudClient {
 protected:
  void SetUp() override {
    // The base comes first: it prepares the pipe folder and the host that the plug-in is loaded
    // into.
    CloudClient::SetUp();
    LoadPlugin();
  }
  // The scope makes the query run as the host and ends with this function. The pointer returned
  // carries a reference, which the caller releases.
  Yardlow::Cloud::ICloudMenuSupport* MenuList() {
    ydhost::ModuleScope asHost(*host, nullptr);
    void* out = nullptr;
    if (host->Query(Yardlow::Cloud::IID_ICloudMenuSupport, &out) != 0) return nullptr;
    return static_cast<Yardlow::Cloud::ICloudMenuSupport*>(out);
  }
};

// Index 11 is the last valid one. Index 12 answers 15 and must leave the caller's id as it was,
// which is why untouched starts with a known value.
TEST_F(CloudPlugin, MenuListHoldsTwelveEntries) {
  auto* list = MenuList();
  ASSERT_NE(list, nullptr);
  int32_t count = 0;
  EXPECT_EQ(list->GetCount(count), 0);
  EXPECT_EQ(count, 12);
  std::vector<YDIID> order = CloudMenuOrder();
  for (uint32_t i = 0; i < 12; ++i) {
    YDIID id{};
    EXPECT_EQ(list->GetItem(i, id), 0);
    EXPECT_EQ(id, order[i]) << i;
  }
  const YDIID separator = YDIID::FromString("{C75D0DB1-7CCA-49F2-A9C6-492C2ACF7675}");
  EXPECT_EQ(order[0], separator);
  EXPECT_EQ(order[3], separator);
  EXPECT_EQ(order[8], separator);
  EXPECT_EQ(order[4], YDIID::FromString("{789FA441-FBB9-4EB0-BC8E-DD7BF3DC45A6}"));
  YDIID untouched = separator;
  EXPECT_EQ(list->GetItem(12, untouched), 15);
  EXPECT_EQ(untouched, separator);
  list->Release();
}

// Publishing depends on an open document, the status command does not. The separator runs without
// sending anything, and so do the state questions, so the client is constructed by YCSStatus and
// its getProcessInfo comes first. YCSPublish goes to the host account and adds no request to the
// list.
TEST_F(CloudPlugin, CommandsRunAndPublishNeedsADocument) {
  Serve("logged-in true\n");
  Session("menu-state YCSPublish");
  Session("document-open no");
  Session("menu-state YCSPublish");
  Session("menu-state YCSStatus");
  Session("document-open yes");
  EXPECT_EQ(sessionOutput, "menu YCSPublish is enabled\nmenu YCSPublish is disabled\nmenu YCSStatus is enabled\n");
  Session("menu YCSSeparator");
  EXPECT_TRUE(server->Requests().empty());
  Session("menu YCSStatus");
  Session("menu YCSTour");
  Session("menu YCSPublish");
  WaitForRequests(3);
  EXPECT_EQ(Methods(), (std::vector<std::string>{"getProcessInfo", "showStatusDialog", "showTourDialog"}))
      << sessionOutput;
  EXPECT_EQ(ydhost::CloudAccountCalls(*host, "publish"), 1);
}

// The calls with -4 hand out an object and those with -5 take it back. An unknown id answers 12 on
// creation and leaves the pointer null.
TEST_F(CloudPlugin, ModuleEntryCreatesAndDestroysItsClasses) {
  ydhost::ModuleScope asPlugin(*host, plugin);
  IYDUnknown* object = nullptr;
  YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  EXPECT_EQ(plugin->main(-4, nullptr, unknown, object, &plugin->block), 12);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(plugin->main(-4, nullptr, Yardlow::Cloud::IID_ICloudMenuSupport, object, &plugin->block), 0);
  ASSERT_NE(object, nullptr);
  // Reference down at 0 keeps it alive.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(object->AddRef(), 1u);
  EXPECT_EQ(object->Release(), 0u);
  // Destroyed only as its own class.
  EXPECT_EQ(plugin->main(-5, nullptr, Yardlow::Extension::IID_IYCSCommunicator, object, &plugin->block), 12);
  EXPECT_EQ(plugin->main(-5, nullptr, unknown, object, &plugin->block), 0);
  EXPECT_EQ(plugin->main(-5, nullptr, Yardlow::Cloud::IID_ICloudMenuSupport, object, &plugin->block), 0);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(plugin->main(-1, nullptr, unknown, object, &plugin->block), 32);
}

}  // namespace
