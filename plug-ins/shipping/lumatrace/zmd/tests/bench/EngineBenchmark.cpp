// The engine connection against plain loopback transfers: documents sent to
// the stand-in engine (written into memory, sent as the memory file's
// blocks, read by the engine) against one plain send of as many bytes, and a
// 4K float RGBA image fetched as lines and as runs against a plain read of
// its bytes.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/IpConnection.h"
#include "tessera/PolygonObject.h"
#include "tessera/RenderData.h"

extern char** environ;
using namespace Tessera;

namespace {

// The stand-in engine for the whole run.
struct Engine {
  Engine() {
    InitCodePageTables();
    InitThreading();
    InitNetwork();
    portFile = "/tmp/tessera_engine_bench_" + std::to_string(getpid());
    std::vector<std::string> args = {ZENRENDER_PATH, "-listen", "-port", "0", "-pid", std::to_string(getpid()),
                                     "-portfile", portFile};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn(&pid, ZENRENDER_PATH, nullptr, nullptr, argv.data(), environ);
    for (int i = 0; i < 500 && port == 0; ++i) {
      std::ifstream f(portFile);
      f >> port;
      if (port == 0) usleep(10000);
    }
    address = "127.0.0.1:" + std::to_string(port);
  }
  ~Engine() {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    std::remove(portFile.c_str());
  }
  pid_t pid = -1;
  int port = 0;
  std::string portFile, address;
};

Engine& TheEngine() {
  static Engine e;
  return e;
}

// A document of about `megabytes` MB: one polygon object of that much
// geometry (40 bytes a point with its quadrangle).
BaseDocument* DocumentOf(int64_t megabytes) {
  BaseDocument* doc = BaseDocument::Alloc();
  const int32_t n = int32_t(megabytes * 1000000 / 40);
  PolygonObject* mesh = AllocPolygonObject(n, n);
  Vector* p = mesh->GetPointsWritable();
  CPolygon* q = mesh->GetPolygonsWritable();
  for (int32_t i = 0; i < n; ++i) {
    p[i] = Vector(i % 1000, i / 1000, (i * 7) % 13);
    q[i] = {i, (i + 1) % n, (i + 2) % n, (i + 3) % n};
  }
  doc->InsertObject(mesh, nullptr, nullptr);
  return doc;
}

class Job : public IpCommunicationThread {
 public:
  explicit Job(std::function<void(Job&)> f) : f_(std::move(f)) {}
  ~Job() override { End(true); }
  void Main() override {
    if (ConnectAndHandshake(TheEngine().address.c_str(), 77, 10, 600, 10)) f_(*this);
    Disconnect(false);
  }

 private:
  std::function<void(Job&)> f_;
};

void SendToEngine(benchmark::State& state) {
  BaseDocument* doc = DocumentOf(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    bool ok = false;
    Job job([&](Job& j) { ok = j.SendDocument(FilePath(""), doc); });
    job.Start(false, 0);
    if (!ok) state.SkipWithError("document not sent");
    bytes += state.range(0) * 1000000;
  }
  state.SetBytesProcessed(bytes);
  BaseDocument::Free(doc);
}
// The larger document is the largest the stand-in engine takes in one
// request (it refuses more than 256 MiB unread, as a cap on what a peer may
// make it hold); a bigger one would measure a refusal.
BENCHMARK(SendToEngine)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

// A plain loopback connection: one thread reads and drops, the other sends.
void PlainTransfer(int64_t total, bool serverSends) {
  int ls = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(ls, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  ::listen(ls, 1);
  socklen_t len = sizeof sa;
  ::getsockname(ls, reinterpret_cast<sockaddr*>(&sa), &len);
  std::vector<uint8_t> buffer(1 << 20, 7);
  auto pump = [&](int s, bool send) {
    int64_t left = total;
    while (left > 0) {
      const size_t n = size_t(std::min<int64_t>(left, int64_t(buffer.size())));
      const ssize_t r = send ? ::send(s, buffer.data(), n, MSG_NOSIGNAL) : ::recv(s, buffer.data(), n, 0);
      if (r <= 0) break;
      left -= r;
    }
  };
  std::thread peer([&] {
    int s = ::accept(ls, nullptr, nullptr);
    std::vector<uint8_t> own(1 << 20);
    int64_t left = total;
    while (left > 0) {
      const size_t n = size_t(std::min<int64_t>(left, int64_t(own.size())));
      const ssize_t r = serverSends ? ::send(s, own.data(), n, MSG_NOSIGNAL) : ::recv(s, own.data(), n, 0);
      if (r <= 0) break;
      left -= r;
    }
    ::close(s);
  });
  int c = ::socket(AF_INET, SOCK_STREAM, 0);
  ::connect(c, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  pump(c, !serverSends);
  peer.join();
  ::close(c);
  ::close(ls);
}

void PlainSend(benchmark::State& state) {
  for (auto _ : state) PlainTransfer(state.range(0) * 1000000, false);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 1000000);
}
BENCHMARK(PlainSend)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(2);

constexpr int kW = 3840, kH = 2160;

void Count(void* user, int32_t, int32_t, int32_t n, int32_t, const float*) { *static_cast<int64_t*>(user) += n; }

void FetchImage(benchmark::State& state) {
  const bool runs = state.range(0) == 1;
  BaseDocument* doc = BaseDocument::Alloc();
  doc->GetActiveRenderData()->SetOutputSize(kW, kH, 1, double(kW) / kH);
  bool ready = false;
  Job setup([&](Job& j) { ready = j.SendDocument(FilePath(""), doc) && j.StartRender(0, 0, 0, false, false); });
  setup.Start(false, 0);
  if (!ready) state.SkipWithError("no scene");
  for (auto _ : state) {
    int64_t pixels = 0;
    Job job([&](Job& j) {
      runs ? j.GetImageRuns(&Count, &pixels, nullptr) : j.GetImage(&Count, &pixels, nullptr);
    });
    job.Start(false, 0);
    if (pixels != int64_t(kW) * kH) state.SkipWithError("image incomplete");
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * 16);
  BaseDocument::Free(doc);
}
BENCHMARK(FetchImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainRead(benchmark::State& state) {
  for (auto _ : state) PlainTransfer(int64_t(kW) * kH * 16, true);
  state.SetBytesProcessed(state.iterations() * int64_t(kW) * kH * 16);
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
