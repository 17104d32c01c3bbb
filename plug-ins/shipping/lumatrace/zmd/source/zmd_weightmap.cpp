// Joint weight maps and their index range lists.
#include "tessera/WeightMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/Threads.h"

namespace Tessera {

namespace {

// Limits the value to what 16 bits can hold before the cast, since converting a double outside
// that range to uint16_t is undefined. A weight of 1.5 becomes 65535 and a negative one 0.
uint16_t Clamp16(double v) { return uint16_t(std::clamp(v, 0.0, 65535.0)); }
// Whole-array setters truncate, the single-point setter rounds.
uint16_t FromFloat(float w) { return Clamp16(std::trunc(double(w) * 65535)); }
uint16_t FromDouble(double w) { return Clamp16(std::trunc(w * 65535)); }
uint16_t FromRaw(uint16_t w) { return w; }
// Adding one half before floor rounds to the nearest step. A weight of 0.5 is 32767.5 steps, which
// gives 32768 here and 32767 in the truncating setters.
uint16_t Rounded(double w) { return Clamp16(std::floor(w * 65535 + 0.5)); }

// Holds the read lock for the lifetime of a local variable, so every early return releases it.
// WriteGuard does the same for the write lock.
struct ReadGuard {
  explicit ReadGuard(int32_t* w) : word(w) { RWSpinLock::LockRead(word); }
  ~ReadGuard() { RWSpinLock::UnlockRead(word); }
  int32_t* word;
};
struct WriteGuard {
  explicit WriteGuard(int32_t* w) : word(w) { RWSpinLock::LockWrite(word); }
  ~WriteGuard() { RWSpinLock::UnlockWrite(word); }
  int32_t* word;
};

}  // namespace

// ---- index range list ----

int32_t IndexRangeList::Search(int32_t index, bool* found) const {
  // Finds the first range whose last index is not below index, by halving. The result is also the
  // place to insert when nothing is found. With ranges 2-4 and 8-9, index 6 gives position 1 and
  // found false, and index 10 gives position 2, one past the end.
  int32_t lo = 0, hi = count_;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (items_[mid].last < index)
      lo = mid + 1;
    else
      hi = mid;
  }
  *found = lo < count_ && items_[lo].first <= index && index <= items_[lo].last;
  return lo;
}

// Tries the range of the previous hit before searching, which makes runs of nearby lookups cheap.
// The cursor is only a hint: it is checked against the count and the range on every use, so an
// outdated value costs a search but never a wrong answer.
bool IndexRangeList::Find(int32_t index, Entry* entry) {
  const int32_t c = cursor_.load(std::memory_order_relaxed);
  if (c >= 0 && c < count_ && items_[c].first <= index && index <= items_[c].last) {
    if (entry) *entry = items_[c];
    return true;
  }
  bool found = false;
  const int32_t at = Search(index, &found);
  // Readers that share the read lock can store here at the same time, so the cursor is atomic.
  // Relaxed order is enough because no other data depends on it.
  cursor_.store(at >= count_ ? 0 : at, std::memory_order_relaxed);
  if (found && entry) *entry = items_[at];
  return found;
}

// Gives the position of an index in the packed weight block. With ranges 2-4 at offset 0 and 8-9
// at offset 3, index 9 is at 3 + 9 - 8 = 4. Returns -1 for an index in no range, and for a range
// whose offset RecomputeOffsets has not filled yet.
int32_t IndexRangeList::FindOffset(int32_t index) {
  Entry e{};
  if (!Find(index, &e) || e.offset < 0) return -1;
  return e.offset + index - e.first;
}

// Sets the capacity to exactly n, so it shrinks as well as grows, and n = 0 leaves no block. It
// refuses to go below the entries in use. If the allocation fails, the old block and its entries
// stay valid.
bool IndexRangeList::Reserve(int32_t n) {
  if (n < count_) return false;
  if (n == capacity_) return true;
  Entry* block = nullptr;
  if (n > 0) {
    block = static_cast<Entry*>(AllocMem(int64_t(n) * int64_t(sizeof(Entry))));
    if (!block) {
      // Add returns false both for an index already present and for lack of memory. This flag lets
      // RebuildFrom tell the two apart.
      failed_ = true;
      return false;
    }
    if (count_ > 0) std::memcpy(block, items_, size_t(count_) * sizeof(Entry));
  }
  if (items_) FreeMem(items_);
  items_ = block;
  capacity_ = n;
  return true;
}

bool IndexRangeList::SetCount(int32_t n) {
  if (n < 0 || (n > capacity_ && !Reserve(n))) return false;
  for (int32_t i = count_; i < n; ++i) items_[i] = Entry{0, 0, -1};
  count_ = n;
  return true;
}

// Opens a gap at position at, doubling the capacity from 4 upwards when full. The new range has
// offset -1 until RecomputeOffsets runs. The total is left to the caller, since a split adds a
// range but no index.
bool IndexRangeList::Insert(int32_t at, int32_t first, int32_t last) {
  if (count_ == capacity_ && !Reserve(capacity_ == 0 ? 4 : capacity_ * 2)) return false;
  std::memmove(items_ + at + 1, items_ + at, size_t(count_ - at) * sizeof(Entry));
  items_[at] = Entry{first, last, -1};
  ++count_;
  return true;
}

void IndexRangeList::Erase(int32_t at) {
  std::memmove(items_ + at, items_ + at + 1, size_t(count_ - at - 1) * sizeof(Entry));
  --count_;
  // Gives memory back once at most half is used: with capacity 16, dropping to 8 entries shrinks
  // the block to 8. The maximum with count_ keeps Reserve from refusing, and blocks of 4 or fewer
  // are left alone.
  if (capacity_ > 4 && capacity_ >= 2 * count_) Reserve(std::max(capacity_ / 2, count_));
  if (cursor_.load(std::memory_order_relaxed) >= count_) cursor_.store(0, std::memory_order_relaxed);
}

// Keeps ranges sorted and never touching by extending a neighbour where possible. Adding 5 to 2-4
// and 6-8 first makes 2-5, then joins both to 2-8 and erases the second. Offsets are not updated,
// so a caller must run RecomputeOffsets after its last Add.
bool IndexRangeList::Add(int32_t index) {
  bool found = false;
  const int32_t b = Search(index, &found);
  if (found) return false;
  if (b > 0 && items_[b - 1].last + 1 == index) {
    items_[b - 1].last = index;
    if (b < count_ && items_[b].first == index + 1) {
      items_[b - 1].last = items_[b].last;
      Erase(b);
    }
  } else if (b < count_ && items_[b].first == index + 1) {
    items_[b].first = index;
  } else if (!Insert(b, index, index)) {
    return false;
  }
  ++total_;
  return true;
}

// Drops an index by erasing, shortening or splitting its range. Removing 5 from 2-8 leaves 2-4 and
// 6-8. As with Add, the offsets are stale afterwards.
bool IndexRangeList::Remove(int32_t index) {
  bool found = false;
  const int32_t at = Search(index, &found);
  if (!found) return false;
  Entry& r = items_[at];
  if (r.first == r.last) {
    Erase(at);
  } else if (index == r.first) {
    ++r.first;
  } else if (index == r.last) {
    --r.last;
  } else {
    // The end is saved first because Insert may move the block and leave r dangling, which is also
    // why the next write goes through items_[at]. The upper half is inserted before the lower one
    // is cut, so a failed Insert leaves the range whole.
    const int32_t last = r.last;
    if (!Insert(at + 1, index + 1, last)) return false;
    items_[at].last = index - 1;
  }
  --total_;
  return true;
}

// Each offset is the number of indexes in the ranges before it: ranges of 3, 2 and 4 indexes get
// 0, 3 and 5. This holds only while the weights are packed in ascending index order.
void IndexRangeList::RecomputeOffsets() {
  int32_t offset = 0;
  for (int32_t i = 0; i < count_; ++i) {
    items_[i].offset = offset;
    offset += items_[i].last - items_[i].first + 1;
  }
}

bool IndexRangeList::CopyTo(IndexRangeList* d) const {
  // Copying onto itself succeeds without touching anything. Going on would clear the very list
  // that is being copied.
  if (!d || d == this) return d != nullptr;
  d->Clear();
  if (!d->Reserve(count_)) return false;
  if (count_ > 0) std::memcpy(d->items_, items_, size_t(count_) * sizeof(Entry));
  d->count_ = count_;
  d->total_ = total_;
  d->cursor_.store(cursor_.load(std::memory_order_relaxed), std::memory_order_relaxed);
  return true;
}

void IndexRangeList::Clear() {
  if (items_) FreeMem(items_);
  capacity_ = count_ = total_ = 0;
  cursor_.store(0, std::memory_order_relaxed);
}

bool IndexRangeList::Write(HyperFile* hf) const {
  if (!hf->WriteInt32(total_) || !hf->WriteInt32(cursor_.load(std::memory_order_relaxed)) || !hf->WriteInt32(count_))
    return false;
  // An entry is three int32_t values, so the whole block is written as one array of count times 3.
  return count_ == 0 || hf->WriteArray(items_, kArrayInt32, sizeof(int32_t), count_ * 3);
}

// Starts from an empty list and sets count_ only after every check passed, so the list counts no
// entries after a failure.
bool IndexRangeList::Read(HyperFile* hf) {
  Clear();
  int32_t total = 0, cursor = 0, count = 0;
  if (!hf->ReadInt32(&total) || !hf->ReadInt32(&cursor) || !hf->ReadInt32(&count) || count < 0) return false;
  if (count == 0) return total == 0;
  // An entry takes 12 bytes, so a count that cannot fit in the rest of the file is refused before
  // memory is allocated for it.
  if (int64_t(count) * 12 > hf->GetRemaining() || !Reserve(count)) return false;
  if (hf->IsVersionBefore11600()) {
    // Old files: 16-byte entries whose first three numbers are the range.
    void* block = nullptr;
    int64_t size = 0;
    if (!hf->ReadMemory(&block, &size)) return false;
    const bool fits = size == int64_t(count) * 16;
    if (fits)
      for (int32_t i = 0; i < count; ++i) std::memcpy(&items_[i], static_cast<uint8_t*>(block) + 16 * i, 12);
    if (block) FreeMem(block);
    if (!fits) return false;
  } else if (!hf->ReadArray(items_, kArrayInt32, sizeof(int32_t), count * 3)) {
    return false;
  }
  // The offsets index the weight block: the ranges must ascend without
  // touching and the offsets and total must be their running sums.
  int64_t sum = 0, previousLast = -2;
  for (int32_t i = 0; i < count; ++i) {
    const Entry& e = items_[i];
    // Starting previousLast at -2 lets a first range begin at 0. After a range 2-4, the next one
    // may start at 6, but 5 is refused because it would touch. The sums use 64 bits so that large
    // indexes cannot overflow.
    if (e.first < 0 || e.last < e.first || int64_t(e.first) <= previousLast + 1 || e.offset != sum) return false;
    previousLast = e.last;
    sum += int64_t(e.last) - e.first + 1;
  }
  if (sum != total) return false;
  count_ = count;
  total_ = total;
  // A stored cursor outside the list is replaced by 0 and is no reason to reject the data.
  cursor_.store(cursor >= 0 && cursor < count ? cursor : 0, std::memory_order_relaxed);
  return true;
}

// ---- weight map ----

void WeightMap::FreeSparse() {
  if (weights_) FreeMem(weights_);
  ranges_.Clear();
  present_.Free();
}

// Also drops the dense block and the open count, so a map that was open is closed without applying
// its edits. The caller must hold the write lock.
void WeightMap::Free() {
  FreeSparse();
  if (dense_) FreeMem(dense_);
  denseCount_ = denseFlags_ = denseStart_ = openCount_ = 0;
}

void WeightMap::Clear() {
  WriteGuard g(&lock_);
  Free();
}

// These four give callers the same lock word that the guards use, so a hold taken here excludes
// the guarded methods in the same way.
void WeightMap::LockRead() const { RWSpinLock::LockRead(&lock_); }
void WeightMap::UnlockRead() const { RWSpinLock::UnlockRead(&lock_); }
void WeightMap::LockWrite() const { RWSpinLock::LockWrite(&lock_); }
void WeightMap::UnlockWrite() const { RWSpinLock::UnlockWrite(&lock_); }

// Answers from the sparse map only. Edits made while the map is open show up here after the
// closing apply, not before. An index without a weight gives 0.
double WeightMap::GetWeight(int32_t index) const {
  ReadGuard g(&lock_);
  if (!present_.IsSet(index) || !weights_) return 0;
  // The cast is needed because FindOffset moves the cursor, which does not change what the list
  // contains.
  const int32_t at = const_cast<IndexRangeList&>(ranges_).FindOffset(index);
  return at < 0 || at >= ranges_.GetTotal() ? 0 : weights_[at] / 65535.0;
}

// Treats n as a position among the weighted indexes in ascending order. With ranges 2-4 and 8-9, n
// = 3 uses up the three indexes of the first range and lands on 8. The block has the same order,
// so the weight is simply weights_[n]. An n out of range gives index -1 and weight 0.
void WeightMap::GetNthWeight(int32_t n, int32_t* index, double* weight) const {
  ReadGuard g(&lock_);
  *index = -1;
  *weight = 0;
  if (n < 0 || n >= ranges_.GetTotal() || !weights_) return;
  int32_t left = n;
  for (int32_t r = 0; r < ranges_.GetCount(); ++r) {
    const IndexRangeList::Entry* e = ranges_.GetEntry(r);
    const int32_t size = e->last - e->first + 1;
    if (left < size) {
      *index = e->first + left;
      *weight = weights_[n] / 65535.0;
      return;
    }
    left -= size;
  }
}

// The sparse weights of indexes below count (zero elsewhere).
void WeightMap::ReadSparse(uint16_t* out, int32_t count) const {
  std::memset(out, 0, size_t(std::max(count, 0)) * sizeof(uint16_t));
  if (!weights_) return;
  for (int32_t r = 0; r < ranges_.GetCount(); ++r) {
    const IndexRangeList::Entry* e = ranges_.GetEntry(r);
    // The counter has 64 bits because a range may end at the largest int32_t, where a 32-bit
    // counter would overflow before the loop could stop.
    for (int64_t i = e->first; i <= e->last && i < count; ++i) out[i] = weights_[e->offset + (i - e->first)];
  }
}

// Empties the sparse form and builds it again from dense values (index j
// for entry j). A failure leaves the map empty.
bool WeightMap::RebuildFrom(const uint16_t* values, int32_t count) {
  // Frees the packed weights first, so values must not point into them. The first pass marks and
  // counts the nonzero entries, and the count gives the exact block size.
  FreeSparse();
  int32_t weighted = 0;
  for (int32_t i = count - 1; i >= 0; --i)
    if (values[i]) {
      if (!present_.Set(i)) {
        FreeSparse();
        return false;
      }
      ++weighted;
    }
  // All zeros is a valid result: the map is simply empty and has no weight block.
  if (weighted == 0) return true;
  weights_ = static_cast<uint16_t*>(AllocMem(int64_t(weighted) * 2));
  if (!weights_) {
    FreeSparse();
    return false;
  }
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i)
    if (values[i]) {
      if (!ranges_.Add(i) && ranges_.IsAllocationFailed()) {
        FreeSparse();
        return false;
      }
      // Indexes are visited in ascending order in both the ranges and this block, and that is what
      // makes the offsets computed below point at the right weights.
      weights_[n++] = values[i];
    }
  ranges_.RecomputeOffsets();
  return true;
}

// Writes to the dense block if the map is open, unless sparseOnly asks to go past it. In the
// sparse map, replacing one nonzero weight by another is done in place. A weight that appears or
// disappears shifts the packed block, so the map is expanded, changed and rebuilt.
bool WeightMap::SetWeight(int32_t index, double w, bool sparseOnly) {
  WriteGuard g(&lock_);
  if (index < 0) return false;
  const uint16_t v = Rounded(w);
  if (!sparseOnly && dense_) {
    if (index >= denseCount_) return false;
    if (dense_[index] != v) {
      dense_[index] = v;
      // Bit 1 marks the dense block as changed. Without it CloseLocked would throw the edit away.
      denseFlags_ |= 1;
    }
    return true;
  }
  const bool weighted = present_.IsSet(index);
  if (!weights_) {
    if (v == 0) return true;
    weights_ = static_cast<uint16_t*>(AllocMem(2));
    if (!weights_ || !present_.Set(index) || !ranges_.Add(index)) {
      FreeSparse();
      return false;
    }
    weights_[0] = v;
    ranges_.RecomputeOffsets();
    return true;
  }
  if (weighted && v != 0) {
    const int32_t at = ranges_.FindOffset(index);
    if (at < 0) return false;
    weights_[at] = v;
    return true;
  }
  if (!weighted && v == 0) return true;
  // The only weighted index cannot be removed by rebuilding an empty block.
  if (weighted && ranges_.GetTotal() == 1) return false;
  // The copy has to reach both the last weighted index and the new one. With weights up to 9,
  // setting index 20 needs 21 entries.
  const int32_t limit = std::max(ranges_.GetLimit(), index + 1);
  uint16_t* copy = static_cast<uint16_t*>(AllocMem(int64_t(limit) * 2));
  if (!copy) return false;
  ReadSparse(copy, limit);
  copy[index] = v;
  const bool ok = RebuildFrom(copy, limit);
  FreeMem(copy);
  return ok;
}

template <typename T>
bool WeightMap::SetAll(const T* values, int32_t count, uint16_t (*convert)(T)) {
  // An open map takes the values into its dense block, and only when the count matches exactly.
  // Otherwise they are converted with the given rule and replace the whole sparse map, so indexes
  // from count onward lose their weight.
  WriteGuard g(&lock_);
  if (count < 0 || (count > 0 && !values)) return false;
  if (dense_) {
    if (count != denseCount_) return false;
    for (int32_t i = 0; i < count; ++i) dense_[i] = convert(values[i]);
    denseFlags_ |= 1;
    return true;
  }
  // At least 2 bytes are requested, so a count of 0 still gets a block and goes on to empty the
  // map.
  uint16_t* converted = static_cast<uint16_t*>(AllocMem(std::max<int64_t>(int64_t(count) * 2, 2)));
  if (!converted) {
    FreeSparse();
    return false;
  }
  for (int32_t i = 0; i < count; ++i) converted[i] = convert(values[i]);
  const bool ok = RebuildFrom(converted, count);
  FreeMem(converted);
  return ok;
}

bool WeightMap::SetWeights(const float* values, int32_t count) { return SetAll(values, count, FromFloat); }
bool WeightMap::SetWeights(const double* values, int32_t count) { return SetAll(values, count, FromDouble); }
bool WeightMap::SetWeights(const uint16_t* values, int32_t count) { return SetAll(values, count, FromRaw); }

template <typename T>
void WeightMap::GetAll(T* out, int32_t count, bool raw) const {
  // Clears the output first, so indexes without a weight and entries beyond the stored data read
  // as 0. An open map answers from its dense block, including edits not yet applied. Raw output
  // keeps the 0 to 65535 steps, other output is divided down to 0 to 1.
  ReadGuard g(&lock_);
  if (count <= 0 || !out) return;
  for (int32_t i = 0; i < count; ++i) out[i] = T(0);
  auto put = [&](int32_t i, uint16_t v) { out[i] = raw ? T(v) : T(v / 65535.0); };
  if (dense_) {
    if (raw && denseCount_ < count) return;
    for (int32_t i = 0; i < std::min(count, denseCount_); ++i) put(i, dense_[i]);
    return;
  }
  if (!weights_) return;
  for (int32_t r = 0; r < ranges_.GetCount(); ++r) {
    const IndexRangeList::Entry* e = ranges_.GetEntry(r);
    for (int64_t i = e->first; i <= e->last && i < count; ++i) put(int32_t(i), weights_[e->offset + (i - e->first)]);
  }
}

void WeightMap::GetWeights(float* out, int32_t count) const { GetAll(out, count, false); }
void WeightMap::GetWeights(double* out, int32_t count) const { GetAll(out, count, false); }
void WeightMap::GetWeights(uint16_t* out, int32_t count) const { GetAll(out, count, true); }

// Expands the sparse map into a dense block for editing. Opens nest: while the map is open, a
// further call only raises the count and its size argument has no effect. The caller must hold the
// write lock, which is why ShiftAndResize can use it inside its own guard.
bool WeightMap::OpenLocked(int32_t count, bool fullRange) {
  if (openCount_ > 0) {
    // Bit 2 marks a block that starts at the first weighted index. An ordinary open expects entry
    // 0 to be index 0, so it is refused.
    if (!fullRange && (denseFlags_ & 2)) return false;
    ++openCount_;
    return true;
  }
  if (fullRange) {
    denseFlags_ = 2;
    denseStart_ = 0;
    denseCount_ = 0;
    if (ranges_.GetCount() > 0) {
      const int32_t first = ranges_.GetEntry(0)->first, last = ranges_.GetLimit() - 1;
      // The block spans from the first to the last weighted index, gaps included. Ranges 2-4 and
      // 8-9 give 8 entries starting at index 2, so index 8 is in entry 6. A map without ranges
      // opens with no block at all.
      const int32_t n = last - first + 1;
      dense_ = static_cast<uint16_t*>(AllocMemClear(int64_t(n) * 2));
      if (!dense_) {
        denseFlags_ = 0;
        return false;
      }
      for (int32_t i = first; i <= last; ++i)
        if (present_.IsSet(i) && weights_) {
          const int32_t at = ranges_.FindOffset(i);
          if (at >= 0) dense_[i - first] = weights_[at];
        }
      denseCount_ = n;
      denseStart_ = first;
    }
    openCount_ = 1;
    return true;
  }
  // Nothing is opened for an empty size, and the matching Close finds an open count of 0 and
  // succeeds as well.
  if (count <= 0) return true;
  dense_ = static_cast<uint16_t*>(AllocMem(int64_t(count) * 2));
  if (!dense_) return false;
  ReadSparse(dense_, count);
  denseCount_ = count;
  denseFlags_ = 0;
  denseStart_ = 0;
  openCount_ = 1;
  return true;
}

bool WeightMap::Open(int32_t count, bool fullRange) {
  WriteGuard g(&lock_);
  return OpenLocked(count, fullRange);
}

// Only the last of several nested closes does the work, so apply is ignored in the inner ones. The
// sparse map is rebuilt only if apply is set and the block was marked changed. The dense block is
// released either way.
bool WeightMap::CloseLocked(bool apply) {
  if (openCount_ == 0) return true;
  if (--openCount_ > 0) return true;
  bool ok = true;
  if (apply && dense_ && (denseFlags_ & 1)) ok = RebuildFrom(dense_, denseCount_);
  if (dense_) FreeMem(dense_);
  denseCount_ = denseFlags_ = denseStart_ = 0;
  return ok;
}

bool WeightMap::Close(bool apply) {
  WriteGuard g(&lock_);
  return CloseLocked(apply);
}

// Moves every weight by shift and cuts or extends the map to newCount. A newCount of -1 keeps the
// end aligned with the shifted data: 5 entries moved by 2 give 7. Entries with no source become 0,
// and weights shifted outside the new size are lost.
bool WeightMap::ShiftAndResize(int32_t shift, int32_t newCount) {
  const int32_t n = ranges_.GetLimit();
  if (newCount == -1) newCount = n + shift;
  if (newCount == n && shift == 0) return true;
  if (newCount <= 0) {
    Clear();
    return true;
  }
  uint16_t* old = nullptr;
  {
    WriteGuard g(&lock_);
    if (!OpenLocked(newCount, false)) return false;
    // Marked as changed up front, so the final Close rebuilds the sparse map from the shifted
    // values.
    denseFlags_ |= 1;
    old = static_cast<uint16_t*>(AllocMem(std::max<int64_t>(int64_t(n) * 2, 2)));
    if (!old) {
      CloseLocked(true);
      return false;
    }
    // The old values are taken into a separate block because the dense one is overwritten in
    // place, and because it may be shorter than the old data.
    ReadSparse(old, n);
    // Another holder may keep the map open at its own size.
    for (int32_t i = 0; i < std::min(newCount, denseCount_); ++i) {
      // Entry i takes the old entry i - shift: with shift 2, entry 5 comes from 3 and entry 1 has
      // no source. The 64-bit difference cannot overflow.
      const int64_t from = int64_t(i) - shift;
      dense_[i] = from >= 0 && from < n ? old[from] : 0;
    }
  }
  FreeMem(old);
  // The guard above has ended by now, since Close takes the write lock itself.
  return Close(true);
}

// Copies the sparse map only. The destination loses its old content and any open state, and a
// failure leaves it empty. Copying onto itself is refused before any locking, as it would request
// the read and the write lock on the same word.
bool WeightMap::CopyTo(WeightMap* d) const {
  if (!d || d == this) return false;
  ReadGuard r(&lock_);
  WriteGuard w(&d->lock_);
  d->Free();
  if (!ranges_.CopyTo(&d->ranges_) || !present_.CopyTo(&d->present_)) {
    d->Free();
    return false;
  }
  if (weights_ && ranges_.GetTotal() > 0) {
    d->weights_ = static_cast<uint16_t*>(AllocMem(int64_t(ranges_.GetTotal()) * 2));
    if (!d->weights_) {
      d->Free();
      return false;
    }
    std::memcpy(d->weights_, weights_, size_t(ranges_.GetTotal()) * 2);
  }
  return true;
}

// The weight block is written only if there is one. Read decides from the total of the ranges
// whether to expect it.
bool WeightMap::Write(HyperFile* hf) const {
  ReadGuard g(&lock_);
  if (!ranges_.Write(hf) || !present_.Write(hf)) return false;
  return !weights_ || hf->WriteInt16Values(weights_, ranges_.GetTotal());
}

bool WeightMap::Read(HyperFile* hf) {
  WriteGuard g(&lock_);
  Free();
  if (!ranges_.Read(hf) || !present_.Read(hf)) {
    Free();
    return false;
  }
  const int32_t total = ranges_.GetTotal();
  if (total == 0) return true;
  if (hf->IsVersionBefore11600()) {
    int16_t* values = nullptr;
    int32_t n = 0;
    // The values are stored as signed 16-bit numbers with the same bits, so a full weight of 65535
    // is read as -1 and the cast brings it back.
    const bool ok = hf->ReadLegacyInt16Block(&values, &n);
    weights_ = reinterpret_cast<uint16_t*>(values);
    if (!ok || n != total) {
      Free();
      return false;
    }
    return true;
  }
  int32_t n = 0;
  int16_t* values = nullptr;
  const bool ok = hf->ReadInt16Values(&values, &n);
  // The block is handed to the map before the check, so Free releases it on failure. The number of
  // values must equal the total, because the offsets of the ranges index this block.
  weights_ = reinterpret_cast<uint16_t*>(values);
  if (!ok || n != total) {
    Free();
    return false;
  }
  return true;
}

}  // namespace Tessera
