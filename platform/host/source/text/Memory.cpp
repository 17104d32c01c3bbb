// The host side of memory: relocatable handles and plain blocks from the host
// memory partition, and the byte size of a handle.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "ISDK.h"
#include "YDMM.h"
#include "ydhost/CachedStates.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines;

// A handle is the address of its master pointer, which points at the block.
struct HandleRecord {
  void* block = nullptr;  // the master pointer
  size_t size = 0;
  bool locked = false;
};

YDMM::Partition* Partition() {
  static YDMM::Partition* partition = YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", true);
  return partition;
}

// What the modules have not given back goes with the host.
struct MemoryState {
  // Looked up on every handle routine; only the count and a walk that
  // frees them all need the whole set.
  std::unordered_map<JDHandle, std::unique_ptr<HandleRecord>> handles;
  std::set<void*> blocks;

  ~MemoryState() {
    for (auto& [h, record] : handles) Partition()->Deallocate(record->block);
    for (void* b : blocks) Partition()->Deallocate(b);
  }
};
MemoryState& Memory() {
  // Every handle routine and every size asked of a handle comes here.
  thread_local CachedState<MemoryState> state("text.memory");
  return state.Part(*Host::Current());
}

JDHandle HandleOf(HandleRecord* record) { return reinterpret_cast<JDHandle>(&record->block); }

HandleRecord* Find(const void* handle) {
  auto& handles = Memory().handles;
  auto it = handles.find(reinterpret_cast<JDHandle>(const_cast<void*>(handle)));
  return it == handles.end() ? nullptr : it->second.get();
}

HandleRecord* Checked(JDHandle h, const char* what) {
  HandleRecord* record = Find(h);
  if (!record && Host::Current()) Host::Current()->Violation(std::string(what) + " of a handle the host did not hand out");
  return record;
}

JDHandle NewHandle(size_t bytes) {
  auto record = std::make_unique<HandleRecord>();
  record->block = Partition()->Allocate(bytes);
  if (!record->block) return nullptr;
  record->size = bytes;
  JDHandle h = HandleOf(record.get());
  Memory().handles[h] = std::move(record);
  return h;
}

void DisposeHandle(JDHandle h) {
  if (!h) return;
  auto& handles = Memory().handles;
  auto it = handles.find(h);
  if (it == handles.end()) {
    Checked(h, "DisposeHandle");
    return;
  }
  Partition()->Deallocate(it->second->block);
  handles.erase(it);
}

void GetHandleSize(JDHandle h, size_t* bytes) {
  HandleRecord* record = Checked(h, "GetHandleSize");
  if (bytes) *bytes = record ? record->size : 0;
}

// An unlocked block moves on every resize, as a relocatable block may; a
// locked one stays and can only shrink.
bool SetHandleSize(JDHandle h, size_t bytes) {
  HandleRecord* record = Checked(h, "SetHandleSize");
  if (!record) return false;
  if (record->locked) {
    if (bytes > record->size) return false;
    record->size = bytes;
    return true;
  }
  void* block = Partition()->Allocate(bytes);
  if (!block) return false;
  std::memcpy(block, record->block, std::min(bytes, record->size));
  Partition()->Deallocate(record->block);
  record->block = block;
  record->size = bytes;
  return true;
}

void LockHandle(JDHandle h, bool lock) {
  if (HandleRecord* record = Checked(h, lock ? "LockHandle" : "UnlockHandle")) record->locked = lock;
}

void* AllocateMemory(size_t bytes) {
  void* block = Partition()->Allocate(bytes);
  if (block) Memory().blocks.insert(block);
  return block;
}

void FreeMemory(void* block) {
  if (!block) return;
  if (!Memory().blocks.erase(block)) {
    if (Host::Current()) Host::Current()->Violation("FreeMemory of a block the host did not hand out");
    return;
  }
  Partition()->Deallocate(block);
}

void InstallMemory(Host& host) {
  auto& r = host.Routines();
  r.Set<Info::NewHandle>(&NewHandle);
  r.Set<Info::DisposeHandle>(&DisposeHandle);
  r.Set<Info::GetHandleSize>(&GetHandleSize);
  r.Set<Info::SetHandleSize>(&SetHandleSize);
  r.Set<Info::Routine382>(&LockHandle);
  r.Set<Info::AllocateMemory>(&AllocateMemory);
  r.Set<Info::FreeMemory>(&FreeMemory);
  host.SDK().On<YDFC::SDKOps::FreeResourceHandle>([](JDHandle h) { DisposeHandle(h); });
  host.SDK().On<YDFC::SDKOps::GetObjectMemorySize>([&host](const void* handle, size_t& bytes) {
    if (HandleRecord* record = Find(handle))
      bytes = record->size;
    else if (ObjectBytes(host, handle, bytes))
      ;
    else
      host.Unimplemented("ISDK::GetObjectMemorySize of anything but a memory handle");
  });
}

HostPart partMemory("memory", &InstallMemory);

}  // namespace

size_t LiveMemoryHandles() { return Memory().handles.size(); }
size_t LiveMemoryBlocks() { return Memory().blocks.size(); }
bool IsMemoryHandle(const void* handle) { return Find(handle) != nullptr; }
bool IsMemoryHandleLocked(const void* handle) {
  const HandleRecord* record = Find(handle);
  return record && record->locked;
}

JDHandle NewMemoryHandle(const void* bytes, size_t size) {
  JDHandle h = NewHandle(size);
  if (h && size) std::memcpy(*h, bytes, size);
  return h;
}

void* NewMemoryBlock(const void* bytes, size_t size) {
  void* block = AllocateMemory(size ? size : 1);
  if (block && size) std::memcpy(block, bytes, size);
  return block;
}

void FreeMemoryBlock(void* block) { FreeMemory(block); }

}  // namespace ydhost
