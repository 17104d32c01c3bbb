// The slot of a virtual operation as the host counts them (destructor 0,
// AddRef 1, Release 2): a pointer to a virtual member holds one more than
// the operation's byte offset in the table, whose first two entries are
// the destructor's.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

template <class F>
int SlotOf(F member) {
  std::ptrdiff_t value = 0;
  std::memcpy(&value, &member, sizeof value);
  return int((value - 1) / std::ptrdiff_t(sizeof(void*))) - 1;
}

// Each row's operation (by SlotOf) in the slot it names.
inline void ExpectSlots(const std::vector<std::pair<int, int>>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].first, rows[i].second) << "row " << i;
}

// The same after AddRef (1) and Release (2) of the interface I.
template <class I>
void ExpectSlotOrder(std::vector<std::pair<int, int>> rows) {
  rows.insert(rows.begin(), {{SlotOf(&I::AddRef), 1}, {SlotOf(&I::Release), 2}});
  ExpectSlots(rows);
}
