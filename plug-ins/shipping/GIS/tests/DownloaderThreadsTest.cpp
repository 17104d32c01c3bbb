// The base map's worker pool: a newer job of a kind replaces a waiting one
// and drops a running one's result, results come back smallest kind first
// and one per kind, and the pool waits for its running jobs and joins every
// worker when it goes. The job routine here blocks on gates the test opens, so
// each case sets up exactly the overlap it is about.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ESRI/DownloaderThreads.h"

namespace {

using namespace std::chrono_literals;

std::atomic<int> gLiveThreadData{0};

struct SThreadData {
  SThreadData() { ++gLiveThreadData; }
  SThreadData(const SThreadData& o) : jobsRun(o.jobsRun) { ++gLiveThreadData; }
  SThreadData& operator=(const SThreadData&) = default;
  ~SThreadData() { --gLiveThreadData; }
  int jobsRun = 0;
};

struct SJob {
  std::string name;
  bool block = false;  // waits for the gate
  bool fail = false;   // the routine throws
};

struct SResult {
  int kind = 0;
  SJob job;
  std::string answer;
};

// What the routine saw, and the gate blocking jobs wait on.
struct SLog {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> started, finished;
  bool open = false;
  bool endedBeforeTheGate = false;  // a blocking job returned with the gate shut

  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
  bool WaitStarted(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 5s, [&] { return started.size() >= count; });
  }
  bool WaitFinished(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 5s, [&] { return finished.size() >= count; });
  }
};
SLog* gLog = nullptr;

// The job routine, found by the pool beside its records.
void ProcessJob(const SJob& job, int, SThreadData& data, SResult& result) {
  ++data.jobsRun;
  {
    std::unique_lock<std::mutex> lock(gLog->mutex);
    gLog->started.push_back(job.name);
    gLog->changed.notify_all();
    if (job.block) {
      // Like a transfer in progress: only the server's answer (the gate)
      // ends it, or a bound far beyond the gate's opening.
      gLog->changed.wait_for(lock, 10s, [] { return gLog->open; });
      if (!gLog->open) gLog->endedBeforeTheGate = true;
    }
  }
  if (job.fail) throw std::runtime_error("fails");
  result.answer = "answer of " + job.name;
  std::lock_guard<std::mutex> lock(gLog->mutex);
  gLog->finished.push_back(job.name);
  gLog->changed.notify_all();
}

using TPool = YDFC::CDownloaderThreads<SThreadData, SJob, SResult>;

class DownloaderThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  // Waits until the pool has nothing pending or running.
  static bool Drain(TPool& pool) {
    for (int i = 0; i < 2500 && pool.GetOutstandingCount() != 0; ++i) std::this_thread::sleep_for(2ms);
    return pool.GetOutstandingCount() == 0;
  }
  static std::vector<SResult> TakeAll(TPool& pool) {
    std::vector<SResult> out;
    for (SResult r; pool.TakeResult(r); r = SResult()) out.push_back(r);
    return out;
  }
  SLog log;
};

// One worker held by a blocking job: of two map jobs queued meanwhile only
// the second runs; a waiting service job (-2) is taken before a waiting map
// job (-1), and results come back smallest kind first.
TEST_F(DownloaderThreadsTest, AWaitingJobIsReplacedAndSmallerKindsGoFirst) {
  TPool pool(1, SThreadData());
  pool.AddJob(-3, SJob{"hold", true});
  ASSERT_TRUE(log.WaitStarted(1));
  pool.AddJob(-1, SJob{"first map"});
  pool.AddJob(-1, SJob{"second map"});
  pool.AddJob(-2, SJob{"service"});
  EXPECT_EQ(pool.GetOutstandingCount(), 3u);  // the running one and two waiting kinds
  log.Open();
  ASSERT_TRUE(Drain(pool));
  EXPECT_EQ(log.started, (std::vector<std::string>{"hold", "service", "second map"}));
  const std::vector<SResult> results = TakeAll(pool);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].kind, -3);
  EXPECT_EQ(results[1].kind, -2);
  EXPECT_EQ(results[1].answer, "answer of service");
  EXPECT_EQ(results[2].kind, -1);
  EXPECT_EQ(results[2].job.name, "second map");
  EXPECT_EQ(results[2].answer, "answer of second map");
}

// A map job added while one runs orphans the running one: the newer one
// runs on the other worker, and the older one's late result never arrives.
// The orphan no longer counts as outstanding.
TEST_F(DownloaderThreadsTest, ARunningJobsResultIsDroppedWhenANewerOneComes) {
  TPool pool(2, SThreadData());
  pool.AddJob(-1, SJob{"old view", true});
  ASSERT_TRUE(log.WaitStarted(1));
  EXPECT_EQ(pool.GetOutstandingCount(), 1u);
  pool.AddJob(-1, SJob{"new view"});
  ASSERT_TRUE(log.WaitFinished(1));
  EXPECT_EQ(log.finished[0], "new view");
  ASSERT_TRUE(Drain(pool));  // the orphan is not counted while it still runs
  log.Open();
  ASSERT_TRUE(log.WaitFinished(2));
  std::this_thread::sleep_for(20ms);
  const std::vector<SResult> results = TakeAll(pool);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].job.name, "new view");
}

// Two results of one kind before the owner polls: only the later one is
// kept. No result: TakeResult answers false and leaves its record alone. A
// job routine that throws loses its result and the worker carries on.
TEST_F(DownloaderThreadsTest, OneResultPerKindAndNothingForAFailedJob) {
  TPool pool(1, SThreadData());
  SResult untouched;
  untouched.answer = "kept";
  EXPECT_FALSE(pool.TakeResult(untouched));
  EXPECT_EQ(untouched.answer, "kept");
  pool.AddJob(-1, SJob{"first"});
  ASSERT_TRUE(log.WaitFinished(1));
  ASSERT_TRUE(Drain(pool));
  pool.AddJob(-1, SJob{"second"});
  ASSERT_TRUE(log.WaitFinished(2));
  ASSERT_TRUE(Drain(pool));
  pool.AddJob(-2, SJob{"broken", false, true});
  ASSERT_TRUE(log.WaitStarted(3));
  ASSERT_TRUE(Drain(pool));
  pool.AddJob(-3, SJob{"after"});
  ASSERT_TRUE(log.WaitFinished(3));
  ASSERT_TRUE(Drain(pool));
  const std::vector<SResult> results = TakeAll(pool);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].kind, -3);
  EXPECT_EQ(results[1].kind, -1);
  EXPECT_EQ(results[1].answer, "answer of second");
}

// The pool going while a job runs: the destructor waits until the running
// job has returned (nothing cancels it), and every worker has been joined:
// no thread data is left alive once the pool is gone.
TEST_F(DownloaderThreadsTest, GoingWaitsForTheRunningJobAndJoinsEveryWorker) {
  std::thread opener;
  {
    TPool pool(4, SThreadData());
    EXPECT_EQ(pool.GetThreadCount(), 4u);
    EXPECT_GE(gLiveThreadData.load(), 1);
    pool.AddJob(-1, SJob{"slow", true});
    ASSERT_TRUE(log.WaitStarted(1));
    opener = std::thread([this] {
      std::this_thread::sleep_for(100ms);
      log.Open();
    });
  }
  EXPECT_EQ(gLiveThreadData.load(), 0);
  EXPECT_FALSE(log.endedBeforeTheGate);
  EXPECT_EQ(log.finished, std::vector<std::string>{"slow"});
  opener.join();
}

// With one worker held, a job queued before the pool goes never starts.
TEST_F(DownloaderThreadsTest, APendingJobNeverStartsWhenThePoolGoes) {
  std::thread opener;
  {
    TPool pool(1, SThreadData());
    pool.AddJob(-1, SJob{"slow", true});
    ASSERT_TRUE(log.WaitStarted(1));
    pool.AddJob(-2, SJob{"never"});
    opener = std::thread([this] {
      std::this_thread::sleep_for(50ms);
      log.Open();
    });
  }
  EXPECT_EQ(log.started, (std::vector<std::string>{"slow"}));
  EXPECT_EQ(gLiveThreadData.load(), 0);
  opener.join();
}

// Many jobs of three kinds from the owner's thread while four workers run
// them (the ThreadSanitizer build runs this too): every kind ends with the
// result of its last job.
TEST_F(DownloaderThreadsTest, TheLastJobOfEachKindWinsUnderLoad) {
  log.open = true;
  TPool pool(4, SThreadData());
  for (int i = 0; i < 300; ++i) pool.AddJob(-1 - i % 3, SJob{"job " + std::to_string(i)});
  ASSERT_TRUE(Drain(pool));
  const std::vector<SResult> results = TakeAll(pool);
  ASSERT_FALSE(results.empty());
  for (const SResult& r : results) {
    const int last = 299 - ((299 - (-1 - r.kind)) % 3);
    EXPECT_EQ(r.job.name, "job " + std::to_string(last)) << r.kind;
  }
}

}  // namespace
