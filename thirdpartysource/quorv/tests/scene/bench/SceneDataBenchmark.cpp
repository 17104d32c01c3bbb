// The scene data structures against simple or standard peers: the block
// manager against a first-fit free list, KeyTable look-ups against
// std::unordered_map, and thread-group jobs against a TBB task arena.

#include "common/KeyTable.h"
#include "common/ThreadGroup.h"
#include "geometryengine/VBOManager.h"

#include <benchmark/benchmark.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>
#include <list>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Each workload runs twice, once on the Quorv structure and once on its peer, over the same input,
// so the two rates can be set side by side. Both churn benchmarks replay one shared sequence and
// keep their live blocks in step, which holds only while their two loops make the same choices.
// Tables and job lists are filled before the timed loop, while the block managers are built anew
// inside it.
constexpr int kChurnSteps = 20000;

// The same insert/free sequence for both managers: sizes and which live block goes.
struct Churn {
    std::vector<uint64_t> sizes;
    std::vector<uint32_t> picks;
    Churn()
    {
        std::mt19937 random(11);
        for (int i = 0; i < kChurnSteps; ++i) {
            // Sizes run from 50 to 1049. The fixed seed gives the same sequence in every run;
            // drawing the size before the pick is part of it, and swapping the two calls changes
            // the whole workload.
            sizes.push_back(50 + random() % 1000);
            picks.push_back(random());
        }
    }
};
const Churn& TheChurn()
{
    static Churn churn;
    return churn;
}

// A first-fit allocator: free intervals in offset order, merged on free,
// growing by doubling like the manager.
class FirstFit {
public:
    bool Insert(uint64_t n, uint64_t& offset)
    {
        for (auto it = fFree.begin(); it != fFree.end(); ++it) {
            if (it->second >= n) {
                offset = it->first;
                it->first += n;
                it->second -= n;
                if (it->second == 0)
                    fFree.erase(it);
                return true;
            }
        }
        // The new size leaves at least n free at the end, so the repeated call succeeds there at
        // the latest. From empty, n = 300 gives 600; a following request for 700 finds only 300
        // free and gives (600 + 700) * 2 = 2600.
        const uint64_t grown = std::max<uint64_t>((fSize + n) * 2, 100);
        // In offset order only the last interval can reach the end of the space; it is stretched
        // so that touching intervals stay merged.
        if (!fFree.empty() && fFree.back().first + fFree.back().second == fSize)
            fFree.back().second += grown - fSize;
        else
            fFree.emplace_back(fSize, grown - fSize);
        fSize = grown;
        return Insert(n, offset);
    }
    // Takes back exactly the offset and size of an earlier Insert; neither is checked. With {0,
    // 100} and {150, 50} free, Free(100, 50) first joins the right neighbour to make {100, 100},
    // then the left one to make {0, 200}.
    void Free(uint64_t offset, uint64_t n)
    {
        auto it = fFree.begin();
        while (it != fFree.end() && it->first < offset)
            ++it;
        it = fFree.emplace(it, offset, n);
        auto next = std::next(it);
        if (next != fFree.end() && it->first + it->second == next->first) {
            it->second += next->second;
            fFree.erase(next);
        }
        // This merge comes last because it erases the node that the merge to the right works on.
        if (it != fFree.begin()) {
            auto previous = std::prev(it);
            if (previous->first + previous->second == it->first) {
                previous->second += it->second;
                fFree.erase(it);
            }
        }
    }

private:
    std::list<std::pair<uint64_t, uint64_t>> fFree;
    uint64_t fSize = 0;
};

void BlockChurnQuorv(benchmark::State& state)
{
    const Churn& churn = TheChurn();
    for (auto _ : state) {
        Quorv::VBOManager manager(nullptr, 4, 100, 0xFFFFFFFFu);
        std::vector<Quorv::MemBlock*> live;
        for (int i = 0; i < kChurnSteps; ++i) {
            // Until 2000 blocks are live every step inserts; after that an odd pick frees one. The
            // count then stays at 1999 or more, so the remainder below has a divisor above zero.
            if (live.size() < 2000 || churn.picks[i] % 2 == 0) {
                Quorv::MemBlock* block = nullptr;
                manager.Insert(churn.sizes[i], block);
                live.push_back(block);
            } else {
                const size_t k = churn.picks[i] % live.size();
                manager.Delete(live[k]);
                // The last entry fills the gap, so removal moves one element. The other churn loop
                // must do the same, or k would name different blocks in the two.
                live[k] = live.back();
                live.pop_back();
            }
        }
        benchmark::DoNotOptimize(manager.EntitiesFree());
    }
    state.SetItemsProcessed(state.iterations() * kChurnSteps);
}
BENCHMARK(BlockChurnQuorv);

void BlockChurnFirstFit(benchmark::State& state)
{
    const Churn& churn = TheChurn();
    for (auto _ : state) {
        FirstFit manager;
        std::vector<std::pair<uint64_t, uint64_t>> live;
        for (int i = 0; i < kChurnSteps; ++i) {
            if (live.size() < 2000 || churn.picks[i] % 2 == 0) {
                uint64_t offset = 0;
                manager.Insert(churn.sizes[i], offset);
                live.emplace_back(offset, churn.sizes[i]);
            } else {
                const size_t k = churn.picks[i] % live.size();
                manager.Free(live[k].first, live[k].second);
                live[k] = live.back();
                live.pop_back();
            }
        }
        benchmark::DoNotOptimize(live.size());
    }
    state.SetItemsProcessed(state.iterations() * kChurnSteps);
}
BENCHMARK(BlockChurnFirstFit);

constexpr uint64_t kKeys = 4096;

void KeyTableLookup(benchmark::State& state)
{
    Quorv::KeyTable<uint32_t> table;
    for (uint64_t k = 0; k < kKeys; k += 2)
        table[k] = static_cast<uint32_t>(k);
    uint64_t sum = 0;
    for (auto _ : state) {
        // Only even keys are asked for, all of them stored above, so operator[] finds 2048 entries
        // a pass and meets no missing key.
        for (uint64_t k = 0; k < kKeys; k += 2)
            sum += table[k];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys / 2);
}
BENCHMARK(KeyTableLookup);

void UnorderedMapLookup(benchmark::State& state)
{
    std::unordered_map<uint64_t, uint32_t> table;
    for (uint64_t k = 0; k < kKeys; k += 2)
        table[k] = static_cast<uint32_t>(k);
    uint64_t sum = 0;
    for (auto _ : state) {
        for (uint64_t k = 0; k < kKeys; k += 2)
            sum += table[k];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kKeys / 2);
}
BENCHMARK(UnorderedMapLookup);

constexpr int kJobs = 10000;

void Work(std::atomic<uint64_t>& sink, int i)
{
    uint64_t x = static_cast<uint64_t>(i);
    // Multiplier and increment are odd, so each round flips the lowest bit, and after 200 rounds
    // it is that of i again: job 3 adds 1, job 4 adds 0.
    for (int k = 0; k < 200; ++k)
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    sink.fetch_add(x & 1, std::memory_order_relaxed);
}

void ThreadGroupJobs(benchmark::State& state)
{
    std::atomic<uint64_t> sink{0};
    using Job = std::shared_ptr<int>;
    Quorv::ThreadGroup<Job> group([&](Job& job) { Work(sink, *job); }, 4);
    std::vector<Job> jobs;
    for (int i = 0; i < kJobs; ++i)
        jobs.push_back(std::make_shared<int>(i));
    for (auto _ : state) {
        group.AddJobsAndWakeAll(jobs);
        group.WaitForAll();
    }
    benchmark::DoNotOptimize(sink.load());
    state.SetItemsProcessed(state.iterations() * kJobs);
}
// The jobs run on other threads, whose CPU time the default measure of the calling thread leaves
// out.
BENCHMARK(ThreadGroupJobs)->UseRealTime();

void TBBArenaJobs(benchmark::State& state)
{
    std::atomic<uint64_t> sink{0};
    tbb::task_arena arena(4);
    for (auto _ : state) {
        arena.execute([&] {
            tbb::task_group group;
            for (int i = 0; i < kJobs; ++i)
                group.run([&sink, i] { Work(sink, i); });
            // A task_group must be waited for before it is destroyed, and the wait puts the jobs'
            // completion into the measured time.
            group.wait();
        });
    }
    benchmark::DoNotOptimize(sink.load());
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(TBBArenaJobs)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
