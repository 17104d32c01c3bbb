// Client ends of named pipes over AF_UNIX SOCK_SEQPACKET sockets, with
// overlapped I/O driven by poll on the caller's thread (Win32Pipe.h).
#include "Win32Pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "Win32Text.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PendingIO {
  bool write = false;
  const uint8_t* out = nullptr;
  uint8_t* in = nullptr;
  DWORD count = 0;
  OVERLAPPED* overlapped = nullptr;
};

struct Object {
  enum Kind { Pipe, Event } kind;
  int fd = -1;              // Pipe
  bool signalled = false;   // Event
  bool manualReset = true;  // Event
  int pendingFd = -1;       // Event: the pipe of its pending operation
  PendingIO pending;        // Event
};

// Handles are per thread: the pipes are used by the thread that opened them
// (the cloud client runs on the host's thread only).
struct Table {
  std::map<uintptr_t, std::unique_ptr<Object>> objects;
  uintptr_t next = 0x100;
  std::map<std::string, int> waited;  // connections made by WaitNamedPipeW
  ~Table() {
    for (auto& [h, o] : objects)
      if (o->kind == Object::Pipe && o->fd >= 0) ::close(o->fd);
    for (auto& [n, fd] : waited) ::close(fd);
  }
};
thread_local Table tTable;

Object* Find(HANDLE h, Object::Kind kind) {
  auto it = tTable.objects.find(reinterpret_cast<uintptr_t>(h));
  if (it == tTable.objects.end() || it->second->kind != kind) return nullptr;
  return it->second.get();
}

HANDLE Add(std::unique_ptr<Object> o) {
  uintptr_t h = tTable.next;
  tTable.next += 4;
  tTable.objects[h] = std::move(o);
  return reinterpret_cast<HANDLE>(h);
}

bool SafeFolder(const std::string& dir) {
  struct stat st{};
  if (::lstat(dir.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
    errno = EPERM;
    return false;
  }
  return true;
}

// Connects to the socket; 0, or the Windows error code.
uint32_t Connect(const std::string& path, int& fd) {
  fd = -1;
  sockaddr_un addr{};
  if (path.empty() || path.size() >= sizeof(addr.sun_path)) return ERROR_INVALID_NAME;
  if (!SafeFolder(path.substr(0, path.rfind('/')))) return ERROR_FILE_NOT_FOUND;
  int s = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return ERROR_FILE_NOT_FOUND;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size());
  if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    int e = errno;
    ::close(s);
    // A full backlog: the server has no free instance.
    return e == EAGAIN ? ERROR_PIPE_BUSY : ERROR_FILE_NOT_FOUND;
  }
  // Only a server of the same user is talked to.
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
    ::close(s);
    return ERROR_ACCESS_DENIED;
  }
  fd = s;
  return 0;
}

void Complete(Object& event, OVERLAPPED* ov, uint32_t status, DWORD bytes) {
  if (ov) {
    ov->Internal = status;
    ov->InternalHigh = bytes;
  }
  event.pendingFd = -1;
  event.pending = PendingIO{};
  event.signalled = true;
}

// Tries the pending operation once; true when it finished (or failed).
bool TryPending(Object& event) {
  PendingIO& p = event.pending;
  ssize_t n = p.write ? ::send(event.pendingFd, p.out, p.count, MSG_NOSIGNAL | MSG_DONTWAIT)
                      : ::recv(event.pendingFd, p.in, p.count, MSG_DONTWAIT | MSG_TRUNC);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
  OVERLAPPED* ov = p.overlapped;
  if (n < 0) {
    Complete(event, ov, ERROR_BROKEN_PIPE, 0);
  } else if (!p.write && DWORD(n) > p.count) {
    // A longer message is cut at the buffer.
    Complete(event, ov, ERROR_MORE_DATA, p.count);
  } else {
    Complete(event, ov, n == 0 && !p.write ? ERROR_BROKEN_PIPE : 0, DWORD(n));
  }
  return true;
}

BOOL StartIO(HANDLE file, bool write, const void* out, void* in, DWORD count, DWORD* done, OVERLAPPED* ov) {
  Object* pipe = Find(file, Object::Pipe);
  if (!pipe) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Object* event = ov ? Find(ov->hEvent, Object::Event) : nullptr;
  if (!ov || !event) {
    // Only overlapped use is supported.
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  event->signalled = false;
  event->pendingFd = pipe->fd;
  event->pending = PendingIO{write, static_cast<const uint8_t*>(out), static_cast<uint8_t*>(in), count, ov};
  ov->Internal = ERROR_IO_PENDING;
  ov->InternalHigh = 0;
  if (TryPending(*event)) {
    if (ov->Internal != 0 && ov->Internal != ERROR_MORE_DATA) {
      // Failed at once: the event stays unsignalled, as the system leaves it.
      event->signalled = false;
      SetLastError(uint32_t(ov->Internal));
      return 0;
    }
    if (done) *done = DWORD(ov->InternalHigh);
    if (ov->Internal == ERROR_MORE_DATA) {
      SetLastError(ERROR_MORE_DATA);
      return 0;
    }
    return 1;
  }
  SetLastError(ERROR_IO_PENDING);
  return 0;
}

std::u16string Text16(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

thread_local DWORD tLastWaitAsked = 0;

// The deadline of a wait: as asked, or sooner under the test host's cap.
Clock::time_point WaitDeadline(DWORD milliseconds) {
  tLastWaitAsked = milliseconds;
  long long ms = milliseconds == INFINITE ? 0x7fffffff : milliseconds;
  if (const char* cap = std::getenv("YDWIN32_PIPE_WAIT_MS")) {
    char* end = nullptr;
    const long long v = std::strtoll(cap, &end, 10);
    if (end != cap && *end == 0 && v > 0) ms = std::min(ms, v);
  }
  return Clock::now() + std::chrono::milliseconds(ms);
}

}  // namespace

namespace ydwin32 {

std::string PipeFolder() {
  std::string dir;
  if (const char* d = std::getenv("YDWIN32_PIPE_DIR"); d && *d) {
    dir = d;
  } else if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r) {
    dir = std::string(r) + "/ydpipes";
  } else {
    dir = "/tmp/ydpipes-" + std::to_string(::getuid());
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return SafeFolder(dir) ? dir : std::string();
}

std::string PipeSocketPath(const std::u16string& pipeName) {
  static const std::u16string prefix = u"\\\\.\\pipe\\";
  if (pipeName.size() <= prefix.size() || pipeName.compare(0, prefix.size(), prefix) != 0) return {};
  std::string name;
  for (size_t i = prefix.size(); i < pipeName.size(); ++i) {
    char16_t c = pipeName[i];
    bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
              c == u'_' || c == u'-';
    if (!ok) return {};
    name += char(c);
  }
  if (name == "." || name == "..") return {};
  std::string dir = PipeFolder();
  if (dir.empty()) return {};
  return dir + "/" + name;
}

DWORD LastPipeWaitAsked() { return tLastWaitAsked; }

int OpenPipeHandles() { return int(tTable.objects.size()); }

}  // namespace ydwin32

HANDLE CreateFileW(const char16_t* name, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
  std::string path = ydwin32::PipeSocketPath(Text16(name));
  if (path.empty() || disposition != OPEN_EXISTING || (access & (GENERIC_READ | GENERIC_WRITE)) == 0) {
    SetLastError(path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  int fd = -1;
  if (auto it = tTable.waited.find(path); it != tTable.waited.end()) {
    fd = it->second;
    tTable.waited.erase(it);
  } else if (uint32_t error = Connect(path, fd); error != 0) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  auto o = std::make_unique<Object>();
  o->kind = Object::Pipe;
  o->fd = fd;
  SetLastError(0);
  return Add(std::move(o));
}

BOOL WaitNamedPipeW(const char16_t* name, DWORD milliseconds) {
  std::string path = ydwin32::PipeSocketPath(Text16(name));
  if (path.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  auto deadline = WaitDeadline(milliseconds);
  for (;;) {
    int fd = -1;
    uint32_t error = Connect(path, fd);
    if (error == 0) {
      if (auto it = tTable.waited.find(path); it != tTable.waited.end()) ::close(it->second);
      tTable.waited[path] = fd;
      return 1;
    }
    if (error != ERROR_PIPE_BUSY) {
      SetLastError(error);
      return 0;
    }
    if (Clock::now() >= deadline) {
      SetLastError(ERROR_SEM_TIMEOUT);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

HANDLE CreateEventW(void*, BOOL manualReset, BOOL initialState, const char16_t*) {
  auto o = std::make_unique<Object>();
  o->kind = Object::Event;
  o->manualReset = manualReset != 0;
  o->signalled = initialState != 0;
  return Add(std::move(o));
}

BOOL SetEvent(HANDLE event) {
  Object* e = Find(event, Object::Event);
  if (!e) return 0;
  e->signalled = true;
  return 1;
}

BOOL ResetEvent(HANDLE event) {
  Object* e = Find(event, Object::Event);
  if (!e) return 0;
  e->signalled = false;
  return 1;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped) {
  return StartIO(file, true, buffer, nullptr, count, written, overlapped);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped) {
  return StartIO(file, false, nullptr, buffer, count, read, overlapped);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  Object* e = Find(object, Object::Event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  auto deadline = WaitDeadline(milliseconds);
  for (;;) {
    if (e->signalled) {
      if (!e->manualReset) e->signalled = false;
      return WAIT_OBJECT_0;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return WAIT_TIMEOUT;
    if (e->pendingFd < 0) {
      // Nothing can signal it on this thread: the wait runs out.
      std::this_thread::sleep_for(std::chrono::milliseconds(left));
      return WAIT_TIMEOUT;
    }
    pollfd p{e->pendingFd, short(e->pending.write ? POLLOUT : POLLIN), 0};
    int r = ::poll(&p, 1, int(left));
    if (r > 0) TryPending(*e);
    else if (r < 0 && errno != EINTR) return WAIT_FAILED;
  }
}

BOOL CancelIoEx(HANDLE file, OVERLAPPED* overlapped) {
  Object* pipe = Find(file, Object::Pipe);
  if (!pipe) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  bool any = false;
  for (auto& [h, o] : tTable.objects) {
    if (o->kind != Object::Event || o->pendingFd != pipe->fd) continue;
    if (overlapped && o->pending.overlapped != overlapped) continue;
    Complete(*o, o->pending.overlapped, ERROR_OPERATION_ABORTED, 0);
    any = true;
  }
  if (!any) SetLastError(ERROR_FILE_NOT_FOUND);
  return any ? 1 : 0;
}

BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
  if (!overlapped || !Find(file, Object::Pipe)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (overlapped->Internal == ERROR_IO_PENDING) {
    if (!wait || WaitForSingleObject(overlapped->hEvent, INFINITE) != WAIT_OBJECT_0) {
      SetLastError(ERROR_IO_INCOMPLETE);
      return 0;
    }
  }
  if (transferred) *transferred = DWORD(overlapped->InternalHigh);
  if (overlapped->Internal != 0) {
    SetLastError(uint32_t(overlapped->Internal));
    return 0;
  }
  return 1;
}

BOOL CloseHandle(HANDLE object) {
  auto it = tTable.objects.find(reinterpret_cast<uintptr_t>(object));
  if (it == tTable.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  Object& o = *it->second;
  if (o.kind == Object::Pipe) {
    // Operations still pending on the pipe are dropped with it.
    for (auto& [h, e] : tTable.objects)
      if (e->kind == Object::Event && e->pendingFd == o.fd) Complete(*e, e->pending.overlapped, ERROR_OPERATION_ABORTED, 0);
    ::close(o.fd);
  }
  tTable.objects.erase(it);
  return 1;
}
