#include "YDMM.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

namespace YDMM {

namespace {
struct BlockInfo {
  size_t size = 0;
  std::vector<void*> frames;  // empty unless stack traces were on
};

// The shared object that holds this file's code: frames inside it are the
// memory manager's own and are left out of a trace.
const void* OwnModuleBase() {
  static const void* base = [] {
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(&OwnModuleBase), &info) ? info.dli_fbase : nullptr;
  }();
  return base;
}
}  // namespace

namespace {
uint64_t HashAddress(const void* address) {
  uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(address));
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return x;
}

// Address to position, open addressing with linear probes and deletion by
// shifting back (no tombstones). Every allocation of every module passes
// here: a node-based map cost a second allocation and a cache miss each.
class AddressIndex {
 public:
  AddressIndex() { fSlots.assign(16, Slot{}); }
  size_t* Find(const void* key) {
    if (!key) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & Mask()) {
      if (fSlots[i].key == key) return &fSlots[i].value;
      if (!fSlots[i].key) return nullptr;
    }
  }
  const size_t* Find(const void* key) const { return const_cast<AddressIndex*>(this)->Find(key); }
  void Set(void* key, size_t value) {
    if (size_t* v = Find(key)) {
      *v = value;
      return;
    }
    if ((fCount + 1) * 2 > fSlots.size()) Grow();
    size_t i = Home(key);
    while (fSlots[i].key) i = (i + 1) & Mask();
    fSlots[i] = Slot{key, value};
    ++fCount;
  }
  void Erase(const void* key) {
    if (!key) return;
    size_t i = Home(key);
    for (;; i = (i + 1) & Mask()) {
      if (fSlots[i].key == key) break;
      if (!fSlots[i].key) return;
    }
    // Later entries of the run move back into the hole unless their home
    // lies cyclically after the hole and at or before them.
    for (size_t j = i;;) {
      j = (j + 1) & Mask();
      if (!fSlots[j].key) break;
      size_t k = Home(fSlots[j].key);
      bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
      if (stays) continue;
      fSlots[i] = fSlots[j];
      i = j;
    }
    fSlots[i] = Slot{};
    --fCount;
  }

 private:
  struct Slot {
    void* key = nullptr;
    size_t value = 0;
  };
  size_t Mask() const { return fSlots.size() - 1; }
  size_t Home(const void* key) const { return size_t(HashAddress(key)) & Mask(); }
  void Grow() {
    std::vector<Slot> old(fSlots.size() * 2, Slot{});
    old.swap(fSlots);
    for (const Slot& s : old) {
      if (!s.key) continue;
      size_t i = Home(s.key);
      while (fSlots[i].key) i = (i + 1) & Mask();
      fSlots[i] = s;
    }
  }
  std::vector<Slot> fSlots;
  size_t fCount = 0;
};
}  // namespace

// Live blocks are kept densely (a snapshot is one copy) with an index by
// address; a freed block's place is taken by the last one.
struct Partition::State {
  std::string identifier;
  mutable std::mutex lock;
  std::vector<void*> blocks;
  std::vector<BlockInfo> infos;
  AddressIndex index;
  size_t total = 0;
  bool traces = false;
  std::unordered_set<void*> handles;  // master pointers of live handles

  void Add(void* block, BlockInfo info) {
    index.Set(block, blocks.size());
    blocks.push_back(block);
    infos.push_back(std::move(info));
  }
  bool Remove(void* block) {
    const size_t* found = index.Find(block);
    if (!found) return false;
    const size_t at = *found;
    index.Erase(block);
    if (at + 1 != blocks.size()) {
      blocks[at] = blocks.back();
      infos[at] = std::move(infos.back());
      index.Set(blocks[at], at);
    }
    blocks.pop_back();
    infos.pop_back();
    return true;
  }
  const BlockInfo* Find(void* block) const {
    const size_t* at = index.Find(block);
    return at ? &infos[*at] : nullptr;
  }
};

namespace {
// An open-addressing set of addresses, for the difference of two snapshots.
class AddressSet {
 public:
  explicit AddressSet(size_t count) {
    size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    fSlots.assign(capacity, nullptr);
    fMask = capacity - 1;
  }
  void Insert(const void* address) {
    if (!address) {
      fHasNull = true;
      return;
    }
    for (size_t i = Hash(address);; i = (i + 1) & fMask) {
      if (fSlots[i] == address) return;
      if (!fSlots[i]) {
        fSlots[i] = address;
        return;
      }
    }
  }
  bool Contains(const void* address) const {
    if (!address) return fHasNull;
    for (size_t i = Hash(address);; i = (i + 1) & fMask) {
      if (fSlots[i] == address) return true;
      if (!fSlots[i]) return false;
    }
  }

 private:
  size_t Hash(const void* address) const { return size_t(HashAddress(address)) & fMask; }
  std::vector<const void*> fSlots;
  size_t fMask = 0;
  bool fHasNull = false;
};
}  // namespace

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
  BlockInfo info;
  info.size = bytes;
  // The flag is read without the lock: a trace taken or missed at the moment
  // recording is switched does no harm, and backtrace must not run under it.
  bool traces;
  uint64_t depth;
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    traces = fState->traces;
    depth = stackTraceDepth;
  }
  if (traces && depth > 0) {
    // Room for the memory manager's own frames above the caller's.
    const int want = int(std::min<uint64_t>(depth, 256)) + 4;
    std::vector<void*> frames(static_cast<size_t>(want));
    int got = backtrace(frames.data(), want);
    // The trace starts after the memory manager's own frames (and whatever
    // took the trace before them, such as a sanitizer's interceptor).
    const void* own = OwnModuleBase();
    int first = 0;
    for (int i = 0; i < got; ++i) {
      Dl_info where{};
      if (own && dladdr(frames[size_t(i)], &where) && where.dli_fbase == own) first = i + 1;
    }
    for (int i = first; i < got && info.frames.size() < depth; ++i) info.frames.push_back(frames[size_t(i)]);
  }
  std::lock_guard<std::mutex> guard(fState->lock);
  fState->Add(block, std::move(info));
  ++fState->total;
  return block;
}

void Partition::Deallocate(void* block) {
  if (!block) return;
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    // A block this partition did not hand out is not ours to free.
    if (!fState->Remove(block)) return;
  }
  std::free(block);
}

char** Partition::NewHandle(size_t bytes) {
  void* block = Allocate(bytes);
  if (!block) return nullptr;
  auto** master = static_cast<char**>(Allocate(sizeof(char*)));
  if (!master) {
    Deallocate(block);
    return nullptr;
  }
  *master = static_cast<char*>(block);
  std::lock_guard<std::mutex> guard(fState->lock);
  fState->handles.insert(master);
  return master;
}

void Partition::DisposeHandle(char** handle) {
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    if (!handle || !fState->handles.erase(handle)) return;
  }
  Deallocate(*handle);
  Deallocate(handle);
}

size_t Partition::GetHandleSize(char** handle) const {
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    if (!handle || !fState->handles.count(handle)) return 0;
  }
  return GetBlockSize(*handle);
}

bool Partition::SetHandleSize(char** handle, size_t bytes, HandleMover mover) {
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    if (!handle || !fState->handles.count(handle)) return false;
  }
  const size_t old = GetBlockSize(*handle);
  void* block = Allocate(bytes);
  if (!block) return false;
  if (mover)
    mover(block, bytes, *handle, old);
  else if (old && bytes)
    std::memcpy(block, *handle, std::min(old, bytes));
  Deallocate(*handle);
  *handle = static_cast<char*>(block);
  return true;
}

void* Partition::TXStringAllocate(size_t bytes) { return Allocate(bytes); }
void Partition::TXStringDeallocate(void* block) { Deallocate(block); }

const char* Partition::Identifier() const { return fState->identifier.c_str(); }

size_t Partition::LiveBlocks() const {
  std::lock_guard<std::mutex> guard(fState->lock);
  return fState->blocks.size();
}

size_t Partition::TotalAllocations() const {
  std::lock_guard<std::mutex> guard(fState->lock);
  return fState->total;
}

size_t Partition::GetAllBlocks(std::vector<void*>& out) const {
  std::lock_guard<std::mutex> guard(fState->lock);
  out.assign(fState->blocks.begin(), fState->blocks.end());
  return out.size();
}

size_t Partition::SubtractBlockArrays(const std::vector<void*>& now, const std::vector<void*>& before,
                                      std::vector<void*>& out) {
  out.clear();
  AddressSet old(before.size());
  for (const void* block : before) old.Insert(block);
  for (void* block : now)
    if (!old.Contains(block)) out.push_back(block);
  return out.size();
}

void Partition::EnableStackTraceInfo(bool on) {
  std::lock_guard<std::mutex> guard(fState->lock);
  fState->traces = on;
}

bool Partition::StackTraceInfoEnabled() const {
  std::lock_guard<std::mutex> guard(fState->lock);
  return fState->traces;
}

size_t Partition::GetBlockSize(void* block) const {
  std::lock_guard<std::mutex> guard(fState->lock);
  const BlockInfo* info = fState->Find(block);
  return info ? info->size : 0;
}

void Partition::GetBlockStackTrace(void* block, char* buffer, size_t bufferSize) const {
  if (!buffer || bufferSize == 0) return;
  buffer[0] = 0;
  std::vector<void*> frames;
  {
    std::lock_guard<std::mutex> guard(fState->lock);
    const BlockInfo* info = fState->Find(block);
    if (!info) return;
    frames = info->frames;
  }
  std::string text;
  for (void* frame : frames) {
    Dl_info where{};
    char line[768];
    if (dladdr(frame, &where) && where.dli_fname) {
      uintptr_t offset = uintptr_t(frame) - uintptr_t(where.dli_fbase);
      // A return address points after the call; one byte back lies inside it.
      std::snprintf(line, sizeof line, "0x%" PRIxPTR " %s+0x%" PRIxPTR " %s\n", uintptr_t(frame), where.dli_fname,
                    offset > 0 ? offset - 1 : 0, where.dli_sname ? where.dli_sname : "?");
    } else {
      std::snprintf(line, sizeof line, "0x%" PRIxPTR " ? ?\n", uintptr_t(frame));
    }
    text += line;
  }
  size_t n = std::min(text.size(), bufferSize - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

}  // namespace YDMM
