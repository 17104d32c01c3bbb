// Paged selections.
#include "tessera/PagedSelect.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "tessera/BaseSelect.h"
#include "tessera/Memory.h"

namespace Tessera {

namespace {
// Entries in a page's first block; GrowPage doubles it from there and caps it at kPageSize.
constexpr int32_t kFirstPageCapacity = 32;
// Entries in the first page table. NewPage doubles the table when it is full, and RemovePage
// halves it but not below this size.
constexpr int32_t kFirstTableCapacity = 128;
}  // namespace

// ---- pages ----

void PagedSelect::DeselectAll() {
  // The page blocks go before the table, because the table holds the pointers to them.
  for (int32_t p = 0; p < pageCount_; ++p)
    if (pages_[p].ranges) FreeMem(pages_[p].ranges);
  if (pages_) FreeMem(pages_);
  rangeCount_ = pageCapacity_ = pageCount_ = selected_ = 0;
  cached_ = 0;
}

// Moves a page's ranges into a new block of the given capacity. The count is left alone, so a
// shrinking caller must pass at least p.count. If allocation fails, the page keeps its old block.
// On success, references to ranges in the old block are dead.
bool PagedSelect::ResizePage(Page& p, int32_t capacity) {
  auto* block = static_cast<Range*>(AllocMem(int64_t(capacity) * int64_t(sizeof(Range))));
  if (!block) return false;
  if (p.ranges) {
    std::memcpy(block, p.ranges, size_t(std::min(p.count, capacity)) * sizeof(Range));
    FreeMem(p.ranges);
  }
  p.ranges = block;
  p.capacity = capacity;
  return true;
}

// Makes room for one more range. False means either that the page already has kPageSize slots or
// that the larger block could not be allocated; the page is unchanged in both cases.
bool PagedSelect::GrowPage(Page& p) {
  if (p.count < p.capacity) return true;
  if (p.capacity >= kPageSize) return false;
  return ResizePage(p, std::min(p.capacity * 2, kPageSize));
}

// Opens an empty page at index at, which may equal pageCount_ to append. Page references taken
// earlier may dangle afterwards, since the table can move. Offsets are not updated here, and the
// caller must put a range into the page, as the look-ups read ranges[0] of a page without checking
// its count.
bool PagedSelect::NewPage(int32_t at, int32_t capacity) {
  if (pageCount_ == pageCapacity_) {
    const int32_t grown = pageCapacity_ == 0 ? kFirstTableCapacity : pageCapacity_ * 2;
    auto* table = static_cast<Page*>(AllocMem(int64_t(grown) * int64_t(sizeof(Page))));
    if (!table) return false;
    if (pages_) {
      std::memcpy(table, pages_, size_t(pageCount_) * sizeof(Page));
      FreeMem(pages_);
    }
    pages_ = table;
    pageCapacity_ = grown;
  }
  Page page{nullptr, 0, 0, 0};
  // The block is obtained before the table entries shift, so a failure leaves the existing pages
  // in their places.
  if (!ResizePage(page, capacity)) return false;
  std::memmove(pages_ + at + 1, pages_ + at, size_t(pageCount_ - at) * sizeof(Page));
  pages_[at] = page;
  ++pageCount_;
  return true;
}

void PagedSelect::RemovePage(int32_t at) {
  if (pages_[at].ranges) FreeMem(pages_[at].ranges);
  // Decided on the count before removal: 128 pages in a table of 256 halve it to 128. If the
  // smaller table cannot be allocated, the larger one stays in use.
  const bool shrink = pageCount_ <= pageCapacity_ / 2 && pageCapacity_ > kFirstTableCapacity;
  std::memmove(pages_ + at, pages_ + at + 1, size_t(pageCount_ - at - 1) * sizeof(Page));
  --pageCount_;
  if (shrink) {
    auto* table = static_cast<Page*>(AllocMem(int64_t(pageCapacity_ / 2) * int64_t(sizeof(Page))));
    if (table) {
      std::memcpy(table, pages_, size_t(pageCount_) * sizeof(Page));
      FreeMem(pages_);
      pages_ = table;
      pageCapacity_ /= 2;
    }
  }
}

// A page's offset is the number of unused slots, up to kPageSize, in the pages before it. If page
// 0 is 10 ranges short of kPageSize, page 1 gets offset 10. A change to a page's count makes the
// offsets of later pages stale until this runs from that page or an earlier one.
void PagedSelect::RecomputeOffsets(int32_t from) {
  int32_t offset = from > 0 && from <= pageCount_ ? pages_[from - 1].offset + kPageSize - pages_[from - 1].count : 0;
  if (from <= 0) from = 0;
  for (int32_t p = from; p < pageCount_; ++p) {
    pages_[p].offset = offset;
    offset += kPageSize - pages_[p].count;
  }
}

// Turns a page and index into the range's running number by taking the unused slots off the slot
// position. With page 0 ten ranges short, the first range of page 1 is number kPageSize - 10. A
// page past the end gives rangeCount_, matching the end position of InsertionLookup.
int32_t PagedSelect::Number(int32_t page, int32_t index) const {
  if (page >= pageCount_) return rangeCount_;
  return page * kPageSize + index - pages_[page].offset;
}

// The inverse of Number. It reads counts and offsets but no range values, so FromBaseSelect can
// use it while the ranges are still unfilled.
bool PagedSelect::Locate(int32_t number, int32_t* page, int32_t* index) const {
  if (number < 0 || number >= rangeCount_) return false;
  int32_t lo = 0, hi = pageCount_ - 1;
  while (lo < hi) {  // the last page whose first number is <= number
    const int32_t mid = (lo + hi + 1) / 2;
    if (Number(mid, 0) <= number)
      lo = mid;
    else
      hi = mid - 1;
  }
  *page = lo;
  *index = number - Number(lo, 0);
  return *index < pages_[lo].count;
}

// ---- look-ups ----

bool PagedSelect::IsSelected(int32_t i, int32_t* page, int32_t* inPage) const {
  // cached_ is a slot position, page * kPageSize + index, not a range number. It is a hint:
  // whatever range now sits in that slot is tested against i, so a position left over from before
  // a change cannot give a wrong answer.
  const int32_t cp = cached_ / kPageSize, ci = cached_ % kPageSize;
  if (cp < pageCount_ && ci < pages_[cp].count && pages_[cp].ranges[ci].first <= i && i <= pages_[cp].ranges[ci].last) {
    if (page) *page = cp;
    if (inPage) *inPage = ci;
    return true;
  }
  // Besides answering early, this guarantees that page 0 starts at or before i, which both
  // searches below rely on.
  if (pageCount_ == 0 || i < pages_[0].ranges[0].first) {
    cached_ = 0;
    return false;
  }
  int32_t lo = 0, hi = pageCount_ - 1;
  while (lo < hi) {  // the last page starting at or before i
    const int32_t mid = (lo + hi + 1) / 2;
    if (pages_[mid].ranges[0].first <= i)
      lo = mid;
    else
      hi = mid - 1;
  }
  const Page& p = pages_[lo];
  int32_t a = 0, b = p.count - 1;
  while (a < b) {  // the last range starting at or before i
    const int32_t mid = (a + b + 1) / 2;
    if (p.ranges[mid].first <= i)
      a = mid;
    else
      b = mid - 1;
  }
  // The range found starts at or before i but may end before it, which puts i in a gap: with 2-4
  // and 8-9, index 6 lands on 2-4 and fails here.
  if (p.ranges[a].last < i) {
    cached_ = 0;
    return false;
  }
  cached_ = lo * kPageSize + a;
  if (page) *page = lo;
  if (inPage) *inPage = a;
  return true;
}

bool PagedSelect::IsSelected(int32_t i) const { return IsSelected(i, nullptr, nullptr); }

bool PagedSelect::FindRangeIndex(int32_t i, int32_t* number) const {
  int32_t p = 0, k = 0;
  if (!IsSelected(i, &p, &k)) return false;
  *number = Number(p, k);
  return true;
}

// Finds the first range that ends at or after i, whether or not it contains i. With 2-4 and 8-9,
// index 3 gives number 0, 5 gives 1, and 10 gives 2 with the end position (pageCount_, 0), where
// no range can be read.
int32_t PagedSelect::InsertionLookup(int32_t i, int32_t* page, int32_t* inPage) const {
  if (pageCount_ == 0 || pages_[pageCount_ - 1].ranges[pages_[pageCount_ - 1].count - 1].last < i) {
    *page = pageCount_;
    *inPage = 0;
    cached_ = 0;
    return rangeCount_;
  }
  int32_t lo = 0, hi = pageCount_ - 1;
  while (lo < hi) {  // the first page whose last range ends at or after i
    const int32_t mid = (lo + hi) / 2;
    if (pages_[mid].ranges[pages_[mid].count - 1].last >= i)
      hi = mid;
    else
      lo = mid + 1;
  }
  const Page& p = pages_[lo];
  int32_t a = 0, b = p.count - 1;
  while (a < b) {
    const int32_t mid = (a + b) / 2;
    if (p.ranges[mid].last >= i)
      b = mid;
    else
      a = mid + 1;
  }
  *page = lo;
  *inPage = a;
  cached_ = lo * kPageSize + a;
  return Number(lo, a);
}

// ---- changes ----

bool PagedSelect::AppendRange(Range r) {
  if (pageCount_ == 0 || pages_[pageCount_ - 1].count == kPageSize) {
    if (!NewPage(pageCount_, kFirstPageCapacity)) return false;
    RecomputeOffsets(pageCount_ - 1);
  }
  Page& last = pages_[pageCount_ - 1];
  if (!GrowPage(last)) return false;
  last.ranges[last.count++] = r;
  ++rangeCount_;
  RecomputeOffsets(pageCount_ - 1);
  return true;
}

// Puts r in front of the range at page p, index k, which must exist. A full page first hands
// ranges to a neighbour, preferring the next page, then the previous one, then a new page. The
// steps that can fail come before ranges are moved, so on failure the set still holds the same
// ranges.
bool PagedSelect::InsertRange(int32_t p, int32_t k, Range r) {
  int32_t changed = p;
  if (pages_[p].count == kPageSize) {
    const bool nextHasRoom = p + 1 < pageCount_ && pages_[p + 1].count < kPageSize;
    const bool previousHasRoom = p > 0 && pages_[p - 1].count < kPageSize;
    if (nextHasRoom || !previousHasRoom) {
      // The tail of the full page moves to the front of the next page, or of
      // a new page after it.
      if (!nextHasRoom && !NewPage(p + 1, kFirstPageCapacity)) return false;
      // Taken after NewPage, which may have replaced the table.
      Page& next = pages_[p + 1];
      if (next.count == next.capacity && !GrowPage(next)) return false;
      Page& full = pages_[p];
      // At most the ranges from k on move, so k stays a valid insertion point in this page. With 3
      // ranges from k on and 22 free slots next door, m is 3; with 40 ranges from k on, it is 22.
      const int32_t m = std::min(kPageSize - k, next.capacity - next.count);
      std::memmove(next.ranges + m, next.ranges, size_t(next.count) * sizeof(Range));
      std::memcpy(next.ranges, full.ranges + full.count - m, size_t(m) * sizeof(Range));
      next.count += m;
      full.count -= m;
    } else {
      Page& previous = pages_[p - 1];
      if (previous.count == previous.capacity && !GrowPage(previous)) return false;
      // The previous page's count is about to change, so offsets must be renewed from there rather
      // than from p.
      changed = p - 1;
      // A range that precedes the whole page can go straight to the end of the previous page, and
      // nothing else has to move.
      if (k == 0) {
        previous.ranges[previous.count++] = r;
        ++rangeCount_;
        RecomputeOffsets(changed);
        return true;
      }
      Page& full = pages_[p];
      const int32_t m = std::min(k, previous.capacity - previous.count);
      std::memcpy(previous.ranges + previous.count, full.ranges, size_t(m) * sizeof(Range));
      previous.count += m;
      std::memmove(full.ranges, full.ranges + m, size_t(full.count - m) * sizeof(Range));
      full.count -= m;
      // The front of the page has gone, so the insertion point slides down with the rest: k = 5
      // with 3 ranges moved becomes 2.
      k -= m;
    }
  }
  Page& page = pages_[p];
  if (!GrowPage(page)) return false;
  std::memmove(page.ranges + k + 1, page.ranges + k, size_t(page.count - k) * sizeof(Range));
  page.ranges[k] = r;
  ++page.count;
  ++rangeCount_;
  RecomputeOffsets(changed);
  return true;
}

// Deletes one range. The block may be replaced and the page itself may disappear, so references to
// its ranges must not be used afterwards.
void PagedSelect::RemoveRange(int32_t p, int32_t k) {
  Page& page = pages_[p];
  // Shrinking comes before the removal, while count still includes the doomed range; count is at
  // most half the capacity, so everything fits. A failed resize is ignored because the old block
  // still serves.
  if (page.count <= page.capacity / 2 && page.capacity >= 33) ResizePage(page, page.capacity / 2);
  std::memmove(page.ranges + k, page.ranges + k + 1, size_t(page.count - k - 1) * sizeof(Range));
  --page.count;
  --rangeCount_;
  // Empty pages are not kept, since the look-ups read the first and last range of a page
  // unchecked. The following page then takes index p, so renewing offsets from p still covers it.
  if (page.count == 0) RemovePage(p);
  RecomputeOffsets(p);
  cached_ = 0;
}

// Adds one index and keeps ranges apart by at least one unselected index. With 2-4 and 6-7,
// selecting 5 extends 2-4 to 2-5, finds 6 next to it, and merges both into 2-7.
bool PagedSelect::Select(int32_t i) {
  if (rangeCount_ == 0) {
    if (!AppendRange(Range{i, i})) return false;
    selected_ = 1;
    return true;
  }
  int32_t p = 0, k = 0;
  const int32_t d = InsertionLookup(i, &p, &k);
  // The end position names no range, so step back to the last real one. Either i leaves a gap
  // after it and is appended, or it touches that range and the code below extends it.
  if (d == rangeCount_) {
    p = pageCount_ - 1;
    k = pages_[p].count - 1;
    if (At(p, k).last < i - 1) {
      if (!AppendRange(Range{i, i})) return false;
      ++selected_;
      return true;
    }
  }
  if (At(p, k).first <= i && i <= At(p, k).last) return true;
  // The range before R, when it ends just below i, is the one to extend.
  int32_t pp = p, pk = k - 1;
  // The predecessor of a page's first range is the last range of the page before; on page 0 there
  // is none and pk stays -1.
  if (pk < 0 && p > 0) {
    pp = p - 1;
    pk = pages_[pp].count - 1;
  }
  if (pk >= 0 && At(pp, pk).last == i - 1) {
    p = pp;
    k = pk;
  }
  Range& r = At(p, k);
  if (r.last == i - 1) {
    r.last = i;
    int32_t np = p, nk = k + 1;
    if (nk >= pages_[p].count) {
      np = p + 1;
      nk = 0;
    }
    if (np < pageCount_ && At(np, nk).first == i + 1) {
      // The neighbour's end is read before RemoveRange, which may move or free the block that both
      // references point into.
      r.last = At(np, nk).last;
      RemoveRange(np, nk);
    }
  } else if (r.first == i + 1) {
    r.first = i;
  } else if (!InsertRange(p, k, Range{i, i})) {
    return false;
  }
  ++selected_;
  return true;
}

// Removes one index; one that is not selected counts as success. Taking 5 out of 2-9 leaves 6-9 in
// place and inserts 2-4 in front of it.
bool PagedSelect::Deselect(int32_t i) {
  int32_t p = 0, k = 0;
  if (!IsSelected(i, &p, &k)) return true;
  Range& r = At(p, k);
  const Range old = r;
  if (old.first == old.last) {
    RemoveRange(p, k);
  } else if (i == old.first) {
    ++r.first;
  } else if (i == old.last) {
    --r.last;
  } else {
    // The upper part is written before InsertRange, as that call may move the range and leave r
    // dangling. On failure the slot is therefore looked up again with At to restore the old range.
    r.first = i + 1;
    if (!InsertRange(p, k, Range{old.first, i - 1})) {
      At(p, k) = old;
      return false;
    }
  }
  --selected_;
  cached_ = 0;
  return true;
}

bool PagedSelect::ToggleRange(int32_t first, int32_t last) {
  // The counter is 64-bit so that the loop ends when last is the largest int32_t. If a toggle
  // fails, the earlier ones stay done.
  for (int64_t i = first; i <= last; ++i)
    if (!Toggle(int32_t(i))) return false;
  return true;
}

// Replaces the selection with one range. A last below first selects just first: (5, 2) gives 5-5.
// The old selection is gone even when the append fails.
bool PagedSelect::SelectAll(int32_t first, int32_t last) {
  DeselectAll();
  const int32_t end = std::max(first, last);
  if (!AppendRange(Range{first, end})) return false;
  selected_ = end - first + 1;
  return true;
}

// ---- reading out ----

bool PagedSelect::GetRange(int32_t number, int32_t* first, int32_t* last) const {
  int32_t p = 0, k = 0;
  if (!Locate(number, &p, &k)) return false;
  *first = pages_[p].ranges[k].first;
  *last = pages_[p].ranges[k].last;
  return true;
}

int32_t PagedSelect::GetRangeAt(int32_t page, int32_t index, int32_t* first, int32_t* last) const {
  if (page < 0 || page >= pageCount_ || index < 0 || index >= pages_[page].count) return -1;
  *first = pages_[page].ranges[index].first;
  *last = pages_[page].ranges[index].last;
  return Number(page, index);
}

// Steps through the ranges, with *position starting at 0. It holds a slot position rather than a
// range number, so after a page's last range it jumps to the first slot of the next page. Changing
// the selection during a walk can shift what a position refers to.
bool PagedSelect::GetNextRange(int32_t* position, int32_t* first, int32_t* last) const {
  const int32_t page = *position / kPageSize, index = *position % kPageSize;
  if (*position < 0 || page >= pageCount_ || index >= pages_[page].count) return false;
  *first = pages_[page].ranges[index].first;
  *last = pages_[page].ranges[index].last;
  *position = index + 1 < pages_[page].count ? *position + 1 : (page + 1) * kPageSize;
  return true;
}

bool PagedSelect::GetFirstSelected(int32_t* index) const {
  if (rangeCount_ == 0) return false;
  *index = pages_[0].ranges[0].first;
  return true;
}

// Counts from the pages themselves, independently of rangeCount_.
int32_t PagedSelect::CountRanges() const {
  int32_t n = 0;
  for (int32_t p = 0; p < pageCount_; ++p) n += pages_[p].count;
  return n;
}

// Gives d its own blocks with the same page layout. The old contents of d are dropped first, so a
// failed copy leaves it empty.
bool PagedSelect::CopyTo(PagedSelect* d) const {
  if (!d) return false;
  if (d == this) return true;
  d->DeselectAll();
  for (int32_t p = 0; p < pageCount_; ++p) {
    if (!d->NewPage(p, pages_[p].capacity)) {
      d->DeselectAll();
      return false;
    }
    std::memcpy(d->pages_[p].ranges, pages_[p].ranges, size_t(pages_[p].count) * sizeof(Range));
    d->pages_[p].count = pages_[p].count;
  }
  // NewPage starts pages with offset 0, so the offsets are built once the counts are in place.
  d->RecomputeOffsets(0);
  d->rangeCount_ = rangeCount_;
  d->selected_ = selected_;
  return true;
}

bool PagedSelect::ToBaseSelect(BaseSelect* flat) const {
  if (!flat) return false;
  if (rangeCount_ == 0) return flat->DeselectAll();
  // Eight bytes per range: two int32_t values, first and last, both inclusive.
  auto* pairs = static_cast<int32_t*>(AllocMem(int64_t(rangeCount_) * 8));
  if (!pairs) return false;
  int32_t n = 0;
  for (int32_t p = 0; p < pageCount_; ++p)
    for (int32_t k = 0; k < pages_[p].count; ++k) {
      pairs[n++] = pages_[p].ranges[k].first;
      pairs[n++] = pages_[p].ranges[k].last;
    }
  const bool ok = flat->SetRanges(pairs, rangeCount_);
  FreeMem(pairs);
  return ok;
}

// Lays out pages for n ranges, filled in order, without setting the range values or selected_; the
// caller must supply both. FromBaseSelect does this before the result is put to use.
bool PagedSelect::SetRangeCount(int32_t n) {
  DeselectAll();
  for (int32_t left = n, p = 0; left > 0; ++p) {
    const int32_t count = std::min(left, kPageSize);
    int32_t capacity = kFirstPageCapacity;
    while (capacity < count) capacity *= 2;
    if (!NewPage(p, capacity)) {
      DeselectAll();
      return false;
    }
    pages_[p].count = count;
    left -= count;
  }
  RecomputeOffsets(0);
  rangeCount_ = n;
  return true;
}

bool PagedSelect::FromBaseSelect(const BaseSelect* flat) {
  if (!flat) return false;
  const int32_t n = flat->GetRangeCount();
  if (n == 0) {
    DeselectAll();
    return true;
  }
  // The pages are built aside, so a set whose pages cannot all be made is
  // left as it was.
  PagedSelect built;
  if (!built.SetRangeCount(n)) return false;
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = 0, k = 0;
    // The result needs no check: SetRangeCount has set the counts and offsets, so numbers 0 to n -
    // 1 can be found.
    built.Locate(i, &p, &k);
    flat->GetRange(i, &built.At(p, k).first, &built.At(p, k).last);
  }
  built.selected_ = flat->GetCount();
  std::swap(rangeCount_, built.rangeCount_);
  std::swap(pages_, built.pages_);
  std::swap(pageCapacity_, built.pageCapacity_);
  std::swap(pageCount_, built.pageCount_);
  std::swap(selected_, built.selected_);
  std::swap(cached_, built.cached_);
  return true;
}

// Verifies page counts, offsets, order and both totals by walking the ranges. Touching ranges fail
// too: 2-4 followed by 5-7 should have been stored as 2-7.
bool PagedSelect::CheckInvariants() const {
  int64_t previousLast = INT64_MIN, selected = 0;
  int32_t ranges = 0, offset = 0;
  for (int32_t p = 0; p < pageCount_; ++p) {
    const Page& page = pages_[p];
    if (page.count <= 0 || page.count > kPageSize || page.count > page.capacity || page.offset != offset) return false;
    offset += kPageSize - page.count;
    for (int32_t k = 0; k < page.count; ++k) {
      const Range& r = page.ranges[k];
      // Done in 64 bits, so adding 1 cannot overflow after a range ending at the largest int32_t,
      // nor with the INT64_MIN starting value.
      if (r.last < r.first || int64_t(r.first) <= previousLast + 1) return false;
      previousLast = r.last;
      selected += int64_t(r.last) - r.first + 1;
      ++ranges;
    }
  }
  return ranges == rangeCount_ && selected == selected_;
}

}  // namespace Tessera
