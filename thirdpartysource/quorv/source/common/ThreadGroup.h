#pragma once
// The module's one worker pool: a fixed set of worker threads, a queue of jobs
// and one job function. Any thread may add jobs, suspend and resume the
// workers, ask for the queue to be re-ordered once and wait until every queued
// job has run. A group without threads runs each job on the adding thread.
//
// Lock order, everywhere: fAPILock, fDoneLock, fQueueLock, fOrderLock.

#include "common/Verify.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Quorv {

// The queued jobs of a group, in the order in which they will start: a ring
// over one array that only grows, so adding, taking and retiring a job
// allocate nothing once the ring has seen its largest batch, and taking a job
// moves its shared pointer only, never the job record.
template <typename Job>
class JobRing {
public:
    size_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }

    // Strong guarantee: when growing fails the ring is unchanged.
    void push_back(const Job& job)
    {
        if (fCount + fHeld == fSlots.size())
            Grow(fCount + fHeld + 1);
        fSlots[Index(fCount)] = job;
        ++fCount;
    }

    // Room for `more` jobs beyond those queued, made at once.
    void reserve_more(size_t more)
    {
        if (fSlots.size() - fCount - fHeld < more)
            Grow(fCount + fHeld + more);
    }

    // Keeps room for `count` jobs taken out that may come back (insert),
    // so that handing them back never needs memory; release gives it up.
    void hold(size_t count) { fHeld += count; }
    void release(size_t count) { fHeld -= count; }

    // Puts `count` held jobs, moved from `jobs`, back in front of the job
    // now at `offset`; the jobs behind move up. Uses held room: never fails.
    void insert(size_t offset, Job* jobs, size_t count)
    {
        for (size_t i = fCount; i-- > offset;)
            fSlots[Index(i + count)] = std::move(fSlots[Index(i)]);
        for (size_t i = 0; i < count; ++i)
            fSlots[Index(offset + i)] = std::move(jobs[i]);
        fCount += count;
        fHeld -= count;
    }

    Job pop_front()
    {
        Job job = std::move(fSlots[fHead]);
        fHead = fHead + 1 == fSlots.size() ? 0 : fHead + 1;
        --fCount;
        if (fCount == 0)
            fHead = 0;
        return job;
    }

    // A stable sort of the queued jobs: `before(a, b)` when a must start first.
    template <typename Before>
    void stable_sort(Before&& before)
    {
        // Rotating the array brings the queue to its start in order, wrapped
        // or not; the free slots end up behind it.
        std::rotate(fSlots.begin(), fSlots.begin() + static_cast<std::ptrdiff_t>(fHead), fSlots.end());
        fHead = 0;
        std::stable_sort(fSlots.begin(), fSlots.begin() + static_cast<std::ptrdiff_t>(fCount), before);
    }

private:
    size_t Index(size_t offset) const
    {
        const size_t index = fHead + offset;
        return index < fSlots.size() ? index : index - fSlots.size();
    }

    void Grow(size_t needed)
    {
        std::vector<Job> slots(std::max<size_t>({needed, 2 * fSlots.size(), 16}));
        for (size_t i = 0; i < fCount; ++i)
            slots[i] = std::move(fSlots[Index(i)]);
        fSlots.swap(slots);
        fHead = 0;
    }

    std::vector<Job> fSlots;
    size_t fHead = 0;
    size_t fCount = 0;
    size_t fHeld = 0;
};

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
        if (count > 0) {
            fWorkerCount = static_cast<size_t>(count);
            fWorkerSlots = std::make_unique<WorkerSlot[]>(fWorkerCount);
            // Made here: a worker starts as soon as it runs, without memory
            // to find first.
            for (size_t i = 0; i < fWorkerCount; ++i)
                fWorkerSlots[i].fBatch.reserve(kMaxBatch);
            fThreads.reserve(fWorkerCount);
            for (size_t i = 0; i < fWorkerCount; ++i)
                fThreads.emplace_back(&ThreadGroup::WorkerLoop, this, i);
        }
    }

    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    // Runs every job still queued, then stops and joins the workers.
    ~ThreadGroup()
    {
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
            return fPending.empty() && fBusyCount == 0;
        });
        // A worker that made the group idle still takes the done lock on its
        // way out.
        done.unlock();
        for (std::thread& thread : fThreads)
            thread.join();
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
            if (fSuspended || fThreads.empty() == false) {
                fPending.push_back(job);
                return;
            }
            // The group's own reference, dropped when the job has run (or
            // thrown), so a job never outlives its run in the group.
            Job running = job;
            fProcess(running);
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
            if (fSuspended || fThreads.empty() == false) {
                try {
                    fPending.reserve_more(jobs.size());
                } catch (...) {
                    // Each AddJob below then grows the queue or reports.
                }
            }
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
                    Job running;
                    {
                        std::lock_guard<std::mutex> queue(fQueueLock);
                        if (fPending.empty())
                            break;
                        running = fPending.pop_front();
                    }
                    // A job that throws is reported and the next one runs, as
                    // on a worker or inside AddJob: stopping here would leave
                    // the rest queued in a group that no longer runs them, and
                    // its destructor waiting for them for ever.
                    try {
                        fProcess(running);
                    } catch (...) {
                        VERIFYMSG("Quorv::ThreadGroup::Resume", __LINE__, false, "job raised an exception");
                    }
                }
            }
            {
                std::lock_guard<std::mutex> queue(fQueueLock);
                fPaused = false;
                fSuspended = false;
            }
            fWorkCondition.notify_all();
        } catch (...) {
            VERIFYMSG("Quorv::ThreadGroup::Resume", __LINE__, false, "job raised an exception");
            std::lock_guard<std::mutex> queue(fQueueLock);
            fPaused = false;
            fSuspended = false;
        }
    }

    // Returns when no job is queued or executing (resuming a suspended group).
    void WaitForAll()
    {
        if (fSuspended)
            Resume();
        std::unique_lock<std::mutex> done(fDoneLock);
        for (;;) {
            {
                std::lock_guard<std::mutex> queue(fQueueLock);
                if (fPending.empty() && fBusyCount == 0)
                    return;
            }
            // A periodic wake-up keeps a worker that missed its notification
            // from stalling the wait.
            if (fDoneCondition.wait_for(done, std::chrono::seconds(1)) == std::cv_status::timeout)
                fWorkCondition.notify_all();
        }
    }

    // Asks the workers to re-order the queue once; runs with fAPILock and
    // fOrderLock held (through WithLocks). Replaces an unconsumed predicate.
    void SetJobOrder(const Order& order)
    {
        fPendingOrder = order;
        fHasPendingOrder.store(static_cast<bool>(order), std::memory_order_release);
    }

    void PostJobOrder(const Order& order)
    {
        WithLocks(nullptr, true, false, false, true, [&] { SetJobOrder(order); });
    }

    // Queued plus executing jobs; false (count untouched) when a lock is busy.
    bool TryPeekJobCount(uint64_t& count)
    {
        bool wouldBlock = false;
        WithLocks(&wouldBlock, true, false, true, false, [&] { count = fPending.size() + Unfinished(); });
        return !wouldBlock;
    }

    // Queued plus executing jobs, waiting for the locks.
    uint64_t JobCount()
    {
        uint64_t count = 0;
        WithLocks(nullptr, true, false, true, false, [&] { count = fPending.size() + Unfinished(); });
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
    // One per worker, each on cache lines of its own. The batch's jobs are
    // fBatch[0, fEnd); the owner starts fBatch[fNext] after an atomic step of
    // fNext, and a thread holding fQueueLock may move every job from fNext
    // on away by setting fNext to fEnd. fEnd, fTicket, fHold and the size of
    // fBatch change under fQueueLock only.
    struct alignas(64) WorkerSlot {
        std::atomic<uint64_t> fUnfinished{0};  // taken, not finished
        std::atomic<size_t> fNext{0};
        size_t fEnd = 0;
        uint64_t fTicket = 0;  // the number of the take the jobs came from
        size_t fHold = 0;      // room kept in fPending for these jobs
        std::vector<Job> fBatch;
    };

    // The workers hold the queue lock a few dozen nanoseconds per job, so a
    // worker that finds it taken tries again for a moment before it sleeps
    // in the kernel: a sleep and the wake-up it needs cost far more than the
    // job itself, and once every worker had slept on the lock in turn the
    // group ran its jobs one at a time.
    void LockQueue(std::unique_lock<std::mutex>& queue)
    {
        for (int attempt = 0; attempt < kQueueLockTries; ++attempt) {
            if (queue.try_lock())
                return;
            for (int k = 0; k < 16; ++k)
                Relax();
        }
        queue.lock();
    }

    static void Relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#else
        std::this_thread::yield();
#endif
    }

    // A worker takes the jobs at the front of the queue in one go when they
    // are short (its last ones ran under kShortJob) and the queue is long
    // enough to share: up to kMaxBatch, never more than a share of what
    // waits, so the workers finish together. One queue lock per job made the
    // lock, not the jobs, the limit: the workers then ran a batch of small
    // jobs more slowly than one worker alone. Long jobs are taken one at a
    // time, as the queue order has them.
    //
    // The jobs of a batch not started yet stay available to the group: the
    // owner claims the next one with an atomic step, and whoever holds the
    // queue lock may take all the rest at once (Revoke, Steal). So a pause
    // or an order reaches them as if they were still queued, and a worker
    // with nothing to do takes them over rather than sleep while they wait.
    size_t BatchSize(std::chrono::nanoseconds lastJob) const
    {
        if (lastJob > kShortJob)
            return 1;
        const size_t share = fPending.size() / (2 * fWorkerCount);
        return std::clamp<size_t>(share, 1, kMaxBatch);
    }

    // Runs with fQueueLock held: moves the first `take` queued jobs into
    // `batch`; jobs handed back before are taken first, as they stand.
    void TakeFront(std::vector<Job>& batch, size_t take)
    {
        for (size_t i = 0; i < take; ++i)
            batch.push_back(fPending.pop_front());
        fPending.hold(take);
        while (take > 0 && !fReturned.empty()) {
            const size_t used = std::min(take, fReturned.front().second);
            fReturned.front().second -= used;
            take -= used;
            if (fReturned.front().second == 0)
                fReturned.erase(fReturned.begin());
        }
    }

    // Runs with fQueueLock held: takes the jobs of `slot`'s batch not yet
    // started away from it; answers where they begin (the batch's end when
    // there are none).
    size_t Unclaim(WorkerSlot& slot)
    {
        if (slot.fEnd == 0)
            return 0;
        const size_t from = slot.fNext.exchange(slot.fEnd, std::memory_order_acq_rel);
        if (from >= slot.fEnd)
            return slot.fEnd;
        slot.fUnfinished.fetch_sub(slot.fEnd - from, std::memory_order_relaxed);
        slot.fHold -= slot.fEnd - from;
        return from;
    }

    // Runs with fQueueLock held: puts the jobs of `slot`'s batch not yet
    // started back where they were: before every job taken after them and
    // every job never taken, behind those taken before them.
    void Revoke(WorkerSlot& slot)
    {
        const size_t from = Unclaim(slot);
        if (from >= slot.fEnd)
            return;
        const size_t count = slot.fEnd - from;
        size_t offset = 0;
        size_t at = 0;
        while (at < fReturned.size() && fReturned[at].first < slot.fTicket)
            offset += fReturned[at++].second;
        fPending.insert(offset, slot.fBatch.data() + from, count);
        try {
            fReturned.insert(fReturned.begin() + static_cast<std::ptrdiff_t>(at), {slot.fTicket, count});
        } catch (...) {
            // Without memory for the record, jobs handed back later may land
            // behind these; none is lost.
        }
    }

    // Runs with fQueueLock held and the queue empty: takes over the jobs not
    // started of the batch that has most of them; answers how many.
    size_t Steal(WorkerSlot& mine)
    {
        WorkerSlot* victim = nullptr;
        size_t most = 0;
        for (size_t i = 0; i < fWorkerCount; ++i) {
            WorkerSlot& slot = fWorkerSlots[i];
            if (&slot == &mine || slot.fEnd == 0)
                continue;
            const size_t next = std::min(slot.fNext.load(std::memory_order_acquire), slot.fEnd);
            if (slot.fEnd - next > most) {
                most = slot.fEnd - next;
                victim = &slot;
            }
        }
        if (!victim)
            return 0;
        const size_t from = Unclaim(*victim);
        for (size_t i = from; i < victim->fEnd; ++i)
            mine.fBatch.push_back(std::move(victim->fBatch[i]));  // within the room reserved
        mine.fTicket = victim->fTicket;
        return victim->fEnd - from;
    }

    // Jobs taken by the workers and not finished (started or not).
    uint64_t Unfinished() const
    {
        uint64_t count = 0;
        for (size_t i = 0; i < fWorkerCount; ++i)
            count += fWorkerSlots[i].fUnfinished.load(std::memory_order_acquire);
        return count;
    }

    void WorkerLoop(size_t index)
    {
        if (fThreadStart)
            fThreadStart();
        WorkerSlot& mine = fWorkerSlots[index];
        // Unknown until a first job has run: taken alone.
        std::chrono::nanoseconds lastJob = std::chrono::nanoseconds::max();
        std::unique_lock<std::mutex> queue(fQueueLock);
        for (;;) {
            if (fPaused) {
                fPausedCondition.notify_one();
                fWorkCondition.wait(queue);
                continue;
            }
            if (HasPendingOrder()) {
                // Every job still to start is sorted, those in batches too.
                for (size_t i = 0; i < fWorkerCount; ++i)
                    Revoke(fWorkerSlots[i]);
                Reorder();
                continue;
            }
            size_t take = 0;
            if (!fPending.empty()) {
                take = BatchSize(lastJob);
                TakeFront(mine.fBatch, take);
                mine.fTicket = fNextTicket++;
            } else {
                take = Steal(mine);
            }
            if (take == 0) {
                if (!fRunning)
                    return;
                fWorkCondition.wait(queue);
                continue;
            }
            mine.fHold = take;
            mine.fEnd = take;
            mine.fNext.store(0, std::memory_order_relaxed);
            mine.fUnfinished.fetch_add(take, std::memory_order_relaxed);
            ++fBusyCount;
            queue.unlock();
            const auto started = std::chrono::steady_clock::now();
            size_t ran = 0;
            bool stopped = false;
            for (;;) {
                // A pause or an order stops a batch between two jobs.
                if (ran > 0 && (fPaused.load(std::memory_order_acquire) ||
                                fHasPendingOrder.load(std::memory_order_acquire))) {
                    stopped = true;
                    break;
                }
                const size_t next = mine.fNext.fetch_add(1, std::memory_order_acq_rel);
                if (next >= mine.fEnd)
                    break;
                try {
                    fProcess(mine.fBatch[next]);
                } catch (...) {
                    VERIFYMSG("Quorv::ThreadGroup::WorkerLoop", __LINE__, false, "job raised an exception");
                }
                // The group's reference goes before the job counts as
                // done, so a job is released before the group is idle.
                mine.fBatch[next] = Job();
                ++ran;
                mine.fUnfinished.fetch_sub(1, std::memory_order_release);
            }
            lastJob = (std::chrono::steady_clock::now() - started) / std::max<size_t>(ran, 1);
            LockQueue(queue);
            if (stopped)
                Revoke(mine);
            fPending.release(mine.fHold);
            mine.fHold = 0;
            mine.fEnd = 0;
            mine.fBatch.clear();
            --fBusyCount;
            // Waiters wait for the group to fall idle: only then are they
            // woken (waking them, and taking their lock, after every job
            // made a batch of small jobs cost a thread switch each). The
            // done lock comes before the queue lock; taking it once the
            // waiter holds it no longer means the waiter either saw the
            // idle group or is already waiting.
            if (fPending.empty() && fBusyCount == 0) {
                queue.unlock();
                {
                    std::lock_guard<std::mutex> done(fDoneLock);
                }
                fDoneCondition.notify_all();
                LockQueue(queue);
            }
        }
    }

    // The flag spares the workers the order lock on every job while no
    // order is posted.
    bool HasPendingOrder()
    {
        if (!fHasPendingOrder.load(std::memory_order_acquire))
            return false;
        std::lock_guard<std::mutex> order(fOrderLock);
        return static_cast<bool>(fPendingOrder);
    }

    // Runs with fQueueLock held.
    void Reorder()
    {
        Order order;
        {
            std::lock_guard<std::mutex> lock(fOrderLock);
            order = fPendingOrder;
        }
        if (order)
            fPending.stable_sort([&](const Job& a, const Job& b) { return order(a, b); });
        fReturned.clear();  // the sorted queue has one order
        {
            std::lock_guard<std::mutex> lock(fOrderLock);
            fPendingOrder = nullptr;  // one posted while sorting goes with it
            fHasPendingOrder.store(false, std::memory_order_release);
        }
        fDoneCondition.notify_all();
    }

    static constexpr int kQueueLockTries = 64;
    static constexpr size_t kMaxBatch = 32;
    static constexpr std::chrono::nanoseconds kShortJob{10000};


    std::mutex fOrderLock;
    uint64_t fBusyCount = 0;
    std::vector<std::thread> fThreads;
    std::mutex fQueueLock;
    std::condition_variable fWorkCondition;
    std::mutex fDoneLock;
    std::condition_variable fDoneCondition;
    std::condition_variable fPausedCondition;
    std::atomic<bool> fPaused{false};  // also read by workers between the jobs of a batch
    bool fRunning = true;
    // Owns every job added and not yet started, in the order in which they
    // will start; an executing job is owned by the worker that runs it.
    JobRing<Job> fPending;
    // Number of the next batch taken, in queue order (fQueueLock).
    uint64_t fNextTicket = 0;
    // The front of fPending as batches handed back left it: each batch's
    // number and its jobs still there, in queue order (fQueueLock).
    std::vector<std::pair<uint64_t, size_t>> fReturned;
    size_t fWorkerCount = 0;
    std::unique_ptr<WorkerSlot[]> fWorkerSlots;
    std::atomic<bool> fSuspended{false};
    Process fProcess;
    ThreadStart fThreadStart;
    Order fPendingOrder;
    std::atomic<bool> fHasPendingOrder{false};
};

}  // namespace Quorv
