// A growable array of at most 32767 elements with the growth rules of the
// host's handle arrays: 0 exact, 1 the next multiple of 10 above the count,
// 2 the largest of 1.2 x capacity, count + 10 and the count, 3 the capacity
// squared (every mode capped at the limit). It starts with room for 10.
// Deleting with auto-shrink on drops the capacity to the next multiple of 10
// above the count only when the count falls into a lower block of ten;
// without it the capacity becomes the count. The elements live in the
// module's own memory: nothing hands this array to the host, so no host
// handle (and no copy call-back for the host's moves) is needed.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace Shelving {

template <class T>
class HandleArray {
 public:
  static constexpr int kLimit = 32767;
  explicit HandleArray(int growthMode = 2, bool autoShrink = false) : fGrowth(growthMode), fAutoShrink(autoShrink) {
    fElements.reserve(size_t(fCapacity));
  }
  // False, nothing appended, when the count would pass the limit.
  bool Append(const T& element) {
    const int count = Count() + 1;
    if (count > kLimit) return false;
    if (count > fCapacity) fCapacity = Grown(count);
    fElements.push_back(element);
    return true;
  }
  // Nothing happens (false) unless index and index + count lie within the
  // count.
  bool Delete(int index, int count = 1) {
    if (index < 0 || count <= 0 || index + count > Count()) return false;
    const int old = Count();
    fElements.erase(fElements.begin() + index, fElements.begin() + index + count);
    if (!fAutoShrink)
      fCapacity = Count();
    else if (Count() / 10 < old / 10)
      fCapacity = (Count() / 10 + 1) * 10;
    return true;
  }
  // Every element deleted.
  void Clear() { Delete(0, Count()); }
  int Count() const { return int(fElements.size()); }
  int Capacity() const { return fCapacity; }
  const T& At(int i) const { return fElements[size_t(i)]; }
  typename std::vector<T>::const_iterator begin() const { return fElements.begin(); }
  typename std::vector<T>::const_iterator end() const { return fElements.end(); }

 protected:
  std::vector<T> fElements;

 private:
  int Grown(int count) const {
    int capacity = count;
    switch (fGrowth) {
      case 1: capacity = (count / 10 + 1) * 10; break;
      case 2: capacity = std::max({int(std::ceil(1.2 * fCapacity)), Count() + 10, count}); break;
      case 3: capacity = int(std::min<double>(double(fCapacity) * fCapacity, kLimit)); break;
      default: break;
    }
    return std::min(std::max(capacity, count), kLimit);
  }
  int fCapacity = 10;
  int fGrowth;
  bool fAutoShrink;
};

}  // namespace Shelving
