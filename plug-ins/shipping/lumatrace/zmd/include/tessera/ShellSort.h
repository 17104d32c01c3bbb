// The library's sort of records: a Shell sort with the gaps 1, 4, 13, 40 ...
// (h -> 3h + 1), starting at the first gap above count / 9. Items that
// compare equal keep no particular order.
#pragma once

#include <cstdint>

namespace Tessera {

template <typename T, typename Less>
void ShellSort(T* items, int64_t count, Less less) {
  int64_t gap = 1;
  while (gap <= count / 9) gap = 3 * gap + 1;
  for (; gap > 0; gap /= 3)
    for (int64_t i = gap; i < count; ++i) {
      T item = items[i];
      int64_t j = i;
      for (; j >= gap && less(item, items[j - gap]); j -= gap) items[j] = items[j - gap];
      items[j] = item;
    }
}

}  // namespace Tessera
