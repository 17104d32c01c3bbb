// The host memory manager: named partitions shared by the host and every
// plug-in (one shared library, so all modules see the same partitions).
#pragma once

#include <cstddef>
#include <cstdint>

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

  const char* Identifier() const;
  // Accounting, for leak checks.
  size_t LiveBlocks() const;
  size_t TotalAllocations() const;

  Partition(const Partition&) = delete;
  Partition& operator=(const Partition&) = delete;

 private:
  explicit Partition(const char* identifier);
  ~Partition();
  struct State;
  State* fState;
};

}  // namespace YDMM
