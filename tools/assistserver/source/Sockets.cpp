// Connections: framing of requests, the server's own commands and the
// dispatch to the host's listeners.
#include <json/json.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTimer>
#include <cstdio>

#include "AssistServer.h"
#include "ydfc/tools/JsonCppRead.h"

namespace YardlowAssistant::Server {

namespace {

const QByteArray kSeparator("\r\n\r\n", 4);
// Bytes taken off a socket at a time, and what Qt may hold unread for it.
constexpr qint64 kReadChunk = 64 << 10;
// After the system refused to accept and no descriptor could be freed, the
// next try.
constexpr int kAcceptRetryMs = 100;

// A string member as the protocol reads it: absent gives "default", null
// gives an empty text; members of other kinds count as absent.
std::string StringMember(const Json::Value& root, const char* name) {
  if (!root.isObject() || !root.isMember(name)) return "default";
  const Json::Value& v = root[name];
  if (v.isNull()) return std::string();
  if (v.isString()) return v.asString();
  return "default";
}

bool Truth(const Json::Value& v) {
  switch (v.type()) {
    case Json::nullValue:
      return false;
    case Json::booleanValue:
      return v.asBool();
    case Json::intValue:
      return v.asLargestInt() != 0;
    case Json::uintValue:
      return v.asLargestUInt() != 0;
    case Json::realValue:
      return v.asDouble() != 0.0;
    case Json::stringValue:
      return !v.asString().empty();
    case Json::arrayValue:
    case Json::objectValue:
      return v.size() != 0;
  }
  return false;
}

QByteArray OkReply(const Json::Value& root) {
  Json::Value reply(Json::objectValue);
  reply["requestID"] = StringMember(root, "requestID");
  reply["res"] = "ok";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  Json::FastWriter writer;
  std::string text = writer.write(reply);
#pragma GCC diagnostic pop
  return QByteArray::fromStdString(text) + "\r\n";
}

}  // namespace

TCPServer::TCPServer(MainCommandExecutor* owner) : executor(owner) {}

namespace {

int OpenSpare() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

}  // namespace

bool TCPServer::Listen(const QHostAddress& address, quint16 port) {
  StopWatching();
  if (isListening()) close();
  if (!listen(address, port)) return false;
  // Qt's notifier stays off from here on: this server accepts for itself.
  pauseAccepting();
  if (spare_ < 0) spare_ = OpenSpare();
  watcher_ = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
  connect(watcher_, &QSocketNotifier::activated, this, [this] { AcceptPending(); });
  return true;
}

void TCPServer::StopWatching() {
  delete watcher_;
  watcher_ = nullptr;
}

void TCPServer::PauseThenWatch() {
  // Nothing could be accepted and nothing freed: try again a little later
  // rather than turning on a socket that stays readable.
  watcher_->setEnabled(false);
  QPointer<QSocketNotifier> watcher(watcher_);
  QTimer::singleShot(kAcceptRetryMs, this, [this, watcher] {
    if (!watcher) return;
    if (spare_ < 0) spare_ = OpenSpare();
    watcher->setEnabled(true);
  });
}

void TCPServer::AcceptPending() {
  if (!watcher_) return;
  const int listening = int(socketDescriptor());
  // A burst at a time, so that the connections already held are served too.
  for (int burst = 0; burst < kAcceptBurst; ++burst) {
    int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
      incomingConnection(fd);
      continue;
    }
    const int error = errno;
    if (error == EINTR || error == ECONNABORTED || error == EPROTO) continue;
    if (error == EAGAIN || error == EWOULDBLOCK) return;
    if ((error != EMFILE && error != ENFILE) || spare_ < 0) {
      PauseThenWatch();
      return;
    }
    ::close(spare_);
    spare_ = -1;
    fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      spare_ = OpenSpare();
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      PauseThenWatch();
      return;
    }
    // The oldest connection that has sent nothing yet gives its descriptor
    // back, and the spare is taken again from it. Only out of descriptors:
    // otherwise no connection is ever closed by the server.
    if (CloseOldestSilent()) spare_ = OpenSpare();
    if (spare_ < 0) {
      ::close(fd);  // every connection held has sent a request
      spare_ = OpenSpare();
      continue;
    }
    incomingConnection(fd);
  }
}

bool TCPServer::CloseOldestSilent() {
  for (SocketWorker* w : workers)
    if (w->socket && !w->HasSentRequest()) {
      w->Refuse();  // leaves the list through socketClosed
      return true;
    }
  return false;
}

TCPServer::~TCPServer() {
  StopWatching();
  if (spare_ >= 0) ::close(spare_);
  QList<SocketWorker*> copy = workers;
  for (SocketWorker* w : copy)
    if (w->socket) w->socket->disconnectFromHost();
}

void TCPServer::socketClosed(SocketWorker* worker) { workers.removeOne(worker); }

void TCPServer::incomingConnection(qintptr descriptor) {
  auto* worker = new SocketWorker(descriptor, executor->listeners->Current(), executor->listeners);
  connect(worker, SIGNAL(executeInMainThread(QString)), executor, SLOT(executeCommand(QString)));
  connect(worker, SIGNAL(socketClosed(YardlowAssistant::Server::SocketWorker*)), this,
          SLOT(socketClosed(YardlowAssistant::Server::SocketWorker*)));
  worker->onStarted();
  workers.append(worker);
}

SocketWorker::SocketWorker(qintptr d, QList<IMessageListener*> list, std::shared_ptr<ListenerRegistry> registry,
                           QObject* parent)
    : QObject(parent), descriptor(d), listeners(std::move(list)), registry_(std::move(registry)) {}

SocketWorker::~SocketWorker() = default;

void SocketWorker::onStarted() {
  socket = new QTcpSocket(parent());
  // A descriptor that cannot be attached leaves the connection in the
  // server's list, reading nothing.
  if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) return;
  // What Qt reads ahead for a connection is bounded too.
  socket->setReadBufferSize(kReadChunk);
  connect(socket, SIGNAL(readyRead()), this, SLOT(onSocketReadyRead()));
  connect(socket, SIGNAL(disconnected()), this, SLOT(onSocketDisconnected()));
}

void SocketWorker::onSocketReadyRead() {
  while (!closing_ && socket) {
    const int at = pending.indexOf(kSeparator);
    if (at < 0) {
      // A request is never held, nor parsed, past its bound: finished or
      // not, a longer one closes the connection.
      if (pending.size() > kMaxPendingBytes + kSeparator.size() - 1) {
        Refuse();
        return;
      }
      if (socket->bytesAvailable() <= 0) return;
      pending.append(socket->read(kReadChunk));
      continue;
    }
    if (at > kMaxPendingBytes) {
      Refuse();
      return;
    }
    QByteArray request = pending.left(at);
    pending.remove(0, at + kSeparator.size());
    sentRequest_ = true;
    // Nothing a request holds ends the serving loop: a failure inside its
    // handling (a reader's or an allocation's) drops that request only.
    try {
      Process(request);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assistserver: request dropped: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "assistserver: request dropped\n");
    }
  }
}

void SocketWorker::Refuse() {
  closing_ = true;
  pending.clear();
  if (socket) socket->abort();  // a connected socket reports its end at once
  if (!gone_) onSocketDisconnected();
}

void SocketWorker::Process(const QByteArray& requestBytes) {
  QString text = QString::fromUtf8(requestBytes);
  Json::Value root;
  std::string errors;
  YDFC::Tools::JsonCppOptions options;
  options.collectComments = true;
  // The request reader's own nesting limit: a request nested up to it is read
  // whole. Past it the reader throws, and an exception thrown out of the
  // connection's read would end the server (a crash); a request too deep
  // fails to parse like any other broken text instead.
  options.maxDepth = kRequestNestingLimit;
  if (!YDFC::Tools::ReadJsonCpp(text.toStdString(), root, &errors, options)) {
    // Whatever the reader built before it stopped is what is read below.
    std::printf("%s", "Failed to parse configuration\n");
    std::printf("%s", errors.c_str());
    std::fflush(stdout);
  }
  std::string cmd = StringMember(root, "cmd");
  if (cmd == "ping") {
    socket->write(OkReply(root));
    return;
  }
  if (cmd == "escape") {
    PressKey(0x1B, true);
    PressKey(0x1B, false);
    socket->write(OkReply(root));
    return;
  }
  if (root.isObject() && Truth(root.get("UICommand", false))) {
    emit executeInMainThread(text);
    socket->write(OkReply(root));
    return;
  }
  std::lock_guard<std::recursive_mutex> lock(registry_->Lock());
  QList<IMessageListener*> noted = listeners;
  CDataIODevice device(socket);
  message.request = text;
  for (IMessageListener* listener : noted) {
    message.ResetReply();
    if (listener) listener->OnMessage(&message);
    if (!message.reply.isNull()) socket->write(message.reply.toUtf8());
    if (message.dataSender) message.dataSender->SendData(&device, message.senderTag);
  }
  message.EndDispatch();
}

void SocketWorker::onSocketDisconnected() {
  if (gone_) return;
  gone_ = true;
  closing_ = true;
  emit socketClosed(this);
  if (socket) socket->deleteLater();
  socket = nullptr;
  emit finished();
  deleteLater();
}

}  // namespace YardlowAssistant::Server
