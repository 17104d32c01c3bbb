// The scene data structures' self-tests, registered by name in the settings
// record's test registry when the module loads; the console's "tests" command
// runs them. A failed check adds one to testFailureCount.

#include "common/EngineSettings.h"
#include "common/IndexRanges.h"
#include "common/Verify.h"
#include "geometryengine/VBOManager.h"

#include <condition_variable>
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
        ++EngineSettings::Get().testFailureCount;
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

bool RunThreadedVBOManagerTest(uint32_t iterations, uint32_t items)
{
    bool verified = items > 0;
    for (uint32_t iteration = 0; iteration < iterations; ++iteration) {
        VBOManager manager(nullptr, 4, 100000, UINT32_MAX);
        std::vector<MemBlock*> handles(items, nullptr);
        std::vector<int64_t> work(items);
        std::iota(work.begin(), work.end(), int64_t(0));
        std::mt19937 random(iteration + 1);
        std::mutex listLock;     // the work list and the random numbers
        std::mutex managerLock;  // the manager serves one caller at a time
        std::mutex waitLock;
        std::condition_variable workerDone;
        bool finished = false;
        std::thread worker([&] {
            for (;;) {
                int64_t a = 0;
                {
                    std::lock_guard<std::mutex> guard(listLock);
                    if (work.empty())
                        break;
                    a = work.back();
                    work.pop_back();
                }
                if (a <= 0)
                    continue;
                MemBlock* block = nullptr;
                {
                    std::lock_guard<std::mutex> guard(managerLock);
                    manager.Insert(10, block);
                }
                std::lock_guard<std::mutex> guard(listLock);
                handles[a - 1] = block;
                if (!work.empty()) {
                    work.push_back(-a);
                    std::swap(work[random() % work.size()], work.back());
                }
            }
            std::lock_guard<std::mutex> guard(waitLock);
            finished = true;
            workerDone.notify_all();
        });
        for (bool more = true; more;) {
            int64_t item = -1;
            {
                std::lock_guard<std::mutex> guard(listLock);
                if (!work.empty()) {
                    item = work.back();
                    work.pop_back();
                }
            }
            if (item <= 0) {
                {
                    std::unique_lock<std::mutex> guard(waitLock);
                    workerDone.wait(guard, [&] { return finished; });
                }
                const size_t index = item == 0 ? 0 : size_t(-item - 1);
                std::lock_guard<std::mutex> guard(managerLock);
                if (handles[index] != nullptr)
                    manager.Delete(handles[index]);
            }
            std::lock_guard<std::mutex> guard(listLock);
            more = !work.empty();
        }
        // Joined, never detached: the worker uses this iteration's locals.
        worker.join();
        // Blocks whose deletion item the calling thread dropped go here.
        for (MemBlock*& block : handles)
            if (block != nullptr)
                manager.Delete(block);
        verified = verified && manager.VerifyData(true, true, true, true) &&
                   manager.EntitiesFree() == manager.EntitiesAllocated();
    }
    return verified;
}

// A million rounds of the churn and ten thousand of the threaded test, as
// first written, take hours: the console's test runs the churn once and the
// threaded test twice over its full work list.
constexpr uint32_t kThreadedIterations = 2;

void TestVBOManager()
{
    const char* name = "__TestVBOManager";
    // The scratch-context test reports and counts its own failures.
    if (const auto& scratch = EngineSettings::Get().scratchGLTest)
        scratch();
    Check(RunVBOManagerChurn(1), name, __LINE__, "churn ends verified with every entity free");
    Check(RunThreadedVBOManagerTest(kThreadedIterations, 100000), name, __LINE__, "Test 2 fail");
}

namespace {
// Registration at load time; the block manager's translation unit pulls this
// one into every program that uses the scene data structures.
struct Registrar {
    Registrar()
    {
        EngineSettings::Get().RegisterTest("TestIndexRanges", TestIndexRanges);
        EngineSettings::Get().RegisterTest("TestVBOManager", TestVBOManager);
    }
};
const Registrar registrar;
}  // namespace

void LinkSceneDataSelfTests() {}

}  // namespace Quorv
