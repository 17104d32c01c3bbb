#pragma once
// The module's one worker pool: a fixed set of worker threads, a queue of jobs
// and one job function. Any thread may add jobs, suspend and resume the
// workers, ask for the queue to be re-ordered once and wait until every queued
// job has run. A group without threads runs each job on the adding thread.
//
// Lock order, everywhere: fAPILock, fDoneLock, fQueueLock, fOrderLock.

#include "common/Verify.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Quorv {

template <typename Job>
class ThreadGroup {
public:
    using Process = std::function<void(Job&)>;
    using ThreadStart = std::function<void()>;
    using Order = std::function<bool(const Job&, const Job&)>;

    // threads: -1 for the machine's hardware threads; 0 or less starts none.
    ThreadGroup(Process process, int32_t threads, ThreadStart threadStart = {})
        : fProcess(std::move(process)), fThreadStart(std::move(threadStart))
    {
        int64_t count = threads;
        if (count == -1)
            count = static_cast<int64_t>(std::thread::hardware_concurrency());
        if (count <= 0)
            return;
        fThreads.reserve(static_cast<size_t>(count));
        try {
            for (int64_t i = 0; i < count; ++i)
                fThreads.emplace_back(&ThreadGroup::WorkerLoop, this);
        } catch (...) {
            // A thread that cannot be started fails the construction: the
            // workers already running are stopped and joined first, as a
            // running thread may not be destroyed.
            {
                std::lock_guard<std::mutex> queue(fQueueLock);
                fRunning = false;
            }
            fWorkCondition.notify_all();
            for (std::thread& thread : fThreads)
                thread.join();
            throw;
        }
    }

    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    ~ThreadGroup() { Stop(); }

    // Runs every job still queued, then stops and joins the workers. The
    // caller may hold fAPILock: no worker takes it. Stopping twice is harmless.
    void Stop()
    {
        if (fStopped)
            return;
        fStopped = true;
        if (fSuspended)
            Resume();
        {
            std::lock_guard<std::mutex> queue(fQueueLock);
            fRunning = false;
        }
        fWorkCondition.notify_all();
        std::unique_lock<std::mutex> done(fDoneLock);
        fDoneCondition.wait(done, [this] {
            std::lock_guard<std::mutex> queue(fQueueLock);
            return fJobs.empty();
        });
        for (std::thread& thread : fThreads)
            thread.join();
        fThreads.clear();
        done.unlock();
    }

    // Runs `operation` holding the selected mutexes (fAPILock always). With a
    // would-block flag each mutex is only tried: when one is busy, nothing
    // runs and the flag becomes true; otherwise it becomes false.
    template <typename Operation>
    void WithLocks(bool* wouldBlock, bool api, bool done, bool queue, bool order, Operation&& operation)
    {
        (void)api;  // the API lock is always taken
        std::mutex* selected[4] = {&fAPILock, done ? &fDoneLock : nullptr, queue ? &fQueueLock : nullptr,
                                   order ? &fOrderLock : nullptr};
        std::mutex* taken[4];
        int count = 0;
        for (std::mutex* mutex : selected) {
            if (!mutex)
                continue;
            if (wouldBlock) {
                if (!mutex->try_lock()) {
                    while (count > 0)
                        taken[--count]->unlock();
                    *wouldBlock = true;
                    return;
                }
            } else {
                mutex->lock();
            }
            taken[count++] = mutex;
        }
        struct Release {
            std::mutex** taken;
            int& count;
            ~Release()
            {
                while (count > 0)
                    taken[--count]->unlock();
            }
        } release{taken, count};
        if (wouldBlock)
            *wouldBlock = false;
        operation();
    }

    // Adds one job; runs with fAPILock and fQueueLock held (through WithLocks).
    // A group without threads that is not suspended runs the job at once.
    void AddJob(const Job& job)
    {
        try {
            auto position = fJobs.insert(fJobs.end(), job);
            if (fSuspended || !fThreads.empty()) {
                try {
                    fPending.push_back(position);
                } catch (...) {
                    // Never queued, so no worker would retire it: left in
                    // the list it would keep the destructor waiting for ever.
                    fJobs.erase(position);
                    throw;
                }
                return;
            }
            // The job leaves the list when it has run, and when it threw: a
            // job left there would keep the destructor waiting for ever.
            struct Retire {
                std::list<Job>& jobs;
                typename std::list<Job>::iterator position;
                ~Retire() { jobs.erase(position); }
            } retire{fJobs, position};
            fProcess(*position);
        } catch (...) {
            VERIFYMSG("Quorv::ThreadGroup::AddJob", __LINE__, false, "job raised an exception");
        }
    }

    // Adds one job under the caller locks and wakes one worker.
    void AddJobAndWakeOne(const Job& job)
    {
        WithLocks(nullptr, true, false, true, false, [&] { AddJob(job); });
        fWorkCondition.notify_one();
    }

    // Adds a batch of jobs and wakes every worker.
    void AddJobsAndWakeAll(const std::vector<Job>& jobs)
    {
        WithLocks(nullptr, true, false, true, false, [&] {
            for (const Job& job : jobs)
                AddJob(job);
        });
        fWorkCondition.notify_all();
    }

    void NotifyOne() { fWorkCondition.notify_one(); }
    void NotifyAll() { fWorkCondition.notify_all(); }

    // Stops the workers from starting jobs; returns when no job other than the
    // caller's own (when it is one of this group's workers) is executing.
    void Suspend(bool callerIsWorker)
    {
        try {
            if (fSuspended)
                return;
            std::unique_lock<std::mutex> queue(fQueueLock);
            // Set under the queue lock: a worker either sees it before it
            // looks for work or is woken by Resume's notification.
            fPaused = true;
            const uint64_t own = callerIsWorker ? 1 : 0;
            fPausedCondition.wait(queue, [&] { return fBusyCount == own; });
            fSuspended = true;
        } catch (...) {
            VERIFYMSG("Quorv::ThreadGroup::Suspend", __LINE__, false, "exception");
        }
    }

    // Undoes Suspend; a group without threads runs its queued jobs here, in order.
    void Resume()
    {
        try {
            if (!fSuspended)
                return;
            if (fThreads.empty()) {
                for (;;) {
                    typename std::list<Job>::iterator position;
                    {
                        std::lock_guard<std::mutex> queue(fQueueLock);
                        if (fPending.empty())
                            break;
                        position = fPending.front();
                        fPending.pop_front();
                    }
                    struct Retire {
                        ThreadGroup& group;
                        typename std::list<Job>::iterator position;
                        ~Retire()
                        {
                            std::lock_guard<std::mutex> queue(group.fQueueLock);
                            group.fJobs.erase(position);
                        }
                    } retire{*this, position};
                    // A job that throws is reported and the next one runs:
                    // stopping here would leave the rest queued in a group
                    // that runs nothing by itself, and its destructor, which
                    // resumes the group once, waiting for them for ever.
                    try {
                        fProcess(*position);
                    } catch (...) {
                        VERIFYMSG("Quorv::ThreadGroup::Resume", __LINE__, false, "job raised an exception");
                    }
                }
            }
            {
                // Cleared before any worker is woken: a worker that suspends
                // the group from inside a job must not find it still marked
                // suspended and skip its own suspension.
                std::lock_guard<std::mutex> queue(fQueueLock);
                fSuspended = false;
                fPaused = false;
                fWorkCondition.notify_all();
            }
        } catch (...) {
            VERIFYMSG("Quorv::ThreadGroup::Resume", __LINE__, false, "exception");
        }
    }

    // Returns when no job is queued or executing (resuming a suspended group).
    void WaitForAll()
    {
        if (fSuspended)
            Resume();
        std::unique_lock<std::mutex> done(fDoneLock);
        // A periodic wake-up keeps a worker that missed its notification from
        // stalling the wait. The deadline outlives the retirements that wake
        // this wait, so the workers are woken once a second however often
        // jobs retire.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (;;) {
            {
                std::lock_guard<std::mutex> queue(fQueueLock);
                if (fPending.empty() && fBusyCount == 0)
                    return;
            }
            if (fDoneCondition.wait_until(done, deadline) == std::cv_status::timeout) {
                fWorkCondition.notify_all();
                deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            }
        }
    }

    // Drops every queued job, then returns once the jobs already running
    // have finished, looking again at least once a second.
    void ClearAndWait()
    {
        std::lock_guard<std::mutex> api(fAPILock);
        std::unique_lock<std::mutex> done(fDoneLock);
        {
            std::lock_guard<std::mutex> queue(fQueueLock);
            for (auto position : fPending)
                fJobs.erase(position);
            fPending.clear();
        }
        // The destructor waits for the job list to empty.
        fDoneCondition.notify_all();
        for (;;) {
            {
                std::lock_guard<std::mutex> queue(fQueueLock);
                if (fBusyCount == 0)
                    return;
            }
            fDoneCondition.wait_for(done, std::chrono::seconds(1));
        }
    }

    // Asks the workers to re-order the queue once; runs with fAPILock and
    // fOrderLock held (through WithLocks). Replaces an unconsumed predicate.
    void SetJobOrder(const Order& order) { fPendingOrder = order; }

    void PostJobOrder(const Order& order)
    {
        WithLocks(nullptr, true, false, false, true, [&] { SetJobOrder(order); });
    }

    // Queued plus executing jobs; false (count untouched) when a lock is busy.
    bool TryPeekJobCount(uint64_t& count)
    {
        bool wouldBlock = false;
        WithLocks(&wouldBlock, true, false, true, false, [&] { count = fPending.size() + fBusyCount; });
        return !wouldBlock;
    }

    // Queued plus executing jobs, waiting for the locks.
    uint64_t JobCount()
    {
        uint64_t count = 0;
        WithLocks(nullptr, true, false, true, false, [&] { count = fPending.size() + fBusyCount; });
        return count;
    }

    size_t ThreadCount() const { return fThreads.size(); }
    bool IsSuspended() const { return fSuspended; }
    // Whether the calling thread is one of this group's workers.
    bool IsWorkerThread() const
    {
        for (const std::thread& thread : fThreads)
            if (thread.get_id() == std::this_thread::get_id())
                return true;
        return false;
    }

    std::mutex fAPILock;

private:
    void WorkerLoop()
    {
        if (fThreadStart)
            fThreadStart();
        std::unique_lock<std::mutex> queue(fQueueLock);
        for (;;) {
            if (fPaused) {
                fPausedCondition.notify_one();
                fWorkCondition.wait(queue);
                continue;
            }
            if (HasPendingOrder()) {
                Reorder();
                continue;
            }
            if (!fPending.empty()) {
                auto position = fPending.front();
                fPending.pop_front();
                RunJob(queue, position);
                continue;
            }
            if (!fRunning)
                return;
            fWorkCondition.wait(queue);
        }
    }

    // Runs with fQueueLock held (through `queue`), and again on return.
    void RunJob(std::unique_lock<std::mutex>& queue, typename std::list<Job>::iterator position)
    {
        ++fBusyCount;
        queue.unlock();
        // The job must not let an exception escape; one that does is
        // reported here, and the job is retired as if it had returned.
        try {
            fProcess(*position);
        } catch (...) {
            VERIFYMSG("Quorv::ThreadGroup::WorkerLoop", __LINE__, false, "job raised an exception");
        }
        std::unique_lock<std::mutex> done(fDoneLock);
        queue.lock();
        --fBusyCount;
        fJobs.erase(position);
        fDoneCondition.notify_one();
        done.unlock();
    }

    // Runs with fQueueLock held.
    bool HasPendingOrder()
    {
        std::lock_guard<std::mutex> order(fOrderLock);
        return static_cast<bool>(fPendingOrder);
    }

    // Runs with fQueueLock held: a stable merge sort of the queued positions.
    void Reorder()
    {
        Order order;
        {
            std::lock_guard<std::mutex> lock(fOrderLock);
            order = fPendingOrder;
        }
        if (order)
            fPending.sort([&](const auto& a, const auto& b) { return order(*a, *b); });
        {
            std::lock_guard<std::mutex> lock(fOrderLock);
            fPendingOrder = nullptr;  // one posted while sorting goes with it
        }
        fDoneCondition.notify_all();
    }

    std::mutex fOrderLock;
    uint64_t fBusyCount = 0;
    std::vector<std::thread> fThreads;
    std::mutex fQueueLock;
    std::condition_variable fWorkCondition;
    std::mutex fDoneLock;
    std::condition_variable fDoneCondition;
    std::condition_variable fPausedCondition;
    bool fPaused = false;
    bool fRunning = true;
    bool fStopped = false;
    // Owns every job added and not yet retired; the queue holds positions in it.
    std::list<Job> fJobs;
    std::list<typename std::list<Job>::iterator> fPending;
    // Unguarded (callers serialise Suspend and Resume); atomic so that the
    // checks from other threads read a whole value.
    std::atomic<bool> fSuspended{false};
    Process fProcess;
    ThreadStart fThreadStart;
    Order fPendingOrder;
};

}  // namespace Quorv
