// The leak checker's hot path: two snapshots of a partition of 100,000
// blocks and their difference (1,000 blocks allocated in between), by the
// memory manager's subtraction and by std::set_difference of sorted copies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "YDMM.h"

namespace {

constexpr int kBlocks = 100000;
constexpr int kLeaks = 1000;

// Built on first use and kept for the whole run, so both benchmarks subtract over the same 100,000
// blocks. Sizes cycle from 16 to 79 bytes (16 + i % 64).
YDMM::Partition& Filled() {
  static YDMM::Partition* partition = [] {
    YDMM::Partition* p = YDMM::Partition::GetPartitionByIdentifier("LeakCheckerBenchmark", true);
    for (int i = 0; i < kBlocks; ++i) p->Allocate(size_t(16 + i % 64));
    return p;
  }();
  return *partition;
}

// Subtract is called as (now, before, leaked) and returns the leak count. Each pass frees the
// blocks it added, so the next one starts from the same partition.
template <class Subtract>
void Run(benchmark::State& state, Subtract subtract) {
  YDMM::Partition& partition = Filled();
  std::vector<void*> before, now, leaked, kept(kLeaks);
  before.reserve(kBlocks + kLeaks);
  now.reserve(kBlocks + kLeaks);
  leaked.reserve(kBlocks + kLeaks);
  for (auto _ : state) {
    partition.GetAllBlocks(before);
    // Making the leaks is set-up, so it stays out of the measured time.
    state.PauseTiming();
    for (auto& block : kept) block = partition.Allocate(32);
    state.ResumeTiming();
    partition.GetAllBlocks(now);
    size_t n = subtract(now, before, leaked);
    benchmark::DoNotOptimize(n);
    state.PauseTiming();
    // SkipWithError does not leave the loop body, so the blocks are still freed below.
    if (n != size_t(kLeaks)) state.SkipWithError("wrong leak count");
    for (void* block : kept) partition.Deallocate(block);
    state.ResumeTiming();
  }
}

void BM_LeakSubtract_YD(benchmark::State& state) {
  Run(state, [](const std::vector<void*>& now, const std::vector<void*>& before, std::vector<void*>& out) {
    return YDMM::Partition::SubtractBlockArrays(now, before, out);
  });
}

void BM_LeakSubtract_SetDifference(benchmark::State& state) {
  Run(state, [](const std::vector<void*>& now, const std::vector<void*>& before, std::vector<void*>& out) {
    // std::set_difference needs sorted ranges and the inputs are const, so the copies and sorts
    // count towards this row's time.
    std::vector<void*> a(now), b(before);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // back_inserter appends: without the clear a second pass would count 2,000 leaks instead of
    // 1,000.
    out.clear();
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out.size();
  });
}

BENCHMARK(BM_LeakSubtract_YD)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeakSubtract_SetDifference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
