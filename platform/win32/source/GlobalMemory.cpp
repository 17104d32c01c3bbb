// Handle table of the movable global memory blocks. A handle is an index into
// the table tagged with a generation, so a freed handle never names a later
// block by accident.
#include "Win32GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// One slot of the table. Slots are reused but never removed, and the generation outlives a free:
// it is what tells the slot's next block from the last.
struct Block {
  unsigned char* data = nullptr;
  size_t size = 0;
  int locks = 0;
  uint32_t generation = 0;
  bool live = false;
};

// All block state, guarded by one lock. The free list holds indexes of dead slots, and byAddress
// leads from a block's first byte back to its slot for GlobalHandle. The limit applies to each
// block alone, not to their sum, and zero means no limit.
struct Table {
  std::mutex lock;
  std::vector<Block> blocks{1};  // entry 0 is never used: handle 0 is null
  std::vector<uint32_t> free;
  std::unordered_map<const void*, uint32_t> byAddress;
  size_t limit = 0;
  size_t live = 0;
};

Table& T() {
  static Table* t = new Table;  // outlives every module's static destructors
  return *t;
}

constexpr unsigned kIndexBits = 24;

HGLOBAL MakeHandle(uint32_t index, uint32_t generation) {
  uint64_t v = (uint64_t(generation) << kIndexBits) | index;
  // From the low end: four tag bits, 24 bits of index, then the generation. Index 1 with
  // generation 1 gives 0x10000018.
  return reinterpret_cast<HGLOBAL>(uintptr_t(v << 4 | 0x8));
}

// Takes a handle apart again and answers null unless it names a live block of the same generation.
// The caller must hold the lock, and the pointer is good only until the slot vector grows.
Block* Find(Table& t, HGLOBAL h, uint32_t* indexOut = nullptr) {
  uint64_t v = uint64_t(reinterpret_cast<uintptr_t>(h));
  // An address aligned to 16 bytes has zero in these bits, so a data pointer passed by mistake for
  // a handle is turned away here.
  if ((v & 0xF) != 0x8) return nullptr;
  v >>= 4;
  uint32_t index = uint32_t(v & ((1u << kIndexBits) - 1));
  uint32_t generation = uint32_t(v >> kIndexBits);
  if (index == 0 || index >= t.blocks.size()) return nullptr;
  Block& b = t.blocks[index];
  if (!b.live || b.generation != generation) return nullptr;
  if (indexOut) *indexOut = index;
  return &b;
}

bool Allowed(const Table& t, size_t size) { return t.limit == 0 || size <= t.limit; }

}  // namespace

extern "C" {

HGLOBAL GlobalAlloc(uint32_t flags, size_t size) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  if (!Allowed(t, size)) return nullptr;
  // At least one byte is allocated, so an empty block too has an address of its own to lock and to
  // look up.
  unsigned char* data = static_cast<unsigned char*>(std::malloc(size ? size : 1));
  if (!data) return nullptr;
  if (flags & GMEM_ZEROINIT) std::memset(data, 0, size);
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    // A larger index would run into the generation bits of the handle.
    if (t.blocks.size() >= (1u << kIndexBits)) {
      std::free(data);
      return nullptr;
    }
    index = uint32_t(t.blocks.size());
    t.blocks.emplace_back();
  }
  Block& b = t.blocks[index];
  b.data = data;
  b.size = size;
  b.locks = 0;
  // Raised on each use of the slot, so handles to its previous block stop matching. The mask keeps
  // it to 24 bits.
  b.generation = (b.generation + 1) & 0xFFFFFF;
  b.live = true;
  t.byAddress[data] = index;
  ++t.live;
  return MakeHandle(index, b.generation);
}

HGLOBAL GlobalReAlloc(HGLOBAL h, size_t size, uint32_t flags) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  uint32_t index = 0;
  Block* b = Find(t, h, &index);
  // A locked block is refused because realloc may move the data while someone holds a pointer to
  // it.
  if (!b || b->locks > 0 || !Allowed(t, size)) return nullptr;
  unsigned char* data = static_cast<unsigned char*>(std::realloc(b->data, size ? size : 1));
  if (!data) return nullptr;
  // Only the added part is cleared: growing from 10 to 16 bytes zeroes bytes 10 to 15.
  if ((flags & GMEM_ZEROINIT) && size > b->size) std::memset(data + b->size, 0, size - b->size);
  // The old address goes out before the new one goes in. When realloc grows the block in place
  // both are the same, and the reverse order would drop the entry.
  t.byAddress.erase(b->data);
  b->data = data;
  b->size = size;
  t.byAddress[data] = index;
  // The handle depends on slot and generation alone, so it stays the same even when the data has
  // moved.
  return h;
}

void* GlobalLock(HGLOBAL h) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, h);
  if (!b) return nullptr;
  ++b->locks;
  return b->data;
}

int GlobalUnlock(HGLOBAL h) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, h);
  if (!b || b->locks == 0) return 0;
  // Answers 1 while other locks remain and 0 once the last is gone; a bad handle or an unlocked
  // block gives 0 as well.
  return --b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  uint32_t index = 0;
  Block* b = Find(t, h, &index);
  // The result is inverted from what one might expect: the handle comes back on failure, null on
  // success. Locks do not prevent the free, so pointers from GlobalLock end with it.
  if (!b) return h;
  t.byAddress.erase(b->data);
  std::free(b->data);
  b->data = nullptr;
  b->size = 0;
  b->locks = 0;
  b->live = false;
  t.free.push_back(index);
  --t.live;
  return nullptr;
}

size_t GlobalSize(HGLOBAL h) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, h);
  // The size asked for, not the allocated one. Zero can mean an empty block or a bad handle.
  return b ? b->size : 0;
}

HGLOBAL GlobalHandle(const void* address) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  // Only a block's first address is found; a pointer into its middle gives null.
  auto it = t.byAddress.find(address);
  if (it == t.byAddress.end()) return nullptr;
  return MakeHandle(it->second, t.blocks[it->second].generation);
}

}  // extern "C"

namespace YDWin32 {
void SetGlobalAllocLimit(size_t bytes) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  t.limit = bytes;
}
size_t LiveGlobalBlocks() {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  return t.live;
}
int GlobalLockCount(HGLOBAL h) {
  Table& t = T();
  std::lock_guard<std::mutex> g(t.lock);
  Block* b = Find(t, h);
  // -1 marks a handle that names no live block, as 0 is the count of an unlocked one.
  return b ? b->locks : -1;
}
}  // namespace YDWin32
