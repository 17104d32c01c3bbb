// The host memory manager: named partitions shared by the host and every
// plug-in (one shared library, so all modules see the same partitions).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#define YDMM_API __attribute__((visibility("default")))

namespace YDMM {

class YDMM_API Partition {
 public:
  // The partition of that identifier; created on first use when create is
  // true, null otherwise.
  static Partition* GetPartitionByIdentifier(const char* identifier, bool create);

  void* TXStringAllocate(size_t bytes);
  void TXStringDeallocate(void* block);

  // General blocks and relocatable handles.
  void* Allocate(size_t bytes);
  void Deallocate(void* block);

  // Relocatable handles: a handle is a master pointer to the block, and the
  // block may move when it is resized (the master pointer follows it). Both
  // the master pointer and the block are blocks of this partition. Moving
  // copies the kept bytes with the mover when one is given, called as
  // (new block, new size, old block, old size).
  using HandleMover = std::function<void(void* to, size_t toSize, const void* from, size_t fromSize)>;
  // Null when the block cannot be allocated.
  char** NewHandle(size_t bytes);
  // A handle this partition did not hand out is left alone.
  void DisposeHandle(char** handle);
  // 0 for a handle that is not this partition's.
  size_t GetHandleSize(char** handle) const;
  // False, with the handle unchanged, when the new block cannot be allocated
  // or the handle is not this partition's.
  bool SetHandleSize(char** handle, size_t bytes, HandleMover mover);

  const char* Identifier() const;
  // Accounting, for leak checks.
  size_t LiveBlocks() const;
  size_t TotalAllocations() const;

  // Block lists for leak checks. GetAllBlocks fills out with every block
  // allocated now (out is emptied first; its capacity is kept) and answers
  // their number. SubtractBlockArrays fills out with the blocks of now that
  // are not in before, in the order of now, and answers their number.
  size_t GetAllBlocks(std::vector<void*>& out) const;
  static size_t SubtractBlockArrays(const std::vector<void*>& now, const std::vector<void*>& before,
                                    std::vector<void*>& out);
  // While on, every allocation records its caller's stack, at most
  // stackTraceDepth frames.
  void EnableStackTraceInfo(bool on);
  bool StackTraceInfoEnabled() const;
  // The size asked for when the block was allocated; 0 for a block that is
  // not this partition's.
  size_t GetBlockSize(void* block) const;
  // The recorded stack as NUL-terminated UTF-8 text, one line per frame
  // ("0xADDRESS module+0xOFFSET symbol", innermost first; the memory
  // manager's own frames left out), cut at the buffer's end; empty when
  // nothing was recorded.
  void GetBlockStackTrace(void* block, char* buffer, size_t bufferSize) const;

  // Frames recorded per block while stack traces are on.
  uint64_t stackTraceDepth = 16;

  Partition(const Partition&) = delete;
  Partition& operator=(const Partition&) = delete;

 private:
  explicit Partition(const char* identifier);
  ~Partition();
  struct State;
  State* fState;
};

}  // namespace YDMM
