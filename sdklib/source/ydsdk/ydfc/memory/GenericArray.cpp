// Storage of the generic array: the host's allocator while the module has a
// call-back block, the C heap otherwise.
#include <cstdlib>

#include "HostRoutines.h"
#include "TXGenericArray.h"

void* GenericArrayAllocate(char* originFlag, size_t bytes) {
  if (gHostCallBack) {
    *originFlag = 1;
    return JD_AllocateMemory(gHostCallBack, bytes);
  }
  *originFlag = 0;
  return std::malloc(bytes);
}

void GenericArrayFree(char originFlag, void* block) {
  if (originFlag != 1) {
    std::free(block);
    return;
  }
  // A host block can only go back through the host; without a call-back
  // block it stays allocated.
  if (gHostCallBack) JD_FreeMemory(gHostCallBack, block);
}
