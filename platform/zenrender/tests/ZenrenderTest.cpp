// The stand-in engine under clients that lie or say nothing: a block length
// far beyond what is sent ends that connection and nothing else, a
// connection that never says hello is closed, and the engine serves the next
// client as before.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void Put32(std::string& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out += char(uint32_t(v) >> (8 * i));
}
void Put64(std::string& out, int64_t v) {
  for (int i = 0; i < 8; ++i) out += char(uint64_t(v) >> (8 * i));
}

struct Client {
  int fd = -1;
  explicit Client(int port) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      fd = -1;
    }
  }
  ~Client() {
    if (fd >= 0) close(fd);
  }
  bool Send(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += size_t(n);
    }
    return true;
  }
  // Up to `count` bytes within the wait; fewer when the engine closed first.
  std::string Read(size_t count, int waitMs = 5000) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
      char buffer[256];
      const ssize_t n = recv(fd, buffer, std::min(sizeof buffer, count - got.size()), 0);
      if (n <= 0) break;
      got.append(buffer, size_t(n));
    }
    return got;
  }
  // Whether the engine ends the connection within the wait, whatever it
  // still had to say.
  bool ClosedByEngine(int waitMs = 5000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return true;
    }
  }
  bool Hello() {
    std::string hello = "v4ls";
    Put32(hello, 1007);
    Put32(hello, 7);
    return Send(hello) && Read(1) == std::string(1, '\1');
  }
};

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("zenrender-test-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string portFile = (folder / "port").string();
    const std::string program = std::string(YD_BINARY_DIR) + "/bin/zenrender";
    const std::string parent = std::to_string(getpid());
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A bounded address space, so that a buffer sized by a lying length
      // fails here as it would on a busy machine (the sanitizers reserve
      // their own and cannot run under it).
      if (!kSanitized) {
        rlimit space{rlim_t(1) << 31, rlim_t(1) << 31};
        setrlimit(RLIMIT_AS, &space);
      }
      execl(program.c_str(), program.c_str(), "-listen", "-port", "0", "-pid", parent.c_str(), "-portfile",
            portFile.c_str(), "-hello-wait", "300", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 500 && port <= 0; ++i) {
      std::ifstream in(portFile);
      if (!(in >> port)) port = 0;
      if (port <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(port, 0) << "the engine did not start";
  }
  void TearDown() override {
    if (child > 0) {
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // Whether the engine still runs (it has not exited) and answers a hello.
  bool Serving() {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      child = -1;
      return false;
    }
    Client c(port);
    return c.fd >= 0 && c.Hello();
  }

  fs::path folder;
  pid_t child = -1;
  int port = 0;
};

TEST_F(Engine, LyingBlockLengthsEndOnlyTheirConnection) {
  struct Case {
    const char* name;
    int32_t command;
    int64_t length;
    bool wide;  // the length is a 64-bit number (else 32-bit after two numbers)
  } cases[] = {
      {"document of 8 GiB", 10031, int64_t(1) << 33, true},
      {"document past the bound", 10042, (int64_t(1) << 34) + 1, true},
      {"block of 2 GiB", 10041, INT32_MAX, false},
      {"negative length", 10041, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Client client(port);
      ASSERT_TRUE(client.Hello());
      std::string request;
      Put32(request, c.command);
      if (c.wide) {
        Put64(request, c.length);
      } else {
        Put32(request, 0);
        Put32(request, 0);
        Put32(request, int32_t(c.length));
      }
      client.Send(request + std::string(64 << 10, 'x'));
      shutdown(client.fd, SHUT_WR);
      EXPECT_TRUE(client.ClosedByEngine());
    }
    EXPECT_TRUE(Serving());
  }
  // A block that is as long as it says is read and answered.
  Client client(port);
  ASSERT_TRUE(client.Hello());
  std::string request;
  Put32(request, 10041);
  Put32(request, 0);
  Put32(request, 0);
  Put32(request, 4);
  ASSERT_TRUE(client.Send(request + "abcd"));
  // The command's acceptance, then its completion.
  EXPECT_EQ(client.Read(2), std::string(2, '\1'));
}

TEST_F(Engine, ConnectionsThatSayNothingAreClosedAndHelloKeepsOne) {
  Client greeted(port);
  ASSERT_TRUE(greeted.Hello());
  Client silent(port), partial(port);
  ASSERT_TRUE(partial.Send("v4l"));
  EXPECT_TRUE(silent.ClosedByEngine());
  EXPECT_TRUE(partial.ClosedByEngine());
  // Past the hello wait, the connection that said hello is still served.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  std::string request;
  Put32(request, 10040);
  request += '\2';
  ASSERT_TRUE(greeted.Send(request));
  // Accepted, six numbers from the selector on, done.
  const std::string answer = greeted.Read(1 + 6 * 4 + 1);
  ASSERT_EQ(answer.size(), 26u);
  EXPECT_EQ(answer.front(), '\1');
  float first = 0;
  std::memcpy(&first, answer.data() + 1, 4);
  EXPECT_EQ(first, 2.0f);
  EXPECT_EQ(answer.back(), '\1');
  EXPECT_TRUE(Serving());
}

}  // namespace
