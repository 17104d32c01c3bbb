// The render-engine connection: sockets, the watchdog, the handshake, the
// command framing, and starting and probing the engine process.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/HyperFile.h"
#include "tessera/IpConnection.h"

extern "C" int32_t TesseraTestConnectRetryPauseMs() __attribute__((weak));

namespace Tessera {
namespace {

constexpr int64_t kPiece = 50000;

// The list lock guards the list and every socket close. The network
// state's account calls it ReentrantSpinLock; the lock's own account names
// it ReentrantLock, and that name holds (see Threads.h).
ReentrantLock g_listLock;
IpConnection* g_head = nullptr;
IpKillThread* g_killThread = nullptr;
std::atomic<bool> g_networkUp{false};
// The watchdog is there to cut idle sockets (from InitNetwork until
// FreeNetwork begins).
std::atomic<bool> g_watching{false};

class ListGuard {
 public:
  ListGuard() { g_listLock.Lock(); }
  ~ListGuard() { g_listLock.Unlock(); }
};

int64_t TickDistance(uint32_t now, uint32_t then) {
  int64_t d = int64_t(now) - int64_t(then);
  return d < 0 ? -d : d;
}

// Sleeps in short slices so that a stop request or a cut socket ends the
// wait early.
void SleepWatching(int32_t ms, const BaseThread* owner) {
  for (int32_t slept = 0; slept < ms; slept += 50) {
    if (owner && owner->IsStopRequested() == 2) return;
    SleepMs(ms - slept < 50 ? ms - slept : 50);
  }
}

// The pause between two refused connection attempts: one second. A test
// program may shorten it by defining the hook declared in the tests'
// support code; no part of the product defines it.
int32_t RetryPauseMs() {
  if (TesseraTestConnectRetryPauseMs) {
    const int32_t ms = TesseraTestConnectRetryPauseMs();
    if (ms >= 0 && ms <= 1000) return ms;
  }
  return 1000;
}

char* CopyText(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text);
  auto* c = static_cast<char*>(AllocMem(static_cast<int64_t>(n) + 1));
  if (c) std::memcpy(c, text, n + 1);
  return c;
}

void AddressText(uint32_t address, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  char tmp[32];
  std::snprintf(tmp, sizeof tmp, "%u.%u.%u.%u", (address >> 24) & 255, (address >> 16) & 255, (address >> 8) & 255,
                address & 255);
  std::snprintf(buffer, static_cast<size_t>(size), "%s", tmp);
}

}  // namespace

// ---------------------------------------------------------------------------
// Network state

bool InitNetwork() {
  if (g_networkUp.load()) return true;
  std::srand(GetTimerMs() + 12);
  g_listLock.Init();
  g_killThread = new IpKillThread();
  if (!g_killThread) {
    g_listLock.Clear();
    return false;
  }
  g_killThread->Start(true, 0);
  g_watching = true;
  g_networkUp = true;
  return true;
}

void FreeNetwork() {
  if (!g_networkUp.load()) return;
  g_watching = false;
  if (g_killThread) {
    g_killThread->End(true);
    DeleteObj(g_killThread);
  }
  g_listLock.Clear();
  g_networkUp = false;
}

bool IsNetworkInitialized() { return g_networkUp.load(); }

uint32_t GetHostAddress() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return 0;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return 0;
  uint32_t a = ntohl(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(res);
  return a;
}

void SleepRandom(int32_t minMs, int32_t maxMs) {
  if (maxMs < minMs) maxMs = minMs;
  SleepMs(minMs + (maxMs > minMs ? std::rand() % (maxMs - minMs + 1) : 0));
}

int32_t ParseNumber(const char* text) {
  if (!text) return 0;
  // Only a lower-case "0x" opens a hexadecimal number; "0X4D2" is read as a
  // decimal integer, which stops at the "X" and gives 0.
  if (text[0] == '0' && text[1] == 'x') {
    uint32_t v = 0;
    for (const char* p = text + 2; *p; ++p) {
      int d = -1;
      if (*p >= '0' && *p <= '9') d = *p - '0';
      else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
      else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
      if (d >= 0) v = v * 16 + uint32_t(d);
    }
    return static_cast<int32_t>(v);
  }
  return std::atoi(text);
}

bool ParseIpAddress(const char* text, uint32_t* address, int32_t* port) {
  if (!text) return false;
  const char* colon = std::strchr(text, ':');
  *port = colon ? ParseNumber(colon + 1) : 80;
  size_t hostLength = colon ? size_t(colon - text) : std::strlen(text);
  if (hostLength == 0) {
    *address = 0x7F000001u;
    return true;
  }
  uint32_t parts[4];
  int n = 0;
  const char* p = text;
  const char* end = text + hostLength;
  while (n < 4) {
    if (p >= end || *p < '0' || *p > '9') return false;
    uint32_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
      v = v * 10 + uint32_t(*p - '0');
      // A part above 255 would spill into its neighbour when the four are
      // combined (127.0.0.256 would become 127.0.1.0): the connection would
      // go to a machine the text does not name, so such a text fails.
      if (v > 255) return false;
      ++p;
    }
    parts[n++] = v;
    if (n < 4) {
      if (p >= end || *p != '.') return false;
      ++p;
    }
  }
  if (p != end) return false;
  *address = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
  return true;
}

// ---------------------------------------------------------------------------
// Connections

void IpConnection::Touch() { lastActivity_ = GetTimerMs(); }

void IpConnection::Cut() {
  // The socket is shut down, which wakes a thread blocked on it; the
  // descriptor itself is closed by Close, so that a blocked owner never
  // meets a descriptor number that was meanwhile reused.
  const int s = socket_;
  if (s >= 0 && !cut_.exchange(1)) ::shutdown(s, SHUT_RDWR);
}

void IpConnection::Link(IpConnection* c) {
  ListGuard guard;
  c->prev_ = nullptr;
  c->next_ = g_head;
  if (g_head) g_head->prev_ = c;
  g_head = c;
}

void IpConnection::Unlink(IpConnection* c) {
  if (c->prev_)
    c->prev_->next_ = c->next_;
  else if (g_head == c)
    g_head = c->next_;
  if (c->next_) c->next_->prev_ = c->prev_;
  c->prev_ = c->next_ = nullptr;
}

IpConnection* IpConnection::Listen(uint32_t address, int32_t port, BaseThread* owner, int32_t timeout, bool noDelay,
                                   int32_t* code) {
  if (code) *code = -1;
  auto* c = new IpConnection();
  if (!c) return nullptr;
  c->kind_ = kListening;
  c->owner_ = owner;
  c->timeout_ = timeout;
  c->noDelay_ = noDelay ? 1 : 0;
  c->Touch();
  c->socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool ok = c->socket_ >= 0;
  if (ok && noDelay) {
    int one = 1;
    setsockopt(c->socket_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = htonl(address);
  ok = ok && ::bind(c->socket_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 &&
       ::listen(c->socket_, SOMAXCONN) == 0;
  if (!ok) {
    if (c->socket_ >= 0) {
      ListGuard guard;
      ::close(c->socket_);
    }
    delete c;
    return nullptr;
  }
  c->localAddress_ = GetHostAddress();
  c->localPort_ = port;
  Link(c);
  if (code) *code = 0;
  return c;
}

IpConnection* IpConnection::Accept(IpConnection* listening, BaseThread* owner, int32_t* code) {
  if (code) *code = -1;
  if (!listening) return nullptr;
  if (listening->kind_ != kListening) {
    if (code) *code = -2;
    return nullptr;
  }
  for (;;) {
    if (owner && owner->IsStopRequested() == 2) return nullptr;
    pollfd pfd{listening->socket_, POLLIN, 0};
    int r = ::poll(&pfd, 1, 100);
    if (r < 0) {
      if (code) *code = r;
      return nullptr;
    }
    if (r > 0) break;
    SleepMs(10);
  }
  sockaddr_in peer{};
  socklen_t len = sizeof peer;
  int s = ::accept4(listening->socket_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
  if (code) *code = 0;
  if (s < 0) return nullptr;
  auto* c = new IpConnection();
  if (!c) {
    ListGuard guard;
    ::close(s);
    return nullptr;
  }
  c->kind_ = kIncoming;
  c->owner_ = owner;
  c->socket_ = s;
  c->timeout_ = listening->timeout_.load();
  c->noDelay_ = listening->noDelay_;
  if (c->noDelay_) {
    int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  c->localAddress_ = listening->localAddress_;
  c->localPort_ = listening->localPort_;
  c->remoteAddress_ = ntohl(peer.sin_addr.s_addr);
  c->remotePort_ = ntohs(peer.sin_port);
  c->Touch();
  Link(c);
  return c;
}

IpConnection* IpConnection::Connect(const char* address, BaseThread* owner, int32_t connectTimeout,
                                    int32_t idleTimeout, bool noDelay, int32_t retries, int32_t* code) {
  if (code) *code = -1;
  if (!address || !*address) return nullptr;
  auto* c = new IpConnection();
  if (!c) return nullptr;
  c->kind_ = kOutgoing;
  c->owner_ = owner;
  c->noDelay_ = noDelay ? 1 : 0;
  c->timeout_ = connectTimeout;
  c->Touch();
  Link(c);
  auto fail = [&](int32_t result) -> IpConnection* {
    if (code) *code = result;
    Close(&c);
    return nullptr;
  };
  uint32_t host = 0;
  int32_t port = 0;
  if (!ParseIpAddress(address, &host, &port)) return fail(-1);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = htonl(host);
  int32_t last = -1;
  bool connected = false;
  for (int32_t attempt = 0; attempt <= retries && !connected; ++attempt) {
    if (owner && owner->IsStopRequested() != 0) break;
    // The watchdog cuts the record once the connect time-out has passed
    // since it was made; that bounds the whole connecting phase.
    if (c->IsCut()) break;
    if (c->socket_ >= 0) {
      ListGuard guard;
      ::close(c->socket_);
      c->socket_ = -1;
    }
    {
      ListGuard guard;
      c->socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    }
    if (c->socket_ < 0) return fail(-1);
    if (noDelay) {
      int one = 1;
      setsockopt(c->socket_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    if (::connect(c->socket_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
      connected = true;
      break;
    }
    // The code is the connect call's own result.
    last = -1;
    if (errno != ECONNREFUSED) break;
    if (attempt < retries && retries > 1) SleepWatching(RetryPauseMs(), owner);
  }
  if (!connected || c->IsCut()) return fail(last);
  sockaddr_in local{};
  socklen_t len = sizeof local;
  getsockname(c->socket_, reinterpret_cast<sockaddr*>(&local), &len);
  c->localAddress_ = ntohl(local.sin_addr.s_addr);
  c->localPort_ = ntohs(local.sin_port);
  c->remoteAddress_ = host;
  c->remotePort_ = port;
  c->timeout_ = idleTimeout;
  c->Touch();
  if (code) *code = 0;
  return c;
}

void IpConnection::Close(IpConnection** connection) {
  if (!connection || !*connection) return;
  IpConnection* c = *connection;
  {
    ListGuard guard;
    if (c->socket_ >= 0) {
      ::shutdown(c->socket_, SHUT_RDWR);
      ::close(c->socket_);
      c->socket_ = -1;
    }
    Unlink(c);
  }
  delete c;
  *connection = nullptr;
}

void IpConnection::Abort(IpConnection* c) {
  if (!c) return;
  {
    ListGuard guard;
    c->Cut();
  }
  if (c->owner_) c->owner_->End(true);
}

int32_t IpConnection::BytesAvailable(const IpConnection* c) {
  if (!c) return -1;
  if (c->IsClosed()) return 0;
  int n = 0;
  if (::ioctl(c->socket_, FIONREAD, &n) != 0) return 0;
  return n;
}

int64_t IpConnection::Receive(IpConnection* c, void* buffer, int64_t length) {
  if (!c) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  bool newPiece = true;
  while (done < length) {
    if (c->IsClosed()) break;
    if (c->owner_ && c->owner_->IsStopRequested() != 0) break;
    // A piece that is only being waited for again does not count as
    // activity: a peer that has gone quiet, or has closed its side (recv
    // then keeps answering 0), is cut by the watchdog at the idle time-out.
    if (newPiece) c->Touch();
    int64_t piece = length - done < kPiece ? length - done : kPiece;
    ssize_t r = ::recv(c->socket_, p + done, static_cast<size_t>(piece), 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    newPiece = r > 0;
    if (r == 0) {
      // Without the watchdog nothing would ever cut a socket that only
      // answers 0 bytes (a peer that has closed its side), and the receive
      // would wait forever: then it ends here.
      if (!g_watching.load()) break;
      SleepMs(10);
      continue;
    }
    done += r;
  }
  c->Touch();
  return done;
}

int64_t IpConnection::Send(IpConnection* c, const void* buffer, int64_t length) {
  if (!c) return 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  while (done < length) {
    if (c->IsClosed()) break;
    c->Touch();
    int64_t piece = length - done < kPiece ? length - done : kPiece;
    ssize_t r = ::send(c->socket_, p + done, static_cast<size_t>(piece), MSG_NOSIGNAL);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (r == 0) {
      SleepMs(10);
      continue;
    }
    done += r;
  }
  c->Touch();
  return done;
}

// A socket the watchdog or Abort has cut counts as closed, though its
// descriptor waits for Close.
void IpConnection::GetLocalAddressText(const IpConnection* c, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  if (!c || c->IsClosed()) {
    buffer[0] = 0;
    return;
  }
  AddressText(c->localAddress_, buffer, size);
}

void IpConnection::GetRemoteAddressText(const IpConnection* c, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  if (!c || c->IsClosed()) {
    buffer[0] = 0;
    return;
  }
  AddressText(c->remoteAddress_, buffer, size);
}

void IpKillThread::Main() {
  if (IsStopRequested()) return;
  while (!IsStopRequested()) {
    SleepWatching(1000, this);
    if (IsStopRequested()) break;
    ListGuard guard;
    const uint32_t now = GetTimerMs();
    for (IpConnection* c = g_head; c; c = c->next_) {
      if (c->kind_ == IpConnection::kListening) continue;
      if (TickDistance(now, c->lastActivity_) > 10000000) c->lastActivity_ = now;
      if (c->IsClosed()) continue;
      BaseThread* owner = c->owner_;
      if (owner && owner->IsRunning() && owner->IsStopRequested() != 0) {
        c->Cut();
        continue;
      }
      if (int64_t(c->timeout_) * 1000 < TickDistance(now, c->lastActivity_)) c->Cut();
    }
  }
}

// ---------------------------------------------------------------------------
// Communication threads

BaseCommunicationThread::~BaseCommunicationThread() {
  End(true);
  IpConnection::Close(&connection_);
}

void IpCommunicationThread::CloseConnection() { IpConnection::Close(&connection_); }

bool IpCommunicationThread::SendBytes(const void* data, int64_t length) {
  if (!connection_) return false;
  if (length <= 0) return true;
  if (IpConnection::Send(connection_, data, length) != length) {
    CloseConnection();
    return false;
  }
  return true;
}

bool IpCommunicationThread::ReadBytes(void* buffer, int64_t length) {
  if (!connection_) return false;
  if (length <= 0) return true;
  if (IpConnection::Receive(connection_, buffer, length) != length) {
    CloseConnection();
    return false;
  }
  return true;
}

bool IpCommunicationThread::SendByte(uint8_t v) { return SendBytes(&v, 1); }

bool IpCommunicationThread::SendInt32(int32_t v) {
  ToLittleEndian32(&v, 1);
  return SendBytes(&v, 4);
}

bool IpCommunicationThread::SendInt64(int64_t v) {
  ToLittleEndian64(&v, 1);
  return SendBytes(&v, 8);
}

bool IpCommunicationThread::SendFloat32(float v) {
  ToLittleEndian32(&v, 1);
  return SendBytes(&v, 4);
}

// The value is received apart and stored only when it is whole, so that a
// short receive leaves 0 in the out value, not the bytes that did come.
bool IpCommunicationThread::ReadByte(uint8_t* v) {
  *v = 0;
  uint8_t b = 0;
  if (!ReadBytes(&b, 1)) return false;
  *v = b;
  return true;
}

bool IpCommunicationThread::ReadInt16(int16_t* v) {
  *v = 0;
  int16_t x = 0;
  if (!ReadBytes(&x, 2)) return false;
  ToLittleEndian16(&x, 1);
  *v = x;
  return true;
}

bool IpCommunicationThread::ReadInt32(int32_t* v) {
  *v = 0;
  int32_t x = 0;
  if (!ReadBytes(&x, 4)) return false;
  ToLittleEndian32(&x, 1);
  *v = x;
  return true;
}

bool IpCommunicationThread::ReadInt64(int64_t* v) {
  *v = 0;
  int64_t x = 0;
  if (!ReadBytes(&x, 8)) return false;
  ToLittleEndian64(&x, 1);
  *v = x;
  return true;
}

// A completion byte other than 1 means the two sides no longer agree on
// where they are in the exchange: the connection cannot be used further.
bool IpCommunicationThread::ReadAck() {
  uint8_t b = 0;
  if (!ReadByte(&b)) return false;
  if (b == 1) return true;
  CloseConnection();
  return false;
}

int32_t IpCommunicationThread::SendCommand(int32_t id, bool closeOnRefusal) {
  uint8_t accept = 0;
  if (!SendInt32(id) || !ReadByte(&accept)) return 2;
  if (accept == 1) return 0;
  if (!closeOnRefusal) return 1;
  CloseConnection();
  return 2;
}

uint8_t* IpCommunicationThread::ReceiveBlock(int64_t length) {
  uint8_t* block = nullptr;
  int64_t have = 0, capacity = 0;
  while (have < length) {
    int64_t want = length - have < 65536 ? length - have : 65536;
    if (have + want > capacity) {
      int64_t cap = capacity ? capacity * 2 : 65536;
      if (cap > length) cap = length;
      auto* grown = static_cast<uint8_t*>(ReallocMem(block, cap));
      if (!grown) {
        if (block) FreeMem(block);
        CloseConnection();
        return nullptr;
      }
      block = grown;
      capacity = cap;
    }
    if (!ReadBytes(block + have, want)) {
      if (block) FreeMem(block);
      return nullptr;
    }
    have += want;
  }
  return block;
}

bool IpCommunicationThread::SendString(const String& s) {
  int32_t n = s.GetLength();
  if (!SendInt32(n)) return false;
  for (int32_t i = 0; i < n; ++i) {
    uint16_t u = s.GetAt(i);
    ToLittleEndian16(&u, 1);
    if (!SendBytes(&u, 2)) return false;
  }
  return true;
}

bool IpCommunicationThread::ReadString(String* s) {
  int32_t n = 0;
  if (!ReadInt32(&n)) return false;
  if (n < 0) {
    CloseConnection();
    return false;
  }
  s->Free();
  if (n == 0) return true;
  uint8_t* block = ReceiveBlock(int64_t(n) * 2);
  if (!block) return false;
  auto* units = reinterpret_cast<char16_t*>(block);
  ToLittleEndian16(units, n);
  s->SetUtf16(units, n);
  FreeMem(block);
  if (s->GetLength() != n) {
    CloseConnection();
    return false;
  }
  return true;
}

bool IpCommunicationThread::SendContainer(const BaseContainer& c) {
  // Every failure here leaves the command accepted but its payload unsent:
  // the two sides are out of step, so the connection is closed.
  const auto fail = [this] {
    CloseConnection();
    return false;
  };
  MemoryFile memory;
  FilePath path;
  path.AttachWriteMemory(&memory);
  {
    HyperFile hf;
    if (!hf.Open(0, path, kFileWrite)) return fail();
    hf.WriteContainer(c);
    hf.Close();
    if (hf.GetError()) return fail();
  }
  const int32_t blocks = memory.BlockCount();
  int64_t total = 0;
  for (int32_t i = 0; i < blocks; ++i) {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    if (!memory.GetBlock(i, &d, &n) || !d || n <= 0) return fail();
    total += n;
  }
  if (blocks == 0 || total > 2147483647) return fail();
  if (!SendInt32(static_cast<int32_t>(total))) return false;
  for (int32_t i = 0; i < blocks; ++i) {
    const uint8_t* d = nullptr;
    int64_t n = 0;
    memory.GetBlock(i, &d, &n);
    if (!SendBytes(d, n)) return false;
  }
  return true;
}

bool IpCommunicationThread::ReadContainer(BaseContainer* c) {
  c->FlushAll();
  int32_t n = 0;
  if (!ReadInt32(&n)) return false;
  if (n < 0) {
    CloseConnection();
    return false;
  }
  if (n == 0) return true;
  uint8_t* block = ReceiveBlock(n);
  if (!block) return false;
  FilePath path;
  path.AttachReadMemory(block, n);
  bool opened = false, ok = false;
  {
    HyperFile hf;
    opened = hf.Open(0, path, kFileRead);
    if (opened) ok = hf.ReadContainer(c, true) && hf.GetError() == 0;
    hf.Close();
  }
  FreeMem(block);
  // Only a stream that cannot be opened keeps the connection.
  if (opened && !ok) CloseConnection();
  return ok;
}

bool IpCommunicationThread::GetServerVersion(int32_t* version) {
  *version = 0;
  int32_t r = SendCommand(kCmdServerVersion, false);
  if (r == 1) {
    *version = 1;
    return true;
  }
  return r == 0 && ReadInt32(version) && ReadAck();
}

bool IpCommunicationThread::GetServerLevel(int32_t* level) {
  *level = 0;
  int32_t r = SendCommand(kCmdServerLevel, false);
  if (r == 1) {
    *level = 11;
    return true;
  }
  return r == 0 && ReadInt32(level) && ReadAck();
}

bool IpCommunicationThread::ConnectAndHandshake(const char* address, int32_t clientId, int32_t connectTimeout,
                                                int32_t idleTimeout, int32_t retries) {
  CloseConnection();
  int32_t code = 0;
  connection_ = IpConnection::Connect(address && *address ? address : "127.0.0.1:1234", this, connectTimeout,
                                      idleTimeout, true, retries, &code);
  if (!connection_) return false;
  static const char kMagic[4] = {'v', '4', 'l', 's'};
  if (!SendBytes(kMagic, 4) || !SendInt32(kHandshakeVersion) || !SendInt32(clientId)) return false;
  if (!ReadAck()) {
    CloseConnection();
    return false;
  }
  return true;
}

bool IpCommunicationThread::Disconnect(bool shutdownServer) {
  bool ok = false;
  if (connection_) {
    if (shutdownServer)
      ok = SendInt32(kCmdShutdown) && ReadAck() && SendInt32(GetCurrentProcessIdent());
    else
      ok = SendInt32(kCmdDisconnect) && ReadAck();
    uint8_t done = 0;
    ok = ok && ReadByte(&done) && done == 1;
  }
  CloseConnection();
  return ok;
}

CheckServerStartedThread::CheckServerStartedThread(const char* address, int32_t wait)
    : address_(CopyText(address)), wait_(wait) {}

CheckServerStartedThread::~CheckServerStartedThread() {
  End(true);
  if (address_) FreeMem(address_);
}

void CheckServerStartedThread::Main() {
  result = false;
  if (wait_ > 0) {
    for (int32_t i = 0; i < 2 * wait_ && !result; ++i) {
      if (i > 0) SleepMs(500);
      if (ConnectAndHandshake(address_, 0, 1, 1, 0)) {
        result = true;
        Disconnect(false);
      }
    }
  } else if (wait_ == 0) {
    if (ConnectAndHandshake(address_, 0, 2, 3, 50)) {
      result = true;
      CloseConnection();
    }
  }
}

ConnectToServerThread::ConnectToServerThread(const char* address) : address_(CopyText(address)) {}

ConnectToServerThread::~ConnectToServerThread() {
  End(true);
  if (address_) FreeMem(address_);
}

void ConnectToServerThread::Main() {
  result = false;
  if (!ConnectAndHandshake(address_, -1, 10, 30, 50)) return;
  bool ok = SendInt32(kCmdAttach) && ReadAck() && SendInt32(GetCurrentProcessIdent()) && ReadAck();
  CloseConnection();
  result = ok;
}

bool CheckServerStarted(const char* address, int32_t wait) {
  CheckServerStartedThread t(address, wait);
  t.Start(false, 0);
  return t.result;
}

// ---------------------------------------------------------------------------
// The engine process

namespace {

// Splits a command line at blanks outside double quotes.
int32_t SplitCommandLine(char* line, char** argv, int32_t max) {
  int32_t n = 0;
  char* out = line;
  char* p = line;
  while (*p && n < max - 1) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    argv[n++] = out;
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
      if (*p == '"') {
        quoted = !quoted;
        ++p;
        continue;
      }
      *out++ = *p++;
    }
    if (*p) ++p;
    *out++ = 0;
  }
  argv[n] = nullptr;
  return n;
}

}  // namespace

bool LaunchProcess(const FilePath& program, const FilePath& arguments) {
  String line(u"\"");
  line.Append(program.Text());
  line.Append(String(u"\""));
  if (arguments.Text().GetLength() > 0) {
    line.Append(String(u" "));
    line.Append(arguments.Text());
  }
  line = line.SubString(0, 1022);
  char* text = line.EncodeCopy(Utf8);
  if (!text) return false;
  char* argv[128];
  int32_t argc = SplitCommandLine(text, argv, 128);
  if (argc == 0) {
    FreeMem(text);
    return false;
  }
  // Paths keep their backslash form in texts; the system wants "/".
  for (char* c = argv[0]; *c; ++c)
    if (*c == '\\') *c = '/';
  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    FreeMem(text);
    return false;
  }
  pid_t child = ::fork();
  if (child < 0) {
    ::close(errPipe[0]);
    ::close(errPipe[1]);
    FreeMem(text);
    return false;
  }
  if (child == 0) {
    // The engine is started detached, like a process without inherited
    // handles: a second fork leaves it to the system and it gets no
    // descriptors of ours but /dev/null for its standard streams.
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != errPipe[1]) ::close(fd);
    ::execv(argv[0], argv);
    int e = errno;
    ssize_t ignored = ::write(errPipe[1], &e, sizeof e);
    (void)ignored;
    ::_exit(127);
  }
  ::close(errPipe[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  int e = 0;
  ssize_t r = ::read(errPipe[0], &e, sizeof e);
  ::close(errPipe[0]);
  FreeMem(text);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && r == 0;
}

bool LaunchWithFile(const FilePath& program, const FilePath& file, bool merge) {
  String args(merge ? u"$$$MERGE$$$" : u"");
  args.Append(file.Text());
  // A path with blanks travels as one argument: quoted, as every program
  // reads its command line; unquoted it would arrive cut at the first blank.
  bool blank = false;
  for (int32_t i = 0; i < args.GetLength() && !blank; ++i) blank = args.GetAt(i) == u' ' || args.GetAt(i) == u'\t';
  if (blank) {
    String quoted(u"\"");
    quoted.Append(args);
    quoted.Append(String(u"\""));
    args = quoted;
  }
  return LaunchProcess(program, FilePath(args));
}

bool LaunchWithArgs(const FilePath& program, const FilePath& first, const String& second) {
  String args = first.Text();
  args.Append(String(u" "));
  args.Append(second);
  return LaunchProcess(program, FilePath(args));
}

bool StartServer(const FilePath& executable, int32_t port, bool skipCheck, int32_t wait, const String& extra) {
  char address[64];
  std::snprintf(address, sizeof address, "127.0.0.1:%d", port);
  if (!skipCheck && CheckServerStarted(address, 0)) {
    ConnectToServerThread t(address);
    t.Start(false, 0);
    return t.result;
  }
  String args(u"-listen -port ");
  args.Append(String::FromInt32(port));
  args.Append(String(u" -pid "));
  args.Append(String::FromInt32(GetCurrentProcessIdent()));
  args.Append(String(u" "));
  args.Append(extra);
  if (!LaunchProcess(executable, FilePath(args))) return false;
  return wait < 1 || CheckServerStarted(address, wait);
}

}  // namespace Tessera
