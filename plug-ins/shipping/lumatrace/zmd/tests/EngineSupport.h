// The stand-in engine process and job threads for the engine tests.
#pragma once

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
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tessera/IpConnection.h"

extern char** environ;

namespace tessera_engine_test {

using namespace Tessera;

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Waits, at most a bounded time, until a file holds a line.
inline bool WaitForFile(const std::string& path, const std::string& needle, int timeoutMs = 10000) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (ReadFile(path).find(needle) != std::string::npos) return true;
    SleepMs(20);
  }
  return false;
}

// A port that was free a moment ago.
inline int FreePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  socklen_t len = sizeof sa;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len);
  ::close(s);
  return ntohs(sa.sin_port);
}

// A loopback listener on a port picked beforehand: a listener keeps the port
// it is given, so it is given one that connections can reach. A port someone
// took in between is replaced by another.
inline IpConnection* ListenOnFreePort(int32_t* code, int32_t timeout = 10) {
  IpConnection* listening = nullptr;
  for (int attempt = 0; !listening && attempt < 5; ++attempt)
    listening = IpConnection::Listen(0x7F000001, FreePort(), nullptr, timeout, true, code);
  return listening;
}

class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/tessera_net_XXXXXX";
    path = mkdtemp(tmpl) ? tmpl : "/tmp";
  }
  ~ScratchDir() { std::system(("rm -rf " + path).c_str()); }
  std::string File(const char* name) const { return path + "/" + name; }
  std::string path;
};

// The stand-in started by the test itself on a port of its own choosing.
class StandIn {
 public:
  explicit StandIn(std::vector<std::string> extra) {
    std::vector<std::string> args = {ZENRENDER_PATH, "-listen", "-port", "0", "-pid",
                                     std::to_string(getpid()), "-portfile", dir_.File("port"), "-log",
                                     dir_.File("log")};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, ZENRENDER_PATH, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    if (pid_ > 0 && WaitForFile(dir_.File("port"), "\n")) port_ = std::atoi(ReadFile(dir_.File("port")).c_str());
  }
  ~StandIn() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Log() const { return ReadFile(dir_.File("log")); }
  bool Ready() const { return port_ > 0; }

 private:
  ScratchDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A job thread the way the render bridge makes them; tests drive it from
// the test thread through a synchronous start.
class Job : public IpCommunicationThread {
 public:
  explicit Job(std::function<void(Job&)> body) : body_(std::move(body)) {}
  ~Job() override { End(true); }
  void Main() override { body_(*this); }
  bool Run() {
    Start(false, 0);
    return true;
  }

 private:
  std::function<void(Job&)> body_;
};

class EngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitThreading();
    ASSERT_TRUE(InitNetwork());
  }
  static void TearDownTestSuite() { FreeNetwork(); }
};

}  // namespace tessera_engine_test
