// A set of selected element indexes as sorted ranges, kept in pages of at
// most 512 ranges, so that selecting and deselecting in sets of hundreds of
// thousands of ranges moves at most one page of data.
#pragma once

#include <cstdint>

namespace Tessera {

class BaseSelect;

class PagedSelect {
 public:
  static constexpr int32_t kPageSize = 512;

  PagedSelect() = default;
  PagedSelect(const PagedSelect&) = delete;
  PagedSelect& operator=(const PagedSelect&) = delete;
  ~PagedSelect() { DeselectAll(); }

  void DeselectAll();
  bool Select(int32_t index);
  bool Deselect(int32_t index);
  bool Toggle(int32_t index) { return IsSelected(index) ? Deselect(index) : Select(index); }
  bool ToggleRange(int32_t first, int32_t last);
  bool SelectAll(int32_t first, int32_t last);
  bool IsSelected(int32_t index) const;
  bool IsSelected(int32_t index, int32_t* page, int32_t* indexInPage) const;
  bool FindRangeIndex(int32_t index, int32_t* number) const;
  int32_t GetCount() const { return selected_; }
  int32_t GetRangeCount() const { return rangeCount_; }
  bool GetRange(int32_t number, int32_t* first, int32_t* last) const;
  int32_t GetRangeAt(int32_t page, int32_t index, int32_t* first, int32_t* last) const;
  // Position = page * 512 + index in the page; advanced past what it read.
  bool GetNextRange(int32_t* position, int32_t* first, int32_t* last) const;
  bool GetFirstSelected(int32_t* index) const;
  bool CopyTo(PagedSelect* destination) const;
  bool ToBaseSelect(BaseSelect* flat) const;
  bool FromBaseSelect(const BaseSelect* flat);
  int32_t CountRanges() const;
  int64_t GetMemoryUse() const { return int64_t(rangeCount_) * 8 + int64_t(pageCount_) * 24; }
  int32_t GetPageCount() const { return pageCount_; }
  int32_t GetPageRangeCount(int32_t page) const { return page >= 0 && page < pageCount_ ? pages_[page].count : 0; }
  int32_t GetPageCapacity(int32_t page) const { return page >= 0 && page < pageCount_ ? pages_[page].capacity : 0; }
  // Every page sorted, disjoint, not empty, and the counts consistent.
  bool CheckInvariants() const;

 private:
  struct Range {
    int32_t first;
    int32_t last;
  };
  struct Page {
    Range* ranges;
    int32_t count;
    int32_t capacity;
    int32_t offset;
  };

  int32_t Number(int32_t page, int32_t index) const;
  bool Locate(int32_t number, int32_t* page, int32_t* index) const;
  // The first range whose last index is >= index: its number, page and
  // index in the page (the range count when there is none).
  int32_t InsertionLookup(int32_t index, int32_t* page, int32_t* inPage) const;
  bool InsertRange(int32_t page, int32_t at, Range r);
  bool AppendRange(Range r);
  void RemoveRange(int32_t page, int32_t at);
  bool NewPage(int32_t at, int32_t capacity);
  void RemovePage(int32_t at);
  bool GrowPage(Page& p);
  bool ResizePage(Page& p, int32_t capacity);
  void RecomputeOffsets(int32_t from);
  bool SetRangeCount(int32_t n);
  Range& At(int32_t page, int32_t index) { return pages_[page].ranges[index]; }

  int32_t rangeCount_ = 0;
  Page* pages_ = nullptr;
  int32_t pageCapacity_ = 0;
  int32_t pageCount_ = 0;
  int32_t selected_ = 0;
  mutable int32_t cached_ = 0;
};

}  // namespace Tessera
