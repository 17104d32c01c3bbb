// Connections: framing of requests, the token check, the server's own
// commands and the dispatch to the host's listeners.
#include <json/json.h>

#include <cstdio>

#include "AssistServer.h"

namespace YardlowAssistant::Server {

namespace {

const QByteArray kSeparator("\r\n\r\n", 4);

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

bool SameToken(const std::string& a, const std::string& b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

TCPServer::~TCPServer() {
  QList<SocketWorker*> copy = workers;
  for (SocketWorker* w : copy)
    if (w->socket) w->socket->disconnectFromHost();
}

void TCPServer::socketClosed(SocketWorker* worker) { workers.removeOne(worker); }

void TCPServer::incomingConnection(qintptr descriptor) {
  std::string token;
  {
    std::lock_guard<std::mutex> lock(executor->stateMutex);
    token = executor->token;
  }
  auto* worker = new SocketWorker(descriptor, executor->listeners->Current(), executor->listeners, token);
  connect(worker, SIGNAL(executeInMainThread(QString)), executor, SLOT(executeCommand(QString)));
  connect(worker, SIGNAL(socketClosed(YardlowAssistant::Server::SocketWorker*)), this,
          SLOT(socketClosed(YardlowAssistant::Server::SocketWorker*)));
  worker->onStarted();
  workers.append(worker);
}

SocketWorker::SocketWorker(qintptr d, QList<IMessageListener*> list, std::shared_ptr<ListenerRegistry> registry,
                           std::string token, QObject* parent)
    : QObject(parent), descriptor(d), listeners(std::move(list)), registry_(std::move(registry)),
      token_(std::move(token)) {
  registry_->Attach(&listeners);
}

SocketWorker::~SocketWorker() { registry_->Detach(&listeners); }

void SocketWorker::onStarted() {
  socket = new QTcpSocket(parent());
  if (!socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) return;
  connect(socket, SIGNAL(readyRead()), this, SLOT(onSocketReadyRead()));
  connect(socket, SIGNAL(disconnected()), this, SLOT(onSocketDisconnected()));
}

void SocketWorker::onSocketReadyRead() {
  while (!closing_ && socket) {
    while (socket->bytesAvailable() > 0) pending.append(socket->readAll());
    int at = pending.indexOf(kSeparator);
    if (at < 0) {
      // A client that never ends its request would grow this without bound.
      if (pending.size() > kMaxPendingBytes) Refuse();
      return;
    }
    QByteArray request = pending.left(at);
    pending.remove(0, at + kSeparator.size());
    Process(request);
    if (!socket) return;
  }
}

void SocketWorker::Refuse() {
  closing_ = true;
  pending.clear();
  socket->abort();
}

void SocketWorker::Process(const QByteArray& requestBytes) {
  QString text = QString::fromUtf8(requestBytes);
  Json::Value root;
  {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::Reader reader;
    if (!reader.parse(text.toStdString(), root, true)) {
      std::printf("%s", "Failed to parse configuration\n");
      std::printf("%s", reader.getFormattedErrorMessages().c_str());
      std::fflush(stdout);
    }
#pragma GCC diagnostic pop
  }
  // The first request of a connection carries the server's token; a
  // connection that does not show it is closed unanswered.
  if (!authenticated_) {
    std::string given = root.isObject() && root["token"].isString() ? root["token"].asString() : std::string();
    if (!SameToken(given, token_)) {
      Refuse();
      return;
    }
    authenticated_ = true;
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
    if (!listeners.contains(listener)) continue;  // removed by an earlier listener
    message.ResetReply();
    if (listener) listener->OnMessage(&message);
    if (!message.reply.isNull()) socket->write(message.reply.toUtf8());
    if (message.dataSender) message.dataSender->SendData(&device, message.senderTag);
  }
  message.EndDispatch();
}

void SocketWorker::onSocketDisconnected() {
  closing_ = true;
  emit socketClosed(this);
  socket->deleteLater();
  socket = nullptr;
  emit finished();
  deleteLater();
}

}  // namespace YardlowAssistant::Server
