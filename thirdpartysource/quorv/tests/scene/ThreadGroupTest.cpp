#include "common/ThreadGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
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
    void operator()(Job& job)
    {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(job->id);
        threads.push_back(std::this_thread::get_id());
    }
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
    ThreadGroup<Job> group([&](Job& job) { recorder(job); }, 0);
    EXPECT_EQ(group.ThreadCount(), 0u);
    group.AddJobAndWakeOne(MakeJob(1));
    EXPECT_EQ(recorder.Order(), std::vector<int>{1}) << "ran before AddJob returned";
    EXPECT_EQ(recorder.threads[0], std::this_thread::get_id());

    group.Suspend(false);
    EXPECT_TRUE(group.IsSuspended());
    group.Suspend(false);  // already suspended: returns at once
    group.AddJobAndWakeOne(MakeJob(2));
    group.AddJobAndWakeOne(MakeJob(3));
    EXPECT_EQ(recorder.Order(), std::vector<int>{1}) << "queued while suspended";
    group.Resume();
    EXPECT_EQ(recorder.Order(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(group.IsSuspended());
    group.Resume();  // not suspended: nothing
}

TEST(ThreadGroup, MinusOneStartsOneWorkerPerHardwareThread)
{
    ThreadGroup<Job> group([](Job&) {}, -1);
    EXPECT_EQ(group.ThreadCount(), std::thread::hardware_concurrency());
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
        uint64_t count = 99;
        EXPECT_TRUE(group.TryPeekJobCount(count));
        EXPECT_EQ(count, 0u);
    }
    // A worker the machine started late may find the jobs already done, so
    // the hooks are counted once the group has joined its workers.
    EXPECT_EQ(started.load(), 4) << "every worker ran the start hook once";
}

TEST(ThreadGroup, SuspendWaitsForExecutingJobsAndQueuesNewOnes)
{
    std::atomic<bool> release{false};
    std::atomic<int> running{0};
    std::atomic<int> finished{0};
    ThreadGroup<Job> group(
        [&](Job& job) {
            ++running;
            if (job->id == 0)
                while (!release)
                    std::this_thread::yield();
            ++finished;
        },
        2);
    group.AddJobAndWakeOne(MakeJob(0));
    while (running == 0)
        std::this_thread::yield();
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
    ThreadGroup<Job>* self = nullptr;
    ThreadGroup<Job> group(
        [&](Job& job) {
            if (job->id == 1) {
                EXPECT_TRUE(self->IsWorkerThread());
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
        posted = true;
    });
    group.Resume();
    poster.join();
    group.WaitForAll();
    EXPECT_EQ(recorder.Order(), (std::vector<int>{0, 1, 2, 3})) << "the descending order was discarded";

    recorder.order.clear();
    group.Suspend(false);
    for (int i = 0; i < 4; ++i)
        group.AddJobAndWakeOne(MakeJob(i, i));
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
        group.Suspend(false);
        for (int i = 0; i < 50; ++i) {
            Job job = MakeJob(i);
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
    while (!held)
        std::this_thread::yield();
    EXPECT_FALSE(group.TryPeekJobCount(count));
    EXPECT_EQ(count, 77u);
    bool wouldBlock = false;
    bool ran = false;
    group.WithLocks(&wouldBlock, true, false, true, false, [&] { ran = true; });
    EXPECT_TRUE(wouldBlock);
    EXPECT_FALSE(ran);
    done = true;
    holder.join();
    group.WithLocks(&wouldBlock, true, true, true, true, [&] { ran = true; });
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
    EXPECT_EQ(ran.load(), 3);
}
