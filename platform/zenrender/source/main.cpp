// zenrender: a stand-in render-engine server for the lumatrace client.
//
//   zenrender -listen -port N -pid P [-version V] [-level L] [-portfile F]
//             [-log F] [-fault refuse|refuse-commands|short|slow] [-delay MS]
//
// It listens on 127.0.0.1:N (N 0 picks a free port, written to the port
// file), answers the opening handshake and the commands the client sends,
// and exits when process P ends or a client asks it to shut down. Every
// number on the wire is little-endian.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

enum class Fault { None, Refuse, RefuseCommands, Short, Slow };

struct Options {
  int port = -1;
  long parentPid = 0;
  int32_t version = 17100;
  int32_t level = 12;
  std::string portFile;
  std::string logFile;
  Fault fault = Fault::None;
  int delayMs = 3000;
};

Options g_options;
std::atomic<bool> g_quit{false};
std::mutex g_logMutex;

void Log(const std::string& line) {
  if (g_options.logFile.empty()) return;
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (FILE* f = std::fopen(g_options.logFile.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

bool SendAll(int s, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    ssize_t r = ::send(s, p, n, MSG_NOSIGNAL);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      return false;
    }
    p += r;
    n -= size_t(r);
  }
  return true;
}

bool RecvAll(int s, void* data, size_t n) {
  auto* p = static_cast<uint8_t*>(data);
  while (n > 0) {
    ssize_t r = ::recv(s, p, n, 0);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) continue;
      return false;
    }
    p += r;
    n -= size_t(r);
  }
  return true;
}

void Pause() {
  if (g_options.fault == Fault::Slow) std::this_thread::sleep_for(std::chrono::milliseconds(g_options.delayMs));
}

bool SendByte(int s, uint8_t b) {
  Pause();
  return SendAll(s, &b, 1);
}

// The completion byte of a command; a short reply never sends it.
bool SendDone(int s) {
  if (g_options.fault == Fault::Short) return false;
  return SendByte(s, 1);
}

bool SendInt32(int s, int32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  Pause();
  if (g_options.fault == Fault::Short) {
    SendAll(s, b, 2);  // half an answer, then the connection ends
    return false;
  }
  return SendAll(s, b, 4);
}

bool RecvInt32(int s, int32_t* v) {
  uint8_t b[4];
  if (!RecvAll(s, b, 4)) return false;
  *v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  return true;
}

// One client connection: the handshake, then commands until it leaves.
void Serve(int s) {
  char magic[4];
  int32_t version = 0, client = 0;
  if (!RecvAll(s, magic, 4) || !RecvInt32(s, &version) || !RecvInt32(s, &client)) {
    ::close(s);
    return;
  }
  const bool valid = std::memcmp(magic, "v4ls", 4) == 0 && version == 1007;
  Log("hello " + std::to_string(client) + (valid ? "" : " invalid"));
  if (!valid || g_options.fault == Fault::Refuse) {
    SendByte(s, 0);
    ::close(s);
    return;
  }
  if (!SendByte(s, 1)) {
    ::close(s);
    return;
  }
  for (;;) {
    int32_t command = 0;
    if (!RecvInt32(s, &command)) break;
    Log("command " + std::to_string(command));
    const bool known = command == 10003 || command == 10021 || command == 10022 || command == 10023 ||
                       command == 10029;
    if (!known || g_options.fault == Fault::RefuseCommands) {
      if (!SendByte(s, 0)) break;
      continue;
    }
    if (!SendByte(s, 1)) break;
    if (command == 10003) {
      SendDone(s);
      break;
    }
    if (command == 10021 || command == 10022) {
      int32_t pid = 0;
      if (!RecvInt32(s, &pid)) break;
      Log((command == 10021 ? "attach " : "shutdown ") + std::to_string(pid));
      if (command == 10021) {
        g_options.parentPid = pid;
        if (!SendDone(s)) break;
        continue;
      }
      SendDone(s);
      g_quit = true;
      break;
    }
    const int32_t value = command == 10023 ? g_options.version : g_options.level;
    if (!SendInt32(s, value) || !SendDone(s)) break;
  }
  ::shutdown(s, SHUT_RDWR);
  ::close(s);
}

bool ParentAlive() { return g_options.parentPid <= 0 || ::kill(pid_t(g_options.parentPid), 0) == 0 || errno != ESRCH; }

int Usage() {
  std::fprintf(stderr,
               "usage: zenrender -listen -port N -pid P [-version V] [-level L] [-portfile F] [-log F]\n"
               "                 [-fault refuse|refuse-commands|short|slow] [-delay MS]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool listen = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "-listen") {
      listen = true;
    } else if (a == "-port" && (v = next())) {
      g_options.port = std::atoi(v);
    } else if (a == "-pid" && (v = next())) {
      g_options.parentPid = std::atol(v);
    } else if (a == "-version" && (v = next())) {
      g_options.version = std::atoi(v);
    } else if (a == "-level" && (v = next())) {
      g_options.level = std::atoi(v);
    } else if (a == "-portfile" && (v = next())) {
      g_options.portFile = v;
    } else if (a == "-log" && (v = next())) {
      g_options.logFile = v;
    } else if (a == "-delay" && (v = next())) {
      g_options.delayMs = std::atoi(v);
    } else if (a == "-fault" && (v = next())) {
      std::string f = v;
      if (f == "refuse") g_options.fault = Fault::Refuse;
      else if (f == "refuse-commands") g_options.fault = Fault::RefuseCommands;
      else if (f == "short") g_options.fault = Fault::Short;
      else if (f == "slow") g_options.fault = Fault::Slow;
      else return Usage();
    } else {
      return Usage();
    }
  }
  if (!listen || g_options.port < 0 || g_options.port > 65535) return Usage();
  ::signal(SIGPIPE, SIG_IGN);

  int ls = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(uint16_t(g_options.port));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (ls < 0 || ::bind(ls, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(ls, SOMAXCONN) != 0) {
    std::perror("zenrender: listen");
    return 1;
  }
  socklen_t len = sizeof sa;
  ::getsockname(ls, reinterpret_cast<sockaddr*>(&sa), &len);
  const int port = ntohs(sa.sin_port);
  if (!g_options.portFile.empty()) {
    // Written beside and renamed, so a reader never sees half a number.
    std::string tmp = g_options.portFile + ".tmp";
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
      std::fprintf(f, "%d\n", port);
      std::fclose(f);
      std::rename(tmp.c_str(), g_options.portFile.c_str());
    }
  }
  Log("listening " + std::to_string(port));

  while (!g_quit && ParentAlive()) {
    pollfd pfd{ls, POLLIN, 0};
    if (::poll(&pfd, 1, 200) <= 0) continue;
    int s = ::accept4(ls, nullptr, nullptr, SOCK_CLOEXEC);
    if (s < 0) continue;
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::thread(Serve, s).detach();
  }
  ::close(ls);
  Log("exit");
  return 0;
}
