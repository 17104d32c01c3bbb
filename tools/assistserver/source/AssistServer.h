// The assistant server's objects: the server and application holder the
// export hands out, the command executor that owns the listening servers,
// the connections, the message and the data device.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "AssistantInterfaces.h"

Q_DECLARE_INTERFACE(YardlowAssistant::Server::IServer, "IServer")
Q_DECLARE_INTERFACE(YardlowAssistant::Server::IServerApp, "IServerApp")

namespace YardlowAssistant::Server {

class SocketWorker;
class TCPServer;

// What the desktop and the network look like, behind seams tests replace.
struct InterfaceInfo {
  bool up = false;
  bool loopback = false;
  QList<QHostAddress> addresses;
};
using InterfaceSource = std::function<QList<InterfaceInfo>()>;
void SetInterfaceSource(InterfaceSource source);  // null: the machine's own
// A key pressed or released on the desktop (keyboard-input injection).
void PressKey(uint16_t virtualKey, bool down);
QList<QHostAddress> CollectLocalIPv4Addresses();

// The largest request: one that grows past it, finished or not, closes the
// connection unparsed.
inline constexpr qsizetype kMaxPendingBytes = 1 << 20;
// Arrays and objects inside one another a request may hold: the request
// reader's own stack limit.
inline constexpr int kRequestNestingLimit = 1000;
// Connections accepted at one turn of the event loop, so that the
// connections already held are served too.
inline constexpr int kAcceptBurst = 64;

// The executor's current listeners, shared between the host threads that add
// and remove them and the thread that serves the connections. Each
// connection keeps the copy taken when it was accepted: a listener removed
// later still hears that connection's ordinary requests until it closes, so
// the host keeps a listener alive while connections made before its removal
// are open.
class ListenerRegistry {
 public:
  void Add(IMessageListener* listener);
  int32_t Remove(IMessageListener* listener);
  QList<IMessageListener*> Current();
  std::recursive_mutex& Lock() { return mutex_; }

 private:
  std::recursive_mutex mutex_;
  QList<IMessageListener*> current_;
};

class CMessage : public IMessage {
 public:
  bool GetRequest(void* buffer, size_t* length) override;
  void* GetContext() override { return context; }
  bool SetReply(const char* text, int32_t length) override;
  bool SetDataSender(IDataSender* sender, int32_t tag) override;

  void ResetReply();
  void EndDispatch();

  QString request;
  void* context = nullptr;
  QString reply;
  IDataSender* dataSender = nullptr;
  int32_t senderTag = 0;
};

class CDataIODevice : public IDataIO {
 public:
  explicit CDataIODevice(QIODevice* device) : device_(device) {}
  bool atEnd() override { return device_->atEnd(); }
  int64_t bytesAvailable() override { return device_->bytesAvailable(); }
  int64_t bytesToWrite() override { return device_->bytesToWrite(); }
  bool canReadLine() override { return device_->canReadLine(); }
  bool getChar(char* c) override { return device_->getChar(c); }
  bool isOpen() override { return device_->isOpen(); }
  bool isReadable() override { return device_->isReadable(); }
  bool isSequential() override { return device_->isSequential(); }
  bool isWritable() override { return device_->isWritable(); }
  int64_t peek(char* data, int64_t maxSize) override { return device_->peek(data, maxSize); }
  int64_t pos() override { return device_->pos(); }
  bool putChar(char c) override { return device_->putChar(c); }
  int64_t read(char* data, int64_t maxSize) override { return device_->read(data, maxSize); }
  int64_t readLine(char* data, int64_t maxSize) override { return device_->readLine(data, maxSize); }
  bool reset() override { return device_->reset(); }
  bool seek(int64_t position) override { return device_->seek(position); }
  bool seekByte(uint8_t position) override { return device_->seek(qint64(position)); }
  int64_t size() override { return device_->size(); }
  void ungetChar(char c) override { device_->ungetChar(c); }
  bool waitForBytesWritten(int32_t ms) override { return device_->waitForBytesWritten(ms); }
  bool waitForReadyRead(int32_t ms) override { return device_->waitForReadyRead(ms); }
  int64_t write(const char* text) override { return device_->write(text); }
  int64_t write(const char* data, int64_t size) override { return device_->write(data, size); }

 private:
  QIODevice* device_;
};

// Carries tasks into another thread (see RunIn in Server.cpp); deletes
// itself once it has run them.
class TaskPump : public QObject {
  Q_OBJECT
 public:
  void Push(std::function<void()> task);
 public slots:
  void drain();

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

class MainCommandExecutor : public QObject {
  Q_OBJECT
 public:
  MainCommandExecutor();
  ~MainCommandExecutor() override;

  TCPServer* server = nullptr;
  std::shared_ptr<ListenerRegistry> listeners = std::make_shared<ListenerRegistry>();
  CMessage message;

  // Read by the host's threads while the serving thread changes them.
  std::mutex stateMutex;
  bool listening = false;
  QHostAddress boundAddress;

 public slots:
  void executeCommand(QString request);
  int Start(int port);
  void Stop();
};

class TCPServer : public QTcpServer {
  Q_OBJECT
 public:
  explicit TCPServer(MainCommandExecutor* owner);
  ~TCPServer() override;

  MainCommandExecutor* executor;
  QList<SocketWorker*> workers;

  // Listens and takes over accepting. The server listens on every address
  // and keeps each connection until its peer closes it, so any peer on the
  // network that opens connections and sends nothing can take every
  // descriptor of the process. Accepted as connections come, the server
  // would then be unreachable for good: the listening socket stays readable,
  // each accept fails, the event loop turns on it without end and no client
  // is served again (input handled unsafely). Out of descriptors only, the
  // oldest connection that has sent nothing yet makes room for the newcomer;
  // otherwise the server never closes a connection.
  bool Listen(const QHostAddress& address, quint16 port);

 signals:
  void finished();
 public slots:
  void socketClosed(YardlowAssistant::Server::SocketWorker* worker);

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  // Closes the oldest connection that has not sent a request yet; false
  // when there is none.
  bool CloseOldestSilent();
  // Accepts what waits on the listening socket. Out of descriptors, the
  // spare one is given up for a moment: the newcomer is accepted on it and
  // takes the place of the oldest connection that has sent nothing yet, or
  // is closed at once when there is none, so the backlog always drains.
  void AcceptPending();
  void StopWatching();
  void PauseThenWatch();
  QSocketNotifier* watcher_ = nullptr;
  int spare_ = -1;
};

class SocketWorker : public QObject {
  Q_OBJECT
 public:
  SocketWorker(qintptr descriptor, QList<IMessageListener*> listeners, std::shared_ptr<ListenerRegistry> registry,
               QObject* parent = nullptr);
  ~SocketWorker() override;

  QTcpSocket* socket = nullptr;
  qintptr descriptor;
  QList<IMessageListener*> listeners;
  CMessage message;
  QByteArray pending;

 signals:
  void executeInMainThread(QString request);
  void socketClosed(YardlowAssistant::Server::SocketWorker* worker);
  void finished();
 public slots:
  void onStarted();
  void onSocketReadyRead();
  void onSocketDisconnected();

 public:
  // Whether a whole request has come on the connection.
  bool HasSentRequest() const { return sentRequest_; }
  // Closes the connection unanswered.
  void Refuse();

 private:
  void Process(const QByteArray& request);
  std::shared_ptr<ListenerRegistry> registry_;
  bool sentRequest_ = false;
  bool closing_ = false;
  bool gone_ = false;
};

class CServer : public QObject, public IServer {
  Q_OBJECT
  Q_INTERFACES(YardlowAssistant::Server::IServer)
 public:
  CServer();
  ~CServer() override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  bool IsRunning() override;
  int32_t Start(int32_t port) override;
  bool Stop() override;
  void AddListener(IMessageListener* listener) override;
  int32_t RemoveListener(IMessageListener* listener) override;
  size_t GetAddresses(char* buffer, size_t length) override;

  MainCommandExecutor* executor;
  // Plain: the host uses each object from one thread at a time.
  int32_t refCount = 0;

 private:
  // The executor's slot by name, blocking until it has run (see Server.cpp).
  bool InvokeOnExecutor(const char* slot, QGenericReturnArgument result = QGenericReturnArgument(),
                        QGenericArgument argument = QGenericArgument());
};

class CServerApp : public QObject, public IServerApp {
  Q_OBJECT
  Q_INTERFACES(YardlowAssistant::Server::IServerApp)
 public:
  static CServerApp& Instance();
  uint32_t AddRef() override;
  uint32_t Release() override;
  void SetApplication(QCoreApplication* application) override;
  void CreateApplication() override;
  void Shutdown() override;
  void ProcessEvents() override;
  int32_t Exec() override;
  QCoreApplication* Application();

  int32_t refCount = 0;
  bool ownsApplication = false;
  QCoreApplication* application = nullptr;
  QThread* thread = nullptr;

 public slots:
  void OnExec();

 private:
  std::mutex mutex_;
};

// Copies text into buffer the way GetAddresses does.
size_t CopyOut(const QByteArray& text, char* buffer, size_t length);

}  // namespace YardlowAssistant::Server

Q_DECLARE_METATYPE(YardlowAssistant::Server::SocketWorker*)
