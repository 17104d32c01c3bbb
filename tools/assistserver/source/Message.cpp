// The message handed to listeners, the listener registry and the seams.
#include <QNetworkInterface>
#include <algorithm>
#include <cstring>

#include "AssistServer.h"
#include "Win32Window.h"

namespace YardlowAssistant::Server {

bool CMessage::GetRequest(void* buffer, size_t* length) {
  if (request.isNull() || !length) return false;
  QByteArray bytes = request.toUtf8();
  size_t n = size_t(bytes.size());
  if (buffer && n > 0 && *length <= n) {
    std::memcpy(buffer, bytes.constData(), *length);
    return true;
  }
  *length = n;
  return true;
}

bool CMessage::SetReply(const char* text, int32_t length) {
  reply = QString::fromUtf8(text ? text : "", text ? length : 0);
  return true;
}

bool CMessage::SetDataSender(IDataSender* sender, int32_t tag) {
  dataSender = sender;
  senderTag = tag;
  return true;
}

void CMessage::ResetReply() {
  reply = QString();
  dataSender = nullptr;
  senderTag = 0;
}

void CMessage::EndDispatch() {
  request = QString("");
  context = nullptr;
}

void ListenerRegistry::Add(IMessageListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  current_.append(listener);
}

int32_t ListenerRegistry::Remove(IMessageListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return int32_t(current_.removeAll(listener));
}

QList<IMessageListener*> ListenerRegistry::Current() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return current_;
}

namespace {

std::mutex gSeamMutex;
InterfaceSource gInterfaces;

QList<InterfaceInfo> MachineInterfaces() {
  QList<InterfaceInfo> out;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    InterfaceInfo info;
    info.up = i.flags().testFlag(QNetworkInterface::IsUp);
    info.loopback = i.flags().testFlag(QNetworkInterface::IsLoopBack);
    for (const QNetworkAddressEntry& e : i.addressEntries()) info.addresses.append(e.ip());
    out.append(info);
  }
  return out;
}

}  // namespace

void SetInterfaceSource(InterfaceSource source) {
  std::lock_guard<std::mutex> lock(gSeamMutex);
  gInterfaces = std::move(source);
}

void PressKey(uint16_t virtualKey, bool down) {
  keybd_event(uint8_t(virtualKey), 0, down ? 0 : KEYEVENTF_KEYUP, 0);
}

QList<QHostAddress> CollectLocalIPv4Addresses() {
  InterfaceSource source;
  {
    std::lock_guard<std::mutex> lock(gSeamMutex);
    source = gInterfaces;
  }
  QList<InterfaceInfo> interfaces = source ? source() : MachineInterfaces();
  QList<QHostAddress> out;
  for (auto it = interfaces.crbegin(); it != interfaces.crend(); ++it) {
    if (!it->up || it->loopback) continue;
    for (const QHostAddress& a : it->addresses)
      if (a.protocol() == QAbstractSocket::IPv4Protocol) out.append(a);
  }
  if (out.isEmpty()) out.append(QHostAddress(QHostAddress::LocalHost));
  return out;
}

size_t CopyOut(const QByteArray& text, char* buffer, size_t length) {
  if (buffer && length != 0) {
    size_t n = std::min(length, size_t(text.size()));
    std::memcpy(buffer, text.constData(), n);
    return n;
  }
  return size_t(text.size());
}

}  // namespace YardlowAssistant::Server
