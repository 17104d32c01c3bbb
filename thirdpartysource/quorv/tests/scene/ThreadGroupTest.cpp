/*
 * Pins down how ThreadGroup queues, runs, sorts, suspends and releases jobs, with worker threads
 * and also with none, when the adding or resuming thread does the work. A job is a shared pointer
 * to a small record with an id and a priority; the job functions count the jobs or note their ids
 * in a Recorder. To make the timing definite, tests hold a job with atomic flags or fill the queue
 * while the group is suspended. Whatever a job function captures is declared ahead of the group,
 * because the group's destructor still runs queued jobs and those must find it alive.
 */
#include "common/ThreadGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Quorv;

namespace {

struct Work {
    int id = 0;
    int priority = 0;
};
using Job = std::shared_ptr<Work>;

Job MakeJob(int id, int priority = 0)
{
    return std::make_shared<Work>(Work{id, priority});
}

// Records the order in which jobs ran and on which thread.
struct Recorder {
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // The id and the thread are added under one lock, so entries at the same index of both lists
    // belong to the same job.
    void operator()(Job& job)
    {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(job->id);
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy taken under the lock, so it can be called while workers are still adding to
    // the list.
    std::vector<int> Order()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return order;
    }
};

}  // namespace

TEST(ThreadGroup, WithoutThreadsJobsRunInsideAddJobOrInsideResume)
{
    Recorder recorder;
    // The lambda refers to the recorder instead of passing it as the job function, since a
    // Recorder holds a mutex and cannot be copied.
    ThreadGroup<Job> group([&](Job& job) { recorder(job); }, 0);
    EXPECT_EQ(group.ThreadCount(), 0u);
    group.AddJobAndWakeOne(MakeJob(1));
    EXPECT_EQ(recorder.Order(), std::vector<int>{1}) << "ran before AddJob returned";
    // Read without the lock, which works because no other thread exists here that could run a job.
    EXPECT_EQ(recorder.threads[0], std::this_thread::get_id());

    group.Suspend(false);
    EXPECT_TRUE(group.IsSuspended());
    group.Suspend(false);  // already suspended: returns at once
    group.AddJobAndWakeOne(MakeJob(2));
    group.AddJobAndWakeOne(MakeJob(3));
    EXPECT_EQ(recorder.Order(), std::vector<int>{1}) << "queued while suspended";
    group.Resume();
    // No wait is needed: without threads, Resume runs the queued jobs on this thread before it
    // returns.
    EXPECT_EQ(recorder.Order(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(group.IsSuspended());
    group.Resume();  // not suspended: nothing
}

TEST(ThreadGroup, MinusOneStartsOneWorkerPerHardwareThread)
{
    ThreadGroup<Job> group([](Job&) {}, -1);
    EXPECT_EQ(group.ThreadCount(), std::thread::hardware_concurrency());
    // The meaning of -1 does not extend to other negative counts: -5 gives a group without
    // workers.
    ThreadGroup<Job> none([](Job&) {}, -5);
    EXPECT_EQ(none.ThreadCount(), 0u);
}

TEST(ThreadGroup, WaitForAllReturnsWhenEveryJobRanOnTheWorkers)
{
    std::atomic<int> sum{0};
    std::atomic<int> started{0};
    {
        ThreadGroup<Job> group(
            [&](Job& job) {
                // The short pause keeps jobs in the queue long enough for all workers to take part
                // and for WaitForAll to have something to wait for.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                sum += job->id;
            },
            4, [&] { ++started; });
        std::vector<Job> jobs;
        for (int i = 1; i <= 200; ++i)
            jobs.push_back(MakeJob(i));
        group.AddJobsAndWakeAll(jobs);
        group.WaitForAll();
        EXPECT_EQ(sum.load(), 200 * 201 / 2);
        // A value that cannot be the answer, to show that the peek really stored one.
        uint64_t count = 99;
        EXPECT_TRUE(group.TryPeekJobCount(count));
        EXPECT_EQ(count, 0u);
    }
    // A worker the machine started late may find the jobs already done, so
    // the hooks are counted once the group has joined its workers.
    EXPECT_EQ(started.load(), 4) << "every worker ran the start hook once";
}

// Jobs added without waking a worker (as if it had missed the notification)
// while another worker keeps retiring jobs: the wait still wakes the idle
// worker within about a second, however often the retirements wake the wait.
TEST(ThreadGroup, AWaitWakesAnIdleWorkerOnceASecondWhileJobsKeepRetiring)
{
    Recorder recorder;
    ThreadGroup<Job> group(
        [&](Job& job) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            recorder(job);
        },
        2);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // both workers wait for work
    int id = 0;
    // AddJob is called here under locks that the caller takes through WithLocks, and no
    // notification follows. A null first argument makes WithLocks wait for the locks instead of
    // giving up.
    auto addQuietly = [&](int count) {
        group.WithLocks(nullptr, true, false, true, false, [&] {
            for (int i = 0; i < count; ++i)
                group.AddJob(MakeJob(id++));
        });
    };
    auto workersSeen = [&] {
        std::lock_guard<std::mutex> lock(recorder.mutex);
        // The ids are copied under the lock and then sorted, because unique removes only
        // neighbouring duplicates. What remains is the number of distinct threads that have run a
        // job.
        std::vector<std::thread::id> threads = recorder.threads;
        std::sort(threads.begin(), threads.end());
        return std::unique(threads.begin(), threads.end()) - threads.begin();
    };
    addQuietly(40);
    group.NotifyOne();  // one worker runs; the other is never told
    std::thread waiter([&] { group.WaitForAll(); });
    // The queue never runs dry, so the running worker retires a job every few
    // milliseconds and never waits itself.
    const auto start = std::chrono::steady_clock::now();
    while (workersSeen() < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        // Forty jobs of 5 ms last a single worker only about 0.2 s, less than the second the
        // wake-up may take. Without topping up, the queue would run dry and the wait would end
        // before the case under test arises.
        if (group.JobCount() < 40)
            addQuietly(20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The waiter is joined before the totals are read, as it returns only when the queue is empty.
    // From then on no job can be added to the recorder.
    waiter.join();
    EXPECT_EQ(workersSeen(), 2) << "the idle worker was not woken in " << waited.count() << " ms";
    EXPECT_EQ(recorder.Order().size(), size_t(id)) << "the wait returned once every job had run";
}

TEST(ThreadGroup, SuspendWaitsForExecutingJobsAndQueuesNewOnes)
{
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    std::atomic<int> finished{0};
    ThreadGroup<Job> group(
        [&](Job& job) {
            ++running;
            // Job 0 spins until the releaser lets it go, which keeps a job executing for as long
            // as the test needs one.
            if (job->id == 0)
                while (!release)
                    std::this_thread::yield();
            ++finished;
        },
        2);
    group.AddJobAndWakeOne(MakeJob(0));
    // Suspend must find the job executing, not queued; otherwise it would return at once and
    // finished would still be 0.
    while (running == 0)
        std::this_thread::yield();
    // Suspend blocks this thread until job 0 ends, so the flag has to be set from another one.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    group.Suspend(false);
    EXPECT_EQ(finished.load(), 1) << "Suspend returned only after the executing job";
    releaser.join();
    group.AddJobAndWakeOne(MakeJob(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(finished.load(), 1) << "a suspended group starts nothing";
    uint64_t count = 0;
    EXPECT_TRUE(group.TryPeekJobCount(count));
    EXPECT_EQ(count, 1u);
    group.WaitForAll();  // resumes
    EXPECT_FALSE(group.IsSuspended());
    EXPECT_EQ(finished.load(), 2);
}

TEST(ThreadGroup, AJobSuspendingItsOwnGroupReturnsWhenItIsTheOnlyOneExecuting)
{
    std::atomic<int> ran{0};
    // The job function needs the group it belongs to, which does not exist yet while the lambda is
    // being made. The pointer is filled in before the first job is added.
    ThreadGroup<Job>* self = nullptr;
    ThreadGroup<Job> group(
        [&](Job& job) {
            if (job->id == 1) {
                EXPECT_TRUE(self->IsWorkerThread());
                // The argument true tells the group that the caller is one of its own jobs. That
                // job must be left out of the wait, or it would wait for its own end.
                self->Suspend(true);
            }
            ++ran;
        },
        3);
    self = &group;
    group.AddJobAndWakeOne(MakeJob(1));
    // Job 1 counts itself once its Suspend has returned; a loaded machine
    // may run that late, so wait for it before asking that job 2 waits.
    while (ran.load() == 0)
        std::this_thread::yield();
    EXPECT_TRUE(group.IsSuspended());
    group.AddJobAndWakeOne(MakeJob(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ran.load(), 1);
    group.Resume();
    group.WaitForAll();
    EXPECT_EQ(ran.load(), 2);
}

TEST(ThreadGroup, PostedOrderSortsTheQueueStablyOnce)
{
    Recorder recorder;
    ThreadGroup<Job> group([&](Job& job) { recorder(job); }, 1);
    group.Suspend(false);
    const int priorities[] = {3, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i)
        group.AddJobAndWakeOne(MakeJob(i, priorities[i]));
    group.PostJobOrder([](const Job& a, const Job& b) { return a->priority < b->priority; });
    group.Resume();
    group.WaitForAll();
    // Priority 1 belongs to jobs 1 and 3, priority 2 to jobs 2 and 5, priority 3 to jobs 0 and 4.
    // Within each pair the job queued first runs first.
    EXPECT_EQ(recorder.Order(), (std::vector<int>{1, 3, 2, 5, 0, 4})) << "by priority, ties in queue order";
}

TEST(ThreadGroup, AnOrderPostedWhileSortingIsLostAndTheNextTakesEffect)
{
    Recorder recorder;
    ThreadGroup<Job> group([&](Job& job) { recorder(job); }, 1);
    group.Suspend(false);
    for (int i = 0; i < 4; ++i)
        group.AddJobAndWakeOne(MakeJob(i, i));
    std::atomic<bool> sorting{false};
    std::atomic<bool> posted{false};
    // The comparison does not return until the second order has been posted, which places that
    // post in the middle of the sort. The flag stays true afterwards, so later comparisons pass
    // straight through.
    group.PostJobOrder([&](const Job& a, const Job& b) {
        sorting = true;
        while (!posted)
            std::this_thread::yield();
        return a->priority < b->priority;
    });
    std::thread poster([&] {
        while (!sorting)
            std::this_thread::yield();
        group.PostJobOrder([](const Job& a, const Job& b) { return a->priority > b->priority; });
        // Set only after PostJobOrder has returned. A post that waited for the running sort would
        // therefore deadlock with the comparison above.
        posted = true;
    });
    // Comes before the join, because the poster waits for the sort and the sort starts only when
    // the worker may take jobs.
    group.Resume();
    poster.join();
    group.WaitForAll();
    EXPECT_EQ(recorder.Order(), (std::vector<int>{0, 1, 2, 3})) << "the descending order was discarded";

    recorder.order.clear();
    group.Suspend(false);
    for (int i = 0; i < 4; ++i)
        group.AddJobAndWakeOne(MakeJob(i, i));
    // The same descending order as the discarded one, now posted while no sort is running, so that
    // it takes effect.
    group.PostJobOrder([](const Job& a, const Job& b) { return a->priority > b->priority; });
    group.Resume();
    group.WaitForAll();
    EXPECT_EQ(recorder.Order(), (std::vector<int>{3, 2, 1, 0}));
}

TEST(ThreadGroup, DestructionRunsEveryQueuedJob)
{
    std::atomic<int> ran{0};
    std::weak_ptr<Work> last;
    {
        ThreadGroup<Job> group(
            [&](Job&) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                ++ran;
            },
            2);
        // Suspended so that all 50 jobs are still queued when the block ends. The destructor must
        // then run them although nobody calls Resume.
        group.Suspend(false);
        for (int i = 0; i < 50; ++i) {
            Job job = MakeJob(i);
            // Only a weak reference outlives the iteration, which leaves the group as the sole
            // owner of the job.
            last = job;
            group.AddJobAndWakeOne(job);
        }
        EXPECT_FALSE(last.expired()) << "the group holds its queued jobs";
    }
    EXPECT_EQ(ran.load(), 50);
    EXPECT_TRUE(last.expired()) << "retired jobs are released";
}

TEST(ThreadGroup, TryLockPeekGivesUpWhenALockIsBusy)
{
    ThreadGroup<Job> group([](Job&) {}, 1);
    uint64_t count = 77;
    std::atomic<bool> held{false};
    std::atomic<bool> done{false};
    std::thread holder([&] {
        group.WithLocks(nullptr, true, false, false, false, [&] {
            held = true;
            while (!done)
                std::this_thread::yield();
        });
    });
    // The peek must not be tried until the holder has the lock, or it could succeed.
    while (!held)
        std::this_thread::yield();
    EXPECT_FALSE(group.TryPeekJobCount(count));
    // A peek that gives up leaves the caller's variable as it was.
    EXPECT_EQ(count, 77u);
    bool wouldBlock = false;
    bool ran = false;
    // With a flag passed in, WithLocks gives up instead of waiting: it sets the flag and does not
    // call the function.
    group.WithLocks(&wouldBlock, true, false, true, false, [&] { ran = true; });
    EXPECT_TRUE(wouldBlock);
    EXPECT_FALSE(ran);
    done = true;
    holder.join();
    // The group's idle worker may hold the queue lock for a moment as it wakes
    // to find nothing: with no lock held for long, a try succeeds within a few
    // attempts, and the one that succeeds says it did not block.
    for (int attempt = 0; attempt < 100000 && !ran; ++attempt) {
        // Set before each attempt, so that the final false must have been written by the attempt
        // that succeeded.
        wouldBlock = true;
        group.WithLocks(&wouldBlock, true, true, true, true, [&] { ran = true; });
        if (!ran)
            std::this_thread::yield();
    }
    EXPECT_FALSE(wouldBlock);
    EXPECT_TRUE(ran);
}

TEST(ThreadGroup, AThrowingJobIsRetiredAndTheGroupGoesOn)
{
    std::atomic<int> ran{0};
    ThreadGroup<Job> inline0(
        [&](Job& job) {
            if (job->id == 1)
                throw std::runtime_error("x");
            ++ran;
        },
        0);
    // The exception does not leave AddJobAndWakeOne, even though the job runs on this thread. If
    // it did, the second job would never be added.
    inline0.AddJobAndWakeOne(MakeJob(1));
    inline0.AddJobAndWakeOne(MakeJob(2));
    EXPECT_EQ(ran.load(), 1);
    ThreadGroup<Job> empty({}, 0);
    empty.AddJobAndWakeOne(MakeJob(1));  // no job function: caught, the job retired
    ThreadGroup<Job> workers(
        [&](Job& job) {
            if (job->id == 1)
                throw std::runtime_error("x");
            ++ran;
        },
        2);
    workers.AddJobsAndWakeAll({MakeJob(1), MakeJob(2), MakeJob(3)});
    workers.WaitForAll();
    // One count comes from job 2 of the group without threads and two from jobs 2 and 3 of the
    // workers. Both jobs with id 1 throw before they are counted.
    EXPECT_EQ(ran.load(), 3);
}

TEST(ThreadGroup, ManySubmittersAtOnceRunEveryJobOnceAndEachInItsSubmittersOrder)
{
    constexpr int kSubmitters = 6;
    constexpr int kEach = 400;
    for (int workers : {1, 4}) {
        std::vector<std::atomic<int>> runs(kSubmitters * kEach);
        std::mutex mutex;
        std::vector<std::vector<int>> started(kSubmitters);
        ThreadGroup<Job> group(
            [&](Job& job) {
                // Counting per id shows a job that ran twice and one that never ran, which a
                // single total could hide by letting them cancel out.
                ++runs[static_cast<size_t>(job->id)];
                std::lock_guard<std::mutex> lock(mutex);
                // The id holds both the submitter and the position in its sequence: id 850 is job
                // 50 of submitter 2.
                started[static_cast<size_t>(job->id / kEach)].push_back(job->id % kEach);
            },
            workers);
        std::vector<std::weak_ptr<Work>> released(kSubmitters * kEach);
        std::vector<std::thread> submitters;
        for (int s = 0; s < kSubmitters; ++s) {
            submitters.emplace_back([&group, &released, s] {
                // Half the submitters add one job at a time, half in batches.
                for (int i = 0; i < kEach;) {
                    if (s % 2 == 0) {
                        Job job = MakeJob(s * kEach + i);
                        // Each submitter writes only the slots of its own ids, so the shared
                        // vector needs no lock.
                        released[static_cast<size_t>(job->id)] = job;
                        group.AddJobAndWakeOne(job);
                        ++i;
                        continue;
                    }
                    std::vector<Job> batch;
                    // Batches have seven jobs, and the last one is shorter: 57 batches make 399
                    // and the final batch holds a single job.
                    for (int k = 0; k < 7 && i < kEach; ++k, ++i) {
                        batch.push_back(MakeJob(s * kEach + i));
                        released[static_cast<size_t>(batch.back()->id)] = batch.back();
                    }
                    // The batch goes out of scope after this call, so no submitter keeps a
                    // reference that would spoil the later check for expired jobs.
                    group.AddJobsAndWakeAll(batch);
                }
            });
        }
        for (std::thread& submitter : submitters)
            submitter.join();
        group.WaitForAll();
        EXPECT_EQ(group.JobCount(), 0u) << workers << " workers";
        for (size_t id = 0; id < runs.size(); ++id) {
            ASSERT_EQ(runs[id].load(), 1) << "job " << id << ", " << workers << " workers";
            // The group lets go of a job before it is seen idle.
            ASSERT_TRUE(released[id].expired()) << "job " << id << ", " << workers << " workers";
        }
        // With several workers the jobs leave the queue in order but may reach the lock in the job
        // function in another, so the sequence is checked for one worker only.
        if (workers == 1) {
            std::vector<int> inOrder(kEach);
            for (int i = 0; i < kEach; ++i)
                inOrder[static_cast<size_t>(i)] = i;
            for (int s = 0; s < kSubmitters; ++s)
                EXPECT_EQ(started[static_cast<size_t>(s)], inOrder) << "submitter " << s;
        }
    }
}

TEST(ThreadGroup, JobsThatAddJobsToTheirGroupAreAllRunBeforeTheWaitOrTheDestructorReturns)
{
    struct Row {
        int workers;
        int depth;
        bool destroy;  // end with the destructor instead of WaitForAll
    };
    const Row rows[] = {{1, 5, false}, {4, 9, false}, {3, 7, true}, {4, 9, true}};
    for (const Row& row : rows) {
        // A depth of 5 gives 63 jobs, 7 gives 255 and 9 gives 1023.
        const int total = (1 << (row.depth + 1)) - 1;  // a full binary tree of jobs
        std::atomic<int> ran{0};
        std::atomic<int> seenAfter{-1};
        {
            ThreadGroup<Job>* self = nullptr;
            ThreadGroup<Job> group(
                [&](Job& job) {
                    // The children are added before the parent finishes.
                    if (job->priority < row.depth) {
                        // The priority field carries the depth in the tree, and the ids number it
                        // level by level: job 0 adds 1 and 2, job 1 adds 3 and 4.
                        self->AddJobAndWakeOne(MakeJob(job->id * 2 + 1, job->priority + 1));
                        self->AddJobAndWakeOne(MakeJob(job->id * 2 + 2, job->priority + 1));
                    }
                    // Pauses of 0, 1 or 2 microseconds make the jobs finish at uneven times, so
                    // parents and children overlap in varying ways.
                    std::this_thread::sleep_for(std::chrono::microseconds(job->id % 3));
                    ++ran;
                },
                row.workers);
            self = &group;
            group.AddJobAndWakeOne(MakeJob(0, 0));
            if (!row.destroy) {
                group.WaitForAll();
                // The count is taken before the destructor, which would run any leftover jobs and
                // so hide a wait that returned too early.
                seenAfter = ran.load();
                EXPECT_EQ(group.JobCount(), 0u);
            }
        }
        if (!row.destroy) {
            EXPECT_EQ(seenAfter.load(), total) << row.workers << " workers, depth " << row.depth;
        }
        EXPECT_EQ(ran.load(), total) << row.workers << " workers, depth " << row.depth;
    }
}

TEST(ThreadGroup, AJobThrowingInsideResumeOfAGroupWithoutThreadsLeavesTheRestToRun)
{
    Recorder recorder;
    std::weak_ptr<Work> thrown;
    auto* group = new ThreadGroup<Job>(
        [&](Job& job) {
            if (job->id == 1)
                throw std::runtime_error("x");
            recorder(job);
        },
        0);
    group->Suspend(false);
    // The job that throws stands second, with one job ahead of it and two behind, so the check
    // shows whether Resume carries on after the exception.
    for (int id : {4, 1, 2, 3}) {
        Job job = MakeJob(id);
        // Held weakly, so that only the group could keep the job alive after it threw.
        if (id == 1)
            thrown = job;
        group->AddJobAndWakeOne(job);
    }
    group->Resume();
    EXPECT_EQ(recorder.Order(), (std::vector<int>{4, 2, 3}));
    EXPECT_FALSE(group->IsSuspended());
    EXPECT_TRUE(thrown.expired()) << "the job that threw is retired";
    const uint64_t left = group->JobCount();
    EXPECT_EQ(left, 0u);
    group->AddJobAndWakeOne(MakeJob(5));
    EXPECT_EQ(recorder.Order(), (std::vector<int>{4, 2, 3, 5})) << "the group runs jobs at once again";
    if (left == 0)
        delete group;  // with jobs left over the destructor would wait for them for ever
}

TEST(ThreadGroup, JobsAddedWhileOthersRunKeepTheirOrderAndAPostedOrderSortsThemStably)
{
    struct Row {
        int queued;  // queued behind the first job before it starts
        int added;   // added while the first job runs
        bool order;  // an order posted while the first job runs
    };
    // The rows vary how many jobs are queued before and added during the first job, so that the
    // queue grows from different fill levels, with and without a sort.
    const Row rows[] = {{10, 5, false}, {10, 6, false}, {10, 6, true}, {10, 7, true},
                        {15, 1, true},  {3, 40, false}, {3, 40, true}, {20, 30, true}};
    for (const Row& row : rows) {
        Recorder recorder;
        std::atomic<bool> firstStarted{false};
        std::atomic<bool> release{false};
        ThreadGroup<Job> group(
            [&](Job& job) {
                if (job->id == 0) {
                    firstStarted = true;
                    while (!release)
                        std::this_thread::yield();
                }
                recorder(job);
            },
            1);
        // Ids 1 to 5 get the priorities 2, 4, 1, 3, 0 and the pattern then repeats. Every fifth id
        // shares a priority, which gives the stable sort ties to keep in order.
        auto priority = [](int id) { return (id * 7) % 5; };
        group.Suspend(false);
        // The bound is inclusive: job 0, which blocks the worker, plus the queued jobs behind it.
        for (int id = 0; id <= row.queued; ++id)
            group.AddJobAndWakeOne(MakeJob(id, priority(id)));
        group.Resume();
        // Jobs added from here on arrive while the only worker is busy with job 0, so none of them
        // can start early.
        while (!firstStarted)
            std::this_thread::yield();
        const int last = row.queued + row.added;
        for (int id = row.queued + 1; id <= last; ++id)
            group.AddJobAndWakeOne(MakeJob(id, priority(id)));
        if (row.order)
            group.PostJobOrder([](const Job& a, const Job& b) { return a->priority < b->priority; });
        release = true;
        group.WaitForAll();

        std::vector<int> expected;
        for (int id = 1; id <= last; ++id)
            expected.push_back(id);
        if (row.order)
            std::stable_sort(expected.begin(), expected.end(),
                             [&](int a, int b) { return priority(a) < priority(b); });
        // Job 0 was already executing when the order was posted and keeps its place at the front.
        // For 15 queued and 1 added, the sorted run begins 0, 5, 10, 15, 3, 8, 13.
        expected.insert(expected.begin(), 0);
        EXPECT_EQ(recorder.Order(), expected)
            << row.queued << " queued, " << row.added << " added, order " << row.order;
    }
}

TEST(ThreadGroup, TheGroupReleasesEveryJobItRanBeforeAWaitReturns)
{
    // A record that takes a while to go: a group that let go of its last job
    // only after reporting itself idle would be caught with it half gone.
    struct SlowWork : Work {
        std::atomic<int>* destroyed = nullptr;
        // Counts only after the pause, so a wait that returns while the last record is still being
        // destroyed sees a total that is too low.
        ~SlowWork()
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            ++*destroyed;
        }
    };
    for (int workers : {1, 3}) {
        std::atomic<int> destroyed{0};
        std::atomic<int> ran{0};
        ThreadGroup<Job> group([&](Job&) { ++ran; }, workers);
        constexpr int kJobs = 8;
        for (int i = 0; i < kJobs; ++i) {
            // The pointer is created as SlowWork and then converted to a pointer to Work. A shared
            // pointer remembers how to destroy the original type, so this destructor runs although
            // Work has no virtual one.
            auto work = std::make_shared<SlowWork>();
            work->id = i;
            work->destroyed = &destroyed;
            group.AddJobAndWakeOne(std::move(work));  // only the group holds it
        }
        group.WaitForAll();
        EXPECT_EQ(ran.load(), kJobs) << workers << " workers";
        // Read straight after the wait. The counter reaches eight only if the group dropped its
        // references before it reported itself idle.
        EXPECT_EQ(destroyed.load(), kJobs) << workers << " workers";
    }
}

TEST(ThreadGroup, AnOrderOrASuspendFromAJobStopsTheShortJobsTakenWithItAndKeepsTheirPlace)
{
    // A job that posts an order or suspends its group from the middle of a
    // run of short jobs must still see every job not yet started sorted or
    // held back, in its place in the queue.
    struct Row {
        int workers;
        int trigger;   // the job that posts the order or suspends
        bool suspend;  // suspend (worker flag) instead of posting an order
        int adds = 0;  // jobs the trigger adds first, filling the queue
    };
    // The triggers lie at the start, in the middle and near the end of the first 300 jobs. The
    // rows with added jobs change how full the queue is at the moment of the suspend.
    const Row rows[] = {{1, 0, false},   {1, 1, false},   {1, 40, false}, {1, 123, false},
                        {1, 2, true},    {1, 77, true},   {1, 250, true}, {3, 60, true},
                        {4, 150, true},  {3, 100, false}, {4, 200, false}, {1, 77, true, 85},
                        {1, 77, true, 90}, {1, 77, true, 95}, {3, 60, true, 90}};
    // Three ranges keep the origins apart: 0 to 299 are queued first, 2000 and up come from the
    // trigger, and 300 to 999 are added during the suspension.
    constexpr int kAdded = 2000;  // the ids of the trigger's jobs start here
    constexpr int kJobs = 300;
    constexpr int kMore = 700;
    auto priority = [](int id) { return (id * 7) % 5; };
    for (const Row& row : rows) {
        Recorder recorder;
        std::atomic<bool> triggered{false};
        std::atomic<int> ran{0};
        ThreadGroup<Job>* self = nullptr;
        ThreadGroup<Job> group(
            [&](Job& job) {
                recorder(job);
                if (job->id == row.trigger) {
                    for (int id = kAdded; id < kAdded + row.adds; ++id)
                        self->AddJobAndWakeOne(MakeJob(id, priority(id)));
                    if (row.suspend)
                        self->Suspend(true);
                    else
                        self->PostJobOrder([](const Job& a, const Job& b) { return a->priority < b->priority; });
                }
                ++ran;
                if (job->id == row.trigger)
                    triggered = true;
            },
            row.workers);
        self = &group;
        std::vector<Job> jobs;
        for (int id = 0; id < kJobs; ++id)
            jobs.push_back(MakeJob(id, priority(id)));
        group.Suspend(false);
        group.AddJobsAndWakeAll(jobs);
        // Drops the test's own references, leaving the group as the owner of the jobs.
        jobs.clear();
        group.Resume();
        while (!triggered)
            std::this_thread::yield();
        std::string where = std::to_string(row.workers) + " workers, job " + std::to_string(row.trigger) +
                            ", adds " + std::to_string(row.adds);
        if (row.suspend) {
            // Queued plus executing: the jobs taken and not started count,
            // and none of them starts while the group is suspended.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            // A job adds to ran shortly before the group retires it, so the two numbers can
            // disagree for a moment. The loop waits for them to meet, at most five seconds, and
            // the check below reports a lasting difference.
            while (group.JobCount() != static_cast<uint64_t>(kJobs + row.adds - ran.load()) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            const int before = ran.load();
            EXPECT_EQ(group.JobCount(), static_cast<uint64_t>(kJobs + row.adds - before)) << where;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(ran.load(), before) << where << ": a suspended group starts nothing";
            EXPECT_EQ(group.JobCount(), static_cast<uint64_t>(kJobs + row.adds - before)) << where;
            EXPECT_TRUE(group.IsSuspended());
            if (row.workers == 1) {
                // A single worker runs in queue order and stops right after the trigger: with
                // trigger 77, jobs 0 to 77 have run, which makes 78.
                EXPECT_EQ(before, row.trigger + 1) << where;
            }
            // Jobs added behind the ones handed back, enough to grow the
            // queue, start after them.
            for (int id = kJobs; id < kJobs + kMore; ++id)
                group.AddJobAndWakeOne(MakeJob(id, priority(id)));
            group.Resume();
        }
        group.WaitForAll();
        // In queue order: the first jobs, those the trigger added, those
        // added while suspended.
        std::vector<int> expected;
        for (int id = 0; id < kJobs; ++id)
            expected.push_back(id);
        for (int id = kAdded; id < kAdded + row.adds; ++id)
            expected.push_back(id);
        for (int id = kJobs; row.suspend && id < kJobs + kMore; ++id)
            expected.push_back(id);
        std::vector<int> order = recorder.Order();
        ASSERT_EQ(order.size(), expected.size()) << where;
        std::vector<int> sorted = order;
        std::vector<int> ids = expected;
        // Sorted copies are compared first, so a lost or repeated job is reported for any number
        // of workers, apart from the question of order.
        std::sort(sorted.begin(), sorted.end());
        std::sort(ids.begin(), ids.end());
        ASSERT_EQ(sorted, ids) << where << ": every job once";
        if (row.workers == 1) {
            // Only jobs behind the trigger can still be sorted. With trigger 40, jobs 0 to 40 keep
            // their order and 45 follows, the first of the rest with priority 0.
            if (!row.suspend)
                std::stable_sort(expected.begin() + row.trigger + 1, expected.end(),
                                 [&](int a, int b) { return priority(a) < priority(b); });
            EXPECT_EQ(order, expected) << where;
        }
    }
}

TEST(ThreadGroup, AJobWaitingForALaterJobOfItsGroupIsNotLeftWaitingBehindIt)
{
    // A worker whose job waits for a later job of its group must not keep
    // that job from the other workers.
    struct Row {
        int workers;
        int waiter;
        int awaited;
    };
    const Row rows[] = {{2, 40, 41}, {2, 70, 90}, {4, 150, 152}, {3, 5, 6}};
    constexpr int kJobs = 300;
    for (const Row& row : rows) {
        std::atomic<bool> awaitedRan{false};
        std::atomic<bool> gaveUp{false};
        std::atomic<int> ran{0};
        ThreadGroup<Job> group(
            [&](Job& job) {
                if (job->id == row.waiter) {
                    // The limit turns a job that is never released into a failed check instead of
                    // a test that hangs.
                    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                    while (!awaitedRan && std::chrono::steady_clock::now() < deadline)
                        std::this_thread::yield();
                    // Written by the waiting job alone, and read by the test after the wait.
                    gaveUp = !awaitedRan;
                }
                if (job->id == row.awaited)
                    awaitedRan = true;
                ++ran;
            },
            row.workers);
        std::vector<Job> jobs;
        for (int id = 0; id < kJobs; ++id)
            jobs.push_back(MakeJob(id));
        // All 300 jobs are queued before any starts, so the awaited job already stands behind the
        // waiting one and a worker could have taken both together.
        group.Suspend(false);
        group.AddJobsAndWakeAll(jobs);
        group.Resume();
        group.WaitForAll();
        EXPECT_FALSE(gaveUp.load()) << row.workers << " workers, job " << row.waiter << " waiting for "
                                    << row.awaited;
        EXPECT_EQ(ran.load(), kJobs);
    }
}

// Clearing drops what is still queued and waits for the job that runs.
TEST(ThreadGroup, ClearAndWaitDropsTheQueuedJobsAndWaitsForTheRunningOne)
{
    std::atomic<bool> started{false}, release{false}, finished{false};
    Recorder recorder;
    ThreadGroup<Job> group(
        [&](Job& job) {
            recorder(job);
            if (job->id != 1)
                return;
            // Only job 1 gets this far; any other job is recorded and returns at once, so one that
            // wrongly survives the clear shows up in the order.
            started = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            finished = true;
        },
        1);
    group.AddJobAndWakeOne(MakeJob(1));
    // The later jobs are added once job 1 occupies the only worker, which keeps them queued until
    // the clear.
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int id = 2; id <= 4; ++id)
        group.AddJobAndWakeOne(MakeJob(id));
    // ClearAndWait blocks this thread, so job 1 has to be released from another one. The delay
    // gives the clear time to begin while the job is still running.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    group.ClearAndWait();
    EXPECT_TRUE(finished) << "returned before the running job ended";
    releaser.join();
    // Gives a job that was not dropped the chance to run before the order is checked.
    group.WaitForAll();
    EXPECT_EQ(recorder.Order(), std::vector<int>{1}) << "the queued jobs never run";
    group.AddJobAndWakeOne(MakeJob(5));
    group.WaitForAll();
    EXPECT_EQ(recorder.Order(), (std::vector<int>{1, 5})) << "the group takes jobs again";
}
