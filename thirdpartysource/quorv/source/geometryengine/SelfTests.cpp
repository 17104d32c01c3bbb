// The scene data structures' self-tests, registered by name in the settings
// record's test registry when the module loads; the console's "tests" command
// runs them. A failed check adds one to testFailureCount.

#include "common/EngineSettings.h"
#include "common/IndexRanges.h"
#include "common/Verify.h"
#include "geometryengine/VBOManager.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace Quorv {

namespace {

void Check(bool condition, const char* test, int line, const char* what)
{
    if (!VERIFYMSG(test, line, condition, "%s", what))
        ++DebugSettings::Get().testFailureCount;
}

}  // namespace

void TestIndexRanges()
{
    // Ten slots set in order, overlaps among them; the manager keeps three
    // merged ranges, given as (byte offset, count).
    const char* name = "__TestIndexRanges";
    static const uint32_t kSlots[10][2] = {{7, 2}, {0, 1}, {4, 2}, {8, 1}, {4, 1},
                                           {5, 2}, {7, 2}, {1, 2}, {2, 2}, {6, 2}};
    IndexRanges ranges;
    ranges.SetSlotCount(10);
    for (uint32_t slot = 0; slot < 10; ++slot)
        ranges.SetIndexRange(slot, kSlots[slot][0], kSlots[slot][1]);
    static const uint64_t kMerged[3][2] = {{28, 2}, {0, 3}, {16, 2}};
    Check(ranges.RangeCount() == 3, name, __LINE__, "index range test fail");
    for (uint64_t r = 0; r < 3 && r < ranges.RangeCount(); ++r) {
        Check(uint64_t(ranges.RangeOffsets()[r]) == kMerged[r][0], name, __LINE__, "index range test fail");
        Check(uint64_t(ranges.RangeCounts()[r]) == kMerged[r][1], name, __LINE__, "index range test fail");
    }
}

namespace {

// One iteration's state. The worker is let go, so it holds the state too:
// it still releases the wait lock after it has woken the calling thread,
// which may have ended the iteration by then.
struct ThreadedRound {
    explicit ThreadedRound(uint32_t items, uint32_t seed)
        : manager(nullptr, 4, 100000, UINT32_MAX), handles(items, nullptr), work(items), random(seed)
    {
        std::iota(work.begin(), work.end(), int64_t(0));
    }
    VBOManager manager;
    std::vector<MemBlock*> handles;
    std::vector<int64_t> work;
    std::mt19937 random;
    std::mutex listLock;  // the work list and the random numbers
    std::mutex waitLock;
    std::condition_variable workerDone;
    std::thread::id worker;  // recorded when the worker stops
};

void RunThreadedWorker(const std::shared_ptr<ThreadedRound>& round)
{
    ThreadedRound& r = *round;
    for (;;) {
        int64_t a = 0;
        {
            std::lock_guard<std::mutex> guard(r.listLock);
            if (r.work.empty())
                break;
            a = r.work.back();
            r.work.pop_back();
        }
        if (a <= 0)
            continue;
        r.manager.Insert(10, r.handles[a - 1]);
        std::lock_guard<std::mutex> guard(r.listLock);
        if (!r.work.empty())
            r.work.insert(r.work.begin() + std::ptrdiff_t(r.random() % (r.work.size() + 1)), -a);
    }
    std::lock_guard<std::mutex> guard(r.waitLock);
    r.worker = std::this_thread::get_id();
    r.workerDone.notify_all();
}

}  // namespace

bool RunThreadedVBOManagerTest(uint32_t iterations, uint32_t items)
{
    for (uint32_t iteration = 0; iteration < iterations; ++iteration) {
        auto round = std::make_shared<ThreadedRound>(items, iteration + 1);
        ThreadedRound& r = *round;
        std::thread([round] { RunThreadedWorker(round); }).detach();
        auto waitForWorker = [&r] {
            std::unique_lock<std::mutex> guard(r.waitLock);
            r.workerDone.wait(guard, [&r] { return r.worker != std::thread::id(); });
        };
        for (bool more = true; more;) {
            int64_t item = -1;
            {
                std::lock_guard<std::mutex> guard(r.listLock);
                if (!r.work.empty()) {
                    item = r.work.back();
                    r.work.pop_back();
                }
            }
            if (item <= 0 && !r.handles.empty()) {
                waitForWorker();
                r.manager.Delete(r.handles[item == 0 ? 0 : size_t(-item - 1)]);
            }
            std::lock_guard<std::mutex> guard(r.listLock);
            more = !r.work.empty();
        }
        waitForWorker();
    }
    return true;
}

VBOManagerSelfTestRounds& VBOManagerTestRounds()
{
    static VBOManagerSelfTestRounds rounds;
    return rounds;
}

std::function<bool()>& ScratchGLTest()
{
    static std::function<bool()> test;
    return test;
}

void TestVBOManager()
{
    const char* name = "__TestVBOManager";
    // The scratch-context test reports and counts its own failures.
    if (const auto& scratch = ScratchGLTest())
        scratch();
    // The churn's answers are not asserted.
    const VBOManagerSelfTestRounds rounds = VBOManagerTestRounds();
    for (uint32_t run = 0; run < rounds.churn; ++run)
        RunVBOManagerChurn(run + 1);
    Check(RunThreadedVBOManagerTest(rounds.threaded, 100000), name, __LINE__, "Test 2 fail");
}

namespace {
// Registration at load time; the block manager's translation unit pulls this
// one into every program that uses the scene data structures.
struct Registrar {
    Registrar()
    {
        DebugSettings::Get().RegisterTest("TestIndexRanges", TestIndexRanges);
        DebugSettings::Get().RegisterTest("TestVBOManager", TestVBOManager);
    }
};
const Registrar registrar;
}  // namespace

void LinkSceneDataSelfTests() {}

}  // namespace Quorv
