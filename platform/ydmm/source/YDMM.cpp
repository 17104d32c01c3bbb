#include "YDMM.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

namespace YDMM {

struct Partition::State {
  std::string identifier;
  mutable std::mutex lock;
  std::unordered_set<void*> live;
  size_t total = 0;
};

namespace {
std::mutex gRegistryLock;
std::map<std::string, Partition*>& Registry() {
  static auto* registry = new std::map<std::string, Partition*>();  // lives until exit
  return *registry;
}
}  // namespace

Partition::Partition(const char* identifier) : fState(new State) { fState->identifier = identifier; }
Partition::~Partition() { delete fState; }

Partition* Partition::GetPartitionByIdentifier(const char* identifier, bool create) {
  if (identifier == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(gRegistryLock);
  auto& registry = Registry();
  auto it = registry.find(identifier);
  if (it != registry.end()) return it->second;
  if (!create) return nullptr;
  auto* partition = new Partition(identifier);
  registry.emplace(identifier, partition);
  return partition;
}

void* Partition::Allocate(size_t bytes) {
  void* block = std::malloc(bytes ? bytes : 1);
  if (!block) return nullptr;
  std::lock_guard<std::mutex> guard(fState->lock);
  fState->live.insert(block);
  ++fState->total;
  return block;
}

void Partition::Deallocate(void* block) {
  if (!block) return;
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    // A block this partition did not hand out is not ours to free.
    if (fState->live.erase(block) == 0) return;
  }
  std::free(block);
}

void* Partition::TXStringAllocate(size_t bytes) { return Allocate(bytes); }
void Partition::TXStringDeallocate(void* block) { Deallocate(block); }

const char* Partition::Identifier() const { return fState->identifier.c_str(); }

size_t Partition::LiveBlocks() const {
  std::lock_guard<std::mutex> guard(fState->lock);
  return fState->live.size();
}

size_t Partition::TotalAllocations() const {
  std::lock_guard<std::mutex> guard(fState->lock);
  return fState->total;
}

}  // namespace YDMM
