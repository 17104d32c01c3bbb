// A small pool of worker threads for the base map's downloads, so that the
// host's thread never waits for a map server. Jobs are identified by an
// integer kind; at most one job of a kind waits, and a newer job of a kind
// replaces the waiting one and orphans a running one (its result is
// dropped), so the owner always ends up with the answer to its latest
// request. Finished results are kept per kind until the owner polls.
//
// The owner of the three records supplies the job routine
//   void ProcessJob(const TJob&, int kind, TThreadData&, TResult&);
// beside them, where a call with the records finds it (the records' own
// namespace, or a friend of the class they are nested in); it runs without
// the pool's lock. Every
// worker keeps its own copy of the initial thread data for its life.
//
// No network call in progress is cancelled: the destructor waits until
// every running job has returned. A transfer that stalls ends through its
// own transfer limit (the HTTP request's), so the wait is bounded.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace YDFC {

namespace DownloaderDetail {
// Tickets tell running jobs apart, across all pools of the process.
inline std::atomic<uint64_t>& NextTicket() {
  static std::atomic<uint64_t> next{0};
  return next;
}
}  // namespace DownloaderDetail

template <class TThreadData, class TJob, class TResult>
class CDownloaderThreads {
 public:
  CDownloaderThreads(size_t threadCount, const TThreadData& initial)
      : fInitialThreadData(initial) {
    try {
      for (size_t i = 0; i < threadCount; ++i) fThreads.emplace_back(&CDownloaderThreads::WorkerMain, i, this);
    } catch (...) {
      Stop();
      throw;
    }
  }
  virtual ~CDownloaderThreads() { Stop(); }
  CDownloaderThreads(const CDownloaderThreads&) = delete;
  CDownloaderThreads& operator=(const CDownloaderThreads&) = delete;

  void AddJob(const int& kind, const TJob& job) {
    std::lock_guard<std::mutex> lock(fMutex);
    // Only the oldest running job of the kind is orphaned per call.
    for (auto it = fRunningJobs.begin(); it != fRunningJobs.end(); ++it)
      if (it->second == kind) {
        fRunningJobs.erase(it);
        break;
      }
    fPendingJobs[kind] = job;
    fCondition.notify_one();
  }

  bool TakeResult(TResult& out) {
    std::lock_guard<std::mutex> lock(fMutex);
    if (fResults.empty()) return false;
    out = std::move(fResults.begin()->second);
    fResults.erase(fResults.begin());
    return true;
  }

  size_t GetOutstandingCount() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fPendingJobs.size() + fRunningJobs.size();
  }

  size_t GetThreadCount() const { return fThreads.size(); }

 private:
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      if (fStopRequested) return;
      fStopRequested = true;
    }
    fCondition.notify_all();
    for (std::thread& t : fThreads)
      if (t.joinable()) t.join();
  }

  static void WorkerMain(size_t, CDownloaderThreads* pool) {
    TThreadData data = pool->fInitialThreadData;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(pool->fMutex);
        pool->fCondition.wait(lock, [pool] { return pool->fStopRequested || !pool->fPendingJobs.empty(); });
      }
      const uint64_t ticket = DownloaderDetail::NextTicket()++;
      bool taken = false;
      int kind = 0;
      TJob job;
      {
        std::lock_guard<std::mutex> lock(pool->fMutex);
        if (pool->fStopRequested) return;
        if (!pool->fPendingJobs.empty()) {
          auto first = pool->fPendingJobs.begin();
          kind = first->first;
          job = std::move(first->second);
          pool->fPendingJobs.erase(first);
          pool->fRunningJobs[ticket] = kind;
          taken = true;
        }
      }
      if (!taken) {
        std::lock_guard<std::mutex> lock(pool->fMutex);
        if (pool->fStopRequested) return;
        continue;
      }
      TResult result;
      bool done = true;
      // A job routine that throws loses its result; the worker goes on.
      try {
        ProcessJob(job, kind, data, result);
      } catch (...) {
        done = false;
      }
      std::lock_guard<std::mutex> lock(pool->fMutex);
      if (pool->fStopRequested) return;
      auto running = pool->fRunningJobs.find(ticket);
      if (running == pool->fRunningJobs.end()) continue;  // a newer job of the kind came meanwhile
      if (done && running->second == kind) {
        result.kind = kind;
        result.job = std::move(job);
        pool->fResults[kind] = std::move(result);
      }
      pool->fRunningJobs.erase(running);
    }
  }

  TThreadData fInitialThreadData;
  std::vector<std::thread> fThreads;
  std::mutex fMutex;
  std::condition_variable fCondition;
  bool fStopRequested = false;
  std::map<int, TJob> fPendingJobs;
  std::map<uint64_t, int> fRunningJobs;
  std::map<int, TResult> fResults;
};

}  // namespace YDFC
