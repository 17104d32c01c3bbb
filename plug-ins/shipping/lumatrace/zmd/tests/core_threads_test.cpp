// Threads, spin locks, re-entrant locks and byte order.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "DebugStopCount.h"
#include "tessera/Threads.h"

using namespace Tessera;

namespace {

// Runs until asked to stop; records what it saw of itself.
class PollingThread : public BaseThread {
 public:
  ~PollingThread() override { End(true); }
  void Main() override {
    startedRunning = IsRunning();
    stopStateInside = IsStopRequested();
    inside = IsCurrentThread();
    Wait();  // from the thread itself: returns at once
    entered = true;
    while (!IsStopRequested()) SleepMs(1);
  }
  std::atomic<bool> entered{false};
  bool startedRunning = false;
  int32_t stopStateInside = -1;
  bool inside = false;
};

TEST(BaseThreadTest, StopStatesAndWaiting) {
  InitThreading();
  PollingThread t;
  EXPECT_EQ(t.IsStopRequested(), 1);  // never started
  ASSERT_TRUE(t.Start(true, 0));
  while (!t.entered) SleepMs(1);
  EXPECT_TRUE(t.IsRunning());
  EXPECT_EQ(t.IsStopRequested(), 0);
  EXPECT_TRUE(t.startedRunning);
  EXPECT_EQ(t.stopStateInside, 0);
  EXPECT_TRUE(t.inside);
  EXPECT_FALSE(t.IsCurrentThread());
  t.End(true);
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.IsStopRequested(), 2);
}

class CountingThread : public BaseThread {
 public:
  ~CountingThread() override { End(true); }
  void Main() override {
    ++runs;
    self = GetCurrentBaseThread();
  }
  int runs = 0;
  BaseThread* self = nullptr;
};

// The slot of a virtual operation, from its member pointer (which holds
// one more than the byte offset of its entry in the table).
template <typename M>
std::ptrdiff_t SlotOf(M member) {
  std::ptrdiff_t raw = 0;
  std::memcpy(&raw, &member, sizeof raw);
  return (raw - 1) / std::ptrdiff_t(sizeof(void*));
}

// Main first, GetThreadName second, then the destructor (whose two entries,
// complete and deleting, come right here), then the rest in order.
TEST(BaseThreadTest, VirtualOperationsInTheirSlots) {
  EXPECT_EQ(SlotOf(&BaseThread::Main), 0);
  EXPECT_EQ(SlotOf(&BaseThread::GetThreadName), 1);
  EXPECT_EQ(SlotOf(&BaseThread::IsStopRequested), 4);
  EXPECT_EQ(SlotOf(&BaseThread::IsRunning), 5);
  EXPECT_EQ(SlotOf(&BaseThread::GetThreadPriority), 10);
}

TEST(BaseThreadTest, SynchronousStartRunsMainAndAnswersFalse) {
  CountingThread t;
  EXPECT_FALSE(t.Start(false, 0));
  EXPECT_EQ(t.runs, 1);
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.IsStopRequested(), 2);
  // A synchronous thread runs in a thread the library did not start.
  EXPECT_EQ(t.self, nullptr);
  ASSERT_TRUE(t.Start(true, 1001));
  t.Wait();
  EXPECT_EQ(t.runs, 2);
  EXPECT_EQ(t.self, &t);
}

// The scheduling niceness a started thread runs at, and its creator's.
class NiceThread : public BaseThread {
 public:
  explicit NiceThread(int32_t own = 0) : own_(own) {}
  int32_t GetThreadPriority() const override { return own_; }
  void Main() override { seen = getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadIdent())); }
  int seen = 0;

 private:
  int32_t own_;
};

TEST(BaseThreadTest, PrioritiesAboveAndBelowNormal) {
  const int creator = getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadIdent()));
  struct Row {
    int32_t own, priority, sign;
  } rows[] = {{0, 1000, -1}, {1, 0, -1}, {0, 1001, 1}, {-1, 0, 1}, {0, 0, 0}, {0, 1002, 0}};
  for (const Row& r : rows) {
    NiceThread t(r.own);
    ASSERT_TRUE(t.Start(true, r.priority));
    t.Wait();
    if (r.sign > 0) EXPECT_GT(t.seen, creator) << r.own << " " << r.priority;
    if (r.sign == 0) EXPECT_EQ(t.seen, creator) << r.own << " " << r.priority;
    // Raising may be refused to a process without the right: normal then.
    if (r.sign < 0) {
      if (geteuid() == 0) EXPECT_LT(t.seen, creator) << r.own << " " << r.priority;
      else EXPECT_LE(t.seen, creator) << r.own << " " << r.priority;
    }
  }
}

TEST(BaseThreadTest, StartOnARunningThreadEndsItFirst) {
  PollingThread t;
  ASSERT_TRUE(t.Start(true, 0));
  while (!t.entered) SleepMs(1);
  t.entered = false;
  ASSERT_TRUE(t.Start(true, 0));  // ends the first run, then starts again
  while (!t.entered) SleepMs(1);
  EXPECT_TRUE(t.IsRunning());
  t.End(true);
}

// A thread whose exit, after Main, still takes a while: its thread-local
// destructor runs after the library has signalled the end, as the last code
// of a thread does. Whoever waits for the thread must not go on before that
// code has run, or a module that links the library can be unloaded under it.
std::atomic<int> g_threadExits{0};
struct SlowExit {
  ~SlowExit() {
    SleepMs(60);
    g_threadExits.fetch_add(1);
  }
  void Touch() {}
};
thread_local SlowExit t_slowExit;

class SlowExitThread : public BaseThread {
 public:
  ~SlowExitThread() override { End(true); }
  void Main() override { t_slowExit.Touch(); }
};

TEST(BaseThreadTest, AWaitReturnsOnlyOnceTheThreadHasLeft) {
  // Every way of waiting: Wait, End with wait, the destructor of a thread
  // nobody waited for, and a second start of a finished thread.
  g_threadExits = 0;
  {
    SlowExitThread t;
    ASSERT_TRUE(t.Start(true, 0));
    t.Wait();
    EXPECT_EQ(g_threadExits.load(), 1);
    ASSERT_TRUE(t.Start(true, 0));
    t.End(true);
    EXPECT_EQ(g_threadExits.load(), 2);
    ASSERT_TRUE(t.Start(true, 0));
    while (t.IsRunning()) SleepMs(1);
    ASSERT_TRUE(t.Start(true, 0));  // joins the finished run first
    EXPECT_GE(g_threadExits.load(), 3);
  }
  EXPECT_EQ(g_threadExits.load(), 4);
  {
    SlowExitThread t;
    ASSERT_TRUE(t.Start(true, 0));
    while (t.IsRunning()) SleepMs(1);
  }  // finished, never waited for: the destructor joins it
  EXPECT_EQ(g_threadExits.load(), 5);
}

TEST(BaseThreadTest, TwoWaitersBothSeeTheThreadGone) {
  g_threadExits = 0;
  SlowExitThread t;
  ASSERT_TRUE(t.Start(true, 0));
  std::atomic<int> seen{-1};
  std::thread other([&] {
    t.Wait();
    seen = g_threadExits.load();
  });
  t.Wait();
  EXPECT_EQ(g_threadExits.load(), 1);
  other.join();
  EXPECT_EQ(seen.load(), 1);
}

TEST(ThreadingStateTest, SleepAndMainThread) {
  InitThreading();
  EXPECT_TRUE(IsMainThread());
  bool other = true;
  std::thread([&] { other = IsMainThread(); }).join();
  EXPECT_FALSE(other);
  SleepMs(-5);
  EXPECT_EQ(GetCurrentProcessIdent(), static_cast<int32_t>(getpid()));
}

TEST(RecursiveLockTest, OnlyTheOwnerUnlocks) {
  RecursiveLock* lock = RecursiveLock::Alloc();
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->Unlock());
  lock->Lock();
  lock->Lock();
  EXPECT_EQ(lock->GetOwnerThreadId(), GetCurrentThreadIdent());
  bool foreign = true;
  std::thread([&] { foreign = lock->Unlock() || lock->UnlockAll(); }).join();
  EXPECT_FALSE(foreign);
  EXPECT_TRUE(lock->Unlock());
  EXPECT_EQ(lock->GetOwnerThreadId(), GetCurrentThreadIdent());
  EXPECT_TRUE(lock->Unlock());
  EXPECT_EQ(lock->GetOwnerThreadId(), 0);
  lock->Lock();
  lock->Lock();
  lock->Lock();
  EXPECT_TRUE(lock->UnlockAll());
  EXPECT_EQ(lock->GetOwnerThreadId(), 0);
  RecursiveLock::Free(lock);
  EXPECT_EQ(lock, nullptr);
}

TEST(SpinLockTest, ReadersAndWritersExcludeEachOther) {
  int32_t word = 0;
  RWSpinLock::LockRead(&word);
  RWSpinLock::LockRead(&word);
  EXPECT_EQ(word, 8);
  EXPECT_FALSE(RWSpinLock::TryLockWrite(&word));
  RWSpinLock::UnlockRead(&word);
  RWSpinLock::UnlockRead(&word);
  EXPECT_TRUE(RWSpinLock::TryLockWrite(&word));
  EXPECT_EQ(word, 1);
  RWSpinLock::UnlockWrite(&word);
  // A waiting writer (bit 1) still gets the lock.
  word = 2;
  EXPECT_TRUE(RWSpinLock::TryLockWrite(&word));
  RWSpinLock::UnlockWrite(&word);
}

TEST(SpinLockTest, CountersStayConsistentUnderContention) {
  int32_t word = 0;
  int64_t counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        RWSpinLock::LockWrite(&word);
        ++counter;
        RWSpinLock::UnlockWrite(&word);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 8000);
  EXPECT_EQ(word, 0);
}

class AlwaysCancelled : public ReentrantLock::Cancel {
 public:
  bool IsCancelled() const override { return true; }
};

TEST(ReentrantLockTest, NestingAndForeignThreads) {
  ReentrantLock lock;
  lock.Init();
  ASSERT_TRUE(lock.Lock());
  ASSERT_TRUE(lock.Lock());
  EXPECT_EQ(lock.GetLockCount(), 2);
  int32_t foreignUnlock = -1;
  bool foreignLock = true;
  std::thread([&] {
    foreignUnlock = lock.Unlock();
    AlwaysCancelled cancel;
    foreignLock = lock.Lock(&cancel);
  }).join();
  EXPECT_EQ(foreignUnlock, 0);
  EXPECT_FALSE(foreignLock);
  EXPECT_EQ(lock.Unlock(), 1);
  EXPECT_EQ(lock.Unlock(), 0);
  EXPECT_EQ(lock.GetLockCount(), 0);
  bool got = false;
  std::thread([&] {
    got = lock.TryLock();
    lock.Unlock();
  }).join();
  EXPECT_TRUE(got);
}

TEST(RWSemaphoreTest, MisuseIsReportedNotFatal) {
  RWSemaphore sem;
  const int64_t before = tessera_test::DebugStopCount();
  sem.LockWrite();
  sem.LockRead();  // the writer may also read
  sem.UnlockRead();
  sem.UnlockWrite();
  EXPECT_EQ(tessera_test::DebugStopCount(), before);
  sem.UnlockRead();  // below zero
  EXPECT_GT(tessera_test::DebugStopCount(), before);
}

TEST(ByteOrderTest, SwapsAndLittleEndian) {
  uint8_t b32[4] = {1, 2, 3, 4};
  SwapBytes32(b32, 1);
  EXPECT_EQ(b32[0], 4);
  EXPECT_EQ(b32[3], 1);
  ToLittleEndian32(b32, 1);
  EXPECT_EQ(b32[0], 4);
  uint8_t b16[4] = {1, 2, 3, 4};
  SwapBytes16(b16, 2);
  EXPECT_EQ(b16[0], 2);
  EXPECT_EQ(b16[2], 4);
  uint8_t b64[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  SwapBytes64(b64, 1);
  EXPECT_EQ(b64[0], 8);
  SwapBytes64(b64, 0);
  EXPECT_EQ(b64[0], 8);
}

}  // namespace
