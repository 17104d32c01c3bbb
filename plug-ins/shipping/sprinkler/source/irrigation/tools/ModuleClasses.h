// Making the module's classes for the host's create action.
#pragma once

#include <new>

struct CallBackBlock;

namespace Irrigation::Tools {

// A new instance made with the call-back block, or null when the memory
// could not be had or the constructor threw (out of memory inside it, say):
// the host is answered a failure either way, and no exception leaves the
// module's entry.
template <class T>
T* NewOrNull(CallBackBlock* block) {
  try {
    return new (std::nothrow) T(block);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace Irrigation::Tools
