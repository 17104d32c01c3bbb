// The wide interface's plain memory blocks: the same allocator, and the same
// accounting, as the numbered routines 503 and 504.
#include "ISDK.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines;

void InstallMemoryBlocks(Host& host) {
  host.SDK().On<YDFC::SDKOps::AllocateMemory>([&host](size_t bytes) -> void* {
    auto allocate = host.Routines().Get<Info::AllocateMemory>();
    return allocate ? allocate(bytes) : nullptr;
  });
  host.SDK().On<YDFC::SDKOps::FreeMemory>([&host](void* block) {
    if (auto free = host.Routines().Get<Info::FreeMemory>()) free(block);
  });
}

HostPart partMemoryBlocks("memory-blocks", &InstallMemoryBlocks);

}  // namespace
}  // namespace ydhost
