// The render-engine client against the stand-in engine on loopback: the
// process start, the handshake, command framing, and each fault switch.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tessera/BaseContainer.h"
#include "tessera/IpConnection.h"
#include "EngineSupport.h"

extern char** environ;

using namespace Tessera;
using namespace tessera_engine_test;

namespace {

TEST_F(EngineTest, AddressTexts) {
  uint32_t a = 0;
  int32_t port = 0;
  ASSERT_TRUE(ParseIpAddress("127.0.0.1:1234", &a, &port));
  EXPECT_EQ(a, 0x7F000001u);
  EXPECT_EQ(port, 1234);
  ASSERT_TRUE(ParseIpAddress("10.1.2.3", &a, &port));
  EXPECT_EQ(a, 0x0A010203u);
  EXPECT_EQ(port, 80);
  ASSERT_TRUE(ParseIpAddress("127.0.0.1:0x4D2", &a, &port));
  EXPECT_EQ(port, 1234);
  // Only "0x" opens a hexadecimal port; "0X4D2" is an unreadable decimal.
  ASSERT_TRUE(ParseIpAddress("127.0.0.1:0X4D2", &a, &port));
  EXPECT_EQ(port, 0);
  ASSERT_TRUE(ParseIpAddress(":1234", &a, &port));
  EXPECT_EQ(a, 0x7F000001u);
  EXPECT_FALSE(ParseIpAddress("localhost:1234", &a, &port));
  EXPECT_FALSE(ParseIpAddress("1.2.3", &a, &port));
  EXPECT_FALSE(ParseIpAddress("1.2.3.4.5", &a, &port));
  // A part above 255 names no address: it would spill into its neighbour.
  EXPECT_FALSE(ParseIpAddress("127.0.0.256", &a, &port));
  EXPECT_FALSE(ParseIpAddress("127.0.256.1:1234", &a, &port));
  int32_t code = 0;
  EXPECT_EQ(IpConnection::Connect("localhost:1234", nullptr, 1, 1, true, 3, &code), nullptr);
  EXPECT_EQ(code, -1);
}

TEST_F(EngineTest, NothingListeningFailsAfterItsAttempts) {
  const std::string address = "127.0.0.1:" + std::to_string(FreePort());
  int32_t code = 0;
  EXPECT_EQ(IpConnection::Connect(address.c_str(), nullptr, 5, 5, true, 1, &code), nullptr);
  EXPECT_EQ(code, -1);  // the connect call's own result
}

TEST_F(EngineTest, AListenerKeepsThePortItWasGiven) {
  int32_t code = -1;
  const int port = FreePort();
  IpConnection* given = IpConnection::Listen(0x7F000001, port, nullptr, 10, true, &code);
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(given->GetLocalPort(), port);
  // Port 0 leaves the choice to the system; the record keeps the 0 asked for.
  IpConnection* any = IpConnection::Listen(0x7F000001, 0, nullptr, 10, true, &code);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(any->GetLocalPort(), 0);
  IpConnection::Close(&any);
  IpConnection::Close(&given);
}

// A connected pair on loopback: an outgoing record with an idle time-out of
// one second and the record its listener accepted.
struct Pair {
  Pair() {
    int32_t code = -1;
    listening = ListenOnFreePort(&code);
    if (!listening) return;
    const std::string address = "127.0.0.1:" + std::to_string(listening->GetLocalPort());
    client = IpConnection::Connect(address.c_str(), nullptr, 5, 1, true, 0, &code);
    if (client) server = IpConnection::Accept(listening, nullptr, &code);
  }
  ~Pair() {
    IpConnection::Close(&client);
    IpConnection::Close(&server);
    IpConnection::Close(&listening);
  }
  bool Ready() const { return server != nullptr; }
  IpConnection* listening = nullptr;
  IpConnection* client = nullptr;
  IpConnection* server = nullptr;
};

// A job thread that uses a connection made by the test.
class Wire : public IpCommunicationThread {
 public:
  void Main() override {}
  void Adopt(IpConnection** c) {
    connection_ = *c;
    *c = nullptr;
  }
};

TEST_F(EngineTest, MissingAndCutConnections) {
  char text[32] = "x";
  uint8_t buffer[4] = {};
  EXPECT_EQ(IpConnection::BytesAvailable(nullptr), -1);
  EXPECT_EQ(IpConnection::Receive(nullptr, buffer, 4), 0);
  EXPECT_EQ(IpConnection::Send(nullptr, buffer, 4), 0);
  IpConnection::GetRemoteAddressText(nullptr, text, sizeof text);
  EXPECT_STREQ(text, "");
  Pair pair;
  ASSERT_TRUE(pair.Ready());
  IpConnection::GetRemoteAddressText(pair.client, text, sizeof text);
  EXPECT_STREQ(text, "127.0.0.1");
  IpConnection::GetLocalAddressText(pair.client, text, sizeof text);
  EXPECT_STREQ(text, "127.0.0.1");
  // Once cut, the socket counts as closed though its record stays.
  IpConnection::Abort(pair.client);
  IpConnection::GetRemoteAddressText(pair.client, text, sizeof text);
  EXPECT_STREQ(text, "");
  IpConnection::GetLocalAddressText(pair.client, text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(IpConnection::BytesAvailable(pair.client), 0);
}

// A peer that closes its side makes recv answer 0 bytes: the receive waits
// and tries again until the watchdog cuts the idle connection. Without the
// watchdog nothing would ever cut it: the receive ends at the close instead
// of waiting forever.
TEST_F(EngineTest, AReceiveOutlastsAPeersCloseUntilTheIdleCut) {
  for (const bool watched : {true, false}) {
    if (!watched) FreeNetwork();
    Pair pair;
    ASSERT_TRUE(pair.Ready());
    ASSERT_EQ(IpConnection::Send(pair.server, "ab", 2), 2);
    IpConnection::Close(&pair.server);
    char buffer[4] = {};
    EXPECT_EQ(IpConnection::Receive(pair.client, buffer, 4), 2);
    EXPECT_EQ(pair.client->IsCut(), watched);
  }
  ASSERT_TRUE(InitNetwork());
}

// A value that arrives in part reads as 0, and the connection is closed.
TEST_F(EngineTest, AShortValueReadsAsZero) {
  Pair pair;
  ASSERT_TRUE(pair.Ready());
  const uint8_t part[3] = {0x11, 0x22, 0x33};
  ASSERT_EQ(IpConnection::Send(pair.server, part, 3), 3);
  IpConnection::Close(&pair.server);
  Wire wire;
  wire.Adopt(&pair.client);
  int32_t v = -1;
  EXPECT_FALSE(wire.ReadInt32(&v));
  EXPECT_EQ(v, 0);
  EXPECT_EQ(wire.GetConnection(), nullptr);
}

TEST_F(EngineTest, HandshakeVersionAndDisconnect) {
  StandIn engine({"-version", "15000", "-level", "14"});
  ASSERT_TRUE(engine.Ready());
  int32_t version = 0, level = 0;
  bool connected = false, disconnected = false;
  Job job([&](Job& j) {
    connected = j.ConnectAndHandshake(engine.Address().c_str(), 310003005, 10, 60, 50);
    j.GetServerVersion(&version);
    j.GetServerLevel(&level);
    disconnected = j.Disconnect(false);
  });
  job.Run();
  EXPECT_TRUE(connected);
  EXPECT_EQ(version, 15000);
  EXPECT_EQ(level, 14);
  EXPECT_TRUE(disconnected);
  EXPECT_EQ(job.GetConnection(), nullptr);
  EXPECT_NE(engine.Log().find("hello 310003005"), std::string::npos);
  EXPECT_NE(engine.Log().find("command 10003"), std::string::npos);
}

TEST_F(EngineTest, RefusedHandshakeLeavesNoConnection) {
  StandIn engine({"-fault", "refuse"});
  ASSERT_TRUE(engine.Ready());
  bool connected = true;
  Job job([&](Job& j) { connected = j.ConnectAndHandshake(engine.Address().c_str(), 1, 5, 5, 0); });
  job.Run();
  EXPECT_FALSE(connected);
  EXPECT_EQ(job.GetConnection(), nullptr);
}

TEST_F(EngineTest, RefusedCommandsKeepTheConnectionWhereTheFormSays) {
  StandIn engine({"-fault", "refuse-commands"});
  ASSERT_TRUE(engine.Ready());
  int32_t version = 0, level = 0;
  bool openAfterVersion = false, disconnected = true;
  int32_t refused = -1;
  Job job([&](Job& j) {
    ASSERT_TRUE(j.ConnectAndHandshake(engine.Address().c_str(), 2, 5, 5, 0));
    EXPECT_TRUE(j.GetServerVersion(&version));
    EXPECT_TRUE(j.GetServerLevel(&level));
    openAfterVersion = j.GetConnection() != nullptr;
    refused = j.SendCommand(10027, false);
    disconnected = j.Disconnect(false);
  });
  job.Run();
  EXPECT_EQ(version, 1);
  EXPECT_EQ(level, 11);
  EXPECT_TRUE(openAfterVersion);
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(disconnected);
  EXPECT_EQ(job.GetConnection(), nullptr);
}

TEST_F(EngineTest, ShortRepliesFailAndClose) {
  StandIn engine({"-fault", "short"});
  ASSERT_TRUE(engine.Ready());
  bool gotVersion = true, disconnected = true;
  bool closedAfterVersion = false;
  Job job([&](Job& j) {
    ASSERT_TRUE(j.ConnectAndHandshake(engine.Address().c_str(), 3, 5, 5, 0));
    int32_t version = 0;
    gotVersion = j.GetServerVersion(&version);
    closedAfterVersion = j.GetConnection() == nullptr;
    ASSERT_TRUE(j.ConnectAndHandshake(engine.Address().c_str(), 3, 5, 5, 0));
    disconnected = j.Disconnect(false);  // accepted, but the completion byte never comes
  });
  job.Run();
  EXPECT_FALSE(gotVersion);
  EXPECT_TRUE(closedAfterVersion);
  EXPECT_FALSE(disconnected);
  EXPECT_EQ(job.GetConnection(), nullptr);
}

TEST_F(EngineTest, SlowRepliesAreCutByTheWatchdog) {
  StandIn engine({"-fault", "slow", "-delay", "4000"});
  ASSERT_TRUE(engine.Ready());
  bool gotVersion = true;
  Job job([&](Job& j) {
    // An idle time-out of one second; the engine takes four for each reply.
    if (!j.ConnectAndHandshake(engine.Address().c_str(), 4, 10, 1, 0)) {
      gotVersion = false;
      return;
    }
    int32_t version = 0;
    gotVersion = j.GetServerVersion(&version);
  });
  job.Run();
  EXPECT_FALSE(gotVersion);
  EXPECT_EQ(job.GetConnection(), nullptr);
}

TEST_F(EngineTest, TheEngineEndsWithItsParentProcess) {
  pid_t parent = -1;
  char sleepSeconds[] = "0.3";
  char program[] = "/bin/sleep";
  char* argv[] = {program, sleepSeconds, nullptr};
  ASSERT_EQ(posix_spawn(&parent, program, nullptr, nullptr, argv, environ), 0);
  StandIn engine({"-pid", std::to_string(parent)});
  ASSERT_TRUE(engine.Ready());
  ::waitpid(parent, nullptr, 0);  // gone, not a zombie any more
  bool ended = false;
  for (int waited = 0; waited < 10000 && !ended; waited += 20) {
    ended = engine.Log().find("exit") != std::string::npos;
    if (!ended) SleepMs(20);
  }
  EXPECT_TRUE(ended);
}

TEST_F(EngineTest, StartServerLaunchesAndShutsDownTheEngine) {
  ScratchDir dir;
  const int port = FreePort();
  const std::string address = "127.0.0.1:" + std::to_string(port);
  String extra(("-version 16000 -log " + dir.File("log")).c_str(), Utf8);
  ASSERT_TRUE(StartServer(FilePath(ZENRENDER_PATH), port, true, 10, extra));
  ASSERT_TRUE(CheckServerStarted(address.c_str(), 5));
  // A second start finds the running engine and attaches to it.
  ASSERT_TRUE(StartServer(FilePath(ZENRENDER_PATH), port, false, 10, String()));
  EXPECT_TRUE(WaitForFile(dir.File("log"), "attach " + std::to_string(getpid())));
  bool shut = false;
  Job stop([&](Job& j) {
    if (j.ConnectAndHandshake(address.c_str(), 310003000, 10, 60, 50)) shut = j.Disconnect(true);
  });
  stop.Run();
  EXPECT_TRUE(shut);
  EXPECT_TRUE(WaitForFile(dir.File("log"), "exit"));
  EXPECT_NE(ReadFile(dir.File("log")).find("shutdown " + std::to_string(getpid())), std::string::npos);
  EXPECT_NE(ReadFile(dir.File("log")).find("hello 310003000"), std::string::npos);
}

TEST_F(EngineTest, LaunchWithFileMergesWithoutABlank) {
  ScratchDir dir;
  const std::string script = dir.File("record.sh");
  {
    std::ofstream f(script);
    f << "#!/bin/sh\necho \"$1\" > \"" << dir.File("args") << ".tmp\"\nmv \"" << dir.File("args") << ".tmp\" \""
      << dir.File("args") << "\"\n";
  }
  ::chmod(script.c_str(), 0755);
  // The program's first argument: the whole path, also when it holds blanks.
  const struct {
    const char* file;
    bool merge;
    const char* first;
  } rows[] = {{"scene.zmd", true, "$$$MERGE$$$scene.zmd"},
              {"my scene.zmd", false, "my scene.zmd"},
              {"/tmp/a b/my scene.zmd", true, "$$$MERGE$$$/tmp/a b/my scene.zmd"}};
  for (const auto& row : rows) {
    ::unlink(dir.File("args").c_str());
    ASSERT_TRUE(LaunchWithFile(FilePath(script.c_str()), FilePath(row.file), row.merge)) << row.file;
    ASSERT_TRUE(WaitForFile(dir.File("args"), "\n")) << row.file;
    EXPECT_EQ(ReadFile(dir.File("args")), std::string(row.first) + "\n");
  }
  // The whole command line, the quoted program, a blank and the argument,
  // is cut to 1022 characters.
  ::unlink(dir.File("args").c_str());
  ASSERT_TRUE(LaunchWithFile(FilePath(script.c_str()), FilePath(std::string(2000, 'x').c_str()), false));
  ASSERT_TRUE(WaitForFile(dir.File("args"), "\n"));
  EXPECT_EQ(ReadFile(dir.File("args")), std::string(1022 - (script.size() + 2) - 1, 'x') + "\n");
  EXPECT_FALSE(LaunchProcess(FilePath(dir.File("missing").c_str()), FilePath()));
}

// A peer of our own on a listening connection, for the framing of values
// the engine stand-in has no command for.
class Peer : public IpCommunicationThread {
 public:
  explicit Peer(IpConnection* listening) : listening_(listening) {}
  ~Peer() override { End(true); }
  void Main() override {
    int32_t code = 0;
    connection_ = IpConnection::Accept(listening_, this, &code);
    if (!connection_) return;
    char hello[12];
    if (!ReadBytes(hello, 12) || !SendByte(1)) return;
    BaseContainer c;
    String s;
    if (ReadContainer(&c) && SendContainer(c) && ReadString(&s) && SendString(s)) echoed = true;
    // Announce a string far longer than what follows, then leave.
    SendInt32(0x7FFFFFFF);
    SendInt32(0x00410041);
    CloseConnection();
  }
  bool echoed = false;

 private:
  IpConnection* listening_;
};

TEST_F(EngineTest, ContainersAndStringsOverTheWire) {
  int32_t code = -1;
  IpConnection* listening = ListenOnFreePort(&code);
  ASSERT_NE(listening, nullptr);
  ASSERT_EQ(code, 0);
  Peer peer(listening);
  ASSERT_TRUE(peer.Start(true, 0));
  BaseContainer sent(12);
  sent.SetString(1, String("camera"));
  sent.SetVector(2, Vector(1, 2, 3));
  BaseContainer received;
  String text;
  bool longString = true;
  Job job([&](Job& j) {
    const std::string address = "127.0.0.1:" + std::to_string(listening->GetLocalPort());
    ASSERT_TRUE(j.ConnectAndHandshake(address.c_str(), 9, 5, 5, 0));
    ASSERT_TRUE(j.SendContainer(sent));
    ASSERT_TRUE(j.ReadContainer(&received));
    ASSERT_TRUE(j.SendString(String("Ab")));
    ASSERT_TRUE(j.ReadString(&text));
    String huge;
    longString = j.ReadString(&huge);
  });
  job.Run();
  peer.End(true);
  IpConnection::Close(&listening);
  EXPECT_TRUE(peer.echoed);
  EXPECT_TRUE(received == sent);
  EXPECT_EQ(text, String("Ab"));
  EXPECT_FALSE(longString);
  EXPECT_EQ(job.GetConnection(), nullptr);
}

}  // namespace
