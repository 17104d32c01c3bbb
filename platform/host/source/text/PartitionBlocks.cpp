// The session command partition-block: blocks of the main memory partition
// allocated and freed by name, so that a session can leave a block behind
// for the leak checker to find.
#include <map>

#include "YDMM.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct Blocks {
  std::map<std::string, void*> named;
};

__attribute__((noinline)) void* AllocateSessionBlock(YDMM::Partition& partition, size_t bytes) {
  return partition.Allocate(bytes);
}

int CmdPartitionBlock(Session& s, const std::vector<std::string>& args) {
  YDMM::Partition* partition = YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", true);
  Blocks& blocks = PartStateOf<Blocks>(s.host, "text.partition blocks");
  int32_t bytes = 0;
  if (args.size() == 3 && args[0] == "allocate" && ParseInteger(args[2], bytes) && bytes > 0) {
    if (blocks.named.count(args[1])) {
      s.Fail("block " + args[1] + " exists");
      return 1;
    }
    blocks.named[args[1]] = AllocateSessionBlock(*partition, size_t(bytes));
    return 0;
  }
  if (args.size() == 2 && args[0] == "free") {
    auto it = blocks.named.find(args[1]);
    if (it == blocks.named.end()) {
      s.Fail("no block " + args[1]);
      return 1;
    }
    partition->Deallocate(it->second);
    blocks.named.erase(it);
    return 0;
  }
  s.Fail("usage: partition-block allocate <name> <bytes> | partition-block free <name>");
  return 1;
}
SessionCommand partitionBlockCmd("partition-block",
                                 "partition-block allocate <name> <bytes> | free <name>  blocks of the main partition",
                                 &CmdPartitionBlock);

}  // namespace
}  // namespace ydhost
