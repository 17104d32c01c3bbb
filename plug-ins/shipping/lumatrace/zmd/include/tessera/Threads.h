// Threads, spin locks, re-entrant locks and byte-order conversions.
#pragma once

#include <cstdint>
#include <mutex>

#include "tessera/Memory.h"

namespace Tessera {

// Process-wide threading state.
void InitThreading();
void FreeThreading();
bool IsMainThread();
int32_t GetCurrentThreadIdent();
int32_t GetCurrentProcessIdent();
void SleepMs(int32_t ms);
void YieldThread();
void EnterGlobalLock();
void LeaveGlobalLock();
// Millisecond tick that wraps around after 2^32 ms.
uint32_t GetTimerMs();

class BaseThread;
BaseThread* GetCurrentBaseThread();

// The base of every thread the library starts. Stopping is cooperative:
// `End` sets the stop flag and `Main` polls `IsStopRequested`.
//
// A derived class whose `Main` uses its own members must call `End(true)` in
// its destructor, because those members are gone by the time this base's
// destructor waits for the thread.
class BaseThread : public LibraryObject {
 public:
  BaseThread() = default;
  BaseThread(const BaseThread&) = delete;
  BaseThread& operator=(const BaseThread&) = delete;

  // The virtual operations in their slot order: Main, GetThreadName, the
  // destructor, then the rest.
  virtual void Main() = 0;
  virtual const char* GetThreadName() const { return "BaseThread"; }
  virtual ~BaseThread();
  // 2 when stop is set, 1 when not running, else 0.
  virtual int32_t IsStopRequested() const;
  virtual bool IsRunning() const;
  virtual void Wait();
  virtual void End(bool wait);
  virtual bool IsCurrentThread() const;
  // Asynchronous: starts a thread and answers true. Synchronous: runs Main in
  // the calling thread and answers false.
  virtual bool Start(bool asynchronous, int32_t priority = 0);
  virtual int32_t GetThreadPriority() const { return 0; }

  int32_t GetCreator() const { return creator_; }

 private:
  static void* StartRoutine(void* self);
  // Joins the started thread once it has ended (no-op without one).
  void Join();

  int32_t running_ = 0;
  int32_t creator_ = 0;
  void* handle_ = nullptr;
  int32_t stop_ = 0;
  // The step the new thread takes from the creator's scheduling niceness:
  // negative raises, positive lowers, 0 keeps it.
  int32_t niceStep_ = 0;
};

// A critical-section lock that its owner may take again.
class RecursiveLock : public LibraryObject {
 public:
  static RecursiveLock* Alloc();
  static void Free(RecursiveLock*& lock);
  bool Lock();
  bool Unlock();
  bool UnlockAll();
  int32_t GetOwnerThreadId() const;

 private:
  std::recursive_mutex section_;
  int32_t owner_ = 0;
  BaseThread* ownerThread_ = nullptr;
  int32_t count_ = 0;
};

// Read-write spin lock on a shared 32-bit word: bit 0 held for writing,
// bit 1 a writer waiting, bits 2 and up four times the number of readers.
namespace RWSpinLock {
void LockRead(int32_t* word);
void UnlockRead(int32_t* word);
void LockWrite(int32_t* word);
void UnlockWrite(int32_t* word);
bool TryLockWrite(int32_t* word);
}  // namespace RWSpinLock

// Simple spin lock word: 0 free, 1 held.
namespace SpinLock {
void Lock(int32_t* word);
bool TryLock(int32_t* word);
void Unlock(int32_t* word);
}  // namespace SpinLock
// The waiting part of the spin lock: waits until the word can be taken.
void SpinWait(int32_t* word);

// A lock that one thread may take several times over; waiting only spins and
// yields. The render-engine client guards its connection list with it. The
// account of the lock itself names it ReentrantLock (guard, count, owner;
// TryLock, Lock with an optional cancel object, Unlock, GetLockCount); the
// account of the client's network state calls the same lock
// ReentrantSpinLock. The lock's own account holds for the name. Its guard is
// taken with RWSpinLock::LockWrite and released with UnlockWrite, which both
// accounts allow: a compare-and-exchange with back-off, released by a store
// of 0.
class ReentrantLock {
 public:
  class Cancel {
   public:
    virtual ~Cancel() = default;
    virtual bool IsCancelled() const = 0;
  };

  void Init() { guard_ = count_ = owner_ = 0; }
  void Clear();
  bool TryLock();
  bool Lock(const Cancel* cancel = nullptr);
  int32_t Unlock();
  int32_t GetLockCount();

 private:
  int32_t guard_ = 0;
  int32_t count_ = 0;
  int32_t owner_ = 0;
};

// Re-entrant reader/writer semaphore of the same family.
class RWSemaphore {
 public:
  ~RWSemaphore();
  void LockRead();
  void UnlockRead();
  int32_t LockWrite();
  void UnlockWrite();

 private:
  int32_t guard_ = 0;
  int32_t count_ = 0;
  int32_t owner_ = 0;
  int32_t writer_ = 0;
};

// Byte-order conversions over arrays; a count of 0 or less does nothing.
void SwapBytes16(void* data, int64_t count);
void SwapBytes32(void* data, int64_t count);
void SwapBytes64(void* data, int64_t count);
// Little-endian data (the render-engine wire): nothing on this machine.
void ToLittleEndian16(void* data, int64_t count);
void ToLittleEndian32(void* data, int64_t count);
void ToLittleEndian64(void* data, int64_t count);

}  // namespace Tessera
