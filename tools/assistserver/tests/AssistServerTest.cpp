// The assistant server driven as the host drives it: the export, the
// application thread, Start and Stop from the host's thread, and TCP clients
// on loopback speaking the wire format.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <future>
#include <thread>
#include <vector>

#include "AssistServer.h"
#include "Win32Window.h"

using namespace YardlowAssistant::Server;

// Allocation that can be made to fail: the countdown, when armed in a
// thread, makes that thread's nth allocation from then on throw. Under the
// sanitizers their own allocators stay (the thread checker leaves out only
// what Qt frees itself, not what it frees through a replacement here).
namespace {
thread_local int tFailAllocation = 0;
}
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define YD_FAILING_ALLOCATION 1
void* operator new(std::size_t size) {
  if (tFailAllocation > 0 && --tFailAllocation == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

// A loopback TCP client.
class Client {
 public:
  explicit Client(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Client() { close(fd_); }
  bool connected() const { return connected_; }
  void Send(const std::string& bytes) { ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
  // Reads until n bytes have come or the wait ends.
  std::string Read(size_t n, int ms = 3000) {
    std::string got;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < n) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) break;
      char buffer[65536];
      ssize_t r = recv(fd_, buffer, std::min(sizeof buffer, n - got.size()), 0);
      if (r <= 0) {
        closed_ = true;
        break;
      }
      got.append(buffer, size_t(r));
    }
    return got;
  }
  // Whether the server closed the connection within the wait.
  bool ClosedByPeer(int ms = 3000) {
    Read(1u << 30, ms);
    return closed_;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

std::string Ok(const std::string& id) { return "{\"requestID\":\"" + id + "\",\"res\":\"ok\"}\n\r\n"; }

// A host listener that records what it saw and can answer.
class Listener : public IMessageListener, public IDataSender {
 public:
  void OnMessage(IMessage* message) override {
    size_t length = 0;
    message->GetRequest(nullptr, &length);
    std::string text(length, '\0');
    if (length) message->GetRequest(text.data(), &length);
    std::lock_guard<std::mutex> lock(mutex);
    seen.push_back(text);
    if (!reply.empty()) message->SetReply(reply.c_str(), -1);
    if (!data.empty()) message->SetDataSender(this, 42);
    cv.notify_all();
  }
  void SendData(IDataIO* device, int32_t tag) override {
    std::lock_guard<std::mutex> lock(mutex);
    tags.push_back(tag);
    device->write(data.c_str());
  }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> lock(mutex);
    return seen;
  }
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::string> seen;
  std::vector<int32_t> tags;
  std::string reply;
  std::string data;
};

// The application with its own event-loop thread, for the whole program.
class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CServerApp::Instance().CreateApplication(); }
  void TearDown() override { CServerApp::Instance().Shutdown(); }
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

IServer* NewServer() {
  void* out = nullptr;
  EXPECT_EQ(YardlowAssistantServer_YDQueryInterface(&kIID_IServer, &out), 0);
  return static_cast<IServer*>(out);
}

std::string Addresses(IServer* s) {
  size_t n = s->GetAddresses(nullptr, 0);
  std::string t(n, '\0');
  if (n) s->GetAddresses(t.data(), n);
  return t;
}

// A started server on a free port, and clients that have been answered
// once.
class Served : public ::testing::Test {
 protected:
  void SetUp() override {
    server = NewServer();
    port = uint16_t(server->Start(20000 + (getpid() % 20000)));
    ASSERT_NE(port, 0);
    ASSERT_TRUE(server->IsRunning());
  }
  void TearDown() override {
    EXPECT_TRUE(server->Stop());
    EXPECT_FALSE(server->IsRunning());
    EXPECT_EQ(server->Release(), 0u);
  }
  std::unique_ptr<Client> Connect() {
    auto c = std::make_unique<Client>(port);
    EXPECT_TRUE(c->connected());
    c->Send("{\"cmd\":\"ping\",\"requestID\":\"hello\"}\r\n\r\n");
    EXPECT_EQ(c->Read(Ok("hello").size()), Ok("hello"));
    return c;
  }
  // Waits until the listener has seen n requests.
  static void WaitSeen(Listener& l, size_t n) {
    std::unique_lock<std::mutex> lock(l.mutex);
    l.cv.wait_for(lock, std::chrono::seconds(3), [&] { return l.seen.size() >= n; });
  }
  IServer* server = nullptr;
  uint16_t port = 0;
};

TEST(Export, Codes) {
  EXPECT_EQ(YardlowAssistantServer_YDQueryInterface(&kIID_IServer, nullptr), 15);
  void* out = reinterpret_cast<void*>(0x1234);
  YDIID other = YDIID::FromString("{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(YardlowAssistantServer_YDQueryInterface(&other, &out), 5);
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(YardlowAssistantServer_YDQueryInterface(nullptr, &out), 5);  // no interface id
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));

  IServer* a = NewServer();
  IServer* b = NewServer();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->AddRef(), 2u);
  // Each answer is the count the object keeps.
  EXPECT_EQ(a->AddRef(), 3u);
  EXPECT_EQ(a->Release(), 2u);
  EXPECT_EQ(a->AddRef(), 3u);
  EXPECT_EQ(a->Release(), 2u);
  EXPECT_EQ(a->Release(), 1u);
  EXPECT_EQ(a->Release(), 0u);  // deleted
  EXPECT_EQ(b->Release(), 0u);

  void* p1 = nullptr;
  void* p2 = nullptr;
  ASSERT_EQ(YardlowAssistantServer_YDQueryInterface(&kIID_IServerApp, &p1), 0);
  uint32_t count = static_cast<IServerApp*>(p1)->AddRef();
  EXPECT_EQ(static_cast<IServerApp*>(p1)->Release(), count - 1);  // the count after the release
  ASSERT_EQ(YardlowAssistantServer_YDQueryInterface(&kIID_IServerApp, &p2), 0);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(static_cast<IServerApp*>(p2)->AddRef(), count + 1);
  // The holder is never deleted, whatever its count.
  for (int i = 0; i < 10; ++i) static_cast<IServerApp*>(p2)->Release();
  EXPECT_EQ(static_cast<IServerApp*>(p2)->Release(), 0u);
  EXPECT_EQ(static_cast<IServerApp*>(p2)->AddRef(), 1u);
  static_cast<IServerApp*>(p2)->Release();
  // The interface part is what the export hands out.
  CServer* s = new CServer;
  EXPECT_EQ(s->qt_metacast("IServer"), static_cast<void*>(static_cast<IServer*>(s)));
  s->AddRef();
  s->Release();
}

TEST(Export, AFailedAllocationInsideTheServerAnswersOne) {
#ifndef YD_FAILING_ALLOCATION
  GTEST_SKIP() << "allocation cannot be made to fail under the sanitizers";
#endif
  // The first allocation is the object's own storage, the second the first
  // one its construction makes.
  void* out = reinterpret_cast<void*>(0x1234);
  tFailAllocation = 2;
  int32_t code = -1;
  EXPECT_NO_THROW(code = YardlowAssistantServer_YDQueryInterface(&kIID_IServer, &out));
  tFailAllocation = 0;
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
  IServer* s = NewServer();  // a later request is served as usual
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Release(), 0u);
}

TEST(Export, TheLibraryExportsOnlyTheQuery) {
  void* lib = dlopen(ASSISTSERVER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto query = reinterpret_cast<int32_t (*)(const YDIID*, void**)>(dlsym(lib, "YardlowAssistantServer_YDQueryInterface"));
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(dlsym(lib, "_ZN16YardlowAssistant6Server7CServer5StartEi"), nullptr);
  EXPECT_EQ(query(&kIID_IServer, nullptr), 15);
  void* out = nullptr;
  ASSERT_EQ(query(&kIID_IServer, &out), 0);
  EXPECT_EQ(static_cast<IServer*>(out)->Release(), 0u);
  dlclose(lib);
}

// Whether a loopback port can be bound right now.
bool PortFree(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

TEST(StartStop, PortsAndFallback) {
  IServer* s = NewServer();
  EXPECT_EQ(Addresses(s), "");
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(s->GetAddresses(buffer, 4), 0u);
  EXPECT_EQ(buffer[0], '\0');
  if (PortFree(8090)) {
    EXPECT_EQ(s->Start(0), 8090);
    EXPECT_TRUE(s->IsRunning());
    // 8090 held by the first server: the second listens where the system says.
    IServer* second = NewServer();
    int32_t other = second->Start(0);
    EXPECT_NE(other, 0);
    EXPECT_NE(other, 8090);
    EXPECT_TRUE(second->IsRunning());
    EXPECT_TRUE(second->Stop());
    second->Release();
  }
  // Only the low 16 bits of the port count.
  if (PortFree(4464)) EXPECT_EQ(s->Start(70000), 4464);
  EXPECT_TRUE(s->IsRunning());
  // It listens on every address, so it names the machine's IPv4 addresses
  // (the loopback address only when it has no other).
  SetInterfaceSource([] {
    return QList<InterfaceInfo>{{true, false, {QHostAddress("192.168.1.10")}},
                                {true, true, {QHostAddress("127.0.0.1")}}};
  });
  EXPECT_EQ(Addresses(s), "192.168.1.10");
  SetInterfaceSource([] { return QList<InterfaceInfo>{{true, true, {QHostAddress("127.0.0.1")}}}; });
  EXPECT_EQ(Addresses(s), "127.0.0.1");
  SetInterfaceSource(nullptr);
  EXPECT_TRUE(s->Stop());
  EXPECT_FALSE(s->IsRunning());
  EXPECT_EQ(Addresses(s), "");
  s->Release();
}

TEST(StartStop, FromManyHostThreads) {
  IServer* s = NewServer();
  std::vector<std::thread> threads;
  std::atomic<int> started{0};
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      for (int k = 0; k < 5; ++k) {
        if (s->Start(0 + 30000 + i * 10 + k) != 0) ++started;
        s->IsRunning();
        Addresses(s);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(started.load(), 20);
  EXPECT_TRUE(s->IsRunning());
  std::thread([&] { EXPECT_TRUE(s->Stop()); }).join();
  EXPECT_FALSE(s->IsRunning());
  s->Release();
}

// Called in the application's own thread, where a blocking call into that
// thread cannot be made, Start still listens and Stop still stops. The
// task takes nothing from Qt's hand-over, which the thread checker cannot
// see: what it reads and writes sits here under a mutex, and its end is a
// promise.
struct OwnThreadCall {
  std::mutex mutex;
  IServer* server = nullptr;
  int32_t wanted = 0, got = -1;
  bool running = false, stopped = false, runningAfter = true;
  std::promise<void> done;
};
OwnThreadCall gOwnThreadCall;

TEST(StartStop, FromTheApplicationsOwnThread) {
  QCoreApplication* app = CServerApp::Instance().Application();
  ASSERT_NE(app, nullptr);
  OwnThreadCall& c = gOwnThreadCall;
  std::future<void> ended;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    c.server = NewServer();
    c.wanted = 20000 + ((getpid() + 7) % 20000);
    ended = c.done.get_future();
  }
  ASSERT_TRUE(QMetaObject::invokeMethod(
      app,
      [] {
        OwnThreadCall& t = gOwnThreadCall;
        std::lock_guard<std::mutex> lock(t.mutex);
        t.got = t.server->Start(t.wanted);
        t.running = t.server->IsRunning();
        t.stopped = t.server->Stop();
        t.runningAfter = t.server->IsRunning();
        t.done.set_value();
      },
      Qt::QueuedConnection));
  ended.wait();
  std::lock_guard<std::mutex> lock(c.mutex);
  EXPECT_NE(c.got, 0);
  EXPECT_TRUE(c.running);
  EXPECT_TRUE(c.stopped);
  EXPECT_FALSE(c.runningAfter);
  c.server->Release();
}

TEST(StartStop, AServingThreadThatHasEndedIsNotWaitedFor) {
  QCoreApplication* app = CServerApp::Instance().Application();
  ASSERT_NE(app, nullptr);
  auto* server = static_cast<CServer*>(NewServer());
  QThread ended;
  ended.start();
  ended.quit();
  ASSERT_TRUE(ended.wait(3000));
  // Qt moves an object only from its own thread: the executor is moved
  // there, onto the thread that no longer runs.
  MainCommandExecutor* e = server->executor;
  ASSERT_TRUE(QMetaObject::invokeMethod(app, [e, &ended] { e->moveToThread(&ended); }, Qt::BlockingQueuedConnection));
  ASSERT_EQ(e->thread(), &ended);
  auto answers = std::async(std::launch::async, [server] {
    bool stopped = server->Stop();
    return std::make_pair(stopped, server->Start(4464));
  });
  ASSERT_EQ(answers.wait_for(std::chrono::seconds(5)), std::future_status::ready);  // no wait for good
  auto [stopped, port] = answers.get();
  EXPECT_FALSE(stopped);
  EXPECT_EQ(port, 0);  // it cannot be moved to the application from here
  EXPECT_FALSE(server->IsRunning());
  EXPECT_EQ(server->Release(), 0u);
}

TEST(Addresses, LocalIPv4AddressesLastInterfaceFirst) {
  InterfaceInfo a{true, false, {QHostAddress("10.0.0.1"), QHostAddress("fe80::1")}};
  InterfaceInfo b{true, false, {QHostAddress("192.168.1.10")}};
  InterfaceInfo lo{true, true, {QHostAddress("127.0.0.1")}};
  InterfaceInfo down{false, false, {QHostAddress("172.16.0.1")}};
  SetInterfaceSource([&] { return QList<InterfaceInfo>{a, lo, b, down}; });
  QStringList texts;
  for (const QHostAddress& h : CollectLocalIPv4Addresses()) texts.append(h.toString());
  EXPECT_EQ(texts.join("; ").toStdString(), "192.168.1.10; 10.0.0.1");
  SetInterfaceSource([&] { return QList<InterfaceInfo>{lo, down}; });
  ASSERT_EQ(CollectLocalIPv4Addresses().size(), 1);
  EXPECT_EQ(CollectLocalIPv4Addresses().front().toString().toStdString(), "127.0.0.1");
  SetInterfaceSource(nullptr);

  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(CopyOut("192.168.1.10", buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 6), "192.1#");
  EXPECT_EQ(CopyOut("192.168.1.10", nullptr, 5), 12u);
  EXPECT_EQ(CopyOut("192.168.1.10", buffer, 0), 12u);
}

TEST(Application, OneApplicationHeldAtATime) {
  CServerApp& holder = CServerApp::Instance();
  QCoreApplication* app = holder.Application();
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(holder.ownsApplication);
  EXPECT_EQ(QThread::currentThread()->objectName().toStdString(), "Qt-Plugin Event Loop");
  EXPECT_NE(app->thread(), QThread::currentThread());  // served by the library's own thread
  holder.CreateApplication();
  EXPECT_EQ(holder.Application(), app);
  holder.SetApplication(reinterpret_cast<QCoreApplication*>(0x1234));
  EXPECT_EQ(holder.Application(), app);
  EXPECT_EQ(holder.Exec(), 0);
  holder.ProcessEvents();
}

TEST(Application, AServerKeptPastTheShutdownAnswersWithoutItsThread) {
  CServerApp& holder = CServerApp::Instance();
  IServer* s = NewServer();
  ASSERT_NE(s, nullptr);
  holder.Shutdown();  // deletes the thread the server's executor lived in
  EXPECT_FALSE(s->Stop());
  EXPECT_EQ(s->Start(4464), 0);  // no application to serve on
  EXPECT_FALSE(s->IsRunning());
  EXPECT_EQ(s->Release(), 0u);
  holder.CreateApplication();  // the later tests are served again
  ASSERT_NE(holder.Application(), nullptr);
}

TEST_F(Served, EveryAddressAndTheWrittenWireFormatFromTheFirstRequest) {
  // A fresh connection is answered from its first request on, on the
  // loopback address as on any other of the machine; a member the server
  // does not know changes nothing.
  Client c(port);
  ASSERT_TRUE(c.connected());
  c.Send("{\"cmd\":\"ping\",\"requestID\":\"7\"}\r\n\r\n");
  EXPECT_EQ(c.Read(Ok("7").size()), Ok("7"));
  c.Send("{\"cmd\":\"ping\",\"requestID\":\"t\",\"token\":\"anything\"}\r\n\r\n");
  EXPECT_EQ(c.Read(Ok("t").size()), Ok("t"));
  // Listening on every address takes IPv6 clients too.
  int fd = socket(AF_INET6, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_port = htons(port);
  a.sin6_addr = in6addr_loopback;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    static const char ping[] = "{\"cmd\":\"ping\",\"requestID\":\"6\"}\r\n\r\n";
    ASSERT_EQ(send(fd, ping, sizeof ping - 1, MSG_NOSIGNAL), ssize_t(sizeof ping - 1));
    char got[64] = {};
    size_t have = 0;
    while (have < Ok("6").size()) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 3000) != 1) break;
      ssize_t r = recv(fd, got + have, sizeof got - 1 - have, 0);
      if (r <= 0) break;
      have += size_t(r);
    }
    EXPECT_EQ(std::string(got, have), Ok("6"));
  }
  close(fd);
}

TEST_F(Served, PingReplies) {
  auto c = Connect();
  c->Send("{\"cmd\":\"ping\",\"requestID\":\"7\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("7").size()), Ok("7"));
  c->Send("{\"cmd\":\"ping\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("default").size()), Ok("default"));
  c->Send("{\"cmd\":\"ping\",\"requestID\":null}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("").size()), Ok(""));
  // Two in one segment, then one split over three.
  c->Send("{\"cmd\":\"ping\",\"requestID\":\"a\"}\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"b\"}\r\n\r\n");
  EXPECT_EQ(c->Read(2 * Ok("a").size()), Ok("a") + Ok("b"));
  c->Send("{\"cmd\":\"pi");
  EXPECT_EQ(c->Read(1, 200), "");
  c->Send("ng\",\"requestID\":\"c\"}\r\n");
  EXPECT_EQ(c->Read(1, 200), "");
  c->Send("\r\n");
  EXPECT_EQ(c->Read(Ok("c").size()), Ok("c"));
  // Comments are accepted.
  c->Send("{\"cmd\":\"ping\", /* note */ \"requestID\":\"d\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("d").size()), Ok("d"));
}

// The desktop sees Escape go down and come up again before the reply.
TEST_F(Served, EscapePressesTheKey) {
  ydwin32::TakeInjectedKeys();
  auto c = Connect();
  c->Send("{\"cmd\":\"escape\",\"requestID\":\"e\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("e").size()), Ok("e"));
  EXPECT_EQ(ydwin32::TakeInjectedKeys(), (std::vector<ydwin32::InjectedKey>{{0x1B, true}, {0x1B, false}}));
  EXPECT_EQ(GetKeyState(0x1B), 0) << "released again";
}

TEST_F(Served, ARequestThatDoesNotParseWholeGoesOnWithWhatWasRead) {
  ydwin32::TakeInjectedKeys();
  Listener l;
  server->AddListener(&l);
  auto c = Connect();
  // The command stands before a break: the reader has built it, so it runs.
  const std::string broken = "{\"cmd\":\"escape\",\"requestID\":\"e\",\"x\":";
  ::testing::internal::CaptureStdout();
  c->Send(broken + "\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"after\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("e").size() + Ok("after").size()), Ok("e") + Ok("after"));
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind("Failed to parse configuration\n", 0), 0u) << printed;
  EXPECT_GT(printed.size(), std::string("Failed to parse configuration\n").size()) << "the reader's messages follow";
  EXPECT_EQ(ydwin32::TakeInjectedKeys(), (std::vector<ydwin32::InjectedKey>{{0x1B, true}, {0x1B, false}}));
  EXPECT_TRUE(l.Seen().empty()) << "the server answered it itself";
  // A broken request that holds no command of the server's goes to the
  // listeners as it came.
  c->Send("{\"n\":1,\r\n\r\n");
  WaitSeen(l, 1);
  EXPECT_THAT(l.Seen(), ::testing::ElementsAre("{\"n\":1,"));
  server->RemoveListener(&l);
}

TEST_F(Served, OrdinaryRequestsGoToTheConnectionsListeners) {
  Listener first, second;
  first.reply = "one";
  second.reply = "two";
  second.data = "+data";
  server->AddListener(&first);
  server->AddListener(&second);
  auto c = Connect();
  c->Send("{\"cmd\":\"Ping\",\"requestID\":\"x\"}\r\n\r\n");
  EXPECT_EQ(c->Read(11), "onetwo+data");
  EXPECT_EQ(first.Seen(), (std::vector<std::string>{"{\"cmd\":\"Ping\",\"requestID\":\"x\"}"}));
  EXPECT_EQ(second.tags, (std::vector<int32_t>{42}));
  // Plain text and an empty request reach the listeners unchanged.
  first.reply = second.reply = second.data = "";
  c->Send("not json at all\r\n\r\n\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"s\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("s").size()), Ok("s"));
  EXPECT_THAT(first.Seen(), ::testing::ElementsAre(::testing::_, "not json at all", ""));
  // UICommand false-like values leave the request to the connection.
  c->Send("{\"UICommand\":0}\r\n\r\n{\"UICommand\":\"\"}\r\n\r\n{\"UICommand\":[]}\r\n\r\n"
          "{\"UICommand\":null}\r\n\r\n");
  WaitSeen(first, 7);
  EXPECT_EQ(first.Seen().size(), 7u);
  server->RemoveListener(&first);
  server->RemoveListener(&second);
}

TEST_F(Served, UICommandsGoToTheExecutorsCurrentListeners) {
  auto c = Connect();
  Listener late;
  late.reply = "never sent";
  server->AddListener(&late);  // after the connection was accepted
  c->Send("{\"cmd\":\"ordinary\"}\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"1\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("1").size()), Ok("1"));
  EXPECT_TRUE(late.Seen().empty());
  // A null UICommand is no UI command: it stays with the connection.
  c->Send("{\"cmd\":\"ordinary\",\"UICommand\":null}\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"n\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("n").size()), Ok("n"));
  EXPECT_TRUE(late.Seen().empty());
  c->Send("{\"cmd\":\"zoom\",\"UICommand\":true,\"requestID\":\"u\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("u").size()), Ok("u"));
  EXPECT_EQ(late.Seen(), (std::vector<std::string>{"{\"cmd\":\"zoom\",\"UICommand\":true,\"requestID\":\"u\"}"}));
  c->Send("{\"cmd\":\"ping\",\"requestID\":\"2\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("2").size() + 5, 500), Ok("2"));
  server->RemoveListener(&late);
}

TEST_F(Served, ARemovedListenerKeepsTheConnectionsAcceptedBeforeItsRemoval) {
  Listener l;
  server->AddListener(&l);
  server->AddListener(&l);
  auto a = Connect();
  auto b = Connect();
  a->Send("{\"n\":1}\r\n\r\n");
  WaitSeen(l, 2);
  EXPECT_EQ(l.Seen().size(), 2u);  // listed twice: called twice
  EXPECT_EQ(server->RemoveListener(&l), 2);
  EXPECT_EQ(server->RemoveListener(&l), 0);
  // The two connections keep the list they were accepted with; one made
  // after the removal does not have it.
  auto late = Connect();
  late->Send("{\"n\":0}\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"l\"}\r\n\r\n");
  EXPECT_EQ(late->Read(Ok("l").size()), Ok("l"));
  a->Send("{\"n\":2}\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"a\"}\r\n\r\n");
  b->Send("{\"n\":3}\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"b\"}\r\n\r\n");
  EXPECT_EQ(a->Read(Ok("a").size()), Ok("a"));
  EXPECT_EQ(b->Read(Ok("b").size()), Ok("b"));
  WaitSeen(l, 6);
  EXPECT_THAT(l.Seen(), ::testing::UnorderedElementsAre("{\"n\":1}", "{\"n\":1}", "{\"n\":2}", "{\"n\":2}",
                                                        "{\"n\":3}", "{\"n\":3}"));
  // UI commands go through the executor's current list: not to it.
  a->Send("{\"UICommand\":true,\"requestID\":\"u\"}\r\n\r\n");
  EXPECT_EQ(a->Read(Ok("u").size()), Ok("u"));
  EXPECT_EQ(l.Seen().size(), 6u);
}

TEST_F(Served, NoListenersNoAnswer) {
  auto c = Connect();
  c->Send("{\"cmd\":\"other\"}\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"z\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("z").size() + 1, 500), Ok("z"));
}

TEST_F(Served, PendingBytesAreCapped) {
  auto c = Connect();
  std::string chunk(64 * 1024, 'a');
  for (int i = 0; i < 16; ++i) c->Send(chunk);
  // Exactly at the cap: still read (given the time to read all of it before
  // the separator comes); the separator ends that request.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  c->Send("\r\n\r\n{\"cmd\":\"ping\"}\r\n\r\n");
  EXPECT_EQ(c->Read(Ok("default").size()), Ok("default"));
  auto d = Connect();
  for (int i = 0; i < 17; ++i) d->Send(chunk);
  EXPECT_TRUE(d->ClosedByPeer());
}

// Arrays nested n deep, as one request.
std::string Nested(size_t n, const std::string& inner = "") { return std::string(n, '[') + inner + std::string(n, ']'); }

TEST_F(Served, NestedRequestsAreRefusedOrAnsweredAndTheServerGoesOn) {
  const auto early = Connect();  // made before anything hostile came
  // Nested deep but within the reader's own limit: read whole and answered.
  {
    Client c(port);
    ASSERT_TRUE(c.connected());
    c.Send("{\"pad\":" + Nested(size_t(kRequestNestingLimit) - 10) +
           ",\"cmd\":\"ping\",\"requestID\":\"deep\"}\r\n\r\n");
    EXPECT_EQ(c.Read(Ok("deep").size()), Ok("deep"));
  }
  for (size_t depth : {250u, 1001u, 100000u}) {
    SCOPED_TRACE(depth);
    // As the first request of a connection and after others: too deep to
    // be read whole, it goes on as text; the connection is still answered.
    {
      Client c(port);
      ASSERT_TRUE(c.connected());
      c.Send(Nested(depth) + "\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"first\"}\r\n\r\n");
      EXPECT_EQ(c.Read(Ok("first").size()), Ok("first"));
    }
    auto c = Connect();
    c->Send(Nested(depth) + "\r\n\r\n{\"cmd\":\"ping\",\"requestID\":\"after\"}\r\n\r\n");
    EXPECT_EQ(c->Read(Ok("after").size()), Ok("after"));
    early->Send("{\"cmd\":\"ping\",\"requestID\":\"early\"}\r\n\r\n");
    EXPECT_EQ(early->Read(Ok("early").size()), Ok("early"));
  }
}

TEST_F(Served, OversizeRequestsCloseTheConnectionUnread) {
  Listener l;
  server->AddListener(&l);
  // Exactly at the bound it is read, also as a connection's first request.
  {
    Client c(port);
    std::string head = "{\"cmd\":\"ping\",\"requestID\":\"b\",\"pad\":\"";
    c.Send(head + std::string(size_t(kMaxPendingBytes) - head.size() - 2, 'x') + "\"}\r\n\r\n");
    EXPECT_EQ(c.Read(Ok("b").size()), Ok("b"));
  }
  // A finished request past the bound, sent at once with its separator:
  // the connection is closed and the request never handed to the listeners.
  auto c = Connect();
  c->Send("{\"pad\":\"" + std::string(size_t(kMaxPendingBytes), 'y') + "\"}\r\n\r\n{\"cmd\":\"ping\"}\r\n\r\n");
  EXPECT_TRUE(c->ClosedByPeer());
  EXPECT_TRUE(l.Seen().empty());
  server->RemoveListener(&l);
  Connect();
}

TEST_F(Served, IdleConnectionsAreKeptHoweverManyAndLongTheyWait) {
  auto first = Connect();
  std::vector<std::unique_ptr<Client>> idle;
  for (int i = 0; i < 100; ++i) {
    idle.push_back(std::make_unique<Client>(port));
    ASSERT_TRUE(idle.back()->connected());
  }
  idle.front()->Send("{\"cmd\":\"pi");
  EXPECT_FALSE(idle.front()->ClosedByPeer(1500)) << "the server closes no connection of its own accord";
  EXPECT_FALSE(idle.back()->ClosedByPeer(200));
  idle.front()->Send("ng\",\"requestID\":\"slow\"}\r\n\r\n");
  EXPECT_EQ(idle.front()->Read(Ok("slow").size()), Ok("slow"));
  idle.back()->Send("{\"cmd\":\"ping\",\"requestID\":\"last\"}\r\n\r\n");
  EXPECT_EQ(idle.back()->Read(Ok("last").size()), Ok("last"));
  first->Send("{\"cmd\":\"ping\",\"requestID\":\"first\"}\r\n\r\n");
  EXPECT_EQ(first->Read(Ok("first").size()), Ok("first"));
}

// A real client in a forked child (system calls only: the parent has other
// threads): one ping and its exact answer; 0 when answered, else the step
// that failed.
int PingFromChild(const sockaddr_in& a) {
  int real = socket(AF_INET, SOCK_STREAM, 0);
  if (real < 0 || connect(real, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return 3;
  static const char ping[] = "{\"cmd\":\"ping\",\"requestID\":\"real\"}\r\n\r\n";
  if (send(real, ping, sizeof ping - 1, MSG_NOSIGNAL) != ssize_t(sizeof ping - 1)) return 3;
  static const char want[] = "{\"requestID\":\"real\",\"res\":\"ok\"}\n\r\n";
  char got[sizeof want] = {};
  size_t have = 0;
  while (have < sizeof want - 1) {
    pollfd p{real, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1) return 5;
    ssize_t r = recv(real, got + have, sizeof want - 1 - have, 0);
    if (r <= 0) return 6;
    have += size_t(r);
  }
  return memcmp(got, want, sizeof want - 1) == 0 ? 0 : 7;
}

TEST_F(Served, ThousandsOfIdleConnectionsDoNotKeepARealClientOut) {
  // The descriptors of a desktop session: the idle connections come from
  // another process, so only the server's own count here.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = std::min<rlim_t>(1024, saved.rlim_max);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  auto early = Connect();
  constexpr int kIdle = 2000;
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only system calls here: the parent has other threads.
    close(ready[0]);
    close(done[1]);
    rlimit mine{rlim_t(kIdle + 64), rlim_t(kIdle + 64)};
    if (saved.rlim_max < mine.rlim_max) mine.rlim_cur = mine.rlim_max = saved.rlim_max;
    setrlimit(RLIMIT_NOFILE, &mine);
    char opened = 0;
    for (int i = 0; i < kIdle; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(port);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) _exit(2);
      // Paced, so the server's backlog does not drop connections (each
      // would wait a second for its retry).
      usleep(500);
    }
    // The real client comes from the network too: the server's own process
    // is out of descriptors.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (int code = PingFromChild(a); code != 0) _exit(code);
    opened = 1;
    if (write(ready[1], &opened, 1) != 1) _exit(3);
    (void)!read(done[0], &opened, 1);
    _exit(0);
  }
  close(ready[1]);
  close(done[0]);
  char byte = 0;
  EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the idle connections were made and the real client answered";
  // So is the one that was answered before the flood.
  early->Send("{\"cmd\":\"ping\",\"requestID\":\"early\"}\r\n\r\n");
  EXPECT_EQ(early->Read(Ok("early").size()), Ok("early"));
  EXPECT_EQ(write(done[1], &byte, 1), 1);
  int status = -1;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int fd : {ready[0], done[1]}) close(fd);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  // Once they are gone, a new client is served as ever.
  Connect();
}

TEST_F(Served, OutOfDescriptorsTheServerStillTakesARealClientInstead) {
  // The limit just above what the process holds at rest: the server can
  // keep two more connections, and idle ones from another process fill it.
  // The real client comes from there too: this process has no descriptor
  // left for it.
  auto early = Connect();
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  int open = 0;
  for (int fd = 0; fd < 4096; ++fd) open += fcntl(fd, F_GETFD) != -1 ? 1 : 0;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = rlim_t(open + 2);
  constexpr int kIdle = 40;  // below the listening backlog: every connect completes
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only system calls here: the parent has other threads.
    rlimit mine{rlim_t(kIdle + 64), rlim_t(kIdle + 64)};
    if (saved.rlim_max < mine.rlim_max) mine.rlim_cur = mine.rlim_max = saved.rlim_max;
    setrlimit(RLIMIT_NOFILE, &mine);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int first = -1;
    for (int i = 0; i < kIdle; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) _exit(2);
      if (first < 0) first = fd;
    }
    // The real client.
    if (int code = PingFromChild(a); code != 0) _exit(code);
    char byte = 1;
    if (write(ready[1], &byte, 1) != 1) _exit(8);
    (void)!read(done[0], &byte, 1);
    // The oldest idle connection gave way to the newer ones.
    pollfd p{first, POLLIN, 0};
    char c;
    if (poll(&p, 1, 3000) != 1 || recv(first, &c, 1, 0) > 0) _exit(4);
    _exit(0);
  }
  close(ready[1]);
  close(done[0]);
  char byte = 0;
  EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the real client was answered";
  early->Send("{\"cmd\":\"ping\",\"requestID\":\"early\"}\r\n\r\n");
  EXPECT_EQ(early->Read(Ok("early").size()), Ok("early")) << "one that has sent a request is never closed";
  EXPECT_EQ(write(done[1], &byte, 1), 1);
  int status = -1;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  close(ready[0]);
  close(done[1]);
  // Once they are gone, a new client is served as ever.
  Connect();
}

TEST_F(Served, PeerClientInPython) {
  std::string cmd = std::string("/usr/bin/python3 ") + ASSIST_PEER_CLIENT + " " + std::to_string(port);
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(Message, GetRequest) {
  CMessage m;
  size_t length = 99;
  EXPECT_FALSE(m.GetRequest(nullptr, &length));
  EXPECT_EQ(length, 99u);
  m.request = "abc";
  EXPECT_TRUE(m.GetRequest(nullptr, &length));
  EXPECT_EQ(length, 3u);
  char buffer[10];
  std::memset(buffer, '#', sizeof buffer);
  length = 3;
  EXPECT_TRUE(m.GetRequest(buffer, &length));
  EXPECT_EQ(std::string(buffer, 4), "abc#");
  std::memset(buffer, '#', sizeof buffer);
  length = 2;
  EXPECT_TRUE(m.GetRequest(buffer, &length));
  EXPECT_EQ(std::string(buffer, 3), "ab#");
  EXPECT_EQ(length, 2u);
  std::memset(buffer, '#', sizeof buffer);
  length = 10;
  EXPECT_TRUE(m.GetRequest(buffer, &length));
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(buffer[0], '#');
  m.request = QString::fromUtf8("\xC3\xA9t\xC3\xA9");
  EXPECT_TRUE(m.GetRequest(nullptr, &length));
  EXPECT_EQ(length, 5u);
  m.EndDispatch();
  length = 7;
  EXPECT_TRUE(m.GetRequest(buffer, &length));
  EXPECT_EQ(length, 0u);

  EXPECT_TRUE(m.SetReply("first\0ignored", -1));
  EXPECT_EQ(m.reply.toStdString(), "first");
  EXPECT_TRUE(m.SetReply("second", 3));
  EXPECT_EQ(m.reply.toStdString(), "sec");
  m.ResetReply();
  EXPECT_TRUE(m.reply.isNull());
}

TEST(DataDevice, Forwards) {
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  CDataIODevice d(&buffer);
  EXPECT_EQ(d.write("hello"), 5);
  EXPECT_EQ(d.write("xyz\0w", 5), 5);
  EXPECT_EQ(d.size(), 10);
  EXPECT_TRUE(d.seekByte(200));
  EXPECT_EQ(d.pos(), 200);
  EXPECT_TRUE(d.seek(1));
  char c = 0;
  EXPECT_TRUE(d.getChar(&c));
  EXPECT_EQ(c, 'e');
  char two[3] = {};
  EXPECT_EQ(d.peek(two, 2), 2);
  EXPECT_EQ(std::string(two), "ll");
  EXPECT_FALSE(d.isSequential());
}

}  // namespace
