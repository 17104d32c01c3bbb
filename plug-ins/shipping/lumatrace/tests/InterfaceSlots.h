// The slot of a virtual operation as the host counts them (destructor 0,
// AddRef 1, Release 2): a pointer to a virtual member holds one more than
// the operation's byte offset in the table, whose first two entries are
// the destructor's.
#pragma once

#include <cstddef>
#include <cstring>

template <class F>
int SlotOf(F member) {
  std::ptrdiff_t value = 0;
  std::memcpy(&value, &member, sizeof value);
  return int((value - 1) / std::ptrdiff_t(sizeof(void*))) - 1;
}
