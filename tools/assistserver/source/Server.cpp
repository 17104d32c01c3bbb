// The server object, the application holder, the command executor and the
// library's one export.
#include <QMetaObject>
#include <cstring>
#include <future>
#include <new>

#include "AssistServer.h"

// Qt orders the delivery of an event before the slot runs; the thread
// checker cannot see that inside Qt, so it is told.
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define YD_HANDED_OVER(p) __tsan_release(p)
#define YD_TAKEN_OVER(p) __tsan_acquire(p)
#else
#define YD_HANDED_OVER(p) ((void)(p))
#define YD_TAKEN_OVER(p) ((void)(p))
#endif

namespace YardlowAssistant::Server {

namespace {

constexpr quint16 kDefaultPort = 8090;

// Runs f in the thread of object and waits for it; false when it could not
// be delivered. The task travels through a queue of our own under a mutex
// and its end is a promise, so every hand-over between the host's thread
// and the serving thread is one the thread checker sees; Qt only wakes the
// serving thread.
template <typename F>
bool RunIn(QObject* object, F f) {
  QThread* target = object->thread();
  if (target == QThread::currentThread()) {
    f();
    return true;
  }
  // No thread at all once the library's own thread has been deleted by a
  // shutdown: nothing can serve the call there either.
  if (!target || !target->isRunning()) return false;
  std::promise<void> done;
  std::future<void> ready = done.get_future();
  auto* pump = new TaskPump;
  pump->Push([&] {
    f();
    done.set_value();
  });
  pump->moveToThread(target);
  YD_HANDED_OVER(pump);
  if (!QMetaObject::invokeMethod(pump, "drain", Qt::QueuedConnection)) {
    delete pump;
    return false;
  }
  ready.wait();
  return true;
}

}  // namespace

void TaskPump::Push(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasks_.push_back(std::move(task));
}

void TaskPump::drain() {
  YD_TAKEN_OVER(this);
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks.swap(tasks_);
  }
  for (auto& t : tasks) t();
  delete this;
}

MainCommandExecutor::MainCommandExecutor() { qRegisterMetaType<SocketWorker*>("YardlowAssistant::Server::SocketWorker*"); }

MainCommandExecutor::~MainCommandExecutor() { Stop(); }

void MainCommandExecutor::executeCommand(QString request) {
  std::lock_guard<std::recursive_mutex> lock(listeners->Lock());
  message.request = request;
  for (IMessageListener* listener : listeners->Current()) {
    message.ResetReply();
    if (listener) listener->OnMessage(&message);
  }
  message.EndDispatch();
}

int MainCommandExecutor::Start(int port) {
  YD_TAKEN_OVER(this);
  struct HandBack {
    MainCommandExecutor* self;
    ~HandBack() { YD_HANDED_OVER(self); }
  } handBack{this};
  if (!server) server = new TCPServer(this);
  {
    std::lock_guard<std::mutex> lock(stateMutex);
    listening = false;
  }
  // Every IPv4 and IPv6 address of the machine, and no sign-in: the server
  // is reachable by every client of the local network by design, which is
  // what the assistant's clients on other machines need. A site that does
  // not want this keeps the host from loading the library. What a client
  // can send is still bounded (kMaxPendingBytes).
  const QHostAddress address(QHostAddress::Any);
  quint16 wanted = port == 0 ? kDefaultPort : quint16(port);
  if (!server->Listen(address, wanted) && !server->Listen(address, 0)) return 0;
  std::lock_guard<std::mutex> lock(stateMutex);
  listening = true;
  boundAddress = server->serverAddress();
  return server->serverPort();
}

void MainCommandExecutor::Stop() {
  YD_TAKEN_OVER(this);
  struct HandBack {
    MainCommandExecutor* self;
    ~HandBack() { YD_HANDED_OVER(self); }
  } handBack{this};
  {
    std::lock_guard<std::mutex> lock(stateMutex);
    listening = false;
  }
  delete server;
  server = nullptr;
}

CServer::CServer() : executor(new MainCommandExecutor) {
  // Moved at once when an application is held: Qt moves an object only from
  // the thread it lives in, so a move left to Start would fail for every
  // host thread but the creating one, and the blocking call that follows it
  // would wait for good on a thread that serves nothing for the executor.
  if (QCoreApplication* app = CServerApp::Instance().Application()) executor->moveToThread(app->thread());
}

CServer::~CServer() {
  // The executor and its servers live in the serving thread: they go there.
  MainCommandExecutor* e = executor;
  if (!RunIn(e, [e] { delete e; })) delete e;
}

uint32_t CServer::AddRef() { return uint32_t(++refCount); }

uint32_t CServer::Release() {
  if (refCount > 0) --refCount;
  int32_t now = refCount;
  if (now == 0) delete this;
  return uint32_t(now);
}

bool CServer::IsRunning() {
  std::lock_guard<std::mutex> lock(executor->stateMutex);
  return executor->listening;
}

// Start and Stop invoke the executor's slots by name with a blocking queued
// connection. Two cases are served otherwise, each because that invocation
// cannot complete:
// - Called in the application's own thread, Qt refuses a blocking call into
//   the calling thread: Start would answer the requested port although
//   nothing listens, and Stop would leave the server listening (a failure
//   reported as success). There the slot runs directly.
// - A serving thread that does not run: the queued call would never be
//   delivered and the caller would wait for good. It is not made (Start
//   answers the port as asked, Stop false, as for any invocation that did
//   not take place).
bool CServer::InvokeOnExecutor(const char* slot, QGenericReturnArgument result, QGenericArgument argument) {
  QThread* target = executor->thread();
  if (target == QThread::currentThread())
    return QMetaObject::invokeMethod(executor, slot, Qt::DirectConnection, result, argument);
  // A server kept past the application's shutdown lives in no thread any
  // more (its deleted thread leaves none): it is served as one whose thread
  // does not run, never dereferenced.
  if (!target || !target->isRunning()) return false;
  // Qt's own hand-over is not seen by the thread checker: it is told.
  YD_HANDED_OVER(executor);
  bool done = QMetaObject::invokeMethod(executor, slot, Qt::BlockingQueuedConnection, result, argument);
  YD_TAKEN_OVER(executor);
  return done;
}

int32_t CServer::Start(int32_t port) {
  QCoreApplication* app = CServerApp::Instance().Application();
  if (!app) return 0;  // nothing to serve on
  // The executor moves to the application's thread here when the
  // constructor could not move it (no application was held then). Qt moves
  // an object only from the thread it lives in: called from any other
  // thread, the move would not happen and the blocking call would wait on a
  // thread that serves nothing for it, for good. It answers 0 instead.
  if (executor->thread() != app->thread()) {
    if (executor->thread() != QThread::currentThread()) return 0;
    executor->moveToThread(app->thread());
  }
  int result = port;
  InvokeOnExecutor("Start", Q_RETURN_ARG(int, result), Q_ARG(int, port));
  return result;
}

bool CServer::Stop() { return InvokeOnExecutor("Stop"); }

void CServer::AddListener(IMessageListener* listener) { executor->listeners->Add(listener); }

int32_t CServer::RemoveListener(IMessageListener* listener) { return executor->listeners->Remove(listener); }

size_t CServer::GetAddresses(char* buffer, size_t length) {
  bool listening;
  QHostAddress address;
  {
    std::lock_guard<std::mutex> lock(executor->stateMutex);
    listening = executor->listening;
    address = executor->boundAddress;
  }
  if (!listening) {
    if (buffer && length) buffer[0] = 0;
    return 0;
  }
  QList<QHostAddress> list;
  if (address == QHostAddress(QHostAddress::Any)) list = CollectLocalIPv4Addresses();
  else list.append(address);
  QStringList texts;
  for (const QHostAddress& a : list) texts.append(a.toString());
  return CopyOut(texts.join("; ").toUtf8(), buffer, length);
}

CServerApp& CServerApp::Instance() {
  static CServerApp app;
  return app;
}

uint32_t CServerApp::AddRef() { return uint32_t(++refCount); }

uint32_t CServerApp::Release() {
  if (refCount > 0) --refCount;
  return uint32_t(refCount);
}

QCoreApplication* CServerApp::Application() {
  std::lock_guard<std::mutex> lock(mutex_);
  return application;
}

void CServerApp::SetApplication(QCoreApplication* app) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (application) return;
  application = app;
  ownsApplication = false;
}

void CServerApp::CreateApplication() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (application) return;
  // The library's loop thread runs Qt's own event dispatcher: the GLib one
  // does not serve an application object that moves to another thread.
  if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  static int argc = 1;
  static char arg0[] = "app";
  static char* argv[] = {arg0, nullptr};
  application = new QCoreApplication(argc, argv);
  application->thread()->setObjectName("Qt-Plugin Event Loop");
  ownsApplication = true;
  thread = new QThread;
  application->moveToThread(thread);
  connect(thread, SIGNAL(started()), this, SLOT(OnExec()));
  connect(thread, SIGNAL(finished()), thread, SLOT(deleteLater()));
  thread->start(QThread::InheritPriority);
}

void CServerApp::Shutdown() {
  QCoreApplication* app;
  QThread* t;
  bool owns;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    app = application;
    t = thread;
    owns = ownsApplication;
    application = nullptr;
    thread = nullptr;
    ownsApplication = false;
  }
  if (!app) return;
  if (owns && t) {
    // The application comes back to this thread before its thread ends, so
    // both are released here once nothing runs in them.
    QThread* here = QThread::currentThread();
    RunIn(app, [app, here] { app->moveToThread(here); });
    disconnect(t, nullptr, t, nullptr);
    t->quit();
    t->wait();
    delete t;
  }
  QCoreApplication::quit();
  if (owns) delete app;
}

void CServerApp::ProcessEvents() {
  if (Application()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int32_t CServerApp::Exec() {
  QCoreApplication* app = Application();
  if (app) QMetaObject::invokeMethod(app, "exec", Qt::QueuedConnection);
  return 0;
}

void CServerApp::OnExec() { Exec(); }

}  // namespace YardlowAssistant::Server

using namespace YardlowAssistant::Server;

extern "C" __attribute__((visibility("default"))) int32_t YardlowAssistantServer_YDQueryInterface(const YDIID* id,
                                                                                                   void** out) {
  if (!out) return 15;
  if (!id) return 5;
  auto same = [](const YDIID& a, const YDIID& b) { return std::memcmp(&a, &b, sizeof(YDIID)) == 0; };
  if (same(*id, kIID_IServer)) {
    // The object's own storage is not its only allocation: its constructor
    // makes the executor, its listener registry and Qt's private data, any
    // of which may fail. No exception leaves this C export: every failed
    // allocation while the object is made answers 1.
    CServer* server = nullptr;
    try {
      server = new (std::nothrow) CServer;
    } catch (...) {
      return 1;
    }
    if (!server) return 1;
    server->AddRef();
    *out = static_cast<IServer*>(server);
    return 0;
  }
  if (same(*id, kIID_IServerApp)) {
    CServerApp& app = CServerApp::Instance();
    app.AddRef();
    *out = static_cast<IServerApp*>(&app);
    return 0;
  }
  return 5;
}
