// Threads, spin locks, re-entrant locks and byte-order conversions.
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <alloca.h>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <new>
#include <cstring>
#include <thread>

#include "tessera/DebugStop.h"
#include "tessera/Threads.h"

namespace Tessera {
namespace {

std::atomic<int32_t> g_mainThread{0};
thread_local BaseThread* t_currentThread = nullptr;
std::recursive_mutex g_globalLock;
std::atomic<int32_t> g_startCounter{0};

// Threads that finish wake the waiters of `Wait` at once instead of after
// the next 100 ms poll. Never destroyed: a detached thread may still signal
// while the process exits.
// Never destroyed, so a finished thread may still signal while statics go
// away; kept in static storage rather than on the heap, so that a module
// that links the library and is unloaded leaves no block behind.
std::mutex& ExitMutex() {
  alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
  static auto* m = new (storage) std::mutex;
  return *m;
}
std::condition_variable& ExitSignal() {
  alignas(std::condition_variable) static unsigned char storage[sizeof(std::condition_variable)];
  static auto* c = new (storage) std::condition_variable;
  return *c;
}
std::atomic_ref<void*> Handle(void*& h) { return std::atomic_ref<void*>(h); }

// Every thread is started joinable and joined once by whoever waits for it
// first. A finished thread still runs a few instructions of this library
// after it has signalled its end (giving the exit lock back, returning from
// its start routine, its thread-local destructors); only the join guarantees
// that it has left, so that a module linking the library may be unloaded
// the moment a wait returns. Starting and joining hold this lock, so a
// second waiter returns only after the join is complete and a handle is
// never read half stored.
std::mutex& JoinMutex() {
  alignas(std::mutex) static unsigned char storage[sizeof(std::mutex)];
  static auto* m = new (storage) std::mutex;
  return *m;
}

const auto g_timerEpoch = std::chrono::steady_clock::now();

std::atomic_ref<int32_t> Word(int32_t* w) { return std::atomic_ref<int32_t>(*w); }
int32_t LoadWord(const int32_t& w) { return std::atomic_ref<int32_t>(const_cast<int32_t&>(w)).load(); }

inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

// The back-off of every spin lock: pauses that double up to 32, then time
// slice yields, then 1 ms sleeps.
class Backoff {
 public:
  void Pause() {
    if (a_ <= 32) {
      for (int32_t i = 0; i < a_; ++i) CpuPause();
      a_ *= 2;
    } else if (a_ <= 1032) {
      sched_yield();
      ++a_;
    } else {
      SleepMs(1);
    }
  }
  void Reset() { a_ = 1; }

 private:
  int32_t a_ = 1;
};

}  // namespace

void InitThreading() {
  g_mainThread = GetCurrentThreadIdent();
  t_currentThread = nullptr;
}

void FreeThreading() { t_currentThread = nullptr; }

bool IsMainThread() { return g_mainThread.load() == GetCurrentThreadIdent(); }
// The system thread id (GetCurrentThreadId on the library's first platform).
int32_t GetCurrentThreadIdent() { return static_cast<int32_t>(syscall(SYS_gettid)); }
int32_t GetCurrentProcessIdent() { return static_cast<int32_t>(getpid()); }

void SleepMs(int32_t ms) {
  if (ms < 0) ms = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Gives up the rest of the time slice (SwitchToThread there).
void YieldThread() { sched_yield(); }
void EnterGlobalLock() { g_globalLock.lock(); }
void LeaveGlobalLock() { g_globalLock.unlock(); }

// Milliseconds of a running clock that wraps at 32 bits (timeGetTime there).
uint32_t GetTimerMs() {
  auto d = std::chrono::steady_clock::now() - g_timerEpoch;
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

BaseThread* GetCurrentBaseThread() { return t_currentThread; }

// ---------------------------------------------------------------------------

BaseThread::~BaseThread() {
  Word(&stop_).exchange(1);
  // Also a thread that has finished is joined here: nobody may have waited.
  Wait();
}

int32_t BaseThread::IsStopRequested() const {
  if (LoadWord(stop_)) return 2;
  if (LoadWord(running_) == 0) return 1;
  return 0;
}

bool BaseThread::IsRunning() const { return LoadWord(running_) != 0; }

bool BaseThread::IsCurrentThread() const { return LoadWord(running_) == GetCurrentThreadIdent(); }

void BaseThread::Wait() {
  if (IsCurrentThread()) return;
  {
    std::unique_lock<std::mutex> lock(ExitMutex());
    while (LoadWord(running_) != 0) ExitSignal().wait_for(lock, std::chrono::milliseconds(100));
  }
  Join();
}

void BaseThread::Join() {
  std::lock_guard<std::mutex> lock(JoinMutex());
  void* handle = Handle(handle_).exchange(nullptr);
  if (!handle) return;
  const auto tid = reinterpret_cast<pthread_t>(handle);
  // Waited for from inside its own thread (an object ended by its own Main):
  // the thread cannot join itself, so the system reclaims it when it ends.
  if (pthread_equal(tid, pthread_self()))
    pthread_detach(tid);
  else
    pthread_join(tid, nullptr);
}

void BaseThread::End(bool wait) {
  Word(&stop_).exchange(1);
  if (wait) Wait();
}

bool BaseThread::Start(bool asynchronous, int32_t priority) {
  if (IsRunning()) End(true);
  // The previous run of this object finished without anyone waiting.
  Join();
  Word(&running_).exchange(1);
  Word(&stop_).exchange(0);
  creator_ = GetCurrentThreadIdent();
  if (asynchronous) {
    // The new thread sets its own priority as it starts. Where the process
    // may not raise one, the thread runs at normal priority.
    const bool raise = GetThreadPriority() > 0 || priority == 1000;
    const bool lower = !raise && (GetThreadPriority() < 0 || priority == 1001);
    niceStep_ = raise ? -5 : lower ? 5 : 0;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 0x100000);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_JOINABLE);
    int rc = 0;
    {
      std::lock_guard<std::mutex> lock(JoinMutex());
      pthread_t tid;
      rc = pthread_create(&tid, &attr, &BaseThread::StartRoutine, this);
      if (rc == 0) Handle(handle_).store(reinterpret_cast<void*>(tid));
    }
    pthread_attr_destroy(&attr);
    if (rc == 0) return true;
  } else {
    Word(&running_).exchange(GetCurrentThreadIdent());
    Main();
  }
  Word(&running_).exchange(0);
  Word(&stop_).exchange(1);
  return false;
}

void* BaseThread::StartRoutine(void* arg) {
  auto* self = static_cast<BaseThread*>(arg);
  // Consecutive threads begin their stacks at 16 different 4 KiB offsets.
  int32_t n = g_startCounter.fetch_add(1) & 15;
  volatile char* pad = static_cast<char*>(alloca(static_cast<size_t>(n) * 4096 + 1));
  pad[0] = 0;
  Word(&self->running_).exchange(GetCurrentThreadIdent());
  if (self->niceStep_ != 0) {
    const id_t me = static_cast<id_t>(GetCurrentThreadIdent());
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, me);
    if (errno == 0) setpriority(PRIO_PROCESS, me, now + self->niceStep_);
  }
  t_currentThread = self;
  self->Main();
  t_currentThread = nullptr;
  // The waiters are signalled under the lock; they then join this thread,
  // the handle staying for them. The object may be destroyed once the join
  // has returned.
  {
    std::lock_guard<std::mutex> lock(ExitMutex());
    Word(&self->running_).exchange(0);
    ExitSignal().notify_all();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------

RecursiveLock* RecursiveLock::Alloc() { return new RecursiveLock(); }

void RecursiveLock::Free(RecursiveLock*& lock) { DeleteObj(lock); }

bool RecursiveLock::Lock() {
  section_.lock();
  if (count_ == 0) {
    Word(&owner_).store(GetCurrentThreadIdent());
    ownerThread_ = GetCurrentBaseThread();
  }
  ++count_;
  return true;
}

bool RecursiveLock::Unlock() {
  if (Word(&owner_).load() != GetCurrentThreadIdent()) return false;
  if (--count_ == 0) {
    Word(&owner_).store(0);
    ownerThread_ = nullptr;
  }
  section_.unlock();
  return true;
}

bool RecursiveLock::UnlockAll() {
  if (Word(&owner_).load() != GetCurrentThreadIdent()) return false;
  int32_t n = count_;
  count_ = 0;
  Word(&owner_).store(0);
  ownerThread_ = nullptr;
  for (int32_t i = 0; i < n; ++i) section_.unlock();
  return true;
}

int32_t RecursiveLock::GetOwnerThreadId() const { return LoadWord(owner_); }

// ---------------------------------------------------------------------------

namespace RWSpinLock {

void LockRead(int32_t* word) {
  auto w = Word(word);
  Backoff b;
  for (;;) {
    int32_t v = w.load();
    if (v & 3) {
      b.Pause();
      continue;
    }
    if (w.compare_exchange_weak(v, v + 4)) return;
    b.Reset();
  }
}

void UnlockRead(int32_t* word) { Word(word).fetch_sub(4); }

void LockWrite(int32_t* word) {
  auto w = Word(word);
  Backoff b;
  bool flagged = false;
  for (;;) {
    int32_t v = w.load();
    if (v == 0 || v == 2) {
      if (w.compare_exchange_weak(v, 1)) return;
      b.Reset();
      continue;
    }
    if (!flagged) {
      w.fetch_or(2);
      flagged = true;
    }
    b.Pause();
  }
}

void UnlockWrite(int32_t* word) { Word(word).store(0); }

bool TryLockWrite(int32_t* word) {
  auto w = Word(word);
  int32_t v = w.load();
  return (v == 0 || v == 2) && w.compare_exchange_strong(v, 1);
}

}  // namespace RWSpinLock

namespace SpinLock {

bool TryLock(int32_t* word) {
  int32_t expected = 0;
  return Word(word).compare_exchange_strong(expected, 1);
}

void Lock(int32_t* word) {
  if (!TryLock(word)) SpinWait(word);
}

void Unlock(int32_t* word) { Word(word).store(0); }

}  // namespace SpinLock

void SpinWait(int32_t* word) {
  auto w = Word(word);
  Backoff b;
  for (;;) {
    int32_t expected = 0;
    if (w.load() == 0) {
      if (w.compare_exchange_weak(expected, 1)) return;
      b.Reset();
    }
    b.Pause();
  }
}

// ---------------------------------------------------------------------------

void ReentrantLock::Clear() {
  count_ = 0;
  owner_ = 0;
}

bool ReentrantLock::TryLock() {
  RWSpinLock::LockWrite(&guard_);
  int32_t me = GetCurrentThreadIdent();
  bool got = count_ == 0 || owner_ == me;
  if (got) {
    owner_ = me;
    ++count_;
  }
  RWSpinLock::UnlockWrite(&guard_);
  return got;
}

bool ReentrantLock::Lock(const Cancel* cancel) {
  for (;;) {
    if (TryLock()) return true;
    if (cancel && cancel->IsCancelled()) return false;
    sched_yield();
  }
}

int32_t ReentrantLock::Unlock() {
  RWSpinLock::LockWrite(&guard_);
  int32_t remaining = 0;
  if (owner_ == GetCurrentThreadIdent()) {
    if (count_ > 0) --count_;
    if (count_ == 0) owner_ = 0;
    remaining = count_;
  }
  RWSpinLock::UnlockWrite(&guard_);
  return remaining;
}

int32_t ReentrantLock::GetLockCount() {
  RWSpinLock::LockWrite(&guard_);
  int32_t n = owner_ == GetCurrentThreadIdent() ? count_ : 0;
  RWSpinLock::UnlockWrite(&guard_);
  return n;
}

// ---------------------------------------------------------------------------

static const char kSemaphoreSource[] = "private_ge_semaphore";

RWSemaphore::~RWSemaphore() {
  if (count_ != 0 || owner_ != 0) DebugStop(131, kSemaphoreSource);
}

void RWSemaphore::LockRead() {
  int32_t me = GetCurrentThreadIdent();
  for (;;) {
    SpinLock::Lock(&guard_);
    if (writer_ == 0 || owner_ == me) {
      ++count_;
      SpinLock::Unlock(&guard_);
      return;
    }
    SpinLock::Unlock(&guard_);
    sched_yield();
  }
}

void RWSemaphore::UnlockRead() {
  SpinLock::Lock(&guard_);
  if (--count_ < 0) {
    DebugStop(165, kSemaphoreSource);
    count_ = 0;
  }
  if (count_ == 0) {
    owner_ = 0;
    if (writer_) DebugStop(172, kSemaphoreSource);
  }
  SpinLock::Unlock(&guard_);
}

int32_t RWSemaphore::LockWrite() {
  int32_t me = GetCurrentThreadIdent();
  for (;;) {
    SpinLock::Lock(&guard_);
    if (count_ == 0 || owner_ == me) {
      owner_ = me;
      int32_t n = ++count_;
      writer_ = 1;
      SpinLock::Unlock(&guard_);
      return n;
    }
    SpinLock::Unlock(&guard_);
    sched_yield();
  }
}

void RWSemaphore::UnlockWrite() {
  SpinLock::Lock(&guard_);
  if (owner_ != GetCurrentThreadIdent()) {
    DebugStop(227, kSemaphoreSource);
    SpinLock::Unlock(&guard_);
    return;
  }
  if (--count_ < 0) {
    DebugStop(215, kSemaphoreSource);
    count_ = 0;
  }
  if (count_ == 0) {
    owner_ = 0;
    if (!writer_) DebugStop(222, kSemaphoreSource);
    writer_ = 0;
  }
  SpinLock::Unlock(&guard_);
}

// ---------------------------------------------------------------------------

void SwapBytes16(void* data, int64_t count) {
  auto* p = static_cast<uint8_t*>(data);
  for (int64_t i = 0; i < count; ++i, p += 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    v = __builtin_bswap16(v);
    std::memcpy(p, &v, 2);
  }
}

void SwapBytes32(void* data, int64_t count) {
  auto* p = static_cast<uint8_t*>(data);
  for (int64_t i = 0; i < count; ++i, p += 4) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
  }
}

void SwapBytes64(void* data, int64_t count) {
  auto* p = static_cast<uint8_t*>(data);
  for (int64_t i = 0; i < count; ++i, p += 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
  }
}

void ToLittleEndian16(void* data, int64_t count) {
  if constexpr (std::endian::native == std::endian::big) SwapBytes16(data, count);
}
void ToLittleEndian32(void* data, int64_t count) {
  if constexpr (std::endian::native == std::endian::big) SwapBytes32(data, count);
}
void ToLittleEndian64(void* data, int64_t count) {
  if constexpr (std::endian::native == std::endian::big) SwapBytes64(data, count);
}

}  // namespace Tessera
