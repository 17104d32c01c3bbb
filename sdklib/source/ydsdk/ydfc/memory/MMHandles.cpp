#include "ydfc/memory/MMHandles.h"

#include "ModuleLink.h"

namespace {
// The module's main partition once the module is linked; before that (code
// run outside a module) the partition of the same name.
YDMM::Partition* MainPartition() {
  if (gMainPartition) return gMainPartition;
  static YDMM::Partition* named = YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", true);
  return named;
}
}  // namespace

char** MMNewHandle(size_t bytes) {
  YDMM::Partition* partition = MainPartition();
  return partition ? partition->NewHandle(bytes) : nullptr;
}

void MMDisposeHandle(char** handle) {
  if (YDMM::Partition* partition = MainPartition()) partition->DisposeHandle(handle);
}

size_t MMGetHandleSize(char** handle, size_t& out) {
  YDMM::Partition* partition = MainPartition();
  out = partition ? partition->GetHandleSize(handle) : 0;
  return out;
}

bool MMSetHandleSize(char** handle, size_t bytes, YDMM::Partition::HandleMover mover) {
  YDMM::Partition* partition = MainPartition();
  return partition && partition->SetHandleSize(handle, bytes, std::move(mover));
}

void* MMNewBlock(size_t bytes) {
  YDMM::Partition* partition = MainPartition();
  return partition ? partition->Allocate(bytes) : nullptr;
}

void MMDisposeBlock(void* block) {
  if (!block) return;
  if (YDMM::Partition* partition = MainPartition()) partition->Deallocate(block);
}
