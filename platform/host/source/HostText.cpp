// String buffers of the texts the host fills: blocks of the partition every
// TXString uses, so that a plug-in can free or grow what the host wrote.
#include "HostText.h"

#include "YDMM.h"

namespace YDFC::Memory {

YDMM::Partition* StringPartition() {
  static YDMM::Partition* partition = YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", true);
  return partition;
}

void* AllocateStringBlock(size_t bytes) {
  YDMM::Partition* partition = StringPartition();
  return partition ? partition->TXStringAllocate(bytes) : nullptr;
}

void FreeStringBlock(void* block) {
  if (!block) return;
  if (YDMM::Partition* partition = StringPartition()) partition->TXStringDeallocate(block);
}

}  // namespace YDFC::Memory
