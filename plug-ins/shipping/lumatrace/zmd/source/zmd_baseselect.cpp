// Selections as sorted ranges: lookups with a cached range for ascending
// walks, editing that keeps the ranges disjoint and non-adjacent, set
// operations through byte arrays, and the stored forms.
#include "tessera/BaseSelect.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "tessera/BaseFile.h"
#include "tessera/HyperFile.h"

namespace Tessera {
namespace {

// The size of a byte array that holds every index up to `last`, or -1 when
// it cannot be represented.
int32_t ArraySizeFor(int64_t last) { return last + 1 > INT32_MAX || last < 0 ? -1 : int32_t(last + 1); }

}  // namespace

BaseSelect::~BaseSelect() { Clear(); }

BaseSelect* BaseSelect::Alloc() { return new BaseSelect(); }

void BaseSelect::Free(BaseSelect*& select) {
  if (!select) return;
  delete select;
  select = nullptr;
}

void BaseSelect::Clear() {
  // The last element and the change counter are left alone, so callers update them where needed.
  if (ranges_) FreeMem(ranges_);
  count_ = 0;
  cached_ = 0;
}

int32_t BaseSelect::GetCount() const {
  // The sum runs in 64 bits and is capped at the end: the range {0..INT32_MAX} holds 2147483648
  // indices and reports INT32_MAX.
  int64_t n = 0;
  for (int32_t i = 0; i < count_; ++i) n += int64_t(ranges_[i].last) - ranges_[i].first + 1;
  return int32_t(std::min<int64_t>(n, INT32_MAX));
}

bool BaseSelect::GetRange(int32_t index, int32_t* first, int32_t* last) const {
  if (index < 0 || index >= count_) return false;
  if (first) *first = ranges_[index].first;
  if (last) *last = ranges_[index].last;
  return true;
}

// Besides the answer it gives the last range that starts at or before e, even if e lies in the gap
// behind it, or -1 if e comes before all ranges. With {2..4} and {8..9}, 6 gives false and range
// 0, and 1 gives false and -1. Select relies on this to find both neighbours of a gap.
bool BaseSelect::Lookup(int32_t e, int32_t* rangeIndex) const {
  *rangeIndex = -1;
  if (!ranges_ || count_ == 0) return false;
  // The cache is a hint that is checked against the present ranges before use, so an outdated
  // index costs a search, not a wrong answer. Const methods write it, so even plain lookups change
  // shared state when threads use one object.
  const int32_t c = cached_;
  if (c >= 0 && c < count_ && e >= ranges_[c].first && (c + 1 >= count_ || e < ranges_[c + 1].first)) {
    *rangeIndex = c;
    // An ascending walk moves on to the next range just before it starts.
    if (c + 1 < count_ && int64_t(e) == int64_t(ranges_[c + 1].first) - 1) cached_ = c + 1;
    return e <= ranges_[c].last;
  }
  if (e < ranges_[0].first) return false;
  int32_t low = 0, high = count_ - 1;
  while (low < high) {
    if (e >= ranges_[low].first && e <= ranges_[low].last) break;
    // Rounding up keeps the loop moving: with low 0 and high 1, mid is 1, whereas 0 would let low
    // = mid repeat forever. Throughout, ranges_[low] starts at or before e.
    const int32_t mid = int32_t((int64_t(low) + high + 1) / 2);
    if (e < ranges_[mid].first)
      high = mid - 1;
    else
      low = mid;
  }
  *rangeIndex = low;
  cached_ = low;
  return e <= ranges_[low].last;
}

bool BaseSelect::IsSelected(int32_t element) const {
  int32_t i;
  return Lookup(element, &i);
}

bool BaseSelect::FindRange(int32_t element, int32_t* rangeIndex) const {
  int32_t i;
  const bool selected = Lookup(element, &i);
  if (rangeIndex) *rangeIndex = i;
  return selected;
}

bool BaseSelect::CoversAll(int32_t count) const {
  // Only a single range counts. Touching ranges such as {0..4} and {5..9} give false, and ToArray
  // then fills them one by one with the same result.
  return count_ == 1 && ranges_[0].first == 0 && int64_t(ranges_[0].last) >= int64_t(count) - 1;
}

// The position must lie in 0 to count_ and keep the order; nothing is merged, so callers look at
// the neighbours first. The block may move, which invalidates references into it. If memory runs
// out the set is unchanged.
bool BaseSelect::InsertRange(int32_t at, int32_t first, int32_t last) {
  auto* grown = static_cast<Range*>(ReallocMem(ranges_, int64_t(count_ + 1) * int64_t(sizeof(Range))));
  if (!grown) return false;
  ranges_ = grown;
  std::memmove(ranges_ + at + 1, ranges_ + at, size_t(count_ - at) * sizeof(Range));
  ranges_[at] = {first, last};
  ++count_;
  ++changes_;
  return true;
}

bool BaseSelect::RemoveRange(int32_t at) {
  // A caller that wants another last element sets it after this call, as Select does when it joins
  // two ranges.
  lastElement_ = 0;
  ++changes_;
  if (count_ <= 1) {
    Clear();
    return true;
  }
  std::memmove(ranges_ + at, ranges_ + at + 1, size_t(count_ - at - 1) * sizeof(Range));
  --count_;
  // Shrinking cannot lose the data; a refused shrink keeps the larger block.
  if (auto* shrunk = static_cast<Range*>(ReallocMem(ranges_, int64_t(count_) * int64_t(sizeof(Range)))))
    ranges_ = shrunk;
  if (cached_ >= count_) cached_ = 0;
  return true;
}

// Neighbours are folded as indices arrive. With {2..4} and {6..9}, selecting 5 closes the gap to
// {2..9}, 10 extends the second range, 1 extends the first downwards, and 12 becomes a range of
// its own.
bool BaseSelect::Select(int32_t e) {
  if (count_ == 0) return InsertRange(0, e, e);
  int32_t s;
  if (Lookup(e, &s)) return true;
  if (s < 0) {
    if (int64_t(ranges_[0].first) == int64_t(e) + 1) {
      ranges_[0].first = e;
      lastElement_ = e;
      ++changes_;
      return true;
    }
    return InsertRange(0, e, e);
  }
  // Compared in 64 bits because a range may end at INT32_MAX, where adding 1 would overflow.
  const bool afterLast = int64_t(e) == int64_t(ranges_[s].last) + 1;
  const bool beforeNext = s + 1 < count_ && int64_t(ranges_[s + 1].first) == int64_t(e) + 1;
  if (afterLast && beforeNext) {
    // The left range takes over the right one's end first, because RemoveRange then overwrites or
    // drops that slot.
    ranges_[s].last = ranges_[s + 1].last;
    RemoveRange(s + 1);
  } else if (afterLast) {
    ranges_[s].last = e;
    ++changes_;
  } else if (beforeNext) {
    ranges_[s + 1].first = e;
    ++changes_;
  } else {
    return InsertRange(s + 1, e, e);
  }
  lastElement_ = e;
  return true;
}

bool BaseSelect::Deselect(int32_t e) {
  int32_t s;
  if (!Lookup(e, &s)) return true;
  Range& r = ranges_[s];
  if (r.first == e && r.last == e) return RemoveRange(s);
  if (r.first == e) {
    ++r.first;
    lastElement_ = e;
  } else if (r.last == e) {
    --r.last;
    lastElement_ = e;
  } else {
    // A split: {2..9} without 5 becomes {2..4} and {6..9}. The end is copied and ranges_[s]
    // indexed anew because InsertRange may move the block and leave r dangling. The left part is
    // shortened only once the insert has worked, so a failure changes nothing.
    const int32_t last = r.last;
    if (!InsertRange(s + 1, e + 1, last)) return false;
    ranges_[s].last = e - 1;
    // InsertRange has already counted this change.
    return true;
  }
  ++changes_;
  return true;
}

bool BaseSelect::Toggle(int32_t e) { return IsSelected(e) ? Deselect(e) : Select(e); }

bool BaseSelect::SelectAll(int32_t min, int32_t max) {
  if (max < min) return DeselectAll();
  const int32_t pair[2] = {min, max};
  return SetRanges(pair, 1);
}

bool BaseSelect::DeselectAll() {
  Clear();
  lastElement_ = 0;
  ++changes_;
  return true;
}

// Takes `count` pairs of first and last index and copies them unchecked, so callers must pass them
// ascending and disjoint. The pairs must not point into this set's own block, which Clear may free
// before the copy.
bool BaseSelect::SetRanges(const int32_t* pairs, int32_t count) {
  ++changes_;
  if (count <= 0) {
    Clear();
    lastElement_ = 0;
    return true;
  }
  if (count != count_) {
    Clear();
    ranges_ = static_cast<Range*>(AllocMemClear(int64_t(count) * int64_t(sizeof(Range))));
    // Clear has set the count to 0, so a failed allocation leaves an empty set.
    if (!ranges_) return false;
  }
  if (pairs) std::memcpy(ranges_, pairs, size_t(count) * sizeof(Range));
  count_ = count;
  cached_ = 0;
  lastElement_ = pairs ? pairs[2 * count - 1] : 0;
  return true;
}

uint8_t* BaseSelect::ToArray(int32_t size) const {
  // The caller frees the block with FreeMem. At least one byte is requested, so even for size 0 a
  // null result means that memory ran out.
  auto* bytes = static_cast<uint8_t*>(AllocMemClear(std::max<int64_t>(size, 1)));
  if (!bytes || size <= 0) return bytes;
  if (CoversAll(size)) {
    std::memset(bytes, 1, size_t(size));
    return bytes;
  }
  for (int32_t i = 0; i < count_; ++i) {
    // Ranges are clipped to the array: with size 5, the range {3..9} sets bytes 3 and 4.
    const int64_t first = std::max<int64_t>(ranges_[i].first, 0);
    const int64_t last = std::min<int64_t>(ranges_[i].last, int64_t(size) - 1);
    if (first <= last) std::memset(bytes + first, 1, size_t(last - first + 1));
  }
  return bytes;
}

bool BaseSelect::FromArray(const uint8_t* bytes, int32_t count) {
  Clear();
  ++changes_;
  if (!bytes || count <= 0) return true;
  // A first pass counts the runs so that the block is allocated once at its exact size. The bytes
  // 0 1 1 0 1 have two runs, stored as {1..2} and {4..4}.
  int32_t runs = 0;
  for (int32_t i = 0; i < count; ++i)
    if (bytes[i] && (i == 0 || !bytes[i - 1])) ++runs;
  lastElement_ = bytes[count - 1];
  if (runs == 0) return true;
  ranges_ = static_cast<Range*>(AllocMem(int64_t(runs) * int64_t(sizeof(Range))));
  if (!ranges_) return false;
  int32_t k = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!bytes[i]) continue;
    const int32_t start = i;
    while (i + 1 < count && bytes[i + 1]) ++i;
    ranges_[k++] = {start, i};
  }
  count_ = runs;
  return true;
}

bool BaseSelect::CopyTo(BaseSelect* dest) const {
  if (!dest || dest == this) return dest != nullptr;
  // SetRanges derives the last element from the final pair, so the source's own value is put back
  // afterwards.
  const int32_t keepLast = lastElement_;
  if (!dest->SetRanges(count_ ? GetData() : nullptr, count_)) return false;
  dest->lastElement_ = keepLast;
  return true;
}

BaseSelect* BaseSelect::GetClone() const {
  BaseSelect* s = Alloc();
  if (s && !CopyTo(s)) Free(s);
  return s;
}

bool BaseSelect::IsEqual(const BaseSelect* other) const {
  if (!other || other->count_ != count_) return false;
  // Ranges are compared as stored, so {0..9} differs from {0..4} followed by {5..9}, although both
  // select the same indices.
  return count_ == 0 || std::memcmp(ranges_, other->ranges_, size_t(count_) * sizeof(Range)) == 0;
}

bool BaseSelect::ToggleAll(int32_t min, int32_t max) {
  if (count_ == 0) {
    const int32_t keepLast = lastElement_;
    const int32_t pair[2] = {min, max};
    if (max < min) return true;
    if (!SetRanges(pair, 1)) return false;
    lastElement_ = keepLast;
    return true;
  }
  if (min == 0 && max >= LastIndex()) {
    // The complement within [0, max], built from the gaps.
    const int32_t most = count_ + 1;
    auto* gaps = static_cast<Range*>(AllocMem(int64_t(most) * int64_t(sizeof(Range))));
    if (!gaps) return false;
    // With {2..4} and {8..9} and max 12 the gaps are {0..1}, {5..7} and {10..12}: three from two
    // ranges, the most there can be. If everything was selected k stays 0 and SetRanges empties
    // the set.
    int32_t k = 0;
    if (ranges_[0].first > 0) gaps[k++] = {0, ranges_[0].first - 1};
    for (int32_t i = 1; i < count_; ++i) gaps[k++] = {ranges_[i - 1].last + 1, ranges_[i].first - 1};
    if (ranges_[count_ - 1].last < max) gaps[k++] = {ranges_[count_ - 1].last + 1, max};
    const bool ok = SetRanges(reinterpret_cast<const int32_t*>(gaps), k);
    FreeMem(gaps);
    lastElement_ = max;
    return ok;
  }
  // The general case flips the bytes from min to max in an array that also reaches the last
  // selected index, so indices beyond max survive the rebuild. An index of INT32_MAX has no array
  // size and makes the call fail.
  const int32_t size = ArraySizeFor(std::max<int64_t>(LastIndex(), max));
  if (size < 0 || min < 0) return false;
  uint8_t* bytes = ToArray(size);
  if (!bytes) return false;
  for (int32_t i = min; i <= max; ++i) bytes[i] = bytes[i] ? 0 : 1;
  const bool ok = FromArray(bytes, size);
  FreeMem(bytes);
  lastElement_ = max;
  return ok;
}

bool BaseSelect::Merge(const BaseSelect* other) {
  if (!other || other->count_ == 0) return true;
  if (count_ == 0) return other->CopyTo(this);
  // Going through bytes folds what overlaps or touches: {0..2} merged with {3..5} gives {0..5}.
  // The set is not altered before FromArray, so failing earlier leaves it as it was.
  const int32_t size = ArraySizeFor(std::max(LastIndex(), other->LastIndex()));
  if (size < 0) return false;
  uint8_t* bytes = ToArray(size);
  if (!bytes) return false;
  for (int32_t i = 0; i < other->count_; ++i) {
    const int32_t first = std::max(other->ranges_[i].first, 0);
    if (first <= other->ranges_[i].last)
      std::memset(bytes + first, 1, size_t(int64_t(other->ranges_[i].last) - first + 1));
  }
  const bool ok = FromArray(bytes, size);
  FreeMem(bytes);
  return ok;
}

bool BaseSelect::Subtract(const BaseSelect* other) {
  if (!other || other->count_ == 0 || count_ == 0) return true;
  const int32_t size = ArraySizeFor(std::max(LastIndex(), other->LastIndex()));
  if (size < 0) return false;
  uint8_t* bytes = ToArray(size);
  if (!bytes) return false;
  for (int32_t i = 0; i < other->count_; ++i) {
    const int64_t first = std::max(other->ranges_[i].first, 0);
    const int64_t last = std::min<int64_t>(other->ranges_[i].last, size - 1);
    // A range cut in the middle leaves two runs of ones, which FromArray turns into two ranges.
    if (first <= last) std::memset(bytes + first, 0, size_t(last - first + 1));
  }
  const bool ok = FromArray(bytes, size);
  FreeMem(bytes);
  lastElement_ = other->lastElement_;
  return ok;
}

bool BaseSelect::Intersect(const BaseSelect* other) {
  if (!other || other->count_ == 0) {
    Clear();
    lastElement_ = 0;
    ++changes_;
    return true;
  }
  if (count_ == 0) return true;
  // Two single ranges need no array: {2..9} and {5..12} share {5..9}, from the greater start to
  // the smaller end.
  if (count_ == 1 && other->count_ == 1) {
    const int32_t first = std::max(ranges_[0].first, other->ranges_[0].first);
    const int32_t last = std::min(ranges_[0].last, other->ranges_[0].last);
    if (first > last) return DeselectAll();
    if (first != ranges_[0].first || last != ranges_[0].last) {
      ranges_[0] = {first, last};
      ++changes_;
    }
    return true;
  }
  // The other set covers everything up to our last index, so nothing drops out.
  if (other->count_ == 1 && other->ranges_[0].first == 0 && other->ranges_[0].last >= LastIndex()) return true;
  // Indices above the other set's last one cannot survive, so the array ends there and ToArray
  // clips ours to fit.
  const int32_t size = ArraySizeFor(other->LastIndex());
  if (size < 0) return false;
  uint8_t* bytes = ToArray(size);
  if (!bytes) return false;
  // Our indices are already 1 and the other set adds 1, so a 2 marks an index in both. This needs
  // disjoint ranges, which add at most 1 per index.
  for (int32_t i = 0; i < other->count_; ++i)
    for (int64_t j = std::max(other->ranges_[i].first, 0); j <= other->ranges_[i].last; ++j) ++bytes[j];
  const int32_t from = std::max(other->ranges_[0].first, ranges_[0].first);
  for (int32_t i = 0; i < size; ++i) bytes[i] = (i >= from && bytes[i] == 2) ? 1 : 0;
  const bool ok = FromArray(bytes, size);
  FreeMem(bytes);
  lastElement_ = other->lastElement_;
  return ok;
}

bool BaseSelect::Write(HyperFile* hf) const {
  // Level 1 announces the last element behind the pairs; Read looks for it only if the level is
  // above 0.
  if (!hf->WriteChunkStart(kChunkId, 1) || !hf->WriteInt32(count_)) return false;
  for (int32_t i = 0; i < count_; ++i)
    if (!hf->WriteInt32(ranges_[i].first) || !hf->WriteInt32(ranges_[i].last)) return false;
  return hf->WriteInt32(lastElement_) && hf->WriteChunkEnd();
}

bool BaseSelect::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (id != kChunkId) return false;
  if (level >= 0) {
    Clear();
    int32_t count = 0;
    if (!hf->ReadInt32(&count)) return false;
    if (count < 0) {
      hf->SetError(kHyperErrChunkList);
      return false;
    }
    // The count comes from the file: the array grows with the pairs that
    // are really there rather than trusting it for one allocation.
    int32_t capacity = 0;
    // Lower than any permitted start, so the first range passes the order test. After {2..4} a
    // start of 5 is accepted and a start of 4 is refused.
    int64_t previousLast = -2;
    for (int32_t i = 0; i < count; ++i) {
      if (count_ == capacity) {
        // Capacity doubles from 16 and stops at the stated count: 40 pairs take blocks of 16, 32
        // and 40.
        const int32_t grown = int32_t(std::min<int64_t>(count, std::max<int64_t>(16, int64_t(capacity) * 2)));
        auto* more = static_cast<Range*>(ReallocMem(ranges_, int64_t(grown) * int64_t(sizeof(Range))));
        if (!more) {
          Clear();
          hf->SetError(kFileErrMemory);
          return false;
        }
        ranges_ = more;
        capacity = grown;
      }
      Range r{0, 0};
      if (!hf->ReadInt32(&r.first) || !hf->ReadInt32(&r.last)) {
        // count_ rises with each accepted pair, so clearing here drops the pairs read so far and
        // leaves no partial selection.
        Clear();
        return false;
      }
      // Every operation relies on ascending, disjoint, non-negative ranges;
      // neighbours may touch, as `SetRanges` lets them and `Write` keeps them.
      if (r.first < 0 || r.last < r.first || int64_t(r.first) <= previousLast) {
        Clear();
        hf->SetError(kHyperErrChunkList);
        return false;
      }
      previousLast = r.last;
      ranges_[count_++] = r;
    }
    if (count_ == 0) Clear();
  }
  if (level > 0) {
    int32_t last = 0;
    if (!hf->ReadInt32(&last)) return false;
    lastElement_ = last;
  }
  hf->SkipChunk();
  return true;
}

void BaseSelect::WriteRanges(HyperFile* hf) const {
  // This form has no chunk around it: a version of 0, the count and the pairs. The last element is
  // not stored.
  hf->WriteInt32(0);
  hf->WriteInt32(count_);
  for (int32_t i = 0; i < count_; ++i) {
    hf->WriteInt32(ranges_[i].first);
    hf->WriteInt32(ranges_[i].last);
  }
}

bool BaseSelect::ReadRanges(HyperFile* hf) {
  int32_t version = 0;
  // A missing or negative version leaves the present selection alone; past this line it is
  // replaced. Each exit returns true, so the result does not tell a short read from a complete
  // one.
  if (!hf->ReadInt32(&version) || version < 0) return true;
  DeselectAll();
  int32_t count = 0;
  if (!hf->ReadInt32(&count)) return true;
  for (int32_t i = 0; i < count; ++i) {
    int32_t first = 0, last = 0;
    // Unlike Read, this keeps the pairs that came before a break in the stream and passes over
    // malformed ones. Overlapping or unordered pairs are accepted too, since Select and AddRange
    // fold them in.
    if (!hf->ReadInt32(&first) || !hf->ReadInt32(&last)) break;
    if (first < 0 || last < first) continue;
    // The same set as selecting every index in turn, without a step per
    // index: a range from a file may span the whole int32 range.
    if (!Select(first)) return true;
    if (last > first && !AddRange(first, last)) return true;
  }
  return true;
}

bool BaseSelect::AddRange(int32_t first, int32_t last) {
  // The ranges touching [first - 1, last + 1] fold into one.
  int32_t lo = 0;
  while (lo < count_ && int64_t(ranges_[lo].last) + 1 < first) ++lo;
  // Ranges lo up to but not including hi are folded. Adding 3..7 to {0..2}, {5..6} and {9..12}
  // gives lo 0 and hi 2, and the result is {0..7} and {9..12}.
  int32_t hi = lo;
  while (hi < count_ && int64_t(ranges_[hi].first) <= int64_t(last) + 1) ++hi;
  // Nothing touches the new range, so it goes in front of the first range that lies beyond it.
  if (hi == lo) return InsertRange(lo, first, last);
  ranges_[lo].first = std::min(ranges_[lo].first, first);
  // Range hi - 1 may reach further than `last`, and its end must be read before the memmove below
  // can overwrite it.
  ranges_[lo].last = std::max(ranges_[hi - 1].last, last);
  const int32_t removed = hi - lo - 1;
  if (removed > 0) {
    std::memmove(ranges_ + lo + 1, ranges_ + hi, size_t(count_ - hi) * sizeof(Range));
    count_ -= removed;
  }
  // Ranges behind lo may have moved down, so the cached index starts over.
  cached_ = 0;
  lastElement_ = last;
  ++changes_;
  return true;
}

}  // namespace Tessera
