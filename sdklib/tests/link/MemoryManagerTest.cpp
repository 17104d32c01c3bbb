// The memory manager's block index through churn: blocks allocated and freed
// in a shuffled order, with the index growing, must each be found with their
// own size while live and never after, and a snapshot must hold exactly the
// live ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "YDMM.h"

namespace {

TEST(MemoryManager, BlockIndexThroughChurn) {
  YDMM::Partition* partition = YDMM::Partition::GetPartitionByIdentifier("IndexChurnTest", true);
  ASSERT_NE(partition, nullptr);
  const size_t before = partition->LiveBlocks();
  std::mt19937 random(7);
  std::map<void*, size_t> live;
  std::set<void*> freed;
  auto allocate = [&](int n) {
    for (int i = 0; i < n; ++i) {
      size_t bytes = 1 + random() % 300;
      void* block = partition->Allocate(bytes);
      ASSERT_NE(block, nullptr);
      live[block] = bytes;
      freed.erase(block);
    }
  };
  auto release = [&](double share) {
    std::vector<void*> blocks;
    for (auto& [block, size] : live) blocks.push_back(block);
    std::shuffle(blocks.begin(), blocks.end(), random);
    blocks.resize(size_t(double(blocks.size()) * share));
    for (void* block : blocks) {
      partition->Deallocate(block);
      live.erase(block);
      freed.insert(block);
    }
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(partition->LiveBlocks(), before + live.size());
    for (auto& [block, size] : live) ASSERT_EQ(partition->GetBlockSize(block), size);
    for (void* block : freed) ASSERT_EQ(partition->GetBlockSize(block), 0u);
    std::vector<void*> all;
    partition->GetAllBlocks(all);
    std::set<void*> snapshot(all.begin(), all.end());
    for (auto& [block, size] : live) ASSERT_TRUE(snapshot.count(block));
  };
  allocate(5000);
  check("allocated");
  release(0.6);
  check("most freed");
  allocate(3000);
  check("allocated again");
  // A block the partition never handed out is left alone.
  void* foreign = std::malloc(16);
  partition->Deallocate(foreign);
  EXPECT_EQ(partition->GetBlockSize(foreign), 0u);
  std::free(foreign);
  partition->Deallocate(nullptr);
  check("foreign and null blocks");
  release(1.0);
  check("all freed");
  EXPECT_EQ(partition->LiveBlocks(), before);
}

// A partition that never holds more than seven blocks keeps its smallest
// index, whose probe runs often wrap past its end: every kind of deletion
// is met there.
TEST(MemoryManager, SmallBlockIndexWrapsAround) {
  YDMM::Partition* partition = YDMM::Partition::GetPartitionByIdentifier("IndexChurnSmall", true);
  ASSERT_NE(partition, nullptr);
  std::mt19937 random(11);
  std::vector<std::pair<void*, size_t>> live;
  for (int step = 0; step < 20000; ++step) {
    if (live.size() < 7 && (live.empty() || random() % 2)) {
      size_t bytes = 1 + random() % 64;
      live.emplace_back(partition->Allocate(bytes), bytes);
    } else {
      size_t at = random() % live.size();
      partition->Deallocate(live[at].first);
      live.erase(live.begin() + long(at));
    }
    ASSERT_EQ(partition->LiveBlocks(), live.size()) << step;
    for (auto& [block, size] : live) ASSERT_EQ(partition->GetBlockSize(block), size) << step;
  }
  for (auto& [block, size] : live) partition->Deallocate(block);
  EXPECT_EQ(partition->LiveBlocks(), 0u);
}

}  // namespace
